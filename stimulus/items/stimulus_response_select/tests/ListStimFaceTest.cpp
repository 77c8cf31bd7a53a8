// The stimulus lists of the response-select dialogs, driven through the dialogs' menus as a user
// would: filling, adding by module, editing, deleting, and the result stimulus of a package.
#include "stimulus/items/stimulus_response_select/ListStimFace.h"

#include "../../stimulus_general/tests/ItemTestSupport.h"
#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "afxui/Menu.h"
#include "stimulus/items/stimulus_response_select/DlgResponseSetting.h"
#include "stimulus/items/stimulus_response_select/DlgStimResponseSelectSettings.h"
#include "stimulus/items/stimulus_response_select/StimDesign.h"
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::cellOf;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::rowsOf;

namespace {

const CString kSettings("Stimulation Response Selection");
const CString kConsequence("Consequence resulted from response ");
const CString kSensory("Sensory Stimulation Settings");

void command(CDialog& d, UINT id) { d.SendMessage(WM_COMMAND, id, 0); }

CDlgStimResponseSelectSettings& settingsOf(CDialog& d) { return static_cast<CDlgStimResponseSelectSettings&>(d); }

// A sensory stimulus with parameters, as its dialog leaves it.
CStimFaceqv* sensory(const char* name = "Touch", float stimMs = 300.0f) {
  auto* f = new CStimFaceqvSensoryqv;
  DialogScript script;
  script.then([](CDialog& d) { clickButton(d, IDOK); });
  EXPECT_EQ(f->showStimSensoryDlg(true, nullptr), 1);
  f->getStimParaqv()->setStimName(CString(name));
  f->setStimTime(stimMs);
  return f;
}

// A new facade of the module made through its "new" design dialog, answered with OK.
CStimFaceqv* designed(rsdesign::Design design) {
  CStimFaceqv* f = rsdesign::createFace(rsdesign::moduleOf(design));
  DialogScript script;
  script.then([](CDialog& d) { clickButton(d, IDOK); });
  EXPECT_TRUE(rsdesign::designNew(f, design));
  return f;
}

// An item held by a facade, as the settings dialog edits it.
struct Item {
  Item() { face.setStimParaqvResponseSelect(para); }
  CStimFaceqvResponseSelectqv face;
  CStimParaqvResponseSelectqv* para = new CStimParaqvResponseSelectqv;
  CResponsePackageqv* addPkg(int device) {
    auto* p = new CResponsePackageqv;
    p->m_nResponseDevice = device;
    para->addOwnedResponsePkg(p);
    return p;
  }
};

}  // namespace

TEST(ListStimFace01, FillShowsTheCurrentStimulus) {
  itemtest::RunStateGuard state;
  Item item;
  item.para->addStimResponseSelect(sensory("Touch", 250.7f));
  DialogScript script;
  script.then([](CDialog& d) {
    CListStimFace01qv& list = settingsOf(d).m_listStimFace;
    ASSERT_EQ(rowsOf(d, IDC_LIST_RS_STIM_FACE), 1);
    const std::vector<CString> expected = {CString("0"),        CString("0"),        CString("Sensory"),
                                           CString("False"),    CString("250 (ms)"), CString("300 (ms)"),
                                           CString("Touch"),    CString("None"),     CString("None")};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(cellOf(d, IDC_LIST_RS_STIM_FACE, 0, c), expected[c]) << "column " << c;
    EXPECT_EQ(list.GetItemImage(0), 4);
    EXPECT_EQ(list.GetExtendedStyle(), DWORD(LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE));
    const UINT icons[] = {12106, 12105, 12108, 240, 12107, 12039, 18040, 310, 12026};
    for (CImageList* images : {list.GetImageList(LVSIL_NORMAL), list.GetImageList(LVSIL_SMALL)}) {
      ASSERT_NE(images, nullptr);
      ASSERT_EQ(images->GetImageCount(), 9);
      for (int i = 0; i < 9; ++i) EXPECT_EQ(images->iconIdAt(i), icons[i]);
    }
    // The item's own stimulus time was raised to cover the child when the list filled.
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_RS_TIME), CString("300"));
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(item.face.showStimResponseSelectSettings(), 0);
  EXPECT_EQ(script.unfinished(), 0);
}

