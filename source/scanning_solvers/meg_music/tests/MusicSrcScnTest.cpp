// MUSIC against MNE-Python's rap_music on the mne58 fixture (scripts/make_inverse_fixture.py),
// the noise projector, the voxel scores and the guards.
#include "source/scanning_solvers/meg_music/MusicSrcScn.h"

#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// C = D D^T / T of a sensors x samples matrix.
CMMatrix2Dqv covariance(const CMMatrix2Dqv& d) {
  CMMatrix2Dqv c(d.m_nRows, d.m_nRows);
  for (int64_t i = 0; i < d.m_nRows; ++i)
    for (int64_t j = 0; j < d.m_nRows; ++j) {
      double s = 0.0;
      for (int64_t t = 0; t < d.m_nCols; ++t) s += d[i][t] * d[j][t];
      c[i][j] = s / static_cast<double>(d.m_nCols);
    }
  return c;
}

struct Loaded {
  inversefixture::Fixture fixture{"mne58"};
  CMDataTimeInverseqv store;
  Loaded() {
    EXPECT_TRUE(fixture.ok()) << fixture.error();
    EXPECT_EQ(inversefixture::loadLeadFields(fixture, store), 1);
  }
};

Loaded& shared() {
  static Loaded loaded;
  return loaded;
}

TEST(Music, RapMusicFindsTheSourcesMneFinds) {
  Loaded& in = shared();
  const CMMatrix2Dqv C = covariance(in.fixture.matrix("music_data"));
  for (int64_t n : {1, 2}) {
    SCOPED_TRACE(n);
    CMusicSrcScnqv music;
    music.rank = n;
    std::vector<int64_t> found;
    std::vector<double> corr;
    ASSERT_EQ(music.rapMusic(in.store, C, found, corr), 1) << music.lastError.toUtf8();
    const std::string key = "music_found_" + std::to_string(n);
    ASSERT_EQ(static_cast<int64_t>(found.size()), n);
    for (int64_t i = 0; i < n; ++i) {
      EXPECT_EQ(found[static_cast<size_t>(i)], static_cast<int64_t>(in.fixture.values(key)[i]));
      EXPECT_GT(corr[static_cast<size_t>(i)], 0.0);
      EXPECT_LE(corr[static_cast<size_t>(i)], 1.0);
    }
  }
}

TEST(Music, ANoiseFreeDipoleCorrelatesFullyAtItsVoxel) {
  Loaded& in = shared();
  const int64_t v = static_cast<int64_t>(in.fixture.number("source"));
  const CFISrcSnsLf* r = in.store.getVxlSnsLf4VxlID(v);
  const double o[3] = {0.2, -0.6, 0.77};
  CMMatrix2Dqv d(r->numSns, 20);
  for (int64_t j = 0; j < r->numSns; ++j)
    for (int64_t t = 0; t < 20; ++t)
      d[j][t] = (o[0] * r->snsLf[j].lf[0] + o[1] * r->snsLf[j].lf[1] + o[2] * r->snsLf[j].lf[2]) * std::sin(0.3 * t + 0.1);
  CMusicSrcScnqv music;
  music.rank = 1;
  std::vector<int64_t> found;
  std::vector<double> corr;
  ASSERT_EQ(music.rapMusic(in.store, covariance(d), found, corr), 1);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], v);
  EXPECT_NEAR(corr[0], 1.0, 1e-12);
  double ori[3];
  EXPECT_NEAR(CMusicSrcScnqv::subspaceCorrelation(*r, music.signalBasis, ori), 1.0, 1e-12);
  const double norm = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
  EXPECT_NEAR(std::abs(ori[0] * o[0] + ori[1] * o[1] + ori[2] * o[2]) / norm, 1.0, 1e-9);
}

TEST(Music, TheNoiseProjectorIsAProjectorOrthogonalToTheSignal) {
  Loaded& in = shared();
  const CMMatrix2Dqv C = covariance(in.fixture.matrix("music_data"));
  const int64_t S = C.m_nRows;
  for (int64_t rank : {int64_t{1}, int64_t{2}, int64_t{5}, S - 1}) {
    SCOPED_TRACE(rank);
    CMusicSrcScnqv music;
    music.rank = rank;
    const CMMatrix2Dqv* P = music._08getMNoisSub(C);
    ASSERT_NE(P, nullptr);
    double trace = 0.0, idem = 0.0, leak = 0.0;
    for (int64_t i = 0; i < S; ++i) {
      trace += (*P)[i][i];
      for (int64_t j = 0; j < S; ++j) {
        double pp = 0.0;
        for (int64_t k = 0; k < S; ++k) pp += (*P)[i][k] * (*P)[k][j];
        idem = std::max(idem, std::abs(pp - (*P)[i][j]));
        idem = std::max(idem, std::abs((*P)[i][j] - (*P)[j][i]));
      }
      for (int64_t c = 0; c < rank; ++c) {
        double pu = 0.0;
        for (int64_t k = 0; k < S; ++k) pu += (*P)[i][k] * music.signalBasis[k][c];
        leak = std::max(leak, std::abs(pu));
      }
    }
    EXPECT_NEAR(trace, static_cast<double>(S - rank), 1e-10);
    EXPECT_LT(idem, 1e-12);
    EXPECT_LT(leak, 1e-12);
  }
}

