// The one-channel picture of cross-channel spectra: spectrogram columns, the pair's wave, the
// selected block with its texts, the axes and the mouse mapping.
#include "display/cc_spectrum/MEGSpctmCCDraw.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/SpctmDrawTools.h"

#include <algorithm>
#include <cmath>

using spctmdraw::DrawTools;
using spctmdraw::pixel;

namespace {

// trunc(v) as an index, held far from the ends of the integer range; 0 for not a number.
INT64 pointIndex(double v) {
  // The test comes first because std::clamp passes a NaN through, and casting NaN to an integer is
  // undefined.
  if (std::isnan(v)) return 0;
  // The limit lies under half of the INT64 maximum (about 9.2e18), so callers can still add a
  // first index to the result without overflow.
  constexpr double limit = 4.0e18;
  return static_cast<INT64>(std::clamp(v, -limit, limit));
}

// A typed scale: finite and within 1e-6..1e6 in magnitude, else `fallback`.
double typedScale(double v, double fallback) {
  if (!std::isfinite(v) || v <= 0) return fallback;
  // A positive value outside the range is pulled to its nearest end and not replaced by the
  // fallback: 1e9 gives 1e6, while 0, -2 or infinity give `fallback`.
  return std::clamp(v, 1e-6, 1e6);
}

}  // namespace

CMEGSpctmCCDraw06OneChnl::CMEGSpctmCCDraw06OneChnl() {
  // Colours are COLORREF values, laid out 0x00BBGGRR, so 0x0000FF is red and 0x2C7DFF is orange.
  m_pens[0].CreatePen(PS_SOLID, 1, 0x0000FF);
  m_pens[1].CreatePen(PS_SOLID, 1, 0);
  m_pens[2].CreatePen(PS_SOLID, 1, 0x2C7DFF);
  m_pens[3].CreatePen(PS_DOT, 1, 0xF87450);
  m_pens[4].CreatePen(PS_SOLID, 1, 0xF87428);
  m_pens[5].CreatePen(PS_SOLID, 1, 0x0000FF);
  m_pens[6].CreatePen(PS_SOLID, 1, 0x1414FF);
  m_bkColor = 0xFFFFFF;
  m_textBkColor = 0xFFFFFF;
  m_textColor = 0;
  // Zeroing the whole structure first leaves each field not set below at its GDI default.
  m_logFont = LOGFONTW();
  m_logFont.lfHeight = 12;
  // std::end lies past the terminating zero, so the copy ends the face name properly; the six
  // characters fit the 32 of lfFaceName.
  const char16_t face[] = u"Arial";
  std::copy(std::begin(face), std::end(face), m_logFont.lfFaceName);
  // Frees a font that m_font may already hold before the pointer is replaced. This needs m_font to
  // be null or a heap object owned by this drawer.
  delete m_font;
  m_font = new CFont();
  m_font->CreateFontIndirect(&m_logFont);
}

CMEGSpctmCCDraw06OneChnl::~CMEGSpctmCCDraw06OneChnl() {
  ccBuffer.clear();
  ccBufferCount = 0;
}

// Pixels per spectrogram cell. Drawing multiplies by it and the mouse mapping divides by it, so
// both must take it from here; it is positive for every typed value, which rules out a division by
// zero.
double CMEGSpctmCCDraw06OneChnl::cell() const { return typedScale(cellSize, 1.0); }

// Makes ccBuffer hold exactly n values and returns 1, or returns 0 with the buffer empty when n is
// zero or negative or memory runs out. With an unchanged n the old contents stay, unless zeroFill
// asks for zeros.
int CMEGSpctmCCDraw06OneChnl::checkInitCrossChnlData(INT64 n, int zeroFill) {
  if (n != ccBufferCount) {
    ccBuffer.clear();
    // Asks for the old block to be given back before the new one is allocated, so that both need
    // not fit in memory at once.
    ccBuffer.shrink_to_fit();
    // The count drops to 0 together with the contents, so a failed allocation below leaves the two
    // in agreement and the next call tries again.
    ccBufferCount = 0;
  }
  if (n <= 0) return 0;
  if (ccBuffer.empty()) {
    try {
      // A fresh buffer is zeroed by resize itself; zeroFill matters only for one that is reused.
      ccBuffer.resize(static_cast<size_t>(n));
    } catch (const std::exception&) {
      AfxMessageBox("Is memory enough?!");
      return 0;
    }
    ccBufferCount = n;
  }
  if (zeroFill) std::fill(ccBuffer.begin(), ccBuffer.end(), 0.0);
  return 1;
}

