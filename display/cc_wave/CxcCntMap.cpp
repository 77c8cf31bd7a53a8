// The cross-channel map controls: data access, links, small waves, sensors, labels, picking,
// the info texts and the paint.
#include "display/cc_wave/CxcCntMap.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_wave/CxcLinkGraph.h"
#include "display/cc_wave/CxcMapWindow.h"

#include <algorithm>
#include <cmath>

// Draws one class of cross-channel coherence data as a sensor map in a memory picture and copies
// it to the window. paintCxcCntMap refreshes the data set and trial, then drawToMemory sets the
// scales and lets displayMode choose links, small waves or the contour field, with sensors and
// texts on top. The steps share the scales and buffer size, so picking matches the picture only
// after a paint has set them. The MEG and EEG classes run the same base code, and channelKind 1
// selects the EEG plane.
IMPLEMENT_DYNAMIC(CStatCxcCntMapCommon, CStatic)
IMPLEMENT_DYNAMIC(CStatMEGCClCntMap, CStatCxcCntMapCommon)
IMPLEMENT_DYNAMIC(CStatMEGCClCntMap02Coherence, CStatMEGCClCntMap)
IMPLEMENT_DYNAMIC(CStatMEGCClCntMap03Waveform, CStatMEGCClCntMap02Coherence)
IMPLEMENT_DYNAMIC(CStatMEGCClCntMap04Grid, CStatMEGCClCntMap03Waveform)
IMPLEMENT_DYNAMIC(CStatMEGCClCntMap06Field, CStatMEGCClCntMap04Grid)
IMPLEMENT_DYNAMIC(CStatMEGCClCntMap07Lines, CStatMEGCClCntMap06Field)
IMPLEMENT_DYNAMIC(CStatMEGCClCntMapqv, CStatMEGCClCntMap07Lines)
IMPLEMENT_DYNAMIC(CStatEEGCxcCntMap, CStatCxcCntMapCommon)
IMPLEMENT_DYNAMIC(CStatEEGCxcCntMap02Coherence, CStatEEGCxcCntMap)
IMPLEMENT_DYNAMIC(CStatEEGCxcCntMap03Waveform, CStatEEGCxcCntMap02Coherence)
IMPLEMENT_DYNAMIC(CStatEEGCxcCntMap04Grid, CStatEEGCxcCntMap03Waveform)
IMPLEMENT_DYNAMIC(CStatEEGCxcCntMap06Field, CStatEEGCxcCntMap04Grid)
IMPLEMENT_DYNAMIC(CStatEEGCxcCntMap07Line, CStatEEGCxcCntMap06Field)
IMPLEMENT_DYNAMIC(CStatEEGCxcCntMapqv, CStatEEGCxcCntMap07Line)

