// "Import Dicom Files": the DICOM reader's file dialog, its closing message and the new volumes.
#include "app/SoravexDoc.h"

#include "afxui/CommonDialogs.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "app/MainFrm.h"
#include "app/tests/ProgramFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class DicomImportTest : public programtest::ProgramFixture {
 protected:
  void SetUp() override { start(false); }
  int volumeCount() {
    CFaceAnaDataqv* list = activeDoc() ? activeDoc()->getAnatomyFace() : nullptr;
    return list ? list->getTotalVolumeItem() : 0;
  }
};

}  // namespace

TEST_F(DicomImportTest, CancelledOrUnreadableImportsAddNoVolume) {
  ASSERT_TRUE(activeDoc());
  EXPECT_TRUE(enabled(33029));
  files.cancel();
  ASSERT_TRUE(command(33029));
  EXPECT_EQ(volumeCount(), 0);

  const std::string text = tmp.path() + "/notes.txt";
  testsupport::writeFileBytes(text, std::vector<unsigned char>(300, 'x'));
  files.choose(CString(text));
  const size_t before = boxes.count();
  ASSERT_TRUE(command(33029));
  EXPECT_EQ(volumeCount(), 0);
  ASSERT_EQ(boxes.count(), before + 1);
  const std::string message = boxes.last().toUtf8();
  EXPECT_EQ(message.rfind("No volume was made from the selected files.\n1 file was not imported:\nnotes.txt: ", 0), 0u)
      << message;
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_TRUE(files.requests()[1].flags & OFN_ALLOWMULTISELECT);
}

// A phantom series chosen in the dialog becomes one new current volume in the volume frame.
TEST_F(DicomImportTest, ASeriesBecomesTheCurrentVolume) {
  ASSERT_TRUE(activeDoc());
  const std::string folder = SORAVEX_SOURCE_DIR "/readers/dicom/tests/data/series/phantom_coronal";
  std::vector<CString> chosen;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind("IM", 0) == 0) chosen.push_back(CString(entry.path().string()));
  ASSERT_EQ(chosen.size(), 8u);
  const FileDialogHandler previous = afxui::setFileDialogHandler([&](FileDialogRequest& request, CString& path) {
    request.paths = chosen;
    path = chosen.front();
    return int(IDOK);
  });
  const size_t before = boxes.count();
  const bool routed = command(33029);
  afxui::setFileDialogHandler(previous);
  ASSERT_TRUE(routed);
  // The only question: whether to move the new volume into the head frame (the fixture answers No).
  ASSERT_EQ(boxes.count(), before + 1) << boxes.last().toUtf8();
  EXPECT_EQ(boxes.last(), CString("Transform images to MEG/EEG coordinates may affect image quanlity, Continue?"));
  ASSERT_EQ(volumeCount(), 1);
  const CAnaDataqv* volume = activeDoc()->getAnatomyFace()->getAnaData(-1);
  ASSERT_TRUE(volume);
  EXPECT_EQ(volume->dimX, 12);
  EXPECT_EQ(volume->dimY, 10);
  EXPECT_EQ(volume->dimZ, 8);
  // The L marker (x 10, y 4, z 3) holds the top grey value.
  EXPECT_EQ(volume->voxels[(10 * 10 + 4) * 8 + 3] & 0x0FFF, 4094);
}
