// CDlgAnaDat2DSetqv, "2D Display Settings": the modeless window in which the user sets how a
// slice renderer shows its volume (grey-scale mode, brightness, contrast, the grey window,
// smoothing, colour marks) and rewrites the volume's grey values (shift, zoom, fill, cut, undo).
// CStaticAnaSpctmWnd is its graph of the volume's grey values.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"

class CAnaDataqv;
class CAtmDta2DRndqv;
class CAtmDta2DRndDlgHooks;

// The controls of the window.
namespace anadat2dset {
enum : int {
  IDC_RANGE_BAR = 1001,
  IDC_BRIGHTNESS_BAR = 1002,
  IDC_CONTRAST_BAR = 1003,
  IDC_CONTRAST_TEXT = 1004,
  IDC_BRIGHTNESS_TEXT = 1005,
  IDC_RANGE_TEXT = 1006,
  IDC_POINTER_BAR = 1007,
  IDC_POINTER_TEXT = 1008,
  IDC_G256 = 1009,
  IDC_C512 = 1010,
  IDC_C1024 = 1011,
  IDC_C768 = 1012,
  IDC_GRAW = 1013,
  IDC_MINIMUM_BAR = 1014,
  IDC_MAXIMUM_BAR = 1015,
  IDC_MAXIMUM = 1016,
  IDC_MINIMUM = 1017,
  IDC_APPLY = 1020,
  IDC_CUT = 1022,
  IDC_RESET = 1025,
  IDC_UNDO = 1026,
  IDC_FILL_FULL = 1027,
  IDC_GRAPH = 1029,
  IDC_SMOOTH = 1054,
  IDC_SHOW_MARKS = 1055,
  IDC_SHIFT = 1056,
  IDC_ZOOM = 1057,
};
}  // namespace anadat2dset

class CStaticAnaSpctmWnd : public CStatic {
  DECLARE_DYNAMIC(CStaticAnaSpctmWnd)
 public:
  CStaticAnaSpctmWnd() = default;
  ~CStaticAnaSpctmWnd() override = default;

  CAtmDta2DRndqv* renderer = nullptr;      // not owned
  CAtmDta2DRndDlgHooks* hooks = nullptr;  // draws the graph; not owned

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CDlgAnaDat2DSetqv : public CDialog {
  DECLARE_DYNAMIC(CDlgAnaDat2DSetqv)
 public:
  enum { IDD = 1062 };
  CDlgAnaDat2DSetqv();
  ~CDlgAnaDat2DSetqv() override;

  // The opener of the renderer's settings: registers parent as an analysis 2D viewer of the
  // renderer's volume, makes the window once (kept in `dialog`, owned by the caller), points it
  // at the renderer, shows it, fills it from the renderer and brings it to the front. 0 when
  // the window cannot be made.
  static int showFor(CDlgAnaDat2DSetqv*& dialog, CAtmDta2DRndqv* renderer, CAtmDta2DRndDlgHooks* hooks,
                     CWnd* parent);

  // The controls from the renderer and its volume; nothing without both.
  void loadFromRenderer();
  // Reads the controls; with a renderer and a volume then applies the grey-scale mode, the
  // smoothing, the shift and zoom (each asks before rewriting voxels) and the grey window of
  // the two edits. False when a control does not hold a valid value (nothing is applied).
  bool applyDialogValues();
  // The renderer's visible plane and montage displays prepared again, and the volume's
  // analysis and segmentation 2D viewers repainted.
  void redrawViews();
  // "Apply": an undo copy, then the smoothing, grey window, shift and zoom of the controls.
  // False when a control does not hold a valid value (nothing is applied).
  bool applySettings();

  CStaticAnaSpctmWnd graph;
  CScrollBar brightnessBar;
  CScrollBar contrastBar;
  CScrollBar pointerBar;
  CScrollBar rangeBar;
  CScrollBar maximumBar;
  CScrollBar minimumBar;
  CString brightnessText = CString("Brightness");
  CString contrastText = CString("Contrast");
  CString pointerText = CString("View pointer");
  CString rangeText = CString("View range");
  int greyMode = -1;  // 0 g256, 1 c512, 2 c768, 3 c1024, 4 gRaw
  int maximum = 4900;
  int minimum = 0;
  CAtmDta2DRndqv* renderer = nullptr;      // not owned
  CAtmDta2DRndDlgHooks* hooks = nullptr;  // not owned
  int smoothing = 0;
  int voxelShift = 0;
  double voxelZoom = 0;
  int showMarks = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void onGreyMode();
  afx_msg void onApply();
  afx_msg void onReset();
  afx_msg void onCut();
  afx_msg void onUndo();
  afx_msg void onFillFull();
  afx_msg void onSmooth();
  afx_msg void onShowMarks();
  DECLARE_MESSAGE_MAP()

 private:
  bool hasVolume() const;
  // The grey window from a low and a high end, both kept within the data range, low <= high.
  void setGreyWindow(long long low, long long high);
  // The volume's undo copy, with the shift and gain its grey values carry.
  void keepUndoCopy();
  // Runs a grey rewrite of the renderer (shift, zoom, fill) and notes the shift and gain of the
  // undo copy it keeps when it rewrites.
  template <class Rewrite>
  void rewriteGrey(Rewrite rewrite);

  const CAnaDataqv* m_undoVolume = nullptr;  // the volume the noted shift and gain belong to
  int m_undoShift = 0;
  double m_undoGain = 1.0;
};
