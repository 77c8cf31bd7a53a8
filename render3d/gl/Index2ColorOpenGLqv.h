// Index-to-colour ramps of 512 entries for colour-coded OpenGL drawing: four ramps of float
// colours (red, green, blue, alpha) and two of packed colours (red in the lowest byte).
#pragma once

#include "afx/Types.h"

#include <array>
#include <vector>

class CIndex2ColorOpenGLqv {
 public:
  static constexpr int kEntries = 512;
  using Rgba = std::array<float, 4>;

  // Fills the six tables.
  CIndex2ColorOpenGLqv();
  // The tables are values: a copy has its own, and an assignment replaces the target's.
  CIndex2ColorOpenGLqv(const CIndex2ColorOpenGLqv&) = default;
  CIndex2ColorOpenGLqv& operator=(const CIndex2ColorOpenGLqv&) = default;
  virtual ~CIndex2ColorOpenGLqv();

  // Fills the six tables of 512 entries. 1.
  int initIndex2Color();
  // Empties the six tables. 1.
  int cleanIndexColor();

  std::vector<Rgba> warmRamp;       // black, red, yellow towards white
  std::vector<Rgba> coolRamp;       // black, blue, cyan towards white
  std::vector<Rgba> redYellowRamp;  // black, red, yellow
  std::vector<Rgba> blueCyanRamp;   // black, blue, cyan
  std::vector<DWORD> redYellowColors;
  std::vector<DWORD> blueCyanColors;
};
