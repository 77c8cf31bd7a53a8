// The EEG channel manager driven as a user would on a small dataset: the electrode list and its
// filters, row selection, applying edits, the standard position check, removing blanks from
// channel names, bad input, resizing and hiding.
#include "dataset/dialogs/DlgEegChannelManager.h"

#include "afxui/FrameInput.h"
#include "dataset/dialogs/DlgEegElectrodeSetup.h"
#include "dataset/dialogs/tests/EegTestDataset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using D = CDlgEegChannelManager;
using eegtest::channel;
using eegtest::ChannelSpec;
using eegtest::electrode;
using testsupport::cellOf;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::clickListRow;
using testsupport::MessageBoxRecorder;
using testsupport::rowsOf;
using testsupport::textOf;
using testsupport::typeInto;

// Drives the EEG channel manager with clicks, typed text and window messages and checks that list,
// fields, trial and message boxes agree. The fixture builds a small dataset, creates the dialog
// hidden and then shows it, so its tests begin with six unfiltered rows and channel 0 current. row
// and names read the list back as text, and command sends a command straight to the dialog. Tests
// that need another dataset, or a list without a control, build their own objects. A
// MessageBoxRecorder is set up before the action whose boxes it is to record.
std::vector<CString> row(CDialog& dlg, int r) {
  std::vector<CString> cells;
  for (int c = 0; c < 7; ++c) cells.push_back(cellOf(dlg, D::IDC_ELECTRODE_LIST, r, c));
  return cells;
}

// Comparing the names as one vector checks which channels a filter let through and also their
// order.
std::vector<CString> names(CDialog& dlg) {
  std::vector<CString> out;
  for (int r = 0; r < rowsOf(dlg, D::IDC_ELECTRODE_LIST); ++r) out.push_back(cellOf(dlg, D::IDC_ELECTRODE_LIST, r, 1));
  return out;
}

