// Voxel and millimetre positions of a bio-image, its fiducial points and its origin.
#include "anatomy/bio_analysis_data/BioAnaData.h"

#include "afx/MessageBox.h"
#include "core/geometry/VoxelGridSteps.h"

#include <algorithm>
#include <cmath>

namespace {
// Point k of a fiducial set (0 nasion, 1 left ear, 2 right ear, 3 inion, 4 top, 5 bottom).
bool getPoint(const CFiducialqv& set, int k, double& x, double& y, double& z) {
  // The coordinates are handed out even for a point that is not set; only the return value tells
  // the two cases apart, so a caller that ignores it works with whatever the unset point holds.
  const CFiduciaryPtqv& p = set.fidPt[k];
  x = p.posXYZ[0];
  y = p.posXYZ[1];
  z = p.posXYZ[2];
  return p.isSet != 0;
}

// The count rises only when a point changes from unset to set; moving a point that is already set
// leaves it alone. Code that rebuilds a whole set therefore zeroes totalFidPts and clears each
// isSet before calling this.
void setPoint(CFiducialqv& set, int k, double x, double y, double z) {
  CFiduciaryPtqv& p = set.fidPt[k];
  p.setFidPtPosition(x, y, z);
  if (!p.isSet) {
    p.isSet = 1;
    ++set.totalFidPts;
  }
}
}  // namespace

// The result is a signed difference per axis, left ear minus right ear, not a length: ears at x =
// 70 and x = -70 give out[0] = 140. With fewer than three points out is left untouched.
int CBioAnaData04Coordinates::getFiducialPtDimensionMm(double out[3]) {
  if (fiducialsMm.getTotalFiduciaryPts(true) < 3) {
    AfxMessageBox("Please define  at least 3 fiducial points");
    return 0;
  }
  double l[3] = {}, r[3] = {};
  getPoint(fiducialsMm, CFiducial::kLeft, l[0], l[1], l[2]);
  getPoint(fiducialsMm, CFiducial::kRight, r[0], r[1], r[2]);
  for (int i = 0; i < 3; ++i) out[i] = l[i] - r[i];
  return 1;
}

int CBioAnaData04Coordinates::setFiducial3DPt(int x, int y, int z, unsigned type) {
  if (!isPtInVolume(x, y, z)) {
    AfxMessageBox("Fiducial point is out of range");
    return 0;
  }
  // The type is unsigned, so a negative number passed by a caller arrives as a huge value and is
  // refused here too, before it can index the point array.
  if (type > 5) {
    AfxMessageBox("There is only 6 fiducial points");
    return 0;
  }
  setPoint(fiducialsVoxel, static_cast<int>(type), x, y, z);
  // With fewer than three voxel points this returns 0 before changing the origin or the mm points.
  // The new voxel point is kept all the same and the method still reports 1, so points can be
  // entered one after another.
  setXYZoMm2FidVxl();
  return 1;
}

// Only the mm position of voxel (0, 0, 0) moves; originVoxel and both fiducial sets keep their
// values.
int CBioAnaData04Coordinates::setXYZidoMm(double x, double y, double z) {
  originMm.centreX = x;
  originMm.centreY = y;
  originMm.centreZ = z;
  coordMode = 3;
  return 1;
}

int CBioAnaData04Coordinates::checkFiducialPts(bool report) {
  if (fiducialsMm.getTotalFiduciaryPts(true) < 3) return 0;
  if (!report) return 6;
  double n[3] = {}, l[3] = {}, r[3] = {};
  getPoint(fiducialsMm, CFiducial::kNasion, n[0], n[1], n[2]);
  getPoint(fiducialsMm, CFiducial::kLeft, l[0], l[1], l[2]);
  getPoint(fiducialsMm, CFiducial::kRight, r[0], r[1], r[2]);
  // Front lies towards smaller z: the nasion may not have a larger z than the midpoint of the
  // ears. This test comes first, so a set that also has left and right exchanged is reported as 2.
  if (n[2] > (l[2] + r[2]) / 2) {
    AfxMessageBox("Fiducial points error:Is front and back reversed?");
    return 2;
  }
  const double d = l[0] - r[0];
  if (d < 0) {
    AfxMessageBox("Fiducial points error: Is left and right reversed?");
    return 1;
  }
  // The left ear is expected at the larger x, and the nasion no further out than it. With ears at
  // 70 and -70, d is 140; a nasion at x = 80 lies 150 from the right ear and gives 3.
  if (d < n[0] - r[0]) {
    AfxMessageBox("Fiducial points error:Is there any distortion?");
    return 3;
  }
  return 6;
}

