// The source-image renderer without a device: its grid, the node values and colours of every
// colour and view mode, the region rule, change detection and its archive.
#include "render3d/meg_render_3d_d3d/SrcImg3D.h"

#include "afx/Archive.h"
#include "render3d/meg_render_3d_d3d/FaceSrcImg3D.h"
#include "render3d/meg_render_3d_d3d/tests/SrcImageFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using srcimgtest::colorOf;
using srcimgtest::rgba255;

std::unique_ptr<CSrcImg3Dqv> parsed(CVolumSourcImagqv& image) {
  auto r = std::make_unique<CSrcImg3Dqv>();
  r->m_pSam = &image;
  EXPECT_EQ(r->parseSam2RndGrid(), 1);
  return r;
}

// One voxel layer along x: three nodes, the border ones at value 0 one step outside the voxel.
TEST(CSrcImg3D, GridHasABorderOfZeroNodesAroundTheVoxels) {
  auto image = srcimgtest::image(1, 2, 1, 1, {5, 5});
  image->originSphere.centreX = 100;
  auto r = parsed(*image);
  EXPECT_EQ(r->m_rndGrid.nx, 3);
  EXPECT_EQ(r->m_rndGrid.ny, 4);
  EXPECT_EQ(r->m_rndGrid.nz, 3);
  EXPECT_DOUBLE_EQ(r->m_rndGrid.dIso, 1.0);  // the larger cut magnitude
  for (int64_t i = 0; i < 3; ++i)
    for (int64_t j = 0; j < 4; ++j)
      for (int64_t k = 0; k < 3; ++k) {
        const M3DSRP& n = *r->m_rndGrid.at(i, j, k);
        const bool voxel = i == 1 && k == 1 && (j == 1 || j == 2);
        EXPECT_FLOAT_EQ(n.value, voxel ? 5.0f : 0.0f) << i << j << k;  // 5 - cut + ref
        EXPECT_FLOAT_EQ(n.position.x, float((i - 1) * 10 + 100));
        EXPECT_FLOAT_EQ(n.position.y, float((j - 1) * 10));
        EXPECT_FLOAT_EQ(n.normal.x, 0.5f);
      }
  testsupport::MessageBoxRecorder messages;
  auto empty = std::make_unique<CVolumSourcImagqv>();
  EXPECT_EQ(r->checkInitRndGrid4Sam(empty.get()), 0);
  EXPECT_EQ(messages.last(), CString("There is no SAM grid data for  surface rendering !"));
  EXPECT_EQ(r->m_rndGrid.nx, 3) << "the grid stays";
}

// Colour modes 2, 3 and 4 take entries of the red and blue ramps of 256, 512 and 768 entries;
// the node colour is the entry / 255. A value at a cut is not shown.
TEST(CSrcImg3D, ColourModesTakeTheRampEntryOfEachValue) {
  struct Case {
    int mode;
    double v;
    int kind;   // ramp of d3dcolour::rampColour; -1: not shown
    int entry;
  };
  const Case cases[] = {
      {2, 1.0, -1, 0},     {2, -1.0, -1, 0},    {2, 0.5, -1, 0},
      // Entry int(|v - cut| * N / 9) below the display limits, N - 1 beyond them.
      {2, 1.5, 4, 14},     {2, 5.0, 4, 113},    {2, 8.5, 4, 255},   {2, -5.0, 5, 113},  {2, -9, 5, 255},
      {3, 5.0, 6, 227},    {3, 8.5, 6, 511},    {3, -3.0, 7, 113},  {3, -8.5, 7, 511},
      {4, 5.0, 8, 341},    {4, 7.9, 8, 588},    {4, 8.5, 8, 767},   {4, -9.5, 9, 767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " value " << c.v);
    auto image = srcimgtest::image(1, 1, 1, 1, {c.v});
    image->colorMode = c.mode;
    auto r = parsed(*image);
    const M3DSRP& n = *r->m_rndGrid.at(1, 1, 1);
    if (c.kind < 0) {
      EXPECT_FLOAT_EQ(n.value, 0.0f);
      EXPECT_EQ(colorOf(n), rgba255(0, 0, 0));
      continue;
    }
    EXPECT_FLOAT_EQ(n.value, float(std::fabs(c.v)));  // beyond the cut by |v| - 1, plus the iso 1
    EXPECT_EQ(colorOf(n), rgba255(d3dcolour::rampColour(c.kind, c.entry)));
  }
}

