// The four setup dialogs, driven as a user would: loaded values, typed values written back on
// OK, the locked name, the nested self-random and colour dialogs, routing and the log file.
#include "stimulus/items/stimulus_general/DlgBasicStimulationSetup.h"
#include "stimulus/items/stimulus_general/DlgInputRouteTrigSetting.h"
#include "stimulus/items/stimulus_general/DlgSetupLogfile.h"
#include "stimulus/items/stimulus_general/DlgStimSelfRandom.h"

#include "ItemTestSupport.h"
#include "acquisition/ports/trigger_response/InputRouteTrigPackage.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "stimulus/items/stimulus_general/StimLog.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using itemtest::RunStateGuard;
using itemtest::TestItem;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::textOf;
using testsupport::typeInto;

// The scripted step is queued before showBasicStimSetup, because that call shows the dialog and
// returns only once the step has closed it. The step checks the loaded texts, then types new ones,
// and the item is checked after OK.
TEST(DlgBasicStimulationSetup, LoadsAndWritesTheItem) {
  TestItem item;
  // The two times differ in form on purpose of the text checks below: 250 must appear without
  // decimals, while 120.5 must keep its fraction.
  item.setStimTime(250);
  item.setIntvlTime(120.5f);
  item.setTrial(12);
  item.setStimName(CString("Beep"));
  DialogScript script;
  script.then([](CDialog& dlg) {
    EXPECT_EQ(textOf(dlg, IDC_EDIT_BASIC_STIM_NAME), CString("Beep"));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_BASIC_STIM_DURATION), CString("250"));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_BASIC_STIM_INTERVAL), CString("120.5"));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_BASIC_STIM_TRIALS), CString("12"));
    // The test never sets m_bShowIntvl, so the checked box shows the state of a newly made item;
    // unchecking it below therefore proves a real change.
    EXPECT_EQ(checkOf(dlg, IDC_CHECK_BASIC_STIM_SHOW_INTERVAL), BST_CHECKED);
    EXPECT_TRUE(dlg.GetDlgItem(IDC_EDIT_BASIC_STIM_NAME)->IsWindowEnabled());
    EXPECT_EQ(textOf(dlg, IDC_BUTTON_BASIC_STIM_SELF_RANDOM), CString("Self-Random"));
    EXPECT_EQ(textOf(dlg, IDC_BUTTON_BASIC_STIM_INTERVAL_COLOR), CString("Interval Color"));
    typeInto(dlg, IDC_EDIT_BASIC_STIM_NAME, CString("Tone"));
    typeInto(dlg, IDC_EDIT_BASIC_STIM_DURATION, CString("80"));
    // Zero is an accepted interval and must come back as 0.0 rather than be refused or replaced.
    typeInto(dlg, IDC_EDIT_BASIC_STIM_INTERVAL, CString("0"));
    typeInto(dlg, IDC_EDIT_BASIC_STIM_TRIALS, CString("5"));
    testsupport::setChecked(dlg, IDC_CHECK_BASIC_STIM_SHOW_INTERVAL, BST_UNCHECKED);
    clickButton(dlg, IDOK);
  });
  EXPECT_TRUE(item.showBasicStimSetup(false));
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Basic Stimulation Setup")});
  EXPECT_EQ(item.getStimName(), CString("Tone"));
  EXPECT_EQ(item.getStimTime(), 80.0f);
  EXPECT_EQ(item.getIntvlTime(), 0.0f);
  EXPECT_EQ(item.getTrial(), 5);
  EXPECT_FALSE(item.m_bShowIntvl);
  // The checks inside a step run only if its dialog opens, so a script with steps left over has to
  // fail the test by itself.
  EXPECT_EQ(script.unfinished(), 0);
}

