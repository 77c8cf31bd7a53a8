// The scan dialog of the spectral cross-channel volumetric localisation (resource 11133, menu
// 1059): an active window in spectral points of the trial's cross-channel spectra, the CxC
// type, class, pick method, image type and phase match, on top of the shared trial lists,
// region and scan flow. The dialog owns its engine and pipeline.
//
// The window edits write the selection of the chosen class's cross-channel spectra through
// their clamping setters. During a scan every control that writes into the pipeline or the
// spectra is locked, and so are the menus.
#pragma once

#include "afxui/Controls.h"
#include "source/meg_volumetric_localize_spectrum/DlgVolumSpctmScanCommon.h"

#include <memory>
#include <optional>

class CMEGSpctmCxCSrcPrcsqv;
class CMEGVlmScanSpctmCxCqv;
class CSpctmTrlCCDataqv;

class CDlgVolumLocalizeSpctmCxCqv : public CDlgVolumSpctmWindowScan {
 public:
  enum { IDD = 11133 };
  explicit CDlgVolumLocalizeSpctmCxCqv(CWnd* parent = nullptr);
  ~CDlgVolumLocalizeSpctmCxCqv() override;

  CMEGSpctmCxCSrcPrcsqv* getPipeline() const { return m_pPipeline.get(); }
  CMEGVlmScanSpctmCxCqv* getEngine() const { return m_pEngine.get(); }

  // Current dataset, trial and the chosen class's cross-channel spectra; true when
  // all exist.
  bool updateCurrentData();
  int loadSettings() override;
  int storeSettings() override;
  // Pipeline (initialised) and engine made when missing, forward data, settings image and the
  // default region; false with a message when one cannot be made.
  bool setupScanKernel();

  // The pipeline's operator code of a "CxC Type" row; -1 for none.
  static int cxcOperatorCode(int row);
  // Whether cross-channel spectra hold computed data.
  static bool holdsData(const CSpctmTrlCCDataqv* cc);

  int m_nParadigm = 0;
  int m_nCxCType = 2;  // "Add All"
  int m_nClass = 0;    // 0 "Active", 1 "Control", 2 "Mix Act-Ctl"
  int m_bPhaseMatch = 0;
  double m_dPhaseFactor = 1.0;
  CString m_strFreqInfo = CString("No Spectral Information");
  CSpctmTrlCCDataqv* m_pCC = nullptr;  // the chosen class's, borrowed

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  int checkScanSettings() override;
  std::function<int()> makeScanJob() override;
  bool acceptsProgress() const override;
  int32_t* autoConfirmFlag() override;
  std::optional<CString> stoppedReport() const override;
  bool refreshData() override { return updateCurrentData(); }

  // The trial's cross-channel spectra of a class (0 active, 1 control, 2 mixed), or null.
  CSpctmTrlCCDataqv* spectra(int cls) const;
  void takeFigures(const CSpctmTrlCCDataqv* cc);
  void windowFrom(const CSpctmTrlCCDataqv* cc, bool wholeWhenSingle);
  void writeActiveSelection(CSpctmTrlCCDataqv* cc);

  afx_msg void OnSelchangeCxCType();
  afx_msg void OnSelchangeClass();
  afx_msg void OnSelchangeDataType();
  afx_msg void OnSelchangePick();
  afx_msg void OnSelchangeImageType();
  afx_msg void OnGetSpectral();
  afx_msg void OnSelectAll();
  afx_msg void OnGetActive();
  afx_msg void OnCheckWindow();
  afx_msg void OnChangeWindow();
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CMEGSpctmCxCSrcPrcsqv> m_pPipeline;
  std::unique_ptr<CMEGVlmScanSpctmCxCqv> m_pEngine;
  CComboBox m_comboCxCType;
  CComboBox m_comboClass;
};
