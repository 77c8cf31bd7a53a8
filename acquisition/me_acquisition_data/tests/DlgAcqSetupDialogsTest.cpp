// The electrode and magnetic-sensor setup dialogs opened by the data set: loading the current
// channel, applying with electrode creation, the shared points, channel order and coils.
#include "acquisition/me_acquisition_data/DlgAcqElectrodeSetup.h"
#include "acquisition/me_acquisition_data/DlgAcqMagsensorSetup.h"

#include "acquisition/me_acquisition_data/tests/DataSetFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::checkOf;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::selectionOf;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;
using S = CDlgAcqElectrodeSetup;
using G = CDlgAcqMagsensorSetup;

// Both dialogs must show this exact text, so a change of its wording in the program has to be made
// here as well.
const char* const kAcquiring = "The data set is being acquired: stop the run before editing its channels!";

// Two trials of the same seven channels named C0 ... C6: an EEG electrode (302), a trigger line
// (600) without geometry, an "Others" electrode (354), four more EEG electrodes.
struct SetupRig {
  // Electrode i sits at (i, 10 + i, 20 + i), so a coordinate read back tells which channel it came
  // from: Y of channel 0 is 10, Z is 20. Both trials get the same channels, which lets the reorder
  // test see whether a command reached the second one.
  SetupRig() {
    datasettest::makeSlots(data, 2);
    for (int k = 0; k < 2; ++k) {
      CMeAcqTrialqv* t = datasettest::putTrial(data, k);
      const int kinds[7] = {302, 600, 354, 302, 302, 302, 302};
      for (int i = 0; i < 7; ++i) {
        CMeAcgChannelqv* c = trialtest::add(*t, kinds[i], "", {1, 2});
        c->showName = CString::Formatted("C%d", i);
        // The 600 channel keeps a null geomHw; the question about creating an electrode depends on
        // it.
        if (kinds[i] != 600) trialtest::placeElectrode(c, i, 10 + i, 20 + i);
      }
      t->currentChannel = 0;
    }
    trial = data.trials[0];
    data.checkInitChnlParam(trial);
  }
  // The current channel has to be set before the dialog is shown, because the fields are filled
  // from it. The returned dialog belongs to the data set and must not be deleted by a test.
  S* openElectrodeSetup(int channel) {
    trial->currentChannel = channel;
    EXPECT_EQ(data.showEEGSensorSetupDlg(nullptr), 1);
    return data.electrodeSetupDlg;
  }
  CEEGelectrodeqv* electrode(int i) const { return trial->channels[i]->getEegElectrode(0); }

  // Declared before data and therefore destroyed after it, so the recorder is still there while
  // the data set is torn down.
  testsupport::MessageBoxRecorder boxes;
  CMeAcqDataqv data;
  CMeAcqTrialqv* trial = nullptr;
};

TEST(CDlgAcqElectrodeSetup, LoadsTheCurrentChannelAndItsType) {
  SetupRig rig;
  rig.electrode(0)->direction[2] = 0.5;
  rig.electrode(0)->seegProbeId = 4;
  rig.data.showChnl[0] = 0;
  S* dlg = rig.openElectrodeSetup(0);
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(testsupport::itemsOf(*dlg, S::kIdType),
            (std::vector<CString>{"Reference", "Ground", "EEG", "Bipolar", "EOG", "EMG", "ECG", "iEEG", "SEEG",
                                  "Others"}));
  // Index 2 is "EEG", the entry for type 302.
  EXPECT_EQ(selectionOf(*dlg, S::kIdType), 2);
  EXPECT_EQ(textOf(*dlg, S::kIdName), "C0");
  EXPECT_EQ(textOf(*dlg, S::kIdPosY), "10");
  EXPECT_EQ(textOf(*dlg, S::kIdDirZ), "0.5");
  EXPECT_EQ(textOf(*dlg, S::kIdSeegProbe), "4");
  EXPECT_EQ(checkOf(*dlg, S::kIdVisible), 0);
  EXPECT_EQ(textOf(*dlg, S::kIdCurrentOrder), "0");

  // A channel without electrode shows zeros and no SEEG numbers; type 354 shows no selection.
  rig.trial->currentChannel = 1;
  // Update reloads all fields from the trial's current channel, so an open dialog can follow a
  // channel change without being shown again.
  clickButton(*dlg, S::kIdUpdate);
  EXPECT_EQ(textOf(*dlg, S::kIdPosY), "0");
  EXPECT_EQ(textOf(*dlg, S::kIdSeegContact), "-1");
  EXPECT_EQ(checkOf(*dlg, S::kIdVisible), 1);
  EXPECT_EQ(textOf(*dlg, S::kIdNewOrder), "1");
  rig.trial->currentChannel = 2;
  clickButton(*dlg, S::kIdUpdate);
  EXPECT_EQ(selectionOf(*dlg, S::kIdType), -1);
}

