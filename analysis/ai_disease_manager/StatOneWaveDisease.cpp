// The wave sample plot.
#include "StatOneWaveDisease.h"

#include "KbMeWaveSample.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/MouseInput.h"

#include <algorithm>
#include <cmath>

// Draws one wave sample with its axes, legend and selected time range, and lets the mouse change
// that range. A layout step turns the client size, sample count and peak into pixel scales; the
// curve, axis labels and mouse hit tests share those scales, so layout has to come before any of
// them. Painting goes through a cached off-screen image, while mouse handling only moves
// selectStart and selectEnd and invalidates the window. Moves and releases arrive through the
// message map; selectPress has no entry there and has to be called directly.
IMPLEMENT_DYNAMIC(CStatOneWaveDisease, CStatic)
IMPLEMENT_DYNAMIC(CStatOneWaveDiseaseqv, CStatOneWaveDisease)

BEGIN_MESSAGE_MAP(CStatOneWaveDiseaseqv, CStatOneWaveDisease)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {
// Lower bound for the rate, so that a zero or negative sampleRate can't cause a division by zero
// in the time labels.
constexpr double kMinSampleRate = 1e-15;

double rateOf(const CKbMeWaveSampleqv* item) { return std::max(item->sampleRate, kMinSampleRate); }
}  // namespace

// The item is not deleted here; only the cached image belongs to the control.
CStatOneWaveDisease::~CStatOneWaveDisease() {
  delete memoDC;
  delete memoBitmap;
}

// Drops the cached image so that the next paint builds a new one. The device context goes first
// because the bitmap is still selected into it, and GDI does not delete a selected bitmap. The
// null pointers are what OnPaint tests.
int CStatOneWaveDiseaseqv::cleanMemoDraw() {
  delete memoDC;
  memoDC = nullptr;
  delete memoBitmap;
  memoBitmap = nullptr;
  return 1;
}

// Computes the scales without invalidating, so drawPlot can call it while painting. A 980 by 500
// client with 1200 samples and a peak of 300 gives centreY 250, bottomY 400, plotWidth 600, half a
// pixel per sample and half a pixel per unit. Without data it returns 0 and leaves the old layout
// in place.
int CStatOneWaveDiseaseqv::layoutPlot(int width, int height) {
  if (!item || !item->data || item->dataCount <= 0) return 0;
  centreY = static_cast<int>(height * 0.5);
  bottomY = height - 100;
  // Keeps the half height positive in low windows, since axisLabels divides by the scale derived
  // from it: height 150 gives centreY 75 and bottomY 50, which becomes 77.
  if (bottomY <= centreY) bottomY = centreY + 2;
  leftX = 100;
  firstSample = 0;
  plotWidth = static_cast<int>((width - 80) * 0.6666666666666666);
  legendX = plotWidth + 120;
  pixelsPerSample = static_cast<double>(plotWidth) / static_cast<double>(item->dataCount);
  const double peak = item->getPeakAb();
  // An all-zero wave has no peak to scale by, so 1.0 stands in and the curve is a flat line.
  pixelsPerUnit = (bottomY - centreY) / (peak > 0.0 ? peak : 1.0);
  return 1;
}

int CStatOneWaveDiseaseqv::layoutPlot() {
  CRect client;
  GetClientRect(&client);
  if (!layoutPlot(client.Width(), client.Height())) return 0;
  if (GetSafeHwnd()) Invalidate();
  return 1;
}

INT64 CStatOneWaveDiseaseqv::sampleAt(int x) const {
  // A client narrower than the margins leaves no plot: every point is the first sample.
  if (!(pixelsPerSample > 0.0)) return firstSample;
  // Inverse of sampleX: with leftX 100 and half a pixel per sample, x 400 is sample 600. Points
  // left of the axis give values below firstSample, so callers clamp the result.
  return static_cast<INT64>((x - leftX) / pixelsPerSample + static_cast<double>(firstSample));
}

// The sample position at the right end of the time axis, used as the upper limit of the selection
// and for the end label.
INT64 CStatOneWaveDiseaseqv::lastVisibleSample() const {
  if (!(pixelsPerSample > 0.0)) return firstSample;
  return static_cast<INT64>(plotWidth / pixelsPerSample + static_cast<double>(firstSample));
}

int CStatOneWaveDiseaseqv::sampleX(INT64 sample) const {
  return static_cast<int>(static_cast<double>(sample - firstSample) * pixelsPerSample + leftX);
}

// Tests the whole client area, margins included; the clamping in selectPress and dragTo brings
// margin points back to the plotted range.
bool CStatOneWaveDiseaseqv::overPlot(CPoint point) {
  CRect client;
  GetClientRect(&client);
  return client.PtInRect(point) != FALSE;
}

