// The Direct3D volume rendering facade: the renderer list and its index rules, the memory
// question (asked once per volume), the normal field built once, the normal settings dialog,
// and one show on an engine read back pixel by pixel.
#include "render3d/mri_render_3d_volume_d3d/VlmRndFace.h"

#include "anatomy/analysis_data/3Dxyz2li.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/ShapePixelScene.h"
#include "render3d/mri_render_3d_volume_d3d/DlgNmlStdSet.h"
#include "render3d/mri_render_3d_volume_d3d/VlmRndMXFast.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>

namespace {

ULONGLONG g_available = 0;
bool injectedMemory(ULONGLONG& bytes) {
  bytes = g_available;
  return true;
}

// The available memory of the tests, restored afterwards.
struct MemoryScope {
  explicit MemoryScope(ULONGLONG bytes) {
    g_available = bytes;
    previous = CVlmRndFace::setMemoryProbe(&injectedMemory);
  }
  ~MemoryScope() { CVlmRndFace::setMemoryProbe(previous); }
  CVlmRndFace::MemoryProbe previous;
};

constexpr ULONGLONG kMB = 1048576;

// n^3 voxels of word(x, y, z); voxel (i, j, k) at (i - 3.5, j - 3.5, k / 100), the centre of
// the pixel of a one-unit-per-pixel scene; grey window 1 .. 4095, grey colour grey / 1000.
void fill(CAnaDataqv& v, INT64 n, const std::function<unsigned short(INT64, INT64, INT64)>& word) {
  WORD* w = new WORD[size_t(n * n * n)];
  for (INT64 x = 0; x < n; ++x)
    for (INT64 y = 0; y < n; ++y)
      for (INT64 z = 0; z < n; ++z) w[(x * n + y) * n + z] = word(x, y, z);
  v.setVoxels(w, n, n, n);
  v.spaceX = v.spaceY = 1.0;
  v.spaceZ = 0.01;
  v.lftPstBtmMm.centreX = v.lftPstBtmMm.centreY = -3.5;
  v.lftPstBtmMm.centreZ = 0;
  v.visibleMin3D = 1;
  v.visibleMax3D = 4095;
  v.contrast3D = 255.0 / 1000;  // grey g drawn at g / 1000
  v.brightness3D = 0;
}

CString question(ULONGLONG needMB, ULONGLONG availableMB) {
  CString text;
  text.Format("Volume Render needs at least %I64d MB memory (%I64d MB available!), Would you like to continue?\n",
              INT64(needMB), INT64(availableMB));
  return text;
}

TEST(CVlmRndFace, MemoryNeedInWholeMegabytes) {
  testsupport::MessageBoxRecorder boxes;
  CVlmRndFace face;
  CAnaDataqv v;
  v.dimX = 256;
  v.dimY = 256;
  v.dimZ = 200;  // 367,001,600 bytes: 350 MB
  {
    MemoryScope memory(367001601);  // just enough
    EXPECT_EQ(face.checkMemory4VolumeRendering(&v), 1);
    EXPECT_EQ(boxes.count(), 0u);
  }
  MemoryScope memory(100 * kMB + kMB / 2);
  struct Case {
    int answer, result;
  };
  for (const Case c : {Case{IDYES, 1}, Case{IDNO, 0}}) {
    boxes.clear();
    boxes.answer(c.answer);
    EXPECT_EQ(face.checkMemory4VolumeRendering(&v), c.result);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), question(350, 100));
    EXPECT_EQ(boxes.types()[0] & 0xF, UINT(MB_YESNO));
  }
}

