// The MEG forward data's preparation and post-processing steps.
#include "source/meg_forward_leadfield/MDataForward.h"

#include "afx/MessageBox.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "outside/matrix/Vector02Mas.h"
#include "outside/matrix/Vector04VUtil.h"

#include <algorithm>
#include <cmath>

namespace {

// Calls f(coil) for every coil of the sensor.
template <class F>
void forEachCoil(CMEGSensorqv& s, F f) {
  const int n = std::min(s.getTotalCoils(), CMEGSensor::kBankSize);
  for (int i = 0; i < n; ++i) {
    if (CBscMagSnsqv* coil = s.getCoil(i)) f(*coil);
  }
}

void copySphere(CSphereqv& to, const CSphereqv& from, int frameState, int unitState) {
  to = from;
  to.sphereFlag1 = frameState;
  to.sphereFlag2 = unitState;
}

double distance(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// Least-squares sphere through the points: |p - c|^2 = R^2 solved linearly for c and
// R^2 - |c|^2 about the points' mean. False when the points do not determine a sphere.
bool fitSphere(const std::vector<const double*>& points, double centre[3], double& radius) {
  const double n = static_cast<double>(points.size());
  double mean[3] = {0, 0, 0};
  for (const double* p : points)
    for (int k = 0; k < 3; ++k) mean[k] += p[k] / n;
  CVector04VUtil::Matrix a(4, CVector04VUtil::Vector(4, 0.0));
  CVector04VUtil::Vector b(4, 0.0);
  for (const double* p : points) {
    const double row[4] = {2 * (p[0] - mean[0]), 2 * (p[1] - mean[1]), 2 * (p[2] - mean[2]), 1.0};
    double rhs = 0.0;
    for (int k = 0; k < 3; ++k) rhs += (p[k] - mean[k]) * (p[k] - mean[k]);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) a[i][j] += row[i] * row[j];
      b[i] += row[i] * rhs;
    }
  }
  if (!CVector04VUtil::GaussJordan(a, b)) return false;
  const double r2 = b[3] + b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
  if (!(r2 > 0.0) || !std::isfinite(r2)) return false;
  for (int k = 0; k < 3; ++k) centre[k] = mean[k] + b[k];
  radius = std::sqrt(r2);
  return true;
}

}  // namespace

bool CMDataForward02PreFwdProcess::partsForSteps() const {
  return fwChnl != nullptr && fwChnl->records != nullptr && voxSnsLfx != nullptr && fwPos != nullptr;
}

int CMDataForward02PreFwdProcess::_01setDewarCnt2SingleSphere(bool update) {
  if (fwChnl == nullptr) return 0;
  if (update) fwChnl->updateDewarCnt();
  copySphere(lfSphere, fwChnl->dewarSphere, fwChnl->coordState, fwChnl->unitState);
  return 1;
}

int CMDataForward02PreFwdProcess::_01setMeanLocSph2SingleSphere(bool update) {
  if (fwChnl == nullptr) return 0;
  if (update) getMeanSphere4SnsLocalSpheres(&meanLocalSphere, &localBox);
  copySphere(lfSphere, meanLocalSphere, fwChnl->coordState, fwChnl->unitState);
  return 1;
}

int CMDataForward02PreFwdProcess::_01setUserSphere2SingleSphere() {
  copySphere(lfSphere, userSphere, 0, 0);
  return 1;
}

