// The threshold-detector dialog through the facade: the opening estimate, range fields, band
// presets, checks, the run and the parameter files.
#include "analysis/pattern_detect/DlgThresholdDetector.h"

#include "analysis/pattern_detect/FaceWavePatternDetect.h"
#include "analysis/pattern_detect/ThresholdDetector.h"
#include "analysis/pattern_detect/tests/PatternFixture.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "core/settings/FilterDcLtSetting.h"

#include "afx/File.h"
#include "afxui/Ui.h"
#include "afxui/UserInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace in = afxui::input;
using D = CDlgThresholdDetector;

namespace {

// Three MEG channels of 1000 samples at 1 kHz, a spike of 8 on channel 1 at sample 400.
std::vector<std::vector<double>> record() {
  // Each channel is a sine within -1 to 1, shifted by one radian per channel, so the 8 is the
  // largest absolute value in the record and the amplitude estimate has a known outcome.
  std::vector<std::vector<double>> x(3, std::vector<double>(1000));
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 1000; ++i) x[c][i] = std::sin(0.03 * i + c);
  x[1][400] = 8.0;
  return x;
}

// Runs the message loop until the worker has ended and the start button is enabled again. Waiting
// for both keeps the tests from reading the marks too early; after 20 seconds it gives false.
bool waitForRun(D& dlg) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    afxui::processEvents();
    if (!dlg.isRunning() && in::isEnabled(dlg, D::IDC_START)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// Sets the edges in any case; the two flags only switch the filters on or off. With both off the
// opening reports that there are no band-pass filters.
void bandPass(Recording& rec, int high, int low) {
  CFilterDcLtSettingqv* f = rec.data()->getFilterDcLtSettingqv();
  f->highPassOn = high;
  f->lowPassOn = low;
  // The edges centre on (14 + 72) / 2 = 43 Hz. Four periods at 1 kHz are then 4 * 1000 / 43 =
  // 93.02 samples, the 93 that the silent-points field shows.
  f->highPassHz = 14;
  f->lowPassHz = 72;
}

}  // namespace

TEST(DlgThresholdDetector, OpeningEstimateAndARunFileTheEvents) {
  Recording rec({record()});
  bandPass(rec, 1, 1);
  rec.data()->setSelect(100, 899);
  CFaceWavePatternDetectqv face;
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(face.showDlgThresholdDetect(rec.list(), nullptr, nullptr, nullptr), 1);
  for (const CString& t : boxes.texts()) ADD_FAILURE() << t.toUtf8();
  D& dlg = *face.m_pDlgThreshold;
  EXPECT_EQ(in::items(dlg, D::IDC_CRITERION).size(), 5u);
  EXPECT_EQ(in::text(dlg, D::IDC_START_POINT), CString("100"));
  EXPECT_EQ(in::text(dlg, D::IDC_END_POINT), CString("899"));
  // Four periods of the 14-72 Hz centre at 1 kHz.
  EXPECT_EQ(in::text(dlg, D::IDC_SILENT_POINTS), CString("93"));
  const ThresholdCriterion& r = dlg.m_pDetector->m_records[0];
  EXPECT_EQ(r.estimated, 1);
  // The maximum is the spike itself and the minimum is 0.75 of it, 8 * 0.75 = 6, with the
  // detector's default m_scale.
  EXPECT_EQ(r.thresholdMax, 8.0);
  EXPECT_EQ(r.thresholdMin, 6.0);
  // The filter's 14-72 Hz pass band centres on 43 Hz.
  EXPECT_EQ(in::text(dlg, D::IDC_BAND), CString("Low-Gamma(30-70 Hz"));
  ASSERT_TRUE(in::click(dlg, D::IDC_START));
  // The detection runs on the worker; nothing can be changed meanwhile.
  ASSERT_TRUE(waitForRun(dlg));
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(rec.thresholds()->getTotalMarkqv(), 1);
  CMarkerDataqv* m = rec.thresholds()->getMarker(0, false);
  EXPECT_EQ(m->getName(), CString("Threshold Marks"));  // the detector's name, shown at the opening
  // Only the sample at 400 reaches the range from 6 to 8; the sines never exceed 1, so a single
  // mark is expected.
  ASSERT_EQ(m->getTotalTrgMrkPts(), 1);
  EXPECT_EQ(m->getMarkPt(0)->ptBegin, 400);
  EXPECT_EQ(m->getMarkPt(0)->channel, 1);
}

