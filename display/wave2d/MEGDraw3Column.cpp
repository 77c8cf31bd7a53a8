// The column layouts of the waveform drawer.
#include "display/wave2d/MEGDraw3Column.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/TextState.h"
#include "display/wave2d/WaveFit.h"
#include "display/wave2d/WavePath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The row layout of both layout methods is made for at most this many channels; a larger count is
// cut down to it before the rows are divided.
constexpr int maxShownChannels = 1000;

}  // namespace

// Gives 0 only without a DC or data. An unusable channel count still ends in a layout, made for
// the count held between 1 and maxShownChannels, so 1200 visible channels get the rows of 1000 and
// the result is 1.
int CMEGDraw3Column::_calculateColumnBlockH(CDC* dc, CRect rect) {
  if (!dc || !updateMEGData()) return 0;
  const int n = megData->getTotalChnl_Visible(true);
  totalShownChannels = n;
  CString text;
  int problem = 0;
  if (n <= 0) {
    text.Format("No sensor for showing?, at least %d is necessary!!", 1);
    problem = 1;
    totalShownChannels = 1;
  } else if (n > maxShownChannels) {
    text.Format("Too many sensor (%d) for showing?, no more than %d channels can be handled!!", n, maxShownChannels);
    problem = 2;
    totalShownChannels = maxShownChannels;
  }
  // Every repaint comes here: the problem is told once, until it has gone, and written in the
  // picture each time.
  if (problem && problem != reportedBlockProblem) AfxMessageBox(text, MB_OK);
  // Back at 0 once the count is in range, so the same problem is told again if it returns. A
  // change from one problem to the other is told as well, since the two numbers differ.
  reportedBlockProblem = problem;
  if (problem) {
    CTextStateqv state(dc, &font, RGB(255, 0, 0), textBkColour);
    dc->TextOut(rect.left, rect.top, text);
  }
  // The column count can come from an archive; a column count below 1 would divide by zero.
  const int columns = std::max(displayColumns, 1);
  layoutRows(rect, totalShownChannels, columns, textLineHeight(dc), channelsPerColumn, rowHeight);
  // What is left of a column's share after its names and the gap, with the value bar still inside.
  // For a width of 1000, 2 columns, a name bar of 60 and a gap of 10 it is 500 - 60 - 10 = 430.
  columnWidth = static_cast<int>((rect.right - rect.left) / columns - nameBarWidth - columnGap);
  holdFirstRow();
  return 1;
}

// Hands back the row in effect after holdFirstRow, which may differ from the one asked for;
// callers should go by the result.
int CMEGDraw3Column::setFirstRow(int row) {
  firstRow = row;
  holdFirstRow();
  return firstRow;
}

// The size of the largest set of gains sharing one kind: kinds A, A, B give 2. It is 1 without
// data or with an empty list, so the result can serve as a count of at least one.
int CMEGDraw3Column::scaleNoteUnits() const {
  if (!megData) return 1;
  int most = 1;
  const std::vector<CUnitGain>& gains = megData->getShowUnitGains();
  for (const CUnitGain& g : gains)
    most = std::max<int>(most, static_cast<int>(std::count_if(gains.begin(), gains.end(),
                                                              [&g](const CUnitGain& o) { return o.kind == g.kind; })));
  return most;
}

int CMEGDraw3Column::textLineHeight(CDC* dc) { return wave2d::textLineHeight(dc, &font); }

// Writes its results through perColumn and height and leaves the object itself alone, so a layout
// can be worked out without taking it over; the callers here pass channelsPerColumn and rowHeight
// to adopt it.
void CMEGDraw3Column::layoutRows(const CRect& rect, int channels, int columns, int line, int& perColumn,
                                 int& height) const {
  const wave2d::ColumnRows rows =
      wave2d::layoutRows(rect.bottom - rect.top - nameBarHeight - rowsBottomMargin(line), channels, columns, line);
  perColumn = rows.perColumn;
  height = rows.height;
}

