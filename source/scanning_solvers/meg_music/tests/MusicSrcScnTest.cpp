// MUSIC against MNE-Python's rap_music on the mne58 fixture (scripts/make_inverse_fixture.py),
// the noise projector, the voxel scores and the guards.
#include "source/scanning_solvers/meg_music/MusicSrcScn.h"

#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/scan_pipelines/meg_basic_process_cxc/tests/InfoDialogStandIn.h"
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
  // No mean is taken off the rows, so an offset in the data stays in the covariance. Entries i,j
  // and j,i add the same products in the same order, which makes the result exactly symmetric, as
  // the eigen path requires. Dividing by the sample count scales the eigenvalues but leaves the
  // subspaces alone; d needs at least one column.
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
    // EXPECT does not stop the constructor, so after a failed load the object still exists and the
    // tests that use it run on and fail in their turn.
    EXPECT_TRUE(fixture.ok()) << fixture.error();
    EXPECT_EQ(inversefixture::loadLeadFields(fixture, store), 1);
  }
};

Loaded& shared() {
  // The static is built on first use and then kept, so the fixture is loaded once whichever test
  // runs first. Callers get a mutable reference to the same store and have to leave its lead
  // fields unchanged for the others.
  static Loaded loaded;
  return loaded;
}

TEST(Music, RapMusicFindsTheSourcesMneFinds) {
  Loaded& in = shared();
  const CMMatrix2Dqv C = covariance(in.fixture.matrix("music_data"));
  // n sets both the signal rank and the number of recursion steps. The run with 2 is checked
  // against its own fixture entry, music_found_2, because its first pick is made against a larger
  // subspace and need not equal the pick of the run with 1.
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
      // Voxels are compared position by position, so the order in which the sources are picked
      // counts as well as the set.
      EXPECT_EQ(found[static_cast<size_t>(i)], static_cast<int64_t>(in.fixture.values(key)[i]));
      EXPECT_GT(corr[static_cast<size_t>(i)], 0.0);
      // The bound has no tolerance: a cosine that rounding lifts just above 1 would fail here.
      EXPECT_LE(corr[static_cast<size_t>(i)], 1.0);
    }
  }
}

TEST(Music, ANoiseFreeDipoleCorrelatesFullyAtItsVoxel) {
  Loaded& in = shared();
  const int64_t v = static_cast<int64_t>(in.fixture.number("source"));
  const CFISrcSnsLf* r = in.store.getVxlSnsLf4VxlID(v);
  // This orientation is not quite unit length: 0.04 + 0.36 + 0.5929 = 0.9929. That is why the
  // comparison at the end of the test divides by its norm.
  const double o[3] = {0.2, -0.6, 0.77};
  // Each row is one sensor's gain times the same sine, so the matrix has rank one and its
  // covariance has a single non-zero eigenvalue. Rank 1 then captures the whole signal, and the
  // topography lies in the span of the voxel's own lead field, which gives a cosine of 1.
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
  // This relies on signalBasis still holding the eigenvectors of the covariance after rapMusic,
  // not a basis with the found source projected out.
  EXPECT_NEAR(CMusicSrcScnqv::subspaceCorrelation(*r, music.signalBasis, ori), 1.0, 1e-12);
  const double norm = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
  // The sign of an eigenvector is arbitrary, so the fitted orientation may point either way; the
  // absolute value accepts both.
  EXPECT_NEAR(std::abs(ori[0] * o[0] + ori[1] * o[1] + ori[2] * o[2]) / norm, 1.0, 1e-9);
}

