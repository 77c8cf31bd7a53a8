// The S variant and its show layer: the voxels and colours of each cloud (caught in feedback
// mode), the merge colours with the emission switch off and on, the window of the dipole
// cut-away, the gradient of the best-normal point, the choice of procedure by display and
// merge mode, and the lit sphere against the NumPy light model the X variant meets.
#include "render3d/mri_render_3d_volume_gl/VlmRnd2S.h"
#include "render3d/mri_render_3d_volume_gl/VlmRnd2X.h"
#include "render3d/mri_render_3d_volume_gl/VlmRndSqv.h"

#include "outside/common_analysis_data/AnalysisRecords.h"
#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"
#include "source/dipole/DipoleFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include "render3d/mri_render_3d_volume_gl/tests/data/LitSphereGoldens.inc"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <set>
#include <tuple>
#include <type_traits>

using namespace volgltest;

namespace {

static_assert(std::is_copy_constructible_v<CVlmRndSqv> && std::is_copy_assignable_v<CVlmRndSqv>,
              "the view holds the renderer by value");

class SProbe : public CVlmRndSqv {
 public:
  using CVlmRnd::setVlmRndData;
  using CVlmRnd1Rnd::drawCubeCenterCrossEdgeGrayScale;
  using CVlmRnd1Rnd::drawCubeCenterCrossEdgeGrayScaleDipole;
  using CVlmRnd1Rnd::drawCubeCenterCrossEdgeGrayScaleSAM;
  using CVlmRnd1Rnd::drawCubeEdgeGrayScale;
  using CVlmRnd1Rnd::drawCubeEdgeGrayScaleDipole;
  using CVlmRnd1Rnd::drawCubeEdgeGrayScaleSAM;
  using CVlmRnd2SBasic::drawNVbest;
  using CVlmRnd2SBasic::drawNVfast;
  using CVlmRnd3SMkMk::drawSAll;
  using CVlmRnd3SMkMk::drawSAllLightMks;
  using CVlmRnd3SMkMk::drawSDipoleColorMkMk;
  using CVlmRnd3SMkMk::drawSDipoleColorMks;
  using CVlmRnd3SMkMk::drawSDipoleMerge;
  using CVlmRnd3SMkMk::drawSMkMk;
  using CVlmRnd3SMkMk::drawSMksAll;
  using CVlmRnd3SMkMk::drawSSamColorAll;
  using CVlmRnd3SMkMk::drawSSamColorAllLightMks;
  using CVlmRnd3SMkMk::drawSSamColorMkMk;
  using CVlmRnd3SMkMk::drawSSamColorMksAll;
  using CVlmRnd3SSelect::drawSCubeHide;
  using CVlmRnd3SSelect::drawSCubeHide4Edge;
  using CVlmRnd3SSelect::drawSCubeHideMergeDpl;
  using CVlmRnd3SSelect::drawSCubeHideMergeSam;
  using CVlmRnd4SShow::showAllVR_better_Dipole;
  using CVlmRnd4SShow::showAllVR_better_SAM;
};

class XProbe : public CVlmRnd3XSelect {
 public:
  using CVlmRnd::setVlmRndData;
  using CVlmRnd2XMkMk::drawXAll;
};

using Voxel = std::tuple<int, int, int>;
using Rgb = std::array<float, 3>;

std::set<Voxel> voxelsOf(const std::vector<Point>& points) {
  std::set<Voxel> s;
  for (const Point& p : points) s.insert({p.x, p.y, p.z});
  return s;
}

constexpr int kN = 8;

// The inner voxels 1 .. N - 2 of an n^3 cube with keep(x, y, z).
template <class Keep>
std::set<Voxel> inner(int n, Keep keep) {
  std::set<Voxel> s;
  for (int x = 1; x <= n - 2; ++x)
    for (int y = 1; y <= n - 2; ++y)
      for (int z = 1; z <= n - 2; ++z)
        if (keep(x, y, z)) s.insert({x, y, z});
  return s;
}

Rgb rgbOf(COLORREF c) { return {float(c & 0xFF) / 256.0f, float((c >> 8) & 0xFF) / 256.0f, float((c >> 16) & 0xFF) / 256.0f}; }

Rgb operator+(const Rgb& a, const Rgb& b) {
  return {std::min(1.0f, a[0] + b[0]), std::min(1.0f, a[1] + b[1]), std::min(1.0f, a[2] + b[2])};
}

void expectRgb(const Point& p, const Rgb& c, const std::string& what) {
  EXPECT_NEAR(p.r, c[0], 2e-3) << what << " at " << p.x << " " << p.y << " " << p.z;
  EXPECT_NEAR(p.g, c[1], 2e-3) << what << " at " << p.x << " " << p.y << " " << p.z;
  EXPECT_NEAR(p.b, c[2], 2e-3) << what << " at " << p.x << " " << p.y << " " << p.z;
}

constexpr COLORREF kBasic = 0x00000040, kMark1 = 0x000000F0, kMark2 = 0x00F00000, kMark3 = 0x0000A000,
                   kMarks = 0x00A000A0;

// Every mark code in slabs along x.
unsigned short markAt(int x) {
  static const unsigned short marks[kN] = {0, 0x1000, 0x2000, 0x3000, 0x4000, 0, 0x2000, 0x4000};
  return marks[x];
}

COLORREF colourOfOwnMark(unsigned short m) {
  return m == 0x1000 ? kMark1 : m == 0x2000 ? kMark2 : m == 0x3000 ? kMark3 : kBasic;
}

// An 8^3 volume of grey 100 + z with the marks of `markAt`, colours set, no selection, a
// dipole (green) on voxel (2, 3, 3) and a source image (red 200) over the voxels 2 .. 3.
class SVolumeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    target = Target::make(&reason);
    if (!target) GTEST_SKIP() << "no OpenGL context: " << reason;
    ASSERT_NE(dipoles.addDipoleF(10, 20, 30), 0);
    double p[3];
    dipoles.dipoles[0]->getDipoleXYZ(&dipoles.headSphere, &dipoles.rotationSphere, p[0], p[1], p[2]);
    dipoles.dipoles[0]->colourRGB[0] = 0.0f;
    dipoles.dipoles[0]->colourRGB[1] = 0.5f;
    dipoles.dipoles[0]->colourRGB[2] = 0.0f;
    dipoles.mergeRadius = 1.2f;
    fillVolume(volume, kN, kN, kN, [](INT64 x, INT64, INT64 z) { return static_cast<unsigned short>(markAt(int(x)) | (100 + z)); });
    volume.lftPstBtmMm.centreX = p[0] - 2;
    volume.lftPstBtmMm.centreY = p[1] - 3;
    volume.lftPstBtmMm.centreZ = p[2] - 3;
    volume.colorBasic = kBasic;
    volume.colorMark1 = kMark1;
    volume.colorMark2 = kMark2;
    volume.colorMark3 = kMark3;
    volume.colorMark4 = kMarks;
    setImage(RGB(200, 0, 0));
    // Voxel (i, j, k) of this volume back on pixel (i, j).
    glMatrixMode(GL_MODELVIEW);
    glTranslated(-volume.lftPstBtmMm.centreX, -volume.lftPstBtmMm.centreY, -volume.lftPstBtmMm.centreZ);
  }

  // One 2^3 image of colour `c` whose voxel (0, 0, 0) lies on volume voxel (2, 2, 2).
  void setImage(COLORREF c) {
    source = std::make_unique<CFaceVolumSourceImageqv>();
    auto* m = new CVolumSourcImagqv;
    double* data = new double[8];
    std::fill(data, data + 8, 1.0);
    m->setSamTimVxlData(1, 2, 2, 2, 1, data);
    m->stepX = m->stepY = m->stepZ = 1;
    m->colorMode = 1;
    m->cutPos[0] = 0.5;
    m->cutNeg[0] = -0.5;
    m->colorActive = m->colorOne = static_cast<int>(c);
    m->originSphere.centreX = volume.lftPstBtmMm.centreX + 2;
    m->originSphere.centreY = volume.lftPstBtmMm.centreY + 2;
    m->originSphere.centreZ = volume.lftPstBtmMm.centreZ + 2;
    ASSERT_GT(source->addSam3Dqv(m, false), 0);
  }

  // The selection about voxel `centre` on every axis, `size` voxels wide, given to the volume.
  void placeBox(INT64 centre, INT64 size) {
    select.m_nLocX = std::llround(volume.lftPstBtmMm.centreX) + centre;
    select.m_nLocY = std::llround(volume.lftPstBtmMm.centreY) + centre;
    select.m_nLocZ = std::llround(volume.lftPstBtmMm.centreZ) + centre;
    select.m_nSizeX = select.m_nSizeY = select.m_nSizeZ = size;
    volume.set3DSelect(&select);
  }

  void load(SProbe& r) {
    ASSERT_EQ(r.setVlmRndData(&volume, source.get(), &dipoles), 1);
    r.material.emission = CGrgba(0, 0, 0, 1);
  }

  // The model colours at voxel (x, y, z) as the renderer's points take them; none where the
  // model gives none (a source-image colour of 1.0 or less counts as none).
  std::optional<Rgb> dipoleAt(const SProbe& r, int x, int y, int z) const {
    const double p[3] = {r.coordX[x], r.coordY[y], r.coordZ[z]};
    float c[3];
    if (!dipoles.getDipolePtColorF(p, c)) return std::nullopt;
    return Rgb{c[0], c[1], c[2]};
  }
  std::optional<Rgb> samAt(const SProbe& r, int x, int y, int z) const {
    const double p[3] = {r.coordX[x], r.coordY[y], r.coordZ[z]};
    float c[3];
    if (!source->getSamPtColorF(p, c) || !(c[0] > 1 || c[1] > 1 || c[2] > 1)) return std::nullopt;
    return Rgb{c[0] / 256, c[1] / 256, c[2] / 256};
  }

  std::unique_ptr<Target> target;
  CAnaDataqv volume;
  CDipoleFaceqv dipoles;
  std::unique_ptr<CFaceVolumSourceImageqv> source;
  C3DSelectqv select;
};

