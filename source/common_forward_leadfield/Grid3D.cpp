// The source grid and its extents.
#include "source/common_forward_leadfield/Grid3D.h"

#include <algorithm>
#include <limits>

int CGrid3D::reset() {
  *this = CGrid3D();
  return 1;
}

int64_t CGrid3D::getTotalGrid() {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  // A negative count gives 0: two of them would multiply to points that no loop fills.
  if (width < 0 || height < 0 || depth < 0) {
    total = 0;
  } else if (width == 0 || height == 0 || depth == 0) {
    total = 0;
  } else if (width > kMax / height || width * height > kMax / depth) {
    total = 0;
  } else {
    total = width * height * depth;
  }
  return total;
}

double CGrid3D::getRadiusMin0Mean1Max2(int kind) const {
  const double ex = endX - startX, ey = endY - startY, ez = endZ - startZ;
  switch (kind) {
    case 0:
      return std::min({ex, ey, ez});
    case 1:
      return (ex + ey + ez) / 3.0;
    case 2:
      return std::max({ex, ey, ez});
    default:
      return 0.0;
  }
}