int CMDataForward02PreFwdProcess::_02setSrcPosSnsID2VoxSnsLf() {
  if (!partsForSteps() || fwPos->pos == nullptr) return 0;
  const int64_t n = std::min(numSrc, fwPos->getTotalSrc());
  for (int64_t s = 0; s < n; ++s) {
    CFISrcSnsLf& h = voxSnsLfx[s];
    for (int k = 0; k < 3; ++k) h.srcDipole.pos[k] = fwPos->pos[s][k];
    h.srcDipole.kind = 3;
    h.inUse = 1;
    h.coordState = h.unitState = 0;
    int64_t j = 0;
    for (int64_t c = 0; c < fwChnl->numChnl && j < h.numSns; ++c) {
      const CForwardC0SnsCoilsqv& r = fwChnl->records[c];
      if (!r.isMEGMeasureSns()) continue;
      CFISnsLf& rec = h.snsLf[j];
      rec.chnlID = r.chnlID;
      rec.snsID = j;
      for (int64_t k = 0; k < std::min(numLf, rec.numLf); ++k) rec.lf[k] = 0.0;
      ++j;
    }
  }
  return 1;
}

int CMDataForward02PreFwdProcess::_04setSingleSphere2LocalSpheres() {
  if (fwChnl == nullptr || fwChnl->records == nullptr) return 0;
  int count = 0;
  forEachSensor([&](CMEGSensorqv& s, CForwardC0SnsCoilsqv&) {
    s.locSphP4[0] = lfSphere.centreX;
    s.locSphP4[1] = lfSphere.centreY;
    s.locSphP4[2] = lfSphere.centreZ;
    s.locSphP4[3] = lfSphere.radius;
    ++count;
  });
  return count;
}

int CMDataForward02PreFwdProcess::_04setDewarSphCndBnd2LocalSphere(int fromDewar) {
  if (fwChnl == nullptr || fwChnl->records == nullptr) return 0;
  double C[3] = {lfSphere.centreX, lfSphere.centreY, lfSphere.centreZ};
  if (fromDewar) {
    fwChnl->updateDewarCnt();
    C[0] = fwChnl->dewarSphere.centreX;
    C[1] = fwChnl->dewarSphere.centreY;
    C[2] = fwChnl->dewarSphere.centreZ;
  }
  int count = 0;
  bool onCentre = false;
  forEachSensor([&](CMEGSensorqv& s, CForwardC0SnsCoilsqv&) {
    const CBscMagSnsqv* coil = onCentre ? nullptr : s.getCoil(0);
    if (coil == nullptr) return;
    const double* P = coil->posP4;
    const double d = distance(C, P);
    if (d * d < 1e-100) {
      onCentre = true;
      return;
    }
    for (int k = 0; k < 3; ++k) s.locSphP4[k] = P[k] + (C[k] - P[k]) / d * coilSphereDist;
    s.locSphP4[3] = d;
    ++count;
  });
  if (onCentre) {
    AfxMessageBox("Distance between coil and sphere center almost zero", MB_OK);
    return 0;
  }
  return count;
}

int CMDataForward02PreFwdProcess::_04setHeadShape2LocalSpheres() {
  if (fwChnl == nullptr || fwChnl->records == nullptr || headShape.empty()) return 0;
  int fitted = 0;
  std::vector<const double*> near;
  forEachSensor([&](CMEGSensorqv& s, CForwardC0SnsCoilsqv&) {
    const CBscMagSnsqv* coil = s.getCoil(0);
    if (coil == nullptr) return;
    near.clear();
    for (size_t i = 0; i + 2 < headShape.size(); i += 3) {
      if (distance(&headShape[i], coil->posP4) <= kHeadShapePatch) near.push_back(&headShape[i]);
    }
    double c[3], r = 0.0;
    // A fit that leaves the coil inside its sphere models no head under the coil.
    if (static_cast<int>(near.size()) < kHeadShapeMinPoints || !fitSphere(near, c, r) || distance(c, coil->posP4) <= r)
      return;
    for (int k = 0; k < 3; ++k) s.locSphP4[k] = c[k];
    s.locSphP4[3] = r;
    ++fitted;
  });
  return fitted;
}

