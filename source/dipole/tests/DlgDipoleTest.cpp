/*
 * Drives the dipole coordinate, editor and manager dialogs through a CDipoleFaceqv the way a user
 * would: it types into boxes, clicks buttons and rows and picks menu commands, then reads the
 * facade's dipoles or the controls back. Many tests begin with the three dipoles of fill() and
 * open a dialog through the facade, which also hands out the dialog pointer. Message boxes, naming
 * dialogs and the colour chooser are answered by recorders and scripts that must exist before the
 * command that opens them. Host callbacks write to the globals positionCalls and updateCalls,
 * which outlive a single test, so a test that reads them clears them first.
 */
#include "source/dipole/DlgDipole.h"

#include "source/dipole/DipoleFace.h"
#include "testsupport/TestSupport.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "afxui/UserInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The helpers find controls and menu entries by number alone, so these values must equal the ids
// the dialogs use. Names with IDC_ go to control helpers, names with ID_ to chooseMenuCommand().
enum : int {
  IDC_LOC_X = 20002, IDC_SIZE = 20008, IDC_MERGE = 20010, IDC_LABEL = 20011, IDC_ADD = 20012, IDC_APPLY = 20014,
  IDC_NEXT = 20015, IDC_SHIFT_X = 20019, IDC_CO_X = 20025, IDC_CO_APPLY = 20028, IDC_ROT_Z = 20032,
  IDC_LIST = 20030, IDC_DYNAMIC = 20127,
  ID_SHOW_CURRENT_ONLY = 20039, ID_NAME_SELECTED = 20044, ID_COLOR_SELECTED = 20045, ID_AVERAGE_AS = 20046,
  ID_AVERAGE_ZIP = 20047, ID_DELETE = 20034, ID_HIDE = 20036,
};

// The arguments of one call to onDipolePosition(), kept so that a test can look at the latest one.
struct Call {
  double x, y, z, latency;
};
std::vector<Call> positionCalls;
CString captionOf(const CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text;
}
int updateCalls = 0;
// Has the signature showDipoleList() and setCbfDipoleXYZ() take, so tests can also compare its
// address with the stored callback.
int onDipolePosition(double x, double y, double z, double latency) {
  positionCalls.push_back({x, y, z, latency});
  return 1;
}
// Returns the new count; tests ask for at least one call, as the number of refreshes per command
// is not fixed.
int onUpdate(bool) { return ++updateCalls; }
// Does nothing but have an address different from onUpdate, which lets a test tell which of the
// two a manager holds.
int onUpdateOther(bool) { return 0; }

// Selects exactly these rows of the manager's list, with the notices a user's selection sends.
void selectListRows(CDialog* dlg, const std::vector<int>& rows) {
  // The cast is unchecked, so dlg must be what showDipoleList() returned.
  CListCtrl& list = static_cast<CDlgDipoleManagerqv*>(dlg)->list;
  // Item -1 addresses the whole list, so old selections are cleared first; an empty rows vector
  // therefore leaves nothing selected.
  list.SetItemState(-1, 0, LVIS_SELECTED);
  for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
}

// A facade with dipoles at (10, 20, 30) and (30, 40, 50) mm and a third at the origin.
void fill(CDipoleFaceqv& set) {
  set.addDipoleF(10, 20, 30);
  set.addDipoleF(30, 40, 50);
  set.addDipoleF(0, 0, 0);
  // Numbers run from 1 while rows and currentDipole run from 0, so row 1 shows number 2. Latencies
  // become 10, 20 and 30.
  for (int i = 0; i < 3; ++i) {
    set.dipoles[i]->number = i + 1;
    set.dipoles[i]->latency = 10.0 * (i + 1);
  }
}

}  // namespace

