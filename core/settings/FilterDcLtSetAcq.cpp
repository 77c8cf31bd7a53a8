// Acquisition filter settings: presets, stage count, deep copies of the bank records and the
// archive record.
#include "core/settings/FilterDcLtSetAcq.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {
// Loading compares the tag exactly, so a changed text would make stored records unreadable.
const char* const kTag = "FILTERDCSETACQQV";
// The version written on every store. A changed layout needs a new number here and a matching case
// in serializeqv, with the old cases kept for existing files.
const int kVersion = 20220601;
const char* const kTagError = "There is an error in opening filter settings!";
const char* const kAcqError = "There is an error in opening filter settings for ACQ!";

// Smallest stored size of a bank entry (an empty one) and of a record after its flag.
const size_t kEntryFlagBytes = 4;

// Returns a new array that the caller must delete[], or null when there is nothing to copy.
// Running out of memory throws here, unlike in allocCoefs.
double* copyArray(const double* from, int count) {
  if (!from || count <= 0) return nullptr;
  double* to = new double[static_cast<size_t>(count)];
  std::copy(from, from + count, to);
  return to;
}

// Writes a presence flag and, when it is 1, the bare values. The count is not repeated, since
// serializeqv has already written it for both arrays. Three coefficients take 4 + 24 = 28 bytes,
// and a missing array takes 4.
void storeCoefs(CArchive& ar, const double* coefs, int count) {
  if (count >= 1 && coefs) {
    ar << 1;
    ar.WriteArray(coefs, static_cast<size_t>(count));
  } else {
    ar << 0;
  }
}
}  // namespace

FilterSpec::FilterSpec(const FilterSpec& other)
    : specKind(other.specKind),
      specIndexA(other.specIndexA),
      specIndexB(other.specIndexB),
      specValue1(other.specValue1),
      specValue2(other.specValue2),
      specValue3(other.specValue3),
      specValue4(other.specValue4),
      specParam(other.specParam),
      coefCount(other.coefCount) {
  // The first copy is held by a smart pointer until the second exists. If the second allocation
  // throws, the destructor of this half-built object does not run, so a bare pointer would leak.
  std::unique_ptr<double[]> a(copyArray(other.coefA, other.coefCount));
  coefB = copyArray(other.coefB, other.coefCount);
  coefA = a.release();
}

FilterSpec& FilterSpec::operator=(const FilterSpec& other) {
  if (this == &other) return *this;
  FilterSpec copy(other);  // built first, so a failed allocation leaves this record intact
  std::swap(specKind, copy.specKind);
  std::swap(specIndexA, copy.specIndexA);
  std::swap(specIndexB, copy.specIndexB);
  std::swap(specValue1, copy.specValue1);
  std::swap(specValue2, copy.specValue2);
  std::swap(specValue3, copy.specValue3);
  std::swap(specValue4, copy.specValue4);
  std::swap(specParam, copy.specParam);
  std::swap(coefCount, copy.coefCount);
  // After the swaps the local copy holds the old arrays, and its destructor frees them on return.
  std::swap(coefA, copy.coefA);
  std::swap(coefB, copy.coefB);
  return *this;
}

FilterSpec::~FilterSpec() { freeCoefs(); }

// The pointers are set to null so that a later call, from allocCoefs or the destructor, does not
// free them twice.
void FilterSpec::freeCoefs() {
  delete[] coefA;
  delete[] coefB;
  coefA = nullptr;
  coefB = nullptr;
  coefCount = 0;
}

int FilterSpec::allocCoefs(int count) {
  // The old arrays go first, so they are lost even when the call then fails.
  freeCoefs();
  if (count < 0) return 0;
  if (count == 0) return 1;
  // The trailing parentheses zero the values, and nothrow turns lack of memory into a null pointer
  // for the check below.
  std::unique_ptr<double[]> a(new (std::nothrow) double[static_cast<size_t>(count)]());
  std::unique_ptr<double[]> b(new (std::nothrow) double[static_cast<size_t>(count)]());
  // Both arrays or neither: if only one was obtained, its smart pointer frees it here and
  // coefCount stays 0.
  if (!a || !b) return 0;
  coefA = a.release();
  coefB = b.release();
  coefCount = count;
  return 1;
}

