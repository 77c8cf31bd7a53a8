// The recursion that the Butterworth and Chebyshev filter records share: one sample through
// their first n sections, each a two-pole low- or high-pass section or a four-pole band-pass or
// band-stop section, with the section's state in w0 ... w4.
#pragma once

#include <new>

enum class PoleSection { lowPass, highPass, bandPass, bandStop };

template <class Record>
double runPoleSections(Record& r, int n, PoleSection shape, double x) {
  for (int k = 0; k < n; ++k) {
    if (shape == PoleSection::lowPass || shape == PoleSection::highPass) {
      r.w0[k] = r.d1[k] * r.w1[k] + r.d2[k] * r.w2[k] + x;
      x = shape == PoleSection::lowPass ? r.A[k] * (r.w0[k] + 2.0 * r.w1[k] + r.w2[k])
                                        : r.A[k] * (r.w0[k] - 2.0 * r.w1[k] + r.w2[k]);
      r.w2[k] = r.w1[k];
      r.w1[k] = r.w0[k];
    } else {
      r.w0[k] = r.d1[k] * r.w1[k] + r.d2[k] * r.w2[k] + r.d3[k] * r.w3[k] + r.d4[k] * r.w4[k] + x;
      x = shape == PoleSection::bandPass
              ? r.A[k] * (r.w0[k] - 2.0 * r.w2[k] + r.w4[k])
              : r.A[k] * (r.w0[k] - r.bandStopR * r.w1[k] + r.bandStopS * r.w2[k] - r.bandStopR * r.w3[k] + r.w4[k]);
      r.w4[k] = r.w3[k];
      r.w3[k] = r.w2[k];
      r.w2[k] = r.w1[k];
      r.w1[k] = r.w0[k];
    }
  }
  return x;
}

// A new filter record of a kind with its run settings and the two cut-offs or band edges it is
// designed from (a one-sided record's low- and high-pass cut-offs, a band record's upper and
// lower edges); nullptr without memory.
template <class Record>
Record* newFilterRecord(int kind, int enabled, int order, double rate, double first, double second, bool band) {
  auto* r = new (std::nothrow) Record;
  if (!r) return nullptr;
  r->kind = kind;
  r->enabled = enabled;
  r->order = order;
  r->sampleRate = rate;
  if (band) {
    r->bandUpper = first;
    r->bandLower = second;
  } else {
    r->lowPassCutoff = first;
    r->highPassCutoff = second;
  }
  return r;
}
