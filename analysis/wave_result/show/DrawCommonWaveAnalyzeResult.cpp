// The wave-result drawer: data access, grid, overlay, columns, values, hit tests, step-wise
// drawing and the archive.
#include "analysis/wave_result/show/DrawCommonWaveAnalyzeResult.h"

#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/FaceWaveAnalyzedResult.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/DC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using waveresultdraw::DcState;
using waveresultdraw::kMaxScale;
using waveresultdraw::kMinScale;
using waveresultdraw::px;

}  // namespace

// Looks up the current session, trial and channel (index -1) afresh, so methods that call it first
// follow a change of selection. Without a list, curData stays as it was. A return of 0 leaves
// curTrial and curResult unchanged. A return of 1 does not promise a result: the current channel
// may have none, which is why callers test curResult as well.
int CDrawCommonWaveAnalyzeResult::updateMEGData() {
  if (dataSetList) curData = dataSetList->getSessionData(-1);
  if (!curData) return 0;
  CMDTrialqv* trial = curData->getTrialqv(-1);
  if (!trial) return 0;
  CMDChannelqv* channel = trial->getChannel(-1);
  if (!channel) return 0;
  curTrial = trial;
  curResult = channel->getWaveAnalyzeResultA(0);
  return 1;
}

int CDrawCommonWaveAnalyzeResult::showChannel(const CString&) { return updateMEGData(); }

// Gives a count of visible channels, not the index of one. The count can exceed the number of
// traces, because drawnChannels() also drops channels without values.
INT64 CDrawCommonWaveAnalyzeResult::getCurrentDrawChannelNo() {
  if (dataSetList) curData = dataSetList->getSessionData(-1);
  return curData ? curData->getTotalChnl_Visible(true) : 0;
}

// Builds the row list that traces, names, values and the name hit test share: a position in the
// returned vector is a row, and Drawn::channel leads back to the trial's channel. With channels 0,
// 1 and 2 and channel 1 hidden, row 1 is channel 2. The values pointer is the one getWad() hands
// out, not a copy.
std::vector<CDrawCommonWaveAnalyzeResult::Drawn> CDrawCommonWaveAnalyzeResult::drawnChannels() const {
  std::vector<Drawn> out;
  if (!curData || !curTrial) return out;
  const bool goodOnly = curData->getUseGoodChnlOnly() != 0;
  CMDChannelqv** channels = curTrial->getAllChannelPt();
  const int n = curTrial->getTotalChannel();
  if (!channels) return out;
  for (int i = 0; i < n; ++i) {
    CMDChannelqv* c = channels[i];
    if (!c || !curData->isShowChnl4Alltrials(i)) continue;
    if (goodOnly && !curData->isGoodChnl4Alltrials(i)) continue;
    CChnlWaveAnalyzedResultqv* r = c->getWaveAnalyzeResult(0, resultIndex);
    double* values = nullptr;
    long long count = 0;
    if (!r || !r->getWad(resultKind, resultSeries, values, count) || !values || count <= 0) continue;
    // A gain of 1 is right for the main unit too, because fitView() lists only the other units in
    // unitGains.
    double gain = 1.0;
    if (!unitGains.empty()) {
      // The fit lists each unit once.
      const CString unit = seriesUnit(i);
      const auto it = std::find_if(unitGains.begin(), unitGains.end(), [&](const auto& u) { return u.first == unit; });
      if (it != unitGains.end()) gain = it->second;
    }
    out.push_back({i, values, count, gain});
  }
  return out;
}

// An empty string stands for "no unit", so fitView() gathers all such series in one group and
// scales them together.
CString CDrawCommonWaveAnalyzeResult::seriesUnit(int index) const {
  // Spectra's real and imaginary parts and amplitudes and the Hilbert series are in the unit
  // of the channel's samples; entropies, statistics and phases have none.
  const bool inSampleUnit = resultKind == 2 || (resultKind == 0 && resultSeries != 3);
  const CMDChannelqv* channel = inSampleUnit && curTrial ? curTrial->getChannel(index) : nullptr;
  return channel ? channel->getUnitShortName() : CString();
}

// Counts every channel of the trial, hidden ones included, and needs curTrial to be set.
int CDrawCommonWaveAnalyzeResult::columnRows() const { return curTrial->getTotalChannel(); }

// One baseline per visible channel of the dataset, whether or not it holds a result to draw.
int CDrawCommonWaveAnalyzeResult::baselineRows() const { return curData ? curData->getTotalChnl_Visible(true) : 0; }

