// The colour scales, the frequency scale bar, the selection band and the begin index.
#include "display/spectrum/MEGSpctmDraw2Bkgrnd.h"

#include "afxui/DC.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/SpctmDrawTools.h"

#include <algorithm>

using spctmdraw::DrawTools;
using spctmdraw::pixel;

// Draws the colour scales, the frequency bar and the selected time range, and moves the first
// displayed time point. For a scale, scaleBands checks the data and the rectangle and settles the
// band counts, the caller then sets the band size b from the height or width, and fillBands paints
// with it before the labels are placed on the same grid. The begin index set by
// addDrawBeginSampleIDXSpctm is the origin from which drawSpctmSelectLine places its band. The
// public drawing steps refresh the dataset and trial pointers before using them.
bool CMEGSpctmDraw2Bkgrnd::scaleBands(CDC* dc, const CRect& rect, int bandCount, Bands& bands) {
  if (!dc || !refresh() || !m_crntTrial->getAllChannelPt()) return false;
  bands.width = rect.Width();
  bands.height = rect.Height();
  if (bands.width <= 4 || bands.height <= 4) return false;
  // The count is made even so that the pair of ramps gets equal halves: 21 becomes 22, and 3
  // becomes 4 and then 6 by the minimum.
  int n = bandCount % 2 ? bandCount + 1 : bandCount;
  bands.n = std::max(n, 6);
  bands.h = bands.n / 2;
  return true;
}

// Needs bands.b set by the caller, as scaleBands leaves it 0. The ramp step is an integer
// division: 256 entries over 20 bands step by 12, so band 19 shows entry 228.
void CMEGSpctmDraw2Bkgrnd::fillBands(CDC* dc, const CRect& rect, const Bands& bands, bool vertical, bool pair) const {
  const SpctmRamps r = ramps();
  for (int i = 0; i < bands.n; ++i) {
    COLORREF c;
    if (!pair) {
      c = r.single[SpctmColourRule::clampIndex(static_cast<double>(i) * (r.length / bands.n), r.length)];
    } else {
      const int step = r.pairLength / bands.h;
      // The negative ramp runs backwards to meet the positive one at band h. With pairLength 128
      // and h 10 the step is 12: band 0 shows negative[120], band 10 negative[0], band 11
      // positive[12] and band 19 positive[108].
      c = i <= bands.h ? r.negative[SpctmColourRule::clampIndex(static_cast<double>(bands.h - i) * step, r.pairLength)]
                       : r.positive[SpctmColourRule::clampIndex(static_cast<double>(i - bands.h) * step, r.pairLength)];
    }
    // Vertical bands climb from the middle of the height, horizontal ones run right from the
    // middle of the width. For height 400 and 20 bands b is 10, so band 0 starts at y = 200 and
    // band 19 at y = 10.
    if (vertical) dc->FillSolidRect(rect.left, bands.height / 2 - i * bands.b, bands.width, bands.b, c);
    else dc->FillSolidRect(bands.width / 2 + i * bands.b, rect.top, bands.b, bands.height, c);
  }
}

void CMEGSpctmDraw2Bkgrnd::scaleLabel(CDC* dc, int x, int y, double value) const {
  CString s;
  s.Format("%.3f", value);
  dc->TextOut(x, y, s);
}

// The text height is measured with the DC's current settings, so the font has to be selected
// before this call for the label to end at top.
void CMEGSpctmDraw2Bkgrnd::scaleLabelAbove(CDC* dc, int x, int top, double value) const {
  CString s;
  s.Format("%.3f", value);
  dc->TextOut(x, top - dc->GetTextExtent(s).cy, s);
}

int CMEGSpctmDraw2Bkgrnd::drawSpctmColorScalePro(CDC* dc, CRect rect, int, int, int bandCount) {
  Bands bands;
  if (!scaleBands(dc, rect, bandCount, bands)) return 0;
  // The extra division by 2 keeps all the bands within half of the height, where fillBands expects
  // them.
  bands.b = bands.height / bands.n / 2;
  DrawTools tools(dc, &m_pens[1], m_font, m_textColor, m_textBkColor);
  const bool window = m_viewMode == 0 || m_viewMode == 1;
  fillBands(dc, rect, bands, true, !window);
  const int x = rect.right + 7, half = bands.height / 2;
  scaleLabel(dc, x, half - (bands.n - 1) * bands.b, window ? m_windowMax : m_peakMax);
  scaleLabel(dc, x, half, window ? m_windowMin : m_peakMin);
  return 1;
}

