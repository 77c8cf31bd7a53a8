// Static splitters in a frame (pane places, nested splitters, bar drags, the panes' views going
// with the frame) and the tree control with its control views.
#include "afxui/Splitter.h"

#include "afxui/DocTemplate.h"
#include "afxui/Frame.h"
#include "afxui/TreeCtrl.h"
#include "afxui/Ui.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

int g_liveViews = 0;

class CCountedView : public CView {
  DECLARE_DYNCREATE(CCountedView)
 public:
  CCountedView() { ++g_liveViews; }
  ~CCountedView() override { --g_liveViews; }
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CCountedView, CView)

// Two rows; the upper row split into two columns, as a browser over a log.
class CSplitFrame : public CFrameWnd {
 public:
  CSplitterWnd outer;
  CSplitterWnd inner;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override {
    if (!outer.CreateStatic(this, 2, 1)) return FALSE;
    if (!outer.CreateView(1, 0, RUNTIME_CLASS(CCountedView), CSize(0, 0), context)) return FALSE;
    if (!inner.CreateStatic(&outer, 1, 2, WS_CHILD | WS_VISIBLE | WS_BORDER, outer.IdFromRowCol(0, 0))) return FALSE;
    if (!inner.CreateView(0, 0, RUNTIME_CLASS(CTreeView), CSize(200, 100), context)) return FALSE;
    if (!inner.CreateView(0, 1, RUNTIME_CLASS(CListView), CSize(200, 100), context)) return FALSE;
    outer.SetRowInfo(0, 300, 50);
    outer.SetRowInfo(1, 100, 50);
    return TRUE;
  }
};

// The pane's rectangle in its splitter's client coordinates.
CRect paneRect(CWnd* pane) {
  CRect r;
  if (!pane) return r;
  pane->GetWindowRect(&r);
  pane->GetParent()->ScreenToClient(&r);
  return r;
}

TEST(Splitter, PanesFollowTheirRowsAndColumnsAndGoWithTheFrame) {
  g_liveViews = 0;
  auto* frame = new CSplitFrame;
  ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
  frame->ShowWindow(SW_SHOW);
  frame->MoveWindow(0, 0, 600, 500);
  afxui::processEvents();
  CSplitterWnd& outer = frame->outer;
  CSplitterWnd& inner = frame->inner;
  EXPECT_EQ(outer.GetPane(0, 0), &inner);
  EXPECT_EQ(outer.GetPane(0, 0)->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
  EXPECT_EQ(outer.GetPane(1, 0)->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST) + 16);
  EXPECT_EQ(inner.GetPane(0, 1)->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST) + 1);
  EXPECT_NE(dynamic_cast<CTreeView*>(inner.GetPane(0, 0)), nullptr);
  EXPECT_NE(dynamic_cast<CListView*>(inner.GetPane(0, 1)), nullptr);
  EXPECT_EQ(outer.GetPane(2, 0), nullptr);
  EXPECT_EQ(outer.GetPane(-1, 0), nullptr);
  EXPECT_FALSE(outer.CreateView(1, 0, RUNTIME_CLASS(CCountedView), CSize(0, 0), nullptr));  // taken
  EXPECT_FALSE(outer.CreateView(0, 3, RUNTIME_CLASS(CCountedView), CSize(0, 0), nullptr));

  // The splitter fills the frame's client area; the first row gets its ideal height, the last
  // row the rest after the bar.
  CRect client;
  outer.GetClientRect(&client);
  ASSERT_GT(client.Height(), 400);
  int current = 0, minimum = 0;
  outer.GetRowInfo(0, current, minimum);
  EXPECT_EQ(current, 300);
  EXPECT_EQ(minimum, 50);
  outer.GetRowInfo(1, current, minimum);
  EXPECT_EQ(current, client.Height() - 300 - CSplitterWnd::kBarSize);
  const CRect log = paneRect(outer.GetPane(1, 0));
  EXPECT_EQ(log.top, 300 + CSplitterWnd::kBarSize);
  EXPECT_EQ(log.Width(), client.Width());
  EXPECT_EQ(paneRect(inner.GetPane(0, 0)).Width(), 200);
  EXPECT_EQ(paneRect(inner.GetPane(0, 1)).left, 200 + CSplitterWnd::kBarSize);

  // Dragging the bar between the rows by 40 pixels moves it; a point on no bar does nothing.
  EXPECT_TRUE(outer.dragBar(CPoint(10, 302), CPoint(10, 342)));
  outer.GetRowInfo(0, current, minimum);
  EXPECT_EQ(current, 340);
  EXPECT_FALSE(outer.dragBar(CPoint(10, 100), CPoint(10, 150)));
  // A row squeezed below its minimum is hidden.
  outer.SetRowInfo(0, 30, 50);
  outer.RecalcLayout();
  outer.GetRowInfo(0, current, minimum);
  EXPECT_EQ(current, 0);

  EXPECT_EQ(g_liveViews, 1);
  frame->DestroyWindow();  // deletes the frame, its splitters and their views
  afxui::processEvents();
  EXPECT_EQ(g_liveViews, 0);
}

