// Cutting a dataset into trials: windows around marks with the mark at index pre, whole fixed
// windows as MNE-Python cuts them, names, record information, refusals and the hand-over.
#include "analysis/data_process/DlgCutData2Trials.h"

#include "afxui/Document.h"
#include "analysis/data_process/tests/ProcessFixtures.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace proctest;
using D = CDlgCutData2Trials;
using testsupport::clickButton;
using testsupport::MessageBoxRecorder;
using testsupport::typeInto;

std::string u8(const CString& s) { return s.toUtf8(); }

// Every value depends on both channel and sample, so a sample taken from the wrong place shows up.
// golden(1, 1) is (7919 + 104729 + 1) % 2003 - 1001 = 481 - 1001 = -520, over 997. The reference
// file is compared with these values bit for bit, so a change to this formula needs new reference
// data.
double golden(int c, INT64 n) {
  return static_cast<double>((c * 7919LL + n * 104729LL + (c * n) % 97) % 2003 - 1001) / 997.0;
}

// Stands in for the application's document creation and dataset hand-over. The members are static
// because the dialog takes plain function pointers, so received outlives a single test and has to
// be emptied between tests.
struct Documents {
  static inline CDocument* document = nullptr;
  static inline std::vector<std::unique_ptr<CMEGDataqv>> received;
  static CDocument* make() { return document; }
  // Takes ownership of each dataset from the untyped pointer array, then empties the array so that
  // no second holder of the same pointers remains. Datasets are appended to received: two cuts
  // without a clear in between leave both there.
  static int take(CPtrArray* datasets, CDocument*) {
    for (INT_PTR i = 0; i < datasets->GetSize(); ++i) received.emplace_back(static_cast<CMEGDataqv*>(datasets->GetAt(i)));
    datasets->RemoveAll();
    return 0;
  }
};

class CutData : public ::testing::Test {
 protected:
  // Keeps ownership of the source in the fixture and gives the list only a raw pointer. The hooks
  // are set before any button can be clicked, and the marker lists are filled last, once the
  // dialog's window exists and its dataset list is set. Marks added later need another
  // fillMarkerLists call.
  void open(std::unique_ptr<CMEGDataqv> data) {
    source = std::move(data);
    source->setSessionName("src");
    doc.SetPathName(dir.file("Cut.msi"));
    Documents::document = &doc;
    Documents::received.clear();
    list.addNewData(source.get());
    list.setCurrentSession(0);
    ASSERT_TRUE(dlg.Create(D::IDD));
    dlg.datasetList = &list;
    dlg.newDocument = &Documents::make;
    dlg.handOver = &Documents::take;
    dlg.ShowWindow(SW_SHOW);
    dlg.fillMarkerLists();
  }
  // The list only borrows the source, so its pointer is dropped here before the fixture's members
  // are destroyed. The received datasets go while the document still exists.
  void TearDown() override {
    list.m_arrDataset.RemoveAll();
    Documents::received.clear();
  }
  // Each point is a pair of trial and sample, with the mark beginning and ending on that same
  // sample. The trigger value 5 is what the cut dataset later reports as averageTrigValue. The new
  // class is handed to the source's trigger manager and is not deleted here.
  CMarkerDataqv* addTriggers(const std::vector<std::pair<int, INT64>>& points, const char* name = "stim") {
    auto* cls = new CMarkerDataqv;
    cls->m_strName = name;
    cls->m_dSampleRate = 1000;
    cls->m_nTrigValue = 5;
    for (const auto& [t, s] : points) cls->addClassifyTrial(t, 0, s, s, 1000, 0);
    source->getTrigManager()->addMarker(cls);
    return cls;
  }
  // Copies the samples out, so the result can be compared as a whole with an expected vector,
  // length included.
  std::vector<double> channel(CMEGDataqv& d, int trial, int c) {
    CMDTrialqv* t = d.getTrialqv(trial);
    const CMDChannelqv* ch = t->getChannel(c);
    return std::vector<double>(ch->getDataWave(), ch->getDataWave() + ch->getTotalSample());
  }
  testsupport::TempDir dir;
  CDocument doc;
  std::unique_ptr<CMEGDataqv> source;
  CArrayMEDataSetqv list;
  D dlg;
};

