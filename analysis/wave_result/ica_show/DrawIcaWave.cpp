// The ICA component drawer: data access, grid, overlay, columns, selection, hit tests, archive.
#include "analysis/wave_result/ica_show/DrawIcaWave.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/me_ica_data/FaceIca.h"
#include "outside/me_ica_data/TrialIcaData.h"
#include "ui/SelectionMarks.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/DC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using waveresultdraw::DcState;

}  // namespace

// Draws the ICA components of the current trial as waves, overlaid on one base line, stacked in
// rows and columns, or both side by side, and maps mouse positions and latencies back to samples.
// updateMEGData follows the dataset list to session, trial and ICA facade and caches the pointers;
// icaData and the drawing methods read that cache, so it has to be refreshed first. draw does this
// and then calls the overlay and column methods. Drawing, hit tests and scrolling share
// beginSample and pixelsPerSample, which turn samples into pixels.
CDrawIcaWave::CDrawIcaWave() {
  displayColumn = 3;
  valueWidth = 40;
  rowAbove = 0.5;
}

// Refreshes the cached pointers, with -1 asking for the current session and trial. Without a list,
// the dataset set earlier stays in use. The result is 1 only if the trial has an ICA facade;
// curData and curTrial may be set even when it is 0.
int CDrawIcaWave::updateMEGData() {
  if (dataSetList) curData = dataSetList->getSessionData(-1);
  if (!curData) return 0;
  curTrial = curData->getTrialqv(-1);
  curIca = curTrial ? static_cast<CFaceIcaqv*>(curTrial->getFaceIca(0)) : nullptr;
  return curIca ? 1 : 0;
}

int CDrawIcaWave::showChannel(const CString& name) { return updateMEGData() ? curIca->showChnlName(name) : 0; }

INT64 CDrawIcaWave::getCurrentDrawChannelNo() { return updateMEGData() ? curIca->getNumShowSns() : 0; }

// Reads the cached facade without refreshing it. A result other than null also means that curIca
// is set, which callers rely on when they use curIca directly.
CTrialIcaDataqv* CDrawIcaWave::icaData() const { return curIca ? curIca->getIcaData(-1) : nullptr; }

// Returns component indices in row order: the position is the row, the value is the component.
// With component 1 of four hidden the list is 0, 2, 3, so row 1 shows component 2. Without data it
// is empty.
std::vector<int> CDrawIcaWave::drawnComponents() const {
  std::vector<int> out;
  const CTrialIcaDataqv* data = icaData();
  for (int i = 0; data && i < data->getTotalComponent(); ++i) {
    const CChnlIcaData* c = data->getComponent(i);
    if (c && c->showFlag && c->getData()) out.push_back(i);
  }
  return out;
}

// Dereferences curIca without a check, so it may be called only after updateMEGData has succeeded.
int CDrawIcaWave::columnRows() const { return curIca->getNumShowSns(); }

// A missing facade or a factor that is zero, negative or not a number counts as 1, so traces are
// neither flattened nor turned upside down.
double CDrawIcaWave::zoom() const {
  const double f = curIca ? curIca->amplitudeFactor : 1.0;
  return f > 0 ? f : 1.0;
}

int CDrawIcaWave::setChannelNameOffSet(CDC* dc, CRect rect) {
  if (!dc || !updateMEGData()) return 0;
  return fitNameColumn(dc, rect, curIca->getLongestChannelName());
}

INT64 CDrawIcaWave01Background::addDrawBeginSampleIDXTime(INT64 pixels) {
  // Scrolling needs only the dataset, whose total sample count is the limit, so a trial without
  // ICA data does not prevent it.
  if (!updateMEGData() && !curData) return beginSample;
  return setDrawBeginSampleIDX(beginSample + samplesForPixels(pixels));
}

int CDrawIcaWave01Background::setDrawBeginSampleIDX(INT64 sample) {
  return setBeginSample(sample, curData ? curData->getTotalSample() : 0);
}