TEST(Splitter, RefusesBadGrids) {
  CSplitterWnd lone;
  EXPECT_FALSE(lone.CreateStatic(nullptr, 1, 1));
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
  CSplitterWnd s;
  EXPECT_FALSE(s.CreateStatic(frame, 0, 1));
  EXPECT_FALSE(s.CreateStatic(frame, 1, 17));
  EXPECT_TRUE(s.CreateStatic(frame, 1, 1));
  EXPECT_FALSE(s.CreateStatic(frame, 1, 1));  // exists
  CSplitterWnd nested;
  EXPECT_FALSE(nested.CreateStatic(&s, 1, 1, WS_CHILD, s.IdFromRowCol(0, 4)));  // no such pane
  s.DestroyWindow();
  frame->DestroyWindow();
}

TEST(TreeCtrl, ItemsKeepTheirPlacesAndStrayHandlesAreRefused) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_LINESATROOT, CRect(0, 0, 100, 100), frame, 7));
  const HTREEITEM a = tree.InsertItem(u"a");
  const HTREEITEM c = tree.InsertItem(u"c");
  const HTREEITEM b = tree.InsertItem(u"b", TVI_ROOT, a);
  const HTREEITEM first = tree.InsertItem(u"first", TVI_ROOT, TVI_FIRST);
  const HTREEITEM a1 = tree.InsertItem(u"a1", a);
  const HTREEITEM a2 = tree.InsertItem(u"a2", a);
  EXPECT_EQ(tree.GetCount(), 6u);
  EXPECT_EQ(tree.GetRootItem(), first);
  EXPECT_EQ(tree.GetNextSiblingItem(first), a);
  EXPECT_EQ(tree.GetNextSiblingItem(a), b);
  EXPECT_EQ(tree.GetNextSiblingItem(b), c);
  EXPECT_EQ(tree.GetNextSiblingItem(c), nullptr);
  EXPECT_EQ(tree.GetChildItem(a), a1);
  EXPECT_EQ(tree.GetNextSiblingItem(a1), a2);
  EXPECT_EQ(tree.GetParentItem(a2), a);
  EXPECT_EQ(tree.GetParentItem(a), nullptr);
  EXPECT_TRUE(tree.ItemHasChildren(a));
  EXPECT_FALSE(tree.ItemHasChildren(b));
  EXPECT_EQ(tree.GetItemText(a2), CString("a2"));
  EXPECT_TRUE(tree.SelectItem(b));
  EXPECT_EQ(tree.GetSelectedItem(), b);
  // A handle that is not an item of this tree.
  int stray = 0;
  const auto bogus = reinterpret_cast<HTREEITEM>(&stray);
  EXPECT_EQ(tree.InsertItem(u"x", bogus), nullptr);
  EXPECT_EQ(tree.GetItemText(bogus), CString());
  EXPECT_FALSE(tree.SelectItem(bogus));
  EXPECT_TRUE(tree.DeleteItem(a));
  EXPECT_EQ(tree.GetCount(), 3u);
  EXPECT_FALSE(tree.DeleteItem(a1));  // went with its parent
  EXPECT_TRUE(tree.DeleteAllItems());
  EXPECT_EQ(tree.GetRootItem(), nullptr);
  frame->DestroyWindow();
  afxui::processEvents();
  EXPECT_EQ(tree.GetSafeHwnd(), nullptr);
  EXPECT_EQ(tree.InsertItem(u"late"), nullptr);
}

// A frame that keeps the selection changes its tree reports.
class CTreeFrame : public CFrameWnd {
 public:
  std::vector<std::pair<HTREEITEM, HTREEITEM>> changes;

 protected:
  afx_msg void OnSelChanged(NMHDR* header, LRESULT* result) {
    auto* nm = reinterpret_cast<NMTREEVIEW*>(header);
    changes.emplace_back(nm->itemOld.hItem, nm->itemNew.hItem);
    *result = 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTreeFrame, CFrameWnd)
  ON_NOTIFY(TVN_SELCHANGED, 7, &CTreeFrame::OnSelChanged)
END_MESSAGE_MAP()

TEST(TreeCtrl, TheParentHearsOfEverySelectionChange) {
  auto* frame = new CTreeFrame;
  ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_LINESATROOT, CRect(0, 0, 100, 100), frame, 7));
  const HTREEITEM a = tree.InsertItem(u"a");
  const HTREEITEM b = tree.InsertItem(u"b");
  frame->changes.clear();
  ASSERT_TRUE(tree.SelectItem(a));
  ASSERT_TRUE(tree.SelectItem(b));
  ASSERT_TRUE(tree.SelectItem(b));  // no change, no notice
  const std::vector<std::pair<HTREEITEM, HTREEITEM>> expected{{nullptr, a}, {a, b}};
  EXPECT_EQ(frame->changes, expected);
  // Going with its window while an item is selected tells nobody that is gone.
  frame->DestroyWindow();
  afxui::processEvents();
  EXPECT_EQ(tree.GetSafeHwnd(), nullptr);
}

}  // namespace
