// Small datasets with hand-made channel spectra and memory pictures, shared by the spectrum
// display tests.
#pragma once

#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace spectest {

using Value = std::function<double(int channel, INT64 t, INT64 f)>;

// A list holding one dataset of one trial with `channels` MEG channels "MLC01", "MLC02", ... of
// `timePoints` samples, each with spectra of the classes asked for: `timePoints` x
// `freqPoints`, real and imaginary parts value(c, t, f) and value / 2, magnitude |value| and
// phase 0; the trial spectra of those classes on the same grid, 1 Hz to freqPoints Hz in 1 Hz
// steps, one time point per sample from sample 0, the whole grid selected. 1000 Hz, no
// pre-trigger.
struct SpectrumData {
  SpectrumData(int channels, INT64 timePoints, INT64 freqPoints, const Value& value,
               std::vector<int> classes = {0}) {
    data = new CMEGDataqv();
    EXPECT_EQ(data->initMEGData(1, channels, 1), 1);
    CMDTrialqv* t = data->getMDTrial(0);
    for (int c = 0; c < channels; ++c) {
      CMDChannelqv* ch = t->getChannel(c);
      ch->setChannelType(100);
      CString name;
      name.Format("MLC%02d", c + 1);
      ch->setChannelName(name, false);
      ch->_cleanTimeDataC(true);
      std::vector<double> samples(static_cast<size_t>(timePoints));
      for (INT64 k = 0; k < timePoints; ++k) samples[static_cast<size_t>(k)] = static_cast<double>(k % 7) - 3.0;
      EXPECT_EQ(ch->addData(timePoints, samples.data()), timePoints);
      for (int cls : classes) setChannel(c, cls, timePoints, freqPoints, value);
    }
    EXPECT_EQ(data->checkInitChnlParam(t), 1);
    data->getMEGRecordInfoqv()->sampleRate = 1000.0;
    data->getMEGRecordInfoqv()->preTrigPts = 0;
    for (int cls : classes) setTrialSpectrum(cls, timePoints, freqPoints);
    list.addNewData(data);
    list.setCurrentSession(0);
  }

  void setChannel(int c, int cls, INT64 nt, INT64 nf, const Value& value) {
    CSpctmChnlqv* s = trial()->getChannel(c)->getSpctmChnl(true, cls);
    ASSERT_EQ(s->initSpctmSpace(nt, nf, 1, 1, 1), 1);
    for (INT64 t = 0; t < nt; ++t)
      for (INT64 f = 0; f < nf; ++f) {
        const double v = value(c, t, f);
        s->m_pSpctm[0][t * nf + f] = v;
        s->m_pSpctm[1][t * nf + f] = v / 2;
        s->m_pSpctm[2][t * nf + f] = v < 0 ? -v : v;
        s->m_pSpctm[3][t * nf + f] = 0;
      }
  }

  CSpctmTrialqv* setTrialSpectrum(int cls, INT64 nt, INT64 nf) {
    CSpctmTrialqv* s = trial()->getSpctmTrial(true, cls);
    s->m_timePt = nt;
    s->m_freqPt = nf;
    s->m_timeStep = 1;
    s->m_winBegin = 0;
    s->m_winEnd = nt - 1;
    s->m_winLength = nt;
    s->m_freqLow = 1;
    s->m_freqHigh = static_cast<double>(nf);
    s->m_freqStep = 1;
    s->m_sampleRate = 1000;
    s->m_selTimeBegin = 0;
    s->m_selTimeEnd = nt - 1;
    s->m_selFreqBegin = 0;
    s->m_selFreqEnd = nf - 1;
    return s;
  }

  // Every channel's MEG and EEG 2D positions, the layouts made and their bounds.
  void setLayout(const std::vector<std::pair<double, double>>& positions) {
    CMDTrialqv* t = trial();
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (size_t c = 0; c < positions.size(); ++c) {
      CMDChannelqv* ch = t->getChannel(static_cast<int>(c));
      ch->meg2DX = ch->eeg2DX = positions[c].first;
      ch->meg2DY = ch->eeg2DY = positions[c].second;
      x0 = c ? std::min(x0, positions[c].first) : positions[c].first;
      x1 = c ? std::max(x1, positions[c].first) : positions[c].first;
      y0 = c ? std::min(y0, positions[c].second) : positions[c].second;
      y1 = c ? std::max(y1, positions[c].second) : positions[c].second;
    }
    CTrialSensorLayout layout = t->getSensorLayout();
    for (CContourMap2DInfoqv* e : {&layout.megExtent, &layout.eegExtent}) {
      e->xMin2D = x0;
      e->xMax2D = x1;
      e->yMin2D = y0;
      e->yMax2D = y1;
    }
    layout.megLaidOut2D = 1;
    layout.eegLaidOut2D = 1;
    t->setSensorLayout(layout);
  }

  CMDTrialqv* trial() { return data->getMDTrial(0); }
  CSpctmTrialqv* spectrum(int cls = 0) { return trial()->getSpctmTrial(false, cls); }
  CSpctmChnlqv* channelSpectrum(int c, int cls = 0) { return trial()->getChannel(c)->getSpctmChnl(false, cls); }

  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by list
};

// A width x height memory picture filled with one colour.
struct Canvas {
  Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, fill);
  }
  COLORREF at(int x, int y) const { return dc.GetPixel(x, y); }
  // Pixels of a row (x0 <= x < x1) that have the colour.
  int countInRow(int y, int x0, int x1, COLORREF c) const {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += at(x, y) == c;
    return n;
  }
  int countIn(const CRect& r, COLORREF c) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) n += countInRow(y, r.left, r.right, c);
    return n;
  }
  CDC dc;
  CBitmap bitmap;
};

}  // namespace spectest
