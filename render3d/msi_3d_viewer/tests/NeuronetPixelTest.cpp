// The MSI 3D view's network layers painted on EGL into a 256 x 256 frame with every light off,
// so that a pixel shows the emission of the material it was drawn with: a volumetric link and a
// source wave link run along the projection of their two points in the colour table's entry or
// the sign's material, the drawn links are NumPy's (golden file), and empty or absent networks
// draw nothing.
#include "render3d/msi_3d_viewer/StaticMSI3DViewqv.h"

#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "core/geometry/Fiducial.h"
#include "core/geometry/FiduciaryPt.h"
#include "d3d11gl/EglContextProvider.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/msi_3d_viewer/tests/NeuronetGolden.h"
#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"
#include "source/source_coherence/SrcCohData.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/NtwkRegion.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Side of the window, the view and the painted frame in pixels. The pixel at column c, row r from
// the bottom sits at index r * kSize + c, and project() scales to the same side.
constexpr int kSize = 256;

// A pixel or an expected colour, 0 to 255 a channel, without alpha.
struct Rgb {
  int r, g, b;
};

// Red sits in the lowest byte and alpha in the highest, which is dropped: 0xFF00FFFF gives {255,
// 255, 0}, yellow.
Rgb rgbOf(std::uint32_t p) { return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)}; }

