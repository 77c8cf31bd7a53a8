// The MEG channel manager driven without a screen, as the dataset shows it: the filtered sensor
// list, selection with the channel-selected notification, applying edits, the filter boxes,
// menus, the double-click into the sensor setup, resizing and hiding, and refill failures.
#include "dataset/dialogs/DlgMEGChannelManager.h"

#include "afxui/FrameInput.h"
#include "dataset/dialogs/DlgMEGSensorSetup.h"
#include "dataset/dialogs/tests/MegChannelFixture.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using megdialogs::buildDataset;
using megdialogs::channelOf;
using megdialogs::sensorOf;
using D = CDlgMEGChannelManager;

namespace {

std::vector<std::pair<int, int>> g_notified;
int recordSelection(int channel, int second) {
  g_notified.emplace_back(channel, second);
  return 1;
}

// Chooses `command` in every pop-up menu while alive and records the menus shown.
class MenuChoice {
 public:
  explicit MenuChoice(UINT command) {
    m_previous = afxui::setPopupMenuHandler([this, command](const afxui::PopupMenuRequest& r) {
      requests.push_back(r);
      return command;
    });
  }
  ~MenuChoice() { afxui::setPopupMenuHandler(m_previous); }
  std::vector<afxui::PopupMenuRequest> requests;

 private:
  afxui::PopupMenuHandler m_previous;
};

class MegChannelManager : public ::testing::Test {
 protected:
  void SetUp() override {
    g_notified.clear();
    buildDataset(data);
    show();
  }
  // What the dataset's show operation does.
  void show() {
    if (!dlg.GetSafeHwnd()) {
      ASSERT_TRUE(dlg.Create(D::IDD, nullptr));
    }
    dlg.m_pMEGData = &data;
    dlg.m_pfnChannelSelected = &recordSelection;
    dlg.ShowWindow(SW_SHOW);
    dlg.updateCurrentChannel();
    dlg.SetForegroundWindow();
  }
  int rows() { return testsupport::rowsOf(dlg, D::IDC_SENSOR_LIST); }
  CString cell(int row, int column) { return testsupport::cellOf(dlg, D::IDC_SENSOR_LIST, row, column); }
  std::vector<CString> column(int c) {
    std::vector<CString> out;
    for (int r = 0; r < rows(); ++r) out.push_back(cell(r, c));
    return out;
  }
  int listIndex(int c) { return channelOf(data, c)->megListIndex; }
  CMDTrialqv* trial() { return data.getMDTrial(0); }

  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv data;
  D dlg;
};

}  // namespace

