// Voxel and millimetre conversions, fiducial checks and the empty cube around MEG fiducials.
#include "anatomy/analysis_data/AnaData.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>

namespace {

// A truncated index as a 64-bit integer; far or undefined values end beyond either end.
INT64 toIndex(double v) {
  // NaN is tested first because it would fail both comparisons below and reach the cast, which is
  // undefined for it. As -1 it lies outside the volume, so clampMoved reports it.
  if (std::isnan(v)) return -1;
  if (v >= 9e18) return INT64(9e18);
  if (v <= -9e18) return INT64(-9e18);
  return static_cast<INT64>(v);
}

// Clamps v into 0..size-1; true when it had to move.
bool clampMoved(INT64& v, INT64 size) {
  // The lower limit is applied last, so an axis of size 0 gives 0 and not -1. For size 10, 12
  // becomes 9 and counts as moved.
  const INT64 c = std::max<INT64>(std::min(v, size - 1), 0);
  const bool moved = c != v;
  v = c;
  return moved;
}

}  // namespace

int CAnaData4Coordinates::centerLocation2Voxel(INT64& x, INT64& y, INT64& z, double mx, double my, double mz,
                                               bool clamp) const {
  // lftPstBtmMm is the millimetre position of voxel 0, and the quotient is truncated: corner -100,
  // spacing 2 and mx = 10 give voxel 55.
  x = toIndex((mx - lftPstBtmMm.centreX) / spaceX);
  y = toIndex((my - lftPstBtmMm.centreY) / spaceY);
  z = toIndex((mz - lftPstBtmMm.centreZ) / spaceZ);
  if (!clamp) return 1;
  // The operator is | and not ||, so that all three axes are clamped. With || the first axis that
  // moved would leave the later ones out of range. A result of 0 therefore still comes with usable
  // indices.
  const bool moved = clampMoved(x, dimX) | clampMoved(y, dimY) | clampMoved(z, dimZ);
  return moved ? 0 : 1;
}

int CAnaData4Coordinates::mriVxl2FidCntMm(int i, int j, int k, double* x, double* y, double* z, bool clamp) const {
  INT64 a = i, b = j, c = k;
  bool moved = false;
  if (clamp) moved = clampMoved(a, dimX) | clampMoved(b, dimY) | clampMoved(c, dimZ);
  // The inverse of centerLocation2Voxel, giving the lower edge of the voxel and not its middle:
  // with corner -100 and spacing 2, index 55 gives 10. Outputs passed as null are skipped.
  if (x) *x = static_cast<double>(a) * spaceX + lftPstBtmMm.centreX;
  if (y) *y = static_cast<double>(b) * spaceY + lftPstBtmMm.centreY;
  if (z) *z = static_cast<double>(c) * spaceZ + lftPstBtmMm.centreZ;
  return moved ? 0 : 1;
}

int CAnaData4Coordinates::getAnaDataPtVoxel(double x, double y, double z, int& grey) const {
  grey = 0;
  if (!hasAnaData()) return 0;
  INT64 i = 0, j = 0, k = 0;
  // Clamping serves as the range test here: a point that had to be moved is refused, and no border
  // voxel is read in its place.
  if (!centerLocation2Voxel(i, j, k, x, y, z, true)) return 0;
  double scale = 0, offset = 0;
  get2DGrayScale256(scale, offset);
  // x is the slowest axis and z the fastest: with dimY = 100 and dimZ = 50, voxel (2, 3, 4) is
  // word 10154. The mask takes off the mark bits before the grey value is scaled.
  const double d = static_cast<double>(voxels[i * dimY * dimZ + j * dimZ + k] & 0x0FFF) * scale + offset;
  const INT32 v = d > -2147483648.0 && d < 2147483647.0 ? static_cast<INT32>(d) : -1;
  // Levels 0 to 254 are passed on. Others become 0, still with the result 1.
  grey = v >= 0 && v < 255 ? v : 0;
  return 1;
}

int CAnaData4Coordinates::getAnaDataPtVoxelXD(const double* p, double& value) const {
  value = 0;
  if (!hasAnaData() || !p) return 0;
  INT64 i = 0, j = 0, k = 0;
  if (!centerLocation2Voxel(i, j, k, p[0], p[1], p[2], true)) return 0;
  // The whole word is returned, marks included: 0x1064 gives 4196, where getAnaDataPtVoxel would
  // scale 100.
  value = voxels[i * dimY * dimZ + j * dimZ + k];
  return 1;
}

