// The item facade: forwarding to the owned parameters, fixed answers without them.
#include "stimulus/items/stimulus_general/StimFace.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "stimulus/items/stimulus_general/StimArchive.h"
#include "stimulus/items/stimulus_general/StimPara.h"

// Gives callers one object through which to read, change and run an item. A chain of classes, each
// building on the one before, shares the single pointer m_pStimParaqv; calls about the item
// forward to it and return a fixed answer when it is null. Install the parameters with
// setStimParaqv before relying on a result, because a fallback can look like a real value, such as
// one trial. A few run-time settings bypass the pointer and go to static functions of the
// parameter classes. The functions at the end check the tag and version that open an archived
// record.
IMPLEMENT_DYNAMIC(CStimFace, CObject)
IMPLEMENT_DYNAMIC(CStimFace0Prcs, CStimFace)
IMPLEMENT_DYNAMIC(CStimFace1Response, CStimFace0Prcs)
IMPLEMENT_DYNAMIC(CStimFace2Trigger, CStimFace1Response)
IMPLEMENT_DYNAMIC(CStimFace6Stim, CStimFace2Trigger)
IMPLEMENT_DYNAMIC(CStimFace9File, CStimFace6Stim)
IMPLEMENT_DYNAMIC(CStimFaceqv, CStimFace9File)

// ---- CStimFace ----

CStimFace::~CStimFace() {
  delete m_pStimParaqv;
  m_pStimParaqv = nullptr;
}

int CStimFace::setStimParaqv(CStimParaqv* para) {
  // Takes ownership: the destructor deletes this pointer, so it must come from new and must not be
  // deleted elsewhere or handed to a second face.
  m_pStimParaqv = para;
  return 1;
}

CString CStimFace::getStimName() const { return m_pStimParaqv ? m_pStimParaqv->getStimName() : CString("Wrong Module"); }

int CStimFace::setStimName(const CString& name) { return m_pStimParaqv ? m_pStimParaqv->setStimName(name) : 0; }

float CStimFace::getStimTime() const { return m_pStimParaqv ? m_pStimParaqv->getStimTime() : 1.0f; }

float CStimFace::getIntvlTime() const { return m_pStimParaqv ? m_pStimParaqv->getIntvlTime() : 1.0f; }

// The comma expression drops whatever the parameter setter returns and reports 1; 0 means there
// were no parameters to set.
int CStimFace::setStimTime(float ms) { return m_pStimParaqv ? (m_pStimParaqv->setStimTime(ms), 1) : 0; }

int CStimFace::setIntvlTime(float ms) { return m_pStimParaqv ? (m_pStimParaqv->setIntvlTime(ms), 1) : 0; }

int CStimFace::getTrials() const { return m_pStimParaqv ? m_pStimParaqv->getTrial() : 1; }

int CStimFace::setTrials(int trials) { return m_pStimParaqv ? m_pStimParaqv->setTrial(trials) : 0; }

int CStimFace::getListItemId() const { return m_pStimParaqv ? m_pStimParaqv->getListItemId() : -1; }

int CStimFace::setListItemId(int id) { return m_pStimParaqv ? m_pStimParaqv->setListItemId(id) : 0; }

int CStimFace::hasInterval() const { return m_pStimParaqv ? (m_pStimParaqv->hasInterval() ? 1 : 0) : 1; }

UINT CStimFace::getStimModule() const { return m_pStimParaqv ? static_cast<UINT>(m_pStimParaqv->m_nStimModule) : 0; }

CString CStimFace::modeNameOf(int module) {
  switch (module) {
    case kStimModuleVisual: return CString("Visual");
    case kStimModuleAuditory: return CString("Auditory");
    case kStimModuleVideo: return CString("Video");
    case kStimModuleSensory: return CString("Sensory");
    case kStimModuleMotor: return CString("Motorr");
    case kStimModuleParallel: return CString("Parallel");
    case kStimModuleLink: return CString("Link");
    case kStimModuleDecision: return CString("Decision");
    default: return CString("Unknown");
  }
}

