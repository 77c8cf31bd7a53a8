// Tests of the trial's montage layer: common- and individual-reference montages applied, undone
// and applied again on small trials, with the samples checked exactly.
#include "dataset/trial/MDTrial3Montage.h"

#include "core/sensors/electric/MtgChnlIdName.h"
#include "core/sensors/electric/MtgChnlOperator.h"
#include "core/sensors/electric/MtgUnit4CommonRef.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Samples = std::vector<double>;

struct Chnl {
  const char* name;
  Samples samples;
};

// A trial whose channels hold the given samples (as current samples and raw backup).
void fill(CMDTrialqv& t, const std::vector<Chnl>& chnls) {
  // An ASSERT in a void helper returns from the helper alone, so after a failed allocation the
  // calling test still runs on.
  ASSERT_EQ(t.allocateChannels(static_cast<int>(chnls.size())), 1);
  for (size_t i = 0; i < chnls.size(); ++i) {
    CMDChannelqv* c = t.getChannel(static_cast<int>(i));
    c->setChannelName(CString(chnls[i].name), false);
    // Skipping setSizeData leaves the channel with a name but no buffers, which current() and
    // backup() report as empty vectors.
    if (chnls[i].samples.empty()) continue;
    double* v = new double[chnls[i].samples.size()];
    std::copy(chnls[i].samples.begin(), chnls[i].samples.end(), v);
    c->setSizeData(static_cast<INT64>(chnls[i].samples.size()), v);
  }
}

// Returns a copy, so a snapshot taken before a montage keeps its values while the channel's own
// buffer changes.
Samples current(const CMDTrialqv& t, int i) {
  const CMDChannelqv* c = t.getChannel(i);
  if (!c->getDataWave()) return {};
  return Samples(c->getDataWave(), c->getDataWave() + c->getTotalSample());
}

Samples backup(const CMDTrialqv& t, int i) {
  const CMDChannelqv* c = t.getChannel(i);
  if (!c->getBkData()) return {};
  return Samples(c->getBkData(), c->getBkData() + c->getBkDataSample());
}

std::vector<Samples> all(const CMDTrialqv& t) {
  std::vector<Samples> out;
  for (int i = 0; i < t.getTotalChannel(); ++i) out.push_back(current(t, i));
  return out;
}

struct Term {
  const char* name;
  int id;
  double weight;
};

// Owns the terms handed to setMontageCr.
struct TermList {
  // array holds plain pointers to the operators kept here, so a TermList has to outlive the calls
  // that read its array. Moving a unique_ptr leaves the operator where it is, so growth of this
  // vector does not disturb those pointers.
  std::vector<std::unique_ptr<CMtgChnlOperatorqv>> owned;
  CPtrArray array;
  explicit TermList(std::initializer_list<Term> terms) : TermList(std::vector<Term>(terms)) {}
  explicit TermList(const std::vector<Term>& terms) {
    for (const Term& term : terms) {
      auto op = std::make_unique<CMtgChnlOperatorqv>();
      op->chnlName = CString(term.name);
      op->chnlId = term.id;
      op->weight = term.weight;
      array.Add(op.get());
      owned.push_back(std::move(op));
    }
  }
};

// target is gone after each turn of the loop while the later subtraction still works on its index,
// so addCopyMcrChnl has to keep a copy. It answers 1 for indexes outside the trial too; those are
// sorted out when the montage is applied.
void addTargets(CMDTrialqv& t, std::initializer_list<int> ids) {
  for (int id : ids) {
    CMtgChnlIdNameqv target;
    target.chnlId = id;
    ASSERT_EQ(t.addCopyMcrChnl(&target), 1);
  }
}

// Builds a unit on the heap and leaves it to the caller, who puts it in a UnitList or a
// unique_ptr. With a target of -1 the channel has to be found by targetName.
CMtgUnit4IndividualRefqv* newUnit(int target, const char* targetName, std::initializer_list<Term> terms,
                                  double divisor) {
  auto* unit = new CMtgUnit4IndividualRefqv;
  unit->input1Id = target;
  unit->input1Name = CString(targetName);
  unit->refDivisor = divisor;
  for (const Term& term : terms) {
    auto* op = new CMtgChnlOperatorqv;
    op->chnlName = CString(term.name);
    op->chnlId = term.id;
    op->weight = term.weight;
    unit->input2ChnlAry.Add(op);
  }
  return unit;
}

