// The DICOM slice export: raw element parts, file names, pixel layout, failures, and the written
// series checked by pydicom, DCMTK's dcmftest and dcmdump, dciodvfy and the program's own reader.
#include "readers/dicom_writer/DicomWrit.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "outside/mri_reader/MriImage.h"
#include "testsupport/Json.h"
#include "testsupport/TestSupport.h"

#include "afx/File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small volume whose every voxel word differs, with mark bits set on some, its x axis turned
// by 10 degrees toward posterior, placed at (12, -30, 40) (left, head, posterior).
std::unique_ptr<CAnaDataqv> makeVolume(INT64 nx, INT64 ny, INT64 nz) {
  auto volume = std::make_unique<CAnaDataqv>();
  WORD* words = CAnaData::_initLoccalHeapData(nx * ny * nz);
  for (INT64 x = 0; x < nx; ++x)
    for (INT64 y = 0; y < ny; ++y)
      for (INT64 z = 0; z < nz; ++z) {
        // Taken modulo 4095, the grey stays in 0..4094 and leaves the bits above the low 12 free
        // for marks. In a 7 x 5 x 3 volume the sum runs from 5 at (0, 0, 0) to 2885 at (6, 4, 2),
        // so nothing wraps and no two voxels share a grey; a swapped axis or a shifted row
        // therefore shows up as a wrong value.
        WORD grey = static_cast<WORD>((x * 131 + y * 17 + z * 1013 + 5) % 4095);
        // Marks are 1 to 4 in the bits from 12 up: voxel (0, 0, 0) becomes 0x1005. They are there
        // so that an export which forgets to mask the words fails the pixel comparisons.
        if ((x + y + z) % 3 == 0) grey |= static_cast<WORD>(((x + z) % 4 + 1) << 12);  // a mark
        // z runs fastest, then y, then x; voxel() below must use the same order.
        words[(x * ny + y) * nz + z] = grey;
      }
  volume->setVoxels(words, nx, ny, nz);
  volume->spaceX = 0.9;
  volume->spaceY = 1.1;
  volume->spaceZ = 2.5;
  const double a = 10 * kPi / 180;
  // The first three numbers are the direction of x, the last three that of y, both as (left, head,
  // posterior).
  const double orientation[6] = {std::cos(a), 0, std::sin(a), 0, 1, 0};
  std::copy(orientation, orientation + 6, volume->orientation);
  volume->position[0] = 12;
  volume->position[1] = -30;
  volume->position[2] = 40;
  // The accented letter lies outside ASCII but inside ISO 8859-1, so the series description also
  // exercises the text conversion.
  volume->name = CString("Head scan \u00e9");
  return volume;
}

// Returns the whole word, mark bits included; callers that compare with exported pixels mask it
// with 0x0FFF.
WORD voxel(const CAnaDataqv& v, INT64 x, INT64 y, INT64 z) { return v.get3DPtData()[(x * v.dimY + y) * v.dimZ + z]; }

