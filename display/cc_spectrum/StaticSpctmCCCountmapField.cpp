// The contour map of the cross-channel spectrum map control: sensor locations, the grid with
// its weights and window-mean values, the colour field mapped onto the sensors, the mask, the
// contour lines and the head outline.
#include "display/cc_spectrum/StaticSpctmCCCountmap.h"

#include "afxui/DC.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_spectrum/MEGSpctmCCDraw.h"
#include "display/cc_wave/CxcCntMap.h"
#include "display/cc_wave/CxcMapWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Large plane coordinates would make the cast to int undefined, so values are held to ±1048576.
// NaN gets its own test because std::clamp would hand it back unchanged.
int heldPixel(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -double(1 << 20), double(1 << 20)));
}

// 0.3 times the smallest distance between two distinct sites, the distance taken as at most 100.
double smallestSpacing(const SnsrLocIndx* s, int n) {
  // The starting value is also the result's ceiling: a single sensor, or sensors all on one site,
  // gives 0.3 * 100 = 30. Sensors 10 apart at the closest give 3.
  double best = 100.0;
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b) {
      const double d = std::hypot(s[a].x - s[b].x, s[a].y - s[b].y);
      if (d > 0.0) best = std::min(best, d);
    }
  return 0.3 * best;
}

}  // namespace

// Rebuilds the sensor list from the current trial, keeping channels that are shown for the type,
// good on all trials and placed at finite coordinates. It returns 1 even when no channel passes,
// so callers must test grid.sensorCount as well.
int CStaticSpctmCCCountmap05Grid::initSensorLocations(int type) {
  if (type != 0 && type != 1) {
    mapError = CString("Contourmap Channel Type Error!?");
    return 0;
  }
  if (!checkCurrentTrial() || !dataset || !checkSensorPlane2D(type)) return 0;
  const int n = trial->getTotalChannel();
  // Room is taken for every channel of the trial, so the kept sensors, at most n, cannot run past
  // the end.
  SnsrLocIndx* s = n > 0 ? grid.checkInitSnsrLoc2D(n) : nullptr;
  if (!s) return 0;
  int count = 0;
  for (int i = 0; i < n; ++i) {
    CMDChannelqv* ch = shownChannel(i, type);
    if (!ch || !dataset->isGoodChnl4Alltrials(i)) continue;
    const double x = planeX(*ch, type), y = planeY(*ch, type);
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    // The channel index i is stored with the position because the list is compacted: an entry's
    // place in it no longer tells its channel, and initGridWeights needs the channel to find the
    // spectrum cell.
    s[count++] = SnsrLocIndx{x, y, i};
  }
  grid.sensorCount = count;
  grid.sensors = s;
  CStatCxcCntMapCommon::takeSensorExtent(grid);
  // The constructor's unit of 2.0 gives 0.5, the same value that stands in for a zero or
  // non-finite unit.
  grid.inverseScale = gridUnit != 0.0 && std::isfinite(gridUnit) ? 1.0 / gridUnit : 0.5;
  // -1 means that the sensor has no spectrum cell; initGridWeights fills in the real indices.
  sensorCells.assign(static_cast<size_t>(count), -1);
  return 1;
}

// Gathers the sensors first if there are none yet. The count is tested again after that call
// because it can succeed with an empty list.
int CStaticSpctmCCCountmap05Grid::initGridPoints(int nx, int ny, int a) {
  if (grid.sensorCount <= 0 && (!initSensorLocations(channelType) || grid.sensorCount <= 0)) return 0;
  return CStatCxcCntMapCommon::spreadGridPoints(grid, nx, ny, a);
}

