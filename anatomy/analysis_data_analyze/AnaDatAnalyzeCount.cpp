// Voxel counts by mark or display window and their result lines.
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeCount.h"

#include "anatomy/analysis_data/AnaData9File.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Words are taken in blocks small enough for 32-bit block sums (4095 x 65536 < 2^32), so that
// the inner loops stay in 32-bit lanes the compiler can vectorise; block results are added
// into 64-bit totals. Integer sums are exact, and equal to a double accumulation as long as
// the total stays below 2^53 (any volume that fits in memory).
constexpr INT64 kBlock = 65536;

struct MarkSums {
  uint64_t count = 0, sum = 0, all = 0;
};

// in(word) decides membership; the word's grey value is its low 12 bits.
template <class In>
void markBlock(const WORD* w, INT64 n, In in, MarkSums& s) {
  uint32_t count = 0, sum = 0, all = 0;
  for (INT64 i = 0; i < n; ++i) {
    const uint32_t word = w[i];
    const uint32_t grey = word & 0x0FFFu;
    const uint32_t member = in(word) ? 1u : 0u;
    count += member;
    sum += grey & (0u - member);
    all += grey;
  }
  s.count += count, s.sum += sum, s.all += all;
}

template <class In>
void markStrided(const WORD* w, INT64 n, INT64 stride, In in, MarkSums& s) {
  for (INT64 i = 0; i < n; ++i) {
    const uint32_t word = w[i * stride];
    const uint32_t grey = word & 0x0FFFu;
    const bool member = in(word);
    s.count += member;
    s.sum += member ? grey : 0;
    s.all += grey;
  }
}

template <class In>
void markRun(const WORD* w, INT64 n, INT64 stride, In in, MarkSums& s) {
  if (stride != 1) return markStrided(w, n, stride, in, s);
  for (INT64 at = 0; at < n; at += kBlock) markBlock(w + at, std::min(kBlock, n - at), in, s);
}

struct WindowSums {
  uint64_t below = 0, belowSum = 0, above = 0, aboveSum = 0, all = 0;
};

void windowBlock(const WORD* w, INT64 n, INT64 stride, int32_t low, int32_t high, WindowSums& s) {
  uint32_t below = 0, belowSum = 0, above = 0, aboveSum = 0, all = 0;
  for (INT64 i = 0; i < n; ++i) {
    const int32_t grey = w[i * stride] & 0x0FFF;
    // Below wins when the window is empty or reversed, as a chain of tests below-inside-above.
    const uint32_t isBelow = grey <= low ? 1u : 0u;
    const uint32_t isAbove = (grey > low && grey >= high) ? 1u : 0u;
    below += isBelow;
    belowSum += static_cast<uint32_t>(grey) & (0u - isBelow);
    above += isAbove;
    aboveSum += static_cast<uint32_t>(grey) & (0u - isAbove);
    all += static_cast<uint32_t>(grey);
  }
  s.below += below, s.belowSum += belowSum, s.above += above, s.aboveSum += aboveSum, s.all += all;
}

// Window ends beyond the 12-bit grey range compare as the nearest end just outside it.
int32_t bound(int end) { return std::clamp(end, -1, 0x1000); }

// Runs over the slice or the volume: run(first word, count, stride) for each run of words.
template <class Run>
bool forEachRun(const CAnaDataqv& v, int range, Run run) {
  const WORD* w = v.get3DPtData();
  const INT64 nx = v.dimX, ny = v.dimY, nz = v.dimZ;
  if (!w || nx < 1 || ny < 1 || nz < 1) return false;
  const INT64 slice = anadatcount::sliceOf(v, range);
  switch (range) {
    case anadatcount::kWholeVolume:
      run(w, nx * ny * nz, 1);
      return true;
    case 10:  // coronal: z fixed, word (x * ny + y) * nz + z
      run(w + slice, nx * ny, nz);
      return true;
    case 11:  // sagittal: x fixed, one contiguous block of ny * nz words
      run(w + slice * ny * nz, ny * nz, 1);
      return true;
    case 12:  // axial: y fixed, one run of nz words per x
      for (INT64 x = 0; x < nx; ++x) run(w + (x * ny + slice) * nz, nz, 1);
      return true;
    default:
      return false;
  }
}

CString fmt(const CString& format, INT64 count, double sum, double mean) {
  CString s;
  s.Format(format, static_cast<int>(count), sum, mean);
  return s;
}

}  // namespace

double CAnaDatCountTally::mean() const {
  if (count == 0) return -std::numeric_limits<double>::quiet_NaN();
  return sum / static_cast<double>(count);
}

