// The parallel pattern item: child list, the four presentation modes, responses and archives.
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"

#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "stimulus/items/stimulus_pattern_parallel/DlgStimPatternParallelSettings.h"
#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"
#include "stimulus/items/stimulus_general/StimFaceOf.h"
#include "stimulus/items/stimulus_motor/StimParaMotor.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "stimulus/items/stimulus_video/StimFaceVideo.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include <algorithm>
#include <memory>
#include <new>
#include <thread>
#include <vector>

// Holds a list of child stimuli and presents them together, in rotation, child by child or at
// random. stimPreparation resets the run, then sendStim and sendInterval go through stepOfMode to
// the step for the present mode, and stimClean closes the children. m_nCurrentStim is the selected
// child while editing and the position during a run; m_nLastShownStim carries the shown child from
// a stimulus step to its interval step. The item owns its children, and serialize writes or
// rebuilds them as flagged records. The facade at the end forwards to these parameters and runs
// the settings dialog.
IMPLEMENT_DYNAMIC(CStimParaqvgPatternParallel, CStimParaqv)
IMPLEMENT_DYNAMIC(CStimParaqvgPatternParallel01Prcs, CStimParaqvgPatternParallel)
IMPLEMENT_DYNAMIC(CStimParaqvgPatternParallel02Stim, CStimParaqvgPatternParallel01Prcs)
IMPLEMENT_DYNAMIC(CStimParaqvgPatternParallel04Response, CStimParaqvgPatternParallel02Stim)
IMPLEMENT_DYNAMIC(CStimParaqvgPatternParallel09File, CStimParaqvgPatternParallel04Response)
IMPLEMENT_DYNAMIC(CStimParaqvgPatternParallelqv, CStimParaqvgPatternParallel09File)
IMPLEMENT_DYNAMIC(CStimFaceqvPatternParallel, CStimFaceqv)
IMPLEMENT_DYNAMIC(CStimFaceqvPatternParallel02Stim, CStimFaceqvPatternParallel)
IMPLEMENT_DYNAMIC(CStimFaceqvPatternParallel04Response, CStimFaceqvPatternParallel02Stim)
IMPLEMENT_DYNAMIC(CStimFaceqvPatternParallel09File, CStimFaceqvPatternParallel04Response)
IMPLEMENT_DYNAMIC(CStimFaceqvPatternParallelqv, CStimFaceqvPatternParallel09File)

namespace {

// The array stores void pointers, so only CStimFaceqv pointers may be put in it. Callers test the
// result for null.
CStimFaceqv* childAt(const CPtrArray& list, int i) { return static_cast<CStimFaceqv*>(list.GetAt(i)); }

// Waits until `ms` have passed since `fromMs` on the process clock, looking at the stop request at
// least once a millisecond; 0 when the run was stopped first.
int waitSince(DWORD fromMs, DWORD ms) {
  afx::Clock& clock = afx::clock();
  for (;;) {
    if (CStimPara8Stim::getRTStop()) return 0;
    const uint64_t nowUs = clock.nowUs();
    // Unsigned subtraction stays right when the millisecond counter wraps: from 4294967290 to 4
    // gives 10.
    const DWORD elapsed = static_cast<DWORD>(nowUs / 1000) - fromMs;
    if (elapsed >= ms) return 1;
    // Aims at a whole millisecond, where the elapsed count steps: at 5000300 us with 7 ms left the
    // end is 5007000 us.
    const uint64_t endUs = nowUs + static_cast<uint64_t>(ms - elapsed) * 1000 - nowUs % 1000;
    // Sleeping at most 1000 us at a time keeps a stop request from waiting for the whole duration.
    clock.sleepUntilUs(std::min(endUs, nowUs + 1000));
  }
}

// How many children have a module `accepts` takes.
template <class Accepts>
int countChildren(const CPtrArray& list, Accepts accepts) {
  int count = 0;
  for (int i = 0; i < list.GetSize(); ++i) {
    const CStimFaceqv* c = childAt(list, i);
    if (c && accepts(c->getStimModule())) ++count;
  }
  return count;
}

// The longest of a child time; -1 without children.
float longestChild(const CPtrArray& list, float (CStimFace::*time)() const) {
  // -1 tells an empty list apart from children whose times are 0. The search starts at 0, so
  // negative child times also give 0.
  if (list.GetSize() == 0) return -1.0f;
  float longest = 0.0f;
  for (int i = 0; i < list.GetSize(); ++i)
    if (const CStimFaceqv* c = childAt(list, i)) longest = std::max(longest, (c->*time)());
  return longest;
}

// Converting a negative float to an unsigned type is undefined, so such values become 0 first.
// Fractions are dropped: 250.9 gives 250.
DWORD msOf(float ms) { return ms > 0.0f ? static_cast<DWORD>(ms) : 0u; }

}  // namespace

