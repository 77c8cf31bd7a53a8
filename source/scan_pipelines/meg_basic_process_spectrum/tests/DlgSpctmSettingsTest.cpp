#include "source/scan_pipelines/meg_basic_process_spectrum/DlgSpctmSettings.h"

#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/MEGSpctmSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using FD = CDlgFwdSet4Spctm;
using ID = CDlgInvSet4Spctm;

TEST(DlgFwdSet4Spctm, UnitLabels) {
  const struct {
    double factor;
    const char* label;
  } cases[] = {{0.1, "Spatial Unit cm"}, {1.009, "Spatial Unit mm"}, {1.0, "Spatial Unit mm"},
               {1.01, "Spatial Unit Unknown"}, {0.0005, "Spatial Unit Unknown"}, {0.01, "Spatial Unit dm"},
               {0.001, "Spatial Unit m"}};
  for (const auto& c : cases) EXPECT_EQ(FD::unitLabel(c.factor), CString(c.label)) << c.factor;
}

// The forward dialog loads the model and the forward data, stores on Apply and OK, reads the
// whole form before the order check (an order of 8 is reported and still stored), reuses its
// window, and without forward data touches only the model.
TEST(DlgFwdSet4Spctm, LoadsAndStoresModelAndData) {
  testsupport::MessageBoxRecorder boxes;
  CMDataForwardqv data;
  data.unitFactor = 0.1;
  data.coordConvention = 2;
  CMEGSpctmSrcPrcsqv p;
  p.fwdData = &data;
  p.forwardModel.integrationOrder = 3;
  ASSERT_EQ(p.showDlgFwd4SnsSpctm(), 1);
  CDlgFwdSet4Spctm* dlg = p.getDlgFwd();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(testsupport::textOf(*dlg, FD::IDC_UNIT_LABEL), CString("Spatial Unit cm"));
  EXPECT_EQ(testsupport::checkOf(*dlg, FD::IDC_COORD_DIRECT3D), 1);
  EXPECT_EQ(testsupport::textOf(*dlg, FD::IDC_INTEGRATION_ORDER), CString("3"));
  testsupport::clickButton(*dlg, FD::IDC_SPHERE_BOUNDARY);
  testsupport::setChecked(*dlg, FD::IDC_TANGENTIAL, 1);
  testsupport::typeInto(*dlg, FD::IDC_USER_RADIUS, "81.5");
  testsupport::typeInto(*dlg, FD::IDC_MU4PI_RATIO, "2.5");
  EXPECT_EQ(data.sphereModel, 0) << "nothing stored before Apply";
  testsupport::clickButton(*dlg, FD::IDC_APPLY);
  EXPECT_EQ(data.sphereModel, 3);
  EXPECT_EQ(data.tangential, 1);
  EXPECT_EQ(data.userSphere.radius, 81.5);
  EXPECT_EQ(p.forwardModel.mu4PiRatio, 2.5);
  EXPECT_EQ(boxes.count(), 0u);
  // The order check comes after every control: the unit typed after it is read as well.
  testsupport::typeInto(*dlg, FD::IDC_INTEGRATION_ORDER, "8");
  testsupport::typeInto(*dlg, FD::IDC_UNIT_FACTOR, "0.01");
  testsupport::clickButton(*dlg, IDOK);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer between 1 and 7."));
  EXPECT_EQ(p.forwardModel.integrationOrder, 8);
  EXPECT_EQ(data.unitFactor, 0.01);
  ASSERT_EQ(p.showDlgFwd4SnsSpctm(), 1);
  EXPECT_EQ(p.getDlgFwd(), dlg);

  // Without forward data only the model is stored; the data controls keep their values.
  CMEGSpctmSrcPrcsqv alone;
  ASSERT_EQ(alone.showDlgFwd4SnsSpctm(), 1);
  testsupport::typeInto(*alone.getDlgFwd(), FD::IDC_MU4PI_RATIO, "4");
  testsupport::typeInto(*alone.getDlgFwd(), FD::IDC_USER_X, "12");
  testsupport::typeInto(*alone.getDlgFwd(), FD::IDC_INTEGRATION_ORDER, "2");
  testsupport::clickButton(*alone.getDlgFwd(), FD::IDC_APPLY);
  EXPECT_EQ(alone.forwardModel.mu4PiRatio, 4.0);
  EXPECT_EQ(testsupport::textOf(*alone.getDlgFwd(), FD::IDC_USER_X), CString("12"));
}

