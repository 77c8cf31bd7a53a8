// Channel wave-analysis results: record look-up, ownership, copies and archive.
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <memory>
#include <new>
#include <utility>

namespace {

// Takes the slot by reference, so a created record is stored in the member itself and later calls
// return the same one. If the allocation fails the slot stays null, and a later call with create
// set tries again.
template <class T>
T* getOrCreate(T*& slot, int create) {
  if (!slot && create) slot = new (std::nothrow) T();
  return slot;
}

// Deleting null does nothing, so an absent record needs no test. Setting the slot to null makes a
// second call harmless and lets getOrCreate fill the slot again.
template <class T>
int destroy(T*& slot) {
  delete slot;
  slot = nullptr;
  return 1;
}

// A deep copy of a record, or null for an absent one; ok turns false when memory runs out.
template <class T>
std::unique_ptr<T> duplicate(const T* source, bool& ok) {
  // An absent source leaves ok as it is, so null alone does not mean failure. After one failure
  // the remaining calls return at once without allocating.
  if (!source || !ok) return nullptr;
  std::unique_ptr<T> made(new (std::nothrow) T());
  if (!made || !made->copyFrom(*source)) {
    ok = false;
    return nullptr;
  }
  return made;
}

// Reads one record of the channel body: presence flag, then the record's own archive.
template <class T>
int loadRecord(CArchive& ar, T*& slot) {
  int present = 0;
  ar >> present;
  if (!present) return 1;
  // Overwrites the slot without freeing it, so it must be null on entry; serialize20190609 sees to
  // that with cleanAll. A record that then fails to read stays in the slot and is still owned by
  // the result.
  slot = new (std::nothrow) T();
  if (!slot) {
    AfxMessageBox("Creating new Wave analysis frequency error!?", MB_OK);
    return 0;
  }
  return slot->serialize(ar);
}

// The presence flag goes out as an int, 0 or 1, because loadRecord reads an int; another type here
// would shift all that follows.
template <class T>
int storeRecord(CArchive& ar, T* slot) {
  if (!slot) {
    ar << 0;
    return 1;
  }
  ar << 1;
  return slot->serialize(ar);
}

}  // namespace

CChnlWaveAnalyzedResult::CChnlWaveAnalyzedResult(const CChnlWaveAnalyzedResult& other) { copyFrom(other); }

// The outcome of copyFrom is dropped: when memory runs out the old records stay. Call copyFrom
// directly where failure matters.
CChnlWaveAnalyzedResult& CChnlWaveAnalyzedResult::operator=(const CChnlWaveAnalyzedResult& other) {
  copyFrom(other);
  return *this;
}

CChnlWaveAnalyzedResult::~CChnlWaveAnalyzedResult() { cleanAll(); }

int CChnlWaveAnalyzedResult::copyFrom(const CChnlWaveAnalyzedResult& other) {
  if (this == &other) return 1;
  bool ok = true;
  auto frq = duplicate(other.frequencyData, ok);
  auto hil = duplicate(other.hilbertData, ok);
  auto ent = duplicate(other.entropyData, ok);
  auto sta = duplicate(other.statisticsData, ok);
  // All four copies exist before anything here is freed, so a failure leaves this result untouched
  // and the unique_ptrs free the copies already made.
  if (!ok) return 0;
  cleanAll();
  frequencyData = frq.release();
  hilbertData = hil.release();
  entropyData = ent.release();
  statisticsData = sta.release();
  return 1;
}

// Only exchanges pointers, so it allocates nothing and cannot fail.
// CTrlWaveAnalyzedResult::copyFrom relies on this to commit its copies.
void CChnlWaveAnalyzedResult::swap(CChnlWaveAnalyzedResult& other) noexcept {
  std::swap(frequencyData, other.frequencyData);
  std::swap(hilbertData, other.hilbertData);
  std::swap(entropyData, other.entropyData);
  std::swap(statisticsData, other.statisticsData);
}

CWaveAnalyzDataxFrqqv* CChnlWaveAnalyzedResult::getFrqAnalyData(int create) { return getOrCreate(frequencyData, create); }
CWaveAnalyzDataxEntrpyqv* CChnlWaveAnalyzedResult::getEntropyAnalyData(int create) { return getOrCreate(entropyData, create); }
CWaveAnalyzDataxHilbertqv* CChnlWaveAnalyzedResult::getHilbertAnalyData(int create) { return getOrCreate(hilbertData, create); }
CWaveAnalyzDataxStatisticsqv* CChnlWaveAnalyzedResult::getStatisticAnalyData(int create) {
  return getOrCreate(statisticsData, create);
}

