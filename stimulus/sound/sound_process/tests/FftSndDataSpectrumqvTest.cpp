// The short-time spectrum: segmentation, segments kept inside the data, the common and the
// per-segment colour scales, row hertz and segment times, and the spectrogram window.
#include "stimulus/sound/sound_process/FftSndDataSpectrumqv.h"
#include "stimulus/sound/sound_process/DlgSndDataFFTspectrum.h"
#include "stimulus/sound/sound_process/SndIndexColourScale.h"

#include "SndAnalysisTestSupport.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using sndtest::pcm;
using testsupport::MessageBoxRecorder;

namespace {

// Silence for the first half, then a tone on bin 16 of a 128-point spectrum (1000 Hz at 8000 Hz).
std::vector<int16_t> halfSilentTone(int frames, int amplitude) {
  // Starts as zeros, so the first half is exact silence and its spectrum has no leakage from the
  // tone.
  std::vector<int16_t> v(frames, 0);
  // The phase comes from the absolute index i, not from the start of the tone. At 1000 Hz and 8000
  // Hz a period is 8 samples, so a tone starting at 8000 begins on a zero crossing.
  for (int i = frames / 2; i < frames; ++i)
    v[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * 1000 * i / 8000.0)));
  return v;
}

}  // namespace

TEST(FftSndDataSpectrum, SegmentsOfTwoSecondsAtEightKilohertz) {
  const auto tone = halfSilentTone(16000, 10000);
  CFftSndDataSpectrumqvx sp;
  // The sample size -1 and the step 0xFFFFFFFF leave both values to the class, which takes them
  // from the sample rate; the next lines check what it chose.
  ASSERT_EQ(sp.computeSpectrum(32000, reinterpret_cast<const char*>(tone.data()), pcm(1, 16, 8000), -1, 0xFFFFFFFFu), 1);
  EXPECT_EQ(sp.getSampleSize(), 256);  // 8000 / 30 = 266
  EXPECT_EQ(sp.getStep(), 128);
  EXPECT_EQ(sp.getSegmentCount(), 124);  // (32000 - 128) / (2 x 128)
  EXPECT_EQ(sp.getSegments()[0].getMagnitudeCount(), 128u);
  // One scale: a silent segment is black, a loud one bright in the tone's bin.
  EXPECT_EQ(sp.getSegments()[3].getLeftColours()[16], 0u);
  // Segment 120 starts at sample 120 x 128 = 15360, inside the tone that begins at 8000, while
  // segment 3 starts at 384, deep in the silence.
  EXPECT_NE(sp.getSegments()[120].getLeftColours()[16], 0u);
  // Once the colours are made, the magnitude pointer is null, so a caller has to work from the
  // colours.
  EXPECT_EQ(sp.getSegments()[0].getLeftMagnitude(), nullptr);
  EXPECT_EQ(sp.isStereo(), 0);
  EXPECT_EQ(sp.getSegmentTime(0), 0);
  // Segment 62 is half way through 124 segments, so about 1000 ms of the 2 s. The cast drops the
  // fraction: a product a hair below 1000 would count as 999, hence the written-out expression.
  EXPECT_EQ(sp.getSegmentTime(62), static_cast<int>(2.0 * 1000 / 124 * 62));
}

