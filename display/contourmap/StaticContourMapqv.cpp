// Painting of the contour-map control: the picture's steps, the colour scale, the texts, the
// head outline and the topographic waves.
#include "display/contourmap/StaticContourMapqv.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/contourmap/MapPixels.h"
#include "display/wave2d/SelectionTexts.h"

#include <algorithm>
#include <cmath>

using contourmap::pixelInt;
using contourmap::truncInt;

// Builds the map picture in an off-screen bitmap and copies it to the window. OnPaint deals with
// missing or busy data, then renderMap projects the layout, makes the buffer when there is none,
// sets the colours and scales, and calls the drawing steps from back to front. Those steps place
// things by scaleX, scaleY and frameMargin, so the scales must be set before any of them runs.
// Both wave entry points share drawWaves. The font chooser changes members that the steps read at
// the next paint.
IMPLEMENT_DYNAMIC(CStaticContourMapqv, CStaticContourMap08bEeg)
BEGIN_MESSAGE_MAP(CStaticContourMapqv, CStaticContourMap08bEeg)
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

CSize pictureSize(CDC* dc) { return CSize(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)); }

// RGBQUAD stores blue first while COLORREF keeps red in its lowest byte, so the channels are
// passed by name and not copied as a block.
COLORREF colourOf(const RGBQUAD& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }

// Text in a colour on a transparent background; the DC's text settings are restored.
void writeText(CDC* dc, int x, int y, const CString& text, COLORREF colour, CFont* font) {
  const COLORREF oldColour = dc->SetTextColor(colour);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  // Without a font the DC's current one stays, and the null oldFont skips the restore below.
  CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
  dc->TextOut(x, y, text);
  if (oldFont) dc->SelectObject(oldFont);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldColour);
}

}  // namespace

void CStaticContourMapqv::OnPaint() {
  // Made before any return: its constructor validates the update region, and without that Windows
  // would keep sending WM_PAINT.
  CPaintDC dc(this);
  QuietMessages quiet(*this);
  if (!updateMEGData()) {
    dc.TextOut(10, 10, CString("No MEG data"));
    return;
  }
  // Checked before renderMap, which would read the samples while they are being processed.
  if (datasetBusy(megData)) {
    dc.TextOut(10, 10, CString("MEG data processing in progress..."));
    return;
  }
  if (renderMap(&dc) && memDC) {
    RECT r;
    GetClientRect(&r);
    dc.BitBlt(0, 0, r.right - r.left, r.bottom - r.top, memDC, 0, 0, SRCCOPY);
  } else if (!lastMapError().IsEmpty()) {
    dc.TextOut(10, 10, lastMapError());
  }
}