// BN_CLICKED is 0 and so is the last argument, which is the form a menu choice takes; the handler
// is thus tested without opening the menu.
void command(CWnd& dlg, UINT id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// The manager as the dataset shows it: made hidden on the first request, then given the
// dataset, shown and updated.
class EegChannelManager : public ::testing::Test {
 protected:
  void SetUp() override { make(eegtest::standardChannels()); }
  void make(const std::vector<ChannelSpec>& specs) {
    eegtest::makeDataset(data, dir, specs);
    // A failed Create leaves make here, before show uses the window.
    ASSERT_TRUE(dlg.Create(D::IDD));
    EXPECT_FALSE(dlg.IsWindowVisible());
    show();
  }
  // The dataset pointer goes in first, so that the update has a trial to list. Tests that hide the
  // window call this again to bring it back.
  void show() {
    dlg.m_pDataset = &data;
    dlg.ShowWindow(SW_SHOW);
    EXPECT_EQ(dlg.updateCurrentChannel(), 1);
  }
  testsupport::TempDir dir;
  // Members are destroyed in reverse order: the dialog goes before the dataset it points to, and
  // the dataset before the folder that holds its files.
  CMEGDataqv data;
  CDlgEegChannelManager dlg;
};

TEST_F(EegChannelManager, TheFirstShowClearsEveryFilterAndListsEveryChannel) {
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("EEG Channel Parameters"));
  EXPECT_EQ(afxui::iconResourceId(dlg.GetIcon(TRUE)), 16002u);
  for (int box : {D::IDC_EEG_ONLY, D::IDC_EEG_SENSOR, D::IDC_VISIBLE, D::IDC_IEEG, D::IDC_SEEG})
    EXPECT_EQ(checkOf(dlg, box), BST_UNCHECKED) << box;
  EXPECT_EQ(afxui::input::columnHeadings(dlg, D::IDC_ELECTRODE_LIST),
            (std::vector<CString>{"Index", "Name", "X(mm)", "Y(mm)", "Z(mm)", "Impedance", "Type"}));
  for (int c = 0; c < 7; ++c) EXPECT_EQ(dlg.m_listElectrode.GetColumnWidth(c), 86) << c;
  EXPECT_EQ(dlg.m_listElectrode.GetExtendedStyle(),
            LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE);
  for (int type : {LVSIL_NORMAL, LVSIL_SMALL}) {
    CImageList* images = dlg.m_listElectrode.GetImageList(type);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetImageCount(), 1);
    EXPECT_EQ(images->iconIdAt(0), 16002u);
  }
  ASSERT_EQ(rowsOf(dlg, D::IDC_ELECTRODE_LIST), 6);
  // The index cell counts rows from 1 and names the channel from 0, or from 1 without electrode.
  EXPECT_EQ(row(dlg, 0), (std::vector<CString>{"1(0)", "Fp1", "1.0000", "2.0000", "3.0000", "5.0000", "EEG"}));
  EXPECT_EQ(row(dlg, 1), (std::vector<CString>{"2(2)", "MEG1", "0.0000", "0.0000", "0.0000", "0.0000", "MEG"}));
  // MEG1 is channel 1 without an electrode, which gives 1 + 1 = 2 in the brackets; VEOG is channel
  // 2 with one, so both rows show a 2 there.
  EXPECT_EQ(row(dlg, 2), (std::vector<CString>{"3(2)", "VEOG", "-4.0000", "5.5000", "6.0000", "7.0000", "EOG"}));
  // Cz is an EEG channel without an electrode: its number becomes 5 + 1 = 6, and position and
  // impedance read zero.
  EXPECT_EQ(row(dlg, 5), (std::vector<CString>{"6(6)", "Cz", "0.0000", "0.0000", "0.0000", "0.0000", "EEG"}));
  // With nothing filtered, the row stored in each channel equals the channel's own index.
  for (int c = 0; c < 6; ++c) EXPECT_EQ(channel(data, c)->eegListIndex, c);
  // The current channel's values fill the fields.
  EXPECT_EQ(dlg.m_listElectrode.m_nCurrentChannel, 0);
  EXPECT_EQ(textOf(dlg, D::IDC_NAME), CString("Fp1"));
  // The fields show 1 where the list cell shows 1.0000, as the four decimals belong to the list.
  EXPECT_EQ(textOf(dlg, D::IDC_POS_X), CString("1"));
  EXPECT_EQ(textOf(dlg, D::IDC_POS_Z), CString("3"));
  EXPECT_EQ(textOf(dlg, D::IDC_IMPEDANCE), CString("5"));
  // The menu of the window.
  const afxui::MenuTemplate* menu = afxui::findMenuTemplate(D::IDR_MENU);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->items.size(), 2u);
  EXPECT_STREQ(menu->items[0].text, "File");
  // The blank at the end is part of the menu text.
  EXPECT_STREQ(menu->items[1].items.back().text, "Remove Space in Channel Name ");
}

TEST_F(EegChannelManager, EegOnlyFiltersByTypeAndLeavesTheOtherFiltersAsTheyWere) {
  // A box ticked without its command does not reach the list until an apply.
  dlg.CheckDlgButton(D::IDC_SEEG, BST_CHECKED);
  clickButton(dlg, D::IDC_EEG_ONLY);
  EXPECT_EQ(dlg.m_listElectrode.m_nFilterEegOnly, 1);
  EXPECT_EQ(dlg.m_listElectrode.m_nFilterSeeg, 0);
  // EOG, iEEG and SEEG channels pass this filter too; MEG1 is the one channel it drops.
  EXPECT_EQ(names(dlg), (std::vector<CString>{"Fp1", "VEOG", "iE1", "SE1", "Cz"}));
  // An unlisted channel stores row -1, and the channels after it move up: VEOG goes from row 2 to
  // row 1.
  EXPECT_EQ(channel(data, 1)->eegListIndex, -1);
  EXPECT_EQ(channel(data, 2)->eegListIndex, 1);
  // The first number follows the new row, while the second still names channel 2.
  EXPECT_EQ(cellOf(dlg, D::IDC_ELECTRODE_LIST, 1, 0), CString("2(2)"));
}

