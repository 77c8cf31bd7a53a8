// CDlgVolumLocalizeSpctmMagCxCqv: the scan dialog of the spectral-magnitude CxC volumetric
// localisation (resource 6143, menu 3162). It owns its pipeline, its engine and the settings
// image of the scan; on top of the shared CxC controls it has the accumulation segment,
// "Normalize...", the time-frequency group (transform kind 1182, "Spectral..." 1183, "Filter
// Setup" 1185) and "Check Spectrum" (1198), a time-frequency test of the active window that runs
// on a worker of its own under the dataset's processing flag.
//
// The engine scans a copy of the pipeline's settings taken at its start and polls the dialog's
// stop flag; the controls that write into the pipeline are locked while a scan or a test runs.
#pragma once

#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeMagCxcFrame.h"

#include <memory>

class CArrayMEDataSetqv;
class CMEGDataProcFaceqv;
class CMEGSpctmMagCxCSrcPrcsqv;
class CMEGVlmScanSpctmMagCxCqv;

extern template class CDlgVolumLocalizeMagCxcTwin<CMEGSpctmMagCxCSrcPrcsqv, CMEGVlmScanSpctmMagCxCqv>;

class CDlgVolumLocalizeSpctmMagCxCqv
    : public CDlgVolumLocalizeMagCxcTwin<CMEGSpctmMagCxCSrcPrcsqv, CMEGVlmScanSpctmMagCxCqv> {
 public:
  enum { IDD = 6143 };
  explicit CDlgVolumLocalizeSpctmMagCxCqv(CWnd* parent = nullptr);
  ~CDlgVolumLocalizeSpctmMagCxCqv() override;

  // The entry point's hand-over: dataset list (its current dataset and trial), the view that
  // hears 33666, and the data-processing facade the pipeline filters with.
  void setScanObjects(CArrayMEDataSetqv* datasets, CWnd* parent, CMEGDataProcFaceqv* processing);
  // Whether the time-frequency test runs.
  bool isTesting() const { return m_testWorker.running(); }
  // Stops a scan or a test and waits for its end.
  void cancelJobs();

  int checkScanSettings() override;

  INT64 m_nAcumSegment = 0;
  int m_bNormalize = 1;

 protected:
  bool jobRunning() const override { return isScanning() || isTesting(); }
  void attachEngine() override;
  void writePipeline() override;
  void readPipeline() override;
  void setPipelineMatch(int method) override;
  CVolumSourcImagqv* settingsImage(bool create) override;

  void exchangeMember(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::function<int()> makeScanJob() override;
  bool acceptsProgress() const override;
  void onScanEnded(int result) override;

  // Start's own steps before the shared flow: the settings stored (nothing without a trial) and
  // the transform set up ("Spectral..." instead when it is not); true to go on.
  bool prepareStart();
  void checkSpectrum();
  void onTestDone(int result);
  void setTestState(bool testing);

  afx_msg void OnSelchangeTransform();
  afx_msg void OnSpectral();
  afx_msg void OnFilterSetup();
  DECLARE_MESSAGE_MAP()

  CComboBox m_comboTransform;
  vlscan::CVolumScanWorker m_testWorker;
  bool m_bDestroying = false;
};