// Null means either an unknown module or no memory. The parallel module is not among the cases, so
// serializeChildren cannot build a nested pattern through it.
CStimFaceqv* newStimFace4Module(int module) {
  switch (module) {
    case kStimModuleVisual: return new (std::nothrow) CStimFaceqvVisualqv;
    case kStimModuleAuditory: return new (std::nothrow) CStimFaceqvAuditoryqv;
    case kStimModuleVideo: return new (std::nothrow) CStimFaceqvVideoqv;
    case kStimModuleSensory: return new (std::nothrow) CStimFaceqvSensoryqv;
    case kStimModuleMotor: return new (std::nothrow) CStimFaceqvMotorqv;
    default: return nullptr;
  }
}

// ---- CStimParaqvgPatternParallel ----

CStimParaqvgPatternParallel::CStimParaqvgPatternParallel() { CStimParaqvgPatternParallel::_reset(); }

CStimParaqvgPatternParallel::~CStimParaqvgPatternParallel() { _cleanAllData(); }

int CStimParaqvgPatternParallel::_reset() {
  resetItemBasics(CString("PatternParallel"), kStimModuleParallel);
  m_bShowIntvl = false;
  return 1;
}

// Takes ownership of the child and returns the new count, or -1 for null.
int CStimParaqvgPatternParallel::addStimPatternParallel(CStimFaceqv* child) {
  if (!child) return -1;
  // The item's times only grow here: with 500 ms, a child of 800 raises it to 800 and a later one
  // of 300 leaves it there. Deleting a child does not lower them again.
  if (child->getStimTime() > m_fStimTime) m_fStimTime = child->getStimTime();
  if (child->getIntvlTime() > m_fIntvlTime) m_fIntvlTime = child->getIntvlTime();
  m_arrStimPattern.Add(child);
  return getTotalStimuli();
}

// Deletes the child itself as well as its entry. The result is the new current index, but 0 also
// stands for nothing deleted.
int CStimParaqvgPatternParallel::deleteCurrentStim() {
  const int n = getTotalStimuli();
  if (n == 0 || m_nCurrentStim < 0) return 0;
  if (m_nCurrentStim >= n) m_nCurrentStim = n - 1;
  delete childAt(m_arrStimPattern, m_nCurrentStim);
  m_arrStimPattern.RemoveAt(m_nCurrentStim);
  // n is still the count before the removal. With three children, deleting index 2 makes 1
  // current, deleting index 1 leaves 1 on the child that moved up, and deleting an only child
  // gives -1.
  if (m_nCurrentStim >= n - 1) m_nCurrentStim = n - 2;
  return m_nCurrentStim;
}

