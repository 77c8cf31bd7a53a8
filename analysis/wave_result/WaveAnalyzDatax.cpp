// Header reset and archive form, and the series and archive helpers of the result records.
#include "analysis/wave_result/WaveAnalyzDatax.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <new>
#include <vector>

int CWaveAnalyzDatax::reset() {
  name.Empty();
  factor = 1.0;
  index1 = -1;
  index2 = -1;
  count1 = 0;
  count2 = 0;
  flag = 0;
  return 1;
}

// The order and the field types are the stored layout; loadHeader must read the same fields in the
// same sequence.
void CWaveAnalyzDatax::storeHeader(CArchive& ar) const {
  ar << name << factor << index1 << index2 << count1 << count2 << value1 << value2 << flag;
}

void CWaveAnalyzDatax::loadHeader(CArchive& ar) {
  ar >> name >> factor >> index1 >> index2 >> count1 >> count2 >> value1 >> value2 >> flag;
}

namespace wad {

namespace {
// Refuses 0 as well, so callers deal with an empty series before calling. The largest accepted n,
// 536870911, takes 4294967288 bytes, which still fits in 32 bits; one more sample would make 2^32.
double* allocate(long long n) {
  if (n <= 0 || n >= kSampleLimit) return nullptr;
  return new (std::nothrow) double[static_cast<size_t>(n)];
}
}  // namespace

int cleanSeries(Slots slots, long long& count) {
  for (double** s : slots) {
    delete[] *s;
    *s = nullptr;
  }
  count = 0;
  return 1;
}

// With an unchanged n, existing series keep their values and only missing ones are allocated. If
// count is 100 and series1 is null, n = 100 adds series1 alone, while n = 50 replaces both.
int initSeries(Slots slots, long long& count, long long n) {
  if (n != count) cleanSeries(slots, count);
  if (n < 0 || n >= kSampleLimit) {
    cleanSeries(slots, count);
    return 0;
  }
  // Handled before the loop, where allocate would return null for 0 and make an empty record look
  // like a failure.
  if (n == 0) return cleanSeries(slots, count);
  for (double** s : slots) {
    if (*s) continue;
    *s = allocate(n);
    if (!*s) {
      // Frees the series that were already there too, so the record never keeps some series beside
      // a missing one after a failure.
      cleanSeries(slots, count);
      return 0;
    }
  }
  count = n;
  return 1;
}

// Slot i receives the copy of src[i], so src needs at least as many entries as slots. The copies
// are complete before any old array is freed, which is what keeps copying a record onto itself
// valid.
int copySeries(Slots slots, long long& count, ConstSlots src, long long srcCount) {
  std::vector<double*> made(slots.size(), nullptr);
  bool ok = true;
  for (size_t i = 0; i < slots.size() && ok; ++i) {
    const double* from = *src[i];
    if (!from || srcCount <= 0) continue;
    made[i] = allocate(srcCount);
    if (!made[i]) {
      ok = false;
      break;
    }
    std::copy(from, from + srcCount, made[i]);
  }
  if (!ok) {
    for (double* p : made) delete[] p;
    return 0;
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    delete[] *slots[i];
    *slots[i] = made[i];
  }
  count = srcCount;
  return 1;
}

bool storable(ConstSlots slots, long long count) {
  if (count < kSampleLimit) return true;
  return std::none_of(slots.begin(), slots.end(), [](const double* const* s) { return *s != nullptr; });
}

void storeSeries(CArchive& ar, ConstSlots slots, long long count) {
  for (const double* const* s : slots) {
    // An array with a count of 0 is flagged absent, so no block follows the flag.
    const bool present = *s && count > 0;
    ar << (present ? 1 : 0);
    if (present) ar.WriteArray(*s, static_cast<size_t>(count));
  }
}

// The caller has already read count, which sets the length of each block, and has emptied the
// slots, which are overwritten without being freed.
int loadSeries(CArchive& ar, Slots slots, long long& count) {
  for (double** s : slots) {
    int present = 0;
    ar >> present;
    if (!present || count <= 0) continue;
    // A length the file cannot back would mislead every reader of the record: drop it.
    if (count >= kSampleLimit || !ar.CanHold(static_cast<ULONGLONG>(count), sizeof(double))) {
      // Also drops series read earlier in this call. With a count of 1000 each block needs 8000
      // bytes; if the second does not fit, the first goes as well.
      cleanSeries(slots, count);
      return 0;
    }
    double* values = allocate(count);
    if (!values) {
      AfxMessageBox("Has enough memory?", MB_OK);
      return 0;
    }
    *s = values;
    // The slot owns the array before it is filled, so an exception during the read leaves it to be
    // freed with the record.
    ar.ReadArray(values, static_cast<size_t>(count));
  }
  return 1;
}

int serializeTagged(CArchive& ar, const char* tag, const char* readError, const char* formatError,
                    const std::function<int(CArchive&)>& body) {
  if (ar.IsStoring()) {
    ar << CString(tag) << kVersion;
    return body(ar);
  }
  CString stored;
  ar >> stored;
  // Returns before the version is read and before the body runs, so the object being loaded is
  // unchanged.
  if (stored != CString(tag)) return 0;
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox(formatError, MB_OK);
    return 0;
  }
  if (!body(ar)) {
    AfxMessageBox(readError, MB_OK);
    return 0;
  }
  return 1;
}

}  // namespace wad

