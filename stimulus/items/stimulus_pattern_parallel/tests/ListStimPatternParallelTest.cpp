/*
 * Drives the settings dialog of the grouped stimulus through simulated input and checks the list
 * control inside it: rows, icons, context menu, add commands, visual checks, selection, editing,
 * deletion and memory failure. Each test builds an item, queues the answers to coming dialogs in a
 * script, then opens the settings dialog, usually through a helper that cancels it at the end.
 * Dialogs run modally, so an answer has to be queued before the call that opens its dialog. Checks
 * made inside the dialog read the controls; those made after it read the item's parameters, which
 * outlive Cancel when they existed before the dialog opened.
 */
#include "stimulus/items/stimulus_pattern_parallel/ListStimPatternParallel.h"

#include "../../stimulus_general/tests/ItemTestSupport.h"
#include "afxui/UserInput.h"
#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"
#include "stimulus/items/stimulus_motor/DlgStimMotorKeypadSettings.h"
#include "stimulus/items/stimulus_motor/StimParaMotor.h"
#include "stimulus/items/stimulus_pattern_parallel/DlgStimPatternParallelSettings.h"
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"
#include "stimulus/items/stimulus_sensory/DlgStimSensorySettings.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "stimulus/items/stimulus_video/StimFaceVideo.h"
#include "afxui/Image.h"
#include "stimulus/visual/visual_stimulus/DlgImage.h"
#include "stimulus/visual/visual_stimulus/DlgLangStim.h"
#include "stimulus/visual/visual_stimulus/Language.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using itemtest::RunStateGuard;

namespace {

// Returns a raw heap object that nothing owns yet. The tests hand it to addStimPatternParallel,
// whose parameters delete it with their other children. Distinct times, trials and names let a
// test tell which child a row or dialog belongs to.
CStimFaceqvSensoryqv* sensory(float stim, float intvl, int trials, const char* name = "Sensory") {
  auto* face = new CStimFaceqvSensoryqv;
  CStimParaSensoryqv* p = face->getStimParaSensoryqv(1);
  p->m_TriggerPackage.resetTriggerPackage();
  p->setStimTime(stim);
  p->setIntvlTime(intvl);
  p->setTrial(trials);
  p->setStimName(CString(name));
  return face;
}

// A visual language child made through its own dialog, answered with OK.
CStimFaceqvVisualqv* language(const char* name) {
  // The OK click is queued before showOneLangStimulus because that call does not return until its
  // dialog has closed. The name is set afterwards, so the list row can be recognised by it.
  auto* face = new CStimFaceqvVisualqv;
  testsupport::DialogScript script;
  script.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDOK); });
  EXPECT_EQ(face->showOneLangStimulus(true), 1);
  face->getStimParaqv()->setStimName(CString(name));
  return face;
}

// Neither cast is checked at run time, so the face must be a visual one that already holds
// language parameters.
CStimParaqvVisualqvLanguageqv* languageOf(CStimFaceqv* face) {
  return static_cast<CStimParaqvVisualqvLanguageqv*>(static_cast<CStimFaceqvVisualqv*>(face)->getStimParaqvVisualqv());
}

// The expectation is not fatal: when the command cannot be chosen the test goes on, and the
// printed id tells which command it was.
void command(CWnd& dlg, UINT id) { EXPECT_TRUE(afxui::input::chooseMenuCommand(dlg, id)) << id; }

// The result is dereferenced without a null check, so this may be called only while the settings
// dialog is open, with its controls created.
CListCtrl& listOf(CDialog& dlg) { return *static_cast<CListCtrl*>(dlg.GetDlgItem(IDC_PP_LIST)); }

// Opens the settings dialog of `face` and runs `body` in it; the dialog is cancelled after.
// Steps for dialogs that `body` opens are queued by `body` itself.
void inDialog(CStimFaceqvPatternParallelqv& face, testsupport::DialogScript& script,
              const std::function<void(CDialog&)>& body) {
  // Capturing by reference is fine here because the step runs inside showPatternParallelDlg below,
  // while the arguments are still alive. A failing ASSERT in the body returns from the body alone,
  // so the Cancel click still follows and the modal dialog does not stay open.
  script.then([&](CDialog& dlg) {
    body(dlg);
    testsupport::clickButton(dlg, IDCANCEL);
  });
  face.showPatternParallelDlg();
}

}  // namespace

