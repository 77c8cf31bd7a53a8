// The virtual channel spectrum: its tables and backup, results added from a transform, derived
// values, the parameter record, band extraction and the sum of two spectra.
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"

#include "afx/MessageBox.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Manages three working tables (0 real, 1 imaginary, 2 derived) that share one size, and three
// backup tables with a size of their own. Results come in through the addSpctmData2Channel
// functions, which replace or sum; storeData2Backupfile copies the tables to the backup and
// reloadRawSpctmDataRIX brings them back. Magnitude, phase and signed magnitude are written to the
// derived table. A table is an array of separately allocated rows indexed [time][band], so it must
// be freed with the row count it was made with, before the stored size changes.
bool sameSize(INT64 r1, INT64 c1, INT64 r2, INT64 c2) { return r1 == r2 && c1 == c2; }

void copyTable(SpctmTable to, SpctmTable from, INT64 rows, INT64 cols) {
  // Rows are separate blocks, so one copy over the whole table is impossible; both tables must
  // have at least rows x cols values.
  for (INT64 t = 0; t < rows; ++t) std::memcpy(to[t], from[t], static_cast<size_t>(cols) * sizeof(double));
}

}  // namespace

CVirtChnlSpctm::~CVirtChnlSpctm() {
  _cleanSpctmData();
  _cleanBkSpctmData();
  cleanVirtSnsParam();
}

// Gives a complete table or null, never a partly built one; the caller owns it and frees it with
// freeBufferF2d and the same row count.
SpctmTable CVirtChnlSpctm::newBufferF2d(INT64 rows, INT64 cols, bool zero) {
  if (rows < 1 || cols < 1) return nullptr;
  // Counts whose byte size would not fit into PTRDIFF_MAX are turned into null before new sees
  // them, and then take the same path as exhausted memory.
  constexpr INT64 kMaxCount = static_cast<INT64>(PTRDIFF_MAX / sizeof(double));
  SpctmTable table = rows < kMaxCount ? new (std::nothrow) double*[static_cast<size_t>(rows)] : nullptr;
  if (!table) {
    AfxMessageBox("Has enough memory?");
    return nullptr;
  }
  for (INT64 t = 0; t < rows; ++t) {
    table[t] = cols < kMaxCount ? new (std::nothrow) double[static_cast<size_t>(cols)] : nullptr;
    if (!table[t]) {
      // Only the rows before t exist: a failure at t = 3 frees rows 0, 1 and 2, then the pointer
      // array.
      for (INT64 k = 0; k < t; ++k) delete[] table[k];
      delete[] table;
      AfxMessageBox("Has enough memory?");
      return nullptr;
    }
    if (zero) std::memset(table[t], 0, static_cast<size_t>(cols) * sizeof(double));
  }
  return table;
}

// rows must be the count the table was made with: a smaller one leaks rows, a larger one reads
// past the pointer array. The column count is not needed, as each row is one block. table is reset
// to null, so a repeated call returns 0.
int CVirtChnlSpctm::freeBufferF2d(INT64 rows, INT64, SpctmTable& table) {
  if (!table) return 0;
  for (INT64 t = 0; t < rows; ++t) delete[] table[t];
  delete[] table;
  table = nullptr;
  return 1;
}

// Gives the address of the member, so that callers can allocate into the slot or set it to null.
SpctmTable* CVirtChnlSpctm::workingSlot(int kind) {
  switch (kind) {
    case 0: return &realTable;
    case 1: return &imaginaryTable;
    case 2: return &derivedTable;
    default: return nullptr;
  }
}

SpctmTable* CVirtChnlSpctm::backupSlot(int kind) {
  switch (kind) {
    case 0: return &backupRealTable;
    case 1: return &backupImaginaryTable;
    case 2: return &backupDerivedTable;
    default: return nullptr;
  }
}

// kind must be 0, 1 or 2, because the slot is dereferenced untested. The current timePoints sets
// how many rows are freed, so call this before changing the size.
void CVirtChnlSpctm::freeWorking(int kind) { freeBufferF2d(timePoints, frequencyBands, *workingSlot(kind)); }
void CVirtChnlSpctm::freeBackup(int kind) { freeBufferF2d(backupTimePoints, backupFrequencyBands, *backupSlot(kind)); }

