// Common and individual reference montages of a trial against NumPy goldens.
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

#include <gtest/gtest.h>

#include <vector>

#include "acquisition/me_acquisition_data/tests/TrialFixture.h"
#include "core/sensors/electric/MtgChnlIdName.h"
#include "core/sensors/electric/MtgChnlOperator.h"
#include "core/sensors/electric/MtgUnit4CommonRef.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "testsupport/TestSupport.h"

using namespace trialtest;

namespace golden {
#include "acquisition/me_acquisition_data/tests/data/AcqTrialGoldens.inc"
}  // namespace golden

namespace {
// The tables are indexed by channel. The channels differ in length, so each row must be read with
// its own entry of kLengths.
const double* const kWaves[5] = {golden::kWave0, golden::kWave1, golden::kWave2, golden::kWave3, golden::kWave4};
const double* const kRaws[5] = {golden::kRaw0, golden::kRaw1, golden::kRaw2, golden::kRaw3, golden::kRaw4};
const double* const kCommon[5] = {golden::kCommonRef0, golden::kCommonRef1, golden::kCommonRef2, golden::kCommonRef3,
                                  golden::kCommonRef4};
const double* const kIndividual[5] = {golden::kIndividualRef0, golden::kIndividualRef1, golden::kIndividualRef2,
                                      golden::kIndividualRef3, golden::kIndividualRef4};

// The goldens' trial: five EEG channels whose samples differ from their raw buffers.
void makeTrial(CMeAcqTrialqv& t) {
  // The names carry a prefix that the individual reference test leaves out when it looks up "C4x"
  // and "O1".
  static const char* names[] = {"EEG Fp1", "EEG Fp2", "EEG C3", "EEG C4x", "EEG O1"};
  for (int i = 0; i < 5; ++i) {
    const int n = golden::kLengths[i];
    CMeAcgChannelqv* c = add(t, 302, names[i], std::vector<double>(kRaws[i], kRaws[i] + n));
    // Only the working samples are replaced, and the raw buffer keeps kRaws. With equal buffers a
    // test could not tell which of the two an operation starts from.
    std::copy(kWaves[i], kWaves[i] + n, c->dataWave);
  }
}

void expectSamples(const CMeAcqTrialqv& t, const double* const* expected, double tolerance, const char* what) {
  for (int i = 0; i < 5; ++i) {
    // A wrong length leaves this function at once, so the loop below cannot read past the
    // channel's samples.
    ASSERT_EQ(t.getTotalSample(i), golden::kLengths[i]);
    for (int k = 0; k < golden::kLengths[i]; ++k)
      EXPECT_NEAR(t.getChannMEGData(i)[k], expected[i][k], tolerance) << what << " channel " << i << " sample " << k;
  }
}

CMtgChnlOperatorqv op(int id, double weight, const char* name = "Unknown") {
  CMtgChnlOperatorqv o;
  o.chnlId = id;
  o.weight = weight;
  o.chnlName = name;
  return o;
}

void listChannel(CMeAcqTrialqv& t, int id) {
  CMtgChnlIdNameqv e;
  e.chnlId = id;
  // The trial has to keep a copy, as the entry ends with this function.
  t.addCopyMcrChnl(&e);
}

// The goldens' common reference: channels 0 (1.0) and 1 (0.5), divisor 2, list {2, 3, 4, 0}.
void setCommon(CMeAcqTrialqv& t, int bothBuffers) {
  // The reference at a sample is (1.0 * channel 0 + 0.5 * channel 1) / 2. Channel 1 only
  // contributes, while channel 0 is also in the list and so gets re-referenced itself. The null
  // entry is skipped, hence the count of 2.
  CMtgChnlOperatorqv a = op(0, 1.0), b = op(1, 0.5);
  CPtrArray ops;
  ops.Add(&a);
  ops.Add(nullptr);
  ops.Add(&b);
  ASSERT_EQ(t.setMontageCr("Avg", &ops, 2.0, bothBuffers), 2);
  for (int id : {2, 3, 4, 0}) listChannel(t, id);
}
}  // namespace