TEST(DlgDipole, CoordinateApplyMovesAllAndIgnoresOrientation) {
  CDipoleFaceqv set;
  set.setAllDipoleLocational(1, 2, 3);
  ASSERT_EQ(set.setDipoleCoordinate(nullptr), 1);
  CDialog& dlg = *set.dlgDipoleCoordinate;
  EXPECT_EQ(testsupport::textOf(dlg, IDC_SHIFT_X), "1");
  testsupport::typeInto(dlg, IDC_SHIFT_X, "5.5");
  // No facade value is expected to follow this entry: the text just has to survive the apply,
  // while the shift of 5.5 and the rotation of 45 reach the facade.
  testsupport::typeInto(dlg, IDC_CO_X, "9");
  testsupport::typeInto(dlg, IDC_ROT_Z, "45");
  testsupport::clickButton(dlg, IDC_CO_APPLY);
  double x, y, z;
  set.getAllDipoleLocational(x, y, z);
  EXPECT_EQ(x, 5.5);
  set.getAllDipoleRotation(x, y, z);
  EXPECT_EQ(z, 45.0);
  EXPECT_EQ(testsupport::textOf(dlg, IDC_CO_X), "9");
  set.setAllDipoleLocational(7, 0, 0);
  // With the coordinate dialog in place the call returns 1 and reloads its boxes from the facade,
  // so 7 replaces the typed 5.5.
  EXPECT_EQ(set.updateDipoleSettings(), 1);
  EXPECT_EQ(testsupport::textOf(dlg, IDC_SHIFT_X), "7");
  EXPECT_EQ(set.setDipoleCoordinate(nullptr), 1);
  // A second request reuses the existing dialog, so the reference taken above stays valid.
  EXPECT_EQ(&dlg, set.dlgDipoleCoordinate);
}

TEST(DlgDipole, EditorLoadsStoresAndSteps) {
  // Declared before the facade, so it is destroyed after it and still records while the dialogs go
  // away.
  testsupport::MessageBoxRecorder boxes;
  CDipoleFaceqv set;
  fill(set);
  set.currentDipole = 0;
  ASSERT_EQ(set.dipoleEdit(nullptr), 1);
  CDialog& dlg = *set.dlgDipoleEditor;
  EXPECT_EQ(testsupport::textOf(dlg, IDC_LOC_X), "10");
  EXPECT_EQ(testsupport::textOf(dlg, IDC_LABEL), "Non");
  // The caption holds the zero-based current index and then the total, so the first of three
  // dipoles reads 0(3).
  EXPECT_EQ(captionOf(dlg), "Current dipole (Total dipoles):0(3)");
  testsupport::typeInto(dlg, IDC_LOC_X, "12.5");
  testsupport::typeInto(dlg, IDC_LABEL, "Edited");
  testsupport::typeInto(dlg, IDC_SIZE, "6");
  // Typing alone is not relied on here; the dipole's fields are checked after Apply has stored
  // them.
  testsupport::clickButton(dlg, IDC_APPLY);
  EXPECT_EQ(set.dipoles[0]->position[0], 12.5);
  EXPECT_EQ(set.dipoles[0]->label, "Edited");
  EXPECT_EQ(set.dipoles[0]->size, 6.0);
  testsupport::clickButton(dlg, IDC_NEXT);
  EXPECT_EQ(set.currentDipole, 1);
  EXPECT_EQ(testsupport::textOf(dlg, IDC_LOC_X), "30");
  // Add appends a dipole and makes it current: the total goes from 3 to 4 and the caption's index
  // becomes 3.
  testsupport::clickButton(dlg, IDC_ADD);
  EXPECT_EQ(set.totalDipoles, 4);
  EXPECT_EQ(captionOf(dlg), "Current dipole (Total dipoles):3(4)");
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(DlgDipole, EditorRefusesMergeRadiusOutOfRange) {
  // One value just below the lowest allowed radius and one just above the highest, so both ends of
  // 1 to 9000 are tested.
  for (const char* text : {"0", "9001"}) {
    SCOPED_TRACE(text);
    testsupport::MessageBoxRecorder boxes;
    CDipoleFaceqv set;
    fill(set);
    set.dipoleEdit(nullptr);
    CDialog& dlg = *set.dlgDipoleEditor;
    // No button is clicked: the typed text alone must bring up the message.
    testsupport::typeInto(dlg, IDC_MERGE, text);
    // A fatal check, because last() is of use only when a box was recorded.
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), "Please enter a number between 1 and 9000.");
    // The refused text must not reach the facade, which keeps the radius of 15 it started with.
    EXPECT_EQ(set.mergeRadius, 15.0f);
  }
}

