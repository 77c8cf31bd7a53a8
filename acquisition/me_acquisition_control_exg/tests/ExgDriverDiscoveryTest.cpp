// Finding the dongle, tuning the radio link and identifying the board, against a fake dongle.
#include "DongleTestRig.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen07Impedance.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"
#include "afxui/WinApp.h"
#include "ui/RichInfo.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using Driver = CExgDriverBciOpen07Impedance;

// Compared character by character with the driver's text, so its spelling has to change in both
// places together.
const char* const kPartlyFound =
    "BLE Device is partially found. Please reset the power and remove Wi-Fi Shield (it it is attached),try again!";

// Offers three starting points: driver() for a whole search, driverOnPort() for single scan steps
// on an open port, and partlyFound() for a search that ends in the question to the user.
class ExgDiscovery : public DongleRig {
 protected:
  void TearDown() override {
    m_driver.reset();
    DongleRig::TearDown();
  }
  Driver& driver(int type) {
    m_face = std::make_unique<CFaceFtdiCdmqv>();
    m_driver = std::make_unique<Driver>();
    m_driver->checkInitConfigUserDetect(1, 1);
    m_driver->m_pConfigUser->m_nHardwareType = type;
    m_driver->m_pFtdi = m_face.get();
    return *m_driver;
  }
  // A driver holding the open port of the first listed converter.
  Driver& driverOnPort(int type) {
    Driver& d = driver(type);
    openFirst();
    // Set again after openFirst(), so that the driver points at the face as it stands once the
    // port is open.
    m_driver->m_pFtdi = m_face.get();
    d.m_pPort = m_record.get();
    // m_pPort is a plain pointer for the scan steps, while m_holdPort shares ownership and keeps
    // the record alive behind it.
    d.m_holdPort = m_record;
    return d;
  }

  // The dongle answers, but the board's reset reply is the dongle's time-out: the question
  // decides whether the board counts as found.
  Driver& partlyFound(int answer, testsupport::MessageBoxRecorder& boxes) {
    FakeDongle& dongle = addDongle("ttyUSB0", "DQ00AAAA", 3);
    // The board stays switched on, so the radio scans pass and only the identification by reset
    // fails.
    dongle.resetReply = "Failure: Communications timeout - Device failed to poll Host$$$";
    boxes.answer(answer);
    Driver& d = driver(2);
    // The answers work against intuition: "No" carries on as found and gives 1, "Yes" gives up and
    // gives 0.
    EXPECT_EQ(d.findAllComDevices(), answer == IDNO ? 1 : 0);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(kPartlyFound)});
    // The low four bits of a message box type hold its button set. MB_YESNO with a question icon
    // is 0x24, and 0x24 & 0xF leaves 4, so an icon does not disturb the comparison.
    EXPECT_EQ(boxes.types()[0] & 0xF, UINT(MB_YESNO));
    return d;
  }

  std::unique_ptr<Driver> m_driver;
};

