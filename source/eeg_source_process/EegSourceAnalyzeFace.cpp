// The EEG source analysis facade: the dialog's life and the three entry points.
#include "source/eeg_source_process/EegSourceAnalyzeFace.h"

#include "source/eeg_source_process/DlgEegDipoleFit.h"

CEegSourceAnalyzeFace::~CEegSourceAnalyzeFace() {
  if (m_pDialog) {
    m_pDialog->stopFit();
    m_pDialog->DestroyWindow();
  }
  delete m_pDialog;
  m_pDialog = nullptr;
}

int CEegSourceAnalyzeFace::doDipoleProf(CMEGDataqv* dataset, CAnaDatProcessqv* anatomy, CWnd* hostView) {
  if (!m_pDialog) {
    // A dialog whose window could not be made is not kept: the next call makes it again, and
    // this one says it showed nothing instead of reporting success.
    auto* dialog = new CDlgEegDipoleFit(nullptr);
    if (!dialog->Create(CDlgEegDipoleFit::IDD, nullptr)) {
      delete dialog;
      return 0;
    }
    m_pDialog = dialog;
  }
  m_pDialog->m_pDataset = dataset;
  m_pDialog->m_pAnatomy = anatomy;
  m_pDialog->m_pHostView = hostView;
  m_pDialog->ShowWindow(SW_SHOWNORMAL);
  m_pDialog->prepareDipoleFit(dataset);
  m_pDialog->refreshControls();
  return 1;
}

int CEegSourceAnalyzeFace::updateDipoleFitView(CMEGDataqv* dataset, CAnaDatProcessqv* anatomy, CWnd* hostView) {
  if (!m_pDialog || !m_pDialog->GetSafeHwnd() || !m_pDialog->IsWindowVisible()) return 0;
  m_pDialog->m_pDataset = dataset;
  m_pDialog->m_pAnatomy = anatomy;
  m_pDialog->m_pHostView = hostView;
  return 1;
}

int CEegSourceAnalyzeFace::getCurntTrialCurntSampleDipole(CMEGDataqv*, float*, float*) { return 0; }
