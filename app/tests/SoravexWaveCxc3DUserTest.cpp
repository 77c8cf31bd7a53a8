// The 3D link window of waveform cross-channel data in the real program on the virtual X server:
// active coherence of the CTF recording's first MEG sensors, "Show  Active Wave CxC 3D Link ..."
// opened on it, "Connect..." checked: the window draws the sensors and links besides its
// background.
#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "app/SoravexDoc.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/DlgWaveCxcCntmap.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/MEGDataShowChnlCohFace.h"
#include "testsupport/TestSupport.h"
#include "CtfUserRecording.h"
#include "UserSession.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Active coherence of the first twelve MEG sensors over 4 slices: neighbours in the channel
// order 0.9, the others 0.2.
bool addCoherence(CMDTrialqv* trial) {
  std::vector<INT64> meg;
  for (int c = 0; c < trial->getTotalChannel() && meg.size() < 12; ++c)
    if (trial->getChannel(c)->isMEGMeasureChannel()) meg.push_back(c);
  if (meg.size() < 12) return false;
  const int n = int(meg.size());
  CSnsCohDataqv* d = trial->getCoherenceFaceqvTime(true)->checkInitSnsCoh4Class(n, 4, 0, true);
  if (!d) return false;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      CWavChnlChnlDataqv& cell = d->matrices[r][c];
      cell.rowChannel = meg[size_t(r)];
      cell.colChannel = meg[size_t(c)];
      for (int t = 0; t < 4; ++t) cell.data[t] = r == c ? 1.0 : std::abs(r - c) == 1 ? 0.9 : 0.2;
    }
  d->getSnsCohRange(d->valueMin, d->valueMax, false, 0, 0, 1);
  return true;
}

}  // namespace

USER_SCENARIO(WaveCxc3DLinkWindowShowsTheLinksOfTheRecordingsSensors) {
  CSoravexDocqv* doc = usertest::openCtfRecording(session, "cxc");
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(session.isEnabled(271)) << "no coherence yet";
  ASSERT_TRUE(addCoherence(doc->getCurrentData()->getTrialqv(-1)));
  ASSERT_TRUE(session.isEnabled(271));
  ASSERT_TRUE(session.choose(271));
  QWidget* window = session.window("Coherence 3D Rendering Settings");
  ASSERT_NE(window, nullptr);
  CDlgMEGWaveCxcCntmap* dlg = doc->getShowChnlCoh3DFace()->megWindow(0);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(testsupport::rowsOf(*dlg, CDlgWaveCxcCntmap::IDC_SEEDS), 12);
  testsupport::setChecked(*dlg, CDlgWaveCxcCntmap::IDC_SHOW_LINKS, 1);
  session.idle(1.0);
  // The threshold was fitted to half of 0.9: the eleven neighbour pairs are linked.
  EXPECT_EQ(dlg->m_view.linkCount, 11);
  const QImage shot = session.grab(window);
  session.keep(shot, "wave-cxc-link-3d");
  EXPECT_GT(usertest::coloursInMiddle(shot), 8u) << "the window shows its background only";
  window->hide();
  EXPECT_TRUE(session.unexpected.empty());
}