// The base copies the header, and the series members start as null with count 0. They stay so if
// copySeries fails, as its result is not passed on.
CWaveAnalyzDataxTwoSeries::CWaveAnalyzDataxTwoSeries(const CWaveAnalyzDataxTwoSeries& other) : CWaveAnalyzDatax(other) {
  wad::copySeries(slots(), sampleCount, other.slots(), other.sampleCount);
}

CWaveAnalyzDataxTwoSeries::~CWaveAnalyzDataxTwoSeries() { freeSeries(); }

// The series go first because that step can report failure; the header is assigned only
// afterwards, so a 0 leaves both as they were.
int CWaveAnalyzDataxTwoSeries::copySeriesFrom(const CWaveAnalyzDataxTwoSeries& other) {
  if (!wad::copySeries(slots(), sampleCount, other.slots(), other.sampleCount)) return 0;
  CWaveAnalyzDatax::operator=(other);
  return 1;
}

int CWaveAnalyzDataxTwoSeries::freeSeries() { return wad::cleanSeries(slots(), sampleCount); }

// Returns 1 even when the series is null, so check values before use. The pointer is the record's
// own array and is valid only until the series are freed or replaced.
int CWaveAnalyzDataxTwoSeries::getWad(int series, double*& values, long long& count) const {
  values = seriesAt(series);
  count = sampleCount;
  return 1;
}

double CWaveAnalyzDataxTwoSeries::getSelectV(int series, long long index) const {
  const double* s = seriesAt(series);
  if (!s || index < 0 || index >= sampleCount) return 0.0;
  return s[index];
}

int CWaveAnalyzDataxTwoSeries::serializeSeries(CArchive& ar, const char* tag, const char* readError,
                                               const char* formatError, const std::function<void(CArchive&)>& fields) {
  // Tested before the tag is written, so a refused record puts nothing of its own into the
  // archive.
  if (ar.IsStoring() && !wad::storable(slots(), sampleCount)) return 0;
  return wad::serializeTagged(ar, tag, readError, formatError, [&](CArchive& a) {
    if (a.IsStoring()) {
      storeHeader(a);
      // `fields` runs at this same position when loading, so it has to follow the archive's
      // direction itself.
      fields(a);
      a << sampleCount;
      wad::storeSeries(a, slots(), sampleCount);
      return 1;
    }
    // Must precede loadSeries, which would otherwise overwrite the old pointers and leak their
    // arrays.
    freeSeries();
    loadHeader(a);
    fields(a);
    a >> sampleCount;
    return wad::loadSeries(a, slots(), sampleCount);
  });
}
