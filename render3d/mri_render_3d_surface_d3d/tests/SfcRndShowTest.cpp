// The surface renderer on an engine drawing on surfaceless EGL: what a show draws, which stage a
// change rebuilds, and merging with a source image from the first show on.
#include "render3d/mri_render_3d_surface_d3d/SfcRndqv.h"

#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/mri_render_3d_surface_d3d/tests/SurfaceVolume.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using surftest::Volume;

// A ball of grey 1000 and radius 7 voxels of 3 mm, centred on the origin of the scene.
WORD ball(INT64 x, INT64 y, INT64 z) {
  const double d = std::sqrt((x - 10.0) * (x - 10.0) + (y - 10.0) * (y - 10.0) + (z - 10.0) * (z - 10.0));
  return WORD(d <= 7.0 ? 1000 : 0);
}
const double kSpace[3] = {10, 10, 10};
const double kOrigin[3] = {-100, -100, -100};

class SfcRndShow : public enginetest::EngineOnProvider {
 public:
  void SetUp() override {
    EngineOnProvider::SetUp();
    if (IsSkipped()) return;
    init();
    ASSERT_GT(source.addSam3Dqv(surftest::sourceImage(RGB(255, 0, 0)), false), 0);
    r->m_nGridStep = 1;
  }
  // One frame: the show between rendB and rendE; the show's result.
  int frame(CFaceVolumSourceImageqv* src = nullptr) {
    CM3Dqv& e = *engine;
    e.setClearColor255(0, 0, 0);
    EXPECT_EQ(e.rendB(), 0);
    const int n = r->showAna3D(&vol.v, src, &e);
    e.rendE();
    return n;
  }
  std::vector<uint32_t> image() {
    const CM3Dqv& e = *engine;
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  }
  // Pixels that are not the black background, and of those the ones clearly red.
  void count(int& lit, int& red) {
    lit = red = 0;
    for (uint32_t p : image()) {
      const int R = p & 0xFF, G = (p >> 8) & 0xFF, B = (p >> 16) & 0xFF;
      lit += (R | G | B) != 0;
      red += R > 40 && R > 2 * G + 20 && R > 2 * B + 20;
    }
  }
  const D3DVTX_PNCd* vertices() { return static_cast<const D3DVTX_PNCd*>(r->m_dataMriMsi.m_mvb.getBufPtr()); }

  Volume vol{21, 21, 21, ball, 500, 4000, kSpace, kOrigin};
  CFaceVolumSourceImageqv source;
  std::unique_ptr<CSfcRndqv> r = std::make_unique<CSfcRndqv>();
};

TEST_P(SfcRndShow, FirstShowBuildsAndDrawsTheSurface) {
  int lit = 0, red = 0;
  count(lit, red);
  EXPECT_EQ(lit, 0);
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(r->getRendItems(), 1);
  const CMVBqv& vb = r->m_dataMriMsi.m_mvb;
  EXPECT_GT(vb.m_nVtxUsed, 0);
  EXPECT_EQ(vb.m_nVtxUsed % 3, 0);
  EXPECT_TRUE(vb.m_pVtxBuf);
  // The buffer holds the surface's triangles and no more: never a worst-case block per cell.
  EXPECT_EQ(vb.m_nVtxCount, vb.m_nVtxUsed);
  count(lit, red);
  EXPECT_GT(lit, 40);
  EXPECT_EQ(red, 0);
  EXPECT_EQ(messages.count(), 0u);
}

TEST_P(SfcRndShow, NothingIsBuiltOrDrawnWithoutADevice) {
  CM3Dqv bare;
  EXPECT_EQ(r->showAna3D(&vol.v, nullptr, &bare), 0);
  EXPECT_EQ(r->showAna3D(&vol.v, nullptr, nullptr), 0);
  EXPECT_EQ(r->m_rndData.pData, nullptr);
  EXPECT_EQ(r->m_dataMriMsi.m_mvb.m_nVtxUsed, 0);
}

