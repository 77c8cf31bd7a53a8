// The source coherence manager (a modeless list of the items of one set, with slice stepping,
// adding, editing, deleting, showing, filtering and cutting) and the modal item editor.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"

class CSrcCohDataqv;
class CSrcCohFaceqv;

class CDlgCohDataEditor : public CDialog {
  DECLARE_DYNAMIC(CDlgCohDataEditor)
 public:
  enum { IDD = 4400 };
  explicit CDlgCohDataEditor(CSrcCohDataqv* edited = nullptr, CWnd* parent = nullptr);

  // The item's values into the members (and the controls once they exist).
  void loadItem();
  // The controls into the item; FALSE when a field does not read.
  BOOL onApply();

  CSrcCohDataqv* item = nullptr;
  double x1 = 0, y1 = 0, z1 = 0;
  double value = 0;
  double x2 = 0, y2 = 0, z2 = 0;
  CString name;
  int shown = 0;
  long long sliceCount = 0;
  long long activeSlice = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void onUpdateClicked();
  afx_msg void onApplyClicked() { onApply(); }
  DECLARE_MESSAGE_MAP()
};

class CListSrcCohData : public CListCtrl {
  DECLARE_DYNAMIC(CListSrcCohData)
 public:
  CListSrcCohData() = default;
  ~CListSrcCohData() override;

  // Image lists (once) and the report styles, then the columns.
  int setupList();
  int insertColumns();
  // Deletes every row and inserts one per listed item, in slot order.
  int fillList();
  // The row of one slot's item: 0 (no row) for a missing or filtered item.
  int insertItemRow(int index);
  bool isRowSelected(int row) const;
  // Items of selected rows become selected, the others not; the last selected becomes current.
  int syncSelection();
  int deleteSelectedItems();
  int showSelectedItems(bool show);
  // The modal editor on the current item; the list is refilled after OK. The editor's result.
  INT_PTR editCurrentItem();

  CSrcCohFaceqv* set = nullptr;
  CImageList* largeImages = nullptr;
  CImageList* smallImages = nullptr;
  double filterThreshold = 0.1;
  int filterOn = 0;

 protected:
  afx_msg void onColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void onDoubleClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

class CDlgSrcCohManager : public CDialog {
  DECLARE_DYNAMIC(CDlgSrcCohManager)
 public:
  enum { IDD = 4426 };
  CDlgSrcCohManager();
  ~CDlgSrcCohManager() override;

  // Binds the set, puts its current item's active slice into the field and refills the list.
  int attachSet(CSrcCohFaceqv* shown);

  CListSrcCohData list;
  int actSliceField = 0;
  int dynamicMode = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // "Refresh" is the dialog's cancel command: it keeps the dialog open.
  void OnCancel() override;
  afx_msg void OnClose();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void onPrevious();
  afx_msg void onNext();
  afx_msg void onDelete();
  afx_msg void onAdd();
  afx_msg void onEdit();
  afx_msg void onThresholdChange();
  afx_msg void onApply();
  afx_msg void onCutLow();
  afx_msg void onShow() { showSelected(true); }
  afx_msg void onHide() { showSelected(false); }
  afx_msg void onListItemChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CSrcCohDataqv* currentItem() const;
  // The current item's active slice into the field, then the members into the controls.
  void showCurrentSlice();
  void showSelected(bool show);
  bool m_filling = false;
};
