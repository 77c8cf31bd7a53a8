// The forward side of the MEG amplitude CxC pipeline on the test recording's CTF gradiometers:
// lead fields over virtual-sensor positions agree with MNE's sphere model and equal the forward
// model's own; over the template image's grid they are computed for every start, so that they
// follow the grid. The inverse data of the scan mode carry the pick counts that
// the inverse settings dialog edits.
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"

#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "afxui/Dialog.h"
#include "afxui/DialogTemplate.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "platform/testsupport/TestSupport.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/scan_pipelines/meg_basic_process_cxc/tests/InfoDialogStandIn.h"
#include "source/solver_core/meg/DlgInverseSettings.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/meg/MInverseqv.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/AmpCxcCtfArray.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Largest difference between the pipeline's lead fields and those of the forward data, relative
// to the largest value.
double worstAgainst(const CMEGAmpCxcSrcPrcs& p, const CMDataForwardqv& fwd) {
  const auto* s = p.shared();
  EXPECT_NE(s, nullptr);
  if (s == nullptr) return 1.0;
  EXPECT_EQ(s->voxels, fwd.getNumSrc());
  EXPECT_EQ(s->sensors, fwd.getNumSns());
  EXPECT_EQ(s->components, fwd.getNumLf());
  double scale = 0.0, worst = 0.0;
  for (double x : s->lf) scale = std::max(scale, std::fabs(x));
  for (int64_t v = 0; v < s->voxels; ++v)
    for (int64_t j = 0; j < s->sensors; ++j) {
      const CFISnsLf& r = fwd.getVoxSnsLfx()[v].snsLf[j];
      EXPECT_EQ(s->channel[static_cast<size_t>(j)], r.chnlID);
      for (int64_t k = 0; k < s->components; ++k)
        worst = std::max(worst, std::fabs(s->lf[static_cast<size_t>((v * s->sensors + j) * s->components + k)] - r.lf[k]));
    }
  return worst / scale;
}

void setBox(CVolumSourcImagqv* box) {
  box->rangeX[0] = -24;
  box->rangeY[0] = -24;
  box->rangeZ[0] = -16;
  box->dimX = 4;
  box->dimY = 3;
  box->dimZ = 3;
  box->stepX = box->stepY = box->stepZ = 16.0;
}

}  // namespace

TEST(MEGAmpCxcForward, TemplateBoxHasFloorExtentOverStepPlusOnePointsPerAxis) {
  CMEGAmpCxcSrcPrcsqv p;
  EXPECT_EQ(p.getSamSettings(false), nullptr);
  ASSERT_EQ(p.resetSamSettings(), 1);
  const CVolumSourcImagqv* box = p.getSamSettings(false);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->dimX, 27);
  EXPECT_EQ(box->dimY, 17);
  EXPECT_EQ(box->dimZ, 34) << "z from its own extent";
  EXPECT_EQ(box->getSAMstep(), 6.0);
}

