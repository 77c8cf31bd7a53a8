// CDlgCutData2Trials: the dialog that cuts the current dataset into the trials (epochs) of a new
// dataset, around the marked points of a trigger, class or user-marker class or as consecutive
// windows of a fixed length.
//
// A trial around a mark at sample m holds m - pre ... m + post - 1, the mark at index pre (at
// pre - 1 it would lie one sample before the pre-trigger point the new dataset records); window
// cuts keep whole windows only (a trial shorter than a window, cut when the user says so, gives
// one window of what it has) and record the window as the new trials' length. A cut that makes
// no trial hands nothing over: an empty dataset "created successfully" would hide the failure.
#pragma once

#include "afxui/afxui.h"

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <vector>

class CArrayMEDataSetqv;
class CDocument;
class CMarkerDataqv;
class CMEGDataqv;

class CDlgCutData2Trials : public CDialogEx {
  DECLARE_DYNAMIC(CDlgCutData2Trials)
 public:
  enum { IDD = 3249 };
  enum : int {
    IDC_NAME = 3186,
    IDC_PRE = 3195,
    IDC_POST = 3204,
    IDC_TRIGGERS = 3191,
    IDC_CLASSES = 3205,
    IDC_MARKERS = 3213,
    IDC_OLD_SIZE = 19176,
    IDC_NEW_SIZE = 19174,
    IDC_NEW_COUNT = 19175,
    IDC_CURRENT_ONLY = 19181,
    IDC_INFO = 19182,
    IDC_CUT_TRIGGERS = 19177,
    IDC_CUT_CLASSES = 19178,
    IDC_CUT_MARKERS = 19179,
    IDC_CUT_WINDOW = 19180,
    IDC_CHECK = 3250,
  };
  using NewDocument = CDocument* (*)();
  using HandOver = int (*)(CPtrArray* datasets, CDocument* document);

  explicit CDlgCutData2Trials(CWnd* parent = nullptr);
  ~CDlgCutData2Trials() override;

  BOOL fillMarkerLists();
  // One trial of `cut` per usable marked point; the number of trials made (0 on refusal).
  int cutAroundMarks(CMarkerDataqv* markerClass, CMEGDataqv* cut, INT64 pre, INT64 post);
  // Whole windows of newTrialSize samples (one, zero-padded, of a shorter trial the user chooses
  // to cut); the number of trials made.
  int cutTimeWindows(CMEGDataqv* cut);
  int handOverDataset(CMEGDataqv* cut, CDocument* doc);
  int deletePendingDatasets();
  int showCutProgress(CString text, int total, int done);

  CString datasetName = "Cut Data to Trials";
  INT64 prePoints = 10;
  INT64 postPoints = 10;
  CComboBox triggerList;
  CComboBox classList;
  CComboBox markerList;
  int triggerIndex = 0;
  int classIndex = 0;
  int markerIndex = 0;
  INT64 oldTrialSize = 0;
  INT64 newTrialSize = 100;
  INT64 newTrialCount = 0;
  int currentTrialOnly = 1;
  CString info = "Data Points:";
  CPtrArray pendingDatasets;  // CMEGDataqv*, owned while listed
  NewDocument newDocument = nullptr;
  HandOver handOver = nullptr;
  CArrayMEDataSetqv* datasetList = nullptr;
  CMEGDataqv* dataset = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnTriggerChange();
  afx_msg void OnClassChange();
  afx_msg void OnMarkerChange();
  afx_msg void OnNewSizeChange();
  afx_msg void OnNewCountChange();
  afx_msg void OnReadControls();
  afx_msg void OnCheck();
  afx_msg void OnCutTriggers();
  afx_msg void OnCutClasses();
  afx_msg void OnCutMarkers();
  afx_msg void OnCutWindow();
  DECLARE_MESSAGE_MAP()

 private:
  enum class Cut { triggers, classes, markers, window };
  // Where a trial of the cut came from: samples first ... first + length - 1 of a source trial.
  struct CutSpan {
    int trial = 0;
    INT64 first = 0;
    INT64 length = 0;
  };
  void cut(Cut kind);
  // The marked points the cut took over from the source, moved into the trials cut around them.
  void placeMarks(CMEGDataqv& made, INT64 pre) const;
  std::vector<CutSpan> m_spans;  // one per trial made by the last cut, in order
  BOOL exchange(BOOL save);
  bool m_exchanging = false;
};
