// Device type 5 through the facade, on the simulated DAQ chassis and virtual time: the steps
// reach the NI driver, the acquisition dialog is handed over, monitoring starts and stops.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_ni_dacx/MeDeviceNI9205.h"
#include "acquisition/me_acquisition_control_ni_dacx/MeNicDaq9171Driver.h"
#include "acquisition/me_acquisition_control_simulate/DlgSimulSignalSet.h"
#include "acquisition/me_acquisition_controller/FaceMeAcq.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "afx/Clock.h"
#include "nidaqmx/SimDaqmx.h"
#include "testsupport/TestSupport.h"

namespace {

// The test skips _02connectCom2Device: finding the hardware, making the sensors and checking the
// trials are enough here for acqMonitor to answer 1. Each assertion prints the last message box
// text, so a failed step shows its own reason.
TEST(FaceMeAcqNi, StepsAndMonitoringReachTheNiDriver) {
  // The clock and the simulated backend are declared before data and face. Locals are destroyed in
  // reverse order, so the facade goes while both are still in place.
  afx::VirtualClock clock;
  afx::ScopedClock useClock{clock};
  nidaqmx::SimDaqmx sim;
  nidaqmx::ScopedBackend useSim{sim};
  testsupport::MessageBoxRecorder boxes{IDNO};
  CMeAcqDataqv data;
  CFaceMeAcqqv face;
  CHdwrConfigqv c;
  c.m_nDriverType = 5;
  c.m_nHardwareType = 9;
  c.m_sHardwareName = "NI9205";
  ASSERT_EQ(face._01findConnectHdwr(&c, &data), 1) << boxes.last().toUtf8();
  ASSERT_NE(face.m_pDrvNi, nullptr);
  ASSERT_GT(face._03makeAcqSns(), 0) << boxes.last().toUtf8();
  ASSERT_NE(face.getHdwrAcg(), nullptr);
  EXPECT_EQ(face.getHdwrDevice(), static_cast<CHardWareInfoqv*>(face.m_pDrvNi->getDevice(0)));
  data.recordInfo.samplesPerTrial = 1000;
  data.recordInfo.setTrial(1);
  ASSERT_GT(face._09CheckInitTrlChn(&data, 0), 0) << boxes.last().toUtf8();
  CDlgSimulSignalSet hostDialog;
  ASSERT_EQ(face.acqMonitor(&data, nullptr, &hostDialog), 1) << boxes.last().toUtf8();
  // This type keeps the dialog in m_pDlgHostAcq, whereas CFaceAcqBoardType stores it in m_pDlgAcq.
  EXPECT_EQ(face.m_pDrvNi->m_pDlgHostAcq, &hostDialog);
  // Some samples first, so that the reader runs before the stop.
  const auto started = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Each pass moves virtual time by 10 ms and sleeps 1 ms of real time so that other threads can
  // run. The limit is 20 s of real time: without samples the loop ends and the check below fails.
  while (data.acqSampleTotal.load() == 0 && std::chrono::steady_clock::now() < started) {
    clock.advanceMs(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GT(data.acqSampleTotal.load(), 0);
  EXPECT_EQ(data.acqStatus.load(), kAcqMonitoring);
  EXPECT_EQ(face.acqStop(), 1);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Virtual time must keep moving after the stop, as nothing else in this test advances the clock.
  // The final state is read only after this wait for the reader.
  while (face.m_pDrvNi->m_bReaderRunning.load() && std::chrono::steady_clock::now() < until) {
    clock.advanceMs(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(face.m_pDrvNi->m_bReaderRunning.load());
  EXPECT_EQ(data.acqStatus.load(), kAcqMonitEnded);
}

}  // namespace
