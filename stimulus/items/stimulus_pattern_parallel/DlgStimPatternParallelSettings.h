// CDlgStimPatternParallelSettings: the parallel pattern item's values, presentation mode and the
// list of its children, through which children are added, edited and removed.
#pragma once

#include "afxui/afxui.h"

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
inline constexpr UINT ID_PP_ADD_SENSORY = 19002;
inline constexpr UINT ID_PP_ADD_MOTOR = 19035;
inline constexpr UINT ID_PP_DELETE = 19007;
inline constexpr UINT ID_PP_EDIT = 19008;

class CDlgStimPatternParallelSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgStimPatternParallelSettings)

 public:
  enum { IDD = IDD_DLG_STIM_PATTERN_PARALLEL };
  CDlgStimPatternParallelSettings(CStimFaceqvPatternParallelqv* face, CStimParaqvgPatternParallelqv* para,
                                  CWnd* parent = nullptr);
  ~CDlgStimPatternParallelSettings() override;

  int updateFromPara();
  int updateToPara();
  // Rows of the children: order, mode, trigger, duration, interval, trial, name, self-random times.
  int refillList();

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
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelchangeMode();
  afx_msg void OnEditChange();
  afx_msg void OnIntvlColor();
  afx_msg void OnSetup();
  afx_msg void OnAddSensory();
  afx_msg void OnAddMotor();
  afx_msg void OnDeleteSelected();
  afx_msg void OnEditSelected();
  DECLARE_MESSAGE_MAP()

 private:
  int insertStimRow(int index);
  void showValues();
  CStimFaceqvPatternParallelqv* m_pFace;
  CStimParaqvgPatternParallelqv* m_pPara;
  CListCtrl m_list;
  CComboBox m_mode;
  bool m_bListReady = false;
  bool m_bFilling = true;  // until the dialog has shown its values
};