TEST_F(MegChannelManager, ListsTheMegChannelsOfTheCurrentTrial) {
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Sensor Parameters"));
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(afxui::iconResourceId(dlg.GetIcon(TRUE)), 16002u);
  EXPECT_EQ(afxui::input::columnHeadings(dlg, D::IDC_SENSOR_LIST),
            (std::vector<CString>{"Index", "Name", "X(mm)", "Y(mm)", "Z(mm)", "Gain", "Impedance", "Filter", "State",
                                  "Show"}));
  for (int c = 0; c < 10; ++c) EXPECT_EQ(dlg.m_listSensor.GetColumnWidth(c), 86) << c;
  EXPECT_EQ(dlg.m_listSensor.GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE);
  CImageList* large = dlg.m_listSensor.GetImageList(LVSIL_NORMAL);
  CImageList* small = dlg.m_listSensor.GetImageList(LVSIL_SMALL);
  ASSERT_TRUE(large && small);
  EXPECT_EQ(large, dlg.m_listSensor.m_pImageListL);
  EXPECT_EQ(small, dlg.m_listSensor.m_pImageListS);
  ASSERT_EQ(large->GetImageCount(), 1);
  EXPECT_EQ(large->iconIdAt(0), 16002u);
  EXPECT_EQ(small->iconIdAt(0), 16002u);

  // The EEG channel is not listed and keeps its list index; the others get their rows.
  EXPECT_EQ(column(0), (std::vector<CString>{"1(1)", "2(2)", "3(3)", "4(5)"}));
  EXPECT_EQ(column(1), (std::vector<CString>{"M1", "R1", "M2", "M3"}));
  const CString lastRow[] = {"4(5)", "M3", "-1.5000", "0.2500", "10.0000", "1.0000", "1.0000", "1.0000", "Good", "Show"};
  for (int c = 0; c < 10; ++c) EXPECT_EQ(cell(3, c), lastRow[c]) << c;
  EXPECT_EQ((std::vector<int>{listIndex(0), listIndex(1), listIndex(2), listIndex(3), listIndex(4)}),
            (std::vector<int>{0, 1, 2, -1, 3}));

  // The current channel's fields.
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_CHANNEL_NAME), CString("M1"));
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_POS_X), CString("1"));
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_POS_Z), CString("3"));
  for (int id : {D::IDC_FACTOR1, D::IDC_FACTOR2, D::IDC_FACTOR3}) EXPECT_EQ(testsupport::textOf(dlg, id), CString("1"));
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_GOOD), BST_CHECKED);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_SHOW), BST_CHECKED);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_SENSOR), BST_CHECKED);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_MEG_ONLY), BST_UNCHECKED);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MegChannelManager, ChannelsBadOrHiddenForAllTrialsAreLeftOut) {
  data.setGoodChnl4Alltrials(0, 0);
  data.setShowChnl4Alltrials(2, 0);
  show();
  // Counting rows from 1 with the channel number in parentheses: the first row reads 1(2).
  EXPECT_EQ(column(0), (std::vector<CString>{"1(2)", "2(5)"}));
  EXPECT_EQ(column(1), (std::vector<CString>{"R1", "M3"}));
  EXPECT_EQ(listIndex(0), -1);
  EXPECT_EQ(listIndex(2), -1);
  EXPECT_EQ(listIndex(4), 1);
  // The current channel lay before the first listed one and moved to it.
  EXPECT_EQ(trial()->getCurntChnlIndx(), 1);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_CHANNEL_NAME), CString("R1"));
}

TEST_F(MegChannelManager, TheRefillKeepsTheCurrentChannelAmongTheListedOnes) {
  data.setGoodChnl4Alltrials(0, 0);
  data.setGoodChnl4Alltrials(2, 0);
  data.setGoodChnl4Alltrials(4, 0);
  struct Case {
    int before;  // the list's current channel before the refill
    int after;
    int trialAfter;  // the trial's current channel, 0 before; set only when the list's moves
  } cases[] = {{0, 1, 1}, {1, 1, 0}, {3, 1, 1}, {4, 1, 1}, {7, 1, 1}};
  // With only channel 1 listed, everything lands on it; channel 3 (not MEG) lies after it.
  for (const Case& c : cases) {
    dlg.m_listSensor.m_nCurrentChannel = c.before;
    trial()->setCurrentChannel(0);
    ASSERT_EQ(dlg.m_listSensor.refillItems(), 1);
    EXPECT_EQ(dlg.m_listSensor.m_nCurrentChannel, c.after) << c.before;
    EXPECT_EQ(trial()->getCurntChnlIndx(), c.trialAfter) << c.before;
  }
  // Channels 1 and 4 listed: channel 2 between them, filtered out, stays current.
  data.setGoodChnl4Alltrials(4, 1);
  dlg.m_listSensor.m_nCurrentChannel = 2;
  trial()->setCurrentChannel(2);
  ASSERT_EQ(dlg.m_listSensor.refillItems(), 1);
  EXPECT_EQ(dlg.m_listSensor.m_nCurrentChannel, 2);
  EXPECT_EQ(trial()->getCurntChnlIndx(), 2);
  dlg.m_listSensor.m_nCurrentChannel = 4;
  ASSERT_EQ(dlg.m_listSensor.refillItems(), 1);
  EXPECT_EQ(dlg.m_listSensor.m_nCurrentChannel, 4);
}

