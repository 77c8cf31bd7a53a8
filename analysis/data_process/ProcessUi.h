// What the processing dialogs and their workers share about windows: the completion message a
// worker sends its dialog, captions set from any thread without a worker touching a window, and
// the check of a window's points around a trigger, marker or class.
#pragma once

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "afx/Types.h"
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

// A window of `pre` points before and `post` after each trigger, marker or class point: 0 or
// more before, 1 or more after and 3 or more in all; else false after the message, which names
// the points as `what` ("trigger", "trigger/marker/class").
inline bool checkPrePost(INT64 pre, INT64 post, const char* what) {
  CString text;
  if (pre < 0) text = CString("Pre-") + what + " data points must be >= 0 !";
  else if (post < 1) text = CString("Post-") + what + " data points must be >= 1 !";
  else if (pre + post < 3) text = CString("It seems the sum of pre- and post-") + what + " data points is too small (< 3)?!";
  else return true;
  AfxMessageBox(text);
  return false;
}

}  // namespace procui
