/*
 * Tests the board object without hardware: the two channel lists it builds, the choice of list by
 * link type, the sample rate, the recognition of a WiFi shield's answer, the archive round trip of
 * settings records, and error reporting from another thread. Most checks read the board's public
 * members directly after a call. The error test also shares a static error box with the driver
 * class, so it clears that box first.
 */
#include "acquisition/openbci_board_core/MeBoard.h"

#include "acquisition/common_hardware_measure/AcqDriver.h"
#include "acquisition/openbci_board_core/OpenBciParamV1.h"
#include "afx/Archive.h"
#include "afx/File.h"
#include "afxui/Controls.h"
#include "afxui/WndClass.h"

#include "testsupport/TestSupport.h"
#include "ui/RichInfo.h"

#include <gtest/gtest.h>

#include <thread>

#include <string>
#include <vector>

namespace {

std::vector<std::string> names(const ACQ_CHNL_GEOM_LIST& list) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < list.Size(); ++i) out.push_back(list[i]->getGeom2ChnlName().toUtf8());
  return out;
}

}  // namespace

TEST(MeBoard, BuildsBothListsWithSettingsRecords) {
  CMeBoard board;
  EXPECT_EQ(board.m_nLinkType, 5);
  // The 20 entries are 8 electrodes, 3 accelerometer axes, 3 analog inputs and 6 further channels.
  // The Daisy list has 8 more electrodes, hence 28.
  ASSERT_EQ(board.m_arrChnGeomCyton8.Size(), 20u);
  ASSERT_EQ(board.m_arrChnGeomDaisy16.Size(), 28u);
  // Analog geometries (11..13) are checked by their sensors below.
  const std::vector<std::string> cyton = {"FP1", "FP2", "C3", "C4", "P3", "P4", "O1", "O2", "AccLft", "AccUp", "AccFwd",
                                          "Timer", "StimTrig", "Response", "Future Use1", "Future Use2", "Future Use3"};
  auto got = names(board.m_arrChnGeomCyton8);
  // Cuts out positions 11, 12 and 13, leaving the 17 names listed above.
  got.erase(got.begin() + 11, got.begin() + 14);
  EXPECT_EQ(got, cyton);
  const auto daisy = names(board.m_arrChnGeomDaisy16);
  const std::vector<std::string> daisyEeg = {"FP1", "FP2", "F3", "F4", "F7", "F8", "T3", "T4",
                                             "T5",  "T6",  "C3", "C4", "P3", "P4", "O1", "O2"};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(daisy[i], daisyEeg[i]) << i;

  for (uint32_t i = 0; i < 20; ++i) {
    CAcqChnlGeomqv* g = board.m_arrChnGeomCyton8[i];
    OPENBCIPARAMV1 p;
    // Only electrodes carry a settings record; for the other geometries readParam must report
    // false.
    if (i < 8) {
      EXPECT_EQ(g->m_nGeomType, CAcqChnlGeom::kindElectrode);
      ASSERT_TRUE(openbci::readParam(g, p)) << i;
      EXPECT_EQ(p.m_nGain, 24);
      EXPECT_EQ(g->m_nLink, 2);
    } else {
      EXPECT_FALSE(openbci::readParam(g, p)) << i;
    }
  }
  // Position 9 is AccUp, the second of the three axes that start at position 8.
  const auto* acc = board.m_arrChnGeomCyton8[9]->sensorAs<CSensorAcceleratorqv>();
  ASSERT_NE(acc, nullptr);
  EXPECT_EQ(acc->reservedValue, 2);
  EXPECT_EQ(acc->channelType, 902);
  for (uint32_t i = 11; i < 14; ++i) {
    CAcqChnlGeomqv* g = board.m_arrChnGeomCyton8[i];
    EXPECT_EQ(g->m_nGeomType, CAcqChnlGeom::kindAnalog);
    EXPECT_EQ(g->m_nUsed, 0);
    const auto* analog = g->sensorAs<CSensorAnalogqv>();
    ASSERT_NE(analog, nullptr);
    // Positions 11..13 are named Analog1 to Analog3.
    EXPECT_EQ(analog->sensorName, CString::Formatted(CString("Analog%d"), int(i - 10)));
    EXPECT_EQ(analog->channelType, 420);
  }
}