// Picks the value grid that drawColumn paints, indexed [time][frequency], and sets its two sizes.
// Group mode 0 takes the grid of one channel pair, modes 1 to 6 take a summary over pairs. The
// grid still belongs to the data, so the caller must not free it.
double** CMEGSpctmCCDraw06OneChnl::columnGrid(CSpctmTrlCCDataqv* data, int kind, bool further, INT64& nTime,
                                              INT64& nFreq) const {
  // The sizes are cleared before any exit, so a null result from the checks here comes with sizes
  // of 0.
  nTime = nFreq = 0;
  if (!data) return nullptr;
  if (groupMode == 0) {
    CSpctmChnChnDataqv* pair = data->getSnsActCC(-1, -1);
    return pair ? pair->getSpctmDataPtr(kind, &nTime, &nFreq) : nullptr;
  }
  CSumCCSpctmDataqv* sum = data->getSumCCSpctmData(kind);
  if (!sum) return nullptr;
  double** grid = nullptr;
  switch (groupMode) {
    case 1: grid = sum->gridMean; break;
    case 2: grid = sum->gridMin; break;
    case 3: grid = sum->gridMax; break;
    // Modes 4 to 6 exist only for callers that pass `further`, which are the two standard
    // drawings; the window and peak views draw nothing in these modes.
    case 4: grid = further ? sum->gridPos : nullptr; break;
    case 5: grid = further ? sum->gridNeg : nullptr; break;
    case 6: grid = further ? sum->gridRms : nullptr; break;
    default: return nullptr;
  }
  if (!grid) return nullptr;
  nTime = sum->timePt;
  nFreq = sum->freqPt;
  return grid;
}

// Common painter of all the spectrogram views, which differ only in the colour function and in
// `further`. It returns 0 without touching the layout when there is no grid, so a pending layout
// waits for the first drawing that has data.
int CMEGSpctmCCDraw06OneChnl::drawColumn(CDC* dc, const CRect& rect, int dataClass, int kind, bool further,
                                         const SpctmCCColours& colours) {
  if (!dc) return 0;
  INT64 nT = 0, nF = 0;
  // Every drawing takes the class of the window it draws for, not the drawer's one class: the
  // drawer is shared by the three classes' windows, so that would paint another class's spectra.
  double** grid = columnGrid(getSpctmTrlCCData(dataClass), kind, further, nT, nF);
  if (!grid || nT <= 0 || nF <= 0) return 0;
  const double size = cell();
  // The layout is worked out once and then kept, so that later changes to the origin and the first
  // indexes survive repaints.
  if (layoutPending) {
    if (rect.Width() < nT) {
      originX = rect.left;
      if (m_beginTimeIdx > 0) firstTime = m_beginTimeIdx;
    } else {
      // Centres a narrow grid: at one pixel per cell, a width of 400 and 100 time points put the
      // origin 150 pixels right of the left edge.
      originX = rect.left + (rect.Width() - nT) / 2;
    }
    if (rect.Height() < nF) {
      // Frequency grows upwards while device y grows downwards, so the origin is the bottom row
      // and cells are placed by subtracting from it.
      originY = rect.bottom;
      if (m_beginFreqIdx > 0) firstFreq = m_beginFreqIdx;
    } else {
      originY = rect.bottom - (rect.Height() - nF) / 2;
    }
    layoutPending = false;
  }
  // Rounding up closes the gaps between cells of fractional size: at 1.5 pixels per cell each
  // block is 2 pixels wide and overlaps its neighbour, and at 0.25 it is still 1 pixel.
  const int cellPixels = std::max(1, pixel(std::ceil(size)));
  DrawTools tools(dc, &m_pens[1], m_font, m_textColor, dc->GetBkColor());
  dc->MoveTo(pixel(originX), pixel(originY));
  INT64 k = 0;
  // i is the index into the grid, k the column's place on the screen counted from the first one
  // shown. k advances with skipped columns too, which keeps the others in position.
  for (INT64 i = std::max<INT64>(firstTime, 0); i < nT; ++i, ++k) {
    const double x = static_cast<double>(originX) + static_cast<double>(k) * size;
    // x only grows, so a column left of the rectangle is skipped but the first one beyond the
    // right edge ends the loop.
    if (x < rect.left) continue;
    if (x > rect.right) break;
    // A missing column leaves its place blank.
    if (!grid[i]) continue;
    INT64 m = 0;
    for (INT64 j = std::max<INT64>(firstFreq, 0); j < nF; ++j, ++m) {
      const double y = static_cast<double>(originY) - static_cast<double>(m) * size;
      // Here y shrinks as m grows, so the tests are mirrored: below the rectangle skips, above it
      // ends the column.
      if (y > rect.bottom) continue;
      if (y < rect.top) break;
      spctmdraw::fillCell(dc, pixel(x), pixel(y), cellPixels, colours(grid[i][j]));
    }
  }
  tools.leaveBkColor(0xFFFFFF);
  return 1;
}