int CStaticContourMapqv::renderMap(CDC* target) {
  if (!target || !updateMEGData()) return 0;
  if (project2DPlane(channelType, 0) != 1) return 0;
  // An existing buffer is reused and clientRect keeps the size it was made for, so after a resize
  // releaseMemoryDC must run before the picture can take the new size.
  if (!memBitmap || !memDC) {
    if (GetSafeHwnd()) GetClientRect(&clientRect);
    const int w = clientRect.right - clientRect.left, h = clientRect.bottom - clientRect.top;
    if (w <= 0 || h <= 0) return 0;
    releaseMemoryDC();
    memBitmap = new CBitmap;
    // Made from the target and not from the new memory DC, which starts with a monochrome bitmap
    // and would yield another one.
    memBitmap->CreateCompatibleBitmap(target, w, h);
    memDC = new CDC;
    memDC->CreateCompatibleDC(target);
    memDC->SelectObject(memBitmap);
  }
  CDC* dc = memDC;
  const int width = clientRect.right - clientRect.left, height = clientRect.bottom - clientRect.top;
  if (colourMode == 0) {
    backgroundColour = RGB(255, 255, 255);
    foregroundColour = RGB(0, 0, 0);
    textColour = RGB(0, 0, 0);
  } else {
    backgroundColour = RGB(0, 0, 0);
    foregroundColour = RGB(255, 255, 255);
    textColour = RGB(255, 255, 255);
  }
  // The buffer still holds the previous picture, so it is wiped in full first.
  dc->FillSolidRect(0, 0, width, height, backgroundColour);
  // The scales need the layout's bounds: a map shown before its first rebuild gets one here.
  if (grid.sensorCount <= 0) rebuildMap();
  const double spanX = grid.xMax - grid.xMin, spanY = grid.yMax - grid.yMin;
  // Pixels per layout unit inside the frame: width 700, margin 120 and a span of 100 give 5.8. A
  // zero span, as with a single sensor, falls back to 1 instead of dividing by zero.
  scaleX = spanX > 0 ? (width - frameMargin) / spanX : 1.0;
  scaleY = spanY > 0 ? (height - frameMargin) / spanY : 1.0;
  const int m = frameMargin / 2;
  if (waveMode) {
    drawSensorWaves(dc, m, m, width, height, mirrorX);
  } else {
    // mapType 0 is the field, 1 the lines, 2 both; the colour scale is left out for lines alone.
    if (mapType == 0 || mapType == 2) drawField(dc, m, m);
    if (mapType == 1 || mapType == 2) drawContourLines(dc, m, m, width, height, mirrorX);
    drawEllipseClip(dc, m, m, width, height, mirrorX);
    if (mapType != 1) drawColourScale(dc);
  }
  // Marks, names and texts come after the field and waves so that they lie on top.
  drawSensors(dc, mirrorX);
  drawSensorNames(dc, mirrorX);
  drawClickedSensorInfo(dc);
  drawTimeInfo(dc);
  drawHeadOutline(dc);
  if (!lastMapError().IsEmpty()) {
    // Measures one line in the sensor font so that the error text lands below the clicked-sensor
    // text, which starts at y = 0.
    CFont* oldFont = sensorFont ? dc->SelectObject(sensorFont) : nullptr;
    const int line = dc->GetTextExtent(CString("Ag")).cy;
    if (oldFont) dc->SelectObject(oldFont);
    writeText(dc, 0, line, lastMapError(), textColour, sensorFont);
  }
  return 1;
}

int CStaticContourMapqv::drawColourScale(CDC* target) {
  if (!target) return 0;
  if (!showColourScale || !trial || trial->getTotalChannel() <= 0) return 1;
  const CSize size = pictureSize(target);
  const int a = frameMargin / 4;
  if (a <= 4 || size.cy <= 4) return 1;
  // Height 680 and margin 120 give blocks of 14 pixels around 340: nineteen positive ones reach up
  // to 74, twenty-one negative ones down to 634.
  const int t = (size.cy - frameMargin) / 40, centre = size.cy / 2, last = lastColourIndex();
  const RGBQUAD* positive = positiveTable();
  const RGBQUAD* negative = negativeTable();
  // The index spreads the steps over the table and stays below `last`: with last = 255, k = 10
  // takes entry 127 and k = 20 entry 254.
  for (int k = 1; k <= 19; ++k)
    target->FillSolidRect(size.cx - a, centre - t * k, a, t, colourOf(positive[k * (last - 1) / 20]));
  for (int k = 0; k <= 20; ++k)
    target->FillSolidRect(size.cx - a, centre + t * k, a, t, colourOf(negative[k * (last - 1) / 20]));
  return 1;
}

int CStaticContourMapqv::drawClickedSensorInfo(CDC* target) {
  if (!target) return 0;
  if (!showSensors) return 1;
  writeText(target, 0, 0, clickedSensorText, textColour, sensorFont);
  return 1;
}

CString CStaticContourMapqv::timeInfoText() {
  if (!megData) return CString();
  INT64 b = 0, e = 0;
  megData->getSelect(b, e);
  const double tb = megData->getLatency4ptSecond(b), te = megData->getLatency4ptSecond(e);
  // A selection of one sample gets the text for a point, a longer one the text for a span.
  return b < e ? wave2d::spanLatencyText(tb, te, b, e) : wave2d::pointLatencyText(te, e);
}

