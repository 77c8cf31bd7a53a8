// The note editor of the process, the note-text prompt and the pen dialog, driven as a user
// would: adding notes, listing them in their pen colours, choosing shapes and pens, selecting,
// deleting, the context menus and resizing.
#include "records/medimage_note/DlgDavaredarNoteEditor.h"

#include "records/medimage_note/DavaredarNoteFace.h"
#include "records/medimage_note/DlgMedImageNotePenSetup.h"

#include "afxui/BitmapResource.h"
#include "afxui/Clipboard.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/SystemColors.h"
#include "afxui/WndClass.h"
#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::itemsOf;
using testsupport::MessageBoxRecorder;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

// The getter is static, so the lookup needs no note list. The result is null while no editor has
// been made. The one window serves all tests of the process, which is why many of them end by
// clearing the pointers it holds.
CDlgDavaredarNoteEditor* editorWindow() {
  return dynamic_cast<CDlgDavaredarNoteEditor*>(CDavaredarNoteFaceqv::getNoteEditDlg());
}

// A prompt step that types the text and presses OK.
DialogScript::Step answer(const char* text) {
  // The step keeps the bare pointer and types it only when the prompt opens, so the text must live
  // that long; string literals do.
  return [text](CDialog& d) {
    typeInto(d, IDC_RICHEDIT_NOTE_NEW, CString(text));
    clickButton(d, IDOK);
  };
}

// A note list with notes of the given texts, each added through the prompt as a line.
void addNotes(CDavaredarNoteFaceqv& face, std::initializer_list<const char*> texts) {
  // The answers are queued before the first note is added, because addNoteItem runs its prompt
  // inside the call and returns only when that is closed. Each prompt takes the next step, so the
  // notes get the texts in the order given.
  DialogScript script;
  for (const char* t : texts) script.then(answer(t));
  for (size_t i = 0; i < texts.size(); ++i) {
    CPoint a(1, 2), b(30, 40);
    // A failed ASSERT_EQ leaves only this helper; the calling test would go on with fewer notes
    // than it asked for.
    ASSERT_EQ(face.addNoteItem(a, b, kNoteLine), 1);
  }
}

// Runs first: before any showNoteEditDialog the shape buttons have no variable to set.
TEST(NoteEditor, ShapeButtonsBeforeAnyCallerChangeNothing) {
  CDavaredarNoteFaceqv face;
  // Another test may already have made the editor when the order of the tests differs. Then the
  // null check and the creation are skipped and the existing window is used.
  if (!editorWindow()) {
    EXPECT_EQ(CDavaredarNoteFaceqv::getNoteEditDlg(), nullptr);
    ASSERT_EQ(face.setNoteEditDialogForegroundWnd(nullptr), 1);
  }
  CDlgDavaredarNoteEditor* dlg = editorWindow();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  // This holds for a fresh editor and also for one whose earlier users reset the pointer to null
  // when they were done.
  EXPECT_EQ(dlg->m_pnNoteType, nullptr);
  clickButton(*dlg, IDC_BTN_NOTE_ELLIPSE);  // nothing to set, nothing happens
  CString caption;
  dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Medical Image Notes"));
}

TEST(NoteEditor, PromptGivesTheTextOrCancels) {
  CDavaredarNoteFaceqv face;
  DialogScript script;
  // Two prompts are answered in turn. The first is closed with OK; the second has a text typed and
  // is then cancelled, so that text must not become a note.
  script.then(answer("First line\r\nsecond line")).then([](CDialog& d) {
    EXPECT_EQ(textOf(d, IDC_RICHEDIT_NOTE_NEW), CString()) << "the prompt starts empty";
    typeInto(d, IDC_RICHEDIT_NOTE_NEW, CString("dropped"));
    clickButton(d, IDCANCEL);
  });
  CPoint a(3, 4), b(50, 60);
  EXPECT_EQ(face.addNoteItem(a, b, kNoteEllipse), 1);
  // The result tells the two endings apart: 1 for a note added, 2 for a cancelled prompt. The
  // count of 1 below shows that the second call added nothing.
  EXPECT_EQ(face.addNoteItem(a, b, kNoteEllipse), 2);
  EXPECT_EQ(script.captions(), (std::vector<CString>{CString("Dialog"), CString("Dialog")}));
  ASSERT_EQ(face.noteCount(), 1);
  const CDavaredarNoteItemqv* n = face.noteAt(0);
  EXPECT_EQ(n->m_nNoteType, kNoteEllipse);
  // Only the presence of the second line is checked, so the test does not depend on how the text
  // box stores the line break.
  EXPECT_NE(n->m_strNote.Find(CString("second line")), -1);
  ASSERT_EQ(n->m_arPoints.GetSize(), 2);
  // The array holds untyped pointers, hence the cast. The first point given is at index 0 and the
  // second at index 1.
  EXPECT_EQ(*static_cast<CPoint*>(n->m_arPoints[0]), CPoint(3, 4));
  EXPECT_EQ(*static_cast<CPoint*>(n->m_arPoints[1]), CPoint(50, 60));
  // A polygon takes every point given.
  CPtrArray points;
  CPoint p[3] = {{0, 0}, {9, 0}, {4, 7}};
  // The array receives addresses of elements of p, so the loop variable has to be a reference; a
  // copy would leave pointers to a dead temporary.
  for (CPoint& q : p) points.Add(&q);
  // The script is still alive and simply takes one more step for the third prompt.
  script.then(answer("star"));
  EXPECT_EQ(face.addNoteItemA(points, kNotePolygon), 1);
  EXPECT_EQ(face.noteAt(1)->m_arPoints.GetSize(), 3);
  EXPECT_EQ(face.noteAt(1)->m_nNoteType, kNotePolygon);
}

