// CContourLineMapqv: the contour lines of a grid of values, traced by marching squares, and
// their drawing into a device context.
//
// Levels. initLevelAbs(lowest, highest, count) takes two magnitudes and makes `count`
// magnitudes in equal steps from |lowest| to |highest|, both ends included (one level, at
// |lowest|, when count is 1); at most maxLevels. Every magnitude m > 0 is traced twice: as the
// positive level +m and as the negative level -m. A magnitude of 0 is traced once, as the zero
// line, and counts as negative (a value of exactly 0 belongs to the negative side of a map).
// Equal magnitudes are traced once.
//
// Tracing. dataGrid2ContourLinePro walks every cell of the grid (the square between grid
// points (c, r) and (c + 1, r + 1)). A corner lies above a level when its value is greater than
// the level; an edge whose two corners lie on different sides is crossed where the linear
// interpolation of the two values meets the level, at the grid points' layout positions. A
// cell with two opposite corners above and two below (a saddle) joins the crossings so that
// the mean of its four values lies on the side it belongs to. A cell with a value that is not
// finite has no crossings. The crossings of neighbouring cells are joined into polylines, so
// that a line is one run of points (closed when it returns to its first crossing).
//
// Drawing. drawMap maps a layout point (x, y) to the pixel
//   X = trunc(sx * x + x0), or W - X when mirrored;
//   Y = H - trunc(H - (sy * y + y0)) with yDown (the layout's y runs down the picture), else
//   Y = trunc(H - (sy * y + y0));
// values beyond the range of a pixel coordinate are clamped, so no conversion overflows.
#pragma once

#include "outside/meg_data_show_2d_contour_map/DataGridRect.h"

#include <vector>

class CDC;
class CPen;

class CContourLineMapqv {
 public:
  static constexpr int maxLevels = 256;

  // One traced line: its level and its layout points.
  struct Line {
    double level = 0.0;
    bool closed = false;
    std::vector<GridPoint2D> points;
  };

  CContourLineMapqv() = default;
  CContourLineMapqv(const CContourLineMapqv&) = delete;
  CContourLineMapqv& operator=(const CContourLineMapqv&) = delete;
  ~CContourLineMapqv() = default;

  // Forgets the levels and the lines. 1.
  int _clean();
  // The level set as described above; 0 (and no levels) for count <= 0 or a magnitude that is
  // not finite.
  int initLevelAbs(double lowest, double highest, int count);
  // Traces every level over the grid's values; the lines replace those traced before. 1, or 0
  // without levels or without grid values and points (at least 2 x 2 cells).
  int dataGrid2ContourLinePro(const CDataGridRect& grid);
  // Whether the last tracing found any line.
  bool hasContourLines() const { return !m_lines.empty(); }
  // Draws the lines of positive levels with `positive` and the others with `negative` (a null
  // pen draws with the DC's pen); the DC's pen is restored. 1, or 0 without DC.
  int drawMap(CDC* dc, int x0, int y0, double sx, double sy, int width, int height, bool mirror, bool yDown,
              CPen* positive, CPen* negative) const;

  // The levels traced, positive ones first (ascending), then the negative ones (descending).
  const std::vector<double>& levels() const { return m_levels; }
  const std::vector<Line>& lines() const { return m_lines; }

 private:
  struct Work;
  void traceLevel(const CDataGridRect& grid, double level, Work& work, int stamp);

  std::vector<double> m_levels;
  std::vector<Line> m_lines;
};
