// The upper panes of the DICOM client frame: a tree view and a report list view, set up with
// their styles and the list's five columns; the window puts no item into either.
#pragma once

#include "afxui/Splitter.h"
#include "afxui/TreeCtrl.h"

class CTreeViewDicomClient : public CTreeView {
  DECLARE_DYNCREATE(CTreeViewDicomClient)
 public:
  CTreeViewDicomClient() = default;
  ~CTreeViewDicomClient() override;

  // The shell's small system icons as the tree's image list; 0 when the desktop offers none.
  int setSystemImageList();
  // Walks the items depth first from the one after start (null: the selected item), wrapping
  // once to the first root item, and gives the first whose text equals text exactly; null when
  // the walk comes back to the start or runs out.
  HTREEITEM findItemByText(const CString& text, HTREEITEM start);
  // The item after item in depth-first order: its first child, else its next sibling, else the
  // next sibling of the nearest ancestor that has one; null at the end.
  HTREEITEM nextItem(HTREEITEM item);

  void OnDraw(CDC*) override {}

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  DECLARE_MESSAGE_MAP()
};

class CListViewDICOMClient : public CListView {
  DECLARE_DYNCREATE(CListViewDICOMClient)
 public:
  CListViewDICOMClient() = default;
  ~CListViewDICOMClient() override;

  // The shell's small and large system icons as the list's image lists; 0 (nothing set) when
  // either is missing.
  int setSystemImageLists();

  void OnDraw(CDC*) override {}

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  DECLARE_MESSAGE_MAP()
};

// The outer splitter of the frame.
class CWndSplitqv : public CSplitterWnd {
 public:
  CWndSplitqv() = default;
  ~CWndSplitqv() override;
};
