/*
 * Checks operations that act on a whole set: sorting by a column key, the common offset and
 * rotation, and fitting the head sphere and dipoles to an MRI volume. The sort tests label or
 * number the dipoles before sorting and then compare the order of the slots. The fit tests use
 * coordinates whose results can be worked out by hand. Repeated fits depend on the raw positions
 * kept in each dipole, which one test proves by moving a dipole between two fits.
 */
#include "source/dipole/DipoleFace.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A null slot becomes "-", so a comparison also fixes where the gaps are.
std::vector<std::string> labels(const CDipoleFace& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.totalDipoles; ++i) out.push_back(s.dipoles[i] ? s.dipoles[i]->label.toUtf8() : "-");
  return out;
}

}  // namespace

// Each column key sorts by its own field; equal keys keep their order (0.1 is not a float, and
// still two dipoles of 0.1 ms stay as they were).
TEST(DipoleSort, EachKeyAscendingAndStable) {
  struct Case {
    int key;
    std::vector<double> values;
    std::vector<std::string> order;
  } cases[] = {
      {0, {3, 1, 2}, {"b", "c", "a"}},
      {0, {2, 1, 2}, {"b", "a", "c"}},
      {1, {30, 10, 20}, {"b", "c", "a"}},
      {1, {0.1, 0.1, 0.05}, {"c", "a", "b"}},
      {1, {0.5, 0.5, 0.5}, {"a", "b", "c"}},
      {2, {1, -1, 0}, {"b", "c", "a"}},
      {3, {1, -1, 0}, {"b", "c", "a"}},
      {4, {1, -1, 0}, {"b", "c", "a"}},
      {5, {1, -1, 0}, {"b", "c", "a"}},
      {6, {1, -1, 0}, {"b", "c", "a"}},
      {7, {1, -1, 0}, {"b", "c", "a"}},
      {8, {1, -1, 0}, {"b", "c", "a"}},
      {9, {1, -1, 0}, {"b", "c", "a"}},
      // Keys that float cannot tell apart are still ordered.
      {1, {100.00000001, 100.0, 99.0}, {"c", "b", "a"}},
      {10, {3, 2, 1}, {"a", "b", "c"}},
      {-1, {3, 2, 1}, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " first " << c.values[0]);
    CDipoleFaceqv s;
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
      s.addDipole();
      CDipolesqv* d = s.dipoles[i];
      d->label = names[i];
      const double v = c.values[static_cast<size_t>(i)];
      // Puts the test value into the field that the key should sort by. Keys 2 to 4 map to
      // position[0..2] and keys 5 to 7 to orientation[0..2]. The unknown keys 10 and -1 fall to
      // latency, where 3, 2, 1 would sort to c, b, a; the expected a, b, c shows that they sort
      // nothing.
      switch (c.key) {
        case 0: d->number = static_cast<int>(v); break;
        case 2: case 3: case 4: d->position[c.key - 2] = v; break;
        case 5: case 6: case 7: d->orientation[c.key - 5] = v; break;
        case 8: d->fitError = v; break;
        case 9: d->moment = v; break;
        default: d->latency = v; break;
      }
    }
    EXPECT_EQ(s.sortDipoles(c.key), 1);
    EXPECT_EQ(labels(s), c.order);
  }
}

TEST(DipoleSort, GapsStayEmptyAndAreNotRead) {
  CDipoleFaceqv s;
  const double lat[] = {30, 99, 10, 20};
  for (int i = 0; i < 4; ++i) {
    s.addDipole();
    s.dipoles[i]->latency = lat[i];
    s.dipoles[i]->label = std::to_string(static_cast<int>(lat[i])).c_str();
  }
  // Empties slot 1 without closing it, leaving 30, gap, 10, 20. The sort arranges the three
  // dipoles around the gap, which stays in slot 1.
  s.deleteDipole(1, 0);
  s.sortDipoles(1);
  EXPECT_EQ(labels(s), (std::vector<std::string>{"10", "-", "20", "30"}));
  CDipoleFaceqv empty;
  EXPECT_EQ(empty.sortDipoles(1), 1);
}

TEST(DipoleProcess, OffsetRotationAndNewPosition) {
  CDipoleFaceqv s;
  s.setAllDipoleLocational(1, 2, 3);
  s.setAllDipoleRotation(4, 5, 6);
  double x, y, z;
  s.getAllDipoleLocational(x, y, z);
  EXPECT_EQ(y, 2.0);
  s.getAllDipoleRotation(x, y, z);
  EXPECT_EQ(z, 6.0);
  // The offset lives in the head sphere's centre and the rotation in the rotation sphere's centre,
  // so setting either one changes that sphere.
  EXPECT_EQ(s.headSphere.centreX, 1.0);
  EXPECT_EQ(s.rotationSphere.centreY, 5.0);
}

