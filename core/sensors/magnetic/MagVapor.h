// The vapour cell of an optically pumped magnetometer: the element geometry with the cell's
// own fields, its defaults and its archive record.
#pragma once

#include "core/sensors/magnetic/BscMagSns.h"

class CArchive;

class CMagVapor : public CBscMagSnsqv {
 public:
  CMagVapor();
  CMagVapor(const CMagVapor&) = default;
  CMagVapor& operator=(const CMagVapor&) = default;
  ~CMagVapor() = default;

  // Cell defaults: name "OPM", the two stored integers, geometry and rows 0 to 3 of the
  // cell's point table cleared; winding data and the other fields stay. The element moved,
  // so its integration points are marked not ready.
  int reset();

  int vaporAux0;
  int vaporAux1;  // shape code of the cell (1 circle, 2 square)
  BscMagSnsPoint vaporPointTable[kPointRows];
  int vaporAux2;
};

class CMagVapor09File : public CMagVapor {
 public:
  CMagVapor09File() = default;
  CMagVapor09File(const CMagVapor09File&) = default;
  CMagVapor09File& operator=(const CMagVapor09File&) = default;
  ~CMagVapor09File() = default;

  // Record "AMOPMQV", written as version 20211230. Load: 0 for a wrong tag or a version
  // without a reader (after its message), else 1.
  int serializeqv(CArchive& ar);

 private:
  int serialize20190121(CArchive& ar);
  int serialize20211230(CArchive& ar);
};

class CMagVaporqv : public CMagVapor09File {
 public:
  CMagVaporqv() = default;
  CMagVaporqv(const CMagVaporqv&) = default;
  ~CMagVaporqv() = default;

  // Copies what places and names the cell: vaporAux1, coilName, vaporAux2, the nine
  // 4-vectors and vaporPointTable. The target keeps vaporAux0, both rotation angles, the
  // winding fields, unitScale, coilShape, auxInt1, auxReal1, auxReal2 and its integration
  // points, which are marked not ready because they belonged to the old geometry.
  CMagVaporqv& operator=(const CMagVaporqv& source);
};
