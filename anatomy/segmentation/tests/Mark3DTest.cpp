// Picked points, cubes, grey erasure, mark ranges, the rays to the work mark and the refusals
// of the 3D mark layer, on small volumes built here.
#include "anatomy/segmentation/3DPtB.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Runs the 3D mark operations on small volumes built from formulas and compares return values,
// voxel words and message boxes with expectations worked out from the same formulas. A word holds
// the grey in its low 12 bits and the mark code in the top four, so grey 100 with kMk1 is 0x1064
// and a word of 0 is air. Vol owns the voxels and links a point set to them. Table rows that
// change voxels get a new Vol, so no row sees the marks of another.
constexpr WORD kMk1 = 0x1000, kMk2 = 0x2000, kMk4 = 0x4000;

// A point set over an nx x ny x nz volume whose words come from f(x, y, z); display window
// [shownLow, shownHigh].
struct Vol {
  // The default window 1..4000 shows every ramp value, so a test that gives no window is not
  // limited by visibility. The loops fill x slowest and z fastest, the layout that at() relies on.
  Vol(int nx, int ny, int nz, const std::function<WORD(int, int, int)>& f, int shownLow = 1, int shownHigh = 4000) {
    WORD* block = new WORD[static_cast<size_t>(nx) * ny * nz];
    for (int x = 0; x < nx; ++x)
      for (int y = 0; y < ny; ++y)
        for (int z = 0; z < nz; ++z) block[(x * ny + y) * nz + z] = f(x, y, z);
    ana.setVoxels(block, nx, ny, nz);
    ana.showMin2D = shownLow;
    ana.showMax2D = shownHigh;
    points.m_pAnaData = &ana;
  }
  // In a 4 x 4 x 4 volume (2, 1, 3) is word (2 * 4 + 1) * 4 + 3 = 39. The reference lets a test
  // plant single words after construction; the coordinates are not checked.
  WORD& at(int x, int y, int z) { return ana.get3DPtData()[(x * ana.dimY + y) * ana.dimZ + z]; }
  std::vector<WORD> words() const {
    return std::vector<WORD>(ana.get3DPtData(), ana.get3DPtData() + ana.dimX * ana.dimY * ana.dimZ);
  }
  CAnaDataqv ana;
  C3DPtBqv points;
};

// Starts at 100 and reaches 156 in a 5 x 5 x 5 volume, so a ramp voxel is neither air nor large
// enough to spill into the mark bits. Different voxels may share a grey: (0, 1, 0) and (0, 0, 3)
// are both 103.
WORD ramp(int x, int y, int z) { return static_cast<WORD>(100 + 10 * x + 3 * y + z); }

// Other tests build on these defaults: the solid block test, for example, sets no layer settings
// and relies on one layer, a layer limit and visible voxels only.
TEST(Mark3D, ConstructorSetsTheLayerSettings) {
  C3DPtBqv p;
  EXPECT_EQ(p.m_nMarkLayerMk1, 1u);
  EXPECT_EQ(p.m_bMarkLayerAll, 0);
  EXPECT_EQ(p.m_bMarkVisiblePtMk1, 1);
  EXPECT_EQ(p.setMarkLayerMk1(4), 1);
  EXPECT_EQ(p.setMarkVisiblePtMk1(0), 1);
  EXPECT_EQ(p.m_nMarkLayerMk1, 4u);
  EXPECT_EQ(p.m_bMarkVisiblePtMk1, 0);
}

