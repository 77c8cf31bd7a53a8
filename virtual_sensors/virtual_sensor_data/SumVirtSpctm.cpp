// The summary of a virtual spectrum set: sizing, release and the archive "SUMVIRTSPCTM" in its
// versions 20120207 (read) and 20130113.
#include "virtual_sensors/virtual_sensor_data/SumVirtSpctm.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <new>

namespace {

// Holds six summary tables of one size with their global values, and writes or reads them as a
// tagged, versioned record. Sizing, release and file code all reach the tables through tableSlot,
// so they share the order 0 to 5. The tables come from CVirtChnlSpctm's buffer functions, which
// free by row count, so timePoints must match the tables whenever clean runs. Version 20120207
// carries its own size and three tables; version 20130113 has six and takes their size from the
// caller.
constexpr const char* kTag = "SUMVIRTSPCTM";
constexpr const char* kNoSize = "The summary tables of the virtual spectra do not match the spectra: they cannot be read.";

// A dense block: int32 presence, then rows x cols doubles row after row.
void storeDenseBlock(CArchive& ar, SpctmTable table, INT64 rows, INT64 cols, bool present) {
  // An absent table is written as the flag 0 alone, and the next block follows directly.
  present = present && table && rows >= 1 && cols >= 1;
  ar << (present ? 1 : 0);
  if (!present) return;
  for (INT64 t = 0; t < rows; ++t) ar.WriteArray(table[t], static_cast<size_t>(cols));
}

int loadDenseBlock(CArchive& ar, SpctmTable& table, INT64 rows, INT64 cols) {
  int present = 0;
  ar >> present;
  if (!present) return 1;
  // Each size is tested alone before the product, so an oversized factor is refused before the
  // multiplication counts, and nothing is allocated for data the archive cannot hold.
  if (rows < 1 || cols < 1 || !ar.CanHold(static_cast<ULONGLONG>(rows), sizeof(double)) ||
      !ar.CanHold(static_cast<ULONGLONG>(cols), sizeof(double)) ||
      !ar.CanHold(static_cast<ULONGLONG>(rows) * static_cast<ULONGLONG>(cols), sizeof(double))) {
    AfxMessageBox(kNoSize);
    return 0;
  }
  // The table belongs to the summary before its rows are filled, so if a read throws, clean still
  // finds and frees it.
  if (!(table = CVirtChnlSpctm::newBufferF2d(rows, cols, true))) return 0;
  for (INT64 t = 0; t < rows; ++t) ar.ReadArray(table[t], static_cast<size_t>(cols));
  return 1;
}

}  // namespace

SpctmTable* CSumVirtSpctm::tableSlot(int index) {
  switch (index) {
    case 0: return &minTable;
    case 1: return &meanTable;
    case 2: return &maxTable;
    case 3:
    case 4:
    case 5: return &furtherTables[index - 3];
    default: return nullptr;
  }
}

int CSumVirtSpctm::clean() {
  // The tables must go while timePoints still holds their row count; with the sizes zeroed first,
  // no row would be freed.
  for (int i = 0; i < 6; ++i) CVirtChnlSpctm::freeBufferF2d(timePoints, frequencyBands, *tableSlot(i));
  computed = 0;
  spectrumCount = 0;
  timePoints = frequencyBands = 0;
  globalMaximum = globalMean = globalMinimum = 0;
  trailingValues[0] = trailingValues[1] = trailingValues[2] = 0;
  trailingCodes[0] = trailingCodes[1] = 0;
  lastTrailingValue = 0;
  return 1;
}

int CSumVirtSpctm::checkInit(INT64 rows, INT64 cols) {
  if (rows != timePoints || cols != frequencyBands) clean();
  if (rows < 1 || cols < 1) return 0;
  // Set before the loop, so that clean can free the tables already made when a later one fails.
  timePoints = rows;
  frequencyBands = cols;
  for (int i = 0; i < 6; ++i) {
    SpctmTable& table = *tableSlot(i);
    if (!table && !(table = CVirtChnlSpctm::newBufferF2d(rows, cols, true))) {
      clean();
      return 0;
    }
  }
  return 1;
}