// The inverse dialog: totals from the lead-field count (3 without forward data), the clamped
// lead-field ID, the method list storing at once, Apply and OK storing the picks, Update
// reloading, and nothing stored while a scan runs.
TEST(DlgInvSet4Spctm, PicksCountsAndMethod) {
  CMDataForwardqv fwd;
  fwd.numLf = 3;
  CMDataTimeInverseqv inv;
  inv.m_nNormalSns = 20;
  inv.m_nVectorSns = 10;
  inv.m_nBeamMode = 1;
  CMEGSpctmSrcPrcsqv p;
  p.fwdData = &fwd;
  p.invData = &inv;
  ASSERT_EQ(p.showDlgInvs4SnsSpctm(), 1);
  CDlgInvSet4Spctm& d = *p.getDlgInv();
  EXPECT_EQ(testsupport::textOf(d, ID::IDC_TOTAL_SNS), CString("50"));
  EXPECT_EQ(testsupport::checkOf(d, ID::IDC_BEAM_LF_NORMAL), 1);
  EXPECT_EQ(testsupport::itemsOf(d, ID::IDC_INVERSE_TYPE).size(), 4u);
  const struct {
    const char* typed;
    const char* shown;
  } ids[] = {{"5", "2"}, {"-1", "0"}, {"1", "1"}};
  for (const auto& c : ids) {
    testsupport::typeInto(d, ID::IDC_ACTIVE_LF, CString(c.typed));
    EXPECT_EQ(testsupport::textOf(d, ID::IDC_ACTIVE_LF), CString(c.shown)) << c.typed;
  }
  testsupport::typeInto(d, ID::IDC_VECTOR_SNS, "4");
  EXPECT_EQ(testsupport::textOf(d, ID::IDC_TOTAL_SNS), CString("32"));
  testsupport::typeInto(d, ID::IDC_KEY_SNS, "15");
  testsupport::clickButton(d, ID::IDC_BEAM_LF_SVDW);
  testsupport::setChecked(d, ID::IDC_NORMALIZE, 1);
  EXPECT_EQ(inv.m_nVectorSns, 10) << "nothing stored before Apply";
  // While a scan runs nothing is stored.
  p.scanning = 1;
  testsupport::clickButton(d, ID::IDC_APPLY);
  EXPECT_EQ(inv.m_nVectorSns, 10);
  testsupport::chooseItem(d, ID::IDC_INVERSE_TYPE, 3);
  EXPECT_NE(p.inverse.m_nInvType, 3);
  p.scanning = 0;
  testsupport::clickButton(d, ID::IDC_APPLY);
  EXPECT_EQ(inv.m_nVectorSns, 4);
  EXPECT_EQ(inv.m_nTotalSns, 32);
  EXPECT_EQ(inv.m_nKeySns, 15);
  EXPECT_EQ(inv.m_nBeamMode, 4);
  EXPECT_EQ(inv.m_nActLf, 1);
  EXPECT_EQ(fwd.rmsNormalised, 1);
  testsupport::chooseItem(d, ID::IDC_INVERSE_TYPE, 3);
  EXPECT_EQ(p.inverse.m_nInvType, 3) << "QRD";
  p.inverse.m_nInvType = 0;
  ASSERT_EQ(p.showDlgInvs4SnsSpctm(), 1);
  EXPECT_EQ(testsupport::selectionOf(d, ID::IDC_INVERSE_TYPE), 0) << "reopening shows the operator's method";
  testsupport::typeInto(d, ID::IDC_NORMAL_SNS, "7");
  testsupport::clickButton(d, ID::IDC_UPDATE);
  EXPECT_EQ(testsupport::textOf(d, ID::IDC_NORMAL_SNS), CString("20"));
  testsupport::typeInto(d, ID::IDC_NORMAL_SNS, "7");
  testsupport::clickButton(d, IDOK);
  EXPECT_EQ(inv.m_nNormalSns, 7);

  // Without forward data the total counts 3 lead fields.
  CMDataTimeInverseqv other;
  CMEGSpctmSrcPrcsqv q;
  q.invData = &other;
  ASSERT_EQ(q.showDlgInvs4SnsSpctm(), 1);
  testsupport::typeInto(*q.getDlgInv(), ID::IDC_NORMAL_SNS, "20");
  testsupport::typeInto(*q.getDlgInv(), ID::IDC_VECTOR_SNS, "10");
  EXPECT_EQ(testsupport::textOf(*q.getDlgInv(), ID::IDC_TOTAL_SNS), CString("50"));
}

TEST(DlgSpctmSettings, BothDialogsAreExtendedDialogs) {
  FD fwd;
  ID inv;
  EXPECT_TRUE(fwd.IsKindOf(RUNTIME_CLASS(CDialogEx)));
  EXPECT_TRUE(inv.IsKindOf(RUNTIME_CLASS(CDialogEx)));
}
