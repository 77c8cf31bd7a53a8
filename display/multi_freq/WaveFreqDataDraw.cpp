// The frequency-data wave drawer.
#include "display/multi_freq/WaveFreqDataDraw.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"
#include "display/wave2d/WaveFit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

int toInt(double v) {
  if (!(v >= -1.0e9)) v = -1.0e9;
  if (v > 1.0e9) v = 1.0e9;
  return static_cast<int>(v);
}

// A scale that is infinite or NaN becomes 1.0, and a finite one is held within 1e-6 to 1e6, so 0
// or a negative value becomes 1e-6. The drawing code divides by the spacing and relies on a
// positive result here.
double valid(double s) { return std::isfinite(s) ? std::clamp(s, 1e-6, 1e6) : 1.0; }

// Restores what a drawing selected into the DC.
class Selection {
 public:
  // A null font leaves the DC's font alone, and the destructor then has nothing to put back for
  // it. The pen, text colour and background colour are exchanged in either case.
  Selection(CDC* dc, CPen* pen, CFont* font, COLORREF text, COLORREF back) : dc(dc) {
    oldPen = dc->SelectObject(pen);
    oldFont = font ? dc->SelectObject(font) : nullptr;
    oldText = dc->SetTextColor(text);
    oldBack = dc->SetBkColor(back);
  }
  // Puts back the pen found at construction, even when the drawing has selected other pens since,
  // as drawTimeDmnScaleBar does with its two grid pens. The early returns of the drawing methods
  // are covered as well.
  ~Selection() {
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    if (oldFont) dc->SelectObject(oldFont);
    if (oldPen) dc->SelectObject(oldPen);
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

 private:
  CDC* dc;
  CPen* oldPen = nullptr;
  CFont* oldFont = nullptr;
  COLORREF oldText = 0, oldBack = 0;
};

}  // namespace

CWaveFreqDataDraw::CWaveFreqDataDraw() {
  highlightPen.CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  wavePen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  axisPen.CreatePen(PS_SOLID, 1, RGB(255, 125, 44));
  minorGridPen.CreatePen(PS_DOT, 1, RGB(80, 116, 248));
  majorGridPen.CreatePen(PS_SOLID, 1, RGB(40, 116, 248));
  framePen.CreatePen(PS_SOLID, 1, RGB(255, 20, 20));
  // A positive height asks the font mapper for a cell height, including internal leading, where a
  // negative one would ask for a character height.
  logFont.lfHeight = 8;
  const char* face = "Arial";
  for (int i = 0; face[i]; ++i) logFont.lfFaceName[i] = static_cast<TCHAR>(face[i]);
  logFont.lfWeight = 0;
  font.CreateFontIndirect(&logFont);
}

int CWaveFreqDataDraw::setDrawMEGData(CArrayMEDataSetqv* list) {
  datasets = list;
  return updateMEGData();
}

// Looks up data, trial and reference anew from the dataset list, so that a changed session or
// trial is followed. The other methods work on these cached pointers, hence the call at the head
// of most entry points. The result is 1 only when a channel with frequency data of this kind was
// found, and then trial and data are not null either.
int CWaveFreqDataDraw::updateMEGData() {
  if (!datasets) return 0;
  data = datasets->getSessionData(-1);
  trial = data ? data->getTrialqv(-1) : nullptr;
  // Cleared before the early return, so that no frequency data of a former trial stay referenced
  // when there is no trial now.
  reference = nullptr;
  if (!trial) return 0;
  // The channel at -1 is preferred; when it has no frequency data of this kind, the loop below
  // takes the first channel by index that has some.
  if (CMDChannelqv* c = trial->getChannel(-1)) reference = static_cast<CFreqDataChnlqv*>(c->getFreqChnl(false, kind));
  for (int i = 0; !reference && i < trial->getTotalChannel(); ++i)
    if (CMDChannelqv* c = trial->getChannel(i)) reference = static_cast<CFreqDataChnlqv*>(c->getFreqChnl(false, kind));
  return reference ? 1 : 0;
}

// At least one column is kept because the layout and the fit divide by this number. The value in
// force is returned, so a request for 9 gives back 7.
int CWaveFreqDataDraw::setDisplayColumn(int n) {
  displayColumns = std::clamp(n, 1, 7);
  return displayColumns;
}

int CWaveFreqDataDraw::setOverlayType(int t) {
  overlayType = std::clamp(t, 0, 2);
  return overlayType;
}

// Repairs the stored selection before handing it out: a negative start becomes 0 and an end before
// the start moves onto it. The count includes both ends, so 10 to 19 gives 10, and a single point
// gives 1.
INT64 CWaveFreqDataDraw::getSelect(INT64& first, INT64& last) {
  if (selectFirst < 0) selectFirst = 0;
  if (selectLast < selectFirst) selectLast = selectFirst;
  first = selectFirst;
  last = selectLast;
  return last - first + 1;
}

// The ends may come in either order, as from a drag to the left. Negative ends become 0 before
// they are ordered, so 20 and -5 give 0 to 20. There is no upper limit here; selectionPixels clips
// to the area when the selection is drawn.
int CWaveFreqDataDraw::setSelect(INT64 a, INT64 b) {
  a = std::max<INT64>(a, 0);
  b = std::max<INT64>(b, 0);
  selectFirst = std::min(a, b);
  selectLast = std::max(a, b);
  return 1;
}

// Sets the width of the name bar and the text height that the column layout is computed from. The
// bar takes at most a quarter of the rectangle and at least 6 pixels: for a width of 800, a
// longest name of 250 pixels is cut to 200.
int CWaveFreqDataDraw::setChannelNameOffSet(CDC* dc, CRect rect) {
  if (!dc || !updateMEGData()) return 0;
  // The extent depends on the selected font, so the drawer's own font has to be in the DC while
  // the name is measured.
  CFont* old = dc->SelectObject(&font);
  const CSize s = dc->GetTextExtent(data->getLongestChannelName());
  dc->SelectObject(old);
  nameWidth = std::max<INT64>(std::min<INT64>(rect.Width() / 4, s.cx), 6);
  nameHeight = s.cy;
  return 1;
}

