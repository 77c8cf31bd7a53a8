// "Import Nifti Files" and "Import Nifti as Sources" driven offscreen through the main frame.
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "app/tests/ProgramFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const char* kNibabelData = "/usr/lib/python3/dist-packages/nibabel/tests/data";

class NiftiImportCommandTest : public programtest::ProgramFixture {
 protected:
  void SetUp() override { start(false); }
  CSoravexDocqv* activeDoc() { return main().activeDocument(); }
};

TEST_F(NiftiImportCommandTest, NiftiFilesBecomeVolumesOfTheDocument) {
  if (!std::filesystem::exists(kNibabelData)) GTEST_SKIP() << "python3-nibabel's test data is not installed";
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  EXPECT_TRUE(enabled(33030));
  EXPECT_TRUE(enabled(33031));

  // Cancel makes no list.
  files.cancel();
  ASSERT_TRUE(main().OnCmdMsg(33030, 0, nullptr, nullptr));
  EXPECT_EQ(doc->getAnatomyFace(), nullptr);

  files.choose(CString(std::string(kNibabelData) + "/anatomical.nii"));
  ASSERT_TRUE(main().OnCmdMsg(33030, 0, nullptr, nullptr));
  ASSERT_NE(doc->getAnatomyFace(), nullptr);
  ASSERT_EQ(doc->getAnatomyFace()->getTotalVolumeItem(), 1);
  const CAnaDataqv& anatomical = *doc->getAnatomyFace()->getAnaData(0);
  // 33 x 41 x 25 LAS voxels in the volume frame: left-right, inferior-superior, anterior-posterior.
  EXPECT_EQ(anatomical.dimX, 33);
  EXPECT_EQ(anatomical.dimY, 25);
  EXPECT_EQ(anatomical.dimZ, 41);
  EXPECT_TRUE(doc->IsModified());

  // The 4D file ends in .nii.gz: asked about once (Yes), then two volumes join the list, and the
  // volumes are offered the move into the head frame (No).
  boxes.answer(IDYES);
  files.choose(CString(std::string(kNibabelData) + "/example4d.nii.gz"));
  const size_t asked = boxes.count();
  ASSERT_TRUE(main().OnCmdMsg(33030, 0, nullptr, nullptr));
  EXPECT_EQ(boxes.count(), asked + 2);
  EXPECT_EQ(boxes.last(), CString("Transform images to MEG/EEG coordinates may affect image quanlity, Continue?"));
  EXPECT_EQ(doc->getAnatomyFace()->getTotalVolumeItem(), 3);
  EXPECT_EQ(doc->getAnatomyFace()->getCurrentAnaDataID(), 2);
}

TEST_F(NiftiImportCommandTest, NiftiAsSourcesMakesNoSourceImageAndSaysSo) {
  if (!std::filesystem::exists(kNibabelData)) GTEST_SKIP() << "python3-nibabel's test data is not installed";
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  files.choose(CString(std::string(kNibabelData) + "/anatomical.nii"));
  const size_t before = boxes.count();
  ASSERT_TRUE(main().OnCmdMsg(33031, 0, nullptr, nullptr));
  ASSERT_EQ(boxes.count(), before + 1);
  EXPECT_EQ(boxes.last(),
            CString("NIfTI images are read as anatomical volumes only: no source image was made from \"anatomical.nii\"."));
  EXPECT_EQ(doc->getAnatomyFace(), nullptr);
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(files.requests()[0].filter, CString("NIFTI Files(*.nii; *.hdr;*.img)|*.nii; *.hdr;*.img|All Files(*.*)|*.*||"));
}

}  // namespace
