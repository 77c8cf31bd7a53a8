// The rows of the waveform coherence managers' lists.
#include "analysis/channel_coherence/CohManagerLists.h"

#include "analysis/channel_coherence/GroupMeegCxcFace.h"
#include "analysis/channel_coherence/SnsCohFace.h"

#include "afx/MessageBox.h"
#include "afxui/Wnd.h"

#include <algorithm>

namespace cohlists {

// Each pointer doubles as the made-already flag: a non-null image list is reused, so a second call
// only attaches it again.
void attachImages(CListCtrl& list, CImageList*& large, CImageList*& small) {
  const auto make = [](CImageList*& images, int size) {
    if (images) return;
    images = new CImageList;
    images->Create(size, size, ILC_COLOR16, 0, 2);
    // The order of the two Add calls fixes the image indices, which the rows pick with `shown ? 1
    // : 0`; swapping them would swap the icons.
    images->Add(afxui::loadIcon(IDI_HIDDEN));
    images->Add(afxui::loadIcon(IDI_SHOWN));
  };
  make(large, 32);
  make(small, 16);
  list.SetImageList(large, LVSIL_NORMAL);
  list.SetImageList(small, LVSIL_SMALL);
}

void releaseImages(CListCtrl& list, CImageList*& large, CImageList*& small) {
  // Detached first, so the control never refers to a deleted image list. The pointers are nulled
  // so that a later attachImages makes new lists and a second release deletes nothing.
  list.SetImageList(nullptr, LVSIL_SMALL);
  list.SetImageList(nullptr, LVSIL_NORMAL);
  delete small;
  small = nullptr;
  delete large;
  large = nullptr;
}

void setColumns(CListCtrl& list, const char* const* headings, int count) {
  // The remaining columns move down after each deletion, so column 0 is deleted until the call
  // fails because none is left.
  while (list.DeleteColumn(0)) {
  }
  for (int c = 0; c < count; ++c) list.InsertColumn(c, headings[c], LVCFMT_LEFT, 90, c);
}

}  // namespace cohlists

namespace {

// `format` must hold exactly one conversion for a double; "%f" turns 0.25 into "0.250000".
CString fmt(const char* format, double v) {
  CString s;
  s.Format(format, v);
  return s;
}

CString fmtInt(long long v) {
  CString s;
  s.Format("%lld", v);
  return s;
}

}  // namespace

IMPLEMENT_DYNAMIC(CListSnsCohFaceqv, CListCtrl)
IMPLEMENT_DYNAMIC(CListSnsCohDataqv, CListCtrl)
IMPLEMENT_DYNAMIC(CListGrpTrlCxcData, CListCtrl)
IMPLEMENT_DYNAMIC(CListGrpTrlCxcDataqv, CListGrpTrlCxcData)

CListSnsCohFaceqv::~CListSnsCohFaceqv() {
  // The images go while the list window still exists, because detaching them needs the control.
  cohlists::releaseImages(*this, m_pLargeImages, m_pSmallImages);
  DestroyWindow();
}

int CListSnsCohFaceqv::addClassRow(int cls) {
  if (!m_pPackage || cls < 0 || cls > 2) return 0;
  // The slot is read directly: listing a class does not make it current.
  CSnsCohDataqv* d = m_pPackage->cohData[cls];
  if (!d) return 0;
  const int row = InsertItem(GetItemCount(), d->name, d->shown ? 1 : 0);
  if (row < 0) return 0;
  // Stored before the cells are filled, so after a failed cell the row stays in the list and the
  // dataset still points to it.
  d->listRow = row;
  const CString cells[] = {d->computeInfo,          fmt("%f", d->latencyStart), fmt("%f", d->latencyEnd),
                           fmtInt(d->rowTotal),     fmtInt(d->currentRow),      fmtInt(d->currentColumn)};
  // InsertItem has filled column 0 with the name, so cell c goes to column c + 1 and the list
  // needs seven columns.
  for (int c = 0; c < 6; ++c) {
    if (!SetItemText(row, c + 1, cells[c])) return 0;
  }
  return 1;
}

int CListSnsCohFaceqv::refillClasses() {
  DeleteAllItems();
  if (!m_pPackage) return 0;
  // The result is ignored so that an empty slot doesn't stop the later classes. With only classes
  // 0 and 2 filled, class 2 lands in row 1: a row number is not a class number, and listRow keeps
  // the link.
  for (int k = 0; k < 3; ++k) addClassRow(k);
  return 1;
}