int CStatOneWaveDiseaseqv::selectPress(CPoint point) {
  if (!overPlot(point)) return 1;
  // std::clamp needs a lower bound that does not exceed the upper one, which this max ensures.
  const INT64 last = std::max(lastVisibleSample(), firstSample);
  selectStart = std::clamp(sampleAt(point.x), firstSample, last);
  selectEnd = selectStart;
  if (GetSafeHwnd()) {
    Invalidate();
    SetFocus();
    SetCapture();
  }
  return 1;
}

// selectStart stays the anchor, so dragging to its left shrinks the range to nothing instead of
// swapping the ends: pressed at sample 600 and dragged to 400, both ends are 600.
void CStatOneWaveDiseaseqv::dragTo(CPoint point) {
  const INT64 last = std::max(lastVisibleSample(), firstSample);
  selectStart = std::clamp(selectStart, firstSample, last);
  selectEnd = std::clamp(sampleAt(point.x), selectStart, last);
  if (GetSafeHwnd()) Invalidate();
}

int CStatOneWaveDiseaseqv::selectMove(CPoint point) {
  // Having the capture marks a drag in progress; plain hovering changes nothing.
  if (GetCapture() == this && overPlot(point)) dragTo(point);
  return 1;
}

int CStatOneWaveDiseaseqv::selectRelease(CPoint point) {
  if (overPlot(point)) dragTo(point);
  if (GetCapture() == this) ReleaseCapture();
  return 1;
}

void CStatOneWaveDiseaseqv::OnMouseMove(UINT, CPoint point) { selectMove(point); }

void CStatOneWaveDiseaseqv::OnLButtonUp(UINT, CPoint point) { selectRelease(point); }

void CStatOneWaveDiseaseqv::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (!item) {
    drawPlot(&dc, client.Width(), client.Height());
    return;
  }
  // The image follows the client size, also when the owner did not drop it on a resize.
  if (!memoBitmap || !memoDC || memoSize != client.Size()) {
    cleanMemoDraw();
    memoBitmap = new CBitmap;
    memoDC = new CDC;
    memoDC->CreateCompatibleDC(&dc);
    // GDI gets at least one pixel each way, while memoSize keeps the true client size so that the
    // comparison above still matches on the next paint.
    memoBitmap->CreateCompatibleBitmap(&dc, std::max(client.Width(), 1), std::max(client.Height(), 1));
    memoDC->SelectObject(memoBitmap);
    memoSize = client.Size();
  }
  drawPlot(memoDC, client.Width(), client.Height());
  dc.BitBlt(0, 0, client.Width(), client.Height(), memoDC, 0, 0, SRCCOPY);
}

int CStatOneWaveDiseaseqv::drawPlot(CDC* dc, int width, int height) {
  if (!dc) return 0;
  dc->FillSolidRect(0, 0, width, height, background);
  if (!item) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->TextOut(10, 10, CString("No waveform data"));
    return 1;
  }
  // A pending relayout is done once, with the size being drawn, and the flag is then cleared.
  if (relayout) {
    layoutPlot(width, height);
    relayout = 0;
  }
  dc->SetBkMode(TRANSPARENT);

  // The curve, in the device context's current pen.
  const INT64 count = item->data ? item->dataCount : 0;
  bool first = true;
  for (INT64 i = std::max<INT64>(firstSample, 0); i < count; ++i) {
    const int x = sampleX(i);
    if (x > leftX + plotWidth) break;
    // Screen y grows downwards, hence the subtraction: a value of 100 at half a pixel per unit is
    // drawn at 250 - 50 = 200.
    const double yValue = centreY - item->data[i] * pixelsPerUnit;
    // Limited to the client area before the conversion, so no value overflows an int.
    const int y = static_cast<int>(std::clamp(yValue, 0.0, static_cast<double>(std::max(height - 1, 0))));
    if (first) dc->MoveTo(x, y);
    else dc->LineTo(x, y);
    first = false;
  }

  CPen baseline(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* previous = dc->SelectObject(&baseline);
  dc->MoveTo(leftX, centreY);
  dc->LineTo(leftX + plotWidth, centreY);
  // The pen is a local object and must be out of the device context before it is destroyed.
  dc->SelectObject(previous);

  drawAxes(dc);
  drawSelection(dc, width, height);

  // Legend: a line at the centre line and the channel name one character width to its right.
  dc->MoveTo(legendX, centreY);
  dc->LineTo(legendX + legendLength, centreY);
  const CSize letter = dc->GetTextExtent(CString("A"));
  const CSize name = dc->GetTextExtent(item->chnlName);
  dc->SetTextColor(RGB(0, 0, 0));
  dc->TextOut(legendX + legendLength + letter.cx, centreY - name.cy / 2, item->chnlName);
  return 1;
}

