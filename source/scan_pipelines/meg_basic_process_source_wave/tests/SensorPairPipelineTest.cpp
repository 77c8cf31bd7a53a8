// The sensor-pair source-wave pipeline and its grid-beam class against NumPy (the formulas of the
// pair pipeline on a seeded fixture, scripts/make_sensor_pair_wave_goldens.py): the pair picks of
// every voxel, the pair-time matrix and pair waves of a window, the projections of every time
// row, the grid-beam pair values, picks and pair signals; then the edge cases of the buffers.
#include "source/scan_pipelines/meg_basic_process_source_wave/SrcCxcWavePrcs.h"

#include "dataset/megdata/MEGDataqv.h"
#include "outside/matrix/Matrix2D.h"
#include "source/scan_pipelines/meg_basic_process_cxc/tests/InfoDialogStandIn.h"
#include "source/scan_pipelines/meg_basic_process_source_wave/SrcSpctmGrdBcmSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_source_wave/tests/SrcWaveFixture.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/solver_core/source_wave/MDataSrcWave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "source/scan_pipelines/meg_basic_process_source_wave/tests/data/SensorPairGoldens.inc"

namespace {

namespace g = sensorpairgoldens;

struct PairScene {
  testsupport::MessageBoxRecorder boxes;
  CMDataForwardqv fwd;
  CMEGDataqv data;
  CSrcCxcWavePrcsqv p;
  CMDTrialqv* trial = nullptr;

  void build() {
    srcwavetest::makeForward(fwd, g::kVoxels, g::kSensors, g::kComponents, [](int64_t v, int64_t j, int64_t k) {
      return g::kLeadFields[(v * g::kSensors + j) * g::kComponents + k];
    });
    srcwavetest::makeData(data, 1, g::kChannels, g::kSamples,
                          [](int, int j, int64_t t) { return g::kTrial[j * g::kSamples + t]; });
    trial = data.getTrialqv(0);
    p.fwdData = &fwd;
    CMDataInvSrcWaveqv* inv = p.getInvSpctm(true);
    ASSERT_NE(inv, nullptr);
    inv->m_nNormalSns = g::kNormal;
    inv->m_nVectorSns = g::kVector;
    inv->m_nBeamMode = 5;  // "Prox" picks as "LF Norm Vec"
    p.windowStart = g::kWin0;
    p.windowEnd = g::kWin1;
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    ASSERT_EQ(p._07bSetTrlMsnsntm4MomBcm(trial), 1);
  }
  // The voxel's source spectra of the fixture.
  void spectra() {
    const int64_t T = g::kWin1 - g::kWin0 + 1;
    ASSERT_EQ(p.srcRe.init(T, g::kFreqs, g::kComponents), 1);
    ASSERT_EQ(p.srcIm.init(T, g::kFreqs, g::kComponents), 1);
    std::copy(g::kSrcRe, g::kSrcRe + p.srcRe.v.size(), p.srcRe.v.begin());
    std::copy(g::kSrcIm, g::kSrcIm + p.srcIm.v.size(), p.srcIm.v.begin());
  }
};

}  // namespace

