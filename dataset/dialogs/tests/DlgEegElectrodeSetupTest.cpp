// The EEG electrode setup dialog, opened from the EEG channel manager and on its own: loading
// and applying the current channel's electrode, creating a missing electrode, positions from
// the shared selections, dynamic update from the manager's list, bad input and hiding.
#include "dataset/dialogs/DlgEegElectrodeSetup.h"

#include "dataset/dialogs/DlgEegChannelManager.h"
#include "dataset/dialogs/tests/EegTestDataset.h"
#include "testsupport/AllocFailure.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using S = CDlgEegElectrodeSetup;
using M = CDlgEegChannelManager;
using eegtest::channel;
using eegtest::electrode;
using testsupport::cellOf;
using testsupport::checkOf;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::clickListRow;
using testsupport::MessageBoxRecorder;
using testsupport::selectionOf;
using testsupport::textOf;
using testsupport::typeInto;

// Keeps the selections that all datasets share as they were before the test.
class SharedSelectionsGuard {
 public:
  // Copies the static members into arrays while the guard is being constructed, so a test must
  // declare the guard before its first write to them. A guard declared later would save and
  // restore the test's own values.
  SharedSelectionsGuard()
      : m_msi{CMEGDataqv::m_dMsiSelectX, CMEGDataqv::m_dMsiSelectY, CMEGDataqv::m_dMsiSelectZ},
        m_contact{CMEGDataqv::m_dSelectSeegProbeContactX, CMEGDataqv::m_dSelectSeegProbeContactY,
                  CMEGDataqv::m_dSelectSeegProbeContactZ},
        m_probe(CMEGDataqv::m_nSelectSeegProbeID),
        m_contactId(CMEGDataqv::m_nSelectSeegProbeContactID) {}
  // Runs at the end of the test's scope, also when a failed ASSERT returns early, so a later test
  // in the same process never starts with this test's picked point or contact.
  ~SharedSelectionsGuard() {
    CMEGDataqv::m_dMsiSelectX = m_msi[0];
    CMEGDataqv::m_dMsiSelectY = m_msi[1];
    CMEGDataqv::m_dMsiSelectZ = m_msi[2];
    CMEGDataqv::m_dSelectSeegProbeContactX = m_contact[0];
    CMEGDataqv::m_dSelectSeegProbeContactY = m_contact[1];
    CMEGDataqv::m_dSelectSeegProbeContactZ = m_contact[2];
    CMEGDataqv::m_nSelectSeegProbeID = m_probe;
    CMEGDataqv::m_nSelectSeegProbeContactID = m_contactId;
  }

 private:
  double m_msi[3];
  double m_contact[3];
  int m_probe;
  int m_contactId;
};

