// The kernel controls that the wavelet and Gabor settings dialogs share with their single-window
// twins: every template shows the shared values in its own controls.
#include "analysis/time_frequency/TimFreqKernelControls.h"

#include "analysis/spectral_post/micro_setting/DlgMicroCwtSettings.h"
#include "analysis/spectral_post/micro_setting/DlgMicroGaborSettings.h"
#include "analysis/time_frequency/DlgCWTsettings.h"
#include "analysis/time_frequency/DlgGaborSettings.h"
#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"
#include "analysis/time_frequency/MEGTimFreqAnalyzGabor.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::checkOf;
using testsupport::textOf;

namespace {

// The dialog's own guarded write: no change handler reads the controls while they are half written.
template <class Dialog>
struct Shown : Dialog {
  // Deriving from the dialog makes its write() callable here even if it is not public; this-> is
  // required because the base depends on the template parameter.
  void show() { this->write(); }
};

// One expected control: its id and the exact text it must hold after show().
struct Row {
  int id;
  const char* text;
};

// Dialog must offer these fields and IDC_ constants under the same names, or the instantiation
// does not compile. Each text row gets a different value, so two controls fed from each other's
// field both fail.
template <class Dialog>
void expectCwtRows() {
  // The same rows run for several dialogs, so the trace adds the template's id to a failure.
  SCOPED_TRACE(Dialog::IDD);
  Shown<Dialog> d;
  // A failed ASSERT returns from this helper only; the calling test goes on with its next dialog.
  ASSERT_TRUE(d.Create(Dialog::IDD, nullptr));
  d.freqLow = 1.5;
  d.freqHigh = 42.25;
  d.bands = 17;
  d.freqStepLinear = 2.5;
  d.freqStepPower = 1.25;
  d.scaleMin = 3;
  d.scaleMax = 333;
  d.scaleStepLinear = 4;
  d.scaleStepPower = 1.75;
  d.kernelMax = 101;
  d.kernelMin = 11;
  d.border = 51;
  d.kernelSizesText = "KSx:7 KS2:9";
  d.sigma1 = 5.5;
  d.sigma2 = 13;
  // Here stepPower is the check box, while freqStepPower above is a number with an edit of its
  // own.
  d.stepPower = 1;
  d.borderLowFreq = 0;
  d.centralize = 1;
  d.normalize = 0;
  d.show();
  const Row rows[] = {
      {Dialog::IDC_LOW, "1.5"},          {Dialog::IDC_HIGH, "42.25"},          {Dialog::IDC_BANDS, "17"},
      {Dialog::IDC_STEP_LINEAR, "2.5"},  {Dialog::IDC_STEP_POWER_VALUE, "1.25"}, {Dialog::IDC_SCALE_MIN, "3"},
      {Dialog::IDC_SCALE_MAX, "333"},    {Dialog::IDC_SCALE_STEP_LINEAR, "4"},  {Dialog::IDC_SCALE_STEP_POWER, "1.75"},
      {Dialog::IDC_KERNEL_MAX, "101"},   {Dialog::IDC_KERNEL_MIN, "11"},       {Dialog::IDC_BORDER, "51"},
      {Dialog::IDC_KERNEL_SIZES, "KSx:7 KS2:9"}, {Dialog::IDC_SIGMA1, "5.5"},  {Dialog::IDC_SIGMA2, "13"},
  };
  // EXPECT lets the loop go on, so one run reports every wrong control by its id.
  for (const Row& r : rows) EXPECT_EQ(textOf(d, r.id), CString(r.text)) << "control " << r.id;
  EXPECT_EQ(checkOf(d, Dialog::IDC_STEP_POWER), 1);
  EXPECT_EQ(checkOf(d, Dialog::IDC_BORDER_LF), 0);
  EXPECT_EQ(checkOf(d, Dialog::IDC_CENTRALIZE), 1);
  EXPECT_EQ(checkOf(d, Dialog::IDC_NORMALIZE), 0);
}

// The scale (1065) and the text under it (1066) are named per dialog; they are given here.
template <class Dialog>
void expectGaborRows(double Dialog::*scale, CString Dialog::*scaleText) {
  SCOPED_TRACE(Dialog::IDD);
  Shown<Dialog> d;
  ASSERT_TRUE(d.Create(Dialog::IDD, nullptr));
  d.kernelBorder = 64;
  // The pointer to member picks the field: for CDlgMicroGaborSettings this line sets scaleHz.
  d.*scale = 15.625;
  d.*scaleText = "LowFreqScl:1.0~HighFreqScl:2.0";
  d.highFreq = 120.5;
  d.lowFreq = 2.25;
  d.highPhi = 0.125;
  // 0.0625 is 1/16, exact in binary like the other fractions here, so the expected text involves
  // no rounding; it also needs all four decimals shown.
  d.lowPhi = 0.0625;
  d.bands = 33;
  d.sigma = 0.75;
  d.deltaT = 1.5;
  d.deltaF = 3.5;
  d.constant = 0.375;
  d.kaiserAlpha = 6.5;
  d.gaussAlpha = 2.75;
  // Unlike in the wavelet dialogs, freqStepPower is the check box state here and is read back
  // through IDC_STEP_POWER.
  d.freqStepPower = 1;
  d.kernelCentral = 0;
  d.kernelNormal = 0;
  d.removeOutlier = 1;
  d.show();
  const Row rows[] = {
      {Dialog::IDC_BORDER, "64"},       {1065, "15.625"},                 {1066, "LowFreqScl:1.0~HighFreqScl:2.0"},
      {Dialog::IDC_HIGH, "120.5"},      {Dialog::IDC_LOW, "2.25"},        {Dialog::IDC_HIGH_PHI, "0.125"},
      {Dialog::IDC_LOW_PHI, "0.0625"},  {Dialog::IDC_BANDS, "33"},        {Dialog::IDC_SIGMA, "0.75"},
      {Dialog::IDC_DELTA_T, "1.5"},     {Dialog::IDC_DELTA_F, "3.5"},     {Dialog::IDC_CONSTANT, "0.375"},
      {Dialog::IDC_KAISER, "6.5"},      {Dialog::IDC_GAUSS, "2.75"},
  };
  for (const Row& r : rows) EXPECT_EQ(textOf(d, r.id), CString(r.text)) << "control " << r.id;
  EXPECT_EQ(checkOf(d, Dialog::IDC_STEP_POWER), 1);
  EXPECT_EQ(checkOf(d, Dialog::IDC_CENTRAL), 0);
  EXPECT_EQ(checkOf(d, Dialog::IDC_NORMAL), 0);
  EXPECT_EQ(checkOf(d, Dialog::IDC_OUTLIER), 1);
  // The window list must hold its 12 entries without this test filling it; the MicroGabor setup
  // test expects the same count, so a new entry changes both.
  EXPECT_EQ(testsupport::itemsOf(d, Dialog::IDC_WINDOW).size(), 12u);
}

}  // namespace

TEST(KernelControls, EveryWaveletTemplateShowsTheSharedValuesInItsOwnControls) {
  expectCwtRows<CDlgCWTsettings>();
  expectCwtRows<CDlgCwtCxcSettings>();
  expectCwtRows<CDlgMicroCwtSettings>();
}

TEST(KernelControls, EveryGaborTemplateShowsTheSharedValuesInItsOwnControls) {
  expectGaborRows<CDlgGaborSettings>(&CDlgGaborSettings::scale, &CDlgGaborSettings::scaleText);
  expectGaborRows<CDlgGaborCxcSettings>(&CDlgGaborCxcSettings::scale, &CDlgGaborCxcSettings::scaleText);
  // This dialog names the two fields scaleHz and infoText, yet they must appear in the same
  // controls, 1065 and 1066.
  expectGaborRows<CDlgMicroGaborSettings>(&CDlgMicroGaborSettings::scaleHz, &CDlgMicroGaborSettings::infoText);
}