TEST_F(ExgDiscovery, SearchFindsRadioChannelPollTimeAndDaisy) {
  FakeDongle& dongle = addDongle("ttyUSB0", "DQ00AAAA", 3);
  dongle.daisy = true;
  testsupport::MessageBoxRecorder boxes;
  Driver& d = driver(3);
  EXPECT_EQ(d.findAllComDevices(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(d.m_ucRadioChannel, 7);
  EXPECT_EQ(d.m_ucPollTime, 60);
  EXPECT_EQ(dongle.pollTime, 60);
  // The detected and the configured type are separate records. They agree here, so no message
  // appears; the next test has them differ.
  EXPECT_EQ(d.m_pConfigDetect->m_nHardwareType, 3);
  EXPECT_EQ(d.m_pConfigUser->m_nHardwareType, 3);
  ASSERT_TRUE(d.m_pDevice);
  EXPECT_EQ(d.m_pDevice->GetType(), 3u);
  EXPECT_TRUE(d.m_pDevice->IsEnabled());
  EXPECT_EQ(d.m_pDevice->GetNumSensors(), 28u);
  EXPECT_EQ(d.m_nAcqStep.load(), 5);
  EXPECT_EQ(d.m_nBusy.load(), 0);
  EXPECT_EQ(d.m_sPort2Device, CString("\\\\.\\COM3->OpenBci Daisy"));
  // Lets the dongle take what is still on the line, so that the log is complete before it is
  // compared.
  dongle.pump();
  EXPECT_EQ(dongle.log(), searchLog(true));
  // The last dongle is in the profile.
  EXPECT_EQ(CExgDriver::s_sOpenBciSnLast, CString("DQ00AAAA"));
  EXPECT_EQ(m_app->GetProfileString(u"OPENBCI_DRIVER", u"FT_SERIALNUM", u""), CString("DQ00AAAA"));
}

TEST_F(ExgDiscovery, EightChannelBoardWithDaisyConfiguredFallsBackToTheCyton) {
  FakeDongle& dongle = addDongle("ttyUSB0", "DQ00AAAA", 3);
  testsupport::MessageBoxRecorder boxes;
  Driver& d = driver(3);
  EXPECT_EQ(d.findAllComDevices(), 1);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("The device only has 8 channels!!!")});
  // The user's configuration itself is lowered from 3 to 2, not just the device record, so later
  // steps work with 8 channels.
  EXPECT_EQ(d.m_pConfigUser->m_nHardwareType, 2);
  ASSERT_TRUE(d.m_pDevice);
  EXPECT_EQ(d.m_pDevice->GetType(), 2u);
  EXPECT_EQ(d.m_pDeviceDaisy, nullptr);
  EXPECT_EQ(d.m_sPort2Device, CString("\\\\.\\COM3->OpenBci Cyton"));
  dongle.pump();
  EXPECT_EQ(dongle.log(), searchLog(false));
}

TEST_F(ExgDiscovery, OtherConvertersAreNeverOpenedNorWritten) {
  auto other = addLine("ttyUSB0", "A600OTHR", 0x6001, 3);
  // The dongle sits between two foreign converters. That catches a search that tries the first
  // port it sees as well as one that goes on after its find.
  FakeDongle& dongle = addDongle("ttyUSB1", "DQ00AAAA", 4);
  auto third = addLine("ttyUSB2", "A600THRD", 0x6001, 5);
  testsupport::MessageBoxRecorder boxes;
  Driver& d = driver(2);
  EXPECT_EQ(d.findAllComDevices(), 1);
  EXPECT_EQ(d.m_sPort2Device, CString("\\\\.\\COM4->OpenBci Cyton"));
  EXPECT_FALSE(other->opened());
  EXPECT_FALSE(third->opened());
  // An empty take means that not one byte was written to the line; a closed port alone would not
  // show an earlier write.
  EXPECT_EQ(other->peerTake(), "");
  EXPECT_EQ(third->peerTake(), "");
  dongle.pump();
  EXPECT_EQ(dongle.log(), searchLog(false));
}

