// Median selection over a sequence of doubles, as the acquisition offset remover uses it.
#pragma once

#include <vector>

class CRtfMedian {
 public:
  CRtfMedian() = default;
  int reset() {
    resetFlag = 1;
    return 1;
  }
  // The element of rank (size - 1) / 2 (the lower middle one for an even size), selected in
  // place (the sequence is reordered); 0 for an empty sequence.
  double quickMedianStd(std::vector<double>& v);

  int resetFlag = 0;
};
