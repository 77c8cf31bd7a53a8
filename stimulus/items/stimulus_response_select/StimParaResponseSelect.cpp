/*
 * Runs a stimulus that can wait for a response and then carries out what belongs to it: a result
 * stimulus, changed times, a trigger. The entries in m_state own the packages with their result
 * stimuli and triggers, while m_arrResponsePkg and m_pDefaultNoActionRspPkg just point at packages
 * held there, so both sides have to change together. During a run checkResponse stores the
 * matching package, and sendStim polls for it and passes it to carryOut. Loading fills a separate
 * item first and moves its data in after success. The facade classes at the end own the parameters
 * and forward calls to them.
 */
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"

#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"
#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "acquisition/ports/trigger_response/TriggerPackage.h"
#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "stimulus/items/stimulus_general/StimArchive.h"
#include "afx/MultimediaTimer.h"
#include "stimulus/items/stimulus_motor/StimParaMotor.h"
#include "stimulus/items/stimulus_pattern_link/StimParaPatternLink.h"
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "stimulus/items/stimulus_video/StimFaceVideo.h"
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"
#include "stimulus/visual/visual_stimulus/StimParaVisual.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

// A package held by the item with its result stimulus and result trigger.
struct CStimParaqvResponseSelect::Owned {
  std::unique_ptr<CResponsePackageqv> pkg;
  // Shared, not unique, because shareCurrentStimAsResult lets a result show the same object as
  // m_pStimFaceCurrent.
  std::shared_ptr<CStimFaceqv> stim;
  std::unique_ptr<CTriggerPackageqv> trig;
};

struct CStimParaqvResponseSelect::State {
  Owned noAction;
  std::vector<Owned> list;
  std::vector<Owned> pending;  // held for dialogs that have not been confirmed yet
};

namespace {

// A wait length from a child's time in ms: negative or non-finite times wait nothing, and no
// wait is longer than a day.
DWORD waitOf(float ms) {
  // The negated test also catches NaN, for which the comparison is false. The cap keeps the cast
  // within the range of DWORD: -5 gives 0, 250.7 gives 250 and 100000000 gives 86400000.
  if (!(ms > 0.0f)) return 0;
  constexpr float kMax = 86400000.0f;
  return static_cast<DWORD>(std::min(ms, kMax));
}

}  // namespace

// ---- CStimParaqvResponseSelect ----

CStimParaqvResponseSelect::CStimParaqvResponseSelect() : m_state(std::make_unique<State>()) {
  m_strStimName = CString("Response Selection");
  m_nStimModule = kStimModuleDecision;
}

CStimParaqvResponseSelect::~CStimParaqvResponseSelect() { _cleanAllData(); }

int CStimParaqvResponseSelect::_reset() {
  resetItemBasics(CString(" Response Stim"), kStimModuleDecision);
  return 1;
}

// Goes through atomic_ref so that a match can be stored while sendStim polls for it; a plain
// access during a run would be a data race.
void CStimParaqvResponseSelect::setMatched(CResponsePackageqv* pkg) {
  std::atomic_ref<CResponsePackageqv*>(m_pMatchedRspPkg).store(pkg);
}

CResponsePackageqv* CStimParaqvResponseSelect::getMatchedRspPkg() const {
  return std::atomic_ref<CResponsePackageqv*>(const_cast<CResponsePackageqv*&>(m_pMatchedRspPkg))
      .load();
}

// Runs before the current stimulus is replaced or deleted. Entries that share it would otherwise
// keep the old object alive and go on showing it, so they lose it together with their show switch.
// Entries with a stimulus of their own are left alone.
void CStimParaqvResponseSelect::dropCurrentFromResults() {
  if (!m_pStimFaceCurrent) return;
  auto drop = [this](Owned& o) {
    if (o.pkg && o.stim == m_pStimFaceCurrent) {
      o.stim.reset();
      o.pkg->m_bShowResultStim = 0;
    }
  };
  drop(m_state->noAction);
  for (Owned& o : m_state->list) drop(o);
  for (Owned& o : m_state->pending) drop(o);
}

// Takes ownership of face; null just removes the current stimulus. dropCurrentFromResults has to
// come before the reset, as it finds the sharing entries by comparing with the old pointer.
int CStimParaqvResponseSelect::addStimResponseSelect(CStimFaceqv* face) {
  if (face && face == m_pStimFaceCurrent.get()) return 1;  // already held: resetting would free it
  dropCurrentFromResults();
  m_pStimFaceCurrent.reset(face);
  return 1;
}

int CStimParaqvResponseSelect::deleteCurrentStim() {
  dropCurrentFromResults();
  m_pStimFaceCurrent.reset();
  setMatched(nullptr);
  return 1;
}

// Copies the shared pointer, so current and result stimulus are one object and an edit shows in
// both. Without a current stimulus the entry loses its result stimulus, the show switch goes to 0
// and the call returns 0, although the package was found.
int CStimParaqvResponseSelect::shareCurrentStimAsResult(CResponsePackageqv* pkg) {
  Owned* o = ownedOf(pkg);
  if (!o) return 0;
  o->stim = m_pStimFaceCurrent;
  pkg->m_bShowResultStim = o->stim ? 1 : 0;
  return o->stim ? 1 : 0;
}

