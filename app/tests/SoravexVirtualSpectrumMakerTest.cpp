// "Compute Virtual (Source) Spectrum..." on the CTF recording as a user runs it: the maker's window
// opens on the current dataset, a position is added, Start computes on the worker and the
// virtual spectrum is appended to the current trial's set.
#include "app/SoravexDoc.h"

#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "app/tests/ProgramFixture.h"
#include "analysis/spectral_post/micro_setting/DlgMicroCwtSettings.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/DlgWave2VirtSpctm.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGCellAsmWave2VirtSpctm.h"
#include "testsupport/TestSupport.h"
#include "UserSession.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using D = CDlgWave2VirtSpctm;

class VirtualSpectrumMakerCommandTest : public programtest::ProgramFixture {
 protected:
  void SetUp() override {
    if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
    start();
    if (HasFatalFailure()) return;
    doc = openTestFile("ctf/somMDYO-18av.ds", "ctf.meg");
    ASSERT_TRUE(doc && doc->getCurrentData());
    boxes.clear();
  }
  bool enabled(UINT id) { return programtest::enabledThrough(doc, id); }
  CSoravexDocqv* doc = nullptr;
};

TEST_F(VirtualSpectrumMakerCommandTest, OpensTheMakerAndComputesASpectrumOfTheCurrentTrial) {
  CMEGDataqv* data = doc->getCurrentData();
  CMDTrialqv* trial = data->getTrialqv(-1);
  ASSERT_NE(trial, nullptr);
  EXPECT_TRUE(enabled(338));
  EXPECT_EQ(doc->getWave2VirtSpctm(), nullptr) << "made on first use";
  ASSERT_TRUE(command(338));
  CMEGCellAsmWave2VirtSpctmqv* maker = doc->getWave2VirtSpctm();
  ASSERT_NE(maker, nullptr);
  ASSERT_NE(maker->dialog, nullptr);
  D& dlg = *maker->dialog;
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.dataSets, doc->getDatasetList());
  EXPECT_EQ(dlg.dataset, data);
  EXPECT_EQ(dlg.trial, trial);
  // A second command brings the same window back.
  dlg.ShowWindow(SW_HIDE);
  ASSERT_TRUE(command(338));
  EXPECT_EQ(doc->getWave2VirtSpctm(), maker);
  EXPECT_EQ(maker->dialog, &dlg);
  EXPECT_TRUE(dlg.IsWindowVisible());

  // One position inside the helmet, a short window and two wavelet frequencies.
  testsupport::typeInto(dlg, D::IDC_POINT_X, "0");
  testsupport::typeInto(dlg, D::IDC_POINT_Y, "0");
  testsupport::typeInto(dlg, D::IDC_POINT_Z, "50");
  testsupport::clickButton(dlg, D::IDC_POINT_ADD);
  ASSERT_EQ(data->getVirtSnsPOXlist4Spctm(0)->GetSize(), 1);
  testsupport::typeInto(dlg, D::IDC_FIRST, "100");
  testsupport::typeInto(dlg, D::IDC_LAST, "163");
  // The wavelet analyser's settings window, as the user fills it: wavelets short enough for the
  // window (150 and 300 Hz, 3 cycles, 20 samples each side at 1250 Hz).
  using T = CDlgMicroCwtSettings;
  testsupport::clickButton(dlg, D::IDC_TRANSFORM_SETTINGS);
  T* settings = dlg.pipeline->cwtAnalyser.dialog;
  ASSERT_NE(settings, nullptr);
  CString caption;
  settings->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Micro CWT Settings"));
  EXPECT_TRUE(settings->IsWindowVisible());
  testsupport::setChecked(*settings, T::IDC_BORDER_LF, 1);
  testsupport::typeInto(*settings, T::IDC_LOW, "150");
  testsupport::typeInto(*settings, T::IDC_HIGH, "300");
  testsupport::typeInto(*settings, T::IDC_BANDS, "2");
  testsupport::typeInto(*settings, T::IDC_SIGMA1, "3");
  testsupport::clickButton(*settings, IDOK);
  boxes.clear();
  testsupport::clickButton(dlg, D::IDC_START);
  ASSERT_TRUE(dlg.isRunning()) << boxes.last().toUtf8();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg.isRunning(); }, 60000));
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Spectral Mag Cxc source scan has been done successfully!")) << dlg.infoText;
  CFaceVirtChnlSpctmqv* set = data->getTrialqv(-1)->getFaceVirtChnlSpctmqv(0);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->getTotalVirtChnlSpctm(), 1);
  CVirtChnlSpctmqv* spectrum = set->getVirtChnlSpctm(0);
  ASSERT_NE(spectrum, nullptr);
  INT64 rows = 0, cols = 0;
  EXPECT_NE(spectrum->getSpctmDataPtr(0, &rows, &cols), nullptr);
  EXPECT_EQ(rows, 64 - 2 * spectrum->kernelBorder) << "the rows whose wavelets lie in the window";
  EXPECT_EQ(spectrum->kernelBorder, 20);
  EXPECT_EQ(cols, 2);
  EXPECT_EQ(data->getProcessing(), 0);

  // The time-frequency test transforms the window's sensors and stores nothing.
  testsupport::clickButton(dlg, D::IDC_TF_TEST);
  ASSERT_TRUE(dlg.isTesting()) << boxes.last().toUtf8();
  EXPECT_EQ(data->getProcessing(), 1) << "the dataset is busy while the test reads it";
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg.isRunning(); }, 60000));
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("MEG time-frequency test has been done successfully!"));
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_EQ(set->getTotalVirtChnlSpctm(), 1);
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_START)->IsWindowEnabled());
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
}

