// The colour field raster of the map, its elliptic clip, and the contour lines with their pens.
#include "display/contourmap/StaticContourMap04Field.h"

#include "afxui/DC.h"
#include "display/contourmap/LevelPens.h"
#include "display/contourmap/MapPixels.h"

#include <algorithm>
#include <cmath>
#include <new>

using contourmap::floorInt;
using contourmap::pixelInt;
using contourmap::truncInt;

// Turns the grid of interpolated values into a picture: a colour raster, an elliptic clip around
// it and contour lines on top. The raster and the cell rectangles share one colour rule, with a
// step derived from grid.maxAbs and viewLevel. The line class depends on the field class only
// through the grid, the scales and the values version, which it stores with the traced lines to
// notice when they are stale. Values must exist before lines can be traced, so the combined
// methods at the end compute or rebuild first and trace second.
IMPLEMENT_DYNAMIC(CStaticContourMap04Field, CStaticContourMap03Grid)
BEGIN_MESSAGE_MAP(CStaticContourMap04Field, CStaticContourMap03Grid)
END_MESSAGE_MAP()

namespace {

// BITMAPINFO itself declares room for a single colour, so the size for 256 is worked out by hand.
constexpr size_t kDibInfoBytes = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);

RGBQUAD quadOf(COLORREF c) { return RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 255}; }

}  // namespace

// The block is allocated as bytes because it is larger than the BITMAPINFO placed in it; the
// destructor therefore has to release it as a BYTE array too.
CStaticContourMap04Field::CStaticContourMap04Field() {
  BYTE* block = new BYTE[kDibInfoBytes]();
  dibInfo = new (block) BITMAPINFO;
  dibInfo->bmiHeader.biBitCount = 32;
}

CStaticContourMap04Field::~CStaticContourMap04Field() {
  delete memBitmap;
  memBitmap = nullptr;
  delete memDC;
  memDC = nullptr;
  delete[] reinterpret_cast<BYTE*>(dibInfo);
  dibInfo = nullptr;
  delete[] dibPixels;
  dibPixels = nullptr;
  highQualityDraw.cleanData();
  grid.cleanDataGridRect();
  grid.cleanSnsrLoc2D();
}

// The choice must stay in step with lastColourIndex: in mode 2 the index runs to 767, which would
// overrun a 512 entry table.
const RGBQUAD* CStaticContourMap04Field::positiveTable() const {
  return colourMode == 2 ? colourIndex.samHot768 : colourIndex.rgbqNp512Positive;
}

const RGBQUAD* CStaticContourMap04Field::negativeTable() const {
  return colourMode == 2 ? colourIndex.samCold768 : colourIndex.rgbqNp512Negative;
}

// NaN is handled first because it cannot be clamped or converted to an index. The quotient is
// clamped while still a double, since converting an out of range or infinite double to int is
// undefined. With step 2 and 512 colours, 7 gives positive entry 3, -7 gives negative entry 3, and
// 5000 gives 2500, held at 511. Zero falls to the negative table, entry 0.
RGBQUAD CStaticContourMap04Field::fieldPixel(double v, double step) const {
  if (std::isnan(v)) return quadOf(undefinedValueColour);
  const int last = lastColourIndex();
  int index = 0;
  if (step > 0 && std::isfinite(step)) {
    const double q = v > 0 ? v / step : v / -step;
    index = static_cast<int>(std::clamp(q, 0.0, static_cast<double>(last)));
  }
  return v > 0 ? positiveTable()[index] : negativeTable()[index];
}

