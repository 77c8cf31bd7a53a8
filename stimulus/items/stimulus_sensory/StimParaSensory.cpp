// The sensory item: trigger at the onset, the interval, the two archives and the settings entry.
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "stimulus/items/stimulus_sensory/DlgStimSensorySettings.h"

#include <memory>
#include <new>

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
  if (!waitPrevious2End()) return 0;
  sendTrig();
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
  try {
    CString tag;
    ar >> tag;
    int version = 0;
    if (tag == CString(kTag)) ar >> version;
    if (tag != CString(kTag) || version != kVersion20070307) {
      AfxMessageBox(CString("CStimParaSensory9File:: wrong file format!"));
      return 0;
    }
  } catch (const CArchiveException&) {
    return 0;
  }
  return serializeParaqv(ar);
}

CStimParaSensoryqv* CStimFaceqvSensory::getStimParaSensoryqv(int create) {
  if (!m_pStimParaSensoryqv && create) {
    auto* para = new (std::nothrow) CStimParaSensoryqv;
    if (!para) {
      AfxMessageBox(CString("Not enough memory!"));
      return nullptr;
    }
    attach(para);
  }
  return m_pStimParaSensoryqv;
}

void CStimFaceqvSensory::attach(CStimParaSensoryqv* para) {
  m_pStimParaSensoryqv = para;
  setStimParaqv(para);
}

int CStimFaceqvSensory8Stim::checkResponse(CResponsePackageqv* pkg) {
  return m_pStimParaSensoryqv ? m_pStimParaSensoryqv->checkResponse(pkg) : 0;
}

int CStimFaceqvSensory8Stim::stimPreparation(int) { return 1; }

int CStimFaceqvSensory8Stim::sendStim(DWORD& t) { return m_pStimParaSensoryqv ? m_pStimParaSensoryqv->sendStim(t) : 0; }

int CStimFaceqvSensory8Stim::sendInterval(DWORD& t) {
  return m_pStimParaSensoryqv ? m_pStimParaSensoryqv->sendInterval(t) : 0;
}

int CStimFaceqvSensory8Stim::stimClean() { return 1; }

int CStimFaceqvSensory9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion20070307;
    const int ok = serialize20070307(ar);
    ar.Flush();
    return ok;
  }
  try {
    CString tag;
    ar >> tag;
    int version = 0;
    if (tag == CString(kTag)) ar >> version;
    if (tag != CString(kTag) || version != kVersion20070307) {
      AfxMessageBox(CString("CStimFaceqvSensory9File:: wrong file format!"));
      return 0;
    }
    return serialize20070307(ar);
  } catch (const CArchiveException&) {
    return 0;
  }
}

int CStimFaceqvSensory9File::serialize20070307(CArchive& ar) {
  if (ar.IsStoring()) {
    const int present = m_pStimParaSensoryqv ? 1 : 0;
    ar << present;
    return present ? m_pStimParaSensoryqv->serialize(ar) : 1;
  }
  int present = 0;
  ar >> present;
  if (present != 1) {
    // Stored without parameters: the facade has none either.
    delete m_pStimParaSensoryqv;
    m_pStimParaSensoryqv = nullptr;
    setStimParaqv(nullptr);
    return 1;
  }
  if (m_pStimParaSensoryqv) return m_pStimParaSensoryqv->serialize(ar);
  // New parameters are kept only when their record was read whole.
  std::unique_ptr<CStimParaSensoryqv> para(new (std::nothrow) CStimParaSensoryqv);
  if (!para) {
    AfxMessageBox(CString("Not enough memory!"));
    return 0;
  }
  if (!para->serialize(ar)) return 0;
  attach(para.release());
  return 1;
}

int CStimFaceqvSensoryqv::showStimSensoryDlg(bool create, CTriggerResponseFaceqv* face) {
  const bool created = !m_pStimParaSensoryqv;
  if (created && !create) return 0;
  CStimParaSensoryqv* para = getStimParaSensoryqv(1);
  if (!para) return 0;
  if (face) CStimPara2Trigger::seTriggerResponseFace(face);
  CDlgStimSensorySettings dlg(para);
  if (dlg.DoModal() == IDOK) return 1;
  if (created) {
    delete m_pStimParaSensoryqv;
    m_pStimParaSensoryqv = nullptr;
    setStimParaqv(nullptr);
  }
  return 0;
}
