// The one-channel virtual spectrum map: cells of the current channel's table (or of the set's
// mean, minimum or maximum) through the window, peak, absolute and polarity colourings, the
// selection with its readouts, the title, the axes and the pointer's time point and band.
#include "display/virtual_spectrum/VirtSpctmDraw.h"
#include "display/virtual_spectrum/VirtSpctmDrawSupport.h"

#include "afx/String.h"
#include "afxui/DC.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/SpctmDrawTools.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

using virtspctm::coord;
using virtspctm::entryIndex;
using virtspctm::pixel;

namespace {

// The zoom the geometry uses: a zoom that is not a positive number counts as 1.
double cellZoom(double zoom) { return std::isfinite(zoom) && zoom > 0 ? zoom : 1.0; }

using spctmdraw::frequencyText;
using spctmdraw::latencyText;

// The table of showSource 1, 2, 3 in a summary: its mean, minimum or maximum table.
SpctmTable summaryTable(const CSumVirtSpctm* sum, int source) {
  if (!sum) return nullptr;
  switch (source) {
    case 1: return sum->meanTable;
    case 2: return sum->minTable;
    case 3: return sum->maxTable;
    default: return nullptr;
  }
}

}  // namespace

// ---- geometry ------------------------------------------------------------------------------

void CVirtSpctmDraw3OneChnl::refitMap(CRect rect, INT64 timePoints, INT64 bands) {
  if (!refitPending) return;
  const INT64 w = rect.Width(), h = rect.Height();
  if (w < timePoints) {
    originX = rect.left;
    if (linkedBeginSample > 0) firstTimePoint = linkedBeginSample;
  } else {
    originX = pixel(rect.left + static_cast<double>(w - timePoints) * 0.5);
  }
  if (h < bands) {
    originY = rect.bottom;
    if (linkedBeginBand > 0) firstBand = linkedBeginBand;
  } else {
    originY = pixel(rect.bottom - static_cast<double>(h - bands) * 0.5);
  }
  refitPending = false;
}

COLORREF CVirtSpctmDraw3OneChnl::windowColour(double v, const VirtSpctmTables& t) const {
  const INT64 n = t.length;
  double e = showMax - showMin;
  if (e == 0) e = 1;
  if (viewMode == 1) {
    if (v <= showMin || v >= showMax) return entry(t.single, t.length, n / 2);
  } else {
    if (v <= showMin) return entry(t.single, t.length, 0);
    if (v >= showMax) return entry(t.single, t.length, n - 1);
  }
  return entry(t.single, t.length, entryIndex(static_cast<double>(n) / e * (v - showMin), n));
}

COLORREF CVirtSpctmDraw3OneChnl::peakColour(double v, const VirtSpctmTables& t) const {
  const INT64 p = t.pairLength;
  double l = std::fabs(dataMax - showMax), m = std::fabs(dataMin - showMin);
  if (l == 0) l = 0.0000001;
  if (m == 0) m = 0.0000001;
  const double centre = viewMode == 2 ? 0.0 : (dataMax + dataMin) / 2;
  if (v < showMin && v < centre)
    return entry(t.negative, t.pairLength, entryIndex(static_cast<double>(p) / m * (v - showMin), p));
  if (v > showMax && v > centre)
    return entry(t.positive, t.pairLength, entryIndex(static_cast<double>(p) / l * (v - showMax), p));
  return entry(t.negative, t.pairLength, 0);
}

