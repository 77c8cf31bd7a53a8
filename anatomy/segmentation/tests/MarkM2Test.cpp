// Mark exchanges, clearing, boxes, the hollow box, 3D picks and undilation of the point set.
#include "anatomy/segmentation/tests/MarkM2Support.h"

#include "outside/common_analysis_data/AnalysisRecords.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using markm2test::Volume;
using namespace segword;

// Words of a 2x2x2 volume: every mark code on a grey and on air.
const std::vector<unsigned short> kMixed = {
    100, 0, 0x1000 | 100, 0x1000, 0x2000 | 100, 0x2000, 0x3000 | 100, 0x4000 | 7,
};

// Each row runs its operation on a fresh 2x2x2 copy of kMixed, so rows don't depend on one
// another, and then on a point set without voxels, where the result must be 0. Expected words are
// listed in storage order, with the mark code in the top four bits and the grey in the lower
// twelve.
TEST(MarkM2, WholeVolumeExchangesTable) {
  struct Row {
    const char* name;
    std::function<int(C3DPtBqv&)> op;
    // Most operations return 1 for done. cleanMkm_3D returns the number of words it cleared: Mk1
    // sits on 0x1000 | 100 and on 0x1000, hence 2. A call with nothing to do, such as exchanging a
    // mark with itself, gives 0.
    int result;
    std::vector<unsigned short> after;
  };
  // Marks on air tell the operations apart. The one-way changes doMk1ToMk2 and doMk2ToMk1 leave a
  // marked air word as it is, while doMkExchange1_2 swaps 0x1000 and 0x2000 on air as well.
  // Exchanging 0 with Mk2 turns 0x2000 into 0 but leaves the plain 0 unmarked.
  const std::vector<Row> rows = {
      {"cleanAllMks_3D", [](C3DPtBqv& p) { return p.cleanAllMks_3D(); }, 1, {100, 0, 100, 0, 100, 0, 100, 7}},
      {"cleanMkm_3D Mk1", [](C3DPtBqv& p) { return p.cleanMkm_3D(kMk1); }, 2,
       {100, 0, 100, 0, 0x2000 | 100, 0x2000, 0x3000 | 100, 0x4000 | 7}},
      {"cleanMkm_3D none", [](C3DPtBqv& p) { return p.cleanMkm_3D(0); }, 0, kMixed},
      // Mk1 on air stays Mk1.
      {"doMk1ToMk2", [](C3DPtBqv& p) { return p.doMk1ToMk2(); }, 1,
       {100, 0, 0x2000 | 100, 0x1000, 0x2000 | 100, 0x2000, 0x3000 | 100, 0x4000 | 7}},
      {"doMk2ToMk1", [](C3DPtBqv& p) { return p.doMk2ToMk1(); }, 1,
       {100, 0, 0x1000 | 100, 0x1000, 0x1000 | 100, 0x2000, 0x3000 | 100, 0x4000 | 7}},
      {"doMkExchange1_2", [](C3DPtBqv& p) { return p.doMkExchange1_2(); }, 1,
       {100, 0, 0x2000 | 100, 0x2000, 0x1000 | 100, 0x1000, 0x3000 | 100, 0x4000 | 7}},
      {"doMkExchangeMk_Mk 3 4", [](C3DPtBqv& p) { return p.doMkExchangeMk_Mk(kMk3, kMk4); }, 1,
       {100, 0, 0x1000 | 100, 0x1000, 0x2000 | 100, 0x2000, 0x4000 | 100, 0x3000 | 7}},
      // Exchanging with "unmarked" never marks air.
      {"doMkExchangeMk_Mk 0 2", [](C3DPtBqv& p) { return p.doMkExchangeMk_Mk(0, kMk2); }, 1,
       {0x2000 | 100, 0, 0x1000 | 100, 0x1000, 100, 0, 0x3000 | 100, 0x4000 | 7}},
      {"doMkExchangeMk_Mk same", [](C3DPtBqv& p) { return p.doMkExchangeMk_Mk(kMk1, kMk1); }, 0, kMixed},
      // Only unmarked <-> Mk2 on tissue; Mk1, Mk3 and Mk4 stay.
      {"reverseMark2Pt3D", [](C3DPtBqv& p) { return p.reverseMark2Pt3D(); }, 1,
       {0x2000 | 100, 0, 0x1000 | 100, 0x1000, 100, 0x2000, 0x3000 | 100, 0x4000 | 7}},
      {"markAllPtMk2 on", [](C3DPtBqv& p) { return p.markAllPtMk2(1); }, 1,
       {0x2000 | 100, 0, 0x1000 | 100, 0x1000, 0x2000 | 100, 0x2000, 0x3000 | 100, 0x4000 | 7}},
      {"markAllPtMk2 off", [](C3DPtBqv& p) { return p.markAllPtMk2(0); }, 1, {100, 0, 100, 0, 100, 0, 100, 7}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Volume v(2, 2, 2, kMixed);
    EXPECT_EQ(r.op(v.points), r.result);
    EXPECT_EQ(v.words(), r.after);
    // Without voxel data every one refuses.
    C3DPtBqv bare;
    EXPECT_EQ(r.op(bare), 0);
    CAnaDataqv empty;
    // The second refusal is a separate case: a data object is attached now, but it has never been
    // given voxels.
    bare.m_pAnaData = &empty;
    EXPECT_EQ(r.op(bare), 0);
  }
}

// Reversal swaps unmarked tissue with Mk2 tissue and touches nothing else, so a second call undoes
// the first. The inequality check in the middle matters, because an operation that did nothing
// would also pass the final comparison.
TEST(MarkM2, ReverseTwiceRestoresEveryWord) {
  Volume v(5);
  const std::vector<unsigned short> before = v.words();
  ASSERT_EQ(v.points.reverseMark2Pt3D(), 1);
  EXPECT_NE(v.words(), before);
  ASSERT_EQ(v.points.reverseMark2Pt3D(), 1);
  EXPECT_EQ(v.words(), before);
}

// The two operations treat their bounds differently. Erosion clears both Mk2 words although greys
// 100 and 0 lie outside 11 to 22, so there the bounds are only stored in m_dilation. Undilation
// stores them too, but also uses them to choose voxels by grey.
TEST(MarkM2, ErodeAndUndilateKeepBoundsAndShowMarks) {
  Volume v(2, 2, 2, kMixed);
  // Preset to a value other than 102, so that the check below proves the call changed it.
  v.ana.mkComponents = 100;
  ASSERT_EQ(v.points.erodeMarkPts(11, 22), 1);
  EXPECT_EQ(v.words(), (std::vector<unsigned short>{100, 0, 0x1000 | 100, 0x1000, 100, 0, 0x3000 | 100, 0x4000 | 7}));
  EXPECT_EQ(v.points.m_dilation.m_nGreyMin, 11);
  EXPECT_EQ(v.points.m_dilation.m_nGreyMax, 22);
  EXPECT_EQ(v.ana.mkComponents, 102);

  // A row along z: Mk1 70, Mk2 64, Mk1 64, Mk2 59 — the Mk2 of 64 goes with its Mk1 neighbour of
  // 64; Mk1 of 70 is outside the bounds and Mk2 of 59 too.
  Volume row(1, 1, 4, std::vector<unsigned short>{0x1000 | 70, 0x2000 | 64, 0x1000 | 64, 0x2000 | 59});
  ASSERT_EQ(row.points.UnDilateMarkPts(60, 68), 1);
  EXPECT_EQ(row.words(), (std::vector<unsigned short>{0x1000 | 70, 64, 64, 0x2000 | 59}));
  EXPECT_EQ(row.points.m_dilation.m_nGreyMin, 60);
  EXPECT_EQ(row.points.m_dilation.m_nGreyMax, 68);
  EXPECT_EQ(row.ana.mkComponents, 102);
}

// Plane 10 holds z fixed, 11 holds x and 12 holds y. Both clearing calls run on each row, and the
// whole volume is compared, so a write outside the chosen slice shows up as well.
TEST(MarkM2, SliceClearingOnEveryPlane) {
  testsupport::MessageBoxRecorder boxes;
  // 4x5x6 of Mk2 grey 50: clearing one slice of each plane leaves the other slices alone.
  struct Row {
    int plane, position;
    // Length of the axis the plane holds fixed. Dividing the 120 voxels by it gives the slice's
    // voxel count: 20 for plane 10, 30 for plane 11 and 24 for plane 12.
    INT64 fixedSize;
    std::function<bool(INT64, INT64, INT64)> inSlice;
  };
  // For position -1 the slice comes from planeY, which the Volume constructor sets to 5 / 2 = 2.
  const std::vector<Row> rows = {
      {10, 3, 6, [](INT64, INT64, INT64 z) { return z == 3; }},
      {11, 1, 4, [](INT64 x, INT64, INT64) { return x == 1; }},
      {12, 4, 5, [](INT64, INT64 y, INT64) { return y == 4; }},
      // Positions past the end are clamped to the last slice, -1 is the volume's slice.
      {10, 99, 6, [](INT64, INT64, INT64 z) { return z == 5; }},
      {12, -1, 5, [](INT64, INT64 y, INT64) { return y == 2; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.plane << " " << r.position);
    for (int all = 0; all < 2; ++all) {
      Volume v(4, 5, 6, WORD(0x2000 | 50));
      v.at(0, 0, 0) = 0x1000 | 50;  // another mark in some slices
      const std::vector<unsigned short> before = v.words();
      const int result = all ? v.points.cleanAllMks_2D(r.position, r.plane)
                             : v.points.cleanMkm_2D(kMk2, r.position, r.plane);
      INT64 inSlice = 0;
      for (INT64 x = 0; x < 4; ++x)
        for (INT64 y = 0; y < 5; ++y)
          for (INT64 z = 0; z < 6; ++z) {
            const WORD was = before[static_cast<size_t>((x * 5 + y) * 6 + z)];
            const bool hit = r.inSlice(x, y, z);
            // Counts what the call should clear: the full slice for cleanAllMks_2D, but only the
            // Mk2 voxels in it for cleanMkm_2D.
            inSlice += hit && (all || mark(was) == kMk2);
            EXPECT_EQ(v.at(x, y, z), hit && (all || mark(was) == kMk2) ? grey(was) : was) << x << y << z;
          }
      if (all) {
        EXPECT_EQ(result, 1);
        // Every voxel of the slice is recorded with its old word, in scan order.
        ASSERT_EQ(static_cast<INT64>(v.ana.pointBag.entries.size()), 4 * 5 * 6 / r.fixedSize);
        // An entry is looked up by its own voxelIndex and must hold the word from before the call,
        // mark included, since the volume itself has only the grey left.
        for (const auto& e : v.ana.pointBag.entries) EXPECT_EQ(e.oldWord, before[static_cast<size_t>(e.voxelIndex)]);
      } else {
        // Unlike cleanAllMks_2D, which returns 1 and fills pointBag, clearing a single mark
        // returns the number of voxels cleared and records no old words.
        EXPECT_EQ(result, inSlice);
        EXPECT_TRUE(v.ana.pointBag.entries.empty());
      }
    }
  }
  // Clamping a position past the end is silent; no message box is shown for it.
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MarkM2, SliceClearingRefusals) {
  testsupport::MessageBoxRecorder boxes;
  // 9 and 13 are the direct neighbours of the valid planes 10 to 12. -1 is left out because the
  // two calls treat it differently, as tested further down.
  for (int plane : {9, 13, 0, -2, 1000}) {
    Volume v(3, 3, 3, WORD(0x1000 | 9));
    boxes.clear();
    EXPECT_EQ(v.points.cleanAllMks_2D(0, plane), 0);
    EXPECT_EQ(v.points.cleanMkm_2D(kMk1, 0, plane), 0);
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last(), CString("Wrong plan "));
    EXPECT_EQ(v.words(), std::vector<unsigned short>(27, 0x1000 | 9));
    EXPECT_TRUE(v.ana.pointBag.entries.empty());
  }
  // -1 is the renderer's plane for cleanMkm_2D only.
  Volume v(3, 3, 3, WORD(0x1000 | 9));
  v.points.getAnaDataRnd(false)->setCurrentViewPlane(11);
  boxes.clear();
  // Plane 11 holds x fixed, so position 2 clears the 3 * 3 = 9 voxels at x = 2. This 9 is a count,
  // whereas the 9 in the loop below is the grey left once Mk1 is gone.
  EXPECT_EQ(v.points.cleanMkm_2D(kMk1, 2, -1), 9);
  for (INT64 y = 0; y < 3; ++y)
    for (INT64 z = 0; z < 3; ++z) EXPECT_EQ(v.at(2, y, z), 9);
  EXPECT_EQ(v.points.cleanAllMks_2D(2, -1), 0);
  EXPECT_EQ(boxes.last(), CString("Wrong plan "));

  C3DPtBqv bare;
  boxes.clear();
  // Plane 10 is valid, so this refusal comes from the missing volume and has its own message.
  EXPECT_EQ(bare.cleanAllMks_2D(0, 10), 0);
  EXPECT_EQ(bare.cleanMkm_2D(kMk1, 0, 10), 0);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString("No volume data for writing"));
}

