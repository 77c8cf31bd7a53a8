// Seeded, neighbour, edge and surface marking: against the scipy.ndimage and NumPy goldens of
// scripts/make_segmentation_mark2d_goldens.py, and the refusals of bad seeds and planes.
#include "anatomy/segmentation/3DPtB.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "testsupport/TestSupport.h"

#include "ui/Progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace mark2dgoldens {
struct Volume {
  int size[3];
  int display[3];  // display slices x, y, z
  int minimum;     // display minimum
  std::vector<unsigned short> words;
};
struct Case {
  int op;  // 0 slice connected, 1 volume connected, 2 edge points, 3 surface points
  int volume, plane, position, u, v, refGrey, tolerance, mark, gradient;
  int result;
  std::vector<unsigned short> after;
};
}  // namespace mark2dgoldens

#include "anatomy/segmentation/tests/data/p17eng2/Mark2DGoldens.inc"

namespace {

struct Bench {
  Bench(int nx, int ny, int nz, const std::vector<WORD>& words) {
    WORD* block = new WORD[words.size()];
    std::copy(words.begin(), words.end(), block);
    ana.setVoxels(block, nx, ny, nz);
    ana.planeX = nx / 2, ana.planeY = ny / 2, ana.planeZ = nz / 2;
    points.m_pAnaData = &ana;
    points.getAnaDataRnd(true)->anaData = &ana;
  }
  explicit Bench(const mark2dgoldens::Volume& v)
      : Bench(v.size[0], v.size[1], v.size[2], std::vector<WORD>(v.words.begin(), v.words.end())) {
    ana.planeX = v.display[0], ana.planeY = v.display[1], ana.planeZ = v.display[2];
    ana.showMin2D = v.minimum;
  }
  std::vector<WORD> words() const {
    return std::vector<WORD>(ana.get3DPtData(), ana.get3DPtData() + ana.dimX * ana.dimY * ana.dimZ);
  }
  WORD& at(int x, int y, int z) { return ana.get3DPtData()[(x * ana.dimY + y) * ana.dimZ + z]; }
  CAnaDataqv ana;
  C3DPtBqv points;
};

TEST(Mark2DSeed, GoldensOfConnectedEdgeAndSurfaceMarking) {
  testsupport::MessageBoxRecorder boxes;
  int grown = 0;
  for (size_t i = 0; i < mark2dgoldens::kCases.size(); ++i) {
    const mark2dgoldens::Case& c = mark2dgoldens::kCases[i];
    SCOPED_TRACE(::testing::Message() << "case " << i << " op " << c.op << " volume " << c.volume << " plane "
                                      << c.plane << " u " << c.u << " v " << c.v);
    Bench b(mark2dgoldens::kVolumes.at(static_cast<size_t>(c.volume)));
    const std::vector<WORD> before = b.words();
    const auto mark = static_cast<unsigned short>(c.mark);
    int result = -99;
    switch (c.op) {
      case 0:
        result = b.points.markConnectPt2DMkMk(mark, c.plane, c.position, c.u, c.v, c.refGrey, c.tolerance);
        break;
      case 1:
        result = b.points.markConnectPt3DMkMk(mark, c.plane, c.u, c.v, c.tolerance);
        break;
      case 2:
        result = b.points.markEdgePt3DMk1(0, c.gradient);
        break;
      default:
        result = b.points.markSurfacePointsMk1(0);
        break;
    }
    EXPECT_EQ(result, c.result);
    const std::vector<WORD> after = b.words();
    ASSERT_EQ(after.size(), c.after.size());
    int wrong = 0;
    for (size_t k = 0; k < after.size(); ++k) wrong += after[k] != c.after[k];
    EXPECT_EQ(wrong, 0) << "voxels differing from the golden";
    size_t changed = 0;
    for (size_t k = 0; k < after.size(); ++k) changed += after[k] != before[k];
    if (changed > 1) ++grown;
  }
  // The goldens must exercise real growth, not only refusals.
  EXPECT_GT(grown, 20);
}

// Seeds of grey 0, marked seeds, seeds outside and unknown planes leave every word alone.
TEST(Mark2DSeed, RefusedSeedsAndPlanes) {
  std::vector<WORD> words(4 * 5 * 3, 60);
  Bench b(4, 5, 3, words);
  b.at(1, 2, 1) = 0;               // air
  b.at(2, 2, 1) = 0x2000 | 60;     // marked
  b.ana.planeX = 1, b.ana.planeY = 2, b.ana.planeZ = 1;
  b.points.getAnaDataRnd(false)->setCurrentViewPlane(10);
  const std::vector<WORD> before = b.words();
  struct Row {
    const char* name;
    int (*op)(C3DPtBqv&);
    int result;
    const char* message;
  };
  const Row rows[] = {
      {"slice, air", [](C3DPtBqv& p) { return p.markConnectPt2DMkMk(0x1000, 10, -1, 1, 2, -1, 10); }, 0, nullptr},
      {"slice, marked", [](C3DPtBqv& p) { return p.markConnectPt2DMkMk(0x1000, -1, -1, 2, 2, -1, 10); }, 0,
       "Tissue has been marked!?"},
      {"slice, outside", [](C3DPtBqv& p) { return p.markConnectPt2DMkMk(0x1000, 10, 1, 4, 0, -1, 10); }, 0, nullptr},
      {"slice, negative", [](C3DPtBqv& p) { return p.markConnectPt2DMkMk(0x1000, 12, 0, -1, INT_MIN, -1, 10); }, 0,
       nullptr},
      {"slice, far off", [](C3DPtBqv& p) { return p.markConnectPt2DMkMk(0x1000, 11, INT_MAX, INT_MAX, 0, -1, 3); },
       0, nullptr},
      {"slice, outside the reference", [](C3DPtBqv& p) { return p.markConnectPt2DMkMk(0x1000, 10, 0, 0, 0, 80, 5); },
       0, nullptr},
      {"slice, unknown plane gives the reference",
       [](C3DPtBqv& p) { return p.markConnectPt2DMkMk(0x1000, 13, 0, 0, 0, 77, 5); }, 77, nullptr},
      {"volume, air", [](C3DPtBqv& p) { return p.markConnectPt3DMkMk(0x1000, 10, 1, 2, 10); }, 0, nullptr},
      {"volume, marked", [](C3DPtBqv& p) { return p.markConnectPt3DMkMk(0x1000, 10, 2, 2, 10); }, 0, nullptr},
      {"volume, outside", [](C3DPtBqv& p) { return p.markConnectPt3DMkMk(0x1000, 12, 4, 3, 10); }, 0, nullptr},
      {"volume, unknown plane", [](C3DPtBqv& p) { return p.markConnectPt3DMkMk(0x1000, 3, 0, 0, 10); }, 0, nullptr},
      {"same 2D, air", [](C3DPtBqv& p) { return p.markSamePixel2DMkMk(0x1000, 10, 0, 1, 2, 10); }, 0, nullptr},
      {"same 2D, marked", [](C3DPtBqv& p) { return p.markSamePixel2DMkMk(0x1000, 10, 0, 2, 2, 10); }, 0, nullptr},
      {"same 2D, outside", [](C3DPtBqv& p) { return p.markSamePixel2DMkMk(0x1000, 11, 0, -3, 0, 10); }, 0, nullptr},
      {"same 2D, unknown plane", [](C3DPtBqv& p) { return p.markSamePixel2DMkMk(0x1000, 0, 0, 0, 0, 10); }, 0,
       nullptr},
      {"same 3D, air", [](C3DPtBqv& p) { return p.markSamePixel3DMk1(10, 1, 2, 10); }, 0, nullptr},
      {"same 3D, plane -1", [](C3DPtBqv& p) { return p.markSamePixel3DMk2(-1, 0, 0, 10); }, 0, nullptr},
      {"same 3D, outside", [](C3DPtBqv& p) { return p.markSamePixel3DMk2(12, 0, 3, 10); }, 0, nullptr},
      {"neighbours, unknown plane", [](C3DPtBqv& p) { return p.markNeighbor2DMk1(-1, 1, 1, 1, 0, 4095); }, 0,
       nullptr},
      {"neighbours, far off", [](C3DPtBqv& p) { return p.markNeighbor3DMk1(INT_MAX, INT_MIN, 0, 0, 4095); }, 0,
       nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(r.op(b.points), r.result);
    EXPECT_EQ(boxes.count(), r.message != nullptr ? 1u : 0u);
    if (r.message != nullptr && boxes.count() == 1) {
      EXPECT_EQ(boxes.last(), CString(r.message));
    }
    EXPECT_EQ(b.words(), before);
  }

  // Without voxels every operation gives 0.
  CAnaDataqv empty;
  C3DPtBqv points;
  for (CAnaDataqv* volume : {static_cast<CAnaDataqv*>(nullptr), &empty}) {
    points.m_pAnaData = volume;
    EXPECT_EQ(points.markConnectPt2DMkMk(0x1000, 10, 0, 0, 0, 5, 5), 0);
    EXPECT_EQ(points.markConnectPt3DMkMk(0x1000, 10, 0, 0, 5), 0);
    EXPECT_EQ(points.markSamePixel2DMkMk(0x1000, 10, 0, 0, 0, 5), 0);
    EXPECT_EQ(points.markSamePixel3DMk1(10, 0, 0, 5), 0);
    EXPECT_EQ(points.markNeighbor2DMkMk(0x1000, 10, 0, 0, 0, 0, 10), 0);
    EXPECT_EQ(points.markNeighbor3DMkMk(0, 0, 0, 0, 10, 0x1000), 0);
    EXPECT_EQ(points.markEdgePt3DMk1(0, 5), 0);
    EXPECT_EQ(points.markSurfacePointsMk1(0), 0);
  }
}

TEST(Mark2DSeed, SliceConnectedWindowAndTolerance) {
  // One row of greys along X in the coronal slice z = 1; the rest of the volume is 100.
  const int greys[] = {100, 101, 103, 100, 0, 100, 99};
  constexpr int nx = 7;
  std::vector<WORD> words(nx * 2 * 3, 100);
  Bench b(nx, 2, 3, words);
  for (int x = 0; x < nx; ++x) b.at(x, 0, 1) = static_cast<WORD>(greys[x]);
  for (int x = 0; x < nx; ++x) b.at(x, 1, 1) = 0;  // the slice's second row is air
  struct Row {
    int tolerance, refGrey;
    int result, keptTolerance;
    const char* marked;  // x of row y = 0 that get the mark
  };
  const Row rows[] = {
      {0, -1, 100, 0, "X.........."},        // tolerance 0: the seed's grey, 4-connected only
      {1, -1, 100, 1, "XX........."},        // 103 stops the run; air cuts off the far side
      {3, -1, 100, 3, "XXXX......."},        // window 97..103
      {5000, -1, 100, 4094, "XXXX......."},  // clamped tolerance, air still cuts
      {-4, 102, 0, 0, ""},                   // seed 100 lies outside 102 +- 0
      {2, 102, 102, 2, "XXXX......."},       // window around the reference: 100..104
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "tolerance " << r.tolerance << " ref " << r.refGrey);
    Bench c(nx, 2, 3, b.words());
    c.points.m_nGreyTolerance = -9;
    EXPECT_EQ(c.points.markConnectPt2DMkMk(0x2000, 10, 1, 0, 0, r.refGrey, r.tolerance), r.result);
    for (int x = 0; x < nx; ++x) {
      const bool expected = x < static_cast<int>(strlen(r.marked)) && r.marked[x] == 'X';
      EXPECT_EQ(c.at(x, 0, 1), expected ? 0x2000 | greys[x] : greys[x]) << "x " << x;
    }
    // Nothing outside the seed's slice moves.
    for (int x = 0; x < nx; ++x)
      for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(c.at(x, y, 0), 100);
        EXPECT_EQ(c.at(x, y, 2), 100);
      }
    if (*r.marked != 0) {
      EXPECT_EQ(c.points.m_nGreyTolerance, r.keptTolerance);
    }
  }
  // A reference above the top grey is capped in the result and the window.
  Bench top(2, 1, 1, {4095, 4094});
  EXPECT_EQ(top.points.markConnectPt2DMkMk(0x1000, 10, 0, 0, 0, 4095, 0), 4094);
  EXPECT_EQ(top.at(0, 0, 0), 0x1000 | 4095);
  EXPECT_EQ(top.at(1, 0, 0), 0x1000 | 4094);
}