namespace {

// The cells to write: the places of the drawn time points (left edges) and bands (top edges),
// in drawing order, with the cell edge.
struct CellPlaces {
  std::vector<std::pair<INT64, INT64>> columns;  // time point, x
  std::vector<std::pair<INT64, INT64>> rows;     // band, y
  INT64 edge = 0;
};

// Writes every cell into the picture, row by row: each band's colours for all drawn time points
// are worked out once into one scanline, which is then copied to the band's other rows. With
// cells that tile the picture (one pixel, no gaps) the colours go straight into their rows.
template <class Colour>
void writeCells(virtspctm::Picture& picture, const CellPlaces& at, const double* const* table, Colour colourOf) {
  const INT64 edge = at.edge;
  const size_t nc = at.columns.size();
  if (edge == 1 && picture.full(nc, at.rows.size())) {
    // One pixel per cell, bands in order: the colours of a block of time points are worked out
    // along each time point's table row, then written across the picture's rows, so that both
    // the table and the picture are walked in memory order.
    constexpr size_t block = 32;
    const size_t nb = at.rows.size();
    const INT64 firstBand = at.rows.front().first;
    std::vector<std::uint32_t> colours(block * nb);
    for (size_t c0 = 0; c0 < nc; c0 += block) {
      const size_t c1 = std::min(nc, c0 + block);
      for (size_t c = c0; c < c1; ++c) {
        const double* values = table[at.columns[c].first] + firstBand;
        std::uint32_t* out = colours.data() + (c - c0) * nb;
        for (size_t j = 0; j < nb; ++j) out[j] = colourOf(values[j]);
      }
      const INT64 x0 = at.columns[c0].second - picture.left();
      for (size_t j = 0; j < nb; ++j) {
        std::uint32_t* out = picture.row(at.rows[j].second) + x0;
        const std::uint32_t* in = colours.data() + j;
        for (size_t c = 0; c < c1 - c0; ++c) out[c] = in[c * nb];
      }
    }
    return;
  }
  for (const auto& [band, y] : at.rows) {
    const INT64 y0 = std::max(y, picture.top()), y1 = std::min(y + edge, picture.bottom());
    if (y1 <= y0) continue;
    for (const auto& [tp, x] : at.columns) picture.fillRow(x, y0, edge, colourOf(table[tp][band]));
    // The band's first row is its scanline; its other rows are copies of it.
    for (INT64 r = y0 + 1; r < y1; ++r) picture.copyRow(y0, r);
  }
}

#if defined(__GNUC__) && !defined(__clang__)
#define VIRTSPCTM_VECTOR_LOOP __attribute__((optimize("O3")))
#else
#define VIRTSPCTM_VECTOR_LOOP
#endif

// Entry indexes of the window view for n values, for a proper window (showMax above showMin):
// clamping k (v - showMin) into 0 .. N - 1 gives entry 0 at or below showMin and N - 1 at or
// above showMax, and a value that is not a number entry 0, as the view's own rules do.
VIRTSPCTM_VECTOR_LOOP void windowIndexes(const double* __restrict v, size_t n, double k, double low, double top,
                                         std::int32_t* __restrict out) {
  for (size_t i = 0; i < n; ++i) {
    double x = k * (v[i] - low);
    x = x > 0 ? x : 0;
    x = x < top ? x : top;
    out[i] = static_cast<std::int32_t>(x);
  }
}

// The window view at one pixel per cell with cells that tile the picture: tiles of time points
// by bands, each tile's indexes worked out along the table rows and its pixels written along
// the picture rows.
void writeWindowTiles(virtspctm::Picture& picture, const CellPlaces& at, const double* const* table, double k,
                      double low, double top, const std::uint32_t* colours) {
  constexpr size_t tileColumns = 32, tileBands = 128;
  const size_t nc = at.columns.size(), nb = at.rows.size();
  const INT64 firstBand = at.rows.front().first;
  // Blocks of time points write disjoint pixels: a large map is shared out among a few threads.
  const size_t blocks = (nc + tileColumns - 1) / tileColumns;
  auto work = [&](size_t firstBlock, size_t lastBlock) {
    std::int32_t index[tileColumns * tileBands];
    for (size_t c0 = firstBlock * tileColumns; c0 < std::min(nc, lastBlock * tileColumns); c0 += tileColumns) {
      const size_t c1 = std::min(nc, c0 + tileColumns);
      const INT64 x0 = at.columns[c0].second - picture.left();
      for (size_t j0 = 0; j0 < nb; j0 += tileBands) {
        const size_t j1 = std::min(nb, j0 + tileBands), bands = j1 - j0;
        for (size_t c = c0; c < c1; ++c)
          windowIndexes(table[at.columns[c].first] + firstBand + static_cast<INT64>(j0), bands, k, low, top,
                        index + (c - c0) * tileBands);
        for (size_t j = j0; j < j1; ++j) {
          std::uint32_t* out = picture.row(at.rows[j].second) + x0;
          const std::int32_t* in = index + (j - j0);
          for (size_t c = 0; c < c1 - c0; ++c) out[c] = colours[in[c * tileBands]];
        }
      }
    }
  };
  constexpr size_t cellsPerThread = 1 << 17;
  const size_t wanted = std::min<size_t>({nc * nb / cellsPerThread, std::max(1u, std::thread::hardware_concurrency()), 8, blocks});
  if (wanted <= 1) {
    work(0, blocks);
    return;
  }
  std::vector<std::thread> threads;
  const size_t share = (blocks + wanted - 1) / wanted;
  size_t started = 1;
  try {
    threads.reserve(wanted - 1);
    for (; started < wanted; ++started)
      threads.emplace_back(work, started * share, std::min(blocks, (started + 1) * share));
  } catch (...) {
    // A thread that cannot start leaves its blocks (and those after) to this one.
  }
  work(0, std::min(blocks, share));
  if (started < wanted) work(started * share, blocks);
  for (std::thread& t : threads) t.join();
}

// The DIB pixels of a colour table.
std::vector<std::uint32_t> dibTable(const DWORD* table, int n) {
  std::vector<std::uint32_t> out(static_cast<size_t>(std::max(n, 1)), 0);
  for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = virtspctm::Picture::dibPixel(table ? table[i] : 0);
  return out;
}

}  // namespace

