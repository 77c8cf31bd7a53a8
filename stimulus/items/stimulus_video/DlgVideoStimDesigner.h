// CDlgVideoStimDesigner: choose, place and try the movie of a video item and set its values.
#pragma once

#include "afxui/afxui.h"

// Declares the modal designer through which a video item's values are edited, with the ids of its
// controls. The video facade hands it a parameter object and runs DoModal. Only IDOK makes the
// facade keep parameters it created for this dialog.
class CStimParaqvVideoqv;

inline constexpr UINT IDD_DLG_VIDEO_STIM_DESIGNER = 9001;
inline constexpr UINT IDC_BUTTON_VIDEO_OPEN = 9000;
inline constexpr UINT IDC_BUTTON_VIDEO_PLAY = 9001;
inline constexpr UINT IDC_BUTTON_VIDEO_STOP = 9002;
inline constexpr UINT IDC_BUTTON_VIDEO_SAVE = 9003;
inline constexpr UINT IDC_STATIC_VIDEO_AREA = 9004;
inline constexpr UINT IDC_BUTTON_VIDEO_RESET = 9005;
inline constexpr UINT IDC_EDIT_VIDEO_NAME = 9006;
inline constexpr UINT IDC_EDIT_VIDEO_TRIALS = 9007;
inline constexpr UINT IDC_EDIT_VIDEO_DURATION = 9008;
inline constexpr UINT IDC_EDIT_VIDEO_INTERVAL = 9009;
inline constexpr UINT IDC_BUTTON_VIDEO_INTERVAL_COLOR = 9010;
// The radios follow the item's show modes in order: 0 centres the movie at its own size, 1 fills
// the client area, 2 takes the full screen.
inline constexpr UINT IDC_RADIO_VIDEO_CENTER = 9011;
inline constexpr UINT IDC_RADIO_VIDEO_STRETCH = 9012;
inline constexpr UINT IDC_RADIO_VIDEO_FULL_SCREEN = 9013;
inline constexpr UINT IDC_EDIT_VIDEO_TRIGGER = 9014;
inline constexpr UINT IDC_BUTTON_VIDEO_BASIC_SETUP = 9016;
inline constexpr UINT IDI_VIDEO_DESIGNER = 1000;

class CDlgVideoStimDesigner : public CDialog {
  DECLARE_DYNAMIC(CDlgVideoStimDesigner)

 public:
  enum { IDD = IDD_DLG_VIDEO_STIM_DESIGNER };
  explicit CDlgVideoStimDesigner(CStimParaqvVideoqv* para = nullptr, CWnd* parent = nullptr);
  ~CDlgVideoStimDesigner() override;

  CString m_strName;
  int m_nTrials = 0;
  float m_fStimTime = 0.0f;
  float m_fIntvlTime = 0.0f;
  int m_nTrigger = 0;
  int m_nShowMode = 0;

  int showStimSettings();
  int applyStimSettings();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnOpen();
  afx_msg void OnPlay();
  afx_msg void OnStop();
  afx_msg void OnReset();
  afx_msg void OnIntervalColor();
  afx_msg void OnBasicSetup();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // Owned by the facade, not the dialog. After a Cancel the facade may delete it while the dialog
  // object still exists, so the destructor must not touch it.
  CStimParaqvVideoqv* m_pPara;
};
