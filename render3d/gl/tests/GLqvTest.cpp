// The scene over stimulus objects: its defaults, the object list, the stimulus table, the key
// table, the projections, and frames painted into a window from the shared compatibility context.
#include "render3d/gl/GLqv.h"

#include "afxui/afxui.h"
#include "d3d11gl/DXGI.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "render3d/gl/tests/GlViewTest.h"
#include "testsupport/TestSupport.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Reaches the protected drawing and projection calls.
class TestStim : public CGLqvx1Stim {
 public:
  using CGLqv::initClear;
  using CGLqv::setOrthography;
  using CGLqv1BasicShapes::drawCube;
};

// Exposes the protected renderScene, so a test can draw a frame and read the matrix stack without
// a window or a buffer swap.
class TestData : public CGLqvx1DigitalData {
 public:
  using CGLqvx::renderScene;
};

// An object that records what the scene asks of it.
struct Calls {
  int init = 0, keyDown = 0, reshape = 0, draw = 0, deleted = 0;
  std::vector<std::array<double, 16>> modelviews;  // at each draw
};

// The counters live in a Calls held by reference, because the scene deletes its probes and the
// destructor still writes to them. The Calls must therefore be alive until the probe is gone.
class Probe : public CGLObject {
 public:
  // The answer to reshape is set per probe, so that one scene can hold objects that answer
  // differently.
  Probe(Calls& calls, int reshapeAnswer = 0) : calls_(calls), reshapeAnswer_(reshapeAnswer) {}
  ~Probe() override { ++calls_.deleted; }
  int keyDown(unsigned int) override { return ++calls_.keyDown, 0; }
  int reshape(int, int) override { return ++calls_.reshape, reshapeAnswer_; }
  int init() override { return ++calls_.init, 1; }
  int draw() override {
    std::array<double, 16> m{};
    // Read at the moment of the draw, since the scene pops its transform afterwards. OpenGL stores
    // the matrix by columns, so elements 12 to 14 are the translation.
    glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
    calls_.modelviews.push_back(m);
    return ++calls_.draw, 1;
  }

 private:
  Calls& calls_;
  int reshapeAnswer_;
};

// A window captioned as a scene's.
class ViewWindow : public glviewtest::ViewWindow {
 public:
  ViewWindow(int width, int height) : glviewtest::ViewWindow(width, height, "GL scene") {}
};

using glviewtest::matrix;
using GLqvOnContext = glviewtest::OnSharedContext;

// The vertical field of view in degrees of a perspective projection.
double fieldOfView(const std::array<double, 16>& p) { return 2.0 * std::atan(1.0 / p[5]) * 180.0 / M_PI; }

}  // namespace

TEST(GLqv, ANewStimulusSceneIsUnlitAndADataSceneLitWithOneLight) {
  CGLqvx1Stim stim;
  EXPECT_EQ(stim.isAllLightOn(), 0);
  EXPECT_EQ(stim.getTotalLight(), 1u);
  EXPECT_EQ(stim.stimType, 2);
  EXPECT_EQ(stim.translation.z, -1.0);
  EXPECT_EQ(stim.objectCount, 0);
  // A type is stored from the start, but slot 0 stays empty until initStimOpenGL makes the object
  // for it.
  EXPECT_EQ(stim.objects[0], nullptr);
  EXPECT_EQ(stim.clearDepth, 0.0);
  EXPECT_EQ(stim.material, nullptr);
  EXPECT_EQ(stim.colorMaterialFace, GLenum(GL_FRONT_AND_BACK));
  EXPECT_EQ(stim.colorMaterialColor.red, 0.5);
  EXPECT_EQ((std::array{stim.useRotX, stim.useRotY, stim.useRotZ}), (std::array{1, 1, 1}));

  CGLqvx1DigitalData data;
  EXPECT_EQ(data.isAllLightOn(), 1);
  EXPECT_EQ(data.getTotalLight(), 1u);
  ASSERT_NE(data.lights[0], nullptr);
  EXPECT_EQ(data.lights[0]->lightId, GLenum(GL_LIGHT0));
  EXPECT_EQ(data.currentLight, 0);
  EXPECT_EQ(data.translation.z, -512.0);
  EXPECT_EQ(data.renderContext, nullptr);
}

