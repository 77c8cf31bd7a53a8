// The OpenGL scene that draws a list of stimulus objects instead of geometry of its own, one
// concern per layer: CGLqv (context, projection, object list) <- CGLqv1BasicShapes (shapes) <-
// CGLqv2Operator <- CGLqv5Light (lights) <- CGLqv6Materials (material) <- CGLqv7Blending <-
// CGLqvx (world motion, scene rendering), under which a key-driven data view
// (CGLqvx1DigitalData) and a one-stimulus view (CGLqvx1Stim).
//
// The rendering context is a framebuffer on the program's shared compatibility context, as for
// the views of GL4d.h; the frame reaches the window through glSwapBuffers.
#pragma once

#include "afx/Object.h"
#include "render3d/gl/GL4d.h"
#include "render3d/gl/GLObject.h"
#include "render3d/gl/GLSceneLayers.h"
#include "render3d/gl/GLightqv.h"
#include "render3d/gl/GLmaterialqv.h"
#include "render3d/gl/Grgba.h"

#include <GL/gl.h>

#include <memory>

class CGLqv : public CObject {
 public:
  static constexpr int kMaxObjects = 100;

  CGLqv();
  CGLqv(const CGLqv&) = delete;
  CGLqv& operator=(const CGLqv&) = delete;
  // Deletes every object held and the rendering context.
  ~CGLqv() override;

  // 1 when a pixel format was set for a live device context, else 0; no messages.
  int setWindowPixelFormat(HDC hdc);
  // Makes the shared context current with this scene's framebuffer of the DC's size; 0 without
  // a shared context.
  int createViewGLContext(HDC hdc);
  int killGLCurrentContext();
  // The frame into the DC (or the client area of `viewWindow`); 1 when it was painted.
  int glSwapBuffers(HDC hdc);
  // `init` of the first object held among the first `objectCount` slots only. 1.
  int init();
  // `keyDown` of every object held. 0.
  int keyDown(unsigned int key);
  // The first object whose `reshape` answers nonzero sets the projection; without one the
  // scene's viewport and perspective. 1.
  int reshape(int width, int height);
  // Unprojects the window point at depths 0 and 1; "Unproject error" for each failure. 1.
  int mouseLeftButtonDown(int x, int y);
  int setClearColor255(float red, float green, float blue, float alpha);

  CWnd* viewWindow = nullptr;
  CGxyz rotation{0, 0, 0};
  CGxyz translation{0, 0, 0};
  double clearDepth = 0.0;
  CGrgba clearColor{0, 0, 0, 0};
  int pixelFormat = 0;
  HGLRC renderContext = nullptr;
  CGLObject* objects[kMaxObjects] = {};
  int objectCount = 0;

 protected:
  // The clear colour and depth (1, the far plane, while `clearDepth` is 0), then both buffers
  // cleared. 1.
  int initClear();
  int setViewport(int w, int h);
  // 45 degrees, near 1, far 512; then the modelview identity.
  int setPerspective(int w, int h);
  // Half-width 50 in the shorter direction, near -1, far 1; the modelview selected.
  int setOrthography(int w, int h);

 private:
  // The framebuffer and the frame read-back of the view base, which this scene uses.
  std::unique_ptr<CGL4d> surface_;
};

class CGLqv1BasicShapes : public CGLqv {
 public:
  int drawCylinder(double x, double y, double z, double base, double top, double height);
  int drawDisk(double x, double y, double z, double inner, double outer);
  int drawDiskPartial(double x, double y, double z, double inner, double outer, double start, double sweep);
  int drawRect(float x1, float y1, float x2, float y2);
  int drawSphere(double x, double y, double z, double radius);

 protected:
  int drawCube(double x, double y, double z, double half);
};

class CGLqv2Operator : public CGLqv1BasicShapes {};

// The lights of the scene: enableAllLight answers 0 while lighting is off, setAllLightOn the
// switch, the current light's openers 0 without one.
class CGLqv5Light : public glscene::LightLayer<CGLqv2Operator, CGLightqv, glscene::kSceneLights> {};

// The material of the scene; the colour-material dialog answers 1 even when cancelled.
class CGLqv6Materials : public glscene::MaterialLayer<CGLqv5Light, CGLmaterialqv, 1> {};

class CGLqv7Blending : public CGLqv6Materials {
 private:
  // Source alpha over one minus source alpha. 1.
  int initBlending();
};

class CGLqvx : public CGLqv7Blending {
 public:
  CGLqvx();

  CGxyz getRotateValue() const { return rotation; }
  int setRotateValue(double x, double y, double z);
  int setRotateBoolean(int x, int y, int z);
  // The rotation dialog; cancel restores the angles and repaints. 1 after OK.
  int rotateWorld();
  // The translation dialog; cancel restores the translation. 1 after OK.
  int moveWorld();

  int useRotX = 1;
  int useRotY = 1;
  int useRotZ = 1;

 protected:
  // Rotations about x, y, z by their flags; angles above 360 are then reduced by 360. 1.
  int worldRotation();
  int worldTranslation();
  // Lights (when on) and material, then the objects under the world transform. 1.
  int renderScene();
};

class CGLqvx1DigitalData : public CGLqvx {
 public:
  CGLqvx1DigitalData();

  // Esc, Page Up/Down and the arrows turn the world in steps of 10 degrees. 1 for every key.
  int keyRotate(unsigned int key);
};

class CGLqvx1Stim : public CGLqvx {
 public:
  // Lighting off, the sphere selected.
  CGLqvx1Stim();

  int setStimType(unsigned int type);
  // The object for `stimType` into slot 0 (replacing what was there), initialised; "Unsupported
  // stimulation type" leaves the slot empty. 1.
  int initStimOpenGL();
  // Clears, then `init` and `draw` of every object held under the world transform. 1.
  int drawStim();

  int stimType = 2;
};