TEST_F(ExgDiscovery, NoDongleGivesZero) {
  testsupport::MessageBoxRecorder boxes;
  {
    Driver& d = driver(2);
    EXPECT_EQ(d.findAllComDevices(), 0);
    // With no converter at all there are two texts, the search's and the caller's. With a foreign
    // converter, below, the same result 0 comes without a box.
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Cannot find any USB-Com device?!"),
                                                   CString("Cannot open OpenBci port!?Please check connections and "
                                                           "turn them on!")}));
    EXPECT_EQ(d.m_nBusy.load(), 0);
  }
  // The recorder collects across searches, so the texts of the first one have to go before the
  // count is checked again.
  boxes.clear();
  auto other = addLine("ttyUSB0", "A600OTHR", 0x6001, 3);
  Driver& d = driver(2);
  EXPECT_EQ(d.findAllComDevices(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(other->peerTake(), "");
  EXPECT_EQ(d.m_pPort, nullptr);
  EXPECT_EQ(d.m_pDevice, nullptr);
}

TEST_F(ExgDiscovery, BoardSwitchedOffLeavesThePortWithoutAQuestion) {
  FakeDongle& dongle = addDongle("ttyUSB0", "DQ00AAAA", 3);
  // The dongle still answers for a missing board. This differs from a board whose reset times out,
  // which leads to the question.
  dongle.boardOn = false;
  testsupport::MessageBoxRecorder boxes;
  Driver& d = driver(2);
  EXPECT_EQ(d.findAllComDevices(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(d.m_pPort, nullptr);
  EXPECT_FALSE(dongle.line()->opened());
}

TEST_F(ExgDiscovery, PartlyFoundBoardYesGivesUp) {
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(partlyFound(IDYES, boxes).m_pDevice, nullptr);
}

TEST_F(ExgDiscovery, PartlyFoundBoardNoGoesOnAsFound) {
  testsupport::MessageBoxRecorder boxes;
  Driver& d = partlyFound(IDNO, boxes);
  ASSERT_TRUE(d.m_pDevice);
  EXPECT_EQ(d.m_pDevice->GetType(), 2u);
}

TEST_F(ExgDiscovery, ScansTestRepliesByTheirTexts) {
  FakeDongle& dongle = addDongle("ttyUSB0", "DQ00AAAA", 3);
  Driver& d = driverOnPort(2);
  // "Failure" is a failure: the poll time stays; the dongle is known to answer.
  EXPECT_EQ(d.scanPollTimeSetCkstat(d.m_pPort, 0, 0, 0), 0);
  EXPECT_EQ(d.m_ucPollTime, 80);
  EXPECT_EQ(d.m_nDongleAnswered, 1);
  // The order matters: this scan tunes the dongle to channel 7, and the same poll time call that
  // has just failed then passes and moves the value from 80 to 60.
  EXPECT_EQ(d.scanR2bChannel(d.m_pPort), 1);
  EXPECT_EQ(d.m_ucRadioChannel, 7);
  EXPECT_EQ(d.scanPollTimeSetCkstat(d.m_pPort, 0, 0, 0), 1);
  EXPECT_EQ(d.m_ucPollTime, 60);
  // The read scan keeps the poll time the dongle reports for the one just set.
  EXPECT_EQ(d.scanPollTimeSetRead(d.m_pPort, 70, 130), 1);
  // The scan stops at the first value that the dongle reads back, here the lower bound 70, and
  // does not go on to 130.
  EXPECT_EQ(d.m_ucPollTime, 70);
  EXPECT_EQ(d.verifyOpenBci(d.m_pPort), 1);
  EXPECT_EQ(d.confirmOpenBciDrawLink(d.m_pPort), 1);
  EXPECT_EQ(d.getChannelInfo(d.m_pPort), 1);
  // The buffer holds the latest reply as zero-terminated text, end mark "$$$" included.
  EXPECT_STREQ(d.m_replyBuffer.data(), "Success: Channel number: 7$$$");

  // A board on no channel: every status reply is "Failure".
  dongle.boardOn = false;
  EXPECT_EQ(d.scanR2bChannel(d.m_pPort), 0);
  // A failed scan leaves the last good channel in place instead of the last one tried.
  EXPECT_EQ(d.m_ucRadioChannel, 7);
  EXPECT_EQ(d.confirmOpenBciDrawLink(d.m_pPort), 0);
  EXPECT_EQ(d.scanR2bChannel(nullptr), 0);
  EXPECT_EQ(d.verifyOpenBci(nullptr), 0);
}

TEST_F(ExgDiscovery, RepliesThatOnlySortAfterTheSuccessTextDoNotPass) {
  auto line = addLine("ttyUSB0", "DQ00AAAA", 0x6015, 3);
  Driver& d = driverOnPort(2);
  // Every status request is answered "Toast" (which sorts after "Success: ...").
  m_clock.hook = [line] {
    const std::string in = line->peerTake();
    // "T" is 0x54 and "S" is 0x53, so "Toast" sorts after any "Success" text. A check by order
    // would accept it; a check for the text itself does not.
    if (in.find(std::string("\xF0\x07", 2)) != std::string::npos) line->peerSend("Toast$$$");
  };
  EXPECT_EQ(d.scanR2bChannel(d.m_pPort), 0);
  // 20 and 80 are what the driver holds when no scan has passed, so neither value was touched.
  EXPECT_EQ(d.m_ucRadioChannel, 20);
  EXPECT_EQ(d.scanPollTimeSetCkstat(d.m_pPort, 0, 0, 0), 0);
  EXPECT_EQ(d.m_ucPollTime, 80);
  m_clock.hook = nullptr;
}

TEST_F(ExgDiscovery, LinkChecksEndWhileDataKeepsComing) {
  auto line = addLine("ttyUSB0", "DQ00AAAA", 0x6015, 3);
  Driver& d = driverOnPort(2);
  // A board that streams without end and never reports the link.
  m_clock.hook = [line] {
    line->peerTake();
    // Each pause brings 200 more bytes without the "$$$" that ends a reply, so a check that waited
    // for an end mark or for silence would run on.
    line->peerSend(std::string(200, 'x'));
  };
  const uint64_t before = m_clock.sleptMs();
  EXPECT_EQ(d.verifyOpenBci(d.m_pPort), 0);
  EXPECT_EQ(d.confirmOpenBciDrawLink(d.m_pPort), 0);
  // Each of the two checks may sleep 200 ms plus 100 ms per read. With a limit of 10 reads, for
  // example, that would be 2 * (200 + 1000) = 2400 ms.
  EXPECT_LE(m_clock.sleptMs() - before, 2u * (200u + 100u * CExgDriverBciOpen::kVerifyMaxReads));
  // A drain reads a bounded amount of a stream that never pauses.
  m_clock.hook = nullptr;
  m_clock.hook = [line] { line->peerSend(std::string(4096, 'x')); };
  // Returning at all is the main point: a drain that read until the line was empty would never
  // finish here.
  EXPECT_EQ(d.scanPollTimeSetRead(d.m_pPort, 60, 62), 0);
  m_clock.hook = nullptr;
}

TEST_F(ExgDiscovery, SilentConverterCostsOnlyThePollTimeScan) {
  auto line = addLine("ttyUSB0", "DQ00AAAA", 0x6015, 3);
  testsupport::MessageBoxRecorder boxes;
  Driver& d = driver(2);
  // Swallows the requests and sends nothing back. The product id is the one the dongle has, so the
  // search does open this line.
  m_clock.hook = [line] { line->peerTake(); };
  const uint64_t before = m_clock.sleptMs();
  EXPECT_EQ(d.findAllComDevices(), 0);
  // 70 poll times of two 100 ms pauses; no channel scan, no identification.
  EXPECT_EQ(m_clock.sleptMs() - before, 70u * 200u);
  EXPECT_EQ(boxes.count(), 0u);
  m_clock.hook = nullptr;
}

TEST_F(ExgDiscovery, StopEndsAScanAtItsNextPause) {
  FakeDongle& dongle = addDongle("ttyUSB0", "DQ00AAAA", 3);
  Driver& d = driverOnPort(2);
  // Set before the scans start, so each ends at its first pause without sleeping.
  d.m_nSearchStop.store(1);
  const uint64_t before = m_clock.sleptMs();
  EXPECT_EQ(d.scanR2bChannel(d.m_pPort), 0);
  EXPECT_EQ(d.scanPollTimeSetCkstat(d.m_pPort, 0, 0, 0), 0);
  EXPECT_EQ(m_clock.sleptMs(), before);
  dongle.pump();
  // The first request of each scan still goes out, channel 1 and poll time 60. The stop is looked
  // at in the pause, not before the write.
  EXPECT_EQ(dongle.log(), radio(2, 1) + "s" + radio(4, 60));
}

}  // namespace

namespace {

TEST_F(ExgDiscovery, SearchOnAWorkerReportsProgressAndAsksItsQuestions) {
  FakeDongle& dongle = addDongle("ttyUSB0", "DQ00AAAA", 3);
  dongle.resetReply = "Failure: Communications timeout - Device failed to poll Host$$$";
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDNO);
  Driver& d = driver(2);
  const std::thread::id ui = std::this_thread::get_id();
  std::vector<CString> steps;
  std::thread::id searcher;
  // Runs on the searching thread and fills the list without a lock. That holds because
  // runOnWorker() hands back the search's result, so the list is read after the search has ended.
  d.setSearchProgress([&](const CString& text) {
    steps.push_back(text);
    searcher = std::this_thread::get_id();
  });
  EXPECT_EQ(d.runOnWorker([&] { return d.findAllComDevices(); }), 1);
  EXPECT_NE(searcher, ui);
  EXPECT_EQ(steps, (std::vector<CString>{CString("Searching the dongle on \\\\.\\COM3"),
                                         CString("Scanning the radio channels"), CString("Identifying the board")}));
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(kPartlyFound)});
  ASSERT_TRUE(d.m_pDevice);
}

}  // namespace

