// "Setup  Parameters for CAI": the modeless set-up dialog of the EEG waveform scan engine (trial
// normalisation, its test, the sum mode).
#pragma once

#include "source/cai_engines/source_scan_basic_process/CaiSetupDlg.h"

class CEEGSrcScanCaiqv;

class CDlgSetupEegCai : public CCaiSetupDlg<CDialogEx, CEEGSrcScanCaiqv> {
  DECLARE_DYNAMIC(CDlgSetupEegCai)
 public:
  explicit CDlgSetupEegCai(CWnd* parent = nullptr);
  ~CDlgSetupEegCai() override = default;

 protected:
  afx_msg void OnSetupMnex();
  DECLARE_MESSAGE_MAP()
};

extern template class CCaiSetupDlg<CDialogEx, CEEGSrcScanCaiqv>;
