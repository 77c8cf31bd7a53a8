// The group of waveform coherence datasets: the list, the average and summary of all datasets
// and the archive "GROUPCXCDATAFACE".
#include "analysis/channel_coherence/GroupMeegCxcFace.h"

#include "analysis/channel_coherence/tests/CohFixtures.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using cohtest::fill;
using testsupport::Bytes;
using testsupport::MessageBoxRecorder;

namespace {

// Returns an n x n dataset of T slices whose values come from rule(row, column, slice). The tests
// pass the pointer straight to setCohData and never delete it.
CSnsCohDataqv* dataset(INT64 n, INT64 T, const cohtest::Rule& rule) {
  auto* d = new CSnsCohDataqv;
  fill(*d, n, n, T, rule);
  return d;
}

}  // namespace

TEST(GroupMeegCxcFace, ListPositions) {
  MessageBoxRecorder boxes;
  CGroupMeegCxcFaceqv g;
  // An empty group has no current position (-1), and each call answers 0 or null without showing a
  // message box.
  EXPECT_EQ(g.getTotalCohDataset(), 0);
  EXPECT_EQ(g.getCoherenceData(-1), nullptr);
  EXPECT_EQ(g.setCurntCohDataSetID(3), 0);
  EXPECT_EQ(g.currentPosition, -1);
  EXPECT_EQ(g.averageAll(), 0);
  EXPECT_EQ(g.summaryAll(), 0);
  EXPECT_EQ(boxes.count(), 0u);

  // Two identical calls must append two datasets, not reuse the first. The number in the name is
  // the position each one gets.
  ASSERT_EQ(g.checkInitSnsCohPkg(4, 20, true), 1);
  ASSERT_EQ(g.checkInitSnsCohPkg(4, 20, true), 1);
  EXPECT_EQ(g.datasets[0]->name, CString("CxcData0"));
  EXPECT_EQ(g.datasets[1]->name, CString("CxcData1"));
  // One row is too few and must add nothing: back can only land at index 3 below if the list held
  // exactly two datasets before the inserts.
  EXPECT_EQ(g.checkInitSnsCohPkg(1, 20, true), 0);
  auto* front = new CSnsCohDataqv;
  auto* back = new CSnsCohDataqv;
  // Positions outside the list are clamped to its ends, -5 to the head and 99 to the tail, which
  // gives front, CxcData0, CxcData1, back.
  g.setCohData(front, -5);
  g.setCohData(back, 99);
  EXPECT_EQ(g.datasets.front(), front);
  EXPECT_EQ(g.datasets[3], back);

  EXPECT_EQ(g.setCurntCohDataSetID(2), 2);
  ASSERT_EQ(g.deleteCohDataset(10), 1);  // clamped: the last one
  ASSERT_EQ(g.deleteCohDataset(-1), 1);  // the current position 2
  EXPECT_EQ(g.getTotalCohDataset(), 2);
  EXPECT_EQ(g.getCoherenceData(-1), nullptr);  // position 2 lies beyond the end now
  // With the position stale, this call still finds a dataset, here CxcData0 at index 1, while the
  // name lookup answers "None" until setCurrentCohDataset makes the position valid again.
  EXPECT_EQ(g.getTrlCohDataAny(), g.datasets[1]);
  EXPECT_EQ(g.hasCohData4show(), 0);
  EXPECT_EQ(g.getCxcDataName4Id(0), CString("None"));
  g.setCurrentCohDataset(0);
  EXPECT_EQ(g.getCxcDataName4Id(0), front->name);
  EXPECT_EQ(g.setShowAllCxc(1), 2);
  EXPECT_TRUE(front->shown);
  INT64 rows = 0, cols = 0;
  // Front was never filled and has no rows, while CxcData0 has 4, so the maximum is 4 and the
  // minimum 0. An empty dataset counts in both.
  EXPECT_EQ(g.getCxcSizeMax(rows, cols), 2);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(g.getCxcSizeMin(rows, cols), 2);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(g.getTimeSliceMax(), 20);
  ASSERT_EQ(g.cleanSnsCohPkg(), 1);
  EXPECT_EQ(g.currentPosition, -1);
}

