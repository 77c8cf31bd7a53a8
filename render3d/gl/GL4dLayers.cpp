// The layers of the OpenGL view base above the context: lights, material, world motion, depth
// settings, frame and picking.
//
// The dialogs these layers open (the light dialog and the light-model and colour dialogs, the
// rotation, location and depth dialogs) live in their own files; each place that opens one is
// marked "Dialog:" and behaves, until it is wired, as if the dialog were cancelled.
#include "render3d/gl/GL4d.h"

#include "afx/MessageBox.h"
#include "afxui/Wnd.h"
#include "render3d/gl/DlgDepthTest.h"
#include "render3d/gl/DlgGLColorSetting.h"
#include "render3d/gl/DlgGLLocationSetting.h"
#include "render3d/gl/DlgLightPosition.h"

#include <GL/glu.h>

#include <algorithm>
#include <new>

namespace {

void repaint(CWnd* window) {
  if (window && window->GetSafeHwnd()) window->InvalidateRect(nullptr, FALSE);
}

}  // namespace

// Lights.

CGL4d1Light::CGL4d1Light() { newLight(); }

CGL4d1Light::~CGL4d1Light() {
  delete lightDialog;
  lightDialog = nullptr;
  for (CGLightqvx*& light : lights) {
    delete light;
    light = nullptr;
  }
}

int CGL4d1Light::newLight() {
  if (lightCount > 7) {
    AfxMessageBox("No more light available");
    return 0;
  }
  auto* light = new CGLightqvx;
  light->setLightID(lightCount);
  light->viewWindow = viewWindow;
  lights[lightCount] = light;
  currentLight = static_cast<int>(lightCount);
  ++lightCount;
  return 1;
}

int CGL4d1Light::enableAllLight() {
  if (!allLightOn) return 1;
  glEnable(GL_LIGHTING);
  for (unsigned int i = 0; i < lightCount; ++i)
    if (lights[i]) lights[i]->enableLight();
  return 1;
}

int CGL4d1Light::enableLightModel() { return lightModel.apply(), 1; }

int CGL4d1Light::setAllLightOn(int on) {
  allLightOn = on;
  if (on) glEnable(GL_LIGHTING);
  for (unsigned int i = 0; i < lightCount; ++i)
    if (lights[i]) lights[i]->setLightOn(on ? 1 : 0);
  if (!on) glDisable(GL_LIGHTING);
  return 1;
}

int CGL4d1Light::setLightN(int n, CWnd* window) {
  if (lightCount < static_cast<unsigned int>(n) || !lights[n - 1]) {
    AfxMessageBox("Please make new light1 first");
    return 0;
  }
  lights[n - 1]->viewWindow = window;
  if (!lightDialog) lightDialog = new CDlgLightsCtl;
  if (!lightDialog->GetSafeHwnd()) lightDialog->Create(CDlgLightsCtl::IDD);
  lightDialog->light = lights[n - 1];
  lightDialog->viewWindow = window;
  lightDialog->m_strTitle.Format("Set light%d parameters", n);
  lightDialog->ShowWindow(SW_SHOW);
  lightDialog->refresh();
  return 1;
}

int CGL4d1Light::setLight1(CWnd* window) { return setLightN(1, window); }
int CGL4d1Light::setLight2(CWnd* window) { return setLightN(2, window); }
int CGL4d1Light::setLight3(CWnd* window) { return setLightN(3, window); }
int CGL4d1Light::setLight4(CWnd* window) { return setLightN(4, window); }
int CGL4d1Light::setLight5(CWnd* window) { return setLightN(5, window); }
int CGL4d1Light::setLight6(CWnd* window) { return setLightN(6, window); }

bool CGL4d1Light::runLightModelDialog(CWnd* window) {
  CDlgLightModel dialog;
  dialog.model = &lightModel;
  dialog.viewWindow = window;
  dialog.m_strTitle = "Setting light model ambient: red, green and blue";
  return dialog.DoModal() == IDOK;
}

int CGL4d1Light::setLightModel(CWnd* window) {
  const CLightModel kept = lightModel;
  if (window) viewWindow = window;
  if (!runLightModelDialog(window)) {
    lightModel = kept;
    repaint(viewWindow);
  }
  return 1;
}

int CGL4d1Light::setLightModel() {
  const CLightModel kept = lightModel;
  if (runLightModelDialog(viewWindow)) return 1;
  lightModel = kept;
  repaint(viewWindow);
  return 0;
}

// Each calls the same-named opener of the current light with the window.
namespace {
template <class Open>
int onCurrentLight(CGLightqvx* const (&lights)[8], int current, Open open) {
  if (current < 0 || current > 7 || !lights[current]) return 1;
  return open(*lights[current]);
}
}  // namespace

int CGL4d1Light::setLightAmbient(CWnd* w) {
  return onCurrentLight(lights, currentLight, [w](CGLightqvx& l) { return l.setLightAmbient(w); });
}
int CGL4d1Light::setLightDiffuse(CWnd* w) {
  return onCurrentLight(lights, currentLight, [w](CGLightqvx& l) { return l.setLightDiffuse(w); });
}
int CGL4d1Light::setLightSpecular(CWnd* w) {
  return onCurrentLight(lights, currentLight, [w](CGLightqvx& l) { return l.setLightSpecular(w); });
}
int CGL4d1Light::setLightPosition(CWnd* w) {
  return onCurrentLight(lights, currentLight, [w](CGLightqvx& l) { return l.setLightPosition(w); });
}

