// The complete board controller on stand-in dialog operations: hardware types it does not
// serve, the sampling-rate list, the two dialog openers, and find and connect against the
// loopback discovery peer and shield.
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShimqv.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"
#include "acquisition/me_acquisition_control_open_bci/MeHttp.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "afxui/Controls.h"
#include "afxui/WinApp.h"
#include "afxui/WndClass.h"

#include "ShieldPeer.h"

#include <gtest/gtest.h>
#include <testsupport/TestSupport.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stand-in dialogs: what the controller asked of them.
struct DialogLog {
  std::vector<std::string> calls;
  bool autoConnect = false;
  bool shieldVisible = true;
  bool makeFails = false;
  bool cleanFails = false;
  int rowFailsAt = -1;
  std::vector<int> rows;
};
DialogLog* g_log = nullptr;

// Distinct addresses that stand for the dialog and utility objects.
char g_shield, g_electrode, g_wifi;

FaceBoardShimDialogOps standInOps() {
  FaceBoardShimDialogOps ops;
  ops.createWifi = [] {
    g_log->calls.push_back("createWifi");
    return reinterpret_cast<CWifiUtilityqv*>(&g_wifi);
  };
  ops.destroyWifi = [](CWifiUtilityqv*) { g_log->calls.push_back("destroyWifi"); };
  ops.createShield = [](CFaceBoardShimqv*, CWifiUtilityqv* wifi) -> CDlgSetupOpenBciWifiShield* {
    g_log->calls.push_back(wifi == reinterpret_cast<CWifiUtilityqv*>(&g_wifi) ? "createShield(wifi)" : "createShield");
    return g_log->makeFails ? nullptr : reinterpret_cast<CDlgSetupOpenBciWifiShield*>(&g_shield);
  };
  ops.showShield = [](CDlgSetupOpenBciWifiShield*) { g_log->calls.push_back("showShield"); return 1; };
  ops.isShieldVisible = [](CDlgSetupOpenBciWifiShield*) { return g_log->shieldVisible; };
  ops.hideShield = [](CDlgSetupOpenBciWifiShield*) { g_log->calls.push_back("hideShield"); };
  ops.autoConnectRequested = [](CDlgSetupOpenBciWifiShield*) { return g_log->autoConnect; };
  ops.clearAutoConnect = [](CDlgSetupOpenBciWifiShield*) {
    g_log->calls.push_back("clearAutoConnect");
    g_log->autoConnect = false;
  };
  ops.findWifi = [](CDlgSetupOpenBciWifiShield*) { g_log->calls.push_back("findWifi"); };
  ops.destroyShield = [](CDlgSetupOpenBciWifiShield*) { g_log->calls.push_back("destroyShield"); };
  ops.createElectrode = [](CFaceBoardShimqv*, CWifiUtilityqv*) -> CDlgSetupElectrodeWifi* {
    g_log->calls.push_back("createElectrode");
    return g_log->makeFails ? nullptr : reinterpret_cast<CDlgSetupElectrodeWifi*>(&g_electrode);
  };
  ops.showElectrode = [](CDlgSetupElectrodeWifi*) { g_log->calls.push_back("showElectrode"); return 1; };
  ops.cleanElectrodeRows = [](CDlgSetupElectrodeWifi*) { return g_log->cleanFails ? 0 : 1; };
  ops.addElectrodeRow = [](CDlgSetupElectrodeWifi*, int index) {
    if (index == g_log->rowFailsAt) return 0;
    g_log->rows.push_back(index);
    return 1;
  };
  ops.setElectrodeListStyle = [](CDlgSetupElectrodeWifi*) { g_log->calls.push_back("style"); return 7; };
  ops.destroyElectrode = [](CDlgSetupElectrodeWifi*) { g_log->calls.push_back("destroyElectrode"); };
  return ops;
}

