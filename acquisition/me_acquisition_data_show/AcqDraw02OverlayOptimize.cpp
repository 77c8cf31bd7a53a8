// The two-pass overlay: the main pass with axes and every trace of the view, and the selection
// pass with the labels and the statistics blocks.
#include "acquisition/me_acquisition_data_show/AcqDraw02Overlay.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data_show/AcqDrawDataLink.h"
#include "acquisition/me_acquisition_data_show/AcqDrawPaint.h"
#include "acquisition/me_acquisition_data_show/AcqDrawTraceLink.h"

#include <algorithm>

using acqdraw::px;

namespace {

const COLORREF kGroupColour[2][4] = {
    {RGB(0, 255, 0), RGB(0, 0, 255), 0, 0},
    {RGB(125, 255, 0), RGB(255, 255, 0), RGB(125, 0, 255), RGB(255, 0, 255)},
};
const char* const kTwoPassLabel[2][4] = {
    {"Left", "Right", nullptr, nullptr},
    {"Left Front", "Left Back", "Right Front", "Right Back"},
};

// Group base lines of types 1 and 2, measured from 0.
int groupBase(int type, int g, double h) {
  static const double f[2][4] = {{0.25, 0.75, 0, 0}, {0.125, 0.375, 0.625, 0.875}};
  return px(h * f[type - 1][g]);
}

}  // namespace

int CAcqDraw02OverlayOptimize::drawOverlayMain(CDC* dc, CRect rect) {
  switch (overlayType) {
    case 0: return pixelsPerSample < 0.005 ? drawOverlayMain_All_fast(dc, rect) : drawOverlayMain_All_normal(dc, rect);
    case 1: return drawOverlayMain_LeftRight(dc, rect);
    case 2: return drawOverlayMain_LftRitFrtBck(dc, rect);
    default: return 0;
  }
}

int CAcqDraw02OverlayOptimize::drawOverlaySlct(CDC* dc, CRect rect) {
  switch (overlayType) {
    case 0: return drawOverlaySlct_AllInfo(dc, rect);
    case 1: return drawOverlaySlct_LeftRightInfo(dc, rect);
    case 2: return drawOverlaySlct_LftRitFrtBckInfo(dc, rect);
    default: return 0;
  }
}

int CAcqDraw02OverlayOptimize::drawOverlayMainAll(CDC* dc, CRect rect, bool decimate) {
  if (!dc || !bindTrial() || !acqdraw::drawableScale(pixelsPerSample)) return 0;
  const int base = px(static_cast<double>(baseLineY));
  {
    acqdraw::PenScope axis(dc, &penAxis);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.left, rect.bottom);
    dc->MoveTo(rect.left, base);
    dc->LineTo(rect.right, base);
  }
  acqdraw::PenScope pen(dc, &penGoodChnl);
  const INT64 total = trialRecord->getTotalSample(-1);
  const INT64 k0 = std::max<INT64>(drawBeginSampleIDX, 0);
  const INT64 q = acqdraw::groupSize(pixelsPerSample);
  const int n = trialRecord->getTotalChannel();
  CAcqDrawTraceLink& traces = acqDrawTraceLink();
  const auto xOf = [&](INT64 k) { return static_cast<INT64>((k - drawBeginSampleIDX) * pixelsPerSample + rect.left); };
  for (int i = 0; i < n; ++i) {
    const double* w = traces.getMonitTrlChnlDataWave(acqData, i, true);
    const CMeAcgChannelqv* c = trialRecord->getChannel(i);
    if (!w) continue;
    const INT64 end = c ? std::min(total, c->getTotalSample()) : total;
    const double z = traces.getShowZoomChnlMonit(acqData, i);
    dc->MoveTo(rect.left, base);
    if (!decimate) {
      // Rows held inside the rectangle.
      for (INT64 k = k0; k < end && xOf(k) <= rect.right; ++k)
        dc->LineTo(static_cast<int>(xOf(k)), std::clamp(px(baseLineY - z * w[k]), int(rect.top), int(rect.bottom)));
      continue;
    }
    // Groups of q samples while the group's first sample is below end - q; not clamped.
    for (INT64 g0 = k0; g0 < end - q && xOf(g0 + q) <= rect.right; g0 += q) {
      const auto [lo, hi] = std::minmax_element(w + g0, w + g0 + q);
      dc->LineTo(static_cast<int>(xOf(g0 + q)), px(baseLineY - z * *lo));
      dc->LineTo(static_cast<int>(xOf(g0 + q)), px(baseLineY - z * *hi));
    }
  }
  drawEndSampleIDX = std::min(total, acqdraw::samplesIn(rect.right - rect.left, pixelsPerSample) + drawBeginSampleIDX);
  return 1;
}

int CAcqDraw02OverlayOptimize::drawOverlayMain_All_normal(CDC* dc, CRect rect) { return drawOverlayMainAll(dc, rect, false); }

int CAcqDraw02OverlayOptimize::drawOverlayMain_All_fast(CDC* dc, CRect rect) { return drawOverlayMainAll(dc, rect, true); }

