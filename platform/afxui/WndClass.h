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
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXMENUCHECK = 71;
inline constexpr int SM_CYMENUCHECK = 72;

// A class name for CreateEx; the styles, cursor, brush and icon are not used.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
// SM_CXSCREEN, SM_CYSCREEN: the primary screen's size in pixels (0 without a screen);
// SM_CXVSCROLL, SM_CYHSCROLL: the width of the scroll bars the widgets show; SM_CXEDGE,
// SM_CYEDGE: a sunken edge (2); SM_CXBORDER, SM_CYBORDER: a thin border (1); SM_CXMENUCHECK,
// SM_CYMENUCHECK: a menu's check mark (15, as at 96 dots per inch); SM_CXICON, SM_CYICON: the
// desktop's icon (32). 0 for the rest.
int GetSystemMetrics(int index);
