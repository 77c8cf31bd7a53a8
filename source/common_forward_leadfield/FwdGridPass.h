// What the MEG and EEG forward models share on a grid: the check that forward data are ready
// for a pass and the pass over the sources on worker threads.
#pragma once

#include "afx/MessageBox.h"
#include "afx/String.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <thread>
#include <vector>

namespace fwdlf {

// Runs work(first, last) over blocks of [0, n) on the given number of threads (0: every core);
// a work that returns false stops its thread. The caller waits for the helper threads, so a
// message box there could never be shown: their messages are kept, and the caller shows each
// distinct text once when they are done.
template <class Work>
void parallelBlocks(int64_t n, int threads, int64_t block, Work work) {
  int count = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
  count = std::max(1, std::min<int>(count, static_cast<int>((n + block - 1) / block)));
  std::atomic<int64_t> next{0};
  auto loop = [&] {
    for (;;) {
      const int64_t first = next.fetch_add(block);
      if (first >= n || !work(first, std::min(n, first + block))) return;
    }
  };
  if (count == 1) {
    loop();
    return;
  }
  std::vector<std::vector<CString>> held(static_cast<size_t>(count - 1));
  std::vector<std::thread> pool;
  pool.reserve(static_cast<size_t>(count - 1));
  for (int t = 1; t < count; ++t)
    pool.emplace_back([&loop, &kept = held[static_cast<size_t>(t - 1)]] {
      CHeldMessages messages;
      loop();
      kept = messages.TakeTexts();
    });
  loop();
  for (std::thread& t : pool) t.join();
  std::vector<CString> shown;
  for (const std::vector<CString>& texts : held)
    for (const CString& text : texts)
      if (std::find(shown.begin(), shown.end(), text) == shown.end()) {
        shown.push_back(text);
        AfxMessageBox(text, MB_OK);
      }
}

// True when the forward data have a channel set with records and more than one measuring
// sensor, positions whose count is numSrc, and holders whose component count is numLf.
template <class Data>
bool gridDataReady(const Data& d) {
  if (d.fwChnl == nullptr || d.numSns <= 1) return false;
  if (d.fwPos == nullptr || d.fwPos->getTotalSrc() <= 0 || d.fwPos->getTotalSrc() != d.numSrc) return false;
  if (d.voxSnsLfx != nullptr && (d.numLf > INT_MAX || d.numLf != d.voxSnsLfx[0].numLf)) return false;
  return d.fwChnl->numChnl > 0 && d.voxSnsLfx != nullptr && d.numSrc > 0;
}

// One pass over the holders of d on threads, block sources at a time: a holder out of use gets
// zeros (in its computed fields with zeroBcmp, else in its lead fields), every other one
// compute(holder), where compute comes from makeCompute() once per block (so that a block can
// own its scratch space). The data are busy meanwhile. 0 when a compute fails.
template <class Data, class MakeCompute>
int runGridPass(Data& d, int threads, int64_t block, bool zeroBcmp, MakeCompute makeCompute) {
  std::atomic<bool> failed{false};
  d.setBusy(true);
  parallelBlocks(d.numSrc, threads, block, [&](int64_t first, int64_t last) {
    auto compute = makeCompute();
    for (int64_t s = first; s < last; ++s) {
      if (failed.load(std::memory_order_relaxed)) return false;
      auto& h = d.voxSnsLfx[s];
      if (h.inUse != 1) {
        if (zeroBcmp) h.resetAllSnsBcmp2V(0.0);
        else h.resetAllSnsLf2V(0.0);
        continue;
      }
      if (!compute(h)) {
        failed.store(true);
        return false;
      }
    }
    return true;
  });
  d.setBusy(false);
  return failed.load() ? 0 : 1;
}

}  // namespace fwdlf