int CStaticContourMap04Field::drawField(CDC* target, int x0, int y0) {
  if (!target) return 0;
  if (!grid.values && !rebuildMap()) return 0;
  if (!grid.values) return 0;
  const int columns = grid.columns, rows = grid.rows;
  // The raster is kept between calls and replaced only when the grid changes size. A failed
  // allocation sets the stored size to 0, and the null pointer makes the next call try again.
  if (!dibPixels || dibWidth != columns || dibHeight != rows) {
    delete[] dibPixels;
    dibPixels = new (std::nothrow) RGBQUAD[static_cast<size_t>(columns) * rows];
    dibWidth = dibPixels ? columns : 0;
    dibHeight = dibPixels ? rows : 0;
    if (!dibPixels) return 0;
    dibInfo->bmiHeader = BITMAPINFOHEADER();
    dibInfo->bmiHeader.biWidth = columns;
    dibInfo->bmiHeader.biHeight = rows;
    dibInfo->bmiHeader.biBitCount = 32;
  }
  // The view level shortens the step but is not subtracted from the value. A maximum of 100 and a
  // level of 20 over 512 colours give 80 / 512 = 0.15625, so every magnitude from 80 up shares the
  // last colour. A level at or above the maximum gives a step that is not positive, and finite
  // values then take entry 0.
  const double step = (grid.maxAbs - viewLevel) / (lastColourIndex() + 1);
  for (int r = 0; r < rows; ++r) {
    // A positive biHeight means the last line in memory is the top of the picture, so grid row 0
    // appears at the top. Values are indexed column first, the raster row first. Mirroring here
    // follows the mirrorX member, while the clip and the lines take a mirror argument, so callers
    // must keep the two alike.
    RGBQUAD* line = dibPixels + static_cast<size_t>(rows - 1 - r) * columns;
    for (int c = 0; c < columns; ++c) line[mirrorX ? columns - 1 - c : c] = fieldPixel(grid.values[c][r], step);
  }
  target->SetStretchBltMode(COLORONCOLOR);
  highQualityDraw.cleanData();
  const int width = truncInt(columns * scaleX), height = truncInt(rows * scaleY);
  // The plain stretch is the fallback for when the high quality drawing returns 0; its origin is
  // not shifted by one scale unit.
  if (!highQualityDraw.drawHighQualityImage(target->GetSafeHdc(), dibPixels, columns, rows, width, height,
                                            truncInt(x0 - scaleX), truncInt(y0 - scaleY), 1, 12))
    target->StretchDIBits(x0, y0, width, height, 0, 0, columns, rows, dibPixels, dibInfo, DIB_RGB_COLORS, SRCCOPY);
  return 1;
}

// Having no clip to apply, or no grid to take it from, counts as success. The rectangle is spanned
// by the first and last grid points.
int CStaticContourMap04Field::drawEllipseClip(CDC* target, int x0, int y0, int width, int height, int mirror) {
  if (!target) return 0;
  if (!ellipseClip || !grid.points || grid.columns <= 0 || grid.rows <= 0) return 1;
  const GridPoint2D p0 = grid.points[0][0], p1 = grid.points[grid.columns - 1][grid.rows - 1];
  int left = floorInt(scaleX * p0.x + x0), right = floorInt(scaleX * p1.x + x0);
  const int top = floorInt(height - (scaleY * p1.y + y0)), bottom = floorInt(height - (scaleY * p0.y + y0));
  // Reflection swaps the edges, so each new edge comes from the opposite old one: in a width of
  // 300, 20 and 260 become 40 and 280, keeping left below right.
  if (mirror) {
    const int l = width - right, r = width - left;
    left = l;
    right = r;
  }
  clip.initDcMemor(width, height, target, backgroundColour, foregroundColour);
  clip.transparentClip(left, top, right, bottom, target);
  return 1;
}

// Unlike drawField, this never builds the map itself and returns 0 when values or points are
// missing.
int CStaticContourMap04Field::drawFieldCells(CDC* target, int x0, int y0, int width, int height, int mirror) {
  if (!target) return 0;
  if (!grid.values || !grid.points) return 0;
  const bool wide = colourMode == 2;
  const DWORD* positive = wide ? adrColourIndex.hot768 : colourIndex.np512Positive;
  const DWORD* negative = wide ? adrColourIndex.cold768 : colourIndex.np512Negative;
  const int last = lastColourIndex();
  const double step = (grid.maxAbs - viewLevel) / (last + 1);
  // Rounded up and at least 1, so a scale of 2.3 gives 3 pixels and a tiny scale still paints
  // something.
  const int w = std::max(1, truncInt(std::ceil(scaleX))), h = std::max(1, truncInt(std::ceil(scaleY)));
  for (int c = 0; c < grid.columns; ++c) {
    for (int r = 0; r < grid.rows; ++r) {
      const double v = grid.values[c][r];
      COLORREF colour = undefinedValueColour;
      if (!std::isnan(v)) {
        int index = 0;
        if (step > 0 && std::isfinite(step))
          index = static_cast<int>(std::clamp(v > 0 ? v / step : v / -step, 0.0, static_cast<double>(last)));
        colour = static_cast<COLORREF>(v > 0 ? positive[index] : negative[index]);
      }
      const GridPoint2D& p = grid.points[c][r];
      int x = pixelInt(scaleX * p.x + x0);
      if (mirror) x = width - x;
      // The two subtractions of height cancel, so y grows with p.y; only the conversion to whole
      // pixels acts on the flipped value.
      const int y = height - pixelInt(height - (scaleY * p.y + y0));
      target->FillSolidRect(x - w / 2, y - h / 2, w, h, colour);
    }
  }
  return 1;
}

