// The positional fields of a voxel grid moved with the grid: spacings, scales, current planes,
// orientation cosines, the millimetre corner and the voxel origin, both fiducial sets and the
// selection box, so that every landmark keeps its millimetre position and its voxel. Written
// once for the anatomical volume (16-bit words) and the bio-image (32-bit words), which name these
// fields alike; the caller gives the one field they name apart, the per-axis load scale.
#pragma once

#include "afx/Types.h"
#include "core/geometry/Fiducial.h"
#include "core/geometry/Sphere.h"
#include "ui/3DSelect.h"

#include <utility>

namespace gridfields {

inline double& centreOf(CSphereqv& s, int axis) { return axis == 0 ? s.centreX : axis == 1 ? s.centreY : s.centreZ; }
inline INT64& locOf(C3DSelectqv& s, int axis) { return axis == 0 ? s.m_nLocX : axis == 1 ? s.m_nLocY : s.m_nLocZ; }
inline INT64& sizeOf(C3DSelectqv& s, int axis) { return axis == 0 ? s.m_nSizeX : axis == 1 ? s.m_nSizeY : s.m_nSizeZ; }
inline double& resOf(C3DSelectqv& s, int axis) { return axis == 0 ? s.m_dResX : axis == 1 ? s.m_dResY : s.m_dResZ; }

template <class V>
double& spaceOf(V& v, int axis) {
  return axis == 0 ? v.spaceX : axis == 1 ? v.spaceY : v.spaceZ;
}
template <class V>
INT64& planeOf(V& v, int axis) {
  return axis == 0 ? v.planeX : axis == 1 ? v.planeY : v.planeZ;
}

template <class F>
void eachPoint(CFiducialqv& f, F&& map) {
  for (CFiduciaryPtqv& p : f.fidPt) map(p);
}

// Axes a and b exchanged.
template <class V, class Scale>
void exchangeAxes(V& v, int a, int b, Scale&& scaleOf) {
  std::swap(spaceOf(v, a), spaceOf(v, b));
  std::swap(scaleOf(v, a), scaleOf(v, b));
  std::swap(planeOf(v, a), planeOf(v, b));
  std::swap(v.orientation[a], v.orientation[b]);
  std::swap(v.orientation[3 + a], v.orientation[3 + b]);
  std::swap(centreOf(*v.getLftPstBtmMm(), a), centreOf(*v.getLftPstBtmMm(), b));
  std::swap(centreOf(v.originVoxel, a), centreOf(v.originVoxel, b));
  auto swapPoint = [a, b](CFiduciaryPtqv& p) {
    std::swap(p.posXYZ[a], p.posXYZ[b]);
    std::swap(p.dirXYZ[a], p.dirXYZ[b]);
    p.setFidPtVctXYRD4DirXYZ();
  };
  eachPoint(v.fiducialsVoxel, swapPoint);
  eachPoint(v.fiducialsMm, swapPoint);
  if (C3DSelectqv* box = v.get3DSelectqv()) {
    std::swap(locOf(*box, a), locOf(*box, b));
    std::swap(sizeOf(*box, a), sizeOf(*box, b));
    std::swap(resOf(*box, a), resOf(*box, b));
  }
}

// The axis of n voxels mirrored.
template <class V>
void reverseAxis(V& v, int axis, INT64 n) {
  const double last = static_cast<double>(n - 1);
  const double s = spaceOf(v, axis);
  INT64& plane = planeOf(v, axis);
  if (plane >= 0 && plane < n) plane = n - 1 - plane;
  v.orientation[axis] = -v.orientation[axis];
  v.orientation[3 + axis] = -v.orientation[3 + axis];
  // Voxel c lay at c * s + o; it now stands at n - 1 - c, and its new millimetre coordinate is
  // the old one negated: (n - 1 - c) * s + o' = -(c * s + o).
  double& corner = centreOf(*v.getLftPstBtmMm(), axis);
  corner = -(corner + last * s);
  double& originVoxel = centreOf(v.originVoxel, axis);
  originVoxel = last - originVoxel;
  eachPoint(v.fiducialsVoxel, [&](CFiduciaryPtqv& p) {
    p.posXYZ[axis] = last - p.posXYZ[axis];
    p.dirXYZ[axis] = -p.dirXYZ[axis];
    p.setFidPtVctXYRD4DirXYZ();
  });
  eachPoint(v.fiducialsMm, [&](CFiduciaryPtqv& p) {
    p.posXYZ[axis] = -p.posXYZ[axis];
    p.dirXYZ[axis] = -p.dirXYZ[axis];
    p.setFidPtVctXYRD4DirXYZ();
  });
  if (C3DSelectqv* box = v.get3DSelectqv()) locOf(*box, axis) = n - 1 - locOf(*box, axis);
}

// The grid grown by d[axis] voxels before its first voxel on every axis.
template <class V>
void shiftGrid(V& v, const INT64 d[3]) {
  for (int axis = 0; axis < 3; ++axis) {
    const double shift = static_cast<double>(d[axis]);
    planeOf(v, axis) += d[axis];
    centreOf(*v.getLftPstBtmMm(), axis) -= shift * spaceOf(v, axis);
    centreOf(v.originVoxel, axis) += shift;
    eachPoint(v.fiducialsVoxel, [&](CFiduciaryPtqv& p) { p.posXYZ[axis] += shift; });
    if (C3DSelectqv* box = v.get3DSelectqv()) locOf(*box, axis) += d[axis];
  }
}

}  // namespace gridfields