TEST(Music, TheNoiseProjectorIsAProjectorOrthogonalToTheSignal) {
  Loaded& in = shared();
  const CMMatrix2Dqv C = covariance(in.fixture.matrix("music_data"));
  const int64_t S = C.m_nRows;
  // The list covers both ends of the permitted range. At S - 1 only one noise direction is left
  // and the trace must be 1.
  for (int64_t rank : {int64_t{1}, int64_t{2}, int64_t{5}, S - 1}) {
    SCOPED_TRACE(rank);
    CMusicSrcScnqv music;
    music.rank = rank;
    // The pointer refers to the tenth covariance matrix inside music, so it is good only while
    // music lives, and a later projector call overwrites what it shows.
    const CMMatrix2Dqv* P = music._08getMNoisSub(C);
    ASSERT_NE(P, nullptr);
    double trace = 0.0, idem = 0.0, leak = 0.0;
    for (int64_t i = 0; i < S; ++i) {
      // The trace of an orthogonal projector is the dimension of its range. Together with
      // idempotence, symmetry (both gathered in idem) and P Us = 0 (leak), a trace of S - rank
      // leaves I - Us Us^T as the one possible matrix.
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
  // The store belongs to the static Loaded and outlives this test, so the pipeline may only borrow
  // it.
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
  // One slice holds M + 2 values per voxel, one voxel after the other: with 3 moments, value k of
  // voxel v is at 5 v + k, so voxel 100 starts at 500.
  ASSERT_EQ(b.setSamTimVxlData(1, V, 1, 1, M + 2, new double[static_cast<size_t>(V * (M + 2))]()), 1);
  ASSERT_EQ(c.setSamTimVxlData(1, V, 1, 1, M + 2, new double[static_cast<size_t>(V * (M + 2))]()), 1);
  ASSERT_EQ(music.gridSrcScanMUSICb_AllSns02(P, &b), 1);
  ASSERT_EQ(music.gridSrcScanMUSICc_AllSns01(P, &c), 1);
  // The layout of the values goes into the image's description; its name stays the image's own.
  EXPECT_EQ(c.notes.toUtf8(), "MUSIC 02 3 moments;1/nml; 1/min ");
  EXPECT_EQ(b.notes.toUtf8(), "3 moments;mag/diff;sqrt(nml)/(diff^2); GOF");
  EXPECT_EQ(b.getSamName(), CVolumSourcImagqv().getSamName());
  EXPECT_EQ(c.getSamName(), CVolumSourcImagqv().getSamName());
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
      // The image holds the inverse ratio, so a column with a quarter of its power left after
      // projection scores 4. Scores grow without bound as a column nears the signal subspace,
      // hence the relative tolerance.
      EXPECT_NEAR(b.getTimeVoxelPt()[v * (M + 2) + k], l2 / p2, 1e-9 * l2 / p2);
    }
    const double corr = CMusicSrcScnqv::subspaceCorrelation(*r, music.signalBasis, nullptr);
    // The score is inverted before comparing, which brings it back into 0 .. 1 where an absolute
    // tolerance fits. For a correlation of 0.8 the smallest eigenvalue is 1 - 0.64 = 0.36 and the
    // stored value about 2.78.
    EXPECT_NEAR(1.0 / c.getTimeVoxelPt()[v * (M + 2) + M + 1], 1.0 - corr * corr, 1e-9);
  }
  // A covariance of other sensors does not fit the voxels.
  CMMatrix2Dqv small(S - 1, S - 1);
  EXPECT_EQ(music.gridSrcScanMUSICc_AllSns01(&small, &c), 0);
  // The drivers have no covariance to scan: they say so and attach nothing.
  pipelinetest::CInfoDialogStandIn dialog(29781);
  ASSERT_TRUE(dialog.make());
  dialog.ShowWindow(SW_SHOW);
  CString info;
  pipeline.infDialog = &dialog;
  pipeline.infText = &info;
  EXPECT_EQ(music.gridSrcScan(), 0);
  ASSERT_FALSE(dialog.texts.empty());
  EXPECT_EQ(dialog.texts.front(), "MUSCI is scanning sources:");
  // The dialog is declared after the pipeline and so is destroyed first; clearing the pointer
  // keeps the pipeline from holding a dead window.
  pipeline.infDialog = nullptr;
  pipeline.timInvData = nullptr;
}

