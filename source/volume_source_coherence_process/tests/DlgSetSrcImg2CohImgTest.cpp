// The conversion settings dialog through its facade: filling, the coupled fields, the lists, the
// checks with their exact messages, and runs on the worker with their captions, the hand-over
// of the images, the stop, the processing flag and the notify message.
#include "source/volume_source_coherence_process/DlgSetSrcImg2CohImg.h"

#include "source/volume_source_coherence_process/DlgSrcProcess.h"
#include "source/volume_source_coherence_process/DlgSrcVtxProcess.h"

#include "core/markers/MarkerData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_coherence_process/FaceVolumSourceCoherenProcess.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using D = CDlgSetSrcImg2CohImg;

// A real window handed to the facade as the receiver of its messages. It counts message 33666 and
// still passes it on to CWnd, so a test can tell how many times a run reported its end.
class CNotifyView : public CWnd {
 public:
  int notified = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 33666) ++notified;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Builds a source image of T slices on an n x n x n grid with 5 mm spacing. The fixed seed makes
// the values the same on every execution, and different seeds keep the images of a trial apart.
CVolumSourcImagqv* randomImage(int64_t T, int64_t n, int64_t items, unsigned seed, const char* name) {
  auto* image = new CVolumSourcImagqv;
  double* p = image->checkInit(items, n, n, n, T, false);
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> g;
  // The buffer is filled as one flat block, so the count must match the sizes given to checkInit:
  // with T 20, n 4 and 2 items that is 20 * 64 * 2 = 2560 values.
  for (int64_t i = 0; i < T * n * n * n * items; ++i) p[i] = g(rng);
  image->setTimeSliceData(0);
  image->setSAMstep(5.0);
  image->setSamName(name);
  return image;
}

// The dialog reports the outcome of a run in its title, so the tests read the result text through
// this.
CString caption(CWnd& w) {
  CString t;
  w.GetWindowText(t);
  return t;
}

// A dataset at 1000 Hz whose trials hold source images, a facade and its open dialog.
struct ConversionDialog : ::testing::Test {
  // Declared first and so destroyed last: the recorder is in place while the other members are
  // built and torn down. The facade comes after the list for the same reason, so it goes while the
  // list still exists.
  testsupport::MessageBoxRecorder boxes;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = new CMEGDataqv;
  CFaceVolumSourceCoherenProcessqv face;
  CNotifyView view;

  void SetUp() override {
    data->initMEGData(2, 2, 16);
    CStringArray paths;
    for (int i = 0; i < 2; ++i) {
      CString path;
      path.Format("/nonexistent/coh-dlg/trial%d.trl", i);
      paths.Add(path);
    }
    data->setTrialFilePaths(paths);
    // At 1000 Hz one slice lasts 1 ms, so a field in slices and its partner in milliseconds show
    // the same number in these tests.
    data->getMEGRecordInfoqv()->sampleRate = 1000.0;
    list.addNewData(data);
    // A failed assertion here makes gtest skip the test body, so no test runs without the window
    // that takes the notify message.
    ASSERT_TRUE(view.CreateEx(0, nullptr, _T("view"), WS_POPUP, 0, 0, 10, 10, nullptr, 0));
  }
  // Puts count images named Image1, Image2 and so on into one trial. The seed is 10 * trial + k,
  // so the second image of trial 1 uses 11 and shares its values with no image of trial 0 as long
  // as a trial gets at most ten.
  void addImages(int trial, int count, int64_t T = 20, int64_t n = 4, int64_t items = 2) {
    CMDTrialqv* t = data->getTrialqv(trial);
    for (int k = 0; k < count; ++k)
      t->addVolumeSrc(randomImage(T, n, items, 10 * trial + k, ("Image" + std::to_string(k + 1)).c_str()), false);
    // getTrialqv moves the current trial, so it is set back to 0 here; the dialog opened
    // afterwards fills from the current trial.
    data->getTrialqv(0);
  }
  // The returned dialog belongs to the facade. The reference stays usable across further show
  // calls, which refill the same dialog, but not after the facade is deleted.
  D& open() {
    EXPECT_EQ(face.showDlgVlmSrc2VlmSrcCoh(&list, &view), 1);
    D* d = face.dlgSetSrcImg2CohImg;
    EXPECT_NE(d, nullptr);
    return *d;
  }
  // Counts the network images a trial holds. A missing trial or a trial without a network set
  // counts as 0, so a test can check that nothing was stored.
  int networks(int trial) {
    CMDTrialqv* t = data->getMDTrial(trial);
    CFaceVolumSourceCoherenceImageqv* f = t ? t->getFaceVolumSourceCoherenceImageqv(0) : nullptr;
    return f ? f->getTotalSamFiles() : 0;
  }
  // Clicks Start and pumps messages until the dialog no longer runs. It also returns true when the
  // start was refused, since nothing runs then, so callers check the caption or the number of
  // networks as well.
  bool runToEnd(D& d) {
    testsupport::clickButton(d, D::IDC_START);
    return testsupport::pumpUntil([&] { return !d.isRunning(); }, 20000);
  }
};

}  // namespace