// Sorted because a directory iterator promises no order. Subfolders and leftover temporary files
// are listed too, which the tests of failed and unfinished files count on.
std::vector<std::string> folderNames(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The output and exit status of a shell command.
std::string run(const std::string& command, int* status = nullptr) {
  std::string out;
  // stderr is merged into the output, so a tool's complaints can be searched for and an empty
  // result means it printed nothing at all.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int rc = pclose(pipe);
  // This is the raw status from pclose, not the exit code; 0 still means that the command ended
  // normally with code 0. If the pipe cannot be opened, *status keeps the caller's value.
  if (status) *status = rc;
  return out;
}

// "command -v" fails for an unknown tool, so the echo is not reached and the output is empty.
bool haveTool(const std::string& tool) { return run("command -v " + tool + " >/dev/null && echo found") == "found\n"; }

TEST(DicomWritTest, RawElementParts) {
  testsupport::TempDir dir;
  const CString path = dir.file("raw.bin");
  CDicomWrit writer;
  ASSERT_EQ(writer.openDicomFile(path), 1);
  static const unsigned char vr[2] = {'U', 'L'};
  static const unsigned char four[4] = {1, 2, 3, 4};
  // The values have a different number in every byte, so a wrong byte order cannot pass: 0x1234
  // must land as 34 12.
  writer._write16(0x1234);
  writer._write32(0x89ABCDEFu);
  writer._write4chars(four);
  // Group, element, the two VR letters and a 16-bit value, with no length field between them: 8
  // bytes, which with the 2 + 4 + 4 before them make the 18 expected.
  writer._writeDicmExplicit01(0x0028, 0x0010, vr, 0x0102);
  // Before the file is finished nothing is at its name.
  EXPECT_FALSE(fs::exists(dir.path() + "/raw.bin"));
  // Closing reports success with 0, while opening reports it with 1.
  EXPECT_EQ(writer.closeDicomFile(), 0);
  EXPECT_EQ(writer.outFile, nullptr);
  const std::vector<unsigned char> expected = {0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 1,    2,   3,
                                               4,    0x28, 0x00, 0x10, 0x00, 'U',  'L', 0x02, 0x01};
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/raw.bin"), expected);
}

TEST(DicomWritTest, TextsAreLatin1PaddedToEvenLength) {
  struct Case {
    const char* text;
    std::vector<unsigned char> bytes;
  };
  const Case cases[] = {
      {"", {}},
      {"ab", {'a', 'b'}},
      {"abc", {'a', 'b', 'c', ' '}},
      {"M\u00fcller", {'M', 0xFC, 'l', 'l', 'e', 'r'}},
      {"\u738b\u4e94", {'?', '?'}},        // outside ISO 8859-1
      {"x\U0001F600", {'x', '?'}},         // a surrogate pair is one character
      {"\u20ac", {'?', ' '}},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CDicomWrit::latin1Value(CString(c.text)), c.bytes);
    CDicomWrit writer;
    // Every case uses the same name, so closing must also replace the file left by the case
    // before.
    ASSERT_EQ(writer.openDicomFile(dir.file("t.bin")), 1);
    writer._writeString(CString(c.text));
    // The close has to come before the read, since the bytes reach the final name only then.
    writer.closeDicomFile();
    EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/t.bin"), c.bytes);
  }
}

TEST(DicomWritTest, FileThatCannotBeCreated) {
  testsupport::MessageBoxRecorder boxes;
  CDicomWrit writer;
  EXPECT_EQ(writer.openDicomFile(CString("/nonexistent-folder/a.dcm")), 0);
  EXPECT_EQ(writer.outFile, nullptr);
  EXPECT_EQ(boxes.last(), CString("Create file: /nonexistent-folder/a.dcm failed"));
}

TEST(DicomWritTest, UnfinishedFileLeavesNothing) {
  testsupport::TempDir dir;
  {
    // The inner scope makes the destructor run without closeDicomFile before the folder is listed;
    // it has to discard the partial file, under whatever name it was being written.
    CDicomWrit writer;
    ASSERT_EQ(writer.openDicomFile(dir.file("u.dcm")), 1);
    writer._write32(7);
  }
  EXPECT_TRUE(folderNames(dir.path()).empty());
}

TEST(DicomWritTest, PreambleAndMagic) {
  testsupport::TempDir dir;
  CDicomWrit9qv writer;
  ASSERT_EQ(writer.openDicomFile(dir.file("m.dcm")), 1);
  // Four bytes go in first so that the file position is no longer 0; the magic writer must go back
  // and overwrite them, or they would stay in front of the preamble.
  writer._write32(0xFFFFFFFFu);
  EXPECT_EQ(writer.writeDicom01MagicChars(writer.outFile), 1);  // from the start of the file
  writer.closeDicomFile();
  std::vector<unsigned char> expected(128, 0);
  expected.insert(expected.end(), {'D', 'I', 'C', 'M'});
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/m.dcm"), expected);
}

TEST(DicomWritTest, SliceFileNamesSort) {
  struct Case {
    int slice;
    const char* name;
  };
  // Four digits are a minimum, not a limit: 9 gives 0009, while 12345 keeps all five. Without the
  // padding, slice 10 would sort before slice 9.
  for (const Case c : {Case{0, "scan0000.dcm"}, Case{9, "scan0009.dcm"}, Case{10, "scan0010.dcm"},
                       Case{123, "scan0123.dcm"}, Case{12345, "scan12345.dcm"}})
    EXPECT_EQ(CDicomWriterFace::sliceFileName(CString("scan"), c.slice), CString(c.name));
}

