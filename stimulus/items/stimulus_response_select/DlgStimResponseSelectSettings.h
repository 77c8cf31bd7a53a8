// The settings dialog of the response-select item: name, trials, trigger, times, waiting and
// the buttons that add response packages.
#pragma once

#include "afxui/afxui.h"
#include "stimulus/items/stimulus_response_select/ListResponsePkg.h"
#include "stimulus/items/stimulus_response_select/ListStimFace.h"

class CStimFaceqvResponseSelectqv;
class CStimParaqvResponseSelectqv;

inline constexpr UINT IDD_DLG_STIM_RESPONSE_SELECT_SETTINGS = 12048;
inline constexpr UINT IDC_CHECK_RS_WAIT_RESPONSE = 12027;
inline constexpr UINT IDC_EDIT_RS_SLEEP_TIME = 12028;
inline constexpr UINT IDC_EDIT_RS_WAIT_TIME = 12029;
inline constexpr UINT IDC_EDIT_RS_TOTAL_RESPONSES = 12031;
inline constexpr UINT IDC_EDIT_RS_NAME = 12032;
inline constexpr UINT IDC_EDIT_RS_TOTAL_TIME = 12033;
inline constexpr UINT IDC_EDIT_RS_TOTAL_INTVL = 12034;
inline constexpr UINT IDC_EDIT_RS_TRIAL = 12035;
inline constexpr UINT IDC_EDIT_RS_TRIGGER = 12036;
inline constexpr UINT IDC_EDIT_RS_TIME = 12037;
inline constexpr UINT IDC_EDIT_RS_INTERVAL = 12038;
inline constexpr UINT IDC_BUTTON_RS_SETUP = 12039;
inline constexpr UINT IDC_BUTTON_RS_KEYBOARD = 12053;
inline constexpr UINT IDC_BUTTON_RS_MOUSE = 12056;
inline constexpr UINT IDC_BUTTON_RS_PARALLEL = 12058;
inline constexpr UINT IDC_BUTTON_RS_SERIAL = 12060;
inline constexpr UINT IDC_BUTTON_RS_USB = 12062;
inline constexpr UINT IDC_BUTTON_RS_SOUND = 12064;
inline constexpr UINT IDC_BUTTON_RS_LIGHT = 12066;
inline constexpr UINT IDC_BUTTON_RS_NO_ACTION = 12113;

class CDlgStimResponseSelectSettings : public CDialog {
 public:
  enum { IDD = IDD_DLG_STIM_RESPONSE_SELECT_SETTINGS };
  explicit CDlgStimResponseSelectSettings(CWnd* parent = nullptr);

  CStimParaqvResponseSelectqv* m_pStimPara = nullptr;
  CStimFaceqvResponseSelectqv* m_pStimFaceResponseSelect = nullptr;
  CListStimFace01qv m_listStimFace;
  CListResponsePkgqv m_listResponsePkg;
  int m_bWaitResponse = 0;
  unsigned long long m_nSleepTime = 10;
  unsigned long long m_nWaitTime = 10000;
  CString m_strDlgName;
  int m_nDlgTrial = 30;
  UINT m_dwTrigger = 0;
  float m_fDlgStimTime = 300.0f;
  float m_fDlgIntvlTime = 300.0f;
  CString m_strTotalTime;
  CString m_strTotalIntvl;
  int m_nTotalResponses = 0;

  // Fills the members from the item and the controls from the members.
  void load();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Each command goes to the stimulus list first, then to the package list, then to the dialog.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnSize(UINT type, int cx, int cy);
  void apply();
  void OnWaitResponse();
  void OnWaitTimesChanged();
  void OnSetup();
  void OnKeyboard();
  void OnMouse();
  void OnNoAction();
  void OnSound();
  void enableWaitFields();
  DECLARE_MESSAGE_MAP()
};
