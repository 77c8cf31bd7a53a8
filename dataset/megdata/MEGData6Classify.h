// The classification layer of the dataset chain: marker managers, triggers and classes.
#pragma once

#include "dataset/megdata/MEGData5VirtualSns.h"

// Marker managers, triggers and classes.
class CMEGData6Classify : public CMEGData5VirtualSns {
 public:
  CMEGData6Classify() = default;
  ~CMEGData6Classify() override;
};
