// The resampling dialog driven without a screen: previews, typed ratios and rates, the
// sample-rate and pre-trigger corrections, the copy into a new dataset handed to the receiver,
// the in-place worker with the processing flag, refusals and hiding.
#include "dataset/dialogs/DlgReSamplingMEGData.h"

#include "afxui/WndClass.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using D = CDlgReSamplingMEGData;
using testsupport::clickButton;
using testsupport::MessageBoxRecorder;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

// The raw sample i of channel c of trial t.
double rawValue(int t, int c, INT64 i) { return 100000.0 * t + 10000.0 * c + static_cast<double>(i); }

// A dataset of `trials` trials of two channels in files of the folder, recorded at 1000 Hz with
// `samples` samples and 50 pre-trigger points; trial 0 is current. Raw and working data hold
// rawValue, except that the working data of channel 1 are negated (so that a copy taken from the
// wrong buffer shows).
std::unique_ptr<CMEGDataqv> makeDataset(const testsupport::TempDir& dir, int trials, INT64 samples) {
  auto data = std::make_unique<CMEGDataqv>();
  std::vector<INT32> block;
  for (int t = 0; t < trials; ++t)
    for (int c = 0; c < 2; ++c)
      for (INT64 i = 0; i < samples; ++i) block.push_back(static_cast<INT32>(rawValue(t, c, i)));
  EXPECT_EQ(data->setDataL2F(trials, 2, samples, block.data()), 1);
  for (int t = 0; t < trials; ++t) {
    CMDTrialqv* trial = data->getMDTrial(t);
    {
      CTrialIdentity identity = trial->getTrialIdentity();
      identity.name.Format("T%d", t);
      identity.origin = 1;
      trial->setTrialIdentity(identity);
    }
    CMDChannelqv* ch = trial->getChannel(1);
    for (INT64 i = 0; i < samples; ++i) ch->samples[i] = -ch->samples[i];
    datasettest::addTrialPath(*data, dir.file("src_T" + std::to_string(t) + ".trl"));
  }
  datasettest::placeFiles(*data, dir.file("src"), dir.file(""));
  CMEGRecordInfoqvProqv& info = *data->getMEGRecordInfoqv();
  info.samplesPerTrial = info.orgSamplesPerTrial = samples;
  info.preTrigPts = info.orgPreTrigPts = 50;
  info.sampleRate = info.orgSampleRate = 1000.0;
  EXPECT_EQ(data->saveTrialFiles(), 1);
  EXPECT_EQ(data->saveAllTrials(), 1);
  EXPECT_NE(data->getTrialqv(0), nullptr);
  return data;
}

// The document functions the dialog is given: one document saved in the test's folder, and a
// receiver that keeps every dataset handed to it.
struct Documents {
  static inline CDocument* document = nullptr;
  static inline int provided = 0;
  static inline std::vector<std::unique_ptr<CMEGDataqv>> received;
  static inline int receiverResult = 0;
  static inline bool takeDatasets = true;

  static CDocument* provide() {
    ++provided;
    return document;
  }
  static int receive(CPtrArray* datasets, CDocument* doc) {
    EXPECT_EQ(doc, document);
    if (takeDatasets) {
      for (INT_PTR i = 0; i < datasets->GetSize(); ++i) received.emplace_back(static_cast<CMEGDataqv*>(datasets->GetAt(i)));
      datasets->RemoveAll();
    }
    return receiverResult;
  }
};

class Resampling : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.SetPathName(dir.file("Resampled.msi"));
    Documents::document = &doc;
    Documents::provided = 0;
    Documents::received.clear();
    Documents::receiverResult = 0;
    Documents::takeDatasets = true;
  }
  void TearDown() override { Documents::received.clear(); }

  // The dialog created and refreshed for the source, with the document functions.
  void open(CMEGDataqv* source, bool withFunctions = true) {
    ASSERT_TRUE(dlg.Create(D::IDD));
    dlg.m_pMEGData = source;
    if (withFunctions) {
      dlg.m_pfnDocumentProvider = &Documents::provide;
      dlg.m_pfnDatasetReceiver = &Documents::receive;
    }
    dlg.ShowWindow(SW_SHOW);
    dlg.updateResampleInfo();
  }
  CString caption() {
    CString text;
    dlg.GetWindowText(text);
    return text;
  }
  // Waits until the in-place worker has finished and its last message has been handled.
  // Until the worker has finished and its end was reported in the caption.
  bool waitForWorker(const CString& finalCaption = "Re-sampling MEG data has been done!") {
    return testsupport::pumpUntil([&] { return !dlg.isResampling() && caption() == finalCaption; });
  }

  testsupport::TempDir dir;
  CDocument doc;
  MessageBoxRecorder boxes;
  D dlg;
};

