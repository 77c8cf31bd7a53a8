// Small immediate-mode marks drawn into the current compatibility context: a GLU sphere and
// straight lines whose vertices carry themselves as normals. The cube is glDrawCube
// (GLObject.h).
#pragma once

#include <GL/gl.h>

// Pushes the matrix, sets smooth shading, translates to (x, y, z) and draws a filled GLU
// sphere of radius r with smooth normals, 15 slices and 10 stacks; pops the matrix. 1.
int glDrawSphere(double x, double y, double z, double r);

// Sets the line width and draws `mode` (GL_LINES, GL_LINE_LOOP, ...) through a and b, each
// vertex also given as its own normal.
void glDrawSegment(GLenum mode, const double a[3], const double b[3], double width);

// A line of `width` from (x, y, z) to (x, y, z) + length * (dx, dy, dz), each vertex its own
// normal. 1.
int drawGLVectorLine(double x, double y, double z, double dx, double dy, double dz, double length, double width);

// The twelve edges of the box x0 .. x1, y0 .. y1, z0 .. z1 as four line loops, each vertex also
// given as its own normal: the faces z1 and z0, then y1 and y0. The float form walks the y faces
// from their z1 edge, the double form from their z0 edge.
void glDrawBoxEdges(float x0, float x1, float y0, float y1, float z0, float z1);
void glDrawBoxEdges(double x0, double x1, double y0, double y1, double z0, double z1);
