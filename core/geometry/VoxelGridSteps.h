// Steps that the anatomical volume and the bio-image share over their voxel grid: keeping
// corners inside the grid, the 3D grey window and its brightness and contrast, and telling the
// pick, the selector box and the origin the grid's sizes and spacing. The grids keep their own
// member names, so each step takes the fields it works on.
#pragma once

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace voxelgrid {

// v kept inside 0 .. dim - 1; dim is at least 1.
template <class T>
T clampIndex(T v, INT64 dim) {
  return static_cast<T>(std::clamp<INT64>(v, 0, dim - 1));
}

// The corners of a box kept inside a grid whose sizes are at least 1.
template <class T>
void clampBox(T& x0, T& x1, T& y0, T& y1, T& z0, T& z1, INT64 dimX, INT64 dimY, INT64 dimZ) {
  x0 = clampIndex(x0, dimX);
  x1 = clampIndex(x1, dimX);
  y0 = clampIndex(y0, dimY);
  y1 = clampIndex(y1, dimY);
  z0 = clampIndex(z0, dimZ);
  z1 = clampIndex(z1, dimZ);
}

// The corners of a box kept inside the grid; 0 without voxels (after "Clean empty cube") or for
// a grid with an empty axis, else 1.
template <class T>
int correctBox(bool hasVoxels, T& x0, T& x1, T& y0, T& y1, T& z0, T& z1, INT64 dimX, INT64 dimY, INT64 dimZ) {
  if (!hasVoxels) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  if (dimX < 1 || dimY < 1 || dimZ < 1) return 0;
  clampBox(x0, x1, y0, y1, z0, z1, dimX, dimY, dimZ);
  return 1;
}

// The words of the box x0 .. x1, y0 .. y1, z0 .. z1 (kept inside the grid) set to 0 in a grid
// stored x-major with z fastest; 0 (after "Clean empty cube") for an empty grid, else 1.
template <class Word>
int clearBox(bool hasData, Word* words, INT64 dimX, INT64 dimY, INT64 dimZ, INT64 x0, INT64 x1, INT64 y0, INT64 y1,
             INT64 z0, INT64 z1) {
  if (!hasData) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  clampBox(x0, x1, y0, y1, z0, z1, dimX, dimY, dimZ);
  for (INT64 x = x0; x <= x1; ++x)
    for (INT64 y = y0; y <= y1; ++y) {
      Word* row = words + (x * dimY + y) * dimZ;
      for (INT64 z = z0; z <= z1; ++z) row[z] = 0;
    }
  return 1;
}

// Every word outside the box set to 0; a high end of -1 is the axis's last voxel. 0 (after
// "Clean empty cube") for an empty grid, else 1.
template <class Word>
int isolateBox(bool hasData, Word* words, INT64 dimX, INT64 dimY, INT64 dimZ, INT64 x0, INT64 x1, INT64 y0,
               INT64 y1, INT64 z0, INT64 z1) {
  if (!hasData) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  if (x1 == -1) x1 = dimX - 1;
  if (y1 == -1) y1 = dimY - 1;
  if (z1 == -1) z1 = dimZ - 1;
  clampBox(x0, x1, y0, y1, z0, z1, dimX, dimY, dimZ);
  Word* p = words;
  for (INT64 x = 0; x < dimX; ++x)
    for (INT64 y = 0; y < dimY; ++y)
      for (INT64 z = 0; z < dimZ; ++z, ++p)
        if (x < x0 || y < y0 || z < z0 || x > x1 || y > y1 || z > z1) *p = 0;
  return 1;
}

// The 3D brightness and contrast set (or moved, when relative); the brightness kept inside
// -2047 .. 2047, the contrast inside 0.01 .. 100 (1 for a contrast that is no number). 1.
inline int setBrightnessContrast(INT64& brightness, double& contrast, int b, double c, bool relative) {
  if (relative) {
    brightness += b;
    contrast += c;
  } else {
    brightness = b;
    contrast = c;
  }
  brightness = std::clamp<INT64>(brightness, -2047, 2047);
  contrast = std::isnan(contrast) ? 1.0 : std::clamp(contrast, 0.01, 100.0);
  return 1;
}

// The brightness and contrast that spread the window low .. high over the display levels; 0,
// with brightness 0 and contrast 1, for a window without width.
inline int fitBrightnessContrast(INT64 low, INT64 high, INT64& brightness, double& contrast) {
  const INT64 width = high - low;
  if (width < 1) {
    brightness = 0;
    contrast = 1.0;
    return 0;
  }
  contrast = 255.0 / static_cast<double>(width) * 4;
  const double b = 255.0 - static_cast<double>(high) * contrast;
  brightness = static_cast<INT64>(std::clamp(b, -2047.0, 2047.0));
  return 1;
}

// The window low .. high set from lo and hi inside the grey range min .. max: the high end at
// least min + 1, both ends below max.
inline void setWindow(INT64& low, INT64& high, INT64 lo, INT64 hi, INT64 min, INT64 max) {
  high = hi < min ? min + 1 : hi >= max ? max - 1 : hi;
  low = lo < min ? min : lo >= max ? max - 1 : lo;
}

// The window kept in order and inside min .. max. A window moved or narrowed past either end
// of the range would come out upside down (one end clamped across the other): it closes at the
// end of the range it reached.
inline void keepWindow(INT64& low, INT64& high, INT64 min, INT64 max) {
  if (low > high) low = high;
  if (low < min) low = min;
  if (high > max) high = max;
  if (high < low) {
    if (low > max) low = high;
    else high = low;
  }
}

// The window moved by d; its new centre.
inline INT64 moveWindow(INT64& low, INT64& high, int d, INT64 min, INT64 max) {
  low += d;
  high += d;
  keepWindow(low, high, min, max);
  return (low + high) / 2;
}

// The window widened by d (half on each side, the odd step on the high end); its new half width.
inline INT64 widenWindow(INT64& low, INT64& high, int d, INT64 min, INT64 max) {
  low -= d / 2;
  high += d - d / 2;
  keepWindow(low, high, min, max);
  return (high - low) / 2;
}

// The pick told the grid's middle slices, sizes and spacing; 0 without a pick.
template <class Pick>
int syncPick(Pick* pick, INT64 dimX, INT64 dimY, INT64 dimZ, double spaceX, double spaceY, double spaceZ) {
  if (!pick) return 0;
  pick->sliceX = static_cast<INT32>(dimX / 2);
  pick->sliceY = static_cast<INT32>(dimY / 2);
  pick->sliceZ = static_cast<INT32>(dimZ / 2);
  pick->sizeX = static_cast<INT32>(dimX);
  pick->sizeY = static_cast<INT32>(dimY);
  pick->sizeZ = static_cast<INT32>(dimZ);
  pick->spaceX = spaceX;
  pick->spaceY = spaceY;
  pick->spaceZ = spaceZ;
  return 1;
}

// The selector box told the grid's spacing and sizes, placed on the planes shown.
template <class Box>
void syncSelector(Box& box, INT64 dimX, INT64 dimY, INT64 dimZ, double spaceX, double spaceY, double spaceZ,
                  INT64 planeX, INT64 planeY, INT64 planeZ) {
  box.m_dResX = spaceX;
  box.m_dResY = spaceY;
  box.m_dResZ = spaceZ;
  box.m_nSizeX = dimX;
  box.m_nSizeY = dimY;
  box.m_nSizeZ = dimZ;
  box.m_nLocX = planeX - dimX / 2;
  box.m_nLocY = planeY - dimY / 2;
  box.m_nLocZ = planeZ - dimZ / 2;
}

// The selector box's corners as voxel indices: end(centre, half size, resolution, corner in mm,
// spacing, size) along each axis, with `corner` the grid's first corner in millimetres.
template <class Box, class Pt, class End>
void selectorRect(const Box& b, const Pt& corner, double spaceX, double spaceY, double spaceZ, INT64 dimX,
                  INT64 dimY, INT64 dimZ, End&& end, INT64& x0, INT64& x1, INT64& y0, INT64& y1, INT64& z0,
                  INT64& z1) {
  x0 = end(b.m_nLocX, -(b.m_nSizeX / 2), b.m_dResX, corner.centreX, spaceX, dimX);
  x1 = end(b.m_nLocX, b.m_nSizeX / 2, b.m_dResX, corner.centreX, spaceX, dimX);
  y0 = end(b.m_nLocY, -(b.m_nSizeY / 2), b.m_dResY, corner.centreY, spaceY, dimY);
  y1 = end(b.m_nLocY, b.m_nSizeY / 2, b.m_dResY, corner.centreY, spaceY, dimY);
  z0 = end(b.m_nLocZ, -(b.m_nSizeZ / 2), b.m_dResZ, corner.centreZ, spaceZ, dimZ);
  z1 = end(b.m_nLocZ, b.m_nSizeZ / 2, b.m_dResZ, corner.centreZ, spaceZ, dimZ);
}

// The selector box of a renderer's volume in voxel indices (the volume's get3DSelectRect); 0,
// the corners untouched, without a volume or when the volume gives none, and after "No
// selection data !!" without a selector.
template <class Box, class Volume>
int selectedBox(const Box* selection, const Volume* volume, INT64& x0, INT64& x1, INT64& y0, INT64& y1, INT64& z0,
                INT64& z1) {
  if (!selection) {
    AfxMessageBox(CString("No selection data !!"));
    return 0;
  }
  if (!volume) return 0;
  INT64 b[6];
  if (!volume->get3DSelectRect(b[0], b[1], b[2], b[3], b[4], b[5], true)) return 0;
  x0 = b[0];
  x1 = b[1];
  y0 = b[2];
  y1 = b[3];
  z0 = b[4];
  z1 = b[5];
  return 1;
}

// One line of a gradient difference: along `axis`, through the voxel moved by d.
struct AxisLine {
  int axis;
  int d[3];
};

// Per axis the sum of diff(lower, upper) over the lines of that axis, in the order given, each
// neighbour pair as its (x, y, z); the sums into out.
template <size_t N, class Diff>
void sumAxisLines(const AxisLine (&lines)[N], INT64 x, INT64 y, INT64 z, Diff&& diff, double* out) {
  out[0] = out[1] = out[2] = 0;
  for (const AxisLine& l : lines) {
    INT64 lo[3] = {x + l.d[0], y + l.d[1], z + l.d[2]};
    INT64 hi[3] = {lo[0], lo[1], lo[2]};
    --lo[l.axis];
    ++hi[l.axis];
    out[l.axis] += diff(lo, hi);
  }
}

// The first and last voxels of a box kept as half-open bounds {x0, x1, y0, y1, z0, z1}. 1.
inline int lastOfBounds(const INT64* b, INT64& x0, INT64& x1, INT64& y0, INT64& y1, INT64& z0, INT64& z1) {
  x0 = b[0];
  x1 = b[1] - 1;
  y0 = b[2];
  y1 = b[3] - 1;
  z0 = b[4];
  z1 = b[5] - 1;
  return 1;
}

// The origin at the grid's middle voxel and the grid's first corner where that puts millimetre 0.
template <class Pt>
void centreOrigin(Pt& voxel, Pt& cornerMm, INT64 dimX, INT64 dimY, INT64 dimZ, double spaceX, double spaceY,
                  double spaceZ) {
  voxel.centreX = static_cast<double>(dimX / 2);
  voxel.centreY = static_cast<double>(dimY / 2);
  voxel.centreZ = static_cast<double>(dimZ / 2);
  cornerMm.centreX = -static_cast<double>(dimX) * 0.5 * spaceX;
  cornerMm.centreY = -static_cast<double>(dimY) * 0.5 * spaceY;
  cornerMm.centreZ = -static_cast<double>(dimZ) * 0.5 * spaceZ;
}

// The rendering steps along each axis: `step` on every axis, or a 32nd of the axis for a step
// below 1; each at most a third of its axis and never below one voxel.
inline void setRenderSteps(INT64& stepX, INT64& stepY, INT64& stepZ, int step, INT64 dimX, INT64 dimY, INT64 dimZ) {
  if (step >= 1) {
    stepX = stepY = stepZ = step;
  } else {
    stepX = dimX / 32;
    stepY = dimY / 32;
    stepZ = dimZ / 32;
  }
  auto fit = [](INT64& s, INT64 dim) { s = std::max<INT64>(std::min(s, dim / 3), 1); };
  fit(stepX, dimX);
  fit(stepY, dimY);
  fit(stepZ, dimZ);
}

// A processed grid's spacing taken, and its sizes told to the selector box when there is one.
template <class Box>
void takeSpacing(double& spaceX, double& spaceY, double& spaceZ, double sx, double sy, double sz, Box* selector,
                 INT64 x, INT64 y, INT64 z) {
  spaceX = sx;
  spaceY = sy;
  spaceZ = sz;
  if (selector) {
    selector->m_nSizeX = x;
    selector->m_nSizeY = y;
    selector->m_nSizeZ = z;
  }
}

// The default colours: the basic grey black, the marks red, blue, green and the fourth yellow
// (as 0x00BBGGRR).
template <class Colour>
void setDefaultMarkColours(Colour& basic, Colour& mark1, Colour& mark2, Colour& mark3, Colour& mark4) {
  basic = 0;
  mark1 = 0x0000FF;
  mark2 = 0xFF0000;
  mark3 = 0x00FF00;
  mark4 = 0x00FFFF;
}

// The drawing size of the fiducials in both frames; `size` keeps it.
template <class Fiducials>
void setFiducialSize(Fiducials& inMm, Fiducials& inVoxels, double& size, double s) {
  inMm.setAllFiducialSize3D(s);
  inVoxels.setAllFiducialSize3D(s);
  size = s;
}

// The progress captions of an axis exchange and of a mirror.
inline const char* exchangeCaption(int a, int b) {
  if (a == 0 && b == 1) return "Converting X to Y ...";
  if (a == 0 && b == 2) return "Converting X to Z ...";
  return "Converting Y to Z ...";
}
inline const char* reverseCaption(int axis) {
  return axis == 0 ? "Reversing X ..." : axis == 1 ? "Reversing Y ..." : "Reversing Z ...";
}

// The axis commands of a volume processor, on its exchangeAxes(a, b), reverseAxis(axis) and
// exchangeSpacing(a, b) (axes 0 x, 1 y, 2 z), which it grants this class.
template <class Processor>
class AxisCommands {
 public:
  // new (y, x, z) = old (x, y, z) and the like.
  int flipX2Y() { return self().exchangeAxes(0, 1); }
  int flipX2Z() { return self().exchangeAxes(0, 2); }
  int flipY2Z() { return self().exchangeAxes(1, 2); }
  // new (nx - 1 - x, y, z) = old (x, y, z) and the like.
  int reverseX() { return self().reverseAxis(0); }
  int reverseY() { return self().reverseAxis(1); }
  int reverseZ() { return self().reverseAxis(2); }
  // Spacings only.
  int exchangeSpaceX_Y() { return self().exchangeSpacing(0, 1); }
  int exchangeSpaceX_Z() { return self().exchangeSpacing(0, 2); }
  int exchangeSpaceY_Z() { return self().exchangeSpacing(1, 2); }

 private:
  Processor& self() { return static_cast<Processor&>(*this); }
};

}  // namespace voxelgrid
