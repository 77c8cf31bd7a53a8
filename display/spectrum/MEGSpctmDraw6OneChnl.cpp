// The one-channel spectrogram: data and sizes, layout, cells, selection texts, axes, waveform
// and the mouse mapping.
#include "display/spectrum/MEGSpctmDraw6OneChnl.h"

#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/spectrum/SumChnlSpctmData.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/SpctmDrawTools.h"

#include <algorithm>
#include <cmath>

using spctmdraw::DrawTools;
using spctmdraw::pixel;

namespace {

// The summed array of group modes 1 to 6 (mean, minimum, maximum, positive, negative, RMS);
// -1 for another mode.
int summedArray(int groupMode) {
  switch (groupMode) {
    case 1: return CSumChnlSpctmData::kMean;
    case 2: return CSumChnlSpctmData::kMin;
    case 3: return CSumChnlSpctmData::kMax;
    case 4: return CSumChnlSpctmData::kPositive;
    case 5: return CSumChnlSpctmData::kNegative;
    case 6: return CSumChnlSpctmData::kRms;
    default: return -1;
  }
}

// trunc(v) as a point index, held far from the ends of the integer range.
INT64 pointIndex(double v) {
  if (std::isnan(v)) return 0;
  constexpr double limit = 4.0e18;
  return static_cast<INT64>(std::clamp(v, -limit, limit));
}

}  // namespace

CMEGSpctmDraw6OneChnl::CMEGSpctmDraw6OneChnl() {
  m_reservedB = 1;
  m_reservedC = 4;
  m_visibleChnlCount = 0;
  m_hitChnlRow = 0;
  m_pens[0].CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  m_pens[1].CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  m_pens[2].CreatePen(PS_SOLID, 1, RGB(255, 125, 44));
  m_pens[3].CreatePen(PS_DOT, 1, RGB(80, 116, 248));
  m_pens[4].CreatePen(PS_SOLID, 1, RGB(40, 116, 248));
  m_pens[5].CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  m_pens[6].CreatePen(PS_SOLID, 1, RGB(255, 20, 20));
  m_bkColor = RGB(255, 255, 255);
  m_textBkColor = RGB(255, 255, 255);
  m_textColor = RGB(0, 0, 0);
  // All zero but the height and the face.
  m_logFont = LOGFONTW();
  m_logFont.lfWeight = 0;
  m_logFont.lfCharSet = 0;
  m_logFont.lfHeight = 12;
  const char16_t face[] = u"Arial";
  std::copy(std::begin(face), std::end(face), m_logFont.lfFaceName);
  m_font = new CFont();
  m_font->CreateFontIndirect(&m_logFont);
}

bool CMEGSpctmDraw6OneChnl::planeToDraw(int spectralClass, int component, View view, Plane& plane) {
  plane = Plane();
  if (!refresh()) return false;
  CSpctmTrialqv* s = spectrumTrial(spectralClass);
  if (!s) return false;
  CSumChnlSpctmDataqv* record = s->getSumChnlSpctmData(component);
  if (!record) return false;
  auto empty = [](const CSumChnlSpctmDataqv* r) { return r->m_timePt <= 0 || r->m_freqPt <= 0; };
  if (view == View::window && empty(record)) {
    if (CSumChnlSpctmDataqv* summed =
            m_crntData->computTrialSpctm(m_crntTrial, false, false, false, false, spectralClass, component))
      record = summed;
    if (empty(record)) return false;
  }
  if (view == View::peak && empty(record)) return false;
  // The absolute view draws as many points as the record holds: none while it is empty, which
  // fails unless the current channel is the one drawn.
  if (view == View::absolute && empty(record)) return m_groupMode == groupChannel;
  if (m_groupMode == groupChannel) {
    CMDChannelqv* channel = m_crntTrial->getChannel(-1);
    CSpctmChnlqv* spectrum = channel ? channel->getSpctmChnl(false, spectralClass) : nullptr;
    if (!spectrum) return false;
    plane.data = spectrum->getSpctmDataPtr(component, &plane.timePoints, &plane.freqPoints);
  } else {
    const int array = summedArray(m_groupMode);
    if (array < 0) return false;
    plane.data = record->m_pPlane[array];
    plane.timePoints = record->m_timePt;
    plane.freqPoints = record->m_freqPt;
  }
  return plane.data && plane.timePoints > 0 && plane.freqPoints > 0;
}

