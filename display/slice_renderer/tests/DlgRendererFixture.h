// A stand-in for the renderer layers the dialogs call through their hooks: it counts the calls,
// cuts like the special layer (grey 0 outside the window, marks kept) and paints known colours.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd.h"
#include "display/slice_renderer/DlgRendererHooks.h"

#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <functional>

namespace rendtest {

struct FakeHooks : CAtmDta2DRndDlgHooks {
  explicit FakeHooks(CAtmDta2DRndqv* r = nullptr) : renderer(r) {}
  int updateVisiblePlaneDisplay() override { return ++planes, 1; }
  int updateVisibleFullScreenDisplay() override { return ++montages, 1; }
  int cutDisplayLimits() override {
    ++cuts;
    CAnaDataqv& v = *renderer->anaData;
    WORD* w = v.get3DPtData();
    for (INT64 i = 0; i < v.dimX * v.dimY * v.dimZ; ++i) {
      const int g = w[i] & 0x0FFF;
      if (g < v.showMin2D || g > v.showMax2D) w[i] &= 0xF000;
    }
    return 1;
  }
  int drawSpctmWnd(CDC* dc, CRect rect) override {
    ++graphs;
    dc->FillSolidRect(&rect, graphColour);
    return 1;
  }
  int drawHistogramWnd(CDC* dc, CRect rect) override {
    ++histograms;
    histogramRects.push_back(rect);
    if (histogram) histogram(dc, rect);
    return 1;
  }

  CAtmDta2DRndqv* renderer;
  int planes = 0, montages = 0, cuts = 0, graphs = 0, histograms = 0;
  COLORREF graphColour = RGB(10, 200, 30);
  std::vector<CRect> histogramRects;
  std::function<void(CDC*, CRect)> histogram;
};

}  // namespace rendtest
