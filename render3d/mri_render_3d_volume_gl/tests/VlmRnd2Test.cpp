// The point clouds by mark, the cut-away view and the X variant: which voxels each procedure
// emits (caught in feedback mode) and in which colour, the normal field, the refusals, and
// the lit sphere against the NumPy light model.
#include "render3d/mri_render_3d_volume_gl/VlmRnd2MKMk.h"
#include "render3d/mri_render_3d_volume_gl/VlmRnd2X.h"

#include "anatomy/analysis_data/3Dxyz2li.h"
#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"
#include "source/dipole/DipoleFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "testsupport/TestSupport.h"

#include "render3d/mri_render_3d_volume_gl/tests/data/LitSphereGoldens.inc"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

using namespace volgltest;

namespace {

using Voxel = std::tuple<int, int, int>;

class MProbe : public CVlmRnd3Select {
 public:
  using CVlmRnd::setVlmRndData;
  using CVlmRnd2MKMk::drawMAll;
  using CVlmRnd2MKMk::drawMAllLightMk;
  using CVlmRnd2MKMk::drawMDipoleColorAll;
  using CVlmRnd2MKMk::drawMDipoleColorMkMk;
  using CVlmRnd2MKMk::drawMDipoleColorMkS;
  using CVlmRnd2MKMk::drawMMKS;
  using CVlmRnd2MKMk::drawMMkMk;
  using CVlmRnd2MKMk::drawMSamColorAll;
  using CVlmRnd2MKMk::drawMSamColorMkMk;
  using CVlmRnd2MKMk::drawMSamColorMkS;
  using CVlmRnd3Select::drawMCubeHideMergeDpl;
  using CVlmRnd3Select::drawMCubeHideMergeSam;
  using CVlmRnd3Select::drawMcubeHide;
};

class XProbe : public CVlmRnd3XSelect {
 public:
  using CVlmRnd::setVlmRndData;
  using CVlmRnd0Data::fastNml;
  using CVlmRnd2XMkMk::drawXAll;
  using CVlmRnd2XMkMk::drawXAllLightMks;
  using CVlmRnd2XMkMk::drawXDipoleColorAll;
  using CVlmRnd2XMkMk::drawXDipoleColorMkMk;
  using CVlmRnd2XMkMk::drawXMkMk;
  using CVlmRnd2XMkMk::drawXMksAll;
  using CVlmRnd2XMkMk::drawXSamColorAll;
  using CVlmRnd2XMkMk::drawXSamColorMkMk;
  using CVlmRnd2XMkMk::drawXSamColorMksAll;
  using CVlmRnd3XSelect::drawXCubeHide;
  using CVlmRnd3XSelect::drawXCubeHideMergeDipole;
  using CVlmRnd3XSelect::drawXCubeHideMergeSAM;
};

std::set<Voxel> voxelsOf(const std::vector<Point>& points) {
  std::set<Voxel> s;
  for (const Point& p : points) s.insert({p.x, p.y, p.z});
  return s;
}

// The voxels of an n^3 cube from `first` to n - 1 - `last` with keep(x, y, z).
template <class Keep>
std::set<Voxel> expected(int n, int first, int last, Keep keep) {
  std::set<Voxel> s;
  for (int x = first; x <= n - 1 - last; ++x)
    for (int y = first; y <= n - 1 - last; ++y)
      for (int z = first; z <= n - 1 - last; ++z)
        if (keep(x, y, z)) s.insert({x, y, z});
  return s;
}

// Each point's colour is `c` as the material takes it (bytes / 256), lighting being off.
void expectColour(const std::vector<Point>& points, COLORREF c, const char* what) {
  for (const Point& p : points) {
    ASSERT_NEAR(p.r, float(c & 0xFF) / 256.0f, 1e-3) << what;
    ASSERT_NEAR(p.g, float((c >> 8) & 0xFF) / 256.0f, 1e-3) << what;
    ASSERT_NEAR(p.b, float((c >> 16) & 0xFF) / 256.0f, 1e-3) << what;
  }
}

constexpr int kN = 8;
constexpr COLORREF kBasic = 0x00101010, kMark1 = 0x000000F0, kMark2 = 0x00F00000, kMark3 = 0x0000F000,
                   kMarks = 0x00F0F000;

// The mark of voxel (x, y, z) in the 8^3 fixture: every mark code appears, in slabs along x.
unsigned short markAt(int x, int, int) {
  static const unsigned short marks[kN] = {0, 0x1000, 0x2000, 0x3000, 0x4000, 0, 0x1000, 0x4000};
  return marks[x];
}

// A drawing by mark: the mark codes it keeps and the colour they take.
struct MarkCase {
  const char* what;
  std::function<int()> draw;
  std::function<bool(unsigned short)> keep;
  COLORREF colour;
};

// Each case succeeds and draws exactly the fixture's voxels of its marks, from `border` to
// N - 1 - `border`, in its colour.
template <size_t N>
void checkMarkCases(const MarkCase (&cases)[N], int border) {
  for (const MarkCase& c : cases) {
    int result = 0;
    const auto points = feedbackPoints(c.draw, &result);
    EXPECT_EQ(result, 1) << c.what;
    EXPECT_EQ(voxelsOf(points),
              expected(kN, border, border, [&](int x, int y, int z) { return c.keep(markAt(x, y, z)); }))
        << c.what;
    expectColour(points, c.colour, c.what);
  }
}

// An 8^3 volume of grey 100 + z with the marks of `markAt`, colours set, no selection.
class CloudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    target = Target::make(&reason);
    if (!target) GTEST_SKIP() << "no OpenGL context: " << reason;
    fillVolume(volume, kN, kN, kN, [](INT64 x, INT64 y, INT64 z) {
      return static_cast<unsigned short>(markAt(int(x), int(y), int(z)) | (100 + z));
    });
    volume.colorBasic = kBasic;
    volume.colorMark1 = kMark1;
    volume.colorMark2 = kMark2;
    volume.colorMark3 = kMark3;
    volume.colorMark4 = kMarks;
  }
  template <class R>
  void load(R& r) {
    ASSERT_EQ(r.setVlmRndData(&volume, nullptr, nullptr), 1);
  }

  std::unique_ptr<Target> target;
  CAnaDataqv volume;
  C3DSelectqv select;
};