TEST_F(ConversionDialog, FillsFromTheSourceImageAndTheConverter) {
  addImages(0, 3, 20, 4, 2);
  // Set before the dialog opens, because the fields are filled from the facade's values at that
  // moment. The unit is slices.
  face.timeDelay = 25;
  D& d = open();
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_EQ(caption(d), CString("Settings for Computing Connection Imaging with Source Data"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_INFO), CString("Max Time Slices:20"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_SAMPLE_RATE), CString("1000"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_DELAY_MS), CString("25"));  // 25 slices at 1000 Hz
  EXPECT_EQ(testsupport::textOf(d, D::IDC_WINDOW_MS), CString("10"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_VOXEL_ITEMS), CString("2"));
  // The lengths come from the 5 mm grid spacing: a step of 4 points gives 20 mm, and a distance of
  // 6 points gives 30 mm.
  EXPECT_EQ(testsupport::textOf(d, D::IDC_STEP_MM), CString("20"));
  EXPECT_EQ(testsupport::textOf(d, D::IDC_MIN_DISTANCE_MM), CString("30"));
  // "All Sources" takes index 0, so in this list the index of an image equals the number in its
  // name: index 3 is Image3.
  EXPECT_EQ(testsupport::itemsOf(d, D::IDC_SOURCE_IMAGE),
            (std::vector<CString>{"All Sources", "Image1", "Image2", "Image3"}));
  EXPECT_EQ(testsupport::itemsOf(d, D::IDC_TRIAL_TRIGGER), (std::vector<CString>{"Current", "All Trials"}));
  EXPECT_EQ(testsupport::itemsOf(d, D::IDC_COH_MODE), (std::vector<CString>{"Correlation", "Covariance"}));
  EXPECT_EQ(testsupport::itemsOf(d, D::IDC_LOCAL_MODE), (std::vector<CString>{"Average", "Best"}));
  EXPECT_EQ(boxes.count(), 0u);
  // Entering 40 ms gives 40 slices; the step and distance lengths follow their fields.
  testsupport::typeInto(d, D::IDC_DELAY_MS, "40");
  EXPECT_EQ(testsupport::textOf(d, D::IDC_DELAY), CString("40"));
  testsupport::typeInto(d, D::IDC_WINDOW, "8");
  EXPECT_EQ(testsupport::textOf(d, D::IDC_WINDOW_MS), CString("8"));
  testsupport::typeInto(d, D::IDC_STEP, "2");
  EXPECT_EQ(testsupport::textOf(d, D::IDC_STEP_MM), CString("10"));
  // A trial with one image lists that one name; without images the list is off.
  data->getTrialqv(1);
  // Showing again while the dialog is open refills it for the trial that is now current. Trial 1
  // holds no images, so the list must become empty and disabled.
  face.showDlgVlmSrc2VlmSrcCoh(&list, &view);
  EXPECT_EQ(testsupport::itemsOf(d, D::IDC_SOURCE_IMAGE), std::vector<CString>{});
  EXPECT_FALSE(d.GetDlgItem(D::IDC_SOURCE_IMAGE)->IsWindowEnabled());
}

