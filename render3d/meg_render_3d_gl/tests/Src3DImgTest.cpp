// The OpenGL source-image renderer: its colour ramps per colour mode, the voxels it draws on a
// compatibility context with the light off (cuts, view modes, region, clamps, show flag), the
// facade, and the "SRC3DIMAGREND" record against a hand-made fixture, cut and damaged.
#include "render3d/meg_render_3d_gl/FaceSrc3DImg.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "render3d/meg_render_3d_gl/tests/GlScene.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using glfidtest::Rgb;
using testsupport::Bytes;

// A row of voxels along x, 5 units apart from x = -15, one slice; cuts +-1, range +-5,
// display limits +-5.
std::unique_ptr<CVolumSourcImagqv> rowImage(const std::vector<double>& values, int perVoxel = 1) {
  // Builds an image of values.size() / perVoxel voxels, the values of one voxel lying next to each
  // other: 9 values at 3 per voxel make 3 voxels. The defaults are view mode 0 and colour mode 4,
  // which a test overrides after the call.
  auto s = std::make_unique<CVolumSourcImagqv>();
  const int64_t nx = int64_t(values.size()) / perVoxel;
  // The image gets a heap copy, so it does not depend on the caller's vector, which is often a
  // temporary.
  double* data = new double[values.size()];
  std::copy(values.begin(), values.end(), data);
  EXPECT_EQ(s->setSamTimVxlData(1, nx, 1, 1, perVoxel, data), 1);
  s->setTimeSliceData(0);
  s->stepX = s->stepY = s->stepZ = 5;
  s->originSphere.centreX = -15;
  s->originSphere.centreY = s->originSphere.centreZ = 0;
  for (int c = 0; c < 3; ++c) {
    // Cut 1 and limit 5 leave a ramp 4 units long, so a value of 3 lies exactly halfway; most
    // expected colours below rest on this.
    s->cutPos[c] = 1;
    s->cutNeg[c] = -1;
    s->compMax[c] = s->showHigh[c] = 5;
    s->compMin[c] = s->showLow[c] = -5;
  }
  s->viewMode = 0;
  s->colorMode = 4;
  return s;
}

// Unsmoothed points of size 1 light a single pixel per drawn voxel, so litCount() equals the
// number of voxels drawn and each colour can be read at the voxel's own pixel.
CSrc3DImgqv onePixelRenderer() {
  CSrc3DImgqv r;
  r.m_voxelPoint.smooth = 0;
  r.m_voxelPoint.pointSize = 1;
  return r;
}

// The byte a colour in 1/256 units becomes.
int byteOf(double c256) { return int(std::lround(c256 / 256.0 * 255.0)); }

// One step of tolerance covers the rounding between a float colour and its byte.
void expectNear(const Rgb& got, const Rgb& want) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1) << "component " << i;
}

// ---- ramps ----

TEST(Src3DImgColours, RampsPerColourMode) {
  // Mode 2 is a plain linear ramp: 3 gives (3 - 1) / (5 - 1) * 256 = 128, and 6 is held at 256.
  // Positive values go to red and negative ones to blue, except in mode 0, which is green for both
  // signs. A value equal to a cut counts as inside and is not shown.
  auto s = rowImage({0});
  const struct {
    int mode;
    double v;
    bool shown;
    double r, g, b;
  } cases[] = {
      {2, 3, true, 128, 0, 0},           {2, -3, true, 0, 0, 128},         {2, 6, true, 256, 0, 0},
      {2, -6, true, 0, 0, 256},          {3, 1.000001, true, 125, 0, 0},   {3, 3, true, 256, 62.5, 0},
      {3, -3, true, 0, 62.5, 256},       {3, 5, true, 256, 256, 0},        {3, -6, true, 0, 256, 256},
      {4, 3, true, 256, 190.5, 0},       {4, -3, true, 0, 190.5, 256},     {4, -1.4, true, 0, 0, 189.3},
      {4, 6, true, 256, 256, 256},       {4, -6, true, 256, 256, 256},     {4, 5, true, 256, 256, 256},
      {1, 3, true, 255, 0, 0},           {1, -3, true, 0, 0, 255},         {0, -3, true, 0, 255, 0},
      {4, 1, false, 0, 0, 0},            {4, -1, false, 0, 0, 0},          {3, 0, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " v " << c.v);
    s->colorMode = c.mode;
    // Values of -1 lie outside every ramp, so a component that voxelColour256 leaves unwritten
    // fails the comparison.
    double rgb[3] = {-1, -1, -1};
    ASSERT_EQ(CSrc3DImg3Rend::voxelColour256(*s, c.v, rgb), c.shown);
    if (!c.shown) continue;
    EXPECT_NEAR(rgb[0], c.r, 0.05);
    EXPECT_NEAR(rgb[1], c.g, 0.05);
    EXPECT_NEAR(rgb[2], c.b, 0.05);
  }
}

