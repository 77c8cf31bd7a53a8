// Results and images as a user meets them, on a virtual X server: the Fourier viewer of a
// recording of many channels (a row a channel, with names and values), the Fourier results
// after saving and opening the document again, NIfTI images given on the command line with
// their slice window, and a folder that holds no recording.
// The system's headers go before Qt's, whose keywords (signals, slots) are macros.
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/multi_freq/DlgWaveFreqDataViewer.h"
#include "display/multi_freq/FaceMultiFreqDataShow.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"
#include "testsupport/TestSupport.h"

#include "CtfUserRecording.h"
#include "ResultViewers.h"
#include "UserSession.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kComputeFourier = 33116, kShowActive = 33117;

// Spectrum > Fourier Transform > Compute Fourier, Start: true when the run said it succeeded.
bool computeFourier(usertest::Session& session) {
  if (!session.choose(kComputeFourier)) return false;
  QWidget* dialog = session.window("Fourier");
  if (!dialog) return false;
  session.keep(session.grab(dialog), "fourier-settings");
  if (!session.click(dialog, "Start")) return false;
  const bool done = usertest::titleSays(session, dialog, "successfully", 90);
  session.click(dialog, "Exit");
  return done;
}

// The active viewer of the document's facade, once shown.
CDlgWaveFreqDataViewer* activeViewer(CSoravexDocqv* doc) {
  return doc && doc->getMultiFreqDataShowFace() ? doc->getMultiFreqDataShowFace()->activeViewer : nullptr;
}

// Spectrum > Fourier Transform > Show Active: the viewer shows one row per channel a text line
// apart, names at the left, spectra across; its frequency axis runs to half the sampling rate.
void expectReadableActiveViewer(usertest::Session& session, CSoravexDocqv* doc, const std::string& name) {
  ASSERT_TRUE(session.choose(kShowActive)) << "Show Active stays off";
  QWidget* viewer = session.window("Viewer for Frequency Data");
  ASSERT_NE(viewer, nullptr);
  usertest::expectReadableViewer(session, viewer, 90, name, [](const QImage& shot) {
    EXPECT_GE(usertest::inkBands(shot, 12, 30, 90, shot.height() - 40).size(), 20u) << "few rows of channels";
    EXPECT_GE(usertest::inkedColumnShare(shot, shot.width() / 8, shot.width() * 7 / 8, 90, shot.height() - 40), 0.5)
        << "the spectra do not run across the viewer";
  });
  CDlgWaveFreqDataViewer* v = activeViewer(doc);
  ASSERT_NE(v, nullptr);
  CWaveFreqDataDrawqv& d = v->display.drawer;
  ASSERT_EQ(d.updateMEGData(), 1);
  CRect client;
  v->display.GetClientRect(&client);
  ASSERT_EQ(d.columnLayout(client), 1);
  // A trial of more channels than the window holds a line apart scrolls through them.
  if (d.visibleRows < d.channelsWithData) EXPECT_TRUE(v->rowsBar.IsWindowVisible());
  const CRect area = d.columnArea(0, 0, client);
  int x1 = d.curvesRight(area);
  const std::vector<std::pair<int, INT64>> ticks = d.axisTicks(area.left, x1);
  ASSERT_FALSE(ticks.empty());
  EXPECT_DOUBLE_EQ(d.frequencyOf(ticks.back().second), doc->getCurrentData()->getSampleRate() / 2)
      << "the frequency axis ends below half the sampling rate";
}

// The active frequency data of the current trial: the magnitudes of the first channel that has
// them, and the header's number of points.
std::pair<std::vector<double>, INT64> activeSpectrum(CSoravexDocqv* doc) {
  CMDTrialqv* trial = doc && doc->getCurrentData() ? doc->getCurrentData()->getCurrentTrialPt() : nullptr;
  if (!trial) return {};
  auto* head = static_cast<CFreqDataTrialqv*>(trial->getFreqDataTrial(0, false));
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    auto* f = static_cast<CFreqDataChnlqv*>(trial->getChannel(c)->getFreqChnl(false, 0));
    if (!f || f->m_nFreq <= 0 || !head) continue;
    return {std::vector<double>(f->m_magnitude, f->m_magnitude + head->m_halfSize + 1), head->m_halfSize};
  }
  return {};
}

}  // namespace