// The module code decides the cast, so it has to match the class the facade was made as. A result
// of 1 means that a dialog was opened, not that the user changed something.
int CStimParaqvgPatternParallel::editCurrentStim() {
  const int n = getTotalStimuli();
  if (n == 0 || m_nCurrentStim < 0) return 0;
  if (m_nCurrentStim >= n) m_nCurrentStim = n - 1;
  CStimFaceqv* child = childAt(m_arrStimPattern, m_nCurrentStim);
  if (!child) return 0;
  switch (static_cast<int>(child->getStimModule())) {
    case kStimModuleVisual: static_cast<CStimFaceqvVisualqv*>(child)->desginVisualStimqv(); return 1;
    case kStimModuleAuditory: static_cast<CStimFaceqvAuditoryqv*>(child)->designAuditoryStimqv(); return 1;
    case kStimModuleVideo: static_cast<CStimFaceqvVideoqv*>(child)->showDlgVideoSettings(0, nullptr); return 1;
    case kStimModuleSensory: static_cast<CStimFaceqvSensoryqv*>(child)->showStimSensoryDlg(false, nullptr); return 1;
    case kStimModuleMotor: static_cast<CStimFaceqvMotorqv*>(child)->showStimMovementDlg(false, nullptr); return 1;
    // A nested parallel pattern ends here and opens no dialog.
    default: return 0;
  }
}

int CStimParaqvgPatternParallel::findStimuliVisual() const {
  return countChildren(m_arrStimPattern, [](UINT module) { return module == kStimModuleVisual; });
}

int CStimParaqvgPatternParallel::findStimVisualVideo() const {
  return countChildren(m_arrStimPattern,
                       [](UINT module) { return module == kStimModuleVisual || module == kStimModuleVideo; });
}

float CStimParaqvgPatternParallel::getMaxStimTime() const { return longestChild(m_arrStimPattern, &CStimFace::getStimTime); }

float CStimParaqvgPatternParallel::getMaxStimInterval() const {
  return longestChild(m_arrStimPattern, &CStimFace::getIntvlTime);
}

// More than a getter: it also writes the item's trial count, which is why it is not const. An
// empty item gives -1 and keeps its count.
int CStimParaqvgPatternParallel::getMaxStimTrial() {
  if (getTotalStimuli() == 0) return -1;
  int sum = 0, most = 0;
  for (int i = 0; i < getTotalStimuli(); ++i) {
    if (const CStimFaceqv* c = childAt(m_arrStimPattern, i)) {
      sum += c->getTrials();
      most = std::max(most, c->getTrials());
    }
  }
  // Here each child runs through its own trials, so children with 2, 3 and 5 need 10. In the other
  // modes the count is merely raised to the largest, 5, and a higher one is kept.
  if (m_nPresentMode == kPatternAaBbCc) {
    m_nTrial = sum;
    return sum;
  }
  if (m_nTrial < most) m_nTrial = most;
  return m_nTrial;
}

CStimFaceqv* CStimParaqvgPatternParallel::getStimPatternParallel4Index(int index) const {
  if (index < 0 || index >= getTotalStimuli()) return nullptr;
  return childAt(m_arrStimPattern, index);
}

// Looks up the row id stored by insertStimRow, not the child index. Without a match it returns -1
// and the current child stays.
int CStimParaqvgPatternParallel::setCurrentStim2ListID(int id) {
  for (int i = 0; i < getTotalStimuli(); ++i) {
    const CStimFaceqv* c = childAt(m_arrStimPattern, i);
    if (c && c->getListItemId() == id) {
      m_nCurrentStim = i;
      return i;
    }
  }
  return -1;
}

// Deletes the children before emptying the array, since the array does not own what its pointers
// refer to.
int CStimParaqvgPatternParallel::_cleanAllData() {
  for (int i = 0; i < getTotalStimuli(); ++i) delete childAt(m_arrStimPattern, i);
  m_arrStimPattern.RemoveAll();
  m_nCurrentStim = -1;
  return 1;
}

// ---- CStimParaqvgPatternParallel02Stim ----

int CStimParaqvgPatternParallel02Stim::stimPreparation(int n) {
  // Each child is prepared and its shown-trial count cleared, because the child-by-child mode uses
  // that count to decide when to move on.
  if (getTotalStimuli() == 0) return 0;
  for (int i = 0; i < getTotalStimuli(); ++i) {
    if (CStimFaceqv* c = childAt(m_arrStimPattern, i)) {
      c->stimPreparation(n);
      c->resetTrialShowed();
    }
  }
  m_nTrialShowed = 0;
  m_nCurrentStim = 0;
  // One random sequence per run, seeded once.
  m_randState = static_cast<uint32_t>(timeGetTime());
  m_randSeeded = true;
  return 1;
}

