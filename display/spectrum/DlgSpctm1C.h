// CDlgSpctm1C: the modeless window "Single Spectral Map" of one data kind: the spectrogram of
// the current channel or of a group statistic through its spectrum control, the choice of data
// type, group and channel, the mouse modes (select a window, move the picture, move the wave),
// zoom, the links to the settings and to the maps, and the measurement buttons.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "display/spectrum/StaticSpctm1C.h"

class CArrayMEDataSetqv;
class CDlgEegSpctmShowStdSet;
class CDlgMegSpctmShowStdSet;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctmDrawqv;
class CMEGSpctmShow2DFace;

class CDlgSpctm1C : public CDialog {
  DECLARE_DYNAMIC(CDlgSpctm1C)
 public:
  enum { IDD = 2147 };
  enum : int {
    IDC_MOVE = 2013, IDC_NORMAL = 2014, IDC_SETTING = 2016, IDC_IN = 2017, IDC_OUT = 2018, IDC_AM = 2019,
    IDC_CONTROL = 2020, IDC_MOVE_WAVE = 2021, IDC_SM = 2023, IDC_SELECT = 2024, IDC_ALL_SENSORS = 2025,
    IDC_INFO = 2026, IDC_ALL_SPECTRUM = 2027, IDC_SCALE = 2028, IDC_MEASURE = 2029, IDC_WAVE = 2031,
    IDC_LINK_MAP = 2032, IDC_TIME_SHIFT = 2053, IDC_FREQ_SHIFT = 2054, IDC_CHANNEL_ZOOM = 2055,
    IDC_UPDATE = 2073, IDC_RESET = 2075, IDC_AUTOFIT = 2077, IDC_KIND = 2084, IDC_TYPE = 2088, IDC_REFRESH = 2090,
    IDC_GROUP = 2113, IDC_CHANNEL = 2116,
  };
  enum : UINT { IDM_MENU = 2111, ID_LINK_CONTOUR_MAP = 2067, ID_ROOT_STRIP = 2117 };

  explicit CDlgSpctm1C(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  ~CDlgSpctm1C() override;

  // The window from the drawer and the control after the facade or a map set the members.
  int updateControls();
  // The channels of the trial with a spectrum of the data kind, the current one selected, and
  // the group entries with the sensor word of the dataset. 0 without a current trial.
  int fillChannelList();
  int checkCurrentTrial();
  BOOL PreTranslateMessage(MSG* pMsg) override;

  int m_select = 0;
  int m_info = 0;
  int m_scale = 1;
  int m_wave = 0;
  int m_mouseMode = 0;
  int m_kind = 0;
  int m_type = 0;
  int m_groupMode = 0;
  CString m_title = "Spectral...";
  CArrayMEDataSetqv* m_dataSets = nullptr;
  CMEGDataqv* m_crntData = nullptr;
  CMDTrialqv* m_crntTrial = nullptr;
  CMEGSpctmDrawqv* m_drawer = nullptr;
  CMEGSpctmShow2DFace* m_facade = nullptr;
  CStaticSpctm1C m_control;
  CDlgMegSpctmShowStdSet* m_megSettings = nullptr;
  CDlgEegSpctmShowStdSet* m_eegSettings = nullptr;
  CPoint m_lastPoint;
  CButton m_settingButton, m_normalButton, m_moveButton, m_inButton, m_outButton, m_moveWaveButton, m_smButton,
      m_amButton, m_allSensorsButton;
  CComboBox m_kindCombo, m_typeCombo, m_groupCombo, m_channelCombo;
  int m_linkMap = 0;
  // Given by the facade and the maps and handed on.
  CWnd* m_parentWindow = nullptr;
  int (*m_callback)(int) = nullptr;
  // The mouse is held by this window (a press inside the control until its release).
  bool holdsMouse() const;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSelchangeKind();
  afx_msg void OnSelchangeType();
  afx_msg void OnSelchangeGroup();
  afx_msg void OnSelchangeChannel();
  afx_msg void OnSetting();
  afx_msg void OnNormal();
  afx_msg void OnMove();
  afx_msg void OnMoveWave();
  // The mouse mode's cursor over the whole window.
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnZoomIn();
  afx_msg void OnZoomOut();
  afx_msg void OnAutofit();
  afx_msg void OnRefresh();
  afx_msg void OnReset();
  afx_msg void OnUpdate();
  afx_msg void OnSelect();
  afx_msg void OnInfo();
  afx_msg void OnScale();
  afx_msg void OnWave();
  afx_msg void OnMeasure();
  afx_msg void OnLinkMap();
  afx_msg void OnTimeShift(NMHDR* header, LRESULT* result);
  afx_msg void OnFreqShift(NMHDR* header, LRESULT* result);
  afx_msg void OnChannelZoom(NMHDR* header, LRESULT* result);
  afx_msg void OnMeasureWindow();
  afx_msg void OnMeasureSelection();
  afx_msg void OnMeasureAllSensors();
  afx_msg void OnListAllValues();
  afx_msg void OnLinkContourMap();
  afx_msg void OnRootStrip();
  afx_msg LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
  afx_msg LRESULT OnMouseMove(WPARAM flags, LPARAM point);
  afx_msg LRESULT OnLButtonUp(WPARAM flags, LPARAM point);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  // A dialog client point in the control's client coordinates, and whether it lies inside it.
  CPoint toControl(CPoint dialogPoint) const;
  bool insideControl(CPoint controlPoint) const;
  void repaintControl(BOOL erase = FALSE);
  void repaintSettingsWindows();
  // A worker is changing the dataset: its spectra and selections are left alone.
  bool dataBusy();
  // The spectrum trial of the data kind in the control's current trial; null without it.
  class CSpctmTrialqv* controlSpectrum();
  // The selection's far corner at the control point p, the control repainted and focused.
  void extendSelection(class CSpctmTrialqv* s, CPoint p);
  // Shifts the selected window of the time (or frequency) axis by one point for a change of
  // +1 (down) or -1 (up).
  void shiftSelection(int delta, bool time);
  // The measurement window with this window's control attached; null ("Initialize measurement
  // dialog error!") when it cannot be made.
  class CDlgSpctrMeasurements* measurements();
  CString sensorWord(const char* plain);
  void showMembers();
};