USER_SCENARIO(TheFourierViewerShowsEveryChannelInARowOfItsOwn) {
  CSoravexDocqv* doc = usertest::openCtfRecording(session, "ctf");
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  ASSERT_GE(doc->getCurrentData()->getCurrentTrialPt()->getTotalChannel(), 100);
  EXPECT_FALSE(session.isEnabled(kShowActive)) << "Fourier data to show before any analysis";
  ASSERT_TRUE(computeFourier(session));
  expectReadableActiveViewer(session, doc, "fourier-active");
}

// Saved and opened again, the document still has its Fourier results: Show Active is on and
// shows the same spectra.
USER_SCENARIO(FourierResultsComeBackAfterSaveAndReopen) {
  CSoravexDocqv* doc = usertest::openCtfRecording(session, "ctf");
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(computeFourier(session));
  const auto [before, points] = activeSpectrum(doc);
  ASSERT_GT(points, 1);
  const std::string home = std::getenv("SORAVEX_USER_HOME");
  ASSERT_TRUE(session.choose(ID_FILE_SAVE, {usertest::Session::chooseFile(QString::fromStdString(home + "/fourier.meg"))}));
  // With the dataset-folder switch on, the document has a folder of its own.
  const std::string saved = home + "/fourier/fourier.meg";
  ASSERT_TRUE(session.waitFor([&] { return fs::exists(saved); }, 30)) << usertest::listing(home).size();
  ASSERT_TRUE(session.choose(ID_FILE_CLOSE, {usertest::Session::pressButton("No")}));
  ASSERT_TRUE(session.waitFor([&] { return session.documents().empty(); }, 10));
  ASSERT_TRUE(session.choose(ID_FILE_OPEN, {usertest::Session::chooseFile(QString::fromStdString(saved))}));
  ASSERT_TRUE(session.waitFor([&] { return session.activeDocument() && session.activeDocument()->getCurrentData(); }, 90));
  session.idle(0.7);
  CSoravexDocqv* reopened = session.activeDocument();
  const auto [after, pointsAfter] = activeSpectrum(reopened);
  ASSERT_EQ(pointsAfter, points) << "no Fourier data after reopening";
  ASSERT_EQ(after.size(), before.size());
  for (size_t k = 0; k < after.size(); ++k) ASSERT_NEAR(after[k], before[k], 1e-9 * (1 + std::abs(before[k]))) << k;
  // The trial files beside the document are named once with their extension.
  for (const auto& e : fs::recursive_directory_iterator(home + "/fourier"))
    EXPECT_EQ(e.path().string().find(".trl.trl"), std::string::npos) << e.path();
  expectReadableActiveViewer(session, reopened, "fourier-reopened");
  EXPECT_TRUE(session.unexpected.empty()) << session.unexpected.front().toStdString();
}

