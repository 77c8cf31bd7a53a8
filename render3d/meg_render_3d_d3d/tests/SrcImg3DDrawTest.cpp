// The source-image renderer and its facade on an engine (surfaceless EGL), light off: shapes at
// their voxels in the ramp entries' colours, the surface in the basic colour, the region rule,
// and the overlay pass of the facade.
#include "render3d/meg_render_3d_d3d/SrcImg3D.h"

#include "render3d/d3d_11/tests/ShapePixelScene.h"
#include "render3d/meg_render_3d_d3d/FaceSrcImg3D.h"
#include "render3d/meg_render_3d_d3d/tests/SrcImageFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Three voxels along x at -10, 0 and 10 (origin -10, step 10).
std::unique_ptr<CVolumSourcImagqv> row(const std::vector<double>& values) {
  auto image = srcimgtest::image(int64_t(values.size()), 1, 1, 1, values);
  image->originSphere.centreX = -10;
  return image;
}

// A renderer drawing shapes of the kind, 6 units large.
std::unique_ptr<CSrcImg3Dqv> shapeRenderer(int kind) {
  auto r = std::make_unique<CSrcImg3Dqv>();
  r->m_bShowShape = 1;
  r->m_nShapeKind = kind;
  r->m_fShapeSize = 6;
  return r;
}

class SrcImgOnEngine : public shapetest::PixelScene {
 protected:
  // A frame begun with every light off and the global ambient `ambient`: a pixel is the
  // material's emissive colour plus ambient times its ambient colour.
  void begin(float ambient) {
    beginFrame();
    // Vertex buffers take the engine camera's matrices: the same one-unit-a-pixel scene.
    engine->m_worldViewProj.m_camera.setViewMatrix(shapetest::f4x4(engine->m_View));
    engine->m_worldViewProj.m_camera.setProjMatrix(shapetest::f4x4(engine->m_Projection));
    for (MeLIGHT11& l : engine->m_light.m_light.meLit) l.bOnOff = 0;
    engine->m_light.m_light.globalAmbient = {ambient, ambient, ambient, 1};
  }
  void expectColour(int x, int y, d3dcolour::Rgb want) {
    const std::uint32_t p = at(x, y);
    EXPECT_LE(std::abs(red(p) - want.r), 1) << "at " << x << "," << y << std::hex << " got " << p;
    EXPECT_LE(std::abs(green(p) - want.g), 1) << "at " << x << "," << y << std::hex << " got " << p;
    EXPECT_LE(std::abs(blue(p) - want.b), 1) << "at " << x << "," << y << std::hex << " got " << p;
  }
};

