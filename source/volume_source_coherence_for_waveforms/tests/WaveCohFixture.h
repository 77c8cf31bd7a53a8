// What the scan and dialog tests share: the CTF sphere lead fields on a grid of 8 x 5 x 1
// voxels 10 mm apart as forward data, and trials of coupled sources made from them.
#pragma once

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/AmpCxcFixture.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace wavecohtest {

inline void fillForward(CMDataForwardqv& fwd, const ampcxctest::LeadFields& L) {
  CGrid3D grid;
  grid.width = 8;
  grid.height = 5;
  grid.depth = 1;
  grid.step = 10.0;
  grid.startX = -40.0;
  grid.endX = 40.0;
  grid.endY = 50.0;
  grid.endZ = 10.0;
  ASSERT_EQ(fwd.initFwdPosGrd(&grid), 1);
  ASSERT_EQ(fwd.initVoxSnsLfx(L.voxels, L.sensors, L.components), 1);
  for (int64_t v = 0; v < L.voxels; ++v)
    for (int64_t j = 0; j < L.sensors; ++j) {
      CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
      r.chnlID = j;
      for (int64_t k = 0; k < L.components; ++k) r.lf[k] = L.at(v, j)[k];
    }
}

// Trial i of the dataset gets T samples of sources at the voxels of `voxels(i)` with the moment
// seeds of `seeds(i)`.
template <class Voxels, class Seeds>
void fillTrials(CMEGDataqv& data, const ampcxctest::LeadFields& L, int64_t T, Voxels voxels, Seeds seeds) {
  for (int i = 0; i < data.getTotalTrial(); ++i) {
    std::vector<std::vector<double>> moments;
    for (int seed : seeds(i)) moments.push_back(ampcxctest::coupledMoments(T, L.components, 1e-8, seed));
    auto made = ampcxctest::makeTrial(L, voxels(i), moments, T);
    for (int64_t j = 0; j < L.sensors; ++j)
      std::copy(made->getChannel(static_cast<int>(j))->getDataWave(),
                made->getChannel(static_cast<int>(j))->getDataWave() + T,
                data.getMDTrial(i)->getChannel(static_cast<int>(j))->getDataWave());
  }
}

// The network images a trial holds.
inline std::vector<CVolumSourcCoherencImagqv*> networksOf(CMDTrialqv* trial) {
  std::vector<CVolumSourcCoherencImagqv*> out;
  CFaceVolumSourceCoherenceImageqv* f = trial != nullptr ? trial->getFaceVolumSourceCoherenceImageqv(0) : nullptr;
  for (int i = 0; f != nullptr && i < f->getTotalSamFiles(); ++i) out.push_back(f->getSam3Dqv(i));
  return out;
}

// Slice t of a network, row after row.
inline std::vector<double> sliceOf(const CVolumSourcCoherencImagqv* net, int64_t t) {
  const int64_t N = net->getSizeWHD();
  std::vector<double> out;
  for (int64_t u = 0; u < N; ++u) out.insert(out.end(), net->netTimVxlData[t][u], net->netTimVxlData[t][u] + N);
  return out;
}

}  // namespace wavecohtest
