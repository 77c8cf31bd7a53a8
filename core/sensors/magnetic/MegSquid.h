// SQUID hardware model of a MEG sensor: the gradiometer basis with three banks of eight coils
// and the "MSQUIDQV" archive record.
#pragma once

#include "core/sensors/magnetic/MagCoil.h"
#include "core/sensors/magnetic/MegGrdBsc.h"

class CArchive;

class CMegSquid : public CMegGrdBsc {
 public:
  CMegSquid();
  CMegSquid(const CMegSquid&) = default;
  // Every field, the name and reserveCount included; the coils with their own assignment.
  CMegSquid& operator=(const CMegSquid&) = default;
  ~CMegSquid() = default;

  // Basis to its reset values (name kept, auxCode cleared), counts to 0, every coil reset;
  // reserveCount stays.
  int resetSensors();

  int reserveCount;
  int coilCount;    // coils in use, 0 to 8
  int currentCoil;  // the coil meant by index -1, 0 to 7
  CMagCoilqv dewarCoils[kBankSize];
  CMagCoilqv headCoils[kBankSize];
  CMagCoilqv workCoils[kBankSize];
};

class CMegSquid09File : public CMegSquid {
 public:
  CMegSquid09File() = default;
  CMegSquid09File(const CMegSquid09File&) = default;
  CMegSquid09File& operator=(const CMegSquid09File&) = default;
  ~CMegSquid09File() = default;

  // Record "MSQUIDQV", version 20190201; the name is not stored. Load: 0 for a wrong tag,
  // another version or a coil record that fails (the rest of the stream cannot be trusted).
  int serialize(CArchive& ar);

 private:
  int serialize20190201(CArchive& ar);
};

class CMegSquidqv : public CMegSquid09File {
 public:
  CMegSquidqv() = default;
  CMegSquidqv(const CMegSquidqv&) = default;
  ~CMegSquidqv() = default;

  // Copies the basis except name and scaleFactor, coilCount, currentCoil and the 24 coils;
  // the target keeps its name, scaleFactor and reserveCount.
  CMegSquidqv& operator=(const CMegSquidqv& source);
};