// The node value and colour of one voxel against the goldens of scripts/make_srcimg_3d_goldens.py.
TEST(CSrcImg3D, NodeColoursMatchTheGoldens) {
  struct Golden {
    int mode;
    double v;
    int shown;
    double node;
    int r, g, b;
  };
  const Golden goldens[] = {
#include "render3d/meg_render_3d_d3d/tests/data/SrcImg3DGoldens.inc"
  };
  for (const Golden& g : goldens) {
    SCOPED_TRACE(testing::Message() << "mode " << g.mode << " value " << g.v);
    auto image = srcimgtest::image(1, 1, 1, 1, {g.v});
    image->colorMode = g.mode;
    auto r = parsed(*image);
    const M3DSRP& n = *r->m_rndGrid.at(1, 1, 1);
    EXPECT_NEAR(n.value, g.node, 1e-5);
    EXPECT_EQ(colorOf(n), rgba255(g.r, g.g, g.b));
  }
}

// Colour modes 0 and 1 take the image's own colours; an empty range (maximum at the cut) takes
// the top entry instead of dividing by zero.
TEST(CSrcImg3D, SingleColoursAndEmptyRanges) {
  auto image = srcimgtest::image(2, 1, 1, 1, {3, -3});
  image->colorOne = 0x00336699;         // COLORREF: red 0x99, green 0x66, blue 0x33
  image->colorActive = 0x000000FF;      // red
  image->colorSuppressive = 0x00FF0000; // blue
  image->colorMode = 0;
  auto r = parsed(*image);
  EXPECT_EQ(colorOf(*r->m_rndGrid.at(1, 1, 1)), rgba255(0x99, 0x66, 0x33));
  EXPECT_EQ(colorOf(*r->m_rndGrid.at(2, 1, 1)), rgba255(0x99, 0x66, 0x33));
  image->colorMode = 1;
  ASSERT_EQ(r->parseSam2RndGrid(), 1);
  EXPECT_EQ(colorOf(*r->m_rndGrid.at(1, 1, 1)), rgba255(255, 0, 0));
  EXPECT_EQ(colorOf(*r->m_rndGrid.at(2, 1, 1)), rgba255(0, 0, 255));

  image->colorMode = 2;
  image->compMax[0] = 1;  // = the positive cut
  image->showHigh[0] = 20;
  image->compMin[0] = -1;
  image->showLow[0] = -20;
  ASSERT_EQ(r->parseSam2RndGrid(), 1);
  EXPECT_EQ(colorOf(*r->m_rndGrid.at(1, 1, 1)), rgba255(d3dcolour::rampColour(4, 255)));
  EXPECT_EQ(colorOf(*r->m_rndGrid.at(2, 1, 1)), rgba255(d3dcolour::rampColour(5, 255)));
}

