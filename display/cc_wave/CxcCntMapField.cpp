// The contour field of the cross-channel map controls: sensor locations, the grid with its
// interpolation weights and values, the colour image mapped onto the sensors, the mask, the
// contour lines and the head outline.
#include "display/cc_wave/CxcCntMap.h"
#include "display/cc_wave/CxcMapWindow.h"

#include "afxui/DC.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Turns a computed coordinate into an int without an out-of-range cast, which C++ leaves
// undefined. NaN becomes 0 and the rest is held within 1048576 either side of 0, so 3e9 gives
// 1048576 and the later differences of two such pixels still fit an int.
int heldPixel(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -double(1 << 20), double(1 << 20)));
}

}  // namespace

// Packs the usable channels to the front of the grid's sensor array, so a sensor's index k is not
// its channel number; that is kept in the entry's channel field. It returns 1 even when no channel
// qualifies, which is why callers also test sensorCount.
int CStatCxcCntMapCommon::initSensorLocations(int kind) {
  if (!checkCurrentTrial()) return 0;
  checkSensorPlane2D(kind);
  const int n = trial->getTotalChannel();
  SnsrLocIndx* s = grid.checkInitSnsrLoc2D(n);
  if (!s) return 0;
  int count = 0;
  for (int i = 0; i < n; ++i) {
    CMDChannelqv* ch = trial->getChannel(i);
    // Good channels of the wanted kind with a finite plane position get through; one NaN position
    // would otherwise spread into the extent, the spacing and the weights.
    if (!ch || !dataSet->isGoodChnl4Alltrials(i)) continue;
    if (!(kind == 1 ? ch->isEEGMeasureChannel() : ch->isMEGMeasureChannel())) continue;
    const double x = kind == 1 ? ch->eeg2DX : ch->meg2DX, y = kind == 1 ? ch->eeg2DY : ch->meg2DY;
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    s[count++] = SnsrLocIndx{x, y, i};
  }
  grid.sensorCount = count;
  grid.sensors = s;
  takeSensorExtent(grid);
  grid.inverseScale = projectionScale != 0.0 ? 1.0 / projectionScale : 1.0;
  // Sized to the new sensors with no column assigned yet; initGridWeights looks the columns up in
  // the seed row.
  sensorColumns.assign(static_cast<size_t>(count), -1);
  return 1;
}

int CStatCxcCntMapCommon::initGridPoints(int nx, int ny, int m) {
  // Sensors are gathered here only when none are held, and the count is tested again because
  // gathering can succeed with zero sensors.
  if (grid.sensorCount <= 0 && (!initSensorLocations(channelKind) || grid.sensorCount <= 0)) return 0;
  return spreadGridPoints(grid, nx, ny, m);
}

void CStatCxcCntMapCommon::takeSensorExtent(CDataGridRect& grid) {
  const SnsrLocIndx* s = grid.sensors;
  if (grid.sensorCount <= 0 || !s) return;
  // Starting from the first sensor instead of 0 keeps extents that lie wholly on one side of the
  // origin right: x values of -30 and -10 give -30 to -10, not -30 to 0.
  grid.xMin = grid.xMax = s[0].x;
  grid.yMin = grid.yMax = s[0].y;
  for (int k = 1; k < grid.sensorCount; ++k) {
    grid.xMin = std::min(grid.xMin, s[k].x);
    grid.xMax = std::max(grid.xMax, s[k].x);
    grid.yMin = std::min(grid.yMin, s[k].y);
    grid.yMax = std::max(grid.yMax, s[k].y);
  }
}

