// WM_CTLCOLORLISTBOX: an owner-drawn list box asks its parent for the colours of an entry before
// the entry is drawn. The parent's OnCtlColor (ON_WM_CTLCOLOR) may set the colours of the DC
// that the entry is then drawn on and return the brush that fills the entry's background; null
// keeps the standard colours. The brushes it can return are those of GetSysColorBrush and the
// stock brushes (WHITE_BRUSH to NULL_BRUSH); any other handle keeps the standard background.
#pragma once

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/MessageMap.h"

inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;

// The kinds OnCtlColor is told.
inline constexpr UINT CTLCOLOR_MSGBOX = 0, CTLCOLOR_EDIT = 1, CTLCOLOR_LISTBOX = 2, CTLCOLOR_BTN = 3,
                      CTLCOLOR_DLG = 4, CTLCOLOR_SCROLLBAR = 5, CTLCOLOR_STATIC = 6;

// The shared solid brush of a system colour element (never deleted); null for an element that
// does not exist. It paints in the element's colour as it stands when it is used.
HBRUSH GetSysColorBrush(int element);

namespace afxui {
// The colour a brush returned by a WM_CTLCOLOR handler fills with: false for a null or hollow
// brush or a handle this layer does not know.
bool ctlColorBrushColour(HBRUSH brush, COLORREF& colour);

namespace mm {
// HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind).
template <class T, class C>
MessageMapEntry ctlColor(HBRUSH (C::*fn)(CDC*, CWnd*, UINT)) {
  return {WM_CTLCOLORLISTBOX, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {
            HBRUSH brush = (static_cast<T*>(t)->*fn)(CDC::FromHandle(reinterpret_cast<HDC>(w)),
                                                     T::FromHandle(reinterpret_cast<HWND>(l)), CTLCOLOR_LISTBOX);
            return reinterpret_cast<LRESULT>(brush);
          }};
}
}  // namespace mm
}  // namespace afxui

#define ON_WM_CTLCOLOR() ::afxui::mm::ctlColor<ThisClass>(&ThisClass::OnCtlColor),
