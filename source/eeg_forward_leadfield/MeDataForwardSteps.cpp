// The EEG forward data's preparation and post-processing steps, on electrodes.
#include "source/eeg_forward_leadfield/MeDataForward.h"

#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "outside/matrix/Vector02Mas.h"
#include "outside/matrix/Vector04VUtil.h"

#include <algorithm>
#include <cmath>

namespace {

void copySphere(CSphereqv& to, const CSphereqv& from, int frameState, int unitState) {
  to = from;
  to.sphereFlag1 = frameState;
  to.sphereFlag2 = unitState;
}

double distance(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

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

// The electrode's lengths times (or divided by) f: the four position values and the local
// sphere (centre and radius).
void scaleElectrode(CEEGelectrodeqv& e, double f, bool divide) {
  auto apply = [f, divide](double& v) { v = divide ? v / f : v * f; };
  for (double& v : e.position) apply(v);
  for (double& v : e.auxVector) apply(v);
}

}  // namespace

bool CMeDataForward02PreFwdProcess::partsForSteps() const {
  return fwChnl != nullptr && fwChnl->records != nullptr && voxSnsLfx != nullptr && fwPos != nullptr;
}

int CMeDataForward02PreFwdProcess::_01setDewarCnt2SingleSphere(bool update) {
  if (fwChnl == nullptr) return 0;
  if (update) fwChnl->updateDewarCnt();
  copySphere(lfSphere, fwChnl->dewarSphere, fwChnl->coordState, fwChnl->unitState);
  return 1;
}

int CMeDataForward02PreFwdProcess::_01setMeanLocSph2SingleSphere(bool update) {
  if (fwChnl == nullptr) return 0;
  if (update) getMeanSphere4SnsLocalSpheres(&meanLocalSphere, &localBox);
  copySphere(lfSphere, meanLocalSphere, fwChnl->coordState, fwChnl->unitState);
  return 1;
}

int CMeDataForward02PreFwdProcess::_01setUserSphere2SingleSphere() {
  copySphere(lfSphere, userSphere, 0, 0);
  return 1;
}

int CMeDataForward02PreFwdProcess::_02setSrcPosSnsID2VoxSnsLf() {
  if (!partsForSteps() || fwPos->pos == nullptr) return 0;
  const int64_t n = std::min(numSrc, fwPos->getTotalSrc());
  for (int64_t s = 0; s < n; ++s) {
    CFISrcElectrodeLf& h = voxSnsLfx[s];
    for (int k = 0; k < 3; ++k) h.srcDipole.pos[k] = fwPos->pos[s][k];
    h.srcDipole.kind = 3;
    h.inUse = 1;
    h.coordState = h.unitState = 0;
    int64_t j = 0;
    for (int64_t c = 0; c < fwChnl->numChnl && j < h.numSns; ++c) {
      const CForwardC0Electrodeqv& r = fwChnl->records[c];
      if (!r.isEEGMeasureSns()) continue;
      CFiElectrodeLf& rec = h.snsLf[j];
      rec.chnlID = r.chnlID;
      rec.snsID = j;
      for (int64_t k = 0; k < std::min(numLf, rec.numLf); ++k) rec.lf[k] = 0.0;
      ++j;
    }
  }
  return 1;
}

int CMeDataForward02PreFwdProcess::_04setSingleSphere2LocalSpheres() {
  if (fwChnl == nullptr || fwChnl->records == nullptr) return 0;
  int count = 0;
  forEachElectrode([&](CEEGelectrodeqv& e, CForwardC0Electrodeqv&) {
    e.auxVector[0] = lfSphere.centreX;
    e.auxVector[1] = lfSphere.centreY;
    e.auxVector[2] = lfSphere.centreZ;
    e.auxVector[3] = lfSphere.radius;
    ++count;
  });
  return count;
}

int CMeDataForward02PreFwdProcess::_04setDewarSphCndBnd2LocalSphere(int fromDewar) {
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
  forEachElectrode([&](CEEGelectrodeqv& e, CForwardC0Electrodeqv&) {
    if (onCentre) return;
    const double* P = e.position;
    const double d = distance(C, P);
    if (d * d < 1e-100) {
      onCentre = true;
      return;
    }
    for (int k = 0; k < 3; ++k) e.auxVector[k] = P[k] + (C[k] - P[k]) / d * coilSphereDist;
    e.auxVector[3] = d;
    ++count;
  });
  if (onCentre) {
    AfxMessageBox("Distance between coil and sphere center almost zero", MB_OK);
    return 0;
  }
  return count;
}

int CMeDataForward02PreFwdProcess::_04setHeadShape2LocalSpheres() {
  if (fwChnl == nullptr || fwChnl->records == nullptr || headShape.empty()) return 0;
  int fitted = 0;
  std::vector<const double*> near;
  forEachElectrode([&](CEEGelectrodeqv& e, CForwardC0Electrodeqv&) {
    near.clear();
    for (size_t i = 0; i + 2 < headShape.size(); i += 3) {
      if (distance(&headShape[i], e.position) <= kHeadShapePatch) near.push_back(&headShape[i]);
    }
    double c[3], r = 0.0;
    if (static_cast<int>(near.size()) < kHeadShapeMinPoints || !fitSphere(near, c, r)) return;
    for (int k = 0; k < 3; ++k) e.auxVector[k] = c[k];
    e.auxVector[3] = r;
    ++fitted;
  });
  return fitted;
}

int CMeDataForward02PreFwdProcess::_06stencilSrc2dewar() {
  if (!partsForSteps() || !fwChnl->updateDewarCnt()) return 0;
  const double C[3] = {fwChnl->dewarSphere.centreX, fwChnl->dewarSphere.centreY, fwChnl->dewarSphere.centreZ};
  for (int64_t s = 0; s < numSrc; ++s) {
    CFISrcElectrodeLf& h = voxSnsLfx[s];
    const CEEGelectrodeqv* e = fwChnl->findNearestElectrode4Src(&h.srcDipole);
    if (e == nullptr) {
      h.inUse = 0;
      continue;
    }
    if (distance(e->position, C) < distance(h.srcDipole.pos, C) + coilSourceDist) h.inUse = 0;
  }
  return 1;
}

int CMeDataForward02PreFwdProcess::_06wrapCntSrcZero() {
  if (voxSnsLfx == nullptr || fwChnl == nullptr || fwChnl->records == nullptr) return 0;
  wrapCentreHolders();
  return 1;
}

int CMeDataForward02PreFwdProcess::_07shiftGlobCnt4SrcSnsSphere() {
  if (!partsForSteps()) return 0;
  const double C[3] = {lfSphere.centreX, lfSphere.centreY, lfSphere.centreZ};
  shiftHolders(C);
  forEachElectrode([&](CEEGelectrodeqv& e, CForwardC0Electrodeqv&) {
    for (int k = 0; k < 3; ++k) {
      e.position[k] -= C[k];
      e.auxVector[k] -= C[k];
    }
  });
  for (int k = 0; k < 3; ++k) fwChnl->shift[k] += C[k];
  lfSphere.centreX -= C[0];
  lfSphere.centreY -= C[1];
  lfSphere.centreZ -= C[2];
  return 1;
}

int CMeDataForward02PreFwdProcess::_08changeCoord4SrcSnsSphere_matlab() {
  if (fwChnl == nullptr || voxSnsLfx == nullptr || fwPos == nullptr) return 0;
  holdersToMatlab();
  if (fwChnl->coordState == 0 && fwChnl->records != nullptr) {
    forEachElectrode([](CEEGelectrodeqv& e, CForwardC0Electrodeqv&) {
      CVector02Mas::xyzIOpenGL2Matlab(e.position);
      CVector02Mas::xyzIOpenGL2Matlab(e.direction);
      CVector02Mas::xyzIOpenGL2Matlab(e.auxVector);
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

int CMeDataForward02PreFwdProcess::_08changeSpatUnit4SrcSnsSphere_Meter() {
  if (fwChnl == nullptr || voxSnsLfx == nullptr || fwPos == nullptr) return 0;
  scaleHolders();
  if (fwChnl->unitState == 0 && fwChnl->records != nullptr) {
    forEachElectrode([this](CEEGelectrodeqv& e, CForwardC0Electrodeqv&) { scaleElectrode(e, unitFactor, false); });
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

void CMeDataForward02PreFwdProcess::restoreSensorCopies() {
  if (fwChnl == nullptr || fwChnl->records == nullptr) return;
  CForwardChnlEegqv& set = *fwChnl;
  if (set.coordState == 1) {
    forEachElectrode([](CEEGelectrodeqv& e, CForwardC0Electrodeqv&) {
      CVector02Mas::xyzIMatlab2OpenGL(e.position);
      CVector02Mas::xyzIMatlab2OpenGL(e.direction);
      CVector02Mas::xyzIMatlab2OpenGL(e.auxVector);
    });
    set.coordState = 0;
  }
  if (set.unitState == 2) {
    forEachElectrode([this](CEEGelectrodeqv& e, CForwardC0Electrodeqv&) { scaleElectrode(e, unitFactor, true); });
    set.unitState = 0;
  }
  const double* d = set.shift;
  if (d[0] != 0.0 || d[1] != 0.0 || d[2] != 0.0) {
    forEachElectrode([d](CEEGelectrodeqv& e, CForwardC0Electrodeqv&) {
      for (int k = 0; k < 3; ++k) {
        e.position[k] += d[k];
        e.auxVector[k] += d[k];
      }
    });
    set.shift[0] = set.shift[1] = set.shift[2] = 0.0;
  }
}

int CMeDataForward02PreFwdProcess::prepare4VoxSnsLfdScan(int components) {
  if (fwPos == nullptr || fwChnl == nullptr) return 0;
  // A preparation starts from the electrode copies as the channel set took them.
  restoreSensorCopies();
  int c = std::clamp(components, 1, 3);
  switch (sphereModel) {
    case 0:
      if (!fwChnl->updateDewarCnt()) return 0;
      copySphere(lfSphere, fwChnl->dewarSphere, fwChnl->coordState, fwChnl->unitState);
      if (!_04setSingleSphere2LocalSpheres()) return 0;
      break;
    case 1:
      _01setUserSphere2SingleSphere();
      if (!_04setSingleSphere2LocalSpheres()) return 0;
      break;
    case 2:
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
      // Labelled "Boundary"; it computes the single spherical model.
      _01setUserSphere2SingleSphere();
      if (!_04setSingleSphere2LocalSpheres()) return 0;
      tangential = 0;
      c = 3;
      break;
    default:
      AfxMessageBox("wrong sphere model!", MB_OK);
      return 0;
  }
  if (!initVoxSnsLfx(-1, -1, c)) return 0;
  if (!_02setSrcPosSnsID2VoxSnsLf()) return 0;
  if (constrained && (!_06stencilSrc2dewar() || !_06wrapCntSrcZero())) return 0;
  if (centralized && !_07shiftGlobCnt4SrcSnsSphere()) return 0;
  if (coordConvention == 1 && !_08changeCoord4SrcSnsSphere_matlab()) return 0;
  if (toMetre && !_08changeSpatUnit4SrcSnsSphere_Meter()) return 0;
  return 1;
}

int CMeDataForward03PostFwdProcess::_21ApplySnsGain(int force) {
  if (force == 0 && applySnsGain == 0) return 0;
  return numSrc > 0 && voxSnsLfx != nullptr && numSns > 0 && fwChnl != nullptr ? 1 : 0;
}

int CMeDataForward03PostFwdProcess::_26stencilLf2dewar() {
  if (!partsForSteps() || !fwChnl->updateDewarCnt()) return 0;
  const double C[3] = {fwChnl->dewarSphere.centreX, fwChnl->dewarSphere.centreY, fwChnl->dewarSphere.centreZ};
  const double depth = fwChnl->unitState == 2 ? coilSourceDist * unitFactor : coilSourceDist;
  for (int64_t s = 0; s < numSrc; ++s) {
    CFISrcElectrodeLf& h = voxSnsLfx[s];
    const CEEGelectrodeqv* e = fwChnl->findNearestElectrode4Src(&h.srcDipole);
    if (e == nullptr) {
      h.inUse = 0;
      continue;
    }
    if (distance(e->position, C) < distance(h.srcDipole.pos, C) + depth) h.resetAllSnsLf2V(0.0);
  }
  return 1;
}

int CMeDataForward03PostFwdProcess::_28changeCoord4SrcSnsSphere_openGL() {
  if (fwChnl == nullptr || voxSnsLfx == nullptr || fwPos == nullptr) return 0;
  holdersToOpenGL();
  if (fwChnl->coordState == 1 && fwChnl->records != nullptr) {
    forEachElectrode([](CEEGelectrodeqv& e, CForwardC0Electrodeqv&) {
      CVector02Mas::xyzIMatlab2OpenGL(e.position);
      CVector02Mas::xyzIMatlab2OpenGL(e.direction);
      CVector02Mas::xyzIMatlab2OpenGL(e.auxVector);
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

int CMeDataForward03PostFwdProcess::_28changeSpatUnit4SrcSnsSphere_MilliMeter() {
  if (fwChnl == nullptr || voxSnsLfx == nullptr || fwPos == nullptr) return 0;
  unscaleHolders();
  if (fwChnl->unitState == 2 && fwChnl->records != nullptr) {
    forEachElectrode([this](CEEGelectrodeqv& e, CForwardC0Electrodeqv&) { scaleElectrode(e, unitFactor, true); });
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

int CMeDataForward03PostFwdProcess::postScanLfProcess() {
  if (restoreCoord && !_28changeCoord4SrcSnsSphere_openGL()) return 0;
  if (restoreUnit && !_28changeSpatUnit4SrcSnsSphere_MilliMeter()) return 0;
  if (applySnsGain && !_21ApplySnsGain(0)) return 0;
  if (unitLeadfield && !_22unitVoxSnsLf(0)) return 0;
  return 1;
}