// The plain members have no initial values in the class, so initFilterStd must set each one; a new
// member needs a line there, and one in the assignment below.
CFilterDcLtSetAcqqv::CFilterDcLtSetAcqqv() { initFilterStd(); }

CFilterDcLtSetAcqqv::~CFilterDcLtSetAcqqv() { cleanFilterSpec(); }

CFilterDcLtSetAcqqv& CFilterDcLtSetAcqqv::operator=(const CFilterDcLtSetAcqqv& other) {
  // The list holds owning raw pointers, so copying it entry by entry would make two objects delete
  // the same records.
  if (this == &other) return *this;
  // The bank list is not assigned: this object keeps its own records.
  filterAlgorithm = other.filterAlgorithm;
  filterOrder = other.filterOrder;
  spareParam = other.spareParam;
  highPassOn = other.highPassOn;
  highPassHz = other.highPassHz;
  lowPassOn = other.lowPassOn;
  lowPassHz = other.lowPassHz;
  for (int k = 0; k < kNotchBands; ++k) {
    notchOn[k] = other.notchOn[k];
    notchLowHz[k] = other.notchLowHz[k];
    notchHighHz[k] = other.notchHighHz[k];
  }
  powerNoiseOn = other.powerNoiseOn;
  powerLineHz = other.powerLineHz;
  powerLineWidthHz = other.powerLineWidthHz;
  powerLineChoice = other.powerLineChoice;
  powerHarmonics = other.powerHarmonics;
  bandPassFaOn = other.bandPassFaOn;
  bandPassFaLowHz = other.bandPassFaLowHz;
  bandPassFaHighHz = other.bandPassFaHighHz;
  bandPassBOn = other.bandPassBOn;
  bandPassBLowHz = other.bandPassBLowHz;
  bandPassBHighHz = other.bandPassBHighHz;
  peakOn = other.peakOn;
  allPassOn = other.allPassOn;
  peakAllPassHz = other.peakAllPassHz;
  lowShelfOn = other.lowShelfOn;
  lowShelfHz = other.lowShelfHz;
  highShelfOn = other.highShelfOn;
  highShelfHz = other.highShelfHz;
  biquadQ = other.biquadQ;
  biquadGain = other.biquadGain;
  biquadSlope = other.biquadSlope;
  hpMovAvgSize = other.hpMovAvgSize;
  lpMovAvgSize = other.lpMovAvgSize;
  dcOffsetOn = other.dcOffsetOn;
  trendOffOn = other.trendOffOn;
  dcOffsetMode = other.dcOffsetMode;
  rangeStartSample = other.rangeStartSample;
  rangeEndSample = other.rangeEndSample;
  sampleRateHz = other.sampleRateHz;
  acquiredSamples = other.acquiredSamples;
  spareFlag = other.spareFlag;
  spareCount = other.spareCount;
  return *this;
}

int CFilterDcLtSetAcqqv::initFilterStd() {
  filterAlgorithm = 1;
  filterOrder = 4;
  spareParam = 42;
  highPassOn = 1;
  highPassHz = 4.0;
  lowPassOn = 1;
  lowPassHz = 80.0;
  // Band k (1 to 6) spans k * 55 Hz to k * 65 Hz around the k-th multiple of 60 Hz.
  for (int k = 0; k < kNotchBands; ++k) {
    // k counts from 0 here, so index 2 is the third band: 165 to 195 Hz around 180 Hz.
    notchOn[k] = 0;
    notchLowHz[k] = 55.0 * (k + 1);
    notchHighHz[k] = 65.0 * (k + 1);
  }
  powerNoiseOn = 1;
  powerLineHz = 60.0;
  powerLineWidthHz = 5.0;
  powerLineChoice = 0;
  powerHarmonics = 1;
  bandPassFaOn = 0;
  bandPassFaLowHz = 4.0;
  bandPassFaHighHz = 80.0;
  bandPassBOn = 0;
  bandPassBLowHz = 4.0;
  bandPassBHighHz = 80.0;
  peakOn = 0;
  allPassOn = 0;
  peakAllPassHz = 30.0;
  lowShelfOn = 0;
  lowShelfHz = 4.0;
  highShelfOn = 0;
  highShelfHz = 80.0;
  biquadQ = 6.0;
  biquadGain = 0.709;
  biquadSlope = 2.0;
  hpMovAvgSize = 512;
  lpMovAvgSize = 4;
  dcOffsetOn = 1;
  trendOffOn = 0;
  dcOffsetMode = 1;
  rangeStartSample = 0;
  rangeEndSample = 1;
  sampleRateHz = 0.0;
  acquiredSamples = 0;
  spareFlag = 1;
  spareCount = 0;
  return 1;
}

