// Tests of the trial spectral data process dialog through the facade: frequency justification,
// frequency over rate, the spatial offset removal, the RMS normalisation and reloading.
#include "analysis/spectral_post/data_process/DlgSpctmFreqJustify.h"

#include "analysis/spectral_post/data_process/MEGSpctmPrcsFace.h"
#include "analysis/spectral_post/data_process/tests/SpctmDatasetFixture.h"
#include "dataset/megdata/tests/HeldTrial.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>

namespace {

using namespace spctmprcs;
using testsupport::clickButton;
using testsupport::setChecked;
using testsupport::typeInto;
using D = CDlgSpctmFreqJustify;

// A missing spectrum or part gives an empty list, so a comparison with expected values fails on
// the size and no null pointer is read. The values are copied, so a plane taken before a command
// stays as it was.
Values plane(CSpctmChnlqv* s, int p) {
  const double* d = s ? s->getSpctmDataPtr(p) : nullptr;
  return d ? Values(d, d + kT * kF) : Values{};
}

CSpctmChnlqv* active(Dataset& d, int t, int c) { return d.data->getTrialqv(t)->getChannel(c)->getSpctmChnlA(false); }

// The phase of every active spectrum holds 5, so that any scaling of it shows.
void setPhase(Dataset& d) {
  for (int t = 0; t < 2; ++t)
    for (int c = 0; c < 2; ++c) {
      double* p = active(d, t, c)->getSpctmDataPtr(3);
      for (int k = 0; k < 4; ++k) p[k] = 5;
    }
  // The loops end on trial 1. Trial 0 is fetched once more so that it is the current trial when
  // the dialog opens, since the current-trial commands are expected to change trial 0.
  d.data->getTrialqv(0);
}

// The phase is set before the dialog is shown, and the dataset outlives the facade because members
// are destroyed in reverse order.
struct Opened {
  Dataset d;
  CMEGSpctmPrcsFaceqv face;
  D* dlg = nullptr;
  Opened() {
    setPhase(d);
    face.showDlgSpctmFreqJustify(&d.list);
    dlg = face.m_pDlgFreqJustify;
  }
};

void expectNear(const Values& got, const Values& want, const std::string& what) {
  // The sizes must agree before the loop indexes both lists; an empty plane stops here.
  ASSERT_EQ(got.size(), want.size()) << what;
  // The tolerance grows with the expected value and stays at 1e-9 for values below 1. For 11 * (4
  // / 3)^9, about 146.5, it is about 1.5e-7.
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-9 * std::max(1.0, std::fabs(want[k]))) << what << " " << k;
}

TEST(DlgSpctmFreqJustify, NormFreqWeightsEachColumnByItsFrequencyRatio) {
  // Frequencies 3 and 4 Hz: column 1 times g = 4 / 3 under the settings.
  const double g = 4.0 / 3.0;
  struct Case {
    const char* name;
    int sqrt, power;
    const char* weight;
    // Factor for column 1. With the power box ticked the weight is an exponent, so 9 gives (4 /
    // 3)^9, about 13.3; unticked it multiplies, and 1 leaves g. The square root is taken before
    // the power, so a weight of 2 brings g back.
    double factor;
  } cases[] = {{"defaults", 0, 1, "9", std::pow(g, 9)},
               {"times the weight", 0, 0, "1", g},
               {"square root squared", 1, 1, "2", g}};
  for (const Case& k : cases) {
    Opened o;
    setChecked(*o.dlg, D::IDC_SQRT, k.sqrt);
    setChecked(*o.dlg, D::IDC_POWER, k.power);
    typeInto(*o.dlg, D::IDC_FREQ_WEIGHT, k.weight);
    clickButton(*o.dlg, D::IDC_NORM_FREQ);
    // Elements 0 and 2 belong to the 3 Hz column, whose ratio 3 / 3 is 1, so they keep their
    // values in every case.
    const Values want = {10, 11 * k.factor, 12, 13 * k.factor};
    expectNear(plane(active(o.d, 0, 0), 0), want, std::string(k.name) + " real");
    expectNear(plane(active(o.d, 0, 0), 2), want, std::string(k.name) + " magnitude");
    EXPECT_EQ(plane(active(o.d, 0, 0), 3), Values(4, 5)) << k.name << ": the phase is not a value to scale";
    EXPECT_EQ(plane(active(o.d, 1, 0), 0), (Values{11, 12, 13, 14})) << k.name << ": current trial only";
    // The command has to give the processing flag back when it ends, or the next one would be
    // refused.
    EXPECT_EQ(o.d.data->getProcessing(), 0);
  }
}

TEST(DlgSpctmFreqJustify, NormFreqOverRateTakesTheCurrentTrialOnly) {
  Opened o;
  // The all-trials box is ticked on purpose: this command ignores it, and trial 1 must come out
  // unchanged.
  setChecked(*o.dlg, D::IDC_ALL_TRIALS, 1);
  typeInto(*o.dlg, D::IDC_FREQ_WEIGHT, "2");
  clickButton(*o.dlg, D::IDC_NORM_FREQ_SR);
  // Each value is multiplied by its column's frequency, divided by 1000 and multiplied by the
  // weight: 20 * 3 / 1000 * 2 = 0.12. Unlike the ratio above, this also changes the first column.
  expectNear(plane(active(o.d, 0, 1), 0), {20 * 3 / 1000.0 * 2, 21 * 4 / 1000.0 * 2, 22 * 3 / 1000.0 * 2, 23 * 4 / 1000.0 * 2},
             "current trial");
  EXPECT_EQ(plane(active(o.d, 1, 1), 0), (Values{21, 22, 23, 24}));
}

