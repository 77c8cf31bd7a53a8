// The trigger setting dialog, driven through setupTrig as a user would: the list, the fields,
// Add, Apply, Delete, picking a row, and leaving with Exit or without.
#include "core/sensors/electric/DlgTrigMarkSet.h"

#include "core/sensors/electric/StimTrig.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using D = CDlgTrigMarkSet;
using testsupport::cellOf;
using testsupport::checkOf;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::clickListRow;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::rowsOf;
using testsupport::selectionOf;
using testsupport::textOf;
using testsupport::typeInto;

// The set is allocated here and handed to trigMarkSets as a raw pointer; the tests never delete
// it. Members without a parameter, such as listRow, setFlag and rcvTrigs, keep their defaults.
ACQ_TRIG_MARK_SETS* makeSet(const char* name, int source, int pattern, int mask, int offset, int sync,
                            int avg, const char* avgName, int total) {
  auto* s = new ACQ_TRIG_MARK_SETS;
  s->setName = name;
  s->sourceType = source;
  s->pattern = pattern;
  s->mask = mask;
  s->offset = offset;
  s->synchronize = sync;
  s->average = avg;
  s->avgName = avgName;
  s->totalExpect = total;
  return s;
}

// Two sets whose every field differs.
void addTwoSets(CStimTrigqv& t) {
  // Source 7 is a known code, while 12 in the next set lies past the last known code, 8. The
  // second set therefore lists as "Trigger Unknown" and selects nothing in the source box. Its
  // mask of -1 has all 32 bits set, which the list shows as 0xFFFFFFFF and the edit as 4294967295.
  t.trigMarkSets.Add(makeSet("Tone", 7, 12, 255, 3, 1, 0, "ToneAvg", 40));
  t.trigMarkSets.Add(makeSet("Flash", 12, 5, -1, 0, 0, 1, "FlashAvg", 60));
}

// The members stand in the order of makeSet's parameters and are filled by position, so a change
// of order here silently shifts the expected values in the tests.
struct SetValues {
  const char* name;
  int source, pattern, mask, offset, sync, avg;
  const char* avgName;
  int total;
};

void expectSet(const ACQ_TRIG_MARK_SETS* s, const SetValues& v) {
  // A failed assertion leaves only this helper, before the null pointer is used; the calling test
  // goes on.
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->setName, v.name);
  EXPECT_EQ(s->sourceType, v.source);
  EXPECT_EQ(s->pattern, v.pattern);
  EXPECT_EQ(s->mask, v.mask);
  EXPECT_EQ(s->offset, v.offset);
  EXPECT_EQ(s->synchronize, v.sync);
  EXPECT_EQ(s->average, v.avg);
  EXPECT_EQ(s->avgName, v.avgName);
  EXPECT_EQ(s->totalExpect, v.total);
}

// Collects the cells as text over all ten columns, the one-based Index column first, so a whole
// row can be compared at once.
std::vector<CString> rowOf(CDialog& d, int row) {
  std::vector<CString> cells;
  for (int c = 0; c < 10; ++c) cells.push_back(cellOf(d, D::IDC_SETS, row, c));
  return cells;
}

// Numbers are expected as text because their formatting is part of the check. The source is the
// position in the drop-down list, with -1 for no selection.
void expectFields(CDialog& d, const char* name, int source, const char* pattern, const char* mask,
                  const char* offset, int sync, int avg, const char* avgName, const char* total) {
  EXPECT_EQ(textOf(d, D::IDC_SET_NAME), name);
  EXPECT_EQ(selectionOf(d, D::IDC_SOURCE), source);
  EXPECT_EQ(textOf(d, D::IDC_PATTERN), pattern);
  EXPECT_EQ(textOf(d, D::IDC_MASK), mask);
  EXPECT_EQ(textOf(d, D::IDC_OFFSET), offset);
  EXPECT_EQ(checkOf(d, D::IDC_SYNCHRONIZE), sync);
  EXPECT_EQ(checkOf(d, D::IDC_AVERAGE), avg);
  EXPECT_EQ(textOf(d, D::IDC_AVG_NAME), avgName);
  EXPECT_EQ(textOf(d, D::IDC_TOTAL_EXPECT), total);
}

