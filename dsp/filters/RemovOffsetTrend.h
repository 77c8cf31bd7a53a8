// Removal of a constant offset, a mean or a straight-line trend: from whole records and
// time-frequency matrices, and from blocks arriving during acquisition.
#pragma once

#include "afx/Types.h"
#include "dsp/filters/RtfMedian.h"

#include <deque>
#include <vector>

// Whole records in memory. Ranges are inclusive: start and end are the first and the last
// sample of the estimate, which is then removed from the whole record. Results are 1 when
// the data was processed and 0 when the arguments were rejected (the data is then unchanged).
class CRemovOffsetTrendqv {
 public:
  CRemovOffsetTrendqv() = default;
  CRemovOffsetTrendqv(const CRemovOffsetTrendqv&) = default;
  CRemovOffsetTrendqv& operator=(const CRemovOffsetTrendqv&) = default;
  ~CRemovOffsetTrendqv() {}

  // The mean of samples start ... end, removed from all count samples.
  int dcOffset(double* samples, INT64 count, INT64 start, INT64 end);
  // The same per column of count rows of n values (row pointers, or one row-major matrix).
  int dcOffsetTimeFreq(double** rows, INT64 count, INT64 n, INT64 start, INT64 end);
  int dcOffsetTimeFreqx(double* matrix, INT64 count, INT64 n, INT64 start, INT64 end);
  // The least-squares line over samples start ... end (k = the index in the record), removed
  // from all samples.
  int linearTrendOff(double* samples, INT64 count, INT64 start, INT64 end);
  int linearTrendOffTimeFreq(double** rows, INT64 count, INT64 n, INT64 start, INT64 end);
  int linearTrendOffTimeFreqx(double* matrix, INT64 count, INT64 n, INT64 start, INT64 end);
  // The mean of all samples; a count of 0 or less changes nothing and gives 1.
  int removeMeanV(double* samples, INT64 count);
  int removeMeanVTimeFreq(double** rows, INT64 count, INT64 n);
  int removeMeanVTimeFreqx(double* matrix, INT64 count, INT64 n);
  // Brings the user range inside a record of `length` samples; 1 when it holds two or more.
  int checkCorrectDataRnge(INT64 length);

  int dcOffAfter = 0;
  int dcOffBefore = 0;
  int trendOffAfter = 0;
  int trendOffBefore = 0;
  int offsetBase = 0;  // 0 the pre-trigger interval, 1 the whole trial, 2 rangeStart ... rangeEnd
  INT64 rangeStart = 0;
  INT64 rangeEnd = 0;
};

// Blocks of one channel during acquisition: the mean, the median or the line of a sliding
// window of the most recent samples is removed from each new block. The caller passes the
// whole trial buffer, its sample count and the first and last index of the new block.
class CRemovOffsetTrendAcqqv {
 public:
  CRemovOffsetTrendAcqqv();
  CRemovOffsetTrendAcqqv(const CRemovOffsetTrendAcqqv&) = default;
  // Copies the leading settings and the offset window; the target keeps its trend and
  // median windows, its selector, restart flags and block records.
  CRemovOffsetTrendAcqqv& operator=(const CRemovOffsetTrendAcqqv& other);
  ~CRemovOffsetTrendAcqqv() {}

  int dcOffset(double* samples, INT64 count, INT64 start, INT64 end, int channel);
  int medianFlt(double* samples, INT64 count, INT64 start, INT64 end, int channel);
  int linearTrendOff(double* samples, INT64 count, INT64 start, INT64 end, int channel);
  int removeMeanV(double* samples, INT64 count);
  int checkCorrectDataRnge(INT64 length);
  // Window length 2048 for a non-zero mode, 1024 for mode 0.
  int setDcOffsetMode(int mode);

  // The block a method handled last.
  struct BlockRecord {
    double* samples = nullptr;
    INT64 count = 0;
    INT64 start = 0;
    INT64 end = 0;
    int channel = 0;
  };

  int offsetMode = 0;
  INT64 windowLength = 2048;
  int offsetOn = 0;
  double trendSum = 0;
  double trendSumPos = 0;
  int trendOn = 0;
  INT64 rangeStart = 0;
  INT64 rangeEnd = 0;
  std::deque<double> offsetWindow;
  std::deque<double> trendWindow;
  std::deque<double> medianWindow;
  CRtfMedian medianSelector;
  int restartOffset = 1;
  int restartMedian = 1;
  int restartTrend = 1;
  // One record per method, so that the methods can follow each other on the same block.
  BlockRecord lastOffsetBlock;
  BlockRecord lastMedianBlock;
  BlockRecord lastTrendBlock;

 private:
  enum class Method { Offset, Median, Trend };
  // Argument test, restart or continuation and filling of the method's window. Returns false
  // when the call has nothing to remove; start may be moved past the last block's end.
  bool admit(Method m, double* samples, INT64 count, INT64& start, INT64 end, int channel);
};