// Both voxel scans on the fixture: the b scan's per-moment ratios |Pn l_k|^2 / |l_k|^2 and the
// c scan's smallest score, which is 1 - (subspace correlation)^2 of the voxel.
TEST(Music, VoxelScoresAgreeWithTheSubspaceCorrelation) {
  Loaded& in = shared();
  const CMMatrix2Dqv C = covariance(in.fixture.matrix("music_data"));
  CMEGVolumLocalqvTimeqv pipeline;
  pipeline.timInvData = &in.store;
  pipeline.ownsTimInvData = false;
  const int64_t V = in.store.getNumVxl(), M = in.store.getNumLfMnt(), S = in.store.getNumSns();
  CMusicSrcScnqv music;
  music.pipeline = &pipeline;
  music.rank = 2;
  ASSERT_EQ(music._08aCheckMUSICrank(), 1);
  EXPECT_EQ(music.rank, 2);
  const CMMatrix2Dqv* P = music._08getMNoisSub(C);
  ASSERT_NE(P, nullptr);
  CVolumSourcImagqv b, c;
  ASSERT_EQ(b.setSamTimVxlData(1, V, 1, 1, M + 2, new double[static_cast<size_t>(V * (M + 2))]()), 1);
  ASSERT_EQ(c.setSamTimVxlData(1, V, 1, 1, M + 2, new double[static_cast<size_t>(V * (M + 2))]()), 1);
  ASSERT_EQ(music.gridSrcScanMUSICb_AllSns02(P, &b), 1);
  ASSERT_EQ(music.gridSrcScanMUSICc_AllSns01(P, &c), 1);
  EXPECT_EQ(c.getSamName().toUtf8(), "MUSIC 02 3 moments;1/nml; 1/min ");
  for (int64_t v : {int64_t{0}, int64_t{100}, static_cast<int64_t>(in.fixture.number("source")), V - 1}) {
    SCOPED_TRACE(v);
    const CFISrcSnsLf* r = in.store.getVxlSnsLf4VxlID(v);
    for (int64_t k = 0; k < M; ++k) {
      double l2 = 0.0, p2 = 0.0;
      for (int64_t i = 0; i < S; ++i) {
        double pl = 0.0;
        for (int64_t j = 0; j < S; ++j) pl += (*P)[i][j] * r->snsLf[j].lf[k];
        p2 += pl * pl;
        l2 += r->snsLf[i].lf[k] * r->snsLf[i].lf[k];
      }
      EXPECT_NEAR(b.getTimeVoxelPt()[v * (M + 2) + k], l2 / p2, 1e-9 * l2 / p2);
    }
    const double corr = CMusicSrcScnqv::subspaceCorrelation(*r, music.signalBasis, nullptr);
    EXPECT_NEAR(1.0 / c.getTimeVoxelPt()[v * (M + 2) + M + 1], 1.0 - corr * corr, 1e-9);
  }
  // A covariance of other sensors does not fit the voxels.
  CMMatrix2Dqv small(S - 1, S - 1);
  EXPECT_EQ(music.gridSrcScanMUSICc_AllSns01(&small, &c), 0);
  // The drivers have no covariance to scan: not available, nothing attached.
  EXPECT_EQ(music.gridSrcScan(), 0);
  pipeline.timInvData = nullptr;
}

TEST(Music, BadInputsAreRefused) {
  Loaded& in = shared();
  const CMMatrix2Dqv C = covariance(in.fixture.matrix("music_data"));
  const int64_t S = C.m_nRows;
  struct Case {
    const char* name;
    int64_t rank;
    int64_t covRows, covCols;
    const char* message;
  } cases[] = {
      {"rank 0", 0, S, S, "not within 1"},
      {"rank of every sensor", S, S, S, "not within 1"},
      {"non-square covariance", 2, S, S - 1, "not square"},
      {"empty covariance", 2, 0, 0, "not square"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMMatrix2Dqv cov;
    if (c.covRows > 0) cov = CMMatrix2Dqv(c.covRows, c.covCols, 1.0);
    CMusicSrcScnqv music;
    music.rank = c.rank;
    std::vector<int64_t> found{7};
    std::vector<double> corr{0.5};
    EXPECT_EQ(music.rapMusic(in.store, cov, found, corr), 0);
    EXPECT_TRUE(found.empty());
    EXPECT_NE(music.lastError.toUtf8().find(c.message), std::string::npos) << music.lastError.toUtf8();
    EXPECT_EQ(music._08getMNoisSub(cov), nullptr);
  }
  CMusicSrcScnqv music;
  EXPECT_EQ(music._08aCheckMUSICrank(), 0);
  EXPECT_EQ(music.gridSrcScan(), 0);
  EXPECT_EQ(music.gridSrcScanMUSICb_AllSns02(nullptr, nullptr), 0);
  EXPECT_EQ(music.gridSrcScanMUSICc_AllSns01(nullptr, nullptr), 0);
}

}  // namespace