// Takes ownership only when it returns 1. A package that already has an entry is refused, because
// a second unique_ptr to it would delete it twice.
int CStimParaqvResponseSelect::holdPendingResponsePkg(CResponsePackageqv* pkg) {
  if (!pkg || ownedOf(pkg)) return 0;
  Owned o;
  o.pkg.reset(pkg);
  m_state->pending.push_back(std::move(o));
  return 1;
}

namespace {

// The entry of `pkg` taken out of `pending`; an empty entry when it is not there.
template <class Entry>
Entry takePending(std::vector<Entry>& pending, const CResponsePackageqv* pkg) {
  // The whole entry is moved, which keeps a result stimulus and trigger set on the package while
  // it was pending.
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    if (it->pkg.get() == pkg) {
      Entry o = std::move(*it);
      pending.erase(it);
      return o;
    }
  }
  return Entry{};
}

}  // namespace

int CStimParaqvResponseSelect::releasePendingResponsePkg(CResponsePackageqv* pkg) {
  if (!pkg) return 0;
  // The entry moves into a local, so the package and its trigger are deleted when the function
  // returns. A package of the list or the no-action entry is not touched and gives 0.
  Owned o = takePending(m_state->pending, pkg);
  return o.pkg ? 1 : 0;
}

int CStimParaqvResponseSelect::releaseSelectedResponsePkg(CListCtrl* list) {
  CResponsePackageqv* pkg = getSelectedResponsePkg(list);
  if (!pkg) return 0;
  // The result tells what was released: 1 for the no-action package, 2 for one of the list, 0 for
  // nothing.
  if (pkg == m_pDefaultNoActionRspPkg) {
    setOwnedNoActionPkg(nullptr);
    return 1;
  }
  for (size_t i = 0; i < m_state->list.size(); ++i)
    if (m_state->list[i].pkg.get() == pkg) return releaseResponsePkg(static_cast<int>(i)) ? 2 : 0;
  return 0;
}

// Leads from a raw package pointer to its entry, which is how the setters and getters reach the
// result data. For listed and pending packages the address points into a vector, so it must not be
// kept across an insertion or removal there.
CStimParaqvResponseSelect::Owned* CStimParaqvResponseSelect::ownedOf(
    const CResponsePackageqv* pkg) const {
  if (!pkg) return nullptr;
  if (m_state->noAction.pkg.get() == pkg) return &m_state->noAction;
  for (Owned& o : m_state->list)
    if (o.pkg.get() == pkg) return &o;
  for (Owned& o : m_state->pending)
    if (o.pkg.get() == pkg) return &o;
  return nullptr;
}

// Takes ownership of a package that is pending or has no entry yet. A pending one brings its
// result stimulus and trigger along, a new one starts with neither.
int CStimParaqvResponseSelect::addOwnedResponsePkg(CResponsePackageqv* pkg) {
  if (!pkg) return 0;
  Owned o = takePending(m_state->pending, pkg);
  if (!o.pkg) o.pkg.reset(pkg);
  m_state->list.push_back(std::move(o));
  return addResonsePackage(pkg);
}

// Null releases the present no-action package: pending entries hold non-null packages, so
// takePending gives an empty entry, and moving that in frees the old one.
int CStimParaqvResponseSelect::setOwnedNoActionPkg(CResponsePackageqv* pkg) {
  // The old package is about to be freed, so a match that points to it has to go first.
  if (getMatchedRspPkg() == m_state->noAction.pkg.get()) setMatched(nullptr);
  Owned o = takePending(m_state->pending, pkg);
  if (!o.pkg) o.pkg.reset(pkg);
  m_state->noAction = std::move(o);
  m_pDefaultNoActionRspPkg = pkg;
  return 1;
}

// index counts the entries of m_state->list. The match and the pointer in m_arrResponsePkg are
// removed before the erase deletes the package, so neither is left pointing to freed memory.
int CStimParaqvResponseSelect::releaseResponsePkg(int index) {
  if (index < 0 || index >= static_cast<int>(m_state->list.size())) return 0;
  CResponsePackageqv* pkg = m_state->list[index].pkg.get();
  if (getMatchedRspPkg() == pkg) setMatched(nullptr);
  for (INT_PTR i = 0; i < m_arrResponsePkg.GetSize(); ++i) {
    if (m_arrResponsePkg[i] == pkg) {
      m_arrResponsePkg.RemoveAt(i);
      break;
    }
  }
  m_state->list.erase(m_state->list.begin() + index);
  // Keeps the current index in range: with three packages and index 2, releasing one leaves two
  // and the index becomes 1. After the last package it is 0.
  if (m_nCurrentRspPkg >= getTotalResponsePkgs()) m_nCurrentRspPkg = std::max(0, getTotalResponsePkgs() - 1);
  return 1;
}

// Takes ownership of face when the package has an entry; on 0 it stays with the caller. If the old
// result was shared with the current stimulus, the current stimulus keeps the object.
int CStimParaqvResponseSelect::setResultStim(CResponsePackageqv* pkg, CStimFaceqv* face) {
  Owned* o = ownedOf(pkg);
  if (!o) return 0;
  o->stim.reset(face);
  // Taking the stimulus away leaves the show switch as it is.
  if (face) pkg->m_bShowResultStim = 1;
  return 1;
}