// Works on the extent that takeSensorExtent left in the grid, so that has to run first. The extent
// is divided by the cells between the margins, and the margin cells continue outwards with the
// same step. With xMin 0, xMax 100, m 2 and nx 104, dx is 1 and the points run from -2 to 101.
int CStatCxcCntMapCommon::spreadGridPoints(CDataGridRect& grid, int nx, int ny, int m) {
  // A grid needs cells between its margins, and a sensor extent to spread them over.
  if (m < 0 || nx - 2 * m < 1 || ny - 2 * m < 1) return 0;
  const double ex = grid.xMax - grid.xMin, ey = grid.yMax - grid.yMin;
  // The negated comparisons also turn away a NaN extent; a zero extent would give a zero step and
  // put all points of that axis on one line.
  if (!(ex > 0.0) || !(ey > 0.0) || !std::isfinite(ex) || !std::isfinite(ey)) return 0;
  // The arrays are reused while the size stays the same; only the positions are written again.
  if (!grid.points || grid.columns != nx || grid.rows != ny) {
    if (!grid.initDataGridRect(nx, ny)) return 0;
  }
  grid.dx = ex / (nx - 2 * m);
  grid.dy = ey / (ny - 2 * m);
  for (int i = 0; i < nx; ++i) {
    // Offsets are relative to xMin, while the points hold plane positions; both use the same step
    // and must change together.
    grid.xOffsets[i] = (i - m) * grid.dx;
    for (int j = 0; j < ny; ++j) grid.points[i][j] = GridPoint2D{grid.xMin + (i - m) * grid.dx, grid.yMin + (j - m) * grid.dy};
  }
  for (int j = 0; j < ny; ++j) grid.yOffsets[j] = (j - m) * grid.dy;
  grid.margin = m;
  return 1;
}

// The result serves as the reach of a sensor in fillCellWeights. Sites at (0,0), (3,0) and (3,4)
// have nearest distances 3, 3 and 4, so the mean is 3.33 and the result 5.33.
double CStatCxcCntMapCommon::estimateSensorSpacing2D(const SnsrLocIndx* sensors, int count) {
  if (!sensors || count <= 0) return 0.0;
  // Sensors stored at one site (the coils of a triplet, duplicated electrodes) count once, so
  // that a shared site does not pull the spacing to 0.
  std::vector<GridPoint2D> sites;
  for (int k = 0; k < count; ++k) {
    const GridPoint2D p{sensors[k].x, sensors[k].y};
    // Sites are compared exactly, so two sensors that differ by the smallest amount still count as
    // two sites.
    if (std::none_of(sites.begin(), sites.end(), [&](const GridPoint2D& q) { return q.x == p.x && q.y == p.y; }))
      sites.push_back(p);
  }
  double sum = 0.0;
  for (size_t a = 0; a < sites.size(); ++a) {
    // With a single site no distance replaces this start value, so the result is huge but finite
    // and that site reaches every cell.
    double nearest = std::sqrt(DBL_MAX);
    for (size_t b = 0; b < sites.size(); ++b)
      if (a != b) nearest = std::min(nearest, std::hypot(sites[a].x - sites[b].x, sites[a].y - sites[b].y));
    sum += nearest;
  }
  return sum / static_cast<double>(sites.size()) * 1.6;
}

// Links the grid to the class data: it picks the seed row, finds each sensor's column in that row
// and then weighs the cells. It needs the points from initGridPoints, and computeGridValues needs
// the seedRow set here.
int CStatCxcCntMapCommon::initGridWeights() {
  if (grid.sensorCount <= 0 || !grid.points || grid.rows <= 0) return 0;
  const double R = estimateSensorSpacing2D(grid.sensors, grid.sensorCount);
  if (!(R > 0.0)) return 0;
  CSnsCohDataqv* data = classData();
  if (!data || !data->matrices || data->rowTotal <= 0) return 0;
  // The selected row is held inside the data, so a selection left from a larger matrix falls on
  // the last row.
  const INT64 s = std::clamp<INT64>(data->currentRow, 0, data->rowTotal - 1);
  seedRow = static_cast<int>(s);
  sensorColumns.assign(static_cast<size_t>(grid.sensorCount), -1);
  for (int k = 0; k < grid.sensorCount; ++k)
    for (INT64 t = 0; t < data->columnTotal; ++t)
      if (data->matrices[s][t].colChannel == grid.sensors[k].channel) {
        sensorColumns[static_cast<size_t>(k)] = static_cast<int>(t);
        break;
      }
  fillCellWeights(grid, sensorColumns, R);
  return 1;
}

