// The windows of the volume list's tool dialogs, held by handle as well as by object.
#include "anatomy/analysis_data/LinkedWindows.h"

#include "afx/MessageBox.h"
#include "afxui/Wnd.h"

void CWeakWnd::set(CWnd* window) {
  m_window = window;
  m_handle = window ? window->GetSafeHwnd() : nullptr;
}

// A window seen with a handle is used only while that handle still belongs to the same object.
// One remembered before its window was made is asked for its handle once, as the caller that
// gave it vouched for the object.
CWnd* CWeakWnd::get() const {
  if (!m_window) return nullptr;
  if (m_handle) return CWnd::FromHandlePermanent(m_handle) == m_window ? m_window : nullptr;
  m_handle = m_window->GetSafeHwnd();
  return m_handle ? m_window : nullptr;
}

bool CWeakWnd::redraw(bool erase, bool now) const {
  CWnd* w = get();
  if (!w || !w->IsWindowVisible()) return false;
  w->InvalidateRect(nullptr, erase ? TRUE : FALSE);
  if (now) w->UpdateWindow();
  return true;
}

int CLinkedWnds::add(CWnd* window) {
  if (!window || contains(window)) return 0;
  if (count() >= m_capacity) {
    AfxMessageBox("Maximum link windows is 2");
    return 0;
  }
  CWeakWnd w;
  w.set(window);
  m_windows.push_back(w);
  return 1;
}

bool CLinkedWnds::contains(const CWnd* window) const {
  for (const CWeakWnd& w : m_windows)
    if (w.get() == window) return true;
  return false;
}

int CLinkedWnds::redraw(bool erase, bool now) const {
  int n = 0;
  for (const CWeakWnd& w : m_windows) n += w.redraw(erase, now) ? 1 : 0;
  return n;
}
