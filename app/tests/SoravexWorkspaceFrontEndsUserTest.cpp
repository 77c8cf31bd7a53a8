// The source-imaging front ends of the workspace's "Source" menu in the real program on the
// virtual X server: "Pelmira" on the CTF recording, then "Basic", "Standard" and "Professional
// Source Imaging..." each open their scan window on the recording.
#include "app/SoravexDoc.h"
#include "source/meg_volumetric_localize/DlgVolumLocalizeTime.h"
#include "source/meg_volumetric_localize/MEGVolumetricLocalizeFace.h"
#include "source/meg_volumetric_localize_source_wave/DlgWaveletBeamformerVlmSrcScn.h"
#include "source/meg_volumetric_localize_source_wave/MEGVolumetricLocalizeSrcWaveFace.h"
#include "source/meg_volumetric_localize_spectrum/DlgVolumLocalizeSpctm.h"
#include "source/meg_volumetric_localize_spectrum/MEGVolumetricLocalizeSpctmFace.h"
#include "testsupport/TestSupport.h"
#include "CtfUserRecording.h"
#include "UserSession.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

// Chooses command 284 from the main menu bar to get the workspace window, then picks three
// commands from that window's own menu bar. Each must show its dialog, which is pictured and
// hidden before the next one. At the end no message box or unanswered modal window may have turned
// up.
USER_SCENARIO(TheWorkspacesSourceMenuOpensTheThreeSourceImagingFrontEnds) {
  CSoravexDocqv* doc = usertest::openCtfRecording(session, "front-ends");
  if (!doc && testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(session.choose(284));
  QWidget* workspace = session.window("Pelmira");
  ASSERT_NE(workspace, nullptr);
  session.idle(0.5);
  // The dialog is looked up through a function because this table is built before any of the
  // commands has run.
  const struct {
    unsigned id;
    std::function<CWnd*()> window;
    const char* picture;
  } commands[] = {
      {2165, [doc] { return static_cast<CWnd*>(doc->getLocalizeFace(false)->getDialog()); }, "basic-source-imaging"},
      {2166, [doc] { return static_cast<CWnd*>(doc->getLocalizeSpectrumFace(false)->getDialog()); },
       "standard-source-imaging"},
      {2233, [doc] { return static_cast<CWnd*>(doc->getLocalizeSourceWaveFace(false)->getDialog()); },
       "professional-source-imaging"},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(session.chooseIn(workspace, c.id));
    // Polls for up to 10 s while pumping events; a null dialog or one without a handle counts as
    // not yet open.
    ASSERT_TRUE(session.waitFor([&] {
      CWnd* w = c.window();
      return w && w->GetSafeHwnd() && w->IsWindowVisible();
    }, 10));
    session.idle(0.5);
    session.keep(session.grabScreen(), c.picture);
    // The picture takes in the whole screen, so a dialog left open could show up in the next one.
    c.window()->ShowWindow(SW_HIDE);
  }
  // The streamed back() runs only when the check fails, so never on an empty list.
  EXPECT_TRUE(session.messages.empty()) << session.messages.back().toStdString();
  EXPECT_TRUE(session.unexpected.empty()) << session.unexpected.front().toStdString();
}