int CStaticContourMap04Field::releaseMemoryDC() {
  delete memBitmap;
  memBitmap = nullptr;
  delete memDC;
  memDC = nullptr;
  return 1;
}

// Raising the values version matters because the traced lines are not released here;
// drawContourLines then sees them as stale.
int CStaticContourMap04Field::resetField() {
  grid.cleanDataGridRect();
  grid.cleanSnsrLoc2D();
  valuesChanged();
  forgetMessages();
  return 1;
}

// ---- Contour lines --------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStaticContourMap06Line, CStaticContourMap04Field)
BEGIN_MESSAGE_MAP(CStaticContourMap06Line, CStaticContourMap04Field)
END_MESSAGE_MAP()

CStaticContourMap06Line::CStaticContourMap06Line() { createLevelPens(); }

CStaticContourMap06Line::~CStaticContourMap06Line() {
  deleteLevelPens();
  contourLines._clean();
}

// Releases the old pens first, so it can be called repeatedly without leaking. The contourmap::
// qualifier is needed, as the plain name would find this member.
int CStaticContourMap06Line::createLevelPens() {
  deleteLevelPens();
  contourmap::createLevelPens(positivePens, negativePens, dashPen, boldPen);
  return 1;
}

int CStaticContourMap06Line::deleteLevelPens() {
  contourmap::deleteLevelPens(positivePens, negativePens, dashPen, boldPen);
  return 1;
}

// A return of 0 leaves earlier lines and their record untouched. The levels must be set before
// tracing, and the record is written last so that it describes the finished lines.
int CStaticContourMap06Line::buildContourLines(double lowest, double highest, int count) {
  if (!grid.values || count <= 0) return 0;
  contourLines._clean();
  contourLines.initLevelAbs(lowest, highest, count);
  contourLines.dataGrid2ContourLinePro(grid);
  m_traced = Traced{true, valuesVersion(), lowest, highest, count};
  return 1;
}

int CStaticContourMap06Line::drawContourLines(CDC* target, int x0, int y0, int width, int height, int mirror) {
  if (!target) return 0;
  // Lines follow the values and the levels: a change of either traces them again, so that the
  // picture never shows the lines of earlier data or settings.
  const bool stale = !m_traced.valid || m_traced.values != valuesVersion() || m_traced.lowest != viewLevel ||
                     m_traced.highest != grid.maxAbs || m_traced.count != levelCount;
  // An empty result is traced again on each call, even when nothing changed.
  if ((stale || !contourLines.hasContourLines()) && !buildContourLines(viewLevel, grid.maxAbs, levelCount)) return 0;
  if (!positivePens[15]) createLevelPens();
  const bool black = colourMode == 0;
  // Selecting a pen here yields the previous one, which is put back at the end so that the target
  // does not keep a pen this object later deletes.
  CPen* old = target->SelectObject(black ? boldPen : negativePens[14]);
  contourLines.drawMap(target, x0, y0, scaleX, scaleY, width, height, mirror != 0, true,
                       black ? dashPen : positivePens[15], black ? boldPen : negativePens[15]);
  target->SelectObject(old);
  return 1;
}

// Values come first because the top level is read from the grid.maxAbs they set.
int CStaticContourMap06Line::updateValuesAndLines() {
  computeGridValues();
  return buildContourLines(viewLevel, grid.maxAbs, levelCount);
}

int CStaticContourMap06Line::rebuildMapAndLines() {
  if (!rebuildMap()) return 0;
  return buildContourLines(viewLevel, grid.maxAbs, levelCount);
}
