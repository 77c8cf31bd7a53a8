// How the class list paints its rows.
#include "analysis/ai_analysis/ListBoxMainClassMd.h"

#include "afxui/DC.h"
#include "afxui/SystemColors.h"
#include "afxui/WndClass.h"

namespace aimark {

namespace {
// The list box style that makes it expand tabs (LBS_USETABSTOPS).
constexpr DWORD kUseTabStops = 0x0080;
}  // namespace

IMPLEMENT_DYNAMIC(CListBoxMainClassMd, CListBoxMainClass)

void CListBoxMainClassMd::MeasureItem(LPMEASUREITEMSTRUCT measureItem) {
  if (measureItem) measureItem->itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENUCHECK));
}

void CListBoxMainClassMd::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = drawItem ? CDC::FromHandle(drawItem->hDC) : nullptr;
  if (!dc) return;
  CRect rect(drawItem->rcItem);
  const bool focused = (drawItem->itemState & ODS_FOCUS) != 0;
  // Only the focus changed: the focus rectangle is drawn by inverting, so once toggles it.
  if (drawItem->itemAction == ODA_FOCUS || drawItem->itemID == static_cast<UINT>(-1)) {
    if (drawItem->itemAction == ODA_FOCUS || focused) dc->DrawFocusRect(&rect);
    return;
  }
  const bool selected = (drawItem->itemState & ODS_SELECTED) != 0;
  const bool disabled = (drawItem->itemState & ODS_DISABLED) != 0 || !IsWindowEnabled();
  // A colour lies in the low 24 bits; an entry with nothing there or anything above has none.
  const bool hasColour = drawItem->itemData != 0 && (drawItem->itemData >> 24) == 0;
  const MarkItemColours colours =
      markItemColours(hasColour, static_cast<COLORREF>(drawItem->itemData), selected, disabled);
  // A selected row without a colour lies on the highlight, where the highlight text shows.
  dc->FillSolidRect(&rect, !hasColour && selected ? GetSysColor(COLOR_HIGHLIGHT) : colours.fillColour);
  CString text;
  GetText(static_cast<int>(drawItem->itemID), text);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(colours.textColour);
  UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  if (GetStyle() & kUseTabStops) format |= DT_EXPANDTABS;
  dc->DrawText(text, &rect, format);
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
  if (focused) dc->DrawFocusRect(&rect);
}

}  // namespace aimark