// Without a volume, or with a volume without voxels, every operation refuses or does nothing.
TEST(Mark3D, WithoutVoxelDataNothingIsTouched) {
  // A null message means that the operation must stay silent; otherwise exactly one box with that
  // text is expected.
  struct Row {
    const char* name;
    std::function<int(C3DPtBqv&)> op;
    int result;
    const char* message;
  };
  // The 7s are sentinels: a refused pick must not write its output window.
  int window[2] = {7, 7};
  int range[2] = {0, 4095};
  // Starting at 9 makes the reset to 0 visible at the end of the test.
  int lo = 9, hi = 9;
  // The return value alone does not show that something was marked: the layer operations answer 1
  // even without voxels, while the picks, cubes and growths answer 0.
  const std::vector<Row> rows = {
      {"aggregate", [](C3DPtBqv& p) { return p.aggregatePtsMk1(0, 4095); }, 0, nullptr},
      {"qualify", [](C3DPtBqv& p) { return p.markMarkedQaulifyNeighbor3D(kMk1, 0, 4095); }, 0, nullptr},
      {"match", [](C3DPtBqv& p) { return p.marksMatchNeighbors3D(0, 4095, kMk1); }, 0, nullptr},
      {"cube find", [](C3DPtBqv& p) { return p.cubeFindConnectMk1(0, 2, 0, 2, 0, 2, 0, 0, 0, 0, 4095); }, 0, nullptr},
      {"cube pick", [&](C3DPtBqv& p) { return p.cubePickConnectMk1(0, 2, 0, 2, 0, 2, 0, 0, 0, 5, window); }, 0, nullptr},
      {"pick", [](C3DPtBqv& p) { return p.mark3DPtMk1(0, 0, 0); }, 0, "Can't mark wrong point"},
      {"pick range", [&](C3DPtBqv& p) { return p.mark3DPtMk1Range(0, 0, 0, range, 1); }, 0, nullptr},
      {"mk1 cube", [](C3DPtBqv& p) { return p.mk1Cube(0, 2, 0, 2, 0, 2, 1); }, 0, "Clean empty cube"},
      {"delete cube", [](C3DPtBqv& p) { return p.deleteCubePtMk1(0, 2, 0, 2, 0, 2, 1); }, 0, "Clean empty cube"},
      {"erase grey", [](C3DPtBqv& p) { return p.deleteMksPts3D(false, kMk1); }, 0, nullptr},
      {"range", [&](C3DPtBqv& p) { return p.getMkMkColorRange(&lo, &hi, kMk1); }, 0, nullptr},
      {"to mk4", [](C3DPtBqv& p) { return p.turnMkMkToMk4(kMk1, 0, 0, 0, 0, 4095, 2); }, 0, nullptr},
      {"non-mk to mk4", [](C3DPtBqv& p) { return p.turnNeighborNonMkToMk4(0, 0, 0, 0, 0, 4095, 2); }, 0, nullptr},
      {"all layers", [](C3DPtBqv& p) { return p.markAllDirectionLayerMk1(); }, 1, nullptr},
      {"all layers mk2", [](C3DPtBqv& p) { return p.markAllDirectionLayerMk2(2, true); }, 1, nullptr},
      {"clean mk1", [](C3DPtBqv& p) { return p.cleanAllDirectionLayerMk1(1, false); }, 1, nullptr},
      {"clean mk2", [](C3DPtBqv& p) { return p.cleanAllDirectionLayerMk2(1, false); }, 1, nullptr},
  };
  // Covers both ways of having no voxels: a null data pointer, and a data object that was never
  // given a block.
  for (const bool withVolume : {false, true}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(::testing::Message() << r.name << (withVolume ? " (empty volume)" : " (no volume)"));
      testsupport::MessageBoxRecorder boxes;
      CAnaDataqv empty;
      C3DPtBqv p;
      p.m_pAnaData = withVolume ? &empty : nullptr;
      // A successful cube growth stores the width of its grey range here, so an unchanged value
      // shows that the refusal came first.
      const int tolerance = p.m_nGreyTolerance;
      EXPECT_EQ(r.op(p), r.result);
      EXPECT_EQ(p.m_nGreyTolerance, tolerance);
      if (r.message) {
        // ASSERT leaves the test when the count is wrong, so last() is read only when a box was
        // recorded.
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last(), CString(r.message));
      } else {
        EXPECT_EQ(boxes.count(), 0u);
      }
    }
  }
  EXPECT_EQ(window[0], 7);
  EXPECT_EQ(lo, 0);  // the range outputs are reset before the refusal
  EXPECT_EQ(hi, 0);
}

