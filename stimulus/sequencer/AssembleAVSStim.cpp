// The paradigm entry: forwarding to the current item, the modality slots and the "AVSSTIMQV"
// archive with its six read versions.
#include "stimulus/sequencer/AssembleAVSStim.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "stimulus/items/stimulus_general/StimArchive.h"
#include "stimulus/items/stimulus_general/StimFace.h"
#include "stimulus/items/stimulus_general/StimPara.h"
#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"
#include "stimulus/items/stimulus_motor/StimParaMotor.h"
#include "stimulus/items/stimulus_pattern_link/StimParaPatternLink.h"
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "stimulus/items/stimulus_video/StimFaceVideo.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

const char* const kTooOld = "CAssembleAVSStimqv:: the software is too old to read the file!";

// As a local static the lock is created on first use, so it is ready even when a kind is
// registered during the start-up of another source file. The table in kinds() is built the same
// way.
std::mutex& kindsLock() {
  static std::mutex m;
  return m;
}
CStimFaceqv* createSensory() { return new CStimFaceqvSensoryqv; }
CStimFaceqv* createMotor() { return new CStimFaceqvMotorqv; }
CStimFaceqv* createVisual() { return new CStimFaceqvVisualqv; }
CStimFaceqv* createAuditory() { return new CStimFaceqvAuditoryqv; }
CStimFaceqv* createVideo() { return new CStimFaceqvVideoqv; }
CStimFaceqv* createParallel() { return new CStimFaceqvPatternParallelqv; }
CStimFaceqv* createLink() { return new CStimFaceqvPatternLinkqv; }
CStimFaceqv* createResponseSelect() { return new CStimFaceqvResponseSelectqv; }
// The auditory item of the oldest entries is stored in its older form.
int serializeAuditoryOld(CStimFaceqv* face, CArchive& ar) {
  // The cast fails for a null item or one of another class. The 0 makes readBody() refuse the
  // entry instead of reading on from the wrong place.
  auto* auditory = dynamic_cast<CStimFaceqvAuditoryqv*>(face);
  return auditory ? auditory->serialize20050818_obsolete(ar) : 0;
}

std::map<int, AVSStimFacadeKind>& kinds() {
  // Each mode maps to the function that creates its item and, optionally, a reader for the older
  // stored form. Only the auditory kind has such a reader.
  static std::map<int, AVSStimFacadeKind> k = {{kStimModuleVisual, {&createVisual, nullptr}},
                                                {kStimModuleAuditory, {&createAuditory, &serializeAuditoryOld}},
                                                {kStimModuleVideo, {&createVideo, nullptr}},
                                                {kStimModuleSensory, {&createSensory, nullptr}},
                                                {kStimModuleMotor, {&createMotor, nullptr}},
                                                {kStimModuleParallel, {&createParallel, nullptr}},
                                                {kStimModuleLink, {&createLink, nullptr}},
                                                {kStimModuleDecision, {&createResponseSelect, nullptr}}};
  return k;
}

}  // namespace

// ---- CAssembleAVSStim ----

CAssembleAVSStim::~CAssembleAVSStim() {
  // The entry owns the items in all eight slots, not just the current one. m_pStimFace merely
  // points at one of them, so it is cleared below and must not be deleted as well.
  for (CStimFaceqv** slot : {&m_pStimVisual, &m_pStimAuditory, &m_pStimVideo, &m_pStimSensory, &m_pStimMotor,
                             &m_pStimPatternLink, &m_pStimPatternParallel, &m_pStimResponseSelect}) {
    delete *slot;
    *slot = nullptr;
  }
  m_pStimFace = nullptr;
}

// This is the one place that ties a mode to its slot. The address of the pointer is returned so
// that callers can replace the item, and null means that the mode has no slot. A new mode needs a
// case here, or serialize() stores its header alone.
CStimFaceqv** CAssembleAVSStim::slotOf(int mode) {
  switch (mode) {
    case kStimModuleVisual: return &m_pStimVisual;
    case kStimModuleAuditory: return &m_pStimAuditory;
    case kStimModuleVideo: return &m_pStimVideo;
    case kStimModuleSensory: return &m_pStimSensory;
    case kStimModuleMotor: return &m_pStimMotor;
    case kStimModuleParallel: return &m_pStimPatternParallel;
    case kStimModuleLink: return &m_pStimPatternLink;
    case kStimModuleDecision: return &m_pStimResponseSelect;
    default: return nullptr;
  }
}

