// The dongle driver's members: device records by type, timer interval, channel settings, the
// last dongle in the profile, and the sensor-status reading with its capped text.
#include "DongleTestRig.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen07Impedance.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"
#include "afxui/WinApp.h"
#include "outside/common_tool/DadodavozTimerx.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Driver = CExgDriverBciOpen07Impedance;

// Fixture for the driver tests. Most of them start from a bare driver and add just the state they
// need, often by writing its public members directly, so a change to the start values in
// ConstructionState can shift what the other tests begin from.
class ExgDriverMembers : public DongleRig {
 protected:
  static void configure(Driver& d, int type) {
    // This has to come first: a new driver has no user configuration, and the next line writes
    // through m_pConfigUser.
    d.checkInitConfigUserDetect(1, 1);
    d.m_pConfigUser->m_nHardwareType = type;
  }
};

// Pins the start state that the later tests lean on, such as link state 0, acquisition step -1 and
// no device.
TEST_F(ExgDriverMembers, ConstructionState) {
  Driver d;
  EXPECT_EQ(d.m_sDriverName, CString("OpenBCI Driver"));
  EXPECT_EQ(d.m_sPort2Device, CString("Com?->OpenBci?"));
  ASSERT_EQ(d.m_arrGains.Size(), 16u);
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(d.m_arrGains[i], 24u);
  ASSERT_TRUE(d.m_pTimer2);
  // Interval and sample rate move together: 250.0 times 8 is 2000, and so is 125.0 times 16 for
  // type 3 below.
  EXPECT_EQ(d.m_pTimer2->getInterval(), 8);
  EXPECT_EQ(d.m_dSampleRate, 250.0);
  EXPECT_EQ(d.m_ucRadioChannel, 20);
  EXPECT_EQ(d.m_ucPollTime, 80);
  EXPECT_EQ(d.m_nLinkState.load(), 0);
  EXPECT_EQ(d.m_nAcqStep.load(), -1);
  EXPECT_EQ(d.m_pDevice, nullptr);
  EXPECT_EQ(d.checkHdwrConfigUserset(), 0);
}

// One driver runs through the types in order, so each case also checks that the record of the case
// before it was let go.
TEST_F(ExgDriverMembers, DeviceRecordsByType) {
  struct Case {
    unsigned type;
    bool made;
    double rate;
    int interval;
  };
  // The order matters. Types 7 and 0 make no device, yet 125.0 and 16 are expected after them:
  // these are the values type 3 set just before, not the 250.0 and 8 of a new driver.
  const Case cases[] = {{2, true, 250.0, 8}, {3, true, 125.0, 16}, {7, false, 125.0, 16}, {0, false, 125.0, 16}};
  Driver d;
  for (const Case& c : cases) {
    CExgDeviceBci* device = d.CreateDevice(c.type);
    EXPECT_EQ(device != nullptr, c.made) << c.type;
    EXPECT_EQ(d.m_pDevice, device) << c.type;
    if (device) {
      EXPECT_EQ(device->GetType(), c.type);
    }
    EXPECT_EQ(d.m_dSampleRate, c.rate) << c.type;
    EXPECT_EQ(d.m_pTimer2->getInterval(), c.interval) << c.type;
    // Only the record of the last type is held.
    EXPECT_EQ(d.m_pDeviceCyton != nullptr, c.made && c.type == 2) << c.type;
    EXPECT_EQ(d.m_pDeviceDaisy != nullptr, c.made && c.type == 3) << c.type;
  }
  // The last case left no device, so this also shows that cleaning an empty driver reports 1.
  EXPECT_EQ(d.cleanDevice(), 1);
  EXPECT_EQ(d.m_pDevice, nullptr);
}

// Follows getDevice as the configured type changes: no configuration, first creation, reuse,
// replacement, and a type that has no device.
TEST_F(ExgDriverMembers, DeviceOfTheConfiguredTypeAndItsRate) {
  Driver d;
  EXPECT_EQ(d.getDevice(1), nullptr);  // no configuration
  configure(d, 3);
  // Argument 0 does not create a record; argument 1 on the next line does.
  EXPECT_EQ(d.getDevice(0), nullptr);
  CExgDeviceBci* daisy = d.getDevice(1);
  ASSERT_TRUE(daisy);
  EXPECT_EQ(daisy->GetType(), 3u);
  EXPECT_EQ(d.getCmbSampleRate(), 125.0);
  // With the type unchanged, the second call hands back the same record instead of building
  // another.
  EXPECT_EQ(d.getDevice(1), daisy);
  // Changing the configured type alone does nothing until the next getDevice(1), which swaps the
  // record. The daisy pointer must not be used after that call, as the driver holds just the
  // record of the last type.
  d.m_pConfigUser->m_nHardwareType = 2;
  CExgDeviceBci* cyton = d.getDevice(1);
  ASSERT_TRUE(cyton);
  EXPECT_EQ(d.m_pDevice, cyton);
  EXPECT_EQ(d.getCmbSampleRate(), 250.0);
  d.m_pConfigUser->m_nHardwareType = 5;
  EXPECT_EQ(d.getDevice(1), nullptr);
  // A configuration that exists but names type 5 fails this check, just as a missing configuration
  // does in ConstructionState.
  EXPECT_EQ(d.checkHdwrConfigUserset(), 0);
}

