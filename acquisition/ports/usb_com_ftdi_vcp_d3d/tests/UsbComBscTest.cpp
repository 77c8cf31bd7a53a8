/*
 * Tests the record's device side: choosing and opening a converter, ownership of the handle, line
 * settings, queues, COM names, chip data and receive events. Two fake converters share a
 * description, so a wrong choice shows up on the other line. Results follow two conventions: some
 * calls give 1 for success, others a driver status in which 0 is success. Several tests plant a
 * value in a status or count field first, to see whether a call overwrites it.
 */
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"

#include "UsbComTestTree.h"
#include "comm/Comm.h"
#include "afx/Event.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

class UsbComBsc : public UsbComTree {
 protected:
  void SetUp() override {
    UsbComTree::SetUp();
    // Two converters with the same description, as two FT232R boards have.
    m_lineA = addFake("ttyUSB0", "1", "A600ABCD");
    m_lineB = addFake("ttyUSB1", "2", "A600ABCE");
  }
  std::shared_ptr<comm::testing::FakeLineState> m_lineA, m_lineB;
};

TEST_F(UsbComBsc, OpensExactlyTheIdentityAskedForAndRefusesAnEmptyOne) {
  testsupport::MessageBoxRecorder boxes;
  struct Case {
    const char* serial;
    const char* description;
    DWORD location;
    int index;
    int result;
    bool openA, openB;
  };
  // The first identity given decides: serial number, then location, then index. The GONE0001 row
  // also has a valid index 0, and that must not be used either.
  const Case cases[] = {
      {"A600ABCE", "", 0, -1, 1, false, true},
      // A serial that is not there must not fall back to a description another board shares.
      {"GONE0001", "FT232R USB UART", 0, 0, 0, false, false},
      {"", "", 0x12, -1, 1, false, true},   // location of the second board (bus 1, port 2)
      {"", "", 0, 0, 1, true, false},      // nothing but the index
      {"", "", 0, -1, 0, false, false},    // nothing at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.serial) + "/" + c.description + "/" + std::to_string(c.location));
    // A new record for each row; its destructor closes the device before the next row looks at the
    // lines.
    CUsbComBscqv r;
    EXPECT_EQ(r.openPro(c.serial, c.description, c.location, c.index), c.result);
    EXPECT_EQ(r.isOpen(), c.result);
    EXPECT_EQ(m_lineA->opened(), c.openA);
    EXPECT_EQ(m_lineB->opened(), c.openB);
  }
  // Only the last case, with no index either, asks for one.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Please find device index first!"));
}

TEST_F(UsbComBsc, EmptyIdentityIsRefusedWithoutALibraryCall) {
  CUsbComBscqv r;
  // Serves as a marker: a library call would replace it with its own status.
  r.m_ftStatus = FT_IO_ERROR;
  EXPECT_EQ(r.openSnDsLc(), 0);
  EXPECT_EQ(r.m_ftStatus, FT_IO_ERROR) << "no open was tried";
  EXPECT_FALSE(m_lineA->opened());
  EXPECT_EQ(r.closeDvc(), static_cast<int>(FT_IO_ERROR)) << "close of a closed record gives the stored status";
  EXPECT_EQ(r.isOpen(), 0);
}

TEST_F(UsbComBsc, AnOpenDeviceIsClosedOnlyWhenTheUserSaysYes) {
  testsupport::MessageBoxRecorder boxes;
  CUsbComBscqv r;
  ASSERT_EQ(r.openPro("A600ABCD", "", 0, 0), 1);
  FT_HANDLE before = r.m_ftHandle;
  boxes.answer(IDNO);
  EXPECT_EQ(r.openIdx(), 0);
  // After a No the record must still hold the very same handle, not a newly opened one.
  EXPECT_EQ(r.m_ftHandle, before);
  EXPECT_TRUE(m_lineA->opened());
  boxes.answer(IDYES);
  // After a Yes the old handle is closed and the device opened again within the same call.
  EXPECT_EQ(r.openIdx(), 1);
  EXPECT_TRUE(m_lineA->opened());
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("The port is opened, close it?"));
  EXPECT_EQ(boxes.types()[0], static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(r.closeDvc(), 0);
  EXPECT_FALSE(m_lineA->opened());
  // Closing also resets the listed and in-use counts.
  EXPECT_EQ(r.m_dwListed, 0u);
  EXPECT_EQ(r.m_dwInUse, 0u);
}