// The entry owns the trigger and the package is just told of it, so both are changed in the same
// call. On 0 the trigger still belongs to the caller.
int CStimParaqvResponseSelect::setResultTrig(CResponsePackageqv* pkg, CTriggerPackageqv* trig) {
  Owned* o = ownedOf(pkg);
  if (!o) return 0;
  o->trig.reset(trig);
  if (trig) {
    pkg->setResponseSelectedTrig(trig);
  } else {
    pkg->removeResponseSelectTrig();
  }
  return 1;
}

CStimFaceqv* CStimParaqvResponseSelect::getResultStim(const CResponsePackageqv* pkg) const {
  Owned* o = ownedOf(pkg);
  return o ? o->stim.get() : nullptr;
}

CTriggerPackageqv* CStimParaqvResponseSelect::getResultTrig(const CResponsePackageqv* pkg) const {
  Owned* o = ownedOf(pkg);
  return o ? o->trig.get() : nullptr;
}

// Takes the longest single time, where totals adds the current stimulus to a result: 500 with
// listed results of 300 and 800 gives 800 here. Without stimuli it is 0.
float CStimParaqvResponseSelect::getMaxStimTime() const {
  float m = m_pStimFaceCurrent ? m_pStimFaceCurrent->getStimTime() : 0.0f;
  for (const Owned& o : m_state->list)
    if (o.stim) m = std::max(m, o.stim->getStimTime());
  return m;
}

float CStimParaqvResponseSelect::getMaxStimInterval() const {
  float m = m_pStimFaceCurrent ? m_pStimFaceCurrent->getIntvlTime() : 0.0f;
  for (const Owned& o : m_state->list)
    if (o.stim) m = std::max(m, o.stim->getIntvlTime());
  return m;
}

int CStimParaqvResponseSelect::findStimuliVisual() const {
  if (!m_pStimFaceCurrent) return 0;
  if (m_pStimFaceCurrent->getStimModule() == kStimModuleVisual) return 1;
  for (const Owned& o : m_state->list)
    if (o.stim && o.stim->getStimModule() == kStimModuleVisual) return 1;
  return 0;
}

// Gives 1 when the current stimulus is visual or video, otherwise the number of listed result
// stimuli that are. A sound with two videos and one visual stimulus as results gives 3. Without a
// current stimulus the results are not looked at.
int CStimParaqvResponseSelect::findStimVisualVideo() const {
  auto vv = [](const CStimFaceqv* f) {
    return f->getStimModule() == kStimModuleVisual || f->getStimModule() == kStimModuleVideo;
  };
  if (!m_pStimFaceCurrent) return 0;
  if (vv(m_pStimFaceCurrent.get())) return 1;
  int n = 0;
  for (const Owned& o : m_state->list)
    if (o.stim && vv(o.stim.get())) ++n;
  return n;
}

// The raw pointers are cleared before the entries that own the packages, so none of them outlives
// its package. m_state itself stays and can take new entries.
int CStimParaqvResponseSelect::_cleanAllData() {
  setMatched(nullptr);
  m_pStimFaceCurrent.reset();
  m_pDefaultNoActionRspPkg = nullptr;
  m_arrResponsePkg.RemoveAll();
  m_state->noAction = Owned{};
  m_state->list.clear();
  m_state->pending.clear();
  return 1;
}

// ---- CStimParaqvResponseSelect02Stim ----

int CStimParaqvResponseSelect02Stim::stimPreparation(int mode) {
  // Pending entries are left out here and in stimClean, as their dialogs have not been confirmed.
  if (m_pStimFaceCurrent) m_pStimFaceCurrent->stimPreparation(mode);
  if (m_state->noAction.stim) m_state->noAction.stim->stimPreparation(mode);
  for (Owned& o : m_state->list)
    if (o.stim) o.stim->stimPreparation(mode);
  return 1;
}

int CStimParaqvResponseSelect02Stim::stimClean() {
  if (m_pStimFaceCurrent) m_pStimFaceCurrent->stimClean();
  if (m_state->noAction.stim) m_state->noAction.stim->stimClean();
  for (Owned& o : m_state->list)
    if (o.stim) o.stim->stimClean();
  return 1;
}

// Shows one child, the current or a result stimulus, and then its interval. The random-time checks
// come before each part is sent, so that the wait set afterwards reads the time they leave. t
// carries the time point from call to call. The interval's wait is still open on return and is
// left to a later waitPrevious2End. Returns 0 as soon as a part fails.
int CStimParaqvResponseSelect02Stim::presentChild(CStimFaceqv* child, DWORD& t) {
  CStimParaqv::setStimParaCurrentRunTime(child->getStimParaqv());
  child->checkSetSelfRandomStimTime();
  if (!child->sendStim(t)) return 0;
  setRTStimTimePoint(t);
  setRTNextWaitTime(waitOf(child->getStimTime()));
  child->checkSetSelfRandomIntvltime();
  if (!child->sendInterval(t)) return 0;
  setRTStimTimePoint(t);
  setRTNextWaitTime(waitOf(child->getIntvlTime()));
  return 1;
}