TEST_F(CutData, AroundMarksTheMarkSitsAtIndexPre) {
  open(makeDataset(1, {kMeg, kEeg}, 400, 1000, 0, [](int, int c, INT64 i) { return 1000.0 * c + i; }));
  // With pre 3 and post 2 the window of mark 100 runs from 97 to 101, the mark at index 3. Mark 1
  // would start at sample -2: indices 0 and 1 lie before the recording and stay 0, while the third
  // 0 is the real value of sample 0, followed by 1 and 2.
  addTriggers({{0, 100}, {0, 1}});
  dlg.fillMarkerLists();
  typeInto(dlg, D::IDC_PRE, "3");
  typeInto(dlg, D::IDC_POST, "2");
  typeInto(dlg, D::IDC_NAME, "epochs");
  clickButton(dlg, D::IDC_CUT_TRIGGERS);
  ASSERT_EQ(Documents::received.size(), 1u);
  CMEGDataqv& cut = *Documents::received[0];
  ASSERT_EQ(cut.getTotalTrial(), 2);
  EXPECT_EQ(channel(cut, 0, 0), (std::vector<double>{97, 98, 99, 100, 101}));
  EXPECT_EQ(channel(cut, 0, 1), (std::vector<double>{1097, 1098, 1099, 1100, 1101}));
  // Near the start the samples before the recording stay 0.
  EXPECT_EQ(channel(cut, 1, 0), (std::vector<double>{0, 0, 0, 1, 2}));
  // Cut trials are named after the mark class with a count from 1, so the trial at index 1 is
  // "stim2".
  EXPECT_EQ(u8(cut.getTrialqv(1)->getTrialName()), "stim2");
  EXPECT_EQ(u8(cut.getSessionName()), "epochs");
  const CMEGRecordInfoqvProqv& info = *cut.getMEGRecordInfoqv();
  EXPECT_EQ(info.samplesPerTrial, 5);
  EXPECT_EQ(info.preTrigPts, 3);
  EXPECT_EQ(info.trials, 2);
  EXPECT_EQ(info.averageTrigValue, 5);
  // The cut has given the source's processing flag back, so another run can start on it.
  EXPECT_EQ(source->getProcessing(), 0);
}

TEST_F(CutData, WindowsRefusedBeforeAnythingIsMade) {
  open(makeDataset(1, {kMeg}, 400, 1000, 0, [](int, int, INT64 i) { return 1.0 * i; }));
  addTriggers({{0, 100}});
  dlg.fillMarkerLists();
  MessageBoxRecorder boxes;
  // A window of 1 + 1 = 2 points fails the minimum of 3. In the second case 4 + 0 = 4 passes that
  // check and is refused only for having no point from the mark onwards.
  struct Case {
    const char* pre;
    const char* post;
    const char* message;
  } cases[] = {{"1", "1", "It seems the sum of pre- and post-trigger/marker/class data points is too small (< 3)?!"},
               {"4", "0", "Post-trigger/marker/class data points must be >= 1 !"}};
  for (const Case& c : cases) {
    typeInto(dlg, D::IDC_PRE, c.pre);
    typeInto(dlg, D::IDC_POST, c.post);
    clickButton(dlg, D::IDC_CUT_TRIGGERS);
    ASSERT_GE(boxes.count(), 2u);
    // Each refusal shows two boxes, the reason and then the general "No trial" message, so the
    // reason is the last but one. The recorder lives across all cases, which is why the index
    // counts back from the end.
    EXPECT_EQ(u8(boxes.texts()[boxes.count() - 2]), c.message);
    EXPECT_EQ(u8(boxes.last()), "No trial could be cut from the data!");
    EXPECT_TRUE(Documents::received.empty()) << "no empty dataset is handed over";
  }
  const struct {
    const char* size;
    // The two limits have separate messages: a negative size is told to be >= 0, and zero, which
    // passes that check, is told to be > 0.
    const char* message;
  } windows[] = {{"-5", "Time Window (or New Trial data points) must be >= 0 !"},
                 {"0", "Time Window (or New Trial data points) must be > 0 !"}};
  for (const auto& w : windows) {
    typeInto(dlg, D::IDC_NEW_SIZE, w.size);
    clickButton(dlg, D::IDC_CUT_WINDOW);
    ASSERT_GE(boxes.count(), 2u);
    EXPECT_EQ(u8(boxes.texts()[boxes.count() - 2]), w.message) << w.size;
    EXPECT_TRUE(Documents::received.empty());
  }
}

