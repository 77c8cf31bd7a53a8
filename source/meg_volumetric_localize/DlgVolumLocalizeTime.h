// The scan dialog of the time-domain volumetric localisation (resource 6132, menu 3162): the
// trial and trigger selection, the data options and the method lists on top of the frame's
// windows, region, algorithm and scan flow. CDlgVolumLocalizeTime02 holds the fields and the
// settings hand-over, CDlgVolumLocalizeTime03 the control and menu handlers,
// CDlgVolumLocalizeTimeqv the resource, the scan job and the done handling.
//
// During a scan the cell-assembly engine runs over the dialog's pipeline: every control that
// writes into it, Setup, Check and the menus are locked, and the engine scans on its own
// per-thread copies of the pipeline.
#pragma once

#include "afxui/Controls.h"
#include "source/volumetric_localize_frame/DlgVolumScanTimeFrame.h"

#include <memory>

class CArrayMEDataSetqv;
class CMEGVolumLocalqvTimeqv;
class CMEGVolumScanCAIqv;

// A pipeline made and initialised (forward, inverse, settings image, default region); null when
// a step fails (the half-made pipeline is not kept).
std::unique_ptr<CMEGVolumLocalqvTimeqv> makeInitialisedPipeline();

class CDlgVolumLocalizeTime02 : public CDlgVolumScanTimeFrame {
 public:
  enum { IDD = 6132 };
  explicit CDlgVolumLocalizeTime02(UINT templateId = IDD, CWnd* parent = nullptr);
  ~CDlgVolumLocalizeTime02() override;

  // The facade's engine, pipeline, dataset list and parent view; the pipeline the dialog made
  // for itself is released when the facade gives one.
  void setScanObjects(CMEGVolumScanCAIqv* engine, CMEGVolumLocalqvTimeqv* pipeline, CArrayMEDataSetqv* datasets,
                      CWnd* parent);
  CMEGVolumLocalqvTimeqv* getPipeline() const { return m_pPipeline; }
  CMEGVolumScanCAIqv* getEngine() const { return m_pEngine; }

  int loadSettings();
  int storeSettings();
  int initComboBoxes();

  int m_nWaveType = 0;
  int m_nMatchMethod = 0;
  int m_bGoodChannel = 1;
  int m_bGlobalNorm = 0;
  int m_nFilter = 0;  // 0 "No More", 1 "Current"

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The time-domain check of Check and Start; 1 when a scan may start.
  int checkScanSettings() override;

  CMEGVolumLocalqvTimeqv* m_pPipeline = nullptr;  // the facade's, or m_ownPipeline
  CMEGVolumScanCAIqv* m_pEngine = nullptr;        // the facade's
  std::unique_ptr<CMEGVolumLocalqvTimeqv> m_ownPipeline;
  CComboBox m_comboWaveType;
  CComboBox m_comboMatchMethod;
};

class CDlgVolumLocalizeTime03 : public CDlgVolumLocalizeTime02 {
 public:
  using CDlgVolumLocalizeTime02::CDlgVolumLocalizeTime02;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSelchangeWaveType();
  afx_msg void OnSelchangeMatchMethod();
  afx_msg void OnFilterCurrent();
  afx_msg void OnFilterNoMore();
  afx_msg void OnSetup();
  afx_msg void OnCheck();
  DECLARE_MESSAGE_MAP()
};

class CDlgVolumLocalizeTimeqv : public CDlgVolumLocalizeTime03 {
 public:
  explicit CDlgVolumLocalizeTimeqv(CWnd* parent = nullptr);
  ~CDlgVolumLocalizeTimeqv() override;

 protected:
  BOOL OnInitDialog() override;
  CMEGDataqv* scanDataset() override;
  std::function<int()> makeScanJob() override;
  void onScanNotStarted() override;
  bool acceptsProgress() const override;
  void onScanEnded(int result) override;
  // A menu of the bar opens: "Anatomical Based Scan (MRI CT...)" checked by the switch of the
  // pipeline's forward data.
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  DECLARE_MESSAGE_MAP()
};