TEST_F(CloudTest, MarkProceduresDrawTheirVoxelsInTheirColour) {
  MProbe r;
  load(r);
  const MarkCase cases[] = {
      {"all", [&] { return r.drawMAll(); }, [](unsigned short) { return true; }, kBasic},
      {"mark 4 inside", [&] { return r.drawMMkMk(0x4000, true); }, [](unsigned short m) { return m == 0x4000; },
       kBasic},
      {"not mark 1", [&] { return r.drawMMkMk(0x1000, false); }, [](unsigned short m) { return m != 0x1000; },
       kMark1},
      {"mark 3 inside", [&] { return r.drawMMkMk(0x3000, true); }, [](unsigned short m) { return m == 0x3000; },
       kMark3},
      {"unmarked", [&] { return r.drawMMKS(false); }, [](unsigned short m) { return m == 0; }, kMarks},
      {"marked", [&] { return r.drawMMKS(true); }, [](unsigned short m) { return m != 0; }, kMarks},
  };
  checkMarkCases(cases, 0);
}

TEST_F(CloudTest, ColourByMarkGivesMarkFourTheBasicColour) {
  MProbe m;
  XProbe x;
  load(x);
  ASSERT_EQ(x.initNormal4AnaData(&volume), 1);
  // The normal field rebuilds the volume's coordinate lists; a renderer takes them from the
  // volume before it draws, as every show does.
  load(m);
  const std::map<unsigned short, COLORREF> colour = {
      {0, kBasic}, {0x1000, kMark1}, {0x2000, kMark2}, {0x3000, kMark3}, {0x4000, kBasic}};
  for (const auto& [what, draw] : std::vector<std::pair<const char*, std::function<int()>>>{
           {"position cloud", [&] { return m.drawMAllLightMk(); }}, {"X cloud", [&] { return x.drawXAllLightMks(); }}}) {
    const auto points = feedbackPoints(draw);
    ASSERT_FALSE(points.empty()) << what;
    for (const Point& p : points) {
      const COLORREF c = colour.at(markAt(p.x, p.y, p.z));
      ASSERT_NEAR(p.r, float(c & 0xFF) / 256.0f, 1e-3) << what << " x " << p.x;
      ASSERT_NEAR(p.b, float((c >> 16) & 0xFF) / 256.0f, 1e-3) << what << " x " << p.x;
    }
  }
}

