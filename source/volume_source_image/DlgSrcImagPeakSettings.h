// The peak dialogs of the image facade: CDlgSrcImagPeakSettings ("Mark peaks") sets up and runs
// the peak search over the current image or all images; CDlgSrcImagPeakAnalyze ("Merge
// Settings") sets how the peaks of an image are merged and lists them in CListPeak4Mergeqv.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"
#include "afx/Types.h"

#include <cstdint>
#include <vector>

class CFaceVolumSourceImageqv;
class CVolumSourcImagqv;

class CDlgSrcImagPeakSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSrcImagPeakSettings)
 public:
  enum { IDD = 18135 };
  CDlgSrcImagPeakSettings();
  ~CDlgSrcImagPeakSettings() override;

  // The controls from the facade's current image (or the facade's all-image settings).
  void loadSettings();
  // The controls into the image's peak package or the facade; the threshold edit becomes the
  // threshold of the selected component. 0 when the controls do not read.
  int storeSettings();

  CFaceVolumSourceImageqv* facade = nullptr;  // set on every show
  CVolumSourcImagqv* image = nullptr;         // the facade's current image at the last refresh
  double threshold = 1.0;
  double separation = 5.0;
  int allImages = 0;
  int peakType = -1;
  long long peaksPerComponent = 3;
  int allSlices = 1;
  int useThreshold = 0;
  int components = 0;
  CString info = CString("None");
  CComboBox componentBox;
  // The per-component thresholds handed to the search; grown to the values per voxel of the
  // images searched (new ones 0.001).
  std::vector<double> thresholds = std::vector<double>(21, 0.001);

  afx_msg void onComputePeaks();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void onPeakType();
  afx_msg void onUpdateInfo();
  afx_msg void onSelchangeComponent();
  DECLARE_MESSAGE_MAP()
};

// The peaks of the facade's current image, one row per component and peak.
class CListPeak4Merge : public CListCtrl {
  DECLARE_DYNAMIC(CListPeak4Merge)
 public:
  // Every row anew; nothing without a facade, a current image or peaks.
  int fillPeaks();
  // Row `row` for peak k of component j (-1: the package's current ones, both clamped); the
  // record keeps the row's index in listID. 1 when every cell was set.
  int writeRow(CVolumSourcImagqv* image, int64_t j, int64_t k, int row);

  CFaceVolumSourceImageqv* facade = nullptr;  // not owned
  int (*callback)(int) = nullptr;             // kept, not called
};

class CListPeak4Mergeqv : public CListPeak4Merge {};

class CDlgSrcImagPeakAnalyze : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSrcImagPeakAnalyze)
 public:
  enum { IDD = 18139 };
  CDlgSrcImagPeakAnalyze();
  ~CDlgSrcImagPeakAnalyze() override;

  void refresh();
  // The merge settings into the current image's peak package, or every image's with Apply All.
  void store();

  CListPeak4Mergeqv peakList;
  int showDynamic = 0;
  int mergePeaks = 0;
  int mergeAll = 0;
  double mergeRadius = 10.0;
  int applyAll = 0;
  CString title = CString("Peak Settings");
  CComboBox componentBox;
  int shownComponent = 0;
  CFaceVolumSourceImageqv* facade = nullptr;
  int (*redraw)(bool) = nullptr;
  int (*peakSelected)(int) = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void onStoreAndRedraw();
  afx_msg void onRadiusChanged();
  afx_msg void onSelchangeComponent();
  afx_msg void onShowAllInfo();
  afx_msg void onShowKeyInfo();
  afx_msg void onPeakChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void showPeakInfo(bool all);
  bool m_ready = false;
};
