// The item parameters: basic fields, self-random times, response packages, trigger, input
// routing, sound monitoring, push start and the shared wait between presentations.
#include "stimulus/items/stimulus_general/StimPara.h"

#include "acquisition/ports/trigger_response/InputRouteTrigPackage.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Controls.h"
#include "stimulus/items/stimulus_general/DlgBasicStimulationSetup.h"
#include "stimulus/items/stimulus_general/DlgInputRouteTrigSetting.h"
#include "stimulus/items/stimulus_general/StimLog.h"

#include <algorithm>
#include <new>

// Holds what a stimulus item carries (times, trials, responses, trigger) and the run state shared
// by all items as static atomics. Time point and wait length say when the current presentation
// ends: waitPrevious2End or waitOnsetFrame sleeps until then and stores the planned end, from
// which scheduleNextWait starts the next wait, so lateness does not add up. A stop request set
// from another thread breaks off either wait. The trigger facade, routing package and log are
// plain pointers handed in from elsewhere; they are tested for null before use and not deleted
// here.
std::atomic<int> CStimPara::s_nRTstatus{0};
std::atomic<DWORD> CStimPara::s_dwRTTimePoint{0};
std::atomic<DWORD> CStimPara::s_dwRTWaitLength{0};
std::atomic<int> CStimPara::s_bRTStop{0};
std::atomic<int> CStimPara::s_bEnablePushStart{0};
std::atomic<int> CStimPara::s_bPushStartKeyPressed{0};
std::atomic<int> CStimPara::m_bMonitorSndInput{0};
std::atomic<int> CStimPara::m_bRouting{0};
std::atomic<CTriggerResponseFaceqv*> CStimPara::m_pTriggerResponseFaceqv{nullptr};
std::atomic<CInputRouteTrigPackageqv*> CStimPara::m_pInputRouteTrigPackageqv{nullptr};
std::atomic<CStimLogqv*> CStimPara::m_pStimLogqv{nullptr};
// The three log marks begin at the program's start time instead of 0, so a first difference taken
// from them is not the whole timer value.
std::atomic<DWORD> CStimPara::s_dwLogStimTimeP{timeGetTime()};
std::atomic<DWORD> CStimPara::s_dwLogStimIntvlP{timeGetTime()};
std::atomic<DWORD> CStimPara::s_dwLogResponseP{timeGetTime()};
std::atomic<CStimParaqv*> CStimPara::s_pStimParaqvCrntRunTime{nullptr};
std::atomic<DWORD> CStimPara::s_dwRTScheduledEnd{0};

IMPLEMENT_DYNAMIC(CStimPara, CObject)
IMPLEMENT_DYNAMIC(CStimPara00SelfRandom, CStimPara)
IMPLEMENT_DYNAMIC(CStimPara1Response, CStimPara00SelfRandom)
IMPLEMENT_DYNAMIC(CStimPara2Trigger, CStimPara1Response)
IMPLEMENT_DYNAMIC(CStimPara3InputRouteTrig, CStimPara2Trigger)
IMPLEMENT_DYNAMIC(CStimPara4SndInput, CStimPara3InputRouteTrig)
IMPLEMENT_DYNAMIC(CStimPara6log, CStimPara4SndInput)
IMPLEMENT_DYNAMIC(CStimPara7PushStart, CStimPara6log)
IMPLEMENT_DYNAMIC(CStimPara8Stim, CStimPara7PushStart)
IMPLEMENT_DYNAMIC(CStimPara9File, CStimPara8Stim)
IMPLEMENT_DYNAMIC(CStimParaqv, CStimPara9File)