TEST(DipoleProcess, HeadSphereForAVolume) {
  testsupport::MessageBoxRecorder boxes;
  CDipoleFaceqv s;
  // Without a MEG sphere read, the fit is refused with a message and the head sphere stays as it
  // was.
  EXPECT_EQ(s.registerMRI_DimensionFit(256, 256, 200, false), 0);
  EXPECT_EQ(boxes.last(), "Please set the dipole fiducial points first!");
  EXPECT_EQ(s.headSphere.radius, 0.0);
  s.megSphereRead = 1;
  s.megSphere.radius = 90;
  EXPECT_EQ(s.registerMRI_DimensionFit(256, 256, 200, false), 1);
  // The expected centre agrees with half the dimension less the radius: 256 / 2 - 90 = 38 and 200
  // / 2 - 90 = 10.
  EXPECT_EQ(s.headSphere.centreX, 38.0);
  EXPECT_EQ(s.headSphere.centreY, 38.0);
  EXPECT_EQ(s.headSphere.centreZ, 10.0);
  EXPECT_EQ(s.headSphere.radius, 90.0);
}

// The fit moves fiducials and dipoles by one shift (the ear midpoint to the origin), without
// rounding, and a second fit starts again from the positions before the first.
TEST(DipoleProcess, MriFitShiftsFiducialsAndDipolesAlike) {
  testsupport::MessageBoxRecorder boxes;
  CDipoleFaceqv s;
  // These coordinates are exact in float, so the dipole matches the fiducial given in double and
  // the two can be compared after the shift.
  s.addDipoleF(10.5f, 20.25f, 30.75f);  // on the left ear
  s.addDipoleF(0, 0, 0);
  // Nonzero centres make the zeros expected after the fit meaningful.
  s.headSphere.centreX = 5;
  s.rotationSphere.centreY = 7;
  CFiducialqv fids;
  // The ear midpoint is ((10.5 - 9.5) / 2, 20.25, 30.75) = (0.5, 20.25, 30.75). Subtracting it
  // puts the left ear at (10, 0, 0), the nasion's y at 80.25 - 20.25 = 60 and the dipole at the
  // origin at x = -0.5.
  fids.setLeftEarf(10.5, 20.25, 30.75);
  fids.setRightEarf(-9.5, 20.25, 30.75);
  fids.setNasionf(0.5, 80.25, 30.75);
  CSphereqv sphere;
  sphere.radius = 85;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(s.transferDipole3D_MRIFit(&fids, true, &fids, &sphere, 256, 256, 200, 1.0f, 1.0f, 1.0f), 1);
    double x, y, z;
    s.headFiducials.getLeftEar(x, y, z);
    EXPECT_DOUBLE_EQ(x, 10.0);
    EXPECT_DOUBLE_EQ(y, 0.0);
    EXPECT_DOUBLE_EQ(z, 0.0);
    EXPECT_DOUBLE_EQ(s.dipoles[0]->position[0], x);
    EXPECT_DOUBLE_EQ(s.dipoles[0]->position[1], y);
    EXPECT_DOUBLE_EQ(s.dipoles[0]->position[2], z);
    EXPECT_DOUBLE_EQ(s.dipoles[1]->position[0], -0.5);
    EXPECT_DOUBLE_EQ(s.dipoles[1]->position[1], -20.25);
    s.headFiducials.getNasion(x, y, z);
    EXPECT_DOUBLE_EQ(y, 60.0);
    EXPECT_EQ(s.headFiducials.getTotalFiduciaryPts(true), 3);
    EXPECT_EQ(s.headSphere.centreX, 0.0);
    EXPECT_EQ(s.headSphere.radius, 85.0);
    EXPECT_EQ(s.rotationSphere.centreY, 0.0);
    // The second round must again give -0.5, so this 500 has to be discarded in favour of the raw
    // position.
    s.dipoles[1]->position[0] = 500;  // moved by hand before the next fit
  }
  EXPECT_EQ(s.dipoles[1]->rawPosition.centreX, 0.0);
}

// A large list (the radix path) against std::stable_sort of the same keys: negatives, zeros of
// both signs, repeats and values float cannot tell apart.
TEST(DipoleSort, LargeListMatchesAStableSortOfTheKeys) {
  CDipoleFaceqv s;
  std::vector<std::pair<double, int>> expected;
  // A fixed seed gives the same list on each run, so a failure can be repeated.
  uint64_t seed = 12345;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    // The top four bits give 0 to 15, so each special value below replaces about one entry in
    // sixteen.
    const int pick = static_cast<int>(seed >> 60);
    // Yields multiples of 1/7 from -140 to about 145.6. With 3000 draws from 2000 possible values,
    // repeats are certain.
    double v = static_cast<double>(static_cast<int64_t>(seed >> 20) % 2000) / 7.0 - 140.0;
    if (pick == 0) v = 0.0;
    // Negative zero equals zero in a comparison though its bits differ, so a sort working on the
    // bits must still keep the two in insertion order.
    if (pick == 1) v = -0.0;
    // Steps of 1e-7 near one million vanish in float, whose spacing there is 0.0625, but remain
    // distinct in double.
    if (pick == 2) v = 1e6 + 1e-7 * (i % 3);
    s.addDipole();
    s.dipoles[i]->moment = v;
    // The number records the insertion position, which shows whether equal keys kept their order.
    s.dipoles[i]->number = i;
    expected.emplace_back(v, i);
  }
  std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  s.sortDipoles(9);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(s.dipoles[i]->number, expected[static_cast<size_t>(i)].second) << i;
}