int CWaveFreqDataDraw::setupFont() {
  CFontDialog chooser(&logFont, CF_SCREENFONTS | CF_EFFECTS);
  chooser.m_cf.rgbColors = textColour;
  if (chooser.DoModal() != IDOK) return 0;
  LOGFONT chosen;
  chooser.GetCurrentFont(&chosen);
  // The description, colour and size are stored after the font was created, so that a failed
  // creation leaves them as they were.
  if (!font.CreateFontIndirect(&chosen)) return 0;
  logFont = chosen;
  textColour = chooser.GetColor();
  fontPointSize = chooser.GetSize();
  return 0;
}

int CWaveFreqDataDraw::getCurrentDrawChannelNo() {
  if (!updateMEGData()) return 0;
  return data->getTotalChnl_Visible(true);
}

int CWaveFreqDataDraw::showChannel(const CString&) { return updateMEGData() ? 1 : 0; }

// Reads the cached trial, so updateMEGData must have run before. The result is null without a
// trial and may be null with one, which is why the callers test it.
CFreqDataTrialqv* CWaveFreqDataDraw::header() {
  return trial ? static_cast<CFreqDataTrialqv*>(trial->getFreqDataTrial(kind, false)) : nullptr;
}

// Point i of an L-point transform lies at i * fs / L; the rule df + i * (fs/2 - df) / N labels
// every point up to a bin off (0.98 Hz at point 0 for 1 kHz and L 1024), a wrong frequency.
double CWaveFreqDataDraw::frequencyOf(INT64 i) {
  // Without a header, or with a transform length of 0, there is no frequency to compute and the
  // division is avoided. For 1000 Hz and a length of 1024, point 512 gives 500 Hz.
  CFreqDataTrialqv* h = header();
  if (!h || h->m_size <= 0) return 0.0;
  return static_cast<double>(i) * h->m_sampleRate / static_cast<double>(h->m_size);
}

// The change to kHz comes strictly above 1000: 1000 is written "1000.0 Hz" and 1500 is written
// "1.5 kHz".
CString CWaveFreqDataDraw::frequencyText(double hz) {
  CString t;
  if (hz > 1000.0)
    t.Format("%0.1f kHz", hz / 1000.0);
  else
    t.Format("%0.1f Hz", hz);
  return t;
}

// Pixels per frequency point, made usable at the moment of use. The raw field can hold any loaded
// or typed value, so drawing and mouse code should read the spacing through this method and agree
// on it.
double CWaveFreqDataDraw::shownSpacing() const { return valid(pointSpacing); }

double CWaveFreqDataDraw::shownAmpScale() const { return valid(ampScale); }

// Collects the curves to draw in channel order, for the overlay, the columns, their texts, the
// sweep and the name hit test alike. Since they all walk the same list, a text or a click meets
// the row of its curve. An entry carries the pointer obtained from getFreqData, not a copy of the
// values, so the list is meant for use at once.
std::vector<CWaveFreqDataDraw::Curve> CWaveFreqDataDraw::curves() {
  std::vector<Curve> out;
  if (!trial || !data) return out;
  const bool goodOnly = data->getUseGoodChnlOnly() != 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    if (!data->isShowChnl4Alltrials(i)) continue;
    if (goodOnly && !data->isGoodChnl4Alltrials(i)) continue;
    CMDChannelqv* c = trial->getChannel(i);
    auto* f = c ? static_cast<CFreqDataChnlqv*>(c->getFreqChnl(false, kind)) : nullptr;
    double* v = nullptr;
    INT64 n = 0;
    if (!f) continue;
    f->getFreqData(dataPart, v, n);
    if (!v || n <= 0) continue;
    // The points above half the sampling rate (point N of the header) mirror those below it:
    // they are not drawn as if they were higher frequencies.
    if (CFreqDataTrialqv* h = header(); h && h->m_halfSize >= 1) n = std::min(n, h->m_halfSize + 1);
    // The channel index travels with the curve because skipped channels shift the list: with
    // channel 1 hidden, channel 2 is the second entry. With a half size of 512, a 1024-point array
    // was cut above to 513 points, 0 to 512.
    out.push_back({i, v, n});
  }
  return out;
}

// ---- Background ----

int CWaveFreqDataDraw01Bkgrnd::setDisplayMode(unsigned mode) {
  // Mode 0 draws one overlay, mode 1 the columns, and mode 2 an overlay strip with the columns
  // beside it. A negative argument arrives as a large unsigned number and is refused too, leaving
  // the former mode in force.
  if (mode > 2) {
    AfxMessageBox("Set wrong display mode!");
    return 0;
  }
  displayMode = mode;
  return 1;
}

int CWaveFreqDataDraw01Bkgrnd::drawbackground(CDC* dc, CRect rect) {
  if (!dc || !baselinesOn) return 0;
  CPen* old = dc->SelectObject(&axisPen);
  dc->MoveTo(static_cast<int>(nameWidth), rect.top);
  dc->LineTo(static_cast<int>(nameWidth), rect.bottom);
  dc->MoveTo(static_cast<int>(nameWidth), static_cast<int>(baseline));
  dc->LineTo(rect.right, static_cast<int>(baseline));
  dc->SelectObject(old);
  return 1;
}

INT64 CWaveFreqDataDraw01Bkgrnd::setDrawBeginSampleIDX(INT64 idx) {
  if (!updateMEGData()) return 0;
  const INT64 total = data->getTotalSample();
  firstPoint = std::max<INT64>(idx, 0);
  // An index past the end goes to the last sample, and the outer maximum keeps it at 0 when there
  // are no samples at all.
  if (firstPoint >= total) firstPoint = std::max<INT64>(total - 1, 0);
  return firstPoint;
}

// Scrolls by a pointer movement in pixels. The distance is cut to whole points, but a nonzero
// movement shifts by at least one, so that a slow drag at wide spacing still scrolls: at 4 pixels
// per point, 10 pixels move 2 points, and 3 pixels move 1.
INT64 CWaveFreqDataDraw01Bkgrnd::addDrawBeginSampleIDXTime(double dx) {
  if (!updateMEGData()) return 0;
  double points = std::trunc(dx / shownSpacing());
  if (points == 0) points = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
  const INT64 total = data->getTotalSample();
  // The sum is formed and limited as a double, so a very large movement cannot overflow the
  // integer index.
  const double next = std::clamp(static_cast<double>(firstPoint) + points, 0.0,
                                 static_cast<double>(std::max<INT64>(total - 1, 0)));
  firstPoint = static_cast<INT64>(next);
  return firstPoint;
}

