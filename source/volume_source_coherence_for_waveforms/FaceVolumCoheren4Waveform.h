// CFaceVolumCoheren4Waveformqv: the facade of the waveform to volume-source coherence. Its
// dialog is not built yet: opening it answers 0.
#pragma once

class CArrayMEDataSetqv;
class CMEGDataProcFaceqv;
class CWnd;

class CFaceVolumCoheren4Waveformqv {
 public:
  CFaceVolumCoheren4Waveformqv() = default;
  CFaceVolumCoheren4Waveformqv(const CFaceVolumCoheren4Waveformqv&) = delete;
  CFaceVolumCoheren4Waveformqv& operator=(const CFaceVolumCoheren4Waveformqv&) = delete;
  virtual ~CFaceVolumCoheren4Waveformqv() = default;

  int showDlgWave2VlmSrcCoh(CArrayMEDataSetqv* list, CWnd* parent, CMEGDataProcFaceqv* processing);
};