int CMDataForward02PreFwdProcess::voxelTest(const ANA_VOLMX& v, const double* p) {
  auto index = [](double x, double origin, double step, int64_t count) {
    const double t = (x - origin) / step;
    if (!(t > 0.0)) return int64_t{0};
    if (t >= static_cast<double>(count - 1)) return count - 1;
    return static_cast<int64_t>(t);
  };
  const int64_t ix = index(p[0], v.originX, v.stepX, v.countX);
  const int64_t iy = index(p[1], v.originY, v.stepY, v.countY);
  const int64_t iz = index(p[2], v.originZ, v.stepZ, v.countZ);
  const uint16_t w = v.voxels[static_cast<size_t>((ix * v.countY + iy) * v.countZ + iz)];
  const int g = w & 0x0FFF, m = w >> 12;
  int g2 = 0;
  switch (v.testMode) {
    case 100: g2 = g; break;
    case 101: g2 = m != 0 ? g : 0; break;
    case 102: g2 = m >= 1 && m <= 3 ? g : 0; break;
    case 103: g2 = m == 1 ? g : 0; break;
    case 104: return m == 2 ? 1 : 0;
    case 105: g2 = m == 3 ? g : 0; break;
    case 106: g2 = m == 4 ? g : 0; break;
    case 107: g2 = m != 1 ? g : 0; break;
    case 108: g2 = m != 2 ? g : 0; break;
    case 109: g2 = m != 3 ? g : 0; break;
    case 110: g2 = m != 4 ? g : 0; break;
    case 111: g2 = m == 0 ? g : 0; break;
    default: return 0;
  }
  const int t = g2 <= v.grayMax ? g2 : 0;
  return t >= v.grayMin ? t : 0;
}

int CMDataForward02PreFwdProcess::_06stencilSrc2dewar() {
  if (!partsForSteps() || !fwChnl->updateDewarCnt()) return 0;
  const double C[3] = {fwChnl->dewarSphere.centreX, fwChnl->dewarSphere.centreY, fwChnl->dewarSphere.centreZ};
  for (int64_t s = 0; s < numSrc; ++s) {
    CFISrcSnsLf& h = voxSnsLfx[s];
    const CBscMagSnsqv* coil = fwChnl->findNearestCoil4Src(&h.srcDipole);
    if (coil == nullptr) {
      h.inUse = 0;
      continue;
    }
    if (distance(coil->posP4, C) < distance(h.srcDipole.pos, C) + coilSourceDist) h.inUse = 0;
  }
  return 1;
}

int CMDataForward02PreFwdProcess::_06stencilSrc2AnaVlm(ANA_VOLMX* volume) {
  if (volume == nullptr) volume = anaVolume;
  if (volume == nullptr) return 0;
  if (volume->volumeSet == 0 || volume->fidCheck == 0) {
    if (AfxMessageBox("It seems MEG/EEG and MRI/CT are not well coregistered! Continue? ", MB_YESNO) != IDYES) return 0;
  }
  if (voxSnsLfx == nullptr) return 0;
  // A volume whose sizes do not describe its voxels tests nothing.
  const ANA_VOLMX& v = *volume;
  if (v.countX <= 0 || v.countY <= 0 || v.countZ <= 0 || !(v.stepX > 0) || !(v.stepY > 0) || !(v.stepZ > 0) ||
      v.voxels.size() / static_cast<size_t>(v.countY) / static_cast<size_t>(v.countZ) < static_cast<size_t>(v.countX))
    return 0;
  int64_t kept = 0;
  for (int64_t s = 0; s < numSrc; ++s) {
    CFISrcSnsLf& h = voxSnsLfx[s];
    if (voxelTest(v, h.srcDipole.pos) != 0) {
      if (h.inUse == 1) ++kept;
    } else {
      h.inUse = 0;
    }
  }
  if (kept == 0) {
    AfxMessageBox("No qualified source cube!?", MB_OK);
    return 0;
  }
  return 1;
}

int CMDataForward02PreFwdProcess::_06wrapCntSrcZero() {
  if (voxSnsLfx == nullptr || fwChnl == nullptr || fwChnl->records == nullptr) return 0;
  wrapCentreHolders();
  return 1;
}

