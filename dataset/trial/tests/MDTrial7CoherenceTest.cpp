// Tests of the trial's channel coherence in time with its summary values, its group coherence
// facade and its cross-channel spectra.
#include "dataset/trial/MDTrial7Coherence.h"

#include "analysis/channel_coherence/GroupMeegCxcFace.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using testsupport::MessageBoxRecorder;

// ---------------------------------------------------------------------------------------------
// Facades made on demand

struct TimeFace {
  using Face = CSnsCohFaceqv;
  static Face* get(CMDTrialqv& t, bool create) { return t.getCoherenceFaceqvTime(create); }
  static int set(CMDTrialqv& t, Face* f) { return t.setCoherenceFaceqvTime(f); }
  static int clean(CMDTrialqv& t) { return t._cleanTrialCoherenceFaceqvTime(); }
  static Face* slot(CMDTrialqv& t) { return t.getCoherenceFaceqvTime(false); }
};
// Creation is asked for with a number here: 0 looks without making anything and 2 makes the
// facade. The release test at the end passes 1 and also gets one.
struct SpectrumFace {
  using Face = CMEGSpctmCCDataFaceqv;
  static Face* get(CMDTrialqv& t, bool create) { return t.getTrlSpctmCCDataFace(create ? 2 : 0); }
  static int set(CMDTrialqv& t, Face* f) { return t.setCoherenceFaceqvSpctm(f); }
  static int clean(CMDTrialqv& t) { return t._cleanTrialCoherenceFaceqvSpctm(); }
  static Face* slot(CMDTrialqv& t) { return t.getTrlSpctmCCDataFace(0); }
};
// It has no set or clean wrapper, so it cannot join the list of replaceable facades, whose tests
// call both.
struct GroupFace {
  using Face = CGroupMeegCxcFaceqv;
  static Face* get(CMDTrialqv& t, bool create) { return t.getGroupCxcData(create ? 1 : 0); }
  static Face* slot(CMDTrialqv& t) { return t.getGroupCxcData(0); }
};

template <class Layer>
class TrialCoherenceOnDemand : public ::testing::Test {};
using OnDemandFaces = ::testing::Types<TimeFace, SpectrumFace, GroupFace>;
TYPED_TEST_SUITE(TrialCoherenceOnDemand, OnDemandFaces);

TYPED_TEST(TrialCoherenceOnDemand, MadeOnlyWhenAskedAndKept) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  EXPECT_EQ(TypeParam::get(t, false), nullptr);
  auto* face = TypeParam::get(t, true);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(TypeParam::slot(t), face);
  EXPECT_EQ(TypeParam::get(t, true), face);
  EXPECT_EQ(TypeParam::get(t, false), face);
  EXPECT_EQ(boxes.count(), 0u);  // the trial deletes the facade
}

TYPED_TEST(TrialCoherenceOnDemand, FailedCreationGivesNullWithoutAMessage) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  {
    // `fail` lives just for this block, so the slot and the box count are read after it is gone.
    // happened() shows that the null came from the forced failure and not from an early return.
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(TypeParam::get(t, true), nullptr);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(TypeParam::slot(t), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Replacing the coherence facades

template <class Layer>
class TrialCoherenceReplace : public ::testing::Test {};
using ReplacedFaces = ::testing::Types<TimeFace, SpectrumFace>;
TYPED_TEST_SUITE(TrialCoherenceReplace, ReplacedFaces);

// Ownership follows the return value: after 1 the trial owns the facade passed in, after 0 the
// caller still does. Each step starts from the slot the previous one left, so the order matters.
TYPED_TEST(TrialCoherenceReplace, AnOccupiedSlotIsGivenUpOnlyOnYes) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  auto* first = new typename TypeParam::Face;
  EXPECT_EQ(TypeParam::set(t, first), 1);  // an empty slot takes it without a question
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(TypeParam::slot(t), first);

  // The first offer is refused, so the caller must still free this facade if the test stops at the
  // ASSERT below.
  std::unique_ptr<typename TypeParam::Face> second(new typename TypeParam::Face);
  boxes.answer(IDNO);
  EXPECT_EQ(TypeParam::set(t, second.get()), 0);  // declined: the caller keeps the new one
  EXPECT_EQ(TypeParam::slot(t), first);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Would you like to delete the existing coherence data?!"));
  // The low four bits of a message box type hold the button set, so an added icon flag would not
  // fail this check.
  EXPECT_EQ(boxes.types()[0] & 0xF, static_cast<UINT>(MB_YESNO));

  boxes.answer(IDYES);
  EXPECT_EQ(TypeParam::set(t, second.get()), 1);
  // The pointer is released after set returned 1; keeping it longer would give the facade two
  // owners. `first` is not used again, as the trial has given it up.
  EXPECT_EQ(TypeParam::slot(t), second.release());
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString("Would you like to delete the existing coherence data?!"));

  // Handing back the facade the trial holds keeps it, without a question.
  auto* held = TypeParam::slot(t);
  // Deleting the old facade before storing the new one would leave a dangling pointer here, so an
  // equal pointer needs its own path.
  EXPECT_EQ(TypeParam::set(t, held), 1);
  EXPECT_EQ(TypeParam::slot(t), held);
  EXPECT_EQ(boxes.count(), 2u);

  boxes.answer(IDYES);
  EXPECT_EQ(TypeParam::set(t, nullptr), 1);  // null empties the slot
  EXPECT_EQ(TypeParam::slot(t), nullptr);
  EXPECT_EQ(boxes.count(), 3u);
}

