// CDlgRandomDot: the "Random dots dialog" of the random-dot kind; it edits the item it is given
// and scatters the dots anew on OK.
#pragma once

#include "afxui/afxui.h"

class CStimParaqvVisualqvRdmDotqv;

inline constexpr UINT IDD_DLG_RANDOM_DOT = 19177;
inline constexpr UINT IDC_BUTTON_RD_BACKGROUND = 19008;
inline constexpr UINT IDC_BUTTON_RD_FOREGROUND = 19010;
inline constexpr UINT IDC_BUTTON_RD_SET_FIXPOINT = 19026;
inline constexpr UINT IDC_BUTTON_RD_BASIC_SETUP = 19027;
inline constexpr UINT IDC_CHECK_RD_CIRCLE = 19038;
inline constexpr UINT IDC_CHECK_RD_RECT = 19040;
inline constexpr UINT IDC_CHECK_RD_NO_OVERLAP = 19048;
inline constexpr UINT IDC_CHECK_RD_FULL_SCREEN = 19052;
inline constexpr UINT IDC_CHECK_RD_SHOW_FIXPOINT = 19068;
inline constexpr UINT IDC_CHECK_RD_CENTER = 19263;
inline constexpr UINT IDC_EDIT_RD_DOT_COUNT = 19089;
inline constexpr UINT IDC_EDIT_RD_DOT_HEIGHT = 19097;
inline constexpr UINT IDC_EDIT_RD_AREA_HEIGHT = 19098;
inline constexpr UINT IDC_EDIT_RD_BORDER_X = 19117;
inline constexpr UINT IDC_EDIT_RD_BORDER_Y = 19118;
inline constexpr UINT IDC_EDIT_RD_LOCATION_Y = 19121;
inline constexpr UINT IDC_EDIT_RD_LOCATION_X = 19123;
inline constexpr UINT IDC_EDIT_RD_TRIAL = 19124;
inline constexpr UINT IDC_EDIT_RD_INTERVAL = 19125;
inline constexpr UINT IDC_EDIT_RD_TRIGGER = 19126;
inline constexpr UINT IDC_EDIT_RD_DOT_WIDTH = 19128;
inline constexpr UINT IDC_EDIT_RD_AREA_WIDTH = 19129;
inline constexpr UINT IDC_EDIT_RD_TIME = 19265;

class CDlgRandomDot : public CDialog {
  DECLARE_DYNAMIC(CDlgRandomDot)

 public:
  enum { IDD = IDD_DLG_RANDOM_DOT };
  CDlgRandomDot(CStimParaqvVisualqvRdmDotqv* item, CWnd* parent = nullptr);

  int m_nTrigger = 1;
  int m_nTime = 0;
  int m_nInterval = 0;
  int m_nTrial = 0;
  int m_nDotWidth = 10;
  int m_nDotHeight = 10;
  int m_nBorderX = 20;
  int m_nBorderY = 20;
  int m_nLocationX = 0;
  int m_nLocationY = 0;
  int m_nAreaWidth = 400;
  int m_nAreaHeight = 400;
  int m_nDotCount = 300;
  int m_bCenter = 1;
  int m_bFullScreen = 0;
  int m_bNoOverlap = 1;
  int m_bCircle = 0;
  int m_bRect = 0;
  int m_bShowFixPoint = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCircle();
  void OnRect();
  void OnCenter();
  void OnFullScreen();
  void OnDotCountChange();
  void OnAreaChange();
  void OnShowFixPoint();
  void OnSetFixPoint();
  void OnForeground();
  void OnBackground();
  void OnBasicSetup();
  DECLARE_MESSAGE_MAP()

 private:
  void loadFromItem();  // the item's values into the members and the controls
  bool applyToItem();   // the controls into the item; false when a field does not parse
  void recentre();      // the location that centres the area on the screen, into the controls
  CStimParaqvVisualqvRdmDotqv* m_pItem;
  bool m_bLoading = false;  // controls being written: their change notices are not edits
};
