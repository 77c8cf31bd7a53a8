// The keyboard and mouse response dialogs of the response-select item: which key text or which
// mouse button and action a response package expects.
#pragma once

#include "afxui/afxui.h"

class CResponsePackageqv;
class CStimParaqvResponseSelectqv;

inline constexpr UINT IDD_DLG_RESPONSE_SETTING_KEYBOARD = 12070;
inline constexpr UINT IDD_DLG_RESPONSE_SETTING_MOUSE = 12072;
inline constexpr UINT IDC_EDIT_RESPONSE_KEY_INPUT = 12074;
inline constexpr UINT IDC_BUTTON_RESPONSE_CONSEQUENCE = 12077;
inline constexpr UINT IDC_RADIO_MOUSE_LEFT_DOWN = 12081;
inline constexpr UINT IDC_RADIO_MOUSE_LEFT_UP = 12083;
inline constexpr UINT IDC_RADIO_MOUSE_LEFT_CLICK = 12085;
inline constexpr UINT IDC_RADIO_MOUSE_RIGHT_DOWN = 12087;
inline constexpr UINT IDC_RADIO_MOUSE_RIGHT_UP = 12088;
inline constexpr UINT IDC_RADIO_MOUSE_RIGHT_CLICK = 12089;

class CDlgResponseSettingKeyboard : public CDialog {
 public:
  enum { IDD = IDD_DLG_RESPONSE_SETTING_KEYBOARD };
  explicit CDlgResponseSettingKeyboard(CWnd* parent = nullptr);

  CString m_strKeyInput{"A"};
  CResponsePackageqv* m_pResponsePkg = nullptr;
  CStimParaqvResponseSelectqv* m_pStimPara = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnConsequence();
  // The edit's text becomes the package's key text; its first code unit the key code.
  void apply();
  DECLARE_MESSAGE_MAP()
};

class CDlgResponseSettingMouse : public CDialog {
 public:
  enum { IDD = IDD_DLG_RESPONSE_SETTING_MOUSE };
  explicit CDlgResponseSettingMouse(CWnd* parent = nullptr);

  // The row of the button/action table for a choice (0 ... 5), and back; -1 for other pairs.
  static void codesOf(int choice, int& button, int& action);
  static int choiceOf(int button, int action);

  int m_nMouseChoice = 0;
  CResponsePackageqv* m_pResponsePkg = nullptr;
  CStimParaqvResponseSelectqv* m_pStimPara = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnConsequence();
  void OnRadio();
  void apply();
  DECLARE_MESSAGE_MAP()
};
