// MFC's control classes (buttons, edits, statics, combo and list boxes, the report-view list
// control, image lists, slider and progress bar) over the controls a dialog template made.
// Bind one to a control with DDX_Control (or SubclassDlgItem); until then its calls do nothing.
// Create makes the control in code, as a child of any window (a toolbar, a dialog bar); the
// rectangle is in the parent's client pixels, and the control sends its notifications to it.
#pragma once

#include "afxui/DialogTemplate.h"
#include "afxui/Wnd.h"

#include "afx/Collections.h"

typedef ULONG_PTR DWORD_PTR;
typedef int* LPINT;

inline constexpr int CB_OKAY = 0, CB_ERR = -1, CB_ERRSPACE = -2, LB_OKAY = 0, LB_ERR = -1, LB_ERRSPACE = -2;

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCheck() const;  // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE
  void SetCheck(int check);
  UINT GetButtonStyle() const;
  // The icon a BS_ICON button shows instead of its text; the previous one.
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;
};

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);  // ES_MULTILINE for several lines
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void GetSel(int& start, int& end) const;
  void ReplaceSel(const CString& text, BOOL canUndo = FALSE);
  void SetLimitText(UINT maxChars);
  void LimitText(int maxChars = 0) { SetLimitText(static_cast<UINT>(maxChars)); }
  UINT GetLimitText() const;
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  int GetLineCount() const;
};

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 public:
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
};

// Drop-down (editable) or drop-down list combo box. Programmatic changes send no CBN_SELCHANGE,
// as in Win32; the user's choice does.
class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  // CBS_DROPDOWNLIST for a choose-only box, else editable.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int AddString(const CString& text);  // sorted when the box has CBS_SORT
  int InsertString(int index, const CString& text);  // -1 appends
  int DeleteString(UINT index);                       // remaining count, or CB_ERR
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int select);  // -1 clears; CB_ERR for -1 or an index out of range
  int GetLBText(int index, LPTSTR buffer) const;
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;
  // Case-insensitive prefix search after `startAfter` (-1: from the top), wrapping around.
  int FindString(int startAfter, const CString& prefix) const;
  int FindStringExact(int startAfter, const CString& text) const;
  int SelectString(int startAfter, const CString& prefix);  // selects FindString's match
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  BOOL LimitText(int maxChars);
  BOOL GetDroppedState() const { return FALSE; }
  // The width of the drop-down list in pixels: never below the box's own width. CB_ERR
  // without a box.
  int SetDroppedWidth(UINT width);
  int GetDroppedWidth() const;
  // The width in pixels by which the list can be scrolled sideways (0: not at all).
  void SetHorizontalExtent(UINT extent);
  UINT GetHorizontalExtent() const;
};

// With LBS_OWNERDRAWFIXED or LBS_OWNERDRAWVARIABLE the box paints no entry itself: each visible
// entry is drawn by WM_DRAWITEM to the box's parent, which reflects it to the box's own object
// (DrawItem) unless it handles it itself; ODA_SELECT or ODA_FOCUS says that only the selection or
// the focus changed since the entry was drawn last. The entries' height comes from
// WM_MEASUREITEM (MeasureItem): once for a fixed box (and again when another object is bound
// to it), per entry for a variable one.
class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  // The entry's picture: the default draws its text in the system's window, highlight and
  // grey text colours, with the focus rectangle.
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  // The entry's height: the default keeps the height it comes with (the font's).
  virtual void MeasureItem(LPMEASUREITEMSTRUCT measureItem);

  int AddString(const CString& text);
  int InsertString(int index, const CString& text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int select);
  int GetText(int index, LPTSTR buffer) const;
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  int FindString(int startAfter, const CString& prefix) const;
  int FindStringExact(int startAfter, const CString& text) const;
  int SelectString(int startAfter, const CString& prefix);
  int SetItemData(int index, DWORD_PTR data);
  DWORD_PTR GetItemData(int index) const;
  // Multiple-selection boxes.
  int GetSel(int index) const;
  int SetSel(int index, BOOL select = TRUE);
  int GetSelCount() const;
  int GetSelItems(int maxItems, LPINT items) const;

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// Image lists.
struct HIMAGELIST__;
typedef HIMAGELIST__* HIMAGELIST;

inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLORDDB = 0x00FE;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR16 = 0x0010;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;

class CImageList : public CObject {
 public:
  CImageList();
  ~CImageList() override;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  BOOL DeleteImageList();
  int Add(HICON icon);  // index of the new image, -1 without a list or icon
  BOOL Remove(int index);
  int Replace(int index, HICON icon);
  int GetImageCount() const;
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }
  // The resource id of the icon at index (0 when it has none); lets tests check the contents.
  UINT iconIdAt(int index) const;

  HIMAGELIST m_hImageList = nullptr;
};

// List control.
inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr UINT LVCF_SUBITEM = 0x0008;
inline constexpr UINT LVCFMT_LEFT = 0x0000;
inline constexpr UINT LVCFMT_RIGHT = 0x0001;
inline constexpr UINT LVCFMT_CENTER = 0x0002;
inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;
inline constexpr UINT LVSIL_NORMAL = 0;
inline constexpr UINT LVSIL_SMALL = 1;
inline constexpr UINT LVSIL_STATE = 2;
inline constexpr UINT LVS_EX_GRIDLINES = 0x00000001;
inline constexpr UINT LVS_EX_SUBITEMIMAGES = 0x00000002;
inline constexpr UINT LVS_EX_CHECKBOXES = 0x00000004;
inline constexpr UINT LVS_EX_TRACKSELECT = 0x00000008;
inline constexpr UINT LVS_EX_HEADERDRAGDROP = 0x00000010;
inline constexpr UINT LVS_EX_FULLROWSELECT = 0x00000020;
inline constexpr UINT LVS_EX_ONECLICKACTIVATE = 0x00000040;
inline constexpr UINT LVS_EX_TWOCLICKACTIVATE = 0x00000080;
inline constexpr UINT LVS_EX_FLATSB = 0x00000100;
inline constexpr UINT LVS_EX_REGIONAL = 0x00000200;
inline constexpr UINT LVS_EX_INFOTIP = 0x00000400;
inline constexpr UINT LVS_EX_UNDERLINEHOT = 0x00000800;
inline constexpr UINT LVS_EX_UNDERLINECOLD = 0x00001000;
inline constexpr UINT LVS_EX_LABELTIP = 0x00004000;
inline constexpr UINT LVS_EX_DOUBLEBUFFER = 0x00010000;

struct LVCOLUMN {
  UINT mask = 0;
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  LPTSTR pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
};

struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  LPTSTR pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
};

// LVN_ITEMCHANGED / LVN_ITEMCHANGING payload.
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};
typedef NMLISTVIEW NM_LISTVIEW;
typedef NMLISTVIEW* LPNMLISTVIEW;

// NM_CLICK / NM_DBLCLK payload of a list control.
struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
  UINT uKeyFlags = 0;
};
typedef NMITEMACTIVATE* LPNMITEMACTIVATE;

