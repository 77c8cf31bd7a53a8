// The spectral pair pipeline's forward side: its lead fields against the spherical model's field
// of a dipole, the sensors and flags taken from the cross spectra, the question before forward
// data are replaced, and the single-sensor records of a voxel's pairs.
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_cxc/tests/SpctmCxcHelmet.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SpctmCxcForward, LeadFieldsAreTheSphericalModelsField) {
  testsupport::MessageBoxRecorder boxes;
  spctmcxctest::Helmet h;
  ASSERT_TRUE(h.build(2, 2));
  h.pipe.normVoxLfRms = 0;
  // Both flags start at 1 so that the forward call has something to overwrite. The combined value
  // checked below is 0 when both have been cleared, while a flag left set would show as 10, 1 or
  // 11.
  h.pipe.goodSensorsOnly = 1;
  h.pipe.referenceSensors = 1;
  ASSERT_EQ(h.pipe.grdSrcDewar2VoxSnsLfx(), 1);
  EXPECT_EQ(h.pipe.goodSensorsOnly * 10 + h.pipe.referenceSensors, 0) << "the cross spectra's flags";
  CMDataForwardqv& fwd = *h.pipe.fwdData;
  ASSERT_EQ(fwd.getNumSrc(), 18);
  ASSERT_EQ(fwd.getNumSns(), spctmcxctest::Helmet::S);
  // The field of a dipole at each voxel, computed by the model on its own, equals the lead
  // field times the moment.
  const double moment[3] = {0.4, -1.0, 0.7};
  for (int64_t v = 0; v < fwd.getNumSrc(); ++v) {
    const CFISrcSnsLf& lf = fwd.getVoxSnsLfx()[v];
    ASSERT_EQ(lf.numLf, 3);
    CFISrcSnsLf holder;
    ASSERT_EQ(holder.initSnsLfx(lf.numSns, lf.numLf), 1);
    // The channel IDs are copied in the lead field record's order, so index j means the same
    // sensor in both records when they are compared.
    for (int64_t j = 0; j < lf.numSns; ++j) holder.snsLf[j].chnlID = lf.snsLf[j].chnlID;
    MAGFIELD src{};
    for (int k = 0; k < 3; ++k) {
      src.pos[k] = lf.srcDipole.pos[k];
      src.mom[k] = moment[k];
    }
    ASSERT_EQ(h.pipe.forwardModel->dewarSrcMom2Bcmp(&fwd, &src, &holder), 1);
    // The error is measured against the largest field over the voxel's sensors, not sensor by
    // sensor, so a sensor where the field nearly vanishes cannot inflate it. The check that norm
    // is positive keeps an all-zero field from reaching the division.
    double err = 0.0, norm = 0.0;
    for (int64_t j = 0; j < lf.numSns; ++j) {
      double b = 0.0;
      for (int k = 0; k < 3; ++k) b += lf.snsLf[j].lf[k] * moment[k];
      err = std::max(err, std::fabs(b - holder.snsLf[j].bcmp));
      norm = std::max(norm, std::fabs(holder.snsLf[j].bcmp));
    }
    ASSERT_GT(norm, 0.0);
    EXPECT_LT(err / norm, 1e-12) << v;
  }
  // Normalised lead fields are the same ones divided by one common root mean square.
  std::vector<double> raw;
  // The values are copied out because the second forward call rewrites the records they come from.
  // Sensors run fastest, so raw[5] is voxel 0, sensor 5.
  for (int64_t v = 0; v < fwd.getNumSrc(); ++v)
    for (int64_t j = 0; j < fwd.getNumSns(); ++j) raw.push_back(fwd.getVoxSnsLfx()[v].snsLf[j].lf[1]);
  h.pipe.normVoxLfRms = 1;
  ASSERT_EQ(h.pipe.grdSrcDewar2VoxSnsLfx(), 1);
  // One entry supplies the factor, and every other entry must then return to its raw value with
  // that same factor. A separate scale per voxel or per sensor would fail here.
  const double ratio = raw[5] / fwd.getVoxSnsLfx()[0].snsLf[5].lf[1];
  size_t i = 0;
  for (int64_t v = 0; v < fwd.getNumSrc(); ++v)
    for (int64_t j = 0; j < fwd.getNumSns(); ++j, ++i)
      EXPECT_NEAR(fwd.getVoxSnsLfx()[v].snsLf[j].lf[1] * ratio, raw[i], 1e-12 * std::fabs(ratio) + 1e-300);
}