CStimFaceqv* const* CAssembleAVSStim::slotOf(int mode) const {
  // Removing const is harmless here because the other overload only computes an address, and the
  // result is made const again on return.
  return const_cast<CAssembleAVSStim*>(this)->slotOf(mode);
}

void CAssembleAVSStim::setSlot(int mode, CStimFaceqv* face) {
  // The slot is used without a null test, so the mode must be one that slotOf() knows; the setters
  // below pass fixed modes. The entry takes ownership of the item.
  CStimFaceqv** slot = slotOf(mode);
  // Setting the same item again must not delete it, hence the comparison. Items in other slots
  // stay where they are, so an entry can hold several items while only one is current.
  if (*slot != face) delete *slot;
  *slot = face;
  m_pStimFace = face;
  m_nStimMode = mode;
  // The drawn flags belong to the previous item. If they stayed set, a new item with random times
  // would be used without drawing its own.
  m_bStimTimeDrawn = m_bIntvlTimeDrawn = false;
}

int CAssembleAVSStim::getStimListItemID() const { return m_pStimFace ? m_pStimFace->getListItemId() : -1; }
int CAssembleAVSStim::insertListItemID(int id) { return m_pStimFace ? m_pStimFace->setListItemId(id) : 0; }
CString CAssembleAVSStim::getStimListItemName() const {
  // "Non" stands for a missing item in the text getters, where the numeric ones use -1 or 0.
  return m_pStimFace ? m_pStimFace->getStimName() : CString("Non");
}
int CAssembleAVSStim::setStimListItemName(const CString& name) {
  return m_pStimFace ? m_pStimFace->setStimName(name) : 0;
}

int CAssembleAVSStim::getStimTime() {
  if (!m_pStimFace) return -1;
  // A random time is drawn once and then kept, so repeated queries for the same presentation
  // agree. sendStim() clears the flag, and the first query after it draws again.
  if (!m_bStimTimeDrawn) {
    m_pStimFace->checkSetSelfRandomStimTime();
    m_bStimTimeDrawn = true;
  }
  return getStimTime_nonSelfRandom();
}

int CAssembleAVSStim::getStimIntval() {
  if (!m_pStimFace) return -1;
  // The interval has its own flag, cleared by sendInterval(), so the stimulus time and the
  // interval are drawn independently of each other.
  if (!m_bIntvlTimeDrawn) {
    m_pStimFace->checkSetSelfRandomIntvltime();
    m_bIntvlTimeDrawn = true;
  }
  return getStimIntval_nonSelfRandom();
}

int CAssembleAVSStim::getStimTime_nonSelfRandom() const {
  // This reads the time as it stands without drawing, so it may be called at any moment without
  // changing the random sequence. Fractions of a millisecond are cut: 250.9 gives 250.
  return m_pStimFace ? static_cast<int>(m_pStimFace->getStimTime()) : -1;
}
int CAssembleAVSStim::getStimIntval_nonSelfRandom() const {
  return m_pStimFace ? static_cast<int>(m_pStimFace->getIntvlTime()) : -1;
}
int CAssembleAVSStim::setStimTime(int ms) {
  return m_pStimFace ? m_pStimFace->setStimTime(static_cast<float>(ms)) : 0;
}
int CAssembleAVSStim::setStimIntval(int ms) {
  return m_pStimFace ? m_pStimFace->setIntvlTime(static_cast<float>(ms)) : 0;
}
int CAssembleAVSStim::setTrials(int trials) { return m_pStimFace ? m_pStimFace->setTrials(trials) : 0; }
int CAssembleAVSStim::getTrials() const { return m_pStimFace ? m_pStimFace->getTrials() : 0; }
int CAssembleAVSStim::hasInterval() const { return m_pStimFace ? m_pStimFace->hasInterval() : 0; }
CString CAssembleAVSStim::getResponseDevices() const {
  return m_pStimFace ? m_pStimFace->getResponseDevices() : CString("Non");
}

int CAssembleAVSStim::setParam01(int trials, int interval, int stimTime) {
  if (!m_pStimFace) return 0;
  // The results of the first two setters are dropped, and the caller sees only that of the
  // stimulus time. Note the order of the parameters, with the interval before the stimulus time.
  setTrials(trials);
  setStimIntval(interval);
  return setStimTime(stimTime);
}