// Owns the units handed to setMontageIr.
struct UnitList {
  CPtrArray array;
  // The array stores void pointers, so the cast is needed for delete to run the unit's destructor.
  // The trial does not take these units over: the chain test hands the same array in again after
  // an undo.
  ~UnitList() {
    for (void* p : array) delete static_cast<CMtgUnit4IndividualRefqv*>(p);
  }
};

// Four EEG channels; the linked-ears reference A1, A2 is among the targets.
const std::vector<Chnl> kEars = {
    {"A1", {2, 4, 6, 8}},
    {"A2", {4, 8, 10, 12}},
    {"Cz", {10, 20, 30, 40}},
    {"Pz", {1, 1, 1, 1}},
};

TEST(MDTrial3Montage, CommonReferenceAmongTargetsAppliesUndoesAndAppliesAgain) {
  testsupport::MessageBoxRecorder boxes;
  CMDTrialqv t;
  fill(t, kEars);
  const std::vector<Samples> original = all(t);
  addTargets(t, {0, 1, 2, 3});
  TermList terms{{"A1", 0, 1.0}, {"A2", 1, 1.0}};
  EXPECT_EQ(t.setMontageCr(CString("Linked ears"), &terms.array, 2.0, 0), 2);
  // Reference (A1 + A2) / 2 = 3, 6, 8, 10, formed before A1 and A2 change.
  const std::vector<Samples> montaged = {{-1, -2, -2, -2}, {1, 2, 2, 2}, {7, 14, 22, 30}, {-2, -5, -7, -9}};
  ASSERT_EQ(t.doCommonRefSubstractW(), 1);
  EXPECT_EQ(t.getMontageApplied().commonRef, 1);
  EXPECT_EQ(all(t), montaged);
  // The undo cannot form the reference from the samples as they now stand: A1 and A2 hold -1 and 1
  // at the first sample, whose mean is 0, and adding 0 would restore nothing.
  ASSERT_EQ(t.reverseMontageCrW(), 1);
  EXPECT_EQ(t.getMontageApplied().commonRef, 0);
  EXPECT_EQ(all(t), original);
  ASSERT_EQ(t.doCommonRefSubstractW(), 1);
  EXPECT_EQ(all(t), montaged);
  // A second subtraction first undoes the first.
  ASSERT_EQ(t.doCommonRefSubstractW(), 1);
  // Taking the same reference away twice would leave Cz at 4, 8, 14, 20.
  EXPECT_EQ(all(t), montaged);
  ASSERT_EQ(t.reverseMontageCrW(), 1);
  EXPECT_EQ(all(t), original);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(backup(t, i), original[i]);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MDTrial3Montage, SingleReferenceIsWeightedAndComesBackWhenItIsATarget) {
  CMDTrialqv t;
  fill(t, kEars);
  const std::vector<Samples> original = all(t);
  addTargets(t, {2, 3, 0});
  TermList terms{{"Cz", 2, 3.0}};
  EXPECT_EQ(t.setMontageCr(CString("Cz"), &terms.array, 5.0, 0), 1);
  ASSERT_EQ(t.doCommonRefSubstractW(), 1);
  // The reference 3 Cz / 5 = 6, 12, 18, 24; Pz and A1, after Cz in the list, still get all of it.
  EXPECT_EQ(all(t), (std::vector<Samples>{{-4, -8, -12, -16}, {4, 8, 10, 12}, {4, 8, 12, 16}, {-5, -11, -17, -23}}));
  // Cz now holds 4, 8, 12, 16, and 3 / 5 of its first sample is 2.4 instead of 6, so the undo has
  // to use the reference as it was before the subtraction.
  ASSERT_EQ(t.reverseMontageCrW(), 1);
  EXPECT_EQ(all(t), original);
  ASSERT_EQ(t.doCommonRefSubstractW(), 1);
  EXPECT_EQ(current(t, 3), (Samples{-5, -11, -17, -23}));
}

