// A small in-memory dataset in the document's list for the control's tests: one loaded trial of
// MEG measuring, MEG reference and EEG channels, each MEG sensor a SQUID with a known coil.
#pragma once

#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/dialogs/tests/MegChannelFixture.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

namespace sensortest {

using megdialogs::ChannelRow;

// 0, 2, 5 measure MEG; 1 is a MEG reference; 3 measures EEG; 4 is an EEG reference.
inline const ChannelRow kChannels[] = {
    {"M1", 100, 1, 2, 3}, {"R1", 10, 4, 5, 6},   {"M2", 100, 7, 8, 9},
    {"E1", 302, 0, 0, 0}, {"E2", 310, 0, 0, 0}, {"M3", 101, -1.5, 0.25, 10},
};
inline constexpr int kChannelCount = 6;

// A SQUID sensor with one coil at the row's position, its normal along z.
inline void giveSquid(CMDChannelqv& channel, const ChannelRow& row) {
  ASSERT_EQ(channel.initSensorInfo(CMEGSensor::hwSquid, row.type, 0, 0, 1.0, 1.0, 1.0, 0.0), 1);
  CMEGSensorqv* sensor = channel.getMEGSensorqv();
  sensor->setSnsPos(CMEGSensor::hwNone, 0, row.x, row.y, row.z);
  sensor->setSnsOrn(CMEGSensor::hwNone, 0, 0, 0, 1);
  double* normal = sensor->getCoil(0)->nmlDirXYZW;
  normal[0] = normal[1] = 0;
  normal[2] = 1;
}

// The dataset with `samples` samples a channel; every channel good and shown, channel 0 current.
inline CMEGDataqv* makeDataset(INT64 samples = 8) {
  auto* data = new CMEGDataqv;
  EXPECT_EQ(data->initMEGData(1, kChannelCount, samples), 1);
  CMDTrialqv* trial = data->getMDTrial(0);
  int c = 0;
  for (const ChannelRow& row : kChannels) {
    CMDChannelqv* channel = trial->getChannel(c++);
    channel->setChannelName(CString(row.name), false);
    if (row.type < 300)
      giveSquid(*channel, row);
    else
      channel->setChannelType(row.type);
  }
  EXPECT_EQ(data->checkInitChnlParam(trial), 1);
  trial->setCurrentChannel(0);
  return data;
}

// A list holding one dataset of the fixture, current.
struct DatasetList {
  DatasetList() {
    data = makeDataset();
    list.addNewData(data);
    list.setCurrentSession(0);
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by the list
};

}  // namespace sensortest