TEST_F(MegChannelManager, SelectingARowMakesItsChannelCurrentAndNotifies) {
  testsupport::clickListRow(dlg, D::IDC_SENSOR_LIST, 3);
  EXPECT_EQ(trial()->getCurntChnlIndx(), 4);
  ASSERT_FALSE(g_notified.empty());
  EXPECT_EQ(g_notified.back(), std::make_pair(4, -1));
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_CHANNEL_NAME), CString("M3"));
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_POS_X), CString("-1.5"));
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_POS_Y), CString("0.25"));

  // A row that maps to no channel calls nothing and leaves the current channel.
  const size_t calls = g_notified.size();
  NMLISTVIEW change;
  change.hdr.idFrom = D::IDC_SENSOR_LIST;
  change.hdr.code = LVN_ITEMCHANGED;
  change.iItem = 40;
  change.uChanged = LVIF_STATE;
  change.uNewState = LVIS_SELECTED | LVIS_FOCUSED;
  dlg.SendMessage(WM_NOTIFY, D::IDC_SENSOR_LIST, reinterpret_cast<LPARAM>(&change));
  EXPECT_EQ(g_notified.size(), calls);
  EXPECT_EQ(trial()->getCurntChnlIndx(), 4);

  // Without a notification function selection still works.
  dlg.m_pfnChannelSelected = nullptr;
  testsupport::clickListRow(dlg, D::IDC_SENSOR_LIST, 1);
  EXPECT_EQ(trial()->getCurntChnlIndx(), 1);
  EXPECT_EQ(g_notified.size(), calls);
}