void CMEGSpctmDraw6OneChnl::layout(const CRect& rect, INT64 timePoints, INT64 freqPoints) {
  if (!m_relayout) return;
  m_relayout = false;
  const INT64 width = rect.Width(), height = rect.Height();
  if (width < timePoints) {
    m_originX = rect.left;
    if (m_beginTimeIdx > 0) m_firstTimeIdx = m_beginTimeIdx;
  } else {
    m_originX = static_cast<INT64>((width - timePoints) * 0.5 + rect.left);
  }
  if (height < freqPoints) {
    m_originY = rect.bottom;
    if (m_beginFreqIdx > 0) m_firstFreqIdx = m_beginFreqIdx;
  } else {
    m_originY = static_cast<INT64>(rect.bottom - (height - freqPoints) * 0.5);
  }
}

void CMEGSpctmDraw6OneChnl::drawCells(CDC* dc, const CRect& rect, const Plane& p, const SpctmColourRule& rule) {
  if (!dc || !(m_zoom > 0) || !std::isfinite(m_zoom)) return;
  const int cell = pixel(std::trunc(m_zoom));
  const INT64 nt = p.timePoints, nf = p.freqPoints;
  const INT64 firstT = std::clamp<INT64>(m_firstTimeIdx, -nt, nt), firstF = std::clamp<INT64>(m_firstFreqIdx, -nf, nf);
  const double ox = static_cast<double>(m_originX), oy = static_cast<double>(m_originY);
  if (cell >= 1 && m_zoom == cell && m_zoom <= 1000) {
    // Whole pixels a cell: the cells drawn form one block from the first column inside the
    // rectangle to the last one, and from the lowest row inside it to the highest.
    const INT64 z = cell, x0 = pixel(m_originX), y0 = pixel(m_originY);
    auto ceilDiv = [](INT64 a, INT64 b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); };
    auto floorDiv = [](INT64 a, INT64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const INT64 a0 = std::max({INT64(0), -firstT, ceilDiv(rect.left - x0, z)});
    const INT64 a1 = std::min(nt - 1 - firstT, floorDiv(rect.right - x0, z));
    const INT64 j0 = std::max({INT64(0), -firstF, ceilDiv(y0 - rect.bottom, z)});
    const INT64 j1 = std::min(nf - 1 - firstF, floorDiv(y0 - rect.top, z));
    if (a1 < a0 || j1 < j0) return;
    spctmdraw::PixelBlock block(static_cast<int>(a1 - a0 + 1), static_cast<int>(j1 - j0 + 1));
    for (INT64 a = a0; a <= a1; ++a) {
      const double* column = p.data + (firstT + a) * nf;
      for (INT64 j = j0; j <= j1; ++j) block.set(static_cast<int>(a - a0), static_cast<int>(j - j0), rule(column[firstF + j]));
    }
    block.draw(dc, pixel(x0 + a0 * z), pixel(y0 - j1 * z), static_cast<int>(z));
    return;
  }
  for (INT64 a = std::max<INT64>(0, -firstT); firstT + a < nt; ++a) {
    const int x = pixel(a * m_zoom + ox);
    if (x < rect.left) continue;
    if (x > rect.right) break;
    const double* column = p.data + (firstT + a) * nf;
    for (INT64 j = std::max<INT64>(0, -firstF); firstF + j < nf; ++j) {
      const int y = pixel(oy - j * m_zoom);
      if (y > rect.bottom) continue;
      if (y < rect.top) break;
      spctmdraw::fillCell(dc, x, y, cell, rule(column[firstF + j]));
    }
  }
}

int CMEGSpctmDraw6OneChnl::drawView(CDC* dc, CRect rect, int spectralClass, int component, View view,
                                    const SpctmColourRule& rule) {
  Plane plane;
  if (!planeToDraw(spectralClass, component, view, plane)) return 0;
  if (plane.timePoints <= 0 || plane.freqPoints <= 0) return 1;
  layout(rect, plane.timePoints, plane.freqPoints);
  {
    DrawTools tools(dc, &m_pens[1], m_font, m_textColor, m_textBkColor);
    drawCells(dc, rect, plane, rule);
  }
  if (dc) dc->SetBkColor(RGB(255, 255, 255));
  return 1;
}

