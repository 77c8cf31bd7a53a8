// CScreenCaptureWin: the full-screen shooting window. It freezes the primary screen, shows the
// frozen picture, lets the user drag a rectangle over it and cuts that area out of the frozen
// picture; the area then goes to a BMP file or to the clipboard.
#pragma once

#include "afx/GlobalMemory.h"
#include "afxui/DIBits.h"
#include "afxui/Wnd.h"

class CBitmap;

class CScreenCaptureWin : public CWnd {
  DECLARE_DYNAMIC(CScreenCaptureWin)
 public:
  CScreenCaptureWin();
  ~CScreenCaptureWin() override;

  // Freezes the primary screen and shows the window over it at once. FALSE when the screen
  // cannot be copied or the window cannot be made.
  BOOL startShot(int saveFlag);
  // Cuts the area between the start and end points out of the frozen picture into a new region.
  // 0 without a frozen picture or when the copy fails.
  int cutRegion();
  // Deletes both pictures and frees the file image.
  void releaseImages();

  int m_saveFlag = 0;  // 1: the shot goes to a file, 0: to the clipboard
  BITMAPFILEHEADER m_fileHeader;
  BITMAPINFO* m_pInfoHeader = nullptr;  // owned
  int m_height = 0;
  int m_width = 0;
  CBitmap* m_pFrozen = nullptr;  // owned: the screen as it was when the shot started
  CBitmap* m_pRegion = nullptr;  // owned: the area cut out of it
  int m_dragging = 0;
  POINT m_start{0, 0};
  POINT m_end{0, 0};
  HGLOBAL m_hFileImage = nullptr;  // owned

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnPaint();
  void onLButtonDown(CPoint point);
  void onMouseMove(CPoint point);
  void onLButtonUp(CPoint point);
  DECLARE_MESSAGE_MAP()
};