// Each result kind keeps its own zoom in the dataset's results. A stored value that is zero,
// negative or not finite falls back to 1, so trace() always multiplies by a usable factor.
double CDrawCommonWaveAnalyzeResult::zoom() const {
  const double f = curData ? curData->getWaveResults()->getZoom(resultKind) : 1.0;
  return std::isfinite(f) && f > 0 ? f : 1.0;
}

// Reads the value from the result itself, so neither the zoom nor the gain of its unit changes the
// text. A missing channel or result is written as 0.
CString CDrawCommonWaveAnalyzeResult::valueText(const Drawn& d, long long s) const {
  CMDChannelqv* channel = curTrial ? curTrial->getChannel(d.channel) : nullptr;
  const CChnlWaveAnalyzedResultqv* result = channel ? channel->getWaveAnalyzeResult(0, resultIndex) : nullptr;
  const double v = result ? result->getSelectV(resultKind, resultSeries, s) : 0.0;
  // Spectra's real and imaginary parts and amplitudes and the Hilbert series are in the unit
  // of the channel's samples; entropies, statistics and phases have none.
  const bool inSampleUnit = resultKind == 2 || (resultKind == 0 && resultSeries != 3);
  // An amplitude stays positive whatever the sign of the channel's gain.
  const bool magnitude = resultKind == 0 && resultSeries != 0 && resultSeries != 1;
  return wave2d::resultValueText(channel, v, inSampleUnit, magnitude);
}

INT64 CDrawCommonWaveAnalyzeResult::totalSamples() const { return curData ? curData->getTotalSample() : 0; }


int CDrawCommonWaveAnalyzeResult::setChannelNameOffSet(CDC* dc, CRect rect) {
  if (!dc || !updateMEGData()) return 0;
  return fitNameColumn(dc, rect, curData->getLongestChannelName());
}

INT64 CDrawCommonWaveAnalyzeResult01Bkgrnd::addDrawBeginSampleIDXTime(INT64 pixels) {
  // curData has to be fresh before the move, because setDrawBeginSampleIDX() takes the dataset's
  // length from it.
  if (dataSetList) curData = dataSetList->getSessionData(-1);
  if (!curData) return 0;
  return setDrawBeginSampleIDX(beginSample + samplesForPixels(pixels));
}

int CDrawCommonWaveAnalyzeResult01Bkgrnd::setDrawBeginSampleIDX(INT64 sample) {
  return setBeginSample(sample, totalSamples());
}

// Puts nothing on the context; the return only tells whether there is one.
int CDrawCommonWaveAnalyzeResult01Bkgrnd::drawSelectLineTime(CDC* dc, CRect) { return dc ? 1 : 0; }

// Draws one series as a connected line that starts on the baseline at x0. Callers run clampScale()
// first, since the step divides by pixelsPerSample. top and bottom count only when clamp is true.
void CDrawCommonWaveAnalyzeResult02Overlay::trace(CDC* dc, const Drawn& d, INT64 x0, INT64 right, INT64 y0,
                                                  bool decimate, bool clamp, INT64 top, INT64 bottom) {
  const double factor = zoom() * d.gain;
  auto y = [&](double v) {
    // Screen y grows downwards, so the value is subtracted: with y0 100, factor 2 and value 3.7
    // the point lies at 100 - 7 = 93. The limit of 1e9 comes before the cast because converting a
    // double beyond the integer's range is undefined.
    INT64 r = y0 - static_cast<INT64>(std::clamp(v * factor, -1e9, 1e9));
    return clamp ? std::clamp(r, top, bottom) : r;
  };
  dc->MoveTo(px(x0), px(y0));
  if (decimate) {
    // The number of samples that share a pixel: at 0.25 pixels a sample the step is 4. The minimum
    // of 1 matters above one pixel a sample, where a step of 0 would keep the loop from advancing.
    const INT64 step = std::max<INT64>(static_cast<INT64>(1.0 / pixelsPerSample), 1);
    // The bound keeps each block inside the array: with 10 values and a step of 4, the blocks are
    // 0 to 3 and 4 to 7. The body moves j on, not the loop header.
    for (INT64 j = std::max<INT64>(beginSample, 0); j < d.count - step;) {
      double lo = d.values[j], hi = d.values[j];
      for (INT64 s = j; s < j + step; ++s) {
        lo = std::min(lo, d.values[s]);
        hi = std::max(hi, d.values[s]);
      }
      const INT64 k = j + step;
      const INT64 x = x0 + static_cast<INT64>((k - beginSample) * pixelsPerSample);
      if (x > right) break;
      // The stroke from the block's minimum to its maximum keeps a spike visible that is narrower
      // than a pixel.
      dc->LineTo(px(x), px(y(lo)));
      dc->LineTo(px(x), px(y(hi)));
      if (k >= d.count - step) break;
      j = k;
    }
    return;
  }
  // A begin below 0 starts at sample 0, drawn to the right of x0: with begin -10 and one pixel a
  // sample it lies at x0 + 10.
  for (INT64 k = std::max<INT64>(beginSample, 0); k < d.count; ++k) {
    const INT64 x = x0 + static_cast<INT64>((k - beginSample) * pixelsPerSample);
    if (x > right) break;
    dc->LineTo(px(x), px(y(d.values[k])));
  }
}

