// The layers of the OpenGL view base above the context that are its own (the light, material
// and world workings it shares with the stimulus scene are in GLSceneLayers.h): lights,
// material, world motion, depth settings, frame and picking.
//
// The dialogs these layers open (the light dialog and the light-model and colour dialogs, the
// rotation, location and depth dialogs) live in their own files.
#include "render3d/gl/GL4d.h"

#include "afx/MessageBox.h"
#include "render3d/gl/DlgDepthTest.h"
#include "render3d/gl/GLSceneLayers.h"

#include <GL/glu.h>

#include <algorithm>
#include <new>

// Lights.

bool CGL4d1Light::runLightModelDialog(CWnd* window) { return glscene::runLightModelDialog(lightModel, window); }

int CGL4d1Light::setLightModel(CWnd* window) {
  // A null window leaves the earlier `viewWindow` in place; the dialog call gets both pointers.
  if (window) viewWindow = window;
  glscene::editLightModel(lightModel, window, viewWindow);
  return 1;
}

// Material.

int CGL4d2Material::setMaterialAmbientDiffuse(CWnd* window) {
  // Unlike setLightModel, this stores a null window too, so `viewWindow` is then cleared even when
  // there is no material.
  viewWindow = window;
  if (material) {
    material->setMaterialAmbientDiffuse(window);
    glscene::repaint(window);
  }
  return 1;
}

int CGL4d2Material::setMaterialDefault(CWnd* window) {
  viewWindow = window;
  if (material) {
    material->setMaterialAll2Default();
    glscene::repaint(window);
  }
  return 1;
}

// World motion.

CGL4d3Operator::CGL4d3Operator() = default;

int CGL4d3Operator::getRotate(double& x, double& y, double& z) const {
  x = rotation.x, y = rotation.y, z = rotation.z;
  return 1;
}

int CGL4d3Operator::getTranslate(double& x, double& y, double& z) const {
  x = translation.x, y = translation.y, z = translation.z;
  return 1;
}

int CGL4d3Operator::setRotateValue(double x, double y, double z) {
  rotation = CGxyz(x, y, z);
  return 1;
}

int CGL4d3Operator::setTranslate(double x, double y, double z) {
  translation = CGxyz(x, y, z);
  return 1;
}

int CGL4d3Operator::setRotateBoolean(int x, int y, int z) {
  useRotX = x, useRotY = y, useRotZ = z;
  return 1;
}

int CGL4d3Operator::keyRotate(unsigned int key) {
  glscene::keyRotate(key, rotation, useRotX, useRotY, useRotZ);
  return 0;
}

int CGL4d3Operator::rotateWorld() { return glscene::editRotation(rotation, viewWindow) ? 1 : 0; }

int CGL4d3Operator::moveWorld() { return glscene::editTranslation(translation, viewWindow) ? 1 : 0; }

int CGL4d3Operator::worldRotation() {
  glscene::rotateWorld(rotation, useRotX, useRotY, useRotZ);
  return 1;
}

int CGL4d3Operator::worldTranslation() {
  glscene::translateWorld(translation);
  return 1;
}

// Depth settings.

CGL4d4Data::CGL4d4Data() {
  depthFunction = GL_LEQUAL;
  depthTest = 1;
}

int CGL4d4Data::setDepthTest(CWnd* window) {
  CDlgDepthTest dialog;
  dialog.setView(this);
  dialog.viewWindow = window;
  return dialog.DoModal() == IDOK ? 1 : 0;
}

// Frame, view distance and picking.

CGL4d5Display::CGL4d5Display() { translation.z = -512.0; }

CGL4d5Display::~CGL4d5Display() { cleanPickingBuffer(); }

// Works on whichever context is current, so setViewGLContextCurrent has to come first. The depth
// members are only read here: a later change to `depthTest` or `depthFunction` reaches OpenGL
// through another call.
int CGL4d5Display::glqvInit() {
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
    // The depth dialog's choice takes effect here.
    glDepthFunc(depthFunction);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glEnable(GL_POLYGON_SMOOTH);
  glShadeModel(GL_SMOOTH);
  // Normals are brought back to unit length after the modelview transform, so a scaled model keeps
  // its lighting.
  glEnable(GL_NORMALIZE);
  const auto c = clearColor.toFloats();
  glClearColor(c[0], c[1], c[2], c[3]);
  initialized = true;
  return 1;
}

