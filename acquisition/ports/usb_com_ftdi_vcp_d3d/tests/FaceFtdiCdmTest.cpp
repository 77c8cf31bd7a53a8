/*
 * Runs the converter facade and the plain manager on a fake device tree. A search fills a list of
 * records, and calls on one port or on all ports then work through that list. The tests compare
 * the records and return values with the state of the fake lines, so what a call reports and what
 * it did to the port are checked separately. Message boxes are recorded where questions matter,
 * because a search or an opening may ask the user first. Several tests depend on who owns a
 * record, since destroying a record closes its device.
 */
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"

#include "UsbComTestTree.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/Ftd0BsCdm.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The order in m_lines is the order in which the converters are plugged in, and the tests use the
// same index for a line and for its record.
class FaceFtdi : public UsbComTree {
 protected:
  void addThree() {
    m_lines.push_back(addFake("ttyUSB0", "1", "A600AAAA"));
    m_lines.push_back(addFake("ttyUSB1", "2", "A600BBBB"));
    m_lines.push_back(addFake("ttyUSB2", "3", "A600CCCC"));
    alias("ttyUSB0", 3);
    alias("ttyUSB1", 4);
    alias("ttyUSB2", 5);
  }
  // Counts from the fake lines, not from the records, so a record that merely believes it is open
  // does not count.
  int openedLines() const {
    int n = 0;
    for (const auto& l : m_lines) n += l->opened() ? 1 : 0;
    return n;
  }
  std::vector<std::shared_ptr<comm::testing::FakeLineState>> m_lines;
};