TEST_F(MegChannelManager, OnlyARowThatBecomesSelectedChoosesAChannel) {
  testsupport::clickListRow(dlg, D::IDC_SENSOR_LIST, 1);
  ASSERT_EQ(g_notified, (std::vector<std::pair<int, int>>{{1, -1}}));
  // Moving to another row: the row losing the selection does not make its channel current again
  // on the way, nor tell the document.
  testsupport::clickListRow(dlg, D::IDC_SENSOR_LIST, 3);
  EXPECT_EQ(g_notified, (std::vector<std::pair<int, int>>{{1, -1}, {4, -1}}));
  EXPECT_EQ(trial()->getCurntChnlIndx(), 4);

  // Notifications the list sends for other state changes: selection lost, focus only, already
  // selected.
  struct Case {
    const char* what;
    UINT oldState, newState;
  } cases[] = {{"deselected", LVIS_SELECTED | LVIS_FOCUSED, 0},
               {"focus only", 0, LVIS_FOCUSED},
               {"still selected", LVIS_SELECTED, LVIS_SELECTED | LVIS_FOCUSED}};
  for (const Case& c : cases) {
    NMLISTVIEW change;
    change.hdr.idFrom = D::IDC_SENSOR_LIST;
    change.hdr.code = LVN_ITEMCHANGED;
    change.iItem = 0;
    change.uChanged = LVIF_STATE;
    change.uOldState = c.oldState;
    change.uNewState = c.newState;
    dlg.SendMessage(WM_NOTIFY, D::IDC_SENSOR_LIST, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(trial()->getCurntChnlIndx(), 4) << c.what;
    EXPECT_EQ(g_notified.size(), 2u) << c.what;
    EXPECT_EQ(testsupport::textOf(dlg, D::IDC_CHANNEL_NAME), CString("M3")) << c.what;
  }
}

TEST_F(MegChannelManager, ApplyWritesThePositionAndFlagsOfTheCurrentChannel) {
  testsupport::clickListRow(dlg, D::IDC_SENSOR_LIST, 2);  // channel 2
  testsupport::typeInto(dlg, D::IDC_POS_X, "11.5");
  testsupport::typeInto(dlg, D::IDC_POS_Y, "-2");
  testsupport::typeInto(dlg, D::IDC_POS_Z, "0.125");
  testsupport::clickButton(dlg, D::IDC_APPLY);
  double x = 0, y = 0, z = 0;
  sensorOf(data, 2)->getSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  EXPECT_EQ(x, 11.5);
  EXPECT_EQ(y, -2.0);
  EXPECT_EQ(z, 0.125);
  EXPECT_EQ(cell(2, 2), CString("11.5000"));
  EXPECT_EQ(cell(2, 4), CString("0.1250"));
  EXPECT_EQ(channelOf(data, 2)->getSensorTypeName(), CString("M2"));
  // The other channels keep their positions.
  sensorOf(data, 0)->getSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MegChannelManager, ClearingGoodAppliesAtOnceAndListsBadChannelsToo) {
  testsupport::clickListRow(dlg, D::IDC_SENSOR_LIST, 2);
  testsupport::setChecked(dlg, D::IDC_GOOD, BST_UNCHECKED);
  EXPECT_FALSE(data.isGoodChnl4Alltrials(2));
  EXPECT_TRUE(data.isGoodChnl4Alltrials(0));
  // The good filter is clear now: good and bad channels alike.
  EXPECT_EQ(column(1), (std::vector<CString>{"M1", "R1", "M2", "M3"}));
  EXPECT_EQ(column(8), (std::vector<CString>{"Good", "Good", "Bad", "Good"}));
  // Setting it again lists only the good ones: channel 2 is left out.
  testsupport::setChecked(dlg, D::IDC_GOOD, BST_CHECKED);
  EXPECT_TRUE(data.isGoodChnl4Alltrials(2));
  data.setGoodChnl4Alltrials(4, 0);
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(column(1), (std::vector<CString>{"M1", "R1", "M2"}));
  // Clearing "Show" for the current channel hides it for all trials.
  testsupport::setChecked(dlg, D::IDC_SHOW, BST_UNCHECKED);
  EXPECT_FALSE(data.isShowChnl4Alltrials(2));
  EXPECT_EQ(column(9), (std::vector<CString>{"Show", "Show", "Hide"}));
}

TEST_F(MegChannelManager, ABadNumberIsReportedAndNothingIsWritten) {
  testsupport::clickListRow(dlg, D::IDC_SENSOR_LIST, 0);
  testsupport::typeInto(dlg, D::IDC_POS_X, "12");
  testsupport::typeInto(dlg, D::IDC_POS_Y, "abc");
  testsupport::setChecked(dlg, D::IDC_SHOW, BST_UNCHECKED);  // a click applies
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Please enter a number."));
  EXPECT_EQ(testsupport::focusOf(dlg), D::IDC_POS_Y);
  double x = 0, y = 0, z = 0;
  sensorOf(data, 0)->getSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, 2.0);
  EXPECT_TRUE(data.isShowChnl4Alltrials(0));
  EXPECT_EQ(cell(0, 2), CString("1.0000"));
}

TEST_F(MegChannelManager, MeasuringOnlyLeavesTheReferenceOutAndRowsMapToTheListedChannels) {
  testsupport::setChecked(dlg, D::IDC_MEG_ONLY, BST_CHECKED);
  EXPECT_EQ(column(1), (std::vector<CString>{"M1", "M2", "M3"}));
  EXPECT_EQ(column(0), (std::vector<CString>{"1(1)", "2(3)", "3(5)"}));
  // The reference held row 1 before; it gives it up, so row 1 selects M2.
  EXPECT_EQ(listIndex(1), -1);
  testsupport::clickListRow(dlg, D::IDC_SENSOR_LIST, 1);
  EXPECT_EQ(trial()->getCurntChnlIndx(), 2);
  EXPECT_EQ(g_notified.back(), std::make_pair(2, -1));
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_CHANNEL_NAME), CString("M2"));
  testsupport::setChecked(dlg, D::IDC_MEG_ONLY, BST_UNCHECKED);
  EXPECT_EQ(rows(), 4);
  EXPECT_EQ(listIndex(1), 1);
}

