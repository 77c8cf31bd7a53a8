// The background layer of the waveform drawer.
#include "display/wave2d/MEGDraw1background.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"
#include "display/wave2d/SelectionTexts.h"
#include "display/wave2d/TextState.h"
#include "display/wave2d/WaveFit.h"
#include "display/wave2d/WavePath.h"

#include <algorithm>
#include <cmath>

namespace {

// GDI's LineTo stops one pixel short of its end point, so the pixel at bottom itself is not drawn.
void verticalLine(CDC* dc, int x, int top, int bottom) {
  dc->MoveTo(x, top);
  dc->LineTo(x, bottom);
}

// DSTINVERT flips the pixels already in the DC and needs no source, hence the null source DC. The
// band covers x1 up to but not including x2, an empty or reversed one draws nothing, and inverting
// the same band twice brings the old picture back.
void invertBand(CDC* dc, int x1, int x2, const CRect& rect) {
  if (x2 > x1) dc->BitBlt(x1, rect.top, x2 - x1, rect.Height(), nullptr, 0, 0, DSTINVERT);
}

}  // namespace

// timeScale is in pixels per sample: with left 40, beginSample 1000 and timeScale 0.5, sample 1200
// lies at 40 + 200 * 0.5 = 140. The result is not limited to the rectangle, so a sample before
// beginSample gives an x left of it.
int CMEGDraw1background::sampleX(int left, INT64 s) const {
  return left + wave2d::toPixel(static_cast<double>(s - beginSample) * timeScale, 0);
}

// ---- Grid ----

void CMEGDraw1background::gridLines(CDC* dc, const CRect& rect, bool vertical) {
  // A step of 0 (possible from an archive) would never reach the end.
  if (gridStep <= 0) return;
  // The caller's pen and font are caught here, before the loop swaps pens for each line, so that
  // both can be put back at the end.
  CPen* oldPen = dc->SelectObject(&pens[axisPen]);
  CFont* oldFont = dc->SelectObject(&font);
  INT64 acc = 0;
  const INT64 from = vertical ? rect.left : rect.top;
  const INT64 to = vertical ? rect.right : rect.bottom;
  for (INT64 v = from; v < to; v += gridStep) {
    // acc adds up the distance covered by minor lines since the last major one. With gridStep 10
    // and gridMajor 50, the first five lines are minor, the sixth finds acc at 50, is drawn as
    // major and sets acc back to 0. A gridMajor of 0 or less makes every line major.
    if (acc < gridMajor) {
      dc->SelectObject(&pens[gridMinorPen]);
      acc += gridStep;
    } else {
      dc->SelectObject(&pens[gridMajorPen]);
      acc = 0;
    }
    const int p = static_cast<int>(v);
    if (vertical) {
      verticalLine(dc, p, rect.top, rect.bottom);
    } else {
      dc->MoveTo(rect.left, p);
      dc->LineTo(rect.right, p);
    }
    dc->SelectStockObject(BLACK_PEN);
  }
  dc->SelectObject(oldFont);
  dc->SelectObject(oldPen);
}

int CMEGDraw1background::drawGridLinesXTim(CDC* dc, CRect rect) {
  if (!gridX || !dc) return 0;
  gridLines(dc, rect, true);
  return 1;
}

int CMEGDraw1background::drawGridLinesYAmp(CDC* dc, CRect rect) {
  if (!gridY || !dc) return 0;
  gridLines(dc, rect, false);
  return 1;
}

// The direction switches are tested here and again in the two methods called. The result is 1 for
// any DC, even with both directions switched off, so it does not tell whether a line was drawn.
int CMEGDraw1background::drawGridLines(CDC* dc, CRect rect) {
  if (!dc) return 0;
  if (gridX) drawGridLinesXTim(dc, rect);
  if (gridY) drawGridLinesYAmp(dc, rect);
  return 1;
}

// ---- Marker lines ----

