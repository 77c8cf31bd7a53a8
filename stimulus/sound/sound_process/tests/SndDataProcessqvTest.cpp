// The processing facade and the Kaiser dialog: what each entry point opens, refuses and leaves.
#include "stimulus/sound/sound_process/SndDataProcessqv.h"

#include "stimulus/sound/sound_process/DlgKaiserFilter.h"
#include "stimulus/sound/sound_process/DlgSndDataFFT.h"
#include "stimulus/sound/sound_process/DlgSndDataFFTspectrum.h"
#include "stimulus/sound/sound_process/FFTreverseFilterqv.h"
#include "stimulus/sound/sound_process/KaiserFilterqv.h"
#include "stimulus/sound/sound_process/FftSndDataSpectrumqv.h"

#include "SndAnalysisTestSupport.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using sndtest::pcm;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;

namespace {

// Sums a 300 Hz and a 3000 Hz sine at 8000 frames per second. Each has amplitude 8000, so the sum
// stays within 16000 and cannot overflow int16_t. The tones lie on either side of the 1000 Hz edge
// used below, so a filter must keep one and drop the other.
std::vector<int16_t> twoTones(int frames) {
  std::vector<int16_t> v(frames);
  for (int i = 0; i < frames; ++i)
    v[i] = static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * 300 * i / 8000.0) +
                                            8000 * std::sin(2 * M_PI * 3000 * i / 8000.0)));
  return v;
}

}  // namespace

// A null sound is not a refusal here: the message box comes up, the dialog still runs once, and OK
// gives 1. filterKaiser, in the next test, stops before its dialog.
TEST(SndDataProcessqv, EnvelopeWithoutASoundSaysSoAndStillOpens) {
  MessageBoxRecorder boxes;
  DialogScript script;
  script.then([](CDialog& d) { testsupport::clickButton(d, IDOK); });
  CSndDataProcessqvx facade;
  EXPECT_EQ(facade.doSndEnvelope(nullptr), 1);
  EXPECT_EQ(boxes.last(), CString("No data for envelope processing"));
  EXPECT_EQ(script.runs(), 1);
}

TEST(SndDataProcessqv, KaiserRefusesASoundWithoutDataAndFiltersOnOk) {
  MessageBoxRecorder boxes;
  CSndDataProcessqv facade;
  CSoundBankx empty;
  {
    // An empty script in its own scope: zero runs proves the refusal came before a dialog opened,
    // and the scope ends before the next script is set up.
    DialogScript none;
    EXPECT_EQ(facade.filterKaiser(&empty), 0);
    EXPECT_EQ(boxes.last(), CString("No data for filtering"));
    EXPECT_EQ(none.runs(), 0);
  }
  const auto v = twoTones(4000);
  CSoundBankx s;
  // The size is in bytes: 4000 mono frames of 2 bytes make 8000.
  sndtest::setSamples(s, v.data(), 8000, pcm(1, 16, 8000));
  DialogScript script;
  // Handlers are used up in order, one per dialog: the first filterKaiser call meets Cancel, the
  // second meets OK.
  script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_KAISER_ORDER), CString("58"));
    EXPECT_EQ(testsupport::checkOf(d, IDC_RADIO_KAISER_LOW), BST_CHECKED);
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(facade.filterKaiser(&s), 0);
  // Cancel must leave each sample as it was, because the second call filters this same sound.
  EXPECT_EQ(sndtest::words(s), v);
  EXPECT_EQ(facade.filterKaiser(&s), 1);
  EXPECT_EQ(script.captions()[0], CString("Kaiser filter "));
  // The 1000 Hz low pass keeps the 300 Hz tone and removes the 3000 Hz one, in place.
  const auto out = sndtest::words(s);
  // The first and last 200 frames are left out, where a filter of order 58 lacks neighbours on one
  // side. The comparison uses the sine without delay: a shift of a single frame would already give
  // an error of about 1880, far above the limit of 30.
  double err = 0;
  for (int i = 200; i < 3800; ++i) err = std::max(err, std::fabs(out[i] - 8000 * std::sin(2 * M_PI * 300 * i / 8000.0)));
  EXPECT_LT(err, 30);
}