int CDrawIcaWave01Background::drawSelectLineTime(CDC* dc, CRect rect) {
  CTrialIcaDataqv* data = icaData();
  if (!dc || !data || !curData) return 0;
  DcState keep(dc);
  dc->SelectObject(&baseLinePen);
  dc->SelectObject(font);
  dc->SetTextColor(textColor);
  int64_t first = 0, last = 0;
  data->getSelect(first, last);
  // Positions are relative to the left edge of the window: with beginSample 100 and 0.5 pixels per
  // sample, a selection from 200 to 400 gives 50 and 150.
  const INT64 x1 = static_cast<INT64>((first - beginSample) * pixelsPerSample);
  const INT64 x2 = static_cast<INT64>((last - beginSample) * pixelsPerSample);
  const INT64 width = rect.Width();
  // The comparison is made in pixels, so a selection narrower than one pixel, such as 200 to 201
  // at scale 0.5, is drawn as a cursor.
  if (x1 < x2) {
    // The ends are held inside the rectangle, so a selection reaching out of view is marked up to
    // the edge. The stored pixels are what isSelectLine tests in display mode 0.
    selPixelBegin = rect.left + std::min(std::max<INT64>(x1, 0), width - 1);
    selPixelEnd = rect.left + std::min(std::max<INT64>(x2, 0), width - 1);
    const double t1 = curData->getLatency4ptSecond(first + data->sampleOffset);
    const double t2 = curData->getLatency4ptSecond(last + data->endSampleOffset);
    selectionmarks::drawSpan(dc, selPixelBegin, selPixelEnd, rect.top, rect.bottom, t1, t2);
  } else {
    const INT64 x = x2 <= 0 ? rect.left : (x2 < width ? rect.left + x2 : rect.right);
    selPixelBegin = selPixelEnd = x;
    selectionmarks::drawCursor(dc, x, rect.top, rect.bottom, curData->getLatency4ptSecond(last + data->sampleOffset));
  }
  return 1;
}

// Draws one wave around y0 from beginSample on and stops at the right edge. Below half a pixel per
// sample it combines groups of samples, otherwise it draws every sample. pixelsPerSample must be
// positive, as the grouped branch divides by it.
void CDrawIcaWave02Overlay::trace(CDC* dc, const double* wave, INT64 count, INT64 x0, INT64 right, INT64 y0,
                                  double factor, bool clamp, INT64 top, INT64 bottom) {
  dc->MoveTo(static_cast<int>(x0), static_cast<int>(y0));
  if (pixelsPerSample < 0.5) {
    // The step is the number of samples that share a pixel: a scale of 0.25 gives 4. Drawing the
    // lowest and highest value of each group keeps short peaks visible that picking single samples
    // would lose.
    const INT64 step = static_cast<INT64>(1.0 / pixelsPerSample);
    // The condition keeps j + step below count, so the inner loop never reads past the wave; the
    // samples after the last group, at most step of them, get no line.
    for (INT64 j = std::max<INT64>(beginSample, 0); j < count - step;) {
      double lo = wave[j], hi = wave[j];
      for (INT64 s = j; s < j + step; ++s) {
        lo = std::min(lo, wave[s]);
        hi = std::max(hi, wave[s]);
      }
      const INT64 k = j + step;
      const INT64 x = x0 + static_cast<INT64>((k - beginSample) * pixelsPerSample);
      if (x > right) break;
      // Screen y grows downwards, hence the subtraction. Limiting the product to 1e9 first keeps
      // the conversion to an integer, and later to int, within range for extreme values.
      INT64 ylo = y0 - static_cast<INT64>(std::clamp(lo * factor, -1e9, 1e9));
      INT64 yhi = y0 - static_cast<INT64>(std::clamp(hi * factor, -1e9, 1e9));
      if (clamp) {
        ylo = std::clamp(ylo, top, bottom);
        yhi = std::clamp(yhi, top, bottom);
      }
      dc->LineTo(static_cast<int>(x), static_cast<int>(ylo));
      dc->LineTo(static_cast<int>(x), static_cast<int>(yhi));
      if (k >= count - step) break;
      j = k;
    }
    return;
  }
  // A negative beginSample leaves a gap on the left instead of reading before the wave: at -50 and
  // one pixel per sample, sample 0 lands at x0 + 50.
  for (INT64 k = std::max<INT64>(beginSample, 0); k < count; ++k) {
    const INT64 x = x0 + static_cast<INT64>((k - beginSample) * pixelsPerSample);
    if (x > right) break;
    INT64 y = y0 - static_cast<INT64>(std::clamp(wave[k] * factor, -1e9, 1e9));
    if (clamp) y = std::clamp(y, top, bottom);
    dc->LineTo(static_cast<int>(x), static_cast<int>(y));
  }
}

