// The OpenGL volume facade: module choice, the memory question of module 0, the normal field's
// lifetime, the modules' drawings reached through it, and the normal settings dialog.
#include "render3d/mri_render_3d_volume_gl/VolumRenderFace.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/3Dxyz2li.h"
#include "render3d/mri_render_3d_volume_gl/DlgNormalSettings.h"
#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

using namespace volgltest;

namespace {

// Answers every message box with `answer` and keeps the texts.
struct Answers {
  explicit Answers(int answer) {
    old = AfxSetMessageBoxHandler([this, answer](const CString& text, UINT) {
      texts.push_back(text);
      return answer;
    });
  }
  ~Answers() { AfxSetMessageBoxHandler(old); }
  AfxMessageBoxHandler old;
  std::vector<CString> texts;
};

// The free memory the facade sees while it lives.
struct FreeMemory {
  explicit FreeMemory(ULONGLONG bytes, bool known = true) {
    old = CVolumRenderFace::availableMemoryProbe();
    CVolumRenderFace::availableMemoryProbe() = [bytes, known](ULONGLONG& b) {
      b = bytes;
      return known;
    };
  }
  ~FreeMemory() { CVolumRenderFace::availableMemoryProbe() = old; }
  std::function<bool(ULONGLONG&)> old;
};

// A 16^3 bright ball (grey 2000 inside radius 6) on a zero background.
void ball(CAnaDataqv& v) {
  fillVolume(v, 16, 16, 16, [](INT64 x, INT64 y, INT64 z) {
    const double d2 = (x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) + (z - 7.5) * (z - 7.5);
    return static_cast<unsigned short>(d2 < 36.0 ? 2000 : 0);
  });
  v.visibleMin3D = 1;
  v.visibleMax3D = 4094;
  v.colorBasic = 0x00FFFFFF;  // black by default, which shows nothing on black
}

C3Dxyz2liqv* normalObject(CAnaDataqv& v) { return v.get3Dxyz2liqv(false, false); }

}  // namespace

TEST(VolumRenderFace, MemoryNeededIs28BytesPerVoxelWithoutOverflow) {
  struct Case {
    INT64 x, y, z;
    ULONGLONG bytes;
  };
  for (const Case& c : std::vector<Case>{{256, 256, 256, 469762048ull},
                                         {512, 512, 512, 3758096384ull},
                                         {256, 256, 200, 367001600ull},
                                         {0, 256, 256, 0},
                                         {-1, 4, 4, 0},
                                         {INT64(1) << 40, INT64(1) << 40, 4, ~0ull}}) {
    EXPECT_EQ(CVolumRenderFace::memoryNeeded(c.x, c.y, c.z), c.bytes) << c.x << " " << c.y << " " << c.z;
  }
}