// Seeds and starts outside the volume, and windows that cannot hold the seed, change nothing.
TEST(Mark3D, BadSeedsAreRefusedWithoutAChange) {
  // These rows need no result or message field: each refusal answers 0 and shows no box.
  struct Row {
    const char* name;
    std::function<int(C3DPtBqv&)> op;
  };
  int window[2] = {7, 7};
  // The seed (1, 1, 1) has grey 100 + 10 + 3 + 1 = 114, so the window 0..50 excludes it. The two
  // work mark operations want opposite starts: turnMkMkToMk4 refuses a start that already carries
  // a mark, and turnNeighborNonMkToMk4 refuses one that lacks the given mark.
  const std::vector<Row> rows = {
      {"cube seed x -1", [](C3DPtBqv& p) { return p.cubeFindConnectMk1(0, 4, 0, 4, 0, 4, -1, 1, 1, 0, 4095); }},
      {"cube seed z 4", [](C3DPtBqv& p) { return p.cubeFindConnectMk1(0, 4, 0, 4, 0, 4, 1, 1, 4, 0, 4095); }},
      {"cube high < low", [](C3DPtBqv& p) { return p.cubeFindConnectMk1(0, 4, 0, 4, 0, 4, 1, 1, 1, 200, 100); }},
      {"cube seed above window", [](C3DPtBqv& p) { return p.cubeFindConnectMk1(0, 4, 0, 4, 0, 4, 1, 1, 1, 0, 50); }},
      {"cube seed of air", [](C3DPtBqv& p) { return p.cubeFindConnectMk1(0, 4, 0, 4, 0, 4, 0, 0, 0, 0, 4095); }},
      {"pick cube y 9", [&](C3DPtBqv& p) { return p.cubePickConnectMk1(0, 4, 0, 4, 0, 4, 1, 9, 1, 5, window); }},
      {"to mk4 start x 4", [](C3DPtBqv& p) { return p.turnMkMkToMk4(kMk1, 4, 1, 1, 0, 4095, 3); }},
      {"to mk4 start marked", [](C3DPtBqv& p) { return p.turnMkMkToMk4(kMk1, 2, 2, 2, 0, 4095, 3); }},
      {"non-mk start y -2", [](C3DPtBqv& p) { return p.turnNeighborNonMkToMk4(0, 1, -2, 1, 0, 4095, 3); }},
      {"non-mk start without mark", [](C3DPtBqv& p) { return p.turnNeighborNonMkToMk4(kMk1, 1, 1, 1, 0, 4095, 3); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    testsupport::MessageBoxRecorder boxes;
    // Air at (0, 0, 0), Mk1 at (2, 2, 2), a ramp elsewhere.
    Vol v(4, 4, 4, [](int x, int y, int z) {
      // Only the origin has a coordinate sum of 0, so it is the one air voxel.
      if (x + y + z == 0) return WORD{0};
      return static_cast<WORD>(ramp(x, y, z) | (x == 2 && y == 2 && z == 2 ? kMk1 : 0));
    });
    // Taken after construction, so the Mk1 planted at (2, 2, 2) is part of the state that must
    // survive.
    const std::vector<WORD> before = v.words();
    const int tolerance = v.points.m_nGreyTolerance;
    EXPECT_EQ(r.op(v.points), 0);
    EXPECT_EQ(v.words(), before);
    EXPECT_EQ(v.points.m_nGreyTolerance, tolerance);
    EXPECT_EQ(boxes.count(), 0u);
  }
  EXPECT_EQ(window[0], 7);
}

TEST(Mark3D, CubeGrowthStaysInsideTheClampedCubeAndStoresTheTolerance) {
  // Uniform tissue 100: from a seed inside, the fill is the cube itself clipped to the volume
  // (the far ends are exclusive); a seed outside the cube gets Mk1 and grows nothing.
  struct Row {
    // The seed (4, 0, 2) lies in the cube and (0, 0, 0) outside it. Both are inside the volume, so
    // neither call is refused and both return 1.
    int seedX, seedY, seedZ;
    bool grows;
  };
  for (const Row& r : {Row{4, 0, 2, true}, Row{0, 0, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << r.seedX << "," << r.seedY << "," << r.seedZ);
    testsupport::MessageBoxRecorder boxes;
    Vol v(6, 5, 4, [](int, int, int) { return WORD{100}; });
    // With exclusive far ends, x 3..99 clips to 3..5, y -5..2 to 0..1 and z 1..4 to 1..3. A
    // growing seed therefore marks 3 * 2 * 3 = 18 voxels.
    EXPECT_EQ(v.points.cubeFindConnectMk1(3, 99, -5, 2, 1, 4, r.seedX, r.seedY, r.seedZ, 90, 110), 1);
    // The stored tolerance is the full width of the range, 110 - 90 = 20, and it is stored even
    // when nothing grows.
    EXPECT_EQ(v.points.m_nGreyTolerance, 20);
    for (int x = 0; x < 6; ++x)
      for (int y = 0; y < 5; ++y)
        for (int z = 0; z < 4; ++z) {
          const bool inCube = x >= 3 && y <= 1 && z >= 1;
          const bool seed = x == r.seedX && y == r.seedY && z == r.seedZ;
          EXPECT_EQ(v.at(x, y, z), ((inCube && r.grows) || seed) ? 100 | kMk1 : 100) << x << "," << y << "," << z;
        }
  }
}

TEST(Mark3D, PickedPointIsMarkedAndBecomesTheDilationSeed) {
  // The result is the grey without its mark code, so 120 | kMk2 returns 120. The warning depends
  // on that grey, which is why a bare mark warns just as air does.
  struct Row {
    WORD word;
    int result;
    WORD after;
    bool warned;
  };
  // Display window 50..150.
  const std::vector<Row> rows = {
      {120, 120, 120 | kMk1, false},          // visible tissue
      {300, 300, 300 | kMk1, true},           // brighter than the window: warned, still marked
      {0, 0, 0, true},                        // air: warned, never marked
      {120 | kMk2, 120, 120 | kMk2, false},   // another mark stays
      {kMk2, 0, kMk2, true},                  // a bare mark
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "word " << r.word);
    testsupport::MessageBoxRecorder boxes;
    Vol v(3, 3, 3, [](int, int, int) { return WORD{70}; }, 50, 150);
    // The voxel is planted in a field of 70, so the check on its neighbour (1, 1, 0) shows that a
    // pick touches one word only.
    v.at(2, 1, 0) = r.word;
    EXPECT_EQ(v.points.mark3DPtMk1(2, 1, 0), r.result);
    EXPECT_EQ(v.at(2, 1, 0), r.after);
    EXPECT_EQ(v.at(1, 1, 0), 70);
    // The seed moves to the picked voxel even when that voxel is air or keeps another mark.
    EXPECT_EQ(std::make_tuple(v.points.m_dilation.m_nSeedX, v.points.m_dilation.m_nSeedY, v.points.m_dilation.m_nSeedZ),
              std::make_tuple(2, 1, 0));
    // A single pick collapses the grey range to one value, so both ends equal the returned grey, 0
    // for air included.
    EXPECT_EQ(v.points.m_dilation.m_nGreyMax, r.result);
    EXPECT_EQ(v.points.m_dilation.m_nGreyMin, r.result);
    EXPECT_EQ(boxes.count(), r.warned ? 1u : 0u);
    if (r.warned) {
      EXPECT_EQ(boxes.last(), CString("Mark non-visible point"));
    }
  }
  testsupport::MessageBoxRecorder boxes;
  Vol v(3, 3, 3, ramp);
  // One coordinate is wrong in each pick: below zero on x, and equal to the extent on y and z, the
  // first index past the end.
  for (const auto& [x, y, z] : {std::make_tuple(-1, 0, 0), std::make_tuple(0, 3, 0), std::make_tuple(0, 0, 3)}) {
    EXPECT_EQ(v.points.mark3DPtMk1(x, y, z), 0);
    EXPECT_EQ(boxes.last(), CString("Can't mark wrong point"));
  }
  EXPECT_EQ(v.points.m_dilation.m_nSeedX, 0);
}

// The cube of the range pick is symmetric around the centre: radius r covers -r .. r.
TEST(Mark3D, RangePickMarksTheSymmetricCubeWithinBothWindows) {
  struct Row {
    int x, y, z, radius;
    int low, high;  // greyRange
    int shownLow, shownHigh;
    int centreX, centreY, centreZ;  // after clamping
  };
  // In the second row the range is 140..160 and radius 2 covers the whole volume. The centre has
  // grey 100 + 20 + 6 + 2 = 128, below the range, yet it is marked.
  const std::vector<Row> rows = {
      {2, 2, 2, 1, 0, 4095, 1, 4000, 2, 2, 2},
      {2, 2, 2, 2, 140, 4095, 1, 160, 2, 2, 2},  // both windows narrow the range
      {2, 2, 2, 0, 0, 4095, 1, 4000, 2, 2, 2},   // only the centre
      {9, -4, 2, 1, 0, 4095, 1, 4000, 4, 0, 2},  // a centre outside is clamped into the volume
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.x << "," << r.y << "," << r.z << " r" << r.radius);
    // A ramp with air at (1, 1, 1), so the window low of 0 never marks air.
    auto f = [](int x, int y, int z) { return x == 1 && y == 1 && z == 1 ? WORD{0} : ramp(x, y, z); };
    Vol v(5, 5, 5, f, r.shownLow, r.shownHigh);
    int range[2] = {r.low, r.high};
    const int centre = ramp(r.centreX, r.centreY, r.centreZ);
    EXPECT_EQ(v.points.mark3DPtMk1Range(r.x, r.y, r.z, range, r.radius), centre);
    // A neighbour must satisfy the requested range and the display window, so the effective range
    // is their intersection.
    const int low = std::max(r.low, r.shownLow), high = std::min(r.high, r.shownHigh);
    // Both extremes start from the centre, which counts even when its grey is outside the range.
    // In the second row they end at 128, the centre, and 156, the corner (4, 4, 4).
    int most = centre, least = centre;
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y)
        for (int z = 0; z < 5; ++z) {
          const WORD g = f(x, y, z);
          const bool near = std::abs(x - r.centreX) <= r.radius && std::abs(y - r.centreY) <= r.radius &&
                            std::abs(z - r.centreZ) <= r.radius;
          const bool isCentre = x == r.centreX && y == r.centreY && z == r.centreZ;
          const bool marks = g != 0 && (isCentre || (near && g >= low && g <= high));
          // The comma joins both updates into one statement, so the if guards the pair.
          if (marks && !isCentre) most = std::max<int>(most, g), least = std::min<int>(least, g);
          EXPECT_EQ(v.at(x, y, z), marks ? g | kMk1 : g) << x << "," << y << "," << z;
        }
    EXPECT_EQ(v.points.m_dilation.m_nGreyMax, most);
    EXPECT_EQ(v.points.m_dilation.m_nGreyMin, least);
    EXPECT_EQ(v.points.m_dilation.m_nSeedX, r.centreX);
    EXPECT_EQ(v.points.m_dilation.m_nSeedY, r.centreY);
  }
}

