// CScreenShotFace: turns a window's client area into a BMP file image and saves it.
#pragma once

#include "afx/GlobalMemory.h"
#include "afxui/DIBits.h"

class CBitmap;
class CWnd;

class CScreenShotFace {
 public:
  CScreenShotFace();
  virtual ~CScreenShotFace();
  CScreenShotFace(const CScreenShotFace&) = delete;
  CScreenShotFace& operator=(const CScreenShotFace&) = delete;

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
  HGLOBAL m_hFileImage = nullptr;       // owned
};