TEST_F(ConversionDialog, ChecksRefuseWithTheirMessages) {
  D& d = open();
  testsupport::clickButton(d, D::IDC_CHECK);
  EXPECT_EQ(boxes.last(), CString("Obtain source imaging error, please check and try again!"));
  addImages(0, 1, 20, 4, 2);
  // The dialog was opened before the trial had an image, so it must be shown again to pick up the
  // new one and its 20 slices.
  face.showDlgVlmSrc2VlmSrcCoh(&list, &view);
  boxes.clear();
  // A window of one slice runs with three after the message.
  testsupport::typeInto(d, D::IDC_WINDOW, "1");
  testsupport::clickButton(d, D::IDC_CHECK);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Time-Window Data Points must larger than 1!"});
  EXPECT_EQ(face.timeWindow, 3);
  // A window of the slice count is refused and T - 2 proposed; the converter keeps its window.
  boxes.clear();
  testsupport::typeInto(d, D::IDC_WINDOW, "20");
  testsupport::clickButton(d, D::IDC_CHECK);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Time-Window Data Points should < Source Slices, please correct it!"});
  // The proposal only goes into the field: 20 slices - 2 = 18. The facade keeps 3 from the check
  // before until a valid window is accepted.
  EXPECT_EQ(testsupport::textOf(d, D::IDC_WINDOW), CString("18"));
  EXPECT_EQ(face.timeWindow, 3);
  // Window and delay together longer than the image, a step beyond the grid, an item beyond
  // the image: refused before a run.
  struct Case {
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {D::IDC_DELAY, "15", "Time-delay Data Points must be 0 or more, and Time-Window plus Time-delay should not exceed "
                           "Source Slices, please correct it!"},
      {D::IDC_STEP, "5", "Step (Dilution) must lie between 1 and 4 (the smallest grid size), please correct it!"},
      {D::IDC_VOXEL_ITEM, "2", "Voxel Item ID must lie between 0 and 1, please correct it!"},
  };
  // Each round first restores four valid entries and then spoils one, so a refusal can only come
  // from that one. Delay 15 with window 10 needs 25 of 20 slices, step 5 exceeds the grid size 4,
  // and item 2 is past the last of two items, 1.
  for (const Case& c : cases) {
    testsupport::typeInto(d, D::IDC_WINDOW, "10");
    testsupport::typeInto(d, D::IDC_DELAY, "0");
    testsupport::typeInto(d, D::IDC_STEP, "2");
    testsupport::typeInto(d, D::IDC_VOXEL_ITEM, "0");
    testsupport::typeInto(d, c.id, c.text);
    // Cleared after the typing, so that the message checked below comes from the Start click and
    // not from filling the fields.
    boxes.clear();
    testsupport::clickButton(d, D::IDC_START);
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.text;
    EXPECT_FALSE(d.isRunning());
  }
}

// Both mode lists are tried twice, before and after a run. Without networks in the trial the
// choices fall back to index 0 and the facade's modes stay 0; after the run has stored one, the
// same choices reach the facade as 1.
TEST_F(ConversionDialog, ModeListsTakeAChoiceOnlyOnceTheTrialHasNetworks) {
  addImages(0, 3);
  D& d = open();
  testsupport::chooseItem(d, D::IDC_COH_MODE, 1);
  testsupport::chooseItem(d, D::IDC_LOCAL_MODE, 1);
  testsupport::clickButton(d, D::IDC_CHECK);
  EXPECT_EQ(face.cohMode, 0);
  EXPECT_EQ(face.localMode, 0);
  EXPECT_EQ(testsupport::selectionOf(d, D::IDC_COH_MODE), 0);
  // The source image choice is taken at once and survives the refill after a run.
  testsupport::chooseItem(d, D::IDC_SOURCE_IMAGE, 3);
  testsupport::typeInto(d, D::IDC_STEP, "2");
  ASSERT_TRUE(runToEnd(d));
  EXPECT_EQ(caption(d), CString("Computing coherence image has been done successfully!"));
  // One chosen image and one voxel item give one network, although the trial holds three images of
  // two items each.
  EXPECT_EQ(networks(0), 1);
  EXPECT_EQ(data->getCurrentTrialPt()->getFaceVolumSourceCoherenceImageqv(0)->getCurrentSam3Dqv()->getSamName(),
            CString("Image3"));
  EXPECT_EQ(testsupport::selectionOf(d, D::IDC_SOURCE_IMAGE), 3);
  EXPECT_EQ(view.notified, 1);
  // Now the trial holds networks: covariance and best are taken.
  testsupport::chooseItem(d, D::IDC_COH_MODE, 1);
  testsupport::chooseItem(d, D::IDC_LOCAL_MODE, 1);
  testsupport::clickButton(d, D::IDC_CHECK);
  EXPECT_EQ(face.cohMode, 1);
  EXPECT_EQ(face.localMode, 1);
}

