// The sensor layers of the MEG forward model: computed fields and lead fields of one sensor.
#include "source/meg_forward_leadfield/MForward03Snsr.h"

#include "afx/MessageBox.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "source/common_forward_leadfield/Vec3.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using vec3::dot;

// A null origin counts as (0, 0, 0), so the position then passes through unchanged.
inline void minus(const double* a, const double* origin, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] - (origin ? origin[k] : 0.0);
}

// Bounds every coil loop by the bank size whatever count the sensor reports; a negative count
// gives no coils. A slot inside the count can still be null, so each loop also tests what getCoil
// returns.
int coilCount(const CMEGSensorqv* s) { return std::clamp(s->getTotalCoils(), 0, CMEGSensor::kBankSize); }

// The coil's normal at unit length (the integration tables keep it so; the coil-centre model
// normalises its own copy). False for a zero normal.
bool unitNormal(const CBscMagSnsqv* coil, double* n) {
  const double* v = coil->oriP4;
  const double l = std::sqrt(dot(v, v));
  // Negated so that a NaN length is refused as well. n is not written in that case, so a caller
  // must supply its own zero vector or leave the dot product out.
  if (!(l > 0.0)) return false;
  for (int k = 0; k < 3; ++k) n[k] = v[k] / l;
  return true;
}

// |turns| of the first coil for the computed field too: a signed divisor would give a sensor whose
// first coil winds negatively a computed field of the opposite sign to its lead field.
double firstTurns(const CMEGSensorqv* s) {
  const CBscMagSnsqv* c = s->getCoil(0);
  return c ? std::abs(c->coilTurns) : 0.0;
}

}  // namespace

// The resolved order comes back through the same argument. Callers run this before
// computedFieldCtf or leadField, which take the order as it stands.
int CMForward03Snsr01Bpo::checkedOrder(int& order) { return setOrder4SnsCoilIntegration(order); }

// The weights belong to the sensor and the points to each coil, so there are two tests. A sensor
// made for order 2 and asked for order 3 gets new weights and new points in every coil, even those
// marked ready; asked for order 2 again, only coils whose ptsReady is false are done.
int CMForward03Snsr01Bpo::prepareTables(CMEGSensorqv* sensor, int order) const {
  const bool newOrder = !sensor->isW12Evaluate() || sensor->integOrder != order;
  if (newOrder && !setSnsWt12Pts(sensor, order)) return 0;
  for (int i = 0; i < coilCount(sensor); ++i) {
    CBscMagSnsqv* coil = sensor->getCoil(i);
    if (coil == nullptr) continue;
    if ((newOrder || !coil->ptsReady) && !setCoilB12Pts(coil, order)) return 0;
  }
  return 1;
}

// order and keep matter only to the integration form; the coil-centre form uses no tables and
// writes no point records.
int CMForward03Snsr01Bpo::computedField(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin, int order,
                                        bool keep, double& out) const {
  return sensorModel == 1 ? computedFieldCtf(sensor, src, origin, order, keep, out)
                          : computedFieldStd(sensor, src, origin, out);
}

int CMForward03Snsr01Bpo::computedFieldCtf(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin, int order,
                                           bool keep, double& out) const {
  if (sensor == nullptr || src == nullptr) return 0;
  // Succeeds without writing out, so the caller's starting value stands; callers set it to 0
  // beforehand.
  if (sensor->getCoil(0) == nullptr) return 1;
  // Making tables writes to the sensor, so it is tied to keep. With keep false the tables must
  // already exist for this order, because the loops below read the weights and points as they find
  // them.
  if (keep && !prepareTables(sensor, order)) return 0;
  double r0[3], P[3], B[3];
  minus(src->pos, origin, r0);
  const int points = std::clamp(sensor->integPoints, 0, CBscMagSns::kPointRows);
  double T = 0.0;
  for (int i = 0; i < coilCount(sensor); ++i) {
    CBscMagSnsqv* coil = sensor->getCoil(i);
    if (coil == nullptr) continue;
    double S = 0.0;
    for (int j = 0; j < points; ++j) {
      minus(coil->coilB12Pts[j].ptPos, origin, P);
      if (!point14xMf3D_all(P, r0, src->mom, B)) return 0;
      if (keep) std::copy(B, B + 3, coil->coilB12Pts[j].ptField);
      S += sensor->integWeights[j] * dot(coil->oriP4, B);
    }
    // The turns keep their sign here, so a coil wound the other way subtracts its flux.
    T += coil->coilTurns * S;
  }
  const double t0 = firstTurns(sensor);
  // With turns 2 and -2 and coil sums 5 and 3, T is 10 - 6 = 4 and the result 4 / 2 = 2. Reversing
  // both windings gives -4 / 2 = -2, so the sign follows the winding.
  out = t0 != 0.0 ? T / t0 : T;
  return 1;
}

