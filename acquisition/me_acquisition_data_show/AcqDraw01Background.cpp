// What the trace display draws behind and around the traces.
#include "acquisition/me_acquisition_data_show/AcqDraw01Background.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data_show/AcqDrawPaint.h"
#include "acquisition/me_acquisition_data_show/AcqDrawTraceLink.h"
#include "core/markers/MarkerManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using acqdraw::px;

// Both axis positions are coordinates of the DC, not offsets into rect: with the default
// nameBarWidth 40 and baseLineY 300 the axes cross at (40, 300), and rect only limits how far they
// run.
int CAcqDraw01Background::drawbackground(CDC* dc, CRect rect) {
  if (!showBaseLine || !dc) return 0;
  acqdraw::PenScope pen(dc, &penBaseLine);
  const int x = px(static_cast<double>(nameBarWidth)), y = px(static_cast<double>(baseLineY));
  dc->MoveTo(x, rect.top);
  dc->LineTo(x, rect.bottom);
  dc->MoveTo(x, y);
  dc->LineTo(rect.right, y);
  return 1;
}

int CAcqDraw01Background::drawGridLines(CDC* dc, CRect rect) {
  if (!dc) return 0;
  drawGridLinesXTim(dc, rect);
  drawGridLinesYAmp(dc, rect);
  return 1;
}

int CAcqDraw01Background::drawGridLinesXTim(CDC* dc, CRect rect) {
  if (!gridLinesX || !dc) return 0;
  return drawGridLines1(dc, rect, true);
}

int CAcqDraw01Background::drawGridLinesYAmp(CDC* dc, CRect rect) {
  if (!gridLinesY || !dc) return 0;
  return drawGridLines1(dc, rect, false);
}

int CAcqDraw01Background::drawGridLines1(CDC* dc, CRect rect, bool vertical) {
  // A step below one pixel would draw without end; such a grid is left out.
  if (gridStep < 1) return 1;
  // The text background fills the gaps of the dotted minor pen.
  acqdraw::TextScope text(dc, &font, textColor, textBkColor);
  acqdraw::PenScope pen(dc, &penAxis);
  const INT64 from = vertical ? rect.left : rect.top, to = vertical ? rect.right : rect.bottom;
  // Distance counted since the last major line. With a positive gridMajorStep the line on the near
  // edge is therefore minor; with 0 or less each line takes the major pen.
  INT64 c = 0;
  for (INT64 v = from; v < to; v += gridStep) {
    if (c < gridMajorStep) {
      dc->SelectObject(&penGridMinor);
      c += gridStep;
    } else {
      dc->SelectObject(&penGridMajor);
      c = 0;
    }
    const int p = static_cast<int>(v);
    if (vertical) {
      dc->MoveTo(p, rect.top);
      dc->LineTo(p, rect.bottom);
    } else {
      dc->MoveTo(rect.left, p);
      dc->LineTo(rect.right, p);
    }
    dc->SelectStockObject(BLACK_PEN);
  }
  return 1;
}