TEST_F(ConversionDialog, RunOverAllTrialsLocksTheControlsAndFreesTheDataset) {
  addImages(0, 1);
  addImages(1, 2);
  D& d = open();
  // The call with 1 gives the trial a network set, even though it is still empty. That is enough
  // for the trial list to accept "All Trials" below.
  data->getCurrentTrialPt()->getFaceVolumSourceCoherenceImageqv(1);  // the lists take choices
  testsupport::chooseItem(d, D::IDC_TRIAL_TRIGGER, 1);
  testsupport::typeInto(d, D::IDC_STEP, "2");
  testsupport::setChecked(d, D::IDC_ALL_ITEMS, 1);
  testsupport::clickButton(d, D::IDC_START);
  ASSERT_TRUE(d.isRunning());
  EXPECT_EQ(d.idle, 0);
  EXPECT_FALSE(d.GetDlgItem(D::IDC_START)->IsWindowEnabled());
  EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
  EXPECT_FALSE(d.GetDlgItem(D::IDC_CHECK)->IsWindowEnabled());
  EXPECT_TRUE(d.GetDlgItem(D::IDC_STOP)->IsWindowEnabled());
  // The run opens trial after trial on its worker; the trial the windows show meanwhile stays.
  int movedUnderTheWindow = 0;
  // The current trial is looked at on every round of the message loop, because a worker that moved
  // it would change what the windows show in mid-run. Moves are counted while the run lasts;
  // afterwards the last trial, 1, must be current.
  ASSERT_TRUE(testsupport::pumpUntil([&] {
    if (d.isRunning() && data->getCurrentTrialIndx() != 0) ++movedUnderTheWindow;
    return !d.isRunning();
  }, 20000));
  EXPECT_EQ(movedUnderTheWindow, 0);
  EXPECT_EQ(data->getCurrentTrialIndx(), 1) << "the last trial of the run is current afterwards";
  EXPECT_EQ(caption(d), CString("Computing coherence image has been done successfully!"));
  EXPECT_EQ(networks(0), 2);  // two items of one image
  // No source image was chosen, so all are converted: two images of two items each give 4 networks
  // in trial 1.
  EXPECT_EQ(networks(1), 4);
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_EQ(d.idle, 1);
  EXPECT_TRUE(d.GetDlgItem(D::IDC_START)->IsWindowEnabled());
  EXPECT_FALSE(d.GetDlgItem(D::IDC_STOP)->IsWindowEnabled());
  // One message for the whole run, not one for each trial.
  EXPECT_EQ(view.notified, 1);
}

TEST_F(ConversionDialog, StopEndsTheRunWithoutImagesForTheTrialUnderWay) {
  // 100 slices on a 6 x 6 x 6 grid, with step 1 and no minimum distance, make the run long enough
  // to be still under way when Stop is clicked.
  addImages(0, 1, 100, 6, 1);
  D& d = open();
  testsupport::typeInto(d, D::IDC_STEP, "1");
  testsupport::typeInto(d, D::IDC_MIN_DISTANCE, "0");
  testsupport::clickButton(d, D::IDC_START);
  ASSERT_TRUE(d.isRunning());
  testsupport::clickButton(d, D::IDC_STOP);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isRunning(); }, 20000));
  EXPECT_EQ(caption(d), CString("Computing coherence image stopped: the trial under way got no network image."));
  EXPECT_EQ(networks(0), 0);
  EXPECT_EQ(data->getProcessing(), 0);
  // A dataset held by another operation: the run says so and adds nothing.
  data->setProcessing(1);
  testsupport::typeInto(d, D::IDC_STEP, "4");
  boxes.clear();
  testsupport::clickButton(d, D::IDC_START);
  EXPECT_FALSE(d.isRunning());
  EXPECT_EQ(boxes.last(), CString("The dataset is being processed, please try again when that has finished!"));
  EXPECT_EQ(data->getProcessing(), 1);
  data->setProcessing(0);
}

TEST_F(ConversionDialog, ClosingTheFacadeDuringARunStopsAndWaits) {
  addImages(0, 1, 100, 6, 1);
  {
    // A separate facade on the heap, so that it can be deleted in mid-run while the fixture's
    // dataset lives on. The inner scope keeps the dialog reference from being used after the
    // delete.
    auto* other = new CFaceVolumSourceCoherenProcessqv;
    other->showDlgVlmSrc2VlmSrcCoh(&list, nullptr);
    D& d = *other->dlgSetSrcImg2CohImg;
    testsupport::typeInto(d, D::IDC_STEP, "1");
    testsupport::typeInto(d, D::IDC_MIN_DISTANCE, "0");
    testsupport::clickButton(d, D::IDC_START);
    ASSERT_TRUE(d.isRunning());
    delete other;
  }
  // Read straight after the delete without pumping messages, so the destructor itself must have
  // ended the worker and released the processing flag.
  EXPECT_EQ(networks(0), 0);
  EXPECT_EQ(data->getProcessing(), 0);
}