// The opening estimate leaves the range and the silent points in the dialog's fields: the
// detector takes them with the next store of the settings, not before.
TEST(DlgThresholdDetector, OpeningEstimateLeavesTheDetectorsRangeToTheNextStore) {
  Recording rec({record()});
  bandPass(rec, 1, 1);
  rec.data()->setSelect(100, 899);
  CFaceWavePatternDetectqv face;
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(face.showDlgThresholdDetect(rec.list(), nullptr, nullptr, nullptr), 1);
  D& dlg = *face.m_pDlgThreshold;
  CThresholdDetectorqv& d = *dlg.m_pDetector;
  // Values that neither selection would give, so an early store by the estimate would show.
  d.m_start = 5;
  d.m_end = 50;
  rec.data()->setSelect(200, 799);
  ASSERT_EQ(dlg.initialEstimate(), 1);
  EXPECT_EQ(in::text(dlg, D::IDC_START_POINT), CString("200"));
  EXPECT_EQ(in::text(dlg, D::IDC_END_POINT), CString("799"));
  EXPECT_EQ(d.m_start, 5);
  EXPECT_EQ(d.m_end, 50);
  // Unlike the range, the estimated thresholds go into the detector's record at once. The spike at
  // 400 lies in the new selection too, so the maximum is 8 again.
  EXPECT_EQ(d.m_records[0].thresholdMax, 8.0);
  dlg.storeToSettings();
  EXPECT_EQ(d.m_start, 200);
  EXPECT_EQ(d.m_end, 799);
}

