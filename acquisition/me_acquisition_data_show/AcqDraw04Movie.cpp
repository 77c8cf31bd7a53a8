// The sweep display: one sample per shown channel and step, drawn at the sweep position of
// every column, which moves one step to the right per call and starts again at the left.
#include "acquisition/me_acquisition_data_show/AcqDraw04Movie.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data_show/AcqDrawDataLink.h"
#include "acquisition/me_acquisition_data_show/AcqDrawPaint.h"
#include "acquisition/me_acquisition_data_show/AcqDrawTraceLink.h"

#include <algorithm>

using acqdraw::px;

namespace {

constexpr COLORREF kSweepBar = RGB(255, 255, 255);

}  // namespace

bool CAcqDraw04Movie::prepareMovieLastY(int channels) {
  if (channels <= 0) return false;
  if (!movieLastY || movieLastYCount < channels) {
    movieLastY.reset(new float[static_cast<size_t>(channels)]());
    movieLastYCount = channels;
  }
  return true;
}

int CAcqDraw04Movie::initWaveFormMovie(CDC* dc, CRect rect) {
  if (!bindTrial()) return 0;
  if (!_calculateColumnBlockH(dc, rect)) return 0;
  movieLastY.reset();
  movieLastYCount = 0;
  prepareMovieLastY(acqDrawDataLink().getTotalChannel(trialRecord));
  movieStep = 0;
  return 1;
}

UINT32 CAcqDraw04Movie::drawWaveFormMovie(CDC* dc, CRect rect) {
  if (!dc || !bindTrial()) return 0;
  CAcqDrawDataLink& link = acqDrawDataLink();
  CAcqDrawTraceLink& traces = acqDrawTraceLink();
  const INT64 total = link.getTotalSample(acqData);
  if (traces.getTotalChnlMonit(acqData, false) <= 0 || total <= 0 || !link.hasChannelArray(trialRecord)) return 0;
  if (!_calculateColumnBlockH(dc, rect)) return 0;
  // A channel array that grew since the sweep started gets its last points (zero) too.
  const int n = link.getTotalChannel(trialRecord);
  if (!prepareMovieLastY(n)) return 0;

  acqdraw::PenScope pen(dc, &penGoodChnl);
  const INT64 x0 = INT64(rect.left) + nameBarWidth;
  const auto sweepX = [&](INT64 columnX0) { return static_cast<INT64>(movieStep * pixelsPerSample + columnX0); };
  INT64 xs = sweepX(x0);
  if (xs >= x0 + columnWidth) {
    movieStep = 0;
    drawBeginSampleIDX += acqdraw::samplesIn(columnWidth, pixelsPerSample);
    if (drawBeginSampleIDX >= total) drawBeginSampleIDX = 0;
    _drawColumnChannelName(dc, rect);
    _drawColumnDataValues(dc, rect);
    // The bar is erased where this step draws, at the left again.
    xs = sweepX(x0);
  }
  _drawColumnChannelBaseLine(dc, rect);
  const int columns = std::clamp(displayColumn, 1, kMaxColumns);
  for (int c = 0; c < columns; ++c) {
    const INT64 a = columnX0(rect.left, c);
    const CRect area(px(static_cast<double>(a)), rect.top, px(static_cast<double>(a + columnWidth)), rect.bottom);
    drawGridLinesXTim(dc, area);
    drawGridLinesYAmp(dc, area);
    drawMarksLine(dc, area);
  }
  const CMeAcgChannelqv* first = trialRecord->getChannel(0);
  const INT64 firstCount = first ? first->getTotalSample() : 0;
  INT64 s = drawBeginSampleIDX + movieStep;
  // A view placed near the trial's start (or a name bar wider than a column, whose wraps move
  // the first sample back) leaves the step before sample 0: it reads from the start instead.
  if (s < 0 || s >= firstCount) {
    s = movieStep;
    drawBeginSampleIDX = 0;
  }
  if (displayMode != 1) return static_cast<UINT32>(s);

  acqdraw::eraseStripe(dc, xs + 1, rect.top, xs + 3, rect.bottom, kSweepBar);
  int column = 0, drawn = 0;
  INT64 columnLeft = x0, y = topMargin;
  for (int i = 0; i < n; ++i) {
    const double* w = traces.getMonitTrlChnlDataWave(acqData, i, true);
    const CMeAcgChannelqv* ch = trialRecord->getChannel(i);
    // Only samples the channel holds are read.
    if (!w || !link.isGoodChnl4Alltrials(acqData, i) || !ch || ch->getTotalSample() <= s) continue;
    y += rowHeight;
    const int v = px(traces.getShowZoomChnlMonit(acqData, i) * w[s]);
    const INT64 x = sweepX(columnLeft);
    dc->MoveTo(px(static_cast<double>(x)), px(static_cast<double>(y) - static_cast<int>(movieLastY[i])));
    dc->LineTo(px(static_cast<double>(x + 1)), px(static_cast<double>(y - v)));
    movieLastY[i] = static_cast<float>(v);
    if (++drawn >= channelsPerColumn) {
      drawn = 0;
      ++column;
      columnLeft = x0 + column * (columnGap + columnWidth + nameBarWidth);
      y = topMargin;
      const INT64 bar = sweepX(columnLeft);
      acqdraw::eraseStripe(dc, bar + 1, rect.top, bar + 3, rect.bottom, kSweepBar);
    }
  }
  ++movieStep;
  return static_cast<UINT32>(s);
}