TEST(SensorPairPipeline, PicksPairTimeAndPairWavesAgreeWithNumPy) {
  PairScene s;
  ASSERT_NO_FATAL_FAILURE(s.build());
  EXPECT_EQ(s.p.getInvSpctm(false)->m_nBeamMode, 2) << "stored as the normal-and-vector pick";
  EXPECT_EQ(s.p.getInvSpctm(false)->m_nFwdSns, g::kSensors);
  EXPECT_EQ(s.p.progressPrefix, CString("Computing source sensor grid add-sub : "));
  const int* first[2] = {g::kPickFirst0, g::kPickFirst1};
  const int* second[2] = {g::kPickSecond0, g::kPickSecond1};
  const int* mode[2] = {g::kPickMode0, g::kPickMode1};
  const double* lf[2] = {g::kPickLf0, g::kPickLf1};
  for (int v = 0; v < g::kVoxels; ++v) {
    SCOPED_TRACE(v);
    const std::vector<CSrcSnsPairLf>* picks = s.p.pairsOfVoxel(v);
    ASSERT_NE(picks, nullptr);
    ASSERT_EQ(picks->size(), static_cast<size_t>(g::kPicks)) << "N + C x V pairs";
    for (int k = 0; k < g::kPicks; ++k) {
      const CSrcSnsPairLf& q = (*picks)[static_cast<size_t>(k)];
      EXPECT_EQ(q.chnl1, first[v][k]) << k;
      EXPECT_EQ(q.chnl2, second[v][k]) << k;
      EXPECT_EQ(q.mode, mode[v][k]) << k;
      for (int c = 0; c < g::kComponents; ++c) EXPECT_NEAR(q.lf[c], lf[v][k * g::kComponents + c], 1e-15) << k;
    }
  }
  EXPECT_EQ(s.p.pairsOfVoxel(2), nullptr);
  // The inverse data's lists hold the same picks: C x V + N places of C components.
  const CMDataInvSrcWaveqv* inv = s.p.getInvSpctm(false);
  ASSERT_EQ(inv->getNumVxl(), g::kVoxels);
  ASSERT_EQ(inv->getNumSns(), g::kComponents * g::kVector + g::kNormal);
  EXPECT_EQ(inv->getNumLfMnt(), g::kComponents);
  EXPECT_EQ(inv->m_nReservedIdx, 2);
  EXPECT_EQ(inv->getSortDataCount(), g::kSensors * g::kSensors);
  for (int v = 0; v < g::kVoxels; ++v)
    for (int k = 0; k < g::kPicks; ++k) {
      const CFISnsLf& r = inv->getVxlSnsLf4VxlID(v)->snsLf[k];
      EXPECT_EQ(r.chnlID, first[v][k]) << v << "," << k;
      EXPECT_EQ(r.chnlID2, second[v][k]) << v << "," << k;
      for (int c = 0; c < g::kComponents; ++c) EXPECT_NEAR(r.lf[c], lf[v][k * g::kComponents + c], 1e-15) << k;
    }

  // The pair-time matrix of the window, and voxel 1's pair waves.
  const int64_t T = g::kWin1 - g::kWin0 + 1;
  ASSERT_EQ(s.p.pairTime.sensors, g::kSensors);
  ASSERT_EQ(s.p.pairTime.samples, T);
  for (size_t i = 0; i < s.p.pairTime.v.size(); ++i) EXPECT_NEAR(s.p.pairTime.v[i], g::kPairTime[i], 1e-15) << i;
  CMMatrix2Dqv waves;
  ASSERT_EQ(s.p.grdAddSub4trlMtSnsTim(s.p.pairsOfVoxel(1), s.trial, 0, &waves), 1);
  for (int k = 0; k < g::kPicks; ++k)
    for (int64_t t = 0; t < T; ++t) EXPECT_NEAR(waves[k][t], g::kPairWaves1[k * T + t], 1e-15) << k << "," << t;
  EXPECT_TRUE(s.boxes.texts().empty());
}

TEST(SensorPairPipeline, ProjectionsAndGridBeamAgreeWithNumPy) {
  PairScene s;
  ASSERT_NO_FATAL_FAILURE(s.build());
  ASSERT_NO_FATAL_FAILURE(s.spectra());
  const int64_t T = g::kWin1 - g::kWin0 + 1, F = g::kFreqs, S = g::kSensors, P = g::kGridPicks;
  // Without the grid beam's buffers the row steps have nothing to work on.
  EXPECT_EQ(s.p._09bGetMom_AllSnsBcm(s.trial, 1), 0);
  ASSERT_EQ(s.p.gridBeam._00checkInitFrSnBcmBuf(T, F, S, P), 1);
  ASSERT_EQ(s.p._09bGetMom_AllSnsBcm(s.trial, 1), 1);
  for (size_t i = 0; i < s.p.projRe.v.size(); ++i) {
    EXPECT_NEAR(s.p.projRe.v[i], g::kProjRe1[i], 1e-14) << i;
    EXPECT_NEAR(s.p.projIm.v[i], g::kProjIm1[i], 1e-14) << i;
  }
  CSrcSpctmGrdBcmSrcPrcsqv& b = s.p.gridBeam;
  for (int64_t f = 0; f < F; ++f) {
    // The pair lists hold the values of the last row.
    const CFISrcSnsBcm& list = b.pairLists[static_cast<size_t>(f)];
    ASSERT_EQ(list.numSns, S * S);
    for (int64_t k = 0; k < S * S; ++k) {
      EXPECT_NEAR(list.snsBcm[k].bcmp, g::kGridValues1[((T - 1) * F + f) * S * S + k], 1e-14);
      EXPECT_EQ(list.snsBcm[k].pairSign, k / S < k % S ? 0 : 1);
    }
    for (int64_t p = 0; p < P; ++p) {
      const int64_t k = g::kGridPickIndex1[((T - 1) * F + f) * P + p];
      EXPECT_EQ(b.pickedA[static_cast<size_t>(f)].snsBcm[p].snsIdx, k / S) << f << "," << p;
      EXPECT_EQ(b.pickedA[static_cast<size_t>(f)].snsBcm[p].snsIdx2, k % S) << f << "," << p;
    }
  }
  for (int64_t r = 0; r < T; ++r)
    for (int64_t f = 0; f < F; ++f)
      for (int64_t p = 0; p < P; ++p) {
        EXPECT_NEAR(b.pickRe.at(r, f, p), g::kGridPickValues1[(r * F + f) * P + p], 1e-14);
        EXPECT_EQ(b.pickIm.at(r, f, p), b.pickRe.at(r, f, p));
        EXPECT_NEAR(b.pairSignals.at(f, p, r), g::kPairSignals1[(f * P + p) * T + r], 1e-15);
      }
  EXPECT_EQ(b.voxel, 1);
  // The blocks the fit is handed have other shapes ([frequency][pick][row] against
  // [row][frequency][pick]): it refuses them, and the complete class says so.
  std::vector<double> out(21, 0.0);
  int values = 21;
  EXPECT_EQ(b._08cBcmGrdPickSnsGof(0, values, out.data()), 0);
  EXPECT_EQ(b._08cBcmGrdPickSnsSpatialFilter(0, 0, values, out.data()), 1);
}