// From the cut to past the display limit every ramp moves in small steps, never leaves 0..256
// and ends at the colour taken beyond the limit.
TEST(Src3DImgColours, RampsAreContinuousAndInRange) {
  auto s = rowImage({0});
  for (int mode = 2; mode <= 4; ++mode)
    for (int sign : {1, -1}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " sign " << sign);
      s->colorMode = mode;
      double last[3] = {0, 0, 0};
      bool first = true;
      // The samples run from 1.001 to 7 in magnitude and cross the display limit 5 near d = 4. A
      // full ramp in mode 2 moves 256 / 4 * 0.001 = 0.064 per step, so the bound of 1.0 leaves
      // room for steeper pieces but catches a jump.
      for (double d = 0.001; d <= 6.0; d += 0.001) {
        double rgb[3];
        ASSERT_TRUE(CSrc3DImg3Rend::voxelColour256(*s, sign * (1 + d), rgb));
        for (int i = 0; i < 3; ++i) {
          ASSERT_GE(rgb[i], 0);
          ASSERT_LE(rgb[i], 256);
          // The first sample has no predecessor, and mode 3 starts at about 125 rather than 0, so
          // comparing it with the zeros in last would fail.
          if (!first) ASSERT_LE(std::fabs(rgb[i] - last[i]), 1.0) << "at " << sign * (1 + d);
          last[i] = rgb[i];
        }
        first = false;
      }
    }
}

TEST(Src3DImgColours, IntensityHeldWithinBytes) {
  auto s = rowImage({0});
  // Intensity is the distance past the cut over the range, times 256 and the scale: 3 gives 2 / 4
  // * 256 = 128 for either sign. Scale 4 would give 512 and is held at 255, a negative scale is
  // held at 0, and values at or inside the cuts give 0.
  const struct {
    double v, scale, want;
  } cases[] = {{3, 1, 128}, {-3, 1, 128}, {3, 4, 255}, {0.5, 1, 0}, {1, 1, 0}, {3, -1, 0}, {50, 1, 255}};
  for (const auto& c : cases) {
    s->colorScaleRatio[0] = c.scale;
    EXPECT_DOUBLE_EQ(CSrc3DImg3Rend::intensity255(*s, c.v), c.want) << c.v << " x" << c.scale;
  }
  // With the range end on the cut the divisor would be 1 - 1 = 0, so this case has to be handled
  // apart; any division would otherwise yield infinity or NaN.
  s->compMax[0] = s->cutPos[0];  // an empty range is reached at once
  s->colorScaleRatio[0] = 1;
  EXPECT_DOUBLE_EQ(CSrc3DImg3Rend::intensity255(*s, 2), 255);
}

// ---- drawing ----

// Pixel x of voxel i of a row image.
int px(int i) { return -15 + 5 * i; }