int CVirtSpctmDraw3OneChnl::paintCells(CDC* dc, CRect rect, const VirtSpctmCells& cells, CellView view) {
  if (!cells.table) return 0;
  virtspctm::MapPassState pass(dc, *this);
  const double z = cellZoom(zoom);
  CellPlaces at;
  at.edge = pixel(z);
  // Time points and bands before the table's first are not read; their places stay empty. A
  // column left of the rectangle is skipped and the first right of it ends the map; a cell below
  // the rectangle is skipped and the first above it ends the column.
  for (INT64 tp = std::max<INT64>(firstTimePoint, 0); tp < cells.timePoints; ++tp) {
    const INT64 x = pixel(static_cast<double>(tp - firstTimePoint) * z + static_cast<double>(originX));
    if (x < rect.left) continue;
    if (x > rect.right) break;
    if (cells.table[tp]) at.columns.emplace_back(tp, x);
  }
  for (INT64 b = std::max<INT64>(firstBand, 0); b < cells.bands; ++b) {
    const INT64 y = pixel(static_cast<double>(originY) - static_cast<double>(b - firstBand) * z);
    if (y > rect.bottom) continue;
    if (y < rect.top) break;
    at.rows.emplace_back(b, y);
  }
  if (at.columns.empty() || at.rows.empty() || at.edge < 1) return 1;
  // The cells' extent within the rectangle; nothing is written outside the rectangle.
  const INT64 left = std::max<INT64>(at.columns.front().second, rect.left);
  const INT64 right = std::min<INT64>(at.columns.back().second + at.edge, rect.right);
  const INT64 top = std::max<INT64>(at.rows.back().second, rect.top);
  const INT64 bottom = std::min<INT64>(at.rows.front().second + at.edge, rect.bottom);
  if (right <= left || bottom <= top) return 1;
  // Cells that follow each other without gaps cover their extent: the picture goes in one copy.
  bool tiles = true;
  for (size_t i = 1; i < at.columns.size() && tiles; ++i)
    tiles = at.columns[i].second - at.columns[i - 1].second == at.edge;
  for (size_t i = 1; i < at.rows.size() && tiles; ++i) tiles = at.rows[i - 1].second - at.rows[i].second == at.edge;
  const CRect extent(virtspctm::coord(left), virtspctm::coord(top), virtspctm::coord(right), virtspctm::coord(bottom));
  virtspctm::Picture picture(dc, extent, tiles);
  if (picture.empty()) return 1;
  // Only the cells inside the picture (the device may be smaller than the rectangle).
  std::erase_if(at.columns, [&](const auto& c) { return c.second + at.edge <= picture.left() || c.second >= picture.right(); });
  std::erase_if(at.rows, [&](const auto& r) { return r.second + at.edge <= picture.top() || r.second >= picture.bottom(); });

  const VirtSpctmTables t = tables();
  const std::vector<std::uint32_t> single = dibTable(t.single, t.length), negative = dibTable(t.negative, t.pairLength),
                                   positive = dibTable(t.positive, t.pairLength);
  const INT64 n = t.length, p = t.pairLength;
  const double* const* table = cells.table;
  switch (view) {
    case CellView::window: {
      double e = showMax - showMin;
      if (e == 0) e = 1;
      const double k = static_cast<double>(n) / e, low = showMin, high = showMax;
      const std::uint32_t middle = single[static_cast<size_t>(n / 2)], first = single[0],
                          last = single[static_cast<size_t>(std::max<INT64>(n - 1, 0))];
      const bool outsideMiddle = viewMode == 1;
      if (!outsideMiddle && high - low > 0 && n > 0) {
        // With a proper window the two ends are the clamped entries themselves: v at or below
        // showMin gives an index at or below 0, v at or above showMax one at or above N - 1.
        const double top = static_cast<double>(n - 1);
        const std::uint32_t* colours = single.data();
        if (at.edge == 1 && picture.full(at.columns.size(), at.rows.size())) {
          writeWindowTiles(picture, at, table, k, low, top, colours);
        } else {
          writeCells(picture, at, table, [=](double v) {
            double x = k * (v - low);
            x = x > 0 ? x : 0;
            x = x < top ? x : top;
            return colours[static_cast<size_t>(x)];
          });
        }
        break;
      }
      writeCells(picture, at, table, [&](double v) {
        if (v <= low) return outsideMiddle ? middle : first;
        if (v >= high) return outsideMiddle ? middle : last;
        return single[static_cast<size_t>(entryIndex(k * (v - low), n))];
      });
      break;
    }
    case CellView::peak: {
      double l = std::fabs(dataMax - showMax), m = std::fabs(dataMin - showMin);
      if (l == 0) l = 0.0000001;
      if (m == 0) m = 0.0000001;
      const double centre = viewMode == 2 ? 0.0 : (dataMax + dataMin) / 2, kl = static_cast<double>(p) / l,
                   km = static_cast<double>(p) / m, low = showMin, high = showMax;
      writeCells(picture, at, table, [&](double v) {
        if (v < low && v < centre) return negative[static_cast<size_t>(entryIndex(km * (v - low), p))];
        if (v > high && v > centre) return positive[static_cast<size_t>(entryIndex(kl * (v - high), p))];
        return negative[0];
      });
      break;
    }
    case CellView::absolute:
    case CellView::polarity: {
      double e = selectHigh - selectLow;
      if (e == 0) e = 0.0000001;
      const double low = selectLow, high = selectHigh;
      if (view == CellView::absolute) {
        const double k = static_cast<double>(n) / e;
        writeCells(picture, at, table, [&](double v) {
          const double a = std::fabs(v);
          if (a <= low) return single[0];
          if (a >= high) return single[static_cast<size_t>(n - 1)];
          return single[static_cast<size_t>(entryIndex(k * (a - low), n))];
        });
      } else {
        const double k = static_cast<double>(p) / e;
        writeCells(picture, at, table, [&](double v) {
          const std::vector<std::uint32_t>& side = v < 0 ? negative : positive;
          const double a = std::fabs(v);
          if (a <= low) return side[0];
          if (a >= high) return side[static_cast<size_t>(p - 1)];
          return side[static_cast<size_t>(entryIndex(k * (a - low), p))];
        });
      }
      break;
    }
  }
  picture.copyTo(dc);
  return 1;
}

