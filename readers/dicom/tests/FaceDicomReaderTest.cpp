#include "readers/dicom/FaceDicomReader.h"

#include "afxui/CommonDialogs.h"

#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// 128 zero bytes, "DICM", then bytes no parser takes for a data set.
void writeDicomLike(const std::string& path) {
  std::vector<unsigned char> bytes(128, 0);
  // The mark at offset 128 is enough for the folder scan to take the file, while the bytes after
  // it make header parsing fail. Tests use this to get files that are selected but not imported.
  for (char c : std::string("DICM")) bytes.push_back(static_cast<unsigned char>(c));
  for (int i = 0; i < 16; ++i) bytes.push_back(0xEE);
  testsupport::writeFileBytes(path, bytes);
}

void writeText(const std::string& path) {
  // At 13 bytes this ends well before offset 128, so the scan also meets a file too short to hold
  // the mark.
  const std::string text = "not an image\n";
  testsupport::writeFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// Answers the file dialog with a multiple selection and a filter choice.
class MultiSelection {
 public:
  MultiSelection(std::vector<CString> paths, int filter, bool confirm = true) {
    // The handler keeps copies of the arguments but a pointer to this object, so the object must
    // stay in place while installed. The handler it replaces is kept for the destructor.
    m_previous = afxui::setFileDialogHandler([=, this](FileDialogRequest& request, CString& chosen) {
      // Stored before the answer is filled in, so requests shows what the reader asked for,
      // including the filter it proposed.
      requests.push_back(request);
      // A cancelled dialog leaves the request and the chosen path as they were.
      if (!confirm) return int(IDCANCEL);
      request.paths = paths;
      request.filterIndex = filter;
      chosen = paths.empty() ? CString() : paths.front();
      return int(IDOK);
    });
  }
  ~MultiSelection() { afxui::setFileDialogHandler(m_previous); }
  std::vector<FileDialogRequest> requests;

 private:
  FileDialogHandler m_previous;
};

}  // namespace

TEST(FaceDicomReader, FolderChoiceProbesEveryFileAndKeepsTheCurrentFolder) {
  testsupport::TempDir dir;
  const std::string folder = dir.path();
  writeDicomLike(folder + "/IM0002");
  writeDicomLike(folder + "/IM0001");
  writeDicomLike(folder + "/scan.dcm");
  writeText(folder + "/notes.txt");
  // A subfolder must be neither counted nor searched.
  std::filesystem::create_directory(folder + "/sub");
  const auto before = std::filesystem::current_path();

  struct Case {
    const char* name;
    int answer;
    // Expected in name order, although IM0002 was written before IM0001. The text file and the
    // subfolder do not appear.
    std::vector<std::string> files;
  } cases[] = {{"every file", IDYES, {"IM0001", "IM0002", "scan.dcm"}}, {"the one file", IDNO, {"scan.dcm"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(c.answer);
    CFaceDicomReader reader;
    ASSERT_EQ(reader.setPathSelectAllDicmFiles(CString(folder + "/scan.dcm"), true), int(c.files.size()));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.texts()[0], CString("Would you like to select all files?"));
    for (size_t i = 0; i < c.files.size(); ++i)
      EXPECT_EQ(reader.getFilePath(int(i)).toUtf8(),
                (std::filesystem::path(folder) / c.files[i]).lexically_normal().string());
    EXPECT_EQ(std::filesystem::current_path(), before);
  }

  // A relative path is made absolute, without asking when askAll is off.
  testsupport::MessageBoxRecorder boxes;
  // The relative name resolves only from inside this folder. The check that follows is an EXPECT,
  // which does not leave the test on failure, so the old folder is set again either way.
  std::filesystem::current_path(folder);
  CFaceDicomReader reader;
  EXPECT_EQ(reader.setPathSelectAllDicmFiles(CString("IM0001"), false), 1);
  std::filesystem::current_path(before);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(reader.getFilePath(0).toUtf8(), (std::filesystem::path(folder) / "IM0001").lexically_normal().string());

  // A missing file is reported before the question about selecting all files is asked, so there is
  // just one box even with askAll on.
  EXPECT_EQ(reader.setPathSelectAllDicmFiles(CString(folder + "/missing"), true), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Find file:" + folder + "/missing error \n"));
}

TEST(FaceDicomReader, AFolderOfMoreThan1024FilesKeepsTheFirst1024) {
  testsupport::TempDir dir;
  for (int i = 0; i < 1030; ++i) {
    char name[16];
    // Four padded digits make name order equal to number order, so the first 1024 of the 1030
    // files are IM0000 to IM1023.
    std::snprintf(name, sizeof name, "/IM%04d", i);
    writeDicomLike(dir.path() + name);
  }
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDYES);
  CFaceDicomReader reader;
  EXPECT_EQ(reader.setPathSelectAllDicmFiles(CString(dir.path() + "/IM0000"), true), 1024);
  // The first box is the question about all files, the second the notice that the limit was
  // passed.
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString("Too many files !!!"));
  EXPECT_EQ(reader.getFilePath(1023).toUtf8(), dir.path() + "/IM1023");
}

