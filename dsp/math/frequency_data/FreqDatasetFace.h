// View state of a dataset's frequency data: zoom and the selected index range.
#pragma once

#include "afx/Types.h"

class CFreqDatasetFace {
 public:
  double getZoom() const { return m_zoom; }
  // Stores z and returns it truncated to an integer (clamped to the int range, 0 for NaN).
  int setZoom(double z);
  // Stores the ordered range with negative ends raised to 0; returns 1.
  INT64 setSelect(INT64 a, INT64 b);
  // Repairs and returns the stored range; the result is the number of selected indices.
  INT64 getSelect(INT64& first, INT64& last);

  double m_zoom = 1.0;
  INT64 m_selFirst = -1;
  INT64 m_selLast = -1;
};

class CFreqDatasetFace09File : public CFreqDatasetFace {};

class CFreqDatasetFaceqv : public CFreqDatasetFace09File {};