TEST(Src3DImgDraw, ViewModeZeroColoursEachVoxel) {
  GLFID_SCENE_OR_SKIP(scene);
  // The values cover past the limit, mid-ramp, exactly on the cut and inside the cuts, for both
  // signs.
  const std::vector<double> v = {-6, -3, -1, 0, 1, 3, 6};
  const struct {
    int mode;
    std::vector<Rgb> want;  // per voxel; black = not drawn
  } cases[] = {
      {4, {{255, 255, 255}, {0, 190, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 190, 0}, {255, 255, 255}}},
      {3, {{0, 255, 255}, {0, byteOf(62.5), 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, byteOf(62.5), 0}, {255, 255, 0}}},
      {2, {{0, 0, 255}, {0, 0, byteOf(128)}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {byteOf(128), 0, 0}, {255, 0, 0}}},
      {1, {{0, 0, 254}, {0, 0, 254}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {254, 0, 0}, {254, 0, 0}}},
      {0, {{0, 254, 0}, {0, 254, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 254, 0}, {0, 254, 0}}},
  };
  // Modes 0 and 1 use 255 instead of 256 as full colour, which reaches the framebuffer as 255 /
  // 256 * 255 = 254; the ramps of the other modes end at a true 255.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour mode " << c.mode);
    auto s = rowImage(v);
    s->originSphere.centreX = -15;
    s->colorMode = c.mode;
    CSrc3DImgqv r = onePixelRenderer();
    scene->clear();
    EXPECT_EQ(r.drawSam3D(s.get()), 1);
    scene->read();
    for (size_t i = 0; i < v.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "voxel " << i << " value " << v[i]);
      expectNear(scene->at(px(int(i)), 0), c.want[i]);
    }
    // The renderer still points at the image after drawing, so its owner must outlive any later
    // use of that pointer.
    EXPECT_EQ(r.m_pSam, s.get());
  }
}

// "In" keeps the voxels inside the box, "Out" those outside: together every voxel beyond a cut,
// never one twice.
TEST(Src3DImgDraw, RegionInAndOutAreComplements) {
  GLFID_SCENE_OR_SKIP(scene);
  C3DSelectqv box;
  box.m_nLocX = box.m_nLocY = box.m_nLocZ = 0;
  box.m_nSizeX = box.m_nSizeY = box.m_nSizeZ = 8;
  std::vector<bool> drawn[3];
  for (int mode = 0; mode <= 2; ++mode) {
    // Every value is beyond the cut, so the region mode alone decides which voxels appear.
    auto s = rowImage({3, 3, 3, 3, 3, 3, 3});
    s->select3D = &box;
    s->hideSelectRegion = mode;
    CSrc3DImgqv r = onePixelRenderer();
    scene->clear();
    EXPECT_EQ(r.drawSam3D(s.get()), 1);
    // With a box attached the mode must survive the draw; the image without a box further down has
    // it reset to 0.
    EXPECT_EQ(s->hideSelectRegion, mode);
    scene->read();
    for (int i = 0; i < 7; ++i) drawn[mode].push_back(scene->lit(px(i), 0));
  }
  int in = 0, out = 0;
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(drawn[0][i]);
    // Exactly one of the two modes may draw a voxel, so both a gap and an overlap at the box's
    // border fail here.
    EXPECT_NE(drawn[1][i], drawn[2][i]) << "voxel " << i;
    in += drawn[1][i];
    out += drawn[2][i];
  }
  // Both sides must be non-empty, otherwise a box covering everything or nothing would satisfy the
  // complement check.
  EXPECT_GT(in, 0);
  EXPECT_GT(out, 0);
  EXPECT_TRUE(drawn[1][3]);  // the voxel at the box centre
  // Without a box the image goes back to "All".
  auto s = rowImage({3, 3, 3});
  s->hideSelectRegion = 1;
  CSrc3DImgqv r = onePixelRenderer();
  scene->clear();
  EXPECT_EQ(r.drawSam3D(s.get()), 1);
  EXPECT_EQ(s->hideSelectRegion, 0);
  scene->read();
  EXPECT_EQ(scene->litCount(), 3);
}