// ---- the four maps -------------------------------------------------------------------------

int CVirtSpctmDraw3OneChnl::drawOneSpctmColumnWindView(CDC* dc, CRect rect, int kind) {
  if (!dc || !refresh()) return 0;
  CVirtChnlSpctmqv* spectrum = spectrumSet->getVirtChnlSpctm(-1);
  if (!spectrum) return 0;
  INT64 timePoints = 0, bands = 0;
  SpctmTable own = spectrum->getSpctmDataPtr(kind, &timePoints, &bands);
  VirtSpctmCells cells{own, timePoints, bands};
  if (showSource >= 1 && showSource <= 3) {
    const CSumVirtSpctm* sum = spectrumSet->getSumChnlSpctmData(kind);
    if (!sum) return 0;
    // The summary is drawn in the channel's place, read only within its own size.
    cells = {summaryTable(sum, showSource), std::min(timePoints, sum->timePoints), std::min(bands, sum->frequencyBands)};
  }
  if (!cells.table) return 0;
  refitMap(rect, timePoints, bands);
  return paintCells(dc, rect, cells, CellView::window);
}

int CVirtSpctmDraw3OneChnl::drawChannelTable(CDC* dc, CRect rect, int kind, CellView view) {
  if (!dc || !refresh()) return 0;
  CVirtChnlSpctmqv* spectrum = spectrumSet->getVirtChnlSpctm(-1);
  if (!spectrum) return 0;
  VirtSpctmCells cells;
  cells.table = spectrum->getSpctmDataPtr(kind, &cells.timePoints, &cells.bands);
  if (!cells.table) return 0;
  refitMap(rect, cells.timePoints, cells.bands);
  return paintCells(dc, rect, cells, view);
}

