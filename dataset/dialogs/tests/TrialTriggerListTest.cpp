// The trial-trigger list of the processing settings dialogs on a dataset of five trials, the last
// two virtual, some made from trigger classes: the entries, and what each entry selects for the
// results, including the search through the trials, the user's word on it and a class gone.
#include "dataset/dialogs/TrialTriggerList.h"

#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

#include "afxui/afxui.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::MessageBoxRecorder;

enum : int { IDD_TRIGGER_LISTS = 30990, IDC_TRIGGERS = 30991, IDC_RESULTS = 30992 };

const afxui::DialogTemplateRegistration registerTriggerLists({
    .id = IDD_TRIGGER_LISTS,
    .caption = "Trigger lists",
    .cx = 200,
    .cy = 60,
    .controls = {
        {IDC_TRIGGERS, afxui::Control::DropDownList, "", 7, 7, 90, 100, WS_VSCROLL},
        {IDC_RESULTS, afxui::Control::DropDownList, "", 100, 7, 90, 100, WS_VSCROLL},
    }});

class CTriggerListsDlg : public CDialogEx {
 public:
  CTriggerListsDlg() : CDialogEx(IDD_TRIGGER_LISTS, nullptr) {}
  CComboBox triggers, results;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TRIGGERS, triggers);
    DDX_Control(pDX, IDC_RESULTS, results);
  }
};

const char* const kSearchAll =
    "Would you like to search all trials for a trial with same trigger for storing result?";

// The class the trials' marks name: trial 1 (recorded) and trial 3 (virtual) come from "Stim",
// trial 2 (recorded) from "Resp"; trial 0 is current.
const char* const kTrialSources[5] = {"", "Stim", "Resp", "Stim", ""};

class TrialTriggerList : public ::testing::Test {
 protected:
  void SetUp() override {
    data.setTrialSlots(5, true);
    for (int i = 0; i < 5; ++i) {
      CMDTrialqv t;
      ASSERT_EQ(t.allocateChannels(1), 1);
      const double v[4] = {1, 2, 3, 4};
      t.getChannel(0)->addData(4, v);
      t.setTrialName(("T" + std::to_string(i)).c_str());
      CTrialTrigMark mark = t.getTrigMark();
      mark.sourceName = kTrialSources[i];
      t.setTrigMark(mark);
      CTrialIdentity identity = t.getTrialIdentity();
      identity.virtualTrial = i >= 3 ? 1 : 0;
      t.setTrialIdentity(identity);
      CString path = dir.file("T" + std::to_string(i) + ".trl");
      ASSERT_EQ(t.saveTrialData(path, nullptr, CString(), true), 1);
      datasettest::addTrialPath(data, path);
    }
    datasettest::changeFiles(data, [&](CDatasetFiles& f) { f.trialFolder = CString(dir.path().c_str()) + "/"; });
    data.getMEGRecordInfoqv()->samplesPerTrial = 4;
    data.setTrialRecordVirtual(3, 2);
    data.setCurrentTrialIndx(0);
    ASSERT_NE(data.getTrialqv(0), nullptr);
    // "Stim" marks trials 1 and 3; "Resp" trial 2; "Empty" none. "Renamed" is told by the source
    // name it keeps ("Stim"), not by its own.
    addClass("Stim", "", {1, 3});
    addClass("Resp", "", {2});
    addClass("Empty", "", {});
    addClass("Renamed", "Stim", {1, 3});
    ASSERT_TRUE(dlg.Create(IDD_TRIGGER_LISTS));
    for (int i = 0; i < 5; ++i) dlg.results.AddString(("T" + std::to_string(i)).c_str());
  }

  CMarkerDataqv* addClass(const char* name, const char* source, std::initializer_list<int> trials) {
    auto* cls = new CMarkerDataqv;
    cls->m_strName = name;
    cls->m_strSourceName = source;
    for (int trial : trials) cls->addClassifyTrial(trial, 0, 1, 1, 1000.0, 0.0);
    data.getTrigManager()->addMarker(cls);
    return cls;
  }
  CMarkerDataqv* classAt(int i) { return data.getTrigManager()->getMarker(i, false); }

  testsupport::TempDir dir;
  CMEGDataqv data;
  CTriggerListsDlg dlg;
};

TEST_F(TrialTriggerList, TheListHoldsTheFixedEntriesThenTheClassesAndKeepsTheChoiceInside) {
  MessageBoxRecorder boxes;
  int choice = 9;
  ASSERT_TRUE(trialtrigger::fillList(dlg.triggers, choice, &data));
  EXPECT_EQ(testsupport::itemsOf(dlg, IDC_TRIGGERS),
            (std::vector<CString>{"Current Trial", "All Trials", "Stim", "Resp", "Empty", "Renamed"}));
  EXPECT_EQ(choice, 1);  // kept within the two fixed entries before the classes are listed
  EXPECT_EQ(dlg.triggers.GetCurSel(), 1);
  choice = 4;
  ASSERT_TRUE(trialtrigger::fillList(dlg.triggers, choice, &data));
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(boxes.count(), 0u);

  // Without a dataset the fixed entries stand and the user is told.
  choice = 0;
  EXPECT_FALSE(trialtrigger::fillList(dlg.triggers, choice, nullptr));
  EXPECT_EQ(testsupport::itemsOf(dlg, IDC_TRIGGERS), (std::vector<CString>{"Current Trial", "All Trials"}));
  EXPECT_EQ(boxes.last(), CString("No data for time-frequency analysis!?"));
}

