// "Compute  Virtual (Source) Wave Std..." and "Compute Virtual (Source) Wave Prof" on the CTF
// recording as a user runs them: the window opens on the current dataset, a position is added
// and placed in the editor, Compute fills the chosen wave group of the trial, and the group's
// show command is then on and opens the wave viewer on that group, which draws its waves.
#include "app/SoravexDoc.h"

#include "afxui/DC.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/virtual_wave/DlgVirtSnsWaveView.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"
#include "display/virtual_wave/VirtualSensorWave2DShowFace.h"
#include "outside/virtual_sensor_maker_wave/DlgWave2VirtWave.h"
#include "virtual_sensors/virtual_sensor_analysis/DlgVirtualSensorAnalysisStatistic.h"
#include "virtual_sensors/virtual_sensor_analysis/FaceVirtualSensorAnalysis.h"
#include "app/SoravexView.h"
#include "app/tests/ProgramFixture.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The document's wave displays, reached through a member pointer of the base class.
struct DocDisplays : CSoravexDocqv {
  static constexpr auto displays = &DocDisplays::m_pVirtualWaveShow;
  static constexpr auto analyses = &DocDisplays::m_virtualAnalysis;
};

class VirtualWaveMakerCommandsTest : public programtest::ProgramFixture {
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

TEST_F(VirtualWaveMakerCommandsTest, EachMakerFillsTheChosenGroupOfTheCurrentTrial) {
  using D = CDlgWave2VirtWave;
  struct Case {
    UINT id;
    int group;       // the group chosen, 1 to 9
    UINT showId;     // that group's show command
    int positions;   // the dataset keeps the positions added before
    const char* caption;
  } cases[] = {
      {274, 1, 276, 1, "Compute Virtual Sensor Waves"},
      {33056, 2, 33082, 2, "Compute Virtual Sensor Waves with Local Sensors"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_TRUE(enabled(c.id));
    EXPECT_FALSE(enabled(c.showId));
    // The maker's window is modeless: the command returns with it shown, bound to the view the
    // command came from; the position editor it opens is modal.
    testsupport::DialogScript script;
    script.then([](CDialog& editor) {
      testsupport::typeInto(editor, CDlgEditVcSrcLocat::IDC_VS_Y, "50");
      testsupport::typeInto(editor, CDlgEditVcSrcLocat::IDC_VS_Z, "40");
      testsupport::typeInto(editor, CDlgEditVcSrcLocat::IDC_VS_DX, "1");
      testsupport::clickButton(editor, IDOK);
    });
    ASSERT_TRUE(command(c.id));
    CDlgWave2VirtWave* d = c.id == 274 ? doc->getWave2VirtWave()->window.get() : doc->getWaveCxc2VirtWave()->window.get();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->IsWindowVisible());
    EXPECT_EQ(d->GetParent(), static_cast<CWnd*>(activeView()));
    CString makerCaption;
    d->GetWindowText(makerCaption);
    EXPECT_EQ(makerCaption, CString(c.caption));
    testsupport::clickButton(*d, D::IDC_WV_ADD);
    EXPECT_EQ(script.unfinished(), 0);
    testsupport::chooseItem(*d, D::IDC_WV_GROUP, c.group - 1);
    testsupport::clickButton(*d, D::IDC_WV_COMPUTE);
    CString status;
    status.Format("Virtual waves of %d channel(s) made in 1 trial(s), wave group %d.", c.positions, c.group);
    EXPECT_EQ(testsupport::textOf(*d, D::IDC_WV_STATUS), status);
    testsupport::clickButton(*d, IDCANCEL);
    EXPECT_FALSE(d->IsWindowVisible()) << "Close hides the window";
    CMDTrialqv* trial = doc->getCurrentData()->getTrialqv(-1);
    CFaceVirtChnlWaveqv* set = trial->getPkgFaceVirtChnlWave()->getFaceVirtChnlWave(c.group - 1, 0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetSize(), c.positions);
    EXPECT_TRUE(enabled(c.showId));
    EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();

    // The show command opens the group's viewer, bound to this group of the current trial.
    ASSERT_TRUE(command(c.showId));
    CVirtualSensorWave2DShowFaceqv* face = (doc->*DocDisplays::displays)[c.group - 1];
    ASSERT_TRUE(face);
    CDlgVirtSnsWaveViewerqv* viewer = face->viewer;
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->IsWindowVisible());
    EXPECT_EQ(viewer->waveSet, set);
    ASSERT_TRUE(viewer->drawer());
    EXPECT_EQ(viewer->drawer()->waveSetIndex, c.group - 1);
    CString caption, expected;
    viewer->GetWindowText(caption);
    expected.Format("Virtual Sensor/electrode Wave Viewer (ID:%d->%s)", c.group - 1, set->setName);
    EXPECT_EQ(caption, expected);
    // Its wave window paints the drawer's picture of the waves.
    CBitmap picture;
    ASSERT_TRUE(afxui::renderWindow(&viewer->waveWindow, picture));
    const CSize size = picture.GetBitmapDimension();
    int drawn = 0;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) drawn += picture.pixel(x, y) != viewer->drawer()->backColor;
    EXPECT_GT(drawn, 0);
    EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
    // "Virtual Wave Analysis 1" shows group 1 and opens its statistics at once.
    if (c.group == 1) {
      ASSERT_TRUE(command(33073));
      CFaceVirtualSensorAnalysisqv& analysis = (doc->*DocDisplays::analyses)[0];
      ASSERT_TRUE(analysis.statDlg);
      EXPECT_TRUE(analysis.statDlg->IsWindowVisible());
      EXPECT_EQ(viewer->analysisFace, &analysis);
      analysis.statDlg->ShowWindow(SW_HIDE);
    }
    viewer->ShowWindow(SW_HIDE);
  }
}

}  // namespace
