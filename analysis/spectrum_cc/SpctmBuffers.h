// Buffer helpers shared by the spectral records and summaries of this library.
#pragma once

#include "afx/Types.h"

namespace spctmcc {

// A buffer as CSpctmBasicx::newBufferF2d makes it, without a message on failure.
double** allocBuffer(INT64 rows, INT64 columns, bool zero);
void copyBuffer(double* const* from, double** to, INT64 rows, INT64 columns);
void fillBuffer(double** buffer, INT64 rows, INT64 columns, double value);

// Index clamping of the value operations: below 0 becomes 0, at or beyond n becomes n - 1.
inline INT64 clampIndex(INT64 i, INT64 n) {
  if (i >= n) i = n - 1;
  if (i < 0) i = 0;
  return i;
}

}  // namespace spctmcc
