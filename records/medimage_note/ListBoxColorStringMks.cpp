// How the coloured string list paints an entry.
#include "records/medimage_note/ListBoxColorStringMks.h"

#include "afxui/DC.h"
#include "afxui/SystemColors.h"

namespace {
// The list box style that makes it expand tabs.
constexpr DWORD kUseTabStops = 0x0080;

COLORREF inverse(COLORREF c) { return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); }
}  // namespace

IMPLEMENT_DYNAMIC(CListBoxColorStringMks, CListBox)

void CListBoxColorStringMks::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = drawItem ? CDC::FromHandle(drawItem->hDC) : nullptr;
  if (!dc) return;
  CRect rect(drawItem->rcItem);
  const bool focused = (drawItem->itemState & ODS_FOCUS) != 0;
  // A focus change draws the whole entry too: the device context may be a fresh one rather than
  // the entry as drawn before, and an entry drawn again with or without its focus rectangle
  // looks the same as one whose rectangle was toggled.
  if (drawItem->itemID == static_cast<UINT>(-1)) {
    if (focused) dc->DrawFocusRect(&rect);
    return;
  }
  const bool selected = (drawItem->itemState & ODS_SELECTED) != 0;
  const bool disabled = (drawItem->itemState & ODS_DISABLED) != 0;
  const COLORREF colour = static_cast<COLORREF>(drawItem->itemData & 0xFFFFFF);
  COLORREF text = colour;
  if (selected) {
    dc->FillSolidRect(&rect, colour);
    text = inverse(colour);
  } else {
    dc->FillSolidRect(&rect, GetSysColor(COLOR_WINDOW));
  }
  if (disabled) text = GetSysColor(COLOR_GRAYTEXT);
  CString entry;
  GetText(static_cast<int>(drawItem->itemID), entry);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(text);
  UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  if (GetStyle() & kUseTabStops) format |= DT_EXPANDTABS;
  dc->DrawText(entry, &rect, format);
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
  if (focused) dc->DrawFocusRect(&rect);
}