SpctmTable CVirtChnlSpctm::tableOf(int kind) const {
  if (timePoints < 1 || frequencyBands < 1) return nullptr;
  return getSpctmDataPtr(kind, nullptr, nullptr);
}

int CVirtChnlSpctm::_cleanSpctmData() {
  // Runs before the sizes are zeroed, since freeWorking reads timePoints.
  for (int kind = 0; kind < 3; ++kind) freeWorking(kind);
  timePoints = frequencyBands = 0;
  return 1;
}

int CVirtChnlSpctm::_cleanBkSpctmData() {
  // Only the tables go; the backup sizes keep their values, which is why reloadRawSpctmDataRIX
  // also looks for a table.
  for (int kind = 0; kind < 3; ++kind) freeBackup(kind);
  return 1;
}

int CVirtChnlSpctm::initSpctmSpace(INT64 rows, INT64 cols, bool zero, int withImaginary, int withDerived) {
  _cleanSpctmData();
  if (rows < 1 || cols < 1) return 0;
  // Set before the tables are made, so that those already made can still be freed by row count
  // when a later one fails.
  timePoints = rows;
  frequencyBands = cols;
  if (!(realTable = newBufferF2d(rows, cols, zero))) return 0;
  if (withImaginary && !(imaginaryTable = newBufferF2d(rows, cols, zero))) return 0;
  if (withDerived && !(derivedTable = newBufferF2d(rows, cols, zero))) return 0;
  return 1;
}

SpctmTable CVirtChnlSpctm::getSpctmDataPtr(int kind, INT64* rows, INT64* cols) const {
  if (rows) *rows = timePoints;
  if (cols) *cols = frequencyBands;
  switch (kind) {
    case 0: return realTable;
    case 1: return imaginaryTable;
    case 2: return derivedTable;
    default: return nullptr;
  }
}

int CVirtChnlSpctm::addSpctmData2ChannelCWTri(SpctmTable re, SpctmTable im, INT64 rows, INT64 cols, int restart,
                                              int replace, int backup) {
  if (!re || !im) return 0;
  const bool resized = !sameSize(rows, cols, timePoints, frequencyBands);
  if (restart || resized) _cleanBkSpctmData();
  if (rows < 1 || cols < 1) {
    _cleanSpctmData();
    return 0;
  }
  // The derived table was computed from the earlier real and imaginary values and no longer fits
  // once these change.
  freeWorking(2);
  if (resized) {
    freeWorking(0);
    freeWorking(1);
  }
  // A new table starts at zero, so adding the first result gives just that result.
  if (!realTable && !(realTable = newBufferF2d(rows, cols, true))) return 0;
  if (!imaginaryTable && !(imaginaryTable = newBufferF2d(rows, cols, true))) return 0;
  timePoints = rows;
  frequencyBands = cols;
  for (INT64 t = 0; t < rows; ++t) {
    for (INT64 f = 0; f < cols; ++f) {
      if (replace) {
        realTable[t][f] = re[t][f];
        imaginaryTable[t][f] = im[t][f];
      } else {
        realTable[t][f] += re[t][f];
        imaginaryTable[t][f] += im[t][f];
      }
    }
  }
  // Comes after the sizes are set, because the backup takes its size from them.
  if (backup) storeData2Backupfile();
  return 1;
}

int CVirtChnlSpctm::addSpctmData2ChannelCWTr(SpctmTable re, INT64 rows, INT64 cols, int restart, int replace,
                                             int backup) {
  if (!re) return 0;
  const bool resized = !sameSize(rows, cols, timePoints, frequencyBands);
  if (restart || resized) _cleanBkSpctmData();
  if (rows < 1 || cols < 1) {
    _cleanSpctmData();
    return 0;
  }
  // A real-only result has no imaginary part; one left from an earlier call would be mixed into
  // the next magnitude or phase.
  freeWorking(1);
  freeWorking(2);
  if (resized) freeWorking(0);
  if (!realTable && !(realTable = newBufferF2d(rows, cols, true))) return 0;
  for (INT64 t = 0; t < rows; ++t) {
    // With 2 held and 3 given, replace stores 3, otherwise the sum 5.
    for (INT64 f = 0; f < cols; ++f) realTable[t][f] = replace ? re[t][f] : realTable[t][f] + re[t][f];
  }
  timePoints = rows;
  frequencyBands = cols;
  if (backup) storeData2Backupfile();
  return 1;
}

