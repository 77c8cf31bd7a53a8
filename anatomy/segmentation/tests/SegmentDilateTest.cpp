// Dilation, erosion and grey shaping of the segment layer: the walks and rays against the
// scipy.ndimage and loop goldens of scripts/make_segment_fill_goldens.py, and the holes, shells
// and edge cases by their rules.
#include "anatomy/segmentation/tests/SegmentLayerBench.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using segbench::Bench;
using segbench::SegmentGolden;
#include "anatomy/segmentation/tests/data/p17eng5/SegmentGoldens.inc"

constexpr WORD kMk1 = 0x1000, kMk2 = 0x2000, kMk3 = 0x3000, kMk4 = 0x4000;

TEST(SegmentDilate, WalksRaysAndShapingMatchTheGoldens) {
  testsupport::MessageBoxRecorder boxes;
  std::map<std::string, int> ran;
  for (const SegmentGolden& c : kSegmentGoldens) {
    if (c.op == "fillRect" || c.op == "fillPick" || c.op == "rectConnect") continue;
    SCOPED_TRACE(::testing::Message() << c.op << " case " << ran[c.op]++);
    Bench b(c.nx, c.ny, c.nz, c.in);
    const std::vector<int>& a = c.args;
    const auto mark = static_cast<unsigned short>(a[0]);
    int result = -1;
    if (c.op == "dilateT") result = b.points.dilateMarkPtsT(a[0], a[1], a[2]);
    if (c.op == "dilate3D") result = b.points.dilateMkMk3D_tmpMk4(mark, a[1], a[2], a[3], false);
    if (c.op == "erode3D") result = b.points.erode3DMkMk_tmpMk4(mark, a[1], a[2], a[3]);
    if (c.op == "dilate2D") result = b.points.dilateMkMk2D_tmpMk4(mark, a[1], a[2], a[3], a[4], a[5], false);
    if (c.op == "fat") result = b.points.fat(static_cast<unsigned short>(a[0]), a[1]);
    if (c.op == "wash") result = b.points.wash(static_cast<unsigned short>(a[0]), a[1]);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(b.words(), c.out);
    if (c.op == "dilateT" || c.op == "dilate3D") {
      EXPECT_EQ(b.ana.mkComponents, 102);
      EXPECT_EQ(b.points.m_dilation.m_nGreyMax, c.op == "dilateT" ? a[1] : a[2]);
    }
  }
  for (const char* op : {"dilateT", "dilate3D", "erode3D", "dilate2D", "fat", "wash"}) EXPECT_GT(ran[op], 2) << op;
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SegmentDilate, ShellOfOneVoxelAlongTheAxesOnly) {
  Bench b(7, 7, 7, static_cast<unsigned short>(64));
  b.at(3, 3, 3) = kMk1 | 64;
  EXPECT_EQ(b.points.dilateMarkPtsT(60, 68, 2), 1);
  EXPECT_EQ(b.count(kMk2), 12);
  EXPECT_EQ(b.at(3, 3, 1), kMk2 | 64);
  EXPECT_EQ(b.at(5, 3, 3), kMk2 | 64);
  EXPECT_EQ(b.at(4, 4, 3), 64);  // diagonal
  EXPECT_EQ(b.at(3, 3, 0), 64);  // beyond d
  // A second call joins the shell to the region and grows from it.
  EXPECT_EQ(b.points.dilateMarkPtsT(60, 68, 1), 1);
  EXPECT_EQ(b.count(kMk1), 13);
  EXPECT_EQ(b.at(4, 4, 3), kMk2 | 64);
}

