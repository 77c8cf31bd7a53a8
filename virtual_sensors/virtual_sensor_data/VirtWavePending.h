// Results of the montages and amplifications, kept apart from the channels until every channel
// is done, so that each reference uses the samples from before the operation and a failed or
// declined operation changes nothing.
#pragma once

#include "afx/Types.h"

#include <memory>
#include <vector>

class CFaceVirtChnlWave;
class CVirtChnlWaveqv;

namespace vswave {

// -1 stands for the stored setting.
inline int resolveFlag(int argument, int stored) { return argument == -1 ? stored : argument; }

// The number of working samples of w, 0 for a null wave or one without samples.
INT64 lengthOf(const CVirtChnlWaveqv* w);

// n zeros, or null when n < 1 or memory runs out.
std::unique_ptr<double[]> zeros(INT64 n);

class PendingWaves {
 public:
  // A zero-filled result of n samples for the channel at index; false when memory runs out.
  // For n < 1 nothing is kept and out is null.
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

}  // namespace vswave