TYPED_TEST(TrialCoherenceReplace, CleaningEmptiesTheSlot) {
  CMDTrialqv t;
  ASSERT_NE(TypeParam::get(t, true), nullptr);
  EXPECT_EQ(TypeParam::clean(t), 1);
  EXPECT_EQ(TypeParam::slot(t), nullptr);
  // Cleaning an empty slot also reports 1, so a caller may clean twice without checking.
  EXPECT_EQ(TypeParam::clean(t), 1);
}

// ---------------------------------------------------------------------------------------------
// Coherence summary values

// One record: its column channel and one value per time slice.
struct Pair {
  int channel;
  // Needs at least three entries, since makeData reads indexes 0 to 2 without a check.
  std::vector<double> values;
};

// Coherence data of three time slices with the selection at slice 1 and the records in row 1,
// the current row; row 0 holds decoys that the summary must not read.
CSnsCohDataqv* makeData(const std::vector<Pair>& pairs) {
  auto* data = new CSnsCohDataqv;
  const long long columns = static_cast<long long>(pairs.size());
  // An empty list skips the setup and leaves the matrices as the constructor made them. That is
  // how the test without pairs gets data with nothing to average.
  if (columns > 0 && data->checkInitSnsCohData(2, columns, 3, true)) {
    for (long long j = 0; j < columns; ++j) {
      // The decoys lie far below the values the tests put in row 1, so reading the wrong row pulls
      // the minimum down to -50 or less.
      CWavChnlChnlDataqv& decoy = data->matrices[0][j];
      decoy.data[0] = -50.0;
      decoy.data[1] = -60.0;
      decoy.data[2] = -70.0;
      decoy.colChannel = j;
      CWavChnlChnlDataqv& record = data->matrices[1][j];
      for (int t = 0; t < 3; ++t) record.data[t] = pairs[static_cast<size_t>(j)].values[static_cast<size_t>(t)];
      record.colChannel = pairs[static_cast<size_t>(j)].channel;
    }
  }
  data->currentRow = 1;
  data->selectStart = 1;
  return data;
}

// A trial whose coherence facade holds `data` as kind `kind`.
CSnsCohFaceqv* attach(CMDTrialqv& t, int kind, CSnsCohDataqv* data) {
  CSnsCohFaceqv* face = t.getCoherenceFaceqvTime(true);
  face->cohData[kind] = data;
  return face;
}

// No test expects -7 as a computed result, so a field that still holds it was not written by the
// call.
struct Results {
  int ok = -7;
  double minimum = -7, mean = -7, maximum = -7, rms = -7;
};

Results summaryOf(CMDTrialqv& t, int kind) {
  Results r;
  r.ok = t.getCohMeasurementResults(kind, r.minimum, r.mean, r.maximum, r.rms, true);
  return r;
}

Results summaryByName(CMDTrialqv& t, int kind, const char* text) {
  Results r;
  r.ok = t.getCohMeasurementResultsSN(kind, CString(text), r.minimum, r.mean, r.maximum, r.rms, false);
  return r;
}

// Slice 1 holds 0.4, 0.2 and 0.6: the sum 1.2 over 3 gives the mean 0.4, and the squares 0.16 +
// 0.04 + 0.36 = 0.56 give the rms sqrt(0.56 / 3) = 0.432049. Slices 0 and 2 hold larger values, so
// a wrong slice shows at once.
TEST(TrialCoherenceSummary, ValuesAtTheCurrentPointOverAllPairs) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  attach(t, 1, makeData({{0, {9, 0.4, 1}}, {1, {8, 0.2, 2}}, {2, {7, 0.6, 3}}}));
  const Results r = summaryOf(t, 1);
  EXPECT_EQ(r.ok, 1);
  EXPECT_DOUBLE_EQ(r.minimum, 0.2);
  EXPECT_DOUBLE_EQ(r.mean, 0.4);
  EXPECT_DOUBLE_EQ(r.maximum, 0.6);
  EXPECT_DOUBLE_EQ(r.rms, std::sqrt(0.56 / 3));
  // The text runs minimum, mean, maximum, rms with six decimals. The uneven gaps and the closing
  // space are part of the result.
  EXPECT_EQ(t.getCohMeasurementResults(1), CString("0.200000      0.400000      0.600000    0.432049 "));
  EXPECT_EQ(t.getCoherenceFaceqvTime(false)->currentKind, 1);
  EXPECT_EQ(boxes.count(), 0u);
}

