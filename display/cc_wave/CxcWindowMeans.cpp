// Window means of the channel pairs: fresh passes and sums carried over a moved window.
#include "display/cc_wave/CxcWindowMeans.h"

#include "analysis/channel_coherence/SnsCohData.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

void CCxcWindowMeans::invalidate() {
  valid = false;
  carried = 0;
}

INT64 CCxcWindowMeans::lastSlice(size_t k, INT64 e) const { return std::min<INT64>(e, lengths[k] - 1); }

double CCxcWindowMeans::mean(INT64 row, INT64 col) const {
  if (!valid || row < 0 || row >= rows || col < 0 || col >= cols || (upper && col <= row)) return 0.0;
  const size_t k = static_cast<size_t>(row * cols + col);
  const INT64 last = lastSlice(k, end);
  if (!buffers[k] || last < begin) return 0.0;
  return sums[k] / static_cast<double>(last - begin + 1);
}

bool CCxcWindowMeans::canCarry(const CSnsCohDataqv& data, INT64 b, INT64 e, bool upperOnly) const {
  if (!valid || carried >= kCarryLimit || upperOnly != upper) return false;
  if (data.matrices != matrices || data.rowTotal != rows || data.columnTotal != cols) return false;
  // The slices to read must stay well below a fresh pass, and the windows must overlap.
  const INT64 moved = (b > begin ? b - begin : begin - b) + (e > end ? e - end : end - e);
  return 2 * moved < e - b + 1 && b <= end && e >= begin;
}

namespace {

// Runs rowWork(r) for every row on up to four threads, rows dealt out in turn (the rows above
// the diagonal shorten towards the end). Each row writes its own pairs only.
template <class RowWork>
void forEachRow(INT64 rows, RowWork rowWork) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const INT64 workers = std::clamp<INT64>(static_cast<INT64>(cores), 1, std::min<INT64>(4, rows));
  auto run = [&](INT64 first) {
    for (INT64 r = first; r < rows; r += workers) rowWork(r);
  };
  // A worker that cannot be started leaves its rows to this thread.
  std::vector<std::thread> threads;
  std::vector<INT64> left;
  for (INT64 w = 1; w < workers; ++w) {
    try {
      threads.emplace_back(run, w);
    } catch (const std::system_error&) {
      left.push_back(w);
    }
  }
  run(0);
  for (INT64 w : left) run(w);
  for (std::thread& t : threads) t.join();
}

}  // namespace

void CCxcWindowMeans::freshPass(const CSnsCohDataqv& data, INT64 b, INT64 e) {
  const size_t n = static_cast<size_t>(rows * cols);
  buffers.assign(n, nullptr);
  lengths.assign(n, 0);
  sums.assign(n, 0.0);
  forEachRow(rows, [&](INT64 r) {
    const INT64 first = upper ? r + 1 : 0;
    for (INT64 c = first; c < cols; ++c) {
      const size_t k = static_cast<size_t>(r * cols + c);
      buffers[k] = data.matrices[r][c].data;
      lengths[k] = buffers[k] ? data.matrices[r][c].count : 0;
    }
    // Four pairs at a time over a common window: four independent running sums, each adding
    // its own slices in order, so every sum is the one a single loop gives.
    INT64 c = first;
    for (; c + 4 <= cols; c += 4) {
      const size_t k = static_cast<size_t>(r * cols + c);
      const INT64 last = lastSlice(k, e);
      bool common = true;
      for (size_t q = 0; q < 4; ++q) common = common && buffers[k + q] && lastSlice(k + q, e) == last;
      if (!common) break;
      const double *p0 = buffers[k], *p1 = buffers[k + 1], *p2 = buffers[k + 2], *p3 = buffers[k + 3];
      double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
      for (INT64 t = b; t <= last; ++t) {
        s0 += p0[t];
        s1 += p1[t];
        s2 += p2[t];
        s3 += p3[t];
      }
      sums[k] = s0, sums[k + 1] = s1, sums[k + 2] = s2, sums[k + 3] = s3;
    }
    for (; c < cols; ++c) {
      const size_t k = static_cast<size_t>(r * cols + c);
      if (!buffers[k]) continue;
      double s = 0.0;
      for (INT64 t = b, last = lastSlice(k, e); t <= last; ++t) s += buffers[k][t];
      sums[k] = s;
    }
  });
  carried = 0;
}

bool CCxcWindowMeans::carryOver(const CSnsCohDataqv& data, INT64 b, INT64 e) {
  std::atomic<bool> same{true};
  forEachRow(rows, [&](INT64 r) {
    const CWavChnlChnlDataqv* row = data.matrices[r];
    for (INT64 c = upper ? r + 1 : 0; c < cols; ++c) {
      const size_t k = static_cast<size_t>(r * cols + c);
      // Only sums of the very same cells are carried.
      if (row[c].data != buffers[k] || row[c].count != lengths[k]) {
        same = false;
        return;
      }
      const double* v = buffers[k];
      if (!v) continue;
      if (c + 8 < cols && buffers[k + 8]) {
        __builtin_prefetch(buffers[k + 8] + begin);
        __builtin_prefetch(buffers[k + 8] + std::min<INT64>(e, lengths[k + 8] - 1));
      }
      const INT64 oldLast = lastSlice(k, end), newLast = lastSlice(k, e);
      double s = sums[k];
      if (oldLast < begin || newLast < b || b > oldLast || newLast < begin) {
        // No slice in common for this pair: sum its new window afresh.
        s = 0.0;
        for (INT64 t = b; t <= newLast; ++t) s += v[t];
        sums[k] = s;
        continue;
      }
      for (INT64 t = begin; t < b; ++t) s -= v[t];               // left the window on the left
      for (INT64 t = b; t < begin; ++t) s += v[t];               // entered on the left
      for (INT64 t = oldLast + 1; t <= newLast; ++t) s += v[t];  // entered on the right
      for (INT64 t = newLast + 1; t <= oldLast; ++t) s -= v[t];  // left on the right
      sums[k] = s;
    }
  });
  if (!same) return false;
  ++carried;
  return true;
}

int CCxcWindowMeans::update(const CSnsCohDataqv& data, bool carry, bool upperOnly) {
  if (!data.matrices || data.rowTotal <= 0 || data.columnTotal <= 0 || data.timeTotal <= 0) {
    invalidate();
    return 0;
  }
  const INT64 b = std::max<INT64>(data.selectStart, 0);
  const INT64 e = std::min<INT64>(data.selectEnd, data.timeTotal - 1);
  if (e < b) {
    invalidate();
    return 0;
  }
  // A cell that changed since the pass stops the carry half way; the fresh pass then sums
  // every pair again.
  if (!(carry && canCarry(data, b, e, upperOnly) && carryOver(data, b, e))) {
    matrices = data.matrices;
    rows = data.rowTotal;
    cols = data.columnTotal;
    upper = upperOnly;
    freshPass(data, b, e);
  }
  begin = b;
  end = e;
  valid = true;
  return 1;
}
