// Window classes and screen metrics for windows made with CWnd::CreateEx.
#pragma once

#include "afx/Types.h"
#include "afxui/Gdi.h"
#include "afxui/Wnd.h"

struct HCURSOR__;
typedef HCURSOR__* HCURSOR;

inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

// A class name for CreateEx; the styles, cursor, brush and icon are not used.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
// SM_CXSCREEN, SM_CYSCREEN: the primary screen's size in pixels (0 without a screen).
int GetSystemMetrics(int index);
