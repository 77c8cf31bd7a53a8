// What the settings dialogs of the single-window analysers share: the data exchange guarded
// against the change notifications of the dialog's own writes, Exit (the controls into the
// transform, the dialog hidden) and Check Kernel (the run check).
#pragma once

#include "afxui/afxui.h"

class CDlgMicroSettings : public CDialogEx {
 public:
  using CDialogEx::CDialogEx;

  // The run check: 1 when the transform is ready for a run.
  virtual int checkRunSettings() = 0;
  // Reads the controls, sets the analyser's offset switch and writes the settings into the
  // transform.
  virtual int applyKernelSettings() = 0;

 protected:
  BOOL OnInitDialog() override {
    m_writing = true;
    CDialogEx::OnInitDialog();
    fillLists();
    m_writing = false;
    return TRUE;
  }
  // The fixed lists of the dialog's combos, filled once the controls exist.
  virtual void fillLists() {}
  void OnOK() override {
    applyKernelSettings();
    ShowWindow(SW_HIDE);
  }
  afx_msg void OnCheckKernel() { checkRunSettings(); }
  afx_msg void OnReadControls() { read(); }

  // Reads the controls; false when a field does not validate or the dialog writes them itself.
  bool read() { return !m_writing && UpdateData(TRUE); }
  void write() {
    m_writing = true;
    UpdateData(FALSE);
    m_writing = false;
  }
  bool m_writing = false;
};
