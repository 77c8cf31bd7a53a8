// The "Screen Capturer" dialog: shoots a dragged area of the frozen screen to a file or to the
// clipboard and shows the last area in a scaled preview.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "afxui/Gdi.h"

class CScreenCaptureWin;

// The preview: the region of its source capture window, scaled to fit, on white.
class CStaticScreenShotCanvas : public CStatic {
  DECLARE_DYNAMIC(CStaticScreenShotCanvas)
 public:
  CScreenCaptureWin* m_pSource = nullptr;  // not owned

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CDlgScreenShotqv : public CDialog {
  DECLARE_DYNAMIC(CDlgScreenShotqv)
 public:
  enum { IDD = 5000 };
  explicit CDlgScreenShotqv(CWnd* parent = nullptr);
  ~CDlgScreenShotqv() override;

  // The capture window leaves the dialog: the caller owns it (null when there is none).
  CScreenCaptureWin* takeCaptureWin();
  CScreenCaptureWin* captureWin() const { return m_pCapture; }
  bool keepsCapture() const { return m_keep != 0; }

  CStaticScreenShotCanvas m_canvas;

  // Bitmap resources of the three buttons, each 53x30 pixels.
  static constexpr UINT kBitmapShotSave = 5004;
  static constexpr UINT kBitmapShotPaste = 5003;
  static constexpr UINT kBitmapSaveAs = 5005;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Puts the bitmaps on the three buttons.
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnShotSave();
  afx_msg void OnShotPaste();
  afx_msg void OnSaveAs();
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // Replaces the capture window by a new one over a fresh frozen picture.
  void shoot(int saveFlag);

  CScreenCaptureWin* m_pCapture = nullptr;  // owned
  BYTE m_keep = 1;  // 1 until OK: the capture window goes with the dialog
  CBitmap m_bmpShotSave;
  CBitmap m_bmpShotPaste;
  CBitmap m_bmpSaveAs;
  CButton m_saveAsButton;
  CButton m_shotSaveButton;
  CButton m_shotPasteButton;
};
