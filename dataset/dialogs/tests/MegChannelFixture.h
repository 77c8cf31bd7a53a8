// A small in-memory dataset for the MEG dialogs: one loaded trial with three measuring MEG
// channels, a MEG reference and an EEG channel, every MEG sensor a SQUID with known coils.
#pragma once

#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

namespace megdialogs {

struct ChannelRow {
  const char* name;
  int type;
  double x, y, z;
};

// Channel 3 is an EEG channel, channel 1 a MEG reference; the others measure.
inline const ChannelRow kChannels[] = {
    {"M1", 100, 1, 2, 3}, {"R1", 10, 4, 5, 6}, {"M2", 100, 7, 8, 9}, {"E1", 302, 0, 0, 0}, {"M3", 101, -1.5, 0.25, 10},
};
inline constexpr int kChannelCount = 5;

// Builds the dataset; every channel good and shown for all trials, channel 0 current.
inline void buildDataset(CMEGDataqv& data) {
  ASSERT_EQ(data.initMEGData(1, kChannelCount, 4), 1);
  CMDTrialqv* trial = data.getMDTrial(0);
  for (int c = 0; c < kChannelCount; ++c) {
    const ChannelRow& row = kChannels[c];
    CMDChannelqv* channel = trial->getChannel(c);
    channel->setChannelName(CString(row.name), false);
    if (row.type >= 300) {
      channel->setChannelType(row.type);
      continue;
    }
    ASSERT_EQ(channel->initSensorInfo(CMEGSensor::hwSquid, row.type, 0, 0, 1.0, 1.0, 1.0, 0.0), 1);
    CMEGSensorqv* sensor = channel->getMEGSensorqv();
    ASSERT_NE(sensor, nullptr);
    sensor->rawName = CString(row.name) + "-raw";
    // Coil k sits k * 100 mm further along z and points along (0, 0, k + 1).
    for (int k = 2; k >= 0; --k) {
      sensor->setSnsPos(CMEGSensor::hwNone, k, row.x, row.y, row.z + 100.0 * k);
      sensor->setSnsOrn(CMEGSensor::hwNone, k, 0, 0, k + 1.0);
    }
  }
  ASSERT_EQ(data.checkInitChnlParam(trial), 1);
  trial->setCurrentChannel(0);
}

inline CMDChannelqv* channelOf(CMEGDataqv& data, int c) { return data.getMDTrial(0)->getChannel(c); }
inline CMEGSensorqv* sensorOf(CMEGDataqv& data, int c) { return channelOf(data, c)->getMEGSensorqv(); }

}  // namespace megdialogs