// Acts like a menu choice: lParam 0 names no control, and BN_CLICKED is 0, so wParam is just the
// id. SendMessage returns only after the handler has run, so callers can check the result on the
// next line.
void command(CWnd& dlg, UINT id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// A shown manager whose "Edit" opened the setup dialog.
class ElectrodeSetup : public ::testing::Test {
 protected:
  // The dataset is attached after Create and before updateCurrentChannel, which needs both the
  // window and the data. A failed ASSERT here makes gtest skip the test body, so no test runs
  // against a manager without a window.
  void SetUp() override {
    eegtest::makeDataset(data, dir, eegtest::standardChannels());
    ASSERT_TRUE(manager.Create(M::IDD));
    manager.m_pDataset = &data;
    manager.ShowWindow(SW_SHOW);
    manager.updateCurrentChannel();
  }
  // Returns the dialog that the manager keeps, so a reference from one call stays usable after the
  // dialog is hidden and reopened. The check is an EXPECT because ASSERT compiles only in
  // functions returning void.
  S& openSetup() {
    command(manager, M::IDM_EDIT);
    EXPECT_NE(manager.m_pElectrodeSetup, nullptr);
    return *manager.m_pElectrodeSetup;
  }
  // Members are destroyed in reverse order: the manager first, while the dataset it points to
  // still exists, then the dataset, then its directory. Reordering them would break that.
  testsupport::TempDir dir;
  CMEGDataqv data;
  CDlgEegChannelManager manager;
};

TEST_F(ElectrodeSetup, EditShowsTheCurrentChannelsElectrode) {
  clickListRow(manager, M::IDC_ELECTRODE_LIST, 2);  // VEOG
  // Must come before the dialog opens, because opening is what loads the visible box that is
  // checked below.
  data.setShowChnl4Alltrials(2, 0);
  S& setup = openSetup();
  EXPECT_TRUE(setup.IsWindowVisible());
  CString caption;
  setup.GetWindowText(caption);
  EXPECT_EQ(caption, CString("EEG Electrode Setup"));
  EXPECT_EQ(testsupport::itemsOf(setup, S::IDC_TYPE),
            (std::vector<CString>{"Reference", "Ground", "EEG", "Bipolar", "EOG", "EMG", "ECG", "iEEG", "SEEG",
                                  "Others"}));
  // The selection is the zero-based place in the list above: Reference 0, Ground 1, EEG 2, Bipolar
  // 3, EOG 4.
  EXPECT_EQ(selectionOf(setup, S::IDC_TYPE), 4);  // EOG, type 310
  EXPECT_EQ(setup.m_nElectrodeType, 4);
  EXPECT_EQ(textOf(setup, S::IDC_ELECTRODE_NAME), CString("VEOG"));
  EXPECT_EQ(textOf(setup, S::IDC_POS_X), CString("-4"));
  EXPECT_EQ(textOf(setup, S::IDC_POS_Y), CString("5.5"));
  EXPECT_EQ(textOf(setup, S::IDC_DIR_X), CString("0.5"));
  EXPECT_EQ(textOf(setup, S::IDC_DIR_Z), CString("0.25"));
  EXPECT_EQ(textOf(setup, S::IDC_SEEG_PROBE), CString("3"));
  EXPECT_EQ(textOf(setup, S::IDC_SEEG_CONTACT), CString("8"));
  EXPECT_EQ(checkOf(setup, S::IDC_VISIBLE), BST_UNCHECKED);
  EXPECT_EQ(textOf(setup, S::IDC_CURRENT_ORDER), CString("2"));
  // The new id starts out equal to the current order.
  EXPECT_EQ(textOf(setup, S::IDC_NEW_ID), CString("2"));
  EXPECT_EQ(checkOf(setup, S::IDC_ALL_TRIALS), BST_CHECKED);
  // The setup dialog works on the manager's own list control, which is how Apply can refill it.
  EXPECT_EQ(setup.m_pManagerList, &manager.m_listElectrode);
  EXPECT_EQ(setup.m_pTrial, data.getCurrentTrialPt());
  // A second "Edit" shows the same dialog again.
  EXPECT_EQ(&openSetup(), &setup);
}

// No row is clicked first, so this also relies on Fp1 at order 0 being current after SetUp.
TEST_F(ElectrodeSetup, ApplyWritesEveryFieldAndRefillsTheManagersList) {
  S& setup = openSetup();  // Fp1
  chooseItem(setup, S::IDC_TYPE, "SEEG");
  typeInto(setup, S::IDC_ELECTRODE_NAME, "S9");
  typeInto(setup, S::IDC_POS_X, "11");
  typeInto(setup, S::IDC_POS_Y, "12.5");
  typeInto(setup, S::IDC_POS_Z, "-13");
  typeInto(setup, S::IDC_DIR_X, "0");
  typeInto(setup, S::IDC_DIR_Y, "1");
  typeInto(setup, S::IDC_DIR_Z, "0");
  typeInto(setup, S::IDC_SEEG_PROBE, "4");
  typeInto(setup, S::IDC_SEEG_CONTACT, "7");
  testsupport::setChecked(setup, S::IDC_VISIBLE, BST_UNCHECKED);
  MessageBoxRecorder boxes;
  clickButton(setup, S::IDC_APPLY);
  // A successful Apply is silent; any box here would mean that a field was refused or an electrode
  // was thought missing.
  EXPECT_EQ(boxes.count(), 0u);
  CMDChannelqv* c = channel(data, 0);
  EXPECT_EQ(c->getChannelType(), 350);
  // The one name field goes to two places, the channel's sensor type name and the electrode's own
  // name, and both have to agree afterwards.
  EXPECT_EQ(c->getSensorTypeName(), CString("S9"));
  const CEEGelectrodeqv* e = electrode(data, 0);
  EXPECT_EQ(e->electrodeName, CString("S9"));
  EXPECT_DOUBLE_EQ(e->position[0], 11.0);
  EXPECT_DOUBLE_EQ(e->position[1], 12.5);
  EXPECT_DOUBLE_EQ(e->position[2], -13.0);
  EXPECT_DOUBLE_EQ(e->direction[0], 0.0);
  EXPECT_DOUBLE_EQ(e->direction[1], 1.0);
  EXPECT_EQ(e->seegProbeId, 4);
  EXPECT_EQ(e->seegContactId, 7);
  EXPECT_FALSE(data.isShowChnl4Alltrials(0));
  EXPECT_EQ(cellOf(manager, M::IDC_ELECTRODE_LIST, 0, 1), CString("S9"));
  // The manager's list prints positions with four decimals, so 11 reads "11.0000" there, while the
  // dialog's own fields use the short form.
  EXPECT_EQ(cellOf(manager, M::IDC_ELECTRODE_LIST, 0, 2), CString("11.0000"));
  EXPECT_TRUE(setup.IsWindowVisible());
}

// The order starts as Fp1, MEG1, VEOG, iE1 in both trials. The first step changes the current
// trial alone, so the second step, which works by position in each trial, moves a different
// channel in each.
TEST_F(ElectrodeSetup, ExchangeAndNewIdChangeTheChannelOrder) {
  clickListRow(manager, M::IDC_ELECTRODE_LIST, 0);  // Fp1, order 0
  S& setup = openSetup();
  ASSERT_EQ(textOf(setup, S::IDC_CURRENT_ORDER), CString("0"));
  // Exchange in the current trial only: Fp1 and VEOG swap places.
  testsupport::setChecked(setup, S::IDC_ALL_TRIALS, 0);
  typeInto(setup, S::IDC_NEW_ID, "2");
  clickButton(setup, S::IDC_EXCHANGE_IDS);
  CMDTrialqv* trial = data.getCurrentTrialPt();
  EXPECT_EQ(trial->getChannel(0)->channelName, CString("VEOG"));
  EXPECT_EQ(trial->getChannel(2)->channelName, CString("Fp1"));
  EXPECT_EQ(textOf(setup, S::IDC_CURRENT_ORDER), CString("2"));  // the moved channel stays current
  // The other trial still has its old order, which is what makes the two rows of the table below
  // differ.
  EXPECT_EQ(data.getTrialqv(1)->getChannel(0)->channelName, CString("Fp1"));

  // Set New ID in all trials: the channel at order 2 of each trial moves to 3, the one there
  // moves up.
  testsupport::setChecked(setup, S::IDC_ALL_TRIALS, 1);
  typeInto(setup, S::IDC_NEW_ID, "3");
  clickButton(setup, S::IDC_SET_NEW_ID);
  // Moving order 2 to 3 turns VEOG, MEG1, Fp1, iE1 into VEOG, MEG1, iE1, Fp1 in trial 0, and Fp1,
  // MEG1, VEOG, iE1 into Fp1, MEG1, iE1, VEOG in trial 1. The channel at 3 drops to 2, and those
  // at 0 and 1 stay.
  const char* expected[2][4] = {{"VEOG", "MEG1", "iE1", "Fp1"}, {"Fp1", "MEG1", "iE1", "VEOG"}};
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(t);
    CMDTrialqv* each = data.getTrialqv(t);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(each->getChannel(c)->channelName, CString(expected[t][c])) << c;
  }
}