// Leaves axisPen selected, so callers select tracePen afterwards and hold a DcState around both.
void CDrawCommonWaveAnalyzeResult02Overlay::drawAxes(CDC* dc, CRect rect) {
  dc->SelectObject(&axisPen);
  dc->MoveTo(rect.left, rect.top);
  dc->LineTo(rect.left, rect.bottom);
  dc->MoveTo(rect.left, px(baseLineY));
  dc->LineTo(rect.right, px(baseLineY));
}

int CDrawCommonWaveAnalyzeResult02Overlay::drawOverlay_All(CDC* dc, CRect rect) {
  if (!dc || !curResult) return 0;
  clampScale();
  // Below 0.5 more than two samples fall on a pixel, and the fast way draws their extremes. It
  // does not hold values inside the rectangle, whereas the normal way clamps them to its top and
  // bottom. The trial name comes last, over the traces.
  if (pixelsPerSample < 0.5)
    drawOverlay_All_fast(dc, rect);
  else
    drawOverlay_All_normal(dc, rect);
  return drawOverlay_AllInfo(dc, rect);
}

int CDrawCommonWaveAnalyzeResult02Overlay::drawOverlay_All_fast(CDC* dc, CRect rect) {
  if (!dc || !curResult) return 0;
  clampScale();
  DcState keep(dc);
  drawAxes(dc, rect);
  dc->SelectObject(&tracePen);
  for (const Drawn& d : drawnChannels()) trace(dc, d, rect.left, rect.right, baseLineY, true, false, 0, 0);
  return 1;
}

int CDrawCommonWaveAnalyzeResult02Overlay::drawOverlay_All_normal(CDC* dc, CRect rect) {
  if (!dc || !curResult) return 0;
  clampScale();
  DcState keep(dc);
  drawAxes(dc, rect);
  dc->SelectObject(&tracePen);
  for (const Drawn& d : drawnChannels())
    trace(dc, d, rect.left, rect.right, baseLineY, false, true, rect.top, rect.bottom);
  return 1;
}

int CDrawCommonWaveAnalyzeResult02Overlay::drawOverlay_AllInfo(CDC* dc, CRect rect) {
  if (!dc || !curTrial) return 0;
  const CString name = curTrial->getTrialName();
  // Leaving on an empty name also keeps the division by its length below from dividing by zero.
  if (!showNames || name.IsEmpty()) return 1;
  DcState keep(dc);
  dc->SelectObject(font);
  dc->SetTextColor(textColor);
  dc->SetBkColor(textBkColor);
  const CSize size = dc->GetTextExtent(name);
  const int n = 2 * (size.cx / name.GetLength());
  // The rectangle given starts right of the name column, as draw() has moved its left edge by
  // nameWidth; the text goes back by that width.
  dc->TextOut(px(rect.left - nameWidth), px(baseLineY - size.cy / 2), name.Right(n));
  return 1;
}

int CDrawCommonWaveAnalyzeResult03Column::_drawColumnChannelName(CDC* dc, CRect rect) {
  if (!dc || !updateMEGData() || !curResult) return 0;
  if (!showNames) return 1;
  const int current = curTrial->getCurntChnlIndx();
  CMDChannelqv** channels = curTrial->getAllChannelPt();
  const std::vector<Drawn> drawn = drawnChannels();
  // Names share the rows of the traces, so that a name always stands beside its own trace.
  writeRowTexts(
      dc, rect, static_cast<int>(drawn.size()), false, [&](int r) { return channels[drawn[r].channel]->channelName; },
      [&](int r) { return drawn[r].channel == current; });
  return 1;
}

