#include "stimulus/items/stimulus_pattern_link/ListStimPatternLinker.h"

#include "../../stimulus_general/tests/ItemTestSupport.h"
#include "afxui/UserInput.h"
#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"
#include "stimulus/items/stimulus_motor/StimParaMotor.h"
#include "stimulus/items/stimulus_pattern_link/DlgStimPatternLinkSettings.h"
#include "stimulus/items/stimulus_pattern_link/StimParaPatternLink.h"
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"
#include "stimulus/items/stimulus_sensory/DlgStimSensorySettings.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "stimulus/items/stimulus_video/StimFaceVideo.h"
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

CStimFaceqvSensoryqv* sensory(float stim, float intvl, int trials, const char* name) {
  auto* face = new CStimFaceqvSensoryqv;
  CStimParaSensoryqv* p = face->getStimParaSensoryqv(1);
  p->m_TriggerPackage.resetTriggerPackage();
  p->setStimTime(stim);
  p->setIntvlTime(intvl);
  p->setTrial(trials);
  p->setStimName(CString(name));
  return face;
}

StimLinkSets* element(CStimFaceqv* face) {
  auto* rec = new StimLinkSets;
  rec->pStimFace = face;
  return rec;
}

CStimFaceqvVisualqv* language(const char* name) {
  auto* face = new CStimFaceqvVisualqv;
  testsupport::DialogScript script;
  script.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDOK); });
  EXPECT_EQ(face->showOneLangStimulus(true), 1);
  face->getStimParaqv()->setStimName(CString(name));
  return face;
}

COLORREF textColourOf(CStimFaceqv* face) {
  auto* visual = static_cast<CStimFaceqvVisualqv*>(face);
  return static_cast<CStimParaqvVisualqvLanguageqv*>(visual->getStimParaqvVisualqv())->m_crText;
}

void command(CWnd& dlg, UINT id) { EXPECT_TRUE(afxui::input::chooseMenuCommand(dlg, id)) << id; }

CListCtrl& listOf(CDialog& dlg) { return *static_cast<CListCtrl*>(dlg.GetDlgItem(IDC_PL_LIST)); }

// Runs `body` in the settings dialog of `face`, then cancels it.
void inDialog(CStimFaceqvPatternLinkqv& face, testsupport::DialogScript& script,
              const std::function<void(CDialog&)>& body) {
  script.then([&](CDialog& dlg) {
    body(dlg);
    testsupport::clickButton(dlg, IDCANCEL);
  });
  face.getNewPatternLink();
}

std::vector<std::string> menuTexts(const afxui::PopupMenuRequest& menu) {
  std::vector<std::string> texts;
  for (const afxui::PopupMenuEntry& e : menu.entries) texts.push_back(e.separator ? "-" : e.text.toUtf8());
  return texts;
}

}  // namespace