TEST_F(MegChannelManager, MenuCommandsAndTheSensorBoxRefillWithoutToggling) {
  // The show flag of channel 4 changes behind the window before each action.
  struct Case {
    const char* what;
    std::function<void()> act;
    bool refills;
  } cases[] = {
      {"Good command", [&] { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(D::IDM_GOOD, 0), 0); }, true},
      {"Show command", [&] { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(D::IDM_SHOW, 0), 0); }, true},
      {"Sensor box", [&] { testsupport::clickButton(dlg, D::IDC_SENSOR); }, true},
      // Commands without a handler do nothing.
      {"Edit command", [&] { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(D::IDM_EDIT, 0), 0); }, false},
      {"Read positions", [&] { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(D::IDM_READ_POSITIONS, 0), 0); }, false},
  };
  for (const Case& c : cases) {
    data.setShowChnl4Alltrials(4, 0);
    ASSERT_TRUE(dlg.m_listSensor.refillItems());
    ASSERT_EQ(rows(), 3);
    data.setShowChnl4Alltrials(4, 1);
    c.act();
    EXPECT_EQ(rows(), c.refills ? 4 : 3) << c.what;
    EXPECT_EQ(dlg.m_nGood, 1) << c.what;
    EXPECT_EQ(dlg.m_nShow, 1) << c.what;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MegChannelManager, TheMenuBarIsShownAndItsCommandsRunAsTheUserChoosesThem) {
  CMenu* bar = dlg.GetMenu();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetMenuItemCount(), 2);
  CString title;
  bar->GetMenuString(0, title, MF_BYPOSITION);
  EXPECT_EQ(title, CString("File"));
  bar->GetMenuString(1, title, MF_BYPOSITION);
  EXPECT_EQ(title, CString("Edit"));
  const std::vector<afxui::PopupMenuEntry> file = afxui::input::openMenu(dlg, 0);
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0].id, static_cast<UINT>(D::IDM_READ_POSITIONS));
  EXPECT_EQ(file[0].text, CString("Read Electrode Position (Name XYZ)"));
  const std::vector<afxui::PopupMenuEntry> edit = afxui::input::openMenu(dlg, 1);
  ASSERT_EQ(edit.size(), 3u);
  const std::pair<UINT, const char*> editItems[] = {{D::IDM_EDIT, "Edit"}, {D::IDM_GOOD, "Good"}, {D::IDM_SHOW, "Show"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(edit[i].id, editItems[i].first) << i;
    EXPECT_EQ(edit[i].text, CString(editItems[i].second)) << i;
    EXPECT_TRUE(edit[i].enabled) << i;
  }

  // The bar sits above the client area: the list keeps the template's place.
  CRect list, original(5, 20, 574, 239);
  dlg.m_listSensor.GetWindowRect(&list);
  dlg.ScreenToClient(&list);
  dlg.MapDialogRect(&original);
  EXPECT_EQ(list.TopLeft(), original.TopLeft());

  // Good and Show take in the fields and refill; Edit and Read Electrode Position are there to
  // choose and do nothing.
  struct Case {
    UINT command;
    bool refills;
  } cases[] = {{D::IDM_GOOD, true}, {D::IDM_SHOW, true}, {D::IDM_EDIT, false}, {D::IDM_READ_POSITIONS, false}};
  for (const Case& c : cases) {
    data.setShowChnl4Alltrials(4, 0);
    ASSERT_TRUE(dlg.m_listSensor.refillItems());
    ASSERT_EQ(rows(), 3);
    data.setShowChnl4Alltrials(4, 1);
    testsupport::typeInto(dlg, D::IDC_POS_X, "55");
    EXPECT_TRUE(afxui::input::chooseMenuCommand(dlg, c.command)) << c.command;
    EXPECT_EQ(rows(), c.refills ? 4 : 3) << c.command;
    EXPECT_EQ(dlg.m_dPosX, c.refills ? 55.0 : 1.0) << c.command;  // taken in, not written
    EXPECT_EQ(dlg.m_nGood, 1) << c.command;
    EXPECT_EQ(dlg.m_nShow, 1) << c.command;
    double x = 0, y = 0, z = 0;
    sensorOf(data, 0)->getSnsPos(CMEGSensor::hwNone, 0, x, y, z);
    EXPECT_EQ(x, 1.0) << c.command;
    dlg.m_dPosX = 1.0;
    dlg.UpdateData(FALSE);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MegChannelManager, TheContextMenuShowsTheFlagsAndItsCommandsRefill) {
  data.setShowChnl4Alltrials(4, 0);
  testsupport::setChecked(dlg, D::IDC_GOOD, BST_UNCHECKED);  // current channel 0 becomes bad
  ASSERT_EQ(rows(), 3);
  data.setShowChnl4Alltrials(4, 1);
  MenuChoice choice(D::IDM_SHOW);
  dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.m_listSensor.m_hWnd), MAKELPARAM(40, 50));
  ASSERT_EQ(choice.requests.size(), 1u);
  const auto& entries = choice.requests[0].entries;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].text, CString("Edit"));
  EXPECT_FALSE(entries[0].checked);
  EXPECT_EQ(entries[1].text, CString("Good"));
  EXPECT_FALSE(entries[1].checked);
  EXPECT_EQ(entries[2].text, CString("Show"));
  EXPECT_TRUE(entries[2].checked);
  EXPECT_EQ(choice.requests[0].point, CPoint(40, 50));
  EXPECT_EQ(choice.requests[0].flags, static_cast<UINT>(TPM_LEFTALIGN | TPM_LEFTBUTTON));
  EXPECT_EQ(rows(), 4);  // the chosen command refilled the list
  EXPECT_EQ(dlg.m_nShow, 1);
}