// With all values below zero, a maximum that started at 0 would stay there instead of reaching
// -0.25. The squares 0.25, 0.0625 and 0.5625 add up to 0.875, and sqrt(0.875 / 3) = 0.540062.
TEST(TrialCoherenceSummary, FirstValueSetsMinimumAndMaximum) {
  CMDTrialqv t;
  attach(t, 0, makeData({{0, {0, -0.5, 0}}, {0, {0, -0.25, 0}}, {0, {0, -0.75, 0}}}));
  const Results r = summaryOf(t, 0);
  EXPECT_EQ(r.ok, 1);
  EXPECT_DOUBLE_EQ(r.minimum, -0.75);
  EXPECT_DOUBLE_EQ(r.maximum, -0.25);
  EXPECT_DOUBLE_EQ(r.mean, -0.5);
  EXPECT_EQ(t.getCohMeasurementResults(0), CString("-0.750000      -0.500000      -0.250000    0.540062 "));
}

// Changing the selection or the row in the data is enough to change the next summary, so results
// must not be cached between calls.
TEST(TrialCoherenceSummary, TheCurrentRowAndSelectionDecide) {
  CMDTrialqv t;
  attach(t, 2, makeData({{0, {0, 1.0, 7}}, {0, {0, 3.0, 9}}}));
  Results r = summaryOf(t, 2);
  EXPECT_DOUBLE_EQ(r.mean, 2.0);
  EXPECT_DOUBLE_EQ(r.maximum, 3.0);
  t.getCoherenceFaceqvTime(false)->cohData[2]->selectStart = 2;
  r = summaryOf(t, 2);
  EXPECT_DOUBLE_EQ(r.mean, 8.0);
  t.getCoherenceFaceqvTime(false)->cohData[2]->currentRow = 0;
  r = summaryOf(t, 2);
  EXPECT_DOUBLE_EQ(r.minimum, -70.0);
  EXPECT_DOUBLE_EQ(r.mean, -70.0);
}

// The count is zero, so the means become NaN while the bounds are set to 0. The call still returns
// 1, so a caller that uses the means must test them for NaN itself.
TEST(TrialCoherenceSummary, NoPairsGiveZeroBoundsAndNaNMeans) {
  CMDTrialqv t;
  attach(t, 0, makeData({}));
  const Results r = summaryOf(t, 0);
  EXPECT_EQ(r.ok, 1);
  EXPECT_EQ(r.minimum, 0.0);
  EXPECT_EQ(r.maximum, 0.0);
  EXPECT_TRUE(std::isnan(r.mean));
  EXPECT_TRUE(std::isnan(r.rms));
}

TEST(TrialCoherenceSummary, MissingFacadeOrDataGivesNone) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  Results r = summaryOf(t, 0);
  EXPECT_EQ(r.ok, 0);
  EXPECT_EQ(r.minimum, -7);  // outputs untouched
  EXPECT_EQ(t.getCohMeasurementResults(0), CString("None"));
  EXPECT_EQ(t.getCoherenceFaceqvTime(false), nullptr);  // not created by asking

  attach(t, 1, makeData({{0, {1, 2, 3}}}));
  EXPECT_EQ(summaryOf(t, 0).ok, 0);  // no data of kind 0
  EXPECT_EQ(t.getCohMeasurementResults(2), CString("None"));
  EXPECT_EQ(t.getCohMeasurementResults(3), CString("None"));
  EXPECT_EQ(boxes.count(), 0u);
}