// Seed A at (2, 0, 0) is visited first and walks +z over (2, 0, 2); seed B at (3, 0, 2) then
// walks -x through that voxel and must still reach (1, 0, 2) and (0, 0, 2) beyond it.
TEST(SegmentDilate, WalksAreNotEndedByAnEarlierWalksShell) {
  Bench b(5, 1, 5, static_cast<unsigned short>(50));
  b.at(2, 0, 0) = kMk1 | 50;
  b.at(3, 0, 2) = kMk1 | 50;
  EXPECT_EQ(b.points.dilateMarkPtsT(0, 100, 3), 1);
  for (int x = 0; x < 5; ++x)
    for (int z = 0; z < 5; ++z) {
      const bool seed = (x == 2 && z == 0) || (x == 3 && z == 2);
      const bool shell = (x == 2 && z <= 3) || (z == 0 && x != 2) || (z == 2) || (x == 3);
      EXPECT_EQ(b.at(x, 0, z), seed ? (kMk1 | 50) : shell ? (kMk2 | 50) : 50) << x << "," << z;
    }
  // A marked voxel ends a walk; the in-slice walk passes a marked voxel of the range.
  Bench c(7, 1, 1, static_cast<unsigned short>(50));
  c.at(0, 0, 0) = kMk1 | 50;
  c.at(2, 0, 0) = kMk3 | 50;
  EXPECT_EQ(c.points.dilateMarkPtsT(0, 100, 4), 1);
  EXPECT_EQ(c.at(1, 0, 0), kMk2 | 50);
  EXPECT_EQ(c.at(3, 0, 0), 50);
  Bench s(7, 1, 1, c.words());
  s.at(1, 0, 0) = 50;
  EXPECT_EQ(s.points.dilateMkMk2D_tmpMk4(kMk1, 0, 100, 10, 0, 4, false), 3);
  EXPECT_EQ(s.at(3, 0, 0), kMk1 | 50);
  EXPECT_EQ(s.at(4, 0, 0), kMk1 | 50);
  EXPECT_EQ(s.at(5, 0, 0), 50);
}

TEST(SegmentDilate, KeptTemporaryMarksAreCommittedByTheNextCall) {
  Bench b(9, 1, 1, static_cast<unsigned short>(50));
  b.at(4, 0, 0) = kMk2 | 50;
  EXPECT_EQ(b.points.dilateMkMk2D_tmpMk4(kMk2, 0, 100, 10, 0, 1, true), 2);
  EXPECT_EQ(b.count(kMk4), 2);
  EXPECT_EQ(b.count(kMk2), 1);
  EXPECT_EQ(b.points.dilateMkMk2D_tmpMk4(kMk2, 0, 100, 10, 0, 1, true), 2);
  EXPECT_EQ(b.count(kMk2), 3);
  EXPECT_EQ(b.count(kMk4), 2);
  EXPECT_EQ(b.at(2, 0, 0), kMk4 | 50);
  EXPECT_EQ(b.points.dilateMkMk3D_tmpMk4(kMk2, 0, 100, 1, false), 1);
  EXPECT_EQ(b.count(kMk2), 7);
  EXPECT_EQ(b.count(kMk4), 0);
}

// The erosion moves its region to the work mark through the layer's ray operation, which
// never turns air into a work mark: eroding the unmarked code counts tissue only and leaves
// every word as it was.
TEST(SegmentDilate, ErosionOfTheUnmarkedCodeNeverCountsAir) {
  const std::vector<unsigned short> row = {30, 0, 30, kMk1 | 30};
  Bench b(4, 1, 1, row);
  EXPECT_EQ(b.points.erode3DMkMk_tmpMk4(0, 0, 100, 1), 2);
  EXPECT_EQ(b.words(), row);
}

