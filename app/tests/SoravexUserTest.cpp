// The program as a user meets it, on a virtual X server: opening every shared recording and a
// damaged copy of each, the first picture, the results of filtering, averaging, Fourier analysis
// and ICA, saving and reopening, the print preview, and a source network imported into the
// trial, managed and exported.
// The system's headers go before Qt's, whose keywords (signals, slots) are macros.
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_simulate/DriverVirtual.h"
#include "acquisition/me_acquisition_controller/FaceMeAcq.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afxui/View.h"
#include "afxui/WinApp.h"
#include "analysis/ica_process/DlgIcaSettings.h"
#include "analysis/ica_process/FaceIcaProcess.h"
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "analysis/ai_disease_manager/DlgSetupKbItem.h"
#include "analysis/ai_disease_manager/KbMeWaveSample.h"
#include "analysis/ai_disease_manager/ManageOneWaveDisease.h"
#include "app/SoravexDoc.h"
#include "app/SoravexView08AI.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/MEGDraw.h"
#include "display/wave2d/MEGShow2DFace.h"
#include "source/volume_source_coherence_image/DlgSrcCohImgManager.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "testsupport/TestSupport.h"

#include "ResultViewers.h"
#include "UserSession.h"
#include "afxui/detail/WindowImpl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A shared recording: what to copy, what to open in the copy, and how to damage it.
struct Recording {
  const char* name;
  const char* source;                 // relative to the test data: a file, or a folder copied whole
  std::vector<const char*> siblings;  // more files beside a single-file source
  const char* open;                   // relative to the copy's folder
  const char* damaged;                // the file of the copy that is cut
  std::uintmax_t cutTo;               // its length after the cut
  const char* question = nullptr;     // the reader's own question, answered with Escape (No)
};

// The recording's name in test names and messages.
void PrintTo(const Recording& r, std::ostream* os) { *os << r.name; }

const std::vector<Recording>& recordings() {
  static const std::vector<Recording> all = {
      {"ctf", "ctf/somMDYO-18av.ds", {}, "somMDYO-18av.ds", "somMDYO-18av.ds/somMDYO-18av.res4", 10000},
      {"brainvision", "brainvision/test_NO.vhdr", {"brainvision/test_NO.vmrk", "brainvision/test_NO.eeg"},
       "test_NO.vhdr", "test_NO.vhdr", 200},
      {"brainvision_ca208", "brainvision/ant_CA_208", {}, "ant_CA_208/test_CA_208.vhdr",
       "ant_CA_208/test_CA_208.vhdr", 150},
      {"brainvision_na271", "brainvision/ant_NA_271", {}, "ant_NA_271/test-na-271.vhdr",
       "ant_NA_271/test-na-271.vhdr", 150},
      {"brainvision_dig", "brainvision/dig_test", {}, "dig_test/bv_dig_test.vhdr", "dig_test/bv_dig_test.vhdr", 150},
      {"neuroscan", "neuroscan/scan41_short.cnt", {}, "scan41_short.cnt", "scan41_short.cnt", 600},
      {"bti", "bti/4Dsim", {}, "4Dsim/c,rfDC", "4Dsim/c,rfDC", 1000, "Would you like to constrain dewar size?"},
  };
  return all;
}

// Copies a recording into `folder`; the path to open, or empty when the data are missing.
std::string copyRecording(const Recording& r, const fs::path& folder) {
  const std::string data = testsupport::testDataDir();
  if (data.empty()) return {};
  const fs::path source = fs::path(data) / r.source;
  if (!fs::exists(source)) return {};
  fs::create_directories(folder);
  const fs::path target = folder / source.filename();
  if (fs::is_directory(source)) {
    fs::copy(source, target, fs::copy_options::recursive);
    for (const auto& e : fs::recursive_directory_iterator(target))
      if (e.path().extension() == ".json") fs::remove(e.path());
  } else {
    fs::copy_file(source, target);
    for (const char* s : r.siblings) fs::copy_file(fs::path(data) / s, folder / fs::path(s).filename());
  }
  for (const auto& e : fs::recursive_directory_iterator(folder))
    fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
  return (folder / r.open).string();
}

