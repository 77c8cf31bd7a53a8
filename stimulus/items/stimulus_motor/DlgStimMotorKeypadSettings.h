// CDlgStimMotorKeypadSettings: press mode, key sets and their trigger packages, and the basic
// values of a motor item.
#pragma once

#include "afxui/afxui.h"

#include <memory>

class CStimParaMotorqv;
class CTriggerPackageqv;

inline constexpr UINT IDD_DLG_STIM_MOTOR_KEYPAD = 28003;
inline constexpr UINT IDC_RADIO_MOTOR_ANY = 28064;
inline constexpr UINT IDC_RADIO_MOTOR_ONE = 28031;
inline constexpr UINT IDC_RADIO_MOTOR_TWO = 28032;
inline constexpr UINT IDC_RADIO_MOTOR_TEN = 28039;
inline constexpr UINT IDC_BUTTON_MOTOR_SETUP_TRIGGER = 28065;
inline constexpr UINT IDC_EDIT_MOTOR_ONE_KEYS = 28034;
inline constexpr UINT IDC_BUTTON_MOTOR_ONE_TRIGGER = 28033;
inline constexpr UINT IDC_EDIT_MOTOR_LEFT_KEYS = 28036;
inline constexpr UINT IDC_BUTTON_MOTOR_LEFT_TRIGGER = 28035;
inline constexpr UINT IDC_EDIT_MOTOR_RIGHT_KEYS = 28038;
inline constexpr UINT IDC_BUTTON_MOTOR_RIGHT_TRIGGER = 28037;
inline constexpr UINT IDC_EDIT_MOTOR_SET1_KEYS = 28041;     // set i: 28041 + 2 (i - 1)
inline constexpr UINT IDC_BUTTON_MOTOR_SET1_TRIGGER = 28040;  // set i: 28040 + 2 (i - 1)
inline constexpr UINT IDC_EDIT_MOTOR_NAME = 28063;
inline constexpr UINT IDC_EDIT_MOTOR_TRIALS = 28060;
inline constexpr UINT IDC_EDIT_MOTOR_DURATION = 28061;
inline constexpr UINT IDC_EDIT_MOTOR_INTERVAL = 28062;
inline constexpr UINT IDC_EDIT_MOTOR_WAIT = 28066;
inline constexpr UINT IDC_BUTTON_MOTOR_BASIC_SETUP = 28067;

class CDlgStimMotorKeypadSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgStimMotorKeypadSettings)

 public:
  enum { IDD = IDD_DLG_STIM_MOTOR_KEYPAD };
  explicit CDlgStimMotorKeypadSettings(CStimParaMotorqv* para = nullptr, CWnd* parent = nullptr);
  ~CDlgStimMotorKeypadSettings() override;

  CString m_strName;
  int m_nTrials = 0;
  float m_fStimTime = 0.0f;
  float m_fIntvlTime = 0.0f;
  UINT m_nWaitTime = 0;
  CString m_strOneKeys, m_strLeftKeys, m_strRightKeys;
  CString m_strTenKeys[10];
  int m_nPressMode = 0;

  int showSettings();
  int applySettings();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnPackageButton(UINT id);
  afx_msg void OnSetupTrigger();
  afx_msg void OnBasicSetup();
  DECLARE_MESSAGE_MAP()

 private:
  // Creates the slot's package when empty and sets it up through the trigger facade.
  void setupSlot(std::unique_ptr<CTriggerPackageqv>& slot);
  CStimParaMotorqv* m_pPara;
};