std::vector<double> valuesOf(const double* data, INT64 n) { return std::vector<double>(data, data + n); }

}  // namespace

TEST_F(Resampling, OpensWithTheDatasetsTimingAndTheBandList) {
  auto source = makeDataset(dir, 2, 1000);
  source->getMEGRecordInfoqv()->resampleByAveraging = 0;
  open(source.get());
  CString text;
  EXPECT_EQ(caption(), CString("Re-sampling All Data"));
  EXPECT_EQ(textOf(dlg, D::IDC_RATIO), CString("1"));
  EXPECT_EQ(textOf(dlg, D::IDC_NEW_RATE), CString("1000"));
  EXPECT_EQ(textOf(dlg, D::IDC_SAMPLE_RATE), CString("1000"));
  EXPECT_EQ(textOf(dlg, D::IDC_PRE_TRIG), CString("50"));
  EXPECT_EQ(textOf(dlg, D::IDC_NEW_RATE_LABEL), CString("New SR(<1000.0"));
  EXPECT_EQ(textOf(dlg, D::IDC_SIZE_PREVIEW), CString("Size:1000->1000"));
  EXPECT_EQ(textOf(dlg, D::IDC_RATE_PREVIEW), CString("SR:1000.000000->1000.000000"));
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_ALL_TRIALS), 1);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_AVERAGING), 0);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_MAKE_NEW), 1);
  const std::vector<CString> bands = testsupport::itemsOf(dlg, D::IDC_ANALYSIS_FREQ);
  ASSERT_EQ(bands.size(), 10u);
  EXPECT_EQ(bands[0], CString("Delta:1-4 Hz"));
  EXPECT_EQ(bands[7], CString("Fast Ripple: 250-600Hz"));
  EXPECT_EQ(bands[9], CString("VHFOs:1000-3000Hz"));
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_ANALYSIS_FREQ), 2);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Resampling, TheBandListOpensWideEnoughForItsLongestBand) {
  auto source = makeDataset(dir, 1, 100);
  open(source.get());
  auto* bands = static_cast<CComboBox*>(dlg.GetDlgItem(D::IDC_ANALYSIS_FREQ));
  ASSERT_NE(bands, nullptr);
  // The longest band in the list's own font, one average character, the frame and a scroll bar.
  CClientDC dc(bands);
  CFont* old = dc.SelectObject(bands->GetFont());
  TEXTMETRIC metrics;
  dc.GetTextMetrics(&metrics);
  const int text = static_cast<int>(dc.GetTextExtent(CString("Fast Ripple: 250-600Hz")).cx);
  dc.SelectObject(old);
  ASSERT_GT(text, 0);
  const int expected = text + metrics.tmAveCharWidth + 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(bands->GetDroppedWidth(), expected);
  CRect box;
  bands->GetWindowRect(&box);
  EXPECT_GT(bands->GetDroppedWidth(), box.Width());  // wider than the 74-unit box itself
}