TEST(SpctmCxcForward, NoCrossSpectraNoForwardChannels) {
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(1, 4, 4), 1);
  CMEGSpctmCxCSrcPrcsqv p;
  p.megData = &data;
  ASSERT_NE(p.getFwd(true), nullptr);
  ASSERT_EQ(p.resetSamSettings(), 1);
  // Voxel positions succeed without cross spectra; the sensor step is the one that refuses, and
  // the combined call returns 0 as well.
  EXPECT_EQ(p._11setVxlPos(), 1);
  EXPECT_EQ(p._12setSnsPos(), 0);
  EXPECT_EQ(p.grdSrcDewar2VoxSnsLfx(), 0);
}

TEST(SpctmCxcForward, ReplacingForwardDataAsksFirst) {
  for (const int answer : {IDNO, IDYES}) {
    testsupport::MessageBoxRecorder boxes;
    CMEGSpctmCxCSrcPrcsqv p;
    CMDataForwardqv* own = p.getFwd(true);
    ASSERT_NE(own, nullptr);
    // Handing back the object already held succeeds without a question.
    EXPECT_EQ(p.setFwd(own), 1);
    EXPECT_EQ(boxes.count(), 0u);
    CMDataForwardqv other;
    // The answer must be set before setFwd, which asks during the call.
    boxes.answer(answer);
    EXPECT_EQ(p.setFwd(&other), answer == IDYES ? 1 : 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Would you like to delete the old forward data?"));
    EXPECT_EQ(p.fwdData, answer == IDYES ? &other : own);
    // The replacement lives on the stack and is destroyed before p, so p has to let go of it
    // first.
    if (answer == IDYES) p.init();  // forgets handed-over data without deleting them
    EXPECT_EQ(other.getNumSrc(), 0);
  }
}

// init forgets the template image with the references; the next request makes a new one.
TEST(SpctmCxcForward, InitForgetsTheTemplateImage) {
  CMEGSpctmCxCSrcPrcsqv p;
  ASSERT_NE(p.getSamSettings(true), nullptr);
  p.selectedTrial = 4;
  p.init();
  // With false the getter only reports what exists, so null here shows that init dropped the
  // settings. checkSamSettings then creates them again.
  EXPECT_EQ(p.getSamSettings(false), nullptr);
  EXPECT_EQ(p.selectedTrial, 0);
  EXPECT_EQ(p.checkSamSettings(), 1);
  EXPECT_NE(p.getSamSettings(false), nullptr);
}

TEST(SpctmCxcForward, PairRecordsTakeTheFirstSensorsLeadField) {
  testsupport::MessageBoxRecorder boxes;
  spctmcxctest::Helmet h;
  ASSERT_TRUE(h.build(2, 2));
  CFISrcSnsLf out;
  // The two refusals depend on this order: first nothing is computed, then lead fields exist but
  // no pairs.
  EXPECT_EQ(h.pipe.matchInvVxlSns4SrcFwd(0, &out), 0) << "no forward lead fields";
  ASSERT_EQ(h.pipe.grdSrcDewar2VoxSnsLfx(), 1);
  EXPECT_EQ(h.pipe.matchInvVxlSns4SrcFwd(0, &out), 0) << "no pair lists";
  h.pipe.beamNormal = 6;
  h.pipe.beamVector = 2;
  h.pipe.cxcOperator = 8;
  ASSERT_NE(h.pipe.getInvSpctm(true), nullptr);
  ASSERT_EQ(h.pipe.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  const CMDataForwardqv& fwd = *h.pipe.fwdData;
  for (const int64_t v : {0, 11, 17}) {
    ASSERT_EQ(h.pipe.matchInvVxlSns4SrcFwd(v, &out), 1) << v;
    int64_t n = 0;
    const CCxcPair* pairs = h.pipe.pairsOf(v, n);
    // With beamNormal 6 and beamVector 2, a voxel has 6 + 6 = 12 pairs, and the output holds one
    // record per pair, not per sensor.
    ASSERT_EQ(n, 6 + 3 * 2);
    ASSERT_EQ(out.numSns, n);
    ASSERT_EQ(out.numLf, 3);
    const CFISrcSnsLf& sensors = fwd.getVoxSnsLfx()[v];
    for (int64_t i = 0; i < n; ++i) {
      // Member a indexes the voxel's sensor records, so a sensor that comes first in several pairs
      // is repeated in the output. The values are compared exactly, without a tolerance.
      const CFISnsLf& want = sensors.snsLf[pairs[i].a];
      EXPECT_EQ(out.snsLf[i].chnlID, want.chnlID);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(out.snsLf[i].lf[k], want.lf[k]);
    }
  }
  // The 18 sources have indices 0 to 17, so 18 is the first one past the end.
  EXPECT_EQ(h.pipe.matchInvVxlSns4SrcFwd(18, &out), 0) << "beyond the sources";
  EXPECT_EQ(h.pipe.matchInvVxlSns4SrcFwd(-1, &out), 0);
}