TEST(GLqv, LightsUpToEightAndTheSwitchesAnswerAsStored) {
  testsupport::MessageBoxRecorder boxes;
  CGLqvx1DigitalData data;
  CWnd* window = reinterpret_cast<CWnd*>(&data);  // any pointer: the light only keeps it
  // The scene starts with one light, so there is no second one to set up yet. The call answers 0
  // and says so in a message.
  EXPECT_EQ(data.setLight2(window), 0);
  EXPECT_EQ(boxes.last(), CString("Please make new light1 first"));
  // Counting from 1 allows for the light made by the constructor: seven more succeed and bring the
  // total to 8. The next request gives 0 and leaves the total alone.
  for (int i = 1; i < 8; ++i) ASSERT_EQ(data.newLight(), 1);
  EXPECT_EQ(data.newLight(), 0);
  EXPECT_EQ(boxes.last(), CString("No more light available"));
  EXPECT_EQ(data.getTotalLight(), 8u);

  CGLqvx1Stim stim;
  EXPECT_EQ(stim.enableAllLight(), 0) << "lighting is off";
  EXPECT_EQ(stim.setAllLightOn(1), 1);
  EXPECT_EQ(stim.setAllLightOn(0), 0);
}

TEST(GLqv, TheSceneOwnsItsObjectsAndAsksThemInSlotOrder) {
  // Declared outside the block, so the counts can still be read after the scene and its probes are
  // destroyed.
  Calls first, second, outside;
  {
    CGLqvx1DigitalData scene;
    // Slots 0 and 2 stay null, so each walk over the objects has gaps to pass before and between
    // the probes.
    scene.objects[1] = new Probe(first);
    scene.objects[3] = new Probe(second, 1);
    scene.objects[99] = new Probe(outside);  // past objectCount, still owned
    scene.objectCount = 4;
    EXPECT_EQ(scene.init(), 1);
    EXPECT_EQ(scene.keyDown(65), 0);
    // The first probe answers 0 and the second 1. Both counts below are 1, so an answer of 0 does
    // not end the walk.
    EXPECT_EQ(scene.reshape(10, 10), 1);
    EXPECT_EQ(first.init, 1);
    EXPECT_EQ(second.init, 0) << "only the first object held is initialised";
    EXPECT_EQ(first.keyDown + second.keyDown, 2);
    // Slot 99 lies beyond objectCount = 4, so calls do not reach it. Destruction does, as the
    // deleted count below shows.
    EXPECT_EQ(outside.keyDown, 0);
    EXPECT_EQ(first.reshape, 1);
    EXPECT_EQ(second.reshape, 1);
  }
  EXPECT_EQ(first.deleted, 1);
  EXPECT_EQ(second.deleted, 1);
  EXPECT_EQ(outside.deleted, 1);
}

