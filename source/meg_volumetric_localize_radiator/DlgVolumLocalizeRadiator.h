// The scan dialog of the multipolar (radiator) source scan (resource 7132, menu 5162): the
// active and control windows, the region of interest, Real-time or Accumulation with the source
// slices, the polar number and sensor beam of the source model, the trial selection and the data
// options. The scan runs the radiator engine over the facade's pipeline on the frame's worker;
// every control that writes into the pipeline, Setup and the menus are locked meanwhile.
#pragma once

#include "afxui/Controls.h"
#include "source/volumetric_localize_frame/DlgVolumScanTimeFrame.h"

#include <memory>

class CMEGVlmScnRadiatorqv;
class CMEGWaveRadiatorSrcPrcsqv;

// A radiator pipeline made and initialised (forward, radiator data, settings image, default
// region); null when a step fails.
std::unique_ptr<CMEGWaveRadiatorSrcPrcsqv> makeInitialisedRadiatorPipeline();

class CDlgVolumLocalizeRadiatorqv : public CDlgVolumScanTimeFrame {
 public:
  enum { IDD = 7132 };
  explicit CDlgVolumLocalizeRadiatorqv(CWnd* parent = nullptr);
  ~CDlgVolumLocalizeRadiatorqv() override;

  // The facade's engine, pipeline, dataset list and parent view.
  void setScanObjects(CMEGVlmScnRadiatorqv* engine, CMEGWaveRadiatorSrcPrcsqv* pipeline, CArrayMEDataSetqv* datasets,
                      CWnd* parent);
  CMEGWaveRadiatorSrcPrcsqv* getPipeline() const { return m_pPipeline; }

  int loadSettings();
  int storeSettings();

  int m_nSourceKind = 0;    // 0 "Multipolar"
  int m_nMatchMethod = 1;   // 0 "LfbAmpMatch", 1 "LfbGrdMatch"
  INT64 m_nPolarNumber = 6;
  INT64 m_nSensorBeam = 30;
  int m_bGlobalNorm = 0;
  int m_nFilter = 0;  // 0 "No More", 1 "Current"
  int m_bGoodChannel = 1;
  int m_bVisibleChannel = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int checkScanSettings() override;
  CMEGDataqv* scanDataset() override { return m_pData; }
  std::function<int()> makeScanJob() override;
  void onScanNotStarted() override;
  bool acceptsProgress() const override;
  void onScanEnded(int result) override;

  // "Source Slices" follows the algorithm: editable in Accumulation, the active length otherwise.
  void sourceSlicesOnAlgorithm();

  afx_msg void OnAlgorithmRadio();
  afx_msg void OnGetActiveWindow();
  afx_msg void OnReadControls();
  afx_msg void OnNoAction();
  afx_msg void OnSelchangeSourceKind();
  afx_msg void OnSelchangeMatchMethod();
  afx_msg void OnFilterCurrent();
  afx_msg void OnSetup();
  DECLARE_MESSAGE_MAP()

  CMEGWaveRadiatorSrcPrcsqv* m_pPipeline = nullptr;  // the facade's
  CMEGVlmScnRadiatorqv* m_pEngine = nullptr;         // the facade's
  CComboBox m_comboSourceKind;
  CComboBox m_comboMatchMethod;
};