// Two values a voxel: an index of each against its own cuts and range, negative values as well
// as positive ones, into the colour square; three values into the colour cube, whose node value
// stays the physical one.
TEST(CSrcImg3D, ViewModesOneAndTwoIndexEveryValueAgainstItsOwnCuts) {
  auto image = srcimgtest::image(2, 1, 1, 3, {-5, 3, 0, 5, -5.5, 9});
  image->cutPos[1] = 2;
  image->cutNeg[1] = -3;
  image->compMax[1] = 10;
  image->compMin[1] = -11;
  image->colorScaleRatio[0] = 0.5;
  image->viewMode = 1;
  auto r = parsed(*image);
  // a = -5: |-5 + 1| * 256 / 9 * 0.5 = 56.9; b = 3: (3 - 2) * 256 / 8 = 32.
  const M3DSRP& first = *r->m_rndGrid.at(1, 1, 1);
  EXPECT_EQ(colorOf(first), rgba255(d3dcolour::squareColour(56, 32)));
  EXPECT_FLOAT_EQ(first.value, 5.0f);
  // a = 5: 56.9; b = -5.5: |-5.5 + 3| * 256 / 8 = 80.
  EXPECT_EQ(colorOf(*r->m_rndGrid.at(2, 1, 1)), rgba255(d3dcolour::squareColour(56, 80)));
  // Nodes these modes do not set keep their colour, which starts opaque black.
  EXPECT_EQ(colorOf(*r->m_rndGrid.at(0, 0, 0)), rgba255(0, 0, 0));
  EXPECT_EQ(colorOf(*r->m_rndGrid.at(3, 2, 2)), rgba255(0, 0, 0));

  image->viewMode = 2;
  image->colorScaleRatio[0] = 1;
  ASSERT_EQ(r->parseSam2RndGrid(), 1);
  // 128 entries: a -5 -> 56, b 3 -> 16, c 0 (between its cuts) -> 0; then 56, 40, 8 * 128 / 9 = 113.
  EXPECT_EQ(colorOf(*r->m_rndGrid.at(1, 1, 1)), rgba255(d3dcolour::cubeColour(56, 16, 0)));
  EXPECT_EQ(colorOf(*r->m_rndGrid.at(2, 1, 1)), rgba255(d3dcolour::cubeColour(56, 40, 113)));
  EXPECT_FLOAT_EQ(r->m_rndGrid.at(2, 1, 1)->value, 5.0f);
}

// The view mode is held below the values a voxel has, in the image itself, and the selected
// component so that every shown value exists.
TEST(CSrcImg3D, ViewModeAndComponentStayInsideTheVoxelValues) {
  auto image = srcimgtest::image(1, 1, 1, 2, {0.5, 4});
  image->viewMode = 2;
  image->showComp[0] = 1;
  auto r = parsed(*image);
  EXPECT_EQ(image->viewMode, 1);
  EXPECT_EQ(image->showComp[0], 0);
  EXPECT_EQ(r->m_nViewMode, 1);
  EXPECT_FLOAT_EQ(r->m_rndGrid.at(1, 1, 1)->value, 0.0f) << "the first value 0.5 is inside the cuts";

  image->viewMode = 0;
  image->showComp[0] = 1;
  ASSERT_EQ(r->parseSam2RndGrid(), 1);
  EXPECT_EQ(image->showComp[0], 1);
  EXPECT_FLOAT_EQ(r->m_rndGrid.at(1, 1, 1)->value, 4.0f);
}

// Region "All" keeps every voxel, "In" those inside the box's voxel bounds, "Out" the others;
// an image without a box goes back to "All".
TEST(CSrcImg3D, RegionModesKeepTheInsideOrTheOutsideOfTheBox) {
  auto image = srcimgtest::image(4, 1, 1, 1, {5, 5, 5, 5});
  C3DSelectqv box;
  box.m_nLocX = box.m_nLocY = box.m_nLocZ = 0;
  box.m_nSizeX = box.m_nSizeY = box.m_nSizeZ = 1000;
  image->select3D = &box;
  const auto shown = [&](CSrcImg3Dqv& r) {
    std::vector<int> out;
    for (int64_t x = 0; x < 4; ++x) out.push_back(r.m_rndGrid.at(x + 1, 1, 1)->value > 0 ? 1 : 0);
    return out;
  };
  image->hideSelectRegion = 1;
  auto r = parsed(*image);
  EXPECT_EQ(shown(*r), (std::vector<int>{1, 1, 1, 1}));
  image->hideSelectRegion = 2;
  ASSERT_EQ(r->parseSam2RndGrid(), 1);
  EXPECT_EQ(shown(*r), (std::vector<int>{0, 0, 0, 0}));

  // A box over the middle voxels.
  box.m_nLocX = 15;
  box.m_nSizeX = 10;
  int64_t b[6];
  ASSERT_EQ(image->getSelectedRegion(b[0], b[1], b[2], b[3], b[4], b[5]), 1);
  ASSERT_GT(b[0], 0);
  ASSERT_LT(b[1], 3);
  for (int mode : {1, 2}) {
    image->hideSelectRegion = mode;
    ASSERT_EQ(r->parseSam2RndGrid(), 1);
    const std::vector<int> got = shown(*r);
    for (int64_t x = 0; x < 4; ++x) {
      const bool inside = x >= b[0] && x <= b[1];
      EXPECT_EQ(got[size_t(x)], (mode == 1) == inside ? 1 : 0) << "mode " << mode << " voxel " << x;
      EXPECT_EQ(r->selectSrcXYZ(x, 0, 0), got[size_t(x)]);
    }
  }

  image->select3D = nullptr;
  ASSERT_EQ(r->parseSam2RndGrid(), 1);
  EXPECT_EQ(image->hideSelectRegion, 0);
  EXPECT_EQ(shown(*r), (std::vector<int>{1, 1, 1, 1}));
}

