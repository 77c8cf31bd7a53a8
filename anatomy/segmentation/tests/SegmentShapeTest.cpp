// Slice shapes of the segment layer: ellipse crops, cuts, fills and marks, rectangle marks and
// the double-cornered ellipse cut on 3^3 to 7^3 volumes at every plane against the NumPy tables
// of scripts/make_segment_fill_goldens.py; the polygon forms, slice spreads and refusals.
#include "anatomy/segmentation/tests/SegmentLayerBench.h"

#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {
using segbench::Bench;
using segbench::SegmentGolden;
using segbench::ShapeGolden;
#include "anatomy/segmentation/tests/data/p17eng5/SegmentGoldens.inc"
#include "anatomy/segmentation/tests/data/p17eng5/SegmentShapeGoldens.inc"

constexpr WORD kMk1 = 0x1000, kMk2 = 0x2000, kMk3 = 0x3000;

TEST(SegmentShape, EllipseAndRectangleTablesAtEveryPlane) {
  testsupport::MessageBoxRecorder boxes;
  for (size_t i = 0; i < kShapeGoldens.size(); ++i) {
    const ShapeGolden& c = kShapeGoldens[i];
    SCOPED_TRACE(::testing::Message() << "case " << i << " " << c.op << " n " << c.n << " plane " << c.plane
                                      << " position " << c.position);
    const std::vector<unsigned short>& in = kShapeVolumes.at(static_cast<size_t>(c.volume));
    Bench b(c.n, c.n, c.n, in);
    std::vector<unsigned short> want = in;
    for (size_t k = 0; k + 1 < c.changes.size(); k += 2)
      want[static_cast<size_t>(c.changes[k])] = static_cast<unsigned short>(c.changes[k + 1]);
    const std::vector<double>& a = c.args;
    int result = -1;
    std::vector<double> back;
    if (c.op == "ellipseCut2D") {
      double u0 = a[0], v0 = a[1], u1 = a[2], v1 = a[3];
      result = b.points.ellipseCut2D(u0, v0, u1, v1, c.position, c.plane);
      back = {u0, v0, u1, v1};
    } else {
      int u0 = static_cast<int>(a[0]), v0 = static_cast<int>(a[1]), u1 = static_cast<int>(a[2]),
          v1 = static_cast<int>(a[3]);
      if (c.op == "crop") result = b.points.ellipse2DCrop(u0, v0, u1, v1, c.position, c.plane);
      if (c.op == "cut") result = b.points.ellipse2DCut(u0, v0, u1, v1, c.position, c.plane);
      if (c.op == "fill") result = b.points.ellipse2DFill(static_cast<int>(a[4]), u0, v0, u1, v1, c.position, c.plane);
      const auto mark = static_cast<unsigned short>(a.size() > 4 ? a[4] : 0);
      const int lower = a.size() > 5 ? static_cast<int>(a[5]) : 0, upper = a.size() > 6 ? static_cast<int>(a[6]) : 0;
      if (c.op == "mks") result = b.points.ellipse2DMks(u0, v0, u1, v1, mark, lower, upper, c.position, c.plane);
      if (c.op == "rect") result = b.points.rect2DMkMk(u0, v0, u1, v1, mark, lower, upper, c.position, c.plane);
      back = {double(u0), double(v0), double(u1), double(v1)};
    }
    ASSERT_EQ(result, c.result);
    EXPECT_EQ(b.words(), want);
    EXPECT_EQ(back, c.back);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SegmentShape, MarkOneAndTwoAreTheMarkForm) {
  Bench b(5, 5, 5, static_cast<unsigned short>(40));
  int u0 = 0, v0 = 0, u1 = 4, v1 = 4;
  EXPECT_EQ(b.points.ellipse2DMk1(u0, v0, u1, v1, 30, 50, 2, 10), 1);
  const int n1 = b.count(kMk1);
  EXPECT_GT(n1, 0);
  EXPECT_EQ(b.points.ellipse2DMk2(u0, v0, u1, v1, 30, 50, 3, 10), 1);
  EXPECT_EQ(b.count(kMk2), n1);
  // Outside the range nothing is marked.
  EXPECT_EQ(b.points.ellipse2DMk2(u0, v0, u1, v1, 41, 50, 4, 10), 1);
  EXPECT_EQ(b.count(kMk2), n1);
}

// A polygon drawn as the square (1, 1)-(3, 3) in (u, v) covers u, v = 1..3 (its outline
// counts as inside), the same voxels as a rectangle with exclusive ends 4.
TEST(SegmentShape, PolygonOperationsOnEveryPlane) {
  testsupport::MessageBoxRecorder boxes;
  for (int plane : {10, 11, 12}) {
    SCOPED_TRACE(plane);
    auto make = [&](unsigned short word) {
      auto b = std::make_unique<Bench>(5, 6, 7, word);
      CPolyGonqv& polygon = b->points.getAnaDataRnd(false)->polygon;
      polygon.resetPolygon();
      for (auto [u, v] : {std::pair{1, 1}, std::pair{3, 1}, std::pair{3, 3}, std::pair{1, 3}})
        polygon.addPt2PolygonFill(CPoint(u, v));
      polygon.closePolygon();
      return b;
    };
    // The word index of (u, v) in slice 2 of the plane.
    auto at = [&](Bench& b, int u, int v) -> WORD& {
      if (plane == 10) return b.at(u, v, 2);
      if (plane == 11) return b.at(2, v, u);
      return b.at(u, 2, v);
    };
    const int nu = plane == 11 ? 7 : 5, nv = plane == 12 ? 7 : 6;
    auto inside = [](int u, int v) { return u >= 1 && u <= 3 && v >= 1 && v <= 3; };
    auto b = make(kMk3 | 30);
    EXPECT_EQ(b->points.polygonCut(2, plane), 1);
    auto c = make(kMk3 | 30);
    EXPECT_EQ(c->points.polygonCrop(2, plane), 1);
    auto f = make(kMk3 | 30);
    EXPECT_EQ(f->points.polygonFill(9000, 2, plane), 1);
    auto m = make(30);
    at(*m, 2, 2) = 0;
    at(*m, 1, 3) = 60;
    EXPECT_EQ(m->points.polygonMks(-10, 40, kMk2, 2, plane), 1);
    auto m1 = make(30);
    EXPECT_EQ(m1->points.polygonMk1(0, 40, 2, plane), 1);
    auto m2 = make(30);
    EXPECT_EQ(m2->points.polygonMk2(0, 40, 2, plane), 1);
    auto iso = make(30);
    iso->points.getAnaDataRnd(false)->polygon.addPt2PolygonFill(CPoint(40, 1));  // outside the slice
    EXPECT_EQ(iso->points.polygonIsolate(2, plane), 1);
    for (int u = 0; u < nu; ++u)
      for (int v = 0; v < nv; ++v) {
        SCOPED_TRACE(::testing::Message() << u << "," << v);
        const bool in = inside(u, v);
        EXPECT_EQ(at(*b, u, v), in ? 0 : (kMk3 | 30));
        EXPECT_EQ(at(*c, u, v), in ? (kMk3 | 30) : 0);
        EXPECT_EQ(at(*f, u, v), in ? 4094 : (kMk3 | 30));
        const WORD mw = (u == 2 && v == 2) ? 0 : (u == 1 && v == 3) ? 60 : 30;
        EXPECT_EQ(at(*m, u, v), in && mw == 30 ? (kMk2 | 30) : mw);  // never grey 0, never 60
        EXPECT_EQ(at(*m1, u, v), in ? (kMk1 | 30) : 30);
        EXPECT_EQ(at(*m2, u, v), in ? (kMk2 | 30) : 30);
        const bool vertex = (u == 1 || u == 3) && (v == 1 || v == 3);
        EXPECT_EQ(at(*iso, u, v), vertex ? 0 : 30);
      }
    // Other slices stay as they were.
    EXPECT_EQ(plane == 10 ? b->at(1, 1, 3) : plane == 11 ? b->at(3, 1, 1) : b->at(1, 3, 1), kMk3 | 30);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SegmentShape, RefusalsAndBadPlanes) {
  testsupport::MessageBoxRecorder boxes;
  Bench b(4, 4, 4, static_cast<unsigned short>(30));
  const std::vector<unsigned short> before = b.words();
  // Degenerate boxes, tested before clamping, change nothing and say nothing.
  int u0 = 2, v0 = 0, u1 = 2, v1 = 3;
  EXPECT_EQ(b.points.ellipse2DCut(u0, v0, u1, v1, 1, 10), 0);
  u0 = 0, v0 = 3, u1 = 3, v1 = 1;
  EXPECT_EQ(b.points.rect2DMkMk(u0, v0, u1, v1, kMk1, 0, 100, 1, 10), 0);
  // A radius of 0 after clamping: corners 2..9 clamp to 2..3.
  u0 = 2, v0 = 0, u1 = 9, v1 = 3;
  EXPECT_EQ(b.points.ellipse2DFill(7, u0, v0, u1, v1, 1, 10), 0);
  EXPECT_EQ(u1, 3);
  double du0 = 1.0, dv0 = 0.0, du1 = 2.5, dv1 = 3.0;
  EXPECT_EQ(b.points.ellipseCut2D(du0, dv0, du1, dv1, 1, 10), 0);  // ru = 0.75
  EXPECT_EQ(b.words(), before);
  EXPECT_EQ(boxes.count(), 0u);
  // Unknown planes: "Wrong plan " and nothing changed; positions far outside are clamped.
  u0 = 0, v0 = 0, u1 = 3, v1 = 3;
  EXPECT_EQ(b.points.ellipse2DCrop(u0, v0, u1, v1, 1, 13), 0);
  EXPECT_EQ(b.points.polygonCut(1, 9), 0);
  int lower = 0, upper = 100;
  EXPECT_EQ(b.points.rect2DMkMkConnect(u0, v0, u1, v1, kMk1, lower, upper, 0, 99, true), 0);
  EXPECT_EQ(b.points.dilateMkMk2D_tmpMk4(kMk1, 0, 100, 7, 0, 2, false), 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>(4, "Wrong plan ")));
  EXPECT_EQ(b.words(), before);
  u0 = 0, v0 = 0, u1 = 3, v1 = 3;
  EXPECT_EQ(b.points.ellipse2DCut(u0, v0, u1, v1, 1000, 11), 1);
  EXPECT_EQ(b.at(3, 1, 1), 0);
  EXPECT_EQ(b.points.polygonFill(5, -1000, 12), 1);
  // No voxels: the polygon spread says so; the others return 0.
  C3DPtBqv empty;
  EXPECT_EQ(empty.polygonMkMkConnect(kMk1, lower, upper, 0, 10, true), 0);
  EXPECT_EQ(boxes.last(), CString("Mark empty polygon"));
  EXPECT_EQ(empty.ellipse2DCut(u0, v0, u1, v1, 0, 10), 0);
  EXPECT_EQ(empty.polygonIsolate(0, 10), 0);
}

TEST(SegmentShape, SliceSpreadsMatchTheComponentsOfTheSlice) {
  int ran = 0;
  for (const SegmentGolden& c : kSegmentGoldens) {
    if (c.op != "rectConnect") continue;
    SCOPED_TRACE(::testing::Message() << "case " << ran++);
    Bench b(c.nx, c.ny, c.nz, c.in);
    const std::vector<int>& a = c.args;
    int u0 = a[2], v0 = a[3], u1 = a[4], v1 = a[5], lower = a[7], upper = a[8];
    EXPECT_EQ(b.points.rect2DMkMkConnect(u0, v0, u1, v1, static_cast<unsigned short>(a[6]), lower, upper, a[1], a[0],
                                         true),
              c.result);
    EXPECT_EQ(b.words(), c.out);
  }
  EXPECT_EQ(ran, 6);
}

// A dark ring (grey 40) on the coronal slice around air, with a bright bar (90) cutting it and
// a second ring in the next slice: the spread follows the ring within the slice only.
TEST(SegmentShape, ConnectedMarkingStaysInTheSliceAndWindow) {
  for (int measured : {0, 1}) {
    SCOPED_TRACE(measured);
    Bench b(7, 7, 3, static_cast<unsigned short>(0));
    for (int z = 1; z <= 2; ++z)
      for (int i = 1; i <= 5; ++i) {
        b.at(i, 1, z) = b.at(i, 5, z) = b.at(1, i, z) = b.at(5, i, z) = 40;
      }
    b.at(5, 3, 1) = 90;  // cuts the ring on one side only: still one component
    int u0 = 0, v0 = 0, u1 = 3, v1 = 3, lower = measured ? 0 : 30, upper = measured ? 0 : 50;
    if (measured) {
      // The measured range of the box (0..2, 0..2 with grey 0 and 40) is [0, 40].
      EXPECT_EQ(b.points.rect2DMkMkConnect(u0, v0, u1, v1, kMk1, lower, upper, 1, 10, false), 1);
      EXPECT_EQ(lower, 0);
      EXPECT_EQ(upper, 40);
    } else {
      EXPECT_EQ(b.points.ellipse2DMkMkConnect(u0, v0, u1, v1, kMk1, lower, upper, 1, 10, true), 1);
    }
    EXPECT_EQ(b.count(kMk1), 15);  // the 16 ring voxels but the bright one
    EXPECT_EQ(b.at(5, 3, 1), 90);
    EXPECT_EQ(b.at(3, 3, 1), 0);
    EXPECT_EQ(b.at(1, 1, 2), 40);
  }
  // The polygon form with a measured range over a box of air and ring.
  Bench p(7, 7, 3, static_cast<unsigned short>(0));
  for (int i = 1; i <= 5; ++i) p.at(i, 1, 1) = p.at(i, 5, 1) = p.at(1, i, 1) = p.at(5, i, 1) = 40;
  CPolyGonqv& polygon = p.points.getAnaDataRnd(false)->polygon;
  for (auto [u, v] : {std::pair{0, 0}, std::pair{2, 0}, std::pair{2, 2}, std::pair{0, 2}})
    polygon.addPt2PolygonFill(CPoint(u, v));
  polygon.closePolygon();
  int lower = -10, upper = 0;
  EXPECT_EQ(p.points.polygonMkMkConnect(kMk2, lower, upper, 1, 10, false), 1);
  EXPECT_EQ(upper, 40);
  EXPECT_EQ(p.count(kMk2), 16);
  EXPECT_EQ(p.at(0, 0, 1), 0);  // air inside the polygon is not marked
}


// The slice shapes work in the volume's own words: a crop, a connected marking and its polygon
// form ask for no memory (a mask, a seed list, a seen-array or a copy of a 512^3 volume would
// cost up to 256 MB a click), and the spread still reaches the whole ring.
TEST(SegmentShape, SliceShapesAllocateNothing) {
  constexpr int n = 40;
  Bench b(n, n, n, static_cast<unsigned short>(0));
  for (int i = 2; i <= 37; ++i) b.at(i, 2, 5) = b.at(i, 37, 5) = b.at(2, i, 5) = b.at(37, i, 5) = 40;
  CPolyGonqv& polygon = b.points.getAnaDataRnd(false)->polygon;
  for (auto [u, v] : {std::pair{0, 0}, std::pair{4, 0}, std::pair{4, 4}, std::pair{0, 4}})
    polygon.addPt2PolygonFill(CPoint(u, v));
  polygon.closePolygon();
  testsupport::LargestAllocation watch;
  int lower = 30, upper = 50, u0 = 0, v0 = 0, u1 = 5, v1 = 5;
  EXPECT_EQ(b.points.rect2DMkMkConnect(u0, v0, u1, v1, kMk1, lower, upper, 5, 10, true), 1);
  EXPECT_EQ(watch.total(), 0u) << "rect2DMkMkConnect";
  EXPECT_EQ(b.count(kMk1), 4 * 35);
  watch.reset();
  EXPECT_EQ(b.points.polygonMkMkConnect(kMk2, lower, upper, 6, 10, false), 1);
  EXPECT_EQ(watch.total(), 0u) << "polygonMkMkConnect";
  watch.reset();
  u0 = 0, v0 = 0, u1 = 20, v1 = 20;
  EXPECT_EQ(b.points.ellipse2DCrop(u0, v0, u1, v1, 5, 10), 1);
  EXPECT_EQ(watch.total(), 0u) << "ellipse2DCrop";
}
}  // namespace