int CAcqDraw02OverlayOptimize::drawOverlayMainGroups(CDC* dc, CRect rect, int type) {
  if (!dc || !bindTrial() || !acqdraw::drawableScale(pixelsPerSample)) return 0;
  const double h = rect.bottom - rect.top;
  const int groups = type == 1 ? 2 : 4;
  const INT64 total = trialRecord->getTotalSample(-1);
  const INT64 k0 = std::max<INT64>(drawBeginSampleIDX, 0);
  const int n = trialRecord->getTotalChannel();
  const int cur = trialRecord->getCurntChnlIndx();
  CAcqDrawTraceLink& traces = acqDrawTraceLink();
  CAcqDrawDataLink& flags = acqDrawDataLink();
  acqdraw::PenScope keep(dc, &penAxis);
  dc->MoveTo(rect.left, rect.top);
  dc->LineTo(rect.left, rect.bottom);
  for (int g = 0; g < groups; ++g) {
    const int base = groupBase(type, g, h);
    dc->SelectObject(&penAxis);
    dc->MoveTo(rect.left, base);
    dc->LineTo(rect.right, base);
    CPen groupPen;
    groupPen.CreatePen(PS_SOLID, 1, kGroupColour[type - 1][g]);
    dc->SelectObject(&groupPen);
    for (int i = 0; i < n; ++i) {
      const CMeAcgChannelqv* c = trialRecord->getChannel(i);
      if (!c || !c->getDataWave() || !flags.isShowChnl4Alltrials(acqData, i)) continue;
      if (type == 1 && g == 0 && !flags.isGoodChnl4Alltrials(acqData, i)) continue;
      if (!twoPassMember(type, g, c->showName)) continue;
      const bool highlight = type == 2 && g == 3 && (i == cur || c->chnlInfoInt3 != 0);
      if (highlight) dc->SelectObject(&penCurrentChnl);
      const double* w = c->getDataWave();
      const INT64 end = std::min(total, c->getTotalSample());
      const double z = traces.getShowZoomChnlMonit(acqData, i);
      dc->MoveTo(rect.left, base);
      for (INT64 k = k0; k < end; ++k) {
        const INT64 x = static_cast<INT64>((k - drawBeginSampleIDX) * pixelsPerSample + rect.left);
        if (x > rect.right) break;
        dc->LineTo(static_cast<int>(x), std::clamp(px(base - z * w[k]), int(rect.top), int(rect.bottom)));
      }
      if (highlight) dc->SelectObject(&groupPen);
    }
    dc->SelectObject(&penAxis);  // the group pen is deleted at the end of the group
  }
  drawEndSampleIDX = std::min(total, acqdraw::samplesIn(rect.right - rect.left, pixelsPerSample) + drawBeginSampleIDX);
  return 1;
}

int CAcqDraw02OverlayOptimize::drawOverlayMain_LeftRight(CDC* dc, CRect rect) { return drawOverlayMainGroups(dc, rect, 1); }

int CAcqDraw02OverlayOptimize::drawOverlayMain_LftRitFrtBck(CDC* dc, CRect rect) {
  return drawOverlayMainGroups(dc, rect, 2);
}

int CAcqDraw02OverlayOptimize::drawOverlaySlctGroups(CDC* dc, CRect rect, int type) {
  if (!bindTrial()) return 0;
  acqdraw::TextScope text(dc, &font, textColor, textBkColor);
  const double h = rect.bottom - rect.top;
  const int groups = type == 0 ? 1 : type == 1 ? 2 : 4;
  const int labelX = px(rect.left - static_cast<double>(nameBarWidth));
  if (showChannelName) {
    if (type == 0) {
      const CString name = acqDrawTraceLink().getSessionName(acqData);
      if (!name.IsEmpty()) {
        const CSize e = dc->GetTextExtent(name);
        const int m = 2 * (e.cx / name.GetLength());
        dc->TextOut(labelX, px(baseLineY - static_cast<double>(e.cy / 2)), m > name.GetLength() ? name : name.Right(m));
      }
    } else {
      for (int g = 0; g < groups; ++g) dc->TextOut(labelX, groupBase(type, g, h) - 16, CString(kTwoPassLabel[type - 1][g]));
    }
  }
  if (showDataValues) {
    // The values of the view the main pass drew.
    const INT64 from = std::max<INT64>(drawBeginSampleIDX, 0);
    for (int g = 0; g < groups; ++g) {
      const int base = type == 0 ? px(static_cast<double>(baseLineY)) : groupBase(type, g, h);
      double v[4];
      const bool have = groupStats(type, type == 0 ? -1 : g, true, from, drawEndSampleIDX, v);
      drawStatsBlock(dc, rect, base, false, !(type == 0 || (type == 2 && g == 2)), have ? v : nullptr);
    }
  }
  return 1;
}

int CAcqDraw02OverlayOptimize::drawOverlaySlct_AllInfo(CDC* dc, CRect rect) { return drawOverlaySlctGroups(dc, rect, 0); }

int CAcqDraw02OverlayOptimize::drawOverlaySlct_LeftRightInfo(CDC* dc, CRect rect) {
  return drawOverlaySlctGroups(dc, rect, 1);
}

int CAcqDraw02OverlayOptimize::drawOverlaySlct_LftRitFrtBckInfo(CDC* dc, CRect rect) {
  return drawOverlaySlctGroups(dc, rect, 2);
}
