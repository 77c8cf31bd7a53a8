// The material's colours, presets, application and colour-material tracking.
#include "render3d/gl/GLmaterialqv.h"

#include "afx/MessageBox.h"
#include "render3d/gl/DlgGLColorSetting.h"
#include "render3d/gl/DlgGLLocationSetting.h"
#include "render3d/gl/GLViewRepaint.h"

#include <array>

namespace {

using Rgba = std::array<float, 4>;

// Keeps a material's colours and shininess, sends them to OpenGL and edits them through dialogs.
// Presets and default setters change members only, and initMaterial sends these later. The colour
// setters work the other way round: they call OpenGL at once, and just some of them also store the
// colour, so a later initMaterial replaces what the others sent. Colour-material tracking sends
// the whole material first and then lets one parameter follow the current colour. The dialog
// openers edit live members and put back a copy when the dialog is not confirmed.
struct TissuePreset {
  const char* name;  // the entry of the tissue dialog at the same index
  double ambient[3], diffuse[3], specular[3], emission[3];
  float shininess;
};

// The row number is the tissue index, so rows must keep their order. Row 0 repeats the default
// material and is not read by setMaterial2Tissue, which takes the default setters for index 0.
const TissuePreset kTissues[11] = {
    {"Raw", {0.2, 0.2, 0.2}, {0.8, 0.8, 0.8}, {0, 0, 0}, {0, 0, 0}, 0},
    {"Skin", {0.6, 0.2, 0.4}, {0.8, 0.2, 0.8}, {0, 0, 0.4}, {0, 0, 0.4}, 30},
    {"Bone", {0.5, 0.3, 0.5}, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, {0.1, 0.3, 0.6}, 110},
    {"Vessel", {0.9, 0.2, 0.2}, {0.9, 0.2, 0.2}, {0.2, 0.2, 0.9}, {0, 0, 0.9}, 100},
    {"Muscle", {0.6, 0, 0}, {0.6, 0, 0}, {0, 0, 0.4}, {0, 0, 0.4}, 40},
    {"Brain", {0.6, 0.2, 0.4}, {0.8, 0.2, 0.8}, {0, 0, 0.4}, {0, 0, 0.4}, 40},
    {"Tumor", {0.2, 0.6, 0.4}, {0.2, 0.6, 0.3}, {0.4, 0.6, 0.2}, {0.4, 0.6, 0.2}, 40},
    {"Heart", {0.9, 0.2, 0.2}, {0.9, 0.2, 0.2}, {0.2, 0.2, 0.9}, {0, 0, 0.9}, 60},
    {"Lung", {0.6, 0.2, 0.2}, {0.6, 0.2, 0.2}, {0.2, 0.2, 0.6}, {0, 0, 0.6}, 20},
    {"Liver", {0.6, 0.2, 0.2}, {0.6, 0.2, 0.2}, {0.2, 0.2, 0.6}, {0, 0, 0.6}, 20},
    {"Blood", {0.9, 0.3, 0.3}, {0.9, 0.3, 0.3}, {0.2, 0.2, 0.9}, {0, 0, 0.6}, 20},
};

CGrgba opaque(const double (&rgb)[3]) { return CGrgba(rgb[0], rgb[1], rgb[2], 1.0); }

// Dividing by 256 means a full 255 gives about 0.996, not 1.
float over256(double v) { return static_cast<float>(v / 256.0); }

// Byte k (0 lowest) of a packed colour, divided by 256.
float byte256(DWORD packed, int k) { return static_cast<float>((packed >> (8 * k)) & 0xFFu) / 256.0f; }

Rgba rgb256(float r, float g, float b, double alpha) {
  return {over256(r), over256(g), over256(b), static_cast<float>(alpha)};
}

// For example 0x00336699 gives red 0x99 / 256 = 0.598, green 0x66 / 256 = 0.398 and blue 0x33 /
// 256 = 0.199. The top byte is ignored here; alpha comes from the caller.
Rgba packed256(DWORD packed, double alpha) {
  return {byte256(packed, 0), byte256(packed, 1), byte256(packed, 2), static_cast<float>(alpha)};
}

// Leaves the alpha of c alone, so callers may pass any alpha in v.
void setRgb(CGrgba& c, const Rgba& v) {
  c.red = v[0];
  c.green = v[1];
  c.blue = v[2];
}

void materialColours(GLenum face, std::initializer_list<GLenum> what, const Rgba& c) {
  for (GLenum w : what) glMaterialfv(face, w, c.data());
}

void currentColour(const Rgba& c) { glColor4fv(c.data()); }

constexpr std::initializer_list<GLenum> kAllColours = {GL_AMBIENT, GL_DIFFUSE, GL_EMISSION, GL_SPECULAR};

}  // namespace

