// CTreeCtrl (a tree of text items on a tree widget) and the control views CTreeView and
// CListView, views whose whole client area is a tree or a list control.
#pragma once

#include "afxui/Controls.h"
#include "afxui/View.h"

struct _TREEITEM;
using HTREEITEM = _TREEITEM*;

// Where InsertItem puts an item, as the tree's pseudo-items.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE));

inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_EDITLABELS = 0x0008;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
inline constexpr DWORD LVS_EDITLABELS = 0x0200;
inline constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
inline constexpr int TVSIL_NORMAL = 0;
// Sent to the parent (WM_NOTIFY) after the selected item has changed, by the user or by
// SelectItem; the payload is an NMTREEVIEW.
inline constexpr UINT TVN_SELCHANGEDW = 0U - 451U;
inline constexpr UINT TVN_SELCHANGED = TVN_SELCHANGEDW;

struct TVITEM_HANDLE {
  HTREEITEM hItem = nullptr;
};
struct NMTREEVIEW {
  NMHDR hdr;
  UINT action = 0;
  TVITEM_HANDLE itemOld;
  TVITEM_HANDLE itemNew;
};
typedef NMTREEVIEW* LPNMTREEVIEW;
inline constexpr int TVSIL_STATE = 2;

class CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)
 public:
  CTreeCtrl() = default;
  ~CTreeCtrl() override;

  // Makes the tree in code as a child of parent; FALSE when it exists or cannot be made.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // A new item under parent (TVI_ROOT: a root item), after the sibling insertAfter (TVI_FIRST,
  // TVI_LAST or an item of that parent); null without a window or for a parent not in the tree.
  HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM insertAfter = TVI_LAST);
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems();
  UINT GetCount() const;
  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  BOOL ItemHasChildren(HTREEITEM item) const;
  HTREEITEM GetSelectedItem() const;
  BOOL SelectItem(HTREEITEM item);
  CString GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, LPCTSTR text);
  // The list is not owned; the previous one is returned.
  CImageList* SetImageList(CImageList* imageList, int imageListType);
  CImageList* GetImageList(int imageListType) const;

 private:
  CImageList* m_imageLists[3] = {nullptr, nullptr, nullptr};
};

// A view that is a tree control: the control fills the view and follows its size.
class CTreeView : public CView {
  DECLARE_DYNCREATE(CTreeView)
 public:
  CTreeView() = default;
  ~CTreeView() override;
  CTreeCtrl& GetTreeCtrl() { return m_tree; }
  const CTreeCtrl& GetTreeCtrl() const { return m_tree; }
  void OnDraw(CDC*) override {}

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CTreeCtrl m_tree;
};

// A view that is a list control (always a report view here).
class CListView : public CView {
  DECLARE_DYNCREATE(CListView)
 public:
  CListView() = default;
  ~CListView() override;
  CListCtrl& GetListCtrl() { return m_list; }
  const CListCtrl& GetListCtrl() const { return m_list; }
  void OnDraw(CDC*) override {}

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl m_list;
};
