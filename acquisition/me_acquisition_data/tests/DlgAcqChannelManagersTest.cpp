// The EEG and MEG channel managers driven by control id as the user would: the rows and filters,
// picking, applying, the standard cap positions, the menus and the refusals while acquiring.
#include "acquisition/me_acquisition_data/DlgAcqEegManager.h"
#include "acquisition/me_acquisition_data/DlgAcqMEGManager.h"

#include "acquisition/me_acquisition_data/DlgAcqElectrodeSetup.h"
#include "acquisition/me_acquisition_data/DlgAcqMagsensorSetup.h"
#include "acquisition/me_acquisition_data/tests/DataSetFixture.h"
#include "afxui/Menu.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using testsupport::cellOf;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::clickListRow;
using testsupport::rowsOf;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;
using E = CDlgAcqEegManager;
using M = CDlgAcqMEGManager;

// Samples given to the channels of both rigs, since a channel without samples makes the managers
// report a data error on opening.
const std::vector<double> kSamples = {1, 2, 3};

// Sends a command with notification code 0 and no control handle, the form in which a menu choice
// arrives. This reaches handlers that have no button.
void command(CWnd& dlg, UINT id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// Reads the cells from the list control as it stands, so the result reflects the latest fill and
// is empty when there are no rows.
std::vector<CString> columnOf(CWnd& dlg, int list, int c) {
  std::vector<CString> cells;
  for (int r = 0; r < rowsOf(dlg, list); ++r) cells.push_back(cellOf(dlg, list, r, c));
  return cells;
}

// Sets the type name separately because the managers show it as text in their lists, while the
// filters go by the numeric kind.
CMeAcgChannelqv* addChannel(CMeAcqTrialqv& t, int kind, const char* name, const char* typeName) {
  CMeAcgChannelqv* c = trialtest::add(t, kind, name, kSamples);
  c->channelTypeName = typeName;
  return c;
}

// A data set of one trial: an EEG electrode (302), a trigger line (600), an SEEG contact (350)
// and an iEEG contact (340), the last three without the first's electrode position.
struct EegRig {
  // The channels are added before checkInitChnlParam, and the tests afterwards use flags such as
  // showChnl by channel index. A test that renames channels or removes an electrode does so before
  // open(), so that the first fill already sees it.
  EegRig() {
    datasettest::makeSlots(data, 1);
    trial = datasettest::putTrial(data, 0);
    CEEGelectrodeqv* e = trialtest::placeElectrode(addChannel(*trial, 302, "Fp1", "EEG"), 1, 2, 3);
    e->impedance = 5;
    addChannel(*trial, 600, "Trig", "Bio");
    trialtest::placeElectrode(addChannel(*trial, 350, "S1", "sEEG"), 7, 8, 9);
    trialtest::placeElectrode(addChannel(*trial, 340, "G1", "ECoG/iEEG"), 0, 0, 0);
    data.checkInitChnlParam(trial);
    trial->currentChannel = 0;
  }
  // May return null when opening fails, so the tests check the result before using it.
  E* open() {
    EXPECT_EQ(data.showEEGChannelManagers(nullptr, nullptr, 0), 1);
    return data.eegManagerDlg;
  }
  CMeAcgChannelqv* channel(int i) const { return trial->channels[i]; }
  // Meant for channels 0, 2 and 3, which were given electrodes; the trigger line on channel 1 has
  // none.
  CEEGelectrodeqv* electrode(int i) const { return channel(i)->getEegElectrode(0); }

  // Declared before data, so it is constructed first and destroyed last: message boxes are still
  // caught while the data set goes away. Questions are answered with Yes.
  testsupport::MessageBoxRecorder boxes{IDYES};
  CMeAcqDataqv data;
  CMeAcqTrialqv* trial = nullptr;
};

TEST(CDlgAcqEegManager, OpensWithEveryFilterClearAndListsEveryChannel) {
  EegRig rig;
  E* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(rig.boxes.count(), 0u);
  for (int id : {E::kIdEegOnly, E::kIdEegSensor, E::kIdVisible, E::kIdIeeg, E::kIdSeeg}) EXPECT_EQ(checkOf(*dlg, id), 0);
  // The first number is the 1-based row. The one in brackets is the 0-based channel index for
  // channels with an electrode, but the 1-based number for the trigger line. Therefore Trig (index
  // 1) and S1 (index 2) both show 2.
  EXPECT_EQ(columnOf(*dlg, E::kIdList, 0), (std::vector<CString>{"1(0)", "2(2)", "3(2)", "4(3)"}));
  EXPECT_EQ(columnOf(*dlg, E::kIdList, 1), (std::vector<CString>{"Fp1", "Trig", "S1", "G1"}));
  // The trigger line has no electrode: zero position and impedance, 1-based channel number.
  const std::vector<CString> first = {"1(0)", "Fp1", "1.0000", "2.0000", "3.0000", "5.0000", "EEG"};
  const std::vector<CString> trigger = {"2(2)", "Trig", "0.0000", "0.0000", "0.0000", "0.0000", "Bio"};
  for (int c = 0; c < 7; ++c) {
    EXPECT_EQ(cellOf(*dlg, E::kIdList, 0, c), first[c]) << c;
    EXPECT_EQ(cellOf(*dlg, E::kIdList, 1, c), trigger[c]) << c;
  }
  // Without a filter, row and channel index agree; with one, eegListNumber is what links them.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rig.channel(i)->eegListNumber, i);
  // The selection starts on the first listed channel, shown in the edits.
  EXPECT_EQ(rig.trial->currentChannel, 0);
  EXPECT_EQ(textOf(*dlg, E::kIdName), "Fp1");
  EXPECT_EQ(textOf(*dlg, E::kIdZ), "3");
  // A second opening shows the same window.
  EXPECT_EQ(rig.data.showEEGChannelManagers(nullptr, nullptr, 0), 1);
  EXPECT_EQ(rig.data.eegManagerDlg, dlg);
}

// Checked filters are combined with AND: "EEG only" leaves out the trigger line, "visible" leaves
// out S1, and both together leave Fp1 and G1.
TEST(CDlgAcqEegManager, FiltersChooseTheRows) {
  EegRig rig;
  E* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  // Hides S1 directly in the data; the open list notices it with the next fill.
  rig.data.showChnl[2] = 0;
  struct Case {
    std::vector<int> boxes;
    std::vector<CString> names;
  };
  const Case cases[] = {
      {{E::kIdEegOnly}, {"Fp1", "S1", "G1"}},
      {{E::kIdEegSensor}, {"Fp1"}},
      {{E::kIdVisible}, {"Fp1", "Trig", "G1"}},
      {{E::kIdSeeg}, {"S1"}},
      {{E::kIdIeeg}, {"G1"}},
      {{E::kIdEegOnly, E::kIdVisible}, {"Fp1", "G1"}},
  };
  const int all[] = {E::kIdEegOnly, E::kIdEegSensor, E::kIdVisible, E::kIdIeeg, E::kIdSeeg};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.boxes));
    for (int id : all) setChecked(*dlg, id, 0);
    for (int id : c.boxes) setChecked(*dlg, id, 1);
    // Each change of a box already refills the list, with combinations that belong to no case.
    // Clearing the records here leaves just the messages of the final Apply.
    rig.boxes.clear();
    clickButton(*dlg, E::kIdApply);
    EXPECT_EQ(columnOf(*dlg, E::kIdList, 1), c.names);
    EXPECT_EQ(rig.boxes.count(), 0u);
  }
  // A channel without a row gets -1; the selection stays within the listed channels (G1 was
  // selected by the iEEG filter and lies within Fp1 ... G1).
  EXPECT_EQ(rig.channel(1)->eegListNumber, -1);
  // G1 is channel 3 but sits in row 1, after Fp1.
  EXPECT_EQ(rig.channel(3)->eegListNumber, 1);
  EXPECT_EQ(rig.trial->currentChannel, 3);
  // S1 was the current channel under the sEEG filter. Its name shows that the applies did not
  // write the edits of another channel into it.
  EXPECT_EQ(rig.channel(2)->showName, "S1");
}