// Pairs with endGLqv, which pops the matrix pushed here. The push goes to the stack of the current
// matrix mode, which reshape leaves at GL_MODELVIEW.
int CGL4d5Display::beginGLqv() {
  glPushMatrix();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  worldTranslation();
  // OpenGL transforms a light position by the modelview matrix in force when it is set. At this
  // point that holds the translation but not yet the rotation, so a position set here does not
  // turn with the world.
  if (allLightOn) {
    enableLightModel();
    enableAllLight();
  }
  worldRotation();
  return 1;
}

int CGL4d5Display::endGLqv() {
  glFlush();
  glPopMatrix();
  return 1;
}

int CGL4d5Display::setViewDistanceZ(float z) {
  translation.z = z;
  return 1;
}

int CGL4d5Display::addViewDistanceZ(float d) {
  translation.z += d;
  return 1;
}

// The step is a tenth of the present distance, so the two directions do not cancel: -512 goes to
// -563.2 farther, and then back only to -506.88.
int CGL4d5Display::doubleViewDistance(int farther) {
  const double tenth = translation.z / 10.0;
  translation.z += farther ? tenth : -tenth;
  return 1;
}

int CGL4d5Display::setFitViewRange(int fit) {
  fitViewRange = fit;
  return 1;
}

// The view owns the buffer. Asking for another length frees the old one, so pointers from earlier
// calls become invalid; a reused buffer keeps its old contents.
GLuint* CGL4d5Display::getPickBuffer(int n) {
  if (n <= 0) return nullptr;
  if (pickBuffer && pickBufferSize == n) return pickBuffer;
  cleanPickingBuffer();
  pickBuffer = new (std::nothrow) GLuint[static_cast<size_t>(n)];
  if (!pickBuffer) {
    AfxMessageBox("Not enough memory!");
    return nullptr;
  }
  pickBufferSize = n;
  return pickBuffer;
}

int CGL4d5Display::cleanPickingBuffer() {
  delete[] pickBuffer;
  pickBuffer = nullptr;
  pickBufferSize = 0;
  return 1;
}

// On null no OpenGL state has changed, so glqvPickEnd must not follow: it would pop a projection
// that was never pushed. After success, draw the named objects without beginGLqv, which would
// apply the world transform a second time.
GLuint* CGL4d5Display::glqvPickBegin(int n, double x, double y, double width, double height) {
  GLuint* buffer = getPickBuffer(n);
  if (!buffer) return nullptr;
  GLint shown[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, shown);
  glGetIntegerv(GL_RENDER_MODE, &savedRenderMode);
  // OpenGL requires the select buffer to be set before selection mode is entered.
  glSelectBuffer(n, buffer);
  glRenderMode(GL_SELECT);
  glMatrixMode(GL_MODELVIEW);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Window y runs down and OpenGL's runs up: with a viewport height of 600, y = 100 becomes 500.
  // The pick matrix must precede the perspective so that it narrows the finished projection.
  gluPickMatrix(x, shown[3] - y, std::max(width, 1.0), std::max(height, 1.0), shown);
  const float aspect = static_cast<float>(viewport[2]) / static_cast<float>(viewport[3] > 0 ? viewport[3] : 1);
  gluPerspective(fieldOfView, aspect, nearPlane, farPlane);
  glInitNames();
  // The world transform joins the projection while picking.
  worldTranslation();
  worldRotation();
  return buffer;
}

int CGL4d5Display::glqvPickEnd() {
  // glRenderMode returns the hits of the mode being left, so the count is available only from this
  // call.
  const GLint hits = glRenderMode(savedRenderMode);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  // The projection is rebuilt from the stored viewport, replacing the one just popped.
  reshape(static_cast<int>(viewport[2]), static_cast<int>(viewport[3]));
  return hits;
}