int CMEGSpctmCCDraw06OneChnl::drawOneSpctmColumnWindView(CDC* dc, CRect rect, int spectralClass, int kind) {
  return drawColumn(dc, rect, spectralClass, kind, false, windowColours());
}

int CMEGSpctmCCDraw06OneChnl::drawOneSpctmColumnPeakView(CDC* dc, CRect rect, int spectralClass, int kind) {
  return drawColumn(dc, rect, spectralClass, kind, false, peakColours(true));
}

// View modes 0 and 1 use the window colours, all others the peak colours. The background is filled
// first, so an old picture disappears even when there is no grid to draw.
int CMEGSpctmCCDraw06OneChnl::drawOneSpctmColumn(CDC* dc, CRect rect, int spectralClass, int kind) {
  if (!dc) return 0;
  dc->FillSolidRect(&rect, m_bkColor);
  if (m_viewMode == 0 || m_viewMode == 1) return drawOneSpctmColumnWindView(dc, rect, spectralClass, kind);
  return drawOneSpctmColumnPeakView(dc, rect, spectralClass, kind);
}

// Passing true for `further` opens group modes 4 to 6 to this drawing and to the polarity one
// below.
int CMEGSpctmCCDraw06OneChnl01Std::drawOneSpctmColumn01AbsoluteValue(CDC* dc, CRect rect, int spectralClass,
                                                                     int kind) {
  return drawColumn(dc, rect, spectralClass, kind, true, standardColours(false));
}

int CMEGSpctmCCDraw06OneChnl01Std::drawOneSpctmColumn2PolarityValue(CDC* dc, CRect rect, int spectralClass,
                                                                    int kind) {
  return drawColumn(dc, rect, spectralClass, kind, true, standardColours(true));
}

int CMEGSpctmCCDraw06OneChnl01Std::drawOneSpctmColumnStd(CDC* dc, CRect rect, int spectralClass, int kind) {
  if (!dc) return 0;
  dc->FillSolidRect(&rect, m_bkColor);
  if (m_polarity) return drawOneSpctmColumn2PolarityValue(dc, rect, spectralClass, kind);
  return drawOneSpctmColumn01AbsoluteValue(dc, rect, spectralClass, kind);
}

// Turns a mouse point into grid indexes by undoing the placement in drawColumn. With originX 100,
// cell size 4 and firstTime 10, x = 109 gives trunc(9 / 4) + 10 = 12. The indexes are not limited
// to the grid, so the caller has to check them before using them as subscripts.
int CMEGSpctmCCDraw06OneChnl::getSpctmOneSelect4MousePt(CPoint pt, INT64& time, INT64& freq, int, int) {
  const double size = cell();
  time = pointIndex((pt.x - static_cast<double>(originX)) / size) + firstTime;
  freq = pointIndex((static_cast<double>(originY) - pt.y) / size) + firstFreq;
  return 1;
}

