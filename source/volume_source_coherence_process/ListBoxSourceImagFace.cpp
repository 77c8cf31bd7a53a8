// Filling and drawing the source image list.
#include "source/volume_source_coherence_process/ListBoxSourceImagFace.h"

#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "afxui/DC.h"
#include "afxui/SystemColors.h"
#include "afxui/WndClass.h"

#include <algorithm>

namespace {
// LBS_USETABSTOPS: the list expands tabs in its rows.
constexpr DWORD kUseTabStops = 0x0080;
}  // namespace

// Fills a list box with the names of a set's images and paints the rows itself. Painting uses the
// stored row text and textColour, not the images, so a renamed image keeps its old name on screen
// until the next fillFromSet().
IMPLEMENT_DYNAMIC(CListBoxSourceImagFace, CListBox)

BEGIN_MESSAGE_MAP(CListBoxSourceImagFace, CListBox)
END_MESSAGE_MAP()

int CListBoxSourceImagFace::fillFromSet(CFaceVolumSourceImageqv* set) {
  ResetContent();
  imageSet = set;
  if (set == nullptr) return 0;
  // The cap keeps the loop below from reading a samFiles slot at or past kMaxImages.
  const int count = std::min(set->getTotalSamFiles(), CFaceVolumSourceImageqv::kMaxImages);
  int last = -1;
  if (count < 1) {
    last = AddString(CString("No SAM file"));
    // 0 is also the index of a first image, so code that reads the item data must check it against
    // the set, as imageOfRow() in the dialog does.
    SetItemData(last, 0);
    return last;
  }
  for (int i = 0; i < count; ++i) {
    const CVolumSourcImagqv* image = set->samFiles[i];
    // An empty slot still gets a row, with no text, so the rows keep step with the slots.
    last = AddString(image ? image->getSamName() : CString());
    SetItemData(last, static_cast<DWORD_PTR>(i));
  }
  return last;
}

void CListBoxSourceImagFace::MeasureItem(LPMEASUREITEMSTRUCT measureItem) {
  if (measureItem) measureItem->itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENUCHECK));
}

void CListBoxSourceImagFace::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = drawItem ? CDC::FromHandle(drawItem->hDC) : nullptr;
  if (!dc) return;
  CRect rect(drawItem->rcItem);
  const bool selected = (drawItem->itemState & ODS_SELECTED) != 0;
  const bool disabled = (drawItem->itemState & ODS_DISABLED) != 0;
  COLORREF text = textColour;
  if (selected) {
    dc->FillSolidRect(&rect, textColour);
    // Each channel is subtracted from 255: the default green 0x00FF00 gives magenta text,
    // 0xFF00FF, on a green row.
    text = RGB(255 - GetRValue(textColour), 255 - GetGValue(textColour), 255 - GetBValue(textColour));
  } else {
    dc->FillSolidRect(&rect, GetSysColor(COLOR_WINDOW));
    if (disabled) text = GetSysColor(COLOR_GRAYTEXT);
  }
  // The item number is -1 when an empty list is drawn for its focus; then only the background and
  // focus rectangle are painted.
  if (drawItem->itemID != static_cast<UINT>(-1) && static_cast<int>(drawItem->itemID) < GetCount()) {
    CString entry;
    GetText(static_cast<int>(drawItem->itemID), entry);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->SetTextColor(text);
    UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    if (GetStyle() & kUseTabStops) format |= DT_EXPANDTABS;
    dc->DrawText(entry, &rect, format);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
  }
  if (drawItem->itemState & ODS_FOCUS) dc->DrawFocusRect(&rect);
}
