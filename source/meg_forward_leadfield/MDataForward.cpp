// The MEG forward data: the sensor parts of the shared steps and the anatomical volume.
#include "source/meg_forward_leadfield/MDataForward.h"

#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "outside/matrix/Vector02Mas.h"
#include "source/common_forward_leadfield/FwdDataStepsT.h"
#include "source/common_forward_leadfield/FwdDataStoreT.h"
#include "source/common_forward_leadfield/OptionalCopy.h"
#include "source/meg_forward_leadfield/ForwardChnl.h"

#include <algorithm>

// The header declares both instantiations extern, so their code has to be emitted here; without
// these two lines, units that include only the header would fail to link.
template class CFwdDataStoreT<CFISrcSnsLf>;
template class CFwdDataStepsT<CMDataForwardMegKind>;

namespace {

// Calls f(coil) for every coil of the sensor.
template <class F>
void forEachCoil(CMEGSensorqv& s, F f) {
  // A sensor may report more coils than its bank holds, so the count is cut to kBankSize. Empty
  // slots are skipped, and f never sees a null coil.
  const int n = std::min(s.getTotalCoils(), CMEGSensor::kBankSize);
  for (int i = 0; i < n; ++i) {
    if (CBscMagSnsqv* coil = s.getCoil(i)) f(*coil);
  }
}

}  // namespace

double* CMDataForwardMegKind::localSphere(CMEGSensorqv& s) { return s.locSphP4; }

const double* CMDataForwardMegKind::firstPosition(const CMEGSensorqv& s) {
  const CBscMagSnsqv* coil = s.getCoil(0);
  return coil != nullptr ? coil->posP4 : nullptr;
}

const double* CMDataForwardMegKind::nearestPosition(CForwardChnlqv& set, const MAGFIELD* source) {
  const CBscMagSnsqv* coil = set.findNearestCoil4Src(source);
  return coil != nullptr ? coil->posP4 : nullptr;
}

void CMDataForwardMegKind::move(CMEGSensorqv& s, const double* d) {
  forEachCoil(s, [d](CBscMagSnsqv& c) { c.setCoilPosition(c.posP4[0] + d[0], c.posP4[1] + d[1], c.posP4[2] + d[2]); });
  // Only the three coordinates shift; the fourth value stays, whereas scale() runs over the whole
  // array.
  for (int k = 0; k < 3; ++k) s.locSphP4[k] += d[k];
}

// Positions and orientations must change axes together, or a coil would face the wrong way.
// Integration points made in the old axes are marked stale through ptsReady.
void CMDataForwardMegKind::toMatlab(CMEGSensorqv& s) {
  forEachCoil(s, [](CBscMagSnsqv& c) {
    CVector02Mas::xyzIOpenGL2Matlab(c.posP4);
    CVector02Mas::xyzIOpenGL2Matlab(c.oriP4);
    c.ptsReady = 0;
  });
  CVector02Mas::xyzIOpenGL2Matlab(s.locSphP4);
}

void CMDataForwardMegKind::toOpenGL(CMEGSensorqv& s) {
  forEachCoil(s, [](CBscMagSnsqv& c) {
    CVector02Mas::xyzIMatlab2OpenGL(c.posP4);
    CVector02Mas::xyzIMatlab2OpenGL(c.oriP4);
    c.ptsReady = 0;
  });
  CVector02Mas::xyzIMatlab2OpenGL(s.locSphP4);
}

void CMDataForwardMegKind::scale(CMEGSensorqv& s, double f, bool divide) {
  // The way back divides by the same f, so 12 x 0.01 = 0.12 returns as 0.12 / 0.01 = 12. With
  // divide set, f must not be zero. Orientations are directions and are not scaled.
  auto apply = [f, divide](double& v) { v = divide ? v / f : v * f; };
  forEachCoil(s, [&](CBscMagSnsqv& c) {
    for (double& v : c.posP4) apply(v);
    apply(c.coilRadius);
    c.ptsReady = 0;
  });
  for (double& v : s.locSphP4) apply(v);
}

CMDataForward::~CMDataForward() { cleanAnaVlm(); }

CMDataForward& CMDataForward::operator=(const CMDataForward& other) {
  if (this == &other) return *this;
  // The base class knows nothing of the volume, so its part is assigned first and copyVolume()
  // adds the rest.
  CFwdDataStepsT<CMDataForwardMegKind>::operator=(other);
  copyVolume(other);
  return *this;
}

void CMDataForward::copyVolume(const CMDataForward& other) {
  fwdlf::copyOptional(anaVolume, other.anaVolume);
  anatomicalScan = other.anatomicalScan;
}

// Clearing the pointer makes a second call, or the destructor after it, delete nothing.
int CMDataForward::cleanAnaVlm() {
  delete anaVolume;
  anaVolume = nullptr;
  return 1;
}

void CMDataForward::attachAnaVolume(ANA_VOLMX* volume) {
  // Attaching the volume already held must do nothing: cleanAnaVlm() would delete it and leave a
  // dangling pointer. Any other pointer, null included, frees the old volume first.
  if (volume == anaVolume) return;
  cleanAnaVlm();
  anaVolume = volume;
}
