// A dataset list with one trial whose time-domain coherence package holds class data, and a
// white memory picture, for the cross-channel display tests.
#pragma once

#include "afxui/DC.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cxctest {

using Value = std::function<double(int row, int col, int t)>;

struct CxcData {
  // Channels named by `names` (MEG type 100); every channel shown.
  explicit CxcData(const std::vector<std::string>& names) {
    data = new CMEGDataqv();
    EXPECT_EQ(data->initMEGData(1, static_cast<int>(names.size()), 1), 1);
    for (size_t c = 0; c < names.size(); ++c) {
      CMDChannelqv* ch = trial()->getChannel(static_cast<int>(c));
      ch->setChannelType(100);
      ch->setChannelName(CString(names[c].c_str()), false);
    }
    EXPECT_EQ(data->checkInitChnlParam(trial()), 1);
    list.addNewData(data);
    list.setCurrentSession(0);
  }
  CMDTrialqv* trial() { return data->getMDTrial(0); }
  CSnsCohFaceqv* face() { return trial()->getCoherenceFaceqvTime(true); }
  // Class data of n x n pairs of T points; pair (r, c) joins channels r and c.
  CSnsCohDataqv* addClass(int cls, int T, const Value& value, double rate = 1000.0) {
    const int n = trial()->getTotalChannel();
    CSnsCohDataqv* d = face()->checkInitSnsCoh4Class(n, T, cls, true);
    EXPECT_NE(d, nullptr);
    if (!d) return nullptr;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        CWavChnlChnlDataqv& cell = d->matrices[r][c];
        cell.rowChannel = r;
        cell.colChannel = c;
        for (int t = 0; t < T; ++t) cell.data[t] = value(r, c, t);
      }
    d->sampleRate = rate;
    d->latencyStart = 0.0;
    face()->currentKind = -1;
    return d;
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by list
};

struct Canvas {
  Canvas(int width, int height) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  }
  COLORREF at(int x, int y) const { return dc.GetPixel(x, y); }
  bool columnHas(int x, int y0, int y1, COLORREF c) const {
    for (int y = y0; y < y1; ++y)
      if (at(x, y) == c) return true;
    return false;
  }
  int count(const CRect& r, COLORREF c) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += at(x, y) == c;
    return n;
  }
  CDC dc;
  CBitmap bitmap;
};

}  // namespace cxctest