INT64 CWaveFreqDataDraw01Bkgrnd::addBaseLineY(INT64 dy) {
  // Both the step and the result are held within 2^40, so repeated additions stay far from the
  // limits of INT64.
  baseline = std::clamp<INT64>(baseline + std::clamp<INT64>(dy, -(INT64{1} << 40), INT64{1} << 40),
                               -(INT64{1} << 40), INT64{1} << 40);
  return baseline;
}

// Draws vertical grid lines from the left edge of the area. A major line comes once the steps of
// the minor ones have added up to majorGridSpacing, and the sum then starts again at 0. With a
// step of 10 and a spacing of 50, minor lines stand at 0 to 40, the first major line at 50 and the
// next at 110.
void CWaveFreqDataDraw01Bkgrnd::drawTimeDmnScaleBar(CDC* dc, CRect area) {
  if (!gridOn) return;
  Selection sel(dc, &framePen, &font, textColour, textBkColour);
  // A step of 0 would leave x in place and the loop would not end.
  const INT64 step = std::max<INT64>(gridStep, 1);
  INT64 accumulated = 0;
  for (INT64 x = area.left; x < area.right; x += step) {
    if (accumulated < majorGridSpacing) {
      dc->SelectObject(&minorGridPen);
      accumulated += step;
    } else {
      dc->SelectObject(&majorGridPen);
      accumulated = 0;
    }
    dc->MoveTo(static_cast<int>(x), area.top);
    dc->LineTo(static_cast<int>(x), area.bottom);
  }
}

// Computes the tick positions and the point under each one, and moves x1 back to where the last
// frequency falls. With a half size of 512, first point 0, spacing 1 and the area from 100 to 800,
// x1 becomes 612, and ten intervals put the second tick at 151 over point 51. An empty list means
// that there is no axis to draw.
std::vector<std::pair<int, INT64>> CWaveFreqDataDraw01Bkgrnd::axisTicks(int x0, int& x1) {
  std::vector<std::pair<int, INT64>> ticks;
  CFreqDataTrialqv* h = header();
  if (!h || h->m_halfSize < 2) return ticks;
  const double sp = shownSpacing();
  const double lastD = std::min(static_cast<double>(h->m_halfSize), static_cast<double>(firstPoint) + (x1 - x0) / sp);
  x1 = std::min(x1, toInt(std::round(x0 + (lastD - static_cast<double>(firstPoint)) * sp)));
  // The ticks divide the drawn span evenly, the last one at its end, and each is labelled with
  // the frequency of the point drawn under it, so that the axis ends at the last frequency shown.
  const int intervals = std::max(tickIntervals, 1);
  for (int i = 0; i <= intervals; ++i) {
    const int x = x0 + static_cast<int>(std::lround(static_cast<double>(i) * (x1 - x0) / intervals));
    ticks.emplace_back(x, firstPoint + static_cast<INT64>(std::llround((x - x0) / sp)));
  }
  return ticks;
}

void CWaveFreqDataDraw01Bkgrnd::drawXfreqScale(CDC* dc, int x0, int x1, int y) {
  const std::vector<std::pair<int, INT64>> ticks = axisTicks(x0, x1);
  if (ticks.empty()) return;
  Selection sel(dc, &axisPen, &font, textColour, textBkColour);
  // The grid step also serves as the tick length, and the labels start where the ticks end. The
  // limits keep an extreme loaded value from running the ticks far off the axis.
  const int tick = static_cast<int>(std::clamp<INT64>(gridStep, 0, 1000));
  dc->MoveTo(x0, y);
  // axisTicks received x1 by reference, so the line ends at the last frequency and not at the edge
  // of the area.
  dc->LineTo(x1, y);
  for (const auto& [x, point] : ticks) {
    dc->MoveTo(x, y);
    dc->LineTo(x, y + tick);
    const CString label = frequencyText(frequencyOf(point));
    dc->TextOut(x - dc->GetTextExtent(label).cx / 2, y + tick, label);
  }
}

// Maps the selected points to pixels of one area, for both drawing the selection and testing
// clicks on it, so that the two agree. With spacing 2, first point 10, an area starting at 100 and
// points 20 to 30 selected, the ends are 120 and 140. False means that no usable header exists.
bool CWaveFreqDataDraw01Bkgrnd::selectionPixels(const CRect& area, int& px1, int& px2, bool& single) {
  CFreqDataTrialqv* h = header();
  if (!h || h->m_halfSize < 2) return false;
  const double sp = shownSpacing();
  const double x1 = std::trunc((static_cast<double>(selectFirst) - static_cast<double>(firstPoint)) * sp);
  const double x2 = std::trunc((static_cast<double>(selectLast) - static_cast<double>(firstPoint)) * sp);
  const double w = area.Width();
  // Compared after cutting to pixels, so a short range can count as a single line too: at spacing
  // 0.1 and first point 0, points 20 to 25 both fall on pixel 2.
  single = x1 >= x2;
  if (single) {
    // A single line scrolled out of view is parked at the nearer edge of the area instead of
    // vanishing.
    px1 = px2 = x2 <= 0 ? area.left : (x2 < w ? area.left + toInt(x2) : area.right);
    return true;
  }
  // A range partly out of view is clipped to the area. One wholly beyond an edge has both ends on
  // the same pixel, so the inverted band has no width.
  px1 = area.left + toInt(std::min(std::max(x1, 0.0), w - 1));
  px2 = area.left + toInt(std::min(std::max(x2, 0.0), w - 1));
  return true;
}

void CWaveFreqDataDraw01Bkgrnd::drawSelectLineTime(CDC* dc, CRect area) {
  int px1 = 0, px2 = 0;
  bool single = false;
  if (!selectionPixels(area, px1, px2, single)) return;
  Selection sel(dc, &axisPen, &font, textColour, textBkColour);
  // Drawing several columns calls this for each of them, so these two fields keep the pixels of
  // the last area drawn.
  selectX1 = px1;
  selectX2 = px2;
  if (single) {
    dc->MoveTo(px1, area.top);
    dc->LineTo(px1, area.bottom);
    const CString label = frequencyText(frequencyOf(selectFirst));
    dc->TextOut(px1 - dc->GetTextExtent(label).cx / 2, 0, label);
    return;
  }
  const double f1 = frequencyOf(selectFirst), f2 = frequencyOf(selectLast);
  CString label;
  // The unit follows the width of the range, not its ends: 2000 to 2500 Hz is written in Hz
  // because it spans 500.
  if (f2 - f1 > 1000.0)
    label.Format("%0.1f->%0.1f (%0.1f) kHz", f1 / 1000.0, f2 / 1000.0, (f2 - f1) / 1000.0);
  else
    label.Format("%0.1f->%0.1f (%0.1f) Hz", f1, f2, f2 - f1);
  dc->TextOut(px1 + (px2 - dc->GetTextExtent(label).cx - px1) / 2, 0, label);
  // Inverts what is already on the surface and so needs no source DC. It has to follow the curves
  // to show them in reverse, and a second call over the same band would undo the first.
  dc->BitBlt(px1, area.top, px2 - px1, area.Height(), nullptr, 0, 0, DSTINVERT);
}