TEST(ListStimPatternLinker, FillsRowsIconsAndMenu) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CStimFaceqvPatternLinkqv face;
  CStimParaqvPatternLinkqv* item = face.getStimParaPatternLink(1);
  item->addStimParaqvPatternLinkqv(element(sensory(200, 100, 2, "A")));
  item->addStimParaqvPatternLinkqv(element(language("B")));
  auto* parallel = new CStimFaceqvPatternParallelqv;
  parallel->addStimPatternParallel(sensory(50, 50, 1, "inner"));
  item->addStimParaqvPatternLinkqv(element(parallel));
  testsupport::DialogScript script;
  inDialog(face, script, [&](CDialog& dlg) {
    EXPECT_EQ(afxui::input::columnHeadings(dlg, IDC_PL_LIST),
              (std::vector<CString>{CString("Order"), CString("Mode"), CString("Trigger"), CString("Duration(ms)"),
                                    CString("Interval"), CString("trials"), CString("Name"), CString("SlfRnd-Time"),
                                    CString("SlfRnd-Intvl")}));
    CListCtrl& list = listOf(dlg);
    ASSERT_EQ(list.GetItemCount(), 3);
    const int images[3] = {4, 2, 6};
    for (int row = 0; row < 3; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(list.GetItemText(row, 0), CString(std::to_string(row).c_str()));
      EXPECT_EQ(list.GetItemImage(row), images[row]);
      EXPECT_EQ(item->getChildStimParaqvPatternLinkqv(row)->nListItemId, row);
    }
    EXPECT_EQ(list.GetItemText(0, 3), CString("200 (ms)"));
    EXPECT_EQ(list.GetItemText(0, 5), CString("2"));
    EXPECT_EQ(list.GetItemText(2, 6), CString("PatternParallel"));
    const DWORD styles = LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE;
    EXPECT_EQ(list.GetExtendedStyle() & styles, styles);
    for (int type : {LVSIL_NORMAL, LVSIL_SMALL}) {
      CImageList* icons = list.GetImageList(type);
      ASSERT_NE(icons, nullptr);
      std::vector<UINT> ids;
      for (int i = 0; i < icons->GetImageCount(); ++i) ids.push_back(icons->iconIdAt(i));
      EXPECT_EQ(ids, (std::vector<UINT>{18028, 18025, 18033, 18036, 18030, 18035, 18040}));
    }
    struct Icon { int module, index; };
    for (const Icon i : {Icon{1000, 2}, Icon{2000, 1}, Icon{2600, 3}, Icon{3000, 4}, Icon{4000, 5}, Icon{5000, 6},
                         Icon{6000, 0}})
      EXPECT_EQ(CListStimPatternLinker::iconIndexOfModule(i.module), i.index) << i.module;

    const std::vector<std::string> expected{
        "Record Sound...", "Add Auditory 2D...", "Add Auditory 3D...", "-", "Capture Image...",
        "Add Visual Image...", "Add Visual Pattern...", "Add Visual Motion...", "Add Visual Zoom...",
        "Add Visual Random Dots...", "Add Visual Random Pixels", "Add Visual Language...",
        "Add Multiple Visual Langauge...", "-", "Add Video...", "-", "Add Sensory...", "-", "Add Motor...", "-",
        "Add Pattern Parallel...", "-", "Delete Selected...", "-", "Edit Selected..."};
    // On the list and on the dialog: the same menu, its commands to the window clicked.
    testsupport::clickListRow(dlg, IDC_PL_LIST, 0);
    testsupport::MenuAnswer menu(ID_PL_DELETE);
    dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.GetSafeHwnd()), MAKELPARAM(30, 40));
    ASSERT_EQ(menu.shown.size(), 1u);
    EXPECT_EQ(menuTexts(menu.shown[0]), expected);
    EXPECT_EQ(menu.shown[0].point, CPoint(30, 40));
    ASSERT_EQ(list.GetItemCount(), 2);
    dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.GetSafeHwnd()), MAKELPARAM(30, 40));
    ASSERT_EQ(menu.shown.size(), 2u);
    EXPECT_EQ(menuTexts(menu.shown[1]), expected);
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 6), CString("PatternParallel"));
  });
  EXPECT_EQ(item->getTotalLinkStimuli(), 1);  // removals stay after Cancel
}

