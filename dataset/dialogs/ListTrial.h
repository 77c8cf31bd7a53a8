// The report list of a dataset's trials (index, file name, path, open or closed) and its
// complete class, which opens the trial settings on a double-click.
#pragma once

#include "afxui/Controls.h"

class CMDTrialqv;
class CMEGDataqv;

class CListTrial : public CListCtrl {
  DECLARE_DYNAMIC(CListTrial)
 public:
  // The library's icon shown in the rows.
  enum { IDI_TRIAL = 16016 };

  CListTrial() = default;
  ~CListTrial() override;

  // Deletes every column, then inserts "Index", "Name", "Path", "Statu"; 1.
  int insertColumns();
  // Makes and attaches the two image lists, inserts the columns and sets the extended style; 1.
  int initList();
  // Inserts the row of trial `index`; `trial` (the open trial, null for a closed one) records its
  // row. 1 when the row and its three further cells were set.
  int insertItem(int index, CMDTrialqv* trial);
  // One row per trial of the dataset; 0 without a dataset or when the rows cannot be deleted.
  int refillItems();

  CMEGDataqv* m_pDataset = nullptr;        // not owned
  CMDTrialqv* m_pCurrentTrial = nullptr;   // not owned
  CImageList* m_pLargeImages = nullptr;    // owned
  CImageList* m_pSmallImages = nullptr;    // owned
  int m_nSelectedRow = 0;
};

class CListTrialqv : public CListTrial {
  DECLARE_DYNAMIC(CListTrialqv)
 public:
  CListTrialqv() = default;
  ~CListTrialqv() override = default;

  // Runs the trial settings dialog for trial `index` and, when the entered name differs from the
  // file's name other than in letter case, saves the trial under the new name and refills the
  // list. 1 when the trial was saved under the new name.
  int editTrialSettings(int index);

 protected:
  afx_msg void OnDblclk(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};
