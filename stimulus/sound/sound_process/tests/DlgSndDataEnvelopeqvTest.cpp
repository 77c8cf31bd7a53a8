// The envelope dialog: clipping (16-bit signed, 8-bit unsigned bytes), the start and end ramps
// and their bounds, the view, and Cancel putting the samples back.
#include "stimulus/sound/sound_process/DlgSndDataEnvelopeqv.h"

#include "SndAnalysisTestSupport.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using sndtest::pcm;
using testsupport::ColorDialogScript;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;

// Drives the envelope dialog in two ways: by calling its clip and smooth methods on an object that
// is never shown, and by scripting a modal run. In both, setSound attaches a sound owned by the
// test, and processing rewrites that sound's samples in place, so the checks read the sound
// itself. The smoothing tests set the minimum and maximum members first, because those are the
// band that the ramps open and close. The scripted runs also check the view's pixels and what OK
// and Cancel leave in the sound.
TEST(SndEnvelope, ClipSixteenAndEightBit) {
  std::vector<int16_t> w(1000);
  for (int i = 0; i < 1000; ++i) w[i] = static_cast<int16_t>(-20000 + 50 * i);
  CSoundBankx s16;
  sndtest::setSamples(s16, w.data(), 2000, pcm(1, 16, 8000));
  CDlgSndDataEnvelopeqv dlg;
  dlg.setSound(&s16);
  EXPECT_EQ(dlg.clipSound(-10000, 10000), 1);
  // The input runs from -20000 to 29950, so both limits are exercised; sample 500 is 5000, lies
  // inside them and must come through unchanged.
  for (int16_t v : sndtest::words(s16)) ASSERT_TRUE(v >= -10000 && v <= 10000) << v;
  EXPECT_EQ(sndtest::words(s16)[500], 5000);

  // Values above 127 show that the bytes are taken as unsigned: read as signed, 200 and 255 would
  // be negative and end up at the lower bound.
  std::vector<unsigned char> b = {0, 5, 128, 200, 255};
  CSoundBankx s8;
  sndtest::setSamples(s8, b.data(), b.size(), pcm(1, 8, 8000));
  dlg.setSound(&s8);
  EXPECT_EQ(dlg.clipSound(-5, 300), 1);  // bounds 0 and 255
  EXPECT_EQ(sndtest::bytes(s8), b);
  dlg.clipSound(10, 199);
  EXPECT_EQ(sndtest::bytes(s8), (std::vector<unsigned char>{10, 10, 128, 199, 199}));

  MessageBoxRecorder boxes;
  CSoundBankx s24;
  // Three bytes make one whole 24-bit frame, so the refusal comes from the sample width and not
  // from a broken length.
  sndtest::setSamples(s24, b.data(), 3, pcm(1, 24, 8000));
  dlg.setSound(&s24);
  EXPECT_EQ(dlg.clipSound(0, 1), 0);
  EXPECT_EQ(boxes.last(), CString("Unsupported sound data format"));
}

TEST(SndEnvelope, RampsOpenAndCloseTheBand) {
  std::vector<int16_t> w(1000, 10000);
  CSoundBankx s;
  sndtest::setSamples(s, w.data(), 2000, pcm(1, 16, 8000));
  CDlgSndDataEnvelopeqv dlg;
  dlg.setSound(&s);
  dlg.m_minimum = -20000;
  dlg.m_maximum = 20000;
  // The arguments are start point, start length, end point and end length: the band opens over
  // samples 100 to 200 and closes over 700 to 900.
  ASSERT_EQ(dlg.smoothSound(100, 100, 900, 200), 1);
  const auto out = sndtest::words(s);
  EXPECT_EQ(out[50], 10000);   // before the start point: unchanged
  EXPECT_EQ(out[110], 2000);   // 20000 x 10/100
  EXPECT_EQ(out[149], 9800);
  // The ramp limits a sample and does not scale it: at 160 the bound is 20000 x 60/100 = 12000, so
  // 10000 passes untouched.
  EXPECT_EQ(out[160], 10000);
  EXPECT_EQ(out[800], 10000);  // 20000 x 100/200 = 10000
  EXPECT_EQ(out[850], 5000);   // 20000 x 50/200
  EXPECT_EQ(out[899], 100);
  EXPECT_EQ(out[950], 10000);  // after the end point: unchanged

  // 8-bit about 128: +100 is limited to 127 x r above silence.
  std::vector<unsigned char> b(200, 228);
  CSoundBankx s8;
  sndtest::setSamples(s8, b.data(), b.size(), pcm(1, 8, 8000));
  dlg.setSound(&s8);
  dlg.m_minimum = 0;
  dlg.m_maximum = 255;
  dlg.smoothSound(0, 100, 200, 0);
  EXPECT_EQ(sndtest::bytes(s8)[0], 128);
  // Halfway up the ramp the bound is 127 x 50/100 = 63.5 above silence, truncated to 63.
  EXPECT_EQ(sndtest::bytes(s8)[50], 128 + 63);
  EXPECT_EQ(sndtest::bytes(s8)[150], 228);
}

