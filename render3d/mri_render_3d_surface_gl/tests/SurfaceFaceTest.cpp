// The OpenGL surface facade: the settings it binds and compares, the memory question, the
// routing of draws and picks to the mesh maker of the volume's module (a ball drawn in feedback
// mode and picked in selection mode) and the point-layer calls.
#include "render3d/mri_render_3d_surface_gl/SurfaceFace.h"

#include "render3d/mri_render_3d_volume_gl/VolumRenderFace.h"
#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"
#include "source/dipole/DipoleFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

using volgltest::fillVolume;
using volgltest::Target;

// The free memory the facades see while it lives (none known without `known`).
class FreeMemory {
 public:
  // std::exchange installs the new probe and hands back the previous one in a single step. The
  // lambda uses the comma operator: it writes `bytes` into b first, then returns `known`, so b is
  // written even when the figure counts as unknown.
  explicit FreeMemory(ULONGLONG bytes, bool known = true)
      : m_saved(std::exchange(CVolumRenderFace::availableMemoryProbe(),
                              [=](ULONGLONG& b) { return b = bytes, known; })) {}
  // The probe is shared by every facade, so nested objects have to be destroyed in reverse order
  // of construction for the first probe to come back.
  ~FreeMemory() { CVolumRenderFace::availableMemoryProbe() = std::move(m_saved); }

 private:
  std::function<bool(ULONGLONG&)> m_saved;
};

constexpr ULONGLONG kMB = 1048576;

// A 16^3 ball of grey 2000 and radius 6 about (7.5, 7.5, 7.5) on a zero background, window from
// 1, with a selection box of 4 voxels at its centre.
struct Ball {
  CAnaDataqv volume;
  // The constructor does not attach the box. A test that needs a selection calls
  // volume.set3DSelect(&box) and can then alter the volume's selection by editing the box in
  // place.
  C3DSelectqv box;
  Ball() {
    fillVolume(volume, 16, 16, 16, [](INT64 x, INT64 y, INT64 z) {
      // The centre lies midway between voxels, which keeps the ball symmetric. Along x at y = z =
      // 7, voxel 13 gives 30.25 + 0.5 = 30.75 and is inside, voxel 14 gives 42.75 and is outside,
      // so the surface crosses between 13 and 14.
      const double d2 = (x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) + (z - 7.5) * (z - 7.5);
      return static_cast<unsigned short>(d2 < 36.0 ? 2000 : 0);
    });
    volume.visibleMin3D = 1;
    volume.colorBasic = 0x00FFFFFF;
    box.m_nLocX = box.m_nLocY = box.m_nLocZ = 8;
    box.m_nSizeX = box.m_nSizeY = box.m_nSizeZ = 4;
  }
};

// Which mesh makers hold a grid, in module order (Pro, NmlNml, NmlVtx, RawColor).
std::array<bool, 4> gridsBuilt(const CSurfaceFace& f) {
  return {f.m_meshPro.m_pGrid != nullptr, f.m_meshNmlNml.m_pGrid != nullptr, f.m_meshNmlVtx.m_pGrid != nullptr,
          f.m_meshRawColor.m_pGrid != nullptr};
}
// A maker's bound volume pointer shows that a call reached it even when no grid was built, which
// makes the routing testable without a GL context.
std::array<bool, 4> boundTo(const CSurfaceFace& f, const CAnaDataqv* v) {
  return {f.m_meshPro.m_pAnaData == v, f.m_meshNmlNml.m_pAnaData == v, f.m_meshNmlVtx.m_pAnaData == v,
          f.m_meshRawColor.m_pAnaData == v};
}
// An index outside 0 to 3 gives four false values, so only(-1) means "none" and the modules 4 and
// 7 need no special case in the expectations.
std::array<bool, 4> only(int module) {
  std::array<bool, 4> a{};
  if (module >= 0 && module < 4) a[size_t(module)] = true;
  return a;
}

}  // namespace