int CMEGDraw1background::drawMarksLine(CDC* dc, CRect rect) {
  // updateMEGData has to succeed before megData is used, which is why it stands in the first test
  // of the methods here that read the dataset.
  if (!showMarks || !dc || !updateMEGData()) return 0;
  // A scale of 0 (possible from an archive) puts no sample inside the rectangle.
  if (!(timeScale > 0.0)) return 0;
  const int type = wave2d::markLineType(megData);
  if (type < CMEGData6Classify::markLineTrig || type > CMEGData6Classify::markLineAi) {
    // Every repaint comes here: the wrong type is told once, until it is mended, and written in
    // the picture each time.
    const CString text("Wrong Mark Line type!?");
    if (!reportedMarkLineType) AfxMessageBox(text);
    reportedMarkLineType = true;
    CTextStateqv state(dc, &font, RGB(255, 0, 0), textBkColour);
    dc->TextOut(rect.left, rect.top, text);
    return 0;
  }
  // A valid type arms the message box again, so a wrong type set later is told once more.
  reportedMarkLineType = false;
  CMarkerManagerqv* manager = megData->getShowMarkLineManager(-1);
  if (!manager) return 0;
  const int sets = manager->getTotalMarkqv();
  if (sets <= 0) return 0;

  // Trigger, user and classifier marks sit at their sample; the others in the middle of their span.
  const bool atSample = type == CMEGData6Classify::markLineTrig || type == CMEGData6Classify::markLineMarker ||
                        type == CMEGData6Classify::markLineClass;
  const int currentTrial = megData->getCurrentTrialIndx();
  const bool invert = wave2d::invertHighlight(megData) != 0;
  const INT64 first = static_cast<int>(beginSample);
  // The sample at the right edge: a width of 800 at 2 pixels a sample, starting at sample 1000,
  // gives 1400. Marks must lie strictly between first and last, so one exactly on either edge is
  // not drawn.
  const INT64 last = wave2d::toSample(rect.Width() / timeScale + static_cast<double>(beginSample));

  CTextStateqv text(dc, &font, textColour, textBkColour);
  CPen* oldPen = dc->GetCurrentPen();
  for (int m = 0; m < sets; ++m) {
    CMarkerDataqv* set = manager->getMarker(m, false);
    // A null set ends the whole loop, while a set without points is just passed over. Both leave
    // before a new pen is selected, so the DC still holds the caller's pen.
    if (!set) break;
    const INT64 count = set->getTotalTrgMrkPts();
    if (count <= 0) continue;
    CPen pen(PS_SOLID, 1, static_cast<COLORREF>(set->m_nColour));
    dc->SelectObject(&pen);
    for (INT64 k = 0; k < count; ++k) {
      const MarkTrigClass* mark = set->pointAt(static_cast<INT_PTR>(k));
      if (!mark) continue;
      INT64 p = mark->ptBegin;
      if (atSample) {
        // Marks of this sort belong to one trial, and those of other trials are left out. The span
        // marks of the other branch are not compared with the trial.
        if (mark->trial != currentTrial) continue;
      } else {
        // Integer division: a span from 100 to 201 is marked at 150. This middle alone decides
        // whether the mark is on the page, so a span that reaches into the page with its middle
        // outside is left out altogether.
        p = (mark->ptBegin + mark->ptEnd) / 2;
        // Automatic marks keep their score in the first match value.
        if (type == CMEGData6Classify::markLineAi && std::fabs(mark->matchValue[0]) < set->m_dAiThreshold) continue;
      }
      if (!(first < p && p < last)) continue;
      const int x = sampleX(rect.left, p);
      verticalLine(dc, x, rect.top, rect.bottom);
      CString label;
      label.Format("%s %d", set->getName(), static_cast<int>(p));
      // The label is centred on the line, which needs its width in the font that CTextStateqv was
      // given.
      const CSize size = dc->GetTextExtent(label);
      dc->TextOut(x - size.cx / 2, size.cy / 2, label);
      // The inversion comes after the line and the label, so both are flipped with the band and
      // keep their contrast. Where two spans of the picture overlap, the second inversion undoes
      // the first.
      if (!atSample && invert && mark->ptEnd - mark->ptBegin > 1)
        invertBand(dc, sampleX(rect.left, mark->ptBegin), sampleX(rect.left, mark->ptEnd), rect);
    }
    // The set's pen must leave the DC before it goes out of scope at the end of this pass, because
    // GDI does not delete a pen that is still selected.
    dc->SelectObject(oldPen);
  }
  return 1;
}

// ---- Selection ----