// No channel is of type 340 and 350 at once, so the two filters combined leave nothing. The first
// click alone still lists G1; the message comes with the second.
TEST(CDlgAcqEegManager, SeegAndIeegTogetherListNothingAndSaySo) {
  EegRig rig;
  E* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  setChecked(*dlg, E::kIdIeeg, 1);
  setChecked(*dlg, E::kIdSeeg, 1);
  EXPECT_EQ(rowsOf(*dlg, E::kIdList), 0);
  EXPECT_EQ(rig.boxes.last(), "No EEG channel/electrode!?");
}

TEST(CDlgAcqEegManager, AChannelWithoutSamplesIsADataErrorButStillListed) {
  EegRig rig;
  // Removes the samples before the window opens. The text then names 0 samples and the 4 channels
  // of the trial.
  rig.channel(0)->_cleanTimeDataC(true);
  ASSERT_NE(rig.open(), nullptr);
  EXPECT_EQ(rig.boxes.texts(), std::vector<CString>{"Data error: sample0 channel:4!"});
  EXPECT_EQ(rowsOf(*rig.data.eegManagerDlg, E::kIdList), 4);
}

TEST(CDlgAcqEegManager, PickingARowMakesItsChannelCurrentAndApplyWritesTheElectrode) {
  EegRig rig;
  E* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  // No filter is set, so row 2 is channel 2. The pick has to load the edits before anything is
  // typed, because Apply writes the edits as a whole.
  clickListRow(*dlg, E::kIdList, 2);
  EXPECT_EQ(rig.trial->currentChannel, 2);
  EXPECT_EQ(dlg->list.selectChannel, 2);
  EXPECT_EQ(textOf(*dlg, E::kIdName), "S1");
  EXPECT_EQ(textOf(*dlg, E::kIdX), "7");

  typeInto(*dlg, E::kIdName, "S2");
  typeInto(*dlg, E::kIdY, "-4.5");
  typeInto(*dlg, E::kIdImpedance, "12");
  clickButton(*dlg, E::kIdApply);
  EXPECT_EQ(rig.channel(2)->showName, "S2");
  EXPECT_EQ(rig.electrode(2)->electrodeName, "S2");
  EXPECT_DOUBLE_EQ(rig.electrode(2)->position[1], -4.5);
  EXPECT_DOUBLE_EQ(rig.electrode(2)->impedance, 12);
  // The list shows four decimals, whereas the edits show the number without padding, as the 7
  // above.
  EXPECT_EQ(cellOf(*dlg, E::kIdList, 2, 3), "-4.5000");
  EXPECT_EQ(cellOf(*dlg, E::kIdList, 2, 5), "12.0000");
}