int CMForward03Snsr01Bpo::computedFieldStd(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin,
                                           double& out) const {
  if (sensor == nullptr || src == nullptr) return 0;
  double r0[3], c[3], n[3], B[3];
  minus(src->pos, origin, r0);
  double sum = 0.0, weights = 0.0;
  for (int i = 0; i < coilCount(sensor); ++i) {
    const CBscMagSnsqv* coil = sensor->getCoil(i);
    if (coil == nullptr) continue;
    minus(coil->posP4, origin, c);
    // One failing coil gives up the whole sensor, and out keeps its former value.
    if (!point14xMf3D_all(c, r0, src->mom, B)) return 0;
    const double alpha = coil->getMagApha();
    // A coil with a zero normal adds no field, yet its alpha still counts in the divisor below.
    sum += unitNormal(coil, n) ? alpha * dot(n, B) : 0.0;
    weights += alpha;
  }
  // Alphas 3 and 1 with n . B of 5 and 1 give 16 / 4 = 4. Alphas 2 and -2 with 5 and 3 have a
  // weight sum of 0, so the plain sum 10 - 6 = 4 is returned instead of dividing by zero.
  out = weights != 0.0 ? sum / weights : sum;
  return 1;
}

double CMForward03Snsr01Bpo::sns31Q6B1_AllPasSphere(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin,
                                                    int order) {
  return sensorModel == 1 ? sns31Q6B1_psCtf(sensor, src, origin, order) : sns31Q6B1_psStd(sensor, src, origin);
}

double CMForward03Snsr01Bpo::sns31Q6B1_psCtf(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin,
                                             int order) {
  double v = 0.0;
  // keep is true, so this call may remake the sensor's tables and overwrites its point records;
  // two such calls must not run on one sensor at the same time.
  if (!checkedOrder(order) || !computedFieldCtf(sensor, src, origin, order, true, v)) return 0.0;
  return v;
}

double CMForward03Snsr01Bpo::sns31Q6B1_psStd(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin) {
  double v = 0.0;
  return computedFieldStd(sensor, src, origin, v) ? v : 0.0;
}

