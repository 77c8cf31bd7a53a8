// The stimulus objects a GL scene holds and shows one at a time: a circle outline, a lit cube,
// a cone or truncated cone, a disk outline, a square, a lit sphere and a torus. Each sets up
// its own OpenGL state and projection on the current compatibility context.
#pragma once

#include "render3d/gl/Grgba.h"

#include <GL/gl.h>

#include <functional>

struct GLUquadric;

// The axis-aligned cube centred on x, y, z with half edge `half`: six polygons with outward
// normals, in the order +x, -x, +y, -y, +z, -z.
void glDrawCube(double x, double y, double z, double half);

// A quadric of the given style and normals made for one drawing, `draw(quadric)`; nothing is
// drawn when no quadric can be made.
void drawQuadric(GLenum style, GLenum normals, const std::function<void(GLUquadric*)>& draw);

class CGLObject {
 public:
  CGLObject() = default;
  CGLObject(const CGLObject&) = delete;
  CGLObject& operator=(const CGLObject&) = delete;
  virtual ~CGLObject() = default;

  // Each returns 0 and does nothing here. A nonzero `reshape` tells the scene that the object
  // set the projection itself.
  virtual int keyDown(unsigned int key);
  virtual int reshape(int width, int height);
  virtual int init();
  virtual int draw();

  CGrgba color{1, 0, 1, 1};  // the circle's
};

class CGLObject1Circle : public CGLObject {
 public:
  int reshape(int width, int height) override;
  // A closed loop of 100 points on the unit circle in `color`.
  int draw() override;
};

class CGLObject1Cube : public CGLObject {
 public:
  int reshape(int width, int height) override;
  int init() override;
  int draw() override;
};

class CGLObject1Cylinder : public CGLObject {
 public:
  int reshape(int width, int height) override;
  int init() override;
  int draw() override;

  int wideBase = 1;  // 1: base radius 0.25; 0: a cone
};

class CGLObject1Disk : public CGLObject {
 public:
  int reshape(int width, int height) override;
  int draw() override;
};

class CGLObject1Rect : public CGLObject {
 public:
  int reshape(int width, int height) override;
  int draw() override;
};

class CGLObject1Sphere : public CGLObject {
 public:
  int reshape(int width, int height) override;
  int init() override;
  int draw() override;
};

class CGLObject1Torus : public CGLObject {
 public:
  // Deletes the display list (on the context current then).
  ~CGLObject1Torus() override;
  // "I" resets the view, "X" and "Y" turn it by 30 degrees (either case); 1 for every key.
  int keyDown(unsigned int key) override;
  int reshape(int width, int height) override;
  // Compiles the torus into `displayList` the first time; later calls reuse it.
  int init() override;
  int draw() override;

  GLuint displayList = 0;
};
