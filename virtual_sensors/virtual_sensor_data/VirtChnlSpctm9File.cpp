// The archive record "SPCTMCHNLQV" of a virtual channel spectrum: working tables, backup tables,
// parameter record, frequency axis and names; and the table blocks it shares with the summaries.
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr const char* kTag = "SPCTMCHNLQV";
constexpr const char* kTagMessage = "This is error in opening channel spectral data!";
constexpr const char* kVersionMessage = "There is error in opening virtual channel spectral data!!!?";
constexpr const char* kNoMemory = "Not enough memory!";

// Rows being read, freed when the read stops early (a refused size or an archive exception).
class RowsInReading {
 public:
  RowsInReading(double** rows, INT64 count) : m_rows(rows), m_count(count) {}
  ~RowsInReading() {
    if (!m_rows) return;
    for (INT64 t = 0; t < m_count; ++t) delete[] m_rows[t];
    delete[] m_rows;
  }
  SpctmTable release() {
    SpctmTable rows = m_rows;
    m_rows = nullptr;
    return rows;
  }

 private:
  double** m_rows;
  INT64 m_count;
};

// A table size the remaining data could describe: a flag for each row, and rows of cols doubles
// unless the whole table is small. Keeps damaged sizes from asking for huge blocks.
bool plausibleTable(const CArchive& ar, INT64 rows, INT64 cols) {
  if (rows < 0 || cols < 0) return false;
  if (!ar.CanHold(static_cast<ULONGLONG>(rows), sizeof(int))) return false;
  constexpr INT64 kSmallCells = INT64(1) << 21;
  return ar.CanHold(static_cast<ULONGLONG>(cols), sizeof(double)) || (cols == 0 || rows <= kSmallCells / cols);
}

int readFlag(CArchive& ar) {
  int flag = 0;
  ar >> flag;
  return flag;
}

}  // namespace

void CVirtChnlSpctm09File::storeTableBlock(CArchive& ar, SpctmTable table, INT64 rows, INT64 cols, bool present) {
  present = present && table && rows >= 1 && cols >= 1;
  ar << (present ? 1 : 0);
  if (!present) return;
  for (INT64 t = 0; t < rows; ++t) {
    ar << 1;
    ar.WriteArray(table[t], static_cast<size_t>(cols));
  }
}

int CVirtChnlSpctm09File::loadTableBlock(CArchive& ar, SpctmTable& table, INT64 rows, INT64 cols,
                                          const char* arrayMessage, const char* noSizeMessage) {
  if (!readFlag(ar)) return 1;
  if (noSizeMessage && (rows < 1 || cols < 1)) {
    AfxMessageBox(noSizeMessage);
    return 0;
  }
  if (!plausibleTable(ar, rows, cols)) {
    AfxMessageBox(kVersionMessage);
    return 0;
  }
  if (rows == 0) return 1;
  // Without columns the row flags are read and no table is made.
  const bool keep = cols > 0;
  SpctmTable handles = nullptr;
  if (keep && !(handles = new (std::nothrow) double*[static_cast<size_t>(rows)]())) {
    AfxMessageBox(arrayMessage);
    return 0;
  }
  RowsInReading guard(handles, rows);
  std::vector<INT64> absent;
  for (INT64 t = 0; t < rows; ++t) {
    if (!readFlag(ar)) {
      absent.push_back(t);
      continue;
    }
    if (!ar.CanHold(static_cast<ULONGLONG>(cols), sizeof(double))) {
      AfxMessageBox(kVersionMessage);
      return 0;
    }
    if (!keep) continue;
    handles[t] = new (std::nothrow) double[static_cast<size_t>(cols)];
    if (!handles[t]) {
      AfxMessageBox(kNoMemory);
      return 0;
    }
    ar.ReadArray(handles[t], static_cast<size_t>(cols));
  }
  if (!keep) return 1;
  // Rows stored as absent are held as zero rows, so that every table has all of its rows. A
  // row flag costs the file 4 bytes while a zero row costs cols doubles: the zero rows are
  // bounded by the rows actually read, so a small damaged file cannot ask for a huge block.
  const INT64 presentRows = rows - static_cast<INT64>(absent.size());
  INT64 zeroCells = 0;
  constexpr INT64 kSmallCells = INT64(1) << 21;
  if (__builtin_mul_overflow(static_cast<INT64>(absent.size()), cols, &zeroCells) ||
      (zeroCells > kSmallCells && zeroCells / 64 > presentRows * cols)) {
    AfxMessageBox(kVersionMessage);
    return 0;
  }
  for (INT64 t : absent) {
    handles[t] = new (std::nothrow) double[static_cast<size_t>(cols)]();
    if (!handles[t]) {
      AfxMessageBox(kNoMemory);
      return 0;
    }
  }
  table = guard.release();
  return 1;
}