TEST(Mark3D, CubesMarkUnmarkAndDeleteWithClampedInclusiveEnds) {
  struct Row {
    const char* name;
    std::function<int(C3DPtBqv&)> op;
    // Works on the word before the call, so each row states its rule for every kind of word,
    // inside and outside the cube.
    std::function<WORD(WORD, bool)> expect;  // the word after, from the word before and "inside the cube"
  };
  // Inside the cube: x 2..3 (given as 2..9), y 0..1 (given as -3..1), z 1..3 (given as 1..3).
  auto inCube = [](int x, int y, int z) { return x >= 2 && y <= 1 && z >= 1; };
  // Unmarking a bare Mk1 leaves 0x1000 & 0x0FFF = 0, which is air. Deleting the others clears Mk2
  // words as well as unmarked tissue. The reversed range 3..2 selects nothing.
  const std::vector<Row> rows = {
      {"mark", [](C3DPtBqv& p) { return p.mk1Cube(2, 9, -3, 1, 1, 3, 1); },
       [](WORD w, bool in) { return in && w != 0 && w < 0x1000 ? static_cast<WORD>(w | kMk1) : w; }},
      {"unmark", [](C3DPtBqv& p) { return p.mk1Cube(2, 9, -3, 1, 1, 3, 0); },
       [](WORD w, bool in) { return in && (w & 0xF000) == kMk1 ? static_cast<WORD>(w & 0x0FFF) : w; }},
      {"delete Mk1", [](C3DPtBqv& p) { return p.deleteCubePtMk1(2, 9, -3, 1, 1, 3, 1); },
       [](WORD w, bool in) { return in && (w & 0xF000) == kMk1 ? WORD{0} : w; }},
      {"delete others", [](C3DPtBqv& p) { return p.deleteCubePtMk1(2, 9, -3, 1, 1, 3, 0); },
       [](WORD w, bool in) { return in && (w & 0xF000) != kMk1 ? WORD{0} : w; }},
      {"empty x range", [](C3DPtBqv& p) { return p.deleteCubePtMk1(3, 2, 0, 3, 0, 3, 0); },
       [](WORD w, bool) { return w; }},
  };
  // Words of every kind: air, tissue, Mk1, Mk2, a bare Mk1.
  auto f = [](int x, int y, int z) -> WORD {
    switch ((x + 2 * y + 3 * z) % 5) {
      case 0: return 0;
      case 1: return ramp(x, y, z);
      case 2: return static_cast<WORD>(ramp(x, y, z) | kMk1);
      case 3: return static_cast<WORD>(ramp(x, y, z) | kMk2);
      default: return kMk1;
    }
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Vol v(4, 4, 4, f);
    // An empty cube is not an error: the reversed range also returns 1.
    EXPECT_EQ(r.op(v.points), 1);
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 4; ++y)
        for (int z = 0; z < 4; ++z) EXPECT_EQ(v.at(x, y, z), r.expect(f(x, y, z), inCube(x, y, z))) << x << y << z;
  }
}

