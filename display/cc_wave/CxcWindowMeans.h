// The window means of the channel pairs of a time-domain cross-channel class, as an animated
// link map reads them tick after tick. A fresh pass sums each pair's window slice by slice, as
// the map's own window mean does (the same sums, so the same means). When the window has only
// moved since the last pass over the same cells, the sums are carried over instead: the slices
// that entered are added and those that left taken away, which reads a few slices a pair
// instead of the whole window. Carried sums may differ from fresh ones in the last bits, so a
// fresh pass is made again after kCarryLimit carried steps. Both walk the rows on up to four
// threads; every pair's sum is made by one thread in slice order.
#pragma once

#include "afx/Types.h"

#include <vector>

class CSnsCohDataqv;
class CWavChnlChnlDataqv;

class CCxcWindowMeans {
 public:
  static constexpr int kCarryLimit = 64;

  // The means of data's selection (held inside the data) for every pair, or for the pairs
  // above the diagonal only. `carry` allows the last pass's sums to be carried over when they
  // were made from the same cells (same matrices, cell buffers and lengths) and the window
  // moved by less than half its width. 1, or 0 without data or with an empty window (then
  // every mean is 0).
  int update(const CSnsCohDataqv& data, bool carry, bool upperOnly = false);
  // Forgets the sums: the next update makes a fresh pass.
  void invalidate();
  // The mean of one pair at the last update; 0 outside the matrix, for a pair without values
  // in the window and below the diagonal after an upper-only update.
  double mean(INT64 row, INT64 col) const;
  // Carried steps since the last fresh pass.
  int carriedSteps() const { return carried; }

 private:
  bool canCarry(const CSnsCohDataqv& data, INT64 b, INT64 e, bool upperOnly) const;
  void freshPass(const CSnsCohDataqv& data, INT64 b, INT64 e);
  // False when a cell is not the one summed at the pass (the sums are then unusable).
  bool carryOver(const CSnsCohDataqv& data, INT64 b, INT64 e);
  // The slices of cell k summed for the window [b, e] (e held below the cell's length).
  INT64 lastSlice(size_t k, INT64 e) const;

  const CWavChnlChnlDataqv* const* matrices = nullptr;
  INT64 rows = 0, cols = 0;
  bool upper = false;
  bool valid = false;
  INT64 begin = 0, end = -1;
  int carried = 0;
  std::vector<const double*> buffers;  // per pair: its values at the pass
  std::vector<INT64> lengths;          // per pair: its value count at the pass
  std::vector<double> sums;            // per pair: the sum over its slices of the window
};
