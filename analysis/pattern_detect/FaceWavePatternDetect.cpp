// The operations of CFaceWavePatternDetect, CFaceWavePatternDetectqv.
#include "analysis/pattern_detect/FaceWavePatternDetect.h"

#include "analysis/pattern_detect/DlgPatternTemplateMatch.h"
#include "analysis/pattern_detect/DlgThresholdDetector.h"
#include "analysis/pattern_detect/ThresholdDetector.h"
#include "analysis/pattern_detect/PatternTemplateMatchCrl.h"

#include "afx/MessageBox.h"

#include <new>

// Keeps at most one dialog of each kind, made on the first show call and reused until this
// destructor destroys its window and deletes it. A show call makes the dialog if needed, passes
// the caller's dataset links to the object that does the work, then shows the window, loads its
// settings and raises it. A running job keeps the links it has. Both dialogs are created with a
// null parent, so their lifetime is tied to this object.
CFaceWavePatternDetectqv::~CFaceWavePatternDetectqv() {
  if (m_pDlgThreshold) {
    // The window goes first, while the derived dialog object still exists to handle its closing
    // messages; GetSafeHwnd gives null when there is no window left to destroy.
    if (m_pDlgThreshold->GetSafeHwnd()) m_pDlgThreshold->DestroyWindow();
    delete m_pDlgThreshold;
    m_pDlgThreshold = nullptr;
  }
  if (m_pDlgPatternMatch) {
    if (m_pDlgPatternMatch->GetSafeHwnd()) m_pDlgPatternMatch->DestroyWindow();
    delete m_pDlgPatternMatch;
    m_pDlgPatternMatch = nullptr;
  }
}

int CFaceWavePatternDetectqv::showDlgThresholdDetect(CArrayMEDataSetqv* list, CMEGDataEditFaceqv* edit,
                                                     CMEGFilterqv* filter, CWnd* parent) {
  if (!m_pDlgThreshold) {
    auto* dlg = new (std::nothrow) CDlgThresholdDetector;
    // The tests run in this order, so Create is reached only with a detector in place. On failure
    // m_pDlgThreshold stays null and the next call tries again; deleting a null dlg does nothing.
    if (!dlg || !dlg->m_pDetector || !dlg->Create(CDlgThresholdDetector::IDD, nullptr)) {
      delete dlg;
      AfxMessageBox(CString("Creating threshold dialog error!"));
      return 0;
    }
    m_pDlgThreshold = dlg;
  }
  // A running detection keeps its links and settings: the dialog is only shown.
  if (m_pDlgThreshold->isRunning()) {
    m_pDlgThreshold->ShowWindow(SW_SHOWNORMAL);
    m_pDlgThreshold->SetForegroundWindow();
    return 1;
  }
  CThresholdDetectorqv* d = m_pDlgThreshold->m_pDetector;
  // The links are replaced at each show, and must be in place before the settings are loaded and
  // the thresholds estimated below.
  d->m_list = list;
  d->m_edit = edit;
  d->m_filter = filter;
  d->m_parent = parent;
  m_pDlgThreshold->ShowWindow(SW_SHOWNORMAL);
  m_pDlgThreshold->loadFromSettings();
  m_pDlgThreshold->SetForegroundWindow();
  if (m_pDlgThreshold->m_nEstimateAtShow) m_pDlgThreshold->initialEstimate();
  return 1;
}

int CFaceWavePatternDetectqv::showDlgPatternTemplateMatch(CArrayMEDataSetqv* list, CMEGDataEditFaceqv* edit,
                                                          CMEGFilterqv* filter, CWnd* parent) {
  if (!m_pDlgPatternMatch) {
    auto* dlg = new (std::nothrow) CDlgPatternTemplateMatch;
    if (!dlg || !dlg->m_pCrl || !dlg->Create(CDlgPatternTemplateMatch::IDD, nullptr)) {
      delete dlg;
      AfxMessageBox(CString("Creating pattern-template match dialog error!"));
      return 0;
    }
    m_pDlgPatternMatch = dlg;
  }
  CPatternTemplateMatchCrlqv* crl = m_pDlgPatternMatch->m_pCrl;
  // A running search keeps the links it started with.
  if (!m_pDlgPatternMatch->isRunning()) {
    crl->m_list = list;
    crl->m_filter = filter;
    crl->m_edit = edit;
    crl->m_parent = parent;
  }
  m_pDlgPatternMatch->ShowWindow(SW_SHOWNORMAL);
  if (!m_pDlgPatternMatch->isRunning()) m_pDlgPatternMatch->loadFromSettings();
  m_pDlgPatternMatch->SetForegroundWindow();
  return 1;
}

int CFaceWavePatternDetectqv::setCbfDatasetTrialSample(int (*callback)(int, int, INT64, bool)) {
  cbfDatasetTrialSample = callback;
  if (m_pDlgThreshold) m_pDlgThreshold->cbfDatasetTrialSample = callback;
  if (m_pDlgPatternMatch) m_pDlgPatternMatch->cbfDatasetTrialSample = callback;
  return 1;
}