CString CStimFace::getModeName() const {
  // "Unknown" covers two cases, no parameters and a module number that modeNameOf does not list,
  // so the text cannot tell them apart.
  return m_pStimParaqv ? modeNameOf(m_pStimParaqv->m_nStimModule) : CString("Unknown");
}

// ---- CStimFace0Prcs ----

int CStimFace0Prcs::hasSelfRandomStimTime() const { return m_pStimParaqv ? m_pStimParaqv->hasSelfRandomStimTime() : 0; }

int CStimFace0Prcs::hasSelfRandomStimIntvl() const {
  return m_pStimParaqv ? static_cast<int>(m_pStimParaqv->hasSelfRandomStimIntvl()) : 0;
}

float CStimFace0Prcs::getSelfRandomStimTime() const {
  return m_pStimParaqv ? m_pStimParaqv->getSelfRandomStimTime() : 0.0f;
}

float CStimFace0Prcs::getSelfRandomStimIntvl() const {
  return m_pStimParaqv ? m_pStimParaqv->getSelfRandomStimIntvl() : 0.0f;
}

CString CStimFace0Prcs::getSelfRandomInfoStimTime() const {
  return m_pStimParaqv ? m_pStimParaqv->getSelfRandomInfoStimTime() : CString("NULL");
}

CString CStimFace0Prcs::getSelfRandomInfoStimIntvl() const {
  return m_pStimParaqv ? m_pStimParaqv->getSelfRandomInfoStimIntvl() : CString("NULL");
}

int CStimFace0Prcs::checkSetSelfRandomStimTime() {
  const int has = hasSelfRandomStimTime();
  // Codes 1 and 2 go on to fetch a time; any other code, including the 0 returned without
  // parameters, leaves the stimulus time as it is.
  if (has != 1 && has != 2) return 0;
  const float t = getSelfRandomStimTime();
  // A time must be positive to replace the stored one: 450 is passed to setStimTime and gives 1,
  // while 0 or -5 changes nothing and gives 0.
  if (t <= 0.0f) return 0;
  setStimTime(t);
  return 1;
}

int CStimFace0Prcs::checkSetSelfRandomIntvltime() {
  const int has = hasSelfRandomStimIntvl();
  if (has != 1 && has != 2) return 0;
  const float t = getSelfRandomStimIntvl();
  if (t <= 0.0f) return 0;
  setIntvlTime(t);
  return 1;
}

int CStimFace0Prcs::hasMoreTrial2Show(int count) {
  if (!m_pStimParaqv || m_pStimParaqv->m_nTrialShowed >= m_pStimParaqv->m_nTrial) return 0;
  // A zero count asks without using up a trial. With 3 trials and 2 shown, a call with count 1
  // returns 1 and raises the counter to 3; further calls return 0 until resetTrialShowed clears
  // it.
  if (count) ++m_pStimParaqv->m_nTrialShowed;
  return 1;
}

int CStimFace0Prcs::resetTrialShowed() {
  if (!m_pStimParaqv) return 0;
  m_pStimParaqv->m_nTrialShowed = 0;
  return 1;
}

// ---- CStimFace1Response ----

int CStimFace1Response::checkResponse(CResponsePackageqv* pkg) {
  return m_pStimParaqv ? m_pStimParaqv->checkResponse(pkg) : 0;
}

CString CStimFace1Response::getResponseDevices() const {
  return m_pStimParaqv ? m_pStimParaqv->getResponseDevices() : CString("Non");
}

int CStimFace1Response::getTotalResponsePkgs() const { return m_pStimParaqv ? m_pStimParaqv->getTotalResponsePkgs() : 0; }

int CStimFace1Response::resetRunTimeRspPkg() { return m_pStimParaqv ? m_pStimParaqv->resetRunTimeRspPkg() : 0; }

// ---- CStimFace2Trigger ----

CString CStimFace2Trigger::getTriggerInfo() const {
  return m_pStimParaqv ? m_pStimParaqv->getTriggerInfo() : CString("Non");
}

