// The screen-shot facade.
#include "ui/screen_shot/ScreenShotFace.h"

#include "afxui/DC.h"
#include "afxui/Image.h"
#include "afxui/Wnd.h"
#include "ui/screen_shot/BmpFileImage.h"
#include "ui/screen_shot/MeScreenCapture.h"
#include "ui/screen_shot/ScreenCaptureWin.h"
#include "ui/screen_shot/ScreenShotDlg.h"

#include <memory>

// Offers the capture dialogs and the window-to-BMP conversion through one object. The modal calls
// create their dialog on the stack and take the result out of it before it is destroyed. The
// window picture runs through members instead: getEnternalWndBitmap fills m_pWndBitmap,
// doCBitmap2Dib turns it into m_fileHeader and m_hFileImage, and saveBitmap2File writes those.
CScreenShotFace::CScreenShotFace() = default;

CScreenShotFace::~CScreenShotFace() {
  delete m_pDlg;
  freeBitmapInfo(m_pInfoHeader);
  delete m_pWndBitmap;
  GlobalFree(m_hFileImage);
}

CScreenShotFaceqv::~CScreenShotFaceqv() {
  // Runs before the base destructor, which deletes m_pDlg too; the null makes that second delete
  // do nothing.
  delete m_pDlg;
  m_pDlg = nullptr;
}

void* CScreenShotFace::getSelectScreenImage(bool) {
  CDlgScreenShotqv dlg;
  if (dlg.DoModal() != IDOK) return nullptr;
  std::unique_ptr<CScreenCaptureWin> capture(dlg.takeCaptureWin());
  if (!capture) return nullptr;
  HGLOBAL image = capture->m_hFileImage;
  // Taken out of the capture window, whose destructor frees whatever handle it still holds.
  capture->m_hFileImage = nullptr;
  return image;
}

CImage* CScreenShotFace::getSelectScreen2CImage(bool) {
  CDlgScreenShotqv dlg;
  if (dlg.DoModal() != IDOK) return nullptr;
  std::unique_ptr<CScreenCaptureWin> capture(dlg.takeCaptureWin());
  if (!capture || !capture->m_pRegion) return nullptr;
  auto* image = new CImage;
  image->Attach(capture->m_pRegion);
  capture->m_pRegion = nullptr;
  return image;
}

CImage* CScreenShotFace::getScreenShotCimag() {
  CDlgMeScreenCapture dlg;
  if (dlg.DoModal() != IDOK) return nullptr;
  return dlg.takeCapture();
}

BOOL CScreenShotFace::showScreenShotDlg(CWnd*) {
  if (!m_pDlg) {
    m_pDlg = new CDlgScreenShotqv;
    m_pDlg->Create(CDlgScreenShotqv::IDD, nullptr);
  }
  return m_pDlg->ShowWindow(SW_SHOWNORMAL);
}

int CScreenShotFace::showScreenShotWin(CWnd*) { return 1; }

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
  // The earlier bitmap goes only after the new one has been rendered, so a failure keeps it.
  delete m_pWndBitmap;
  m_pWndBitmap = bitmap;
  doCBitmap2Dib(window);
  return saveBitmap2File();
}