// The editor keeps the address it is given and writes the chosen shape through it, so the caller
// sees each click in its own variable without asking the editor.
TEST(NoteEditor, ShowingBindsTheCallersShapeVariable) {
  CDavaredarNoteFaceqv face;
  UINT tool = 0;
  ASSERT_EQ(face.showNoteEditDialog(&tool, nullptr), 1);
  CDlgDavaredarNoteEditor* dlg = editorWindow();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->m_listNotes.m_pNoteFace, &face);
  const struct {
    // The expected kinds are written as plain numbers, so a changed value of a shape constant
    // shows up here. The buttons are clicked one after another on the same variable, and each
    // click must replace the value before it.
    int button;
    UINT kind;
  } buttons[] = {{IDC_BTN_NOTE_LINE, 200}, {IDC_BTN_NOTE_RECT, 201}, {IDC_BTN_NOTE_ELLIPSE, 202}, {IDC_BTN_NOTE_POLYGON, 203}};
  for (const auto& b : buttons) {
    clickButton(*dlg, b.button);
    EXPECT_EQ(tool, b.kind) << b.button;
  }
  // Closing hides the window; it stays with its variable.
  dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(dlg->IsWindowVisible());
  // The lookup still returns the same window, so closing does not destroy it. A pointer to the
  // editor stays usable and the next call brings back this very object.
  EXPECT_EQ(editorWindow(), dlg);
  EXPECT_EQ(face.setNoteEditDialogForegroundWnd(nullptr), 1);
  EXPECT_TRUE(dlg->IsWindowVisible());
  // Bringing the window back without a variable leaves the earlier binding in place.
  EXPECT_EQ(dlg->m_pnNoteType, &tool);
  dlg->m_pnNoteType = nullptr;  // the variable dies with this test
}

TEST(NoteEditor, UpdateSelectsTheClampedEntryAndShowsItsText) {
  CDavaredarNoteFaceqv face;
  addNotes(face, {"one", "two", "three"});
  UINT tool = 0;
  ASSERT_EQ(face.showNoteEditDialog(&tool, nullptr), 1);
  CDlgDavaredarNoteEditor* dlg = editorWindow();
  EXPECT_EQ(itemsOf(*dlg, IDC_LIST_MINOTES), (std::vector<CString>{CString("1"), CString("2"), CString("3")}));
  // With three notes the valid indexes are 0 to 2: 7 comes out as 2 and -5 as 0. The value -1
  // gives 2, which is also the entry selected by the row before it, so the order of the rows
  // matters when one is added.
  struct {
    int index, selected;
    const char* text;
  } cases[] = {{7, 2, "three"}, {-1, 2, "three"}, {0, 0, "one"}, {1, 1, "two"}, {-5, 0, "one"}};
  for (const auto& c : cases) {
    EXPECT_EQ(face.updateMINoteList(nullptr, c.index), 1) << c.index;
    EXPECT_EQ(dlg->m_listNotes.GetCurSel(), c.selected) << c.index;
    EXPECT_EQ(textOf(*dlg, IDC_RICHEDIT_NOTE_TEXT), CString(c.text)) << c.index;
  }
  // An empty list gives 0 and leaves a hidden editor hidden.
  dlg->ShowWindow(SW_HIDE);
  // The second list has no notes. The failed update must not take the editor over, so the list box
  // still refers to the first face afterwards.
  CDavaredarNoteFaceqv empty;
  EXPECT_EQ(empty.updateMINoteList(nullptr, -1), 0);
  EXPECT_FALSE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->m_listNotes.m_pNoteFace, &face);
  // The same call with notes to show makes the hidden window visible again.
  EXPECT_EQ(face.updateMINoteList(nullptr, -1), 1);
  EXPECT_TRUE(dlg->IsWindowVisible());
  // The variable and the face are locals while the editor lives on. Both links are cut here so
  // that a later test cannot make it write to, or read from, an object that is gone.
  dlg->m_pnNoteType = nullptr;
  dlg->m_listNotes.fillNoteList(nullptr);
}