int CMEGDraw1background::drawSelectLineTime(CDC* dc, CRect rect) {
  if (!dc || !updateMEGData()) return 0;
  CTextStateqv text(dc, &font, textColour, textBkColour);
  CPen* oldPen = dc->SelectObject(&pens[baseLinePen]);
  INT64 b = 0;
  INT64 f = 0;
  megData->getSelect(b, f);
  const int xb = wave2d::toPixel(static_cast<double>(b - beginSample) * timeScale, 0);
  const int xf = wave2d::toPixel(static_cast<double>(f - beginSample) * timeScale, 0);
  const int width = rect.Width();
  CString s;
  // The ends are compared in pixels, not samples. A selection so short that both ends fall on one
  // pixel is therefore drawn as a cursor line, as is an empty one.
  if (xb < xf) {
    // Both ends are held on the page: in a width of 800, ends at -50 and 900 become 0 and 799. The
    // inner max keeps the upper limit at 0 or more for an empty rectangle, since std::clamp needs
    // a lower limit not above the upper one.
    selectX1 = rect.left + std::clamp(xb, 0, std::max(width - 1, 0));
    selectX2 = rect.left + std::clamp(xf, 0, std::max(width - 1, 0));
    const double t1 = megData->getLatency4ptSecond(b);
    const double t2 = megData->getLatency4ptSecond(f);
    // The length is f - b, so the end sample is not counted. It divides the sample rate to give
    // the frequency whose one period fills the selection: 250 samples at 1000 Hz give 4.0Hz.
    const INT64 n = std::max<INT64>(f - b, 1);
    const double freq = megData->getSampleRate() / static_cast<double>(n);
    // Below one second the times are written in milliseconds: latencies of 0.1 and 0.35 s over
    // samples 100 to 350 at 1000 Hz read "100.0->350.0=250.0ms (100->350=250) 4.0Hz". Frequencies
    // of 1 Hz or less get three decimals, or 0.04 Hz would read as 0.0Hz.
    if (t2 - t1 < 1.0) {
      s.Format(freq > 1.0 ? "%0.1f->%0.1f=%0.1fms (%I64d->%I64d=%I64d) %0.1fHz"
                          : "%0.1f->%0.1f=%0.1fms (%I64d->%I64d=%I64d) %0.3fHz",
               t1 * 1000.0, t2 * 1000.0, (t2 - t1) * 1000.0, b, f, n, freq);
    } else {
      s.Format(freq > 1.0 ? "%0.1f->%0.1f=%0.1fs(%I64d->%I64d=%I64d) %0.1fHz"
                          : "%0.1f->%0.1f=%0.1fs(%I64d->%I64d=%I64d) %0.3fHz",
               t1, t2, t2 - t1, b, f, n, freq);
    }
    const CSize size = dc->GetTextExtent(s);
    dc->TextOut(static_cast<int>(static_cast<double>(selectX2 - size.cx - selectX1) * 0.5 + static_cast<double>(selectX1)), 0, s);
    invertBand(dc, static_cast<int>(selectX1), static_cast<int>(selectX2), rect);
  } else {
    // The cursor follows the end of the selection, f. Off the page it is held at the nearer edge,
    // while the text still gives the true latency.
    const int g = xf <= 0 ? rect.left : (xf < width ? rect.left + xf : rect.right);
    selectX1 = selectX2 = g;
    verticalLine(dc, g, rect.top, rect.bottom);
    s = wave2d::pointLatencyText(megData->getLatency4ptSecond(f), f);
    const CSize size = dc->GetTextExtent(s);
    dc->TextOut(g - size.cx / 2, 0, s);
  }
  dc->SelectObject(oldPen);
  return 1;
}

// ---- Scale note ----

