// "Spectral..." shows the modeless settings window of the chosen transform's analyser with the
// dataset's rate and the points of the active window; what is set there decides whether a scan
// can start.
#include "source/meg_volumetric_localize_spectrum_mag_cxc/MEGVolumetricLocalizeSpctmMagCxCFace.h"

#include "analysis/spectral_post/micro_setting/DlgMicroCwtSettings.h"
#include "analysis/spectral_post/micro_setting/DlgMicroGaborSettings.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dsp/transforms/CwtData01CMorlet06Cmp.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeSpctmMagCxC.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "source/volumetric_localize_frame/tests/FakeScanEngine.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using W = CDlgMicroCwtSettings;
using G = CDlgMicroGaborSettings;
using CFakeSpectralDialog = scantest::CFakeScanDialog<CDlgVolumLocalizeSpctmMagCxCqv>;

CString captionOf(CWnd& w) {
  CString caption;
  w.GetWindowText(caption);
  return caption;
}

CString number(double value) {
  CString text;
  text.Format("%.15g", value);
  return text;
}

// A dataset whose selection is samples 10..29 (20 points) and a scan dialog over it whose scans
// are the fake engine's.
struct SpectralSetupSession : ::testing::Test {
  testsupport::MessageBoxRecorder boxes;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  scantest::CReadyView view;
  CFakeSpectralDialog d;
  double rate = 0;
  void SetUp() override {
    ASSERT_TRUE(view.CreateEx(0, nullptr, _T("view"), WS_POPUP, 0, 0, 10, 10, nullptr, 0));
    data = scantest::makeDataset(1, 4, 64);
    list.addNewData(data);
    data->setSelect(10, 29);
    rate = data->getSampleRate();
    ASSERT_GT(rate, 0);
    ASSERT_TRUE(d.Create(CDlgVolumLocalizeSpctmMagCxCqv::IDD, nullptr));
    d.setScanObjects(&list, &view, nullptr);
    d.ShowWindow(SW_SHOW);
    d.loadSettings();
    boxes.clear();
  }
  void TearDown() override {
    d.cancelJobs();
    d.DestroyWindow();
  }
  // Wavelets of a quarter and a third of the sample rate, 2 cycles: short enough for 20 points.
  void typeWavelets(CWnd& w) {
    testsupport::setChecked(w, W::IDC_BORDER_LF, 1);
    testsupport::typeInto(w, W::IDC_LOW, number(rate / 4));
    testsupport::typeInto(w, W::IDC_HIGH, number(rate / 3));
    testsupport::typeInto(w, W::IDC_BANDS, CString("2"));
    testsupport::typeInto(w, W::IDC_SIGMA1, CString("2"));
  }
};

}  // namespace

TEST_F(SpectralSetupSession, SpectralShowsTheMicroCwtWindowAndItsKernelLetsTheScanStart) {
  testsupport::clickButton(d, 1183);
  CMEGSpctmMagCxCSrcPrcsqv& p = *d.getPipeline();
  CDlgMicroCwtSettings* w = p.cwtAnalyser.dialog;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(captionOf(*w).toUtf8(), "Micro CWT Settings");
  EXPECT_TRUE(w->IsWindowVisible()) << "shown, and the scan dialog goes on";
  EXPECT_EQ(w->GetParent(), nullptr);
  EXPECT_DOUBLE_EQ(w->sampleRate, rate);
  EXPECT_EQ(testsupport::textOf(*w, W::IDC_DATA_POINTS).toUtf8(), "20");
  EXPECT_EQ(boxes.count(), 0u);
  // The block handed over for the transform: rate, cleared flag, the points twice and half.
  EXPECT_DOUBLE_EQ(p.cwtBlock.sampleRate, rate);
  EXPECT_EQ(p.cwtBlock.flag, 0);
  EXPECT_EQ(p.cwtBlock.points, 20);
  EXPECT_EQ(p.cwtBlock.totalPoints, 20);
  EXPECT_EQ(p.cwtBlock.halfPoints, 10);
  EXPECT_EQ(p.gaborBlock.points, 0) << "only the chosen transform's block";
  typeWavelets(*w);
  testsupport::clickButton(*w, IDOK);
  EXPECT_FALSE(w->IsWindowVisible());
  EXPECT_EQ(p.checkTimeFreqSettings(), 1) << boxes.last().toUtf8();
  EXPECT_EQ(p.getSpctmKFreq(), 2);
  EXPECT_DOUBLE_EQ(p.cwtAnalyser.getUsedCwtData()->m_freqLow, rate / 4);

  d.fake.holdAfter = -1;
  testsupport::clickButton(d, 1141);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }));
  EXPECT_EQ(d.fake.scans.load(), 1);
  EXPECT_EQ(captionOf(d).toUtf8(), "Spectral Mag Cxc source scan has been done!");
  ASSERT_FALSE(d.progressTitles.empty());
  EXPECT_EQ(d.progressTitles.back(), CString("Spectral Mag Cxc source scan has been done successfully!"));
}