TEST(MEGAmpCxcForward, VirtualSensorLeadFieldsAgreeWithMneAndTheForwardModel) {
  ampcxctest::CtfArray a(4);
  ASSERT_NE(a.trial, nullptr);
  CMEGAmpCxcSrcPrcsqv p;
  p.autoConfirm = 1;
  p.megData = &a.data;
  p.goodSensorsOnly = 0;
  p.normVoxLfRms = 0;
  EXPECT_EQ(p.posVirtDewar2VxlSnsLfd(), 0);
  EXPECT_EQ(p.lastMessage, CString("Virtual sensor position has not been defined!?"));
  EXPECT_EQ(p.fwdData, nullptr) << "nothing made for a refused start";

  p.virtSnsList = &a.sources;
  ampcxctest::CtfArray::setUp(*p.getFwd(true));
  ampcxctest::CtfArray::setUp(*p.forwardModel);
  ASSERT_EQ(p.posVirtDewar2VxlSnsLfd(), 1);
  const auto* s = p.shared();
  ASSERT_EQ(s->voxels, golden::kSources);
  ASSERT_EQ(s->sensors, golden::kSensors);
  ASSERT_EQ(s->components, 3);
  double worst = 0.0;
  for (int j = 0; j < golden::kSensors; ++j) {
    double scale = 0.0;
    for (int i = 0; i < 3 * golden::kSources; ++i) scale = std::max(scale, std::fabs(golden::kLeadFieldOrder2[3 * golden::kSources * j + i]));
    EXPECT_EQ(s->channel[static_cast<size_t>(j)], j);
    for (int v = 0; v < golden::kSources; ++v)
      for (int k = 0; k < 3; ++k)
        worst = std::max(worst, std::fabs(s->lf[static_cast<size_t>((v * s->sensors + j) * 3 + k)] -
                                          ampcxctest::CtfArray::mne(j, v, k)) / scale);
  }
  EXPECT_LT(worst, 1e-10) << "against MNE's make_forward_solution";

  // The forward model run directly on the same positions and sensors.
  CMDataForwardqv ref;
  ampcxctest::CtfArray::setUp(ref);
  ASSERT_EQ(ref.initFwdPosVsp(&a.sources), 1);
  ASSERT_EQ(ref.initFwdChn(&a.data, a.trial, 0, 0, 0), 1);
  ASSERT_EQ(ref.prepare4VoxSnsLfdScan(3), 1);
  CMForwardqv model;
  ampcxctest::CtfArray::setUp(model);
  ASSERT_EQ(model.gridDewarLfx(&ref), 1);
  ASSERT_EQ(ref.postScanLfProcess(), 1);
  EXPECT_LE(worstAgainst(p, ref), 1e-12);

  // The SVD of every voxel lead field; none without lead fields.
  EXPECT_EQ(p._16fwdVoxSnsLfd2Svd(), 1);
  EXPECT_NE(p.fwdData->getVoxSnsLfx()[0].svd, nullptr);
  CMEGAmpCxcSrcPrcsqv empty;
  EXPECT_EQ(empty._16fwdVoxSnsLfd2Svd(), 0);
}

// With normalise lead fields the forward data are normalised (one factor for all voxels, as the
// forward data do it) and the pipeline's voxel lead fields each by their own root mean square.
TEST(MEGAmpCxcForward, GridLeadFieldsAreComputedFromTheTemplateGrid) {
  ampcxctest::CtfArray a(4);
  ASSERT_NE(a.trial, nullptr);
  CMDataForwardqv ref;
  ampcxctest::CtfArray::setUp(ref);
  CGrid3D grid;
  grid.width = 4;
  grid.height = 3;
  grid.depth = 3;
  grid.step = 16.0;
  grid.startX = -24;
  grid.startY = -24;
  grid.startZ = -16;
  grid.endX = 40;
  grid.endY = 24;
  grid.endZ = 32;
  ASSERT_EQ(ref.initFwdPosGrd(&grid), 1);
  ASSERT_EQ(ref.initFwdChn(&a.data, a.trial, 0, 0, 0), 1);
  ASSERT_EQ(ref.prepare4VoxSnsLfdScan(3), 1);
  CMForwardqv model;
  ampcxctest::CtfArray::setUp(model);
  ASSERT_EQ(model.gridDewarLfx(&ref), 1);
  ASSERT_EQ(ref.postScanLfProcess(), 1);

  for (const int normalise : {0, 1}) {
    SCOPED_TRACE(normalise);
    CMEGAmpCxcSrcPrcsqv p;
    p.autoConfirm = 1;
    p.normVoxLfRms = normalise;
    EXPECT_EQ(p.posGridDewar2VxlSnsLfd(), 0) << "no dataset";
    EXPECT_EQ(p.fwdData, nullptr);
    p.megData = &a.data;
    p.goodSensorsOnly = 0;
    ASSERT_NE(p.getSamSettings(true), nullptr);
    setBox(p.getSamSettings(false));
    ampcxctest::CtfArray::setUp(*p.getFwd(true));
    ampcxctest::CtfArray::setUp(*p.forwardModel);
    ASSERT_EQ(p.posGridDewar2VxlSnsLfd(), 1);
    ASSERT_EQ(p.fwdData->getNumSrc(), 36);
    EXPECT_EQ(p.fwdData->rmsNormalised, normalise);
    if (normalise) {
      CMDataForwardqv scaled;
      ampcxctest::CtfArray::setUp(scaled);
      ASSERT_EQ(scaled.initFwdPosGrd(&grid), 1);
      ASSERT_EQ(scaled.initFwdChn(&a.data, a.trial, 0, 0, 0), 1);
      ASSERT_EQ(scaled.prepare4VoxSnsLfdScan(3), 1);
      ASSERT_EQ(model.gridDewarLfx(&scaled), 1);
      ASSERT_EQ(scaled.postScanLfProcess(), 1);
      for (int64_t v = 0; v < scaled.getNumSrc(); ++v) {
        CFISrcSnsLf& h = scaled.getVoxSnsLfx()[v];
        double ss = 0.0;
        for (int64_t j = 0; j < h.numSns; ++j)
          for (int64_t k = 0; k < 3; ++k) ss += h.snsLf[j].lf[k] * h.snsLf[j].lf[k];
        const double rms = std::sqrt(ss / (3.0 * h.numSns));
        for (int64_t j = 0; j < h.numSns; ++j)
          for (int64_t k = 0; k < 3; ++k) h.snsLf[j].lf[k] /= rms;
      }
      EXPECT_LE(worstAgainst(p, scaled), 1e-12);
    } else {
      EXPECT_LE(worstAgainst(p, ref), 1e-12);
      EXPECT_LE(worstAgainst(p, *p.fwdData), 0.0);
    }

    // Result images are laid out on that grid.
    // Result images are copies of the template image laid out on that grid.
    p.getSamSettings(false)->actPoints[0] = 300;
    p.getSamSettings(false)->actPoints[1] = 309;
    std::unique_ptr<CVolumSourcImagqv> image(p._91getSam4Default(16, 1));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->dimX * 100 + image->dimY * 10 + image->dimZ, 433);
    EXPECT_EQ(image->actPoints[0], 300);
    EXPECT_EQ(image->actPoints[1], 309);

    // Every start computes them again: an edited value does not survive.
    p.fwdData->getVoxSnsLfx()[5].snsLf[7].lf[1] = 123.0;
    p.normVoxLfRms = 0;
    ASSERT_EQ(p.posGridDewar2VxlSnsLfd(), 1);
    EXPECT_LE(worstAgainst(p, ref), 1e-12);
  }
}