TEST(DicomWritTest, ExportNamesFilesFromTheChosenName) {
  struct Case {
    const char* chosen;
    std::vector<std::string> files;
  };
  // A trailing .dcm is removed in either letter case before the number is added, but one inside
  // the name stays. The new extension is written in lower case even for HEAD.DCM.
  const Case cases[] = {
      {"head.dcm", {"head0000.dcm", "head0001.dcm", "head0002.dcm"}},
      {"HEAD.DCM", {"HEAD0000.dcm", "HEAD0001.dcm", "HEAD0002.dcm"}},
      {"a.dcm.bak", {"a.dcm.bak0000.dcm", "a.dcm.bak0001.dcm", "a.dcm.bak0002.dcm"}},
  };
  auto volume = makeVolume(7, 5, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    // A fresh folder for each case, so that the listing holds no names from the previous one.
    testsupport::TempDir dir;
    testsupport::MessageBoxRecorder boxes;
    testsupport::FileDialogScript dialogs;
    dialogs.choose(dir.file(c.chosen));
    CDicomWriterFaceqv face;
    // The result is the number of files written, here one for each of the three z slices.
    EXPECT_EQ(face.write2DicomFiles(volume.get()), 3);
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_FALSE(dialogs.requests()[0].open);
    EXPECT_EQ(dialogs.requests()[0].filter, CString("DICOM Files(*.dcm)|*.dcm|All Files(*.*)|*.*||"));
    EXPECT_EQ(dialogs.requests()[0].filterIndex, 1);
    EXPECT_NE(dialogs.requests()[0].flags & OFN_OVERWRITEPROMPT, 0u);
    EXPECT_EQ(folderNames(dir.path()), c.files);
  }
}

TEST(DicomWritTest, CancelWritesNothing) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript dialogs;
  dialogs.cancel();
  auto volume = makeVolume(4, 4, 2);
  CDicomWriterFaceqv face;
  // 0 files is also what a failed export returns; a cancelled dialog is told apart by nothing
  // having been attempted in the folder.
  EXPECT_EQ(face.write2DicomFiles(volume.get()), 0);
  EXPECT_TRUE(folderNames(dir.path()).empty());
}

// The pixel element ends the file: its header, then dimY rows of dimX words, row y = dimY - 1
// first, each word the voxel's low 12 bits.
TEST(DicomWritTest, PixelWordsAreTheLow12BitsTopRowFirst) {
  auto volume = makeVolume(7, 5, 3);
  // The generated word here is 1348 (0x544) without a mark. The new one has mark 3 over grey
  // 0xABC, so a missing mask would give 0x3ABC in the file.
  volume->get3DPtData()[(2 * 5 + 4) * 3 + 1] = 0x3ABC;  // voxel (2, 4, 1)
  testsupport::TempDir dir;
  CDicomWriterFaceqv face;
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(face.write2DicomFilesTo(volume.get(), dir.file("p.dcm")), 3);
  for (int z = 0; z < 3; ++z) {
    SCOPED_TRACE(z);
    const std::vector<unsigned char> bytes =
        testsupport::readFileBytes(dir.path() + "/" + CDicomWriterFace::sliceFileName(CString("p"), z).toUtf8());
    const size_t n = 7 * 5 * 2;
    // Preamble and magic take 132 bytes and the pixel header 12; the check keeps the pointer
    // arithmetic below inside the buffer.
    ASSERT_GT(bytes.size(), 132 + 12 + n);
    // Counting back from the end avoids parsing the elements before it, and proves that nothing
    // follows the pixels.
    const unsigned char* h = bytes.data() + bytes.size() - n - 12;
    const std::vector<unsigned char> header(h, h + 12);
    // Tag (7FE0,0010) in little-endian order, VR "OW", two reserved bytes, then the 32-bit length:
    // 7 x 5 words of 2 bytes are 70.
    EXPECT_EQ(header, (std::vector<unsigned char>{0xE0, 0x7F, 0x10, 0x00, 'O', 'W', 0, 0, 70, 0, 0, 0}));
    const unsigned char* w = h + 12;
    for (int r = 0; r < 5; ++r)
      for (int x = 0; x < 7; ++x) {
        const unsigned word = w[(r * 7 + x) * 2] | (w[(r * 7 + x) * 2 + 1] << 8);
        ASSERT_EQ(word, voxel(*volume, x, 4 - r, z) & 0x0FFFu) << "row " << r << " column " << x;
      }
    if (z == 1) {
      EXPECT_EQ(w[2 * 2] | (w[2 * 2 + 1] << 8), 0x0ABC);  // row 0 is y = 4
    }
  }
}