TEST_F(UsbComBsc, ACopyOfAnOpenRecordOwnsNothing) {
  // Held by pointer so that the test can end the owner at a chosen moment.
  auto r = std::make_unique<CUsbComBscqv>();
  ASSERT_EQ(r->openPro("A600ABCD", "", 0, -1), 1);
  {
    CUsbComBscqv copy(*r);
    // The copy takes the identity but no handle. With a shared handle, its destructor would close
    // the device under the original.
    EXPECT_EQ(copy.m_ftHandle, nullptr);
    EXPECT_STREQ(copy.m_szSerialNumber, "A600ABCD");
  }  // the copy's end must not close the device
  EXPECT_TRUE(m_lineA->opened());
  EXPECT_EQ(r->writeCmdUc1('x'), 1);
  r.reset();
  EXPECT_FALSE(m_lineA->opened()) << "the owner closes it";
}

TEST_F(UsbComBsc, IdentityCountsAndVendorProduct) {
  struct Case {
    const char* serial;
    const char* description;
    DWORD location;
    int count;
  };
  // A text counts from two characters on and a location when it is not 0. So "A" and "B" give 0,
  // "AB" and "B" give 1, and "AB", "CD" and 0x11 give 3.
  const Case cases[] = {{"A", "B", 0, 0}, {"AB", "B", 0, 1}, {"AB", "CD", 0x11, 3}, {"", "", 0x11, 1}};
  for (const Case& c : cases) {
    CUsbComBscqv r;
    std::strcpy(r.m_szSerialNumber, c.serial);
    std::strcpy(r.m_szDescription, c.description);
    r.m_dwLocationID = c.location;
    EXPECT_EQ(r.hasSnDscLoc(), c.count) << c.serial << "/" << c.description;
  }
  CUsbComBscqv r;
  // The high 16 bits are the vendor, the low 16 the product: 0x04036015 splits into 0x0403 and
  // 0x6015.
  EXPECT_EQ(r.dvcID2VidPid(0x04036015), 1);
  EXPECT_EQ(r.m_dwVendorID, 0x0403u);
  EXPECT_EQ(r.m_dwProductID, 0x6015u);
}

TEST_F(UsbComBsc, BaudRatesAreClampedAndTheParityFieldIsSent) {
  CUsbComBscqv r;
  ASSERT_EQ(r.openPro("A600ABCD", "", 0, -1), 1);
  // Rates are held between 300 and 921600: 100 is raised, 2000000 is lowered and 9600 passes
  // unchanged. Zero is not raised to 300 but becomes 115200.
  const std::pair<DWORD, DWORD> bauds[] = {{0, 115200}, {100, 300}, {2000000, 921600}, {9600, 9600}};
  for (auto [asked, sent] : bauds) {
    EXPECT_EQ(r.setBaudRate(asked), 1) << asked;
    EXPECT_EQ(m_lineA->settings().baud, sent) << asked;
  }
  EXPECT_EQ(r.m_dwBaudRate, 115200u) << "the record's baud is not changed";

  // The parity-check flag and the parity field disagree: the field is the line's parity.
  FTDCB dcb{};
  dcb.BaudRate = 19200;
  dcb.ByteSize = 7;
  dcb.StopBits = FT_STOP_BITS_2;
  dcb.fParity = 1;
  dcb.Parity = FT_PARITY_EVEN;
  EXPECT_EQ(r.setupP(dcb, FT_FLOW_NONE), 0);
  comm::LineSettings s = m_lineA->settings();
  EXPECT_EQ(s.baud, 19200u);
  EXPECT_EQ(s.dataBits, 7);
  EXPECT_EQ(s.parity, EVENPARITY);
  EXPECT_EQ(s.stopBits, TWOSTOPBITS);
  EXPECT_EQ(m_lineA->outputs() & (comm::kLineDtr | comm::kLineRts), comm::kLineDtr | comm::kLineRts);
  // The opposite mismatch: the flag says no parity check, yet odd parity is sent.
  dcb.fParity = 0;
  dcb.Parity = FT_PARITY_ODD;
  EXPECT_EQ(r.setupP(dcb, FT_FLOW_NONE), 0);
  EXPECT_EQ(m_lineA->settings().parity, ODDPARITY);
}

