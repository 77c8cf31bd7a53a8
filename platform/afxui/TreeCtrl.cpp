// The tree control on a QTreeWidget (items are its QTreeWidgetItems) and the control views.
#include "afxui/TreeCtrl.h"

#include "afxui/Frame.h"
#include "afxui/detail/WindowImpl.h"

#include <QHeaderView>
#include <QTreeWidget>

using namespace afxui::detail;

namespace {

// Wraps a QTreeWidget so that an HTREEITEM is the address of a QTreeWidgetItem. Handles passed in
// are searched for in the tree before they are followed, so an address that is not there is
// refused. Create builds the widget, registers it with the parent window and reports selection
// changes to that parent; before it has run, the item methods find no tree and fail. Each of the
// two views creates its control in OnCreate and resizes it in OnSize.
QTreeWidget* treeOf(HWND handle) { return widgetAs<QTreeWidget>(handle); }

QTreeWidgetItem* itemOf(HTREEITEM item) { return reinterpret_cast<QTreeWidgetItem*>(item); }
HTREEITEM handleOf(QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(item); }

// These handles are fixed numbers cast to pointers, so they must be sorted out before a handle is
// treated as an item.
bool pseudo(HTREEITEM item) { return item == TVI_ROOT || item == TVI_FIRST || item == TVI_LAST; }

// The item when it belongs to the tree; null for a pseudo-item, null, or a stray pointer.
QTreeWidgetItem* member(QTreeWidget* tree, HTREEITEM item) {
  if (!tree || !item || pseudo(item)) return nullptr;
  QTreeWidgetItem* wanted = itemOf(item);
  // Only addresses are compared, so a stale pointer is never read. The walk covers the tree item
  // by item: each lookup costs time in proportion to the item count, and a loop over
  // GetNextSiblingItem pays that at every step.
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if (*it == wanted) return wanted;
  return nullptr;
}

// A child control of a view that fills it.
BOOL makeChild(CWnd& control, afxui::Control kind, DWORD style, CWnd* parent, UINT id) {
  WindowImpl* parentImpl = implOf(parent->GetSafeHwnd());
  if (!parentImpl) return FALSE;
  // The control starts with an empty rectangle; the caller gives it its size through fill.
  WindowImpl* c = createChildControl(parentImpl, kind, CString(), style | WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0},
                                     static_cast<int>(id));
  return c && control.Attach(c->handle);
}

void fill(CWnd& control, int cx, int cy) {
  if (QWidget* w = widgetOf(control.GetSafeHwnd())) w->setGeometry(0, 0, std::max(0, cx), std::max(0, cy));
}

}  // namespace

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

CTreeCtrl::~CTreeCtrl() = default;

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (m_hWnd || !parent) return FALSE;
  WindowImpl* parentImpl = implOf(parent->GetSafeHwnd());
  if (!parentImpl || !parentImpl->widget) return FALSE;
  auto* tree = new QTreeWidget(clientWidgetOf(parentImpl));
  tree->setHeaderHidden(true);
  tree->setColumnCount(1);
  tree->setRootIsDecorated((style & TVS_LINESATROOT) != 0);
  tree->setGeometry(rect.left, rect.top, std::max(0, static_cast<int>(rect.right - rect.left)),
                    std::max(0, static_cast<int>(rect.bottom - rect.top)));
  // A child control of its window: released with it, as the controls of a dialog are.
  WindowImpl* impl = createWindowImpl(tree);
  impl->id = static_cast<int>(id);
  // The visible bit is left out of the record here; the widget itself is shown or hidden as the
  // last step, after it is attached and connected.
  impl->style = style & ~WS_VISIBLE;
  impl->parent = parentImpl;
  parentImpl->children.push_back(impl);
  if (!Attach(impl->handle)) return FALSE;
  // The parent hears of every change of the selected item, as from TVN_SELCHANGED.
  const HWND handle = impl->handle;
  // The handler keeps the handle and looks the window up at each signal, so a change that arrives
  // when the handle no longer resolves is dropped. Passing the tree as context ends the connection
  // with the widget.
  QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                   [handle](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                     WindowImpl* self = implOf(handle);
                     if (!self) return;
                     // Lives on the stack for this one notification, so a receiver must copy what
                     // it needs. Either item handle is null when there was no current item before
                     // or is none now.
                     NMTREEVIEW nm;
                     nm.itemOld.hItem = handleOf(before);
                     nm.itemNew.hItem = handleOf(now);
                     notifyParent(self, &nm.hdr, TVN_SELCHANGEDW);
                   });
  tree->setVisible((style & WS_VISIBLE) != 0);
  return TRUE;
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM insertAfter) {
  QTreeWidget* tree = treeOf(m_hWnd);
  if (!tree) return nullptr;
  // Null stands for the root level, whose items are counted, indexed and inserted through the
  // widget instead of a parent item.
  QTreeWidgetItem* under = nullptr;
  if (parent && parent != TVI_ROOT) {
    under = member(tree, parent);
    if (!under) return nullptr;
  }
  auto* item = new QTreeWidgetItem(QStringList(toQ(CString(text ? text : u""))));
  const int count = under ? under->childCount() : tree->topLevelItemCount();
  int at = count;
  if (insertAfter == TVI_FIRST) {
    at = 0;
  } else if (insertAfter && insertAfter != TVI_LAST && !pseudo(insertAfter)) {
    QTreeWidgetItem* after = member(tree, insertAfter);
    // -1 covers both an item not in the tree and one under another parent; the new item is then
    // appended. With siblings A, B, C and insertAfter B the index is 1, so the new item goes in at
    // 2, before C.
    const int index = !after ? -1 : under ? under->indexOfChild(after) : tree->indexOfTopLevelItem(after);
    if (index >= 0) at = index + 1;
  }
  if (under) under->insertChild(at, item);
  else tree->insertTopLevelItem(at, item);
  return handleOf(item);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
  QTreeWidget* tree = treeOf(m_hWnd);
  if (item == TVI_ROOT) return DeleteAllItems();
  QTreeWidgetItem* it = member(tree, item);
  if (!it) return FALSE;
  // Qt's item destructor unlinks the item from the tree and deletes its whole subtree, so handles
  // to its descendants die with it.
  delete it;
  return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
  QTreeWidget* tree = treeOf(m_hWnd);
  if (!tree) return FALSE;
  tree->clear();
  return TRUE;
}