// sensorCells must hold at least sensorCount entries, as it is indexed by the grid's sensor
// number.
void CStatCxcCntMapCommon::fillCellWeights(CDataGridRect& grid, const std::vector<int>& sensorCells, double R) {
  std::vector<int> used;
  std::vector<double> weights;
  for (int i = 0; i < grid.columns; ++i) {
    for (int j = 0; j < grid.rows; ++j) {
      GridCellWeights& cell = grid.cellWeights[i][j];
      // Released before the test for sensors in reach, so a cell that no longer has any does not
      // keep weights from an earlier build.
      CDataGridRect::releaseCell(cell);
      used.clear();
      weights.clear();
      double sum = 0.0;
      const GridPoint2D& p = grid.points[i][j];
      for (int k = 0; k < grid.sensorCount; ++k) {
        const int c = sensorCells[static_cast<size_t>(k)];
        const double d = std::hypot(p.x - grid.sensors[k].x, p.y - grid.sensors[k].y);
        // The strict comparison leaves out a sensor exactly R away, and a NaN distance as well.
        if (!(d < R) || c < 0) continue;
        // The added 1/8 keeps the weight above 0.125 right up to the edge of the reach, so the sum
        // is never 0 when a sensor was taken. Sensors at distances 0 and R/2 weigh 1.125 and
        // 0.625, which normalise to about 0.643 and 0.357.
        const double w = 1.0 - d / R + 0.125;
        used.push_back(c);
        weights.push_back(w);
        sum += w;
      }
      if (used.empty()) continue;
      cell.channels = new int[used.size()];
      cell.weights = new double[used.size()];
      cell.count = static_cast<int>(used.size());
      for (size_t q = 0; q < used.size(); ++q) {
        cell.channels[q] = used[q];
        cell.weights[q] = weights[q] / sum;
      }
    }
  }
}

// The result is only as long as the largest entry weighed plus one, so readers must check an index
// against its size.
std::vector<std::optional<double>> CStatCxcCntMapCommon::cellEntryMeans(
    const CDataGridRect& grid, const std::function<bool(int, double&)>& meanOf) {
  std::vector<std::optional<double>> means;
  std::vector<char> taken;
  for (int i = 0; i < grid.columns; ++i)
    for (int j = 0; j < grid.rows; ++j) {
      const GridCellWeights& cell = grid.cellWeights[i][j];
      for (int q = 0; q < cell.count; ++q) {
        if (cell.channels[q] < 0) continue;  // an entry without a channel has no mean
        const size_t c = static_cast<size_t>(cell.channels[q]);
        if (c >= taken.size()) {
          taken.resize(c + 1, 0);
          means.resize(c + 1);
        }
        if (taken[c]) continue;
        // Marked before the call and apart from the mean, so an entry for which meanOf returns
        // false is not asked for again by the next cell.
        taken[c] = 1;
        double mean = 0.0;
        if (meanOf(static_cast<int>(c), mean)) means[c] = mean;
      }
    }
  return means;
}