TEST(Mark2DSeed, VolumeConnectedWindowAndFaces) {
  // Tolerance 0 gives the window g - 1 .. g: one level darker joins, one brighter does not.
  Bench b(3, 1, 4, {50, 49, 51, 50, 50, 50, 48, 50, 50, 0, 50, 50});
  b.ana.planeY = 0;
  EXPECT_EQ(b.points.markConnectPt3DMkMk(0x1000, 12, 0, 0, 0), 0);
  // Every voxel lies on a face (NY is 1), and the faces pass the mark on.
  EXPECT_EQ(b.words(), (std::vector<WORD>{0x1000 | 50, 0x1000 | 49, 51, 50, 0x1000 | 50, 0x1000 | 50, 48, 50,
                                          0x1000 | 50, 0, 50, 50}));
  EXPECT_EQ(b.points.m_nGreyTolerance, 0);
}

// Tissue that carries the mark already passes it on, as the seed does: a click grows every
// earlier region of that mark (in the slice, or in the volume) by the new window too. Other
// marks, air that carries the mark and, in a slice, other slices stay as they were.
TEST(Mark2DSeed, EarlierCarriersOfTheMarkGrowToo) {
  constexpr WORD C = 0x1000 | 70, O = 0x2000 | 70, A = 0x1000;  // carrier, other mark, marked air
  struct Row {
    const char* name;
    bool volume;  // markConnectPt3DMkMk, else markConnectPt2DMkMk in slice z = 0
    WORD z0[6], z1[6];
    const char* marked0;  // x of z = 0 and of z = 1 that gain the mark
    const char* marked1;
  };
  const Row rows[] = {
      {"slice, carrier", false, {50, 50, 0, C, 50, 50}, {90, 90, 0, C, 50, 90}, "XX..XX", "......"},
      {"slice, other mark", false, {50, 50, 0, O, 50, 50}, {90, 90, 0, C, 50, 90}, "XX....", "......"},
      {"slice, marked air", false, {50, 50, 0, A, 50, 50}, {90, 90, 0, C, 50, 90}, "XX....", "......"},
      {"volume, carrier in the other slice", true, {50, 50, 0, 90, 50, 50}, {90, 90, 0, C, 50, 90}, "XX..XX",
       "....X."},
      {"volume, other mark", true, {50, 50, 0, 90, 50, 50}, {90, 90, 0, O, 50, 90}, "XX....", "......"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Bench b(6, 1, 2, std::vector<WORD>(12, 0));
    for (int x = 0; x < 6; ++x) b.at(x, 0, 0) = r.z0[x], b.at(x, 0, 1) = r.z1[x];
    b.ana.planeZ = 0, b.ana.planeY = 0;
    if (r.volume) {
      EXPECT_EQ(b.points.markConnectPt3DMkMk(0x1000, 10, 0, 0, 0), 0);
    } else {
      EXPECT_EQ(b.points.markConnectPt2DMkMk(0x1000, 10, 0, 0, 0, -1, 0), 50);
    }
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(b.at(x, 0, 0), r.marked0[x] == 'X' ? r.z0[x] | 0x1000 : r.z0[x]) << "x " << x << " z 0";
      EXPECT_EQ(b.at(x, 0, 1), r.marked1[x] == 'X' ? r.z1[x] | 0x1000 : r.z1[x]) << "x " << x << " z 1";
    }
  }
}