TEST_F(EegChannelManager, EachKindFilterListsOnlyItsChannels) {
  // Channel 2 is VEOG. Hidden in all trials, it has to be missing under the visible filter.
  data.setShowChnl4Alltrials(2, 0);
  struct Case {
    int box;
    std::vector<CString> listed;
  } cases[] = {
      {D::IDC_EEG_SENSOR, {"Fp1", "Cz"}},
      {D::IDC_VISIBLE, {"Fp1", "MEG1", "iE1", "SE1", "Cz"}},
      {D::IDC_IEEG, {"iE1"}},
      {D::IDC_SEEG, {"SE1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    MessageBoxRecorder boxes;
    clickButton(dlg, c.box);
    EXPECT_EQ(names(dlg), c.listed);
    EXPECT_EQ(boxes.count(), 0u);
    // The second click clears the box, so the next case starts without a filter. Six rows, the
    // hidden VEOG among them, show that the hidden flag counts only while its filter is on.
    clickButton(dlg, c.box);
    EXPECT_EQ(rowsOf(dlg, D::IDC_ELECTRODE_LIST), 6);
  }
}

TEST_F(EegChannelManager, FiltersThatListNothingSaySo) {
  MessageBoxRecorder boxes;
  dlg.CheckDlgButton(D::IDC_IEEG, BST_CHECKED);
  // Unlike a click on the EEG-only box, this one takes in the iEEG box ticked above as well. The
  // filters add up, and no channel is both iEEG and SEEG, so nothing is left.
  clickButton(dlg, D::IDC_SEEG);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"No EEG channel/electrode!?"});
  EXPECT_EQ(rowsOf(dlg, D::IDC_ELECTRODE_LIST), 0);
}

TEST_F(EegChannelManager, TheCurrentChannelStaysAmongTheListedOnes) {
  clickListRow(dlg, D::IDC_ELECTRODE_LIST, 5);  // Cz
  EXPECT_EQ(dlg.m_listElectrode.m_nCurrentChannel, 5);
  // Only iEEG is listed: the current channel goes back to it, in the trial too.
  clickButton(dlg, D::IDC_IEEG);
  // iE1, channel 3, is the single listed row and so both the first and the last listed channel;
  // the 5 chosen above falls back to it.
  EXPECT_EQ(dlg.m_listElectrode.m_nCurrentChannel, 3);
  EXPECT_EQ(data.getCurrentTrialPt()->getChannelArray().current(), 3);
}

TEST_F(EegChannelManager, SelectingARowShowsThatChannelsElectrode) {
  clickListRow(dlg, D::IDC_ELECTRODE_LIST, 2);
  EXPECT_EQ(data.getCurrentTrialPt()->getChannelArray().current(), 2);
  EXPECT_EQ(dlg.m_listElectrode.m_nCurrentChannel, 2);
  EXPECT_EQ(textOf(dlg, D::IDC_NAME), CString("VEOG"));
  EXPECT_EQ(textOf(dlg, D::IDC_POS_X), CString("-4"));
  EXPECT_EQ(textOf(dlg, D::IDC_POS_Y), CString("5.5"));
  EXPECT_EQ(textOf(dlg, D::IDC_IMPEDANCE), CString("7"));
  // A channel without electrode becomes current but leaves the fields alone.
  clickListRow(dlg, D::IDC_ELECTRODE_LIST, 5);
  EXPECT_EQ(data.getCurrentTrialPt()->getChannelArray().current(), 5);
  EXPECT_EQ(textOf(dlg, D::IDC_NAME), CString("VEOG"));
}

// The dialog calls a plain function pointer, which cannot carry a test object, so the calls are
// collected in a global that the test clears first.
std::vector<std::pair<int, int>> g_eegNotified;
int recordEegSelection(int channel, int second) {
  g_eegNotified.emplace_back(channel, second);
  return 1;
}