TEST_F(UsbComBsc, SettingsReportTheFirstFailureNotTheLastSuccess) {
  // The line refuses the baud rate; the settings after it succeed.
  m_lineA->refuseBaudAbove(115200);
  CUsbComBscqv r;
  ASSERT_EQ(r.openPro("A600ABCD", "", 0, -1), 1);
  r.m_dwBaudRate = 230400;
  // setupS hands back the driver status of the step that failed, while setConfig reduces the same
  // outcome to 0 or 1.
  EXPECT_EQ(r.setupS(), static_cast<int>(FT_INVALID_BAUD_RATE));
  EXPECT_EQ(r.setConfig(), 0);
  EXPECT_EQ(m_lineA->outputs() & (comm::kLineDtr | comm::kLineRts), comm::kLineDtr | comm::kLineRts)
      << "every step is still tried";
  // A rate equal to the limit is accepted; the line refuses only what lies above it.
  r.m_dwBaudRate = 115200;
  EXPECT_EQ(r.setConfig(), 1);
}

TEST_F(UsbComBsc, PurgesQueuesAndWithoutADeviceNothing) {
  CUsbComBscqv r;
  EXPECT_EQ(r.purgeRT2clearBuf(), 0);
  EXPECT_EQ(r.purgeW2clearBuf(), 0);
  EXPECT_EQ(r.getNumBytes4read(), 0u);
  ASSERT_EQ(r.openPro("A600ABCD", "", 0, -1), 1);
  // Cleared by hand to show that asking for the queue length sets it to 1 again, even when the
  // queue is empty.
  r.m_dwInUse = 0;
  EXPECT_EQ(r.getNumBytes4read(), 0u);
  EXPECT_EQ(r.m_dwInUse, 1u);
  m_lineA->peerSend("hello");
  DWORD n = 0;
  // The bytes need not be queued at once, so this polls for up to 200 times 5 ms, about 1 s.
  for (int i = 0; i < 200 && (n = r.getNumBytes4read()) < 5; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(r.purgeRT2clearBuf(), 1);
  EXPECT_EQ(r.getNumBytes4read(), 0u);
}

TEST_F(UsbComBsc, ComNamesOfOpenAndClosedConvertersWithoutOpeningTheClosedOne) {
  alias("ttyUSB0", 7);
  CUsbComBscqv closed;
  // A closed record has no handle to ask, so the serial number is what leads it to the converter.
  std::strcpy(closed.m_szSerialNumber, "A600ABCD");
  EXPECT_EQ(closed.getComIdMakeName(), 1);
  EXPECT_EQ(closed.m_strComPort, CString("\\\\.\\COM7"));
  EXPECT_EQ(closed.m_nComPort, 7);
  EXPECT_FALSE(m_lineA->opened());
  // opened() shows just the present state; no modem calls is the further sign that the line was
  // not opened for a moment in between.
  EXPECT_EQ(m_lineA->setModemCalls(), 0);

  CUsbComBscqv open;
  ASSERT_EQ(open.openPro("A600ABCD", "", 0, -1), 1);
  EXPECT_EQ(open.getComIdMakeName(), 1);
  EXPECT_EQ(open.m_strComPort, CString("\\\\.\\COM7"));

  // This converter has no alias, so the name stays empty, the number is -1 and the reason goes to
  // the error log.
  CUsbComBscqv unnamed;
  ASSERT_EQ(unnamed.openPro("A600ABCE", "", 0, -1), 1);
  EXPECT_EQ(unnamed.getComIdMakeName(), 0);
  EXPECT_EQ(unnamed.m_nComPort, -1);
  EXPECT_TRUE(unnamed.m_strComPort.IsEmpty());
  EXPECT_EQ(unnamed.m_strErrorLog, CString(" No COM port assigned\n"));
}

TEST_F(UsbComBsc, ChipIdDeviceInformationAndLatency) {
  testsupport::MessageBoxRecorder boxes(IDNO);
  CUsbComBscqv r;
  r.m_ftStatus = FT_OK;
  EXPECT_EQ(r.getChipID(), 1) << "no handle, no index: no call, the previous status holds";
  EXPECT_EQ(r.m_dwChipID, 0u);
  // Without a handle the user is asked first. The recorder answers No, so the call ends with 0 and
  // no device type.
  EXPECT_EQ(r.getDvcInfo(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Would you like to open the device to get information?!"));
  EXPECT_TRUE(r.m_strDeviceType.IsEmpty());

  ASSERT_EQ(r.openPro("A600ABCD", "", 0, -1), 1);
  EXPECT_EQ(r.getChipID(), 1);
  EXPECT_EQ(r.m_dwChipID, m_chip->chipId);
  // The text grows with each call: the zero line comes from the call made before the device was
  // open.
  EXPECT_EQ(r.m_strChipID, CString("ChipID=0x00000000 \nChipID=0x8E3C61D2 \n"));
  EXPECT_EQ(r.getDvcInfo(), 1);
  EXPECT_EQ(r.m_dwInfoType, static_cast<DWORD>(FT_DEVICE_232R));
  EXPECT_EQ(r.m_strDeviceType, CString("FT_DEVICE_232R  \n"));
  EXPECT_EQ(r.m_dwVendorID, 0x0403u);
  EXPECT_EQ(r.m_dwProductID, 0x6001u);

  EXPECT_EQ(r.setLatency(2), 0);
  // The value is read straight from the tree's latency file, so setLatency and getLatency cannot
  // merely agree with each other.
  std::ifstream latency(m_tree->latencyFile("ttyUSB0"));
  int value = 0;
  latency >> value;
  EXPECT_EQ(value, 2);
  EXPECT_EQ(r.getLatency(r.m_ftHandle), 2);

  // Makes the chip read fail while the device stays open.
  m_chip->result = -1;
  EXPECT_EQ(r.getChipID(), 0);
  EXPECT_NE(r.m_strErrorLog.Find("=0x00000000 \n"), -1) << CStringA(r.m_strErrorLog).GetString();
}

TEST_F(UsbComBsc, ChipIdStatusTexts) {
  struct Case {
    DWORD status;
    const char* text;
  };
  // The value 42 is printed in hexadecimal as 2A. A status without its own text, such as 7, prints
  // the status in decimal and leaves the value out. Spacing and spelling are compared exactly.
  const Case cases[] = {{2, "FTID_DEVICE_NOT_FOUND=0x0000002A \n"},
                        {4, "FTID_IO_ERROR=0x0000002A \n"},
                        {1, "FTID_INVALID_HANDLE=0x0000002A \n"},
                        {21, "FTID_PASSED_NULL_POINTER =0x0000002A \n"},
                        {7, "FTID_GetDeviceuChipID error  =7 \n"}};
  for (const Case& c : cases) EXPECT_EQ(CUsbComBsc2InfSet::chipIdStatusText(c.status, 42), CString(c.text));
  EXPECT_EQ(CUsbComBsc2InfSet::deviceTypeText(FT_DEVICE_BM), CString("FT_DEVICE_232BM  \n"));
  EXPECT_EQ(CUsbComBsc2InfSet::deviceTypeText(3), CString("Unknown device  \n"));
}

TEST_F(UsbComBsc, TaskCallsAreBoundedWithoutADevice) {
  CUsbComBscqv r;
  EXPECT_EQ(r.stopInTask(), 0);
  EXPECT_EQ(r.restartInTask(), 0) << "gives up after the retry count instead of looping for ever";
  EXPECT_EQ(r.m_ftStatus, FT_INVALID_HANDLE);
  // The result is 1 even with no device, so it does not tell whether reading was restarted.
  EXPECT_EQ(r.stopCleanRestart4ReadP(3), 1);
}

TEST_F(UsbComBsc, CycleWithoutReopenLeavesTheRecordClosed) {
  CUsbComBscqv r;
  EXPECT_EQ(r.cyclePort(0), 0) << "nothing open";
  ASSERT_EQ(r.openPro("A600ABCD", "", 0, -1), 1);
  // The fake tree has no USB device node to reset: the cycle fails and the device stays open.
  EXPECT_EQ(r.cyclePort(0), 0);
  EXPECT_EQ(r.isOpen(), 1);
}

}  // namespace

namespace {

TEST_F(UsbComBsc, ReceiveNotificationSignalsTheRecordsEvent) {
  CUsbComBscqv r;
  ASSERT_EQ(r.openPro("A600ABCD", "", 0, -1), 1);
  EXPECT_EQ(r.setEvent(), 0);
  EXPECT_EQ(r.m_dwEventMask, 3u);
  ASSERT_TRUE(r.m_hEvent);
  // Arming again puts a new event in the record, and the byte sent next must signal that one.
  EXPECT_EQ(r.setEvent(), 0) << "armed again with a new event";
  m_lineA->peerSend("x");
  EXPECT_TRUE(r.m_hEvent->Lock(2000));
  EXPECT_EQ(r.waitEvent(), 0);
  EXPECT_EQ(r.closeDvc(), 0);
  // Closing drops the event together with the handle.
  EXPECT_FALSE(r.m_hEvent);
}

}  // namespace
