// CDlgVolumLocalizeMagCxcFrame: what the spectral-magnitude CxC dialog and the wave amplitude CxC
// dialogs (MEG and EEG, DlgVolumLocalizeAmpCxcTwin.h) share: the data kind (1163) and match
// method (1164) lists, the scan algorithm radios "Real-time" and "Accumulation" with "Source
// Slice", the sliding window ("Window" 1162, "Window Step" 1172), "Good Channel", "Fix Trigger  Shift", the filter radios, Setup and the checks
// both run. Each twin answers the pipeline operations for its own pipeline and engine.
#pragma once

#include "source/meg_volumetric_localize_cxc/DlgVolumScanTrialLists.h"

#include <memory>

class CVolumSourcImagqv;

class CDlgVolumLocalizeMagCxcFrame : public CDlgVolumScanTrialLists {
 public:
  // kinds: the three data-kind names; first: the one match method of kind 0 ("Mag", "Amp").
  CDlgVolumLocalizeMagCxcFrame(UINT templateId, const char* const (&kinds)[3], const char* first, CWnd* parent);
  ~CDlgVolumLocalizeMagCxcFrame() override;

  int loadSettings();
  int storeSettings();
  // Refills 1164 for the data kind; the match method clamped into the list.
  void fillMatchMethodList();

  int m_nDataKind = 0;
  int m_nMatchMethod = 0;
  INT64 m_nWindowLength = 3;
  INT64 m_nWindowStep = 1;
  int m_bGoodChannel = 1;
  int m_nFilter = 0;  // 0 "No More", 1 "Current"

 protected:
  // The twin's pipeline and engine.
  virtual bool hasPipeline() const = 0;
  virtual bool hasEngine() const = 0;
  virtual void attachEngine() = 0;
  // The dialog's settings into the pipeline (and back); the data kind and match method alone.
  virtual void writePipeline() = 0;
  virtual void readPipeline() = 0;
  virtual void setPipelineKind(int kind) = 0;
  virtual void setPipelineMatch(int method) = 0;
  virtual CVolumSourcImagqv* settingsImage(bool create) = 0;
  // The region, windows and fiducials into the settings image.
  virtual void storeImage(CVolumSourcImagqv* image) { storeScanImage(image); }
  // The pipeline's window check (checkSelectBE4ScanStor(1)).
  virtual int checkPipelineWindows() = 0;
  virtual bool pipelineHasFilter() = 0;
  virtual int runEngineSetup() = 0;
  // The dataset the pipeline holds.
  virtual CMEGDataqv* pipelineDataset() const = 0;
  bool isBusy();
  // Whether a job of the dialog reads or writes the pipeline now (the scan; the twin may add its
  // own): the pipeline is then not read back.
  virtual bool jobRunning() const { return isScanning(); }

  // The checks both twins run before their own: windows, the width limit, the trial checks and
  // the algorithm; 1 to go on.
  int checkSharedSettings();

  // The trial choice, data switches, filter, windows, algorithm and data kind into the twin's
  // pipeline, and the ones the dialog reads back.
  template <class Pipeline>
  void writeSharedPipeline(Pipeline& p) const {
    p.megData = m_pData;
    p.mdTrial = m_pTrial;
    p.trialSelectMode = m_nTrialTriggerType;
    p.markerData = m_pMarker;
    p.goodTrialsOnly = m_bGoodTrials;
    p.recordedTrialsOnly = m_bRecordedTrials;
    p.goodSensorsOnly = m_bGoodChannel;
    p.referenceSensors = m_bReferenceSensor;
    p.multiTrialResults = m_bMultiTrialSum;
    p.resultTrialIndex = m_nStoringTrial;
    p.filterMode = m_nFilter;
    p.windows[0].active = 1;
    p.windows[1].active = m_bComputeControl ? 1 : 0;
    p.windows[0].begin = m_act.start;
    p.windows[0].end = m_act.end;
    p.windows[1].begin = m_ctl.start;
    p.windows[1].end = m_ctl.end;
    p.storeMode = m_slices.algorithm;
    p.scanMode = m_nDataKind;
  }
  template <class Pipeline>
  void readSharedPipeline(const Pipeline& p) {
    m_bRecordedTrials = p.recordedTrialsOnly;
    m_bMultiTrialSum = p.multiTrialResults;
    m_nStoringTrial = static_cast<int>(p.resultTrialIndex);
    m_nFilter = p.filterMode;
    m_nDataKind = p.scanMode;
    m_bComputeControl = p.windows[1].active;
  }

  void exchangeMember(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  CMEGDataqv* scanDataset() override { return pipelineDataset(); }
  void onScanEnded(int result) override;

  afx_msg void OnAlgorithm();
  afx_msg void OnGetActive();
  afx_msg void OnReadControls();
  afx_msg void OnSelchangeDataKind();
  afx_msg void OnSelchangeMatchMethod();
  afx_msg void OnFilterCurrent();
  afx_msg void OnSetup();
  afx_msg void OnCheckSource();
  DECLARE_MESSAGE_MAP()

  CComboBox m_comboDataKind;
  CComboBox m_comboMatchMethod;
  const char* const* m_kindNames;
  const char* m_firstMatch;
};

// A twin with the pipeline and engine it owns: the frame's pipeline operations that both twins
// answer alike. Each twin instantiates it once in its own .cpp (declared extern in its header),
// so that the types need to be complete only there.
template <class Pipeline, class Engine>
class CDlgVolumLocalizeMagCxcTwin : public CDlgVolumLocalizeMagCxcFrame {
 public:
  using CDlgVolumLocalizeMagCxcFrame::CDlgVolumLocalizeMagCxcFrame;

  Pipeline* getPipeline() const { return m_pPipeline.get(); }
  Engine* getEngine() const { return m_pEngine.get(); }

 protected:
  bool hasPipeline() const override { return m_pPipeline != nullptr; }
  bool hasEngine() const override { return m_pEngine != nullptr; }
  void setPipelineKind(int kind) override;
  int checkPipelineWindows() override;
  bool pipelineHasFilter() override;
  int runEngineSetup() override;
  CMEGDataqv* pipelineDataset() const override;
  void onScanNotStarted() override;

  std::unique_ptr<Pipeline> m_pPipeline;
  std::unique_ptr<Engine> m_pEngine;
};

template <class Pipeline, class Engine>
void CDlgVolumLocalizeMagCxcTwin<Pipeline, Engine>::setPipelineKind(int kind) {
  m_pPipeline->scanMode = kind;
}
template <class Pipeline, class Engine>
int CDlgVolumLocalizeMagCxcTwin<Pipeline, Engine>::checkPipelineWindows() {
  return m_pPipeline->checkSelectBE4ScanStor(1);
}
template <class Pipeline, class Engine>
bool CDlgVolumLocalizeMagCxcTwin<Pipeline, Engine>::pipelineHasFilter() {
  return m_pPipeline->getCurrentFilter() != nullptr;
}
template <class Pipeline, class Engine>
int CDlgVolumLocalizeMagCxcTwin<Pipeline, Engine>::runEngineSetup() {
  return m_pEngine->setupCAAI();
}
template <class Pipeline, class Engine>
CMEGDataqv* CDlgVolumLocalizeMagCxcTwin<Pipeline, Engine>::pipelineDataset() const {
  return m_pPipeline ? m_pPipeline->megData : nullptr;
}
template <class Pipeline, class Engine>
void CDlgVolumLocalizeMagCxcTwin<Pipeline, Engine>::onScanNotStarted() {
  if (m_pPipeline) m_pPipeline->autoConfirm = 0;
}