TEST_F(MegChannelManager, DoubleClickEditsTheCurrentSensorAndRefillsAfterOk) {
  testsupport::DialogScript script;
  CString shownRaw;
  script.then([&](CDialog& d) {
    shownRaw = testsupport::textOf(d, CDlgMEGSensorSetup::IDC_RAW_NAME);
    testsupport::typeInto(d, CDlgMEGSensorSetup::IDC_SHOW_NAME, "M2new");
    testsupport::typeInto(d, CDlgMEGSensorSetup::IDC_WORK_POS_X, "70");
    testsupport::clickButton(d, IDOK);
  });
  script.then([&](CDialog& d) {
    testsupport::typeInto(d, CDlgMEGSensorSetup::IDC_SHOW_NAME, "ignored");
    testsupport::clickButton(d, IDCANCEL);
  });
  ASSERT_TRUE(afxui::input::doubleClickRow(dlg, D::IDC_SENSOR_LIST, 2));
  ASSERT_EQ(script.runs(), 1);
  EXPECT_EQ(script.captions()[0], CString("MEG Sensor Setup"));
  EXPECT_EQ(shownRaw, CString("M2-raw"));
  EXPECT_EQ(channelOf(data, 2)->getSensorTypeName(), CString("M2new"));
  EXPECT_EQ(cell(2, 1), CString("M2new"));
  EXPECT_EQ(cell(2, 2), CString("70.0000"));
  // Cancel changes nothing; the list still shows the channel as it is.
  ASSERT_TRUE(afxui::input::doubleClickRow(dlg, D::IDC_SENSOR_LIST, 2));
  EXPECT_EQ(script.runs(), 2);
  EXPECT_EQ(script.unfinished(), 0);
  EXPECT_EQ(channelOf(data, 2)->getSensorTypeName(), CString("M2new"));
  EXPECT_EQ(cell(2, 1), CString("M2new"));
}