// A non-cubic volume: the word of (x, y, z) is read at (x * nY + y) * nZ + z.
TEST_F(CloudTest, ColourByMarkAddressesANonCubicVolume) {
  CAnaDataqv odd;
  auto mark = [](INT64 x, INT64 y, INT64 z) { return (x * 7 + y * 3 + z) % 4; };
  fillVolume(odd, 9, 6, 5, [&](INT64 x, INT64 y, INT64 z) { return static_cast<unsigned short>((mark(x, y, z) << 12) | 50); });
  odd.colorBasic = kBasic;
  odd.colorMark1 = kMark1;
  odd.colorMark2 = kMark2;
  odd.colorMark3 = kMark3;
  MProbe r;
  ASSERT_EQ(r.setVlmRndData(&odd, nullptr, nullptr), 1);
  const COLORREF colour[4] = {kBasic, kMark1, kMark2, kMark3};
  const auto points = feedbackPoints([&] { return r.drawMAllLightMk(); });
  EXPECT_EQ(points.size(), 9u * 6u * 5u);
  for (const Point& p : points) {
    const COLORREF c = colour[mark(p.x, p.y, p.z)];
    ASSERT_NEAR(p.r, float(c & 0xFF) / 256.0f, 1e-3) << p.x << " " << p.y << " " << p.z;
    ASSERT_NEAR(p.g, float((c >> 8) & 0xFF) / 256.0f, 1e-3) << p.x << " " << p.y << " " << p.z;
  }
}

TEST_F(CloudTest, GreyWindowAndStepsThinTheCloud) {
  MProbe r;
  volume.visibleMin3D = volume.visibleMax3D = 102;
  load(r);
  EXPECT_EQ(voxelsOf(feedbackPoints([&] { return r.drawMAll(); })),
            expected(kN, 0, 0, [](int, int, int z) { return z == 2; }));
  volume.visibleMin3D = 0;
  volume.visibleMax3D = 4095;
  volume.rendStepX = volume.rendStepY = volume.rendStepZ = 2;
  load(r);
  const auto points = voxelsOf(feedbackPoints([&] { return r.drawMAll(); }));
  EXPECT_EQ(points.size(), size_t(kN * kN * kN / 8));
  EXPECT_EQ(points, expected(kN, 0, 0, [](int x, int y, int z) { return x % 2 == 0 && y % 2 == 0 && z % 2 == 0; }));
}

