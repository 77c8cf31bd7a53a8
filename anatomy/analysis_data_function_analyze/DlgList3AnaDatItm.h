// CDlgList3AnaDatItm: the modeless "Selector" dialog, which lists every data item handed to the
// functional MRI facade and averages the current volumes of the items chosen in it.
#pragma once

#include "anatomy/analysis_data_function_analyze/ListBox3DSurfaceMaker.h"

#include "afxui/afxui.h"

class CDlgList3AnaDatItm : public CDialog {
  DECLARE_DYNAMIC(CDlgList3AnaDatItm)
 public:
  enum { IDD = 4000 };
  enum { IDC_ITEM_LIST = 4000, IDR_LIST_MENU = 4001, ID_SHOW = 32771, ID_AVERAGE = 32773 };

  CDlgList3AnaDatItm();
  ~CDlgList3AnaDatItm() override;

  // The list gets the dialog's tag and window and the colour 0x00FF00, and is bound to the item
  // list again.
  void fillList();

  CListBox3DSurfaceMakerGroup m_list;
  int* m_pTag = nullptr;          // the caller's, carried along
  CWnd* m_pNotify = nullptr;      // not owned
  CPtrArray* m_pItems = nullptr;  // not owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  // "Show...": the window to notify is repainted (without erasing) when there are items.
  afx_msg void OnShow();
  // "Average...": with more than one item, averages the current volumes of the selected items
  // (of every item when none is selected) into a new item at the end of the list.
  afx_msg void OnAverage();
  DECLARE_MESSAGE_MAP()
};