// Interpolates the seed row's means into the cells, then stretches the result, since weighted
// averages span less than the means they come from. It also settles the contour threshold, so it
// must run before the field's colours and the contour lines are made.
int CStatCxcCntMapCommon::computeGridValues() {
  CSnsCohDataqv* data = classData();
  if (!trial || grid.columns <= 0 || grid.rows <= 0 || !data || !data->matrices || !grid.cellWeights) return 0;
  if (!grid.values && !grid.initDataGridRect(grid.columns, grid.rows)) return 0;
  if (seedRow < 0 || seedRow >= data->rowTotal) return 0;
  // Each column's window mean is taken once; the cells weigh the means of their sensors.
  const std::vector<std::optional<double>> means = cellEntryMeans(grid, [&](int c, double& mean) {
    mean = data->getValueSelect(-1, -1, seedRow, c);
    return true;
  });
  bool any = false;
  double dMin = 0.0, dMax = 0.0, gMin = 0.0, gMax = 0.0;
  for (int i = 0; i < grid.columns; ++i) {
    for (int j = 0; j < grid.rows; ++j) {
      const GridCellWeights& cell = grid.cellWeights[i][j];
      if (cell.count <= 0) continue;
      double value = 0.0;
      for (int q = 0; q < cell.count; ++q) {
        const int c = cell.channels[q];
        if (c < 0 || static_cast<size_t>(c) >= means.size() || !means[static_cast<size_t>(c)]) continue;
        const double v = *means[static_cast<size_t>(c)];
        value += cell.weights[q] * v;
        // The range covers the means that some cell really weighs, not the whole seed row.
        dMin = any ? std::min(dMin, v) : v;
        dMax = any ? std::max(dMax, v) : v;
        any = true;
      }
      grid.values[i][j] = value;
    }
  }
  // The smallest and largest interpolated value (all of them may be negative).
  bool first = true;
  for (int i = 0; i < grid.columns; ++i)
    for (int j = 0; j < grid.rows; ++j) {
      if (grid.cellWeights[i][j].count <= 0) continue;
      const double v = grid.values[i][j];
      gMin = first ? v : std::min(gMin, v);
      gMax = first ? v : std::max(gMax, v);
      first = false;
    }
  grid.sensorMin = dMin;
  grid.sensorMax = dMax;
  // Equal window means (one sensor among them) make no field; that is no error to report.
  if (!any || !(dMax - dMin > 0.0)) return 0;
  // Dividing by f gives the grid the same span as the sensor means. Means from 0.2 to 0.8 and
  // cells from 0.3 to 0.6 give f = 0.5 and cells from 0.6 to 1.2: the span matches at 0.6, but the
  // end values need not.
  const double f = (gMax - gMin) / (dMax - dMin);
  if (!(f > 0.0) || !std::isfinite(f)) {
    mapError = CString("Grid data range is 0.0?");
    return 0;
  }
  first = true;
  for (int i = 0; i < grid.columns; ++i)
    for (int j = 0; j < grid.rows; ++j) {
      grid.values[i][j] /= f;
      const double v = grid.values[i][j];
      grid.gridMin = first ? v : std::min(grid.gridMin, v);
      grid.gridMax = first ? v : std::max(grid.gridMax, v);
      first = false;
    }
  grid.maxAbs = std::max(std::fabs(grid.gridMin), std::fabs(grid.gridMax));
  // With autofit the threshold is one level's share of the largest magnitude, for example 0.8 / 16
  // = 0.05. Without it the set threshold is kept, apart from the limits of 0 and maxAbs below.
  if (autofit) contourThreshold = contourLevels > 0 ? grid.maxAbs / contourLevels : 0.0;
  if (!(contourThreshold >= 0.0)) contourThreshold = 0.0;
  contourThreshold = std::min(contourThreshold, grid.maxAbs);
  return 1;
}

// Runs the steps in the order they depend on each other: sensors and extent, points, weights,
// values. About one cell is made per plane unit: an extent of 120.7 with a margin of 2 gives 124
// columns and a step of 120.7 / 120.
int CStatCxcCntMapCommon::buildGrid() {
  if (!initSensorLocations(channelKind) || grid.sensorCount <= 0) return 0;
  const int m = std::clamp(gridMargin, 0, 64);
  const double ex = std::trunc(grid.xMax - grid.xMin), ey = std::trunc(grid.yMax - grid.yMin);
  // The MEG grid is square over the x extent; the EEG grid also needs cells along y.
  if (!(ex >= 1.0) || ex > 4096.0) return 0;
  if (channelKind == 1 && (!(ey >= 1.0) || ey > 4096.0)) return 0;
  const int nx = static_cast<int>(ex) + 2 * m;
  const int ny = channelKind == 1 ? static_cast<int>(ey) + 2 * m : nx;
  if (!initGridPoints(nx, ny, m) || !initGridWeights() || !computeGridValues()) return 0;
  if (autofit && contourLevels < 2) contourLevels = 2;
  // The lines held so far belong to the previous values; drawContourLines makes new ones only when
  // none are held.
  contourLines._clean();
  return 1;
}