// A number that does not parse stops the Apply before the electrode is changed: x stays 1.
TEST(CDlgAcqEegManager, RefusesEditsThatDoNotParseOrWhileAcquiring) {
  EegRig rig;
  E* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  typeInto(*dlg, E::kIdX, "1,5");
  clickButton(*dlg, E::kIdApply);
  EXPECT_EQ(rig.boxes.last(), "Please enter a number.");
  EXPECT_DOUBLE_EQ(rig.electrode(0)->position[0], 1);

  typeInto(*dlg, E::kIdX, "9");
  // The status is set directly, without a run. Apply, the standard check and the space removal are
  // each refused with one message, which makes three per status.
  for (AcqStatus s : {kAcqMonitoring, kAcqRecording}) {
    rig.boxes.clear();
    rig.data.acqStatus = s;
    clickButton(*dlg, E::kIdApply);
    clickButton(*dlg, E::kIdCheckStandard);
    command(*dlg, E::kIdRemoveSpace);
    ASSERT_EQ(rig.boxes.count(), 3u);
    for (const CString& text : rig.boxes.texts())
      EXPECT_EQ(text, "The data set is being acquired: stop the run before editing its channels!");
    EXPECT_DOUBLE_EQ(rig.electrode(0)->position[0], 1);
  }
  // The refused 9 is still in the edit, so the same Apply succeeds once the recording has ended.
  rig.data.acqStatus = kAcqRecordEnded;
  clickButton(*dlg, E::kIdApply);
  EXPECT_DOUBLE_EQ(rig.electrode(0)->position[0], 9);
}