// Columns, icons, one row per child with its texts, and the menu the dialog shows on a right click.
TEST(ListStimPatternParallel, FillsRowsIconsAndMenu) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CStimFaceqvPatternParallelqv face;
  // The fraction tells truncation from rounding: 250.6 must appear as "250 (ms)" in the duration
  // column, where rounding would give 251.
  face.addStimPatternParallel(sensory(250.6f, 120, 4, "Touch"));
  auto* motor = new CStimFaceqvMotorqv;
  motor->getStimParaMotorqv(1)->setStimName(CString("Press"));
  face.addStimPatternParallel(motor);
  face.addStimPatternParallel(language("Word"));
  testsupport::DialogScript script;
  inDialog(face, script, [&](CDialog& dlg) {
    EXPECT_EQ(afxui::input::columnHeadings(dlg, IDC_PP_LIST),
              (std::vector<CString>{CString("Order"), CString("Mode"), CString("Trigger"), CString("Duration(ms)"),
                                    CString("Interval"), CString("Trial"), CString("Name"), CString("SlfRnd-Time"),
                                    CString("SlfRnd-Intvl")}));
    CListCtrl& list = listOf(dlg);
    ASSERT_EQ(list.GetItemCount(), 3);
    const char* const names[3] = {"Touch", "Press", "Word"};
    // Positions in the image list checked further down: sensory 3 is icon 19022, motor 4 is icon
    // 19026 and the language child 2 is icon 19023.
    const int images[3] = {3, 4, 2};
    for (int row = 0; row < 3; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(list.GetItemText(row, 0), CString(std::to_string(row).c_str()));
      EXPECT_EQ(list.GetItemText(row, 6), CString(names[row]));
      EXPECT_EQ(list.GetItemImage(row), images[row]);
      // Each child also carries the number of its row, so the list and the child array have to
      // stay in the same order.
      EXPECT_EQ(face.getStimParaPatternParallel(0)->getStimPatternParallel4Index(row)->getListItemId(), row);
    }
    EXPECT_EQ(list.GetItemText(0, 1), CString("Sensory"));
    EXPECT_EQ(list.GetItemText(0, 3), CString("250 (ms)"));
    EXPECT_EQ(list.GetItemText(0, 4), CString("120 (ms)"));
    EXPECT_EQ(list.GetItemText(0, 5), CString("4"));
    const DWORD styles = LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE;
    // Masked, so that further extended styles on the control do not fail the check; only these
    // three bits must be set.
    EXPECT_EQ(list.GetExtendedStyle() & styles, styles);
    for (int type : {LVSIL_NORMAL, LVSIL_SMALL}) {
      CImageList* images = list.GetImageList(type);
      ASSERT_NE(images, nullptr);
      std::vector<UINT> ids;
      // The order counts as much as the ids, because rows refer to icons by position. Both the
      // normal and the small list must match, or a row's icon would depend on the view.
      for (int i = 0; i < images->GetImageCount(); ++i) ids.push_back(images->iconIdAt(i));
      EXPECT_EQ(ids, (std::vector<UINT>{19020, 19018, 19023, 19022, 19026}));
    }
    EXPECT_EQ(CListStimPatternParallel::iconIndexOfModule(2600), 0);  // video: the plain icon
    EXPECT_EQ(CListStimPatternParallel::iconIndexOfModule(2000), 1);

    // Answering 0 picks no command, so the menu is recorded and the list stays as it is.
    testsupport::MenuAnswer menu(0);
    // WM_CONTEXTMENU carries screen coordinates in its lParam, and the menu is expected at that
    // very point, without conversion.
    dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.GetSafeHwnd()), MAKELPARAM(40, 50));
    ASSERT_EQ(menu.shown.size(), 1u);
    EXPECT_EQ(menu.shown[0].point, CPoint(40, 50));
    EXPECT_EQ(menu.shown[0].flags & TPM_RIGHTBUTTON, TPM_RIGHTBUTTON);
    std::vector<std::string> texts;
    for (const afxui::PopupMenuEntry& e : menu.shown[0].entries) texts.push_back(e.separator ? "-" : e.text.toUtf8());
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Record Sound...", "Add Auditory 2D...", "Add Auditory 3D...", "-", "Capture Image...",
                         "Add Visual Image...", "Add Visual Pattern...", "Add Visual Motion...", "Add Visual Zoom...",
                         "Add Visual Random Dots...", "Add Visual Random Pixels...", "Add Visual Language...", "-",
                         "Add Video ...", "-", "Add Sensory...", "-", "Add Motor...", "-", "Delete Selected...", "-",
                         "Edit Selected..."}));
  });
  EXPECT_EQ(script.captions().front(), CString("Stimulation Pattern Parallel"));
}

