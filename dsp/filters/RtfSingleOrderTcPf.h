// Two one-pole filters on caller-owned state records: a state-variable filter with low-pass,
// band-pass, high-pass and notch outputs, and a first-order bilinear low-pass / high-pass.
#pragma once

struct SINGLE_ORDER_TCPFX {
  double f;
  double q;
  double low;
  double band;
  double high;
  double notch;
  double spare1;  // set to 0 by setstate, not used
  double spare2;  // set to 0 by setstate, not used
  double extra;   // stored by setstate, not used
};

struct fstord {
  double cutoff;
  double sampleRate;
  double K;      // tan(pi cutoff / sampleRate)
  double alpha;  // (1 - K) / (1 + K)
  double g0;     // (1 + alpha c) / 2
  double gain;   // output gain
  double x1;
  double y1;
  double c;  // +1 high-pass, -1 low-pass
};

class CRtfSingleOrderTcPf {
 public:
  int setstate(SINGLE_ORDER_TCPFX* st, double fc, double fs, double Q, double extra);
  int statevar(SINGLE_ORDER_TCPFX* st, double x);
  int cal_firstorder(fstord* st, double fc, double fs, double gain, double c);
  double first_order(fstord* st, double x);
};