TEST_F(MegChannelManager, EnterEscapeAndTheCloseBoxOnlyHideTheWindow) {
  for (int way = 0; way < 3; ++way) {
    ASSERT_TRUE(dlg.IsWindowVisible());
    if (way == 0) testsupport::pressKey(dlg, D::IDC_SENSOR_LIST, VK_RETURN);
    if (way == 1) afxui::input::pressEscape(dlg);
    if (way == 2) afxui::input::closeBox(dlg);
    EXPECT_FALSE(dlg.IsWindowVisible()) << way;
    EXPECT_TRUE(dlg.GetSafeHwnd()) << way;
    show();
    EXPECT_EQ(rows(), 4) << way;
  }
  EXPECT_EQ(channelOf(data, 0)->getSensorTypeName(), CString("M1"));
}

TEST_F(MegChannelManager, ResizingMovesTheListEdgesInsideTheClientArea) {
  testsupport::resizeClient(dlg, 900, 500);
  CRect list;
  dlg.m_listSensor.GetWindowRect(&list);
  dlg.ScreenToClient(&list);
  EXPECT_EQ(list.right, 890);
  EXPECT_EQ(list.bottom, 490);
  CRect original(5, 20, 574, 239);
  dlg.MapDialogRect(&original);
  EXPECT_EQ(list.left, original.left);
  EXPECT_EQ(list.top, original.top);
}