TEST(Music, BadInputsAreRefused) {
  Loaded& in = shared();
  const CMMatrix2Dqv C = covariance(in.fixture.matrix("music_data"));
  const int64_t S = C.m_nRows;
  // Ranks 0 and S lie just outside the permitted range on either side. The 0 x 0 matrix has equal
  // row and column counts and still has to be refused with the non-square message.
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
    // The vectors start with old entries, so an empty found after the call shows that a refused
    // run discards earlier results.
    std::vector<int64_t> found{7};
    std::vector<double> corr{0.5};
    EXPECT_EQ(music.rapMusic(in.store, cov, found, corr), 0);
    EXPECT_TRUE(found.empty());
    EXPECT_NE(music.lastError.toUtf8().find(c.message), std::string::npos) << music.lastError.toUtf8();
    EXPECT_EQ(music._08getMNoisSub(cov), nullptr);
  }
  // A fresh object has a null pipeline, so these calls have to return 0 before they reach through
  // it.
  CMusicSrcScnqv music;
  EXPECT_EQ(music._08aCheckMUSICrank(), 0);
  EXPECT_EQ(music.gridSrcScan(), 0);
  EXPECT_EQ(music.gridSrcScanMUSICb_AllSns02(nullptr, nullptr), 0);
  EXPECT_EQ(music.gridSrcScanMUSICc_AllSns01(nullptr, nullptr), 0);
}