// Every add command opens its kind's dialog; a cancelled one adds nothing and says nothing (no
// test of other visual elements here).
TEST(ListStimPatternLinker, EachAddCommandOpensItsKindsDialog) {
  RunStateGuard state;
  struct Case {
    UINT command;
    const char* dialog;
  };
  const Case cases[] = {
      {ID_PL_RECORD_SOUND, "Sound Basic"},
      {ID_PL_ADD_AUDITORY_2D, "Direct sound stimulation"},
      {ID_PL_ADD_AUDITORY_3D, "3D Sound Settings"},
      {ID_PL_CAPTURE_IMAGE, "Screen Capturer"},
      {ID_PL_ADD_VISUAL_IMAGE, "Image Stimulus:Locus(0,0), Present Size(0,0), Surface Size(0,0)"},
      {ID_PL_ADD_VISUAL_PATTERN, "Block Board Settings"},
      {ID_PL_ADD_VISUAL_MOTION, "Motion pattern dialog"},
      {ID_PL_ADD_VISUAL_ZOOM, "Zoom pattern dialog"},
      {ID_PL_ADD_VISUAL_RANDOM_DOTS, "Random dots dialog"},
      {ID_PL_ADD_VISUAL_RANDOM_PIXELS, "Random pixel dialog"},
      {ID_PL_ADD_VISUAL_LANGUAGE, "Language Stimulation "},
      {ID_PL_ADD_MULTI_LANGUAGE, "Language Stimulation "},
      {ID_PL_ADD_VIDEO, "Video Stimulation Designer"},
      {ID_PL_ADD_SENSORY, "Sensory Stimulation Settings"},
      {ID_PL_ADD_MOTOR, "Keyboard Pressing Settings"},
      {ID_PL_ADD_PARALLEL, "Stimulation Pattern Parallel"},
  };
  CStimFaceqvPatternLinkqv face;
  face.getStimParaPatternLink(1)->addStimParaqvPatternLinkqv(element(language("Word")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    testsupport::MessageBoxRecorder boxes;
    testsupport::DialogScript script;
    inDialog(face, script, [&](CDialog& dlg) {
      script.then([](CDialog& setup) { setup.EndDialog(IDCANCEL); });
      command(dlg, c.command);
      EXPECT_EQ(testsupport::rowsOf(dlg, IDC_PL_LIST), 1);
    });
    EXPECT_EQ(script.captions(), (std::vector<CString>{CString("Stimulation Pattern Link Settings"), CString(c.dialog)}));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(face.getStimParaPatternLink(0)->getTotalLinkStimuli(), 1);
  }
}

// An element enters the sequence with one trial whatever its dialog said; Edit Selected can raise
// it again. A second visual element is no problem for a sequence. Elements added stay after Cancel.
TEST(ListStimPatternLinker, AddedElementsHaveOneTrial) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CStimFaceqvPatternLinkqv face;
  testsupport::DialogScript script;
  inDialog(face, script, [&](CDialog& dlg) {
    script.then([](CDialog& setup) {
      testsupport::typeInto(setup, IDC_EDIT_SENSORY_NAME, CString("Puff"));
      testsupport::typeInto(setup, IDC_EDIT_SENSORY_TRIALS, CString("20"));
      testsupport::clickButton(setup, IDOK);
    });
    command(dlg, ID_PL_ADD_SENSORY);
    script.then([](CDialog& setup) { testsupport::clickButton(setup, IDOK); });
    command(dlg, ID_PL_ADD_VISUAL_RANDOM_DOTS);
    script.then([](CDialog& setup) { testsupport::clickButton(setup, IDOK); });
    command(dlg, ID_PL_ADD_VISUAL_ZOOM);
    ASSERT_EQ(testsupport::rowsOf(dlg, IDC_PL_LIST), 3);
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PL_TOTAL), CString("3"));
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_PL_LIST, 0, 5), CString("1"));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PL_SELECTED), testsupport::cellOf(dlg, IDC_PL_LIST, 2, 6));

    testsupport::clickListRow(dlg, IDC_PL_LIST, 0);
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PL_SELECTED), CString("Puff"));
    script.then([](CDialog& setup) {
      EXPECT_EQ(testsupport::textOf(setup, IDC_EDIT_SENSORY_TRIALS), CString("1"));
      testsupport::typeInto(setup, IDC_EDIT_SENSORY_TRIALS, CString("3"));
      testsupport::clickButton(setup, IDOK);
    });
    command(dlg, ID_PL_EDIT);
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_PL_LIST, 0, 5), CString("3"));
  });
  EXPECT_EQ(script.unfinished(), 0);
  CStimParaqvPatternLinkqv* item = face.getStimParaPatternLink(0);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->getTotalLinkStimuli(), 3);
  EXPECT_EQ(item->getLinkStimFace(0)->getTrials(), 3);
  EXPECT_EQ(item->getLinkStimFace(1)->getStimModule(), 1000u);
  EXPECT_EQ(item->getLinkStimFace(2)->getStimModule(), 1000u);
}