// Every add command opens the setup dialog of its kind; a cancelled dialog adds nothing; on an
// empty item no visual check speaks.
TEST(ListStimPatternParallel, EachAddCommandOpensItsKindsDialog) {
  RunStateGuard state;
  struct Case {
    UINT command;
    const char* dialog;
  };
  // Captions are compared whole, so the trailing space in the language caption is part of the
  // expected text.
  const Case cases[] = {
      {ID_PP_RECORD_SOUND, "Sound Basic"},
      {ID_PP_ADD_AUDITORY_2D, "Direct sound stimulation"},
      {ID_PP_ADD_AUDITORY_3D, "3D Sound Settings"},
      {ID_PP_CAPTURE_IMAGE, "Screen Capturer"},
      {ID_PP_ADD_VISUAL_IMAGE, "Image Stimulus:Locus(0,0), Present Size(0,0), Surface Size(0,0)"},
      {ID_PP_ADD_VISUAL_PATTERN, "Block Board Settings"},
      {ID_PP_ADD_VISUAL_MOTION, "Motion pattern dialog"},
      {ID_PP_ADD_VISUAL_ZOOM, "Zoom pattern dialog"},
      {ID_PP_ADD_VISUAL_RANDOM_DOTS, "Random dots dialog"},
      {ID_PP_ADD_VISUAL_RANDOM_PIXELS, "Random pixel dialog"},
      {ID_PP_ADD_VISUAL_LANGUAGE, "Language Stimulation "},
      {ID_PP_ADD_VIDEO, "Video Stimulation Designer"},
      {ID_PP_ADD_SENSORY, "Sensory Stimulation Settings"},
      {ID_PP_ADD_MOTOR, "Keyboard Pressing Settings"},
  };
  // A fresh item for each command keeps the list empty, so no earlier child can set off a visual
  // check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    testsupport::MessageBoxRecorder boxes;
    CStimFaceqvPatternParallelqv face;
    face.getStimParaPatternParallel(1);
    testsupport::DialogScript script;
    inDialog(face, script, [&](CDialog& dlg) {
      // Queued from within the running settings dialog, so it answers the next dialog to open,
      // which is the one the command brings up.
      script.then([](CDialog& setup) { setup.EndDialog(IDCANCEL); });
      command(dlg, c.command);
      EXPECT_EQ(testsupport::rowsOf(dlg, IDC_PP_LIST), 0);
    });
    // Captions come in opening order. Comparing the whole list also shows that the command opened
    // one setup dialog and no more.
    EXPECT_EQ(script.captions(), (std::vector<CString>{CString("Stimulation Pattern Parallel"), CString(c.dialog)}));
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_NE(face.getStimParaPatternParallel(0), nullptr);
    EXPECT_EQ(face.getStimParaPatternParallel(0)->getTotalStimuli(), 0);
  }
}

