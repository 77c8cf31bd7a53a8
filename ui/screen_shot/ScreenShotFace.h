// CScreenShotFace: the screen-capture facade. It lets the user shoot an area of the screen
// (handed out as a BMP file image or as an image), captures the screen, a window or an area
// into an image, and turns a window's client area into a BMP file image and saves it.
#pragma once

#include "afx/GlobalMemory.h"
#include "afxui/DIBits.h"

class CBitmap;
class CDlgScreenShotqv;
class CImage;
class CWnd;

class CScreenShotFace {
 public:
  CScreenShotFace();
  virtual ~CScreenShotFace();
  CScreenShotFace(const CScreenShotFace&) = delete;
  CScreenShotFace& operator=(const CScreenShotFace&) = delete;

  // Runs "Screen Capturer"; after OK with a shot, the shot's complete BMP file image (a fixed
  // global block the caller frees with GlobalFree), else null.
  void* getSelectScreenImage(bool unused = false);
  // Runs "Screen Capturer"; after OK with a cut area, a new image owning the area (deleted by
  // the caller), else null.
  CImage* getSelectScreen2CImage(bool unused = false);
  // Runs "Main Screen Capturer"; after OK the image of the last capture (caller owns; null when
  // nothing was captured), else null.
  CImage* getScreenShotCimag();
  // Shows the modeless "Screen Capturer" (made on first use); the previous visibility.
  BOOL showScreenShotDlg(CWnd* unused = nullptr);
  int showScreenShotWin(CWnd* window);

  // The file image of the window bitmap (the argument is not used); 1.
  int doCBitmap2Dib(CWnd* window = nullptr);
  // The BMP save dialog for the file image: 1 when written or cancelled, 0 when the file cannot
  // be written or there is no file image yet.
  int saveBitmap2File();
  // Copies the window's client area into a new window bitmap, converts it and saves it; 0 for
  // a window that does not exist.
  int getEnternalWndBitmap(CWnd* window);

  BITMAPFILEHEADER m_fileHeader;
  BITMAPINFO* m_pInfoHeader = nullptr;  // owned
  CBitmap* m_pWndBitmap = nullptr;      // owned
  CDlgScreenShotqv* m_pDlg = nullptr;   // owned: the modeless dialog
  HGLOBAL m_hFileImage = nullptr;       // owned
};

class CScreenShotFaceqv : public CScreenShotFace {
 public:
  CScreenShotFaceqv() = default;
  ~CScreenShotFaceqv() override;
};
