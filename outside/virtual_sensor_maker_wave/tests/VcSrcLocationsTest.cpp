// The virtual sensor position editor on its own: what the list shows, editing, deleting, bad
// numbers, and that the owner's list changes only on OK.
#include "outside/virtual_sensor_maker_wave/VcSrcLocations.h"

#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testsupport::DialogScript;
using D = CDlgEditVcSrcLocat;

// The list receives a heap record by pointer. The label and kind are set so that a later test can
// check that they survive editing.
void addRecord(CVirtSnsPOXlistqv& list, const char* name, double x, double y, double z) {
  auto* p = new CVirtSnsParamqv;
  p->name = name;
  p->label = "L";
  const double loc[3] = {x, y, z}, dir[3] = {0.0, 0.0, 1.0};
  p->setChannelLOciDir(loc, dir);
  p->kind = CVirtSnsParam::kindPrimary;
  list.Add(p);
}

// The current record is the middle one, so an editor that simply selected the first or last row
// would be noticed.
struct ThreeSensors {
  CVirtSnsPOXlistqv list;
  ThreeSensors() {
    addRecord(list, "A", 1, 2, 3);
    addRecord(list, "B", 4, 5, 6);
    addRecord(list, "C", 7, 8, 9);
    list.current = 1;
  }
};

TEST(DlgEditVcSrcLocat, ShowsEveryRecordAndTheCurrentOne) {
  ThreeSensors s;
  D dlg;
  dlg.list = &s.list;
  DialogScript script;
  script.then([](CDialog& d) {
    ASSERT_EQ(testsupport::rowsOf(d, D::IDC_VS_LIST), 3);
    // B stands at index 1 and its number cell reads 1, so rows are counted from 0. Coordinates are
    // shown with three decimals, and the last cell is the kind as a number.
    const char* const row1[] = {"1", "B", "L", "4.000", "5.000", "6.000", "0.000", "0.000", "1.000", "1"};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(testsupport::cellOf(d, D::IDC_VS_LIST, 1, c), CString(row1[c])) << c;
    EXPECT_EQ(testsupport::textOf(d, D::IDC_VS_NAME), CString("B"));
    EXPECT_EQ(testsupport::textOf(d, D::IDC_VS_Y), CString("5.000"));
    testsupport::clickListRow(d, D::IDC_VS_LIST, 2);
    EXPECT_EQ(testsupport::textOf(d, D::IDC_VS_NAME), CString("C"));
    EXPECT_EQ(testsupport::textOf(d, D::IDC_VS_X), CString("7.000"));
    testsupport::clickButton(d, IDCANCEL);
  });
  // The script has to be in place before DoModal, which returns only once the dialog has been
  // closed.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(script.captions().at(0), CString("Virtual Sensor Positions"));
}

