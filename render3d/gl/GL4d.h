// The base of the OpenGL views that keep their own rendering context, one concern per layer:
// CGL4d (context, projection, clear colour) <- CGL4d1Light (lights) <- CGL4d2Material (material)
// <- CGL4d3Operator (world rotation and translation) <- CGL4d4Data (depth settings) <-
// CGL4d5Display (frame, view distance, picking) <- CGL4d6File (settings record) <- CGL4dqv.
//
// Every view draws on the program's one OpenGL compatibility context (the current provider of
// the Direct3D layer). A view's "rendering context" is a framebuffer of its window's client size
// on that context; glSwapBuffers reads the frame back and paints it into the window.
#pragma once

#include "afx/Object.h"
#include "render3d/gl/GLightqv.h"
#include "render3d/gl/GLSceneLayers.h"
#include "render3d/gl/GLmaterialqv.h"
#include "render3d/gl/Grgba.h"

#include <GL/gl.h>

class CArchive;
class CWnd;
class CDlgLightsCtl;
struct HDC__;
typedef HDC__* HDC;
struct HWND__;
typedef HWND__* HWND;
// A view's rendering context: its framebuffer on the shared context (defined in GL4d.cpp).
struct HGLRC__;
typedef HGLRC__* HGLRC;

class CGL4d : public CObject {
 public:
  CGL4d();
  CGL4d(const CGL4d&) = delete;
  CGL4d& operator=(const CGL4d&) = delete;
  ~CGL4d() override;

  // There is one pixel format (RGBA 8 bits each, depth 24, stencil 8): format 1 for any live
  // device context; without one "OpenGL: set pixel format error" and 0.
  int setWindowPixelFormat(HDC hdc);
  // Makes the shared context current and the view's framebuffer (of the DC's size) the target;
  // "Create context error" without a context or framebuffer, "Make current context error" when
  // the context cannot be made current (the framebuffer is kept).
  int createViewGLContext(HDC hdc);
  // As createViewGLContext without a context; otherwise makes it current again, following the
  // DC's size.
  int setViewGLContextCurrent(HDC hdc);
  // Releases the view's framebuffer and leaves the default one bound. 1.
  int killGLCurrentContext();
  // glFinish, then the frame into the DC (bottom-up rows, as OpenGL reads them); without a live
  // DC into the client area of `viewWindow`. 1 when it was painted.
  int glSwapBuffers(HDC hdc);
  // Projection and viewport for a client area; a height of 0 counts as 1. 1.
  int reshape(int width, int height);
  int setClearColor255(float red, float green, float blue, float alpha);
  // The colour chooser: 1 after OK, 0 after cancel.
  int setClearColor();
  int showBitplaneInfo(HDC hdc);
  int showGLImplementInfo(HDC hdc);
  virtual int mouseLeftButtonDown(int x, int y);

  CWnd* viewWindow = nullptr;
  double reservedValue = 0.0;
  CGrgba clearColor{0, 0, 0, 0};
  int pixelFormat = 0;
  HGLRC renderContext = nullptr;
  double viewport[4] = {0, 0, 0, 0};  // x, y, width, height
  double fieldOfView = 45.0;
  double nearPlane = 1.0;
  double farPlane = 1024.0;
  double aspectRatio = 1.0;
};

// The lights of the view base: enableAllLight and setAllLightOn answer 1 whatever the switch,
// the current light's openers 1 without a light; the light dialog names the light it edits.
class CGL4d1Light : public glscene::LightLayer<CGL4d, CGLightqvx, glscene::kViewLights> {
 public:
  // The modal light-model dialog with `window` (which becomes `viewWindow` when not null);
  // anything but OK restores the model. 1.
  int setLightModel(CWnd* window);
  using LightLayer::setLightModel;

 protected:
  // The light-model dialog with the given window; true after OK.
  bool runLightModelDialog(CWnd* window);
};

// The material of the view base, with both faces; a cancelled colour-material dialog answers 0.
class CGL4d2Material : public glscene::MaterialLayer<CGL4d1Light, CGLmaterialqv1Face, 0> {
 public:
  int setMaterialAmbientDiffuse(CWnd* window);
  int setMaterialDefault(CWnd* window);

