// The map's sensor list, grid geometry, interpolation records and grid values.
#include "display/contourmap/StaticContourMap03Grid.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/contourmap/MapPixels.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

using contourmap::truncInt;

// Turns the current trial's good channels into a grid of interpolated values. rebuildMap runs the
// chain: collectSensorLocations lists the sensors and their bounds, buildGrid lays the cells over
// those bounds, buildGridWeights records which channels feed each cell and how strongly, and
// computeGridValues applies these records to the selected data. The steps share the member grid,
// and each needs the results of the one before. New data with unchanged positions needs only
// computeGridValues.
IMPLEMENT_DYNAMIC(CStaticContourMap03Grid, CStaticContourMap02Waveform)
BEGIN_MESSAGE_MAP(CStaticContourMap03Grid, CStaticContourMap02Waveform)
END_MESSAGE_MAP()

CStaticContourMap03Grid::~CStaticContourMap03Grid() {
  grid.cleanDataGridRect();
  grid.cleanSnsrLoc2D();
}

int CStaticContourMap03Grid::collectSensorLocations(int type) {
  if (!updateMEGData()) return 0;
  if (project2DPlane(type, 0) != 1) return 0;
  if (type == -1) type = channelType;
  const int n = trial->getTotalChannel();
  SnsrLocIndx* entries = grid.checkInitSnsrLoc2D(n);
  if (!entries) return 0;
  CMDChannelqv** channels = trial->getAllChannelPt();
  int count = 0;
  for (int i = 0; i < n; ++i) {
    CMDChannelqv* ch = channels[i];
    if (!ch || !megData->isGoodChnl4Alltrials(i)) continue;
    double x = 0, y = 0;
    if (type == 0) {
      if (!ch->isMEGMeasureChannel()) continue;
      x = ch->meg2DX;
      y = ch->meg2DY;
    } else if (type == 1) {
      if (!ch->isEEGMeasureChannel()) continue;
      x = ch->eeg2DX;
      y = ch->eeg2DY;
    } else {
      mapMessage("Contourmap Channel Type Error!?");
      return 0;
    }
    // A position that is not finite would spoil the bounds, from which the size and spacing of the
    // grid are derived.
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    if (count == 0) {
      grid.xMin = grid.xMax = x;
      grid.yMin = grid.yMax = y;
    } else {
      grid.xMin = std::min(grid.xMin, x);
      grid.xMax = std::max(grid.xMax, x);
      grid.yMin = std::min(grid.yMin, y);
      grid.yMax = std::max(grid.yMax, y);
    }
    // The list is packed, so a sensor's place in it can differ from its channel number i, which
    // the entry keeps for fetching data later.
    entries[count++] = SnsrLocIndx{x, y, i};
  }
  grid.sensorCount = count;
  grid.inverseScale = 1.0 / stdProjectionScale;
  if (count == 0) grid.xMin = grid.xMax = grid.yMin = grid.yMax = 0.0;
  // The extents lose their fraction, so sensors spread over less than one unit, or lying on a line
  // along an axis, are turned down: a height of 0.8 counts as 0.
  const int w = truncInt(grid.xMax - grid.xMin), h = truncInt(grid.yMax - grid.yMin);
  if (w > 0 && h > 0) return 1;
  CString text;
  if (type == 0)
    text.Format("MEG sensor position error: WxH(%d x %d)", w, h);
  else
    text.Format("EEG electrode position error: WxH(%d x %d), please setup the position correctly!", w, h);
  mapMessage(text);
  return 0;
}

int CStaticContourMap03Grid::buildGrid(int columns, int rows, int margin) {
  if (!grid.points || grid.columns != columns || grid.rows != rows) {
    grid.cleanDataGridRect();
    grid.initDataGridRect(columns, rows);
  }
  if (!grid.points) return 0;
  if (grid.sensorCount <= 0) collectSensorLocations(channelType);
  if (grid.sensorCount <= 0) return 0;
  if (columns - 2 * margin <= 0 || rows - 2 * margin <= 0) return 0;
  // The margin cells lie outside the sensors' bounds. With an extent of 100, 104 columns and
  // margin 2, dx is 1: column 0 lies at xMin - 2, column 2 at xMin and column 102 at xMax.
  const double dx = (grid.xMax - grid.xMin) / (columns - 2 * margin);
  const double dy = (grid.yMax - grid.yMin) / (rows - 2 * margin);
  for (int c = 0; c < columns; ++c) {
    grid.xOffsets[c] = (c - margin) * dx;
    for (int r = 0; r < rows; ++r) grid.points[c][r] = GridPoint2D{(c - margin) * dx + grid.xMin, (r - margin) * dy + grid.yMin};
  }
  for (int r = 0; r < rows; ++r) grid.yOffsets[r] = (r - margin) * dy;
  grid.dx = dx;
  grid.dy = dy;
  grid.margin = margin;
  return 1;
}

namespace {

// The sensors in square buckets of at least the search radius, so that a cell looks only at
// the buckets around it instead of at every sensor.
struct Buckets {
  double x0 = 0, y0 = 0, size = 1;
  int columns = 1, rows = 1, reach = 1;
  std::vector<std::vector<int>> cells;  // sensor list indexes, ascending

