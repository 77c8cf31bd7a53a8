// The operations of the shared forward-data template; included by the two libraries that
// instantiate it.
#pragma once

#include "source/common_forward_leadfield/FwdDataStore.h"
#include "source/common_forward_leadfield/OptionalCopy.h"

#include "afx/MessageBox.h"
#include "dsp/algebra/DataSvd.h"
#include "outside/matrix/AryVctMtxBasic.h"
#include "outside/matrix/Vector02Mas.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <new>

// Keeps a forward model's lead fields as an array of holders, one per source, and sizes, fills,
// normalises, exports and converts them. initVoxSnsLfx makes the array and records its dimensions
// in numSrc, numSns and numLf once every holder has its records; the later passes loop up to
// numSrc. holderCount is the array's real length and serves the deep copy. The frame and unit
// conversions go by coordState and unitState in each holder, so a repeated call does not convert a
// holder twice.
template <class Holder>
CFwdDataStoreT<Holder>::CFwdDataStoreT() {
  userSphere.setSphere(0, 50, 0, 75);
  lfSphere.setSphere(0, 50, 0, 75);
  lfSphere.sphereFlag1 = 1;
  lfSphere.sphereFlag2 = 0;
  meanLocalSphere.zeroSphere();
}

template <class Holder>
CFwdDataStoreT<Holder>::CFwdDataStoreT(const CFwdDataStoreT& other) {
  *this = other;
}

template <class Holder>
CFwdDataStoreT<Holder>& CFwdDataStoreT<Holder>::operator=(const CFwdDataStoreT& other) {
  if (this == &other) return *this;
  copyHolders(other);
  numSrc = other.numSrc;
  numSns = other.numSns;
  numLf = other.numLf;
  curVoxID = other.curVoxID;
  sphereModel = other.sphereModel;
  userSphere = other.userSphere;
  centralized = other.centralized;
  lfSphere = other.lfSphere;
  meanLocalSphere = other.meanLocalSphere;
  localBox = other.localBox;
  tangential = other.tangential;
  constrained = other.constrained;
  coordConvention = other.coordConvention;
  applySnsGain = other.applySnsGain;
  unitLeadfield = other.unitLeadfield;
  toMetre = other.toMetre;
  unitFactor = other.unitFactor;
  coilSphereDist = other.coilSphereDist;
  coilSourceDist = other.coilSourceDist;
  sourceSphereDist = other.sourceSphereDist;
  restoreUnit = other.restoreUnit;
  restoreCoord = other.restoreCoord;
  rmsNormalised = other.rmsNormalised;
  workMatrix = other.workMatrix;
  vecTools = other.vecTools;
  // A sphere's assignment keeps its own second flag; here it is the unit state, which the copy
  // must share.
  userSphere.sphereFlag2 = other.userSphere.sphereFlag2;
  lfSphere.sphereFlag2 = other.lfSphere.sphereFlag2;
  meanLocalSphere.sphereFlag2 = other.meanLocalSphere.sphereFlag2;
  return *this;
}

template <class Holder>
bool CFwdDataStoreT<Holder>::copyHolders(const CFwdDataStoreT& other) {
  return fwdlf::copyArray(voxSnsLfx, holderCount, other.voxSnsLfx, other.holderCount);
}

template <class Holder>
CFwdDataStoreT<Holder>::~CFwdDataStoreT() {
  cleanVoxSnsLfx();
}

// numSrc and numSns survive on purpose of the -1 arguments of initVoxSnsLfx, which reuse them.
// numLf drops to 0, so isVoxSnsLfdOk fails until new holders are made.
template <class Holder>
int CFwdDataStoreT<Holder>::cleanVoxSnsLfx() {
  delete[] voxSnsLfx;
  voxSnsLfx = nullptr;
  holderCount = 0;
  numLf = 0;
  return 1;
}

template <class Holder>
Holder* CFwdDataStoreT<Holder>::getVoxSnsLfx4ID(int64_t id) const {
  // Only -1 stands for the current source; other negative ids fall through to the range check and
  // give null.
  if (id == -1) id = curVoxID;
  if (voxSnsLfx == nullptr || id < 0 || id >= numSrc) return nullptr;
  return voxSnsLfx + id;
}

template <class Holder>
int CFwdDataStoreT<Holder>::setCurrentVoxID(int64_t id) {
  if (id < 0 || id >= numSrc) return 0;
  curVoxID = id;
  return 1;
}

// Steps through the sources in a ring and stores the result as the current one. With numSrc 5,
// forward from 4 gives 0 and backward from 0 gives 4.
template <class Holder>
int64_t CFwdDataStoreT<Holder>::nextVoxID(int forward) {
  if (!holderArrayOk()) return -1;
  if (forward) {
    curVoxID = curVoxID + 1 >= numSrc ? 0 : curVoxID + 1;
  } else {
    curVoxID = curVoxID <= 0 ? numSrc - 1 : curVoxID - 1;
  }
  return curVoxID;
}