// Draws one line segment per point, starting from the baseline at the left edge. Screen y grows
// downward, hence the subtraction of the scaled value. The overlay sets clampY to hold large
// values at the area's edges; columns leave it off, so a large curve may reach into neighbouring
// rows.
void CWaveFreqDataDraw01Bkgrnd::drawCurve(CDC* dc, const Curve& c, int left, int right, double base, bool clampY,
                                          CRect area) {
  const double sp = shownSpacing(), as = shownAmpScale();
  dc->MoveTo(left, toInt(base));
  for (INT64 k = std::max<INT64>(firstPoint, 0); k < c.count; ++k) {
    // Computed afresh from the index, so that rounding errors do not add up along a long curve.
    const double x = left + (static_cast<double>(k) - static_cast<double>(firstPoint)) * sp;
    if (x > right) break;
    double y = base - as * c.values[k];
    if (clampY) y = std::clamp(y, static_cast<double>(area.top), static_cast<double>(area.bottom));
    dc->LineTo(toInt(x), toInt(y));
  }
}

// For spacings where several points share a pixel: blocks of s points are reduced to their lowest
// and highest value and drawn as one upright stroke, so narrow peaks stay visible. At a spacing of
// 0.1, s is 10. The loop bound keeps k + s below the count, so the inner loop reads no value past
// the end.
void CWaveFreqDataDraw01Bkgrnd::drawCurveFast(CDC* dc, const Curve& c, int left, int right, double base) {
  const double sp = shownSpacing(), as = shownAmpScale();
  const INT64 s = std::max<INT64>(static_cast<INT64>(std::trunc(1.0 / sp)), 1);
  dc->MoveTo(left, toInt(base));
  for (INT64 k = std::max<INT64>(firstPoint, 0); k < c.count - s; k += s) {
    double lo = c.values[k], hi = c.values[k];
    for (INT64 j = k + 1; j < k + s; ++j) {
      lo = std::min(lo, c.values[j]);
      hi = std::max(hi, c.values[j]);
    }
    const INT64 l = k + s;
    if (l < firstPoint) continue;
    const double x = left + (static_cast<double>(l) - static_cast<double>(firstPoint)) * sp;
    if (x > right) break;
    // Going to the low end first and then to the high end draws the stroke itself, while the line
    // to the low end joins it to the stroke before.
    dc->LineTo(toInt(x), toInt(base - lo * as));
    dc->LineTo(toInt(x), toInt(base - hi * as));
  }
}

// ---- Overlay ----

void CWaveFreqDataDraw02Overlay::overlayCurves(CDC* dc, CRect area) {
  if (!reference) return;
  Selection sel(dc, &framePen, nullptr, textColour, textBkColour);
  const int base = toInt(static_cast<double>(baseline));
  dc->MoveTo(area.left, area.top);
  dc->LineTo(area.left, area.bottom);
  dc->MoveTo(area.left, base);
  dc->LineTo(area.right, base);
  dc->SelectObject(&wavePen);
  // Below half a pixel per point, at least two points fall on one pixel, and the block drawing
  // saves line calls without losing extremes.
  const bool fast = shownSpacing() < 0.5;
  for (const Curve& c : curves()) {
    if (fast)
      drawCurveFast(dc, c, area.left, area.right, static_cast<double>(baseline));
    else
      drawCurve(dc, c, area.left, area.right, static_cast<double>(baseline), true, area);
  }
}

void CWaveFreqDataDraw02Overlay::overlayInfo(CDC* dc, CRect area) {
  if (!namesOn || !trial) return;
  const CString name = trial->getTrialName();
  // An empty name has nothing to write and would make the division by its length below fail.
  if (name.GetLength() == 0) return;
  Selection sel(dc, &wavePen, &font, textColour, textBkColour);
  const CSize ext = dc->GetTextExtent(name);
  const int w = ext.cx / name.GetLength();
  // Keeps the end of a long name. The number of characters is twice the mean character width in
  // pixels: a name of 20 characters that is 120 pixels wide has a mean of 6 and keeps its last 12
  // characters.
  const int keep = std::min(name.GetLength(), 2 * std::max(w, 0));
  dc->TextOut(area.left - static_cast<int>(nameWidth), toInt(static_cast<double>(baseline) - ext.cy / 2),
              name.Right(keep));
}

int CWaveFreqDataDraw02Overlay::drawOverlay(CDC* dc, CRect area) {
  const int found = updateMEGData();
  if (!found || !dc) return found;
  overlayCurves(dc, area);
  overlayInfo(dc, area);
  return 1;
}

// ---- Columns ----

int CWaveFreqDataDraw03Column::columnLayout(CRect r) {
  // Derives row height, visible rows and column width from the rectangle, and stores them for
  // columnArea, the row functions and the mouse tests. It must therefore run before these are used
  // for a new rectangle. Channels with data are counted whether shown or hidden.
  if (!trial) return 0;
  channelsWithData = 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i)
    if (CMDChannelqv* c = trial->getChannel(i))
      if (c->getFreqChnl(false, kind)) ++channelsWithData;
  const int columns = std::max(displayColumns, 1);
  // Rounded up, so 10 channels in 3 columns make 4 rows. The minimum of 1 keeps the range valid
  // for the clamp of visibleRows below, whose upper limit this is.
  channelsPerColumn = std::max((channelsWithData + columns - 1) / columns, 1);
  const INT64 space = r.bottom - r.top - nameHeight - bottomMargin;
  rowHeight = static_cast<int>(space / (channelsPerColumn + 1));
  // Rows closer than a text line run into one band: they keep a line apart, as many as fit
  // above the frequency axis, and the rows that do not fit are scrolled to.
  if (rowHeight < minimumRowHeight()) {
    // For example, 60 channels in one column with 500 pixels of space would get 8 pixels each.
    // With a text height of 12 the minimum is 16, so rows are 16 high and (500 - 12) / 16 - 1 = 29
    // of them are visible.
    rowHeight = minimumRowHeight();
    visibleRows = std::clamp(static_cast<int>((space - nameHeight) / rowHeight) - 1, 1, channelsPerColumn);
  } else {
    visibleRows = channelsPerColumn;
  }
  // Limited again at each layout, since a scroll position from a smaller window can lie too far
  // down once more rows fit.
  firstRow = std::clamp(firstRow, 0, lastFirstRow());
  // Each column gives up its name bar and gap: 900 pixels in 3 columns, with a bar of 60 and a gap
  // of 10, leave 230 for the curves.
  columnWidth = static_cast<int>((r.right - r.left) / columns - nameWidth - columnGap);
  return 1;
}