TEST(FftSndDataSpectrum, StepFitScalesEachSegmentToItself) {
  // A quiet and a loud half: on one scale the quiet bin is dim, fitted it reaches the top.
  std::vector<int16_t> v(8192);
  for (int i = 0; i < 8192; ++i)
    v[i] = static_cast<int16_t>(std::lround((i < 4096 ? 100 : 10000) * std::sin(2 * M_PI * 1000 * i / 8000.0)));
  CFftSndDataSpectrumqvx common, fitted;
  // The range has to be set before the computation, because the colour indices are made during it.
  common.setColourRange(1020);
  fitted.setColourRange(1020);
  const char* d = reinterpret_cast<const char*>(v.data());
  common.computeSpectrum(16384, d, pcm(1, 16, 8000), 256, 128);
  fitted.computeSpectrumFit(16384, d, pcm(1, 16, 8000), 256, 128);
  // Segment 2 starts at sample 256 in the quiet half, segment 60 at 7680 in the loud half (the
  // change is at 4096). Fitted, both peaks reach the top index although their amplitudes differ by
  // a factor of 100.
  EXPECT_EQ(fitted.getSegments()[2].getLeftColours()[16], CSndIndexColourScale::indexRange1020(1020));
  EXPECT_EQ(fitted.getSegments()[60].getLeftColours()[16], CSndIndexColourScale::indexRange1020(1020));
  EXPECT_EQ(common.getSegments()[60].getLeftColours()[16], CSndIndexColourScale::indexRange1020(1020));
  // The scale is linear in amplitude, not logarithmic: 100 / 10000 x 1020 = 10.2, which gives
  // index 10.
  EXPECT_EQ(common.getSegments()[2].getLeftColours()[16], CSndIndexColourScale::indexRange1020(10));
}

