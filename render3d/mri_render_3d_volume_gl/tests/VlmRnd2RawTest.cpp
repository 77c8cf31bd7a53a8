// The raw-colour passes: the grey sphere read back at one voxel per pixel, which voxels each
// pass keeps (caught in feedback mode), the cut-out box and the refusals.
#include "render3d/mri_render_3d_volume_gl/VlmRnd2Raw.h"

#include "render3d/mri_render_3d_volume_gl/tests/RawSphere.h"
#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace volgltest;

namespace {

class RawProbe : public CVlmRnd3RSelect {
 public:
  using CVlmRnd::get3DSelectRect;
  using CVlmRnd::setVlmRndData;
  using CVlmRnd2RMkMk::drawRDipoleRawAll;
  using CVlmRnd2RMkMk::drawRDipoleRawMarksAll;
  using CVlmRnd2RMkMk::drawRDipoleRawMkMk;
  using CVlmRnd2RMkMk::drawRRawColorAll;
  using CVlmRnd2RMkMk::drawRRawColorAllLightMks;
  using CVlmRnd2RMkMk::drawRRawColorMkMk;
  using CVlmRnd2RMkMk::drawRRawColorMKsAll;
  using CVlmRnd2RMkMk::drawRSamRawAll;
  using CVlmRnd2RMkMk::drawRSamRawMarksAll;
  using CVlmRnd2RMkMk::drawRSamRawMkMk;
  using CVlmRnd3RSelect::drawRawCubeHide;
  using CVlmRnd3RSelect::drawRawCubeHideDipoleMerge;
  using CVlmRnd3RSelect::drawRawCubeHideLightMks;
  using CVlmRnd3RSelect::drawRawCubeHideSamMerge;
};

using Voxel = std::tuple<int, int, int>;

std::set<Voxel> voxelsOf(const std::vector<Point>& points) {
  std::set<Voxel> s;
  for (const Point& p : points) s.insert({p.x, p.y, p.z});
  return s;
}

// The sphere of scripts/make_volume_point_goldens.py, drawn whole by the full-range passes:
// the mask and every pixel's grey equal the NumPy reference exactly. The light-marks pass sets
// mark colours that the grey point routine then replaces, and without dipoles the dipole pass
// falls back to the grey level, so all three give the same image.
TEST(VlmRnd2Raw, SphereReadsBackExactlyAtOneVoxelPerPixel) {
  VOLGL_TARGET_OR_SKIP(target);
  CAnaDataqv v;
  fillRawSphere(v);
  RawProbe r;
  ASSERT_EQ(r.setVlmRndData(&v, nullptr, nullptr), 1);
  const std::pair<const char*, std::function<int()>> passes[] = {
      {"grey", [&] { return r.drawRRawColorAll(); }},
      {"light marks", [&] { return r.drawRRawColorAllLightMks(); }},
      {"dipole", [&] { return r.drawRDipoleRawAll(); }},
  };
  for (const auto& [what, pass] : passes) {
    target->clear();
    EXPECT_EQ(pass(), 1) << what;
    target->read();
    expectRawSphere(*target, what);
  }
}

// A 5 x 4 x 4 volume whose mark code cycles through 0, 1, 2, 3 and 4 (times 0x1000) with
// x + y + z, grey 100 + x; voxels of grey 104 (x = 4) lie outside the grey window 0 .. 103.
class RawPassTest : public ::testing::Test {
 protected:
  static unsigned short word(INT64 x, INT64 y, INT64 z) {
    return (unsigned short)((((x + y + z) % 5) << 12) | (100 + x));
  }
  void SetUp() override {
    std::string reason;
    target = Target::make(&reason);
    if (!target) GTEST_SKIP() << "no OpenGL context: " << reason;
    fillVolume(volume, 5, 4, 4, word);
    volume.visibleMax3D = 103;
    ASSERT_EQ(r.setVlmRndData(&volume, nullptr, nullptr), 1);
  }
  // The voxels in the window, over the full range or from 1 to n - 2 included, that `keep`
  // accepts.
  std::set<Voxel> expected(bool inner, const std::function<bool(unsigned short)>& keep) const {
    std::set<Voxel> s;
    const int lo = inner ? 1 : 0;
    for (int x = lo; x < (inner ? 4 : 5); ++x)
      for (int y = lo; y < (inner ? 3 : 4); ++y)
        for (int z = lo; z < (inner ? 3 : 4); ++z) {
          const unsigned short w = word(x, y, z);
          if ((w & 0x0FFF) <= 103 && keep(w)) s.insert({x, y, z});
        }
    return s;
  }

