// The wave drawer's movie sweep, its whole passes (one pass, or a cached main pass and a
// selection pass over it), moving the view through the data and mapping mouse positions.
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"
#include "display/virtual_wave/DrawVirtSnsWaveTools.h"

#include <algorithm>
#include <cmath>

using virtwave::SavedDC;

// ---- movie -----------------------------------------------------------------------------------

CDrawVirtSnsWave04Movie::CDrawVirtSnsWave04Movie() {
  movieStep = 0;
  movieLastY.clear();
}

CDrawVirtSnsWave04Movie::~CDrawVirtSnsWave04Movie() { movieLastY.clear(); }

// Prepares a sweep from its first step. The heights are sized by the whole set and not by the
// shown rows, because they are indexed by a channel's place in the set.
int CDrawVirtSnsWave04Movie::initWaveFormMovie(CDC* dc, RECT r) {
  if (!bind() || !_calculateColumnBlockH(dc, r)) return 0;
  movieLastY.assign(static_cast<size_t>(waveSet->GetSize()), 0.0);
  movieStep = 0;
  return 1;
}

// Advances the sweep by one sample in each call: every shown channel that has that sample gets a
// short line from its last height to the new one. Returns the left wave edge of the last column
// reached.
UINT CDrawVirtSnsWave04Movie::drawWaveFormMovie(CDC* dc, RECT r) {
  if (!dc || !bind() || !_calculateColumnBlockH(dc, r)) return 0;
  // The set may have changed size since the sweep began; the heights then start again from the
  // baseline.
  if (movieLastY.size() != static_cast<size_t>(waveSet->GetSize()))
    movieLastY.assign(static_cast<size_t>(waveSet->GetSize()), 0.0);
  const INT64 n = waveSet->getMaxSample(0);
  const double xs = static_cast<double>(r.left + nameWidth) + static_cast<double>(movieStep) * pixelsPerSample;
  // At the right edge the sweep returns to the left and the data move on by one page: a column of
  // 430 pixels at 0.5 pixels a sample is left after 860 steps, and the view begins 860 samples
  // later.
  if (xs >= static_cast<double>(r.left + nameWidth + columnWidth)) {
    movieStep = 0;
    drawBeginSample += static_cast<INT64>(columnWidth / pixelsPerSample);
    if (drawBeginSample >= n) drawBeginSample = 0;
    _drawColumnChannelName(dc, r);
    _drawColumnDataValues(dc, r);
  }
  // Baselines, grid and markers are drawn in each step, because the bar cleared ahead of the sweep
  // wipes them over the full height.
  _drawColumnChannelBaseLine(dc, r);
  for (int k = 0; k < columnCount; ++k) {
    RECT c{static_cast<LONG>(columnOrigin(r.left, k) + nameWidth), r.top, static_cast<LONG>(waveEnd(r.left, k)),
           r.bottom};
    drawGridLines(dc, c);
    drawMarksLine(dc, c);
  }
  INT64 i = drawBeginSample + movieStep;
  // When the data end in mid-page, the data position starts again from 0 but movieStep stays, so
  // the sweep goes on from the same x.
  if (i >= n) {
    drawBeginSample = 0;
    i = movieStep;
  }
  auto sweepX = [&](int k) {
    return static_cast<int>(static_cast<double>(columnOrigin(r.left, k) + nameWidth) +
                            static_cast<double>(movieStep) * pixelsPerSample);
  };
  int lastLeft = static_cast<int>(columnOrigin(r.left, 0) + nameWidth);
  if (displayMode == 1) {
    SavedDC saved(dc);
    dc->SelectObject(&penWave);
    const double g = waveSet->amplitudeScale;
    const std::vector<virtwave::Row> rows = virtwave::shownRows(*waveSet, maxShownWaves);
    int column = -1;
    for (size_t m = 0; m < rows.size(); ++m) {
      const int k = static_cast<int>(m / static_cast<size_t>(rowsPerColumn));
      // The bar is cleared once a column, before its first row is drawn; clearing it for each row
      // would wipe lines just drawn above. It starts one pixel right of the sweep.
      if (k != column) {
        column = k;
        lastLeft = static_cast<int>(columnOrigin(r.left, k) + nameWidth);
        dc->FillSolidRect(sweepX(k) + 1, r.top, 2, r.bottom - r.top, 0xFFFFFF);
      }
      const CVirtChnlWaveqv& c = *rows[m].channel;
      // A shorter channel can end before the longest one, so i is tested against each channel
      // before it is read.
      if (!virtwave::hasSamples(c) || i >= c.getTotalSample()) continue;
      const INT64 y = rowBaseline(static_cast<int>(m % static_cast<size_t>(rowsPerColumn)));
      const int x = sweepX(k);
      double& last = movieLastY[static_cast<size_t>(rows[m].index)];
      const double v = c.getDataWave()[i];
      dc->MoveTo(x, static_cast<int>(static_cast<double>(y) - last));
      dc->LineTo(x + 1, virtwave::yOf(y, v, g));
      // Stored as a height over the baseline in whole pixels, not as a y, so it still fits if the
      // row moves between steps.
      last = std::trunc(v * g);
    }
  }
  ++movieStep;
  return static_cast<UINT>(std::max(lastLeft, 0));
}

