// CDlgManagerOneWaveDisease: the modeless manager dialog of the knowledge base: its list of
// records, its name, note and author, the ".awd" file commands and the setup dialogs of a
// record's item and disease. The manager creates it on first use and keeps it.
#pragma once

#include "ListOneWaveDisease.h"
#include "afxui/afxui.h"

class CManageOneWaveDiseaseqv;

class CDlgManagerOneWaveDisease : public CDialogEx {
  DECLARE_DYNAMIC(CDlgManagerOneWaveDisease)
 public:
  enum {
    IDD = 28001,
    IDI_MANAGER = 28006,
    IDM_MANAGER = 28011,
    IDC_LIST = 28005,
    IDC_NAME = 28015,
    IDC_NOTE = 28017,
    IDC_AUTHOR = 28019,
    IDC_APPLY = 28021,
    IDC_UPDATE = 28023,
    ID_FILE_OPEN_AWD = 28043,
    ID_FILE_SAVE_AWD = 28044,
    ID_FILE_EXIT = 28045,
    ID_EDIT_SETUP_DISEASE = 28046,
    ID_EDIT_DELETE_ITEM = 28047,
  };
  explicit CDlgManagerOneWaveDisease(CManageOneWaveDiseaseqv* manager = nullptr);
  ~CDlgManagerOneWaveDisease() override;

  // Fills the list, loads the knowledge base's texts into the fields and sets the window text.
  int updateDlg();
  // The row of the list that became selected: its record becomes the current one.
  void onRowSelected(int row);

  CListOneWaveDiseaseqv list;
  CString titleBase = CString("Unknown");
  CString nameText;
  CString noteText;
  CString authorText;
  CWnd* parentWnd = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnApply();
  afx_msg void OnUpdate();
  afx_msg void OnFileOpen();
  afx_msg void OnFileSave();
  afx_msg void OnFileExit();
  afx_msg void OnSetupDisease();
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnDblclkList(NMHDR* header, LRESULT* result);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg LRESULT OnRefreshMessage(WPARAM, LPARAM);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void loadFields();
};