BEGIN_MESSAGE_MAP(CListSnsCohDataqv, CListCtrl)
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CListSnsCohDataqv::OnColumnClick)
END_MESSAGE_MAP()

CListSnsCohDataqv::~CListSnsCohDataqv() {
  cohlists::releaseImages(*this, m_pLargeImages, m_pSmallImages);
  DestroyWindow();
}

int CListSnsCohDataqv::refillPairs() {
  // Without a dataset the list is emptied, so no rows of a deleted dataset stay behind.
  DeleteAllItems();
  CSnsCohDataqv* d = m_pDataset;
  if (!d) return 0;
  // A dataset without matrices or with its current row out of range counts as success with an
  // empty list.
  if (!d->matrices || d->currentRow < 0 || d->currentRow >= d->rowTotal) return 1;
  // The slice is clamped for reading the value only: with 100 slices and selectStart 120, slice 99
  // is read while the column still shows 120. Without slices t is 0, as clamp must not get an
  // upper bound of -1.
  const INT64 t = d->timeTotal > 0 ? std::clamp<INT64>(d->selectStart, 0, d->timeTotal - 1) : 0;
  // Every column of the current row, whether or not the matrix is square.
  for (INT64 c = 0; c < d->columnTotal; ++c) {
    const CWavChnlChnlDataqv* cell = d->cellAt(d->currentRow, c);
    if (!cell) break;
    CString text;
    // Pair names count from 1, so column 0 is "CxC1".
    text.Format("CxC%lld", c + 1);
    const int row = InsertItem(GetItemCount(), text, d->shown ? 1 : 0);
    if (row < 0) break;
    const CString cells[] = {fmtInt(cell->rowChannel), fmtInt(cell->colChannel), fmtInt(d->timeTotal),
                             fmtInt(d->selectStart), fmt("%f", d->getValue(t, d->currentRow, c))};
    for (int k = 0; k < 5; ++k) {
      if (!SetItemText(row, k + 1, cells[k])) break;
    }
  }
  return 1;
}

// A click on a heading doesn't sort; it rebuilds the rows from the dataset's present values.
void CListSnsCohDataqv::OnColumnClick(NMHDR*, LRESULT* result) {
  refillPairs();
  *result = 0;
}

CListGrpTrlCxcData::~CListGrpTrlCxcData() {
  cohlists::releaseImages(*this, m_pLargeImages, m_pSmallImages);
  DestroyWindow();
}

// Needs m_pGroup set; refillGroup checks it before calling.
int CListGrpTrlCxcData::addDatasetRow(int position) {
  CSnsCohDataqv* d = m_pGroup->getCoherenceData(position);
  if (!d) return 0;
  const int row = InsertItem(GetItemCount(), d->name, d->shown ? 1 : 0);
  if (row < 0) return 0;
  d->listRow = row;
  CString frame, latency, frequency;
  frame.Format("%lld: (%lld->%lld", d->timeTotal, d->selectStart, d->selectEnd);
  // The dataset keeps its latencies in seconds; the column shows milliseconds.
  latency.Format("%.3f->%.3f", d->latencyStart * 1000.0, d->latencyEnd * 1000.0);
  frequency.Format("%.3f->%.3f", d->freqLow, d->freqHigh);
  const CString cells[] = {position == m_pGroup->currentPosition ? CString("Active") : CString("Layer"),
                           d->shown ? CString("Show") : CString("Hide"), frame, latency, frequency,
                           d->computeInfo};
  for (int c = 0; c < 6; ++c) {
    if (!SetItemText(row, c + 1, cells[c])) return 0;
  }
  return 1;
}

int CListGrpTrlCxcData::refillGroup() {
  // Deleted before the group is checked, so a list without a group ends up empty. If deleting
  // fails, the new rows follow the old ones.
  if (!DeleteAllItems()) AfxMessageBox("Clean all items error");
  if (!m_pGroup) return 0;
  const int n = static_cast<int>(m_pGroup->getTotalCohDataset());
  for (int i = 0; i < n; ++i) {
    // Stopping here leaves no gaps, so after a successful clearing row i is the dataset at
    // position i.
    if (!addDatasetRow(i)) return 0;
  }
  SetExtendedStyle(LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
  return 1;
}

std::vector<int> CListGrpTrlCxcData::selectedRows() const {
  std::vector<int> rows;
  for (int r = 0; r < GetItemCount(); ++r) {
    if (GetItemState(r, LVIS_SELECTED) & LVIS_SELECTED) rows.push_back(r);
  }
  return rows;
}
