// The sphere and line marks.
#include "render3d/gl/GLShapes.h"

#include "render3d/gl/GLObject.h"

#include <GL/glu.h>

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
  const double b[3] = {x + dx * length, y + dy * length, z + dz * length};
  glDrawSegment(GL_LINES, a, b, width);
  return 1;
}
