// The show layers and the picking class: for every display mode and merge mode the drawing (in
// feedback mode) or the pick results equal those of the procedure the mode stands for, the
// refusals, the kept normal field and its release.
#include "render3d/mri_render_3d_volume_gl/VlmRndShow.h"

#include "anatomy/analysis_data/3Dxyz2li.h"
#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"
#include "source/dipole/DipoleFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

using namespace volgltest;

namespace {

class XShow : public CVlmRndXqv {
 public:
  using CVlmRnd1Rnd::drawCubeEdgeGrayScale;
  using CVlmRnd1Rnd::drawCubeEdgeGrayScaleDipole;
  using CVlmRnd1Rnd::drawCubeEdgeGrayScaleSAM;
  using CVlmRnd2XMkMk::drawXAll;
  using CVlmRnd2XMkMk::drawXAllLightMks;
  using CVlmRnd2XMkMk::drawXDipoleColorAll;
  using CVlmRnd2XMkMk::drawXDipoleColorMkMk;
  using CVlmRnd2XMkMk::drawXMkMk;
  using CVlmRnd2XMkMk::drawXMksAll;
  using CVlmRnd2XMkMk::drawXSamColorAll;
  using CVlmRnd2XMkMk::drawXSamColorMkMk;
  using CVlmRnd2XMkMk::drawXSamColorMksAll;
  using CVlmRnd4XShow::showMergeDipole;
  using CVlmRnd4XShow::showMergeSAM;
};

class MShow : public CVlmRndqv {
 public:
  using CVlmRnd1Rnd::drawCubeEdgeGrayScale;
  using CVlmRnd1Rnd::drawCubeEdgeGrayScaleDipole;
  using CVlmRnd1Rnd::drawCubeEdgeGrayScaleSAM;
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
};

class RShow : public CVlmRndRqv {
 public:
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
  using CVlmRnd3RSelect::drawRawCubeHideSamMerge;
  using CVlmRnd4RShow::showRawMergeDipole;
  using CVlmRnd4RShow::showRawMergeSAM;
};

class Picker : public CVlmRndqvPicking {
 public:
  using CVlmRnd2Picking::pickAll;
  using CVlmRnd2Picking::pickCubeCrossEdgeGrayscale;
  using CVlmRnd2Picking::pickCubeEdgeGrayscale;
  using CVlmRnd2Picking::pickMkMk;
  using CVlmRnd2Picking::pickMksAll;
};

constexpr int kN = 12;
constexpr COLORREF kBasic = 0x00202020, kMark1 = 0x000000F0, kMark2 = 0x00F00000, kMark3 = 0x0000F000,
                   kMarks = 0x00F0F000;

// A ball touching the faces of the 12^3 cube, grey 200 + 10 z inside and 0 (below the window)
// outside, in blocks of 3^3 voxels of the mark codes 0 to 4 by turns, so that every code shows
// from every side.
unsigned short word(INT64 x, INT64 y, INT64 z) {
  const double c = 5.5;
  if ((x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c) > 6.2 * 6.2) return 0;
  return (unsigned short)((((x / 3 + 2 * (y / 3) + z / 3) % 5) << 12) | (200 + 10 * z));
}

// What a drawing gave: its result and its points in emission order.
struct Drawing {
  int result = -1;
  std::vector<std::tuple<int, int, int, float, float, float>> points;
  bool operator==(const Drawing&) const = default;
};

void PrintTo(const Drawing& d, std::ostream* os) { *os << "result " << d.result << ", " << d.points.size() << " points"; }

using Draw = std::function<int()>;
// A procedure a mode stands for, by name; a null procedure draws nothing.
struct Proc {
  std::string name;
  Draw draw;
};
// The procedures of one display mode without merge, with dipole merge and with source-image merge.
struct ModeRow {
  UINT32 mode;
  Proc plain, dipole, sam;
};

// The 12^3 ball with its colours and a selection box about voxel 6; a dipole of its own colour
// on voxel (5, 5, 9) colours the voxels near it, a source image those of one corner. The view
// is moved so that voxel (i, j, k) still lands on pixel (i, j); lighting is on without lights,
// so the ambient and emitted colours of the merged points show in the feedback colours.
class VlmRndShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    target = Target::make(&reason);
    if (!target) GTEST_SKIP() << "no OpenGL context: " << reason;
    fillVolume(volume, kN, kN, kN, word);
    volume.visibleMin3D = 1;
    volume.colorBasic = kBasic;
    volume.colorMark1 = kMark1;
    volume.colorMark2 = kMark2;
    volume.colorMark3 = kMark3;
    volume.colorMark4 = kMarks;
    ASSERT_NE(dipoles.addDipoleF(10, 20, 30), 0);
    double p[3];
    dipoles.dipoles[0]->getDipoleXYZ(&dipoles.headSphere, &dipoles.rotationSphere, p[0], p[1], p[2]);
    dipoles.dipoles[0]->colourRGB[0] = 0.25f;
    dipoles.dipoles[0]->colourRGB[1] = 0.5f;
    dipoles.dipoles[0]->colourRGB[2] = 1.0f;
    dipoles.mergeRadius = 3.5f;
    volume.lftPstBtmMm.centreX = p[0] - 5;
    volume.lftPstBtmMm.centreY = p[1] - 5;
    volume.lftPstBtmMm.centreZ = p[2] - 9;
    // The box about voxel 6 (the selection is placed in millimetres).
    select.m_nLocX = std::lround(volume.lftPstBtmMm.centreX) + 6;
    select.m_nLocY = std::lround(volume.lftPstBtmMm.centreY) + 6;
    select.m_nLocZ = std::lround(volume.lftPstBtmMm.centreZ) + 6;
    select.m_nSizeX = select.m_nSizeY = select.m_nSizeZ = 6;
    volume.set3DSelect(&select);
    // A source image of 3^3 samples 2 mm apart over voxels 6 .. 12, 3 .. 9, 6 .. 12: red 200
    // where its value passes the cut.
    auto* image = new CVolumSourcImagqv;
    double* values = new double[27];
    std::fill(values, values + 27, 1.0);
    ASSERT_EQ(image->setSamTimVxlData(1, 3, 3, 3, 1, values), 1);
    image->stepX = image->stepY = image->stepZ = 2;
    image->colorMode = 1;
    image->cutPos[0] = 0.5;
    image->cutNeg[0] = -0.5;
    image->colorActive = image->colorOne = int(RGB(200, 0, 0));
    image->originSphere.centreX = volume.lftPstBtmMm.centreX + 7;
    image->originSphere.centreY = volume.lftPstBtmMm.centreY + 4;
    image->originSphere.centreZ = volume.lftPstBtmMm.centreZ + 7;
    ASSERT_GT(source.addSam3Dqv(image, false), 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(-volume.lftPstBtmMm.centreX, -volume.lftPstBtmMm.centreY, -volume.lftPstBtmMm.centreZ);
    glEnable(GL_LIGHTING);
  }