// Channel records need three steps in order: a configuration, a device made by getDevice(1), and a
// channel list linked by selectChnGeom2Link. The nulls checked on the way show what happens when a
// step is left out.
TEST_F(ExgDriverMembers, ChannelSettings) {
  Driver d;
  EXPECT_EQ(d.loadDefaultChnlSet(), 1);
  for (int i = 0; i < 16; ++i) {
    EXPECT_STREQ(d.m_szChnlSet[i], "060110");
    EXPECT_STREQ(d.m_szImpedance[i], "00");
  }
  configure(d, 2);
  EXPECT_EQ(d.getChnlParam(0), nullptr);  // no device
  ASSERT_TRUE(d.getDevice(1));
  EXPECT_EQ(d.getChnlParam(0), nullptr);  // no list linked yet
  d.m_pDevice->selectChnGeom2Link(2);
  // Index 7 is the last of the eight channels that have a record for type 2; index 8 is already
  // the accelerometer.
  OPENBCIPARAMV1* record = d.getChnlParam(7);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->m_nGain, 24);
  EXPECT_EQ(record->m_sInputType, CString("ADSI Normal"));
  EXPECT_EQ(d.getChnlParam(8), nullptr);  // the accelerometer geometry has no record
  EXPECT_EQ(d.getChnlParam(20), nullptr);
  EXPECT_EQ(d.getChnlParam(-1), nullptr);
  // A record handed out stays valid when the longer Daisy list is read.
  d.m_pConfigUser->m_nHardwareType = 3;
  // This replaces the type 2 device while record still points at a channel read through it, so the
  // record must outlive both the device switch and the reading of channel 15.
  ASSERT_TRUE(d.getDevice(1));
  d.m_pDevice->selectChnGeom2Link(3);
  ASSERT_TRUE(d.getChnlParam(15));
  EXPECT_EQ(record->m_nGain, 24);
  EXPECT_EQ(record->m_sInputType, CString("ADSI Normal"));
}

// The last dongle is kept in static members that the constructor fills from the profile. The test
// plants stale values first, so that a match later can come only from that load.
TEST_F(ExgDriverMembers, LastDongleInTheProfile) {
  CExgDriver::s_sOpenBciSnLast = "stale";
  CExgDriver::s_uOpenBciLocIDLast = 9;
  {
    // With nothing saved yet, construction has to overwrite the stale values with empty strings
    // and zeros instead of leaving them alone.
    Driver d;  // a fresh profile
    EXPECT_EQ(CExgDriver::s_sOpenBciSnLast, CString());
    EXPECT_EQ(CExgDriver::s_sOpenBciDscLast, CString());
    EXPECT_EQ(CExgDriver::s_uOpenBciLocIDLast, 0u);
    EXPECT_EQ(CExgDriver::s_nOpenBciFindIdxLast, 0);
    CUsbComBscqv port;
    std::strcpy(port.m_szSerialNumber, "DQ00AAAA");
    std::strcpy(port.m_szDescription, "FT231X USB UART");
    port.m_dwLocationID = 0x112;
    port.m_nDeviceIndex = 2;
    // The driver borrows a port that lives on the stack. The port is declared after the driver and
    // so is destroyed before it, which is why the pointer is set back to null before the block
    // ends.
    d.m_pPort = &port;
    EXPECT_EQ(d.registDriverInfo(1), 1);
    d.m_pPort = nullptr;
  }
  // Spoils the static again, so the serial number found after the next construction must have been
  // read from the profile and not left over in memory.
  CExgDriver::s_sOpenBciSnLast = "stale";
  Driver again;
  EXPECT_EQ(CExgDriver::s_sOpenBciSnLast, CString("DQ00AAAA"));
  EXPECT_EQ(CExgDriver::s_sOpenBciDscLast, CString("FT231X USB UART"));
  EXPECT_EQ(CExgDriver::s_uOpenBciLocIDLast, 0x112u);
  EXPECT_EQ(CExgDriver::s_nOpenBciFindIdxLast, 2);
  EXPECT_EQ(m_app->GetProfileInt(u"OPENBCI_DRIVER", u"FT_LOCATIONID", -1), 0x112u);

  // Without an application object there is no profile to reach, so the call returns 0 and shows
  // the message.
  m_app.reset();
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(again.registDriverInfo(0), 0);
  EXPECT_EQ(boxes.last(), CString("Get App error!?"));
}