// Both decompositions with the one rank meaning: the SVD path's P P^T and the eigen path's
// En En^T are the same projector onto the noise subspace, the lead fields project alike, and the
// regularised eigenvectors of a rank-deficient covariance span the same subspace.
TEST(Music, SvdAndEigenPathsGiveTheSameNoiseSubspace) {
  Loaded& in = shared();
  const CMMatrix2Dqv C = covariance(in.fixture.matrix("music_data"));
  const int64_t S = C.m_nRows, M = in.store.getNumLfMnt();
  const CFISrcSnsLf* r = in.store.getVxlSnsLf4VxlID(static_cast<int64_t>(in.fixture.number("source")));
  for (int64_t rank : {int64_t{1}, int64_t{3}}) {
    SCOPED_TRACE(rank);
    CMusicSrcScnqv music;
    music.rank = rank;
    ASSERT_EQ(music.music02Cov2MomBcmp(r, C, 0), 1);
    // Both results are held by value, since the projector call below rewrites the tenth covariance
    // matrix and the eigen path rewrites projB.
    const CMMatrix2Dqv svdProjector = music.covMtx[9];
    const CMMatrix2Dqv svdB = music.projB;
    for (int64_t i = 0; i < S; ++i)
      for (int64_t c = 0; c < rank; ++c) ASSERT_EQ(music.P[i][c], 0.0) << "signal columns hold no identity column";
    // Besides the projector this call sets signalBasis, from which the low-rank covariance further
    // down is built.
    ASSERT_NE(music._08getMNoisSub(C), nullptr);
    double worst = 0.0;
    for (int64_t i = 0; i < S; ++i)
      for (int64_t j = 0; j < S; ++j) worst = std::max(worst, std::abs(music.covMtx[9][i][j] - svdProjector[i][j]));
    EXPECT_LT(worst, 1e-10);

    ASSERT_EQ(music.music03Cov2MomBcmp(r, C, 0), 1);
    // The rank-th largest magnitude sits at index rank - 1. The comparison is exact because the
    // threshold is one of the sorted values, not a recomputed one.
    EXPECT_EQ(music.threshold, music.sortedMagnitudes[rank - 1]);
    worst = 0.0;
    for (int64_t i = 0; i < S; ++i)
      for (int64_t k = 0; k < M; ++k) worst = std::max(worst, std::abs(music.projB[i][k] - svdB[i][k]));
    EXPECT_LT(worst, 1e-9);
    std::vector<double> sums(static_cast<size_t>(S));
    ASSERT_EQ(music.musicCov2Bcmp(r, C, sums.data()), 1);
    EXPECT_NEAR(sums[5], music.projB[5][0] + music.projB[5][1] + music.projB[5][2], 1e-15);

    // A covariance of rank `rank` only (no noise at all): loaded, its noise eigenvectors still
    // leave out exactly the signal subspace.
    CMMatrix2Dqv low(S, S);
    // The sum gives column c of signalBasis the eigenvalue c + 1. For rank 3 these are 1, 2 and 3
    // and the other S - 3 are 0; the mean is 6 / S, so the load is 0.3 / S, which raises all
    // eigenvalues alike and keeps the signal ones on top.
    for (int64_t i = 0; i < S; ++i)
      for (int64_t j = 0; j < S; ++j) {
        double v = 0.0;
        for (int64_t c = 0; c < rank; ++c) v += music.signalBasis[i][c] * music.signalBasis[j][c] * (c + 1.0);
        low[i][j] = v;
      }
    const CMMatrix2Dqv* En = music._12getSigNosRnk4Cov(low);
    ASSERT_NE(En, nullptr);
    worst = 0.0;
    for (int64_t i = 0; i < S; ++i)
      for (int64_t j = 0; j < S; ++j) {
        // All noise eigenvalues are equal here, so any orthonormal basis of that subspace is a
        // valid answer. Only the product En En^T is unique, and it is what gets compared.
        double p = 0.0;
        for (int64_t q = 0; q < S; ++q) p += (*En)[i][q] * (*En)[j][q];
        worst = std::max(worst, std::abs(p - svdProjector[i][j]));
      }
    EXPECT_LT(worst, 1e-8);
  }
  // Equal magnitudes at the threshold are all signal.
  CMMatrix2Dqv D(4, 4, 0.0);
  // With rank 2 the sorted magnitudes 3, 2, 2, 1 give a threshold of 2, so three columns are
  // zeroed although the rank is 2.
  D[0][0] = 3.0, D[1][1] = 2.0, D[2][2] = 2.0, D[3][3] = 1.0;
  CFISrcSnsLf four;
  ASSERT_EQ(four.initSnsLfx(4, 1), 1);
  CMusicSrcScnqv music;
  music.rank = 2;
  ASSERT_EQ(music.music03Cov2MomBcmp(&four, D, 0), 1);
  int kept = 0;
  for (int64_t j = 0; j < 4; ++j) {
    double n2 = 0.0;
    for (int64_t i = 0; i < 4; ++i) n2 += music.eigenVectors[i][j] * music.eigenVectors[i][j];
    // A column is either zeroed or of unit length, so 0.5 separates the two cases.
    kept += n2 > 0.5;
  }
  EXPECT_EQ(kept, 1) << "the eigenvalues 3, 2 and 2 are removed";
  EXPECT_EQ(music.music03Cov2MomBcmp(nullptr, D, 0), 0);
}

