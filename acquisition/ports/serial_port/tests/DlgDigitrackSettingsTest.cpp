// The digitiser settings window on a command handler: the settings round trip with the save
// through the handler's port, OK without a port, the system summary's counts, and the SROM
// file list's edit mode, test tool box and keys.
#include "acquisition/ports/serial_port/DlgDigitrackSettings.h"

#include "acquisition/ports/serial_port/DigTrkCommandHandl.h"
#include "acquisition/ports/serial_port/SerialPortqv7ReadNDI.h"
#include "afxui/Keyboard.h"
#include "afxui/UserInput.h"
#include "comm/testing/PtyPeer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using S = CDlgDigitrackSettings;
using R = CDlgROMFile;
using F = CDlgSystemFeatures;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::textOf;

namespace {

// Keeps the settings file in a temporary folder and records message boxes, so that a test can
// check both what was saved and that nothing was reported.
class DigitrackSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    CSerialPortqvx::setDigiTrackSettingFolder(CString(settings.folder().c_str()));
    // Puts the library's window in place again, so a test does not depend on what ran before it.
    CDlgDigitrackSettings::installAsSettingsWindow();
  }
  void TearDown() override {
    CSerialPortqvx::setDigiTrackSettingFolder(CString());
    CDlgDigitrackSettings::installAsSettingsWindow();
  }
  // The path follows the static folder at the moment of the call, so this answers for the
  // temporary folder only between SetUp and TearDown.
  static bool saved() { return std::filesystem::exists(CSerialPortqvx::digiTrackSettingPath().toUtf8()); }
  comm::testing::TempSettings settings;
  testsupport::MessageBoxRecorder boxes;
};

}  // namespace

// Follows the values in a circle: handler members into the window, edits in the window, and OK
// back into the handler and through its port to the file.
TEST_F(DigitrackSettings, TheWindowLoadsTheHandlersSettingsAndOkSavesThemThroughItsPort) {
  CDigTrkCommandHandlqv handler;
  handler.m_txMode = 1;
  handler.m_reportOutOfVolume = 1;
  handler.m_option = 7;
  handler.m_currentPortIndex = 2;
  ASSERT_EQ(handler.setupDigiTracker(), 1);
  CDlgDigitrackSettings* window = handler.getSettingsWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(handler.getSerialPortqvx(), nullptr);
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(textOf(*window, S::kIdSystemMode), CString("Setup Mode"));
  // The two mode buttons show m_txMode: 1 checks BX here, and the click on TX below brings back 0.
  EXPECT_EQ(checkOf(*window, S::kIdTrackingModeBx), 1);
  EXPECT_EQ(checkOf(*window, S::kIdReportOutOfVolume), 1);
  EXPECT_EQ(textOf(*window, S::kIdReportOutOfVolume), CString("Report \"out of volume\" transformations"));
  EXPECT_EQ(textOf(*window, S::kIdTrackingModeTx), CString("TX Mode (ASCII return for allocated port handles)"));
  EXPECT_EQ(window->m_option, 7);
  EXPECT_EQ(testsupport::itemsOf(*window, S::kIdPortNames).size(), 9u);
  EXPECT_EQ(afxui::input::columnHeadings(*window, S::kIdTrackingList).size(), 11u);
  EXPECT_EQ(afxui::iconResourceId(window->GetIcon(TRUE)), S::kIcon);
  EXPECT_EQ(afxui::iconResourceId(window->GetIcon(FALSE)), S::kIcon);

  clickButton(*window, S::kIdTrackingModeTx);
  testsupport::setChecked(*window, S::kIdReportOutOfVolume, 0);
  testsupport::chooseItem(*window, S::kIdPortNames, CString("COM4"));
  testsupport::chooseItem(*window, S::kIdSecondValues, 3);
  EXPECT_EQ(window->m_strSecondValue, CString("115200"));
  // Changed behind the window's back, so that the 7 found after OK can only have come from the
  // window's own copy.
  handler.m_option = 0;
  // Neither showing nor editing writes the file, so the one found later comes from OK.
  EXPECT_FALSE(saved());
  clickButton(*window, S::kIdOk);
  EXPECT_FALSE(window->IsWindowVisible()) << "OK hides the window";
  EXPECT_EQ(handler.m_txMode, 0);
  EXPECT_EQ(handler.m_reportOutOfVolume, 0);
  EXPECT_EQ(handler.m_option, 7) << "carried through the window";
  // Choosing COM4 changes the name held by the port; the handler's index stays as it was.
  EXPECT_EQ(handler.m_currentPortIndex, 2);
  EXPECT_EQ(handler.getSerialPortqvx()->getComPortName(), CString("COM4"));
  ASSERT_TRUE(saved());
  // A fresh port has nothing but the file to learn the name from, which shows that COM4 was really
  // written.
  CSerialPortqvx reloaded;
  ASSERT_EQ(reloaded.openDigiTrackSetting(), 1);
  EXPECT_EQ(reloaded.getComPortName(), CString("COM4"));

  // Shown again: the same window, loaded again.
  handler.m_txMode = 1;
  ASSERT_EQ(handler.setupDigiTracker(), 1);
  // OK hid the window without destroying it, so the pointer taken earlier is still valid.
  EXPECT_EQ(handler.getSettingsWindow(), window);
  // The mode was 0 after OK, so the checked box shows that the handler's new value was loaded
  // again.
  EXPECT_EQ(checkOf(*window, S::kIdTrackingModeBx), 1);
  // The tracker commands are placeholders that fail: nothing starts.
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*window, S::kIdStartTracking));
  // The menu command was found and ran, yet the tracking flag stays 0 because the start failed.
  EXPECT_EQ(window->m_nTracking, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// The handler of a program shows the library's own window: nothing but loading the library
// installs it.
TEST(DigitrackSettingsWindow, TheHandlerShowsTheLibrarysWindow) {
  comm::testing::TempSettings settings;
  CSerialPortqvx::setDigiTrackSettingFolder(CString(settings.folder().c_str()));
  testsupport::MessageBoxRecorder boxes;
  {
    // The inner block ends the handler's life before the settings folder is reset below.
    CDigTrkCommandHandlqv handler;
    ASSERT_EQ(handler.setupDigiTracker(), 1);
    CDlgDigitrackSettings* window = handler.getSettingsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsWindowVisible());
    CString caption;
    window->GetWindowText(caption);
    EXPECT_EQ(caption, CString("Digital Tracking Settings"));
    // The window loads and stores through this pointer, so it has to name the handler that showed
    // it.
    EXPECT_EQ(window->m_pHandler, &handler);
  }
  CSerialPortqvx::setDigiTrackSettingFolder(CString());
}