// ---- operations ------------------------------------------------------------------------------

INT64 CDrawVirtSnsWave07Operation::trialSamples() const {
  // The trial's length has priority over the set's longest channel. Without either the result is
  // 0, which is why the callers bound the last index at 0.
  if (trial) return trial->getTotalSample(-1);
  return waveSet ? waveSet->getMaxSample(0) : 0;
}

// Fits the scale to the width and the baseline to the height, as asked. With no samples the
// overlay mode fails before it changes a setting, while the column modes only leave the scale
// alone.
int CDrawVirtSnsWave07Operation::autoFitView(RECT r, CArrayMEDataSetqv* list, bool fitX, bool fitY) {
  dataSetList = list;
  if (!bind()) return 0;
  const INT64 n = waveSet->getMaxSample(0);
  const INT64 width = r.right - r.left, height = r.bottom - r.top;
  if (displayMode == 0) {
    if (n <= 0) return 0;
    // 1000 pixels for 20000 samples give 0.05 pixels a sample.
    if (fitX) pixelsPerSample = static_cast<float>(width) / static_cast<float>(n);
    // This request works once and centres the baseline even when fitY is false. The scale has been
    // fitted by then if fitX asked for it.
    if (centreBaseLineOnce) {
      centreBaseLineOnce = 0;
      baseLineY = static_cast<INT64>(static_cast<double>(height) * 0.5);
      validateSettings();
      return 1;
    }
    if (fitY) baseLineY = height / 2;
  } else if (displayMode == 1 || displayMode == 2) {
    // Each column shows the whole stretch, so the width is shared: 1200 pixels, 3 columns and
    // 20000 samples give 1200 / 60000 = 0.02.
    if (fitX && n > 0) pixelsPerSample = static_cast<float>(width) / static_cast<float>(n * columnCount);
    if (fitY) baseLineY = height / 2;
  }
  validateSettings();
  return 1;
}