TEST_F(ElectrodeSetup, OkAppliesAndHidesCancelAndTheCloseBoxOnlyHide) {
  S& setup = openSetup();
  typeInto(setup, S::IDC_ELECTRODE_NAME, "Fp1a");
  clickButton(setup, IDCANCEL);
  EXPECT_FALSE(setup.IsWindowVisible());
  EXPECT_EQ(channel(data, 0)->getSensorTypeName(), CString("Fp1"));
  openSetup();
  typeInto(setup, S::IDC_ELECTRODE_NAME, "Fp1b");
  ASSERT_TRUE(afxui::input::closeBox(setup));
  EXPECT_FALSE(setup.IsWindowVisible());
  EXPECT_EQ(channel(data, 0)->getSensorTypeName(), CString("Fp1"));
  openSetup();
  // Reopening reloads the fields from the channel, so the discarded "Fp1b" is gone and not merely
  // hidden.
  EXPECT_EQ(textOf(setup, S::IDC_ELECTRODE_NAME), CString("Fp1"));
  typeInto(setup, S::IDC_ELECTRODE_NAME, "Fp1c");
  clickButton(setup, IDOK);
  EXPECT_FALSE(setup.IsWindowVisible());
  // OK hides the window without destroying it; the manager's pointer and this reference depend on
  // that.
  ASSERT_TRUE(::IsWindow(setup.m_hWnd));
  EXPECT_EQ(channel(data, 0)->getSensorTypeName(), CString("Fp1c"));
  EXPECT_EQ(cellOf(manager, M::IDC_ELECTRODE_LIST, 0, 1), CString("Fp1c"));
}