int CStaticContourMapqv::drawTimeInfo(CDC* target) {
  if (!target) return 0;
  if (!showTimeInfo || !megData) return 1;
  const CString text = timeInfoText();
  CFont* oldFont = sensorFont ? target->SelectObject(sensorFont) : nullptr;
  // The height is measured in the font used for writing, so the text ends at the picture's bottom
  // edge.
  const int h = target->GetTextExtent(text).cy;
  if (oldFont) target->SelectObject(oldFont);
  writeText(target, 1, pictureSize(target).cy - h, text, textColour, sensorFont);
  return 1;
}

int CStaticContourMapqv::drawHeadOutline(CDC* target) {
  if (!target) return 0;
  if (grid.sensorCount <= 0) rebuildMap();
  if (grid.sensorCount <= 0 || !grid.points || grid.columns <= 0 || grid.rows <= 0) return 0;
  try {
    // Opposite corner nodes of the grid give the rectangle around the head; points is indexed by
    // column, then row.
    const GridPoint2D p0 = grid.points[0][0], p1 = grid.points[grid.columns - 1][grid.rows - 1];
    const double m = frameMargin / 2;
    const int x0 = pixelInt(scaleX * p0.x + m), x1 = pixelInt(scaleX * p1.x + m);
    const int y0 = pixelInt(scaleY * p0.y + m), y1 = pixelInt(scaleY * p1.y + m);
    // The radius follows the node count and not the scale: 100 by 100 nodes give 12 pixels.
    const int r = std::max(2, (grid.columns + grid.rows) / 16);
    CPen pen(PS_SOLID, 1, foregroundColour);
    CPen* old = target->SelectObject(&pen);
    // Equal start and end points make Arc draw the complete ellipse.
    target->Arc(x0, y0, x1, y1, x0, y0, x0, y0);
    const int xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
    // AngleArc joins the current position to its start with a line, so the pen is moved to the
    // centre first. Angles run counterclockwise: 0 to 180 is the upper half (nose), from 90 the
    // left half, from -90 the right half.
    target->MoveTo(xm, y0);
    target->AngleArc(xm, y0, r, 0.0f, 180.0f);
    target->MoveTo(x0, ym);
    target->AngleArc(x0, ym, r, 90.0f, 180.0f);
    target->MoveTo(x1, ym);
    target->AngleArc(x1, ym, r, -90.0f, 180.0f);
    target->SelectObject(old);
  } catch (...) {
    mapMessage("Draw sensor error !");
    return 0;
  }
  return 1;
}

int CStaticContourMapqv::drawSensorWaves(CDC* target, int x0, int y0, int width, int height, int mirror) {
  return drawWaves(target, x0, width, height, mirror, false);
}

int CStaticContourMapqv::drawSensorWavesFromStart(CDC* target, int x0, int y0, int width, int height, int mirror) {
  // Needs two samples or more: 5 to 5 is refused, 5 to 6 passes.
  if (waveEnd - waveBegin + 1 <= 1) {
    mapMessage("The selected size of waveform segment is less than 1?");
    return 0;
  }
  return drawWaves(target, x0, width, height, mirror, true);
}