// Children that their dialogs complete: each is appended with its module code, and the item's
// times grow to the longest child's.
TEST(ListStimPatternParallel, AddedChildrenJoinTheList) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CStimFaceqvPatternParallelqv face;
  face.getStimParaPatternParallel(1);  // parameters from before the dialog stay on Cancel
  testsupport::DialogScript script;
  inDialog(face, script, [&](CDialog& dlg) {
    script.then([](CDialog& setup) {
      testsupport::typeInto(setup, IDC_EDIT_SENSORY_DURATION, CString("500"));
      testsupport::clickButton(setup, IDOK);
    });
    command(dlg, ID_PP_ADD_SENSORY);
    script.then([](CDialog& setup) { testsupport::clickButton(setup, IDOK); });
    command(dlg, ID_PP_ADD_MOTOR);
    script.then([](CDialog& setup) { testsupport::clickButton(setup, IDOK); });
    command(dlg, ID_PP_ADD_VIDEO);
    script.then([](CDialog& setup) { testsupport::clickButton(setup, IDOK); });
    // The video child already in the list does not block this command, whereas a language child
    // makes it refuse, as VisualChildChecks shows. Video has its own module code, 2600 against
    // 1000.
    command(dlg, ID_PP_ADD_VISUAL_RANDOM_DOTS);
    ASSERT_EQ(testsupport::rowsOf(dlg, IDC_PP_LIST), 4);
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PP_TOTAL), CString("4"));
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_PP_LIST, 0, 3), CString("500 (ms)"));
    // Holds as long as the default durations of the motor, video and random dots children do not
    // exceed the 500 typed for the sensory one.
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PP_MAX_TIME), CString("500"));
    EXPECT_EQ(listOf(dlg).GetItemImage(3), 2);
  });
  CStimParaqvgPatternParallelqv* para = face.getStimParaPatternParallel(0);
  ASSERT_NE(para, nullptr);
  std::vector<UINT> modules;
  for (int i = 0; i < para->getTotalStimuli(); ++i) modules.push_back(para->getStimPatternParallel4Index(i)->getStimModule());
  // In the order of adding: sensory, motor, video, random dots. The code selects the row icon, and
  // newStimFace4Module makes a child's facade from it.
  EXPECT_EQ(modules, (std::vector<UINT>{3000, 4000, 2600, 1000}));
  EXPECT_EQ(para->getStimTime(), 500.0f);  // raised by the add, kept on Cancel
}

