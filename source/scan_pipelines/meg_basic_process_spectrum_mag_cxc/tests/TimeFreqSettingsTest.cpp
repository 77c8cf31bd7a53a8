// The transform's settings window: opened for the chosen transform with the sample rate and the
// window's points, OK sets the transform up, Cancel and refused fields leave it as it was.
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/DlgSpctmMagCxCTimeFreq.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using D = CDlgSpctmMagCxCTimeFreq;

CString captionOf(CDialog& d) {
  CString caption;
  d.GetWindowText(caption);
  return caption;
}

// A pipeline without a dataset (sample rate 1) whose active window holds 100 points.
void window100(CMEGSpctmMagCxCSrcPrcsqv& p) {
  p.windows[0].active = 1;
  p.windows[0].begin = 0;
  p.windows[0].end = 99;
}

struct Fields {
  const char *low, *high, *third, *fourth;
};

void typeFields(CDialog& d, int thirdId, int fourthId, const Fields& f) {
  testsupport::typeInto(d, D::IDC_FREQ_LOW, CString(f.low));
  testsupport::typeInto(d, D::IDC_FREQ_HIGH, CString(f.high));
  testsupport::typeInto(d, thirdId, CString(f.third));
  testsupport::typeInto(d, fourthId, CString(f.fourth));
}

}  // namespace

TEST(SpctmMagCxCTimeFreqSettings, CwtWindowSetsUpTheWaveletsOnOk) {
  testsupport::MessageBoxRecorder boxes;
  CMEGSpctmMagCxCSrcPrcsqv p;
  window100(p);
  ASSERT_EQ(p.checkTimeFreqSettings(), 0) << "nothing set up yet";
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("CWT transformation has not been initialiazed!")});
  boxes.clear();
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(captionOf(d).toUtf8(), "CWT Settings");
    EXPECT_EQ(testsupport::textOf(d, D::IDC_SAMPLE_RATE).toUtf8(), "1") << "no dataset: rate 1";
    EXPECT_EQ(testsupport::textOf(d, D::IDC_DATA_POINTS).toUtf8(), "100");
    typeFields(d, D::IDC_FREQ_STEP, D::IDC_CYCLES, {"0.05", "0.2", "0.05", "3"});
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(p.setupTimeFreqCompute(), 1);
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(script.unfinished(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(p.tfr.freqCount(), 4);
  EXPECT_DOUBLE_EQ(p.tfr.freqs()[0], 0.05);
  EXPECT_DOUBLE_EQ(p.tfr.freqs()[3], 0.2);
  EXPECT_DOUBLE_EQ(p.tfr.sampleRate(), 1.0);
  // The wavelet of 0.05 Hz with 3 cycles reaches five standard deviations: ceil(47.7) - 1 taps.
  EXPECT_EQ(p.tfr.border(), 47);
  EXPECT_EQ(p.checkTimeFreqSettings(), 1);

  // Opened again, the window offers what is set up; Cancel keeps it.
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::textOf(d, D::IDC_FREQ_LOW).toUtf8(), "0.05");
    EXPECT_EQ(testsupport::textOf(d, D::IDC_FREQ_HIGH).toUtf8(), "0.2");
    EXPECT_EQ(testsupport::textOf(d, D::IDC_CYCLES).toUtf8(), "3");
    typeFields(d, D::IDC_FREQ_STEP, D::IDC_CYCLES, {"0.1", "0.3", "0.1", "5"});
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(p.setupTimeFreqCompute(), 0);
  EXPECT_EQ(p.tfr.freqCount(), 4);
  EXPECT_DOUBLE_EQ(p.tfr.freqs()[0], 0.05);
  EXPECT_DOUBLE_EQ(p.cwtCycles, 3.0);
}

