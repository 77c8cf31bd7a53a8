// The synthetic recording of the scan goldens, regenerated bit for bit: 8 channels x 20,000
// samples of seeded noise (sigma 0.1) with a 200-sample spike-wave added 5 times, one copy
// negated and one in the last 200 samples; channel 4 carries an offset of 50.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace synthetic {

constexpr int kChannels = 8;
constexpr int64_t kSamples = 20000;
constexpr int64_t kLength = 200;

struct Copy {
  int channel;
  int64_t start;
  double amplitude;
};
inline const Copy kCopies[5] = {{1, 1500, 1.0}, {3, 5200, 0.8}, {5, 9000, -1.2}, {2, 14000, 1.1},
                                {7, kSamples - kLength, 0.9}};

inline double spikeWave(int64_t k) {
  const double spike = 1.5 * std::exp(-std::pow((k - 40.0) / 5.0, 2));
  const double wave = -0.6 * std::exp(-std::pow((k - 110.0) / 30.0, 2));
  return spike + wave;
}

inline std::vector<std::vector<double>> recording() {
  uint64_t s = 20261231u;
  auto uniform = [&s] {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(s >> 11) * std::ldexp(1.0, -53);
  };
  const double root3 = std::sqrt(3.0);
  std::vector<std::vector<double>> x(kChannels, std::vector<double>(kSamples));
  for (auto& ch : x)
    for (auto& v : ch) {
      const double a = uniform(), b = uniform(), c = uniform(), d = uniform();
      v = 0.1 * (a + b + c + d - 2.0) * root3;
    }
  for (const Copy& c : kCopies)
    for (int64_t k = 0; k < kLength; ++k) x[c.channel][c.start + k] += c.amplitude * spikeWave(k);
  for (auto& v : x[4]) v += 50.0;
  return x;
}

}  // namespace synthetic