// Centres the view and the selection on a latency. It relies on lastDrawRect, so a draw pass must
// have run before.
int CDrawVirtSnsWave07Operation::setShowLatencyX(double latencyMs) {
  if (!bind() || !dataSet) return 0;
  CVirtChnlWaveqv* c = waveSet->current >= 0 ? waveSet->getVirtChnlWaveqv(waveSet->current) : nullptr;
  if (!c) return 0;
  // Taking off the channel's offset turns the data set's point into an index of the current
  // channel.
  const INT64 s = dataSet->getPts4LatencyMs(latencyMs) - c->sampleOffset;
  const INT64 v =
      static_cast<INT64>(static_cast<double>(lastDrawRect.right - nameWidth - lastDrawRect.left) / pixelsPerSample);
  INT64 begin = s - v / 2;
  // A column shows only its share of the width. For sample 3000 and 1000 samples across the
  // window, the overlay begins at 2500, but with 2 columns the view begins at 3000 - 1000 / 4 =
  // 2750.
  if (displayMode == 1) begin = s - v / (2 * columnCount);
  if (displayMode == 2) begin = s - v / (2 * columnCount + 1);
  drawBeginSample = std::max<INT64>(begin, 0);
  INT64 a = 0, e = 0;
  waveSet->getSelect(a, e);
  // The selection keeps its length around the new centre: 100 to 160 gives a half of 30. An odd
  // length loses one sample to the division.
  const INT64 h = std::max<INT64>((e - a) / 2, 0);
  waveSet->setSelect(s - h, s + h);
  return static_cast<int>(drawBeginSample);
}

// Tells whether x touches the selection. A range is hit strictly between its ends, a single line
// within 2 pixels. The overlay mode compares with the pixel positions already held; the other
// modes work them out for each column.
int CDrawVirtSnsWave07Operation::isSelectLine(INT64 x, RECT r) {
  if (displayMode == 0) {
    if (selectX1 < selectX2) return x > selectX1 && x < selectX2 ? 1 : 0;
    return std::llabs(x - selectX2) < 3 ? 1 : 0;
  }
  if (!bind()) return 0;
  INT64 s = 0, e = 0;
  waveSet->getSelect(s, e);
  const bool range = selectX1 < selectX2;
  auto hit = [&](INT64 o) {
    const INT64 xs = static_cast<INT64>(static_cast<double>(s - drawBeginSample) * pixelsPerSample) + o;
    const INT64 xe = static_cast<INT64>(static_cast<double>(e - drawBeginSample) * pixelsPerSample) + o;
    return range ? (xs < x && x < xe) : std::llabs(x - xe) < 3;
  };
  if (displayMode == 1) {
    // These offsets leave out r.left, in keeping with the draw passes, which set the left edge to
    // 0 in this mode.
    for (int k = 0; k < columnCount; ++k)
      if (hit(nameWidth + k * (columnWidth + columnGap + nameWidth))) return 1;
    return 0;
  }
  // The overlay beside the columns takes a slot of its own, hence one slot more than there are
  // columns.
  const INT64 slot = (r.right - r.left) / (columnCount + 1);
  for (int k = 0; k <= columnCount; ++k)
    if (hit(r.left + nameWidth + k * slot)) return 1;
  return 0;
}