  // The feedback of `draw`, from the same material and colour every time.
  static Drawing capture(const Draw& draw) {
    const float black[4] = {0, 0, 0, 1}, grey[4] = {0.2f, 0.2f, 0.2f, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, grey);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
    glColor3f(1, 1, 1);
    Drawing d;
    for (const Point& p : feedbackPoints(draw, &d.result)) d.points.emplace_back(p.x, p.y, p.z, p.r, p.g, p.b);
    return d;
  }

  // Shows the volume in every mode of `rows` and merge mode; each drawing equals that of the
  // row's procedure, or is empty with 0. The procedures' own drawings differ from one another
  // (but for the pairs in `alike`), so the comparison tells which one ran.
  void checkTable(const std::function<int()>& show, const std::vector<ModeRow>& rows,
                  const std::vector<std::pair<std::string, std::string>>& alike = {}) {
    std::map<std::string, Drawing> seen;
    for (UINT32 merge : {0u, 1u, 2u}) {
      volume.mergeModality = INT32(merge);
      for (const ModeRow& row : rows) {
        volume.mkComponents = INT32(row.mode);
        const Proc& proc = merge == 0 ? row.plain : merge == 1 ? row.sam : row.dipole;
        const std::string what = "mode " + std::to_string(row.mode) + " merge " + std::to_string(merge);
        const Drawing shown = capture(show);
        if (!proc.draw) {
          EXPECT_EQ(shown.result, 0) << what;
          EXPECT_TRUE(shown.points.empty()) << what;
          continue;
        }
        const Drawing expected = capture(proc.draw);
        ASSERT_EQ(expected.result, 1) << what << " " << proc.name;
        ASSERT_FALSE(expected.points.empty()) << what << " " << proc.name;
        EXPECT_EQ(shown, expected) << what << " should run " << proc.name;
        seen.emplace(proc.name, expected);
      }
    }
    for (auto a = seen.begin(); a != seen.end(); ++a)
      for (auto b = std::next(a); b != seen.end(); ++b) {
        const bool known = std::find(alike.begin(), alike.end(), std::pair(a->first, b->first)) != alike.end();
        if (!known) EXPECT_NE(a->second, b->second) << a->first << " and " << b->first << " draw alike";
      }
  }