int CAnaData4Coordinates::getAnaDataVoxel4XYZid(INT64 x, INT64 y, INT64 z, double& value) const {
  value = 0;
  if (!hasAnaData()) return 0;
  // An index outside the cube is not a failure: the value is 0 and the result 1. Only a volume
  // without voxels returns 0.
  if (x < 0 || y < 0 || z < 0 || x >= dimX || y >= dimY || z >= dimZ) return 1;
  value = voxels[x * dimY * dimZ + y * dimZ + z];
  return 1;
}

int CAnaData4Coordinates::getMtro(double** m1, double** m2, double* v) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      if (m1) m1[r][c] = mtro1[r][c];
      if (m2) m2[r][c] = mtro2[r][c];
    }
  if (v) {
    v[0] = mtroVector.centreX;
    v[1] = mtroVector.centreY;
    v[2] = mtroVector.centreZ;
    v[3] = mtroVector.radius;
  }
  return 1;
}

int CAnaData4Coordinates::setMtro(double** m1, double** m2, const double* v) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      if (m1) mtro1[r][c] = m1[r][c];
      if (m2) mtro2[r][c] = m2[r][c];
    }
  // Three values of v are read and the fourth argument is fixed at 1.0, so the radius that getMtro
  // writes to v[3] does not come back through here.
  if (v) mtroVector.setSphere(v[0], v[1], v[2], 1.0);
  return 1;
}

int CAnaData4Coordinates::getFiducialPtDimensionMm(double* d) {
  if (fiducialsMm.getTotalFiduciaryPts(false) < 3) {
    AfxMessageBox("Please define  at least 3 fiducial points");
    return 0;
  }
  const CFiduciaryPtqv& l = fiducialsMm.fidPt[CFiducial::kLeft];
  const CFiduciaryPtqv& r = fiducialsMm.fidPt[CFiducial::kRight];
  // The differences are signed, left minus right, and d must have room for three values.
  for (int i = 0; i < 3; ++i) d[i] = l.posXYZ[i] - r.posXYZ[i];
  return 1;
}

int CAnaData4Coordinates::checkFiducialPts(bool report) {
  if (fiducialsMm.getTotalFiduciaryPts(false) < 3) return 0;
  const double* n = fiducialsMm.fidPt[CFiducial::kNasion].posXYZ;
  const double* l = fiducialsMm.fidPt[CFiducial::kLeft].posXYZ;
  const double* r = fiducialsMm.fidPt[CFiducial::kRight].posXYZ;
  // The first test that applies decides the code. Each one also needs report, so a silent call
  // returns only 0 or 6. Here a nasion z of 30 against ears at 10 and 20 exceeds their mean of 15
  // and gives 2.
  if (n[2] > (l[2] + r[2]) * 0.5 && report) {
    AfxMessageBox("Fiducial points error:Is front and back reversed?");
    return 2;
  }
  if (l[0] - r[0] < 0 && report) {
    AfxMessageBox("Fiducial points error: Is left and right reversed?");
    return 1;
  }
  // True when the nasion lies beyond the left ear in x: right -70, left 70 and nasion 80 compare
  // 150 with 140.
  if (n[0] - r[0] > l[0] - r[0] && report) {
    AfxMessageBox("Fiducial points error:Is there any distortion?");
    return 3;
  }
  return 6;
}

int CAnaData4Coordinates::setFiducial3DPt(int x, int y, int z, unsigned which) {
  if (!isPtInVolume(x, y, z)) {
    AfxMessageBox("Fiducial point is out of range");
    return 0;
  }
  // The parameter is unsigned, so a negative number arrives as a large one and is refused here
  // too.
  if (which > 5) {
    AfxMessageBox("There is only 6 fiducial points");
    return 0;
  }
  const double px = x, py = y, pz = z;
  switch (which) {
    case 0: fiducialsVoxel.setNasionf(px, py, pz); break;
    case 1: fiducialsVoxel.setLeftEarf(px, py, pz); break;
    case 2: fiducialsVoxel.setRightEarf(px, py, pz); break;
    case 3: fiducialsVoxel.setInionf(px, py, pz); break;
    case 4: fiducialsVoxel.setTopf(px, py, pz); break;
    default: fiducialsVoxel.setBottomf(px, py, pz); break;
  }
  setXYZoMm2FidVxl();
  return 1;
}

