// How the GL dialogs and their openers repaint the view they edit for.
#pragma once

#include "afxui/Wnd.h"

// The whole window invalidated, its background erased only when `erase`; nothing without one.
inline void glRepaintView(CWnd* wnd, BOOL erase = FALSE) {
  if (wnd) wnd->InvalidateRect(nullptr, erase);
}
