// The EEG/ECoG forward settings dialog driven without a screen: the shells it applies to the
// model, the forward type, and the data settings.
#include "source/eeg_forward_leadfield/DlgEegEcoGFwdSet.h"

#include "source/eeg_forward_leadfield/EegForwardqv.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using D = CDlgEegEcoGFwdSet;

TEST(DlgEegEcoGFwdSet, ShellEditsAreAppliedToTheModel) {
  testsupport::MessageBoxRecorder boxes;
  CEegForwardqv model;
  ASSERT_EQ(model.showDlgFwdSetting(nullptr, nullptr), 1);
  CDlgEegEcoGFwdSet& dlg = *model.settingsDlg;
  // The model's own shells are shown, not other defaults.
  EXPECT_EQ(testsupport::textOf(dlg, D::kRadiusIds[1]), CString("86.67"));
  EXPECT_EQ(testsupport::textOf(dlg, D::kConductivityIds[2]), CString("0.0125"));
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_SHELLS), CString("4"));
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_FORWARD_TYPE), 1);
  testsupport::typeInto(dlg, D::kRadiusIds[3], "100");
  testsupport::typeInto(dlg, D::kConductivityIds[0], "0.33");
  testsupport::typeInto(dlg, D::IDC_SHELLS, "3");
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(model.radii[3], 100.0);
  EXPECT_EQ(model.conductivities[0], 0.33);
  EXPECT_EQ(model.numSpheres, 3);
  testsupport::chooseItem(dlg, D::IDC_FORWARD_TYPE, 0);
  EXPECT_EQ(model.forwardType, 0);
  // A shell count outside 1 to 4 is refused by the field and kept from the model.
  testsupport::typeInto(dlg, D::IDC_SHELLS, "5");
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer between 1 and 4."));
  EXPECT_EQ(model.numSpheres, 3);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_SPHERE_NOTE), CString("Boundary computes the spherical model."));
}

TEST(DlgEegEcoGFwdSet, DataSettingsAndTheBrainRowsOrigin) {
  CEegForwardqv model;
  CMeDataForwardqv data;
  data.unitFactor = 0.1;
  model.origin[1] = 4.0;
  model.showDlgFwdSetting(&data, nullptr);
  CDlgEegEcoGFwdSet& dlg = *model.settingsDlg;
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_UNIT_LABEL), CString("Spatial Unit cm"));
  for (int row = 0; row < 4; ++row) EXPECT_EQ(testsupport::textOf(dlg, D::kOriginIds[row][1]), CString("4"));
  testsupport::typeInto(dlg, D::kOriginIds[0][2], "-3");
  testsupport::typeInto(dlg, D::kOriginIds[2][2], "9");  // only the Brain row is the origin
  testsupport::typeInto(dlg, D::IDC_ELECTRODE_SOURCE_DIST, "12.5");
  testsupport::clickButton(dlg, D::IDC_SPHERE_MULTIPLE);
  testsupport::clickButton(dlg, IDOK);
  EXPECT_EQ(model.origin[2], -3.0);
  EXPECT_EQ(data.coilSourceDist, 12.5);
  EXPECT_EQ(data.sphereModel, 2);
  model.showDlgFwdSetting(nullptr, nullptr);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_HEAD_SHAPE_NOTE), CString("No head shape: Multiple uses the single sphere."));
  EXPECT_EQ(testsupport::textOf(dlg, D::kOriginIds[2][2]), CString("-3"));
}
