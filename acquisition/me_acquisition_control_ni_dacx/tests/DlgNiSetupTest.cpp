// The NI setup dialog driven offscreen on the DAQmx simulator: its texts, the refresh without a
// device record, the device-type names, the refusals while acquiring, the task and pin list.
#include "acquisition/me_acquisition_control_ni_dacx/DlgNiSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/common_hardware_measure/DlgHdwrChnlGeomManager.h"
#include "acquisition/me_acquisition_control_ni_dacx/MeDeviceNI9205.h"
#include "acquisition/me_acquisition_control_ni_dacx/MeNicDaq9171Driver.h"
#include "acquisition/me_acquisition_control_ni_dacx/tests/NiDevTestUtil.h"
#include "nidaqmx/SimDaqmx.h"
#include "testsupport/TestSupport.h"

namespace {

using D = CDlgNiSetupqv;
using testsupport::clickButton;
using testsupport::itemsOf;
using testsupport::textOf;
using testsupport::typeInto;
using nidev_testing::utf8;

// Whole recorded texts are compared with this one, so it has to match the message character for
// character, punctuation included.
const char* const kRefused = "Monitoring/Recording in progress..., No change!";

// Member order matters here. The simulator and its backend scope are built before the driver, and
// members are destroyed in reverse, so the driver still has the simulator and the box recorder
// while it is torn down. The dialog pointer comes from the driver, and the rig never deletes it.
struct DlgRig {
  DlgRig() {
    // An EXPECT, because a fatal gtest assertion cannot be used in a constructor. Null arguments
    // are accepted and the dialog still opens.
    EXPECT_EQ(driver.showDlgNiDaqSetting(nullptr, nullptr), 1);
    dlg = driver.m_pDlgSetup;
  }
  // Sets the configured link type and the selected layout together, as they are separate state:
  // selecting with -1 reads the configured type. The open dialog shows the change only after a
  // click on "Update".
  void setLink(int link) {
    driver.getDevice(1)->m_nLinkType = link;
    driver.getDevice(1)->selectChnGeom2Link(link);
  }
  nidaqmx::SimDaqmx sim;
  nidaqmx::ScopedBackend useSim{sim};
  testsupport::MessageBoxRecorder boxes;
  CMeNicDaq9171Driverqv driver;
  CDlgNiSetupqv* dlg = nullptr;
};

}  // namespace

TEST(CDlgNiSetupqv, TemplateTexts) {
  DlgRig rig;
  ASSERT_NE(rig.dlg, nullptr);
  // Opening the dialog asks nothing of the user: its own field writing is no edit.
  EXPECT_EQ(rig.boxes.count(), 0u) << rig.boxes.last().toUtf8();
  CString caption;
  rig.dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Setup NI9205-cDAQ9171 for Data Acquisition"));
  struct Case {
    int id;
    const char* text;
  };
  const Case cases[] = {{IDOK, "OK"},
                        {IDCANCEL, "Cancel"},
                        {D::kIdChnlGeom, "Chnl-Geom"},
                        {D::kIdOpenSetting, "OpenSetting"},
                        {D::kIdSaveSetting, "SaveSetting"},
                        {D::kIdCreateTask, "Creat Task"},
                        {D::kIdCleanTask, "Clean Task"},
                        {D::kIdUpdate, "Update"},
                        {D::kIdApply, "Apply"}};
  for (const Case& c : cases) EXPECT_EQ(textOf(*rig.dlg, c.id), CString(c.text)) << c.id;
  // A new driver: 250 Hz selected in the 32-channel table of the default layout.
  EXPECT_EQ(itemsOf(*rig.dlg, D::kIdRate).size(), 10u);
  // Counting from 0 in 4460, 4000, 3000, 2230, 1480, 1000, 500, 250, the rate 250 has index 7. It
  // has the same index in the 16-channel table, so the index alone does not tell which table is
  // loaded.
  EXPECT_EQ(testsupport::selectionOf(*rig.dlg, D::kIdRate), 7);
  EXPECT_EQ(textOf(*rig.dlg, D::kIdSampsPerRead), CString("1"));
  EXPECT_EQ(textOf(*rig.dlg, D::kIdMinValue), CString("-10"));
  EXPECT_EQ(textOf(*rig.dlg, D::kIdMaxValue), CString("10"));
}

TEST(CDlgNiSetupqv, RefreshWithoutDeviceRecordOrTask) {
  DlgRig rig;
  rig.driver.cleanDevice();
  clickButton(*rig.dlg, D::kIdUpdate);
  EXPECT_EQ(textOf(*rig.dlg, D::kIdDeviceType), CString("Device type?!"));
  // An empty list still gets one placeholder line, so the expected vector has one entry, not none.
  EXPECT_EQ(utf8(itemsOf(*rig.dlg, D::kIdDevice)), std::vector<std::string>{"No device?!"});
  EXPECT_EQ(utf8(itemsOf(*rig.dlg, D::kIdPin)), std::vector<std::string>{"No pin to channel?!"});
  EXPECT_EQ(textOf(*rig.dlg, D::kIdTotalChannels), CString("0"));
}

