// The sign of the 3D orientation determinant, exact for any double input: a floating-point
// evaluation with a proven error bound, and an exact evaluation in floating-point expansions
// when the bound cannot decide.
#pragma once

namespace convexhull {

// The sign (+1, 0, -1) of det[b - a; c - a; q - a], that is of (q - a) . ((b - a) x (c - a)):
// positive when q lies on the side that (b - a) x (c - a) points to. Arguments are x, y, z.
int orient3dExact(const double* a, const double* b, const double* c, const double* q);

// The relative error bound of the floating-point determinant, applied to its permanent
// (the same sum with every product taken in absolute value).
constexpr double kOrientErrBound = (7.0 + 56.0 * 0x1p-53) * 0x1p-53;

}  // namespace convexhull
