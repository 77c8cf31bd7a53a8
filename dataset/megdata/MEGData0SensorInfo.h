// The sensor layer of the dataset chain: sensor look-ups, gradient order and 2D sensor switches.
#pragma once

#include "dataset/megdata/MEGData.h"

// Sensors of the trials, synthetic-gradient order and the 2D sensor display switches.
class CMEGData0SensorInfo : public CMEGData {
 public:
  CMEGData0SensorInfo() = default;
  ~CMEGData0SensorInfo() override;
};
