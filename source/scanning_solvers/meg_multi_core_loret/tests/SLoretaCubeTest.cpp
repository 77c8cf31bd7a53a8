// The sLORETA cube scans on the eeg58 fixture: the cube operator against the whole-grid
// minimum norm on the cube's voxels, the sLORETA standardisation, clipping at the grid's edges,
// the scan's moments, the driver's sum over trials and the guards.
#include "source/scanning_solvers/meg_multi_core_loret/MEGVolumLocal02sLORETA.h"

#include "source/common_forward_leadfield/Grid3D.h"
#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"
#include "source/scan_pipelines/meg_basic_process_cxc/tests/InfoDialogStandIn.h"
#include "source/scanning_solvers/meg_min_nml_mrm/MEGVolumLocal02MNL.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The whole-grid MNE operator (identity noise) of the given voxels of store.
CMMatrix2Dqv gridOperator(const CMDataTimeInverseqv& store, const std::vector<int64_t>& voxels) {
  // The listed voxels' lead fields go into a small store of their own, so the whole-grid solver
  // takes the cube for its entire source space. The operator's rows follow the order of the list,
  // three per voxel in these tests: row i * 3 + m is moment m of voxels[i].
  CMDataTimeInverseqv sub;
  const int64_t S = store.getNumSns(), M = store.getNumLfMnt();
  EXPECT_EQ(sub.initSrcChbmLf(static_cast<int64_t>(voxels.size()), S, M), 1);
  for (size_t i = 0; i < voxels.size(); ++i) {
    const CFISrcSnsLf* from = store.getVxlSnsLf4VxlID(voxels[i]);
    CFISrcSnsLf* to = sub.getVxlSnsLf4VxlID(static_cast<int64_t>(i));
    for (int64_t j = 0; j < S; ++j) {
      to->snsLf[j].chnlID = from->snsLf[j].chnlID;
      for (int64_t k = 0; k < M; ++k) to->snsLf[j].lf[k] = from->snsLf[j].lf[k];
    }
  }
  CMEGVolumLocal02MNLSqv mn;
  // EXPECT rather than ASSERT, because a fatal assertion can only return from a void function and
  // this one returns a matrix.
  EXPECT_EQ(mn.b00buildGridOperator(sub), 1) << mn.lastError.toUtf8();
  return mn.kernel;
}

// The solver is a member and the pipeline belongs to the base, so cube is destroyed first and its
// pointer to pipe holds for its whole life. A fatal failure inside prepare() only leaves the
// helper it occurs in, which is why the tests wrap the call in ASSERT_NO_FATAL_FAILURE.
struct CubeScan : scantest::Eeg58Scan {
  CMEGVolumLocal02sLORETAqv cube;
  void prepare(int64_t size) {
    build("fields");
    setUp();
    cube.pipeline = &pipe;
    cube.cubeSize = size;
  }
};