// Written out because it deliberately differs from the defaulted copy constructor, which takes
// every member. The defaulted assignments of the derived classes go through this one and so skip
// the same four settings. A new member must be added here or in copyAll.
CGLmaterialqv& CGLmaterialqv::operator=(const CGLmaterialqv& other) {
  ambient = other.ambient;
  diffuse = other.diffuse;
  specular = other.specular;
  emission = other.emission;
  shininess = other.shininess;
  face = other.face;
  viewWindow = other.viewWindow;
  tissue = other.tissue;
  return *this;
}

// The assignment takes the shared part; the lines after it add the four members that assignment
// leaves out.
void CGLmaterialqv::copyAll(const CGLmaterialqv& other) {
  *this = other;
  currentColor = other.currentColor;
  blending = other.blending;
  colorMaterialOn = other.colorMaterialOn;
  colorMaterialMode = other.colorMaterialMode;
}

int CGLmaterialqv::initMaterial() {
  // While GL_COLOR_MATERIAL is enabled, this call also writes the tracked parameter, and the
  // glMaterial call for that parameter has no effect.
  currentColour(currentColor.toFloats());
  glMaterialfv(face, GL_AMBIENT, ambient.toFloats().data());
  glMaterialfv(face, GL_DIFFUSE, diffuse.toFloats().data());
  glMaterialfv(face, GL_EMISSION, emission.toFloats().data());
  glMaterialfv(face, GL_SPECULAR, specular.toFloats().data());
  glMaterialf(face, GL_SHININESS, shininess);
  return 1;
}

int CGLmaterialqv::enableColorMaterial() {
  glEnable(GL_COLOR_MATERIAL);
  return 1;
}

int CGLmaterialqv::enable3DBlending() {
  if (!blending) return 0;
  glEnable(GL_BLEND);
  // Depth writes are off so that a transparent surface does not hide others drawn after it; the
  // depth test itself is not touched.
  glDepthMask(GL_FALSE);
  // The source is scaled by its alpha and added to what is there: 0.8 at alpha 0.5 over 0.3 gives
  // 0.4 + 0.3 = 0.7. Addition makes the result independent of drawing order until a channel
  // saturates.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  return 1;
}

int CGLmaterialqv::disable3DBlending() {
  // Tests the same switch as enable3DBlending, so blending must keep its value between the two
  // calls; clearing it in between would leave depth writes off.
  if (!blending) return 0;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return 1;
}

int CGLmaterialqv::setDefaultAmbient() {
  ambient = CGrgba(0.2, 0.2, 0.2, 1.0);
  return 1;
}

int CGLmaterialqv::setDefaultDiffuse() {
  diffuse = CGrgba(0.8, 0.8, 0.8, 1.0);
  return 1;
}

int CGLmaterialqv::setDefaultSpecular() {
  specular = CGrgba(0, 0, 0, 1.0);
  return 1;
}

int CGLmaterialqv::setDefaultEmission() {
  emission = CGrgba(0, 0, 0, 1.0);
  return 1;
}

int CGLmaterialqv::setDefaultShininess() {
  shininess = 0.0f;
  return 1;
}

int CGLmaterialqv::setMaterialAll2Default() {
  setDefaultAmbient();
  setDefaultDiffuse();
  setDefaultSpecular();
  setDefaultEmission();
  setDefaultShininess();
  return 1;
}

int CGLmaterialqv::setMaterial2Tissue(int index) {
  // The default path returns before tissue is assigned, so tissue still names the last preset
  // chosen.
  if (index < 1 || index > 10) return setMaterialAll2Default();
  const TissuePreset& t = kTissues[index];
  ambient = opaque(t.ambient);
  diffuse = opaque(t.diffuse);
  specular = opaque(t.specular);
  emission = opaque(t.emission);
  shininess = t.shininess;
  tissue = index;
  return 1;
}

