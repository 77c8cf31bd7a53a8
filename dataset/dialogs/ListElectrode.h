// The report list of the EEG-type channels of a dataset's current trial (index, name, electrode
// position, impedance, channel type) with its kind filters, and its complete class, which opens
// the electrode setup on a double-click.
#pragma once

#include "afxui/Controls.h"

class CDlgEegChannelManager;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;

class CListElectrode : public CListCtrl {
  DECLARE_DYNAMIC(CListElectrode)
 public:
  // The library's icon shown in the rows.
  enum { IDI_ELECTRODE = 16002 };

  CListElectrode() = default;
  ~CListElectrode() override;

  // Deletes every column, then inserts "Index", "Name", "X(mm)", "Y(mm)", "Z(mm)", "Impedance",
  // "Type"; 1.
  int insertColumns();
  // Makes and attaches the two image lists, inserts the columns and sets the extended style; 1.
  int initList();
  // Appends the row of channel `index`, which records the row as its EEG list index; 1 when the
  // row and all six further cells were set.
  int insertItem(CMDChannelqv* channel, int index);
  // One row per channel of the current trial that passes every filter set; keeps the current
  // channel among the listed ones. 1 when at least one row was listed.
  int refillItems();

  CMEGDataqv* m_pDataset = nullptr;          // not owned
  CMDTrialqv* m_pTrial = nullptr;            // not owned; the current trial of the last refill
  CImageList* m_pLargeImages = nullptr;      // owned
  CImageList* m_pSmallImages = nullptr;      // owned
  CDlgEegChannelManager* m_pOwner = nullptr;  // not owned
  int m_nFilterVisible = 0;
  int m_nFilterEegOnly = 0;
  int m_nFilterEegSensor = 0;
  int m_nFilterIeeg = 0;
  int m_nFilterSeeg = 0;
  int m_nRowCount = 0;
  int m_nCurrentChannel = -1;

 private:
  bool passesFilters(CMDChannelqv* channel, int index) const;
};

class CListElectrodeqv : public CListElectrode {
  DECLARE_DYNAMIC(CListElectrodeqv)
 public:
  CListElectrodeqv() = default;
  ~CListElectrodeqv() override = default;

 protected:
  afx_msg void OnDblclk(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};
