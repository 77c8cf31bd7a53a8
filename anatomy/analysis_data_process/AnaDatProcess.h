// CAnaDatProcessqv: the volume processor as its owners create it, on top of its processing
// layers. It changes one bound anatomical volume in place.
#pragma once

#include "anatomy/analysis_data_process/AnaDatProcess2Rotate.h"

class CAnaDatProcessqv : public CAnaDatProcess2Rotate {
 public:
  CAnaDatProcessqv() = default;
  CAnaDatProcessqv(const CAnaDatProcessqv&) = delete;
  CAnaDatProcessqv& operator=(const CAnaDatProcessqv&) = delete;
  ~CAnaDatProcessqv() override = default;
};