  // The one-mark rows 103 .. 109: mark M inside for 103-106, left out for 107-109.
  template <class Make>
  static void addMarkRows(std::vector<ModeRow>& rows, Make make) {
    const std::pair<unsigned short, bool> marks[] = {{0x1000, true},  {0x2000, true},  {0x3000, true}, {0x4000, true},
                                                     {0x1000, false}, {0x2000, false}, {0x3000, false}};
    for (UINT32 i = 0; i < 7; ++i) rows.push_back(make(103 + i, marks[i].first, marks[i].second));
  }

  // Rows in which no module but the one that computes normals while drawing draws.
  static void addEmptyRows(std::vector<ModeRow>& rows) {
    for (UINT32 mode : {0u, 20u, 31u, 110u, 112u}) rows.push_back({mode, {}, {}, {}});
  }

  std::unique_ptr<Target> target;
  CAnaDataqv volume;
  C3DSelectqv select;
  CDipoleFaceqv dipoles;
  CFaceVolumSourceImageqv source;
};

// "name(args)" for the procedure tables.
std::string call(const char* name, unsigned short mark, bool in) {
  char s[64];
  std::snprintf(s, sizeof s, "%s(%04x, %d)", name, mark, in ? 1 : 0);
  return s;
}

TEST_F(VlmRndShowTest, PositionNormalModuleRunsTheProcedureOfEachMode) {
  MShow r;
  r.emissionSwitch = 1;
  auto proc = [&](std::string name, std::function<int(MShow&)> f) { return Proc{std::move(name), [&r, f] { return f(r); }}; };
  std::vector<ModeRow> rows = {
      {21, proc("edge", [](MShow& m) { return m.drawCubeEdgeGrayScale(); }),
       proc("edge dipole", [](MShow& m) { return m.drawCubeEdgeGrayScaleDipole(); }),
       proc("edge sam", [](MShow& m) { return m.drawCubeEdgeGrayScaleSAM(); })},
      {100, proc("drawMAll", [](MShow& m) { return m.drawMAll(); }),
       proc("drawMDipoleColorAll", [](MShow& m) { return m.drawMDipoleColorAll(false); }),
       proc("drawMSamColorAll", [](MShow& m) { return m.drawMSamColorAll(); })},
      {101, proc("drawMMKS(1)", [](MShow& m) { return m.drawMMKS(true); }),
       proc("drawMDipoleColorMkS(1)", [](MShow& m) { return m.drawMDipoleColorMkS(true); }),
       proc("drawMSamColorMkS(1)", [](MShow& m) { return m.drawMSamColorMkS(true); })},
      {102, proc("drawMAllLightMk", [](MShow& m) { return m.drawMAllLightMk(); }),
       proc("drawMDipoleColorAll", [](MShow& m) { return m.drawMDipoleColorAll(false); }),
       proc("drawMSamColorAll", [](MShow& m) { return m.drawMSamColorAll(); })},
      {111, proc("drawMMKS(0)", [](MShow& m) { return m.drawMMKS(false); }),
       proc("drawMDipoleColorMkS(0)", [](MShow& m) { return m.drawMDipoleColorMkS(false); }),
       proc("drawMSamColorMkS(0)", [](MShow& m) { return m.drawMSamColorMkS(false); })},
  };
  addMarkRows(rows, [&](UINT32 mode, unsigned short mk, bool in) {
    return ModeRow{mode, proc(call("drawMMkMk", mk, in), [=](MShow& m) { return m.drawMMkMk(mk, in); }),
                   proc(call("drawMDipoleColorMkMk", mk, in),
                        [=](MShow& m) { return m.drawMDipoleColorMkMk(mk, in); }),
                   proc(call("drawMSamColorMkMk", mk, in), [=](MShow& m) { return m.drawMSamColorMkMk(mk, in); })};
  });
  addEmptyRows(rows);
  checkTable([&] { return r.showAllVR(&volume, &source, &dipoles); }, rows);
}