// The height handed on must be the one layoutRows uses, or the chosen column count would not suit
// the rows made from it. The last argument is the width a column spends beside its wave: with
// names 60, gap 10 and a value bar of 25, counted as 40, that is 110.
int CMEGDraw3Column::fittingColumns(const CRect& rect, int channels, int line) const {
  const INT64 bar = showDataValues ? std::max(valueBarWidth, 40) : 0;
  return wave2d::fittingColumns(rect.right - rect.left, rect.bottom - rect.top - nameBarHeight - rowsBottomMargin(line),
                                channels, line, nameBarWidth + columnGap + bar);
}

// The bar only widens here: a width up to 36 becomes 40, and a measured width counts only when it
// is larger. Without a DC nothing can be measured and the minimum alone is applied.
void CMEGDraw3Column::sizeValueBar(CDC* dc) {
  if (!showDataValues) return;
  if (valueBarWidth <= 36) valueBarWidth = 40;
  if (!dc) return;
  // The units the rows' values are written in, each once.
  std::vector<CString> units;
  // A trial is found only when megData is set, which takesRow relies on in the loop below.
  // Channels without a row are left out, so a hidden channel's long unit does not widen the bar.
  if (CMDTrialqv* t = megData ? megData->getTrialqv(-1) : nullptr)
    for (int i = 0; i < t->getTotalChannel(); ++i) {
      const CMDChannelqv* ch = t->getChannel(i);
      if (!ch || !takesRow(i)) continue;
      const CString unit = ch->getUnitShortName();
      if (std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
    }
  valueBarWidth = std::max(valueBarWidth, wave2d::valueBarWidth(dc, &font, units));
}

// Text that ends exactly at right still counts as fitting: x 100 and an extent of 50 fit a right
// edge of 150. Longer text is cut at that edge instead of running into the next column.
void CMEGDraw3Column::columnText(CDC* dc, int x, int y, const CString& text, INT64 right) {
  if (x + dc->GetTextExtent(text).cx <= right) {
    dc->TextOut(x, y, text);
    return;
  }
  // The clip stays on the DC until it is restored; without the save and restore, later rows and
  // columns would be drawn inside this text's clip.
  const int saved = dc->SaveDC();
  // The far values above and below leave the height practically open, so the cut is made on the
  // horizontal alone.
  dc->IntersectClipRect(x, static_cast<int>(-kFarPixels), static_cast<int>(heldPixels(right)), static_cast<int>(kFarPixels));
  dc->TextOut(x, y, text);
  dc->RestoreDC(saved);
}

// Works like _calculateColumnBlockH but limits the channel count without a message, and takes
// missing data as one channel. The order matters: the value bar is sized first because
// fittingColumns reads its width, and the column count must stand before rows and widths are
// derived from it.
void CMEGDraw3Column::layoutColumnsFor(CDC* dc, const CRect& rect) {
  const int n = std::clamp(megData ? megData->getTotalChnl_Visible(true) : 0, 1, maxShownChannels);
  const int line = textLineHeight(dc);
  sizeValueBar(dc);
  if (autoColumns) displayColumns = fittingColumns(rect, n, line);
  const int columns = std::max(displayColumns, 1);
  layoutRows(rect, n, columns, line, channelsPerColumn, rowHeight);
  columnWidth = static_cast<int>((rect.right - rect.left) / columns - nameBarWidth - columnGap);
  totalShownChannels = n;
  holdFirstRow();
}

// Needs megData to be set; there is no check here.
bool CMEGDraw3Column::takesRow(int channel) { return megData->getChnlShow_PhycVirt(channel); }

int CMEGDraw3Column::_drawColumnChannelBaseLine(CDC* dc, CRect rect) {
  if (!showBaseline || !dc || !updateMEGData() || channelsPerColumn <= 0) return 0;
  CPen* old = dc->SelectObject(&pens[baseLinePen]);
  const int n = megData->getTotalChnl_Visible(true);
  // idx counts visible channels, not the trial's channel numbers, because a baseline needs only
  // its place.
  for (int idx = 0; idx < n; ++idx) {
    int c = 0, slot = 0;
    const RowPlace place = placeRow(idx, c, slot);
    // A row above the page is passed over, as later ones may be on it; the first row below ends
    // the loop, which relies on placeRow going down the page as idx grows.
    if (place == RowPlace::above) continue;
    if (place == RowPlace::below) break;
    const int y = rowBaseline(slot);
    // Despite its name, w is the x where the wave area begins, right of the name bar. The line
    // stops before the value bar, at the same edge as the waves.
    const int w = static_cast<int>(columnOrigin(rect, c) + nameBarWidth);
    dc->MoveTo(w, y);
    dc->LineTo(w + columnWidth - valueBar(), y);
  }
  dc->SelectObject(old);
  return 1;
}

// One routine for both layers, so that the selection layer's red name falls on the same spot as
// the main layer's. With currentOnly the other rows are still walked, but nothing is written for
// them.
int CMEGDraw3Column::columnNames(CDC* dc, CRect rect, bool currentOnly) {
  if (!showChannelName || !dc || !updateMEGData() || channelsPerColumn <= 0) return 0;
  CTextStateqv text(dc, &font, textColour, textBkColour);
  const int current = trial->getCurntChnlIndx();
  const int channels = trial->getTotalChannel();
  forEachPlacedRow(channels, [&](int i, int c, int slot) {
    const CString name = megData->getChnlName_PhycVirt(i, true);
    int y = rowBaseline(slot);
    // The first column's names stand half a line higher, the current one's red name in the
    // selection layer too: drawn anywhere else it would show the name twice.
    if (c == 0) y -= nameExtent.cy / 2;
    const int x = static_cast<int>(columnOrigin(rect, c));
    const INT64 right = columnRight(rect, c);
    if (i == current) {
      dc->SetTextColor(RGB(255, 0, 0));
      columnText(dc, x, y, name, right);
      // The colour goes back at once, or the names after the current one would be red too.
      dc->SetTextColor(textColour);
    } else if (!currentOnly) {
      columnText(dc, x, y, name, right);
    }
  });
  return 1;
}

int CMEGDraw3Column::_drawColumnChannelName(CDC* dc, CRect rect) { return columnNames(dc, rect, false); }

int CMEGDraw3Column::_drawColumnDataValues(CDC* dc, CRect rect) {
  if (!showDataValues || !dc || !updateMEGData() || channelsPerColumn <= 0) return 0;
  // The same minimum as in sizeValueBar, for a width that has not been set there yet.
  if (valueBarWidth <= 36) valueBarWidth = 40;
  CTextStateqv text(dc, &font, textColour, textBkColour);
  const int current = trial->getCurntChnlIndx();
  const int channels = trial->getTotalChannel();
  forEachPlacedRow(channels, [&](int i, int c, int slot) {
    const int y = rowBaseline(slot);
    // Six pixels inside the value bar: with names 60, a column width of 430 and a bar of 40, the
    // text begins 456 pixels from the column's origin.
    const int x = static_cast<int>(columnOrigin(rect, c) + nameBarWidth + columnWidth - valueBarWidth + 6);
    dc->SetTextColor(i == current ? currentTextColour : textColour);
    columnText(dc, x, y, megData->getSelectDataValueUnit(i, -1, -1, showPeak != 0), columnRight(rect, c));
  });
  return 1;
}

// The common end of both wave routines: it puts the old pen back and, except for the selection
// layer, records the span shown. Callers have already refused a time scale that cannot be divided
// by.
int CMEGDraw3Column::finishColumnWaves(CDC* dc, CPen* old, INT64 total, ColumnPens kind) {
  if (kind != ColumnPens::currentOnly) {
    // timeScale is pixels per sample, so 400 pixels of wave at 0.5 show 800 samples; from
    // beginSample 1000 the page ends at 1800, or at the trial's end if that comes first.
    const double span = static_cast<double>(columnWidth - valueBar()) / timeScale;
    ptsPerView = wave2d::toSample(span);
    endSample = std::min(total, wave2d::toSample(static_cast<double>(beginSample) + span));
  }
  dc->SelectObject(old);
  return 1;
}

// Draws from the samples: w of 0 or less joins them one by one, a larger w draws one minimum and
// maximum per block of w samples. The kind settles which channels are drawn, with which pen, and
// whether the page span is recorded.
int CMEGDraw3Column::columnWaves(CDC* dc, CRect rect, INT64 w, ColumnPens kind) {
  if (!dc || !updateMEGData() || !usableTimeScale() || channelsPerColumn <= 0) return 0;
  CPen* old = dc->SelectObject(&pens[wavePen]);
  const int current = trial->getCurntChnlIndx();
  const int channels = trial->getTotalChannel();
  const INT64 total = trial->getTotalSample(-1);
  // The samples the page shows, over which each wave's level is taken.
  const INT64 pageFirst = std::max<INT64>(beginSample, 0);
  const INT64 pageLast = wave2d::toSample(static_cast<double>(beginSample) + waveWidth() / timeScale) + 1;
  forEachPlacedRow(channels, [&](int i, int c, int slot) {
    const int y0 = rowBaseline(slot);
    const double* v = megData->getTrlChnlDataWave(i, true);
    if (!v) return;
    if (kind == ColumnPens::currentOnly && i != current) return;
    const bool good = megData->isGoodChnl4Alltrials(i);
    // With goodBad the current channel keeps its ordinary pen, since the selection layer draws it
    // highlighted; in the single pass, kind all highlights it here.
    if (kind == ColumnPens::currentOnly || (kind == ColumnPens::all && i == current))
      dc->SelectObject(&pens[currentWavePen]);
    else
      dc->SelectObject(&pens[good ? wavePen : badWavePen]);
    const double zoom = megData->getShowScaleChnl(i);
    const INT64 count = channelSamples(i, total);
    const double level = centreWaves ? wave2d::waveLevel(v, count, pageFirst, pageLast) : 0.0;
    const double W = static_cast<double>(columnOrigin(rect, c) + nameBarWidth);
    const int E = static_cast<int>(W) + columnWidth - valueBar();
    wave2d::WavePath path(dc, static_cast<int>(W), y0);
    if (w <= 0) {
      // Starting at pageFirst keeps the index from going below 0, while x still counts from
      // beginSample: with beginSample -10 and 2 pixels per sample, sample 0 stands 20 pixels right
      // of the wave area's edge.
      for (INT64 k = pageFirst; k < count; ++k) {
        const int x = wave2d::toPixel(static_cast<double>(k - beginSample) * timeScale + W, static_cast<int>(W));
        // The page ends at the main layer's sample, which the next page starts from: ending it at
        // this first sample past the edge would leave the samples between the two on no page.
        if (x > E) break;
        // Larger values stand higher because device y grows downwards: baseline 200, zoom 2, value
        // 15 and level 5 give 200 - 2 * 10 = 180.
        path.lineTo(x, wave2d::toPixel(y0 - zoom * (v[k] - level), y0));
      }
    } else {
      // The bound keeps the whole block k to k + w - 1 within the samples the channel holds.
      for (INT64 k = pageFirst; k < count - w; k += w) {
        const int x = wave2d::toPixel(static_cast<double>(k + w - beginSample) * timeScale + W, static_cast<int>(W));
        // Likewise: ending the page at this block's end would leave the whole block on no page.
        if (x > E) break;
        double lo, hi;
        wave2d::blockRange(v, k, w, lo, hi);
        // Both extremes go to the same x, giving a vertical stroke over the block's range, so a
        // peak narrower than a pixel is not lost in the decimation.
        path.lineTo(x, wave2d::toPixel(y0 - zoom * (lo - level), y0));
        path.lineTo(x, wave2d::toPixel(y0 - zoom * (hi - level), y0));
      }
    }
  });
  return finishColumnWaves(dc, old, total, kind);
}

// Draws from the prepared min/max buffers, channel by channel, and falls back to the samples where
// a buffer does not serve. Except for currentOnly, the pen depends only on good or bad; the
// current channel is not highlighted.
int CMEGDraw3Column::columnBufferWaves(CDC* dc, CRect rect, ColumnPens kind) {
  if (!dc || !updateMEGData() || !usableTimeScale() || channelsPerColumn <= 0) return 0;
  if (!trial->getAllChannelPt()) return 0;
  CPen* old = dc->SelectObject(&pens[wavePen]);
  const int current = trial->getCurntChnlIndx();
  const int channels = trial->getTotalChannel();
  const INT64 total = trial->getTotalSample(-1);
  const INT64 pageFirst = std::max<INT64>(beginSample, 0);
  const INT64 pageLast = wave2d::toSample(static_cast<double>(beginSample) + waveWidth() / timeScale) + 1;
  // The block length for the fallback, at least 1 so that its loop advances and each block has a
  // sample to take extremes from.
  const INT64 w = std::max(overlayPixelsPerSample(), 1);
  // Every shown channel keeps its row, so that the waves stay beside their names and
  // baselines; a bad channel under the good-channels-only switch leaves its row empty.
  forEachPlacedRow(channels, [&](int i, int c, int slot) {
    const int y0 = rowBaseline(slot);
    CMDChannelqv* ch = trial->getChannel(i);
    const bool good = megData->isGoodChnl4Alltrials(i);
    if (megData->getUseGoodChnlOnly() && !good) return;
    if (kind == ColumnPens::currentOnly && i != current) return;
    dc->SelectObject(&pens[kind == ColumnPens::currentOnly ? currentWavePen : (good ? wavePen : badWavePen)]);
    const INT64 W = columnOrigin(rect, c) + nameBarWidth;
    const INT64 E = W + columnWidth - valueBar();
    const SHOW_SHRINK_DATAF* buf = ch->getShowShrinkData(0);
    // Both arrays must exist and the buffer must suit the present time scale, as its columns stand
    // for a fixed number of samples.
    if (!buf || !buf->binMin || !buf->binMax || !ch->isReady4FastBufDraw(timeScale)) {
      // No buffer for this time scale (a short channel, or one built for another window): the
      // wave is taken from the samples.
      const double* v = ch->getDataWave();
      if (!v) return;
      const double zoom = megData->getShowScaleChnl(i);
      const INT64 count = channelSamples(i, total);
      const double level = centreWaves ? wave2d::waveLevel(v, count, pageFirst, pageLast) : 0.0;
      wave2d::WavePath path(dc, static_cast<int>(W), y0);
      for (INT64 k = pageFirst; k < count - w; k += w) {
        const INT64 x = wave2d::toSample(static_cast<double>(k + w - beginSample) * timeScale + static_cast<double>(W));
        if (x > E) break;
        const auto [lo, hi] = std::minmax_element(v + k, v + k + w);
        path.lineTo(static_cast<int>(x), wave2d::toPixel(y0 - zoom * (*lo - level), y0));
        path.lineTo(static_cast<int>(x), wave2d::toPixel(y0 - zoom * (*hi - level), y0));
      }
      return;
    }
    const float z = static_cast<float>(megData->getShowScaleChnl(i));
    const INT64 first = bufferStart(buf->binSize);
    // One pass sums the middles of the columns on the page and finds where the page ends; the
    // drawing loop then uses the same last. Columns (1, 3) and (3, 7) have the middles 2 and 5, so
    // the level is 3.5.
    double sum = 0.0;
    INT64 last = first;
    for (; last < buf->binCount && bufferX(W, last, buf->binSize) <= E; ++last)
      sum += 0.5 * (static_cast<double>(buf->binMin[last]) + buf->binMax[last]);
    // With no column on the page the division would be by zero, and a sum that is not finite would
    // spoil the y of the whole wave; both cases fall back to level 0.
    const float level = centreWaves && last > first && std::isfinite(sum) ? static_cast<float>(sum / static_cast<double>(last - first)) : 0.0f;
    wave2d::WavePath path(dc, static_cast<int>(W), y0);
    for (INT64 j = first; j < last; ++j) {
      const INT64 x = bufferX(W, j, buf->binSize);
      path.lineTo(static_cast<int>(x), wave2d::toPixel(static_cast<float>(y0) - z * (buf->binMin[j] - level), y0));
      path.lineTo(static_cast<int>(x), wave2d::toPixel(static_cast<float>(y0) - z * (buf->binMax[j] - level), y0));
    }
  });
  return finishColumnWaves(dc, old, total, kind);
}

int CMEGDraw3Column::drawColumnTime(CDC* dc, CRect rect) { return columnWaves(dc, rect, 0, ColumnPens::all); }

int CMEGDraw3Column::drawColumnTimeX(CDC* dc, CRect rect) {
  // Checked here as well as in columnWaves, because overlayPixelsPerSample divides by the time
  // scale while the arguments are still being worked out.
  if (!usableTimeScale()) return 0;
  // Above one pixel per sample the quotient truncates to 0 (a scale of 2 gives 0.5), which
  // columnWaves would take as sample by sample; the minimum of 1 keeps it on blocks.
  return columnWaves(dc, rect, std::max(overlayPixelsPerSample(), 1), ColumnPens::all);
}

// ---- Main and selection layers ----

int CMEGDraw3ColumnOptimSlct::layerWaves(CDC* dc, CRect rect, ColumnPens kind) {
  if (!usableTimeScale()) return 0;
  // The value is samples per pixel, whatever the function's name suggests: a scale of 0.125 gives
  // 8.
  const int s = overlayPixelsPerSample();
  // Up to 4 samples per pixel are joined one by one, even with fastDraw on; a scale of 0.25 still
  // falls here. Beyond that the buffers or blocks keep the number of line points down. Both layers
  // choose here, so the highlighted wave is made the same way as the one it covers.
  if (s <= 4) return columnWaves(dc, rect, 0, kind);
  if (fastDraw) return columnBufferWaves(dc, rect, kind);
  return columnWaves(dc, rect, s, kind);
}

int CMEGDraw3ColumnOptimSlct::drawColumnMain(CDC* dc, CRect rect) { return layerWaves(dc, rect, ColumnPens::goodBad); }

// Draws the current channel alone and leaves ptsPerView and endSample as the main layer set them.
int CMEGDraw3ColumnOptimSlct::drawColumnSlct(CDC* dc, CRect rect) {
  return layerWaves(dc, rect, ColumnPens::currentOnly);
}

int CMEGDraw3ColumnOptimSlct::_drawColumnChannelNameSlct(CDC* dc, CRect rect) { return columnNames(dc, rect, true); }

int CMEGDraw3ColumnOptimSlct::drawColumnTimeMain(CDC* dc, CRect rect) {
  return columnWaves(dc, rect, 0, ColumnPens::goodBad);
}

int CMEGDraw3ColumnOptimSlct::drawColumnTimeXMain(CDC* dc, CRect rect) {
  // No minimum of 1 here: above one pixel per sample the block length is 0 and the wave is drawn
  // sample by sample.
  return columnWaves(dc, rect, overlayPixelsPerSample(), ColumnPens::goodBad);
}

int CMEGDraw3ColumnOptimSlct::drawColumnTimeXBufMain(CDC* dc, CRect rect) {
  return columnBufferWaves(dc, rect, ColumnPens::goodBad);
}

int CMEGDraw3ColumnOptimSlct::drawColumnTimeSlct(CDC* dc, CRect rect) {
  return columnWaves(dc, rect, 0, ColumnPens::currentOnly);
}

int CMEGDraw3ColumnOptimSlct::drawColumnTimeXSlct(CDC* dc, CRect rect) {
  // Takes the same block length as drawColumnTimeXMain, so the highlighted wave lies on the main
  // layer's.
  return columnWaves(dc, rect, overlayPixelsPerSample(), ColumnPens::currentOnly);
}

int CMEGDraw3ColumnOptimSlct::drawColumnTimeXBufSlct(CDC* dc, CRect rect) {
  return columnBufferWaves(dc, rect, ColumnPens::currentOnly);
}