int CMDataForward02PreFwdProcess::_07shiftGlobCnt4SrcSnsSphere() {
  if (!partsForSteps()) return 0;
  const double C[3] = {lfSphere.centreX, lfSphere.centreY, lfSphere.centreZ};
  shiftHolders(C);
  forEachSensor([&](CMEGSensorqv& s, CForwardC0SnsCoilsqv&) {
    forEachCoil(s, [&](CBscMagSnsqv& c) { c.setCoilPosition(c.posP4[0] - C[0], c.posP4[1] - C[1], c.posP4[2] - C[2]); });
    for (int k = 0; k < 3; ++k) s.locSphP4[k] -= C[k];
  });
  for (int k = 0; k < 3; ++k) fwChnl->shift[k] += C[k];
  lfSphere.centreX -= C[0];
  lfSphere.centreY -= C[1];
  lfSphere.centreZ -= C[2];
  return 1;
}

int CMDataForward02PreFwdProcess::_08changeCoord4SrcSnsSphere_matlab() {
  if (fwChnl == nullptr || voxSnsLfx == nullptr || fwPos == nullptr) return 0;
  holdersToMatlab();
  if (fwChnl->coordState == 0 && fwChnl->records != nullptr) {
    forEachSensor([](CMEGSensorqv& s, CForwardC0SnsCoilsqv&) {
      forEachCoil(s, [](CBscMagSnsqv& c) {
        CVector02Mas::xyzIOpenGL2Matlab(c.posP4);
        CVector02Mas::xyzIOpenGL2Matlab(c.oriP4);
        c.ptsReady = 0;
      });
      CVector02Mas::xyzIOpenGL2Matlab(s.locSphP4);
    });
    fwChnl->coordState = 1;
  }
  if (lfSphere.sphereFlag1 == 0) {
    double c[3] = {lfSphere.centreX, lfSphere.centreY, lfSphere.centreZ};
    CVector02Mas::xyzIOpenGL2Matlab(c);
    lfSphere.centreX = c[0], lfSphere.centreY = c[1], lfSphere.centreZ = c[2];
    lfSphere.sphereFlag1 = 1;
  }
  return 1;
}

namespace {

// Multiplies (or divides) the lengths of the sensor copies by f: coil centres (with the fourth
// value), coil radii, which the integration points are made from, and the local spheres. The
// integration points no longer fit.
void scaleSensors(CForwardChnlqv& set, double f, bool divide) {
  auto apply = [f, divide](double& v) { v = divide ? v / f : v * f; };
  for (int64_t j = 0; j < set.numChnl; ++j) {
    CMEGSensorqv* s = set.records[j].sensor;
    if (s == nullptr) continue;
    forEachCoil(*s, [&](CBscMagSnsqv& c) {
      for (double& v : c.posP4) apply(v);
      apply(c.coilRadius);
      c.ptsReady = 0;
    });
    for (double& v : s->locSphP4) apply(v);
  }
}

}  // namespace

int CMDataForward02PreFwdProcess::_08changeSpatUnit4SrcSnsSphere_Meter() {
  if (fwChnl == nullptr || voxSnsLfx == nullptr || fwPos == nullptr) return 0;
  scaleHolders();
  if (fwChnl->unitState == 0 && fwChnl->records != nullptr) {
    scaleSensors(*fwChnl, unitFactor, false);
    fwChnl->unitState = 2;
  }
  if (lfSphere.sphereFlag2 == 0) {
    lfSphere.centreX *= unitFactor;
    lfSphere.centreY *= unitFactor;
    lfSphere.centreZ *= unitFactor;
    lfSphere.radius *= unitFactor;
    lfSphere.sphereFlag2 = 2;
  }
  return 1;
}

