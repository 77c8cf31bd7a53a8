// "MSI 3D Viewer" (308) in the program: on the CTF recording it opens the viewer window on the
// document's datasets with the document's segmentation maker, volume processor and multimodal
// utility, the view draws the recording's sensors, and the command again raises the same
// window. The document's record holds the viewer's window block; a cut one is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "app/SoravexDoc.h"
#include "app/tests/ProgramFixture.h"
#include "dataset/megdata/MEGDataqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"
#include "render3d/msi_3d_viewer/MSI3DViewFace.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

namespace {

class Msi3DViewerCommandTest : public programtest::EglDocumentFixture {
 protected:
  static CDlgMSI3DViewqv* viewer(CSoravexDocqv* d) { return d->getMsi3DViewFace()->getDlgMSI3DView(); }
};

TEST_F(Msi3DViewerCommandTest, OpensTheViewerOnTheCtfRecording) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  // Without data the command is off.
  EXPECT_FALSE(programtest::enabledThrough(doc, 308));
  CSoravexDocqv* recording = openTestFile("ctf/somMDYO-18av.ds", "ctf.meg");
  ASSERT_TRUE(recording && recording->getCurrentData());
  doc = recording;
  boxes.clear();
  EXPECT_TRUE(programtest::enabledThrough(doc, 308));
  ASSERT_TRUE(command(308));
  CDlgMSI3DViewqv* dlg = viewer(doc);
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  CStaticMSI3DViewqv& view = dlg->m_view;
  EXPECT_EQ(view.m_pArrayMEData, doc->getDatasetList());
  EXPECT_EQ(view.m_pMEGData, doc->getCurrentData());
  EXPECT_EQ(view.m_pFaceAnaData, nullptr);
  EXPECT_EQ(view.m_pSegmentFace, doc->getSurfaceMaker(false));
  EXPECT_NE(view.m_pSegmentFace, nullptr);
  EXPECT_EQ(view.m_iSegmentFaceOwned, 0);
  EXPECT_NE(view.m_pAnaDatProcess, nullptr);
  EXPECT_EQ(view.m_pMultiModalUtility, doc->getMultiModalUtility());
  EXPECT_EQ(dlg->listTexts(CDlgMSI3DViewqv::IDC_VOLUMES), std::vector<CString>{CString("No MRI/CT")});
  // No volume was added to the patient's document.
  EXPECT_EQ(doc->getAnatomyFace(), nullptr);

  // The view draws the recording's sensors.
  CRect client;
  view.GetClientRect(&client);
  ASSERT_GT(client.Width(), 50);
  ASSERT_EQ(view.paintMSI(), 1) << (boxes.count() ? boxes.last().toUtf8() : "");
  ASSERT_NE(view.m_pM3D, nullptr);
  CM3Dqv& e = *view.m_pM3D;
  e.setClearColor255(0, 0, 0);
  e.m_bShowXYZ = 0;
  ASSERT_EQ(view.paintMSI(), 1);
  const std::vector<std::uint32_t> frame =
      enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  ASSERT_FALSE(frame.empty());
  size_t lit = 0;
  for (std::uint32_t p : frame) lit += (p & 0xFFFFFFu) != 0;
  EXPECT_GT(lit, 100u) << "no sensor drawn";

  // Hidden by "Exit", raised again by the command: the same window.
  dlg->SendMessage(WM_COMMAND, CDlgMSI3DViewqv::ID_EXIT, 0);
  EXPECT_FALSE(dlg->IsWindowVisible());
  ASSERT_TRUE(command(308));
  EXPECT_EQ(viewer(doc), dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
}

TEST_F(Msi3DViewerCommandTest, TheDocumentRecordHoldsTheViewersWindowBlock) {
  CMSI3DViewFaceqv* face = doc->getMsi3DViewFace();
  ASSERT_EQ(face->setFaceAnaDataqv(nullptr), 1);  // a window object, no window
  face->getDlgMSI3DView()->m_iPlayInterval = 250;
  const std::vector<BYTE> stored = testsupport::storeWith([&](CArchive& ar) { doc->Serialize(ar); });
  // The facade's record stands before the 2D viewer's, at the end.
  const std::vector<BYTE> viewerRecord = testsupport::storeWith([&](CArchive& ar) { face->serialize(ar); });
  CFaceMsi2DViewerqv view2D;
  const std::vector<BYTE> tail = testsupport::storeWith([&](CArchive& ar) { view2D.serialize(ar); });
  ASSERT_GT(stored.size(), viewerRecord.size() + tail.size());
  const size_t at = stored.size() - tail.size() - viewerRecord.size();
  EXPECT_EQ(std::vector<BYTE>(stored.begin() + long(at), stored.end() - long(tail.size())), viewerRecord);

  {
    CSoravexDocqv loaded;
    CMemFile in(stored);
    CArchive ar(&in, CArchive::load);
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.m_nLoadResult, 1);
    CDlgMSI3DViewqv* dlg = viewer(&loaded);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetSafeHwnd(), nullptr);
    EXPECT_EQ(dlg->m_iPlayInterval, 250);
  }
  // Cut inside the window block: the window object, made before its block is read, stays.
  const std::vector<BYTE> cut(stored.begin(), stored.begin() + long(at + viewerRecord.size() / 2));
  CSoravexDocqv loaded;
  CMemFile in(cut);
  CArchive ar(&in, CArchive::load);
  try {
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.m_nLoadResult, 0);
  } catch (const CArchiveException&) {
  }
  CDlgMSI3DViewqv* kept = viewer(&loaded);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetSafeHwnd(), nullptr);
}

}  // namespace