// Needs a grid with points and at least one cell, as it reads the first and last point unchecked.
// Plane y grows upwards and pixel y downwards, so the last row gives the top.
CRect CStatCxcCntMapCommon::fieldRect(int x0, int y0, int mirror) const {
  const int W = std::max(1, bufferWidth), H = std::max(1, bufferHeight);
  const GridPoint2D& p0 = grid.points[0][0];
  const GridPoint2D& p1 = grid.points[grid.columns - 1][grid.rows - 1];
  // Each cell is centred on its grid point.
  int left = heldPixel(std::floor(scaleX * (p0.x - grid.dx / 2) + x0));
  int right = heldPixel(std::floor(scaleX * (p1.x + grid.dx / 2) + x0));
  const int top = heldPixel(std::floor(H - (scaleY * (p1.y + grid.dy / 2) + y0)));
  const int bottom = heldPixel(std::floor(H - (scaleY * (p0.y - grid.dy / 2) + y0)));
  if (mirror) {
    // Mirroring swaps the edges as well as moving them: in a width of 400, 50 to 300 becomes 100
    // to 350.
    const int l = W - right, r = W - left;
    left = l;
    right = r;
  }
  return CRect(left, top, right, bottom);
}

// Builds the grid only when it has no values; existing values are drawn as they are, so changed
// data needs a buildGrid first.
int CStatCxcCntMapCommon::drawField(CDC* dc, int x0, int y0, int mirror) {
  if (!dc) return 0;
  if (!grid.values && !buildGrid()) return 0;
  if (!grid.values || grid.columns <= 0 || grid.rows <= 0) return 0;
  const bool small = colorScale == 0 || colorScale == 1;
  const RGBQUAD* positive = small ? megColours.rgbqNp512Positive : megColours.samHot768;
  const RGBQUAD* negative = small ? megColours.rgbqNp512Negative : megColours.samCold768;
  const int last = small ? 511 : 767;
  // Colours run out one threshold below the largest magnitude. With maxAbs 1.6, threshold 0.1 and
  // 512 entries, a value of 0.75 takes entry 256, and everything from 1.5 up shares entry 511.
  const double f = (grid.maxAbs - contourThreshold) / (last + 1);
  const int nx = grid.columns, ny = grid.rows;
  // Header and pixel buffer must agree in size, because StretchDIBits reads nx * ny pixels from
  // the buffer on the header's word.
  if (fieldHeader && (fieldWidth != nx || fieldHeight != ny)) {
    delete fieldHeader;
    fieldHeader = nullptr;
    fieldPixels.clear();
  }
  if (!fieldHeader) {
    fieldHeader = new BITMAPINFO{};
    fieldHeader->bmiHeader.biSize = 40;
    fieldHeader->bmiHeader.biWidth = nx;
    fieldHeader->bmiHeader.biHeight = ny;  // bottom row first
    fieldHeader->bmiHeader.biPlanes = 1;
    fieldHeader->bmiHeader.biBitCount = 32;
    fieldPixels.assign(static_cast<size_t>(nx) * ny, RGBQUAD{});
    fieldWidth = nx;
    fieldHeight = ny;
  }
  auto entry = [&](double a) {
    // A step of 0 (threshold at the largest magnitude) puts every value above it on the last entry.
    if (!(f > 0.0) || !std::isfinite(f)) return a > 0.0 ? last : 0;
    return static_cast<int>(std::clamp(std::trunc(a / f), 0.0, static_cast<double>(last)));
  };
  // Here j counts columns and i rows. Grid row 0 lies at the smallest y and the image is stored
  // bottom row first, so rows need no flip; only the columns are reversed for a mirrored view.
  for (int j = 0; j < nx; ++j)
    for (int i = 0; i < ny; ++i) {
      const double v = grid.values[j][i];
      const int column = mirror ? nx - 1 - j : j;
      fieldPixels[static_cast<size_t>(i) * nx + column] = v > 0.0 ? positive[entry(v)] : negative[entry(-v)];
    }
  const CRect r = fieldRect(x0, y0, mirror);
  const int oldMode = dc->SetStretchBltMode(COLORONCOLOR);
  dc->StretchDIBits(r.left, r.top, r.Width(), r.Height(), 0, 0, nx, ny, fieldPixels.data(), fieldHeader,
                    DIB_RGB_COLORS, SRCCOPY);
  dc->SetStretchBltMode(oldMode);
  return 1;
}