int CGLmaterialqv::setMaterialAmbientDiffuse(CGrgba& color) {
  ambient = color;
  diffuse = color;
  return 1;
}

int CGLmaterialqv::setCurrentColorAmbt255(float r, float g, float b) {
  const Rgba c = rgb256(r, g, b, currentColor.alpha);
  // Goes to OpenGL only; the ambient member keeps its old value.
  materialColours(face, {GL_AMBIENT}, c);
  currentColour(c);
  return 1;
}

int CGLmaterialqv::setCurrentColorAmbt(DWORD packed) {
  const Rgba c = packed256(packed, currentColor.alpha);
  materialColours(face, {GL_AMBIENT}, c);
  currentColour(c);
  return 1;
}

int CGLmaterialqv::setMtColorAbmDifs255(float r, float g, float b) {
  const Rgba c = rgb256(r, g, b, currentColor.alpha);
  materialColours(face, {GL_AMBIENT_AND_DIFFUSE}, c);
  currentColour(c);
  // The members take the new red, green and blue but keep their own alpha, while OpenGL was sent
  // the alpha of currentColor.
  setRgb(ambient, c);
  setRgb(diffuse, c);
  return 1;
}

int CGLmaterialqv::setMtColorAbmDifsC(DWORD packed) {
  const Rgba c = packed256(packed, currentColor.alpha);
  materialColours(face, {GL_AMBIENT_AND_DIFFUSE}, c);
  currentColour(c);
  return 1;
}

int CGLmaterialqv::setMtColorAbmtEmsn255(float r, float g, float b) {
  // The 0 passed as alpha is dropped by setRgb, so the colour sent below carries the alpha that
  // ambient already had.
  setRgb(ambient, rgb256(r, g, b, 0));
  const Rgba c = ambient.toFloats();
  currentColour(c);
  materialColours(face, {GL_AMBIENT, GL_EMISSION}, c);
  currentColor = ambient;
  emission = ambient;
  return 1;
}

int CGLmaterialqv::setMtColorAll255(float r, float g, float b) {
  const Rgba c = rgb256(r, g, b, currentColor.alpha);
  materialColours(face, kAllColours, c);
  currentColour(c);
  return 1;
}

int CGLmaterialqv::setMtColorAllC(DWORD packed) {
  const Rgba c = packed256(packed, currentColor.alpha);
  materialColours(face, kAllColours, c);
  currentColour(c);
  return 1;
}

int CGLmaterialqv::setMtColorAll_N1_P1(float rgba[4]) {
  if (!rgba) return 0;
  // These values are not divided by 256, and the fourth is used as the material alpha. The current
  // colour below takes its alpha from currentColor instead.
  materialColours(face, kAllColours, {rgba[0], rgba[1], rgba[2], rgba[3]});
  currentColour({rgba[0], rgba[1], rgba[2], static_cast<float>(currentColor.alpha)});
  return 1;
}

int CGLmaterialqv::setMtColorAmbient256(float r, float g, float b) {
  // The alpha of currentColor survives this and passes on to ambient with the copy below.
  setRgb(currentColor, rgb256(r, g, b, 0));
  ambient = currentColor;
  const Rgba c = currentColor.toFloats();
  materialColours(face, {GL_AMBIENT}, c);
  currentColour(c);
  return 1;
}

int CGLmaterialqv::setMtColorAmbientC(DWORD packed) {
  // Here the top byte does count: 0x80 gives an alpha of 128 / 256 = 0.5.
  const Rgba c = packed256(packed, byte256(packed, 3));
  setRgb(currentColor, c);
  currentColor.alpha = c[3];
  ambient = currentColor;
  currentColour(c);
  materialColours(face, {GL_AMBIENT}, c);
  return 1;
}

CGLmaterialqv0ColorMtl::CGLmaterialqv0ColorMtl() {
  // Assigned in the body because these members belong to the base class and cannot stand in this
  // constructor's initialiser list.
  colorMaterialOn = 1;
  colorMaterialMode = GL_AMBIENT;
}