// Two and three values per voxel: the first value decides against the cuts; then the summed
// intensities (view mode 1, view mode 2 in colour modes 2 to 4) or the strictly largest value
// (view mode 2 in colour modes 0 and 1).
TEST(Src3DImgDraw, SeveralValuesPerVoxel) {
  GLFID_SCENE_OR_SKIP(scene);
  // In the first row {0.5, 9, 0} stays hidden although 9 is large, because the first value is
  // inside the cuts. In the third, {-3, 0.5, 0} is hidden because the comparison is signed: 0.5 is
  // the largest value and lies inside the cuts. In the last, {2, 2, 0} has no strict maximum,
  // while {3, 4, 0} is drawn through its second value.
  const struct {
    int view, colour;
    std::vector<double> values;  // three per voxel
    std::vector<bool> want;
  } cases[] = {
      {1, 4, {0.5, 9, 0, 3, 0, 0, -3, 0, 0}, {false, true, true}},
      {2, 4, {0.5, 9, 9, 3, 0, 0, 1.5, 0, 0}, {false, true, true}},
      // Largest a beyond a cut; largest b inside the cuts; a tie.
      {2, 0, {3, 0, 0, 2, 0.5, 0.5, -3, 0.5, 0}, {true, true, false}},
      {2, 1, {2, 2, 0, 3, 4, 0, 3, 0.5, 0.2}, {false, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "view " << c.view << " colour " << c.colour);
    auto s = rowImage(c.values, 3);
    s->viewMode = c.view;
    s->colorMode = c.colour;
    CSrc3DImgqv r = onePixelRenderer();
    scene->clear();
    EXPECT_EQ(r.drawSam3D(s.get()), 1);
    scene->read();
    for (size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(scene->lit(px(int(i)), 0), c.want[i]) << "voxel " << i;
  }
}

TEST(Src3DImgDraw, RefusalsDrawNothing) {
  GLFID_SCENE_OR_SKIP(scene);
  CSrc3DImgqv r = onePixelRenderer();
  // The target is cleared once and read once at the end, so a pixel from any of the refused draws
  // would be counted.
  scene->clear();
  EXPECT_EQ(r.drawSam3D(nullptr), 0);
  CVolumSourcImagqv empty;
  EXPECT_EQ(r.drawSam3D(&empty), 0);
  auto hidden = rowImage({3, 3});
  hidden->shown = 0;
  EXPECT_EQ(r.drawSam3D(hidden.get()), 0);
  // Eight values make two voxels of four values each, all beyond the cut, so the refusal comes
  // from view mode 3 and not from the data.
  auto fourValues = rowImage({3, 3, 3, 3, 3, 3, 3, 3}, 4);
  fourValues->viewMode = 3;
  EXPECT_EQ(r.drawSam3D(fourValues.get()), 0);
  scene->read();
  EXPECT_EQ(scene->litCount(), 0);
}

// A view mode or component past the voxel's values is brought back inside them.
TEST(Src3DImgDraw, ViewModeAndComponentClamped) {
  GLFID_SCENE_OR_SKIP(scene);
  const struct {
    // In view mode 0 the component is held between 0 and perVoxel - 1: 5 of 3 becomes 2 and -3
    // becomes 0. In the view modes that combine values it goes back to 0 even when it was in
    // range, as for 2 values, view 1, component 1. A single value forces view mode 0.
    int perVoxel, view, comp, wantView, wantComp;
  } cases[] = {{1, 2, 0, 0, 0}, {2, 1, 1, 1, 0}, {3, 0, 5, 0, 2}, {3, 2, 2, 2, 0}, {2, 0, -3, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.perVoxel << " values, view " << c.view << " component " << c.comp);
    // All values are equal, which would be a hidden tie in colour modes 0 and 1; rowImage's colour
    // mode 4 sums them instead, so both voxels stay visible.
    std::vector<double> v(size_t(c.perVoxel) * 2, 3.0);
    auto s = rowImage(v, c.perVoxel);
    s->viewMode = c.view;
    s->showComp[0] = c.comp;
    CSrc3DImgqv r = onePixelRenderer();
    scene->clear();
    EXPECT_EQ(r.drawSam3D(s.get()), 1);
    // The corrected settings are written back into the image, not just used for this draw.
    EXPECT_EQ(s->viewMode, c.wantView);
    EXPECT_EQ(s->showComp[0], c.wantComp);
    scene->read();
    EXPECT_EQ(scene->litCount(), 2);
  }
}

TEST(Src3DImgDraw, FacadeDrawsEveryImageOrTheNext) {
  GLFID_SCENE_OR_SKIP(scene);
  CFaceVolumSourceImageqv faces;
  CFaceSrc3DImgqv face;
  face.m_rend = onePixelRenderer();
  EXPECT_EQ(face.showSamFace(&faces), 0);  // no images
  EXPECT_EQ(face.showNextSam(nullptr), 0);
  auto a = rowImage({3, 0, 0});
  auto b = rowImage({0, 0, 3});
  // Moving the second image up by 5 separates the rows, so the two lit pixels can be told apart:
  // (-15, 0) from the first and (-5, 5) from the second.
  b->originSphere.centreY = 5;
  ASSERT_EQ(faces.addSam3Dqv(a.get(), true), 1);
  ASSERT_EQ(faces.addSam3Dqv(b.get(), true), 2);
  scene->clear();
  EXPECT_EQ(face.showSamFace(&faces), 1);
  EXPECT_EQ(face.m_pFaceSam, &faces);
  scene->read();
  EXPECT_EQ(scene->litCount(), 2);
  EXPECT_TRUE(scene->lit(px(0), 0));
  EXPECT_TRUE(scene->lit(px(2), 5));
  // This flag switches off the whole set, whatever the images' own show flags say.
  faces.showIn3D = 0;
  EXPECT_EQ(face.showSamFace(&faces), 0);
}

// ---- archive ----

constexpr int kVersion = 20100626;
const char* const kFormatError = "Source 3D image render File format error";

// Writes the float's bit pattern, so a NaN in a damaged record keeps its exact bytes.
Bytes& f32(Bytes& b, float v) { return b.u32(std::bit_cast<uint32_t>(v)); }
// A stored colour is four doubles in the order alpha, blue, green, red, the reverse of the
// argument order.
Bytes& colour(Bytes& b, double r, double g, double bl, double a) { return b.f64s({a, bl, g, r}); }

// The default material's record.
Bytes& materialRecord(Bytes& b) {
  // The record is 28 bytes of 4-byte fields followed by five colours of 32 bytes, 188 bytes in
  // all; a field added to the material's serialization has to be added here too.
  b.i32(20020804).i32(1).u32(GL_AMBIENT).u32(GL_FRONT_AND_BACK);
  f32(b, 0.0f).i32(0).i32(0);
  colour(b, 0.5, 0.5, 0.5, 1.0);
  colour(b, 0.2, 0.2, 0.2, 1.0);
  colour(b, 0.8, 0.8, 0.8, 1.0);
  colour(b, 0, 0, 0, 1);
  return colour(b, 0, 0, 0, 1);
}

// A renderer of default materials with voxel point (smooth, size) and fiducial point (1, 6).
Bytes record(const char* tag = "SRC3DIMAGREND", int version = kVersion, int smooth = 1, float size = 2.5f) {
  // The parameters change the outer tag, its version and the voxel point; the nested fiducial
  // records stay valid, so a refusal can be traced to the one altered field.
  Bytes b;
  b.str(tag).i32(version);
  materialRecord(b);
  f32(b.i32(smooth), size);
  b.str("FID3DRENDER").i32(kVersion).str("FIDPT3D").i32(kVersion);
  materialRecord(b);
  return f32(b.i32(1), 6.0f);
}

// The numbers must match record()'s defaults, because the two are compared byte for byte; the
// materials are left as constructed.
CSrc3DImgqv sample() {
  CSrc3DImgqv r;
  r.m_voxelPoint.smooth = 1;
  r.m_voxelPoint.pointSize = 2.5f;
  r.m_fidRend.point.smooth = 1;
  r.m_fidRend.point.pointSize = 6.0f;
  return r;
}

// Takes a non-const renderer because the same serialize method also loads; const renderers are
// copied first by the tests.
std::vector<BYTE> stored(CSrc3DImgqv& r, int* result = nullptr) {
  return testsupport::storeWith([&](CArchive& ar) { return r.serializeSrc3DImg(ar); }, result);
}
int load(CSrc3DImgqv& r, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return r.serializeSrc3DImg(ar); }, left);
}

