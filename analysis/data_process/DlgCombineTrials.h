// CDlgCombineTrials: the dialog that joins the trials of the current dataset end to end into one
// trial of a new dataset, recorded trials only and good ones only when asked.
#pragma once

#include "afxui/afxui.h"

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

class CArrayMEDataSetqv;
class CDocument;
class CMDTrialqv;
class CMEGDataqv;

class CDlgCombineTrials : public CDialogEx {
  DECLARE_DYNAMIC(CDlgCombineTrials)
 public:
  enum { IDD = 3248 };
  enum : int {
    IDC_NAME = 19171,
    IDC_EXCLUDE_BAD = 3208,
    IDC_RECORDED_ONLY = 3386,
    IDC_TRIAL_SAMPLE = 19172,
    IDC_TRIAL_NUMBER = 19173,
    IDC_COMBINED_SAMPLE = 3210,
    IDC_APPLY = 19170,
    IDC_UPDATE_INFO = 19174,
  };
  using NewDocument = CDocument* (*)();
  using HandOver = int (*)(CPtrArray* datasets, CDocument* document);

  explicit CDlgCombineTrials(CWnd* parent = nullptr);
  ~CDlgCombineTrials() override;

  // 1 when the used trials hold samples and there are at least two.
  int countWorkTrials(int& count, int& minChannels, int& maxChannels, INT64& totalSamples);
  int combineToOneTrial();
  int updateCurrentDataset();

  NewDocument newDocument = nullptr;
  HandOver handOver = nullptr;
  CArrayMEDataSetqv* datasetList = nullptr;
  CMEGDataqv* dataset = nullptr;
  CPtrArray pendingDatasets;
  CString datasetName = "CombineName";
  int excludeBadTrials = 1;
  int recordedOnly = 1;
  CString trialSampleText = "Trial sample:0";
  CString trialNumberText = "Trial number:0";
  CString combinedSampleText = "Combined Sample:0";

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnApply();
  afx_msg void OnUpdateInfo();
  afx_msg void OnReadControls();
  DECLARE_MESSAGE_MAP()

 private:
  bool used(CMDTrialqv* trial) const;
  bool m_exchanging = false;
  void infoTexts(int count, int minChannels, int maxChannels, INT64 total, bool error);
};