  std::unique_ptr<Target> target;
  CAnaDataqv volume;
  RawProbe r;
};

TEST_F(RawPassTest, EachPassKeepsItsVoxels) {
  auto mark = [](unsigned short w) { return w & 0xF000; };
  struct Case {
    const char* what;
    std::function<int()> draw;
    bool inner;
    std::function<bool(unsigned short)> keep;
  };
  const Case cases[] = {
      {"all", [&] { return r.drawRRawColorAll(); }, false, [](unsigned short) { return true; }},
      {"marked, 0x4000 too", [&] { return r.drawRRawColorMKsAll(1); }, true,
       [](unsigned short w) { return w > 0x0FFF; }},
      {"unmarked", [&] { return r.drawRRawColorMKsAll(0); }, true, [](unsigned short w) { return w <= 0x0FFF; }},
      {"mark 2", [&] { return r.drawRRawColorMkMk(0x2000, true); }, false,
       [&](unsigned short w) { return mark(w) == 0x2000; }},
      {"dipole not mark 2", [&] { return r.drawRDipoleRawMkMk(0x2000, false); }, false,
       [&](unsigned short w) { return mark(w) != 0x2000; }},
      {"dipole marked", [&] { return r.drawRDipoleRawMarksAll(true); }, false,
       [&](unsigned short w) { return mark(w) != 0; }},
      {"dipole unmarked", [&] { return r.drawRDipoleRawMarksAll(false); }, false,
       [&](unsigned short w) { return mark(w) == 0; }},
  };
  for (const Case& c : cases) {
    int result = 0;
    const auto points = feedbackPoints(c.draw, &result);
    EXPECT_EQ(result, 1) << c.what;
    EXPECT_EQ(points.size(), voxelsOf(points).size()) << c.what << ": a voxel drawn twice";
    EXPECT_EQ(voxelsOf(points), expected(c.inner, c.keep)) << c.what;
    EXPECT_FALSE(points.empty()) << c.what;
  }
}

// Each point carries its own grey level (grey / 4096), not the material colour.
TEST_F(RawPassTest, PointsTakeTheirGreyLevel) {
  for (const Point& p : feedbackPoints([&] { return r.drawRRawColorMkMk(0x1000, true); })) {
    const float level = float(100 + p.x) / 4096.0f;
    EXPECT_NEAR(p.r, level, 1e-6f);
    EXPECT_NEAR(p.g, level, 1e-6f);
    EXPECT_NEAR(p.b, level, 1e-6f);
  }
}

TEST_F(RawPassTest, InnerRangeOfThreeVoxelsKeepsTheMiddleOne) {
  CAnaDataqv thin;
  fillVolume(thin, 3, 3, 3, [](INT64, INT64, INT64) { return 0x1000 | 7; });
  ASSERT_EQ(r.setVlmRndData(&thin, nullptr, nullptr), 1);
  EXPECT_EQ(voxelsOf(feedbackPoints([&] { return r.drawRRawColorMKsAll(1); })), (std::set<Voxel>{{1, 1, 1}}));
  EXPECT_EQ(feedbackPoints([&] { return r.drawRRawColorAll(); }).size(), 27u);
}

TEST_F(RawPassTest, SourceImagePassesRefuseWithoutOne) {
  const std::function<int()> passes[] = {[&] { return r.drawRSamRawAll(); },
                                         [&] { return r.drawRSamRawMarksAll(1); },
                                         [&] { return r.drawRSamRawMkMk(0x1000, true); }};
  for (const auto& pass : passes) {
    testsupport::MessageBoxRecorder boxes;
    int result = -1;
    EXPECT_TRUE(feedbackPoints(pass, &result).empty());
    EXPECT_EQ(result, 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("No SAM data available"));
  }
}

// A 12^3 volume with the selection box 2 .. 8: every cut-away pass draws exactly the voxels
// outside the box, its bounds counting as inside; without a selection each refuses.
TEST(VlmRnd2Raw, CutAwayPassesSkipTheBoxBoundsIncluded) {
  VOLGL_TARGET_OR_SKIP(target);
  CAnaDataqv v;
  fillVolume(v, 12, 12, 12, [](INT64, INT64, INT64) { return 0x2000 | 500; });
  C3DSelectqv select;
  select.m_nLocX = select.m_nLocY = select.m_nLocZ = 5;
  select.m_nSizeX = select.m_nSizeY = select.m_nSizeZ = 6;
  v.set3DSelect(&select);
  RawProbe r;
  ASSERT_EQ(r.setVlmRndData(&v, nullptr, nullptr), 1);
  INT64 b[6];
  ASSERT_EQ(r.get3DSelectRect(b[0], b[1], b[2], b[3], b[4], b[5]), 1);
  ASSERT_EQ(std::vector<INT64>(b, b + 6), (std::vector<INT64>{2, 8, 2, 8, 2, 8}));
  std::set<Voxel> outside;
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 12; ++y)
      for (int z = 0; z < 12; ++z)
        if (!(x >= 2 && x <= 8 && y >= 2 && y <= 8 && z >= 2 && z <= 8)) outside.insert({x, y, z});
  const std::pair<const char*, std::function<int()>> passes[] = {
      {"grey", [&] { return r.drawRawCubeHide(); }},
      {"dipole", [&] { return r.drawRawCubeHideDipoleMerge(); }},
      {"sam", [&] { return r.drawRawCubeHideSamMerge(); }},
      {"light marks", [&] { return r.drawRawCubeHideLightMks(); }},
  };
  for (const auto& [what, pass] : passes) {
    int result = 0;
    const auto points = feedbackPoints(pass, &result);
    EXPECT_EQ(result, 1) << what;
    EXPECT_EQ(points.size(), outside.size()) << what;
    EXPECT_EQ(voxelsOf(points), outside) << what;
  }
  v.set3DSelect(nullptr);
  ASSERT_EQ(r.setVlmRndData(&v, nullptr, nullptr), 1);
  for (const auto& [what, pass] : passes) {
    testsupport::MessageBoxRecorder boxes;
    int result = -1;
    EXPECT_TRUE(feedbackPoints(pass, &result).empty()) << what;
    EXPECT_EQ(result, 0) << what;
    EXPECT_EQ(boxes.count(), 1u) << what;
  }
}

}  // namespace