int CAssembleAVSStim::setSelect(int selected) {
  m_nSelected = selected;
  return 1;
}

CString CAssembleAVSStim::getModeName() const { return modeNameOf(m_nStimMode); }

CString CAssembleAVSStim::modeNameOf(int mode) {
  switch (mode) {
    case kStimModuleVisual: return CString("Visual");
    case kStimModuleAuditory: return CString("Auditory");
    case kStimModuleVideo: return CString("Video");
    case kStimModuleSensory: return CString("Sensory");
    case kStimModuleMotor: return CString("Motor");
    case kStimModuleParallel: return CString("Parallel");
    case kStimModuleLink: return CString("Link");
    case kStimModuleDecision: return CString("Response Select");
    default: return CString("Unknown");
  }
}

int CAssembleAVSStim::setParadigmEnrollment(int value) {
  // The old value is returned so that a caller can put it back later.
  const int previous = m_nParadigmEnrollment;
  m_nParadigmEnrollment = value;
  return previous;
}

// ---- self-random pass-through ----

int CAssembleAVSStim00Prcs::hasSelfRandomStimTime() const {
  return m_pStimFace ? m_pStimFace->hasSelfRandomStimTime() : 0;
}
int CAssembleAVSStim00Prcs::hasSelfRandomStimIntvl() const {
  return m_pStimFace ? m_pStimFace->hasSelfRandomStimIntvl() : 0;
}
float CAssembleAVSStim00Prcs::getSelfRandomStimTime() const {
  return m_pStimFace ? m_pStimFace->getSelfRandomStimTime() : 0.0f;
}
float CAssembleAVSStim00Prcs::getSelfRandomStimIntvl() const {
  return m_pStimFace ? m_pStimFace->getSelfRandomStimIntvl() : 0.0f;
}
CString CAssembleAVSStim00Prcs::getSelfRandomInfoStimTime() const {
  return m_pStimFace ? m_pStimFace->getSelfRandomInfoStimTime() : CString("None");
}
CString CAssembleAVSStim00Prcs::getSelfRandomInfoStimIntvl() const {
  return m_pStimFace ? m_pStimFace->getSelfRandomInfoStimIntvl() : CString("None");
}

// ---- modality setters ----

int CAssembleAVSStim01Visual::setStimVisual(CStimFaceqv* face) {
  // The modality setters return fixed numbers, 1000 here and 1, 4000, 5000, 6000 or 7000 in the
  // others, whatever the item is. A null item is accepted too: it empties the slot and leaves the
  // entry without a current item.
  setSlot(kStimModuleVisual, face);
  return 1000;
}
int CAssembleAVSStim01Visual::trimString(const CString& chars) {
  // Without a visual item the cast gives null and the result is 0.
  auto* visual = dynamic_cast<CStimFaceqvVisualqv*>(getVisualStimqvx());
  return visual ? visual->trimString(chars) : 0;
}
int CAssembleAVSStim02Auditory::setStimuliSound(CStimFaceqv* face) {
  setSlot(kStimModuleAuditory, face);
  return 1;
}
int CAssembleAVSStim02Video::setStimFaceqvVideo(CStimFaceqv* face) {
  setSlot(kStimModuleVideo, face);
  return 1;
}
int CAssembleAVSStim03Sensomotor::setStimuliSensory(CStimFaceqv* face) {
  setSlot(kStimModuleSensory, face);
  return 1;
}
int CAssembleAVSStim03Sensomotor::setStimuliMotor(CStimFaceqv* face) {
  setSlot(kStimModuleMotor, face);
  return 4000;
}
int CAssembleAVSStim04Pattern::setStimPatternLink(CStimFaceqv* face) {
  setSlot(kStimModuleLink, face);
  return 6000;
}
int CAssembleAVSStim04Pattern::setStimFaceqvPatternParallelqv(CStimFaceqv* face) {
  setSlot(kStimModuleParallel, face);
  return 5000;
}
int CAssembleAVSStim04Pattern::setStimFaceqvResponseSelect(CStimFaceqv* face) {
  setSlot(kStimModuleDecision, face);
  return 7000;
}

// ---- trigger, feedback, stimulus ----

