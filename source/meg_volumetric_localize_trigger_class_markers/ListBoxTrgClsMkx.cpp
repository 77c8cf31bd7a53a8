// How the marks list draws its entries: an entry whose item data is a colour shows its text in
// that colour, and when selected is filled with it and shows its text in the inverted colour;
// an entry without one uses the system's window, highlight and grey text colours. Every entry
// is as high as a menu's check mark; the focus rectangle follows the focus.
#include "source/meg_volumetric_localize_trigger_class_markers/DlgVolumLocalizeTimeTrgClsMkx.h"

#include "afxui/DC.h"
#include "afxui/SystemColors.h"
#include "afxui/WndClass.h"

void CListBoxTrgClsMkx::MeasureItem(LPMEASUREITEMSTRUCT measureItem) {
  if (measureItem) measureItem->itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENUCHECK));
}

void CListBoxTrgClsMkx::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = drawItem ? CDC::FromHandle(drawItem->hDC) : nullptr;
  if (!dc) return;
  CRect rect(drawItem->rcItem);
  const bool selected = (drawItem->itemState & ODS_SELECTED) != 0;
  // A colour is kept in the low 24 bits; anything above them is no colour.
  const COLORREF colour = static_cast<COLORREF>(drawItem->itemData & 0xFFFFFF);
  const bool coloured = drawItem->itemData != 0 && (drawItem->itemData >> 24) == 0;
  COLORREF background = GetSysColor(COLOR_WINDOW);
  COLORREF text = GetSysColor(COLOR_GRAYTEXT);
  if (coloured) {
    if (selected) background = colour;
    text = selected ? RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour)) : colour;
  } else if (selected) {
    background = GetSysColor(COLOR_HIGHLIGHT);
  }
  dc->FillSolidRect(&rect, background);
  if (drawItem->itemID != static_cast<UINT>(-1)) {
    CString entry;
    GetText(static_cast<int>(drawItem->itemID), entry);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->SetTextColor(text);
    CRect textRect = rect;
    textRect.left += 2;
    dc->DrawText(entry, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
  }
  if (drawItem->itemState & ODS_FOCUS) dc->DrawFocusRect(&rect);
}