namespace {

// Appends to the class-wide log when it records.
void logIfRecording(const char* text) {
  // Loaded once, so the test and the use see the same pointer even if another thread replaces it
  // in between.
  CStimLogqv* log = CStimPara::m_pStimLogqv.load();
  if (log && log->getRecordLogFile()) log->appendText(CString(text));
}

// A row outside the list counts as not selected, so a package whose id has no row is passed over.
// The list must not be null; both callers check that first.
bool rowSelected(CListCtrl* list, int row) {
  return row >= 0 && row < list->GetItemCount() && (list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

}  // namespace

// ---- CStimPara ----

CStimPara::CStimPara() {
  // _reset leaves the trigger package alone, so its defaults are set here.
  m_TriggerPackage.defaultTriggerPackage();
  _reset();
}

// The trigger defaults and _reset are skipped, because copyFrom overwrites the fields they would
// set.
CStimPara::CStimPara(const CStimPara& other) : CObject(other) { copyFrom(other); }

CStimPara& CStimPara::operator=(const CStimPara& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

CStimPara::~CStimPara() = default;

// Lists the fields by hand, so a field added to the class must be added here too or copies lose
// it. The response packages are copied as pointers: both items then refer to the same package
// objects. The static run state takes no part.
void CStimPara::copyFrom(const CStimPara& o) {
  m_bShowIntvl = o.m_bShowIntvl;
  m_bFlag2 = o.m_bFlag2;
  m_nReserved1 = o.m_nReserved1;
  m_nListItemId = o.m_nListItemId;
  m_nTrial = o.m_nTrial;
  m_nTrialShowed = o.m_nTrialShowed;
  m_strStimName = o.m_strStimName;
  m_strNote = o.m_strNote;
  m_crIntvlBkgrnd = o.m_crIntvlBkgrnd;
  m_crStimBkgrnd = o.m_crStimBkgrnd;
  m_nStimModule = o.m_nStimModule;
  m_nReserved2 = o.m_nReserved2;
  m_fIntvlTime = o.m_fIntvlTime;
  m_fStimTime = o.m_fStimTime;
  // The self-random settings are owned, so the copy gets its own object; sharing one would delete
  // it twice. A source without them clears those of the target.
  m_pSelfRandom = o.m_pSelfRandom ? std::make_unique<CStimSelfRandomqv>(*o.m_pSelfRandom) : nullptr;
  m_bFlag3 = o.m_bFlag3;
  m_TriggerPackage = o.m_TriggerPackage;
  m_pDefaultNoActionRspPkg = o.m_pDefaultNoActionRspPkg;
  m_arrResponsePkg.Copy(o.m_arrResponsePkg);
  m_nCurrentRspPkg = o.m_nCurrentRspPkg;
  m_nRspPkgAux = o.m_nRspPkgAux;
  m_pMatchedRspPkg = o.m_pMatchedRspPkg;
  for (int i = 0; i < kRunTimeRspPkgs; ++i) m_arrRunTimeRspPkg[i] = o.m_arrRunTimeRspPkg[i];
}

int CStimPara::setStimTime(float ms) {
  m_fStimTime = ms;
  return 1;
}

int CStimPara::setIntvlTime(float ms) {
  m_fIntvlTime = ms;
  return 1;
}

// Restores times in milliseconds, trials, names and colours. Module, responses, self-random
// settings and trigger package stay as they are.
int CStimPara::_reset() {
  m_fStimTime = 300.0f;
  m_fIntvlTime = 300.0f;
  m_nTrial = 30;
  m_nTrialShowed = 0;
  m_nListItemId = 0;
  m_strStimName = CString("Quillon");
  m_strNote = CString("Non");
  m_crIntvlBkgrnd = 0;
  m_crStimBkgrnd = 0;
  return 1;
}

// Narrower than _reset: the count of trials shown, the note and the colours are kept, while the
// name and module come from the caller.
void CStimPara::resetItemBasics(const CString& name, int module) {
  m_fIntvlTime = 300.0f;
  m_fStimTime = 300.0f;
  m_nListItemId = 0;
  m_nTrial = 30;
  m_strStimName = name;
  m_nStimModule = module;
}

int CStimPara::setTrial(int trials) {
  m_nTrial = trials;
  return 1;
}

int CStimPara::setListItemId(int id) {
  m_nListItemId = id;
  return 1;
}

int CStimPara::setStimName(const CString& name) {
  m_strStimName = name;
  return 1;
}

// The dialog opens on the present colour; Cancel leaves it and gives false.
bool CStimPara::setIntvlBckgrndColor() {
  CColorDialog dlg(m_crIntvlBkgrnd, CC_FULLOPEN | CC_RGBINIT);
  if (dlg.DoModal() != IDOK) return false;
  m_crIntvlBkgrnd = dlg.GetColor();
  return true;
}

bool CStimPara::setStimColorBkgrnd() {
  CColorDialog dlg(m_crStimBkgrnd, CC_FULLOPEN | CC_RGBINIT);
  if (dlg.DoModal() != IDOK) return false;
  m_crStimBkgrnd = dlg.GetColor();
  return true;
}

// ---- CStimPara00SelfRandom ----

CStimSelfRandomqv* CStimPara00SelfRandom::getSelfRandom(int create) {
  // Created on the first request with `create` set, and owned by the item. Callers must expect
  // null, both when nothing exists and `create` is 0 and when the allocation fails, which is also
  // told to the user.
  if (!m_pSelfRandom && create) {
    m_pSelfRandom.reset(new (std::nothrow) CStimSelfRandomqv);
    if (!m_pSelfRandom) AfxMessageBox(CString("Is memory enough?!"));
  }
  return m_pSelfRandom.get();
}

// 0: not applied; 1: applied with the overthrow flag set; 2: applied without it. Callers that just
// test for non-zero treat 1 and 2 alike.
int CStimPara00SelfRandom::hasSelfRandomStimTime() const {
  if (!m_pSelfRandom || !m_pSelfRandom->m_bApplyStimTime) return 0;
  return m_pSelfRandom->m_bOverthrowStimTime ? 1 : 2;
}

// The same three codes as for the stimulus time, given as a float.
float CStimPara00SelfRandom::hasSelfRandomStimIntvl() const {
  if (!m_pSelfRandom || !m_pSelfRandom->m_bApplyIntvl) return 0.0f;
  return m_pSelfRandom->m_bOverthrowIntvl ? 1.0f : 2.0f;
}

// -1 marks "not applied", so a caller must test for it before using the result as a time.
float CStimPara00SelfRandom::getSelfRandomStimTime() const {
  if (!m_pSelfRandom || !m_pSelfRandom->m_bApplyStimTime) return -1.0f;
  return m_pSelfRandom->getRandomStimTime();
}

float CStimPara00SelfRandom::getSelfRandomStimIntvl() const {
  if (!m_pSelfRandom || !m_pSelfRandom->m_bApplyIntvl) return -1.0f;
  return m_pSelfRandom->getRandomStimIntvl();
}

// A range of 200 to 500 reads "200.000000~500.000000", or "OT(200.000000~500.000000)" with the
// overthrow flag. "None" means no settings exist, "No Apply" that they exist but are switched off.
CString CStimPara00SelfRandom::getSelfRandomInfoStimTime() const {
  if (!m_pSelfRandom) return CString("None");
  if (!m_pSelfRandom->m_bApplyStimTime) return CString("No Apply");
  const double lo = m_pSelfRandom->m_fStimTimeMin, hi = m_pSelfRandom->m_fStimTimeMax;
  return m_pSelfRandom->m_bOverthrowStimTime ? CString::Formatted("OT(%f~%f)", lo, hi) : CString::Formatted("%f~%f", lo, hi);
}

CString CStimPara00SelfRandom::getSelfRandomInfoStimIntvl() const {
  if (!m_pSelfRandom) return CString("None");
  if (!m_pSelfRandom->m_bApplyIntvl) return CString("No Apply");
  const double lo = m_pSelfRandom->m_fIntvlMin, hi = m_pSelfRandom->m_fIntvlMax;
  return m_pSelfRandom->m_bOverthrowIntvl ? CString::Formatted("OT(%f~%f)", lo, hi) : CString::Formatted("%f~%f", lo, hi);
}

// ---- CStimPara1Response ----

CStimPara1Response::CStimPara1Response() { _releaseResponse(); }

int CStimPara1Response::checkResponse(CResponsePackageqv*) { return 0; }

// Stores the pointer, not a copy, so the package must live as long as it is listed. Null is
// refused; adding the same package twice lists it twice.
int CStimPara1Response::addResonsePackage(CResponsePackageqv* pkg) {
  if (!pkg) return 0;
  m_arrResponsePkg.Add(pkg);
  return 1;
}

// -1 asks for the current package; other values are clamped, so with three packages 7 gives the
// last and -5 the first. The index used becomes the current one, so even a lookup changes what a
// later -1 means.
CResponsePackageqv* CStimPara1Response::getResponsePkg(int index) {
  const int count = getTotalResponsePkgs();
  if (count == 0) return nullptr;
  if (index == -1) index = m_nCurrentRspPkg;
  index = std::clamp(index, 0, count - 1);
  m_nCurrentRspPkg = index;
  return static_cast<CResponsePackageqv*>(m_arrResponsePkg.GetAt(index));
}

// -1 removes the current package, an index past the end the last one; other negative values do
// nothing. Returns the new current index: removing index 2 of three while it is current gives 1,
// and removing the sole package gives -1. The package object itself is not deleted.
int CStimPara1Response::deleteResponsePkg(int index) {
  const int count = getTotalResponsePkgs();
  if (count == 0) return 0;
  if (index == -1) index = m_nCurrentRspPkg;
  if (index < 0) return 0;
  m_arrResponsePkg.RemoveAt(std::min(index, count - 1));
  const int left = count - 1;
  if (m_nCurrentRspPkg >= left) m_nCurrentRspPkg = left - 1;
  return m_nCurrentRspPkg;
}

// The default package is tested first, so it wins when its row and another are both selected.
CResponsePackageqv* CStimPara1Response::getSelectedResponsePkg(CListCtrl* list) {
  if (!list) return nullptr;
  if (m_pDefaultNoActionRspPkg && rowSelected(list, m_pDefaultNoActionRspPkg->getListItemId()))
    return m_pDefaultNoActionRspPkg;
  for (void* p : m_arrResponsePkg) {
    auto* pkg = static_cast<CResponsePackageqv*>(p);
    if (pkg && rowSelected(list, pkg->getListItemId())) return pkg;
  }
  return nullptr;
}

// Removes at most one package per call: 1 means the default was cleared, 2 that a listed one was
// removed, 0 that none was selected.
int CStimPara1Response::deleteSelectedResponsePkg(CListCtrl* list) {
  if (!list) return 0;
  if (m_pDefaultNoActionRspPkg && rowSelected(list, m_pDefaultNoActionRspPkg->getListItemId())) {
    m_pDefaultNoActionRspPkg = nullptr;
    return 1;
  }
  for (INT_PTR i = 0; i < m_arrResponsePkg.GetSize(); ++i) {
    auto* pkg = static_cast<CResponsePackageqv*>(m_arrResponsePkg.GetAt(i));
    if (pkg && rowSelected(list, pkg->getListItemId())) {
      m_arrResponsePkg.RemoveAt(i);
      const int left = getTotalResponsePkgs();
      // Kept at 0 or above when the list becomes empty, whereas deleteResponsePkg lets it fall to
      // -1; getResponsePkg copes with both.
      if (m_nCurrentRspPkg >= left) m_nCurrentRspPkg = std::max(left - 1, 0);
      return 2;
    }
  }
  return 0;
}

int CStimPara1Response::setDefaultNoActionResponsePkg(CResponsePackageqv* pkg) {
  m_pDefaultNoActionRspPkg = pkg;
  return 1;
}

// Makes the first package with this list id current and returns its index, which may be 0. On -1
// the current package is unchanged.
int CStimPara1Response::setListID2CurentResponsePkg(int listId) {
  for (INT_PTR i = 0; i < m_arrResponsePkg.GetSize(); ++i) {
    auto* pkg = static_cast<CResponsePackageqv*>(m_arrResponsePkg.GetAt(i));
    if (pkg && pkg->getListItemId() == listId) {
      m_nCurrentRspPkg = static_cast<int>(i);
      return m_nCurrentRspPkg;
    }
  }
  return -1;
}

// Entries follow each other without a separator: device "Key" with values 1 and 2 gives
// "Key(1)Key(2)".
CString CStimPara1Response::getResponseDevices() const {
  if (m_arrResponsePkg.IsEmpty()) return CString("Non");
  CString out;
  for (void* p : m_arrResponsePkg) {
    auto* pkg = static_cast<CResponsePackageqv*>(p);
    if (pkg) out.AppendFormat("%s(%s)", pkg->getResponseDevice(), pkg->getResponseValue());
  }
  return out;
}

int CStimPara1Response::resetRunTimeRspPkg() {
  for (int i = 0; i < 5; ++i) m_arrRunTimeRspPkg[i].resetResponsePkg();
  return 0;
}

// Sets the current index back to the first; the listed packages stay.
int CStimPara1Response::_releaseResponse() {
  m_nCurrentRspPkg = 0;
  return 1;
}

// ---- CStimPara2Trigger ----

CStimPara2Trigger::~CStimPara2Trigger() { _releaseTrigger(); }

CString CStimPara2Trigger::getTriggerInfo() {
  CTriggerResponseFaceqv* face = m_pTriggerResponseFaceqv.load();
  return face ? face->getTriggerPackageInfo(&m_TriggerPackage) : CString("Non");
}

// 0 covers three cases: no facade, sending switched off for this item, or a send that did not
// succeed. The log tells them apart: "No Trig" for the first two, "trigger not sent" for the last.
int CStimPara2Trigger::sendTrig() {
  CTriggerResponseFaceqv* face = m_pTriggerResponseFaceqv.load();
  if (face && m_TriggerPackage.m_sendTrig) {
    const int sent = face->sendTrigger(&m_TriggerPackage);
    if (sent > 0) return sent;
    // No route reported success: the onset went out without its trigger.
    logIfRecording("trigger not sent \n");
    return 0;
  }
  logIfRecording("No Trig \n");
  return 0;
}

// Sends a package given by the caller instead of the item's own. Unlike sendTrig it logs nothing
// when there is no facade or sending is off.
int CStimPara2Trigger::sendTrigX(CTriggerPackageqv* pkg) {
  CTriggerResponseFaceqv* face = m_pTriggerResponseFaceqv.load();
  if (!face || !pkg || !pkg->m_sendTrig) return 0;
  const int sent = face->sendTrigger(pkg);
  if (sent <= 0) logIfRecording("trigger not sent \n");
  // Negative results become 0, so callers can take any non-zero answer as sent.
  return std::max(sent, 0);
}

// The contents are copied into the item, so the caller keeps its package and may change it
// afterwards. Null resets the item's package.
int CStimPara2Trigger::setTriggerPackage(CTriggerPackageqv* pkg) {
  if (pkg) m_TriggerPackage = *pkg;
  else m_TriggerPackage.resetTriggerPackage();
  return 1;
}

int CStimPara2Trigger::setTrgValue2TrgPkg(int nt, int pp, int sp, int usb) {
  return m_TriggerPackage.setTrigValue2TrgPkg(nt, pp, sp, usb);
}

int CStimPara2Trigger::getTrigPkgValue(int& nt, int& pp, int& sp, int& usb) {
  return m_TriggerPackage.getTrigPkgValue(nt, pp, sp, usb);
}

int CStimPara2Trigger::setupTriggerPkg() {
  CTriggerResponseFaceqv* face = m_pTriggerResponseFaceqv.load();
  return face ? face->setupTrigPackage(&m_TriggerPackage) : 0;
}

// Unlike setupTriggerPkg, tells the user when the facade or the package is absent, then answers 0.
int CStimPara2Trigger::setupTriggerPkgX(CTriggerPackageqv* pkg) {
  CTriggerResponseFaceqv* face = m_pTriggerResponseFaceqv.load();
  if (!face || !pkg) {
    AfxMessageBox(CString("m_pTriggerResponseFaceqv or pTriggerPackageqv is not initialized"));
    return 0;
  }
  return face->setupTrigPackage(pkg);
}

// Switches off sending for this item. The facade is left alone, because the other items use the
// same one.
int CStimPara2Trigger::_releaseTrigger() {
  m_TriggerPackage.m_sendTrig = 0;
  return 1;
}

// Replaces the facade for all items at once. Null is allowed: sending and setup then answer 0.
int CStimPara2Trigger::seTriggerResponseFace(CTriggerResponseFaceqv* face) {
  m_pTriggerResponseFaceqv.store(face);
  return 1;
}

CTriggerResponseFaceqv* CStimPara2Trigger::getTriggerResponseFaceqv() { return m_pTriggerResponseFaceqv.load(); }

// ---- CStimPara3InputRouteTrig ----

int CStimPara3InputRouteTrig::setInputRouteTrigPackageqv(CInputRouteTrigPackageqv* pkg) {
  m_pInputRouteTrigPackageqv.store(pkg);
  // Routing follows the switch in the package, and a null package turns it off. setRouting4Input
  // can change it afterwards without touching the package.
  m_bRouting.store(pkg && pkg->m_bRouteSwitch ? 1 : 0);
  return 0;
}

CInputRouteTrigPackageqv* CStimPara3InputRouteTrig::getInputRouteTrigPackageqv() {
  return m_pInputRouteTrigPackageqv.load();
}

int CStimPara3InputRouteTrig::setRouting4Input(int on) {
  m_bRouting.store(on);
  return on;
}

int CStimPara3InputRouteTrig::getRouting4Input() { return m_bRouting.load(); }

// Flag and pointer are both tested, since setRouting4Input can switch routing on while no package
// is set.
int CStimPara3InputRouteTrig::inputRouteTrig(CResponsePackageqv* pkg) {
  CInputRouteTrigPackageqv* route = m_pInputRouteTrigPackageqv.load();
  if (!m_bRouting.load() || !pkg || !route) return 0;
  return route->routeKeyboardResponse2Trigger(pkg);
}

int CStimPara3InputRouteTrig::setupInputRouteTrigPkg(CInputRouteTrigPackageqv* pkg) {
  CTriggerResponseFaceqv* face = m_pTriggerResponseFaceqv.load();
  if (!face || !pkg) return 0;
  // Stored before the dialog opens, so the package stays in place after Cancel; the routing flag
  // changes on OK alone.
  m_pInputRouteTrigPackageqv.store(pkg);
  CDlgInputRouteTrigSetting dlg(face, pkg, m_bRouting.load());
  if (dlg.DoModal() != IDOK) return 0;
  m_bRouting.store(dlg.m_bRouting ? 1 : 0);
  return 1;
}

// ---- CStimPara4SndInput, CStimPara7PushStart ----

int CStimPara4SndInput::setMonitorSnd(int on) {
  m_bMonitorSndInput.store(on);
  return on;
}

int CStimPara4SndInput::getMonitorSnd() { return m_bMonitorSndInput.load(); }

// Returns the previous setting, so a caller can put it back later.
int CStimPara7PushStart::setEnablePushStart(int on) { return s_bEnablePushStart.exchange(on); }

// The answer tells whether push start is enabled, not whether the key was pressed before.
int CStimPara7PushStart::setPushStartKeyPressed(int pressed) {
  s_bPushStartKeyPressed.store(pressed);
  return s_bEnablePushStart.load();
}

// A key press counts only while push start is enabled. Asking does not use it up: it stays until
// setPushStartKeyPressed(0).
int CStimPara7PushStart::isPushStartKeyPressed() {
  return s_bEnablePushStart.load() && s_bPushStartKeyPressed.load() ? 1 : 0;
}

// ---- CStimPara8Stim ----

int CStimPara8Stim::setRTStimTimePoint(DWORD t) {
  // In milliseconds on the timeGetTime() scale, the one the waits compare with.
  s_dwRTTimePoint.store(t);
  return 1;
}

DWORD CStimPara8Stim::getRTStimTimePoint() { return s_dwRTTimePoint.load(); }

int CStimPara8Stim::setRTNextWaitTime(DWORD ms) {
  s_dwRTWaitLength.store(ms);
  return 1;
}

DWORD CStimPara8Stim::getRTNextWaitTime() { return s_dwRTWaitLength.load(); }

// The request stays set until this is called with false; the waits test it but do not clear it, so
// a new run must start by clearing it.
int CStimPara8Stim::setRTStop(bool stop) {
  s_bRTStop.store(stop ? 1 : 0);
  return stop ? 1 : 0;
}

int CStimPara8Stim::getRTStop() { return s_bRTStop.load(); }

int CStimPara8Stim::setStimStatus(int status) {
  s_nRTstatus.store(status);
  return status;
}

int CStimPara8Stim::getStimStatus() { return s_nRTstatus.load(); }

// Waits until time point plus length: 1 when that moment is reached, 0 on a stop request. The end
// is tested before the stop, so a wait already over gives 1 even when a stop is set.
int CStimPara8Stim::waitPrevious2End() {
  constexpr uint64_t kSliceUs = 1000;  // the longest sleep between two looks at the stop request
  constexpr uint64_t kSpinUs = 500;    // the last stretch, spun for a punctual end
  afx::Clock& clock = afx::clock();
  for (;;) {
    // Time point and wait length are read on every pass: the window may set them meanwhile.
    const DWORD point = s_dwRTTimePoint.load();
    const DWORD length = s_dwRTWaitLength.load();
    const uint64_t nowUs = clock.nowUs();
    const uint64_t nowMs = nowUs / 1000;
    // Signed: a time point a little ahead (a planned onset) is waited for, not taken for one
    // 49 days past.
    const int64_t elapsed = static_cast<int32_t>(static_cast<DWORD>(nowMs) - point);
    // With point 1000 and length 300, a clock at 1100 gives elapsed 100 and waits on; at 1302 it
    // gives 302 and ends. The DWORD difference also holds across the timer's wrap: point
    // 4294967290 and now 4 give 10.
    if (elapsed >= static_cast<int64_t>(length)) {
      // The planned end is stored, 1300 in that example, not the 1302 at which the thread woke.
      s_dwRTScheduledEnd.store(point + length);
      return 1;
    }
    if (s_bRTStop.load()) return 0;
    // The moment timeGetTime() reaches point + length, on the clock's own microsecond line.
    const uint64_t deadlineUs = (nowMs + static_cast<uint64_t>(static_cast<int64_t>(length) - elapsed)) * 1000;
    // For a deadline of 1300000 us, a pass at 1250000 sleeps to 1251000, so a stop or a changed
    // length is noticed about a millisecond later. The coarse sleep goes no further than 1299500,
    // and from there the precise one takes over.
    if (deadlineUs <= nowUs + kSpinUs) clock.preciseSleepUntilUs(deadlineUs);
    else clock.sleepUntilUs(std::min(deadlineUs - kSpinUs, nowUs + kSliceUs));
  }
}

// The counterpart of waitPrevious2End for handing over a frame. It reckons what is left in
// microseconds and ends just before the planned moment; return values and stop handling are the
// same.
int CStimPara8Stim::waitOnsetFrame() {
  constexpr int64_t kLeadUs = 1;      // the frame is handed over this long before its plan
  constexpr uint64_t kSliceUs = 1000;  // the longest sleep between two looks at the stop request
  constexpr uint64_t kSpinUs = 500;    // the last stretch, spun for a punctual end
  afx::Clock& clock = afx::clock();
  for (;;) {
    // Read on every pass: the window may set them meanwhile.
    const DWORD end = s_dwRTTimePoint.load() + s_dwRTWaitLength.load();
    // The part within the millisecond counts too: with end 1300 and the clock at 1299400 us, one
    // whole millisecond less 400 us leaves 600 us to go.
    const uint64_t nowUs = clock.nowUs();
    // Signed: a plan a little ahead is waited for, one a little past is due.
    const int64_t toEndUs =
        int64_t(static_cast<int32_t>(end - static_cast<DWORD>(nowUs / 1000))) * 1000 - int64_t(nowUs % 1000);
    // A plan already past gives a negative rest and returns at once.
    if (toEndUs <= kLeadUs) {
      s_dwRTScheduledEnd.store(end);
      return 1;
    }
    if (s_bRTStop.load()) return 0;
    // The lead is taken off the deadline as well, so the precise sleep wakes when the test above
    // holds: 1299400 + 600 - 1 = 1299999.
    const uint64_t deadlineUs = nowUs + uint64_t(toEndUs - kLeadUs);
    if (deadlineUs <= nowUs + kSpinUs) clock.preciseSleepUntilUs(deadlineUs);
    else clock.sleepUntilUs(std::min(deadlineUs - kSpinUs, nowUs + kSliceUs));
  }
}

DWORD CStimPara8Stim::getRTScheduledEnd() { return s_dwRTScheduledEnd.load(); }

// Counts from the planned end, not from now. If a wait planned for 1300 woke at 1302, the next 300
// ms end at 1600 instead of 1602. It relies on a completed wait having stored that end.
int CStimPara8Stim::scheduleNextWait(DWORD ms) {
  s_dwRTTimePoint.store(s_dwRTScheduledEnd.load());
  s_dwRTWaitLength.store(ms);
  return 1;
}

// ---- CStimParaqv ----

int CStimParaqv::setStimParaCurrentRunTime(CStimParaqv* item) {
  // Keeps the pointer without owning it, so it must be replaced before the item is deleted. The
  // answer is the run status, not the previous item.
  s_pStimParaqvCrntRunTime.store(item);
  return s_nRTstatus.load();
}

CStimParaqv* CStimParaqv::getStimParaCurrentRunTime() { return s_pStimParaqvCrntRunTime.load(); }

// The dialog is given the item itself, not a copy, so the item must outlive it. True means it was
// closed with OK.
bool CStimParaqv::showBasicStimSetup(bool lockName) {
  CDlgBasicStimulationSetup dlg(this, lockName);
  return dlg.DoModal() == IDOK;
}
