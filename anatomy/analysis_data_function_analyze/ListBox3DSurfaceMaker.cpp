// Filling and drawing the lists of the functional MRI dialogs.
#include "anatomy/analysis_data_function_analyze/ListBox3DSurfaceMaker.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_function_analyze/FunctionAverage.h"

#include "afxui/DC.h"
#include "afxui/SystemColors.h"
#include "afxui/WndClass.h"

namespace {

// LBS_USETABSTOPS: the list expands tabs in its entries.
constexpr DWORD kUseTabStops = 0x0080;

// Shared by both lists; the height comes from a system metric, not from the font or the entry.
void measureEntry(LPMEASUREITEMSTRUCT measureItem) {
  if (measureItem) measureItem->itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENUCHECK));
}

// One entry of either list in the colour given.
void drawEntry(CListBox& list, LPDRAWITEMSTRUCT drawItem, COLORREF colour) {
  // FromHandle may return a temporary wrapper, so it must not be kept beyond this call.
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  if (!dc) return;
  CRect rect(drawItem->rcItem);
  const bool selected = (drawItem->itemState & ODS_SELECTED) != 0;
  const UINT action = drawItem->itemAction;
  // Fill, focus rectangle and text follow in this order because each is drawn over the last. An
  // action of ODA_FOCUS alone skips both fills, leaving the old rectangle's pixels for the
  // inverting redraw.
  if (selected && (action & (ODA_DRAWENTIRE | ODA_SELECT)))
    dc->FillSolidRect(&rect, colour);
  else if (!selected && (action & (ODA_DRAWENTIRE | ODA_SELECT)))
    dc->FillSolidRect(&rect, GetSysColor(COLOR_WINDOW));
  // The focus rectangle is drawn inverting, so a second drawing takes it away.
  if ((action & ODA_FOCUS) || ((action & ODA_DRAWENTIRE) && (drawItem->itemState & ODS_FOCUS)))
    dc->DrawFocusRect(&rect);

  // Selection is tested first, so a selected entry that is also disabled gets the inverted colour,
  // not grey. Green (0, 255, 0) becomes magenta (255, 0, 255).
  COLORREF text = colour;
  if (selected)
    text = RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
  else if (drawItem->itemState & (ODS_DISABLED | ODS_GRAYED))
    text = GetSysColor(COLOR_GRAYTEXT);
  CString entry;
  list.GetText(static_cast<int>(drawItem->itemID), entry);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(text);
  // DT_NOPREFIX shows an ampersand in a name as it is; DT_VCENTER takes effect only together with
  // DT_SINGLELINE.
  UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  if (list.GetStyle() & kUseTabStops) format |= DT_EXPANDTABS;
  dc->DrawText(entry, &rect, format);
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
}

// Windows passes itemID -1 for an empty list that has the focus. It needs its own test: cast to
// int, it would pass the comparison with GetCount.
bool validEntry(const CListBox& list, LPDRAWITEMSTRUCT drawItem) {
  return drawItem != nullptr && drawItem->itemID != static_cast<UINT>(-1) &&
         static_cast<int>(drawItem->itemID) < list.GetCount();
}

}  // namespace

IMPLEMENT_DYNAMIC(CListBox3DSurfaceMaker, CListBox)

BEGIN_MESSAGE_MAP(CListBox3DSurfaceMaker, CListBox)
END_MESSAGE_MAP()

void CListBox3DSurfaceMaker::setOwners(int* tag, CWnd* notify, CADFunctionAnalyzFace* face, CPtrArray* items,
                                       COLORREF colour) {
  m_pTag = tag;
  m_pNotify = notify;
  m_pFace = face;
  m_pItems = items;
  // DrawItem reads this colour at each drawing, so a change shows at the next repaint without
  // binding again.
  m_crText = colour;
}

int CListBox3DSurfaceMaker::bindItem(void* item) {
  // Without a window the item is only remembered, so bindItem must be called again once the window
  // exists to get entries.
  if (GetSafeHwnd() != nullptr) ResetContent();
  m_pItem = item;
  if (item == nullptr || GetSafeHwnd() == nullptr) return 0;
  const std::vector<CAnaDataqv*> volumes = fmri::volumesOfItem(item);
  for (size_t i = 0; i < volumes.size(); ++i) {
    CString name = volumes[i]->name;
    if (name.IsEmpty()) name.Format("Volume %d", static_cast<int>(i) + 1);
    // The place is stored at the index AddString returns, so it stays right wherever the entry
    // lands. An unnamed third volume shows as "Volume 3" with item data 2.
    SetItemData(AddString(name), static_cast<DWORD_PTR>(i));
  }
  return GetCount();
}

void CListBox3DSurfaceMaker::MeasureItem(LPMEASUREITEMSTRUCT measureItem) { measureEntry(measureItem); }

void CListBox3DSurfaceMaker::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  if (!validEntry(*this, drawItem) || m_pItem == nullptr) return;
  drawEntry(*this, drawItem, m_crText);
}

IMPLEMENT_DYNAMIC(CListBox3DSurfaceMakerGroup, CListBox)

BEGIN_MESSAGE_MAP(CListBox3DSurfaceMakerGroup, CListBox)
END_MESSAGE_MAP()

void CListBox3DSurfaceMakerGroup::setOwners(int* tag, CWnd* notify, COLORREF colour) {
  m_pTag = tag;
  m_pNotify = notify;
  // Copied into the entries by bindItems, so it must be set before binding; a later change does
  // not recolour existing entries.
  m_crText = colour;
}

int CListBox3DSurfaceMakerGroup::bindItems(CPtrArray* items) {
  if (GetSafeHwnd() != nullptr) ResetContent();
  m_pItems = items;
  if (items == nullptr || GetSafeHwnd() == nullptr) return 0;
  if (items->GetSize() < 1) {
    // Item data 0 is read as a colour when drawing, so this placeholder appears in black.
    SetItemData(AddString(CString("No fMRI file")), 0);
    return GetCount();
  }
  for (INT_PTR i = 0; i < items->GetSize(); ++i) {
    // A null element or an item without a volume gives null here and still gets an entry, so the
    // rows match the array in number.
    const CAnaDataqv* volume = fmri::currentVolumeOfItem(items->GetAt(i));
    CString name = volume != nullptr ? volume->name : CString();
    if (name.IsEmpty()) name.Format("Item %d", static_cast<int>(i) + 1);
    // Item data holds a colour here, not a place as in the other list, so it cannot be used to
    // find the item.
    SetItemData(AddString(name), m_crText);
  }
  return GetCount();
}

void CListBox3DSurfaceMakerGroup::MeasureItem(LPMEASUREITEMSTRUCT measureItem) { measureEntry(measureItem); }

void CListBox3DSurfaceMakerGroup::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  // The array is tested only for being bound; text and colour come from the list box itself.
  if (!validEntry(*this, drawItem) || m_pItems == nullptr) return;
  drawEntry(*this, drawItem, static_cast<COLORREF>(GetItemData(static_cast<int>(drawItem->itemID))));
}
