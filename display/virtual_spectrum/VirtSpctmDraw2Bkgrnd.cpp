// The virtual spectrum drawer's colour bars, frequency scale bar, selection band and the step of
// the column layout's first time point.
#include "display/virtual_spectrum/VirtSpctmDraw.h"
#include "display/virtual_spectrum/VirtSpctmDrawSupport.h"

#include "afx/String.h"
#include "afxui/DC.h"
#include "dataset/megdata/MEGDataqv.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <algorithm>
#include <cmath>

namespace {

using virtspctm::TextState;

CString number(double v) {
  CString s;
  s.Format("%.3f", v);
  return s;
}

// low / high, at which fraction of the bar the low label stands (beyond its ends for a low
// above the high); 0 when high is 0 or the ratio is not a number.
double labelRatio(double low, double high) {
  // A low of 0 would make this 0/0. Any NaN has to be stopped here or below, because std::clamp in
  // heldPosition() lets NaN through and converting it to int is undefined.
  if (high == 0) return 0;
  const double r = low / high;
  return std::isfinite(r) ? r : 0.0;
}

// A label position or block offset held within +-2^24: the ratio of a tiny high would overflow
// the int pixel position, which is undefined.
int heldPosition(double v) { return static_cast<int>(std::clamp(v, -16777216.0, 16777216.0)); }

// The even block count of at least 6 the bars draw.
int blockCount(int blocks) {
  // Odd counts round up, so 7 gives 8 and 0 gives 6. An even count lets the two-sided bar split
  // into equal halves around its zero colour.
  if (blocks < 0) return 6;
  const int n = blocks + blocks % 2;
  return std::max(n, 6);
}

}  // namespace

int CVirtSpctmDraw2Bkgrnd::drawBar(CDC* dc, CRect rect, int blocks, BarStyle style) {
  if (!dc || !refresh()) return 0;
  const int w = rect.Width(), h = rect.Height();
  if (w <= 4 || h <= 4) return 0;
  const int n = blockCount(blocks);
  const int half = n / 2;
  const VirtSpctmTables t = tables();
  const int s1 = t.length / n;
  const int s2 = t.pairLength / half;
  // The choice mirrors the maps: the pro bar follows viewMode, where 0 and 1 use the single table,
  // while the standard bars follow polarityView.
  const bool twoSided = style == BarStyle::pro ? (viewMode != 0 && viewMode != 1) : polarityView != 0;
  auto colour = [&](int i) {
    if (!twoSided) return entry(t.single, t.length, static_cast<INT64>(s1) * i);
    // The negative table is walked backwards, so colours run from its far end at block 0 to its
    // entry 0 at block half; the positive table then continues outwards.
    if (i <= half) return entry(t.negative, t.pairLength, static_cast<INT64>(s2) * (half - i));
    return entry(t.positive, t.pairLength, static_cast<INT64>(s2) * (i - half));
  };
  const bool horizontal = style == BarStyle::standardHorizontal;
  // The n blocks together span about half the extent. With h = 200 and n = 10, b is 10 and mid
  // 100: block 0 covers 100 to 110 and block 9 covers 10 to 20.
  const int b = (horizontal ? w : h) / n / 2;
  const int mid = (horizontal ? w : h) / 2;

  TextState text(dc, *this);
  for (int i = 0; i < n; ++i) {
    if (horizontal)
      dc->FillSolidRect(mid + b * i, rect.top, b, h, colour(i));
    else
      dc->FillSolidRect(rect.left, mid - b * i, w, b, colour(i));
  }
  // FillSolidRect leaves its fill colour as the background colour, so without this the labels
  // would stand on the last block's colour.
  dc->SetBkColor(textBackColor);

  if (horizontal) {
    const int y = rect.top - dc->GetTextExtent(number(selectHigh)).cy;
    dc->TextOut(mid + b * (n - 1), y, number(selectHigh));
    if (!twoSided) {
      dc->TextOut(heldPosition(labelRatio(selectLow, selectHigh) * (n - 1) * b + mid), y, number(selectLow));
      dc->TextOut(mid, y, number(0));
    } else {
      // The offset is truncated to whole blocks from the zero label. For low 5, high 10 and half
      // 5, d is 2, so low stands 7 blocks from mid and -low 3 blocks.
      const INT64 d = heldPosition(labelRatio(selectLow, selectHigh) * half);
      dc->TextOut(heldPosition(mid + static_cast<double>(b * (d + half))), y, number(selectLow));
      dc->TextOut(mid + b * half, y, number(0));
      dc->TextOut(heldPosition(mid + static_cast<double>(b * (half - d))), y, number(-selectLow));
      dc->TextOut(mid, y, number(-selectHigh));
    }
    return 1;
  }
  const int x = rect.right + 7;
  const int top = mid - b * (n - 1);
  if (style == BarStyle::pro) {
    // In the window view the labels give the limits between which colours vary; otherwise they
    // give the data's own extremes.
    const bool window = !twoSided;
    dc->TextOut(x, top, number(window ? showMax : dataMax));
    dc->TextOut(x, mid, number(window ? showMin : dataMin));
    return 1;
  }
  dc->TextOut(x, top, number(selectHigh));
  if (!twoSided) {
    dc->TextOut(x, heldPosition(mid - static_cast<double>(heldPosition(labelRatio(selectLow, selectHigh) * (n - 1) * b))), number(selectLow));
    // One block below mid, so a low of 0, whose label lands on mid, does not cover this one.
    dc->TextOut(x, mid + b, number(0));
  } else {
    const INT64 c = heldPosition(labelRatio(selectLow, selectHigh) * half);
    dc->TextOut(x, heldPosition(mid - static_cast<double>(b * (half + c))), number(selectLow));
    dc->TextOut(x, heldPosition(mid + static_cast<double>(b * (c - half))), number(-selectLow));
    dc->TextOut(x, mid, number(-selectHigh));
  }
  return 1;
}