template <class Holder>
int CFwdDataStoreT<Holder>::initVoxSnsLfx(int64_t nSrc, int64_t nSns, int64_t nLf) {
  if (nSrc == -1) nSrc = numSrc;
  if (nSns == -1) nSns = numSns;
  // Bad counts are refused before anything is freed, so such a call leaves the present lead fields
  // as they were. Past this point the old holders are gone even if the allocation fails.
  if (nSrc <= 0 || nSns <= 0 || nLf <= 0) return 0;
  cleanVoxSnsLfx();
  voxSnsLfx = new (std::nothrow) Holder[static_cast<size_t>(nSrc)];
  if (voxSnsLfx == nullptr) return 0;
  holderCount = nSrc;
  for (int64_t s = 0; s < nSrc; ++s) {
    if (!voxSnsLfx[s].initSnsLfx(nSns, nLf)) {
      AfxMessageBox("Initializing voxel-sensor-leadfield buffer failed! Is memory enough?", MB_OK);
      // One holder without memory discards them all, so a partly sized array is never left behind.
      // The three counts are assigned only after the loop.
      cleanVoxSnsLfx();
      return 0;
    }
    voxSnsLfx[s].inUse = 1;
  }
  numSrc = nSrc;
  numSns = nSns;
  numLf = nLf;
  return 1;
}

template <class Holder>
int CFwdDataStoreT<Holder>::setVoxSnsLfx2v(double v) {
  if (!holderArrayOk()) return 0;
  for (int64_t s = 0; s < numSrc; ++s) voxSnsLfx[s].resetAllSnsLf2V(v);
  return 1;
}

template <class Holder>
int CFwdDataStoreT<Holder>::isVoxSnsLfdOk() const {
  return voxSnsLfx != nullptr && numSrc > 0 && numSns > 0 && numLf > 0 ? 1 : 0;
}

// Divides all values by one common R, so the ratios between sources and sensors stay. R is the
// root of the mean, over the sources, of each source's mean square. With one sensor, two
// components and two sources holding 1, 1 and 7, 7, the mean squares are 1 and 49, their mean is
// 25 and R is 5, which leaves 0.2 and 1.4.
template <class Holder>
int CFwdDataStoreT<Holder>::normVoxSnsLfd_rootMeanSquare() {
  if (!isVoxSnsLfdOk()) return 0;
  double meanOfMeans = 0.0;
  for (int64_t s = 0; s < numSrc; ++s) {
    const Holder& h = voxSnsLfx[s];
    double sum = 0.0;
    for (int64_t j = 0; j < h.numSns; ++j) {
      for (int64_t k = 0; k < h.snsLf[j].numLf; ++k) sum += h.snsLf[j].lf[k] * h.snsLf[j].lf[k];
    }
    meanOfMeans += sum / static_cast<double>(numSns * numLf);
  }
  const double R = std::sqrt(meanOfMeans / static_cast<double>(numSrc));
  // Written as a negation so that a NaN, which compares false with everything, is refused as well
  // as zero. No value has been changed yet.
  if (!(R > 0.0)) {
    AfxMessageBox("RMS value in leadfields is smaller than zero!?", MB_OK);
    return 0;
  }
  for (int64_t s = 0; s < numSrc; ++s) {
    Holder& h = voxSnsLfx[s];
    for (int64_t j = 0; j < h.numSns; ++j) {
      for (int64_t k = 0; k < h.snsLf[j].numLf; ++k) h.snsLf[j].lf[k] /= R;
    }
  }
  rmsNormalised = 1;
  return 1;
}

// Scales all lead fields by the magnitude of the smallest signed value, found in a first pass over
// the holders. Values -4, 2 and 8 give m = -4 and b = 4, and become -1, 0.5 and 2. A non-zero
// force runs it even when unitLeadfield is off.
template <class Holder>
int CFwdDataStoreT<Holder>::_22unitVoxSnsLf(int force) {
  if (force == 0 && unitLeadfield == 0) return 0;
  if (!holderArrayOk()) return 0;
  bool first = true;
  double m = 0.0;
  for (int64_t s = 0; s < numSrc; ++s) {
    const Holder& h = voxSnsLfx[s];
    for (int64_t j = 0; j < h.numSns; ++j) {
      for (int64_t k = 0; k < h.snsLf[j].numLf; ++k) {
        const double v = h.snsLf[j].lf[k];
        // The flag seeds the minimum with the first value met; starting from the 0.0 in m would
        // hide the minimum of all-positive data.
        if (first || v < m) m = v;
        first = false;
      }
    }
  }
  const double b = std::fabs(m);
  if (b == 0.0) {
    AfxMessageBox("The range of leadfield is zero!", MB_OK);
    return 0;
  }
  for (int64_t s = 0; s < numSrc; ++s) {
    Holder& h = voxSnsLfx[s];
    for (int64_t j = 0; j < h.numSns; ++j) {
      for (int64_t k = 0; k < h.snsLf[j].numLf; ++k) h.snsLf[j].lf[k] /= b;
    }
  }
  return 1;
}