// The expected word of every voxel is worked out separately from the call, by clamping the box,
// testing the window and then applying the mark rule. Rows cover full, partly outside, reversed
// and windowed boxes, for marking and unmarking.
TEST(MarkM2, BoxMarkingAndUnmarking) {
  testsupport::MessageBoxRecorder boxes;
  // 4^3 with grey x*10 + y + 1 and air at (1, 1, 1); the display window 12 .. 25.
  std::vector<unsigned short> words(64);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y)
      for (int z = 0; z < 4; ++z) words[static_cast<size_t>((x * 4 + y) * 4 + z)] = static_cast<WORD>(x * 10 + y + 1);
  words[(1 * 4 + 1) * 4 + 1] = 0;
  // This voxel keeps the grey of the formula, 2 * 10 + 2 + 1 = 23, but already carries the mark
  // being set, so marking must leave it unchanged.
  words[(2 * 4 + 2) * 4 + 2] = 0x3000 | 23;
  struct Row {
    // First and last index on x, y and z in turn, both inclusive. {-9, 1, 2, 70, 1, 1} clamps to x
    // 0..1, y 2..3, z 1 and so covers four voxels.
    int box[6];
    bool set, window;
  };
  for (const Row& r : std::vector<Row>{{{0, 3, 0, 3, 0, 3}, true, false},
                                       {{-9, 1, 2, 70, 1, 1}, true, false},
                                       {{0, 3, 0, 3, 0, 3}, true, true},
                                       {{2, 1, 0, 3, 0, 3}, true, false},
                                       {{0, 3, 3, 0, 0, 3}, true, false},
                                       {{0, 3, 0, 3, 0, 3}, false, false},
                                       {{0, 3, 0, 3, 0, 3}, false, true}}) {
    Volume v(4, 4, 4, words);
    v.ana.showMin2D = 12, v.ana.showMax2D = 25;
    // Unmarking starts from a volume that carries Mk3 everywhere.
    if (!r.set)
      for (INT64 i = 0; i < 64; ++i) v.ana.get3DPtData()[i] = marked(v.ana.get3DPtData()[i], kMk3);
    const std::vector<unsigned short> before = v.words();
    EXPECT_EQ(v.points.markCubeMkMk_P4(kMk3, r.box[0], r.box[1], r.box[2], r.box[3], r.box[4], r.box[5], r.set, r.window),
              1);
    auto inBox = [&](INT64 x, INT64 y, INT64 z) {
      auto c = [](int a, INT64 n) { return std::max<INT64>(0, std::min<INT64>(a, n - 1)); };
      // Ends are clamped one by one and never swapped. With x from 2 to 1 no voxel can satisfy
      // both tests, so a reversed box is empty, yet the call still returns 1.
      return x >= c(r.box[0], 4) && x <= c(r.box[1], 4) && y >= c(r.box[2], 4) && y <= c(r.box[3], 4) &&
             z >= c(r.box[4], 4) && z <= c(r.box[5], 4);
    };
    for (INT64 x = 0; x < 4; ++x)
      for (INT64 y = 0; y < 4; ++y)
        for (INT64 z = 0; z < 4; ++z) {
          const WORD was = before[static_cast<size_t>((x * 4 + y) * 4 + z)];
          // The window looks at the grey alone and includes both ends. Here it admits x = 1 from y
          // = 1 on (greys 12 to 14, except the air voxel) and all of x = 2 (21 to 24).
          const bool shown = !r.window || (grey(was) >= 12 && grey(was) <= 25);
          WORD want = was;
          // Marking passes over air, while unmarking reduces any shown word in the box to its
          // grey.
          if (inBox(x, y, z) && shown) want = r.set ? (grey(was) != 0 ? marked(was, kMk3) : was) : grey(was);
          EXPECT_EQ(v.at(x, y, z), want) << x << y << z;
        }
  }
  // Centre and size: 5 wide around x = 2 covers x 0..4, clamped to 0..3; sizes of 1 are the centre.
  Volume v(4, 4, 4, words);
  EXPECT_EQ(v.points.markCubeMkMk_PD(kMk2, 2, 0, 3, 5, 1, 1, true, false), 1);
  int count = 0;
  for (INT64 i = 0; i < 64; ++i) count += mark(v.ana.get3DPtData()[i]) == kMk2;
  EXPECT_EQ(count, 4);
  for (INT64 x = 0; x < 4; ++x) EXPECT_EQ(mark(v.at(x, 0, 3)), kMk2);
  // Half a size added to a centre of INT32_MAX doesn't fit in an int, so the ends need wider
  // arithmetic before they are clamped. Only the return value is checked.
  EXPECT_EQ(v.points.markCubeMkMk_PD(kMk2, INT32_MAX, INT32_MIN, 0, INT32_MAX, INT32_MAX, 2, true, false), 1);
  EXPECT_EQ(boxes.count(), 0u);

  C3DPtBqv bare;
  EXPECT_EQ(bare.markCubeMkMk_P4(kMk1, 0, 1, 0, 1, 0, 1, true, false), 0);
  EXPECT_EQ(bare.markCubeMkMk_PD(kMk1, 0, 0, 0, 1, 1, 1, true, false), 0);
  EXPECT_EQ(bare.markCubeEdge_Mk1S_Mk4H(0, 0, 0, 1, 1, 1, false), 0);
  // One box for each of the three refusals; the recorder isn't cleared first because the count was
  // still 0 just above.
  EXPECT_EQ(boxes.count(), 3u);
  EXPECT_EQ(boxes.last(), CString("Mark empty cube"));
}