// Turns a mouse position into a sample, or in the name area of the column mode into a channel
// index. kind tells them apart, 1 for a sample and 2 for a channel. It is written only on those
// hits, so the caller sets it beforehand.
INT64 CDrawVirtSnsWave07Operation::getSampleID4Mouse(CDC*, POINT p, RECT r, int& kind) {
  if (!bind()) return 0;
  auto sampleAt = [&](INT64 x) {
    return drawBeginSample + static_cast<INT64>(static_cast<double>(x) / pixelsPerSample);
  };
  if (displayMode == 0) {
    // A click in the name area counts as the first visible sample.
    INT64 x = std::max<INT64>(p.x - (nameWidth + r.left), 0);
    if (x > r.right) x = r.right - 1;
    kind = 1;
    return sampleAt(x);
  }
  // Right edge of the wave area in column k. With 60 for names, a width of 430, a gap of 10 and
  // r.left at 0, the edges are 490 and 990, so the areas start at 60 and 560.
  auto end = [&](int k) {
    return r.left + nameWidth + columnWidth + static_cast<INT64>(k) * (columnWidth + columnGap + nameWidth);
  };
  if (displayMode == 1) {
    for (int k = 0; k < columnCount; ++k) {
      if (end(k) - columnWidth < p.x && p.x < end(k)) {
        kind = 1;
        return sampleAt(p.x - (end(k) - columnWidth));
      }
    }
    // A click in a name area makes the channel of that row current.
    const std::vector<virtwave::Row> rows = virtwave::shownRows(*waveSet, maxShownWaves);
    for (size_t n = 0; n < rows.size(); ++n) {
      if (!virtwave::hasSamples(*rows[n].channel)) continue;
      const int k = static_cast<int>(n / static_cast<size_t>(rowsPerColumn));
      const INT64 y = rowBaseline(static_cast<int>(n % static_cast<size_t>(rowsPerColumn)));
      const INT64 x0 = columnOrigin(r.left, k);
      // Only the lower edge of a row is tested: the first row that reaches down to the click wins,
      // so a click above the top row selects that row.
      if (y + rowHeight >= p.y && p.x >= x0 && p.x < x0 + nameWidth) {
        waveSet->setCurrent(static_cast<int>(rows[n].index));
        kind = 2;
        return rows[n].index;
      }
    }
    return 0;
  }
  if (displayMode == 2) {
    for (int k = 0; k <= columnCount; ++k) {
      if (end(k) - columnWidth < p.x && p.x < end(k))
        return sampleAt(std::max<INT64>(p.x - (end(k) - columnWidth) - nameWidth, 0));
    }
  }
  return 0;
}

// Returns the sample under x for a marker, without changing the selection or the current channel.
// A position outside the wave areas gives 0, the same as the first sample.
INT64 CDrawVirtSnsWave07Operation::setMarkPt4Mouse(INT64 x, RECT r) {
  if (!bind()) return 0;
  auto sampleAt = [&](INT64 dx) {
    return drawBeginSample + static_cast<INT64>(static_cast<double>(dx) / pixelsPerSample);
  };
  if (displayMode == 0) {
    const INT64 from = nameWidth + r.left;
    if (x < from || x >= r.right) return 0;
    return sampleAt(x - from);
  }
  auto end = [&](int k) {
    return r.left + nameWidth + columnWidth + static_cast<INT64>(k) * (columnWidth + columnGap + nameWidth);
  };
  const int columns = displayMode == 2 ? columnCount + 1 : columnCount;
  for (int k = 0; k < columns; ++k) {
    if (end(k) - columnWidth < x && x < end(k)) {
      INT64 dx = x - (end(k) - columnWidth) - (displayMode == 2 ? nameWidth : 0);
      // The inner bound keeps the upper limit at 0 or more, since clamp needs its limits in order.
      dx = std::clamp<INT64>(dx, 0, std::max<INT64>(columnWidth - 1, 0));
      return sampleAt(dx);
    }
  }
  return 0;
}

// The next page starts where the last draw ended: 1000 to 1860 is followed by 1860. With apply at
// 0 the start is only returned and the view stays. The new end is provisional, since the next draw
// bounds it by the data.
INT64 CDrawVirtSnsWave07Operation::setDrawNextPage(int apply) {
  bind();
  const INT64 s = std::clamp<INT64>(drawEndSample, 0, std::max<INT64>(trialSamples() - 1, 0));
  if (apply) {
    drawBeginSample = s;
    drawEndSample = s + viewSampleCount;
  }
  return s;
}

INT64 CDrawVirtSnsWave07Operation::setDrawPreviousPage(int apply) {
  bind();
  // A page that would start before the data starts at 0: from 500 with 860 in view, the result is
  // 0 and the end becomes 860.
  const INT64 s = std::clamp<INT64>(drawBeginSample - viewSampleCount, 0, std::max<INT64>(trialSamples() - 1, 0));
  if (apply) {
    drawBeginSample = s;
    drawEndSample = s + viewSampleCount;
  }
  return s;
}