TEST(FftSndDataSpectrum, SegmentsNeverReadPastTheData) {
  // A sample size longer than many steps: the segments that would pass the end are left out.
  std::vector<int16_t> v(1000, 300);
  CFftSndDataSpectrumqvx sp;
  ASSERT_EQ(sp.computeSpectrum(2000, reinterpret_cast<const char*>(v.data()), pcm(1, 16, 8000), 1024, 16), 1);
  // The size counts in bytes here and the step in samples, 16 x 2 = 32 bytes. The count rule of
  // the first test would give (2000 - 16) / 32 = 62 segments; 31 of them end inside the 2000
  // bytes.
  EXPECT_EQ(sp.getSegmentCount(), (2000 - 1024) / 32 + 1);
  // 1014 bytes cannot hold one segment of 1024. That still counts as success, so callers must be
  // ready for a count of 0.
  ASSERT_EQ(sp.computeSpectrum(1014, reinterpret_cast<const char*>(v.data()), pcm(1, 16, 8000), 1024, 16), 1);
  EXPECT_EQ(sp.getSegmentCount(), 0);
  MessageBoxRecorder boxes;
  // No data, and a size of 4 bytes, which is a single 16-bit stereo frame, are refused through the
  // return value alone, without a message box.
  EXPECT_EQ(sp.computeSpectrum(0, reinterpret_cast<const char*>(v.data()), pcm(1, 16, 8000), 256, 128), 0);
  EXPECT_EQ(sp.computeSpectrum(2000, reinterpret_cast<const char*>(v.data()), pcm(2, 16, 8000), 4, 128), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(FftSndDataSpectrum, RowHertzAndLabels) {
  std::vector<int16_t> v(4096, 0);
  CFftSndDataSpectrumqvx sp;
  // Silence is enough, since the row frequencies depend on the rate and the size: 100 x 44100 /
  // 1024 = 4306.6, cut to 4306.
  sp.computeSpectrum(8192, reinterpret_cast<const char*>(v.data()), pcm(1, 16, 44100), 1024, 512);
  EXPECT_EQ(sp.getRowFrequency(0), 0);
  EXPECT_EQ(sp.getRowFrequency(100), 4306);
  EXPECT_EQ(sp.getRowFrequency(300), 12919);
  EXPECT_EQ(CStaticFFTspectrumqvx::frequencyLabel(4306), CString("4306Hz"));
  // Labels cut the value instead of rounding it: 12919 Hz reads 12kHz, not 13kHz, and 123456 ms
  // reads 123 s.
  EXPECT_EQ(CStaticFFTspectrumqvx::frequencyLabel(12919), CString("12kHz"));
  EXPECT_EQ(CStaticFFTspectrumqvx::timeLabel(99999), CString("99999 ms"));
  EXPECT_EQ(CStaticFFTspectrumqvx::timeLabel(123456), CString("123 s"));
}

TEST(DlgSndDataFFTspectrum, WindowComputesDrawsAndRecalculates) {
  MessageBoxRecorder boxes;
  const auto tone = halfSilentTone(16000, 10000);
  CSoundBankx s;
  sndtest::setSamples(s, tone.data(), 32000, pcm(1, 16, 8000));
  CDlgSndDataFFTspectrum dlg;
  // Created modeless, so the test can go on driving the controls and draw the view while the
  // window is open.
  ASSERT_TRUE(dlg.Create(CDlgSndDataFFTspectrum::IDD, nullptr));
  EXPECT_EQ(testsupport::itemsOf(dlg, IDC_COMBO_SPECTRUM_COLOUR_RANGE),
            (std::vector<CString>{CString("1020"), CString("765"), CString("255")}));
  EXPECT_EQ(testsupport::selectionOf(dlg, IDC_COMBO_SPECTRUM_COLOUR_RANGE), 1);
  EXPECT_EQ(testsupport::checkOf(dlg, IDC_CHECK_SPECTRUM_DRAW_FIT), BST_CHECKED);
  // Setting the sound already computes a spectrum with the default sizes; Calculate is needed just
  // for changed entries.
  ASSERT_EQ(dlg.setSound(&s), 1);
  dlg.ShowWindow(SW_SHOW);
  EXPECT_EQ(testsupport::textOf(dlg, IDC_EDIT_SPECTRUM_SAMPLE_SIZE), CString("256"));
  EXPECT_EQ(testsupport::textOf(dlg, IDC_EDIT_SPECTRUM_STEP_SIZE), CString("128"));
  ASSERT_NE(dlg.spectrum(), nullptr);
  EXPECT_EQ(dlg.spectrum()->getSegmentCount(), 124);
  EXPECT_EQ(dlg.spectrum()->getColourRange(), 765);

  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(&dlg.m_view, shot));
  const int h = shot.GetBitmapDimension().cy;
  // The lowest 30 rows are the time axis and the rest is split into two equal panes. base is the
  // foot of the upper pane, and bins count upwards from it.
  const int base = (h - 30) / 2;
  // Column of segment 120 (x = 3 + 120), row of bin 16: the tone; segment 3 is silent black.
  EXPECT_EQ(shot.pixel(3 + 120, base - 16), CSndIndexColourScale::indexRange765(765));
  EXPECT_EQ(shot.pixel(3 + 3, base - 16), 0u);
  EXPECT_EQ(shot.pixel(3 + 120, h - 5), RGB(0, 0, 0));  // the time-axis band
  EXPECT_EQ(shot.pixel(3 + 120, h - 30 - 16), RGB(255, 255, 255));  // mono: no lower pane

  testsupport::typeInto(dlg, IDC_EDIT_SPECTRUM_SAMPLE_SIZE, "1");
  testsupport::clickButton(dlg, IDC_BUTTON_SPECTRUM_CALCULATE);
  EXPECT_EQ(boxes.last(), CString("Sample size must larger than 2"));
  testsupport::typeInto(dlg, IDC_EDIT_SPECTRUM_SAMPLE_SIZE, "512");
  testsupport::typeInto(dlg, IDC_EDIT_SPECTRUM_STEP_SIZE, "0");
  testsupport::clickButton(dlg, IDC_BUTTON_SPECTRUM_CALCULATE);
  EXPECT_EQ(boxes.last(), CString("Step size must larger than 1"));
  testsupport::typeInto(dlg, IDC_EDIT_SPECTRUM_STEP_SIZE, "256");
  testsupport::chooseItem(dlg, IDC_COMBO_SPECTRUM_COLOUR_RANGE, CString("255"));
  // The new range takes effect with this calculation, not when the list entry is chosen.
  testsupport::clickButton(dlg, IDC_BUTTON_SPECTRUM_CALCULATE);
  EXPECT_EQ(dlg.spectrum()->getSegmentCount(), (32000 - 256) / 512);
  EXPECT_EQ(dlg.spectrum()->getColourRange(), 255);
  // Still the two refusals from above: the valid third calculation shows no message.
  EXPECT_EQ(boxes.count(), 2u);

  // Taking the sound away drops the spectrum, so ask spectrum() again after setSound instead of
  // keeping its pointer.
  dlg.setSound(nullptr);
  EXPECT_EQ(dlg.spectrum(), nullptr);
  dlg.DestroyWindow();
}
