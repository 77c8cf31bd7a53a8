// The sections of a cascade run over a stream of values, for one record (double) and for
// several records side by side (a vector of doubles): one body, so that both keep the same
// arithmetic to the last bit. Used only inside the cascade's own sources.
#pragma once

#include "dsp/filters/SosCascade.h"

#include <cstddef>

namespace sos::sections {

// Runs n values through the sections of the transposed direct form II, the states held in
// locals so that they stay in registers; N is the number of sections, 0 for any number.
// ops.splat(c) gives coefficient c as a value, ops.load(j) and ops.store(j, v) read and write
// state j, two for each section (ops holds the states: those of the side-by-side run need not
// be aligned as vectors, which a pointer type passed through a template would forget); next(i)
// gives the input value i and put(i, y) takes the output. Always inlined, so that the
// side-by-side run keeps it in the instruction set of its caller.
template <size_t N, class Ops, class Next, class Put>
[[gnu::always_inline]] inline void runSections(Ops ops, const Section* s, size_t count, INT64 n, Next next, Put put) {
  using V = decltype(ops.splat(0.0));
  constexpr size_t kLocal = N ? N : 1;
  if constexpr (N == 0) {
    for (INT64 i = 0; i < n; ++i) {
      V x = next(i);
      for (size_t k = 0; k < count; ++k) {
        const Section& c = s[k];
        const V y = ops.splat(c.b0) * x + ops.load(2 * k);
        ops.store(2 * k, ops.splat(c.b1) * x - ops.splat(c.a1) * y + ops.load(2 * k + 1));
        ops.store(2 * k + 1, ops.splat(c.b2) * x - ops.splat(c.a2) * y);
        x = y;
      }
      put(i, x);
    }
  } else {
    V z0[kLocal], z1[kLocal], b0[kLocal], b1[kLocal], b2[kLocal], a1[kLocal], a2[kLocal];
    for (size_t k = 0; k < N; ++k) {
      b0[k] = ops.splat(s[k].b0);
      b1[k] = ops.splat(s[k].b1);
      b2[k] = ops.splat(s[k].b2);
      a1[k] = ops.splat(s[k].a1);
      a2[k] = ops.splat(s[k].a2);
      z0[k] = ops.load(2 * k);
      z1[k] = ops.load(2 * k + 1);
    }
    for (INT64 i = 0; i < n; ++i) {
      V x = next(i);
      for (size_t k = 0; k < N; ++k) {
        const V y = b0[k] * x + z0[k];
        z0[k] = b1[k] * x - a1[k] * y + z1[k];
        z1[k] = b2[k] * x - a2[k] * y;
        x = y;
      }
      put(i, x);
    }
    for (size_t k = 0; k < N; ++k) {
      ops.store(2 * k, z0[k]);
      ops.store(2 * k + 1, z1[k]);
    }
  }
}

// runSections with the number of sections fixed at compile time up to 8.
template <class Ops, class Next, class Put>
[[gnu::always_inline]] inline void runAny(Ops ops, const Cascade& s, INT64 n, Next next, Put put) {
  const Section* p = s.data();
  const size_t count = s.size();
  switch (count) {
    case 1: return runSections<1>(ops, p, count, n, next, put);
    case 2: return runSections<2>(ops, p, count, n, next, put);
    case 3: return runSections<3>(ops, p, count, n, next, put);
    case 4: return runSections<4>(ops, p, count, n, next, put);
    case 5: return runSections<5>(ops, p, count, n, next, put);
    case 6: return runSections<6>(ops, p, count, n, next, put);
    case 7: return runSections<7>(ops, p, count, n, next, put);
    case 8: return runSections<8>(ops, p, count, n, next, put);
    default: return runSections<0>(ops, p, count, n, next, put);
  }
}

}  // namespace sos::sections