namespace {

TEST_F(ExgDiscovery, AutoconnectTunesTheDongleAndSaysSo) {
  auto other = addLine("ttyUSB0", "A600OTHR", 0x6001, 3);
  FakeDongle& dongle = addDongle("ttyUSB1", "DQ00AAAA", 4);
  testsupport::MessageBoxRecorder boxes;
  Driver& d = driver(2);
  // The status box is static and shared between drivers, so it is emptied before each attempt;
  // otherwise an older text could satisfy the search below.
  CAcqDriver::m_reDrvStat.cleanInfo();
  EXPECT_EQ(d.autoconnect(nullptr), 1);
  EXPECT_EQ(d.m_ucRadioChannel, 7);
  // Checked on the dongle too, since the driver's own channel value alone would not prove that the
  // dongle was retuned.
  EXPECT_EQ(dongle.hostChannel, 7);
  EXPECT_NE(CAcqDriver::m_reDrvStat.getInfo().Find("Board connected "), -1);
  EXPECT_FALSE(other->opened());
  EXPECT_EQ(other->peerTake(), "");
  EXPECT_EQ(boxes.count(), 0u);

  dongle.boardOn = false;
  CAcqDriver::m_reDrvStat.cleanInfo();
  EXPECT_EQ(d.autoconnect(nullptr), 0);
  EXPECT_NE(CAcqDriver::m_reDrvStat.getInfo().Find("Board not on port "), -1);
}

TEST_F(ExgDiscovery, HostRateSwitches) {
  FakeDongle& dongle = addDongle("ttyUSB0", "DQ00AAAA", 3);
  Driver& d = driverOnPort(2);
  EXPECT_EQ(d.setBaudHigh(d.m_pPort), 1);
  EXPECT_EQ(dongle.line()->settings().baud, 230400u);
  EXPECT_EQ(d.setBaudDefault(d.m_pPort), 1);
  EXPECT_EQ(dongle.line()->settings().baud, 115200u);
  // A host that refuses 115200 falls back to 230400.
  dongle.line()->refuseBaudAbove(9600);
  // 230400 lies above the 9600 limit as well, so the fallback is refused too and the result is 0.
  EXPECT_EQ(d.scanHost2DrvBaudRate(d.m_pPort), 0);
  dongle.pump();
  EXPECT_EQ(dongle.log(), radio(5) + radio(5) + radio(5) + radio(5));
  EXPECT_EQ(d.setBaudHigh(nullptr), 0);
}

}  // namespace