// 306 channels of 2600 samples cut into windows of 250: as mne.make_fixed_length_epochs cuts
// them, whole windows only.
TEST_F(CutData, FixedWindowsAsMneCutsThem) {
  std::ifstream in(std::string(SORAVEX_PROCESS_REFERENCE_DIR) + "/fixed_epochs.f64", std::ios::binary);
  std::vector<double> want;
  // Reads raw doubles until the first incomplete read. A file that is absent or cut short leaves
  // too few values, which the size check below turns into a failure before anything is indexed.
  for (double x; in.read(reinterpret_cast<char*>(&x), sizeof x);) want.push_back(x);
  ASSERT_EQ(want.size(), 4u * 10u * 250u) << "made by scripts/make_processing_goldens.py";
  open(makeDataset(1, std::vector<unsigned>(306, kMeg), 2600, 1000, 0, [](int, int c, INT64 i) { return golden(c, i); }));
  typeInto(dlg, D::IDC_NEW_SIZE, "250");
  // Typing the size updates the count at once: 2600 / 250 gives 10 whole windows, and the last 100
  // samples are left over.
  EXPECT_EQ(dlg.newTrialCount, 10);
  clickButton(dlg, D::IDC_CUT_WINDOW);
  ASSERT_EQ(Documents::received.size(), 1u);
  CMEGDataqv& cut = *Documents::received[0];
  ASSERT_EQ(cut.getTotalTrial(), 10) << "the partial window at the end is not made";
  EXPECT_EQ(cut.getMEGRecordInfoqv()->samplesPerTrial, 250);
  EXPECT_EQ(cut.getMEGRecordInfoqv()->preTrigPts, 0);
  // These channels and their order must match the reference file, which is laid out by channel,
  // then window, then sample. For k = 1, e = 2, j = 0 the index is (1 * 10 + 2) * 250 = 3000, the
  // start of the third window of channel 101, which is source sample 500.
  const int picked[] = {0, 101, 202, 305};
  for (int e = 0; e < 10; ++e) {
    for (int k = 0; k < 4; ++k) {
      const std::vector<double> got = channel(cut, e, picked[k]);
      ASSERT_EQ(got.size(), 250u);
      // Exact equality is meant: cutting copies samples and does no arithmetic on them.
      for (int j = 0; j < 250; ++j) ASSERT_EQ(got[j], want[(k * 10 + e) * 250 + j]) << e << "," << picked[k] << "," << j;
    }
  }
  EXPECT_EQ(u8(cut.getTrialqv(0)->getTrialName()), "CutTrial1");
}