int CVirtChnlSpctm::storeData2Backupfile() {
  if (timePoints < 1 || frequencyBands < 1) {
    _cleanBkSpctmData();
    return 0;
  }
  // An old backup of another size is freed by its own row count, so this must come before
  // backupTimePoints takes the new value.
  if (!sameSize(backupTimePoints, backupFrequencyBands, timePoints, frequencyBands)) _cleanBkSpctmData();
  backupTimePoints = timePoints;
  backupFrequencyBands = frequencyBands;
  for (int kind = 0; kind < 3; ++kind) {
    SpctmTable from = *workingSlot(kind);
    if (!from) continue;
    SpctmTable& to = *backupSlot(kind);
    // No zero fill is needed, as copyTable overwrites every value.
    if (!to && !(to = newBufferF2d(timePoints, frequencyBands, false))) return 0;
    copyTable(to, from, timePoints, frequencyBands);
  }
  return 1;
}

// With a backup of the same size, only the derived table is updated and the real and imaginary
// backups stay as first stored, so the raw data can still be reloaded. Otherwise a full backup is
// made.
int CVirtChnlSpctm::storeSpctmResult() {
  if (!sameSize(backupTimePoints, backupFrequencyBands, timePoints, frequencyBands)) return storeData2Backupfile();
  if (!derivedTable) return 0;
  if (!backupDerivedTable && !(backupDerivedTable = newBufferF2d(timePoints, frequencyBands, false))) return 0;
  copyTable(backupDerivedTable, derivedTable, timePoints, frequencyBands);
  return 1;
}

int CVirtChnlSpctm::reloadRawSpctmDataRIX() {
  if (backupTimePoints < 1 || backupFrequencyBands < 1) return 0;
  // Backup sizes without any backup table would leave working sizes that describe no data.
  if (!backupRealTable && !backupImaginaryTable && !backupDerivedTable) return 0;
  // Working tables of another size are freed while timePoints still describes them; those of the
  // same size are reused and overwritten.
  if (!sameSize(backupTimePoints, backupFrequencyBands, timePoints, frequencyBands)) _cleanSpctmData();
  timePoints = backupTimePoints;
  frequencyBands = backupFrequencyBands;
  for (int kind = 0; kind < 3; ++kind) {
    SpctmTable from = *backupSlot(kind);
    // A kind without a backup keeps its working table as it is.
    if (!from) continue;
    SpctmTable& to = *workingSlot(kind);
    if (!to && !(to = newBufferF2d(timePoints, frequencyBands, false))) return 0;
    copyTable(to, from, timePoints, frequencyBands);
  }
  return 1;
}

int CVirtChnlSpctm::setNameRawShow(const CString& name) {
  rawName = name;
  displayName = name;
  return 1;
}

int CVirtChnlSpctm::cleanVirtSnsParam() {
  delete param;
  // The null lets setVirtSnsParamqv accept a new record, as it refuses while one is held.
  param = nullptr;
  return 1;
}

// Real 3 and imaginary 4 give 5; without an imaginary table the result is the absolute real value.
// Returns 2 when both parts were used, 1 for the real part alone and 0 when there is nothing to
// compute.
int CVirtChnlSpctm01Function::computeMagnitude() {
  if (!realTable || timePoints < 1 || frequencyBands < 1) return 0;
  if (!derivedTable && !(derivedTable = newBufferF2d(timePoints, frequencyBands, true))) return 0;
  // derivedCode tells what the derived table holds: 0 magnitude, 1 phase, 2 magnitude signed by
  // the real part, 3 signed by the imaginary part.
  derivedCode = 0;
  for (INT64 t = 0; t < timePoints; ++t) {
    for (INT64 f = 0; f < frequencyBands; ++f) {
      const double re = realTable[t][f];
      const double im = imaginaryTable ? imaginaryTable[t][f] : 0.0;
      derivedTable[t][f] = std::sqrt(re * re + im * im);
    }
  }
  return imaginaryTable ? 2 : 1;
}