TEST_F(Resampling, TypedRatiosAndRatesUpdateEachOther) {
  auto source = makeDataset(dir, 1, 1000);
  open(source.get());
  typeInto(dlg, D::IDC_RATIO, "4");
  EXPECT_EQ(textOf(dlg, D::IDC_NEW_RATE), CString("250"));
  EXPECT_EQ(textOf(dlg, D::IDC_SIZE_PREVIEW), CString("Size:1000->250"));
  EXPECT_EQ(textOf(dlg, D::IDC_RATE_PREVIEW), CString("SR:1000.000000->250.000000"));
  typeInto(dlg, D::IDC_NEW_RATE, "300");
  EXPECT_EQ(textOf(dlg, D::IDC_RATIO), CString("3"));
  EXPECT_EQ(textOf(dlg, D::IDC_SIZE_PREVIEW), CString("Size:1000->334"));
  EXPECT_EQ(textOf(dlg, D::IDC_RATE_PREVIEW), CString("SR:1000.000000->300.000000"));
  // A rate above the recording's leaves the ratio as it was.
  typeInto(dlg, D::IDC_NEW_RATE, "2000");
  EXPECT_EQ(textOf(dlg, D::IDC_RATIO), CString("3"));
  EXPECT_EQ(dlg.m_nRatio, 3);
  EXPECT_EQ(boxes.count(), 0u);
  // Nothing reached the dataset by typing.
  EXPECT_EQ(source->getMEGRecordInfoqv()->resampleRatio, 1);
}

TEST_F(Resampling, TextThatDoesNotParseGivesMfcsMessages) {
  auto source = makeDataset(dir, 1, 1000);
  open(source.get());
  struct Case {
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {D::IDC_RATIO, "4x", "Please enter an integer."},
      {D::IDC_NEW_RATE, "fast", "Please enter a number."},
      {D::IDC_PRE_TRIG, "1.5", "Please enter an integer."},
  };
  for (const Case& c : cases) {
    boxes.clear();
    typeInto(dlg, c.id, c.text);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{c.message}) << c.text;
    EXPECT_EQ(testsupport::focusOf(dlg), c.id) << c.text;
    typeInto(dlg, c.id, "1");
  }
  // Apply with a bad field does nothing but the message.
  boxes.clear();
  typeInto(dlg, D::IDC_SAMPLE_RATE, "1,5");
  boxes.clear();
  clickButton(dlg, IDOK);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Please enter a number."});
  EXPECT_EQ(Documents::provided, 0);
  EXPECT_TRUE(dlg.IsWindowVisible());
}

