// CDlgAnadataManager, the "Anatomic Item Manager": the volume items of one list with their
// state and display ranges, and the commands that show, choose, rename, delete, copy, paste and
// make tissue items of them. Its list control is CListAnaDataItemqv.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"
#include "afx/Types.h"

#include <vector>

class CAnaDataqv;
class CFaceAnaData;
class CFaceAnaDataqv;

class CListAnaDataItem : public CListCtrl {
  DECLARE_DYNAMIC(CListAnaDataItem)
 public:
  ~CListAnaDataItem() override;

  // Image lists (hidden, shown, current), the five columns and the extended styles.
  void initList();
  void insertColumns();
  // The row of item index at position index; 0 without facade, item or a row that could not be
  // written. The item keeps its row in listIndex.
  int fillItem(int index);
  // The item listed in row becomes current; its index, or -1.
  int selectItemByRow(int row);
  // The indices of the items whose rows are selected, ascending.
  std::vector<int> selectedItems() const;

  CFaceAnaData* faceAnaData = nullptr;
  CImageList* largeImages = nullptr;  // owned
  CImageList* smallImages = nullptr;  // owned

 protected:
  void setListStyles();
};

class CListAnaDataItemqv : public CListAnaDataItem {
 public:
  int cleanAllItems();
  // Every item, one row each in slot order; 0 without facade or at the first row that fails.
  int refreshList();
};

class CDlgAnadataManager : public CDialogEx {
  DECLARE_DYNAMIC(CDlgAnadataManager)
 public:
  enum { IDD = 514 };
  enum : UINT {
    IDC_SELECT_SHOW = 2991,
    IDC_ITEM_LIST = 2486,
    IDR_MANAGER_MENU = 2512,
    ID_EXIT = 2698,
    ID_DELETE = 2701,
    ID_SET_ACTIVE = 3005,
    ID_ALL_POINTS = 2705,
    ID_MARKED_POINTS = 2707,
    ID_COLOR_BASIC = 2709,
    ID_COLOR_MARK = 2711,
    ID_MATERIAL = 2714,
    ID_COLOR_MATERIAL = 2715,
    ID_TRANSPARENCY = 2865,
    ID_NAME = 2726,
    ID_COPY = 520,
    ID_PASTE = 521,
    ID_SKIN = 512,
    ID_BONE = 513,
    ID_VESSEL = 514,
    ID_BRAIN = 515,
    ID_TUMOR = 516,
    ID_OTHERS = 517,
    ID_REFRESH = 518,
    ID_SHOW_2D = 2703,
    ID_SHOW_3D = 519,
    ID_AVERAGE = 3007,
    ID_SUBSTRACT = 3008,
    IDI_ITEM_HIDDEN = 2514,
    IDI_ITEM_SHOWN = 2516,
    IDI_ITEM_CURRENT = 2981,
    IDI_MANAGER = 2949,
  };

  CDlgAnadataManager();
  // Forgets the copied volume.
  ~CDlgAnadataManager() override;

  // Repaints every item's 2D viewers, then tells the owner (onChanged with false).
  int invalidateViewers();
  // Refills the list from the facade and shows the dialog data.
  int refreshDialog();

  // 1 while a copied volume waits to be pasted; the copy is taken whole when "copy" is chosen,
  // so a paste never reads a volume that has gone since.
  static int hasCopiedAnaData();
  static void clearCopiedAnaData();

  CListAnaDataItemqv itemList;
  CWnd* ownerWnd = nullptr;
  CFaceAnaDataqv* faceAnaData = nullptr;
  int selectShow = 0;
  int (*onChanged)(bool) = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void onExit();
  afx_msg void onDelete();
  afx_msg void onSetActive();
  afx_msg void onAllPoints();
  afx_msg void onMarkedPoints();
  afx_msg void onColorBasic();
  afx_msg void onColorMark();
  afx_msg void onNoAction();
  afx_msg void onTransparency();
  afx_msg void onName();
  afx_msg void onCopy();
  afx_msg void onPaste();
  afx_msg void onSkin();
  afx_msg void onBone();
  afx_msg void onVessel();
  afx_msg void onBrain();
  afx_msg void onTumor();
  afx_msg void onOthers();
  afx_msg void onRefresh();
  afx_msg void onShow2D();
  afx_msg void onShow3D();
  afx_msg void onAverage();
  afx_msg void onSubstract();
  afx_msg void onSelectShow();
  afx_msg void onUpdateDelete(CCmdUI* ui);
  afx_msg void onUpdateShow2D(CCmdUI* ui);
  afx_msg void onItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The list refilled without reacting to its own change notifications.
  void refillList();
  // "Delete" enabled unless the first item is current; "Show 2D" reads "Hide" while the
  // current item is shown.
  void updateMenuStates();
  bool deleteAllowed() const;
  CString show2DText() const;
  // The commands' common ending: viewers repainted, the dialog refilled.
  void finish();
  void tissue(const char* name, unsigned type, bool findFirst);
  // Each selected item: the action; the others: the other action (may be empty).
  template <class Selected, class Other>
  void forItems(Selected selected, Other other);
  void chooseForTool();
  bool m_refilling = false;
};
