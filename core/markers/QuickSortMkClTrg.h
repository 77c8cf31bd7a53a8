// The sort of a marker class's marked points by one of their values.
#pragma once

class CMarkerData;

class CQuickSortMkClTrg {
 public:
  CQuickSortMkClTrg() = default;
  CQuickSortMkClTrg& operator=(const CQuickSortMkClTrg&) { return *this; }
  virtual ~CQuickSortMkClTrg() = default;

  // Key: 0 trial, 1 channel, 2 begin time, 3..6 match values 0..3, any other the begin sample;
  // -1 takes the class's stored key. The points end in descending order of the key; points
  // with equal keys keep the order the quick sort of earlier releases gave them, so that stored
  // lists sort alike. 1 when sorted, 0 with fewer than two points.
  static int sort(CMarkerData* cls, int key);
};
