// Marching squares over the grid of a contour map, with the crossings of neighbouring cells
// joined into polylines, and their drawing with the positive and negative pens.
#include "outside/meg_data_show_2d_contour_map/ContourLineMap.h"

#include "afxui/DC.h"

#include <algorithm>
#include <cmath>

namespace {

// A pixel coordinate from a double, clamped so that the conversion is always defined.
int pixelOf(double v) {
  constexpr double limit = 1 << 16;
  return static_cast<int>(std::clamp(v, -limit, limit));
}

// The edges of a columns x rows grid: horizontal edges (c, r)-(c + 1, r) first, numbered
// r * (columns - 1) + c, then vertical edges (c, r)-(c, r + 1), numbered
// H + c * (rows - 1) + r.
struct Edges {
  int columns, rows, horizontal;
  Edges(int c, int r) : columns(c), rows(r), horizontal((c - 1) * r) {}
  int count() const { return horizontal + columns * (rows - 1); }
  int h(int c, int r) const { return r * (columns - 1) + c; }
  int v(int c, int r) const { return horizontal + c * (rows - 1) + r; }
  // The two grid nodes of edge e.
  void nodes(int e, int& c0, int& r0, int& c1, int& r1) const {
    if (e < horizontal) {
      r0 = r1 = e / (columns - 1);
      c0 = e % (columns - 1);
      c1 = c0 + 1;
    } else {
      const int k = e - horizontal;
      c0 = c1 = k / (rows - 1);
      r0 = k % (rows - 1);
      r1 = r0 + 1;
    }
  }
};

}  // namespace

// Work arrays of one tracing, reused for every level: per edge the one or two segments that
// end on it, valid for the level whose stamp the edge carries.
struct CContourLineMapqv::Work {
  std::vector<int> stamp, first, second;
  struct Segment {
    int edge[2];
    bool used;
  };
  std::vector<Segment> segments;
};

int CContourLineMapqv::_clean() {
  m_levels.clear();
  m_lines.clear();
  return 1;
}

int CContourLineMapqv::initLevelAbs(double lowest, double highest, int count) {
  m_levels.clear();
  if (count <= 0 || !std::isfinite(lowest) || !std::isfinite(highest)) return 0;
  count = std::min(count, maxLevels);
  const double lo = std::fabs(lowest), hi = std::fabs(highest);
  std::vector<double> magnitudes;
  for (int k = 0; k < count; ++k) magnitudes.push_back(count == 1 ? lo : lo + (hi - lo) * k / (count - 1));
  std::sort(magnitudes.begin(), magnitudes.end());
  magnitudes.erase(std::unique(magnitudes.begin(), magnitudes.end()), magnitudes.end());
  for (double m : magnitudes)
    if (m > 0) m_levels.push_back(m);
  for (double m : magnitudes) m_levels.push_back(m > 0 ? -m : 0.0);
  return 1;
}

int CContourLineMapqv::dataGrid2ContourLinePro(const CDataGridRect& grid) {
  m_lines.clear();
  if (m_levels.empty() || !grid.values || !grid.points || grid.columns < 2 || grid.rows < 2) return 0;
  // Levels outside the finite values cross no cell.
  double low = INFINITY, high = -INFINITY;
  for (int c = 0; c < grid.columns; ++c)
    for (int r = 0; r < grid.rows; ++r)
      if (std::isfinite(grid.values[c][r])) {
        low = std::min(low, grid.values[c][r]);
        high = std::max(high, grid.values[c][r]);
      }
  Work work;
  const size_t edgeCount = static_cast<size_t>(Edges(grid.columns, grid.rows).count());
  work.stamp.assign(edgeCount, 0);
  work.first.resize(edgeCount);
  work.second.resize(edgeCount);
  for (size_t i = 0; i < m_levels.size(); ++i)
    if (m_levels[i] >= low && m_levels[i] < high) traceLevel(grid, m_levels[i], work, static_cast<int>(i) + 1);
  return 1;
}