TEST(CDlgNiSetupqv, DeviceTypeNames) {
  const char* const names[] = {"NI9205cDAQ9171 EEG32 Unipolar",  "NI9205cDAQ9171 EEG16 Bipolar",
                               "NI9205cDAQ9171 MEG32sc",         "NI9205cDAQ9171 MEG16pd",
                               "NI9205cDAQ9171 MEG32sc6Animal",  "NI9205cDAQ9171 MEG32sc9Animal",
                               "NI9205cDAQ9171 MEG32sc12Animal", "NI9205cDAQ9171 MEG32sc15Animal",
                               "NI9205cDAQ9171 MEG32sc18Animal", "NI9205cDAQ9171 MEG32sc21Animal",
                               "NI9205cDAQ9171 MEG32sc24Animal", "NI9205cDAQ9171 MEG32sc27Animal"};
  DlgRig rig;
  // Link types 9 to 20 index the names from 0: type 9 reads names[0] and type 20 reads names[11].
  // The order of the name table is therefore part of the check.
  for (int link = 9; link <= 20; ++link) {
    rig.setLink(link);
    clickButton(*rig.dlg, D::kIdUpdate);
    EXPECT_EQ(textOf(*rig.dlg, D::kIdDeviceType), CString(names[link - 9])) << link;
    // The 16-channel layouts take the table that starts at 8930 Hz.
    EXPECT_EQ(itemsOf(*rig.dlg, D::kIdRate).front(), CString(link == 10 || link == 12 ? "8930" : "4460")) << link;
  }
}

TEST(CDlgNiSetupqv, ChangesNothingWhileAcquiring) {
  for (int state : {kNiAcqMonitoring, kNiAcqRecording}) {
    SCOPED_TRACE(state);
    DlgRig rig;
    rig.setLink(9);
    // The task is built while the driver is still idle, so that the refused "Clean Task" below has
    // something it could have removed.
    clickButton(*rig.dlg, D::kIdCreateTask);
    ASSERT_EQ(rig.driver.m_nChnlsInTask, 32);
    // Only the state value is set and no reader runs: the refusal depends on this field alone.
    rig.driver.m_nAcqState = state;
    typeInto(*rig.dlg, D::kIdMinValue, "-5");
    typeInto(*rig.dlg, D::kIdMaxValue, "5");
    // Drops earlier boxes, so the comparison below sees just what the three buttons raise, one
    // message each.
    rig.boxes.clear();
    for (int id : {D::kIdApply, D::kIdCreateTask, D::kIdCleanTask}) clickButton(*rig.dlg, id);
    EXPECT_EQ(utf8(rig.boxes.texts()), (std::vector<std::string>{kRefused, kRefused, kRefused}));
    EXPECT_EQ(rig.driver.m_dMinVoltage, -10.0);
    EXPECT_EQ(rig.driver.m_dMaxVoltage, 10.0);
    EXPECT_NE(rig.driver.m_hTask, nullptr);  // the task is not cleaned
    // The one call is the creation made before the state changed; the refused "Creat Task" never
    // reached DAQmx.
    EXPECT_EQ(rig.sim.callCount("DAQmxCreateTask"), 1u);
    // Once the acquisition is over the same fields reach the driver.
    rig.driver.m_nAcqState = kNiAcqMonitEnded;
    clickButton(*rig.dlg, D::kIdApply);
    // The refusal left the typed text in the fields, so this Apply takes -5 and 5 without new
    // typing.
    EXPECT_EQ(rig.driver.m_dMinVoltage, -5.0);
    EXPECT_EQ(rig.driver.m_dMaxVoltage, 5.0);
    rig.driver.m_nAcqState = kNiAcqIdle;
  }
}

