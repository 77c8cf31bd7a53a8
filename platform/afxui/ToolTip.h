// CToolTipCtrl: tooltips for the controls of a window (what Qt shows when the mouse rests on
// a control). Relaying mouse messages is not needed here: the controls show their tips.
#pragma once

#include "afx/String.h"
#include "afxui/Keyboard.h"
#include "afxui/Wnd.h"

class CToolTipCtrl : public CObject {
 public:
  CToolTipCtrl() = default;
  ~CToolTipCtrl() override = default;

  BOOL Create(CWnd* parent, DWORD style = 0);
  // The tip of a control (the window given, or the child of the parent with the id).
  BOOL AddTool(CWnd* window, LPCTSTR text, LPCRECT rect = nullptr, UINT_PTR id = 0);
  BOOL AddTool(CWnd* window, const CString& text) { return AddTool(window, text.GetString()); }
  void DelTool(CWnd* window, UINT_PTR id = 0);
  void UpdateTipText(LPCTSTR text, CWnd* window, UINT_PTR id = 0);
  // Shows or hides every tip added.
  void Activate(BOOL active);
  void RelayEvent(LPMSG) {}
  int GetToolCount() const { return static_cast<int>(m_tools.size()); }
  // The tip registered for the window (empty when it has none).
  void GetText(CString& text, CWnd* window, UINT_PTR id = 0) const;
  HWND GetSafeHwnd() const { return m_created ? reinterpret_cast<HWND>(const_cast<CToolTipCtrl*>(this)) : nullptr; }

 private:
  struct Tool {
    HWND window = nullptr;
    CString text;
  };
  void apply(const Tool& tool) const;
  std::vector<Tool> m_tools;
  bool m_created = false;
  bool m_active = true;
};
