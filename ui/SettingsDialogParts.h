// Steps that the modeless settings dialogs of the processing runs take alike: data exchange that
// their change handlers ignore, texts a worker posts to them, their inputs switched off while a
// run goes on, and the checks of the active and control sizes and the sliding window.
#pragma once

#include "afx/Types.h"
#include "afxui/afxui.h"

#include "afx/MessageBox.h"

#include <initializer_list>
#include <new>

namespace settingsparts {

// Opens the list of `box` wide enough for its widest entry in the box's font (with one average
// character), its frame and a scroll bar, and never narrower than its horizontal extent.
void widenDroppedList(CComboBox& box);

// The modeless dialog in slot, made from args and its window created without a parent on first
// use. Null when it cannot be had: after `failure` (when given) for a window that cannot be
// created, and for an object that cannot be made as well when `sayNotMade`.
template <class Dialog, class... Args>
Dialog* modelessDialog(Dialog*& slot, const char* failure, bool sayNotMade, Args... args) {
  if (slot) return slot;
  auto* d = new (std::nothrow) Dialog(args...);
  if (!d || !d->Create(Dialog::IDD, nullptr)) {
    const bool say = failure && (d || sayNotMade);
    delete d;
    if (say) AfxMessageBox(failure);
    return nullptr;
  }
  slot = d;
  return d;
}

// UpdateData with `exchanging` set meanwhile, so that the change handlers the exchange sets off
// do nothing; `exchanging` is as it was afterwards.
BOOL exchange(CWnd& dialog, bool& exchanging, BOOL saveAndValidate);

// Posts a copy of `text` to the window as `message`, the copy in lParam for the receiver to
// delete; nothing (and false) when there is no window or it cannot be posted.
bool postText(HWND window, UINT message, const CString& text);

// A text posted by postText (lParam) taken over and shown as the window's caption.
void showPostedCaption(CWnd& window, LPARAM text);

// Enables or disables every control of the dialog's template but its statics, `stop` and those
// listed; `stop` the other way round.
void enableInputs(CDialog& dialog, bool enable, CWnd& stop, std::initializer_list<int> untouched);

// The sizes and the sliding window of a run over the active (and, when `control` is set, the
// control) samples first..last.
struct WindowSettings {
  INT64& activeCount;
  bool control;
  INT64& controlCount;
  INT64& window;
  INT64 step;
  INT64& slices;
  INT64 activeFirst, activeLast;
};

// Checks the settings before a run with the messages the dialogs give: an empty selection, a
// window below 0 or larger than the active samples, and, for an operation that slides its window
// (`sliding`), a window below 2 or a step outside 1..window, refuse the run (the size or window
// refused is set to what the message asks for); a sliding window gives the slices it makes, and
// any other window becomes 1. 0 when the run is refused (the user is told), else 1.
int checkWindowSettings(const WindowSettings& s, bool sliding);

}  // namespace settingsparts