// After a parse nothing has changed; each view parameter alone is a change, a cut moved by less
// than 1e-7 is not.
TEST(CSrcImg3D, ViewParameterChanges) {
  auto image = srcimgtest::image(2, 1, 1, 2, {5, 5, 5, 5});
  C3DSelectqv box;
  image->select3D = &box;
  auto r = parsed(*image);
  EXPECT_EQ(r->check4ViewParamChange(image.get()), 2);
  EXPECT_EQ(r->check4RndGridSizChange(image.get()), 2);
  struct Case {
    const char* what;
    void (*change)(CVolumSourcImagqv&, C3DSelectqv&);
    int want;
  };
  const Case cases[] = {
      {"colour mode", [](CVolumSourcImagqv& s, C3DSelectqv&) { s.colorMode = 3; }, 1},
      {"view mode", [](CVolumSourcImagqv& s, C3DSelectqv&) { s.viewMode = 1; }, 1},
      {"component", [](CVolumSourcImagqv& s, C3DSelectqv&) { s.showComp[0] = 1; }, 1},
      {"positive cut", [](CVolumSourcImagqv& s, C3DSelectqv&) { s.cutPos[0] += 1e-6; }, 1},
      {"negative cut", [](CVolumSourcImagqv& s, C3DSelectqv&) { s.cutNeg[0] -= 1e-6; }, 1},
      {"cut within the tolerance", [](CVolumSourcImagqv& s, C3DSelectqv&) { s.cutPos[0] += 5e-8; }, 2},
      {"region mode", [](CVolumSourcImagqv& s, C3DSelectqv&) { s.hideSelectRegion = 1; }, 1},
      {"box with region all", [](CVolumSourcImagqv&, C3DSelectqv& b) { b.m_nLocX += 3; }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto fresh = srcimgtest::image(2, 1, 1, 2, {5, 5, 5, 5});
    C3DSelectqv freshBox;
    fresh->select3D = &freshBox;
    auto rr = parsed(*fresh);
    c.change(*fresh, freshBox);
    EXPECT_EQ(rr->check4ViewParamChange(fresh.get()), c.want);
  }
  // With a region shown, moving the box is a change.
  image->hideSelectRegion = 1;
  ASSERT_EQ(r->parseSam2RndGrid(), 1);
  EXPECT_EQ(r->check4ViewParamChange(image.get()), 2);
  box.m_nLocX += 3;
  EXPECT_EQ(r->check4ViewParamChange(image.get()), 1);

  auto bigger = srcimgtest::image(3, 1, 1, 2, {});
  EXPECT_EQ(r->check4RndGridSizChange(bigger.get()), 1);
  EXPECT_EQ(r->check4ViewParamChange(nullptr), 0);
}

TEST(CSrcImg3D, ColourWordsAreOpaqueAndClamped) {
  EXPECT_EQ(CSrcImg3D2Color::getD3DColor4dRGB(12.9, -4, 300), 0xFF0C00FFu);
  EXPECT_EQ(CSrcImg3D2Color::getD3DColor4iRGB256(1, 2, 3), 0xFF010203u);
  const double rgb[3] = {255.5, 128, 0.2};
  EXPECT_EQ(CSrcImg3D2Color::getD3DColor4pdV3(rgb), 0xFFFF8000u);
}

// ---- archive ----

testsupport::Bytes record(const char* tag = "SRCD3DIMAGREND", int32_t version = 20100626) {
  testsupport::Bytes b;
  return b.str(tag).i32(version);
}

TEST(CSrcImg3D9File, StoresTagAndVersionAndLoadsThem) {
  CSrcImg3Dqv r;
  int result = 0;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return r.serializeSrc3DImg(ar); }, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bytes, record().b);
  testsupport::MessageBoxRecorder messages;
  ULONGLONG left = 1;
  EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return r.serializeSrc3DImg(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(messages.count(), 0u);
}

