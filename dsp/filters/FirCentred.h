// Delay-compensated FIR filtering of a record: the output sample i lines up with input sample i
// for a linear-phase filter of odd length, and the record's ends are extended by their odd
// reflection so that its level and slope carry through the filter's edges.
#pragma once

#include "afx/Types.h"

namespace fir {

// Sample m of the record x of n samples (n >= 1) extended beyond its ends: 2 x[0] - x[-m]
// below 0 and 2 x[n-1] - x[2 (n-1) - m] above n - 1, as far as the record reaches, and the
// farthest reflected value beyond that.
double extended(const double* x, INT64 n, INT64 m);

// out[i] = sum over k of h[k] x[i + taps/2 - k] for i = 0 ... n-1, x extended as above: a
// convolution advanced by taps/2 samples, the delay of an odd-length linear-phase filter (an
// even length keeps half a sample). Long filters run as FFT overlap-save blocks, short ones
// directly, whichever costs less. in and out must not overlap. Nothing is done for n < 1 or
// taps < 1; false when memory runs out (out is then not written).
bool centred(const double* h, INT64 taps, const double* in, double* out, INT64 n);

// The same, always by direct summation (for checks and short records).
void centredDirect(const double* h, INT64 taps, const double* in, double* out, INT64 n);

}  // namespace fir