// Each level has its own stamp, so the edge tables need no clearing between levels.
void CContourLineMapqv::traceLevel(const CDataGridRect& grid, double level, Work& work, int stamp) {
  const Edges edges(grid.columns, grid.rows);
  work.segments.clear();

  auto attach = [&](int e, int segment) {
    if (work.stamp[e] != stamp) {
      work.stamp[e] = stamp;
      work.first[e] = segment;
      work.second[e] = -1;
    } else {
      work.second[e] = segment;
    }
  };
  auto addSegment = [&](int e0, int e1) {
    const int s = static_cast<int>(work.segments.size());
    work.segments.push_back({{e0, e1}, false});
    attach(e0, s);
    attach(e1, s);
  };

  double* const* v = grid.values;
  for (int c = 0; c + 1 < grid.columns; ++c) {
    for (int r = 0; r + 1 < grid.rows; ++r) {
      const double v00 = v[c][r], v10 = v[c + 1][r], v11 = v[c + 1][r + 1], v01 = v[c][r + 1];
      if (!std::isfinite(v00) || !std::isfinite(v10) || !std::isfinite(v11) || !std::isfinite(v01)) continue;
      const int index = (v00 > level ? 1 : 0) | (v10 > level ? 2 : 0) | (v11 > level ? 4 : 0) | (v01 > level ? 8 : 0);
      if (index == 0 || index == 15) continue;
      const int bottom = edges.h(c, r), top = edges.h(c, r + 1), left = edges.v(c, r), right = edges.v(c + 1, r);
      if (index == 5 || index == 10) {
        const bool centreAbove = (v00 + v10 + v11 + v01) / 4 > level;
        // Cut off the two corners that lie on the other side than the centre.
        const bool cutV10V01 = (index == 5) == centreAbove;
        if (cutV10V01) {
          addSegment(bottom, right);
          addSegment(top, left);
        } else {
          addSegment(left, bottom);
          addSegment(right, top);
        }
        continue;
      }
      int crossed[2];
      int n = 0;
      if (((index >> 0) & 1) != ((index >> 1) & 1)) crossed[n++] = bottom;
      if (((index >> 1) & 1) != ((index >> 2) & 1)) crossed[n++] = right;
      if (((index >> 2) & 1) != ((index >> 3) & 1)) crossed[n++] = top;
      if (((index >> 3) & 1) != ((index >> 0) & 1)) crossed[n++] = left;
      if (n == 2) addSegment(crossed[0], crossed[1]);
    }
  }

  auto crossing = [&](int e) {
    int c0, r0, c1, r1;
    edges.nodes(e, c0, r0, c1, r1);
    const double a = v[c0][r0], b = v[c1][r1];
    const double t = (level - a) / (b - a);  // a and b lie on different sides, so a != b
    const GridPoint2D& p = grid.points[c0][r0];
    const GridPoint2D& q = grid.points[c1][r1];
    return GridPoint2D{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
  };
  auto degree = [&](int e) { return work.second[e] < 0 ? 1 : 2; };

  // Walks from segment s, entering at edge e, as far as the segments join.
  auto walk = [&](int s, int e) {
    Line line;
    line.level = level;
    const int start = e;
    line.points.push_back(crossing(e));
    while (s >= 0 && !work.segments[s].used) {
      work.segments[s].used = true;
      const int next = work.segments[s].edge[0] == e ? work.segments[s].edge[1] : work.segments[s].edge[0];
      line.points.push_back(crossing(next));
      e = next;
      s = work.first[e] == s ? work.second[e] : work.first[e];
    }
    line.closed = e == start && line.points.size() > 2;
    m_lines.push_back(std::move(line));
  };

  // Open lines start at an edge on the border of the traced area; what is left are loops.
  for (size_t s = 0; s < work.segments.size(); ++s) {
    if (work.segments[s].used) continue;
    for (int end : work.segments[s].edge) {
      if (degree(end) == 1) {
        walk(static_cast<int>(s), end);
        break;
      }
    }
  }
  for (size_t s = 0; s < work.segments.size(); ++s)
    if (!work.segments[s].used) walk(static_cast<int>(s), work.segments[s].edge[0]);
}

int CContourLineMapqv::drawMap(CDC* dc, int x0, int y0, double sx, double sy, int width, int height, bool mirror,
                               bool yDown, CPen* positive, CPen* negative) const {
  if (!dc) return 0;
  std::vector<POINT> pts;
  auto draw = [&](bool positiveLevels, CPen* pen) {
    CPen* old = pen ? dc->SelectObject(pen) : nullptr;
    for (const Line& line : m_lines) {
      if ((line.level > 0) != positiveLevels) continue;
      pts.clear();
      for (const GridPoint2D& p : line.points) {
        const double fx = sx * p.x + x0, fy = sy * p.y + y0;
        if (!std::isfinite(fx) || !std::isfinite(fy)) continue;
        int x = pixelOf(fx);
        if (mirror) x = width - x;
        const int y = yDown ? height - pixelOf(height - fy) : pixelOf(height - fy);
        if (!pts.empty() && pts.back().x == x && pts.back().y == y) continue;
        pts.push_back(POINT{x, y});
      }
      if (pts.size() >= 2) dc->Polyline(pts.data(), static_cast<int>(pts.size()));
    }
    if (old) dc->SelectObject(old);
  };
  draw(true, positive);
  draw(false, negative);
  return 1;
}