TEST(NoteEditor, NotesAreListedInTheirPenColours) {
  CDavaredarNoteFaceqv face;
  UINT tool = 0;
  ASSERT_EQ(face.showNoteEditDialog(&tool, nullptr), 1);
  CDlgDavaredarNoteEditor* dlg = editorWindow();
  // Without notes: one entry "Non " in red.
  EXPECT_EQ(itemsOf(*dlg, IDC_LIST_MINOTES), std::vector<CString>{CString("Non ")});
  // The colour of an entry travels as its item data, which the list box hands back when the entry
  // has to be drawn.
  EXPECT_EQ(dlg->m_listNotes.GetItemData(0), RGB(255, 0, 0));
  addNotes(face, {"blue"});
  // The note holds its pen by raw pointer, so the old pen is deleted before the blue one takes its
  // place.
  delete static_cast<CDavaredarNoteItemqv*>(face.m_arNoteItems[0])->m_pPen;
  static_cast<CDavaredarNoteItemqv*>(face.m_arNoteItems[0])->m_pPen = new CPen(PS_SOLID, 1, RGB(0, 0, 255));
  // The note now stands at array index 1, yet its entry below is still "1": entries are numbered
  // by the notes listed, not by their place in the array.
  face.m_arNoteItems.InsertAt(0, nullptr);  // skipped
  EXPECT_EQ(dlg->m_listNotes.fillNoteList(&face), 0);
  EXPECT_EQ(itemsOf(*dlg, IDC_LIST_MINOTES), std::vector<CString>{CString("1")});
  EXPECT_EQ(dlg->m_listNotes.GetItemData(0), RGB(0, 0, 255));
  // Without a face the list is emptied completely; the "Non " entry appears only for a face that
  // has no notes.
  EXPECT_EQ(dlg->m_listNotes.fillNoteList(nullptr), 0);
  EXPECT_EQ(dlg->m_listNotes.GetCount(), 0);
  // The null goes before the list is filled for drawing, so the face again holds just its one
  // note.
  face.m_arNoteItems.RemoveAt(0);
  // Drawn: the entry's text in blue; selected, on blue with the text in yellow.
  dlg->m_listNotes.fillNoteList(&face);
  ASSERT_NE(dlg->m_listNotes.GetStyle() & LBS_OWNERDRAWFIXED, 0u);
  CBitmap plain, selected;
  // The list is drawn once before and once after its entry is selected, so the counts below
  // compare the two looks of the same entry.
  ASSERT_TRUE(afxui::renderWindow(&dlg->m_listNotes, plain));
  dlg->m_listNotes.SetCurSel(0);
  ASSERT_TRUE(afxui::renderWindow(&dlg->m_listNotes, selected));
  // Pixels of the first rows near the colour (text is drawn smoothed).
  auto count = [](const CBitmap& b, COLORREF c, int rows, int tolerance = 0) {
    int n = 0;
    // The row limit is cut to the bitmap's height, so no pixel below the picture is read.
    for (int y = 0; y < std::min<int>(rows, b.GetBitmapDimension().cy); ++y)
      for (int x = 0; x < b.GetBitmapDimension().cx; ++x) {
        const COLORREF p = b.pixel(x, y);
        // The three channel differences are added and compared with the tolerance. Against blue
        // with a tolerance of 90, RGB(30, 30, 255) differs by 60 and counts, while RGB(60, 60,
        // 255) differs by 120 and does not. A tolerance of 0 takes exact matches only.
        n += std::abs(GetRValue(p) - GetRValue(c)) + std::abs(GetGValue(p) - GetGValue(c)) +
                 std::abs(GetBValue(p) - GetBValue(c)) <=
             tolerance;
      }
    return n;
  };
  const int h = GetSystemMetrics(SM_CYMENUCHECK) + 2;
  EXPECT_GT(count(plain, RGB(0, 0, 255), h, 90), 0) << "the text in the note's colour";
  // The upper bound tells text from a filled row: thin strokes give few blue pixels, a filled
  // background gives hundreds.
  EXPECT_LT(count(plain, RGB(0, 0, 255), h, 90), 100) << "on the window's colour";
  // The fill is one solid colour, so it is counted without tolerance.
  EXPECT_GT(count(selected, RGB(0, 0, 255), h), 200) << "the selected entry is filled with its colour";
  // The inverse is taken per channel: 255 minus each part of RGB(0, 0, 255) gives RGB(255, 255,
  // 0).
  EXPECT_GT(count(selected, RGB(255, 255, 0), h, 90), 0) << "its text in the inverse colour";
  EXPECT_EQ(count(plain, RGB(255, 255, 0), h, 90), 0);
  dlg->m_pnNoteType = nullptr;
  dlg->m_listNotes.fillNoteList(nullptr);
}