TEST(SndEnvelope, SegmentsAreBoundedByTheData) {
  MessageBoxRecorder boxes;
  std::vector<int16_t> w(50000, 1000);
  CSoundBankx s;
  sndtest::setSamples(s, w.data(), 100000, pcm(1, 16, 8000));
  CDlgSndDataEnvelopeqv dlg;
  dlg.setSound(&s);
  dlg.m_minimum = -2000;
  dlg.m_maximum = 2000;
  // A start point beyond the 50000 samples is refused, and so is the end point of 60000 below;
  // each refusal shows one box.
  EXPECT_EQ(dlg.smoothSound(100000, 10, 100, 0), 0);
  EXPECT_EQ(boxes.last(), CString("Smooth parameter error"));
  EXPECT_EQ(dlg.smoothSound(0, 0, 60000, 10), 0);
  EXPECT_EQ(boxes.count(), 2u);
  // A start step past the end is shortened; an end step longer than the end point starts at 0.
  EXPECT_EQ(dlg.smoothSound(49990, 1000000, 10, 40), 1);
  // Shortening the ramp does not change its slope: the divisor stays 1000000, so the integer
  // result is 0.
  EXPECT_EQ(sndtest::words(s)[49995], 2000 * 5 / 1000000);
  // The end ramp would begin at 10 - 40 = -30. Sample 0 is still 10 steps from the end point,
  // hence 10/40 of the maximum.
  EXPECT_EQ(sndtest::words(s)[0], 500);  // 2000 x 10/40
}

// A start ramp longer than the view: the line to the end segment still leaves from its last step
// (near the top, far right), so it runs along the top of the view, not down across it.
TEST(SndEnvelope, TheLineToTheEndSegmentLeavesFromTheRampsLastStep) {
  CSoundBankx s;
  std::vector<int16_t> w(64, 100);
  sndtest::setSamples(s, w.data(), 128, pcm(1, 16, 8000));
  DialogScript script;
  script.then([&](CDialog& d) {
    auto& e = static_cast<CDlgSndDataEnvelopeqv&>(d);
    CRect rc;
    e.m_view.GetClientRect(&rc);
    const int width = rc.Width(), height = rc.Height();
    ASSERT_GT(width, 40);
    // White on black makes a single pixel enough to tell the line from the background.
    e.m_view.m_penColour = RGB(255, 255, 255);
    e.m_view.m_backgroundColour = RGB(0, 0, 0);
    e.m_view.m_startPoint = 10;
    // Four view widths put the end of the ramp far outside the visible area.
    e.m_view.m_startStep = 4 * width;
    e.m_view.m_endSegmentStart = 20;
    e.m_view.m_endStep = 0;
    e.m_view.Invalidate();
    CBitmap shot;
    ASSERT_TRUE(afxui::renderWindow(&e.m_view, shot));
    const int x = width - 4;
    bool nearTop = false;
    for (int y = 0; y <= 3; ++y) nearTop = nearTop || shot.pixel(x, y) == RGB(255, 255, 255);
    EXPECT_TRUE(nearTop);
    // A line climbing from mid-height to the top over four widths would be at about 3/8 of the
    // height after one width.
    EXPECT_NE(shot.pixel(x, height * 3 / 8), RGB(255, 255, 255));
    // DoModal below returns only once the dialog is closed, so the script has to end with a
    // button.
    testsupport::clickButton(d, IDCANCEL);
  });
  CDlgSndDataEnvelopeqv dlg;
  dlg.setSound(&s);
  dlg.DoModal();
}

TEST(SndEnvelope, DialogProcessesAndCancelPutsTheSamplesBack) {
  std::vector<int16_t> w(400);
  for (int i = 0; i < 400; ++i) w[i] = static_cast<int16_t>(i % 2 ? 8000 : -6000);
  CSoundBankx s;
  sndtest::setSamples(s, w.data(), 800, pcm(1, 16, 8000));
  ColorDialogScript colours;
  colours.choose(RGB(0, 0, 200));
  // Cancel runs first on purpose: both passes share one sound, and the OK pass expects the
  // original extremes -6000 and 8000, which are there only if Cancel restored them.
  for (int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    DialogScript script;
    int viewWidth = 0;
    script.then([&](CDialog& d) {
      auto& e = static_cast<CDlgSndDataEnvelopeqv&>(d);
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ENVELOPE_MINIMUM), CString("-6000"));
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ENVELOPE_MAXIMUM), CString("8000"));
      CRect rc;
      e.m_view.GetClientRect(&rc);
      viewWidth = rc.Width();
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ENVELOPE_END_POINT), CString(std::to_string(viewWidth).c_str()));
      testsupport::typeInto(d, IDC_EDIT_ENVELOPE_MAXIMUM, "4000");
      // 400 is the full sample count, replacing the view width that the field starts with.
      testsupport::typeInto(d, IDC_EDIT_ENVELOPE_END_POINT, "400");
      testsupport::clickButton(d, IDC_BUTTON_ENVELOPE_PROCESS);
      // Odd samples started at 8000. The sound has already changed while the dialog is still open,
      // which is why Cancel needs a way back.
      EXPECT_EQ(sndtest::words(s)[201], 4000);
      EXPECT_EQ(e.m_view.m_endSegmentStart, 400);
      if (answer == IDOK) {
        testsupport::clickButton(d, IDC_BUTTON_ENVELOPE_BACKGROUND);
        EXPECT_EQ(e.m_view.m_backgroundColour, RGB(0, 0, 200));
        CBitmap shot;
        ASSERT_TRUE(afxui::renderWindow(&e.m_view, shot));
        EXPECT_EQ(shot.pixel(3, 3), RGB(0, 0, 200));
      }
      testsupport::clickButton(d, answer);
    });
    CDlgSndDataEnvelopeqv dlg;
    dlg.setSound(&s);
    EXPECT_EQ(dlg.DoModal(), answer);
    // A width still at 0 would mean that the script never ran.
    EXPECT_GT(viewWidth, 0);
    if (answer == IDCANCEL)
      EXPECT_EQ(sndtest::words(s), w);
    else
      EXPECT_EQ(sndtest::words(s)[201], 4000);
  }
}
