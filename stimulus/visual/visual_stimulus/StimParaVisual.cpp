// The visual parameter base: fixation point, interval, flip-confirmed onsets and archives.
#include "stimulus/visual/visual_stimulus/StimParaVisual.h"

#include "stimulus/d3d/D3Dstim.h"

#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/HResult.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "afx/String.h"
#include "stimulus/items/stimulus_general/StimArchive.h"

#include <algorithm>
#include <new>

// Gives the visual stimulus kinds a fixation point they own, a route to the screen and a record in
// the archive. A kind hands its clean, prepare and send functions to prepareForMode and
// sendForMode, which choose between them by the send mode kept in m_nReserved2, so preparation
// comes before sending. Frames reach the screen through the static presenter pointer, which is
// shared and not owned. Loading works on the live item, so the loaders take a Snapshot first and
// put it back when a record turns out to be unreadable.
IMPLEMENT_DYNAMIC(CStimParaqvVisual, CStimParaqv)
IMPLEMENT_DYNAMIC(CStimParaqvVisual8Stim, CStimParaqvVisual)
IMPLEMENT_DYNAMIC(CStimParaqvVisual9File, CStimParaqvVisual8Stim)
IMPLEMENT_DYNAMIC(CStimParaqvVisualqv, CStimParaqvVisual9File)

std::atomic<CD3Dstimqv*> CStimParaqvVisual::s_pD3Dstimqv{nullptr};

CStimParaqvVisual::CStimParaqvVisual() { m_nStimModule = kStimModuleVisual; }

CStimParaqvVisual::CStimParaqvVisual(const CStimParaqvVisual& other) : CStimParaqv(other) {
  if (other.m_pFixPoint) m_pFixPoint = std::make_unique<CFixPointqv>(*other.m_pFixPoint);
}

CStimParaqvVisual& CStimParaqvVisual::operator=(const CStimParaqvVisual& other) {
  if (this == &other) return *this;
  static_cast<CStimPara&>(*this) = other;
  m_pFixPoint = other.m_pFixPoint ? std::make_unique<CFixPointqv>(*other.m_pFixPoint) : nullptr;
  return *this;
}

CStimParaqvVisual::~CStimParaqvVisual() = default;

CFixPointqv* CStimParaqvVisual::getFixPointCreate() {
  // Null when the point cannot be made; the callers say so.
  if (!m_pFixPoint) m_pFixPoint.reset(new (std::nothrow) CFixPointqv);
  return m_pFixPoint.get();
}

// A 0 after switching off is the normal result, not an error. A point created here stays with the
// item whatever its dialog returns.
int CStimParaqvVisual::setupFixPoint(int on) {
  if (!on) {
    m_pFixPoint.reset();
    return 0;
  }
  CFixPointqv* fix = getFixPointCreate();
  return fix ? fix->setupFixPoint() : 0;
}

// ---- run time ----

int CStimParaqvVisual8Stim::sendInterval(DWORD& onset) {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  const bool show = hasInterval();
  // The back buffer is filled before the wait, so that only the present is left to do when the
  // time comes. Without an interval no presenter is needed, and only the end of the previous
  // stimulus is awaited.
  if (show) {
    if (!presenter || !presenter->fillDDBacksurface(m_crIntvlBkgrnd, nullptr)) return 0;
  }
  if (!(show ? waitOnsetFrame() : waitPrevious2End())) return 0;
  if (show) {
    if (FAILED(presenter->_06present())) return 0;
    onset = presenter->getLastFlipTime();
  } else {
    onset = timeGetTime();
  }
  logRecordIntvl(&onset);
  return 1;
}

// The mode is stored before anything else, so a later call with -1 repeats it: 2 and then -1
// cleans and prepares afresh. With mode 3 old frames are given back and the result is 1 with
// nothing prepared; mode 5 is stored too, but gives 0 here and in sendForMode.
int CStimParaqvVisual8Stim::prepareForMode(int mode, bool oneToo, const std::function<int()>& clean,
                                           const std::function<int()>& prepare) {
  if (mode != -1) m_nReserved2 = mode;
  clean();
  if (m_nReserved2 == 2 || (oneToo && m_nReserved2 == 1)) return prepare();
  return m_nReserved2 == 1 || m_nReserved2 == 3 ? 1 : 0;
}