TEST(GLqv, KeysTurnTheDataWorldAndEveryKeyGivesOne) {
  CGLqvx1DigitalData data;
  // Only y is switched on at first, so the sum of 3 after the first key shows that a turning key
  // switches on all three axes.
  data.setRotateBoolean(0, 1, 0);
  struct Case {
    unsigned key;
    double x, y, z;
    int flags;
  } cases[] = {{40, 10, 0, 0, 1}, {33, 10, 10, 0, 1}, {34, 10, 0, 0, 1}, {37, 10, 0, 10, 1},
               {38, 0, 0, 10, 1}, {39, 0, 0, 0, 1},   {65, 0, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(data.keyRotate(c.key), 1);
    EXPECT_EQ(data.rotation.x, c.x);
    EXPECT_EQ(data.rotation.y, c.y);
    EXPECT_EQ(data.rotation.z, c.z);
    EXPECT_EQ(data.useRotX + data.useRotY + data.useRotZ, 3 * c.flags);
  }
  data.setRotateValue(5, 6, 7);
  data.setRotateBoolean(1, 0, 1);
  // Both the angles and the switches stay as they were set, with y still off: a key outside the
  // table does not switch the axes on.
  EXPECT_EQ(data.keyRotate(13), 1) << "an unlisted key";
  EXPECT_EQ(data.rotation.y, 6);
  EXPECT_EQ(data.useRotY, 0);
  // Key 27 is the reset: it takes x from 5 and z from 7 back to 0 and switches off all three axes.
  EXPECT_EQ(data.keyRotate(27), 1);
  EXPECT_EQ(data.rotation.x, 0);
  EXPECT_EQ(data.rotation.z, 0);
  EXPECT_EQ(data.useRotX + data.useRotY + data.useRotZ, 0);
}

TEST_F(GLqvOnContext, EachStimulusTypeMakesItsObjectInSlotZero) {
  testsupport::MessageBoxRecorder boxes;
  TestStim stim;
  ASSERT_EQ(stim.createViewGLContext(nullptr), 1);
  struct Case {
    int type;
    const std::type_info& object;
    double z;  // after the call; the scene starts at -3
    // Types 3 and 4 make the same class and differ only in this flag. A value of -1 marks the rows
    // that are not cylinders, where it is not checked.
    int wideBase;
  } cases[] = {{1, typeid(CGLObject1Cube), -3, -1},      {2, typeid(CGLObject1Sphere), -3, -1},
               {3, typeid(CGLObject1Cylinder), -3, 1},   {4, typeid(CGLObject1Cylinder), -3, 0},
               {5, typeid(CGLObject1Disk), -6, -1},      {6, typeid(CGLObject1Torus), -3, -1},
               {7, typeid(CGLObject1Rect), -6, -1},      {8, typeid(CGLObject1Circle), -3, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Set again on each pass because types 5 and 7 move the scene from -3 to -6. Without this the
    // row after each of them would start from the wrong depth.
    stim.translation.z = -3;
    EXPECT_EQ(stim.setStimType(c.type), 1);
    EXPECT_EQ(stim.initStimOpenGL(), 1);
    ASSERT_NE(stim.objects[0], nullptr);
    // On a dereferenced polymorphic pointer typeid gives the class of the object itself, so a
    // class derived from the expected one would not pass.
    EXPECT_EQ(typeid(*stim.objects[0]), c.object);
    EXPECT_EQ(stim.translation.z, c.z);
    EXPECT_EQ(stim.objectCount, 1);
    if (c.wideBase >= 0) {
      EXPECT_EQ(dynamic_cast<CGLObject1Cylinder&>(*stim.objects[0]).wideBase, c.wideBase);
    }
  }
  EXPECT_EQ(boxes.count(), 0u);

  // Replacing the object deletes the old one.
  Calls old;
  // The slot is a plain pointer, so the object in it is deleted by hand before the probe
  // overwrites it. The probe is then what the next initStimOpenGL has to delete.
  delete stim.objects[0];
  stim.objects[0] = new Probe(old);
  stim.setStimType(1);
  stim.initStimOpenGL();
  EXPECT_EQ(old.deleted, 1);
  EXPECT_EQ(stim.objectCount, 1);

  // The values just outside the range 1 to 8. The call still answers 1, so the message and the
  // emptied slot are what show the refusal.
  for (unsigned type : {0u, 9u}) {
    stim.setStimType(type);
    EXPECT_EQ(stim.initStimOpenGL(), 1);
    EXPECT_EQ(boxes.last(), CString("Unsupported stimulation type"));
    EXPECT_EQ(stim.objects[0], nullptr);
    EXPECT_EQ(stim.drawStim(), 1) << "an empty slot is skipped";
  }
  // OpenGL keeps an error flag until it is read, so this one check also covers the calls made
  // earlier in the test.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLqvOnContext, ADiskSetsItsOwnPerspectiveAndWithoutOneTheScenesIsUsed) {
  TestStim stim;
  ASSERT_EQ(stim.createViewGLContext(nullptr), 1);
  EXPECT_EQ(stim.reshape(200, 100), 1);
  GLint view[4];
  glGetIntegerv(GL_VIEWPORT, view);
  EXPECT_EQ((std::array{view[0], view[1], view[2], view[3]}), (std::array{0, 0, 200, 100}));
  auto p = matrix(GL_PROJECTION_MATRIX);
  // Element 5 is the cotangent of half the angle: 45 degrees gives about 2.414, whose inverse has
  // an arctangent of 22.5 degrees. Element 5 over element 0 is the aspect ratio, here 200 / 100 =
  // 2.
  EXPECT_NEAR(fieldOfView(p), 45.0, 1e-4);
  EXPECT_NEAR(p[5] / p[0], 2.0, 1e-5);
  // With near 1 and far 512, element 10 is -513/511 and element 14 is -1024/511. Dividing by
  // element 10 minus 1 gives back 1, and by element 10 plus 1 gives 512. That second divisor is
  // only about -0.004, which magnifies rounding, hence the wider tolerance.
  EXPECT_NEAR(p[14] / (p[10] - 1.0), 1.0, 1e-5) << "near 1";
  EXPECT_NEAR(p[14] / (p[10] + 1.0), 512.0, 0.05) << "far 512";
  EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX)[12], 0.0);

  // The disk has to be in its slot before reshape, which is when an object can put its own
  // projection in place of the scene's 45 degrees.
  stim.setStimType(5);
  stim.initStimOpenGL();
  stim.reshape(200, 100);
  EXPECT_NEAR(fieldOfView(matrix(GL_PROJECTION_MATRIX)), 60.0, 1e-4) << "the disk's own";

  // The orthographic box: half-width 50 across the shorter side.
  stim.setOrthography(200, 100);
  p = matrix(GL_PROJECTION_MATRIX);
  // A scale is one over the half-extent. At 200 x 100 the height spans -50 to 50 and the width
  // -100 to 100; swapping the sides swaps the two scales.
  EXPECT_NEAR(p[0], 1.0 / 100.0, 1e-7);
  EXPECT_NEAR(p[5], 1.0 / 50.0, 1e-7);
  stim.setOrthography(100, 200);
  p = matrix(GL_PROJECTION_MATRIX);
  EXPECT_NEAR(p[0], 1.0 / 50.0, 1e-7);
  EXPECT_NEAR(p[5], 1.0 / 100.0, 1e-7);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  // The mode must be back on the modelview matrix, or later transforms would change the projection
  // instead.
  EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(GLqvOnContext, UnprojectingASingularViewSaysSoTwice) {
  testsupport::MessageBoxRecorder boxes;
  TestStim stim;
  ASSERT_EQ(stim.createViewGLContext(nullptr), 1);
  stim.reshape(64, 48);
  // The answer is 1 whether or not the point can be unprojected, so the number of messages is what
  // tells the two clicks apart.
  EXPECT_EQ(stim.mouseLeftButtonDown(10, 10), 1);
  EXPECT_EQ(boxes.count(), 0u);
  glMatrixMode(GL_PROJECTION);
  const GLdouble zero[16] = {};
  // An all-zero projection has no inverse, which makes the unprojection fail.
  glLoadMatrixd(zero);
  glMatrixMode(GL_MODELVIEW);
  EXPECT_EQ(stim.mouseLeftButtonDown(10, 10), 1);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString("Unproject error"));
}