TEST(NoteEditor, SelectingShowsTheNoteAndDeletingRemovesIt) {
  MessageBoxRecorder boxes;
  CDavaredarNoteFaceqv face;
  addNotes(face, {"alpha", "beta"});
  UINT tool = 0;
  ASSERT_EQ(face.showNoteEditDialog(&tool, nullptr), 1);
  CDlgDavaredarNoteEditor* dlg = editorWindow();
  // Choosing index 1 must bring the second note's text into the text box.
  testsupport::chooseItem(*dlg, IDC_LIST_MINOTES, 1);
  EXPECT_EQ(textOf(*dlg, IDC_RICHEDIT_NOTE_TEXT), CString("beta"));
  // A selection change without a selected entry.
  dlg->m_listNotes.SetCurSel(-1);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST_MINOTES, LBN_SELCHANGE), reinterpret_cast<LPARAM>(dlg->m_listNotes.GetSafeHwnd()));
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Wrong selection")});
  // Delete from the list's context menu: the first note goes, the other is selected and shown.
  testsupport::chooseItem(*dlg, IDC_LIST_MINOTES, 0);
  {
    // The object answers the menu with the Delete command and records what was shown. It lives
    // only in this block, so the next deletion gets its own answer and its own record.
    testsupport::MenuAnswer del(ID_NOTE_LIST_DELETE);
    dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg->m_listNotes.GetSafeHwnd()), MAKELPARAM(5, 5));
    ASSERT_EQ(del.shown.size(), 1u);
    ASSERT_EQ(del.shown[0].entries.size(), 1u);
    EXPECT_EQ(del.shown[0].entries[0].text, CString("Delete"));
  }
  ASSERT_EQ(face.noteCount(), 1);
  EXPECT_EQ(face.noteAt(0)->m_strNote, CString("beta"));
  // The remaining note moves up and is renumbered: "beta" was entry 2 and is now entry 1.
  EXPECT_EQ(itemsOf(*dlg, IDC_LIST_MINOTES), std::vector<CString>{CString("1")});
  EXPECT_EQ(dlg->m_listNotes.GetCurSel(), 0);
  EXPECT_EQ(textOf(*dlg, IDC_RICHEDIT_NOTE_TEXT), CString("beta"));
  // Deleting the only note leaves "Non " and an empty text box.
  {
    // No entry is chosen first. This relies on the deletion above having left the remaining note
    // selected.
    testsupport::MenuAnswer del(ID_NOTE_LIST_DELETE);
    dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg->m_listNotes.GetSafeHwnd()), MAKELPARAM(5, 5));
  }
  EXPECT_EQ(face.noteCount(), 0);
  EXPECT_EQ(itemsOf(*dlg, IDC_LIST_MINOTES), std::vector<CString>{CString("Non ")});
  EXPECT_EQ(textOf(*dlg, IDC_RICHEDIT_NOTE_TEXT), CString());
  // The single box is the "Wrong selection" from above, so neither deletion asked anything.
  EXPECT_EQ(boxes.count(), 1u) << "no question before deleting";
  dlg->m_pnNoteType = nullptr;
  dlg->m_listNotes.fillNoteList(nullptr);
}

// A right click on the list reaches the editor as its own WM_CONTEXTMENU (the window is the
// dialog) at the screen point clicked: the control under the point decides the menu.
TEST(NoteEditor, RightClickOnTheListGivenAsTheDialogsMessageOpensTheListMenu) {
  CDavaredarNoteFaceqv face;
  addNotes(face, {"alpha", "beta"});
  UINT tool = 0;
  ASSERT_EQ(face.showNoteEditDialog(&tool, nullptr), 1);
  CDlgDavaredarNoteEditor* dlg = editorWindow();
  testsupport::chooseItem(*dlg, IDC_LIST_MINOTES, 1);
  // The message names the dialog itself as the window clicked, so the editor can tell the control
  // only from the point.
  const WPARAM self = reinterpret_cast<WPARAM>(dlg->GetSafeHwnd());
  auto centreOf = [](CWnd& w) {
    CRect r;
    // GetWindowRect gives screen coordinates, which is what WM_CONTEXTMENU carries; client
    // coordinates would point elsewhere.
    w.GetWindowRect(&r);
    return r.CenterPoint();
  };
  {
    testsupport::MenuAnswer del(ID_NOTE_LIST_DELETE);
    const CPoint p = centreOf(dlg->m_listNotes);
    dlg->SendMessage(WM_CONTEXTMENU, self, MAKELPARAM(p.x, p.y));
    ASSERT_EQ(del.shown.size(), 1u);
    EXPECT_EQ(del.shown[0].entries.at(0).text, CString("Delete"));
  }
  // Entry 1 was selected, so "beta" is removed and "alpha" stays.
  ASSERT_EQ(face.noteCount(), 1);
  EXPECT_EQ(face.noteAt(0)->m_strNote, CString("alpha"));
  {
    testsupport::MenuAnswer copy(ID_NOTE_TEXT_COPY);
    const CPoint p = centreOf(dlg->m_richNote);
    dlg->SendMessage(WM_CONTEXTMENU, self, MAKELPARAM(p.x, p.y));
    ASSERT_EQ(copy.shown.size(), 1u);
    // The text box has a menu of three entries, which tells it from the one-entry menu of the
    // list.
    EXPECT_EQ(copy.shown[0].entries.size(), 3u);
  }
  // On the dialog beside the controls, and from the keyboard, no menu.
  testsupport::MenuAnswer none(ID_NOTE_LIST_DELETE);
  CRect list;
  dlg->m_listNotes.GetWindowRect(&list);
  // Three pixels above the list's top edge is outside the list.
  dlg->SendMessage(WM_CONTEXTMENU, self, MAKELPARAM(list.left + 2, list.top - 3));
  // A context menu asked for from the keyboard arrives with both coordinates as -1, which is not a
  // point on the screen.
  dlg->SendMessage(WM_CONTEXTMENU, self, MAKELPARAM(-1, -1));
  EXPECT_TRUE(none.shown.empty());
  // The waiting answer would have chosen Delete, so an unchanged count confirms that no menu
  // acted.
  EXPECT_EQ(face.noteCount(), 1);
  dlg->m_pnNoteType = nullptr;
  dlg->m_listNotes.fillNoteList(nullptr);
}

