// CDlgVisualNote, the "Visual Note" dialog: the picture the stimulus window shows before or
// after a run, its stimulus background and its show time.
#pragma once

#include "stimulus/visual/visual_stimulus/DlgImage.h"

#include "afxui/afxui.h"

class CStimParaqvVisualqvImage2Dqv;

inline constexpr UINT IDD_DLG_VISUAL_NOTE = 19246;
inline constexpr UINT IDI_VISUAL_NOTE = 19184;
inline constexpr UINT IDC_BUTTON_NOTE_OPEN = 19033;
inline constexpr UINT IDC_BUTTON_NOTE_CAPTURE = 19034;
inline constexpr UINT IDC_BUTTON_NOTE_PROCESS = 19017;
inline constexpr UINT IDC_BUTTON_NOTE_BACKGROUND = 19006;
inline constexpr UINT IDC_CHECK_NOTE_BACKGROUND = 19074;
inline constexpr UINT IDC_EDIT_NOTE_SHOW_TIME = 19105;
inline constexpr UINT IDC_STATIC_NOTE_PREVIEW = 19156;

class CDlgVisualNote : public CDialog {
  DECLARE_DYNAMIC(CDlgVisualNote)

 public:
  enum { IDD = IDD_DLG_VISUAL_NOTE };
  explicit CDlgVisualNote(CStimParaqvVisualqvImage2Dqv* para, CWnd* parent = nullptr);

  CStimParaqvVisualqvImage2Dqv* m_pImagePara = nullptr;  // not owned
  CCtlStaticImageqvx m_ctlPreview;
  int m_bBackground = 0;
  float m_fShowTime = 0.0f;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnOpen();
  afx_msg void OnCapture();
  afx_msg void OnProcessImage();
  afx_msg void OnBackgroundColour();
  afx_msg void OnBackgroundCheck();
  afx_msg void OnShowTimeChange();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void repaintPreview();
  bool m_bLoading = false;  // the dialog itself is writing a control
};