int CStaticContourMapqv::drawWaves(CDC* target, int x0, int width, int height, int mirror, bool fromStart) {
  if (!target || !updateMEGData()) return 0;
  if (grid.sensorCount <= 0) return 0;
  try {
    CPen& pen = colourMode == 0 ? wavePen : waveColourPen;
    // The current channel in red, with the style and width of the wave pen.
    const LOGPEN& shape = pen.logPen();
    CPen red(static_cast<int>(shape.lopnStyle), shape.lopnWidth.x, RGB(255, 0, 0));
    const INT64 total = megData->getTotalSample();
    const INT64 first = std::max<INT64>(0, fromStart ? waveBegin - 10 : waveBegin);
    const INT64 last = std::min<INT64>(waveEnd, total - 1);
    const float zoomT = static_cast<float>(waveTimeZoom), zoomA = static_cast<float>(waveAmplitudeZoom);
    // Pixels from the wave's start to its sensor. The middle case centres the wave: 100 samples at
    // zoom 0.5 are 50 pixels wide and start 25 to the left.
    const INT64 offset = fromStart ? waveEnd - waveBegin + 1
                         : wavesFromSensor ? 0
                                           : static_cast<INT64>((waveEnd - waveBegin + 1) * 0.5 * zoomT);
    if (first > last) return 1;
    const int currentChannel = trial->getCurntChnlIndx();
    CPen* old = target->SelectObject(&pen);
    // One wave from (x, y): the first two samples share x; sample `last` is not drawn.
    auto wave = [&](const CMDChannelqv* ch, int x, int y) {
      const double* w = ch->getDataWave();
      // A channel shorter than the dataset ends its wave early instead of reading past its
      // samples.
      const INT64 end = std::min<INT64>(last, ch->getTotalSample() - 1);
      if (!w || end < first) return;
      target->MoveTo(x, pixelInt(y - zoomA * w[first]));
      for (INT64 k = 1; k <= end - first - 1; ++k)
        target->LineTo(pixelInt(x + (k - 1) * static_cast<double>(zoomT)), pixelInt(y - zoomA * w[first + k]));
    };
    for (int k = 0; k < grid.sensorCount; ++k) {
      const SnsrLocIndx& s = grid.sensors[k];
      const CMDChannelqv* ch = trial->getChannel(s.channel);
      if (!ch) continue;
      // Just p.y is taken from here; x is worked out below because it needs the offset as well.
      const CPoint p = sensorPoint(s.x, s.y, width, height, false);
      int x = pixelInt(scaleX * s.x + x0 - static_cast<double>(offset));
      // Mirrors the sensor but lets time still run to the right. Width 600, offset 25 and a sensor
      // at 200 give x = 175, then 600 - 50 - 175 = 375, which is 25 left of the mirrored sensor at
      // 400.
      if (mirror) x = pixelInt(width - 2.0 * static_cast<double>(offset) - x);
      x = std::clamp(x, 0, std::max(0, width - 1));
      const bool isCurrent = s.channel == currentChannel;
      target->SelectObject(isCurrent ? &red : &pen);
      wave(ch, x, p.y);
      if (!isCurrent) continue;
      const int yb = height - frameMargin / 2;
      // Length of the time axis below the map: 100 sample steps at zoom 0.5 give 50, so the line
      // runs from 1 to 51 with its tick at 26.
      const double span = static_cast<double>(last - first) * zoomT;
      target->SelectObject(&red);
      const int mid = pixelInt(span / 2 + 1);
      target->MoveTo(mid, yb);
      target->LineTo(mid, yb - frameMargin / 2);
      target->MoveTo(1, yb);
      target->LineTo(pixelInt(span + 1), yb);
      target->SelectObject(&pen);
      wave(ch, 1, yb);
    }
    target->SelectObject(old);
  } catch (...) {
    mapMessage("Draw sensor error !");
    return 0;
  }
  return 1;
}

int CStaticContourMapqv::updateForNewSelection() {
  if (mapType == 0 || mapType == 2) computeGridValues();
  if (mapType == 1 || mapType == 2) updateValuesAndLines();
  return 1;
}

int CStaticContourMapqv::updateValuesForMapType() {
  if (mapType == 0 || mapType == 1) computeGridValues();
  return 1;
}

int CStaticContourMapqv::chooseSensorNameFont() {
  // The dialog works on a copy, so Cancel leaves the current font description alone.
  LOGFONT chosen = sensorLogFont;
  CFontDialog dialog(&chosen, CF_SCREENFONTS | CF_EFFECTS);
  dialog.m_cf.rgbColors = textColour;
  if (dialog.DoModal() != IDOK) return 0;
  dialog.GetCurrentFont(&chosen);
  auto* font = new CFont;
  // The new font must exist before the old one is deleted; a failure here keeps the old font in
  // use.
  if (!font->CreateFontIndirect(&chosen)) {
    delete font;
    return 0;
  }
  delete sensorFont;
  sensorFont = font;
  textColour = dialog.GetColor();
  // GetSize counts tenths of a point, so 120 means 12 points.
  sensorFontPointSize = dialog.GetSize();
  sensorLogFont = chosen;
  return 1;
}