TEST_F(Resampling, ApplyMakesANewDatasetAndHandsItToTheReceiver) {
  auto source = makeDataset(dir, 2, 1000);
  source->getTrialqv(1);  // the current trial is not the first
  // A trigger at sample 300 (300 ms at 1000 Hz) of trial 1.
  source->getTrigManager()->addTrigger(5, 0, 0, 0);
  MarkTrigClass* mark = new MarkTrigClass;
  mark->trial = 1;
  mark->ptBegin = mark->ptEnd = 300;
  mark->timeBegin = mark->timeEnd = 300.0;
  source->getTrigManager()->markerAt(0)->m_arrMarkPts.Add(mark);
  open(source.get());
  setChecked(dlg, D::IDC_AVERAGING, 0);
  typeInto(dlg, D::IDC_RATIO, "3");
  clickButton(dlg, IDOK);

  EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
  EXPECT_EQ(Documents::provided, 1);
  ASSERT_EQ(Documents::received.size(), 1u);
  EXPECT_EQ(dlg.m_arrHandOver.GetSize(), 0);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(caption(), CString("Re-sampling to a New MEG dataset has been done!"));

  CMEGDataqv& made = *Documents::received[0];
  EXPECT_EQ(made.getDocument(), &doc);
  EXPECT_EQ(made.getProcessing(), 0);
  const CMEGRecordInfoqvProqv& info = *made.getMEGRecordInfoqv();
  EXPECT_EQ(info.samplesPerTrial, 334);
  EXPECT_EQ(info.orgSamplesPerTrial, 334);
  EXPECT_DOUBLE_EQ(info.sampleRate, 1000.0 / 3);
  EXPECT_DOUBLE_EQ(info.orgSampleRate, 1000.0 / 3);
  EXPECT_EQ(info.preTrigPts, 16);
  EXPECT_EQ(info.orgPreTrigPts, 16);
  EXPECT_EQ(info.resampleRatio, 1);
  EXPECT_EQ(info.resampleByAveraging, 0);
  // The trigger comes along at its place in the new samples; the source's stays.
  ASSERT_EQ(made.getTrigManager()->getTotalMarkqv(), 1);
  ASSERT_EQ(made.getTrigManager()->markerAt(0)->getTotalTrgMrkPts(), 1);
  EXPECT_EQ(made.getTrigManager()->markerAt(0)->pointAt(0)->ptBegin, 100);
  EXPECT_EQ(made.getTrigManager()->markerAt(0)->pointAt(0)->timeBegin, 300.0);
  EXPECT_EQ(source->getTrigManager()->markerAt(0)->pointAt(0)->ptBegin, 300);
  ASSERT_EQ(made.getTotalTrial(), 2);
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(t);
    CMDTrialqv* trial = made.getTrialqv(t);
    ASSERT_NE(trial, nullptr);
    CString name;
    name.Format("T%dReSampl", t);
    EXPECT_EQ(trial->getTrialName(), name);
    EXPECT_EQ(trial->getTrialIdentity().origin, 1);
    EXPECT_EQ(made.getTrialFilePath(t), dir.file("Resampled" + name.toUtf8() + ".trl"));
    ASSERT_EQ(trial->getTotalChannel(), 2);
    const CMDChannelqv* ch = trial->getChannel(1);
    ASSERT_EQ(ch->sampleCount, 334);
    ASSERT_EQ(ch->getBkDataSample(), 334);
    EXPECT_EQ(ch->samples[1], -rawValue(t, 1, 3));
    EXPECT_EQ(ch->samples[333], -rawValue(t, 1, 999));
    EXPECT_EQ(ch->getBkData()[1], rawValue(t, 1, 3));
    EXPECT_EQ(ch->getBkData()[333], rawValue(t, 1, 999));
  }
  // The source keeps its data and its current trial; Apply stored only averaging and ratio.
  EXPECT_EQ(source->getCurrentTrialIndx(), 1);
  EXPECT_EQ(source->getProcessing(), 0);
  EXPECT_EQ(source->getMEGRecordInfoqv()->resampleRatio, 3);
  EXPECT_EQ(source->getMEGRecordInfoqv()->samplesPerTrial, 1000);
  EXPECT_DOUBLE_EQ(source->getMEGRecordInfoqv()->sampleRate, 1000.0);
  EXPECT_EQ(source->getTrialqv(0)->getChannel(0)->sampleCount, 1000);
}

TEST_F(Resampling, TrialsOfOneNameGetFilesOfTheirOwn) {
  auto source = makeDataset(dir, 3, 100);
  for (int t = 0; t < 3; ++t) {
    CMDTrialqv* trial = source->getTrialqv(t);
    CTrialIdentity identity = trial->getTrialIdentity();
    identity.name = "Epoch";
    trial->setTrialIdentity(identity);
  }
  open(source.get());
  setChecked(dlg, D::IDC_AVERAGING, 0);
  typeInto(dlg, D::IDC_RATIO, "2");
  clickButton(dlg, IDOK);
  ASSERT_EQ(Documents::received.size(), 1u);
  CMEGDataqv& made = *Documents::received[0];
  ASSERT_EQ(made.getTotalTrial(), 3);
  // The first keeps the plain name; the repeated ones add their trial index.
  EXPECT_EQ(made.getTrialFilePath(0), dir.file("ResampledEpochReSampl.trl"));
  EXPECT_EQ(made.getTrialFilePath(1), dir.file("ResampledEpochReSampl1.trl"));
  EXPECT_EQ(made.getTrialFilePath(2), dir.file("ResampledEpochReSampl2.trl"));
  // Each trial, read back from its own file, holds its own samples.
  for (int t : {2, 0, 1}) {
    SCOPED_TRACE(t);
    CMDTrialqv* trial = made.getTrialqv(t);
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(trial->getTrialName(), CString("EpochReSampl"));
    EXPECT_EQ(trial->getChannel(0)->getBkData()[1], rawValue(t, 0, 2));
  }
}

