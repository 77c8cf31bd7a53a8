/*
 * Drives the reader's two import commands, its tag inspector and the DICOM tag listing with no one
 * at the screen. Scripted answers serve the file dialogs and the inspector window, while message
 * boxes are recorded. The answers are queued before the calls that use them, in the order in which
 * the dialogs will open. Each test then compares the recorded requests and the results with what
 * the sample files hold.
 */
#include "outside/mri_reader/M3DReaderFace.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "outside/mri_reader/DicomTags.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::string dataPath(const std::string& name) { return std::string(SORAVEX_MRI_DATA_DIR) + "/" + name; }

using Import = int (CM3DReaderFaceqv::*)(CAnaDataqv*, CAnaDatProcessqv*, int);

TEST(ReaderDialogs, CancelledOpenLeavesVolumeUntouchedAndChosenFileIsRead) {
  const struct {
    Import import;
    const char* title;
  } imports[] = {{&CM3DReaderFaceqv::import3DDataStd, "Import 3D MRI/CT"},
                 {&CM3DReaderFaceqv::import3DDataPro, "Import MRI/CT Pro"}};
  for (const auto& c : imports) {
    SCOPED_TRACE(c.title);
    testsupport::FileDialogScript files;
    testsupport::MessageBoxRecorder boxes;
    // Answers are used up in order: the first import call of this round meets the cancel, the
    // second gets the file.
    files.cancel();
    files.choose(CString(dataPath("oblique_scaled.nii.gz").c_str()));
    CM3DReaderFaceqv reader;
    CAnaDataqv volume;
    // A marker value: an import that reset the volume before asking for a file would lose it and
    // fail the check after the cancelled call.
    volume.spaceX = 0.25;
    EXPECT_EQ((reader.*c.import)(&volume, nullptr, 1), 0);
    EXPECT_EQ(volume.voxels, nullptr);
    EXPECT_EQ(volume.spaceX, 0.25);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ((reader.*c.import)(&volume, nullptr, 1), 1);
    EXPECT_NE(volume.voxels, nullptr);
    // Both calls must have asked for a file; the assertion also guards the indexing of the first
    // request below.
    ASSERT_EQ(files.requests().size(), 2u);
    EXPECT_TRUE(files.requests()[0].open);
    EXPECT_EQ(files.requests()[0].title, CString(c.title));
    EXPECT_NE(files.requests()[0].filter.Find(u"*.nii.gz"), -1);
    EXPECT_TRUE(files.requests()[0].flags & OFN_FILEMUSTEXIST);
  }
}

TEST(ReaderDialogs, TagListingNamesEveryElement) {
  std::string error;
  const auto rows = mri::listDicomTags(dataPath("dicom_series/img00.dcm"), error, true);
  ASSERT_TRUE(error.empty()) << error;
  auto find = [&](const std::string& tag) {
    return std::find_if(rows.begin(), rows.end(), [&](const mri::DicomTagRow& r) { return r.tag == tag; });
  };
  const struct {
    const char* tag;
    const char* vr;
    const char* name;
    const char* value;
  } expected[] = {
      {"(0002,0010)", "UI", "TransferSyntaxUID", "1.2.840.10008.1.2.1"},
      {"(0008,0060)", "CS", "Modality", "MR"},
      {"(0020,0013)", "IS", "InstanceNumber", "2"},
      {"(0028,0010)", "US", "Rows", "6"},
      {"(0028,1053)", "DS", "RescaleSlope", "2"},
      {"(7FE0,0010)", "OW", "PixelData", "(96 bytes)"},
  };
  for (const auto& e : expected) {
    auto it = find(e.tag);
    // Stops the test before the iterator is dereferenced when the tag is not listed.
    ASSERT_NE(it, rows.end()) << e.tag;
    EXPECT_EQ(it->vr, e.vr);
    EXPECT_EQ(it->name, e.name);
    EXPECT_EQ(it->value, e.value);
  }
  // Without the meta information the listing is the data set alone, in the same order.
  const auto dataset = mri::listDicomTags(dataPath("dicom_series/img00.dcm"), error, false);
  // Searching backwards from position 0 can match only at the start, so this counts the rows whose
  // tag begins with group 0002.
  const auto meta = std::count_if(rows.begin(), rows.end(), [](const mri::DicomTagRow& r) { return r.tag.rfind("(0002,", 0) == 0; });
  EXPECT_GT(meta, 2);
  ASSERT_EQ(dataset.size() + static_cast<size_t>(meta), rows.size());
  // The meta rows come first in the full listing, so the data set is compared from that offset:
  // with 3 meta rows, dataset[0] pairs with rows[3].
  for (size_t i = 0; i < dataset.size(); ++i) EXPECT_EQ(dataset[i].tag, rows[static_cast<size_t>(meta) + i].tag);

  mri::listDicomTags(dataPath("small.bmp"), error, true);
  EXPECT_EQ(error, "\"small.bmp\" is not a readable DICOM file.");
}

TEST(ReaderDialogs, InspectorShowsChosenFileReadOnly) {
  testsupport::FileDialogScript files;
  testsupport::DialogScript dialogs;
  testsupport::MessageBoxRecorder boxes;
  const CString path(dataPath("dicom_series/img00.dcm").c_str());
  files.choose(path);
  files.cancel();
  int rows = 0;
  CString rowsName, rowsValue;
  // Runs while the inspector is open, so the cells are copied into locals that outlive the window;
  // the click on OK comes last because it closes the window being read.
  dialogs.then([&](CDialog& d) {
    rows = afxui::input::rowCount(d, 1002);
    for (int i = 0; i < rows; ++i)
      if (testsupport::cellOf(d, 1002, i, 0) == CString("(0028,0010)")) {
        rowsName = testsupport::cellOf(d, 1002, i, 2);
        rowsValue = testsupport::cellOf(d, 1002, i, 3);
      }
    EXPECT_EQ(testsupport::textOf(d, 1001), path);
    testsupport::clickButton(d, IDOK);
  });
  CM3DReaderFaceqv reader;
  EXPECT_EQ(reader.showDicomFileInspector1(), 1);
  EXPECT_GT(rows, 20);
  EXPECT_EQ(rowsName, CString("Rows"));
  EXPECT_EQ(rowsValue, CString("6"));
  EXPECT_EQ(dialogs.captions().size(), 1u);
  EXPECT_EQ(reader.showDicomFileInspector2(), 0);  // cancelled
  EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace
