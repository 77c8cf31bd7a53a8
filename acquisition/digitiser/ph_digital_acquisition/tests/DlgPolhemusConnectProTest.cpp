#include "acquisition/digitiser/ph_digital_acquisition/DlgPolhemusConnectPro.h"

#include "TrackerTestHost.h"
#include "pdi/PdiExport.h"
#include "pdi/testing/FastrakPtyPeer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

enum {
  IDC_DISCOVER = 1105, IDC_STA1 = 1135, IDC_STA2 = 1136, IDC_R2 = 1007, IDC_RALL = 1113, IDC_SET_LIST = 1217,
  IDC_GET_LIST = 1211, IDC_POS = 1212, IDC_EULER = 1213, IDC_DIRCOS = 1214, IDC_QTRN = 1215, IDC_STYLUS = 1216,
  IDC_READ_SINGLE = 1132, IDC_CONT = 1156, IDC_PIPE = 1161, IDC_UDP = 1164, IDC_TXTCMD = 1220,
  IDC_TXTCMD_TEXT = 1221, IDC_APPEND_CR = 1219, IDC_PEEK = 1001, IDC_EXIT = 1000, IDC_LOG = 1106,
  IDC_WHOAMI_TEXT = 1240, IDC_TRACKERTYPE = 1243, IDC_CM = 1134, IDC_GET_STYMODE = 1218, IDC_SET_STYMODE = 1162,
  IDC_MARKER = 1232, IDC_TRACK = 1233,
};

struct ProRig {
  pdi::testing::FastrakPtyPeer peer{1};
  std::unique_ptr<CDlgPolhemusConnectPro> dlg = std::make_unique<CDlgPolhemusConnectPro>();
  ProRig() {
    peer.setStation(1, {12.0f, -4.5f, 3.0f}, {90.0f, 0.0f, -45.0f});
    peer.setStation(2, {2.0f, 0.5f, -1.0f}, {0, 0, 0});
    dlg->showConsole();
  }
  ~ProRig() {
    if (dlg->m_bContOn) {
      dlg->m_pdiDev.StopContPno();
      testsupport::pumpUntil([&] { return !dlg->m_bContOn; }, 1000);
    }
  }
  CString log() { return testsupport::textOf(*dlg, IDC_LOG); }
  bool logHas(const char* t) { return log().Find(t) >= 0; }
  void connect() {
    testsupport::clickButton(*dlg, IDC_DISCOVER);
    ASSERT_EQ(dlg->m_bCnxReady, 1) << log().toUtf8();
  }
};

// The console shows icon 1100 (big and small) and its log in a fixed-pitch font.
TEST(DlgPolhemusConnectPro, IconAndFixedPitchLog) {
  ProRig rig;
  EXPECT_EQ(afxui::iconResourceId(rig.dlg->GetIcon(TRUE)), 1100u);
  EXPECT_EQ(afxui::iconResourceId(rig.dlg->GetIcon(FALSE)), 1100u);
  EXPECT_TRUE(trackertest::showsFixedPitch(*rig.dlg->GetDlgItem(IDC_LOG)));
  EXPECT_FALSE(trackertest::showsFixedPitch(*rig.dlg->GetDlgItem(IDC_DISCOVER)));
}