int CMEGSpctmDraw2Bkgrnd::drawSpctmColorScaleStdVtc(CDC* dc, CRect rect, int, int, int bandCount) {
  Bands bands;
  if (!scaleBands(dc, rect, bandCount, bands)) return 0;
  const int n = bands.n, h = bands.h;
  const int b = bands.b = bands.height / n / 2;
  DrawTools tools(dc, &m_pens[1], m_font, m_textColor, m_textBkColor);
  fillBands(dc, rect, bands, true, m_polarity != 0);
  const int x = rect.right + 7, half = bands.height / 2;
  const double ratio = m_stdThreshold / m_stdMax;
  if (m_polarity) {
    // k is the threshold's distance from the centre in bands. A ratio of 0.5 with h = 10 gives k =
    // 5, so the positive threshold is labelled at band 15 and the negative one at band 5.
    const int k = pixel(ratio * h);
    scaleLabel(dc, x, half - (n - 1) * b, m_stdMax);
    scaleLabel(dc, x, half - (h + k) * b, m_stdThreshold);
    scaleLabel(dc, x, half + (k - h) * b, -m_stdThreshold);
    scaleLabel(dc, x, half, -m_stdMax);
  } else {
    scaleLabel(dc, x, half - (n - 1) * b, m_stdMax);
    // Without polarity the threshold lies in proportion between band 0 and the last band: ratio
    // 0.5, 20 bands and b = 10 put it 95 pixels above the middle.
    scaleLabel(dc, x, pixel(half - ratio * (n - 1) * b), m_stdThreshold);
    scaleLabel(dc, x, half + b, 0.0);
  }
  return 1;
}

int CMEGSpctmDraw2Bkgrnd::drawWindowColorScale(CDC* dc, const CRect& client, int spectralClass, int component) {
  // The horizontal layout is tested first, so m_stdDisplay chooses only between the two vertical
  // scales.
  if (m_colorScaleHorizontal)
    return drawSpctmColorScaleStdHrz(dc, CRect(client.left, client.bottom - 20, client.right, client.bottom),
                                     spectralClass, component, 20);
  const CRect strip(client.right - 90, client.top, client.right - 60, client.bottom);
  if (m_stdDisplay) return drawSpctmColorScaleStdVtc(dc, strip, spectralClass, component, 20);
  return drawSpctmColorScalePro(dc, strip, spectralClass, component, 20);
}

int CMEGSpctmDraw2Bkgrnd::drawSpctmColorScaleStdHrz(CDC* dc, CRect rect, int, int, int bandCount) {
  Bands bands;
  if (!scaleBands(dc, rect, bandCount, bands)) return 0;
  const int n = bands.n, h = bands.h;
  // The same layout as the vertical scale turned on its side: b comes from the width, and larger
  // values lie further right.
  const int b = bands.b = bands.width / n / 2;
  DrawTools tools(dc, &m_pens[1], m_font, m_textColor, m_textBkColor);
  fillBands(dc, rect, bands, false, m_polarity != 0);
  const int half = bands.width / 2;
  const double ratio = m_stdThreshold / m_stdMax;
  if (m_polarity) {
    const int k = pixel(ratio * h);
    scaleLabelAbove(dc, half + (n - 1) * b, rect.top, m_stdMax);
    scaleLabelAbove(dc, half + (k + h) * b, rect.top, m_stdThreshold);
    scaleLabelAbove(dc, half + h * b, rect.top, 0.0);
    scaleLabelAbove(dc, half + (h - k) * b, rect.top, -m_stdThreshold);
    scaleLabelAbove(dc, half, rect.top, -m_stdMax);
  } else {
    scaleLabelAbove(dc, half + (n - 1) * b, rect.top, m_stdMax);
    scaleLabelAbove(dc, pixel(ratio * (n - 1) * b + half), rect.top, m_stdThreshold);
    scaleLabelAbove(dc, half, rect.top, 0.0);
  }
  return 1;
}

