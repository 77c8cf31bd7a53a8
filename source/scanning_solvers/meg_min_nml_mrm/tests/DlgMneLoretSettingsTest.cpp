// The "MNE and sLORETA Settings" dialog: what it shows, what OK and Cancel keep.
#include "source/scanning_solvers/meg_min_nml_mrm/DlgMneLoretSettings.h"

#include "source/scanning_solvers/meg_min_nml_mrm/MEGVolumLocal02MNL.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using D = CDlgMneLoretSettings;

TEST(DlgMneLoretSettings, ShowsTheMethodsAndTheOwnersSettings) {
  CMEGVolumLocal02MNLSqv mn;
  mn.methodIndex = CMEGVolumLocal02MNL::kDspm;
  mn.lambda = 0.04;
  ASSERT_EQ(mn.showDlgMneRoletSet(), 1);
  CDialog& d = *mn.getDlgMneLoretSettings();
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("MNE and sLORETA Settings"));
  const std::vector<CString> items = testsupport::itemsOf(d, D::IDC_METHOD);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0], CString("MNE I"));
  EXPECT_EQ(items[3], CString("sLORETA"));
  // kDspm is 2 and kSloreta is 3, so list positions and method indices are the same numbers; the
  // items must keep the order of the enum.
  EXPECT_EQ(testsupport::selectionOf(d, D::IDC_METHOD), 2);
  EXPECT_EQ(testsupport::textOf(d, D::IDC_LAMBDA), CString("0.04"));
  // A second call reuses the window and shows the present settings.
  CDlgMneLoretSettings* first = mn.getDlgMneLoretSettings();
  // The field is changed behind the dialog's back: the next call must read it again, and d stays
  // valid because the window is kept.
  mn.methodIndex = CMEGVolumLocal02MNL::kSloreta;
  ASSERT_EQ(mn.showDlgMneRoletSet(), 1);
  EXPECT_EQ(mn.getDlgMneLoretSettings(), first);
  EXPECT_EQ(testsupport::selectionOf(d, D::IDC_METHOD), 3);
}

TEST(DlgMneLoretSettings, TheMethodTakesAtOnceLambdaOnlyOnOk) {
  struct Case {
    int button;
    double lambda;  // the owner's afterwards
  } cases[] = {{IDOK, 0.25}, {IDCANCEL, 1.0 / 9.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // A new object per case starts from the default lambda of 1/9, which is what Cancel has to
    // leave.
    CMEGVolumLocal02MNLSqv mn;
    ASSERT_EQ(mn.showDlgMneRoletSet(), 1);
    CDialog& d = *mn.getDlgMneLoretSettings();
    // Choosing an item writes the owner's method before either button is clicked, and Cancel does
    // not take it back.
    testsupport::chooseItem(d, D::IDC_METHOD, 3);
    EXPECT_EQ(mn.methodIndex, CMEGVolumLocal02MNL::kSloreta);
    testsupport::typeInto(d, D::IDC_LAMBDA, CString("0.25"));
    // Typing alone changes only the edit field; 0.25 reaches the owner with OK.
    EXPECT_DOUBLE_EQ(mn.lambda, 1.0 / 9.0);
    testsupport::clickButton(d, c.button);
    EXPECT_DOUBLE_EQ(mn.lambda, c.lambda);
    EXPECT_EQ(mn.methodIndex, CMEGVolumLocal02MNL::kSloreta);
  }
}

TEST(DlgMneLoretSettings, TextThatIsNotANumberKeepsLambda) {
  // The recorder has to exist before OK is clicked, because the refusal is a message box whose
  // text is read back below.
  testsupport::MessageBoxRecorder boxes;
  CMEGVolumLocal02MNLSqv mn;
  ASSERT_EQ(mn.showDlgMneRoletSet(), 1);
  CDialog& d = *mn.getDlgMneLoretSettings();
  testsupport::typeInto(d, D::IDC_LAMBDA, CString("abc"));
  testsupport::clickButton(d, IDOK);
  EXPECT_EQ(boxes.last(), CString("Please enter a number."));
  EXPECT_DOUBLE_EQ(mn.lambda, 1.0 / 9.0);
}
