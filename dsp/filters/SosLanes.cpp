// The zero-phase run of several records side by side: the same arithmetic as zeroPhase, on
// vectors that hold one sample of each record. Built twice, for the baseline instruction set
// and for AVX2, and chosen when the program starts.
#include "dsp/filters/SosCascade.h"
#include "dsp/filters/SosSections.h"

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

// Four records at once: a coefficient stands in every lane.
struct Ops {
  v4u* z;
  [[gnu::always_inline]] v4 splat(double c) const { return sos::splat(c); }
  [[gnu::always_inline]] v4 load(size_t j) const { return z[j]; }
  [[gnu::always_inline]] void store(size_t j, v4 v) const { z[j] = v; }
};

template <class Next, class Put>
[[gnu::always_inline]] inline void runLanesAny(const Cascade& s, v4u* z, INT64 n, Next next, Put put) {
  sections::runAny(Ops{z}, s, n, next, put);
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
