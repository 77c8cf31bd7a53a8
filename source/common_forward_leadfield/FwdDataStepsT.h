// The operations of the shared forward-data steps template; included by the two libraries
// that instantiate it.
#pragma once

#include "source/common_forward_leadfield/FwdDataSteps.h"
#include "source/common_forward_leadfield/OptionalCopy.h"

#include "afx/MessageBox.h"
#include "outside/matrix/Vector02Mas.h"
#include "outside/matrix/Vector04VUtil.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace fwdsteps {

// The two flags record the frame state and the unit state of the copied numbers. changeFrame and
// changeUnit test them before converting the sphere, so a wrong state here would make them skip a
// needed conversion or do one too many.
inline void copySphere(CSphereqv& to, const CSphereqv& from, int frameState, int unitState) {
  to = from;
  to.sphereFlag1 = frameState;
  to.sphereFlag2 = unitState;
}

// Three-argument std::hypot needs C++17 and avoids overflow in the squares.
inline double distance(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// Least-squares sphere through the points: |p - c|^2 = R^2 solved linearly for c and
// R^2 - |c|^2 about the points' mean. False when the points do not determine a sphere.
inline bool fitSphere(const std::vector<const double*>& points, double centre[3], double& radius) {
  const double n = static_cast<double>(points.size());
  double mean[3] = {0, 0, 0};
  for (const double* p : points)
    for (int k = 0; k < 3; ++k) mean[k] += p[k] / n;
  CVector04VUtil::Matrix a(4, CVector04VUtil::Vector(4, 0.0));
  CVector04VUtil::Vector b(4, 0.0);
  for (const double* p : points) {
    // Coordinates are taken from the mean so that the squares stay small and the equations well
    // scaled even when the points lie far from the origin.
    const double row[4] = {2 * (p[0] - mean[0]), 2 * (p[1] - mean[1]), 2 * (p[2] - mean[2]), 1.0};
    double rhs = 0.0;
    for (int k = 0; k < 3; ++k) rhs += (p[k] - mean[k]) * (p[k] - mean[k]);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) a[i][j] += row[i] * row[j];
      b[i] += row[i] * rhs;
    }
  }
  // The elimination leaves the solution in b: the centre relative to the mean in b[0] to b[2] and
  // R^2 - |c|^2 in b[3]. Points in one plane, for example, give a singular matrix.
  if (!CVector04VUtil::GaussJordan(a, b)) return false;
  // A centre (1, 0, 0) from the mean with b[3] = 24 gives r2 = 25, so the radius is 5.
  const double r2 = b[3] + b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
  // Written as a negated comparison so that a NaN is refused too; centre and radius are left
  // untouched on failure.
  if (!(r2 > 0.0) || !std::isfinite(r2)) return false;
  for (int k = 0; k < 3; ++k) centre[k] = mean[k] + b[k];
  radius = std::sqrt(r2);
  return true;
}

}  // namespace fwdsteps

template <class Kind>
CFwdDataStepsT<Kind>::CFwdDataStepsT(const CFwdDataStepsT& other) : Store(other) {
  copyOwnParts(other);
}

template <class Kind>
CFwdDataStepsT<Kind>& CFwdDataStepsT<Kind>::operator=(const CFwdDataStepsT& other) {
  // Self-assignment returns early, before any owned part is replaced by a copy of itself.
  if (this == &other) return *this;
  Store::operator=(other);
  copyOwnParts(other);
  return *this;
}

template <class Kind>
void CFwdDataStepsT<Kind>::copyOwnParts(const CFwdDataStepsT& other) {
  fwdlf::copyOptional(fwChnl, other.fwChnl);
  fwdlf::copyOptional(fwPos, other.fwPos);
  headShape = other.headShape;
}

template <class Kind>
CFwdDataStepsT<Kind>::~CFwdDataStepsT() {
  this->cleanVoxSnsLfx();
  cleanPos();
  cleanChnl();
}

template <class Kind>
int CFwdDataStepsT<Kind>::cleanPos() {
  delete fwPos;
  fwPos = nullptr;
  return 1;
}

template <class Kind>
int CFwdDataStepsT<Kind>::cleanChnl() {
  delete fwChnl;
  fwChnl = nullptr;
  return 1;
}