// Every "add" command of the "Stimulus" menu opens the design dialog of its module; OK there makes
// the new facade the current stimulus, Cancel adds nothing.
TEST(ListStimFace01, AddByModuleCode) {
  itemtest::RunStateGuard state;
  struct Case {
    UINT id;
    const char* caption;
    bool ok;  // answer the design dialog with OK (else Cancel)
    int module;  // the current stimulus's module after the command, 0 for none
    int image;
  };
  const Case cases[] = {
      {ID_RS_RECORD_SOUND, "Sound Basic", false, 0, 0},
      {ID_RS_AUDITORY_2D, "Direct sound stimulation", false, 0, 0},
      {ID_RS_AUDITORY_3D, "3D Sound Settings", false, 0, 0},
      {ID_RS_VISUAL_IMAGE, "Image Stimulus:Locus(0,0), Present Size(0,0), Surface Size(0,0)", false, 0, 0},
      {ID_RS_VISUAL_PATTERN, "Block Board Settings", false, 0, 0},
      {ID_RS_VISUAL_MOTION, "Motion pattern dialog", false, 0, 0},
      {ID_RS_VISUAL_ZOOM, "Zoom pattern dialog", true, 1000, 2},
      {ID_RS_VISUAL_DOTS, "Random dots dialog", true, 1000, 2},
      {ID_RS_VISUAL_PIXELS, "Random pixel dialog", true, 1000, 2},
      {ID_RS_VISUAL_LANGUAGE, "Language Stimulation ", true, 1000, 2},
      {ID_RS_VIDEO, "Video Stimulation Designer", true, 2600, 3},
      {ID_RS_SENSORY, "Sensory Stimulation Settings", true, 3000, 4},
      {ID_RS_MOTOR, "Keyboard Pressing Settings", true, 4000, 5},
      {ID_RS_PATTERN_PARALLEL, "Stimulation Pattern Parallel", false, 0, 0},
      {ID_RS_PATTERN_LINK, "Stimulation Pattern Link Settings", true, 6000, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    testsupport::MessageBoxRecorder boxes;
    Item item;
    DialogScript script;
    script.then([&](CDialog& d) {
      command(d, c.id);
      ASSERT_EQ(rowsOf(d, IDC_LIST_RS_STIM_FACE), c.module ? 1 : 0);
      if (c.module) EXPECT_EQ(settingsOf(d).m_listStimFace.GetItemImage(0), c.image);
      clickButton(d, IDOK);
    });
    script.then([&](CDialog& d) { clickButton(d, c.ok ? IDOK : IDCANCEL); });
    EXPECT_EQ(item.face.showStimResponseSelectSettings(), 1);
    EXPECT_EQ(script.captions(), (std::vector<CString>{kSettings, CString(c.caption)}));
    CStimFaceqv* current = item.para->getStimResponseSelect4Index(0);
    EXPECT_EQ(current ? int(current->getStimModule()) : 0, c.module);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

TEST(ListStimFace01, OneVisualOrVideoAtATime) {
  itemtest::RunStateGuard state;
  testsupport::MessageBoxRecorder boxes;
  Item item;
  item.para->addStimResponseSelect(designed(rsdesign::Design::VisualZoom));
  CResponsePackageqv* pkg = item.addPkg(kRespDeviceKeyboard);
  item.para->shareCurrentStimAsResult(pkg);
  DialogScript script;
  script.then([&](CDialog& d) {
    command(d, ID_RS_VISUAL_IMAGE);
    command(d, ID_RS_VIDEO);
    // A sensory stimulus replaces the visual one without a question.
    command(d, ID_RS_SENSORY);
    EXPECT_EQ(cellOf(d, IDC_LIST_RS_STIM_FACE, 0, 2), CString("Sensory"));
    clickButton(d, IDOK);
  });
  script.then([](CDialog& d) { clickButton(d, IDOK); });
  EXPECT_EQ(item.face.showStimResponseSelectSettings(), 1);
  EXPECT_EQ(script.captions(), (std::vector<CString>{kSettings, kSensory}));
  EXPECT_EQ(boxes.texts(),
            (std::vector<CString>{CString("Only one visual stimulus can be presented at one time!, please delete a old "
                                          "one for adding a new one."),
                                  CString("Only one visual or video stimulus can be presented at one time!, please "
                                          "delete a old one for adding a new one.")}));
  EXPECT_EQ(item.para->getStimResponseSelect4Index(0)->getStimModule(), UINT(kStimModuleSensory));
  // The package that showed the replaced stimulus lost it with the replacement.
  EXPECT_EQ(item.para->getResultStim(pkg), nullptr);
}

// The visual check looks at the current stimulus first: without one a package's visual result
// stimulus does not block a new visual stimulus.
TEST(ListStimFace01, VisualResultWithoutCurrentDoesNotBlock) {
  itemtest::RunStateGuard state;
  testsupport::MessageBoxRecorder boxes;
  Item item;
  CResponsePackageqv* pkg = item.addPkg(kRespDeviceKeyboard);
  item.para->setResultStim(pkg, designed(rsdesign::Design::VisualDots));
  DialogScript script;
  script.then([&](CDialog& d) {
    command(d, ID_RS_VISUAL_ZOOM);
    clickButton(d, IDOK);
  });
  script.then([](CDialog& d) { clickButton(d, IDOK); });
  EXPECT_EQ(item.face.showStimResponseSelectSettings(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_NE(item.para->getStimResponseSelect4Index(0), nullptr);
  EXPECT_EQ(item.para->findStimuliVisual(), 1);
}

TEST(ListStimFace01, EditDeleteAndContextMenu) {
  itemtest::RunStateGuard state;
  Item item;
  item.para->addStimResponseSelect(sensory());
  CResponsePackageqv* pkg = item.addPkg(kRespDeviceMouse);
  item.para->shareCurrentStimAsResult(pkg);
  DialogScript script;
  script.then([&](CDialog& d) {
    command(d, ID_RS_EDIT_SELECTED);
    testsupport::doubleClickRow(d, IDC_LIST_RS_STIM_FACE, 0);
    EXPECT_EQ(rowsOf(d, IDC_LIST_RS_STIM_FACE), 1);
    {
      // A right click on the package list offers the package pop-up; nothing chosen.
      testsupport::MenuAnswer menu(0);
      CRect r;
      settingsOf(d).m_listResponsePkg.GetWindowRect(&r);
      d.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
      ASSERT_EQ(menu.shown.size(), 1u);
      ASSERT_NE(menu.entry(ID_RS_PKG_EDIT), nullptr);
      EXPECT_EQ(menu.entry(ID_RS_PKG_EDIT)->text, CString("Edit"));
      EXPECT_EQ(menu.entry(ID_RS_DELETE_SELECTED), nullptr);
    }
    {
      // On the stimulus list the "Stimulus" pop-up, and its command reaches the list.
      testsupport::MenuAnswer menu(ID_RS_DELETE_SELECTED);
      CRect r;
      settingsOf(d).m_listStimFace.GetWindowRect(&r);
      d.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
      ASSERT_EQ(menu.shown.size(), 1u);
      ASSERT_NE(menu.entry(ID_RS_RECORD_SOUND), nullptr);
      EXPECT_EQ(menu.entry(ID_RS_RECORD_SOUND)->text, CString("Record Sound..."));
      EXPECT_EQ(menu.entry(ID_RS_DELETE_SELECTED)->text, CString("Delete Selected..."));
    }
    EXPECT_EQ(rowsOf(d, IDC_LIST_RS_STIM_FACE), 0);
    // Without a current stimulus there is nothing to edit.
    command(d, ID_RS_EDIT_SELECTED);
    clickButton(d, IDOK);
  });
  script.then([](CDialog& d) { clickButton(d, IDCANCEL); });
  script.then([](CDialog& d) { clickButton(d, IDCANCEL); });
  EXPECT_EQ(item.face.showStimResponseSelectSettings(), 1);
  EXPECT_EQ(script.captions(), (std::vector<CString>{kSettings, kSensory, kSensory}));
  EXPECT_EQ(item.para->getStimResponseSelect4Index(0), nullptr);
  EXPECT_EQ(item.para->getResultStim(pkg), nullptr);
}

// ---- the result stimulus of a package ----

namespace {

// Runs the consequence dialog on a package of the item with `step`, then OK; the dialogs the step
// opens are answered in turn from `answers`.
void consequence(Item& item, CResponsePackageqv* pkg, const std::function<void(CDialog&)>& step, DialogScript& script,
                 std::vector<int> answers = {}) {
  script.then([&, step](CDialog& d) {
    step(d);
    clickButton(d, IDOK);
  });
  for (int a : answers) script.then([a](CDialog& d) { clickButton(d, a); });
  CDlgResponseResultMaker dlg;
  dlg.m_pStimPara = item.para;
  dlg.m_pResponsePkg = pkg;
  dlg.m_listResultStim.m_pStimPara = item.para;
  dlg.m_listResultStim.m_pResponsePkg = pkg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace

TEST(ListStimFace02inRspnsPkg, OriginalStimulusIsShared) {
  itemtest::RunStateGuard state;
  Item item;
  CResponsePackageqv* pkg = item.addPkg(kRespDeviceKeyboard);
  DialogScript script;
  // Without a current stimulus the package is left without result stimulus.
  consequence(item, pkg, [](CDialog& d) {
    command(d, ID_RS_ORIGINAL_STIM);
    EXPECT_EQ(rowsOf(d, IDC_LIST_RS_RESULT_STIM), 0);
  }, script);
  EXPECT_EQ(item.para->getResultStim(pkg), nullptr);

  item.para->addStimResponseSelect(sensory("Touch"));
  consequence(item, pkg, [](CDialog& d) {
    EXPECT_EQ(testsupport::checkOf(d, IDC_CHECK_RESULT_SHOW_STIM), 0);
    command(d, ID_RS_ORIGINAL_STIM);
    ASSERT_EQ(rowsOf(d, IDC_LIST_RS_RESULT_STIM), 1);
    EXPECT_EQ(cellOf(d, IDC_LIST_RS_RESULT_STIM, 0, 6), CString("Touch"));
    // The dialog loaded the package again after the list refilled.
    EXPECT_EQ(testsupport::checkOf(d, IDC_CHECK_RESULT_SHOW_STIM), 1);
  }, script);
  EXPECT_EQ(item.para->getResultStim(pkg), item.para->getStimResponseSelect4Index(0));
  EXPECT_EQ(item.para->getTotalResponses(), 1);

  // Deleting the current stimulus also takes it from the package.
  item.para->deleteCurrentStim();
  EXPECT_EQ(item.para->getResultStim(pkg), nullptr);
}

TEST(ListStimFace02inRspnsPkg, NewEditDeleteAndCancel) {
  itemtest::RunStateGuard state;
  Item item;
  CResponsePackageqv* pkg = item.addPkg(kRespDeviceMouse);
  item.para->setResultStim(pkg, sensory("Old"));
  DialogScript script;
  // Cancelling "New Video" leaves the package without any result stimulus.
  consequence(item, pkg, [](CDialog& d) {
    ASSERT_EQ(rowsOf(d, IDC_LIST_RS_RESULT_STIM), 1);
    command(d, ID_RS_NEW_VIDEO);
    EXPECT_EQ(rowsOf(d, IDC_LIST_RS_RESULT_STIM), 0);
  }, script, {IDCANCEL});
  EXPECT_EQ(item.para->getResultStim(pkg), nullptr);

  // "New Motor" answered with OK becomes the result stimulus; edit opens its dialog again.
  consequence(item, pkg, [](CDialog& d) {
    command(d, ID_RS_NEW_MOTOR);
    ASSERT_EQ(rowsOf(d, IDC_LIST_RS_RESULT_STIM), 1);
    EXPECT_EQ(static_cast<CDlgResponseResultMaker&>(d).m_listResultStim.GetItemImage(0), 5);
    command(d, ID_RS_EDIT_SELECTED);
    testsupport::doubleClickRow(d, IDC_LIST_RS_RESULT_STIM, 0);
  }, script, {IDOK, IDCANCEL, IDCANCEL});
  ASSERT_NE(item.para->getResultStim(pkg), nullptr);
  EXPECT_EQ(item.para->getResultStim(pkg)->getStimModule(), UINT(kStimModuleMotor));

  // A nested response-select item, then "Delete Selected..." from the context menu.
  consequence(item, pkg, [](CDialog& d) {
    command(d, ID_RS_NEW_RESPONSE_SELECT);
    ASSERT_EQ(rowsOf(d, IDC_LIST_RS_RESULT_STIM), 1);
    EXPECT_EQ(static_cast<CDlgResponseResultMaker&>(d).m_listResultStim.GetItemImage(0), 8);
    testsupport::MenuAnswer menu(ID_RS_DELETE_SELECTED);
    d.SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(menu.shown.size(), 1u);
    ASSERT_NE(menu.entry(ID_RS_VISUAL_IMAGE), nullptr);
    EXPECT_EQ(menu.entry(ID_RS_VISUAL_IMAGE)->text, CString("New  Visual Image..."));
    EXPECT_EQ(rowsOf(d, IDC_LIST_RS_RESULT_STIM), 0);
  }, script, {IDOK});
  EXPECT_EQ(item.para->getResultStim(pkg), nullptr);
  EXPECT_EQ(script.captions(),
            (std::vector<CString>{kConsequence, CString("Video Stimulation Designer"), kConsequence,
                                  CString("Keyboard Pressing Settings"), CString("Keyboard Pressing Settings"),
                                  CString("Keyboard Pressing Settings"), kConsequence, kSettings}));
  EXPECT_EQ(script.unfinished(), 0);
}

TEST(ListStimFace01, ListsFollowTheDialogSize) {
  itemtest::RunStateGuard state;
  Item item;
  DialogScript script;
  script.then([](CDialog& d) {
    testsupport::resizeClient(d, 900, 700);
    CRect stim, pkgs;
    settingsOf(d).m_listStimFace.GetWindowRect(&stim);
    d.ScreenToClient(&stim);
    settingsOf(d).m_listResponsePkg.GetWindowRect(&pkgs);
    d.ScreenToClient(&pkgs);
    EXPECT_EQ(stim.right, 890);
    EXPECT_EQ(pkgs.right, 890);
    EXPECT_EQ(pkgs.bottom, 690);
    EXPECT_LT(stim.bottom, pkgs.top);
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(item.face.showStimResponseSelectSettings(), 0);
}
