// A marker pipeline wired to MNE's lead fields (the eeg58 fixture of
// scripts/make_inverse_fixture.py): trials of silence with fields planted at given samples,
// a marker class whose points name those samples, and the pipeline set up as a scan engine
// sets it up (all sensors, the SVD operator, the amplitude matcher with the goodness of fit
// third, slices of one sample before and after each point).
#pragma once

#include "core/markers/MarkerData.h"
#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"
#include "source/scan_pipelines/meg_basic_process_trigger_class_markers/MEGVolumLocalTrgClsMks.h"

#include <cmath>
#include <vector>

namespace marktest {

// Rows of sensor values planted into a trial from sample `start` on.
struct Block {
  int trial = 0;
  int64_t start = 0;
  std::vector<std::vector<double>> rows;
};

struct MarkerScan {
  inversefixture::Fixture eeg{"eeg58"};
  CMEGDataqv data;
  CMDataForwardqv fwd;
  CMEGVolumLocalTrgClsMksqvTimeqv pipe;
  CMarkerDataqv marks;
  int64_t nSns = 0, nVox = 0;
  testsupport::TempDir folder;

  // The field of a dipole at voxel v along a fixed direction, times scale.
  std::vector<double> field(int64_t v, double scale) const {
    const std::vector<int64_t> gain = eeg.shape("gain");
    const double* g = eeg.values("gain");
    const double o[3] = {0.3, 0.5, 0.8};
    const double norm = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
    std::vector<double> b(static_cast<size_t>(gain[0]));
    for (int64_t j = 0; j < gain[0]; ++j)
      for (int k = 0; k < 3; ++k) b[static_cast<size_t>(j)] += scale * g[j * gain[1] + 3 * v + k] * o[k] / norm;
    return b;
  }

  // Three rows: the field of voxel v scaled by 1, 2 and 3 (a point's slice of one sample
  // before and after it).
  Block ramp(int trial, int64_t point, int64_t v, double scale = 1.0) const {
    Block b{trial, point - 1, {}};
    for (int k = 0; k < 3; ++k) b.rows.push_back(field(v, scale * (1.0 + k)));
    return b;
  }

  // Three rows of a fixture array (3 x sensors) centred on point.
  Block fixtureRows(int trial, int64_t point, const char* array) const {
    Block b{trial, point - 1, {}};
    const double* x = eeg.values(array);
    const int64_t n = eeg.shape("gain")[0];
    for (int k = 0; k < 3; ++k) b.rows.emplace_back(x + k * n, x + (k + 1) * n);
    return b;
  }

  void build(int trials, int64_t samples, const std::vector<Block>& blocks, const std::vector<std::pair<int, int64_t>>& points) {
    ASSERT_TRUE(eeg.ok()) << eeg.error();
    const std::vector<int64_t> gain = eeg.shape("gain");
    nSns = gain[0];
    nVox = gain[1] / 3;
    const double* g = eeg.values("gain");
    const int64_t cols = gain[1];
    scantest::makeForward(fwd, nVox, nSns, 3, [&](int64_t v, int64_t j, int64_t k) { return g[j * cols + 3 * v + k]; });
    scantest::makeData(
        data, trials, static_cast<int>(nSns), samples,
        [&](int i, int j, int64_t t) {
          double x = 0.0;
          for (const Block& b : blocks)
            if (b.trial == i && t >= b.start && t < b.start + static_cast<int64_t>(b.rows.size()))
              x += b.rows[static_cast<size_t>(t - b.start)][static_cast<size_t>(j)];
          return x;
        },
        trials > 1 ? &folder : nullptr);
    data.getMEGRecordInfoqv()->sampleRate = 1000.0;
    for (const auto& [trial, sample] : points) marks.addClassifyTrial(trial, 0, sample, sample, 1000.0, 0.0);
    pipe.setMEGDataqv(&data);
    pipe.setFwd(&fwd);
    ASSERT_NE(pipe.getInvTime(true), nullptr);
    pipe.timInvData->m_nBeamMode = 0;
    pipe.inverse.m_nInvType = CMInverse::kSvd;
    pipe.matchType = 1;
    pipe.ampMatch.m_bPickSns = 0;
    pipe.ampMatch.ccgCmpSelect(4);
    pipe.momDirPrcs.m_bMatchCorrect = 0;
    pipe.markerData = &marks;
    pipe.sliceMode = CMEGVolumLocalTrgClsMksqvTimeqv::kSliceAroundPoint;
    pipe.samplesBefore = pipe.samplesAfter = 1;
    pipe.autoConfirm = 1;
    ASSERT_EQ(pipe.checkSamSettings(), 1);
  }

  // The set-up of a scan after the forward layer.
  void setUp() {
    ASSERT_EQ(pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    ASSERT_EQ(pipe.checkMkdata4srcscan(), 1);
    ASSERT_EQ(pipe._60aInitSrcSnsLfd4MomBcmp(), 1);
    ASSERT_EQ(pipe._60bInitWavMtx4MomBcmp(nullptr), 1);
    ASSERT_EQ(pipe.checkPatternMatchParam(), 1);
    ASSERT_EQ(pipe.updateMEGData(), 1);
    ASSERT_EQ(pipe.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 1);
  }
};

}  // namespace marktest
