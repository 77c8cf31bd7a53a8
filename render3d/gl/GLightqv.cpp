// The fixed-function light, its record and the light model.
#include "render3d/gl/GLightqv.h"

#include "afx/Archive.h"
#include "render3d/gl/DlgGLColorSetting.h"
#include "render3d/gl/DlgLightPosition.h"
#include "render3d/gl/GLRecordFile.h"
#include "render3d/gl/GLSceneLayers.h"
#include "render3d/gl/GLViewRepaint.h"

#include <array>

// Sends one light's stored fields to OpenGL, edits them through dialogs and moves them through an
// archive. Applying a lit light sends colours, position, attenuation and spot values in turn and
// ends with glEnable; an unlit one is merely disabled. The colour and position openers let the
// dialog write into the live members, so they take a copy first to put back on cancel. Records are
// read into a copy that replaces the object once reading has succeeded. The light model has its
// own record and applies to the whole context, not to one light.
int CGLightqv::setLightID(unsigned int index) {
  if (index > 7) return 0;
  lightId = GL_LIGHT0 + index;
  return 1;
}

int CGLightqv::setLightOn(int on) {
  lightOn = on;
  return enableLight();
}

int CGLightqv::enableLight() {
  // The spot rule below may change positionW for the duration of this call; the kept value goes
  // back before returning, so the record and the dialogs still see a directional light's 0.
  const float keptW = positionW;
  if (!lightOn) {
    glDisable(lightId);
    return 1;
  }
  enableAmbientLight();
  enableDiffuseLight();
  enableSpecularLight();
  // A spot light must be positional.
  if (spotEnabled && positionW == 0.0f) positionW = 1.0f;
  // OpenGL transforms the position, and the spot direction after it, by the modelview matrix in
  // force at the call, so the caller must have that matrix set up before applying the light.
  enableNewPosition();
  enableLightAttenuation();
  enableSpotLight();
  glEnable(lightId);
  positionW = keptW;
  return 1;
}

int CGLightqv::setSpotDefault() {
  // 180 is OpenGL's special cutoff for a light that shines in all directions; other accepted
  // values lie in 0 to 90.
  spotCutoff = 180.0f;
  spotEnabled = 0;
  spotExponent = 0.0f;
  spotDirection = CGxyz(0, 0, -1);
  return 1;
}

int CGLightqv::enableAmbientLight() {
  glLightfv(lightId, GL_AMBIENT, ambient.toFloats().data());
  return 1;
}

int CGLightqv::enableDiffuseLight() {
  glLightfv(lightId, GL_DIFFUSE, diffuse.toFloats().data());
  return 1;
}

int CGLightqv::enableSpecularLight() {
  glLightfv(lightId, GL_SPECULAR, specular.toFloats().data());
  return 1;
}

int CGLightqv::enableNewPosition() {
  // With w 0 OpenGL takes x, y, z as a direction towards a light at infinity; with another w they
  // are a point, and only then does attenuation take effect.
  const std::array<float, 4> p = {static_cast<float>(position.x), static_cast<float>(position.y),
                                  static_cast<float>(position.z), positionW};
  glLightfv(lightId, GL_POSITION, p.data());
  return 1;
}

int CGLightqv::enableLightAttenuation() {
  if (!lightOn) return 0;
  glLightf(lightId, GL_CONSTANT_ATTENUATION, constantAttenuation);
  glLightf(lightId, GL_LINEAR_ATTENUATION, linearAttenuation);
  glLightf(lightId, GL_QUADRATIC_ATTENUATION, quadraticAttenuation);
  return 1;
}

int CGLightqv::enableSpotLight() {
  const std::array<float, 3> d = {static_cast<float>(spotDirection.x), static_cast<float>(spotDirection.y),
                                  static_cast<float>(spotDirection.z)};
  // Sent whatever spotEnabled says: that flag only decides the w used for the position, while the
  // cutoff decides whether there is a cone.
  glLightf(lightId, GL_SPOT_CUTOFF, spotCutoff);
  glLightfv(lightId, GL_SPOT_DIRECTION, d.data());
  glLightf(lightId, GL_SPOT_EXPONENT, spotExponent);
  return 1;
}

int CGLightqv1Process::rlocatePosition() {
  // Each call multiplies the current matrix on the right, so a point is turned about z first, then
  // y, then x, and moved last. Another order of calls would place it elsewhere. The caller pushes
  // and pops the matrix if the change must not last.
  glTranslated(areaTranslation.x, areaTranslation.y, areaTranslation.z);
  glRotated(areaRotation.x, 1, 0, 0);
  glRotated(areaRotation.y, 0, 1, 0);
  glRotated(areaRotation.z, 0, 0, 1);
  return 1;
}

