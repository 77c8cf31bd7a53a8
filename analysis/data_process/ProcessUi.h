// What the processing dialogs and their workers share about windows: the completion message a
// worker sends its dialog, and captions set from any thread without a worker touching a window.
#pragma once

#include "afxui/Ui.h"
#include "afxui/Wnd.h"

namespace procui {

// Sent (synchronously) by a worker to its dialog when the work is done; wParam 1 when it
// succeeded, 0 when it failed or was refused.
inline constexpr UINT WM_WORK_DONE = WM_APP + 10;
// The caption of a dialog from a worker: lParam points to the CString, which lives until the
// message has been handled (it is sent, not posted).
inline constexpr UINT WM_SET_CAPTION = WM_APP + 12;

// The window's title: directly on the user-interface thread; from a worker by WM_SET_CAPTION,
// which the window handles on its own thread with onSetCaption (a window without the handler
// keeps its title).
inline void setCaption(CWnd* wnd, const CString& text) {
  if (!wnd || !wnd->GetSafeHwnd()) return;
  if (afxui::isUiThread()) {
    wnd->SetWindowText(text);
    return;
  }
  ::SendMessage(wnd->GetSafeHwnd(), WM_SET_CAPTION, 0, reinterpret_cast<LPARAM>(&text));
}

// The handler of WM_SET_CAPTION.
inline LRESULT onSetCaption(CWnd* wnd, LPARAM text) {
  if (wnd && text) wnd->SetWindowText(*reinterpret_cast<const CString*>(text));
  return 0;
}

}  // namespace procui