int CDrawCommonWaveAnalyzeResult03Column::_drawColumnDataValues(CDC* dc, CRect rect) {
  if (!dc || !updateMEGData() || !curResult) return 0;
  if (!showValues) return 1;
  // A width of 36 or less becomes 40, while 37 stays. The new width is kept in the drawer, not
  // just for this pass.
  if (valueWidth <= 36) valueWidth = 40;
  const int current = curTrial->getCurntChnlIndx();
  // The column shows the values at the first sample of the selection.
  const long long s = curData->getWaveResults()->selectStart;
  const std::vector<Drawn> drawn = drawnChannels();
  writeRowTexts(
      dc, rect, static_cast<int>(drawn.size()), true, [&](int r) { return valueText(drawn[r], s); },
      [&](int r) { return drawn[r].channel == current; });
  return 1;
}

int CDrawCommonWaveAnalyzeResult03Column::drawColumns(CDC* dc, CRect rect, bool decimate) {
  if (!dc || !updateMEGData() || !curResult) return 0;
  clampScale();
  DcState keep(dc);
  dc->SelectObject(&tracePen);
  const std::vector<Drawn> drawn = drawnChannels();
  for (size_t r = 0; r < drawn.size(); ++r) {
    // Rows fill one column from top to bottom before the next: with 5 rows a column, trace 7 goes
    // to column 1, row 2. rowsPerColumn must be above zero here. Traces past the last displayed
    // column are not drawn.
    const int column = static_cast<int>(r) / rowsPerColumn, row = static_cast<int>(r) % rowsPerColumn;
    if (column >= displayColumn) break;
    // Values beyond the row's band are held at its edge, so that every trace stays in its row.
    INT64 top = 0, bottom = 0;
    waveview::rowBand(*this, row, top, bottom);
    trace(dc, drawn[r], traceLeft(rect.left, column), traceRight(rect.left, column), rowBase(row), decimate, true,
          top, bottom);
  }
  return 1;
}

int CDrawCommonWaveAnalyzeResult03Column::drawColumnTime(CDC* dc, CRect rect) { return drawColumns(dc, rect, false); }
int CDrawCommonWaveAnalyzeResult03Column::drawColumnTimeX(CDC* dc, CRect rect) { return drawColumns(dc, rect, true); }

// The movie is sized by all channels of the trial rather than by the drawn ones, because
// drawWaveFormMovie() labels its traces with channel indexes, which can run up to that total.
int CDrawCommonWaveAnalyzeResult04Movie::initWaveFormMovie(CDC* dc, CRect rect) {
  if (!dc || !_calculateColumnBlockH(rect)) return 0;
  return restartMovie(static_cast<size_t>(std::max(0, curTrial->getTotalChannel())));
}

unsigned CDrawCommonWaveAnalyzeResult04Movie::drawWaveFormMovie(CDC* dc, CRect rect) {
  if (!dc || !_calculateColumnBlockH(rect) || !curResult) return 0;
  return drawMovieStep(
      dc, rect, curResult->getMaxSample(resultKind), static_cast<size_t>(std::max(0, curTrial->getTotalChannel())),
      zoom(),
      [&] {
        std::vector<MovieTrace> traces;
        for (const Drawn& d : drawnChannels())
          traces.push_back({d.values, d.count, static_cast<size_t>(d.channel), d.gain});
        return traces;
      });
}

int CDrawCommonWaveAnalyzeResult09File::serializeqv(CArchive& ar) {
  return serializeSettings(ar, "VIRTSNSWAVEDRAW", 20120214, "Virtual sensor wave draw file is corrupted or wrong!",
                           nullptr);
}

