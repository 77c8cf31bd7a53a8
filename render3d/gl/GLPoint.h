// The OpenGL point style (smoothing and size) and its record.
#pragma once

class CArchive;
class CWnd;

class CGLPoint {
 public:
  CGLPoint() = default;
  CGLPoint(const CGLPoint&) = default;
  CGLPoint& operator=(const CGLPoint&) = default;
  virtual ~CGLPoint() = default;

  float getPointSize() const { return pointSize; }
  // The current context's supported point sizes, as two integers. 1.
  int getGLPointSizeRange(int& min, int& max);
  // Stores size held inside the supported range. 1.
  int setPointSize(float size);
  // Point smoothing on or off by `smooth`, and the point size, to OpenGL. 1.
  int initGLPoint();

  int smooth = 0;
  float pointSize = 4.0f;
};

class CGLPointqv : public CGLPoint {
 public:
  CGLPointqv() = default;
  CGLPointqv(const CGLPointqv&) = default;
  CGLPointqv& operator=(const CGLPointqv&) = default;
  ~CGLPointqv() override = default;

  // int32 `smooth`, then float32 `pointSize`. 1, or 0 after a file error; a record cut short
  // throws and leaves the point as it was.
  int serialize(CArchive& ar);
  // The point dialog on this point with the supported size range (each bound held in 1..100)
  // as its label. 1 after OK; otherwise the size and smoothing are restored, `wnd` repainted
  // and 0.
  int setGLPoint(CWnd* wnd);
};