int CMEGDraw1background::drawScaleNote(CDC* dc, CRect rect) {
  if (!dc || !updateMEGData()) return 0;
  // The stored rate: the dataset's getSampleRate would complain about a rate of 0 first.
  const double rate = megData->getMEGRecordInfoqv()->sampleRate;
  // The amplitude bar speaks for the main kind of the shown channels (the kind the amplitude
  // field shows), in that kind's unit: not for the trial's current channel, which may be a
  // hidden trigger channel drawn with another gain.
  const int kind = megData->getShowZoomKindUsed();
  const double zoom = kind >= 0 ? megData->getShowZoomKind(kind) : megData->getShowZoomMEGSensor();
  // Written as !(x > 0.0), these tests also turn away a value that is not a number, which x <= 0.0
  // would let through to the divisions below.
  if (!(rate > 0.0) || !(zoom > 0.0) || !(timeScale > 0.0)) return 0;
  CTextStateqv text(dc, &font, textColour, textBkColour);

  // Pixels over pixels per sample give samples, and samples over the rate give seconds: a bar of
  // 100 pixels at 0.5 pixels a sample and 1000 Hz stands for 200 samples, written as "200.000 ms".
  const double d = scaleBarX / timeScale / rate;
  CString timeText;
  if (d < 1.0)
    timeText.Format("%0.3f ms", d * 1000.0);
  else
    timeText.Format("%0.3f s", d);
  const CSize a = dc->GetTextExtent(CString("A"));
  const int cw = a.cx;
  const int ch = a.cy;
  // The width of one extra "A" is the space between bar and text: the text starts cw after the
  // bar's end and so finishes near rect.right.
  const int tw = dc->GetTextExtent(timeText + CString("A")).cx;
  const int x0 = rect.right - scaleBarX - tw;
  const int y0 = rect.bottom - 2 * ch - rect.top;

  CPen* oldPen = dc->SelectObject(&scalePen);
  dc->MoveTo(x0, y0);
  dc->LineTo(rect.right - tw, y0);
  dc->TextOut(rect.right - tw + cw, static_cast<int>(y0 - ch * 0.5), timeText);

  // The amplitude of the bar in each unit of the kind, the main unit's next to the bar and the
  // others' (a gradiometer's fT/cm beside the magnetometers' fT) stacked above it.
  const std::vector<CString> ampTexts = scaleNoteAmplitudeTexts();
  // Both bars start at the corner (x0, y0), so the position has to return there after the
  // horizontal bar.
  dc->MoveTo(x0, y0);
  dc->LineTo(x0, y0 - scaleBarY);
  for (size_t k = 0; k < ampTexts.size(); ++k)
    dc->TextOut(x0 + cw, y0 - scaleBarY - ch * static_cast<int>(k + 1), ampTexts[k]);
  dc->SelectObject(oldPen);
  return 1;
}

namespace {

// `pixels` at `gain` pixels a unit, written in the unit: femtotesla and microvolts turn into
// picotesla and millivolts above 1000.
CString amplitudeText(double pixels, double gain, const CString& unit) {
  // 50 pixels at 0.1 pixels per fT are 500, written "500.000 fT". At 0.02 they are 2500, written
  // "2.500 pT". Exactly 1000 stays in the smaller unit.
  const double m = pixels / gain;
  CString text;
  if (unit == CString("fT"))
    text.Format(m > 1000.0 ? "%0.3f pT" : "%0.3f fT", m > 1000.0 ? m / 1000.0 : m);
  else if (unit == CString("uV"))
    text.Format(m > 1000.0 ? "%0.3f mV" : "%0.3f uV", m > 1000.0 ? m / 1000.0 : m);
  else if (unit.IsEmpty())
    text.Format("%0.3f", m);
  else
    text.Format("%0.3f %s", m, unit);
  return text;
}

}  // namespace

CString CMEGDraw1background::scaleNoteAmplitudeText() {
  const std::vector<CString> texts = scaleNoteAmplitudeTexts();
  return texts.empty() ? CString() : texts.front();
}

std::vector<CString> CMEGDraw1background::scaleNoteAmplitudeTexts() {
  if (!updateMEGData()) return {};
  const int kind = megData->getShowZoomKindUsed();
  const double zoom = kind >= 0 ? megData->getShowZoomKind(kind) : megData->getShowZoomMEGSensor();
  if (!(zoom > 0.0)) return {};
  // Without a shown kind there is no amplitude to work out, so the text is the bare unit with no
  // number.
  if (kind < 0) return {CString("fT")};
  // The kind's units as fitted, the main one first; a kind of one unit writes the unit of its
  // first shown channel.
  std::vector<CString> texts;
  // A unit's own factor multiplies the gain of the kind, so one bar length reads as a different
  // amplitude in each unit. The order of the gains is kept, and scaleNoteAmplitudeText relies on
  // it when it takes the front text.
  for (const CUnitGain& g : megData->getShowUnitGains())
    if (g.kind == kind) texts.push_back(amplitudeText(scaleBarY, zoom * g.factor, g.unit));
  if (!texts.empty()) return texts;
  const CMDChannelqv* sample = nullptr;
  // The search stops at the first shown channel of the kind. If none is found, sample stays null
  // and kindUnit is asked with the kind alone.
  for (int i = 0; i < trial->getTotalChannel() && !sample; ++i) {
    const CMDChannelqv* c = trial->getChannel(i);
    if (c && megData->isShowChnl4Alltrials(i) && CMEGDataqv::zoomKindOfType(c->getChannelType()) == kind) sample = c;
  }
  return {amplitudeText(scaleBarY, zoom, wave2d::kindUnit(kind, sample))};
}

