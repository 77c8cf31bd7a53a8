// CDlgStimPatternParallelSettings: the parallel pattern item's values, presentation mode and the
// list of its children, through which children are added, edited and removed.
#pragma once

#include "afxui/afxui.h"
#include "stimulus/items/stimulus_pattern_parallel/ListStimPatternParallel.h"

class CStimFaceqvPatternParallelqv;
class CStimParaqvgPatternParallelqv;

inline constexpr UINT IDD_DLG_STIM_PATTERN_PARALLEL = 19000;
inline constexpr UINT IDC_PP_TOTAL = 19014;
inline constexpr UINT IDC_PP_NAME = 19012;
inline constexpr UINT IDC_PP_TIME = 19013;
inline constexpr UINT IDC_PP_INTERVAL = 19011;
inline constexpr UINT IDC_PP_TRIAL = 19015;
inline constexpr UINT IDC_PP_TRIAL_LABEL = 19030;
inline constexpr UINT IDC_PP_TRIG = 19016;
inline constexpr UINT IDC_PP_MODE = 19028;
inline constexpr UINT IDC_PP_MAX_TIME = 19019;
inline constexpr UINT IDC_PP_MAX_INTVL = 19021;
inline constexpr UINT IDC_PP_SHOW_INTVL = 19032;
inline constexpr UINT IDC_PP_LIST = 19017;
inline constexpr UINT IDC_PP_INTVL_COLOR = 19034;
inline constexpr UINT IDC_PP_SETUP = 19036;
inline constexpr UINT IDI_PP_DIALOG = 19037;

class CDlgStimPatternParallelSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgStimPatternParallelSettings)

 public:
  enum { IDD = IDD_DLG_STIM_PATTERN_PARALLEL };
  CDlgStimPatternParallelSettings(CStimFaceqvPatternParallelqv* face, CStimParaqvgPatternParallelqv* para,
                                  CWnd* parent = nullptr);
  ~CDlgStimPatternParallelSettings() override;

  // The dialog's values from the parameters (asking to raise times shorter than the longest
  // child's), then into the controls; 0 without parameters.
  int updateFromPara();
  // The controls' values into the parameters; 0 without parameters.
  int updateToPara();

  int m_nTotal = 0;
  CString m_strName;
  float m_fStimTime = 0.0f;
  float m_fIntvlTime = 0.0f;
  int m_nTrial = 0;
  UINT m_nTrig = 0;
  int m_nMode = 0;
  float m_fMaxTime = 0.0f;
  float m_fMaxIntvl = 0.0f;
  BOOL m_bShowIntvl = FALSE;

 protected:
  // Every command goes to the child list first, so the menu bar, the context menu and the list
  // share one set of handlers.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelchangeMode();
  afx_msg void OnEditChange();
  afx_msg void OnIntvlColor();
  afx_msg void OnSetup();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void showValues();
  CStimFaceqvPatternParallelqv* m_pFace;
  CStimParaqvgPatternParallelqv* m_pPara;
  CListStimPatternParallelqv m_list;
  CComboBox m_mode;
  bool m_bFilling = true;  // until the dialog has shown its values
};