// The state wraps at 32 bits and bits 16 to 30 form the result, 0 to 32767. From state 0 the next
// state is 2531011 and the result 38, which with four children picks index 2.
int CStimParaqvgPatternParallel02Stim::drawRandom() {
  if (!m_randSeeded) {
    m_randState = static_cast<uint32_t>(timeGetTime());
    m_randSeeded = true;
  }
  m_randState = m_randState * 214013u + 2531011u;
  return static_cast<int>((m_randState >> 16) & 0x7fff);
}

int CStimParaqvgPatternParallel02Stim::stepOfMode(DWORD& t, bool interval) {
  using Self = CStimParaqvgPatternParallel02Stim;
  // The first index selects stimulus or interval, the second is the mode, so each row must keep
  // the order of the mode values.
  static constexpr Step kSteps[2][4] = {
      {&Self::sendStim_Parallel, &Self::sendStim_AbcAbc, &Self::sendStim_AaBbCc, &Self::sendStim_Random},
      {&Self::sendInterval_Parallel, &Self::sendInterval_AbcAbc, &Self::sendInterval_AaBbCc,
       &Self::sendInterval_Random}};
  // An item without children has nothing to present: refused at once.
  if (getTotalStimuli() == 0) return 0;
  // Has to come before the table lookup: serializeChildren stores the mode as read from the
  // archive, so a value outside the table can arrive here.
  if (m_nPresentMode < kPatternAllAtOnce || m_nPresentMode > kPatternRandom) return 0;
  return (this->*kSteps[interval ? 1 : 0][m_nPresentMode])(t) ? 1 : 0;
}

int CStimParaqvgPatternParallel02Stim::sendStim(DWORD& t) { return stepOfMode(t, false); }

int CStimParaqvgPatternParallel02Stim::sendInterval(DWORD& t) { return stepOfMode(t, true); }

int CStimParaqvgPatternParallel02Stim::stimClean() {
  if (getTotalStimuli() == 0) return 0;
  for (int i = 0; i < getTotalStimuli(); ++i)
    if (CStimFaceqv* c = childAt(m_arrStimPattern, i)) c->stimClean();
  return 1;
}

// Presents the children side by side, one thread each, and returns after all of them have
// finished. The item gives the trigger once in markOnset, and only for a stimulus.
int CStimParaqvgPatternParallel02Stim::runParallel(bool stimulus, DWORD& t) {
  // The onset: the previous presentation has run its time (a stopped run ends here), then the
  // item's one trigger.
  if (!markOnset(stimulus, t, true)) return 0;
  // The children see an end point that has passed, so each presents at once.
  setRTStimTimePoint(t);
  setRTNextWaitTime(0);

  // Chosen before a thread starts. The first visual child in list order is kept and later visual
  // ones are left out; the other modules have no such limit here.
  std::vector<CStimFaceqv*> chosen;
  bool visualTaken = false;
  for (int i = 0; i < getTotalStimuli(); ++i) {
    CStimFaceqv* c = childAt(m_arrStimPattern, i);
    if (!c) continue;
    if (c->getStimModule() == kStimModuleVisual) {
      // Only one visual stimulus can be on the screen.
      if (visualTaken) continue;
      visualTaken = true;
    }
    chosen.push_back(c);
  }
  std::vector<std::thread> workers;
  workers.reserve(chosen.size());
  for (CStimFaceqv* c : chosen) {
    // Pointer and flag are captured by value, because the loop variable changes while earlier
    // workers are running.
    workers.emplace_back([c, stimulus] {
      // The children write no log lines while they run together; only this worker's lines are
      // held back, so the responses and the item's own lines still reach the log.
      CStimPara6log::ThreadLogPause pause;
      if (stimulus) {
        // Runs before getStimTime is read below, so the wait uses the time the child holds after
        // this call.
        c->checkSetSelfRandomStimTime();
        DWORD s = timeGetTime();
        c->sendStim(s);
        // Measured from s as the child's sendStim left it, so time already spent since that stamp
        // counts toward the duration.
        waitSince(s, msOf(c->getStimTime()));
      } else {
        c->checkSetSelfRandomIntvltime();
        DWORD s = timeGetTime();
        c->sendInterval(s);
        waitSince(s, msOf(c->getIntvlTime()));
      }
    });
  }
  // Every child has run its time (or the run was stopped) before the step ends, so no child is
  // still presented when the next step begins or the item is destroyed.
  for (std::thread& w : workers) w.join();
  if (getRTStop()) return 0;
  // The step's closing line carries the onset stamp again.
  if (stimulus)
    logRecordStimBP(&t);
  else
    logRecordIntvlBP(&t);
  return 1;
}

