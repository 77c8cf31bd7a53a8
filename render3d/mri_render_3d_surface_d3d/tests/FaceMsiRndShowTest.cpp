// The surface-render facade on an engine drawing on surfaceless EGL: drawing the shown volumes
// of a list, which item becomes current, the drawn count, and drawing again after the vertex
// buffers were released.
#include "render3d/mri_render_3d_surface_d3d/FaceMsiRnd.h"

#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/mri_render_3d_surface_d3d/SfcRndqv.h"
#include "render3d/mri_render_3d_surface_d3d/tests/SurfaceVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using surftest::Volume;

WORD ball(INT64 x, INT64 y, INT64 z) {
  const double d = std::sqrt((x - 6.0) * (x - 6.0) + (y - 6.0) * (y - 6.0) + (z - 6.0) * (z - 6.0));
  return WORD(d <= 4.0 ? 1000 : 0);
}
const double kSpace[3] = {10, 10, 10};
const double kOrigin[3] = {-60, -60, -60};

class FaceMsiRndShow : public enginetest::EngineOnProvider {
 public:
  void SetUp() override {
    EngineOnProvider::SetUp();
    if (IsSkipped()) return;
    init();
    // Eight items; the list borrows the fixture's volumes (2, 5 and 7 hold the ball).
    for (int i = 0; i < 8; ++i) {
      vols[i] = std::make_unique<Volume>(13, 13, 13, i == 2 || i == 5 || i == 7 ? ball : nothing, 500, 4000, kSpace,
                                         kOrigin);
      vols[i]->v.show3DWord = i == 2 || i == 5 ? 1 : 0;
      list.items[i] = &vols[i]->v;
    }
    list.totalItem = 8;
    face.setDefaultSfcRndStep(1);
  }
  void TearDown() override {
    for (CAnaDataqv*& item : list.items) item = nullptr;
    list.totalItem = 0;
    EngineOnProvider::TearDown();
  }
  // One frame drawing every shown volume; the draw's result.
  int frameAll() {
    CM3Dqv& e = *engine;
    e.setClearColor255(0, 0, 0);
    EXPECT_EQ(e.rendB(), 0);
    const int ok = face.showFacAnaAllVisible(&list, nullptr, &e, 1);
    e.rendE();
    return ok;
  }
  int lit() {
    const CM3Dqv& e = *engine;
    int n = 0;
    for (uint32_t p : enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get()))
      n += (p & 0xFFFFFF) != 0;
    return n;
  }
  static WORD nothing(INT64, INT64, INT64) { return 0; }

  std::unique_ptr<Volume> vols[8];
  CFaceAnaDataqv list;
  CFaceMsiRndqv face;
};

TEST_P(FaceMsiRndShow, DrawsTheShownVolumesAndPicksTheCurrentItem) {
  const struct {
    int listCurrent, current;
  } cases[] = {{5, 5}, {7, 2}, {0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listCurrent);
    list.currentItem = c.listCurrent;
    ASSERT_EQ(frameAll(), 1);
    EXPECT_EQ(face.getRendItems(), 2);
    EXPECT_EQ(face.getCurrentRendID(), c.current);
    EXPECT_EQ(list.getCurrentAnaDataID(), c.current);
    EXPECT_EQ(CFaceMsiRnd8Show3D::drawnSurfaces(list), 2);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(face.m_pSfcRnd[i] != nullptr, i == 2 || i == 5) << i;
    EXPECT_GT(lit(), 20);
  }
  EXPECT_EQ(messages.count(), 0u);

  // Released buffers: the renderers stay, and the next draw builds them again.
  ASSERT_EQ(face.releaseMvb(-1, true), 1);
  EXPECT_EQ(face.m_pSfcRnd[5]->m_dataMriMsi.m_mvb.m_nVtxUsed, 0);
  ASSERT_EQ(frameAll(), 1);
  EXPECT_EQ(face.getRendItems(), 2);
  EXPECT_GT(face.m_pSfcRnd[5]->m_dataMriMsi.m_mvb.m_nVtxUsed, 0);

  // One volume in its own slot: the list takes show-all off and the count of that draw.
  CM3Dqv& e = *engine;
  e.setClearColor255(0, 0, 0);
  EXPECT_EQ(e.rendB(), 0);
  EXPECT_EQ(face.showAnaDataSelect(&vols[7]->v, 7, nullptr, &e, 0), 1);
  e.rendE();
  EXPECT_EQ(face.getRendItems(), 1);
  EXPECT_EQ(face.getCurrentRendID(), 7);
  EXPECT_EQ(CFaceMsiRnd8Show3D::showAllSwitch(list), 0);
  EXPECT_EQ(CFaceMsiRnd8Show3D::drawnSurfaces(list), 1);
  EXPECT_GT(lit(), 20);
}

INSTANTIATE_TEST_SUITE_P(Profiles, FaceMsiRndShow, ::testing::Values(d3d11gl::GLProfile::Core),
                         d3d11gltest::profileName);

}  // namespace