TEST_F(VlmRndShowTest, KeptNormalModuleRunsTheProcedureOfEachMode) {
  XShow r;
  r.emissionSwitch = 1;
  auto proc = [&](std::string name, std::function<int(XShow&)> f) { return Proc{std::move(name), [&r, f] { return f(r); }}; };
  std::vector<ModeRow> rows = {
      {21, proc("edge", [](XShow& x) { return x.drawCubeEdgeGrayScale(); }),
       proc("edge dipole", [](XShow& x) { return x.drawCubeEdgeGrayScaleDipole(); }),
       proc("edge sam", [](XShow& x) { return x.drawCubeEdgeGrayScaleSAM(); })},
      {100, proc("drawXAll", [](XShow& x) { return x.drawXAll(); }),
       proc("drawXDipoleColorAll", [](XShow& x) { return x.drawXDipoleColorAll(true); }),
       proc("drawXSamColorAll", [](XShow& x) { return x.drawXSamColorAll(); })},
      // With dipole merge the marked and the unmarked voxels, not nothing.
      {101, proc("drawXMksAll(1)", [](XShow& x) { return x.drawXMksAll(1); }),
       proc("dipole marked", [](XShow& x) { return x.drawXDipoleColorMkMk(CVlmRnd2XMkMk::kAnyMark, 1, true); }),
       proc("drawXSamColorMksAll(1)", [](XShow& x) { return x.drawXSamColorMksAll(true); })},
      {102, proc("drawXAllLightMks", [](XShow& x) { return x.drawXAllLightMks(); }),
       proc("drawXDipoleColorAll", [](XShow& x) { return x.drawXDipoleColorAll(true); }),
       proc("drawXSamColorAll", [](XShow& x) { return x.drawXSamColorAll(); })},
      {111, proc("drawXMksAll(0)", [](XShow& x) { return x.drawXMksAll(0); }),
       proc("dipole unmarked", [](XShow& x) { return x.drawXDipoleColorMkMk(CVlmRnd2XMkMk::kAnyMark, 0, true); }),
       proc("drawXSamColorMksAll(0)", [](XShow& x) { return x.drawXSamColorMksAll(false); })},
  };
  addMarkRows(rows, [&](UINT32 mode, unsigned short mk, bool in) {
    return ModeRow{mode, proc(call("drawXMkMk", mk, in), [=](XShow& x) { return x.drawXMkMk(mk, in); }),
                   proc(call("drawXDipoleColorMkMk", mk, in),
                        [=](XShow& x) { return x.drawXDipoleColorMkMk(mk, in, true); }),
                   proc(call("drawXSamColorMkMk", mk, in),
                        [=](XShow& x) { return x.drawXSamColorMkMk(mk, in, true); })};
  });
  addEmptyRows(rows);
  checkTable([&] { return r.showAllVR(&volume, &source, &dipoles); }, rows);
}

