// A dataset in the document's list whose MEG sensors (one SQUID coil each, at given positions)
// carry cross-channel spectra in the current trial: a table of rows x columns pair records, row
// r pairing channel rowChannels[r] with channel c of column c, each a T x F grid of
// value(first channel, second channel, t, f) in all three parts. A position with x NaN makes an
// EEG channel without a sensor.
#pragma once

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace topotest {

using Value = std::function<double(INT64 a, INT64 b, INT64 t, INT64 f)>;
using Position = std::array<double, 3>;

struct TopoData {
  TopoData(const std::vector<Position>& sensors, const std::vector<INT64>& rowChannels, INT64 T, INT64 F,
           const Value& value) {
    const int n = int(sensors.size());
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(1, n, 4), 1);
    trial = data->getMDTrial(0);
    for (int c = 0; c < n; ++c) {
      names.push_back("S" + std::to_string(c));
      CMDChannelqv* channel = trial->getChannel(c);
      channel->setChannelName(CString(names.back().c_str()), false);
      const Position& p = sensors[size_t(c)];
      if (std::isnan(p[0]))
        channel->setChannelType(302);
      else
        sensortest::giveSquid(*channel, {names.back().c_str(), 100, p[0], p[1], p[2]});
    }
    EXPECT_EQ(data->checkInitChnlParam(trial), 1);
    trial->setCurrentChannel(0);
    list.addNewData(data);
    list.setCurrentSession(0);
    cc = trial->getTrlSpctmCCDataFace(1)->getCCSpctmTrlData4Class(true, 0);
    const INT64 rows = INT64(rowChannels.size());
    EXPECT_EQ(cc->checkInitSpctmCCData(rows, n, T, F, true, true, true, nullptr, nullptr), 1);
    cc->setSpctmTimePtFreqPt(T, F, 1);
    for (INT64 r = 0; r < rows; ++r)
      for (INT64 c = 0; c < n; ++c) {
        CSpctmChnChnDataqv& rec = cc->spctmCC[r][c];
        rec.firstChannel = rowChannels[size_t(r)];
        rec.secondChannel = c;
        for (int k = 0; k < 3; ++k)
          if (double** b = rec.buffer(k))
            for (INT64 t = 0; t < T; ++t)
              for (INT64 f = 0; f < F; ++f) b[t][f] = value(rec.firstChannel, c, t, f);
      }
  }

  std::vector<std::string> names;  // kept alive for the channel names
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by the list
  CMDTrialqv* trial = nullptr;
  CSpctmTrlCCDataqv* cc = nullptr;
};

}  // namespace topotest