TEST(DicomWritTest, OneSliceFile) {
  auto volume = makeVolume(6, 4, 3);
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDicomWrit9qv writer;
  // Slices count from 0, so 3 is the first index past the end of a volume with three. Both
  // refusals must come before any file is created, as the empty folder shows.
  EXPECT_EQ(writer.writeAnaData2DICOMFile(dir.file("a.dcm"), volume.get(), 3), 0);  // no such slice
  EXPECT_EQ(writer.writeAnaData2DICOMFile(dir.file("b.dcm"), nullptr, 0), 0);
  EXPECT_TRUE(folderNames(dir.path()).empty());
  EXPECT_EQ(writer.writeAnaData2DICOMFile(dir.file("c.dcm"), volume.get(), 2), 1);
  EXPECT_EQ(writer.outFile, nullptr);
  EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"c.dcm"});
  EXPECT_FALSE(writer.seriesUid.empty());  // a series begun for it
  EXPECT_EQ(writer.writeAnaData2DICOMFile(CString("/nonexistent-folder/d.dcm"), volume.get(), 0), 0);
  EXPECT_EQ(boxes.last(), CString("Create file: /nonexistent-folder/d.dcm failed"));
}

TEST(DicomWritTest, NothingToWriteIsReported) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CAnaDataqv empty;
  CDicomWriterFaceqv face;
  EXPECT_EQ(face.write2DicomFilesTo(&empty, dir.file("e.dcm")), 0);
  EXPECT_EQ(boxes.last(), CString("The volume holds no slices: no DICOM file was written."));
  EXPECT_TRUE(folderNames(dir.path()).empty());
}

TEST(DicomWritTest, FailedSlicesAreNamedInOneMessage) {
  auto volume = makeVolume(6, 4, 3);
  {
    testsupport::MessageBoxRecorder boxes;
    CDicomWriterFaceqv face;
    // One slice's failure does not stop the loop: each adds its line, and a single box with a
    // closing count is shown at the end.
    EXPECT_EQ(face.write2DicomFilesTo(volume.get(), CString("/nonexistent-folder/x.dcm")), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Create file: /nonexistent-folder/x0000.dcm failed\n"
                                    "Create file: /nonexistent-folder/x0001.dcm failed\n"
                                    "Create file: /nonexistent-folder/x0002.dcm failed\n"
                                    "No DICOM file was written."));
  }
  // A folder in the place of slice 1: that slice cannot be put in place, the others are.
  testsupport::TempDir dir;
  fs::create_directory(dir.path() + "/x0001.dcm");
  testsupport::MessageBoxRecorder boxes;
  CDicomWriterFaceqv face;
  EXPECT_EQ(face.write2DicomFilesTo(volume.get(), dir.file("x.dcm")), 2);
  ASSERT_EQ(boxes.count(), 1u);
  // The text says "Write file", not "Create file": opening this slice succeeded, and the failure
  // came when the finished file had to take its name.
  EXPECT_EQ(boxes.last(), CString("Write file: " + dir.path() + "/x0001.dcm failed\n2 of 3 DICOM files were written."));
  EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"x0000.dcm", "x0001.dcm", "x0002.dcm"}));
  EXPECT_TRUE(fs::is_directory(dir.path() + "/x0001.dcm"));
}

TEST(DicomWritTest, SliceGeometryInPatientCoordinates) {
  auto volume = makeVolume(7, 5, 3);
  double position[3], orientation[6];
  // The position is that of the first pixel sent, which is in the top row, y = 4. For slice 2 that
  // is 4 x 1.1 = 4.4 mm toward the head and 2 x 2.5 = 5 mm along the slice normal from the
  // volume's origin: about (11.132, 44.924, -25.6).
  CDicomWrit9qv::sliceGeometry(*volume, 2, position, orientation);
  const double a = 10 * kPi / 180;
  // x: (cos a, 0, sin a) in (left, head, posterior) = (cos a, sin a, 0) in (left, posterior, head).
  const double dx[3] = {std::cos(a), std::sin(a), 0}, dy[3] = {0, 0, 1};
  const double dz[3] = {-std::sin(a), std::cos(a), 0};  // toward posterior, square to both
  // The volume's (12, -30, 40) with its last two numbers swapped, because DICOM orders them left,
  // posterior, head.
  const double p0[3] = {12, 40, -30};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(orientation[i], dx[i], 1e-12);
    // Rows are sent from the top down, so the column direction is the volume's y axis reversed.
    EXPECT_NEAR(orientation[3 + i], -dy[i], 1e-12);
    EXPECT_NEAR(position[i], p0[i] + 4 * 1.1 * dy[i] + 2 * 2.5 * dz[i], 1e-12);
  }
  // A volume without orientation has the frame's axes.
  CAnaDataqv plain;
  CDicomWrit9qv::sliceGeometry(plain, 0, position, orientation);
  const double frame[6] = {1, 0, 0, 0, 0, -1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(orientation[i], frame[i]);
}