// The unknown name lies between the two known ones, so the change of channel 3 shows that the loop
// went on. A1 turns from 340 into 301, while CP5 keeps 302, which is also its type in the table.
TEST(CDlgAcqEegManager, CheckStandardTakesCapPositionsAndGoesOnPastUnknownNames) {
  EegRig rig;
  rig.channel(0)->showName = "CP5";
  rig.channel(2)->showName = "Qq";
  rig.channel(3)->showName = "A1";
  E* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  clickButton(*dlg, E::kIdCheckStandard);
  EXPECT_EQ(rig.boxes.texts(), std::vector<CString>{"Cannot find standard position for Qq "});
  // CP5 and A1 take the cap's position and channel type; the unknown name keeps both.
  EXPECT_DOUBLE_EQ(rig.electrode(0)->position[0], 69.87549);
  EXPECT_DOUBLE_EQ(rig.electrode(0)->position[2], 42.55463);
  EXPECT_EQ(rig.channel(0)->channelType, 302);
  EXPECT_EQ(rig.channel(3)->channelType, 301);
  EXPECT_EQ(rig.electrode(3)->electrodeName, "A1");
  EXPECT_EQ(rig.channel(2)->channelType, 350);
  EXPECT_DOUBLE_EQ(rig.electrode(2)->position[0], 7);
  // The list is filled again with the new positions.
  EXPECT_EQ(cellOf(*dlg, E::kIdList, 0, 2), "69.8755");
}

// Apply writes the edits into the electrode, and a filter click does the same. Edits left over
// from before a change would therefore undo it: the old "1" in X would replace the cap position
// 69.87549.
TEST(CDlgAcqEegManager, AnApplyAfterOtherChangesNeverWritesOldEditsBack) {
  EegRig rig;
  rig.channel(0)->showName = "CP5";
  E* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(textOf(*dlg, E::kIdX), "1");
  // The cap position reaches the edits, so a filter click (an Apply) keeps it.
  clickButton(*dlg, E::kIdCheckStandard);
  // The edit holds all five decimals. With the list's rounded 69.8755 the next Apply would change
  // the stored position.
  EXPECT_EQ(textOf(*dlg, E::kIdX), "69.87549");
  setChecked(*dlg, E::kIdVisible, 1);
  EXPECT_DOUBLE_EQ(rig.electrode(0)->position[0], 69.87549);
  // So does what the electrode setup writes.
  command(*dlg, E::kIdEdit);
  ASSERT_NE(dlg->electrodeSetup, nullptr);
  typeInto(*dlg->electrodeSetup, CDlgAcqElectrodeSetup::kIdPosX, "-12");
  clickButton(*dlg->electrodeSetup, CDlgAcqElectrodeSetup::kIdApply);
  EXPECT_EQ(textOf(*dlg, E::kIdX), "-12");
  clickButton(*dlg, E::kIdApply);
  EXPECT_DOUBLE_EQ(rig.electrode(0)->position[0], -12);
  // A fill that moves the selection to another channel leaves the edits on theirs.
  setChecked(*dlg, E::kIdSeeg, 1);
  EXPECT_EQ(rig.trial->currentChannel, 2);
  EXPECT_EQ(textOf(*dlg, E::kIdName), "CP5");
  // The edits still belong to channel 0 although channel 2 is current. Writing them by the current
  // channel would rename S1 to CP5 and move its electrode.
  clickButton(*dlg, E::kIdApply);
  EXPECT_EQ(rig.channel(2)->showName, "S1");
  EXPECT_DOUBLE_EQ(rig.electrode(2)->position[0], 7);
}

// An unknown name and a missing electrode are treated differently: Qq on channel 0 is reported and
// passed over, but channel 2 ends the check without a message. A1 on channel 3 is not reached and
// keeps 340 instead of becoming 301.
TEST(CDlgAcqEegManager, CheckStandardStopsAtAnEegChannelWithoutElectrode) {
  EegRig rig;
  rig.channel(0)->showName = "Qq";
  delete rig.channel(2)->geomHw;
  // Pointer and geometry type are cleared together, so the channel does not claim an object that
  // is gone.
  rig.channel(2)->geomHw = nullptr;
  rig.channel(2)->geomType = 0;
  rig.channel(3)->showName = "A1";
  E* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  clickButton(*dlg, E::kIdCheckStandard);
  EXPECT_EQ(rig.boxes.texts(), std::vector<CString>{"Cannot find standard position for Qq "});
  EXPECT_EQ(rig.channel(3)->channelType, 340);
}

