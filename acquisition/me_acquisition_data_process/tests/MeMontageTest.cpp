#include "acquisition/me_acquisition_data_process/FaceAcqDataPrcs.h"
#include "acquisition/me_acquisition_data_process/MeMontage.h"

#include "acquisition/me_acquisition_data/tests/TrialFixture.h"
#include "acquisition/me_acquisition_data_process/tests/PrcsFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

#include "acquisition/me_acquisition_data_process/tests/data/MontageGoldens.inc"

using trialtest::add;

std::vector<double> row(const double* r, int n) { return std::vector<double>(r, r + n); }
std::vector<double> samples(const CMeAcgChannelqv* c) {
  return std::vector<double>(c->getDataWave(), c->getDataWave() + c->getTotalSample());
}

void expectNear(const std::vector<double>& got, const double* want, int n) {
  ASSERT_EQ(got.size(), size_t(n));
  for (int s = 0; s < n; ++s) EXPECT_NEAR(got[size_t(s)], want[s], 1e-12) << "sample " << s;
}

// The golden trial: EEG Fz, Cz, Pz with samples and Oz without, two EEG references, three MEG
// channels, one MEG reference and a trigger line.
struct GoldenTrial {
  GoldenTrial() {
    for (int k = 0; k < 3; ++k) eeg.push_back(add(t, 302, "E", row(kEeg[k], kMtgN)));
    add(t, 302, "Oz");
    for (int k = 0; k < 2; ++k) add(t, 300, "REF", row(kEegRef[k], kMtgN));
    add(t, 600, "TRIG", std::vector<double>(kMtgN, 5.0));
    for (int k = 0; k < 3; ++k) meg.push_back(add(t, 100, "M", row(kMeg[k], kMtgN)));
    add(t, 10, "MREF", row(kMegRef[0], kMtgN));
  }
  CMeAcqTrialqv t;
  std::vector<CMeAcgChannelqv*> eeg, meg;
};

TEST(CMeMontageqv, AverageReferencesOverARangeAgainstNumPy) {
  for (int kind : {1, 0}) {
    SCOPED_TRACE(kind);
    GoldenTrial g;
    CMeMontageqv m;
    m.montageKind = kind;
    EXPECT_EQ(m.montageAcq(&g.t, kMtgFrom, kMtgTo, 0), 2);
    for (int k = 0; k < 3; ++k) {
      expectNear(samples(g.eeg[size_t(k)]), kind ? kEegAfterAvg[k] : kEegAfterRef[k], kMtgN);
      expectNear(samples(g.meg[size_t(k)]), kind ? kMegAfterAvg[k] : kMegAfterRef[k], kMtgN);
    }
    if (kind == 1) expectNear(samples(g.t.montageRefChannels[2]), kEegAvgWave[0], kMtgN);
    // The waves of the kind only; the trigger and reference channels stay as they were.
    EXPECT_EQ(g.t.montageRefChannels[kind ? 1 : 0], nullptr);
    EXPECT_EQ(samples(g.t.getChannel(6)), std::vector<double>(kMtgN, 5.0));
    EXPECT_EQ(samples(g.t.getChannel(4)), row(kEegRef[0], kMtgN));
  }
}

TEST(CMeMontageqv, SmallTrials) {
  {
    // 1, 2 and 6 average to 3.
    CMeAcqTrialqv t;
    auto* a = add(t, 302, "A", {1, 1, 0});
    auto* b = add(t, 302, "B", {2, 2, 0});
    auto* c = add(t, 303, "C", {6, 6, 0});
    CMeMontageqv m;
    m.montageKind = 1;
    EXPECT_EQ(m.montageAcqEeg(&t, 0, 1, 0), 1);
    EXPECT_EQ(samples(a), (std::vector<double>{-2, -2, 0}));
    EXPECT_EQ(samples(b), (std::vector<double>{-1, -1, 0}));
    EXPECT_EQ(samples(c), (std::vector<double>{3, 3, 0}));
    // Only EEG channels: the MEG half gives 0.
    EXPECT_EQ(m.montageAcq(&t, 0, 2, 0), 1);
  }
  {
    // One MEG channel becomes 0 over the range; the whole-trial form covers every sample.
    CMeAcqTrialqv t;
    auto* a = add(t, 101, "A", {4, -3, 2.5});
    CMeMontageqv m;
    m.montageKind = 1;
    EXPECT_EQ(m.montageMeg(&t), 1);
    EXPECT_EQ(samples(a), (std::vector<double>{0, 0, 0}));
  }
  {
    // A one-sample trial is a whole trial too; as a range it holds no from < to.
    CMeAcqTrialqv t;
    auto* a = add(t, 302, "A", {5});
    auto* b = add(t, 302, "B", {1});
    CMeMontageqv m;
    m.montageKind = 1;
    EXPECT_EQ(m.montageAcqEeg(&t, 0, 0, 0), 0);
    EXPECT_EQ(samples(a), (std::vector<double>{5}));
    EXPECT_EQ(m.montageEeg(&t), 1);
    EXPECT_EQ(samples(a), (std::vector<double>{2}));
    EXPECT_EQ(samples(b), (std::vector<double>{-2}));
  }
}