// Must be called with a oneFast equal to the oneToo of the preparation; otherwise mode 1 would
// take the fast path with no frames prepared for it.
int CStimParaqvVisual8Stim::sendForMode(DWORD& onset, bool oneFast, const std::function<int(DWORD&)>& fast,
                                        const std::function<int(DWORD&)>& safe) {
  if (m_nReserved2 == 2 || (oneFast && m_nReserved2 == 1)) return fast(onset);
  return m_nReserved2 == 1 || m_nReserved2 == 3 ? safe(onset) : 0;
}

int CStimParaqvVisual8Stim::releaseSurfaces(std::vector<CD3DSurfaceStimqv*>& surfaces) {
  if (CD3Dstimqv* presenter = getStaticD3Dstimqv())
    for (CD3DSurfaceStimqv* surface : surfaces) presenter->releaseOffScreenSurface(surface);
  // Emptying the list keeps a second clean, or the destructor of the kind, from giving the same
  // surface back twice.
  surfaces.clear();
  return 1;
}

int CStimParaqvVisual8Stim::presentSurfaceOnset(CD3DSurfaceStimqv* surface, DWORD& onset) {
  CD3Dstimqv* presenter = getStaticD3Dstimqv();
  if (!presenter || !surface) return 0;
  if (!presenter->blitOffScrnSurfce2DDVS(surface)) return 0;
  return presentStimOnset(presenter, onset);
}

// Up to the confirmed flip a failure leaves no trace: no trigger, no log entry, and onset
// unchanged. The trigger goes out before the logging so that the logging cannot delay it, and the
// onset is the flip's own time, not the time after the trigger.
int CStimParaqvVisual8Stim::presentStimOnset(CD3Dstimqv* presenter, DWORD& onset) {
  if (!presenter) return 0;
  if (!waitOnsetFrame()) return 0;
  // _06present returns once the frame is on screen: the trigger belongs to that moment.
  if (FAILED(presenter->_06present())) return 0;
  sendTrig();
  onset = presenter->getLastFlipTime();
  logRecordStim(&onset);
  return 1;
}


// ---- archives ----

namespace {
const char* const kWrongFormatCurrent = "CStimParaqvVisual9File:: wrong file format!";
const char* const kWrongFormatOld = "CStimParaqvVisualqv:: wrong file format!";
}  // namespace

// The fixation point is copied as an object because readFixPoint assigns into the point the item
// already has.
CStimParaqvVisual9File::Snapshot::Snapshot(const CStimParaqvVisual9File& item)
    : base(item), fixPoint(item.m_pFixPoint ? std::make_unique<CFixPointqv>(*item.m_pFixPoint) : nullptr) {}

// Covers the CStimPara part and the fixation point only; fields a kind adds are not put back. The
// item gets a newly made point, so a pointer taken from getFixPoint before the load is no longer
// valid afterwards.
void CStimParaqvVisual9File::Snapshot::restore(CStimParaqvVisual9File& item) const {
  static_cast<CStimPara&>(item) = base;
  item.m_pFixPoint = fixPoint ? std::make_unique<CFixPointqv>(*fixPoint) : nullptr;
}

// The base loaders undo their own failures; this outer snapshot is for a base record that loaded
// well and was followed by bad kind fields. The archive's read position is not put back, so the
// caller cannot simply try another format from the same place.
int CStimParaqvVisual9File::loadKindRecord(CArchive& ar, const std::function<bool(CArchive&)>& fields) {
  const Snapshot before(*this);
  try {
    if (serializeStimParaqvVisualqv_obsolete20060507(ar) && fields(ar)) return 1;
  } catch (const CArchiveException&) {
  }
  before.restore(*this);
  return 0;
}

int CStimParaqvVisual9File::serialize(CArchive& ar) { return serializeStimParaqvVisualqv(ar); }

