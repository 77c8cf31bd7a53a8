// The set-up of the time-frequency transform: the analyser of the chosen mode shows its modeless
// settings window for the dataset's rate and the points of window 0, and what is set there is the
// transform the spectra come from.
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"

#include "analysis/spectral_post/micro_setting/DlgMicroCwtSettings.h"
#include "analysis/spectral_post/micro_setting/DlgMicroGaborSettings.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dsp/transforms/CwtData01CMorlet06Cmp.h"
#include "dsp/transforms/GaborTransform06Cmp.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/TimeFreqSetup.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CString captionOf(CWnd& w) {
  CString caption;
  w.GetWindowText(caption);
  return caption;
}

void window(CMEGSpctmMagCxCSrcPrcsqv& p, int64_t begin, int64_t end) {
  p.windows[0].active = 1;
  p.windows[0].begin = begin;
  p.windows[0].end = end;
}

}  // namespace

// Mode 0 shows "Micro CWT Settings" (no parent, in front) for the dataset's rate and window 0; a
// second set-up for the same window keeps what was typed, another window starts it again.
TEST(SpctmMagCxCTimeFreqSettings, TheWaveletAnalysersWindowIsSetUpForTheDataAndWindow) {
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(1, 2, 400), 1);
  const double rate = data.getSampleRate();
  ASSERT_GT(rate, 0);
  boxes.clear();
  CMEGSpctmMagCxCSrcPrcsqv p;
  p.megData = &data;
  window(p, 20, 319);
  EXPECT_EQ(p.checkTimeFreqSettings(), 0) << "nothing set up yet";
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("CWT transformation has not been initialiazed!")});
  boxes.clear();
  ASSERT_EQ(p.setupTimeFreqCompute(), 1);
  CDlgMicroCwtSettings* d = p.cwtAnalyser.dialog;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(p.gaborAnalyser.dialog, nullptr) << "only the chosen transform's analyser";
  EXPECT_EQ(captionOf(*d).toUtf8(), "Micro CWT Settings");
  EXPECT_TRUE(d->IsWindowVisible());
  EXPECT_EQ(d->GetParent(), nullptr);
  EXPECT_EQ(d->analyser, &p.cwtAnalyser);
  EXPECT_DOUBLE_EQ(d->sampleRate, rate);
  EXPECT_EQ(testsupport::textOf(*d, CDlgMicroCwtSettings::IDC_DATA_POINTS).toUtf8(), "300");
  EXPECT_EQ(p.mdTrial, data.getCurrentTrialPt()) << "the dataset's current trial is taken";

  using D = CDlgMicroCwtSettings;
  testsupport::setChecked(*d, D::IDC_BORDER_LF, 1);
  testsupport::typeInto(*d, D::IDC_LOW, tfsetup::number(rate / 20));
  testsupport::typeInto(*d, D::IDC_HIGH, tfsetup::number(rate / 10));
  testsupport::typeInto(*d, D::IDC_BANDS, CString("3"));
  testsupport::typeInto(*d, D::IDC_SIGMA1, CString("3"));
  testsupport::clickButton(*d, IDOK);
  EXPECT_FALSE(d->IsWindowVisible()) << "Exit hides the window";
  ASSERT_EQ(p.checkTimeFreqSettings(), 1) << boxes.last().toUtf8();
  // The spectra's kernel is the analyser's transform.
  const CCwtData01CMorletqv* w = p.cwtAnalyser.getUsedCwtData();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(p.getSpctmKFreq(), 3);
  EXPECT_DOUBLE_EQ(w->m_freqLow, rate / 20);
  EXPECT_DOUBLE_EQ(w->m_freqHigh, rate / 10);
  EXPECT_EQ(p.getSpctmKBorder(), w->m_border);
  EXPECT_EQ(p.getSpctmKTime(), 300 - 2 * w->m_border + 2);

  // The same window again: shown in front, the typed kernel kept; another window: started again
  // from the data.
  d->ShowWindow(SW_HIDE);
  ASSERT_EQ(p.setupTimeFreqCompute(), 1);
  EXPECT_EQ(p.cwtAnalyser.dialog, d) << "one window for the analyser's life";
  EXPECT_TRUE(d->IsWindowVisible());
  EXPECT_EQ(testsupport::textOf(*d, D::IDC_BANDS).toUtf8(), "3");
  window(p, 20, 219);
  ASSERT_EQ(p.setupTimeFreqCompute(), 1);
  EXPECT_EQ(testsupport::textOf(*d, D::IDC_DATA_POINTS).toUtf8(), "200");
  EXPECT_NE(d->freqHigh, rate / 10) << "the analyser's default frequencies for the new window";
}

