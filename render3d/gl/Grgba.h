// The colour (CGrgba) and point (CGxyz) values of the OpenGL classes, with their untagged records.
#pragma once

#include <array>

class CArchive;

class CGrgba {
 public:
  CGrgba() = default;
  CGrgba(double r, double g, double b, double a) : red(r), green(g), blue(b), alpha(a) {}
  CGrgba(const CGrgba&) = default;
  CGrgba& operator=(const CGrgba&) = default;
  virtual ~CGrgba() = default;

  // All four components 0, alpha included. 1.
  int setBlack();
  // values[0..3] are alpha, blue, green, red (the order of the record); null gives 0.
  int setRGBA(double* values);
  // Four float64: alpha, blue, green, red. 1, or 0 after a file error; a record cut short
  // throws and leaves the colour as it was.
  int Serialize(CArchive& ar);

  // The colour as OpenGL takes it: red, green, blue, alpha.
  std::array<float, 4> toFloats() const {
    return {static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), static_cast<float>(alpha)};
  }

  double red = 0.5;
  double green = 0.5;
  double blue = 0.5;
  double alpha = 1.0;
};

class CGxyz {
 public:
  CGxyz() = default;
  CGxyz(double px, double py, double pz) : x(px), y(py), z(pz) {}
  CGxyz(const CGxyz&) = default;
  CGxyz& operator=(const CGxyz&) = default;
  virtual ~CGxyz() = default;

  int zero();
  // Three float64: x, y, z. 1, or 0 after a file error; a record cut short throws and leaves the
  // point as it was.
  int serialize(CArchive& ar);

  double x = 0;
  double y = 0;
  double z = 0;
};