TEST(CDlgAcqElectrodeSetup, ApplyWritesTheElectrodeAndOthersKeepsType354) {
  SetupRig rig;
  S* dlg = rig.openElectrodeSetup(2);
  ASSERT_NE(dlg, nullptr);
  typeInto(*dlg, S::kIdName, "Ref9");
  typeInto(*dlg, S::kIdPosX, "-3.25");
  typeInto(*dlg, S::kIdDirY, "1");
  typeInto(*dlg, S::kIdSeegContact, "7");
  setChecked(*dlg, S::kIdVisible, 0);
  // Index 9 is "Others". It is chosen explicitly because loading a channel of type 354 leaves the
  // combo box without a selection.
  chooseItem(*dlg, S::kIdType, 9);
  clickButton(*dlg, S::kIdApply);
  CMeAcgChannelqv* c = rig.trial->channels[2];
  EXPECT_EQ(c->showName, "Ref9");
  EXPECT_EQ(rig.electrode(2)->electrodeName, "Ref9");
  EXPECT_DOUBLE_EQ(rig.electrode(2)->position[0], -3.25);
  EXPECT_DOUBLE_EQ(rig.electrode(2)->direction[1], 1);
  EXPECT_EQ(rig.electrode(2)->seegContactId, 7);
  EXPECT_EQ(rig.data.showChnl[2], 0);
  EXPECT_EQ(c->channelType, 354);
  // Another type is taken from the combo box.
  chooseItem(*dlg, S::kIdType, 4);
  clickButton(*dlg, S::kIdApply);
  // Index 4 is "EOG", which is stored as type 310.
  EXPECT_EQ(c->channelType, 310);
  // OK applies too and hides the dialog.
  typeInto(*dlg, S::kIdPosZ, "88");
  clickButton(*dlg, IDOK);
  EXPECT_DOUBLE_EQ(rig.electrode(2)->position[2], 88);
  EXPECT_FALSE(dlg->IsWindowVisible());
  // Channel 2 already has an electrode, so neither Apply nor OK had to ask about creating one.
  EXPECT_EQ(rig.boxes.count(), 0u);
}

