// One wound pick-up coil of a SQUID sensor: coil defaults, vendor unit conversions and the
// coil's archive record.
#pragma once

#include "core/sensors/magnetic/BscMagSns.h"

class CArchive;

class CMagCoil : public CBscMagSnsqv {
 public:
  // The unitScale of a coil converted from a CTF resource file's centimetres: it marks the
  // geometry of that file, whose orientation convention the forward models need to know.
  static constexpr double kCtfUnitScale = 10.0;

  CMagCoil();
  CMagCoil(const CMagCoil&) = default;
  CMagCoil& operator=(const CMagCoil&) = default;
  ~CMagCoil() = default;

  // Coil defaults: name "Coil", unitScale 1, geometry, winding and rows 0 to 3 of the
  // integration points cleared. auxP4b to auxP4d, rows 4 to 11, auxReal1 and auxReal2 stay.
  int reset();
  // Position and area times 10 (CTF metres to centimetres); unitScale is set to 10, not
  // multiplied. The integration points no longer fit and are marked not ready.
  int convertCTFm2qvCm();
  // The same with the factor 1000; unitScale becomes 1000.
  int convertNeuromagM2mm();
  int getCoilTurns() const { return coilTurns; }
  double getCoilArea() const { return coilArea; }

 private:
  int scaleUnits(double factor);
};

class CMagCoil09File : public CMagCoil {
 public:
  CMagCoil09File() = default;
  CMagCoil09File(const CMagCoil09File&) = default;
  CMagCoil09File& operator=(const CMagCoil09File&) = default;
  ~CMagCoil09File() = default;

  // Record "MEGCOILQV", written as version 20211230. Load: 0 for a wrong tag or a version
  // without a reader (after its message), else 1.
  int serializeqv(CArchive& ar);

 private:
  int serialize20080102(CArchive& ar);
  int serialize20091117(CArchive& ar);
  int serialize20140513(CArchive& ar);
  int serialize20211230(CArchive& ar);
};

class CMagCoilqv : public CMagCoil09File {
 public:
  CMagCoilqv() = default;
  CMagCoilqv(const CMagCoilqv&) = default;
  CMagCoilqv& operator=(const CMagCoilqv&) = default;
  ~CMagCoilqv() = default;
};