TEST(DlgSpctmFreqJustify, SignalSpaceProjectionRemovesTheChannelMean) {
  Opened o;
  setChecked(*o.dlg, D::IDC_BASELINE, 1);
  clickButton(*o.dlg, D::IDC_SSP);
  // Channels 10 + k and 20 + k: mean 15 + k.
  expectNear(plane(active(o.d, 0, 0), 0), Values(4, -5), "channel 0");
  // The magnitude is treated like the real part: the channel mean is subtracted from it.
  expectNear(plane(active(o.d, 0, 1), 2), Values(4, 5), "channel 1 magnitude");
  // A second run with a recomputed baseline finds a zero mean.
  clickButton(*o.dlg, D::IDC_SSP);
  // With the baseline of the first run still in use, channel 0 would fall to -20 - k; recomputed,
  // the mean of -5 and 5 is 0 and nothing moves.
  expectNear(plane(active(o.d, 0, 0), 0), Values(4, -5), "second run");
  EXPECT_EQ(o.d.data->getProcessing(), 0);
}

TEST(DlgSpctmFreqJustify, RmsNormalisationGivesUnitMeanSquarePerColumn) {
  Opened o;
  setChecked(*o.dlg, D::IDC_ALL_TRIALS, 1);
  clickButton(*o.dlg, D::IDC_RMS);
  // This has to come before the loop below, which fetches trial 0 again through active().
  EXPECT_TRUE(heldtrial::isCurrentTrial(*o.d.data, o.dlg->m_pTrial, 1)) << "the last trial, current";
  for (int t = 0; t < 2; ++t) {
    for (int p : {0, 2}) {
      for (int f = 0; f < 2; ++f) {
        double ms = 0;
        for (int c = 0; c < 2; ++c) {
          const Values v = plane(active(o.d, t, c), p);
          // Elements f and 2 + f are the two times of one frequency column; the divisions by 2 are
          // for the two times and the two channels.
          ms += (v[f] * v[f] + v[2 + f] * v[2 + f]) / 2 / 2;
        }
        EXPECT_NEAR(ms, 1.0, 1e-12) << "trial " << t << " part " << p << " column " << f;
      }
    }
    EXPECT_EQ(plane(active(o.d, t, 0), 3), Values(4, 5)) << "phase";
    EXPECT_EQ(o.d.data->getTrialqv(t)->getSpctmTrialA(false)->getSpctmResultType(), 1)
        << "trial " << t << ": the trial records its normalisation across channels";
  }
  // Before: channel 0 column 0 holds 10, 12 and channel 1 20, 22: mean square (100+144+400+484)/4.
  const double root = std::sqrt((100.0 + 144 + 400 + 484) / 4);
  // The mean square is 1128 / 4 = 282 and its root about 16.79, so the first value 10 becomes
  // about 0.595. One root serves both channels of a column, which keeps their proportions.
  EXPECT_NEAR(plane(active(o.d, 0, 0), 0)[0], 10 / root, 1e-12);
}

TEST(DlgSpctmFreqJustify, ReloadUndoesNormFreq) {
  Opened o;
  // Reloading reads what was stored, so both channels are written to their backup before anything
  // is changed.
  for (int c = 0; c < 2; ++c) ASSERT_EQ(active(o.d, 0, c)->storeData2Backupfile(), 1);
  const Values before = plane(active(o.d, 0, 0), 0);
  clickButton(*o.dlg, D::IDC_NORM_FREQ);
  // Without a real change here, the comparison after reloading would pass even if the reload did
  // nothing.
  ASSERT_NE(plane(active(o.d, 0, 0), 0), before);
  clickButton(*o.dlg, D::IDC_RELOAD);
  EXPECT_EQ(plane(active(o.d, 0, 0), 0), before);
}

TEST(DlgSpctmFreqJustify, EveryCommandRefusedWhileTheDatasetIsProcessing) {
  // Every command gets a new recorder and dataset, so the count of one message belongs to that
  // command alone.
  for (int id : {D::IDC_NORM_FREQ, D::IDC_NORM_FREQ_SR, D::IDC_SSP, D::IDC_RMS, D::IDC_RELOAD}) {
    testsupport::MessageBoxRecorder boxes;
    Opened o;
    const Values before = plane(active(o.d, 0, 0), 0);
    o.d.data->setProcessing(1);
    clickButton(*o.dlg, id);
    EXPECT_EQ(plane(active(o.d, 0, 0), 0), before) << id;
    EXPECT_EQ(boxes.texts().size(), 1u) << id;
    // The flag was set by someone else's run, so a refused command must not clear it on its way
    // out.
    EXPECT_EQ(o.d.data->getProcessing(), 1) << id << ": the owner's flag stays";
  }
}

}  // namespace
