// The scan dialog of the wavelet-beamformer volumetric localisation (resource 1058, menu 1059):
// an active window in sample points of the trials, the kernel set (the time-frequency facade's
// wavelet or Gabor kernels, copied into the pipeline), the filter option and the shared trial
// lists, region and scan flow. CDlgWaveletBeamformerVlmSrcScn holds the state, the owned engine
// and pipeline and the settings exchange, CDlgWaveletBeamformerVlmSrcScn01Prcs the window,
// kernel, option and menu handlers, CDlgWaveletBeamformerVlmSrcScnqv the lists and the scan job
// (Check Kernel and Exit run the shared handlers).
//
// During a scan the engine reads the pipeline and its kernels: every control that writes into
// them (Check Wave and Setup Wave included) and the menus are locked, so the kernels a running
// scan reads are never replaced.
#pragma once

#include "afxui/Controls.h"
#include "source/meg_volumetric_localize_spectrum/DlgVolumSpctmScanCommon.h"

#include <memory>
#include <optional>

class CMEGVlmScnSrcWavBeamqv;
class CSrcSnsSpctmPrcsqv;

class CDlgWaveletBeamformerVlmSrcScn : public CDlgVolumSpctmScanCommon {
 public:
  enum { IDD = 1058 };
  explicit CDlgWaveletBeamformerVlmSrcScn(CWnd* parent = nullptr);
  ~CDlgWaveletBeamformerVlmSrcScn() override;

  CSrcSnsSpctmPrcsqv* getPipeline() const { return m_pPipeline.get(); }
  CMEGVlmScnSrcWavBeamqv* getEngine() const { return m_pEngine.get(); }

  int loadSettings() override;
  int storeSettings() override;
  // Engine and pipeline made when missing (a new pipeline gets the default region once), then
  // forward, inverse and settings image; false when one cannot be made.
  bool setupScanKernel();
  // The time-frequency facade's kernels of the kernel type copied into the pipeline.
  bool setWaveletKernel();

  int m_nKernelType = 0;  // 0 "CWT", 1 "GBT"
  int m_bFixTriggerShift = 0;
  int m_bTrialDataNorm = 1;
  int m_nFilter = 0;  // 0 "No More", 1 "Current"
  vlscan::CScanWindow m_act;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  int checkScanSettings() override;
  int32_t* autoConfirmFlag() override;
  std::optional<CString> stoppedReport() const override;
  void deriveActive();
  // The slice edit follows the algorithm: the active length and disabled in real time.
  void applyAlgorithm();

  std::unique_ptr<CMEGVlmScnSrcWavBeamqv> m_pEngine;
  std::unique_ptr<CSrcSnsSpctmPrcsqv> m_pPipeline;
  CComboBox m_comboKernel;
};

class CDlgWaveletBeamformerVlmSrcScn01Prcs : public CDlgWaveletBeamformerVlmSrcScn {
 public:
  using CDlgWaveletBeamformerVlmSrcScn::CDlgWaveletBeamformerVlmSrcScn;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnChangeWindow();
  afx_msg void OnSelectAll();
  afx_msg void OnGetActive();
  afx_msg void OnChangeAxisX();
  afx_msg void OnChangeAxisY();
  afx_msg void OnChangeAxisZ();
  afx_msg void OnChangeStep();
  afx_msg void OnAlgorithm();
  afx_msg void OnSelchangeKernel();
  afx_msg void OnSetupWave();
  afx_msg void OnCheckWave();
  afx_msg void OnSelchangePick();
  afx_msg void OnSelchangeImageType();
  afx_msg void OnFilterCurrent();
  DECLARE_MESSAGE_MAP()

  // The pipeline's kernels (real or imaginary) in the filter's kernel view.
  void showKernels(bool imaginary);
  void changeAxis(double minimum, double maximum, INT64& dimension);
};

class CDlgWaveletBeamformerVlmSrcScnqv : public CDlgWaveletBeamformerVlmSrcScn01Prcs {
 public:
  explicit CDlgWaveletBeamformerVlmSrcScnqv(CWnd* parent = nullptr);
  ~CDlgWaveletBeamformerVlmSrcScnqv() override;

 protected:
  BOOL OnInitDialog() override;
  std::function<int()> makeScanJob() override;
  bool acceptsProgress() const override;
  DECLARE_MESSAGE_MAP()
};
