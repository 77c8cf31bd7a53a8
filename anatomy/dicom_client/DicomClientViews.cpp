// The DICOM client's tree and list panes.
#include "anatomy/dicom_client/DicomClientViews.h"

#include "afxui/SystemImageList.h"

IMPLEMENT_DYNCREATE(CTreeViewDicomClient, CTreeView)

BEGIN_MESSAGE_MAP(CTreeViewDicomClient, CTreeView)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CTreeViewDicomClient::~CTreeViewDicomClient() = default;

// The base call comes first because the tree control can be styled only once its window exists;
// returning -1 makes the window's creation fail. A missing icon list is not an error, so that
// result is ignored.
int CTreeViewDicomClient::OnCreate(LPCREATESTRUCT createStruct) {
  if (CTreeView::OnCreate(createStruct) == -1) return -1;
  GetTreeCtrl().ModifyStyle(0, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
  setSystemImageList();
  return 0;
}

int CTreeViewDicomClient::setSystemImageList() {
  CImageList* small = afxui::systemImageList(true);
  if (!small) return 0;  // the tree works without icons
  GetTreeCtrl().SetImageList(small, TVSIL_NORMAL);
  return 1;
}

// For root items A (with children B and C) and D, repeated calls from A give B, C, D and then
// null.
HTREEITEM CTreeViewDicomClient::nextItem(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  if (!item) return nullptr;
  if (HTREEITEM child = tree.GetChildItem(item)) return child;
  // The climb begins at the item itself, so its own sibling is taken before any ancestor's.
  for (HTREEITEM at = item; at; at = tree.GetParentItem(at))
    if (HTREEITEM sibling = tree.GetNextSiblingItem(at)) return sibling;
  return nullptr;
}

// The start item's own text is never compared. With items A, B, C and start B, the walk tests C,
// wraps, tests A and ends on reaching B.
HTREEITEM CTreeViewDicomClient::findItemByText(const CString& text, HTREEITEM start) {
  CTreeCtrl& tree = GetTreeCtrl();
  if (!start) start = tree.GetSelectedItem();
  bool wrapped = false;
  HTREEITEM at = start ? nextItem(start) : tree.GetRootItem();
  if (!start) wrapped = true;  // the walk starts at the first root item: nothing to wrap to
  for (;;) {
    if (!at) {
      if (wrapped) return nullptr;
      wrapped = true;
      at = tree.GetRootItem();
      if (!at) return nullptr;
    }
    // Ends the walk after one full round; without this test a tree with no match would only stop
    // at the end of the second pass.
    if (start && at == start) return nullptr;
    if (tree.GetItemText(at) == text) return at;
    at = nextItem(at);
  }
}

IMPLEMENT_DYNCREATE(CListViewDICOMClient, CListView)

BEGIN_MESSAGE_MAP(CListViewDICOMClient, CListView)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CListViewDICOMClient::~CListViewDICOMClient() = default;

int CListViewDICOMClient::OnCreate(LPCREATESTRUCT createStruct) {
  if (CListView::OnCreate(createStruct) == -1) return -1;
  CListCtrl& list = GetListCtrl();
  // ModifyStyle removes nothing here (first argument 0), so the styles added in the three calls
  // accumulate.
  list.ModifyStyle(0, LVS_EDITLABELS);
  static const struct {
    const char* heading;
    int format;
  } columns[] = {{"ID", LVCFMT_LEFT},
                 {"Patient", LVCFMT_RIGHT},
                 {"Doctor", LVCFMT_LEFT},
                 {"Receive time", LVCFMT_LEFT},
                 {"State", LVCFMT_LEFT}};
  int index = 0;
  // The running index keeps the columns in table order, each 100 wide.
  for (const auto& c : columns) list.InsertColumn(index++, CString(c.heading), c.format, 100);
  // Must be set before the image lists are attached: a list control without this style destroys
  // its image lists along with itself, and these belong to the system.
  list.ModifyStyle(0, LVS_SHAREIMAGELISTS);
  list.ModifyStyle(0, LVS_REPORT | LVS_ALIGNLEFT);
  setSystemImageLists();
  return 0;
}

int CListViewDICOMClient::setSystemImageLists() {
  CImageList* small = afxui::systemImageList(true);
  CImageList* large = afxui::systemImageList(false);
  // Both lists are fetched before either is set, so the view never ends up with only one of them.
  if (!small || !large) return 0;
  // Shared lists (LVS_SHAREIMAGELISTS): the view never destroys them.
  GetListCtrl().SetImageList(small, LVSIL_SMALL);
  GetListCtrl().SetImageList(large, LVSIL_NORMAL);
  return 1;
}

CWndSplitqv::~CWndSplitqv() = default;