// One item passes through three runs of the dialog, each with its own script. The trial count of 4
// stored by the first run is the value that the cancelled second run must leave in place.
TEST(DlgBasicStimulationSetup, LockedNameCancelAndABadNumber) {
  TestItem item;
  item.setStimName(CString("Fixed"));
  {
    DialogScript script;
    script.then([](CDialog& dlg) {
      EXPECT_FALSE(dlg.GetDlgItem(IDC_EDIT_BASIC_STIM_NAME)->IsWindowEnabled());
      typeInto(dlg, IDC_EDIT_BASIC_STIM_TRIALS, CString("4"));
      clickButton(dlg, IDOK);
    });
    // The argument true locks the name box only; the trial count typed in the same run is still
    // stored.
    EXPECT_TRUE(item.showBasicStimSetup(true));
  }
  EXPECT_EQ(item.getStimName(), CString("Fixed"));
  EXPECT_EQ(item.getTrial(), 4);
  {
    DialogScript script;
    script.then([](CDialog& dlg) {
      typeInto(dlg, IDC_EDIT_BASIC_STIM_TRIALS, CString("9"));
      // Cancel must drop the typed 9, so the item still has 4 trials afterwards.
      clickButton(dlg, IDCANCEL);
    });
    EXPECT_FALSE(item.showBasicStimSetup(false));
  }
  EXPECT_EQ(item.getTrial(), 4);
  {
    testsupport::MessageBoxRecorder boxes;
    DialogScript script;
    // The step captures the recorder by reference, since the message has to be read while the
    // dialog is still open.
    script.then([&](CDialog& dlg) {
      typeInto(dlg, IDC_EDIT_BASIC_STIM_DURATION, CString("fast"));
      clickButton(dlg, IDOK);
      EXPECT_EQ(boxes.last(), CString("Please enter a number."));
      // The refused OK leaves the dialog open, so the step has to cancel it; that is why this run
      // reports false.
      clickButton(dlg, IDCANCEL);
    });
    EXPECT_FALSE(item.showBasicStimSetup(false));
  }
  // No line here sets the stimulus time, so 300 is the item's starting value and shows that the
  // text "fast" never reached it.
  EXPECT_EQ(item.getStimTime(), 300.0f);
}

// "Self-Random" creates the item's object on first use and edits it; "Interval Color" stores a
// chosen colour at once, even when the setup is cancelled afterwards.
TEST(DlgBasicStimulationSetup, SelfRandomAndIntervalColour) {
  TestItem item;
  testsupport::ColorDialogScript colours;
  // The colour is queued up front because the colour dialog opens from within a button click of
  // the setup dialog.
  colours.choose(RGB(10, 20, 30));
  DialogScript script;
  script
      .then([](CDialog& dlg) {
        // This click opens the self-random dialog, which the second step of the script serves.
        // Steps are matched to dialogs in the order in which they open, so the outer dialog's step
        // must stay first.
        clickButton(dlg, IDC_BUTTON_BASIC_STIM_SELF_RANDOM);
        clickButton(dlg, IDC_BUTTON_BASIC_STIM_INTERVAL_COLOR);
        clickButton(dlg, IDCANCEL);
      })
      .then([](CDialog& dlg) {
        // These four numbers are the member defaults of CStimSelfRandom, as expected of an object
        // that has just been created for the item.
        EXPECT_EQ(textOf(dlg, IDC_EDIT_SELF_RANDOM_STIM_MIN), CString("200"));
        EXPECT_EQ(textOf(dlg, IDC_EDIT_SELF_RANDOM_STIM_MAX), CString("600"));
        EXPECT_EQ(textOf(dlg, IDC_EDIT_SELF_RANDOM_INTVL_MIN), CString("100"));
        EXPECT_EQ(textOf(dlg, IDC_EDIT_SELF_RANDOM_INTVL_MAX), CString("300"));
        EXPECT_EQ(checkOf(dlg, IDC_CHECK_SELF_RANDOM_STIM_APPLY), BST_UNCHECKED);
        EXPECT_EQ(checkOf(dlg, IDC_CHECK_SELF_RANDOM_STIM_OVERTHROW), BST_CHECKED);
        EXPECT_EQ(textOf(dlg, IDC_CHECK_SELF_RANDOM_INTVL_OVERTHROW), CString("Overthrow Paradigm Random Interval"));
        // Equal bounds are accepted here. A draw from them has a range of 0 and so gives 150 each
        // time.
        typeInto(dlg, IDC_EDIT_SELF_RANDOM_STIM_MIN, CString("150"));
        typeInto(dlg, IDC_EDIT_SELF_RANDOM_STIM_MAX, CString("150"));
        testsupport::setChecked(dlg, IDC_CHECK_SELF_RANDOM_STIM_APPLY, BST_CHECKED);
        testsupport::setChecked(dlg, IDC_CHECK_SELF_RANDOM_INTVL_OVERTHROW, BST_UNCHECKED);
        // The fraction has to survive the text box and be stored as 333.5, although a later draw
        // truncates the width of the range.
        typeInto(dlg, IDC_EDIT_SELF_RANDOM_INTVL_MAX, CString("333.5"));
        clickButton(dlg, IDOK);
      });
  // The outer dialog was cancelled, yet the checks below expect the new self-random values and the
  // colour in the item: the nested dialog's own OK stored the former, and the colour choice the
  // latter.
  EXPECT_FALSE(item.showBasicStimSetup(false));
  EXPECT_EQ(script.captions(), (std::vector<CString>{CString("Basic Stimulation Setup"),
                                                     CString("Stimulus/presentation Self-Random")}));
  // An ASSERT, because the lines below dereference the pointer.
  ASSERT_NE(item.m_pSelfRandom, nullptr);
  EXPECT_EQ(item.m_pSelfRandom->m_fStimTimeMin, 150.0f);
  EXPECT_EQ(item.m_pSelfRandom->m_fStimTimeMax, 150.0f);
  EXPECT_EQ(item.m_pSelfRandom->m_bApplyStimTime, 1);
  EXPECT_EQ(item.m_pSelfRandom->m_bOverthrowIntvl, 0);
  EXPECT_EQ(item.m_pSelfRandom->m_fIntvlMax, 333.5f);
  EXPECT_EQ(item.m_crIntvlBkgrnd, RGB(10, 20, 30));
  // The colour dialog was opened once and started from colour 0, the interval colour before the
  // choice was made.
  EXPECT_EQ(colours.initialColors(), std::vector<COLORREF>{0u});
}

