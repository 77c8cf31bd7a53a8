// The stimulus objects: their set-ups, projections and drawing.
#include "render3d/gl/GLObject.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Specular front material with shininess 50, light 0 directional from 1, 1, 1; lighting,
// light 0 and the depth test on.
void litSetUp() {
  const GLfloat specular[4] = {1, 1, 1, 1};
  const GLfloat position[4] = {1, 1, 1, 0};
  glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT, GL_SHININESS, 50);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);
}

// A box 3 high or wide around the origin, stretched along the window's longer side.
void orthoBox(int width, int height, double zNear, double zFar) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A side of 0 (a window shrunk to nothing) counts as 1, so that the box stays finite: with a
  // height of 0 the width alone gives the aspect, as in the perspective below.
  const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
  if (h < w)
    glOrtho(-1.5 * w / h, 1.5 * w / h, -1.5, 1.5, zNear, zFar);
  else
    glOrtho(-1.5, 1.5, -1.5 * h / w, 1.5 * h / w, zNear, zFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// The aspect of a window: the width alone when the height is 0.
double aspectOf(int width, int height) {
  return height == 0 ? static_cast<double>(width) : static_cast<double>(width) / height;
}

// A perspective of `angle` degrees, near 0.001 and far 100; the modelview matrix is selected,
// not reset.
void perspective(int width, int height, double angle) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(angle, aspectOf(width, height), 0.001, 100);
  glMatrixMode(GL_MODELVIEW);
}

// The torus's camera: at 0, 0, 10 looking at the origin, y up, on a reset modelview.
void torusCamera() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
}

}  // namespace

void drawQuadric(GLenum style, GLenum normals, const std::function<void(GLUquadric*)>& draw) {
  GLUquadric* q = gluNewQuadric();
  if (!q) return;
  gluQuadricDrawStyle(q, style);
  gluQuadricNormals(q, normals);
  draw(q);
  gluDeleteQuadric(q);
}

void glDrawCube(double x, double y, double z, double h) {
  struct Face {
    double n[3];
    double v[4][3];
  };
  const Face faces[6] = {
      {{1, 0, 0}, {{x + h, y + h, z + h}, {x + h, y - h, z + h}, {x + h, y - h, z - h}, {x + h, y + h, z - h}}},
      {{-1, 0, 0}, {{x - h, y - h, z + h}, {x - h, y + h, z + h}, {x - h, y + h, z - h}, {x - h, y - h, z - h}}},
      {{0, 1, 0}, {{x + h, y + h, z + h}, {x - h, y + h, z + h}, {x - h, y + h, z - h}, {x + h, y + h, z - h}}},
      {{0, -1, 0}, {{x - h, y - h, z + h}, {x + h, y - h, z + h}, {x + h, y - h, z - h}, {x - h, y - h, z - h}}},
      {{0, 0, 1}, {{x + h, y + h, z + h}, {x - h, y + h, z + h}, {x - h, y - h, z + h}, {x + h, y - h, z + h}}},
      {{0, 0, -1}, {{x - h, y + h, z - h}, {x + h, y + h, z - h}, {x + h, y - h, z - h}, {x - h, y - h, z - h}}},
  };
  for (const Face& f : faces) {
    glBegin(GL_POLYGON);
    glNormal3dv(f.n);
    for (const auto& v : f.v) glVertex3dv(v);
    glEnd();
  }
}

int CGLObject::keyDown(unsigned int) { return 0; }
int CGLObject::reshape(int, int) { return 0; }
int CGLObject::init() { return 0; }
int CGLObject::draw() { return 0; }

int CGLObject1Circle::reshape(int width, int height) {
  orthoBox(width, height, -60, 60);
  return 1;
}

int CGLObject1Circle::draw() {
  glShadeModel(GL_FLAT);
  glPushMatrix();
  glColor3d(color.red, color.green, color.blue);
  glBegin(GL_LINE_LOOP);
  for (int i = 0; i < 100; ++i) {
    const double t = i * 6.28 / 100;
    glVertex2d(std::cos(t), std::sin(t));
  }
  glEnd();
  glPopMatrix();
  glFlush();
  return 1;
}

int CGLObject1Cube::reshape(int width, int height) {
  orthoBox(width, height, -60, 60);
  return 1;
}

int CGLObject1Cube::init() {
  litSetUp();
  glClearColor(0, 0, 0, 0);
  glShadeModel(GL_FLAT);
  return 1;
}

