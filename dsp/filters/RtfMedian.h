// Median selection over arrays and sequences of doubles by four classic methods (Wirth's
// k-th smallest, quickselect, Torben's counting method); the acquisition offset remover uses
// quickMedianStd.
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

 protected:
  // The lower middle value of a[0 ... n - 1]; the array is reordered.
  double medianWirth(double a[], int n);
  // The element of rank (n - 1) / 2 by quickselect with median-of-three pivots; reordered.
  double quick_select(double a[], int n);
  // The lower middle value by counting, without changing the array.
  double torben(double m[], int n);

 private:
  // The element of rank k (0-based) of a[0 ... n - 1]; the array is reordered.
  double kth_smallest(double a[], int n, int k);
};