namespace {

// The record's fields in order, for either direction; stops at the first nested record that fails.
int exchangeLightRecord(CArchive& ar, CGLightqv2File& l) {
  // The record carries no tags, so this order is the file format: moving a field here makes
  // existing records read wrongly.
  exchange(ar, {&l.constantAttenuation, &l.spotCutoff, &l.linearAttenuation, &l.quadraticAttenuation, &l.positionW});
  exchange(ar, l.lightId);
  return l.ambient.Serialize(ar) && l.diffuse.Serialize(ar) && l.areaTranslation.serialize(ar) &&
         l.position.serialize(ar) && l.areaRotation.serialize(ar) && l.specular.Serialize(ar);
}

}  // namespace

int CGLightqv2File::serialize(CArchive& ar) {
  return glrecord::catchFileErrors([&] {
    if (ar.IsStoring()) return exchangeLightRecord(ar, *this);
    // Reading into a copy keeps a half-read or refused record from leaving this light with a mix
    // of old and new fields.
    CGLightqv2File read(*this);
    if (!exchangeLightRecord(ar, read)) return 0;
    // The id names the OpenGL light the object drives; another value would drive none.
    if (read.lightId < GL_LIGHT0 || read.lightId > GL_LIGHT7) return 0;
    *this = read;
    return 1;
  });
}

int CLightModel::apply() {
  const std::array<float, 4> a = {static_cast<float>(ambient[0]), static_cast<float>(ambient[1]),
                                  static_cast<float>(ambient[2]), static_cast<float>(ambient[3])};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, a.data());
  glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, localViewer ? 1.0f : 0.0f);
  glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, twoSide ? 1.0f : 0.0f);
  return 1;
}

int CLightModel::serialize(CArchive& ar) {
  return glrecord::catchFileErrors([&] {
    CLightModel read(*this);
    // The record holds the components from alpha down to red, the reverse of the array order.
    exchange(ar, {&read.ambient[3], &read.ambient[2], &read.ambient[1], &read.ambient[0]});
    exchange(ar, {&read.localViewer, &read.twoSide});
    // An error thrown above skips this line, which is what keeps the old model after a short
    // record.
    if (ar.IsLoading()) *this = read;
    return 1;
  });
}

int CGLightqv::editLightColor(CGrgba& color, const char* title) {
  const CGrgba kept = color;
  CDlgGLColorSetting dlg;
  dlg.color = &color;
  dlg.viewWindow = viewWindow;
  dlg.m_strTitle = title;
  if (dlg.DoModal() != IDOK) color = kept;
  glRepaintView(viewWindow);
  return 1;
}

int CGLightqv::setLightAmbient(CWnd* wnd) {
  if (wnd) viewWindow = wnd;
  return editLightColor(ambient, "Setting light ambient: red, green and blue");
}

int CGLightqv::setLightDiffuse(CWnd* wnd) {
  if (wnd) viewWindow = wnd;
  return editLightColor(diffuse, "Setting light Diffuse: red, green and blue");
}

int CGLightqv::setLightSpecular(CWnd* wnd) {
  if (wnd) viewWindow = wnd;
  return editLightColor(specular, "Setting light speuclar: red, green and blue");
}

int CGLightqv::setLightPosition(CWnd* wnd) {
  if (wnd) viewWindow = wnd;
  const CGxyz kept = position;
  CDlgLightPosition dlg;
  dlg.light = this;
  dlg.viewWindow = viewWindow;
  dlg.m_strTitle = "Setting light position";
  // `positionW` keeps what the dialog set.
  if (dlg.DoModal() != IDOK) position = kept;
  glRepaintView(viewWindow);
  return 1;
}

int CGLightqv::setLightSpotDirect(CWnd* wnd) {
  if (wnd) viewWindow = wnd;
  // Cancelling is left to editLocation, so no copy of the direction is kept here.
  const bool ok = glscene::editLocation(spotDirection, viewWindow, "Spot light direction");
  glRepaintView(viewWindow);
  return ok ? 1 : 0;
}

int CGLightqv1Process::moveLight() {
  if (glscene::editLocation(areaTranslation, viewWindow, "Setup light area coordinates")) return 1;
  glRepaintView(viewWindow);
  return 0;
}