TEST(CDlgAcqEegManager, MenuCommands) {
  EegRig rig;
  // Replaces the rig's single trial by two slots. rig.trial is out of date from here until it is
  // set to t0 below.
  datasettest::makeSlots(rig.data, 2);
  CMeAcqTrialqv* t0 = datasettest::putTrial(rig.data, 0);
  CMeAcqTrialqv* t1 = datasettest::putTrial(rig.data, 1);
  // The two names have their spaces in different places, so both leading and trailing ones are
  // covered.
  trialtest::placeElectrode(addChannel(*t0, 302, " C3 ", "EEG"), 0, 0, 0);
  trialtest::placeElectrode(addChannel(*t1, 302, "C3  ", "EEG"), 0, 0, 0);
  rig.trial = t0;
  E* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  // Records requests for a file from here on, which lets the test prove that the commands below
  // ask for none.
  testsupport::FileDialogScript files;

  // "Good" and "Show" of the menu have no handler here: no file is asked for, nothing changes.
  command(*dlg, E::kIdGood);
  command(*dlg, E::kIdShow);
  EXPECT_TRUE(files.requests().empty());
  EXPECT_EQ(rig.boxes.count(), 0u);

  // "Import Electrode Position (Name XYZ)" is offered without an action.
  double before[3] = {}, after[3] = {};
  t0->channels[0]->getEegElectrode(0)->getElectrodePositionD(before[0], before[1], before[2]);
  command(*dlg, E::kIdImportNameXyz);
  EXPECT_TRUE(files.requests().empty());
  EXPECT_EQ(rig.boxes.count(), 0u);
  t0->channels[0]->getEegElectrode(0)->getElectrodePositionD(after[0], after[1], after[2]);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(after[k], before[k]);

  // Removing spaces asks whether to work on all trials (answered Yes).
  command(*dlg, E::kIdRemoveSpace);
  EXPECT_EQ(rig.boxes.last(), "Working on all Trials?");
  EXPECT_EQ(t0->channels[0]->showName, "C3");
  EXPECT_EQ(t1->channels[0]->showName, "C3");
  EXPECT_EQ(cellOf(*dlg, E::kIdList, 0, 1), "C3");

  // Dynamic update is on when the window opens, and the command toggles it.
  EXPECT_EQ(dlg->dynamicUpdate, 1);
  command(*dlg, E::kIdDynamicUpdate);
  EXPECT_EQ(dlg->dynamicUpdate, 0);
}

TEST(CDlgAcqEegManager, EditAndDoubleClickOpenTheElectrodeSetupOnTheCurrentChannel) {
  EegRig rig;
  E* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  // The double click also makes row 2 current, and the setup opens on that channel, S1.
  testsupport::doubleClickRow(*dlg, E::kIdList, 2);
  CDlgAcqElectrodeSetup* setup = dlg->electrodeSetup;
  ASSERT_NE(setup, nullptr);
  EXPECT_TRUE(setup->IsWindowVisible());
  EXPECT_EQ(textOf(*setup, CDlgAcqElectrodeSetup::kIdName), "S1");
  // The setup keeps a pointer to the manager's list, so the list must outlive its use there.
  EXPECT_EQ(setup->managerList, &dlg->list);
  // With dynamic update a pick reopens it on the new channel; without, it stays.
  clickListRow(*dlg, E::kIdList, 0);
  EXPECT_EQ(textOf(*setup, CDlgAcqElectrodeSetup::kIdName), "Fp1");
  command(*dlg, E::kIdDynamicUpdate);
  clickListRow(*dlg, E::kIdList, 3);
  EXPECT_EQ(textOf(*setup, CDlgAcqElectrodeSetup::kIdName), "Fp1");
  // Edit reuses the existing window and loads the current channel, even with dynamic update off.
  // Channel 3 was picked above while the setup still showed Fp1.
  command(*dlg, E::kIdEdit);
  EXPECT_EQ(dlg->electrodeSetup, setup);
  EXPECT_EQ(textOf(*setup, CDlgAcqElectrodeSetup::kIdName), "G1");
  // Applying in the setup refills the manager's list.
  typeInto(*setup, CDlgAcqElectrodeSetup::kIdName, "G7");
  clickButton(*setup, CDlgAcqElectrodeSetup::kIdApply);
  EXPECT_EQ(cellOf(*dlg, E::kIdList, 3, 1), "G7");
}