// The document's notification hears of each channel a row chooses, electrode or not; filtered
// rows map to their channels.
TEST_F(EegChannelManager, SelectingARowNotifiesTheChosenChannel) {
  g_eegNotified.clear();
  dlg.m_pfnChannelSelected = &recordEegSelection;
  clickListRow(dlg, D::IDC_ELECTRODE_LIST, 2);
  clickListRow(dlg, D::IDC_ELECTRODE_LIST, 5);
  clickButton(dlg, D::IDC_EEG_ONLY);  // MEG1 (channel 1) is no longer listed
  clickListRow(dlg, D::IDC_ELECTRODE_LIST, 1);
  // Row 1 of the filtered list is VEOG, so the third call names channel 2 and not 1. The second
  // argument is -1 in all three.
  EXPECT_EQ(g_eegNotified, (std::vector<std::pair<int, int>>{{2, -1}, {5, -1}, {2, -1}}));
  // A row losing its selection tells nothing.
  NMLISTVIEW change;
  change.hdr.idFrom = D::IDC_ELECTRODE_LIST;
  change.hdr.code = LVN_ITEMCHANGED;
  change.iItem = 0;
  change.uChanged = LVIF_STATE;
  // Selected before and not after: this is the message of a row that loses its selection.
  change.uOldState = LVIS_SELECTED;
  change.uNewState = 0;
  dlg.SendMessage(WM_NOTIFY, D::IDC_ELECTRODE_LIST, reinterpret_cast<LPARAM>(&change));
  EXPECT_EQ(g_eegNotified.size(), 3u);
  dlg.m_pfnChannelSelected = nullptr;
}

TEST_F(EegChannelManager, ARowLosingItsSelectionOrFocusChoosesNoChannel) {
  clickListRow(dlg, D::IDC_ELECTRODE_LIST, 2);
  ASSERT_EQ(textOf(dlg, D::IDC_NAME), CString("VEOG"));
  // Three changes that select nothing new: selection and focus both go, focus alone arrives, and a
  // row already selected stays selected.
  for (const auto& [oldState, newState] :
       {std::pair<UINT, UINT>{LVIS_SELECTED | LVIS_FOCUSED, 0}, {0, LVIS_FOCUSED}, {LVIS_SELECTED, LVIS_SELECTED}}) {
    NMLISTVIEW change;
    change.hdr.idFrom = D::IDC_ELECTRODE_LIST;
    change.hdr.code = LVN_ITEMCHANGED;
    // The message names row 0 while channel 2 is current. Were it taken for a choice, the current
    // channel would become 0 and the name field would read Fp1.
    change.iItem = 0;
    change.uChanged = LVIF_STATE;
    change.uOldState = oldState;
    change.uNewState = newState;
    dlg.SendMessage(WM_NOTIFY, D::IDC_ELECTRODE_LIST, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(data.getCurrentTrialPt()->getChannelArray().current(), 2) << oldState << " " << newState;
    EXPECT_EQ(dlg.m_listElectrode.m_nCurrentChannel, 2);
    EXPECT_EQ(textOf(dlg, D::IDC_NAME), CString("VEOG"));
  }
  // Selected by the user, row 0 is taken.
  clickListRow(dlg, D::IDC_ELECTRODE_LIST, 0);
  EXPECT_EQ(textOf(dlg, D::IDC_NAME), CString("Fp1"));
}

TEST_F(EegChannelManager, ApplyWritesTheFieldsIntoTheCurrentChannelAndItsElectrode) {
  // Nothing is filtered, so row 3 is channel 3, iE1.
  clickListRow(dlg, D::IDC_ELECTRODE_LIST, 3);
  typeInto(dlg, D::IDC_NAME, "iE7");
  typeInto(dlg, D::IDC_POS_X, "1.25");
  typeInto(dlg, D::IDC_POS_Y, "-2");
  typeInto(dlg, D::IDC_POS_Z, "8");
  typeInto(dlg, D::IDC_IMPEDANCE, "42.5");
  clickButton(dlg, D::IDC_APPLY);
  // The name is kept twice, in the channel and in its electrode, and an apply has to write both.
  EXPECT_EQ(channel(data, 3)->getSensorTypeName(), CString("iE7"));
  const CEEGelectrodeqv* e = electrode(data, 3);
  EXPECT_EQ(e->electrodeName, CString("iE7"));
  EXPECT_DOUBLE_EQ(e->position[0], 1.25);
  EXPECT_DOUBLE_EQ(e->position[1], -2.0);
  EXPECT_DOUBLE_EQ(e->position[2], 8.0);
  EXPECT_DOUBLE_EQ(e->impedance, 42.5);
  // The row shows the new values without an update being asked for, and its type is still iEEG:
  // the apply changes the name, position and impedance but not the type.
  EXPECT_EQ(row(dlg, 3), (std::vector<CString>{"4(3)", "iE7", "1.2500", "-2.0000", "8.0000", "42.5000", "iEEG"}));
  // The other channels are untouched.
  EXPECT_DOUBLE_EQ(electrode(data, 0)->position[0], 1.0);
}

TEST_F(EegChannelManager, AFieldThatIsNoNumberGetsTheStandardMessageAndNothingIsWritten) {
  typeInto(dlg, D::IDC_NAME, "Renamed");
  typeInto(dlg, D::IDC_POS_Y, "abc");
  MessageBoxRecorder boxes;
  clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Please enter a number."});
  // The focus goes to the field that could not be read, ready for the user to correct it.
  EXPECT_EQ(testsupport::focusOf(dlg), D::IDC_POS_Y);
  // The typed name was valid, yet it is not written either: one bad field stops the apply before
  // anything reaches the channel or its electrode.
  EXPECT_EQ(channel(data, 0)->getSensorTypeName(), CString("Fp1"));
  EXPECT_DOUBLE_EQ(electrode(data, 0)->position[1], 2.0);
}

TEST_F(EegChannelManager, CheckStandardTakesTheCapPositionsAndNamesTheUnmatched) {
  MessageBoxRecorder boxes;
  // Cz has no electrode. Left as an EEG channel, it would end the walk without a refill, as the
  // next test shows, and the refill checked at the end would not take place.
  channel(data, 5)->setChannelType(600);  // no EEG channel: the walk passes it
  clickButton(dlg, D::IDC_CHECK_STANDARD);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Cannot find standard position for iE1 ",
                                                 "Cannot find standard position for SE1 "}));
  const CEEGelectrodeqv* fp1 = electrode(data, 0);
  // The standard position replaces the 1, 2, 3 that the dataset gave Fp1.
  EXPECT_DOUBLE_EQ(fp1->position[0], 30.0);
  EXPECT_DOUBLE_EQ(fp1->position[1], 70.84885);
  EXPECT_DOUBLE_EQ(fp1->position[2], -104.70795);
  EXPECT_EQ(channel(data, 0)->getChannelType(), 302);
  // Unmatched electrodes keep their positions and their channels their types.
  EXPECT_DOUBLE_EQ(electrode(data, 3)->position[0], 10.0);
  EXPECT_EQ(channel(data, 3)->getChannelType(), 340);
  // The list was refilled.
  EXPECT_EQ(cellOf(dlg, D::IDC_ELECTRODE_LIST, 0, 2), CString("30.0000"));
}