int CStimParaqvgPatternParallel02Stim::sendStim_Parallel(DWORD& t) { return runParallel(true, t); }

int CStimParaqvgPatternParallel02Stim::sendInterval_Parallel(DWORD& t) { return runParallel(false, t); }

// The order sets what the stamp means: the previous presentation ends, the trigger goes out, and
// then the time is taken and logged. Intervals send no trigger. With stopEnds a stop request ends
// the step before the trigger.
int CStimParaqvgPatternParallel02Stim::markOnset(bool stimulus, DWORD& t, bool stopEnds) {
  if (!waitPrevious2End() || (stopEnds && getRTStop())) return 0;
  if (stimulus) sendTrig();
  t = timeGetTime();
  if (stimulus)
    logRecordStimBP(&t);
  else
    logRecordIntvlBP(&t);
  return 1;
}

// Shows one child per step and wraps around: three children go 0, 1, 2, 0. The child's own result
// is not looked at, so the position moves on in any case.
int CStimParaqvgPatternParallel02Stim::sendStim_AbcAbc(DWORD& t) {
  logRecordStimBP(nullptr);
  const int n = getTotalStimuli();
  if (m_nCurrentStim < 0 || m_nCurrentStim >= n) m_nCurrentStim = 0;
  if (CStimFaceqv* c = childAt(m_arrStimPattern, m_nCurrentStim)) c->sendStim(t);
  // Saved before the increment, because the interval step needs the child just shown and not the
  // next one.
  m_nLastShownStim = m_nCurrentStim;
  ++m_nCurrentStim;
  return markOnset(true, t);
}

// Stays on a child as long as it has trials left, so children with 2 and 1 trials run A, A, B. The
// position is not advanced after a showing; the next step tests the same child again.
int CStimParaqvgPatternParallel02Stim::sendStim_AaBbCc(DWORD& t) {
  logRecordStimBP(nullptr);
  const int n = getTotalStimuli();
  if (m_nCurrentStim < 0 || m_nCurrentStim >= n) m_nCurrentStim = 0;
  while (m_nCurrentStim < n) {
    CStimFaceqv* c = childAt(m_arrStimPattern, m_nCurrentStim);
    if (c && c->hasMoreTrial2Show(1)) {
      // A failed child ends the step before the onset is marked, with the position still on that
      // child.
      if (!c->sendStim(t)) return 0;
      m_nLastShownStim = m_nCurrentStim;
      break;
    }
    ++m_nCurrentStim;
  }
  return markOnset(true, t);
}

int CStimParaqvgPatternParallel02Stim::sendStim_Random(DWORD& t) {
  logRecordStimBP(nullptr);
  const int n = getTotalStimuli();
  // stepOfMode has already refused an empty item, so n is at least 1 and the remainder is valid.
  // Draws are independent, so the same child can come twice in a row.
  const int index = std::clamp(drawRandom() % n, 0, n - 1);
  if (CStimFaceqv* c = childAt(m_arrStimPattern, index)) {
    if (!c->sendStim(t)) return 0;
  }
  m_nLastShownStim = index;
  // Both indexes take the drawn child, so the interval step that follows belongs to it.
  m_nCurrentStim = index;
  return markOnset(true, t);
}

