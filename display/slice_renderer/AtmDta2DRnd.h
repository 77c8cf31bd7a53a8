// CAtmDta2DRndqv: the 2D slice renderer of anatomical volumes as its owners create it, on top
// of its drawing layers and its settings archive.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd9File.h"

class CAtmDta2DRndqv : public CAtmDta2DRnd9File {
 public:
  CAtmDta2DRndqv() = default;
  ~CAtmDta2DRndqv() override = default;

  // The source-scan workspace's "Synchronize Views to Mouse Point" switch; the settings archive
  // does not keep it.
  INT32 syncViews = 0;
};
