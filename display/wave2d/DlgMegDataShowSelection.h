// CDlgMegDataShowSelection: the "Data Selection" bar, a row of combo boxes above the waveform
// view from which the user picks the dataset, the trial, the current channel, the display mode
// and the number of columns.
#pragma once

#include "afxui/afxui.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMEGShow2DFaceqv;

class CDlgMegDataShowSelection : public CDialog {
  DECLARE_DYNAMIC(CDlgMegDataShowSelection)
 public:
  enum { IDD = 3146 };
  explicit CDlgMegDataShowSelection(CWnd* parent = nullptr);
  ~CDlgMegDataShowSelection() override = default;

  // Bindings, none owned.
  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* megData = nullptr;
  CWnd* windows[3] = {nullptr, nullptr, nullptr};
  CMEGShow2DFaceqv* facade = nullptr;

  CComboBox datasetCombo;
  CComboBox trialCombo;
  CComboBox regionCombo;
  CComboBox channelCombo;
  CComboBox modeCombo;
  CComboBox columnsCombo;

  // Refills every combo from the list's current dataset and the facade's drawer; 0 when there is
  // no dataset or a trial cannot be had.
  int fillDatasetTrialLists();
  // A current dataset with a current trial to choose from.
  bool ready();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSelchangeDataset();
  afx_msg void OnSelchangeTrial();
  afx_msg void OnSelchangeChannel();
  afx_msg void OnSelchangeMode();
  afx_msg void OnSelchangeColumns();
  afx_msg void OnUpdate();
  DECLARE_MESSAGE_MAP()

 private:
  void repaint();
};
