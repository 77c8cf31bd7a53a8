// The keyboard and mouse response dialogs of the response-select item: which key text or which
// mouse button and action a response package expects.
#pragma once

#include "afxui/afxui.h"
#include "stimulus/items/stimulus_response_select/ListStimFace.h"

// The large icon of every response-select dialog.
inline constexpr UINT IDI_RESPONSE_SELECT = 12026;

class CResponsePackageqv;
class CStimParaqvResponseSelectqv;

inline constexpr UINT IDD_DLG_RESPONSE_SETTING_KEYBOARD = 12070;
inline constexpr UINT IDD_DLG_RESPONSE_SETTING_MOUSE = 12072;
// A template of the library for parallel-port responses; no dialog class opens it.
inline constexpr UINT IDD_DLG_RESPONSE_SETTING_PARALLEL = 12073;
inline constexpr UINT IDC_EDIT_RESPONSE_PARALLEL_INPUT = 12084;
inline constexpr UINT IDC_EDIT_RESPONSE_KEY_INPUT = 12074;
inline constexpr UINT IDC_BUTTON_RESPONSE_CONSEQUENCE = 12077;
inline constexpr UINT IDD_DLG_RESPONSE_RESULT_MAKER = 12051;
inline constexpr UINT IDC_EDIT_RESULT_STIM_TIME_CHANGE = 12063;
inline constexpr UINT IDC_EDIT_RESULT_INTVL_TIME_CHANGE = 12067;
inline constexpr UINT IDC_CHECK_RESULT_SHOW_STIM = 12076;
inline constexpr UINT IDC_CHECK_RESULT_CHANGE_STIM_TIME = 12080;
inline constexpr UINT IDC_CHECK_RESULT_CHANGE_INTVL = 12078;
inline constexpr UINT IDC_CHECK_RESULT_SEND_TRIG = 12082;
inline constexpr UINT IDC_BUTTON_RESULT_SETUP_TRIGGER = 12030;
inline constexpr UINT IDC_RADIO_MOUSE_LEFT_DOWN = 12081;
inline constexpr UINT IDC_RADIO_MOUSE_LEFT_UP = 12083;
inline constexpr UINT IDC_RADIO_MOUSE_LEFT_CLICK = 12085;
inline constexpr UINT IDC_RADIO_MOUSE_RIGHT_DOWN = 12087;
inline constexpr UINT IDC_RADIO_MOUSE_RIGHT_UP = 12088;
inline constexpr UINT IDC_RADIO_MOUSE_RIGHT_CLICK = 12089;

// What a response package leads to: the show flag, the two time changes and the result trigger.
class CDlgResponseResultMaker : public CDialog {
 public:
  enum { IDD = IDD_DLG_RESPONSE_RESULT_MAKER };
  explicit CDlgResponseResultMaker(CWnd* parent = nullptr);

  CWnd* m_pDlgOwner = nullptr;
  double m_dStimTimeChange = 0.0;
  double m_dIntvlTimeChange = 0.0;
  int m_bShowResultStim = 0;
  CListStimFace02inRspnsPkgqv m_listResultStim;
  CStimParaqvResponseSelectqv* m_pStimPara = nullptr;
  int m_bChangeStimTime = 0;
  int m_bChangeIntvlTime = 0;
  int m_bSendResultTrig = 0;
  CResponsePackageqv* m_pResponsePkg = nullptr;

  // The package's consequence fields into the controls (enabled only with item and package).
  void load();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Each command goes to the result list first.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  void OnSetupTrigger();
  DECLARE_MESSAGE_MAP()
};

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