// Two independent routes to the same weights are compared: the cube's own chain and a whole-grid
// operator built from just the cube's voxels. The sLORETA weights are then checked against the
// plain ones, from which they differ by one factor per voxel and moment.
TEST(SLoretaCube, CubeWeightsAreTheMinimumNormOfTheCubeAndSloretaStandardisesThem) {
  CubeScan s;
  ASSERT_NO_FATAL_FAILURE(s.prepare(2));
  ASSERT_EQ(s.cube.sizeCubeMatrices(), 1);
  const CGrid3D& grid = *s.pipe.timInvData->getGrid3D();
  const int64_t S = s.pipe.timInvData->getNumSns();
  for (int64_t x0 : {int64_t{0}, int64_t{120}, int64_t{290}}) {
    SCOPED_TRACE(x0);
    // The steps hand their results on through the solver's members, so the order matters: the lead
    // fields of the cube are gathered first, the inverse is made from them, and the weights are
    // read last. A size 2 cube keeps two voxels here, since it is clipped to one layer in the
    // other two directions.
    ASSERT_EQ(s.cube._09getSrcCubeLfGn(grid, x0, 0, 0, 3), 1);
    ASSERT_EQ(s.cube.cubeVoxels, (std::vector<int64_t>{x0, x0 + 1}));
    ASSERT_EQ(s.cube._12computeInvG(), 1);
    const CMMatrix2Dqv K = gridOperator(*s.pipe.timInvData, s.cube.cubeVoxels);
    for (int64_t m = 0; m < 3; ++m) {
      CMMatrix2Dqv mnl, slor;
      ASSERT_EQ(s.cube._13getWts4MNL(2, 3, m, mnl), 1);
      ASSERT_EQ(s.cube._13getWts4sLORETA(2, 3, m, slor), 1);
      for (int64_t i = 0; i < 2; ++i) {
        // w^T l of the plain weight is l^T (L L^T + gamma I)^-1 l, the sLORETA divisor squared.
        double wl = 0.0, scale = 0.0;
        for (int64_t j = 0; j < S; ++j) {
          // The two results are laid out differently: mnl is sensors by voxels for one moment, K
          // is moments by sensors. Voxel 1 with moment 2 is therefore column 1 of mnl and row 5 of
          // K. The small absolute term keeps the tolerance usable where a weight is close to zero.
          EXPECT_NEAR(mnl[j][i], K[i * 3 + m][j], 1e-9 * std::abs(K[i * 3 + m][j]) + 1e-12);
          wl += mnl[j][i] * s.cube.L[j][i * 3 + m];
        }
        ASSERT_GT(wl, 0.0);
        // Dividing by the root of w^T l leaves a response of sqrt(wl), not 1, to the voxel's own
        // lead field: with wl = 4 the weights are halved and the response is 2. The assertion
        // above keeps the root and the division defined.
        scale = 1.0 / std::sqrt(wl);
        for (int64_t j = 0; j < S; ++j) EXPECT_NEAR(slor[j][i], scale * mnl[j][i], 1e-12 * std::abs(scale * mnl[j][i]) + 1e-300);
      }
    }
  }
}

TEST(SLoretaCube, CubesAreClippedAtTheGridsEdges) {
  CubeScan s;
  ASSERT_NO_FATAL_FAILURE(s.prepare(2));
  CGrid3D grid;  // 5 x 3 x 2 = 30 of the fixture's voxels
  grid.width = 5;
  grid.height = 3;
  grid.depth = 2;
  // Voxels are numbered with z running fastest, then y, then x: on this grid the index is 6x + 2y
  // + z. The cube at (2, 2, 1) would reach to (3, 3, 2), but y and z end there, leaving (2, 2, 1)
  // = 12 + 4 + 1 = 17 and (3, 2, 1) = 23. An origin outside the grid is refused instead of
  // clipped.
  struct Case {
    int64_t x0, y0, z0;
    int result;
    std::vector<int64_t> voxels;
  } cases[] = {
      {0, 0, 0, 1, {0, 1, 2, 3, 6, 7, 8, 9}},
      {4, 2, 0, 1, {28, 29}},
      {2, 2, 1, 1, {17, 23}},
      {5, 0, 0, 0, {}},
      {0, 3, 0, 0, {}},
      {-1, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << "," << c.z0);
    EXPECT_EQ(s.cube._09getSrcCubeLfGn(grid, c.x0, c.y0, c.z0, 3), c.result);
    if (c.result == 1) {
      EXPECT_EQ(s.cube.cubeVoxels, c.voxels);
      // Three moment columns for each voxel that survived the clipping, so the corner cube of two
      // voxels has 6 columns and not the 24 of a full one.
      EXPECT_EQ(s.cube.L.m_nCols, static_cast<int64_t>(c.voxels.size()) * 3);
    }
  }
}