// pkg must not be null. The order is result stimulus, time changes, trigger, so the trigger goes
// out after the result stimulus has been sent.
void CStimParaqvResponseSelect02Stim::carryOut(CResponsePackageqv* pkg, DWORD& t) {
  Owned* o = ownedOf(pkg);
  CStimFaceqv* resultStim = o ? o->stim.get() : nullptr;
  CTriggerPackageqv* resultTrig = o ? o->trig.get() : nullptr;
  if (pkg->m_bShowResultStim && resultStim) presentChild(resultStim, t);
  // m_dNewStimTime is a difference, not the new time: 500 with -50 gives 450. The sum is stored in
  // the current stimulus, so the same response shifts it again the next time, to 400. The interval
  // works alike.
  if (pkg->m_bChangeStimTime && m_pStimFaceCurrent)
    m_pStimFaceCurrent->setStimTime(
        static_cast<float>(double(m_pStimFaceCurrent->getStimTime()) + pkg->m_dNewStimTime));
  if (pkg->m_bChangeStimIntvl && m_pStimFaceCurrent)
    m_pStimFaceCurrent->setIntvlTime(
        static_cast<float>(double(m_pStimFaceCurrent->getIntvlTime()) + pkg->m_dNewStimIntvl));
  if (resultTrig) {
    sendTrigX(resultTrig);
    if (isLogRecording()) {
      CString text;
      text.Format("Rsp Trig:%s \n", resultTrig->getTriggerInfo().toUtf8().c_str());
      logRecordResponse(text, nullptr);
    }
  }
}

// time keeps the onset for the caller, while the copy t moves on with the children. After the
// trigger and the onset come the current stimulus, the wait for a response, and the matched or
// else the no-action package. The result is 0 when the current stimulus fails, the run is stopped
// during the wait or the last wait fails.
int CStimParaqvResponseSelect02Stim::sendStim(DWORD& time) {
  sendTrig();
  time = timeGetTime();
  // A response that came before this onset (during the previous interval) decides nothing.
  setMatched(nullptr);
  logRecordStimBP(&time);
  DWORD t = time;
  if (m_pStimFaceCurrent && !presentChild(m_pStimFaceCurrent.get(), t)) return 0;
  if (m_bWaitResponse) {
    const DWORD start = timeGetTime();
    // A response that came while the current stimulus was shown ends the loop at once. The limit
    // counts from the return of presentChild, and the unsigned difference stays right when
    // timeGetTime wraps: a start at 4294967290 and a reading of 4 give 10 ms.
    while (!getMatchedRspPkg() && timeGetTime() - start < m_dwMaxWaitTime) {
      if (getRTStop()) return 0;
      // At least 1 ms, since Sleep(0) would turn this into a busy loop when the sleep time is 0.
      Sleep(std::max<DWORD>(m_dwSleepTime, 1));
    }
  }
  // Read once, so that the test and carryOut use the same package even if another response arrives
  // in between.
  CResponsePackageqv* matched = getMatchedRspPkg();
  if (matched) {
    carryOut(matched, t);
  } else if (m_pDefaultNoActionRspPkg) {
    carryOut(m_pDefaultNoActionRspPkg, t);
  } else {
    // Nothing is carried out here, so the wait still open is left to sendInterval.
    logRecordStimBP(&t);
    return 1;
  }
  if (!waitPrevious2End()) return 0;
  setMatched(nullptr);
  logRecordStimBP(&t);
  return 1;
}

int CStimParaqvResponseSelect02Stim::sendInterval(DWORD& time) {
  logRecordIntvlBP(nullptr);
  CD3Dstimqv* presenter = nullptr;
  // The background goes to the back surface before the wait, so that after it just the present
  // call is left before the onset is taken. Without an interval or a presenter the wait and the
  // time stamp remain.
  if (hasInterval()) {
    presenter = CStimParaqvVisual::getStaticD3Dstimqv();
    if (presenter) presenter->fillDDBacksurface(m_crIntvlBkgrnd, nullptr);
  }
  if (!waitPrevious2End()) return 0;
  if (presenter) presenter->_06present();
  time = timeGetTime();
  logRecordIntvlBP(&time);
  return 1;
}

// ---- CStimParaqvResponseSelect04Response ----

int CStimParaqvResponseSelect04Response::doMatchResponseAction(CResponsePackageqv* pkg) {
  if (!pkg) return 0;
  // The match is stored in either case; the return value tells whether a result stimulus belongs
  // to it.
  setMatched(pkg);
  return getResultStim(pkg) ? 2 : 0;
}

