// CDlgNetwkShowSettings, "Network": how the current image of a network image set is drawn as a
// network (time slice, connection threshold, sources, links and their sizes, number of links,
// all slices or the current one), with an animation of the time slices and the graph measures
// of the image as text. The drawing settings are members of the image; the window copies them
// in and out. Modeless; the set makes it on its first showNetDrawSettingDlg and keeps it.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"

#include <cstdint>

class CFaceVolumSourceCoherenceImageqv;
class CRichInfoqv;
class CVolumSourcCoherencImagqv;

namespace ntwkdlg {

// The library's two graph-measure result windows, kept for the program's life: 0 serves the
// network drawing settings, 1 the network image manager.
CRichInfoqv& graphMeasureInfo(int which);

}  // namespace ntwkdlg

class CDlgNetwkShowSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgNetwkShowSettings)
 public:
  enum { IDD = 30700 };
  // Control ids of the template.
  enum : int {
    IDC_SLICE_TEXT = 4000,
    IDC_SLICE = 4001,
    IDC_SLICE_SPIN = 4009,
    IDC_RANGE_TEXT = 9914,
    IDC_THRESHOLD = 9926,
    IDC_THRESHOLD_SPIN = 4008,
    IDC_CONNECT_TEXT = 1000,
    IDC_CONNECT_MAX = 9928,
    IDC_CONNECT_SIZE = 9931,
    IDC_SOURCE_SIZE = 9932,
    IDC_LINK_MIN = 9933,
    IDC_LINK_MAX = 9935,
    IDC_SLICE_MODE = 30001,
    IDC_AUTOFIT_PLACE = 9929,
    IDC_SHOW_SOURCES = 9934,
    IDC_SHOW_CONNECT = 9936,
    IDC_CONNECT_DIRECTION = 9927,
    IDC_WEIGHTED = 9937,
    IDC_CONNECT_COLOR = 9930,
    IDC_FIDUCIAL = 9909,
    IDC_INFORMATION = 9913,
    IDC_EXCLUDE_DIAGONAL = 9915,
    IDC_ANIMATE = 9911,
    IDC_ADVANCED = 9916,
    IDC_GRAPH = 9917,
    IDC_UPDATE = 9912,
    IDC_APPLY = 9910,
    IDC_EXIT = 3,
  };
  static constexpr UINT_PTR kAnimationTimer = 100;

  CDlgNetwkShowSettings();
  ~CDlgNetwkShowSettings() override;

  // Fills the window from the set's current image (the first load after creation fits the
  // image's colour range first); 1.
  int loadSettings();
  // Takes the controls and writes them into the current image; the show-sources value, 0
  // without a current image or when a field does not pass its check (nothing is written then).
  int storeSettings();
  // Moves the current image's display identifier on and repaints the set's visible viewers; 1.
  int stepAndRedrawViewers();

  CFaceVolumSourceCoherenceImageqv* set = nullptr;  // not owned
  CComboBox sliceModeList;
  CString sliceText = CString("No");
  long long slice = 0;
  CString rangeText = CString("No");
  double threshold = 0.5;
  CString connectionText = CString("30");
  long long connectMax = 1;
  double connectSize = 6.0;
  double sourceSize = 6.0;
  int weightedLines = 0;
  double linkWeightSizeMin = 1.0;
  double linkWeightSizeMax = 3.0;
  int autofitPlace = 0;
  int showSources = 0;
  int showConnect = 0;
  int connectDirection = 0;
  int connectColor = 0;
  int showFiducial = 0;
  int information = 0;
  int animating = 0;
  UINT_PTR timer = 0;
  CButton animateButton;
  int timerInterval = 100;  // milliseconds between animation steps
  int graphPrecise = 1;
  int graphThreshold = 1;
  int autofitColorPending = 1;
  int excludeDiagonal = 1;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void onSliceSpin(NMHDR* header, LRESULT* result);
  afx_msg void onThresholdSpin(NMHDR* header, LRESULT* result);
  afx_msg void onCheck();
  afx_msg void onAnimate();
  afx_msg void onAdvanced();
  afx_msg void onUpdate();
  afx_msg void onApply();
  afx_msg void onGraphMeasures();
  afx_msg void onSelchangeSliceMode();
  afx_msg void onExit();
  DECLARE_MESSAGE_MAP()

 private:
  CVolumSourcCoherencImagqv* currentImage() const;
};