// Appends 2000 lines of 100 bytes, 200000 bytes in all, to push the text past its cap. Trimming
// removes whole lines, so the length stays a multiple of 100 and ends at most 100 bytes below the
// cap.
TEST_F(ExgDriverMembers, SensorStatusTextIsCappedByWholeLines) {
  Driver d;
  std::string line(100, 'a');
  line.back() = '\n';
  for (int i = 0; i < 2000; ++i) d.appendSnsStatus(line.data(), line.size());
  const CStringA text = d.peekSnsStatus();
  EXPECT_LE(text.GetLength(), CExgDriver::kSnsStatusTextCap);
  EXPECT_GE(text.GetLength(), CExgDriver::kSnsStatusTextCap - 100);
  EXPECT_EQ(text.GetLength() % 100, 0);
  // Peeking leaves the text in place while taking empties it, so the same text comes back once and
  // the next peek is empty.
  EXPECT_EQ(d.takeSnsStatus(), text);
  EXPECT_EQ(d.peekSnsStatus(), CStringA());
  // One long line without breaks keeps its newest bytes.
  const std::string blob(CExgDriver::kSnsStatusTextCap + 10, 'b');
  // The buffer is empty at this point, so the blob alone exceeds the cap by ten bytes. With no
  // line break to cut at, the result is exactly the cap.
  d.appendSnsStatus(blob.data(), blob.size());
  EXPECT_EQ(d.peekSnsStatus().GetLength(), CExgDriver::kSnsStatusTextCap);
}

// Walks readOpenBciStatus through its refusals. Each returns 0, and the message box text tells
// them apart.
TEST_F(ExgDriverMembers, SensorStatusRefusals) {
  testsupport::MessageBoxRecorder boxes;
  Driver d;
  configure(d, 2);
  EXPECT_EQ(d.readOpenBciStatus(), 0);  // no device: nothing shown
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_TRUE(d.getDevice(1));
  d.m_pDevice->selectChnGeom2Link(2);
  d.m_pDevice->m_bEnabled = 1;
  d.m_pDevice->m_pDeviceDriver = &d;
  struct Case {
    int step, link;
    const char* text;
  };
  // Each row fails one check. Step 4 is refused even with link state 2, link states 1, 3 and 4 are
  // refused at step 5, and the last row passes both checks and stops at the missing port.
  const Case cases[] = {{4, 2, "Please find hardware first!"},
                        {5, 1, "Please select hardware first!"},
                        {5, 3, "Reading in progress! Killing it..."},
                        {5, 4, "Reading in progress! Killing it..."},
                        {5, 2, "No Serial port or channel"}};
  for (const Case& c : cases) {
    d.m_nAcqStep.store(c.step);
    d.m_nLinkState.store(c.link);
    d.m_nSnsStop.store(0);
    EXPECT_EQ(d.readOpenBciStatus(), 0) << c.text;
    EXPECT_EQ(boxes.last(), CString(c.text));
    if (c.link >= 3) {
      // For link states 3 and 4 the refusal also asks the running reader to stop, which shows in
      // the two stop flags adding up to 2.
      EXPECT_EQ(d.m_nSnsStop.load() + d.m_nAcqStop.load(), 2);
    }
  }
}

// Runs the real reader thread against a simulated line: start, receive, refuse a second start,
// then stop through cleanDevice.
TEST_F(ExgDriverMembers, SensorStatusThreadReadsUntilStopped) {
  auto line = addLine("ttyUSB0", "DQ00AAAA", 0x6015, 3);
  openFirst();
  UsbComRecord record = m_record;
  testsupport::MessageBoxRecorder boxes;
  Driver d;
  configure(d, 2);
  d.m_pPort = record.get();
  // m_pPort is a plain pointer, so the record behind it is also stored in m_holdPort.
  d.m_holdPort = record;
  ASSERT_TRUE(d.getDevice(1));
  d.m_pDevice->selectChnGeom2Link(2);
  d.m_pDevice->m_bEnabled = 1;
  d.m_pDevice->m_pDeviceDriver = &d;
  // Step 5 with link state 2 is the pair that got past the first checks in SensorStatusRefusals;
  // with a port present the read now starts.
  d.m_nAcqStep.store(5);
  d.m_nLinkState.store(2);
  // Sent before the reader starts, so the bytes are already waiting when it first reads.
  line->peerSend("Channel 1 on\n");
  ASSERT_EQ(d.readOpenBciStatus(), 1);
  EXPECT_EQ(d.m_nLinkState.load(), 3);
  // The text arrives from another thread, so the test polls every 2 ms. The ten second limit turns
  // a lost line into a failed check instead of a hang.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (d.peekSnsStatus().Find("Channel 1 on") < 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(d.peekSnsStatus(), CStringA("Channel 1 on\n"));
  // A second start while it reads is refused; the stop request ends the thread.
  EXPECT_EQ(d.readOpenBciStatus(), 0);
  EXPECT_EQ(boxes.last(), CString("Reading in progress! Killing it..."));
  d.cleanDevice();
  // Checked without waiting, so cleanDevice must not return before the link state is back at 2 and
  // the thread flag is cleared.
  EXPECT_EQ(d.m_nLinkState.load(), 2);
  EXPECT_FALSE(d.m_bSnsThreadNoted.load());
}

}  // namespace