int CAssembleAVSStim06Trigger::setTrigResponseFace(CTriggerResponseFaceqv* face) {
  if (!m_pStimFace) return 0;
  // The class name is needed: an unqualified call would call this method again without end. The
  // face is kept by the base class and not passed to the item, though it is refused while there is
  // no item.
  CStimFace2Trigger::setTrigResponseFace(face);
  return 1;
}
int CAssembleAVSStim06Trigger::setTriggerPackage(CTriggerPackageqv* pkg) {
  return m_pStimFace ? m_pStimFace->setTriggerPackage(pkg) : 0;
}
CTriggerPackageqv* CAssembleAVSStim06Trigger::getTriggerPackage() const {
  return m_pStimFace ? m_pStimFace->getTriggerPackage() : nullptr;
}
CString CAssembleAVSStim06Trigger::getTriggerInfo() const {
  return m_pStimFace ? m_pStimFace->getTriggerInfo() : CString("Non");
}
int CAssembleAVSStim06Trigger::getFirstTriggerValue() const {
  // A result of 0 can mean no item, no package or a first trigger that is itself 0, so it cannot
  // serve as a test for a package.
  CTriggerPackageqv* pkg = getTriggerPackage();
  return pkg ? pkg->getFirstTrigger() : 0;
}

int CAssembleAVSStim07Feedback::getTotalResponsePkg() const {
  return m_pStimFace ? m_pStimFace->getTotalResponsePkgs() : 0;
}
int CAssembleAVSStim07Feedback::resetAllResponsePackageqv() {
  return m_pStimFace ? m_pStimFace->resetRunTimeRspPkg() : 0;
}
int CAssembleAVSStim07Feedback::checkResponse(CResponsePackageqv* pkg) {
  return m_pStimFace ? m_pStimFace->checkResponse(pkg) : 0;
}

int CAssembleAVSStim08Stim::stimPreparation(int mode) { return m_pStimFace ? m_pStimFace->stimPreparation(mode) : 0; }
int CAssembleAVSStim08Stim::sendStim(DWORD& t) {
  if (!m_pStimFace) return 0;
  const int r = m_pStimFace->sendStim(t);
  // The flag is cleared only after the item has been sent, so a time asked for beforehand is the
  // one in force during the sending. The next getStimTime() then draws for the following
  // presentation.
  m_bStimTimeDrawn = false;
  return r;
}
int CAssembleAVSStim08Stim::sendInterval(DWORD& t) {
  if (!m_pStimFace) return 0;
  const int r = m_pStimFace->sendInterval(t);
  // As in sendStim(), the interval just sent keeps its drawn length, and the next query draws a
  // new one.
  m_bIntvlTimeDrawn = false;
  return r;
}
int CAssembleAVSStim08Stim::stimClean() { return m_pStimFace ? m_pStimFace->stimClean() : 0; }
int CAssembleAVSStim08Stim::setRTStimTimePoint(DWORD t) {
  if (!m_pStimFace) return 0;
  // The time point is kept in the base class, not in the item. The qualified name avoids a call
  // back into this method, as it does in setRTNextWaitTime().
  CStimFace6Stim::setRTStimTimePoint(t);
  return 1;
}
int CAssembleAVSStim08Stim::setRTNextWaitTime(DWORD ms) {
  if (!m_pStimFace) return 0;
  CStimFace6Stim::setRTNextWaitTime(ms);
  return 1;
}

// ---- archive ----

void CAssembleAVSStim09File::registerFacadeKind(int mode, const AVSStimFacadeKind& kind) {
  std::lock_guard<std::mutex> lock(kindsLock());
  // A kind registered for a mode that is already in the table replaces the existing one, the
  // built-in kinds included.
  kinds()[mode] = kind;
}

AVSStimFacadeKind CAssembleAVSStim09File::facadeKind(int mode) {
  // The kind is returned by value, so the caller can use it after the lock is released, while
  // another thread may be changing the table. An unknown mode gives an empty kind, which
  // readBody() recognises by its missing create function.
  std::lock_guard<std::mutex> lock(kindsLock());
  auto it = kinds().find(mode);
  return it == kinds().end() ? AVSStimFacadeKind{} : it->second;
}

