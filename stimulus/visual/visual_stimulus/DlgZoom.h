// CDlgZoom: the "Zoom pattern dialog" of the zoom kind; it edits the item it is given.
#pragma once

#include "afxui/afxui.h"

class CStimParaqvVisualqvZoomqv;

inline constexpr UINT IDD_DLG_ZOOM = 19181;
inline constexpr UINT IDI_ZOOM_STIM = 19244;
inline constexpr UINT IDC_BUTTON_ZM_BACKGROUND = 19009;
inline constexpr UINT IDC_BUTTON_ZM_FOREGROUND = 19011;
inline constexpr UINT IDC_BUTTON_ZM_FIXPOINT = 19013;
inline constexpr UINT IDC_BUTTON_ZM_LOAD_IMAGE = 19015;
inline constexpr UINT IDC_BUTTON_ZM_BASIC_SETUP = 19027;
inline constexpr UINT IDC_CHECK_ZM_CIRCLE = 19038;
inline constexpr UINT IDC_CHECK_ZM_STEP_TRIGGER = 19039;
inline constexpr UINT IDC_CHECK_ZM_RECT = 19040;
inline constexpr UINT IDC_CHECK_ZM_SHOW_FIXPOINT = 19068;
inline constexpr UINT IDC_EDIT_ZM_START_HEIGHT = 19096;
inline constexpr UINT IDC_EDIT_ZM_RANGE_HEIGHT = 19099;
inline constexpr UINT IDC_EDIT_ZM_NAME = 19100;
inline constexpr UINT IDC_EDIT_ZM_INTERVAL = 19101;
inline constexpr UINT IDC_EDIT_ZM_LOCATION_X = 19102;
inline constexpr UINT IDC_EDIT_ZM_LOCATION_Y = 19103;
inline constexpr UINT IDC_EDIT_ZM_TRIGGER = 19104;
inline constexpr UINT IDC_EDIT_ZM_SPEED = 19112;
inline constexpr UINT IDC_EDIT_ZM_STEPS = 19119;
inline constexpr UINT IDC_EDIT_ZM_TRIAL = 19124;
inline constexpr UINT IDC_EDIT_ZM_START_WIDTH = 19127;
inline constexpr UINT IDC_EDIT_ZM_RANGE_WIDTH = 19130;

class CDlgZoom : public CDialog {
  DECLARE_DYNAMIC(CDlgZoom)

 public:
  enum { IDD = IDD_DLG_ZOOM };
  CDlgZoom(CStimParaqvVisualqvZoomqv* item, CWnd* parent = nullptr);

  int m_nLocationX = 0;
  int m_nLocationY = 0;
  int m_nStartWidth = 60;
  int m_nStartHeight = 60;
  int m_nEndWidth = 600;
  int m_nEndHeight = 600;
  CString m_strName;
  int m_nSteps = 20;
  int m_nSpeed = 10;
  int m_nTrial = 0;
  int m_nInterval = 0;
  int m_nTrigger = 1;
  int m_bStepTrigger = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnBackground();
  void OnForeground();
  void OnLoadImage();
  void OnFixPoint();
  void OnBasicSetup();
  DECLARE_MESSAGE_MAP()

 private:
  void loadFromItem();
  bool applyToItem();
  CStimParaqvVisualqvZoomqv* m_pItem;
};