TEST_F(CloudTest, MissingSourcesAndSelectionsRefuse) {
  MProbe m;
  XProbe x;
  load(x);
  ASSERT_EQ(x.initNormal4AnaData(&volume), 1);
  // The normal field rebuilds the volume's coordinate lists; a renderer takes them from the
  // volume before it draws, as every show does.
  load(m);
  struct Case {
    const char* what;
    std::function<int()> draw;
    const char* message;
    bool toMode100;
  };
  const Case cases[] = {
      {"dipole marks", [&] { return m.drawMDipoleColorMkS(true); }, "No dipole data available", false},
      {"sam all", [&] { return m.drawMSamColorAll(); }, "No SAM data available", false},
      {"sam mark", [&] { return m.drawMSamColorMkMk(0x1000, true); }, "No SAM data available", false},
      {"sam marks", [&] { return m.drawMSamColorMkS(false); }, "No SAM data available", false},
      {"hide dipole", [&] { return m.drawMCubeHideMergeDpl(true); }, "Virtual Endoscope is not initialized \n", true},
      {"hide sam", [&] { return m.drawMCubeHideMergeSam(); }, "Virtual Endoscope is not initialized \n", true},
      {"hide", [&] { return m.drawMcubeHide(false); }, "No selection data !!", false},
      {"X dipole all", [&] { return x.drawXDipoleColorAll(false); }, "There is no dipole!", false},
      {"X dipole mark", [&] { return x.drawXDipoleColorMkMk(0x1000, 1, false); }, "There is no dipole!", false},
      {"X sam all", [&] { return x.drawXSamColorAll(); }, "No SAM data available", false},
      {"X sam mark", [&] { return x.drawXSamColorMkMk(0x1000, true, false); }, "No SAM data available", false},
      {"X sam marks", [&] { return x.drawXSamColorMksAll(true); }, "No SAM data available", false},
      {"X hide", [&] { return x.drawXCubeHide(true); }, "Virtual Endoscope is not initialized \n", true},
      {"X hide dipole", [&] { return x.drawXCubeHideMergeDipole(); }, "Virtual Endoscope is not initialized \n", true},
      {"X hide sam", [&] { return x.drawXCubeHideMergeSAM(); }, "Selection is not initialized \n", true},
  };
  for (const Case& c : cases) {
    m.displayMode = x.displayMode = 104;
    testsupport::MessageBoxRecorder boxes;
    int result = -1;
    EXPECT_TRUE(feedbackPoints(c.draw, &result).empty()) << c.what;
    EXPECT_EQ(result, 0) << c.what;
    ASSERT_EQ(boxes.count(), 1u) << c.what;
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.what;
    EXPECT_EQ(c.what[0] == 'X' ? x.displayMode : m.displayMode, c.toMode100 ? 100u : 104u) << c.what;
  }
}

// The box 2 .. 5 on every axis (selection of size 4 about 3 .. 4).
TEST_F(CloudTest, CutAwayDrawsExactlyTheVoxelsOutsideTheBox) {
  select.m_nLocX = select.m_nLocY = select.m_nLocZ = 4;
  select.m_nSizeX = select.m_nSizeY = select.m_nSizeZ = 4;
  volume.set3DSelect(&select);
  MProbe m;
  XProbe x;
  load(x);
  ASSERT_EQ(x.initNormal4AnaData(&volume), 1);
  // The normal field rebuilds the volume's coordinate lists; a renderer takes them from the
  // volume before it draws, as every show does.
  load(m);
  INT64 b[6];
  ASSERT_EQ(volume.get3DSelectRect(b[0], b[1], b[2], b[3], b[4], b[5], true), 1);
  auto outside = [&](int i, int j, int k) {
    return i < b[0] || i > b[1] || j < b[2] || j > b[3] || k < b[4] || k > b[5];
  };
  ASSERT_LT(b[0], b[1]);
  CDipoleFaceqv dipoles;
  m.dipoleFace = &dipoles;
  const std::pair<const char*, std::function<int()>> position[] = {
      {"hide", [&] { return m.drawMcubeHide(false); }},
      {"hide by mark", [&] { return m.drawMcubeHide(true); }},
      {"hide dipole", [&] { return m.drawMCubeHideMergeDpl(false); }},
      {"hide sam", [&] { return m.drawMCubeHideMergeSam(); }},
  };
  for (const auto& [what, draw] : position) {
    int result = 0;
    EXPECT_EQ(voxelsOf(feedbackPoints(draw, &result)), expected(kN, 0, 0, outside)) << what;
    EXPECT_EQ(result, 1) << what;
  }
  const std::pair<const char*, std::function<int()>> xs[] = {
      {"X hide", [&] { return x.drawXCubeHide(false); }},
      {"X hide by mark", [&] { return x.drawXCubeHide(true); }},
      {"X hide dipole", [&] { return x.drawXCubeHideMergeDipole(); }},
      {"X hide sam", [&] { return x.drawXCubeHideMergeSAM(); }},
  };
  for (const auto& [what, draw] : xs) {
    int result = 0;
    EXPECT_EQ(voxelsOf(feedbackPoints(draw, &result)), expected(kN, 1, 1, outside)) << what;
    EXPECT_EQ(result, 1) << what;
  }
  // The merged views start from the selection's second colour.
  const auto merged = feedbackPoints([&] { return m.drawMCubeHideMergeDpl(false); });
  ASSERT_FALSE(merged.empty());
  expectColour(merged, select.m_clrNonSelect, "merged base");
  // A box over the whole volume hides everything and still succeeds.
  select.m_nLocX = select.m_nLocY = select.m_nLocZ = 4;
  select.m_nSizeX = select.m_nSizeY = select.m_nSizeZ = 20;
  int result = 0;
  EXPECT_TRUE(feedbackPoints([&] { return x.drawXCubeHide(false); }, &result).empty());
  EXPECT_EQ(result, 1);
}

