// "Import Dicom Files": the DICOM reader's file dialog, its closing message and the new volumes;
// single DICOM frames through every road that imports an image.
#include "app/SoravexDoc.h"

#include "afxui/CommonDialogs.h"
#include "afxui/FrameInput.h"
#include "afxui/Ui.h"
#include "afxui/UserInput.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "app/MainFrm.h"
#include "app/tests/ProgramFixture.h"
#include "readers/dicom/tests/ImportGoldens.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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

// A gamma-camera frame (Pixel Spacing 2.26, no position or orientation; uncompressed, JPEG 2000,
// baseline and extended JPEG) keeps its pixel spacing and pydicom's values on every road into a
// document: the three import commands, File > Open, a drop that opens a document of its own and
// a drop into the current one. The roads of the structural import came in with 1 mm pixels.
TEST_F(DicomImportTest, AGammaCameraFrameKeepsItsPixelSpacingOnEveryRoad) {
  const std::string fixtures = SORAVEX_SOURCE_DIR "/readers/dicom/tests/data/import";
  // Each road leaves the volume it made current in the document it returns.
  struct Road {
    const char* name;
    std::function<CSoravexDocqv*(const std::string&)> take;
  };
  const auto commandRoad = [&](UINT id) {
    return [this, id](const std::string& path) -> CSoravexDocqv* {
      files.choose(CString(path));
      return command(id) ? activeDoc() : nullptr;
    };
  };
  const Road roads[] = {
      {"Import Dicom Files", commandRoad(33029)},
      {"Import 3D MRI/CT", commandRoad(159)},
      {"Import MRI/CT Pro", commandRoad(313)},
      {"File > Open",
       [this](const std::string& path) -> CSoravexDocqv* {
         app->m_pCurDoc = nullptr;
         files.choose(CString(path));
         if (!afxui::input::chooseMenuCommand(main(), ID_FILE_OPEN)) return nullptr;
         afxui::processEvents();
         return dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
       }},
      {"drop into a new document",
       [this](const std::string& path) -> CSoravexDocqv* {
         app->m_pCurDoc = nullptr;
         if (!afxui::input::dropFiles(main(), {CString(path)})) return nullptr;
         afxui::processEvents();
         return dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
       }},
      {"drop into the current document",
       [this](const std::string& path) -> CSoravexDocqv* {
         CSoravexDocqv* current = activeDoc();
         app->m_pCurDoc = current;
         boxes.answer(IDYES);  // "Would you like to add the file on to the current dataset?"
         if (!afxui::input::dropFiles(main(), {CString(path)})) return nullptr;
         afxui::processEvents();
         return current;
       }},
  };
  for (const char* name : dicomimport::kGammaCameraFrames) {
    const dicomimport::ImportGolden& g = dicomimport::golden(name);
    const std::vector<uint16_t> values = dicomimport::pydicomValues(fixtures, name);
    // In a folder of its own: the structural import reads the chosen file's series from its folder.
    const std::string folder = tmp.path() + "/" + std::string(name).substr(0, std::string(name).rfind('.'));
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    std::filesystem::copy_file(fixtures + "/" + name, path, std::filesystem::copy_options::overwrite_existing);
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(name) + " by " + road.name);
      boxes.clear();
      CSoravexDocqv* doc = road.take(path);
      ASSERT_TRUE(doc && doc->getAnatomyFace()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
      const CAnaDataqv* volume = doc->getAnatomyFace()->getAnaData(-1);
      ASSERT_TRUE(volume);
      EXPECT_TRUE(dicomimport::holdsFrame(*volume, g, values));
    }
  }
}