// After a first show, one change at a time: the surface is polygonised again only when what its
// grid was made from changed; colour and normal changes redo only their own stage. A marked
// vertex shows whether the polygoniser rewrote the buffer.
TEST_P(SfcRndShow, ChangesRebuildOnlyTheirStage) {
  struct Case {
    const char* name;
    std::function<void(SfcRndShow&)> change;
    bool merge, rebuilt;
  };
  const Case cases[] = {
      {"nothing", [](SfcRndShow&) {}, false, false},
      {"visible range", [](SfcRndShow& t) { t.vol.v.visibleMin3D = 600; }, false, true},
      {"mark components", [](SfcRndShow& t) { t.vol.v.mkComponents = 111; }, false, true},
      {"show-data id", [](SfcRndShow& t) { t.vol.v.show3DDataID += 1; }, false, true},
      {"brightness", [](SfcRndShow& t) { t.vol.v.brightness3D += 5; }, false, true},
      {"selection mode", [](SfcRndShow& t) { t.vol.v.selectorViewMode = 2; }, false, true},
      {"settings counter", [](SfcRndShow& t) { t.r->changeSetting(); }, false, true},
      {"grid step", [](SfcRndShow& t) { t.r->m_nGridStep = 2; }, false, true},
      {"average mode at step 1 (falls back to 0)", [](SfcRndShow& t) { t.r->m_nLocalAvrg = 1; }, false, true},
      {"merge with a source", [](SfcRndShow&) {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vol.v.visibleMin3D = 500;
    vol.v.mkComponents = 100;
    vol.v.selectorViewMode = 0;
    r = std::make_unique<CSfcRndqv>();
    r->m_nGridStep = 1;
    ASSERT_EQ(frame(), 1);
    auto* v = static_cast<D3DVTX_PNCd*>(r->m_dataMriMsi.m_mvb.getBufPtr());
    ASSERT_NE(v, nullptr);
    v[0].position.x = 12345.0f;
    c.change(*this);
    if (c.merge) r->m_bMergeSrc = 1;
    EXPECT_EQ(frame(c.merge ? &source : nullptr), r->m_dataMriMsi.m_mvb.m_nVtxUsed > 0 ? 1 : 0);
    v = static_cast<D3DVTX_PNCd*>(r->m_dataMriMsi.m_mvb.getBufPtr());
    const bool rebuilt = !v || v[0].position.x != 12345.0f;
    EXPECT_EQ(rebuilt, c.rebuilt);
    if (c.merge) {
      EXPECT_EQ(r->m_dataMriMsi.m_nMerged, 1);
      EXPECT_EQ(v[1].color.x, 1.0f);
      EXPECT_EQ(v[1].color.y, 0.0f);
    }
  }
}

// Smoothing that is on already: a new degree averages the normals again without polygonising.
TEST_P(SfcRndShow, SmoothingDegreeRedoesOnlyTheNormals) {
  r->m_bSmooth = 1;
  r->m_nSmoothDegree = 1;
  ASSERT_EQ(frame(), 1);
  EXPECT_EQ(r->m_dataMriMsi.m_nSmoothRec, 1);
  EXPECT_EQ(r->m_dataMriMsi.m_nSmoothDegreeRec, 1);
  auto* v = static_cast<D3DVTX_PNCd*>(r->m_dataMriMsi.m_mvb.getBufPtr());
  const int64_t mid = r->m_dataMriMsi.m_mvb.m_nVtxUsed / 2;
  const DirectX::XMFLOAT4 once = v[mid].normal;
  v[0].position.x = 12345.0f;
  r->m_nSmoothDegree = 3;
  ASSERT_EQ(frame(), 1);
  EXPECT_EQ(v[0].position.x, 12345.0f);
  EXPECT_EQ(r->m_dataMriMsi.m_nSmoothDegreeRec, 3);
  EXPECT_TRUE(v[mid].normal.x != once.x || v[mid].normal.y != once.y || v[mid].normal.z != once.z);
  EXPECT_EQ(messages.count(), 0u);
}

// Merging on from the first show: the surface is polygonised, its Direct3D buffer made at once,
// coloured from the source and drawn in the same show.
TEST_P(SfcRndShow, MergeAtTheFirstShowDrawsTheSourceColours) {
  r->m_bMergeSrc = 1;
  r->m_nMergeMode = 0;
  EXPECT_EQ(frame(&source), 1);
  EXPECT_EQ(r->m_dataMriMsi.m_nMerged, 1);
  EXPECT_EQ(r->m_dataMriMsi.m_pFaceSrcImg, &source);
  int lit = 0, red = 0;
  count(lit, red);
  EXPECT_GT(red, 40);
  EXPECT_GT(red * 10, lit * 9);
  // Unchanged, the next show draws the merged colours without merging again.
  const_cast<D3DVTX_PNCd*>(vertices())[0].color.y = 0.25f;
  EXPECT_EQ(frame(&source), 1);
  EXPECT_EQ(vertices()[0].color.y, 0.25f);
}

// The cut edge is drawn only beside a selection box; its merged copy shows the source colours.
TEST_P(SfcRndShow, CutEdgeNeedsASelectionBox) {
  r->m_bShowCutEdge = 1;
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(r->m_dataCutEdge.m_mvbMri.m_nVtxUsed, 0);

  vol.selectBox(-100, 0, -100, 0, -100, 0);  // mm, the box up to the centre of the ball
  vol.v.selectorViewMode = 2;
  EXPECT_EQ(frame(), 2);
  EXPECT_GT(r->m_dataCutEdge.m_mvbMri.m_nVtxUsed, 0);
  EXPECT_EQ(r->getShowMvb4CutEdg(), &r->m_dataCutEdge.m_mvbMri);

  r->m_bMergeSrc = 1;
  EXPECT_EQ(frame(&source), 2);
  EXPECT_EQ(r->getShowMvb4CutEdg(), &r->m_dataCutEdge.m_mvbMsi);
  const CMVBqv& msi = r->m_dataCutEdge.m_mvbMsi;
  ASSERT_EQ(msi.m_nVtxUsed, r->m_dataCutEdge.m_mvbMri.m_nVtxUsed);
  const auto* v = static_cast<const D3DVTX_PNCd*>(msi.m_pBuf);
  EXPECT_EQ(v[0].color.x, 1.0f);
  EXPECT_EQ(v[0].color.z, 0.0f);
}

// A buffer the polygoniser cannot fill fails the show of that surface and offers a coarser
// render step; Yes raises the volume's step by one, No leaves it.
TEST_P(SfcRndShow, UnfillableBufferOffersACoarserStep) {
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    r = std::make_unique<CSfcRndqv>();
    r->m_nGridStep = 1;
    r->m_dataMriMsi.m_mvb.m_nVtxType = 7;  // no vertex layout
    vol.v.rendStepX = 2;
    messages.clear();
    messages.answer(answer);
    ASSERT_EQ(frame(), 0);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last(), "Would you like to decrease the resolution?!");
    EXPECT_EQ(vol.v.get3DRenderStep(), answer == IDYES ? 3 : 2);
    EXPECT_EQ(r->m_dataMriMsi.m_mvb.m_nVtxUsed, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, SfcRndShow, ::testing::Values(d3d11gl::GLProfile::Core),
                         d3d11gltest::profileName);

}  // namespace

