// CAtmDta2DRnd9File and CAtmDta2DRndqv: the 2D slice renderer of anatomical volumes as its
// owners create it, on top of its drawing layers. The settings archive "ANARENDDATA" is not
// built yet.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd3FullScrn.h"

class CArchive;

class CAtmDta2DRnd9File : public CAtmDta2DRnd3FullScrn {
 public:
  CAtmDta2DRnd9File() = default;
  ~CAtmDta2DRnd9File() override = default;

  // The settings record is not built yet: storing writes nothing and loading reads nothing;
  // both return 0, so that an owner's archive stops at this section instead of reading on from
  // the wrong place.
  int serializeAtmDta2DRndqvx(CArchive& ar);
};

class CAtmDta2DRndqv : public CAtmDta2DRnd9File {
 public:
  CAtmDta2DRndqv() = default;
  ~CAtmDta2DRndqv() override = default;
};
