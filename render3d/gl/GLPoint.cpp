// The OpenGL point style.
#include "render3d/gl/GLPoint.h"

#include "afx/Archive.h"
#include "render3d/gl/DlgGLLocationSetting.h"
#include "render3d/gl/GLRecordFile.h"
#include "render3d/gl/GLViewRepaint.h"

#include <GL/gl.h>

#include <algorithm>

int CGLPoint::getGLPointSizeRange(int& min, int& max) {
  // OpenGL holds this range as floats; the integer query rounds each bound to a whole number.
  GLint range[2] = {0, 0};
  glGetIntegerv(GL_POINT_SIZE_RANGE, range);
  min = range[0];
  max = range[1];
  return 1;
}

// Needs a current OpenGL context, because the range is asked for on each call. With a range of 1
// to 64, a size of 0.5 is stored as 1 and 100 as 64. OpenGL itself sees the new size only at the
// next initGLPoint.
int CGLPoint::setPointSize(float size) {
  int min = 0, max = 0;
  getGLPointSizeRange(min, max);
  if (size < static_cast<float>(min)) size = static_cast<float>(min);
  pointSize = std::min(size, static_cast<float>(max));
  return 1;
}

int CGLPoint::initGLPoint() {
  if (smooth)
    glEnable(GL_POINT_SMOOTH);
  else
    glDisable(GL_POINT_SMOOTH);
  glPointSize(pointSize);
  return 1;
}

int CGLPointqv::serialize(CArchive& ar) {
  // Unlike the colour and point records, a file error goes to the caller.
  if (ar.IsStoring()) {
    ar << smooth << pointSize;
    return 1;
  }
  // Both values go through locals, so an exception at the second read leaves neither field
  // changed.
  int s = 0;
  float size = 0;
  ar >> s >> size;
  smooth = s;
  pointSize = size;
  return 1;
}

int CGLPointqv::setGLPoint(CWnd* wnd) {
  int min = 0, max = 0;
  getGLPointSizeRange(min, max);
  min = std::clamp(min, 1, 100);
  max = std::clamp(max, 1, 100);
  const CGLPoint kept = *this;
  CDlgPointSet dlg;
  dlg.glPoint = this;
  dlg.viewWindow = wnd;
  dlg.m_strSizeLabel.Format("Size(%d - %d)", min, max);
  // The cast drops the fraction: a size of 4.7 is offered as 4.
  dlg.m_size = static_cast<int>(pointSize);
  dlg.m_smooth = smooth;
  if (dlg.DoModal() == IDOK) return 1;
  pointSize = kept.pointSize;
  smooth = kept.smooth;
  glRepaintView(wnd);
  return 0;
}
