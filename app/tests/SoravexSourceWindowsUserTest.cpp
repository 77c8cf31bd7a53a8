// The source windows of the Source and File menus on the real program with the CTF recording:
// "Wave Amp CxC Source Imaging..." and "SEEG iEEG to Source Imaging" open their windows, and
// "Import Fif MRI/CT..." reads a FIF volume into the document, as a user sees them; the amplitude
// scan window's Setup commands open their settings.
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "app/SoravexDoc.h"
#include "app/tests/CtfUserRecording.h"
#include "app/tests/UserSession.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

USER_SCENARIO(WaveAmpCxcAndSeegWindowsOpenOnTheRecording) {
  CSoravexDocqv* doc = usertest::openCtfRecording(session, "ctf");
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  // The scan window's start-up notes about the recording are answered as they come.
  for (int i = 0; i < 4; ++i) session.whenModal(usertest::Session::pressButton("OK"));
  ASSERT_TRUE(session.choose(368));
  QWidget* scan = session.window("Waveform AmpCxc Data");
  ASSERT_NE(scan, nullptr);
  session.idle(0.5);
  const QImage scanShot = session.grab(scan);
  session.keep(scanShot, "wave_amp_cxc");
  EXPECT_GT(usertest::coloursInMiddle(scanShot), 2u) << "the window shows its controls";
  // Its Setup menu's "Matrix Operation" and "SVD Operation" open their settings dialogs, and
  // "Moment Mode" its moment-imaging settings window beside the scan window.
  for (unsigned id : {1189u, 1191u}) {
    SCOPED_TRACE(id);
    QString opened;
    ASSERT_TRUE(session.chooseIn(scan, id, {[&opened](QWidget* w) {
                                   opened = w->windowTitle();
                                   return usertest::Session::cancel()(w);
                                 }}));
    EXPECT_FALSE(opened.isEmpty()) << "the command opened no settings";
    EXPECT_TRUE(session.unexpected.empty()) << session.unexpected.front().toStdString();
  }
  ASSERT_TRUE(session.chooseIn(scan, 32779));
  QWidget* moment = session.window("Settings for Moment Imaging");
  ASSERT_NE(moment, nullptr) << "Moment Mode opened no settings";
  moment->hide();

  ASSERT_TRUE(session.choose(33022));
  QWidget* seeg = session.window("SEEG iEEG to Volumetric Source Imaging");
  ASSERT_NE(seeg, nullptr);
  session.idle(0.5);
  session.keep(session.grab(seeg), "seeg_ieeg");
  EXPECT_TRUE(session.click(seeg, "Exit"));

  // File > Import Others > Import Fif MRI/CT...: the FIF volume chosen becomes the document's
  // current volume; the question whether to fit its coordinates is answered No.
  session.messages.clear();
  const QString volume = QString::fromStdString(SORAVEX_SOURCE_DIR) +
                         "/outside/meg_reader_neuro_mag/tests/data/mri_sagittal_words.fif";
  ASSERT_TRUE(session.choose(33025, {usertest::Session::chooseFile(volume), usertest::Session::pressButton("No")}));
  ASSERT_TRUE(doc->getAnatomyFace());
  ASSERT_EQ(doc->getAnatomyFace()->getTotalVolumeItem(), 1);
  EXPECT_EQ(doc->getAnatomyFace()->getAnaData(-1)->dimY, 5);
  EXPECT_EQ(session.messages, std::vector<QString>{"Autofit structural Image coordinate?"});
}
