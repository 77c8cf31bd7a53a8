/*
 * Shows trace messages as coloured lines in an owner-drawn list box that fills the view. printLine
 * turns a message kind into a colour, the list stores that colour as the entry's item data, and
 * DrawItem reads it back when painting. The view also answers the list's colour request, which
 * sets the background DrawItem uses to clear a deselected line.
 */
#include "anatomy/dicom_client/TraceView.h"

#include "afxui/CtlColor.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/SystemColors.h"
#include "afxui/WndClass.h"
#include "afxui/detail/GdiImpl.h"
#include "afxui/detail/WindowImpl.h"

namespace {
// Win32 list box styles the platform layer does not name.
constexpr DWORD kListUseTabStops = 0x0080;
constexpr DWORD kListNoIntegralHeight = 0x0100;
}  // namespace

// ---------------------------------------------------------------------------------------------
// CColorListBox

BEGIN_MESSAGE_MAP(CColorListBox, CListBox)
END_MESSAGE_MAP()

CColorListBox::~CColorListBox() = default;

BOOL CColorListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (m_hWnd || !parent) return FALSE;
  afxui::detail::WindowImpl* parentImpl = afxui::detail::implOf(parent->m_hWnd);
  if (!parentImpl) return FALSE;
  afxui::detail::WindowImpl* box = afxui::detail::createChildControl(parentImpl, afxui::Control::ListBox, CString(),
                                                                      style, rect, static_cast<int>(id));
  // Attaching ties the new control to this object, which already having a handle or lacking a live
  // parent would have refused above.
  return box && Attach(box->handle);
}

int CColorListBox::addColorString(const CString& text, COLORREF colour) {
  const int index = AddString(text);
  if (index >= 0) SetItemData(index, colour);
  return index;
}

void CColorListBox::DrawItem(LPDRAWITEMSTRUCT d) {
  CDC* dc = CDC::FromHandle(d->hDC);
  if (!dc) return;
  RECT rect = d->rcItem;
  // An item id of -1 means the list is empty, so only the focus frame is drawn and no text is
  // fetched.
  if (static_cast<int>(d->itemID) == -1) {
    dc->DrawFocusRect(&rect);
    return;
  }
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  if (selected && (d->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
    dc->FillSolidRect(&rect, GetSysColor(COLOR_HIGHLIGHT));
  // Losing the selection needs the highlight painted over with the background colour that
  // OnCtlColor put in the device context.
  if (!selected && (d->itemAction & ODA_SELECT)) dc->FillSolidRect(&rect, dc->GetBkColor());
  if (d->itemAction & ODA_FOCUS) dc->DrawFocusRect(&rect);

  // Transparent text keeps the fill beneath it visible. The old mode and text colour are put back
  // at the end because the context is not this method's own.
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  COLORREF colour;
  // Selection wins over the disabled state, and the stored colour shows only when neither applies.
  if (selected)
    colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
  else if (d->itemState & ODS_DISABLED)
    colour = GetSysColor(COLOR_GRAYTEXT);
  else
    colour = static_cast<COLORREF>(d->itemData);
  const COLORREF oldColour = dc->SetTextColor(colour);

  CString text;
  GetText(static_cast<int>(d->itemID), text);
  UINT format = DT_SINGLELINE | DT_VCENTER;
  if (GetStyle() & kListUseTabStops) format |= DT_EXPANDTABS;
  dc->DrawText(text, &rect, format);

  dc->SetTextColor(oldColour);
  dc->SetBkMode(oldMode);
}

void CColorListBox::MeasureItem(LPMEASUREITEMSTRUCT m) {
  m->itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENUCHECK));
}

// ---------------------------------------------------------------------------------------------
// CTraceView

IMPLEMENT_DYNCREATE(CTraceView, CView)

BEGIN_MESSAGE_MAP(CTraceView, CView)
  ON_WM_CREATE()
  ON_WM_CTLCOLOR()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CTraceView::~CTraceView() = default;

HBRUSH CTraceView::OnCtlColor(CDC* dc, CWnd*, UINT kind) {
  if (kind != CTLCOLOR_LISTBOX || !dc) return nullptr;  // the standard colours
  dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
  return GetSysColorBrush(COLOR_BTNFACE);
}

// The result is stored as 0x00BBGGRR, so kind 3, red, becomes 0x000000FF.
COLORREF CTraceView::colourOfKind(int kind) {
  switch (kind) {
    case 1: return RGB(0, 130, 0);
    case 2: return RGB(0, 0, 255);
    case 3: return RGB(255, 0, 0);
    default: return RGB(0, 0, 0);
  }
}

void CTraceView::printLine(int kind, const CString& text) {
  // Trimming comes before appending: at 256 lines the oldest goes, leaving 255, and the new one
  // makes 256 again.
  if (m_list.GetCount() >= kMaxLines) m_list.DeleteString(0);
  const int index = m_list.addColorString(text, colourOfKind(kind));
  // Selecting the new line also scrolls it into view.
  if (index >= 0) m_list.SetCurSel(index);
}

void CTraceView::OnDraw(CDC*) {}

int CTraceView::OnCreate(LPCREATESTRUCT createStruct) {
  if (CView::OnCreate(createStruct) == -1) return -1;
  // Without integral height the list keeps the exact size it is given instead of shrinking to
  // whole lines.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS |
                      kListNoIntegralHeight;
  if (!m_list.Create(style, CRect(0, 0, 0, 0), this, kTraceListId)) return -1;
  // The stock variable-pitch font, set without redrawing.
  if (CFont* font = afxui::detail::stockFont(ANSI_VAR_FONT)) m_list.SetFont(font, FALSE);
  m_list.ShowWindow(SW_SHOW);
  return 0;
}

void CTraceView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // A size message can arrive before the list exists. The move does not repaint, so the list is
  // invalidated once afterwards.
  if (m_list.GetSafeHwnd()) {
    m_list.MoveWindow(0, 0, cx, cy, FALSE);
    m_list.Invalidate();
  }
}
