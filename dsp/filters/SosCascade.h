// Butterworth filters as cascades of second-order sections, designed from poles and zeros, and
// their zero-phase run: forward and backward from steady-state initial conditions over an odd
// reflection of the record's ends, so that the record's level and its ends are kept.
#pragma once

#include "afx/Types.h"

#include <vector>

namespace sos {

// (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2); a first-order section has b2 = a2 = 0.
struct Section {
  double b0, b1, b2, a1, a2;
};

using Cascade = std::vector<Section>;

// Digital Butterworth filter by the bilinear transform with prewarped edges (Hz): kind 0 low
// pass at high, 1 high pass at low, 2 band pass and 3 band stop between low and high. The
// prototype order n gives n poles for low and high pass and 2n for band pass and band stop.
// Each pole pair is taken with its nearest zeros, the pairs closest to the unit circle come
// last and the gain sits in the first section: the sections of
// scipy.signal.butter(n, edges, fs=fs, output='sos').
// A low pass at or above half the rate is the identity, a band pass reaching it the high pass
// at low, a band stop reaching it the low pass at low (the limits of the designs); empty for
// n < 1, an unknown kind, a rate that is not positive, an edge that is not above 0 or a band
// whose edges are not in order.
Cascade butterworth(int kind, int n, double low, double high, double fs);

// Samples reflected at each end of a record: three times the taps of the cascade, one tap
// fewer when it holds a first-order section.
INT64 padLength(const Cascade& sections);

// Zero-phase run of n samples from in to out (they may be the same buffer); tmp holds n
// doubles and is not in. This is scipy.signal.sosfiltfilt with its default padding. Each end of the record is extended by its odd reflection about the
// end sample, padLength samples long, and the forward and the backward pass start from the
// states that a constant input equal to the first sample of their input would have left.
// A record no longer than padLength is extended by n - 1 samples instead, the most that its
// own samples can reflect. Nothing is done for n < 1 or an empty cascade.
void zeroPhase(const Cascade& sections, const double* in, double* out, double* tmp, INT64 n);
// The same with pad reflected samples at each end (at most n - 1).
void zeroPhase(const Cascade& sections, const double* in, double* out, double* tmp, INT64 n, INT64 pad);

// One direction over n samples in place, continuing from and updating the two states of each
// section (2 doubles per section).
void run(const Cascade& sections, double* values, INT64 n, double* states);

// States of every section after a long constant input of 1 (2 doubles per section).
void steadyStates(const Cascade& sections, double* states);

// The number of records zeroPhaseLanes runs side by side.
inline constexpr int kLanes = 4;

// zeroPhase of up to kLanes records of n samples each through the same cascade at once: record
// k runs from in[k] to out[k] (which may be the same buffer). The records' recurrences are
// independent, so they share the vector units; each record comes out as zeroPhase gives it, to
// the last bit. work holds kLanes * n doubles and is none of the records. Nothing is done for
// records outside 1 ... kLanes, n < 1 or an empty cascade.
void zeroPhaseLanes(const Cascade& sections, const double* const* in, double* const* out, int records, INT64 n,
                    double* work);

}  // namespace sos