TEST(Mark3D, GreyErasureKeepsOnlyTheMarkCode) {
  // With matching true the words that carry the mark lose their grey; with false, all the others
  // do. Mark 0 stands for unmarked words.
  struct Row {
    bool matching;
    WORD mark;
  };
  auto f = [](int x, int y, int z) -> WORD {
    const WORD marks[] = {0, kMk1, kMk2, kMk4};
    return static_cast<WORD>(((x * 7 + y * 3 + z) % 4 == 0 ? 0 : ramp(x, y, z)) | marks[(x + y + z) % 4]);
  };
  for (const Row& r : {Row{false, kMk1}, Row{true, kMk4}, Row{true, 0}}) {
    SCOPED_TRACE(::testing::Message() << r.matching << " " << r.mark);
    Vol v(4, 3, 5, f);
    int expected = 0;
    // Counts words by mark code alone, so a word whose grey is already 0 is part of the returned
    // count although erasing does not change it.
    for (WORD w : v.words()) expected += ((w & 0xF000) == r.mark) == r.matching;
    EXPECT_EQ(v.points.deleteMksPts3D(r.matching, r.mark), expected);
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 3; ++y)
        for (int z = 0; z < 5; ++z) {
          const WORD w = f(x, y, z);
          const bool hit = ((w & 0xF000) == r.mark) == r.matching;
          // Erasing clears the low 12 bits and keeps the code: 0x2078 becomes 0x2000, and an
          // unmarked word becomes air.
          EXPECT_EQ(v.at(x, y, z), hit ? w & 0xF000 : w);
        }
  }
}