int CGLmaterialqv0ColorMtl::enableColorMaterial(int on) {
  if (on) {
    // Sends currentColor among the rest, and that is the colour the tracked parameter takes over
    // once tracking is on, in place of its stored value.
    initMaterial();
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(face, colorMaterialMode);
  } else {
    glDisable(GL_COLOR_MATERIAL);
  }
  colorMaterialOn = on;
  return 1;
}

int CGLmaterialqv0ColorMtl::enableColorMaterialDefault() {
  colorMaterialOn = 1;
  face = GL_FRONT_AND_BACK;
  colorMaterialMode = GL_AMBIENT;
  initMaterial();
  return enableColorMaterial(1);
}

int CGLmaterialqv0ColorMtl::setColorMaterialColor(DWORD packed) {
  if (!colorMaterialOn) {
    AfxMessageBox("Please enable color material first");
    return 0;
  }
  // Changes the OpenGL state alone: currentColor keeps its value, and the three-component call
  // sets the current alpha to 1.
  glColor3f(byte256(packed, 0), byte256(packed, 1), byte256(packed, 2));
  return 1;
}

int CGLmaterialqv0ColorMtl::setColorMaterialcolor255(float r, float g, float b) {
  // Unlike setColorMaterialColor, this does not look at colorMaterialOn.
  glColor3f(over256(r), over256(g), over256(b));
  return 1;
}

void CGLmaterialqv::repaintView() {
  glRepaintView(viewWindow);
}

void CGLmaterialqv::restoreColors(const CGLmaterialqv& from) {
  shininess = from.shininess;
  ambient = from.ambient;
  diffuse = from.diffuse;
  emission = from.emission;
  specular = from.specular;
}

int CGLmaterialqv::editColor(CGrgba& color, const char* title) {
  const CGrgba kept = color;
  CDlgGLColorSetting dlg;
  // The dialog gets the address of the member itself, so changes can show in the view while it is
  // open; hence the copy taken above.
  dlg.color = &color;
  dlg.viewWindow = viewWindow;
  dlg.m_strTitle = title;
  if (dlg.DoModal() == IDOK) {
    // The face changes only on OK, so cancelling has no face to restore.
    if (dlg.m_bothFaces) face = GL_FRONT_AND_BACK;
    return 1;
  }
  color = kept;
  repaintView();
  return 0;
}

int CGLmaterialqv::setMaterialAmbient(CWnd* wnd) {
  if (wnd) viewWindow = wnd;
  return editColor(ambient, "Setting material ambient: red, green and blue");
}

int CGLmaterialqv::setMaterialDiffuse(CWnd* wnd) {
  if (wnd) viewWindow = wnd;
  return editColor(diffuse, "Setting material diffuse: red, green and blue");
}

int CGLmaterialqv::setMaterialSpecular(CWnd* wnd) {
  if (wnd) viewWindow = wnd;
  return editColor(specular, "Setting material specular: red, green and blue");
}

int CGLmaterialqv::setMaterialEmission(CWnd* wnd) {
  if (wnd) viewWindow = wnd;
  return editColor(emission, "Setting material emission: red, green and blue");
}

int CGLmaterialqv::setMaterialAmbientDiffuse(CWnd* wnd) {
  if (wnd) viewWindow = wnd;
  // One dialog edits both colours, so both are kept and put back together.
  const CGrgba keptAmbient = ambient, keptDiffuse = diffuse;
  CDlgMaterialAmbientDiffuse dlg;
  dlg.ambient = &ambient;
  dlg.diffuse = &diffuse;
  dlg.viewWindow = viewWindow;
  if (dlg.DoModal() == IDOK) return 1;
  ambient = keptAmbient;
  diffuse = keptDiffuse;
  repaintView();
  return 0;
}

int CGLmaterialqv::setShininess(CWnd* wnd) {
  if (wnd) viewWindow = wnd;
  const float kept = shininess;
  CDlgNumberInput dlg;
  // The dialog is given the member's address, so the copy above is what brings the old shininess
  // back on cancel.
  dlg.number = &shininess;
  dlg.viewWindow = viewWindow;
  dlg.m_strTitle = "Shininess: 0 to 128";
  if (dlg.DoModal() == IDOK) {
    repaintView();
    return 1;
  }
  shininess = kept;
  return 0;
}