int CMForward03Snsr02LfAxl::leadField(CMEGSensorqv* sensor, const double* srcPos, const double* origin, int order,
                                      const R3Q3x3* frame, int components, bool integrate, bool keep,
                                      double* out) const {
  // Only the two-component form needs a frame, since the three-component result is Cartesian.
  if (sensor == nullptr || srcPos == nullptr || out == nullptr || (components == 2 && frame == nullptr)) return 0;
  R3Q3x3 local;
  if (frame != nullptr) local = *frame;
  // The position is changed in a local copy because each sensor can have its own origin; writing
  // into the caller's frame would spoil it for the next sensor.
  minus(srcPos, origin, local.r);
  double acc[3] = {0, 0, 0}, P[3], lf[3];
  if (integrate) {
    // As in computedFieldCtf, out is left as the caller set it, so callers that go on to use the
    // values start from zeros.
    if (sensor->getCoil(0) == nullptr) return 1;
    if (keep && !prepareTables(sensor, order)) return 0;
    const int points = std::clamp(sensor->integPoints, 0, CBscMagSns::kPointRows);
    for (int i = 0; i < coilCount(sensor); ++i) {
      CBscMagSnsqv* coil = sensor->getCoil(i);
      if (coil == nullptr) continue;
      double S[3] = {0, 0, 0};
      for (int j = 0; j < points; ++j) {
        minus(coil->coilB12Pts[j].ptPos, origin, P);
        if (!coil26xLf3D_all(P, coil->oriP4, local.r, lf)) return 0;
        if (keep) std::copy(lf, lf + 3, coil->coilB12Pts[j].ptField);
        for (int k = 0; k < 3; ++k) S[k] += sensor->integWeights[j] * lf[k];
      }
      for (int k = 0; k < 3; ++k) acc[k] += coil->coilTurns * S[k];
    }
    // The divisor is the one of the computed field, so that the moment times this lead field is on
    // the same scale as the field computed directly.
    const double t0 = firstTurns(sensor);
    if (t0 != 0.0) {
      for (double& v : acc) v /= t0;
    }
    if (components == 3) {
      std::copy(acc, acc + 3, out);
    } else {
      // Projecting once after the sum equals projecting at every point, because the sum is linear.
      // With acc (1, 2, 3), q0 along x and q1 along y, out becomes 1 and 2; out[2] is not written.
      out[0] = dot(acc, local.q[0]);
      out[1] = dot(acc, local.q[1]);
    }
    return 1;
  }
  double weights = 0.0, n[3];
  for (int i = 0; i < coilCount(sensor); ++i) {
    const CBscMagSnsqv* coil = sensor->getCoil(i);
    if (coil == nullptr) continue;
    minus(coil->posP4, origin, P);
    const bool hasNormal = unitNormal(coil, n);
    if (components == 3) {
      // The coil goes through the formula with a zero normal instead of being skipped, so that its
      // alpha still enters the weights, as in computedFieldStd.
      if (!hasNormal) std::fill(n, n + 3, 0.0);
      if (!coil26xLf3D_all(P, n, local.r, lf)) return 0;
    } else {
      if (!hasNormal) std::fill(n, n + 3, 0.0);
      // The whole local frame is handed over, as this formula needs the orientations as well as
      // the shifted position.
      if (!coil24xLf2D_all(P, n, &local, lf)) return 0;
    }
    const double alpha = coil->getMagApha();
    for (int k = 0; k < components; ++k) acc[k] += alpha * lf[k];
    weights += alpha;
  }
  for (int k = 0; k < components; ++k) out[k] = weights != 0.0 ? acc[k] / weights : acc[k];
  return 1;
}

int CMForward03Snsr02LfAxl::sns33Q3Lf3D_All(CMEGSensorqv* sensor, const double* srcPos, const double* origin,
                                            int order, double* out3) {
  return sensorModel == 1 ? sns33Q3Lf3D_ctf12order(sensor, srcPos, origin, order, out3)
                          : sns33Q3Lf3D_std1order(sensor, srcPos, origin, out3);
}

int CMForward03Snsr02LfAxl::sns33Q3Lf2D_All(CMEGSensorqv* sensor, const double* srcPos, const double* origin,
                                            int order, const R3Q3x3* frame, double* out2) {
  return sensorModel == 1 ? sns32Q3Lf2D_ctf12order(sensor, srcPos, origin, order, frame, out2)
                          : sns32Q3Lf2D_std1order(sensor, srcPos, origin, frame, out2);
}

int CMForward03Snsr02LfAxl::sns33Q3Lf3D_ctf12order(CMEGSensorqv* sensor, const double* srcPos, const double* origin,
                                                   int order, double* out3) {
  if (!checkedOrder(order)) return 0;
  return leadField(sensor, srcPos, origin, order, nullptr, 3, true, true, out3);
}

int CMForward03Snsr02LfAxl::sns33Q3Lf3D_std1order(CMEGSensorqv* sensor, const double* srcPos, const double* origin,
                                                  double* out3) {
  // The order 1 only fills the argument: leadField reads the order just when it integrates.
  return leadField(sensor, srcPos, origin, 1, nullptr, 3, false, true, out3);
}

