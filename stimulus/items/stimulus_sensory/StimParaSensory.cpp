// The sensory item: trigger at the onset, the interval, the two archives and the settings entry.
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "stimulus/items/stimulus_general/StimFaceOf.h"
#include "stimulus/items/stimulus_sensory/DlgStimSensorySettings.h"

#include <memory>
#include <new>

// Implements an item that presents nothing itself: its onset is a trigger and a time stamp.
// sendStim and sendInterval first wait for the previous phase to end, then return the time through
// t and log it; the caller schedules the next wait between them. serialize puts a tag and version
// before the base record and checks them on loading.
IMPLEMENT_DYNAMIC(CStimParaSensory, CStimParaqv)
IMPLEMENT_DYNAMIC(CStimParaSensory8Stim, CStimParaSensory)
IMPLEMENT_DYNAMIC(CStimParaSensory9File, CStimParaSensory8Stim)
IMPLEMENT_DYNAMIC(CStimParaSensoryqv, CStimParaSensory9File)
IMPLEMENT_DYNAMIC(CStimFaceqvSensory, CStimFaceqv)
IMPLEMENT_DYNAMIC(CStimFaceqvSensory8Stim, CStimFaceqvSensory)
IMPLEMENT_DYNAMIC(CStimFaceqvSensory9File, CStimFaceqvSensory8Stim)
IMPLEMENT_DYNAMIC(CStimFaceqvSensoryqv, CStimFaceqvSensory9File)

CStimParaSensory::CStimParaSensory() {
  m_strStimName = CString("Sensory");
  m_nStimModule = kStimModuleSensory;
}

int CStimParaSensory8Stim::checkResponse(CResponsePackageqv* pkg) { return pkg ? 1 : 0; }

int CStimParaSensory8Stim::sendStim(DWORD& t) {
  // On 0 no trigger is sent, nothing is logged and t keeps its value.
  if (!waitPrevious2End()) return 0;
  sendTrig();
  // Read after sendTrig, so the stamp includes the time the trigger pulse took.
  t = timeGetTime();
  logRecordStim(&t);
  return 1;
}

int CStimParaSensory8Stim::sendInterval(DWORD& t) {
  if (!waitPrevious2End()) return 0;
  t = timeGetTime();
  logRecordIntvl(&t);
  return 1;
}

int CStimParaSensory9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20070307;
    return serializeParaqv(ar);
  }
  // An archive that ends inside the tag or version throws; the caller gets 0, as for a wrong tag.
  try {
    if (!readStimArchiveTag(ar, kTag, kVersion20070307, "CStimParaSensory9File")) return 0;
  } catch (const CArchiveException&) {
    return 0;
  }
  return serializeParaqv(ar);
}

int CStimFaceqvSensoryqv::showStimSensoryDlg(bool create, CTriggerResponseFaceqv* face) {
  return showParaDlg<CDlgStimSensorySettings>(create, face, "Not enough memory!");
}