// Reversal is the delicate part, because channel 0 feeds the reference and is changed by it. With
// samples 8 and 8 the reference is (8 + 4) / 2 = 6, leaving 2 in channel 0. Recomputed from that,
// it would be (2 + 4) / 2 = 3, and adding it back would give 5 instead of 8.
TEST(AcqTrialMontage, CommonReferenceSubtractsTheWeightedMeanAndReversesExactly) {
  for (int bothBuffers : {0, 1}) {
    CMeAcqTrialqv t;
    makeTrial(t);
    setCommon(t, bothBuffers);
    ASSERT_EQ(t.doCommonRefSubstractW(), 1);
    EXPECT_EQ(t.commonRefApplied, 1);
    expectSamples(t, kCommon, 1e-12, "subtracted");
    // A second subtraction reverses first: the same result, not twice the reference.
    ASSERT_EQ(t.doCommonRefSubstractW(), 1);
    expectSamples(t, kCommon, 1e-12, "subtracted twice");
    // Reference channel 0 was itself re-referenced: the reversal still restores every channel
    // and leaves the raw buffers as they were.
    ASSERT_EQ(t.reverseMontageCrW(), 1);
    EXPECT_EQ(t.commonRefApplied, 0);
    expectSamples(t, kWaves, 1e-12, "reversed");
    for (int i = 0; i < 5; ++i)
      for (int k = 0; k < golden::kLengths[i]; ++k) EXPECT_EQ(t.getChnlBkData(i)[k], kRaws[i][k]) << bothBuffers;
  }
}

TEST(AcqTrialMontage, CommonReferenceDivisorAndSingleOperatorCases) {
  struct Case {
    double weight0, weight1, divisor;
    bool single;
  };
  // A divisor of 0 means no division: 1 + 10 = 11 is subtracted. In the second case the first
  // sample is (2 * 1 - 10) / 4 = -2, so 100 becomes 102. In the third, neither the weight 3 nor
  // the divisor 5 is used, and 100 becomes 99.
  for (const Case c : {Case{1.0, 1.0, 0.0, false}, Case{2.0, -1.0, 4.0, false}, Case{3.0, 0, 5.0, true}}) {
    CMeAcqTrialqv t;
    add(t, 302, "R0", {1, 2, 3});
    add(t, 302, "R1", {10, 20});
    add(t, 302, "X", {100, 100, 100, 100});
    CMtgChnlOperatorqv a = op(0, c.weight0), b = op(1, c.weight1);
    CPtrArray ops;
    ops.Add(&a);
    if (!c.single) ops.Add(&b);
    t.setMontageCr("R", &ops, c.divisor, 0);
    listChannel(t, 2);
    listChannel(t, -1);  // -1 is no current channel here: skipped
    // Channel 0 is current while -1 is listed. Its first sample must still be 1 below, so -1 does
    // not stand for the current channel.
    t.setCurrentChannel(0);
    ASSERT_EQ(t.doCommonRefSubstractW(), 1);
    std::vector<double> r = {1, 2, 3, 0};
    if (c.single) {
      r.resize(3);  // the channel itself: unweighted, undivided, its own length
    } else {
      // A reference channel that has ended counts as 0: at the third sample only R0 contributes,
      // at the fourth neither does.
      for (int k = 0; k < 4; ++k) r[k] = c.weight0 * (k < 3 ? k + 1 : 0) + c.weight1 * (k < 2 ? 10 * (k + 1) : 0);
      if (c.divisor > 0)
        for (double& v : r) v /= c.divisor;
    }
    const double* x = t.getChannMEGData(2);
    for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(x[k], 100 - (k < static_cast<int>(r.size()) ? r[k] : 0)) << k;
    EXPECT_EQ(t.getChannMEGData(0)[0], 1) << "the current channel is not in the list";
  }
}

TEST(AcqTrialMontage, CommonReferenceFailuresChangeNothing) {
  testsupport::MessageBoxRecorder boxes;
  CMeAcqTrialqv t;
  add(t, 302, "A", {1, 2});
  EXPECT_EQ(t.doCommonRefSubstractW(), 0) << "no unit";
  // A trial without a unit fails silently, whereas a unit without reference channels reports it in
  // a message box.
  EXPECT_EQ(boxes.count(), 0u);
  CPtrArray none;
  t.setMontageCr("R", &none, 1.0, 0);
  listChannel(t, 0);
  EXPECT_EQ(t.doCommonRefSubstractW(), 0);
  EXPECT_EQ(boxes.last(), "No reference channel has been setup");
  // Nothing has been subtracted yet, so there is nothing to add back and the reversal is refused.
  EXPECT_EQ(t.reverseMontageCrW(), 0);
  EXPECT_EQ(boxes.last(), "No reference channel has been setup or reversed");
  // The trial has one channel, so index 9 yields no reference. The samples and the applied flag
  // must then stay as they were.
  CMtgChnlOperatorqv outside = op(9, 1.0);
  CPtrArray ops;
  ops.Add(&outside);
  t.setMontageCr("R", &ops, 1.0, 0);
  EXPECT_EQ(t.doCommonRefSubstractW(), 0) << "a reference outside the array has no samples";
  EXPECT_EQ(t.getChannMEGData(0)[1], 2);
  EXPECT_EQ(t.commonRefApplied, 0);
}