// Mode 0 overlays all traces, mode 1 sets them in columns, mode 2 puts the overlay left of the
// columns. The list is stored before updateMEGData(), which reads it, and the background is filled
// before the data check, so a view without data is still cleared.
int CDrawCommonWaveAnalyzeResultqv::draw(CDC* dc, CRect rect, CArrayMEDataSetqv* list) {
  if (!dc) return 0;
  dataSetList = list;
  updateMEGData();
  lastRect = rect;
  dc->FillSolidRect(&rect, backColor);
  if (!curData || !curTrial) return 0;
  clampScale();
  if (displayMode == 0) {
    CRect traces = rect;
    traces.left += px(nameWidth);
    if (showGrid) drawTimeDmnScaleBar(dc, traces);
    drawOverlay_All(dc, traces);
    drawSelectLineTime(dc, traces);
    return 1;
  }
  if (displayMode != 1 && displayMode != 2) return 1;
  CRect columns = rect;
  if (displayMode == 2) {
    // The overlay gets the width of one column: with a right edge of 900 and 2 columns it ends at
    // 300 and the columns share the rest.
    const int d = rect.right / (displayColumn + 1);
    CRect overlay(rect.left, rect.top, d, rect.bottom);
    overlay.left += px(nameWidth);
    if (showGrid) drawTimeDmnScaleBar(dc, overlay);
    drawOverlay_All(dc, overlay);
    drawSelectLineTime(dc, overlay);
    columns.left = d;
  }
  _calculateColumnBlockH(columns);
  // Mode 1 counts its columns from x = 0, mode 2 from the end of the overlay. isSelectLine() picks
  // its origin by the same rule, so the two must change together.
  const INT64 origin = displayMode == 1 ? 0 : columns.left;
  CRect layout = columns;
  layout.left = static_cast<int>(origin);
  _drawColumnChannelBaseLine(dc, layout);
  _drawColumnChannelName(dc, layout);
  _drawColumnDataValues(dc, layout);
  auto strip = [&](int i) {
    const INT64 left = traceLeft(origin, i);
    return CRect(px(left), rect.top, px(left + columnWidth), rect.bottom);
  };
  if (displayMode == 1) {
    for (int i = 0; i < displayColumn && showGrid; ++i) drawTimeDmnScaleBar(dc, strip(i));
    if (pixelsPerSample < 0.5)
      drawColumnTimeX(dc, layout);
    else
      drawColumnTime(dc, layout);
    for (int i = 0; i < displayColumn; ++i) drawSelectLineTime(dc, strip(i));
  } else {
    for (int i = 0; i < displayColumn; ++i) {
      if (showGrid) drawTimeDmnScaleBar(dc, strip(i));
      drawSelectLineTime(dc, strip(i));
    }
    // Beside the overlay the columns use the undecimated drawing at every scale.
    drawColumnTime(dc, layout);
  }
  return 1;
}

int CDrawCommonWaveAnalyzeResultqv::autoFitView(CRect rect, CArrayMEDataSetqv* list, bool fitScale, bool fitBaseLine) {
  dataSetList = list;
  if (!updateMEGData() || !curResult) return 0;
  return fitViewTo(rect, curResult->getMaxSample(resultKind), fitScale, fitBaseLine, true);
}

int CDrawCommonWaveAnalyzeResultqv::setShowLatencyX(double) {
  if (!updateMEGData()) return 0;
  return static_cast<int>(beginSample);
}

// Tells whether x touches the selection in the overlay or in one of the columns. A negative
// selection bound means there is nothing to hit.
int CDrawCommonWaveAnalyzeResultqv::isSelectLine(INT64 x, CRect rect) {
  if (!updateMEGData() || !curResult) return 0;
  clampScale();
  const CFaceWaveAnalyzedResultqv* face = curData->getWaveResults();
  const long long first = face->selectStart, last = face->selectEnd;
  if (first < 0 || last < 0) return 0;
  // A selection with some width is hit strictly between its ends; otherwise x must be within 2
  // pixels of the end. Ends at 50 and 70 take x = 60 but not 50; both ends at 50 take 48 to 52.
  auto on = [x](INT64 a, INT64 b) { return a < b ? (x > a && x < b) : std::llabs(x - b) <= 2; };
  auto map = [&](INT64 left, long long s) { return left + static_cast<INT64>((s - beginSample) * pixelsPerSample); };
  if (displayMode == 0) {
    const INT64 left = rect.left + nameWidth;
    return on(map(left, first), map(left, last)) ? 1 : 0;
  }
  const INT64 origin = displayMode == 1 ? 0 : rect.left;
  for (int i = 0; i < displayColumn; ++i) {
    const INT64 left = traceLeft(origin, i);
    if (on(map(left, first), map(left, last))) return 1;
  }
  return 0;
}

