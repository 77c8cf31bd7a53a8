// CDlgVirtSpctmManager: the modeless "Virtual Spectrum Manager" that lists the spectra of a
// virtual spectrum set with their sensor positions, deletes them, shows or hides them and edits
// a spectrum's sensor parameters; CListVirtSpctmDataset is its list.
#pragma once

#include "afxui/afxui.h"

class CFaceVirtChnlSpctmqv;

class CListVirtSpctmDataset : public CListCtrl {
  DECLARE_DYNAMIC(CListVirtSpctmDataset)
 public:
  CListVirtSpctmDataset() = default;
  ~CListVirtSpctmDataset() override;

  // Makes the two image lists (0 hidden, 1 shown) and attaches them.
  void initImages();
  // Removes every column and inserts "Name", "Sample", "Xp" .. "Zo", 90 pixels each.
  void initColumns();
  // The row of entry i at position i (nothing for an empty entry); the row the list gave it is
  // stored as the spectrum's list row.
  void insertRow(INT64 i);
  // Deletes every row and inserts the row of every entry in order.
  void refill();

  CFaceVirtChnlSpctmqv* m_pSet = nullptr;  // not owned
  CImageList* m_pLargeImages = nullptr;
  CImageList* m_pSmallImages = nullptr;
};

class CDlgVirtSpctmManager : public CDialogEx {
  DECLARE_DYNAMIC(CDlgVirtSpctmManager)
 public:
  // The context menu (4057 "VIRTSNSMENU"), its commands and the icons are those of the virtual
  // wave manager.
  enum { IDD = 4447, IDR_MENU_VIRTSNS = 4057, IDI_MANAGER = 4056, IDI_HIDDEN = 4003, IDI_SHOWN = 4002 };
  enum {
    IDC_LIST_VIRTSPCTM = 3001,
    IDC_BTN_APPLY = 3002,
    IDC_CHECK_DYNAMIC = 4013,
    IDC_BTN_DELETE = 4021,
    IDC_BTN_CLEANALL = 4022,
    IDC_BTN_REFRESH = 4055,
    ID_SOURCE_EDIT = 32771,
    ID_SOURCE_DELETE = 32772,
    ID_SOURCE_HIDE = 32773,
    ID_SOURCE_SHOW = 32774,
  };

  CDlgVirtSpctmManager();
  ~CDlgVirtSpctmManager() override;

  void bindSet(CFaceVirtChnlSpctmqv* set);
  // Deletes every row and inserts one per entry of the set, with a wait cursor.
  void refillList();

  CFaceVirtChnlSpctmqv* m_pSet = nullptr;  // not owned
  CListVirtSpctmDataset m_list;
  BOOL m_dynamic = FALSE;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // "Exit" and Escape hide the window; it stays with its set.
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnBtnRefresh();
  afx_msg void OnBtnDelete();
  afx_msg void OnBtnCleanAll();
  afx_msg void OnSourceEdit();
  afx_msg void OnSourceHide() { setSelectedShown(0); }
  afx_msg void OnSourceShow() { setSelectedShown(1); }
  DECLARE_MESSAGE_MAP()

 private:
  // Deletes the current spectrum; nothing without one.
  void deleteCurrent();
  // The shown flag of every spectrum whose list row is selected.
  void setSelectedShown(int shown);
};
