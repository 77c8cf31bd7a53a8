// The message-box service.
#include "afx/MessageBox.h"
#include "afx/MessageBoxTitle.h"

#include <cstdio>
#include <mutex>

namespace {

// The innermost live CHeldMessages of this thread. Objects link through m_outer as a stack, so
// they must be destroyed in reverse order of creation.
thread_local CHeldMessages* t_held = nullptr;
thread_local const CString* t_caption = nullptr;
thread_local bool t_untitled = false;

// MB_YESNO has no Cancel button, so its refusal is IDNO.
int safeAnswer(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: case MB_YESNOCANCEL: case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
  }
}

int defaultAnswer(const CString& text, UINT type) {
  std::fprintf(stderr, "[message] %s\n", text.toUtf8().c_str());
  return safeAnswer(type);
}

// Built on first use, so a call made during static initialisation finds it ready.
std::mutex& handlerMutex() {
  static std::mutex m;
  return m;
}

AfxMessageBoxHandler& handler() {
  static AfxMessageBoxHandler h;
  return h;
}

}  // namespace

CHeldMessages::CHeldMessages() : m_outer(t_held) { t_held = this; }

CHeldMessages::~CHeldMessages() { t_held = m_outer; }

bool CHeldMessages::Holding() { return t_held != nullptr; }

int AfxMessageBox(const CString& text, UINT type, UINT) {
  if (t_held) {
    t_held->m_texts.push_back(text);
    return safeAnswer(type);
  }
  // The handler is copied under the lock and called outside it, so it may itself show a box or
  // install a handler; the mutex is not recursive and would deadlock.
  AfxMessageBoxHandler h;
  {
    std::lock_guard<std::mutex> lock(handlerMutex());
    h = handler();
  }
  return h ? h(text, type) : defaultAnswer(text, type);
}

int AfxMessageBox(const char* text, UINT type, UINT helpId) { return AfxMessageBox(CString(text), type, helpId); }

int MessageBoxW(HWND__*, const CString& text, const CString& caption, UINT type) {
  const CString* outer = t_caption;
  const bool outerUntitled = t_untitled;
  // The handler gets the caption through this thread's pointer, which is valid only during the
  // call. Restoring the old values keeps the outer box's caption when a handler shows another box.
  t_caption = &caption;
  t_untitled = false;
  const int answer = AfxMessageBox(text, type);
  t_caption = outer;
  t_untitled = outerUntitled;
  return answer;
}

int MessageBoxW(HWND__*, const CString& text, std::nullptr_t, UINT type) {
  const CString* outer = t_caption;
  const bool outerUntitled = t_untitled;
  static const CString none;
  t_caption = &none;
  // An empty caption alone means the program's name, so this flag tells the two cases apart.
  t_untitled = true;
  const int answer = AfxMessageBox(text, type);
  t_caption = outer;
  t_untitled = outerUntitled;
  return answer;
}

bool AfxMessageBoxUntitled() { return t_untitled; }

const CString& AfxMessageBoxCaption() {
  static const CString none;
  return t_caption ? *t_caption : none;
}

AfxMessageBoxHandler AfxSetMessageBoxHandler(AfxMessageBoxHandler h) {
  std::lock_guard<std::mutex> lock(handlerMutex());
  AfxMessageBoxHandler old = handler();
  handler() = std::move(h);
  return old;
}