// The single-value scans: the per-voxel projector c scan agrees with the c scan's smallest score,
// and the lead-field-only b scan writes -0.5 ln of the entries of Q L of its own projector.
TEST(Music, SingleValueScansAndTheDriverSetUp) {
  Loaded& in = shared();
  const CMMatrix2Dqv C = covariance(in.fixture.matrix("music_data"));
  CMEGVolumLocalqvTimeqv pipeline;
  pipeline.timInvData = &in.store;
  pipeline.ownsTimInvData = false;
  const int64_t V = in.store.getNumVxl(), M = in.store.getNumLfMnt(), S = in.store.getNumSns();
  CMusicSrcScnqv music;
  music.pipeline = &pipeline;
  music.rank = 2;
  CVolumSourcImagqv c, one;
  ASSERT_EQ(c.setSamTimVxlData(1, V, 1, 1, M + 2, new double[static_cast<size_t>(V * (M + 2))]()), 1);
  ASSERT_EQ(one.setSamTimVxlData(1, V, 1, 1, M + 2, new double[static_cast<size_t>(V * (M + 2))]()), 1);
  ASSERT_EQ(music.gridSrcScanMUSICc_AllSns01(music._08getMNoisSub(C), &c), 1);
  CMMatrix2Dqv A, B, G;
  ASSERT_EQ(music.gridSrcScanMUSICc_BemSns01(nullptr, &one, &C, &A, &B, &G), 1);
  EXPECT_EQ(G.m_nRows, M);
  for (int64_t v : {int64_t{0}, static_cast<int64_t>(in.fixture.number("source")), V - 1}) {
    // The reference is 1 / min over all eigenvalues, while the other scan takes the smaller of its
    // first two; they agree as long as the smallest is among those two.
    const double want = c.getTimeVoxelPt()[v * (M + 2) + M + 1];
    EXPECT_NEAR(one.getTimeVoxelPt()[v * (M + 2)], want, 1e-6 * want) << v;
  }
  // The lead-field-only b scan on one voxel of four sensors (a lead field without an average
  // reference, whose entries do not sum to 0): Q = I - u1 u1^T of its own leading direction.
  CMDataTimeInverseqv small;
  ASSERT_EQ(small.initSrcChbmLf(1, 4, 2), 1);
  // The columns (2, 0, 1, 0) and (0, 1, 0, 3) are orthogonal with squared lengths 5 and 10, so the
  // second is the leading direction. Q removes it and leaves the first untouched, and the entries
  // of Q L add up to 2 + 1 = 3.
  const double lf[4][2] = {{2, 0}, {0, 1}, {1, 0}, {0, 3}};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 2; ++k) small.getVxlSnsLf4VxlID(0)->snsLf[i].lf[k] = lf[i][k];
  pipeline.timInvData = &small;
  CVolumSourcImagqv single;
  ASSERT_EQ(single.setSamTimVxlData(1, 1, 1, 1, 4, new double[4]()), 1);
  CMMatrix2Dqv Q;
  music.rank = 1;
  ASSERT_EQ(music.gridSrcScanMUSICb_BemSns02(nullptr, &single, &C, 0, &Q), 1);
  double sum = 0.0, trace = 0.0;
  for (int64_t i = 0; i < 4; ++i) {
    trace += Q[i][i];
    for (int64_t j = 0; j < 4; ++j) {
      double qq = 0.0;
      for (int64_t k = 0; k < 4; ++k) qq += Q[i][k] * Q[k][j];
      EXPECT_NEAR(qq, Q[i][j], 1e-12);
      for (int64_t k = 0; k < 2; ++k) sum += Q[i][j] * lf[j][k];
    }
  }
  // Four sensors less one removed direction give a trace of 3; that the sum below is also 3 is a
  // coincidence of the chosen numbers.
  EXPECT_NEAR(trace, 3.0, 1e-12);
  EXPECT_NEAR(sum, 3.0, 1e-12);  // NumPy: (Q @ L).sum()
  EXPECT_NEAR(single.getTimeVoxelPt()[0], -0.5 * std::log(3.0), 1e-12);
  CMMatrix2Dqv empty;
  EXPECT_EQ(music.gridSrcScanMUSICb_BemSns02(nullptr, &single, &empty, 0, &Q), 0) << "C must hold data";
  // The pipeline goes back to the fixture's store because the rank limits below are taken from its
  // S sensors, not from the four of the small one.
  pipeline.timInvData = &in.store;
  // Rank limits and the set-up's refusal without forward data.
  music.rank = 0;
  ASSERT_EQ(music._08aCheckMUSICrank(), 1);
  EXPECT_EQ(music.rank, 1);
  music.rank = S;
  ASSERT_EQ(music._08aCheckMUSICrank(), 1);
  EXPECT_EQ(music.rank, S - 1);
  EXPECT_EQ(music._Music02CtfInit(), 0);
  EXPECT_EQ(music._11getCov4SnsTimData(), nullptr);
  pipeline.timInvData = nullptr;
}

}  // namespace