int CMEGSpctmDraw6OneChnl::drawOneSpctmColumnWindView(CDC* dc, CRect rect, int spectralClass, int component) {
  return drawView(dc, rect, spectralClass, component, View::window, windowRule(false));
}

int CMEGSpctmDraw6OneChnl::drawOneSpctmColumnPeakView(CDC* dc, CRect rect, int spectralClass, int component) {
  return drawView(dc, rect, spectralClass, component, View::peak, peakRule(false));
}

int CMEGSpctmDraw6OneChnl::drawOneSpctmColumn(CDC* dc, CRect rect, int spectralClass, int component) {
  if (dc) dc->FillSolidRect(&rect, m_bkColor);
  if (m_viewMode == 0 || m_viewMode == 1) return drawOneSpctmColumnWindView(dc, rect, spectralClass, component);
  return drawOneSpctmColumnPeakView(dc, rect, spectralClass, component);
}

int CMEGSpctmDraw6OneChnl01Std::drawOneSpctmColumn2PolarityValue(CDC* dc, CRect rect, int spectralClass,
                                                                 int component) {
  return drawView(dc, rect, spectralClass, component, View::polarity, standardRule(true));
}

int CMEGSpctmDraw6OneChnl01Std::drawOneSpctmColumn01AbsoluteValue(CDC* dc, CRect rect, int spectralClass,
                                                                  int component) {
  return drawView(dc, rect, spectralClass, component, View::absolute, standardRule(false));
}

int CMEGSpctmDraw6OneChnl01Std::drawOneSpctmColumnStd(CDC* dc, CRect rect, int spectralClass, int component) {
  if (dc) dc->FillSolidRect(&rect, m_bkColor);
  if (m_polarity) return drawOneSpctmColumn2PolarityValue(dc, rect, spectralClass, component);
  return drawOneSpctmColumn01AbsoluteValue(dc, rect, spectralClass, component);
}

CString CMEGSpctmDraw6OneChnl::titleText() {
  switch (m_groupMode) {
    case 0: return m_crntTrial ? m_crntTrial->getChannelName(-1) : CString("Unknown");
    case 1: return CString("Group Mean");
    case 2: return CString("Group Min");
    case 3: return CString("Group Max");
    case 4: return CString("Average Positive");
    case 5: return CString("Average Negative");
    case 6: return CString("RMS-sign");
    default: return CString("Unknown");
  }
}

int CMEGSpctmDraw6OneChnl::drawOneSpctmSelectInfo(CDC* dc, CRect rect, int spectralClass, int component) {
  if (!dc || !refresh()) return 0;
  CSpctmTrialqv* s = spectrumTrial(spectralClass);
  if (!s) return 0;
  if (s->isAccumSpctm()) return drawOneSpctmSelectInfo_Acum(dc, rect, spectralClass, component);
  return drawOneSpctmSelectInfo_RTcw(dc, rect, spectralClass, component);
}

int CMEGSpctmDraw6OneChnl::drawOneSpctmSelectInfo_RTcw(CDC* dc, CRect rect, int spectralClass, int component) {
  return drawSelectInfo(dc, rect, spectralClass, component, false);
}

int CMEGSpctmDraw6OneChnl::drawOneSpctmSelectInfo_Acum(CDC* dc, CRect rect, int spectralClass, int component) {
  return drawSelectInfo(dc, rect, spectralClass, component, true);
}