TEST_F(GLqvOnContext, WithoutASharedContextOrADeviceContextThereIsNoMessage) {
  testsupport::MessageBoxRecorder boxes;
  CGLqvx1Stim stim;
  EXPECT_EQ(stim.setWindowPixelFormat(nullptr), 0);
  EXPECT_EQ(stim.pixelFormat, 0);
  // Takes away the provider that SetUp installed, so there is no shared context left to use.
  d3d11gl::setCurrentProvider(nullptr);
  EXPECT_EQ(stim.createViewGLContext(nullptr), 0);
  EXPECT_EQ(stim.renderContext, nullptr);
  EXPECT_EQ(stim.glSwapBuffers(nullptr), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// A shared context that cannot be made current.
struct RefusingProvider : d3d11gl::GLContextProvider {
  bool makeCurrent() override { return false; }
  void* getProcAddress(const char*) override { return nullptr; }
  bool canPresent() const override { return false; }
  unsigned presentFramebuffer() const override { return 0; }
  d3d11gl::GLProfile profile() const override { return d3d11gl::GLProfile::Compatibility; }
};

TEST_F(GLqvOnContext, AContextThatCannotBeMadeCurrentGivesZeroWithoutAMessage) {
  testsupport::MessageBoxRecorder boxes;
  RefusingProvider refusing;
  d3d11gl::setCurrentProvider(&refusing);
  CGLqvx1Stim stim;
  EXPECT_EQ(stim.createViewGLContext(nullptr), 0);
  EXPECT_EQ(stim.renderContext, nullptr);
  // The provider is held by pointer and this one is a local, so it is withdrawn before it goes out
  // of scope.
  d3d11gl::setCurrentProvider(nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

// A scene that never chose a depth clear value still depth-tests what it draws afterwards.
TEST_F(GLqvOnContext, TheInitialClearLeavesAUsableDepth) {
  TestStim stim;
  ASSERT_EQ(stim.createViewGLContext(nullptr), 1);
  stim.setClearColor255(0, 0, 255, 1);
  EXPECT_EQ(stim.initClear(), 1);
  // Starts at a value that cannot be a clear depth, so the check passes only if OpenGL has written
  // to it.
  GLdouble depth = -1;
  glGetDoublev(GL_DEPTH_CLEAR_VALUE, &depth);
  // The scene's own clearDepth is still 0 here, and 1.0 is used in its place. With a clear to 0
  // and the default less-than test, nothing drawn would pass. A depth that was set, such as the
  // 0.5 below, is used as it is.
  EXPECT_EQ(depth, 1.0);
  GLfloat colour[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
  EXPECT_EQ(colour[2], 1.0f);
  stim.clearDepth = 0.5;
  stim.initClear();
  glGetDoublev(GL_DEPTH_CLEAR_VALUE, &depth);
  EXPECT_EQ(depth, 0.5);
}

TEST_F(GLqvOnContext, TheDataSceneLightsThenDrawsItsObjectsUnderTheWorldTransform) {
  Calls calls;
  TestData data;
  ASSERT_EQ(data.createViewGLContext(nullptr), 1);
  data.objects[0] = new Probe(calls);
  data.objects[2] = new Probe(calls);
  data.objectCount = 3;
  data.reshape(64, 64);
  // The frame is drawn at 370 degrees, and the stored angle is then brought down to 370 - 360 =
  // 10.
  data.setRotateValue(370, 0, 0);
  data.setRotateBoolean(1, 0, 0);
  EXPECT_EQ(data.renderScene(), 1);
  EXPECT_EQ(calls.draw, 2);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  ASSERT_NE(data.material, nullptr) << "created on the first lit frame";
  const auto& m = calls.modelviews[0];
  // Exactly -512 means the translation is applied outside the rotation. The other way round, the
  // 10 degree tilt would leave about -504.2 here.
  EXPECT_EQ(m[14], -512.0);
  EXPECT_NEAR(m[5], std::cos(370.0 * M_PI / 180.0), 1e-6);
  EXPECT_EQ(data.rotation.x, 10.0) << "a full turn taken off after the rotation";
  EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX)[14], 0.0) << "the matrix is popped";
}

// The cube stimulus on blue, painted through the buffer swap into the window: the lit cube in
// the middle, the background at the corners.
TEST_F(GLqvOnContext, AStimulusFrameIsPaintedIntoTheWindow) {
  ViewWindow window(64, 64);
  TestStim stim;
  stim.viewWindow = &window;
  {
    CClientDC dc(&window);
    ASSERT_EQ(stim.setWindowPixelFormat(dc), 1);
    EXPECT_EQ(stim.pixelFormat, 1);
    ASSERT_EQ(stim.createViewGLContext(dc), 1);
    EXPECT_NE(stim.renderContext, nullptr);
    stim.setStimType(1);
    stim.initStimOpenGL();
    stim.reshape(64, 64);
    glClearColor(0, 0, 1, 1);
    EXPECT_EQ(stim.drawStim(), 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(stim.glSwapBuffers(dc), 1);
  }
  CBitmap seen;
  ASSERT_TRUE(afxui::renderWindow(&window, seen));
  EXPECT_EQ(seen.GetBitmapDimension(), CSize(64, 64));
  // Compares pixels with each other, not with fixed colours, so the exact shade of the lit cube
  // does not matter. Opposite corners must match as background.
  EXPECT_NE(seen.pixel(32, 32), seen.pixel(1, 1));
  EXPECT_EQ(seen.pixel(1, 1), seen.pixel(62, 62));
  EXPECT_EQ(stim.killGLCurrentContext(), 1);
  EXPECT_EQ(stim.renderContext, nullptr);
}

// Each modal edit keeps what OK leaves and restores what cancel leaves; the scripted step edits
// the scene directly, as the dialog's live controls would.
TEST(GLqv, CancelledDialogsRestoreTheirValuesAndOKKeepsThem) {
  CGLqvx1DigitalData data;
  testsupport::DialogScript script;
  const auto edit = [](std::function<void()> change, int button) {
    // Captures by value, because the step runs after edit has returned and its parameters are
    // gone.
    return [=](CDialog& d) {
      change();
      testsupport::clickButton(d, button);
    };
  };
  const auto turn = [&] { data.rotation.x = 99; };
  const auto move = [&] { data.translation.y = 7; };
  const auto model = [&] { data.lightModel.ambient[0] = 0.9; };
  const auto colour = [&] { data.colorMaterialColor.red = 0.1; };
  // Steps run in the order they are queued, so each cancel and OK pair must stand in the order of
  // the calls below.
  script.then(edit(turn, IDCANCEL)).then(edit(turn, IDOK));
  script.then(edit(move, IDCANCEL)).then(edit(move, IDOK));
  script.then(edit(model, IDCANCEL)).then(edit(model, IDOK));
  script.then(edit(colour, IDCANCEL)).then(edit(colour, IDOK));

  EXPECT_EQ(data.rotateWorld(), 0);
  EXPECT_EQ(data.rotation.x, 0);
  EXPECT_EQ(data.rotateWorld(), 1);
  EXPECT_EQ(data.rotation.x, 99);
  EXPECT_EQ(data.moveWorld(), 0);
  EXPECT_EQ(data.translation.y, 0);
  EXPECT_EQ(data.moveWorld(), 1);
  EXPECT_EQ(data.translation.y, 7);
  EXPECT_EQ(data.setLightModel(), 0);
  EXPECT_EQ(data.lightModel.ambient[0], 0.2);
  EXPECT_EQ(data.setLightModel(), 1);
  EXPECT_EQ(data.lightModel.ambient[0], 0.9);
  EXPECT_EQ(data.setColorMaterial(), 1) << "1 after cancel too";
  EXPECT_EQ(data.colorMaterialColor.red, 0.5);
  EXPECT_EQ(data.setColorMaterial(), 1);
  EXPECT_EQ(data.colorMaterialColor.red, 0.1);

  ASSERT_EQ(script.runs(), 8);
  // Each dialog runs twice, so the rotation dialog has captions 0 and 1 and the translation dialog
  // starts at 2.
  EXPECT_EQ(script.captions()[0], CString("Setup world rotation coordinates"));
  EXPECT_EQ(script.captions()[2], CString("Setup world translation coordinates"));
  EXPECT_EQ(script.unfinished(), 0);
  EXPECT_EQ(data.setMaterialAmbient(), 0) << "no material yet";
}
