// The virtual-sensor layer of the dataset chain.
#pragma once

#include "dataset/megdata/MEGData3Spctm.h"

// Virtual-sensor lists of the dataset.
class CMEGData5VirtualSns : public CMEGData4SpctmProcess {
 public:
  CMEGData5VirtualSns() = default;
  ~CMEGData5VirtualSns() override;
};