int CMForward03Snsr02LfAxl::sns32Q3Lf2D_ctf12order(CMEGSensorqv* sensor, const double* srcPos, const double* origin,
                                                   int order, const R3Q3x3* frame, double* out2) {
  if (!checkedOrder(order)) return 0;
  // A null frame is refused inside leadField, which then returns 0 with out2 unwritten.
  return leadField(sensor, srcPos, origin, order, frame, 2, true, true, out2);
}

int CMForward03Snsr02LfAxl::sns32Q3Lf2D_std1order(CMEGSensorqv* sensor, const double* srcPos, const double* origin,
                                                  const R3Q3x3* frame, double* out2) {
  return leadField(sensor, srcPos, origin, 1, frame, 2, false, true, out2);
}

int CMForward03Snsr04LfOpt::fieldFromLeadField(CMEGSensorqv* sensor, const MAGFIELD* src, int order,
                                               const double* origin, const R3Q3x3* frame, int numLf, bool integrate,
                                               bool keep, double& out) const {
  if (src == nullptr || (numLf != 2 && numLf != 3)) return 0;
  // Zeros make a sensor without a first coil yield a field of 0, since leadField succeeds there
  // without writing.
  double lf[3] = {0, 0, 0};
  if (!leadField(sensor, src->pos, origin, order, frame, numLf, integrate, keep, lf)) return 0;
  if (numLf == 3) {
    out = dot(src->mom, lf);
  } else {
    // frame cannot be null here, because leadField has already refused that for two components.
    // With moment (3, 4, 5), q0 along x, q1 along y and lead field (2, 1) the field is 3 * 2 + 4 *
    // 1 = 10; the part of the moment along neither orientation, here 5, adds nothing.
    out = dot(src->mom, frame->q[0]) * lf[0] + dot(src->mom, frame->q[1]) * lf[1];
  }
  return 1;
}

double CMForward03Snsr04LfOpt::sns34Q6B1xz_ctf(CMEGSensorqv* sensor, const MAGFIELD* src, int order,
                                               const double* origin, const R3Q3x3* frame) {
  double v = 0.0;
  // A bad order and a failed formula both end as 0.0, which a caller cannot tell from a true zero
  // field; the dewar pass calls fieldFromLeadField itself to keep the result code.
  if (!checkedOrder(order) || !fieldFromLeadField(sensor, src, order, origin, frame, 2, true, true, v)) return 0.0;
  return v;
}

double CMForward03Snsr04LfOpt::sns34Q6B1xz_std(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin,
                                               const R3Q3x3* frame) {
  double v = 0.0;
  return fieldFromLeadField(sensor, src, 1, origin, frame, 2, false, true, v) ? v : 0.0;
}

double CMForward03Snsr04LfOpt::sns36Q6B1xyz_ctf(CMEGSensorqv* sensor, const MAGFIELD* src, int order,
                                                const double* origin) {
  double v = 0.0;
  // No frame is needed, as the moment is multiplied with the Cartesian lead field directly.
  if (!checkedOrder(order) || !fieldFromLeadField(sensor, src, order, origin, nullptr, 3, true, true, v)) return 0.0;
  return v;
}

double CMForward03Snsr04LfOpt::sns36Q6B1xyz_std(CMEGSensorqv* sensor, const MAGFIELD* src, const double* origin) {
  double v = 0.0;
  return fieldFromLeadField(sensor, src, 1, origin, nullptr, 3, false, true, v) ? v : 0.0;
}

// frame is used only for numLf 2, and order only for sensor model 1.
double CMForward03Snsr06LfOpt::sns36Q6LfOpt(CMEGSensorqv* sensor, const MAGFIELD* src, int order,
                                            const double* origin, const R3Q3x3* frame, int numLf) {
  if (numLf == 2) {
    return sensorModel == 1 ? sns34Q6B1xz_ctf(sensor, src, order, origin, frame)
                            : sns34Q6B1xz_std(sensor, src, origin, frame);
  }
  if (numLf == 3) {
    return sensorModel == 1 ? sns36Q6B1xyz_ctf(sensor, src, order, origin) : sns36Q6B1xyz_std(sensor, src, origin);
  }
  AfxMessageBox("Wrong leafield number!", MB_OK);
  return 0.0;
}