// The lead fields follow the grid between two starts: a template box of two x points gives the
// 18 voxels of the first two x planes of the 36-voxel grid.
TEST(MEGAmpCxcForward, GridLeadFieldsFollowAChangedGrid) {
  ampcxctest::CtfArray a(4);
  ASSERT_NE(a.trial, nullptr);
  CMEGAmpCxcSrcPrcsqv p;
  p.autoConfirm = 1;
  p.normVoxLfRms = 0;
  p.megData = &a.data;
  p.goodSensorsOnly = 0;
  ASSERT_NE(p.getSamSettings(true), nullptr);
  setBox(p.getSamSettings(false));
  ampcxctest::CtfArray::setUp(*p.getFwd(true));
  ampcxctest::CtfArray::setUp(*p.forwardModel);
  ASSERT_EQ(p.posGridDewar2VxlSnsLfd(), 1);
  ASSERT_EQ(p.shared()->voxels, 36);
  const std::vector<double> whole = p.shared()->lf;
  p.getSamSettings(false)->dimX = 2;
  ASSERT_EQ(p.posGridDewar2VxlSnsLfd(), 1);
  ASSERT_EQ(p.shared()->voxels, 18);
  ASSERT_EQ(p.fwdData->getNumSrc(), 18);
  const std::vector<double>& half = p.shared()->lf;
  ASSERT_EQ(half.size() * 2, whole.size());
  for (size_t i = 0; i < half.size(); ++i) ASSERT_EQ(half[i], whole[i]) << i;
  std::unique_ptr<CVolumSourcImagqv> image(p._91getSam4Default(16, 1));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->dimX * 100 + image->dimY * 10 + image->dimZ, 233);
}

TEST(MEGAmpCxcForward, InformationTextsNeedAVisibleDialogAndAText) {
  CMEGAmpCxcSrcPrcsqv p;
  CString text("unchanged");
  EXPECT_EQ(p.updateProgressInf(10, 3), 0) << "no text, no dialog";
  p.infText = &text;
  EXPECT_EQ(p.updateProgressInf(10, 3), 0) << "no dialog";
  EXPECT_EQ(p.setDlgInfo(CString("x")), 0);
  EXPECT_EQ(text, CString("unchanged"));
}

