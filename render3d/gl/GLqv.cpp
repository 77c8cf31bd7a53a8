// The OpenGL scene over a list of stimulus objects: context and projection, shapes, lights,
// material, blending, world motion and the data and stimulus views.
#include "render3d/gl/GLqv.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "d3d11gl/DXGI.h"
#include "render3d/gl/GLSceneLayers.h"
#include "render3d/gl/GLShapes.h"

#include <GL/glu.h>

#include <algorithm>

// Context, projection and objects.

CGLqv::CGLqv() : surface_(std::make_unique<CGL4d>()) {}

// The scene owns its objects, so one object must not sit in two slots. All the slots are walked,
// not just the first objectCount, so an object stored beyond the count is freed too. The context
// is released last, after the objects' destructors have run.
CGLqv::~CGLqv() {
  for (CGLObject*& object : objects) {
    delete object;
    object = nullptr;
  }
  objectCount = 0;
  killGLCurrentContext();
}

int CGLqv::setWindowPixelFormat(HDC hdc) {
  if (!CDC::FromHandle(hdc)) return 0;
  surface_->setWindowPixelFormat(hdc);
  // The surface holds the real state; this field and renderContext are copies that must be
  // refreshed after each call that changes it.
  pixelFormat = surface_->pixelFormat;
  return 1;
}

int CGLqv::createViewGLContext(HDC hdc) {
  if (!d3d11gl::currentProvider()) return 0;
  surface_->viewWindow = viewWindow;
  // The scene reports a context failure by its result alone: the view base's boxes are dropped.
  CHeldMessages quiet;
  const int made = surface_->setViewGLContextCurrent(hdc);
  renderContext = surface_->renderContext;
  return made;
}

int CGLqv::killGLCurrentContext() {
  surface_->killGLCurrentContext();
  renderContext = nullptr;
  return 1;
}

int CGLqv::glSwapBuffers(HDC hdc) {
  // viewWindow is a public field that may have changed since the context was made, so it is handed
  // on again for each frame.
  surface_->viewWindow = viewWindow;
  return surface_->glSwapBuffers(hdc);
}

int CGLqv::init() {
  // objectCount is public and can be set to any number; the second bound keeps the index inside
  // the array.
  for (int i = 0; i < objectCount && i < kMaxObjects; ++i) {
    if (objects[i]) {
      objects[i]->init();
      break;
    }
  }
  return 1;
}

int CGLqv::keyDown(unsigned int key) {
  for (int i = 0; i < objectCount && i < kMaxObjects; ++i)
    if (objects[i]) objects[i]->keyDown(key);
  return 0;
}

int CGLqv::reshape(int width, int height) {
  // The first object that answers nonzero ends the walk, so the objects after it are not told of
  // the new size.
  for (int i = 0; i < objectCount && i < kMaxObjects; ++i)
    if (objects[i] && objects[i]->reshape(width, height)) return 1;
  setViewport(width, height);
  setPerspective(width, height);
  return 1;
}

int CGLqv::mouseLeftButtonDown(int x, int y) {
  GLint view[4] = {0, 0, 0, 0};
  GLdouble model[16], projection[16];
  glGetIntegerv(GL_VIEWPORT, view);
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  // Window y counts down from the top, OpenGL y up from the bottom. In a viewport 600 high, y = 0
  // becomes 599 and y = 599 becomes 0.
  const double wy = view[3] - y - 1;
  GLdouble px, py, pz;
  for (double depth : {0.0, 1.0})
    if (gluUnProject(x, wy, depth, model, projection, view, &px, &py, &pz) != GL_TRUE)
      AfxMessageBox("Unproject error");
  return 1;
}

int CGLqv::setClearColor255(float red, float green, float blue, float alpha) {
  surface_->setClearColor255(red, green, blue, alpha);
  // initClear reads the scene's own clearColor, so the value the surface arrived at is copied
  // back.
  clearColor = surface_->clearColor;
  return 1;
}

