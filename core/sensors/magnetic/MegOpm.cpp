// OPM hardware model: reset, cell count set-up, the partial assignment and its record.
#include "core/sensors/magnetic/MegOpm.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>

namespace {

// Manages the cells of an OPM sensor on top of the gradiometer basis. The archive record holds the
// basis, the two counters and then a complete record for each cell, with its own tag and version.
// All 24 cells are stored whatever cellCount says, so the layout does not depend on how many are
// in use.
constexpr int kVersionWritten = 20190201;

}  // namespace

CMegOpm::CMegOpm() : cellCount(0), currentCell(0) { resetSensors(); }

int CMegOpm::resetSensors() {
  resetBasis(false);
  cellCount = 0;
  currentCell = 0;
  for (int i = 0; i < kBankSize; ++i) {
    dewarCells[i].reset();
    // Has to follow the reset, which names the cell "OPM"; the head and work cells keep that name.
    dewarCells[i].coilName.Format("OPMg%d", i);
    headCells[i].reset();
    workCells[i].reset();
  }
  return 1;
}

int CMegOpm::checkInitVapors(int count) {
  currentCell = 0;
  cellCount = std::clamp(count, 1, kBankSize);
  return cellCount;
}

int CMegOpm09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MEGOPMQV") << kVersionWritten;
    return serialize20190201(ar);
  }
  CString tag;
  ar >> tag;
  if (tag != "MEGOPMQV") {
    AfxMessageBox("The opened file is not MEG file or corrupted!", MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version == kVersionWritten) return serialize20190201(ar);
  AfxMessageBox("Wrong MEGOPM file format!!?", MB_OK);
  return 0;
}

int CMegOpm09File::serialize20190201(CArchive& ar) {
  serializeBasis(ar, false);
  if (ar.IsStoring()) {
    ar << cellCount << currentCell;
  } else {
    ar >> cellCount >> currentCell;
    // Loaded counters are held to the bank size: a count of 12 becomes 8 and -3 becomes 0. Unlike
    // in checkInitVapors, a count of 0 stays 0.
    cellCount = std::clamp(cellCount, 0, kBankSize);
    currentCell = std::clamp(currentCell, 0, kBankSize - 1);
  }
  for (int i = 0; i < kBankSize; ++i) {
    for (CMagVaporqv* cell : {&dewarCells[i], &headCells[i], &workCells[i]}) {
      // A refused cell record leaves the stream inside its body, so reading stops here; the basis,
      // the counters and the cells before it already hold loaded values.
      if (!cell->serializeqv(ar) && ar.IsLoading()) return 0;
    }
  }
  return 1;
}

CMegOpmqv& CMegOpmqv::operator=(const CMegOpmqv& source) {
  if (this == &source) return *this;
  copyBasis(source, false, false, false);
  cellCount = source.cellCount;
  currentCell = source.currentCell;
  std::copy(source.dewarCells, source.dewarCells + kBankSize, dewarCells);
  std::copy(source.headCells, source.headCells + kBankSize, headCells);
  std::copy(source.workCells, source.workCells + kBankSize, workCells);
  return *this;
}