// The list keeps a margin of 10 to the right and lower edges of the client area: 900 - 10 = 890
// and 700 - 10 = 690. The rectangle comes in screen coordinates and has to be converted before
// comparing.
TEST(CDlgAcqEegManager, TheListFollowsTheWindowSize) {
  EegRig rig;
  E* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  testsupport::resizeClient(*dlg, 900, 700);
  CRect r;
  dlg->list.GetWindowRect(&r);
  dlg->ScreenToClient(&r);
  EXPECT_EQ(r.right, 890);
  EXPECT_EQ(r.bottom, 690);
}

// Each of the four calls shows the message once and returns 0, and neither manager window is
// created.
TEST(CMeAcqDataqv, DialogsNeedData) {
  testsupport::MessageBoxRecorder boxes;
  CMeAcqDataqv data;
  EXPECT_EQ(data.showEEGChannelManagers(nullptr, nullptr, 0), 0);
  EXPECT_EQ(data.showMEGChannelManagers(nullptr, nullptr, 0), 0);
  EXPECT_EQ(data.showEEGSensorSetupDlg(nullptr), 0);
  EXPECT_EQ(data.showMEGSensorSetupDlg(nullptr), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>(4, "There is no data!"));
  EXPECT_EQ(data.eegManagerDlg, nullptr);
  EXPECT_EQ(data.megManagerDlg, nullptr);
}

// ---- MEG manager ----

// A data set of one trial: a reference (10), two measuring sensors (100, 101) with their first
// coils placed, an EEG channel that the MEG list never shows, and a sensor of type 102.
struct MegRig {
  // The EEG channel sits before the last sensor, so list rows and channel indexes differ from row
  // 3 on. That last sensor has an empty name to test the replacement text.
  MegRig() {
    datasettest::makeSlots(data, 1);
    trial = datasettest::putTrial(data, 0);
    trialtest::placeSensor(addChannel(*trial, 10, "R1", "MEG Ref"), 0.5, 0.5, 0.5);
    trialtest::placeSensor(addChannel(*trial, 100, "M1", "MEG Sensor"), 10, 20, 30);
    trialtest::placeSensor(addChannel(*trial, 101, "M2", "MEG Sensor"), 40, 50, 60);
    addChannel(*trial, 302, "E1", "EEG");
    trialtest::placeSensor(addChannel(*trial, 102, "", "MEG Sensor"), 1, 1, 1);
    data.checkInitChnlParam(trial);
    trial->currentChannel = 0;
  }
  // Like the EEG rig's open(), this can return null, and the callers check it first.
  M* open() {
    EXPECT_EQ(data.showMEGChannelManagers(nullptr, nullptr, 0), 1);
    return data.megManagerDlg;
  }
  CMeAcgChannelqv* channel(int i) const { return trial->channels[i]; }

  // Stands before data for the same reason as in the EEG rig: members are destroyed in reverse
  // order, so the recorder outlives the data set.
  testsupport::MessageBoxRecorder boxes;
  CMeAcqDataqv data;
  CMeAcqTrialqv* trial = nullptr;
};

TEST(CDlgAcqMEGManager, ListsTheMegChannelsWithTheirFirstCoils) {
  MegRig rig;
  M* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(rig.boxes.count(), 0u);
  // Here the number in brackets is the 1-based channel number throughout. The skipped E1 is number
  // 4, so the fourth row shows 5.
  EXPECT_EQ(columnOf(*dlg, M::kIdList, 0), (std::vector<CString>{"1(1)", "2(2)", "3(3)", "4(5)"}));
  EXPECT_EQ(columnOf(*dlg, M::kIdList, 1), (std::vector<CString>{"R1", "M1", "M2", "Unknown"}));
  const std::vector<CString> row = {"2(2)", "M1", "10.0000", "20.0000", "30.0000", "1.0000", "1.0000",
                                    "1.0000", "Good", "Show"};
  for (int c = 0; c < 10; ++c) EXPECT_EQ(cellOf(*dlg, M::kIdList, 1, c), row[c]) << c;
  // E1 has no row and gets -1; the channel after it takes row 3.
  EXPECT_EQ(rig.channel(3)->megListNumber, -1);
  EXPECT_EQ(rig.channel(4)->megListNumber, 3);
  // The refresh shows the current channel (channel 0) in the fields.
  EXPECT_EQ(textOf(*dlg, M::kIdName), "R1");
  EXPECT_EQ(textOf(*dlg, M::kIdX), "0.5");
  EXPECT_EQ(textOf(*dlg, M::kIdValue2), "1");
  EXPECT_EQ(checkOf(*dlg, M::kIdGoodBox), 1);
}