TEST_F(VlmRndShowTest, RawModuleRunsTheProcedureOfEachMode) {
  RShow r;
  auto proc = [&](std::string name, std::function<int(RShow&)> f) { return Proc{std::move(name), [&r, f] { return f(r); }}; };
  std::vector<ModeRow> rows = {
      {21, proc("drawRawCubeHide", [](RShow& m) { return m.drawRawCubeHide(); }),
       proc("drawRawCubeHideDipoleMerge", [](RShow& m) { return m.drawRawCubeHideDipoleMerge(); }),
       proc("drawRawCubeHideSamMerge", [](RShow& m) { return m.drawRawCubeHideSamMerge(); })},
      {100, proc("drawRRawColorAll", [](RShow& m) { return m.drawRRawColorAll(); }),
       proc("drawRDipoleRawAll", [](RShow& m) { return m.drawRDipoleRawAll(); }),
       proc("drawRSamRawAll", [](RShow& m) { return m.drawRSamRawAll(); })},
      {101, proc("drawRRawColorMKsAll(1)", [](RShow& m) { return m.drawRRawColorMKsAll(1); }),
       proc("drawRDipoleRawMarksAll(1)", [](RShow& m) { return m.drawRDipoleRawMarksAll(true); }),
       proc("drawRSamRawMarksAll(1)", [](RShow& m) { return m.drawRSamRawMarksAll(1); })},
      {102, proc("drawRRawColorAllLightMks", [](RShow& m) { return m.drawRRawColorAllLightMks(); }),
       proc("drawRDipoleRawAll", [](RShow& m) { return m.drawRDipoleRawAll(); }),
       proc("drawRSamRawAll", [](RShow& m) { return m.drawRSamRawAll(); })},
      {111, proc("drawRRawColorMKsAll(0)", [](RShow& m) { return m.drawRRawColorMKsAll(0); }),
       proc("drawRDipoleRawMarksAll(0)", [](RShow& m) { return m.drawRDipoleRawMarksAll(false); }),
       proc("drawRSamRawMarksAll(0)", [](RShow& m) { return m.drawRSamRawMarksAll(0); })},
  };
  addMarkRows(rows, [&](UINT32 mode, unsigned short mk, bool in) {
    return ModeRow{mode, proc(call("drawRRawColorMkMk", mk, in), [=](RShow& m) { return m.drawRRawColorMkMk(mk, in); }),
                   proc(call("drawRDipoleRawMkMk", mk, in), [=](RShow& m) { return m.drawRDipoleRawMkMk(mk, in); }),
                   proc(call("drawRSamRawMkMk", mk, in), [=](RShow& m) { return m.drawRSamRawMkMk(mk, in); })};
  });
  addEmptyRows(rows);
  // The mark colours are set before each raw point and then replaced by its grey.
  checkTable([&] { return r.showAllVR(&volume, &source, &dipoles); }, rows,
             {{"drawRRawColorAll", "drawRRawColorAllLightMks"}});
}

// The pick of every pixel of the volume's extent: result, hit and voxel.
std::vector<std::array<INT64, 5>> pickMap(CVlmRnd2Picking& r, const std::function<int()>& pick) {
  std::vector<std::array<INT64, 5>> m;
  for (int x = 0; x < kN; ++x)
    for (int y = 0; y < kN; ++y) {
      EXPECT_EQ(r.setPickRayWindow(x + 0.5, y + 0.5), 1);
      const int result = pick();
      m.push_back({result, r.picked, r.pickedX, r.pickedY, r.pickedZ});
    }
  return m;
}