// -1 stands for the facade's currentKind. Attaching data does not select its kind, so the first -1
// finds nothing and shows a message, unlike an explicit kind that is absent.
TEST(TrialCoherenceSummary, CurrentKindIsUsedForMinusOne) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  attach(t, 1, makeData({{0, {1, 2, 3}}}));
  EXPECT_EQ(t.getCohMeasurementResults(-1), CString("None"));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("This is no data!"));
  EXPECT_EQ(summaryOf(t, 1).ok, 1);  // makes kind 1 current
  EXPECT_EQ(t.getCohMeasurementResults(-1), CString("2.000000      2.000000      2.000000    2.000000 "));
  EXPECT_EQ(boxes.count(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Coherence summary by channel name

void nameChannels(CMDTrialqv& t, std::initializer_list<const char*> names) {
  // An ASSERT needs a void function and leaves just this helper when it fails; the calling test
  // runs on.
  ASSERT_EQ(t.allocateChannels(static_cast<int>(names.size())), 1);
  int i = 0;
  for (const char* n : names) t.getChannelArray().at(i++)->setChannelName(CString(n), false);
}

// Records of the current row on channels 0 MLC11 (0.1), 1 MRC12 (0.5), 2 MLT13 (0.3), an empty channel
// entry 3 (0.9), channel 7 outside the trial (0.8) and channel -1 (0.7).
void byNameTrial(CMDTrialqv& t) {
  nameChannels(t, {"MLC11", "MRC12", "MLT13", "MLX14"});
  // Comes after the naming, which dereferences each channel. The name MLX14 goes with the channel,
  // so its 0.9 must not count for ML or M.
  t.setChannelPt(3, nullptr);
  attach(t, 0,
         makeData({{0, {5, 0.1, 5}}, {1, {5, 0.5, 5}}, {2, {5, 0.3, 5}}, {3, {5, 0.9, 5}}, {7, {5, 0.8, 5}},
                   {-1, {5, 0.7, 5}}}));
}

TEST(TrialCoherenceSummary, ByNameOverThePairsOfMatchingChannels) {
  struct Case {
    const char* text;
    double minimum, mean, maximum, rms;
  };
  const Case cases[] = {
      {"ML", 0.1, 0.2, 0.3, std::sqrt(0.05)},
      {"C1", 0.1, 0.3, 0.5, std::sqrt(0.13)},
      {"MRC12", 0.5, 0.5, 0.5, 0.5},
      {"M", 0.1, 0.3, 0.5, std::sqrt(0.35 / 3)},
      {"", 0.1, 0.3, 0.5, std::sqrt(0.35 / 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CMDTrialqv t;
    byNameTrial(t);
    const Results r = summaryByName(t, 0, c.text);
    EXPECT_EQ(r.ok, 1);
    EXPECT_DOUBLE_EQ(r.minimum, c.minimum);
    EXPECT_DOUBLE_EQ(r.mean, c.mean);
    EXPECT_DOUBLE_EQ(r.maximum, c.maximum);
    EXPECT_DOUBLE_EQ(r.rms, c.rms);
  }
}

// No match is not an error: the call returns 1 and gives the same zero bounds and NaN means as
// data without pairs.
TEST(TrialCoherenceSummary, ByNameWithoutAMatchGivesNaNMeans) {
  for (const char* text : {"ml", "EEG"}) {  // the match is case-sensitive
    SCOPED_TRACE(text);
    CMDTrialqv t;
    byNameTrial(t);
    const Results r = summaryByName(t, 0, text);
    EXPECT_EQ(r.ok, 1);
    EXPECT_EQ(r.minimum, 0.0);
    EXPECT_EQ(r.maximum, 0.0);
    EXPECT_TRUE(std::isnan(r.mean));
    EXPECT_TRUE(std::isnan(r.rms));
  }
}

// Three trials, each lacking one thing: the channels, the facade, or data of the kind asked for.
// They are refused with 0 and without a message.
TEST(TrialCoherenceSummary, ByNameNeedsChannelsFacadeAndData) {
  MessageBoxRecorder boxes;
  CMDTrialqv noChannels;
  attach(noChannels, 0, makeData({{0, {1, 2, 3}}}));
  EXPECT_EQ(summaryByName(noChannels, 0, "M").ok, 0);

  CMDTrialqv noFacade;
  nameChannels(noFacade, {"MLC11"});
  Results r = summaryByName(noFacade, 0, "M");
  EXPECT_EQ(r.ok, 0);
  EXPECT_EQ(r.mean, -7);
  EXPECT_EQ(noFacade.getCoherenceFaceqvTime(false), nullptr);

  CMDTrialqv noData;
  byNameTrial(noData);
  EXPECT_EQ(summaryByName(noData, 1, "M").ok, 0);
  EXPECT_EQ(summaryByName(noData, -1, "M").ok, 0);  // kind 1 is now current and absent
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(TrialCoherence, ATrialWithEveryFacadeIsReleased) {
  // Each layer cleans its own facade and the trial base finds the slots empty; a double delete
  // here fails under the sanitizers.
  auto* t = new CMDTrialqv;
  attach(*t, 0, makeData({{0, {1, 2, 3}}}));
  ASSERT_NE(t->getGroupCxcData(1), nullptr);
  ASSERT_NE(t->getTrlSpctmCCDataFace(1), nullptr);
  delete t;
}

}  // namespace
