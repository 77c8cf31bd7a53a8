// CDlgCutSelect: the dialog that builds a new dataset from the current one with the ranges
// marked for removal either cut out of every trial or replaced by a value, a moving average or a
// straight line between the good samples on either side.
//
// A cut moves every trigger mark of the new dataset with the samples it belongs to (marks inside
// a cut range go); replacing keeps the positions.
#pragma once

#include "afxui/afxui.h"

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <functional>
#include <vector>

class CArrayMEDataSetqv;
class CDocument;
class CMarkerDataqv;
class CMDChannelqv;
class CMEGDataqv;

class CDlgCutSelect : public CDialogEx {
  DECLARE_DYNAMIC(CDlgCutSelect)
 public:
  enum { IDD = 16043 };
  enum : int {
    IDC_ALL_TRIALS = 16040,
    IDC_DYNAMIC = 16041,
    IDC_REPLACE = 16044,
    IDC_MODE_VALUE = 8000,
    IDC_MODE_AVERAGE = 8001,
    IDC_MODE_LINK = 8004,
    IDC_VALUE = 8002,
    IDC_AVERAGE_SIZE = 8003,
    IDC_NEW_DATASET = 16045,
    IDC_CUT_TOTAL = 16042,
    IDC_CUT_PRE = 16043,
    IDC_RESET = 16056,
    IDC_UPDATE = 16054,
  };
  using NewDocument = CDocument* (*)();
  using HandOver = int (*)(CPtrArray* datasets, CDocument* document);
  using ShowTrialSample = int (*)(int, int trial, INT64 sample, bool redraw);

  explicit CDlgCutSelect(CWnd* parent = nullptr);
  ~CDlgCutSelect() override;

  // The preview texts from the marked ranges.
  int preview();
  // The ranges of the current marker of the removal store.
  CMarkerDataqv* selection();
  // Samples of a trial with the marked samples replaced: mode 0 the value, 1 the mean over
  // 2 A + 1 samples, 2 the straight line between the good samples either side of each range.
  static void replaceRanges(const double* src, double* out, INT64 length, const CMarkerDataqv& marks, int mode,
                            double value, INT64 halfWidth);
  // Which of `length` samples are cut.
  static std::vector<bool> cutMask(const CMarkerDataqv& marks, INT64 length);

  int allTrials = 0;
  int dynamicCut = 0;
  int replace = 1;
  int replaceMode = 1;
  double value = 0.0;
  int averageHalfWidth = 3;
  int newDataset = 1;
  CString cutTotalText;
  CString cutPreText;
  CWnd* parentWnd = nullptr;
  CMEGDataqv* dataset = nullptr;
  CArrayMEDataSetqv* datasetList = nullptr;
  NewDocument newDocument = nullptr;
  HandOver handOver = nullptr;
  ShowTrialSample trialSampleCallback = nullptr;
  CPtrArray pendingDatasets;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnReset();
  afx_msg void OnUpdate();
  afx_msg void OnReadChecks();
  DECLARE_MESSAGE_MAP()

 private:
  // The refusals of Apply, asked before anything is made: no selection; for the cut, a changed
  // sampling rate the user does not go on with, or every sample cut. 1 to go on.
  int mayBuild();
  // Fills `made` from the source; the number of trials made, 0 when none could be made.
  int cutToNewData(CMEGDataqv* made);
  int replaceToNewData(CMEGDataqv* made);
  // Each source trial (all, or the current one) copied into a new trial of made named with
  // suffix: fill(from, to) gets every channel pair whose source has data and backup, false
  // leaves the trial's other channels unfilled; the new trial is saved and saved(d) told of it.
  // Stops at the first trial that cannot be made or saved.
  void copyTrialsInto(CMEGDataqv* made, const char* suffix,
                      const std::function<bool(const CMDChannelqv* from, CMDChannelqv* to)>& fill,
                      const std::function<void(int trial)>& saved);
  void deletePending();
};