int CDrawIcaWave02Overlay::drawOverlay_All(CDC* dc, CRect rect) {
  CTrialIcaDataqv* data = icaData();
  if (!dc || !data) return 0;
  {
    // The inner block ends the life of this state object before drawOverlay_AllInfo runs, which
    // creates its own.
    DcState keep(dc);
    dc->SelectObject(&axisPen);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.left, rect.bottom);
    dc->MoveTo(rect.left, static_cast<int>(baseLineY));
    dc->LineTo(rect.right, static_cast<int>(baseLineY));
    dc->SelectObject(&tracePen);
    for (int i = 0; i < data->getTotalComponent(); ++i) {
      const CChnlIcaData* c = data->getComponent(i);
      const double* wave = data->getDataWave(i);
      if (!c || !c->showFlag || !wave) continue;
      trace(dc, wave, data->getTotalSample(), rect.left, rect.right, baseLineY, zoom(), true, rect.top, rect.bottom);
    }
  }
  return drawOverlay_AllInfo(dc, rect);
}

int CDrawIcaWave02Overlay::drawOverlay_AllInfo(CDC* dc, CRect rect) {
  CTrialIcaDataqv* data = icaData();
  if (!dc || !data) return 0;
  DcState keep(dc);
  dc->SelectObject(font);
  dc->SetTextColor(textColor);
  dc->SetBkColor(textBkColor);
  if (showNames && !data->name.IsEmpty()) {
    const CSize size = dc->GetTextExtent(data->name);
    // Integer division gives the average letter width in pixels, and twice that number is how many
    // letters are kept from the end: 60 pixels for 10 letters keeps up to 12. The length check
    // avoids a division by zero.
    const int n = data->name.GetLength() > 0 ? 2 * (size.cx / data->name.GetLength()) : 0;
    dc->TextOut(static_cast<int>(rect.left - nameWidth), static_cast<int>(baseLineY - size.cy / 2), data->name.Right(n));
  }
  if (showValues) {
    double mn = 0, mean = 0, mx = 0, rms = 0;
    curIca->getMeasurementResults(mn, mean, mx, rms, 1);
    CString texts[4];
    // The values are reordered to run from top to bottom as rms, maximum, mean and minimum, unlike
    // the order in which getMeasurementResults fills them.
    const double values[4] = {rms, mx, mean, mn};
    int w = 0;
    for (int i = 0; i < 4; ++i) {
      texts[i].Format("%0.1f fT", values[i]);
      w = std::max(w, static_cast<int>(dc->GetTextExtent(texts[i]).cx));
    }
    const INT64 h = dc->GetTextExtent(texts[3]).cy;
    // The rows are placed around the base line: with a text height of 12 and a base line at 100
    // they start at 75, 87, 100 and 113. All four share the left edge that fits the widest text.
    const INT64 ys[4] = {baseLineY - 2 * h - 1, baseLineY - h - 1, baseLineY, baseLineY + h + 1};
    for (int i = 0; i < 4; ++i) dc->TextOut(rect.right - w, static_cast<int>(ys[i]), texts[i]);
  }
  return 1;
}

int CDrawIcaWave03Column::_drawColumnChannelName(CDC* dc, CRect rect) {
  CTrialIcaDataqv* data = icaData();
  if (!dc || !data) return 0;
  // Hidden names are a valid setting, so this reports success; 0 is kept for a missing device
  // context or missing data.
  if (!showNames) return 1;
  // Names share the rows of the traces, so that a name always stands beside its own trace.
  const std::vector<int> drawn = drawnComponents();
  writeRowTexts(
      dc, rect, static_cast<int>(drawn.size()), false, [&](int r) { return data->getComponent(drawn[r])->name; },
      [&](int r) { return drawn[r] == data->currentComponent; });
  return 1;
}

CString CDrawIcaWave03Column::valueText(double value) {
  CString text;
  if (std::fabs(value) < 1000.0)
    text.Format("%0.0f u", value);
  else
    text.Format("%0.2f u", value / 1000.0);
  return text;
}