int CAcqDraw01Background::drawSelectLineTime(CDC* dc, CRect rect) {
  if (!dc || !bindTrial()) return 0;
  CAcqDrawTraceLink& link = acqDrawTraceLink();
  acqdraw::PenScope pen(dc, &penBaseLine);
  acqdraw::TextScope text(dc, &font, textColor, dc->GetBkColor());
  INT64 a = 0, b = 0;
  link.getSelect(acqData, a, b);
  // At least 1, because the frequency below divides by it and b need not lie above a.
  const INT64 n = std::max<INT64>(b - a, 1);
  // Pixels from the left edge, cut to whole numbers: on a page starting at sample 1000 with 0.5
  // pixels per sample, a selection from 1200 to 1500 gives 100 and 250.
  const INT64 xa = static_cast<INT64>((a - drawBeginSampleIDX) * pixelsPerSample);
  const INT64 xb = static_cast<INT64>((b - drawBeginSampleIDX) * pixelsPerSample);
  const INT64 width = rect.Width();
  const double tb = link.getLatency4ptSecond(acqData, b);
  CString label;
  // The choice between band and line is made in pixels, not samples. At 0.01 pixels per sample,
  // 1020 to 1060 on a page from 1000 both cut to 0, so that selection is shown as a line at b.
  if (xa < xb) {
    // The clamp cuts off what lies outside the page. The inner max keeps the upper limit from
    // falling below 0 for an empty rectangle, since std::clamp requires ordered limits.
    selectStartX = rect.left + std::clamp<INT64>(xa, 0, std::max<INT64>(width - 1, 0));
    selectEndX = rect.left + std::clamp<INT64>(xb, 0, std::max<INT64>(width - 1, 0));
    const double ta = link.getLatency4ptSecond(acqData, a), dt = tb - ta;
    // The frequency whose single period fills the selection: 200 samples at a rate of 1000 give 5
    // Hz. Values up to 1 get three decimals so that slow ones do not shrink to 0.0.
    const double f = link.getSampleRate(acqData) / static_cast<double>(n);
    if (dt < 1.0)
      label.Format(f <= 1 ? "%0.1f->%0.1f=%0.1fms (%I64d->%I64d=%I64d) %0.3fHz" : "%0.1f->%0.1f=%0.1fms (%I64d->%I64d=%I64d) %0.1fHz",
                   ta * 1000, tb * 1000, dt * 1000, a, b, n, f);
    else
      label.Format(f <= 1 ? "%0.1f->%0.1f=%0.1fs(%I64d->%I64d=%I64d) %0.3fHz" : "%0.1f->%0.1f=%0.1fs(%I64d->%I64d=%I64d) %0.1fHz",
                   ta, tb, dt, a, b, n, f);
    const CSize e = dc->GetTextExtent(label);
    // Centres the text on the band: from 100 to 300 with a text 80 wide, it starts at 160 and ends
    // at 240.
    dc->TextOut(px(static_cast<double>(selectStartX + (selectEndX - e.cx - selectStartX) / 2)), 0, label);
    const CRect band(px(static_cast<double>(selectStartX)), rect.top, px(static_cast<double>(selectEndX)), rect.bottom);
    // Inversion leaves the traces below visible, but inverting the same band again undoes it, so a
    // paint of the area must do this once. The label is already drawn, and its part inside the
    // band is inverted too.
    dc->InvertRect(&band);
  } else {
    const INT64 x = xb <= 0 ? rect.left : xb < width ? rect.left + xb : rect.right;
    selectStartX = selectEndX = x;
    dc->MoveTo(px(static_cast<double>(x)), rect.top);
    dc->LineTo(px(static_cast<double>(x)), rect.bottom);
    if (tb < 1.0) label.Format("%0.1fms(%I64d)", tb * 1000, b);
    else label.Format("%0.1fs(%I64d)", tb, b);
    const CSize e = dc->GetTextExtent(label);
    dc->TextOut(px(static_cast<double>(x - e.cx / 2)), 0, label);
  }
  return 1;
}