int CGLObject1Cube::draw() {
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1, 1, 0.5f);
  glPushMatrix();
  glDrawCube(0, 0, 0, 0.5);
  glPopMatrix();
  glFlush();
  return 1;
}

int CGLObject1Cylinder::reshape(int width, int height) {
  orthoBox(width, height, -10, 10);
  return 1;
}

int CGLObject1Cylinder::init() {
  glClearColor(0, 0, 0, 0);
  glShadeModel(GL_SMOOTH);
  litSetUp();
  return 1;
}

int CGLObject1Cylinder::draw() {
  glShadeModel(GL_FLAT);
  glPushMatrix();
  const double base = wideBase ? 0.25 : 0.0;
  drawQuadric(GLU_FILL, GLU_FLAT, [&](GLUquadric* q) { gluCylinder(q, base, 0.5, 1.0, 15, 5); });
  glPopMatrix();
  return 1;
}

int CGLObject1Disk::reshape(int width, int height) {
  perspective(width, height, 60);
  return 1;
}

int CGLObject1Disk::draw() {
  glPushMatrix();
  drawQuadric(GLU_LINE, GLU_NONE, [](GLUquadric* q) { gluDisk(q, 0, 1.0, 20, 4); });
  glPopMatrix();
  return 1;
}

int CGLObject1Rect::reshape(int width, int height) {
  perspective(width, height, 60);
  return 1;
}

int CGLObject1Rect::draw() {
  glShadeModel(GL_FLAT);
  glPushMatrix();
  glRectf(-1, -1, 1, 1);
  glPopMatrix();
  glFlush();
  return 1;
}

int CGLObject1Sphere::reshape(int width, int height) {
  orthoBox(width, height, -10, 10);
  return 1;
}

int CGLObject1Sphere::init() {
  glClearColor(0, 0, 0, 0);
  glShadeModel(GL_SMOOTH);
  litSetUp();
  return 1;
}

int CGLObject1Sphere::draw() {
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(0.5f, 0.5f, 0.5f);
  glPushMatrix();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  glShadeModel(GL_SMOOTH);
  drawQuadric(GLU_FILL, GLU_SMOOTH, [](GLUquadric* q) { gluSphere(q, 0.2, 25, 25); });
  glPopMatrix();
  glPopMatrix();
  glFlush();
  return 1;
}

CGLObject1Torus::~CGLObject1Torus() {
  if (displayList) glDeleteLists(displayList, 1);
}

int CGLObject1Torus::keyDown(unsigned int key) {
  switch (key) {
    case 'I':
    case 'i':
      torusCamera();
      break;
    case 'X':
    case 'x':
      glMatrixMode(GL_MODELVIEW);
      glRotatef(30, 1, 0, 0);
      break;
    case 'Y':
    case 'y':
      glMatrixMode(GL_MODELVIEW);
      glRotatef(30, 0, 1, 0);
      break;
    default:
      break;
  }
  return 1;
}

int CGLObject1Torus::reshape(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A window of height 0 takes its width as the aspect, as the other objects do.
  const float aspect = height == 0 ? static_cast<float>(width) : static_cast<float>(width) / static_cast<float>(height);
  gluPerspective(30, aspect, 1, 100);
  torusCamera();
  return 1;
}

int CGLObject1Torus::init() {
  // The scene calls init before every frame: the torus is compiled once and kept.
  if (!displayList || !glIsList(displayList)) {
    displayList = glGenLists(1);
    glNewList(displayList, GL_COMPILE);
    constexpr double twoPi = 2 * std::numbers::pi;
    for (int i = 0; i < 8; ++i) {
      glBegin(GL_QUAD_STRIP);
      for (int j = 0; j <= 25; ++j) {
        for (int k = 1; k >= 0; --k) {
          const double s = (j % 25) * twoPi / 25;
          const double t = (((i + k) % 8) + 0.5) * twoPi / 8;
          glVertex3d(std::cos(s) * (1 + 0.1 * std::cos(t)), std::sin(s) * (1 + 0.1 * std::cos(t)), 0.1 * std::sin(t));
        }
      }
      glEnd();
    }
    glEndList();
  }
  glShadeModel(GL_FLAT);
  glClearColor(0, 0, 0, 0);
  return 1;
}

int CGLObject1Torus::draw() {
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1, 1, 1);
  glCallList(displayList);
  glFlush();
  return 1;
}
