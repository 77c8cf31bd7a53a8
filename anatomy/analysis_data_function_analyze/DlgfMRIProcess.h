// CDlgfMRIProcess: the modeless "fMRI Process" dialog: the volumes of a first and a second data
// item, of which the user selects some and averages them into a new result item.
#pragma once

#include "anatomy/analysis_data_function_analyze/ListBox3DSurfaceMaker.h"

#include "afxui/afxui.h"

class C3DSurfaceMakerqv;
class CADFunctionAnalyzFace;

class CDlgfMRIProcess : public CDialog {
  DECLARE_DYNAMIC(CDlgfMRIProcess)
 public:
  enum { IDD = 3000 };
  enum {
    IDC_FIRST_LIST = 3000,
    IDC_AVERAGE = 3001,
    IDC_SECOND_LIST = 3002,
    IDC_RESULT_LIST = 3003,
    IDC_MOVE_RIGHT = 3004,
    IDC_MOVE_DOWN = 3005,
    IDC_BUTTON2 = 3006,
    IDC_MOVE_LEFT = 3007,
    IDC_MOVE_RIGHT2 = 3008,
    IDC_MOVE_LEFT2 = 3009,
    IDC_SELECT = 3010,
    IDR_LIST_MENU = 4002,
    ID_SELECT = 32772,
  };

  CDlgfMRIProcess();
  ~CDlgfMRIProcess() override;

  // Binds the item list, the facade, the window and tag, and takes elements 0 and 1 of the list
  // as the first and second inputs (null where the list is shorter). A different item list also
  // forgets the result item, which belongs to the old one.
  void bindItems(CPtrArray* items, CADFunctionAnalyzFace* face, CWnd* notify, int* tag);
  // Each list gets the dialog's values and its colour, then is bound to its item again.
  void refreshLists();

  CListBox3DSurfaceMaker m_listResult;  // 3003
  CListBox3DSurfaceMaker m_listSecond;  // 3002
  CListBox3DSurfaceMaker m_listFirst;   // 3000
  int* m_pTag = nullptr;                      // the caller's, carried along
  CWnd* m_pNotify = nullptr;                  // not owned
  CADFunctionAnalyzFace* m_pFace = nullptr;   // not owned
  CPtrArray* m_pItems = nullptr;              // not owned
  void* m_pFirst = nullptr;                   // not owned: an element of the item list
  void* m_pSecond = nullptr;                  // not owned: an element of the item list
  C3DSurfaceMakerqv* m_pResult = nullptr;     // the last result; owned by the item list

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnSelect();
  afx_msg void OnAverage();
  afx_msg void OnMoveLeft();
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  DECLARE_MESSAGE_MAP()
};
