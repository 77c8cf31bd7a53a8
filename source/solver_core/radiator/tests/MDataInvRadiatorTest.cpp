// The radiator beams: sizes, re-sizing, deep copies, the pick check, the direction table and
// the memory check before the store is allocated.
#include "source/solver_core/radiator/MDataInvRadiator.h"

#include "platform/testsupport/TestSupport.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>
#include <tuple>

// Two unit vectors lie on one line through the origin exactly when the size of their dot product
// is 1, so one comparison per pair finds both a repeated direction and its reverse.
TEST(MDataInvRadiator, DirectionsAreDistinctUnitVectorsOfAHemisphere) {
  // Python: the lattice directions, each of d and -d once, without the zero vector.
  struct {
    // For n = 4 the 64 lattice points make 32 pairs, and the 4 pairs with all values at 1/3 run
    // parallel to the corners, which leaves 28. For n = 5 the 62 pairs lose 13 in the same way,
    // giving 49. A single value per axis yields no direction.
    int64_t n, count;
  } cases[] = {{2, 4}, {3, 13}, {4, 28}, {5, 49}, {9, 289}, {1, 0}};
  for (const auto& c : cases) {
    const auto dirs = CMDataInvRadiator::radiatorDirections(c.n);
    EXPECT_EQ(static_cast<int64_t>(dirs.size()), c.count) << c.n;
    for (size_t i = 0; i < dirs.size(); ++i) {
      const auto& d = dirs[i];
      EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0, 1e-12);
      for (size_t j = 0; j < i; ++j) {
        const double dot = d[0] * dirs[j][0] + d[1] * dirs[j][1] + d[2] * dirs[j][2];
        EXPECT_LT(std::fabs(dot), 1.0 - 1e-9) << "a direction twice (or its reverse)";
      }
    }
  }
}

// The table as a search of the list so far makes it, direction by direction in lattice order:
// the reference for the one-look-up construction.
std::vector<std::array<double, 3>> searchedDirections(int64_t n) {
  // The callers must pass n of at least 2, because value() divides by n - 1. For n = 5, index 3
  // gives -1 + 6/4 = 0.5.
  std::vector<std::array<double, 3>> out;
  auto value = [n](int64_t i) { return -1.0 + 2.0 * static_cast<double>(i) / static_cast<double>(n - 1); };
  auto same = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::fabs(a[0] - b[0]) < 1e-12 && std::fabs(a[1] - b[1]) < 1e-12 && std::fabs(a[2] - b[2]) < 1e-12;
  };
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j)
      for (int64_t k = 0; k < n; ++k) {
        std::array<double, 3> d = {value(i), value(j), value(k)};
        const double norm = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // The zero vector is a lattice point only for odd n, and it has to go before the division
        // by its norm.
        if (norm < 1e-12) continue;
        for (double& x : d) x /= norm;
        // The first component that is not zero decides which of d and -d stays: (0, -1, 1) has
        // lead -1 and is dropped, while (0, 1, -1) is kept.
        const double lead = std::fabs(d[0]) > 1e-12 ? d[0] : (std::fabs(d[1]) > 1e-12 ? d[1] : d[2]);
        if (lead < 0.0) continue;
        bool seen = false;
        // The first of several parallel points wins: for n = 5, (0.5, 0.5, 0.5) is met before (1,
        // 1, 1), which is then skipped. Searching the whole list for each point is slow, so this
        // reference suits small n.
        for (const auto& e : out) seen = seen || same(e, d);
        if (!seen) out.push_back(d);
      }
  return out;
}

TEST(MDataInvRadiator, DirectionsAreThoseOfTheSearchedListInItsOrder) {
  for (int64_t n = 2; n <= 16; ++n) {
    const auto dirs = CMDataInvRadiator::radiatorDirections(n);
    const auto want = searchedDirections(n);
    ASSERT_EQ(dirs.size(), want.size()) << n;
    // The doubles are compared exactly, so the table must match the reference in its order and in
    // its rounding, not just within a tolerance.
    for (size_t i = 0; i < dirs.size(); ++i) ASSERT_EQ(dirs[i], want[i]) << "n " << n << ", direction " << i;
  }
  // The dialog's largest lattice, and the table's own limit.
  EXPECT_EQ(CMDataInvRadiator::radiatorDirections(181).size(), 2457793u);
  EXPECT_TRUE(CMDataInvRadiator::radiatorDirections(1001).empty());
}

