// The acquired-dataset reading layer of the dataset chain.
#pragma once

#include "dataset/megdata/MEGData9FileC.h"

// Reading acquired datasets.
class CMEGData9FileRecord : public CMEGData9FileC {
 public:
  CMEGData9FileRecord() = default;
  ~CMEGData9FileRecord() override;
};