// Compares within the device of the response and takes the first fitting package in the order of
// m_arrResponsePkg, so of two equal packages the earlier one wins.
int CStimParaqvResponseSelect04Response::checkResponse(CResponsePackageqv* incoming) {
  if (!incoming || getTotalResponsePkgs() == 0) return 0;
  const int device = incoming->getResponseDeviceID();
  if (device == kRespDeviceKeyboard) {
    if (incoming->m_nKeyStrokeCount < 1) return 0;
    // Collects keys across calls for packages that expect several. For a package with the text AB,
    // the key A is added and does not match yet; B then makes AB, which matches, and the buffer is
    // reset for the next response.
    CResponsePackageqv& runTime = m_arrRunTimeRspPkg[0];
    // The key joins the typed text once per response: appended per failing package, one key
    // press would enter the text several times and multi-key texts would never match.
    bool appended = false;
    for (INT_PTR i = 0; i < m_arrResponsePkg.GetSize(); ++i) {
      auto* p = static_cast<CResponsePackageqv*>(m_arrResponsePkg[i]);
      if (!p || p->getResponseDeviceID() != kRespDeviceKeyboard) continue;
      if (p->m_nKeyCode == incoming->m_nKeyCode) return doMatchResponseAction(p);
      if (incoming->m_strKeyStrokes == p->m_strKeyStrokes) return doMatchResponseAction(p);
      if (!appended) {
        runTime.recordKeystroke(static_cast<UINT>(incoming->m_nKeyCode));
        appended = true;
      }
      if (p->m_strKeyStrokes == runTime.getKeyStrokeValue()) {
        runTime.resetResponsePkg();
        return doMatchResponseAction(p);
      }
    }
    return 0;
  }
  if (device == kRespDeviceMouse) {
    for (INT_PTR i = 0; i < m_arrResponsePkg.GetSize(); ++i) {
      auto* p = static_cast<CResponsePackageqv*>(m_arrResponsePkg[i]);
      if (p && p->getResponseDeviceID() == kRespDeviceMouse &&
          p->getMouseButtonID() == incoming->getMouseButtonID())
        return doMatchResponseAction(p);
    }
    return 0;
  }
  if (device == kRespDeviceSound) {
    if (!incoming->hasValideNewSndData()) return 0;
    for (INT_PTR i = 0; i < m_arrResponsePkg.GetSize(); ++i) {
      auto* p = static_cast<CResponsePackageqv*>(m_arrResponsePkg[i]);
      if (p && p->getResponseDeviceID() == kRespDeviceSound && incoming->findMatchTriggers(p))
        return doMatchResponseAction(p);
    }
    return 0;
  }
  return 0;
}

// ---- CStimParaqvResponseSelect07StimRespInfo ----

int CStimParaqvResponseSelect07StimRespInfo::totals(bool interval, float& minTotal,
                                                    float& maxTotal) const {
  auto timeOf = [interval](const CStimFaceqv* f) {
    return interval ? f->getIntvlTime() : f->getStimTime();
  };
  const float c = m_pStimFaceCurrent ? timeOf(m_pStimFaceCurrent.get()) : 0.0f;
  bool found = false;
  float s = 0.0f, l = 0.0f;
  auto visit = [&](const CStimFaceqv* f) {
    if (!f) return;
    const float v = timeOf(f);
    // The first stimulus found sets both limits; comparing with the initial 0 would hold the
    // minimum at 0.
    if (!found) {
      s = l = v;
      found = true;
    } else {
      s = std::min(s, v);
      l = std::max(l, v);
    }
  };
  visit(m_state->noAction.stim.get());
  for (const Owned& o : m_state->list) visit(o.stim.get());
  // A result follows the current stimulus, so the current time is added to both limits: 500 with
  // results of 200 and 800 gives 700 and 1300. Without a result stimulus both are 500 and the
  // return value is 0.
  minTotal = s + c;
  maxTotal = l + c;
  return found ? 1 : 0;
}

int CStimParaqvResponseSelect07StimRespInfo::getTotalStimTime(float& mn, float& mx) const {
  return totals(false, mn, mx);
}

int CStimParaqvResponseSelect07StimRespInfo::getTotalStimIntvl(float& mn, float& mx) const {
  return totals(true, mn, mx);
}

// Counts entries with a result stimulus, not packages: three listed packages of which one has a
// stimulus give 1. The no-action entry counts in the same way.
int CStimParaqvResponseSelect07StimRespInfo::getTotalResponses() const {
  int n = (m_state->noAction.pkg && m_state->noAction.stim) ? 1 : 0;
  for (const Owned& o : m_state->list)
    if (o.stim) ++n;
  return n;
}

// Raises the item's own times to the longest course but does not lower them: a maximum of 1300
// replaces 1000 and leaves 2000. mx is reused, so the stimulus time has to be settled before the
// intervals are fetched.
int CStimParaqvResponseSelect07StimRespInfo::checkUpdateTimeStimIntvl() {
  float mn = 0.0f, mx = 0.0f;
  getTotalStimTime(mn, mx);
  if (mx > m_fStimTime) setStimTime(mx);
  getTotalStimIntvl(mn, mx);
  if (mx > m_fIntvlTime) setIntvlTime(mx);
  return 1;
}

// ---- CStimParaqvResponseSelect09File ----

