// CDlgTopographicWaveMeg and CDlgTopographicWaveEeg: the modeless, resizable dialogs that show a
// short stretch of every channel's wave at its sensor or electrode on the flat layout, drawn by
// the embedded contour-map control in its wave mode. Both are CDlgTopographicWave with their own
// template and title; the dialog holds the stretch, the two wave zooms and the sensor marks, and
// its menu sets the control's view options.
#pragma once

#include "afxui/afxui.h"
#include "display/wave2d/TopographicWaveMap.h"

#include <memory>

class CDlgTopographicWave : public CDialogEx {
  DECLARE_DYNAMIC(CDlgTopographicWave)
 public:
  enum { IDR_MENU = 3131 };
  // The dialog owns the control it is given.
  CDlgTopographicWave(UINT templateId, const char* title, std::unique_ptr<CTopographicWaveMap> map);
  ~CDlgTopographicWave() override = default;

  CTopographicWaveMap& map() { return *m_map; }

  CString title;
  int showNames = 0;
  int showSensors = 0;
  int autofit = 0;
  int radiology = 0;
  int sensorSize = 3;
  CPoint lastClickPoint{0, 0};  // dialog client coordinates
  double zoomTime = 0.0;
  double zoomAmplitude = 0.0;
  INT64 start = 0;
  INT64 end = 20;
  INT64 size = 20;
  double startTime = 0.0;
  double endTime = 0.0;
  double duration = 0.0;

  // The control's settings into the dialog, the stretch checked against the data, the caption.
  void readMapSettings();
  // The dialog's settings into the control.
  void writeMapSettings();
  void onApply();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnChangeStart();
  afx_msg void OnChangeEnd();
  // What a change of "Start" or "End" does: the range rule, the boxes shown and all of them
  // handed to the map.
  void takeStartEnd();
  afx_msg void OnChangeSensorSize();
  afx_msg void OnGetSelect();
  afx_msg void OnReset();
  afx_msg void OnApplyButton();
  afx_msg void OnSensorsChecks();
  afx_msg void OnWavesFromSensor();
  afx_msg void OnShowTimeInfo();
  afx_msg void OnBackgroundWhite();
  afx_msg void OnBackgroundBlack();
  afx_msg void OnPenWhite();
  afx_msg void OnPenBlack();
  afx_msg void OnWorkMode(UINT id);
  afx_msg void OnSensorWide(UINT id);
  afx_msg void OnNameColours(UINT id);
  afx_msg void OnSensorNameFont();
  afx_msg void OnNameLength(UINT id);
  afx_msg LRESULT OnLeftButtonDown(WPARAM flags, LPARAM point);
  // The cursor of the work mode that switches sensor selection or visibility over the dialog.
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnSize(UINT type, int cx, int cy);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

 private:
  // Start at least 0, start and end at most the last sample; size, times and duration from them.
  void rangeRule();
  void showValues();
  void invalidateMap(BOOL erase);
  // The top-left corner of the control in the dialog's client coordinates.
  CPoint mapOrigin() const;

  std::unique_ptr<CTopographicWaveMap> m_map;
  bool m_ready = false;    // after OnInitDialog: change handlers may read the boxes
};

class CDlgTopographicWaveMeg : public CDlgTopographicWave {
  DECLARE_DYNAMIC(CDlgTopographicWaveMeg)
 public:
  enum { IDD = 3150 };
  explicit CDlgTopographicWaveMeg(std::unique_ptr<CTopographicWaveMap> map)
      : CDlgTopographicWave(IDD, "MEG Topographic Waveforms", std::move(map)) {}
};

class CDlgTopographicWaveEeg : public CDlgTopographicWave {
  DECLARE_DYNAMIC(CDlgTopographicWaveEeg)
 public:
  enum { IDD = 3165 };
  explicit CDlgTopographicWaveEeg(std::unique_ptr<CTopographicWaveMap> map)
      : CDlgTopographicWave(IDD, "EEG Topographic Waveforms", std::move(map)) {}
};