int CVirtSpctmDraw2Bkgrnd::drawSpctmColorScale(CDC* dc, CRect rect, int, int blocks) {
  return drawBar(dc, rect, blocks, BarStyle::pro);
}

int CVirtSpctmDraw2Bkgrnd::drawSpctmScaleBar(CDC* dc, CRect, int) {
  if (!dc || !refresh()) return 0;
  CVirtChnlSpctmqv* spectrum = spectrumSet->getVirtChnlSpctm(-1);
  if (!spectrum) return 0;
  double low = 0, high = 0;
  if (!spectrumSet->getFreqRangeHz(low, high, 1)) {
    dc->TextOut(0, 0, CString("Get spectrum frequency range error"));
    return 0;
  }
  auto frequency = [](double f) {
    CString s;
    if (f < 1000)
      s.Format("%0.3fHz", f);
    else
      s.Format("%0.3fkHz", f / 1000);
    return s;
  };
  TextState text(dc, *this);
  dc->SelectObject(&penScale);
  // Held before narrowing to int, so that bands + 2 cannot overflow. The bar takes one pixel per
  // band and ignores the rectangle.
  const int bands = static_cast<int>(std::min<INT64>(spectrum->getNumFreqBands(), 1 << 20));
  dc->TextOut(4, 2, frequency(high));
  dc->MoveTo(2, 2);
  dc->LineTo(2, bands + 2);
  dc->TextOut(4, bands - 10, frequency(low));
  return 1;
}

int CVirtSpctmDraw2Bkgrnd::drawSpctmSelectLine(CDC* dc, CRect rect, int) {
  if (!dc || !refresh()) return 0;
  TextState text(dc, *this);
  dc->SelectObject(&penBaseLine);
  INT64 t0 = 0, t1 = 0, f0 = 0, f1 = 0;
  spectrumSet->getSelect(t0, t1, f0, f1);
  // One pixel per time point, held to the rectangle. With linkedBeginSample 100, left 20 and width
  // 300, time point 150 gives 70, 90 gives 20 and 450 gives 320.
  auto place = [&](INT64 t) -> INT64 {
    const INT64 x = t - linkedBeginSample;
    if (x <= 0) return rect.left;
    if (x < rect.Width()) return x + rect.left;
    return rect.right;
  };
  const INT64 x0 = place(t0);
  selectLineX = x0;
  INT64 x1 = place(t1);
  // An empty or reversed selection still shows as a line one pixel wide.
  if (x1 <= x0) x1 = x0 + 1;
  // Inverting needs no source DC, and a second pass over the same pixels restores them.
  dc->BitBlt(static_cast<int>(x0), rect.top, static_cast<int>(x1 - x0), rect.Height(), nullptr, 0, 0, DSTINVERT);
  double from = 0, to = 0;
  if (dataSet->getVirtSpctmSelectTime2LatencyMsec(from, to)) {
    CString s;
    // Seconds are used when both ends exceed 1000 ms; 500 to 1500 stays in milliseconds.
    if (from > 1000 && to > 1000)
      s.Format("%0.3f->%0.3f s", from / 1000, to / 1000);
    else
      s.Format("%0.3f->%0.3f ms", from, to);
    dc->TextOut(static_cast<int>(x0 + dc->GetTextExtent(s).cx / 2), 0, s);
  }
  return 1;
}

// Moves the shared begin by step and returns where it ended up, held to 0 .. m - 1: with m = 500,
// a move to 620 stops at 499. An empty set gives 0, as does a failed refresh().
// linkContourmap2OneShow() copies the value into the one-channel map.
int CVirtSpctmDraw2Bkgrnd::addDrawBeginSampleIDXSpctm(INT64 step, int) {
  if (!refresh()) return 0;
  const INT64 v = linkedBeginSample + step;
  const INT64 m = spectrumSet->getMaxSample();
  if (v < 0)
    linkedBeginSample = 0;
  else if (v < m)
    linkedBeginSample = v;
  else
    linkedBeginSample = std::max<INT64>(m - 1, 0);
  return static_cast<int>(linkedBeginSample);
}

int CVirtSpctmDrawqv::drawSpctmColorScaleStdVtc(CDC* dc, CRect rect, int, int blocks) {
  return drawBar(dc, rect, blocks, BarStyle::standardVertical);
}

int CVirtSpctmDrawqv::drawSpctmColorScaleStdHrz(CDC* dc, CRect rect, int, int blocks) {
  return drawBar(dc, rect, blocks, BarStyle::standardHorizontal);
}

int CVirtSpctmDrawqv::drawSpctmColorScalePro(CDC* dc, CRect rect, int kind, int blocks) {
  return drawSpctmColorScale(dc, rect, kind, blocks);
}

// horizontalBar wins over verticalStdBar, and the pro bar is the fallback. Vertical bars are 30
// pixels wide and leave 60 to their right for labels, which start 7 pixels past the bar. The
// result is 1 even when the bar's own drawing returned 0.
int CVirtSpctmDrawqv::showSpctmColorScale(CDC* dc, CRect rect, int kind, int blocks) {
  if (horizontalBar)
    drawSpctmColorScaleStdHrz(dc, CRect(rect.left, rect.bottom - 20, rect.right, rect.bottom), kind, blocks);
  else if (verticalStdBar)
    drawSpctmColorScaleStdVtc(dc, CRect(rect.right - 90, rect.top, rect.right - 60, rect.bottom), kind, blocks);
  else
    drawSpctmColorScalePro(dc, CRect(rect.right - 90, rect.top, rect.right - 60, rect.bottom), kind, blocks);
  return 1;
}
