// "Pelmira" and the three 2D slice viewers of the MSI menu driven offscreen: off and inert
// without data, then opened on the CTF recording with the volume list the commands make, and
// raised again after closing.
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "app/SoravexView.h"
#include "app/tests/ProgramFixture.h"
#include "afxui/MouseInput.h"
#include "dataset/megdata/MEGDataqv.h"
#include "outside/msi_2d_viewer/DlgMsi2DView.h"
#include "outside/msi_2d_viewer/FaceMsi2DViewer.h"
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"
#include "render3d/meg_source_scan/MEGSourceScanFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr UINT kPelmira = 284, kAxial = 373, kSagittal = 374, kCoronal = 375;

using MsiCommandTest = programtest::EglDocumentFixture;

TEST_F(MsiCommandTest, WithoutDataOrVolumesTheCommandsAreOffAndMakeNothing) {
  ASSERT_FALSE(doc->getCurrentData());
  for (UINT id : {kPelmira, kAxial, kSagittal, kCoronal}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(enabled(id));
    ASSERT_TRUE(command(id));
    EXPECT_EQ(doc->getAnatomyFace(), nullptr);
  }
  EXPECT_EQ(doc->getSourceScanFace()->window, nullptr);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(doc->getMsi2DViewFace()->viewer(slot), nullptr);
}

TEST_F(MsiCommandTest, TheWorkspaceAndTheSliceViewersOpenOnTheRecording) {
  CSoravexDocqv* opened = openCtfFixture("cont1200sys");
  if (!opened) GTEST_SKIP() << "the CTF fixture is not available";
  ASSERT_TRUE(opened->getCurrentData());
  for (UINT id : {kPelmira, kAxial, kSagittal, kCoronal}) EXPECT_TRUE(enabled(id)) << id;

  ASSERT_TRUE(command(kPelmira));
  // The volume list is made for the recording; no volume enters it.
  ASSERT_NE(opened->getAnatomyFace(), nullptr);
  EXPECT_EQ(opened->getAnatomyFace()->getTotalVolumeItem(), 0);
  CDlgMEGSourceScanqv* workspace = opened->getSourceScanFace()->window;
  ASSERT_NE(workspace, nullptr);
  EXPECT_TRUE(workspace->IsWindowVisible());
  // The three source-imaging front ends of its "Source" menu are the document's.
  EXPECT_EQ(workspace->m_pLocalize, opened->getLocalizeFace(false));
  EXPECT_EQ(workspace->m_pLocalizeSpctm, opened->getLocalizeSpectrumFace(false));
  EXPECT_EQ(workspace->m_pLocalizeSrcWave, opened->getLocalizeSourceWaveFace(false));
  EXPECT_NE(workspace->m_pLocalizeSrcWave, nullptr);
  workspace->SendMessage(WM_CLOSE);
  EXPECT_FALSE(workspace->IsWindowVisible());
  ASSERT_TRUE(command(kPelmira));
  EXPECT_EQ(opened->getSourceScanFace()->window, workspace);
  EXPECT_TRUE(workspace->IsWindowVisible());

  const struct {
    UINT id;
    int slot;
  } viewers[] = {{kAxial, 0}, {kCoronal, 1}, {kSagittal, 2}};
  for (const auto& v : viewers) {
    SCOPED_TRACE(v.id);
    ASSERT_TRUE(command(v.id));
    CDlgMsi2DViewqv* w = opened->getMsi2DViewFace()->viewer(v.slot);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsWindowVisible());
  }
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
}

// A click in the waveform view of the recording: the shown workspace follows the selection (it
// fits the dataset's 2D sensor colours to the selected sample); a hidden one is left alone.
TEST_F(MsiCommandTest, TheShownWorkspaceFollowsTheWaveformSelection) {
  CSoravexDocqv* opened = openCtfFixture("cont1200sys");
  if (!opened) GTEST_SKIP() << "the CTF fixture is not available";
  CMEGDataqv* data = opened->getCurrentData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(command(kPelmira));
  CDlgMEGSourceScanqv* workspace = opened->getSourceScanFace()->window;
  ASSERT_NE(workspace, nullptr);
  CSoravexViewqv* view = viewOf(opened);
  ASSERT_NE(view, nullptr);
  CRect rect;
  view->GetClientRect(&rect);
  const CPoint point(rect.Width() / 3, rect.Height() / 2);
  const auto sentinel = [&] {
    CDatasetDisplay d = data->getDisplaySettings();
    d.sensors.colours2D.thresholdPositive = 12345;
    d.sensors.colours2D.stepPositive = 12345;
    data->setDisplaySettings(d);
  };
  const auto click = [&] {
    ASSERT_TRUE(afxui::input::mouseDown(*view, point));
    ASSERT_TRUE(afxui::input::mouseUp(*view, point));
  };
  workspace->ShowWindow(SW_HIDE);
  sentinel();
  click();
  EXPECT_EQ(data->getDisplaySettings().sensors.colours2D.thresholdPositive, 12345);
  workspace->ShowWindow(SW_SHOW);
  click();
  INT64 begin = -1, end = -1;
  data->getSelect(begin, end);
  ASSERT_GE(begin, 0);
  const CColourScale fitted = data->getDisplaySettings().sensors.colours2D;
  EXPECT_NE(fitted.thresholdPositive, 12345);
  EXPECT_NE(fitted.stepPositive, 12345);
  // The same fit as the workspace's own "Autofit Color".
  sentinel();
  workspace->autofitSensorColor();
  EXPECT_EQ(data->getDisplaySettings().sensors.colours2D.thresholdPositive, fitted.thresholdPositive);
}