namespace {

const char* kNibabelData = "/usr/lib/python3/dist-packages/nibabel/tests/data";

// A slice window's picture shows an image: many grey levels in its middle, most of it not black.
void expectASlice(const QImage& shot) {
  std::set<int> greys;
  int dark = 0, all = 0;
  for (int y = shot.height() / 4; y < shot.height() * 3 / 4; ++y)
    for (int x = shot.width() / 4; x < shot.width() * 3 / 4; ++x, ++all) {
      const int g = qGray(shot.pixel(x, y));
      greys.insert(g);
      dark += g < 8;
    }
  EXPECT_GT(greys.size(), 16u) << "the slice window shows no image";
  EXPECT_LT(dark, all * 9 / 10) << "the slice window is black";
}

// A NIfTI image of nibabel's test data and the volumes it holds.
struct NiftiImage {
  const char* name;
  int volumes;
};

void PrintTo(const NiftiImage& i, std::ostream* os) { *os << i.name; }

// Given on the command line, the image opens into a document of its own without a question or
// a message, and the axial slice window shows it at once.
void niftiScenario(usertest::Session& session, const NiftiImage& image) {
  if (!fs::exists(kNibabelData)) GTEST_SKIP() << "python3-nibabel's test data is not installed";
  const std::string home = std::getenv("SORAVEX_USER_HOME");
  const fs::path path = fs::path(home) / image.name;
  fs::copy_file(fs::path(kNibabelData) / image.name, path);
  ASSERT_TRUE(session.start({path.string()}));
  ASSERT_TRUE(session.waitFor(
      [&] {
        CSoravexDocqv* doc = session.activeDocument();
        return doc && doc->getAnatomyFace() && doc->getAnatomyFace()->getTotalVolumeItem() == image.volumes;
      },
      30))
      << (session.messages.empty() ? std::string("no message") : session.messages.back().toStdString());
  EXPECT_TRUE(session.messages.empty()) << session.messages.front().toStdString();
  session.idle(0.5);
  session.keep(session.grabScreen(), std::string(image.name) + "-opened");
  ASSERT_TRUE(session.choose(373));
  QWidget* axial = session.window("Axial View");
  ASSERT_NE(axial, nullptr);
  session.idle(1.0);
  const QImage shot = session.grab(axial);
  session.keep(shot, std::string(image.name) + "-axial");
  expectASlice(shot);
}

class NiftiFromTheCommandLine : public ::testing::TestWithParam<NiftiImage> {};

TEST_P(NiftiFromTheCommandLine, OpensWithItsSliceWindow) {
  const NiftiImage image = GetParam();
  usertest::runScenario(image.name, [image](usertest::Session& session) { niftiScenario(session, image); });
}

INSTANTIATE_TEST_SUITE_P(Nibabel, NiftiFromTheCommandLine,
                         ::testing::Values(NiftiImage{"anatomical.nii", 1}, NiftiImage{"example4d.nii.gz", 2}),
                         [](const ::testing::TestParamInfo<NiftiImage>& i) {
                           return std::string(i.param.volumes == 1 ? "nii" : "nii_gz");
                         });

}  // namespace

// A folder without a recording, given on the command line: the message names the folder.
USER_SCENARIO(AFolderWithoutARecordingIsNamed) {
  const std::string folder = std::string(std::getenv("SORAVEX_USER_HOME")) + "/empty folder";
  fs::create_directories(folder);
  std::ofstream(folder + "/notes.xyz") << "not a recording\n";
  session.whenModal(usertest::Session::pressButton("OK"));
  ASSERT_TRUE(session.start({folder}));
  session.idle(0.5);
  EXPECT_EQ(session.messages, std::vector<QString>{QString::fromStdString("No recording was found in the folder \"" +
                                                                         folder + "\".")});
  EXPECT_TRUE(session.documents().empty());
}

// The axial slice window opened on a recording before any image was read shows the NIfTI image
// imported afterwards at once, without a click or a second command.
USER_SCENARIO(TheSliceWindowShowsAnImageReadAfterItOpened) {
  if (!fs::exists(kNibabelData)) GTEST_SKIP() << "python3-nibabel's test data is not installed";
  CSoravexDocqv* doc = usertest::openCtfRecording(session, "ctf");
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(session.choose(373));
  QWidget* axial = session.window("Axial View");
  ASSERT_NE(axial, nullptr);
  session.idle(0.5);
  const std::string image = std::string(std::getenv("SORAVEX_USER_HOME")) + "/anatomical.nii";
  fs::copy_file(fs::path(kNibabelData) / "anatomical.nii", image);
  // File > Import Others > Import Nifti Files; the image stays in its own frame (the question
  // that follows the import answered No).
  ASSERT_TRUE(session.choose(33030, {usertest::Session::chooseFile(QString::fromStdString(image)),
                                     usertest::Session::pressButton("No")}));
  ASSERT_TRUE(doc->getAnatomyFace() && doc->getAnatomyFace()->getTotalVolumeItem() == 1);
  session.idle(1.0);
  const QImage shot = session.grab(axial);
  session.keep(shot, "axial-after-import");
  expectASlice(shot);
  EXPECT_TRUE(session.unexpected.empty()) << session.unexpected.front().toStdString();
}
