// AfxMessageBox through a replaceable handler: the program installs a real message box, tests
// a recorder with scripted answers.
#pragma once

#include "afx/String.h"

#include <functional>
#include <vector>

using AfxMessageBoxHandler = std::function<int(const CString& text, UINT type)>;

// Shows text with the buttons and icon of type and returns the button pressed (IDOK, IDYES...).
int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
// Installs a handler and returns the previous one. An empty handler restores the default,
// which writes the text to stderr and answers with the safe choice (OK, No or Cancel).
AfxMessageBoxHandler AfxSetMessageBoxHandler(AfxMessageBoxHandler handler);

struct HWND__;
// Shows text as AfxMessageBox does, under caption instead of the program's name (an empty
// caption keeps the name). The owner is not used: every box is modal to the whole program.
int MessageBoxW(HWND__* owner, const CString& text, const CString& caption, UINT type);
// The caption of the box being shown on this thread, empty for AfxMessageBox: handlers that
// show or record boxes read it.
const CString& AfxMessageBoxCaption();

// While one lives on a thread, the messages shown on that thread are kept in it instead, each
// answered with the safe choice (OK, No or Cancel). A helper thread whose caller waits for it
// cannot show a box: the program's box runs on the thread that is waiting. The caller shows the
// kept texts once the helper is done.
class CHeldMessages {
 public:
  CHeldMessages();
  ~CHeldMessages();
  CHeldMessages(const CHeldMessages&) = delete;
  CHeldMessages& operator=(const CHeldMessages&) = delete;
  std::vector<CString> TakeTexts() { return std::move(m_texts); }
  // Whether messages shown on this thread are kept now rather than shown.
  static bool Holding();

 private:
  friend int AfxMessageBox(const CString& text, UINT type, UINT helpId);
  CHeldMessages* m_outer;
  std::vector<CString> m_texts;
};
