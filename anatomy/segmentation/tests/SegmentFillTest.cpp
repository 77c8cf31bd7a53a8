// Box fills, octant cut displays and low-voxel fills of the segment layer: the linked fills
// against the scipy.ndimage components of scripts/make_segment_fill_goldens.py, the cut
// displays and fills on small volumes by their rules.
#include "anatomy/segmentation/tests/SegmentLayerBench.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {
using segbench::Bench;
using segbench::SegmentGolden;
#include "anatomy/segmentation/tests/data/p17eng5/SegmentGoldens.inc"

constexpr WORD kMk1 = 0x1000, kMk2 = 0x2000, kMk3 = 0x3000;

TEST(SegmentFill, LinkedFillsMatchConnectedComponents) {
  testsupport::MessageBoxRecorder boxes;
  int ran = 0;
  for (const SegmentGolden& c : kSegmentGoldens) {
    if (c.op != "fillRect" && c.op != "fillPick") continue;
    SCOPED_TRACE(::testing::Message() << c.op << " case " << ran);
    ++ran;
    Bench b(c.nx, c.ny, c.nz, c.in);
    const std::vector<int>& a = c.args;
    int outUpper = -7, fill = a.size() > 7 ? a[7] : 0;
    int result = 0;
    if (c.op == "fillRect")
      result = b.points.markFillLinkLowVoxelRect(a[0], a[1], a[2], a[3], a[4], a[5], outUpper,
                                                 static_cast<unsigned short>(a[6]), false, fill, a[8] != 0);
    else
      result = b.points.markFillPickLinkLowVox(a[0], a[1], a[2], outUpper, static_cast<unsigned short>(a[3]), a[4],
                                               fill, false);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(b.words(), c.out);
    EXPECT_NE(outUpper, -7);
  }
  EXPECT_GT(ran, 4);
  EXPECT_EQ(boxes.count(), 0u);
}

// Two dark blocks separated by air: a fill seeded in one never reaches the other, and the air
// between them stays unmarked, whatever the shape covers.
TEST(SegmentFill, LinkedFillsStayInTheSeededComponentAndNeverMarkAir) {
  Bench b(7, 3, 3, std::vector<unsigned short>(63, 0));
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 3; ++y)
      for (int z = 0; z < 3; ++z)
        if (x != 3) b.at(x, y, z) = 40;
  int outUpper = 0, fill = 900;
  // The cube covers block one and the air column.
  EXPECT_EQ(b.points.markFillLinkLowVoxelRect(0, 3, 1, 1, 1, 1, outUpper, kMk1, false, fill, true), 27);
  EXPECT_EQ(outUpper, 40);
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 3; ++y)
      for (int z = 0; z < 3; ++z) {
        SCOPED_TRACE(::testing::Message() << x << "," << y << "," << z);
        const int want = x < 3 ? (kMk1 | 900) : x == 3 ? 0 : 40;
        EXPECT_EQ(b.at(x, y, z), want);
      }

  // The ellipse form on the coronal slice z = 1, covering block two and the air.
  Bench e(7, 3, 3, b.words());
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 3; ++y)
      for (int z = 0; z < 3; ++z) e.at(x, y, z) = x == 3 ? 0 : 40;
  int u0 = 2, v0 = 0, u1 = 6, v1 = 2;
  EXPECT_EQ(e.points.markFillLinkLowVoxElps(u0, v0, u1, v1, outUpper, kMk2, 1, 10, 77, true), 27);
  EXPECT_EQ(e.count(kMk2), 27);
  for (int y = 0; y < 3; ++y)
    for (int z = 0; z < 3; ++z) {
      EXPECT_EQ(e.at(3, y, z), 0);
      EXPECT_EQ(e.at(4, y, z), kMk2 | 77);
      EXPECT_EQ(e.at(0, y, z), 40);
    }
}

