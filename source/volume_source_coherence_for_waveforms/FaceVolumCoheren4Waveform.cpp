// The facade of the waveform to volume-source coherence: its dialog's life and entry point.
#include "source/volume_source_coherence_for_waveforms/FaceVolumCoheren4Waveform.h"

#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/volume_source_coherence_for_waveforms/DlgVolumSourceCoheren4Waveform.h"

#include <memory>
#include <new>

CFaceVolumCoheren4Waveformqv::~CFaceVolumCoheren4Waveformqv() {
  if (dlgCoheren4Waveform != nullptr) {
    dlgCoheren4Waveform->cancelJobs();
    dlgCoheren4Waveform->DestroyWindow();
    delete dlgCoheren4Waveform;
    dlgCoheren4Waveform = nullptr;
  }
  handOver = nullptr;
}

int CFaceVolumCoheren4Waveformqv::showDlgWave2VlmSrcCoh(CArrayMEDataSetqv* list, CWnd* parent,
                                                        CMEGDataProcFaceqv* processing) {
  if (dlgCoheren4Waveform == nullptr) {
    std::unique_ptr<CDlgVolumSourceCoheren4Waveform> dialog(new (std::nothrow) CDlgVolumSourceCoheren4Waveform());
    if (!dialog || !dialog->Create(CDlgVolumSourceCoheren4Waveform::IDD, nullptr)) return 0;
    dlgCoheren4Waveform = dialog.release();
  }
  CDlgVolumSourceCoheren4Waveform& d = *dlgCoheren4Waveform;
  d.setEngine(this);
  if (!d.isScanning()) {
    // A running scan keeps its pipeline and settings; the dialog is only shown again.
    _01InitSetVlmSrcScan();
    d.setPipeline(srcPrcs);
    if (srcPrcs != nullptr) {
      srcPrcs->progressPrefix = CString("Waveforms to coherences:");
      // The pipeline's filter layer ("Current" filter, "Filter Setup") lives on this facade.
      srcPrcs->dataProcFace = processing;
    }
    d.setDataSets(list);
    d.setNotifyWindow(parent);
  }
  d.ShowWindow(SW_SHOWNORMAL);
  if (!d.isScanning()) d.loadSettings();
  d.SetForegroundWindow();
  return 1;
}