TEST(FaceDicomReader, FileDialogSelectionLimitAndRememberedFilter) {
  std::vector<CString> paths;
  // These paths need not exist: the dialog route only takes over the names.
  for (int i = 0; i < 1100; ++i) paths.push_back(CString("/images/IM" + std::to_string(i)));
  testsupport::MessageBoxRecorder boxes;
  CFaceDicomReader reader;
  {
    MultiSelection dialog(paths, 3);
    // The result is 1 for a confirmed dialog, not the number of files; getFileCount gives that,
    // cut from 1100 to 1024.
    EXPECT_EQ(reader.selectDicomFiles(), 1);
    ASSERT_EQ(dialog.requests.size(), 1u);
    EXPECT_EQ(dialog.requests[0].filter,
              CString("DICOM File (*.dcm)|*.dcm|DICOM(.dic)|*.dic|DICOM(.img)|*.img|DICOM(.ima)|*.ima|All "
                      "Files(*.*)|*.*||"));
    EXPECT_TRUE(dialog.requests[0].flags & OFN_ALLOWMULTISELECT);
  }
  EXPECT_EQ(reader.getFileCount(), 1024);
  EXPECT_EQ(reader.getFilePath(1023), CString("/images/IM1023"));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("The maximum number of files is 1024!"));
  // The picked filter is read through a free function, so it is kept outside the reader object.
  EXPECT_EQ(dicomFileDialogFilterIndex(), 3);

  // The next dialog starts on the filter picked last; cancelling leaves no files, and asks
  // whether the user meant to cancel; No points at the single-slice import.
  struct Cancel {
    int answer;
    std::vector<CString> texts;
  } cancels[] = {{IDYES, {"Do you like to cancel file selection?"}},
                 {IDNO,
                  {"Do you like to cancel file selection?", "Please use Import Single slice to import one file!"}}};
  for (const Cancel& c : cancels) {
    SCOPED_TRACE(c.answer);
    boxes.clear();
    boxes.answer(c.answer);
    // The filter 1 given here is not reported back, because the handler returns on cancel first.
    // The remembered choice therefore stays 3 for both rounds.
    MultiSelection cancelled({}, 1, false);
    EXPECT_EQ(reader.selectDicomFiles(), 0);
    ASSERT_EQ(cancelled.requests.size(), 1u);
    EXPECT_EQ(cancelled.requests[0].filterIndex, 3);
    // Cancelling also drops the 1024 files of the earlier selection.
    EXPECT_EQ(reader.getFileCount(), 0);
    EXPECT_EQ(boxes.texts(), c.texts);
  }
  EXPECT_EQ(reader.resetImport(), 0);
}