TEST(DlgInputRouteTrigSetting, RoutingSwitchAndRouteSetup) {
  // Routing and the route package are class-wide state. The guard resets them on entry, so the box
  // starts unchecked, and on exit, so no later test finds a pointer to the local route object.
  RunStateGuard state;
  CTriggerResponseFaceqv face;
  CStimPara2Trigger::seTriggerResponseFace(&face);
  CInputRouteTrigPackageqv route;
  DialogScript script;
  script
      .then([](CDialog& dlg) {
        EXPECT_EQ(checkOf(dlg, IDC_CHECK_INPUT_ROUTE_ROUTING), BST_UNCHECKED);
        EXPECT_EQ(textOf(dlg, IDC_BUTTON_INPUT_ROUTE_SETUP), CString("Route Setup"));
        clickButton(dlg, IDC_BUTTON_INPUT_ROUTE_SETUP);
        testsupport::setChecked(dlg, IDC_CHECK_INPUT_ROUTE_ROUTING, BST_CHECKED);
        clickButton(dlg, IDOK);
      })
      .then([](CDialog& dlg) { clickButton(dlg, IDCANCEL); });  // the keypad route dialog
  // Ending with OK returns 1 and takes effect in three places, all checked below: the switch in
  // the package, the class-wide routing flag and the class-wide package pointer.
  EXPECT_EQ(CStimPara3InputRouteTrig::setupInputRouteTrigPkg(&route), 1);
  // Two runs are the settings dialog and the route dialog opened from it. This is an ASSERT
  // because captions()[0] needs a recorded dialog.
  ASSERT_EQ(script.runs(), 2);
  EXPECT_EQ(script.captions()[0], CString("Input Route Trigger Settings"));
  EXPECT_TRUE(route.m_bRouteSwitch);
  EXPECT_EQ(CStimPara3InputRouteTrig::getRouting4Input(), 1);
  EXPECT_EQ(CStimPara3InputRouteTrig::getInputRouteTrigPackageqv(), &route);

  // The second run starts from what the first one stored, so the box is now checked. Unchecking it
  // and cancelling must return 0 and leave both the switch and the flag on.
  DialogScript cancel;
  cancel.then([](CDialog& dlg) {
    EXPECT_EQ(checkOf(dlg, IDC_CHECK_INPUT_ROUTE_ROUTING), BST_CHECKED);
    testsupport::setChecked(dlg, IDC_CHECK_INPUT_ROUTE_ROUTING, BST_UNCHECKED);
    clickButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(CStimPara3InputRouteTrig::setupInputRouteTrigPkg(&route), 0);
  EXPECT_TRUE(route.m_bRouteSwitch);
  EXPECT_EQ(CStimPara3InputRouteTrig::getRouting4Input(), 1);
}

TEST(DlgSetupLogfile, ChoosingAFileFillsFolderNameAndPath) {
  testsupport::TempDir dir;
  const std::string chosen = dir.path() + "/run.doc";
  // This name has no extension, so that the ".doc" added to the path can be seen.
  const std::string noExtension = dir.path() + "/plain";
  testsupport::FileDialogScript files;
  files.choose(CString(chosen.c_str()));
  // Two files are queued for three clicks on the button; the third request finds no choice left
  // and counts as cancelled.
  files.choose(CString(noExtension.c_str()));
  CDlgSetupLogfile seen;
  DialogScript script;
  script.then([&](CDialog& d) {
    // The step receives a plain CDialog, while m_strFilePath belongs to the derived class. The
    // cast holds because the only dialog run under this script is a CDlgSetupLogfile.
    auto& dlg = static_cast<CDlgSetupLogfile&>(d);
    EXPECT_EQ(textOf(dlg, IDC_EDIT_SETUP_LOGFILE_FOLDER), CString("C:\\"));
    EXPECT_EQ(textOf(dlg, IDC_BUTTON_SETUP_LOGFILE), CString("Setup file"));
    clickButton(dlg, IDC_BUTTON_SETUP_LOGFILE);
    // The chosen path is split after its last separator: the folder box keeps the trailing "/" and
    // the name box gets "run.doc".
    EXPECT_EQ(textOf(dlg, IDC_EDIT_SETUP_LOGFILE_FOLDER), CString((dir.path() + "/").c_str()));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_SETUP_LOGFILE_NAME), CString("run.doc"));
    EXPECT_EQ(dlg.m_strFilePath, CString(chosen.c_str()));
    clickButton(dlg, IDC_BUTTON_SETUP_LOGFILE);
    EXPECT_EQ(textOf(dlg, IDC_EDIT_SETUP_LOGFILE_NAME), CString("plain"));
    // The extension is added to the full path only; the name box still shows "plain" as chosen.
    EXPECT_EQ(dlg.m_strFilePath, CString((noExtension + ".doc").c_str()));
    clickButton(dlg, IDC_BUTTON_SETUP_LOGFILE);  // cancelled: nothing changes
    EXPECT_EQ(textOf(dlg, IDC_EDIT_SETUP_LOGFILE_NAME), CString("plain"));
    testsupport::setChecked(dlg, IDC_CHECK_SETUP_LOGFILE_RECORD, BST_CHECKED);
    clickButton(dlg, IDOK);
  });
  CDlgSetupLogfile dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Log file setup")});
  EXPECT_EQ(dlg.m_bRecordLogFile, 1);
  EXPECT_EQ(dlg.m_strFolder, CString((dir.path() + "/").c_str()));
  // The cancelled request is counted too, hence three. The ASSERT protects the indexing below.
  ASSERT_EQ(files.requests().size(), 3u);
  EXPECT_FALSE(files.requests()[0].open);
  EXPECT_EQ(files.requests()[0].filter, CString("Text file (*.doc)|*.doc|All Files(*.*)|*.*||"));
  // The flags are masked so that only these two are required; others may be set without failing
  // the test.
  EXPECT_EQ(files.requests()[0].flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
            static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
}

// The log's own setup: OK with recording takes the settings and prepares the log (no file yet).
TEST(DlgSetupLogfile, TheLogTakesTheSettings) {
  testsupport::TempDir dir;
  CStimLogqv log;
  DialogScript script;
  script.then([&](CDialog& dlg) {
    typeInto(dlg, IDC_EDIT_SETUP_LOGFILE_FOLDER, CString(dir.path().c_str()));
    typeInto(dlg, IDC_EDIT_SETUP_LOGFILE_NAME, CString("sess"));
    testsupport::setChecked(dlg, IDC_CHECK_SETUP_LOGFILE_RECORD, BST_CHECKED);
    clickButton(dlg, IDOK);
  });
  EXPECT_EQ(log.setupLogFileProf(), 1);
  EXPECT_TRUE(log.getRecordLogFile());
  EXPECT_EQ(log.getFolder(), CString(dir.path().c_str()));
  EXPECT_EQ(log.getFileName(), CString("sess"));
  // A second run on the same log shows that its dialog is filled from the stored settings;
  // cancelling it returns 0.
  DialogScript cancel;
  cancel.then([](CDialog& dlg) {
    EXPECT_EQ(checkOf(dlg, IDC_CHECK_SETUP_LOGFILE_RECORD), BST_CHECKED);
    EXPECT_EQ(textOf(dlg, IDC_EDIT_SETUP_LOGFILE_NAME), CString("sess"));
    clickButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(log.setupLogFileProf(), 0);
}

// Every setup dialog shows the library's icon as its large icon.
TEST(SetupDialogs, EachShowsTheLibrarysIcon) {
  RunStateGuard state;
  // The icon is read inside the step, while the dialog's window exists, and handed out through the
  // captured variable. If the step never ran, the result would stay 0.
  auto iconOf = [](CDialog& dlg) {
    UINT icon = 0;
    DialogScript script;
    script.then([&](CDialog& d) {
      icon = afxui::iconResourceId(d.GetIcon(TRUE));
      clickButton(d, IDCANCEL);
    });
    dlg.DoModal();
    return icon;
  };
  CDlgBasicStimulationSetup basic;
  CDlgStimSelfRandom random;
  CDlgInputRouteTrigSetting route;
  CDlgSetupLogfile log;
  // The dialogs are handled through their common base, so the runtime class name is added to the
  // failure text to tell which one has the wrong icon.
  for (CDialog* dlg : std::initializer_list<CDialog*>{&basic, &random, &route, &log})
    EXPECT_EQ(iconOf(*dlg), IDI_STIMULUS_GENERAL) << dlg->GetRuntimeClass()->m_lpszClassName;
}
