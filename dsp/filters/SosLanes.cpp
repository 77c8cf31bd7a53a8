// The zero-phase run of several records side by side: the same arithmetic as zeroPhase, on
// vectors that hold one sample of each record. Built twice, for the baseline instruction set
// and for AVX2, and chosen when the program starts.
#include "dsp/filters/SosCascade.h"

#include <algorithm>
#include <vector>

namespace sos {
namespace {

typedef double v4 __attribute__((vector_size(32)));
// The same vector at the alignment of a double, for the caller's work buffer.
typedef double v4u __attribute__((vector_size(32), aligned(8)));
static_assert(kLanes == 4, "one vector holds one sample of each lane");

struct Lanes {
  const double* in[kLanes];
  double* out[kLanes];
  int records;
};

[[gnu::always_inline]] inline v4 splat(double x) { return v4{x, x, x, x}; }

// The sections of the transposed direct form II over n vectors, as runSections does for one
// record; N sections (0: any number).
template <size_t N, class Next, class Put>
[[gnu::always_inline]] inline void runLanes(const Section* s, size_t count, v4u* z, INT64 n, Next next, Put put) {
  constexpr size_t kLocal = N ? N : 1;
  if constexpr (N == 0) {
    for (INT64 i = 0; i < n; ++i) {
      v4 x = next(i);
      for (size_t k = 0; k < count; ++k) {
        const Section& c = s[k];
        v4u* st = z + 2 * k;
        const v4 y = splat(c.b0) * x + st[0];
        st[0] = splat(c.b1) * x - splat(c.a1) * y + st[1];
        st[1] = splat(c.b2) * x - splat(c.a2) * y;
        x = y;
      }
      put(i, x);
    }
  } else {
    v4 z0[kLocal], z1[kLocal], b0[kLocal], b1[kLocal], b2[kLocal], a1[kLocal], a2[kLocal];
    for (size_t k = 0; k < N; ++k) {
      b0[k] = splat(s[k].b0);
      b1[k] = splat(s[k].b1);
      b2[k] = splat(s[k].b2);
      a1[k] = splat(s[k].a1);
      a2[k] = splat(s[k].a2);
      z0[k] = z[2 * k];
      z1[k] = z[2 * k + 1];
    }
    for (INT64 i = 0; i < n; ++i) {
      v4 x = next(i);
      for (size_t k = 0; k < N; ++k) {
        const v4 y = b0[k] * x + z0[k];
        z0[k] = b1[k] * x - a1[k] * y + z1[k];
        z1[k] = b2[k] * x - a2[k] * y;
        x = y;
      }
      put(i, x);
    }
    for (size_t k = 0; k < N; ++k) {
      z[2 * k] = z0[k];
      z[2 * k + 1] = z1[k];
    }
  }
}

template <class Next, class Put>
[[gnu::always_inline]] inline void runLanesAny(const Cascade& s, v4u* z, INT64 n, Next next, Put put) {
  const Section* p = s.data();
  const size_t count = s.size();
  switch (count) {
    case 1: return runLanes<1>(p, count, z, n, next, put);
    case 2: return runLanes<2>(p, count, z, n, next, put);
    case 3: return runLanes<3>(p, count, z, n, next, put);
    case 4: return runLanes<4>(p, count, z, n, next, put);
    case 5: return runLanes<5>(p, count, z, n, next, put);
    case 6: return runLanes<6>(p, count, z, n, next, put);
    case 7: return runLanes<7>(p, count, z, n, next, put);
    case 8: return runLanes<8>(p, count, z, n, next, put);
    default: return runLanes<0>(p, count, z, n, next, put);
  }
}

[[gnu::always_inline]] inline void zeroPhaseBody(const Cascade& s, const Lanes& l, INT64 n, INT64 pad, const double* zi,
                                                 v4u* z, v4u* tail, v4u* work) {
  const size_t count = s.size();
  const double* const* in = l.in;
  auto gather = [&](INT64 i) { return v4{in[0][i], in[1][i], in[2][i], in[3][i]}; };
  const v4 first = gather(0), last = gather(n - 1);

  // Forward over the left reflection, the record and the right reflection.
  const v4 start = pad > 0 ? splat(2) * first - gather(pad) : first;
  for (size_t i = 0; i < 2 * count; ++i) z[i] = splat(zi[i]) * start;
  runLanesAny(s, z, pad, [&](INT64 i) { return splat(2) * first - gather(pad - i); }, [](INT64, v4) {});
  runLanesAny(s, z, n, gather, [&](INT64 i, v4 y) { work[i] = y; });
  runLanesAny(s, z, pad, [&](INT64 i) { return splat(2) * last - gather(n - 2 - i); },
              [&](INT64 i, v4 y) { tail[i] = y; });

  // Backward from the end of the right reflection.
  const v4 end = pad > 0 ? v4(tail[pad - 1]) : v4(work[n - 1]);
  for (size_t i = 0; i < 2 * count; ++i) z[i] = splat(zi[i]) * end;
  runLanesAny(s, z, pad, [&](INT64 i) { return v4(tail[pad - 1 - i]); }, [](INT64, v4) {});
  const int records = l.records;
  double* const* out = l.out;
  runLanesAny(s, z, n, [&](INT64 i) { return v4(work[n - 1 - i]); }, [&](INT64 i, v4 y) {
    for (int k = 0; k < records; ++k) out[k][n - 1 - i] = y[k];
  });
}

void zeroPhaseBaseline(const Cascade& s, const Lanes& l, INT64 n, INT64 pad, const double* zi, v4u* z, v4u* tail,
                       v4u* work) {
  zeroPhaseBody(s, l, n, pad, zi, z, tail, work);
}

__attribute__((target("avx2"))) void zeroPhaseAvx2(const Cascade& s, const Lanes& l, INT64 n, INT64 pad,
                                                   const double* zi, v4u* z, v4u* tail, v4u* work) {
  zeroPhaseBody(s, l, n, pad, zi, z, tail, work);
}

bool haveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}

}  // namespace

void zeroPhaseLanes(const Cascade& s, const double* const* in, double* const* out, int records, INT64 n,
                    double* work) {
  if (records < 1 || records > kLanes || n < 1 || s.empty() || !in || !out || !work) return;
  Lanes l;
  l.records = records;
  for (int k = 0; k < kLanes; ++k) {
    // Lanes without a record repeat the first one and are not written.
    l.in[k] = in[k < records ? k : 0];
    l.out[k] = out[k < records ? k : 0];
  }
  const INT64 pad = std::clamp<INT64>(padLength(s), 0, n - 1);
  std::vector<double> zi(2 * s.size());
  steadyStates(s, zi.data());
  std::vector<double> states(kLanes * 2 * s.size()), reflected(kLanes * static_cast<size_t>(std::max<INT64>(pad, 1)));
  v4u* z = reinterpret_cast<v4u*>(states.data());
  v4u* tail = reinterpret_cast<v4u*>(reflected.data());
  // The work buffer is the caller's doubles, laid out as n vectors.
  v4u* lanes = reinterpret_cast<v4u*>(work);
  if (haveAvx2())
    zeroPhaseAvx2(s, l, n, pad, zi.data(), z, tail, lanes);
  else
    zeroPhaseBaseline(s, l, n, pad, zi.data(), z, tail, lanes);
}

}  // namespace sos
