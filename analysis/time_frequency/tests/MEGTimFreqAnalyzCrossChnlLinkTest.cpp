// The Morlet analyser's cross-channel runs through the spectral cross-channel facade itself:
// the pairs each trial gets are what the processor makes of that trial's spectra, and the
// result trial holds their mean.
#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc_process/SpctmCCDataPrcsFace.h"
#include "analysis/time_frequency/tests/TfaFixture.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <vector>

using tfatest::TfaDataset;

namespace {

CSpctmTrlCCDataqv* pairsOf(CMDTrialqv* trial) {
  CMEGSpctmCCDataFaceqv* face = trial ? trial->getTrlSpctmCCDataFace(0) : nullptr;
  return face ? face->getCCSpctmTrlData4Class(false, 0) : nullptr;
}

std::vector<double> valuesOf(const CSpctmTrlCCDataqv* r) {
  std::vector<double> v;
  for (INT64 i = 0; i < r->actSnsCount; ++i)
    for (INT64 j = 0; j < r->cxcSnsCount; ++j) {
      const CSpctmChnChnDataqv& p = r->spctmCC[i][j];
      for (INT64 t = 0; t < p.timePt; ++t)
        for (INT64 f = 0; f < p.freqPt; ++f) {
          v.push_back(p.spctmR[t][f]);
          v.push_back(p.spctmI[t][f]);
        }
    }
  return v;
}

void setUp(CMEGTimFreqAnalyzCWTqv& a, TfaDataset& d, CSpctmCCDataPrcsFaceqv& face) {
  a.datasetList = d.list();
  a.ccdPrcs = face.timeFrequencyLink();
  a.cmpCCData = 1;
  a.discardWorkTrial = 0;
  a.activeStart = 0;
  a.activeEnd = 399;
  ASSERT_NE(a.cwtInit(0), nullptr);
  ASSERT_TRUE(tfatest::prepareMorlet(a, 400, 0, 0));
}

}  // namespace

TEST(MorletCrossChannelLink, TrialPairsAreTheProcessorsAndTheResultTheirMean) {
  TfaDataset d({.trials = 2, .channels = 3, .samples = 400, .resultTrial = true});
  CSpctmCCDataPrcsFaceqv face;
  face.cxcType = 12;  // phase locking value over time, per frequency
  face.zipMode = 1;
  face.sumOnly = 0;  // "Cross-channel sum only" unticked: every trial keeps its pairs
  CMEGTimFreqAnalyzCWTqv a;
  setUp(a, d, face);
  a.trialMode = 1;
  a.workTrialIndex = 2;
  ASSERT_EQ(a.cwt4MEGDatasetCCD(), 1);
  EXPECT_EQ(a.computedTrials, 2);

  std::vector<double> trials[2];
  for (int k = 0; k < 2; ++k) {
    CMDTrialqv* t = d.trial(k);
    CSpctmTrlCCDataqv* r = pairsOf(t);
    ASSERT_NE(r, nullptr) << k;
    EXPECT_EQ(r->cxcOperatorType, 12);
    ASSERT_EQ(r->actSnsCount, 3);
    trials[k] = valuesOf(r);
    // What the processor makes of the trial's own spectra, computed again here.
    CSpctmCCDataPrcsFaceqv again;
    again.cxcType = 12;
    again.zipMode = 1;
    again.sumOnly = 0;
    again.computedTrials = 0;
    ASSERT_EQ(again.cmpTrlSpctmCCDataX(t, nullptr, 0), 1);
    const std::vector<double> fresh = valuesOf(pairsOf(t));
    ASSERT_EQ(fresh.size(), trials[k].size());
    for (size_t i = 0; i < fresh.size(); ++i) EXPECT_DOUBLE_EQ(trials[k][i], fresh[i]) << k << " " << i;
  }
  CSpctmTrlCCDataqv* sum = pairsOf(d.trial(2));
  ASSERT_NE(sum, nullptr);
  const std::vector<double> mean = valuesOf(sum);
  ASSERT_EQ(mean.size(), trials[0].size());
  for (size_t i = 0; i < mean.size(); ++i) EXPECT_NEAR(mean[i], (trials[0][i] + trials[1][i]) / 2, 1e-12) << i;

  // Ticked, the trials' pairs go straight into the result trial: the same mean, no trial keeps any.
  TfaDataset other({.trials = 2, .channels = 3, .samples = 400, .resultTrial = true});
  CSpctmCCDataPrcsFaceqv sumFace;
  sumFace.cxcType = 12;
  sumFace.zipMode = 1;
  sumFace.sumOnly = 1;
  CMEGTimFreqAnalyzCWTqv b;
  setUp(b, other, sumFace);
  b.trialMode = 1;
  b.workTrialIndex = 2;
  ASSERT_EQ(b.cwt4MEGDatasetCCD(), 1);
  EXPECT_EQ(pairsOf(other.trial(0)), nullptr);
  EXPECT_EQ(pairsOf(other.trial(1)), nullptr);
  ASSERT_NE(pairsOf(other.trial(2)), nullptr);
  const std::vector<double> summed = valuesOf(pairsOf(other.trial(2)));
  ASSERT_EQ(summed.size(), mean.size());
  for (size_t i = 0; i < mean.size(); ++i) EXPECT_NEAR(summed[i], mean[i], 1e-12) << i;
}