// Every entry below a folder, with its size, so that a written or changed file shows.
std::vector<std::string> tree(const fs::path& folder) {
  std::vector<std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    std::string line = fs::relative(e.path(), folder).string();
    if (e.is_regular_file()) line += " " + std::to_string(e.file_size());
    entries.push_back(line);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Waits for a message box or dialog of the program; true when one came.
bool waitForDialog(usertest::ProgramProcess& program, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline && program.running()) {
    if (!program.dialogTitles().empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Waits until the main window shows alone and stays so for a while (a message being closed may
// still show for a moment); false when a message or dialog stays.
bool mainWindowAlone(usertest::ProgramProcess& program, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int alone = 0;
  while (std::chrono::steady_clock::now() < deadline && program.running()) {
    const usertest::ProgramProcess::Shown shown = program.shown();
    const bool main = shown.windows.size() > shown.dialogs.size();
    alone = main && shown.dialogs.empty() ? alone + 1 : 0;
    if (alone >= 8) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  return false;
}

class OpeningEveryRecording : public ::testing::TestWithParam<Recording> {};

// Opening a recording from the command line shows it without asking anything and writes
// nothing beside it; the program keeps running.
TEST_P(OpeningEveryRecording, ShowsItAndWritesNothingBesideIt) {
  if (usertest::display().empty()) GTEST_SKIP() << usertest::skipReason();
  if (!usertest::haveXdotool()) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
  testsupport::TempDir tmp;
  const fs::path folder = fs::path(tmp.path()) / "recording";
  const std::string path = copyRecording(GetParam(), folder);
  if (path.empty()) GTEST_SKIP() << "SORAVEX_TESTDATA does not hold " << GetParam().source;
  const std::vector<std::string> before = tree(folder);

  usertest::ProgramProcess program({path}, tmp.path() + "/home");
  if (GetParam().question) {
    ASSERT_TRUE(waitForDialog(program, 20)) << "the reader did not ask: " << GetParam().question;
    program.key("Escape");
  }
  // Nothing is asked: after the read only the main window shows.
  EXPECT_TRUE(mainWindowAlone(program, 30)) << ::testing::PrintToString(program.dialogTitles()) << "\n"
                                            << program.errors();
  EXPECT_EQ(tree(folder), before) << "the program wrote beside the recording";
}

// A damaged copy gives a message, and the program goes on with an empty window; nothing is
// left beside the file.
TEST_P(OpeningEveryRecording, ADamagedCopyIsAMessageNotAnExit) {
  if (usertest::display().empty()) GTEST_SKIP() << usertest::skipReason();
  if (!usertest::haveXdotool()) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
  testsupport::TempDir tmp;
  const fs::path folder = fs::path(tmp.path()) / "recording";
  const std::string path = copyRecording(GetParam(), folder);
  if (path.empty()) GTEST_SKIP() << "SORAVEX_TESTDATA does not hold " << GetParam().source;
  fs::resize_file(folder / GetParam().damaged, GetParam().cutTo);
  const std::vector<std::string> before = tree(folder);

  usertest::ProgramProcess program({path}, tmp.path() + "/home");
  if (GetParam().question) {
    ASSERT_TRUE(waitForDialog(program, 20)) << "the reader did not ask: " << GetParam().question;
    program.key("Escape");
    // The question goes before the message comes.
    for (int i = 0; i < 20 && !program.dialogTitles().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The message comes as a window of its own, before the main window or over it.
  EXPECT_TRUE(waitForDialog(program, 20)) << "no message for the damaged file; stderr:\n" << program.errors();
  program.key("Return");
  EXPECT_TRUE(mainWindowAlone(program, 20)) << "more than one message: " << ::testing::PrintToString(program.dialogTitles());
  EXPECT_TRUE(program.running()) << "the program ended with " << program.exitCode() << " (signal "
                                 << program.endSignal() << "); stderr:\n" << program.errors();
  EXPECT_EQ(tree(folder), before) << "the failed open left something beside the file";
}

INSTANTIATE_TEST_SUITE_P(Shared, OpeningEveryRecording, ::testing::ValuesIn(recordings()),
                         [](const ::testing::TestParamInfo<Recording>& i) { return std::string(i.param.name); });

TEST(OpeningFromTheCommandLine, AFileNoReaderTakesIsAMessageAndTheProgramGoesOn) {
  if (usertest::display().empty()) GTEST_SKIP() << usertest::skipReason();
  if (!usertest::haveXdotool()) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
  testsupport::TempDir tmp, homes;
  for (const std::string name : {"missing.vhdr", "notes.xyz"}) {
    SCOPED_TRACE(name);
    const std::string path = tmp.path() + "/" + name;
    if (name == "notes.xyz") std::ofstream(path) << "not a recording\n";
    const std::vector<std::string> before = usertest::listing(tmp.path());
    usertest::ProgramProcess program({path}, homes.path() + "/" + name);
    EXPECT_TRUE(waitForDialog(program, 20)) << program.errors();
    program.key("Return");
    EXPECT_TRUE(mainWindowAlone(program, 20)) << ::testing::PrintToString(program.dialogTitles());
    EXPECT_TRUE(program.running()) << "the program ended with " << program.exitCode();
    EXPECT_EQ(usertest::listing(tmp.path()), before);
  }
}

// A settings dialog opened from the menu with the keyboard closes with Escape, and Return
// presses its default button (Exit), so dialogs do not pile up.
TEST(SettingsDialogs, EscapeAndReturnCloseThem) {
  if (usertest::display().empty()) GTEST_SKIP() << usertest::skipReason();
  if (!usertest::haveXdotool()) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
  testsupport::TempDir tmp;
  const std::string path = copyRecording(recordings()[0], fs::path(tmp.path()) / "recording");
  if (path.empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  usertest::ProgramProcess program({path}, tmp.path() + "/home");
  ASSERT_TRUE(mainWindowAlone(program, 30)) << program.errors();
  for (const char* closing : {"Escape", "Return"}) {
    SCOPED_TRACE(closing);
    // F&ilter, then its second item, Filter Standard...
    program.key("alt+i");
    program.key("Down");
    program.key("Return");
    ASSERT_TRUE(waitForDialog(program, 10)) << "the filter settings did not open";
    program.key(closing);
    EXPECT_TRUE(mainWindowAlone(program, 10)) << ::testing::PrintToString(program.dialogTitles());
  }
}

TEST(OpeningFromTheCommandLine, CancellingTheOpenDialogKeepsTheProgram) {
  if (usertest::display().empty()) GTEST_SKIP() << usertest::skipReason();
  if (!usertest::haveXdotool()) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
  testsupport::TempDir tmp;
  usertest::ProgramProcess program({}, tmp.path() + "/home");
  ASSERT_TRUE(mainWindowAlone(program, 30));
  // Twice: the keyboard comes back to the main window when the dialog goes.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    program.key("ctrl+o");
    EXPECT_TRUE(waitForDialog(program, 10)) << "Ctrl+O showed no file dialog";
    program.key("Escape");
    EXPECT_TRUE(mainWindowAlone(program, 10)) << ::testing::PrintToString(program.dialogTitles());
    EXPECT_TRUE(program.running());
  }
}

}  // namespace

namespace {

// The picture of a shared recording as it first shows, and after the window is made smaller
// and maximised again: the document fills the frame, the channel names stand apart from each
// other, and the waves run across the plot. One program per recording.
void firstPictureScenario(usertest::Session& session, const Recording& r) {
  const char* home = std::getenv("SORAVEX_USER_HOME");
  ASSERT_NE(home, nullptr);
  const std::string path = copyRecording(r, fs::path(home) / r.name);
  if (path.empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_TRUE(session.start());
  // The empty document of the start goes first.
  if (!session.documents().empty()) {
    ASSERT_TRUE(session.choose(ID_FILE_CLOSE, {usertest::Session::pressButton("No")}));
  }
  QWidget* main = session.mainWindow();
  ASSERT_NE(main, nullptr);
  main->showMaximized();
  session.idle(0.5);
  // File > Open, the recording chosen in the file dialog.
  // A CTF dataset is a folder: in the file dialog its data file is chosen.
  const std::string chosen =
      fs::is_directory(path) ? (fs::path(path) / (fs::path(path).stem().string() + ".meg4")).string() : path;
  std::vector<usertest::Session::Answer> answers{usertest::Session::chooseFile(QString::fromStdString(chosen))};
  if (r.question) answers.push_back(usertest::Session::pressButton("No"));
  ASSERT_TRUE(session.choose(ID_FILE_OPEN, answers));
  const bool opened =
      session.waitFor([&] { return session.activeDocument() && session.activeDocument()->getCurrentData(); }, 90);
  session.keep(session.grabScreen(), std::string(r.name) + "-opened");
  ASSERT_TRUE(opened) << "handlers left: " << session.pendingHandlers();
  CView* view = session.activeView();
  QWidget* w = session.widgetOf(view);
  ASSERT_NE(w, nullptr);
  session.idle(0.7);
  EXPECT_GE(w->width(), main->width() * 8 / 10) << "the only document does not fill the frame";
  // As it first shows, made smaller, and maximised again.
  QMdiSubWindow* child = nullptr;
  for (QWidget* p = w; p && !child; p = p->parentWidget()) child = qobject_cast<QMdiSubWindow*>(p);
  ASSERT_NE(child, nullptr);
  for (const char* stage : {"first", "small", "maximised"}) {
    SCOPED_TRACE(stage);
    if (std::string(stage) == "small") {
      child->showNormal();
      child->setGeometry(10, 10, 640, 420);
    } else if (std::string(stage) == "maximised") {
      child->showMaximized();
    }
    session.idle(0.7);
    const QImage shot = session.grab(w);
    session.keep(shot, std::string(r.name) + "-" + stage);
    const std::vector<usertest::Band> names = usertest::inkBands(shot, 1, 28, 20, shot.height() - 40);
    ASSERT_GE(names.size(), 5u) << "no channel names at the left";
    int tallest = 0;
    for (const usertest::Band& b : names) tallest = std::max(tallest, b.bottom - b.top + 1);
    EXPECT_LE(tallest, 18) << "channel names run into each other";
    // Across the plot: no stretch without waves wider than the gap between two columns.
    EXPECT_LE(usertest::widestBlankRun(shot, shot.width() / 10, shot.width() * 9 / 10, 20, shot.height() - 40),
              std::max(shot.width() / 12, 60))
        << "the waves do not run across the plot";
  }
  // File > Close; the question whether to save is answered No.
  ASSERT_TRUE(session.choose(ID_FILE_CLOSE, {usertest::Session::pressButton("No")}));
  EXPECT_TRUE(session.waitFor([&] { return session.documents().empty(); }, 10));
}

class FirstPictureOfEveryRecording : public ::testing::TestWithParam<Recording> {};

TEST_P(FirstPictureOfEveryRecording, IsReadable) {
  const Recording r = GetParam();
  usertest::runScenario(r.name, [r](usertest::Session& session) { firstPictureScenario(session, r); });
}

INSTANTIATE_TEST_SUITE_P(Shared, FirstPictureOfEveryRecording, ::testing::ValuesIn(recordings()),
                         [](const ::testing::TestParamInfo<Recording>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// What a person sees of a picture of waveforms: names standing apart at the left and waves
// across the plot.
void expectReadableWaves(const QImage& shot, int nameWidth = 28) {
  const std::vector<usertest::Band> names = usertest::inkBands(shot, 1, nameWidth, 20, shot.height() - 40);
  EXPECT_GE(names.size(), 5u) << "no channel names at the left";
  int tallest = 0;
  for (const usertest::Band& b : names) tallest = std::max(tallest, b.bottom - b.top + 1);
  EXPECT_LE(tallest, 18) << "channel names run into each other";
  EXPECT_LE(usertest::widestBlankRun(shot, shot.width() / 10, shot.width() * 9 / 10, 20, shot.height() - 40),
            std::max(shot.width() / 12, 60))
      << "the waves do not run across the plot";
}

// The shared CTF recording, opened from the command line; its document, or null.
CSoravexDocqv* startWithCtf(usertest::Session& session) {
  const char* home = std::getenv("SORAVEX_USER_HOME");
  const std::string path = home ? copyRecording(recordings()[0], fs::path(home) / "ctf") : std::string();
  if (path.empty() || !session.start({path})) return nullptr;
  session.waitFor([&] { return session.activeDocument() && session.activeDocument()->getCurrentData(); }, 90);
  session.idle(0.5);
  return session.activeDocument();
}

// The channels' samples of the current trial, for telling whether data changed.
std::vector<double> samplesOf(CSoravexDocqv* doc, int channels = 40, int samples = 200) {
  std::vector<double> all;
  CMEGDataqv* data = doc ? doc->getCurrentData() : nullptr;
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  if (!trial) return all;
  for (int c = 0; c < std::min(channels, trial->getTotalChannel()); ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    const double* x = ch ? ch->getDataWave() : nullptr;
    if (!x) continue;
    for (INT64 k = 0; k < std::min<INT64>(samples, trial->getTotalSample(-1)); ++k) all.push_back(x[k]);
  }
  return all;
}

using usertest::expectReadableViewer;
using usertest::newWindow;
using usertest::titleSays;

// Ticks or unticks a check box of a window by its text.
void setTick(QWidget* window, const QString& text, bool on) {
  for (QCheckBox* b : window->findChildren<QCheckBox*>())
    if (b->isVisible() && QString(b->text()).remove('&') == text && b->isChecked() != on) QTest::mouseClick(b, Qt::LeftButton);
}

// Filter > Filter Standard..., Start: the view shows the filtered waves.
USER_SCENARIO(FilteringShowsTheFilteredWaves) {
  CSoravexDocqv* doc = startWithCtf(session);
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  const std::vector<double> before = samplesOf(doc);
  ASSERT_TRUE(session.choose(190));
  QWidget* dialog = session.window("Butterworth");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(session.click(dialog, "Start"));
  ASSERT_TRUE(titleSays(session, dialog, "done", 60)) << dialog->windowTitle().toStdString();
  session.idle(0.7);
  EXPECT_NE(samplesOf(doc), before) << "the data were not filtered";
  const QImage shot = session.grab(session.widgetOf(session.activeView()));
  session.keep(shot, "filtered");
  expectReadableWaves(shot);
  EXPECT_TRUE(session.click(dialog, "Exit"));
}

// Waveform > Average Trials into a new document: the new document shows the average.
USER_SCENARIO(AveragingOpensADocumentThatShowsTheAverage) {
  CSoravexDocqv* doc = startWithCtf(session);
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(session.choose(160));
  QWidget* dialog = session.window("Averager");
  ASSERT_NE(dialog, nullptr);
  setTick(dialog, "Average to Virtual Trial", false);
  ASSERT_TRUE(session.click(dialog, "Average Triggers"));
  ASSERT_TRUE(session.waitFor([&] { return session.documents().size() == 2 && session.activeDocument() != doc; }, 60))
      << dialog->windowTitle().toStdString();
  CSoravexDocqv* averaged = session.activeDocument();
  ASSERT_TRUE(session.waitFor([&] { return averaged->getCurrentData() != nullptr; }, 10));
  session.idle(0.7);
  const QImage shot = session.grab(session.widgetOf(session.activeView()));
  session.keep(shot, "averaged");
  expectReadableWaves(shot);
}

// Analysis > Fourier Transform, Start, then Analysis > Show Frequency Data: a window with the
// spectra.
USER_SCENARIO(FourierAnalysisShowsTheSpectra) {
  CSoravexDocqv* doc = startWithCtf(session);
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(session.isEnabled(33068)) << "frequency data to show before any analysis";
  ASSERT_TRUE(session.choose(33063));
  QWidget* dialog = session.window("Fourier");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(session.click(dialog, "Start"));
  ASSERT_TRUE(titleSays(session, dialog, "successfully", 60)) << dialog->windowTitle().toStdString();
  EXPECT_TRUE(dialog->windowTitle().contains("FFT")) << dialog->windowTitle().toStdString();
  ASSERT_TRUE(session.choose(33068)) << "Show Frequency Data stays off";
  QWidget* viewer = newWindow(session, dialog);
  ASSERT_NE(viewer, nullptr) << "no window shows the result";
  expectReadableViewer(session, viewer, 80, "spectra", [](const QImage& shot) {
    // Spectra drawn over most of the window's width and height.
    EXPECT_GE(usertest::inkedColumnShare(shot, shot.width() / 8, shot.width() * 7 / 8, 40, shot.height() - 20), 0.3);
    EXPECT_GE(usertest::inkBands(shot, shot.width() / 4, shot.width() * 3 / 4, 40, shot.height() - 20).size(), 3u);
  });
}

// AI > "Artificial Intelligent (AI) Manager" with a selection of the current channel: the
// author is asked once (for the record and the new knowledge base), the segment becomes a record
// of the knowledge base, and its setup and manager windows open; then AI > "AI Analysis and
// Suggestions" opens the diagnosis window on the recording.
USER_SCENARIO(AiCommandsTakeTheSelectionAndOpenTheirWindows) {
  CSoravexDocqv* doc = startWithCtf(session);
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  CMEGDataqv* data = doc->getCurrentData();
  ASSERT_EQ(data->setSelect(100, 299), 1);
  const auto author = [](QWidget* w) {
    if (w->windowTitle() != "Author") return false;
    auto* edit = w->findChild<QLineEdit*>();
    if (!edit) return false;
    edit->setFocus();
    QTest::keyClicks(edit, "Dr. Roe");
    return usertest::Session::pressButton("OK")(w);
  };
  ASSERT_TRUE(session.choose(33041, {author, usertest::Session::pressButton("No")}));
  EXPECT_EQ(session.unexpected, std::vector<QString>{});
  EXPECT_EQ(session.messages, std::vector<QString>{QString("Is epileptic activity? ")});
  QWidget* manager = session.window("One Wave Disease Manager");
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(g_pWaveDiseaseManager);
  ASSERT_EQ(g_pWaveDiseaseManager->getTotalAiKnowledgeItem(), 1);
  const COneWaveDiseaseqv* record = g_pWaveDiseaseManager->getOneWaveDisease(-1);
  EXPECT_EQ(record->author, CString("Dr. Roe"));
  // The setup window of the new record (titled with the knowledge base's name, empty here).
  const auto* wave = static_cast<const CKbMeWaveSampleqv*>(record->kbItem);
  ASSERT_TRUE(wave && wave->dlgSetup);
  EXPECT_TRUE(wave->dlgSetup->IsWindowVisible());
  EXPECT_EQ(wave->rawCount, 200);
  auto* rows = manager->findChild<QTreeWidget*>();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->topLevelItemCount(), 1);

  ASSERT_TRUE(session.choose(33044));
  QWidget* diagnosis = session.window("AI Mark Diagnosis");
  ASSERT_NE(diagnosis, nullptr);
  EXPECT_EQ(data->getMarkLineType(), 7);
  session.keep(session.grabScreen(), "ai-windows");

  // AI > "Add Baseline Statistic to AI...": the analysis window on the recording; comparing the
  // trial with the record's wave sample finds at least the stretch it was cut from, and the
  // diagnosis window lists the record's marker class with its points.
  ASSERT_TRUE(session.choose(33043));
  QWidget* analysis = session.window("AI analyze waveform data->");
  ASSERT_NE(analysis, nullptr);
  ASSERT_TRUE(session.click(analysis, "Analyze Wave Sample"));
  ASSERT_TRUE(session.waitFor([&] { return data->getAiMarkWave2Disease()->getTotalMarkqv() > 0; }, 10));
  QListWidget* classes = nullptr;
  for (QListWidget* list : diagnosis->findChildren<QListWidget*>())
    if (list->count() > 0 && list->item(0)->text().contains('(')) classes = list;
  ASSERT_NE(classes, nullptr);
  EXPECT_EQ(classes->count(), 1);
  // The record has no name yet: its class bears the record's empty name before its count.
  EXPECT_TRUE(classes->item(0)->text().startsWith("(")) << classes->item(0)->text().toStdString();
  EXPECT_EQ(session.unexpected, std::vector<QString>{});
  session.idle(0.5);
  session.keep(session.grabScreen(), "ai-analysis");
}

// ICA > ICA Std over the whole trial, then ICA > Show ICA Data: the components across the
// viewer.
USER_SCENARIO(IcaShowsTheComponents) {
  CSoravexDocqv* doc = startWithCtf(session);
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(session.choose(33018));
  QWidget* dialog = session.window("ICA Settings");
  ASSERT_NE(dialog, nullptr);
  session.keep(session.grab(dialog), "ica-settings");
  ASSERT_TRUE(session.click(dialog, "Select All"));
  // Four lag matrices instead of forty: the run over every MEG channel still ends with
  // components to show, in a tenth of the time.
  CFaceIcaProcessqv* face = doc->getIcaProcessFace();
  ASSERT_TRUE(face && face->getDialog());
  CWnd* lagsItem = face->getDialog()->GetDlgItem(CDlgIcaSettings::IDC_LAGS);
  auto* lags = lagsItem ? afxui::detail::widgetAs<QLineEdit>(lagsItem->m_hWnd) : nullptr;
  ASSERT_NE(lags, nullptr);
  lags->selectAll();
  QTest::keyClicks(lags, "4");
  // Fewer samples than the square of the channel count: the run asks whether to go on.
  session.whenModal(usertest::Session::pressButton("Yes"));
  ASSERT_TRUE(session.click(dialog, "Start"));
  // The run has ended when Stop is off again.
  const auto buttonOn = [dialog](const QString& text) {
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->text() == text) return b->isEnabled();
    return false;
  };
  ASSERT_TRUE(session.waitFor([&] { return buttonOn("Stop"); }, 10));
  // While it runs, the title says which step runs; the rotation, the longest, says "Rotating...".
  QStringList titles;
  ASSERT_TRUE(session.waitFor(
      [&] {
        if (titles.isEmpty() || titles.back() != dialog->windowTitle()) titles << dialog->windowTitle();
        return !buttonOn("Stop") && buttonOn("Start");
      },
      120));
  EXPECT_TRUE(titles.contains(QString("Rotating...")))
      << titles.join(" | ").toStdString();
  ASSERT_TRUE(session.isEnabled(33021)) << dialog->windowTitle().toStdString();
  ASSERT_TRUE(session.choose(33021));
  QWidget* viewer = newWindow(session, dialog);
  ASSERT_NE(viewer, nullptr) << "no window shows the result";
  expectReadableViewer(session, viewer, 80, "components", [](const QImage& shot) {
    EXPECT_GE(usertest::inkBands(shot, shot.width() / 4, shot.width() * 3 / 4, 40, shot.height() - 20).size(), 3u);
    EXPECT_LE(usertest::widestBlankRun(shot, shot.width() / 10, shot.width() * 9 / 10, 40, shot.height() - 20),
              shot.width() / 8)
        << "the components do not run across the viewer";
  });
}

// A small recording written by the acquisition's own writer (six channels, two trials of known
// sample codes), opened with File > Open: the document's trace window shows its channels, and
// the samples the document read are the codes.
namespace {

constexpr int kRecordedChannels = 6;
constexpr int kRecordedSamples = 400;

int32_t recordedCode(int t, int ch, int k) { return ch * 1000 + t * 100 + k % 50; }

// Writes folder/rec.mega with its trial files; 1 when the save worked.
int writeRecording(const std::string& folder) {
  CMeAcqDataqv d;
  std::vector<int32_t> block;
  for (int t = 0; t < 2; ++t)
    for (int ch = 0; ch < kRecordedChannels; ++ch)
      for (int k = 0; k < kRecordedSamples; ++k) block.push_back(recordedCode(t, ch, k));
  if (!d.setDataL2F(2, kRecordedChannels, kRecordedSamples, block.data())) return 0;
  for (int t = 0; t < 2; ++t) {
    for (int ch = 0; ch < kRecordedChannels; ++ch) {
      d.setChannelType(302, 1, ch, t);
      const CString name(("EEG" + std::to_string(ch + 1)).c_str());
      d.setChannelName(name, ch, t, false);
      d.setChannelName(name, ch, t, true);
    }
    d.trialPaths.Add(CString((folder + "/rec_" + std::to_string(t) + ".trla").c_str()));
  }
  // Every channel good and shown, as a recording starts.
  if (!d.checkInitChnlParam(nullptr)) return 0;
  d.recordInfo.samplesPerTrial = kRecordedSamples;
  d.recordInfo.sampleRate = 500.0;
  d.recordFolder = folder.c_str();
  d.dataSetName = "rec";
  d.sessionName = "Rec";
  return d.saveDataset4Record();
}

}  // namespace

USER_SCENARIO(ARecordingWrittenByTheAcquisitionOpensWithItsChannelsAndSamples) {
  const char* home = std::getenv("SORAVEX_USER_HOME");
  ASSERT_NE(home, nullptr);
  const std::string folder = std::string(home) + "/recorded";
  fs::create_directories(folder);
  {
    testsupport::MessageBoxRecorder boxes;
    ASSERT_EQ(writeRecording(folder), 1) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  }
  ASSERT_TRUE(session.start());
  if (!session.documents().empty()) {
    ASSERT_TRUE(session.choose(ID_FILE_CLOSE, {usertest::Session::pressButton("No")}));
  }
  session.mainWindow()->showMaximized();
  session.idle(0.5);
  ASSERT_TRUE(session.choose(ID_FILE_OPEN, {usertest::Session::chooseFile(QString::fromStdString(folder + "/rec.mega"))}));
  ASSERT_TRUE(session.waitFor([&] { return session.activeDocument() && session.activeDocument()->getCurrentData(); }, 60))
      << "handlers left: " << session.pendingHandlers();
  session.idle(0.7);
  CMEGDataqv* data = session.activeDocument()->getCurrentData();
  ASSERT_EQ(data->getTotalTrial(), 2);
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(t);
    CMDTrialqv* trial = data->getTrialRecord(t);
    ASSERT_NE(trial, nullptr);
    ASSERT_EQ(trial->getTotalChannel(), kRecordedChannels);
    for (int ch = 0; ch < kRecordedChannels; ++ch) {
      const CMDChannelqv* c = trial->getChannel(ch);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->channelName, CString(("EEG" + std::to_string(ch + 1)).c_str()));
      ASSERT_EQ(c->getTotalSample(), kRecordedSamples);
      for (int k = 0; k < kRecordedSamples; ++k)
        ASSERT_EQ(c->getDataWave()[k], recordedCode(t, ch, k)) << "channel " << ch << " sample " << k;
    }
  }
  ASSERT_NE(data->getTrialRecord(0), nullptr);
  session.idle(0.7);
  const QImage shot = session.grab(session.widgetOf(session.activeView()));
  session.keep(shot, "recorded");
  // One name a channel at the left, standing apart, and the waves across the plot.
  EXPECT_EQ(usertest::inkBands(shot, 1, 28, 20, shot.height() - 40).size(), static_cast<size_t>(kRecordedChannels));
  expectReadableWaves(shot);
}

// A recording made through the acquisition facade with the simulated driver (a square wave on
// 31 channels, two trials), opened with File > Open: the document holds both trials with every
// sample the acquisition's own trial reader finds in the trial files.
USER_SCENARIO(ARecordingOfTheSimulatedDriverOpensWithEverySample) {
  const char* home = std::getenv("SORAVEX_USER_HOME");
  ASSERT_NE(home, nullptr);
  const std::string folder = std::string(home) + "/simulated";
  fs::create_directories(folder);
  CMeAcqDataqv acquired;
  {
    testsupport::MessageBoxRecorder boxes;
    CFaceMeAcqqv face;
    CHdwrConfigqv config;
    config.virtualDevice();
    acquired.recordInfo.sampleRate = 300.0;
    acquired.recordInfo.samplesPerTrial = 300;
    acquired.recordInfo.setTrial(2);
    acquired.recordFolder = CString(folder.c_str());
    acquired.dataSetName = "sim";
    ASSERT_EQ(face._01findConnectHdwr(&config, &acquired), 1);
    ASSERT_EQ(face._02connectCom2Device(&config, &acquired), 1);
    ASSERT_EQ(face._03makeAcqSns(), 1);
    ASSERT_EQ(face._09CheckInitTrlChn(&acquired, 1), 1);
    face.m_pDrvVirtual->m_nSignalType = CDriverVirtual::kSquare;
    face.m_pDrvVirtual->m_dFrequency = 10.0;
    ASSERT_EQ(face.acqStart(&acquired, nullptr, nullptr), 1);
    ASSERT_TRUE(face.m_pDrvVirtual->waitGeneratorEnd(30000));
    ASSERT_EQ(acquired.acqStatus.load(), kAcqSaved) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  }
  ASSERT_EQ(acquired.trialPaths.GetSize(), 2);
  ASSERT_TRUE(session.start());
  if (!session.documents().empty()) {
    ASSERT_TRUE(session.choose(ID_FILE_CLOSE, {usertest::Session::pressButton("No")}));
  }
  session.mainWindow()->showMaximized();
  session.idle(0.5);
  ASSERT_TRUE(session.choose(ID_FILE_OPEN, {usertest::Session::chooseFile(QString::fromStdString(acquired.dataSetFilePath.toUtf8()))}));
  ASSERT_TRUE(session.waitFor([&] { return session.activeDocument() && session.activeDocument()->getCurrentData(); }, 60))
      << "handlers left: " << session.pendingHandlers();
  session.idle(0.7);
  CMEGDataqv* data = session.activeDocument()->getCurrentData();
  ASSERT_EQ(data->getTotalTrial(), 2);
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(t);
    CMeAcqTrialqv recorded;
    ASSERT_TRUE(recorded.openTrialAcq(acquired.trialPaths.GetAt(t), CString()));
    CMDTrialqv* trial = data->getTrialRecord(t);
    ASSERT_NE(trial, nullptr);
    ASSERT_EQ(trial->getTotalChannel(), recorded.getTotalChannel());
    ASSERT_GE(recorded.getTotalChannel(), 31);
    for (int ch = 0; ch < recorded.getTotalChannel(); ++ch) {
      const CMDChannelqv* c = trial->getChannel(ch);
      const CMeAcgChannelqv* r = recorded.channels[ch];
      ASSERT_NE(c, nullptr);
      ASSERT_NE(r, nullptr);
      ASSERT_EQ(c->getTotalSample(), 300);
      for (int k = 0; k < 300; ++k) ASSERT_EQ(c->getDataWave()[k], r->dataWave[k]) << "channel " << ch << " sample " << k;
    }
  }
  const QImage shot = session.grab(session.widgetOf(session.activeView()));
  session.keep(shot, "simulated");
  expectReadableWaves(shot);
}

// File > Print Preview: the page shows the waveforms.
USER_SCENARIO(PrintPreviewShowsTheWaveforms) {
  CSoravexDocqv* doc = startWithCtf(session);
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  QImage page;
  const auto look = [&](QWidget* w) {
    auto* preview = w->findChild<QPrintPreviewWidget*>();
    if (!preview) return false;
    session.idle(0.7);
    const QImage shot = session.grab(preview);
    session.keep(shot, "preview");
    // The page: the light part of the preview.
    int left = shot.width(), right = -1, top = shot.height(), bottom = -1;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QRgb p = shot.pixel(x, y);
        if (qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 245) {
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
      }
    if (right > left && bottom > top) page = shot.copy(left, top, right - left + 1, bottom - top + 1);
    QTest::keyClick(w, Qt::Key_Escape);
    return true;
  };
  ASSERT_TRUE(session.choose(ID_FILE_PRINT_PREVIEW, {look}));
  ASSERT_FALSE(page.isNull()) << "no page in the preview";
  session.keep(page, "preview-page");
  // Traces over most of the page's width, in many rows.
  EXPECT_GE(usertest::inkedColumnShare(page, page.width() / 10, page.width() * 9 / 10, 0, page.height()), 0.6);
  EXPECT_GE(usertest::inkBands(page, page.width() / 3, page.width() * 2 / 3, 0, page.height()).size(), 5u);
}

// The time scale typed into the toolbar comes back after saving, closing and opening the
// document again.
USER_SCENARIO(SavedDisplaySettingsComeBack) {
  CSoravexDocqv* doc = startWithCtf(session);
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  CMainFrame* frame = session.frame();
  QWidget* field = afxui::detail::widgetOf(frame->m_timeScale.m_hWnd);
  auto* edit = qobject_cast<QLineEdit*>(field);
  ASSERT_NE(edit, nullptr);
  QTest::mouseDClick(edit, Qt::LeftButton);
  edit->selectAll();
  QTest::keyClicks(edit, "0.5");
  // The field is read when it loses the keyboard.
  QTest::keyClick(edit, Qt::Key_Tab);
  session.idle(0.5);
  CMEGDrawqv* drawer = doc->getShow2DFace()->getMegDrawqv();
  ASSERT_DOUBLE_EQ(drawer->timeScale, 0.5);
  const std::string home = std::getenv("SORAVEX_USER_HOME");
  const std::string where = home + "/saved.meg";
  ASSERT_TRUE(session.choose(ID_FILE_SAVE, {usertest::Session::chooseFile(QString::fromStdString(where))}));
  // With the dataset-folder switch on, the document has a folder of its own.
  const std::string saved = home + "/saved/saved.meg";
  ASSERT_TRUE(session.waitFor([&] { return fs::exists(saved); }, 20)) << usertest::listing(home).size();
  ASSERT_TRUE(session.choose(ID_FILE_CLOSE, {usertest::Session::pressButton("No")}));
  ASSERT_TRUE(session.waitFor([&] { return session.documents().empty(); }, 10));
  ASSERT_TRUE(session.choose(ID_FILE_OPEN, {usertest::Session::chooseFile(QString::fromStdString(saved))}));
  ASSERT_TRUE(session.waitFor([&] { return session.activeDocument() && session.activeDocument()->getCurrentData(); }, 90));
  session.idle(0.7);
  CSoravexDocqv* reopened = session.activeDocument();
  EXPECT_DOUBLE_EQ(reopened->getShow2DFace()->getMegDrawqv()->timeScale, 0.5);
  EXPECT_EQ(edit->text().toDouble(), 0.5) << edit->text().toStdString();
  const QImage shot = session.grab(session.widgetOf(session.activeView()));
  session.keep(shot, "reopened");
  EXPECT_GE(usertest::inkBands(shot, 1, 28, 20, shot.height() - 40).size(), 5u);
}

// File > Import Others > Import Volumetric Source Network gives the current trial the networks
// of a file; Network > Neuronet Manager lists them; File > Export > Export Volumetric Source
// Networks writes them back as they came.
USER_SCENARIO(ANetworkImportedIntoTheTrialIsManagedAndExported) {
  CSoravexDocqv* doc = startWithCtf(session);
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  const std::string home = std::getenv("SORAVEX_USER_HOME");
  const std::string made = home + "/made.vsnt";
  {
    CFaceVolumSourceCoherenceImageqv set;
    for (const char* name : {"alpha network", "beta network"}) {
      auto* image = new CVolumSourcCoherencImagqv;
      ASSERT_NE(image->checkInit(2, 2, 1, 1, true), nullptr);
      image->netTimVxlData[1][0][1] = 0.75;
      image->setTimeSliceData(0);
      image->setSamName(CString(name));
      ASSERT_GT(set.addSam3Dqv(image, false), 0);
    }
    ASSERT_EQ(set.saveFaceVlmSrcNetwk(CString(made.c_str())), 1);
  }
  EXPECT_FALSE(session.isEnabled(32967)) << "a network to manage before any import";
  ASSERT_TRUE(session.choose(33028, {usertest::Session::chooseFile(QString::fromStdString(made))}));
  EXPECT_TRUE(session.messages.empty()) << session.messages.front().toStdString();
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_NE(trial, nullptr);
  CFaceVolumSourceCoherenceImageqv* networks = trial->getFaceVolumSourceCoherenceImageqv(0);
  ASSERT_NE(networks, nullptr) << "the trial took no networks";
  EXPECT_EQ(networks->getTotalSamFiles(), 2);

  ASSERT_TRUE(session.choose(32967)) << "Neuronet Manager stays off";
  CDlgSrcCohImgManager* manager = networks->getSamManager();
  ASSERT_NE(manager, nullptr);
  QWidget* window = afxui::detail::widgetOf(manager->m_hWnd);
  ASSERT_TRUE(session.waitFor([&] { return window && window->isVisible(); }, 10));
  session.idle(0.5);
  session.keep(session.grab(window), "network-manager");
  QStringList rows;
  for (QTreeWidget* list : window->findChildren<QTreeWidget*>())
    if (list->isVisible())
      for (int i = 0; i < list->topLevelItemCount(); ++i) rows << list->topLevelItem(i)->text(0);
  EXPECT_EQ(rows, (QStringList{"alpha network", "beta network"}));

  const std::string exported = home + "/exported.vsnt";
  ASSERT_TRUE(session.choose(33016, {usertest::Session::chooseFile(QString::fromStdString(exported))}));
  ASSERT_TRUE(session.waitFor([&] { return fs::exists(exported); }, 10)) << usertest::listing(home).size();
  const auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes(exported), bytes(made)) << "the exported file differs from the imported one";
  EXPECT_TRUE(session.messages.empty()) << session.messages.back().toStdString();
  EXPECT_TRUE(session.unexpected.empty()) << session.unexpected.front().toStdString();
}

// MSI > "Pelmira" and MSI > "MSI 2D Axial Viewer" on the CTF recording: the workspace opens with
// its slice views and its 3D view of the helmet, its own menus switch the sensors and open the
// MSI 3D viewer, and the axial viewer opens beside it.
USER_SCENARIO(PelmiraAndTheAxialViewerOpenOnTheRecording) {
  CSoravexDocqv* doc = startWithCtf(session);
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(session.choose(284));
  QWidget* workspace = session.window("Pelmira");
  ASSERT_NE(workspace, nullptr);
  session.idle(1.0);
  const QImage shown = session.grab(workspace);
  EXPECT_FALSE(shown.isNull());
  session.keep(session.grabScreen(), "pelmira");
  // Its own menus: "Sensor" > "Show Sensors" takes the sensors off the views and puts them back.
  ASSERT_TRUE(session.chooseIn(workspace, 2123));
  session.idle(0.7);
  const QImage withoutSensors = session.grab(workspace);
  session.keep(withoutSensors, "pelmira-no-sensors");
  EXPECT_NE(withoutSensors, shown) << "the sensors are still drawn";
  ASSERT_TRUE(session.chooseIn(workspace, 2123));
  session.idle(0.7);
  const QImage restored = session.grab(workspace);
  session.keep(restored, "pelmira-sensors-again");
  EXPECT_NE(restored, withoutSensors) << "the sensors did not come back";
  // "View" > "MSI 3D Viewer" opens the viewer on the same recording.
  ASSERT_TRUE(session.chooseIn(workspace, 2245));
  EXPECT_NE(session.window("MSI 3D VIEWER"), nullptr);
  session.idle(0.5);
  session.keep(session.grabScreen(), "pelmira-msi-3d-viewer");
  ASSERT_TRUE(session.choose(373));
  ASSERT_NE(session.window("Axial View"), nullptr);
  session.idle(0.5);
  session.keep(session.grabScreen(), "pelmira-axial");
  EXPECT_TRUE(session.messages.empty()) << session.messages.back().toStdString();
  EXPECT_TRUE(session.unexpected.empty()) << session.unexpected.front().toStdString();
}

namespace {

// The largest visible child of a window: a viewer's drawing view.
QWidget* largestVisibleChild(QWidget* window) {
  QWidget* view = nullptr;
  for (QWidget* child : window->findChildren<QWidget*>())
    if (child->isVisible() && (!view || child->width() * child->height() > view->width() * view->height())) view = child;
  return view;
}

// The colours of every second pixel of every second row.
std::set<QRgb> coloursOf(const QImage& picture) {
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 2)
    for (int x = 0; x < picture.width(); x += 2) colours.insert(picture.pixel(x, y));
  return colours;
}

}  // namespace

// MSI > "MSI 3D Viewer" on the CTF recording: the viewer opens with the helmet's sensors drawn in
// its view; "Exit" hides it and the command brings the same window back.
USER_SCENARIO(TheMsi3DViewerShowsTheSensorsOfTheRecording) {
  CSoravexDocqv* doc = startWithCtf(session);
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(session.choose(308));
  QWidget* viewer = session.window("MSI 3D VIEWER");
  ASSERT_NE(viewer, nullptr);
  session.idle(1.0);
  const QImage shown = session.grab(viewer);
  ASSERT_FALSE(shown.isNull());
  session.keep(session.grabScreen(), "msi-3d-viewer");
  // The view is the largest child; its picture holds many colours once the sensors are drawn.
  QWidget* view = largestVisibleChild(viewer);
  ASSERT_NE(view, nullptr);
  const std::set<QRgb> colours = coloursOf(session.grab(view));
  EXPECT_GT(colours.size(), 8u) << "the view shows no sensors";
  // The "Sns" box hides them and shows them again; "Sensor" > "Show Sensors" reads the boxes
  // and redraws.
  ASSERT_TRUE(session.click(viewer, "Sns"));
  ASSERT_TRUE(session.chooseIn(viewer, 2608));
  session.idle(0.5);
  const QImage bare = session.grab(view);
  const std::set<QRgb> hidden = coloursOf(bare);
  session.keep(bare, "msi-3d-viewer-no-sensors");
  EXPECT_LT(hidden.size(), colours.size()) << "the sensors are still drawn";
  ASSERT_TRUE(session.click(viewer, "Sns"));
  ASSERT_TRUE(session.chooseIn(viewer, 2692));
  session.idle(0.3);
  EXPECT_FALSE(viewer->isVisible());
  ASSERT_TRUE(session.choose(308));
  EXPECT_EQ(session.window("MSI 3D VIEWER"), viewer);
  EXPECT_TRUE(session.messages.empty()) << session.messages.back().toStdString();
  EXPECT_TRUE(session.unexpected.empty()) << session.unexpected.front().toStdString();
}

// The main toolbar's magnetic map button on the CTF recording: a click on the button opens the
// MEG 3D contour map of the selection, whose view draws the sensors' field in colours.
USER_SCENARIO(TheMagneticMapButtonShowsTheContourMapOfTheRecording) {
  CSoravexDocqv* doc = startWithCtf(session);
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  CMainFrame* frame = session.frame();
  ASSERT_NE(frame, nullptr);
  CToolBar& bar = frame->m_wndToolBar;
  const int index = bar.CommandToIndex(163);
  ASSERT_GE(index, 0) << "the main toolbar has no magnetic map button";
  CRect item;
  bar.GetItemRect(index, &item);
  QWidget* barWidget = afxui::detail::widgetOf(bar.m_hWnd);
  ASSERT_NE(barWidget, nullptr);
  ASSERT_TRUE(barWidget->isVisible());
  // The click goes to the widget under the button's centre, as the pointer's would.
  const QPoint centre(item.CenterPoint().x, item.CenterPoint().y);
  QWidget* under = barWidget->childAt(centre);
  QWidget* target = under ? under : barWidget;
  QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(barWidget, centre));
  QWidget* map = session.window("MEG Wave 3D Contour Map", 20);
  ASSERT_NE(map, nullptr) << "the button opened no contour map";
  session.idle(1.5);
  session.keep(session.grabScreen(), "magnetic-map");
  QWidget* view = largestVisibleChild(map);
  ASSERT_NE(view, nullptr);
  EXPECT_GT(coloursOf(session.grab(view)).size(), 16u) << "the map draws no field";
  EXPECT_TRUE(session.messages.empty()) << session.messages.back().toStdString();
  EXPECT_TRUE(session.unexpected.empty()) << session.unexpected.front().toStdString();
}

// Network > "Show Neural Netowork" on the CTF recording whose trial holds a network image: the
// "3D Neural Network Viewer" opens and its view draws the image's links in the colours of their
// signs.
USER_SCENARIO(TheNeuralNetworkViewerDrawsTheTrialsNetwork) {
  CSoravexDocqv* doc = startWithCtf(session);
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_NE(trial, nullptr);
  // 3 x 3 x 2 voxels 40 mm apart inside the head; links from the corners across the grid.
  auto* image = new CVolumSourcCoherencImagqv;
  ASSERT_NE(image->checkInit(1, 3, 3, 2, true), nullptr);
  image->setTimeSliceData(0);
  image->setSamOriginal(-40, -40, 20);
  for (double& step : image->samStep) step = 40;
  const int64_t n = image->getSizeWHD();
  for (int64_t s : {int64_t(0), int64_t(5), int64_t(12)})
    for (int64_t t = 0; t < n; t += 3) image->netTimVxlData[0][s][t] = s == 5 ? -0.9 : 0.9;
  image->setSamName(CString("scenario network"));
  ASSERT_GT(trial->getFaceVolumSourceCoherenceImageqv(1)->addSam3Dqv(image, false), 0);
  ASSERT_TRUE(session.isEnabled(372));
  ASSERT_TRUE(session.choose(372));
  QWidget* window = session.window("3D Neural Network Viewer");
  ASSERT_NE(window, nullptr);
  session.idle(1.0);
  const QImage shot = session.grab(window);
  session.keep(shot, "neural-network-viewer");
  // The right part of the window is the view: links in red (positive) and blue (negative).
  int reds = 0, blues = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = shot.width() / 3; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.red() > 100 && c.green() < 60 && c.blue() < 60) ++reds;
      if (c.blue() > 100 && c.red() < 60 && c.green() < 60) ++blues;
    }
  EXPECT_GT(reds, 20) << "no positive link drawn";
  EXPECT_GT(blues, 20) << "no negative link drawn";
  EXPECT_TRUE(session.messages.empty()) << session.messages.front().toStdString();
  EXPECT_TRUE(session.unexpected.empty()) << session.unexpected.front().toStdString();
}

}  // namespace