void CMDataForward02PreFwdProcess::restoreSensorCopies() {
  if (fwChnl == nullptr || fwChnl->records == nullptr) return;
  CForwardChnlqv& set = *fwChnl;
  if (set.coordState == 1) {
    forEachSensor([](CMEGSensorqv& s, CForwardC0SnsCoilsqv&) {
      forEachCoil(s, [](CBscMagSnsqv& c) {
        CVector02Mas::xyzIMatlab2OpenGL(c.posP4);
        CVector02Mas::xyzIMatlab2OpenGL(c.oriP4);
        c.ptsReady = 0;
      });
      CVector02Mas::xyzIMatlab2OpenGL(s.locSphP4);
    });
    set.coordState = 0;
  }
  if (set.unitState == 2) {
    scaleSensors(set, unitFactor, true);
    set.unitState = 0;
  }
  const double* d = set.shift;
  if (d[0] != 0.0 || d[1] != 0.0 || d[2] != 0.0) {
    forEachSensor([d](CMEGSensorqv& s, CForwardC0SnsCoilsqv&) {
      forEachCoil(s, [d](CBscMagSnsqv& c) { c.setCoilPosition(c.posP4[0] + d[0], c.posP4[1] + d[1], c.posP4[2] + d[2]); });
      for (int k = 0; k < 3; ++k) s.locSphP4[k] += d[k];
    });
    set.shift[0] = set.shift[1] = set.shift[2] = 0.0;
  }
}

int CMDataForward02PreFwdProcess::prepare4VoxSnsLfdScan(int components) {
  if (fwPos == nullptr || fwChnl == nullptr) return 0;
  // A preparation starts from the sensor copies as the channel set took them, so that running
  // it again does not move them twice.
  restoreSensorCopies();
  int c = std::clamp(components, 1, 3);
  switch (sphereModel) {
    case 1:
      _01setUserSphere2SingleSphere();
      if (!_04setSingleSphere2LocalSpheres()) return 0;
      break;
    case 2:
      // Local spheres fitted to the head shape; without one (or where a fit fails) the single
      // sphere.
      _01setUserSphere2SingleSphere();
      if (!_04setSingleSphere2LocalSpheres()) return 0;
      if (_04setHeadShape2LocalSpheres() > 0) {
        getMeanSphere4SnsLocalSpheres(&meanLocalSphere, &localBox);
        copySphere(lfSphere, meanLocalSphere, fwChnl->coordState, fwChnl->unitState);
      }
      tangential = 0;
      c = 3;
      break;
    case 3:
      // Labelled as a boundary-element model; it computes the single spherical model.
      _01setUserSphere2SingleSphere();
      if (!_04setSingleSphere2LocalSpheres()) return 0;
      tangential = 0;
      c = 3;
      break;
    default:
      if (!fwChnl->updateDewarCnt()) return 0;
      copySphere(lfSphere, fwChnl->dewarSphere, fwChnl->coordState, fwChnl->unitState);
      if (!_04setSingleSphere2LocalSpheres()) return 0;
      break;
  }
  if (!initVoxSnsLfx(-1, -1, c)) return 0;
  if (!_02setSrcPosSnsID2VoxSnsLf()) return 0;
  if (constrained) {
    const int stencil = anaVolume != nullptr && anatomicalScan ? _06stencilSrc2AnaVlm(anaVolume) : _06stencilSrc2dewar();
    if (!stencil || !_06wrapCntSrcZero()) return 0;
  }
  if (centralized && !_07shiftGlobCnt4SrcSnsSphere()) return 0;
  if (coordConvention == 1 && !_08changeCoord4SrcSnsSphere_matlab()) return 0;
  if (toMetre && !_08changeSpatUnit4SrcSnsSphere_Meter()) return 0;
  return 1;
}

