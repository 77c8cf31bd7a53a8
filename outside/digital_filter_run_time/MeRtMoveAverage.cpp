/*
 * Turns the settings into up to two running-mean stages and filters samples through them in place.
 * setCheckMvavSz only records the switches, windows and rate; makeAllMoveAvrg must follow it
 * before filtDataAcq works with them. Each stage filters the output of the stage before, and its
 * ring and sum carry over from block to block.
 */
#include "outside/digital_filter_run_time/MeRtMoveAverage.h"

#include "core/settings/FilterDcLtSetAcq.h"

#include <algorithm>
#include <numeric>

int CMeRtMoveAverageqv::setCheckMvavSz(const CFilterDcLtSetAcqqv& st) {
  if (!(st.sampleRateHz > 0)) return 0;
  sampleRate = st.sampleRateHz;
  highPassOn = st.highPassOn && st.hpMovAvgSize >= 1;
  lowPassOn = st.lowPassOn && st.lpMovAvgSize >= 1;
  highPassWindow = st.hpMovAvgSize;
  lowPassWindow = st.lpMovAvgSize;
  return highPassOn + lowPassOn;
}

int CMeRtMoveAverageqv::makeAllMoveAvrg(int) {
  stages.clear();
  auto add = [&](bool highPass, INT64 window) {
    Stage s;
    s.highPass = highPass;
    s.ring.assign(size_t(window), 0.0);
    stages.push_back(std::move(s));
  };
  if (highPassOn) add(true, highPassWindow);
  if (lowPassOn) add(false, lowPassWindow);
  return int(stages.size());
}

int CMeRtMoveAverageqv::reset() {
  for (Stage& s : stages) {
    std::fill(s.ring.begin(), s.ring.end(), 0.0);
    s.next = 0;
    s.sum = 0;
  }
  lastFilteredPos = 0;
  filteredChannel = -1;
  return 1;
}

int CMeRtMoveAverageqv::ready2filter() {
  filteredChannel = -1;
  return 1;
}

int CMeRtMoveAverageqv::filtDataAcq(double* samples, INT64 count, INT64 from, INT64 to, int, int, int channel) {
  if (!samples || from < 0 || to > count || from > to) return 0;
  for (Stage& s : stages) {
    const size_t w = s.ring.size();
    const double scale = 1.0 / double(w);
    for (INT64 i = from; i < to; ++i) {
      const double x = samples[i];
      // With a window of 4, a ring of 1 2 3 4 and x = 5, the sum goes from 10 to 14.
      s.sum += x - s.ring[s.next];
      s.ring[s.next] = x;
      if (++s.next == w) {
        s.next = 0;
        // The rebuild is tied to the ring position and not to the block end, so the block split
        // does not change the result.
        s.sum = std::accumulate(s.ring.begin(), s.ring.end(), 0.0);
      }
      const double mean = s.sum * scale;
      samples[i] = s.highPass ? x - mean : mean;
    }
  }
  lastFilteredPos = to;
  filteredChannel = channel;
  return 1;
}