TEST(Mark3D, GreyRangeOfAMark) {
  Vol v(3, 3, 3, ramp);
  // OR adds the mark and keeps the grey: (0, 1, 2) stays 105 and (2, 2, 0) stays 126, the two ends
  // expected once the bare mark is gone.
  v.at(0, 1, 2) |= kMk2;
  v.at(2, 2, 0) |= kMk2;
  v.at(1, 1, 1) = kMk2;  // grey 0 counts too
  int lo = -1, hi = -1;
  EXPECT_EQ(v.points.getMkMkColorRange(&lo, &hi, kMk2), 1);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, ramp(2, 2, 0));
  // Plain assignment drops the mark as well, so this voxel leaves the range and the low end rises
  // from 0 to 105.
  v.at(1, 1, 1) = ramp(1, 1, 1);
  EXPECT_EQ(v.points.getMkMkColorRange(&lo, &hi, kMk2), 1);
  EXPECT_EQ(lo, ramp(0, 1, 2));
  EXPECT_EQ(hi, ramp(2, 2, 0));
  // A mark that no voxel carries.
  EXPECT_EQ(v.points.getMkMkColorRange(&lo, &hi, kMk1), 1);
  // With no voxel found, the low end is above the high end. That is how a caller can tell an empty
  // range, because the return value is 1 here too.
  EXPECT_EQ(lo, 4094);
  EXPECT_EQ(hi, 0);
}

