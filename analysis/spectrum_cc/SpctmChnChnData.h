// One channel-pair spectral record: real, imaginary and power/phase grids of time x frequency
// doubles with a backup copy, the value-level operations on them and the record archive
// "SPCTMCHNLQV". The chain CSpctmBasicx <- CSpctmChnChnData <- 01Function <- 03Process <-
// 06Show <- 09File <- CSpctmChnChnDataqv adds operations only; the fields are the interface.
#pragma once

#include "afx/Types.h"

class CArchive;

// A grid (buffer) is a table of row pointers, one row per time point, each row one double per
// frequency point, addressed buffer[time][frequency]. A buffer made here is one allocation that
// holds the row table and the values, so freeing it is one call and its rows are contiguous.
class CSpctmBasicx {
 public:
  // Null for a size below 1 (no message) or when the memory is not there ("Has enough
  // memory?"); the values are 0.0 when zero is set.
  static double** newBufferF2d(INT64 rows, INT64 columns, bool zero);
  // 0 for a null buffer; else frees it, sets it null and returns 1.
  static int freeBufferF2d(INT64 rows, INT64 columns, double**& buffer);
  // rows x columns doubles, or -1 when a count is below 1 or the buffer could not be addressed.
  static INT64 bufferValues(INT64 rows, INT64 columns);
};

// Buffer selectors: 0 real, 1 imaginary, 2 power/phase; any other value makes an operation fail.
class CSpctmChnChnData : public CSpctmBasicx {
 public:
  CSpctmChnChnData() = default;
  CSpctmChnChnData(const CSpctmChnChnData&) = delete;
  CSpctmChnChnData& operator=(const CSpctmChnChnData&) = delete;
  ~CSpctmChnChnData();

  int _cleanSpctmData();
  // Frees the backup buffers; the backup counts keep their values.
  int _cleanBkSpctmData();
  // The working buffers exist with t x f values afterwards (1), or 0 for a size below 1 or a
  // lack of memory. Other sizes free everything first; existing buffers of the size keep their
  // values unless zero is set; a buffer not asked for is freed.
  int checkInitpctmSpace(INT64 timePoints, INT64 freqPoints, bool zero, int withImaginary, int withPowerPhase);
  int verifySpctmData(INT64 timePoints, INT64 freqPoints, int needImaginary, int needPowerPhase) const;
  // The working buffer of the selector (null when absent or for another selector); the counts
  // go to the outputs given in every case.
  double** getSpctmDataPtr(int selector, INT64* timePoints = nullptr, INT64* freqPoints = nullptr) const;
  int storeData2Backupfile();
  int storeSpctmResult();
  int reloadRawSpctmDataRIX();
  // Replace the working buffers by copies of the caller's grids and take the backup copy.
  int addSpctmData2ChannelCWTri(double* const* real, double* const* imaginary, INT64 timePoints, INT64 freqPoints);
  int addSpctmData2ChannelCWTr(double* const* real, INT64 timePoints, INT64 freqPoints);

  // The buffer of a selector among the working ones, or null for another selector.
  double** buffer(int selector) const;

  INT64 bkTimePt = 0;
  INT64 bkFreqPt = 0;
  double** bkSpctmR = nullptr;
  double** bkSpctmI = nullptr;
  double** bkSpctmX = nullptr;
  double rangeMax = 0.0;
  double rangeMin = 0.0;
  double storedAverage = 0.0;
  INT64 firstChannel = -1;   // the row channel's index in the trial's channel list
  INT64 secondChannel = -1;  // the column channel's index
  INT64 timePt = 0;
  INT64 freqPt = 0;
  double** spctmR = nullptr;
  double** spctmI = nullptr;
  double** spctmX = nullptr;
  bool selected = true;
  int tagWord = 0;

 protected:
  // The working buffer of a selector when the record holds values (T and F at least 1).
  double** guarded(int selector) const;
};

class CSpctmChnChnData01Function : public CSpctmChnChnData {
 public:
  // 0 on failure, 1 from the real buffer alone, 2 from real and imaginary.
  int computeMagnitude();
  int computePhase();
  // Magnitudes carrying the sign of the real (1) or imaginary (2) part.
  int setPolarity2Magnitude(int source);
  int scaleSpctm(double factor, int selector);
  // New arrays (delete[]) of population standard deviations over time, one slot per frequency
  // modulo count; count -1 means one per frequency and is written back clamped into 1..F.
  double* getStdR_T1Fn(INT64& count) const { return stdOverTime(0, count); }
  double* getStdI_T1Fn(INT64& count) const { return stdOverTime(1, count); }
  double* getStdX_T1Fn(INT64& count) const { return stdOverTime(2, count); }

 private:
  double* stdOverTime(int selector, INT64& count) const;
};

// Index arguments marked clamped move into 0 .. count-1; ranges are inclusive at both ends.
class CSpctmChnChnData03Process : public CSpctmChnChnData01Function {
 public:
  double getSpctmFreqAverage(INT64 frequency, bool compute, int selector) const;
  int globaleNormalSpctmFreq(INT64 frequency, double divisor, int selector);
  // compute 0 gives the cached range; otherwise scans and caches it.
  int getSpctmRange(double* minimum, double* maximum, int compute, int selector);
  int getSpctmRangeAbs(double* minimum, double* maximum, int compute, int selector) const;
  int transformSpctm2log(int selector);
  // Divides every value by its frequency's mean over the time points [from, to).
  int rootStrip(INT64 from, INT64 to, double scale, int selector);
  int setSpctmNAN2zero(int selector);
  int normSpctmValue2Shrt(double scale, double offset, int selector);
  int normalizeSpctm4FreqX(double factor, int selector);
  int cutSpctmDataExtrama(double low, double high, double fill, int selector);
  int cutSpctmTimeBlock(INT64 from, INT64 to, double fill, int selector);
  int cutSpctmFreqBlock(INT64 from, INT64 to, double fill, int selector);
  int cutSpctmSelect(INT64 time0, INT64 time1, INT64 freq0, INT64 freq1, double fill, int selector);
  double getSelectSpctmValue(INT64 time0, INT64 time1, INT64 freq0, INT64 freq1, int selector) const;
  double getSpctmValue(INT64 time, INT64 frequency, int selector) const;
  int getSelectSpctmValueX(INT64 time0, INT64 time1, INT64 freq0, INT64 freq1, double& sum, INT64& count,
                           int selector) const;
};

class CSpctmChnChnData06Show : public CSpctmChnChnData03Process {
 public:
  int has3Data() const;
  int getStatisticF(int selector, INT64 frequency, double& minimum, double& mean, double& maximum, double& meanAbs,
                    double& rms) const;
  int getStatisticT(int selector, INT64 time, double& minimum, double& mean, double& maximum, double& meanAbs,
                    double& rms) const;
};

// Record archive "SPCTMCHNLQV": version 20130517 written, 20090726 read as well.
class CSpctmChnChnData09File : public CSpctmChnChnData06Show {
 public:
  int serializeSpctmCqv(CArchive& ar);
  int serializeSpctmC20090726(CArchive& ar);
  int serializeSpctmC20130517(CArchive& ar);
  int _01serializeSpctmData(CArchive& ar);
  int _02serializeSpctm2BkFile(CArchive& ar);
};

class CSpctmChnChnDataqv : public CSpctmChnChnData09File {
 public:
  // Copies the other record's point counts (for a record without working buffers).
  int setParameters(const CSpctmChnChnDataqv* other);
  // Adds the other record's working buffers value by value; with create, buffers this record
  // lacks are made first.
  int addSpctmChnlqv(const CSpctmChnChnDataqv* other, bool create);
};
