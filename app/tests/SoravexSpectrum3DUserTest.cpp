// The spectral 3D windows in the real program on the virtual X server: the CTF recording's
// wavelet spectrograms computed from the Spectrum menu, then "Active 3D Contourmap" and "Active
// 3D Single Channel" opened on them; cross-channel spectra of the recording's sensors in the
// TopoPatch, TopoLink and one-channel windows. Every window draws something besides its
// background.
#include "analysis/time_frequency/DlgCWTsettings.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"
#include "app/SoravexDoc.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"
#include "CtfUserRecording.h"
#include "UserSession.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <set>
#include <vector>

// The order matters: the menu state is read before any spectra exist, the wavelet run fills them,
// and the two 3D commands are then tried on the result.
USER_SCENARIO(Spectral3DWindowsShowTheWaveletSpectrogramsOfTheRecording) {
  CSoravexDocqv* doc = usertest::openCtfRecording(session, "spectra");
  // No document is a skip when the test data folder is unset, but a failure on the next line when
  // it is set.
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  CMEGDataqv* data = doc->getCurrentData();
  EXPECT_FALSE(session.isEnabled(332)) << "no spectra yet";
  // Both ends count, so 100 to 227 selects 227 - 100 + 1 = 128 samples.
  data->setSelect(100, 227);
  ASSERT_TRUE(session.choose(147));
  ASSERT_TRUE(doc->getTimeFreqFace() && doc->getTimeFreqFace()->dlgCwt);
  CDlgCWTsettings& cwt = *doc->getTimeFreqFace()->dlgCwt;
  testsupport::clickButton(cwt, CDlgCWTsettings::IDC_START);
  // The wait ends when the run stops, with or without a result, so the next line checks that there
  // are spectra to draw.
  ASSERT_TRUE(session.waitFor([&] { return !cwt.isRunning(); }, 120));
  ASSERT_TRUE(data->hasSpectmData2Draw(0, 0));
  cwt.ShowWindow(SW_HIDE);

  const struct {
    unsigned id;
    const char* title;
    const char* picture;
  } commands[] = {{332, "Spectral 3D  Contourmap: Active", "spectral-contour-map-3d"},
                  {333, "Spectrogram 3D: Active", "spectrogram-3d"}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.id);
    // A failed ASSERT leaves the whole scenario, so the second window is not tried after it; a
    // failed colour check lets the loop go on.
    ASSERT_TRUE(session.isEnabled(c.id));
    ASSERT_TRUE(session.choose(c.id, {usertest::Session::pressButton("No")}));
    QWidget* window = session.window(c.title);
    ASSERT_NE(window, nullptr);
    session.idle(1.0);
    const QImage shot = session.grab(window);
    session.keep(shot, c.picture);
    EXPECT_GT(usertest::coloursInMiddle(shot), 8u) << "the window shows its background only";
    window->hide();
  }
  // The comparison covers count, order and exact text, double blank included: one autofit question
  // for each of the two commands, both answered No.
  EXPECT_EQ(session.messages, (std::vector<QString>{"Would you  like to autofit data range?",
                                                    "Would you  like to autofit data range?"}));
  EXPECT_TRUE(session.unexpected.empty());
}

namespace {

// Active cross-channel spectra on the recording's current trial: the first four MEG sensors
// against every MEG sensor, a 64 x 32 grid whose values fall off with the sensors' distance in
// the channel order and rise with frequency.
bool addCrossSpectra(CMDTrialqv* trial) {
  // Holds channel numbers, not channels: a position in this list differs from the channel number
  // as soon as a channel of another kind comes earlier.
  std::vector<INT64> meg;
  for (int c = 0; c < trial->getTotalChannel(); ++c)
    if (trial->getChannel(c)->isMEGMeasureChannel()) meg.push_back(c);
  if (meg.size() < 8) return false;
  CSpctmTrlCCDataqv* cc = trial->getTrlSpctmCCDataFace(1)->getCCSpctmTrlData4Class(true, 0);
  const INT64 rows = 4, columns = INT64(meg.size()), T = 64, F = 32;
  // The records written below come from this call, so it must succeed before the loop touches
  // spctmCC.
  if (!cc || cc->checkInitSpctmCCData(rows, columns, T, F, true, true, true, nullptr, nullptr) != 1) return false;
  cc->setSpctmTimePtFreqPt(T, F, 1);
  for (INT64 r = 0; r < rows; ++r)
    for (INT64 c = 0; c < columns; ++c) {
      // Each buffer that exists gets the same grid, largest where c equals r * 7, a sensor paired
      // with itself. The time ramp restarts every 16 points. For r = 1, c = 27, t = 18, f = 10 the
      // value is (1 + 1 + 0.05 * 2) * exp(-20 / 20), about 0.77.
      CSpctmChnChnDataqv& rec = cc->spctmCC[r][c];
      // Rows step through the list by seven: r = 0 to 3 takes positions 0, 7, 14 and 21.
      rec.firstChannel = meg[size_t(r * 7)];
      rec.secondChannel = meg[size_t(c)];
      for (int k = 0; k < 3; ++k)
        if (double** b = rec.buffer(k))
          for (INT64 t = 0; t < T; ++t)
            for (INT64 f = 0; f < F; ++f)
              b[t][f] = (1.0 + 0.1 * double(f) + 0.05 * double(t % 16)) * std::exp(-std::abs(double(c - r * 7)) / 20.0);
    }
  return true;
}

}  // namespace

USER_SCENARIO(SpectralCxc3DWindowsShowCrossSpectraOfTheRecordingsSensors) {
  CSoravexDocqv* doc = usertest::openCtfRecording(session, "spectra");
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  // Must come before the spectra are added; the loop then expects the same command to be enabled.
  EXPECT_FALSE(session.isEnabled(323)) << "no cross spectra yet";
  ASSERT_TRUE(addCrossSpectra(doc->getCurrentData()->getTrialqv(-1)));
  const struct {
    unsigned id;
    const char* title;
    const char* picture;
  } commands[] = {{323, "Spectral CxC 3D TopoPatch: Active", "spectral-cxc-topopatch-3d"},
                  {32961, "Spectral CxC 3D TopoLink: Active", "spectral-cxc-topolink-3d"},
                  {354, "Spectrogram 3D: Active", "spectral-cxc-one-channel-3d"}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(session.isEnabled(c.id));
    // No answer is supplied here, unlike for the wavelet windows, as these commands are expected
    // to ask nothing.
    ASSERT_TRUE(session.choose(c.id));
    QWidget* window = session.window(c.title);
    ASSERT_NE(window, nullptr);
    // Gives the window time to paint before its picture is taken.
    session.idle(1.0);
    const QImage shot = session.grab(window);
    session.keep(shot, c.picture);
    EXPECT_GT(usertest::coloursInMiddle(shot), 8u) << "the window shows its background only";
    window->hide();
  }
  EXPECT_TRUE(session.unexpected.empty());
}