int CMDataForward03PostFwdProcess::_21ApplySnsGain(int force) {
  if (force == 0 && applySnsGain == 0) return 0;
  if (numSrc <= 0 || voxSnsLfx == nullptr || numSns <= 0 || fwChnl == nullptr) return 0;
  for (int64_t j = 0; j < numSns && j < voxSnsLfx[0].numSns; ++j) {
    const CMEGSensorqv* s = fwChnl->getMEGSns4ChnlID(voxSnsLfx[0].snsLf[j].chnlID);
    if (s == nullptr || s->getSensorGain() > 0.0) continue;
    for (int64_t src = 0; src < numSrc; ++src) {
      if (j < voxSnsLfx[src].numSns) voxSnsLfx[src].snsLf[j].applyGain2Lf(-1.0);
    }
  }
  return 1;
}

int CMDataForward03PostFwdProcess::_26stencilLf2dewar() {
  if (!partsForSteps() || !fwChnl->updateDewarCnt()) return 0;
  const double C[3] = {fwChnl->dewarSphere.centreX, fwChnl->dewarSphere.centreY, fwChnl->dewarSphere.centreZ};
  // The distance is in millimetres; the sensor copies may be in another unit now.
  const double depth = fwChnl->unitState == 2 ? coilSourceDist * unitFactor : coilSourceDist;
  for (int64_t s = 0; s < numSrc; ++s) {
    CFISrcSnsLf& h = voxSnsLfx[s];
    const CBscMagSnsqv* coil = fwChnl->findNearestCoil4Src(&h.srcDipole);
    if (coil == nullptr) {
      h.inUse = 0;
      continue;
    }
    if (distance(coil->posP4, C) < distance(h.srcDipole.pos, C) + depth) h.resetAllSnsLf2V(0.0);
  }
  return 1;
}

int CMDataForward03PostFwdProcess::_28changeCoord4SrcSnsSphere_openGL() {
  if (fwChnl == nullptr || voxSnsLfx == nullptr || fwPos == nullptr) return 0;
  holdersToOpenGL();
  if (fwChnl->coordState == 1 && fwChnl->records != nullptr) {
    forEachSensor([](CMEGSensorqv& s, CForwardC0SnsCoilsqv&) {
      forEachCoil(s, [](CBscMagSnsqv& c) {
        CVector02Mas::xyzIMatlab2OpenGL(c.posP4);
        CVector02Mas::xyzIMatlab2OpenGL(c.oriP4);
        c.ptsReady = 0;
      });
      CVector02Mas::xyzIMatlab2OpenGL(s.locSphP4);
    });
    fwChnl->coordState = 0;
  }
  if (lfSphere.sphereFlag1 == 1) {
    double c[3] = {lfSphere.centreX, lfSphere.centreY, lfSphere.centreZ};
    CVector02Mas::xyzIMatlab2OpenGL(c);
    lfSphere.centreX = c[0], lfSphere.centreY = c[1], lfSphere.centreZ = c[2];
    lfSphere.sphereFlag1 = 0;
  }
  return 1;
}

int CMDataForward03PostFwdProcess::_28changeSpatUnit4SrcSnsSphere_MilliMeter() {
  if (fwChnl == nullptr || voxSnsLfx == nullptr || fwPos == nullptr) return 0;
  unscaleHolders();
  if (fwChnl->unitState == 2 && fwChnl->records != nullptr) {
    scaleSensors(*fwChnl, unitFactor, true);
    fwChnl->unitState = 0;
  }
  if (lfSphere.sphereFlag2 == 2) {
    lfSphere.centreX /= unitFactor;
    lfSphere.centreY /= unitFactor;
    lfSphere.centreZ /= unitFactor;
    lfSphere.radius /= unitFactor;
    lfSphere.sphereFlag2 = 0;
  }
  return 1;
}

int CMDataForward03PostFwdProcess::postScanLfProcess() {
  if (restoreCoord && !_28changeCoord4SrcSnsSphere_openGL()) return 0;
  if (restoreUnit && !_28changeSpatUnit4SrcSnsSphere_MilliMeter()) return 0;
  if (applySnsGain && !_21ApplySnsGain(0)) return 0;
  if (unitLeadfield && !_22unitVoxSnsLf(0)) return 0;
  return 1;
}