// The filter layer reads the owner's facade: without one nothing; without a filter the question
// is asked (No: still none); with one it is the answer.
TEST(MEGAmpCxcForward, FilterLayerReadsTheFacadesCurrentFilter) {
  testsupport::MessageBoxRecorder boxes(IDNO);
  CMEGAmpCxcSrcPrcsqv p;
  EXPECT_EQ(p.checkCurrentFiltersetting(false), 0);
  EXPECT_EQ(p.getCurrentFilter(), nullptr);
  EXPECT_EQ(p.setupCurrentFilters(1), 0);
  EXPECT_EQ(boxes.count(), 0u);
  CMEGDataProcFaceqv face;
  p.dataProcFace = &face;
  EXPECT_EQ(p.checkCurrentFiltersetting(false), 0);
  EXPECT_EQ(p.getCurrentFilter(), nullptr);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Would you like to setup filter?!"));
  p.autoConfirm = 1;
  EXPECT_EQ(p.getCurrentFilter(), nullptr);
  EXPECT_EQ(boxes.count(), 1u) << "a worker asks nothing";
  CMEGFilterqv* filter = face._01checkInitMEGFilter();
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(p.checkCurrentFiltersetting(true), 1);
  EXPECT_EQ(p.getCurrentFilter(), filter);
}

// setParams copies settings and shares the forward data and template image, which outlive the
// object that made them.
TEST(MEGAmpCxcForward, SetParamsSharesForwardDataAndTemplate) {
  CMEGAmpCxcSrcPrcsqv q;
  EXPECT_EQ(q.setParams(nullptr), 0);
  CMDataForwardqv* fwd = nullptr;
  {
    CMEGAmpCxcSrcPrcsqv p;
    p.trialSelectMode = 2;
    p.goodSensorsOnly = 0;
    p.scanMode = 2;
    p.cxcMode = 0;
    p.storeMode = 1;
    p.slotCode[1] = 5;
    fwd = p.getFwd(true);
    ASSERT_EQ(p.resetSamSettings(), 1);
    ASSERT_EQ(fwd->initVoxSnsLfx(2, 3, 2), 1);
    ASSERT_EQ(q.setParams(&p), 1);
    EXPECT_EQ(q.getSamSettings(false), p.getSamSettings(false));
  }
  EXPECT_EQ(q.trialSelectMode, 2);
  EXPECT_EQ(q.goodSensorsOnly, 0);
  EXPECT_EQ(q.scanMode, 2);
  EXPECT_EQ(q.cxcMode, 0);
  EXPECT_EQ(q.storeMode, 1);
  EXPECT_EQ(q.slotCode[1], 5);
  ASSERT_EQ(q.fwdData, fwd);
  EXPECT_EQ(q.fwdData->getNumSrc(), 2) << "still alive after the first object went";
  ASSERT_NE(q.getSamSettings(false), nullptr);
  EXPECT_EQ(q.getSamSettings(false)->dimX, 27);
}

TEST(MEGAmpCxcForward, InverseDataOfTheScanMode) {
  struct Case {
    int mode;
    bool create;
    bool amp, slot;  // made
    bool answer;
  } cases[] = {{0, false, false, false, false}, {0, true, true, false, true}, {1, false, false, true, true},
               {2, false, false, true, true},   {2, true, true, true, true},  {3, true, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " create " << c.create);
    CMEGAmpCxcSrcPrcsqv p;
    p.scanMode = c.mode;
    p.ampTotalSensors = 25;
    p.slotTotalSensors[0] = 12;
    p.slotNormalSensors[0] = 40;
    CMDataTimeInverseqv* got = p.getInvTime(c.create);
    EXPECT_EQ(got != nullptr, c.answer);
    if (got == nullptr) continue;
    // The data made carry the pipeline's counts, so reading them back changes nothing.
    if (c.mode == 0) EXPECT_EQ(got->m_nTotalSns, 25);
    else EXPECT_EQ(got->m_nTotalSns * 100 + got->m_nNormalSns, 1240);
    EXPECT_EQ(p.getInvTime(false), got) << "made once";
  }
}