template <class Holder>
int CFwdDataStoreT<Holder>::computLfStrength() {
  if (numSrc <= 0 || numSns <= 0 || voxSnsLfx == nullptr) return 0;
  for (int64_t s = 0; s < numSrc; ++s) voxSnsLfx[s].computSrcLfStength();
  return 1;
}

// Needs every source's SVD to be decomposed already. It stops with 0 at the first source without
// one, and the sources before it keep their new vb.
template <class Holder>
int CFwdDataStoreT<Holder>::computVB2LfID3() {
  if (!isVoxSnsLfdOk()) return 0;
  for (int64_t s = 0; s < numSrc; ++s) {
    Holder& h = voxSnsLfx[s];
    const CDataSvdqv* svd = h.svd;
    if (svd == nullptr || !svd->m_decomposed || svd->m_S == nullptr) return 0;
    // Components beyond the SVD's column count have no singular value, so they add nothing to the
    // sum.
    const int64_t n = std::min<int64_t>(numLf, svd->m_n);
    for (int64_t j = 0; j < h.numSns; ++j) {
      double vb = 0.0;
      // The absolute value is taken term by term, so components of opposite sign cannot cancel.
      // Singular values 2 and 0.5 with lead fields -3 and 4 give 6 + 2 = 8.
      for (int64_t k = 0; k < n; ++k) vb += std::fabs(svd->m_S[k] * h.snsLf[j].getLf(k));
      h.snsLf[j].vb = vb;
    }
  }
  return 1;
}

template <class Holder>
int CFwdDataStoreT<Holder>::setPPPVoxSnsLfx(double*** lf, int64_t nSrc, int64_t nSns, int64_t nLf) {
  if (lf == nullptr) return 0;
  // A count of -1 for sources or sensors takes the stored one, so lf must cover the resulting
  // dimensions, indexed by source, sensor and component. The values are copied and lf stays the
  // caller's.
  if (!initVoxSnsLfx(nSrc, nSns, nLf)) return 0;
  for (int64_t s = 0; s < numSrc; ++s) {
    for (int64_t j = 0; j < numSns; ++j) {
      for (int64_t k = 0; k < numLf; ++k) voxSnsLfx[s].snsLf[j].lf[k] = lf[s][j][k];
    }
  }
  return 1;
}

template <class Holder>
int CFwdDataStoreT<Holder>::getPPPVoxSnsLfx(double***& lf, int64_t& nSrc, int64_t& nSns, int64_t& nLf) const {
  // The outputs are cleared first, so each failure path returns a null array with zero counts.
  lf = nullptr;
  nSrc = nSns = nLf = 0;
  if (!isVoxSnsLfdOk()) return 0;
  double*** out = CAryVctMtxBasic::newMatrix3D(numSrc, numSns, numLf, true);
  if (out == nullptr) return 0;
  for (int64_t s = 0; s < numSrc; ++s) {
    for (int64_t j = 0; j < numSns && j < voxSnsLfx[s].numSns; ++j) {
      for (int64_t k = 0; k < numLf; ++k) out[s][j][k] = voxSnsLfx[s].snsLf[j].getLf(k);
    }
  }
  // The new array passes to the caller, who has to release it; the store keeps no pointer to it.
  lf = out;
  nSrc = numSrc;
  nSns = numSns;
  nLf = numLf;
  return 1;
}

template <class Holder>
int CFwdDataStoreT<Holder>::getSrcSnsLf2LfSnM(int64_t src, CMMatrix2Dqv* m) {
  // A negative src is turned into -2 because getVoxSnsLfx4ID would read -1 as the current source,
  // and curVoxID would then be set to -1 below.
  Holder* h = getVoxSnsLfx4ID(src < 0 ? -2 : src);
  if (h == nullptr || m == nullptr || m->getDataPP() == nullptr || m->m_nRows < numLf || m->m_nCols < numSns) return 0;
  double** out = m->getDataPP();
  for (int64_t j = 0; j < numSns && j < h->numSns; ++j) {
    // The matrix is the transpose of the holder's layout: sensor 5, component 2 lands in row 2,
    // column 5. Cells beyond numLf rows and numSns columns are not written.
    for (int64_t k = 0; k < numLf; ++k) out[k][j] = h->snsLf[j].getLf(k);
  }
  curVoxID = src;
  return 1;
}