// Ties each sensor to a cell of the selected channel's row and spreads the cell weights over
// radius R. It needs the sensors and grid points in place, and sets seedRow, which
// computeGridValues reads later.
int CStaticSpctmCCCountmap05Grid::initGridWeights(int radiusMode) {
  if (grid.sensorCount <= 0 || !grid.points || grid.rows <= 0) return 0;
  // Sensors stored at one site count once, so that a shared site does not pull R to 0.
  const double R = radiusMode ? CStatCxcCntMapCommon::estimateSensorSpacing2D(grid.sensors, grid.sensorCount)
                              : smallestSpacing(grid.sensors, grid.sensorCount);
  if (!(R > 0.0) || !std::isfinite(R)) return 0;
  CSpctmTrlCCDataqv* data = getCurrentClassData();
  if (!data || !data->spctmCC || data->actSnsCount <= 0) return 0;
  // An actSns outside the rows is moved to the nearest end: with 5 rows, -1 becomes 0 and 9
  // becomes 4.
  seedRow = static_cast<int>(std::clamp<INT64>(data->actSns, 0, data->actSnsCount - 1));
  CSpctmChnChnDataqv* cells = data->spctmCC[seedRow];
  if (!cells) return 0;
  sensorCells.assign(static_cast<size_t>(grid.sensorCount), -1);
  // Cells are found by channel number, not by position, and the first match wins. A sensor whose
  // channel has no cell in this row keeps -1.
  for (int k = 0; k < grid.sensorCount; ++k)
    for (INT64 c = 0; c < data->cxcSnsCount; ++c)
      if (cells[c].secondChannel == grid.sensors[k].channel) {
        sensorCells[static_cast<size_t>(k)] = static_cast<int>(c);
        break;
      }
  CStatCxcCntMapCommon::fillCellWeights(grid, sensorCells, R);
  return 1;
}

// Turns the window means into one value per grid cell, then rescales them and stores the extremes
// that the contour step reads. It returns 0 when no mean is available or when all used means are
// equal, since there is then no range to map.
int CStaticSpctmCCCountmap05Grid::computeGridValues() {
  CSpctmTrlCCDataqv* data = getCurrentClassData();
  if (!trial || !spctmDraw || grid.columns <= 0 || grid.rows <= 0 || !data || !grid.cellWeights) return 0;
  if (!grid.values && !grid.initDataGridRect(grid.columns, grid.rows)) return 0;
  // seedRow was set when the weights were built; the class data fetched now may have fewer rows,
  // so it is checked again.
  if (seedRow < 0 || seedRow >= data->actSnsCount) return 0;
  const INT64 t0 = spctmDraw->m_beginTimeIdx, t1 = t0 + heldTimeWidth();
  const INT64 f0 = spctmDraw->m_beginFreqIdx, f1 = f0 + heldFreqHeight();
  // Each pair's window mean is taken once (none without values in the window); the cells weigh
  // the means of their sensors.
  const std::vector<std::optional<double>> means =
      CStatCxcCntMapCommon::cellEntryMeans(grid, [&](int c, double& mean) {
        double sum = 0;
        INT64 count = 0;
        data->getSelectSpctmCCDValueX(t0, t1, f0, f1, seedRow, c, dataKind, sum, count);
        mean = count > 0 ? sum / static_cast<double>(count) : 0.0;
        return count > 0;
      });
  bool any = false, anyValue = false;
  double dMin = 0, dMax = 0, gMin = 0, gMax = 0;
  for (int i = 0; i < grid.columns; ++i)
    for (int j = 0; j < grid.rows; ++j) {
      const GridCellWeights& cell = grid.cellWeights[i][j];
      double value = 0.0;
      for (int q = 0; q < cell.count; ++q) {
        const int c = cell.channels[q];
        // Sensors without a cell or without a mean add nothing, and the remaining weights are not
        // scaled up to make good for them. A cell with no usable sensor ends as 0.0 and still
        // counts in gMin and gMax.
        if (c < 0 || static_cast<size_t>(c) >= means.size() || !means[static_cast<size_t>(c)]) continue;
        const std::optional<double>& taken = means[static_cast<size_t>(c)];
        const double mean = *taken;
        value += mean * cell.weights[q];
        // This range covers just the means that some grid cell uses, so a sensor that reaches no
        // cell does not widen it.
        dMin = any ? std::min(dMin, mean) : mean;
        dMax = any ? std::max(dMax, mean) : mean;
        any = true;
      }
      grid.values[i][j] = value;
      gMin = anyValue ? std::min(gMin, value) : value;
      gMax = anyValue ? std::max(gMax, value) : value;
      anyValue = true;
    }
  if (!any || !(dMax != dMin)) return 0;
  // The values take the range of the means; with all values equal (k = 0) they stay as they are.
  const double k = (gMax - gMin) / (dMax - dMin);
  if (k > 0.0 && std::isfinite(k)) {
    for (int i = 0; i < grid.columns; ++i)
      for (int j = 0; j < grid.rows; ++j) grid.values[i][j] /= k;
    gMin /= k;
    gMax /= k;
  }
  grid.sensorMin = dMin;
  grid.sensorMax = dMax;
  grid.gridMin = gMin;
  grid.gridMax = gMax;
  // Taken after the rescaling, so that the threshold and contour levels are in the same units as
  // the stored values.
  const double h = std::max(std::fabs(gMin), std::fabs(gMax));
  grid.maxAbs = h;
  double smallest = h;
  for (int i = 0; i < grid.columns; ++i)
    for (int j = 0; j < grid.rows; ++j) smallest = std::min(smallest, std::fabs(grid.values[i][j]));
  grid.minAbs = smallest;
  // The automatic threshold is one level step: a largest magnitude of 12 with 6 levels gives 2.
  if (autoFitColor) contourThreshold = contourLevels > 0 ? h / contourLevels : 0.0;
  // Written as a negated comparison so that NaN is reset to 0 along with negative values.
  if (!(contourThreshold >= 0.0)) contourThreshold = 0.0;
  // drawContourLines passes the threshold as the lowest level and maxAbs as the highest, so it
  // must not exceed h.
  contourThreshold = std::min(contourThreshold, h);
  return 1;
}

