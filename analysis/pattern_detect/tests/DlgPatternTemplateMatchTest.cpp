// The template-match dialog through the facade: capture, checks, a run on the worker, files.
#include "analysis/pattern_detect/DlgPatternTemplateMatch.h"

#include "analysis/pattern_detect/FaceWavePatternDetect.h"
#include "analysis/pattern_detect/PatternTemplateMatchCrl.h"
#include "analysis/pattern_detect/tests/PatternFixture.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"

#include "afx/File.h"
#include "afxui/Ui.h"
#include "afxui/UserInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace in = afxui::input;
using D = CDlgPatternTemplateMatch;

namespace {

// Two MEG channels of 3000 samples with a spike planted at 1000 (channel 0) and 2200 (channel 1).
std::vector<std::vector<double>> spikes() {
  // Both channels get the same added shape over a low background, so a template cut from channel 0
  // at 1000 also fits channel 1 at 2200.
  std::vector<std::vector<double>> x(2, std::vector<double>(3000));
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 3000; ++i) x[c][i] = 0.2 * std::sin(0.05 * i + c) + 0.05 * std::sin(1.7 * i * (c + 1));
  for (int j = 0; j < 30; ++j) {
    // The shape is a peak followed by a shallower trough: at j = 12 it is 5 - 2 * exp(-4), about
    // 4.96, and at j = 20 about -2, while the background stays within 0.25 either way.
    const double s = std::exp(-std::pow((j - 12) / 3.0, 2)) * 5 - std::exp(-std::pow((j - 20) / 4.0, 2)) * 2;
    x[0][1000 + j] += s;
    x[1][2200 + j] += s;
  }
  return x;
}

CString title(CWnd& w) {
  CString t;
  w.GetWindowText(t);
  return t;
}

