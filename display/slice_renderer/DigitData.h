// CDigitDataqv and CDigitPtqv: a small stand-in for the digitiser point sets the slice renderer
// draws (head shape, sensor positions, fiducials) with their six display settings, until the
// digitiser data library is built.
#pragma once

#include "core/geometry/LxyzRxyz.h"

#include <vector>

// One digitised point; the renderer reads the second location (mm, centre-relative).
class CDigitPtqv {
 public:
  CLxyzRxyz location[2];
};

class CDigitDataqv {
 public:
  // Each fills the count and returns the list (null when empty).
  CDigitPtqv* getShapePts(int& count) { return list(shapePts, count); }
  CDigitPtqv* getSensorPts(int& count) { return list(sensorPts, count); }
  CDigitPtqv* getFiducialPts(int& count) { return list(fiducialPts, count); }

  std::vector<CDigitPtqv> shapePts, sensorPts, fiducialPts;
  int totalShape = 0, totalSensor = 0, totalFiducial = 0;  // the stored counts
  float shapeRadius = 2, sensorRadius = 3, fiducialCrossSize = 4;
  float pointerSize = 8, pointerPenWidth = 1;
  int pointerStyle = 1;  // 1 circle, 2 with a cross, 3 with a direction line

 private:
  static CDigitPtqv* list(std::vector<CDigitPtqv>& v, int& count) {
    count = static_cast<int>(v.size());
    return v.empty() ? nullptr : v.data();
  }
};
