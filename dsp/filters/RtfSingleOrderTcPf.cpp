/*
 * Advances two recursive filters by one sample per call; their setup calls compute coefficients
 * and zero the history, so they must come first.
 */
#include "dsp/filters/RtfSingleOrderTcPf.h"

#include <cmath>

int CRtfSingleOrderTcPf::setstate(SINGLE_ORDER_TCPFX* st, double fc, double fs, double Q, double extra) {
  st->f = std::sin(M_PI * fc / fs);
  st->q = 1.0 / Q;
  st->low = st->band = st->high = st->notch = 0;
  st->spare1 = st->spare2 = 0;
  st->extra = extra;
  return 1;
}

int CRtfSingleOrderTcPf::statevar(SINGLE_ORDER_TCPFX* st, double x) {
  // Order matters: low takes the previous band, high the new low, and band the new high.
  st->low += st->f * st->band;
  st->high = x - st->low - st->q * st->band;
  st->notch = st->high + st->low;
  st->band += st->f * st->high;
  return 1;
}

int CRtfSingleOrderTcPf::cal_firstorder(fstord* st, double fc, double fs, double gain, double c) {
  st->cutoff = fc;
  st->sampleRate = fs;
  st->K = std::tan(M_PI * fc / fs);
  st->alpha = (1.0 - st->K) / (1.0 + st->K);
  st->g0 = (1.0 + st->alpha * c) / 2.0;
  st->gain = gain;
  st->c = c;
  st->x1 = st->y1 = 0;
  return 1;
}

double CRtfSingleOrderTcPf::first_order(fstord* st, double x) {
  // At cutoff = sampleRate / 4, alpha is 0 and g0 0.5, so c = -1 averages x and x1.
  const double y = st->g0 * x - st->g0 * st->c * st->x1 + st->alpha * st->y1;
  st->x1 = x;
  st->y1 = y;
  return st->gain * y;
}