TEST(Src3DImgArchive, StoresTheFixtureAndLoadsItWhole) {
  CSrc3DImgqv r = sample();
  int result = 0;
  EXPECT_EQ(stored(r, &result), record().b);
  EXPECT_EQ(result, 1);
  testsupport::MessageBoxRecorder messages;
  CSrc3DImgqv back;
  // A start value other than 0 shows that load really reported the unread bytes.
  ULONGLONG left = 99;
  EXPECT_EQ(load(back, record().b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(messages.count(), 0u);
  // Storing the loaded renderer again compares each saved field at once, so no field-by-field
  // check is needed.
  EXPECT_EQ(stored(back), record().b);
}

// Each refusal shows the message once and leaves the renderer as it was.
TEST(Src3DImgArchive, RefusedRecordsLeaveTheRenderer) {
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"tag", record("SRCD3DIMAGREND")},
      {"version", record("SRC3DIMAGREND", 20100627)},
      {"smoothing", record("SRC3DIMAGREND", kVersion, 2)},
      {"zero size", record("SRC3DIMAGREND", kVersion, 1, 0.0f)},
      {"nan size", record("SRC3DIMAGREND", kVersion, 1, std::nanf(""))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder messages;
    CSrc3DImgqv r;
    // The stored bytes serve as a snapshot: if they are equal after the refusal, no saved field
    // was changed halfway through loading.
    const std::vector<BYTE> before = stored(r);
    EXPECT_EQ(load(r, c.bytes.b), 0);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last(), CString(kFormatError));
    EXPECT_EQ(stored(r), before);
  }
}

