// The report list of the MEG channel manager: one row per listed MEG channel of the dataset's
// current trial, filtered by the manager's good, measuring-only and show flags.
#pragma once

#include "afxui/Controls.h"

class CMEGDataqv;
class CMDTrialqv;

class CListSensors : public CListCtrl {
  DECLARE_DYNAMIC(CListSensors)
 public:
  enum : int { IDI_LIST_ICON = 16002 };

  CListSensors() = default;
  ~CListSensors() override;
  CListSensors(const CListSensors&) = delete;
  CListSensors& operator=(const CListSensors&) = delete;

  int insertColumns();
  // Image lists, columns and extended style.
  int initList();
  // Inserts the row of channel `channel` after the rows of this refill and records the row in
  // the trial; 1 when the row and its nine further cells were set.
  int insertItem(int channel);
  // Deletes every row and lists the MEG channels of the current trial; 1, or 0 on failure.
  int refillItems();
  // The dataset's current trial, for work on the rows. The dataset may have opened another
  // trial since the last refill and released the one the rows were made from: the list is
  // then filled again from the current trial first. Null without a dataset or a loaded trial.
  CMDTrialqv* currentTrial();

  CMEGDataqv* m_pMEGData = nullptr;  // not owned
  CMDTrialqv* m_pTrial = nullptr;    // not owned; the current trial as of the last refill, reached
                                     // through currentTrial()
  CImageList* m_pImageListL = nullptr;  // owned
  CImageList* m_pImageListS = nullptr;  // owned
  // The manager's flags, read as filters at every refill; not owned, null: no filter.
  int* m_pGoodFilter = nullptr;
  int* m_pMeasureFilter = nullptr;
  int* m_pShowFilter = nullptr;
  int m_nRowCount = 0;
  // The channel the refill keeps inside the range of listed channels.
  int m_nCurrentChannel = 0;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CListSensorsqv : public CListSensors {
  DECLARE_DYNAMIC(CListSensorsqv)
 public:
  CListSensorsqv() = default;
  ~CListSensorsqv() override = default;

  // A double-click on a row: the MEG sensor setup dialog runs modally on the current channel
  // and, after OK, the list is refilled. The owning dialog passes the list's NM_DBLCLK here.
  afx_msg void OnDblclk(NMHDR* header, LRESULT* result);

 protected:
  DECLARE_MESSAGE_MAP()
};