TEST(EegChannelManagerCheckStandard, AnEegChannelWithoutElectrodeStopsTheWalkWithoutARefill) {
  testsupport::TempDir dir;
  CMEGDataqv data;
  // Cz comes first and has no electrode, so the walk ends before it reaches Fp1, which does have a
  // standard position.
  eegtest::makeDataset(data, dir, {{"Cz", 302, "EEG", false}, {"Fp1", 302, "EEG", true, 1, 2, 3, 5}});
  CDlgEegChannelManager dlg;
  ASSERT_TRUE(dlg.Create(D::IDD));
  dlg.m_pDataset = &data;
  dlg.updateCurrentChannel();
  // This makes the list out of date on purpose: the old name still standing in row 1 at the end
  // shows that no refill ran.
  channel(data, 1)->setChannelName("Renamed behind the list", false);
  MessageBoxRecorder boxes;
  clickButton(dlg, D::IDC_CHECK_STANDARD);
  EXPECT_EQ(boxes.count(), 0u);
  // Still the X from the dataset; a match would have made it 30.
  EXPECT_DOUBLE_EQ(electrode(data, 1)->position[0], 1.0);
  EXPECT_EQ(cellOf(dlg, D::IDC_ELECTRODE_LIST, 1, 1), CString("Fp1"));
}