TEST(SensorPairPipeline, BuffersPicksAndRefusals) {
  CSrcSpctmGrdBcmSrcPrcsqv b;
  ASSERT_EQ(b._00checkInitFrSnBcmBuf(2, 1, 2, 3), 1);
  // Changing only the picks count rebuilds every buffer.
  ASSERT_EQ(b._00checkInitFrSnBcmBuf(2, 1, 2, 2), 1);
  EXPECT_EQ(b.pickRe.S, 2);
  EXPECT_EQ(b.pickedA[0].numSns, 2);
  EXPECT_EQ(b._00checkInitFrSnBcmBuf(2, 0, 2, 2), 0);
  EXPECT_TRUE(b.pairLists.empty());

  // All values 0: still every place picked, in the pairs' order.
  CMDataInvSrcWaveqv inv;
  ASSERT_EQ(b._00checkInitFrSnBcmBuf(1, 1, 2, 3), 1);
  for (int k = 0; k < 4; ++k) {
    b.pairLists[0].snsBcm[k].bcmp = 0.0;
    b.pairLists[0].snsBcm[k].snsIdx = k / 2;
    b.pairLists[0].snsBcm[k].snsIdx2 = k % 2;
  }
  ASSERT_EQ(b.pickSnsBcmCxC4SrcMtx(&inv, 0), 1);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(b.pickedA[0].snsBcm[p].snsIdx * 2 + b.pickedA[0].snsBcm[p].snsIdx2, p);
  EXPECT_EQ(b.pickSnsBcmCxC4SrcMtx(nullptr, 0), 0);
  EXPECT_EQ(b.pickSnsBcmCxC4SrcMtx(&inv, 1), 0) << "a row outside the buffers";

  // Fewer pairs than picks: only the pairs there are picked; the other places are not written.
  ASSERT_EQ(b._00checkInitFrSnBcmBuf(1, 1, 1, 3), 1);
  b.pairLists[0].snsBcm[0].bcmp = -2.0;
  b.pairLists[0].snsBcm[0].snsIdx = b.pairLists[0].snsBcm[0].snsIdx2 = 0;
  b.pickRe.at(0, 0, 1) = b.pickRe.at(0, 0, 2) = 7.0;
  ASSERT_EQ(b.pickSnsBcmCxC4SrcMtx(&inv, 0), 1);
  EXPECT_EQ(b.pickRe.at(0, 0, 0), -2.0);
  EXPECT_EQ(b.pickRe.at(0, 0, 1), 7.0);
  EXPECT_EQ(b.pickRe.at(0, 0, 2), 7.0);
  CSnsPairTime pt;
  pt.sensors = 1;
  pt.samples = 1;
  pt.v = {5.0};
  b.pairSignals.at(0, 1, 0) = 9.0;
  ASSERT_EQ(b.setTrlData4grdBeamPickSns(&pt, 4, 0), 1);
  EXPECT_EQ(b.pairSignals.at(0, 0, 0), 5.0);
  EXPECT_EQ(b.pairSignals.at(0, 1, 0), 9.0) << "a place no pair was picked for";
  CSnsPairTime empty;
  EXPECT_EQ(b.setTrlData4grdBeamPickSns(&empty, 4, 0), 0);
}