TEST(CDlgTrigMarkSet, NewDefinitionShowsEmptyListAndDialogDefaults) {
  CStimTrigqv t;
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(rowsOf(d, D::IDC_SETS), 0);
    expectFields(d, "Trigger", 0, "1", "4294967295", "0", BST_UNCHECKED, BST_UNCHECKED, "TrigAverage", "100");
    EXPECT_EQ(textOf(d, D::IDC_SOURCE), "Net Pipe 1");
    const std::vector<CString> sources = {"Net Pipe 1",      "Net Pipe 2",      "Net Pipe 3",
                                          "Parallel Port 1", "Parallel Port 2", "Parallel Port 3",
                                          "Serial Port 1",   "Serial Port 2",   "Serial Port 3"};
    EXPECT_EQ(testsupport::itemsOf(d, D::IDC_SOURCE), sources);
    const std::vector<CString> columns = {"Index",  "Name",        "Source Type", "Pattern",  "Mask",
                                          "Offset", "Synchronize", "Average",     "Avg Name", "Total Expect"};
    EXPECT_EQ(afxui::input::columnHeadings(d, D::IDC_SETS), columns);
    // The cast holds because setupTrig opens this very dialog class; it gives access to the list
    // control, which the input helpers do not cover for widths, styles and images.
    auto& dlg = static_cast<CDlgTrigMarkSet&>(d);
    for (int c = 0; c < 10; ++c) EXPECT_EQ(dlg.trigMarkList.GetColumnWidth(c), 86) << c;
    EXPECT_EQ(dlg.trigMarkList.GetExtendedStyle() & (LVS_EX_FULLROWSELECT | LVS_EX_REGIONAL),
              LVS_EX_FULLROWSELECT | LVS_EX_REGIONAL);
    for (int type : {LVSIL_NORMAL, LVSIL_SMALL}) {
      CImageList* images = dlg.trigMarkList.GetImageList(type);
      ASSERT_NE(images, nullptr);
      EXPECT_EQ(images->GetImageCount(), 1);
      EXPECT_EQ(images->iconIdAt(0), 4001u);
    }
    EXPECT_EQ(afxui::iconResourceId(d.GetIcon(TRUE)), 4001u);
    EXPECT_EQ(afxui::iconResourceId(d.GetIcon(FALSE)), 4001u);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(t.setupTrig(), 1);
  EXPECT_EQ(script.captions(), std::vector<CString>{"Digital Trigger Setting"});
  EXPECT_EQ(t.trigMarkSets.GetSize(), 0);
  // With no set in the definition the current index is -1 after OK, not 0.
  EXPECT_EQ(t.crntSetIdx, -1);
}

