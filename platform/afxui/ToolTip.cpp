// Tooltips of controls on Qt's widget tips.
#include "afxui/ToolTip.h"

#include "afxui/detail/WindowImpl.h"

#include <algorithm>

// Keeps a list of window handles with their texts and mirrors each text into the Qt tooltip of the
// widget behind the handle. Deactivating blanks the widgets' tips but not the stored texts, so
// activating again restores them from the list.
BOOL CToolTipCtrl::Create(CWnd*, DWORD) {
  m_created = true;
  return TRUE;
}

void CToolTipCtrl::apply(const Tool& tool) const {
  if (QWidget* w = afxui::detail::widgetOf(tool.window)) w->setToolTip(m_active ? afxui::detail::toQ(tool.text) : QString());
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCTSTR text, LPCRECT, UINT_PTR) {
  if (!m_created || !window || !window->GetSafeHwnd()) return FALSE;
  // Dropping an earlier entry keeps at most one tool per window, which DelTool relies on when it
  // erases just the first match.
  DelTool(window);
  m_tools.push_back({window->GetSafeHwnd(), CString(text ? text : u"")});
  apply(m_tools.back());
  return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR) {
  if (!window) return;
  const HWND h = window->GetSafeHwnd();
  auto it = std::find_if(m_tools.begin(), m_tools.end(), [h](const Tool& t) { return t.window == h; });
  if (it == m_tools.end()) return;
  // The widget holds its own copy of the tip, which erasing the entry would leave showing.
  if (QWidget* w = afxui::detail::widgetOf(h)) w->setToolTip(QString());
  m_tools.erase(it);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* window, UINT_PTR) {
  if (!window) return;
  for (Tool& t : m_tools) {
    if (t.window != window->GetSafeHwnd()) continue;
    t.text = CString(text ? text : u"");
    apply(t);
  }
}

void CToolTipCtrl::Activate(BOOL active) {
  m_active = active != FALSE;
  for (const Tool& t : m_tools) apply(t);
}

void CToolTipCtrl::GetText(CString& text, CWnd* window, UINT_PTR) const {
  text = CString();
  // A window without a handle matches nothing either, since AddTool refuses to store a null
  // handle.
  if (!window) return;
  for (const Tool& t : m_tools)
    if (t.window == window->GetSafeHwnd()) text = t.text;
}
