// A message box with no title at all, as a null caption asks for; the handlers that show or
// record boxes ask whether the box being shown is such a one.
#pragma once

#include "afx/MessageBox.h"

#include <cstddef>

// Shows text as AfxMessageBox does, with no title (a null caption).
int MessageBoxW(HWND__* owner, const CString& text, std::nullptr_t caption, UINT type);
// Whether the box being shown on this thread was asked for without a title.
bool AfxMessageBoxUntitled();
