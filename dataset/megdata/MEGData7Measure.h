// The measurement layer of the dataset chain: values in the selection.
#pragma once

#include "dataset/megdata/MEGData6Classify.h"

// Measurements in the selection.
class CMEGData7Measure : public CMEGData6Classify {
 public:
  CMEGData7Measure() = default;
  ~CMEGData7Measure() override;
};