int CAcqDraw01Background::drawMarksLine(CDC* dc, CRect rect) {
  if (!showMarkLines || !dc || !bindTrial() || !acqdraw::drawableScale(pixelsPerSample)) return 0;
  CAcqDrawTraceLink& link = acqDrawTraceLink();
  const int kind = link.getMarkLineKind(acqData);
  CMarkerManagerqv* manager = link.getShowMarkLineManager(acqData, -1);
  if (!manager || manager->getTotalMarkqv() <= 0 || kind < 0 || kind > 7) return 0;
  acqdraw::TextScope text(dc, &font, textColor, textBkColor);
  const INT64 lo = drawBeginSampleIDX, hi = acqdraw::samplesIn(rect.Width(), pixelsPerSample) + drawBeginSampleIDX;
  const int trialIndex = link.getCurrentTrialIndex(acqData);
  // Kinds 0, 1 and 3 show marks of the current trial at their begin sample. The other kinds up to
  // 7 take marks whatever their trial, at the midpoint of begin and end, so a mark from 100 to 200
  // gets its line at 150.
  const bool byTrial = kind == 0 || kind == 1 || kind == 3;
  const bool band = !byTrial;
  const bool invert = link.getInvertHighlight(acqData) != 0;
  const auto xOf = [&](INT64 s) { return px((s - drawBeginSampleIDX) * pixelsPerSample + rect.left); };
  for (int m = 0; m < manager->getTotalMarkqv(); ++m) {
    CMarkerDataqv* cls = manager->markerAt(m);
    if (!cls) break;
    if (cls->m_arrMarkPts.GetSize() <= 0) continue;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, static_cast<COLORREF>(cls->m_nColour));
    acqdraw::PenScope scope(dc, &pen);
    for (INT_PTR j = 0; j < cls->m_arrMarkPts.GetSize(); ++j) {
      const MarkTrigClass* p = cls->pointAt(j);
      if (!p) continue;
      if (byTrial && p->trial != trialIndex) continue;
      // Kind 7 keeps marks whose first match value reaches the class threshold in either sign; the
      // negated comparison also drops a NaN.
      if (kind == 7 && !(std::fabs(p->matchValue[0]) >= cls->m_dAiThreshold)) continue;
      const INT64 s = byTrial ? p->ptBegin : (p->ptBegin + p->ptEnd) / 2;
      if (!(lo < s && s < hi)) continue;
      const int x = xOf(s);
      dc->MoveTo(x, rect.top);
      dc->LineTo(x, rect.bottom);
      CString t;
      t.Format("%s %d", cls->getName(), static_cast<int>(s));
      const CSize e = dc->GetTextExtent(t);
      dc->TextOut(x - e.cx / 2, e.cy / 2, t);
      if (band && invert && std::llabs(p->ptEnd - p->ptBegin) > 1) {
        const CRect r(xOf(p->ptBegin), rect.top, xOf(p->ptEnd), rect.bottom);
        dc->InvertRect(&r);
      }
    }
  }
  return 1;
}

int CAcqDraw01Background::drawTrlInfo(CDC* dc, CRect rect) {
  if (!showTrialInfo || !dc || !bindTrial()) return 0;
  CAcqDrawTraceLink& link = acqDrawTraceLink();
  acqdraw::TextScope text(dc, &font, textColor, textBkColor);
  CString line;
  if (trialRecord->isGoodTrial()) {
    line = "Good Trial ";
  } else {
    line = "Bad Trial ";
    dc->SetTextColor(RGB(255, 0, 0));
  }
  line += "Name:";
  line += trialRecord->trialLabel;
  const int segments = link.getSegmentMarkCount(acqData);
  if (segments >= 0) line.AppendFormat("   Segment:%d", segments);
  else line += "  Segment:?";
  INT64 resample = 0;
  if (link.getRecordResample(acqData, resample)) line.AppendFormat("  Resample:%I64d", resample);
  else line += "  Resample: ?";
  const CSize e = dc->GetTextExtent(line);
  // The height serves as the bottom, so the line sits on the lower edge when rect.top is 0.
  dc->TextOut(1, rect.bottom - rect.top - e.cy, line);
  return 1;
}