INT64 CDrawVirtSnsWave07Operation::setDrawDataCnt2ViewCnt(int apply) {
  // Used only if bind fails; the visible stretch then stands in for the data length.
  INT64 n = drawEndSample - drawBeginSample + 1;
  if (bind()) {
    waveSet->updateSampleRange();
    n = waveSet->getMaxSample(0);
  }
  // Puts the middle of the data in the middle of the view: 10000 samples with 860 in view begin at
  // 5000 - 430 = 4570.
  INT64 c = static_cast<INT64>(static_cast<double>(n / 2) - static_cast<double>(viewSampleCount) * 0.5);
  // The lower bound is applied last, so that the result is 0 even when there is no data and the
  // upper limit is -1.
  c = std::max<INT64>(std::min<INT64>(c, trialSamples() - 1), 0);
  if (apply) {
    drawBeginSample = c;
    drawEndSample = c + viewSampleCount;
  }
  return c;
}

// Puts the given sample in the middle of the view: 3000 with 860 in view begins at 2570. Near the
// start of the data the view begins at 0 and the sample lies left of the middle.
int CDrawVirtSnsWave07Operation::setDrawDataPtCnt(INT64 centre, int apply) {
  const INT64 last = bind() ? waveSet->getMaxSample(1) - 1 : trialSamples() - 1;
  INT64 c = static_cast<INT64>(static_cast<double>(centre) - static_cast<double>(viewSampleCount) * 0.5);
  c = std::max<INT64>(std::min<INT64>(c, last), 0);
  if (apply) {
    drawBeginSample = c;
    drawEndSample = c + viewSampleCount;
  }
  return static_cast<int>(c);
}

// ---- passes ----------------------------------------------------------------------------------

RECT CDrawVirtSnsWave08Show::columnRect(RECT r, int k) const {
  // The whole column width: the value text at its right does not narrow the grids, markers
  // and the selection.
  const INT64 left = columnOrigin(r.left, k) + nameWidth;
  return RECT{static_cast<LONG>(left), r.top, static_cast<LONG>(left + columnWidth), r.bottom};
}

// Draws everything in one pass. A missing device context or wave set is not an error: the call
// returns 1, and with a device context the background has been filled, so no old picture remains.
int CDrawVirtSnsWave08Show::draw(CDC* dc, RECT& r, CArrayMEDataSetqv* list) {
  dataSetList = list;
  bind();
  // Kept before the device context is tested and before the column mode changes r, because
  // setShowLatencyX needs the full rectangle.
  lastDrawRect = r;
  if (!dc) return 1;
  dc->FillSolidRect(&r, backColor);
  if (!waveSet) return 1;
  if (displayMode == 0) {
    RECT plot = r;
    plot.left += static_cast<LONG>(nameWidth);
    // Grid first, then traces, with markers and selection last so that they stay visible on top.
    drawGridLines(dc, plot);
    drawOverlay(dc, plot);
    drawMarksLine(dc, plot);
    drawSelectLineTime(dc, plot);
  } else if (displayMode == 1) {
    if (!_calculateColumnBlockH(dc, r)) return 1;
    // r is the caller's own rectangle, so the caller finds its left edge at 0 afterwards.
    r.left = 0;
    _drawColumnChannelBaseLine(dc, r);
    _drawColumnChannelName(dc, r);
    _drawColumnDataValues(dc, r);
    for (int k = 0; k < columnCount; ++k) drawGridLines(dc, columnRect(r, k));
    drawColumn(dc, r);
    for (int k = 0; k < columnCount; ++k) {
      drawMarksLine(dc, columnRect(r, k));
      drawSelectLineTime(dc, columnRect(r, k));
    }
  } else if (displayMode == 2) {
    // With a right edge of 1200 and 2 columns the overlay ends at 400, and the columns share the
    // rest.
    const LONG w = r.right / (columnCount + 1);
    RECT plot{r.left, r.top, w, r.bottom};
    drawGridLines(dc, plot);
    drawOverlay(dc, plot);
    drawSelectLineTime(dc, plot);
    RECT cols{w, r.top, r.right, r.bottom};
    if (!_calculateColumnBlockH(dc, cols)) return 1;
    _drawColumnChannelBaseLine(dc, cols);
    _drawColumnChannelName(dc, cols);
    _drawColumnDataValues(dc, cols);
    drawColumn(dc, cols);
    for (int k = 0; k < columnCount; ++k) {
      drawGridLines(dc, columnRect(cols, k));
      drawSelectLineTime(dc, columnRect(cols, k));
    }
  }
  return 1;
}

