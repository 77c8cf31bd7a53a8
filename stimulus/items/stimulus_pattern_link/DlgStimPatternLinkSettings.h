// CDlgStimPatternLinkSettings: the linked pattern item's values and totals and the list of its
// elements, through which elements are added to the sequence, edited and removed.
#pragma once

#include "afxui/afxui.h"
#include "stimulus/items/stimulus_pattern_link/ListStimPatternLinker.h"

class CStimFaceqv;
class CStimFaceqvPatternLinkqv;
class CStimParaqvPatternLinkqv;

inline constexpr UINT IDD_DLG_STIM_PATTERN_LINK = 18000;
inline constexpr UINT IDC_PL_TOTAL = 18012;
inline constexpr UINT IDC_PL_TOTAL_TIME = 18016;
inline constexpr UINT IDC_PL_TOTAL_INTVL = 18018;
inline constexpr UINT IDC_PL_NAME = 18014;
inline constexpr UINT IDC_PL_TRIAL = 18020;
inline constexpr UINT IDC_PL_TRIG = 18022;
inline constexpr UINT IDC_PL_SELECTED = 18027;
inline constexpr UINT IDC_PL_TIME = 18029;
inline constexpr UINT IDC_PL_INTERVAL = 18032;
inline constexpr UINT IDC_PL_SHOW_INTVL = 18042;
inline constexpr UINT IDC_PL_LIST = 18041;
inline constexpr UINT IDC_PL_UPDATE = 18003;
inline constexpr UINT IDC_PL_INTVL_COLOR = 18043;
inline constexpr UINT IDC_PL_SETUP = 18044;
inline constexpr UINT IDI_PL_DIALOG = 18038;

class CDlgStimPatternLinkSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgStimPatternLinkSettings)

 public:
  enum { IDD = IDD_DLG_STIM_PATTERN_LINK };
  CDlgStimPatternLinkSettings(CStimFaceqvPatternLinkqv* face, CStimParaqvPatternLinkqv* para, CWnd* parent = nullptr);
  ~CDlgStimPatternLinkSettings() override;

  // The totals, the current element's name and the item's values into the dialog (after taking
  // the controls' values); raises the item's time to the totals' sum. 0 without parameters.
  int refreshTotals();
  // The controls' values into the parameters; 0 without parameters.
  int updateToPara();
  // The parameters the dialog and its list work on (not owned).
  void setStimParaqvPatternLinkqv(CStimParaqvPatternLinkqv* para);

  int m_nTotal = 0;
  float m_fTotalTime = 0.0f;
  float m_fTotalIntvl = 0.0f;
  CString m_strName;
  int m_nTrial = 0;
  UINT m_nTrig = 0;
  CString m_strSelected;
  double m_dTime = 0.0;
  double m_dInterval = 0.0;
  BOOL m_bShowIntvl = FALSE;

 protected:
  // Every command goes to the element list first, then to the dialog.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnEditChange();
  afx_msg void OnUpdateTotals();
  afx_msg void OnIntvlColor();
  afx_msg void OnSetup();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void showValues();
  void takeValues();
  CStimFaceqvPatternLinkqv* m_pFace;
  CStimParaqvPatternLinkqv* m_pPara;
  CListStimPatternLinkerqv m_list;
  bool m_bFilling = true;  // until the dialog has shown its values
};