// One element per line of the multiple language dialog, each with one trial.
TEST(ListStimPatternLinker, MultipleLanguageLines) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CStimFaceqvPatternLinkqv face;
  testsupport::DialogScript script;
  inDialog(face, script, [&](CDialog& dlg) {
    script.then([](CDialog& lang) {
      testsupport::setChecked(lang, IDC_CHECK_LANG_MULTIPLE, 1);
      testsupport::typeInto(lang, IDC_RICHEDIT_LANG_TEXT, CString("cat\ndog\r\nbird"));
      testsupport::typeInto(lang, IDC_EDIT_LANG_NAME, CString("W"));
      testsupport::clickButton(lang, IDOK);
    });
    command(dlg, ID_PL_ADD_MULTI_LANGUAGE);
    ASSERT_EQ(testsupport::rowsOf(dlg, IDC_PL_LIST), 3);
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_PL_LIST, 0, 6), CString("W1_cat"));
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_PL_LIST, 1, 6), CString("W2_dog"));
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_PL_LIST, 2, 6), CString("W3_bird"));
    EXPECT_EQ(listOf(dlg).GetItemImage(2), 2);
  });
  CStimParaqvPatternLinkqv* item = face.getStimParaPatternLink(0);
  ASSERT_EQ(item->getTotalLinkStimuli(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(item->getLinkStimFace(i)->getTrials(), 1) << i;
}

// The clicked row is the one Delete Selected removes; a double click edits it; OK's question on a
// short sequence time: Yes shows the sum and keeps the dialog open.
TEST(ListStimPatternLinker, SelectDeleteAndOkQuestion) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CStimFaceqvPatternLinkqv face;
  CStimParaqvPatternLinkqv* item = face.getStimParaPatternLink(1);
  item->addStimParaqvPatternLinkqv(element(sensory(200, 100, 1, "A")));
  item->addStimParaqvPatternLinkqv(element(sensory(500, 0, 1, "B")));
  item->addStimParaqvPatternLinkqv(element(sensory(100, 0, 1, "C")));
  testsupport::DialogScript script;
  script.then([&](CDialog& dlg) {
    testsupport::clickListRow(dlg, IDC_PL_LIST, 1);
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PL_SELECTED), CString("B"));
    command(dlg, ID_PL_DELETE);
    ASSERT_EQ(testsupport::rowsOf(dlg, IDC_PL_LIST), 2);
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_PL_LIST, 1, 6), CString("C"));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PL_TOTAL_TIME), CString("300"));

    script.then([](CDialog& setup) {
      testsupport::typeInto(setup, IDC_EDIT_SENSORY_DURATION, CString("150"));
      testsupport::clickButton(setup, IDOK);
    });
    testsupport::doubleClickRow(dlg, IDC_PL_LIST, 1);
    EXPECT_EQ(testsupport::cellOf(dlg, IDC_PL_LIST, 1, 3), CString("150 (ms)"));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PL_TOTAL_TIME), CString("350"));

    testsupport::typeInto(dlg, IDC_PL_TIME, CString("100"));
    boxes.answer(IDYES);
    testsupport::clickButton(dlg, IDOK);
    EXPECT_EQ(testsupport::textOf(dlg, IDC_PL_TIME), CString("450"));
    EXPECT_EQ(boxes.last(), CString("The time for link-squence should be >= the sum of all child stim time + interval!?"));
    testsupport::clickButton(dlg, IDOK);  // no shortfall now: closes
  });
  EXPECT_EQ(face.getNewPatternLink(), 1);
  EXPECT_EQ(script.unfinished(), 0);
  EXPECT_EQ(item->getStimTime(), 450.0f);
  EXPECT_EQ(item->getTotalLinkStimuli(), 2);
}