// Pumps the messages of this thread until the run has ended or 20 seconds have passed. The callers
// assert the result, so a run that hangs fails the test instead of blocking it.
bool waitForRun(D& dlg) {
  // The steady clock does not move with changes of the system time, so the limit holds.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    afxui::processEvents();
    // isRunning() alone is not enough: the title may still be that of the running search, and the
    // tests read the final title and the filed marks right after this returns.
    if (!dlg.isRunning() && title(dlg) != CString("Finding pattern-template match...!")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

}  // namespace

TEST(DlgPatternTemplateMatch, CaptureRunOnTheWorkerAndFileTheMarks) {
  Recording rec({spikes()});
  CFaceWavePatternDetectqv face;
  ASSERT_EQ(face.showDlgPatternTemplateMatch(rec.list(), nullptr, nullptr, nullptr), 1);
  D& dlg = *face.m_pDlgPatternMatch;
  EXPECT_EQ(in::items(dlg, D::IDC_CHANNEL_KIND).size(), 3u);
  EXPECT_EQ(in::selectedIndex(dlg, D::IDC_TRIAL_RANGE), 1);
  // Both ends belong to the selection: 1000 to 1029 is 30 samples, the length the scan field shows
  // after the capture.
  rec.data()->setSelect(1000, 1029);
  rec.data()->getTrialqv(0)->setCurrentChannel(0);
  // The recorder must exist before the click whose message boxes it is to count.
  testsupport::MessageBoxRecorder boxes;
  ASSERT_TRUE(in::click(dlg, D::IDC_GET_SELECT));
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_NE(dlg.m_pCrl->m_template, nullptr);
  EXPECT_EQ(in::text(dlg, D::IDC_SCAN_POINTS), CString("30"));
  EXPECT_EQ(in::text(dlg, D::IDC_NAME), CString("Spikes"));
  // Renaming renames the template at once.
  ASSERT_TRUE(in::typeText(dlg, D::IDC_NAME, CString("Sharp")));
  EXPECT_EQ(dlg.m_pCrl->m_template->m_name, CString("Sharp"));
  ASSERT_TRUE(in::typeText(dlg, D::IDC_THRESHOLD, CString("0.95")));
  ASSERT_TRUE(in::click(dlg, D::IDC_START));
  ASSERT_TRUE(waitForRun(dlg));
  EXPECT_EQ(title(dlg), CString("Matching pattern-template has been done successfully!"));
  EXPECT_TRUE(in::isEnabled(dlg, D::IDC_START));
  EXPECT_FALSE(in::isEnabled(dlg, D::IDC_STOP));
  // The run files one marker set that holds the matches of both channels, the channel 0 mark
  // first.
  ASSERT_EQ(rec.patterns()->getTotalMarkqv(), 1);
  CMarkerDataqv* m = rec.patterns()->getMarker(0, false);
  EXPECT_EQ(m->getName(), CString("Sharp"));
  ASSERT_EQ(m->getTotalTrgMrkPts(), 2);
  EXPECT_EQ(m->getMarkPt(0)->ptBegin, 1000);
  EXPECT_EQ(m->getMarkPt(0)->channel, 0);
  EXPECT_EQ(m->getMarkPt(1)->ptBegin, 2200);
  EXPECT_EQ(m->getMarkPt(1)->channel, 1);

  // A second show with another list keeps the template and settings.
  Recording other({spikes()});
  // The facade keeps its dialog, so the reference `dlg` taken before this call is still the one to
  // look at; only the list behind it changes.
  ASSERT_EQ(face.showDlgPatternTemplateMatch(other.list(), nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(dlg.m_pCrl->m_list, other.list());
  EXPECT_EQ(dlg.m_pCrl->m_template->m_name, CString("Sharp"));
  EXPECT_EQ(dlg.m_pCrl->m_threshold, 0.95);
}

// A run over all trials that fails in its second trial (too short for the template): the title
// says so, no box comes, and the marks of the first trial are filed all the same.
TEST(DlgPatternTemplateMatch, AFailedRunFilesTheMarksFoundUntilThenAndSaysSoInTheTitle) {
  const std::vector<std::vector<double>> x = spikes();
  // The second trial has 20 samples against a template of 30, so no window fits. It still needs
  // two channels, since the fixture takes the channel count from the first trial.
  Recording rec({x, {std::vector<double>(x[0].begin(), x[0].begin() + 20), std::vector<double>(20, 0.0)}});
  CFaceWavePatternDetectqv face;
  ASSERT_EQ(face.showDlgPatternTemplateMatch(rec.list(), nullptr, nullptr, nullptr), 1);
  D& dlg = *face.m_pDlgPatternMatch;
  rec.data()->getTrialqv(0);
  rec.data()->setSelect(1000, 1029);
  rec.data()->getTrialqv(0)->setCurrentChannel(0);
  testsupport::MessageBoxRecorder boxes;
  ASSERT_TRUE(in::click(dlg, D::IDC_GET_SELECT));
  ASSERT_TRUE(in::typeText(dlg, D::IDC_THRESHOLD, CString("0.95")));
  // Item 0 stands for all trials. The dialog opens on item 1, with which the run would never come
  // to the short trial.
  ASSERT_TRUE(in::chooseItem(dlg, D::IDC_TRIAL_RANGE, 0));
  // Drops whatever the capture may have shown, so that the count below covers the run alone.
  boxes.clear();
  ASSERT_TRUE(in::click(dlg, D::IDC_START));
  ASSERT_TRUE(waitForRun(dlg));
  EXPECT_EQ(title(dlg), CString("Matching pattern-template met error!"));
  EXPECT_EQ(boxes.count(), 0u) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  EXPECT_TRUE(in::isEnabled(dlg, D::IDC_START));
  ASSERT_EQ(rec.patterns()->getTotalMarkqv(), 1);
  CMarkerDataqv* m = rec.patterns()->getMarker(0, false);
  ASSERT_EQ(m->getTotalTrgMrkPts(), 2);
  EXPECT_EQ(m->getMarkPt(0)->trial, 0);
  EXPECT_EQ(m->getMarkPt(0)->ptBegin, 1000);
  EXPECT_EQ(m->getMarkPt(1)->ptBegin, 2200);
}

TEST(DlgPatternTemplateMatch, RefusedSettingsStartNothingAndCaptureReportsItsFailures) {
  Recording rec({spikes()});
  CFaceWavePatternDetectqv face;
  ASSERT_EQ(face.showDlgPatternTemplateMatch(rec.list(), nullptr, nullptr, nullptr), 1);
  D& dlg = *face.m_pDlgPatternMatch;
  rec.data()->setSelect(1000, 1029);
  testsupport::MessageBoxRecorder boxes;
  // A MEG channel while "EEG Channels" is chosen: the template is refused, the set is taken.
  ASSERT_TRUE(in::chooseItem(dlg, D::IDC_CHANNEL_KIND, 1));
  ASSERT_TRUE(in::click(dlg, D::IDC_GET_SELECT));
  // One click gives two boxes: the reason for the refusal first, then the general failure.
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Select channel does not match with channel type!"));
  EXPECT_EQ(boxes.texts()[1], CString("Building one Pattern error!"));
  // The refusal covers the single template only; the set holds one template for each of the two
  // channels.
  ASSERT_NE(dlg.m_pCrl->m_templateSet, nullptr);
  EXPECT_EQ(dlg.m_pCrl->m_templateSet->getSize(), 2);
  ASSERT_TRUE(in::chooseItem(dlg, D::IDC_CHANNEL_KIND, 0));
  // A valid template is captured now, so the threshold is the only setting left to refuse.
  ASSERT_TRUE(in::click(dlg, D::IDC_GET_SELECT));
  boxes.clear();
  ASSERT_TRUE(in::typeText(dlg, D::IDC_THRESHOLD, CString("1.5")));
  ASSERT_TRUE(in::click(dlg, D::IDC_START));
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("The threshold value should be in a range of -1.0~1.0"));
  EXPECT_EQ(boxes.texts()[1], CString("Please check the parameters and try again!"));
  EXPECT_FALSE(dlg.isRunning());
  EXPECT_EQ(rec.patterns()->getTotalMarkqv(), 0);
}

TEST(DlgPatternTemplateMatch, SaveAppendsTheExtensionAndOpenReadsTheSavedTemplate) {
  Recording rec({spikes()});
  testsupport::TempDir dir;
  CFaceWavePatternDetectqv face;
  ASSERT_EQ(face.showDlgPatternTemplateMatch(rec.list(), nullptr, nullptr, nullptr), 1);
  D& dlg = *face.m_pDlgPatternMatch;
  rec.data()->setSelect(1000, 1029);
  ASSERT_TRUE(in::click(dlg, D::IDC_GET_SELECT));
  // Created after the capture, so the count at the end covers the saves and the opening only.
  testsupport::MessageBoxRecorder boxes;
  testsupport::FileDialogScript files;
  // A name without an extension gets ".ptm", while "kept.txt" further down keeps its own.
  files.choose(dir.file("spike"));
  ASSERT_TRUE(in::chooseMenuCommand(dlg, D::ID_SAVE_PTM));
  EXPECT_TRUE(CFile::Exists(dir.file("spike.ptm")));
  files.choose(dir.file("kept.txt"));
  ASSERT_TRUE(in::chooseMenuCommand(dlg, D::ID_SAVE_PTM));
  EXPECT_TRUE(CFile::Exists(dir.file("kept.txt")));
  // Reopened into a fresh dialog: the template comes back with its length on screen.
  CFaceWavePatternDetectqv second;
  // A new facade has a dialog of its own without a template, so the one found after the opening
  // must come from the file.
  ASSERT_EQ(second.showDlgPatternTemplateMatch(rec.list(), nullptr, nullptr, nullptr), 1);
  files.choose(dir.file("spike.ptm"));
  ASSERT_TRUE(in::chooseMenuCommand(*second.m_pDlgPatternMatch, D::ID_OPEN_PTM));
  ASSERT_NE(second.m_pDlgPatternMatch->m_pCrl->m_template, nullptr);
  EXPECT_EQ(second.m_pDlgPatternMatch->m_pCrl->m_template->m_n, 30);
  EXPECT_EQ(in::text(*second.m_pDlgPatternMatch, D::IDC_SCAN_POINTS), CString("30"));
  EXPECT_EQ(boxes.count(), 0u);
}