TEST(CDlgTrigMarkSet, RowsShowEachSetAndTheCurrentSetFillsTheFields) {
  CStimTrigqv t;
  addTwoSets(t);
  t.crntSetIdx = 5;  // beyond the end: the last set is current
  DialogScript script;
  script.then([](CDialog& d) {
    ASSERT_EQ(rowsOf(d, D::IDC_SETS), 2);
    EXPECT_EQ(rowOf(d, 0), (std::vector<CString>{"1", "Tone", "Serial Port 2", "12", "0xFF", "3", "Enable Syn",
                                                 "Diable Avr", "ToneAvg", "40"}));
    EXPECT_EQ(rowOf(d, 1), (std::vector<CString>{"2", "Flash", "Trigger Unknown", "5", "0xFFFFFFFF", "0",
                                                 "Diable Sync", "Enable Avr", "FlashAvg", "60"}));
    // The set's own average name stays although the name field is written after it.
    expectFields(d, "Flash", -1, "5", "4294967295", "0", BST_UNCHECKED, BST_CHECKED, "FlashAvg", "60");
    // Picking a row shows that set, its own average name included.
    clickListRow(d, D::IDC_SETS, 0);
    expectFields(d, "Tone", 7, "12", "255", "3", BST_CHECKED, BST_UNCHECKED, "ToneAvg", "40");
    clickListRow(d, D::IDC_SETS, 1);
    EXPECT_EQ(textOf(d, D::IDC_AVG_NAME), "FlashAvg");
    // Leaves row 0 as the last pick, so the index that was opened as 5 must come back as 0.
    clickListRow(d, D::IDC_SETS, 0);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(t.setupTrig(), 1);
  EXPECT_EQ(t.crntSetIdx, 0);
  // The dialog stores each set's row in the set itself. It counts from zero, although the Index
  // column shows 1 and 2.
  EXPECT_EQ(t.trigMarkSets[0]->listRow, 0);
  EXPECT_EQ(t.trigMarkSets[1]->listRow, 1);
}

// Picking a row first takes the fields (a refused one is reported), then shows the row's set.
TEST(CDlgTrigMarkSet, PickingARowReadsTheFieldsFirst) {
  CStimTrigqv t;
  addTwoSets(t);
  t.crntSetIdx = 0;
  MessageBoxRecorder boxes;
  DialogScript script;
  script.then([&boxes](CDialog& d) {
    // The text is refused, so the working pattern stays 12. Even a valid number would need Apply
    // to reach the set, since picking a row only replaces the working values.
    typeInto(d, D::IDC_PATTERN, "-5");
    clickListRow(d, D::IDC_SETS, 1);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{"Please enter a positive integer."});
    expectFields(d, "Flash", -1, "5", "4294967295", "0", BST_UNCHECKED, BST_CHECKED, "FlashAvg", "60");
    clickButton(d, IDOK);
  });
  EXPECT_EQ(t.setupTrig(), 1);
  EXPECT_EQ(t.crntSetIdx, 1);
  EXPECT_EQ(t.trigMarkSets[0]->pattern, 12);
}

TEST(CDlgTrigMarkSet, SourceCellsOfEveryCode) {
  const char* expected[] = {"Net Pipe 1",      "Net Pipe 2",    "Net Pipe 3",    "Parallel Port 1",
                            "Parallel Port 2", "Parallel Port 3", "Serial Port 1", "Serial Port 2",
                            "Serial Port 3"};
  // Codes 0 to 8 have labels in the order of the source box; the first code on either side of that
  // range falls back to the unknown label.
  for (int code = 0; code < 9; ++code) EXPECT_EQ(CListTrigMarkqv::sourceTypeLabel(code), expected[code]);
  EXPECT_EQ(CListTrigMarkqv::sourceTypeLabel(9), "Trigger Unknown");
  EXPECT_EQ(CListTrigMarkqv::sourceTypeLabel(-1), "Trigger Unknown");
}

TEST(CDlgTrigMarkSet, AddTwiceClickFirstRowApplyChangesOnlyThatSet) {
  CStimTrigqv t;
  DialogScript script;
  script.then([](CDialog& d) {
    typeInto(d, D::IDC_SET_NAME, "Left");
    chooseItem(d, D::IDC_SOURCE, "Serial Port 3");
    typeInto(d, D::IDC_PATTERN, "7");
    typeInto(d, D::IDC_MASK, "255");
    typeInto(d, D::IDC_OFFSET, "2");
    testsupport::setChecked(d, D::IDC_SYNCHRONIZE, BST_CHECKED);
    typeInto(d, D::IDC_TOTAL_EXPECT, "30");
    clickButton(d, D::IDC_ADD);
    ASSERT_EQ(rowsOf(d, D::IDC_SETS), 1);
    // The fields keep their contents after Add. Only what is typed from here on differs in the
    // second set, so mask 255, offset 2 and total 30 carry over from the first.
    typeInto(d, D::IDC_SET_NAME, "Right");
    chooseItem(d, D::IDC_SOURCE, "Parallel Port 1");
    typeInto(d, D::IDC_PATTERN, "8");
    testsupport::setChecked(d, D::IDC_SYNCHRONIZE, BST_UNCHECKED);
    testsupport::setChecked(d, D::IDC_AVERAGE, BST_CHECKED);
    // Must follow the set name, because typing the name writes the same text into this field.
    typeInto(d, D::IDC_AVG_NAME, "RightMean");
    clickButton(d, D::IDC_ADD);
    ASSERT_EQ(rowsOf(d, D::IDC_SETS), 2);
    EXPECT_EQ(cellOf(d, D::IDC_SETS, 1, 1), "Right");

    clickListRow(d, D::IDC_SETS, 0);
    // The average name is "Left" because it was never typed for this set and followed the set
    // name. The checks and the source also have to change back from the second set's values.
    expectFields(d, "Left", 8, "7", "255", "2", BST_CHECKED, BST_UNCHECKED, "Left", "30");
    typeInto(d, D::IDC_TOTAL_EXPECT, "31");
    clickButton(d, D::IDC_APPLY);
    EXPECT_EQ(cellOf(d, D::IDC_SETS, 0, 9), "31");
    EXPECT_EQ(cellOf(d, D::IDC_SETS, 1, 9), "30");
    clickButton(d, IDOK);
  });
  EXPECT_EQ(t.setupTrig(), 1);
  ASSERT_EQ(t.trigMarkSets.GetSize(), 2);
  EXPECT_EQ(t.crntSetIdx, 0);
  expectSet(t.trigMarkSets[0], {"Left", 8, 7, 255, 2, 1, 0, "Left", 31});
  // Mask, offset and total are the ones typed for the first set, and the total is still 30 because
  // Apply wrote 31 to the current set alone.
  expectSet(t.trigMarkSets[1], {"Right", 3, 8, 255, 2, 0, 1, "RightMean", 30});
  EXPECT_EQ(t.trigMarkSets[0]->setFlag, 1);  // the rest of a new set keeps its defaults
}

TEST(CDlgTrigMarkSet, TypingANameAlsoNamesTheAverage) {
  CStimTrigqv t;
  DialogScript script;
  script.then([](CDialog& d) {
    typeInto(d, D::IDC_SET_NAME, "Beep");
    EXPECT_EQ(textOf(d, D::IDC_AVG_NAME), "Beep");
    typeInto(d, D::IDC_AVG_NAME, "BeepMean");  // the average name may still differ
    clickButton(d, D::IDC_ADD);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(t.setupTrig(), 1);
  ASSERT_EQ(t.trigMarkSets.GetSize(), 1);
  EXPECT_EQ(t.trigMarkSets[0]->setName, "Beep");
  EXPECT_EQ(t.trigMarkSets[0]->avgName, "BeepMean");
}

TEST(CDlgTrigMarkSet, DeleteRemovesTheCurrentSet) {
  CStimTrigqv t;
  addTwoSets(t);
  t.crntSetIdx = 0;
  DialogScript script;
  script.then([](CDialog& d) {
    // Removing index 0 moves "Flash" down into its place, so the unchanged index 0 now means the
    // other set.
    clickButton(d, D::IDC_DELETE);
    ASSERT_EQ(rowsOf(d, D::IDC_SETS), 1);
    EXPECT_EQ(cellOf(d, D::IDC_SETS, 0, 1), "Flash");
    clickButton(d, IDOK);
  });
  EXPECT_EQ(t.setupTrig(), 1);
  ASSERT_EQ(t.trigMarkSets.GetSize(), 1);
  EXPECT_EQ(t.trigMarkSets[0]->setName, "Flash");
  EXPECT_EQ(t.crntSetIdx, 0);
}

TEST(CDlgTrigMarkSet, DeletingTheLastSetKeepsTheCurrentIndex) {
  CStimTrigqv t;
  // With a single set, deletion empties the array while the index stays 0. An index of 0 therefore
  // does not prove that a set exists; the array size has to be checked as well.
  t.trigMarkSets.Add(makeSet("Only", 1, 2, 3, 4, 0, 0, "OnlyAvg", 5));
  t.crntSetIdx = 0;
  DialogScript script;
  script.then([](CDialog& d) {
    clickButton(d, D::IDC_DELETE);
    EXPECT_EQ(rowsOf(d, D::IDC_SETS), 0);
    clickButton(d, D::IDC_DELETE);  // nothing left to delete
    clickButton(d, D::IDC_APPLY);   // no set to apply to
    EXPECT_EQ(rowsOf(d, D::IDC_SETS), 0);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(t.setupTrig(), 1);
  EXPECT_EQ(t.trigMarkSets.GetSize(), 0);
  EXPECT_EQ(t.crntSetIdx, 0);
}

// A field that does not read: data exchange's message and the focus on it, and every handler goes
// on with the working values as they then stand: the fields before it read, it and the fields
// after it as before. Exit is the standard OK and keeps the dialog open.
TEST(CDlgTrigMarkSet, BadNumberIsReportedAndTheHandlersGoOn) {
  struct Case {
    int field;
    const char* text;
    const char* message;
    int offset;  // 77 where the offset field comes before the refused one
  };
  // The offset is read after the pattern and the mask but before the total. With a bad pattern or
  // mask the typed 77 is not reached and the old 3 stays; with a bad total, 77 has already been
  // taken.
  const Case cases[] = {
      {D::IDC_PATTERN, "-5", "Please enter a positive integer.", 3},
      {D::IDC_MASK, "0xFF", "Please enter a positive integer.", 3},
      {D::IDC_TOTAL_EXPECT, "many", "Please enter an integer.", 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CStimTrigqv t;
    addTwoSets(t);
    t.crntSetIdx = 0;
    MessageBoxRecorder boxes;
    DialogScript script;
    script.then([&c, &boxes, &t](CDialog& d) {
      typeInto(d, D::IDC_SET_NAME, "Changed");
      typeInto(d, D::IDC_OFFSET, "77");
      typeInto(d, c.field, c.text);
      // Typing into the fields can raise messages of its own, so the recorder is emptied before
      // each button to count only what that button causes.
      boxes.clear();
      clickButton(d, D::IDC_ADD);
      EXPECT_EQ(boxes.texts(), std::vector<CString>{c.message});
      EXPECT_EQ(testsupport::focusOf(d), c.field);
      ASSERT_EQ(rowsOf(d, D::IDC_SETS), 3);
      // The new set is built from the working values of the first one: source 7, pattern 12, mask
      // 255 and total 40. Both names read "Changed" because typing the set name filled in the
      // average name.
      expectSet(t.trigMarkSets[2], {"Changed", 7, 12, 255, c.offset, 1, 0, "Changed", 40});
      EXPECT_EQ(t.crntSetIdx, 2);

      // Changed behind the dialog's back. Apply has to bring back the working value 12, which
      // shows that it writes all its values even when the reading before it has failed.
      t.trigMarkSets[2]->pattern = 99;
      boxes.clear();
      clickButton(d, D::IDC_APPLY);
      // The refused text is still in its field after Add, so each further button reads it again
      // and reports it again.
      EXPECT_EQ(boxes.texts(), std::vector<CString>{c.message});
      expectSet(t.trigMarkSets[2], {"Changed", 7, 12, 255, c.offset, 1, 0, "Changed", 40});

      boxes.clear();
      clickButton(d, IDOK);
      EXPECT_EQ(boxes.texts(), std::vector<CString>{c.message});
      // The value -1 means that the dialog is still running: OK did not end it.
      EXPECT_EQ(d.modalResult(), -1);

      boxes.clear();
      // The current set is index 2, the one just added, so the two original sets remain for the
      // final comparison.
      clickButton(d, D::IDC_DELETE);
      EXPECT_EQ(boxes.texts(), std::vector<CString>{c.message});
      ASSERT_EQ(rowsOf(d, D::IDC_SETS), 2);
      // A 9 reads in each of the three fields, so OK can now end the dialog. OK does not write it
      // to a set, and both sets are therefore compared with their first values below.
      typeInto(d, c.field, "9");
      clickButton(d, IDOK);
    });
    EXPECT_EQ(t.setupTrig(), 1);
    ASSERT_EQ(t.trigMarkSets.GetSize(), 2);
    expectSet(t.trigMarkSets[0], {"Tone", 7, 12, 255, 3, 1, 0, "ToneAvg", 40});
    expectSet(t.trigMarkSets[1], {"Flash", 12, 5, -1, 0, 0, 1, "FlashAvg", 60});
  }
}

// Typing a name reads the fields like the other handlers: a field that does not read is reported
// and shown again with its working value.
TEST(CDlgTrigMarkSet, TypingANameReadsTheFields) {
  CStimTrigqv t;
  MessageBoxRecorder boxes;
  DialogScript script;
  script.then([&boxes](CDialog& d) {
    typeInto(d, D::IDC_PATTERN, "x");
    // Drops anything reported while the pattern was typed, so the one message expected below comes
    // from typing the name.
    boxes.clear();
    typeInto(d, D::IDC_SET_NAME, "Beep");
    EXPECT_EQ(boxes.texts(), std::vector<CString>{"Please enter a positive integer."});
    EXPECT_EQ(textOf(d, D::IDC_AVG_NAME), "Beep");
    // The refused "x" is replaced by the working value, which is still the dialog's default of 1.
    // After Add, by contrast, the refused text stays in the field.
    EXPECT_EQ(textOf(d, D::IDC_PATTERN), "1");
    clickButton(d, IDOK);
  });
  EXPECT_EQ(t.setupTrig(), 1);
}

// Add, Apply and Delete change the definition at once; Escape and the close box end the dialog
// with 0 and leave every edit in place.
TEST(CDlgTrigMarkSet, LeavingWithoutExitKeepsTheEdits) {
  // Way 0 leaves by Escape and way 1 by the close box; both must give the same result.
  for (int way = 0; way < 2; ++way) {
    CStimTrigqv t;
    addTwoSets(t);
    t.crntSetIdx = 1;
    DialogScript script;
    script.then([way, &t](CDialog& d) {
      clickListRow(d, D::IDC_SETS, 0);
      typeInto(d, D::IDC_PATTERN, "99");
      clickButton(d, D::IDC_APPLY);
      EXPECT_EQ(t.trigMarkSets[0]->pattern, 99) << way;  // at once, not on leaving
      // The pattern field still holds 99 after Apply, so the added set takes it along with Tone's
      // other values. It becomes index 2, behind "Flash".
      typeInto(d, D::IDC_SET_NAME, "Extra");
      clickButton(d, D::IDC_ADD);
      EXPECT_EQ(t.trigMarkSets.GetSize(), 3) << way;
      // Deleting "Flash" at index 1 moves "Extra" from 2 to 1. The index stays 1 and so names
      // "Extra" at the end.
      clickListRow(d, D::IDC_SETS, 1);
      clickButton(d, D::IDC_DELETE);
      EXPECT_EQ(rowsOf(d, D::IDC_SETS), 2);
      if (way == 0) EXPECT_TRUE(afxui::input::pressEscape(d));
      else EXPECT_TRUE(afxui::input::closeBox(d));
    });
    EXPECT_EQ(t.setupTrig(), 0) << way;
    EXPECT_EQ(script.unfinished(), 0) << way;
    ASSERT_EQ(t.trigMarkSets.GetSize(), 2) << way;
    expectSet(t.trigMarkSets[0], {"Tone", 7, 99, 255, 3, 1, 0, "ToneAvg", 40});
    expectSet(t.trigMarkSets[1], {"Extra", 7, 99, 255, 3, 1, 0, "Extra", 40});
    EXPECT_EQ(t.crntSetIdx, 1) << way;
  }
}

TEST(CDlgTrigMarkSet, ExitKeepsWhatTheDefinitionDoesNotShow) {
  CStimTrigqv t;
  addTwoSets(t);
  t.channelType = 611;
  t.reservedValue = 7;
  // Received marks have no field in the dialog. They sit on the first set while the edit goes to
  // the second, so a dialog that rebuilt the sets instead of changing them in place would lose
  // them.
  t.trigMarkSets[0]->rcvTrigs.Add(new ACQ_TRIG_RCV_MARK{12, 1, 2, 3, 4});
  // This set lies outside trigMarkSets, the array that the dialog edits.
  t.unmatchedSet.rcvTrigs.Add(new ACQ_TRIG_RCV_MARK{77, 0, 0, 0, 0});
  DialogScript script;
  script.then([](CDialog& d) {
    clickListRow(d, D::IDC_SETS, 1);
    typeInto(d, D::IDC_OFFSET, "6");
    clickButton(d, D::IDC_APPLY);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(t.setupTrig(), 1);
  // Shows that the edit did take place, so the unchanged values below are not just the result of a
  // dialog that wrote nothing.
  EXPECT_EQ(t.trigMarkSets[1]->offset, 6);
  ASSERT_EQ(t.trigMarkSets[0]->rcvTrigs.GetSize(), 1);
  EXPECT_EQ(t.trigMarkSets[0]->rcvTrigs[0]->trigValue, 12);
  EXPECT_EQ(t.channelType, 611);
  EXPECT_EQ(t.reservedValue, 7);
  EXPECT_EQ(t.unmatchedSet.rcvTrigs.GetSize(), 1);
}

}  // namespace
