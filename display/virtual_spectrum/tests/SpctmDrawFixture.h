// Pictures for the spectrum drawer's tests: a white memory canvas, the check that a text stands
// where the drawer's font writes it, and a list whose current trial holds one virtual spectrum
// the drawer is bound to.
#pragma once

#include "afxui/DC.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/virtual_spectrum/VirtSpctmDraw.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace spctmdraw {

constexpr COLORREF kWhite = RGB(255, 255, 255);

struct Canvas {
  Canvas(int width, int height) : width(width), height(height) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, kWhite);
    dc.SetBkColor(kWhite);
  }
  COLORREF at(int x, int y) const { return dc.GetPixel(x, y); }
  // True when every pixel of the box has the colour.
  bool all(int x0, int y0, int x1, int y1, COLORREF c) const {
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y)
        if (at(x, y) != c) return false;
    return true;
  }
  int width, height;
  CDC dc;
  CBitmap bitmap;
};

// True when the picture shows the text at (x, y) exactly as the drawer's font writes it there
// in its text colours (or in `colour`) on white.
inline bool textAt(const Canvas& c, CVirtSpctmDrawqv& d, const CString& text, int x, int y,
                   COLORREF colour = CLR_INVALID) {
  Canvas e(c.width, c.height);
  CFont* old = e.dc.SelectObject(&d.font);
  e.dc.SetTextColor(colour == CLR_INVALID ? d.textColor : colour);
  e.dc.SetBkColor(d.textBackColor);
  e.dc.TextOut(x, y, text);
  const CSize size = e.dc.GetTextExtent(text);
  e.dc.SelectObject(old);
  bool inked = false;
  for (int i = std::max(x, 0); i < std::min(x + size.cx, c.width); ++i)
    for (int j = std::max(y, 0); j < std::min(y + size.cy, c.height); ++j) {
      if (c.at(i, j) != e.at(i, j)) return false;
      inked = inked || e.at(i, j) != kWhite;
    }
  return inked;
}

// A list with one dataset whose current trial holds one virtual spectrum of `points` time points
// and `bands` bands from `low` to `high` Hz; the drawer is bound to it.
struct Bound {
  explicit Bound(INT64 points = 50, INT64 bands = 30, double low = 4.0, double high = 62.0) {
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(1, 1, 4), 1);
    data->getMEGRecordInfoqv()->sampleRate = 1000.0;
    list.addNewData(data);
    list.setCurrentSession(0);
    set = data->getTrialqv(-1)->getFaceVirtChnlSpctmqv(1);
    auto s = std::make_unique<CVirtChnlSpctmqv>();
    EXPECT_EQ(s->initSpctmSpace(points, bands, true, 1, 0), 1);
    s->firstFrequency = low;
    s->lastFrequency = high;
    set->addVirtChnlSpctm(std::move(s));
    set->setCurrent(0);
    EXPECT_EQ(d.setDrawMEGData(&list), 1);
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CFaceVirtChnlSpctmqv* set = nullptr;
  CVirtSpctmDrawqv d;
};

}  // namespace spctmdraw
