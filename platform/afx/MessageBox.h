// AfxMessageBox through a replaceable handler: the program installs a real message box, tests
// a recorder with scripted answers.
#pragma once

#include "afx/String.h"

#include <functional>

using AfxMessageBoxHandler = std::function<int(const CString& text, UINT type)>;

// Shows text with the buttons and icon of type and returns the button pressed (IDOK, IDYES...).
int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
// Installs a handler and returns the previous one. An empty handler restores the default,
// which writes the text to stderr and answers with the safe choice (OK, No or Cancel).
AfxMessageBoxHandler AfxSetMessageBoxHandler(AfxMessageBoxHandler handler);