TEST(GroupMeegCxcFace, AverageDividesEachSliceByTheDatasetsThatReachIt) {
  CGroupMeegCxcFaceqv g;
  const double values[3] = {1, 2, 6};
  for (double v : values) g.setCohData(dataset(2, 4, [v](INT64, INT64, INT64) { return v; }), 99);
  g.setCurrentCohDataset(0);
  // The result is appended and the new list length returned: 3 sources and 1 average make 4. Each
  // value is (1 + 2 + 6) / 3 = 3.
  EXPECT_EQ(g.averageAll(), 4);
  const CSnsCohDataqv* average = g.datasets[3];
  EXPECT_EQ(average->name, CString("Average3 Result"));
  EXPECT_EQ(average->matrices[1][0].data[3], 3.0);
  EXPECT_EQ(average->matrices[1][0].colChannel, 0);
  // The fixture labels column 1 with channel 2, so this fails if the average numbers its columns
  // by index instead of taking over the channels of its sources.
  EXPECT_EQ(average->matrices[0][1].colChannel, 2);

  // A dataset of more slices: its later slices are its own values, not diluted, and the
  // minimum there is its value, not 0.
  CGroupMeegCxcFaceqv mixed;
  mixed.setCohData(dataset(2, 2, [](INT64, INT64, INT64) { return 4.0; }), 99);
  mixed.setCohData(dataset(2, 3, [](INT64, INT64, INT64 t) { return t == 2 ? 7.0 : 2.0; }), 99);
  // Three results join the two sources, hence 5. Slice 0 holds 4 and 2, giving minimum 2, mean 3
  // and maximum 4. Slice 2 exists only in the second dataset, so its mean is 7 / 1; dividing by
  // both datasets would give 3.5.
  EXPECT_EQ(mixed.summaryAll(), 5);
  EXPECT_EQ(mixed.datasets[2]->name, CString("Cxc2 Minimum"));
  EXPECT_EQ(mixed.datasets[3]->name, CString("Cxc2 Mean"));
  EXPECT_EQ(mixed.datasets[4]->name, CString("Cxc2 Max"));
  EXPECT_EQ(mixed.datasets[2]->matrices[1][1].data[0], 2.0);
  EXPECT_EQ(mixed.datasets[4]->matrices[1][1].data[0], 4.0);
  EXPECT_EQ(mixed.datasets[3]->matrices[1][1].data[1], 3.0);
  EXPECT_EQ(mixed.datasets[2]->matrices[1][1].data[2], 7.0);
  EXPECT_EQ(mixed.datasets[3]->matrices[1][1].data[2], 7.0);

  CGroupMeegCxcFaceqv one;
  one.setCohData(dataset(2, 2, [](INT64, INT64, INT64 t) { return 5.0 + t; }), 0);
  EXPECT_EQ(one.averageAll(), 2);
  EXPECT_EQ(one.datasets[1]->name, CString("Average1 Result"));
  EXPECT_EQ(one.datasets[1]->matrices[0][0].data[1], 6.0);
}

TEST(GroupMeegCxcFaceFile, RoundTripAndAbsentEntries) {
  CGroupMeegCxcFaceqv g;
  // The two datasets differ in size, so a swapped order on reading would show in the comparison of
  // index 1.
  g.setCohData(dataset(2, 2, cohtest::defaultRule), 0);
  g.setCohData(dataset(3, 1, cohtest::defaultRule), 1);
  g.currentPosition = 1;
  g.operation = 2;
  g.remark = "R";
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return g.serialize(ar); });
  CGroupMeegCxcFaceqv back;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  ASSERT_EQ(back.getTotalCohDataset(), 2);
  EXPECT_TRUE(cohtest::sameValues(*back.datasets[1], *g.datasets[1]));
  EXPECT_EQ(back.operation, 2);
  EXPECT_EQ(back.remark, CString("R"));
  // Storing again must give the same bytes, which also covers stored content that is not compared
  // singly above, such as the first dataset.
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return back.serialize(ar); }), bytes);

  // An absent entry is skipped.
  Bytes b;
  // The count 3 is followed by one 0 for each absent entry. The next number lands in reserved as 1
  // only if every entry consumed exactly one integer. The load also replaces the two datasets that
  // back still holds.
  b.str("GROUPCXCDATAFACE").i32(20180725).i32(0).i32(3).i32(0).i32(0).i32(0).i32(1).str("P").str("Q").boolean(false).i32(0);
  ASSERT_EQ(testsupport::loadWith(b.b, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.getTotalCohDataset(), 0);
  EXPECT_EQ(back.reserved, 1);

  MessageBoxRecorder boxes;
  // A version one higher than the known one is refused with the group's own message; a foreign tag
  // gets a different one, even with a version number that the group accepts.
  EXPECT_EQ(testsupport::loadWith(Bytes().str("GROUPCXCDATAFACE").i32(20180726).b, [&](CArchive& ar) { return back.serialize(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("Group Cxc data format error!"));
  EXPECT_EQ(testsupport::loadWith(Bytes().str("SNSCOHFACE").i32(20180725).b, [&](CArchive& ar) { return back.serialize(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("Unknown Coherence file!"));
  // A count far beyond the data is refused.
  EXPECT_EQ(testsupport::loadWith(Bytes().str("GROUPCXCDATAFACE").i32(20180725).i32(0).i32(1 << 30).b,
                                  [&](CArchive& ar) { return back.serialize(ar); }),
            0);
}