// A trial shorter than one window asks whether to go on: Yes cuts the one window of what it has
// (the rest zeros), No skips it; the other trials are cut either way.
TEST_F(CutData, AShortTrialIsCutOnlyWhenTheUserSaysSo) {
  open(makeDataset(2, {kMeg, kEeg}, 250, 1000, 0, [](int t, int c, INT64 i) { return 10000.0 * t + 1000.0 * c + i; }));
  // Trial 1 is cut down from 250 to 60 samples and refilled by the same formula, so each value
  // still tells its trial, channel and sample.
  CMDTrialqv* shortTrial = source->getMDTrial(1);
  for (int c = 0; c < shortTrial->getTotalChannel(); ++c) {
    CMDChannelqv* ch = shortTrial->getChannel(c);
    ASSERT_TRUE(ch->initData(60, true));
    for (INT64 i = 0; i < 60; ++i) ch->getDataWave()[i] = 10000.0 + 1000.0 * c + i;
  }
  clickButton(dlg, D::IDC_CURRENT_ONLY);  // all trials
  typeInto(dlg, D::IDC_NEW_SIZE, "100");
  // The question counts trials from 0, unlike the names of the cut trials, which count from 1.
  const std::string question = "The current trial 1 (" + u8(shortTrial->getTrialName()) +
                               ") does not have enough data points for Cut! Continue?";
  // Trial 0 gives 250 / 100 = 2 windows under both answers; Yes adds the padded one from trial 1.
  struct Case {
    int answer;
    int trials;
  } cases[] = {{IDYES, 3}, {IDNO, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The hand-over appends, so the result of the previous answer has to go before the next cut.
    Documents::received.clear();
    MessageBoxRecorder boxes;
    boxes.answer(c.answer);
    clickButton(dlg, D::IDC_CUT_WINDOW);
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(u8(boxes.texts()[0]), question);
    ASSERT_EQ(Documents::received.size(), 1u);
    CMEGDataqv& cut = *Documents::received[0];
    ASSERT_EQ(cut.getTotalTrial(), c.trials) << "two whole windows of trial 0, the last 50 samples not cut";
    // Cut trial 1 is the second window of trial 0, so its channel 1 starts at 1000 * 1 + 100.
    EXPECT_EQ(channel(cut, 1, 1)[0], 1100.0);
    // After No there is no cut trial 2 to look at.
    if (c.answer != IDYES) continue;
    std::vector<double> want(100, 0.0);
    // 11000 is 10000 for trial 1 plus 1000 for channel 1. The remaining 40 values keep the 0 from
    // the vector's construction.
    for (int i = 0; i < 60; ++i) want[static_cast<size_t>(i)] = 11000.0 + i;
    EXPECT_EQ(channel(cut, 2, 1), want);
    EXPECT_EQ(u8(cut.getTrialqv(2)->getTrialName()), "CutTrial3");
  }
}

// The trigger marks the cut dataset takes over from the source follow their samples into the
// trials cut around them: each at its place in every cut trial that holds it (overlapping
// windows share a mark), with its time from the new trial's pre-trigger point; a mark outside
// every cut trial goes. The same for fixed windows, and for the recorded triggers.
TEST_F(CutData, MarksFollowTheirSamplesIntoTheCutTrials) {
  open(makeDataset(2, {kMeg}, 400, 1000, 0, [](int t, int, INT64 i) { return 1000.0 * t + i; }));
  addTriggers({{0, 100}, {0, 104}, {1, 50}});
  addTriggers({{0, 102}, {0, 300}, {1, 52}, {1, 399}}, "other");
  auto* recorded = new CMarkerDataqv;
  recorded->m_strName = "recorded";
  // The recorded mark spans samples 53 to 57 of trial 1, so its end falls outside the window 45 to
  // 54 cut around mark 50.
  recorded->addClassifyTrial(1, 0, 53, 57, 1000, 0);
  source->getTrigRecordManager()->addMarker(recorded);
  dlg.fillMarkerLists();
  testsupport::chooseItem(dlg, D::IDC_TRIGGERS, 0);
  typeInto(dlg, D::IDC_PRE, "5");
  typeInto(dlg, D::IDC_POST, "5");
  clickButton(dlg, D::IDC_CUT_TRIGGERS);
  ASSERT_EQ(Documents::received.size(), 1u);
  CMEGDataqv& cut = *Documents::received[0];
  ASSERT_EQ(cut.getTotalTrial(), 3);  // around 100 and 104 of trial 0, 50 of trial 1
  using Points = std::vector<std::pair<int, INT64>>;
  // A null class gives an empty list, so a class that was not carried over shows as a mismatch
  // instead of a crash.
  auto points = [](CMarkerDataqv* cls) {
    Points out;
    for (INT64 i = 0; cls && i < cls->getTotalTrgMrkPts(); ++i) out.emplace_back(cls->pointAt(i)->trial, cls->pointAt(i)->ptBegin);
    return out;
  };
  CMarkerManagerqv* triggers = cut.getTrigManager();
  ASSERT_EQ(triggers->getTotalMarkqv(), 2);
  // The windows are 95 to 104 and 99 to 108 of trial 0 and 45 to 54 of trial 1. Mark 104 is
  // therefore at 104 - 95 = 9 in the first and at 104 - 99 = 5 in the second.
  EXPECT_EQ(points(triggers->getMarker(0, false)), (Points{{0, 5}, {0, 9}, {1, 1}, {1, 5}, {2, 5}}));
  // Mark 102 appears in both overlapping windows, at 7 and 3, and 52 at 7 in the third. Marks 300
  // and 399 lie in no window and are gone.
  EXPECT_EQ(points(triggers->getMarker(1, false)), (Points{{0, 7}, {1, 3}, {2, 7}}));
  const MarkTrigClass* second = triggers->getMarker(0, false)->pointAt(1);
  EXPECT_DOUBLE_EQ(second->timeBegin, 4.0);  // 9 samples at 1 kHz, 5 of them before the mark
  CMarkerDataqv* kept = cut.getTrigRecordManager()->getMarker(0, false);
  ASSERT_EQ(points(kept), (Points{{2, 8}}));
  EXPECT_EQ(kept->pointAt(0)->ptEnd, 9);  // its end held within the trial

  // Fixed windows of 100 over both trials: windows 0 to 3 from trial 0, 4 to 7 from trial 1.
  Documents::received.clear();
  // The clear above destroyed the first cut dataset, so the reference cut must not be used from
  // here on.
  testsupport::setChecked(dlg, D::IDC_CURRENT_ONLY, 0);
  typeInto(dlg, D::IDC_NEW_SIZE, "100");
  clickButton(dlg, D::IDC_CUT_WINDOW);
  ASSERT_EQ(Documents::received.size(), 1u);
  CMEGDataqv& windows = *Documents::received[0];
  ASSERT_EQ(windows.getTotalTrial(), 8);
  // A mark at sample s of trial t goes to window 4 * t + s / 100, at position s % 100: sample 104
  // of trial 0 lands in window 1 at 4, sample 50 of trial 1 in window 4 at 50.
  EXPECT_EQ(points(windows.getTrigManager()->getMarker(0, false)), (Points{{1, 0}, {1, 4}, {4, 50}}));
  // Sample 300 is the first of window 3 and sample 399 of trial 1 the last of window 7, so both
  // window edges are covered.
  EXPECT_EQ(points(windows.getTrigManager()->getMarker(1, false)), (Points{{1, 2}, {3, 0}, {4, 52}, {7, 99}}));
  // Fixed windows have no pre-trigger points, so at 1 kHz the time in ms equals the position.
  EXPECT_DOUBLE_EQ(windows.getTrigManager()->getMarker(1, false)->pointAt(3)->timeBegin, 99.0);
  EXPECT_EQ(points(windows.getTrigRecordManager()->getMarker(0, false)), (Points{{4, 53}}));
  // The source keeps its own marks.
  EXPECT_EQ(points(source->getTrigManager()->getMarker(0, false)), (Points{{0, 100}, {0, 104}, {1, 50}}));
}

TEST_F(CutData, ListsSizesAndABusySource) {
  open(makeDataset(1, {kMeg}, 1050, 1000, 50, [](int, int, INT64 i) { return 1.0 * i; }));
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_TRIGGERS), (std::vector<CString>{"No Triggers"}));
  EXPECT_EQ(u8(dlg.datasetName), "src Cut");
  typeInto(dlg, D::IDC_NEW_SIZE, "100");
  // Size and count drive each other over the 1050 samples of the trial: 1050 / 100 gives 10, and
  // typing a count of 3 below gives a size of 1050 / 3 = 350.
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_NEW_COUNT), CString("10"));
  typeInto(dlg, D::IDC_NEW_COUNT, "3");
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_NEW_SIZE), CString("350"));
  addTriggers({{0, 10}});
  dlg.fillMarkerLists();
  testsupport::chooseItem(dlg, D::IDC_TRIGGERS, 0);
  EXPECT_EQ(u8(dlg.datasetName), "No Trigger for Cutting") << "with a single trigger class";
  // The proposed window is the whole source trial: its 50 pre-trigger points and the other 1000.
  EXPECT_EQ(dlg.prePoints, 50);
  EXPECT_EQ(dlg.postPoints, 1000);

  MessageBoxRecorder boxes;
  // A flag set by hand plays the other run; it is put back at the end because no run exists that
  // would do so.
  source->setProcessing(1);
  clickButton(dlg, D::IDC_CUT_WINDOW);
  EXPECT_EQ(u8(boxes.last()), "Data processing in progress.....");
  EXPECT_TRUE(Documents::received.empty());
  source->setProcessing(0);
}

}  // namespace