TEST_F(Resampling, NewSamplesByRatioAndAveraging) {
  struct Case {
    INT64 ratio;
    bool average;
    INT64 length;
    std::vector<double> head;  // the first new raw samples, channel 0 of trial 0
    double last;
  } cases[] = {
      // One value a block of the ratio, as the in-place re-sampling (and numpy's x[::ratio])
      // makes them: no value is invented past the last block.
      {1, false, 1000, {0, 1, 2}, 999},
      {2, false, 500, {0, 2, 4}, 998},
      {2, true, 500, {0.5, 2.5, 4.5}, 998.5},
      {3, true, 334, {1, 4, 7}, 999},  // the last block runs past the end
      {4, true, 250, {1.5, 5.5, 9.5}, 997.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << " averaging " << c.average);
    Documents::received.clear();
    auto source = makeDataset(dir, 1, 1000);
    D one;
    ASSERT_TRUE(one.Create(D::IDD));
    one.m_pMEGData = source.get();
    one.m_pfnDocumentProvider = &Documents::provide;
    one.m_pfnDatasetReceiver = &Documents::receive;
    one.updateResampleInfo();
    CString ratio;
    ratio.Format("%I64d", c.ratio);
    typeInto(one, D::IDC_RATIO, ratio);
    setChecked(one, D::IDC_AVERAGING, c.average ? 1 : 0);
    clickButton(one, IDOK);
    ASSERT_EQ(Documents::received.size(), 1u);
    CMEGDataqv& made = *Documents::received[0];
    EXPECT_EQ(made.getMEGRecordInfoqv()->resampleByAveraging, c.average ? 1 : 0);
    const CMDChannelqv* ch = made.getTrialqv(0)->getChannel(0);
    ASSERT_EQ(ch->getBkDataSample(), c.length);
    ASSERT_EQ(ch->sampleCount, c.length);
    EXPECT_EQ(valuesOf(ch->getBkData(), 3), c.head);
    EXPECT_EQ(valuesOf(ch->samples, 3), c.head);
    EXPECT_DOUBLE_EQ(ch->getBkData()[c.length - 1], c.last);
    // The dataset re-sampled in place has the same samples, and its record the same length.
    testsupport::TempDir other;
    auto inPlace = makeDataset(other, 1, 1000);
    ASSERT_EQ(inPlace->reSampleData(c.average, c.ratio, true), 1);
    const CMDChannelqv* same = inPlace->getTrialqv(0)->getChannel(0);
    ASSERT_EQ(same->sampleCount, c.length);
    EXPECT_EQ(valuesOf(same->samples, c.length), valuesOf(ch->getBkData(), c.length));
    EXPECT_EQ(inPlace->getMEGRecordInfoqv()->samplesPerTrial, c.length);
    EXPECT_EQ(made.getMEGRecordInfoqv()->samplesPerTrial, c.length);
  }
}

TEST_F(Resampling, OnlyTheCurrentTrialWhenAllTrialsIsClear) {
  auto source = makeDataset(dir, 3, 100);
  source->getTrialqv(2);
  open(source.get());
  setChecked(dlg, D::IDC_ALL_TRIALS, 0);
  setChecked(dlg, D::IDC_AVERAGING, 0);
  typeInto(dlg, D::IDC_RATIO, "2");
  clickButton(dlg, IDOK);
  ASSERT_EQ(Documents::received.size(), 1u);
  CMEGDataqv& made = *Documents::received[0];
  ASSERT_EQ(made.getTotalTrial(), 1);
  EXPECT_EQ(made.getTrialqv(0)->getTrialName(), CString("T2ReSampl"));
  EXPECT_EQ(made.getTrialqv(0)->getChannel(0)->getBkData()[1], rawValue(2, 0, 2));
}

TEST_F(Resampling, ARatioOfHalfTheSamplesIsRefused) {
  auto source = makeDataset(dir, 1, 10);
  open(source.get());
  typeInto(dlg, D::IDC_RATIO, "5");
  clickButton(dlg, IDOK);
  EXPECT_EQ(boxes.texts(),
            std::vector<CString>{"Re-sampling factor (5) cannot be larger than half of the sampling rate (5)"});
  EXPECT_EQ(Documents::provided, 0);
  EXPECT_TRUE(Documents::received.empty());
  boxes.clear();
  dlg.ShowWindow(SW_SHOW);
  typeInto(dlg, D::IDC_RATIO, "4");
  clickButton(dlg, IDOK);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(Documents::received.size(), 1u);
  EXPECT_EQ(Documents::received[0]->getMEGRecordInfoqv()->samplesPerTrial, 3);
}