  Buckets(const SnsrLocIndx* sensors, int n, double radius, const CDataGridRect& g) {
    x0 = g.xMin;
    y0 = g.yMin;
    const double extent = std::max(g.xMax - g.xMin, g.yMax - g.yMin);
    // The lower limit of extent / 256 keeps a tiny radius from asking for a huge number of
    // buckets. With extent 512 and radius 1 the size is 2, giving 257 buckets along that side. As
    // size is never below radius, looking one bucket further on each side covers the whole radius.
    size = std::max(radius, extent / 256.0);
    reach = static_cast<int>(std::ceil(radius / size));
    columns = std::clamp(static_cast<int>((g.xMax - g.xMin) / size) + 1, 1, 257);
    rows = std::clamp(static_cast<int>((g.yMax - g.yMin) / size) + 1, 1, 257);
    cells.resize(static_cast<size_t>(columns) * rows);
    for (int i = 0; i < n; ++i) cells[index(column(sensors[i].x), row(sensors[i].y))].push_back(i);
  }
  int column(double x) const { return std::clamp(static_cast<int>(std::floor((x - x0) / size)), 0, columns - 1); }
  int row(double y) const { return std::clamp(static_cast<int>(std::floor((y - y0) / size)), 0, rows - 1); }
  size_t index(int c, int r) const { return static_cast<size_t>(r) * columns + c; }
  // The sensors of the buckets around (x, y), in list order.
  void near(double x, double y, std::vector<int>& out) const {
    out.clear();
    const double fc = std::floor((x - x0) / size), fr = std::floor((y - y0) / size);
    if (!std::isfinite(fc) || !std::isfinite(fr)) return;
    // Limited before the cast, because converting a double outside int's range is undefined. A
    // million is far beyond the 257 buckets of a side, so a distant point still finds an empty
    // range.
    const int c = static_cast<int>(std::clamp(fc, -1e6, 1e6)), r = static_cast<int>(std::clamp(fr, -1e6, 1e6));
    for (int j = std::max(0, r - reach); j <= std::min(rows - 1, r + reach); ++j)
      for (int i = std::max(0, c - reach); i <= std::min(columns - 1, c + reach); ++i) {
        const auto& b = cells[index(i, j)];
        out.insert(out.end(), b.begin(), b.end());
      }
    // Restores list order across the buckets, so the weights are summed in the same order as in a
    // scan of the whole list, with the same rounding.
    std::sort(out.begin(), out.end());
  }
};

}  // namespace

int CStaticContourMap03Grid::buildGridWeights(bool meanSpacing) {
  if (grid.sensorCount <= 0 || !grid.points || grid.rows <= 0) return 0;
  double radius = estimateSearchRadius(grid.sensors, grid.sensorCount, meanSpacing);
  if (keepMinSearchRange && minSearchRange > radius) radius = minSearchRange;
  // Written as a negation so that NaN is refused as well; the bucket size and the weights both
  // depend on a positive, finite radius.
  if (!(radius > 0) || !std::isfinite(radius)) return 0;

  const Buckets buckets(grid.sensors, grid.sensorCount, radius, grid);
  // Slightly wider than the radius, so that rounding in the square cannot drop a sensor that the
  // exact test d < radius would take.
  const double reach2 = radius * radius * (1 + 1e-9);
  std::vector<int> candidates, used;
  std::vector<double> weights;
  for (int c = 0; c < grid.columns; ++c) {
    for (int r = 0; r < grid.rows; ++r) {
      GridCellWeights& cell = grid.cellWeights[c][r];
      CDataGridRect::releaseCell(cell);
      const GridPoint2D p = grid.points[c][r];
      buckets.near(p.x, p.y, candidates);
      used.clear();
      weights.clear();
      double sum = 0.0;
      for (int k : candidates) {
        const SnsrLocIndx& s = grid.sensors[k];
        const double ex = p.x - s.x, ey = p.y - s.y, d2 = ex * ex + ey * ey;
        if (!(d2 <= reach2)) continue;  // far outside: no root needed
        const double d = std::sqrt(d2);
        if (!(d < radius)) continue;
        // The weight falls from 1.125 at the sensor to just above 0.125 at the radius, so the sum
        // is positive once one sensor is used. With radius 20 and sensors at distances 5 and 10,
        // the weights are 0.875 and 0.625, stored as 0.583 and 0.417 after division by their sum
        // 1.5.
        const double w = 1.0 - d / radius + 0.125;
        used.push_back(s.channel);
        weights.push_back(w);
        sum += w;
      }
      // A cell without a sensor in reach gets no record; having nothing to add up, it takes the
      // value 0 in computeGridValues.
      if (used.empty()) continue;
      const int n = static_cast<int>(used.size());
      cell.channels = new (std::nothrow) int[static_cast<size_t>(n)];
      cell.weights = new (std::nothrow) double[static_cast<size_t>(n)];
      if (!cell.channels || !cell.weights) {
        CDataGridRect::releaseCell(cell);
        return 0;
      }
      for (int i = 0; i < n; ++i) {
        cell.channels[i] = used[static_cast<size_t>(i)];
        cell.weights[i] = weights[static_cast<size_t>(i)] / sum;
      }
      cell.count = n;
    }
  }
  return 1;
}

