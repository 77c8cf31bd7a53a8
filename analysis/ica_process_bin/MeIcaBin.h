// CMeIcaBinqv: the run controller of the ICA Pro dialog. "Infomax ICA" runs Infomax (the
// extended rule when the dialog's check box asks for it), "Fast ICA" runs FastICA.
#pragma once

#include "analysis/ica_process_bin/MeIcaRun.h"

#include <memory>

class CIcaInfomax;
class CIcaFastIca;

class CMeIcaBinqv : public CMeIcaRun {
 public:
  CMeIcaBinqv();
  ~CMeIcaBinqv() override;

  int computeTrial(CMDTrialqv* trial, INT64 first, INT64 last) override;
  // Whether the engine of that algorithm index takes a span of that many samples.
  static bool spanFits(int algorithmIndex, INT64 samples);

  // The engines, made on first use and kept.
  CIcaInfomax* infomax();
  CIcaFastIca* fastIca();
  bool hasEngine() const { return infomaxEngine != nullptr; }

  int extended = 0;      // Infomax with the extended rule
  int channelCount = 0;  // the dialog's channel number, replaced by each computed trial's
  INT64 lastSamples = 0;

 private:
  std::unique_ptr<CIcaInfomax> infomaxEngine;
  std::unique_ptr<CIcaFastIca> fastEngine;
};
