// CVirtChnlSpctmqv: one virtual channel's time-frequency spectrum: real, imaginary and derived
// tables (rows of time points, columns of frequency bands) with a backup copy, the processing
// operations on one table, its archive "SPCTMCHNLQV", and the sum of two spectra.
//
// Table kinds: 0 real, 1 imaginary, 2 derived (magnitude, phase or signed magnitude). The trial
// sample of time point t is t x timeStep + kernelBorder + firstSample.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CArchive;
class CVirtSnsParamqv;

// A table: one handle per row, each row a block of `cols` doubles. A table held by a spectrum
// or a summary always has every row.
using SpctmTable = double**;

// The bounds of a block of time points or bands clamped into 0 .. n - 1: a start below 0 becomes
// 0 and one at n or beyond n - 1, and likewise the end; empty when first > last afterwards.
struct SpctmSpan {
  INT64 first;
  INT64 last;
  bool empty() const { return first > last; }
};

inline SpctmSpan clampSpctmSpan(INT64 start, INT64 end, INT64 n) {
  start = start < 0 ? 0 : start;
  if (start >= n) start = n - 1;
  end = end < 0 ? 0 : end;
  if (end >= n) end = n - 1;
  return {start, end};
}

class CVirtChnlSpctm {
 public:
  CVirtChnlSpctm() = default;
  CVirtChnlSpctm(const CVirtChnlSpctm&) = delete;
  CVirtChnlSpctm& operator=(const CVirtChnlSpctm&) = delete;
  ~CVirtChnlSpctm();

  // A new table of rows x cols (zero-filled when asked); null for a size below 1, and null after
  // "Has enough memory?" when memory runs out.
  static SpctmTable newBufferF2d(INT64 rows, INT64 cols, bool zero);
  // Frees the table (its rows when rows >= 1) and sets it to null; 0 when it was null.
  static int freeBufferF2d(INT64 rows, INT64 cols, SpctmTable& table);

  // Frees the working tables and sets their size to 0. 1.
  int _cleanSpctmData();
  // Frees the backup tables; their size stays. 1.
  int _cleanBkSpctmData();
  // New working tables of rows x cols: the real one always, the others when asked. 0 for a size
  // below 1 (the tables are freed) or when a table cannot be made.
  int initSpctmSpace(INT64 rows, INT64 cols, bool zero, int withImaginary, int withDerived);
  // The working table of a kind (null for another kind); the sizes go to the non-null pointers.
  SpctmTable getSpctmDataPtr(int kind, INT64* rows, INT64* cols) const;
  // Adds (replace 0) or copies (replace 1) a complex result of rows x cols into the real and
  // imaginary tables; the derived table is dropped. restart drops the backup; backup takes one
  // afterwards.
  int addSpctmData2ChannelCWTri(SpctmTable re, SpctmTable im, INT64 rows, INT64 cols, int restart, int replace,
                                int backup);
  // The same for a real result: the imaginary and derived tables are dropped.
  int addSpctmData2ChannelCWTr(SpctmTable re, INT64 rows, INT64 cols, int restart, int replace, int backup);
  // Copies the existing working tables into the backup. 0 without working data.
  int storeData2Backupfile();
  // Backs up the derived table only when the backup has the working size, else everything.
  int storeSpctmResult();
  // Brings back the backed-up tables; 0 (nothing changed) without a backup.
  int reloadRawSpctmDataRIX();
  int setNameRawShow(const CString& name);
  int cleanVirtSnsParam();

  // The working table of a kind when the kind is valid, the table exists and both sizes are at
  // least 1; else null.
  SpctmTable tableOf(int kind) const;

  int reservedCode = -1;
  int derivedCode = -1;  // 0 magnitude, 1 phase, 2 / 3 magnitude signed by the real / imaginary part
  int processed = 0;
  INT64 timePoints = 0;
  INT64 frequencyBands = 0;
  SpctmTable realTable = nullptr;
  SpctmTable imaginaryTable = nullptr;
  SpctmTable derivedTable = nullptr;
  double cachedMaximum = 0;
  double cachedMinimum = 0;
  double cachedMean = 0;
  INT64 backupTimePoints = 0;
  INT64 backupFrequencyBands = 0;
  SpctmTable backupRealTable = nullptr;
  SpctmTable backupImaginaryTable = nullptr;
  SpctmTable backupDerivedTable = nullptr;
  CVirtSnsParamqv* param = nullptr;  // owned
  INT64 firstSample = 0;
  INT64 lastSample = 0;
  INT64 kernelBorder = 0;
  INT64 timeStep = 0;
  double firstFrequency = 0;
  double lastFrequency = 0;
  int logScale = 0;  // 0 linear frequency axis, else geometric
  double frequencyStep = 1.0;
  double frequencyRatio = 1.0;
  CString rawName;
  CString displayName;
  int shown = 1;
  int included = 1;
  int transformType = 0;
  int transformOption = 0;
  int accumulated = 0;
  int listRow = 0;