TEST_F(ConversionDialog, TriggerClassChoiceAsksAndRunsEveryMark) {
  addImages(0, 1);
  addImages(1, 1);
  auto* cls = new CMarkerDataqv;
  cls->m_strName = "Left";
  // Trial 1 is marked twice on purpose: a class may name a trial more than once, and each mark is
  // converted on its own.
  for (int trial : {1, 1}) cls->addClassifyTrial(trial, 0, 0, 1, 1000.0, 0.0);
  // The class is added before the dialog opens, so that the trial list is filled with "Left" at
  // index 2.
  data->getTrigManager()->addMarker(cls);
  D& d = open();
  EXPECT_EQ(testsupport::itemsOf(d, D::IDC_TRIAL_TRIGGER), (std::vector<CString>{"Current", "All Trials", "Left"}));
  // Without networks in the current trial the choice is not taken.
  testsupport::chooseItem(d, D::IDC_TRIAL_TRIGGER, 2);
  EXPECT_EQ(testsupport::selectionOf(d, D::IDC_TRIAL_TRIGGER), 0);
  EXPECT_EQ(boxes.count(), 0u);
  data->getCurrentTrialPt()->getFaceVolumSourceCoherenceImageqv(1);
  // No virtual trial was made from the class: the user is asked about searching all trials.
  boxes.answer(IDNO);
  testsupport::chooseItem(d, D::IDC_TRIAL_TRIGGER, 2);
  EXPECT_EQ(boxes.texts(),
            std::vector<CString>{"Would you like to search all trials for a trial with same trigger for storing result?"});
  testsupport::typeInto(d, D::IDC_STEP, "2");
  ASSERT_TRUE(runToEnd(d));
  EXPECT_EQ(caption(d), CString("Computing coherence image has been done successfully!"));
  EXPECT_EQ(networks(0), 0);
  EXPECT_EQ(networks(1), 2);  // marked twice, converted twice
}

TEST_F(ConversionDialog, AFullNetworkSetKeepsWhatFitsAndSaysSo) {
  addImages(0, 2);
  CFaceVolumSourceCoherenceImageqv* set = data->getCurrentTrialPt()->getFaceVolumSourceCoherenceImageqv(1);
  // Empty images are enough to use up places. With 98 held, the run's two images would make 100;
  // one fits, the set stops at 99, and the message reports the other.
  for (int i = 0; i < 98; ++i) ASSERT_GT(set->addSam3Dqv(new CVolumSourcCoherencImagqv, false), 0);
  D& d = open();
  testsupport::typeInto(d, D::IDC_STEP, "2");
  ASSERT_TRUE(runToEnd(d));
  EXPECT_EQ(set->getTotalSamFiles(), 99);
  EXPECT_EQ(boxes.last(), CString("This is no space for new Source Imaging Images, please delete one and try again!"));
}

// The first call creates the vertex dialog. The second must return the same object and only switch
// its set from first to second, so a pointer to the dialog stays valid between calls.
TEST(CoherenceProcessFacade, OpensEachSourceImageDialogOnceOnItsSets) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumSourceCoherenProcessqv face;
  CFaceVolumSourceImageqv first, second, third;
  auto refresh = [](bool) { return 1; };
  EXPECT_EQ(face.showDlgSrcVtxProcess(&first, refresh), 1);
  CDlgSrcVtxProcess* vertex = face.dlgSrcVtxProcess;
  ASSERT_NE(vertex, nullptr);
  EXPECT_TRUE(vertex->IsWindowVisible());
  EXPECT_EQ(vertex->attachedSet(), &first);
  EXPECT_EQ(face.showDlgSrcVtxProcess(&second, refresh), 1);
  EXPECT_EQ(face.dlgSrcVtxProcess, vertex);
  EXPECT_EQ(vertex->attachedSet(), &second);
  EXPECT_EQ(face.showDlgSamGroupProcess(&first, &second, &third, nullptr), 1);
  ASSERT_NE(face.dlgSrcProcess, nullptr);
  EXPECT_TRUE(face.dlgSrcProcess->IsWindowVisible());
  EXPECT_EQ(face.dlgSrcProcess->getFirstSet(), &first);
  EXPECT_EQ(face.dlgSrcProcess->getSecondSet(), &second);
}