TEST_F(EegChannelManager, RemovingSpacesAsksWhetherForAllTrials) {
  channel(data, 2)->setChannelName(" VEOG  ", false);
  MessageBoxRecorder boxes(IDNO);
  command(dlg, D::IDM_REMOVE_SPACE);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Working on all Trials?"});
  EXPECT_EQ(boxes.types(), std::vector<UINT>{MB_YESNO});
  // Answering No does not cancel the command: the channel of the current trial still loses its
  // blanks at both ends.
  EXPECT_EQ(channel(data, 2)->getSensorTypeName(), CString("VEOG"));
  EXPECT_EQ(cellOf(dlg, D::IDC_ELECTRODE_LIST, 2, 1), CString("VEOG"));
}

TEST_F(EegChannelManager, OkCancelEnterAndTheCloseBoxOnlyHideTheWindow) {
  // The four ways are the OK command, Escape, Enter in an edit and the close box. The window is
  // shown again after each, so the next one starts from a visible window.
  for (int how = 0; how < 4; ++how) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(dlg.IsWindowVisible());
    if (how == 0) dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    if (how == 1) {
      ASSERT_TRUE(afxui::input::pressEscape(dlg));
    }
    if (how == 2) {
      // Enter in an edit: no push button has the focus, so the dialog gets IDOK.
      dlg.GetDlgItem(D::IDC_NAME)->SetFocus();
      ASSERT_TRUE(afxui::input::pressEnter(dlg));
    }
    if (how == 3) {
      ASSERT_TRUE(afxui::input::closeBox(dlg));
    }
    EXPECT_FALSE(dlg.IsWindowVisible());
    // The handle has to stay valid, since show brings back the same window without creating it
    // again.
    ASSERT_TRUE(::IsWindow(dlg.m_hWnd));
    show();
    EXPECT_EQ(rowsOf(dlg, D::IDC_ELECTRODE_LIST), 6);
  }
}

TEST_F(EegChannelManager, ResizingKeepsTheListTenPixelsInsideTheClientArea) {
  CRect before;
  dlg.m_listElectrode.GetWindowRect(&before);
  // GetWindowRect gives screen coordinates; in client coordinates the corner can be compared with
  // the one measured after each resize.
  dlg.ScreenToClient(&before);
  // The second size is smaller than the first, so the list has to shrink as well as grow into its
  // place.
  for (CSize size : {CSize(900, 500), CSize(400, 200)}) {
    testsupport::resizeClient(dlg, size.cx, size.cy);
    CRect r;
    dlg.m_listElectrode.GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    EXPECT_EQ(r.left, before.left);
    EXPECT_EQ(r.top, before.top);
    // A client width of 900 puts the right edge at 890, and one of 400 puts it at 390.
    EXPECT_EQ(r.right, size.cx - 10);
    EXPECT_EQ(r.bottom, size.cy - 10);
  }
}

TEST_F(EegChannelManager, RowsOfATrialTheDatasetHasReleasedAreIgnored) {
  // The dataset writes its trials back to their files and frees them; the list still shows the
  // rows of trial 0.
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
  // Makes sure that trial 0 is really gone; with it still loaded, the rest would test an ordinary
  // click.
  ASSERT_EQ(data.getMDTrial(0), nullptr);
  clickListRow(dlg, D::IDC_ELECTRODE_LIST, 2);
  // Row 2 is VEOG, so a click that was acted on would have changed the name.
  EXPECT_EQ(textOf(dlg, D::IDC_NAME), CString("Fp1"));
  typeInto(dlg, D::IDC_NAME, "Other");
  MessageBoxRecorder boxes;
  clickButton(dlg, D::IDC_APPLY);
  // The refill after the apply finds no loaded trial.
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Data error: sample0 channel:0!"});
  // Update shows the trial the dataset holds again; nothing was written into the freed one.
  ASSERT_NE(data.getTrialqv(0), nullptr);
  EXPECT_EQ(channel(data, 0)->getSensorTypeName(), CString("Fp1"));
  clickButton(dlg, D::IDC_UPDATE);
  EXPECT_EQ(rowsOf(dlg, D::IDC_ELECTRODE_LIST), 6);
  // The list has to hold the trial loaded since, not its old pointer to the freed one.
  EXPECT_EQ(dlg.m_listElectrode.m_pTrial, data.getCurrentTrialPt());
  EXPECT_EQ(textOf(dlg, D::IDC_NAME), CString("Fp1"));
}