TEST(DlgDipole, ManagerListsEveryDipole) {
  CDipoleFaceqv set;
  fill(set);
  set.dipoles[1]->shown = 0;
  set.listTitle = "My dipoles";
  CDialog* dlg = set.showDipoleList(nullptr, nullptr);
  ASSERT_NE(dlg, nullptr);
  // Showing the list again returns the same manager instead of making a second one.
  EXPECT_EQ(set.showDipoleList(nullptr, nullptr), dlg);
  EXPECT_EQ(captionOf(*dlg), "My dipoles");
  // A resizable tool window with minimise and maximise boxes.
  EXPECT_TRUE(dlg->GetExStyle() & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(dlg->GetStyle() & WS_THICKFRAME);
  ASSERT_EQ(testsupport::rowsOf(*dlg, IDC_LIST), 3);
  EXPECT_EQ(testsupport::cellOf(*dlg, IDC_LIST, 1, 0), "2");
  // Latency and coordinates are written with four decimals, so 20 appears as 20.0000.
  EXPECT_EQ(testsupport::cellOf(*dlg, IDC_LIST, 1, 1), "20.0000");
  EXPECT_EQ(testsupport::cellOf(*dlg, IDC_LIST, 1, 4), "50.0000");
  EXPECT_EQ(testsupport::cellOf(*dlg, IDC_LIST, 2, 10), "Non");
  auto* manager = static_cast<CDlgDipoleManagerqv*>(dlg);
  // The row image follows the shown flag: 0 for a visible dipole, 1 for a hidden one.
  EXPECT_EQ(manager->list.GetItemImage(0), 0);
  EXPECT_EQ(manager->list.GetItemImage(1), 1);  // hidden
  // Filling the list also writes each row number back into its dipole.
  EXPECT_EQ(set.dipoles[2]->listItemId, 2);
  // An import elsewhere refreshes a visible manager.
  set.addDipole();
  set.updateDipoleList();
  EXPECT_EQ(testsupport::rowsOf(*dlg, IDC_LIST), 4);
  // An empty slot ends the fill there, and the fill says it failed.
  delete set.dipoles[1];
  // The slot is set to null after the delete so that the fill meets an empty slot and not a
  // dangling pointer. Dipole 0 comes before the gap, which is why one row remains.
  set.dipoles[1] = nullptr;
  EXPECT_EQ(manager->list.fillList(), 0);
  EXPECT_EQ(testsupport::rowsOf(*dlg, IDC_LIST), 1);
}

// The extent of an average is that of the averaged dipoles (here 10 each way: size 10), not
// stretched to the origin.
TEST(DlgDipole, AveragesOfTheSelectedRows) {
  // One menu command with the label its average gets and the dipole total afterwards.
  // ID_AVERAGE_AS keeps its sources, so 3 + 1 = 4; ID_AVERAGE_ZIP replaces them, so 3 - 2 + 1 = 2.
  struct Case {
    UINT command;
    const char* label;
    int total;
  } cases[] = {{ID_AVERAGE_AS, "AverageDipole_2", 4}, {ID_AVERAGE_ZIP, "AverageDipole2", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    updateCalls = 0;
    CDipoleFaceqv set;
    fill(set);
    // Set before the manager is opened, because the manager takes the facade's callback then and
    // keeps the one it has.
    set.setCbfUpdateViewers(&onUpdate);
    CDialog* dlg = set.showDipoleList(nullptr, nullptr);
    selectListRows(dlg, {0, 1});
    ASSERT_TRUE(afxui::input::chooseMenuCommand(*dlg, c.command));
    ASSERT_EQ(set.totalDipoles, c.total);
    // In both cases the average is the last dipole in the set.
    const CDipolesqv* a = set.dipoles[c.total - 1];
    EXPECT_EQ(a->label, c.label);
    // Means of the first two dipoles: (10 + 30) / 2 = 20, (20 + 40) / 2 = 30, (30 + 50) / 2 = 40,
    // and latency (10 + 20) / 2 = 15. The unselected third dipole at the origin would pull these
    // down if it were counted.
    EXPECT_DOUBLE_EQ(a->position[0], 20);
    EXPECT_DOUBLE_EQ(a->position[1], 30);
    EXPECT_DOUBLE_EQ(a->position[2], 40);
    EXPECT_DOUBLE_EQ(a->latency, 15);
    EXPECT_DOUBLE_EQ(a->size, 10);
    EXPECT_EQ(testsupport::rowsOf(*dlg, IDC_LIST), c.total);
    EXPECT_GE(updateCalls, 1);
  }
  CDipoleFaceqv set;
  fill(set);
  CDialog* dlg = set.showDipoleList(nullptr, nullptr);
  // With no row selected the command adds nothing, so the total stays at 3.
  selectListRows(dlg, {});
  afxui::input::chooseMenuCommand(*dlg, ID_AVERAGE_AS);
  EXPECT_EQ(set.totalDipoles, 3);
}

TEST(DlgDipole, NameAndColourOfSelectedRowsAndCancel) {
  CDipoleFaceqv set;
  fill(set);
  CDialog* dlg = set.showDipoleList(nullptr, nullptr);
  selectListRows(dlg, {0, 2});
  {
    // The steps are used in order, one for each dialog that opens: the first naming command is
    // accepted, the second cancelled.
    testsupport::DialogScript script;
    script.then([](CDialog& d) {
      testsupport::typeInto(d, 20043, "Named");
      testsupport::clickButton(d, IDOK);
    });
    script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
    afxui::input::chooseMenuCommand(*dlg, ID_NAME_SELECTED);
    EXPECT_EQ(set.dipoles[0]->label, "Named");
    // Row 1 was not selected, so it keeps its starting label.
    EXPECT_EQ(set.dipoles[1]->label, "Non");
    EXPECT_EQ(set.dipoles[2]->label, "Named");
    selectListRows(dlg, {1});
    afxui::input::chooseMenuCommand(*dlg, ID_NAME_SELECTED);
    EXPECT_EQ(set.dipoles[1]->label, "Non");
  }
  testsupport::ColorDialogScript colours;
  // The first chooser is cancelled and the second picks red. Row 1 is still selected from the step
  // above, so the unchanged colour comes from the cancel and not from an empty selection.
  colours.cancel();
  colours.choose(RGB(255, 0, 0));
  afxui::input::chooseMenuCommand(*dlg, ID_COLOR_SELECTED);
  EXPECT_EQ(set.dipoles[1]->colour, 0x0000FFFFu);
  selectListRows(dlg, {1});
  afxui::input::chooseMenuCommand(*dlg, ID_COLOR_SELECTED);
  EXPECT_EQ(set.dipoles[1]->colour, RGB(255, 0, 0));
  EXPECT_EQ(set.dipoles[0]->colour, 0x0000FFFFu);
}

// The colour chooser of the selected dipoles offers the current dipole's colour as its first
// custom colour.
TEST(DlgDipole, ColourSelectedOffersTheCurrentColourAsFirstCustomColour) {
  CDipoleFaceqv set;
  fill(set);
  set.dipoles[2]->colour = RGB(12, 34, 56);
  set.currentDipole = 2;
  CDialog* dlg = set.showDipoleList(nullptr, nullptr);
  // The starting values differ from the expected ones, so the checks below fail if the handler is
  // never called.
  COLORREF offered = 0, initial = 1;
  const ColorDialogHandler previous = afxui::setColorDialogHandler([&](COLORREF first, DWORD, COLORREF& chosen) {
    // The pointer can be null, in which case 0 is recorded and the comparison fails without a
    // crash.
    const COLORREF* custom = afxui::colorDialogCustomColors();
    offered = custom != nullptr ? custom[0] : 0;
    initial = first;
    chosen = RGB(1, 2, 3);
    return IDOK;
  });
  selectListRows(dlg, {2});
  ASSERT_EQ(set.getCurrentDipole(), set.dipoles[2]);
  afxui::input::chooseMenuCommand(*dlg, ID_COLOR_SELECTED);
  afxui::setColorDialogHandler(previous);
  EXPECT_EQ(offered, RGB(12, 34, 56));
  // The current colour is offered just as a custom colour; the chooser's initial colour stays 0.
  EXPECT_EQ(initial, 0u);
  EXPECT_EQ(set.dipoles[2]->colour, RGB(1, 2, 3));
  EXPECT_EQ(set.dipoles[0]->colour, 0x0000FFFFu);
}

TEST(DlgDipole, DeleteAndHideSelected) {
  CDipoleFaceqv set;
  fill(set);
  CDialog* dlg = set.showDipoleList(nullptr, nullptr);
  selectListRows(dlg, {1});
  afxui::input::chooseMenuCommand(*dlg, ID_HIDE);
  EXPECT_EQ(set.dipoles[1]->shown, 0);
  // Selects the hidden row too: a hidden dipole stays in the list and can be deleted.
  selectListRows(dlg, {0, 1});
  afxui::input::chooseMenuCommand(*dlg, ID_DELETE);
  ASSERT_EQ(set.totalDipoles, 1);
  // The survivor moves to index 0 but keeps its number 3, since deleting does not renumber the
  // set.
  EXPECT_EQ(set.dipoles[0]->number, 3);
  EXPECT_EQ(testsupport::rowsOf(*dlg, IDC_LIST), 1);
}

TEST(DlgDipole, RowChangesShowCurrentOnlyAndCallTheHost) {
  positionCalls.clear();
  CDipoleFaceqv set;
  fill(set);
  // The offset makes the stored and the displayed position differ: dipole 1 has x = 30, so the
  // host must be told 30 + 100 = 130.
  set.setAllDipoleLocational(100, 0, 0);
  // The callback given here is also stored in the facade.
  CDialog* dlg = set.showDipoleList(nullptr, &onDipolePosition);
  EXPECT_EQ(set.cbfDipoleXYZ, &onDipolePosition);
  // Checked before the row click, so that the click finds the option already on.
  testsupport::setChecked(*dlg, IDC_DYNAMIC, 1);
  testsupport::clickListRow(*dlg, IDC_LIST, 1);
  EXPECT_EQ(set.currentDipole, 1);
  ASSERT_FALSE(positionCalls.empty());
  EXPECT_EQ(positionCalls.back().x, 130.0);  // the display position, offset included
  EXPECT_EQ(positionCalls.back().latency, 20.0);

  afxui::input::chooseMenuCommand(*dlg, ID_SHOW_CURRENT_ONLY);
  // With the command in force, a row change shows the newly current dipole and hides the others.
  testsupport::clickListRow(*dlg, IDC_LIST, 2);
  EXPECT_EQ(set.currentDipole, 2);
  EXPECT_EQ(set.dipoles[0]->shown, 0);
  EXPECT_EQ(set.dipoles[1]->shown, 0);
  EXPECT_EQ(set.dipoles[2]->shown, 1);
}

TEST(DlgDipole, FacadeCallbacks) {
  {
    CDipoleFaceqv set;
    // With no dialog open, updateDipoleSettings() returns 0, whereas updateDipoleList() returns 1
    // even without a manager.
    EXPECT_EQ(set.updateDipoleSettings(), 0);
    EXPECT_EQ(set.updateDipoleList(), 1);
    EXPECT_EQ(set.getDlgDipoleList(), nullptr);
    set.setCbfDipoleXYZ(&onDipolePosition);
    // A null callback argument does not wipe the one set on the facade; the manager still receives
    // it.
    auto* manager = static_cast<CDlgDipoleManagerqv*>(set.showDipoleList(nullptr, nullptr));
    EXPECT_EQ(manager->cbfDipoleXYZ, &onDipolePosition);
  }
  // A second facade, so that its manager has not been given a callback yet.
  CDipoleFaceqv set;
  set.setCbfUpdateViewers(&onUpdate);
  auto* manager = static_cast<CDlgDipoleManagerqv*>(set.showDipoleList(nullptr, nullptr));
  EXPECT_EQ(manager->cbfUpdateViewers, &onUpdate);
  set.setCbfUpdateViewers(&onUpdateOther);
  set.showDipoleList(nullptr, nullptr);
  EXPECT_EQ(manager->cbfUpdateViewers, &onUpdate);  // a manager keeps the callback it has
  EXPECT_EQ(set.getDlgDipoleList(), manager);
}

TEST(DlgDipole, ListColumnsKeysAndDoubleClick) {
  testsupport::MessageBoxRecorder boxes;
  CDipoleFaceqv set;
  fill(set);
  set.currentDipole = 0;
  CDialog* dlg = set.showDipoleList(nullptr, nullptr);
  const std::vector<CString> headings = afxui::input::columnHeadings(*dlg, IDC_LIST);
  ASSERT_EQ(headings.size(), 11u);
  EXPECT_EQ(headings[0], "Index");
  EXPECT_EQ(headings[1], "Latency(ms)");
  EXPECT_EQ(headings[10], "Label");
  // The arrow keys step the current dipole with the list's selection.
  testsupport::clickListRow(*dlg, IDC_LIST, 0);
  testsupport::pressKey(*dlg, IDC_LIST, VK_DOWN);
  EXPECT_EQ(set.currentDipole, 1);
  testsupport::pressKey(*dlg, IDC_LIST, VK_UP);
  EXPECT_EQ(set.currentDipole, 0);
  auto* manager = static_cast<CDlgDipoleManagerqv*>(dlg);
  // The manager has no editor until a double click asks for one.
  EXPECT_EQ(manager->editor, nullptr);
  testsupport::doubleClickRow(*dlg, IDC_LIST, 1);
  ASSERT_NE(manager->editor, nullptr);
  EXPECT_TRUE(manager->editor->IsWindowVisible());
  // The editor points at the manager's own list, so the two work on the same control.
  EXPECT_EQ(manager->editor->list, &manager->list);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgDipole, CoordinateOkAndCancelApplyNothing) {
  // Both buttons merely hide the dialog: the typed 8 is dropped and the facade's x stays 0. The
  // object lives on, which is why dlg can still be queried.
  for (int button : {IDOK, IDCANCEL}) {
    CDipoleFaceqv set;
    set.setDipoleCoordinate(nullptr);
    CDialog& dlg = *set.dlgDipoleCoordinate;
    testsupport::typeInto(dlg, IDC_SHIFT_X, "8");
    testsupport::clickButton(dlg, button);
    double x, y, z;
    set.getAllDipoleLocational(x, y, z);
    EXPECT_EQ(x, 0.0);
    EXPECT_FALSE(dlg.IsWindowVisible());
  }
}

namespace {

// Draws the button into a bitmap and samples a point near its corner. EXPECT_TRUE is used because
// a fatal assertion cannot stand in a function that returns a value.
COLORREF facePixel(CDlgDipoleEditor& editor) {
  CBitmap face;
  EXPECT_TRUE(afxui::renderWindow(&editor.colourButton, face));
  return face.pixel(3, 3);
}

// GetWindowRect() gives screen coordinates; converting them to the parent's client area makes the
// result independent of where the window stands.
CRect clientRectOf(CWnd& parent, CWnd& child) {
  CRect r;
  child.GetWindowRect(&r);
  parent.ScreenToClient(&r);
  return r;
}

// Sends the notice a list control gives its parent when a header is clicked. SendMessage() returns
// after it is handled, so the caller can read the refilled rows at once.
void clickHeader(CDlgDipoleManagerqv& manager, int column) {
  NMLISTVIEW click;
  click.hdr.hwndFrom = manager.list.GetSafeHwnd();
  click.hdr.idFrom = IDC_LIST;
  click.hdr.code = LVN_COLUMNCLICK;
  click.iSubItem = column;
  manager.SendMessage(WM_NOTIFY, IDC_LIST, reinterpret_cast<LPARAM>(&click));
}

}  // namespace

TEST(DlgDipole, ColourButtonShowsTheLoadedDipolesColour) {
  CDipoleFaceqv set;
  fill(set);
  set.dipoles[0]->colour = RGB(200, 10, 20);
  set.dipoles[1]->colour = RGB(10, 220, 30);
  set.currentDipole = 0;
  ASSERT_EQ(set.dipoleEdit(nullptr), 1);
  auto& editor = *static_cast<CDlgDipoleEditor*>(set.dlgDipoleEditor);
  EXPECT_EQ(facePixel(editor), RGB(200, 10, 20));
  // Stepping to the next dipole must repaint the button as well as reload the boxes.
  testsupport::clickButton(editor, IDC_NEXT);
  EXPECT_EQ(facePixel(editor), RGB(10, 220, 30));
  testsupport::ColorDialogScript colours;
  colours.choose(RGB(5, 6, 250));
  // The chosen colour goes straight into the current dipole, with no click on Apply.
  testsupport::clickButton(editor, 20006);
  EXPECT_EQ(set.dipoles[1]->colour, RGB(5, 6, 250));
  EXPECT_EQ(facePixel(editor), RGB(5, 6, 250));
}

TEST(DlgDipole, DoubleClickOnTheManagerBackgroundOpensTheEditor) {
  CDipoleFaceqv set;
  fill(set);
  set.currentDipole = 1;
  auto& manager = *static_cast<CDlgDipoleManagerqv*>(set.showDipoleList(nullptr, nullptr));
  ASSERT_EQ(manager.editor, nullptr);
  // The point (2, 2) lies on the manager itself, outside the list, so no row is hit and the editor
  // opens on the current dipole 1, whose x is 30.
  ASSERT_TRUE(afxui::input::mouseDoubleClick(manager, CPoint(2, 2)));
  ASSERT_NE(manager.editor, nullptr);
  EXPECT_TRUE(manager.editor->IsWindowVisible());
  EXPECT_EQ(testsupport::textOf(*manager.editor, IDC_LOC_X), "30");
}

TEST(DlgDipole, ManagerResizeKeepsTheListTenPixelsInside) {
  CDipoleFaceqv set;
  auto& manager = *static_cast<CDlgDipoleManagerqv*>(set.showDipoleList(nullptr, nullptr));
  const CRect before = clientRectOf(manager, manager.list);
  testsupport::resizeClient(manager, 500, 300);
  const CRect after = clientRectOf(manager, manager.list);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  // The right and bottom edges follow the client size less ten: 500 - 10 = 490 and 300 - 10 = 290.
  // The top left corner stays put.
  EXPECT_EQ(after.right, 490);
  EXPECT_EQ(after.bottom, 290);
}

// The columns up to "Moment" sort the set by their value; "Label" only refills.
TEST(DlgDipole, ColumnHeadersSortTheSetAndRefill) {
  CDipoleFaceqv set;
  fill(set);
  // Latencies and labels are both out of order, so a sort by either would visibly move the rows.
  set.dipoles[0]->latency = 30;
  set.dipoles[1]->latency = 10;
  set.dipoles[2]->latency = 20;
  set.dipoles[0]->label = "c";
  set.dipoles[1]->label = "a";
  set.dipoles[2]->label = "b";
  auto& manager = *static_cast<CDlgDipoleManagerqv*>(set.showDipoleList(nullptr, nullptr));
  auto numbers = [&] {
    std::vector<CString> cells;
    for (int r = 0; r < testsupport::rowsOf(manager, IDC_LIST); ++r)
      cells.push_back(testsupport::cellOf(manager, IDC_LIST, r, 0));
    return cells;
  };
  EXPECT_EQ(numbers(), (std::vector<CString>{"1", "2", "3"}));
  // Sorting by label would give 2, 3, 1; the unchanged order shows that this column does not sort.
  clickHeader(manager, 10);
  EXPECT_EQ(numbers(), (std::vector<CString>{"1", "2", "3"}));
  // Ascending latency puts 10, 20, 30 in order, which belong to numbers 2, 3 and 1.
  clickHeader(manager, 1);
  EXPECT_EQ(numbers(), (std::vector<CString>{"2", "3", "1"}));
  // The set itself is reordered, not just the rows, and listItemId is renumbered to match the new
  // places.
  EXPECT_EQ(set.dipoles[0]->latency, 10.0);
  EXPECT_EQ(set.dipoles[0]->listItemId, 0);
  EXPECT_EQ(testsupport::cellOf(manager, IDC_LIST, 0, 1), "10.0000");
}