// One cube per shown voxel at its position, each in the colour of its table entry; the gaps
// between them and the voxel inside the cuts stay empty.
TEST_P(SrcImgOnEngine, ShapesSitAtTheirVoxelsInTheEntryColours) {
  struct Case {
    int mode;
    std::vector<double> values;
    std::vector<d3dcolour::Rgb> want;  // per voxel; black: not drawn
  };
  const Case cases[] = {
      {2, {1.5, 5, 9}, {d3dcolour::rampColour(4, 14), d3dcolour::rampColour(4, 113), d3dcolour::rampColour(4, 255)}},
      {2, {-5, 0.5, -9}, {d3dcolour::rampColour(5, 113), {0, 0, 0}, d3dcolour::rampColour(5, 255)}},
      {3, {5, -3, 8.5}, {d3dcolour::rampColour(6, 227), d3dcolour::rampColour(7, 113), d3dcolour::rampColour(6, 511)}},
      {4, {5, 7.9, -9.5}, {d3dcolour::rampColour(8, 341), d3dcolour::rampColour(8, 588), d3dcolour::rampColour(9, 767)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour mode " << c.mode);
    begin(0);
    auto image = row(c.values);
    image->colorMode = c.mode;
    auto r = shapeRenderer(0);
    ASSERT_EQ(r->showSam3D(image.get(), engine.get(), 0), 1);
    readBack();
    for (int v = 0; v < 3; ++v) expectColour(-10 + 10 * v, 0, c.want[size_t(v)]);
    EXPECT_FALSE(drawn(-5, 0));
    EXPECT_FALSE(drawn(5, 0));
    EXPECT_FALSE(drawn(0, 8));
  }

  // Two values a voxel: colour-square entries, negative first values included.
  {
    SCOPED_TRACE("view mode 1");
    begin(0);
    auto image = srcimgtest::image(3, 1, 1, 2, {-5, 3, 0.5, 0, 5, -5.5});
    image->originSphere.centreX = -10;
    image->cutPos[1] = 2;
    image->cutNeg[1] = -3;
    image->compMin[1] = -11;
    image->colorScaleRatio[0] = 0.5;
    image->viewMode = 1;
    auto r = shapeRenderer(0);
    ASSERT_EQ(r->showSam3D(image.get(), engine.get(), 0), 1);
    readBack();
    expectColour(-10, 0, d3dcolour::squareColour(56, 32));
    EXPECT_FALSE(drawn(0, 0));
    expectColour(10, 0, d3dcolour::squareColour(56, 80));
  }

  // A sphere at the voxel as well; an unknown shape kind draws nothing and fails.
  begin(0);
  auto image = row({5, 0, 0});
  auto r = shapeRenderer(1);
  ASSERT_EQ(r->showSam3D(image.get(), engine.get(), 0), 1);
  readBack();
  expectColour(-10, 0, d3dcolour::rampColour(4, 113));
  EXPECT_FALSE(drawn(0, 0));
  begin(0);
  r->m_nShapeKind = 2;
  EXPECT_EQ(r->showSam3D(image.get(), engine.get(), 1), 0);
  readBack();
  EXPECT_EQ(drawnCount(), 0);
}

// A single-colour image is one surface in its basic colour, never the red default material;
// it closes around the voxel, short of the neighbouring voxel positions.
TEST_P(SrcImgOnEngine, SingleColourSurfaceTakesTheBasicColour) {
  begin(1);
  auto image = row({0, 5, 0});
  image->colorMode = 0;
  image->colorOne = 0x00336699;  // COLORREF: red 0x99, green 0x66, blue 0x33
  CSrcImg3Dqv r;
  ASSERT_EQ(r.showSam3D(image.get(), engine.get(), 0), 1);
  EXPECT_EQ(r.m_mvb.m_nVtxType, 0);
  EXPECT_GT(r.m_mvb.m_nVtxUsed, 0);
  EXPECT_EQ(r.m_mvb.m_nVtxUsed, r.m_mvb.m_nVtxCount) << "the buffer holds exactly the surface";
  readBack();
  expectColour(0, 0, {0x99, 0x66, 0x33});
  expectColour(-2, -2, {0x99, 0x66, 0x33});
  EXPECT_FALSE(drawn(-10, 0));
  EXPECT_FALSE(drawn(10, 0));

  // A second frame with the same inputs draws the same buffer without rebuilding it.
  const void* memory = r.m_mvb.getBufPtr();
  begin(1);
  ASSERT_EQ(r.showSam3D(image.get(), engine.get(), 0), 1);
  EXPECT_EQ(r.m_mvb.getBufPtr(), memory);
  readBack();
  expectColour(0, 0, {0x99, 0x66, 0x33});

  // With smoothing the surface is polygonised with the smoothing data, which the normal
  // averaging then reads.
  CSrcImg3Dqv smooth;
  smooth.m_bSmooth = 1;
  begin(1);
  ASSERT_EQ(smooth.showSam3D(image.get(), engine.get(), 0), 1);
  EXPECT_EQ(smooth.m_mvb.m_nVtxUsed, r.m_mvb.m_nVtxUsed);
  EXPECT_EQ(smooth.m_smoothData.checkSmoothDataSanity(&smooth.m_mvb), 1);
  smooth.averageNormal();
  readBack();
  expectColour(0, 0, {0x99, 0x66, 0x33});
}

// "In" keeps the voxel inside the box, "Out" the two outside it, "All" all three.
TEST_P(SrcImgOnEngine, RegionModesOnTheSurface) {
  auto image = row({5, 5, 5});
  image->colorMode = 0;
  image->colorOne = 0x00FFFFFF;
  C3DSelectqv box;
  box.m_nLocX = box.m_nLocY = box.m_nLocZ = 0;
  box.m_nSizeX = box.m_nSizeY = box.m_nSizeZ = 0;
  image->select3D = &box;
  int64_t b[6];
  ASSERT_EQ(image->getSelectedRegion(b[0], b[1], b[2], b[3], b[4], b[5]), 1);
  ASSERT_EQ(b[0], 1);
  ASSERT_EQ(b[1], 1);
  struct Case {
    int mode;
    bool left, middle, right;
  };
  const Case cases[] = {{0, true, true, true}, {1, false, true, false}, {2, true, false, true}};
  CSrcImg3Dqv r;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    begin(1);
    image->hideSelectRegion = c.mode;
    ASSERT_EQ(r.showSam3D(image.get(), engine.get(), 0), 1);
    readBack();
    EXPECT_EQ(drawn(-11, 0), c.left);
    EXPECT_EQ(drawn(0, 0), c.middle);
    EXPECT_EQ(drawn(10, 0), c.right);
  }
}

// The overlay draws every shown image in its basic colour, takes the first drawn image as the
// current one when the set's current image is hidden, and leaves colour and view modes as they
// were.
TEST_P(SrcImgOnEngine, FacadeOverlaysTheShownImages) {
  begin(1);
  CFaceVolumSourceImageqv faces;
  auto a = row({5, 0, 0});
  a->colorOne = 0x0000FF00;  // green
  a->colorMode = 2;
  auto b = row({0, 0, 5});
  b->colorOne = 0x000000FF;
  b->shown = 0;
  CVolumSourcImagqv* first = a.get();
  ASSERT_EQ(faces.addSam3Dqv(a.release(), false), 1);
  ASSERT_EQ(faces.addSam3Dqv(b.release(), false), 2);
  ASSERT_EQ(faces.getCurrentSamFileID(), 1);

  CFaceSrcImg3Dqv face;
  EXPECT_EQ(face.showSamFace(nullptr, engine.get(), 0), 0);
  EXPECT_EQ(face.showSamFace(&faces, engine.get(), 0), 1);
  EXPECT_EQ(face.getTotalRendItems(), 1);
  EXPECT_EQ(face.getCurrentRendID(), 0);
  EXPECT_EQ(faces.getCurrentSamFileID(), 0);
  EXPECT_EQ(first->colorMode, 2);
  ASSERT_NE(face.getSI3DRender(0), nullptr);
  EXPECT_EQ(face.getSI3DRender(0)->m_nViewMode, 0);
  EXPECT_EQ(face.getSI3DRender(1), nullptr) << "no renderer for a hidden image";
  EXPECT_EQ(face.getSI3DRender(-1), face.getSI3DRender(0));
  EXPECT_EQ(face.getSI3DRender(-2), nullptr);
  EXPECT_EQ(face.getSI3DRender(99), nullptr);
  readBack();
  expectColour(-10, 0, {0, 255, 0});
  EXPECT_FALSE(drawn(10, 0));

  faces.setShowSamFace3D(0);
  EXPECT_EQ(face.showSamFace(&faces, engine.get(), 0), 0);
  faces.setShowSamFace3D(1);

  // A released buffer is rebuilt by the next show.
  EXPECT_EQ(face.releaseMvb(99, false), 0);
  EXPECT_EQ(face.releaseMvb(-1, true), 1);
  EXPECT_EQ(face.getSI3DRender(0)->m_mvb.getBufPtr(), nullptr);
  begin(1);
  EXPECT_EQ(face.showSamFace(&faces, engine.get(), 0), 1);
  EXPECT_NE(face.getSI3DRender(0)->m_mvb.getBufPtr(), nullptr);

  // The single show uses slot 0.
  begin(1);
  EXPECT_EQ(face.showSam(faces.getSam3Dqv(1), engine.get(), 0), 1);
  EXPECT_EQ(face.getCurrentRendID(), 0);
  EXPECT_EQ(face.getTotalRendItems(), 1);
  EXPECT_EQ(face.cleanSI3Ddata(), 1);
  EXPECT_EQ(face.getSI3DRender(0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SrcImgOnEngine,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