TEST_F(FaceFtdi, FindingEverythingListsAndNamesWithoutOpeningAnyPort) {
  addThree();
  testsupport::MessageBoxRecorder boxes;
  CFaceFtdiCdmqv face;
  // The argument 1 does not make this search open anything: three devices are found and the lines
  // stay closed.
  EXPECT_EQ(face.findOpenAllDvcPortAllInfo(1), 3);
  EXPECT_EQ(openedLines(), 0);
  // A port opened and closed again would also leave the count of open lines at 0, so the
  // modem-control calls are checked as well.
  for (const auto& l : m_lines) EXPECT_EQ(l->setModemCalls(), 0);
  EXPECT_EQ(face.size(), 3);
  // After a search the current port is the last one found, index 2 of 0 to 2.
  EXPECT_EQ(face.getPortIdCurrent(), 2);
  EXPECT_EQ(face.getPortName(0), CString("\\\\.\\COM3"));
  // An index past the end is clamped to the last record, so 7 gives the name of port 2, COM5.
  EXPECT_EQ(face.getPortName(7), CString("\\\\.\\COM5"));
  EXPECT_STREQ(face.getUsbCom(1)->m_szSerialNumber, "A600BBBB");
  EXPECT_EQ(face.getUsbCom(1)->m_nDeviceIndex, 1);
  EXPECT_EQ(face.getUsbCom(1)->m_dwListed, 1u);
  EXPECT_EQ(face.hasDvcInfo(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  const CString info = face.traceComInfo();
  EXPECT_NE(info.Find("\n Dev 1:\n"), -1);
  EXPECT_NE(info.Find("  SerialNumber=A600BBBB\n"), -1);
  // The trace shows the bare name, while getPortName returns it with the device prefix.
  EXPECT_NE(info.Find("  ComName=COM4\n"), -1);
  EXPECT_NE(info.Find("  FT_DEVICE_232R  \n"), -1);

  // The driver's sequence: open, configure all, talk, close.
  EXPECT_EQ(face.openAllPorts(), 3);
  EXPECT_EQ(openedLines(), 3);
  // The result is one more than the number of records handled, here 1 + 3 = 4. This call only
  // fills in the records' settings; setConfig on the next line passes them to the devices, so the
  // order matters.
  EXPECT_EQ(face.config4OpenBci(0, 1), 4);
  EXPECT_EQ(face.setConfig(0, 1), 1);
  for (const auto& l : m_lines) EXPECT_EQ(l->settings().baud, 115200u);
  EXPECT_EQ(face.writeCmdUc1('b', 0, 0, 1), 4);
  for (const auto& l : m_lines) EXPECT_EQ(takeSent(*l, 1), "b");
  EXPECT_EQ(boxes.count(), 0u);
  // Opening all again asks for every open device whether to close it: Yes reopens it by its
  // index; No keeps it open after the second question (of the open by identity).
  const CString closeIt("The port is opened, close it?");
  for (int i = 0; i < 3; ++i) boxes.answer(IDYES);
  EXPECT_EQ(face.openAllPorts(), 3);
  EXPECT_EQ(boxes.texts(), std::vector<CString>(3, closeIt));
  EXPECT_EQ(openedLines(), 3);
  // Drops the three texts recorded so far; otherwise the next comparison would find nine instead
  // of six.
  boxes.clear();
  for (int i = 0; i < 6; ++i) boxes.answer(IDNO);
  EXPECT_EQ(face.openAllPorts(), 3);
  EXPECT_EQ(boxes.texts(), std::vector<CString>(6, closeIt));
  EXPECT_EQ(openedLines(), 3);
  boxes.clear();
  // The return value is 0 even though three ports get closed, so the effect has to be read from
  // the lines.
  EXPECT_EQ(face.closeAllPorts(), 0);
  EXPECT_EQ(openedLines(), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(FaceFtdi, NothingAttached) {
  testsupport::MessageBoxRecorder boxes;
  CFaceFtdiCdmqv face;
  EXPECT_EQ(face.closeAllPorts(), 0);
  EXPECT_EQ(face.findOpenAllDvcPortAllInfo(0), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Cannot find any USB-Com device?!"));
  // With no records there is no port to open, which is reported as -1 and not as 0, a valid index.
  EXPECT_EQ(face.openPortIdx(), -1);
  EXPECT_EQ(face.getUsbCom(-1), nullptr);
  EXPECT_EQ(face.isOpen(-1), 0);
  EXPECT_EQ(face.setCurrentPortID(1), 0);
  EXPECT_TRUE(face.getPortName(0).IsEmpty());
  // One more than the number of records handled, so an empty list gives 1.
  EXPECT_EQ(face.purgeRT2clearBuf(0, 1), 1);
  EXPECT_EQ(face.setConfig(0, 1), 0) << "nothing was configured";
  CFtd0BsCdmqv plain;
  // The plain manager's search reports an empty bus as -1, whereas findOpenAllDvcPortAllInfo above
  // returns 0; callers should test for a positive count.
  EXPECT_EQ(plain.findAllDvcGetInfoArray(1), -1);
  EXPECT_EQ(plain.size(), 0);
}

TEST_F(FaceFtdi, SelectionsOfPortsAndTheCurrentPort) {
  addThree();
  CFaceFtdiCdmqv face;
  ASSERT_EQ(face.findAllDvcGetInfoArray(0, 1), 3);
  // With no current port set, asking for the current one (-1) falls back to record 0.
  face.m_devices.m_nCurrentPort = -1;
  EXPECT_EQ(face.getUsbCom(-1), face.getUsbCom(0));
  struct Case {
    int asked, current;
  };
  // Requests are clamped to the list, 0 to 2: 7 becomes 2, -3 becomes 0, and 1 stays.
  for (Case c : {Case{7, 2}, Case{-3, 0}, Case{1, 1}}) {
    EXPECT_EQ(face.setCurrentPortID(c.asked), 1);
    EXPECT_EQ(face.getPortIdCurrent(), c.current) << c.asked;
  }
  // A rate other than the configured 115200 marks the records, so the checks below show exactly
  // which ones a call touched.
  for (int i = 0; i < 3; ++i) face.getUsbCom(i)->m_dwBaudRate = 9600;
  // The first argument picks a port, and a second argument of 0 restricts the call to it: 1 + 1
  // record = 2. With 1 as the second argument the whole list is handled.
  EXPECT_EQ(face.config4OpenBci(1, 0), 2);
  EXPECT_EQ(face.getUsbCom(0)->m_dwBaudRate, 9600u);
  EXPECT_EQ(face.getUsbCom(1)->m_dwBaudRate, 115200u);
  EXPECT_EQ(face.getUsbCom(2)->m_dwBaudRate, 9600u);
  EXPECT_EQ(face.config4OpenBci(5, 0), 1) << "outside the list: nothing";
  EXPECT_EQ(face.config4OpenBci(0, 1), 4);
  EXPECT_EQ(face.getUsbCom(2)->m_dwBaudRate, 115200u);
  // Out-of-range ports are treated differently from config4OpenBci, which skips port 5 and returns
  // 1; here port 9 becomes port 2, and one record handled gives 2.
  EXPECT_EQ(face.resetPorts(9, 0), 2) << "clamped to the last";
  EXPECT_EQ(face.traceComErr(0, 1), 4);
  EXPECT_EQ(face.setConfig(0, 1), 0) << "none is open";
}

TEST_F(FaceFtdi, OpenProMatchesExactlyAndReusesAListedRecord) {
  addThree();
  CFaceFtdiCdmqv face;
  ASSERT_EQ(face.findAllDvcGetInfoArray(0, 1), 3);
  CUsbComBscqv* listed = face.getUsbCom(1);
  EXPECT_EQ(face.openPro("A600BBBB", "", 0, 0), listed) << "the serial decides, not index 0";
  EXPECT_EQ(openedLines(), 0) << "a listed record is returned without opening";
  // Without a serial number, a description or an index (-1), the location decides; 0x13 belongs to
  // the third converter.
  EXPECT_EQ(face.openPro("", "", 0x13, -1), face.getUsbCom(2));
  // "A600" begins all three serial numbers, so a prefix comparison would wrongly return a record
  // here.
  EXPECT_EQ(face.openPro("A600", "", 0, -1), nullptr) << "no prefix match, no such device";
  EXPECT_EQ(face.size(), 3);
  // Attached after the search, so the list does not know it; openPro has to open the device and
  // append a record, which makes the list four long.
  m_lines.push_back(addFake("ttyUSB3", "4", "A600DDDD"));
  CUsbComBscqv* added = face.openPro("A600DDDD", "FT232R USB UART", 0, -1);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(face.size(), 4);
  EXPECT_TRUE(m_lines[3]->opened());
  EXPECT_EQ(face.closeAllPorts(), 0);
  EXPECT_FALSE(m_lines[3]->opened()) << "also a record added after the search";
}

// Without a search that counted devices nothing is closed; the records close their devices
// when the facade destroys them.
TEST_F(FaceFtdi, ClosingAllNeedsASearchThatFoundDevices) {
  addThree();
  testsupport::MessageBoxRecorder boxes;
  {
    CFaceFtdiCdmqv face;
    // Opening by identity adds a record but leaves the device count alone; only a search sets it,
    // and closeAllPorts does nothing while it is 0.
    ASSERT_NE(face.openPro("A600BBBB", "", 0, -1), nullptr);
    EXPECT_EQ(face.deviceCount(), 0u);
    EXPECT_EQ(face.closeAllPorts(), 0);
    EXPECT_EQ(openedLines(), 1) << "the device count is 0";
    // The first argument asks to open the devices, the second to skip the question about old
    // records. The converter opened above is among the three open ones afterwards.
    ASSERT_EQ(face.findAllDvcGetInfoArray(1, 1), 3);
    EXPECT_EQ(openedLines(), 3);
    EXPECT_EQ(face.closeAllPorts(), 0);
    EXPECT_EQ(openedLines(), 0);
    face.cleanListDvc();
    ASSERT_NE(face.openPro("A600CCCC", "", 0, -1), nullptr);
    EXPECT_EQ(face.closeAllPorts(), 0);
    EXPECT_EQ(openedLines(), 1) << "cleaning set the count to 0";
  }
  EXPECT_EQ(openedLines(), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(FaceFtdi, SearchesKeptByTheUser) {
  addThree();
  // Every question in this test is answered No, so the searches have to leave the user's list in
  // place.
  testsupport::MessageBoxRecorder boxes(IDNO);
  CFaceFtdiCdmqv face;
  ASSERT_EQ(face.findAllDvcGetInfoArray(0, 1), 3);
  CUsbComBscqv* first = face.getUsbCom(0);
  // A mark in the old record: it survives as long as a search leaves the record alone and
  // disappears once the record is filled again.
  std::strcpy(first->m_szSerialNumber, "STALE");
  EXPECT_EQ(face.findAllDvcGetInfoArray(0, 0), 0);
  EXPECT_EQ(face.findAllDvcListSnDsLc4Idx(0, 0), 0);
  EXPECT_EQ(face.findAllDvcGetDetails4Idx(0, 0), 0);
  EXPECT_STREQ(face.getUsbCom(0)->m_szSerialNumber, "STALE");
  // This search also asks, but No means something else here: the existing records are refreshed
  // and counted instead of the search being given up.
  EXPECT_EQ(face.findAllDvcGetSnDsLcCp4Idx(0, 0), 3);
  EXPECT_EQ(face.getUsbCom(0), first) << "refreshed in place";
  EXPECT_STREQ(first->m_szSerialNumber, "A600AAAA");
  // Three searches given up and one refresh, one question each.
  EXPECT_EQ(boxes.count(), 4u);
  EXPECT_EQ(boxes.last(), CString("Clean old devices?"));
  // Each search fills the same fields, whichever list it reads.
  EXPECT_EQ(face.findAllDvcListSnDsLc4Idx(0, 1), 3);
  EXPECT_EQ(face.getUsbCom(2)->m_dwLocationID, 0x13u);
  EXPECT_EQ(face.findAllDvcGetDetails4Idx(1, 1), 3);
  EXPECT_STREQ(face.getUsbCom(2)->m_szDescription, "FT232R USB UART");
  EXPECT_EQ(openedLines(), 3) << "asked to open";
}

TEST_F(FaceFtdi, ARecordADriverHoldsOutlivesTheList) {
  addThree();
  CFaceFtdiCdmqv face;
  ASSERT_EQ(face.findAllDvcGetInfoArray(1, 1), 3);
  // The holder shares ownership with the list, so cleaning the list destroys records 0 and 2 but
  // not this one.
  UsbComRecord held = face.holdUsbCom(1);
  ASSERT_TRUE(held);
  EXPECT_EQ(face.cleanListDvc(), 1);
  EXPECT_EQ(face.size(), 0);
  EXPECT_EQ(held->isOpen(), 1);
  EXPECT_EQ(held->writeCmdUc1('h'), 1);
  EXPECT_EQ(takeSent(*m_lines[1], 1), "h");
  EXPECT_FALSE(m_lines[0]->opened()) << "records nobody holds are gone";
  // Releasing the last owner destroys the record, and that closes its device.
  held.reset();
  EXPECT_FALSE(m_lines[1]->opened());
}

TEST_F(FaceFtdi, ChipIdsOfAllDevices) {
  addThree();
  CFaceFtdiCdmqv face;
  // The result counts the chip IDs read, so an empty list gives 0.
  EXPECT_EQ(face.getChipID4Port(), 0);
  ASSERT_EQ(face.findAllDvcGetInfoArray(0, 1), 3);
  EXPECT_EQ(face.getChipID4Port(), 3);
  EXPECT_EQ(face.getUsbCom(2)->m_dwChipID, m_chip->chipId);
  // Makes the chip query fail: no ID is counted, and the failure goes into the record's error log.
  m_chip->result = -1;
  EXPECT_EQ(face.getChipID4Port(), 0);
  EXPECT_NE(face.getUsbCom(0)->m_strErrorLog.Find("=0x"), -1);
}

TEST_F(FaceFtdi, PlainManagerStartsEverySearchFromAnEmptyList) {
  addThree();
  CFtd0BsCdmqv plain;
  // The single argument says whether to open. There is no argument about old records because this
  // manager drops them without asking.
  EXPECT_EQ(plain.findAllDvcGetSnDsLcCp4Idx(0), 3);
  EXPECT_EQ(plain.m_devices.m_dwDeviceCount, 3u);
  EXPECT_EQ(plain.m_dwAllPorts, 0u);
  // A mark on the old record: a new search makes new records (the allocator may give the same
  // address again, so the mark and not the address tells them apart).
  plain.getUsbCom(0)->m_dwChipID = 0xDEADu;
  EXPECT_EQ(plain.findAllDvcListSnDsLc4Idx(1), 3);
  EXPECT_NE(plain.getUsbCom(0)->m_dwChipID, 0xDEADu);
  EXPECT_EQ(plain.getUsbCom(0)->m_dwListed, 0u) << "the status of its last list call";
  EXPECT_EQ(openedLines(), 3);
  EXPECT_EQ(plain.getMakeComNames(), 3);
  EXPECT_EQ(plain.getUsbCom(1)->m_strComPort, CString("\\\\.\\COM4"));
  EXPECT_EQ(plain.setConfig(0, 1), 0);
  EXPECT_EQ(plain.getChipID4Port(), 3);
  EXPECT_EQ(plain.isOpen(2), 1) << "reopened after the chip ID";

  // A device attached after the search makes the device count (4) differ from the record count
  // (3). The records can then no longer be matched by index, so no chip ID is written; the zero
  // set next would reveal a write.
  m_lines.push_back(addFake("ttyUSB3", "4", "A600DDDD"));
  plain.getUsbCom(0)->m_dwChipID = 0;
  EXPECT_EQ(plain.getChipID4Port(), 0) << "four devices, three records";
  EXPECT_EQ(plain.getUsbCom(0)->m_dwChipID, 0u);
  // An arbitrary count as a mark: cleaning here empties the list but leaves the count, unlike the
  // facade, which sets it to 0. The next search counts afresh and finds 4.
  plain.m_devices.m_dwDeviceCount = 9;
  EXPECT_EQ(plain.cleanListDvc(), 1);
  EXPECT_EQ(plain.m_devices.m_dwDeviceCount, 9u);
  EXPECT_EQ(plain.findAllDvcGetDetails4Idx(0), 4);
}

}  // namespace
