// CMEGDataProcesCoherenceFace and CMEGDataProcesCoherenceFaceqv: the facade of the waveform
// channel coherence. The processor and its settings dialog are not built yet: opening the
// settings answers 0.
#pragma once

class CArrayMEDataSetqv;
class CMEGFilterqv;

class CMEGDataProcesCoherenceFace {
 public:
  CMEGDataProcesCoherenceFace() = default;
  CMEGDataProcesCoherenceFace(const CMEGDataProcesCoherenceFace&) = delete;
  CMEGDataProcesCoherenceFace& operator=(const CMEGDataProcesCoherenceFace&) = delete;
  virtual ~CMEGDataProcesCoherenceFace() = default;
};

class CMEGDataProcesCoherenceFaceqv : public CMEGDataProcesCoherenceFace {
 public:
  CMEGDataProcesCoherenceFaceqv() = default;
  ~CMEGDataProcesCoherenceFaceqv() override = default;

  // The waveform coherence settings for the list; 0 while they are not built.
  int computTimeDataCoh(CArrayMEDataSetqv* list, CMEGFilterqv* filter);
};