// Without a dataset the transform is set up for a rate of 1.0; mode 1 shows the Gabor analyser's
// window, another mode nothing.
TEST(SpctmMagCxCTimeFreqSettings, GaborWindowAndRateWithoutADataset) {
  testsupport::MessageBoxRecorder boxes;
  CMEGSpctmMagCxCSrcPrcsqv p;
  window(p, 0, 99);
  p.timeFreqMode = 1;
  EXPECT_EQ(p.checkTimeFreqSettings(), 0);
  EXPECT_EQ(boxes.last(), CString("Gabor transformation has not been initialized!"));
  ASSERT_EQ(p.setupTimeFreqCompute(), 1);
  CDlgMicroGaborSettings* g = p.gaborAnalyser.dialog;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(p.cwtAnalyser.dialog, nullptr);
  EXPECT_EQ(captionOf(*g).toUtf8(), "Micro Gabor Settings");
  EXPECT_TRUE(g->IsWindowVisible());
  EXPECT_EQ(g->GetParent(), nullptr);
  EXPECT_DOUBLE_EQ(g->sampleRate, 1.0);
  EXPECT_EQ(g->dataPoints, 100);

  p.timeFreqMode = 0;
  ASSERT_EQ(p.setupTimeFreqCompute(), 1);
  ASSERT_NE(p.cwtAnalyser.dialog, nullptr);
  EXPECT_DOUBLE_EQ(p.cwtAnalyser.dialog->sampleRate, 1.0);

  for (int mode : {2, -1}) {
    CMEGSpctmMagCxCSrcPrcsqv q;
    window(q, 0, 99);
    q.timeFreqMode = mode;
    boxes.clear();
    EXPECT_EQ(q.setupTimeFreqCompute(), 0);
    EXPECT_EQ(q.cwtAnalyser.dialog, nullptr);
    EXPECT_EQ(q.gaborAnalyser.dialog, nullptr);
    EXPECT_EQ(q.checkTimeFreqSettings(), 0);
    EXPECT_EQ(q.getSpctmKFreq(), 0);
    EXPECT_EQ(q.getSpctmKTime(), 0);
    EXPECT_EQ(q.getSpctmKBorder(), 0);
    EXPECT_TRUE(boxes.texts().empty());
  }
}

// Settings the Gabor window's run check refuses make the transform check fail, with the window
// brought back; corrected, the check passes with the typed kernel.
TEST(SpctmMagCxCTimeFreqSettings, RefusedGaborSettingsFailTheCheckUntilCorrected) {
  testsupport::MessageBoxRecorder boxes;
  CMEGSpctmMagCxCSrcPrcsqv p;
  window(p, 0, 179);
  EXPECT_EQ(tfsetup::setupGabor(p, 600.0, {60.0, 20.0, 4, 30, 0, 0, 1}), 0);
  EXPECT_EQ(boxes.last(), CString("Errors in Settings for time-frequency transform!?"));
  EXPECT_TRUE(p.gaborAnalyser.dialog->IsWindowVisible());
  EXPECT_EQ(p.checkTimeFreqSettings(), 0);
  CDlgMicroGaborSettings& g = *p.gaborAnalyser.dialog;
  using G = CDlgMicroGaborSettings;
  testsupport::typeInto(g, G::IDC_LOW, CString("20"));
  testsupport::typeInto(g, G::IDC_HIGH, CString("60"));
  testsupport::typeInto(g, G::IDC_BORDER, CString("30"));
  boxes.clear();
  ASSERT_EQ(p.checkTimeFreqSettings(), 1) << boxes.last().toUtf8();
  EXPECT_EQ(p.getSpctmKFreq(), 4);
  EXPECT_EQ(p.getSpctmKBorder(), 30);
  EXPECT_EQ(p.getSpctmKTime(), 180 - 2 * 30);
}
