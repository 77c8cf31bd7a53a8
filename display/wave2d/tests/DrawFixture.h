// Small datasets and memory device contexts shared by the drawer tests.
#pragma once

#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace drawtest {

// A list holding one dataset of `trials` trials with `channels` MEG channels "C0", "C1", ... of
// `samples` samples each, value(trial, channel, sample) filled in; 1000 Hz, no pre-trigger.
struct SmallData {
  SmallData(int trials, int channels, INT64 samples,
            const std::function<double(int, int, INT64)>& value = [](int, int, INT64) { return 0.0; }) {
    data = new CMEGDataqv();
    EXPECT_EQ(data->initMEGData(trials, channels, 1), 1);
    for (int t = 0; t < trials; ++t) {
      for (int c = 0; c < channels; ++c) {
        CMDChannelqv* ch = data->getMDTrial(t)->getChannel(c);
        ch->setChannelType(100);
        CString name;
        name.Format("C%d", c);
        ch->setChannelName(name, false);
        ch->_cleanTimeDataC(true);
        std::vector<double> v(static_cast<size_t>(samples));
        for (INT64 k = 0; k < samples; ++k) v[static_cast<size_t>(k)] = value(t, c, k);
        EXPECT_EQ(ch->addData(samples, v.data()), samples);
      }
    }
    EXPECT_EQ(data->checkInitChnlParam(data->getMDTrial(0)), 1);
    data->getMEGRecordInfoqv()->sampleRate = 1000.0;
    data->getMEGRecordInfoqv()->preTrigPts = 0;
    list.addNewData(data);
    list.setCurrentSession(0);
  }
  CMDTrialqv* trial(int t = 0) { return data->getMDTrial(t); }
  CMDChannelqv* channel(int c, int t = 0) { return data->getMDTrial(t)->getChannel(c); }

  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by list
};

// A white width x height memory picture.
struct Canvas {
  Canvas(int width, int height) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    dc.SetBkColor(RGB(255, 255, 255));
  }
  COLORREF at(int x, int y) const { return dc.GetPixel(x, y); }
  // True when some pixel of column x between y0 and y1 (exclusive) has the colour.
  bool columnHas(int x, int y0, int y1, COLORREF c) const {
    for (int y = y0; y < y1; ++y)
      if (at(x, y) == c) return true;
    return false;
  }
  bool columnAll(int x, int y0, int y1, COLORREF c) const {
    for (int y = y0; y < y1; ++y)
      if (at(x, y) != c) return false;
    return true;
  }
  CDC dc;
  CBitmap bitmap;
};

}  // namespace drawtest