// The meaning of the return depends on the hit: over a trace it is a sample, over a name it is a
// channel index with hit set to 2. A click on a name also makes that channel the trial's current
// one.
INT64 CDrawCommonWaveAnalyzeResultqv::getSampleID4Mouse(CDC*, CPoint point, CRect rect, int& hit) {
  if (!updateMEGData() || !curResult) return 0;
  INT64 sample = 0;
  if (traceSampleAt(point, rect, hit, sample)) return sample;
  const std::vector<Drawn> drawn = drawnChannels();
  const int r = nameRowAt(point, rect, static_cast<int>(drawn.size()));
  if (r < 0) return 0;
  curTrial->setCurrentChannel(drawn[static_cast<size_t>(r)].channel);
  hit = 2;
  return drawn[static_cast<size_t>(r)].channel;
}

// Only converts x to a sample; no mark is stored here. A return of 0 can mean sample 0 or no
// result.
INT64 CDrawCommonWaveAnalyzeResultqv::setMarkPt4Mouse(INT64 x, CRect rect) {
  if (!updateMEGData() || !curResult) return 0;
  return sampleAtX(x, rect);
}

int CDrawCommonWaveAnalyzeResultqv::fitView(CDC* dc, CRect rect, CArrayMEDataSetqv* list) {
  dataSetList = list;
  if (!updateMEGData() || !curResult || rect.Width() <= 0 || rect.Height() <= 0) return 0;
  // The series by unit, in the order the units first come: the zoom fits the unit of the most
  // channels, each other unit gets its gain over it.
  std::vector<std::pair<CString, waveview::Series>> units;
  INT64 samples = 0;
  // Old gains go first, so a fit that ends early leaves every unit at gain 1.
  unitGains.clear();
  for (const Drawn& d : drawnChannels()) {
    const CString unit = seriesUnit(d.channel);
    auto it = std::find_if(units.begin(), units.end(), [&](const auto& u) { return u.first == unit; });
    if (it == units.end()) it = units.insert(units.end(), {unit, {}});
    it->second.emplace_back(d.values, d.count);
    samples = std::max<INT64>(samples, d.count);
  }
  // drawnChannels() passes only series with values, so getting past this check means units has at
  // least one entry and main can be dereferenced. If two units have equally many channels, the one
  // met first is the main one.
  if (samples <= 0) return 0;
  const auto main = std::max_element(units.begin(), units.end(),
                                     [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
  std::vector<CString> names;
  for (const auto& u : units) names.push_back(u.first);
  // A spectrum's peaks stand far above most of its values: its rows are fitted to all of them.
  const bool peaks = resultKind == 0;
  wave2d::RowFit mainFit;
  const double gain = waveview::fitDrawer(*this, dc, rect, curTrial->getTotalChannel(), samples, main->second,
                                          wave2d::resultValueBarWidth(dc, font, names), peaks, &mainFit);
  // Without a usable gain, NaN included, the stored zoom stays and the call still counts as done.
  if (!(gain > 0.0)) return 1;
  curData->getWaveResults()->setZoom(resultKind, gain);
  // The other units are fitted to the same pixels as the main one.
  const double pixels = (peaks ? wave2d::kFitPeakShare : wave2d::kFitRowShare) * fitted.rowPixels;
  const double mainGain = mainFit.gain;
  for (auto u = units.begin(); u != units.end(); ++u) {
    if (u == main) continue;
    const double g = wave2d::fitRows(u->second, pixels, peaks).gain;
    // The gain is relative to the main unit because trace() multiplies it by the zoom. With a main
    // gain of 2 and 500 for this unit, 250 is stored, and a zoom of 2 brings back 500. A later
    // zoom therefore scales all units alike. A unit without a usable gain is not listed and draws
    // with 1.
    if (g > 0.0 && mainGain > 0.0) unitGains.emplace_back(u->first, waveview::shortValue(g / mainGain));
  }
  return 1;
}

int CDrawCommonWaveAnalyzeResultqv::refitView(CRect rect) {
  if (!updateMEGData() || !curResult) return 0;
  const double factor = waveview::refitDrawer(*this, rect, curTrial->getTotalChannel());
  if (!(factor > 0.0)) return 0;
  // The zoom is scaled rather than fitted anew, so a zoom the user chose keeps its proportion to
  // the rows. At a factor of 1 nothing is written, which spares the stored zoom a pass through
  // shortValue(). unitGains needs no change, as its entries are ratios.
  if (factor != 1.0) curData->getWaveResults()->setZoom(resultKind, waveview::shortValue(zoom() * factor));
  return 1;
}