// Each case types a valid name before the bad field. The name staying "Fp1" shows that all fields
// are checked before the first one is written.
TEST_F(ElectrodeSetup, AFieldThatIsNoNumberGetsTheStandardMessageAndNothingIsWritten) {
  S& setup = openSetup();
  struct Case {
    int field;
    const char* text;
    const char* message;
  } cases[] = {
      {S::IDC_POS_Z, "north", "Please enter a number."},
      {S::IDC_SEEG_PROBE, "1.5", "Please enter an integer."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Reloads the fields, since the text refused in the previous case is still there. With "north"
    // left in the Z field, the second case would get the number message in place of the integer
    // one.
    clickButton(setup, S::IDC_UPDATE);
    typeInto(setup, S::IDC_ELECTRODE_NAME, "Changed");
    typeInto(setup, c.field, c.text);
    MessageBoxRecorder boxes;
    clickButton(setup, IDOK);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{c.message});
    // The focus goes to the refused field, so the user lands on the text to correct.
    EXPECT_EQ(testsupport::focusOf(setup), c.field);
    EXPECT_TRUE(setup.IsWindowVisible());
    EXPECT_EQ(channel(data, 0)->getSensorTypeName(), CString("Fp1"));
    EXPECT_EQ(electrode(data, 0)->seegProbeId, 3);
  }
}