// The view of a volume whose corner lies at the origin.
void plainView() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Lighting on with no light but a white scene ambient: a point shows its ambient plus its
// emission.
void ambientAndEmissionOnly() {
  const float white[4] = {1, 1, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
  glDisable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
}

TEST_F(SVolumeTest, CloudsDrawTheInnerVoxelsOfTheirMarksInTheirColour) {
  SProbe r;
  load(r);
  struct Case {
    const char* what;
    std::function<int()> draw;
    std::function<bool(unsigned short)> keep;
    std::function<COLORREF(unsigned short)> colour;
  };
  auto only = [](COLORREF c) { return [c](unsigned short) { return c; }; };
  auto is = [](unsigned short mark) { return [mark](unsigned short m) { return m == mark; }; };
  auto isNot = [](unsigned short mark) { return [mark](unsigned short m) { return m != mark; }; };
  const Case cases[] = {
      {"all", [&] { return r.drawSAll(); }, [](unsigned short) { return true; }, only(kBasic)},
      {"by mark", [&] { return r.drawSAllLightMks(); }, [](unsigned short) { return true; }, colourOfOwnMark},
      {"mark 2", [&] { return r.drawSMkMk(0x2000, 1); }, is(0x2000), only(kMark2)},
      {"not mark 1", [&] { return r.drawSMkMk(0x1000, 0); }, isNot(0x1000), only(kMark1)},
      {"mark 4", [&] { return r.drawSMkMk(0x4000, 1); }, is(0x4000), only(kMarks)},
      {"marked", [&] { return r.drawSMksAll(1); }, isNot(0), only(kBasic)},
      {"unmarked", [&] { return r.drawSMksAll(0); }, is(0), only(kBasic)},
  };
  for (const Case& c : cases) {
    int result = 0;
    const auto points = feedbackPoints(c.draw, &result);
    EXPECT_EQ(result, 1) << c.what;
    // Index N - 2 is drawn as by the X variant; 0 and N - 1 have no neighbour beyond.
    EXPECT_EQ(voxelsOf(points), inner(kN, [&](int x, int, int) { return c.keep(markAt(x)); })) << c.what;
    for (const Point& p : points) expectRgb(p, rgbOf(c.colour(markAt(p.x))), c.what);
  }
  // The same voxels as the X variant's cloud.
  XProbe x;
  ASSERT_EQ(x.setVlmRndData(&volume, nullptr, nullptr), 1);
  ASSERT_EQ(x.initNormal4AnaData(&volume), 1);
  load(r);
  EXPECT_EQ(voxelsOf(feedbackPoints([&] { return r.drawSAll(); })), voxelsOf(feedbackPoints([&] { return x.drawXAll(); })));
  // A volume too thin for a neighbour on both sides draws nothing, and still succeeds.
  CAnaDataqv thin;
  fillVolume(thin, 2, 6, 6, [](INT64, INT64, INT64) { return 100; });
  SProbe t;
  ASSERT_EQ(t.setVlmRndData(&thin, nullptr, nullptr), 1);
  int result = 0;
  EXPECT_TRUE(feedbackPoints([&] { return t.drawSAll(); }, &result).empty());
  EXPECT_EQ(result, 1);
}

// The merge colours: switch off, the model colour is added as emission to the set-up colour and
// a point without one has no emission (also right after one that had); switch on, the model
// colour is every material colour and a point without one shows the fallback.
TEST_F(SVolumeTest, MergeColoursFollowTheEmissionSwitch) {
  SProbe r;
  load(r);
  enum Model { Dipole, Sam };
  struct Case {
    const char* what;
    Model model;
    std::function<int()> draw;
    std::function<bool(unsigned short)> keep;
    COLORREF setUp, fallback;
  };
  const auto all = [](unsigned short) { return true; };
  const auto mark2 = [](unsigned short m) { return m == 0x2000; };
  const Case cases[] = {
      {"dipole all", Dipole, [&] { return r.drawSDipoleMerge(); }, all, kMarks, kMarks},
      {"dipole mark 2", Dipole, [&] { return r.drawSDipoleColorMkMk(0x2000, 1, false); }, mark2, kMark2, kMark2},
      {"dipole marked", Dipole, [&] { return r.drawSDipoleColorMks(1); }, [](unsigned short m) { return m != 0; },
       kMarks, kMarks},
      {"sam all", Sam, [&] { return r.drawSSamColorAll(); }, all, kBasic, kBasic},
      // The set-up colour is mark 2's, the fallback mark 1's.
      {"sam mark 2", Sam, [&] { return r.drawSSamColorMkMk(0x2000, true); }, mark2, kMark2, kMark1},
      {"sam unmarked", Sam, [&] { return r.drawSSamColorMksAll(0); }, [](unsigned short m) { return m == 0; }, kMarks,
       kBasic},
  };
  ambientAndEmissionOnly();
  for (UINT32 sw : {0u, 1u})
    for (const Case& c : cases) {
      r.emissionSwitch = sw;
      const std::string what = std::string(c.what) + (sw ? " on" : " off");
      int result = 0;
      const auto points = feedbackPoints(c.draw, &result);
      EXPECT_EQ(result, 1) << what;
      EXPECT_EQ(voxelsOf(points), inner(kN, [&](int x, int, int) { return c.keep(markAt(x)); })) << what;
      int coloured = 0;
      for (const Point& p : points) {
        const auto m = c.model == Dipole ? dipoleAt(r, p.x, p.y, p.z) : samAt(r, p.x, p.y, p.z);
        coloured += m.has_value();
        if (sw)
          expectRgb(p, m ? *m + *m : rgbOf(c.fallback), what);
        else
          expectRgb(p, m ? rgbOf(c.setUp) + *m : rgbOf(c.setUp), what);
      }
      if (c.keep(0x2000)) {
        EXPECT_GT(coloured, 0) << what;
      }
    }
  // A source-image colour of (1, 1, 1) is none: the set-up colour (off) or the fallback (on).
  setImage(RGB(1, 1, 1));
  load(r);
  for (UINT32 sw : {0u, 1u}) {
    r.emissionSwitch = sw;
    const auto points = feedbackPoints([&] { return r.drawSSamColorMkMk(0x2000, true); });
    ASSERT_FALSE(points.empty());
    for (const Point& p : points) expectRgb(p, rgbOf(sw ? kMark1 : kMark2), sw ? "grey 1 on" : "grey 1 off");
  }
  glDisable(GL_LIGHTING);
}

TEST_F(SVolumeTest, ColourByMarkWithSourceImageFallsBackToTheMarkColour) {
  SProbe r;
  load(r);
  r.emissionSwitch = 1;
  const auto points = feedbackPoints([&] { return r.drawSSamColorAllLightMks(); });
  EXPECT_EQ(points.size(), size_t((kN - 2) * (kN - 2) * (kN - 2)));
  int coloured = 0;
  for (const Point& p : points) {
    const auto m = samAt(r, p.x, p.y, p.z);
    coloured += m.has_value();
    // Lighting off: the current colour, which every material setter sets too.
    expectRgb(p, m ? *m : rgbOf(colourOfOwnMark(markAt(p.x))), "by mark");
  }
  EXPECT_EQ(coloured, 8);
}

TEST_F(SVolumeTest, RefusalsWithoutSourceImageOrSelection) {
  SProbe r;
  load(r);
  r.sourceImage = nullptr;
  struct Case {
    const char* what;
    std::function<int()> draw;
    const char* message;
    bool toMode100;
  };
  const Case cases[] = {
      {"sam all", [&] { return r.drawSSamColorAll(); }, "No SAM data available", false},
      {"sam mark", [&] { return r.drawSSamColorMkMk(0x1000, true); }, "No SAM data available", false},
      {"hide edge", [&] { return r.drawSCubeHide4Edge(); }, "Virtual Endoscope is not initialized \n", true},
      {"hide", [&] { return r.drawSCubeHide(true); }, "Virtual Endoscope is not initialized \n", true},
      {"hide dipole", [&] { return r.drawSCubeHideMergeDpl(); }, "Virtual Endoscope is not initialized \n", true},
      {"hide sam", [&] { return r.drawSCubeHideMergeSam(); }, "Virtual Endoscope is not initialized \n", true},
  };
  for (const Case& c : cases) {
    r.displayMode = 104;
    testsupport::MessageBoxRecorder boxes;
    int result = -1;
    EXPECT_TRUE(feedbackPoints(c.draw, &result).empty()) << c.what;
    EXPECT_EQ(result, 0) << c.what;
    ASSERT_EQ(boxes.count(), 1u) << c.what;
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.what;
    EXPECT_EQ(r.displayMode, c.toMode100 ? 100u : 104u) << c.what;
  }
  // The other source-image procedures leave the check to the show layer and draw unmerged.
  r.emissionSwitch = 1;
  testsupport::MessageBoxRecorder boxes;
  const auto points = feedbackPoints([&] { return r.drawSSamColorMksAll(1); });
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_FALSE(points.empty());
  for (const Point& p : points) expectRgb(p, rgbOf(kBasic), "no image");
}

TEST_F(SVolumeTest, CutAwayDrawsTheInnerVoxelsOutsideTheBox) {
  placeBox(4, 4);
  SProbe r;
  load(r);
  INT64 b[6];
  ASSERT_EQ(volume.get3DSelectRect(b[0], b[1], b[2], b[3], b[4], b[5], true), 1);
  ASSERT_LT(b[0], b[1]);
  const auto outside = [&](int i, int j, int k) {
    return i < b[0] || i > b[1] || j < b[2] || j > b[3] || k < b[4] || k > b[5];
  };
  // The edge pass draws in the box's non-select colour.
  const Rgb nonSelect = rgbOf(select.m_clrNonSelect);
  r.emissionSwitch = 1;
  // The merged points set material colours only: seen lit, a model colour counts twice
  // (ambient and emission).
  ambientAndEmissionOnly();
  const std::tuple<const char*, std::function<int()>, std::function<std::optional<Rgb>(const Point&)>> cases[] = {
      {"edge", [&] { return r.drawSCubeHide4Edge(); }, [&](const Point&) { return nonSelect; }},
      {"by mark", [&] { return r.drawSCubeHide(false); },
       [&](const Point& p) { return rgbOf(colourOfOwnMark(markAt(p.x))); }},
      // With the switch the points without a model colour take the selection's first colour.
      {"dipole", [&] { return r.drawSCubeHideMergeDpl(); },
       [&](const Point& p) {
         const auto m = dipoleAt(r, p.x, p.y, p.z);
         return m ? *m + *m : rgbOf(select.m_clrSelect);
       }},
      {"sam", [&] { return r.drawSCubeHideMergeSam(); },
       [&](const Point& p) {
         const auto m = samAt(r, p.x, p.y, p.z);
         return m ? *m + *m : rgbOf(select.m_clrSelect);
       }},
  };
  for (const auto& [what, draw, colour] : cases) {
    int result = 0;
    const auto points = feedbackPoints(draw, &result);
    EXPECT_EQ(result, 1) << what;
    EXPECT_EQ(voxelsOf(points), inner(kN, outside)) << what;
    for (const Point& p : points) expectRgb(p, *colour(p), what);
  }
  glDisable(GL_LIGHTING);
  // A box over the whole volume hides everything and still succeeds.
  placeBox(4, 20);
  int result = 0;
  EXPECT_TRUE(feedbackPoints([&] { return r.drawSCubeHide(false); }, &result).empty());
  EXPECT_EQ(result, 1);
}

// The dipole cut-away holds the grey window in 1 .. 4094; the source-image one takes it as it is.
TEST_F(SVolumeTest, DipoleCutAwayClampsTheGreyWindow) {
  static const unsigned short greys[] = {0, 1, 2, 3, 100, 4093, 4094, 4095};
  const auto greyAt = [](int x, int y, int z) { return greys[(x + 2 * y + 3 * z) % 8]; };
  plainView();
  CAnaDataqv v;
  fillVolume(v, kN, kN, kN, [&](INT64 x, INT64 y, INT64 z) { return greyAt(int(x), int(y), int(z)); });
  // The box 0 .. 1 on every axis: only inner voxel (1, 1, 1) lies in it.
  select.m_nLocX = select.m_nLocY = select.m_nLocZ = 0;
  select.m_nSizeX = select.m_nSizeY = select.m_nSizeZ = 2;
  v.set3DSelect(&select);
  SProbe r;
  ASSERT_EQ(r.setVlmRndData(&v, nullptr, nullptr), 1);
  struct Case {
    bool dipole;
    INT64 low, high;  // as set
    INT64 drawnLow, drawnHigh;
  };
  const Case cases[] = {
      {true, 0, 0, 1, 2},         {true, 0, 4095, 1, 4094},    {true, 3, 3, 3, 4},
      {true, 100, 50, 100, 101},  {true, 2, 4093, 2, 4093},    {true, 4094, 4095, 4094, 4094},
      {true, 4095, 4095, 4095, 4094},  // draws nothing
      {false, 0, 0, 0, 0},        {false, 4095, 4095, 4095, 4095},
  };
  for (const Case& c : cases) {
    r.grayLow = c.low;
    r.grayHigh = c.high;
    glDisable(GL_NORMALIZE);
    glDisable(GL_AUTO_NORMAL);
    int result = 0;
    const auto points = feedbackPoints([&] { return c.dipole ? r.drawSCubeHideMergeDpl() : r.drawSCubeHideMergeSam(); }, &result);
    const std::string what = std::string(c.dipole ? "dipole " : "sam ") + std::to_string(c.low) + ".." + std::to_string(c.high);
    EXPECT_EQ(result, 1) << what;
    EXPECT_EQ(voxelsOf(points), inner(kN, [&](int x, int y, int z) {
                const int g = greyAt(x, y, z);
                return !(x == 1 && y == 1 && z == 1) && g >= c.drawnLow && g <= c.drawnHigh;
              })) << what;
    EXPECT_EQ(glIsEnabled(GL_NORMALIZE) == GL_TRUE, c.dipole) << what;
    EXPECT_EQ(glIsEnabled(GL_AUTO_NORMAL) == GL_TRUE, c.dipole) << what;
    // The renderer's own window stays as it was.
    EXPECT_EQ(r.grayLow, c.low) << what;
    EXPECT_EQ(r.grayHigh, c.high) << what;
  }
}

TEST_F(SVolumeTest, PointSmoothingIsSwitchedOffAfterTheMarkProcedures) {
  SProbe r;
  load(r);
  const std::tuple<const char*, std::function<int()>, bool> cases[] = {
      {"all", [&] { return r.drawSAll(); }, true},
      {"by mark", [&] { return r.drawSAllLightMks(); }, false},
      {"mark", [&] { return r.drawSMkMk(0x1000, 1); }, false},
      {"marked", [&] { return r.drawSMksAll(1); }, true},
      {"dipole", [&] { return r.drawSDipoleMerge(); }, true},
      {"dipole mark", [&] { return r.drawSDipoleColorMkMk(0x1000, 1, false); }, false},
      {"dipole marks", [&] { return r.drawSDipoleColorMks(1); }, false},
      {"sam", [&] { return r.drawSSamColorAll(); }, true},
      {"sam by mark", [&] { return r.drawSSamColorAllLightMks(); }, false},
      {"sam mark", [&] { return r.drawSSamColorMkMk(0x1000, true); }, false},
      {"sam marks", [&] { return r.drawSSamColorMksAll(1); }, false},
  };
  for (const auto& [what, draw, smoothAfter] : cases) {
    r.pointStyle.smooth = 1;
    ASSERT_EQ(draw(), 1) << what;
    EXPECT_EQ(glIsEnabled(GL_POINT_SMOOTH) == GL_TRUE, smoothAfter) << what;
  }
}

// The best-normal point: sums of five central differences, divided by the voxel size and
// normalised as the normal settings say.
TEST_F(SVolumeTest, BestNormalIsTheCentralDifferenceGradient) {
  plainView();
  CAnaDataqv ramp;
  fillVolume(ramp, kN, kN, kN, [](INT64 x, INT64, INT64 z) { return static_cast<unsigned short>(0x1000 | (3 * x + 10 * z)); });
  SProbe r;
  ASSERT_EQ(r.setVlmRndData(&ramp, nullptr, nullptr), 1);
  CRawVtxNmls& settings = *r.normalSettings;
  struct Case {
    int divide, normalise;
    double sizeZ;
    std::array<double, 3> normal;
  };
  const double len = std::sqrt(15.0 * 15.0 + 50.0 * 50.0);
  const Case cases[] = {
      {0, 0, 1.0, {-15, 0, -50}},
      {1, 0, 2.0, {-15, 0, -25}},
      {0, 1, 1.0, {-15 / len, 0, -50 / len}},
      {1, 0, 0.0, {-15, 0, -50}},  // an unset size divides nothing
  };
  for (const Case& c : cases) {
    settings.divideByVoxelSize = c.divide;
    settings.normalise = c.normalise;
    r.voxelSizeZ = c.sizeZ;
    glNormal3d(9, 9, 9);
    int result = 0;
    const auto points = feedbackPoints(
        [&] {
          glBegin(GL_POINTS);
          const int drawn = r.drawNVbest(3, 4, 5, kN * kN, kN, 1);
          glEnd();
          return drawn;
        },
        &result);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(voxelsOf(points), (std::set<Voxel>{{3, 4, 5}}));
    float n[3];
    glGetFloatv(GL_CURRENT_NORMAL, n);
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(n[a], c.normal[size_t(a)], 1e-5) << c.divide << c.normalise << " " << a;
  }
  // A flat neighbourhood has no direction to normalise: nothing drawn. Without normalising
  // the zero normal is drawn; a border voxel never is.
  CAnaDataqv flat;
  fillVolume(flat, kN, kN, kN, [](INT64, INT64, INT64) { return 700; });
  ASSERT_EQ(r.setVlmRndData(&flat, nullptr, nullptr), 1);
  for (const auto& [normalise, x, drawn] : {std::tuple{1, 3, 0}, std::tuple{0, 3, 1}, std::tuple{0, 0, 0}, std::tuple{0, kN - 1, 0}}) {
    r.normalSettings->normalise = normalise;
    int result = -1;
    const auto points = feedbackPoints(
        [&, x = x] {
          glBegin(GL_POINTS);
          const int d = r.drawNVbest(x, 3, 3, kN * kN, kN, 1);
          glEnd();
          return d;
        },
        &result);
    EXPECT_EQ(result, drawn) << normalise << " " << x;
    EXPECT_EQ(points.size(), size_t(drawn)) << normalise << " " << x;
  }
  r.normalSettings->normalise = 0;
}

// The normals drawn point out of a bright ball, the same way as the positions from its centre:
// the fast ones as they are, the best ones normalised.
TEST_F(SVolumeTest, NormalsPointOutOfABrightBall) {
  plainView();
  CAnaDataqv ball;
  fillVolume(ball, 24, 24, 24, [](INT64 x, INT64 y, INT64 z) {
    const double dx = x - 11.5, dy = y - 11.5, dz = z - 11.5;
    return static_cast<unsigned short>(dx * dx + dy * dy + dz * dz <= 64.0 ? 2000 : 0);
  });
  SProbe r;
  ASSERT_EQ(r.setVlmRndData(&ball, nullptr, nullptr), 1);
  r.normalSettings->normalise = 1;
  const std::pair<const char*, std::function<int(int, int, int)>> drawers[] = {
      {"fast", [&](int i, int j, int k) { return r.drawNVfast(i, j, k, 24 * 24); }},
      {"best", [&](int i, int j, int k) { return r.drawNVbest(i, j, k, 24 * 24, 24, 1); }},
  };
  for (const auto& [what, draw] : drawers) {
    int checked = 0;
    for (int i = 1; i <= 22; ++i)
      for (int j = 1; j <= 22; ++j)
        for (int k = 1; k <= 22; ++k) {
          glNormal3d(0, 0, 0);
          glBegin(GL_POINTS);
          const int drawn = draw(i, j, k);
          glEnd();
          float n[3];
          glGetFloatv(GL_CURRENT_NORMAL, n);
          const float length2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
          if (!drawn || length2 == 0) continue;
          if (what[0] == 'b') {
            ASSERT_NEAR(length2, 1.0, 1e-5) << i << " " << j << " " << k;
          }
          ASSERT_GT(n[0] * (i - 11.5) + n[1] * (j - 11.5) + n[2] * (k - 11.5), 0) << what << " " << i << " " << j << " " << k;
          ++checked;
        }
    EXPECT_GT(checked, 100) << what;
  }
  r.normalSettings->normalise = 0;
}

// The S cloud of the lit sphere gives the pixels of the X variant's field normals: light 0
// along +z, diffuse only, normals normalised by GL, within 2/255 of the NumPy model.
TEST_F(SVolumeTest, LitSphereMatchesTheLightModel) {
  plainView();
  CAnaDataqv sphere;
  fillLitSphere(sphere);
  SProbe r;
  ASSERT_EQ(r.setVlmRndData(&sphere, nullptr, nullptr), 1);
  diffuseOnly(r.material, r.pointStyle);
  lightAlongZ();
  target->clear();
  EXPECT_EQ(r.drawSAll(), 1);
  target->read();
  const GoldenMatch g = matchGolden(*target, kLitSphereField);
  EXPECT_LE(g.worst, 2);
  EXPECT_GT(g.expectedLit, kLitSphereDrawn * 3 / 4);
  EXPECT_EQ(g.lit, g.expectedLit);
  lightsOff();
}

// The show layer against the procedures it names: for every display mode and merge mode the
// show emits exactly what its procedure emits when called alone.
TEST_F(SVolumeTest, ShowChoosesTheProcedureOfTheModes) {
  placeBox(4, 4);
  using Draw = std::function<int(SProbe&)>;
  // The marks 1 to 3, then the centre cross.
  auto cross = [](std::function<int(SProbe&, unsigned short)> mark, Draw cut) {
    return [=](SProbe& p) {
      int d = 1;
      for (unsigned short m : {0x1000, 0x2000, 0x3000}) d &= mark(p, static_cast<unsigned short>(m));
      return cut(p) & d;
    };
  };
  const Draw nothing;
  struct Row {
    UINT32 mode;
    Draw plain, dipole, sam;
  };
  const Row rows[] = {
      {21, [](SProbe& p) { return p.drawCubeEdgeGrayScale(); }, [](SProbe& p) { return p.drawCubeEdgeGrayScaleDipole(); },
       [](SProbe& p) { return p.drawCubeEdgeGrayScaleSAM(); }},
      {31, cross([](SProbe& p, unsigned short m) { return p.drawSMkMk(m, 1); }, [](SProbe& p) { return p.drawCubeCenterCrossEdgeGrayScale(); }),
       cross([](SProbe& p, unsigned short m) { return p.drawSDipoleColorMkMk(m, 1, false); },
             [](SProbe& p) { return p.drawCubeCenterCrossEdgeGrayScaleDipole(); }),
       cross([](SProbe& p, unsigned short m) { return p.drawSSamColorMkMk(m, true); },
             [](SProbe& p) { return p.drawCubeCenterCrossEdgeGrayScaleSAM(); })},
      {100, [](SProbe& p) { return p.drawSAll(); }, [](SProbe& p) { return p.drawSDipoleMerge(); },
       [](SProbe& p) { return p.drawSSamColorAll(); }},
      {101, [](SProbe& p) { return p.drawSMksAll(1); }, [](SProbe& p) { return p.drawSDipoleColorMks(1); },
       [](SProbe& p) { return p.drawSSamColorMksAll(1); }},
      {102, [](SProbe& p) { return p.drawSAllLightMks(); }, [](SProbe& p) { return p.drawSDipoleMerge(); },
       [](SProbe& p) { return p.drawSSamColorAllLightMks(); }},
      {104, [](SProbe& p) { return p.drawSMkMk(0x2000, 1); }, [](SProbe& p) { return p.drawSDipoleColorMkMk(0x2000, 1, false); },
       [](SProbe& p) { return p.drawSSamColorMkMk(0x2000, true); }},
      // Mark 4 is drawn in every merge mode, as the other modules draw it.
      {106, [](SProbe& p) { return p.drawSMkMk(0x4000, 1); }, [](SProbe& p) { return p.drawSDipoleColorMkMk(0x4000, 1, false); },
       [](SProbe& p) { return p.drawSSamColorMkMk(0x4000, true); }},
      {107, [](SProbe& p) { return p.drawSMkMk(0x1000, 0); }, [](SProbe& p) { return p.drawSDipoleColorMkMk(0x1000, 0, false); },
       [](SProbe& p) { return p.drawSSamColorMkMk(0x1000, false); }},
      {109, [](SProbe& p) { return p.drawSMkMk(0x3000, 0); }, [](SProbe& p) { return p.drawSDipoleColorMkMk(0x3000, 0, false); },
       [](SProbe& p) { return p.drawSSamColorMkMk(0x3000, false); }},
      {111, [](SProbe& p) { return p.drawSMksAll(0); }, [](SProbe& p) { return p.drawSDipoleColorMks(0); },
       [](SProbe& p) { return p.drawSSamColorMksAll(0); }},
      {110, nothing, nothing, nothing},
      {20, nothing, nothing, nothing},
      {112, nothing, nothing, nothing},
  };
  for (const Row& row : rows)
    for (int merge : {0, 1, 2}) {
      const std::string what = "mode " + std::to_string(row.mode) + " merge " + std::to_string(merge);
      volume.mkComponents = INT32(row.mode);
      volume.mergeModality = merge;
      SProbe shown;
      EXPECT_EQ(shown.displayMode, 102u);
      testsupport::MessageBoxRecorder boxes;
      int result = -1;
      const auto got = feedbackPoints([&] { return shown.showAllVR(&volume, source.get(), &dipoles); }, &result);
      EXPECT_EQ(shown.displayMode, row.mode) << what;
      EXPECT_EQ(boxes.count(), 0u) << what;
      const Draw& draw = merge == 1 ? row.sam : merge == 2 ? row.dipole : row.plain;
      if (!draw) {
        EXPECT_EQ(result, 0) << what;
        EXPECT_TRUE(got.empty()) << what;
        continue;
      }
      SProbe alone;
      ASSERT_EQ(alone.setVlmRndData(&volume, source.get(), &dipoles), 1);
      int expectedResult = -1;
      const auto want = feedbackPoints([&] { return draw(alone); }, &expectedResult);
      EXPECT_EQ(result, 1) << what;
      EXPECT_EQ(expectedResult, 1) << what;
      EXPECT_FALSE(want.empty()) << what;
      ASSERT_EQ(got.size(), want.size()) << what;
      for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ((Voxel{got[i].x, got[i].y, got[i].z}), (Voxel{want[i].x, want[i].y, want[i].z})) << what << " #" << i;
        expectRgb(got[i], {want[i].r, want[i].g, want[i].b}, what);
      }
      // A copy draws the same.
      SProbe copy(shown);
      EXPECT_EQ(feedbackPoints([&] { return copy.showAllVR(&volume, source.get(), &dipoles); }).size(), got.size()) << what;
    }
  volume.mergeModality = 0;
}