// An entry whose focus changed is drawn whole: the list may hand a fresh device context for it
// (the entry's text gone otherwise); with the focus it carries the focus rectangle as on a full
// drawing, without it none.
TEST(NoteEditor, AFocusChangeOfAnEntryDrawsTheWholeEntry) {
  CDavaredarNoteFaceqv face;
  addNotes(face, {"alpha"});
  UINT tool = 0;
  ASSERT_EQ(face.showNoteEditDialog(&tool, nullptr), 1);
  CDlgDavaredarNoteEditor* dlg = editorWindow();
  const int w = 40, h = 16;
  // Draws entry 0 into a bitmap of its own by calling DrawItem directly, and returns the pixels
  // row by row. Each call starts from a new context and bitmap, so nothing from an earlier drawing
  // can fill in for a part that was not drawn.
  auto draw = [&](UINT action, UINT state) {
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(w, h, 1, 32, nullptr);
    // A new memory context has only a one-pixel bitmap, so the real one has to be selected before
    // anything is drawn.
    CBitmap* old = dc.SelectObject(&bitmap);
    // Both drawings start on the same ground, so pixels that neither touches compare as equal.
    dc.FillSolidRect(0, 0, w, h, GetSysColor(COLOR_WINDOW));
    DRAWITEMSTRUCT d{};
    d.CtlType = ODT_LISTBOX;
    d.itemID = 0;
    d.itemAction = action;
    d.itemState = state;
    d.hwndItem = dlg->m_listNotes.GetSafeHwnd();
    d.hDC = dc.m_hDC;
    d.rcItem = RECT{0, 0, w, h};
    // The ink is set here and does not come from the note's pen, so the expected colours below are
    // fixed.
    d.itemData = RGB(0, 0, 255);
    dlg->m_listNotes.DrawItem(&d);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels.push_back(bitmap.pixel(x, y));
    // The bitmap is taken out of the context before both are destroyed, since a selected bitmap
    // cannot be deleted.
    dc.SelectObject(old);
    return pixels;
  };
  // The states are focus gained, focus lost, and focus on a selected entry.
  for (UINT state : {UINT(ODS_FOCUS), UINT(0), UINT(ODS_FOCUS | ODS_SELECTED)}) {
    const std::vector<COLORREF> focus = draw(ODA_FOCUS, state), whole = draw(ODA_DRAWENTIRE, state);
    // Equal pixels alone would also hold if both drawings were empty; the ink count below rules
    // that out.
    EXPECT_EQ(focus, whole) << state;
    // The entry "1" in blue, or in the inverse colour on blue when selected.
    const COLORREF ink = state & ODS_SELECTED ? RGB(255, 255, 0) : RGB(0, 0, 255);
    EXPECT_GT(std::count(focus.begin(), focus.end(), ink), 3) << state;
  }
  dlg->m_pnNoteType = nullptr;
  dlg->m_listNotes.fillNoteList(nullptr);
}

TEST(NoteEditor, TextBoxMenuCutsCopiesAndPastesButLeavesTheNote) {
  CDavaredarNoteFaceqv face;
  addNotes(face, {"abc def"});
  UINT tool = 0;
  ASSERT_EQ(face.showNoteEditDialog(&tool, nullptr), 1);
  ASSERT_EQ(face.updateMINoteList(nullptr, 0), 1);
  CDlgDavaredarNoteEditor* dlg = editorWindow();
  const WPARAM text = reinterpret_cast<WPARAM>(dlg->m_richNote.GetSafeHwnd());
  {
    testsupport::MenuAnswer cut(ID_NOTE_TEXT_CUT);
    // The selection covers "abc " with its trailing space, so cutting it leaves "def" and puts
    // four characters on the clipboard.
    dlg->m_richNote.SetSel(0, 4);
    dlg->SendMessage(WM_CONTEXTMENU, text, MAKELPARAM(5, 5));
    ASSERT_EQ(cut.shown.size(), 1u);
    std::vector<CString> labels;
    for (const auto& e : cut.shown[0].entries) labels.push_back(e.text);
    EXPECT_EQ(labels, (std::vector<CString>{CString("Cut"), CString("Copy"), CString("Paste")}));
  }
  EXPECT_EQ(textOf(*dlg, IDC_RICHEDIT_NOTE_TEXT), CString("def"));
  {
    testsupport::MenuAnswer paste(ID_NOTE_TEXT_PASTE);
    // The caret stands after "def". The paste depends on the cut above having filled the
    // clipboard, and gives "defabc " with the space now at the end.
    dlg->m_richNote.SetSel(3, 3);
    dlg->SendMessage(WM_CONTEXTMENU, text, MAKELPARAM(5, 5));
  }
  EXPECT_EQ(textOf(*dlg, IDC_RICHEDIT_NOTE_TEXT), CString("defabc "));
  // The cut and the paste changed only the text box; the note still has the text it was made with.
  EXPECT_EQ(face.noteAt(0)->m_strNote, CString("abc def"));
  // Elsewhere no menu opens.
  testsupport::MenuAnswer none(ID_NOTE_LIST_DELETE);
  dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg->GetSafeHwnd()), MAKELPARAM(5, 5));
  EXPECT_TRUE(none.shown.empty());
  dlg->m_pnNoteType = nullptr;
  dlg->m_listNotes.fillNoteList(nullptr);
}

