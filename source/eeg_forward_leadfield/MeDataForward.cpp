// The EEG forward data: the electrode parts of the shared steps.
#include "source/eeg_forward_leadfield/MeDataForward.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "outside/matrix/Vector02Mas.h"
#include "source/common_forward_leadfield/FwdDataStepsT.h"
#include "source/common_forward_leadfield/FwdDataStoreT.h"

// Instantiates the shared store and steps for electrodes and supplies the geometry operations they
// need. Position and local sphere change together in every frame, unit or shift operation, so the
// sphere stays valid for its electrode.
template class CFwdDataStoreT<CFISrcElectrodeLf>;
template class CFwdDataStepsT<CMeDataForwardEegKind>;

double* CMeDataForwardEegKind::localSphere(CEEGelectrodeqv& e) { return e.auxVector; }

const double* CMeDataForwardEegKind::firstPosition(const CEEGelectrodeqv& e) { return e.position; }

const double* CMeDataForwardEegKind::nearestPosition(CForwardChnlEegqv& set, const ELECT_POTENT* source) {
  const CEEGelectrodeqv* e = set.findNearestElectrode4Src(source);
  return e != nullptr ? e->position : nullptr;
}

// Only the sphere's centre shifts; its radius in auxVector[3] stays.
void CMeDataForwardEegKind::move(CEEGelectrodeqv& e, const double* d) {
  for (int k = 0; k < 3; ++k) {
    e.position[k] += d[k];
    e.auxVector[k] += d[k];
  }
}

// The direction turns with the frame too, though move and scale leave it alone.
void CMeDataForwardEegKind::toMatlab(CEEGelectrodeqv& e) {
  CVector02Mas::xyzIOpenGL2Matlab(e.position);
  CVector02Mas::xyzIOpenGL2Matlab(e.direction);
  CVector02Mas::xyzIOpenGL2Matlab(e.auxVector);
}

void CMeDataForwardEegKind::toOpenGL(CEEGelectrodeqv& e) {
  CVector02Mas::xyzIMatlab2OpenGL(e.position);
  CVector02Mas::xyzIMatlab2OpenGL(e.direction);
  CVector02Mas::xyzIMatlab2OpenGL(e.auxVector);
}

// The radius scales with the centre: with f = 0.001, multiplying turns a radius of 95 into 0.095,
// and dividing by the same f brings it back.
void CMeDataForwardEegKind::scale(CEEGelectrodeqv& e, double f, bool divide) {
  auto apply = [f, divide](double& v) { v = divide ? v / f : v * f; };
  for (double& v : e.position) apply(v);
  for (double& v : e.auxVector) apply(v);
}