TEST(CDlgAcqMEGManager, PickingABadChannelClearsGoodAndTheNextApplyListsEveryChannel) {
  MegRig rig;
  M* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  // Changing the flag directly leaves the list as filled, so the pick has to read the flag itself
  // to clear the box.
  rig.data.goodChnl[2] = 0;  // marked bad after the list was filled
  clickListRow(*dlg, M::kIdList, 2);
  EXPECT_EQ(rig.trial->currentChannel, 2);
  EXPECT_EQ(checkOf(*dlg, M::kIdGoodBox), 0);
  EXPECT_EQ(textOf(*dlg, M::kIdName), "M2");
  EXPECT_EQ(textOf(*dlg, M::kIdZ), "60");

  typeInto(*dlg, M::kIdZ, "61.25");
  // The cleared box serves twice: it writes "bad" to the picked channel and it switches the filter
  // off. That is why all four rows remain, including the bad one.
  clickButton(*dlg, M::kIdApply);
  EXPECT_EQ(rig.data.goodChnl[2], 0);
  EXPECT_EQ(rowsOf(*dlg, M::kIdList), 4);
  EXPECT_EQ(cellOf(*dlg, M::kIdList, 2, 8), "Bad");
  EXPECT_EQ(cellOf(*dlg, M::kIdList, 2, 4), "61.2500");
  double x = 0, y = 0, z = 0;
  rig.channel(2)->getMEGSensorqv()->getSnsPos(-1, 0, x, y, z);
  EXPECT_DOUBLE_EQ(z, 61.25);

  // Checking "Good" applies it to the picked channel and filters the list by it.
  setChecked(*dlg, M::kIdGoodBox, 1);
  EXPECT_EQ(rig.data.goodChnl[2], 1);
  EXPECT_EQ(rowsOf(*dlg, M::kIdList), 4);
  // M1 is not the current channel, so the refill leaves its flag at 0 and the "Good" filter takes
  // it out.
  rig.data.goodChnl[1] = 0;
  command(*dlg, M::kIdGood);
  EXPECT_EQ(columnOf(*dlg, M::kIdList, 1), (std::vector<CString>{"R1", "M2", "Unknown"}));
}

// The filter removes the reference and moves the other rows up by one. If R1 kept its old row
// number 0, two channels would claim row 0 and the pick could find R1 first.
TEST(CDlgAcqMEGManager, AFilteredRowNeverPicksAChannelAnEarlierFillListed) {
  MegRig rig;
  M* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  setChecked(*dlg, M::kIdMegBox, 1);
  EXPECT_EQ(columnOf(*dlg, M::kIdList, 1), (std::vector<CString>{"M1", "M2", "Unknown"}));
  EXPECT_EQ(rig.channel(0)->megListNumber, -1);
  // Row 0 is M1 now, not the reference that the first fill put in row 0.
  clickListRow(*dlg, M::kIdList, 0);
  EXPECT_EQ(rig.trial->currentChannel, 1);
  EXPECT_EQ(textOf(*dlg, M::kIdName), "M1");
}