TEST(FaceDicomReader, ImportWithoutAVolumeSaysWhichFilesWereLeftOut) {
  testsupport::MessageBoxRecorder boxes;
  CFaceDicomReaderqv reader;
  CString empty;
  EXPECT_EQ(reader.import3DDataX(empty, nullptr, nullptr, TRUE, TRUE), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("The file path is empty!"));

  testsupport::TempDir dir;
  writeDicomLike(dir.path() + "/IM0001");
  writeDicomLike(dir.path() + "/IM0002");
  boxes.clear();
  // Yes to the question about all files brings in IM0002 as well, though only IM0001 is passed.
  boxes.answer(IDYES);
  CString path(dir.path() + "/IM0001");
  EXPECT_EQ(reader.import3DDataX(path, nullptr, nullptr, TRUE, TRUE), 0);
  ASSERT_EQ(boxes.count(), 2u);
  const std::string text = boxes.last().toUtf8();
  // Searching from position 0 tests the start of the text. The reason after each name is left open
  // below, so only the names are pinned.
  EXPECT_EQ(text.rfind("No volume was made from the selected files.\n2 files were not imported:", 0), 0u) << text;
  EXPECT_NE(text.find("\nIM0001: "), std::string::npos) << text;
  EXPECT_NE(text.find("\nIM0002: "), std::string::npos) << text;
}

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "readers/dicom/DicomParse.h"

#include <zlib.h>

#include <memory>

// A Philips multi-frame file (176 frames, nibabel's test data, whose pixels are all 0) is
// converted on its own during the header pass: a second copy of it is converted again rather
// than dropped as a file selected twice. Every file left out is named in the closing message.
TEST(FaceDicomReader, AMultiFrameFileIsConvertedAlone) {
  const std::string gz = "/usr/lib/python3/dist-packages/nibabel/nicom/tests/data/philips_mprage.dcm.gz";
  // Without the sample file the test is skipped rather than failed.
  if (!std::filesystem::exists(gz)) GTEST_SKIP() << "nibabel's test data is not installed (python3-nibabel)";
  testsupport::TempDir dir;
  const std::string file = dir.path() + "/mprage";
  {
    gzFile in = gzopen(gz.c_str(), "rb");
    ASSERT_TRUE(in);
    std::vector<unsigned char> bytes, chunk(1 << 16);
    // gzread returns 0 at the end and a negative number on an error; both end the loop.
    for (int n; (n = gzread(in, chunk.data(), unsigned(chunk.size()))) > 0;) bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    gzclose(in);
    testsupport::writeFileBytes(file, bytes);
  }
  auto table = std::make_unique<DicomVolumeTable>();
  const DicomFileHeader record = parseDicomHeader(file, table.get());
  ASSERT_TRUE(record.isValid);
  ASSERT_GT(record.philipsSliceCount, 1);
  // The copy has the same identifiers as the first file, just what the check for a file selected
  // twice would match.
  std::filesystem::copy_file(file, dir.path() + "/mprage2");
  writeText(dir.path() + "/readme");

  testsupport::MessageBoxRecorder boxes(IDNO);
  CFaceAnaDataqv volumes;
  CAnaDatProcessqv process;
  // The using-declaration makes openReadFiles callable from the test through the public access of
  // the struct.
  struct Open : CFaceDicomReaderqv {
    using CFaceDicomReaderqv::openReadFiles;
  } reader;
  ASSERT_EQ(reader.setPathSelectAllDicmFiles(CString(file), false), 1);
  // The list is filled by hand because the folder scan would leave the text file out. Slots 0 to 2
  // and the count must agree.
  reader.filePaths[1] = CString(dir.path() + "/mprage2");
  reader.filePaths[2] = CString(dir.path() + "/readme");
  reader.fileCount = 3;
  EXPECT_EQ(reader.openReadFiles(&volumes, &process), 0);
  EXPECT_EQ(volumes.getTotalVolumeItem(), 0);
  // Other boxes may come before it; only the closing message, the last one, is checked.
  ASSERT_GE(boxes.count(), 1u);
  const std::string text = boxes.last().toUtf8();
  // Each copy counts as a series of its own, while readme never became one: three files but two
  // series.
  EXPECT_EQ(text.rfind("No volume was made from the selected files.\n3 files were not imported (2 series):", 0), 0u)
      << text;
  EXPECT_NE(text.find("\nseries of mprage (1 file): no volume was made from its image"), std::string::npos) << text;
  EXPECT_NE(text.find("\nseries of mprage2 (1 file): no volume was made from its image"), std::string::npos) << text;
  EXPECT_NE(text.find("\nreadme: "), std::string::npos) << text;
  EXPECT_EQ(text.find("selected twice"), std::string::npos) << text;
}