// Three attempts on one channel: the user declines, the user agrees but the allocation fails, and
// the user agrees and it succeeds. The typed name and position are not entered again, so they must
// survive the first two.
TEST_F(ElectrodeSetup, AChannelWithoutElectrodeGetsOneOnlyWhenTheUserAgrees) {
  clickListRow(manager, M::IDC_ELECTRODE_LIST, 5);  // Cz, no electrode object
  S& setup = openSetup();
  // Without an electrode the fields show defaults, probe -1 and position 0, while the type still
  // comes from the channel: entry 2 is EEG.
  EXPECT_EQ(textOf(setup, S::IDC_SEEG_PROBE), CString("-1"));
  EXPECT_EQ(textOf(setup, S::IDC_POS_X), CString("0"));
  EXPECT_EQ(selectionOf(setup, S::IDC_TYPE), 2);
  typeInto(setup, S::IDC_ELECTRODE_NAME, "Cz2");
  typeInto(setup, S::IDC_POS_X, "9");
  {
    MessageBoxRecorder boxes(IDNO);
    clickButton(setup, S::IDC_APPLY);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{"Would you like to create electrode for this channel?"});
    EXPECT_EQ(boxes.types(), std::vector<UINT>{MB_YESNO});
    EXPECT_EQ(channel(data, 5)->getGeomType(), CMDChannel::geomNone);
    EXPECT_EQ(channel(data, 5)->getSensorTypeName(), CString("Cz"));
  }
  {
    MessageBoxRecorder boxes(IDYES);
    // Lives only in this block, so the last attempt below can allocate again.
    allocfail::FailNothrowAllocation fail;
    clickButton(setup, S::IDC_APPLY);
    // Proves that Apply really reached the failing allocation; otherwise the checks after it would
    // say nothing about that path.
    ASSERT_TRUE(fail.happened());
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Would you like to create electrode for this channel?",
                                                   "Is there enough memory to create electrode?!"}));
    EXPECT_EQ(channel(data, 5)->getGeomType(), CMDChannel::geomNone);
  }
  MessageBoxRecorder boxes(IDYES);
  chooseItem(setup, S::IDC_TYPE, "Bipolar");
  clickButton(setup, S::IDC_APPLY);
  const CEEGelectrodeqv* e = electrode(data, 5);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(channel(data, 5)->getChannelType(), 303);
  EXPECT_EQ(channel(data, 5)->getSensorTypeName(), CString("Cz2"));
  EXPECT_EQ(e->electrodeName, CString("Cz2"));
  EXPECT_DOUBLE_EQ(e->position[0], 9.0);
  // Row 5 is labelled with its one-based number first and the zero-based one in parentheses.
  EXPECT_EQ(cellOf(manager, M::IDC_ELECTRODE_LIST, 5, 0), CString("6(5)"));
}

TEST_F(ElectrodeSetup, AChannelOfNoElectrodeTypeSelectsNoEntryAndGetsNoElectrode) {
  clickListRow(manager, M::IDC_ELECTRODE_LIST, 1);  // MEG1, type 100
  S& setup = openSetup();
  EXPECT_EQ(selectionOf(setup, S::IDC_TYPE), -1);
  // The ten entries have indexes 0 to 9, so 10, one past the last, stands for "no entry" in the
  // member while the box itself reports -1.
  EXPECT_EQ(setup.m_nElectrodeType, 10);
  MessageBoxRecorder boxes;
  clickButton(setup, S::IDC_APPLY);
  // The question about creating an electrode is not even asked for such a channel, so Apply ends
  // with no box and no change.
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(channel(data, 1)->getGeomType(), CMDChannel::geomNone);
  EXPECT_EQ(channel(data, 1)->getChannelType(), 100);
}

TEST_F(ElectrodeSetup, ApplyKeepsATypeCodeTheBoxDoesNotList) {
  // An electrode channel of a code the box lists no entry for shows no entry, and Apply leaves
  // its code alone; "Others" (354) shows as itself.
  struct Case {
    int code;
    int selected;
  };
  // Codes 352 and 311 lie between listed ones but match none, so they must not be rounded to a
  // neighbour; 354 and 330 map to entries 9 and 6.
  for (const Case& c : {Case{352, -1}, Case{311, -1}, Case{354, 9}, Case{330, 6}}) {
    SCOPED_TRACE(c.code);
    channel(data, 0)->setChannelType(c.code);
    // Going to row 1 and back makes the click on row 0 a real change of selection, so the channel
    // is read again with its new code.
    clickListRow(manager, M::IDC_ELECTRODE_LIST, 1);
    clickListRow(manager, M::IDC_ELECTRODE_LIST, 0);  // Fp1, with its electrode
    S& setup = openSetup();
    EXPECT_EQ(selectionOf(setup, S::IDC_TYPE), c.selected);
    // Gives Apply something to write, so that a kept type code is not just the result of Apply
    // doing nothing.
    typeInto(setup, S::IDC_POS_X, "7.5");
    MessageBoxRecorder boxes;
    clickButton(setup, S::IDC_APPLY);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(channel(data, 0)->getChannelType(), c.code);
    ASSERT_NE(electrode(data, 0), nullptr);
    EXPECT_EQ(electrode(data, 0)->position[0], 7.5);
  }
}