// The accumulated flag is read from the cross-channel data itself here, whereas
// drawOneSpctmSelectInfo reads it from the trial's ordinary spectrum.
int CMEGSpctmCCDraw06OneChnl::drawOneWaveColumn(CDC* dc, CRect rect, int spectralClass, int kind) {
  CSpctmTrlCCDataqv* d = getSpctmTrlCCData(spectralClass);
  if (!dc || !d) return 0;
  if (d->isAccumSpctm()) return drawOneWaveColumn_AMccw(dc, rect, spectralClass, kind);
  return drawOneWaveColumn_RTccw(dc, rect, spectralClass, kind);
}

// Draws the zero line with the pen selected in the DC and returns its pixel row. The line is set
// to mid-height on the first call only; later calls keep waveBaseY even if the rectangle has
// changed.
int CMEGSpctmCCDraw06OneChnl::drawWaveBaseline(CDC* dc, const CRect& rect) {
  if (waveLayoutPending) {
    waveBaseY = rect.bottom - (rect.bottom - rect.top) / 2;
    waveLayoutPending = 0;
  }
  const int baseY = pixel(waveBaseY);
  dc->MoveTo(rect.left, baseY);
  dc->LineTo(rect.right, baseY);
  return baseY;
}

// Draws the wave of the pair by combining the two channels sample by sample in the way the
// operator type asks. It returns 0 when the pair or one of its channels is not there.
int CMEGSpctmCCDraw06OneChnl::drawOneWaveColumn_RTccw(CDC* dc, CRect rect, int spectralClass, int) {
  CSpctmTrlCCDataqv* d = getSpctmTrlCCData(spectralClass);
  CSpctmChnChnDataqv* pair = d ? d->getSnsActCC(-1, -1) : nullptr;
  if (!dc || !pair) return 0;
  const INT64 A = pair->firstChannel, B = pair->secondChannel;
  // The 64-bit channel number is checked before it is cast to int, so an out-of-range value cannot
  // wrap into a valid index.
  auto inRange = [&](INT64 c) { return c >= 0 && c < m_crntTrial->getTotalChannel(); };
  CMDChannelqv* chA = inRange(A) ? m_crntTrial->getChannel(static_cast<int>(A)) : nullptr;
  CMDChannelqv* chB = inRange(B) ? m_crntTrial->getChannel(static_cast<int>(B)) : nullptr;
  if (!chA || !chB) return 0;
  DrawTools tools(dc, &m_pens[6], m_font, m_textColor, m_textBkColor);
  const int baseY = drawWaveBaseline(dc, rect);
  // The pen changes only after the baseline is drawn, so the wave is black and stands out from it.
  dc->SelectObject(&m_pens[1]);
  // The trace starts on the baseline, so its first stroke is a vertical one up or down to the
  // first sample.
  dc->MoveTo(pixel(originX), baseY);
  const int op = d->cxcOperatorType;
  // Only operators 1, 2 and 7 have a wave formula below; any other type gets a text on the
  // baseline and still counts as drawn.
  if (op != 1 && op != 2 && op != 7) {
    dc->TextOut(pixel(originX), baseY, CString("No waveform for the Spectral CxC data!"));
    dc->SelectObject(&m_pens[6]);
    return 1;
  }
  // Pixels per sample: a cell of 2 pixels that covers 8 samples gives 0.25. The lower bound of 1
  // avoids dividing by zero.
  const double step = cell() / static_cast<double>(std::max<INT64>(1, d->getTrialSpctmTimeStep()));
  const double zoom = m_crntData->getShowZoomChnl(-1);
  const double* a = chA->getDataWave();
  const double* b = chB->getDataWave();
  // The shorter channel limits the range, since both arrays are read at the same index.
  const INT64 n = std::min(chA->getTotalSample(), chB->getTotalSample());
  const INT64 first = std::max<INT64>(d->timeDataBegin, 0);
  // `last` is inclusive. With no samples it becomes -1 and the loop does not run.
  const INT64 last = std::min<INT64>(d->timeDataEnd, n - 1);
  if (a && b) {
    for (INT64 s = first, i = 0; s <= last; ++s, ++i) {
      const double x = static_cast<double>(originX) + static_cast<double>(i) * step;
      if (x > rect.right) break;
      double w;
      // The order of the pair selects the formula. For a = 3 and b = -2, operators 1 and 2 give 1
      // when B > A and 5 when B < A; operator 7 gives -6 and 6. With B equal to A, operator 1
      // subtracts and operator 2 adds.
      if (op == 1) w = B > A ? a[s] + b[s] : a[s] - b[s];
      else if (op == 2) w = B >= A ? a[s] + b[s] : a[s] - b[s];
      else w = B >= A ? a[s] * b[s] : a[s] * std::fabs(b[s]);
      double y = static_cast<double>(waveBaseY) - w * zoom;
      // NaN has to be caught before the clamp, which would let it through to the pixel conversion;
      // it is drawn on the baseline. Large or infinite values stop at the edge of the rectangle.
      y = std::isnan(y) ? static_cast<double>(waveBaseY) : std::clamp(y, double(rect.top), double(rect.bottom));
      dc->LineTo(pixel(x), pixel(y));
    }
  }
  return 1;
}