int CAssembleAVSStim09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion << m_nStimMode << m_nSelected << m_nEntryValue;
    // What is stored is the item in the slot of the current mode; items waiting in other slots are
    // not saved. A mode without a slot ends the record after the three values.
    CStimFaceqv** slot = slotOf(m_nStimMode);
    if (!slot) return 1;
    // The flag tells the reader whether an item follows. With 1 the item writes its own archive
    // next and its result becomes the result here; with 0 the record ends.
    ar << (*slot ? 1 : 0);
    return *slot ? (*slot)->serialize(ar) : 1;
  }
  try {
    int version = 0;
    if (!readStimArchiveTagVersion(ar, kTag, "CAssembleAVSStimqv", version)) return 0;
    switch (version) {
      // readBody() relies on this list: its last branch takes whatever is not named before it,
      // which leaves just 20070308 and 20080402. A new version must be added here and checked
      // against that branch.
      case 20030309: case 20050816: case 20050907: case 20060312: case 20070308: case 20080402:
        return readBody(ar, version);
      default:
        AfxMessageBox(CString(kTooOld));
        return 0;
    }
  } catch (const CArchiveException&) {
    return 0;
  }
}

int CAssembleAVSStim09File::readBody(CArchive& ar, int version) {
  // These locals, like the new item further down, keep the entry unchanged until the whole record
  // was read. A return of 0 or an exception on the way leaves the old mode and items in place.
  int mode = 0, selected = 0, entryValue = 0;
  ar >> mode >> selected >> entryValue;
  bool hasSection = false;
  if (version == 20030309) {
    // The oldest version stores the mode in thousands, so a stored 2 becomes 2000. Only 1000, 2000
    // and 3000 are followed by an item section.
    mode *= 1000;
    if (mode == 4000) mode = kStimModuleParallel;  // nothing follows
    else hasSection = mode == 1000 || mode == 2000 || mode == 3000;
  } else if (version == 20050816) {
    // This version already stores the full mode number, so nothing is multiplied. Mode 6000 joins
    // those with an item section.
    if (mode == kStimModuleMotor) mode = kStimModuleParallel;  // nothing follows
    else hasSection = mode == 1000 || mode == 2000 || mode == 3000 || mode == 6000;
  } else if (version == 20050907 || version == 20060312) {
    // The mode is replaced before the section test, so the test below judges the new mode and the
    // item is created as a parallel pattern. Mode 7000 has a section only from 20060312 on.
    if (mode == kStimModuleMotor) mode = kStimModuleParallel;  // read as a parallel pattern
    hasSection = mode == 1000 || mode == 2000 || mode == 3000 || mode == 5000 || mode == 6000 ||
                 (version == 20060312 && mode == 7000);
  } else {
    // Any mode with a slot has a section, except that video has one only in 20080402. A video
    // entry of 20070308 therefore goes to the check below and is refused.
    hasSection = slotOf(mode) && (version == 20080402 || mode != kStimModuleVideo);
    // A newer entry of an unknown mode cannot be read; one stored before it had a mode (0) is
    // an empty entry (refusing it would make an entry that was saved unreadable).
    if (!hasSection && mode != 0) return 0;
  }

  // The new item is held here until the record is complete, so each early return and any exception
  // deletes it.
  std::unique_ptr<CStimFaceqv> face;
  if (hasSection) {
    int present = 0;
    ar >> present;
    if (present == 1) {
      const AVSStimFacadeKind kind = facadeKind(mode);
      // Without the item's reader its bytes cannot be passed over: the entry is refused.
      if (!kind.create) return 0;
      // Only the auditory item of the oldest version needs the older reader. The check comes
      // before the item is created, and without such a reader the entry is refused, because the
      // current reader expects another layout.
      const bool oldForm = version == 20030309 && mode == kStimModuleAuditory;
      if (oldForm && !kind.serializeOld) return 0;
      face.reset(kind.create());
      if (!face) return 0;
      // A failing item makes the whole entry fail, since the position in the archive is no longer
      // known.
      const int ok = oldForm ? kind.serializeOld(face.get(), ar) : face->serialize(ar);
      if (!ok) return 0;
    }
    // Any flag other than 1 means no item.
  }

  // The whole record was read: put it in place.
  m_nStimMode = mode;
  m_nSelected = selected;
  m_nEntryValue = entryValue;
  // The loaded item has not drawn its times yet, so the next queries must do it.
  m_bStimTimeDrawn = m_bIntvlTimeDrawn = false;
  // Only the slot of the loaded mode is replaced, and its old item is deleted first. If no item
  // was stored, face is null, so the slot becomes empty and there is no current item.
  if (CStimFaceqv** slot = slotOf(mode)) {
    delete *slot;
    *slot = face.release();
    m_pStimFace = *slot;
  } else {
    // This is reached for a mode without a slot, such as the 0 of an empty entry. Items in the
    // slots stay owned by the entry, but none of them is current.
    m_pStimFace = nullptr;
  }
  return 1;
}