// The list control, always shown as a report view. Changes of an item's selected or focused
// state send LVN_ITEMCHANGED (uChanged = LVIF_STATE), whether the user or SetItemState made
// them; inserting, deleting and setting texts do not.
class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  int InsertColumn(int column, const CString& heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  int InsertColumn(int column, const LVCOLUMN* description);
  BOOL DeleteColumn(int column);
  int GetColumnWidth(int column) const;
  BOOL SetColumnWidth(int column, int width);

  int InsertItem(int item, const CString& text);
  int InsertItem(int item, const CString& text, int image);
  int InsertItem(const LVITEM* item);
  BOOL DeleteItem(int item);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL SetItemText(int item, int subItem, const CString& text);  // FALSE beyond the columns
  CString GetItemText(int item, int subItem) const;
  int GetItemText(int item, int subItem, LPTSTR buffer, int maxCount) const;
  BOOL SetItemData(int item, DWORD_PTR data);
  DWORD_PTR GetItemData(int item) const;
  BOOL SetItemImage(int item, int image);
  int GetItemImage(int item) const;

  UINT GetItemState(int item, UINT mask) const;
  BOOL SetItemState(int item, UINT state, UINT mask);  // item -1: every item
  int GetNextItem(int start, int flags) const;
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& pos) const;
  UINT GetSelectedCount() const;
  int GetSelectionMark() const;
  int SetSelectionMark(int item);
  BOOL EnsureVisible(int item, BOOL partialOk);
  // FALSE holds the list's repaints while rows are written; TRUE lays out the rows once and lets
  // it repaint again, repainting nothing itself (as the system's list control does).
  void SetRedraw(BOOL redraw = TRUE);
  // Repaints the rows first .. last only (through the bottom of the view when last is the final
  // row, so that rows removed from there on are cleared); the whole view when it scrolled while
  // its repaints were held.
  BOOL RedrawItems(int first, int last);
  BOOL GetCheck(int item) const;
  BOOL SetCheck(int item, BOOL check = TRUE);

  DWORD SetExtendedStyle(DWORD exStyle);  // returns the previous extended style
  DWORD GetExtendedStyle() const;
  CImageList* SetImageList(CImageList* imageList, int imageListType);  // not owned
  CImageList* GetImageList(int imageListType) const;
  BOOL SetBkColor(COLORREF) { return m_hWnd != nullptr; }
  BOOL SetTextColor(COLORREF) { return m_hWnd != nullptr; }
  BOOL SetTextBkColor(COLORREF) { return m_hWnd != nullptr; }

 private:
  CImageList* m_imageLists[3] = {nullptr, nullptr, nullptr};
};

// "No colour of its own": a cell hook that answers it leaves the list's own colour.
#ifndef CLR_DEFAULT
#define CLR_DEFAULT 0xFF000000
#endif

// The list control with per-cell colour hooks: whenever a cell is drawn the list asks its
// text and background colour; CLR_DEFAULT (the hooks' answer here) keeps the list's own.
class CMFCListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CMFCListCtrl)
 public:
  virtual COLORREF OnGetCellTextColor(int row, int column);
  virtual COLORREF OnGetCellBkColor(int row, int column);
};

// UDN_DELTAPOS payload: the position before the change and the change an arrow asks for. A
// handler that sets *result to nonzero keeps the position.
struct NMUPDOWN {
  NMHDR hdr;
  int iPos = 0;
  int iDelta = 0;
};
typedef NMUPDOWN* LPNMUPDOWN;

// Up-down control. An arrow sends UDN_DELTAPOS to the dialog; the delta is +1 for the up (right)
// arrow when the range runs upward and -1 when it runs downward, as with the default range of
// 100 down to 0; then the position moves within the range.
class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)
 public:
  void SetRange(int lower, int upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange32(int& lower, int& upper) const;
  int SetPos(int pos);  // previous position
  int GetPos() const;
};

// Slider (its messages to the parent: Slider.h) and progress bar.
class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)
 public:
  void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
  void SetRangeMin(int minimum, BOOL redraw = FALSE);
  void SetRangeMax(int maximum, BOOL redraw = FALSE);
  int GetRangeMin() const;
  int GetRangeMax() const;
  void SetPos(int pos);
  int GetPos() const;
  void SetTicFreq(int) {}
  int SetPageSize(int size);
  int SetLineSize(int size);
};

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)
 public:
  void SetRange(short lower, short upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  int SetPos(int pos);  // previous position
  int GetPos() const;
  int OffsetPos(int delta);
  int SetStep(int step);
  int StepIt();

 private:
  int m_step = 10;
};
