// The settings dialogs that the sensor and source 3D control opens.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

#include "dataset/megdata/MEGDataqv.h"
#include "render3d/meg_sensor_source_3d_d3d/DlgSensor3Dsetup.h"
#include "render3d/meg_sensor_source_3d_d3d/DlgWaveContourMapSet.h"

namespace {

// A dataset given becomes current before the dialog is constructed on the control; null keeps the
// one already bound. The dialog lives on the stack for one modal run, so nothing typed in it
// carries over to the next call.
template <class Dialog>
int runSetup(CStatD3DMqv& control, CMEGDataqv* dataset) {
  if (dataset) {
    control.m_pMEGData = dataset;
    control.m_pTrial = dataset->getTrialqv(-1);
  }
  Dialog dialog(&control);
  return dialog.DoModal() == IDOK ? 1 : 0;
}

template <class Dialog>
int showWaveDialog(CStatD3DMqv& control, Dialog*& dialog, CWnd* window, CDialog* owner) {
  // Object and window are made separately: a kept object whose window was destroyed gets a new
  // window, not a second object.
  if (!dialog) dialog = new Dialog;
  if (!dialog->GetSafeHwnd()) dialog->Create(Dialog::IDD, nullptr);
  // Set on each call, because the control's binding may have changed since the last one, and
  // before loadValues runs.
  dialog->m_pArrayMEData = control.m_pArrayMEData;
  dialog->m_pMEGData = control.m_pMEGData;
  dialog->m_pOwner = owner;
  dialog->registerWindow(window);
  dialog->registerWindow(&control);
  dialog->ShowWindow(SW_SHOW);
  dialog->loadValues();
  dialog->SetForegroundWindow();
  return 1;
}

}  // namespace

// Defined here because the header merely forward-declares the dialog classes, and deleting them
// needs their complete types.
CStatD3DMqv::~CStatD3DMqv() {
  delete m_pDlgCntMapMeg;
  m_pDlgCntMapMeg = nullptr;
  delete m_pDlgCntMapEeg;
  m_pDlgCntMapEeg = nullptr;
}

int CStatD3DMqv::setupMegSnsCoils3D(CMEGDataqv* dataset) { return runSetup<CDlgMegSnsCoil3Dsetup>(*this, dataset); }

int CStatD3DMqv::setupEegElectrode3D(CMEGDataqv* dataset) {
  return runSetup<CDlgEegElectrode3Dsetup>(*this, dataset);
}

int CStatD3DMqv::showDlgCntMapSetMeg(CWnd* window, CDialog* owner) {
  return showWaveDialog(*this, m_pDlgCntMapMeg, window, owner);
}

int CStatD3DMqv::showDlgCntMapSetEeg(CWnd* window, CDialog* owner) {
  return showWaveDialog(*this, m_pDlgCntMapEeg, window, owner);
}
