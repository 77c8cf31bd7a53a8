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
