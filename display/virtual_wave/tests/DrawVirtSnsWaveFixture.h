// A dataset whose current trial holds one virtual wave set, a memory picture, and a check that
// a text stands in a picture exactly as the drawer's font writes it.
#pragma once

#include "afxui/DC.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace wavetest {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Each channel's own pen colour, told apart from the drawer's pens.
inline COLORREF channelColour(int c) { return RGB(10 + 7 * (c % 30), 200 - 5 * (c % 30), 3 * (c % 50)); }

struct Waves {
  Waves(int channels, INT64 samples, const std::function<double(int, INT64)>& value = {}, double rate = 1000.0) {
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(1, 1, samples), 1);
    data->getMEGRecordInfoqv()->sampleRate = rate;
    data->getMEGRecordInfoqv()->preTrigPts = 0;
    list.addNewData(data);
    list.setCurrentSession(0);
    set = data->getTrialqv(-1)->getFaceVirtChnlWave(0, 1);
    set->sampleRate = rate;
    set->amplitudeScale = 1.0;
    std::vector<double> v(static_cast<size_t>(samples));
    for (int c = 0; c < channels; ++c) {
      for (INT64 i = 0; i < samples; ++i) v[static_cast<size_t>(i)] = value ? value(c, i) : 0.0;
      auto* w = new CVirtChnlWaveqv;
      w->addData(samples, v.data());
      w->showName.Format("V%d", c);
      w->pen.DeleteObject();
      w->pen.CreatePen(PS_SOLID, 1, channelColour(c));
      set->Add(w);
    }
    set->current = -1;
    d.setDrawMEGData(&list);
  }
  // Places channel c at (x, 0, z).
  void locate(int c, double x, double z) {
    CVirtSnsParamqv p;
    p.location[0] = x;
    p.location[2] = z;
    set->channelAt(c)->setVirtSnsParamqv(&p);
  }
  CVirtChnlWaveqv& channel(int c) { return *set->channelAt(c); }

  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CFaceVirtChnlWaveqv* set = nullptr;
  CDrawVirtSnsWaveqv d;
};

struct Canvas {
  Canvas(int width, int height, COLORREF fill = kWhite) : width(width), height(height) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, fill);
    dc.SetBkColor(kWhite);
  }
  COLORREF at(int x, int y) const { return dc.GetPixel(x, y); }
  bool rowAll(int y, int x0, int x1, COLORREF c) const {
    for (int x = x0; x < x1; ++x)
      if (at(x, y) != c) return false;
    return true;
  }
  bool columnAll(int x, int y0, int y1, COLORREF c) const {
    for (int y = y0; y < y1; ++y)
      if (at(x, y) != c) return false;
    return true;
  }
  bool columnHas(int x, int y0, int y1, COLORREF c) const {
    for (int y = y0; y < y1; ++y)
      if (at(x, y) == c) return true;
    return false;
  }
  bool same(const Canvas& o, int x0, int y0, int x1, int y1) const {
    for (int x = std::max(x0, 0); x < std::min(x1, width); ++x)
      for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
        if (at(x, y) != o.at(x, y)) return false;
    return true;
  }
  int width, height;
  CDC dc;
  CBitmap bitmap;
};

inline CSize extent(CDrawVirtSnsWave& d, const CString& text) {
  Canvas e(8, 8);
  e.dc.SelectObject(&d.font);
  return e.dc.GetTextExtent(text);
}

// True when the picture shows the text at (x, y) as the drawer writes it in `colour` on its
// text background, and the text leaves ink.
inline bool textAt(const Canvas& c, CDrawVirtSnsWave& d, const CString& text, int x, int y, COLORREF colour) {
  Canvas e(c.width, c.height);
  e.dc.SelectObject(&d.font);
  e.dc.SetTextColor(colour);
  e.dc.SetBkColor(d.textBackColor);
  e.dc.TextOut(x, y, text);
  const CSize size = e.dc.GetTextExtent(text);
  bool inked = false;
  for (int i = std::max(x, 0); i < std::min<int>(x + size.cx, c.width); ++i)
    for (int j = std::max(y, 0); j < std::min<int>(y + size.cy, c.height); ++j) {
      if (c.at(i, j) != e.at(i, j)) return false;
      inked = inked || e.at(i, j) != kWhite;
    }
  return inked;
}

// COLORREF of a pen.
inline COLORREF colourOf(const CPen& pen) {
  LOGPEN p;
  pen.GetLogPen(&p);
  return p.lopnColor;
}

}  // namespace wavetest
