// The OpenGL material (CGLmaterialqv <- CGLmaterialqv0ColorMtl <- CGLmaterialqv1Face): colours,
// shininess, face, current colour, colour-material tracking, additive blending, the tissue
// presets and the versioned record.
#pragma once

#include "afx/Types.h"
#include "render3d/gl/Grgba.h"

#include <GL/gl.h>

class CArchive;
class CWnd;

class CGLmaterialqv {
 public:
  CGLmaterialqv() = default;
  CGLmaterialqv(const CGLmaterialqv&) = default;
  // Takes the colours, shininess, face, window and tissue; the target keeps its current colour,
  // blending and colour-material settings.
  CGLmaterialqv& operator=(const CGLmaterialqv& other);
  virtual ~CGLmaterialqv() = default;

  // The current colour, then the four colours and the shininess of `face`, to OpenGL. 1.
  int initMaterial();
  int enableColorMaterial();
  // Additive transparent drawing while `blending` is set: blending on, depth writes off. 0,
  // touching nothing, when it is not set; disable3DBlending undoes it likewise.
  int enable3DBlending();
  int disable3DBlending();

  // The OpenGL material defaults; `tissue` stays.
  int setDefaultAmbient();
  int setDefaultDiffuse();
  int setDefaultSpecular();
  int setDefaultEmission();
  int setDefaultShininess();
  int setMaterialAll2Default();
  // Tissue preset 1..10 ("Skin" .. "Blood"); 0 and any other index give the defaults and keep
  // `tissue`. 1.
  int setMaterial2Tissue(int index);
  int setMaterialAmbientDiffuse(CGrgba& color);

  // The dialog openers: a non-null argument becomes `viewWindow` and the dialog edits this
  // material live. OK gives 1 (the colours: a checked "Front and back faces" sets `face` to
  // GL_FRONT_AND_BACK; the shininess repaints); anything else restores what was edited,
  // repaints and gives 0.
  int setMaterialAmbient(CWnd* wnd);
  int setMaterialDiffuse(CWnd* wnd);
  int setMaterialSpecular(CWnd* wnd);
  int setMaterialEmission(CWnd* wnd);
  int setMaterialAmbientDiffuse(CWnd* wnd);
  int setShininess(CWnd* wnd);
  // The shininess and the ambient, diffuse, emission and specular colours of `from`.
  void restoreColors(const CGLmaterialqv& from);

  // Colour setters: each sends OpenGL state for `face` at once. Values named 255 or 256 and the
  // bytes of packed colours (red lowest) are divided by 256; the alpha is that of
  // `currentColor` unless said.
  int setCurrentColorAmbt255(float r, float g, float b);
  int setCurrentColorAmbt(DWORD packed);
  // Also takes red, green and blue into `ambient` and `diffuse`.
  int setMtColorAbmDifs255(float r, float g, float b);
  int setMtColorAbmDifsC(DWORD packed);
  // Red, green and blue into `ambient`, which becomes the current colour, ambient and emission.
  int setMtColorAbmtEmsn255(float r, float g, float b);
  int setMtColorAll255(float r, float g, float b);
  int setMtColorAllC(DWORD packed);
  // The four values as given to every colour; the current colour takes their red, green and
  // blue. A null array gives 0.
  int setMtColorAll_N1_P1(float rgba[4]);
  // Red, green and blue into `currentColor`, which `ambient` then copies.
  int setMtColorAmbient256(float r, float g, float b);
  // All four bytes (alpha highest) into `currentColor`, which `ambient` then copies.
  int setMtColorAmbientC(DWORD packed);

  CWnd* viewWindow = nullptr;
  int tissue = 0;
  int blending = 0;
  int colorMaterialOn = 1;
  float shininess = 0.0f;
  GLenum face = GL_FRONT_AND_BACK;
  GLenum colorMaterialMode = GL_AMBIENT;
  CGrgba currentColor{0.5, 0.5, 0.5, 1.0};
  CGrgba ambient{0.2, 0.2, 0.2, 1.0};
  CGrgba diffuse{0.8, 0.8, 0.8, 1.0};
  CGrgba specular{0, 0, 0, 1.0};
  CGrgba emission{0, 0, 0, 1.0};

 protected:
  // Every member, as the copy constructor takes them.
  void copyAll(const CGLmaterialqv& other);
  // The colour dialog on `color` with `title` (see setMaterialAmbient).
  int editColor(CGrgba& color, const char* title);
  // The window repainted without erase, when there is one.
  void repaintView();
};

class CGLmaterialqv0ColorMtl : public CGLmaterialqv {
 public:
  CGLmaterialqv0ColorMtl();
  CGLmaterialqv0ColorMtl(const CGLmaterialqv0ColorMtl&) = default;
  CGLmaterialqv0ColorMtl& operator=(const CGLmaterialqv0ColorMtl&) = default;
  ~CGLmaterialqv0ColorMtl() override = default;

  using CGLmaterialqv::enableColorMaterial;
  // On: the material, then GL_COLOR_MATERIAL tracking `colorMaterialMode` of `face`; off:
  // GL_COLOR_MATERIAL disabled. Stores the switch. 1.
  int enableColorMaterial(int on);
  int enableColorMaterialDefault();
  int isColorMaterialEnable() const { return colorMaterialOn; }
  // The current colour from a packed colour while colour material is on; otherwise says so and
  // gives 0.
  int setColorMaterialColor(DWORD packed);
  int setColorMaterialcolor255(float r, float g, float b);
};

class CGLmaterialqv1Face : public CGLmaterialqv0ColorMtl {
 public:
  static constexpr int kVersion = 20020804;

  CGLmaterialqv1Face() = default;
  CGLmaterialqv1Face(const CGLmaterialqv1Face&) = default;
  CGLmaterialqv1Face& operator=(const CGLmaterialqv1Face&) = default;
  ~CGLmaterialqv1Face() override = default;

  // Stores version 20020804 and its body; loads 0 or 1 (the body of 20020408), 20020409 and
  // 20020804. 1, or 0 for another version (with a message) or a failed body; a refused or
  // cut-short record leaves the material as it was.
  int Serialize(CArchive& ar);

  // The dialog openers, each 1 after OK, else 0 with the window repainted. Colour material
  // restores its switch, face and mode; the parameters restore the shininess and the four
  // colours; transparency restores `blending` and the alpha of `currentColor`; tissue presets
  // chosen stay either way.
  int setColorMaterial(CWnd* wnd);
  int setMaterialParameters(CWnd* wnd);
  int setTissueSelectDlg(CWnd* wnd);
  int setTransparency(CWnd* wnd);

 protected:
  // The bodies of the three versions, each 1 or 0 after a file error; a load changes the
  // material only when the whole body was read.
  int serialize20020408(CArchive& ar);
  int serialize20020409(CArchive& ar);
  int serialize20020804(CArchive& ar);

 private:
  int serializeBody(CArchive& ar, int version);
};
