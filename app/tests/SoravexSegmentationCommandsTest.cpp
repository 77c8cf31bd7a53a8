// "Segmentation Standard..." and "Segmentation Professional" of the MSI menu driven offscreen
// through the main frame: disabled and refused without volumes, then one or three segmentation
// windows on an imported volume.
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "anatomy/segmentation/DlgSegmentMainWnd.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "app/tests/ProgramFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Test data installed on the machine, not carried with the tests, so the test that reads it skips
// itself when the folder is absent.
const char* kNibabelData = "/usr/lib/python3/dist-packages/nibabel/tests/data";
constexpr UINT kStandard = 376, kProfessional = 377, kImportNifti = 33030;

class SegmentationCommandTest : public programtest::ProgramFixture {
 protected:
  void SetUp() override { start(false); }
};

TEST_F(SegmentationCommandTest, WithoutVolumesTheCommandsAreOffAndSaySo) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  EXPECT_FALSE(enabled(kStandard));
  EXPECT_FALSE(enabled(kProfessional));
  for (UINT id : {kStandard, kProfessional}) {
    // Counted anew for each id, so the second command must raise its own box and cannot pass on
    // the first one's.
    const size_t before = boxes.count();
    // Sent straight to the handler, past the disabled menu state, so the handler's own check for
    // volumes is what answers.
    ASSERT_TRUE(main().OnCmdMsg(id, 0, nullptr, nullptr));
    ASSERT_EQ(boxes.count(), before + 1);
    EXPECT_EQ(boxes.texts().back(), CString("No MRI/Segmentation data!"));
  }
  // The maker is made on the way and kept.
  EXPECT_NE(doc->getSurfaceMaker(false), nullptr);
}

TEST_F(SegmentationCommandTest, TheWindowsOpenOnTheImportedVolume) {
  if (!std::filesystem::exists(kNibabelData)) GTEST_SKIP() << "python3-nibabel's test data is not installed";
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  // Chosen before the command runs, because the import takes its file while it is being handled.
  files.choose(CString(std::string(kNibabelData) + "/anatomical.nii"));
  ASSERT_TRUE(main().OnCmdMsg(kImportNifti, 0, nullptr, nullptr));
  ASSERT_NE(doc->getAnatomyFace(), nullptr);
  CAnaDataqv* volume = doc->getAnatomyFace()->getAnaData(0);
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(enabled(kStandard));
  EXPECT_TRUE(enabled(kProfessional));

  // Taken after the import, so that only boxes raised by the Standard command count below.
  const size_t before = boxes.count();
  ASSERT_TRUE(main().OnCmdMsg(kStandard, 0, nullptr, nullptr));
  C3DSurfaceMakerqv* maker = doc->getSurfaceMaker(false);
  ASSERT_NE(maker, nullptr);
  CDlgSegmentMainWndqv* first = maker->m_pDlgSegmentMainWnd[0];
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(maker->m_pDlgSegmentMainWnd[1], nullptr);
  EXPECT_EQ(first->m_canvas.m_plane, 10);
  // Pointer equality: the maker works on the document's own volume, not on a copy.
  EXPECT_EQ(maker->get3DPtBqv()->m_pAnaData, volume);
  CString title;
  first->GetWindowText(title);
  // A volume named "head" gives "head--Segmentation".
  EXPECT_EQ(title, volume->name + CString("--Segmentation"));
  EXPECT_EQ(boxes.count(), before);  // one volume: no question

  ASSERT_TRUE(main().OnCmdMsg(kProfessional, 0, nullptr, nullptr));
  // Professional must keep the window Standard opened and add two beside it; a rebuilt one would
  // fail here.
  EXPECT_EQ(maker->m_pDlgSegmentMainWnd[0], first);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(maker->m_pDlgSegmentMainWnd[i], nullptr) << i;
    EXPECT_TRUE(maker->m_pDlgSegmentMainWnd[i]->IsWindowVisible()) << i;
  }
  // The slots hold planes 10, 12 and 11 in that order, so slot i is not plane 10 + i.
  EXPECT_EQ(maker->m_pDlgSegmentMainWnd[1]->m_canvas.m_plane, 12);
  EXPECT_EQ(maker->m_pDlgSegmentMainWnd[2]->m_canvas.m_plane, 11);
  // One viewer for each window: registering the reused first window again would make four.
  EXPECT_EQ(volume->sgmnt2DViewers.GetSize(), 3);
}

}  // namespace