TEST(ElectrodeList, RefillFailuresAreReported) {
  {
    testsupport::TempDir dir;
    CMEGDataqv data;
    eegtest::makeDataset(data, dir, eegtest::standardChannels());
    CListElectrodeqv list;  // no control: its rows cannot be deleted
    list.m_pDataset = &data;
    MessageBoxRecorder boxes;
    EXPECT_EQ(list.refillItems(), 0);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{"Remove list item error"});
  }
  {
    // A dataset without trials.
    CMEGDataqv empty;
    // Here the control exists, so its rows can be deleted and the refill gets as far as the
    // missing trial.
    CDlgEegChannelManager dlg;
    ASSERT_TRUE(dlg.Create(D::IDD));
    // Set on the list itself, so the refill called below is the one whose message is recorded.
    dlg.m_listElectrode.m_pDataset = &empty;
    MessageBoxRecorder boxes;
    EXPECT_EQ(dlg.m_listElectrode.refillItems(), 0);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{"Data error: sample0 channel:0!"});
  }
}

}  // namespace

TEST_F(EegChannelManager, ElectrodeFileCommandsGoThroughTheDataset) {
  MessageBoxRecorder boxes;
  testsupport::FileDialogScript dialogs;
  const CString file = dir.file("caps.epos");
  // The path is queued before the command, because the command opens the file dialog and takes its
  // answer from the script. Each command uses up one answer, so the path is queued again for the
  // next.
  dialogs.choose(file);
  command(dlg, D::IDM_SAVE_ELECTRODES);
  ASSERT_TRUE(std::filesystem::exists(file.toUtf8()));

  // A changed position comes back from the file, in the current trial or in every trial.
  CEEGelectrodeqv* fp1 = data.getTrialqv(-1)->getChannel(0)->getEegElectrode(0);
  fp1->position[0] = 99.0;
  dialogs.choose(file);
  command(dlg, D::IDM_OPEN_ELECTRODES_CURRENT);
  // The electrode is fetched anew and not read through fp1, since loading the file may have
  // replaced the object.
  EXPECT_EQ(data.getTrialqv(-1)->getChannel(0)->getEegElectrode(0)->position[0], 1.0);

  // The 77 sits in trial 1, so the loop below passes only if the command reaches that trial too.
  data.getTrialqv(1)->getChannel(0)->getEegElectrode(0)->position[0] = 77.0;
  dialogs.choose(file);
  command(dlg, D::IDM_OPEN_ELECTRODES_ALL);
  for (int t = 0; t < 2; ++t)
    EXPECT_EQ(data.getTrialqv(t)->getChannel(0)->getEegElectrode(0)->position[0], 1.0) << t;
}