class NeuronetPixels : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    enginetest::EngineOnProvider::SetUp();
    // A skip in the base SetUp() returns from that method alone, so it has to be asked for here
    // before the window is used.
    if (IsSkipped()) return;
    // The view makes an engine of its own at the first paint, so the fixture's one is given up
    // beforehand.
    engine.reset();
    window.MoveWindow(0, 0, kSize, kSize, FALSE);
    window.ShowWindow(SW_SHOW);
    newDataset();
    view = std::make_unique<CStaticMSI3DViewqv>();
    ASSERT_TRUE(
        view->Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, kSize, kSize), &window, 1000));
    view->m_pWndOwner = &window;
    // The view is handed the address of the list, so a dataset that newDataset() appends later
    // reaches it without another call.
    view->setCbfGetMEGData(&list);
    // With these layers off, and the sensors and electrodes off in newDataset(), the lit pixels
    // come from the network layers under test.
    view->m_iShowSources = 0;
    view->m_iShowStructural = 0;
  }
  void TearDown() override {
    // The view goes before the base teardown, while the window that is its parent and owner still
    // exists.
    view.reset();
    enginetest::EngineOnProvider::TearDown();
  }
  // Reads `data` at the call, so after newDataset() it answers with the trial of the new dataset.
  CMDTrialqv* trial() { return data->getTrialqv(-1); }
  // A dataset of one trial without sensors drawn, appended to the list and made current.
  void newDataset() {
    // The former dataset stays in the list; only this pointer moves on to the new one.
    data = new CMEGDataqv;
    ASSERT_EQ(data->initMEGData(1, 1, 4), 1);
    CDatasetDisplay d = data->getDisplaySettings();
    d.sensors.showSensors = 0;
    d.electrodes.showElectrodes = 0;
    d.electrodes.showSeegProbes = 0;
    d.electrodes.showSeegContacts = 0;
    data->setDisplaySettings(d);
    const int entries = list.addNewData(data);
    // The answer of addNewData() is used as the number of entries, so the new dataset's index is
    // one less: 1 entry makes session 0 current.
    list.setCurrentSession(entries - 1);
  }

  // A network image of w x h x d voxels at origin o and step `step`, its slice holding `values`
  // row after row; the volumetric network shown and its renderer bound.
  CVolumSourcCoherencImagqv* addImage(const int64_t sizes[3], const double o[3], double step,
                                      const std::vector<double>& values) {
    auto* image = new CVolumSourcCoherencImagqv;
    EXPECT_NE(image->checkInit(1, sizes[0], sizes[1], sizes[2], true), nullptr);
    const int64_t n = sizes[0] * sizes[1] * sizes[2];
    EXPECT_EQ(static_cast<int64_t>(values.size()), n * n);
    // Rows are source voxels and columns target voxels. With the 2 voxels of kPairSizes, {0, 0.9,
    // 0, 0} puts 0.9 at [0][1], the link from voxel 0 to voxel 1.
    for (int64_t s = 0; s < n; ++s)
      for (int64_t t = 0; t < n; ++t) image->netTimVxlData[0][s][t] = values[size_t(s * n + t)];
    // Makes slice 0 the current one, which getTimeSliceData(-1) hands out; tests change values
    // through that pointer afterwards.
    image->setTimeSliceData(0);
    // Step and origin place the voxels: with origin kA and step 80, voxel 1 lies at x = -40 + 80 =
    // 40, which is kB.
    image->setSAMstep(step);
    image->samOriginal.centreX = o[0];
    image->samOriginal.centreY = o[1];
    image->samOriginal.centreZ = o[2];
    EXPECT_GT(trial()->getFaceVolumSourceCoherenceImageqv(1)->addSam3Dqv(image, false), 0);
    bindNetwork();
    return image;
  }
  // Synchronising comes before the renderer is fetched: until then getVICS3Drenderqv(0) can be
  // null, and it is dereferenced here unchecked. Also called without an image, to bind a network
  // that has nothing to draw.
  CVICS3Drenderqv& bindNetwork() {
    view->m_iShowNeuronet = 1;
    view->synchNeuronetData();
    CVICS3Drenderqv& r = *view->getVICS3Drenderqv(0);
    r.connectDirection = 0;
    r.connectSize = 3;
    // With the lights off only emission shows: the sign materials get one each.
    r.connectMaterial.m_mat.Emissive = {0, 1, 0, 1};
    // Green for the basic material, red for positive and blue for negative share no channel, so a
    // single pixel tells which of them a link was drawn with.
    r.connectMaterialPositive.m_mat.Emissive = {1, 0, 0, 1};
    r.connectMaterialNegative.m_mat.Emissive = {0, 0, 1, 1};
    return r;
  }

  // Paints one frame (the first paint makes the scene; the lights are then turned off and it is
  // painted again); its pixels, rows from the bottom.
  std::vector<std::uint32_t> paint() {
    if (!view->m_pM3D) {
      EXPECT_EQ(view->paintMSI(), 1) << (messages.count() ? messages.last().toUtf8() : "");
      // Without a scene the frame comes back empty, and the callers' check of its size stops the
      // test before a pixel is read.
      if (!view->m_pM3D) return {};
      CM3Dqv& e = *view->m_pM3D;
      // The background has to be black, because lit() takes any other colour as something drawn.
      e.setClearColor255(0, 0, 0);
      e.m_bShowXYZ = 0;
      for (MeLIGHT11& l : e.m_light.m_light.meLit) l.bOnOff = 0;
      e.m_light.m_light.globalAmbient = {0, 0, 0, 1};
      // Turns the world, so that a link placed without the world transform would miss its
      // projected points.
      e.arcBall().setRotateWorld(15, -25, 5);
    }
    EXPECT_EQ(view->paintMSI(), 1);
    CM3Dqv& e = *view->m_pM3D;
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  }
  // Where the point projects (column, row from the bottom).
  void project(const double p[3], double& col, double& row) const {
    // Uses the matrices the last paint left in the engine, so it is called after paint(). Vectors
    // are rows here, hence the order world, view, projection.
    const CM3Dqv& e = *view->m_pM3D;
    DirectX::XMFLOAT4 clip;
    DirectX::XMStoreFloat4(&clip, DirectX::XMVector4Transform(DirectX::XMVectorSet(float(p[0]), float(p[1]),
                                                                                   float(p[2]), 1),
                                                              e.m_World * e.m_View * e.m_Projection));
    // From -1..1 to 0..kSize: x / w = 0.5 gives column 192. The row needs no flip, since both clip
    // space and the frame count upwards.
    col = (clip.x / clip.w + 1) / 2 * kSize;
    row = (clip.y / clip.w + 1) / 2 * kSize;
  }
  // Alpha is masked off, so opaque black, 0xFF000000, counts as not lit.
  static bool lit(std::uint32_t p) { return (p & 0xFFFFFFu) != 0; }
  static size_t litCount(const std::vector<std::uint32_t>& frame) {
    return size_t(std::count_if(frame.begin(), frame.end(), lit));
  }
  // Checks the frame holds a link from a to b: every lit pixel within 2 pixels of the projected
  // segment (beyond the link's own half width), the pixels along it in the colour, and its ends
  // reached within 2 pixels.
  void expectLink(const std::vector<std::uint32_t>& frame, const double a[3], const double b[3], Rgb colour,
                  double halfWidthPx) {
    // A failed ASSERT leaves this helper only; the calling test goes on with its next step.
    ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
    double ac = 0, ar = 0, bc = 0, br = 0;
    project(a, ac, ar);
    project(b, bc, br);
    const double dc = bc - ac, dr = br - ar, length2 = dc * dc + dr * dr;
    // Besides giving the samples room, this keeps the division by length2 below away from zero.
    ASSERT_GT(length2, 400.0) << "the link spans at least 20 pixels";
    // The start values are the wrong way round on purpose: with no lit pixel, lowest stays 1 and
    // highest 0, so both end checks fail and a black frame can't pass as a link.
    double lowest = 1, highest = 0, farthest = 0;
    for (int r = 0; r < kSize; ++r)
      for (int c = 0; c < kSize; ++c) {
        if (!lit(frame[size_t(r) * kSize + size_t(c)])) continue;
        const double pc = c + 0.5 - ac, pr = r + 0.5 - ar;
        // Position of the pixel's centre along the segment, 0 at a and 1 at b. Clamping measures
        // pixels past an end from that end: 3 pixels straight beyond b gives along 1 and distance
        // 3.
        const double along = std::clamp((pc * dc + pr * dr) / length2, 0.0, 1.0);
        farthest = std::max(farthest, std::hypot(pc - along * dc, pr - along * dr));
        lowest = std::min(lowest, along);
        highest = std::max(highest, along);
      }
    EXPECT_LE(farthest, halfWidthPx + 2.0);
    const double length = std::sqrt(length2);
    // For a link of 100 pixels and a half width of 3, some lit pixel has to lie within the first 5
    // pixels, and for the target within the last 5.
    EXPECT_LE(lowest * length, 2.0 + halfWidthPx) << "the link reaches its source";
    EXPECT_GE(highest * length, length - 2.0 - halfWidthPx) << "the link reaches its target";
    // Samples on the centre line, well inside the two ends. The floor picks the pixel that
    // contains the point: column 100.7 lies in pixel 100. The colour must match exactly, as
    // emission is not shaded.
    for (double f : {0.2, 0.35, 0.5, 0.65, 0.8}) {
      const int c = int(std::floor(ac + f * dc)), r = int(std::floor(ar + f * dr));
      const Rgb p = rgbOf(frame[size_t(r) * kSize + size_t(c)]);
      EXPECT_EQ(p.r, colour.r) << "at " << f;
      EXPECT_EQ(p.g, colour.g) << "at " << f;
      EXPECT_EQ(p.b, colour.b) << "at " << f;
    }
  }
  // The entry of the colour table, in 8 bits a channel.
  static Rgb entry(const double* rgba) {
    // Table entries run from 0 to 1 and are rounded, not cut: 0.5 * 255 = 127.5 becomes 128.
    return {int(std::lround(rgba[0] * 255)), int(std::lround(rgba[1] * 255)), int(std::lround(rgba[2] * 255))};
  }

  // Declared before the view and so destroyed after it, since the view keeps its address.
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by the list
  std::unique_ptr<CStaticMSI3DViewqv> view;
};

