// Borders of one mark around another and the growth of a drawn mark into similar grey,
// against the NumPy and scipy goldens of scripts/make_segmentation_markm2_goldens.py.
#include "anatomy/segmentation/tests/MarkM2Support.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

using markm2test::Volume;
using namespace segword;

TEST(MarkM2Border, BorderAndGrowthGoldens) {
  testsupport::MessageBoxRecorder boxes;
  int cases = 0;
  for (const markm2golden::Case& c : markm2golden::kCases) {
    if (c.op > 4) continue;
    SCOPED_TRACE(::testing::Message() << "op " << c.op << " volume " << c.volume << " args "
                                      << ::testing::PrintToString(c.args));
    Volume v(c.volume);
    const std::vector<int>& a = c.args;
    auto us = [&](size_t k) { return static_cast<unsigned short>(a[k]); };
    int lower = -7, upper = -7, result = -1;
    switch (c.op) {
      case 0:
        result = v.points.markMka_Edge_Mkb_ABdist3D(us(0), us(1), us(2), us(3), a[4]);
        break;
      case 1:
        result = v.points.markMka_Edge_Mkb_A2MinMax(us(0), us(1), us(2), us(3), a[4]);
        break;
      case 2:
        result = v.points.markMka_Edge_Mkb_B2MinMax(us(0), us(1), us(2), us(3), a[4]);
        break;
      case 3:
        result = v.points.setCube2WM1(a[0], a[1], a[2], a[3], a[4], a[5], lower, upper);
        break;
      default:
        lower = a[6], upper = a[7];
        result = v.points.findMksCube(a[0], a[1], a[2], a[3], a[4], a[5], lower, upper, us(8), a[9] != 0);
        break;
    }
    EXPECT_EQ(result, c.result);
    if (c.lower != -1) {
      EXPECT_EQ(lower, c.lower);
      EXPECT_EQ(upper, c.upper);
    }
    EXPECT_EQ(v.words(), markm2test::expected(c));
    ++cases;
  }
  EXPECT_GT(cases, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// A 9^3 volume of grey 50 with one Mk1 centre at (4, 4, 4).
struct Centred : Volume {
  Centred() : Volume(9, 9, 9, WORD(50)) { at(4, 4, 4) = 0x1000 | 50; }
};

TEST(MarkM2Border, BallRuleTruncatesTheDistance) {
  struct Row {
    int d;
    int dx, dy, dz;
    bool ball, lines;  // marked by the ball rule, by the axis-line rules
  };
  for (const Row& r : std::vector<Row>{{1, 1, 1, 0, true, false},    // sqrt 2 -> 1
                                       {1, 1, 1, 1, true, false},    // sqrt 3 -> 1
                                       {1, 1, 0, 0, true, true},
                                       {1, 2, 0, 0, false, false},
                                       {2, 2, 2, 1, false, false},   // 3.0 -> 3 > 2
                                       {2, 2, 1, 1, true, false},    // sqrt 6 = 2.45 -> 2
                                       {2, 2, 2, 0, true, false},    // sqrt 8 = 2.83 -> 2
                                       {2, 2, 2, 2, false, false},   // 3.46
                                       {3, 3, 0, 0, true, true},
                                       {3, 2, 2, 2, true, false},    // 3.46 -> 3
                                       {3, 3, 1, 1, true, false},    // 3.32 -> 3
                                       {3, 3, 3, 0, false, false}})  // 4.24
  {
    SCOPED_TRACE(::testing::Message() << r.d << " " << r.dx << r.dy << r.dz);
    Centred v;
    ASSERT_EQ(v.points.markMka_Edge_Mkb_ABdist3D(kMk1, kMk2, 0, 4094, r.d), 1);
    EXPECT_EQ(mark(v.at(4 + r.dx, 4 - r.dy, 4 + r.dz)), r.ball ? kMk2 : 0);
    for (int rule = 0; rule < 2; ++rule) {
      Centred w;
      ASSERT_EQ(rule ? w.points.markMka_Edge_Mkb_A2MinMax(kMk1, kMk2, 0, 4094, r.d)
                     : w.points.markMka_Edge_Mkb_B2MinMax(kMk1, kMk2, 0, 4094, r.d),
                1);
      EXPECT_EQ(mark(w.at(4 - r.dx, 4 + r.dy, 4 - r.dz)), r.lines ? kMk2 : 0);
    }
  }
}

TEST(MarkM2Border, BorderNeverMarksAirOrMarkedVoxels) {
  for (int rule = 0; rule < 3; ++rule) {
    Centred w;
    w.at(4, 4, 5) = 0;            // air
    w.at(4, 5, 4) = 0x3000 | 50;  // another mark
    w.at(5, 4, 4) = 200;          // outside the range
    w.at(3, 4, 4) = 0x1000;       // an Mk1 centre on air still spreads
    if (rule == 0) w.points.markMka_Edge_Mkb_ABdist3D(kMk1, kMk2, 0, 100, 1);
    if (rule == 1) w.points.markMka_Edge_Mkb_A2MinMax(kMk1, kMk2, 0, 4094, 1);
    if (rule == 2) w.points.markMka_Edge_Mkb_B2MinMax(kMk1, kMk2, 0, 100, 1);
    EXPECT_EQ(w.at(4, 4, 5), 0) << rule;
    EXPECT_EQ(w.at(4, 5, 4), 0x3000 | 50) << rule;
    EXPECT_EQ(w.at(5, 4, 4), rule == 1 ? 0x2000 | 200 : 200) << rule;
    EXPECT_EQ(w.at(2, 4, 4), 0x2000 | 50) << rule;
  }
}

TEST(MarkM2Border, AxisRuleWithTheRangeOnCentres) {
  // A2MinMax: a centre outside the range gives no border; B2MinMax ignores the centre's grey.
  Centred a, b;
  a.at(4, 4, 4) = b.at(4, 4, 4) = 0x1000 | 90;
  EXPECT_EQ(a.points.markMka_Edge_Mkb_A2MinMax(kMk1, kMk2, 40, 60, 2), 1);
  EXPECT_EQ(b.points.markMka_Edge_Mkb_B2MinMax(kMk1, kMk2, 40, 60, 2), 1);
  int na = 0, nb = 0;
  for (unsigned short w : a.words()) na += mark(w) == kMk2;
  for (unsigned short w : b.words()) nb += mark(w) == kMk2;
  EXPECT_EQ(na, 0);
  EXPECT_EQ(nb, 12);
}

TEST(MarkM2Border, WrappersCorrectTheRangeAndRaiseTheDistance) {
  testsupport::MessageBoxRecorder boxes;
  // d = 0 becomes 1: the 26 neighbours of the centre (the corners at sqrt 3 truncate to 1).
  const int ball1 = 26;
  auto count = [](const Volume& v, WORD code) {
    int n = 0;
    for (unsigned short w : v.words()) n += mark(w) == code;
    return n;
  };
  {
    Centred v;
    EXPECT_EQ(v.points.matchMkA_BorderMkB(0, 60, 40, kMk1, kMk2), 1);  // upper raised to lower: nothing of 50
    EXPECT_EQ(count(v, kMk2), 0);
    EXPECT_EQ(v.points.matchMkA_BorderMkB(-4, -9, 99999, kMk1, kMk2), 1);
    EXPECT_EQ(count(v, kMk2), ball1);
  }
  {
    Centred v;
    int lower = -20, upper = 4095;
    EXPECT_EQ(v.points.markMksA_NeighborB(0, 0, 0, 0, 0, 0, 0, lower, upper, kMk1, kMk3, true), 1);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 4094);
    EXPECT_EQ(count(v, kMk3), ball1);
  }
  {
    // The range from the box: grey 50 .. 70 marks the 50s and the 70 on the border.
    Centred v;
    v.at(4, 4, 5) = 70;
    v.at(4, 4, 3) = 71;
    int lower = 0, upper = 0;
    EXPECT_EQ(v.points.setCube2GM2(4, 4, 4, 4, 4, 99, 0, lower, upper), 1);  // z 4 .. 8 (99 clamps to 8)
    EXPECT_EQ(lower, 50);
    EXPECT_EQ(upper, 70);
    EXPECT_EQ(v.at(4, 4, 5), 0x2000 | 70);
    EXPECT_EQ(v.at(4, 4, 3), 71);
    EXPECT_EQ(count(v, kMk2), ball1 - 1);
    EXPECT_EQ(mark(v.at(4, 4, 4)), kMk1);  // the cube itself is not marked
  }
  {
    // The ellipse range: the ellipse over a slice of 50s and one 4095 word gives 50 .. 4094.
    Centred v;
    v.at(4, 4, 2) = 0x0FFF;
    int lower = 0, upper = 0;
    EXPECT_EQ(v.points.marKElpsMkA_BorderB(0, 0, 8, 8, 0, lower, upper, true, 2, 10, kMk1, kMk2), 1);
    EXPECT_EQ(lower, 50);
    EXPECT_EQ(upper, 4094);
    EXPECT_EQ(count(v, kMk2), ball1);
    EXPECT_EQ(v.at(4, 4, 2), 0x0FFF);  // the ellipse scan does not mark
  }
  {
    // Mk3 around Mk2 leaves the Mk1 voxels alone.
    Centred v;
    v.at(4, 4, 4) = 0x2000 | 50;
    v.at(4, 4, 5) = 0x1000 | 50;
    int lower = 40, upper = 60;
    EXPECT_EQ(v.points.marKElpsMkA_BorderB(0, 0, 0, 0, 1, lower, upper, false, 0, 10, kMk2, kMk3), 1);
    EXPECT_EQ(v.at(4, 4, 5), 0x1000 | 50);
    EXPECT_EQ(count(v, kMk3), ball1 - 1);
  }
  {
    // The polygon range: a square over slice z = 4 holds only 50s.
    Centred v;
    CPolyGonqv& polygon = v.points.getAnaDataRnd(false)->polygon;
    polygon.resetPolygon();
    for (CPoint p : {CPoint(1, 1), CPoint(7, 1), CPoint(7, 7), CPoint(1, 7)}) polygon.addPt2PolygonFill(p);
    polygon.closePolygon();
    int lower = 0, upper = 0;
    EXPECT_EQ(v.points.markPlgnMkA_BorderB(lower, upper, 1, true, 4, 10, kMk1, kMk2), 1);
    EXPECT_EQ(lower, 50);
    EXPECT_EQ(upper, 50);
    EXPECT_EQ(count(v, kMk2), ball1);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MarkM2Border, RefusalsLeaveTheVolumeUnchanged) {
  testsupport::MessageBoxRecorder boxes;
  for (int plane : {9, 13, -2}) {
    Centred v;
    const std::vector<unsigned short> before = v.words();
    int lower = 0, upper = 0;
    EXPECT_EQ(v.points.marKElpsMkA_BorderB(0, 0, 5, 5, 1, lower, upper, true, 0, plane, kMk1, kMk2), 0);
    EXPECT_EQ(v.points.setElps2WM1(0, 0, 5, 5, lower, upper, 0, plane), 0);
    EXPECT_EQ(v.points.setPlgn2WM1(lower, upper, 0, plane), 0);
    EXPECT_EQ(v.points.markPlgnMkA_BorderB(lower, upper, 1, true, 0, plane, kMk1, kMk2), 0);
    // An ellipse of no width.
    EXPECT_EQ(v.points.setElps2WM1(3, 3, 3, 8, lower, upper, 0, 10), 0);
    EXPECT_EQ(v.words(), before);
  }
  C3DPtBqv bare;
  int lower = 0, upper = 0;
  boxes.clear();
  EXPECT_EQ(bare.markMka_Edge_Mkb_ABdist3D(kMk1, kMk2, 0, 10, 1), 0);
  EXPECT_EQ(boxes.last(), CString("Mark empty cube"));
  boxes.clear();
  EXPECT_EQ(bare.marKElpsMkA_BorderB(0, 0, 5, 5, 1, lower, upper, true, 0, 10, kMk1, kMk2), 0);
  EXPECT_EQ(bare.markPlgnMkA_BorderB(lower, upper, 1, true, 0, 10, kMk1, kMk2), 0);
  EXPECT_EQ(bare.matchMkA_BorderMkB(1, 0, 10, kMk1, kMk2), 0);
  EXPECT_EQ(bare.markMksA_NeighborB(0, 1, 0, 1, 0, 1, 1, lower, upper, kMk1, kMk2, false), 0);
  EXPECT_EQ(bare.setCube2GM2(0, 1, 0, 1, 0, 1, 1, lower, upper), 0);
  EXPECT_EQ(bare.setCube2WM1(0, 1, 0, 1, 0, 1, lower, upper), 0);
  EXPECT_EQ(bare.setCube2WM1seed(0, 1, 0, 1, 0, 1, lower, upper), 0);
  EXPECT_EQ(bare.findMksCube(0, 1, 0, 1, 0, 1, lower, upper, kMk1, false), 0);
  EXPECT_EQ(boxes.count(), 8u);
  EXPECT_EQ(boxes.last(), CString("Clean empty cube"));
  EXPECT_EQ(bare.setElps2WM1(0, 0, 5, 5, lower, upper, 0, 10), 0);
  EXPECT_EQ(bare.setPlgn2WM1(lower, upper, 0, 10), 0);
  EXPECT_EQ(bare.setNewMkMk(kMk1, 0, 100, 0), 0);
}

TEST(MarkM2Border, GrowthReachesTheWholeRegionAndTheFaces) {
  // A snake of grey 60 through a 12^3 volume of grey 200: one path of 12 * 12 * 6 voxels
  // winding along z on every other y row. Sweeps in scan order cap out on such shapes; one
  // queue fill reaches it all, also along the outer faces.
  const INT64 n = 12;
  Volume v(n, n, n, WORD(200));
  INT64 path = 0;
  for (INT64 x = 0; x < n; ++x)
    for (INT64 y = 0; y < n; y += 2) {
      for (INT64 z = 0; z < n; ++z) v.at(x, y, z) = 60, ++path;
      // Link to the next row at alternate ends.
      if (y + 2 < n) v.at(x, y + 1, (y / 2) % 2 ? 0 : n - 1) = 60, ++path;
    }
  // Rows of one x are linked; the x slabs meet face to face everywhere.
  int lower = 0, upper = 0;
  ASSERT_EQ(v.points.setCube2WM1(0, 0, 0, 0, 0, 0, lower, upper), 1);  // a corner voxel on the outer layer
  EXPECT_EQ(lower, 60);
  EXPECT_EQ(upper, 60);
  INT64 marked = 0;
  for (unsigned short w : v.words()) marked += mark(w) == kMk1;
  EXPECT_EQ(marked, path);

  // The shape growth starts from every Mk1 voxel of tissue, also one outside the range, while
  // the box growth starts only from Mk1 voxels in the range.
  auto make = []() {
    auto v = std::make_unique<Volume>(6, 6, 6, WORD(200));
    for (INT64 y = 0; y < 6; ++y) v->at(5, y, 0) = 60;  // a line of 60 on the face x = 5
    v->at(5, 0, 1) = 0x1000 | 300;                       // marked earlier, outside [60, 60]
    v->at(2, 2, 3) = 60;
    v->at(2, 2, 4) = 60;
    return v;
  };
  int lo = 0, hi = 0;
  auto f = make();
  // The ellipse around (2, 2) of slice z = 3 holds only (2, 2), grey 60.
  EXPECT_EQ(f->points.setElps2WM1(1, 1, 3, 3, lo, hi, 3, 10), 7);  // (2, 2, 4) and the face line
  EXPECT_EQ(lo, 60);
  EXPECT_EQ(hi, 60);
  EXPECT_EQ(f->at(2, 2, 3), 0x1000 | 60);
  for (INT64 y = 0; y < 6; ++y) EXPECT_EQ(f->at(5, y, 0), 0x1000 | 60);
  auto g = make();
  ASSERT_EQ(g->points.setCube2WM1(2, 2, 2, 2, 3, 3, lo, hi), 1);
  EXPECT_EQ(lo, 60);
  EXPECT_EQ(hi, 60);
  EXPECT_EQ(g->at(2, 2, 4), 0x1000 | 60);
  EXPECT_EQ(g->at(5, 3, 0), 60);
}

TEST(MarkM2Border, SeedsAndSingleVoxels) {
  testsupport::MessageBoxRecorder boxes;
  Volume v(3, 3, 3, WORD(50));
  v.at(0, 0, 0) = 0;
  v.at(1, 1, 1) = 0x2000 | 50;
  v.at(2, 2, 2) = 90;
  int lower = 40, upper = 60;
  ASSERT_EQ(v.points.setCube2WM1seed(-5, 9, 0, 2, 0, 2, lower, upper), 1);
  for (INT64 i = 0; i < 27; ++i) {
    const WORD w = v.ana.get3DPtData()[i];
    if (i == 0) EXPECT_EQ(w, 0);
    else if (i == 13) EXPECT_EQ(w, 0x2000 | 50);
    else if (i == 26) EXPECT_EQ(w, 90);
    else EXPECT_EQ(w, 0x1000 | 50) << i;
  }
  EXPECT_EQ(lower, 40);
  EXPECT_EQ(upper, 60);
  // An empty x range marks nothing.
  Volume e(3, 3, 3, WORD(50));
  EXPECT_EQ(e.points.setCube2WM1seed(2, 1, 0, 2, 0, 2, lower, upper), 1);
  EXPECT_EQ(e.words(), std::vector<unsigned short>(27, 50));

  struct Row {
    int index;
    unsigned short mark;
    int result;
  };
  Volume s(3, 3, 3, WORD(50));
  s.at(0, 0, 0) = 0;
  s.at(0, 0, 1) = 0x3000 | 50;
  s.at(0, 0, 2) = 70;
  for (const Row& r : {Row{0, kMk1, 0}, Row{1, kMk1, 0}, Row{2, kMk1, 0}, Row{3, kMk1, 1}, Row{3, kMk2, 0},
                       Row{-1, kMk1, 0}, Row{27, kMk1, 0}, Row{INT32_MAX, kMk1, 0}, Row{4, 0, 0}, Row{5, kMk3, 1}})
    EXPECT_EQ(s.points.setNewMkMk(r.mark, 40, 60, r.index), r.result) << r.index;
  EXPECT_EQ(s.points.setNewMk2(40, 60, 6), 1);
  EXPECT_EQ(s.points.setNewMk2(40, 60, 6), 0);
  EXPECT_EQ(s.ana.get3DPtData()[3], 0x1000 | 50);
  EXPECT_EQ(s.ana.get3DPtData()[5], 0x3000 | 50);
  EXPECT_EQ(s.ana.get3DPtData()[6], 0x2000 | 50);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MarkM2Border, SmallVolumesAndExtremeArguments) {
  // Extents 1 and 2 with arguments far outside: nothing reads or writes outside the volume.
  testsupport::MessageBoxRecorder boxes;
  const INT64 sizes[][3] = {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {1, 1, 2}, {2, 2, 2}};
  for (const auto& s : sizes) {
    for (int d : {0, 1, 5, INT32_MAX}) {
      Volume v(s[0], s[1], s[2], WORD(50));
      v.at(0, 0, 0) = 0x1000 | 50;
      int lower = 0, upper = 0;
      EXPECT_EQ(v.points.markMka_Edge_Mkb_ABdist3D(kMk1, kMk2, 0, 4094, d), 1);
      EXPECT_EQ(v.points.markMka_Edge_Mkb_A2MinMax(kMk1, kMk3, 0, 4094, d), 1);
      EXPECT_EQ(v.points.markMksA_NeighborB(INT32_MIN, INT32_MAX, -1, 9, 5, -5, d, lower, upper, kMk1, kMk2, false), 1);
      EXPECT_EQ(v.points.setCube2WM1(INT32_MAX, INT32_MIN, 0, 0, 0, 0, lower, upper), 1);
      EXPECT_EQ(v.points.findMksCube(-9, 9, -9, 9, -9, 9, lower, upper, kMk3, false), 1);
      EXPECT_EQ(v.points.setElps2WM1(-9, -9, 9, 9, lower, upper, INT32_MAX, 12), 0);
      EXPECT_EQ(v.points.markCubeMkMk_PD(kMk4, 0, 0, 0, INT32_MIN, -3, 7, true, true), 1);
      EXPECT_EQ(v.points.cleanAllMks_2D(INT32_MIN, 11), 1);
      EXPECT_EQ(mark(v.at(0, 0, 0)), 0);
    }
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MarkM2Border, BorderOnAWholeHeadVolumeIsFast) {
  // 256^3: a ball of radius 80 of Mk1 inside grey 60 tissue; the d = 3 border must equal a
  // shell of voxels whose distance to the ball, truncated, is at most 3, in well under a second.
  const INT64 n = 256;
  std::vector<unsigned short> words(static_cast<size_t>(n * n * n), 60);
  const INT64 c = 128, r = 80;
  for (INT64 x = 0; x < n; ++x)
    for (INT64 y = 0; y < n; ++y)
      for (INT64 z = 0; z < n; ++z) {
        const INT64 dd = (x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c);
        if (dd <= r * r) words[static_cast<size_t>((x * n + y) * n + z)] = 0x1000 | 60;
      }
  Volume v(n, n, n, words);
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(v.points.markMka_Edge_Mkb_ABdist3D(kMk1, kMk2, 0, 4094, 3), 1);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(seconds, 30.0);  // instrumented build
#else
  EXPECT_LT(seconds, 1.0);
#endif
  // Spot checks along rays: the border is 3 voxels beyond the ball's surface on the axes.
  EXPECT_EQ(mark(v.at(c + r, c, c)), kMk1);
  for (INT64 k = 1; k <= 3; ++k) EXPECT_EQ(mark(v.at(c + r + k, c, c)), kMk2) << k;
  EXPECT_EQ(mark(v.at(c + r + 4, c, c)), 0);
  EXPECT_EQ(mark(v.at(c, c - r - 3, c)), kMk2);
  EXPECT_EQ(mark(v.at(c, c, c - r - 4)), 0);
}

}  // namespace