int CVirtSpctmDraw3OneChnl::drawOneSpctmColumnPeakView(CDC* dc, CRect rect, int kind) {
  return drawChannelTable(dc, rect, kind, CellView::peak);
}

int CVirtSpctmDraw3OneChnl::drawOneSpctmColumn(CDC* dc, CRect rect, int kind) {
  if (!dc || !refresh()) return 0;
  dc->FillSolidRect(&rect, backColor);
  if (viewMode == 0 || viewMode == 1) return drawOneSpctmColumnWindView(dc, rect, kind);
  return drawOneSpctmColumnPeakView(dc, rect, kind);
}

int CVirtSpctmDraw3OneChnl01Std::drawOneSpctmColumn01AbsoluteValue(CDC* dc, CRect rect, int kind) {
  if (!dc || !refresh()) return 0;
  const CSumVirtSpctm* sum = spectrumSet->getSumChnlSpctmData(kind);
  if (!sum) return 0;
  VirtSpctmCells cells{nullptr, sum->timePoints, sum->frequencyBands};
  if (showSource == 0) {
    CVirtChnlSpctmqv* spectrum = spectrumSet->getVirtChnlSpctm(-1);
    if (!spectrum) return 0;
    INT64 timePoints = 0, bands = 0;
    cells.table = spectrum->getSpctmDataPtr(kind, &timePoints, &bands);
    // Drawn in the summary's place, read only within the channel's own size.
    cells.timePoints = std::min(cells.timePoints, timePoints);
    cells.bands = std::min(cells.bands, bands);
  } else if (showSource >= 1 && showSource <= 3) {
    cells.table = summaryTable(sum, showSource);
  }
  if (!cells.table) return 0;
  refitMap(rect, sum->timePoints, sum->frequencyBands);
  return paintCells(dc, rect, cells, CellView::absolute);
}

int CVirtSpctmDraw3OneChnl01Std::drawOneSpctmColumn2PolarityValue(CDC* dc, CRect rect, int kind) {
  if (showSource != 0) return 0;
  return drawChannelTable(dc, rect, kind, CellView::polarity);
}

int CVirtSpctmDraw3OneChnl01Std::drawOneSpctmColumnStd(CDC* dc, CRect rect, int kind) {
  if (!dc || !refresh()) return 0;
  dc->FillSolidRect(&rect, backColor);
  if (polarityView) return drawOneSpctmColumn2PolarityValue(dc, rect, kind);
  return drawOneSpctmColumn01AbsoluteValue(dc, rect, kind);
}

int CVirtSpctmDraw8Show::showSpctmOne(CDC* dc, CRect rect, int kind) {
  if (!dc || !refresh()) return 0;
  dc->FillSolidRect(&rect, backColor);
  if (viewMode == 0 || viewMode == 1)
    drawOneSpctmColumnWindView(dc, rect, kind);
  else
    drawOneSpctmColumnPeakView(dc, rect, kind);
  if (refresh()) drawOneSpctmSelectInfo(dc, rect, kind);
  return 1;
}

// ---- pointer, selection and readouts -------------------------------------------------------

int CVirtSpctmDraw3OneChnl::getSpctmOneSelect4MousePt(CPoint point, INT64& time, INT64& band, int) {
  if (!refresh()) return 0;
  const double z = cellZoom(zoom);
  time = pixel(static_cast<double>(point.x - originX) / z + static_cast<double>(firstTimePoint));
  band = pixel(static_cast<double>(originY - point.y) / z + static_cast<double>(firstBand));
  return 1;
}

int CVirtSpctmDraw3OneChnl::linkContourmap2OneShow() {
  firstTimePoint = linkedBeginSample;
  firstBand = linkedBeginBand;
  return 1;
}

int CVirtSpctmDraw3OneChnl::drawOneWaveColumn(CDC*, CRect, int) {
  refresh();
  return 0;
}

int CVirtSpctmDraw3OneChnl::drawOneWaveColumn_RTcw(CDC*, CRect, int) { return 0; }