TEST(SurfaceFaceMemory, NeedsTwoBytesPerPointInSixtyFourBits) {
  struct Case {
    INT64 x, y, z, step;
    int module;
    ULONGLONG bytes;
  };
  // Module 0 weighs the stepped grid seven times, the others once: 256^3 at step 1 gives 2 x 8 x
  // 16,777,216 bytes against 2 x 2 x 16,777,216. An empty or negative size needs 0 bytes, and a
  // product too large for 64 bits is held at the largest value instead of wrapping.
  const Case cases[] = {
      {256, 256, 256, 1, 0, 268435456ull},  // 2 x (16,777,216 + 7 x 16,777,216)
      {256, 256, 256, 1, 1, 67108864ull},
      {256, 256, 256, 1, 3, 67108864ull},
      {256, 256, 256, 2, 0, 2 * (16777216ull + 7 * 2097152ull)},
      {255, 255, 255, 2, 2, 2 * (16581375ull + 127ull * 127 * 127)},  // steps divide down
      {512, 512, 1024, 1, 0, 4294967296ull},  // wraps to 0 in 32 bits
      {256, 256, 256, 0, 0, 268435456ull},    // a step below 1 counts as 1
      {0, 256, 256, 1, 0, 0},
      {-4, 256, 256, 1, 0, 0},
      {INT64(1) << 40, INT64(1) << 40, 4, 1, 0, ~0ull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CSurfaceFace::memoryNeeded(c.x, c.y, c.z, c.step, c.step, c.step, c.module), c.bytes)
        << c.x << " " << c.y << " " << c.z << " step " << c.step << " module " << c.module;
  }
  Ball b;
  b.volume.rendStepY = 2;
  b.volume.renderModule = 1;
  // The overload takes sizes, steps and module from the volume. Only y is halved, so the stepped
  // grid is 16 x 8 x 16 = 2048 points and the sum 2 x (4096 + 2048) = 12,288 bytes.
  EXPECT_EQ(CSurfaceFace::memoryNeeded(b.volume), 2 * (4096ull + 16 * 8 * 16));
}