TEST_F(CloudTest, NormalFieldCoversEveryInnerVoxelAndIsKept) {
  XProbe x;
  EXPECT_EQ(x.initNormal4AnaData(nullptr), 0);
  load(x);
  ASSERT_EQ(x.initNormal4AnaData(&volume), 1);
  C3Dxyz2liqv* lists = volume.get3Dxyz2liqv(false, false);
  ASSERT_NE(lists, nullptr);
  EXPECT_TRUE(lists->getVlmRndNmlInitStatus());
  EXPECT_EQ(x.normalObject, lists);
  ASSERT_EQ(x.normalField, lists->normals);
  for (int i = 1; i <= kN - 2; ++i)
    for (int j = 1; j <= kN - 2; ++j)
      for (int k = 1; k <= kN - 2; ++k) {
        double n[3];
        x.fastNml(i, j, k, kN * kN, n);
        const double* f = x.normalField + 3 * ((i * kN + j) * kN + k);
        ASSERT_EQ(f[0], n[0]);
        ASSERT_EQ(f[1], n[1]);
        ASSERT_EQ(f[2], n[2]);
      }
  // Grey rises with z: the normal points down z, -10 per voxel line, scale 1.
  EXPECT_DOUBLE_EQ(x.normalField[3 * ((1 * kN + 1) * kN + (kN - 2)) + 2], -10.0 * x.normalSettings->normalScale);
}

TEST_F(CloudTest, XTraversalVisitsOneToNMinusTwo) {
  XProbe x;
  load(x);
  ASSERT_EQ(x.initNormal4AnaData(&volume), 1);
  EXPECT_EQ(voxelsOf(feedbackPoints([&] { return x.drawXAll(); })), expected(kN, 1, 1, [](int, int, int) { return true; }));
  // The window bounds belong to it.
  volume.visibleMin3D = 101;
  volume.visibleMax3D = 103;
  volume.rendStepX = volume.rendStepY = volume.rendStepZ = 2;
  load(x);
  EXPECT_EQ(voxelsOf(feedbackPoints([&] { return x.drawXAll(); })),
            expected(kN, 1, 1, [](int i, int j, int k) { return i % 2 && j % 2 && k % 2 && k >= 1 && k <= 3; }));
  // Three voxels along an axis: only the middle one.
  CAnaDataqv thin;
  fillVolume(thin, 3, 5, 5, [](INT64, INT64, INT64) { return 100; });
  XProbe t;
  ASSERT_EQ(t.setVlmRndData(&thin, nullptr, nullptr), 1);
  ASSERT_EQ(t.initNormal4AnaData(&thin), 1);
  std::set<Voxel> middle;
  for (int j = 1; j <= 3; ++j)
    for (int k = 1; k <= 3; ++k) middle.insert({1, j, k});
  EXPECT_EQ(voxelsOf(feedbackPoints([&] { return t.drawXAll(); })), middle);
}