TEST(CDlgAcqElectrodeSetup, ApplyOnAChannelWithoutGeometryAsksToCreateAnElectrode) {
  struct Case {
    int answer;
    bool created;
  };
  for (const Case& k : {Case{IDNO, false}, Case{IDYES, true}}) {
    SCOPED_TRACE(k.answer);
    SetupRig rig;
    S* dlg = rig.openElectrodeSetup(1);
    ASSERT_NE(dlg, nullptr);
    chooseItem(*dlg, S::kIdType, 2);
    typeInto(*dlg, S::kIdName, "Cz");
    typeInto(*dlg, S::kIdPosZ, "95");
    // The answer is set before the click, because the question comes up while Apply is still
    // running.
    rig.boxes.answer(k.answer);
    clickButton(*dlg, S::kIdApply);
    EXPECT_EQ(rig.boxes.texts(), std::vector<CString>{"Would you like to create electrode for this channel?"});
    CMeAcgChannelqv* c = rig.trial->channels[1];
    EXPECT_EQ(c->geomHw != nullptr, k.created);
    if (k.created) {
      ASSERT_NE(rig.electrode(1), nullptr);
      EXPECT_EQ(c->geomType, 2);
      EXPECT_EQ(c->channelType, 302);
      EXPECT_EQ(c->showName, "Cz");
      EXPECT_EQ(rig.electrode(1)->electrodeName, "Cz");
      EXPECT_DOUBLE_EQ(rig.electrode(1)->position[2], 95);
    } else {
      // Answering No abandons the whole Apply and not just the electrode: the typed name and the
      // chosen type are dropped too.
      EXPECT_EQ(c->channelType, 600);
      EXPECT_EQ(c->showName, "C1");
    }
  }
}

TEST(CDlgAcqElectrodeSetup, RefusesFieldsThatDoNotParseAndEditsWhileAcquiring) {
  SetupRig rig;
  S* dlg = rig.openElectrodeSetup(0);
  ASSERT_NE(dlg, nullptr);
  typeInto(*dlg, S::kIdName, "New");
  // Only this field is invalid. The name typed before it is fine, so finding "C0" still in the
  // channel shows that one field that fails to parse keeps the others from being written.
  typeInto(*dlg, S::kIdSeegProbe, "2.5");
  clickButton(*dlg, IDOK);
  EXPECT_EQ(rig.boxes.last(), "Please enter an integer.");
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(rig.trial->channels[0]->showName, "C0");

  // The probe number is made valid again, so that the refusals below can come only from the
  // acquisition status.
  typeInto(*dlg, S::kIdSeegProbe, "2");
  rig.data.acqStatus = kAcqMonitoring;
  for (int id : {int(S::kIdApply), int(IDOK), int(S::kIdExchangeIds), int(S::kIdSetNewId)}) {
    // Clearing first ensures that last() is the message of this button and not one left by the
    // button before it.
    rig.boxes.clear();
    clickButton(*dlg, id);
    EXPECT_EQ(rig.boxes.last(), kAcquiring) << id;
  }
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(rig.trial->channels[0]->showName, "C0");
  EXPECT_EQ(rig.trial->channels[0], rig.data.trials[0]->channels[0]);
}

TEST(CDlgAcqElectrodeSetup, TakesTheSharedSelectedPoints) {
  SetupRig rig;
  S* dlg = rig.openElectrodeSetup(0);
  ASSERT_NE(dlg, nullptr);
  rig.data.setMsiSelect3DPts2Me(1.5, -2, 3);
  rig.data.setSeegProbContact2Me(7, 8, 9.25);
  // An edit not yet applied has to survive the Get buttons: they fill in the position and do not
  // reload the channel.
  typeInto(*dlg, S::kIdName, "Kept");
  clickButton(*dlg, S::kIdGetMsiSelect);
  EXPECT_EQ(textOf(*dlg, S::kIdPosX), "1.5");
  EXPECT_EQ(textOf(*dlg, S::kIdPosY), "-2");
  EXPECT_EQ(textOf(*dlg, S::kIdName), "Kept");
  clickButton(*dlg, S::kIdGetSeegContact);
  EXPECT_EQ(textOf(*dlg, S::kIdPosZ), "9.25");
  // The points reach the electrode only through Apply.
  EXPECT_DOUBLE_EQ(rig.electrode(0)->position[2], 20);
}