// The image is compared with moments worked out again by hand for one voxel. That voxel is the
// second of its cube, so a scan that filled in just the first voxel of each cube, or mixed up
// their order, would fail.
TEST(SLoretaCube, TheScanWritesEachVoxelsMomentsAndMagnitude) {
  CubeScan s;
  ASSERT_NO_FATAL_FAILURE(s.prepare(2));
  s.pipe.matchType = 1;  // sLORETA weights
  ASSERT_EQ(s.cube.sizeCubeMatrices(), 1);
  std::unique_ptr<CVolumSourcImagqv> image(s.cube._08cInitStorage4sLORETA(s.pipe.timInvData, 3));
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->getDataPts4Voxel(), 4);
  ASSERT_EQ(s.cube.gridSrcScanLORETA_AllSns02(s.pipe.timInvData, s.pipe.mdTrial, 1, image.get()), 1);
  EXPECT_EQ(image->getSamName().toUtf8(), "sLORETAs ources");
  const CMMatrix2Dqv& d = s.cube.trialData[0];
  ASSERT_EQ(d.m_nRows, 3);
  const int64_t S = s.pipe.timInvData->getNumSns(), perSlice = image->getSizeWHD() * 4;
  // Voxel 9 lies in the cube {8, 9}: its moments are the sLORETA weights of that cube on the data.
  ASSERT_EQ(s.cube._09getSrcCubeLfGn(*s.pipe.timInvData->getGrid3D(), 8, 0, 0, 3), 1);
  ASSERT_EQ(s.cube._12computeInvG(), 1);
  for (int64_t t = 0; t < 3; ++t) {
    double power = 0.0;
    for (int64_t m = 0; m < 3; ++m) {
      CMMatrix2Dqv w;
      ASSERT_EQ(s.cube._13getWts4sLORETA(2, 3, m, w), 1);
      double mom = 0.0;
      for (int64_t j = 0; j < S; ++j) mom += w[j][1] * d[t][j];
      // A slice holds four values per voxel, so voxel 9 has its moments at offsets 36 to 38 of
      // slice t and the magnitude at 39. Column 1 of w belongs to voxel 9 because the cube starts
      // at voxel 8.
      EXPECT_NEAR(image->getTimeVoxelPt()[t * perSlice + 9 * 4 + m], mom, 1e-12 * std::abs(mom) + 1e-300);
      power += mom * mom;
    }
    EXPECT_NEAR(image->getTimeVoxelPt()[t * perSlice + 9 * 4 + 3], std::sqrt(power), 1e-12 * std::sqrt(power));
    // Without this an image of zeros and weights of zeros would agree and pass.
    EXPECT_GT(power, 0.0);
  }
}

TEST(SLoretaCube, GuardsOfTheSetUpAndTheDriver) {
  CubeScan s;
  ASSERT_NO_FATAL_FAILURE(s.prepare(0));
  // The upper bound depends on the number of sensors and moments, so it is asked for rather than
  // written down; the cases then test both sides of it.
  const int64_t largest = CMEGVolumLocal::findMaxSrcCubeSize4SnsLf(s.pipe.timInvData->getNumSns(), 3);
  struct Case {
    int64_t size;
    int result;
  } cases[] = {{0, 0}, {-1, 0}, {largest + 1, 0}, {1, 1}, {largest, 1}};
  for (const Case& c : cases) {
    s.cube.cubeSize = c.size;
    EXPECT_EQ(s.cube.sizeCubeMatrices(), c.result) << c.size;
  }
  // Without a forward model the set-up fails; one trial has no sum to file.
  s.cube.cubeSize = 1;
  EXPECT_EQ(s.cube.sLORETAinit(), 0) << "the fixture's forward data has no sensors to compute with";
  EXPECT_EQ(s.cube.gridSrcScan(), 0);
  EXPECT_EQ(s.cube.gridSrcScan02Prepared(), 0);
  EXPECT_EQ(s.pipe.trialSelectMode, 0) << "a one-trial dataset scans its current trial";
  s.cube.cubeSize = 0;
  EXPECT_EQ(s.cube.gridSrcScan(), 0);
  // An all-zero cube has no operator; a scan without a trial or image does nothing.
  CMEGVolumLocal02sLORETAqv empty;
  EXPECT_EQ(empty._12computeInvG(), 0);
  EXPECT_EQ(s.cube.gridSrcScanLORETA_AllSns02(s.pipe.timInvData, nullptr, 1, nullptr), 0);
  // Started at -1 so that the check for 0 shows the function writes its output even when it
  // refuses the empty matrix.
  double g = -1.0;
  EXPECT_EQ(CMEGVolumLocal02sLORETAqv::_11getMsrDataGamma(CMMatrix2Dqv(), g), 0);
  EXPECT_EQ(g, 0.0);
  // The singular values are 3 and 1. The expected 9 is the larger one squared; summing the squares
  // would give 10.
  CMMatrix2Dqv x(2, 2);
  x[0][0] = 3.0;
  x[1][1] = 1.0;
  EXPECT_EQ(CMEGVolumLocal02sLORETAqv::_11getMsrDataGamma(x, g), 1);
  EXPECT_DOUBLE_EQ(g, 9.0);
}

}  // namespace