TEST(MDataInvRadiator, SizesAndReSizing) {
  CMDataInvRadiatorqv data;
  ASSERT_EQ(data.initSrcRadSnsLfB(100, 3, 8), 1);
  EXPECT_EQ(data.m_nRadiators, 13);
  CSrcRadSnsBeamqv* first = data.getVxlSnsLfPt();
  EXPECT_EQ(data.getVxlSnsLf4VxlID(99)->count, 13);
  EXPECT_EQ(data.getVxlSnsLf4VxlID(99)->beams[12].count, 8);
  ASSERT_EQ(data.initSrcRadSnsLfB(100, 3, 12), 1);
  EXPECT_EQ(data.getVxlSnsLfPt(), first) << "the voxel records are kept";
  EXPECT_EQ(data.getVxlSnsLf4VxlID(5)->beams[0].count, 12);
  EXPECT_EQ(data.getVxlSnsLf4VxlID(100), nullptr);
  // -1 stands for the current voxel, which is voxel 0 after sizing.
  EXPECT_EQ(data.getVxlSnsLf4VxlID(-1), data.getVxlSnsLf4VxlID(0));
  // These two steps depend on their order: back from voxel 0 wraps to 99, then forward from 99
  // wraps to 0.
  EXPECT_EQ(data.nextVoxID(0), 99);
  EXPECT_EQ(data.nextVoxID(1), 0);
  for (const auto& [v, n, m] : {std::tuple{0, 3, 8}, std::tuple{10, 0, 8}, std::tuple{10, 3, 0}})
    EXPECT_EQ(data.initSrcRadSnsLfB(v, n, m), 0);
  // The refused calls above leave the 13 directions of n = 3 in place, so index 0 is still valid
  // and 13 is the first one outside.
  const double* d = data.getRadDirection(0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(data.getRadDirection(13), nullptr);

  CGrid3D grid;
  grid.width = grid.height = grid.depth = 3;
  ASSERT_EQ(data.setGrid3D(&grid), 1);
  // The flag is raised by hand so that the 0 expected below can only come from the sizing call.
  data.m_bGridValid = 1;
  ASSERT_EQ(data.initSrcRadSnsLfB(28, 2, 4), 1);
  EXPECT_EQ(data.m_bGridValid, 0) << "27 grid points for 28 voxels";
}

TEST(MDataInvRadiator, PickCheckBeamsAndDeepCopies) {
  CMDataInvRadiatorqv data;
  ASSERT_EQ(data.initSrcRadSnsLfB(4, 2, 8), 1);
  // With m = 8 the forward sensor count must be strictly larger: 8 is refused and 9 is accepted.
  for (const auto& [forward, ok] : {std::pair{6, 0}, std::pair{8, 0}, std::pair{9, 1}}) {
    data.m_nFwdSns = forward;
    EXPECT_EQ(data.checkInitPickBuff(), ok) << forward;
  }
  // This reference points into the store of data and is read again at the end, so data must not be
  // re-sized in between.
  CRadSnsBeamqv& beam = data.getVxlSnsLf4VxlID(1)->beams[2];
  ASSERT_EQ(beam.setLfB(0, 3.0), 1);
  ASSERT_EQ(beam.setLfB(1, -4.0), 1);
  CRadSnsBeamqv two;
  ASSERT_EQ(two.initSnsBeam(2), 1);
  two.setLfB(0, 3.0);
  two.setLfB(1, -4.0);
  ASSERT_EQ(two.computSnsBeamRms(), 1);
  // (9 + 16) / 2 = 12.5 under the root: the mean is taken over the two entries.
  EXPECT_DOUBLE_EQ(two.rms, std::sqrt(12.5));
  EXPECT_EQ(two.getSnsLfB(2), 0.0);
  EXPECT_EQ(two.setLfB(2, 1.0), 0);
  ASSERT_EQ(two.applyGain2LfB(2.0), 1);
  EXPECT_EQ(two.getSnsLfB(1), -8.0);

  CFISrcSnsLf lf;
  // The default flag is 1, so a 0 found in the copy shows that the flag was carried over.
  lf.inUse = 0;
  ASSERT_EQ(data.getVxlSnsLf4VxlID(1)->copySrcSnsLf(&lf), 1);
  CMDataInvRadiatorqv copy(data);
  EXPECT_NE(copy.getVxlSnsLfPt(), data.getVxlSnsLfPt());
  EXPECT_NE(copy.getVxlSnsLf4VxlID(1)->beams, data.getVxlSnsLf4VxlID(1)->beams);
  EXPECT_EQ(copy.getVxlSnsLf4VxlID(1)->beams[2].getSnsLfB(1), -4.0);
  EXPECT_EQ(copy.getVxlSnsLf4VxlID(1)->inUse, 0);
  copy.getVxlSnsLf4VxlID(1)->beams[2].setLfB(1, 7.0);
  EXPECT_EQ(beam.getSnsLfB(1), -4.0) << "no shared beams";
}

TEST(MDataInvRadiator, AStoreBeyondTheMemoryIsRefusedBeforeAllocating) {
  // The recorder has to exist before the call whose message it counts.
  testsupport::MessageBoxRecorder boxes;
  CMDataInvRadiatorqv data;
  EXPECT_EQ(data.initSrcRadSnsLfB(int64_t{1} << 40, 9, 36), 0);
  ASSERT_EQ(boxes.count(), 1u);
  // The fixed part of the message is 42 characters long, including the space after the colon; only
  // that part is compared.
  EXPECT_EQ(boxes.last().Left(42), CString("Not enough memory for the radiator beams: "));
  EXPECT_EQ(data.getVxlSnsLfPt(), nullptr);
}

// The closed-form count is the size of the table, and large lattices are weighed from it before
// any table is made: n = 1000 (475311196 directions, counted independently by brute force and
// Moebius inversion) with beams too large for any memory is refused at once.
TEST(MDataInvRadiator, DirectionCountIsKnownBeforeTheTableIsMade) {
  for (int64_t n = 2; n <= 40; ++n)
    ASSERT_EQ(CMDataInvRadiator::radiatorCount(n), static_cast<int64_t>(CMDataInvRadiator::radiatorDirections(n).size()))
        << n;
  EXPECT_EQ(CMDataInvRadiator::radiatorCount(181), 2457793);
  EXPECT_EQ(CMDataInvRadiator::radiatorCount(1000), 475311196);
  EXPECT_EQ(CMDataInvRadiator::radiatorCount(1), 0);
  EXPECT_EQ(CMDataInvRadiator::radiatorCount(1001), 0);
  testsupport::MessageBoxRecorder boxes;
  CMDataInvRadiatorqv data;
  // At three doubles per direction the table alone would take about 11.4 GB, so the refusal has to
  // come from the count.
  EXPECT_EQ(data.initSrcRadSnsLfB(1, 1000, int64_t{1} << 30), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().Left(42), CString("Not enough memory for the radiator beams: "));
  EXPECT_EQ(data.getVxlSnsLfPt(), nullptr);
}