class ShieldDriverQv : public ::testing::Test {
 protected:
  void SetUp() override {
    m_app = std::make_unique<CWinApp>(u"Test");
    g_log = &m_log;
  }
  void TearDown() override {
    m_driver.reset();
    g_log = nullptr;
    m_app.reset();
  }
  // A controller of `type`; for 4 and 5 with its board and the board's geometries.
  CFaceBoardShimqv& make(int type) {
    m_driver = std::make_unique<CFaceBoardShimqv>();
    m_driver->checkInitConfigUserDetect(1, 1);
    m_driver->m_pConfigUser->m_nHardwareType = type;
    m_driver->m_dialogOps = standInOps();
    CMeBoardqvWifiOBqv* board = nullptr;
    if (type == CFaceBoardShim::kTypeCyton) board = m_driver->m_pBoardCyton = new CMeBoardqvWifiOBqvCyton();
    if (type == CFaceBoardShim::kTypeDaisy) board = m_driver->m_pBoardDaisy = new CMeBoardqvWifiOBqvCytonDaisy();
    if (board) board->selectChnGeom2Link(static_cast<DEVICE_LINK_TYPE>(type));
    return *m_driver;
  }

  std::unique_ptr<CWinApp> m_app;
  DialogLog m_log;
  std::unique_ptr<CFaceBoardShimqv> m_driver;
  CMeAcqDataqv m_data;
};

// The board of the configured type names, by its link type, the object the session steps use;
// that object is made when its slot is empty.
TEST_F(ShieldDriverQv, SessionStepsMakeTheBoardOfTheLinkTypeWhenAbsent) {
  CFaceBoardShimqv& d = make(CFaceBoardShim::kTypeCyton);
  d.m_pBoardCyton->m_nLinkType = CFaceBoardShim::kTypeDaisy;
  ASSERT_EQ(d.m_pBoardDaisy, nullptr);
  EXPECT_EQ(d._03makeAcgSns(), 28);
  ASSERT_NE(d.m_pBoardDaisy, nullptr);
  EXPECT_EQ(d.m_pBoardDaisy->m_nLinkType, CFaceBoardShim::kTypeDaisy);
  CMeBoardqvWifiOBqv* made = d.m_pBoardDaisy;
  m_data.getMEGRecordInfoqv()->samplesPerTrial = 100;
  m_data.getMEGRecordInfoqv()->trials = 1;
  EXPECT_EQ(d._09CheckInitTrlChn(&m_data, false), 1);
  EXPECT_EQ(d.m_pBoardDaisy, made) << "made once";
  EXPECT_GT(m_data.getTotalTrial(), 0);
}

TEST_F(ShieldDriverQv, TypesOtherThanTheTwoBoardsFailQuietly) {
  for (int type : {-1, 0, 1, 3, 6}) {
    SCOPED_TRACE(type);
    CFaceBoardShimqv& d = make(type);
    // Boards of both kinds exist, but neither is the configured type's.
    d.m_pBoardCyton = new CMeBoardqvWifiOBqvCyton();
    testsupport::MessageBoxRecorder boxes;
    CComboBox box;
    EXPECT_EQ(d.getDevice(0), nullptr);
    EXPECT_EQ(d.getSampleRate(&box), 500.0);
    EXPECT_EQ(d.setCombSamplingRate(box), 0);
    EXPECT_EQ(d.prepare_session(), 0);
    EXPECT_FALSE(d.is_prepared());
    EXPECT_EQ(d.start_stream(), 0);
    EXPECT_EQ(d.stop_stream(), 0);
    EXPECT_EQ(d.release_session(), 0);
    EXPECT_EQ(d._02prepare2connectWifishield(nullptr, &m_data), 0);
    EXPECT_EQ(d._03makeAcgSns(), 0);
    EXPECT_EQ(d.getHdwrAcg(), nullptr);
    EXPECT_EQ(d._09CheckInitTrlChn(&m_data, false), 0);
    EXPECT_EQ(d.s0ReadStream(), 0);
    EXPECT_EQ(d.AcqMonit(&m_data, nullptr), 0);
    EXPECT_EQ(d.AcqStop(), 0);
    EXPECT_FALSE(d.isReading());
    EXPECT_EQ(boxes.count(), 0u);
    delete d.m_pBoardCyton;
    d.m_pBoardCyton = nullptr;
  }
  // No configuration at all.
  m_driver = std::make_unique<CFaceBoardShimqv>();
  EXPECT_EQ(m_driver->getSampleRate(nullptr), 500.0);
  EXPECT_EQ(m_driver->manageAcqInitInfo(true), 0);
  EXPECT_EQ(m_driver->AcqStop(), 0);
}

