// The dataset archive layer of the dataset chain.
#pragma once

#include "dataset/megdata/MEGData9FileA.h"

// The dataset archive.
class CMEGData9FileB : public CMEGData9FileA02Neuromag {
 public:
  CMEGData9FileB() = default;
  ~CMEGData9FileB() override;
};
