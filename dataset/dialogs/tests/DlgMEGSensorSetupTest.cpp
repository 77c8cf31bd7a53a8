// The MEG sensor setup dialog driven without a screen, modal and modeless: loading the current
// channel's sensor, choosing a coil, applying the names and the coil geometry, OK and Cancel,
// bad numbers and the cases without sensor, channel, trial or dataset.
#include "dataset/dialogs/DlgMEGSensorSetup.h"

#include "dataset/dialogs/tests/MegChannelFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using megdialogs::buildDataset;
using megdialogs::channelOf;
using megdialogs::sensorOf;
using S = CDlgMEGSensorSetup;

namespace {

// Fixture around one dataset whose current channel is 2. `dlg` has no window until a test calls
// showModeless(), so the modal test can use the same data with a dialog of its own.
class MegSensorSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    buildDataset(data);
    // Channel 2 is the MEG channel named M2, with raw name M2-raw; the names and coordinates
    // expected below are its values.
    data.getMDTrial(0)->setCurrentChannel(2);
  }
  // The dataset's modeless instance, shown and loaded.
  void showModeless() {
    ASSERT_TRUE(dlg.Create(S::IDD, nullptr));
    // The dataset has to be set before the load, which returns 0 without one.
    dlg.m_pMEGData = &data;
    dlg.ShowWindow(SW_SHOW);
    ASSERT_EQ(dlg.loadCurrentSensor(), 1);
  }
  CString text(int id) { return testsupport::textOf(dlg, id); }

  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv data;
  // Declared after `data`, so it is destroyed first and its dataset pointer stays valid for its
  // whole life.
  S dlg;
};

}  // namespace

TEST_F(MegSensorSetup, ShowsTheCurrentChannelsSensorAndZerosElsewhere) {
  showModeless();
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("MEG Sensor Setup"));
  EXPECT_EQ(testsupport::itemsOf(dlg, S::IDC_COIL),
            (std::vector<CString>{"Coil 1", "Coil 2", "Coil 3", "Coil 4", "Coil 5", "Coil 6", "Coil 7", "Coil 8"}));
  // The selection counts from 0 while the labels count from 1: index 0 is "Coil 1".
  EXPECT_EQ(testsupport::selectionOf(dlg, S::IDC_COIL), 0);
  const CMEGSensorqv* sensor = sensorOf(data, 2);
  EXPECT_EQ(text(S::IDC_SENSOR_TYPE), CString("MEG_SNSR"));
  // The sensor's own type name is the fixed kind MEG_SNSR; the method of the same name on the
  // channel gives the display name, here M2.
  EXPECT_EQ(text(S::IDC_SENSOR_TYPE), sensor->getSensorTypeName());
  EXPECT_EQ(text(S::IDC_COIL_TYPE), sensor->getSensorCoilTypeName());
  CString coils;
  coils.Format("%d", sensor->getTotalCoils());
  EXPECT_EQ(text(S::IDC_TOTAL_COILS), coils);
  EXPECT_EQ(text(S::IDC_RAW_NAME), CString("M2-raw"));
  EXPECT_EQ(text(S::IDC_SHOW_NAME), CString("M2"));
  EXPECT_EQ(text(S::IDC_WORK_POS_X), CString("7"));
  EXPECT_EQ(text(S::IDC_WORK_POS_Z), CString("9"));
  EXPECT_EQ(text(S::IDC_WORK_DIR_Z), CString("1"));
  // These fields read 0 after a load, unlike the work position and direction, which show the
  // sensor's coordinates.
  for (int id : {S::IDC_RUN_NUMBER, S::IDC_PROPER_GAIN, S::IDC_Q_GAIN, S::IDC_IO_GAIN, S::IDC_IO_OFFSET, S::IDC_GRAD_NUMBER,
                 S::IDC_STIM_POLARITY, S::IDC_IMPEDANCE, S::IDC_WORK_TURNS, S::IDC_WORK_AREA, S::IDC_HEAD_TURNS,
                 S::IDC_HEAD_AREA, S::IDC_HEAD_POS_X, S::IDC_HEAD_POS_Y, S::IDC_HEAD_POS_Z, S::IDC_HEAD_DIR_X,
                 S::IDC_HEAD_DIR_Y, S::IDC_HEAD_DIR_Z})
    EXPECT_EQ(text(id), CString("0")) << id;
}