TEST(CVlmRndFace, RendererListAndIndexRules) {
  MemoryScope memory(1ull << 40);
  testsupport::MessageBoxRecorder boxes;
  CVlmRndFaceqv face;
  CM3Dqv engine;
  CAnaDataqv v;
  fill(v, 6, [](INT64, INT64, INT64) { return static_cast<unsigned short>(500); });
  EXPECT_EQ(face.getVlmRnd(-1), nullptr);
  EXPECT_EQ(face.getVlmRnd(0), nullptr);
  EXPECT_EQ(face.showNormalSettingDlg(&v, nullptr), 0);
  EXPECT_EQ(face.initNormal4AnaData(nullptr, 0), 0);
  EXPECT_EQ(face.getVlmRnd(-1), nullptr);

  // The engine and normal mode given before the renderer exists reach it when it is made.
  face.setEngine(&engine);
  face.setNormalMode(CVlmRndM::kNmlGradient);
  EXPECT_EQ(face.initNormal4AnaData(&v, 5), 1);  // clamped to the only renderer
  CVlmRndMXFastqv* r = face.getVlmRnd(-1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(face.getVlmRnd(0), r);
  EXPECT_EQ(face.getVlmRnd(1), nullptr);
  EXPECT_EQ(face.getVlmRnd(-2), nullptr);
  EXPECT_EQ(r->engine, &engine);
  EXPECT_EQ(r->normalMode, CVlmRndM::kNmlGradient);
  EXPECT_EQ(face.initNormal4AnaData(&v, -7), 1);  // below 0 becomes 0
  EXPECT_EQ(face.getVlmRnd(-1), r);
  ASSERT_NE(v.get3Dxyz2liqv(false, false), nullptr);
  EXPECT_TRUE(v.get3Dxyz2liqv(false, false)->getVlmRndNmlInitStatus());
  face.setEngine(nullptr);
  EXPECT_EQ(r->engine, nullptr);

  EXPECT_EQ(face.cleanVlmRndData(), 1);
  EXPECT_EQ(face.getVlmRnd(-1), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

// A volume made where a refused one was freed (same address, same sizes) is another volume:
// it is asked about, and its Yes builds its field.
TEST(CVlmRndFace, ANewVolumeInAFreedOnesPlaceIsAskedAgain) {
  MemoryScope memory(0);
  testsupport::MessageBoxRecorder boxes;
  CVlmRndFaceqv face;
  CM3Dqv engine;
  face.setEngine(&engine);
  alignas(CAnaDataqv) unsigned char place[sizeof(CAnaDataqv)];
  auto* first = new (place) CAnaDataqv;
  fill(*first, 6, [](INT64, INT64, INT64) { return static_cast<unsigned short>(500); });
  first->mkComponents = 100;
  boxes.answer(IDNO);
  EXPECT_EQ(face.showAllVR(first, nullptr, -1), 0);
  ASSERT_EQ(boxes.count(), 1u);
  first->~CAnaDataqv();

  auto* second = new (place) CAnaDataqv;
  ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
  fill(*second, 6, [](INT64, INT64, INT64) { return static_cast<unsigned short>(500); });
  second->mkComponents = 100;
  boxes.answer(IDYES);
  EXPECT_EQ(face.showAllVR(second, nullptr, -1), 1);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_NE(second->get3Dxyz2liqv(false, false), nullptr);
  face.cleanVlmRndData();
  second->~CAnaDataqv();
}

// Memory short: the question comes once for a volume whatever the number of shows; "No" stops
// the shows without building anything; a volume of other sizes is asked about again.
TEST(CVlmRndFace, TheMemoryQuestionIsAskedOncePerVolume) {
  MemoryScope memory(0);
  testsupport::MessageBoxRecorder boxes;
  CVlmRndFaceqv face;
  CM3Dqv engine;
  face.setEngine(&engine);
  CAnaDataqv refused, accepted;
  fill(refused, 6, [](INT64, INT64, INT64) { return static_cast<unsigned short>(500); });
  fill(accepted, 6, [](INT64, INT64, INT64) { return static_cast<unsigned short>(500); });
  refused.mkComponents = accepted.mkComponents = 100;

  boxes.answer(IDNO);
  EXPECT_EQ(face.showAllVR(&refused, nullptr, -1), 0);
  EXPECT_EQ(face.showAllVR(&refused, nullptr, -1), 0);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(refused.get3Dxyz2liqv(false, false), nullptr);

  boxes.answer(IDYES);
  EXPECT_EQ(face.showAllVR(&accepted, nullptr, -1), 1);
  C3Dxyz2liqv* normals = accepted.get3Dxyz2liqv(false, false);
  ASSERT_NE(normals, nullptr);
  double *field = nullptr, *x = nullptr, *y = nullptr, *z = nullptr;
  ASSERT_GT(normals->getVlmRndNmlPLxyz(&accepted, &field, &x, &y, &z), 0);
  const INT64 inner = (2 * 6 + 2) * 6 + 2;
  field[3 * inner] = 777.0;  // a rebuild would overwrite it
  EXPECT_EQ(face.showAllVR(&accepted, nullptr, -1), 1);
  EXPECT_EQ(face.showAllVR(&accepted, nullptr, 0), 1);
  EXPECT_EQ(field[3 * inner], 777.0);
  EXPECT_EQ(boxes.count(), 2u);

  // Other sizes: asked again.
  fill(accepted, 5, [](INT64, INT64, INT64) { return static_cast<unsigned short>(500); });
  boxes.answer(IDYES);
  EXPECT_EQ(face.showAllVR(&accepted, nullptr, -1), 1);
  EXPECT_EQ(boxes.count(), 3u);
  EXPECT_EQ(face.showAllVR(nullptr, nullptr, -1), 0);
}

TEST(CVlmRndFace, NormalSettingsDialogOfTheCurrentRenderer) {
  MemoryScope memory(1ull << 40);
  testsupport::MessageBoxRecorder boxes;
  CVlmRndFaceqv face;
  CAnaDataqv v;
  fill(v, 6, [](INT64, INT64, INT64) { return static_cast<unsigned short>(500); });
  v.getRawVtxNmls()->rawNormal[0] = 2.5;
  v.getRawVtxNmls()->normalScale = 3.0;
  ASSERT_EQ(face.initNormal4AnaData(&v, 0), 1);
  CWnd view;
  EXPECT_EQ(face.showNormalSettingDlg(&v, &view), 1);
  CDlgNmlStdSet* dlg = face.getVlmRnd(-1)->m_pDlgNmlStdSet;
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->m_pAnaData, &v);
  EXPECT_EQ(dlg->m_pViewWnd, &view);
  EXPECT_EQ(testsupport::textOf(*dlg, CDlgNmlStdSet::IDC_NML_X), CString("2.5"));
  EXPECT_EQ(testsupport::textOf(*dlg, CDlgNmlStdSet::IDC_NML_RATIO), CString("3"));
  // A second call keeps the dialog and loads the values again.
  v.getRawVtxNmls()->rawNormal[0] = -4;
  EXPECT_EQ(face.showNormalSettingDlg(&v, nullptr), 1);
  EXPECT_EQ(face.getVlmRnd(-1)->m_pDlgNmlStdSet, dlg);
  EXPECT_EQ(testsupport::textOf(*dlg, CDlgNmlStdSet::IDC_NML_X), CString("-4"));
  EXPECT_EQ(face.cleanVlmRndData(), 1);  // the dialog goes with its renderer
}

// One facade show of mode 31 on an engine: mark 1 (layer x = 1) in red, mark 2 (layer x = 6)
// in blue, the centre cross planes x = 7 and y = 7 in grey, nothing elsewhere.
class ShowOnEngine : public shapetest::PixelScene {};

TEST_P(ShowOnEngine, ModeThirtyOneLandsWhereItsVoxelsAre) {
  beginFrame();
  engine->getWorldViewProjMtx4Devic();
  MemoryScope memory(1ull << 40);
  CAnaDataqv v;
  fill(v, 8, [](INT64 x, INT64, INT64) {
    return static_cast<unsigned short>((x == 1 ? 0x1000 : x == 6 ? 0x2000 : 0) | 500);
  });
  // The box centre at (3.5, 3.5, -0.5) mm in half millimetres: voxels x = 7 and y = 7 of the
  // volume whose corner lies at -3.5 mm, and no z plane.
  C3DSelectqv selection;
  selection.m_dResX = selection.m_dResY = selection.m_dResZ = 0.5;
  selection.m_nLocX = 7;
  selection.m_nLocY = 7;
  selection.m_nLocZ = -1;
  v.set3DSelect(&selection);
  v.mkComponents = 31;
  CVlmRndFaceqv face;
  face.setEngine(engine.get());
  face.setNormalMode(CVlmRndM::kNmlFixed);
  ASSERT_EQ(face.initNormal4AnaData(&v, 0), 1);
  face.getVlmRnd(-1)->fixedNormal[2] = -1;  // toward the camera
  EXPECT_EQ(face.showAllVR(&v, nullptr, -1), 1);
  readBack();
  auto voxel = [&](int x, int y) { return at(x - 4, y - 4); };
  for (int y = 1; y <= 6; ++y) {
    SCOPED_TRACE(testing::Message() << "row " << y);
    EXPECT_GT(red(voxel(1, y)), 0);
    EXPECT_EQ(green(voxel(1, y)), 0);
    EXPECT_EQ(blue(voxel(1, y)), 0);
    EXPECT_GT(blue(voxel(6, y)), 0);
    EXPECT_EQ(red(voxel(6, y)), 0);
    const auto grey = voxel(7, y);
    EXPECT_GT(red(grey), 0);
    EXPECT_EQ(red(grey), green(grey));
    EXPECT_EQ(green(grey), blue(grey));
    EXPECT_FALSE(shapetest::lit(voxel(3, y)));
  }
  // Grey cross row y = 7 over the whole width, and nothing outside the volume.
  for (int x = 0; x < 8; ++x) EXPECT_TRUE(shapetest::lit(voxel(x, 7))) << x;
  EXPECT_FALSE(shapetest::lit(voxel(-1, 3)));
  EXPECT_FALSE(shapetest::lit(voxel(8, 3)));
  EXPECT_EQ(face.getVlmRnd(-1)->point.getPointCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ShowOnEngine,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