TEST_F(TrialTriggerList, EachEntrySelectsItsTrialsAndTheTrialForTheResults) {
  using Match = trialtrigger::Rules::Match;
  struct Case {
    const char* what;
    int choice;
    Match match;
    int answer;  // to the question whether to search all trials; 0: not asked
    int mode;
    int cls;  // index of the selected class, -1 none
    INT64 selected;
    int multi;
    INT64 result;
  };
  const Case cases[] = {
      {"current trial", 0, Match::ClassName, 0, 0, -1, 1, 0, 0},
      {"all trials", 1, Match::ClassName, 0, 1, -1, 5, 1, 4},
      {"class with a virtual trial made from it", 2, Match::ClassName, 0, 2, 0, 2, 1, 3},
      {"class with a recorded trial only, searched", 3, Match::ClassName, IDYES, 2, 1, 1, 1, 2},
      {"class with a recorded trial only, not searched", 3, Match::ClassName, IDNO, 2, 1, 1, 1, 4},
      {"class without marks", 4, Match::ClassName, 0, 2, 2, 0, 0, 0},
      {"class told by its source name", 5, Match::ClassSource, 0, 2, 3, 2, 1, 3},
      {"class whose own name no trial carries", 5, Match::ClassName, IDNO, 2, 3, 2, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageBoxRecorder boxes;
    if (c.answer) boxes.answer(c.answer);
    int choice = c.choice;
    trialtrigger::Selection s;
    CMDTrialqv* trial = nullptr;
    EXPECT_EQ(trialtrigger::select(data, choice, s, {c.match, false}, dlg.results, trial), 1);
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.triggerClass, c.cls < 0 ? nullptr : classAt(c.cls));
    EXPECT_EQ(s.trialsSelected, c.selected);
    EXPECT_EQ(s.multiTrial, c.multi);
    EXPECT_EQ(s.resultTrial, c.result);
    EXPECT_EQ(dlg.results.GetCurSel(), static_cast<int>(c.result));
    EXPECT_EQ(boxes.count(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(boxes.last(), CString(kSearchAll));
    }
    // The search opens other trials; the current one is opened again for the dialog.
    EXPECT_EQ(data.getCurrentTrialIndx(), 0);
    if (c.multi && c.cls >= 0) {
      EXPECT_EQ(trial, data.getTrialqv(0));
    }
  }
}

TEST_F(TrialTriggerList, ChoosingAClassMakesItCurrentOnlyWhenAskedTo) {
  MessageBoxRecorder boxes;
  data.getTrigManager()->setCurrentMark(0);
  trialtrigger::Selection s;
  CMDTrialqv* trial = nullptr;
  int choice = 4;
  trialtrigger::select(data, choice, s, {trialtrigger::Rules::Match::ClassName, false}, dlg.results, trial);
  EXPECT_EQ(data.getTrigManager()->getMarker(-1, false), classAt(0));
  trialtrigger::select(data, choice, s, {trialtrigger::Rules::Match::ClassName, true}, dlg.results, trial);
  EXPECT_EQ(data.getTrigManager()->getMarker(-1, false), classAt(2));
}

TEST_F(TrialTriggerList, AClassNoLongerThereLeavesNoClassSelected) {
  MessageBoxRecorder boxes;
  trialtrigger::Selection s;
  CMDTrialqv* trial = nullptr;
  int choice = 5;
  ASSERT_EQ(trialtrigger::select(data, choice, s, {}, dlg.results, trial), 1);
  ASSERT_EQ(s.triggerClass, classAt(3));
  // The class goes while the list still shows it: the choice selects no class, not the one gone.
  data.getTrigManager()->deleteMegMarkerqv(3);
  ASSERT_EQ(data.getTrigManager()->getTotalMarkqv(), 3);
  EXPECT_EQ(trialtrigger::select(data, choice, s, {}, dlg.results, trial), 0);
  EXPECT_EQ(s.mode, 2);
  EXPECT_EQ(s.triggerClass, nullptr);
}

TEST_F(TrialTriggerList, ADatasetOfOneTrialKnowsOnlyItsCurrentTrial) {
  CMEGDataqv single;
  single.setTrialSlots(1, true);
  datasettest::addTrialPath(single, dir.file("T0.trl"));
  datasettest::changeFiles(single, [&](CDatasetFiles& f) { f.trialFolder = CString(dir.path().c_str()) + "/"; });
  single.setCurrentTrialIndx(0);
  trialtrigger::Selection s{1, classAt(0), 5, 1, 4};
  CMDTrialqv* trial = nullptr;
  int choice = 2;
  EXPECT_EQ(trialtrigger::select(single, choice, s, {}, dlg.results, trial), 1);
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(s.mode, 0);
  EXPECT_EQ(s.triggerClass, nullptr);
  EXPECT_EQ(s.trialsSelected, 1);
  EXPECT_EQ(s.multiTrial, 0);
  EXPECT_EQ(s.resultTrial, 0);
}

}  // namespace