TEST_F(CloudTest, XMarkFilters) {
  XProbe x;
  load(x);
  ASSERT_EQ(x.initNormal4AnaData(&volume), 1);
  CDipoleFaceqv dipoles;
  CFaceVolumSourceImageqv source;
  x.dipoleFace = &dipoles;
  x.sourceImage = &source;
  const MarkCase cases[] = {
      {"mark 4", [&] { return x.drawXMkMk(0x4000, 1); }, [](unsigned short m) { return m == 0x4000; }, kBasic},
      {"not mark 1", [&] { return x.drawXMkMk(0x1000, 0); }, [](unsigned short m) { return m != 0x1000; }, kMark1},
      {"marked", [&] { return x.drawXMksAll(1); }, [](unsigned short m) { return m != 0; }, kBasic},
      {"unmarked", [&] { return x.drawXMksAll(0); }, [](unsigned short m) { return m == 0; }, kBasic},
      {"dipole mark 4", [&] { return x.drawXDipoleColorMkMk(0x4000, 1, true); },
       [](unsigned short m) { return m == 0x4000; }, kMarks},
      {"dipole mark 2", [&] { return x.drawXDipoleColorMkMk(0x2000, 1, true); },
       [](unsigned short m) { return m == 0x2000; }, kMark2},
      // Modes 101 and 111 with dipole merge: any mark = the marked or the unmarked voxels.
      {"dipole any mark", [&] { return x.drawXDipoleColorMkMk(CVlmRnd2XMkMk::kAnyMark, 1, true); },
       [](unsigned short m) { return m != 0; }, kMarks},
      {"dipole no mark", [&] { return x.drawXDipoleColorMkMk(CVlmRnd2XMkMk::kAnyMark, 0, true); },
       [](unsigned short m) { return m == 0; }, kMarks},
      {"sam marked", [&] { return x.drawXSamColorMksAll(true); }, [](unsigned short m) { return m != 0; }, kBasic},
  };
  checkMarkCases(cases, 1);
}

// Mode 110 names no mark component: drawn as the X mark procedure with what the volume gives
// for it, an unmarked volume shows the background only.
TEST_F(CloudTest, Mode110ShowsTheBackgroundOnly) {
  CAnaDataqv plain;
  fillVolume(plain, kN, kN, kN, [](INT64, INT64, INT64) { return 500; });
  XProbe x;
  ASSERT_EQ(x.setVlmRndData(&plain, nullptr, nullptr), 1);
  ASSERT_EQ(x.initNormal4AnaData(&plain), 1);
  unsigned short mark = 1, in = 1;
  CAnaData3DShow::getMks4MergeMkComponent(110, mark, in);
  target->clear();
  EXPECT_EQ(x.drawXMkMk(mark, in), 1);
  target->read();
  for (int py = 0; py < Target::kSize; ++py)
    for (int px = 0; px < Target::kSize; ++px) ASSERT_EQ(target->pixel(px, py)[0] | target->pixel(px, py)[1] | target->pixel(px, py)[2], 0);
}

// A 64^3 cube with the octant x, y, z >= 32 in mark 1: the mark-1 procedure fills exactly its
// 32 x 32 pixels in the mark-1 colour.
TEST_F(CloudTest, MarkOctantInTheMarkColour) {
  CAnaDataqv big;
  fillVolume(big, 64, 64, 64, [](INT64 x, INT64 y, INT64 z) {
    return static_cast<unsigned short>((x >= 32 && y >= 32 && z >= 32 ? 0x1000 : 0) | 700);
  });
  big.colorMark1 = 0x00204080;
  MProbe r;
  ASSERT_EQ(r.setVlmRndData(&big, nullptr, nullptr), 1);
  target->clear();
  EXPECT_EQ(r.drawMMkMk(0x1000, true), 1);
  target->read();
  for (int py = 0; py < 64; ++py)
    for (int px = 0; px < 64; ++px) {
      const auto p = target->pixel(px, py);
      const bool in = px >= 32 && py >= 32;
      ASSERT_NEAR(p[0], in ? 0x80 : 0, 1) << px << " " << py;
      ASSERT_NEAR(p[1], in ? 0x40 : 0, 1) << px << " " << py;
      ASSERT_NEAR(p[2], in ? 0x20 : 0, 1) << px << " " << py;
    }
}

// The cut-away view of a box through the whole depth leaves its columns empty.
TEST_F(CloudTest, CutAwayLeavesNoPixelOfTheBox) {
  CAnaDataqv big;
  fillVolume(big, 64, 64, 64, [](INT64, INT64, INT64) { return 700; });
  C3DSelectqv through;
  through.m_nLocX = through.m_nLocY = 20;
  through.m_nLocZ = 32;
  through.m_nSizeX = through.m_nSizeY = 10;
  through.m_nSizeZ = 200;
  big.set3DSelect(&through);
  MProbe r;
  ASSERT_EQ(r.setVlmRndData(&big, nullptr, nullptr), 1);
  INT64 b[6];
  ASSERT_EQ(big.get3DSelectRect(b[0], b[1], b[2], b[3], b[4], b[5], true), 1);
  ASSERT_EQ(b[4], 0);
  ASSERT_GE(b[5], 63);
  target->clear();
  EXPECT_EQ(r.drawMcubeHide(false), 1);
  target->read();
  int empty = 0;
  for (int py = 0; py < 64; ++py)
    for (int px = 0; px < 64; ++px) {
      const bool inBox = px >= b[0] && px <= b[1] && py >= b[2] && py <= b[3];
      const bool lit = target->pixel(px, py)[2] != 0;
      ASSERT_EQ(lit, !inBox) << px << " " << py;
      empty += !lit;
    }
  EXPECT_EQ(empty, int((b[1] - b[0] + 1) * (b[3] - b[2] + 1)));
}

// Light 0 along +z, diffuse only, normals normalised by GL; the lit sphere of both normal kinds
// against the NumPy model within 2/255.
TEST_F(CloudTest, LitSphereMatchesTheLightModel) {
  CAnaDataqv sphere;
  fillLitSphere(sphere);
  XProbe x;
  ASSERT_EQ(x.setVlmRndData(&sphere, nullptr, nullptr), 1);
  ASSERT_EQ(x.initNormal4AnaData(&sphere), 1);
  MProbe m;
  ASSERT_EQ(m.setVlmRndData(&sphere, nullptr, nullptr), 1);
  diffuseOnly(x.material, x.pointStyle);
  diffuseOnly(m.material, m.pointStyle);
  lightAlongZ();
  const std::tuple<const char*, std::function<int()>, const unsigned char(*)[64]> cases[] = {
      {"X field", [&] { return x.drawXAll(); }, kLitSphereField},
      {"position", [&] { return m.drawMAll(); }, kLitSpherePosition},
  };
  for (const auto& [what, draw, golden] : cases) {
    target->clear();
    EXPECT_EQ(draw(), 1) << what;
    target->read();
    const GoldenMatch g = matchGolden(*target, golden);
    EXPECT_LE(g.worst, 2) << what;
    // Most of the sphere faces the light; the rim turns dark.
    EXPECT_GT(g.expectedLit, kLitSphereDrawn * 3 / 4) << what;
    EXPECT_EQ(g.lit, g.expectedLit) << what;
  }
  lightsOff();
}

// The X normals point out of a bright ball, the same way as the positions from its centre.
TEST_F(CloudTest, XNormalsPointOutOfABrightBall) {
  CAnaDataqv ball;
  fillVolume(ball, 24, 24, 24, [](INT64 x, INT64 y, INT64 z) {
    const double dx = x - 11.5, dy = y - 11.5, dz = z - 11.5;
    return static_cast<unsigned short>(dx * dx + dy * dy + dz * dz <= 64.0 ? 2000 : 0);
  });
  XProbe x;
  ASSERT_EQ(x.setVlmRndData(&ball, nullptr, nullptr), 1);
  ASSERT_EQ(x.initNormal4AnaData(&ball), 1);
  int checked = 0;
  for (int i = 1; i <= 22; ++i)
    for (int j = 1; j <= 22; ++j)
      for (int k = 1; k <= 22; ++k) {
        const double* n = x.normalField + 3 * ((i * 24 + j) * 24 + k);
        if (n[0] == 0 && n[1] == 0 && n[2] == 0) continue;
        const double d = n[0] * (x.coordX[i] - x.coordX[0] - 11.5) + n[1] * (x.coordY[j] - x.coordY[0] - 11.5) +
                         n[2] * (x.coordZ[k] - x.coordZ[0] - 11.5);
        ASSERT_GT(d, 0) << i << " " << j << " " << k;
        ++checked;
      }
  EXPECT_GT(checked, 100);
}

}  // namespace