// The rays reach `reach` voxels each way on every axis, clipped at the faces: a start near a
// face still covers the voxels between it and the face.
TEST(Mark3D, RaysMoveMarksToTheWorkMark) {
  const int n = 9;
  // Line voxels on the three axes through (2, 4, 6); everything else is tissue 100.
  auto onRays = [](int x, int y, int z, int reach) {
    const int d = std::abs(x - 2) + std::abs(y - 4) + std::abs(z - 6);
    const int axes = (x != 2) + (y != 4) + (z != 6);
    return axes <= 1 && d <= reach;
  };
  {
    SCOPED_TRACE("unmarked to Mk4 from a marked start");
    // Air at (2, 4, 8) and grey 500 at (5, 4, 6): outside the window, neither changes.
    auto f = [](int x, int y, int z) -> WORD {
      if (x == 2 && y == 4 && z == 8) return 0;
      if (x == 5 && y == 4 && z == 6) return 500;
      if (x == 2 && y == 7 && z == 6) return 100 | kMk2;
      return 100;
    };
    Vol v(n, n, n, f);
    // The start must carry the mark named in the call, otherwise the operation refuses. It keeps
    // Mk1 afterwards because only unmarked voxels turn.
    v.at(2, 4, 6) |= kMk1;
    EXPECT_EQ(v.points.turnNeighborNonMkToMk4(kMk1, 2, 4, 6, 0, 200, 5), 1);
    for (int x = 0; x < n; ++x)
      for (int y = 0; y < n; ++y)
        for (int z = 0; z < n; ++z) {
          const WORD w = (x == 2 && y == 4 && z == 6) ? (100 | kMk1) : f(x, y, z);
          const bool turns = onRays(x, y, z, 5) && w != 0 && w < 0x1000 && w <= 200;
          ASSERT_EQ(v.at(x, y, z), turns ? (w | kMk4) : w) << x << "," << y << "," << z;
        }
    EXPECT_EQ(v.at(0, 4, 6), 100 | kMk4);  // the ray towards x = 0 reaches the face
    // This voxel lies behind the grey 500 at x = 5, so a voxel that does not qualify is passed
    // over and does not end the ray.
    EXPECT_EQ(v.at(7, 4, 6), 100 | kMk4);
    EXPECT_EQ(v.at(8, 4, 6), 100);          // beyond the reach
  }
  {
    SCOPED_TRACE("Mk1 to Mk4 from an unmarked start");
    // Mk1 sits where the coordinate sum is odd. The start has the even sum 12, so on its rays the
    // voxels at distance 1 and 3 carry Mk1 and those at distance 2 do not: (3, 4, 6) turns while
    // (4, 4, 6) stays.
    auto f = [](int x, int y, int z) -> WORD {
      const WORD g = (x == 4 && y == 4 && z == 6) ? 300 : 100;
      return static_cast<WORD>(g | ((x + y + z) % 2 ? kMk1 : 0) | (x == 2 && y == 0 && z == 6 ? kMk2 : 0));
    };
    Vol v(n, n, n, f);
    v.at(2, 4, 6) = 100;
    // Recorded after the start has been set, so the expectations below use the words the operation
    // really saw.
    const std::vector<WORD> before = v.words();
    EXPECT_EQ(v.points.turnMkMkToMk4(kMk1, 2, 4, 6, 50, 200, 3), 1);
    for (int x = 0; x < n; ++x)
      for (int y = 0; y < n; ++y)
        for (int z = 0; z < n; ++z) {
          const WORD w = before[static_cast<size_t>((x * n + y) * n + z)];
          const bool turns = onRays(x, y, z, 3) && (w & 0xF000) == kMk1 && (w & 0x0FFF) >= 50 && (w & 0x0FFF) <= 200;
          // The work mark replaces the old code and is not added to it: 0x1064 becomes 0x4064,
          // where a plain OR would give 0x5064.
          ASSERT_EQ(v.at(x, y, z), turns ? ((w & 0x0FFF) | kMk4) : w) << x << "," << y << "," << z;
        }
  }
}

TEST(Mark3D, CubePickWritesTheSeedWindowWithoutGrowing) {
  struct Row {
    WORD seed;
    int tolerance;
    int stored;
    WORD after;
  };
  // Tolerances above 4094 are cut to 4094. A seed of air or with another mark is not refused, but
  // its word stays as it was.
  for (const Row& r : {Row{300, 20, 20, 300 | kMk1}, Row{300, 5000, 4094, 300 | kMk1}, Row{0, 10, 10, 0},
                       Row{300 | kMk2, 4095, 4094, 300 | kMk2}}) {
    SCOPED_TRACE(::testing::Message() << r.seed << " " << r.tolerance);
    Vol v(5, 5, 5, [](int, int, int) { return WORD{300}; });
    v.at(1, 2, 3) = r.seed;
    int window[2] = {0, 0};
    EXPECT_EQ(v.points.cubePickConnectMk1(-4, 99, -4, 99, -4, 99, 1, 2, 3, r.tolerance, window), 1);
    EXPECT_EQ(v.points.m_nGreyTolerance, r.stored);
    const int g = r.seed & 0x0FFF;
    // The window is not clamped to the grey range: seed 300 with tolerance 4094 gives -3794..4394,
    // and seed 0 with tolerance 10 gives -10..10.
    EXPECT_EQ(window[0], g - r.stored);
    EXPECT_EQ(window[1], g + r.stored);
    // Every word left at the fill value counts as unchanged. The seed differs from 300 in each
    // row, by its grey or its mark, so the total must be exactly 1.
    int changed = 0;
    for (WORD w : v.words()) changed += w != 300;
    EXPECT_EQ(v.at(1, 2, 3), r.after);
    EXPECT_EQ(changed, 1);  // only the seed word differs from the fill
  }
}