TEST(SegmentFill, PickFillWindowAndRefusals) {
  testsupport::MessageBoxRecorder boxes;
  // A ramp along x: grey 10, 11, 12, ...; the fill reaches grey + max(tolerance, 2) / 2.
  struct Row {
    int tolerance, upper, marked;
  } rows[] = {{0, 11, 1}, {1, 11, 1}, {7, 13, 3}, {40, 30, 6}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tolerance);
    Bench b(7, 1, 1, std::vector<unsigned short>{10, 11, 12, 13, 14, 15, 16});
    int outUpper = 0, fill = 0;
    EXPECT_EQ(b.points.markFillPickLinkLowVox(-5, 0, 9, outUpper, kMk1, r.tolerance, fill, false), r.marked);
    EXPECT_EQ(outUpper, r.upper);
    EXPECT_EQ(b.count(kMk1), r.marked + 1);
  }
  // A marked seed and a seed in the air start nothing; no data gives the message.
  Bench m(3, 1, 1, std::vector<unsigned short>{kMk3 | 10, 0, 10});
  int outUpper = -1, fill = 0;
  EXPECT_EQ(m.points.markFillPickLinkLowVox(0, 0, 0, outUpper, kMk1, 4, fill, true), 0);
  EXPECT_EQ(m.points.markFillPickLinkLowVox(1, 0, 0, outUpper, kMk1, 4, fill, true), 0);
  EXPECT_EQ(m.count(kMk1), 0);
  EXPECT_EQ(outUpper, -1);
  EXPECT_EQ(boxes.count(), 0u);
  C3DPtBqv empty;
  EXPECT_EQ(empty.markFillPickLinkLowVox(0, 0, 0, outUpper, kMk1, 4, fill, true), 0);
  EXPECT_EQ(empty.markFillLowVox(0, 10, kMk1, 5, true), 0);
  EXPECT_EQ(empty.cubeFill(5, 0, 1, 0, 1, 0, 1, 0), 0);
  EXPECT_EQ(empty.markPtCutEdges(0, 0, 0, 1, 1, 1), 0);
  EXPECT_EQ(empty.markFillLinkLowVoxPlgn(outUpper, kMk1, -1, 10, 5, true), 0);
  int a = 0, c = 0, d = 2, e = 2;
  EXPECT_EQ(empty.markFillLinkLowVoxElps(a, c, d, e, outUpper, kMk1, -1, 10, 5, true), 0);
  EXPECT_EQ(empty.cutEdgeShow(0, 0, 0, nullptr), 0);
  EXPECT_EQ(empty.cutEdgeShowX(0, 0, 0, 0), 0);
  EXPECT_EQ(empty.setMksVoxelValue3D(kMk1, 5), 0);
  const std::vector<CString> expected = {"Clean empty cube", "Clean empty cube", "Mark empty cube", "Mark empty cube",
                                         "Clean empty polygon", "Clean empty cube"};
  EXPECT_EQ(boxes.texts(), expected);
}

