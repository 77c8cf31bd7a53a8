// Pieces the montages and amplifications of the virtual wave set share: results kept apart
// from the channels until every channel is done (so that each reference uses the samples from
// before the operation and a failed or declined operation changes nothing), the walk of the
// reference montages and the mean across channels.
#pragma once

#include "afx/MessageBox.h"
#include "afx/Types.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"

#include <cmath>
#include <memory>
#include <vector>

namespace vswave {

// -1 stands for the stored setting.
inline int resolveFlag(int argument, int stored) { return argument == -1 ? stored : argument; }

// The number of working samples of w, 0 for a null wave or one without samples.
INT64 lengthOf(const CVirtChnlWaveqv* w);

// n zeros, or null when n < 1 or memory runs out.
std::unique_ptr<double[]> zeros(INT64 n);

class PendingWaves {
 public:
  // A zero-filled result of n samples for the channel at index; false after "No enough memory?"
  // when memory runs out. For n < 1 nothing is kept and out is null.
  bool make(INT_PTR index, INT64 n, double*& out);
  // Copies every result over its channel's working samples, whole length.
  void apply(CFaceVirtChnlWave& set);

 private:
  struct Result {
    INT_PTR index;
    INT64 n;
    std::unique_ptr<double[]> values;
  };
  std::vector<Result> m_results;
};

constexpr int kMostReferences = 6;

// The walk of the reference montages and amplifications. Every channel that qualifies gets a
// result of its own length, zero-filled: gather(i, refs) puts up to kMostReferences references
// of channel i into refs and returns their number; with fewer than needed the question is
// asked (No ends the walk) and the channel keeps zeros, otherwise fill(out, channel, refs, k)
// computes it. Only a walk that reaches the end replaces the samples; false otherwise.
template <typename Qualifies, typename Gather, typename Fill>
bool referenceWalk(CFaceVirtChnlWave& set, int needed, const char* question, Qualifies qualifies, Gather gather,
                   Fill fill) {
  PendingWaves pending;
  const CVirtChnlWaveqv* refs[kMostReferences];
  for (INT_PTR i = 0; i < set.GetSize(); ++i) {
    CVirtChnlWaveqv* c = set.channelAt(i);
    if (!qualifies(c)) continue;
    const int k = gather(i, refs);
    if (k < needed && AfxMessageBox(question, MB_YESNO) == IDNO) return false;
    double* out;
    if (!pending.make(i, lengthOf(c), out)) return false;
    if (k >= needed) fill(out, c, refs, k);
  }
  pending.apply(set);
  return true;
}

// out[t] = mean of x[t] (|x[t]| when absolute) over the channels that count and are longer
// than t, for t < length; 0 where no channel does.
template <typename Counts>
void meanAcrossChannels(const CFaceVirtChnlWave& set, double* out, INT64 length, bool absolute, Counts counts) {
  for (INT64 t = 0; t < length; ++t) {
    double sum = 0;
    INT64 members = 0;
    for (INT_PTR i = 0; i < set.GetSize(); ++i) {
      const CVirtChnlWaveqv* c = set.channelAt(i);
      if (!counts(c) || lengthOf(c) <= t) continue;
      sum += absolute ? std::fabs(c->samples[t]) : c->samples[t];
      ++members;
    }
    out[t] = members > 0 ? sum / static_cast<double>(members) : 0.0;
  }
}

// x[t] <- f(x[t], ref[t]) over the whole length of every channel that is chosen.
template <typename Chosen, typename F>
void applyAcrossChannels(CFaceVirtChnlWave& set, const double* ref, Chosen chosen, F f) {
  for (INT_PTR i = 0; i < set.GetSize(); ++i) {
    CVirtChnlWaveqv* c = set.channelAt(i);
    if (!chosen(c)) continue;
    const INT64 n = lengthOf(c);
    for (INT64 t = 0; t < n; ++t) c->samples[t] = f(c->samples[t], ref[t]);
  }
}

}  // namespace vswave