// Where an edit and the language settings go, by the child's module code, in both items.
TEST(PatternItemRouting, EditAndLanguageSettingsByModuleCode) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes(IDOK);
  using Make = std::function<CStimFaceqv*()>;
  struct Case {
    int module;
    Make make;
    const char* dialog;  // what an edit opens; null: nothing
    bool inParallel;     // a child kind of the parallel item
  };
  const Case cases[] = {
      {1000, [] { return language("W"); }, "Language Stimulation ", true},
      {2000,
       [] {
         auto* f = new CStimFaceqvAuditoryqv;
         testsupport::DialogScript s;
         s.then([](CDialog& d) { d.EndDialog(IDCANCEL); });
         f->showDlgSndDsndSetting(true);
         return f;
       },
       "Direct sound stimulation", true},
      {2600,
       [] {
         auto* f = new CStimFaceqvVideoqv;
         testsupport::DialogScript s;
         s.then([](CDialog& d) { testsupport::clickButton(d, IDOK); });
         f->showDlgVideoSettings(1, nullptr);
         return f;
       },
       "Video Stimulation Designer", true},
      {3000, [] { return sensory(10, 10, 1, "S"); }, "Sensory Stimulation Settings", true},
      {4000,
       [] {
         auto* f = new CStimFaceqvMotorqv;
         f->getStimParaMotorqv(1);
         return f;
       },
       "Keyboard Pressing Settings", true},
      {5000,
       [] {
         auto* f = new CStimFaceqvPatternParallelqv;
         f->addStimPatternParallel(sensory(10, 10, 1, "S"));
         return f;
       },
       "Stimulation Pattern Parallel", false},
      {6000,
       [] {
         auto* f = new CStimFaceqvPatternLinkqv;
         f->getStimParaPatternLink(1);
         return f;
       },
       nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    {
      CStimParaqvgPatternParallelqv parallel;
      parallel.addStimPatternParallel(c.make());
      ASSERT_EQ(parallel.getStimPatternParallel4Index(0)->getStimModule(), static_cast<UINT>(c.module));
      parallel.m_nCurrentStim = 3;  // past the end: the last child
      testsupport::DialogScript script;
      if (c.inParallel) script.then([](CDialog& d) { d.EndDialog(IDCANCEL); });
      EXPECT_EQ(parallel.editCurrentStim(), c.inParallel ? 1 : 0);
      EXPECT_EQ(script.captions(),
                c.inParallel ? std::vector<CString>{CString(c.dialog)} : std::vector<CString>{});
    }
    {
      CStimParaqvPatternLinkqv link;
      link.addStimParaqvPatternLinkqv(element(c.make()));
      testsupport::DialogScript script;
      if (c.dialog) script.then([](CDialog& d) { d.EndDialog(IDCANCEL); });
      StimLinkSets* rec = link.editStimParaqvPatternLinkqv4ID(-1);
      EXPECT_EQ(rec, c.dialog ? link.getChildStimParaqvPatternLinkqv(0) : nullptr);
      EXPECT_EQ(script.captions(), c.dialog ? std::vector<CString>{CString(c.dialog)} : std::vector<CString>{});
    }
  }

  // The language settings: the first visual child of a parallel item; every visual element of a
  // linked item, and the first visual child of each parallel element.
  testsupport::DialogScript script;
  script.then([](CDialog& d) { testsupport::clickButton(d, IDOK); });
  auto* settings = dynamic_cast<CDlgVLangMultiSettings*>(CStimFaceqvVisual01Language::getVisualLangSettings());
  ASSERT_NE(settings, nullptr);
  settings->m_bApplyTextColor = 1;
  settings->m_crText = RGB(1, 2, 3);
  const COLORREF before = textColourOf(std::unique_ptr<CStimFaceqv>(language("x")).get());
  ASSERT_NE(before, RGB(1, 2, 3));

  CStimFaceqvPatternParallelqv emptyParallel;
  EXPECT_EQ(emptyParallel.setVisualLangSettings(settings), 0);
  emptyParallel.addStimPatternParallel(sensory(10, 10, 1, "S"));
  EXPECT_EQ(emptyParallel.setVisualLangSettings(settings), 0);  // no visual child
  CStimFaceqvPatternLinkqv emptyLink;
  EXPECT_EQ(emptyLink.setVisualLangSettings(settings), 0);

  CStimFaceqvPatternLinkqv link;
  CStimParaqvPatternLinkqv* item = link.getStimParaPatternLink(1);
  CStimFaceqv* a = language("A");
  auto* parallel = new CStimFaceqvPatternParallelqv;
  parallel->addStimPatternParallel(sensory(10, 10, 1, "S"));
  CStimFaceqv* c = language("C");
  CStimFaceqv* d = language("D");
  parallel->addStimPatternParallel(c);
  parallel->addStimPatternParallel(d);
  item->addStimParaqvPatternLinkqv(element(sensory(10, 10, 1, "S")));
  item->addStimParaqvPatternLinkqv(element(a));
  item->addStimParaqvPatternLinkqv(element(parallel));
  item->addStimParaqvPatternLinkqv(new StimLinkSets);  // no facade: skipped
  EXPECT_EQ(link.setVisualLangSettings(settings), 1);
  EXPECT_EQ(textColourOf(a), RGB(1, 2, 3));
  EXPECT_EQ(textColourOf(c), RGB(1, 2, 3));
  EXPECT_EQ(textColourOf(d), before);
  EXPECT_EQ(parallel->setVisualLangSettings(settings), 1);
}