TEST(SegmentFill, CubeFillAndLowVoxelFill) {
  testsupport::MessageBoxRecorder boxes;
  Bench b(3, 4, 5, static_cast<unsigned short>(kMk2 | 50));
  // Bounds past the volume are clamped; value 5000 writes 4094 and removes the marks.
  EXPECT_EQ(b.points.cubeFill(5000, 1, 9, -3, 1, 4, 4, 0), 1);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 4; ++y)
      for (int z = 0; z < 5; ++z)
        EXPECT_EQ(b.at(x, y, z), (x >= 1 && y <= 1 && z == 4) ? 4094 : (kMk2 | 50)) << x << y << z;
  // A box given backwards is empty.
  EXPECT_EQ(b.points.cubeFill(7, 2, 0, 0, 3, 0, 4, 0), 1);
  EXPECT_EQ(b.count(kMk2), 60 - 4);

  // Low-voxel fill: [5000, 6000] works on [4092, 4093]; grey 0 is neither marked nor filled.
  Bench f(6, 1, 1, std::vector<unsigned short>{0, 4091, 4092, kMk3 | 4093, 4094, 30});
  EXPECT_EQ(f.points.markFillLowVox(5000, 6000, kMk1, 0, true), 2);
  EXPECT_EQ(f.words(), (std::vector<unsigned short>{0, 4091, kMk1 | 1, kMk3 | 1, 4094, 30}));
  // Marked voxels of the range count and keep their marks.
  EXPECT_EQ(f.points.markFillLowVox(-4, 40, kMk2, 9000, false), 3);
  EXPECT_EQ(f.words(), (std::vector<unsigned short>{0, 4091, kMk1 | 1, kMk3 | 1, 4094, kMk2 | 30}));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SegmentFill, MarkedVoxelValues) {
  Bench b(4, 1, 1, std::vector<unsigned short>{kMk1 | 5, kMk2 | 6, kMk1 | 0x0FFF, 7});
  EXPECT_EQ(b.points.setMksVoxelValue3D(kMk1, 5000), 2);
  EXPECT_EQ(b.words(), (std::vector<unsigned short>{kMk1 | 4094, kMk2 | 6, kMk1 | 4094, 7}));
  // A value of 0 would make marked air; it is taken as 1.
  EXPECT_EQ(b.points.setMksVoxelValue3D(kMk2, 0), 1);
  EXPECT_EQ(b.at(1, 0, 0), kMk2 | 1);
  // A mark no voxel carries: 0, and the prepared 3D render data is still discarded.
  b.ana.get3Dxyz2liqv(true, false);
  ASSERT_NE(b.ana.xyz2li, nullptr);
  EXPECT_EQ(b.points.setMksVoxelValue3D(0x3000, 9), 0);
  EXPECT_EQ(b.ana.xyz2li, nullptr);
}

// The expected marks of the cut display by rule: 1 for Mk1, 2 for Mk2, 0 unmarked.
TEST(SegmentFill, CutDisplaysAtEveryCorner) {
  struct Row {
    int x, y, z, farSide;
  };
  const int nx = 4, ny = 3, nz = 5;
  for (const Row& r : {Row{0, 0, 0, 1}, Row{3, 2, 4, 1}, Row{1, 2, 3, 1}, Row{-9, 9, 2, 1}, Row{0, 0, 0, 0},
                       Row{1, 1, 1, 0}, Row{3, 2, 4, 0}, Row{2, -1, 7, 0}}) {
    SCOPED_TRACE(::testing::Message() << r.x << "," << r.y << "," << r.z << " far " << r.farSide);
    Bench b(nx, ny, nz, static_cast<unsigned short>(kMk3 | 20));
    b.ana.selectorViewMode = 0;
    EXPECT_EQ(r.farSide ? b.points.cutEdgeShow(r.x, r.y, r.z, nullptr) : b.points.cutEdgeShowX(r.x, r.y, r.z, 0), 1);
    EXPECT_EQ(b.ana.selectorViewMode, 2);
    const int px = std::clamp(r.x, 0, nx - 1), py = std::clamp(r.y, 0, ny - 1), pz = std::clamp(r.z, 0, nz - 1);
    for (int x = 0; x < nx; ++x)
      for (int y = 0; y < ny; ++y)
        for (int z = 0; z < nz; ++z) {
          int want = 0;
          if (r.farSide) {
            const bool box = x >= px && y >= py && z >= pz;
            const bool inner = x >= std::min(px + 1, nx - 1) && y >= std::min(py + 1, ny - 1) &&
                               z >= std::min(pz + 1, nz - 1);
            want = inner ? 1 : box ? 2 : 0;
          } else {
            const bool box = x <= std::min(nx - px, nx - 1) && y <= std::min(ny - py, ny - 1) &&
                             z <= std::min(nz - pz, nz - 1);
            const bool inner = x <= nx - px - 1 && y <= ny - py - 1 && z <= nz - pz - 1;
            want = inner ? 1 : box ? 2 : 0;
          }
          EXPECT_EQ(b.at(x, y, z), (want << 12) | 20) << x << "," << y << "," << z;
        }
  }
}