// Both arguments are arrays of four row pointers, each row with at least four values. The numbers
// are copied, so the caller's rows may go away afterwards.
int CBioAnaData04Coordinates::setMtro(double* a[4], double* b[4], const double t[3]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      matrixA[i][j] = a[i][j];
      matrixB[i][j] = b[i][j];
    }
  return translation.setSphere(t[0], t[1], t[2], 1);
}

int CBioAnaData04Coordinates::getMtro(double* a[4], double* b[4], double t[4]) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = matrixA[i][j];
      b[i][j] = matrixB[i][j];
    }
  // Four values are written, the radius last, so t needs one more element than the three that
  // setMtro reads.
  t[0] = translation.centreX;
  t[1] = translation.centreY;
  t[2] = translation.centreZ;
  t[3] = translation.radius;
  return 1;
}

// Each axis is voxel * spacing + origin: voxel 10 at spacing 0.5 with origin -64 lies at -59 mm.
// Null outputs are skipped. Without clamp, indices outside the image are simply extrapolated and
// the result is 1.
int CBioAnaData04Coordinates::mriVxl2FidCntMm(int x, int y, int z, double* mx, double* my, double* mz,
                                              bool clamp) const {
  INT64 v[3] = {x, y, z};
  const INT64 dim[3] = {dimX, dimY, dimZ};
  bool changed = false;
  if (clamp)
    for (int i = 0; i < 3; ++i) {
      // The inner max keeps the upper bound at 0 for an axis of size 0; std::clamp is undefined
      // when its upper bound lies below the lower one.
      const INT64 c = std::clamp<INT64>(v[i], 0, std::max<INT64>(dim[i] - 1, 0));
      changed |= c != v[i];
      v[i] = c;
    }
  if (mx) *mx = static_cast<double>(v[0]) * spaceX + originMm.centreX;
  if (my) *my = static_cast<double>(v[1]) * spaceY + originMm.centreY;
  if (mz) *mz = static_cast<double>(v[2]) * spaceZ + originMm.centreZ;
  return changed ? 0 : 1;
}

int CBioAnaData04Coordinates::centerLocation2Voxel(INT64& vx, INT64& vy, INT64& vz, double x, double y, double z,
                                                   bool clamp) const {
  const double p[3] = {x, y, z};
  const double o[3] = {originMm.centreX, originMm.centreY, originMm.centreZ};
  const double s[3] = {spaceX, spaceY, spaceZ};
  const INT64 dim[3] = {dimX, dimY, dimZ};
  INT64* out[3] = {&vx, &vy, &vz};
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    INT64 index = 0;
    const bool ok = axisIndex(p[i], o[i], s[i], dim[i], index);
    inside &= ok;
    // The unclamped branch casts only below 9.0e18, just under the INT64 limit of about 9.22e18,
    // because casting a larger double is undefined. Other quotients become -1 when negative and
    // the axis size otherwise, which includes NaN, so they stay recognisable as outside.
    if (clamp || ok) {
      *out[i] = index;
    } else {
      // Unclamped: the truncated quotient as far as it is a number that fits.
      const double q = (p[i] - o[i]) / s[i];
      *out[i] = std::isfinite(q) && std::fabs(q) < 9.0e18 ? static_cast<INT64>(q) : (q < 0 ? INT64(-1) : dim[i]);
    }
  }
  // Only a clamped call reports a position outside the image. An unclamped call returns 1
  // regardless, and its caller has to compare the indices with the sizes.
  return clamp && !inside ? 0 : 1;
}