CStimFaceqv* CStimParaqvResponseSelect09File::createFace(int module) {
  // These codes have to agree with those moduleOf writes for a facade, or a stored stimulus could
  // not be made again on loading. A null result has already been reported by a message box.
  CStimFaceqv* f = nullptr;
  switch (module) {
    case kStimModuleVisual: f = new (std::nothrow) CStimFaceqvVisualqv; break;
    case kStimModuleAuditory: f = new (std::nothrow) CStimFaceqvAuditoryqv; break;
    case kStimModuleVideo: f = new (std::nothrow) CStimFaceqvVideoqv; break;
    case kStimModuleSensory: f = new (std::nothrow) CStimFaceqvSensoryqv; break;
    case kStimModuleMotor: f = new (std::nothrow) CStimFaceqvMotorqv; break;
    case kStimModuleParallel: f = new (std::nothrow) CStimFaceqvPatternParallelqv; break;
    case kStimModuleLink: f = new (std::nothrow) CStimFaceqvPatternLinkqv; break;
    case kStimModuleDecision: f = new (std::nothrow) CStimFaceqvResponseSelectqv; break;
    default:
      AfxMessageBox(CString("Unknow Stim pattern: response select!"));
      return nullptr;
  }
  if (!f) AfxMessageBox(CString("Has enough memory?"));
  return f;
}

namespace {

// The module code a facade is stored under; a facade still without parameters is known by its
// class.
int moduleOf(const CStimFaceqv* face) {
  if (dynamic_cast<const CStimFaceqvResponseSelect*>(face)) return kStimModuleDecision;
  if (dynamic_cast<const CStimFaceqvPatternParallel*>(face)) return kStimModuleParallel;
  if (dynamic_cast<const CStimFaceqvPatternLink*>(face)) return kStimModuleLink;
  if (dynamic_cast<const CStimFaceqvVisualqv*>(face)) return kStimModuleVisual;
  if (dynamic_cast<const CStimFaceqvAuditoryqv*>(face)) return kStimModuleAuditory;
  if (dynamic_cast<const CStimFaceqvVideoqv*>(face)) return kStimModuleVideo;
  if (dynamic_cast<const CStimFaceqvSensoryqv*>(face)) return kStimModuleSensory;
  if (dynamic_cast<const CStimFaceqvMotorqv*>(face)) return kStimModuleMotor;
  return static_cast<int>(face->getStimModule());
}

// Stores or loads "present, module code, facade archive"; a load gives the new facade.
int serializeFace(CArchive& ar, std::shared_ptr<CStimFaceqv>& face) {
  if (ar.IsStoring()) {
    const int present = face ? 1 : 0;
    ar << present;
    if (present) {
      ar << moduleOf(face.get());
      face->serialize(ar);
    }
    return 1;
  }
  int present = 0;
  ar >> present;
  // 0 is a valid record without a stimulus and leaves face as it is; a flag other than 0 or 1
  // means a broken record. The new facade below replaces face only after it was read in full.
  if (present != 1) return present == 0 ? 1 : 0;
  int module = 0;
  ar >> module;
  std::shared_ptr<CStimFaceqv> loaded(CStimParaqvResponseSelect09File::createFace(module));
  if (!loaded) return 0;
  if (!loaded->serialize(ar)) return 0;
  face = std::move(loaded);
  return 1;
}

}  // namespace

int CStimParaqvResponseSelect09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Storing uses the newer layout; the older one can just be read.
    ar << CString(kTag) << kVersion20140912;
    const int ok = serialize20140912(ar);
    ar.Flush();
    return ok;
  }
  try {
    CString tag;
    ar >> tag;
    if (tag != CString(kTag)) {
      AfxMessageBox(CString("CStimParaqvResponseSelect09File:: wrong file format!"));
      return 0;
    }
    int version = 0;
    ar >> version;
    if (version != kVersion20140912 && version != kVersion20080426) {
      AfxMessageBox(
          CString("CStimParaqvResponseSelect09File:: the software is too old to read the file!"));
      return 0;
    }
    // Reading goes into a second item, so a wrong or cut-off file leaves this one with its present
    // data.
    std::unique_ptr<CStimParaqvResponseSelectqv> loaded(new (std::nothrow)
                                                            CStimParaqvResponseSelectqv);
    if (!loaded) return 0;
    // The copied base and the wait settings serve as defaults for what a layout does not hold; the
    // older one has no wait settings. The package pointers are cleared because the packages of
    // this item do not belong to the new one.
    static_cast<CStimPara&>(*loaded) = static_cast<const CStimPara&>(*this);
    loaded->m_pDefaultNoActionRspPkg = nullptr;
    loaded->m_arrResponsePkg.RemoveAll();
    loaded->m_pMatchedRspPkg = nullptr;
    loaded->m_bWaitResponse = m_bWaitResponse;
    loaded->m_dwMaxWaitTime = m_dwMaxWaitTime;
    loaded->m_dwSleepTime = m_dwSleepTime;
    const int ok = version == kVersion20140912 ? loaded->serialize20140912(ar)
                                               : loaded->serialize20080426(ar);
    if (!ok) return 0;
    takeOver(*loaded);
  } catch (const CArchiveException&) {
    return 0;
  }
  return 1;
}