TEST(CDlgAcqElectrodeSetup, ExchangeAndSetNewIdReorderTheChannels) {
  struct Case {
    int button;
    int allTrials;
    std::vector<int> order;  // channel names C<k> in positions 0 ... 6 after the command
    bool secondTrialToo;
  };
  // Each row moves C2 from position 2 to 5. Exchange swaps the two ends, so C5 lands at 2 and the
  // channels between stay put. Set new id takes C2 out and inserts it at 5, so C3, C4 and C5 each
  // move down by one.
  const Case cases[] = {
      {S::kIdExchangeIds, 1, {0, 1, 5, 3, 4, 2, 6}, true},
      {S::kIdSetNewId, 1, {0, 1, 3, 4, 5, 2, 6}, true},
      {S::kIdSetNewId, 0, {0, 1, 3, 4, 5, 2, 6}, false},
  };
  for (const Case& k : cases) {
    // The button alone would not tell the two kIdSetNewId rows apart, so the all-trials flag is
    // added as the last digit.
    SCOPED_TRACE(k.button * 10 + k.allTrials);
    SetupRig rig;
    S* dlg = rig.openElectrodeSetup(2);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(textOf(*dlg, S::kIdCurrentOrder), "2");
    typeInto(*dlg, S::kIdNewOrder, "5");
    setChecked(*dlg, S::kIdAllTrials, k.allTrials);
    clickButton(*dlg, k.button);
    for (int t = 0; t < 2; ++t) {
      CMeAcqTrialqv* trial = rig.data.trials[t];
      const bool changed = t == 0 || k.secondTrialToo;
      for (int i = 0; i < 7; ++i) {
        const int name = changed ? k.order[i] : i;
        EXPECT_EQ(trial->channels[i]->showName, CString::Formatted("C%d", name)) << t << " " << i;
      }
      // The current channel follows the moved one to 5. With all trials checked this holds for the
      // second trial too, although its current channel was 0 before; left out of the command, it
      // keeps that 0.
      EXPECT_EQ(trial->currentChannel, changed ? 5 : 0) << t;
    }
    // The dialog shows the moved channel at its new position.
    EXPECT_EQ(textOf(*dlg, S::kIdName), "C2");
    EXPECT_EQ(textOf(*dlg, S::kIdCurrentOrder), "5");
  }
}

TEST(CDlgAcqElectrodeSetup, ANewPositionOutsideTheChannelsIsClamped) {
  SetupRig rig;
  S* dlg = rig.openElectrodeSetup(1);
  ASSERT_NE(dlg, nullptr);
  // With seven channels the last valid position is 6, so 40 ends up there.
  typeInto(*dlg, S::kIdNewOrder, "40");
  clickButton(*dlg, S::kIdSetNewId);
  EXPECT_EQ(rig.trial->channels[6]->showName, "C1");
  EXPECT_EQ(rig.trial->currentChannel, 6);
}

// ---- Magnetic-sensor setup ----

struct SensorRig {
  SensorRig() {
    datasettest::makeSlots(data, 1);
    trial = datasettest::putTrial(data, 0);
    trialtest::add(*trial, 302, "E1", {1});
    CMeAcgChannelqv* c = trialtest::add(*trial, 100, "M1", {1});
    // The point (1, 2, 3) does not last: the loop below gives the first coil new values, which is
    // why the test reads "1" and not "2" as its Y.
    sensor = trialtest::placeSensor(c, 1, 2, 3);
    sensor->rawName = "RAW1";
    // Coil k gets position (10k, 10k + 1, 10k + 2) and direction (0, 0, k + 1). No two coils share
    // an X, so a field shows which coil it was loaded from: index 2 gives X 20 and direction Z 3.
    for (int k = 0; k < 3; ++k) {
      sensor->setSnsPos(-1, k, 10.0 * k, 10.0 * k + 1, 10.0 * k + 2);
      sensor->setSnsOrn(-1, k, 0, 0, k + 1.0);
    }
    trial->currentChannel = 1;
  }
  testsupport::MessageBoxRecorder boxes;
  CMeAcqDataqv data;
  CMeAcqTrialqv* trial = nullptr;
  // Borrowed: the channel holds the sensor in its geomHw, so the rig does not delete it.
  CMEGSensorqv* sensor = nullptr;
};