TEST_F(MegSensorSetup, TheThirdCoilIsLoadedAndWrittenAsCoordinateSetTwo) {
  showModeless();
  // Choosing a coil reloads the geometry fields without a further load call: position Z goes from
  // 9 to 209 and direction Z from 1 to 3.
  testsupport::chooseItem(dlg, S::IDC_COIL, 2);
  EXPECT_EQ(dlg.m_nCoilIndex, 2);
  EXPECT_EQ(text(S::IDC_WORK_POS_Z), CString("209"));
  EXPECT_EQ(text(S::IDC_WORK_DIR_Z), CString("3"));
  // Only X of the position and Y of the direction are typed. The untouched Z values, 209 and 3,
  // must come through the write unchanged.
  testsupport::typeInto(dlg, S::IDC_WORK_POS_X, "-4.5");
  testsupport::typeInto(dlg, S::IDC_WORK_DIR_Y, "0.5");
  testsupport::typeInto(dlg, S::IDC_RAW_NAME, "MZ02");
  testsupport::typeInto(dlg, S::IDC_SHOW_NAME, "MZ");
  ASSERT_EQ(dlg.applySensorEdits(), 1);
  CMEGSensorqv* sensor = sensorOf(data, 2);
  double x = 0, y = 0, z = 0;
  sensor->getSnsPos(CMEGSensor::hwNone, 2, x, y, z);
  EXPECT_EQ(x, -4.5);
  EXPECT_EQ(z, 209.0);
  sensor->getSnsOrn(CMEGSensor::hwNone, 2, x, y, z);
  EXPECT_EQ(y, 0.5);
  EXPECT_EQ(z, 3.0);
  EXPECT_EQ(sensor->getCurrentCoilID(), 2);
  // Coil 0 stays where it was.
  sensor->getSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  EXPECT_EQ(x, 7.0);
  EXPECT_EQ(sensor->rawName, CString("MZ02"));
  // The two names are stored apart: the raw name in the sensor, the shown name in the channel.
  EXPECT_EQ(channelOf(data, 2)->getSensorTypeName(), CString("MZ"));
}

TEST_F(MegSensorSetup, FieldsWithoutEffectAreNeverWritten) {
  showModeless();
  // A copy, not a pointer: a pointer would show the sensor after the apply, and the comparisons
  // could not fail.
  CMEGSensorqv before = *sensorOf(data, 2);
  for (int id : {S::IDC_RUN_NUMBER, S::IDC_PROPER_GAIN, S::IDC_Q_GAIN, S::IDC_IO_GAIN, S::IDC_GRAD_NUMBER,
                 S::IDC_HEAD_POS_X, S::IDC_HEAD_DIR_Z})
    testsupport::typeInto(dlg, id, "3");
  ASSERT_EQ(dlg.applySensorEdits(), 1);
  const CMEGSensorqv* after = sensorOf(data, 2);
  EXPECT_EQ(after->getGradOrderNo(), before.getGradOrderNo());
  EXPECT_EQ(after->getSensorGain(), before.getSensorGain());
  EXPECT_EQ(after->sensorType, before.sensorType);
  double x = 0, y = 0, z = 0;
  after->getSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  EXPECT_EQ(x, 7.0);
  EXPECT_EQ(text(S::IDC_HEAD_POS_X), CString("3"));  // kept, shown again
}