TEST(CDlgAcqMEGManager, ContextMenuShowsTheBoxesAndFiltersByTheChoice) {
  MegRig rig;
  M* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  // Clearing "Good" applies it to the current channel (R1) and lists every channel again.
  setChecked(*dlg, M::kIdGoodBox, 0);
  EXPECT_EQ(rig.data.goodChnl[0], 0);
  rig.data.showChnl[1] = 0;
  std::vector<afxui::PopupMenuEntry> shown;
  // The handler stands in for the real popup menu: it copies the entries and returns the id of the
  // chosen one. It captures a local by reference, so the previous handler must be put back before
  // the test ends.
  afxui::PopupMenuHandler previous = afxui::setPopupMenuHandler([&shown](const afxui::PopupMenuRequest& r) {
    shown = r.entries;
    return UINT(M::kIdShow);
  });
  dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg->list.GetSafeHwnd()), MAKELPARAM(20, 30));
  afxui::setPopupMenuHandler(previous);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "Edit");
  EXPECT_EQ(shown[1].text, "Good");
  // The check marks mirror the boxes: "Good" was cleared above, "Show" is still set. R1 is marked
  // bad but stays listed because its filter is off, while M1 is hidden by showChnl.
  EXPECT_FALSE(shown[1].checked);
  EXPECT_TRUE(shown[2].checked);
  // "Show" refills with the boxes as they stand: the hidden channel has no row.
  EXPECT_EQ(columnOf(*dlg, M::kIdList, 1), (std::vector<CString>{"R1", "M2", "Unknown"}));
  // "Edit" of the menu has no handler here.
  testsupport::FileDialogScript files;
  command(*dlg, M::kIdEdit);
  EXPECT_TRUE(files.requests().empty());
  EXPECT_EQ(rig.boxes.count(), 0u);
  // The File menu's "Read Electrode Position (Name XYZ)" has no handler either.
  double before[3] = {}, after[3] = {};
  // The position is read before and after the command, so a silent change would be noticed even
  // though no window appears.
  rig.channel(2)->getMEGSensorqv()->getSnsPos(-1, 0, before[0], before[1], before[2]);
  command(*dlg, M::kIdReadNameXyz);
  EXPECT_TRUE(files.requests().empty());
  EXPECT_EQ(rig.boxes.count(), 0u);
  rig.channel(2)->getMEGSensorqv()->getSnsPos(-1, 0, after[0], after[1], after[2]);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(after[k], before[k]);
}

TEST(CDlgAcqMEGManager, DoubleClickEditsTheCurrentSensorInAModalSetup) {
  MegRig rig;
  M* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  clickListRow(*dlg, M::kIdList, 1);
  testsupport::DialogScript script;
  // The steps are queued before the double click because the setup is modal: the click does not
  // return until the dialog closes, and the script closes it with OK.
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, CDlgAcqMagsensorSetup::kIdShowName), "M1");
    EXPECT_EQ(textOf(d, CDlgAcqMagsensorSetup::kIdPosY), "20");
    typeInto(d, CDlgAcqMagsensorSetup::kIdPosY, "25");
    typeInto(d, CDlgAcqMagsensorSetup::kIdShowName, "M1b");
    clickButton(d, IDOK);
  });
  testsupport::doubleClickRow(*dlg, M::kIdList, 1);
  // The changes are in the channel once the click returns, and the manager has refilled its list:
  // y went from 20 to 25.0000.
  EXPECT_EQ(rig.channel(1)->showName, "M1b");
  EXPECT_EQ(cellOf(*dlg, M::kIdList, 1, 1), "M1b");
  EXPECT_EQ(cellOf(*dlg, M::kIdList, 1, 3), "25.0000");
}

TEST(CDlgAcqMEGManager, RefusesEditsWhileAcquiring) {
  MegRig rig;
  M* dlg = rig.open();
  ASSERT_NE(dlg, nullptr);
  // The status changes after the window was opened, so the refusal depends on a check at the time
  // of the edit. Neither the cleared box nor the typed 99 reaches channel 0.
  rig.data.acqStatus = kAcqRecording;
  typeInto(*dlg, M::kIdX, "99");
  setChecked(*dlg, M::kIdGoodBox, 0);
  clickButton(*dlg, M::kIdApply);
  EXPECT_EQ(rig.boxes.last(), "The data set is being acquired: stop the run before editing its channels!");
  EXPECT_EQ(rig.data.goodChnl[0], 1);
  double x = 0, y = 0, z = 0;
  rig.channel(0)->getMEGSensorqv()->getSnsPos(-1, 0, x, y, z);
  EXPECT_DOUBLE_EQ(x, 0.5);
}

}  // namespace