int CDrawIcaWave03Column::_drawColumnDataValues(CDC* dc, CRect rect) {
  CTrialIcaDataqv* data = icaData();
  if (!dc || !data) return 0;
  if (!showValues) return 1;
  if (valueWidth <= 36) valueWidth = 40;
  // One row for every component, shown or not, each with the data's value at the selection.
  const CString text = valueText(data->getValue(-1, -1));
  writeRowTexts(
      dc, rect, data->getTotalComponent(), true, [&](int) { return text; },
      [&](int r) { return r == data->currentComponent; });
  return 1;
}

int CDrawIcaWave03Column::drawColumnTime(CDC* dc, CRect rect) {
  CTrialIcaDataqv* data = icaData();
  if (!dc || !data) return 0;
  DcState keep(dc);
  dc->SelectObject(&tracePen);
  const std::vector<int> drawn = drawnComponents();
  for (int r = 0; r < static_cast<int>(drawn.size()); ++r) {
    // Rows fill one column before the next: with 4 rows per column, r = 5 is row 1 of column 1.
    // rowsPerColumn must not be 0 here, so the block layout has to come first. Components past the
    // last displayed column are not drawn.
    const int column = r / rowsPerColumn, row = r % rowsPerColumn;
    if (column >= displayColumn) break;
    // Values beyond the row's band are held at its edge, so that every trace stays in its row.
    INT64 top = 0, bottom = 0;
    waveview::rowBand(*this, row, top, bottom);
    trace(dc, data->getDataWave(drawn[r]), data->getTotalSample(), traceLeft(rect.left, column),
          traceRight(rect.left, column), rowBase(row), zoom(), true, top, bottom);
  }
  return 1;
}

int CDrawIcaWave04Movie::initWaveFormMovie(CDC* dc, CRect rect) {
  CTrialIcaDataqv* data = icaData();
  // The number of offsets must be computed in the same way here and in drawWaveFormMovie, since
  // both address the same set of rows.
  if (!dc || !data || !_calculateColumnBlockH(rect)) return 0;
  // One offset per row: the rows are the facade's entries, which may outnumber the components.
  return restartMovie(static_cast<size_t>(std::max<INT64>(data->getTotalComponent(), curIca->getTotalIca())));
}

unsigned CDrawIcaWave04Movie::drawWaveFormMovie(CDC* dc, CRect rect) {
  if (!dc || !icaData() || !_calculateColumnBlockH(rect)) return 0;
  return drawMovieStep(
      dc, rect, curIca->getMaxSample(),
      static_cast<size_t>(std::max<INT64>(icaData()->getTotalComponent(), curIca->getTotalIca())),
      zoom(),
      [&] {
        // Row r is the r-th entry whose show byte is set and that holds its component's wave.
        std::vector<MovieTrace> traces;
        // Each trace carries its entry index i as its offset slot, not its place in the list. With
        // entries 0 and 2 shown the slots are 0 and 2, so hiding an entry does not hand its offset
        // to another.
        for (int i = 0; i < curIca->getTotalIca(); ++i) {
          CTrialIcaDataqv* entry = curIca->getIcaData(i);
          const double* wave = entry && entry->show ? entry->getDataWave(i) : nullptr;
          if (wave) traces.push_back({wave, entry->getTotalSample(), static_cast<size_t>(i)});
        }
        return traces;
      });
}

int CDrawIcaWave09File::serializeqv(CArchive& ar) {
  // The selection goes through a local array, so a failed call leaves both members as they were;
  // on success they take whatever the array then holds.
  INT64 selection[2] = {selPixelBegin, selPixelEnd};
  if (!serializeSettings(ar, "ICAWAVE", 20161109, "ICA wave draw file is corrupted or wrong!", selection)) return 0;
  selPixelBegin = selection[0];
  selPixelEnd = selection[1];
  return 1;
}