// Accumulated spectra get a baseline and a text in place of a wave. The second channel must still
// exist, otherwise nothing is drawn and the result is 0.
int CMEGSpctmCCDraw06OneChnl::drawOneWaveColumn_AMccw(CDC* dc, CRect rect, int spectralClass, int) {
  CSpctmTrlCCDataqv* d = getSpctmTrlCCData(spectralClass);
  CSpctmChnChnDataqv* pair = d ? d->getSnsActCC(-1, -1) : nullptr;
  if (!dc || !pair) return 0;
  const INT64 B = pair->secondChannel;
  if (B < 0 || B >= m_crntTrial->getTotalChannel() || !m_crntTrial->getChannel(static_cast<int>(B))) return 0;
  DrawTools tools(dc, &m_pens[6], m_font, m_textColor, m_textBkColor);
  const int baseY = drawWaveBaseline(dc, rect);
  dc->TextOut(pixel(originX), baseY, CString("Waveform for accumulated spectrogram: skrewed!"));
  return 1;
}

int CMEGSpctmCCDraw06OneChnl::drawOneSpctmSelectInfo(CDC* dc, CRect rect, int spectralClass, int kind) {
  // The trial's ordinary spectrum of the class tells whether the spectra are accumulated.
  CSpctmTrialqv* spectrum = m_crntTrial && getSpctmTrlCCData(spectralClass)
                                ? m_crntTrial->getSpctmTrial(false, spectralClass)
                                : nullptr;
  if (!dc || !spectrum) return 0;
  if (spectrum->isAccumSpctm()) return drawOneSpctmSelectInfo_AMccw(dc, rect, spectralClass, kind);
  return drawOneSpctmSelectInfo_RTccw(dc, rect, spectralClass, kind);
}

int CMEGSpctmCCDraw06OneChnl::drawOneSpctmSelectInfo_RTccw(CDC* dc, CRect rect, int spectralClass, int kind) {
  return drawSelectInfo(dc, rect, spectralClass, kind, false);
}

int CMEGSpctmCCDraw06OneChnl::drawOneSpctmSelectInfo_AMccw(CDC* dc, CRect rect, int spectralClass, int kind) {
  return drawSelectInfo(dc, rect, spectralClass, kind, true);
}

