// CSystem01Color, CSystem02ScreenSaver, CSystemqv: the display colour scheme and wallpaper saved,
// switched to a dark scheme for image reading and restored, and the screen-saver activity saved
// and restored.
#pragma once

#include "afx/Geometry.h"

class CSystem01Color {
 public:
  static constexpr int kElements = 22;

  // Saves the scheme when no object has saved it yet.
  CSystem01Color();
  // Restores the saved scheme while the dark one is applied.
  ~CSystem01Color();
  CSystem01Color(const CSystem01Color&) = delete;
  CSystem01Color& operator=(const CSystem01Color&) = delete;

  int _bkSystemColor();
  // Back to the saved scheme when it was saved and the dark one is applied; clears the model.
  int _setSystemColor();
  int _setSystemColorMIX();

  // One scheme per process: the first object saves it, later ones reuse it.
  static const int m_aiElements[kElements];
  static COLORREF m_aColorsSystem[kElements];
  static const COLORREF m_aColorsMedimage[kElements];
  static BOOL m_bBargradient;
  static bool m_bSystemColorBk;
  static int m_nSystemColorModel;
  static char16_t m_wallPaperPath[260];
};

class CSystem02ScreenSaver : public CSystem01Color {
 public:
  // Reads whether the screen saver is active, to put it back on destruction.
  CSystem02ScreenSaver();
  ~CSystem02ScreenSaver();
  BOOL enableScreenSaver(bool enable);

  BOOL m_bScreenSaverActive = FALSE;
  bool m_bQueryOk = false;
};

class CSystemqv : public CSystem02ScreenSaver {};