TEST(CSrcImg3D9File, OtherTagsAndVersionsAreFormatErrors) {
  struct Case {
    const char* tag;
    int32_t version;
  };
  const Case cases[] = {{"SRCD3DIMAGRENDX", 20100626}, {"srcd3dimagrend", 20100626}, {"", 20100626},
                        {"SRCD3DIMAGREND", 20100625},  {"SRCD3DIMAGREND", 20100627}, {"SRCD3DIMAGREND", 0},
                        {"SRCD3DIMAGREND", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.version);
    testsupport::MessageBoxRecorder messages;
    CSrcImg3Dqv r;
    EXPECT_EQ(testsupport::loadWith(record(c.tag, c.version).b, [&](CArchive& ar) { return r.serializeSrc3DImg(ar); }),
              0);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last(), CString("Source 3D image render File format error"));
  }
}

// A record with any byte changed is never taken: it fails with the message or throws.
TEST(CSrcImg3D9File, NoMutatedRecordIsTaken) {
  const testsupport::Bytes whole = record();
  for (size_t i = 0; i < whole.b.size(); ++i) {
    SCOPED_TRACE(i);
    testsupport::Bytes bent = whole;
    bent.b[i] ^= 0x5A;
    testsupport::MessageBoxRecorder messages;
    CSrcImg3Dqv r;
    int result = -1;
    try {
      result = testsupport::loadWith(bent.b, [&](CArchive& ar) { return r.serializeSrc3DImg(ar); });
    } catch (const CArchiveException&) {
      continue;
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(messages.last(), CString("Source 3D image render File format error"));
  }
}

TEST(CSrcImg3D9File, EveryTruncationThrows) {
  const testsupport::Bytes whole = record();
  for (size_t n = 0; n < whole.b.size(); ++n) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder messages;
    CSrcImg3Dqv r;
    EXPECT_THROW(testsupport::loadWith(whole.cut(n).b, [&](CArchive& ar) { return r.serializeSrc3DImg(ar); }),
                 CArchiveException);
  }
}

// Assignment takes the settings, never the image, the grid or the vertex memory.
TEST(CSrcImg3Dqv, AssignmentTakesSettingsOnly) {
  auto image = srcimgtest::image(1, 1, 1, 1, {5});
  CSrcImg3Dqv a;
  a.m_fShapeSize = 7;
  a.m_material.m_mat.SpecularPower = 33;
  a.m_mvb.m_nVtxType = 0;
  CSrcImg3Dqv b;
  b.m_pSam = image.get();
  ASSERT_EQ(b.parseSam2RndGrid(), 1);
  M3DSRP* nodes = b.m_rndGrid.pData;
  b = a;
  EXPECT_FLOAT_EQ(b.m_fShapeSize, 7.0f);
  EXPECT_FLOAT_EQ(b.m_material.m_mat.SpecularPower, 33.0f);
  EXPECT_EQ(b.m_mvb.m_nVtxType, 0);
  EXPECT_EQ(b.m_pSam, image.get());
  EXPECT_EQ(b.m_rndGrid.pData, nodes);
}

}  // namespace

// An overlay that draws nothing leaves no current render object and keeps the set's current file.
TEST(CFaceSrcImg3D, OverlayThatDrawsNothingKeepsTheCurrentFile) {
  CFaceVolumSourceImageqv faces;
  for (int i = 0; i < 2; ++i) {
    auto s = srcimgtest::image(1, 1, 1, 1, {5});
    s->shown = 0;
    ASSERT_EQ(faces.addSam3Dqv(s.release(), false), i + 1);
  }
  ASSERT_EQ(faces.getCurrentSamFileID(), 1);
  CFaceSrcImg3Dqv face;
  EXPECT_EQ(face.showSamFace(&faces, nullptr, 0), 0);
  EXPECT_EQ(face.getCurrentRendID(), -1);
  EXPECT_EQ(face.getSI3DRender(-1), nullptr);
  EXPECT_EQ(faces.getCurrentSamFileID(), 1);
}
