// Deleting, marking and toggling marked tissue per slice and per volume: scopes, planes,
// clamped positions and the words each operation leaves.
#include "anatomy/segmentation/3DPtB.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A 4 x 5 x 3 volume (sizes differ, so a swapped axis shows) whose words carry every mark
// code: code (x + y + z) % 6 of 0, Mk1, Mk2, Mk3, Mk4, 0x5000; grey 0 where
// (7x + 3y + z) % 5 == 0, else 100 + the word index.
constexpr int NX = 4, NY = 5, NZ = 3;

// Each Bench owns a fresh volume wired to its own points object, because the operations under test
// rewrite words in place. The current plane is 11 and the display slices are 2, 3 and 1 for x, y
// and z, so a call given -1 for both plane and position must land on x = 2; three different slice
// numbers expose a mix-up of axes.
struct Bench {
  Bench() {
    WORD* block = new WORD[NX * NY * NZ];
    for (int x = 0; x < NX; ++x)
      for (int y = 0; y < NY; ++y)
        for (int z = 0; z < NZ; ++z) {
          // Storage order is x outermost and z fastest. Voxel (1, 2, 0) has index (1 * 5 + 2) * 3
          // + 0 = 21, grey 121 since 13 % 5 is 3, and code 3, so its word is 0x3000 | 121. The
          // largest grey is 100 + 59 = 159, which never reaches the mark bits at 12 and above.
          const int i = (x * NY + y) * NZ + z;
          const int grey = (7 * x + 3 * y + z) % 5 == 0 ? 0 : 100 + i;
          block[i] = static_cast<WORD>(grey | (((x + y + z) % 6) << 12));
        }
    ana.setVoxels(block, NX, NY, NZ);
    ana.planeX = 2, ana.planeY = 3, ana.planeZ = 1;
    points.m_pAnaData = &ana;
    points.getAnaDataRnd(true)->anaData = &ana;
    points.getAnaDataRnd(false)->setCurrentViewPlane(11);
    // Snapshot taken before any operation runs; the tests work out their expected words from it.
    original = words();
  }
  // Returns a copy, so a result held by a test stays fixed while later operations change the
  // volume.
  std::vector<WORD> words() const { return std::vector<WORD>(ana.get3DPtData(), ana.get3DPtData() + NX * NY * NZ); }
  CAnaDataqv ana;
  C3DPtBqv points;
  std::vector<WORD> original;
};

// The mark sits in the top four bits and the grey in the low twelve: 0x3079 gives 3. WORD is
// unsigned, so the shift brings in no sign bits and needs no mask.
int codeOf(WORD w) { return w >> 12; }

// Whether voxel (x, y, z) lies in the slice: plane 10 z = p, 11 x = p, 12 y = p; plane 0 is
// the whole volume, plane -2 nothing.
bool inScope(int plane, int p, int x, int y, int z) {
  // p is ignored for plane 0, which is why the whole-volume rows can carry slice 0.
  switch (plane) {
    case 0:
      return true;
    case 10:
      return z == p;
    case 11:
      return x == p;
    case 12:
      return y == p;
    default:
      return false;
  }
}