namespace {

// Every operation of the layer over volumes with extents 1 and 2, with planes, positions,
// corners and points far outside: nothing is read or written outside the volume (the
// sanitizer build checks), unknown planes leave the words as they were, and plane -1 is the
// renderer's plane.
TEST(SegmentShape, TinyVolumesAndArgumentsOutsideTheVolume) {
  testsupport::MessageBoxRecorder boxes;
  const int sizes[][3] = {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {1, 1, 2}, {2, 2, 2}, {1, 2, 2}};
  for (const auto& n : sizes) {
    for (int plane : {-1, 10, 11, 12, 13, 0}) {
      for (int position : {-1, -50, 0, 1, 50}) {
        SCOPED_TRACE(::testing::Message() << n[0] << "x" << n[1] << "x" << n[2] << " plane " << plane << " pos "
                                          << position);
        Bench b(n[0], n[1], n[2], static_cast<unsigned short>(0x1000 | 40));
        b.at(0, 0, 0) = 30;
        CPolyGonqv& polygon = b.points.getAnaDataRnd(false)->polygon;
        for (auto [u, v] : {std::pair{-3, -3}, std::pair{5, -3}, std::pair{5, 5}, std::pair{-3, 5}})
          polygon.addPt2PolygonFill(CPoint(u, v));
        polygon.closePolygon();
        const std::vector<unsigned short> before = b.words();
        const bool known = plane == -1 || (plane >= 10 && plane <= 12);
        int u0 = -9, v0 = -9, u1 = 40, v1 = 40, lower = 0, upper = 4094, outUpper = 0, fill = 50;
        b.points.ellipse2DMks(u0, v0, u1, v1, 0x2000, 0, 4094, position, plane);
        u0 = -9, v0 = -9, u1 = 40, v1 = 40;
        b.points.rect2DMkMk(u0, v0, u1, v1, 0x2000, 0, 4094, position, plane);
        b.points.polygonMks(0, 4094, 0x2000, position, plane);
        b.points.polygonIsolate(position, plane);
        u0 = -9, v0 = -9, u1 = 40, v1 = 40;
        b.points.ellipse2DMkMkConnect(u0, v0, u1, v1, 0x2000, lower, upper, position, plane, false);
        u0 = -9, v0 = -9, u1 = 40, v1 = 40;
        b.points.rect2DMkMkConnect(u0, v0, u1, v1, 0x2000, lower, upper, position, plane, false);
        b.points.polygonMkMkConnect(0x2000, lower, upper, position, plane, false);
        b.points.dilateMkMk2D_tmpMk4(0x1000, 0, 4094, plane, position, 3, false);
        double d0 = -9, e0 = -9, d1 = 40, e1 = 40;
        b.points.ellipseCut2D(d0, e0, d1, e1, position, plane);
        if (!known) {
          EXPECT_EQ(b.words(), before);
        }
        u0 = -9, v0 = -9, u1 = 40, v1 = 40;
        b.points.ellipse2DCrop(u0, v0, u1, v1, position, plane);
        u0 = -9, v0 = -9, u1 = 40, v1 = 40;
        b.points.markFillLinkLowVoxElps(u0, v0, u1, v1, outUpper, 0x3000, position, plane, 20, true);
        b.points.markFillLinkLowVoxPlgn(outUpper, 0x3000, position, plane, 20, true);
        b.points.findMksElps3D(-9, -9, 40, 40, lower, upper, position, plane, 0x3000, false);
        b.points.findMksPlgn3D(lower, upper, position, plane, 0x3000, false);
        b.points.polygonCrop(position, plane);
        if (!known) {
          EXPECT_EQ(b.words(), before);
        }
        // The operations without a plane, at points far outside.
        b.points.markFillLinkLowVoxelRect(-9, 40, -9, 40, -9, 40, outUpper, 0x1000, false, fill, true);
        b.points.markFillPickLinkLowVox(position * 9, -position, 40, outUpper, 0x2000, 4, fill, true);
        b.points.cubeFill(9, -9, 40, -9, 40, -9, 40, 0);
        b.points.cutEdgeShow(position * 9, -40, 40, nullptr);
        b.points.cutEdgeShowX(-40, position * 9, 40, 0);
        b.points.markPtCutEdges(40, -40, position, 1, 0, 1);
        b.points.dilateMarkPtsT(0, 4094, 5);
        b.points.dilateMkMk3D_tmpMk4(0x1000, 0, 4094, 5, true);
        b.points.erode3DMkMk_tmpMk4(0x1000, 0, 4094, 5);
        int x = position * 9, y = -40, z = 40;
        b.points.erodeHole(x, y, z, 4094, 3, 5);
        b.points.erodeHole(x, y, z, 4094, 0x7FFFFFFF, -0x7FFFFFFF - 1);
        b.points.erodeShell(0x7FFFFFFF, 4094, -0x7FFFFFFF - 1);
        b.points.dilateMkMk2D_tmpMk4(0x1000, -5, 99999, plane, position, 0x7FFFFFFF, true);
        b.points.fat(0xFFFF, 0x7FFFFFFF);
        b.points.fat(1, 3);
        b.points.wash(4094, 3);
        b.points.cutDipoleShow(-1e30, 1e30, 0.0, nullptr);
        b.points.cutShowSam(1e30, -1e30, 0.0, 1, nullptr);
      }
    }
  }
}

TEST(SegmentShape, PlaneMinusOneIsTheRenderersPlane) {
  for (int plane : {10, 11, 12}) {
    SCOPED_TRACE(plane);
    Bench a(3, 4, 5, static_cast<unsigned short>(30));
    Bench b(3, 4, 5, static_cast<unsigned short>(30));
    ASSERT_EQ(a.points.getAnaDataRnd(false)->setCurrentViewPlane(plane), 1);
    int u0 = 0, v0 = 0, u1 = 2, v1 = 3, p0 = 0, q0 = 0, p1 = 2, q1 = 3;
    EXPECT_EQ(a.points.rect2DMkMk(u0, v0, u1, v1, 0x1000, 0, 100, -1, -1), 1);
    EXPECT_EQ(b.points.rect2DMkMk(p0, q0, p1, q1, 0x1000, 0, 100, -1, plane), 1);
    EXPECT_EQ(a.words(), b.words());
    EXPECT_EQ(a.count(0x1000), 6);
  }
}

}  // namespace