TEST_F(ShieldDriverQv, RateListShowsTheFiveRatesAndTheBoardsChoice) {
  CFaceBoardShimqv& d = make(CFaceBoardShim::kTypeDaisy);
  d.getDevice(0)->m_nSampleRateIndex = 3;
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), CString("rates").GetString(), WS_POPUP, 0, 0, 200, 200,
                            nullptr, 0));
  CComboBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &host, 1));
  box.AddString("old");
  ASSERT_EQ(d.setCombSamplingRate(box), 1);
  std::vector<std::string> labels;
  for (int k = 0; k < box.GetCount(); ++k) {
    CString text;
    box.GetLBText(k, text);
    labels.push_back(text.toUtf8());
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"500 Hz", "1000 Hz", "2000 Hz", "4000 Hz", "8000 Hz"}));
  EXPECT_EQ(box.GetCurSel(), 3);
  EXPECT_EQ(d.getSampleRate(&box), 4000.0);
  // The box is remembered: the user's choice there is the rate from now on.
  box.SetCurSel(4);
  EXPECT_EQ(d.getSampleRate(nullptr), 8000.0);
  EXPECT_EQ(d.getDevice(0)->m_pBoxSampleRate, &box);
  d.getDevice(0)->m_pBoxSampleRate = nullptr;
}

TEST_F(ShieldDriverQv, ShieldDialogIsMadeOnceShownAndRunsARequestedFind) {
  CFaceBoardShimqv& d = make(CFaceBoardShim::kTypeCyton);
  CHdwrConfigqv config;
  config.m_nHardwareType = CFaceBoardShim::kTypeCyton;
  m_log.autoConnect = true;
  EXPECT_EQ(d.showDlgOpenBciSetting(&config, &m_data), 1);
  EXPECT_EQ(d.m_pAcqData, &m_data);
  EXPECT_EQ(m_log.calls, (std::vector<std::string>{"createWifi", "createShield(wifi)", "showShield", "findWifi",
                                                   "clearAutoConnect"}));
  m_log.calls.clear();
  EXPECT_EQ(d.showDlgOpenBciSetting(nullptr, nullptr), 1);
  EXPECT_EQ(m_log.calls, std::vector<std::string>{"showShield"});
  m_log.calls.clear();
  m_driver.reset();
  EXPECT_EQ(m_log.calls, (std::vector<std::string>{"destroyShield", "destroyWifi"}));
}

TEST_F(ShieldDriverQv, DialogsThatCannotBeMadeFail) {
  m_log.makeFails = true;
  CFaceBoardShimqv& d = make(CFaceBoardShim::kTypeCyton);
  EXPECT_EQ(d.showDlgOpenBciSetting(nullptr, nullptr), 0);
  EXPECT_EQ(d.showDlgSetupElectrodeWif(nullptr, nullptr), 0);
  // Without dialog operations at all.
  d.m_dialogOps = FaceBoardShimDialogOps();
  EXPECT_EQ(d.showDlgOpenBciSetting(nullptr, nullptr), 0);
  EXPECT_EQ(d.showDlgSetupElectrodeWif(nullptr, nullptr), 0);
}

