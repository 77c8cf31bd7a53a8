// CListBioImgParam and CDlgBioImgInfoSet: the "Image Information Setting" dialog of the bio-image
// renderer. Its five lists are the layout of the image information written over a plane: one
// list for each corner and one for the items not shown. Arrow buttons move items between the
// middle list and a corner; the dialog also switches the information and orientation overlays
// and chooses their fonts. The renderer keeps one, never shown, as the store of its corner
// layout; a viewer that offers the dialog sets `renderer` and `viewWnd` and shows it modally.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afxui/afxui.h"
#include "display/slice_renderer/InfoLayoutLists.h"

class CBioAnaDataRnd2D01Pmt;
class CDlgBioImgInfoSet;

// One list of the layout: item i is (itemIds[i], itemTexts[i]), shown in array order.
class CListBioImgParam : public CListBox {
 public:
  CUIntArray itemIds;       // one identifier per item, carried along when items move
  CStringArray itemTexts;   // the item texts in list order
  CDlgBioImgInfoSet* ownerDlg = nullptr;  // not owned; set when the dialog initialises

  // Appends an item.
  void addItem(unsigned id, const CString& text);
  void clearItems();
  // Empties the list box and inserts the texts in order; 0 when the list box does not exist or
  // (after "Insert item error!") when an insertion fails.
  int refillList();

  // The list's own notifications, handed back to it by the dialog that holds it: a changed
  // selection or the focus makes it the owner's current list. Others go to the list box.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CDlgBioImgInfoSet : public CDialogEx {
  DECLARE_DYNAMIC(CDlgBioImgInfoSet)
 public:
  enum { IDD = 1031 };
  enum : int {
    IDC_LIST_HIDDEN = 1040,
    IDC_LIST_TOP_RIGHT = 1041,
    IDC_LIST_BOTTOM_RIGHT = 1042,
    IDC_LIST_TOP_LEFT = 1043,
    IDC_LIST_BOTTOM_LEFT = 1044,
    IDC_MOVE_TOP_RIGHT = 1045,
    IDC_MOVE_BOTTOM_RIGHT = 1046,
    IDC_MOVE_TOP_LEFT = 1047,
    IDC_MOVE_BOTTOM_LEFT = 1048,
    IDC_INFO_FONT = 1049,
    IDC_ORIENTATION_FONT = 1050,
    IDC_SHOW_INFO = 1051,
    IDC_SHOW_ORIENTATION = 1052,
    IDC_APPLY = 1054,
    IDI_ARROW_RIGHT = info_layout::kArrowRight,
    IDI_ARROW_LEFT = info_layout::kArrowLeft,
  };

  explicit CDlgBioImgInfoSet(CWnd* parent = nullptr);
  CDlgBioImgInfoSet(const CDlgBioImgInfoSet&) = delete;
  CDlgBioImgInfoSet& operator=(const CDlgBioImgInfoSet&) = delete;
  ~CDlgBioImgInfoSet() override;

  // Fills the top-left, bottom-left, hidden and bottom-right lists from the renderer's image
  // (null: `renderer`); the top-right list is left as it is. 0 without a renderer or image.
  int fillItems(CBioAnaDataRnd2D01Pmt* from = nullptr);
  // Makes `list` the current one and points and enables the arrow buttons for it; 0 for null.
  int selectOwnControl(CListBioImgParam* list);
  // The move of one arrow button (1045 to 1048) between the hidden list and its corner.
  void moveItem(int buttonId);

  CListBioImgParam listHidden, listTopRight, listBottomRight, listTopLeft, listBottomLeft;
  CBioAnaDataRnd2D01Pmt* renderer = nullptr;  // not owned
  CWnd* viewWnd = nullptr;                    // the view to repaint; not owned
  CButton buttonTopLeft;      // 1047
  CButton buttonTopRight;     // 1045
  CButton buttonBottomLeft;   // 1048
  CButton buttonBottomRight;  // 1046
  CListBioImgParam* currentList = nullptr;
  BOOL showInfoCheck = 0;
  BOOL showOrientationCheck = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg void OnMoveTopRight() { moveItem(IDC_MOVE_TOP_RIGHT); }
  afx_msg void OnMoveBottomRight() { moveItem(IDC_MOVE_BOTTOM_RIGHT); }
  afx_msg void OnMoveTopLeft() { moveItem(IDC_MOVE_TOP_LEFT); }
  afx_msg void OnMoveBottomLeft() { moveItem(IDC_MOVE_BOTTOM_LEFT); }
  afx_msg void OnInfoFont();
  afx_msg void OnOrientationFont();
  afx_msg void OnShowInfo();
  afx_msg void OnShowOrientation();
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()

 private:
  // The corner list an arrow button moves to and from; null for another id.
  CListBioImgParam* cornerOf(int buttonId);
  info_layout::Arrows arrows();
  // Invalidates the view when it is a window and visible.
  void repaintView(BOOL erase);
};