CTriggerPackageqv* CStimFace2Trigger::getTriggerPackage() const {
  return m_pStimParaqv ? m_pStimParaqv->getTriggerPackage() : nullptr;
}

int CStimFace2Trigger::setTriggerPackage(CTriggerPackageqv* pkg) {
  return m_pStimParaqv ? m_pStimParaqv->setTriggerPackage(pkg) : 0;
}

int CStimFace2Trigger::setupTriggerPkg() { return m_pStimParaqv ? m_pStimParaqv->setupTriggerPkg() : 0; }

int CStimFace2Trigger::setTrgValue2TrgPkg(int nt, int pp, int sp, int usb) {
  return m_pStimParaqv ? m_pStimParaqv->setTrgValue2TrgPkg(nt, pp, sp, usb) : 0;
}

int CStimFace2Trigger::getTrigPkgValue(int& nt, int& pp, int& sp, int& usb) const {
  // Without parameters the four references are left unwritten, so the caller must check for 0
  // before using them.
  return m_pStimParaqv ? m_pStimParaqv->getTrigPkgValue(nt, pp, sp, usb) : 0;
}

int CStimFace2Trigger::setTrigResponseFace(CTriggerResponseFaceqv* face) {
  // Called on the class, not through the pointer, so it works without parameters and is not tied
  // to this item.
  CStimPara2Trigger::seTriggerResponseFace(face);
  return 1;
}

// ---- CStimFace6Stim, CStimFace9File, CStimFaceqv ----

int CStimFace6Stim::setRTStimTimePoint(DWORD t) { return CStimPara8Stim::setRTStimTimePoint(t); }

int CStimFace6Stim::setRTNextWaitTime(DWORD ms) { return CStimPara8Stim::setRTNextWaitTime(ms); }

int CStimFace9File::serialize(CArchive& ar) {
  AfxMessageBox(CString("serialize StimFace virtual error!? reach a wrong function call"));
  return m_pStimParaqv ? m_pStimParaqv->serialize(ar) : 0;
}

int CStimFaceqv::showBasicStimSetup(bool lockName) {
  return m_pStimParaqv ? (m_pStimParaqv->showBasicStimSetup(lockName) ? 1 : 0) : 0;
}

bool readStimArchiveTag(CArchive& ar, const char* tag, int version, const char* who) {
  CString read;
  ar >> read;
  int readVersion = 0;
  // The version is read after a matching tag alone; on a mismatch the archive stays just behind
  // the tag and readVersion stays 0.
  if (read == CString(tag)) ar >> readVersion;
  // The version must match exactly: a record holding 3 is refused when 2 is asked for, with tag
  // and version already consumed.
  if (read != CString(tag) || readVersion != version) {
    CString message(who);
    message += ":: wrong file format!";
    AfxMessageBox(message);
    return false;
  }
  return true;
}

bool readStimArchiveTagVersion(CArchive& ar, const char* tag, const char* who, int& version) {
  CString read;
  ar >> read;
  if (read != CString(tag)) {
    CString message(who);
    message += ":: wrong file format!";
    AfxMessageBox(message);
    return false;
  }
  // No comparison here: the caller receives the number and decides which versions it accepts.
  ar >> version;
  return true;
}

bool readStimArchiveTagWhole(CArchive& ar, const char* tag, int version, const char* who) {
  try {
    // An archive that ends early throws; turning that into false spares the caller the exception,
    // while a wrong tag still brings up the message.
    return readStimArchiveTag(ar, tag, version, who);
  } catch (const CArchiveException&) {
    return false;
  }
}

bool readStimArchiveTagOrZero(CArchive& ar, const char* tag, int& version) {
  version = 0;
  try {
    CString read;
    ar >> read;
    if (read == CString(tag)) ar >> version;
    // True means the read did not run out, not that the tag matched; the caller has to look at
    // version for that.
    return true;
  } catch (const CArchiveException&) {
    version = 0;
    return false;
  }
}
