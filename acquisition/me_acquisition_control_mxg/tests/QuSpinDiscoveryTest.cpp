/*
 * Runs sensor discovery and the status reader against fake FTDI converters, with a peer thread
 * answering for each sensor. A test adds converters in the order they should appear, sets what the
 * peers say, and then compares the driver's records, states and message boxes with the bytes the
 * peers received. Sleeps taken through the test clock only jump virtual time, so a recorded sleep
 * shows which path the driver took. Work done by the peer and reader threads is awaited on the
 * real clock instead.
 */
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver02FindHdwr.h"

#include "QuSpinPeer.h"
#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDevice.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using qzfmtest::QuSpinPeer;

class QuSpinDiscovery : public qzfmtest::QuSpinTree {
 protected:
  static std::string geomName(CQuSpinDriver02FindHdwr& driver, uint32_t i) {
    // Needs a device record and a geometry at index i, so call it only after discovery has
    // succeeded.
    return driver.getDevice(0)->m_arrQuspinGeom[i]->getGeom2ChnlName().toUtf8();
  }
  // Looks for one sleep of exactly this length; sleeps that add up to it don't count.
  static bool slept(const std::vector<uint64_t>& sleeps, uint64_t ms) {
    return std::find(sleeps.begin(), sleeps.end(), ms) != sleeps.end();
  }
  // Waits on the real clock until `done` or a few seconds have passed.
  template <class Done>
  static bool eventually(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

TEST_F(QuSpinDiscovery, RebootFindsTheSensorsAndNeverWritesOtherDevices) {
  // Added first, so the dongle takes port 0 and the sensors get port indexes 1 and 2 while their
  // record indexes are 0 and 1.
  const int dongle = addOther("DQ00ABCD");
  QuSpinPeer& first = addSensor("A1");
  QuSpinPeer& second = addSensor("A2");
  testsupport::MessageBoxRecorder boxes;
  CQuSpinDriver02FindHdwr driver;
  ASSERT_EQ(driver.detectDevices(), 1);
  EXPECT_EQ(boxes.count(), 0u);

  ASSERT_EQ(driver.getMagsnsTotal(), 2);
  QZFM4DTParamV1* a = driver.getMagsnsParam(0);
  QZFM4DTParamV1* b = driver.getMagsnsParam(1);
  EXPECT_EQ(a->m_nPortIndex, 1);
  EXPECT_EQ(b->m_nPortIndex, 2);
  EXPECT_EQ(a->m_sDescription, CString("QZFM-A1"));
  EXPECT_EQ(b->m_sDescription, CString("QZFM-A2"));
  EXPECT_EQ(a->m_pPort, driver.getFaceFtdiCdm(0)->getUsbCom(1));
  EXPECT_EQ(a->m_status.m_nStarted, 1);
  EXPECT_EQ(a->m_status.m_nDsp, 1);
  // "8" stops any streaming and "e" asks for the boot text. Only the first two bytes are compared,
  // so later commands don't matter here.
  EXPECT_EQ(first.received().substr(0, 2), "8e");
  EXPECT_EQ(second.received().substr(0, 2), "8e");
  EXPECT_EQ(peerRead(dongle, 1, 50), "") << "the dongle must never be written";
  // The long wait belongs to the reboot path; the read-status variant is checked below for not
  // having it.
  EXPECT_TRUE(slept(m_clock.sleptMs(), 5000));

  // Success is state 2 with stage 5. The failing tests below end in state 1 without a sensor
  // converter, and in state 0 with stage 3 when a converter is there but silent.
  EXPECT_EQ(driver.m_nReadState.load(), 2);
  EXPECT_EQ(driver.m_nHwStage.load(), 5);
  CQuSpinDeviceqv* device = driver.getDevice(0);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->m_nHwFound, 1);
  EXPECT_EQ(driver.m_pConfigDetect->m_nHardwareType, LINK_QUSPIN_OPM);
  ASSERT_EQ(device->m_arrQuspinGeom.Size(), 2u);
  EXPECT_EQ(geomName(driver, 0), "MLFP1");
  EXPECT_EQ(geomName(driver, 1), "MRFP2");
  EXPECT_EQ(a->m_pSnsGeom, device->m_arrQuspinGeom[0]);
  EXPECT_EQ(device->m_sSystemName, CString("OPM MEG System"));
  EXPECT_TRUE(driver.m_sPort2Device.toUtf8().ends_with("->QZFM"));
}

TEST_F(QuSpinDiscovery, IdentificationByWhatThePortSays) {
  struct Case {
    const char* name;
    const char* bootText;
    bool found;
  };
  // The start text and the DSP text must both arrive, in that order, within one attempt. Either
  // one alone, as in the second and third rows, gives no record.
  const Case cases[] = {
      {"start and DSP in one attempt", "#START QZFM QuSpin\r\n#DSP\r\n#Init\r\n", true},
      {"start without DSP ends at that attempt", "#START QZFM QuSpin\r\n", false},
      {"DSP before any start", "#DSP\r\n#Init\r\n", false},
      {"silence", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sensors of earlier rounds stay in the tree, so the running number m_next gives each round a
    // new serial.
    QuSpinPeer& peer = addSensor("B" + std::to_string(m_next));
    peer.setAnswer('e', c.bootText);
    // The peer sends its status text by itself once it has been contacted. Emptying it leaves the
    // answer to "e" as the only thing the port says.
    peer.setStatusText("");
    CQuSpinDriver02FindHdwr driver;
    CFaceFtdiCdmqv* face = driver.getFaceFtdiCdm(1);
    face->findOpenAllDvcPortAllInfo(1);
    // The list has grown by one converter per round, and this round's sensor is the last entry.
    CUsbComBscqv* port = face->getUsbCom(face->size() - 1);
    ASSERT_EQ(port->openIdxSnDsLc(), 1);
    port->config4Qzfm();
    port->setConfig();
    QZFM4DTParamV1* r = driver.detectQzfm01Reboot(port);
    EXPECT_EQ(r != nullptr, c.found);
    // The record from a direct call belongs to the caller; a null result is fine to delete.
    delete r;
  }
}

TEST_F(QuSpinDiscovery, FirstPortOnly) {
  QuSpinPeer& first = addSensor("C1");
  QuSpinPeer& second = addSensor("C2");
  CQuSpinDriver02FindHdwr driver;
  driver.m_nFindFirstOnly = 1;
  ASSERT_EQ(driver.detectDevices(), 1);
  EXPECT_EQ(driver.getMagsnsTotal(), 1);
  EXPECT_FALSE(first.received().empty());
  // No byte at all may reach the second sensor, which shows that the search ended at the first hit
  // rather than dropping a later one.
  EXPECT_EQ(second.received(), "");
}

TEST_F(QuSpinDiscovery, OnlyTheSecondConverterAnswers) {
  QuSpinPeer& mute = addSensor("D1");
  mute.setAnswer('e', "");
  // Silencing the answer to "e" isn't enough: the first byte received would also start the
  // periodic status text.
  mute.setStatusText("");
  addSensor("D2");
  CQuSpinDriver02FindHdwr driver;
  ASSERT_EQ(driver.detectDevices(), 1);
  ASSERT_EQ(driver.getMagsnsTotal(), 1);
  // The port index counts converters and the record index counts sensors found, so the sensor on
  // port 1 is record 0 and gets the first geometry name.
  EXPECT_EQ(driver.getMagsnsParam(0)->m_nPortIndex, 1);
  EXPECT_EQ(geomName(driver, 0), "MLFP1");
}

TEST_F(QuSpinDiscovery, ReadStatusVariantSendsOnlyStopAndFindsByStatusText) {
  addSensor("E1");
  CQuSpinDriver02FindHdwr driver;
  driver.m_logConfig.m_nDetectVariant = 1;
  ASSERT_EQ(driver.detectDevices(), 1);
  QZFM4DTParamV1* s = driver.getMagsnsParam(0);
  // The single "8" is also what makes the peer start its status text, since a sensor that was
  // never contacted stays quiet.
  EXPECT_EQ(m_sensors[0]->received(), "8");
  EXPECT_FALSE(slept(m_clock.sleptMs(), 5000));
  EXPECT_EQ(s->m_status.m_nStarted, 1);
  // The value comes from "|11" in the default status text.
  EXPECT_EQ(s->m_nLaserOn, 1) << "the identification's text was parsed into the record";
}

TEST_F(QuSpinDiscovery, NoSensorConverter) {
  const int dongle = addOther("F0");
  testsupport::MessageBoxRecorder boxes;
  CQuSpinDriver02FindHdwr driver;
  EXPECT_EQ(driver.detectDevices(), 0);
  EXPECT_EQ(boxes.last(), CString("Cannot open any QZFM!?, Please check connections and turn them on!"));
  EXPECT_EQ(driver.m_nReadState.load(), 1);
  EXPECT_EQ(peerRead(dongle, 1, 50), "");
}

TEST_F(QuSpinDiscovery, NothingAnswersLeavesStateZeroAndStageThree) {
  QuSpinPeer& mute = addSensor("G1");
  mute.setAnswer('e', "");
  mute.setStatusText("");
  CQuSpinDriver02FindHdwr driver;
  EXPECT_EQ(driver.detectDevices(), 0);
  EXPECT_EQ(driver.getMagsnsTotal(), 0);
  EXPECT_EQ(driver.m_nReadState.load(), 0);
  EXPECT_EQ(driver.m_nHwStage.load(), 3);
}

TEST_F(QuSpinDiscovery, LookUpsAndCompletion) {
  addSensor("H1");
  addSensor("H2");
  addSensor("H3");
  CQuSpinDriver02FindHdwr driver;
  EXPECT_EQ(driver.isQzfmAutoStartComplete(), 1) << "no sensor";
  driver.m_logConfig.m_nDetectVariant = 1;
  // This text has no "|" entries, so the lock, field-zero and calibration states remain
  // unreported. It must be set before discovery, which already parses what it reads.
  for (auto& s : m_sensors) s->setStatusText("~0410\r\n");
  ASSERT_EQ(driver.detectDevices(), 1);
  ASSERT_EQ(driver.getMagsnsTotal(), 3);
  EXPECT_EQ(driver.getMagsnsParam(1), driver.m_arrSnsParam[1]);
  // The look-up by index on the previous line also selected sensor 1, so the order of these checks
  // matters.
  EXPECT_EQ(driver.getMagsnsParam(-1), driver.m_arrSnsParam[1]) << "-1 is the selected sensor";
  EXPECT_EQ(driver.getMagsnsParam(5), nullptr);
  EXPECT_EQ(driver.m_nCurSns, 1) << "an index out of range leaves the selection";
  EXPECT_EQ(driver.getCom4Sns(2), driver.getFaceFtdiCdm(0)->getUsbCom(2));
  EXPECT_EQ(driver.getCom4Sns(3), nullptr);

  EXPECT_EQ(driver.isQzfmAutoStartComplete(), 1) << "states not yet reported count as done";
  EXPECT_EQ(driver.isQzfmFieldZeroComplete(), 1);
  // A reported 0 on one sensor is enough to turn the answer for all of them to 0. The calibration
  // state isn't touched and still counts as done.
  driver.m_arrSnsParam[2]->m_nTempLock = 0;
  driver.m_arrSnsParam[0]->m_nFieldZero = 0;
  EXPECT_EQ(driver.isQzfmAutoStartComplete(), 0);
  EXPECT_EQ(driver.isQzfmFieldZeroComplete(), 0);
  EXPECT_EQ(driver.isQzfmCalibrateComplete(), 1);
}

TEST_F(QuSpinDiscovery, StatusReaderRefusalsAndStart) {
  testsupport::MessageBoxRecorder boxes(IDNO);
  CQuSpinDriver02FindHdwr driver;
  EXPECT_EQ(driver.readQzfmStat(), 0) << "no device record";
  EXPECT_EQ(boxes.count(), 0u);
  // Each step from here satisfies one more precondition, so the next refusal shows: a found
  // device, then stage 5, then state 2, and last an open port.
  driver.getDevice(1)->m_nHwFound = 1;
  EXPECT_EQ(driver.readQzfmStat(), 0);
  EXPECT_EQ(boxes.last(), CString("Please find hardware first!"));
  driver.m_nHwStage = 5;
  EXPECT_EQ(driver.readQzfmStat(), 0);
  EXPECT_EQ(boxes.last(), CString("Please select hardware first!"));
  driver.m_nReadState = 2;
  EXPECT_EQ(driver.readQzfmStat(), 0);
  EXPECT_EQ(boxes.last(), CString("No port is opend?!"));

  QuSpinPeer& peer = addSensor("J1");
  ASSERT_EQ(driver.detectDevices(), 1);
  // "|10" differs from the default "|11", so the change must come from the running reader. The ~07
  // value 32800 lies 32 above 32768 and is expected as m_dBz 32.0.
  peer.setStatusText("|10\r\n|21\r\n~0732800\r\n");
  boxes.clear();
  ASSERT_EQ(driver.readQzfmStat(), 1);
  EXPECT_EQ(driver.m_nReadState.load(), 3);
  EXPECT_NE(driver.m_pThreadStatus.load(), nullptr);
  QZFM4DTParamV1* s = driver.getMagsnsParam(0);
  EXPECT_TRUE(eventually([&] {
    // The reader thread updates these fields while the test looks at them, so both are read under
    // the record's mutex.
    std::lock_guard<std::mutex> lock(s->m_mtxStatus);
    return s->m_nLaserOn == 0 && s->m_dBz == 32.0;
  }));

  // Asked again while it runs: No keeps it running, Yes stops it.
  EXPECT_EQ(driver.readQzfmStat(), 1);
  EXPECT_EQ(boxes.last(), CString("Reading in progress! Killing it..."));
  // This start leaves a running reader alone and returns 1 without a dialog; the box count since
  // clear() therefore stays at 1.
  EXPECT_EQ(driver.checkStartReadQzfmStat(), 1);
  EXPECT_EQ(boxes.count(), 1u) << "the dialog's start asks nothing";
  boxes.answer(IDYES);
  EXPECT_EQ(driver.readQzfmStat(), 0);
  // The stop is only requested by the call above, so the end is awaited. The state is read
  // straight afterwards and must be back at 2 by the time the pointer is null.
  EXPECT_TRUE(eventually([&] { return driver.m_pThreadStatus.load() == nullptr; }));
  EXPECT_EQ(driver.m_nReadState.load(), 2);

  // Started again, then the ports closed: the reader is gone first.
  ASSERT_EQ(driver.checkStartReadQzfmStat(), 1);
  // No waiting here: closeAllPorts must not return before the reader has ended, because the reader
  // uses those ports.
  EXPECT_EQ(driver.closeAllPorts(), 0);
  EXPECT_EQ(driver.m_pThreadStatus.load(), nullptr);
  EXPECT_EQ(driver.m_nReadState.load(), 0);
  EXPECT_EQ(driver.m_nHwStage.load(), 3);
}

TEST_F(QuSpinDiscovery, PausedReaderSleepsAndLeavesThePortsAlone) {
  addSensor("K1");
  addSensor("K2");
  CQuSpinDriver02FindHdwr driver;
  ASSERT_EQ(driver.detectDevices(), 1);
  driver.m_nPauseMs = 100;
  ASSERT_EQ(driver.readQzfmStat(), 1);
  driver.m_nPauseMs = 100;  // the start clears it, as the reader's first step does
  // Other threads sleep on the same clock, so the recorded sleeps are filtered by the reader's id.
  const std::thread::id reader = driver.m_threadStatus->get_id();
  // A read that began before the pause was set has ended after a few sleeps.
  EXPECT_TRUE(eventually([&] { return m_clock.sleptMs(reader).size() >= 6; }));
  const uint32_t before = driver.getMagsnsParam(0)->m_nRxWritePos;
  m_clock.clearSleeps();
  EXPECT_TRUE(eventually([&] { return m_clock.sleptMs(reader).size() >= 6; }));
  // Only pause sleeps may appear. The peers keep sending status text meanwhile, so an unchanged
  // write position shows that nothing was taken from the port.
  for (uint64_t ms : m_clock.sleptMs(reader)) EXPECT_EQ(ms, 100u);
  EXPECT_EQ(driver.getMagsnsParam(0)->m_nRxWritePos, before);
  EXPECT_TRUE(driver.stopStatusReader());
}

TEST_F(QuSpinDiscovery, StatusReadsWrapAtTheBufferEnd) {
  QuSpinPeer& peer = addSensor("M1");
  peer.setStatusText("");
  CQuSpinDriver02FindHdwr driver;
  driver.m_logConfig.m_nDetectVariant = 1;
  // This variant identifies a sensor by its status text, so there must be some during discovery.
  // It's emptied again afterwards so that only the bytes sent below arrive.
  peer.setStatusText("~0410\r\n");
  ASSERT_EQ(driver.detectDevices(), 1);
  peer.setStatusText("");
  // A status line the sensor had already queued would land after the purge.
  ASSERT_TRUE(eventually([&] { return peer.idle(); }));
  QZFM4DTParamV1* s = driver.getMagsnsParam(0);
  CUsbComBscqv* port = s->m_pPort;
  port->purgeRT2clearBuf();
  s->m_sRxText.Empty();
  // Equal positions mean nothing is waiting to be parsed, and two bytes are left before the end of
  // the buffer.
  s->m_nRxWritePos = s->m_nRxConsumed = kQzfmRxBufSize - 2;
  peer.send("|11\r\n|21\r\n");
  // Sleeping on the test clock also runs its settle step, which gives the peer time to get its
  // bytes into the port.
  afx::clock().sleepForMs(1);
  // Two bytes fit before the end; the next read starts again at 0.
  EXPECT_EQ(driver.readQzfmStatS(port, s), 1);
  EXPECT_EQ(s->m_nRxWritePos, kQzfmRxBufSize);
  EXPECT_EQ(s->m_sRxChunk, CStringA("|1"));
  EXPECT_EQ(driver.readQzfmStatS(port, s), 1);
  // Ten bytes were sent and two went to the end of the buffer, so the other eight land at 0 to 7.
  // The entry "|11" is split over both reads and must still be parsed as one.
  EXPECT_EQ(s->m_nRxWritePos, 8u);
  EXPECT_EQ(s->m_nRxConsumed, 8u);
  EXPECT_EQ(s->m_nLaserOn, 1);
  EXPECT_EQ(s->m_nTempLock, 1);
  EXPECT_EQ(driver.readQzfmStatS(nullptr, s), 0);
  EXPECT_EQ(driver.readQzfmStatS(port, nullptr), 0);
}

TEST_F(QuSpinDiscovery, RescanWhileTheReaderRunsReplacesTheRecords) {
  addSensor("L1");
  CQuSpinDriver02FindHdwr driver;
  ASSERT_EQ(driver.detectDevices(), 1);
  ASSERT_EQ(driver.readQzfmStat(), 1);
  ASSERT_EQ(driver.detectDevices(), 1);
  EXPECT_EQ(driver.m_pThreadStatus.load(), nullptr) << "the reader ended before its records went";
  EXPECT_EQ(driver.getMagsnsTotal(), 1);
  // The second scan must replace the geometry list; appending would give two entries for one
  // sensor.
  EXPECT_EQ(driver.getDevice(0)->m_arrQuspinGeom.Size(), 1u);
  // The reader is left running, so the end of the test also destroys a driver whose thread is
  // active.
  ASSERT_EQ(driver.readQzfmStat(), 1);
}

}  // namespace
