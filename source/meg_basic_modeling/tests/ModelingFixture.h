// A time-domain scan for the modelling tests: the in-memory dataset of the sensor control's
// tests (MEG channels 0, 2 and 5, eight samples) and forward data of two voxels with one
// lead-field record per MEG channel.
#pragma once

#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace modeltest {

inline constexpr int kRecords = 3;
inline constexpr int kChannelOf[kRecords] = {0, 2, 5};

struct ScanFixture {
  ScanFixture() {
    EXPECT_EQ(forward.initVoxSnsLfx(2, kRecords, 2), 1);
    for (int v = 0; v < 2; ++v) {
      CFISrcSnsLf* h = forward.getVoxSnsLfx4ID(v);
      for (int j = 0; j < kRecords; ++j) h->snsLf[j].chnlID = kChannelOf[j];
      h->srcDipole.pos[2] = 40.0 + v;
    }
    // L = [1 0; 0 1; 1 1] for the current voxel.
    setLeadFields({{1, 0}, {0, 1}, {1, 1}});
    scan.megData = data.data;
    scan.fwdData = &forward;
    EXPECT_EQ(data.data->setSelect(0, 7), 1);
    setMeasured({1, 2, 4});
  }
  CFISrcSnsLf& current() { return *forward.getVoxSnsLfx4ID(-1); }
  void setLeadFields(const std::vector<std::vector<double>>& rows) {
    for (int j = 0; j < kRecords; ++j)
      for (int k = 0; k < 2; ++k) current().snsLf[j].setLf(k, rows[j][k]);
  }
  // Every sample of the record's channel is the value.
  void setMeasured(const std::vector<double>& values) {
    for (int j = 0; j < kRecords; ++j) {
      double* s = data.data->getTrialqv(-1)->getChannMEGData(kChannelOf[j]);
      for (int k = 0; k < 8; ++k) s[k] = values[j];
    }
  }

  sensortest::DatasetList data;
  CMDataForwardqv forward;
  CMEGVolumLocalqvTimeqv scan;
  testsupport::MessageBoxRecorder boxes{IDOK};
};

}  // namespace modeltest