int CMEGSpctmDraw6OneChnl::drawSelectInfo(CDC* dc, CRect rect, int spectralClass, int component, bool accumulated) {
  if (!dc || !refresh()) return 0;
  CSpctmTrialqv* s = spectrumTrial(spectralClass);
  if (!s) return 0;
  DrawTools tools(dc, &m_pens[1], m_font, m_textColor, m_textBkColor);
  const int textHeight = dc->GetTextExtent(CString("0")).cy;
  INT64 sb = 0, se = 0, fb = 0, fe = 0;
  s->getTrialSpctmSelectTime(sb, se);
  s->getTrialSpctmSelectFreq(fb, fe);
  const double ox = static_cast<double>(m_originX), oy = static_cast<double>(m_originY);
  auto xOf = [&](INT64 t) {
    const int x = pixel((t - m_firstTimeIdx) * m_zoom + ox);
    if (x <= 0) return static_cast<int>(rect.left);
    if (x >= rect.Width()) return static_cast<int>(rect.right);
    return x;
  };
  auto yOf = [&](INT64 f) {
    const int y = pixel(oy - (f - m_firstFreqIdx) * m_zoom);
    if (y <= 0) return static_cast<int>(rect.top);
    if (y >= rect.Height()) return static_cast<int>(rect.bottom);
    return y;
  };
  const int xb = xOf(sb), xe = xOf(se), yb = yOf(fb), ye = yOf(fe);
  spctmdraw::invertRect(dc, xb, yb, xe, ye);

  if (m_showSelection) {
    spctmdraw::invertCrossHair(dc, rect, xb, yb);
    double mean = 0;
    INT64 points = 0;
    m_crntTrial->getSelectSpctmValueX_PhyVirt(m_groupMode, -1, -1, -1, -1, -1, mean, points, spectralClass, component);
    const double sum = mean * static_cast<double>(points);
    CString text;
    if (accumulated) {
      text = spctmdraw::selectedPointsText(sb, se, sum, points);
    } else {
      double b = 0, e = 0;
      m_crntData->getTrialSpctmSelectTime2LatencyMsec(b, e, spectralClass, component);
      text = spctmdraw::selectedLatencyText(b, e, sum, points);
    }
    dc->TextOut(xb + 6, rect.top, text);
    double lo = 0, hi = 0;
    s->getTrialSpctmSelectFreqHz(lo, hi);
    const CString freq = spctmdraw::selectedBandText(lo, hi);
    CRect band(rect.left, yb - textHeight, rect.right, yb + textHeight);
    dc->DrawText(freq, &band, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }

  const INT64 nt = s->getTrialSpctmTimePt(), nf = s->getTrialSpctmFreqPt();
  if (m_showAxisLabels) {
    CString first, last;
    spctmdraw::timeAxisTexts(accumulated, nt, [&](INT64 t) {
      return m_crntData->getLatencyMs4SpctmTimePt(t, spectralClass, component);
    }, first, last);
    const int y = rect.top + textHeight;
    dc->TextOut(pixel(m_originX), y, first);
    int x = pixel((nt - m_firstTimeIdx) * m_zoom + ox);
    const int w = dc->GetTextExtent(last).cx;
    if (x + w > rect.right) x = rect.right - w;
    dc->TextOut(x, y, last);
    dc->TextOut(rect.left, pixel(m_originY), spctmdraw::frequencyText(s->getSpctmFreq4FreqIndex(0)));
    dc->TextOut(rect.left, pixel(oy - (nf - m_firstFreqIdx) * m_zoom),
                spctmdraw::frequencyText(s->getSpctmFreq4FreqIndex(nf)));
  }

  if (m_showTitle) {
    dc->TextOut(0, 0, titleText());
    CString position;
    position.Format("X:%I64d (Time:%I64d) Y:%I64d (Freq:%I64d)", m_originX, m_firstTimeIdx, m_originY, m_firstFreqIdx);
    dc->TextOut(0, rect.Height() - textHeight, position);
  }
  return 1;
}

int CMEGSpctmDraw6OneChnl::drawOneSpctmMeasures(CDC* dc, CRect rect, int spectralClass, int component) {
  if (!dc || !refresh() || !m_crntTrial->getChannel(-1)) return 0;
  CSpctmTrialqv* s = spectrumTrial(spectralClass);
  if (!s || !(m_zoom > 0) || !std::isfinite(m_zoom)) return 0;
  DrawTools tools(dc, &m_pens[1], m_font, m_textColor, m_textBkColor);
  const int textHeight = dc->GetTextExtent(CString("0")).cy;
  const INT64 nt = s->getTrialSpctmTimePt(), nf = s->getTrialSpctmFreqPt();
  const int step = std::max(pixel(std::trunc(m_zoom * 10)), 2);
  const int ox = pixel(m_originX), oy = pixel(m_originY);
  const int end = pixel(nt * m_zoom + ox);
  const int x0 = std::min(end, ox), x1 = end, axisY = oy + 12;
  dc->MoveTo(x0, axisY);
  dc->LineTo(x1, axisY);
  for (int x = x0; x <= x1; x += step) {
    dc->MoveTo(x, axisY);
    dc->LineTo(x, axisY - 6);
  }
  // The end labels stand one text height below the axis.
  const int labelY = axisY + textHeight;
  dc->TextOut(x0, labelY, spctmdraw::latencyText(m_crntData->getLatencyMs4SpctmTimePt(0, spectralClass, component)));
  dc->TextOut(x1, labelY, spctmdraw::latencyText(m_crntData->getLatencyMs4SpctmTimePt(nt, spectralClass, component)));

  const int axisX = ox - 12, yTop = pixel(oy - nf * m_zoom);
  dc->MoveTo(axisX, oy);
  dc->LineTo(axisX, yTop);
  for (int y = oy; y >= yTop; y -= step) {
    dc->MoveTo(axisX, y);
    dc->LineTo(axisX + 6, y);
  }
  const double f0 = s->getSpctmFreq4FreqIndex(0), f1 = s->getSpctmFreq4FreqIndex(nf);
  const bool kHz = f0 > 1000;
  auto label = [&](double hz, int y) {
    const CString t = spctmdraw::frequencyAxisText(hz, kHz);
    CRect r(0, y - textHeight, axisX - 2, y + textHeight);
    dc->DrawText(t, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  };
  label(f0, oy);
  label(f1, yTop);
  return 1;
}

int CMEGSpctmDraw6OneChnl::drawOneWaveColumn(CDC* dc, CRect rect, int spectralClass, int unused) {
  if (!refresh()) return 0;
  CSpctmTrialqv* s = spectrumTrial(spectralClass);
  if (!s) return 0;
  if (s->isAccumSpctm()) return 1;
  return drawOneWaveColumn_RTcw(dc, rect, spectralClass, unused);
}

int CMEGSpctmDraw6OneChnl::drawOneWaveColumn_RTcw(CDC* dc, CRect rect, int spectralClass, int) {
  if (!dc || !refresh()) return 0;
  CSpctmTrialqv* s = spectrumTrial(spectralClass);
  CMDChannelqv* channel = m_crntTrial->getChannel(-1);
  if (!s || !channel) return 0;
  INT64 b0 = 0, b1 = 0;
  if (!s->getSelectBE4DrawWave(b0, b1)) return 0;
  const double* samples = channel->getDataWave();
  const INT64 count = channel->getTotalSample();
  const double perPoint = s->getTrialSpctmTimeStep();
  if (!samples || count <= 0 || perPoint <= 0 || !(m_zoom > 0)) return 0;
  if (m_relayoutWave) {
    m_waveBaseY = static_cast<INT64>(rect.bottom - rect.Height() * 0.5);
    m_relayoutWave = 0;
  }
  const double scale = m_crntData->getShowScaleChnl(-1);
  const int base = pixel(m_waveBaseY), ox = pixel(m_originX);
  {
    DrawTools tools(dc, &m_pens[6], nullptr, m_textColor, m_textBkColor);
    dc->MoveTo(rect.left, base);
    dc->LineTo(rect.right, base);
  }
  DrawTools tools(dc, &m_pens[1], nullptr, m_textColor, m_textBkColor);
  dc->MoveTo(ox, base);
  for (INT64 i = std::max<INT64>(b0, 0); i <= b1 && i < count; ++i) {
    const int x = pixel(std::trunc(m_zoom / perPoint * static_cast<double>(i - b0))) + ox;
    if (x > rect.right) break;
    const int y = std::clamp(pixel(base - scale * samples[i]), static_cast<int>(rect.top), static_cast<int>(rect.bottom));
    dc->LineTo(x, y);
  }
  return 1;
}

int CMEGSpctmDraw6OneChnl::getSpctmOneSelect4MousePt(CPoint point, INT64& timeIdx, INT64& freqIdx, int, int) {
  // A zoom that is not positive would divide by zero.
  if (!refresh() || !(m_zoom > 0) || !std::isfinite(m_zoom)) return 0;
  timeIdx = pointIndex((point.x - static_cast<double>(m_originX)) / m_zoom + static_cast<double>(m_firstTimeIdx));
  freqIdx = pointIndex((static_cast<double>(m_originY) - point.y) / m_zoom + static_cast<double>(m_firstFreqIdx));
  return 1;
}
