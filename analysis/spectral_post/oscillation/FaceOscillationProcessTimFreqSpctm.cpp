// The oscillation processing facade.
#include "analysis/spectral_post/oscillation/FaceOscillationProcessTimFreqSpctm.h"

#include "analysis/spectral_post/oscillation/DlgOscillationProcessTimFreqSpctm.h"

#include <new>

// A run still going is stopped and completed before the dialog goes.
CFaceOscillationProcessTimFreqSpctm::~CFaceOscillationProcessTimFreqSpctm() {
  delete m_pDlg;
  m_pDlg = nullptr;
}

int CFaceOscillationProcessTimFreqSpctmqv::showDlgOscillationProcessTimFreqSpctm(
    CArrayMEDataSetqv* list, CMEGTimeFreqAnalyzFaceqv* timeFreq, CMEGDataProcFaceqv* dataProc,
    CSpctmCCDataPrcsFaceqv* spctmCC, CWnd* /*parent*/) {
  if (!m_pDlg) {
    auto* d = new (std::nothrow) CDlgOscillationProcessTimFreqSpctm();
    if (!d) return 0;
    if (!d->Create(CDlgOscillationProcessTimFreqSpctm::IDD, nullptr)) {
      delete d;
      return 0;
    }
    m_pDlg = d;
  }
  if (!m_pDlg->m_pProcessor) {
    m_pDlg->m_pProcessor.reset(new (std::nothrow) COscillationProcessTimFreqSpctmqv());
    if (!m_pDlg->m_pProcessor) return 0;
  }
  m_pDlg->m_pTimeFreq = timeFreq;
  m_pDlg->m_pDataProc = dataProc;
  m_pDlg->m_pSpctmCC = spctmCC;
  m_pDlg->m_pDataSetList = list;
  m_pDlg->updateData();
  m_pDlg->ShowWindow(SW_SHOWNORMAL);
  // A run that goes keeps its dialog as it is; the refresh follows its end.
  if (!m_pDlg->isRunning()) m_pDlg->refresh();
  m_pDlg->SetForegroundWindow();
  return 1;
}