TEST(MeBoard, LinkingRebuildsAnEmptiedList) {
  CMeBoard board;
  board.cleanOpenBciGeom();
  EXPECT_EQ(board.m_arrChnGeomCyton8.Size(), 0u);
  // Linking type 4 fills the emptied list again and returns its size. The current geometry becomes
  // the last one, 19. The first range counts 14 entries (8 electrodes, 3 axes, 3 analog), so the
  // next range starts at 14.
  EXPECT_EQ(board.selectChnGeom2Link(4), 20);
  EXPECT_EQ(board.m_pChnlGeom, &board.m_arrChnGeomCyton8);
  EXPECT_EQ(board.m_sSystemName, CString("WiFi 8 EEG System"));
  EXPECT_EQ(board.m_nCurGeom, 19);
  EXPECT_EQ(board.m_rangeSns.nCount, 14);
  EXPECT_EQ(board.m_rangeTsrex.nFirst, 14);
  EXPECT_EQ(board.selectChnGeom2Link(-1), 28);
  EXPECT_EQ(board.m_sSystemName, CString("WiFi 16 EEG System"));
  // An unhandled type returns 0 and keeps the list chosen by the call before it.
  EXPECT_EQ(board.selectChnGeom2Link(2), 0);
  EXPECT_EQ(board.m_pChnlGeom, &board.m_arrChnGeomDaisy16) << "other link types change nothing";
}

TEST(MeBoard, SampleRateFromBoxOrIndexClamped) {
  CMeBoard board;
  const struct {
    int index;
    double rate;
    int stored;
  } cases[] = {{-3, 500, 0}, {0, 500, 0}, {2, 2000, 2}, {4, 8000, 4}, {9, 8000, 4}};
  for (const auto& c : cases) {
    board.m_nSampleRateIndex = c.index;
    EXPECT_EQ(board.getSampleRate(), c.rate) << c.index;
    EXPECT_EQ(board.m_nSampleRateIndex, c.stored);
    EXPECT_EQ(board.m_dSampleRate, c.rate);
  }
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), CString("rates").GetString(), WS_POPUP, 0, 0, 200, 200,
                            nullptr, 0));
  CComboBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &host, 1));
  for (const char* label : {"500 Hz", "1000 Hz", "2000 Hz", "4000 Hz", "8000 Hz"}) box.AddString(CString(label));
  board.m_pBoxSampleRate = &box;
  // Index 3 alone would give 4000 Hz. Once a box is attached its selection decides instead, and
  // with nothing selected the rate falls back to the first entry.
  board.m_nSampleRateIndex = 3;
  EXPECT_EQ(board.getSampleRate(), 500.0) << "nothing selected";
  EXPECT_EQ(board.m_nSampleRateIndex, 0);
  box.SetCurSel(1);
  EXPECT_EQ(board.getSampleRate(), 1000.0);
}

TEST(MeBoard, ShieldAnswerMustNameTheShield) {
  CMeBoardqv board;
  const std::string uuid = "38323636-4558-4dda-9188-cda0e645c92a";
  // Either the known uuid or the shield's name is enough for acceptance, but a location alone is
  // not, as the router case shows. The address and port start with marker values to prove that
  // they change only when an accepted answer supplies them; a location without a port leaves the
  // port at -1.
  const struct {
    const char* name;
    std::string answer;
    int result;
    std::string address;
    int port;
  } cases[] = {
      {"shield with location", "HTTP/1.1 200 OK\r\nLOCATION: http://192.168.4.1:80/description.xml\r\nUSN: uuid:" + uuid,
       1, "192.168.4.1", 80},
      {"shield by name", "SERVER: OpenBCI_WIFI\r\nLOCATION: http://10.0.0.7/x\r\n", 1, "10.0.0.7", -1},
      {"uuid only", "USN: uuid:" + uuid + "\r\n", 1, "unchanged", -1},
      {"router", "HTTP/1.1 200 OK\r\nLOCATION: http://192.168.1.1:80/rootDesc.xml\r\nST: Basic:1\r\n", 0,
       "unchanged", -1},
      {"empty", "", 0, "unchanged", -1},
  };
  for (const auto& c : cases) {
    std::string address = "unchanged";
    int port = -1;
    EXPECT_EQ(board.checkWifiShieldInfo(reinterpret_cast<const unsigned char*>(c.answer.c_str()), address, port),
              c.result)
        << c.name;
    EXPECT_EQ(address, c.address) << c.name;
    EXPECT_EQ(port, c.port) << c.name;
  }
  std::string address;
  int port = 0;
  // A null answer counts as no shield.
  EXPECT_EQ(board.checkWifiShieldInfo(nullptr, address, port), 0);
}

