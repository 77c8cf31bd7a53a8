// CDlgVolumLocalizeAmpCxcTwin: the scan dialog of the wave amplitude CxC volumetric localisation,
// shared by the MEG front end and its electrode twin: the spectral-magnitude CxC frame without
// its time-frequency group, with "Global Channel Normalization", "Filter Setup" (1173) and
// "Check Kernel" (1142), and a done title without the images-ready message to a parent view. It
// owns its pipeline and engine, both value-initialised. Each front end instantiates it once in
// its own .cpp (with DlgVolumLocalizeAmpCxcTwinT.h) and declares the instance extern.
#pragma once

#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeMagCxcFrame.h"

#include <functional>

class CArrayMEDataSetqv;
class CMEGDataProcFaceqv;

template <class Pipeline, class Engine>
class CDlgVolumLocalizeAmpCxcTwin : public CDlgVolumLocalizeMagCxcTwin<Pipeline, Engine> {
 public:
  // info: the dialog's title text.
  CDlgVolumLocalizeAmpCxcTwin(UINT templateId, const char* info, CWnd* parent);
  ~CDlgVolumLocalizeAmpCxcTwin() override;

  // The entry point's hand-over: the data-processing facade, the dataset list (its current
  // dataset and trial) and the parent window (kept; no message goes to it).
  void setScanObjects(CArrayMEDataSetqv* datasets, CWnd* parent, CMEGDataProcFaceqv* processing);
  // Stops a running scan (the engine too) and waits for its end.
  void cancelJobs();

  int checkScanSettings() override;

  // "Global Channel Normalization": written into the pipeline's channel normalisation and read
  // back from it.
  int m_bGlobalNorm = 0;

 protected:
  void attachEngine() override;
  void writePipeline() override;
  void readPipeline() override;
  void setPipelineMatch(int method) override;
  CVolumSourcImagqv* settingsImage(bool create) override;

  void exchangeMember(CDataExchange* pDX) override;
  // The Setup menu's commands and "Filter Setup".
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  std::function<int()> makeScanJob() override;
  bool acceptsProgress() const override;
  void onScanEnded(int result) override;

  // "Filter Setup": the data-processing facade's standard filter dialog on the dataset.
  void onFilterSetup();
};

// The shared part of the two front ends' facades: the scan dialog, made on the first show.
namespace ampcxcfront {

// Shows the dialog (made on the first call) for the datasets; while a scan runs it asks "Source
// scanning in progress..., update settings?!" before reloading. 1 when shown, 0 when the dialog
// cannot be made.
template <class Dialog, class Holder>
INT64 showScanDialog(Holder& dialog, CArrayMEDataSetqv* datasets, CWnd* parent, CMEGDataProcFaceqv* processing);
// Stops a running scan and waits for it, then destroys the dialog.
template <class Holder>
void closeScanDialog(Holder& dialog);

}  // namespace ampcxcfront