// Marks the selected block and then adds up to three independent groups of texts, each behind its
// own flag. `accumulated` only changes how time is written: as point numbers instead of latencies.
// It uses the current trial and data directly, so both must be set before the call.
int CMEGSpctmCCDraw06OneChnl::drawSelectInfo(CDC* dc, const CRect& rect, int spectralClass, int kind,
                                             bool accumulated) {
  CSpctmTrlCCDataqv* d = getSpctmTrlCCData(spectralClass);
  CMEGSpctmCCDataFaceqv* face = getSpctmCCDataFace(false);
  if (!dc || !d || !face) return 0;
  const double size = cell();
  INT64 t0 = 0, t1 = 0, f0 = 0, f1 = 0;
  d->getTrialSpctmSelectTime(t0, t1);
  d->getTrialSpctmSelectFreq(f0, f1);
  // The inverse of the mouse mapping: with originX 100, cell size 4 and firstTime 10, index 12
  // lies at 108. Clamping makes a selection that is scrolled out of view collapse onto the nearest
  // edge.
  auto xOf = [&](INT64 t) {
    const double x = static_cast<double>(t - firstTime) * size + static_cast<double>(originX);
    return pixel(std::clamp(x, double(rect.left), double(rect.right)));
  };
  auto yOf = [&](INT64 f) {
    const double y = static_cast<double>(originY) - static_cast<double>(f - firstFreq) * size;
    return pixel(std::clamp(y, double(rect.top), double(rect.bottom)));
  };
  const int x0 = xOf(t0), x1 = xOf(t1), y0 = yOf(f0), y1 = yOf(f1);
  DrawTools tools(dc, &m_pens[1], m_font, m_textColor, dc->GetBkColor());
  spctmdraw::invertRect(dc, x0, y0, x1, y1);
  if (showSelectInfo) {
    spctmdraw::invertCrossHair(dc, rect, x0, y0);
    // Both start at zero because the result of the call that fills them is not checked.
    double sum = 0;
    INT64 count = 0;
    face->getSelectSpctmCCDValueX(static_cast<int>(groupMode), -1, -1, -1, -1, -1, sum, count, spectralClass, kind);
    CString text;
    if (accumulated) {
      text = spctmdraw::selectedPointsText(t0, t1, sum, count);
    } else {
      double b = 0, e = 0;
      m_crntData->getTrialSpctmCCDSelectTime2LatencyMsec(b, e, face, spectralClass, kind);
      text = spctmdraw::selectedLatencyText(b, e, sum, count);
    }
    dc->TextOut(x0 + 6, rect.top, text);
    double lo = 0, hi = 0;
    d->getTrialSpctmSelectFreqHz(lo, hi);
    const CString band = spctmdraw::selectedBandText(lo, hi);
    // The text is measured to set it flush right and centred on the lower selected frequency: 60
    // by 12 pixels with right edge 500 and y0 200 puts it at 440, 194.
    const CSize extent = dc->GetTextExtent(band);
    dc->TextOut(rect.right - extent.cx, y0 - extent.cy / 2, band);
  }
  if (showAxisLabels) {
    const INT64 nT = d->getTrialSpctmTimePt(), nF = d->getTrialSpctmFreqPt();
    CString first, last;
    spctmdraw::timeAxisTexts(accumulated, nT, [&](INT64 t) {
      return m_crntData->getLatencyMs4SpctmCCDTimePt(t, spectralClass, kind, face);
    }, first, last);
    // The time labels go one text line down, because the top line holds the selection text.
    const int textHeight = dc->GetTextExtent(first).cy;
    dc->TextOut(pixel(originX), rect.top + textHeight, first);
    int xLast = pixel(static_cast<double>(nT - firstTime) * size + static_cast<double>(originX));
    const int lastWidth = dc->GetTextExtent(last).cx;
    // A label that would start beyond the right edge is moved inside: with right edge 500 and a
    // text 40 pixels wide it starts at 460.
    if (xLast > rect.right) xLast = rect.right - lastWidth;
    dc->TextOut(xLast, rect.top + textHeight, last);
    dc->TextOut(rect.left, pixel(originY), spctmdraw::frequencyText(d->getSpctmFreq4FreqIndex(0)));
    dc->TextOut(rect.left, pixel(static_cast<double>(originY) - static_cast<double>(nF - firstFreq) * size),
                spctmdraw::frequencyText(d->getSpctmFreq4FreqIndex(nF)));
  }
  if (showChnlName) {
    CString name;
    // Only modes 0 to 3 have a name here; modes 4 to 6 show "Unknown".
    switch (groupMode) {
      case 0: name = m_crntTrial->getChannelName(-1); break;
      case 1: name = "Group Mean"; break;
      case 2: name = "Group Min"; break;
      case 3: name = "Group Max"; break;
      default: name = "Unknown"; break;
    }
    // The name goes to the DC's own origin, not to the corner of the rectangle.
    dc->TextOut(0, 0, name);
  }
  tools.leaveBkColor(0xFFFFFF);
  return 1;
}