TEST(SurfaceFaceMemory, AsksOnceWithTheFiguresAndGoesOnAfterYes) {
  // The 100 bytes above 3 MB must not show in the message: the figure is cut down to whole
  // megabytes.
  const FreeMemory free(3 * kMB + 100);
  testsupport::MessageBoxRecorder boxes(IDYES);
  Ball b;
  b.volume.dimX = 1024;  // only the sizes are read: module 0 needs 2 x 8 x 1024 x 16 x 16 = 4 MiB
  CSurfaceFace face;
  ASSERT_EQ(face.checkRendModule(&b.volume), 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(),
            CString("Surface Render needs at least 4 MB memory (3 MB available!), Would you like to continue?\n"));
  // The low four bits of a message box type hold the button set. Masking them leaves icon and
  // default-button flags out of the comparison.
  EXPECT_EQ(boxes.types()[0] & 0xF, UINT(MB_YESNO));
  EXPECT_TRUE(face.m_bMemChecked);
  EXPECT_FALSE(face.m_bMemRefused);
  // Asked at most once per facade, whatever changes.
  b.volume.renderModule = 1;
  ASSERT_EQ(face.checkRendModule(&b.volume), 1);
  ASSERT_EQ(face.checkMemory(&b.volume), 1) << "asked directly, it asks again";
  // The count restarts from zero, so the three checks below prove that checkRendModule adds no
  // question once m_bMemChecked is set.
  boxes.clear();
  for (int i = 0; i < 3; ++i) face.checkRendModule(&b.volume);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SurfaceFaceMemory, NoQuestionWhenItFitsOrTheFreeMemoryIsUnknown) {
  // IDNO makes an unexpected question visible twice, in the box count and as m_bMemRefused.
  testsupport::MessageBoxRecorder boxes(IDNO);
  for (const bool known : {true, false}) {
    // The unknown case also reports 0 bytes. A check that ignored the probe's return value would
    // take that for a full memory and ask, as the default volume needs 64 KiB.
    const FreeMemory free(known ? 64 * kMB : 0, known);
    Ball b;
    CSurfaceFace face;
    ASSERT_EQ(face.checkRendModule(&b.volume), 1);
    EXPECT_TRUE(face.m_bMemChecked);
    EXPECT_FALSE(face.m_bMemRefused) << known;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SurfaceFaceMemory, NoBuildsNothingUntilTheGridsFit) {
  const FreeMemory free(60 * 1024);  // below the 64 KiB of module 0 at step 1
  testsupport::MessageBoxRecorder boxes(IDNO);
  Ball b;
  CSurfaceFace face;
  ASSERT_EQ(face.checkRendModule(&b.volume), 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_TRUE(face.m_bMemRefused);
  // Nothing is built, drawn or rebuilt while refused (no GL call is made either).
  EXPECT_EQ(face.showAllSfRnds(&b.volume, nullptr, nullptr, nullptr), 0);
  // A refusal stops refreshRender as well as the draw, so neither path can allocate the grids the
  // user declined.
  EXPECT_EQ(face.refreshRender(1, &b.volume, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(gridsBuilt(face), only(-1));
  // This maker holds a second grid besides m_pGrid, which gridsBuilt does not look at, so it is
  // checked on its own.
  EXPECT_EQ(face.m_meshNmlNml.m_pNmlGrid, nullptr);
  // Coarser steps fit (2 x (4096 + 7 x 512) = 15 KiB): the refusal lifts without a question.
  b.volume.rendStepX = b.volume.rendStepY = b.volume.rendStepZ = 2;
  // The earlier answer does not stick to the facade: 15 KiB is below the 60 KiB reported free, so
  // the check passes without the box.
  ASSERT_EQ(face.checkRendModule(&b.volume), 1);
  EXPECT_EQ(face.refreshRender(1, &b.volume, nullptr, nullptr, nullptr), 1);
  EXPECT_FALSE(face.m_bMemRefused);
  // The grid appears in m_meshNmlNml although the volume is still at module 0.
  // ModuleChangeFreesTheGrids passes 0 with module 1 and expects the same maker, so the first
  // argument of refreshRender is not the module.
  EXPECT_EQ(gridsBuilt(face), only(1));
  EXPECT_NE(face.m_meshNmlNml.m_pNmlGrid, nullptr);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(SurfaceFace, BindsTheVolumesSettingsAndACopyOfItsSelection) {
  Ball b;
  b.volume.set3DSelect(&b.box);
  b.volume.renderModule = 2;
  b.volume.mkComponents = 104;
  b.volume.mergeModality = 1;
  b.volume.rendStepX = 2;
  b.volume.rendStepY = 3;
  b.volume.rendStepZ = 4;
  CSurfaceFaceqv face;
  // The default differs from the 104 set on the volume, so the later check can only pass if
  // binding really copied the setting.
  EXPECT_EQ(face.m_nMkComponents, 102);
  EXPECT_EQ(face.set3DRendData(nullptr), 0);
  ASSERT_EQ(face.set3DRendData(&b.volume), 1);
  EXPECT_EQ(face.m_pAnaData, &b.volume);
  EXPECT_EQ(face.m_nRendModule, 2);
  EXPECT_EQ(face.m_nMkComponents, 104);
  EXPECT_EQ(face.m_nMergeModality, 1);
  EXPECT_EQ(face.m_nStepX, 2);
  EXPECT_EQ(face.m_nStepY, 3);
  EXPECT_EQ(face.m_nStepZ, 4);
  EXPECT_TRUE(face.m_select.isSameSelection(&b.box));
  b.box.m_nLocY = 3;
  EXPECT_EQ(face.m_select.m_nLocY, 8) << "a copy, not the volume's box";
  EXPECT_FALSE(face.m_bMemChecked) << "binding alone checks nothing";

  // A copy of the facade compares the same.
  b.box.m_nLocY = 8;
  // The box is put back to 8 before this point because isRenderOld compares the facade's own copy
  // with the volume's box; a leftover 3 would make both copies report an old render.
  CSurfaceFaceqv copy(face);
  CSurfaceFaceqv assigned;
  assigned = face;
  for (CSurfaceFaceqv* f : {&copy, &assigned}) {
    EXPECT_EQ(f->isRenderOld(&b.volume, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(f->m_nStepZ, 4);
  }
}

TEST(SurfaceFace, RenderIsOldExactlyWhenADrawnSettingChanged) {
  struct Case {
    const char* change;
    int module;  // bound and current module
    // Receives the box as well as the volume, since the volume refers to the box and an edit to it
    // changes the selection seen by the comparison.
    std::function<void(CAnaDataqv&, C3DSelectqv&)> apply;
    int old;
  };
  // The expected values fix what counts as drawn: location and size of the selection do, its
  // resolution and colour do not. Steps count for modules 1 and 3 but not for module 0, and the
  // visible range does not count.
  const Case cases[] = {
      {"nothing", 0, [](CAnaDataqv&, C3DSelectqv&) {}, 0},
      {"selection location", 0, [](CAnaDataqv&, C3DSelectqv& s) { ++s.m_nLocX; }, 1},
      {"selection size", 1, [](CAnaDataqv&, C3DSelectqv& s) { s.m_nSizeZ = 6; }, 1},
      {"selection resolution", 1, [](CAnaDataqv&, C3DSelectqv& s) { s.m_dResX = 2; }, 0},
      {"selection colour", 1, [](CAnaDataqv&, C3DSelectqv& s) { s.m_clrSelect = 0x123456; }, 0},
      {"no selection", 1, [](CAnaDataqv& v, C3DSelectqv&) { v.set3DSelect(nullptr); }, 1},
      {"module", 0, [](CAnaDataqv& v, C3DSelectqv&) { v.renderModule = 3; }, 1},
      {"mark components", 2, [](CAnaDataqv& v, C3DSelectqv&) { v.mkComponents = 101; }, 1},
      {"merge modality", 3, [](CAnaDataqv& v, C3DSelectqv&) { v.mergeModality = 2; }, 1},
      {"steps, module 0", 0, [](CAnaDataqv& v, C3DSelectqv&) { v.rendStepZ = 2; }, 0},
      {"steps, module 1", 1, [](CAnaDataqv& v, C3DSelectqv&) { v.rendStepZ = 2; }, 1},
      {"steps, module 3", 3, [](CAnaDataqv& v, C3DSelectqv&) { v.rendStepX = 3; }, 1},
      {"visible range", 2, [](CAnaDataqv& v, C3DSelectqv&) { v.visibleMin3D = 500; }, 0},
  };
  for (const Case& c : cases) {
    Ball b;
    b.volume.set3DSelect(&b.box);
    b.volume.renderModule = c.module;
    CSurfaceFace face;
    // Binding comes before the change, so the facade holds the old settings and the volume the new
    // ones when they are compared.
    ASSERT_EQ(face.set3DRendData(&b.volume), 1);
    c.apply(b.volume, b.box);
    EXPECT_EQ(face.isRenderOld(&b.volume, nullptr, nullptr, nullptr), c.old) << c.change;
  }
  CSurfaceFace face;
  // Without a volume there is nothing to compare, and the answer is "old".
  EXPECT_EQ(face.isRenderOld(nullptr, nullptr, nullptr, nullptr), 1);
}

TEST(SurfaceFace, ModuleChangeFreesTheGrids) {
  const FreeMemory free(64 * kMB);
  Ball b;
  b.volume.renderModule = 1;
  CSurfaceFace face;
  ASSERT_EQ(face.checkRendModule(&b.volume), 1);
  ASSERT_EQ(face.refreshRender(0, &b.volume, nullptr, nullptr, nullptr), 1);
  ASSERT_EQ(gridsBuilt(face), only(1));
  face.checkRendModule(&b.volume);
  EXPECT_EQ(gridsBuilt(face), only(1)) << "the same module keeps its grid";
  // Setting the module on the volume alone frees nothing. The grids go when the next
  // checkRendModule finds it different from the bound one.
  b.volume.renderModule = 2;
  ASSERT_EQ(face.checkRendModule(&b.volume), 1);
  EXPECT_EQ(gridsBuilt(face), only(-1));
  EXPECT_EQ(face.m_meshNmlNml.m_pNmlGrid, nullptr);
  EXPECT_EQ(face.m_nRendModule, 2);
  EXPECT_EQ(face.checkRendModule(nullptr), 0);
  EXPECT_EQ(face.updateRender(&b.volume, nullptr, nullptr, nullptr), 1);
}

TEST(SurfaceFace, PicksWithTheMeshMakerOfTheModule) {
  Ball b;
  for (const int module : {0, 1, 2, 3, 4, -1, 7}) {
    b.volume.renderModule = module;
    // A new facade for each module keeps a pointer bound in an earlier round from hiding a wrong
    // route.
    CSurfaceFace face;
    ASSERT_EQ(face.set3DRendData(&b.volume), 1);
    // Without a grid the mesh makers only bind the volume: no GL call is made.
    EXPECT_EQ(face.pickMesh(&b.volume), 1) << module;
    // For 4, -1 and 7 the expected array is all false: pickMesh still reports 1 but reaches no
    // maker.
    EXPECT_EQ(boundTo(face, &b.volume), only(module)) << module;
    EXPECT_EQ(face.pickMesh(nullptr), 0);
  }
}

// The facade on a compatibility context: draws caught in feedback mode, picks in selection
// mode, in the one-voxel-per-pixel view of the volume tests.
class SurfaceFaceGl : public ::testing::Test {
 protected:
  void SetUp() override {
    VOLGL_TARGET_OR_SKIP(made);
    // The macro declares `made`. Moving it into the member keeps the target alive through the test
    // body.
    target = std::move(made);
  }
  // The vertices of the polygons `draw` emits, in voxel units.
  static std::vector<std::array<double, 3>> vertices(const std::function<int()>& draw, int* result) {
    // A triangle takes 2 + 3 x 3 = 11 values, so the buffer has room for about 363,000 triangles.
    // It must be registered before GL_FEEDBACK is entered, otherwise GL refuses the mode.
    std::vector<GLfloat> buffer(4'000'000);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    *result = draw();
    // Leaving feedback mode returns the number of values written, or a negative number on
    // overflow; the loop below then does not run.
    const GLint n = glRenderMode(GL_RENDER);
    EXPECT_GE(n, 0) << "feedback buffer overflow";
    std::vector<std::array<double, 3>> out;
    for (GLint i = 0; i < n;) {
      const GLfloat token = buffer[size_t(i)];
      if (token == GL_POLYGON_TOKEN) {
        const int count = int(buffer[size_t(i) + 1]);
        for (int k = 0; k < count; ++k) {
          const GLfloat* v = &buffer[size_t(i) + 2 + size_t(k) * 3];
          // GL_3D gives window coordinates. A voxel centre lies half a pixel in, so window x 8.0
          // is voxel 7.5, and depth 0 to 1 spans 128 voxels from the near side: depth 0.890625 is
          // z = 127.5 - 114 = 13.5.
          out.push_back({v[0] - 0.5, v[1] - 0.5, 127.5 - 128.0 * v[2]});
        }
        // Skips the token, the vertex count and three values per vertex.
        i += 2 + count * 3;
      } else if (token == GL_PASS_THROUGH_TOKEN) {
        i += 2;
      } else {
        // Records differ in length, so after an unknown token the start of the next one cannot be
        // found and parsing stops.
        ADD_FAILURE() << "unexpected feedback token " << token;
        break;
      }
    }
    return out;
  }
  static double distance(const std::array<double, 3>& v, double x, double y, double z) {
    return std::sqrt((v[0] - x) * (v[0] - x) + (v[1] - y) * (v[1] - y) + (v[2] - z) * (v[2] - z));
  }

  std::unique_ptr<Target> target;
  // In force before the test body starts. The 64 KiB a 16^3 volume needs at module 0 fits easily,
  // so no memory question interrupts a draw.
  FreeMemory free{256 * kMB};
};

TEST_F(SurfaceFaceGl, DrawsTheBallWithTheMeshMakerOfTheModule) {
  for (const int module : {0, 1, 2, 3}) {
    SCOPED_TRACE(module);
    Ball b;
    b.volume.renderModule = module;
    CSurfaceFaceqv face;
    ASSERT_EQ(face.checkRendModule(&b.volume), 1);
    ASSERT_EQ(face.isRenderOld(&b.volume, nullptr, nullptr, nullptr), 0);
    int result = 0;
    const auto vs = vertices([&] { return face.showAllSfRnds(&b.volume, nullptr, nullptr, nullptr); }, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(gridsBuilt(face), only(module));
    // A closed iso-surface of the radius-6 ball: hundreds of triangles, all near the sphere.
    EXPECT_GT(vs.size(), 300u);
    // With no vertices these start values would pass both bounds below; the size check above is
    // what catches an empty draw.
    double lo = 1e9, hi = 0;
    for (const auto& v : vs) {
      lo = std::min(lo, distance(v, 7.5, 7.5, 7.5));
      hi = std::max(hi, distance(v, 7.5, 7.5, 7.5));
    }
    EXPECT_GT(lo, 4.5);
    EXPECT_LT(hi, 7.0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
}

TEST_F(SurfaceFaceGl, HandsTheMergeSourcesToTheMeshMaker) {
  CDipoleFaceqv dipoles;
  CFaceVolumSourceImageqv sources;
  for (const int module : {0, 1, 2, 3}) {
    SCOPED_TRACE(module);
    Ball b;
    b.volume.renderModule = module;
    b.volume.mergeModality = 2;
    CSurfaceFace face;
    ASSERT_EQ(face.checkRendModule(&b.volume), 1);
    int result = 0;
    vertices([&] { return face.showAllSfRnds(&b.volume, &sources, &dipoles, nullptr); }, &result);
    EXPECT_EQ(result, 1);
    // The makers share this base class, so one accessor serves all four modules.
    const auto maker = [&]() -> const CMeshMaker1VolumeInfo& {
      switch (module) {
        case 0: return face.m_meshPro;
        case 1: return face.m_meshNmlNml;
        case 2: return face.m_meshNmlVtx;
        default: return face.m_meshRawColor;
      }
    };
    // The addresses are compared: the maker must point at the caller's objects, which therefore
    // have to outlive the draw.
    EXPECT_EQ(maker().m_pDipoles, &dipoles);
    EXPECT_EQ(maker().m_pSrcImage, &sources);
    // Source images asked for but not given: the mesh maker draws nothing.
    b.volume.mergeModality = 1;
    ASSERT_EQ(face.checkRendModule(&b.volume), 1);
    EXPECT_TRUE(vertices([&] { return face.showAllSfRnds(&b.volume, nullptr, &dipoles, nullptr); }, &result).empty());
  }
}

TEST_F(SurfaceFaceGl, AModuleWithoutMeshMakerDrawsNothing) {
  for (const int module : {4, -1, 7}) {
    Ball b;
    b.volume.renderModule = module;
    CSurfaceFace face;
    ASSERT_EQ(face.checkRendModule(&b.volume), 1);
    int result = 0;
    EXPECT_TRUE(vertices([&] { return face.showAllSfRnds(&b.volume, nullptr, nullptr, nullptr); }, &result).empty());
    // A module without a maker is not an error: the call reports 1, unlike the null volume below,
    // which gives 0.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(gridsBuilt(face), only(-1)) << module;
  }
  CSurfaceFace face;
  // Starts at 1 so that the 0 expected below can only come from the call.
  int result = 1;
  EXPECT_TRUE(vertices([&] { return face.showAllSfRnds(nullptr, nullptr, nullptr, nullptr); }, &result).empty());
  EXPECT_EQ(result, 0);
}

TEST_F(SurfaceFaceGl, CrossedCutEdgeDrawsWithGradientNormalsAndMakesTheRenderOld) {
  Ball b;
  b.volume.set3DSelect(&b.box);
  b.volume.renderModule = 2;
  b.volume.mkComponents = 31;
  CSurfaceFace face;
  ASSERT_EQ(face.checkRendModule(&b.volume), 1);
  ASSERT_EQ(face.m_nRendModule, 2);
  int result = 0;
  vertices([&] { return face.showAllSfRnds(&b.volume, nullptr, nullptr, nullptr); }, &result);
  EXPECT_EQ(result, 1);
  // The draw itself switched the facade from module 2 to 0 while the volume still asks for 2. That
  // mismatch makes isRenderOld answer 1, and the next check treats it as a module change.
  EXPECT_EQ(face.m_nRendModule, 0);
  EXPECT_EQ(boundTo(face, &b.volume), only(0));
  EXPECT_EQ(face.isRenderOld(&b.volume, nullptr, nullptr, nullptr), 1);
  ASSERT_EQ(face.checkRendModule(&b.volume), 1);
  EXPECT_EQ(gridsBuilt(face), only(-1)) << "the module's change frees the grids";
}

TEST_F(SurfaceFaceGl, APickThroughTheFacadeNamesTheCubesUnderThePoint) {
  Ball b;
  b.volume.renderModule = 1;
  CSurfaceFace face;
  ASSERT_EQ(face.checkRendModule(&b.volume), 1);
  int result = 0;
  // The draw builds the grid; without one pickMesh would only bind the volume and record no hits.
  vertices([&] { return face.showAllSfRnds(&b.volume, nullptr, nullptr, nullptr); }, &result);
  ASSERT_EQ(gridsBuilt(face), only(1));

  // The view narrowed to pixel (7, 7): only cubes whose triangles cover it are hit.
  std::vector<GLuint> hits(4096);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Exactly one voxel wide in x and y. The depth range runs over z from 127.5 down to -0.5, so a
  // larger z is nearer.
  glOrtho(6.5, 7.5, 6.5, 7.5, -127.5, 0.5);
  glMatrixMode(GL_MODELVIEW);
  glSelectBuffer(GLsizei(hits.size()), hits.data());
  glRenderMode(GL_SELECT);
  // Clears the name stack. GL ignores this call outside selection mode, so it has to follow
  // glRenderMode(GL_SELECT).
  glInitNames();
  EXPECT_EQ(face.pickMesh(&b.volume), 1);
  const GLint records = glRenderMode(GL_RENDER);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);

  ASSERT_GE(records, 2) << "the front and the back of the ball";
  size_t at = 0;
  GLuint nearest = ~0u, nearestK = 0;
  for (GLint r = 0; r < records; ++r) {
    // A hit record holds the name count, the smallest and largest depth, then the names: 3 + 3 = 6
    // values, the stride used below.
    ASSERT_EQ(hits[at], 3u) << "names i, j, k";
    const GLuint i = hits[at + 3], j = hits[at + 4], k = hits[at + 5];
    // The pixel spans 6.5 to 7.5, which only the cubes from 6 to 7 and from 7 to 8 overlap.
    EXPECT_TRUE(i == 6 || i == 7) << i;
    EXPECT_TRUE(j == 6 || j == 7) << j;
    if (hits[at + 1] < nearest) {
      nearest = hits[at + 1];
      nearestK = k;
    }
    at += 6;
  }
  // The nearest hit lies on the near (large z) side of the ball, the surface at z 13.5.
  EXPECT_GE(nearestK, 12u);
}

TEST_F(SurfaceFaceGl, PointLayerCallsLeaveTheMatrixAndDrawSpheres) {
  Ball b;
  // Non-zero moves, so that a matrix left behind by the calls would show in the identity check.
  b.volume.rendCntMove[0] = 5;
  b.volume.rendCntMove[1] = -3;
  b.volume.rendCntMove[2] = 2;
  CSurfaceFaceqv face;
  GLint depth0 = 0, depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth0);
  EXPECT_EQ(face.show3DPts_CntMoveRotate(), 0) << "no bound volume";
  ASSERT_EQ(face.set3DRendData(&b.volume), 1);
  EXPECT_EQ(face.show3DPts_CntMoveRotate(), 1);
  EXPECT_EQ(face.picking3DPts_CntMoveRotate(), 1);
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, depth0);
  // Every fifth element is on the diagonal of a 4 x 4 matrix, so this expects the identity.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
  EXPECT_EQ(face.refreshShow(), 0);
  EXPECT_EQ(face.show3DPts_TOFI(nullptr), nullptr);

  int result = 0;
  const auto vs = vertices([&] { return face.drawSphere(20, 30, 40, 5); }, &result);
  EXPECT_EQ(result, 1);
  ASSERT_FALSE(vs.empty());
  // The vertices lie around the given point itself, so drawSphere adds none of the volume's centre
  // move, and its last argument is the radius.
  for (const auto& v : vs) EXPECT_NEAR(distance(v, 20, 30, 40), 5.0, 1e-3);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, depth0);
}