int CStaticContourMap03Grid::computeGridValues() {
  if (!trial || !megData || grid.columns <= 0 || grid.rows <= 0 || !grid.cellWeights) return 0;
  if (!grid.values && !grid.initDataGridRect(grid.columns, grid.rows)) return 0;
  // Called before the first write, so it has also run when a later check ends the computation with
  // 0.
  valuesChanged();
  // Each channel's mean over the selection, fetched once however many cells use it.
  const int channels = trial->getTotalChannel();
  std::vector<double> mean(static_cast<size_t>(std::max(channels, 0)));
  std::vector<char> fetched(mean.size(), 0);
  bool haveSensor = false, haveGrid = false;
  double sMin = 0, sMax = 0, gMin = 0, gMax = 0;
  for (int c = 0; c < grid.columns; ++c) {
    for (int r = 0; r < grid.rows; ++r) {
      const GridCellWeights& cell = grid.cellWeights[c][r];
      double v = 0.0;
      for (int k = 0; k < cell.count; ++k) {
        const int ch = cell.channels[k];
        double s = 0.0;
        if (ch >= 0 && ch < channels) {
          if (!fetched[static_cast<size_t>(ch)]) {
            mean[static_cast<size_t>(ch)] = megData->getSelectData(ch, -1, -1);
            fetched[static_cast<size_t>(ch)] = 1;
          }
          s = mean[static_cast<size_t>(ch)];
        }
        // The sensor range covers only channels that feed some cell. Values that are not finite
        // stay out of it, though they still enter the cell's sum.
        if (std::isfinite(s)) {
          sMin = haveSensor ? std::min(sMin, s) : s;
          sMax = haveSensor ? std::max(sMax, s) : s;
          haveSensor = true;
        }
        v += cell.weights[k] * s;
      }
      grid.values[c][r] = v;
      if (std::isfinite(v)) {
        gMin = haveGrid ? std::min(gMin, v) : v;
        gMax = haveGrid ? std::max(gMax, v) : v;
        haveGrid = true;
      }
    }
  }
  if (!haveSensor || sMax == sMin) return 0;
  // Averaging narrows the range, and dividing by this ratio widens it again to the width of the
  // sensor range. With sensors from -10 to 30 and cells from 0 to 20 the ratio is 0.5, and the
  // cells then run from 0 to 40: the widths agree, the ends need not. Zero and the signs are kept.
  const double ratio = (gMax - gMin) / (sMax - sMin);
  if (ratio == 0) {
    mapMessage("Grid data range is 0.0?");
    return 0;
  }
  if (!std::isfinite(ratio)) return 0;
  bool first = true;
  for (int c = 0; c < grid.columns; ++c) {
    for (int r = 0; r < grid.rows; ++r) {
      const double v = grid.values[c][r] / ratio;
      grid.values[c][r] = v;
      if (!std::isfinite(v)) continue;
      gMin = first ? v : std::min(gMin, v);
      gMax = first ? v : std::max(gMax, v);
      first = false;
    }
  }
  grid.gridMin = gMin;
  grid.gridMax = gMax;
  grid.sensorMin = sMin;
  grid.sensorMax = sMax;
  grid.maxAbs = std::max(std::fabs(gMin), std::fabs(gMax));
  // The automatic level is one step of the scale: a maxAbs of 40 with 16 levels gives 2.5. With
  // autoLevel off, the chosen level is left alone.
  if (autoLevel) viewLevel = levelCount > 0 ? grid.maxAbs / levelCount : 0.0;
  clearMapError();
  return 1;
}

int CStaticContourMap03Grid::rebuildMap() {
  if (!updateMEGData()) return 0;
  if (!collectSensorLocations(channelType)) return 0;
  // The 4 extra cells are the margin of 2 on both sides, so one cell covers about one unit of
  // position: a width of 100.7 gives 104 columns and dx 1.007. truncInt's limit leaves room for
  // the addition.
  const int columns = truncInt(grid.xMax - grid.xMin) + 4, rows = truncInt(grid.yMax - grid.yMin) + 4;
  // The order is binding, and the first step that fails stops the rest: weights need the cell
  // positions, values need the weights.
  if (!buildGrid(columns, rows, 2) || !buildGridWeights(true) || !computeGridValues()) return 0;
  if (autoLevel && levelCount < 2) levelCount = 2;
  clearMapError();
  return 1;
}

// Drops the sensors and the cells but keeps the dataset binding and the display settings, so
// rebuildMap can make the grid again from the current trial.
int CStaticContourMap03Grid::resetGrid() {
  grid.cleanSnsrLoc2D();
  grid.cleanDataGridRect();
  valuesChanged();
  forgetMessages();
  return 1;
}
