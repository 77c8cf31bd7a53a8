// The virtual wave set: channel list operations, selection, sample range, latency conversion
// and the channel sorter.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "afx/MessageBox.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace {

// n must be at least 1, because std::clamp needs its lower bound not above its upper one; the
// callers here deal with an empty set first.
INT64 clampIndex(INT64 i, INT64 n) { return std::clamp<INT64>(i, 0, n - 1); }

}  // namespace

CFaceVirtChnlWave::CFaceVirtChnlWave() = default;

CFaceVirtChnlWave::~CFaceVirtChnlWave() { cleanVirtSnsWav(); }

// The set owns its channels but the array holds only plain pointers, so each object is deleted
// before RemoveAll drops the slots.
int CFaceVirtChnlWave::cleanVirtSnsWav() {
  for (INT_PTR i = 0; i < GetSize(); ++i) delete channelAt(i);
  RemoveAll();
  current = -1;
  return 1;
}

INT64 CFaceVirtChnlWave::checkVirtChnl() {
  // Walking from the end means that a removal shifts only entries already checked; a forward walk
  // would skip the one after each hole.
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
    if (!GetAt(i)) RemoveAt(i);
  }
  return GetSize();
}

// Brings current back into range after the list has changed: in a non-empty set, -1 becomes 0 and
// an index past the end becomes the last one. Returns the channel count.
int CFaceVirtChnlWave::checkCurrentID() {
  const INT64 n = GetSize();
  if (n == 0) {
    current = -1;
    return 0;
  }
  current = clampIndex(current, n);
  return static_cast<int>(n);
}

int CFaceVirtChnlWave::setCurrent(int index) {
  const INT64 n = GetSize();
  // -1 asks to keep the current index, which is still clamped. With three channels, 7 gives 2 and
  // -5 gives 0.
  const INT64 wanted = index == -1 ? current : index;
  current = n == 0 ? -1 : clampIndex(wanted, n);
  return static_cast<int>(current);
}

// -1 means the current channel and other indexes are clamped, so a non-empty set gives null only
// when the slot itself holds null.
CVirtChnlWaveqv* CFaceVirtChnlWave::getVirtChnlWaveqv(INT64 index) const {
  const INT64 n = GetSize();
  if (n == 0) return nullptr;
  if (index == -1) index = current;
  return channelAt(static_cast<INT_PTR>(clampIndex(index, n)));
}

double* CFaceVirtChnlWave::getVirtChnlWaveData(INT64 index) const {
  const CVirtChnlWaveqv* w = getVirtChnlWaveqv(index);
  return w ? w->samples : nullptr;
}

CString CFaceVirtChnlWave::getChannelName(INT64 index) const {
  const CVirtChnlWaveqv* w = getVirtChnlWaveqv(index);
  return w ? w->showName : CString();
}

CString CFaceVirtChnlWave::getLongestChannelName() const {
  CString longest("Non");
  // Starts at the length of "Non", so only shown names longer than three characters replace it;
  // the strict comparison keeps the first of equally long names.
  int length = 3;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CVirtChnlWaveqv* w = channelAt(i);
    if (w && w->shown && w->showName.GetLength() > length) {
      longest = w->showName;
      length = w->showName.GetLength();
    }
  }
  return longest;
}

int CFaceVirtChnlWave::setFilterParam(double value1, double value2, INT64 from, INT64 to) {
  // Both bounds are inclusive and cut to the set, so a range wholly outside it changes nothing and
  // still returns 1.
  const INT64 last = std::min<INT64>(to, GetSize() - 1);
  for (INT64 i = std::max<INT64>(from, 0); i <= last; ++i) {
    CVirtChnlWaveqv* w = channelAt(static_cast<INT_PTR>(i));
    if (!w) continue;
    w->filterParam1 = value1;
    w->filterParam2 = value2;
  }
  return 1;
}

