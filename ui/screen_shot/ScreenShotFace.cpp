// The screen-shot facade's window pictures.
#include "ui/screen_shot/ScreenShotFace.h"

#include "afxui/DC.h"
#include "afxui/Wnd.h"
#include "ui/screen_shot/BmpFileImage.h"

CScreenShotFace::CScreenShotFace() = default;

CScreenShotFace::~CScreenShotFace() {
  freeBitmapInfo(m_pInfoHeader);
  delete m_pWndBitmap;
  GlobalFree(m_hFileImage);
}

int CScreenShotFace::doCBitmap2Dib(CWnd*) {
  bitmapToFileImage(m_pWndBitmap, m_fileHeader, m_pInfoHeader, m_hFileImage);
  return 1;
}

int CScreenShotFace::saveBitmap2File() { return saveFileImageAsBmp(m_fileHeader, m_hFileImage); }

int CScreenShotFace::getEnternalWndBitmap(CWnd* window) {
  if (!window || !IsWindow(window->GetSafeHwnd())) return 0;
  auto* bitmap = new CBitmap;
  // The client area as the window shows it, at its size.
  if (!afxui::renderWindow(window, *bitmap)) {
    delete bitmap;
    return 0;
  }
  delete m_pWndBitmap;
  m_pWndBitmap = bitmap;
  doCBitmap2Dib(window);
  return saveBitmap2File();
}
