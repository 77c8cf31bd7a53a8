// The dark image-reading scheme and the saved system scheme, applied through the platform's
// element colours and desktop settings.
#include "ui/system/System01Color.h"

#include "afx/String.h"
#include "afxui/SystemColors.h"

#include <algorithm>

// Elements that occur twice are set twice in this order; the later entry stays.
const int CSystem01Color::m_aiElements[kElements] = {
    COLOR_MENU,          COLOR_MENUTEXT,      COLOR_MENUHILIGHT,           COLOR_MENUBAR,
    COLOR_WINDOW,        COLOR_WINDOWFRAME,   COLOR_ACTIVEBORDER,          COLOR_INACTIVEBORDER,
    COLOR_ACTIVECAPTION, COLOR_DESKTOP,       COLOR_DESKTOP,               COLOR_GRADIENTACTIVECAPTION,
    COLOR_GRADIENTINACTIVECAPTION, COLOR_WINDOWTEXT, COLOR_BTNTEXT,         COLOR_CAPTIONTEXT,
    COLOR_GRADIENTACTIVECAPTION, COLOR_GRADIENTINACTIVECAPTION, COLOR_INACTIVECAPTION, COLOR_3DDKSHADOW,
    COLOR_BTNFACE,       COLOR_BTNFACE};

const COLORREF CSystem01Color::m_aColorsMedimage[kElements] = {
    0x000000, 0xFFFFFF, 0x505050, 0x505050, 0x000000, 0x000000, 0x000000, 0x000000,
    0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0x505050, 0x505050, 0x505050, 0x000000, 0x000000, 0x000000};

COLORREF CSystem01Color::m_aColorsSystem[kElements] = {};
BOOL CSystem01Color::m_bBargradient = FALSE;
bool CSystem01Color::m_bSystemColorBk = false;
int CSystem01Color::m_nSystemColorModel = 0;
char16_t CSystem01Color::m_wallPaperPath[260] = {};

CSystem01Color::CSystem01Color() {
  if (!m_bSystemColorBk) _bkSystemColor();
}

CSystem01Color::~CSystem01Color() {
  if (m_bSystemColorBk && m_nSystemColorModel == 1) _setSystemColor();
}

int CSystem01Color::_bkSystemColor() {
  for (int i = 0; i < kElements; ++i) m_aColorsSystem[i] = GetSysColor(m_aiElements[i]);
  m_wallPaperPath[259] = 0;
  CString path;
  afxui::desktop::wallpaper(path);
  const int n = std::min(path.GetLength(), 259);
  std::copy_n(path.GetString(), n, m_wallPaperPath);
  m_wallPaperPath[n] = 0;
  afxui::desktop::gradientCaptions(m_bBargradient);
  m_bSystemColorBk = true;
  return 1;
}

int CSystem01Color::_setSystemColor() {
  if (m_bSystemColorBk && m_nSystemColorModel == 1) {
    afxui::desktop::setGradientCaptions(m_bBargradient);
    afxui::desktop::setInterfaceEffects(FALSE);
    SetSysColors(kElements, m_aiElements, m_aColorsSystem);
    afxui::desktop::setWallpaper(CString(m_wallPaperPath));
  }
  m_nSystemColorModel = 0;
  return 1;
}

int CSystem01Color::_setSystemColorMIX() {
  if (!m_bSystemColorBk) _bkSystemColor();
  afxui::desktop::setGradientCaptions(TRUE);
  afxui::desktop::setInterfaceEffects(FALSE);
  SetSysColors(kElements, m_aiElements, m_aColorsMedimage);
  afxui::desktop::setWallpaper(CString());
  m_nSystemColorModel = 1;
  return 1;
}

CSystem02ScreenSaver::CSystem02ScreenSaver() {
  m_bQueryOk = afxui::desktop::screenSaverActive(m_bScreenSaverActive);
}

CSystem02ScreenSaver::~CSystem02ScreenSaver() {
  if (m_bQueryOk) afxui::desktop::setScreenSaverActive(m_bScreenSaverActive);
}

BOOL CSystem02ScreenSaver::enableScreenSaver(bool enable) {
  return afxui::desktop::setScreenSaverActive(enable ? TRUE : FALSE) ? TRUE : FALSE;
}
