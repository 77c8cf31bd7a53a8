/*
 * Drives the signal dialog through its controls, as a user would, and compares the driver's fields
 * with what the controls show. Values pass from driver to dialog on opening and on "Update", and
 * back on "Apply", except the waveform, which is passed on as soon as it is chosen. The first two
 * tests need no trial or generator. The last runs the generator on a clock that the test moves, so
 * that the sample at which new settings begin is exact.
 */
#include "acquisition/me_acquisition_control_simulate/DlgSimulSignalSet.h"

#include <gtest/gtest.h>

#include "acquisition/me_acquisition_control_simulate/tests/SimDriverFixture.h"

namespace {

using D = CDlgSimulSignalSet;
using simtest::SimDriverTest;
using testsupport::checkOf;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::itemsOf;
using testsupport::selectionOf;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

CString captionOf(CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text;
}

TEST(DlgSimulSignalSet, OpensWithTheDriversValues) {
  testsupport::MessageBoxRecorder boxes;
  CDriverVirtualqv drv;
  // Three values differ from the driver's defaults, so the dialog cannot pass by showing constants
  // of its own; the remaining fields are expected at their defaults.
  drv.m_nSignalType = CDriverVirtual::kSquare;
  drv.m_dFrequency = 7.5;
  drv.m_nRdmAmpSpatiotemporal = 0;
  ASSERT_EQ(drv.setupSimulSgnl(nullptr), 1);
  D* dlg = drv.m_pDlgSignal;
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(captionOf(*dlg), CString("Simulation Signal Settings"));
  EXPECT_EQ(itemsOf(*dlg, D::kIdSignalType), (std::vector<CString>{"Sine", "Cosine", "Square", "Gaussian", "Noise"}));
  EXPECT_EQ(selectionOf(*dlg, D::kIdSignalType), 2);
  EXPECT_EQ(textOf(*dlg, D::kIdFrequency), "7.5");
  EXPECT_EQ(textOf(*dlg, D::kIdAmpMeg), "30");
  EXPECT_EQ(textOf(*dlg, D::kIdAmpEeg), "60");
  EXPECT_EQ(textOf(*dlg, D::kIdAmpTrig), "8");
  EXPECT_EQ(textOf(*dlg, D::kIdAmpOther), "60");
  EXPECT_EQ(checkOf(*dlg, D::kIdRdmAmpSns), 1);
  EXPECT_EQ(checkOf(*dlg, D::kIdRdmAmpSpatiotemporal), 0);
  EXPECT_EQ(textOf(*dlg, D::kIdUpdate), "Update");
  EXPECT_EQ(textOf(*dlg, D::kIdApply), "Apply");
  EXPECT_EQ(textOf(*dlg, IDOK), "Exit");
  EXPECT_EQ(textOf(*dlg, D::kIdRdmAmpSns), "Randomize Amplitude of Sensor");
  EXPECT_EQ(textOf(*dlg, D::kIdRdmAmpSpatiotemporal), "Randomize Amplitude Spatiotemporally");

  // The waveform list takes effect at once; "Exit" hides and a second opening reuses it.
  chooseItem(*dlg, D::kIdSignalType, 4);
  EXPECT_EQ(drv.m_nSignalType, CDriverVirtual::kNoise);
  clickButton(*dlg, IDOK);
  EXPECT_FALSE(dlg->IsWindowVisible());
  ASSERT_EQ(drv.setupSimulSgnl(nullptr), 1);
  // The same address after hiding shows that "Exit" did not destroy the dialog.
  EXPECT_EQ(drv.m_pDlgSignal, dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgSimulSignalSet, ApplyWithoutTrialCopiesTheValuesAndSaysSo) {
  testsupport::MessageBoxRecorder boxes;
  CDriverVirtualqv drv;
  ASSERT_EQ(drv.setupSimulSgnl(nullptr), 1);
  D* dlg = drv.m_pDlgSignal;
  typeInto(*dlg, D::kIdFrequency, "20");
  typeInto(*dlg, D::kIdAmpMeg, "5");
  // 6.25 has an exact binary form, so the parsed value can be compared with EXPECT_EQ.
  typeInto(*dlg, D::kIdAmpEeg, "6.25");
  typeInto(*dlg, D::kIdAmpOther, "1");
  setChecked(*dlg, D::kIdRdmAmpSns, 0);
  setChecked(*dlg, D::kIdRdmAmpSpatiotemporal, 0);
  // Nothing reaches the driver before "Apply".
  EXPECT_EQ(drv.m_dFrequency, 12.0);
  clickButton(*dlg, D::kIdApply);
  EXPECT_EQ(drv.m_dFrequency, 20.0);
  EXPECT_EQ(drv.m_dAmpMeg, 5.0);
  EXPECT_EQ(drv.m_dAmpEeg, 6.25);
  EXPECT_EQ(drv.m_dAmpOther, 1.0);
  EXPECT_EQ(drv.m_nRdmAmpSns, 0);
  EXPECT_EQ(drv.m_nRdmAmpSpatiotemporal, 0);
  // The message reports the missing trial, not a refusal: the values above have already been
  // copied, but no factor array is made.
  EXPECT_EQ(boxes.last(), CString("No data trial!"));
  EXPECT_EQ(drv.m_pAmp, nullptr);

  // A field that does not parse changes nothing in the driver.
  boxes.clear();
  typeInto(*dlg, D::kIdAmpMeg, "x");
  clickButton(*dlg, D::kIdApply);
  EXPECT_EQ(boxes.last(), CString("Please enter a number."));
  EXPECT_EQ(drv.m_dAmpMeg, 5.0);

  // "Update" shows the driver's values again.
  drv.m_dAmpMeg = 44.0;
  clickButton(*dlg, D::kIdUpdate);
  EXPECT_EQ(textOf(*dlg, D::kIdAmpMeg), "44");
}

// With a trial the factors are drawn again for the generator's 25 channels, also while it runs.
TEST_F(SimDriverTest, ApplyDrawsTheFactorsWhileTheGeneratorRuns) {
  prepare(0, 300.0, 300, 1, false);
  // At 300 samples per second and 10 Hz the sign changes every 300 / (2 * 10) = 15 samples.
  plainSignal(CDriverVirtual::kSquare, 10.0);
  start();
  // Samples 0 to 29 are now written and the generator waits for the clock, which stands still
  // until the next advance; the new settings therefore fall exactly between samples 29 and 30.
  advanceToSample(30);
  ASSERT_EQ(drv.setupSimulSgnl(nullptr), 1);
  D* dlg = drv.m_pDlgSignal;
  // This switch draws one factor per channel at "Apply". The spatiotemporal one stays off, since
  // it would redraw the factors at every sample and the copies taken below would not match.
  setChecked(*dlg, D::kIdRdmAmpSns, 1);
  typeInto(*dlg, D::kIdAmpMeg, "2");
  clickButton(*dlg, D::kIdApply);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
  ASSERT_EQ(drv.m_nAmpCount, 25);
  double factor[25];
  for (int k = 0; k < 25; ++k) {
    factor[k] = drv.m_pAmp[k];
    ASSERT_GE(factor[k], 1.0);
    ASSERT_LE(factor[k], 200.0);
  }
  // Sample 30 gives 30 / 15 = 2, even, so +2 times the channel's factor; sample 45 gives 3, odd,
  // so -2 times it. The comparison covers the 21 MEG channels, which use the MEG amplitude.
  advanceToSample(60);
  // Samples 30 .. 59 carry the new amplitude and factors.
  for (int c = 0; c < 21; ++c)
    for (int i = 30; i < 60; ++i)
      ASSERT_EQ(samples(c)[i], ((i / 15) % 2 == 0 ? 2.0 : -2.0) * factor[c]) << c << " " << i;
  // The last sample before "Apply" keeps the old amplitude 30 with factor 1, negative because 29 /
  // 15 = 1 is odd: new settings do not rewrite earlier samples.
  EXPECT_EQ(samples(0)[29], -30.0);
}

}  // namespace
