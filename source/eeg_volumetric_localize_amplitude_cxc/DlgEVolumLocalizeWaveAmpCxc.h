// CDlgEVolumLocalizeWaveAmpCxc: the scan dialog of the EEG/ECoG amplitude CxC volumetric
// localisation (resource 6137, menu 3162), the electrode twin of the spectral-magnitude CxC
// dialog without its time-frequency group: "Global Channel Normalization", "Filter Setup"
// (1173), "Check Kernel" (1142), the EEG working fiducials in the settings image, and a done
// title without the images-ready message to a parent view. It owns its pipeline and engine,
// both value-initialised.
#pragma once

#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeMagCxcFrame.h"

#include <memory>

class CArrayMEDataSetqv;
class CEEGAmpCxcSrcPrcsqv;
class CEEGVolumScanAmpCxcqv;
class CMEGDataProcFaceqv;

extern template class CDlgVolumLocalizeMagCxcTwin<CEEGAmpCxcSrcPrcsqv, CEEGVolumScanAmpCxcqv>;

class CDlgEVolumLocalizeWaveAmpCxc : public CDlgVolumLocalizeMagCxcTwin<CEEGAmpCxcSrcPrcsqv, CEEGVolumScanAmpCxcqv> {
 public:
  enum { IDD = 6137 };
  explicit CDlgEVolumLocalizeWaveAmpCxc(CWnd* parent = nullptr);
  ~CDlgEVolumLocalizeWaveAmpCxc() override;

  // The entry point's hand-over: the data-processing facade, the dataset list (its current
  // dataset and trial) and the parent window (kept; no message goes to it).
  void setScanObjects(CArrayMEDataSetqv* datasets, CWnd* parent, CMEGDataProcFaceqv* processing);
  // Stops a running scan (the engine too) and waits for its end.
  void cancelJobs();

  int checkScanSettings() override;

  // "Global Channel Normalization": kept by the dialog; the pipeline has no such switch.
  int m_bGlobalNorm = 0;

 protected:
  void attachEngine() override;
  void writePipeline() override;
  void readPipeline() override;
  void setPipelineMatch(int method) override;
  CVolumSourcImagqv* settingsImage(bool create) override;
  void storeImage(CVolumSourcImagqv* image) override;

  void exchangeMember(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  std::function<int()> makeScanJob() override;
  bool acceptsProgress() const override;
  void onScanEnded(int result) override;

  afx_msg void OnFilterSetup();
  DECLARE_MESSAGE_MAP()

  CWnd* m_pOwnParent = nullptr;  // the dialog's own parent window (none: made without one)
};
