// A simulated driver on virtual time: prepared for monitoring or recording into a data set,
// with the clock advanced sample by sample.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_simulate/DeviceVirtual.h"
#include "acquisition/me_acquisition_control_simulate/DriverVirtual.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Clock.h"
#include "testsupport/TestSupport.h"

namespace simtest {

class SimDriverTest : public ::testing::Test {
 protected:
  static constexpr uint64_t kStartUs = 1'000'000;

  // Steps 1 to 4 of a run: the MEG (link 0) or EEG (link 1) layout, trials of perTrial samples.
  void prepare(int link, double rate, INT64 perTrial, int trials, bool record) {
    CHdwrConfigqv config;
    config.virtualDevice();
    config.m_nHardwareType = link;
    data.recordInfo.sampleRate = rate;
    data.recordInfo.samplesPerTrial = perTrial;
    data.recordInfo.setTrial(trials);
    if (record) {
      data.recordFolder = CString(dir.path().c_str());
      data.dataSetName = "sim";
    }
    ASSERT_EQ(drv._01findConnectHdwr(&config, &data), 1);
    ASSERT_EQ(drv._02connectCom2Device(&config, &data), 1);
    ASSERT_EQ(drv._03makeAcgSns(), 1);
    ASSERT_EQ(drv._09CheckInitTrlChn(&data, record ? 1 : 0), 1);
  }
  // A waveform with every amplitude factor 1.
  void plainSignal(int type, double frequency) {
    drv.m_nSignalType = type;
    drv.m_dFrequency = frequency;
    drv.m_nRdmAmpSns = 0;
    drv.m_nRdmAmpSpatiotemporal = 0;
  }
  // Starts the generator and waits until it waits for its first sample.
  void start() {
    ASSERT_EQ(drv.AcqMonit(&data, nullptr), 1);
    ASSERT_TRUE(clock.waitForSleepers(1));
  }
  // Moves time to the deadline of sample n (counted from the start) and waits until the
  // generator has made it and waits again.
  void advanceToSample(INT64 n) {
    const double periodUs = 1e6 / data.recordInfo.sampleRate;
    clock.setUs(kStartUs + static_cast<uint64_t>(std::llround(static_cast<double>(n) * periodUs)));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return drv.m_nSmpCount.load() >= n || !drv.isGenerating(); }, 20000));
    if (drv.isGenerating()) {
      ASSERT_TRUE(clock.waitForSleepers(1));
    }
  }
  CMeAcqTrialqv* trial() const { return data.trials ? data.trials[0] : nullptr; }
  const double* samples(int channel) const { return trial()->channels[channel]->getDataWave(); }

  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  afx::VirtualClock clock{kStartUs};
  afx::ScopedClock scoped{clock};
  CMeAcqDataqv data;
  // Last, so that it is destroyed first: its generator ends before the data set and the clock go.
  CDriverVirtualqv drv;
};

}  // namespace simtest