TEST(AcqTrialMontage, IndividualReferencesStartFromTheRawSamplesAndResolveByName) {
  CMeAcqTrialqv t;
  makeTrial(t);
  CMtgUnit4IndividualRefqv a, b, single;
  // Channel 2 loses (1.0 * channel 0 - 0.5 * channel 1) / 4.
  a.input1Id = 2;
  a.refDivisor = 4.0;
  a.input2ChnlAry.Add(new CMtgChnlOperatorqv(op(0, 1.0)));
  a.input2ChnlAry.Add(new CMtgChnlOperatorqv(op(1, -0.5)));
  // Index 99 is outside the trial, so the name decides: "C4x" finds channel 3, and the reference
  // "O1" below finds channel 4.
  b.input1Id = 99;
  b.input1Name = "C4x";
  b.input2ChnlAry.Add(new CMtgChnlOperatorqv(op(99, 1.0, "O1")));
  CPtrArray units;
  units.Add(&a);
  units.Add(nullptr);
  units.Add(&b);
  ASSERT_EQ(t.setMontageIr(&units), 2);
  ASSERT_EQ(t.doIndividualRefSubstract(), 1);
  EXPECT_EQ(t.individualRefApplied, 1);
  expectSamples(t, kIndividual, 1e-12, "individual");
  // The null entry took no place, so the copy of b is at index 1.
  auto* kept = static_cast<CMtgUnit4IndividualRefqv*>(t.individualRefs[1]);
  EXPECT_EQ(static_cast<CMtgChnlOperatorqv*>(kept->input2ChnlAry[0])->chnlId, 4) << "the found index is kept";
  EXPECT_EQ(b.input2ChnlAry.GetSize(), 1) << "the trial holds copies";
  // A repeated run starts from the raw samples again, so it needs no reversal first and does not
  // subtract twice.
  ASSERT_EQ(t.doIndividualRefSubstract(), 1);
  expectSamples(t, kIndividual, 1e-12, "repeated");

  // The reversal restores every input, also the one found by name, and drops the units.
  ASSERT_EQ(t.reverseMontageIr(), 1);
  EXPECT_EQ(t.individualRefs.GetSize(), 0);
  EXPECT_EQ(t.individualRefApplied, 1) << "no reversal clears the individual flag";
  for (int i : {2, 3})
    for (int k = 0; k < golden::kLengths[i]; ++k) EXPECT_EQ(t.getChannMEGData(i)[k], kRaws[i][k]) << i;

  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(t.doIndividualRefSubstract(), 0);
  EXPECT_EQ(boxes.last(), "No reference channel has been setup");

  // Units that each have one reference channel change nothing.
  single.input1Id = 2;
  single.input2ChnlAry.Add(new CMtgChnlOperatorqv(op(0, 1.0)));
  // Above, b also had a single reference channel but ran together with a, which has two. Here no
  // unit has more than one, so the whole call returns 0.
  t.addCopyMuIr(&single);
  t.addCopyMuIr(&single);
  const double before = t.getChannMEGData(2)[0];
  EXPECT_EQ(t.doIndividualRefSubstract(), 0);
  EXPECT_EQ(t.getChannMEGData(2)[0], before);
}

TEST(AcqTrialMontage, OwnedUnitsAndReferenceChannelsAreReleased) {
  CMeAcqTrialqv t;
  EXPECT_EQ(t.addCopyMcrChnl(nullptr), 0);
  EXPECT_EQ(t.addCopyMuIr(nullptr), 0);
  EXPECT_EQ(t.setMontageIr(nullptr), 0);
  CMtgChnlIdNameqv e;
  // Adding a listed channel to a trial without a common reference creates the unit that holds it.
  EXPECT_EQ(t.addCopyMcrChnl(&e), 1);
  ASSERT_NE(t.commonRef, nullptr);
  EXPECT_EQ(t.cleanMontageCrInfo(), 1);
  EXPECT_EQ(t.commonRef, nullptr);
  int deaths = 0;
  t.montageRefChannels[0] = channel(302, "Ref");
  // The counter shows that the trial really deletes the channel it was given, and does so once.
  // The slot must be null afterwards, or a second cleaning would delete it again.
  watch(t.montageRefChannels[0], deaths);
  EXPECT_EQ(t.cleanMontageBsc(), 1);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(t.montageRefChannels[0], nullptr);
  EXPECT_EQ(t.cleanMontageBsc(), 0);
  t.montageRefChannels[0] = channel(302, "Ref");
  // A result of 0 does not mean that nothing was released: the reference channel is gone here too.
  EXPECT_EQ(t.cleanMontageStd(), 0);
  EXPECT_EQ(t.montageRefChannels[0], nullptr);
}