// The handler was never set up and so has no port object. OK still copies the members and leaves
// out the save, which goes through the port.
TEST_F(DigitrackSettings, OkWithoutASerialPortCopiesTheSettingsAndSavesNothing) {
  CDigTrkCommandHandlqv handler;
  CDlgDigitrackSettings window;
  // The window is made by hand here, so the handler has to be linked before the settings are
  // loaded from it.
  window.m_pHandler = &handler;
  ASSERT_TRUE(window.Create(S::IDD));
  window.loadSettingsFromHandler();
  clickButton(window, S::kIdTrackingModeBx);
  testsupport::setChecked(window, S::kIdReportOutOfVolume, 1);
  clickButton(window, S::kIdOk);
  EXPECT_EQ(handler.m_txMode, 1);
  EXPECT_EQ(handler.m_reportOutOfVolume, 1);
  EXPECT_FALSE(saved());
}

// Type 3 shows one active port fewer than the handler counts, 12 giving 11 and 4 giving 3, while
// type 5 shows the count as it is. Any other type, like 1 here, shows the handler's separate
// counts and no tip detection ports.
TEST(DigitrackSystemFeatures, CountsFollowTheSystemType) {
  struct Case {
    int type, active, wireless, activeWireless, tip;
    int shownActive, shownWireless, shownActiveWireless, shownTip;
  } cases[] = {
      {3, 12, 2, 1, 4, 11, 2, 1, 4},
      {3, 4, 0, 0, 1, 3, 0, 0, 1},
      {5, 6, 1, 1, 2, 6, 1, 1, 2},
      {1, 12, 2, 1, 4, 8, 7, 6, 0},  // another system: its own three counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CDigTrkCommandHandl1NDI h;
    h.m_systemType = c.type;
    h.m_activePorts = c.active;
    h.m_wirelessPorts = c.wireless;
    h.m_activeWirelessPorts = c.activeWireless;
    h.m_tipDetectionPorts = c.tip;
    // Filled in every case with 8, 7 and 6, which differ from what types 3 and 5 should show, so
    // reading the wrong group would be noticed.
    h.m_otherActivePorts = 8;
    h.m_otherWirelessPorts = 7;
    h.m_otherActiveWirelessPorts = 6;
    std::strcpy(h.m_versionText, "API 3\nrev 2");
    CDlgSystemFeatures f;
    f.fillFromHandler(h);
    EXPECT_EQ(f.m_nActivePorts, c.shownActive);
    EXPECT_EQ(f.m_nWirelessPorts, c.shownWireless);
    EXPECT_EQ(f.m_nActiveWirelessPorts, c.shownActiveWireless);
    EXPECT_EQ(f.m_nTipDetectionPorts, c.shownTip);
    // A Windows edit box breaks lines at CR LF, so the handler's bare line feed is widened.
    EXPECT_EQ(f.m_strVersion, CString("API 3\r\nrev 2"));
  }
}

TEST_F(DigitrackSettings, SystemPropertiesShowsTheSummary) {
  CDigTrkCommandHandlqv handler;
  handler.m_systemType = 3;
  handler.m_activePorts = 12;
  CDlgDigitrackSettings window;
  window.m_pHandler = &handler;
  ASSERT_TRUE(window.Create(S::IDD));
  // The script is prepared first because the summary is modal: the command below returns after the
  // script has closed it.
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, F::kIdActivePorts), CString("11"));
    EXPECT_FALSE(afxui::input::isShown(d, F::kIdActiveWirelessPorts));
    clickButton(d, IDOK);
  });
  EXPECT_TRUE(afxui::input::chooseMenuCommand(window, S::kIdSystemProperties));
  // The expectations inside the script count only if the dialog came up, which this confirms.
  EXPECT_EQ(script.runs(), 1);
}