// Connecting over the serial line reads everything back.
TEST(DlgPolhemusConnectPro, DiscoverReadsEverythingBack) {
  ProRig rig;
  ASSERT_TRUE(rig.peer.ok());
  auto& d = *rig.dlg;
  rig.connect();
  EXPECT_TRUE(rig.logHas("DiscoverCnx: Serial Connection: ")) << rig.log().toUtf8();
  EXPECT_EQ(testsupport::checkOf(d, IDC_DISCOVER), 1);
  EXPECT_EQ(testsupport::textOf(d, IDC_TRACKERTYPE), CString("TrackerType:  PI_TRK_FASTRAK"));
  EXPECT_EQ(testsupport::checkOf(d, IDC_STA1), 1);
  EXPECT_EQ(testsupport::checkOf(d, IDC_STA2), 1);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return rig.peer.outputList() == std::vector<int>{2, 4, 1}; }, 2000));
  EXPECT_TRUE(rig.logHas("SetSDataList( -1 ) result: "));
  EXPECT_TRUE(rig.logHas("GetSDataList( 1 ) result: "));
  EXPECT_EQ(testsupport::checkOf(d, IDC_POS), 1);
  EXPECT_EQ(testsupport::checkOf(d, IDC_EULER), 1);
  EXPECT_EQ(testsupport::checkOf(d, IDC_DIRCOS), 0);
  EXPECT_EQ(testsupport::checkOf(d, IDC_CM), d.m_nUnits == 1 ? 1 : 0);
  EXPECT_FALSE(testsupport::textOf(d, IDC_WHOAMI_TEXT).IsEmpty());
  // Clicking again disconnects.
  testsupport::clickButton(d, IDC_DISCOVER);
  EXPECT_EQ(d.m_bCnxReady, 0);
  EXPECT_TRUE(rig.logHas("Disconnect result: "));
}

TEST(DlgPolhemusConnectPro, ReadSingleShowsFastrakRecords) {
  ProRig rig;
  rig.connect();
  testsupport::clickButton(*rig.dlg, IDC_READ_SINGLE);
  EXPECT_TRUE(rig.logHas("Sensor 1|            12.000   -4.500    3.000|    90.000    0.000  -45.000|  "))
      << rig.log().toUtf8();
  EXPECT_TRUE(rig.logHas("Sensor 2|             2.000    0.500   -1.000|  "));
}

// Hand-built records: an error code is shown, a record of another type ends the display.
TEST(DlgPolhemusConnectPro, RecordDisplayStopsAtForeignRecord) {
  CDlgPolhemusConnectPro d;
  d.showConsole();
  d.m_pdiMDat.Empty();
  d.m_pdiMDat.Append(PDI_ODATA_POS);
  d.m_pdiMDat.Append(PDI_ODATA_CRLF);
  std::vector<BYTE> bytes;
  auto record = [&](char type, char station, char err, float x) {
    bytes.push_back(BYTE(type));
    bytes.push_back(BYTE(station));
    bytes.push_back(BYTE(err));
    const float v[3] = {x, 0, 0};
    const BYTE* p = reinterpret_cast<const BYTE*>(v);
    bytes.insert(bytes.end(), p, p + 12);
    bytes.push_back('\r');
    bytes.push_back('\n');
  };
  record('0', '1', ' ', 1.5f);
  record('P', '2', 'E', 2.5f);
  record('X', '3', ' ', 3.5f);
  record('0', '4', ' ', 4.5f);
  bytes.push_back('0');  // a record that is not whole
  d.showRecords(bytes.data(), DWORD(bytes.size()));
  EXPECT_EQ(testsupport::textOf(d, IDC_LOG),
            CString("Sensor 1|             1.500    0.000    0.000|  \r\n"
                    "Sensor 2|  Err E      2.500    0.000    0.000|  \r\n"));
}

// "SetSDataList()" goes to all stations whatever was chosen, and leaves "ALL" chosen.
TEST(DlgPolhemusConnectPro, SetDataListAppliesToAllStations) {
  ProRig rig;
  auto& d = *rig.dlg;
  rig.connect();
  testsupport::clickButton(d, IDC_R2);
  testsupport::clickButton(d, IDC_EULER);  // off
  testsupport::clickButton(d, IDC_QTRN);   // on
  testsupport::clickButton(d, IDC_SET_LIST);
  EXPECT_EQ(testsupport::checkOf(d, IDC_RALL), 1);
  EXPECT_EQ(d.m_pdiMDat.items(), (std::vector<int>{PDI_ODATA_POS, PDI_ODATA_QTRN, PDI_ODATA_CRLF}));
  // The peer takes the command on its own thread.
  EXPECT_TRUE(testsupport::pumpUntil([&] { return rig.peer.outputList() == std::vector<int>{2, 11, 1}; }, 2000));
  EXPECT_TRUE(rig.logHas("SetSDataList( -1 ) result: "));
}