TEST_F(Resampling, WithoutDocumentFunctionsOrADocumentNothingIsMade) {
  auto source = makeDataset(dir, 1, 100);
  open(source.get(), false);
  clickButton(dlg, IDOK);
  EXPECT_EQ(Documents::provided, 0);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(caption(), CString("Re-sampling to a New MEG dataset has been done!"));

  dlg.m_pfnDocumentProvider = &Documents::provide;
  dlg.m_pfnDatasetReceiver = &Documents::receive;
  Documents::document = nullptr;
  dlg.ShowWindow(SW_SHOW);
  clickButton(dlg, IDOK);
  EXPECT_EQ(Documents::provided, 1);
  EXPECT_TRUE(Documents::received.empty());
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Resampling, DatasetsTheReceiverLeavesAreNotKeptByTheDialog) {
  auto source = makeDataset(dir, 1, 100);
  open(source.get());
  Documents::takeDatasets = false;
  clickButton(dlg, IDOK);
  // The dataset the receiver did not take is deleted (the leak checker of a sanitiser build
  // would show it otherwise) and the list is empty for the next Apply.
  EXPECT_EQ(dlg.m_arrHandOver.GetSize(), 0);
  EXPECT_TRUE(Documents::received.empty());
}

TEST_F(Resampling, ApplyInPlaceRunsOnTheWorkerAndReportsWhenDone) {
  auto source = makeDataset(dir, 2, 1000);
  open(source.get());
  setChecked(dlg, D::IDC_MAKE_NEW, 0);
  setChecked(dlg, D::IDC_AVERAGING, 1);
  typeInto(dlg, D::IDC_RATIO, "4");
  clickButton(dlg, IDOK);
  // The buttons are off from the start, so a second Apply cannot start a second worker.
  EXPECT_FALSE(afxui::input::isEnabled(dlg, IDOK));
  EXPECT_FALSE(afxui::input::isEnabled(dlg, IDCANCEL));
  ASSERT_TRUE(waitForWorker());
  EXPECT_TRUE(afxui::input::isEnabled(dlg, IDOK));
  EXPECT_TRUE(afxui::input::isEnabled(dlg, IDCANCEL));
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(Documents::provided, 0);
  EXPECT_EQ(source->getProcessing(), 0);
  EXPECT_EQ(source->getDisplaySettings().waves.rebuildFastDraw, 1);
  const CMEGRecordInfoqvProqv& info = *source->getMEGRecordInfoqv();
  EXPECT_EQ(info.resampleRatio, 4);
  EXPECT_EQ(info.resampleByAveraging, 1);
  EXPECT_DOUBLE_EQ(info.sampleRate, 250.0);
  EXPECT_EQ(info.orgSamplesPerTrial, 1000);
  for (int t = 0; t < 2; ++t) {
    const CMDChannelqv* ch = source->getTrialqv(t)->getChannel(0);
    EXPECT_EQ(ch->sampleCount, info.samplesPerTrial) << t;
    EXPECT_DOUBLE_EQ(ch->samples[1], rawValue(t, 0, 0) + 5.5) << t;  // mean of raw 4..7
    EXPECT_EQ(ch->getBkDataSample(), 1000) << t;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Resampling, TheWorkerMarksTheDatasetAndReportsAlsoARefusal) {
  auto source = makeDataset(dir, 1, 1000);
  open(source.get());
  setChecked(dlg, D::IDC_MAKE_NEW, 0);
  typeInto(dlg, D::IDC_RATIO, "600");
  // The refusal is shown while the worker runs: the dataset is marked then.
  std::vector<std::pair<CString, int>> shown;
  CMEGDataqv* data = source.get();
  AfxMessageBoxHandler previous = AfxSetMessageBoxHandler([&shown, data](const CString& text, UINT) {
    shown.emplace_back(text, data->getProcessing());
    return IDOK;
  });
  clickButton(dlg, IDOK);
  // A refused run is not reported as done: the caption goes back to the dialog's own.
  const bool done = waitForWorker("Re-sampling All Data");
  AfxSetMessageBoxHandler(previous);
  ASSERT_TRUE(done);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, CString("Re-sampling factor (600) cannot be larger than half of the sampling rate (500)"));
  EXPECT_EQ(shown[0].second, 1);
  EXPECT_EQ(source->getProcessing(), 0);
  EXPECT_EQ(source->getTrialqv(0)->getChannel(0)->sampleCount, 1000);
  EXPECT_TRUE(afxui::input::isEnabled(dlg, IDOK));
}

