/*
 * Drives the sensor parameter dialog through scripted clicks and checks which edits reach the
 * record it is bound to. Each test builds a sensor record, points the dialog's param at it, queues
 * a script and then calls DoModal, which plays the script while the dialog is open. The script has
 * to exist before DoModal, because that call returns only once a button has closed the dialog. The
 * record is then compared with what was typed, applied or cancelled.
 */
#include "virtual_sensors/virtual_sensor_data/DlgParam4VirtSns.h"

#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <gtest/gtest.h>

using testsupport::DialogScript;

namespace {

double numberIn(CWnd& d, int id) {
  // Starts at a value no test expects, so that a parse which leaves v alone also fails the
  // caller's comparison.
  double v = -999;
  EXPECT_TRUE(afx::parseDouble(testsupport::textOf(d, id), v));
  return v;
}

// The fourth components, label, kind and uniqueID have values other than their defaults, so that a
// dialog which reset them on OK would be noticed.
CVirtSnsParamqv sensor() {
  CVirtSnsParamqv p;
  const double loc[4] = {0.01, 0.02, 0.03, 0.04}, dir[4] = {0.5, 0.6, 0.7, 0.8};
  for (int i = 0; i < 4; ++i) {
    p.location[i] = loc[i];
    p.direction[i] = dir[i];
  }
  p.name = CString("VS1");
  p.label = CString("keep");
  p.visible = 1;
  p.kind = 3;
  p.uniqueID = 44;
  return p;
}

}  // namespace

TEST(DlgParam4VirtSns, ShowsTheRecordAndStoresOnOK) {
  CVirtSnsParamqv p = sensor();
  CDlgParam4VirtSns dlg;
  dlg.param = &p;
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(afxui::iconResourceId(d.GetIcon(TRUE)), IDI_ICON_PARAM4VIRTSNS);
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_VSNAME), CString("VS1"));
    EXPECT_EQ(testsupport::checkOf(d, IDC_CHECK_VSSHOW), 1);
    EXPECT_EQ(numberIn(d, IDC_EDIT_VSDIR_Y), 0.6);
    testsupport::typeInto(d, IDC_EDIT_VSPOS_X, "-0.05");
    testsupport::typeInto(d, IDC_EDIT_VSDIR_Z, "1");
    testsupport::typeInto(d, IDC_EDIT_VSNAME, "renamed");
    testsupport::setChecked(d, IDC_CHECK_VSSHOW, 0);
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_EQ(script.captions().size(), 1u);
  EXPECT_EQ(script.captions()[0], CString("Virtual Sensor Parameters"));
  // Only the edited fields change: x goes from 0.01 to -0.05, while y and the fourth component
  // keep 0.02 and 0.04.
  EXPECT_EQ(p.location[0], -0.05);
  EXPECT_EQ(p.location[1], 0.02);
  EXPECT_EQ(p.location[3], 0.04);
  EXPECT_EQ(p.direction[2], 1);
  EXPECT_EQ(p.direction[3], 0.8);
  EXPECT_EQ(p.name, CString("renamed"));
  EXPECT_EQ(p.visible, 0);
  EXPECT_EQ(p.label, CString("keep"));
  EXPECT_EQ(p.kind, 3);
  EXPECT_EQ(p.uniqueID, 44);
}

TEST(DlgParam4VirtSns, CancelAfterApplyKeepsAppliedValues) {
  CVirtSnsParamqv p = sensor();
  CDlgParam4VirtSns dlg;
  dlg.param = &p;
  DialogScript script;
  script.then([](CDialog& d) {
    // Apply stores 0.25 at once; the 0.75 typed afterwards is dropped by Cancel, which does not
    // take back the applied value.
    testsupport::typeInto(d, IDC_EDIT_VSPOS_Z, "0.25");
    testsupport::clickButton(d, IDC_BTN_VSAPPLY);
    testsupport::typeInto(d, IDC_EDIT_VSPOS_Z, "0.75");
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(p.location[2], 0.25);
}

TEST(DlgParam4VirtSns, UpdateReloadsTheRecordAndNoRecordIsHarmless) {
  CVirtSnsParamqv p = sensor();
  CDlgParam4VirtSns dlg;
  dlg.param = &p;
  DialogScript script;
  script.then([&p](CDialog& d) {
    testsupport::typeInto(d, IDC_EDIT_VSNAME, "typed");
    // The record changes behind the open dialog, and Update has to replace the typed text with the
    // record's value.
    p.name = CString("changed elsewhere");
    testsupport::clickButton(d, IDC_BTN_VSUPDATE);
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_VSNAME), CString("changed elsewhere"));
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);

  // With param left unset the position shows 0, and OK stores the typed name in the dialog's own
  // member.
  CDlgParam4VirtSns empty;
  DialogScript emptyScript;
  emptyScript.then([](CDialog& d) {
    EXPECT_EQ(numberIn(d, IDC_EDIT_VSPOS_X), 0.0);
    testsupport::typeInto(d, IDC_EDIT_VSNAME, "x");
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(empty.DoModal(), IDOK);
  EXPECT_EQ(empty.name, CString("x"));
}

// A field that does not parse stops Apply and OK with the exchange's message: the record gets
// none of the fields, not those before the bad one, and the dialog stays open.
TEST(DlgParam4VirtSns, BadNumberWritesNothingIntoTheRecord) {
  CVirtSnsParamqv p = sensor();
  CDlgParam4VirtSns dlg;
  dlg.param = &p;
  testsupport::MessageBoxRecorder boxes;
  DialogScript script;
  script.then([](CDialog& d) {
    // This value is valid and is entered ahead of the bad one, so location[0] shows whether a
    // partial write took place.
    testsupport::typeInto(d, IDC_EDIT_VSPOS_X, "0.5");
    testsupport::typeInto(d, IDC_EDIT_VSDIR_X, "abc");
    testsupport::typeInto(d, IDC_EDIT_VSNAME, "renamed");
    testsupport::clickButton(d, IDC_BTN_VSAPPLY);
    testsupport::clickButton(d, IDOK);
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Apply and OK give one message each; the dialog survives both, so that Cancel is what ends it.
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString("Please enter a number."));
  EXPECT_EQ(p.location[0], 0.01);
  EXPECT_EQ(p.direction[0], 0.5);
  EXPECT_EQ(p.name, CString("VS1"));
}