// A 2 x 2 24-bit BMP of four grey values (rows padded to 4 bytes).
std::vector<unsigned char> greyBmp() {
  const int w = 2, h = 2, row = 8, size = 54 + row * h;
  std::vector<unsigned char> b(size, 0);
  auto u32 = [&](int at, unsigned v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  u32(2, size);
  u32(10, 54);
  u32(14, 40);
  u32(18, w);
  u32(22, h);
  b[26] = 1;
  b[28] = 24;
  u32(34, row * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) b[54 + y * row + 3 * x + k] = static_cast<unsigned char>(60 * (1 + x + 2 * y));
  return b;
}

// An image read into a document opens the source-imaging workspace on the new volume, with the
// recording when the document holds one; nothing else is said of it.
TEST_F(MsiCommandTest, AnImageReadIntoTheRecordingsDocumentOpensTheWorkspace) {
  const std::string picture = tmp.path() + "/grey.bmp";
  testsupport::writeFileBytes(picture, greyBmp());
  const CString transform("Transform images to MEG/EEG coordinates may affect image quanlity, Continue?");
  boxes.clear();
  ASSERT_TRUE(doc->importFile(CString(picture.c_str())));
  ASSERT_TRUE(doc->getAnatomyFace());
  CDlgMEGSourceScanqv* imagesOnly = doc->getSourceScanFace()->window;
  ASSERT_NE(imagesOnly, nullptr);
  EXPECT_TRUE(imagesOnly->IsWindowVisible());
  EXPECT_EQ(imagesOnly->m_pFaceAnaData, doc->getAnatomyFace());
  EXPECT_EQ(imagesOnly->m_pArrMEGData, nullptr);
  for (const CString& t : boxes.texts()) EXPECT_EQ(t, transform);
  imagesOnly->SendMessage(WM_CLOSE);
  CSoravexDocqv* opened = openCtfFixture("cont1200sys");
  if (!opened) GTEST_SKIP() << "the CTF fixture is not available";
  ASSERT_TRUE(opened->getCurrentData());
  ASSERT_EQ(opened->getSourceScanFace()->window, nullptr);
  boxes.clear();
  ASSERT_TRUE(opened->importFile(CString(picture.c_str())));
  for (const CString& t : boxes.texts()) EXPECT_EQ(t, transform);
  CDlgMEGSourceScanqv* workspace = opened->getSourceScanFace()->window;
  ASSERT_NE(workspace, nullptr);
  EXPECT_TRUE(workspace->IsWindowVisible());
  EXPECT_EQ(workspace->m_pFaceAnaData, opened->getAnatomyFace());
  workspace->SendMessage(WM_CLOSE);
}

// A document of images alone: reading the image opens the workspace on it, and so does the
// command; the slice viewers open on the images too.
TEST_F(MsiCommandTest, PelmiraOpensOnImagesAlone) {
  const std::string nibabel = "/usr/lib/python3/dist-packages/nibabel/tests/data";
  if (!std::filesystem::exists(nibabel)) GTEST_SKIP() << "python3-nibabel's test data is not installed";
  files.choose(CString((nibabel + "/anatomical.nii").c_str()));
  ASSERT_TRUE(command(33030));
  ASSERT_TRUE(doc->getAnatomyFace() && doc->getAnatomyFace()->getTotalVolumeItem() == 1);
  ASSERT_EQ(doc->getDatasetList(), nullptr);
  CDlgMEGSourceScanqv* workspace = doc->getSourceScanFace()->window;
  ASSERT_NE(workspace, nullptr);
  ASSERT_TRUE(workspace->GetSafeHwnd());
  EXPECT_TRUE(workspace->IsWindowVisible()) << "the import opens the workspace";
  EXPECT_EQ(workspace->m_pAnaData, doc->getAnatomyFace()->getAnaData(0));
  workspace->ShowWindow(SW_HIDE);
  EXPECT_TRUE(enabled(kPelmira));
  boxes.clear();
  ASSERT_TRUE(command(kPelmira));
  EXPECT_EQ(doc->getSourceScanFace()->window, workspace);
  EXPECT_TRUE(workspace->IsWindowVisible());
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
  workspace->SendMessage(WM_CLOSE);
  boxes.clear();
  ASSERT_TRUE(command(kAxial));
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
  ASSERT_NE(doc->getMsi2DViewFace()->viewer(0), nullptr);
  EXPECT_EQ(doc->getMsi2DViewFace()->viewer(0)->m_view.m_pAnaData, doc->getAnatomyFace()->getAnaData(0));
}

}  // namespace