int CMEGSpctmDraw2Bkgrnd::drawSpctmScaleBar(CDC* dc, CRect, int spectralClass, int) {
  if (!dc || !refresh()) return 0;
  // Set up before the range is asked for, so that the error text is also written with these tools.
  DrawTools tools(dc, &m_pens[6], m_font, m_textColor, m_textBkColor);
  CSpctmTrialqv* s = spectrumTrial(spectralClass);
  double low = 0, high = 0;
  if (!s || !s->getSpctmFreqRangeHz(low, high)) {
    dc->TextOut(0, 0, CString("Get spectrum frequency range error"));
    return 0;
  }
  auto hz = [](double f) {
    CString t;
    if (f < 1000) t.Format("%0.3fHz", f);
    else t.Format("%0.3fkHz", f / 1000);
    return t;
  };
  const int freqPoints = s->getTrialSpctmFreqPt();
  // The highest frequency is labelled at the top and the lowest near the bottom end of the bar.
  dc->TextOut(4, 2, hz(high));
  dc->MoveTo(2, 2);
  dc->LineTo(2, 2 + freqPoints);
  dc->TextOut(4, freqPoints - 10, hz(low));
  return 1;
}

INT64 CMEGSpctmDraw2Bkgrnd::addDrawBeginSampleIDXSpctm(INT64 delta, int spectralClass, int) {
  if (!refresh()) return 0;
  CSpctmTrialqv* s = spectrumTrial(spectralClass);
  if (!s) return 0;
  const INT64 timePoints = s->getTrialSpctmTimePt();
  // Both values stay far from the ends of the integer range, so the sum cannot overflow.
  const INT64 shift = std::clamp<INT64>(delta, -timePoints - 1, timePoints + 1);
  // The stored index is public and may hold anything, so it is limited too before the sum. With
  // 100 time points, begin 90 and delta 50 give 140, stored as 99; delta -200 is cut to -101,
  // giving -11, stored as 0.
  const INT64 next = std::clamp<INT64>(m_beginTimeIdx, -timePoints - 1, timePoints) + shift;
  m_beginTimeIdx = next < timePoints ? std::max<INT64>(next, 0) : timePoints - 1;
  return m_beginTimeIdx;
}

int CMEGSpctmDraw2Bkgrnd::drawSpctmSelectLine(CDC* dc, CRect rect, int spectralClass, int component) {
  if (!dc || !refresh()) return 0;
  CSpctmTrialqv* s = spectrumTrial(spectralClass);
  if (!s) return 0;
  INT64 sb = 0, se = 0;
  s->getTrialSpctmSelectTime(sb, se);
  const INT64 width = rect.Width();
  // Maps a time point to x and pins it to the rectangle's edges. With begin 10 and left 0, point
  // 25 lands at 15 and point 5 at 0.
  auto place = [&](INT64 point) {
    const INT64 d = point - m_beginTimeIdx;
    if (d <= 0) return static_cast<INT64>(rect.left);
    if (d >= width) return static_cast<INT64>(rect.right);
    return rect.left + d;
  };
  const INT64 xb = place(sb), xe = place(se);
  m_selectLineX = xb;
  // The right edge is at least xb + 1, so a selection of a single point still shows as one pixel
  // column.
  spctmdraw::invertRect(dc, pixel(xb), rect.top, pixel(std::max(xe, xb + 1)), rect.bottom);
  double b = 0, e = 0;
  m_crntData->getTrialSpctmSelectTime2LatencyMsec(b, e, spectralClass, component);
  CString text;
  // Seconds are used only when both ends exceed 1000 ms; 500 to 1500 stays in milliseconds.
  if (b > 1000 && e > 1000) text.Format("%0.3f->%0.3f s", b / 1000, e / 1000);
  else text.Format("%0.3f->%0.3f ms", b, e);
  DrawTools tools(dc, &m_pens[2], m_font, m_textColor, m_textBkColor);
  dc->TextOut(pixel(m_selectLineX + dc->GetTextExtent(text).cx / 2), 0, text);
  return 1;
}
