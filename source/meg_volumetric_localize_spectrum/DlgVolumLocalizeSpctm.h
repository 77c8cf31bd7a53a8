// The scan dialog of the spectral volumetric localisation (resource 11132, menu 1059): windows
// in spectral points (time and frequency points of the trial's spectrograms), the data part,
// the pick method and image type, on top of the shared trial lists, region and scan flow.
// CDlgVolumLocalizeSpctm holds the state and the settings exchange, CDlgVolumLocalizeSpctm01Prcs
// the data, window and option handlers and the Setup menu, CDlgVolumLocalizeSpctmqv Check
// Kernel, Advanced Set, Exit and the scan job (Check Kernel and Exit run the shared handlers). CDlgVlmSrcSpctmAdvanceSet is the advanced
// settings dialog (resource 1061).
//
// During a scan the engine runs over the set-up object's pipeline: every control that writes
// into it (or into the spectrograms), Setup, Check Kernel, Advanced Set and the menus are
// locked, and the advanced settings are not written.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "source/meg_volumetric_localize_spectrum/DlgVolumSpctmScanCommon.h"

#include <memory>
#include <optional>

class CMEGSpctmSrcPrcsqv;
class CMEGSrcScnSpctmFaceqv;
class CSpctmTrialqv;

class CDlgVlmSrcSpctmAdvanceSet : public CDialogEx {
 public:
  enum { IDD = 1061 };
  explicit CDlgVlmSrcSpctmAdvanceSet(CWnd* parent = nullptr);
  // The values from the pipeline into the controls (nothing without a pipeline).
  void loadSettings();
  // Writes the values accepted by OK into the pipeline when they are still waiting.
  void applyPending();
  bool m_bPending = false;  // OK was pressed while the scan dialog scanned

  CMEGSpctmSrcPrcsqv* m_pPipeline = nullptr;     // borrowed
  const CDlgVolumScanFrame* m_pOwner = nullptr;  // its scan dialog: nothing is written while it scans
  int m_bSourcePhaseMatch = 0;
  int m_bKeepSourceMoment = 0;
  double m_dFactor = 1.0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
};

class CDlgVolumLocalizeSpctm : public CDlgVolumSpctmWindowScan {
 public:
  enum { IDD = 11132 };
  explicit CDlgVolumLocalizeSpctm(CWnd* parent = nullptr);
  ~CDlgVolumLocalizeSpctm() override;

  void setSetupObject(CMEGSrcScnSpctmFaceqv* setup) { m_pSetup = setup; }
  CMEGSpctmSrcPrcsqv* getPipeline() const { return m_pPipeline; }

  int loadSettings() override;
  int storeSettings() override;
  // Engine and pipeline made (set-up object), forward, inverse and settings image made and the
  // region reset to the pipeline's defaults; false with a message when there is no pipeline.
  bool setupScanKernel();
  // "Source Slice" kept consistent with the active time length (recomputed from the window
  // first, or as it stands); true when nothing changed.
  bool syncSourceSlices(bool fromWindow = true);

  CMEGSrcScnSpctmFaceqv* m_pSetup = nullptr;  // the facade's
  CMEGSpctmSrcPrcsqv* m_pPipeline = nullptr;  // the set-up object's

  // the control window, laid out as the active one
  INT64 m_ctl[6] = {0, 0, 0, 0, 0, 0};
  int m_bComputeControl = 0;
  int m_bComputeActCtlMix = 0;
  CString m_strCtlCaption = CString("Control Range");
  CString m_strSpectralInfo;

  // The data-type row of a pipeline data type and back (the pipeline codes real and
  // imaginary together as 4); -1 for none.
  static int dataTypeRow(int pipelineType);
  static int pipelineDataType(int row);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  int checkScanSettings() override;
  int32_t* autoConfirmFlag() override;
  std::optional<CString> stoppedReport() const override;
  // A spectrogram's figures and its whole range or selection as a window.
  void takeFigures(const CSpctmTrialqv* s);
  static void windowFrom(const CSpctmTrialqv* s, INT64 window[6], bool wholeWhenSingle);
  CSpctmTrialqv* spectrogram(int kind) const;

  std::unique_ptr<CDlgVlmSrcSpctmAdvanceSet> m_pAdvanced;
};

class CDlgVolumLocalizeSpctm01Prcs : public CDlgVolumLocalizeSpctm {
 public:
  using CDlgVolumLocalizeSpctm::CDlgVolumLocalizeSpctm;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnSelchangeDataType();
  afx_msg void OnSelchangePick();
  afx_msg void OnSelchangeImageType();
  afx_msg void OnGetSpectral();
  afx_msg void OnSelectAll();
  afx_msg void OnGetActive();
  afx_msg void OnGetControl();
  afx_msg void OnMatchActCtl();
  afx_msg void OnCheckWindow();
  afx_msg void OnChangeFrequency();
  afx_msg void OnChangeTime();
  afx_msg void OnSetup();
  DECLARE_MESSAGE_MAP()

  void writeActiveSelection(CSpctmTrialqv* s);
  // The controls read and the current data taken; the active spectrogram, or null after "No
  // spectral data!!" (and null without a message when the controls do not read).
  CSpctmTrialqv* readActiveSpectrogram();
  // The active window written into the active spectrogram and its clamped lengths taken back;
  // false without the spectrogram.
  bool applyActiveWindow();
};

class CDlgVolumLocalizeSpctmqv : public CDlgVolumLocalizeSpctm01Prcs {
 public:
  explicit CDlgVolumLocalizeSpctmqv(CWnd* parent = nullptr);
  ~CDlgVolumLocalizeSpctmqv() override;
  CDlgVlmSrcSpctmAdvanceSet* getAdvancedDialog() const { return m_pAdvanced.get(); }

 protected:
  BOOL OnInitDialog() override;
  std::function<int()> makeScanJob() override;
  bool acceptsProgress() const override;
  afx_msg void OnAdvancedSet();
  DECLARE_MESSAGE_MAP()
};