int CVirtSpctmDraw3OneChnl::drawOneWaveColumn_Acum(CDC*, CRect, int) { return 1; }

int CVirtSpctmDraw3OneChnl::drawOneSpctmSelectInfo(CDC* dc, CRect rect, int kind) {
  return drawOneSpctmSelectInfo_RTcw(dc, rect, kind);
}

int CVirtSpctmDraw3OneChnl::drawOneSpctmSelectInfo_RTcw(CDC* dc, CRect rect, int kind) {
  return drawSelectInfo(dc, rect, kind, false);
}

int CVirtSpctmDraw3OneChnl::drawOneSpctmSelectInfo_Acum(CDC* dc, CRect rect, int kind) {
  return drawSelectInfo(dc, rect, kind, true);
}

int CVirtSpctmDraw3OneChnl::drawSelectInfo(CDC* dc, CRect rect, int kind, bool indexes) {
  if (!dc || !refresh()) return 0;
  const double z = cellZoom(zoom);
  INT64 t0 = 0, t1 = 0, f0 = 0, f1 = 0;
  spectrumSet->getSelect(t0, t1, f0, f1);
  auto screenX = [&](INT64 t) {
    const INT64 x = pixel(static_cast<double>(t - firstTimePoint) * z + static_cast<double>(originX));
    if (x <= 0) return static_cast<INT64>(rect.left);
    if (x >= rect.Width()) return static_cast<INT64>(rect.right);
    return x;
  };
  auto screenY = [&](INT64 f) {
    const INT64 y = pixel(static_cast<double>(originY) - static_cast<double>(f - firstBand) * z);
    if (y <= 0) return static_cast<INT64>(rect.top);
    if (y >= rect.Height()) return static_cast<INT64>(rect.bottom);
    return y;
  };
  const INT64 x0 = screenX(t0), x1 = screenX(t1), y0 = screenY(f0), y1 = screenY(f1);

  virtspctm::MapPassState pass(dc, *this);
  const INT64 bx = std::min(x0, x1), by = std::min(y0, y1);
  dc->BitBlt(coord(bx), coord(by), coord(std::max(x0, x1) - bx), coord(std::max(y0, y1) - by), nullptr, 0, 0,
             DSTINVERT);

  CVirtChnlSpctmqv* spectrum = spectrumSet->getVirtChnlSpctm(-1);
  if (showSelect) {
    dc->BitBlt(coord(x0), rect.top, 1, rect.Height(), nullptr, 0, 0, DSTINVERT);
    dc->BitBlt(rect.left, coord(y0), rect.Width(), 1, nullptr, 0, 0, DSTINVERT);
    double sum = 0;
    INT64 points = 0;
    if (!spectrumSet->getSelectSpctmValueX(showSource, -1, -1, -1, -1, -1, sum, points, kind)) {
      sum = 0;
      points = 0;
    }
    CString text;
    if (indexes) {
      text = spctmdraw::selectedPointsText(t0, t1, sum, points);
    } else {
      double from = 0, to = 0;
      if (dataSet->getVirtSpctmSelectTime2LatencyMsec(from, to))
        text = spctmdraw::selectedLatencyText(from, to, sum, points);
    }
    if (!text.IsEmpty()) dc->TextOut(coord(x0 + 6), rect.top, text);
    double hz0 = 0, hz1 = 0;
    if (spectrumSet->getSpctmSelectFreqHz(hz0, hz1)) {
      const CString band = spctmdraw::selectedBandText(hz0, hz1);
      const CSize size = dc->GetTextExtent(band);
      dc->TextOut(rect.right - size.cx, coord(y0 - size.cy / 2), band);
    }
  }

  if (showInfo) {
    const INT64 m = spectrumSet->getMaxSample();
    CString first, last;
    spctmdraw::timeAxisTexts(indexes, m, [&](INT64 t) { return dataSet->getLatencyMs4VirtSpctmTimePt(t); }, first, last);
    const int y = rect.top + dc->GetTextExtent(first).cy;
    dc->TextOut(coord(originX), y, first);
    INT64 x = pixel(static_cast<double>(m - firstTimePoint) * z + static_cast<double>(originX));
    if (x > rect.right) x = rect.right - dc->GetTextExtent(last).cx;
    dc->TextOut(coord(x), y, last);
    double low = 0, high = 0;
    INT64 bands = 0;
    if (indexes) {
      bands = spectrumSet->getMaxFreqBand();
      low = spectrumSet->getSpctmFreq4FreqIndex(0);
      high = spectrumSet->getSpctmFreq4FreqIndex(bands);
    } else if (spectrum) {
      bands = spectrum->getNumFreqBands();
      low = spectrum->firstFrequency;
      high = spectrum->lastFrequency;
    }
    dc->TextOut(rect.left, coord(originY), frequencyText(low));
    dc->TextOut(rect.left, coord(pixel(static_cast<double>(originY) - static_cast<double>(bands - firstBand) * z)),
                frequencyText(high));
  }

  if (showTitle) {
    CString title;
    if (indexes) {
      static const char* const names[] = {"Global Mean", "Global Min", "Global Max"};
      if (showSource == 0)
        title = trial->getChannelName(-1);
      else if (showSource >= 1 && showSource <= 3)
        title = names[showSource - 1];
      else
        title = "Unknown";
    } else {
      static const char* const names[] = {"All Spctral Mean", "All Spctral  Min", "All Spctral  Max"};
      if (showSource == 0)
        title = spectrum ? spectrum->displayName : CString();
      else if (showSource >= 1 && showSource <= 3)
        title = names[showSource - 1];
    }
    if (!title.IsEmpty()) dc->TextOut(0, 0, title);
  }
  return 1;
}