TEST(Mark2DSeed, SameGreyMarking) {
  std::vector<WORD> words = {0, 10, 20, 30, 4000, 0x3000 | 20, 20, 0x1000, 25};
  // Tolerance 4094 in 3D marks every unmarked voxel of tissue and no air.
  {
    Bench b(1, 1, 9, words);
    b.ana.planeZ = 2;
    EXPECT_EQ(b.points.markSamePixel3DMk1(12, 0, 2, 4094), 1);
    EXPECT_EQ(b.words(), (std::vector<WORD>{0, 0x1000 | 10, 0x1000 | 20, 0x1000 | 30, 0x1000 | 4000, 0x3000 | 20,
                                            0x1000 | 20, 0x1000, 0x1000 | 25}));
    EXPECT_EQ(b.points.m_nGreyTolerance, 4094);
  }
  // A marked seed keeps its mark and the 3D marking goes on: 20 +- 5.
  {
    Bench b(1, 1, 9, words);
    EXPECT_EQ(b.points.markSamePixel3DMk2(12, 0, 5, 5), 1);
    EXPECT_EQ(b.words(), (std::vector<WORD>{0, 10, 0x2000 | 20, 30, 4000, 0x3000 | 20, 0x2000 | 20, 0x1000,
                                            0x2000 | 25}));
  }
  // 2D: the window max(g - t, 0) .. g + t reaches 0 but air stays unmarked; the seed is the
  // display slice's voxel.
  {
    Bench b(1, 1, 9, words);
    b.ana.planeZ = 1;
    EXPECT_EQ(b.points.markSamePixel2DMkMk(0x4000, 10, 0, 0, 0, 15), 1);
    EXPECT_EQ(b.words(), (std::vector<WORD>{0, 0x4000 | 10, 0x4000 | 20, 30, 4000, 0x3000 | 20, 0x4000 | 20, 0x1000,
                                            0x4000 | 25}));
    EXPECT_EQ(b.points.m_nGreyTolerance, 15);
  }
}