int CAnaData4Coordinates::resetDataFidCoordinate2work(bool restore, bool refit) {
  // Restoring comes first, so that a refit asked for in the same call works on the restored state.
  if (restore) _00bkupAnaDataReturn();
  if (refit) setXYZoMm2FidVxl();
  return 1;
}

int CAnaData4Coordinates::setDataLocation2MEG(double x0, double x1, double y0, double y1, double z0, double z1,
                                              CFiducialqv* meg) {
  // A volume that already has voxels is refused, since the sizes set below would no longer
  // describe its block.
  if (!meg || voxels || meg->getTotalFiduciaryPts(true) < 3) return 0;
  const CFiduciaryPtqv& l = meg->fidPt[CFiducial::kLeft];
  const CFiduciaryPtqv& r = meg->fidPt[CFiducial::kRight];
  // The centre is between the ears; without both there is no head frame to place.
  if (!l.isSet || !r.isSet) return 0;
  double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
  meg->getFidPtsDimension(minX, maxX, minY, maxY, minZ, maxZ);
  dimX = dimY = dimZ = 256;
  planeX = planeY = planeZ = 128;
  // The box only grows, until it reaches at least 3 beyond the outermost points: x0 = -80 with
  // minX = -79 becomes -82.
  x0 = std::min(x0, minX - 3);
  x1 = std::max(x1, maxX + 3);
  y0 = std::min(y0, minY - 3);
  y1 = std::max(y1, maxY + 3);
  z0 = std::min(z0, minZ - 3);
  z1 = std::max(z1, maxZ + 3);
  spaceX = (x1 - x0) / 256;
  spaceY = (y1 - y0) / 256;
  spaceZ = (z1 - z0) / 256;
  double c[3];
  for (int i = 0; i < 3; ++i) c[i] = (l.posXYZ[i] + r.posXYZ[i]) / 2;

  fiducialsMm.totalFidPts = 0;
  for (int i = 0; i < CFiducial::kPoints; ++i) {
    const CFiduciaryPtqv& p = meg->fidPt[i];
    CFiduciaryPtqv& m = fiducialsMm.fidPt[i];
    m.isSet = p.isSet ? 1 : 0;
    if (!p.isSet) continue;
    // The midpoint between the ears becomes the millimetre origin: ears at 70 and -60 have their
    // centre at 5 and end at 65 and -65.
    m.setFidPtPosition(p.posXYZ[0] - c[0], p.posXYZ[1] - c[1], p.posXYZ[2] - c[2]);
    ++fiducialsMm.totalFidPts;
  }
  // The corner is moved to the same origin as the points, so centerLocation2Voxel finds the voxel
  // positions computed below.
  lftPstBtmMm.centreX = x0 - c[0];
  lftPstBtmMm.centreY = y0 - c[1];
  lftPstBtmMm.centreZ = z0 - c[2];

  fiducialsVoxel = fiducialsMm;
  fiducialsVoxel.totalFidPts = 0;
  for (int i = 0; i < CFiducial::kPoints; ++i) {
    const CFiduciaryPtqv& p = meg->fidPt[i];
    CFiduciaryPtqv& v = fiducialsVoxel.fidPt[i];
    v.isSet = fiducialsMm.fidPt[i].isSet;
    if (!v.isSet) continue;
    // Measured from the box corner, with fractions kept: x0 = -128, spacing 1 and a point at 70
    // give 198.
    v.setFidPtPosition((p.posXYZ[0] - x0) / spaceX, (p.posXYZ[1] - y0) / spaceY, (p.posXYZ[2] - z0) / spaceZ);
    ++fiducialsVoxel.totalFidPts;
  }
  originKind = 3;
  const CFiduciaryPtqv& vl = fiducialsVoxel.fidPt[CFiducial::kLeft];
  const CFiduciaryPtqv& vr = fiducialsVoxel.fidPt[CFiducial::kRight];
  originVoxel.centreX = (vl.posXYZ[0] + vr.posXYZ[0]) / 2;
  originVoxel.centreY = (vl.posXYZ[1] + vr.posXYZ[1]) / 2;
  originVoxel.centreZ = (vl.posXYZ[2] + vr.posXYZ[2]) / 2;
  return 1;
}