// Draws the rulers outside the grid: time 12 pixels below the origin, frequency 12 pixels left of
// it, so the caller must leave room there.
int CMEGSpctmCCDraw06OneChnl::drawOneSpctmMeasures(CDC* dc, CRect rect, int spectralClass, int kind) {
  CSpctmTrlCCDataqv* d = getSpctmTrlCCData(spectralClass);
  CMEGSpctmCCDataFaceqv* face = getSpctmCCDataFace(false);
  if (!dc || !d || !face || !m_crntTrial->getChannel(-1)) return 0;
  const double size = cell();
  const INT64 nT = d->getTrialSpctmTimePt(), nF = d->getTrialSpctmFreqPt();
  // A tick every 10 ms: the samples of 10 ms over the samples a time cell covers, in pixels,
  // and at least one pixel, so a slow sample rate still ends the loop.
  const double samples10ms = m_crntData->getSampleRate() * 10.0 / 1000.0;
  // Cells per 10 ms: at 1000 samples per second and 5 samples per cell this is 10 / 5 = 2, and
  // with cells of 4 pixels the ticks stand 8 pixels apart.
  const double cells10ms = samples10ms / static_cast<double>(std::max<INT64>(1, d->getTrialSpctmTimeStep()));
  const int tick = std::max(1, pixel(std::trunc(size * cells10ms)));
  DrawTools tools(dc, &m_pens[1], m_font, m_textColor, dc->GetBkColor());
  const int ox = pixel(originX), oy = pixel(originY);
  const int y = oy + 12;
  const int xEnd = pixel(static_cast<double>(originX) + static_cast<double>(nT) * size);
  dc->MoveTo(ox, y);
  dc->LineTo(xEnd, y);
  for (int x = ox; x <= xEnd; x += tick) {
    dc->MoveTo(x, y);
    dc->LineTo(x, y - 6);
    // Leaves before the step past the end is added, so x cannot overflow when the axis ends near
    // the int limit.
    if (x > xEnd - tick) break;
  }
  const CString first = spctmdraw::latencyText(m_crntData->getLatencyMs4SpctmCCDTimePt(0, spectralClass, kind, face));
  const CString last = spctmdraw::latencyText(m_crntData->getLatencyMs4SpctmCCDTimePt(nT, spectralClass, kind, face));
  const int textHeight = dc->GetTextExtent(first).cy;
  dc->TextOut(ox, y + textHeight, first);
  dc->TextOut(xEnd, y + textHeight, last);
  const int x = ox - 12;
  const int yTop = pixel(static_cast<double>(originY) - static_cast<double>(nF) * size);
  dc->MoveTo(x, oy);
  dc->LineTo(x, yTop);
  // Frequency ticks count cells, not hertz: one every ten cells, which is 40 pixels at cell size
  // 4. The minimum of 1 keeps the loop moving for tiny cells.
  const int freqTick = std::max(1, pixel(10.0 * size));
  for (int yy = oy; yy >= yTop; yy -= freqTick) {
    dc->MoveTo(x, yy);
    dc->LineTo(x + 6, yy);
    if (yy < yTop + freqTick) break;
  }
  const double f0 = d->getSpctmFreq4FreqIndex(0), f1 = d->getSpctmFreq4FreqIndex(nF);
  CString a, b;
  spctmdraw::frequencyAxisTexts(f0, f1, a, b);
  dc->TextOut(x - dc->GetTextExtent(a).cx, oy, a);
  dc->TextOut(x - dc->GetTextExtent(b).cx, yTop, b);
  return 1;
}

// Takes over both begin indexes even when they are 0, unlike the layout in drawColumn, which
// ignores values that are not positive. The origin stays where it is.
int CMEGSpctmCCDraw06OneChnl::linkContourmap2OneShow() {
  firstTime = m_beginTimeIdx;
  firstFreq = m_beginFreqIdx;
  return 1;
}

// Paints a whole picture in a fixed order: background, cells, then the selection, which has to
// come last because it inverts what is already drawn. It returns 1 even if nothing could be drawn.
int CMEGSpctmCCDraw06OneChnl::showSpctmOne(CDC* dc, CRect rect, int spectralClass, int kind) {
  if (dc) dc->FillSolidRect(&rect, m_bkColor);
  if (m_viewMode == 0 || m_viewMode == 1) drawOneSpctmColumnWindView(dc, rect, spectralClass, kind);
  else drawOneSpctmColumnPeakView(dc, rect, spectralClass, kind);
  if (dc && getSpctmTrlCCData(spectralClass)) drawOneSpctmSelectInfo(dc, rect, spectralClass, kind);
  return 1;
}