int CWaveFreqDataDraw03Column::minimumRowHeight() const {
  return static_cast<int>(std::clamp<INT64>(nameHeight, 1, 1000)) + 4;
}

// The curve area of column c, to the right of its name bar. With the bar 60, the curves 230 and
// the gap 10, column 1 runs from 360 to 590 when left is 0. It relies on the columnWidth of the
// latest layout.
CRect CWaveFreqDataDraw03Column::columnArea(int c, int left, CRect r) const {
  const int l = static_cast<int>(left + nameWidth + c * (nameWidth + columnWidth + columnGap));
  return CRect(l, r.top, l + columnWidth, r.bottom);
}

// Gives drawing and mouse handling the same rectangles for the current mode. In mode 2 the overlay
// takes one share of the width and the columns the others: 900 pixels with 2 columns give an
// overlay up to 300 and columns from there on.
CWaveFreqDataDraw03Column::Areas CWaveFreqDataDraw03Column::drawnAreas(CRect rect, bool layout) {
  Areas a;
  if (displayMode == 0) {
    a.overlayShown = true;
    a.overlay = rect;
    a.overlay.left += static_cast<int>(std::clamp<INT64>(nameWidth, 0, 100000));
    return a;
  }
  if (displayMode == 1) {
    // The columns count from 0 whatever the rectangle's left edge.
    a.part = rect;
  } else {
    const int w = rect.right / (displayColumns + 1);
    a.overlayShown = true;
    a.overlay = CRect(rect.left, rect.top, w, rect.bottom);
    a.columnsLeft = w;
    a.part = CRect(w, rect.top, rect.right, rect.bottom);
  }
  // Without a new layout, the sizes of the last one are used again and counted as laid out. This
  // suits a caller that only wants the areas already on the screen.
  a.laidOut = layout ? columnLayout(a.part) != 0 : true;
  for (int c = 0; c < displayColumns; ++c) a.columns.push_back(columnArea(c, a.columnsLeft, a.part));
  return a;
}

void CWaveFreqDataDraw03Column::drawColumns(CDC* dc, int left, CRect r, bool fast) {
  const int current = trial ? trial->getCurntChnlIndx() : -1;
  CPen* old = dc->SelectObject(&wavePen);
  ColumnSlots walk{channelsPerColumn};
  for (const Curve& c : curves()) {
    // The slot is taken before the row is tested, because a row scrolled out of view still
    // occupies its place. Skipping first would move later curves into wrong rows.
    const auto [row, column] = walk.next();
    if (!rowShown(row)) continue;
    const CRect area = columnArea(column, left, r);
    dc->SelectObject(c.channel == current && highlightOn ? &highlightPen : &wavePen);
    if (fast)
      drawCurveFast(dc, c, area.left, curvesRight(area), rowBaseline(row));
    else
      drawCurve(dc, c, area.left, curvesRight(area), rowBaseline(row), false, area);
  }
  dc->SelectObject(old);
}

void CWaveFreqDataDraw03Column::drawBaselines(CDC* dc, int left) {
  if (!baselinesOn || !data) return;
  CPen* old = dc->SelectObject(&axisPen);
  const int rows = data->getTotalChnl_Visible(true);
  // Only the horizontal extent of the column areas is needed here, so top and bottom stay 0.
  CRect r(left, 0, left, 0);
  ColumnSlots walk{channelsPerColumn};
  for (int k = 0; k < rows; ++k) {
    const auto [row, column] = walk.next();
    if (!rowShown(row)) continue;
    const CRect area = columnArea(column, left, r);
    dc->MoveTo(area.left, rowBaseline(row));
    dc->LineTo(curvesRight(area), rowBaseline(row));
  }
  dc->SelectObject(old);
}

// Writes one text per visible curve at its row's baseline. The callback returns the text and sets
// its x position; an empty text is left out. The caller must have checked that trial is not null.
// The current channel is written in red whether or not highlighting of its curve is on.
template <class Text>
void CWaveFreqDataDraw03Column::drawRowTexts(CDC* dc, Text text) {
  Selection sel(dc, &wavePen, &font, textColour, textBkColour);
  const int current = trial->getCurntChnlIndx();
  ColumnSlots walk{channelsPerColumn};
  for (const Curve& c : curves()) {
    const auto [row, column] = walk.next();
    if (!rowShown(row)) continue;
    int x = 0;
    const CString t = text(c, column, x);
    if (t.GetLength() == 0) continue;
    dc->SetTextColor(c.channel == current ? RGB(255, 0, 0) : textColour);
    dc->TextOut(x, rowBaseline(row), t);
  }
}

void CWaveFreqDataDraw03Column::drawNames(CDC* dc, int left) {
  if (!namesOn || !trial) return;
  drawRowTexts(dc, [&](const Curve& c, int column, int& x) {
    // getSampleID4Mouse tests clicks on names with this same expression, so a change here has to
    // be made there as well.
    x = static_cast<int>(left + column * (columnWidth + nameWidth + columnGap));
    return trial->getChannelName(c.channel);
  });
}