// Fields the wavelets cannot be made from are refused with a message; the window stays open
// and the transform set up before is kept.
TEST(SpctmMagCxCTimeFreqSettings, CwtRefusesBadFieldsAndKeepsTheTransform) {
  struct Case {
    const char* name;
    Fields fields;
    const char* message;
  };
  const char* const frequencies =
      "The frequencies must be larger than 0 and below half the sample rate (0.5 Hz), the high one not below the low "
      "one!";
  const Case cases[] = {
      {"low frequency 0", {"0", "0.2", "0.05", "3"}, frequencies},
      {"high frequency at half the rate", {"0.1", "0.5", "0.05", "3"}, frequencies},
      {"high below low", {"0.3", "0.2", "0.05", "3"}, frequencies},
      {"step 0", {"0.1", "0.2", "0", "3"}, "The frequency step must be larger than 0!"},
      {"negative cycles", {"0.1", "0.2", "0.05", "-1"}, "The number of cycles must be larger than 0!"},
      {"not a number", {"abc", "0.2", "0.05", "3"}, "Please enter a number."},
      {"wavelets of millions of taps",
       {"0.000001", "0.2", "0.1", "7"},
       "The wavelets would need too many values (more than 16777216); raise the low frequency or the step, or use "
       "fewer cycles!"},
      {"millions of frequencies",
       {"0.0000001", "0.4", "0.0000000001", "1"},
       "The wavelets would need too many values (more than 16777216); raise the low frequency or the step, or use "
       "fewer cycles!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CMEGSpctmMagCxCSrcPrcsqv p;
    window100(p);
    ASSERT_EQ(p.setupTimeFreqCompute(1.0, {0.1, 0.2}, 2.0), 1);
    testsupport::DialogScript script;
    script.then([&](CDialog& d) {
      typeFields(d, D::IDC_FREQ_STEP, D::IDC_CYCLES, c.fields);
      testsupport::clickButton(d, IDOK);
      EXPECT_EQ(d.modalResult(), -1) << "still open";
      testsupport::clickButton(d, IDCANCEL);
    });
    EXPECT_EQ(p.setupTimeFreqCompute(), 0);
    EXPECT_EQ(boxes.last().toUtf8(), std::string(c.message));
    ASSERT_EQ(p.tfr.freqCount(), 2);
    EXPECT_DOUBLE_EQ(p.tfr.freqs()[0], 0.1);
    EXPECT_EQ(p.checkTimeFreqSettings(), 1);
  }
}

TEST(SpctmMagCxCTimeFreqSettings, GaborWindowSetsUpTheTransformOrKeepsTheOldOne) {
  testsupport::MessageBoxRecorder boxes;
  CMEGSpctmMagCxCSrcPrcsqv p;
  window100(p);
  p.timeFreqMode = 1;
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(captionOf(d).toUtf8(), "Gabor Settings");
    EXPECT_EQ(testsupport::textOf(d, D::IDC_DATA_POINTS).toUtf8(), "100");
    EXPECT_EQ(d.GetDlgItem(D::IDC_FREQ_STEP), nullptr) << "no step: the transform has bands";
    typeFields(d, D::IDC_BANDS, D::IDC_BORDER, {"0.05", "0.2", "4", "20"});
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(p.setupTimeFreqCompute(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(p.getSpctmKFreq(), 4);
  EXPECT_EQ(p.getSpctmKBorder(), 20);
  EXPECT_EQ(p.checkTimeFreqSettings(), 1);

  // A border the transform finds too small (below rate / low x 0.125 - 1 = 11): its own message,
  // the window stays open, and the transform set up before still works after Cancel.
  const struct {
    const char* name;
    Fields fields;
    const char* message;
  } refusals[] = {
      {"border below the transform's minimum", {"0.01", "0.2", "4", "5"}, "The border seems too small:5->11"},
      {"no band", {"0.05", "0.2", "0", "20"}, "The number of bands must be at least 1 and the border at least 2 points!"},
      {"kernels beyond memory",
       {"0.05", "0.2", "100000", "1000"},
       "The transform's kernels would need too many values (100000000); use fewer bands or a smaller border!"},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.name);
    boxes.clear();
    script.then([&](CDialog& d) {
      typeFields(d, D::IDC_BANDS, D::IDC_BORDER, r.fields);
      testsupport::clickButton(d, IDOK);
      EXPECT_EQ(d.modalResult(), -1) << "still open";
      testsupport::clickButton(d, IDCANCEL);
    });
    EXPECT_EQ(p.setupTimeFreqCompute(), 0);
    EXPECT_EQ(boxes.last().toUtf8(), std::string(r.message));
    EXPECT_EQ(p.getSpctmKFreq(), 4);
    EXPECT_EQ(p.getSpctmKBorder(), 20);
    EXPECT_EQ(p.checkTimeFreqSettings(), 1);
  }
}

TEST(SpctmMagCxCTimeFreqSettings, AnotherTransformKindOpensNothing) {
  testsupport::DialogScript script;  // a window opened here would fail the test
  CMEGSpctmMagCxCSrcPrcsqv p;
  window100(p);
  p.timeFreqMode = 2;
  EXPECT_EQ(p.setupTimeFreqCompute(), 0);
  EXPECT_EQ(script.runs(), 0);
}
