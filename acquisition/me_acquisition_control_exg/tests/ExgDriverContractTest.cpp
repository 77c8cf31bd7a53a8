// The dongle driver's contract steps against the fake dongle on the test clock: finding and
// connecting the board with their messages, geometries and trials, the start refused while the
// sensor-status thread reads, the stop flag and the sampling-rate list.
#include "DongleTestRig.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_exg/DlgSetupOpenBciCytonDaisy.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpenqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"
#include "afxui/Controls.h"
#include "afxui/WndClass.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Driver = CExgDriverBciOpenqv;

// Holds one driver at a time on the rig's fake dongle. A test calls driver() for a configured
// driver, or makes a bare one itself to see what the steps do without a configuration.
class ExgContract : public DongleRig {
 protected:
  void TearDown() override {
    // The driver goes first because it can hold plain pointers to the rig's port record and face,
    // which the rig's own teardown may release.
    m_driver.reset();
    DongleRig::TearDown();
  }
  // Replaces the former driver, so a reference from an earlier call dangles after the next one.
  Driver& driver(int type) {
    m_driver = std::make_unique<Driver>();
    // Has to run before the type and name are set, since both are written through m_pConfigUser.
    m_driver->checkInitConfigUserDetect(1, 1);
    m_driver->m_pConfigUser->m_nHardwareType = type;
    m_driver->m_pConfigUser->m_sHardwareName = "OpenBci EEGc";
    return *m_driver;
  }
  std::unique_ptr<Driver> m_driver;
};

TEST_F(ExgContract, FindingWithoutADongleFailsWithTheSearchsMessageOnly) {
  Driver& d = driver(2);
  CHdwrConfigqv config = *d.m_pConfigUser;
  m_face = std::make_unique<CFaceFtdiCdmqv>();
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(d._01findConnectHdwr(&config, m_face.get(), nullptr), 0);
  // Other texts may appear, and the loop also passes when no box came up. What is barred is a
  // second, general failure text on top of the search's own.
  for (const CString& text : boxes.texts()) EXPECT_NE(text, CString("Detect device failed?!"));
  EXPECT_EQ(d.m_pDevice, nullptr);
  // The link state is 1 after a failed search and 2 after a successful one, as the next test
  // shows.
  EXPECT_EQ(d.m_nLinkState.load(), 1);
}

TEST_F(ExgContract, FindingTheDongleConnectsTheBoardOfTheConfiguredType) {
  addDongle("ttyUSB0", "DQ0001", 3);
  Driver& d = driver(2);
  CHdwrConfigqv config = *d.m_pConfigUser;
  m_face = std::make_unique<CFaceFtdiCdmqv>();
  CMeAcqDataqv data;
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(d._01findConnectHdwr(&config, m_face.get(), &data), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(d.m_nLinkState.load(), 2);
  EXPECT_EQ(d.m_pData, &data);
  ASSERT_TRUE(d.m_pDevice);
  EXPECT_EQ(d.m_pDevice->GetType(), 2u);
  EXPECT_TRUE(d.m_pPort);
  // The geometries and the monitor trial follow from the device found.
  EXPECT_EQ(d._03makeAcgSns(), 1);
  ASSERT_TRUE(d.getHdwrAcg());
  // The geometry is a member of the device record, so this pointer is valid only as long as
  // m_pDevice lives.
  EXPECT_EQ(d.getHdwrAcg(), &d.m_pDevice->m_arrChnGeomCyton8);
  data.getMEGRecordInfoqv()->samplesPerTrial = 250;
  // With a null data argument the step falls back on m_pData, which the find step stored. A driver
  // that has neither returns 0.
  EXPECT_EQ(d._09CheckInitTrlChn(nullptr, 0), 1);
  EXPECT_EQ(data.getTotalTrial(), 1);
}

TEST_F(ExgContract, ConnectingNamesThePortAndTheHardwareWhenTheBoardDoesNotAnswer) {
  FakeDongle& dongle = addDongle("ttyUSB0", "DQ0001", 3);
  openFirst();
  m_record->config4OpenBci();
  m_record->setConfig();
  Driver& d = driver(2);
  {
    // The dongle answers for the silent board; the question whether to go on is answered "Yes".
    dongle.boardOn = false;
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(IDYES);
    EXPECT_EQ(d._02connectCom2Device(nullptr, m_record.get(), nullptr), 0);
    // The question comes first and the failure text second. The latter joins the port's name and
    // the configured hardware name, so it ends in "->OpenBci EEGc".
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last(), CString("Can't connect:") + m_record->m_strComPort + CString("->OpenBci EEGc"));
    EXPECT_EQ(d.m_nBusy.load(), 0);
    EXPECT_EQ(d.m_pDevice, nullptr);
  }
  {
    dongle.boardOn = true;
    // Puts the dongle on the board's radio channel by hand, so the second attempt starts from a
    // tuned link.
    dongle.hostChannel = dongle.boardChannel;
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(d._02connectCom2Device(nullptr, m_record.get(), nullptr), 1);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(d.m_nAcqStep.load(), 5);
    EXPECT_EQ(d.m_nLinkState.load(), 2);
    EXPECT_EQ(d.m_nBusy.load(), 0);
    ASSERT_TRUE(d.m_pDevice);
    EXPECT_TRUE(d.m_pDevice->IsEnabled());
    // The serial number is kept in a static member, so it outlives this driver and is shared by
    // later ones.
    EXPECT_EQ(CExgDriver::s_sOpenBciSnLast, CString("DQ0001"));
  }
}

