// CDlgVirtSpctm1C: the modeless window "Single Spectral Map" of the virtual spectra: the map of
// one virtual channel of the current trial's set (or of the set's mean, minimum or maximum),
// the choice of source, spectrum and table kind, mouse selection and pan, zoom, the selection
// steps, colour fit, summaries, and the links to the display settings and the spectrum manager.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "display/virtual_spectrum/StaticVirtSpctm1C.h"

class CArrayMEDataSetqv;
class CDlgVirtSpctmShowStdSet;
class CFaceVirtChnlSpctmqv;
class CMDTrialqv;
class CMEGDataqv;
class CVirtSpctmDrawqv;
class CVirtSpctmShow2DFaceqv;

class CDlgVirtSpctm1C : public CDialogEx {
  DECLARE_DYNAMIC(CDlgVirtSpctm1C)
 public:
  enum { IDD = 4217 };
  enum : int {
    IDC_MOVE = 2024, IDC_NORMAL = 2025, IDC_SETTING = 2034, IDC_IN = 2035, IDC_OUT = 2037, IDC_MAP = 2040,
    IDC_SELECT = 2043, IDC_INFO = 2045, IDC_BAR = 2046, IDC_MEASURE = 2047, IDC_TIME_STEP = 2072,
    IDC_BAND_STEP = 2073, IDC_UPDATE = 2099, IDC_MANAGER = 2100, IDC_RESET = 2101, IDC_AUTOFIT = 2103,
    IDC_KIND = 2117, IDC_REFRESH = 2119, IDC_SOURCE = 2146, IDC_SPECTRUM = 2147,
  };
  // The mouse cursors of the modes select, pan and vertical drag.
  enum : UINT { IDC_CURSOR_SELECT = 2131, IDC_CURSOR_PAN = 2067, IDC_CURSOR_DRAG = 2134 };

  explicit CDlgVirtSpctm1C(CWnd* parentWindow = nullptr) : CDialogEx(IDD, parentWindow) {}
  ~CDlgVirtSpctm1C() override = default;

  int fetchSpectrumFace();
  // The spectrum list from the set: each spectrum's display name, "Empty" for a missing one,
  // the current one shown (a current index outside the list becomes 0).
  int fillSpectrumList();
  BOOL PreTranslateMessage(MSG* pMsg) override;

  int selectCheck = 0;
  int infoCheck = 0;
  int barCheck = 1;
  int mouseMode = 0;
  int dataKind = 0;
  int showSource = 0;
  CString title = CString("Virtual Spectrum...");
  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* dataSet = nullptr;
  CMDTrialqv* trial = nullptr;
  CFaceVirtChnlSpctmqv* spectrumSet = nullptr;
  int (*callback)(int) = nullptr;
  CWnd* parent = nullptr;
  CVirtSpctmDrawqv* drawer = nullptr;
  CVirtSpctmShow2DFaceqv* facade = nullptr;
  CStaticVirtSpctm1C spectrumView;
  CDlgVirtSpctmShowStdSet* settingsDialog = nullptr;
  CPoint dragAnchor;
  CComboBox sourceCombo, spectrumCombo, kindCombo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnTimeStep(NMHDR* header, LRESULT* result);
  afx_msg void OnBandStep(NMHDR* header, LRESULT* result);
  afx_msg LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
  afx_msg LRESULT OnMouseMove(WPARAM flags, LPARAM point);
  afx_msg LRESULT OnLButtonUp(WPARAM flags, LPARAM point);
  afx_msg void OnSelect();
  afx_msg void OnSetting();
  afx_msg void OnBar();
  afx_msg void OnZoomIn();
  afx_msg void OnZoomOut();
  afx_msg void OnNormal();
  afx_msg void OnMove();
  afx_msg void OnInfo();
  afx_msg void OnMeasure();
  afx_msg void OnUpdate();
  afx_msg void OnReset();
  afx_msg void OnRefresh();
  afx_msg void OnAutofit();
  afx_msg void OnManager();
  afx_msg void OnSelchangeSource();
  afx_msg void OnSelchangeKind();
  afx_msg void OnSelchangeSpectrum();
  DECLARE_MESSAGE_MAP()

 private:
  // A dialog client point in the map's client coordinates, and whether it lies in the map.
  CPoint toMap(CPoint dialogPoint) const;
  bool inMap(CPoint mapPoint) const;
  // A worker is changing the dataset: its set and selection are left alone.
  bool dataBusy() const;
  // The time point and band under a map point, held at 0 and above.
  bool cellAt(CPoint mapPoint, INT64& t, INT64& b);
  // A drag in the select mode: the selection ends at the cell under the map point.
  void selectTo(CPoint mapPoint);
  // Shifts the selection's time points (or bands) by one for a spin change of -1 or +1.
  void stepSelection(int delta, bool time);
  bool takeControls();
  void fillControls();
};
