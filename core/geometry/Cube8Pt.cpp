// An axis-aligned box given by its bounds on three axes.
#include "core/geometry/Cube8Pt.h"

int CCube8Pt::reset() {
  for (INT64& b : bound) b = 0;
  return 1;
}