int CStimParaqvVisual9File::serializeStimParaqvVisualqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20060507;
    return serializeParaqvxBase2005_08_11(ar);
  }
  int version = 0;
  if (!readStimArchiveTagOrZero(ar, kTag, version)) return 0;
  if (version != kVersion20060507) {
    AfxMessageBox(CString(kWrongFormatCurrent));
    return 0;
  }
  return serializeParaqvxBase2005_08_11(ar);
}

// Still in use for writing: the zoom kind stores its base part through here, so the tag, version
// and body must stay as they are for its records to load again.
int CStimParaqvVisual9File::serializeStimParaqvVisualqv_obsolete20060507(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTagOld) << kVersion20050811;
    return serializeParaqvxBase2005_08_11(ar);
  }
  // Stays 0 when the tag is a different one, which matches neither version below and ends in the
  // message. An archive that ends inside the tag or version gives 0 without a message.
  int version = 0;
  try {
    CString tag;
    ar >> tag;
    if (tag == CString(kTagOld)) ar >> version;
  } catch (const CArchiveException&) {
    return 0;
  }
  // This body is the same one the current form uses; the two forms differ only in tag and version.
  if (version == kVersion20050811) return serializeParaqvxBase2005_08_11(ar);
  if (version == kVersion20040322) return serializeParaqvxBase2004_03_22(ar);
  AfxMessageBox(CString(kWrongFormatOld));
  return 0;
}

int CStimParaqvVisual9File::readFixPoint(CArchive& ar) {
  int present = 0;
  ar >> present;
  if (present != 1) return 1;  // 0 keeps an existing fixation point
  // Read into a copy, so a record that breaks off inside the point leaves the held one untouched.
  CFixPointqv loaded = m_pFixPoint ? *m_pFixPoint : CFixPointqv();
  if (!loaded.serialize(ar)) return 0;
  CFixPointqv* fix = getFixPointCreate();
  if (!fix) return 0;
  *fix = loaded;
  return 1;
}

int CStimParaqvVisual9File::serializeParaqvxBase2005_08_11(CArchive& ar) {
  if (ar.IsStoring()) {
    if (!serializeParaqv(ar)) return 0;
    ar << (m_pFixPoint ? 1 : 0);
    if (m_pFixPoint) m_pFixPoint->serialize(ar);
    return 1;
  }
  // Needed because serializeParaqv may already have changed the item when the fixation point after
  // it proves unreadable.
  const Snapshot before(*this);
  try {
    if (serializeParaqv(ar) && readFixPoint(ar)) return 1;
  } catch (const CArchiveException&) {
  }
  before.restore(*this);
  return 0;
}

int CStimParaqvVisual9File::serializeParaqvxBase2004_03_22(CArchive& ar) {
  if (ar.IsStoring()) return 0;  // read only: no operation writes this body
  const Snapshot before(*this);
  try {
    // The types here and the order of the reads below are the file layout: changing either shifts
    // every later field. The first byte is read only to step past it.
    BYTE skipped = 0, sendTrig = 0, fixFlag = 0, intvlFlag = 0, ppValue = 0;
    int intvlColour = 0, trials = 0;
    float stimTime = 0, intvlTime = 0;
    CString name, note;
    ar >> skipped >> sendTrig >> fixFlag >> intvlFlag >> intvlColour >> stimTime >> intvlTime >> ppValue >> trials >>
        name >> note;
    // Fields are assigned once the whole flat part has been read. The fixation point follows in
    // the archive and can still fail, which is what the snapshot is for.
    m_TriggerPackage.m_sendTrig = sendTrig ? 1 : 0;
    m_bFlag2 = fixFlag != 0;
    m_bShowIntvl = intvlFlag != 0;
    m_crIntvlBkgrnd = static_cast<COLORREF>(intvlColour);
    m_fStimTime = stimTime;
    m_fIntvlTime = intvlTime;
    m_TriggerPackage.m_routeValue[kTrigRoutePP1] = ppValue;
    m_nTrial = trials;
    m_strStimName = name;
    m_strNote = note;
    if (readFixPoint(ar)) return 1;
  } catch (const CArchiveException&) {
  }
  before.restore(*this);
  return 0;
}

CStimParaqvVisualqv::CStimParaqvVisualqv() { m_nStimModule = kStimModuleVisual; }