TEST(CMeMontageqv, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    int kind;
    INT64 from, to;
    bool withRefs;
  };
  const Case cases[] = {
      {"no montage", -1, 0, 2, true},
      {"unknown kind", 2, 0, 2, true},
      {"from = to", 1, 1, 1, true},
      {"from > to", 1, 2, 1, true},
      {"negative from", 1, -1, 2, true},
      {"to at the length", 1, 0, 3, true},
      {"kind 0 without reference samples", 0, 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMeAcqTrialqv t;
    auto* a = add(t, 302, "A", {1, 2, 3});
    add(t, 302, "B", {5, 5, 5});
    add(t, 300, "R", c.withRefs ? std::vector<double>{1, 1, 1} : std::vector<double>{});
    add(t, 10, "MR", c.withRefs ? std::vector<double>{1, 1, 1} : std::vector<double>{});
    add(t, 100, "M", {9, 9, 9});
    CMeMontageqv m;
    m.montageKind = c.kind;
    EXPECT_EQ(m.montageAcq(&t, c.from, c.to, 0), 0);
    EXPECT_EQ(samples(a), (std::vector<double>{1, 2, 3}));
  }
  CMeMontageqv m;
  m.montageKind = 1;
  CMeAcqTrialqv empty;
  EXPECT_EQ(m.montageAcq(&empty, 0, 1, 0), 0);
  EXPECT_EQ(m.montageAcq(nullptr, 0, 1, 0), 0);
}

TEST(CFaceAcqDataPrcsqv, MontageTrlKindAndMontagedPosition) {
  CFaceAcqDataPrcsqv face;
  CMeAcqTrialqv t;
  auto* a = add(t, 302, "A", {2, 2, 2, 2, 2, 2});
  add(t, 300, "R", {1, 1, 1, 1, 1, 1});
  // No montage: nothing changes, the trial's kind neither.
  EXPECT_EQ(face.montageTrl(&t, 0, 5, 0), 0);
  EXPECT_EQ(t.acqMontageKind, -1);
  face.montage.montageKind = 0;
  EXPECT_EQ(face.montageTrl(&t, 0, 2, 0), 1);
  EXPECT_EQ(t.acqMontageKind, 0);
  // An overlapping range subtracts the reference only from the samples not montaged yet.
  EXPECT_EQ(face.montageTrl(&t, 1, 4, 0), 1);
  EXPECT_EQ(samples(a), (std::vector<double>{1, 1, 1, 1, 1, 2}));
  // A range inside the montaged samples does nothing; one from 0 starts a new pass.
  EXPECT_EQ(face.montageTrl(&t, 2, 4, 0), 0);
  EXPECT_EQ(face.montageTrl(&t, 0, 5, 0), 1);
  EXPECT_EQ(samples(a), (std::vector<double>{0, 0, 0, 0, 0, 1}));
  // Nothing could be montaged (no MEG or EEG wave): 0, but the kind is recorded.
  CMeAcqTrialqv trig;
  add(trig, 600, "T", {1, 1, 1});
  face.montage.montageKind = 1;
  EXPECT_EQ(face.montageTrl(&trig, 0, 2, 0), 0);
  EXPECT_EQ(trig.acqMontageKind, 1);
}

}  // namespace
