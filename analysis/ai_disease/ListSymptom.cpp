// The symptom list: columns, rows and images.
#include "ListSymptom.h"

#include <iterator>
#include <new>
#include <utility>

#include "Disease.h"

namespace {

// Both image slots of a list are filled with this one icon, and refillItems asks for image 0 on
// each row.
constexpr UINT kSymptomIcon = 29002;

struct Column {
  const char* heading;
  int width;
};
const Column kColumns[] = {{"Select", 90},     {"Symptom", 90},     {"Description", 180}, {"Aware", 90},
                           {"Odds Ratio", 90}, {"Inclusive V", 90}, {"Exclusive V", 90},  {"UID", 90}};

// Zero and negative values share one text, so 0 gives "Not Aware (<=0)" while 4 gives "4 (1-10)".
CString awareText(int aware) {
  if (aware <= 0) return CString("Not Aware (<=0)");
  CString text;
  text.Format("%d (1-10)", aware);
  return text;
}

template <class T>
CString formatted(const char* format, T value) {
  CString text;
  text.Format(format, value);
  return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CListSymptom, CListCtrl)
IMPLEMENT_DYNAMIC(CListSymptomqv, CListSymptom)

CListSymptom::~CListSymptom() {
  // Both pointers stay null until refillItems makes the lists, and deleting null does nothing, so
  // a list that was never filled can be destroyed too.
  delete largeImages;
  delete smallImages;
}

// Rebuilds the rows from the disease instead of patching them, so callers run it again after a
// change. It returns 0 without a window and 1 otherwise, even when disease is null and the list is
// just emptied.
int CListSymptom::refillItems() {
  if (!GetSafeHwnd()) return 0;
  // The columns must be inserted once, since a second pass would add eight more.
  if (!filledOnce) {
    // The pairs hold the addresses of the members, so the new lists are stored in the object
    // itself.
    for (auto [images, size] : {std::pair{&largeImages, 32}, std::pair{&smallImages, 16}}) {
      if (*images) continue;
      *images = new (std::nothrow) CImageList;
      if (!*images) continue;
      (*images)->Create(size, size, ILC_COLOR16, 0, 1);
      (*images)->Add(afxui::loadIcon(kSymptomIcon));
      (*images)->Add(afxui::loadIcon(kSymptomIcon));
    }
    SetImageList(largeImages, LVSIL_NORMAL);
    SetImageList(smallImages, LVSIL_SMALL);
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
      InsertColumn(c, CString(kColumns[c].heading), LVCFMT_LEFT, kColumns[c].width, c);
    SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_ONECLICKACTIVATE);
  }
  if (!DeleteAllItems()) AfxMessageBox("Clean all items error", MB_OK);
  if (disease) {
    for (INT_PTR i = 0; i < disease->symptoms.GetSize(); ++i) {
      auto* s = static_cast<SYMPTOM_WT*>(disease->symptoms[i]);
      const int row = InsertItem(static_cast<int>(i), s->name, 0);
      if (row < 0) break;
      // The symptom remembers its row, which ties the model back to the list.
      s->listItem = row;
      SetItemText(row, 1, CString(row == disease->curSymptom ? "Active" : "Layer"));
      SetItemText(row, 2, formatted("%s", s->description));
      SetItemText(row, 3, awareText(s->aware));
      // The leading space is part of the cell text: 2.5 shows as " 2.500000".
      SetItemText(row, 4, formatted(" %f", s->oddsRatio));
      SetItemText(row, 5, formatted("%f", s->inclusiveWeight));
      SetItemText(row, 6, formatted("%f", s->exclusiveWeight));
      SetItemText(row, 7, formatted("%I64d", s->uid));
    }
  }
  // This replaces the whole extended style, so activation takes two clicks once the first fill is
  // done.
  SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE);
  filledOnce = true;
  return 1;
}