// Two voxels 80 mm apart: voxel 0 at a, voxel 1 at b.
const int64_t kPairSizes[3] = {2, 1, 1};
// Also the origin given to addImage(), which makes it the place of voxel 0.
const double kA[3] = {-40, 10, 5};
const double kB[3] = {40, 10, 5};

// One image and one scene serve the whole table; a case changes the value in place and the
// renderer's settings, then paints again. Entry 40 follows from the value's distance to the
// threshold in colour steps: (0.9 - 0.5) / 0.01 = 40.
TEST_P(NeuronetPixels, AVolumetricLinkRunsBetweenItsVoxelsInTheColourOfItsForm) {
  struct Case {
    const char* name;
    int connectColor, gradedColor, regions, arrow;
    double value, threshold;
    int tableEntry;  // -1: the sign's material
    Rgb material;
  } cases[] = {
      {"graded: entry 40 of the red ramp", 1, 1, 0, 0, 0.9, 0.5, 40, {}},
      {"graded arrow", 1, 1, 0, 1, 0.9, 0.5, 40, {}},
      {"by sign, positive", 1, 0, 0, 0, 0.9, 0.5, -1, {255, 0, 0}},
      {"by sign, negative", 1, 0, 0, 0, -0.9, 0.5, -1, {0, 0, 255}},
      {"by sign, a value of 0 at threshold 0 is negative", 1, 0, 0, 0, 0.0, 0.0, -1, {0, 0, 255}},
      {"basic material", 0, 1, 0, 0, 0.9, 0.5, -1, {0, 255, 0}},
      {"basic arrow", 0, 1, 0, 1, 0.9, 0.5, -1, {0, 255, 0}},
      {"regions: graded colour unused", 1, 1, 1, 0, 0.9, 0.5, -1, {255, 0, 0}},
      {"regions, arrow", 1, 1, 1, 1, -0.9, 0.5, -1, {0, 0, 255}},
  };
  CVolumSourcCoherencImagqv* image = addImage(kPairSizes, kA, 80, {0, 0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pair from voxel 0 to voxel 1 is the only one drawn: the others stay below the
    // threshold, or at threshold 0 the pair of voxel 0 with itself (of no length) comes first
    // and the cap of two links ends the drawing.
    image->getTimeSliceData(-1)[0][1] = c.value;
    // The settings are written anew for every case, because the renderer keeps those of the case
    // before.
    CVICS3Drenderqv& r = *view->getVICS3Drenderqv(0);
    r.connectColor = c.connectColor;
    r.connectDirection = c.arrow;
    r.gradedColor = c.gradedColor;
    r.threshold = c.threshold;
    r.colorStepPositive = 0.01;
    r.connectMax = 2;
    delete r.region;
    // Cleared after the delete, so that a case without regions doesn't leave the renderer with a
    // freed one.
    r.region = nullptr;
    if (c.regions) {
      r.region = new CNtwkRegionqv;
      r.region->seedRegionOn = 1;  // voxel 0 only
      r.region->seedVxlXmin = r.region->seedVxlXmax = 0;
    }
    const std::vector<std::uint32_t> frame = paint();
    EXPECT_EQ(view->hasSeedResultRegions(), c.regions);
    // The colour table belongs to the engine, which exists only after the first paint, so the
    // expected colour is looked up here and not in the table of cases.
    const Rgb colour = c.tableEntry >= 0 ? entry(view->m_pM3D->m_index2Color.rgbaRedYellow[c.tableEntry]) : c.material;
    expectLink(frame, kA, kB, colour, 3);
  }
}

// Only the pair 0 to 1 passes the threshold. Its marks are drawn and it is counted in drawnCount
// though the line itself is switched off.
TEST_P(NeuronetPixels, SourceMarksSitAtBothVoxelsOfALinkAndCountWithoutConnections) {
  addImage(kPairSizes, kA, 80, {0, 0.9, 0, 0});
  CVICS3Drenderqv& r = *view->getVICS3Drenderqv(0);
  r.threshold = 0.5;
  r.showConnect = 0;
  r.showSources = 1;
  r.sourceSize = 8;
  r.sourceVoxelMaterial.m_mat.Emissive = {1, 1, 0, 1};
  r.targetVoxelMaterial.m_mat.Emissive = {1, 0, 1, 1};
  const std::vector<std::uint32_t> frame = paint();
  ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
  EXPECT_EQ(r.drawnCount, 1);
  // Halfway between the voxels: black here shows that no line joins the two marks.
  const double middle[3] = {0, 10, 5};
  struct Mark {
    const double* at;
    Rgb colour;
  } marks[] = {{kA, {255, 255, 0}}, {kB, {255, 0, 255}}, {middle, {0, 0, 0}}};
  for (const Mark& m : marks) {
    double col = 0, row = 0;
    project(m.at, col, row);
    const Rgb p = rgbOf(frame[size_t(row) * kSize + size_t(col)]);
    EXPECT_EQ(p.r, m.colour.r) << m.at[0];
    EXPECT_EQ(p.g, m.colour.g) << m.at[0];
    EXPECT_EQ(p.b, m.colour.b) << m.at[0];
  }
}

TEST_P(NeuronetPixels, TheDrawnLinksAreNumPysFirstPairsOfTheThresholdedSlice) {
  const neuronettest::Golden g = neuronettest::readGolden();
  ASSERT_FALSE(g.cases.empty());
  const double origin[3] = {-30, -20, -40};
  addImage(g.sizes, origin, 20, g.values);
  CVICS3Drenderqv& r = *view->getVICS3Drenderqv(0);
  r.showSources = 1;  // counted with the links, drawn as marks
  for (const neuronettest::GoldenCase& c : g.cases) {
    SCOPED_TRACE(c.name);
    r.threshold = c.threshold;
    r.connectMax = c.cap;
    // The renderer's region is replaced for each case, so no bounds or switches carry over from
    // the case before.
    delete r.region;
    r.region = new CNtwkRegionqv;
    CNtwkRegionqv& region = *r.region;
    region.seedRegionOn = c.seedOn;
    region.resultRegionOn = c.resultOn;
    // Both ends of a box are inclusive, as in the golden file. The bounds are copied even where
    // the switch is off.
    region.seedVxlXmin = c.seed.lo[0], region.seedVxlYmin = c.seed.lo[1], region.seedVxlZmin = c.seed.lo[2];
    region.seedVxlXmax = c.seed.hi[0], region.seedVxlYmax = c.seed.hi[1], region.seedVxlZmax = c.seed.hi[2];
    region.resultVxlXmin = c.result.lo[0], region.resultVxlYmin = c.result.lo[1];
    region.resultVxlZmin = c.result.lo[2];
    region.resultVxlXmax = c.result.hi[0], region.resultVxlYmax = c.result.hi[1];
    region.resultVxlZmax = c.result.hi[2];
    const std::vector<std::uint32_t> frame = paint();
    ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
    // A link is the flat index source * n + target into the n x n slice, in rising order up to the
    // cap.
    EXPECT_EQ(view->neuronetLinks().links(), c.links);
    EXPECT_EQ(r.drawnCount, static_cast<int64_t>(c.links.size()));
    // A voxel linked to itself has a line of no length, but its marks still light pixels.
    EXPECT_EQ(litCount(frame) > 0, !c.links.empty());
  }
}

TEST_P(NeuronetPixels, ASourceWaveLinkRunsBetweenItsPointsInTheTableColour) {
  // The argument 1 has the trial make the set when it has none yet.
  CSrcCohFaceqv* set = trial()->getFaceSrcCoh(1);
  ASSERT_NE(set, nullptr);
  ASSERT_GT(set->addCoherenceData(3, const_cast<double*>(kA), const_cast<double*>(kB), 0.0, CString("pair")), 0);
  CSrcCohDataqv* item = set->getSrcCohData(0);
  // Room for one slice; v[0] is the pair's value at slice 0, which crntSlice selects below.
  double* v = item->checkInitSrcCoh(1, true);
  ASSERT_NE(v, nullptr);
  v[0] = 0.9;
  set->crntSlice = 0;
  set->linkSize3D = 3;
  // Binds the set to the view and provides the renderer fetched on the next line.
  ASSERT_EQ(view->synchSrcWaveNetData(), 1);
  CSrcNet3Drenderqv& r = *view->getSwNet3Drender(0);
  r.showHubs = 0;
  r.gradedColor = 1;
  r.thresholdPositive = 0.5;
  r.thresholdNegative = -0.5;
  // (0.9 - 0.5) / 0.01 = 40, the same rule as for the volumetric links.
  r.ratioPositive = 0.01;  // entry 40
  const std::vector<std::uint32_t> frame = paint();
  EXPECT_EQ(view->m_pSrcCohFace, set);
  expectLink(frame, kA, kB, entry(view->m_pM3D->m_index2Color.rgbaRedYellow[40]), 3);
}

// The two drawings answer 1 when their layer has data, even if no link passes, and 0 when there is
// none. A bound renderer without an image therefore still gives 0.
TEST_P(NeuronetPixels, EmptyOrAbsentNetworksDrawNothing) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    int neuronet, wave;  // what the two link drawings answer
  } cases[] = {
      {"no network image, no source coherence", [&] { bindNetwork(); }, 0, 0},
      {"every pair below the threshold",
       [&] {
         // The largest magnitude is 0.4, below the threshold of 0.5 for either sign.
         addImage(kPairSizes, kA, 80, {0.1, -0.4, 0.2, 0.3});
         view->getVICS3Drenderqv(0)->threshold = 0.5;
       },
       1, 0},
      {"a source coherence set without pairs",
       [&] {
         trial()->getFaceSrcCoh(1);
         view->synchSrcWaveNetData();
       },
       0, 1},
      {"a source wave pair inside the thresholds (equal to one)",
       [&] {
         CSrcCohFaceqv* set = trial()->getFaceSrcCoh(1);
         set->addCoherenceData(3, const_cast<double*>(kA), const_cast<double*>(kB), 0.0, CString("pair"));
         // A wave pair has to lie beyond a threshold, so 0.5 against 0.5 is not drawn. The
         // volumetric network differs: there a value of 0 at threshold 0 is a link.
         set->getSrcCohData(0)->checkInitSrcCoh(1, true)[0] = 0.5;
         set->crntSlice = 0;
         view->synchSrcWaveNetData();
         CSrcNet3Drenderqv& r = *view->getSwNet3Drender(0);
         r.showHubs = 0;
         r.thresholdPositive = 0.5;
         r.thresholdNegative = -0.5;
       },
       0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh dataset for each case, so that an image or a set of an earlier case isn't drawn
    // again.
    newDataset();
    c.setUp();
    const std::vector<std::uint32_t> frame = paint();
    ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
    EXPECT_EQ(litCount(frame), 0u);
    // Called directly for their answers, after paint() has made the scene they draw into.
    EXPECT_EQ(view->rendNeuronetLink(), c.neuronet);
    EXPECT_EQ(view->rendSrcWaveLink(), c.wave);
    // The renderer may be absent where a case binds only the source wave network.
    if (CVICS3Drenderqv* r = view->getVICS3Drenderqv(0)) {
      EXPECT_EQ(r->drawnCount, 0);
    }
  }
}