// Both ends belong to the selection, so 100 to 199 counts as 100 samples.
int CFaceVirtChnlWave::getSelect(INT64& start, INT64& end) const {
  if (GetSize() == 0) {
    start = end = 0;
    return 0;
  }
  start = selectStart;
  end = selectEnd;
  // Bounds read from an archive may be anything; the count saturates instead of overflowing.
  const double count = static_cast<double>(end) - static_cast<double>(start) + 1;
  if (count >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (count <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(end - start + 1);
}

int CFaceVirtChnlWave::setSelect(INT64 a, INT64 b) {
  const INT64 n = GetSize();
  if (n == 0) return 0;
  const CVirtChnlWaveqv* w = channelAt(static_cast<INT_PTR>(clampIndex(current, n)));
  if (!w) return 0;
  const INT64 last = w->totalSamples - 1;
  // The outer max with 0 is applied last, so a channel without samples, where last is -1, gives 0
  // to 0. With 1000 samples, 900 to 5000 becomes 900 to 999.
  selectStart = std::max<INT64>(std::min(std::min(a, b), last), 0);
  selectEnd = std::max<INT64>(std::min(b, last), 0);
  return 1;
}

// Refreshes both cached counts in one pass and returns their difference, which is 0 when the
// channels are equally long or there are none.
int CFaceVirtChnlWave::updateSampleRange() {
  bool any = false;
  INT64 lo = 0;
  INT64 hi = 0;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CVirtChnlWaveqv* w = channelAt(i);
    if (!w) continue;
    lo = any ? std::min(lo, w->totalSamples) : w->totalSamples;
    hi = any ? std::max(hi, w->totalSamples) : w->totalSamples;
    any = true;
  }
  minSampleCache = lo;
  maxSampleCache = hi;
  return static_cast<int>(hi - lo);
}

INT64 CFaceVirtChnlWave::getMaxSample(int refresh) {
  // A negative cache counts as not yet computed. Otherwise the stored value is returned without
  // looking at the channels, so pass refresh after their lengths have changed.
  if (!refresh && maxSampleCache >= 0) return maxSampleCache;
  INT64 hi = 0;
  bool any = false;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CVirtChnlWaveqv* w = channelAt(i);
    if (!w) continue;
    hi = any ? std::max(hi, w->totalSamples) : w->totalSamples;
    any = true;
  }
  maxSampleCache = hi;
  return hi;
}

INT64 CFaceVirtChnlWave::getMinSample(int refresh) {
  if (!refresh && minSampleCache >= 0) return minSampleCache;
  INT64 lo = 0;
  bool any = false;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CVirtChnlWaveqv* w = channelAt(i);
    if (!w) continue;
    lo = any ? std::min(lo, w->totalSamples) : w->totalSamples;
    any = true;
  }
  minSampleCache = lo;
  return lo;
}

double CFaceVirtChnlWave::getLatency4PtSecond(INT64 sample) const {
  // Written as a negation so that a NaN rate is refused along with zero and negative ones.
  if (!(sampleRate > 0)) return 0;
  return static_cast<double>(sample) / sampleRate + startTime;
}

INT64 CFaceVirtChnlWave::getDataPt4LatencySecond(double seconds) const {
  if (!(sampleRate > 0)) return 0;
  // Inverse of getLatency4PtSecond, cut towards zero: at 1000 Hz and start time 0, 0.0029 s gives
  // sample 2.
  const double v = std::trunc((seconds - startTime) * sampleRate);
  // A latency far outside any recording (or not a number) must not overflow the conversion.
  if (std::isnan(v)) return 0;
  // Lies just below 2^63, about 9.223e18, so values that pass both tests fit into INT64.
  constexpr double kLimit = 9.2e18;
  if (v >= kLimit) return std::numeric_limits<INT64>::max();
  if (v <= -kLimit) return std::numeric_limits<INT64>::min();
  return static_cast<INT64>(v);
}

int CFaceVirtChnlWave::isWorkVirtSns(CVirtChnlWaveqv* channel) const {
  if (!channel) return 0;
  if (montageVisibleOnly && !channel->shown) return 0;
  if (montageExcludeAverage && channel->montage) return 0;
  // A channel without sensor parameters passes the primary filter, since there is nothing to test
  // it by.
  if (!montagePrimaryOnly || !channel->sensorParam) return 1;
  return channel->sensorParam->isPrimaryVs();
}

