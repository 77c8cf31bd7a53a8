// The knowledge list: columns, images and one row per record.
#include "ListOneWaveDisease.h"

#include "KbMeBase.h"
#include "ManageOneWaveDisease.h"

#include <iterator>
#include <new>
#include <utility>

namespace {

// Shows the knowledge base as a list with one row per record. fillList needs manager set and an
// existing window; it has initList make the images and columns once, clears the old rows and
// writes new ones from the records. The rows hold copies of the texts, so fillList has to run
// again after the records change.
constexpr UINT kManagerIcon = 28006;
const char* const kColumns[] = {"Name", "Select", "Waveform", "Diseases", "Note", "Author", "Protect", "UID"};

CString orElse(const CString& text, const char* empty) { return text.IsEmpty() ? CString(empty) : text; }

}  // namespace

IMPLEMENT_DYNAMIC(CListOneWaveDisease, CListCtrl)
IMPLEMENT_DYNAMIC(CListOneWaveDiseaseqv, CListOneWaveDisease)

CListOneWaveDisease::~CListOneWaveDisease() {
  delete largeImages;
  delete smallImages;
}

int CListOneWaveDisease::initList() {
  if (!GetSafeHwnd()) return 0;
  if (columnsMade) return 1;
  // Each image list gets the same icon twice, so an iconIndex of 0 or 1 finds an image.
  for (auto [images, size] : {std::pair{&largeImages, 32}, std::pair{&smallImages, 16}}) {
    if (*images) continue;
    *images = new (std::nothrow) CImageList;
    if (!*images) continue;
    (*images)->Create(size, size, ILC_COLOR16, 0, 16);
    (*images)->Add(afxui::loadIcon(kManagerIcon));
    (*images)->Add(afxui::loadIcon(kManagerIcon));
  }
  SetImageList(largeImages, LVSIL_NORMAL);
  SetImageList(smallImages, LVSIL_SMALL);
  for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
    InsertColumn(c, CString(kColumns[c]), LVCFMT_LEFT, 90, c);
  columnsMade = true;
  return 1;
}

int CListOneWaveDisease::fillList() {
  if (!manager || !GetSafeHwnd()) return 0;
  initList();
  if (!DeleteAllItems()) AfxMessageBox("Clean all items error", MB_OK);
  for (int k = 0; k < manager->getTotalAiKnowledgeItem(); ++k) {
    COneWaveDiseaseqv* r = manager->records[k];
    // A null record ends the filling, and the records after it get no row.
    if (!r) break;
    const int row = InsertItem(k, r->name, r->iconIndex);
    if (row < 0) break;
    // Keeps the row the control really gave, which need not be assumed equal to k.
    r->listRow = row;
    SetItemText(row, 1, CString(k == manager->curRecord ? "Active" : "Layer"));
    CString waveform("No Waveform");
    if (r->kbItem) waveform.Format("%s-%s", r->kbItem->chnlName, r->kbItem->chnlTypeName);
    SetItemText(row, 2, waveform);
    SetItemText(row, 3, orElse(r->getAllDiseaseName(), "No Disease"));
    SetItemText(row, 4, orElse(r->note, "No Note"));
    SetItemText(row, 5, r->author);
    CString text;
    text.Format("Protect Mode %d", r->protectMode);
    SetItemText(row, 6, text);
    text.Format("UID: %I64d", r->uid);
    SetItemText(row, 7, text);
  }
  SetExtendedStyle(LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
  return 1;
}