int CDrawIcaWaveqv::draw(CDC* dc, CRect rect, CArrayMEDataSetqv* list) {
  if (!dc) return 0;
  dataSetList = list;
  updateMEGData();
  // The rectangle is stored even if there is nothing to draw, because setShowLatencyX later
  // derives the visible width from it. Filling the background before the data check clears old
  // traces when the data is gone.
  lastRect = rect;
  dc->FillSolidRect(&rect, backColor);
  if (!curIca || !icaData()) return 0;
  // This has to come before any trace is drawn, since trace divides by pixelsPerSample.
  clampScale();
  if (displayMode == 0) {
    CRect traces = rect;
    // The strip of nameWidth pixels freed on the left is where drawOverlay_AllInfo writes the
    // name.
    traces.left += static_cast<int>(nameWidth);
    if (showGrid) drawTimeDmnScaleBar(dc, traces);
    drawOverlay_All(dc, traces);
    drawSelectLineTime(dc, traces);
    return 1;
  }
  if (displayMode == 1 || displayMode == 2) {
    CRect columns = rect;
    if (displayMode == 2) {
      // The overlay takes the share of one column: with a right edge of 800 and 3 columns it ends
      // at 200, and the columns begin there.
      const int d = rect.right / (displayColumn + 1);
      CRect overlay(rect.left, rect.top, d, rect.bottom);
      overlay.left += static_cast<int>(nameWidth);
      if (showGrid) drawTimeDmnScaleBar(dc, overlay);
      drawOverlay_All(dc, overlay);
      drawSelectLineTime(dc, overlay);
      columns.left = d;
    }
    // The layout is computed from the rectangle already narrowed for the overlay, and before the
    // names, values and traces that are placed by its rows and columns.
    _calculateColumnBlockH(columns);
    _drawColumnChannelBaseLine(dc, columns);
    _drawColumnChannelName(dc, columns);
    _drawColumnDataValues(dc, columns);
    for (int i = 0; i < displayColumn; ++i) {
      const INT64 left = traceLeft(columns.left, i);
      if (showGrid) drawTimeDmnScaleBar(dc, CRect(static_cast<int>(left), rect.top, static_cast<int>(left + columnWidth), rect.bottom));
    }
    drawColumnTime(dc, columns);
    // Selections are drawn after the traces so that they stay on top. Each call overwrites
    // selPixelBegin and selPixelEnd, which end up describing the last column.
    for (int i = 0; i < displayColumn; ++i) {
      const INT64 left = traceLeft(columns.left, i);
      drawSelectLineTime(dc, CRect(static_cast<int>(left), rect.top, static_cast<int>(left + columnWidth), rect.bottom));
    }
    return 1;
  }
  // Any other display mode shows only the filled background and still counts as success.
  return 1;
}

int CDrawIcaWaveqv::autoFitView(CRect rect, CArrayMEDataSetqv* list, bool fitScale, bool fitBaseLine) {
  dataSetList = list;
  if (!updateMEGData()) return 0;
  return fitViewTo(rect, curIca->getMaxSample(), fitScale, fitBaseLine, false);
}

// Sets only the time axis, from sample 0 with the whole trial across the trace width; the
// amplitude factor stays as it is. An empty trial or a rectangle without width changes nothing and
// returns 0.
int CDrawIcaWaveqv::fitWholeTrial(CRect rect) {
  if (!updateMEGData()) return 0;
  const CTrialIcaDataqv* data = icaData();
  const INT64 m = data ? data->getTotalSample() : 0;
  if (m <= 0 || rect.Width() <= 0) return 0;
  beginSample = 0;
  pixelsPerSample = waveview::scaleAcross(waveview::traceWidth(*this, rect), m);
  return 1;
}

int CDrawIcaWaveqv::fitView(CDC* dc, CRect rect) {
  if (!updateMEGData() || !icaData() || rect.Width() <= 0 || rect.Height() <= 0) return 0;
  CTrialIcaDataqv* data = icaData();
  const INT64 m = data->getTotalSample();
  if (m <= 0) return 0;
  waveview::Series series;
  // Only drawn components enter the fit, so a hidden one with large values cannot shrink the
  // visible traces.
  for (int i : drawnComponents()) series.emplace_back(data->getDataWave(i), m);
  const double gain = waveview::fitDrawer(*this, dc, rect, curIca->getNumShowSns(), m, series);
  // A gain of 0 or less keeps the previous amplitude, yet the call still returns 1.
  if (gain > 0.0) curIca->amplitudeFactor = gain;
  return 1;
}

int CDrawIcaWaveqv::refitView(CRect rect) {
  if (!updateMEGData() || !icaData()) return 0;
  const double factor = waveview::refitDrawer(*this, rect, curIca->getNumShowSns());
  // Written as a negation so that a factor that is not a number is rejected together with zero and
  // negative ones.
  if (!(factor > 0.0)) return 0;
  // A factor of exactly 1 leaves the stored amplitude untouched instead of passing it through
  // shortValue again.
  if (factor != 1.0) curIca->amplitudeFactor = waveview::shortValue(zoom() * factor);
  return 1;
}