// The page keys move by one row less than a page: 1 + 9 = 10 and 12 - 9 = 3. Results are held
// between 0 and the last row, so 1 + 9 in a list of 5 gives 4 and 3 - 9 gives 0; a key without a
// meaning keeps the row.
TEST(DigitrackRomFile, KeysMoveTheSelection) {
  struct Case {
    int row;
    UINT key;
    int rows, perPage, expected;
  } cases[] = {
      {1, VK_NEXT, 5, 10, 4}, {1, VK_NEXT, 30, 10, 10}, {12, VK_PRIOR, 30, 10, 3}, {3, VK_PRIOR, 30, 10, 0},
      {2, VK_END, 5, 10, 4},  {3, VK_HOME, 5, 10, 0},   {0, VK_UP, 5, 10, 0},      {2, VK_UP, 5, 10, 1},
      {4, VK_DOWN, 5, 10, 4}, {3, VK_DOWN, 5, 10, 4},   {3, 'A', 5, 10, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CDlgROMFile::rowForKey(c.row, c.key, c.rows, c.perPage), c.expected) << c.row << " " << c.key;
}

TEST(DigitrackRomFile, EditModeTestToolAndAKeyInTheList) {
  testsupport::MessageBoxRecorder boxes;
  CDlgROMFile dlg;
  ASSERT_TRUE(dlg.Create(R::IDD));
  for (int i = 0; i < 5; ++i) {
    dlg.m_fileList.InsertItem(i, CString::Formatted(CString("%d"), i + 1));
    dlg.m_fileList.SetItemText(i, 1, CString::Formatted(CString("tool%d.rom"), i + 1));
  }
  // From row 1 the page key reaches the last row, 4, whose texts are "5" and "tool5.rom". Edit
  // stays disabled until a row has been picked this way.
  dlg.m_fileList.SetSelectionMark(1);
  EXPECT_FALSE(dlg.GetDlgItem(R::kIdEdit)->IsWindowEnabled());
  testsupport::pressKey(dlg, R::kIdFileList, VK_NEXT);
  EXPECT_EQ(textOf(dlg, R::kIdPort), CString("5"));
  EXPECT_EQ(textOf(dlg, R::kIdRomFile), CString("tool5.rom"));
  EXPECT_TRUE(dlg.GetDlgItem(R::kIdEdit)->IsWindowEnabled());

  // Edit mode swaps the Edit button for the save and cancel buttons and locks the list, so the
  // selection cannot move while its row is being changed.
  clickButton(dlg, R::kIdEdit);
  EXPECT_FALSE(afxui::input::isShown(dlg, R::kIdEdit));
  EXPECT_TRUE(afxui::input::isShown(dlg, R::kIdSaveChange));
  EXPECT_FALSE(dlg.m_fileList.IsWindowEnabled());
  // The test tool has a fixed name in place of a file, so the name is filled in and the field and
  // its browse button are hidden.
  testsupport::setChecked(dlg, R::kIdTestTool, 1);
  EXPECT_EQ(textOf(dlg, R::kIdRomFile), CString("TTCFG"));
  EXPECT_FALSE(afxui::input::isShown(dlg, R::kIdRomFile));
  EXPECT_FALSE(afxui::input::isShown(dlg, R::kIdBrowse));
  // Clearing the box empties the field; the earlier "tool5.rom" does not come back.
  testsupport::setChecked(dlg, R::kIdTestTool, 0);
  EXPECT_EQ(textOf(dlg, R::kIdRomFile), CString());
  EXPECT_TRUE(afxui::input::isShown(dlg, R::kIdRomFile));

  clickButton(dlg, R::kIdCancelChange);
  EXPECT_TRUE(afxui::input::isShown(dlg, R::kIdEdit));
  EXPECT_FALSE(afxui::input::isShown(dlg, R::kIdCancelChange));
  EXPECT_TRUE(dlg.m_fileList.IsWindowEnabled());
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(DigitrackSettings, KeysGoThroughTheAcceleratorTableTheProgramRegistered) {
  // Being static, the registration stays for the rest of the program and not just for this test.
  static const afxui::AcceleratorTableRegistration keys(
      {.id = S::kAccelerators, .entries = {{FVIRTKEY, VK_F5, S::kIdStopTracking}}});
  CDigTrkCommandHandlqv handler;
  ASSERT_EQ(handler.setupDigiTracker(), 1);
  CDlgDigitrackSettings* window = handler.getSettingsWindow();
  ASSERT_NE(window, nullptr);
  // Set by hand because the start command fails, so that the stop has something to change.
  window->m_nTracking = 1;
  // The key goes to a child control, so it reaches the command only if the window translates its
  // children's keys.
  testsupport::pressKey(*window, S::kIdFrameNumber, VK_F5);
  EXPECT_EQ(window->m_nTracking, 0);  // "S&top Tracking\tF5" ran
}