// UDP export to 127.0.0.1:5123: the datagrams are the records of continuous output; with
// "Use PDIsock DataList" (the default) the list becomes the default one, and stays after cancel.
TEST(DlgPolhemusConnectPro, UdpExportSendsRecords) {
  ProRig rig;
  auto& d = *rig.dlg;
  rig.connect();
  testsupport::clickButton(d, IDC_QTRN);
  testsupport::clickButton(d, IDC_SET_LIST);
  const int udp = trackertest::bindUdp(5123);
  ASSERT_GE(udp, 0);
  testsupport::clickButton(d, IDC_UDP);
  EXPECT_TRUE(rig.logHas("StartUDPExport( 127.0.0.1, 5123 ) SUCCESS\r\n")) << rig.log().toUtf8();
  EXPECT_EQ(testsupport::textOf(d, IDC_UDP), CString("CancelUDPExport()"));
  EXPECT_EQ(d.m_pdiMDat, CPDImdat());
  EXPECT_EQ(testsupport::checkOf(d, IDC_QTRN), 0);
  testsupport::clickButton(d, IDC_CONT);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.m_bContOn == 1; }));
  EXPECT_EQ(testsupport::textOf(d, IDC_CONT), CString("StopContPno()"));
  std::vector<unsigned char> got;
  ASSERT_TRUE(testsupport::pumpUntil([&] {
    unsigned char buf[2048];
    const ssize_t n = recv(udp, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 0) got.assign(buf, buf + n);
    return !got.empty();
  }));
  close(udp);
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(got[0], '0');
  EXPECT_EQ(got[1], '1');
  float x;
  std::memcpy(&x, got.data() + 3, 4);
  EXPECT_EQ(x, 12.0f);
  testsupport::clickButton(d, IDC_CONT);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.m_bContOn == 0; }, 800));
  EXPECT_EQ(testsupport::textOf(d, IDC_CONT), CString("StartContPno()"));
  testsupport::clickButton(d, IDC_UDP);
  EXPECT_TRUE(rig.logHas("CancelUDPExport() SUCCESS\r\n"));
  EXPECT_EQ(testsupport::textOf(d, IDC_UDP), CString("StartUDPExport()"));
  EXPECT_EQ(d.m_pdiMDat, CPDImdat());
  // A cancel of an export that does not run fails and sets the box again.
  d.CheckDlgButton(IDC_UDP, BST_CHECKED);  // no notification: the box only
  testsupport::clickButton(d, IDC_UDP);
  EXPECT_TRUE(rig.logHas("CancelUDPExport() FAIL\r\n"));
  EXPECT_EQ(testsupport::checkOf(d, IDC_UDP), 1);
}

// The pipe export is a Unix stream socket; a reader gets the records.
TEST(DlgPolhemusConnectPro, PipeExportStreamsRecords) {
  ProRig rig;
  auto& d = *rig.dlg;
  rig.connect();
  testsupport::clickButton(d, IDC_PIPE);
  EXPECT_TRUE(rig.logHas("StartPipeExport( //./pipe/PDIPnOPipe ) SUCCESS\r\n")) << rig.log().toUtf8();
  EXPECT_EQ(testsupport::textOf(d, IDC_PIPE), CString("CancelPipeExport()"));
  const int fd = trackertest::connectUnix(pdi::Exporter::pipePath("//./pipe/PDIPnOPipe"));
  ASSERT_GE(fd, 0);
  testsupport::clickButton(d, IDC_CONT);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.m_bContOn == 1; }));
  std::vector<unsigned char> stream;
  ASSERT_TRUE(testsupport::pumpUntil([&] {
    const auto more = trackertest::readStream(fd, 1, 20);
    stream.insert(stream.end(), more.begin(), more.end());
    return stream.size() >= 2 * 29;
  }));
  close(fd);
  EXPECT_EQ(stream[0], '0');
  EXPECT_EQ(stream[29], '0');
  EXPECT_EQ(stream[30], '2');
  testsupport::clickButton(d, IDC_CONT);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.m_bContOn == 0; }, 800));
  testsupport::clickButton(d, IDC_PIPE);
  EXPECT_TRUE(rig.logHas("CancelPipeExport() SUCCESS\r\n"));
  EXPECT_EQ(testsupport::textOf(d, IDC_PIPE), CString("StartPipeExport()"));
}