// The CTF recording copied into the scenario's home and opened from the command line.
CSoravexDocqv* startWithCtf(usertest::Session& session) {
  namespace fs = std::filesystem;
  const char* home = std::getenv("SORAVEX_USER_HOME");
  const std::string data = testsupport::testDataDir();
  if (!home || data.empty()) return nullptr;
  const fs::path source = fs::path(data) / "ctf" / "somMDYO-18av.ds";
  const fs::path target = fs::path(home) / "ctf" / "somMDYO-18av.ds";
  fs::create_directories(target.parent_path());
  fs::copy(source, target, fs::copy_options::recursive);
  for (const auto& e : fs::recursive_directory_iterator(target)) {
    fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
    if (e.path().extension() == ".json") fs::remove(e.path());
  }
  if (!session.start({target.string()})) return nullptr;
  session.waitFor([&] { return session.activeDocument() && session.activeDocument()->getCurrentData(); }, 90);
  session.idle(0.5);
  return session.activeDocument();
}

}  // namespace

// The Virtual menu's "Compute Virtual (Source) Spectrum..." in the real program: the maker's window
// opens, a position is added, the transform's settings are taken as offered, and Start computes the
// virtual spectrum of the current trial.
USER_SCENARIO(VirtualSpectrumMakerComputesTheCurrentTrial) {
  CSoravexDocqv* doc = startWithCtf(session);
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(session.isEnabled(338));
  ASSERT_TRUE(session.choose(338));
  QWidget* window = session.window("virtual spectrum with waveform");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(doc->getWave2VirtSpctm() && doc->getWave2VirtSpctm()->dialog);
  D& dlg = *doc->getWave2VirtSpctm()->dialog;
  testsupport::typeInto(dlg, D::IDC_POINT_X, "0");
  testsupport::typeInto(dlg, D::IDC_POINT_Y, "0");
  testsupport::typeInto(dlg, D::IDC_POINT_Z, "50");
  testsupport::clickButton(dlg, D::IDC_POINT_ADD);
  testsupport::typeInto(dlg, D::IDC_FIRST, "100");
  testsupport::typeInto(dlg, D::IDC_LAST, "163");
  // The wavelet analyser's settings window shows; Exit takes its defaults for the window.
  testsupport::clickButton(dlg, D::IDC_TRANSFORM_SETTINGS);
  QWidget* settings = session.window("Micro CWT Settings");
  ASSERT_NE(settings, nullptr) << "the transform's settings did not open";
  ASSERT_TRUE(session.click(settings, "Exit"));
  ASSERT_TRUE(session.click(window, "Start"));
  // The maker's own texts come while it runs; the dialog's closing caption when it has ended.
  ASSERT_TRUE(session.waitFor(
      [&] {
        return !dlg.isRunning() &&
               window->windowTitle() == QString("Spectral Mag Cxc source scan has been done successfully!");
      },
      60))
      << window->windowTitle().toStdString();
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_START)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(D::IDC_STOP)->IsWindowEnabled());
  CFaceVirtChnlSpctmqv* set = doc->getCurrentData()->getTrialqv(-1)->getFaceVirtChnlSpctmqv(0);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->getTotalVirtChnlSpctm(), 1);
  EXPECT_TRUE(session.messages.empty()) << session.messages.front().toStdString();
  EXPECT_TRUE(session.unexpected.empty());
  session.idle(0.5);
  session.keep(session.grab(window), "virtual-spectrum-maker");
}