int CBioAnaData04Coordinates::setXYZoMm2SizeCenter() {
  coordMode = 0;
  voxelgrid::centreOrigin(originVoxel, originMm, dimX, dimY, dimZ, spaceX, spaceY, spaceZ);
  return 1;
}

// Makes the midpoint of the ears 0 mm. With cx = 100 and spaceX = 0.5 the origin becomes -50, so
// voxel 100 maps to 100 * 0.5 - 50 = 0. Both refusals come before the first assignment to the
// origins or the mm set.
int CBioAnaData04Coordinates::setXYZoMm2FidVxl() {
  if (fiducialsVoxel.getTotalFiduciaryPts(true) < 3) return 0;
  double cx = 0, cy = 0, cz = 0;
  if (!fiducialsVoxel.getLeftRightFiduciaryPtsCenter(cx, cy, cz)) return 0;
  originVoxel.centreX = cx;
  originVoxel.centreY = cy;
  originVoxel.centreZ = cz;
  originMm.centreX = -cx * spaceX;
  originMm.centreY = -cy * spaceY;
  originMm.centreZ = -cz * spaceZ;
  // The whole voxel set is copied first to take over its other fields; the loop then rebuilds the
  // points in mm. Zeroing the count and each isSet lets setPoint count them afresh.
  fiducialsMm = fiducialsVoxel;
  fiducialsMm.totalFidPts = 0;
  for (int k = 0; k < CFiducial::kPoints; ++k) {
    double x = 0, y = 0, z = 0;
    fiducialsMm.fidPt[k].isSet = 0;
    if (getPoint(fiducialsVoxel, k, x, y, z)) {
      setPoint(fiducialsMm, k, (x - cx) * spaceX, (y - cy) * spaceY, (z - cz) * spaceZ);
    }
  }
  fiducialsMm.getTotalFiduciaryPts(true);
  fiducialsMm.setFidVctXYRD4DirXYZ();
  // The mm axes now start at the ears, so a shift or rotation held from the earlier placement is
  // dropped.
  translation.setSphere(0, 0, 0, 1);
  rotation.setSphere(0, 0, 0, 1);
  return 1;
}

int CBioAnaData04Coordinates::setXYZoMm2Best() {
  if (fiducialsVoxel.getTotalFiduciaryPts(true) < 3)
    setXYZoMm2SizeCenter();
  else
    setXYZoMm2FidVxl();
  return 1;
}

int CBioAnaData04Coordinates::setDataLocation2MEG(double x0, double x1, double y0, double y1, double z0, double z1,
                                                  CFiducialqv* meg) {
  // Works only on an image without words: it lays out an empty grid of 256 voxels per axis around
  // the MEG points and allocates nothing.
  if (!meg || words) return 0;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
  if (meg->getFidPtsDimension(xmin, xmax, ymin, ymax, zmin, zmax) < 3) return 0;
  double r = 0, t = 0, u = 0;
  if (!meg->getLeftRightFiduciaryPtsCenter(r, t, u)) return 0;
  dimX = dimY = dimZ = 256;
  planeX = planeY = planeZ = 128;
  // The box is widened to reach at least 3 beyond the outermost points. With x0 = -50, x1 = 100
  // and points from -80 to 80 it runs from -83 to 100, a spacing of 183 / 256, about 0.715. The
  // lower end must be corrected first, since the spacing is computed from it.
  x0 = std::min(x0, xmin - 3);
  spaceX = (std::max(x1, xmax + 3) - x0) / 256;
  y0 = std::min(y0, ymin - 3);
  spaceY = (std::max(y1, ymax + 3) - y0) / 256;
  z0 = std::min(z0, zmin - 3);
  spaceZ = (std::max(z1, zmax + 3) - z0) / 256;
  fiducialsMm = *meg;
  fiducialsMm.totalFidPts = 0;
  fiducialsVoxel = *meg;
  fiducialsVoxel.totalFidPts = 0;
  for (int k = 0; k < CFiducial::kPoints; ++k) {
    double x = 0, y = 0, z = 0;
    fiducialsMm.fidPt[k].isSet = 0;
    fiducialsVoxel.fidPt[k].isSet = 0;
    if (getPoint(*meg, k, x, y, z)) {
      // One MEG point gets two positions: in mm from the ear centre (r, t, u), in voxels from the
      // corner of the box. Taking originMm as corner minus centre makes the two agree under voxel
      // * spacing + origin.
      setPoint(fiducialsMm, k, x - r, y - t, z - u);
      setPoint(fiducialsVoxel, k, (x - x0) / spaceX, (y - y0) / spaceY, (z - z0) / spaceZ);
    }
  }
  fiducialsMm.getTotalFiduciaryPts(true);
  fiducialsVoxel.getTotalFiduciaryPts(true);
  originMm.centreX = x0 - r;
  originMm.centreY = y0 - t;
  originMm.centreZ = z0 - u;
  coordMode = 3;
  double cx = 0, cy = 0, cz = 0;
  fiducialsVoxel.getLeftRightFiduciaryPtsCenter(cx, cy, cz);
  originVoxel.centreX = cx;
  originVoxel.centreY = cy;
  originVoxel.centreZ = cz;
  return 1;
}