// Reads 3 * count doubles from xyz and copies them. The old shape is dropped first, so after a
// failed allocation there is no shape rather than the earlier one. Removing the shape counts as
// success.
template <class Kind>
int CFwdDataStepsT<Kind>::setHeadShape(const double* xyz, int64_t count) {
  headShape.clear();
  if (xyz == nullptr || count <= 0) return 1;
  try {
    headShape.assign(xyz, xyz + 3 * count);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

template <class Kind>
int64_t CFwdDataStepsT<Kind>::getNumChnl() const {
  return fwChnl ? fwChnl->numChnl : 0;
}

template <class Kind>
typename Kind::Chnl* CFwdDataStepsT<Kind>::getFwChnl(bool create) {
  if (!create) return fwChnl;
  if (fwChnl == nullptr) fwChnl = new (std::nothrow) Chnl;
  if (fwChnl == nullptr) return nullptr;
  // These settings are reset on every call with create, also for a set that already exists; its
  // records stay as they are.
  fwChnl->dataset = nullptr;
  fwChnl->trial = nullptr;
  fwChnl->goodOnly = 1;
  fwChnl->useRef = 0;
  fwChnl->dataKind = 0;
  return fwChnl;
}

template <class Kind>
typename Kind::Record* CFwdDataStepsT<Kind>::getFwChSC() const {
  return fwChnl ? fwChnl->records : nullptr;
}

template <class Kind>
CForwardSrcqv* CFwdDataStepsT<Kind>::getFwPos(bool create) {
  if (fwPos == nullptr && create) fwPos = new (std::nothrow) CForwardSrcqv;
  return fwPos;
}

template <class Kind>
CGrid3D* CFwdDataStepsT<Kind>::getGrid3D() const {
  return fwPos ? fwPos->getGrid3D() : nullptr;
}

template <class Kind>
int CFwdDataStepsT<Kind>::initFwdChn(CMEGDataqv* data, CMDTrialqv* trial, int dataKind, int goodOnly, int useRef) {
  if (fwChnl == nullptr) fwChnl = new (std::nothrow) Chnl;
  if (fwChnl == nullptr) return 0;
  // numSns is changed only after initChnl succeeds, so a failure leaves the earlier count.
  if (!fwChnl->initChnl(data, trial, dataKind, goodOnly, useRef)) return 0;
  numSns = fwChnl->numMea;
  return 1;
}

template <class Kind>
int CFwdDataStepsT<Kind>::initFwdPosGrd(const CGrid3D* grid) {
  if (grid == nullptr) return 0;
  // The comparison has to come before numSrc is overwritten below. Holders of an unchanged count
  // are kept, but they hold the old positions until _02setSrcPosSnsID2VoxSnsLf runs again. If a
  // later step here fails, holders already freed stay freed.
  if (numSrc != grid->total) this->cleanVoxSnsLfx();
  if (getFwPos(true) == nullptr) return 0;
  if (!fwPos->setGrid(grid)) return 0;
  numSrc = fwPos->getTotalSrc();
  return 1;
}

template <class Kind>
int CFwdDataStepsT<Kind>::initFwdPosVsp(CVirtSnsPOXlistqv* list) {
  if (list == nullptr || list->GetSize() == 0) return 0;
  if (numSrc != list->GetSize()) this->cleanVoxSnsLfx();
  if (getFwPos(true) == nullptr) return 0;
  if (!fwPos->setVirtSnsPos(list, 3)) return 0;
  numSrc = fwPos->getTotalSrc();
  return 1;
}

template <class Kind>
template <class F>
void CFwdDataStepsT<Kind>::forEachSensor(F f) {
  if (fwChnl == nullptr || fwChnl->records == nullptr) return;
  for (int64_t j = 0; j < fwChnl->numChnl; ++j) {
    Record& r = fwChnl->records[j];
    if (Sensor* s = Kind::sensorOf(r)) f(*s, r);
  }
}

template <class Kind>
int64_t CFwdDataStepsT<Kind>::getMeanSphere4SnsLocalSpheres(CSphereqv* out, CGrid3D* box) {
  // Only measuring sensors enter the mean. Centres (0, 0, 40) and (4, 0, 50) give the mean (2, 0,
  // 45) and a box from 0 to 4, 0 to 0 and 40 to 50. Without a measuring sensor, out is left zeroed
  // and box unchanged.
  if (fwChnl == nullptr || fwChnl->records == nullptr || fwChnl->numChnl <= 0 || out == nullptr) return 0;
  out->zeroSphere();
  double sum[3] = {0, 0, 0};
  int64_t count = 0;
  forEachSensor([&](Sensor& s, Record& r) {
    if (!Kind::isMeasuring(r)) return;
    const double* c = Kind::localSphere(s);
    for (int k = 0; k < 3; ++k) sum[k] += c[k];
    if (box != nullptr) {
      // The first measuring sensor sets both corners, so values left in the box by an earlier call
      // do not widen it.
      if (count == 0) {
        box->startX = box->endX = c[0];
        box->startY = box->endY = c[1];
        box->startZ = box->endZ = c[2];
      } else {
        box->startX = std::min(box->startX, c[0]);
        box->startY = std::min(box->startY, c[1]);
        box->startZ = std::min(box->startZ, c[2]);
        box->endX = std::max(box->endX, c[0]);
        box->endY = std::max(box->endY, c[1]);
        box->endZ = std::max(box->endZ, c[2]);
      }
    }
    ++count;
  });
  if (count == 0) return 0;
  const double n = static_cast<double>(count);
  out->setSphere(sum[0] / n, sum[1] / n, sum[2] / n, box ? box->getRadiusMin0Mean1Max2(0) : 0.0);
  return count;
}

template <class Kind>
bool CFwdDataStepsT<Kind>::partsForSteps() const {
  return fwChnl != nullptr && fwChnl->records != nullptr && voxSnsLfx != nullptr && fwPos != nullptr;
}

template <class Kind>
int CFwdDataStepsT<Kind>::_01setDewarCnt2SingleSphere(bool update) {
  if (fwChnl == nullptr) return 0;
  if (update) fwChnl->updateDewarCnt();
  fwdsteps::copySphere(lfSphere, fwChnl->dewarSphere, fwChnl->coordState, fwChnl->unitState);
  return 1;
}

template <class Kind>
int CFwdDataStepsT<Kind>::_01setMeanLocSph2SingleSphere(bool update) {
  if (fwChnl == nullptr) return 0;
  if (update) getMeanSphere4SnsLocalSpheres(&meanLocalSphere, &localBox);
  fwdsteps::copySphere(lfSphere, meanLocalSphere, fwChnl->coordState, fwChnl->unitState);
  return 1;
}

template <class Kind>
int CFwdDataStepsT<Kind>::_01setUserSphere2SingleSphere() {
  // The user sphere is marked as system frame and millimetres, so the sensor copies must be in
  // state 0 when it is handed to them; prepareScan sees to that by restoring them first.
  fwdsteps::copySphere(lfSphere, userSphere, 0, 0);
  return 1;
}

template <class Kind>
int CFwdDataStepsT<Kind>::_02setSrcPosSnsID2VoxSnsLf() {
  if (!partsForSteps() || fwPos->pos == nullptr) return 0;
  // The smaller count keeps s inside both the holder array and the position array.
  const int64_t n = std::min(numSrc, fwPos->getTotalSrc());
  for (int64_t s = 0; s < n; ++s) {
    Holder& h = voxSnsLfx[s];
    for (int k = 0; k < 3; ++k) h.srcDipole.pos[k] = fwPos->pos[s][k];
    h.srcDipole.kind = 3;
    // Puts back into use sources that an earlier stencil took out, so this step has to run before
    // the stencil steps.
    h.inUse = 1;
    h.coordState = h.unitState = 0;
    // j counts measuring records while c counts all of them. If record 0 does not measure and
    // records 1 and 2 do, they fill snsLf[0] and snsLf[1]. The bound on h.numSns stops the loop
    // from writing past the holder's records.
    int64_t j = 0;
    for (int64_t c = 0; c < fwChnl->numChnl && j < h.numSns; ++c) {
      const Record& r = fwChnl->records[c];
      if (!Kind::isMeasuring(r)) continue;
      auto& rec = h.snsLf[j];
      rec.chnlID = r.chnlID;
      rec.snsID = j;
      for (int64_t k = 0; k < std::min(numLf, rec.numLf); ++k) rec.lf[k] = 0.0;
      ++j;
    }
  }
  return 1;
}

template <class Kind>
int CFwdDataStepsT<Kind>::_04setSingleSphere2LocalSpheres() {
  if (fwChnl == nullptr || fwChnl->records == nullptr) return 0;
  int count = 0;
  // Sensors that do not measure get the sphere too. A count of 0 means there is no sensor copy,
  // which prepareScan treats as failure.
  forEachSensor([&](Sensor& s, Record&) {
    double* sphere = Kind::localSphere(s);
    sphere[0] = lfSphere.centreX;
    sphere[1] = lfSphere.centreY;
    sphere[2] = lfSphere.centreZ;
    sphere[3] = lfSphere.radius;
    ++count;
  });
  return count;
}

template <class Kind>
int CFwdDataStepsT<Kind>::_04setDewarSphCndBnd2LocalSphere(int fromDewar) {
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
  forEachSensor([&](Sensor& s, Record&) {
    // The loop cannot be left early, so once a position at the centre is found the null pointer
    // makes the remaining sensors pass through unchanged. Sensors handled before it keep their new
    // spheres.
    const double* P = onCentre ? nullptr : Kind::firstPosition(s);
    if (P == nullptr) return;
    const double d = fwdsteps::distance(C, P);
    // Guards the division by d below.
    if (d * d < 1e-100) {
      onCentre = true;
      return;
    }
    double* sphere = Kind::localSphere(s);
    // For a position (0, 0, 120), C at the origin and coilSphereDist 12, d is 120, the local
    // centre becomes (0, 0, 108) and the radius 120.
    for (int k = 0; k < 3; ++k) sphere[k] = P[k] + (C[k] - P[k]) / d * coilSphereDist;
    sphere[3] = d;
    ++count;
  });
  if (onCentre) {
    AfxMessageBox("Distance between coil and sphere center almost zero", MB_OK);
    return 0;
  }
  return count;
}

template <class Kind>
int CFwdDataStepsT<Kind>::_04setHeadShape2LocalSpheres() {
  // Distances are taken between head-shape points and sensor positions, so the copies must still
  // be in the frame and unit of the sources. A sensor that is passed over keeps the sphere it had,
  // which is why the single sphere is set before this step.
  if (fwChnl == nullptr || fwChnl->records == nullptr || headShape.empty()) return 0;
  int fitted = 0;
  std::vector<const double*> near;
  forEachSensor([&](Sensor& s, Record&) {
    const double* P = Kind::firstPosition(s);
    if (P == nullptr) return;
    near.clear();
    for (size_t i = 0; i + 2 < headShape.size(); i += 3) {
      // Pointers into headShape are collected, not copies, so the vector must not change while the
      // fits run.
      if (fwdsteps::distance(&headShape[i], P) <= kHeadShapePatch) near.push_back(&headShape[i]);
    }
    double c[3], r = 0.0;
    if (static_cast<int>(near.size()) < kHeadShapeMinPoints || !fwdsteps::fitSphere(near, c, r)) return;
    // A first position on or inside the fitted sphere is refused for kinds that need it outside:
    // with r = 80, a distance of 80 is refused and 81 accepted.
    if (Kind::kFitLeavesPointOutside && fwdsteps::distance(c, P) <= r) return;
    double* sphere = Kind::localSphere(s);
    for (int k = 0; k < 3; ++k) sphere[k] = c[k];
    sphere[3] = r;
    ++fitted;
  });
  return fitted;
}

template <class Kind>
int CFwdDataStepsT<Kind>::_06wrapCntSrcZero() {
  if (voxSnsLfx == nullptr || fwChnl == nullptr || fwChnl->records == nullptr) return 0;
  this->wrapCentreHolders();
  return 1;
}

template <class Kind>
int CFwdDataStepsT<Kind>::_07shiftGlobCnt4SrcSnsSphere() {
  if (!partsForSteps()) return 0;
  // C is a copy because lfSphere itself changes below. Afterwards the sphere centre is the origin,
  // so a second call moves nothing.
  const double C[3] = {lfSphere.centreX, lfSphere.centreY, lfSphere.centreZ};
  this->shiftHolders(C);
  const double back[3] = {-C[0], -C[1], -C[2]};
  forEachSensor([&](Sensor& s, Record&) { Kind::move(s, back); });
  // The offset is added up, not overwritten, so that restoreSensorCopies can undo all centring at
  // once. It is recorded in the frame and unit the copies have at this moment.
  for (int k = 0; k < 3; ++k) fwChnl->shift[k] += C[k];
  lfSphere.centreX -= C[0];
  lfSphere.centreY -= C[1];
  lfSphere.centreZ -= C[2];
  return 1;
}

template <class Kind>
void CFwdDataStepsT<Kind>::scaleSensors(double f, bool divide) {
  forEachSensor([f, divide](Sensor& s, Record&) { Kind::scale(s, f, divide); });
}

template <class Kind>
template <class Near>
int CFwdDataStepsT<Kind>::forSourcesNearDewar(double depth, Near near) {
  // The dewar centre is refreshed from the channel set first. Holders, sensor copies and depth
  // must share one frame, unit and centring for the comparison to mean anything.
  if (!partsForSteps() || !fwChnl->updateDewarCnt()) return 0;
  const double C[3] = {fwChnl->dewarSphere.centreX, fwChnl->dewarSphere.centreY, fwChnl->dewarSphere.centreZ};
  for (int64_t s = 0; s < numSrc; ++s) {
    Holder& h = voxSnsLfx[s];
    const double* P = Kind::nearestPosition(*fwChnl, &h.srcDipole);
    if (P == nullptr) {
      h.inUse = 0;
      continue;
    }
    // With depth 16 and the nearest sensor 100 from the centre, a source at 90 is passed to near
    // (100 < 106), while one at 80 is not (100 < 96 fails).
    if (fwdsteps::distance(P, C) < fwdsteps::distance(h.srcDipole.pos, C) + depth) near(h);
  }
  return 1;
}

template <class Kind>
int CFwdDataStepsT<Kind>::_06stencilSrc2dewar() {
  return forSourcesNearDewar(coilSourceDist, [](Holder& h) { h.inUse = 0; });
}

template <class Kind>
int CFwdDataStepsT<Kind>::_26stencilLf2dewar() {
  // The distance is in millimetres; the sensor copies may be in another unit now.
  const double depth = fwChnl != nullptr && fwChnl->unitState == 2 ? coilSourceDist * unitFactor : coilSourceDist;
  // Sources near the sensors keep their place and in-use mark; only their lead fields become 0.
  return forSourcesNearDewar(depth, [](Holder& h) { h.resetAllSnsLf2V(0.0); });
}

template <class Kind>
int CFwdDataStepsT<Kind>::changeFrame(bool toMatlab) {
  // Holders, sensor copies and lead-field sphere each carry their own state, so a part already in
  // the target frame is left alone and the call still returns 1.
  if (fwChnl == nullptr || voxSnsLfx == nullptr || fwPos == nullptr) return 0;
  const int from = toMatlab ? 0 : 1;
  if (toMatlab) {
    this->holdersToMatlab();
  } else {
    this->holdersToOpenGL();
  }
  if (fwChnl->coordState == from && fwChnl->records != nullptr) {
    forEachSensor([toMatlab](Sensor& s, Record&) { toMatlab ? Kind::toMatlab(s) : Kind::toOpenGL(s); });
    fwChnl->coordState = 1 - from;
  }
  if (lfSphere.sphereFlag1 == from) {
    double c[3] = {lfSphere.centreX, lfSphere.centreY, lfSphere.centreZ};
    if (toMatlab) {
      CVector02Mas::xyzIOpenGL2Matlab(c);
    } else {
      CVector02Mas::xyzIMatlab2OpenGL(c);
    }
    lfSphere.centreX = c[0], lfSphere.centreY = c[1], lfSphere.centreZ = c[2];
    lfSphere.sphereFlag1 = 1 - from;
  }
  return 1;
}

template <class Kind>
int CFwdDataStepsT<Kind>::changeUnit(bool toScaled) {
  if (fwChnl == nullptr || voxSnsLfx == nullptr || fwPos == nullptr) return 0;
  // The unit states are 0 and 2, so 2 - from gives the other one.
  const int from = toScaled ? 0 : 2;
  if (toScaled) {
    this->scaleHolders();
  } else {
    this->unscaleHolders();
  }
  if (fwChnl->unitState == from && fwChnl->records != nullptr) {
    scaleSensors(unitFactor, !toScaled);
    fwChnl->unitState = 2 - from;
  }
  if (lfSphere.sphereFlag2 == from) {
    for (double* v : {&lfSphere.centreX, &lfSphere.centreY, &lfSphere.centreZ, &lfSphere.radius})
      *v = toScaled ? *v * unitFactor : *v / unitFactor;
    lfSphere.sphereFlag2 = 2 - from;
  }
  return 1;
}

template <class Kind>
int CFwdDataStepsT<Kind>::_08changeCoord4SrcSnsSphere_matlab() {
  return changeFrame(true);
}

template <class Kind>
int CFwdDataStepsT<Kind>::_08changeSpatUnit4SrcSnsSphere_Meter() {
  return changeUnit(true);
}

template <class Kind>
int CFwdDataStepsT<Kind>::_28changeCoord4SrcSnsSphere_openGL() {
  return changeFrame(false);
}

template <class Kind>
int CFwdDataStepsT<Kind>::_28changeSpatUnit4SrcSnsSphere_MilliMeter() {
  return changeUnit(false);
}

template <class Kind>
void CFwdDataStepsT<Kind>::restoreSensorCopies() {
  // Undoes the preparation in reverse: the shift was recorded before the frame and unit changes,
  // so it can be added back only after both are undone. The lead-field sphere and the holders need
  // no restoring, since prepareScan sets them anew.
  if (fwChnl == nullptr || fwChnl->records == nullptr) return;
  Chnl& set = *fwChnl;
  if (set.coordState == 1) {
    forEachSensor([](Sensor& s, Record&) { Kind::toOpenGL(s); });
    set.coordState = 0;
  }
  if (set.unitState == 2) {
    scaleSensors(unitFactor, true);
    set.unitState = 0;
  }
  // d points into the set's own shift, which is why it is zeroed only after the sensors have
  // moved.
  const double* d = set.shift;
  if (d[0] != 0.0 || d[1] != 0.0 || d[2] != 0.0) {
    forEachSensor([d](Sensor& s, Record&) { Kind::move(s, d); });
    set.shift[0] = set.shift[1] = set.shift[2] = 0.0;
  }
}

template <class Kind>
template <class Stencil>
int CFwdDataStepsT<Kind>::prepareScan(int components, Stencil stencil) {
  if (fwPos == nullptr || fwChnl == nullptr) return 0;
  // A preparation starts from the sensor copies as the channel set took them, so that running
  // it again does not move them twice.
  restoreSensorCopies();
  // 0 components become 1 and 5 become 3; models 2 and 3 override the result with 3.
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
      // With at least one fitted sensor the lead-field sphere becomes the mean of the local
      // spheres, in which unfitted sensors still count with the user sphere. With none fitted it
      // stays the user sphere.
      if (_04setHeadShape2LocalSpheres() > 0) {
        getMeanSphere4SnsLocalSpheres(&meanLocalSphere, &localBox);
        fwdsteps::copySphere(lfSphere, meanLocalSphere, fwChnl->coordState, fwChnl->unitState);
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
      if (Kind::kKnownModelsOnly && sphereModel != 0) {
        AfxMessageBox("wrong sphere model!", MB_OK);
        return 0;
      }
      if (!fwChnl->updateDewarCnt()) return 0;
      fwdsteps::copySphere(lfSphere, fwChnl->dewarSphere, fwChnl->coordState, fwChnl->unitState);
      if (!_04setSingleSphere2LocalSpheres()) return 0;
      break;
  }
  // The holders are made anew from numSrc and numSns, so earlier lead fields are lost and both
  // counts must be set before this point.
  if (!this->initVoxSnsLfx(-1, -1, c)) return 0;
  if (!_02setSrcPosSnsID2VoxSnsLf()) return 0;
  // The order from here matters: the stencils compare distances in millimetres, and the centring
  // offset must be recorded before frame and unit change. A failure part way leaves the sensor
  // copies as converted so far; the next preparation restores them.
  if (constrained && (!stencil() || !_06wrapCntSrcZero())) return 0;
  if (centralized && !_07shiftGlobCnt4SrcSnsSphere()) return 0;
  if (coordConvention == 1 && !_08changeCoord4SrcSnsSphere_matlab()) return 0;
  if (toMetre && !_08changeSpatUnit4SrcSnsSphere_Meter()) return 0;
  return 1;
}

template <class Kind>
template <class Gain>
int CFwdDataStepsT<Kind>::postScan(Gain gain) {
  // Frame and unit come back before the gain, and the normalisation comes last so that it scales
  // the values the gain has produced. None of the numbered steps called here adds the centring
  // shift back; that waits for the next preparation.
  if (restoreCoord && !_28changeCoord4SrcSnsSphere_openGL()) return 0;
  if (restoreUnit && !_28changeSpatUnit4SrcSnsSphere_MilliMeter()) return 0;
  if (applySnsGain && !gain()) return 0;
  if (unitLeadfield && !this->_22unitVoxSnsLf(0)) return 0;
  return 1;
}

template <class Kind>
int CFwdDataStepsT<Kind>::checkVoxSnsLfx4Lfd(int64_t components) const {
  if (fwChnl == nullptr || numSns <= 1) return 0;
  if (fwPos == nullptr || fwPos->getTotalSrc() <= 0 || fwPos->getTotalSrc() != numSrc) return 0;
  if (voxSnsLfx == nullptr) return 1;
  // Holder 0 can be read because the positive source count was checked above. With 3 stored
  // components a request for 3 gives 1 and a request for 2 gives 0.
  return components == numLf && voxSnsLfx[0].numLf == components ? 1 : 0;
}