TEST_F(VlmRndShowTest, PickingRunsThePickProcedureOfEachMode) {
  Picker r;
  using Pick = std::function<int(Picker&)>;
  const std::pair<UINT32, Pick> modes[] = {
      {21, [](Picker& p) { return p.pickCubeEdgeGrayscale(); }},
      {31, [](Picker& p) { return p.pickCubeCrossEdgeGrayscale(); }},
      {100, [](Picker& p) { return p.pickAll(); }},
      {101, [](Picker& p) { return p.pickMksAll(true); }},
      {102, [](Picker& p) { return p.pickAll(); }},
      {103, [](Picker& p) { return p.pickMkMk(0x1000, true); }},
      {104, [](Picker& p) { return p.pickMkMk(0x2000, true); }},
      {105, [](Picker& p) { return p.pickMkMk(0x3000, true); }},
      {106, [](Picker& p) { return p.pickMkMk(0x4000, true); }},
      {107, [](Picker& p) { return p.pickMkMk(0x1000, false); }},
      {108, [](Picker& p) { return p.pickMkMk(0x2000, false); }},
      {109, [](Picker& p) { return p.pickMkMk(0x3000, false); }},
      {110, nullptr},
      {111, [](Picker& p) { return p.pickMksAll(false); }},
      {112, nullptr},
  };
  std::map<UINT32, std::vector<std::array<INT64, 5>>> seen;
  // The pick ignores the merge mode: the volume's is taken without a model.
  volume.mergeModality = 2;
  EXPECT_EQ(r.picking(nullptr), 0);
  for (const auto& [mode, pick] : modes) {
    volume.mkComponents = INT32(mode);
    const auto shown = pickMap(r, [&] { return r.picking(&volume); });
    EXPECT_EQ(r.displayMode, mode);
    EXPECT_EQ(r.mergeMode, 0u);
    if (!pick) {
      for (const auto& p : shown) ASSERT_EQ(p[0], 0) << "mode " << mode;
      continue;
    }
    const auto expected = pickMap(r, [&] { return pick(r); });
    EXPECT_EQ(shown, expected) << "mode " << mode;
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](const auto& p) { return p[1] != 0; }))
        << "mode " << mode << " picks nothing";
    seen.emplace(mode, expected);
  }
  for (auto a = seen.begin(); a != seen.end(); ++a)
    for (auto b = std::next(a); b != seen.end(); ++b)
      if (!(a->first == 100 && b->first == 102)) EXPECT_NE(a->second, b->second) << a->first << " and " << b->first;
}

// Shows of the dipole or source-image merge without their model: the message, the merge mode
// back to 0 and nothing drawn; a merge mode that does not match the selector draws nothing
// and says nothing.
TEST_F(VlmRndShowTest, MergeSelectorsWithoutTheirModelRefuse) {
  XShow x;
  RShow r;
  volume.mkComponents = 100;
  ASSERT_EQ(x.showAllVR(&volume, &source, &dipoles), 1);
  ASSERT_EQ(r.showAllVR(&volume, &source, &dipoles), 1);
  struct Case {
    const char* what;
    CVlmRnd* renderer;
    UINT32 merge;
    bool withModel;
    Draw select;
    const char* message;  // null: none
  };
  const Case cases[] = {
      {"X dipole", &x, 2, false, [&] { return x.showMergeDipole(); }, "No dipole data?"},
      {"X sam", &x, 1, false, [&] { return x.showMergeSAM(); }, "No SAM data?"},
      {"raw dipole", &r, 2, false, [&] { return r.showRawMergeDipole(); }, "No dipole data?"},
      {"raw sam", &r, 1, false, [&] { return r.showRawMergeSAM(); }, "No SAM data?"},
      {"X dipole, merge 1", &x, 1, true, [&] { return x.showMergeDipole(); }, nullptr},
      {"X sam, merge 2", &x, 2, true, [&] { return x.showMergeSAM(); }, nullptr},
      {"raw dipole, merge 0", &r, 0, true, [&] { return r.showRawMergeDipole(); }, nullptr},
      {"raw sam, merge 2", &r, 2, true, [&] { return r.showRawMergeSAM(); }, nullptr},
  };
  for (const Case& c : cases) {
    c.renderer->mergeMode = c.merge;
    c.renderer->dipoleFace = c.withModel ? &dipoles : nullptr;
    c.renderer->sourceImage = c.withModel ? &source : nullptr;
    testsupport::MessageBoxRecorder boxes;
    const Drawing d = capture(c.select);
    EXPECT_EQ(d.result, 0) << c.what;
    EXPECT_TRUE(d.points.empty()) << c.what;
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u) << c.what;
      EXPECT_EQ(boxes.last(), CString(c.message)) << c.what;
      EXPECT_EQ(c.renderer->mergeMode, 0u) << c.what;
    } else {
      EXPECT_EQ(boxes.count(), 0u) << c.what;
      EXPECT_EQ(c.renderer->mergeMode, c.merge) << c.what;
    }
  }
  // A show copies the volume's merge mode again; without the model it draws unmerged.
  volume.mergeModality = 2;
  testsupport::MessageBoxRecorder boxes;
  const Drawing merged = capture([&] { return x.showAllVR(&volume, &source, &dipoles); });
  EXPECT_EQ(x.mergeMode, 2u);
  EXPECT_EQ(merged, capture([&] { return x.drawXDipoleColorAll(false); }));
  const Drawing unmerged = capture([&] { return x.showAllVR(&volume, &source, nullptr); });
  EXPECT_EQ(unmerged, capture([&] { return x.drawXAll(); }));
  EXPECT_NE(merged, unmerged);
  EXPECT_EQ(boxes.count(), 0u);
}

