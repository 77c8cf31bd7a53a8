// Display-element colours and desktop parameters in the Win32 form (GetSysColor, SetSysColors
// and the desktop settings of SystemParametersInfo). The colours are the program's own: a change
// recolours the application's palette, never the user's desktop. Wallpaper, caption gradients,
// interface effects and the screen-saver switch are kept for the process only (this desktop
// has no common setting for them); nothing is written to the user's profile.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"

// Display elements (the numbers of Win32's COLOR_ constants).
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_DESKTOP = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
inline constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
inline constexpr int COLOR_MENUHILIGHT = 29;
inline constexpr int COLOR_MENUBAR = 30;

// The colour of an element (0 for an unknown one).
DWORD GetSysColor(int element);
// Sets the elements in order (a later entry for the same element wins); FALSE for an unknown
// element, after setting those before it.
BOOL SetSysColors(int count, const int* elements, const COLORREF* colors);

namespace afxui::desktop {
bool wallpaper(CString& path);
bool setWallpaper(const CString& path);  // empty: no wallpaper
bool gradientCaptions(BOOL& on);
bool setGradientCaptions(BOOL on);
bool interfaceEffects(BOOL& on);
bool setInterfaceEffects(BOOL on);
bool screenSaverActive(BOOL& active);
bool setScreenSaverActive(BOOL active);
// Back to the start-up values (for tests).
void resetForTesting();
}  // namespace afxui::desktop