TEST(SegmentDilate, ErosionAndGreyZero) {
  // A 5-voxel region in a row; grey 0 at both ends.
  const std::vector<unsigned short> row = {0, kMk1 | 30, kMk1 | 30, kMk1 | 30, kMk1 | 30, kMk1 | 30, 0};
  Bench b(7, 1, 1, row);
  EXPECT_EQ(b.points.erode3DMkMk_tmpMk4(kMk1, 1, 100, 2), 0);  // grey 0 erodes nothing
  EXPECT_EQ(b.words(), row);
  EXPECT_EQ(b.points.erode3DMkMk_tmpMk4(kMk1, 0, 100, 2), 4);
  EXPECT_EQ(b.words(), (std::vector<unsigned short>{0, 30, 30, kMk1 | 30, 30, 30, 0}));
  // Dilations never mark grey 0, even with a window from 0.
  Bench d(5, 1, 1, std::vector<unsigned short>{50, 0, kMk1 | 50, 50, 0});
  EXPECT_EQ(d.points.dilateMarkPtsT(0, 100, 2), 1);
  EXPECT_EQ(d.words(), (std::vector<unsigned short>{50, 0, kMk1 | 50, kMk2 | 50, 0}));
  EXPECT_EQ(d.points.dilateMkMk3D_tmpMk4(kMk1, 0, 100, 2, false), 1);
  // The rays pass over the air; the Mk2 voxel keeps its mark.
  EXPECT_EQ(d.words(), (std::vector<unsigned short>{kMk1 | 50, 0, kMk1 | 50, kMk2 | 50, 0}));
  C3DPtBqv empty;
  EXPECT_EQ(empty.dilateMarkPtsT(0, 10, 1), 0);
  EXPECT_EQ(empty.dilateMkMk3D_tmpMk4(kMk1, 0, 10, 1, false), 0);
  EXPECT_EQ(empty.erode3DMkMk_tmpMk4(kMk1, 0, 10, 1), 0);
  EXPECT_EQ(empty.dilateMkMk2D_tmpMk4(kMk1, 0, 10, 10, 0, 1, false), 0);
  EXPECT_EQ(empty.fat(10, 1), 1);
  EXPECT_EQ(empty.wash(10, 1), 1);
  EXPECT_EQ(empty.erodeShell(1, 10, 1), 1);
}

// The rule of erodeHole on one voxel: the lines through it along each axis within the radius.
std::vector<unsigned short> holeByRule(std::vector<unsigned short> w, int n, int x0, int y0, int z0, int maxGrey,
                                       int r, int delta) {
  auto at = [&](int x, int y, int z) -> unsigned short& { return w[static_cast<size_t>((x * n + y) * n + z)]; };
  auto lowerLine = [&](int x, int y, int z, int dx, int dy, int dz) {
    for (int done = 0; x >= 0 && y >= 0 && z >= 0 && x < n && y < n && z < n && done < r + 1;
         x += dx, y += dy, z += dz) {
      unsigned short& v = at(x, y, z);
      if ((v & 0x0FFF) > maxGrey) continue;
      const int g = (v & 0x0FFF) - delta;
      v = g < 1 ? 0 : static_cast<unsigned short>((v & 0xF000) | g);
      ++done;
    }
  };
  const int lo[3] = {std::max(x0 - r, 0), std::max(y0 - r, 0), std::max(z0 - r, 0)};
  const int hi[3] = {std::min(x0 + r, n), std::min(y0 + r, n), std::min(z0 + r, n)};
  auto near = [&](int a, int a0, int b, int b0) { return std::hypot(a - a0, b - b0) <= r; };
  for (int y = lo[1]; y < hi[1]; ++y)
    for (int z = lo[2]; z < hi[2]; ++z)
      if (near(z, z0, y, y0)) lowerLine(x0, y, z, 1, 0, 0), lowerLine(x0 - 1, y, z, -1, 0, 0);
  if (hi[0] <= lo[0]) return w;
  for (int x = lo[0]; x < hi[0]; ++x)
    for (int z = lo[2]; z < hi[2]; ++z)
      if (near(x, x0, z, z0)) lowerLine(x, y0, z, 0, 1, 0), lowerLine(x, y0 - 1, z, 0, -1, 0);
  for (int x = lo[0]; x < hi[0]; ++x)
    for (int y = lo[1]; y < hi[1]; ++y)
      if (near(x, x0, y, y0)) lowerLine(x, y, z0, 0, 0, 1), lowerLine(x, y, z0 - 1, 0, 0, -1);
  return w;
}