// Runs the whole chain in its required order: sensors, points, weights, values. Each step reads
// what the one before stored, and the first failure stops the rest.
int CStaticSpctmCCCountmap05Grid::checkGridValues() {
  if (!trial || !initSensorLocations(channelType) || grid.sensorCount <= 0) return 0;
  const int a = std::clamp(gridMargin, 0, 64);
  const double ex = std::trunc(grid.xMax - grid.xMin);
  // An extent below one plane unit has no cells; one beyond a picture's size is not a layout.
  if (!(ex >= 1.0) || ex > 4096.0) return 0;
  // The x extent sets both counts, so the grid is square. An extent of 20.7 with a margin of 3
  // gives 20 + 2 * 3 = 26 points each way.
  const int n = static_cast<int>(ex) + 2 * a;
  return initGridPoints(n, n, a) && initGridWeights(radiusByMean != 0) && computeGridValues() ? 1 : 0;
}

// Needs grid points and positive counts, which drawField checks first. Mirroring or the nose-up
// turn can swap the corners, so the smaller coordinate is taken as left or top.
CRect CStaticSpctmCCCountmap06Field::fieldRect(bool mirror) const {
  const GridPoint2D& p0 = grid.points[0][0];
  const GridPoint2D& p1 = grid.points[grid.columns - 1][grid.rows - 1];
  // Each cell is centred on its grid point, and the corners go through the sensors' transform.
  const double xa = planeToScreenX(p0.x - grid.dx / 2, mirror), xb = planeToScreenX(p1.x + grid.dx / 2, mirror);
  const double ya = planeToScreenY(p0.y - grid.dy / 2), yb = planeToScreenY(p1.y + grid.dy / 2);
  return CRect(heldPixel(std::floor(std::min(xa, xb))), heldPixel(std::floor(std::min(ya, yb))),
               heldPixel(std::floor(std::max(xa, xb))), heldPixel(std::floor(std::max(ya, yb))));
}