// ---- Trial information ----

int CMEGDraw1background::drawTrlInfo(CDC* dc, CRect rect) {
  if (!showTrialInfo || !dc || !updateMEGData()) return 0;
  const bool good = trial->isGoodTrial() != 0;
  CTextStateqv text(dc, &font, good ? textColour : RGB(255, 0, 0), textBkColour);
  CString line(good ? "Good Trial " : "Bad Trial ");
  line += CString("Name:") + trial->getTrialName();
  CString piece;
  CMarkerManagerqv* segments = megData->getSegmentManager();
  if (segments)
    piece.Format("   Segment:%d", segments->getTotalMarkqv());
  else
    piece = CString("  Segment:?");
  line += piece;
  CMEGRecordInfoqvProqv* info = megData->getMEGRecordInfoqv();
  if (info)
    piece.Format("  Resample:%I64d", info->resampleRatio);
  else
    piece = CString("  Resample: ?");
  line += piece;
  const CSize size = dc->GetTextExtent(line);
  dc->TextOut(1, rect.bottom - rect.top - size.cy, line);
  return 1;
}

// ---- Page times ----

bool CMEGDraw1background::pageTimeTexts(int waveWidth, CString& first, CString& last) {
  if (!updateMEGData() || !(timeScale > 0.0) || waveWidth <= 0) return false;
  const double rate = megData->getMEGRecordInfoqv()->sampleRate;
  if (!(rate > 0.0)) return false;
  const double begin = megData->getLatency4ptSecond(beginSample);
  // 500 pixels at 2 pixels a sample and 1000 Hz last 0.25 s, so a page that begins at -0.05 s
  // reads "-50.0 ms" and "200.0 ms".
  const double end = begin + static_cast<double>(waveWidth) / timeScale / rate;
  if (!std::isfinite(begin) || !std::isfinite(end)) return false;
  // Both texts share one unit. A page from 0.9 to 1.1 s is shorter than a second but reaches past
  // one, so it is written in seconds.
  const bool seconds = end - begin >= 1.0 || std::max(std::fabs(begin), std::fabs(end)) >= 1.0;
  if (seconds) {
    first.Format("%0.3f s", begin);
    last.Format("%0.3f s", end);
  } else {
    first.Format("%0.1f ms", begin * 1000.0);
    last.Format("%0.1f ms", end * 1000.0);
  }
  return true;
}

int CMEGDraw1background::drawPageTimes(CDC* dc, CRect wave, int yFirst, int yLast) {
  CString first, last;
  if (!dc || !pageTimeTexts(wave.Width(), first, last)) return 0;
  CTextStateqv text(dc, &font, textColour, textBkColour);
  const int left = wave.left + 2;
  dc->TextOut(left, yFirst, first);
  const int firstWidth = dc->GetTextExtent(first).cx;
  const int lastWidth = dc->GetTextExtent(last).cx;
  // On one line in a wave area too narrow for both, the first time alone.
  const int right = wave.right - 2 - lastWidth;
  // On a shared line the last time needs more than the width of an "A" after the first. With texts
  // 40 wide and an "A" of 8, a wave area from 0 to 100 puts it at 58, beyond 50, and both are
  // drawn; one 90 wide puts it at 48 and it is left out. The result is 1 either way.
  if (yFirst != yLast || right > left + firstWidth + dc->GetTextExtent(CString("A")).cx) dc->TextOut(right, yLast, last);
  return 1;
}

// ---- Overlay axes ----

int CMEGDraw1background::drawbackground(CDC* dc, CRect rect) {
  if (!showBaseline || !dc) return 0;
  CPen* oldPen = dc->SelectObject(&pens[baseLinePen]);
  const int x = static_cast<int>(nameBarWidth);
  verticalLine(dc, x, rect.top, rect.bottom);
  dc->MoveTo(x, static_cast<int>(baseLineY));
  dc->LineTo(rect.right, static_cast<int>(baseLineY));
  dc->SelectObject(oldPen);
  return 1;
}
