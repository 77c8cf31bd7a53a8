// "Show Neural Netowork" driven offscreen: off without datasets, then opening the network viewer
// on the document's datasets (the panel says when the trial has no network image), showing the
// same window again after it was closed with the network the trial took in between.
#include "afxui/FrameInput.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "app/tests/ProgramFixture.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/volume_source_coherence_show_3d_d3d/DlgVolumSourcCoherenShow3DDx.h"
#include "render3d/volume_source_coherence_show_3d_d3d/FaceVolumSourceCoherenShow3DDx.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kShowNetwork = 372;
using D = CDlgVolumSourcCoherenShow3DDx;
using NetworkViewerCommandTest = programtest::EglDocumentFixture;

TEST_F(NetworkViewerCommandTest, OpensTheViewerOnTheDatasetsAndShowsTheTrialsNetworkAgainAfterClosing) {
  // Without datasets the command is off, and reached anyway it makes nothing.
  EXPECT_FALSE(enabled(kShowNetwork));
  ASSERT_TRUE(command(kShowNetwork));
  EXPECT_EQ(doc->getVolumSourceCoherenShow3DFace(false), nullptr);

  doc->addNewDataset(programtest::spectrumDataset(3, {}));
  CMDTrialqv* trial = doc->getCurrentData()->getCurrentTrialPt();
  ASSERT_TRUE(trial);
  ASSERT_TRUE(enabled(kShowNetwork));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), kShowNetwork));
  CFaceVolumSourceCoherenShow3DDxqv* face = doc->getVolumSourceCoherenShow3DFace(false);
  ASSERT_TRUE(face);
  D* w = face->window();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->IsWindowVisible());
  EXPECT_EQ(w->control().m_pArrayMEData, doc->getDatasetList());
  EXPECT_EQ(testsupport::textOf(*w, D::IDC_CONNECT_COUNT), CString("No Connect:0~0"));
  EXPECT_EQ(trial->getFaceVolumSourceCoherenceImageqv(0), nullptr) << "the viewer made a network facade";

  // The trial takes a network of 2 x 2 x 1 voxels; the window, closed, comes back with it.
  w->SendMessage(WM_CLOSE);
  EXPECT_FALSE(w->IsWindowVisible());
  auto* image = new CVolumSourcCoherencImagqv;
  ASSERT_NE(image->checkInit(2, 2, 2, 1, true), nullptr);
  image->setTimeSliceData(0);
  image->netTimVxlData[0][0][3] = 0.9;
  ASSERT_GT(trial->getFaceVolumSourceCoherenceImageqv(1)->addSam3Dqv(image, false), 0);
  ASSERT_TRUE(command(kShowNetwork));
  EXPECT_EQ(doc->getVolumSourceCoherenShow3DFace(false), face);
  EXPECT_EQ(face->window(), w);
  EXPECT_TRUE(w->IsWindowVisible());
  EXPECT_EQ(testsupport::textOf(*w, D::IDC_CONNECT_COUNT), CString("Connect Num:0~16"));
  EXPECT_EQ(testsupport::textOf(*w, D::IDC_SLICE_RANGE), CString("Slice:0~2"));
  ASSERT_EQ(w->control().paintFrame(nullptr), 1);
  EXPECT_EQ(w->control().drawnCount, 1);
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
}

}  // namespace
