// What the wave-result viewer and the ICA component viewer share of their windows: the view's
// back buffer and mouse mode, the dialog's fields, spins, mode buttons and layout boxes, the
// scroll bar's position over the samples, and the view and bar following the window's size.
#pragma once

#include "afxui/afxui.h"
#include "afxui/ScrollBar.h"
#include "ui/RichInfo.h"

#include "afx/Geometry.h"
#include "afx/Types.h"

#include <functional>

class CArrayMEDataSetqv;
class CBitmap;
class CDC;
class CMDTrialqv;
class CMEGDataqv;
class CScrollBar;
class CWaveResultDrawBase;
class CWnd;

// The view control of a result viewer: its back buffer and the mouse mode its buttons choose.
class CWaveViewControl : public CStatic {
 public:
  ~CWaveViewControl() override;
  // Drops the back buffer, so that the next paint makes it at the client's size.
  void releaseBuffer();
  CBitmap* backBitmap = nullptr;
  CDC* memDC = nullptr;
  int mouseMode = 0;  // 0 Normal, 2 drag to scroll, 3 drag the baseline, 11 Measure

 protected:
  // The cursor of the mouse mode (cursor resources 110, 114 and 226: scroll, baseline, measure),
  // set as the views' WM_SETCURSOR answers; FALSE in Normal mode, which keeps the default cursor.
  BOOL setModeCursor() const;
  // drawInto paints the back buffer (made at the client's size), which is then copied onto dc;
  // 0 for an empty client or a buffer that cannot be made.
  int paintBuffered(CDC* dc, const std::function<void(CDC* buffer, const CRect& client)>& drawInto);
};

// The dialog of a result viewer: the dataset, trial, layout and column boxes, the zoom and
// scale fields with their spins, the mouse mode buttons and the scroll bar. Each viewer names
// its view and drawer and says what its fields apply to.
class CWaveViewerDialog : public CDialog {
 public:
  enum : int { IDC_VIEW = 2038, IDC_ZOOM = 1001, IDC_SCALE = 1002, IDC_ZOOM_SPIN = 2076, IDC_SCALE_SPIN = 2074,
               IDC_SCROLL = 1000, IDC_DATASETS = 2113, IDC_TRIALS = 2117, IDC_MODE = 2118, IDC_COLUMNS = 2119,
               IDC_SET_PEN = 2034, IDC_REFRESH = 2033, IDC_SELECT = 2029, IDC_NORMAL = 2025, IDC_DRAG = 2024,
               IDC_BASELINE = 2021, IDC_MEASURE = 2026, IDC_MANAGER = 2035 };
  // The controls into the members and on to what the viewer shows; 0 when a field does not parse.
  virtual int apply() = 0;
  void redrawView();
  // After the view or the layout changed: the drawer keeps span and amplitude relative to it,
  // and the fields show the scale and zoom.
  virtual void refitView() = 0;

  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* curData = nullptr;
  CMDTrialqv* curTrial = nullptr;
  CComboBox trialCombo, modeCombo, columnCombo;
  double zoomValue = 1.0;
  double scaleValue = 1.0;
  CScrollBar scrollBar;
  double scrollScale = 1.0;
  int scrollWidth = 1000;
  CRichInfoqv results;

 protected:
  UINT m_bigIcon = 0;
  // bigIcon: the window's big icon, set at initialisation.
  CWaveViewerDialog(UINT idd, UINT bigIcon);
  virtual CWaveViewControl& viewControl() = 0;
  // The view's drawer; null without one.
  virtual CWaveResultDrawBase* layout() = 0;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // The viewer only hides: it keeps its state for the next show.
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnZoomSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnScaleSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnModeChange();
  afx_msg void OnColumnChange();
  afx_msg void OnNormal();
  afx_msg void OnDrag();
  afx_msg void OnBaseline();
  afx_msg void OnMeasure();
  DECLARE_MESSAGE_MAP()

 private:
  // A spin's step: the field doubled upwards, halved downwards, then applied and drawn.
  void stepField(NMHDR* header, double& value);
  void setMouseMode(int mode);
};

namespace waveview {

// The back buffer at the client's size, made when missing; false (and none kept) when it cannot
// be made.
bool makeBackBuffer(CDC*& memDC, CBitmap*& bitmap, CDC* dc, const CRect& client);
void dropBackBuffer(CDC*& memDC, CBitmap*& bitmap);

// The bar's range over `total` samples (its width in positions, a tenth of it a page, the
// thumb at `begin`), then the position a scroll message moves it to; the first sample at that
// position comes back in `sample`. False when the bar has no window.
bool scrollSamples(CScrollBar& bar, UINT code, UINT pos, INT64 total, INT64 begin, double& scrollScale,
                   int& scrollWidth, INT64& sample);

// The scroll bar along the window's bottom and the view above it, both 10 pixels in from the
// edges of a window of cx by cy.
void placeViewAndBar(CWnd& window, CScrollBar& bar, CWnd& view, int cx, int cy);

// The scale field kept finite and positive (1 when not finite): a scale of 0 or below would
// make the decimation step infinite or negative.
double validScale(double v);

}  // namespace waveview
