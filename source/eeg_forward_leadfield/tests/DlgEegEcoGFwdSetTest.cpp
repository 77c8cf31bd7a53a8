// The EEG/ECoG forward settings dialog driven without a screen: the shells it applies to the
// model, the forward type, and the data settings.
#include "source/eeg_forward_leadfield/DlgEegEcoGFwdSet.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/eeg_forward_leadfield/EegForwardqv.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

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

// A shell count out of range is refused only after the other controls are read: the ticks and
// the fields the user set reach the data all the same.
TEST(DlgEegEcoGFwdSet, AShellCountOutOfRangeKeepsTheUsersTicks) {
  testsupport::MessageBoxRecorder boxes;
  CEegForwardqv model;
  CMeDataForwardqv data;
  model.showDlgFwdSetting(&data, nullptr);
  CDlgEegEcoGFwdSet& dlg = *model.settingsDlg;
  testsupport::typeInto(dlg, D::IDC_SHELLS, "9");
  testsupport::setChecked(dlg, D::IDC_POST_RESTORE_COORD, 1);
  testsupport::setChecked(dlg, D::IDC_POST_RESTORE_UNIT, 1);
  testsupport::setChecked(dlg, D::IDC_POST_UNIT_LEADFIELD, 1);
  testsupport::typeInto(dlg, D::IDC_ELECTRODE_SPHERE_DIST, "12.5");
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer between 1 and 4."));
  EXPECT_EQ(data.restoreCoord, 1);
  EXPECT_EQ(data.restoreUnit, 1);
  EXPECT_EQ(data.unitLeadfield, 1);
  EXPECT_EQ(data.coilSphereDist, 12.5);
  EXPECT_EQ(model.numSpheres, 4);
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

TEST(DlgEegEcoGFwdSet, RestoreAndStencilButtonsLeaveTheDataAsItIs) {
  // Six electrodes on a sphere of 95 mm; the data prepared in the Matlab frame and in metres.
  CMDTrialqv trial;
  ASSERT_EQ(trial.allocateChannels(6), 1);
  const double samples[2] = {0, 0};
  for (int i = 0; i < 6; ++i) {
    CMDChannelqv* c = trial.getChannel(i);
    c->addData(2, samples);
    ASSERT_EQ(c->setGeomType(CMDChannel::geomEEGElectrode), 1);
    c->setChannelType(302);
    const double y = 1.0 - 0.9 * (i + 0.5) / 6, s = std::sqrt(1 - y * y), a = 2.4 * i;
    const double u[3] = {s * std::cos(a), y, s * std::sin(a)};
    for (int k = 0; k < 3; ++k) c->getEegElectrode(0)->position[k] = 95.0 * u[k];
  }
  CMeDataForwardqv data;
  CGrid3D g;
  g.width = g.height = g.depth = 2;
  g.startX = g.startY = g.startZ = -20;
  g.step = 40;
  g.getTotalGrid();
  ASSERT_EQ(data.initFwdPosGrd(&g), 1);
  ASSERT_EQ(data.initFwdChn(nullptr, &trial, 0, 0, 0), 1);
  data.sphereModel = 1;
  data.userSphere.setSphere(0, 0, 0, 95.0);
  data.constrained = 0;
  data.coordConvention = 1;
  data.toMetre = 1;
  data.unitFactor = 0.001;
  ASSERT_EQ(data.prepare4VoxSnsLfdScan(3), 1);
  ASSERT_EQ(data.setVoxSnsLfx2v(1.0), 1);
  data.coilSourceDist = 1000.0;  // a stencil would clear every source

  CEegForwardqv model;
  model.showDlgFwdSetting(&data, nullptr);
  CDlgEegEcoGFwdSet& dlg = *model.settingsDlg;
  for (int id : {D::IDC_STENCIL_LEADFIELD, D::IDC_RESTORE_COORD_NOW, D::IDC_RESTORE_UNIT_NOW})
    testsupport::clickButton(dlg, id);
  EXPECT_EQ(data.fwChnl->coordState, 1);
  EXPECT_EQ(data.fwChnl->unitState, 2);
  EXPECT_EQ(data.getVoxSnsLfx4ID(0)->coordState, 1);
  EXPECT_EQ(data.getVoxSnsLfx4ID(0)->unitState, 2);
  for (int64_t s = 0; s < data.getNumSrc(); ++s) EXPECT_EQ(data.getVoxSnsLfx4ID(s)->snsLf[0].lf[0], 1.0) << s;
}