// Paints one pixel per grid cell into a bitmap and stretches it over fieldRect. Polarity gives
// positive and negative values separate ramps; otherwise only the magnitude sets the colour.
// Missing grid values are computed on the way.
int CStaticSpctmCCCountmap06Field::drawField(CDC* dc, bool polarity, bool mirror) {
  if (!dc) return 0;
  if (!grid.values && !checkGridValues()) return 0;
  if (!grid.values || !grid.points || grid.columns <= 0 || grid.rows <= 0 || !spctmDraw) return 0;
  const SpctmRamps ramps = spctmRamps(colorMap, spctmDraw->m_colorCount);
  const int N = polarity ? ramps.pairLength : ramps.length;
  const double low = spctmDraw->m_stdThreshold, high = spctmDraw->m_stdMax;
  // Both fields scale over the standard range that picks their first and last entries; the window
  // range would colour the absolute field by a range its ends do not use (wrong colours).
  double w = high - low;
  if (w == 0) w = polarity ? 1e-7 : 1.0;
  // Maps a magnitude to a ramp entry. With low 2, high 10 and N 64, a magnitude of 6 gives floor(4
  // * 64 / 8) = 32; anything up to 2, or NaN, takes entry 0, and anything from 10 takes entry 63.
  auto entry = [&](double a) {
    if (std::isnan(a) || a <= low) return 0;
    if (a >= high) return N - 1;
    return SpctmColourRule::clampIndex(std::floor((a - low) * N / w), N);
  };
  const int nx = grid.columns, ny = grid.rows;
  // The smooth drawer keys its picture by the pixels' address: a new bitmap, or a pixel that
  // differs from the one drawn before, drops its scaled copy.
  bool changed = !fieldBmi || fieldWidth != nx || fieldHeight != ny;
  if (!checkFieldBitmap(nx, ny)) return 0;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      const double v = grid.values[i][j];
      const DWORD* table = polarity ? (v >= 0 ? ramps.positive : ramps.negative) : ramps.single;
      const COLORREF c = table[entry(std::fabs(v))];
      // Mirroring is done in the pixels too, not just in the rectangle, whose corners are sorted:
      // with 5 columns, i = 0 goes to column 4.
      const int column = mirror ? nx - 1 - i : i;
      // The bitmap stores its bottom row first, so nose up puts j = 0 in the last row, which is
      // the top of the picture.
      const int row = noseUp ? ny - 1 - j : j;
      RGBQUAD& q = fieldPixels[static_cast<size_t>(row) * static_cast<size_t>(nx) + static_cast<size_t>(column)];
      // COLORREF holds red in its low byte while RGBQUAD starts with blue, so the bytes are taken
      // in reverse.
      const RGBQUAD next{static_cast<BYTE>((c >> 16) & 0xFF), static_cast<BYTE>((c >> 8) & 0xFF),
                         static_cast<BYTE>(c & 0xFF), 0};
      if (q.rgbRed != next.rgbRed || q.rgbGreen != next.rgbGreen || q.rgbBlue != next.rgbBlue ||
          q.rgbReserved != next.rgbReserved) {
        q = next;
        changed = true;
      }
    }
  const CRect r = fieldRect(mirror);
  const int oldMode = dc->SetStretchBltMode(COLORONCOLOR);
  if (changed) hqDraw.cleanData();
  if (!hqDraw.drawHighQualityImage(dc->GetSafeHdc(), fieldPixels.data(), nx, ny, r.Width(), r.Height(), r.left,
                                   r.top, 1, 12))
    dc->StretchDIBits(r.left, r.top, r.Width(), r.Height(), 0, 0, nx, ny, fieldPixels.data(), fieldBmi,
                      DIB_RGB_COLORS, SRCCOPY);
  dc->SetStretchBltMode(oldMode);
  return 1;
}

// Buffers of the right size are kept with their pixels, which drawField compares with the new
// colours. Another size frees them and starts from zeroed pixels.
int CStaticSpctmCCCountmap06Field::checkFieldBitmap(int nx, int ny) {
  if (nx <= 0 || ny <= 0) return 0;
  if (fieldBmi && fieldWidth == nx && fieldHeight == ny) return 1;
  // 1064 bytes: the 40-byte header and 256 colour entries, as a DIB header block is kept.
  static_assert(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) == 1064);
  releaseFieldBitmap();
  fieldBmi = static_cast<BITMAPINFO*>(::operator new(1064));
  // Zeroing also sets biCompression to BI_RGB, as the fields not assigned below stay 0.
  std::memset(fieldBmi, 0, 1064);
  fieldBmi->bmiHeader.biSize = 40;
  fieldBmi->bmiHeader.biWidth = nx;
  fieldBmi->bmiHeader.biHeight = ny;  // bottom row first
  fieldBmi->bmiHeader.biPlanes = 1;
  fieldBmi->bmiHeader.biBitCount = 32;
  fieldPixels.assign(static_cast<size_t>(nx) * static_cast<size_t>(ny), RGBQUAD{});
  // The size is recorded last: if the pixel allocation throws, it is still 0 and the next call
  // builds the bitmap again.
  fieldWidth = nx;
  fieldHeight = ny;
  return 1;
}