// With a visual child in the list each visual add says what it says: a warning before the dialog,
// the question (No keeps the list), or the refusal without any dialog.
TEST(ListStimPatternParallel, VisualChildChecks) {
  RunStateGuard state;
  // The texts are matched character by character, spelling included. The two warnings differ
  // slightly, which lets the table pin down which one each command shows.
  const char* const w1 = "Only one visual stimulus can be presented at one time for simutaneous presentation!?";
  const char* const w2 = "Only one visual stimulus can be presented at one time for simutanous presentation";
  const char* const q = "Only one visual stimulus can be presented at one time for parallel presentation! Continue?";
  const char* const r =
      "Only one visual stimulus can be presented at one time!, please delete a old one for adding a new one.";
  struct Case {
    UINT command;
    int answer;          // to the question
    const char* box;     // null: none
    const char* dialog;  // the setup dialog shown after it; null: none
  };
  // Three behaviours are covered: a warning after which the setup dialog still opens, a question
  // that opens it only on Yes, and a refusal that never opens it. The image command appears twice,
  // once per answer. The sensory row is the contrast: a child that is not visual raises no box.
  const Case cases[] = {
      {ID_PP_ADD_VISUAL_LANGUAGE, IDOK, w1, "Language Stimulation "},
      {ID_PP_ADD_VISUAL_MOTION, IDOK, w2, "Motion pattern dialog"},
      {ID_PP_ADD_VISUAL_RANDOM_PIXELS, IDOK, w2, "Random pixel dialog"},
      {ID_PP_CAPTURE_IMAGE, IDOK, w2, "Screen Capturer"},
      {ID_PP_ADD_VIDEO, IDOK, w2, "Video Stimulation Designer"},
      {ID_PP_ADD_VISUAL_IMAGE, IDYES, q, "Image Stimulus:Locus(0,0), Present Size(0,0), Surface Size(0,0)"},
      {ID_PP_ADD_VISUAL_IMAGE, IDNO, q, nullptr},
      {ID_PP_ADD_VISUAL_PATTERN, IDOK, r, nullptr},
      {ID_PP_ADD_VISUAL_ZOOM, IDOK, r, nullptr},
      {ID_PP_ADD_VISUAL_RANDOM_DOTS, IDOK, r, nullptr},
      {ID_PP_ADD_SENSORY, IDOK, nullptr, "Sensory Stimulation Settings"},
  };
  // One item serves all the cases, so each must leave exactly the language child behind; a case
  // that added or removed one would upset those after it.
  CStimFaceqvPatternParallelqv face;
  face.addStimPatternParallel(language("Word"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " " + std::to_string(c.answer));
    testsupport::MessageBoxRecorder boxes(IDNO);
    testsupport::DialogScript script;
    inDialog(face, script, [&](CDialog& dlg) {
      // Drops anything recorded while the settings dialog was opening, so the count below belongs
      // to the command alone.
      boxes.clear();
      // Queued only where a setup dialog is expected; otherwise the step would be left waiting for
      // a dialog that never opens.
      if (c.dialog) script.then([](CDialog& setup) { setup.EndDialog(IDCANCEL); });
      boxes.answer(c.answer);
      command(dlg, c.command);
      if (c.box) {
        // Fatal on purpose, since types()[0] below needs a recorded box.
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last(), CString(c.box));
        // The mask leaves out icon bits. A plain OK box has type 0, so warnings and refusals give
        // 0 and the question gives MB_YESNO.
        EXPECT_EQ(boxes.types()[0] & MB_YESNO, c.box == q ? UINT(MB_YESNO) : 0u);
      } else {
        EXPECT_EQ(boxes.count(), 0u);
      }
    });
    std::vector<CString> expected{CString("Stimulation Pattern Parallel")};
    // A refused or declined add must leave the settings dialog as the only caption.
    if (c.dialog) expected.emplace_back(c.dialog);
    EXPECT_EQ(script.captions(), expected);
    EXPECT_EQ(face.getStimParaPatternParallel(0)->getTotalStimuli(), 1);
  }

  // A warning lets the add go on: the language child joins after W1.
  testsupport::MessageBoxRecorder boxes(IDOK);
  testsupport::DialogScript script;
  inDialog(face, script, [&](CDialog& dlg) {
    script.then([](CDialog& setup) { testsupport::clickButton(setup, IDOK); });
    command(dlg, ID_PP_ADD_VISUAL_LANGUAGE);
    EXPECT_EQ(testsupport::rowsOf(dlg, IDC_PP_LIST), 2);
  });
  EXPECT_EQ(boxes.last(), CString(w1));
  // Both language children count as visual: the one from before the loop and the one just added.
  EXPECT_EQ(face.getStimParaPatternParallel(0)->findStimuliVisual(), 2);
}