// A shell with something inside it needs three voxels on every axis. One thinner axis is enough
// for a refusal, wherever the centre lies, with one message box and no word changed.
TEST(MarkM2, HollowBoxRefusesVolumesThinnerThanThree) {
  testsupport::MessageBoxRecorder boxes;
  const INT64 sizes[][3] = {{1, 1, 1}, {2, 5, 5}, {5, 2, 5}, {5, 5, 2}, {1, 7, 7}, {2, 2, 2}};
  for (const auto& s : sizes) {
    for (int c : {-3, 0, 1, 9}) {
      Volume v(s[0], s[1], s[2], WORD(40));
      boxes.clear();
      EXPECT_EQ(v.points.markCubeEdge_Mk1S_Mk4H(c, c, c, 3, 3, 3, false), 0);
      EXPECT_EQ(boxes.count(), 1u);
      EXPECT_EQ(v.words(), std::vector<unsigned short>(static_cast<size_t>(s[0] * s[1] * s[2]), 40));
    }
  }
  // Three voxels on every axis: the shell is all but the centre, which gets Mk4.
  Volume v(3, 3, 3, WORD(40));
  EXPECT_EQ(v.points.markCubeEdge_Mk1S_Mk4H(1, 1, 1, 3, 3, 3, false), 1);
  // Index 13 is the centre voxel: (1 * 3 + 1) * 3 + 1.
  for (INT64 i = 0; i < 27; ++i) EXPECT_EQ(v.ana.get3DPtData()[i], i == 13 ? 0x4000 | 40 : 0x1000 | 40);
}