// The sample points lie on one axis each, away from the origin where the three meet, and hold for
// plain lines and arrows alike.
TEST_P(NeuronetPixels, AxesRunAlongTheThreeDirectionsInTheirMaterials) {
  addImage(kPairSizes, kA, 80, {0, 0, 0, 0});
  CVICS3Drenderqv& r = *view->getVICS3Drenderqv(0);
  r.showAxes = 1;
  r.axisSize = 2;
  for (int arrows : {0, 1}) {
    SCOPED_TRACE(arrows ? "arrows" : "lines");
    r.axisDirection = arrows;
    const std::vector<std::uint32_t> frame = paint();
    ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
    struct Axis {
      double at[3];
      Rgb colour;
    } axes[] = {{{-30, 0, 0}, {0, 255, 0}}, {{0, 80, 0}, {255, 0, 0}}, {{0, 0, -40}, {0, 0, 255}}};
    for (const Axis& axis : axes) {
      double col = 0, row = 0;
      project(axis.at, col, row);
      const Rgb p = rgbOf(frame[size_t(row) * kSize + size_t(col)]);
      EXPECT_EQ(p.r, axis.colour.r) << axis.at[0] << "," << axis.at[1] << "," << axis.at[2];
      EXPECT_EQ(p.g, axis.colour.g);
      EXPECT_EQ(p.b, axis.colour.b);
    }
  }
  r.showAxes = 0;
  // A black frame once the axes are off shows that the zero-valued image added no links of its
  // own.
  EXPECT_EQ(litCount(paint()), 0u);
}

