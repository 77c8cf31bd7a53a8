// One fixed-function OpenGL light (CGLightqv <- CGLightqv1Process <- CGLightqv2File <-
// CGLightqvx) with its untagged record, and the light model that the lights of a view share.
#pragma once

#include "render3d/gl/Grgba.h"

#include <GL/gl.h>

class CArchive;
class CWnd;

class CGLightqv {
 public:
  CGLightqv() = default;
  CGLightqv(const CGLightqv&) = default;
  CGLightqv& operator=(const CGLightqv&) = default;
  virtual ~CGLightqv() = default;

  // Index 0..7 drives GL_LIGHT0..GL_LIGHT7; any other index gives 0 and changes nothing.
  int setLightID(unsigned int index);
  // Stores the switch and applies the light at once.
  int setLightOn(int on);
  // Applies the light to OpenGL: when off, only disables it; a spot light is applied as a
  // positional one (w 1) while `positionW` keeps its value. 1.
  int enableLight();
  int setSpotDefault();

  // The dialog openers: a non-null argument becomes `viewWindow`, the dialog edits this light
  // live, and anything but OK restores what it edited. The colours and the position repaint the
  // window and give 1 in every case (the position restores x, y, z but keeps w); the spot
  // direction gives 1 after OK, else 0.
  int setLightAmbient(CWnd* wnd);
  int setLightDiffuse(CWnd* wnd);
  int setLightSpecular(CWnd* wnd);
  int setLightPosition(CWnd* wnd);
  int setLightSpotDirect(CWnd* wnd);

  CWnd* viewWindow = nullptr;
  int lightOn = 1;
  float positionW = 0.0f;
  CGrgba ambient{0, 0, 0, 1};
  CGrgba diffuse{1, 1, 1, 1};
  CGrgba specular{1, 1, 1, 1};
  CGxyz position{0, 0, 1};
  int spotEnabled = 0;
  CGxyz spotDirection{0, 0, -1};
  float spotExponent = 0.0f;
  float spotCutoff = 180.0f;
  float constantAttenuation = 1.0f;
  float linearAttenuation = 0.0f;
  float quadraticAttenuation = 0.0f;
  GLenum lightId = GL_LIGHT0;

 protected:
  // The colour dialog on `color` with `title`; anything but OK restores it. The window is
  // repainted. 1.
  int editLightColor(CGrgba& color, const char* title);
  int enableAmbientLight();
  int enableDiffuseLight();
  int enableSpecularLight();
  // x, y, z of `position` with `positionW`.
  int enableNewPosition();
  // 0, sending nothing, when the light is off.
  int enableLightAttenuation();
  int enableSpotLight();
};

class CGLightqv1Process : public CGLightqv {
 public:
  CGLightqv1Process() = default;
  CGLightqv1Process(const CGLightqv1Process&) = default;
  CGLightqv1Process& operator=(const CGLightqv1Process&) = default;
  ~CGLightqv1Process() override = default;

  CGxyz areaTranslation;
  CGxyz areaRotation;  // degrees about x, y and z

 protected:
  // The location dialog on `areaTranslation`: 1 after OK; otherwise it is restored, the window
  // repainted and 0.
  int moveLight();
  // Translates by `areaTranslation`, then turns about x, y and z by `areaRotation`. 1.
  int rlocatePosition();
};

class CGLightqv2File : public CGLightqv1Process {
 public:
  CGLightqv2File() = default;
  CGLightqv2File(const CGLightqv2File&) = default;
  CGLightqv2File& operator=(const CGLightqv2File&) = default;
  ~CGLightqv2File() override = default;

  // The light record: attenuations, cut-off, w, light id, colours and points. 1, or 0 after a
  // file error, a failed nested record or a stored light id outside GL_LIGHT0..GL_LIGHT7; a
  // refused or cut-short record leaves the light as it was.
  int serialize(CArchive& ar);
};

class CGLightqvx : public CGLightqv2File {
 public:
  CGLightqvx() = default;
  CGLightqvx(const CGLightqvx&) = default;
  CGLightqvx& operator=(const CGLightqvx&) = default;
  ~CGLightqvx() override = default;
};

class CLightModel {
 public:
  CLightModel() = default;
  CLightModel(const CLightModel&) = default;
  CLightModel& operator=(const CLightModel&) = default;
  virtual ~CLightModel() = default;

  // Ambient, local viewer and two-sided lighting to OpenGL. 1.
  int apply();
  // alpha, blue, green, red of `ambient` (float64), `localViewer`, `twoSide` (int32). 1, or 0
  // after a file error; a record cut short throws and leaves the model as it was.
  int serialize(CArchive& ar);

  double ambient[4] = {0.2, 0.2, 0.2, 1.0};  // red, green, blue, alpha
  int localViewer = 0;
  int twoSide = 0;
};
