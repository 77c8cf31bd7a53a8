// Mixtures for the ICA tests, drawn from the splitmix64 generator that scripts/make_ica_goldens.py
// restates, so that both sides see the same data: Laplace (and uniform) sources, AR(2) sources,
// and a mixing matrix uniform(-1, 1) + d I.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace icafixture {

struct SplitMix {
  uint64_t s;
  explicit SplitMix(uint64_t seed) : s(seed) {}
  uint64_t next() {
    s += 0x9E3779B97F4A7C15ull;
    uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double uniform() { return (static_cast<double>(next() >> 11) + 0.5) / 9007199254740992.0; }
  double laplace() {
    const double a = std::log(uniform());
    return a - std::log(uniform());
  }
};

// Sources (n x samples, row-major), mixing (n x n) and their product, the channels.
struct Mixture {
  int n = 0;
  int64_t samples = 0;
  std::vector<double> sources, mixing, channels;
};

inline void mixingOf(SplitMix& gen, Mixture& m, double d) {
  m.mixing.resize(static_cast<size_t>(m.n) * m.n);
  for (int i = 0; i < m.n; ++i)
    for (int j = 0; j < m.n; ++j) m.mixing[static_cast<size_t>(i) * m.n + j] = gen.uniform() * 2.0 - 1.0 + (i == j ? d : 0.0);
  m.channels.assign(m.sources.size(), 0.0);
  for (int i = 0; i < m.n; ++i)
    for (int k = 0; k < m.n; ++k) {
      const double a = m.mixing[static_cast<size_t>(i) * m.n + k];
      for (int64_t t = 0; t < m.samples; ++t) m.channels[i * m.samples + t] += a * m.sources[k * m.samples + t];
    }
}

inline Mixture laplace(uint64_t seed, int n, int64_t samples, int uniformRows = 0) {
  SplitMix gen(seed);
  Mixture m;
  m.n = n;
  m.samples = samples;
  m.sources.resize(static_cast<size_t>(n) * samples);
  for (int i = 0; i < n; ++i)
    for (int64_t t = 0; t < samples; ++t)
      m.sources[i * samples + t] = i < n - uniformRows ? gen.laplace() : gen.uniform() * 2.0 - 1.0;
  mixingOf(gen, m, 3.0);
  return m;
}

inline Mixture ar2(uint64_t seed, int n, int64_t samples) {
  SplitMix gen(seed);
  Mixture m;
  m.n = n;
  m.samples = samples;
  m.sources.resize(static_cast<size_t>(n) * samples);
  for (int i = 0; i < n; ++i) {
    const double r = 0.5 + 0.45 * i / (n - 1), theta = 0.2 + 2.6 * i / (n - 1);
    const double a1 = 2.0 * r * std::cos(theta), a2 = -r * r;
    double y1 = 0, y2 = 0;
    for (int64_t t = 0; t < samples; ++t) {
      const double y = a1 * y1 + a2 * y2 + (gen.uniform() - 0.5);
      m.sources[i * samples + t] = y;
      y2 = y1;
      y1 = y;
    }
  }
  mixingOf(gen, m, 2.0);
  return m;
}

// The channels sample-major (all channels of sample 0, then of sample 1, ...), as malloc'd memory
// is not needed by the caller: a vector.
inline std::vector<double> sampleMajor(const Mixture& m) {
  std::vector<double> x(m.channels.size());
  for (int i = 0; i < m.n; ++i)
    for (int64_t t = 0; t < m.samples; ++t) x[t * m.n + i] = m.channels[i * m.samples + t];
  return x;
}

// Pearson correlation of two rows.
inline double pearson(const double* a, const double* b, int64_t n) {
  double ma = 0, mb = 0;
  for (int64_t t = 0; t < n; ++t) {
    ma += a[t];
    mb += b[t];
  }
  ma /= n;
  mb /= n;
  double ab = 0, aa = 0, bb = 0;
  for (int64_t t = 0; t < n; ++t) {
    ab += (a[t] - ma) * (b[t] - mb);
    aa += (a[t] - ma) * (a[t] - ma);
    bb += (b[t] - mb) * (b[t] - mb);
  }
  return ab / std::sqrt(aa * bb);
}

// Rows of u (k x n) applied to the channels: the activations, k x samples.
inline std::vector<double> apply(const std::vector<double>& u, int k, const Mixture& m) {
  std::vector<double> out(static_cast<size_t>(k) * m.samples, 0.0);
  for (int c = 0; c < k; ++c)
    for (int j = 0; j < m.n; ++j) {
      const double w = u[static_cast<size_t>(c) * m.n + j];
      for (int64_t t = 0; t < m.samples; ++t) out[c * m.samples + t] += w * m.channels[j * m.samples + t];
    }
  return out;
}

// The smallest |r| over the reference rows, each matched with the row of the other set that
// correlates best with it (each row used once).
inline double worstMatch(const std::vector<double>& ours, const std::vector<double>& reference, int k, int64_t samples) {
  std::vector<bool> used(k, false);
  double worst = 1.0;
  for (int r = 0; r < k; ++r) {
    double best = 0;
    int at = -1;
    for (int c = 0; c < k; ++c) {
      if (used[c]) continue;
      const double v = std::fabs(pearson(reference.data() + r * samples, ours.data() + c * samples, samples));
      if (v > best) {
        best = v;
        at = c;
      }
    }
    if (at >= 0) used[at] = true;
    worst = std::min(worst, best);
  }
  return worst;
}

}  // namespace icafixture