// Mode 31 with the selection: marks 1 to 3 in their colours, then the planes through the box
// centre.
TEST_F(SVolumeTest, Mode31DrawsTheMarksAndTheCentreCross) {
  // The cross takes the selection's location as voxel indices: a volume with its corner at
  // the origin and one voxel per millimetre.
  volume.lftPstBtmMm.centreX = volume.lftPstBtmMm.centreY = volume.lftPstBtmMm.centreZ = 0;
  plainView();
  placeBox(4, 4);
  volume.mkComponents = 31;
  SProbe r;
  int result = 0;
  const auto points = feedbackPoints([&] { return r.showAllVR(&volume, nullptr, nullptr); }, &result);
  EXPECT_EQ(result, 1);
  const auto marks = inner(kN, [](int x, int, int) {
    const auto m = markAt(x);
    return m == 0x1000 || m == 0x2000 || m == 0x3000;
  });
  ASSERT_GT(points.size(), marks.size());
  std::set<Voxel> markPoints, rest;
  for (size_t i = 0; i < points.size(); ++i) {
    const Point& p = points[i];
    if (i < marks.size()) {
      markPoints.insert({p.x, p.y, p.z});
      expectRgb(p, rgbOf(colourOfOwnMark(markAt(p.x))), "mark");
    } else {
      rest.insert({p.x, p.y, p.z});
    }
  }
  EXPECT_EQ(markPoints, marks);
  SProbe alone;
  ASSERT_EQ(alone.setVlmRndData(&volume, nullptr, nullptr), 1);
  EXPECT_EQ(rest, voxelsOf(feedbackPoints([&] { return alone.drawCubeCenterCrossEdgeGrayScale(); })));
  // The cross: the voxels on the three planes through the selection's centre.
  EXPECT_EQ(rest, [] {
    std::set<Voxel> s;
    for (int x = 0; x < kN; ++x)
      for (int y = 0; y < kN; ++y)
        for (int z = 0; z < kN; ++z)
          if (x == 4 || y == 4 || z == 4) s.insert({x, y, z});
    return s;
  }());
}