// Starts from the standard preset and changes three values. The 3 harmonics have no effect while
// powerNoiseOn is 0; switching it on raises getDesinFlt from 2 to 5.
int CFilterDcLtSetAcqqv::initFilterBsc() {
  initFilterStd();
  highPassHz = 1.0;
  powerNoiseOn = 0;
  powerHarmonics = 3;
  return 1;
}

int CFilterDcLtSetAcqqv::cleanFilterSpec() {
  // Taken before the list is emptied; null entries count as well.
  const int total = static_cast<int>(fltBanks.GetSize());
  // The list stores void pointers, so the cast is needed for the FilterSpec destructor to run and
  // free the coefficients. Deleting a null entry does nothing.
  for (void* entry : fltBanks) delete static_cast<FilterSpec*>(entry);
  fltBanks.RemoveAll();
  return total;
}

int CFilterDcLtSetAcqqv::getTotalFltBanks() const { return static_cast<int>(fltBanks.GetSize()); }

// The standard preset gives 3: low-pass, high-pass and one power-line harmonic. The basic preset
// gives 2, because its power-line switch is off.
int CFilterDcLtSetAcqqv::getDesinFlt() const {
  int stages = 0;
  if (lowPassOn) ++stages;
  if (highPassOn) ++stages;
  for (int k = 0; k < kNotchBands; ++k) {
    if (notchOn[k]) ++stages;
  }
  if (powerNoiseOn) stages += powerHarmonics;
  return stages;
}

// With both filters on this is the distance between the cutoffs: 80 - 4 = 76 Hz for the standard
// preset. With the low-pass alone it is the low-pass cutoff, and with neither it is 0.
double CFilterDcLtSetAcqqv::getFilterBandWideHz() const {
  if (highPassOn) return (lowPassOn ? lowPassHz : sampleRateHz) - highPassHz;
  return lowPassOn ? lowPassHz : 0.0;
}

// Handles both directions, chosen by the archive's mode. The storing half must write fields in
// exactly the order and types that loadBody and loadBanks read them, as the record has no field
// names or lengths to recover by.
int CFilterDcLtSetAcqqv::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    // The stored order is not the declaration order: spareParam comes before filterOrder, and
    // below that the low-pass pair before the high-pass pair.
    ar << filterAlgorithm << spareParam << filterOrder;
    ar << lowPassOn << lowPassHz << highPassOn << highPassHz;
    for (int k = 0; k < kNotchBands; ++k) ar << notchOn[k] << notchLowHz[k] << notchHighHz[k];
    ar << powerNoiseOn << powerLineHz << powerLineWidthHz << powerLineChoice << powerHarmonics;
    // The count includes null entries, each stored as a lone 0 flag. Loading drops them, so a list
    // of 3 with one null comes back with 2.
    ar << static_cast<int>(fltBanks.GetSize());
    for (void* entry : fltBanks) {
      const FilterSpec* spec = static_cast<const FilterSpec*>(entry);
      if (!spec) {
        ar << 0;
        continue;
      }
      ar << 1;
      ar << spec->specKind << spec->specIndexA << spec->specIndexB;
      ar << spec->specValue1 << spec->specValue2 << spec->specValue3 << spec->specValue4;
      // coefCount goes out ahead of the arrays because the reader needs it to size them.
      ar << spec->specParam << spec->coefCount;
      storeCoefs(ar, spec->coefA, spec->coefCount);
      storeCoefs(ar, spec->coefB, spec->coefCount);
    }
    ar << lpMovAvgSize << hpMovAvgSize;
    ar << dcOffsetOn << trendOffOn << dcOffsetMode;
    ar << rangeStartSample << rangeEndSample;
    ar << sampleRateHz << acquiredSamples;
    ar << spareFlag << spareCount;
    // Pushes buffered data out of the archive before success is reported.
    ar.Flush();
    return 1;
  }

  CString tag;
  ar >> tag;
  // A wrong tag, like an unknown version below, returns before any member or bank record is
  // touched.
  if (tag != CString(kTag)) {
    AfxMessageBox(kTagError, MB_OK);
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    case 20200409: return serializeqv20200409(ar);
    case 20220601: return serializeqv20220601(ar);
    default:
      AfxMessageBox(kAcqError, MB_OK);
      return 0;
  }
}