TEST(DlgPolhemusConnectPro, TextCommandWithCarriageReturn) {
  ProRig rig;
  auto& d = *rig.dlg;
  rig.connect();
  testsupport::typeInto(d, IDC_TXTCMD_TEXT, "S");
  testsupport::clickButton(d, IDC_APPEND_CR);
  testsupport::clickButton(d, IDC_TXTCMD);
  // The peer answers "S" before it takes the carriage return after it: wait for that one.
  ASSERT_TRUE(testsupport::pumpUntil([&] {
    const auto c = rig.peer.commands();
    return !c.empty() && c.back() == "\r";
  }, 2000));
  const auto cmds = rig.peer.commands();
  // The line ends the command itself; the added carriage return follows it.
  ASSERT_GE(cmds.size(), 2u);
  EXPECT_EQ(cmds[cmds.size() - 2], "S");
  EXPECT_EQ(cmds.back(), "\r");
  EXPECT_TRUE(rig.logHas("TxtCmdW result: "));
  // The response is logged as the tracker sent it, with its own line end and nothing added.
  const CString log = rig.log();
  const CString response("21S  3  0  0  Fastrak\r\n");
  EXPECT_EQ(log.Right(response.GetLength()), response) << log.toUtf8();
  EXPECT_EQ(log.Right(4).Find("\r\n\r\n"), -1) << log.toUtf8();
}

// The stylus button mode of the chosen station, and of all stations when "ALL" is chosen.
TEST(DlgPolhemusConnectPro, StylusModeOfStationOrAll) {
  auto tracker = trackertest::twoStationTracker(PI_TRK_FASTRAK);
  pdi::ScopedSimTracker sim(tracker);
  CDlgPolhemusConnectPro d;
  d.showConsole();
  testsupport::clickButton(d, IDC_DISCOVER);
  ASSERT_EQ(d.m_bCnxReady, 1);
  testsupport::clickButton(d, IDC_R2);
  testsupport::clickButton(d, IDC_TRACK);
  testsupport::clickButton(d, IDC_SET_STYMODE);
  EXPECT_EQ(tracker->stylusMode(2), 1);
  EXPECT_GE(testsupport::textOf(d, IDC_LOG).Find("SetSStylusMode( 2 ) result: "), 0);
  // The radio shows what the device answers (the tracker layer reports the mouse mode, 0).
  testsupport::clickButton(d, IDC_GET_STYMODE);
  EXPECT_EQ(testsupport::checkOf(d, IDC_MARKER), 1);
  EXPECT_GE(testsupport::textOf(d, IDC_LOG).Find("GetSStylusMode( 2 ) result: "), 0);
  testsupport::clickButton(d, IDC_RALL);
  testsupport::clickButton(d, IDC_MARKER);
  testsupport::clickButton(d, IDC_SET_STYMODE);
  EXPECT_GE(testsupport::textOf(d, IDC_LOG).Find("SetSStylusMode( -1 ) result: "), 0);
  EXPECT_EQ(tracker->stylusMode(2), 0);
}