// Draws the part that does not follow the selection; drawOptmSelect goes over it. The bins are
// prepared even without a device context.
int CDrawVirtSnsWave08Show::drawOptmMain(CDC* dc, RECT& r, CArrayMEDataSetqv* list) {
  dataSetList = list;
  bind();
  lastDrawRect = r;
  // Only at the scales that draw from bins: above one pixel a sample no bins can be built, and
  // the failed build would switch the user's fast drawing off.
  if (fastBufferDraw && pixelsPerSample <= 0.25 && !checkInitBuf4FastDrawE(0)) fastBufferDraw = 0;
  if (!dc) return 1;
  dc->FillSolidRect(&r, backColor);
  if (!waveSet) return 1;
  if (displayMode == 0) {
    // drawOptmSelect builds the same rectangle. They must stay equal, or the selection and values
    // would be shifted against the traces.
    RECT plot{static_cast<LONG>(r.left + nameWidth), r.top, static_cast<LONG>(r.right - columnGap), r.bottom};
    drawGridLines(dc, plot);
    drawOverlayMain(dc, plot);
    drawMarksLine(dc, plot);
  } else if (displayMode == 1) {
    if (autoColumns) {
      // One column for each full 90 shown channels, within the limits: 300 give 3, and 50 give 0,
      // raised to 1. The flag is then cleared, so a column count set later is kept.
      columnCount = std::clamp<INT32>(static_cast<INT32>(waveSet->getNumShowSns() / 90), 1, kMaxColumns);
      autoColumns = 0;
    }
    if (!_calculateColumnBlockH(dc, r)) return 0;
    r.left = 0;
    _drawColumnChannelBaseLine(dc, r);
    _drawColumnChannelName(dc, r);
    for (int k = 0; k < columnCount; ++k) drawGridLines(dc, columnRect(r, k));
    drawColumnMain(dc, r);
  }
  return 1;
}

// Adds what the selection changes over a finished main pass. It fills no background, so the main
// picture must already be in the device context.
int CDrawVirtSnsWave08Show::drawOptmSelect(CDC* dc, RECT& r, CArrayMEDataSetqv* list) {
  dataSetList = list;
  bind();
  lastDrawRect = r;
  if (!dc || !waveSet) return 1;
  if (displayMode == 0) {
    RECT plot{static_cast<LONG>(r.left + nameWidth), r.top, static_cast<LONG>(r.right - columnGap), r.bottom};
    if (drawMarksOnSelect) drawMarksLine(dc, plot);
    drawSelectLineTime(dc, plot);
    drawOverlaySlct(dc, plot);
    return 1;
  }
  if (displayMode == 1) {
    // The layout is computed again from r, so the caller passes the same rectangle as for the main
    // pass to get the same rows.
    if (!_calculateColumnBlockH(dc, r)) return 0;
    r.left = 0;
    drawColumnSlct(dc, r);
    _drawColumnChannelNameSlct(dc, r);
    _drawColumnDataValues(dc, r);
    for (int k = 0; k < columnCount; ++k) {
      drawMarksLine(dc, columnRect(r, k));
      drawSelectLineTime(dc, columnRect(r, k));
    }
    return 1;
  }
  // The mode with overlay and columns together is accepted without drawing here; an unknown mode
  // reports 0.
  return displayMode == 2 ? 1 : 0;
}