// Both buttons fill the position fields only, and the electrode's position waits for Apply. The
// probe and contact ids are different: they go into the electrode as soon as the button is
// clicked.
TEST_F(ElectrodeSetup, SharedSelectionsFillThePositionAndTheContactIdsAtOnce) {
  SharedSelectionsGuard guard;
  S& setup = openSetup();
  CMEGDataqv::m_dMsiSelectX = 1.5;
  CMEGDataqv::m_dMsiSelectY = -2.5;
  CMEGDataqv::m_dMsiSelectZ = 3.5;
  clickButton(setup, S::IDC_GET_MSI_SELECT);
  EXPECT_EQ(textOf(setup, S::IDC_POS_X), CString("1.5"));
  EXPECT_EQ(textOf(setup, S::IDC_POS_Z), CString("3.5"));
  EXPECT_DOUBLE_EQ(electrode(data, 0)->position[0], 1.0);  // only on apply

  CMEGDataqv::m_dSelectSeegProbeContactX = 40;
  CMEGDataqv::m_dSelectSeegProbeContactY = 41;
  CMEGDataqv::m_dSelectSeegProbeContactZ = 42;
  CMEGDataqv::m_nSelectSeegProbeID = 6;
  CMEGDataqv::m_nSelectSeegProbeContactID = 11;
  clickButton(setup, S::IDC_GET_SEEG_CONTACT);
  EXPECT_EQ(textOf(setup, S::IDC_POS_Y), CString("41"));
  EXPECT_EQ(textOf(setup, S::IDC_SEEG_PROBE), CString("6"));
  EXPECT_EQ(textOf(setup, S::IDC_SEEG_CONTACT), CString("11"));
  EXPECT_EQ(electrode(data, 0)->seegProbeId, 6);
  EXPECT_EQ(electrode(data, 0)->seegContactId, 11);
  // The field already shows 41 while the electrode still has its old Y of 2.
  EXPECT_DOUBLE_EQ(electrode(data, 0)->position[1], 2.0);
  clickButton(setup, S::IDC_APPLY);
  EXPECT_DOUBLE_EQ(electrode(data, 0)->position[1], 41.0);
}

TEST_F(ElectrodeSetup, TheContactIdsGoNowhereOnceTheLoadedTrialIsReleased) {
  SharedSelectionsGuard guard;
  S& setup = openSetup();
  // After these two saves the trial that the dialog was loaded from is no longer in memory, so its
  // stored trial pointer must not be followed by the button.
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
  CMEGDataqv::m_nSelectSeegProbeID = 9;
  clickButton(setup, S::IDC_GET_SEEG_CONTACT);
  EXPECT_EQ(textOf(setup, S::IDC_SEEG_PROBE), CString("3"));
  // Gets the trial again before the electrode is read, since the earlier one was released.
  ASSERT_NE(data.getTrialqv(0), nullptr);
  EXPECT_EQ(electrode(data, 0)->seegProbeId, 3);
}