// Scan-line cases of the layer marks, each on a 1 x 1 x 8 volume walked from the back (z up);
// display window 50..150.
TEST(Mark3D, LayerWalksOfOneLine) {
  struct Row {
    const char* name;
    std::vector<WORD> line;
    unsigned layers;
    int all, visible;
    std::vector<WORD> after;
  };
  const WORD b = 900;  // brighter than the window
  // In the first row the 900 is skipped without using up a layer, so 80 and 90 are the two layers.
  // In the second it uses one, which leaves 90 unmarked. With no limit the walk ignores the layer
  // count of 1 and goes on past the air and the bright voxel.
  const std::vector<Row> rows = {
      {"skips a bright first voxel", {0, b, 80, 90, 100, 0, 0, 0}, 2, 0, 1, {0, b, 80 | kMk1, 90 | kMk1, 100, 0, 0, 0}},
      {"bright voxel counts when not visible only", {0, b, 80, 90, 0, 0, 0, 0}, 2, 0, 0,
       {0, b | kMk1, 80 | kMk1, 90, 0, 0, 0, 0}},
      {"a marked voxel is a layer", {0, 80 | kMk2, 90, 100, 0, 0, 0, 0}, 2, 0, 1, {0, 80 | kMk2, 90 | kMk1, 100, 0, 0, 0, 0}},
      {"no limit", {0, 80, 0, 90, b, 100, 0, 0}, 1, 1, 1, {0, 80 | kMk1, 0, 90 | kMk1, b, 100 | kMk1, 0, 0}},
      {"zero layers act as one", {60, 70, 0, 0, 0, 0, 0, 0}, 0, 0, 1, {60 | kMk1, 70, 0, 0, 0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Only z varies, so the volume is a single line and the table reads in walking order.
    Vol v(1, 1, 8, [&](int, int, int z) { return r.line[static_cast<size_t>(z)]; }, 50, 150);
    v.points.setMarkLayerMk1(r.layers);
    v.points.m_bMarkLayerAll = r.all;
    v.points.setMarkVisiblePtMk1(r.visible);
    EXPECT_EQ(v.points.markBackLayerMk1(), 1);
    EXPECT_EQ(v.words(), r.after);
  }
}

// One layer from all six faces of a solid block in the display window marks its outer shell.
TEST(Mark3D, AllDirectionLayerOfASolidBlockIsItsShell) {
  const int nx = 7, ny = 6, nz = 5;
  auto inBlock = [](int x, int y, int z) { return x >= 1 && x <= 5 && y >= 1 && y <= 4 && z >= 1 && z <= 3; };
  // The block keeps a margin of air on every side, so each walk has to cross air before it meets
  // tissue.
  Vol v(nx, ny, nz, [&](int x, int y, int z) { return inBlock(x, y, z) ? WORD{100} : WORD{0}; }, 50, 150);
  EXPECT_EQ(v.points.markAllDirectionLayerMk1(), 1);
  for (int x = 0; x < nx; ++x)
    for (int y = 0; y < ny; ++y)
      for (int z = 0; z < nz; ++z) {
        // The block has 5 * 4 * 3 = 60 voxels and an inner core of 3 * 2 * 1 = 6, so 54 are
        // marked. Edges and corners are met from several faces, but a voxel that is already marked
        // counts as the layer, so later walks go no deeper.
        const bool shell = inBlock(x, y, z) && (x == 1 || x == 5 || y == 1 || y == 4 || z == 1 || z == 3);
        EXPECT_EQ(v.at(x, y, z), inBlock(x, y, z) ? (shell ? 100 | kMk1 : 100) : 0) << x << y << z;
      }
  // Cleaning one Mk1 layer from every face takes the shell's marks off again.
  EXPECT_EQ(v.points.cleanAllDirectionLayerMk1(1, false), 1);
  // Any mark code makes a word at least 0x1000, so this bound shows that no mark is left.
  for (WORD w : v.words()) EXPECT_LT(w, 0x1000);
}

}  // namespace
