// The header that every wave-analysis result record starts with, and the series and archive
// helpers that the records and their containers share.
#pragma once

#include "afx/String.h"

#include <array>
#include <functional>
#include <span>

class CArchive;

// Header fields are initialised, reset, copied and archived; no operation interprets them.
class CWaveAnalyzDatax {
 public:
  // Header as after construction, except the name (empty) and value1/value2 (unchanged).
  int reset();

  CString name = CString("Wave analysis");
  double factor = 1.0;
  int index1 = -1;
  int index2 = -1;
  long long count1 = 0;
  long long count2 = 0;
  double value1 = 0.0;
  double value2 = 0.0;
  int flag = 0;

 protected:
  void storeHeader(CArchive& ar) const;
  void loadHeader(CArchive& ar);
};

// A record of two series of sampleCount values each (the entropy and Hilbert records), which
// owns them: copies duplicate them, destruction frees them.
class CWaveAnalyzDataxTwoSeries : public CWaveAnalyzDatax {
 public:
  // Series 1 is series1, every other number series0.
  int getWad(int series, double*& values, long long& count) const;
  double getSelectV(int series, long long index) const;

  long long sampleCount = 0;
  double* series0 = nullptr;
  double* series1 = nullptr;

 protected:
  CWaveAnalyzDataxTwoSeries() = default;
  // The header and the series duplicated; a copy that cannot get the memory has none.
  CWaveAnalyzDataxTwoSeries(const CWaveAnalyzDataxTwoSeries& other);
  CWaveAnalyzDataxTwoSeries& operator=(const CWaveAnalyzDataxTwoSeries&) = delete;
  ~CWaveAnalyzDataxTwoSeries();
  // The header and the series duplicated; 0 and no change when memory runs out.
  int copySeriesFrom(const CWaveAnalyzDataxTwoSeries& other);
  int freeSeries();
  // The archive under tag, version 20190609: header, what `fields` exchanges, sampleCount,
  // the series. Loading frees the series first. Storing series too long to store returns 0.
  int serializeSeries(CArchive& ar, const char* tag, const char* readError, const char* formatError,
                      const std::function<void(CArchive&)>& fields);
  std::array<double**, 2> slots() { return {&series0, &series1}; }
  std::array<const double* const*, 2> slots() const { return {&series0, &series1}; }
  double* seriesAt(int series) const { return series == 1 ? series1 : series0; }
};

// The series of a record: each slot points at a record's series pointer; a series is null or
// an owned array of exactly `count` doubles.
namespace wad {

using Slots = std::span<double** const>;
using ConstSlots = std::span<const double* const* const>;

// A series is stored as one block whose byte count is a 32-bit quantity, so no series may
// hold this many samples or more.
constexpr long long kSampleLimit = 536870912;

// Frees every series and sets count to 0; returns 1.
int cleanSeries(Slots slots, long long& count);
// Gives every series n values: a different n first frees the series; absent ones are
// allocated (content undefined). n outside 0 .. kSampleLimit - 1 or an allocation failure
// frees everything and returns 0. n == 0 leaves the record without series.
int initSeries(Slots slots, long long& count, long long n);
// Replaces the series with copies of src's. On an allocation failure nothing changes and
// the result is 0. Safe when src and slots are the same record.
int copySeries(Slots slots, long long& count, ConstSlots src, long long srcCount);
// True when the series can be written: none present, or count below kSampleLimit.
bool storable(ConstSlots slots, long long count);
// Per series: int32 presence (1 when present and count > 0), then count doubles.
void storeSeries(CArchive& ar, ConstSlots slots, long long count);
// Reads what storeSeries wrote into series that the caller has freed. With a count of 0 a
// present series reads no values. A negative count, or one the rest of the file cannot
// hold, returns 0 with no series and count 0. Running out of memory shows "Has enough
// memory?" and returns 0; the series read so far stay.
int loadSeries(CArchive& ar, Slots slots, long long& count);

// Common archive frame: tag CString, int32 version 20190609, body. On load, another tag
// returns 0 silently, another version shows formatError, a failing body readError; both 0.
// On store, the body's result.
int serializeTagged(CArchive& ar, const char* tag, const char* readError, const char* formatError,
                    const std::function<int(CArchive&)>& body);

constexpr int kVersion = 20190609;

}  // namespace wad
