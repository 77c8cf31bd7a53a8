// CDlgSpctmCCD1C and its control CStaticSpctmCCD1C: the modeless one-channel window of
// cross-channel spectra, one per spectral class. The control has the facade's drawer paint the
// spectrogram of the main pair (or a group summary), its wave, axes and colour scale into a
// memory picture; the dialog chooses class, kind, group and pair, selects a time-frequency block
// with the mouse, pans, zooms and links the contour maps to the selection.
#pragma once

#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;
class CBitmap;
class CDC;
class CSpctmTrlCCDataqv;
class CMEGSpctmCCDrawqv;
class CMEGSpctmShow2DCCFaceqv;
class CDlgSpctmCCShowStdSettings;

class CStaticSpctmCCD1C : public CStatic {
  DECLARE_DYNAMIC(CStaticSpctmCCD1C)
 public:
  CStaticSpctmCCD1C() = default;
  ~CStaticSpctmCCD1C() override;

  bool checkCurrentTrial();
  // The class data of dataClass through the drawer; null without it or while a worker
  // rebuilds the dataset.
  CSpctmTrlCCDataqv* classData();
  int drawToMemory(CDC* dc, CRect rect);
  // The arrow keys (and keypad 4, 6, 8, 2) move the first shown cell; 1 when moved.
  int moveByKey(UINT key);
  void releaseMemory();
  BOOL PreTranslateMessage(MSG* pMsg) override;

  bool showBar = true;
  bool showWave = false;
  int showMeasures = 0;
  double zoom = 2.0;
  INT64 timeStep = 40;
  INT64 freqStep = 40;
  int dataClass = 0;
  int dataKind = 0;
  CBitmap* memBitmap = nullptr;
  CDC* memDC = nullptr;
  CMEGSpctmCCDrawqv* spctmDraw = nullptr;
  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* dataset = nullptr;
  CMDTrialqv* trial = nullptr;
  CWnd* viewWnd = nullptr;

 protected:
  afx_msg void OnPaint();
  afx_msg LRESULT OnKeyDown(WPARAM key, LPARAM flags);
  DECLARE_MESSAGE_MAP()
};

class CDlgSpctmCCD1C : public CDialog {
  DECLARE_DYNAMIC(CDlgSpctmCCD1C)
 public:
  enum { IDD = 3462 };
  explicit CDlgSpctmCCD1C(CWnd* parent = nullptr);
  ~CDlgSpctmCCD1C() override;

  int updateControls();
  bool checkCurrentTrial();
  // Both pair lists: the valid cells of the main row, each entry carrying its cell index.
  int fillChannelCombos();
  // The time and frequency point under a point in control coordinates.
  void pointToCell(CPoint p, INT64& time, INT64& freq) const;
  // The mouse in control coordinates: press, drag and release by the mouse mode.
  void pressAt(CPoint p);
  void dragTo(CPoint p);
  void releaseAt(CPoint p);
  int zoomIn();
  int zoomOut();
  int autofit();
  int linkContourMap();
  // The selected time (or frequency) window shifted one point against the spin's delta.
  int shiftSelection(bool time, int delta);
  // "setting": the linked standard settings bound to this window's drawer, list, class, kind
  // and main row, the spectrum control registered with it, shown; 0 without it.
  int openSettings();
  // The dataset's channel display zoom: a spin delta of -1 doubles it, +1 halves it, held in
  // 1e-6..1e6; 0 without a trial.
  int zoomChannels(int delta);
  // "Update Act" / "Update All": the cross-channel facade's summaries recomputed
  // (cmpSumCCSpctmAllClassType4ActSns, or with `all` cmpSumCCSpctmAllClassType), the spectrum
  // repainted; 0 without data.
  int updateSummaries(bool all);

  int showSelect = 1, showInfo = 0, showBar = 1, showWave = 0;
  int mouseMode = 0;
  int dataClass = 0, dataKind = 0, groupType = 0;
  int channelIndex = 0;
  CString caption = "Cross-channel Spectral...";
  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* dataset = nullptr;
  CMDTrialqv* trial = nullptr;
  int (*spctmCallback)(int) = nullptr;
  CWnd* viewWnd = nullptr;
  CMEGSpctmCCDrawqv* spctmDraw = nullptr;
  CMEGSpctmShow2DCCFaceqv* face = nullptr;
  CDlgSpctmCCShowStdSettings* stdSettings = nullptr;  // linked by the facade (not owned)
  CStaticSpctmCCD1C spctmCtrl;
  CPoint lastPoint{0, 0};
  bool dragging = false;
  CComboBox classBox, kindBox, groupBox, channelBox, crossBox;
  CButton settingButton, normalButton, moveButton, inButton, outButton, drawSettingButton, moveWaveButton;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  bool overControl(CPoint dialogPoint, CPoint& controlPoint);
  void repaint(bool erase);
  afx_msg void OnSize(UINT type, int cx, int cy);
  // The cursor of the mouse mode: pick, move, move wave.
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnModeNormal();
  afx_msg void OnModeMove();
  afx_msg void OnModeMoveWave();
  afx_msg void OnChecks();
  afx_msg void OnWave();
  afx_msg void OnIn();
  afx_msg void OnOut();
  afx_msg void OnAutofit();
  afx_msg void OnReset();
  afx_msg void OnRefresh();
  afx_msg void OnMeasure();
  afx_msg void OnLink();
  afx_msg void OnSetting();
  afx_msg void OnZoomSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnUpdateAct();
  afx_msg void OnUpdateAll();
  afx_msg void OnClass();
  afx_msg void OnKind();
  afx_msg void OnGroup();
  afx_msg void OnChannel();
  afx_msg void OnCross();
  afx_msg void OnTimeSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnFreqSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