TEST(MDTrial3Montage, LengthsAndIndexesNeverReachPastAChannel) {
  CMDTrialqv t;
  fill(t, {{"R1", {2, 2, 2, 2}}, {"R2", {4, 4}}, {"Long", {10, 10, 10, 10, 10, 10}}, {"Short", {1, 1}}, {"None", {}}});
  const std::vector<Samples> original = all(t);
  // The trial has channels 0 to 4, so 7, -1 and -5 name none. They are accepted here and skipped
  // by the subtraction, which still succeeds.
  addTargets(t, {2, 3, 4, 7, -1, -5});
  // The out-of-range term has length 0 and adds nothing; R2 adds 0 to the tail.
  TermList terms{{"R1", 0, 1.0}, {"R2", 1, 1.0}, {"Gone", 9, 1.0}};
  // The answer counts the entries added, the out-of-range one included. A divisor of 0 leaves the
  // sum undivided: 6, 6, 2, 2. Long loses that from its first four samples and keeps the last two.
  EXPECT_EQ(t.setMontageCr(CString("Sum"), &terms.array, 0.0, 0), 3);
  ASSERT_EQ(t.doCommonRefSubstractW(), 1);
  EXPECT_EQ(current(t, 2), (Samples{4, 4, 8, 8, 10, 10}));
  EXPECT_EQ(current(t, 3), (Samples{-5, -5}));
  EXPECT_EQ(current(t, 4), Samples{});
  EXPECT_EQ(current(t, 0), original[0]);  // -1 is not a valid target index
  ASSERT_EQ(t.reverseMontageCrW(), 1);
  EXPECT_EQ(all(t), original);
}

TEST(MDTrial3Montage, EmptyTargetListChangesNothingButSucceeds) {
  CMDTrialqv t;
  fill(t, kEars);
  TermList terms{{"A1", 0, 1.0}};
  // This creates a unit with a term but no targets, so the subtraction finds a definition and has
  // no channel to change.
  t.setMontageCr(CString("Nothing"), &terms.array, 1.0, 0);
  EXPECT_EQ(t.doCommonRefSubstractW(), 1);
  EXPECT_EQ(t.getMontageApplied().commonRef, 1);
  EXPECT_EQ(current(t, 2), kEars[2].samples);
}

TEST(MDTrial3Montage, SetMontageCrAppendsAndCountsTerms) {
  CMDTrialqv t;
  TermList first{{"A1", 0, 1.0}, {"A2", 1, 1.0}};
  CPtrArray withNull;
  withNull.Add(nullptr);
  withNull.Add(first.array.GetAt(0));
  EXPECT_EQ(t.setMontageCr(CString("One"), &first.array, 2.0, 0), 2);
  // The null entry is skipped and not counted, so this call answers 1 and the unit then holds 2 +
  // 1 = 3 terms. Name, divisor and flag are replaced by those of the latest call.
  EXPECT_EQ(t.setMontageCr(CString("Two"), &withNull, 3.0, 1), 1);
  ASSERT_NE(t.getMontageCr(), nullptr);
  EXPECT_EQ(t.getMontageCr()->refTerms.GetSize(), 3);
  EXPECT_EQ(t.getMontageCr()->refName, CString("Two"));
  EXPECT_EQ(t.getMontageCr()->refDivisor, 3.0);
  EXPECT_EQ(t.getMontageCr()->crFlag, 1);
  EXPECT_EQ(t.setMontageCr(CString("Three"), nullptr, 1.0, 0), 0);
  EXPECT_EQ(t.cleanMontageCrInfo(), 1);
  EXPECT_EQ(t.getMontageCr(), nullptr);
  EXPECT_EQ(t.addCopyMcrChnl(nullptr), 0);
  EXPECT_EQ(t.addCopyMuIr(nullptr), 0);
}

