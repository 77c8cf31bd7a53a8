// "Spectral Power/Phase Computing": the magnitude (optionally signed) or the phase of every
// channel spectrum of the current or all trials, from the real and imaginary parts.
#pragma once

#include "afxui/afxui.h"

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;

class CDlgSpctmPowerPhaseCmpt : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSpctmPowerPhaseCmpt)
 public:
  enum { IDD = 4668 };
  enum { IDC_ALL_TRIALS = 3010, IDC_POWER = 3353, IDC_MAGNITUDE_RS = 3354, IDC_MAGNITUDE_IS = 3356, IDC_PHASE = 3359 };
  // The commands, in the order of the table of buttons.
  enum Command { kPower = 0, kMagnitudeRs, kMagnitudeIs, kPhase };
  explicit CDlgSpctmPowerPhaseCmpt(CWnd* parent = nullptr);
  ~CDlgSpctmPowerPhaseCmpt() override = default;

  // 1 when the command ran on every chosen trial.
  int compute(Command command);

  CArrayMEDataSetqv* m_pDataSetList = nullptr;
  CMEGDataqv* m_pMEGData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  int m_allTrials = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnPower() { compute(kPower); }
  afx_msg void OnMagnitudeRs() { compute(kMagnitudeRs); }
  afx_msg void OnMagnitudeIs() { compute(kMagnitudeIs); }
  afx_msg void OnPhase() { compute(kPhase); }
  DECLARE_MESSAGE_MAP()

 private:
  void enableCommands(BOOL enable);
};
