// Steps that the modeless settings dialogs of the processing runs take alike: data exchange that
// their change handlers ignore, texts a worker posts to them, and their inputs switched off while
// a run goes on.
#pragma once

#include "afxui/afxui.h"

#include <initializer_list>

namespace settingsparts {

// UpdateData with `exchanging` set meanwhile, so that the change handlers the exchange sets off
// do nothing; `exchanging` is as it was afterwards.
BOOL exchange(CWnd& dialog, bool& exchanging, BOOL saveAndValidate);

// Posts a copy of `text` to the window as `message`, the copy in lParam for the receiver to
// delete; nothing when it cannot be posted.
void postText(HWND window, UINT message, const CString& text);

// A text posted by postText (lParam) taken over and shown as the window's caption.
void showPostedCaption(CWnd& window, LPARAM text);

// Enables or disables every control of the dialog's template but its statics, `stop` and those
// listed; `stop` the other way round.
void enableInputs(CDialog& dialog, bool enable, CWnd& stop, std::initializer_list<int> untouched);

}  // namespace settingsparts
