// A dataset in the document's list whose MEG sensors each carry a spectrum of known values:
// channel c holds value(c, t, f) on a T x F grid in all three data parts of time window 0; one
// SQUID coil per sensor at the given position.
#pragma once

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace spctmmaptest {

struct Position {
  double x, y, z;
};

struct SpctmSensorDataset {
  using Value = std::function<double(int c, INT64 t, INT64 f)>;

  // `withSpectrum[c]` false leaves channel c without a spectrum (all have one when empty).
  SpctmSensorDataset(const std::vector<Position>& sensors, INT64 T, INT64 F, const Value& value,
                     std::vector<bool> withSpectrum = {})
      : T(T), F(F) {
    const int n = int(sensors.size());
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(1, n, 4), 1);
    trial = data->getMDTrial(0);
    for (int c = 0; c < n; ++c) {
      names.push_back("S" + std::to_string(c));
      CMDChannelqv* channel = trial->getChannel(c);
      channel->setChannelName(CString(names.back().c_str()), false);
      sensortest::giveSquid(*channel, {names.back().c_str(), 100, sensors[size_t(c)].x, sensors[size_t(c)].y,
                                       sensors[size_t(c)].z});
    }
    EXPECT_EQ(data->checkInitChnlParam(trial), 1);
    trial->setCurrentChannel(0);
    trial->getSpctmTrial(true, 0)->setSpctmTimePtFreqPt(T, F, 1);
    for (int c = 0; c < n; ++c) {
      if (!withSpectrum.empty() && !withSpectrum[size_t(c)]) continue;
      std::vector<double> r(size_t(T * F));
      for (INT64 t = 0; t < T; ++t)
        for (INT64 f = 0; f < F; ++f) r[size_t(t * F + f)] = value(c, t, f);
      CSpctmChnlqv* s = trial->getChannel(c)->getSpctmChnl(true, 0);
      EXPECT_EQ(s->addSpctmDataRIM1d(r.data(), r.data(), r.data(), T, F, 1, 1, 0), 1);
    }
    list.addNewData(data);
    list.setCurrentSession(0);
  }

  INT64 T, F;
  std::vector<std::string> names;  // kept alive for the channel names
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by the list
  CMDTrialqv* trial = nullptr;
};

}  // namespace spctmmaptest