TEST_P(NeuronetPixels, TheImagesFiducialsAreDrawnAsCrossesWhenShown) {
  CVolumSourcCoherencImagqv* image = addImage(kPairSizes, kA, 80, {0, 0, 0, 0});
  CFiducialqv* set = image->getFiducialSamWk();
  // Clears the set first, so the nasion is the one point that can be drawn.
  set->resetAllFiducialPt();
  ASSERT_EQ(set->setNasionf(0, 40, 0), 1);
  set->setAllFiducialSize3D(10);
  CFiduciaryPtqv* nasion = set->getFiducialNum(CFiducialqv::kNasion);
  ASSERT_NE(nasion, nullptr);
  CVICS3Drenderqv& r = *view->getVICS3Drenderqv(0);
  for (int shown : {1, 0}) {
    SCOPED_TRACE(shown ? "shown" : "not shown");
    // Put back to 1 in each round, since the shown round leaves it at 3. The last check can then
    // tell whether this paint changed the shape.
    nasion->ptShape = 1;
    r.showFiducials = shown;
    const std::vector<std::uint32_t> frame = paint();
    ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
    // The cross (shape 3) stands about the point's projection; nothing else is drawn.
    const double at[3] = {0, 40, 0};
    double col = 0, row = 0;
    project(at, col, row);
    EXPECT_EQ(lit(frame[size_t(row) * kSize + size_t(col)]), shown != 0);
    EXPECT_EQ(litCount(frame) > 0, shown != 0);
    EXPECT_EQ(nasion->ptShape, shown ? 3u : 1u);
  }
}

// Runs every test of the fixture twice, once on a core and once on a compatibility GL profile.
INSTANTIATE_TEST_SUITE_P(Profiles, NeuronetPixels,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