TEST_F(ExgContract, StepsWithoutDeviceConfigurationOrDataDoNothing) {
  // Built without checkInitConfigUserDetect(), so it has no configuration, device, port or data.
  Driver d;
  EXPECT_EQ(d._03makeAcgSns(), 0);
  EXPECT_EQ(d._09CheckInitTrlChn(nullptr, 0), 0);
  EXPECT_EQ(d.getHdwrAcg(), nullptr);
  EXPECT_EQ(d.setupAcg(nullptr, nullptr), 0);
  EXPECT_EQ(d.manageAcqInitInfo(0), 0);
  CMeAcqDataqv data;
  EXPECT_EQ(d.AcqMonit(&data, nullptr), 0);
  // A stop without a port reports 0 and still asks the reader to stop.
  EXPECT_EQ(d.AcqStop(), 0);
  EXPECT_EQ(d.m_nAcqStop.load(), 1);

  Driver& typed = driver(5);
  // The device is of type 2 while the configuration says 5. The geometry step still returns 0, so
  // a valid device does not make up for a wrong configured type.
  typed.CreateDevice(2);
  EXPECT_EQ(typed._03makeAcgSns(), 0) << "type 5 is not a board type";
  typed.manageAcqInitInfo(1);
  EXPECT_EQ(typed.m_pConfigUser->m_sSection, CString("MeAcqDriverOpenBciConfigSection"));
}

// A driver whose port is open and whose monitor trial is built, its sensor-status thread noted
// as reading and never ending.
class ExgSensorStatusBusy : public ExgContract {
 protected:
  void SetUp() override {
    ExgContract::SetUp();
    addDongle("ttyUSB0", "DQ0001", 3);
    openFirst();
    Driver& d = driver(2);
    d.CreateDevice(2);
    d._03makeAcgSns();
    // A borrowed pointer: the record stays with the fixture, and the driver is destroyed before
    // it.
    d.m_pPort = m_record.get();
    m_data.getMEGRecordInfoqv()->samplesPerTrial = 250;
    ASSERT_EQ(d._09CheckInitTrlChn(&m_data, 0), 1);
    d.m_nLinkState.store(3);
    // Only the flag is set and no thread runs, so nothing will clear it and a start has to wait
    // out its limit.
    d.m_bSnsThreadNoted.store(true);
  }
  void TearDown() override {
    // Withdrawn by hand before the driver is destroyed, as no thread exists that would do it.
    m_driver->m_bSnsThreadNoted.store(false);
    ExgContract::TearDown();
  }
  CMeAcqDataqv m_data;
};

TEST_F(ExgSensorStatusBusy, MonitoringIsRefusedWithItsMessage) {
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(m_driver->AcqMonit(&m_data, nullptr), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Please stop reading sensor-status!")});
  EXPECT_EQ(m_driver->m_nSnsStop.load(), 1);
  EXPECT_FALSE(m_driver->isStreaming());
  // The refusal comes after the wait: the start sets m_nSnsStop, gives the reader kSnsStopWaitMs
  // on the test clock and gives up when the flag is still set.
  EXPECT_GE(m_clock.sleptMs(), Driver::kSnsStopWaitMs);
}

TEST_F(ExgSensorStatusBusy, RecordingAsksAndIsRefusedForEitherAnswer) {
  for (const int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    // Reset so that both rounds begin alike. Neither answer clears the noted flag, hence the
    // refusal in both.
    m_driver->m_nSnsStop.store(0);
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(answer);
    EXPECT_EQ(m_driver->AcqRecord(&m_data, nullptr), 0);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Reading sensor-status in progress, Stop it?")});
    EXPECT_FALSE(m_driver->isStreaming());
  }
}

TEST_F(ExgContract, TheSamplingRateListNamesTheDevicesRate) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), CString("rates").GetString(), WS_POPUP, 0, 0, 200, 200,
                            nullptr, 0));
  CComboBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &host, 1));
  // A stale entry: the count of 1 further down proves that the list is emptied before it is
  // filled.
  box.AddString(CString("left over"));
  const struct {
    int type;
    const char* text;
    int rate;
  } cases[] = {{-1, "No Device", 250}, {2, "250 Hz", 250}, {3, "125 Hz", 125}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    Driver& d = driver(k.type);
    if (k.type > 0) d.CreateDevice(unsigned(k.type));
    EXPECT_EQ(d.setCombSamplingRate(box), 1);
    ASSERT_EQ(box.GetCount(), 1);
    CString text;
    box.GetLBText(0, text);
    EXPECT_EQ(text, CString(k.text));
    EXPECT_EQ(box.GetCurSel(), 0);
    EXPECT_EQ(d.getSampleRate(&box), k.rate);
  }
}

TEST_F(ExgContract, TheSetupDialogIsMadeOnceAndListsTheChannelsOfTheDevice) {
  Driver& d = driver(2);
  CHdwrConfigqv config = *d.m_pConfigUser;
  m_face = std::make_unique<CFaceFtdiCdmqv>();
  CMeAcqDataqv data;
  d.CreateDevice(2);
  d._03makeAcgSns();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(d.showDlgOpenBciSetting(&config, m_face.get(), &data), 1);
    ASSERT_TRUE(d.m_pDlgSetup);
    EXPECT_TRUE(d.m_pDlgSetup->IsWindowVisible());
    auto* dlg = dynamic_cast<CDlgSetupOpenBciCytonDaisy*>(d.m_pDlgSetup);
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->m_pDriver, &d);
    // Checked in both rounds: a second call that appended instead of refilling would list 16 rows.
    EXPECT_EQ(dlg->m_listElct.GetItemCount(), 8);
  }
  EXPECT_EQ(d.m_pFtdi, m_face.get());
  EXPECT_EQ(d.m_pData, &data);
}

}  // namespace