int CFilterDcLtSetAcqqv::serializeqv20220601(CArchive& ar) { return loadBody(ar, true); }

// The older body lacks the two moving-average sizes, so they keep whatever values the object had
// before the load.
int CFilterDcLtSetAcqqv::serializeqv20200409(CArchive& ar) { return loadBody(ar, false); }

int CFilterDcLtSetAcqqv::loadBody(CArchive& ar, bool withMovAvg) {
  // The old banks are freed before anything is read. From here on a failed load does not restore
  // the earlier settings: fields already read stay changed.
  cleanFilterSpec();
  ar >> filterAlgorithm >> spareParam >> filterOrder;
  ar >> lowPassOn >> lowPassHz >> highPassOn >> highPassHz;
  for (int k = 0; k < kNotchBands; ++k) ar >> notchOn[k] >> notchLowHz[k] >> notchHighHz[k];
  ar >> powerNoiseOn >> powerLineHz >> powerLineWidthHz >> powerLineChoice >> powerHarmonics;
  if (!loadBanks(ar)) return 0;  // a record or array that cannot be had ends the load quietly
  if (withMovAvg) ar >> lpMovAvgSize >> hpMovAvgSize;
  ar >> dcOffsetOn >> trendOffOn >> dcOffsetMode;
  ar >> rangeStartSample >> rangeEndSample;
  ar >> sampleRateHz >> acquiredSamples;
  ar >> spareFlag >> spareCount;
  return 1;
}

// Counts come from the file: each is checked against the bytes that are left before anything
// is allocated. A count past the stored data is the archive's end inside the body (the
// end-of-file exception, as reading on would raise, without allocating gigabytes first); a
// negative count is a list or array that cannot be made (result 0).
int CFilterDcLtSetAcqqv::loadBanks(CArchive& ar) {
  int total = 0;
  ar >> total;
  if (total < 0) return 0;
  // Every entry takes at least its 4-byte flag, so a total of 3 needs 12 more bytes in the
  // archive.
  ar.RequireHold(total, kEntryFlagBytes);
  for (int i = 0; i < total; ++i) {
    int present = 0;
    ar >> present;
    if (!present) continue;  // an empty entry is dropped
    // The smart pointer frees a partly read record on each early return and when the archive
    // throws.
    std::unique_ptr<FilterSpec> spec(new (std::nothrow) FilterSpec);
    if (!spec) return 0;
    ar >> spec->specKind >> spec->specIndexA >> spec->specIndexB;
    ar >> spec->specValue1 >> spec->specValue2 >> spec->specValue3 >> spec->specValue4;
    int count = 0;
    ar >> spec->specParam >> count;
    // Set before the arrays are read, and kept even when both flags are 0; a negative count fails
    // only if an array is marked present.
    spec->coefCount = count;
    // Pointers to the two members let one loop fill coefA and then coefB, the order in which they
    // were stored.
    double** arrays[2] = {&spec->coefA, &spec->coefB};
    for (double** array : arrays) {
      int hasArray = 0;
      ar >> hasArray;
      if (!hasArray) continue;
      if (count < 0) return 0;
      // A count of 1000 asks for 8000 remaining bytes before the allocation is tried.
      ar.RequireHold(count, sizeof(double));
      if (count == 0) continue;  // nothing stored, nothing to hold
      double* values = new (std::nothrow) double[static_cast<size_t>(count)];
      if (!values) return 0;
      *array = values;  // owned by spec from here on
      ar.ReadArray(values, static_cast<size_t>(count));
    }
    // Ownership passes to the list only once the record is complete. If a later entry fails, the
    // ones already added remain until the next cleanFilterSpec.
    fltBanks.Add(spec.release());
  }
  return 1;
}