// The exported series as independent readers see it.
class DicomExportCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    volume = makeVolume(7, 5, 3);
    volume->showMin2D = 100;
    volume->showMax2D = 3000;
    // The order is that of SYSTEMTIME: the third number is the day of the week and the fourth the
    // day, so this is 15 March 2024, 10:20:30.
    const WORD when[8] = {2024, 3, 5, 15, 10, 20, 30, 0};
    std::copy(when, when + 8, volume->dateTime);
    testsupport::MessageBoxRecorder boxes;
    CDicomWriterFaceqv face;
    ASSERT_EQ(face.write2DicomFilesTo(volume.get(), dir.file("s.dcm")), 3);
    ASSERT_EQ(boxes.count(), 0u);
    for (int z = 0; z < 3; ++z)
      files.push_back(dir.path() + "/" + CDicomWriterFace::sliceFileName(CString("s"), z).toUtf8());
  }
  testsupport::TempDir dir;
  std::unique_ptr<CAnaDataqv> volume;
  // In slice order, so files[z] holds slice z.
  std::vector<std::string> files;
};

TEST_F(DicomExportCheckTest, PydicomReadsEverySliceWithoutForce) {
  // A successful import prints nothing; any output, an error text included, means pydicom cannot
  // be used and the test is skipped.
  if (!fs::exists("/usr/bin/python3") || run("/usr/bin/python3 -c 'import pydicom'") != "")
    GTEST_SKIP() << "the system python3 with pydicom is not installed";
  int status = 0;
  const std::string out = run("/usr/bin/python3 " SORAVEX_SCRIPTS_DIR "/check_dicom_export.py '" + dir.path() + "'", &status);
  ASSERT_EQ(status, 0) << out;
  testsupport::json::Value summary;
  ASSERT_TRUE(testsupport::json::parse(out, summary)) << out;
  ASSERT_EQ(summary.size(), 3u);
  for (size_t z = 0; z < 3; ++z) {
    SCOPED_TRACE(z);
    const auto& s = summary[z];
    EXPECT_EQ(s["transferSyntax"].text, "1.2.840.10008.1.2.1");
    EXPECT_EQ(s["sopClass"].text, "1.2.840.10008.5.1.4.1.1.4");
    EXPECT_EQ(s["mediaClass"].text, s["sopClass"].text);
    EXPECT_EQ(s["mediaInstance"].text, s["sopInstance"].text);
    EXPECT_EQ(s["modality"].text, "MR");
    // Instance numbers start at 1, slices at 0.
    EXPECT_EQ(s["instance"].number, z + 1);
    EXPECT_EQ(s["rows"].number, 5);
    EXPECT_EQ(s["columns"].number, 7);
    EXPECT_EQ(s["bitsAllocated"].number, 16);
    EXPECT_EQ(s["bitsStored"].number, 12);
    EXPECT_EQ(s["highBit"].number, 11);
    EXPECT_EQ(s["pixelRepresentation"].number, 0);
    EXPECT_EQ(s["photometric"].text, "MONOCHROME2");
    // DICOM gives the distance between rows first, so spaceY precedes spaceX.
    EXPECT_NEAR(s["spacing"][0].number, 1.1, 1e-9);
    EXPECT_NEAR(s["spacing"][1].number, 0.9, 1e-9);
    EXPECT_NEAR(s["thickness"].number, 2.5, 1e-9);
    EXPECT_EQ(s["seriesDescription"].text, "Head scan \u00e9");
    EXPECT_EQ(s["studyDate"].text, "20240315");
    EXPECT_EQ(s["studyTime"].text, "102030");
    double position[3], orientation[6];
    CDicomWrit9qv::sliceGeometry(*volume, static_cast<int>(z), position, orientation);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s["position"][i].number, position[i], 1e-6);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(s["orientation"][i].number, orientation[i], 1e-9);
    // One study and series, a new instance for each slice.
    EXPECT_EQ(s["study"].text, summary[0]["study"].text);
    EXPECT_EQ(s["series"].text, summary[0]["series"].text);
    if (z > 0) {
      EXPECT_NE(s["sopInstance"].text, summary[z - 1]["sopInstance"].text);
    }
    ASSERT_EQ(s["pixels"].size(), 35u);
    for (int r = 0; r < 5; ++r)
      for (int x = 0; x < 7; ++x)
        ASSERT_EQ(s["pixels"][r * 7 + x].number, voxel(*volume, x, 4 - r, static_cast<INT64>(z)) & 0x0FFF)
            << "row " << r << " column " << x;
  }
}