// Pick then operate takes all pairs of the strongest sensors, as many as the dialog leaves in
// slot 0's inverse data.
TEST(MEGAmpCxcForward, InverseSettingsDialogSetsThePickCounts) {
  testsupport::MessageBoxRecorder boxes;
  const int64_t V = 2, S = 20, C = 2;
  std::vector<double> lf(static_cast<size_t>(V * S * C));
  for (size_t i = 0; i < lf.size(); ++i) lf[i] = std::sin(0.7 * static_cast<double>(i) + 0.3);
  std::vector<int64_t> channel(S);
  for (int64_t j = 0; j < S; ++j) channel[static_cast<size_t>(j)] = j;
  CMEGAmpCxcSrcPrcsqv p;
  p.autoConfirm = 1;
  p.scanMode = 1;
  p.cxcMode = 1;
  p.slotTotalSensors[0] = 5;
  p.slotNormalSensors[0] = 5;
  ASSERT_EQ(p.setVoxelLeadFields(V, S, C, lf.data(), channel.data()), 1);
  ASSERT_EQ(p.showDlgInverseSettings(), 1);
  ASSERT_NE(p.fwdData, nullptr) << "forward data made for the dialog";
  CDialog& d = *p.inverseModel->getDlgInvSettings();
  EXPECT_EQ(testsupport::textOf(d, CDlgInverseSettings::IDC_NORMAL_SNS), CString("5"));
  testsupport::typeInto(d, CDlgInverseSettings::IDC_NORMAL_SNS, CString("7"));
  testsupport::clickButton(d, CDlgInverseSettings::IDC_APPLY);
  EXPECT_EQ(p.getInvTime(false)->m_nTotalSns, 7);
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  EXPECT_EQ(p.slotTotalSensors[0], 7);
  EXPECT_EQ(p.shared()->slot[0][0].picks.size(), 49u);
}

TEST(MEGAmpCxcForward, ForwardSettingsDialogIsShownForTheForwardData) {
  testsupport::MessageBoxRecorder boxes;
  CMEGAmpCxcSrcPrcsqv p;
  ASSERT_EQ(p.showDlgForwardSettings(), 1);
  EXPECT_NE(p.fwdData, nullptr);
  EXPECT_NE(p.forwardModel->settingsDlg, nullptr);
}


// Progress reaches a visible dialog as "<prefix><total>-><done>", one message per voxel picked.
TEST(MEGAmpCxcForward, ProgressAndTextsReachAVisibleDialog) {
  static_assert(pipelinetest::CInfoDialogStandIn::kInfoMessage == CMEGAmpCxcSrcPrcs::kInfoMessage);
  pipelinetest::CInfoDialogStandIn dialog(29777);
  ASSERT_TRUE(dialog.make());
  CMEGAmpCxcSrcPrcsqv p;
  CString text;
  p.infText = &text;
  p.setInfDialog(&dialog);
  EXPECT_EQ(p.updateProgressInf(10, 3), 0) << "hidden";
  dialog.ShowWindow(SW_SHOW);
  p.progressPrefix = CString("Scan ");
  EXPECT_EQ(p.updateProgressInf(10, 3), 1);
  EXPECT_EQ(text, CString("Scan 10->3"));
  EXPECT_EQ(dialog.title(), CString("Scan 10->3"));
  EXPECT_EQ(p.setDlgInfo(CString("done")), 1);
  EXPECT_EQ(text, CString("done"));
  EXPECT_EQ(dialog.title(), CString("done"));
  for (const CString* copy : dialog.copies) EXPECT_NE(copy, &text) << "the dialog reads a copy, not the shared text";
  EXPECT_EQ(dialog.received(), 2);

  const int64_t V = 3, S = 4, C = 2;
  std::vector<double> lf(static_cast<size_t>(V * S * C));
  for (size_t i = 0; i < lf.size(); ++i) lf[i] = std::sin(1.3 * static_cast<double>(i) + 0.1);
  const std::vector<int64_t> channel = {0, 1, 2, 3};
  ASSERT_EQ(p.setVoxelLeadFields(V, S, C, lf.data(), channel.data()), 1);
  p.ampTotalSensors = 3;
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  EXPECT_EQ(dialog.received(), 2 + V);
  dialog.DestroyWindow();
}

// Replacing the forward data asks first: No keeps the old data (0), Yes puts the new in place;
// data handed over stay the caller's.
TEST(MEGAmpCxcForward, ReplacingForwardDataAsksFirst) {
  CMEGAmpCxcSrcPrcsqv p;
  CMDataForwardqv* own = p.getFwd(true);
  ASSERT_NE(own, nullptr);
  CMDataForwardqv other;
  {
    testsupport::MessageBoxRecorder boxes(IDNO);
    EXPECT_EQ(p.setFwd(&other), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Would you like to delete the old forward data?"));
    EXPECT_EQ(p.getFwd(false), own);
  }
  testsupport::MessageBoxRecorder boxes(IDYES);
  EXPECT_EQ(p.setFwd(&other), 1);
  EXPECT_EQ(p.getFwd(false), &other);
  EXPECT_EQ(p.setFwd(&other), 1);
  EXPECT_EQ(boxes.count(), 1u) << "the same data again: nothing to ask";
  EXPECT_EQ(p.setFwd(nullptr), 1);
  EXPECT_EQ(boxes.count(), 2u);
}
