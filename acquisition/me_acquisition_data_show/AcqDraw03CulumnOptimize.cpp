// The two-pass column drawing: every trace of the view in the main pass, the current channel's
// trace, name and the value texts in the selection pass.
#include "acquisition/me_acquisition_data_show/AcqDraw03Culumn.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data_show/AcqDrawDataLink.h"
#include "acquisition/me_acquisition_data_show/AcqDrawPaint.h"
#include "acquisition/me_acquisition_data_show/AcqDrawTraceLink.h"

#include <algorithm>

using acqdraw::px;

namespace {
constexpr COLORREF kRed = RGB(255, 0, 0);
}

int CAcqDraw03CulumnOptimize::_drawColumnChannelBaseLineMain(CDC* dc, CRect rect) {
  return _drawColumnChannelBaseLine(dc, rect);
}

int CAcqDraw03CulumnOptimize::columnView(CDC* dc, CRect rect, bool currentOnly, bool decimate) {
  if (!dc || !bindTrial() || !acqdraw::drawableScale(pixelsPerSample)) return 0;
  CAcqDrawTraceLink& traces = acqDrawTraceLink();
  CAcqDrawDataLink& flags = acqDrawDataLink();
  acqdraw::PenScope penScope(dc, currentOnly ? &penCurrentChnl : &penGoodChnl);
  const INT64 total = trialRecord->getTotalSample(-1);
  const INT64 k0 = std::max<INT64>(drawBeginSampleIDX, 0);
  const INT64 q = acqdraw::groupSize(pixelsPerSample);
  const int n = trialRecord->getTotalChannel();
  const int cur = trialRecord->getCurntChnlIndx();
  int k = 0;
  for (int i = 0; i < n; ++i) {
    const double* w = traces.getMonitTrlChnlDataWave(acqData, i, true);
    if (!w) continue;
    int c = 0, r = 0;
    rowPlace(k++, c, r);
    if (c >= kMaxColumns) break;
    const CMeAcgChannelqv* ch = trialRecord->getChannel(i);
    const INT64 end = ch ? std::min(total, ch->getTotalSample()) : total;
    const INT64 x0 = columnX0(rect.left, c), xEnd = columnXEnd(rect.left, c);
    const INT64 y = topMargin + INT64(r) * rowHeight;
    dc->MoveTo(px(static_cast<double>(x0)), px(static_cast<double>(y)));
    if (currentOnly && i != cur) continue;
    const bool good = flags.isGoodChnl4Alltrials(acqData, i) != 0;
    if (!currentOnly) dc->SelectObject(good ? &penGoodChnl : &penBadChnl);
    const double z = traces.getShowZoomChnlMonit(acqData, i);
    if (!decimate) {
      for (INT64 s = k0; s < end; ++s) {
        const INT64 x = static_cast<INT64>((s - drawBeginSampleIDX) * pixelsPerSample + x0);
        if (x > xEnd) {
          if (currentOnly || good) drawEndSampleIDX = s;
          break;
        }
        dc->LineTo(px(static_cast<double>(x)), px(y - z * w[s]));
      }
    } else {
      for (INT64 g0 = k0; g0 < end - q; g0 += q) {
        double lo = w[g0], hi = w[g0];
        for (INT64 s = g0 + 1; s < g0 + q; ++s) {
          if (w[s] < lo) lo = w[s];
          else if (w[s] > hi) hi = w[s];
        }
        const INT64 x = static_cast<INT64>((g0 + q - drawBeginSampleIDX) * pixelsPerSample + x0);
        if (x > xEnd) {
          if (currentOnly) drawEndSampleIDX = g0 + q;
          break;
        }
        dc->LineTo(px(static_cast<double>(x)), px(y - z * lo));
        dc->LineTo(px(static_cast<double>(x)), px(y - z * hi));
      }
    }
  }
  return 1;
}

int CAcqDraw03CulumnOptimize::drawColumnTimeMain(CDC* dc, CRect rect) { return columnView(dc, rect, false, false); }

int CAcqDraw03CulumnOptimize::drawColumnTimeSlct(CDC* dc, CRect rect) { return columnView(dc, rect, true, false); }

int CAcqDraw03CulumnOptimize::drawColumnTimeXMain(CDC* dc, CRect rect) { return columnView(dc, rect, false, true); }

int CAcqDraw03CulumnOptimize::drawColumnTimeXSlct(CDC* dc, CRect rect) { return columnView(dc, rect, true, true); }

int CAcqDraw03CulumnOptimize::columnNames2(CDC* dc, CRect rect, bool currentOnly) {
  if (!showChannelName || !dc || !bindTrial()) return 0;
  CAcqDrawTraceLink& traces = acqDrawTraceLink();
  acqdraw::TextScope text(dc, &font, currentOnly ? kRed : textColor, textBkColor);
  const INT64 stride = nameBarWidth + columnWidth + columnGap;
  const int n = trialRecord->getTotalChannel();
  const int cur = trialRecord->getCurntChnlIndx();
  int k = 0;
  for (int i = 0; i < n; ++i) {
    const CString name = traces.getChnlNameMonit(acqData, i, true);
    if (name.IsEmpty()) continue;  // a channel without a shown name takes no row
    int c = 0, r = 0;
    rowPlace(k++, c, r);
    if (c >= kMaxColumns) break;
    if (currentOnly && i != cur) continue;
    dc->TextOut(px(static_cast<double>(rect.left + c * stride)), px(static_cast<double>(topMargin + INT64(r) * rowHeight)),
                name);
  }
  return 1;
}

int CAcqDraw03CulumnOptimize::_drawColumnChannelNameMain(CDC* dc, CRect rect) { return columnNames2(dc, rect, false); }

int CAcqDraw03CulumnOptimize::_drawColumnChannelNameSlct(CDC* dc, CRect rect) { return columnNames2(dc, rect, true); }

int CAcqDraw03CulumnOptimize::_drawColumnDataValuesSlct(CDC* dc, CRect rect) {
  if (!showDataValues || !dc || !bindTrial()) return 0;
  if (dataValueSize.cx <= 36) dataValueSize.cx = 40;
  CAcqDrawDataLink& values = acqDrawDataLink();
  acqdraw::TextScope text(dc, &font, textColor, textBkColor);
  const INT64 stride = nameBarWidth + columnWidth + columnGap;
  const int n = trialRecord->getTotalChannel();
  const int cur = trialRecord->getCurntChnlIndx();
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (!values.getChnlShow_PhycVirt(acqData, i)) continue;
    int c = 0, r = 0;
    rowPlace(k++, c, r);
    if (c >= kMaxColumns) break;
    const INT64 x = rect.left + c * stride + nameBarWidth + columnWidth - dataValueSize.cx + 6;
    dc->SetTextColor(i == cur ? kRed : textColor);
    dc->TextOut(px(static_cast<double>(x)), px(static_cast<double>(topMargin + INT64(r) * rowHeight)),
                values.getSelectDataValueUnitMonit(acqData, i, -1, -1, showPeak));
  }
  return 1;
}