TEST_F(SVolumeTest, MergeSelectorsRefuseWithoutTheirModel) {
  SProbe r;
  load(r);
  struct Case {
    const char* what;
    std::function<int()> draw;
    UINT32 mergeMode;
    bool clearModel;
    const char* message;  // null: none
    UINT32 mergeAfter;
  };
  const Case cases[] = {
      {"dipole missing", [&] { return r.showAllVR_better_Dipole(); }, 2, true, "No dipole data?", 0},
      {"dipole wrong mode", [&] { return r.showAllVR_better_Dipole(); }, 1, false, nullptr, 1},
      {"sam missing", [&] { return r.showAllVR_better_SAM(); }, 1, true, "No SAM data?", 0},
      {"sam wrong mode", [&] { return r.showAllVR_better_SAM(); }, 2, false, nullptr, 2},
  };
  for (const Case& c : cases) {
    load(r);
    r.displayMode = 100;
    r.mergeMode = c.mergeMode;
    if (c.clearModel) r.dipoleFace = nullptr, r.sourceImage = nullptr;
    testsupport::MessageBoxRecorder boxes;
    int result = -1;
    EXPECT_TRUE(feedbackPoints(c.draw, &result).empty()) << c.what;
    EXPECT_EQ(result, 0) << c.what;
    EXPECT_EQ(boxes.count(), c.message ? 1u : 0u) << c.what;
    if (c.message) {
      EXPECT_EQ(boxes.last(), CString(c.message)) << c.what;
    }
    EXPECT_EQ(r.mergeMode, c.mergeAfter) << c.what;
  }
  // A show without its model falls back to the unmerged drawing; a null volume draws nothing.
  volume.mkComponents = 100;
  volume.mergeModality = 2;
  SProbe s;
  EXPECT_EQ(voxelsOf(feedbackPoints([&] { return s.showAllVR(&volume, nullptr, nullptr); })),
            inner(kN, [](int, int, int) { return true; }));
  EXPECT_EQ(s.mergeMode, 0u);
  EXPECT_EQ(s.showAllVR(nullptr, nullptr, nullptr), 0);
  volume.mergeModality = 0;
}

}  // namespace