// The clear colour and depth are set first because glClear uses the values in force when it is
// called.
int CGLqv::initClear() {
  const auto c = clearColor.toFloats();
  glClearColor(c[0], c[1], c[2], c[3]);
  // A depth of 0 would hide everything behind the cleared buffer under the usual depth test:
  // a scene that never chose a depth clears to the far plane.
  glClearDepth(clearDepth > 0.0 ? clearDepth : 1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return 1;
}

int CGLqv::setViewport(int w, int h) {
  glViewport(0, 0, w, h);
  return 1;
}

// The division is done in float: 800 by 600 gives an aspect of 1.333, where integers would give 1.
// The modelview matrix is left selected and reset, so drawing afterwards does not change the
// projection.
int CGLqv::setPerspective(int w, int h) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A height of 0 counts as 1 rather than dividing by zero.
  gluPerspective(45.0, static_cast<float>(w) / static_cast<float>(h > 0 ? h : 1), 1.0, 512.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  return 1;
}

int CGLqv::setOrthography(int w, int h) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Raising both sides to at least 1 keeps the divisions defined. A 200 by 100 window shows x from
  // -100 to 100 and y from -50 to 50; a 100 by 200 window swaps the two ranges.
  const double fw = std::max(w, 1), fh = std::max(h, 1);
  if (fw <= fh)
    glOrtho(-50.0, 50.0, -50.0 * fh / fw, 50.0 * fh / fw, -1.0, 1.0);
  else
    glOrtho(-50.0 * fw / fh, 50.0 * fw / fh, -50.0, 50.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  return 1;
}

// Shapes.

int CGLqv1BasicShapes::drawCube(double x, double y, double z, double half) {
  glDrawCube(x, y, z, half);
  return 1;
}

int CGLqv1BasicShapes::drawCylinder(double x, double y, double z, double base, double top, double height) {
  // glPushMatrix saves only the matrix, so flat shading stays in force for whatever is drawn next.
  glShadeModel(GL_FLAT);
  glPushMatrix();
  glTranslated(x, y, z);
  drawQuadric(GLU_FILL, GLU_FLAT, [&](GLUquadric* q) { gluCylinder(q, base, top, height, 15, 5); });
  glPopMatrix();
  return 1;
}

int CGLqv1BasicShapes::drawDisk(double x, double y, double z, double inner, double outer) {
  glPushMatrix();
  glTranslated(x, y, z);
  drawQuadric(GLU_LINE, GLU_NONE, [&](GLUquadric* q) { gluDisk(q, inner, outer, 20, 4); });
  glPopMatrix();
  return 1;
}

int CGLqv1BasicShapes::drawDiskPartial(double x, double y, double z, double inner, double outer, double start,
                                       double sweep) {
  // GLU takes start and sweep in degrees, with 0 along +y and 90 along +x.
  glPushMatrix();
  glTranslated(x, y, z);
  drawQuadric(GLU_LINE, GLU_NONE, [&](GLUquadric* q) { gluPartialDisk(q, inner, outer, 20, 4, start, sweep); });
  glPopMatrix();
  return 1;
}

int CGLqv1BasicShapes::drawRect(float x1, float y1, float x2, float y2) {
  glRectf(x1, y1, x2, y2);
  return 1;
}

int CGLqv1BasicShapes::drawSphere(double x, double y, double z, double radius) {
  return glDrawSphere(x, y, z, radius);
}

// Blending.

int CGLqv7Blending::initBlending() {
  // A source alpha of 0.25 gives a quarter of the new colour plus three quarters of what is
  // already there, so the result depends on the drawing order.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  return 1;
}

// World motion and the scene.

CGLqvx::CGLqvx() { translation = CGxyz(0, 0, -1.0); }

int CGLqvx::setRotateValue(double x, double y, double z) {
  rotation = CGxyz(x, y, z);
  return 1;
}

int CGLqvx::setRotateBoolean(int x, int y, int z) {
  useRotX = x, useRotY = y, useRotZ = z;
  return 1;
}

int CGLqvx::rotateWorld() { return glscene::editRotation(rotation, viewWindow) ? 1 : 0; }

int CGLqvx::moveWorld() { return glscene::editTranslation(translation, viewWindow) ? 1 : 0; }

int CGLqvx::worldRotation() {
  glscene::rotateWorld(rotation, useRotX, useRotY, useRotZ);
  return 1;
}

int CGLqvx::worldTranslation() {
  glscene::translateWorld(translation);
  return 1;
}

int CGLqvx::renderScene() {
  // Lighting and material are both set up only while allLightOn is nonzero, and before the world
  // transform is applied.
  if (allLightOn) {
    enableLightModel();
    initMaterial();
    enableAllLight();
  }
  // The push and pop keep one frame's transform from adding to the next frame's.
  glPushMatrix();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The call made last acts on the vertices first: objects turn about the world origin and are
  // then moved away. In the other order the rotation would swing them around the eye.
  worldTranslation();
  worldRotation();
  for (int i = 0; i < objectCount && i < kMaxObjects; ++i)
    if (objects[i]) objects[i]->draw();
  glPopMatrix();
  return 1;
}

// The data view.

CGLqvx1DigitalData::CGLqvx1DigitalData() { translation.z = -512.0; }

int CGLqvx1DigitalData::keyRotate(unsigned int key) {
  glscene::keyRotate(key, rotation, useRotX, useRotY, useRotZ);
  return 1;
}

// The stimulus view.

CGLqvx1Stim::CGLqvx1Stim() { allLightOn = 0; }

// Only the number is stored; the object in slot 0 changes when initStimOpenGL runs.
int CGLqvx1Stim::setStimType(unsigned int type) {
  stimType = static_cast<int>(type);
  return 1;
}

int CGLqvx1Stim::initStimOpenGL() {
  // The slot is emptied before the new object is built, so it never holds a deleted pointer.
  // Deleting null on the first call does nothing.
  delete objects[0];
  objects[0] = nullptr;
  CGLObject* object = nullptr;
  switch (stimType) {
    case 1: object = new CGLObject1Cube; break;
    case 2: object = new CGLObject1Sphere; break;
    case 3:
    // Types 3 and 4 share one class and differ in wideBase: 1 for type 3, 0 for type 4.
    case 4: {
      auto* cylinder = new CGLObject1Cylinder;
      cylinder->wideBase = stimType == 3 ? 1 : 0;
      object = cylinder;
      break;
    }
    case 5:
      object = new CGLObject1Disk;
      // Types 5 and 7 set their own distance; the other cases leave the translation as it is.
      translation.z = -6.0;
      break;
    case 6: object = new CGLObject1Torus; break;
    case 7:
      object = new CGLObject1Rect;
      translation.z = -6.0;
      break;
    case 8: object = new CGLObject1Circle; break;
    default: AfxMessageBox("Unsupported stimulation type"); break;
  }
  objects[0] = object;
  if (object) object->init();
  // The count is 1 even for an unsupported type; the loops over the objects skip the null slot.
  objectCount = 1;
  return 1;
}

int CGLqvx1Stim::drawStim() {
  glPushMatrix();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  worldTranslation();
  worldRotation();
  for (int i = 0; i < objectCount && i < kMaxObjects; ++i) {
    if (!objects[i]) continue;
    // Each object is initialised again before every draw, whereas renderScene only draws.
    objects[i]->init();
    objects[i]->draw();
  }
  glPopMatrix();
  return 1;
}
