// A radiator pipeline wired to MNE's lead fields (scripts/make_inverse_fixture.py): forward data
// whose voxels hold a fixture's lead fields and a one-trial dataset whose channels carry given
// samples, so the scan runs from the beams on without a forward model; and the goldens of
// scripts/make_radiator_goldens.py.
#pragma once

#include "platform/testsupport/Json.h"
#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"
#include "source/scan_pipelines/meg_basic_process_radiator/MEGWaveRadiatorSrcPrcs.h"
#include "source/solver_core/radiator/MDataInvRadiator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace radtest {

inline const testsupport::json::Value& goldens() {
  static testsupport::json::Value value;
  static bool read = false;
  if (!read) {
    read = true;
    std::ifstream in(std::string(SORAVEX_RADIATOR_DATA_DIR) + "/radiator_goldens.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(testsupport::json::parse(text.str(), value)) << "radiator_goldens.json";
  }
  return value;
}

inline std::vector<double> numbers(const testsupport::json::Value& array) {
  std::vector<double> out;
  for (const auto& v : array.items) out.push_back(v.number);
  return out;
}

// Lead fields from a fixture (sources x sensors x 3 "leadfields", or sensors x 3 sources
// "gain"), samples[t][j] as the trial's data.
struct RadScan {
  inversefixture::Fixture fix;
  CMEGDataqv data;
  CMDataForwardqv fwd;
  CMEGWaveRadiatorSrcPrcsqv pipe;
  int64_t nSns = 0, nVox = 0;
  std::vector<double> lf;  // v, j, k

  explicit RadScan(const char* name) : fix(name) {}

  double leadField(int64_t v, int64_t j, int64_t k) const { return lf[static_cast<size_t>((v * nSns + j) * 3 + k)]; }

  // Trial i holds the samples scaled by i + 1 (a row shorter than the sensors repeats its last
  // value); several trials need a folder for their files.
  void build(const std::vector<std::vector<double>>& samples, int64_t divisions, int64_t sensors, int trials = 1,
             const testsupport::TempDir* folder = nullptr) {
    ASSERT_TRUE(fix.ok()) << fix.error();
    if (fix.values("leadfields") != nullptr) {
      const std::vector<int64_t> s = fix.shape("leadfields");
      nVox = s[0];
      nSns = s[1];
      lf.assign(fix.values("leadfields"), fix.values("leadfields") + nVox * nSns * 3);
    } else {
      const std::vector<int64_t> s = fix.shape("gain");
      nSns = s[0];
      nVox = s[1] / 3;
      const double* g = fix.values("gain");
      lf.resize(static_cast<size_t>(nVox * nSns * 3));
      for (int64_t v = 0; v < nVox; ++v)
        for (int64_t j = 0; j < nSns; ++j)
          for (int64_t k = 0; k < 3; ++k) lf[static_cast<size_t>((v * nSns + j) * 3 + k)] = g[j * s[1] + 3 * v + k];
    }
    scantest::makeForward(fwd, nVox, nSns, 3, [&](int64_t v, int64_t j, int64_t k) { return leadField(v, j, k); });
    const int64_t samplesCount = static_cast<int64_t>(samples.size());
    scantest::makeData(
        data, trials, static_cast<int>(nSns), samplesCount,
        [&](int i, int j, int64_t t) {
          const std::vector<double>& row = samples[static_cast<size_t>(t)];
          return row.empty() ? 0.0 : (i + 1.0) * row[std::min(static_cast<size_t>(j), row.size() - 1)];
        },
        folder);
    pipe.setMEGDataqv(&data);
    pipe.setFwd(&fwd);
    ASSERT_NE(pipe.getInvTime(true), nullptr);
    pipe.windowOn[0] = 1;
    pipe.windowStart[0] = 0;
    pipe.windowEnd[0] = samplesCount - 1;
    pipe.dirDivisions = divisions;
    pipe.beamSensors = sensors;
    pipe.autoConfirm = 1;
    ASSERT_EQ(pipe.checkSamSettings(), 1);
  }

  // Beams, window check, vectors and matcher; then the trial.
  void setUp() {
    ASSERT_EQ(pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    ASSERT_EQ(pipe.checkdata4srcscan(1), 1);
    ASSERT_EQ(pipe._60aInitSrcSnsLfd4MomBcmp(), 1);
    ASSERT_EQ(pipe._60bInitWavMtx4MomBcmp(), 1);
    ASSERT_EQ(pipe.checkPatternMatchParam(), 1);
    ASSERT_EQ(pipe.updateMEGData(), 1);
    ASSERT_EQ(pipe.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 1);
  }
};

}  // namespace radtest