// Each row runs one deletion on a fresh Bench, then every voxel is compared with a prediction
// built from scope, code set and grey. This catches words wrongly deleted as well as words wrongly
// kept.
TEST(Mark2D, DeletionByMarkCode) {
  using Op = std::function<int(C3DPtBqv&)>;
  struct Row {
    const char* name;
    Op op;
    int result;
    const char* message;  // nullptr: none
    // This is the scope expected after resolution, not the arguments passed: position 99 on plane
    // 10 is listed as slice NZ - 1 = 2, and -7 on plane 11 as slice 0.
    int plane, slice;     // the scope deleted in (0 volume, -2 none)
    unsigned codes;       // bit k: words of code k are deleted
    bool tissueOnly;      // only words of grey != 0
  };
  // Bits 0 to 5, one for each code in the fixture. Of the literal masks below, 0xE is codes 1, 2
  // and 3, and 0x31 is codes 0, 4 and 5.
  const unsigned all = 0x3F;
  // The variants differ on purpose in these rows. For an unknown plane, the Mk1, Mk3 and non-Mk1
  // forms return 1 silently, while the Mk2, Mks, non-Mk2 and code forms return 0 with a message.
  // Plane -1 means the current plane to deleteMk1Pt2D and deleteMkMPt2D, but is unknown to
  // deleteMk3Pt2D. The volume forms for Mk1, non-Mk1 and deleteMkedPt3D skip grey 0; the others
  // delete it too.
  const Row rows[] = {
      {"Mk1 coronal", [](C3DPtBqv& p) { return p.deleteMk1Pt2D(10, 2); }, 1, nullptr, 10, 2, 1u << 1, false},
      {"Mk1 current plane and slice", [](C3DPtBqv& p) { return p.deleteMk1Pt2D(-1, -1); }, 1, nullptr, 11, 2,
       1u << 1, false},
      {"Mk1 unknown plane", [](C3DPtBqv& p) { return p.deleteMk1Pt2D(13, 1); }, 1, nullptr, -2, 0, 0, false},
      {"Mk1 position past the axis is clamped", [](C3DPtBqv& p) { return p.deleteMk1Pt2D(10, 99); }, 1, nullptr, 10,
       NZ - 1, 1u << 1, false},
      {"Mk2 axial", [](C3DPtBqv& p) { return p.deleteMk2Pt2D(12, 4); }, 1, nullptr, 12, 4, 1u << 2, false},
      {"Mk2 unknown plane", [](C3DPtBqv& p) { return p.deleteMk2Pt2D(13, 0); }, 0, "Wrong view plane?!", -2, 0, 0,
       false},
      {"Mk3 takes -1 as unknown", [](C3DPtBqv& p) { return p.deleteMk3Pt2D(-1, 1); }, 1, nullptr, -2, 0, 0, false},
      {"Mk3 axial", [](C3DPtBqv& p) { return p.deleteMk3Pt2D(12, 2); }, 1, nullptr, 12, 2, 1u << 3, false},
      {"Mks sagittal", [](C3DPtBqv& p) { return p.deleteMksPt2D(11, 1); }, 1, nullptr, 11, 1, 0xE, false},
      {"Mks unknown plane", [](C3DPtBqv& p) { return p.deleteMksPt2D(9, 1); }, 0, "Wrong view plane?!", -2, 0, 0,
       false},
      {"non-Mk1 takes unmarked and Mk4 too", [](C3DPtBqv& p) { return p.deleteNonMk1Pt2D(12, 0); }, 1, nullptr, 12,
       0, all & ~(1u << 1), false},
      {"non-Mk1 unknown plane", [](C3DPtBqv& p) { return p.deleteNonMk1Pt2D(14, 0); }, 1, nullptr, -2, 0, 0, false},
      {"non-Mk2 coronal", [](C3DPtBqv& p) { return p.deleteNonMk2Pt2D(10, 0); }, 1, nullptr, 10, 0, all & ~(1u << 2),
       false},
      {"non-Mk2 unknown plane", [](C3DPtBqv& p) { return p.deleteNonMk2Pt2D(0, 0); }, 0, "Wrong view plane?!", -2, 0,
       0, false},
      {"non-Mks coronal", [](C3DPtBqv& p) { return p.deleteNonMksPt2D(10, 1); }, 1, nullptr, 10, 1, 0x31, false},
      {"non-Mks negative position is clamped", [](C3DPtBqv& p) { return p.deleteNonMksPt2D(11, -7); }, 1, nullptr,
       11, 0, 0x31, false},
      {"code Mk4 matching", [](C3DPtBqv& p) { return p.deleteMkMPt2D(0x4000, true, 11, 3); }, 1, nullptr, 11, 3,
       1u << 4, false},
      {"code Mk4 not matching", [](C3DPtBqv& p) { return p.deleteMkMPt2D(0x4000, false, -1, 0); }, 1, nullptr, 11, 0,
       all & ~(1u << 4), false},
      {"code unmarked matching", [](C3DPtBqv& p) { return p.deleteMkMPt2D(0, true, 12, 1); }, 1, nullptr, 12, 1, 1u,
       false},
      {"code unknown plane", [](C3DPtBqv& p) { return p.deleteMkMPt2D(0x1000, true, 15, 1); }, 0,
       "Wrong view plane?!", -2, 0, 0, false},
      {"volume Mk1, tissue only", [](C3DPtBqv& p) { return p.deleteMk1Pt3D(); }, 1, nullptr, 0, 0, 1u << 1, true},
      {"volume Mk2, grey 0 too", [](C3DPtBqv& p) { return p.deleteMk2Pt3D(); }, 1, nullptr, 0, 0, 1u << 2, false},
      {"volume Mks", [](C3DPtBqv& p) { return p.deleteMksPt3D(); }, 1, nullptr, 0, 0, 0xE, false},
      {"volume non-Mk1, tissue only", [](C3DPtBqv& p) { return p.deleteNonMk1Pt3D(); }, 1, nullptr, 0, 0,
       all & ~(1u << 1), true},
      {"volume non-Mk2", [](C3DPtBqv& p) { return p.deleteNonMk2Pt3D(); }, 1, nullptr, 0, 0, all & ~(1u << 2), false},
      {"volume non-Mks", [](C3DPtBqv& p) { return p.deleteNonMksPt3D(); }, 1, nullptr, 0, 0, 0x31, false},
      {"volume code Mk3", [](C3DPtBqv& p) { return p.deleteMkedPt3D(0x3000, true); }, 1, nullptr, 0, 0, 1u << 3,
       true},
      {"volume code not Mk3", [](C3DPtBqv& p) { return p.deleteMkedPt3D(0x3000, false); }, 1, nullptr, 0, 0,
       all & ~(1u << 3), true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Created anew for each row and before the operation runs, so the count covers this row's
    // messages alone.
    testsupport::MessageBoxRecorder boxes;
    Bench b;
    EXPECT_EQ(r.op(b.points), r.result);
    if (r.message != nullptr) {
      // ASSERT rather than EXPECT, because last() is only meaningful once a message was recorded.
      // A failure here leaves the whole test, so later rows do not run.
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString(r.message));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
    const std::vector<WORD> after = b.words();
    int deleted = 0;
    for (int x = 0; x < NX; ++x)
      for (int y = 0; y < NY; ++y)
        for (int z = 0; z < NZ; ++z) {
          const int i = (x * NY + y) * NZ + z;
          const WORD w = b.original[i];
          // Shifting the set right by the word's code brings that code's bit to position 0. Voxel
          // (1, 1, 0) holds 0x2000, code 2 with grey 0: the volume Mk2 row has codes 1 << 2 and
          // dooms it, whereas a tissueOnly row spares it whatever its codes.
          const bool doomed = inScope(r.plane, r.slice, x, y, z) && ((r.codes >> codeOf(w)) & 1u) != 0 &&
                              (!r.tissueOnly || (w & 0x0FFF) != 0);
          // Deletion clears the whole word, grey and mark together, not just the mark.
          EXPECT_EQ(after[i], doomed ? 0 : w) << "voxel " << x << " " << y << " " << z;
          // Words that were already 0, such as voxel (0, 0, 0), are not counted, since deleting
          // them proves nothing.
          deleted += doomed && w != 0;
        }
    // Without this check a row whose scope held no matching word would pass even if the operation
    // did nothing. Plane -2 is exempt, as nothing may change there.
    if (r.plane != -2) {
      EXPECT_GT(deleted, 0) << "the fixture should give this row something to delete";
    }
  }
}

// Checks marking and unmarking in the same way as the deletions, with the expected region given as
// a box. Reversed or empty ranges return 1 without a message and change nothing, while an unknown
// plane returns 0 with one.
TEST(Mark2D, MarkingCubesSlicesAndVolume) {
  using Op = std::function<int(C3DPtBqv&)>;
  struct Row {
    const char* name;
    Op op;
    int result;
    const char* message;
    bool set;
    WORD code;
    // Holds the region after clamping and halving. For mark3DRectMk1 with centre (2, 2, 1) and
    // sizes 3, 4, 1 the halves are 1, 2 and 0, giving x 1..3, y 0..4, z 1..1; an even size of 4
    // thus covers five voxels.
    int box[6];  // inclusive x, y, z ranges changed; x0 > x1: nothing
  };
  const Row rows[] = {
      {"cube Mk2 set", [](C3DPtBqv& p) { return p.markCubeMk2(1, 2, 0, 4, 1, 1, 1); }, 1, nullptr, true, 0x2000,
       {1, 2, 0, 4, 1, 1}},
      {"cube Mk2 unset", [](C3DPtBqv& p) { return p.markCubeMk2(0, 3, 1, 3, 0, 2, 0); }, 1, nullptr, false, 0x2000,
       {0, 3, 1, 3, 0, 2}},
      {"cube Mk3 unset", [](C3DPtBqv& p) { return p.markCubeMk3(0, 3, 0, 4, 0, 2, 0); }, 1, nullptr, false, 0x3000,
       {0, 3, 0, 4, 0, 2}},
      {"cube Mk1 bounds clamped", [](C3DPtBqv& p) { return p.markCubeMk1(-5, 99, -1, 2, 2, 50, 1); }, 1, nullptr,
       true, 0x1000, {0, 3, 0, 2, 2, 2}},
      {"cube Mk1 reversed X", [](C3DPtBqv& p) { return p.markCubeMk1(3, 1, 0, 4, 0, 2, 1); }, 1, nullptr, true,
       0x1000, {1, 0, 0, 0, 0, 0}},
      {"cube Mk1 empty Z", [](C3DPtBqv& p) { return p.markCubeMk1(0, 3, 0, 4, 2, 0, 1); }, 1, nullptr, true, 0x1000,
       {1, 0, 0, 0, 0, 0}},
      {"rect Mk1 halves", [](C3DPtBqv& p) { return p.mark3DRectMk1(2, 2, 1, 3, 4, 1, 1); }, 1, nullptr, true, 0x1000,
       {1, 3, 0, 4, 1, 1}},
      {"all Mk1 set", [](C3DPtBqv& p) { return p.markAllPtMk1(1); }, 1, nullptr, true, 0x1000, {0, 3, 0, 4, 0, 2}},
      {"all M1 set", [](C3DPtBqv& p) { return p.markM1AllPt(1); }, 1, nullptr, true, 0x1000, {0, 3, 0, 4, 0, 2}},
      {"all M1 unset", [](C3DPtBqv& p) { return p.markM1AllPt(0); }, 1, nullptr, false, 0x1000, {0, 3, 0, 4, 0, 2}},
      {"all Mk4 set", [](C3DPtBqv& p) { return p.markMkMkAllPt(0x4000, true); }, 1, nullptr, true, 0x4000,
       {0, 3, 0, 4, 0, 2}},
      {"all Mk4 unset", [](C3DPtBqv& p) { return p.markMkMkAllPt(0x4000, false); }, 1, nullptr, false, 0x4000,
       {0, 3, 0, 4, 0, 2}},
      {"slice Mk1 axial", [](C3DPtBqv& p) { return p.mk1AllPt2D(12, 2, 1); }, 1, nullptr, true, 0x1000,
       {0, 3, 2, 2, 0, 2}},
      {"slice Mk1 current plane, display slice", [](C3DPtBqv& p) { return p.mk1AllPt2D(-1, -1, 1); }, 1, nullptr,
       true, 0x1000, {2, 2, 0, 4, 0, 2}},
      {"slice Mk1 unknown plane", [](C3DPtBqv& p) { return p.mk1AllPt2D(9, 0, 1); }, 0, "Wrong paint plane", true,
       0x1000, {1, 0, 0, 0, 0, 0}},
      {"slice Mk1 coronal clamped", [](C3DPtBqv& p) { return p.mk1AllPt2D_Coronal(40, 1); }, 1, nullptr, true, 0x1000,
       {0, 3, 0, 4, 2, 2}},
      {"slice Mk2 sagittal unset", [](C3DPtBqv& p) { return p.mk2AllPt2D(11, 1, false); }, 1, nullptr, false, 0x2000,
       {1, 1, 0, 4, 0, 2}},
      {"slice Mk2 unknown plane", [](C3DPtBqv& p) { return p.mk2AllPt2D(20, 1, true); }, 0, "Wrong paint plane", true,
       0x2000, {1, 0, 0, 0, 0, 0}},
      {"slice Mk2 axial unset, clamped", [](C3DPtBqv& p) { return p.mk2AllPt2D_Axial(-30, 0); }, 1, nullptr, false,
       0x2000,
       {0, 3, 0, 0, 0, 2}},
      {"slice Mk3 sagittal gives 1", [](C3DPtBqv& p) { return p.mkMkAllPt2D(0x3000, 11, 3, true); }, 1, nullptr,
       true, 0x3000, {3, 3, 0, 4, 0, 2}},
      {"slice Mk3 unknown plane", [](C3DPtBqv& p) { return p.mkMkAllPt2D(0x3000, 1, 3, true); }, 0,
       "Wrong paint plane", true, 0x3000, {1, 0, 0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    testsupport::MessageBoxRecorder boxes;
    Bench b;
    EXPECT_EQ(r.op(b.points), r.result);
    EXPECT_EQ(boxes.count(), r.message != nullptr ? 1u : 0u);
    if (r.message != nullptr) {
      EXPECT_EQ(boxes.last(), CString(r.message));
    }
    const std::vector<WORD> after = b.words();
    int changed = 0;
    for (int x = 0; x < NX; ++x)
      for (int y = 0; y < NY; ++y)
        for (int z = 0; z < NZ; ++z) {
          const int i = (x * NY + y) * NZ + z;
          const WORD w = b.original[i];
          const bool in = x >= r.box[0] && x <= r.box[1] && y >= r.box[2] && y <= r.box[3] && z >= r.box[4] &&
                          z <= r.box[5];
          WORD expected = w;
          // Marking gives the code to unmarked tissue only; air (grey 0) is never marked.
          if (in && r.set && w < 0x1000 && (w & 0x0FFF) != 0) expected = static_cast<WORD>(w | r.code);
          // Unsetting removes only the matching code and keeps the grey: with code 0x1000, 0x1073
          // becomes 0x0073 and 0x2000 stays. Unlike setting, it also applies to grey 0, so voxel
          // (2, 3, 2), which holds 0x1000, becomes 0.
          if (in && !r.set && (w & 0xF000) == r.code) expected = static_cast<WORD>(w & 0x0FFF);
          EXPECT_EQ(after[i], expected) << "voxel " << x << " " << y << " " << z;
          // Counts real changes in the volume, so an operation that does nothing cannot satisfy
          // the check below.
          changed += after[i] != w;
        }
    if (r.box[0] <= r.box[1]) {
      EXPECT_GT(changed, 0) << "the fixture should give this row something to change";
    }
  }
}

// Pins down return values, which are not uniform: the axial and coronal forms of mkMkAllPt2D
// return the number of words changed, the sagittal form returns 1.
TEST(Mark2D, SliceMarkCountsAndCubeAroundCentre) {
  // A slice where 100 of the NX*NZ axial voxels are marked: set mode changes the others.
  {
    constexpr int n = 20, slab = 6;
    CAnaDataqv ana;
    WORD* block = new WORD[n * slab * n];
    for (int i = 0; i < n * slab * n; ++i) block[i] = 500;
    ana.setVoxels(block, n, slab, n);
    // Marks x = k % 20, z = k / 20 in slice y = 3, which fills z = 0..4 with 20 words each.
    // Writing through block after setVoxels relies on the volume using this same buffer; the reads
    // of block further down rely on it too.
    for (int k = 0; k < 100; ++k) block[((k % n) * slab + 3) * n + k / n] |= 0x2000;
    C3DPtBqv points;
    points.m_pAnaData = &ana;
    EXPECT_EQ(points.mkMkAllPt2D_Axial(0x1000, 3, true), n * n - 100);
    // Unsetting finds the 300 words that the call above marked; the 100 Mk2 words are left alone
    // by both calls.
    EXPECT_EQ(points.mkMkAllPt2D_Axial(0x1000, 3, false), n * n - 100);
    EXPECT_EQ(points.mkMkAllPt2D_Coronal(0x3000, 0, true), n * slab - 20);  // z = 0 holds 20 of the Mk2 words
    // The result is 1 although 110 of the 120 words at x = 2 are still unmarked: 6 at z = 0 and 4
    // more at y = 3 already carry a mark.
    EXPECT_EQ(points.mkMkAllPt2D_Sagittal(0x3000, 2, true), 1);
  }
  // The cube 8..12 on each axis around (10, 10, 10) with sizes 5.
  {
    constexpr int n = 14;
    CAnaDataqv ana;
    WORD* block = new WORD[n * n * n];
    for (int i = 0; i < n * n * n; ++i) block[i] = 70;
    ana.setVoxels(block, n, n, n);
    C3DPtBqv points;
    points.m_pAnaData = &ana;
    // Size 5 halves to 2, so each axis runs from 10 - 2 to 10 + 2. That is inside 0..13, so no
    // clamping takes part in this result.
    EXPECT_EQ(points.mark3DRectMk1(10, 10, 10, 5, 5, 5, 1), 1);
    for (int x = 0; x < n; ++x)
      for (int y = 0; y < n; ++y)
        for (int z = 0; z < n; ++z) {
          const bool in = x >= 8 && x <= 12 && y >= 8 && y <= 12 && z >= 8 && z <= 12;
          ASSERT_EQ(block[(x * n + y) * n + z], in ? 0x1000 + 70 : 70) << x << " " << y << " " << z;
        }
    // Far-off centres and sizes clamp instead of overflowing.
    EXPECT_EQ(points.mark3DRectMk1(INT32_MAX, INT32_MIN, 5, INT32_MAX, INT32_MAX, 0, 0), 1);
  }
}

// Toggling swaps unmarked and Mk1 tissue. Other codes and grey 0 stay as they are, even a grey 0
// word that carries Mk1, so a second toggle restores every word.
TEST(Mark2D, ReverseTogglesOnlyUnmarkedAndMk1) {
  struct Row {
    WORD before, after;
  };
  const Row rows[] = {{100, 0x1000 | 100}, {0x1000 | 100, 100}, {0x2000 | 100, 0x2000 | 100},
                      {0x3000 | 100, 0x3000 | 100}, {0x4000 | 100, 0x4000 | 100}, {0x5000 | 7, 0x5000 | 7},
                      {0, 0}, {0x1000, 0x1000}, {0x3000, 0x3000}};
  constexpr int count = static_cast<int>(sizeof rows / sizeof rows[0]);
  CAnaDataqv ana;
  WORD* block = new WORD[count];
  for (int i = 0; i < count; ++i) block[i] = rows[i].before;
  // With sizes 1, 1 and count, the word index equals z and the table maps straight onto the
  // volume.
  ana.setVoxels(block, 1, 1, count);
  C3DPtBqv points;
  points.m_pAnaData = &ana;
  EXPECT_EQ(points.reverseMarkPt3DMk1(), 1);
  for (int i = 0; i < count; ++i) EXPECT_EQ(block[i], rows[i].after) << i;
  EXPECT_EQ(points.reverseMarkPt3DMk1(), 1);
  for (int i = 0; i < count; ++i) EXPECT_EQ(block[i], rows[i].before) << i;

  // The slice form touches its slice only, takes no -1 plane, and clamps the position.
  Bench b;
  // This call must come before the clamped one, because the comparison after it expects an
  // untouched volume. The result is 1 even though nothing is toggled.
  EXPECT_EQ(b.points.reverseMarkPt2DMk1(-1, 1), 1);
  EXPECT_EQ(b.words(), b.original);
  EXPECT_EQ(b.points.reverseMarkPt2DMk1(12, 77), 1);
  const std::vector<WORD> after = b.words();
  for (int x = 0; x < NX; ++x)
    for (int y = 0; y < NY; ++y)
      for (int z = 0; z < NZ; ++z) {
        const int i = (x * NY + y) * NZ + z;
        const WORD w = b.original[i];
        WORD expected = w;
        // Position 77 clamps to y = 4. The exclusive or covers both directions: 0x0079 becomes
        // 0x1079 and back; codes above 1 are excluded, since flipping that bit would turn 2 into
        // 3.
        if (y == NY - 1 && (w & 0x0FFF) != 0 && (w >> 12) <= 1) expected = static_cast<WORD>(w ^ 0x1000);
        EXPECT_EQ(after[i], expected) << x << " " << y << " " << z;
      }
}

// Runs the same calls with no volume object and with a volume that was given no voxels; both must
// return 0.
TEST(Mark2D, NoVoxelsGiveZero) {
  testsupport::MessageBoxRecorder boxes;
  CAnaDataqv ana;
  C3DPtBqv points;
  // The cast gives both list elements the same type; a bare nullptr beside &ana would not let the
  // list type be deduced.
  for (CAnaDataqv* volume : {static_cast<CAnaDataqv*>(nullptr), &ana}) {
    points.m_pAnaData = volume;
    // Drops the message left by the cube call of the previous pass, which would otherwise break
    // the zero count below.
    boxes.clear();
    EXPECT_EQ(points.deleteMk1Pt2D(10, 0), 0);
    // Plane 13 is unknown and would normally raise a message, so the silence expected here means
    // the check for voxels comes before the check of the plane.
    EXPECT_EQ(points.deleteMk2Pt2D(13, 0), 0);
    EXPECT_EQ(points.deleteMkMPt2D(0x1000, true, 10, 0), 0);
    EXPECT_EQ(points.deleteNonMksPt3D(), 0);
    EXPECT_EQ(points.deleteMkedPt3D(0x1000, false), 0);
    EXPECT_EQ(points.markMkMkAllPt(0x1000, true), 0);
    EXPECT_EQ(points.markAllPtMk1(1), 0);
    EXPECT_EQ(points.mk1AllPt2D_Axial(0, 1), 0);
    EXPECT_EQ(points.mkMkAllPt2D_Sagittal(0x1000, 0, true), 0);
    EXPECT_EQ(points.reverseMarkPt2DMk1(10, 0), 0);
    EXPECT_EQ(points.reverseMarkPt3DMk1(), 0);
    EXPECT_EQ(boxes.count(), 0u);
    // Kept last because, unlike the calls above, it does report a message.
    EXPECT_EQ(points.markCubeMk3(0, 1, 0, 1, 0, 1, 1), 0);
    EXPECT_EQ(boxes.last(), CString("Mark empty cube"));
  }
}

}  // namespace