  int reservedFlag = 0;
};

class CGL4d3Operator : public CGL4d2Material {
 public:
  CGL4d3Operator();
  ~CGL4d3Operator() override = default;

  int getRotate(double& x, double& y, double& z) const;
  int getTranslate(double& x, double& y, double& z) const;
  CGxyz getRotateValue() const { return rotation; }
  int setRotateValue(double x, double y, double z);
  int setTranslate(double x, double y, double z);
  int setRotateBoolean(int x, int y, int z);
  // Esc, Page Up/Down and the arrows turn the world in steps of 10 degrees. Always 0.
  int keyRotate(unsigned int key);
  int rotateWorld();
  int moveWorld();

  int useRotX = 1;
  int useRotY = 1;
  int useRotZ = 1;
  GLenum depthFunction = GL_LEQUAL;
  int depthTest = 1;
  CGxyz rotation{0, 0, 0};
  CGxyz translation{0, 0, -1.0};

 protected:
  // Rotations about x, y, z by their flags; angles above 360 are then reduced by 360. 1.
  int worldRotation();
  int worldTranslation();
};

class CGL4d4Data : public CGL4d3Operator {
 public:
  CGL4d4Data();
  ~CGL4d4Data() override = default;

  bool isInitialized() const { return initialized; }
  // The modal depth dialog on this view: 1 after OK.
  int setDepthTest(CWnd* window);

  bool initialized = false;
};

class CGL4d5Display : public CGL4d4Data {
 public:
  CGL4d5Display();
  ~CGL4d5Display() override;

  // Depth test (with `depthFunction`), smoothing, normalised normals, clear colour; sets
  // `initialized`. 1.
  int glqvInit();
  // Pushes the matrix, clears, translates, lights, rotates. 1.
  int beginGLqv();
  // Flushes and pops the matrix. 1.
  int endGLqv();
  float getViewDistance() const { return static_cast<float>(translation.z); }
  int setViewDistanceZ(float z);
  int addViewDistanceZ(float d);
  // A tenth of the distance added (farther nonzero) or taken away.
  int doubleViewDistance(int farther);
  int setFitViewRange(int fit);
  // A buffer of n GLuints (the kept one when its length is n); null for n <= 0 or with
  // "Not enough memory!".
  GLuint* getPickBuffer(int n);
  int cleanPickingBuffer();
  // Selection picking in a window of width x height (each at least 1) centred on (x, y) counted
  // from the window's top; the select buffer, or null without one.
  GLuint* glqvPickBegin(int n, double x, double y, double width, double height);
  // Back to the saved render mode and projection; the hit count (-1 when the buffer overflowed).
  int glqvPickEnd();

  int fitViewRange = 0;
  GLuint* pickBuffer = nullptr;
  int pickBufferSize = 0;
  GLint savedRenderMode = GL_RENDER;
};

class CGL4d6File : public CGL4d5Display {
 public:
  CGL4d6File() = default;
  ~CGL4d6File() override = default;

  // The untagged settings record. Loading creates the material and lights the record holds,
  // keeps at most eight lights, and changes the view only when the whole record was read. 1, or
  // 0 after a file error (with "3VOzE file could not be opened ") or a refused nested record.
  int serialize(CArchive& ar);
};

class CGL4dqv : public CGL4d6File {
 public:
  CGL4dqv() = default;
  ~CGL4dqv() override = default;
};

namespace glview {
// A frame of 32-bit BGRA pixels, rows packed, the bottom row first (as glReadPixels gives them),
// painted at the top left of the DC, or without a live DC of the window's client area. 1 when
// it was painted.
int paintFrame(HDC hdc, CWnd* window, const void* bgraBottomUp, int width, int height);
// The window presenter of the Direct3D layer's offscreen swap chains: the frame into the window.
void presentToWindow(HWND window, const void* bgraBottomUp, int width, int height);
}  // namespace glview
