// Shared by the contour-map tests: a one-trial dataset of MEG sensors (coils at given positions,
// normals along z) with one sample each, and an EEG channel between them.
#pragma once

#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"

#include <memory>
#include <vector>

namespace cntmaptest {

struct SensorAt {
  double x, y, z;
  double value;
};

// Channel i + (i >= eegAt) holds sensors[i]; channel eegAt is an EEG channel. Sample 0 of each
// channel carries the sensor's value; channel 0 is current.
inline std::unique_ptr<CMEGDataqv> makeData(const std::vector<SensorAt>& sensors, int eegAt = 1) {
  const int total = int(sensors.size()) + 1;
  auto data = std::make_unique<CMEGDataqv>();
  EXPECT_EQ(data->initMEGData(1, total, 4), 1);
  CMDTrialqv* trial = data->getMDTrial(0);
  size_t s = 0;
  for (int c = 0; c < total; ++c) {
    CMDChannelqv* channel = trial->getChannel(c);
    if (c == eegAt) {
      channel->setChannelType(302);
      channel->getDataWave()[0] = 1e6;  // an EEG value would dominate any range it entered
      continue;
    }
    const SensorAt& at = sensors[s++];
    sensortest::giveSquid(*channel, {"M", 100, at.x, at.y, at.z});
    channel->getDataWave()[0] = at.value;
  }
  EXPECT_EQ(data->checkInitChnlParam(trial), 1);
  trial->setCurrentChannel(0);
  data->setSelect(0, 1);
  return data;
}

}  // namespace cntmaptest