TEST(MDTrial3Montage, MissingDefinitionsAreReported) {
  testsupport::MessageBoxRecorder boxes;
  CMDTrialqv t;
  fill(t, kEars);
  // With no common-reference unit at all, both calls answer 0 without a message.
  EXPECT_EQ(t.doCommonRefSubstractW(), 0);
  EXPECT_EQ(t.reverseMontageCrW(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  // Adding a target creates the unit, which is why getMontageCr can be dereferenced below. The
  // unit has a target but no terms, and that case is reported to the user.
  addTargets(t, {0});
  EXPECT_EQ(t.doCommonRefSubstractW(), 0);
  EXPECT_EQ(boxes.last(), CString("No reference channel has been setup"));
  t.getMontageCr()->crFlag = 0;
  EXPECT_EQ(t.reverseMontageCrW(), 0);
  EXPECT_EQ(boxes.last(), CString("No reference channel has been setup or reversed"));
  t.getMontageCr()->crFlag = 1;
  EXPECT_EQ(t.reverseMontageCrW(), 0);
  EXPECT_EQ(boxes.last(), CString("No reference channel has been setup or reversed"));
  EXPECT_EQ(t.doIndividualRefSubstract(), 0);
  EXPECT_EQ(boxes.last(), CString("No reference channel has been setup"));
  // Unlike the common reference, an individual montage with no units at all is reported. This is
  // the fifth message, after two subtractions and two undos.
  EXPECT_EQ(t.reverseMontageIr(), 0);
  EXPECT_EQ(boxes.count(), 5u);
}

// A montage subtracted by the caller and recorded here: mode 0 undoes the current samples,
// mode 1 the current samples and the raw backup.
// A subtraction the montage library made and recorded is undone with the reference formed as
// it formed it: a single entry weighted and divided too, a negative divisor dividing.
TEST(MDTrial3Montage, RecordedMontageIsUndoneByItsMode) {
  // ref is the weighted sum of the terms over the divisor, worked out by hand. In the last case it
  // starts with (2 + 4) / -2 = -3, so the caller raised Cz from 10 to 13 and the undo has to bring
  // it back.
  struct Case {
    const char* name;
    std::vector<Term> terms;
    double divisor;
    Samples ref;  // what the caller took from Cz
  } cases[] = {
      {"mean of the ears", {{"A1", 0, 1.0}, {"A2", 1, 1.0}}, 2.0, {3, 6, 8, 10}},
      {"half of A1", {{"A1", 0, 0.5}}, 1.0, {1, 2, 3, 4}},
      {"one A1 over -2", {{"A1", 0, 1.0}}, -2.0, {-1, -2, -3, -4}},
      {"ears over -2", {{"A1", 0, 1.0}, {"A2", 1, 1.0}}, -2.0, {-3, -6, -8, -10}},
  };
  for (const Case& c : cases)
    for (int mode : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
      CMDTrialqv t;
      fill(t, kEars);
      for (double* data : {t.getChannel(2)->getDataWave(), mode ? t.getChannel(2)->getBkData() : nullptr}) {
        if (!data) continue;
        for (int s = 0; s < 4; ++s) data[s] -= c.ref[s];
      }
      t.cleanMontageCrInfo();
      addTargets(t, {2});
      TermList terms(c.terms);
      EXPECT_EQ(t.setMontageCr(CString("Recorded"), &terms.array, c.divisor, mode),
                static_cast<int>(c.terms.size()));
      {
        // The flags are changed in a local copy and take effect when setMontageApplied writes them
        // back. doCommonRefSubstractW did not run here, so the flag is set by hand.
        CMontageApplied applied = t.getMontageApplied();
        applied.commonRef = 1;
        t.setMontageApplied(applied);
      }
      ASSERT_EQ(t.reverseMontageCrW(), 1);
      EXPECT_EQ(t.getMontageApplied().commonRef, 0);
      EXPECT_EQ(current(t, 2), kEars[2].samples);
      // In mode 0 the backup was not touched, so an undo that added the reference to it would fail
      // here; in mode 1 an undo that left the backup out would.
      EXPECT_EQ(backup(t, 2), kEars[2].samples);
    }
}

// A bipolar chain A1-A2, A2-Cz, Cz-Pz, with the last link against the mean of Pz and A1.
TEST(MDTrial3Montage, IndividualReferenceChainAppliesUndoesAndAppliesAgain) {
  CMDTrialqv t;
  fill(t, kEars);
  const std::vector<Samples> original = all(t);
  UnitList units;
  units.array.Add(newUnit(0, "A1", {{"A2", 1, 1.0}}, 1.0));
  units.array.Add(newUnit(1, "A2", {{"Cz", 2, 1.0}}, 1.0));
  // The reference (1 + 2) / 2 = 1.5 turns the first Cz sample into 8.5. With A1 as the first unit
  // has already changed it, -2, the result would be 10.5.
  units.array.Add(newUnit(2, "Cz", {{"Pz", 3, 1.0}, {"A1", 0, 1.0}}, 2.0));
  ASSERT_EQ(t.setMontageIr(&units.array), 3);
  // References come from raw backups, so A2 and Cz serve unchanged after being targets.
  const std::vector<Samples> montaged = {{-2, -4, -4, -4}, {-6, -12, -20, -28}, {8.5, 17.5, 26.5, 35.5}, {1, 1, 1, 1}};
  ASSERT_EQ(t.doIndividualRefSubstract(), 1);
  EXPECT_EQ(t.getMontageApplied().individualRef, 1);
  EXPECT_EQ(all(t), montaged);
  ASSERT_EQ(t.doIndividualRefSubstract(), 1);
  EXPECT_EQ(all(t), montaged);
  ASSERT_EQ(t.reverseMontageIr(), 1);
  EXPECT_EQ(all(t), original);
  // The undo also drops the units, so unlike the common montage this one has to be set again
  // before it can be applied again.
  EXPECT_EQ(t.getMontageIrCount(), 0);
  ASSERT_EQ(t.setMontageIr(&units.array), 3);
  ASSERT_EQ(t.doIndividualRefSubstract(), 1);
  EXPECT_EQ(all(t), montaged);
}

TEST(MDTrial3Montage, IndividualReferenceOfSingleChannelsOnlyIsNotApplied) {
  CMDTrialqv t;
  fill(t, kEars);
  UnitList units;
  // Both units here have one term. In the chain test such units are applied next to one with two
  // terms; without such a companion the call answers 0 and leaves samples and flag as they were.
  units.array.Add(newUnit(0, "A1", {{"A2", 1, 1.0}}, 1.0));
  units.array.Add(newUnit(1, "A2", {{"Cz", 2, 1.0}}, 1.0));
  ASSERT_EQ(t.setMontageIr(&units.array), 2);
  EXPECT_EQ(t.doIndividualRefSubstract(), 0);
  EXPECT_EQ(t.getMontageApplied().individualRef, 0);
  EXPECT_EQ(current(t, 0), kEars[0].samples);
  EXPECT_EQ(t.reverseMontageIr(), 0);
}

TEST(MDTrial3Montage, IndividualReferenceResolvesNamesAndUndoesByName) {
  CMDTrialqv t;
  // Both "EEG A1" and "A1 copy" contain A1, and the earlier one counts. The first reference value
  // is (2 + 4) / 2 = 3; with "A1 copy" it would be (100 + 4) / 2 = 52.
  fill(t, {{"EEG Cz", {10, 20}}, {"EEG A1", {2, 4}}, {"A1 copy", {100, 100}}, {"EEG A2", {4, 8}}});
  UnitList units;
  // Term indexes out of range: the first channel whose name contains the term's name.
  units.array.Add(newUnit(-1, "Cz", {{"A1", 40, 1.0}, {"A2", -1, 1.0}}, 2.0));
  ASSERT_EQ(t.setMontageIr(&units.array), 1);
  ASSERT_EQ(t.doIndividualRefSubstract(), 1);
  EXPECT_EQ(current(t, 0), (Samples{7, 14}));
  const auto* unit = t.getMontageIr(0);
  // The indexes found by name are written back to the trial's own terms. They are read before the
  // undo, which empties the trial's list of units.
  EXPECT_EQ(static_cast<CMtgChnlOperatorqv*>(unit->input2ChnlAry.GetAt(0))->chnlId, 1);
  EXPECT_EQ(static_cast<CMtgChnlOperatorqv*>(unit->input2ChnlAry.GetAt(1))->chnlId, 3);
  // The target's index is not filled in, so the undo has to find Cz by its name again.
  EXPECT_EQ(unit->input1Id, -1);
  ASSERT_EQ(t.reverseMontageIr(), 1);
  EXPECT_EQ(current(t, 0), (Samples{10, 20}));
}

// A name is taken exactly before by containment: "C3" is C3, not FC3 listed before it.
TEST(MDTrial3Montage, IndividualReferenceTakesTheExactNameFirst) {
  CMDTrialqv t;
  // Taking the first name that contains the wanted one would pick FC3 as target and FC4 as a
  // reference. With C4 and P4 the reference is 3, 6, so C3 becomes 7, 14.
  fill(t, {{"FC3", {100, 100}}, {"C3", {10, 20}}, {"FC4", {50, 50}}, {"C4", {2, 4}}, {"P4", {4, 8}}});
  UnitList units;
  units.array.Add(newUnit(-1, "C3", {{"C4", -1, 1.0}, {"P4", -1, 1.0}}, 2.0));
  ASSERT_EQ(t.setMontageIr(&units.array), 1);
  ASSERT_EQ(t.doIndividualRefSubstract(), 1);
  EXPECT_EQ(current(t, 1), (Samples{7, 14}));
  EXPECT_EQ(current(t, 0), (Samples{100, 100}));
  const auto* unit = t.getMontageIr(0);
  EXPECT_EQ(static_cast<CMtgChnlOperatorqv*>(unit->input2ChnlAry.GetAt(0))->chnlId, 3);
  EXPECT_EQ(static_cast<CMtgChnlOperatorqv*>(unit->input2ChnlAry.GetAt(1))->chnlId, 4);
}

// Each block declares its guard last, after the setup, so that the failure falls in the call under
// test. Being the last local, it is also destroyed before the trial is. Where happened() is
// checked, it shows that the 0 came with a failed allocation and not from another refusal.
TEST(MDTrial3Montage, FailedAllocationsReturnZeroAndChangeNothing) {
  {
    CMDTrialqv t;
    CMtgChnlIdNameqv target;
    allocfail::FailNothrowAllocation fail(0);
    EXPECT_EQ(t.addCopyMcrChnl(&target), 0);
    EXPECT_TRUE(fail.happened());
  }
  {
    CMDTrialqv t;
    CMtgChnlIdNameqv target;
    allocfail::FailNothrowAllocation fail(1);
    EXPECT_EQ(t.addCopyMcrChnl(&target), 0);
    EXPECT_TRUE(fail.happened());
  }
  {
    CMDTrialqv t;
    std::unique_ptr<CMtgUnit4IndividualRefqv> unit(newUnit(0, "A1", {{"A2", 1, 1.0}}, 1.0));
    allocfail::FailNothrowAllocation fail(0);
    EXPECT_EQ(t.addCopyMuIr(unit.get()), 0);
    EXPECT_EQ(t.getMontageIrCount(), 0);
  }
  {
    CMDTrialqv t;
    TermList terms{{"A1", 0, 1.0}};
    allocfail::FailNothrowAllocation fail(1);
    EXPECT_EQ(t.setMontageCr(CString("x"), &terms.array, 1.0, 0), 0);
  }
  {
    CMDTrialqv t;
    fill(t, kEars);
    addTargets(t, {2});
    TermList terms{{"A1", 0, 1.0}, {"A2", 1, 1.0}};
    t.setMontageCr(CString("x"), &terms.array, 2.0, 0);
    allocfail::FailNothrowAllocation fail(0);
    EXPECT_EQ(t.doCommonRefSubstractW(), 0);
    EXPECT_TRUE(fail.happened());
    EXPECT_EQ(t.getMontageApplied().commonRef, 0);
    EXPECT_EQ(current(t, 2), kEars[2].samples);
  }
  {
    CMDTrialqv t;
    fill(t, kEars);
    UnitList units;
    // Two terms are needed here: a list of single-term units answers 0 anyway, so the 0 below
    // would say nothing about the allocation.
    units.array.Add(newUnit(2, "Cz", {{"A1", 0, 1.0}, {"A2", 1, 1.0}}, 2.0));
    t.setMontageIr(&units.array);
    allocfail::FailNothrowAllocation fail(0);
    EXPECT_EQ(t.doIndividualRefSubstract(), 0);
    EXPECT_TRUE(fail.happened());
    EXPECT_EQ(current(t, 2), kEars[2].samples);
  }
}

}  // namespace

namespace {

// A subtraction of this layer changes only the current samples, so its undo leaves the raw
// backup alone whatever mode the unit holds.
TEST(MDTrial3Montage, OwnSubtractionWithModeOneUndoesOnlyTheCurrentSamples) {
  CMDTrialqv t;
  fill(t, kEars);
  const std::vector<Samples> original = all(t);
  addTargets(t, {0, 2});
  TermList terms{{"A1", 0, 1.0}, {"A2", 1, 1.0}};
  t.setMontageCr(CString("Ears"), &terms.array, 2.0, 1);
  ASSERT_EQ(t.doCommonRefSubstractW(), 1);
  EXPECT_EQ(backup(t, 2), original[2]);
  ASSERT_EQ(t.reverseMontageCrW(), 1);
  EXPECT_EQ(all(t), original);
  // Going by the mode alone, the undo would lift the first backup sample of Cz from 10 to 13.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(backup(t, i), original[i]);
}

// A unit deleted without cleanMontageCrInfo (as a trial reader may do) and replaced: the new
// unit is undone from its own channels, not with what the old one took away.
TEST(MDTrial3Montage, ReplacedUnitIsNotUndoneWithAnEarlierSubtraction) {
  CMDTrialqv t;
  fill(t, kEars);
  addTargets(t, {2});
  TermList ears{{"A1", 0, 1.0}, {"A2", 1, 1.0}};
  t.setMontageCr(CString("Ears"), &ears.array, 2.0, 0);
  ASSERT_EQ(t.doCommonRefSubstractW(), 1);
  t.setMontageCrUnit(nullptr);
  addTargets(t, {2});
  TermList pz{{"Pz", 3, 1.0}};
  t.setMontageCr(CString("Pz"), &pz.array, 1.0, 0);
  ASSERT_EQ(t.reverseMontageCrW(), 1);
  // Cz stood at 7, 14, 22, 30 when the old unit was dropped, and adding Pz, 1 throughout, gives 8,
  // 15, 23, 31. The earlier reference would have given 10, 20, 30, 40.
  EXPECT_EQ(current(t, 2), (Samples{8, 15, 23, 31}));
}

}  // namespace

namespace {

// A target without raw data cannot start again from it: subtraction and undo both leave it.
TEST(MDTrial3Montage, IndividualTargetWithoutRawDataIsLeftAlone) {
  CMDTrialqv t;
  fill(t, kEars);
  CMDChannelqv* pz = t.getChannel(3);
  pz->setBkData(nullptr, 0);
  UnitList units;
  // The unit whose target has no raw data comes first, so the test also shows that skipping it
  // does not stop the Cz unit after it.
  units.array.Add(newUnit(3, "Pz", {{"A1", 0, 1.0}, {"A2", 1, 1.0}}, 2.0));
  units.array.Add(newUnit(2, "Cz", {{"A1", 0, 1.0}, {"A2", 1, 1.0}}, 2.0));
  t.setMontageIr(&units.array);
  ASSERT_EQ(t.doIndividualRefSubstract(), 1);
  EXPECT_EQ(current(t, 3), kEars[3].samples);
  EXPECT_EQ(current(t, 2), (Samples{7, 14, 22, 30}));
  ASSERT_EQ(t.reverseMontageIr(), 1);
  // An undo that added the reference anyway would leave Pz at 4, 7, 9, 11.
  EXPECT_EQ(current(t, 3), kEars[3].samples);
  EXPECT_EQ(current(t, 2), kEars[2].samples);
}

}  // namespace
