// CFaceVolumCoheren4Waveformqv: the facade of the waveform to volume-source coherence. It is
// the waveform coherence scan engine, with the modeless dialog "Volumetric Imaging--Coherent
// Sources" made on first use.
#pragma once

#include "source/volume_source_coherence_for_waveforms/VolumCoherenScan4WaveAmpCxc.h"

class CArrayMEDataSetqv;
class CDlgVolumSourceCoheren4Waveform;
class CMEGDataProcFaceqv;
class CWnd;

class CFaceVolumCoheren4Waveform : public CVolumCoherenScan4WaveAmpCxcqv {};

class CFaceVolumCoheren4Waveformqv : public CFaceVolumCoheren4Waveform {
 public:
  CFaceVolumCoheren4Waveformqv() = default;
  CFaceVolumCoheren4Waveformqv(const CFaceVolumCoheren4Waveformqv&) = delete;
  CFaceVolumCoheren4Waveformqv& operator=(const CFaceVolumCoheren4Waveformqv&) = delete;
  // Stops a running scan and destroys the dialog before the engine goes.
  ~CFaceVolumCoheren4Waveformqv() override;

  // Makes the dialog on first use, sets up the pipeline, hands the dialog the dataset list, the
  // window to notify and the processing facade (for its filter), shows it with its settings
  // reloaded; 1 (0 only when the dialog cannot be made).
  int showDlgWave2VlmSrcCoh(CArrayMEDataSetqv* list, CWnd* parent, CMEGDataProcFaceqv* processing);
  CDlgVolumSourceCoheren4Waveform* getDialog() const { return dlgCoheren4Waveform; }

 private:
  CDlgVolumSourceCoheren4Waveform* dlgCoheren4Waveform = nullptr;  // owned
};