TEST(SegmentFill, CutEdgesMarkOnlyVisibleVoxels) {
  // Grey = 10 * x + y + 1 except a hole of grey 0 at (1, 1, 1); window [12, 30].
  Bench b(4, 3, 3, static_cast<unsigned short>(0));
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y)
      for (int z = 0; z < 3; ++z) b.at(x, y, z) = static_cast<WORD>(kMk2 | (10 * x + y + 1));
  b.at(1, 1, 1) = 0;
  b.ana.showMin2D = 12;
  b.ana.showMax2D = 30;
  for (int lowX : {0, 1})
    for (int lowY : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << lowX << lowY);
      Bench c(4, 3, 3, b.words());
      c.ana.showMin2D = 12;
      c.ana.showMax2D = 30;
      // z = 9 is clamped to 2: the grey of (1, 1, 2) comes back.
      EXPECT_EQ(c.points.markPtCutEdges(1, 1, 9, lowX, lowY, 1), 12);
      for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y)
          for (int z = 0; z < 3; ++z) {
            const int grey = (x == 1 && y == 1 && z == 1) ? 0 : 10 * x + y + 1;
            const bool box = (lowX ? x <= 1 : x >= 1) && (lowY ? y <= 1 : y >= 1);
            const bool visible = grey != 0 && grey >= 12 && grey <= 30;
            const bool onCut = x == 1 || y == 1 || z == 2;
            const int want = box && visible ? (onCut ? 1 : 2) : 0;
            EXPECT_EQ(c.at(x, y, z), (want << 12) | grey) << x << "," << y << "," << z;
          }
    }
}

TEST(SegmentFill, ShapeGrowthIn3D) {
  // A column of grey 40 through every z, joined at z = 0 to a second column; one column of
  // grey 90 beside them that the window leaves out.
  Bench b(5, 5, 4, static_cast<unsigned short>(0));
  for (int z = 0; z < 4; ++z) {
    b.at(2, 2, z) = 40;
    b.at(4, 4, z) = 40;
    b.at(3, 2, z) = 90;
  }
  for (int x = 2; x <= 4; ++x) b.at(x, 4, 0) = 40;
  b.at(2, 3, 0) = 40;
  int lower = 30, upper = 50;
  // Ellipse on the axial slice y = 2 around (2, 1) in (x, z), the given range.
  EXPECT_EQ(b.points.findMksElps3D(1, 0, 3, 2, lower, upper, 2, 12, kMk2, true), 1);
  EXPECT_EQ(b.count(kMk2), 4 + 4 + 2 + 1);
  EXPECT_EQ(b.at(3, 2, 1), 90);
  EXPECT_EQ(b.at(4, 4, 3), kMk2 | 40);
}

// The 3D growth after a shape spreads only through voxels whose grey lies in the window: a
// voxel that already carries the mark but lies outside the window passes nothing on, for the
// ellipse and the polygon alike.
TEST(SegmentFill, ShapeGrowthStopsAtMarkedVoxelsOutsideTheWindow) {
  for (const bool polygon : {false, true}) {
    SCOPED_TRACE(polygon ? "polygon" : "ellipse");
    Bench b(5, 5, 4, static_cast<unsigned short>(0));
    for (int z = 0; z < 4; ++z) b.at(2, 2, z) = 40;
    b.at(3, 2, 1) = kMk2 | 90;  // marked before, brighter than the window
    b.at(4, 2, 1) = 40;         // reached only through that voxel
    int lower = 30, upper = 50;
    if (polygon) {
      CPolyGonqv& outline = b.points.getAnaDataRnd(false)->polygon;
      outline.resetPolygon();
      for (auto [u, v] : {std::pair{1, 0}, std::pair{3, 0}, std::pair{3, 2}, std::pair{1, 2}})
        outline.addPt2PolygonFill(CPoint(u, v));
      outline.closePolygon();
      EXPECT_EQ(b.points.findMksPlgn3D(lower, upper, 2, 12, kMk2, true), 1);
    } else {
      EXPECT_EQ(b.points.findMksElps3D(1, 0, 3, 2, lower, upper, 2, 12, kMk2, true), 1);
    }
    for (int z = 0; z < 4; ++z) EXPECT_EQ(b.at(2, 2, z), kMk2 | 40) << z;
    EXPECT_EQ(b.at(3, 2, 1), kMk2 | 90);
    EXPECT_EQ(b.at(4, 2, 1), 40);
  }
}

}  // namespace