TEST_F(MegChannelManager, NoDatasetLeavesEverythingAsItIs) {
  D empty;
  ASSERT_TRUE(empty.Create(D::IDD, nullptr));
  EXPECT_EQ(empty.updateCurrentChannel(), 1);
  EXPECT_EQ(empty.applyChannelEdits(), 1);
  NMLISTVIEW change;
  change.hdr.idFrom = D::IDC_SENSOR_LIST;
  change.hdr.code = LVN_ITEMCHANGED;
  change.iItem = 0;
  change.uChanged = LVIF_STATE;
  change.uNewState = LVIS_SELECTED | LVIS_FOCUSED;
  empty.SendMessage(WM_NOTIFY, D::IDC_SENSOR_LIST, reinterpret_cast<LPARAM>(&change));
  EXPECT_EQ(testsupport::textOf(empty, D::IDC_CHANNEL_NAME), CString("Non"));
  EXPECT_EQ(testsupport::textOf(empty, D::IDC_POS_X), CString("1"));
  EXPECT_EQ(empty.m_listSensor.refillItems(), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MegChannelManagerTrials, TheRowsFollowTheTrialTheDatasetHoldsNow) {
  // Two trials of the fixture's channels, each in its own file; opening trial 1 after a save
  // releases trial 0, whose channels the list was made from.
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv model;
  buildDataset(model);
  CMEGDataqv data;
  data.setTrialSlots(2, true);
  for (int t = 0; t < 2; ++t) {
    CString path = dir.file("T" + std::to_string(t) + ".trl");
    model.getMDTrial(0)->setTrialName(CString("T") + CString(std::to_string(t).c_str()));
    ASSERT_EQ(model.getMDTrial(0)->saveTrialData(path, nullptr, CString(), true), 1);
    datasettest::addTrialPath(data, path);
  }
  datasettest::changeFiles(data, [&](CDatasetFiles& files) { files.trialFolder = CString(dir.path().c_str()) + "/"; });
  data.getMEGRecordInfoqv()->samplesPerTrial = 4;
  data.setCurrentTrialIndx(0);
  ASSERT_NE(data.getTrialqv(0), nullptr);
  ASSERT_EQ(data.checkInitChnlParam(data.getCurrentTrialPt()), 1);

  D dlg;
  ASSERT_TRUE(dlg.Create(D::IDD, nullptr));
  dlg.m_pMEGData = &data;
  g_notified.clear();
  dlg.m_pfnChannelSelected = &recordSelection;
  dlg.ShowWindow(SW_SHOW);
  dlg.updateCurrentChannel();
  ASSERT_EQ(testsupport::rowsOf(dlg, D::IDC_SENSOR_LIST), 4);
  testsupport::typeInto(dlg, D::IDC_POS_X, "42");

  // The document is saved, so the trial as the list changed it is in its file again.
  ASSERT_EQ(data.saveTrialFiles(), 1);
  CMDTrialqv* second = data.getTrialqv(1);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(data.getMDTrial(0), nullptr);

  // Fields loaded from the released trial are not written into the current one: Apply shows the
  // current trial instead.
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_TRUE(heldtrial::isCurrentTrial(data, dlg.m_listSensor.m_pTrial, 1));
  double x = 0, y = 0, z = 0;
  second->getChannel(0)->getMEGSensorqv()->getSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_POS_X), CString("1"));

  // A click on a row selects that channel of the trial held now, and says so.
  ASSERT_EQ(data.saveTrialFiles(), 1);
  data.getTrialqv(0);
  ASSERT_EQ(data.getMDTrial(1), nullptr);
  testsupport::clickListRow(dlg, D::IDC_SENSOR_LIST, 2);
  CMDTrialqv* first = data.getCurrentTrialPt();
  EXPECT_TRUE(heldtrial::isCurrentTrial(data, dlg.m_listSensor.m_pTrial, 0));
  EXPECT_EQ(first->getCurntChnlIndx(), 2);
  ASSERT_FALSE(g_notified.empty());
  EXPECT_EQ(g_notified.back(), std::make_pair(2, -1));
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_CHANNEL_NAME), CString("M2"));
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_POS_X), CString("7"));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(ListSensors, RefillFailuresAreReportedWithTheirTexts) {
  testsupport::MessageBoxRecorder boxes;
  // A list without its window cannot delete its rows.
  CListSensorsqv detached;
  CMEGDataqv data;
  buildDataset(data);
  detached.m_pMEGData = &data;
  EXPECT_EQ(detached.refillItems(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Remove list item error"));
  EXPECT_EQ(boxes.types()[0] & MB_TYPEMASK, static_cast<UINT>(MB_OK));
  EXPECT_EQ(detached.m_pTrial, nullptr);

  // A dataset without trials.
  CDlgMEGChannelManager dlg;
  ASSERT_TRUE(dlg.Create(CDlgMEGChannelManager::IDD, nullptr));
  CMEGDataqv none;
  dlg.m_pMEGData = &none;
  boxes.clear();
  EXPECT_EQ(dlg.updateCurrentChannel(), 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Data error: sample0 channel:0!"));
  EXPECT_EQ(dlg.m_listSensor.refillItems(), 0);
  EXPECT_EQ(testsupport::rowsOf(dlg, CDlgMEGChannelManager::IDC_SENSOR_LIST), 0);

  // A trial without samples is reported, and its channels are still listed.
  CMEGDataqv empty;
  ASSERT_EQ(empty.initMEGData(1, 2, 0), 1);
  for (int c = 0; c < 2; ++c) empty.getMDTrial(0)->getChannel(c)->initSensorInfo(CMEGSensor::hwSquid, 100, 0, 0, 1, 1, 1, 0);
  empty.checkInitChnlParam(empty.getMDTrial(0));
  dlg.m_pMEGData = &empty;
  boxes.clear();
  EXPECT_EQ(dlg.updateCurrentChannel(), 1);
  EXPECT_EQ(boxes.last(), CString("Data error: sample0 channel:2!"));
  EXPECT_EQ(testsupport::rowsOf(dlg, CDlgMEGChannelManager::IDC_SENSOR_LIST), 2);
}