void CStimParaqvResponseSelect09File::takeOver(CStimParaqvResponseSelect09File& loaded) {
  // Has to run before the new data comes in, since it clears the current stimulus, the package
  // array and the entries.
  _cleanAllData();
  static_cast<CStimPara&>(*this) = static_cast<const CStimPara&>(loaded);
  m_pMatchedRspPkg = nullptr;
  m_bWaitResponse = loaded.m_bWaitResponse;
  m_dwMaxWaitTime = loaded.m_dwMaxWaitTime;
  m_dwSleepTime = loaded.m_dwSleepTime;
  m_pStimFaceCurrent = std::move(loaded.m_pStimFaceCurrent);
  // Packages are held by unique_ptr, so the swap does not move them and pointers made while
  // reading stay valid. loaded then drops its own pointers, as this item now owns the packages.
  std::swap(m_state, loaded.m_state);
  loaded.m_pDefaultNoActionRspPkg = nullptr;
  loaded.m_arrResponsePkg.RemoveAll();
}

// Storing and reading run through the same steps, which keeps the order of the fields equal. A
// step that returns 0 ends the chain.
int CStimParaqvResponseSelect09File::serialize20140912(CArchive& ar) {
  if (!serializeParaqv(ar)) return 0;
  if (!_b00SerializeBasic(ar)) return 0;
  if (!_b01serializeStimFace(ar)) return 0;
  if (!_b02serializeResponsePkgDefault(ar)) return 0;
  return _b03serializeResponsePkgSelect(ar);
}

int CStimParaqvResponseSelect09File::_b00SerializeBasic(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_bWaitResponse << static_cast<int>(m_dwMaxWaitTime) << static_cast<int>(m_dwSleepTime);
    return 1;
  }
  int wait = 0, maxWait = 0, sleep = 0;
  ar >> wait >> maxWait >> sleep;
  m_bWaitResponse = wait;
  m_dwMaxWaitTime = static_cast<DWORD>(maxWait);
  m_dwSleepTime = static_cast<DWORD>(sleep);
  return 1;
}

int CStimParaqvResponseSelect09File::_b01serializeStimFace(CArchive& ar) {
  return serializeFace(ar, m_pStimFaceCurrent);
}

namespace {

// Stores or loads a package's own archive, its result stimulus and its result trigger.
int serializeEntry(CArchive& ar, CResponsePackageqv& pkg, std::shared_ptr<CStimFaceqv>& stim,
                   std::unique_ptr<CTriggerPackageqv>& trig) {
  // Package, result stimulus, trigger flag and trigger follow each other in this order in the
  // archive. On reading, trig owns the trigger and the package is given its address, which does
  // not change when the entry is moved later.
  if (!pkg.serialize(ar)) return 0;
  if (!serializeFace(ar, stim)) return 0;
  if (ar.IsStoring()) {
    const int has = trig ? 1 : 0;
    ar << has;
    if (has) trig->serialize(ar);
    return 1;
  }
  int has = 0;
  ar >> has;
  if (has == 0) return 1;
  if (has != 1) return 0;
  std::unique_ptr<CTriggerPackageqv> loaded(new (std::nothrow) CTriggerPackageqv);
  if (!loaded) {
    AfxMessageBox(CString("Is enough memory?!"));
    return 0;
  }
  if (!loaded->serialize(ar)) return 0;
  trig = std::move(loaded);
  pkg.setResponseSelectedTrig(trig.get());
  return 1;
}

// A stored entry read into a new package of `o`; 0 when it cannot be allocated (with the
// message) or read.
template <class Entry>
int readNewEntry(CArchive& ar, Entry& o) {
  o.pkg.reset(new (std::nothrow) CResponsePackageqv);
  if (!o.pkg) {
    AfxMessageBox(CString("Has enough memory?"));
    return 0;
  }
  return serializeEntry(ar, *o.pkg, o.stim, o.trig);
}

}  // namespace

int CStimParaqvResponseSelect09File::_b02serializeResponsePkgDefault(CArchive& ar) {
  Owned& na = m_state->noAction;
  if (ar.IsStoring()) {
    const int present = na.pkg ? 1 : 0;
    ar << present;
    return present ? serializeEntry(ar, *na.pkg, na.stim, na.trig) : 1;
  }
  int present = 0;
  ar >> present;
  if (present == 0) return 1;
  if (present != 1) return 0;
  // Read into a local entry, so that a failure does not leave a half-read no-action entry. The raw
  // pointer is set once the entry is in place.
  Owned o;
  if (!readNewEntry(ar, o)) return 0;
  m_state->noAction = std::move(o);
  m_pDefaultNoActionRspPkg = m_state->noAction.pkg.get();
  return 1;
}

int CStimParaqvResponseSelect09File::_b03serializeResponsePkgSelect(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nCurrentRspPkg << m_nRspPkgAux << static_cast<int>(m_state->list.size());
    for (Owned& o : m_state->list) {
      // Reading also accepts a 0 here as an empty place: a count of 3 with the flags 1, 0, 1 gives
      // two packages.
      ar << 1;
      if (!serializeEntry(ar, *o.pkg, o.stim, o.trig)) return 0;
    }
    return 1;
  }
  int current = 0, aux = 0, count = 0;
  ar >> current >> aux >> count;
  if (count < 0) return 0;
  std::vector<Owned> list;
  for (int i = 0; i < count; ++i) {
    int present = 0;
    ar >> present;  // a truncated count ends here with the archive's end, before any allocation
    if (present == 0) continue;
    if (present != 1) return 0;
    Owned o;
    if (!readNewEntry(ar, o)) return 0;
    list.push_back(std::move(o));
  }
  // The item changes after the whole list was read. The array is then rebuilt in the order of the
  // list, so an index means the same package in both.
  m_nCurrentRspPkg = current;
  m_nRspPkgAux = aux;
  m_state->list = std::move(list);
  m_arrResponsePkg.RemoveAll();
  for (Owned& o : m_state->list) m_arrResponsePkg.Add(o.pkg.get());
  return 1;
}