int CAcqDraw01Background::drawScaleNote(CDC* dc, CRect rect) {
  if (!dc || !bindTrial()) return 0;
  CAcqDrawTraceLink& link = acqDrawTraceLink();
  const double rate = link.getSampleRate(acqData), z = link.getZoomMEGSensor(acqData);
  if (!(rate > 0) || !(z > 0) || !acqdraw::drawableScale(pixelsPerSample)) return 0;
  acqdraw::TextScope text(dc, &font, textColor, dc->GetBkColor());
  acqdraw::PenScope pen(dc, &penScaleBar);
  // The bars keep their pixel size and the texts tell what it stands for: 20 pixels at 1 pixel per
  // sample and a rate of 1000 are 0.02 s, printed as 20.000 ms.
  const double t = scaleBarWidth / pixelsPerSample / rate;
  CString timeText;
  if (t < 1) timeText.Format("%0.3f ms", t * 1000);
  else timeText.Format("%0.3f s", t);
  const CSize a = dc->GetTextExtent(CString("A"));
  const CSize e = dc->GetTextExtent(timeText + CString("A"));
  const int x0 = rect.right - scaleBarWidth - e.cx;
  const int y = rect.bottom - rect.top - 2 * a.cy;
  dc->MoveTo(x0, y);
  dc->LineTo(x0 + scaleBarWidth, y);
  dc->TextOut(x0 + scaleBarWidth + a.cx, px(y - a.cy / 2.0), timeText);
  // The same for the upright bar: 20 pixels at a zoom of 0.01 are 2000 units. Above 1000 the
  // larger unit is used, so a MEG channel gets 2.000 pT, while exactly 1000 stays in fT. Without a
  // channel the text is the bare unit.
  const double v = scaleBarHeight / z;
  CString ampText = "fT";
  if (const CMeAcgChannelqv* c = trialRecord->getChannel(-1)) {
    const bool big = v > 1000;
    if (c->isMEGChannel()) ampText.Format(big ? "%0.3f pT" : "%0.3f fT", big ? v / 1000 : v);
    else if (c->isEEGChannel()) ampText.Format(big ? "%0.3f mV" : "%0.3f uV", big ? v / 1000 : v);
    else ampText.Format(big ? "%0.3f kU" : "%0.3f u", big ? v / 1000 : v);
  }
  dc->MoveTo(x0, y);
  dc->LineTo(x0, y - scaleBarHeight);
  dc->TextOut(x0 + a.cx, y - scaleBarHeight - a.cy, ampText);
  return 1;
}

int CAcqDraw01Background::drawOverlayTimeLineX(CDC* dc, CRect rect) {
  if (!dc) return 0;
  timeAxisRect = CRect(rect.left, rect.bottom - 30, rect.right, rect.bottom);
  acqdraw::eraseStripe(dc, timeAxisRect.left, timeAxisRect.top, timeAxisRect.right, timeAxisRect.bottom, RGB(0, 0, 0));
  acqdraw::TextScope text(dc, &font, RGB(255, 255, 255), dc->GetBkColor());
  acqdraw::PenScope pen(dc, &penAxis);
  // Integer spacing: 800 pixels give 80 between labels and 16 between small ticks. Below 10 pixels
  // the spacing is 0 and the method ends with just the cleared stripe, as all labels would fall on
  // one x.
  const int major = rect.Width() / 10, minor = major / 5;
  if (major <= 0) return 1;
  for (int k = 0; k < 10; ++k) {
    const int x = rect.left + k * major;
    if (x > rect.right) break;
    dc->MoveTo(x, timeAxisRect.top);
    dc->LineTo(x, timeAxisRect.top + 8);
    for (int j = 0; j < 5; ++j) {
      const int xm = x + j * minor;
      if (xm > rect.right) break;
      dc->MoveTo(xm, timeAxisRect.top);
      dc->LineTo(xm, timeAxisRect.top + 4);
    }
    // Stays 0 without a data set or a drawable scale, and each label then reads 0.0ms.
    double seconds = 0;
    if (acqData && acqdraw::drawableScale(pixelsPerSample))
      seconds = acqDrawTraceLink().getLatency4ptSecond(
          acqData, acqdraw::samplesIn(x - rect.left, pixelsPerSample) + drawBeginSampleIDX);
    CString label;
    if (seconds < 1) label.Format("%0.1fms", seconds * 1000);
    else label.Format("%0.1fs", seconds);
    dc->TextOut(x, timeAxisRect.top + 10, label);
  }
  return 1;
}