// Returns a sample for a click on a trace and a component index for a click on a name. As 0 is
// also a valid sample, a valid component and the answer for a miss, the caller has to look at hit,
// which this method itself sets only for names, to 2.
INT64 CDrawIcaWaveqv::getSampleID4Mouse(CDC*, CPoint point, CRect rect, int& hit) {
  if (!updateMEGData()) return 0;
  CTrialIcaDataqv* data = icaData();
  if (!data) return 0;
  INT64 sample = 0;
  if (traceSampleAt(point, rect, hit, sample)) return sample;
  const std::vector<int> drawn = drawnComponents();
  const int r = nameRowAt(point, rect, static_cast<int>(drawn.size()));
  if (r < 0) return 0;
  // A click on a name also changes the current component, which the name and value columns mark on
  // the next drawing.
  data->currentComponent = drawn[static_cast<size_t>(r)];
  hit = 2;
  return drawn[static_cast<size_t>(r)];
}

INT64 CDrawIcaWaveqv::setMarkPt4Mouse(INT64 x, CRect rect) {
  if (!updateMEGData() || !icaData()) return 0;
  return sampleAtX(x, rect);
}

int CDrawIcaWaveqv::isSelectLine(INT64 x, CRect rect) {
  CTrialIcaDataqv* data = updateMEGData() ? icaData() : nullptr;
  if (!data) return 0;
  // A span is hit strictly between its ends, a cursor within 2 pixels either side: for a cursor at
  // 100 that is 98 to 102.
  auto on = [x](INT64 a, INT64 b) { return a < b ? (x > a && x < b) : std::llabs(x - b) <= 2; };
  if (displayMode == 0) return on(selPixelBegin, selPixelEnd) ? 1 : 0;
  // The columns map the data's selection into each column's trace, as it is drawn: the window's
  // sample offsets would report a selection line where none is drawn.
  int64_t first = 0, last = 0;
  data->getSelect(first, last);
  for (int i = 0; i < displayColumn; ++i) {
    const INT64 left = traceLeft(rect.left, i);
    // This is the same mapping as in drawSelectLineTime but without holding the ends at the edges,
    // so both must be changed together.
    const INT64 a = left + static_cast<INT64>((first - beginSample) * pixelsPerSample);
    const INT64 b = left + static_cast<INT64>((last - beginSample) * pixelsPerSample);
    if (on(a, b)) return 1;
  }
  return 0;
}

int CDrawIcaWaveqv::setShowLatencyX(double latencyMs) {
  CTrialIcaDataqv* data = updateMEGData() ? icaData() : nullptr;
  if (!data) return 0;
  // Subtracting the offset turns a position in the dataset into an index into the ICA data, which
  // is what beginSample and the selection use.
  INT64 s = curData->getPts4LatencyMs(latencyMs) - data->sampleOffset;
  clampScale();  // a scale of 0 (a viewer may set it directly) would divide the width by zero
  // This is the number of samples that fit across the last drawn rectangle: a right edge of 700, a
  // left edge of 0, names of 100 and a scale of 0.5 give 1200. Half of it is 600 for the overlay;
  // with 3 columns each half column is 200, which puts the latency near the middle of every trace.
  const INT64 v = static_cast<INT64>((lastRect.right - nameWidth - lastRect.left) / pixelsPerSample);
  if (displayMode == 0)
    setDrawBeginSampleIDX(s - v / 2);
  else if (displayMode == 1)
    setDrawBeginSampleIDX(s - v / (2 * displayColumn));
  else if (displayMode == 2)
    setDrawBeginSampleIDX(s - v / (2 * displayColumn + 1));
  else
    s = beginSample;
  int64_t first = 0, last = 0;
  data->getSelect(first, last);
  // The selection keeps its width around the new sample, less one for an odd width: 100 to 151
  // gives h = 25. A reversed selection gives 0 and so becomes a cursor.
  const INT64 h = std::max<INT64>((last - first) / 2, 0);
  data->setSelect(s + h, s - h);
  // The value returned is the start after the move, not the latency's sample.
  return static_cast<int>(beginSample);
}