TEST_F(DicomExportCheckTest, DcmtkFindsAValidFileWithoutWarnings) {
  if (!haveTool("dcmftest") || !haveTool("dcmdump")) GTEST_SKIP() << "dcmtk's dcmftest and dcmdump are not installed";
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    EXPECT_EQ(run("dcmftest '" + f + "'"), "yes: " + f + "\n");
    const std::string dump = run("dcmdump '" + f + "'");
    // dcmdump marks warnings with "W:" and errors with "E:"; they are found here because run()
    // also captures stderr.
    EXPECT_EQ(dump.find("W:"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("E:"), std::string::npos) << dump;
    EXPECT_NE(dump.find("(0002,0010) UI =LittleEndianExplicit"), std::string::npos) << dump;
    EXPECT_NE(dump.find("(0008,0016) UI =MRImageStorage"), std::string::npos) << dump;
  }
}

TEST_F(DicomExportCheckTest, DciodvfyFindsNoError) {
  if (!haveTool("dciodvfy")) GTEST_SKIP() << "dicom3tools' dciodvfy is not installed";
  for (const std::string& f : files) {
    const std::string report = run("dciodvfy '" + f + "'");
    // Warnings from dciodvfy are tolerated; the test fails on the word "Error".
    EXPECT_EQ(report.find("Error"), std::string::npos) << f << "\n" << report;
  }
}

// The program's DICOM reader rebuilds the volume: sizes, spacing, orientation, position and
// the grey words after its own spread of the value range over 0..4094.
TEST_F(DicomExportCheckTest, OurReaderRebuildsTheVolume) {
  mri::MriImage image;
  // The reader gets the middle file and has to find the other two slices of the series itself.
  const mri::ReadResult read = mri::readDicomSeries(files[1], image);
  ASSERT_TRUE(read.ok) << read.error;
  // The image must be turned before it is copied, because the sizes and voxels below are compared
  // in the volume's own axes.
  mri::turnToVolumeFrame(image);
  CAnaDataqv back;
  ASSERT_TRUE(mri::fillVolume(image, back).ok);
  ASSERT_EQ(back.dimX, 7);
  ASSERT_EQ(back.dimY, 5);
  ASSERT_EQ(back.dimZ, 3);
  // The reader keeps the header's numbers in single precision: geometry agrees within 1e-4 mm.
  EXPECT_NEAR(back.spaceX, 0.9, 1e-4);
  EXPECT_NEAR(back.spaceY, 1.1, 1e-4);
  EXPECT_NEAR(back.spaceZ, 2.5, 1e-4);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(back.orientation[i], volume->orientation[i], 1e-6) << i;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(back.position[i], volume->position[i], 1e-4) << i;
  // Both start at the opposite end of the range, so the first voxel sets them; this volume gives
  // lo = 5 and hi = 2885.
  int lo = 4095, hi = 0;
  for (INT64 i = 0; i < 7 * 5 * 3; ++i) {
    lo = std::min(lo, volume->get3DPtData()[i] & 0x0FFF);
    hi = std::max(hi, volume->get3DPtData()[i] & 0x0FFF);
  }
  for (INT64 x = 0; x < 7; ++x)
    for (INT64 y = 0; y < 5; ++y)
      for (INT64 z = 0; z < 3; ++z) {
        // Grey 1348 at (2, 4, 1) becomes 1343 x 4094 / 2880 = 1909.1, which the cast cuts to 1909.
        // The rebuilt word is compared unmasked, so it must carry no mark bits.
        const double g = ((voxel(*volume, x, y, z) & 0x0FFF) - lo) * (4094.0 / (hi - lo));
        ASSERT_EQ(voxel(back, x, y, z), static_cast<WORD>(g)) << x << " " << y << " " << z;
      }
}

}  // namespace
