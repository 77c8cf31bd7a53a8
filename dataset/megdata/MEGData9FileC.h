// The electrode, SEEG and dialog file layer of the dataset chain.
#pragma once

#include "dataset/megdata/MEGData9FileB.h"

// Electrode and SEEG files, dataset open and save dialogs.
class CMEGData9FileC : public CMEGData9FileB {
 public:
  CMEGData9FileC() = default;
  ~CMEGData9FileC() override;
};
