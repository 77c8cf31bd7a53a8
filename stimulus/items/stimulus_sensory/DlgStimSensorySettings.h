// CDlgStimSensorySettings: name, trials, duration, interval and output triggers of a sensory item.
#pragma once

#include "afxui/afxui.h"

// Declares the dialog that edits a sensory item through a pointer to its parameters. The public
// members are a working copy: showSettings fills them from the parameters, DoDataExchange swaps
// them with the edit fields, and applySettings writes them back.
class CStimParaSensoryqv;

inline constexpr UINT IDD_DLG_STIM_SENSORY_SETTINGS = 28000;
inline constexpr UINT IDC_EDIT_SENSORY_NAME = 28009;
inline constexpr UINT IDC_EDIT_SENSORY_TRIALS = 28017;
inline constexpr UINT IDC_EDIT_SENSORY_DURATION = 28002;
inline constexpr UINT IDC_EDIT_SENSORY_INTERVAL = 28003;
inline constexpr UINT IDC_BUTTON_SENSORY_OUTPUT_TRIGGERS = 28026;
inline constexpr UINT IDC_BUTTON_SENSORY_BASIC_SETUP = 28027;

class CDlgStimSensorySettings : public CDialog {
  DECLARE_DYNAMIC(CDlgStimSensorySettings)

 public:
  enum { IDD = IDD_DLG_STIM_SENSORY_SETTINGS };
  explicit CDlgStimSensorySettings(CStimParaSensoryqv* para = nullptr, CWnd* parent = nullptr);
  ~CDlgStimSensorySettings() override;

  CString m_strName;
  int m_nTrials = 0;
  float m_fStimTime = 0.0f;
  float m_fIntvlTime = 0.0f;

  int showSettings();
  int applySettings();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnOutputTriggers();
  afx_msg void OnBasicSetup();
  DECLARE_MESSAGE_MAP()

 private:
  // Not owned: the destructor leaves it alone. When null, both copy methods return 0 and the two
  // setup buttons do nothing.
  CStimParaSensoryqv* m_pPara;
};