// Read back from the target: what a show leaves in the image, and its result.
struct Picture {
  int result = -1;
  std::vector<std::array<unsigned char, 4>> pixels;
  bool empty() const {
    return std::all_of(pixels.begin(), pixels.end(), [](const auto& p) { return (p[0] | p[1] | p[2]) == 0; });
  }
  bool operator==(const Picture&) const = default;
};

// Modes 110 and 31 (left to the renderer that computes normals while drawing) show nothing in
// these modules, also for renderers fresh from their constructor, whose mode 102 the first
// show replaces; dipole merge shows modes 100 and 102 alike, without the per-mark colours.
TEST_F(VlmRndShowTest, EmptyModesAndTheDipoleMergeOfAllVoxels) {
  auto picture = [&](const std::function<int()>& show) {
    Picture p;
    target->clear();
    p.result = show();
    target->read();
    for (int y = 0; y < Target::kSize; ++y)
      for (int x = 0; x < Target::kSize; ++x) p.pixels.push_back(target->pixel(x, y));
    return p;
  };
  const std::pair<const char*, std::function<std::function<int()>()>> modules[] = {
      {"kept normals", [&] { return [&, r = std::make_shared<CVlmRndXqv>()] { return r->showAllVR(&volume, &source, &dipoles); }; }},
      {"position normals", [&] { return [&, r = std::make_shared<CVlmRndqv>()] { return r->showAllVR(&volume, &source, &dipoles); }; }},
      {"raw", [&] { return [&, r = std::make_shared<CVlmRndRqv>()] { return r->showAllVR(&volume, &source, &dipoles); }; }},
  };
  for (const auto& [what, make] : modules) {
    for (INT32 merge : {0, 1, 2})
      for (INT32 mode : {110, 31}) {
        volume.mergeModality = merge;
        volume.mkComponents = mode;
        const Picture p = picture(make());
        EXPECT_EQ(p.result, 0) << what << " mode " << mode << " merge " << merge;
        EXPECT_TRUE(p.empty()) << what << " mode " << mode << " merge " << merge;
      }
    const auto show = make();
    volume.mergeModality = 2;
    volume.mkComponents = 100;
    const Picture all = picture(show);
    volume.mkComponents = 102;
    const Picture byMark = picture(show);
    EXPECT_EQ(all.result, 1) << what;
    EXPECT_FALSE(all.empty()) << what;
    EXPECT_EQ(byMark, all) << what;
    volume.mergeModality = 0;
    const Picture plain = picture(show);
    EXPECT_EQ(plain.result, 1) << what;
    EXPECT_NE(plain, all) << what;
  }
}

