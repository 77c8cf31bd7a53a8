// SHOW_SHRINK_DATAF: per-bin minima and maxima of a sample array, for fast drawing.
#pragma once

#include "afx/Types.h"

struct SHOW_SHRINK_DATAF {
  const double* source = nullptr;  // the samples the bins were built from (not owned)
  INT64 sourceCount = 0;
  double ratio = 0;  // bins per sample requested
  int dirty = 1;     // 1 = not built or invalidated
  double ratioUsed = 0;
  INT64 binSize = 0;  // samples per bin
  INT64 binCount = 0;
  float* binMax = nullptr;  // binCount values, owned
  float* binMin = nullptr;  // binCount values, owned
};