TEST(SegmentDilate, HolesAroundAPointAndOutsidePoints) {
  testsupport::MessageBoxRecorder boxes;
  const int n = 6;
  std::vector<unsigned short> base(static_cast<size_t>(n * n * n));
  for (size_t i = 0; i < base.size(); ++i) base[i] = static_cast<unsigned short>((i * 37) % 90 | (i % 7 == 0 ? kMk2 : 0));
  struct Row {
    int x, y, z, maxGrey, radius, delta;
  } rows[] = {{3, 3, 3, 50, 2, 10}, {0, 5, 2, 80, 3, 30}, {2, 2, 2, 60, 0, 10}, {5, 0, 5, 89, 1, 200}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.x << "," << r.y << "," << r.z << " r " << r.radius);
    Bench b(n, n, n, base);
    int x = r.x, y = r.y, z = r.z;
    EXPECT_EQ(b.points.erodeHole(x, y, z, r.maxGrey, r.radius, r.delta), 1);
    EXPECT_EQ(b.words(), holeByRule(base, n, r.x, r.y, r.z, r.maxGrey, r.radius, r.delta));
    if (r.radius == 0) {
      EXPECT_EQ(b.words(), base);
    }
  }
  // A point far outside (an unclamped slice index) is brought to the nearest voxel.
  Bench b(n, n, n, base);
  int x = 40, y = -7, z = 2;
  EXPECT_EQ(b.points.erodeHole(x, y, z, 50, 2, 10), 1);
  EXPECT_EQ(b.words(), holeByRule(base, n, 5, 0, 2, 50, 2, 10));
  C3DPtBqv empty;
  EXPECT_EQ(empty.erodeHole(x, y, z, 50, 2, 10), 0);
  EXPECT_EQ(boxes.last(), CString("Clean empty cube"));
}

TEST(SegmentDilate, ShellFromEveryFace) {
  // One line of 8 voxels along x. The passes along z and y meet every voxel as a line of its
  // own (four passes, minus 5 each); the passes along +x and -x lower the first two dark voxels
  // seen from their face. Grey 5 becomes 0 and keeps its mark, and is then passed over.
  Bench b(8, 1, 1, std::vector<unsigned short>{5 | kMk1, 200, 40, 40, 40, 40, 40, 40});
  EXPECT_EQ(b.points.erodeShell(2, 100, 5), 1);
  EXPECT_EQ(b.words(), (std::vector<unsigned short>{kMk1, 200, 15, 15, 20, 20, 15, 15}));
  // A count of 0 stops each line after its first change.
  Bench c(4, 1, 1, std::vector<unsigned short>{50, 50, 50, 50});
  EXPECT_EQ(c.points.erodeShell(0, 100, 1), 1);
  EXPECT_EQ(c.words(), (std::vector<unsigned short>{45, 46, 46, 45}));
}

TEST(SegmentDilate, FatAndWashDecideFromTheOriginalVolume) {
  // One bright voxel in a dark field: fat raises it and its six neighbours once each, and
  // the raised neighbours do not raise theirs (no smear in the scan direction).
  Bench b(7, 7, 7, static_cast<unsigned short>(10));
  b.at(3, 3, 3) = kMk1 | 100;
  EXPECT_EQ(b.points.fat(100, 95), 1);
  EXPECT_EQ(b.at(3, 3, 3), kMk1 | 195);
  EXPECT_EQ(b.at(4, 3, 3), 105);
  EXPECT_EQ(b.at(3, 3, 2), 105);
  EXPECT_EQ(b.at(5, 3, 3), 10);
  // Threshold 0 and amount 0 use 1 and 1.
  Bench f(5, 5, 5, static_cast<unsigned short>(0));
  f.at(2, 2, 2) = 1;
  EXPECT_EQ(f.points.fat(0, 0), 1);
  EXPECT_EQ(f.at(2, 2, 2), 2);
  EXPECT_EQ(f.at(2, 2, 1), 1);
  // Too small along x: unchanged.
  Bench t(3, 5, 5, static_cast<unsigned short>(500));
  EXPECT_EQ(t.points.fat(1, 10), 1);
  EXPECT_EQ(t.count(0), 75);
  EXPECT_EQ(t.at(1, 2, 2), 500);
  // Wash: one dark voxel in a bright field lowers itself and its neighbours once.
  Bench w(5, 5, 5, static_cast<unsigned short>(kMk3 | 100));
  w.at(2, 2, 2) = kMk3 | 5;
  EXPECT_EQ(w.points.wash(5, 30), 1);
  EXPECT_EQ(w.at(2, 2, 2), kMk3 | 0);
  EXPECT_EQ(w.at(1, 2, 2), kMk3 | 95);
  EXPECT_EQ(w.at(0, 2, 2), kMk3 | 100);
}

}  // namespace
