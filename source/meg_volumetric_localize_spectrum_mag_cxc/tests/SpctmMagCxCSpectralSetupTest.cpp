// "Spectral..." opens the settings window of the chosen transform with the dataset's rate and the
// points it transforms; what is set there decides whether a scan can start.
#include "source/meg_volumetric_localize_spectrum_mag_cxc/MEGVolumetricLocalizeSpctmMagCxCFace.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeSpctmMagCxC.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/DlgSpctmMagCxCTimeFreq.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "source/volumetric_localize_frame/tests/FakeScanEngine.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using D = CDlgSpctmMagCxCTimeFreq;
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
  // Wavelets of the first and the tenth of the sample rate, 3 cycles.
  void typeWavelets(CDialog& w) {
    testsupport::typeInto(w, D::IDC_FREQ_LOW, number(rate / 10));
    testsupport::typeInto(w, D::IDC_FREQ_HIGH, number(rate / 5));
    testsupport::typeInto(w, D::IDC_FREQ_STEP, number(rate / 10));
    testsupport::typeInto(w, D::IDC_CYCLES, CString("3"));
  }
};

}  // namespace

TEST_F(SpectralSetupSession, SpectralOpensTheCwtWindowAndOkLetsTheScanStart) {
  testsupport::DialogScript script;
  script.then([this](CDialog& w) {
    EXPECT_EQ(captionOf(w).toUtf8(), "CWT Settings");
    EXPECT_EQ(testsupport::textOf(w, D::IDC_SAMPLE_RATE), number(rate));
    EXPECT_EQ(testsupport::textOf(w, D::IDC_DATA_POINTS).toUtf8(), "20");
    typeWavelets(w);
    testsupport::clickButton(w, IDOK);
  });
  testsupport::clickButton(d, 1183);
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  const CMEGSpctmMagCxCSrcPrcsqv& p = *d.getPipeline();
  // The block handed over for the transform: rate, cleared flag, the points twice and half.
  EXPECT_DOUBLE_EQ(p.cwtBlock.sampleRate, rate);
  EXPECT_EQ(p.cwtBlock.flag, 0);
  EXPECT_EQ(p.cwtBlock.points, 20);
  EXPECT_EQ(p.cwtBlock.totalPoints, 20);
  EXPECT_EQ(p.cwtBlock.halfPoints, 10);
  EXPECT_EQ(p.gaborBlock.points, 0) << "only the chosen transform's block";
  ASSERT_EQ(p.tfr.freqCount(), 2);
  EXPECT_DOUBLE_EQ(p.tfr.freqs()[0], rate / 10);
  EXPECT_EQ(d.getPipeline()->checkTimeFreqSettings(), 1);

  // Start now runs a scan instead of opening the window.
  d.fake.holdAfter = -1;
  testsupport::clickButton(d, 1141);
  EXPECT_EQ(script.runs(), 1);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }));
  EXPECT_EQ(d.fake.scans.load(), 1);
  EXPECT_EQ(captionOf(d).toUtf8(), "Spectral Mag Cxc source scan has been done!");
  ASSERT_FALSE(d.progressTitles.empty());
  EXPECT_EQ(d.progressTitles.back(), CString("Spectral Mag Cxc source scan has been done successfully!"));
}

// Start before any transform set-up says so and opens the window instead of a scan; Cancel sets nothing up,
// so the next Start opens it again; after OK that Start still starts nothing, the next one scans.
TEST_F(SpectralSetupSession, StartWithoutATransformOpensItsWindowInstead) {
  testsupport::DialogScript script;
  script.then([](CDialog& w) {
    EXPECT_EQ(captionOf(w).toUtf8(), "CWT Settings");
    testsupport::typeInto(w, D::IDC_CYCLES, CString("5"));
    testsupport::clickButton(w, IDCANCEL);
  });
  testsupport::clickButton(d, 1141);
  EXPECT_EQ(script.runs(), 1);
  EXPECT_FALSE(d.isScanning());
  EXPECT_EQ(d.getPipeline()->tfr.freqCount(), 0);
  EXPECT_DOUBLE_EQ(d.getPipeline()->cwtCycles, 7.0) << "Cancel keeps the cycles";
  EXPECT_EQ(d.getPipeline()->checkTimeFreqSettings(), 0);
  EXPECT_TRUE(d.GetDlgItem(1141)->IsWindowEnabled());

  script.then([this](CDialog& w) {
    typeWavelets(w);
    testsupport::clickButton(w, IDOK);
  });
  testsupport::clickButton(d, 1141);
  EXPECT_EQ(script.runs(), 2);
  EXPECT_FALSE(d.isScanning());
  EXPECT_EQ(d.fake.scans.load(), 0);
  // Each check before the set-up says why: the two Starts and the direct check above.
  const CString unset("CWT transformation has not been initialiazed!");
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{unset, unset, unset}));
  boxes.clear();

  testsupport::clickButton(d, 1141);
  EXPECT_EQ(script.runs(), 2);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }));
  EXPECT_EQ(d.fake.scans.load(), 1);
}

// With "Gabor" chosen and Accumulation the Gabor window opens, the block holds the accumulation
// segment, and fields the transform refuses are told while the window stays open.
TEST_F(SpectralSetupSession, GaborUnderAccumulationTakesTheSegment) {
  testsupport::chooseItem(d, 1182, 1);
  testsupport::clickButton(d, 1161);
  testsupport::typeInto(d, 1173, CString("16"));
  testsupport::DialogScript script;
  script.then([this](CDialog& w) {
    EXPECT_EQ(captionOf(w).toUtf8(), "Gabor Settings");
    testsupport::typeInto(w, D::IDC_FREQ_LOW, CString("0"));
    testsupport::clickButton(w, IDOK);
    EXPECT_EQ(w.modalResult(), -1) << "refused: still open";
    EXPECT_EQ(boxes.count(), 1u);
    testsupport::typeInto(w, D::IDC_FREQ_LOW, number(rate / 10));
    testsupport::typeInto(w, D::IDC_FREQ_HIGH, number(rate / 4));
    testsupport::typeInto(w, D::IDC_BANDS, CString("3"));
    testsupport::typeInto(w, D::IDC_BORDER, CString("8"));
    testsupport::clickButton(w, IDOK);
  });
  testsupport::clickButton(d, 1183);
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(script.unfinished(), 0);
  const CMEGSpctmMagCxCSrcPrcsqv& p = *d.getPipeline();
  EXPECT_EQ(p.gaborBlock.points, 16);
  EXPECT_EQ(p.gaborBlock.halfPoints, 8);
  EXPECT_EQ(p.cwtBlock.points, 0);
  EXPECT_EQ(d.getPipeline()->getSpctmKFreq(), 3);
  EXPECT_EQ(d.getPipeline()->checkTimeFreqSettings(), 1);
}
