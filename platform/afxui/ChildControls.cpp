// Controls made in code (CButton::Create, CEdit::Create, CComboBox::Create, CStatic::Create)
// as children of any window of the layer.
#include "afxui/Controls.h"

#include "afxui/detail/WindowImpl.h"

using afxui::Control;
using afxui::detail::WindowImpl;

namespace {

// Creates the native child of a control object and attaches the object to it. The Create methods
// differ only in how they pick the control kind and text; all of them end here. It fails if the
// object already has a window, or if the parent is null or has no window of this layer. The id is
// cut to 16 bits, so -1 becomes 65535.
BOOL createControl(CWnd& control, Control kind, const CString& text, DWORD style, const RECT& rect, CWnd* parent,
                   UINT id) {
  if (control.m_hWnd || !parent) return FALSE;
  WindowImpl* parentImpl = afxui::detail::implOf(parent->m_hWnd);
  if (!parentImpl) return FALSE;
  WindowImpl* c = afxui::detail::createChildControl(parentImpl, kind, text, style, rect, static_cast<int>(id & 0xFFFF));
  return c && control.Attach(c->handle);
}

// Automatic and manual check boxes share one kind, as do radio buttons; the full style is still
// passed on. Button types not listed become a plain push button.
Control buttonKind(DWORD style) {
  switch (style & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON: return Control::DefPushButton;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return Control::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return Control::RadioButton;
    case BS_GROUPBOX: return Control::GroupBox;
    default: return Control::PushButton;
  }
}

}  // namespace

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return createControl(*this, buttonKind(style), CString(caption ? caption : u""), style, rect, parent, id);
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return createControl(*this, Control::Edit, CString(), style, rect, parent, id);
}

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return createControl(*this, Control::Text, CString(text ? text : u""), style, rect, parent, id);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The low two bits hold the combo type: 3 is the list without an edit field, and the other
  // values become DropDown.
  const Control kind = (style & 0x3) == CBS_DROPDOWNLIST ? Control::DropDownList : Control::DropDown;
  return createControl(*this, kind, CString(), style, rect, parent, id);
}
