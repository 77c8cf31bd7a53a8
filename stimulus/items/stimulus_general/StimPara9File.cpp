// The "STIMPARA" archive of the item parameters (versions 20070402 and 20140908) and the file
// name helper.
#include "stimulus/items/stimulus_general/StimPara.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "stimulus/items/stimulus_general/StimArchive.h"
#include "stimulus/items/stimulus_general/StimLog.h"

#include <new>

struct CStimPara9File::LoadedBody {
  CTriggerPackageqv trigger;
  bool showIntvl = false, flag2 = false, flag3 = false;
  int reserved1 = 0, listItemId = 0, trial = 0, trialShowed = 0;
  bool hasTrialShowed = false;
  float intvlTime = 0, stimTime = 0;
  CString name, note;
  DWORD intvlColour = 0, stimColour = 0;
  int module = 0, reserved2 = 0;
  bool hasSelfRandomSection = false;
  std::unique_ptr<CStimSelfRandomqv> selfRandom;
};

namespace {

const char* const kWrongFormat = "CStimPara9File:: wrong file format!";

}  // namespace

int CStimPara9File::serializeParaqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20140908;
    return serialize20140908(ar, nullptr);
  }
  // An archive that ends early raises its exception to the caller; the record is put in place
  // only once all of it was read.
  LoadedBody loaded;
  int version = 0;
  if (!readStimArchiveTagVersion(ar, kTag, "CStimPara9File", version)) return 0;
  int ok = 0;
  if (version == kVersion20140908) {
    ok = serialize20140908(ar, &loaded);
  } else if (version == kVersion20070402) {
    ok = serialize20070402(ar, loaded);
  } else {
    AfxMessageBox(CString(kWrongFormat));
    return 0;
  }
  if (!ok) return 0;
  // The whole record was read: put it in place.
  m_TriggerPackage = loaded.trigger;
  m_bShowIntvl = loaded.showIntvl;
  m_bFlag2 = loaded.flag2;
  m_bFlag3 = loaded.flag3;
  m_nReserved1 = loaded.reserved1;
  m_nListItemId = loaded.listItemId;
  m_nTrial = loaded.trial;
  if (loaded.hasTrialShowed) m_nTrialShowed = loaded.trialShowed;
  m_fIntvlTime = loaded.intvlTime;
  m_fStimTime = loaded.stimTime;
  m_strStimName = loaded.name;
  m_strNote = loaded.note;
  m_crIntvlBkgrnd = loaded.intvlColour;
  m_crStimBkgrnd = loaded.stimColour;
  m_nStimModule = loaded.module;
  m_nReserved2 = loaded.reserved2;
  if (loaded.hasSelfRandomSection) m_pSelfRandom = std::move(loaded.selfRandom);
  return 1;
}

int CStimPara9File::serialize20140908(CArchive& ar, LoadedBody* loaded) {
  if (ar.IsStoring()) {
    if (!m_TriggerPackage.serialize(ar)) return 0;
    _01serializeStimParaBasic(ar, nullptr, true);
    return _02serializeStimSelfRandom(ar, nullptr);
  }
  if (!loaded->trigger.serialize(ar)) return 0;
  _01serializeStimParaBasic(ar, loaded, true);
  return _02serializeStimSelfRandom(ar, loaded);
}

int CStimPara9File::serialize20070402(CArchive& ar, LoadedBody& loaded) {
  if (!loaded.trigger.serialize(ar)) return 0;
  // The log settings this version carried are read and dropped.
  CStimLogqv discarded;
  if (!discarded.serialize(ar)) return 0;
  return _01serializeStimParaBasic(ar, &loaded, false);
}

int CStimPara9File::_01serializeStimParaBasic(CArchive& ar, LoadedBody* loaded, bool withTrialShowed) {
  if (ar.IsStoring()) {
    ar << m_bShowIntvl << m_bFlag2 << m_bFlag3;
    ar << m_nReserved1 << m_nListItemId << m_nTrial;
    if (withTrialShowed) ar << m_nTrialShowed;
    ar << m_fIntvlTime << m_fStimTime;
    ar << m_strStimName << m_strNote;
    ar << m_crIntvlBkgrnd << m_crStimBkgrnd;
    ar << m_nStimModule;
    ar << m_bRouting.load() << m_bMonitorSndInput.load();
    ar << m_nReserved2;
    ar << s_dwRTWaitLength.load() << s_dwRTTimePoint.load();
    ar << s_bRTStop.load();
    return 1;
  }
  LoadedBody& l = *loaded;
  ar >> l.showIntvl >> l.flag2 >> l.flag3;
  ar >> l.reserved1 >> l.listItemId >> l.trial;
  l.hasTrialShowed = withTrialShowed;
  if (withTrialShowed) ar >> l.trialShowed;
  ar >> l.intvlTime >> l.stimTime;
  ar >> l.name >> l.note;
  ar >> l.intvlColour >> l.stimColour;
  ar >> l.module;
  // The run state of the process that saved the item (routing, monitoring, wait length, time
  // point, stop) is not this process's: read and dropped.
  int routing = 0, monitor = 0, stop = 0;
  DWORD waitLength = 0, timePoint = 0;
  ar >> routing >> monitor;
  ar >> l.reserved2;
  ar >> waitLength >> timePoint;
  ar >> stop;
  return 1;
}

int CStimPara9File::_02serializeStimSelfRandom(CArchive& ar, LoadedBody* loaded) {
  if (ar.IsStoring()) {
    const int present = m_pSelfRandom ? 1 : 0;
    ar << present;
    return present ? m_pSelfRandom->serialize(ar) : 1;
  }
  int present = 0;
  ar >> present;
  loaded->hasSelfRandomSection = true;  // an item without the object in the file gets none
  if (present != 1) return 1;
  loaded->selfRandom.reset(new (std::nothrow) CStimSelfRandomqv);
  if (!loaded->selfRandom) {
    AfxMessageBox(CString("Is enough memory!?"));
    return 0;
  }
  return loaded->selfRandom->serialize(ar);
}

CString CStimPara9File::getFileName4FilePath(const CString& path) {
  int start = 0;
  for (int i = 0; i < path.GetLength(); ++i)
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') start = i + 1;
  CString name = path.Mid(start);
  const int dot = name.ReverseFind('.');
  if (dot >= 0) name = name.Left(dot);
  return name;
}