UINT CTreeCtrl::GetCount() const {
  QTreeWidget* tree = treeOf(m_hWnd);
  if (!tree) return 0;
  UINT n = 0;
  // Counts items at every depth, those in collapsed branches included.
  for (QTreeWidgetItemIterator it(tree); *it; ++it) ++n;
  return n;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
  QTreeWidget* tree = treeOf(m_hWnd);
  return tree && tree->topLevelItemCount() > 0 ? handleOf(tree->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
  QTreeWidget* tree = treeOf(m_hWnd);
  if (item == TVI_ROOT) return GetRootItem();
  QTreeWidgetItem* it = member(tree, item);
  return it && it->childCount() > 0 ? handleOf(it->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
  QTreeWidget* tree = treeOf(m_hWnd);
  QTreeWidgetItem* it = member(tree, item);
  if (!it) return nullptr;
  // A root item has no parent item, so its siblings are found through the widget further down.
  if (QTreeWidgetItem* up = it->parent()) {
    const int i = up->indexOfChild(it);
    return i + 1 < up->childCount() ? handleOf(up->child(i + 1)) : nullptr;
  }
  const int i = tree->indexOfTopLevelItem(it);
  return i + 1 < tree->topLevelItemCount() ? handleOf(tree->topLevelItem(i + 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
  QTreeWidgetItem* it = member(treeOf(m_hWnd), item);
  // A root item gives null, not TVI_ROOT, the same answer as for a handle that is not in the tree.
  return it ? handleOf(it->parent()) : nullptr;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  QTreeWidgetItem* it = member(treeOf(m_hWnd), item);
  return it && it->childCount() > 0;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
  QTreeWidget* tree = treeOf(m_hWnd);
  return tree ? handleOf(tree->currentItem()) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
  QTreeWidget* tree = treeOf(m_hWnd);
  if (!tree) return FALSE;
  // Null clears the selection and counts as success, while TVI_ROOT and the other pseudo-items
  // fail in the lookup below.
  if (!item) {
    tree->setCurrentItem(nullptr);
    return TRUE;
  }
  QTreeWidgetItem* it = member(tree, item);
  if (!it) return FALSE;
  tree->setCurrentItem(it);
  return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  QTreeWidgetItem* it = member(treeOf(m_hWnd), item);
  return it ? fromQ(it->text(0)) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text) {
  QTreeWidgetItem* it = member(treeOf(m_hWnd), item);
  if (!it) return FALSE;
  it->setText(0, toQ(CString(text ? text : u"")));
  return TRUE;
}

CImageList* CTreeCtrl::SetImageList(CImageList* imageList, int imageListType) {
  // 0 to 2 are the slots of m_imageLists. A null result means either a type outside them or a slot
  // that was empty.
  if (imageListType < 0 || imageListType > 2) return nullptr;
  CImageList* old = m_imageLists[imageListType];
  m_imageLists[imageListType] = imageList;
  return old;
}

CImageList* CTreeCtrl::GetImageList(int imageListType) const {
  return imageListType >= 0 && imageListType <= 2 ? m_imageLists[imageListType] : nullptr;
}

// ---- control views ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTreeView, CView)

BEGIN_MESSAGE_MAP(CTreeView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CTreeView::~CTreeView() = default;

int CTreeView::OnCreate(LPCREATESTRUCT createStruct) {
  if (CView::OnCreate(createStruct) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  // Returning -1 from the WM_CREATE handler makes the creation of the view's window fail, so a
  // view doesn't come up without its tree.
  return m_tree.Create(WS_CHILD | WS_VISIBLE, client, this, AFX_IDW_PANE_FIRST) ? 0 : -1;
}

void CTreeView::OnSize(UINT, int cx, int cy) { fill(m_tree, cx, cy); }

IMPLEMENT_DYNCREATE(CListView, CView)

BEGIN_MESSAGE_MAP(CListView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CListView::~CListView() = default;

int CListView::OnCreate(LPCREATESTRUCT createStruct) {
  if (CView::OnCreate(createStruct) == -1) return -1;
  if (!makeChild(m_list, afxui::Control::ListView, LVS_REPORT, this, AFX_IDW_PANE_FIRST)) return -1;
  CRect client;
  GetClientRect(&client);
  // makeChild left the control with an empty rectangle; without this it would have no area until
  // the next OnSize.
  fill(m_list, client.Width(), client.Height());
  return 0;
}

void CListView::OnSize(UINT, int cx, int cy) { fill(m_list, cx, cy); }
