// The complete renderer: made alone, as arrays and through its root class, each drawing its
// own volume, and destroyed without touching the volumes it showed, also after they went.
#include "display/slice_renderer/AtmDta2DRnd.h"

#include "display/slice_renderer/tests/RendererFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

using rendtest::Canvas;
using rendtest::makeVolume;

static_assert(std::has_virtual_destructor_v<CAtmDta2DRnd>);
static_assert(std::is_default_constructible_v<CAtmDta2DRndqv>);
static_assert(std::is_base_of_v<CAtmDta2DRnd9File, CAtmDta2DRndqv>);

TEST(AtmDta2DRndqv, ArraysOfRenderersDrawTheirOwnVolumesAndLeaveThemWhole) {
  constexpr int kCount = 4;
  std::vector<std::unique_ptr<CAnaDataqv>> volumes;
  std::vector<std::vector<WORD>> before;
  for (int i = 0; i < kCount; ++i) {
    const int n = 5 + 3 * i;
    volumes.push_back(makeVolume(n, n + 1, n + 2, [i](int x, int y, int z) { return WORD(10 * i + x + y + z); }));
    const CAnaDataqv& v = *volumes.back();
    before.emplace_back(v.get3DPtData(), v.get3DPtData() + v.dimX * v.dimY * v.dimZ);
  }
  auto* renderers = new CAtmDta2DRndqv[kCount];
  for (int i = 0; i < kCount; ++i) {
    CAtmDta2DRndqv& r = renderers[i];
    ASSERT_EQ(r.attachAnaData(volumes[i].get()), 1);
    Canvas canvas(80, 60);
    int x, y, w, h;
    float zoom = 1;
    for (int plane : {10, 11, 12}) EXPECT_GE(r.show2Plane(canvas.dc.GetSafeHdc(), CRect(0, 0, 80, 60), x, y, w, h, zoom, 1, 1, plane), 0);
    // A montage too, so that every layer holds images when the array goes.
    r.fullScreenOn = 1;
    ASSERT_EQ(r.setFSColumnRow(2, 2, 10, -1), 1);
    EXPECT_EQ(r.prepare2DisplayFS(10), 1);
    EXPECT_EQ(r.display2FS(canvas.dc.GetSafeHdc(), CRect(0, 0, 80, 60), 10), 1);
  }
  delete[] renderers;
  for (int i = 0; i < kCount; ++i) {
    const CAnaDataqv& v = *volumes[i];
    const int n = 5 + 3 * i;
    EXPECT_EQ(v.dimX, n);
    EXPECT_EQ(v.dimY, n + 1);
    EXPECT_EQ(v.dimZ, n + 2);
    EXPECT_TRUE(std::equal(before[i].begin(), before[i].end(), v.get3DPtData())) << i;
  }

  // Through the root class, the whole chain goes.
  std::unique_ptr<CAtmDta2DRnd> root(new CAtmDta2DRndqv);
  static_cast<CAtmDta2DRndqv*>(root.get())->attachAnaData(volumes[0].get());
  EXPECT_EQ(static_cast<CAtmDta2DRndqv*>(root.get())->prepare2Display(-1, 11), 1);
  root.reset();
  EXPECT_EQ(volumes[0]->dimX, 5);
}

TEST(AtmDta2DRndqv, ARendererMayGoAfterTheVolumeItShowed) {
  // A list that replaces its volumes deletes them while their renderers still exist; the
  // renderer's destruction frees only its own images and never reads the volume.
  auto v = makeVolume(9, 7, 5, [](int x, int y, int z) { return WORD(x + y + z); });
  auto r = std::make_unique<CAtmDta2DRndqv>();
  r->attachAnaData(v.get());
  for (int plane : {10, 11, 12}) ASSERT_EQ(r->prepare2Display(-1, plane), 1);
  r->fullScreenOn = 1;
  ASSERT_EQ(r->prepare2DisplayFS(12), 1);
  v.reset();
  r.reset();  // under the address sanitiser a read of the volume fails here
}
