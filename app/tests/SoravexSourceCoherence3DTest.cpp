// "Show Virtual (Source) Wave Coherence 3D..." driven offscreen: off without the current trial's
// source coherence set, then opening the viewer on the document's datasets, drawing the set's
// links, and showing the same window again after it was closed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "afxui/FrameInput.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "app/tests/ProgramFixture.h"
#include "d3d11gl/DXGI.h"
#include "d3d11gl/EglContextProvider.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/source_coherence_show_3d_d3d/DlgSourcCoherence.h"
#include "render3d/source_coherence_show_3d_d3d/FaceSourceCoherence3DDx.h"
#include "source/source_coherence/SrcCohFace.h"
#include "testsupport/TestSupport.h"

namespace {

constexpr UINT kShow3D = 342;

class SourceCoherence3DCommandTest : public programtest::DocumentFixture {
 protected:
  // The viewer draws on a surfaceless EGL context here: the offscreen platform gives the
  // program none of its own.
  void SetUp() override {
    std::string reason;
    provider = d3d11gl::EglContextProvider::create(d3d11gl::GLProfile::Compatibility, &reason);
    if (!provider) GTEST_SKIP() << "no OpenGL context: " << reason;
    d3d11gl::setCurrentProvider(provider.get());
    DocumentFixture::SetUp();
  }
  void TearDown() override {
    if (!provider) return;
    DocumentFixture::TearDown();
    d3d11gl::setCurrentProvider(nullptr);
  }

  std::unique_ptr<d3d11gl::EglContextProvider> provider;
};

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
  const double a[3] = {-30, 0, 0}, b[3] = {30, 0, 0}, c[3] = {0, 20, 0};
  ASSERT_EQ(set->addCoherenceData(3, a, b, 3.5, CString("a-b")), 1);
  ASSERT_EQ(set->addCoherenceData(3, b, c, -0.5, CString("b-c")), 2);
  ASSERT_TRUE(enabled(kShow3D));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), kShow3D));
  CFaceSourceCoherence3DDxqv* face = doc->getSrcCoh3DFace();
  ASSERT_TRUE(face);
  CDlgSourcCoherence* w = face->window();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->IsWindowVisible());
  EXPECT_EQ(w->control().m_pArrayMEData, doc->getDatasetList());
  EXPECT_EQ(testsupport::textOf(*w, CDlgSourcCoherence::IDC_TOTAL_CONNECT), CString("2"));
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
