// CDlgVolumLocalizeTimeCxC: the scan dialog of the waveform cross-channel volumetric localisation
// (resource 1284, menu 4162). Its windows live on the current trial's CxC data (the active and
// control data of the trial's coherence facade, each with its own time axis and selection);
// it owns its channel-by-channel pipeline and engine. Typing into a window's start or end puts
// the CxC data's selection back; only "Check Select..." and "Match Act-Ctl" write a window into
// the CxC data.
//
// During a scan the engine runs over the dialog's pipeline: the settings, Setup, Check and the
// menus are locked, and Stop reaches the engine's own flag as well as the worker's.
#pragma once

#include "source/meg_volumetric_localize_cxc/DlgVolumScanTrialLists.h"

#include <memory>

class CMEGCxcSrcPrcsqv;
class CMEGVolumScanCxcqv;
class CSnsCohDataqv;
class CSnsCohFaceqv;

class CDlgVolumLocalizeTimeCxC : public CDlgVolumScanTrialLists {
 public:
  enum { IDD = 1284 };
  explicit CDlgVolumLocalizeTimeCxC(CWnd* parent = nullptr);
  ~CDlgVolumLocalizeTimeCxC() override;

  void setScanObjects(CArrayMEDataSetqv* datasets, CWnd* parent);
  CMEGCxcSrcPrcsqv* getPipeline() const { return m_pPipeline.get(); }
  CMEGVolumScanCxcqv* getEngine() const { return m_pEngine.get(); }
  // Stops a running scan (the engine too) and waits for its end.
  void cancelJobs();

  // The current dataset, trial and the trial's coherence facade (not made); true when all exist.
  bool updateCurrentData();
  int loadSettings();
  int storeSettings();
  int checkScanSettings() override;

  int m_nWaveType = 0;
  int m_nSubtype = 0;
  int m_bComputeActCtl = 0;
  int m_bGoodSensor = 1;
  int m_bSortOperate = 0;
  int m_bCheckCxcOperator = 0;
  int m_bGlobalNorm = 0;
  CString m_strCxcType;
  CSnsCohFaceqv* m_pCohFace = nullptr;

 protected:
  CSnsCohDataqv* cxcData(int cls) const;
  // The window from the CxC data's selection, latencies by its own time axis.
  void windowFromData(vlscan::CScanWindow& w, CSnsCohDataqv* data);
  void deriveOnData(vlscan::CScanWindow& w, CSnsCohDataqv* data);
  void slicesForActive();
  void matchActiveControl();

  void exchangeMember(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  CMEGDataqv* scanDataset() override { return m_pData; }
  std::function<int()> makeScanJob() override;
  void onScanNotStarted() override;
  bool acceptsProgress() const override;
  void onScanEnded(int result) override;

  afx_msg void OnGetActiveCxc();
  afx_msg void OnGetControlCxc();
  afx_msg void OnChangeActiveCxc();
  afx_msg void OnChangeControlCxc();
  afx_msg void OnSelectAllCxc();
  afx_msg void OnCheckSelectCxc();
  afx_msg void OnMatchActCtlCxc();
  afx_msg void OnAlgorithmCxc();
  afx_msg void OnChangeAcumSliceCxc();
  afx_msg void OnChangeAcumNumCxc();
  afx_msg void OnReadControls();
  afx_msg void OnSelchangeWaveType();
  afx_msg void OnSelchangeSubtype();
  afx_msg void OnSetup();
  afx_msg void OnCheck();
  afx_msg void OnNoAction();
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CMEGCxcSrcPrcsqv> m_pPipeline;
  std::unique_ptr<CMEGVolumScanCxcqv> m_pEngine;
  CComboBox m_comboWaveType;
  CComboBox m_comboSubtype;
};