namespace {

// Clamps before the cast, because converting a double outside the int range is undefined in C++.
// NaN passes through std::clamp unchanged, so it is turned into lo first.
int heldInt(double v, int lo, int hi) {
  if (std::isnan(v)) return lo;
  return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace

CStatCxcCntMapCommon::CStatCxcCntMapCommon(int kind) : channelKind(kind) {
  linkPen.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  positiveLinkPen.CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  negativeLinkPen.CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
  colorLinkPen.CreatePen(PS_SOLID, 2, RGB(255, 255, 0));
  contourDashPen.CreatePen(PS_DASH, 1, RGB(0, 0, 0));
  contourSolidPen.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  contourRedPen.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  contourBluePen.CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  contourDarkBluePen.CreatePen(PS_SOLID, 1, RGB(0, 0, 239));
  // Owned by the map and deleted in the destructor after the memory picture has been released.
  labelFont = new CFont;
  labelFont->CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, CString("Arial"));
}

CStatCxcCntMapCommon::~CStatCxcCntMapCommon() {
  releaseMemory();
  delete fieldHeader;
  delete labelFont;
  contourLines._clean();
  grid.cleanDataGridRect();
  grid.cleanSnsrLoc2D();
}

// drawToMemory keeps an existing picture and its size, so a changed client size takes effect only
// after this call.
void CStatCxcCntMapCommon::releaseMemory() {
  cxcmapwnd::releaseMemoryPicture(memBitmap, memDC);
}

// The index -1 asks for the current session and trial. The pointers are borrowed and can go stale
// when the selection changes, so they are fetched again here; without a data set both become null.
int CStatCxcCntMapCommon::takeCurrentTrial() {
  dataSet = dataSets ? dataSets->getSessionData(-1) : nullptr;
  trial = dataSet ? dataSet->getTrialqv(-1) : nullptr;
  return trial ? 1 : 0;
}

int CStatCxcCntMapCommon::checkCurrentTrial() {
  if (!takeCurrentTrial()) return 0;
  // An EEG map does not lay out its plane here; drawToMemory does it through initSensorLocations
  // when the extent is missing.
  if (channelKind == 0) checkSensorPlane2D(channelKind);
  return 1;
}

// A result of 1 means the plane was already done or a layout was tried; drawToMemory tests the
// done flag and the extent itself before it relies on them.
int CStatCxcCntMapCommon::checkSensorPlane2D(int kind) {
  if (!trial || !dataSet) return 0;
  const bool eeg = kind == 1;
  if (eeg ? trial->isEegElectrod2dPlaneDone() : trial->isMegSnsr2dPlaneDone()) return 1;
  const int n = trial->getTotalChannel();
  if (n <= 0) return 0;
  std::vector<int> use(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) use[static_cast<size_t>(i)] = dataSet->isGoodChnl4Alltrials(i) ? 1 : 0;
  if (eeg) {
    trial->getMeasureEegElctDimension();
    if (trial->projectEegMeasureSns3Dto2Dpro(n, use.data())) trial->scanEegMeasureSns2Dsz(projectionSize);
  } else {
    trial->getMeasureMegCoilADimension();
    if (trial->projectMegMeasureSns3Dto2Dpro(n, use.data())) trial->scanMegMeasureSns2Dsz(projectionSize);
  }
  return 1;
}

// Gives null while the data set is processing, without a trial or coherence face, or for a class
// outside 0 to 2. Callers take null as nothing to draw.
CSnsCohDataqv* CStatCxcCntMapCommon::classData() const {
  // Data a worker is rebuilding is not read.
  if (dataSet && dataSet->getProcessing()) return nullptr;
  CSnsCohFaceqv* face = trial ? trial->getCoherenceFaceqvTime(false) : nullptr;
  return face && dataClass >= 0 && dataClass <= 2 ? face->cohData[dataClass] : nullptr;
}

CString CStatCxcCntMapCommon::graphTheoryReport(bool useThreshold, bool precise, bool activeOnly, int& total) {
  total = 0;
  // The report can be asked for without a paint before it, so the trial is fetched anew.
  if (!takeCurrentTrial()) return CString("No Data");
  CSnsCohDataqv* data = classData();
  if (data) dataName = data->name;
  // The link graph takes the kind as 1 or 2, so channelKind 1 (EEG) is passed as 2 and everything
  // else as 1.
  return CCxcLinkGraph::graphTheoryReport(trial, data, channelKind == 1 ? 2 : 1, linkThreshold, useThreshold, precise,
                                          activeOnly, total);
}

// Cuts the selection to the data, with both ends inclusive. With 10 time points, a selection of -3
// to 20 becomes 0 to 9, while one starting at 12 gives b = 12 and e = 9 and so false.
bool CStatCxcCntMapCommon::window(const CSnsCohDataqv& data, INT64& b, INT64& e) const {
  b = std::max<INT64>(data.selectStart, 0);
  e = std::min<INT64>(data.selectEnd, data.timeTotal - 1);
  return e >= b;
}

// Signed mean over the selected window. An empty window or a cell without data gives 0.0, which
// still passes a link threshold of 0.
double CStatCxcCntMapCommon::windowMean(const CSnsCohDataqv& data, INT64 row, INT64 col) const {
  INT64 b = 0, e = 0;
  if (!window(data, b, e)) return 0.0;
  const CWavChnlChnlDataqv* cell = data.cellAt(row, col);
  if (!cell || !cell->data) return 0.0;
  // A cell may hold fewer points than timeTotal. With 8 points and a window of 5 to 9, the mean is
  // taken over 5 to 7 and divided by 3.
  e = std::min<INT64>(e, cell->count - 1);
  if (e < b) return 0.0;
  double sum = 0.0;
  for (INT64 t = b; t <= e; ++t) sum += cell->data[t];
  return sum / static_cast<double>(e - b + 1);
}

// Serves as the filter in the drawing and picking loops: an index out of range or a channel of the
// other kind gives null, and the loop skips it.
CMDChannelqv* CStatCxcCntMapCommon::measuringChannel(INT64 index, int kind) const {
  if (!trial || index < 0 || index >= trial->getTotalChannel()) return nullptr;
  CMDChannelqv* ch = trial->getChannel(static_cast<int>(index));
  if (!ch) return nullptr;
  return (kind == 1 ? ch->isEEGMeasureChannel() : ch->isMEGMeasureChannel()) ? ch : nullptr;
}

// The coordinates follow channelKind while measuringChannel filters by the kind passed in, so
// callers must pass the same kind, as drawToMemory does.
double CStatCxcCntMapCommon::planeX(const CMDChannelqv& ch) const { return channelKind == 1 ? ch.eeg2DX : ch.meg2DX; }
double CStatCxcCntMapCommon::planeY(const CMDChannelqv& ch) const { return channelKind == 1 ? ch.eeg2DY : ch.meg2DY; }

// Plane x 0 lands half a margin from the left edge. With width 400, margin 40 and scaleX 9, x = 10
// gives 90 + 20 = 110, and 400 - 110 = 290 when mirrored. The result stays inside the buffer.
int CStatCxcCntMapCommon::screenX(double x, int mirror) const {
  const int W = std::max(1, bufferWidth);
  // The bound of 2^20 keeps the subtraction for the mirrored case from overflowing.
  int X = heldInt(std::trunc(scaleX * x + frameMargin / 2), -(1 << 20), 1 << 20);
  if (mirror) X = W - X;
  return std::clamp(X, 0, W - 1);
}

// Screen rows grow downward, so y is taken from the height. With height 300, margin 40 and scaleY
// 2, y = 10 gives 300 - (20 + 20) = 260.
int CStatCxcCntMapCommon::screenY(double y) const {
  const int H = std::max(1, bufferHeight);
  return std::clamp(heldInt(std::trunc(H - (scaleY * y + frameMargin / 2)), -(1 << 20), 1 << 20), 0, H - 1);
}

// Visits each channel pair above the diagonal once and calls penOf with the signed mean just
// before drawing its line. The link styles differ only in the pen they select there.
template <class PenOf>
int CStatCxcCntMapCommon::walkLinks(CDC* dc, int mirror, int kind, PenOf penOf) {
  CSnsCohDataqv* data = dc ? classData() : nullptr;
  if (!data || !data->matrices) {
    animationMeans.invalidate();
    return 0;
  }
  // The former pen is selected again on the normal and the exception path, because the colour
  // styles pass a pen local to the caller, which must not be selected when it is destroyed.
  CPen* old = dc->GetCurrentPen();
  try {
    // An animation tick carries the pairs' window sums over from the last tick, which reads a
    // slice or two a pair instead of the whole window; a still picture sums every window afresh.
    if (!animating) animationMeans.invalidate();
    // When update declines, carried stays false and each pair falls back to windowMean.
    const bool carried = animating && animationMeans.update(*data, true, true);
    // The negated test also catches NaN, so both -1 and NaN become 0.
    if (!(linkThreshold >= 0.0)) linkThreshold = 0.0;
    // A limit of 0 is raised to 1, so one qualifying link can still be drawn.
    if (maxLinks < 1) maxLinks = 1;
    linkCount = 0;
    INT64 b = 0, e = 0;
    if (!window(*data, b, e)) return 1;
    const INT64 n = std::min(data->rowTotal, data->columnTotal);
    // The limit keeps the first qualifying pairs in row order, not the strongest. With n = 4 there
    // are at most 6 pairs.
    for (INT64 i = 0; i < n && linkCount < maxLinks; ++i) {
      for (INT64 j = i + 1; j < n && linkCount < maxLinks; ++j) {
        const CWavChnlChnlDataqv& cell = data->matrices[i][j];
        if (!cell.data) continue;
        const double m = carried ? animationMeans.mean(i, j) : windowMean(*data, i, j);
        // Written as a negation so that a NaN mean is skipped as well.
        if (!(std::fabs(m) >= linkThreshold)) continue;
        CMDChannelqv* a = measuringChannel(cell.rowChannel, kind);
        if (!a || cell.colChannel < 0 || cell.colChannel >= trial->getTotalChannel()) continue;
        CMDChannelqv* c = trial->getChannel(static_cast<int>(cell.colChannel));
        if (!c) continue;
        penOf(m);
        dc->MoveTo(screenX(planeX(*a), mirror), screenY(planeY(*a)));
        dc->LineTo(screenX(planeX(*c), mirror), screenY(planeY(*c)));
        ++linkCount;
      }
    }
  } catch (...) {
    dc->SelectObject(old);
    animationMeans.invalidate();
    mapError = CString("Draw sensor error !");
    return 0;
  }
  dc->SelectObject(old);
  return 1;
}

int CStatCxcCntMapCommon::drawLinks(CDC* dc, int, int, int, int, int mirror, int kind) {
  return walkLinks(dc, mirror, kind, [&](double) { dc->SelectObject(&linkPen); });
}

int CStatCxcCntMapCommon::drawLinksBySign(CDC* dc, int, int, int, int, int mirror, int kind) {
  return walkLinks(dc, mirror, kind,
                   [&](double m) { dc->SelectObject(m >= 0.0 ? &positiveLinkPen : &negativeLinkPen); });
}

namespace {

// Entry of a link's magnitude a in a table of `size` entries between the threshold and the top.
int linkColourIndex(double a, double threshold, double top, int size) {
  // Magnitudes at or below the threshold, and NaN, take the first entry.
  if (!(a > threshold)) return 0;
  if (a >= top) return size - 1;
  double range = top - threshold;
  if (range == 0.0) range = 1e-7;
  // With threshold 0.5, top 1.0 and 256 entries, a = 0.75 gives 256 / 0.5 * 0.25 = 128. The clamp
  // keeps rounding from reaching past the table's last entry.
  const double index = std::fabs(size / range * (a - threshold));
  return std::clamp(heldInt(std::trunc(index), 0, size - 1), 0, size - 1);
}

}  // namespace

int CStatCxcCntMapCommon::drawLinksByColor(CDC* dc, int, int, int, int, int mirror, int kind) {
  const DWORD* table = adrColours.contour1024;
  int size = 1024;
  // Table and size have to change together, since linkColourIndex uses size as the bound for
  // reading the table.
  if (linkStyle == 2) table = adrColours.hot256, size = 256;
  if (linkStyle == 3) table = adrColours.contour512, size = 512;
  if (linkStyle == 4) table = adrColours.contour768, size = 768;
  LOGPEN style{};
  // Only the style and width of colorLinkPen are used; the colour comes from the table for each
  // link.
  colorLinkPen.GetLogPen(&style);
  CPen pen;
  return walkLinks(dc, mirror, kind, [&](double m) {
    // linkPen is selected first so that pen is not in use by the device context while CreatePen
    // makes it anew for this link.
    dc->SelectObject(&linkPen);
    pen.CreatePen(static_cast<int>(style.lopnStyle), std::max<int>(1, style.lopnWidth.x),
                  table[linkColourIndex(std::fabs(m), linkThreshold, linkColorTop, size)]);
    dc->SelectObject(&pen);
  });
}

int CStatCxcCntMapCommon::drawLinksBySignColor(CDC* dc, int, int, int, int, int mirror, int kind) {
  const DWORD* low = adrColours.hot768;
  const DWORD* high = adrColours.cold768;
  int size = 768;
  if (linkStyle == 2) low = adrColours.red256, high = adrColours.blue256, size = 256;
  if (linkStyle == 3) low = adrColours.blueRed256, high = adrColours.blueGreen256, size = 256;
  if (linkStyle == 4) low = adrColours.hot256, high = adrColours.cold256, size = 256;
  LOGPEN style{};
  colorLinkPen.GetLogPen(&style);
  CPen pen;
  return walkLinks(dc, mirror, kind, [&](double m) {
    dc->SelectObject(&linkPen);
    // A mean of exactly 0 takes the low table here, whereas drawLinksBySign counts it as positive.
    const DWORD* table = m <= 0.0 ? low : high;
    pen.CreatePen(static_cast<int>(style.lopnStyle), std::max<int>(1, style.lopnWidth.x),
                  table[linkColourIndex(std::fabs(m), linkThreshold, linkColorTop, size)]);
    dc->SelectObject(&pen);
  });
}

// Draws the cells of the current row as small curves, each centred on the sensor of its second
// channel. The current column gets the highlight colour.
int CStatCxcCntMapCommon::drawWaves(CDC* dc, int, int, int, int, int mirror, int kind) {
  CSnsCohDataqv* data = dc ? classData() : nullptr;
  if (!data || !data->matrices || data->rowTotal <= 0) return 0;
  INT64 b = 0, e = 0;
  if (!window(*data, b, e)) return 1;
  const INT64 s = std::clamp<INT64>(data->currentRow, 0, data->rowTotal - 1);
  // A step that is not finite becomes 1.0, and the lower bound keeps the curve running to the
  // right.
  const double step = std::isfinite(waveStepX) ? std::clamp(waveStepX, 1e-6, 1e6) : 1.0;
  const double amp = std::isfinite(waveScaleY) ? std::clamp(waveScaleY, -1e6, 1e6) : 0.001;
  // Half the curve's width in pixels: a window of 0 to 20 with step 2 is 40 pixels wide, so the
  // curve starts 20 pixels left of its sensor.
  const int C = heldInt(std::trunc(static_cast<double>(e - b) * step / 2.0), 0, 1 << 20);
  const int W = std::max(1, bufferWidth);
  CPen normal, highlight;
  normal.CreatePen(PS_SOLID, 1, foreColor);
  highlight.CreatePen(PS_SOLID, 1, highlightColor);
  CPen* old = dc->SelectObject(&normal);
  try {
    for (INT64 i = 0; i < data->columnTotal; ++i) {
      const CWavChnlChnlDataqv& cell = data->matrices[s][i];
      CMDChannelqv* ch = measuringChannel(cell.colChannel, kind);
      if (!ch || !cell.data) continue;
      int X = heldInt(std::trunc(scaleX * planeX(*ch) + frameMargin / 2 - C), -(1 << 20), 1 << 20);
      // Mirrors the sensor's site but not the curve, so time still runs left to right. With W =
      // 400, C = 20 and a sensor at 110, X = 90 becomes 270, and the curve spans 270 to 310 around
      // the mirrored site 290.
      if (mirror) X = W - 2 * C - X;
      X = std::clamp(X, 0, W - 1);
      const int Y = screenY(planeY(*ch));
      dc->SelectObject(i == data->currentColumn ? &highlight : &normal);
      const INT64 last = std::min(e, cell.count - 1);
      for (INT64 k = b; k <= last; ++k) {
        const int x = heldInt(std::trunc(X + static_cast<double>(k - b) * step), -(1 << 20), 1 << 20);
        // Screen y grows downward, so the value is subtracted and, with a positive scale, larger
        // values stand higher.
        const int y = heldInt(std::trunc(Y - cell.data[k] * amp), -(1 << 20), 1 << 20);
        if (k == b)
          dc->MoveTo(x, y);
        else
          dc->LineTo(x, y);
      }
    }
  } catch (...) {
    dc->SelectObject(old);
    mapError = CString("Draw CxC waveform error !");
    return 0;
  }
  dc->SelectObject(old);
  return 1;
}

int CStatCxcCntMapCommon::maskFrame(CDC* dc, int width, int height) {
  if (!dc) return 0;
  const int q = frameMargin / 4;
  // The clip corners lie a quarter margin inside the picture: with margin 40 and a 400 x 300
  // picture they are (10, 290) and (390, 10).
  clipHelper.initDcMemor(width, height, dc, backColor, foreColor);
  clipHelper.transparentClip(q, height - q, width - q, q, dc);
  return 1;
}

int CStatCxcCntMapCommon::drawSensors(int mirror, int kind) {
  // Hidden sensors count as success; 0 is kept for a missing picture or missing data.
  if (!showSensors) return 1;
  CSnsCohDataqv* data = classData();
  if (!memDC || !data || !data->matrices || data->rowTotal <= 0) return 0;
  // The stored row may lie outside the matrix, so it is clamped before it is used as an index.
  const INT64 s = std::clamp<INT64>(data->currentRow, 0, data->rowTotal - 1);
  CPen normal, selected;
  normal.CreatePen(PS_SOLID, 1, foreColor);
  selected.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* old = memDC->SelectObject(&normal);
  for (INT64 i = 0; i < data->columnTotal; ++i) {
    CMDChannelqv* ch = measuringChannel(data->matrices[s][i].colChannel, kind);
    if (!ch) continue;
    const int X = screenX(planeX(*ch), mirror), Y = screenY(planeY(*ch));
    memDC->SelectObject(i == data->currentColumn ? &selected : &normal);
    // AngleArc first draws a line from the current position to the start of the arc. Moving to the
    // point at 0 degrees makes that line vanish.
    memDC->MoveTo(X + sensorSize, Y);
    memDC->AngleArc(X, Y, sensorSize, 0.0f, 360.0f);
  }
  memDC->SelectObject(old);
  return 1;
}

// The first letter picks the column (L, R or other) and the second the row (C, F, O, P or other).
// LC08 gives row 0, column 0. Missing letters count as other, so an empty label is safe to pass.
COLORREF CStatCxcCntMapCommon::labelColour(const CString& label) {
  const char16_t side = label.GetLength() > 0 ? label[0] : u' ';
  const char16_t region = label.GetLength() > 1 ? label[1] : u' ';
  const int column = side == u'L' ? 0 : side == u'R' ? 1 : 2;
  static const COLORREF table[5][3] = {
      {RGB(0, 255, 153), RGB(255, 153, 0), RGB(0, 153, 255)},
      {RGB(125, 0, 122), RGB(125, 255, 204), RGB(0, 204, 255)},
      {RGB(0, 200, 255), RGB(255, 125, 51), RGB(51, 125, 255)},
      {RGB(255, 255, 0), RGB(255, 102, 102), RGB(102, 102, 255)},
      {RGB(0, 255, 0), RGB(255, 0, 0), RGB(0, 0, 255)},
  };
  const int row = region == u'C' ? 0 : region == u'F' ? 1 : region == u'O' ? 2 : region == u'P' ? 3 : 4;
  return table[row][column];
}

int CStatCxcCntMapCommon::drawSensorLabels(int mirror, int kind) {
  if (!showLabels) return 1;
  CSnsCohDataqv* data = classData();
  if (!memDC || !data || !data->matrices || data->rowTotal <= 0) return 0;
  const INT64 s = std::clamp<INT64>(data->currentRow, 0, data->rowTotal - 1);
  const int oldMode = memDC->SetBkMode(TRANSPARENT);
  CFont* oldFont = memDC->SelectObject(labelFont);
  const COLORREF oldText = memDC->GetTextColor();
  for (INT64 i = 0; i < data->columnTotal; ++i) {
    CMDChannelqv* ch = measuringChannel(data->matrices[s][i].colChannel, kind);
    if (!ch) continue;
    const CString name = ch->getSensorTypeName();
    // Keeping the last four characters turns MLC08 into LC08, which puts the side and region
    // letters where labelColour reads them.
    const CString label = name.GetLength() > 4 ? name.Right(4) : name;
    const CSize ext = memDC->GetTextExtent(label);
    memDC->SetTextColor(labelColour(label));
    memDC->TextOut(screenX(planeX(*ch), mirror) - ext.cx / 2, screenY(planeY(*ch)) - ext.cy / 2, label);
  }
  memDC->SetTextColor(oldText);
  memDC->SelectObject(oldFont);
  memDC->SetBkMode(oldMode);
  return 1;
}

int CStatCxcCntMapCommon::drawSelectedChannelName(CDC* dc) {
  if (!dc || !showSensors) return 0;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CFont* oldFont = dc->SelectObject(labelFont);
  const COLORREF oldText = dc->SetTextColor(textColor);
  dc->TextOut(0, 0, selectedName);
  dc->SetTextColor(oldText);
  dc->SelectObject(oldFont);
  dc->SetBkMode(oldMode);
  return 1;
}

int CStatCxcCntMapCommon::drawDataInfo(CDC* dc, CRect client) {
  CSnsCohDataqv* data = classData();
  if (!dc || !data || !showInfo) return 0;
  CString text;
  text.Format("Sns:%I64dx%I64d Tim%I64d Min:%0.3f Mea:%0.3f Max:%0.3f)", data->rowTotal, data->columnTotal,
              data->timeTotal, data->valueMin, data->valueMean, data->valueMax);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CFont* oldFont = dc->SelectObject(labelFont);
  const COLORREF oldText = dc->SetTextColor(textColor);
  dc->TextOut(0, client.Height() - dc->GetTextExtent(text).cy, text);
  dc->SetTextColor(oldText);
  dc->SelectObject(oldFont);
  dc->SetBkMode(oldMode);
  return 1;
}

// Uses the scales and buffer size of the last paint. Returns 1 for a hit and also when sensors are
// hidden, in which case nothing is selected; 0 means no sensor was hit or there is no data.
int CStatCxcCntMapCommon::selectSensorAtPoint(CPoint p, int mirror, int kind) {
  if (!showSensors) return 1;
  CSnsCohDataqv* data = takeCurrentTrial() ? classData() : nullptr;
  if (!data || !data->matrices || data->rowTotal <= 0) return 0;
  const INT64 s = std::clamp<INT64>(data->currentRow, 0, data->rowTotal - 1);
  const int r = sensorSize;
  for (INT64 i = 0; i < data->columnTotal; ++i) {
    CMDChannelqv* ch = measuringChannel(data->matrices[s][i].colChannel, kind);
    if (!ch) continue;
    const int X = screenX(planeX(*ch), mirror), Y = screenY(planeY(*ch));
    // The hit area is an open square: with radius 4 and X = 100, pixels 97 to 103 match. Where
    // squares overlap, the lowest column wins.
    if (X - r < p.x && p.x < X + r && Y - r < p.y && p.y < Y + r) {
      // The choice is stored in the class data, not in the map, so other views of the same data
      // see it too. The current row stays as it was.
      data->currentColumn = i;
      selectedName = ch->getSensorTypeName();
      releaseMemory();
      // Without a window there is nothing to invalidate, so picking also works on a map that has
      // only drawn to memory.
      if (GetSafeHwnd()) Invalidate(FALSE);
      return 1;
    }
  }
  return 0;
}

// Keeps the text in mapError even when there is no picture to write it into.
void CStatCxcCntMapCommon::paintFailure(const CString& text) {
  mapError = text;
  if (memDC) {
    memDC->SetBkMode(TRANSPARENT);
    memDC->SetTextColor(RGB(255, 0, 0));
    memDC->TextOut(2, 2, text);
  }
}

// Returns 0 when no picture, trial or usable plane is available. A drawing step that fails later
// only leaves its text in mapError, and the result is still 1.
int CStatCxcCntMapCommon::drawToMemory(CDC* dc, CRect client) {
  if (!dc) return 0;
  mapError.Empty();
  // The size is taken only when a picture is made; later paints reuse both until releaseMemory.
  if (!memBitmap || !memDC) {
    if (!cxcmapwnd::makeMemoryPicture(dc, client, memBitmap, memDC)) return 0;
    bufferWidth = client.Width();
    bufferHeight = client.Height();
    clientRect = client;
  }
  const int W = bufferWidth, H = bufferHeight, M2 = frameMargin / 2;
  // The field mode overwrites the stored colours: black on white for colorScale 0, white on black
  // otherwise.
  if (displayMode == 2) {
    backColor = colorScale == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    foreColor = textColor = colorScale == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255);
  }
  // Filled before the trial is tested, so a reused picture does not keep showing the previous
  // data.
  memDC->FillSolidRect(0, 0, W, H, backColor);
  if (!trial) return 0;
  // The extent of the plane; a plane not laid out yet (the current trial changed since the host
  // laid its own out) is laid out here by the sensor locations, with their questions taking the
  // answer No and their messages held out of the paint: a box opened by a paint would open again
  // with every paint behind it.
  double rx = 0.0, ry = 0.0;
  bool laidOut = false;
  auto takeExtent = [&] {
    const CTrialSensorLayout layout = trial->getSensorLayout();
    const CContourMap2DInfoqv& ext = channelKind == 1 ? layout.eegExtent : layout.megExtent;
    rx = ext.xMax2D - ext.xMin2D;
    ry = ext.yMax2D - ext.yMin2D;
    laidOut = channelKind == 1 ? trial->isEegElectrod2dPlaneDone() : trial->isMegSnsr2dPlaneDone();
    // Demanding at least one unit in each direction also keeps the scale divisions below away from
    // zero.
    return laidOut && rx >= 1.0 && ry >= 1.0 && std::isfinite(rx) && std::isfinite(ry);
  };
  if (!takeExtent()) {
    {
      // Lives only in this block, so messages are held back during the layout and no longer.
      CHeldMessages held;
      initSensorLocations(channelKind);
    }
    if (!trial || !takeExtent()) {
      paintFailure(CString("sensor location error!"));
      return 0;
    }
  }
  // Half a margin stays free on each side: width 400, margin 40 and an extent of 40 units give 9
  // pixels per unit.
  scaleX = (W - frameMargin) / rx;
  scaleY = (H - frameMargin) / ry;
  const int kind = channelKind;
  if (displayMode == 0) {
    // EEG maps choose between one colour and sign colours by linksBySign. Other maps go by
    // linkStyle: 0 for one colour, 1 for sign, and higher values for the colour tables.
    if (showLinks) {
      if (channelKind == 1)
        linksBySign ? drawLinksBySign(memDC, M2, M2, W, H, radiology, kind) : drawLinks(memDC, M2, M2, W, H, radiology, kind);
      else if (linkStyle == 0)
        drawLinks(memDC, M2, M2, W, H, radiology, kind);
      else if (linkStyle == 1)
        drawLinksBySign(memDC, M2, M2, W, H, radiology, kind);
      else if (linkSignColors)
        drawLinksBySignColor(memDC, M2, M2, W, H, radiology, kind);
      else
        drawLinksByColor(memDC, M2, M2, W, H, radiology, kind);
      // Applied before the sensors and labels are drawn, so the frame does not cut them.
      maskFrame(memDC, W, H);
    }
  } else if (displayMode == 1) {
    drawWaves(memDC, M2, M2, W, H, radiology, kind);
    maskFrame(memDC, W, H);
  } else {
    // An existing grid is reused while it has values and sensors, so repaints do not build it
    // again.
    if (!grid.values || grid.sensorCount <= 0) buildGrid();
    // Mode 0 draws the field alone, 1 the lines alone, and other values draw both, with the lines
    // on top.
    if (fieldLineMode != 1) drawField(memDC, M2, M2, radiology);
    if (fieldLineMode != 0) drawContourLines(memDC, M2, M2, W, H, radiology);
    maskGrid(memDC, M2, M2, W, H, radiology);
  }
  drawSensors(radiology, kind);
  drawSensorLabels(radiology, kind);
  drawSelectedChannelName(memDC);
  drawDataInfo(memDC, client);
  if (displayMode == 0 && showInfo) {
    if (CSnsCohDataqv* data = classData()) {
      CString text;
      text.Format("CxC Type:%s; Connect:%I64d->%I64d", data->getCxcCmptInfo(), linkCount, maxLinks);
      const int oldMode = memDC->SetBkMode(TRANSPARENT);
      CFont* oldFont = memDC->SelectObject(labelFont);
      // Red tells the user that the limit was reached, so further qualifying links may not be
      // drawn.
      const COLORREF oldText = memDC->SetTextColor(linkCount >= maxLinks ? RGB(255, 0, 0) : textColor);
      memDC->TextOut(W - static_cast<int>(memDC->GetTextExtent(text).cx), 0, text);
      memDC->SetTextColor(oldText);
      memDC->SelectObject(oldFont);
      memDC->SetBkMode(oldMode);
    }
  }
  if (displayMode == 2) drawHeadShape(memDC);
  // Written last, so that nothing drawn in this paint covers the text.
  if (!mapError.IsEmpty()) paintFailure(mapError);
  return 1;
}