TEST(MeBoard, SettingsRecordsSurviveTheGeometryArchive) {
  CMeBoard board;
  OPENBCIPARAMV1 changed;
  changed.m_nGain = 8;
  changed.m_nPowerDown = 1;
  changed.m_sNotes = CString("left mastoid");
  // Entry 12 is one of the 16 electrodes. Changing just this one shows that each record returns to
  // its own geometry and that its neighbours keep their defaults.
  ASSERT_TRUE(changed.writeTo(*board.m_arrChnGeomDaisy16[12]));
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ASSERT_EQ(CHardWareInfo09File::serializeChnlGeom(ar, board.m_arrChnGeomDaisy16), 1);
    // The archive buffers its output, so it is closed before the bytes are taken from the file.
    ar.Close();
  }
  const std::vector<BYTE> bytes = file.GetData();
  CMemFile in(bytes);
  CArchive ar(&in, CArchive::load);
  ACQ_CHNL_GEOM_LIST loaded;
  ASSERT_EQ(CHardWareInfo09File::serializeChnlGeom(ar, loaded), 1);
  ASSERT_EQ(loaded.Size(), 28u);
  for (uint32_t i = 0; i < 16; ++i) {
    OPENBCIPARAMV1 p;
    ASSERT_TRUE(openbci::readParam(loaded[i], p)) << i;
    EXPECT_TRUE(p == (i == 12 ? changed : OPENBCIPARAMV1())) << i;
  }
  // Loading created these geometries for the local list, so the test releases them itself.
  openbci::freeBoardGeoms(loaded);
}

TEST(MeBoard, ErrorsReachTheErrorBoxOnlyWithAnOwner) {
  // The error box is static and outlives a test, so text left by earlier code is cleared first.
  ASSERT_EQ(CAcqDriver02Prcs::setInfoErr(CString("")), 1);
  CMeBoard board;
  // Without an owner the call still returns 1, but its text must not reach the box.
  EXPECT_EQ(board.logError(CString("no owner"), "unseen"), 1);
  // The pointer does not lead to a real owner object, so logError may test it for null but must
  // not use what it points to.
  board.m_pOwner = reinterpret_cast<CFaceBoardShim*>(&board);  // only its presence counts
  std::thread reader([&] { EXPECT_EQ(board.logError(CString("Stream lost"), "recv returned 0"), 1); });
  reader.join();
  // The error was logged on another thread, so messages are pumped here until the text shows up in
  // the box.
  ASSERT_TRUE(testsupport::pumpUntil([] { return CAcqDriver::m_reDrvErr.getInfo().Find(u"recv returned 0") >= 0; }));
  const CString text = CAcqDriver::m_reDrvErr.getInfo();
  EXPECT_GE(text.Find(u"Stream lost"), 0);
  // Checked only after the later error has arrived, so that text from the earlier call has had its
  // time to appear.
  EXPECT_EQ(text.Find(u"unseen"), -1);
  EXPECT_EQ(text.Find(u"no owner"), -1);
  // Cleared before the board is destroyed, so that its destructor cannot meet the false owner.
  board.m_pOwner = nullptr;
}