TEST_F(EegChannelManager, TheMenuBarIsShownAndEachItemRunsAsTheUserChoosesIt) {
  ASSERT_NE(dlg.GetMenu(), nullptr);
  struct Entry {
    UINT id;
    const char* text;  // null: a separator
  };
  const std::vector<Entry> file = {{D::IDM_SAVE_ELECTRODES, "Save  Electrode File (Current Trial)"},
                                   {D::IDM_OPEN_ELECTRODES_CURRENT, "Open Electrode File to Current Trial"},
                                   {0, nullptr},
                                   {D::IDM_OPEN_ELECTRODES_ALL, "Open Electrode File to All Trials"},
                                   {0, nullptr},
                                   {D::IDM_IMPORT_POSITIONS, "Import Electrode Position (Name XYZ)"}};
  const std::vector<Entry> edit = {{D::IDM_EDIT, "Edit"},
                                   {D::IDM_GOOD, "Good"},
                                   {D::IDM_SHOW, "Show"},
                                   {0, nullptr},
                                   {D::IDM_DYNAMIC_UPDATE, "Dynamic Update Setup Dialog"},
                                   {0, nullptr},
                                   {D::IDM_REMOVE_SPACE, "Remove Space in Channel Name "}};
  // The index is the menu's position in the menu bar: 0 is File, 1 is Edit.
  const std::vector<Entry>* menus[] = {&file, &edit};
  for (int m = 0; m < 2; ++m) {
    const std::vector<afxui::PopupMenuEntry> shown = afxui::input::openMenu(dlg, m);
    // The sizes must agree before the loop, which uses the index of a shown entry to reach the
    // expected one.
    ASSERT_EQ(shown.size(), menus[m]->size()) << m;
    for (size_t i = 0; i < shown.size(); ++i) {
      const Entry& want = (*menus[m])[i];
      EXPECT_EQ(shown[i].separator, want.text == nullptr) << m << " " << i;
      // A separator has no text or command to compare, so the check ends here for it.
      if (!want.text) continue;
      EXPECT_EQ(shown[i].id, want.id) << want.text;
      EXPECT_EQ(shown[i].text, CString(want.text));
      EXPECT_TRUE(shown[i].enabled) << want.text;
    }
  }

  // The file commands go through the dataset: a saved file comes back into the current trial.
  MessageBoxRecorder boxes;
  testsupport::FileDialogScript dialogs;
  const CString saved = dir.file("menu.epos");
  dialogs.choose(saved);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dlg, D::IDM_SAVE_ELECTRODES));
  ASSERT_TRUE(std::filesystem::exists(saved.toUtf8()));
  // Spoils the position after saving, so that the 1.0 below can only have come from the file.
  electrode(data, 0)->position[0] = 99.0;
  dialogs.choose(saved);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dlg, D::IDM_OPEN_ELECTRODES_CURRENT));
  EXPECT_EQ(electrode(data, 0)->position[0], 1.0);
  data.getTrialqv(1)->getChannel(0)->getEegElectrode(0)->position[0] = 77.0;
  dialogs.choose(saved);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dlg, D::IDM_OPEN_ELECTRODES_ALL));
  EXPECT_EQ(data.getTrialqv(1)->getChannel(0)->getEegElectrode(0)->position[0], 1.0);

  // Import, Good and Show do nothing.
  const std::vector<CString> listed = names(dlg);
  for (UINT id : {D::IDM_IMPORT_POSITIONS, D::IDM_GOOD, D::IDM_SHOW}) {
    EXPECT_TRUE(afxui::input::chooseMenuCommand(dlg, id)) << id;
    EXPECT_EQ(names(dlg), listed) << id;
    EXPECT_TRUE(data.isShowChnl4Alltrials(0)) << id;
  }

  // Dynamic update toggles; Edit opens the electrode setup on the current channel.
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dlg, D::IDM_DYNAMIC_UPDATE));
  // Dynamic update is on at the start: the first choice turns it off and the second turns it on
  // again.
  EXPECT_EQ(dlg.m_nDynamicUpdate, 0);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dlg, D::IDM_DYNAMIC_UPDATE));
  EXPECT_EQ(dlg.m_nDynamicUpdate, 1);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dlg, D::IDM_EDIT));
  // Ends the test on null, because the next two checks use the pointer.
  ASSERT_NE(dlg.m_pElectrodeSetup, nullptr);
  EXPECT_TRUE(dlg.m_pElectrodeSetup->IsWindowVisible());
  // No row was selected in this test, so the current channel is still 0, Fp1.
  EXPECT_EQ(textOf(*dlg.m_pElectrodeSetup, CDlgEegElectrodeSetup::IDC_ELECTRODE_NAME), CString("Fp1"));

  // Removing blanks asks first.
  channel(data, 2)->setChannelName(" VEOG ", false);
  // The recorder has been in place since the file commands; the answer No is set just before the
  // command that asks.
  boxes.answer(IDNO);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(dlg, D::IDM_REMOVE_SPACE));
  // The last text is enough here, as the recorder also covers the commands run before this one.
  EXPECT_EQ(boxes.last(), CString("Working on all Trials?"));
  EXPECT_EQ(channel(data, 2)->getSensorTypeName(), CString("VEOG"));
}