// Gives the angle in radians from -pi to pi. Without an imaginary table, a positive real value
// gives 0 and a negative one pi. The return values are those of computeMagnitude.
int CVirtChnlSpctm01Function::computePhase() {
  if (!realTable || timePoints < 1 || frequencyBands < 1) return 0;
  if (!derivedTable && !(derivedTable = newBufferF2d(timePoints, frequencyBands, true))) return 0;
  derivedCode = 1;
  for (INT64 t = 0; t < timePoints; ++t) {
    for (INT64 f = 0; f < frequencyBands; ++f)
      derivedTable[t][f] = std::atan2(imaginaryTable ? imaginaryTable[t][f] : 0.0, realTable[t][f]);
  }
  return imaginaryTable ? 2 : 1;
}

int CVirtChnlSpctm01Function::setPolarity2Magnitude(int byReal) {
  if (timePoints < 1 || frequencyBands < 1) return 0;
  if (!derivedTable && !computeMagnitude()) return 0;
  SpctmTable sign = byReal ? realTable : imaginaryTable;
  // Without the table that supplies the signs, the call ends before derivedCode changes.
  if (!sign) return 0;
  derivedCode = byReal ? 2 : 3;
  for (INT64 t = 0; t < timePoints; ++t) {
    for (INT64 f = 0; f < frequencyBands; ++f) {
      const double part = sign[t][f];
      derivedTable[t][f] *= part / std::fabs(part);
    }
  }
  return 1;
}

// Keeps its own copy of p and takes it only while no record is held; to replace one, call
// cleanVirtSnsParam first.
int CVirtChnlSpctm01Function::setVirtSnsParamqv(const CVirtSnsParamqv* p) {
  if (!p || param) return 0;
  param = new (std::nothrow) CVirtSnsParamqv;
  if (!param) return 0;
  *param = *p;
  return 1;
}

// Copies one column over the first count time points: band 2 with count 3 gives table[0][2],
// table[1][2] and table[2][2]. out must have room for count values; a count of 0 copies nothing
// and still returns 1 if the table exists.
int CVirtChnlSpctm01Function::getOneFreqBandData(int kind, double* out, INT64 band, INT64 count) const {
  if (count > timePoints || band < 0 || band >= frequencyBands) return 0;
  SpctmTable table = getSpctmDataPtr(kind, nullptr, nullptr);
  if (!table || (count > 0 && !out)) return 0;
  for (INT64 t = 0; t < count; ++t) out[t] = table[t][band];
  return 1;
}

int CVirtChnlSpctmqv::has3Data() const {
  return timePoints >= 1 && frequencyBands >= 1 && realTable && imaginaryTable && derivedTable ? 1 : 0;
}

int CVirtChnlSpctmqv::setParameters(const CVirtChnlSpctmqv* other) {
  if (!other) return 0;
  reservedCode = other->reservedCode;
  derivedCode = other->derivedCode;
  processed = other->processed;
  timePoints = other->timePoints;
  frequencyBands = other->frequencyBands;
  return 1;
}

// Sums kind by kind and skips kinds the other spectrum lacks. A 0 can come from a later kind,
// after earlier ones were already added.
int CVirtChnlSpctmqv::addSpctmChnlqv(const CVirtChnlSpctmqv* other, bool create) {
  if (!other || other->timePoints < 1 || other->frequencyBands < 1) return 0;
  const INT64 rows = other->timePoints, cols = other->frequencyBands;
  for (int kind = 0; kind < 3; ++kind) {
    SpctmTable from = other->getSpctmDataPtr(kind, nullptr, nullptr);
    if (!from) continue;
    SpctmTable& to = *workingSlot(kind);
    if (!to) {
      // Without create, a table missing here ends the sum; with it, the table starts at zero and
      // so ends up equal to the other's.
      if (!create) return 0;
      // Taking the other's size is only safe while no table of this spectrum has another size.
      const bool holdsTables = realTable || imaginaryTable || derivedTable;
      if (holdsTables && !sameSize(timePoints, frequencyBands, rows, cols)) return 0;
      timePoints = rows;
      frequencyBands = cols;
      if (!(to = newBufferF2d(rows, cols, true))) return 0;
    }
    // The loops index both tables with the other's size, so this spectrum must have exactly that
    // size.
    if (!sameSize(timePoints, frequencyBands, rows, cols)) return 0;
    for (INT64 t = 0; t < rows; ++t) {
      for (INT64 f = 0; f < cols; ++f) to[t][f] += from[t][f];
    }
  }
  return 1;
}