// When storing, the held size matches itself, so the tables qualify for writing. When loading
// version 20130113, the size must have been set beforehand, because the record does not give it.
int CSumVirtSpctm9File::serializeqv(CArchive& ar) { return serializeqv(ar, timePoints, frequencyBands); }

int CSumVirtSpctm9File::serializeqv(CArchive& ar, INT64 rows, INT64 cols) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    if (!serializeqv20130113(ar, rows, cols)) return 0;
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString(kTag)) {
    AfxMessageBox("The opened file is not MEG dataset file or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    case 20120207: return serializeqv20120207(ar);
    case 20130113: return serializeqv20130113(ar, rows, cols);
    default:
      AfxMessageBox("Wrong file format!!?");
      return 0;
  }
}

int CSumVirtSpctm9File::serializeqv20130113(CArchive& ar, INT64 rows, INT64 cols) {
  if (ar.IsStoring()) {
    // The body carries no sizes: tables are written only when their size is the reader's.
    const bool sized = timePoints >= 1 && frequencyBands >= 1 && timePoints == rows && frequencyBands == cols;
    // The reading branch below takes the same fields in the same order; a change to one needs the
    // same change in the other.
    ar << computed << spectrumCount << globalMinimum << globalMean << globalMaximum;
    for (double v : furtherValues) ar << v;
    ar << trailingValues[2] << trailingValues[1] << trailingValues[0];
    for (int i = 0; i < 3; ++i) CVirtChnlSpctm09File::storeTableBlock(ar, *tableSlot(i), rows, cols, sized);
    for (int i = 3; i < 6; ++i) storeDenseBlock(ar, *tableSlot(i), rows, cols, sized);
    return 1;
  }
  // Frees the old tables by their old row count, so it must come before the new size is set. rows
  // and cols are copies, so they survive even when the caller passed the held sizes that clean
  // zeroes.
  clean();
  ar >> computed >> spectrumCount >> globalMinimum >> globalMean >> globalMaximum;
  for (double& v : furtherValues) ar >> v;
  ar >> trailingValues[2] >> trailingValues[1] >> trailingValues[0];
  if (rows < 0 || cols < 0) rows = cols = 0;
  // Tables are made at the size given, so the summary takes it while they are read.
  timePoints = rows;
  frequencyBands = cols;
  for (int i = 0; i < 3; ++i) {
    if (!CVirtChnlSpctm09File::loadTableBlock(ar, *tableSlot(i), rows, cols, "Has enough memory?", kNoSize)) {
      // timePoints already equals rows here, so the tables read so far are freed completely.
      clean();
      return 0;
    }
  }
  for (int i = 3; i < 6; ++i) {
    if (!loadDenseBlock(ar, *tableSlot(i), rows, cols)) {
      clean();
      return 0;
    }
  }
  // With no table read, the sizes return to 0 instead of describing data that is not there.
  if (!minTable && !meanTable && !maxTable && !furtherTables[0] && !furtherTables[1] && !furtherTables[2])
    timePoints = frequencyBands = 0;
  return 1;
}

int CSumVirtSpctm9File::serializeqv20120207(CArchive& ar) {
  // This body is only read; leaving before clean keeps the contents when the archive is storing.
  if (ar.IsStoring()) return 0;
  clean();
  INT64 rows = 0, cols = 0;
  // computed and spectrumCount are not part of this body and keep the 0 that clean gave them.
  ar >> globalMinimum >> globalMean >> globalMaximum >> rows >> cols;
  static const char* const kArrayMessage = "Has enough memory?";
  // The tables are read at this body's own size, which the summary takes.
  timePoints = rows;
  frequencyBands = cols;
  for (int i = 0; i < 3; ++i) {
    if (!CVirtChnlSpctm09File::loadTableBlock(ar, *tableSlot(i), rows, cols, kArrayMessage)) {
      clean();
      return 0;
    }
  }
  if (!minTable && !meanTable && !maxTable) timePoints = frequencyBands = 0;
  // trailingCodes and lastTrailingValue occur only in this body; storing as version 20130113 does
  // not write them.
  ar >> trailingValues[2] >> trailingValues[1] >> trailingValues[0] >> trailingCodes[0] >> trailingCodes[1] >>
      lastTrailingValue;
  return 1;
}