// The clicked row is the child that Edit Selected and Delete Selected act on; a double click
// edits too; the rows follow.
TEST(ListStimPatternParallel, SelectEditAndDelete) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CStimFaceqvPatternParallelqv face;
  // Durations of 100, 200 and 300 identify the children: the value a setup dialog starts with
  // shows which one was opened.
  face.addStimPatternParallel(sensory(100, 50, 3, "A"));
  face.addStimPatternParallel(sensory(200, 50, 4, "B"));
  face.addStimPatternParallel(sensory(300, 50, 5, "C"));
  CStimParaqvgPatternParallelqv* para = face.getStimParaPatternParallel(0);
  testsupport::DialogScript script;
  inDialog(face, script, [&](CDialog& dlg) {
    // The click moves the parameters' cursor, m_nCurrentStim, which is what editCurrentStim and
    // deleteCurrentStim act on.
    testsupport::clickListRow(dlg, IDC_PP_LIST, 1);
    EXPECT_EQ(para->m_nCurrentStim, 1);
    script.then([](CDialog& setup) {
      EXPECT_EQ(testsupport::textOf(setup, IDC_EDIT_SENSORY_DURATION), CString("200"));
      testsupport::typeInto(setup, IDC_EDIT_SENSORY_DURATION, CString("250"));
      testsupport::clickButton(setup, IDOK);
    });
    command(dlg, ID_PP_EDIT);
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_PP_LIST, 1, 3), CString("250 (ms)"));

    script.then([](CDialog& setup) {
      EXPECT_EQ(testsupport::textOf(setup, IDC_EDIT_SENSORY_DURATION), CString("300"));
      testsupport::typeInto(setup, IDC_EDIT_SENSORY_DURATION, CString("333"));
      testsupport::clickButton(setup, IDOK);
    });
    // The cursor was on row 1 until now, so a dialog that starts with 300 shows that the double
    // click edits its own row and not the one selected earlier.
    testsupport::doubleClickRow(dlg, IDC_PP_LIST, 2);
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_PP_LIST, 2, 3), CString("333 (ms)"));

    testsupport::clickListRow(dlg, IDC_PP_LIST, 0);
    command(dlg, ID_PP_DELETE);
    ASSERT_EQ(testsupport::rowsOf(dlg, IDC_PP_LIST), 2);
    // After A is deleted the order column starts from 0 again, with B in row 0 and C in row 1.
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_PP_LIST, 0, 0), CString("0"));
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_PP_LIST, 0, 6), CString("B"));
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_PP_LIST, 1, 6), CString("C"));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PP_TOTAL), CString("2"));

    // The context menu's commands reach the list too.
    testsupport::clickListRow(dlg, IDC_PP_LIST, 1);
    // This time the menu answers with the delete command. C in row 1 is selected, so B must be the
    // one that remains.
    testsupport::MenuAnswer menu(ID_PP_DELETE);
    dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.GetSafeHwnd()), MAKELPARAM(5, 5));
    ASSERT_EQ(testsupport::rowsOf(dlg, IDC_PP_LIST), 1);
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_PP_LIST, 0, 6), CString("B"));

    // Resizing keeps the list 10 pixels inside the client area.
    testsupport::resizeClient(dlg, 900, 600);
    CRect r;
    listOf(dlg).GetWindowRect(&r);
    // GetWindowRect gives screen coordinates; they must be converted before comparing with the
    // client size: 900 - 10 = 890 and 600 - 10 = 590.
    dlg.ScreenToClient(&r);
    EXPECT_EQ(r.right, 890);
    EXPECT_EQ(r.bottom, 590);
  });
  // Zero means that every queued setup dialog really opened; otherwise the expectations inside
  // those steps would have been skipped silently.
  EXPECT_EQ(script.unfinished(), 0);
  ASSERT_EQ(para->getTotalStimuli(), 1);
  // The edit reached the child itself and not just its row, and cancelling the settings dialog did
  // not take it back.
  EXPECT_EQ(para->getStimPatternParallel4Index(0)->getStimTime(), 250.0f);
}

// Without memory for the parameters or for a new child: the message, and nothing changes.
TEST(ListStimPatternParallel, NoMemory) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes(IDNO);
  {
    CStimFaceqvPatternParallelqv face;
    // Created after the item, so the failure strikes the parameters that the dialog call tries to
    // allocate. The enclosing block ends it before the second half of the test.
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(face.showPatternParallelDlg(), 0);
    // Confirms that the failure was actually met; without it the result 0 could have another
    // cause.
    EXPECT_TRUE(fail.happened());
    EXPECT_EQ(boxes.last(), CString("Is memory enough?!"));
    EXPECT_EQ(face.getStimParaqv(), nullptr);
  }
  for (UINT id : {ID_PP_ADD_SENSORY, ID_PP_ADD_AUDITORY_2D, ID_PP_ADD_VISUAL_LANGUAGE}) {
    SCOPED_TRACE(id);
    boxes.clear();
    CStimFaceqvPatternParallelqv face;
    // With the parameters already present, opening the dialog succeeds and the failure falls on
    // the new child.
    face.getStimParaPatternParallel(1);
    testsupport::DialogScript script;
    inDialog(face, script, [&](CDialog& dlg) {
      // Lives only inside the body: the settings dialog is already open when it starts, and it is
      // gone again before inDialog clicks Cancel.
      allocfail::FailNothrowAllocation fail;
      command(dlg, id);
      EXPECT_TRUE(fail.happened());
    });
    EXPECT_EQ(boxes.last(), CString("Not enough memory?"));
    EXPECT_EQ(script.runs(), 1);  // no setup dialog
    EXPECT_EQ(face.getStimParaPatternParallel(0)->getTotalStimuli(), 0);
  }
}

