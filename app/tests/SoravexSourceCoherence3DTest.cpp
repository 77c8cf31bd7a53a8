// "Show Virtual (Source) Wave Coherence 3D..." driven offscreen: off without the current trial's
// source coherence set, then opening the viewer on the document's datasets, drawing the set's
// links, and showing the same window again after it was closed; and in the real program on the
// virtual X server, where the viewer draws the network.
#include "afxui/FrameInput.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "app/tests/ProgramFixture.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/source_coherence_show_3d_d3d/DlgSourcCoherence.h"
#include "render3d/source_coherence_show_3d_d3d/FaceSourceCoherence3DDx.h"
#include "render3d/source_coherence_show_3d_d3d/tests/SrcNetFixture.h"
#include "source/source_coherence/SrcCohFace.h"
#include "testsupport/TestSupport.h"
#include "UserSession.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

constexpr UINT kShow3D = 342;

// Two items of two slices: in the first, a link beyond the default thresholds and one within.
void addNetwork(CSrcCohFaceqv* set) {
  srcnettest::addItem(*set, {-30, 0, 0}, {30, 0, 0}, {4.5, 0.5});
  srcnettest::addItem(*set, {30, 0, 0}, {0, 20, 0}, {-0.5, 1.0});
}

using SourceCoherence3DCommandTest = programtest::EglDocumentFixture;

TEST_F(SourceCoherence3DCommandTest, OpensTheViewerOnTheTrialsSetAndShowsItAgainAfterClosing) {
  doc->addNewDataset(programtest::spectrumDataset(3, {}));
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  // Without a coherence set the command is off, and reached anyway it makes nothing.
  EXPECT_FALSE(enabled(kShow3D));
  ASSERT_TRUE(command(kShow3D));
  EXPECT_EQ(doc->getSrcCoh3DFace(), nullptr);
  EXPECT_EQ(trial->getFaceSrcCoh(0), nullptr) << "the command made a coherence set";

  CSrcCohFaceqv* set = trial->getFaceSrcCoh(1);
  ASSERT_TRUE(set);
  addNetwork(set);
  ASSERT_TRUE(enabled(kShow3D));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), kShow3D));
  CFaceSourceCoherence3DDxqv* face = doc->getSrcCoh3DFace();
  ASSERT_TRUE(face);
  CDlgSourcCoherence* w = face->window();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->IsWindowVisible());
  EXPECT_EQ(w->control().m_pArrayMEData, doc->getDatasetList());
  EXPECT_EQ(testsupport::textOf(*w, CDlgSourcCoherence::IDC_TOTAL_CONNECT), CString("2"));
  EXPECT_EQ(testsupport::textOf(*w, CDlgSourcCoherence::IDC_TOTAL_SLICES), CString("2"));
  EXPECT_EQ(testsupport::textOf(*w, CDlgSourcCoherence::IDC_RANGE), CString("R:-0.500000 -> 4.500000"));
  EXPECT_EQ(w->control().net.srcCohFace, set);
  // A frame of the network: the engine made on the window, the locus shape built on it.
  ASSERT_EQ(w->control().paintFrame(), 1);
  EXPECT_TRUE(w->control().m_pM3D);
  EXPECT_EQ(w->control().net.lociRebuild, 0);

  w->SendMessage(WM_CLOSE);
  EXPECT_FALSE(w->IsWindowVisible());
  ASSERT_TRUE(command(kShow3D));
  EXPECT_EQ(doc->getSrcCoh3DFace(), face);
  EXPECT_EQ(face->window(), w);
  EXPECT_TRUE(w->IsWindowVisible());
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
}

}  // namespace

USER_SCENARIO(SourceCoherence3DViewerDrawsTheTrialsNetwork) {
  ASSERT_TRUE(session.start());
  CSoravexDocqv* doc = session.activeDocument();
  ASSERT_NE(doc, nullptr);
  doc->addNewDataset(programtest::spectrumDataset(3, {}));
  EXPECT_FALSE(session.isEnabled(kShow3D)) << "no coherence set yet";
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  addNetwork(trial->getFaceSrcCoh(1));
  ASSERT_TRUE(session.isEnabled(kShow3D));
  ASSERT_TRUE(session.choose(kShow3D));
  QWidget* window = session.window("Source Coherence 3D Rendering");
  ASSERT_NE(window, nullptr);
  session.idle(1.0);
  const QImage shot = session.grab(window);
  session.keep(shot, "source-coherence-3d");
  // The right part of the window is the 3D control: the shaded loci and the link give it more
  // than its background.
  std::set<QRgb> colours;
  for (int y = shot.height() / 4; y < shot.height() * 3 / 4; y += 2)
    for (int x = shot.width() / 2; x < shot.width() * 7 / 8; x += 2) colours.insert(shot.pixel(x, y));
  EXPECT_GT(colours.size(), 8u) << "the control shows its background only";
  EXPECT_TRUE(session.messages.empty());
  EXPECT_TRUE(session.unexpected.empty());
}