TEST_F(MegSensorSetup, OkAppliesAndHidesCancelOnlyHides) {
  showModeless();
  testsupport::typeInto(dlg, S::IDC_SHOW_NAME, "first");
  testsupport::clickButton(dlg, IDCANCEL);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(channelOf(data, 2)->getSensorTypeName(), CString("M2"));
  dlg.ShowWindow(SW_SHOW);
  // The reload replaces the discarded "first" with the name the channel still has.
  dlg.loadCurrentSensor();
  EXPECT_EQ(text(S::IDC_SHOW_NAME), CString("M2"));
  testsupport::typeInto(dlg, S::IDC_SHOW_NAME, "second");
  // Return in an edit field acts as OK, so this covers applying and hiding from the keyboard.
  testsupport::pressKey(dlg, S::IDC_SHOW_NAME, VK_RETURN);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(channelOf(data, 2)->getSensorTypeName(), CString("second"));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MegSensorSetup, ModalRunEndsWithOkAfterApplying) {
  testsupport::DialogScript script;
  // The step is queued before DoModal(), which does not return until the dialog has ended.
  script.then([](CDialog& d) {
    testsupport::typeInto(d, S::IDC_WORK_POS_Y, "12.25");
    testsupport::clickButton(d, IDOK);
  });
  S modal;
  modal.m_pMEGData = &data;
  EXPECT_EQ(modal.DoModal(), IDOK);
  double x = 0, y = 0, z = 0;
  sensorOf(data, 2)->getSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  EXPECT_EQ(y, 12.25);
  EXPECT_EQ(modal.m_pTrial, data.getMDTrial(0));
}

TEST_F(MegSensorSetup, ABadNumberIsReportedTheDialogStaysAndNothingIsWritten) {
  showModeless();
  // The name and the 30 are valid and typed before the bad direction. Neither may be written, so
  // an apply must check the fields before it changes anything.
  testsupport::typeInto(dlg, S::IDC_SHOW_NAME, "renamed");
  testsupport::typeInto(dlg, S::IDC_WORK_POS_X, "30");
  testsupport::typeInto(dlg, S::IDC_WORK_DIR_X, "north");
  testsupport::clickButton(dlg, IDOK);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Please enter a number."));
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(testsupport::focusOf(dlg), S::IDC_WORK_DIR_X);
  EXPECT_EQ(channelOf(data, 2)->getSensorTypeName(), CString("M2"));
  double x = 0, y = 0, z = 0;
  sensorOf(data, 2)->getSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  EXPECT_EQ(x, 7.0);
  // An integer field gives its own message.
  testsupport::typeInto(dlg, S::IDC_WORK_DIR_X, "0");
  // 1.5 is a number but not an integer. The direction is valid again, so this field alone causes
  // the failure, and it is checked even though its value has no effect on the sensor.
  testsupport::typeInto(dlg, S::IDC_RUN_NUMBER, "1.5");
  boxes.clear();
  EXPECT_EQ(dlg.applySensorEdits(), 0);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer."));
}

TEST_F(MegSensorSetup, WithoutSensorChannelTrialOrDatasetNothingChanges) {
  showModeless();
  // The EEG channel has no MEG sensor: the fields keep their values, nothing is written.
  data.getMDTrial(0)->setCurrentChannel(3);
  // A channel without a MEG sensor counts as success (1); a missing trial or dataset below gives
  // 0.
  EXPECT_EQ(dlg.loadCurrentSensor(), 1);
  EXPECT_EQ(text(S::IDC_SHOW_NAME), CString("M2"));
  testsupport::typeInto(dlg, S::IDC_SHOW_NAME, "EX");
  EXPECT_EQ(dlg.applySensorEdits(), 1);
  EXPECT_EQ(channelOf(data, 3)->getSensorTypeName(), CString("E1"));

  // No trial, no dataset.
  CMEGDataqv none;
  dlg.m_pMEGData = &none;
  EXPECT_EQ(dlg.loadCurrentSensor(), 0);
  EXPECT_EQ(dlg.applySensorEdits(), 0);
  // The failed calls leave no pointer to a trial of the earlier dataset.
  EXPECT_EQ(dlg.m_pTrial, nullptr);
  dlg.m_pMEGData = nullptr;
  EXPECT_EQ(dlg.loadCurrentSensor(), 0);
  EXPECT_EQ(dlg.applySensorEdits(), 0);
  // Failed loads leave the fields alone, so the text typed for the EEG channel is still there.
  EXPECT_EQ(text(S::IDC_SHOW_NAME), CString("EX"));
  // OK still ends the dialog.
  testsupport::clickButton(dlg, IDOK);
  // Applying returns 0 here as it does for a bad number, yet only the bad number keeps the window
  // open.
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(boxes.count(), 0u);
}
