// View position, automatic fit and mouse mapping of the trace display.
#include "acquisition/me_acquisition_data_show/AcqDraw07Process.h"

#include "acquisition/me_acquisition_data_show/AcqDrawDataLink.h"
#include "acquisition/me_acquisition_data_show/AcqDrawPaint.h"
#include "acquisition/me_acquisition_data_show/AcqDrawTraceLink.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Half of a sample count, truncated toward zero.
INT64 half(INT64 v) { return static_cast<INT64>(static_cast<double>(v) * 0.5); }

}  // namespace

// The new data is stored even when the fit then returns 0 for want of a trial or samples.
int CAcqDraw07Process::autoFitView(CRect rect, CMeAcqDataqv* data, bool fitX, bool fitY) {
  acqData = data;
  if (!bindTrial()) return 0;
  const INT64 n = acqDrawDataLink().getTotalSample(acqData);
  if (n <= 0) return 0;
  const int w = rect.Width(), h = rect.Height();
  switch (displayMode) {
    case 0:
      if (fitX) pixelsPerSample = static_cast<float>(w) / static_cast<float>(n);
      // The first overlay fit centres the base line even when fitY is false; clearing the flag
      // lets later fits without fitY keep a base line that was moved since.
      if (firstFitPending) {
        firstFitPending = 0;
        baseLineY = h / 2;
      } else if (fitY) {
        baseLineY = h / 2;
      }
      return 1;
    case 1:
      // One column per 60 monitored channels, rounded down and kept in range: 59 channels give 0,
      // raised to 1, and 150 give 2 if kMaxColumns allows it. This runs even when neither axis is
      // fitted.
      displayColumn = std::clamp(acqDrawTraceLink().getTotalChnlMonit(acqData, false) / 60, 1, kMaxColumns);
      [[fallthrough]];
    case 2:
      // The n samples are fitted to one column's share of the width: 1200 pixels, 2 columns and
      // 1000 samples give 0.6 pixels per sample. max keeps the divisor above zero in mode 2, which
      // does not clamp displayColumn here.
      if (fitX) pixelsPerSample = static_cast<float>(w) / static_cast<float>(std::max(displayColumn, 1) * n);
      if (fitY) baseLineY = h / 2;
      return 1;
    default:
      return 1;
  }
}

int CAcqDraw07Process::setViewPositionX(int kind) {
  if (!bindTrial()) return 0;
  const INT64 n = acqDrawDataLink().getTotalSample(acqData);
  if (n <= 0) return 0;
  if (displayMode < 0 || displayMode > 2) return 1;
  const bool both = displayMode == 2;
  // With 10000 samples and a view from 2000 to 4000, w is 2000 and h is 1000: the middle (kind 1)
  // starts at 4000, the end (kind 2) at 9000, or at 8000 in mode 2, where a whole page still fits
  // before the end.
  const INT64 w = drawEndSampleIDX - drawBeginSampleIDX, h = half(w);
  // Overlay and columns put the position at the middle of the view; both layouts at its left.
  const INT64 back = both ? h : std::max<INT64>(h, 1);
  INT64 b = drawBeginSampleIDX;
  switch (kind) {
    case 0: b = 0; break;
    case 1: b = half(n) - back; break;
    case 2: b = both ? n - w : n - back; break;
    case 3: break;
    case 4: {
      INT64 first = 0, last = 0;
      acqDrawTraceLink().getSelect(acqData, first, last);
      b = half(first + last) - back;
      break;
    }
    default:
      AfxMessageBox("Set view position x (horizontal) error!");
      return 0;
  }
  // The lower bound comes last, and n is above 0, so the left edge ends in 0 to n - 1 for every
  // accepted kind. Even kind 3 pulls an out-of-range edge back.
  if (b >= n) b = n - 1;
  drawBeginSampleIDX = std::max<INT64>(b, 0);
  return 1;
}

// The width comes from viewRect, which the paint calls store, so the result follows the last
// painted rectangle. The left edge is not clamped here: a latency near the trial's start can make
// it negative, and users of drawBeginSampleIDX have to allow for that.
INT64 CAcqDraw07Process::setShowLatencyX(double latencyMs) {
  if (!bindTrial()) return 0;
  CAcqDrawTraceLink& link = acqDrawTraceLink();
  const INT64 v = acqdraw::samplesIn(static_cast<double>(INT64(viewRect.right) - nameBarWidth - viewRect.left),
                                     pixelsPerSample);
  INT64 s = link.getPts4LatencyMs(acqData, latencyMs);
  const INT64 columns = std::max(displayColumn, 1);
  switch (displayMode) {
    case 0: drawBeginSampleIDX = s - v / 2; break;
    case 1: drawBeginSampleIDX = s - v / (2 * columns); break;
    case 2: drawBeginSampleIDX = s - v / (2 * columns + 1); break;
    default: s = drawBeginSampleIDX; break;
  }
  INT64 first = 0, last = 0;
  link.getSelect(acqData, first, last);
  // The selection keeps its length up to rounding, as half is truncated: 10 to 15 gives h = 2 and
  // a new length of 4. A reversed selection collapses to a line.
  const INT64 h = std::max<INT64>(half(last - first), 0);
  link.setSelect(acqData, s - h, s + h);
  return drawBeginSampleIDX;
}