// Uses the last shown child, since in the rotating mode m_nCurrentStim already points at the next:
// after child 0 was shown it is 1.
int CStimParaqvgPatternParallel02Stim::sendInterval_AbcAbc(DWORD& t) {
  logRecordIntvlBP(nullptr);
  const int n = getTotalStimuli();
  if (m_nLastShownStim < 0 || m_nLastShownStim >= n) m_nLastShownStim = 0;
  if (CStimFaceqv* c = childAt(m_arrStimPattern, m_nLastShownStim)) c->sendInterval(t);
  return markOnset(false, t);
}

// The interval of the child shown last; its trials are counted by the stimulus steps only, so
// each child is shown its whole trial count as the item's trial budget assumes.
int CStimParaqvgPatternParallel02Stim::sendInterval_AaBbCc(DWORD& t) { return sendInterval_AbcAbc(t); }

// sendStim_Random recorded the drawn child as last shown, so no new draw is made for the interval.
int CStimParaqvgPatternParallel02Stim::sendInterval_Random(DWORD& t) { return sendInterval_AbcAbc(t); }

// ---- CStimParaqvgPatternParallel04Response ----

int CStimParaqvgPatternParallel04Response::checkResponse(CResponsePackageqv* pkg) {
  // Each child gets the same package. The 1 returned says that there were children, not that one
  // of them accepted the response.
  if (getTotalStimuli() == 0) return 0;
  for (int i = 0; i < getTotalStimuli(); ++i)
    if (CStimFaceqv* c = childAt(m_arrStimPattern, i)) c->checkResponse(pkg);
  return 1;
}

// ---- CStimParaqvgPatternParallel09File ----

int CStimParaqvgPatternParallel09File::serialize(CArchive& ar) {
  // Tag, version, the common parameters and then the children: reading follows the same order, and
  // a change to it needs a new version number.
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20080426;
    if (!serializeParaqv(ar)) return 0;
    return serializeChildren(ar, kVersion20080426);
  }
  int version = 0;
  try {
    CString tag;
    ar >> tag;
    // Checked before the version is read, so that data of another kind is not taken for a version
    // number.
    if (tag != CString(kTag)) {
      AfxMessageBox(CString("CStimParaqvgPatternParallel09File:: wrong file format!"));
      return 0;
    }
    ar >> version;
  } catch (const CArchiveException&) {
    return 0;
  }
  // Only these three layouts can be read. The version then decides whether a mode is stored and
  // which child modules are accepted.
  if (version != kVersion20050907 && version != kVersion20070307 && version != kVersion20080426) {
    AfxMessageBox(CString("CStimParaqvgPatternParallel09File:: this software is too old to read the  file!"));
    return 0;
  }
  if (!serializeParaqv(ar)) return 0;
  try {
    return serializeChildren(ar, version);
  } catch (const CArchiveException&) {
    return 0;
  }
}