TEST(NoteEditor, ResizingKeepsTheTextBoxAndListTenPixelsFromTheEdges) {
  CDavaredarNoteFaceqv face;
  ASSERT_EQ(face.setNoteEditDialogForegroundWnd(nullptr), 1);
  CDlgDavaredarNoteEditor* dlg = editorWindow();
  CRect textBefore, listBefore;
  // The rectangles arrive in screen coordinates and are turned into client ones, so they can be
  // compared with the new client size wherever the window stands.
  dlg->m_richNote.GetWindowRect(&textBefore);
  dlg->ScreenToClient(&textBefore);
  dlg->m_listNotes.GetWindowRect(&listBefore);
  dlg->ScreenToClient(&listBefore);
  testsupport::resizeClient(*dlg, 500, 420);
  CRect textAfter, listAfter;
  dlg->m_richNote.GetWindowRect(&textAfter);
  dlg->ScreenToClient(&textAfter);
  dlg->m_listNotes.GetWindowRect(&listAfter);
  dlg->ScreenToClient(&listAfter);
  // The text box grows in both directions: 500 - 10 gives the right edge 490 and 420 - 10 the
  // bottom edge 410. Its top-left corner stays.
  EXPECT_EQ(textAfter, CRect(textBefore.left, textBefore.top, 490, 410));
  // The list grows only downwards to 410 and keeps its width.
  EXPECT_EQ(listAfter, CRect(listBefore.left, listBefore.top, listBefore.right, 410));
}

