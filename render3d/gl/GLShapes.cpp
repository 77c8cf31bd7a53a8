// The sphere and line marks.
#include "render3d/gl/GLShapes.h"

#include "render3d/gl/GLObject.h"

#include <GL/glu.h>

// Draws spheres, segments and box outlines in immediate mode into the current context. The vector
// line works out its end point and hands over to the segment function. Both box functions fill a
// table of four loops for one template, which takes the type-specific vertex calls as a lambda.
// The line width and shading model set here stay set after the calls return.
int glDrawSphere(double x, double y, double z, double r) {
  glPushMatrix();
  glShadeModel(GL_SMOOTH);
  glTranslated(x, y, z);
  drawQuadric(GLU_FILL, GLU_SMOOTH, [&](GLUquadric* q) { gluSphere(q, r, 15, 10); });
  glPopMatrix();
  return 1;
}

void glDrawSegment(GLenum mode, const double a[3], const double b[3], double width) {
  glLineWidth(static_cast<GLfloat>(width));
  glBegin(mode);
  glNormal3dv(a);
  glVertex3dv(a);
  glNormal3dv(b);
  glVertex3dv(b);
  glEnd();
}

int drawGLVectorLine(double x, double y, double z, double dx, double dy, double dz, double length, double width) {
  const double a[3] = {x, y, z};
  // The direction is not normalised, so it scales the line too: (0, 0, 2) with length 5 ends 10
  // above z.
  const double b[3] = {x + dx * length, y + dy * length, z + dz * length};
  glDrawSegment(GL_LINES, a, b, width);
  return 1;
}

namespace {

template <class T, class Vertex>
void lineLoops(const T (&loops)[4][4][3], Vertex&& vertex) {
  for (const auto& loop : loops) {
    glBegin(GL_LINE_LOOP);
    for (const T* v : loop) vertex(v);
    glEnd();
  }
}

}  // namespace

void glDrawBoxEdges(float x0, float x1, float y0, float y1, float z0, float z1) {
  // Four loops give 16 segments for 12 edges: the y faces add the four edges along z and draw the
  // four along x a second time.
  const float loops[4][4][3] = {
      {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},
      {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}},
      {{x0, y1, z1}, {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}},
      {{x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}},
  };
  lineLoops(loops, [](const float* v) {
    glNormal3fv(v);
    glVertex3fv(v);
  });
}

void glDrawBoxEdges(double x0, double x1, double y0, double y1, double z0, double z1) {
  const double loops[4][4][3] = {
      {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},
      {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}},
      {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}},
      {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
  };
  lineLoops(loops, [](const double* v) {
    glNormal3dv(v);
    glVertex3dv(v);
  });
}