// After the header each child is a flag; flag 1 is followed by the module code and the child's own
// data, flag 0 by nothing.
int CStimParaqvgPatternParallel09File::serializeChildren(CArchive& ar, int version) {
  if (ar.IsStoring()) {
    ar << m_nCurrentStim << m_nPresentMode << getTotalStimuli();
    for (int i = 0; i < getTotalStimuli(); ++i) {
      CStimFaceqv* c = childAt(m_arrStimPattern, i);
      if (!c) {
        // An empty entry still writes its flag, so the number of records matches the count written
        // above.
        ar << 0;
        continue;
      }
      ar << 1 << static_cast<int>(c->getStimModule());
      if (!c->serialize(ar)) return 0;
    }
    return 1;
  }
  // Drops the old children before reading, so a read that fails later leaves those read so far and
  // not a mixture with the old ones.
  _cleanAllData();
  int current = 0, mode = m_nPresentMode, count = 0;
  ar >> current;
  // The older layouts have no mode field; reading one there would take the count for the mode.
  // They keep the mode the item already has.
  if (version == kVersion20080426) ar >> mode;
  ar >> count;
  m_nCurrentStim = current;
  m_nPresentMode = mode;
  // Every record takes at least its 4-byte flag.
  if (count < 0 || static_cast<ULONGLONG>(count) > ar.GetRemaining() / 4) return 0;
  for (int i = 0; i < count; ++i) {
    int present = 0;
    ar >> present;
    // Nothing follows such a flag, so the loop goes on to the next record. The list can then be
    // shorter than the count, and the stored current index may lie past its end until a later step
    // brings it back into range.
    if (present != 1) continue;
    int module = 0;
    ar >> module;
    // Motor children are accepted from 20070307 on and video only in 20080426, matching what each
    // layout may hold.
    const bool known = module == kStimModuleVisual || module == kStimModuleAuditory ||
                       module == kStimModuleSensory || (module == kStimModuleMotor && version >= kVersion20070307) ||
                       (module == kStimModuleVideo && version == kVersion20080426);
    // A child of unknown kind cannot be skipped (its record has no length): the read stops here
    // instead of reading its data as the next records.
    if (!known) {
      AfxMessageBox(CString("CStimParaqvgPatternParallel09File:: wrong file format!"));
      return 0;
    }
    // Holds the child while it reads itself, so an archive exception or an early return frees it.
    std::unique_ptr<CStimFaceqv> child(newStimFace4Module(module));
    if (!child) return 0;
    const int ok = child->serialize(ar);
    // In the newest layout a failed child ends the read; in the two older ones it is added all the
    // same.
    if (!ok && version == kVersion20080426) return 0;
    m_arrStimPattern.Add(child.release());
  }
  return 1;
}

// ---- CStimParaqvgPatternParallelqv ----

int CStimParaqvgPatternParallelqv::setVisualLangSettings(CDialog* dlg) {
  // Applies to the first visual child in list order and returns that child's result; 0 means there
  // is none.
  for (int i = 0; i < getTotalStimuli(); ++i) {
    CStimFaceqv* c = childAt(m_arrStimPattern, i);
    if (c && c->getStimModule() == kStimModuleVisual)
      return static_cast<CStimFaceqvVisualqv*>(c)->setVisualLangSettings(dlg);
  }
  return 0;
}

// ---- the facade ----

int CStimFaceqvPatternParallelqv::addStimPatternParallel(CStimFaceqv* child) {
  CStimParaqvgPatternParallelqv* para = getStimParaPatternParallel(1);
  if (!para) {
    // The child is passed over for good, even on failure, so the caller must not use or delete it
    // after -1.
    delete child;
    return -1;
  }
  return para->addStimPatternParallel(child);
}
float CStimFaceqvPatternParallelqv::getMaxStimTime() {
  // Without parameters the answer is -1, the same as for an item without children.
  return m_pPara ? m_pPara->getMaxStimTime() : -1.0f;
}
float CStimFaceqvPatternParallelqv::getMaxStimInterval() {
  return m_pPara ? m_pPara->getMaxStimInterval() : -1.0f;
}
int CStimFaceqvPatternParallelqv::setVisualLangSettings(CDialog* dlg) {
  return m_pPara ? m_pPara->setVisualLangSettings(dlg) : 0;
}

int CStimFaceqvPatternParallelqv::showPatternParallelDlg() {
  // Has to be read before the next call, after which the pointer no longer tells whether the
  // parameters existed before.
  const bool created = !m_pPara;
  CStimParaqvgPatternParallelqv* para = getStimParaPatternParallel(1);
  if (!para) {
    AfxMessageBox(CString("Is memory enough?!"));
    return 0;
  }
  CDlgStimPatternParallelSettings dlg(this, para);
  // OK on an item without children gives 0, since there is nothing to present; the parameters are
  // kept in that case.
  if (dlg.DoModal() == IDOK) return para->getTotalStimuli() > 0 ? 1 : 0;
  // Cancel drops the parameters only if this call brought them in; those of an existing item stay.
  if (created) _cleanStimParaqvData();
  return 0;
}