int CChnlWaveAnalyzedResult::cleanFreqAnalyData() { return destroy(frequencyData); }
int CChnlWaveAnalyzedResult::cleanEntropyAnalyData() { return destroy(entropyData); }
int CChnlWaveAnalyzedResult::cleanHilbertAnalyData() { return destroy(hilbertData); }
int CChnlWaveAnalyzedResult::cleanStatisticAnalyData() { return destroy(statisticsData); }

int CChnlWaveAnalyzedResult::cleanAll() {
  cleanFreqAnalyData();
  cleanEntropyAnalyData();
  cleanHilbertAnalyData();
  cleanStatisticAnalyData();
  return 1;
}

// The pointer must be cast back to the record type of the same kind, as void* carries no type.
// Kind 1 is entropy and kind 2 Hilbert, although the members are declared the other way round.
void* CChnlWaveAnalyzedResult::getWadX(int kind, int create) {
  switch (kind) {
    case 0: return getFrqAnalyData(create);
    case 1: return getEntropyAnalyData(create);
    case 2: return getHilbertAnalyData(create);
    case 3: return getStatisticAnalyData(create);
    default: return nullptr;
  }
}

int CChnlWaveAnalyzedResult02Prcs::getWad(int kind, int series, double*& values, long long& count) const {
  switch (kind) {
    case 0: return frequencyData ? frequencyData->getWad(series, values, count) : 0;
    case 1: return entropyData ? entropyData->getWad(series, values, count) : 0;
    case 2: return hilbertData ? hilbertData->getWad(series, values, count) : 0;
    case 3: return statisticsData ? statisticsData->getWad(series, values, count) : 0;
    default: return 0;
  }
}

// A 0.0 can be a real sample or stand for a missing one; getMaxSample tells whether the index has
// data.
double CChnlWaveAnalyzedResult02Prcs::getSelectV(int kind, int series, long long index) const {
  switch (kind) {
    case 0: return frequencyData ? frequencyData->getSelectV(series, index) : 0.0;
    case 1: return entropyData ? entropyData->getSelectV(series, index) : 0.0;
    case 2: return hilbertData ? hilbertData->getSelectV(series, index) : 0.0;
    case 3: return statisticsData ? statisticsData->getSelectV(series, index) : 0.0;
    default: return 0.0;
  }
}

// A record that exists but holds no samples also gives 0, so 0 does not prove that the record is
// absent.
long long CChnlWaveAnalyzedResult02Prcs::getMaxSample(int kind) const {
  switch (kind) {
    case 0: return frequencyData ? frequencyData->sampleCount : 0;
    case 1: return entropyData ? entropyData->sampleCount : 0;
    case 2: return hilbertData ? hilbertData->sampleCount : 0;
    case 3: return statisticsData ? statisticsData->sampleCount : 0;
    default: return -1;
  }
}

// The body runs only once the tag and version match; on a mismatch the records held before the
// load are still there.
int CChnlWaveAnalyzedResult09File::serialize(CArchive& ar) {
  return wad::serializeTagged(ar, "CHANNELWAVEANALYSISRESULTS", "Reading Channel-wave-analysis data error!",
                              " entropy file format error!", [this](CArchive& a) { return serialize20190609(a); });
}

// A record that fails to read ends the load: what follows it cannot be found reliably.
int CChnlWaveAnalyzedResult09File::serialize20190609(CArchive& ar) {
  // The order is frequency, Hilbert, entropy, statistics, which is kinds 0, 2, 1, 3, and must be
  // the same in both branches. A result without records stores four zero flags. The && chain stops
  // at the first record that fails.
  if (ar.IsStoring()) {
    return storeRecord(ar, frequencyData) && storeRecord(ar, hilbertData) && storeRecord(ar, entropyData) &&
                   storeRecord(ar, statisticsData)
               ? 1
               : 0;
  }
  // Frees the old records first, because loadRecord neither frees a filled slot nor clears one
  // whose record is absent from the archive. After a failure, the records read so far remain.
  cleanAll();
  return loadRecord(ar, frequencyData) && loadRecord(ar, hilbertData) && loadRecord(ar, entropyData) &&
                 loadRecord(ar, statisticsData)
             ? 1
             : 0;
}