TEST(DlgEditVcSrcLocat, OkWritesTheEditsCancelKeepsTheList) {
  for (bool ok : {true, false}) {
    ThreeSensors s;
    // Kept to show that Cancel leaves the same record object in the list, not an equal copy.
    const CVirtSnsParamqv* before = s.list.elementAt(0);
    D dlg;
    dlg.list = &s.list;
    DialogScript script;
    script.then([ok](CDialog& d) {
      testsupport::clickListRow(d, D::IDC_VS_LIST, 0);
      testsupport::typeInto(d, D::IDC_VS_NAME, "Left");
      // Blanks around a number are accepted.
      testsupport::typeInto(d, D::IDC_VS_X, " -12.5 ");
      testsupport::typeInto(d, D::IDC_VS_DX, "0.6");
      testsupport::typeInto(d, D::IDC_VS_DZ, "0.8");
      testsupport::clickButton(d, D::IDC_VS_APPLY);
      // Apply changes the working copy and its row; the owner's list still holds the old values at
      // this point.
      EXPECT_EQ(testsupport::cellOf(d, D::IDC_VS_LIST, 0, 1), CString("Left"));
      EXPECT_EQ(testsupport::cellOf(d, D::IDC_VS_LIST, 0, 3), CString("-12.500"));
      testsupport::clickListRow(d, D::IDC_VS_LIST, 2);
      testsupport::clickButton(d, D::IDC_VS_DELETE);
      EXPECT_EQ(testsupport::rowsOf(d, D::IDC_VS_LIST), 2);
      testsupport::clickButton(d, ok ? IDOK : IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), ok ? IDOK : IDCANCEL);
    if (!ok) {
      ASSERT_EQ(s.list.GetSize(), 3);
      EXPECT_EQ(s.list.elementAt(0), before);
      EXPECT_EQ(s.list.elementAt(0)->name, CString("A"));
      EXPECT_EQ(s.list.elementAt(0)->location[0], 1.0);
      // Cancel also discards the selection made in the dialog, so the current index stays at 1
      // although rows 0 and 2 were clicked.
      EXPECT_EQ(s.list.current, 1);
      continue;
    }
    ASSERT_EQ(s.list.GetSize(), 2);
    const CVirtSnsParamqv* a = s.list.elementAt(0);
    EXPECT_EQ(a->name, CString("Left"));
    EXPECT_EQ(a->location[0], -12.5);
    EXPECT_EQ(a->location[1], 2.0);
    EXPECT_EQ(a->direction[0], 0.6);
    EXPECT_EQ(a->direction[2], 0.8);
    EXPECT_EQ(a->label, CString("L"));  // fields the editor does not show stay
    EXPECT_EQ(a->kind, CVirtSnsParam::kindPrimary);
    EXPECT_EQ(s.list.elementAt(1)->name, CString("B"));
    EXPECT_EQ(s.list.current, 1);  // the last row selected after the delete
  }
}

// The texts cover no number, an empty field, a value beyond the range of double and a number
// followed by other characters. Each must be refused with the label of its own field.
TEST(DlgEditVcSrcLocat, ANonNumberIsRefusedByName) {
  const struct {
    int id;
    const char* text;
    const char* message;
  } cases[] = {{D::IDC_VS_Y, "abc", "Y must be a number!"},
               {D::IDC_VS_DZ, "", "Dir Z must be a number!"},
               {D::IDC_VS_Z, "1e999", "Z must be a number!"},
               {D::IDC_VS_X, "3x", "X must be a number!"}};
  for (const auto& c : cases) {
    ThreeSensors s;
    D dlg;
    dlg.list = &s.list;
    testsupport::MessageBoxRecorder boxes;
    DialogScript script;
    script.then([&c, &boxes](CDialog& d) {
      // The list opens on B, so the text goes into B's fields and B is the record checked at the
      // end.
      testsupport::typeInto(d, c.id, c.text);
      // Apply is not clicked first: OK takes the pending edits itself and stops when one is bad.
      testsupport::clickButton(d, IDOK);  // refused: the dialog stays open
      EXPECT_EQ(boxes.last(), CString(c.message));
      testsupport::clickButton(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.text;
    EXPECT_EQ(s.list.elementAt(1)->location[0], 4.0);
    EXPECT_EQ(s.list.elementAt(1)->location[2], 6.0);
  }
}

TEST(DlgEditVcSrcLocat, EmptyListDisablesEditingAndNoListCancels) {
  CVirtSnsPOXlistqv empty;
  D dlg;
  dlg.list = &empty;
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::rowsOf(d, D::IDC_VS_LIST), 0);
    EXPECT_FALSE(d.GetDlgItem(D::IDC_VS_APPLY)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(D::IDC_VS_DELETE)->IsWindowEnabled());
    // With no record selected there are no fields to read, so OK must succeed without a number
    // error.
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(empty.GetSize(), 0);
  // -1 stands for no current record and must not become 0 in an empty list.
  EXPECT_EQ(empty.current, -1);

  D none;
  DialogScript quiet;
  // The step does nothing, because a dialog without a list has to end on its own; no button is
  // clicked.
  quiet.then([](CDialog&) {});
  EXPECT_EQ(none.DoModal(), IDCANCEL);
}

}  // namespace