TEST(CDlgNiSetupqv, CreatTaskFillsThePinList) {
  struct Case {
    int link;
    std::vector<std::string> pins;
  };
  std::vector<std::string> diff, single;
  // In differential mode the NI 9205 pairs input i with input i + 8, so the positive inputs are 0
  // to 7 and 16 to 23. That gives 16 channels, and list entry 8 is ai16, not ai8.
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23})
    diff.push_back("cDAQ1Mod1/ai" + std::to_string(i));
  for (int i = 0; i < 32; ++i) single.push_back("cDAQ1Mod1/ai" + std::to_string(i));
  // Types 10 and 12 are wired differentially, 9 and 13 single-ended. Type 13 shows only 6 sensors,
  // yet its task still reads all 32 inputs.
  const Case cases[] = {{10, diff}, {12, diff}, {9, single}, {13, single}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // A new rig for each case, so the count of open tasks below belongs to this case alone.
    DlgRig rig;
    rig.setLink(c.link);
    clickButton(*rig.dlg, D::kIdCreateTask);
    EXPECT_EQ(utf8(itemsOf(*rig.dlg, D::kIdPin)), c.pins);
    // The pin list is already filled by "Creat Task"; the channel total is read after a refresh.
    clickButton(*rig.dlg, D::kIdUpdate);
    EXPECT_EQ(textOf(*rig.dlg, D::kIdTotalChannels), CString(std::to_string(c.pins.size()).c_str()));
    clickButton(*rig.dlg, D::kIdCleanTask);
    // Both sides are checked: the driver has dropped its handle, and the simulator has no task
    // left open.
    EXPECT_EQ(rig.driver.m_hTask, nullptr);
    EXPECT_EQ(rig.sim.openTasks(), 0);
  }
  // Outside the NI link types only the channel count goes to 0.
  DlgRig rig;
  rig.setLink(9);
  clickButton(*rig.dlg, D::kIdCreateTask);
  // Writes the field directly instead of using setLink, because type 21 has no layout to select.
  rig.driver.getDevice(1)->m_nLinkType = 21;
  // Taken before the click, so that the comparison at the end proves the refused creation made no
  // DAQmx call.
  const uint64_t created = rig.sim.callCount("DAQmxCreateTask");
  clickButton(*rig.dlg, D::kIdCreateTask);
  EXPECT_EQ(rig.driver.m_nChnlsInTask, 0);
  EXPECT_EQ(rig.sim.callCount("DAQmxCreateTask"), created);
}

TEST(CDlgNiSetupqv, RateSelectionReachesTheDriver) {
  DlgRig rig;
  rig.setLink(12);
  // The refresh loads the table of type 12. Without it item 0 would still be 4460 from the default
  // layout, not 8930.
  clickButton(*rig.dlg, D::kIdUpdate);
  // Choosing the item is enough for the rate to reach the driver; no "Apply" is clicked.
  testsupport::chooseItem(*rig.dlg, D::kIdRate, 0);
  EXPECT_EQ(rig.driver.m_dSampleRate, 8930.0);
  EXPECT_EQ(rig.driver.m_nRateIndex, 0);
}

// "SaveSetting" and "OpenSetting" go through the file dialogs to the settings file, and
// "Chnl-Geom" shows the device record's modeless geometry manager with the host's dialog.
TEST(CDlgNiSetupqv, SettingButtonsAndTheGeometryManager) {
  DlgRig rig;
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  rig.setLink(10);
  // The name is given without an extension; the saved file is expected as "bench.rcdNi".
  files.choose(dir.file("bench"));
  clickButton(*rig.dlg, D::kIdSaveSetting);
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_FALSE(files.requests()[0].open);
  EXPECT_EQ(files.requests()[0].fileName, CString(CMeDeviceNI9205File::kSettingDefaultName));
  EXPECT_EQ(files.requests()[0].filter, CString(CMeDeviceNI9205File::kSettingFilter));
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/bench.rcdNi"));

  // Moves away from the saved layout 10, so that loading the file makes a visible difference.
  rig.setLink(12);
  files.cancel();
  clickButton(*rig.dlg, D::kIdOpenSetting);
  EXPECT_EQ(rig.driver.getDevice(0)->m_nLinkType, 12) << "a cancelled open changes nothing";
  files.choose(dir.file("bench.rcdNi"));
  clickButton(*rig.dlg, D::kIdOpenSetting);
  // The script keeps every request: 0 is the save, 1 the cancelled open and 2 this open.
  ASSERT_EQ(files.requests().size(), 3u);
  EXPECT_TRUE(files.requests()[2].open);
  EXPECT_EQ(rig.driver.getDevice(0)->m_nLinkType, 10) << "the saved layout comes back";
  // The system name follows the selected layout, so this shows that loading also selected layout
  // 10 and did not just restore its number.
  EXPECT_EQ(rig.driver.getDevice(0)->m_sSystemName, CString("NI Bipolr 16 EEG System"));

  CDialog host;
  rig.driver.m_pDlgHostAcq = &host;
  // The manager does not exist until the button is first clicked.
  EXPECT_EQ(rig.driver.getDevice(0)->m_pDlgSnsManager, nullptr);
  clickButton(*rig.dlg, D::kIdChnlGeom);
  CDlgHdwrChnlGeomManager* manager = rig.driver.getDevice(0)->m_pDlgSnsManager;
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->IsWindowVisible());
  EXPECT_EQ(rig.boxes.count(), 0u) << rig.boxes.last().toUtf8();
  // Without a device record the button does nothing.
  manager->ShowWindow(SW_HIDE);
  // The manager was obtained from this record, so the local pointer is not used after this call.
  rig.driver.cleanDevice();
  clickButton(*rig.dlg, D::kIdChnlGeom);
  EXPECT_EQ(rig.boxes.count(), 0u);
}
