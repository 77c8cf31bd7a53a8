// The scan dialog of the volumetric localisation around the marks of one marker (resource 6162,
// menu 3162): the marker kind and the marker, its marks, the points scanned around each mark, the
// region of interest and the data options. The scan runs the marker engine over the facade's
// pipeline on the frame's worker; every control that writes into the pipeline, Setup, Check and
// the menus are locked meanwhile.
#pragma once

#include "afxui/Controls.h"
#include "source/volumetric_localize_frame/DlgVolumScanTimeFrame.h"

#include <memory>

class CMarkerData;
class CMarkerManagerqv;
class CMEGVolumLocalTrgClsMksqvTimeqv;
class CMEGVolumScanCaiTrgClsMksqv;
struct MarkTrigClass;

// A marker pipeline made and initialised (forward, inverse, settings image, default region);
// null when a step fails.
std::unique_ptr<CMEGVolumLocalTrgClsMksqvTimeqv> makeInitialisedMarkerPipeline();

// The marks of one marker, one entry a mark, each in the marker's colour.
class CListBoxTrgClsMkx : public CListBox {
  DECLARE_DYNAMIC(CListBoxTrgClsMkx)
 public:
  // Empties the list and shows the marks of marker (none: the list forgets its marker); 0
  // without a marker.
  int fillMarks(CMarkerData* marker);
  // The entry of mark i; a mark whose end lies before its start asks for a correction.
  static CString entryText(INT64 index, const MarkTrigClass& mark);
  CMarkerData* marker() const { return m_pMarker; }
  // Each entry in the colour of its item data, a selected one filled with it (ListBoxTrgClsMkx.cpp).
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;

 protected:
  DECLARE_MESSAGE_MAP()
  CMarkerData* m_pMarker = nullptr;  // not owned
};

// Fields, data exchange, settings and the marker lists.
class CDlgVolumLocalizeTimeTrgClsMkx : public CDlgVolumScanTimeFrame {
 public:
  enum { kKinds = 7 };
  CDlgVolumLocalizeTimeTrgClsMkx(UINT templateId, CWnd* parent);
  ~CDlgVolumLocalizeTimeTrgClsMkx() override;

  // The facade's engine, pipeline, dataset list and parent view.
  void setScanObjects(CMEGVolumScanCaiTrgClsMksqv* engine, CMEGVolumLocalTrgClsMksqvTimeqv* pipeline,
                      CArrayMEDataSetqv* datasets, CWnd* parent);
  CMEGVolumLocalTrgClsMksqvTimeqv* getPipeline() const { return m_pPipeline; }
  // The marker manager of a kind (0 triggers ... 6 AI components) of the dataset; null for
  // another kind or without a dataset.
  static CMarkerManagerqv* kindManager(CMEGDataqv* data, int kind);

  int loadSettings();
  int storeSettings();
  int fillMarkerLists();
  int updateMarkerData();

  int m_nMarkerKind = 0;
  int m_nMarkerIndex = 0;
  CMarkerManagerqv* m_pManager = nullptr;  // the kind's, of the current dataset
  // The marker whose marks are scanned (of any kind; the frame's trigger marker of the trial
  // lists is not used by this dialog).
  CMarkerData* m_pMarker = nullptr;
  int m_nTrialScope = 0;                   // 0 "Current Trial", 1 "All Trial"
  int m_nPointMode = 1;                    // 0 the marked points, 1 pre- and post-synchronised points
  INT64 m_nPreSync = 0;
  INT64 m_nPostSync = 0;
  INT64 m_nDataPoints = 0;
  int m_bAllEventsOneSource = 0;
  INT64 m_nSourceSlice = 0;
  int m_nWaveType = 0;
  int m_nMatchMethod = 0;
  int m_bGoodChannel = 1;
  int m_bGlobalNorm = 0;
  int m_nFilter = 0;  // 0 "No More", 1 "Current"

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  int checkScanSettings() override;

  CMEGVolumLocalTrgClsMksqvTimeqv* m_pPipeline = nullptr;  // the facade's
  CMEGVolumScanCaiTrgClsMksqv* m_pEngine = nullptr;        // the facade's
  CComboBox m_comboKind;
  CComboBox m_comboMarker;
  CComboBox m_comboTrials;
  CComboBox m_comboWaveType;
  CComboBox m_comboMatchMethod;
  CListBoxTrgClsMkx m_listMarks;
};

// The control handlers and the Setup and Option menus.
class CDlgVolumLocalizeTimeTrgClsMkx03 : public CDlgVolumLocalizeTimeTrgClsMkx {
 public:
  using CDlgVolumLocalizeTimeTrgClsMkx::CDlgVolumLocalizeTimeTrgClsMkx;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSelchangeKind();
  afx_msg void OnSelchangeMarker();
  afx_msg void OnSelchangeTrials();
  afx_msg void OnSelchangeWaveType();
  afx_msg void OnSelchangeMatchMethod();
  afx_msg void OnCorrectSelect();
  afx_msg void OnPointsChanged();
  afx_msg void OnReadControls();
  afx_msg void OnNoAction();
  afx_msg void OnFilterCurrent();
  afx_msg void OnSetup();
  afx_msg void OnCheck();
  DECLARE_MESSAGE_MAP()
};

// The dialog of resource 6162 and its scans.
class CDlgVolumLocalizeTimeTrgClsMkxqv : public CDlgVolumLocalizeTimeTrgClsMkx03 {
 public:
  enum { IDD = 6162 };
  explicit CDlgVolumLocalizeTimeTrgClsMkxqv(CWnd* parent = nullptr);
  ~CDlgVolumLocalizeTimeTrgClsMkxqv() override;

 protected:
  BOOL OnInitDialog() override;
  CMEGDataqv* scanDataset() override { return m_pData; }
  std::function<int()> makeScanJob() override;
  void onScanNotStarted() override;
  bool acceptsProgress() const override;
  void onScanEnded(int result) override;
  // A menu of the bar opens: "Anatomical Based Scan (MRI CT...)" checked by the switch of the
  // pipeline's forward data.
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  DECLARE_MESSAGE_MAP()
};