namespace anadatcount {

void addMarkRun(const WORD* words, INT64 n, INT64 stride, int mark, CAnaDatMarkCount& t) {
  MarkSums s;
  if (mark >= 1 && mark <= 3) {
    const uint32_t code = static_cast<uint32_t>(mark);
    markRun(words, n, stride, [code](uint32_t word) { return (word >> 12) == code; }, s);
  } else {
    markRun(words, n, stride, [](uint32_t word) { return word >= 0x1000u; }, s);
  }
  t.in.count += static_cast<INT64>(s.count);
  t.in.sum += static_cast<double>(s.sum);
  t.out.count += n - static_cast<INT64>(s.count);
  t.out.sum += static_cast<double>(s.all - s.sum);
}

void addWindowRun(const WORD* words, INT64 n, INT64 stride, int low, int high, CAnaDatWindowCount& t) {
  WindowSums s;
  const int32_t lo = bound(low), hi = bound(high);
  for (INT64 at = 0; at < n; at += kBlock) windowBlock(words + at * stride, std::min(kBlock, n - at), stride, lo, hi, s);
  const uint64_t inside = static_cast<uint64_t>(n) - s.below - s.above;
  t.below.count += static_cast<INT64>(s.below);
  t.below.sum += static_cast<double>(s.belowSum);
  t.above.count += static_cast<INT64>(s.above);
  t.above.sum += static_cast<double>(s.aboveSum);
  t.inside.count += static_cast<INT64>(inside);
  t.inside.sum += static_cast<double>(s.all - s.belowSum - s.aboveSum);
}

bool countMarks(const CAnaDataqv& volume, int range, int mark, CAnaDatMarkCount& t) {
  CAnaDatMarkCount counted;
  if (!forEachRun(volume, range, [&](const WORD* w, INT64 n, INT64 stride) { addMarkRun(w, n, stride, mark, counted); }))
    return false;
  t = counted;
  return true;
}

bool countWindow(const CAnaDataqv& volume, int range, int low, int high, CAnaDatWindowCount& t) {
  CAnaDatWindowCount counted;
  if (!forEachRun(volume, range,
                  [&](const WORD* w, INT64 n, INT64 stride) { addWindowRun(w, n, stride, low, high, counted); }))
    return false;
  t = counted;
  return true;
}

INT64 sliceOf(const CAnaDataqv& v, int plane) {
  const auto clamp = [](INT64 i, INT64 n) { return std::clamp<INT64>(i, 0, std::max<INT64>(n - 1, 0)); };
  switch (plane) {
    case 10: return clamp(v.planeZ, v.dimZ);
    case 11: return clamp(v.planeX, v.dimX);
    case 12: return clamp(v.planeY, v.dimY);
    default: return -1;
  }
}

CString planeLine(int plane, INT64 slice) {
  const char* format = plane == 10 ? "Coronal(%d): \n" : plane == 11 ? "Sagittal(%d): \n" : plane == 12 ? "Axial(%d): \n" : nullptr;
  CString s;
  if (format) s.Format(format, static_cast<int>(slice));
  return s;
}

CString markLines(const char* name, const CAnaDatMarkCount& t) {
  const CString n(name);
  return fmt(n + " Points:%d (Total Pixel:%0.3f Average Pixel:%0.3f) \n", t.in.count, t.in.sum, t.in.mean()) +
         fmt("Non-" + n + " Points:%d (Total Pixel:%0.3f Average Pixel:%0.3f) \n", t.out.count, t.out.sum,
             t.out.mean());
}

CString windowSliceLines(int low, int high, const CAnaDatWindowCount& t) {
  CString s;
  s.Format("Total Points (<%d):%d (Total Pixel:%0.3f Average Pixel:%0.3f) \n", low, static_cast<int>(t.below.count),
           t.below.sum, t.below.mean());
  s.AppendFormat("Total Points (>%d):%d (Total Pixel:%0.3f Average Pixel:%0.3f) \n", high,
                 static_cast<int>(t.above.count), t.above.sum, t.above.mean());
  s.AppendFormat("Total Points (%d - %d):%d (Total Pixel:%0.3f Average Pixel:%0.3f) \n", low, high,
                 static_cast<int>(t.inside.count), t.inside.sum, t.inside.mean());
  return s;
}

CString windowVolumeLines(int low, int high, const CAnaDatWindowCount& t) {
  CString s;
  s.Format("Visible(%d - %d):%d (Sum:%0.3f   Avg:%0.3f)\n", low, high, static_cast<int>(t.inside.count), t.inside.sum,
           t.inside.mean());
  s.AppendFormat("(<%d):%d (Sum:%0.3f  Avg:%0.3f) \n", low, static_cast<int>(t.below.count), t.below.sum,
                 t.below.mean());
  s.AppendFormat("(>%d):%d (Sum:%0.3f Avg:%0.3f) \n", high, static_cast<int>(t.above.count), t.above.sum,
                 t.above.mean());
  return s;
}

}  // namespace anadatcount