// May be called repeatedly, since deleting a null pointer does nothing. The block came from
// ::operator new, so it must go back through ::operator delete.
void CStaticSpctmCCCountmap06Field::releaseFieldBitmap() {
  ::operator delete(fieldBmi);
  fieldBmi = nullptr;
  fieldPixels.clear();
  fieldWidth = fieldHeight = 0;
}

int CStaticSpctmCCCountmap06Field::drawFieldAbsolute(CDC* dc, int, int, int mirror) {
  return drawField(dc, false, mirror != 0);
}

int CStaticSpctmCCCountmap06Field::drawFieldPolarity(CDC* dc, int, int, int mirror) {
  return drawField(dc, true, mirror != 0);
}

// The rectangle runs through the centres of the corner grid points, so it lies half a cell inside
// fieldRect on each side. The current backColor and foreColor are used, so a caller that changes
// them must do so first.
int CStaticSpctmCCCountmap06Field::clipOutsideHead(CDC* dc, int, int, int width, int height, int mirror) {
  if (!dc || !grid.points || grid.columns <= 0 || grid.rows <= 0) return 0;
  const GridPoint2D& p0 = grid.points[0][0];
  const GridPoint2D& p1 = grid.points[grid.columns - 1][grid.rows - 1];
  const double xa = planeToScreenX(p0.x, mirror != 0), xb = planeToScreenX(p1.x, mirror != 0);
  const double ya = planeToScreenY(p0.y), yb = planeToScreenY(p1.y);
  fieldClips.initDcMemor(width, height, dc, backColor, foreColor);
  fieldClips.transparentClip(heldPixel(std::floor(std::min(xa, xb))), heldPixel(std::floor(std::min(ya, yb))),
                             heldPixel(std::floor(std::max(xa, xb))), heldPixel(std::floor(std::max(ya, yb))), dc);
  return 1;
}

CStaticSpctmCCCountmap07Lines::CStaticSpctmCCCountmap07Lines() {
  backColor = RGB(0, 0, 0);
  foreColor = RGB(255, 255, 255);
  gridUnit = 2.0;
  // The shades run from 15 at k = 0 to 255 at k = 15 in steps of 16.
  for (int k = 0; k < 16; ++k) {
    redPens[k].CreatePen(PS_SOLID, 1, RGB(16 * k + 15, 0, 0));
    bluePens[k].CreatePen(PS_SOLID, 1, RGB(0, 0, 16 * k + 15));
  }
  penDash.CreatePen(PS_DASH, 1, RGB(0, 0, 0));
  penSolid.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
}

CStaticSpctmCCCountmap07Lines::~CStaticSpctmCCCountmap07Lines() {
  contourMap._clean();
  grid.cleanSnsrLoc2D();
  grid.cleanDataGridRect();
  releaseFieldBitmap();
}

// Traces the lines afresh from the grid values, with at most 256 levels. The former lines are
// dropped before the new levels are set up.
int CStaticSpctmCCCountmap07Lines::computeContourLines(double lowest, double highest, int levels) {
  if (!grid.values || levels <= 0) return 0;
  contourMap._clean();
  if (!contourMap.initLevelAbs(lowest, highest, std::min(levels, 256))) return 0;
  return contourMap.dataGrid2ContourLinePro(grid);
}

// Lines already traced are reused, so a new threshold or level count shows only after
// computeContourLines has run again.
int CStaticSpctmCCCountmap07Lines::drawContourLines(CDC* dc, int, int, int width, int height, int mirror) {
  if (!dc) return 0;
  if (!contourMap.hasContourLines() && !computeContourLines(contourThreshold, grid.maxAbs, contourLevels)) return 0;
  // The lines go through the sensors' transform: turned nose up, the plane's y runs downwards
  // from margin/2 - margin/6.
  const int x0 = static_cast<int>(margin / 2);
  // With a margin of 60, x0 is 30 and y0 is 30 - 10 = 20 when turned nose up, otherwise 30.
  const int y0 = noseUp ? heldPixel(static_cast<double>(margin / 2) - static_cast<double>(margin) / 6.0) : x0;
  // Selecting a pen here yields the caller's pen, which is put back after drawMap so that no pen
  // of this object stays selected in the DC.
  CPen* old = dc->SelectObject(colorLines ? &bluePens[14] : &penSolid);
  if (colorLines)
    contourMap.drawMap(dc, x0, y0, scaleX, scaleY, width, height, mirror != 0, noseUp != 0, &redPens[15], &bluePens[15]);
  else
    contourMap.drawMap(dc, x0, y0, scaleX, scaleY, width, height, mirror != 0, noseUp != 0, &penDash, &penSolid);
  dc->SelectObject(old);
  return 1;
}