// ---- CAssembleAVSStimqv ----

int CAssembleAVSStimqv::designStimulus() {
  // The dialog is chosen by the mode and opened on the item in that mode's slot. The cast is
  // needed because each class has its own dialog method and registerFacadeKind() can bring in
  // items of other classes. For those, and for an empty slot, the call falls through to the 0 at
  // the end.
  if (m_nStimMode == kStimModuleSensory)
    if (auto* sensory = dynamic_cast<CStimFaceqvSensoryqv*>(m_pStimSensory)) return sensory->showStimSensoryDlg(false, nullptr);
  if (m_nStimMode == kStimModuleMotor)
    if (auto* motor = dynamic_cast<CStimFaceqvMotorqv*>(m_pStimMotor)) return motor->showStimMovementDlg(false, nullptr);
  if (m_nStimMode == kStimModuleVisual)
    if (auto* visual = dynamic_cast<CStimFaceqvVisualqv*>(m_pStimVisual)) return visual->desginVisualStimqv();
  if (m_nStimMode == kStimModuleAuditory)
    if (auto* auditory = dynamic_cast<CStimFaceqvAuditoryqv*>(m_pStimAuditory)) return auditory->designAuditoryStimqv();
  if (m_nStimMode == kStimModuleVideo)
    if (auto* video = dynamic_cast<CStimFaceqvVideoqv*>(m_pStimVideo)) return video->showDlgVideoSettings(0, nullptr);
  if (m_nStimMode == kStimModuleParallel)
    if (auto* p = dynamic_cast<CStimFaceqvPatternParallelqv*>(m_pStimPatternParallel)) return p->showPatternParallelDlg();
  if (m_nStimMode == kStimModuleLink)
    if (auto* l = dynamic_cast<CStimFaceqvPatternLinkqv*>(m_pStimPatternLink)) return l->getNewPatternLink();
  if (m_nStimMode == kStimModuleDecision)
    if (auto* r = dynamic_cast<CStimFaceqvResponseSelectqv*>(m_pStimResponseSelect)) return r->showStimResponseSelectSettings();
  return 0;
}

int CAssembleAVSStimqv::setVisualLangSettings(CDialog* settings) {
  // Only the visual, parallel, link and response-select modes take these settings; the others end
  // at the 0 below.
  if (m_nStimMode == kStimModuleVisual)
    if (auto* visual = dynamic_cast<CStimFaceqvVisualqv*>(m_pStimVisual)) return visual->setVisualLangSettings(settings);
  if (m_nStimMode == kStimModuleParallel)
    if (auto* p = dynamic_cast<CStimFaceqvPatternParallelqv*>(m_pStimPatternParallel))
      return p->setVisualLangSettings(settings);
  // The linked-pattern and response-select facades hand it on to their parameters, 0 without them.
  if (m_nStimMode == kStimModuleLink)
    if (auto* l = dynamic_cast<CStimFaceqvPatternLinkqv*>(m_pStimPatternLink)) return l->setVisualLangSettings(settings);
  if (m_nStimMode == kStimModuleDecision)
    if (auto* r = dynamic_cast<CStimFaceqvResponseSelectqv*>(m_pStimResponseSelect))
      return r->setVisualLangSettings(settings);
  return 0;
}

int CAssembleAVSStimqv::setupAVSStim(CWnd*) { return m_pStimFace ? m_pStimFace->showBasicStimSetup(false) : 0; }

int CAssembleAVSStimqv::setupAVSStimMultipleFlie(CWnd*, int& trials, int& interval, int& stimTime) {
  // The three outputs are written only when the setup succeeded, so after a 0 the caller still has
  // its own values.
  if (!m_pStimFace || !m_pStimFace->showBasicStimSetup(true)) return 0;
  trials = m_pStimFace->getTrials();
  // Both times are taken straight from the item, not through getStimIntval() and getStimTime(), so
  // reading them back triggers no random draw.
  interval = static_cast<int>(m_pStimFace->getIntvlTime());
  stimTime = static_cast<int>(m_pStimFace->getStimTime());
  return 1;
}
