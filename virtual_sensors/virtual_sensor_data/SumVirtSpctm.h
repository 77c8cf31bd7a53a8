// CSumVirtSpctmqv: the element-wise minimum, mean and maximum tables over the spectra of a
// virtual spectrum set for one table kind, with global values, and its archive "SUMVIRTSPCTM".
#pragma once

#include "afx/Types.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"

class CArchive;

class CSumVirtSpctm {
 public:
  CSumVirtSpctm() = default;
  CSumVirtSpctm(const CSumVirtSpctm&) = delete;
  CSumVirtSpctm& operator=(const CSumVirtSpctm&) = delete;
  ~CSumVirtSpctm() { clean(); }

  // Frees the six tables and zeroes everything but the six further values. 1.
  int clean();
  // Makes the six tables (zero-filled) at rows x cols; a different size cleans first, and tables
  // of the same size keep their contents. 0 for a size below 1 or when memory runs out (empty).
  int checkInit(INT64 rows, INT64 cols);

  int computed = 0;
  INT64 spectrumCount = 0;
  INT64 timePoints = 0;
  INT64 frequencyBands = 0;
  SpctmTable minTable = nullptr;
  SpctmTable meanTable = nullptr;
  SpctmTable maxTable = nullptr;
  SpctmTable furtherTables[3] = {nullptr, nullptr, nullptr};
  double globalMaximum = 0;
  double globalMean = 0;
  double globalMinimum = 0;
  double furtherValues[6] = {0, 0, 0, 0, 0, 0};
  double trailingValues[3] = {0, 0, 0};  // trailing values 1, 2, 3
  INT64 trailingCodes[2] = {0, 0};        // eight bytes each, kept as read
  double lastTrailingValue = 0;

  // The table of index 0 min, 1 mean, 2 max, 3..5 further tables 1..3; null for others.
  SpctmTable* tableSlot(int index);
};

class CSumVirtSpctm9File : public CSumVirtSpctm {
 public:
  static constexpr int kVersion = 20130113;

  // Stores version 20130113 or reads 20120207 and 20130113 (sized by the held size).
  int serializeqv(CArchive& ar);
  // As above, with the size a version-20130113 reader gives the tables (its body has none). A
  // table of another size is stored as absent, so that the record can always be read back.
  int serializeqv(CArchive& ar, INT64 rows, INT64 cols);
  int serializeqv20120207(CArchive& ar);
  int serializeqv20130113(CArchive& ar, INT64 rows, INT64 cols);
};

class CSumVirtSpctmqv : public CSumVirtSpctm9File {};