TEST(Mark2DSeed, NeighbourMarking) {
  // Centre (1, 1, 1) of a 3^3 volume; every neighbour qualifies by grey unless noted.
  struct Row {
    const char* name;
    int (*op)(C3DPtBqv&);
    int result;
    bool mixed;                  // the neighbours of (1, 1, 1) made various, else all 60
    std::vector<int> changedTo;  // x, y, z and the word after, per changed voxel
  };
  auto setUp = [](Bench& b) {
    b.at(2, 1, 1) = 50;           // x+1
    b.at(0, 1, 1) = 0x3000 | 50;  // x-1: Mk3
    b.at(1, 2, 1) = 0x5000 | 50;  // y+1: above Mk4
    b.at(1, 0, 1) = 0;            // y-1: air
    b.at(1, 1, 2) = 0x4000 | 50;  // z+1: Mk4
    b.at(1, 1, 0) = 90;           // z-1: outside 40..60
  };
  const Row rows[] = {
      {"2D coronal", [](C3DPtBqv& p) { return p.markNeighbor2DMkMk(0x2000, 10, 1, 1, 1, 40, 60); }, 1, true,
       {2, 1, 1, 0x2000 | 50}},
      {"2D current plane (axial), display slice",
       [](C3DPtBqv& p) { return p.markNeighbor2DMkMk(0x2000, -1, 1, -1, 1, 40, 95); }, 2, true,
       {2, 1, 1, 0x2000 | 50, 1, 1, 0, 0x2000 | 90}},
      {"2D Mk1 counts Mk3 and Mk4 too", [](C3DPtBqv& p) { return p.markNeighbor2DMk1(12, 1, 1, 1, 40, 60); }, 3, true,
       {2, 1, 1, 0x1000 | 50}},
      {"2D Mk2 counts above Mk4, not Mk4",
       [](C3DPtBqv& p) { return p.markNeighbor2DMk2(11, 1, 1, 1, 40, 60); }, 1, true, {}},
      {"3D six neighbours", [](C3DPtBqv& p) { return p.markNeighbor3DMk1(1, 1, 1, 0, 100); }, 2, true,
       {2, 1, 1, 0x1000 | 50, 1, 1, 0, 0x1000 | 90}},
      {"3D corner", [](C3DPtBqv& p) { return p.markNeighbor3DMkMk(0, 0, 0, 0, 100, 0x4000); }, 3, false,
       {1, 0, 0, 0x4000 | 60, 0, 0, 1, 0x4000 | 60, 0, 1, 0, 0x4000 | 60}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Bench b(3, 3, 3, std::vector<WORD>(27, 60));
    b.points.getAnaDataRnd(false)->setCurrentViewPlane(12);
    b.ana.planeY = 1;
    if (r.mixed) setUp(b);
    std::vector<WORD> expected = b.words();
    for (size_t k = 0; k + 4 <= r.changedTo.size(); k += 4)
      expected[static_cast<size_t>((r.changedTo[k] * 3 + r.changedTo[k + 1]) * 3 + r.changedTo[k + 2])] =
          static_cast<WORD>(r.changedTo[k + 3]);
    EXPECT_EQ(r.op(b.points), r.result);
    EXPECT_EQ(b.words(), expected);
  }
}

TEST(Mark2DSeed, EdgePointsOnSmoothTissueMarkNothing) {
  std::vector<WORD> words(5 * 4 * 3);
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<WORD>(200 + (i % 3));
  Bench b(5, 4, 3, words);
  b.ana.showMin2D = 150;
  EXPECT_EQ(b.points.markEdgePt3DMk1(0, 4), 1);
  EXPECT_EQ(b.words(), words);
}

// The edge search shows its progress over x for the Z and Y passes and over y for the X pass.
TEST(Mark2DSeed, EdgePointsShowTheirProgressPassByPass) {
  struct Watch : CProgressqv::Watcher {
    std::vector<std::string> seen;
    void shown(const CString& caption) override { seen.push_back(caption.toUtf8()); }
    void range(int low, int high) override { seen.push_back(std::to_string(low) + ".." + std::to_string(high)); }
    void position(int at) override { seen.push_back(std::to_string(at)); }
  } watch;
  Bench b(3, 4, 2, std::vector<WORD>(3 * 4 * 2, 200));
  CProgressqv::setWatcher(&watch);
  EXPECT_EQ(b.points.markEdgePt3DMk1(0, 4), 1);
  CProgressqv::setWatcher(nullptr);
  EXPECT_EQ(watch.seen, (std::vector<std::string>{"Finding edge points ...", "0..3", "0", "1", "2", "0", "1", "2", "0",
                                                  "1", "2", "3"}));
}

}  // namespace