TEST(Src3DImgArchive, TruncatedOrDamagedRecordsAreRefusedCleanly) {
  const std::vector<BYTE> whole = record().b;
  const CSrc3DImgqv fresh;
  CSrc3DImgqv copy = fresh;
  const std::vector<BYTE> before = stored(copy);
  // Each proper prefix is tried, from empty to one byte short; the full length is left out because
  // it loads. A cut may surface as a CArchiveException or as a return of 0, and both count as a
  // refusal.
  for (size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder messages;
    CSrc3DImgqv r;
    int result = -1;
    try {
      result = load(r, std::vector<BYTE>(whole.begin(), whole.begin() + n));
    } catch (const CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0);
    // The snapshot has to match after an exception too, so values read before the cut must not
    // have reached the renderer.
    EXPECT_EQ(stored(r), before);
  }
  testsupport::MessageBoxRecorder messages;
  const testsupport::SystematicMutants mutants(whole);
  for (size_t i = 0; i < mutants.size(); ++i) {
    const testsupport::Mutant m = mutants[i];
    SCOPED_TRACE(m.what);
    // A damaged length field could ask for a huge buffer; no single allocation may reach 1 MiB
    // while loading a record this small.
    testsupport::LargestAllocation largest;
    CSrc3DImgqv r;
    int result = -1;
    try {
      result = load(r, m.bytes);
    } catch (const CArchiveException&) {
      result = 0;
    }
    EXPECT_LT(largest.bytes(), size_t{1} << 20);
    // Some mutants still form a valid record, for instance one with another colour, so loading is
    // allowed as long as the voxel point keeps its rules: smoothing 0 or 1, and a finite size
    // above 0.
    if (result == 1) {
      EXPECT_TRUE(r.m_voxelPoint.smooth == 0 || r.m_voxelPoint.smooth == 1);
      EXPECT_TRUE(std::isfinite(r.m_voxelPoint.pointSize) && r.m_voxelPoint.pointSize > 0);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(stored(r), before);
    }
  }
}

// Assignment takes the styles but keeps the image; the copy takes the image too.
TEST(Src3DImgArchive, CopiesTakeTheStyles) {
  CSrc3DImgqv a = sample();
  // An ambient colour unlike the default makes a material left out of a copy visible in the stored
  // bytes.
  a.m_voxelMaterial.ambient = CGrgba(0.25, 0.5, 0.75, 1);
  CVolumSourcImagqv imageA, imageB;
  a.m_pSam = &imageA;
  CSrc3DImgqv assigned;
  // A pointer of its own, unlike a's, shows whether assignment overwrites it.
  assigned.m_pSam = &imageB;
  assigned = a;
  const CSrc3DImgqv copied(a);
  EXPECT_EQ(assigned.m_pSam, &imageB);
  EXPECT_EQ(copied.m_pSam, &imageA);
  // The stored bytes match although x and a point at different images, since the record holds
  // styles and not the image. y is needed because copied is const.
  CSrc3DImgqv x = assigned, y = copied;
  EXPECT_EQ(stored(x), stored(a));
  EXPECT_EQ(stored(y), stored(a));
}

}  // namespace