int CAcqDraw07Process::isSelectLine(INT64 x, CRect rect) {
  if (!bindTrial()) return 0;
  const bool band = selectStartX < selectEndX;
  // A band is hit strictly between its edges; a line is hit up to 2 pixels to either side, so a
  // line at 100 answers for 98 to 102.
  if (displayMode == 0) return band ? (selectStartX < x && x < selectEndX ? 1 : 0) : (std::llabs(x - selectEndX) < 3 ? 1 : 0);
  if (displayMode != 1 && displayMode != 2) return 0;
  INT64 first = 0, last = 0;
  acqDrawTraceLink().getSelect(acqData, first, last);
  const int columns = std::clamp(displayColumn, 1, kMaxColumns);
  // Both layouts: the overlay and every column take one area of equal width.
  const int areas = displayMode == 2 ? columns + 1 : columns;
  const INT64 step = displayMode == 2 ? rect.Width() / (columns + 1) : nameBarWidth + columnWidth + columnGap;
  const INT64 c0 = displayMode == 2 ? INT64(rect.left) + nameBarWidth : nameBarWidth;
  for (int i = 0; i < areas; ++i) {
    const double c = static_cast<double>(c0 + i * step);
    // The selection repeats in every area, so its pixel edges are worked out again from the
    // samples for each one.
    const INT64 e = static_cast<INT64>(c + (last - drawBeginSampleIDX) * pixelsPerSample);
    const INT64 s = static_cast<INT64>(c + (first - drawBeginSampleIDX) * pixelsPerSample);
    if (band ? (s < x && x < e) : std::llabs(x - e) < 3) return 1;
  }
  return 0;
}

// Overlay mode returns true for any x, since a position left of the traces counts as their first
// pixel. The other modes return false over name bars and gaps.
bool CAcqDraw07Process::sampleAt(INT64 x, const CRect& rect, INT64& sample) {
  const auto at = [&](INT64 d) { return acqdraw::samplesIn(static_cast<double>(d), pixelsPerSample) + drawBeginSampleIDX; };
  switch (displayMode) {
    case 0: {
      INT64 d = std::max<INT64>(x - nameBarWidth - rect.left, 0);
      if (d > rect.right) d = rect.right - 1;
      sample = at(d);
      return true;
    }
    case 1:
    case 2: {
      if (displayMode == 1 && !bindTrial()) return false;
      const int columns = std::clamp(displayColumn, 1, kMaxColumns);
      const int areas = displayMode == 2 ? columns + 1 : columns;
      for (int i = 0; i < areas; ++i) {
        const INT64 a = INT64(rect.left) + nameBarWidth + i * (columnWidth + columnGap + nameBarWidth);
        // With left 0, name bar 80, column width 300 and gap 20, the areas are 80 to 380 and 480
        // to 780. In mode 1, x = 500 is 20 pixels into the second one.
        if (!(a < x && x < a + columnWidth)) continue;
        sample = at(displayMode == 1 ? x - a : std::max<INT64>(x - nameBarWidth - a, 0));
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

INT64 CAcqDraw07Process::getSampleID4Mouse(CDC*, CPoint point, CRect rect, int& kind) {
  if (!acqData) return 0;
  INT64 sample = 0;
  if (sampleAt(point.x, rect, sample)) {
    if (displayMode != 2) kind = 1;
    return sample;
  }
  // Only column mode gets past here to the name test, and only for a point outside the trace
  // areas.
  if (displayMode != 1 || !trialRecord) return 0;
  // The channel names: the k-th channel with shown samples writes its name in row k % rows of
  // column k / rows, in the column's name bar; column 0 centres it on the row's base line, later
  // columns put it below the base line (as the column layer draws them). The box is bounded on all
  // sides: bounded only below and right, a click on the upper half of a name would pick the row above.
  CAcqDrawTraceLink& traces = acqDrawTraceLink();
  CAcqDrawDataLink& link = acqDrawDataLink();
  const int n = link.getTotalChannel(trialRecord);
  const int rows = std::max(channelsPerColumn, 1);
  const INT64 stride = nameBarWidth + columnWidth + columnGap;
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (!traces.getMonitTrlChnlDataWave(acqData, i, true)) continue;
    // k counts the channels that have a wave, while i stays the channel's real index. With 16
    // rows, k = 17 lands in column 1, row 2; rows count from 1.
    const int c = k / rows, r = k % rows + 1;
    ++k;
    if (c >= kMaxColumns) break;
    const INT64 left = INT64(rect.left) + c * stride;
    const INT64 base = topMargin + INT64(r) * rowHeight;
    const INT64 top = c == 0 ? base - nameTextSize.cy / 2 : base;
    if (left <= point.x && point.x < left + nameBarWidth && top <= point.y && point.y < top + rowHeight) {
      // A click on a name also makes that channel the current one. Channel 0 returns 0 like a
      // miss, so callers must look at kind to tell them apart.
      link.setCurntChnlIndx(trialRecord, i);
      kind = 2;
      return i;
    }
  }
  return 0;
}

INT64 CAcqDraw07Process::setMarkPt4Mouse(INT64 x, CRect rect) {
  if (!acqData) return 0;
  INT64 sample = 0;
  return sampleAt(x, rect, sample) ? sample : 0;
}