// The pipeline's refusals: a pick mode the inverse data do not know, a window past the trial, a
// trial with fewer channels than pairs, no trial.
TEST(SensorPairPipeline, RefusalsAndTheirMessages) {
  PairScene s;
  ASSERT_NO_FATAL_FAILURE(s.build());
  s.p.getInvSpctm(false)->m_nBeamMode = 6;
  EXPECT_EQ(s.p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 0);
  EXPECT_EQ(s.p.fwdGrdSrcSnsLfxMom2InvGrdSrcPickSnsBcm(0, nullptr, 0), 1);
  EXPECT_EQ(s.p.progressPrefix, CString(" Bcmp sensor grid add-sub sort has done : "));
  EXPECT_EQ(s.p._07bSetTrlMsnsntm4MomBcm(nullptr), 0);
  s.p.windowEnd = g::kSamples;
  EXPECT_EQ(s.p._07bSetTrlMsnsntm4MomBcm(s.trial), 0);
  s.p.windowEnd = g::kWin1;
  CMEGDataqv four;
  srcwavetest::makeData(four, 1, g::kSensors, g::kSamples, [](int, int, int64_t t) { return 1.0 * t; });
  CMMatrix2Dqv waves;
  s.boxes.clear();
  EXPECT_EQ(s.p.grdAddSub4trlMtSnsTim(s.p.pairsOfVoxel(1), four.getTrialqv(0), 0, &waves), 0);
  EXPECT_EQ(s.boxes.texts(), std::vector<CString>{CString("The forward and inverse data must have the same number of channels!")});
  // Counts giving 2 places or fewer (N = 2, V = 0) make no lists.
  s.p.getInvSpctm(false)->m_nBeamMode = 2;
  s.p.getInvSpctm(false)->m_nNormalSns = 2;
  s.p.getInvSpctm(false)->m_nVectorSns = 0;
  EXPECT_EQ(s.p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 0);
  CSrcCxcWavePrcsqv none;
  EXPECT_EQ(none.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 0);
  EXPECT_EQ(none.fwdGrdSrcSnsLfxMom2InvGrdSrcPickSnsBcm(0, nullptr, 0), 0);
}

// The pair picks report every voxel to a shown information dialog under their own prefix; a
// hidden dialog receives nothing. The kernel bank keeps its size until another is asked for.
TEST(SensorPairPipeline, PicksReportProgressAndTheKernelBankIsKept) {
  PairScene s;
  ASSERT_NO_FATAL_FAILURE(s.build());
  pipelinetest::CInfoDialogStandIn dialog(29791);
  ASSERT_TRUE(dialog.make());
  CString text;
  ASSERT_EQ(s.p.setInfDialog(&dialog), 1);
  s.p.infText = &text;
  ASSERT_EQ(s.p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  EXPECT_TRUE(dialog.texts.empty()) << "hidden";
  dialog.ShowWindow(SW_SHOW);
  ASSERT_EQ(s.p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  std::vector<std::string> expected;
  for (int v = 0; v < g::kVoxels; ++v)
    expected.push_back("Computing source sensor grid add-sub : " + std::to_string(g::kVoxels) + "->" + std::to_string(v));
  EXPECT_EQ(dialog.texts, expected);
  EXPECT_EQ(text.toUtf8(), expected.back());
  EXPECT_EQ(s.p.setDlgInfo(CString("pairs done")), 1);
  EXPECT_EQ(dialog.title().toUtf8(), "pairs done");
  dialog.DestroyWindow();

  EXPECT_EQ(s.p.knlReal.getDataPP(), nullptr) << "the bank starts empty";
  ASSERT_EQ(s.p.checkInitFIRBuff(3, 5), 1);
  ASSERT_NE(s.p.knlReal.getDataPP(), nullptr);
  s.p.knlReal[2][4] = 7.0;
  ASSERT_EQ(s.p.checkInitFIRBuff(3, 5), 1);
  EXPECT_EQ(s.p.knlReal[2][4], 7.0) << "same size: reused";
  EXPECT_EQ(s.p.checkInitFIRBuff(0, 5), 0);
  EXPECT_EQ(s.p.knlReal.getDataPP(), nullptr);
  ASSERT_EQ(s.p.checkInitFIRBuff(2, 4), 1);
  EXPECT_EQ(s.p.knlImag.m_nRows, 2);
  EXPECT_EQ(s.p.cleanFirKernel(), 1);
  EXPECT_EQ(s.p.knlImag.getDataPP(), nullptr);
  EXPECT_EQ(s.p.knlRows, 0);
}