int CStaticSpctmCCCountmap07Lines::drawHeadOutline(CDC* dc) {
  if (!dc || !showHeadShape) return 0;
  CPen* old = dc->GetCurrentPen();
  try {
    if (grid.sensorCount <= 0 && !checkGridValues()) return 0;
    if (!grid.points || grid.columns <= 0 || grid.rows <= 0) return 0;
    const GridPoint2D& p0 = grid.points[0][0];
    const GridPoint2D& p1 = grid.points[grid.columns - 1][grid.rows - 1];
    // The corners are taken unmirrored whatever the view. Y0 is passed on once more, unsorted, so
    // the outline also gets the screen line of the grid's first row.
    const int X0 = heldPixel(planeToScreenX(p0.x, false)), X1 = heldPixel(planeToScreenX(p1.x, false));
    const int Y0 = heldPixel(planeToScreenY(p0.y)), Y1 = heldPixel(planeToScreenY(p1.y));
    cxcmapwnd::drawHeadOutline(dc, foreColor, X0, std::min(Y0, Y1), X1, std::max(Y0, Y1), Y0, (X0 + X1) / 2,
                               noseUp ? 0.0f : 180.0f, grid.columns, grid.rows);
  } catch (...) {
    dc->SelectObject(old);  // the outline's own pen is gone once its drawing has thrown
    mapError = CString("Draw sensor error !");
    return 0;
  }
  return 1;
}

// Composes the picture in memDC: mode 0 shows the field, mode 1 the lines, any other mode both.
// Results of the steps are not checked, so one that fails leaves its part out and the rest still
// runs. Sensors and labels come after the clip and are drawn over its result.
int CStaticSpctmCCCountmap07Lines::drawContourMap() {
  if (!memDC || !spctmDraw) return 0;
  const int W = static_cast<int>(canvasWidth), H = static_cast<int>(canvasHeight);
  const int c = static_cast<int>(margin / 2);
  const bool mirror = radiology();
  // Values already present are drawn as they are; after a change of window or data,
  // checkGridValues has to run before this.
  if (!grid.values || grid.sensorCount <= 0) checkGridValues();
  auto field = [&] {
    if (spctmDraw->m_polarity) drawFieldPolarity(memDC, c, c, mirror);
    else drawFieldAbsolute(memDC, c, c, mirror);
  };
  auto sensorsAndLabels = [&] {
    sensors(channelType, mirror);
    labels(channelType, mirror);
  };
  memDC->FillSolidRect(0, 0, W, H, backColor);
  if (fieldLineMode == 0) {
    field();
    clipOutsideHead(memDC, c, c, W, H, mirror);
    sensorsAndLabels();
    drawSelectedChannelName();
    drawHeadOutline(memDC);
    drawContourInfo();
  } else if (fieldLineMode == 1) {
    // The drawing helpers read these colours from the members, so they are swapped for the drawing
    // and restored at the end. The plain contour pens are black and would vanish on the
    // constructor's black background.
    const COLORREF back = backColor, fore = foreColor, text = textColor;
    if (!colorLines) {
      backColor = RGB(255, 255, 255);
      foreColor = textColor = RGB(0, 0, 0);
    }
    // The fill above used the former backColor, so the canvas is filled again after the swap.
    memDC->FillSolidRect(0, 0, W, H, backColor);
    drawContourLines(memDC, c, c, W, H, mirror);
    clipOutsideHead(memDC, c, c, W, H, mirror);
    sensorsAndLabels();
    drawSelectedChannelName();
    drawHeadOutline(memDC);
    drawContourInfo();
    backColor = back;
    foreColor = fore;
    textColor = text;
  } else {
    field();
    drawContourLines(memDC, c, c, W, H, mirror);
    clipOutsideHead(memDC, c, c, W, H, mirror);
    sensorsAndLabels();
    drawSelectedChannelName();
    drawContourInfo();
    drawHeadOutline(memDC);
  }
  return 1;
}