void CWaveFreqDataDraw03Column::drawValues(CDC* dc, int left) {
  if (!valuesOn || !trial) return;
  // A width too small for a value is raised to 40. fitToData applies the same rule, so a fit made
  // before the first drawing reserves the same room.
  if (valueWidth <= 36) valueWidth = 40;
  drawRowTexts(dc, [&](const Curve& c, int column, int& x) {
    // The channel and its data need no null test, as curves() lists only channels that have both.
    CMDChannelqv* ch = trial->getChannel(c.channel);
    auto* f = static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(false, kind));
    // The values are those at this viewer's own selection, the one its line shows: the dataset's
    // wave-analysis selection is another window's (time) selection, so its values would be read
    // at a point the line does not mark.
    const double v = f->getSelectV(dataPart, selectFirst);
    // Written in the channel's own unit: "fT" on every channel would name an EEG channel's
    // microvolts (or a CTF channel's counts) femtotesla. Phases have no unit.
    const CString text = wave2d::resultValueText(ch, v, dataPart != 3, dataPart == 2);
    // Right-aligned by the reserved width: with a name bar of 60, curves 230 wide and a value
    // width of 40, the text of the first column starts at 256, inside the curve area that ends at
    // 290.
    x = static_cast<int>(left + column * (columnWidth + columnGap + nameWidth) + nameWidth + columnWidth - valueWidth +
                         6);
    return text;
  });
}

// ---- Sweep ----

int CWaveFreqDataDraw04Movie::initWaveFormMovie(CDC*, CRect rect) {
  if (!updateMEGData() || !columnLayout(rect)) return 0;
  // One entry per channel, holding the pixel offset last drawn. It is indexed by channel and not
  // by row, so hiding or scrolling rows does not mix up the curves. A negative count would become
  // a huge size, hence the maximum with 0.
  sweepBuffer.assign(static_cast<size_t>(std::max(trial->getTotalChannel(), 0)), 0.0);
  sweepStep = 0;
  return 1;
}

// Draws one step of a sweep per call: in column mode each visible curve gains a short segment from
// its previous offset to the new one, and then the step advances. Sweep position and offsets live
// in the object between calls. The result is the index of the point reached.
unsigned CWaveFreqDataDraw04Movie::drawWaveFormMovie(CDC* dc, CRect rect) {
  if (!dc || !updateMEGData()) return 0;
  const INT64 n = reference->m_nFreq;
  CPen* old = dc->SelectObject(&wavePen);
  columnLayout(rect);
  // The buffer follows the trial's channel count (a sweep not started, or a changed trial).
  if (sweepBuffer.size() != static_cast<size_t>(std::max(trial->getTotalChannel(), 0)))
    sweepBuffer.assign(static_cast<size_t>(std::max(trial->getTotalChannel(), 0)), 0.0);
  const double sp = shownSpacing();
  double xs = rect.left + nameWidth + static_cast<double>(sweepStep) * sp;
  // The sweep has reached the right end of the column, so it returns to the left and turns the
  // page by the points that one column holds: 230 pixels at spacing 0.5 are 460 points. Past the
  // last frequency it begins again at point 0.
  if (xs >= rect.left + nameWidth + columnWidth) {
    sweepStep = 0;
    xs = rect.left + nameWidth;
    firstPoint += static_cast<INT64>(columnWidth / sp);
    if (firstPoint >= n) firstPoint = 0;
    drawNames(dc, rect.left);
    drawValues(dc, rect.left);
  }
  drawBaselines(dc, rect.left);
  for (int c = 0; c < displayColumns; ++c) drawTimeDmnScaleBar(dc, columnArea(c, rect.left, rect));
  INT64 idx = sweepStep + firstPoint;
  if (idx >= n) {
    firstPoint = 0;
    idx = sweepStep;
  }
  if (displayMode == 1) {
    ColumnSlots walk{channelsPerColumn};
    int cleared = -1;
    for (const Curve& c : curves()) {
      const auto [row, column] = walk.next();
      if (!rowShown(row)) continue;
      const CRect area = columnArea(column, rect.left, rect);
      const int x = toInt(std::trunc(area.left + static_cast<double>(sweepStep) * sp));
      // Done at the first visible row of a column only: the strip just ahead of the sweep is wiped
      // over the full height, and wiping again for a later row would erase segments drawn a moment
      // before.
      if (cleared != column) {
        dc->FillSolidRect(x + 1, rect.top, 2, rect.bottom, RGB(255, 255, 255));
        cleared = column;
      }
      const double y0 = rowBaseline(row);
      // A curve shorter than the reference is continued as 0 instead of being read past its end.
      const double value = idx < c.count ? c.values[idx] : 0.0;
      const double offset = std::trunc(shownAmpScale() * value);
      double& previous = sweepBuffer[static_cast<size_t>(c.channel)];
      dc->MoveTo(x, toInt(y0 - previous));
      dc->LineTo(x + 1, toInt(y0 - offset));
      previous = offset;
    }
    ++sweepStep;
  }
  dc->SelectObject(old);
  return static_cast<unsigned>(std::max<INT64>(idx, 0));
}

// ---- Archive ----