// The configuration calls through the console: what a "Set" button sends its "Get" button
// shows again, for the chosen station.
TEST(DlgPolhemusConnectPro, ConfigurationSetThenGet) {
  pdi::ScopedSimTracker sim(trackertest::twoStationTracker(PI_TRK_FASTRAK));
  testsupport::MessageBoxRecorder boxes;
  CDlgPolhemusConnectPro d;
  d.showConsole();
  testsupport::clickButton(d, IDC_DISCOVER);
  ASSERT_EQ(d.m_bCnxReady, 1);
  testsupport::clickButton(d, IDC_R2);
  struct Case {
    const char* name;
    int set, get;
    std::vector<int> edits;
    std::vector<const char*> values;
  };
  const Case cases[] = {
      {"increment", 1168, 1167, {1258}, {"0.5"}},
      {"boresight", 1182, 1181, {1260, 1261, 1262}, {"10", "-20", "30"}},
      {"hemisphere", 1176, 1175, {1263, 1264, 1265}, {"1", "0", "0"}},
      {"source frame", 1171, 1170, {1267, 1268, 1269}, {"5", "6", "7"}},
      {"alignment", 1201, 1200, {1270, 1273, 1278}, {"1", "2", "3"}},
      {"tip offset", 1207, 1206, {1279, 1280, 1281}, {"0.25", "0.5", "0.75"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < c.edits.size(); ++i) testsupport::typeInto(d, c.edits[i], c.values[i]);
    testsupport::clickButton(d, c.set);
    for (int id : c.edits) testsupport::typeInto(d, id, "99");
    testsupport::clickButton(d, c.get);
    for (size_t i = 0; i < c.edits.size(); ++i)
      EXPECT_EQ(testsupport::textOf(d, c.edits[i]), CString(c.values[i])) << c.edits[i];
  }
  const CString log = testsupport::textOf(d, IDC_LOG);
  EXPECT_GE(log.Find("SetSIncrement( 2 ) result: "), 0);
  EXPECT_GE(log.Find("GetSTipOffset( 2 ) result: "), 0);

  // A preset sets both filters, and the filter edits show them; "Custom" is hidden.
  EXPECT_FALSE(d.GetDlgItem(1227)->IsWindowVisible());
  testsupport::clickButton(d, 1225);
  testsupport::clickButton(d, 1226);
  EXPECT_EQ(testsupport::textOf(d, 1251), CString("0.05"));
  EXPECT_GE(testsupport::textOf(d, IDC_LOG).Find("SetPresetFilters() result: "), 0);
  // Setting a filter by hand clears the preset.
  testsupport::clickButton(d, 1146);
  EXPECT_EQ(testsupport::textOf(d, 1251), CString("1"));
  testsupport::clickButton(d, 1130);
  EXPECT_EQ(testsupport::checkOf(d, 1225), 0);
  testsupport::clickButton(d, 1128);
  EXPECT_EQ(testsupport::textOf(d, 1251), CString("1"));

  // A value that is not a number stops the call with the standard message.
  testsupport::typeInto(d, 1258, "abc");
  testsupport::clickButton(d, 1168);
  ASSERT_GE(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Please enter a number."));

  testsupport::typeInto(d, 1282, "lab A");
  testsupport::clickButton(d, 1148);
  testsupport::typeInto(d, 1282, "");
  testsupport::clickButton(d, 1152);
  EXPECT_EQ(testsupport::textOf(d, 1282), CString("lab A"));
}

TEST(DlgPolhemusConnectPro, PeekWhileStoppedDoesNothing) {
  ProRig rig;
  rig.connect();
  const CString before = rig.log();
  testsupport::clickButton(*rig.dlg, IDC_PEEK);
  EXPECT_EQ(rig.log(), before);
}

// One owner: the close box destroys only the window; the console is shown again by its
// owner, and deleting it afterwards is safe.
TEST(DlgPolhemusConnectPro, CloseBoxKeepsTheObjectForItsOwner) {
  testsupport::MessageBoxRecorder boxes;
  auto dlg = std::make_unique<CDlgPolhemusConnectPro>();
  ASSERT_TRUE(dlg->showConsole());
  dlg->SendMessage(WM_CLOSE);
  EXPECT_EQ(dlg->GetSafeHwnd(), nullptr);
  ASSERT_TRUE(dlg->showConsole());
  EXPECT_TRUE(dlg->IsWindowVisible());
  boxes.answer(IDNO);
  testsupport::clickButton(*dlg, IDC_EXIT);
  EXPECT_EQ(boxes.last(), CString("Close the connection?!"));
  EXPECT_FALSE(dlg->IsWindowVisible());
  dlg.reset();
}

}  // namespace