int CStatCxcCntMapCommon::maskGrid(CDC* dc, int x0, int y0, int width, int height, int mirror) {
  if (!dc || !grid.points || grid.columns <= 0 || grid.rows <= 0) return 0;
  // The ellipse inscribed in the rectangle of the first and the last grid point, placed as the
  // sensors are.
  const GridPoint2D& p0 = grid.points[0][0];
  const GridPoint2D& p1 = grid.points[grid.columns - 1][grid.rows - 1];
  // The corners are the grid points themselves, without the half cell that fieldRect adds, so the
  // ellipse stays inside the field image.
  int left = heldPixel(std::floor(scaleX * p0.x + x0));
  int right = heldPixel(std::floor(scaleX * p1.x + x0));
  const int bottom = heldPixel(std::floor(height - (scaleY * p0.y + y0)));
  const int top = heldPixel(std::floor(height - (scaleY * p1.y + y0)));
  if (mirror) {
    const int l = width - right, r = width - left;
    left = l;
    right = r;
  }
  clipHelper.initDcMemor(width, height, dc, backColor, foreColor);
  clipHelper.transparentClip(left, top, right, bottom, dc);
  return 1;
}

int CStatCxcCntMapCommon::makeContourLines(double lowest, double highest, int levels) {
  if (!grid.values || levels <= 0) return 0;
  // Cleared before the levels are set, so a failure leaves no lines and the next drawContourLines
  // tries again.
  contourLines._clean();
  if (!contourLines.initLevelAbs(lowest, highest, levels)) return 0;
  return contourLines.dataGrid2ContourLinePro(grid);
}

int CStatCxcCntMapCommon::drawContourLines(CDC* dc, int x0, int y0, int width, int height, int mirror) {
  if (!dc) return 0;
  // Lines are kept between paints and made on first need from the current threshold up to the
  // largest magnitude.
  if (!contourLines.hasContourLines() && !makeContourLines(contourThreshold, grid.maxAbs, contourLevels)) return 0;
  CPen* old = dc->SelectObject(colorScale == 0 ? &contourSolidPen : &contourDarkBluePen);
  if (colorScale == 0)
    contourLines.drawMap(dc, x0, y0, scaleX, scaleY, width, height, mirror != 0, false, &contourDashPen, &contourSolidPen);
  else
    contourLines.drawMap(dc, x0, y0, scaleX, scaleY, width, height, mirror != 0, false, &contourRedPen, &contourBluePen);
  dc->SelectObject(old);
  return 1;
}

int CStatCxcCntMapCommon::drawHeadShape(CDC* dc) {
  if (!dc || !showHeadShape) return 0;
  CPen* old = dc->GetCurrentPen();
  try {
    if (grid.sensorCount <= 0 && !buildGrid()) return 0;
    if (!grid.points || grid.columns <= 0 || grid.rows <= 0) return 0;
    const int H = std::max(1, bufferHeight), c = frameMargin / 2;
    const GridPoint2D& p0 = grid.points[0][0];
    const GridPoint2D& p1 = grid.points[grid.columns - 1][grid.rows - 1];
    const int X0 = heldPixel(scaleX * p0.x + c), X1 = heldPixel(scaleX * p1.x + c);
    const int Yb = heldPixel(H - (scaleY * p0.y + c)), Yt = heldPixel(H - (scaleY * p1.y + c));
    // The midpoint of the left and right edges, which puts the nose on the grid's centre line.
    const int noseX = heldPixel((scaleX * p0.x + c + c + scaleX * p1.x) / 2);
    cxcmapwnd::drawHeadOutline(dc, foreColor, X0, Yb, X1, Yt, Yb, noseX, 180.0f, grid.columns, grid.rows);
  } catch (...) {
    dc->SelectObject(old);  // the outline's own pen is gone once its drawing has thrown
    mapError = CString("Draw sensor error !");
    return 0;
  }
  return 1;
}