// Takes sources too near the sphere centre out of use; runGridPass then writes zeros for them.
// Positions, centre and sourceSphereDist must share one unit and frame. With the centre at (0, 50,
// 0), a source at (3, 54, 0) is 5 away and goes out for a limit of 6, but stays for a limit of 5.
// Nothing here puts a source back in use.
template <class Holder>
void CFwdDataStoreT<Holder>::wrapCentreHolders() {
  const double c[3] = {lfSphere.centreX, lfSphere.centreY, lfSphere.centreZ};
  for (int64_t s = 0; s < numSrc; ++s) {
    const double* p = voxSnsLfx[s].srcDipole.pos;
    const double d = std::hypot(p[0] - c[0], p[1] - c[1], p[2] - c[2]);
    if (d < sourceSphereDist) voxSnsLfx[s].inUse = 0;
  }
}

// Makes c the new origin of the dipole positions. No flag records the shift, so a second call
// shifts again, and undoing it takes the negated c.
template <class Holder>
void CFwdDataStoreT<Holder>::shiftHolders(const double* c) {
  for (int64_t s = 0; s < numSrc; ++s) {
    for (int k = 0; k < 3; ++k) voxSnsLfx[s].srcDipole.pos[k] -= c[k];
  }
}

template <class Holder>
void CFwdDataStoreT<Holder>::holdersToMatlab() {
  for (int64_t s = 0; s < numSrc; ++s) {
    Holder& h = voxSnsLfx[s];
    // Converting only system-frame holders keeps a second call from turning positions and moments
    // twice.
    if (h.coordState != 0) continue;
    CVector02Mas::xyzIOpenGL2Matlab(h.srcDipole.pos);
    CVector02Mas::xyzIOpenGL2Matlab(h.srcDipole.mom);
    h.coordState = 1;
  }
}

template <class Holder>
void CFwdDataStoreT<Holder>::holdersToOpenGL() {
  for (int64_t s = 0; s < numSrc; ++s) {
    Holder& h = voxSnsLfx[s];
    if (h.coordState != 1) continue;
    CVector02Mas::xyzIMatlab2OpenGL(h.srcDipole.pos);
    CVector02Mas::xyzIMatlab2OpenGL(h.srcDipole.mom);
    // The frame the model wrote goes back too, so that it keeps describing the components.
    CVector02Mas::xyzIMatlab2OpenGL(h.frame.r);
    for (auto& q : h.frame.q) CVector02Mas::xyzIMatlab2OpenGL(q);
    if (h.numLf == 2) {
      // Tangential components: the Matlab frame's q0 and q1 are the system frame's q1 and q0.
      for (int64_t j = 0; j < h.numSns; ++j) {
        if (h.snsLf[j].lf != nullptr && h.snsLf[j].numLf >= 2) CVector02Mas::swap2D(h.snsLf[j].lf);
      }
      if (h.frame.count == 2) {
        // The directions are exchanged along with the values above, so that frame.q[k] still
        // belongs to component k.
        for (int k = 0; k < 3; ++k) std::swap(h.frame.q[0][k], h.frame.q[1][k]);
      }
    } else if (h.numLf == 3) {
      for (int64_t j = 0; j < h.numSns; ++j) {
        // Three components form a vector along the axes, so they go through the same conversion as
        // a position.
        if (h.snsLf[j].lf != nullptr && h.snsLf[j].numLf >= 3) CVector02Mas::xyzIMatlab2OpenGL(h.snsLf[j].lf);
      }
    }
    h.coordState = 0;
  }
}

// Multiplies positions once per holder: with a unitFactor of 0.001, a coordinate of 80 becomes
// 0.08 and unitState 2 bars another multiplication. unitFactor must keep its value until
// unscaleHolders has divided by it.
template <class Holder>
void CFwdDataStoreT<Holder>::scaleHolders() {
  for (int64_t s = 0; s < numSrc; ++s) {
    Holder& h = voxSnsLfx[s];
    if (h.unitState != 0) continue;
    for (int k = 0; k < 3; ++k) h.srcDipole.pos[k] *= unitFactor;
    h.unitState = 2;
  }
}

template <class Holder>
void CFwdDataStoreT<Holder>::unscaleHolders() {
  for (int64_t s = 0; s < numSrc; ++s) {
    Holder& h = voxSnsLfx[s];
    if (h.unitState != 2) continue;
    for (int k = 0; k < 3; ++k) {
      h.srcDipole.pos[k] /= unitFactor;
      // scaleHolders does not touch frame.r, so this division expects an r that was written while
      // the holder was scaled.
      h.frame.r[k] /= unitFactor;
    }
    h.unitState = 0;
  }
}