// Without memory: the message of each place, and nothing is added.
TEST(ListStimPatternLinker, NoMemory) {
  RunStateGuard state;
  testsupport::MessageBoxRecorder boxes(IDNO);
  {
    CStimFaceqvPatternLinkqv face;
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(face.getNewPatternLink(), 0);
    EXPECT_EQ(boxes.last(), CString("Initialize stimulation pattern link error"));
    EXPECT_EQ(face.getStimParaqv(), nullptr);
  }
  struct Case {
    UINT command;
    const char* box;
  };
  const Case cases[] = {
      {ID_PL_ADD_AUDITORY_2D, "Is memory enough?"}, {ID_PL_ADD_AUDITORY_3D, "Is memory enough?"},
      {ID_PL_RECORD_SOUND, "Is memory enough?"},    {ID_PL_ADD_SENSORY, "Not enough memory?"},
      {ID_PL_ADD_PARALLEL, "Not enough memory?"},   {ID_PL_ADD_VISUAL_MOTION, "Not enough memory?"},
  };
  CStimFaceqvPatternLinkqv face;
  face.getStimParaPatternLink(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    boxes.clear();
    testsupport::DialogScript script;
    inDialog(face, script, [&](CDialog& dlg) {
      allocfail::FailNothrowAllocation fail;
      command(dlg, c.command);
      EXPECT_TRUE(fail.happened());
    });
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.box)});
    EXPECT_EQ(script.runs(), 1);
  }
  // No memory for the element record: the facade is released, the list unchanged.
  testsupport::DialogScript script;
  inDialog(face, script, [&](CDialog& dlg) {
    auto& list = static_cast<CListStimPatternLinker&>(listOf(dlg));
    boxes.clear();
    CStimFaceqv* lost = sensory(10, 10, 1, "S");
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(list.appendLinkStim(lost), 0);
    EXPECT_EQ(boxes.last(), CString("Enough memory?!"));
    EXPECT_EQ(list.appendLinkStim(nullptr), 0);
  });
  EXPECT_EQ(face.getStimParaPatternLink(0)->getTotalLinkStimuli(), 0);
}
