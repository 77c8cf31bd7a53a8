// Lead fields of the inverse fixtures (MNE's sphere lead fields of CTF gradiometers, ctf75,
// reduced to their two tangential directions; MNE's average-referenced EEG gain, eeg58) and
// trials of noise-free sources made from them, for the amplitude CxC tests.
#pragma once

#include "dataset/trial/MDTrialqv.h"
#include "source/solver_core/fixture/InverseFixture.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ampcxctest {

struct LeadFields {
  std::string error;
  int64_t voxels = 0, sensors = 0, components = 0;
  std::vector<double> lf;  // voxels x sensors x components
  std::vector<int64_t> channel;
  const double* at(int64_t v, int64_t j) const { return lf.data() + (v * sensors + j) * components; }
};

// ctf75 with each voxel's field in the tangential frame of the sphere at (0, 0, 40 mm).
inline LeadFields ctfTangential() {
  LeadFields out;
  inversefixture::Fixture f("ctf75");
  if (!f.ok()) {
    out.error = f.error();
    return out;
  }
  const std::vector<int64_t> shape = f.shape("leadfields");
  out.voxels = shape[0];
  out.sensors = shape[1];
  out.components = 2;
  const double* lf = f.values("leadfields");
  const double* pos = f.values("source_pos");
  out.lf.assign(static_cast<size_t>(out.voxels * out.sensors * 2), 0.0);
  for (int64_t v = 0; v < out.voxels; ++v) {
    const double r[3] = {pos[3 * v], pos[3 * v + 1], pos[3 * v + 2] - 0.04};
    const double e[3] = {std::fabs(r[0]) < std::fabs(r[1]) ? 1.0 : 0.0, std::fabs(r[0]) < std::fabs(r[1]) ? 0.0 : 1.0,
                         0.0};
    double t1[3] = {r[1] * e[2] - r[2] * e[1], r[2] * e[0] - r[0] * e[2], r[0] * e[1] - r[1] * e[0]};
    double n1 = std::sqrt(t1[0] * t1[0] + t1[1] * t1[1] + t1[2] * t1[2]);
    for (double& x : t1) x /= n1;
    double t2[3] = {r[1] * t1[2] - r[2] * t1[1], r[2] * t1[0] - r[0] * t1[2], r[0] * t1[1] - r[1] * t1[0]};
    double n2 = std::sqrt(t2[0] * t2[0] + t2[1] * t2[1] + t2[2] * t2[2]);
    for (double& x : t2) x /= n2;
    for (int64_t j = 0; j < out.sensors; ++j) {
      const double* L = lf + (v * out.sensors + j) * 3;
      out.lf[static_cast<size_t>((v * out.sensors + j) * 2)] = L[0] * t1[0] + L[1] * t1[1] + L[2] * t1[2];
      out.lf[static_cast<size_t>((v * out.sensors + j) * 2 + 1)] = L[0] * t2[0] + L[1] * t2[1] + L[2] * t2[2];
    }
  }
  for (int64_t j = 0; j < out.sensors; ++j) out.channel.push_back(j);
  return out;
}

// eeg58: the gain (electrodes x 3 sources) as voxel x electrode x 3.
inline LeadFields eegGain() {
  LeadFields out;
  inversefixture::Fixture f("eeg58");
  if (!f.ok()) {
    out.error = f.error();
    return out;
  }
  const std::vector<int64_t> shape = f.shape("gain");
  out.sensors = shape[0];
  out.voxels = shape[1] / 3;
  out.components = 3;
  const double* g = f.values("gain");
  out.lf.assign(static_cast<size_t>(out.voxels * out.sensors * 3), 0.0);
  for (int64_t v = 0; v < out.voxels; ++v)
    for (int64_t j = 0; j < out.sensors; ++j)
      for (int64_t k = 0; k < 3; ++k)
        out.lf[static_cast<size_t>((v * out.sensors + j) * 3 + k)] = g[j * shape[1] + 3 * v + k];
  for (int64_t j = 0; j < out.sensors; ++j) out.channel.push_back(j);
  return out;
}

// Moment time courses of one source: component k at sample t, coupled (the later components
// mix in the earlier ones) so that the source covariance is full.
inline std::vector<double> coupledMoments(int64_t samples, int64_t components, double size, int seed) {
  std::vector<double> m(static_cast<size_t>(samples * components));
  for (int64_t t = 0; t < samples; ++t) {
    const double s1 = std::sin(0.31 * t + seed), s2 = std::cos(0.17 * t + 0.5 * seed), s3 = std::sin(0.07 * t * t + seed);
    const double c[3] = {s1, 0.6 * s1 + 0.8 * s2, 0.3 * s1 - 0.4 * s2 + 0.5 * s3};
    for (int64_t k = 0; k < components; ++k) m[static_cast<size_t>(t * components + k)] = size * c[k];
  }
  return m;
}

// A trial whose channel j holds sum over sources of L_j(v) . m(t) (plus an offset per channel
// that the EEG reference must remove when `offset` is set).
inline std::unique_ptr<CMDTrialqv> makeTrial(const LeadFields& L, const std::vector<int64_t>& voxels,
                                             const std::vector<std::vector<double>>& moments, int64_t samples,
                                             double offset = 0.0) {
  for (const int64_t v : voxels)
    if (v < 0 || v >= L.voxels) return nullptr;  // a source outside the grid
  std::vector<double> data(static_cast<size_t>(L.sensors * samples), offset);
  for (size_t s = 0; s < voxels.size(); ++s)
    for (int64_t j = 0; j < L.sensors; ++j)
      for (int64_t t = 0; t < samples; ++t) {
        double acc = 0.0;
        for (int64_t k = 0; k < L.components; ++k)
          acc += L.at(voxels[s], j)[k] * moments[s][static_cast<size_t>(t * L.components + k)];
        data[static_cast<size_t>(j * samples + t)] += acc;
      }
  auto trial = std::make_unique<CMDTrialqv>();
  if (!trial->setChnlWaveData(static_cast<int>(L.sensors), samples, data.data())) return nullptr;
  return trial;
}

}  // namespace ampcxctest