TEST(DlgThresholdDetector, RangeFieldsBandsAndChecks) {
  Recording rec({record()});
  bandPass(rec, 0, 0);
  rec.data()->setSelect(10, 19);
  CFaceWavePatternDetectqv face;
  testsupport::MessageBoxRecorder boxes;
  // The missing filters bring a box but do not keep the dialog from opening.
  ASSERT_EQ(face.showDlgThresholdDetect(rec.list(), nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(boxes.last(), CString("No bandpass filters for threshold detection!?"));
  D& dlg = *face.m_pDlgThreshold;
  EXPECT_EQ(dlg.m_pDetector->m_records[0].estimated, 1);  // estimated before the filter check
  // A 10-sample selection grows by 72 ms of samples.
  ASSERT_TRUE(in::click(dlg, D::IDC_GET_SELECT));
  // At 1 kHz 72 ms are 72 samples: 10 + 72 = 82, so the selection from 10 ends at 10 + 82 - 1 =
  // 91. The dataset's own selection is widened, not just the fields.
  EXPECT_EQ(in::text(dlg, D::IDC_SIZE_POINTS), CString("82"));
  INT64 first = 0, last = 0;
  rec.data()->getSelect(first, last);
  EXPECT_EQ(last, 91);
  ASSERT_TRUE(in::typeText(dlg, D::IDC_END_POINT, CString("5000")));
  EXPECT_EQ(in::text(dlg, D::IDC_END_POINT), CString("999"));
  // Choosing a band sets the silent points from its centre: Alpha centres on 10 Hz, and 4 * 1000 /
  // 10 = 400; Spike centres on 43 Hz, which gives 93. The texts have no closing bracket and must
  // match the items of the box as they are.
  struct Band {
    const char* text;
    const char* points;
  } bands[] = {{"Alpha(8-12 Hz", "400"}, {"Spike(14-72 Hz", "93"}, {"VHFO(>600 Hz", "3"}};
  for (const Band& b : bands) {
    ASSERT_TRUE(in::chooseItem(dlg, D::IDC_BAND, CString(b.text)));
    EXPECT_EQ(in::text(dlg, D::IDC_SILENT_POINTS), CString(b.points)) << b.text;
  }
  // WindSum was never estimated.
  boxes.clear();
  ASSERT_TRUE(in::chooseItem(dlg, D::IDC_CRITERION, 4));
  // The start is refused before a run begins, so there is nothing to wait for and no marker set is
  // filed.
  ASSERT_TRUE(in::click(dlg, D::IDC_START));
  EXPECT_EQ(boxes.last(), CString("Estimate the parameter first!"));
  EXPECT_EQ(rec.thresholds()->getTotalMarkqv(), 0);
  // Three samples pass the check but not the estimate.
  ASSERT_TRUE(in::typeText(dlg, D::IDC_START_POINT, CString("10")));
  ASSERT_TRUE(in::typeText(dlg, D::IDC_END_POINT, CString("12")));
  boxes.clear();
  ASSERT_TRUE(in::click(dlg, D::IDC_ESTIMATE));
  EXPECT_EQ(boxes.last(), CString("Selection is too small (< 3)?! "));
}

TEST(DlgThresholdDetector, AFailedRunStillFilesItsMarks) {
  // The second trial is too short for a variance window: the run fails there.
  std::vector<std::vector<double>> first = record();
  // The second trial needs three channels like the first, as the fixture sizes every trial by the
  // first one.
  Recording rec({first, {std::vector<double>(2, 0.0), std::vector<double>(2, 0.0), std::vector<double>(2, 0.0)}});
  bandPass(rec, 1, 1);
  rec.data()->setSelect(100, 899);
  CFaceWavePatternDetectqv face;
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(face.showDlgThresholdDetect(rec.list(), nullptr, nullptr, nullptr), 1);
  D& dlg = *face.m_pDlgThreshold;
  ASSERT_TRUE(in::chooseItem(dlg, D::IDC_TRIAL_SCOPE, 0));
  ASSERT_TRUE(in::chooseItem(dlg, D::IDC_CRITERION, 2));
  // Each criterion has a record of its own. The opening estimate filled record 0, so record 2 has
  // to be estimated before a start with this criterion is accepted.
  ASSERT_TRUE(in::click(dlg, D::IDC_ESTIMATE));
  ASSERT_EQ(dlg.m_pDetector->m_records[2].estimated, 1);
  boxes.clear();
  ASSERT_TRUE(in::click(dlg, D::IDC_START));
  ASSERT_TRUE(waitForRun(dlg));
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(rec.thresholds()->getTotalMarkqv(), 1);
  // The number of marks depends on the estimated variance threshold, so the test asks only that
  // those of the first trial were kept.
  EXPECT_GT(rec.thresholds()->getMarker(0, false)->getTotalTrgMrkPts(), 0);
}

TEST(DlgThresholdDetector, ParameterFilesGetTheirExtensionAndReopen) {
  Recording rec({record()});
  bandPass(rec, 1, 1);
  rec.data()->setSelect(100, 899);
  testsupport::TempDir dir;
  CFaceWavePatternDetectqv face;
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(face.showDlgThresholdDetect(rec.list(), nullptr, nullptr, nullptr), 1);
  D& dlg = *face.m_pDlgThreshold;
  testsupport::FileDialogScript files;
  // ".tdp" is added only to a name with no extension at all: "b.txt" and "c.tdp.bak" are written
  // as chosen.
  struct Case {
    const char* chosen;
    const char* written;
  } cases[] = {{"a", "a.tdp"}, {"b.txt", "b.txt"}, {"c.tdp.bak", "c.tdp.bak"}};
  for (const Case& c : cases) {
    files.choose(dir.file(c.chosen));
    ASSERT_TRUE(in::chooseMenuCommand(dlg, D::ID_SAVE_TDP));
    EXPECT_TRUE(CFile::Exists(dir.file(c.written))) << c.written;
  }
  CFaceWavePatternDetectqv other;
  ASSERT_EQ(other.showDlgThresholdDetect(rec.list(), nullptr, nullptr, nullptr), 1);
  // Opening this dialog has already estimated 8.0 from the same record. Resetting the criterion to
  // its defaults makes sure that the value checked below came from the file.
  other.m_pDlgThreshold->m_pDetector->m_records[0] = ThresholdCriterion();
  files.choose(dir.file("a.tdp"));
  ASSERT_TRUE(in::chooseMenuCommand(*other.m_pDlgThreshold, D::ID_OPEN_TDP));
  EXPECT_EQ(other.m_pDlgThreshold->m_pDetector->m_records[0].thresholdMax, 8.0);
  EXPECT_EQ(in::text(*other.m_pDlgThreshold, D::IDC_THRESHOLD_MAX), CString("8"));
  EXPECT_EQ(boxes.count(), 0u);
}