// An empty item: OK reports failure but keeps the parameters; the mode combo's trial label.
TEST(ListStimPatternParallel, OkOnEmptyListAndTrialLabel) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CStimFaceqvPatternParallelqv face;
  testsupport::DialogScript script;
  // Queued by hand because inDialog would cancel, and Cancel drops parameters that the call itself
  // created. OK on an empty list returns 0 as well but leaves them in place.
  script.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDOK); });
  EXPECT_EQ(face.showPatternParallelDlg(), 0);
  ASSERT_NE(face.getStimParaPatternParallel(0), nullptr);

  face.addStimPatternParallel(sensory(500, 10, 3));
  face.addStimPatternParallel(sensory(900, 10, 4));
  // The item takes the longest child time, the larger of 500 and 900, not their sum.
  EXPECT_EQ(face.getStimTime(), 900.0f);
  inDialog(face, script, [&](CDialog& dlg) {
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PP_MAX_TIME), CString("900"));
    // Item 2 is kPatternAaBbCc, where the children run through their trials one after another, so
    // the total is 3 + 4 = 7.
    testsupport::chooseItem(dlg, IDC_PP_MODE, 2);
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PP_TRIAL), CString("7"));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PP_TRIAL_LABEL), CString("Trial(Sum of Child Trials)"));
    testsupport::chooseItem(dlg, IDC_PP_MODE, 3);
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PP_TRIAL_LABEL), CString("Trial(> of Child Stim Trial)"));
  });
  // The combo index is stored as the mode, 3 being kPatternRandom, and it survives although the
  // dialog was cancelled.
  EXPECT_EQ(face.getStimParaPatternParallel(0)->m_nPresentMode, 3);  // the combo applies at once
}

// "Add Visual Image...": OK without a picture says so and adds nothing; with a picture loaded in
// the image dialog the child joins with the picture's name.
TEST(ListStimPatternParallel, AddVisualImage) {
  RunStateGuard state;
  testsupport::TempDir dir;
  CImage image;
  // A real bitmap is written to disk so that the image dialog has a file it can load.
  ASSERT_TRUE(image.Create(8, 6, 24));
  const CString path = dir.file("face.bmp");
  ASSERT_EQ(image.Save(path), S_OK);
  testsupport::MessageBoxRecorder boxes(IDNO);
  testsupport::FileDialogScript files;
  // Chosen in advance for the file dialog that the add button opens. The first pass below never
  // presses that button, so the choice is still there for the second.
  files.choose(path);
  CStimFaceqvPatternParallelqv face;
  face.getStimParaPatternParallel(1);
  testsupport::DialogScript script;
  inDialog(face, script, [&](CDialog& dlg) {
    script.then([](CDialog& setup) { testsupport::clickButton(setup, IDOK); });
    command(dlg, ID_PP_ADD_VISUAL_IMAGE);
    EXPECT_EQ(boxes.last(), CString("No image as a stimulus!"));
    EXPECT_EQ(testsupport::rowsOf(dlg, IDC_PP_LIST), 0);
    script.then([](CDialog& setup) {
      testsupport::clickButton(setup, IDC_BUTTON_IMAGE_ADD);
      testsupport::clickButton(setup, IDOK);
    });
    command(dlg, ID_PP_ADD_VISUAL_IMAGE);
    ASSERT_EQ(testsupport::rowsOf(dlg, IDC_PP_LIST), 1);
    // The child is named after the file without its directory.
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_PP_LIST, 0, 6), CString("face.bmp"));
  });
  CStimFaceqv* child = face.getStimParaPatternParallel(0)->getStimPatternParallel4Index(0);
  ASSERT_NE(child, nullptr);
  // The downcast relies on the child having come from a visual add command; the kind then tells an
  // image from the other visual stimuli.
  EXPECT_EQ(static_cast<CStimFaceqvVisualqv*>(child)->getVisualKind(), kVisualKindImage2D);
}
