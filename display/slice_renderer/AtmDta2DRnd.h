// CAtmDta2DRnd, CAtmDta2DRnd9File and CAtmDta2DRndqv: the 2D slice renderer of anatomical
// volumes. It holds the volume it draws; the drawing layers, the dialogs and the settings
// archive "ANARENDDATA" are not built yet.
#pragma once

class CAnaDataqv;
class CArchive;

class CAtmDta2DRnd {
 public:
  CAtmDta2DRnd() = default;
  CAtmDta2DRnd(const CAtmDta2DRnd&) = delete;
  CAtmDta2DRnd& operator=(const CAtmDta2DRnd&) = delete;
  virtual ~CAtmDta2DRnd() = default;

  CAnaDataqv* anaData = nullptr;  // the volume drawn; not owned
};

class CAtmDta2DRnd9File : public CAtmDta2DRnd {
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
