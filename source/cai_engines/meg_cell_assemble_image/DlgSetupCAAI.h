// "Setup  Parameters for CAI": the modeless set-up dialog of the waveform scan engine (trial
// normalisation, its test, the sum mode, the minimum-norm solver's settings).
#pragma once

#include "source/cai_engines/source_scan_basic_process/CaiSetupDlg.h"

class CMEGVolumScanCAIqv;

class CDlgSetupCAAI : public CCaiSetupDlg<CDialog, CMEGVolumScanCAIqv> {
  DECLARE_DYNAMIC(CDlgSetupCAAI)
 public:
  explicit CDlgSetupCAAI(CWnd* parent = nullptr);
  ~CDlgSetupCAAI() override = default;

 protected:
  afx_msg void OnSetupMnex();
  DECLARE_MESSAGE_MAP()
};

extern template class CCaiSetupDlg<CDialog, CMEGVolumScanCAIqv>;