// ---- axes ----------------------------------------------------------------------------------

int CVirtSpctmDraw3OneChnl::drawOneSpctmMeasures(CDC* dc, CRect rect, int) {
  if (!dc || !refresh()) return 0;
  const double z = cellZoom(zoom);
  const INT64 m = spectrumSet->getMaxSample(), f = spectrumSet->getMaxFreqBand();
  const double rate = dataSet->getSampleRate();
  virtspctm::MapPassState pass(dc, *this);

  // Time axis 12 pixels below the base, a tick every 10 ms of samples.
  const INT64 y = originY + 12;
  const INT64 xe = pixel(static_cast<double>(m) * z + static_cast<double>(originX));
  dc->MoveTo(coord(originX), coord(y));
  dc->LineTo(coord(xe), coord(y));
  const double spacing = z * (rate * 10 / 1000);
  const INT64 d = std::isfinite(spacing) ? pixel(spacing) : 0;
  // Ticks less than a pixel apart are left out; those beyond the rectangle are not drawn.
  if (d >= 1)
    for (INT64 x = originX; x <= std::min<INT64>(xe, rect.right); x += d) {
      if (x < rect.left) {
        x += (rect.left - x) / d * d;
        if (x < rect.left) continue;
      }
      dc->MoveTo(coord(x), coord(y));
      dc->LineTo(coord(x), coord(y - 6));
    }
  const CString start = latencyText(dataSet->getLatencyMs4VirtSpctmTimePt(0));
  const CString end = latencyText(dataSet->getLatencyMs4VirtSpctmTimePt(m));
  const int labelY = coord(y + dc->GetTextExtent(start).cy);
  dc->TextOut(coord(originX), labelY, start);
  dc->TextOut(coord(xe), labelY, end);

  // Frequency axis 12 pixels left of the map, a tick every 10 bands.
  const INT64 x = originX - 12;
  const INT64 ye = pixel(static_cast<double>(originY) - static_cast<double>(f) * z);
  dc->MoveTo(coord(x), coord(originY));
  dc->LineTo(coord(x), coord(ye));
  const INT64 e = std::max<INT64>(pixel(10 * z), 1);
  for (INT64 ty = originY; ty >= std::max<INT64>(ye, rect.top); ty -= e) {
    if (ty > rect.bottom) {
      ty -= (ty - rect.bottom) / e * e;
      if (ty > rect.bottom) continue;
    }
    dc->MoveTo(coord(x), coord(ty));
    dc->LineTo(coord(x + 6), coord(ty));
  }
  const double low = spectrumSet->getSpctmFreq4FreqIndex(0), high = spectrumSet->getSpctmFreq4FreqIndex(f);
  CString lowText, highText;
  spctmdraw::frequencyAxisTexts(low, high, lowText, highText);
  dc->TextOut(coord(x - dc->GetTextExtent(lowText).cx), coord(originY), lowText);
  dc->TextOut(coord(x - dc->GetTextExtent(highText).cx), coord(ye), highText);
  return 1;
}
