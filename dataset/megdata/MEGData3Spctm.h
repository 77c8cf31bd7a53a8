// The spectrum layers of the dataset chain.
#pragma once

#include "dataset/megdata/MEGData2Process.h"

// Spectra of the dataset.
class CMEGData3Spctm : public CMEGData2Process {
 public:
  CMEGData3Spctm() = default;
  ~CMEGData3Spctm() override;
};

// Processing of the dataset's spectra.
class CMEGData4SpctmProcess : public CMEGData3Spctm {
 public:
  CMEGData4SpctmProcess() = default;
  ~CMEGData4SpctmProcess() override;
};