// Replays the golden cases with op 5 and above. The full volume is compared with the golden one
// after its listed changes, so a voxel that isn't listed must keep its word.
TEST(MarkM2, HollowBoxUndilationAndPickGrowthGoldens) {
  testsupport::MessageBoxRecorder boxes;
  int cases = 0;
  for (const markm2golden::Case& c : markm2golden::kCases) {
    if (c.op < 5) continue;
    SCOPED_TRACE(::testing::Message() << "op " << c.op << " volume " << c.volume << " args "
                                      << ::testing::PrintToString(c.args));
    Volume v(c.volume);
    const std::vector<int>& a = c.args;
    int result = -1;
    // The op decides how args is read: two grey bounds for 5, centre and size on three axes for 6,
    // and otherwise the picked point, the mark, a flag and a number.
    switch (c.op) {
      case 5:
        result = v.points.UnDilateMarkPts(a[0], a[1]);
        break;
      case 6:
        result = v.points.markCubeEdge_Mk1S_Mk4H(a[0], a[1], a[2], a[3], a[4], a[5], false);
        break;
      default:
        result = v.points.markMk3DPickPtConnect(a[0], a[1], a[2], static_cast<unsigned short>(a[3]), a[4] != 0, a[5]);
        break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(v.words(), markm2test::expected(c));
    ++cases;
  }
  // Without this check, a table holding no case of op 5 or above would pass with nothing tested.
  EXPECT_GT(cases, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MarkM2, HollowBoxInDisplayWindow) {
  // 5^3 of grey 30 with grey 80 on x = 2: the window 20 .. 40 leaves that slab alone.
  Volume v(5, 5, 5, WORD(30));
  for (INT64 y = 0; y < 5; ++y)
    for (INT64 z = 0; z < 5; ++z) v.at(2, y, z) = 80;
  v.ana.showMin2D = 20, v.ana.showMax2D = 40;
  // Centre 2 and size 4 give a box from 0 to 4, the whole volume, so every voxel belongs to either
  // the shell or the interior.
  ASSERT_EQ(v.points.markCubeEdge_Mk1S_Mk4H(2, 2, 2, 4, 4, 4, true), 1);
  for (INT64 x = 0; x < 5; ++x)
    for (INT64 y = 0; y < 5; ++y)
      for (INT64 z = 0; z < 5; ++z) {
        const bool inner = x >= 1 && x <= 3 && y >= 1 && y <= 3 && z >= 1 && z <= 3;
        // The slab is tested first because its grey of 80 is above the window's 40, which keeps it
        // unmarked in the shell and the interior alike.
        const WORD want = x == 2 ? WORD(80) : inner ? WORD(0x4000 | 30) : WORD(0x1000 | 30);
        EXPECT_EQ(v.at(x, y, z), want) << x << y << z;
      }
}

// The refusals come in a fixed order, first for a missing pick object and then for a missing
// selector, so the test attaches them one at a time.
TEST(MarkM2, PickEdgeMovesTheSelectorFace) {
  testsupport::MessageBoxRecorder boxes;
  Volume v(6, 6, 6, WORD(0));
  v.at(5, 0, 2) = 0x2000 | 77;
  C3DPtBqv& p = v.points;
  EXPECT_EQ(p.mark3DPtPickEdge(1, 1, 1), 0);
  EXPECT_EQ(boxes.last(), CString("3DPickqv is not initialized"));
  C3DPickqv pick;
  v.ana.set3DPickqv(&pick);
  EXPECT_EQ(p.mark3DPtPickEdge(1, 1, 1), 0);
  EXPECT_EQ(boxes.last(), CString("3D Selector is not initialized!"));
  C3DSelectqv selector;
  selector.m_nSizeX = 5, selector.m_nSizeY = 4, selector.m_nSizeZ = 3;
  v.ana.set3DSelectqv(&selector);
  // The side values set the direction of the half-size step from the picked voxel: here 1 on x and
  // 2 on z subtract it, and 0 on y adds it. The voxel thus ends up on a face of a box centred at
  // the new location.
  pick.sideLR = 1, pick.sideUD = 0, pick.sideFB = 2;
  pick.sliceX = 0, pick.sliceY = 3, pick.sliceZ = 0;  // the slices play no part
  boxes.clear();
  // (9, -4, 2) clamps to (5, 0, 2).
  EXPECT_EQ(p.mark3DPtPickEdge(9, -4, 2), 77);
  EXPECT_EQ(selector.m_nLocX, 2);  // 5 - 2.5, truncated
  EXPECT_EQ(selector.m_nLocY, 2);  // 0 + 2
  EXPECT_EQ(selector.m_nLocZ, 0);  // 2 - 1.5, truncated
  EXPECT_EQ(boxes.count(), 0u);
  // pick and selector are declared after v and so are destroyed before it. Detaching them keeps
  // v.ana from holding pointers to dead objects.
  v.ana.set3DPickqv(nullptr);
  v.ana.set3DSelectqv(nullptr);
  C3DPtBqv bare;
  EXPECT_EQ(bare.mark3DPtPickEdge(0, 0, 0), 0);
  EXPECT_EQ(boxes.last(), CString("Mark empty cube"));
}

// A pick is refused when it lies outside the volume or its grey is outside the visible range, and
// the volume stays as it was. The second half shows the same limits stopping the growth itself.
TEST(MarkM2, PickGrowthRefusesAirInvisibleAndOutsidePoints) {
  testsupport::MessageBoxRecorder boxes;
  Volume v(4, 4, 4, WORD(50));
  v.at(0, 0, 0) = 0;
  // 3000 still fits in the twelve grey bits, so this word is unmarked and merely brighter than the
  // visible maximum of 2000.
  v.at(3, 3, 3) = 3000;
  v.ana.visibleMin3D = 10, v.ana.visibleMax3D = 2000;
  const std::vector<unsigned short> before = v.words();
  struct Row {
    int x, y, z;
    const char* message;
  };
  for (const Row& r : {Row{-1, 0, 0, "Can't mark wrong point"}, Row{4, 0, 0, "Can't mark wrong point"},
                       Row{0, 0, INT32_MAX, "Can't mark wrong point"}, Row{0, 0, 0, "Mark non-visible point"},
                       Row{3, 3, 3, "Mark non-visible point"}}) {
    boxes.clear();
    EXPECT_EQ(v.points.markMk3DPickPtConnect(r.x, r.y, r.z, kMk1, true, 5), 0);
    EXPECT_EQ(boxes.last(), CString(r.message));
  }
  EXPECT_EQ(v.words(), before);
  // A picked voxel that carries another mark stays, the mark still grows from its other voxels.
  v.at(1, 1, 1) = 0x3000 | 50;
  // Gives the growth a Mk1 voxel to start from, as the picked voxel keeps its Mk3.
  v.at(2, 2, 2) = 0x1000 | 50;
  boxes.clear();
  // The result is the grey of the picked voxel, 50, even though that voxel isn't re-marked.
  EXPECT_EQ(v.points.markMk3DPickPtConnect(1, 1, 1, kMk1, false, 0), 50);
  EXPECT_EQ(v.at(1, 1, 1), 0x3000 | 50);
  EXPECT_EQ(v.at(0, 0, 0), 0);           // air
  EXPECT_EQ(v.at(3, 3, 3), 3000);        // outside the visible range
  EXPECT_EQ(v.at(0, 3, 0), 0x1000 | 50);  // reached
  EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace
