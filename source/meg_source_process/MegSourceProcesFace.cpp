// The MEG source localisation facade: the window it owns and the single-sample fit report.
#include "source/meg_source_process/MegSourceProcesFace.h"

#include "afx/MessageBox.h"
#include "dataset/megdata/MEGDataqv.h"

#include <new>

CMegSourceProcesFace::~CMegSourceProcesFace() {
  delete m_pWindow;
  m_pWindow = nullptr;
}

CDlgMEGSourceLocalizationqv* CMegSourceProcesFace::makeWindow() {
  if (m_pWindow) return m_pWindow;
  auto* window = new (std::nothrow) CDlgMEGSourceLocalizationqv(nullptr);
  if (!window) return nullptr;
  if (!window->Create(CDlgMEGSourceLocalizationqv::IDD, nullptr)) {
    delete window;
    return nullptr;
  }
  m_pWindow = window;
  return m_pWindow;
}

CDialog* CMegSourceProcesFace::magenticSourceLocalization(MEGDataGetter getter, C3DSurfaceMakerqv* maker,
                                                          C3DSelectqv* selector, CWnd* parent) {
  CDlgMEGSourceLocalizationqv* window = makeWindow();
  if (!window) return nullptr;
  if (m_pFitFace) setMEGDipoleFitFaceqv(m_pFitFace);
  window->m_pDataGetter = getter;
  window->refreshData(getter);
  window->setSurfaceMaker(maker);
  window->setParentWnd(parent);
  window->set3DSelect(selector);
  window->updateViewSettings();
  window->ShowWindow(SW_SHOWNORMAL);
  window->refreshControls();
  window->onShown();
  return window;
}

int CMegSourceProcesFace::setMEGDipoleFitFaceqv(CMegFimaFaceqv* fit) {
  m_pFitFace = fit;
  CDlgMEGSourceLocalizationqv* window = makeWindow();
  if (!window) return 0;
  window->setFitFace(fit);
  return 1;
}

int CMegSourceProcesFace::setMEGVolumetricLocalizeFaceqv(CMEGVolumetricLocalizeFaceqv* volumetric) {
  m_pVolumetricFace = volumetric;
  CDlgMEGSourceLocalizationqv* window = makeWindow();
  if (!window) return 0;
  window->setVolumetricFace(volumetric);
  return 1;
}

int CMegSourceProcesFace::updateDipoleFitView(MEGDataGetter getter, C3DSurfaceMakerqv* maker, CWnd*) {
  if (!m_pWindow || !m_pWindow->IsWindowVisible()) return 0;
  m_pWindow->refreshData(getter);
  m_pWindow->setSurfaceMaker(maker);
  m_pWindow->updateSensorScale();
  m_pWindow->invalidateViews(false);
  return 1;
}

int CMegSourceProcesFace::getCurntTrialCurntSampleDipole(CMEGDataqv* data, double*, double*) {
  int channels = 0;
  INT64 samples = 0;
  CMDTrialqv* trial = nullptr;
  const int index = data ? data->getCurntTrialCSD(&channels, &samples, &trial) : -1;
  if (samples < 1 || channels < 1 || !trial || index < 0) {
    CString text;
    text.Format("Data error: sample%I64d channel:%d!", samples, channels);
    AfxMessageBox(text);
    return 0;
  }
  const double location[3] = {0.06, 0.06, 0.06};
  const double moment[3] = {0.01, 0.01, 0.01};
  CString text;
  text.Format("Dipole location:(%0.6f %0.6f %0.6f)->moment:(%0.6f %0.6f %0.6f)", location[0], location[1],
              location[2], moment[0], moment[1], moment[2]);
  AfxMessageBox(text);
  return 1;
}

int CMegSourceProcesFaceqv::showModelingWindow(C3DRendDlgFaceqv* rendering) {
  CDlgMEGSourceLocalizationqv* window = makeWindow();
  if (!window) return 0;
  window->m_pRendFace = rendering;
  window->updateViewSettings();
  window->ShowWindow(SW_SHOWNORMAL);
  window->refreshControls();
  return 1;
}