// The older layout has no wait settings and no separate result triggers, and for the no-action
// package it holds just the result stimulus, so that package is a new one. Data goes straight into
// the item; serialize therefore calls this on its temporary item and drops that on failure.
int CStimParaqvResponseSelect09File::serialize20080426(CArchive& ar) {
  if (!serializeParaqv(ar)) return 0;
  if (!serializeFace(ar, m_pStimFaceCurrent)) return 0;
  int present = 0;
  ar >> present;
  if (present == 1) {
    m_state->noAction.pkg.reset(new (std::nothrow) CResponsePackageqv);
    if (!m_state->noAction.pkg) return 0;
    m_pDefaultNoActionRspPkg = m_state->noAction.pkg.get();
    if (!serializeFace(ar, m_state->noAction.stim)) return 0;
  } else if (present != 0) {
    return 0;
  }
  int count = 0;
  ar >> count >> m_nCurrentRspPkg;
  if (count < 0) return 0;
  for (int i = 0; i < count; ++i) {
    int has = 0;
    ar >> has;
    if (has == 0) continue;
    if (has != 1) return 0;
    Owned o;
    o.pkg.reset(new (std::nothrow) CResponsePackageqv);
    if (!o.pkg || !o.pkg->serialize(ar) || !serializeFace(ar, o.stim)) return 0;
    m_arrResponsePkg.Add(o.pkg.get());
    m_state->list.push_back(std::move(o));
  }
  return 1;
}

// ---- the facade ----

CStimFaceqvResponseSelect::~CStimFaceqvResponseSelect() { _cleanStimParaqvData(); }

// Both pointers refer to the same object, so it is deleted once and both are cleared. Calling it
// again deletes null, which does nothing.
int CStimFaceqvResponseSelect::_cleanStimParaqvData() {
  delete m_pStimParaqvResponseSelect;
  m_pStimParaqvResponseSelect = nullptr;
  m_pStimParaqv = nullptr;
  return 1;
}

// Takes ownership of p but does not free former parameters; _cleanStimParaqvData has to go first,
// as in serialize20060312.
int CStimFaceqvResponseSelect::setStimParaqvResponseSelect(CStimParaqvResponseSelectqv* p) {
  m_pStimParaqvResponseSelect = p;
  m_pStimParaqv = p;
  return 1;
}

int CStimFaceqvResponseSelect02Stim::stimPreparation(int mode) {
  return m_pStimParaqvResponseSelect ? m_pStimParaqvResponseSelect->stimPreparation(mode) : 0;
}
int CStimFaceqvResponseSelect02Stim::sendStim(DWORD& time) {
  return m_pStimParaqvResponseSelect ? m_pStimParaqvResponseSelect->sendStim(time) : 0;
}
int CStimFaceqvResponseSelect02Stim::sendInterval(DWORD& time) {
  // Without parameters there is no interval to send, which counts as done, while the calls around
  // it return 0.
  return m_pStimParaqvResponseSelect ? m_pStimParaqvResponseSelect->sendInterval(time) : 1;
}
int CStimFaceqvResponseSelect02Stim::stimClean() {
  return m_pStimParaqvResponseSelect ? m_pStimParaqvResponseSelect->stimClean() : 0;
}
int CStimFaceqvResponseSelect04Response::checkResponse(CResponsePackageqv* p) {
  return m_pStimParaqvResponseSelect ? m_pStimParaqvResponseSelect->checkResponse(p) : 0;
}

int CStimFaceqvResponseSelect09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20060312;
    return serialize20060312(ar);
  }
  try {
    if (!readStimArchiveTag(ar, kTag, kVersion20060312, "CStimFaceqvResponseSelect09File")) return 0;
  } catch (const CArchiveException&) {
    return 0;
  }
  return serialize20060312(ar);
}

int CStimFaceqvResponseSelect09File::serialize20060312(CArchive& ar) {
  if (ar.IsStoring()) {
    const int has = m_pStimParaqvResponseSelect ? 1 : 0;
    ar << has;
    if (has) m_pStimParaqvResponseSelect->serialize(ar);
    ar.Flush();
    return 1;
  }
  try {
    int has = 0;
    ar >> has;
    if (has == 0) {
      _cleanStimParaqvData();
      return 1;
    }
    std::unique_ptr<CStimParaqvResponseSelectqv> p(new (std::nothrow) CStimParaqvResponseSelectqv);
    if (!p) return 1;
    // A parameter record that fails leaves the facade as it was.
    if (!p->serialize(ar)) return 0;
    // The new record was read in full, so the old parameters can go. release gives up the
    // unique_ptr's hold, and from here on the facade deletes the object.
    _cleanStimParaqvData();
    setStimParaqvResponseSelect(p.release());
  } catch (const CArchiveException&) {
    return 0;
  }
  return 1;
}
