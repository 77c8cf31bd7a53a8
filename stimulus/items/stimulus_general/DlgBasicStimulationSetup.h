// CDlgBasicStimulationSetup: name, duration, interval, trials, interval display and colour of a
// paradigm item.
#pragma once

#include "afxui/afxui.h"

class CStimParaqv;

inline constexpr UINT IDD_DLG_BASIC_STIM_SETUP = 29000;
// The large icon of the library's four setup dialogs.
inline constexpr UINT IDI_STIMULUS_GENERAL = 28503;
inline constexpr UINT IDC_EDIT_BASIC_STIM_NAME = 29012;
inline constexpr UINT IDC_EDIT_BASIC_STIM_DURATION = 29002;
inline constexpr UINT IDC_EDIT_BASIC_STIM_INTERVAL = 29004;
inline constexpr UINT IDC_EDIT_BASIC_STIM_TRIALS = 29006;
inline constexpr UINT IDC_CHECK_BASIC_STIM_SHOW_INTERVAL = 28504;
inline constexpr UINT IDC_BUTTON_BASIC_STIM_INTERVAL_COLOR = 28506;
inline constexpr UINT IDC_BUTTON_BASIC_STIM_SELF_RANDOM = 28505;

class CDlgBasicStimulationSetup : public CDialog {
  DECLARE_DYNAMIC(CDlgBasicStimulationSetup)

 public:
  enum { IDD = IDD_DLG_BASIC_STIM_SETUP };
  // `para` may be null (the dialog then edits only its own fields).
  explicit CDlgBasicStimulationSetup(CStimParaqv* para = nullptr, bool lockName = false, CWnd* parent = nullptr);
  ~CDlgBasicStimulationSetup() override;

  CString m_strName;
  float m_fStimTime = 300.0f;
  float m_fIntvlTime = 300.0f;
  int m_nTrials = 30;
  int m_bShowIntvl = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelfRandom();
  afx_msg void OnIntervalColor();
  DECLARE_MESSAGE_MAP()

 private:
  CStimParaqv* m_pPara;
  bool m_bLockName;
};