int CBioAnaData04Coordinates::resetDataFidCoordinate2work(bool restore, bool refit) {
  // The restore has to come first, because the refit computes the origin and mm points from the
  // voxel fiducials and spacing present at that moment.
  if (restore) _00bkupAnaDataReturn();
  if (refit) setXYZoMm2FidVxl();
  return 1;
}

bool CBioAnaData04Coordinates::voxelAt(double x, double y, double z, INT64& index) const {
  if (!hasAnaData()) return false;
  INT64 ix = 0, iy = 0, iz = 0;
  // axisIndex also delivers a clamped index for a position outside; its false result is what
  // prevents an edge voxel from being read in that case.
  if (!axisIndex(x, originMm.centreX, spaceX, dimX, ix) || !axisIndex(y, originMm.centreY, spaceY, dimY, iy) ||
      !axisIndex(z, originMm.centreZ, spaceZ, dimZ, iz))
    return false;
  // z runs fastest, then y, then x. In an image of 256 x 256 x 100, voxel (1, 2, 3) is word (1 *
  // 256 + 2) * 100 + 3 = 25803.
  index = (ix * dimY + iy) * dimZ + iz;
  return true;
}

int CBioAnaData04Coordinates::getAnaDataPtVoxel(double x, double y, double z, int& grey) const {
  grey = 0;
  INT64 index = 0;
  if (!voxelAt(x, y, z, index)) return 0;
  double scale = 0, offset = 0;
  grayScale(256, scale, offset);
  // The mark bits are masked off first, as they would swamp the value. With scale 0.5 and offset
  // -50, a value of 300 gives grey 100.
  const double g = static_cast<double>(words[static_cast<size_t>(index)] & kBioValueMask) * scale + offset;
  // Values beyond the window saturate: black below it, white above it.
  grey = g >= 255 ? 255 : (g > 0 ? static_cast<int>(g) : 0);
  return 1;
}

int CBioAnaData04Coordinates::getAnaDataPtVoxelXD(const double p[3], double& v) const {
  v = 0;
  INT64 index = 0;
  if (!voxelAt(p[0], p[1], p[2], index)) return 0;
  // The word is returned whole, mark bits included, unlike in getAnaDataPtVoxel: value 5 with mark
  // code 1 gives 268435461.
  v = static_cast<double>(words[static_cast<size_t>(index)]);
  return 1;
}

int CBioAnaData04Coordinates::getAnaDataVoxel4XYZid(INT64 x, INT64 y, INT64 z, double& v) const {
  v = 0;
  // 0 means that the image has no words. An index outside the image returns 1 with v = 0, the same
  // answer as for a voxel holding 0.
  if (!words) return 0;
  // Checked on the 64-bit indices it reads with: cut to int, 2^32 + 2 would pass as 2.
  if (x < 0 || y < 0 || z < 0 || x >= dimX || y >= dimY || z >= dimZ) return 1;
  v = static_cast<double>(words[static_cast<size_t>((x * dimY + y) * dimZ + z)]);
  return 1;
}