// The driver over trials: every recorded trial's cube scan summed into one image filed in the
// work trial, the last of the dataset.
TEST(SLoretaCube, TheDriverSumsTheTrialsIntoTheWorkTrial) {
  // Declared before s and so destroyed after it: the folder outlives the dataset built in it.
  testsupport::TempDir folder;
  CubeScan s;
  ASSERT_NO_FATAL_FAILURE(s.build("fields", 3, &folder));
  // prepare() is not used here because the work trial has to be added between build() and setUp().
  CMDTrialqv* work = s.data.virtualTrialInit(nullptr, 2, CString(), false);
  ASSERT_NE(work, nullptr);
  const int last = static_cast<int>(work->getTrialIdentity().index);
  ASSERT_EQ(last, s.data.getTotalTrial() - 1);
  ASSERT_NO_FATAL_FAILURE(s.setUp());
  s.cube.pipeline = &s.pipe;
  s.cube.cubeSize = 2;
  s.pipe.trialSelectMode = 1;
  pipelinetest::CInfoDialogStandIn dialog(29782);
  ASSERT_TRUE(dialog.make());
  dialog.ShowWindow(SW_SHOW);
  CString info;
  s.pipe.infDialog = &dialog;
  s.pipe.infText = &info;
  ASSERT_EQ(s.cube.sizeCubeMatrices(), 1);
  ASSERT_EQ(s.cube.gridSrcScan02Prepared(), 1);
  EXPECT_EQ(dialog.texts.back(), "sLORETA source scan has been done successfully");
  // A progress text may be followed by others, so the whole record is searched, while the closing
  // message has to be the last one.
  EXPECT_NE(std::find(dialog.texts.begin(), dialog.texts.end(), "Trials:4->2::"), dialog.texts.end());
  CMDTrialqv* filed = s.data.getTrialqv(last);
  ASSERT_NE(filed, nullptr);
  CFaceVolumSourceImageqv* face = filed->getVolumeSrcFaceqv(false);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* sum = face->getSam3Dqv(0);
  // Three equal trials: three times one trial's image.
  std::unique_ptr<CVolumSourcImagqv> one(s.cube._08cInitStorage4sLORETA(s.pipe.timInvData, sum->getTimeSliceTotal()));
  ASSERT_NE(one, nullptr);
  ASSERT_EQ(s.cube.gridSrcScanLORETA_AllSns02(s.pipe.timInvData, s.data.getTrialqv(0), 1, one.get()), 1);
  const int64_t n = one->getSizeWHD() * one->getDataPts4Voxel() * one->getTimeSliceTotal();
  double worst = 0.0, scale = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    // The error is measured against the largest value of the image and not value by value, so
    // entries near zero do not fail on rounding.
    worst = std::max(worst, std::abs(sum->getTimeVoxelPt()[i] - 3.0 * one->getTimeVoxelPt()[i]));
    scale = std::max(scale, std::abs(one->getTimeVoxelPt()[i]));
  }
  EXPECT_LT(worst, 1e-12 * scale);
  // The current trial alone: an error, nothing more filed.
  s.pipe.trialSelectMode = 0;
  EXPECT_EQ(s.cube.gridSrcScan02Prepared(), 0);
  EXPECT_EQ(dialog.texts.back(), "sLORETA source scan met error!");
  EXPECT_EQ(s.data.getTrialqv(last)->getVolumeSrcFaceqv(false)->getTotalSamFiles(), 1);
  // Stopped: no partial sum filed.
  std::atomic<int32_t> stop{1};
  s.pipe.stopFlag = &stop;
  s.pipe.trialSelectMode = 1;
  EXPECT_EQ(s.cube.gridSrcScan02Prepared(), 0);
  EXPECT_EQ(dialog.texts.back(), "sLORETA source scan stopped: nothing was filed.");
  EXPECT_EQ(s.data.getTrialqv(last)->getVolumeSrcFaceqv(false)->getTotalSamFiles(), 1);
  // stop and dialog were declared after s and are destroyed before it, so the pipeline must not
  // keep pointers to them.
  s.pipe.stopFlag = nullptr;
  s.pipe.infDialog = nullptr;
}
