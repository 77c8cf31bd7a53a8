// OPM hardware model of a MEG sensor: the gradiometer basis with three banks of eight vapour
// cells and the "MEGOPMQV" archive record.
#pragma once

#include "core/sensors/magnetic/MagVapor.h"
#include "core/sensors/magnetic/MegGrdBsc.h"

class CArchive;

class CMegOpm : public CMegGrdBsc {
 public:
  CMegOpm();
  CMegOpm(const CMegOpm&) = default;
  // Every field, the name included; the cells with their own (geometry-only) assignment.
  CMegOpm& operator=(const CMegOpm&) = default;
  ~CMegOpm() = default;

  // Basis to its reset values (name and auxCode kept), counts to 0, every cell reset; the
  // dewar cells are named "OPMg0" to "OPMg7".
  int resetSensors();
  // currentCell 0; count held to 1..8, stored in cellCount and returned.
  int checkInitVapors(int count);

  int cellCount;    // cells in use, 0 to 8
  int currentCell;  // the cell meant by index -1, 0 to 7
  CMagVaporqv dewarCells[kBankSize];
  CMagVaporqv headCells[kBankSize];
  CMagVaporqv workCells[kBankSize];
};

class CMegOpm09File : public CMegOpm {
 public:
  CMegOpm09File() = default;
  CMegOpm09File(const CMegOpm09File&) = default;
  CMegOpm09File& operator=(const CMegOpm09File&) = default;
  ~CMegOpm09File() = default;

  // Record "MEGOPMQV", version 20190201; neither name nor auxCode is stored. Load: 0 for a
  // wrong tag, another version or a cell record that fails.
  int serialize(CArchive& ar);

 private:
  int serialize20190201(CArchive& ar);
};

class CMegOpmqv : public CMegOpm09File {
 public:
  CMegOpmqv() = default;
  CMegOpmqv(const CMegOpmqv&) = default;
  ~CMegOpmqv() = default;

  // Copies the basis except name, scaleFactor and auxCode, cellCount, currentCell and the
  // 24 cells (with the cells' own assignment).
  CMegOpmqv& operator=(const CMegOpmqv& source);
};