 protected:
  SpctmTable* workingSlot(int kind);
  SpctmTable* backupSlot(int kind);
  void freeWorking(int kind);
  void freeBackup(int kind);
};

class CVirtChnlSpctm01Function : public CVirtChnlSpctm {
 public:
  // 0 failure, 1 from the real part alone, 2 from the real and imaginary parts.
  int computeMagnitude();
  // Phase in radians; without an imaginary part the phase of a real value (0 or pi).
  int computePhase();
  // Signs the derived values by the real (byReal != 0) or the imaginary part; a zero part gives
  // NaN there. The magnitude is computed first when there is no derived table.
  int setPolarity2Magnitude(int byReal);
  // Attaches a copy of p; 0 when p is null or a record is attached already.
  int setVirtSnsParamqv(const CVirtSnsParamqv* p);
  // out[t] = table[t][band] for t < count; 0 for a count beyond the time points, a band outside
  // the table or a missing table.
  int getOneFreqBandData(int kind, double* out, INT64 band, INT64 count) const;
  INT64 getNumTimePts() const { return timePoints; }
  INT64 getNumFreqBands() const { return frequencyBands; }
};

// Operations on the working table of one kind (the last argument). Every one fails (0 or 0.0)
// for an invalid kind, a missing table or a size below 1. Block bounds are clamped into the table.
class CVirtChnlSpctm03Process : public CVirtChnlSpctm01Function {
 public:
  double getSpctmFreqAverage(INT64 band, bool compute, int kind);
  int globaleNormalSpctmFreq(INT64 band, double divisor, int kind);
  int getSpctmRange(double* min, double* max, double* mean, int recompute, int kind);
  int getSpctmRangeAbs(double* min, double* max, double* mean, int recompute, int kind) const;
  int transformSpctm2log(int kind);
  // Divides every band by its mean over time points t0 .. t1 - 1, times scale.
  int rootStrip(INT64 t0, INT64 t1, double scale, int kind);
  int setSpctmNAN2zero(int kind);
  int normSpctmValue2Shrt(double scale, double offset, int kind);
  int normalizeSpctm4FreqX(double unused, int kind);
  int cutSpctmDataExtrama(double low, double high, double fill, int kind);
  int cutSpctmTimeBlock(INT64 t0, INT64 t1, double fill, int kind);
  int cutSpctmFreqBlock(INT64 f0, INT64 f1, double fill, int kind);
  int cutSpctmSelect(INT64 t0, INT64 t1, INT64 f0, INT64 f1, double fill, int kind);
  // The mean inside the block; 0.0 for an empty block.
  double getSelectSpctmValue(INT64 t0, INT64 t1, INT64 f0, INT64 f1, int kind) const;
  // Sum and number of the values inside the block; the number is the result.
  int getSelectSpctmValueX(INT64 t0, INT64 t1, INT64 f0, INT64 f1, double& sum, INT64& count, int kind) const;
  int scaleSpctm(double factor, int kind);
};

class CVirtChnlSpctm09File : public CVirtChnlSpctm03Process {
 public:
  static constexpr int kVersion = 20090726;

  // Stores or loads the record "SPCTMCHNLQV". 1 when every section succeeded.
  int serializeSpctmCqv(CArchive& ar);
  int serializeSpctmC20090726(CArchive& ar);
  int _01serializeSpctmData(CArchive& ar);
  int _02serializeSpctm2BkFile(CArchive& ar);
  int _03serializeSpctmOthers(CArchive& ar);

  // A table block: int32 presence, then per row an int32 flag and, when 1, the row's doubles.
  static void storeTableBlock(CArchive& ar, SpctmTable table, INT64 rows, INT64 cols, bool present);
  // Reads a table block into `table`, which must be null. Rows stored as absent become zero rows. Sizes
  // the stored data cannot hold fail the read, as does memory running out (`arrayMessage` for
  // the row handles, "Not enough memory!" for a row). With `noSizeMessage` a present block needs
  // a size of at least 1 (a reader that takes the size from elsewhere). 1 done, 0 failed.
  static int loadTableBlock(CArchive& ar, SpctmTable& table, INT64 rows, INT64 cols, const char* arrayMessage,
                            const char* noSizeMessage = nullptr);
};

class CVirtChnlSpctmqv : public CVirtChnlSpctm09File {
 public:
  // 1 when both sizes are at least 1 and all three working tables exist.
  int has3Data() const;
  // Copies the codes, the processed flag and the working size (no tables, axes or names).
  int setParameters(const CVirtChnlSpctmqv* other);
  // Adds every table of other into this one's; a missing table is made first when create is set
  // and this spectrum holds no table of another size.
  int addSpctmChnlqv(const CVirtChnlSpctmqv* other, bool create);
};