TEST(NoteEditor, PenButtonSetsThePenOfLaterNotes) {
  MessageBoxRecorder boxes;
  CDavaredarNoteFaceqv face;
  // The editor must exist before the first note is added, as its pen is compared with that note's
  // pen.
  ASSERT_EQ(face.setNoteEditDialogForegroundWnd(nullptr), 1);
  CDlgDavaredarNoteEditor* dlg = editorWindow();
  addNotes(face, {"before"});
  // This is a copy of the pen's data, kept to compare with the first note after the editor's pen
  // has changed.
  const LOGPEN first = face.noteAt(0)->m_pPen->logPen();
  EXPECT_EQ(first.lopnColor, dlg->m_pPen->logPen().lopnColor) << "new notes take the editor's pen";
  testsupport::ColorDialogScript colours;
  // The answer for the colour chooser is queued first, because the chooser opens inside the pen
  // dialog's step, which itself runs inside the button click.
  colours.choose(RGB(0, 128, 255));
  DialogScript script;
  script.then([](CDialog& d) {
    // The dialog is expected to open with this style and width, so the values chosen below differ
    // from both.
    EXPECT_EQ(textOf(d, IDC_CB_NOTE_PEN_STYLE), CString("PS_DASHDOT"));
    EXPECT_EQ(textOf(d, IDC_CB_NOTE_PEN_WIDTH), CString("1"));
    testsupport::chooseItem(d, IDC_CB_NOTE_PEN_STYLE, CString("PS_DOT"));
    typeInto(d, IDC_CB_NOTE_PEN_WIDTH, CString("7"));
    clickButton(d, IDC_BTN_NOTE_PEN_COLOR);
    clickButton(d, IDOK);
  });
  clickButton(*dlg, IDC_BTN_NOTE_PEN);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Pen Setup")});
  EXPECT_EQ(dlg->m_pPen->logPen().lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(dlg->m_pPen->logPen().lopnWidth.x, 7);
  EXPECT_EQ(dlg->m_pPen->logPen().lopnColor, RGB(0, 128, 255));
  addNotes(face, {"after"});
  // Each note has a pen of its own, so the change reaches only the note added after it.
  EXPECT_EQ(face.noteAt(0)->m_pPen->logPen().lopnColor, first.lopnColor) << "made notes keep their pens";
  EXPECT_EQ(face.noteAt(1)->m_pPen->logPen().lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(face.noteAt(1)->m_pPen->logPen().lopnWidth.x, 7);
  EXPECT_EQ(face.noteAt(1)->m_pPen->logPen().lopnColor, RGB(0, 128, 255));
  // Cancelled, the pen stays.
  script.then([](CDialog& d) { clickButton(d, IDCANCEL); });
  clickButton(*dlg, IDC_BTN_NOTE_PEN);
  EXPECT_EQ(dlg->m_pPen->logPen().lopnWidth.x, 7);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(NotePenDialog, WidthsAndStylesAsTyped) {
  // A null style or width leaves that box as it opened. Where closes is false, OK must keep the
  // dialog open, and the wanted style of such a row is not compared.
  struct Case {
    const char* style;
    const char* width;
    bool closes;
    int wantStyle, wantWidth;
  } cases[] = {
      {nullptr, nullptr, true, PS_DASHDOT, 1},  // as it opens
      {"PS_SOLID", "12", true, PS_SOLID, 12},
      {"PS_DASHDOTDOT", "40", true, PS_DASHDOTDOT, 40},
      {"dotted", "3", true, PS_DASH, 3},  // no style of that name: the constructed one
      {"PS_DOT", "41", false, 1, 2},
      {"PS_DOT", "0", false, 1, 2},
      {"PS_DOT", "-4", false, 1, 2},
      {"PS_DOT", "wide", true, PS_DOT, 1},  // no number: 1
      {"PS_DOT", "99999999999999999999", false, 1, 2},
  };
  for (const Case& c : cases) {
    CDlgMedImageNotePenSetup dlg;
    // The flag is written by the step while DoModal is running and read after it has returned.
    bool open = false;
    DialogScript script;
    script.then([&](CDialog& d) {
      EXPECT_EQ(itemsOf(d, IDC_CB_NOTE_PEN_STYLE).size(), 5u);
      const std::vector<CString> widths = itemsOf(d, IDC_CB_NOTE_PEN_WIDTH);
      // The box offers 1 to 39, yet 40 is accepted when typed, as the table shows; 0, 41 and
      // negative numbers are refused.
      ASSERT_EQ(widths.size(), 39u);
      EXPECT_EQ(widths.front(), CString("1"));
      EXPECT_EQ(widths.back(), CString("39"));
      if (c.style) typeInto(d, IDC_CB_NOTE_PEN_STYLE, CString(c.style));
      if (c.width) typeInto(d, IDC_CB_NOTE_PEN_WIDTH, CString(c.width));
      clickButton(d, IDOK);
      // A modal result of -1 means that OK did not end the dialog. It is then cancelled, since
      // DoModal would otherwise not return.
      open = d.modalResult() == -1;
      if (open) clickButton(d, IDCANCEL);
    });
    const INT_PTR result = dlg.DoModal();
    EXPECT_EQ(result, c.closes ? IDOK : IDCANCEL) << c.style << " " << c.width;
    EXPECT_EQ(open, !c.closes) << c.width;
    if (c.closes) {
      EXPECT_EQ(dlg.m_nPenStyle, c.wantStyle) << c.style;
      EXPECT_EQ(dlg.m_nPenWidth, c.wantWidth) << c.width;
    } else {
      // A refused width is not stored: the member keeps the 2 it was constructed with, although
      // the box opens with 1.
      EXPECT_EQ(dlg.m_nPenWidth, 2) << c.width;
    }
  }
}

TEST(NotePenDialog, ColourChooserStartsAtThePenColour) {
  CDlgMedImageNotePenSetup dlg;
  testsupport::ColorDialogScript colours;
  // The two clicks on the colour button use these answers in order: the first chooser is
  // cancelled, the second picks a colour.
  colours.cancel();
  colours.choose(RGB(10, 20, 30));
  DialogScript script;
  script.then([](CDialog& d) {
    clickButton(d, IDC_BTN_NOTE_PEN_COLOR);
    clickButton(d, IDC_BTN_NOTE_PEN_COLOR);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // Both choosers start at red, so the cancelled one did not alter the pen colour.
  EXPECT_EQ(colours.initialColors(), (std::vector<COLORREF>{RGB(255, 0, 0), RGB(255, 0, 0)}));
  EXPECT_EQ(dlg.m_crPenColor, RGB(10, 20, 30));
}

// The custom colours a user makes in one pen dialog's chooser are offered by the next one.
TEST(NotePenDialog, PenDialogsShareOneCustomColourTable) {
  std::vector<COLORREF*> tables;
  std::vector<COLORREF> firstSeen;
  // This handler stands in for the colour chooser and plays the user. It captures locals by
  // reference, so it must not stay installed after the test.
  const ColorDialogHandler previous = afxui::setColorDialogHandler([&](COLORREF, DWORD, COLORREF& chosen) {
    COLORREF* custom = afxui::colorDialogCustomColors();
    tables.push_back(custom);
    // Without a table the chooser is cancelled and nothing is read through the pointer; the null
    // check after the loop then fails the test.
    if (!custom) return IDCANCEL;
    // The entry is read before it is overwritten. The first pass sees whatever the table held, the
    // second must see the RGB(1, 2, 3) written by the first.
    firstSeen.push_back(custom[0]);
    custom[0] = RGB(1, 2, 3);  // the user makes a custom colour
    chosen = RGB(4, 5, 6);
    return IDOK;
  });
  for (int i = 0; i < 2; ++i) {
    // Each pass has a dialog object of its own, so a colour that survives cannot come from the
    // dialog.
    CDlgMedImageNotePenSetup dlg;
    DialogScript script;
    script.then([](CDialog& d) {
      clickButton(d, IDC_BTN_NOTE_PEN_COLOR);
      clickButton(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
  // The old handler is put back before the first ASSERT, because a failing one would leave the
  // test at once.
  afxui::setColorDialogHandler(previous);
  ASSERT_EQ(tables.size(), 2u);
  ASSERT_NE(tables[0], nullptr);
  EXPECT_EQ(tables[0], tables[1]);
  ASSERT_EQ(firstSeen.size(), 2u);
  EXPECT_EQ(firstSeen[1], RGB(1, 2, 3));
  tables[0][0] = firstSeen[0];  // the table as it was for the other tests
}

}  // namespace

namespace {

TEST(NoteEditor, AListThatGoesAwayIsNoLongerShown) {
  MessageBoxRecorder boxes;
  // The variable is declared outside the block, so the editor's pointer to it stays valid after
  // the face has gone.
  UINT tool = 0;
  {
    CDavaredarNoteFaceqv face;
    addNotes(face, {"gone soon"});
    ASSERT_EQ(face.showNoteEditDialog(&tool, nullptr), 1);
    ASSERT_EQ(face.updateMINoteList(nullptr, 0), 1);
    EXPECT_EQ(textOf(*editorWindow(), IDC_RICHEDIT_NOTE_TEXT), CString("gone soon"));
  }
  CDlgDavaredarNoteEditor* dlg = editorWindow();
  // The face's end must clear the editor's pointer to it, and with it the entries and the text
  // shown.
  EXPECT_EQ(dlg->m_listNotes.m_pNoteFace, nullptr);
  EXPECT_EQ(dlg->m_listNotes.GetCount(), 0);
  EXPECT_EQ(textOf(*dlg, IDC_RICHEDIT_NOTE_TEXT), CString());
  // Deleting and selecting then have no list to work on.
  {
    testsupport::MenuAnswer del(ID_NOTE_LIST_DELETE);
    dlg->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg->m_listNotes.GetSafeHwnd()), MAKELPARAM(5, 5));
  }
  // With a face, a selection change without an entry brings up "Wrong selection"; without one it
  // has to pass silently.
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST_MINOTES, LBN_SELCHANGE), reinterpret_cast<LPARAM>(dlg->m_listNotes.GetSafeHwnd()));
  EXPECT_EQ(boxes.count(), 0u);
  dlg->m_pnNoteType = nullptr;
}

}  // namespace

namespace {

// The limit of 100 per channel also takes dark greys, such as those at the smoothed edge of a
// line.
bool dark(COLORREF c) { return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100; }
bool white(COLORREF c) { return c == RGB(255, 255, 255); }

}  // namespace

// The five buttons show their pictures: outlines in black on white (no placeholder square),
// the pen in colour over a sheet.
TEST(NoteEditor, ButtonsShowTheirLineDrawings) {
  CDavaredarNoteFaceqv face;
  // The pictures belong to the window's buttons, so an editor must exist; one left by an earlier
  // test is good enough.
  if (!editorWindow()) ASSERT_EQ(face.setNoteEditDialogForegroundWnd(nullptr), 1);
  CDlgDavaredarNoteEditor* dlg = editorWindow();
  ASSERT_NE(dlg, nullptr);
  struct Case {
    const char* what;
    CButton* button;
    // Points that must lie on a dark line and points that must be pure white, in pixels from the
    // picture's top-left corner.
    std::vector<CPoint> drawn, blank;
  };
  const Case cases[] = {
      {"arrow up-left", &dlg->m_btnLine, {{16, 16}, {8, 8}, {7, 14}, {14, 7}, {24, 24}}, {{26, 7}, {7, 26}, {2, 2}}},
      {"square", &dlg->m_btnRect, {{6, 16}, {25, 16}, {16, 6}, {16, 25}}, {{16, 16}, {2, 2}, {29, 29}}},
      {"circle", &dlg->m_btnEllipse, {{16, 5}, {5, 16}, {26, 16}, {16, 26}}, {{16, 16}, {6, 6}, {26, 26}}},
      {"star", &dlg->m_btnPolygon, {{16, 5}}, {{16, 17}, {4, 4}, {28, 4}, {16, 29}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBitmap picture;
    ASSERT_TRUE(afxui::iconBitmap(c.button->GetIcon(), picture));
    EXPECT_EQ(picture.GetBitmapDimension(), CSize(32, 32));
    for (CPoint p : c.drawn) EXPECT_TRUE(dark(picture.pixel(p.x, p.y))) << p.x << "," << p.y;
    for (CPoint p : c.blank) EXPECT_TRUE(white(picture.pixel(p.x, p.y))) << p.x << "," << p.y;
    int black = 0, coloured = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const COLORREF px = picture.pixel(x, y);
        black += dark(px);
        // A pixel counts as coloured when it is neither dark nor white and its channels differ. A
        // grey such as RGB(128, 128, 128) does not count; RGB(200, 0, 0) does.
        coloured += !dark(px) && !white(px) && (GetRValue(px) != GetGValue(px) || GetGValue(px) != GetBValue(px));
      }
    // A few sample points could be hit by chance, so a minimum of dark pixels is asked for as
    // well.
    EXPECT_GT(black, 20);
    EXPECT_EQ(coloured, 0) << "black on white only";
  }
  CBitmap pen;
  ASSERT_TRUE(afxui::iconBitmap(dlg->m_btnPen.GetIcon(), pen));
  // This point lies on the pen's body, which must be clearly blue: much blue and little red.
  const COLORREF body = pen.pixel(22, 13);
  EXPECT_GT(GetBValue(body), 200);
  EXPECT_LT(GetRValue(body), 60);
  EXPECT_TRUE(dark(pen.pixel(3, 16)));   // the sheet's left edge
  EXPECT_TRUE(white(pen.pixel(10, 28)));  // the sheet under the lines
}