TEST_F(Resampling, ADialogDeletedWhileItsWorkerRunsWaitsForIt) {
  auto source = makeDataset(dir, 4, 20000);
  auto own = std::make_unique<D>();
  ASSERT_TRUE(own->Create(D::IDD));
  own->m_pMEGData = source.get();
  own->updateResampleInfo();
  own->m_nMakeNewDataset = 0;
  own->m_nRatio = 2;
  own->UpdateData(FALSE);
  clickButton(*own, IDOK);
  own.reset();
  EXPECT_EQ(source->getProcessing(), 0);
  EXPECT_EQ(source->getMEGRecordInfoqv()->samplesPerTrial, source->getTrialqv(0)->getChannel(0)->sampleCount);
}

TEST_F(Resampling, PreTriggerAndRateCorrections) {
  auto source = makeDataset(dir, 1, 1000);
  open(source.get());
  CMEGRecordInfoqvProqv& info = *source->getMEGRecordInfoqv();
  struct PtCase {
    const char* typed;
    const char* message;  // empty: accepted
  } pts[] = {
      {"1000", "Pre-Trigger points (1000) should be smaller than sample (1000)"},
      {"-1", "Pre-Trigger points (-1) should be larger than 0"},
      {"0", ""},
  };
  for (const PtCase& c : pts) {
    boxes.clear();
    info.preTrigPts = info.orgPreTrigPts = 50;
    boxes.answer(IDYES);
    typeInto(dlg, D::IDC_PRE_TRIG, c.typed);
    clickButton(dlg, D::IDC_SET_NEW_PT);
    ASSERT_EQ(boxes.count(), 1u) << c.typed;
    if (*c.message) {
      EXPECT_EQ(boxes.last(), CString(c.message));
      EXPECT_EQ(info.preTrigPts, 50);
    } else {
      EXPECT_EQ(boxes.last(), CString("Set Pre-trigger sample permanently? "));
      EXPECT_EQ(info.preTrigPts, 0);
      EXPECT_EQ(info.orgPreTrigPts, 0);
    }
  }
  // No keeps the recorded value.
  boxes.clear();
  boxes.answer(IDNO);
  typeInto(dlg, D::IDC_PRE_TRIG, "20");
  clickButton(dlg, D::IDC_SET_NEW_PT);
  EXPECT_EQ(info.preTrigPts, 20);
  EXPECT_EQ(info.orgPreTrigPts, 0);

  // Load Old PT keeps the recorded points inside the trial.
  info.orgPreTrigPts = 5000;
  clickButton(dlg, D::IDC_LOAD_OLD_PT);
  EXPECT_EQ(info.preTrigPts, 999);
  EXPECT_EQ(textOf(dlg, D::IDC_PRE_TRIG), CString("999"));

  struct SrCase {
    const char* typed;
    const char* message;
  } rates[] = {
      {"0", "Sampling rate (0.000000) should be larger than 0"},
      {"-2", "Sampling rate (-2.000000) should be larger than 0"},
      {"1e39",
       "Sampling rate (999999999999999939709166371603178586112.000000) should be smaller than sample "
       "(340282346638528859811704183484516925440.000000)"},
  };
  for (const SrCase& c : rates) {
    boxes.clear();
    typeInto(dlg, D::IDC_SAMPLE_RATE, c.typed);
    clickButton(dlg, D::IDC_SET_NEW_SR);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{c.message}) << c.typed;
    EXPECT_DOUBLE_EQ(info.sampleRate, 1000.0);
  }
  boxes.clear();
  boxes.answer(IDYES);
  typeInto(dlg, D::IDC_SAMPLE_RATE, "1200");
  clickButton(dlg, D::IDC_SET_NEW_SR);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Set sampling rate permanently? "});
  EXPECT_DOUBLE_EQ(info.sampleRate, 1200.0);
  EXPECT_DOUBLE_EQ(info.orgSampleRate, 1200.0);
  info.orgSampleRate = 1000.0;
  clickButton(dlg, D::IDC_LOAD_OLD_SR);
  EXPECT_DOUBLE_EQ(info.sampleRate, 1000.0);
  EXPECT_EQ(textOf(dlg, D::IDC_SAMPLE_RATE), CString("1000"));
}