int CVirtChnlSpctm09File::serializeSpctmCqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    const int done = serializeSpctmC20090726(ar);
    ar.Flush();
    return done;
  }
  CString tag;
  ar >> tag;
  if (tag != CString(kTag)) {
    AfxMessageBox(kTagMessage);
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox(kVersionMessage);
    return 0;
  }
  return serializeSpctmC20090726(ar);
}

int CVirtChnlSpctm09File::serializeSpctmC20090726(CArchive& ar) {
  return _01serializeSpctmData(ar) && _02serializeSpctm2BkFile(ar) && _03serializeSpctmOthers(ar) ? 1 : 0;
}

int CVirtChnlSpctm09File::_01serializeSpctmData(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << derivedCode << processed << cachedMaximum << cachedMinimum << cachedMean << timePoints << frequencyBands;
    for (int kind = 0; kind < 3; ++kind)
      storeTableBlock(ar, *workingSlot(kind), timePoints, frequencyBands, true);
    return 1;
  }
  _cleanSpctmData();
  ar >> derivedCode >> processed >> cachedMaximum >> cachedMinimum >> cachedMean >> timePoints >> frequencyBands;
  static const char* const kArrayMessages[] = {"Has enough memory?", kNoMemory, kNoMemory};
  for (int kind = 0; kind < 3; ++kind) {
    if (!loadTableBlock(ar, *workingSlot(kind), timePoints, frequencyBands, kArrayMessages[kind])) {
      _cleanSpctmData();
      return 0;
    }
  }
  // Sizes that describe no table are dropped: nothing may later allocate from them.
  if (!realTable && !imaginaryTable && !derivedTable) timePoints = frequencyBands = 0;
  return 1;
}

int CVirtChnlSpctm09File::_02serializeSpctm2BkFile(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << backupTimePoints << backupFrequencyBands;
    for (int kind = 0; kind < 3; ++kind)
      storeTableBlock(ar, *backupSlot(kind), backupTimePoints, backupFrequencyBands, true);
    return 1;
  }
  _cleanBkSpctmData();
  ar >> backupTimePoints >> backupFrequencyBands;
  for (int kind = 0; kind < 3; ++kind) {
    if (!loadTableBlock(ar, *backupSlot(kind), backupTimePoints, backupFrequencyBands, kNoMemory)) {
      _cleanBkSpctmData();
      return 0;
    }
  }
  return 1;
}

int CVirtChnlSpctm09File::_03serializeSpctmOthers(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << (param ? 1 : 0);
    if (param && !param->serializeqv(ar)) return 0;
    ar << firstFrequency << lastFrequency << logScale << frequencyStep << frequencyRatio << rawName << displayName;
    return 1;
  }
  cleanVirtSnsParam();
  if (readFlag(ar)) {
    std::unique_ptr<CVirtSnsParamqv> record(new (std::nothrow) CVirtSnsParamqv);
    if (!record) {
      AfxMessageBox(kNoMemory);
      return 0;
    }
    if (!record->serializeqv(ar)) return 0;
    param = record.release();
  }
  ar >> firstFrequency >> lastFrequency >> logScale >> frequencyStep >> frequencyRatio >> rawName >> displayName;
  return 1;
}