TEST(CDlgAcqMagsensorSetup, TheCoilListChoosesTheCoilThatIsShownAndWritten) {
  SensorRig rig;
  ASSERT_EQ(rig.data.showMEGSensorSetupDlg(nullptr), 1);
  G* dlg = rig.data.magSensorSetupDlg;
  ASSERT_NE(dlg, nullptr);
  // The list offers eight coils although the rig fills in three. Labels count from 1 while indexes
  // count from 0, so index 2 reads "Coil 3".
  EXPECT_EQ(testsupport::itemsOf(*dlg, G::kIdCoil).size(), 8u);
  EXPECT_EQ(testsupport::itemsOf(*dlg, G::kIdCoil)[2], "Coil 3");
  EXPECT_EQ(textOf(*dlg, G::kIdShowName), "M1");
  EXPECT_EQ(textOf(*dlg, G::kIdRawName), "RAW1");
  EXPECT_EQ(textOf(*dlg, G::kIdSensorType), rig.sensor->getSensorTypeName());
  EXPECT_EQ(textOf(*dlg, G::kIdPosY), "1");

  // Choosing a coil reloads the position and direction fields at once, so the choice has to come
  // before the typing.
  chooseItem(*dlg, G::kIdCoil, 2);
  EXPECT_EQ(textOf(*dlg, G::kIdPosX), "20");
  EXPECT_EQ(textOf(*dlg, G::kIdDirZ), "3");
  typeInto(*dlg, G::kIdPosX, "-7.5");
  typeInto(*dlg, G::kIdDirX, "0.25");
  typeInto(*dlg, G::kIdRawName, "RAW2");
  typeInto(*dlg, G::kIdShowName, "M9");
  clickButton(*dlg, IDOK);
  EXPECT_FALSE(dlg->IsWindowVisible());
  double x = 0, y = 0, z = 0;
  rig.sensor->getSnsPos(-1, 2, x, y, z);
  EXPECT_DOUBLE_EQ(x, -7.5);
  rig.sensor->getSnsOrn(-1, 2, x, y, z);
  EXPECT_DOUBLE_EQ(x, 0.25);
  // Coil 1 is left as it was.
  rig.sensor->getSnsPos(-1, 0, x, y, z);
  EXPECT_DOUBLE_EQ(x, 0);
  EXPECT_EQ(rig.sensor->rawName, "RAW2");
  EXPECT_EQ(rig.trial->channels[1]->showName, "M9");

  // Shown again, it reloads the current channel.
  rig.trial->currentChannel = 0;
  ASSERT_EQ(rig.data.showMEGSensorSetupDlg(nullptr), 1);
  // OK only hid the dialog. The data set reuses the same object, so the pointer taken earlier
  // stays valid.
  EXPECT_EQ(rig.data.magSensorSetupDlg, dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(textOf(*dlg, G::kIdShowName), "E1");
}

TEST(CDlgAcqMagsensorSetup, OkWhileAcquiringKeepsTheSensorAndTheDialog) {
  SensorRig rig;
  ASSERT_EQ(rig.data.showMEGSensorSetupDlg(nullptr), 1);
  G* dlg = rig.data.magSensorSetupDlg;
  ASSERT_NE(dlg, nullptr);
  // Set after the dialog is open, so it is OK that refuses and not the opening.
  rig.data.acqStatus = kAcqRecording;
  typeInto(*dlg, G::kIdPosX, "50");
  clickButton(*dlg, IDOK);
  EXPECT_EQ(rig.boxes.last(), kAcquiring);
  EXPECT_TRUE(dlg->IsWindowVisible());
  double x = 0, y = 0, z = 0;
  rig.sensor->getSnsPos(-1, 0, x, y, z);
  // The first coil keeps the X of 0 from the rig; the typed 50 is not written.
  EXPECT_DOUBLE_EQ(x, 0);
}

}  // namespace