TEST_F(ElectrodeSetup, SelectingARowReloadsAVisibleSetupWhileDynamicUpdateIsOn) {
  S& setup = openSetup();
  clickListRow(manager, M::IDC_ELECTRODE_LIST, 3);
  EXPECT_EQ(textOf(setup, S::IDC_ELECTRODE_NAME), CString("iE1"));
  EXPECT_EQ(textOf(setup, S::IDC_CURRENT_ORDER), CString("3"));
  // Hidden: the row changes the manager only.
  clickButton(setup, IDCANCEL);
  clickListRow(manager, M::IDC_ELECTRODE_LIST, 4);
  EXPECT_FALSE(setup.IsWindowVisible());
  // The hidden dialog still holds the text of row 3 although row 4 is current; the reopening below
  // brings it up to date with "SE1".
  EXPECT_EQ(textOf(setup, S::IDC_ELECTRODE_NAME), CString("iE1"));
  // Visible but with dynamic update off.
  openSetup();
  EXPECT_EQ(textOf(setup, S::IDC_ELECTRODE_NAME), CString("SE1"));
  // The command is a toggle: this one turns the default off, and the same command further down
  // turns it on again.
  command(manager, M::IDM_DYNAMIC_UPDATE);
  EXPECT_EQ(manager.m_nDynamicUpdate, 0);
  clickListRow(manager, M::IDC_ELECTRODE_LIST, 2);
  EXPECT_EQ(textOf(setup, S::IDC_ELECTRODE_NAME), CString("SE1"));
  command(manager, M::IDM_DYNAMIC_UPDATE);
  clickListRow(manager, M::IDC_ELECTRODE_LIST, 0);
  EXPECT_EQ(textOf(setup, S::IDC_ELECTRODE_NAME), CString("Fp1"));
}

TEST_F(ElectrodeSetup, ADoubleClickInTheManagersListOpensIt) {
  // The double click both makes row 4 current and opens the dialog, so no separate selection is
  // needed before "SE1" appears.
  ASSERT_TRUE(afxui::input::doubleClickRow(manager, M::IDC_ELECTRODE_LIST, 4));
  ASSERT_NE(manager.m_pElectrodeSetup, nullptr);
  EXPECT_TRUE(manager.m_pElectrodeSetup->IsWindowVisible());
  EXPECT_EQ(textOf(*manager.m_pElectrodeSetup, S::IDC_ELECTRODE_NAME), CString("SE1"));
}

TEST(ElectrodeSetupOfTheDataset, WorksWithoutAManagerList) {
  testsupport::TempDir dir;
  CMEGDataqv data;
  eegtest::makeDataset(data, dir, eegtest::standardChannels());
  // With no manager to click in, the trial's stored current channel decides which electrode is
  // loaded.
  data.getCurrentTrialPt()->setStoredCurrentChannel(3);
  S setup;
  // Called before Create, so it has to return 0 without touching controls that do not exist yet.
  EXPECT_EQ(setup.loadCurrentElectrode(), 0);  // no dataset yet
  ASSERT_TRUE(setup.Create(S::IDD));
  setup.m_pDataset = &data;
  setup.ShowWindow(SW_SHOW);
  EXPECT_EQ(setup.loadCurrentElectrode(), 1);
  EXPECT_EQ(textOf(setup, S::IDC_ELECTRODE_NAME), CString("iE1"));
  EXPECT_EQ(selectionOf(setup, S::IDC_TYPE), 7);
  typeInto(setup, S::IDC_POS_X, "-1");
  clickButton(setup, S::IDC_APPLY);
  EXPECT_DOUBLE_EQ(electrode(data, 3)->position[0], -1.0);
  // Entry 7, iEEG, is written back as 340, so an Apply that changes only the position keeps the
  // type.
  EXPECT_EQ(channel(data, 3)->getChannelType(), 340);
  // Without a dataset nothing can be written.
  setup.m_pDataset = nullptr;
  // Both calls report 0 even though the window and its filled fields are still there; the dataset
  // pointer alone decides.
  EXPECT_EQ(setup.applyElectrodeEdits(), 0);
  EXPECT_EQ(setup.loadCurrentElectrode(), 0);
}

}  // namespace
