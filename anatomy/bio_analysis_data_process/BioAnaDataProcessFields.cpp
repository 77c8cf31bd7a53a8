// Mapping a bio-image's positional fields onto a changed grid, so that every landmark keeps
// its millimetre position and its voxel.
#include "anatomy/bio_analysis_data_process/BioAnaDataProcessFields.h"

#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "ui/3DSelect.h"

#include <utility>

namespace bioprocess {

namespace {

double& centreOf(CSphereqv& s, int axis) { return axis == 0 ? s.centreX : axis == 1 ? s.centreY : s.centreZ; }
double& spaceOf(CBioAnaDataqv& v, int axis) { return axis == 0 ? v.spaceX : axis == 1 ? v.spaceY : v.spaceZ; }
double& loadScaleOf(CBioAnaDataqv& v, int axis) {
  return axis == 0 ? v.loadScaleX : axis == 1 ? v.loadScaleY : v.loadScaleZ;
}
INT64& planeOf(CBioAnaDataqv& v, int axis) { return axis == 0 ? v.planeX : axis == 1 ? v.planeY : v.planeZ; }
INT64& locOf(C3DSelectqv& s, int axis) { return axis == 0 ? s.m_nLocX : axis == 1 ? s.m_nLocY : s.m_nLocZ; }
INT64& sizeOf(C3DSelectqv& s, int axis) { return axis == 0 ? s.m_nSizeX : axis == 1 ? s.m_nSizeY : s.m_nSizeZ; }
double& resOf(C3DSelectqv& s, int axis) { return axis == 0 ? s.m_dResX : axis == 1 ? s.m_dResY : s.m_dResZ; }

template <class F>
void eachPoint(CFiducialqv& f, F&& map) {
  for (CFiduciaryPtqv& p : f.fidPt) map(p);
}

}  // namespace

void exchangeAxesOfFields(CBioAnaDataqv& v, int a, int b) {
  std::swap(spaceOf(v, a), spaceOf(v, b));
  std::swap(loadScaleOf(v, a), loadScaleOf(v, b));
  std::swap(planeOf(v, a), planeOf(v, b));
  std::swap(v.orientation[a], v.orientation[b]);
  std::swap(v.orientation[3 + a], v.orientation[3 + b]);
  std::swap(centreOf(v.originMm, a), centreOf(v.originMm, b));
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

void reverseAxisOfFields(CBioAnaDataqv& v, int axis, INT64 n) {
  const double last = static_cast<double>(n - 1);
  const double s = spaceOf(v, axis);
  INT64& plane = planeOf(v, axis);
  if (plane >= 0 && plane < n) plane = n - 1 - plane;
  v.orientation[axis] = -v.orientation[axis];
  v.orientation[3 + axis] = -v.orientation[3 + axis];
  // Voxel c lay at c * s + o; it now stands at n - 1 - c with the millimetre coordinate
  // negated: (n - 1 - c) * s + o' = -(c * s + o).
  double& corner = centreOf(v.originMm, axis);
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

void shiftGridOfFields(CBioAnaDataqv& v, const INT64 d[3]) {
  for (int axis = 0; axis < 3; ++axis) {
    const double shift = static_cast<double>(d[axis]);
    planeOf(v, axis) += d[axis];
    centreOf(v.originMm, axis) -= shift * spaceOf(v, axis);
    centreOf(v.originVoxel, axis) += shift;
    eachPoint(v.fiducialsVoxel, [&](CFiduciaryPtqv& p) { p.posXYZ[axis] += shift; });
    if (C3DSelectqv* box = v.get3DSelectqv()) locOf(*box, axis) += d[axis];
  }
}

}  // namespace bioprocess