void paintCxcCntMap(CStatCxcCntMapCommon& map) {
  // Made before the early returns because it validates the window's update region; otherwise
  // Windows would keep sending WM_PAINT.
  CPaintDC dc(&map);
  if (!map.owner) {
    dc.TextOut(2, 2, CString("MEG Wave-CC data drawer has not been initialized!"));
    return;
  }
  CSnsCohDataqv* data = nullptr;
  CSnsCohFaceqv* face = nullptr;
  if (map.dataSets) {
    CMEGDataqv* d = map.dataSets->getSessionData(-1);
    // Tested before the trial is fetched, so a paint does not touch trials while they are being
    // processed.
    if (d && d->getProcessing()) {
      dc.TextOut(2, 2, CString("MEG data processing in progress..."));
      return;
    }
    map.dataSet = d;
    map.trial = d ? d->getTrialqv(-1) : nullptr;
    face = map.trial ? map.trial->getCoherenceFaceqvTime(false) : nullptr;
    data = map.classData();
  }
  if (!cxcmapwnd::hintMissingData(dc, data)) return;
  // data comes from this same face, so face cannot be null once data is present.
  face->viewerAdd(&map);
  CRect r;
  map.GetClientRect(&r);
  map.drawToMemory(&dc, r);
  // Copied whatever drawToMemory returned, so a failure text written into the picture reaches the
  // screen.
  if (map.memDC) dc.BitBlt(0, 0, r.Width(), r.Height(), map.memDC, 0, 0, SRCCOPY);
}

BEGIN_MESSAGE_MAP(CStatMEGCClCntMapqv, CStatMEGCClCntMap07Lines)
  ON_WM_PAINT()
END_MESSAGE_MAP()
void CStatMEGCClCntMapqv::OnPaint() { paintCxcCntMap(*this); }

BEGIN_MESSAGE_MAP(CStatEEGCxcCntMapqv, CStatEEGCxcCntMap07Line)
  ON_WM_PAINT()
END_MESSAGE_MAP()
void CStatEEGCxcCntMapqv::OnPaint() { paintCxcCntMap(*this); }