// Material.

CGL4d2Material::CGL4d2Material() = default;

CGL4d2Material::~CGL4d2Material() { delete material; }

int CGL4d2Material::initColorMaterial() {
  glColor4fv(colorMaterialColor.toFloats().data());
  glColorMaterial(colorMaterialFace, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  return 1;
}

int CGL4d2Material::initMaterial() {
  if (!material) {
    material = new CGLmaterialqv1Face;
    material->viewWindow = viewWindow;
  }
  return material->initMaterial();
}

int CGL4d2Material::setColorMaterial() {
  const CGrgba kept = colorMaterialColor;
  CDlgGLColorSetting dialog;
  dialog.color = &colorMaterialColor;
  dialog.viewWindow = viewWindow;
  dialog.m_strTitle = "Set color material: red, green and blue";
  if (dialog.DoModal() == IDOK) {
    if (dialog.m_bothFaces) colorMaterialFace = GL_FRONT_AND_BACK;
    return 1;
  }
  colorMaterialColor = kept;
  repaint(viewWindow);
  return 0;
}

// With a material, each returns the same-named opener of the material given `viewWindow`.
int CGL4d2Material::setMaterialAmbient() { return material ? material->setMaterialAmbient(viewWindow) : 0; }
int CGL4d2Material::setMaterialDiffuse() { return material ? material->setMaterialDiffuse(viewWindow) : 0; }
int CGL4d2Material::setMaterialSpecular() { return material ? material->setMaterialSpecular(viewWindow) : 0; }
int CGL4d2Material::setMaterialEmission() { return material ? material->setMaterialEmission(viewWindow) : 0; }
int CGL4d2Material::setShininess() { return material ? material->setShininess(viewWindow) : 0; }

int CGL4d2Material::setMaterialAmbientDiffuse(CWnd* window) {
  viewWindow = window;
  if (material) {
    material->setMaterialAmbientDiffuse(window);
    repaint(window);
  }
  return 1;
}

int CGL4d2Material::setMaterialDefault(CWnd* window) {
  viewWindow = window;
  if (material) {
    material->setMaterialAll2Default();
    repaint(window);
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
  constexpr double kStep = 10.0;
  CGxyz r = rotation;
  switch (key) {
    case 27:  // Esc
      rotation = CGxyz(0, 0, 0);
      setRotateBoolean(0, 0, 0);
      return 0;
    case 33: r.y += kStep; break;  // Page Up
    case 34: r.y -= kStep; break;  // Page Down
    case 37: r.z += kStep; break;  // Left
    case 38: r.x -= kStep; break;  // Up
    case 39: r.z -= kStep; break;  // Right
    case 40: r.x += kStep; break;  // Down
    default: return 0;
  }
  rotation = r;
  setRotateBoolean(1, 1, 1);
  return 0;
}

int CGL4d3Operator::rotateWorld() {
  const CGxyz kept = rotation;
  CDlgRotationSetting dialog;
  dialog.point = &rotation;
  dialog.viewWindow = viewWindow;
  dialog.m_strTitle = "Setup world rotation coordinates";
  if (dialog.DoModal() == IDOK) return 1;
  rotation = kept;
  repaint(viewWindow);
  return 0;
}

int CGL4d3Operator::moveWorld() {
  const CGxyz kept = translation;
  CDlgGLLocationSetting dialog;
  dialog.point = &translation;
  dialog.viewWindow = viewWindow;
  dialog.m_strTitle = "Setup world translation coordinates";
  if (dialog.DoModal() == IDOK) return 1;
  translation = kept;
  return 0;
}

int CGL4d3Operator::worldRotation() {
  if (useRotX) glRotated(rotation.x, 1, 0, 0);
  if (useRotY) glRotated(rotation.y, 0, 1, 0);
  if (useRotZ) glRotated(rotation.z, 0, 0, 1);
  for (double* angle : {&rotation.z, &rotation.x, &rotation.y})
    if (*angle > 360.0) *angle -= 360.0;
  return 1;
}

int CGL4d3Operator::worldTranslation() {
  glTranslated(translation.x, translation.y, translation.z);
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
  glEnable(GL_NORMALIZE);
  const auto c = clearColor.toFloats();
  glClearColor(c[0], c[1], c[2], c[3]);
  initialized = true;
  return 1;
}

int CGL4d5Display::beginGLqv() {
  glPushMatrix();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  worldTranslation();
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

int CGL4d5Display::doubleViewDistance(int farther) {
  const double tenth = translation.z / 10.0;
  translation.z += farther ? tenth : -tenth;
  return 1;
}

int CGL4d5Display::setFitViewRange(int fit) {
  fitViewRange = fit;
  return 1;
}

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

GLuint* CGL4d5Display::glqvPickBegin(int n, double x, double y, double width, double height) {
  GLuint* buffer = getPickBuffer(n);
  if (!buffer) return nullptr;
  GLint shown[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, shown);
  glGetIntegerv(GL_RENDER_MODE, &savedRenderMode);
  glSelectBuffer(n, buffer);
  glRenderMode(GL_SELECT);
  glMatrixMode(GL_MODELVIEW);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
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
  const GLint hits = glRenderMode(savedRenderMode);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  reshape(static_cast<int>(viewport[2]), static_cast<int>(viewport[3]));
  return hits;
}