void CStatOneWaveDiseaseqv::drawAxes(CDC* dc) {
  CPen pen(PS_SOLID, 2, RGB(0, 0, 0));
  CFont font;
  font.CreatePointFont(100, "Arial", dc);
  CPen* oldPen = dc->SelectObject(&pen);
  CFont* oldFont = dc->SelectObject(&font);
  dc->SetTextColor(RGB(0, 0, 0));

  // Time axis with ticks upwards and the start and end times below its ends.
  dc->MoveTo(leftX, bottomY);
  dc->LineTo(leftX + plotWidth, bottomY);
  // The inner max avoids dividing by zero ticks; the outer one keeps the step positive, as the
  // loop would never end with a step of 0. Ten ticks over 600 pixels are 60 apart.
  const int timeStep = std::max(plotWidth / std::max(timeTicks, 1), 2);
  for (int x = leftX; x <= leftX + plotWidth; x += timeStep) {
    dc->MoveTo(x, bottomY);
    dc->LineTo(x, bottomY - tickLength);
  }
  CString startText, endText, topText, zeroText, bottomText;
  axisLabels(startText, endText, topText, zeroText, bottomText);
  const int labelY = bottomY + tickLength / 2;
  dc->TextOut(leftX - dc->GetTextExtent(startText).cx / 2, labelY, startText);
  dc->TextOut(leftX + plotWidth - dc->GetTextExtent(endText).cx / 2, labelY, endText);

  // Amplitude axis from bottom y up to its mirror above the centre line, ticks to the right laid
  // out from the centre line outwards.
  const int half = bottomY - centreY;
  const int topY = centreY - half;
  dc->MoveTo(leftX, bottomY);
  dc->LineTo(leftX, topY);
  const int ampStep = std::max(half / std::max(amplitudeTicks, 1), 2);
  for (int d = 0; d <= half; d += ampStep) {
    for (int y : {centreY - d, centreY + d}) {
      dc->MoveTo(leftX, y);
      dc->LineTo(leftX + tickLength, y);
    }
  }
  const auto rightAligned = [&](const CString& text, int y) {
    const CSize size = dc->GetTextExtent(text);
    dc->TextOut(leftX - size.cx, y - size.cy / 2, text);
  };
  rightAligned(topText, topY);
  rightAligned(zeroText, centreY);
  rightAligned(bottomText, bottomY);

  dc->SelectObject(oldFont);
  dc->SelectObject(oldPen);
}

void CStatOneWaveDiseaseqv::drawSelection(CDC* dc, int width, int height) {
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CFont font;
  font.CreatePointFont(120, "Arial", dc);
  CPen* oldPen = dc->SelectObject(&pen);
  CFont* oldFont = dc->SelectObject(&font);
  const int maxX = std::max(width - 1, 0);
  const int x0 = std::clamp(sampleX(selectStart), 0, maxX);
  const int x1 = std::clamp(sampleX(selectEnd), 0, maxX);
  // At least one column wide, so a click without a drag still shows as a line. Inverting works on
  // what is already drawn, so this runs after the curve and axes.
  const CRect columns(x0, 0, std::max(x1, x0 + 1), height);
  dc->InvertRect(&columns);

  const CString text = selectionText();
  dc->SetTextColor(RGB(255, 0, 0));
  dc->TextOut(x0, 0, text);
  dc->SelectObject(oldFont);
  dc->SelectObject(oldPen);
}

void CStatOneWaveDiseaseqv::axisLabels(CString& start, CString& end, CString& top, CString& zero,
                                       CString& bottom) const {
  const double rate = item ? rateOf(item) : 1.0;
  double startTime = static_cast<double>(firstSample) / rate * 1000.0;
  double endTime = static_cast<double>(lastVisibleSample()) / rate * 1000.0;
  const char* timeFormat = "%0.3f ms";
  if (endTime >= 1000.0) {
    timeFormat = "%0.3f s";
    startTime /= 1000.0;
    endTime /= 1000.0;
  }
  start.Format(timeFormat, startTime);
  end.Format(timeFormat, endTime);
  // Turns the half height back into an amplitude: 150 pixels at 0.5 per unit give 300. Above 1000
  // the three labels change unit together.
  double a = (bottomY - centreY) / pixelsPerUnit;
  const char* unit = "fT";
  if (a > 1000.0) {
    unit = "pT";
    a /= 1000.0;
  }
  top.Format(" %0.3f %s", a, unit);
  zero.Format(" %0.3f %s", 0.0, unit);
  bottom.Format("-%0.3f %s", a, unit);
}

CString CStatOneWaveDiseaseqv::selectionText() const {
  const double rate = item ? rateOf(item) : 1.0;
  double start = static_cast<double>(selectStart) / rate * 1000.0;
  double end = static_cast<double>(selectEnd) / rate * 1000.0;
  const char* format = "%0.3f->%0.3f (%0.3f) ms";
  // Both ends must exceed 1000 ms before seconds are used, so 600 to 1200 ms stays in
  // milliseconds.
  if (start > 1000.0 && end > 1000.0) {
    format = "%0.3f->%0.3f (%0.3f) s";
    start /= 1000.0;
    end /= 1000.0;
  }
  CString text;
  text.Format(format, start, end, end - start);
  return text;
}