// The field is built at the first show and kept by the volume: later shows and copies of the
// renderer use it as it is. A change of the volume's dimensions, or a release, builds it anew.
TEST_F(VlmRndShowTest, NormalFieldIsBuiltOnceUntilReleasedOrResized) {
  XShow r;
  volume.mkComponents = 100;
  ASSERT_EQ(r.showAllVR(&volume, nullptr, nullptr), 1);
  C3Dxyz2liqv* lists = volume.get3Dxyz2liqv(false, false);
  ASSERT_NE(lists, nullptr);
  ASSERT_TRUE(lists->getVlmRndNmlInitStatus());
  double* field = lists->normals;
  ASSERT_EQ(r.normalField, field);
  // A mark in the field that a rebuild would overwrite.
  const INT64 inner = 3 * ((5 * kN + 5) * kN + 5);
  field[inner] = 1234.5;
  ASSERT_EQ(r.showAllVR(&volume, nullptr, nullptr), 1);
  CVlmRndXqv copy = r;
  ASSERT_EQ(copy.showAllVR(&volume, nullptr, nullptr), 1);
  EXPECT_EQ(volume.get3Dxyz2liqv(false, false), lists);
  EXPECT_EQ(lists->normals, field);
  EXPECT_EQ(field[inner], 1234.5);

  // Other dimensions: the lists follow the volume, and so must the field, also for the same
  // number of voxels in another shape.
  const auto slope = [](INT64 x, INT64 y, INT64 z) { return (unsigned short)(100 + 5 * x + 3 * y * y + 2 * z * z); };
  glLoadIdentity();
  Drawing resized;
  for (const auto& [nx, ny, nz] : {std::tuple<INT64, INT64, INT64>{9, 7, 5}, {5, 9, 7}}) {
    fillVolume(volume, nx, ny, nz, slope);
    resized = capture([&] { return r.showAllVR(&volume, nullptr, nullptr); });
    lists = volume.get3Dxyz2liqv(false, false);
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(lists->getVlmRndAllocateStatus(), 3 * nx * ny * nz);
    EXPECT_EQ(r.normalField, lists->normals);
    EXPECT_EQ(resized.result, 1);
    EXPECT_EQ(resized.points.size(), size_t((nx - 2) * (ny - 2) * (nz - 2)));
    // The same field a fresh build gives.
    XShow fresh;
    CAnaDataqv same;
    fillVolume(same, nx, ny, nz, slope);
    same.mkComponents = 100;
    ASSERT_EQ(fresh.showAllVR(&same, nullptr, nullptr), 1);
    const double* expected = same.get3Dxyz2liqv(false, false)->normals;
    EXPECT_TRUE(std::equal(lists->normals, lists->normals + 3 * nx * ny * nz, expected)) << nx << " " << ny << " " << nz;
    EXPECT_TRUE(std::any_of(expected, expected + 3 * nx * ny * nz, [](double v) { return v != 0; }));
  }

  // Released: the volume holds no normal object until the next show builds it.
  EXPECT_EQ(r.releaseAllResource(), 1);
  EXPECT_EQ(volume.get3Dxyz2liqv(false, false), nullptr);
  EXPECT_EQ(r.normalField, nullptr);
  EXPECT_EQ(r.releaseAllResource(), 1);
  EXPECT_EQ(capture([&] { return r.showAllVR(&volume, nullptr, nullptr); }), resized);
  lists = volume.get3Dxyz2liqv(false, false);
  ASSERT_NE(lists, nullptr);
  EXPECT_TRUE(lists->getVlmRndNmlInitStatus());
  EXPECT_EQ(CVlmRndXqv().releaseAllResource(), 1);
  EXPECT_EQ(r.showAllVR(nullptr, nullptr, nullptr), 0);
}

TEST_F(VlmRndShowTest, NoVolumeOrAnEmptyOneShowsNothing) {
  CAnaDataqv empty;
  empty.mkComponents = 100;
  CVlmRndXqv x;
  CVlmRndqv m;
  CVlmRndRqv r;
  CVlmRndqvPicking p;
  for (CAnaDataqv* v : {static_cast<CAnaDataqv*>(nullptr), &empty}) {
    const std::pair<const char*, Draw> shows[] = {
        {"kept normals", [&] { return x.showAllVR(v, &source, &dipoles); }},
        {"position normals", [&] { return m.showAllVR(v, &source, &dipoles); }},
        {"raw", [&] { return r.showAllVR(v, &source, &dipoles); }},
        {"picking", [&] { return p.picking(v); }},
    };
    for (const auto& [what, show] : shows) {
      const Drawing d = capture(show);
      EXPECT_EQ(d.result, 0) << what << (v ? " empty" : " null");
      EXPECT_TRUE(d.points.empty()) << what;
    }
  }
}

}  // namespace