// Drives the dialog through its filter types and one refused OK, then compares its design with a
// second filter object given the same settings directly.
TEST(DlgKaiserFilter, TypeButtonsAndDesign) {
  DialogScript script;
  CKaiserFilterqvx filter, reference;
  reference.setRate(22050);
  reference.setPassLow(1000);
  reference.setPassHigh(3000);
  reference.setAttenuation(50);
  reference.setTransition(1000);
  reference.setFilterType(2);
  // The expected order comes from the filter class itself, so the dialog is checked for passing
  // its fields on correctly; the bound near the end checks the estimate by hand.
  const int order = reference.estimateOrder();
  const CString orderText(std::to_string(order).c_str());
  script.then([&](CDialog& d) {
    EXPECT_FALSE(afxui::input::isEnabled(d, IDC_EDIT_KAISER_PASS_LOW));
    testsupport::clickButton(d, IDC_RADIO_KAISER_HIGH);
    // A high pass has no upper edge to choose, so the field shows half the rate, 22050 / 2 =
    // 11025, and is locked.
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_KAISER_PASS_HIGH), CString("11025"));
    EXPECT_FALSE(afxui::input::isEnabled(d, IDC_EDIT_KAISER_PASS_HIGH));
    EXPECT_TRUE(afxui::input::isEnabled(d, IDC_EDIT_KAISER_PASS_LOW));
    testsupport::clickButton(d, IDC_RADIO_KAISER_BAND);
    testsupport::typeInto(d, IDC_EDIT_KAISER_PASS_LOW, "1000");
    testsupport::typeInto(d, IDC_EDIT_KAISER_PASS_HIGH, "3000");
    testsupport::typeInto(d, IDC_EDIT_KAISER_ATTENUATION, "50");
    testsupport::typeInto(d, IDC_EDIT_KAISER_TRANSITION, "1000");
    testsupport::clickButton(d, IDC_BUTTON_KAISER_DESIGN);
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_KAISER_ORDER), orderText);
    // An attenuation of 10 is out of range. OK must then leave the dialog open with the designed
    // order untouched, since the steps after it work on the same window.
    testsupport::typeInto(d, IDC_EDIT_KAISER_ATTENUATION, "10");
    testsupport::clickButton(d, IDOK);  // refused: 21..120 dB
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_KAISER_ORDER), orderText);
    testsupport::typeInto(d, IDC_EDIT_KAISER_ATTENUATION, "50");
    testsupport::clickButton(d, IDOK);
  });
  MessageBoxRecorder boxes;
  CDlgKaiserFilter dlg;
  dlg.m_pFilter = &filter;
  dlg.m_wfx = pcm(1, 16, 22050);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(boxes.last(), CString("Please enter a number between 21 and 120."));
  // The dialog drops its pointer to the filter by the time DoModal returns, so the design is read
  // from the local object.
  EXPECT_EQ(dlg.m_pFilter, nullptr);
  EXPECT_EQ(filter.getFilterType(), 2);
  EXPECT_EQ(filter.getOrder(), order);
  EXPECT_GE(order, 66);  // Kaiser's estimate 2 x trunc(42.05 / 1.3025 + 1), raised where short
  EXPECT_EQ(filter.getNyquist(), 11025.0f);
  EXPECT_NE(filter.getCoefficients(), nullptr);
}

TEST(SndDataProcessqv, BandFilterThroughTheFacade) {
  const auto v = twoTones(3000);
  CSoundBankx s;
  sndtest::setSamples(s, v.data(), 6000, pcm(1, 16, 8000));
  DialogScript script;
  script.then([](CDialog& d) {
    // Just the upper edge is typed; the other fields keep what the dialog put there. The checks
    // cover the result, the unchanged byte count and the caption, not the filtered samples.
    testsupport::typeInto(d, IDC_EDIT_FILTER_HIGH, "1000");
    testsupport::clickButton(d, IDOK);
  });
  CSndDataProcessqv facade;
  EXPECT_EQ(facade.filterFFTreverse(&s), 1);
  EXPECT_EQ(s.getDataSize(), 6000u);
  EXPECT_EQ(script.captions()[0], CString("Sound data filter setting"));
}

// The window pointers are static, so both facade objects reach the same windows although they are
// separate objects of two classes.
TEST(SndDataProcessqv, OneSpectrumWindowOfEachKind) {
  const auto a = twoTones(16000), b = twoTones(8000);
  CSoundBankx first, second;
  sndtest::setSamples(first, a.data(), 32000, pcm(1, 16, 8000));
  sndtest::setSamples(second, b.data(), 16000, pcm(1, 16, 8000));
  CSndDataProcessqv one;
  CSndDataProcessqvx other;
  EXPECT_EQ(one.showFFTspectrum(&first), 1);
  EXPECT_EQ(other.showFFTspectrum(&second), 1);
  ASSERT_NE(CSndDataProcessqv::m_pDlgSndDataFFTspectrum, nullptr);
  // (16000 - 128) / 256 is 15872 / 256 = 62, with no remainder.
  EXPECT_EQ(CSndDataProcessqv::m_pDlgSndDataFFTspectrum->spectrum()->getSegmentCount(), (16000 - 128) / 256);

  EXPECT_EQ(one.showFFTfrequency(&first), 0);  // the new window was hidden before
  EXPECT_EQ(other.showFFTfrequency(&second), 0);
  ASSERT_NE(CSndDataProcessqv::m_pDlgSndDataFFT, nullptr);
  EXPECT_EQ(CSndDataProcessqv::m_pDlgSndDataFFT->m_canvas.halfCount(), 4096u / 2);

  // The windows outlive the calls that opened them, so the test has to remove them. The casts give
  // both pointers the one type that the braced list needs.
  for (CDialog* d : {static_cast<CDialog*>(CSndDataProcessqv::m_pDlgSndDataFFT),
                     static_cast<CDialog*>(CSndDataProcessqv::m_pDlgSndDataFFTspectrum)}) {
    d->DestroyWindow();
    delete d;
  }
  // The static pointers would otherwise still point at the deleted dialogs for whatever uses the
  // facade next in this process.
  CSndDataProcessqv::m_pDlgSndDataFFT = nullptr;
  CSndDataProcessqv::m_pDlgSndDataFFTspectrum = nullptr;
}