TEST(VolumRenderFace, NullVolumeDrawsAndPicksNothing) {
  CVolumRenderFaceqv face;
  EXPECT_EQ(face.showAllVR(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(face.picking(nullptr), 0);
  EXPECT_EQ(face.checkRendModule(nullptr), 0);
  EXPECT_EQ(face.draw3DPts_vr(), 1);
}

// The volume switching to module 0 the first time: a short memory asks once; "No" moves the
// volume to module 1 for good, "Yes" keeps module 0; enough memory (or an unknown figure) asks
// nothing. A facade that starts on module 0 meets no switch and asks nothing.
TEST(VolumRenderFace, MemoryQuestionOfModuleZeroIsAskedOnceAndHonoured) {
  struct Case {
    ULONGLONG free;
    bool known;
    int answer;
    size_t questions;
    int module;
  };
  for (const Case& c : std::vector<Case>{{100, true, IDNO, 1, 1},
                                         {100, true, IDYES, 1, 0},
                                         {1ull << 40, true, IDNO, 0, 0},
                                         {0, false, IDNO, 0, 0}}) {
    FreeMemory memory(c.free, c.known);
    Answers answers(c.answer);
    CAnaDataqv v;
    fillVolume(v, 8, 8, 8, [](INT64, INT64, INT64) { return 0; });
    v.renderModule = 0;
    CVolumRenderFace fresh;
    ASSERT_EQ(fresh.checkRendModule(&v), 1);
    EXPECT_FALSE(fresh.memoryChecked);
    EXPECT_TRUE(answers.texts.empty());
    CVolumRenderFace face;
    v.renderModule = 2;
    ASSERT_EQ(face.checkRendModule(&v), 1);
    v.renderModule = 0;
    ASSERT_EQ(face.checkRendModule(&v), 1);
    ASSERT_EQ(face.checkRendModule(&v), 1);
    EXPECT_TRUE(face.memoryChecked);
    ASSERT_EQ(answers.texts.size(), c.questions) << c.free;
    EXPECT_EQ(face.renderModule, c.module);
    EXPECT_EQ(v.renderModule, c.module);
    if (c.questions) {
      EXPECT_EQ(answers.texts[0],
                CString("Surface Render needs at least 0 MB memory (0 MB available!), Would you like to continue?\n"));
    }
  }
}

TEST(VolumRenderFace, QuestionShowsWholeMegabytes) {
  FreeMemory memory(300ull * 1048576 + 5);
  Answers answers(IDYES);
  CAnaDataqv v;
  v.setVoxels(nullptr, 256, 256, 200);
  CVolumRenderFace face;
  face.autoSelectRenderModule(&v);
  ASSERT_EQ(answers.texts.size(), 1u);
  EXPECT_EQ(answers.texts[0],
            CString("Surface Render needs at least 350 MB memory (300 MB available!), Would you like to continue?\n"));
}

TEST(VolumRenderFace, ModuleInfoFollowsTheDrawingModules) {
  CVolumRenderFace face;
  const std::vector<std::pair<int, CVlmRnd1Rnd*>> cases{{0, &face.xRenderer},   {1, &face.sRenderer},
                                                         {2, &face.pointRenderer}, {3, &face.rawRenderer},
                                                         {4, nullptr},             {-1, nullptr}};
  for (const auto& [module, renderer] : cases) {
    face.renderModule = module;
    EXPECT_EQ(face.getVlmRndInfo(), renderer) << module;
  }
}

// Drawing through the facade: module 0 builds the normal field once and keeps it; leaving it
// drops the field, coming back builds it again without a second question; display mode 31 is
// drawn by module 1 whatever the volume asks; an unknown module draws nothing but answers 1.
TEST(VolumRenderFace, ModulesDrawAndTheNormalFieldFollowsModuleZero) {
  VOLGL_TARGET_OR_SKIP(target);
  FreeMemory memory(1ull << 40);
  Answers answers(IDYES);
  CAnaDataqv v;
  ball(v);
  v.mkComponents = 100;
  CVolumRenderFaceqv face;

  auto drawn = [&](int module) {
    v.renderModule = module;
    target->clear();
    const int r = face.showAllVR(&v, nullptr, nullptr);
    target->read();
    int lit = 0;
    for (int y = 0; y < Target::kSize; ++y)
      for (int x = 0; x < Target::kSize; ++x) lit += target->pixel(x, y)[0] + target->pixel(x, y)[1] + target->pixel(x, y)[2] > 0;
    EXPECT_EQ(r, 1) << module;
    return lit;
  };

  EXPECT_GT(drawn(0), 50);
  ASSERT_NE(normalObject(v), nullptr);
  EXPECT_TRUE(normalObject(v)->getVlmRndNmlInitStatus());
  const C3Dxyz2liqv* field = normalObject(v);
  EXPECT_GT(drawn(0), 50);
  EXPECT_EQ(normalObject(v), field) << "the normal field is built once";

  EXPECT_GT(drawn(2), 50);
  // The point module makes the coordinate lists again, but the field is gone.
  EXPECT_TRUE(!normalObject(v) || !normalObject(v)->getVlmRndNmlInitStatus()) << "leaving module 0 drops the field";
  EXPECT_GT(drawn(3), 50);
  EXPECT_GT(drawn(1), 50);
  EXPECT_GT(drawn(0), 50);
  ASSERT_NE(normalObject(v), nullptr);
  EXPECT_TRUE(answers.texts.empty());

  EXPECT_EQ(drawn(7), 0);
  EXPECT_EQ(face.renderModule, 7);

  v.mkComponents = 31;
  drawn(0);
  EXPECT_EQ(face.renderModule, 1);
  v.mkComponents = 100;
  drawn(0);
  EXPECT_EQ(face.renderModule, 0);
}

// A view that sets up selection mode around the cursor and calls the facade's pick reads one hit
// record naming the voxel x, y, z under the cursor: the voxel the pick ray finds there.
TEST(VolumRenderFace, PickInSelectionModeNamesTheVoxelUnderThePickRegion) {
  VOLGL_TARGET_OR_SKIP(target);
  CAnaDataqv v;
  ball(v);
  v.mkComponents = 100;
  CVolumRenderFaceqv face;
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  int hitPixels = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // What the ray through the pixel's centre finds.
      ASSERT_EQ(face.pickRenderer.setPickRayWindow(x + 0.5, y + 0.5), 1);
      ASSERT_EQ(face.picking(&v), 1);
      const bool expected = face.pickRenderer.picked;
      const INT64 ex = face.pickRenderer.pickedX, ey = face.pickRenderer.pickedY, ez = face.pickRenderer.pickedZ;

      GLuint records[64] = {};
      glSelectBuffer(64, records);
      glRenderMode(GL_SELECT);
      glInitNames();
      glMatrixMode(GL_PROJECTION);
      glPushMatrix();
      glLoadIdentity();
      gluPickMatrix(x + 0.5, y + 0.5, 4, 4, viewport);
      glOrtho(-0.5, Target::kSize - 0.5, -0.5, Target::kSize - 0.5, -127.5, 0.5);
      glMatrixMode(GL_MODELVIEW);
      EXPECT_EQ(face.picking(&v), 1);
      const GLint hits = glRenderMode(GL_RENDER);
      glMatrixMode(GL_PROJECTION);
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
      if (!expected) {
        EXPECT_EQ(hits, 0) << x << "," << y;
        continue;
      }
      ++hitPixels;
      ASSERT_EQ(hits, 1) << x << "," << y;
      EXPECT_EQ(records[0], 3u);
      EXPECT_EQ(records[3], GLuint(ex));
      EXPECT_EQ(records[4], GLuint(ey));
      EXPECT_EQ(records[5], GLuint(ez));
      EXPECT_EQ(ex, x);
      EXPECT_EQ(ey, y);
    }
  EXPECT_GT(hitPixels, 50);
}

TEST(VolumRenderFace, NormalDialogIsMadeOnceAndLoadsTheVolume) {
  CAnaDataqv v;
  v.getRawVtxNmls()->normalScale = 2.5;
  v.getRawVtxNmls()->rawNormal[0] = 4.0;
  CVolumRenderFaceqv face;
  ASSERT_EQ(face.setCutEdgeNormal(nullptr, &v), 1);
  CDlgNormalSettings* dialog = face.normalDialog;
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->GetSafeHwnd());
  EXPECT_EQ(dialog->volume, &v);
  EXPECT_DOUBLE_EQ(dialog->normalRatio, 2.5);
  EXPECT_DOUBLE_EQ(dialog->normalX, 4.0);
  v.getRawVtxNmls()->normalScale = 3.0;
  face.showNormalSettingDlg(&v, nullptr);
  EXPECT_EQ(face.normalDialog, dialog);
  EXPECT_DOUBLE_EQ(dialog->normalRatio, 3.0);

  CVolumRenderFaceqv copy(face);
  EXPECT_EQ(copy.normalDialog, nullptr);
  copy = face;
  EXPECT_EQ(copy.normalDialog, nullptr);
}
