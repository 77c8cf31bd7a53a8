// The view's AI commands on a document of the running program: wave segments of the current
// channel into the process-wide knowledge base (with the questions about the selection's size
// and the author's name), the knowledge base's window, and the document's AI analyser.
#include "app/SoravexView08AI.h"

#include <gtest/gtest.h>

#include <vector>

#include "afxui/DocTemplate.h"
#include "afxui/Frame.h"
#include "afxui/Ui.h"
#include "analysis/ai_analysis/AiaMexOneWave.h"
#include "analysis/ai_analysis/DlgAiAnalyzeWaveDisease.h"
#include "analysis/ai_analysis/DlgAiMarkDiagnosis.h"
#include "analysis/ai_disease_manager/DlgManagerOneWaveDisease.h"
#include "analysis/ai_disease_manager/DlgSetupKbItem.h"
#include "analysis/ai_disease_manager/KbMeStatistic.h"
#include "analysis/ai_disease_manager/KbMeWaveSample.h"
#include "analysis/ai_disease_manager/ManageOneWaveDisease.h"
#include "app/DlgAuthorName.h"
#include "app/SoravexDoc.h"
#include "app/SoravexView.h"
#include "app/tests/ProgramFixture.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"
#include "testsupport/TestSupport.h"

namespace {

constexpr UINT kAddOneWave = 33041, kAddWaveToStatistic = 33042, kAnalyzeWave = 33043, kMarkDiagnosis = 33044,
               kManager = 33040;
constexpr INT64 kSamples = 4000;
constexpr double kRate = 500.0;

struct ChannelCase {
  int type;
  const char* name;
  int kind;  // the code the knowledge base keeps
};
// One channel of each family the knowledge base tells apart, and a trigger channel.
const ChannelCase kChannels[] = {
    {100, "MLC11", 1}, {302, "Fp1", 2}, {340, "ECoG1", 3}, {350, "SEEG1", 4}, {600, "STI1", 0},
};

// One trial with a channel of each case, kSamples samples at kRate; sample i of channel c is
// 1000 c + i.
CMEGDataqv* aiDataset() {
  auto* data = new CMEGDataqv();
  const int channels = static_cast<int>(std::size(kChannels));
  EXPECT_EQ(data->initMEGData(1, channels, kSamples), 1);
  CMDTrialqv* trial = data->getMDTrial(0);
  for (int c = 0; c < channels; ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    ch->setChannelType(kChannels[c].type);
    ch->setChannelName(CString(kChannels[c].name), false);
    ch->_cleanTimeDataC(true);
    std::vector<double> samples(kSamples);
    for (INT64 i = 0; i < kSamples; ++i) samples[static_cast<size_t>(i)] = 1000.0 * c + static_cast<double>(i);
    EXPECT_EQ(ch->addData(kSamples, samples.data()), kSamples);
  }
  EXPECT_EQ(data->checkInitChnlParam(trial), 1);
  data->getMEGRecordInfoqv()->sampleRate = kRate;
  data->setSessionName(CString("ai"));
  return data;
}

class AiCommandsTest : public programtest::DocumentFixture {
 protected:
  void TearDown() override {
    // The knowledge base lives for the process; each test starts without one.
    releaseWaveDiseaseManager();
    DocumentFixture::TearDown();
  }
  CMEGDataqv* load() {
    CMEGDataqv* data = aiDataset();
    EXPECT_EQ(doc->addNewDataset(data), 1);
    return data;
  }
  // The current channel and the selection first .. last of the current trial.
  static void select(CMEGDataqv* data, int channel, INT64 first, INT64 last) {
    ASSERT_EQ(data->setCurrentChannel(0, channel), 1);
    ASSERT_EQ(data->setSelect(first, last), 1);
  }
  static int records() { return g_pWaveDiseaseManager ? g_pWaveDiseaseManager->getTotalAiKnowledgeItem() : 0; }
  // Answers each author question with OK on what it shows.
  static void acceptAuthors(testsupport::DialogScript& script, int questions) {
    for (int i = 0; i < questions; ++i)
      script.then([](CDialog& dlg) {
        testsupport::typeInto(dlg, CDlgAuthorName::IDC_AUTHOR, CString("Dr. Roe"));
        testsupport::clickButton(dlg, IDOK);
      });
  }
};

TEST_F(AiCommandsTest, SegmentsOfTheCurrentChannelBecomeRecordsWithItsNameRateAndKind) {
  CMEGDataqv* data = load();
  for (UINT id : {kAddOneWave, kAddWaveToStatistic}) {
    for (int c = 0; c < static_cast<int>(std::size(kChannels)); ++c) {
      SCOPED_TRACE(testing::Message() << "command " << id << ", channel " << kChannels[c].name);
      select(data, c, 100, 199);
      const int before = records();
      testsupport::DialogScript script;
      // Asked once: the first record's author signs the new knowledge base and its later records.
      const int questions = before == 0 ? 1 : 0;
      acceptAuthors(script, questions);
      ASSERT_TRUE(command(id));
      EXPECT_EQ(script.runs(), questions);
      ASSERT_TRUE(g_pWaveDiseaseManager);
      ASSERT_EQ(records(), before + 1);
      COneWaveDiseaseqv* record = g_pWaveDiseaseManager->getOneWaveDisease(-1);
      ASSERT_TRUE(record && record->kbItem);
      const CKbMeBaseqv& item = *record->kbItem;
      const CMDChannelqv* channel = data->getCurrentTrialPt()->getChannel(c);
      EXPECT_EQ(item.chnlName, CString(kChannels[c].name));
      EXPECT_EQ(item.chnlTypeName, channel->getChannelTypeName());
      EXPECT_EQ(item.chnlType, kChannels[c].kind);
      EXPECT_EQ(item.chnlIndex, c);
      EXPECT_DOUBLE_EQ(item.sampleRate, kRate);
      CDlgSetupKbItem* setup = nullptr;
      if (id == kAddOneWave) {
        ASSERT_EQ(item.kbType, 0);
        const auto& wave = static_cast<const CKbMeWaveSampleqv&>(item);
        ASSERT_EQ(wave.rawCount, 100);
        EXPECT_DOUBLE_EQ(wave.rawData[0], 1000.0 * c + 100);
        EXPECT_DOUBLE_EQ(wave.rawData[99], 1000.0 * c + 199);
        setup = wave.dlgSetup;
      } else {
        ASSERT_EQ(item.kbType, 1);
        setup = static_cast<const CKbMeStatisticqv&>(item).dlgSetup;
      }
      // The new record's setup opens, then the knowledge base's window.
      ASSERT_TRUE(setup);
      EXPECT_TRUE(setup->IsWindowVisible());
      EXPECT_EQ(setup->record, record);
      ASSERT_TRUE(g_pWaveDiseaseManager->dlgManager);
      EXPECT_TRUE(g_pWaveDiseaseManager->dlgManager->IsWindowVisible());
    }
  }
}

TEST_F(AiCommandsTest, SelectionSizesOutsideThreeTo3000AskFirstAndNoEnds) {
  CMEGDataqv* data = load();
  struct Case {
    INT64 first, last;
    int answer;        // to the size question, when there is one
    bool asks;
    bool added;
  };
  const Case cases[] = {
      {10, 11, IDNO, true, false}, {10, 11, IDYES, true, true},      {10, 12, IDNO, false, true},
      {0, 2999, IDNO, false, true}, {0, 3000, IDNO, true, false},    {0, 3000, IDYES, true, true},
  };
  for (const Case& k : cases) {
    const INT64 n = k.last - k.first + 1;
    SCOPED_TRACE(testing::Message() << n << " samples, answer " << k.answer);
    select(data, 0, k.first, k.last);
    const int before = records();
    boxes.clear();
    if (k.asks) boxes.answer(k.answer);
    testsupport::DialogScript script;
    if (k.added) acceptAuthors(script, before == 0 ? 2 : 1);
    ASSERT_TRUE(command(kAddOneWave));
    const CString question = n < 3 ? CString("Sample is < 3! Continue") : CSoravexViewqv::manySamplesQuestion(n);
    const bool asked = !boxes.texts().empty() && boxes.texts().front() == question;
    EXPECT_EQ(asked, k.asks);
    EXPECT_EQ(records(), before + (k.added ? 1 : 0));
    if (!k.added) {
      EXPECT_EQ(boxes.count(), 1u) << "nothing is asked after No";
    }
    if (k.added) {
      const auto* wave = static_cast<const CKbMeWaveSampleqv*>(g_pWaveDiseaseManager->getOneWaveDisease(-1)->kbItem);
      EXPECT_EQ(wave->rawCount, n);
    }
  }
  // The question names the count.
  EXPECT_NE(CSoravexViewqv::manySamplesQuestion(3001).Find(u"3001"), -1);
}

TEST_F(AiCommandsTest, TheAuthorQuestionSignsRecordsWithTheNameTypedAndNothingElse) {
  CMEGDataqv* data = load();
  select(data, 1, 0, 99);
  struct Case {
    const char* typed;
    int button;
    const char* author;
    int asks;  // a name given for the first record also signs the knowledge base
  };
  const Case cases[] = {{"  Dr. Ada Roe ", IDOK, "Dr. Ada Roe", 1}, {"Dr. Ada Roe", IDCANCEL, "", 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    releaseWaveDiseaseManager();
    testsupport::DialogScript script;
    for (int i = 0; i < k.asks; ++i)
      script.then([&](CDialog& dlg) {
        testsupport::typeInto(dlg, CDlgAuthorName::IDC_AUTHOR, CString(k.typed));
        testsupport::clickButton(dlg, k.button);
      });
    ASSERT_TRUE(command(kAddOneWave));
    ASSERT_EQ(script.runs(), k.asks);
    EXPECT_EQ(script.captions()[0], CString("Author"));
    ASSERT_EQ(records(), 1);
    const COneWaveDiseaseqv* record = g_pWaveDiseaseManager->getOneWaveDisease(-1);
    EXPECT_EQ(record->author, CString(k.author));
    EXPECT_EQ(g_pWaveDiseaseManager->author, CString(k.author));
    // Neither the computer's nor the login's name is taken unasked.
    EXPECT_TRUE(record->name.IsEmpty());
    EXPECT_TRUE(g_pWaveDiseaseManager->name.IsEmpty());
  }
}

TEST_F(AiCommandsTest, TheManagerWindowOpensWithTheDocumentsTitle) {
  ASSERT_TRUE(command(kManager));
  ASSERT_TRUE(g_pWaveDiseaseManager && g_pWaveDiseaseManager->dlgManager);
  EXPECT_TRUE(g_pWaveDiseaseManager->dlgManager->IsWindowVisible());
  EXPECT_EQ(g_pWaveDiseaseManager->dlgManager->titleBase, doc->GetTitle());
  // Every view and document shares the one knowledge base.
  CManageOneWaveDiseaseqv* manager = g_pWaveDiseaseManager;
  EXPECT_EQ(getWaveDiseaseManager(), manager);
}

TEST_F(AiCommandsTest, AnalysisAndDiagnosisMakeTheDocumentsAnalyserOnceAndHandItTheJumpCallback) {
  CMEGDataqv* data = load();
  for (UINT id : {kMarkDiagnosis, kAnalyzeWave}) {
    SCOPED_TRACE(id);
    wave2d::setMarkLineType(data, 1);
    doc->m_nWorkMode = 11;
    CAiaMexOneWaveqv* before = doc->aiaMexOneWave();
    ASSERT_TRUE(command(id));
    CAiaMexOneWaveqv* analyser = doc->aiaMexOneWave();
    ASSERT_TRUE(analyser);
    if (before) {
      EXPECT_EQ(analyser, before) << "made once";
    }
    // Both leave the dataset showing the AI marks in the normal work mode, and a diagnosis picked
    // in the window jumps this document's views.
    EXPECT_EQ(data->getMarkLineType(), 7);
    EXPECT_EQ(doc->m_nWorkMode, 0);
    ASSERT_TRUE(doc->m_cbShowTrialSample);
    // The diagnosis window shows this document's datasets, its parent the view.
    ASSERT_TRUE(analyser->dlgDiagnosis);
    EXPECT_TRUE(analyser->dlgDiagnosis->IsWindowVisible());
    EXPECT_EQ(analyser->dlgDiagnosis->datasets, doc->getDatasetList());
    EXPECT_EQ(analyser->dlgDiagnosis->parentWnd, activeView());
    EXPECT_EQ(analyser->dlgDiagnosis->jumpCallback, doc->m_cbShowTrialSample);
  }
  // The analysis window works against the process-wide knowledge base, named by the document.
  CAiaMexOneWaveqv* analyser = doc->aiaMexOneWave();
  ASSERT_TRUE(g_pWaveDiseaseManager);
  EXPECT_EQ(analyser->manager, g_pWaveDiseaseManager);
  EXPECT_EQ(analyser->datasets, doc->getDatasetList());
  ASSERT_TRUE(analyser->dlgAnalyze);
  EXPECT_TRUE(analyser->dlgAnalyze->IsWindowVisible());
  EXPECT_EQ(analyser->dlgAnalyze->name, doc->GetTitle());
  // The analyser's windows go with the document, before its datasets.
  doc->SetModifiedFlag(FALSE);
  doc->OnCloseDocument();
  doc = nullptr;
  afxui::processEvents();
  EXPECT_EQ(documentCount(), 0);
}

TEST_F(AiCommandsTest, AViewThatClosesIsTakenFromTheAnalysersWindows) {
  load();
  // A second window on the document opens the analyser's windows, then closes.
  CDocTemplate* tpl = doc->GetDocTemplate();
  CFrameWnd* second = tpl->CreateNewFrame(doc, nullptr);
  ASSERT_TRUE(second);
  tpl->InitialUpdateFrame(second, doc, TRUE);
  CView* view = second->GetActiveView();
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->OnCmdMsg(kAnalyzeWave, CN_COMMAND, nullptr, nullptr));
  CAiaMexOneWaveqv* analyser = doc->aiaMexOneWave();
  ASSERT_TRUE(analyser && analyser->dlgAnalyze && analyser->dlgDiagnosis);
  ASSERT_EQ(analyser->dlgDiagnosis->parentWnd, view);
  second->DestroyWindow();
  afxui::processEvents();
  EXPECT_EQ(documentCount(), 1);
  EXPECT_NE(analyser->parent, view);
  EXPECT_NE(analyser->dlgAnalyze->parentWnd, view);
  EXPECT_NE(analyser->dlgDiagnosis->parentWnd, view);
  // "Refresh" repaints the parent view: not the one that is gone.
  testsupport::clickButton(*analyser->dlgDiagnosis, CDlgAiMarkDiagnosis::IDC_REFRESH);
}

TEST_F(AiCommandsTest, WithoutDatasetEachCommandEndsSilently) {
  boxes.clear();
  testsupport::DialogScript script;
  for (UINT id : {kAddOneWave, kAddWaveToStatistic, kAnalyzeWave, kMarkDiagnosis}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(command(id));
  }
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(script.runs(), 0);
  EXPECT_FALSE(doc->aiaMexOneWave());
  EXPECT_FALSE(g_pWaveDiseaseManager);
}

TEST_F(AiCommandsTest, ACurrentChannelShorterThanTheSelectionIsNotReadPastItsEnd) {
  CMEGDataqv* data = load();
  // The selection is kept within the first channel; the current one holds fewer samples.
  CMDChannelqv* shorter = data->getCurrentTrialPt()->getChannel(2);
  shorter->_cleanTimeDataC(true);
  const std::vector<double> few(50, 1.0);
  ASSERT_EQ(shorter->addData(50, few.data()), 50);
  select(data, 2, 10, 109);
  testsupport::DialogScript script;
  ASSERT_TRUE(command(kAddOneWave));
  EXPECT_EQ(script.runs(), 0);
  EXPECT_EQ(records(), 0);
}

}  // namespace
