// CCtlStaticImageqv / CCtlStaticImageqvx, the picture preview control, and CDlgImage, the
// "Image Stimulus" dialog of the 2D image kind.
#pragma once

#include "afxui/afxui.h"

#include <memory>

class CStimParaqvVisualqvImage2Dqv;

inline constexpr UINT IDD_DLG_IMAGE = 19180;
inline constexpr UINT IDI_IMAGE_STIM = 19183;
inline constexpr UINT IDC_STATIC_IMAGE_PREVIEW = 19156;
inline constexpr UINT IDC_EDIT_IMAGE_TRIALS = 19126;
inline constexpr UINT IDC_EDIT_IMAGE_SHOW_TIME = 19105;
inline constexpr UINT IDC_EDIT_IMAGE_INTERVAL = 19132;
inline constexpr UINT IDC_CHECK_IMAGE_FIX_POINT = 19049;
inline constexpr UINT IDC_CHECK_IMAGE_INTERVAL = 19073;
inline constexpr UINT IDC_EDIT_IMAGE_TRIGGER = 19133;
inline constexpr UINT IDC_CHECK_IMAGE_BACKGROUND = 19074;
inline constexpr UINT IDC_BUTTON_IMAGE_FIX_POINT = 19002;
inline constexpr UINT IDC_BUTTON_IMAGE_INTERVAL_COLOR = 19019;
inline constexpr UINT IDC_BUTTON_IMAGE_PROCESS = 19017;
inline constexpr UINT IDC_BUTTON_IMAGE_ADD = 19033;
inline constexpr UINT IDC_BUTTON_IMAGE_SCRAMBLE = 19025;
inline constexpr UINT IDC_BUTTON_IMAGE_BACKGROUND = 19006;
inline constexpr UINT IDC_BUTTON_IMAGE_ADVANCED = 19026;
inline constexpr UINT IDC_BUTTON_IMAGE_BASIC_SETUP = 19027;

class CCtlStaticImageqv : public CStatic {
  DECLARE_DYNAMIC(CCtlStaticImageqv)

 public:
  CCtlStaticImageqv() = default;
  CStimParaqvVisualqvImage2Dqv* m_pImagePara = nullptr;  // not owned; null: nothing to draw
};

class CCtlStaticImageqvx : public CCtlStaticImageqv {
  DECLARE_DYNAMIC(CCtlStaticImageqvx)

 public:
  // Shows the item's picture: repaints at once while the control has its window.
  void showItem(CStimParaqvVisualqvImage2Dqv* item);
  // The control reaches to 10 units from the dialog's right and bottom edges (cx, cy: the
  // dialog's new client size); nothing without a window.
  void fitToDialog(CWnd& dialog, int cx, int cy);
  // The item picture's processing dialog over this control; without an item, "No image for
  // processing".
  void processItemImage(CStimParaqvVisualqvImage2Dqv* item);

 protected:
  // The stimulus background (black without it), then the picture shrunk to fit and centred.
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CDlgImage : public CDialog {
  DECLARE_DYNAMIC(CDlgImage)

 public:
  enum { IDD = IDD_DLG_IMAGE };
  // Edits the parameters; without any it edits parameters of its own.
  explicit CDlgImage(CStimParaqvVisualqvImage2Dqv* para = nullptr, CWnd* parent = nullptr);
  ~CDlgImage() override;

  // The controls into the parameters; 0 without parameters or when a field does not parse.
  int applySettings2Stim();
  // The parameters into the controls and the title; 0 without parameters.
  int showSettings();

  CStimParaqvVisualqvImage2Dqv* m_pImagePara = nullptr;
  int m_nTrials = 30;
  float m_fShowTime = 300.0f;
  float m_fInterval = 300.0f;
  int m_bFixPoint = 0;
  int m_bInterval = 0;
  int m_nTrigger = 1;
  int m_bBackground = 0;
  CCtlStaticImageqvx m_ctlPreview;
  CString m_strTitle;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnIntervalColor();
  afx_msg void OnFixPointSetup();
  afx_msg void OnProcessImage();
  afx_msg void OnAddImage();
  afx_msg void OnIntervalCheck();
  afx_msg void OnFixPointCheck();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnScrambleImage();
  afx_msg void OnBackground();
  afx_msg void OnAdvancedSet();
  afx_msg void OnBasicSetup();
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CStimParaqvVisualqvImage2Dqv> m_pOwned;
  void enableButtons();
};