int CWaveFreqDataDraw09File::serializeqv(CArchive& ar) {
  // Writing and reading must keep the same fields, widths and order, or the values shift on
  // loading. The amplitude scale and the selection are not part of the record, so loading leaves
  // them unchanged.
  if (ar.IsStoring()) {
    ar << CString("VIRTSNSWAVEDRAW") << static_cast<INT32>(20120214) << static_cast<INT32>(formatWord)
       << static_cast<INT32>(displayMode) << static_cast<INT32>(textBkColour) << static_cast<INT32>(textColour);
    // These seven are read back by position into v[0] to v[6] below, so a change of order has to
    // be made in both places.
    for (INT64 v : {columnGap, bottomMargin, nameWidth, nameHeight, baseline, gridStep, majorGridSpacing}) ar << v;
    ar << static_cast<INT32>(displayColumns) << static_cast<INT32>(spareWord) << static_cast<INT64>(firstPoint)
       << pointSpacing << static_cast<INT32>(baselinesOn) << static_cast<INT32>(namesOn)
       << static_cast<INT32>(firstFitPending);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("VIRTSNSWAVEDRAW")) {
    AfxMessageBox("Virtual sensor wave draw file is corrupted or wrong!");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  if (version != 20120214) {
    AfxMessageBox("Wrong draw wave file format!!?");
    return 0;
  }
  // Everything is read into locals first, so a read that ends in an exception or fails a range
  // check leaves the drawer as it was.
  INT32 format = 0, mode = 0, back = 0, text = 0, columns = 0, spare = 0, lines = 0, names = 0, fit = 0;
  INT64 v[7] = {};
  INT64 first = 0;
  double spacing = 0;
  ar >> format >> mode >> back >> text;
  for (INT64& x : v) ar >> x;
  ar >> columns >> spare >> first >> spacing >> lines >> names >> fit;
  // Pixel sizes beyond 2^31, a first point beyond 2^53 or an unknown mode are no display's.
  constexpr INT64 px = INT64{1} << 31;
  for (INT64 x : v)
    if (x < -px || x > px) return 0;
  // Up to 2^53 a double holds each whole number exactly, which matters because the drawing
  // computes with the first point as a double.
  if (mode < 0 || mode > 2 || first < 0 || first > (INT64{1} << 53)) return 0;
  // Read whole: take it over.
  formatWord = format;
  displayMode = static_cast<unsigned>(mode);
  textBkColour = static_cast<COLORREF>(back);
  textColour = static_cast<COLORREF>(text);
  columnGap = v[0];
  bottomMargin = v[1];
  nameWidth = v[2];
  nameHeight = v[3];
  baseline = v[4];
  gridStep = v[5];
  majorGridSpacing = v[6];
  displayColumns = std::clamp(columns, 1, 7);
  spareWord = spare;
  firstPoint = first;
  // Taken over unchecked, since shownSpacing makes any value usable when it is read.
  pointSpacing = spacing;
  baselinesOn = lines;
  namesOn = names;
  firstFitPending = fit;
  return 1;
}

// ---- Drawing and pointer ----

int CWaveFreqDataDrawqv::draw(CDC* dc, CRect rect, CArrayMEDataSetqv* list) {
  // Paints background, grid and axis, curves and texts, with the selection after the curves of its
  // area because it inverts what lies below it. Without frequency data the call still clears the
  // rectangle and returns 1; only a missing DC gives 0.
  if (!dc) return 0;
  datasets = list;
  const int found = updateMEGData();
  dc->FillSolidRect(&rect, backgroundColour);
  const bool fast = shownSpacing() < 0.5;
  if (displayMode == 0) {
    const CRect area = drawnAreas(rect, false).overlay;
    drawTimeDmnScaleBar(dc, area);
    CFreqDataTrialqv* h = header();
    // For part 2, which fitToData treats as having no negative values, the axis lies one grid step
    // below the baseline. Otherwise it lies near the bottom with room for ticks and labels: a
    // bottom of 600, text 14 high and a grid step of 10 give 576.
    const int y = dataPart == 2 ? toInt(static_cast<double>(baseline + gridStep))
                                : area.bottom - dc->GetTextExtent(frequencyText(h ? h->m_sampleRate / 2 : 0)).cy -
                                      static_cast<int>(gridStep);
    drawXfreqScale(dc, area.left, area.right, y);
    if (found) {
      overlayCurves(dc, area);
      overlayInfo(dc, area);
    }
    drawSelectLineTime(dc, area);
  } else if (displayMode == 1) {
    if (!found) return 1;
    const Areas a = drawnAreas(rect, true);
    if (!a.laidOut) return 1;
    drawBaselines(dc, a.columnsLeft);
    drawNames(dc, a.columnsLeft);
    drawValues(dc, a.columnsLeft);
    for (const CRect& area : a.columns) drawTimeDmnScaleBar(dc, area);
    CFreqDataTrialqv* h = header();
    const int textH = dc->GetTextExtent(frequencyText(h ? h->m_sampleRate / 2 : 0)).cy;
    for (const CRect& area : a.columns)
      drawXfreqScale(dc, area.left, curvesRight(area), rect.bottom - static_cast<int>(gridStep) - textH);
    drawColumns(dc, a.columnsLeft, a.part, fast);
    for (const CRect& area : a.columns) drawSelectLineTime(dc, area);
  } else {
    // The column layout needs a trial, so it is requested only when data were found. Without data,
    // the overlay's grid is still drawn and the columns are left out further down.
    const Areas a = drawnAreas(rect, found != 0);
    drawTimeDmnScaleBar(dc, a.overlay);
    if (found) {
      overlayCurves(dc, a.overlay);
      overlayInfo(dc, a.overlay);
    }
    drawSelectLineTime(dc, a.overlay);
    if (!found || !a.laidOut) return 1;
    drawBaselines(dc, a.columnsLeft);
    drawNames(dc, a.columnsLeft);
    drawValues(dc, a.columnsLeft);
    drawColumns(dc, a.columnsLeft, a.part, false);
    for (const CRect& area : a.columns) {
      drawTimeDmnScaleBar(dc, area);
      drawSelectLineTime(dc, area);
    }
  }
  return 1;
}

int CWaveFreqDataDrawqv::autoFitView(CRect rect, CArrayMEDataSetqv* list, bool fitX, bool fitY) {
  datasets = list;
  if (!updateMEGData()) return 0;
  CFreqDataTrialqv* h = header();
  if (!h || h->m_halfSize < 2) return 0;
  const double n = static_cast<double>(h->m_halfSize);
  if (displayMode == 0) {
    // Spreads the points up to half the sampling rate over the width: 1024 pixels and 512 points
    // give 2 pixels per point.
    if (fitX) pointSpacing = static_cast<float>(rect.Width() / n);
    // The first fit centres the baseline even when fitY is off, and then clears the flag, so later
    // calls move it only on request.
    if (firstFitPending) {
      firstFitPending = 0;
      baseline = static_cast<INT64>(rect.Height() * 0.5);
      return 1;
    }
    if (fitY) baseline = rect.Height() / 2;
    return 1;
  }
  if (fitX) pointSpacing = static_cast<float>(rect.Width() / (displayColumns * n));
  if (fitY) baseline = rect.Height() / 2;
  return 1;
}

// Chooses spacing and amplitude scale from the data, after subtracting name bars and the value
// column, which autoFitView does not do. In overlay mode, a rectangle of 800 by 400 with a name
// bar of 60 gives a span of 740 and a room of 180. A result of 0 means that nothing could be
// fitted.
int CWaveFreqDataDrawqv::fitToData(CRect rect) {
  if (!updateMEGData()) return 0;
  CFreqDataTrialqv* h = header();
  if (!h || h->m_halfSize < 2 || rect.Width() <= 0 || rect.Height() <= 0) return 0;
  const INT64 n = h->m_halfSize;
  // The span of the curves and the height a curve may take.
  double span = 0, room = 0;
  const bool signedPart = dataPart != 2;
  if (displayMode == 0) {
    span = static_cast<double>(rect.Width() - std::clamp<INT64>(nameWidth, 0, rect.Width() - 1));
    room = rect.Height() * 0.45;  // the baseline lies in the middle
  } else {
    CRect part = rect;
    if (displayMode == 2) part.left = rect.right / (displayColumns + 1);
    // The layout must come first, because the span and the room are taken from its column width
    // and row height.
    if (!columnLayout(part)) return 0;
    // The value column takes its width as its first drawing does.
    if (valuesOn && valueWidth <= 36) valueWidth = 40;
    span = static_cast<double>(columnWidth - (valuesOn ? valueWidth : 0));
    // Signed values need room on both sides of the baseline, so they get just under half a row;
    // part 2 rises to one side and may use most of it.
    room = rowHeight * (signedPart ? 0.45 : 0.8);
  }
  if (span < 1) return 0;
  firstPoint = 0;
  // Point n is the highest frequency (half the sampling rate): it ends the span.
  pointSpacing = std::clamp(span / static_cast<double>(n), 1e-6, 1e6);
  // The largest value of each channel over the points shown, without the constant term, which
  // an offset makes larger than every other.
  std::vector<double> largest;
  for (const Curve& c : curves()) {
    double m = 0;
    for (INT64 k = dataPart == 3 ? 0 : 1; k <= std::min(n, c.count - 1); ++k)
      if (std::isfinite(c.values[k])) m = std::max(m, std::abs(c.values[k]));
    // Channels that are zero throughout are left out, which also keeps the division below away
    // from 0.
    if (m > 0) largest.push_back(m);
  }
  if (largest.empty()) return 1;
  std::sort(largest.begin(), largest.end());
  // Takes the value nine tenths of the way up the sorted list, so that a few very strong channels
  // do not flatten the others. With 10 channels this is index 8, the second largest; with one
  // channel it is index 0.
  const double typical = largest[(largest.size() - 1) * 9 / 10];
  // A room of 180 pixels and a typical value of 60 give 3 pixels per unit.
  ampScale = std::clamp(room / typical, 1e-6, 1e6);
  return 1;
}

namespace {

// The point under x in a curve area that holds it (x strictly inside): x - left, at least 0.
bool pointIn(const CRect& area, INT64 x, double spacing, INT64 first, INT64& index) {
  // Both edges are excluded. For an area from 100 to 400, x 150, spacing 2 and first point 10, the
  // index is 50 / 2 + 10 = 35.
  if (!(area.left < x && x < area.right)) return false;
  const double px = std::max(static_cast<double>(x - area.left), 0.0);
  index = static_cast<INT64>(std::trunc(px / spacing + static_cast<double>(first)));
  return true;
}

}  // namespace

// Clicks map through the areas the drawing lays out: slots counted from the rectangle's left
// edge would put the columns beside an overlay off by the overlay's and a name's width, so a
// click on a drawn curve would give another point.
INT64 CWaveFreqDataDrawqv::pointUnder(INT64 x, const Areas& a, bool& inColumn) {
  const double sp = shownSpacing();
  inColumn = false;
  if (displayMode == 0) {
    // Left of the area is its first point, right of the rectangle its last pixel.
    double px = std::max(static_cast<double>(x - a.overlay.left), 0.0);
    if (px > a.overlay.right) px = a.overlay.right - 1;
    return static_cast<INT64>(std::trunc(px / sp + static_cast<double>(firstPoint)));
  }
  INT64 index = 0;
  // The overlay is tested before the columns, and a hit there leaves inColumn false. A miss
  // everywhere returns 0, which is also a valid index, so a caller that must tell the two apart
  // needs inColumn.
  if (a.overlayShown && pointIn(a.overlay, x, sp, firstPoint, index)) return index;
  for (const CRect& area : a.columns)
    if (pointIn(area, x, sp, firstPoint, index)) {
      inColumn = true;
      return index;
    }
  return 0;
}

INT64 CWaveFreqDataDrawqv::setMarkPt4Mouse(INT64 x, CRect rect) {
  bool inColumn = false;
  // No new layout is made, so the click is matched to the column sizes computed last.
  return pointUnder(x, drawnAreas(rect, false), inColumn);
}

// The meaning of the result depends on status: with 1 it is a frequency point, with 2 a channel
// index. In mode 2 and on a miss status is not written, so the caller has to set it beforehand.
INT64 CWaveFreqDataDrawqv::getSampleID4Mouse(CDC*, CPoint pt, CRect rect, int& status) {
  if (!updateMEGData()) return 0;
  const Areas a = drawnAreas(rect, true);
  bool inColumn = false;
  const INT64 index = pointUnder(pt.x, a, inColumn);
  if (displayMode == 2) return index;
  if (displayMode == 0 || inColumn) {
    status = 1;
    return index;
  }
  // A channel's name, where drawNames writes it: from the column's left edge, the name bar
  // wide, from the row's baseline down to the next row.
  ColumnSlots walk{channelsPerColumn};
  for (const Curve& c : curves()) {
    const auto [row, column] = walk.next();
    if (!rowShown(row)) continue;
    const double refX = a.columnsLeft + column * (columnWidth + nameWidth + columnGap);
    const double dy = pt.y - rowBaseline(row);
    if (dy >= 0 && dy <= rowHeight && pt.x >= refX && pt.x - refX <= nameWidth) {
      // A click on a name also makes that channel the current one, which the next drawing shows in
      // red.
      trial->setCurrentChannel(c.channel);
      status = 2;
      return c.channel;
    }
  }
  return 0;
}

// Tested against the selection the line is drawn from (this drawer's), not the dataset's
// wave-analysis selection, which would hit a line that is not on the screen.
int CWaveFreqDataDrawqv::isSelectLine(INT64 x, CRect rect) {
  if (!updateMEGData()) return 0;
  const Areas a = drawnAreas(rect, true);
  auto hits = [&](const CRect& area) {
    int px1 = 0, px2 = 0;
    bool single = false;
    if (!selectionPixels(area, px1, px2, single)) return false;
    // A single line is hit up to 2 pixels to either side, since one pixel is hard to meet with the
    // mouse. A range is hit strictly between its ends.
    return single ? std::abs(x - px1) < 3 : px1 < x && x < px2;
  };
  if (a.overlayShown && hits(a.overlay)) return 1;
  // After a failed layout the column areas rest on old sizes and are not tested.
  if (displayMode != 0 && !a.laidOut) return 0;
  for (const CRect& area : a.columns)
    if (hits(area)) return 1;
  return 0;
}

int CWaveFreqDataDrawqv::setShowLatencyX(double) { return updateMEGData() ? static_cast<int>(firstPoint) : 0; }
