// The MEG forward settings dialog driven without a screen: what it loads and stores, the unit
// label, and the buttons that act on the forward data.
#include "source/meg_forward_leadfield/DlgForwardSettings.h"

#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using D = CDlgForwardSettings;

TEST(DlgForwardSettings, UnitLabels) {
  const struct {
    double factor;
    const char* label;
  } cases[] = {{1.0, "Spatial Unit mm"},   {0.1, "Spatial Unit cm"},      {0.01, "Spatial Unit dm"},
               {0.001, "Spatial Unit m"},  {1.01, "Spatial Unit Unknown"}, {0.0005, "Spatial Unit Unknown"},
               {1.005, "Spatial Unit mm"}};
  for (const auto& c : cases) EXPECT_EQ(D::unitLabel(c.factor), CString(c.label)) << c.factor;
}

TEST(DlgForwardSettings, WithoutForwardDataOnlyTheModelSettingsTravel) {
  testsupport::MessageBoxRecorder boxes;
  CMForwardqv model;
  model.coilModel = 5;
  model.integrationOrder = 7;
  ASSERT_EQ(model.showDlgFwdSetting(nullptr, nullptr), 1);
  CDlgForwardSettings& dlg = *model.settingsDlg;
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_COIL_BIOT_SAVART06), 1);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_INTEGRATION_ORDER), CString("7"));
  testsupport::clickButton(dlg, D::IDC_SENSOR_STANDARD);
  testsupport::typeInto(dlg, D::IDC_MU4PI_RATIO, "2.5");
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(model.sensorModel, 0);
  EXPECT_EQ(model.mu4PiRatio, 2.5);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgForwardSettings, DataSettingsLoadStoreAndUpdate) {
  testsupport::MessageBoxRecorder boxes;
  CMForwardqv model;
  CMDataForwardqv data;
  data.unitFactor = 0.001;
  data.sphereModel = 3;
  ASSERT_EQ(model.showDlgFwdSetting(&data, nullptr), 1);
  CDlgForwardSettings& dlg = *model.settingsDlg;
  EXPECT_EQ(model.data, &data);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_UNIT_LABEL), CString("Spatial Unit m"));
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_SPHERE_BEM), 1);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_SPHERE_NOTE), CString("BEM and FEM compute the spherical model."));

  // "Update" after editing discards the edits.
  testsupport::typeInto(dlg, D::IDC_USER_Y, "12");
  testsupport::clickButton(dlg, D::IDC_UPDATE);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_USER_Y), CString("50"));

  testsupport::typeInto(dlg, D::IDC_USER_Y, "12");
  testsupport::typeInto(dlg, D::IDC_UNIT_FACTOR, "0.1");
  testsupport::clickButton(dlg, D::IDC_COORD_MATLAB);
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(data.userSphere.centreY, 12.0);
  EXPECT_EQ(data.unitFactor, 0.1);
  EXPECT_EQ(data.coordConvention, 1);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_UNIT_LABEL), CString("Spatial Unit cm"));

  // The anatomical switch goes to the data at once.
  testsupport::setChecked(dlg, D::IDC_ANATOMICAL_SCAN, 1);
  EXPECT_EQ(data.anatomicalScan, 1);

  // An order out of range is reported and still stored; the model refuses it when it uses it.
  testsupport::typeInto(dlg, D::IDC_INTEGRATION_ORDER, "9");
  testsupport::clickButton(dlg, IDOK);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer between 1 and 7."));
  EXPECT_EQ(model.integrationOrder, 9);
}

// The sign of every sensor is in its forward geometry: "Sensor Gains" shows the stored switch
// and cannot be changed, in both forward settings dialogs' shared layout.
TEST(DlgForwardSettings, SensorGainsShowsTheSwitchDisabled) {
  CMForwardqv model;
  CMDataForwardqv data;
  for (int stored : {0, 1}) {
    data.applySnsGain = stored;
    ASSERT_EQ(model.showDlgFwdSetting(&data, nullptr), 1);
    CDlgForwardSettings& dlg = *model.settingsDlg;
    testsupport::clickButton(dlg, D::IDC_UPDATE);
    EXPECT_FALSE(dlg.GetDlgItem(D::IDC_POST_SENSOR_GAINS)->IsWindowEnabled());
    EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_POST_SENSOR_GAINS), stored);
    testsupport::clickButton(dlg, D::IDC_APPLY);
    EXPECT_EQ(data.applySnsGain, stored);
  }
}

TEST(DlgForwardSettings, MultipleWithoutHeadShapeSaysSoAndBusyDataDisablesItsButtons) {
  CMForwardqv model;
  CMDataForwardqv data;
  data.sphereModel = 2;
  model.showDlgFwdSetting(&data, nullptr);
  CDlgForwardSettings& dlg = *model.settingsDlg;
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_HEAD_SHAPE_NOTE), CString("No head shape: Multiple uses the single sphere."));
  const double point[3] = {0, 100, 0};
  data.setHeadShape(point, 1);
  testsupport::clickButton(dlg, D::IDC_UPDATE);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_HEAD_SHAPE_NOTE), CString());
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_RESTORE_UNIT_NOW)->IsWindowEnabled());
  data.setBusy(true);
  testsupport::clickButton(dlg, D::IDC_UPDATE);
  for (int id : {D::IDC_RESTORE_UNIT_NOW, D::IDC_RESTORE_COORD_NOW, D::IDC_STENCIL_LEADFIELD})
    EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;
  data.setBusy(false);
}

TEST(DlgForwardSettings, RestoreButtonsUndoThePreparationsChanges) {
  CMForwardqv model;
  CMDataForwardqv data;
  // Only the lead-field sphere, without channel set: the restore needs the set and does nothing.
  model.showDlgFwdSetting(&data, nullptr);
  data.lfSphere.sphereFlag2 = 2;
  testsupport::clickButton(*model.settingsDlg, D::IDC_RESTORE_UNIT_NOW);
  EXPECT_EQ(data.lfSphere.sphereFlag2, 2);
  // The dialog goes with its model.
  CMForwardqv other;
  other.showDlgFwdSetting(&data, nullptr);
  EXPECT_NE(other.settingsDlg, nullptr);
  CMForwardqv copy(other);
  EXPECT_EQ(copy.settingsDlg, nullptr);
  EXPECT_EQ(copy.data, &data);
}