int CFaceVirtChnlWave::moveCurrent2VsID(int newIndex) {
  const INT64 n = GetSize();
  if (n < 2) return 0;
  if (current < 0 || current >= n) {
    AfxMessageBox("Current ID error, correcting!?");
    current = 0;
    return 0;
  }
  if (newIndex == current) {
    AfxMessageBox("New ID equal to the old one!?");
    return 0;
  }
  // Taking the pointer out does not delete the channel. Because removal comes before insertion,
  // newIndex is the final position: among five channels, moving 1 to 3 shifts the old 2 and 3 down
  // and leaves the channel at 3.
  void* moved = GetAt(static_cast<INT_PTR>(current));
  RemoveAt(static_cast<INT_PTR>(current));
  if (newIndex < 1) {
    InsertAt(0, moved);
  } else if (newIndex >= n) {
    Add(moved);
  } else {
    InsertAt(newIndex, moved);
  }
  current = newIndex;
  return newIndex;
}

namespace {

// Any key other than 1 to 4 sorts by kurtosis. w must not be null; sort leaves empty slots out
// beforehand.
double sortMeasure(const CVirtChnlWaveqv* w, int key) {
  const WAVE_PARAMX& p = w->waveParam;
  switch (key) {
    case 1: return p.skewness;
    case 2: return p.standardDeviation;
    case 3: return p.rms;
    case 4: return p.absTriple[2];
    default: return p.kurtosis;
  }
}

// Ascending quick sort of a[lo..hi] with the last element as pivot. The key travels as an
// argument, so sorts of different sets may run at the same time; the larger part is handled
// in the loop, so the depth stays logarithmic even for sorted input.
void quickSort(CVirtChnlWaveqv** a, INT64 lo, INT64 hi, int key) {
  while (lo < hi) {
    const double pivot = sortMeasure(a[hi], key);
    // Entries before next are those found not above the pivot, so the final swap puts the pivot in
    // its sorted place. Measures 3, 1, 2 with pivot 2 become 1, 3, 2 and then 1, 2, 3.
    INT64 next = lo;
    for (INT64 j = lo; j < hi; ++j) {
      if (sortMeasure(a[j], key) <= pivot) std::swap(a[next++], a[j]);
    }
    std::swap(a[next], a[hi]);
    if (next - lo < hi - next) {
      quickSort(a, lo, next - 1, key);
      lo = next + 1;
    } else {
      quickSort(a, next + 1, hi, key);
      hi = next - 1;
    }
  }
}

}  // namespace

int CQuickSortVs::sort(CFaceVirtChnlWave* set, int key) {
  if (!set) return 0;
  // -1 repeats the sort by the key stored in the set; any other key is stored, even when there are
  // too few slots to sort.
  if (key == -1) {
    key = set->sortKey;
  } else {
    set->sortKey = key;
  }
  const INT64 slots = set->GetSize();
  if (slots < 2) return 0;
  // Sorting works on a copy of the pointers, so a failed allocation leaves the set's order
  // untouched.
  std::unique_ptr<CVirtChnlWaveqv*[]> work(new (std::nothrow) CVirtChnlWaveqv*[static_cast<size_t>(slots)]);
  if (!work) return 0;
  INT64 n = 0;
  for (INT_PTR i = 0; i < slots; ++i) {
    // Null slots are dropped here, so the set can come out shorter. If all were null, n is 0 and
    // quickSort gets the range 0 to -1, which it leaves at once.
    if (CVirtChnlWaveqv* w = set->channelAt(i)) work[n++] = w;
  }
  quickSort(work.get(), 0, n - 1, key);
  // Refilling never grows the array beyond its old size, so it cannot run out of memory.
  set->RemoveAll();
  // The work array is ascending and is read backwards, so the set ends up with the largest measure
  // first: 1, 2, 3 is stored as 3, 2, 1.
  for (INT64 i = n - 1; i >= 0; --i) set->Add(work[i]);
  return 1;
}
