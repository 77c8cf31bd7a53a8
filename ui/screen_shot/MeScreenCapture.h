// Captures into an image: the entire primary screen, a window or a rectangle, and the
// "Main Screen Capturer" dialog with its full-screen area selection.
#pragma once

#include "afx/Geometry.h"
#include "afxui/Dialog.h"
#include "afxui/Image.h"

class CMeScreenCapture : public CImage {
 public:
  CMeScreenCapture() = default;
  ~CMeScreenCapture() override = default;

  // Replaces the picture by a copy of that screen rectangle; non-zero when the copy worked
  // (after a failed copy the image holds a bitmap of that size with undefined contents).
  int CaptureRect(CRect& rect);
  // The whole primary screen.
  int CaptureScreen();
  // The window's rectangle; 0 when the handle is no window.
  int CaptureWindow(HWND window);
};

class CMeScreenCaptureqv : public CMeScreenCapture {};

// A borderless topmost window over the primary screen in which the user drags a rectangle. It
// hides the program's main window and shows the screen as it was behind it.
class CDlgScreenSelection : public CDialogEx {
  DECLARE_DYNAMIC(CDlgScreenSelection)
 public:
  enum { IDD = 130 };
  explicit CDlgScreenSelection(CWnd* parent = nullptr);

  CRect m_rect;       // the selected rectangle, normalised; empty until one is dragged
  CPoint m_point;     // where the drag started

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  // The screen as it was behind the window, over the client area at 0,0.
  void paintScreen(CDC& dc);

  bool m_tracking = false;
  CPoint m_anchor;
  CBitmap m_screen;  // the primary screen when the window opened
};

class CDlgMeScreenCapture : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMeScreenCapture)
 public:
  enum { IDD = 5001 };
  explicit CDlgMeScreenCapture(CWnd* parent = nullptr);
  ~CDlgMeScreenCapture() override;

  // The capture leaves the dialog: the caller owns it (null when no capture button was pressed).
  CMeScreenCaptureqv* takeCapture();
  CMeScreenCaptureqv* capture() const { return m_pCapture; }

 protected:
  afx_msg void OnEntireScreen();
  afx_msg void OnTopWindow();
  afx_msg void OnSelectedArea();
  DECLARE_MESSAGE_MAP()

 private:
  CMeScreenCaptureqv& ensureCapture();

  CMeScreenCaptureqv* m_pCapture = nullptr;  // owned
};