TEST_F(ShieldDriverQv, ElectrodeListGetsARowPerEegChannel) {
  struct Case {
    int type;
    bool cleanFails;
    int rowFailsAt;
    int result;
    size_t rows;
    const char* box;
  };
  const Case cases[] = {
      {CFaceBoardShim::kTypeCyton, false, -1, 7, 8, ""},
      {CFaceBoardShim::kTypeDaisy, false, -1, 7, 16, ""},
      {CFaceBoardShim::kTypeCyton, true, -1, 7, 8, "Clean all items error"},
      {CFaceBoardShim::kTypeDaisy, false, 5, 0, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 100 + c.rowFailsAt);
    m_log = DialogLog();
    m_log.cleanFails = c.cleanFails;
    m_log.rowFailsAt = c.rowFailsAt;
    CFaceBoardShimqv& d = make(c.type);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(d.showDlgSetupElectrodeWif(nullptr, &m_data), c.result);
    EXPECT_EQ(m_log.rows.size(), c.rows);
    for (size_t k = 0; k < m_log.rows.size(); ++k) EXPECT_EQ(m_log.rows[k], int(k));
    EXPECT_EQ(boxes.last(), CString(c.box));
  }
}

}  // namespace

namespace {

// The find-and-connect step against the loopback discovery peer and shield. The step makes its
// board anew; the stand-in shield dialog, shown before the search, points it at the loopback
// peers as the user would in the real dialog.
struct FindCase {
  const char* name;
  shieldtest::DiscoveryPeer::Kind discovery;
  bool connects;  // the shield connects back on "/tcp"
  int result;
  const char* box;
};

int g_httpPort = 0, g_ssdpPort = 0;
CFaceBoardShimqv* g_owner = nullptr;

TEST_F(ShieldDriverQv, FindAndConnectDetectsThenPreparesTheSession) {
  const FindCase cases[] = {
      {"found", shieldtest::DiscoveryPeer::Kind::shield, true, 1, ""},
      {"router", shieldtest::DiscoveryPeer::Kind::router, true, 0, "Detect device failed?!"},
      {"neverConnects", shieldtest::DiscoveryPeer::Kind::shield, false, 0, "connect Wifi to device failed ?!"},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_log = DialogLog();
    shieldtest::DiscoveryPeer ssdp(c.discovery);
    shieldtest::ShieldPeer shield;
    shield.setConnectOnTcp(c.connects);
    shield.setPacketLimit(0);
    g_httpPort = shield.httpPort();
    g_ssdpPort = ssdp.port();
    CFaceBoardShimqv& d = make(CFaceBoardShim::kTypeCyton);
    g_owner = &d;
    d.m_dialogOps.showShield = [](CDlgSetupOpenBciWifiShield*) {
      CMeBoardqvWifiOBqv* board = g_owner->getDevice(0);
      board->m_strSsdpGroupIp = "127.0.0.1";
      board->m_nSsdpPort = g_ssdpPort;
      board->m_nSsdpTimeoutMs = 300;
      board->m_strShieldDefaultIp = "127.0.0.1";
      board->m_nShieldDefaultPort = g_httpPort;
      board->m_strComputerDefaultIp = "127.0.0.1";
      board->m_nConnectPollMs = 20;
      board->m_nConnectPolls = 10;
      board->m_pHttp->m_nTimeOut = 300;
      board->m_pHttp->m_nPollInterval = 20;
      return 1;
    };
    CHdwrConfigqv config;
    config.m_nHardwareType = CFaceBoardShim::kTypeCyton;
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(d._01findConnectHdwr(&config, &m_data), c.result);
    EXPECT_EQ(boxes.last(), CString(c.box));
    EXPECT_EQ(d.m_nLinkState.load(), c.result ? 2 : 1);
    EXPECT_EQ(d.is_prepared(), c.result == 1);
    if (c.result) {
      EXPECT_STREQ(d.m_pConfigUser->m_szDeviceId, "127.0.0.1");
    }
    d.release_session();
    m_driver.reset();
  }
}

}  // namespace