TEST_F(Resampling, ExitEscapeAndTheCloseBoxOnlyHide) {
  auto source = makeDataset(dir, 1, 100);
  open(source.get());
  using Close = bool (*)(CWnd&);
  const Close ways[] = {
      [](CWnd& w) { testsupport::clickButton(w, IDCANCEL); return true; },
      [](CWnd& w) { return afxui::input::pressEscape(w); },
      [](CWnd& w) { return afxui::input::closeBox(w); },
  };
  for (Close close : ways) {
    dlg.ShowWindow(SW_SHOW);
    typeInto(dlg, D::IDC_PRE_TRIG, "7");
    ASSERT_TRUE(close(dlg));
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    EXPECT_EQ(dlg.m_nPreTrigPts, 7);  // the controls were read
  }
  EXPECT_EQ(source->getMEGRecordInfoqv()->preTrigPts, 50);
  EXPECT_EQ(Documents::provided, 0);

  // A field that does not parse is reported, and Exit still hides the dialog.
  dlg.ShowWindow(SW_SHOW);
  typeInto(dlg, D::IDC_SAMPLE_RATE, "1,5");
  boxes.clear();
  clickButton(dlg, IDCANCEL);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Please enter a number."});
  EXPECT_FALSE(dlg.IsWindowVisible());
}

// Memory running out at any point of the copy: no crash, the source stays as it was and marked
// free again, and a dataset handed over holds only whole trials at the new rate.
TEST_F(Resampling, MemoryRunningOutNeverHandsOverAPartlyBuiltDataset) {
  for (int skip = 0;; ++skip) {
    SCOPED_TRACE(skip);
    Documents::received.clear();
    auto source = makeDataset(dir, 2, 300);
    D one;
    ASSERT_TRUE(one.Create(D::IDD));
    one.m_pMEGData = source.get();
    one.m_pfnDocumentProvider = &Documents::provide;
    one.m_pfnDatasetReceiver = &Documents::receive;
    one.updateResampleInfo();
    one.m_nRatio = 3;
    one.UpdateData(FALSE);
    bool happened = false;
    {
      allocfail::FailNothrowAllocation failure(skip);
      clickButton(one, IDOK);
      happened = failure.happened();
    }
    EXPECT_EQ(source->getProcessing(), 0);
    EXPECT_EQ(source->getMEGRecordInfoqv()->samplesPerTrial, 300);
    ASSERT_LE(Documents::received.size(), 1u);
    if (!Documents::received.empty()) {
      CMEGDataqv& made = *Documents::received[0];
      EXPECT_EQ(made.getProcessing(), 0);
      for (int t = 0; t < made.getTotalTrial(); ++t) {
        CMDTrialqv* trial = made.getTrialqv(t);
        if (!trial) continue;  // a trial file that could not be read back now
        ASSERT_EQ(trial->getTotalChannel(), 2);
        for (int c = 0; c < 2; ++c) {
          EXPECT_EQ(trial->getChannel(c)->sampleCount, 100);
          EXPECT_EQ(trial->getChannel(c)->getBkDataSample(), 100);
        }
      }
    }
    if (!happened) {
      EXPECT_EQ(Documents::received.size(), 1u);
      break;
    }
  }
}
