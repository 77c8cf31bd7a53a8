// The trial manager: a modeless, resizable window that lists a dataset's trials and opens, adds,
// deletes and renames them through the dataset.
#pragma once

#include "afxui/afxui.h"

#include "dataset/dialogs/ListTrial.h"

class CMDTrialqv;

class CDlgTrialManager : public CDialogEx {
  DECLARE_DYNAMIC(CDlgTrialManager)
 public:
  enum { IDD = 16059 };
  enum {
    IDC_TRIAL_LIST = 16057,
    IDC_ADD_TRIAL = 16058,
    IDC_OPEN_TRIAL = 16059,
    IDC_TRIAL_INDEX = 16060,
    IDC_DELETE_TRIAL = 16061,
    IDC_TRIAL_NAME = 16062,
    IDC_EDIT_TRIAL = 16063,
    IDC_DYNAMIC_OPEN = 16064,
    IDI_TRIAL = 16016,
  };

  // The dataset creates the window modeless (Create(IDD)) and sets the list's dataset.
  CDlgTrialManager();
  ~CDlgTrialManager() override = default;

  // Refills the list and, with a dataset, selects the row of its current trial; 1.
  int selectCurrentTrial();

  CListTrialqv m_listTrial;
  CWnd* m_pParent = nullptr;  // not owned; the window the dataset showed it for
  CString m_strTrialName = "NA";
  int m_nTrialIndex = 0;
  int m_nDynamicOpen = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnOpenTrial();
  afx_msg void OnAddTrial();
  afx_msg void OnDeleteTrial();
  afx_msg void OnEditTrial();
  afx_msg void OnDynamicOpen();
  afx_msg void OnItemchangedTrialList(NMHDR* header, LRESULT* result);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // After a trial was opened, added or deleted: its name (or "NA"), the list, the row of the
  // trial index selected, the fields shown.
  void refreshAfterTrialChange(CMDTrialqv* trial);
  // The dataset's current trial and its index, then the refresh.
  void showDatasetCurrentTrial();
};