// Start before any transform set-up says so and shows the analyser's window instead of a scan;
// once the kernel is set there the next Start scans.
TEST_F(SpectralSetupSession, StartWithoutATransformShowsItsWindowInstead) {
  testsupport::clickButton(d, 1141);
  EXPECT_FALSE(d.isScanning());
  EXPECT_EQ(d.fake.scans.load(), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("CWT transformation has not been initialiazed!")});
  CDlgMicroCwtSettings* w = d.getPipeline()->cwtAnalyser.dialog;
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->IsWindowVisible());
  EXPECT_TRUE(d.GetDlgItem(1141)->IsWindowEnabled());
  boxes.clear();

  typeWavelets(*w);
  testsupport::clickButton(*w, IDOK);
  testsupport::clickButton(d, 1141);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }));
  EXPECT_EQ(d.fake.scans.load(), 1);
}

// With "Gabor" chosen and Accumulation the Micro Gabor window shows, the block holds the
// accumulation segment, and settings its run check refuses are told until corrected.
TEST_F(SpectralSetupSession, GaborUnderAccumulationTakesTheSegment) {
  testsupport::chooseItem(d, 1182, 1);
  testsupport::clickButton(d, 1161);
  testsupport::typeInto(d, 1173, CString("16"));
  testsupport::clickButton(d, 1183);
  CMEGSpctmMagCxCSrcPrcsqv& p = *d.getPipeline();
  EXPECT_EQ(p.gaborBlock.points, 16);
  EXPECT_EQ(p.gaborBlock.halfPoints, 8);
  EXPECT_EQ(p.cwtBlock.points, 0);
  CDlgMicroGaborSettings* g = p.gaborAnalyser.dialog;
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(p.cwtAnalyser.dialog, nullptr);
  EXPECT_EQ(captionOf(*g).toUtf8(), "Micro Gabor Settings");
  EXPECT_TRUE(g->IsWindowVisible());
  EXPECT_EQ(g->dataPoints, 20) << "the points of the active window";
  testsupport::typeInto(*g, G::IDC_LOW, CString("0"));
  testsupport::clickButton(*g, IDOK);
  boxes.clear();
  EXPECT_EQ(p.checkTimeFreqSettings(), 0);
  ASSERT_GE(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0].Left(42), CString("Low Frequency must be larger than 0 and ma"));
  EXPECT_EQ(boxes.last(), CString("Errors in Settings for time-frequency transform!?"));
  EXPECT_TRUE(g->IsWindowVisible()) << "brought back";
  testsupport::typeInto(*g, G::IDC_LOW, number(rate / 8));
  testsupport::typeInto(*g, G::IDC_HIGH, number(rate / 4));
  testsupport::typeInto(*g, G::IDC_BANDS, CString("3"));
  testsupport::typeInto(*g, G::IDC_BORDER, CString("8"));
  testsupport::clickButton(*g, IDOK);
  boxes.clear();
  EXPECT_EQ(p.checkTimeFreqSettings(), 1) << scantest::allTexts(boxes);
  EXPECT_EQ(p.getSpctmKFreq(), 3);
  EXPECT_EQ(p.getSpctmKBorder(), 8);
}
