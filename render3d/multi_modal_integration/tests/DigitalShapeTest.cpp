// The ".shape" and ".shape_info" readers on hand-written files: counts, truncations, line ends
// and malformed values.
#include "render3d/multi_modal_integration/DigitalShape.h"
#include "render3d/multi_modal_integration/AnsiLineSource.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::MessageBoxRecorder;
using testsupport::TempDir;

// Hands the text over as raw bytes, so that CR LF pairs and a missing last line end stay as the
// case wrote them.
void writeText(const TempDir& dir, const std::string& name, const std::string& text) {
  testsupport::writeFileBytes(dir.path() + "/" + name, std::vector<unsigned char>(text.begin(), text.end()));
}

// The shape belongs to the caller and outlives the temporary directory, so two calls with one
// shape show what a second read does to the points already there.
int readShape(CDigitalShapeqv& shape, const std::string& text) {
  TempDir dir;
  writeText(dir, "head.shape", text);
  CString path = dir.file("head.shape");
  return shape.findReadHeadshape(path);
}

int readInfo(CDigitalShapeqv& shape, const std::string& text) {
  TempDir dir;
  writeText(dir, "head.shape_info", text);
  CString path = dir.file("head.shape_info");
  return shape.findReadHeadshapeInfo(path);
}

// Coordinates in centimetres. The second point has a negative, a zero and a fractional value, so a
// lost sign or a wrong unit factor shows.
const std::string kThreePoints = "// digitised head shape\n// units cm\n3\n1 2 3\n-4.5 0 7.25\n0.1 0.2 0.3\n";

// A count that disagrees with the points is no failure: the result stays 1 and the note tells of
// it. The result is 0 for a point line that cannot be used, and the points before it stay.
TEST(DigitalShapeReader, PointFilesByCountAndContent) {
  struct Case {
    const char* what;
    std::string text;
    int result;
    size_t points;
    const char* note;  // part of the read note, or "" for none
  };
  const std::vector<Case> cases = {
      {"comments, then the count", kThreePoints, 1, 3, ""},
      {"announces 5 and holds 3", "5\n1 2 3\n4 5 6\n7 8 9\n", 1, 3, "5 points announced, 3 found"},
      {"a point line with two numbers", "3\n1 2 3\n4 5\n7 8 9\n", 0, 1, "line 3"},
      {"no count line", "// nothing here\n", 1, 0, ""},
      {"count 0", "0\n1 2 3\n", 1, 0, "not read"},
      {"a negative count announces no point", "-2\n1 2 3\n", 1, 0, "-2 announced points were not read"},
      {"a huge count reserves nothing", "99999999999\n1 2 3\n4 5 6\n", 1, 2, "2 found"},
      {"lines after the announced points", "1\n1 2 3\n4 5 6\n", 1, 1, "not read"},
      {"a last line without line end counts", "2\n1 2 3\n4 5 6", 1, 2, ""},
      {"CR LF ends", "// c\r\n3\r\n1 2 3\r\n-4.5 0 7.25\r\n0.1 0.2 0.3\r\n", 1, 3, ""},
      {"a count line with text after it", "2 points\n1 2 3\n4 5 6\n", 1, 2, ""},
      {"a line longer than a line can be", "1\n" + std::string(3000, '1') + " 2 3\n", 0, 0, "longer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh shape for each case, since reads append to the points already held.
    CDigitalShapeqv shape;
    EXPECT_EQ(readShape(shape, c.text), c.result);
    EXPECT_EQ(shape.points.size(), c.points);
    // Find gives the position of the part or -1, so 0 and above mean that the note contains it. A
    // case without a note demands an empty one, so an unexpected note fails too.
    if (*c.note) {
      EXPECT_GE(shape.getReadNote().Find(c.note), 0) << shape.getReadNote().toUtf8();
    } else {
      EXPECT_TRUE(shape.getReadNote().IsEmpty()) << shape.getReadNote().toUtf8();
    }
  }
}

TEST(DigitalShapeReader, PointsBecomeMillimetresAndAppend) {
  CDigitalShapeqv shape;
  ASSERT_EQ(readShape(shape, kThreePoints), 1);
  ASSERT_EQ(shape.points.size(), 3u);
  // Centimetres times 10: -4.5 becomes -45 mm, 7.25 becomes 72.5 mm.
  EXPECT_DOUBLE_EQ(shape.points[1].x, -45.0);
  EXPECT_DOUBLE_EQ(shape.points[1].y, 0.0);
  EXPECT_DOUBLE_EQ(shape.points[1].z, 72.5);
  EXPECT_DOUBLE_EQ(shape.points[2].z, 3.0);
  ASSERT_EQ(readShape(shape, kThreePoints), 1);
  EXPECT_EQ(shape.points.size(), 6u) << "a second read appends";
  // Clears the six points; a caller that wants one file's points and no others has to do this
  // between reads.
  shape.initDefaults();
  EXPECT_TRUE(shape.points.empty());
}

// Every prefix of a good file reads without fault and yields a prefix of its points.
TEST(DigitalShapeReader, TruncationsKeepAPrefixOfThePoints) {
  CDigitalShapeqv whole;
  ASSERT_EQ(readShape(whole, kThreePoints), 1);
  // The end is included, so both the empty text and the whole file are tried.
  for (size_t n = 0; n <= kThreePoints.size(); ++n) {
    SCOPED_TRACE(n);
    CDigitalShapeqv shape;
    const int result = readShape(shape, kThreePoints.substr(0, n));
    ASSERT_LE(shape.points.size(), 3u);
    // The last point is left out of the comparison because the cut may fall inside its last
    // number: "7.25" cut to "7.2" still parses, as another value.
    for (size_t i = 0; i + 1 < shape.points.size(); ++i) {
      EXPECT_DOUBLE_EQ(shape.points[i].x, whole.points[i].x);
      EXPECT_DOUBLE_EQ(shape.points[i].z, whole.points[i].z);
    }
    // A refused prefix must say why. A prefix that reads with result 1 may or may not carry a
    // note.
    if (result == 0) {
      EXPECT_FALSE(shape.getReadNote().IsEmpty());
    }
  }
}

// The count line of a three-point file changed: fewer takes that many, more takes what is there.
TEST(DigitalShapeReader, CountMutations) {
  // The x values are 1, 4 and 7 cm, so point k, counted from 1, has x = 3k - 2.
  const std::string body = "1 2 3\n4 5 6\n7 8 9\n";
  for (int count = 0; count <= 6; ++count) {
    SCOPED_TRACE(count);
    CDigitalShapeqv shape;
    EXPECT_EQ(readShape(shape, "// head\n" + std::to_string(count) + "\n" + body), 1);
    ASSERT_EQ(shape.points.size(), static_cast<size_t>(std::min(count, 3)));
    if (count > 0) {
      // The last point kept tells which lines were taken. Count 2 gives 10 * (3 * 2 - 2) = 40 mm,
      // the 4 cm of the second line; counts above 3 act as 3 and give 70 mm.
      EXPECT_DOUBLE_EQ(shape.points.back().x, 10.0 * (3 * (count < 3 ? count : 3) - 2));
    }
    // The note is empty for the exact count and no other: announcing too few points leaves one
    // just as announcing too many does.
    EXPECT_EQ(shape.getReadNote().IsEmpty(), count == 3) << shape.getReadNote().toUtf8();
  }
}

// A wrong extension or a missing file gives 0 without a message box; a path with the right
// extension that exists but does not open gives 0 with one.
TEST(DigitalShapeReader, RefusesWrongPathsAndUnopenableFiles) {
  MessageBoxRecorder boxes;
  TempDir dir;
  CDigitalShapeqv shape;
  writeText(dir, "head.txt", kThreePoints);
  CString wrong = dir.file("head.txt");
  CString missing = dir.file("none.shape");
  EXPECT_EQ(shape.findReadHeadshape(wrong), 0);
  EXPECT_EQ(shape.findReadHeadshape(missing), 0);
  EXPECT_EQ(boxes.count(), 0u);
  // A directory has the right name and exists, which gets it as far as the opening, where it
  // fails.
  std::filesystem::create_directory(dir.path() + "/folder.shape");
  CString folder = dir.file("folder.shape");
  EXPECT_EQ(shape.findReadHeadshape(folder), 0);
  EXPECT_EQ(boxes.last().toUtf8(), "Open file Failed");
  EXPECT_TRUE(shape.points.empty());
}

TEST(DigitalShapeReader, AFailedReadOfThePointFileIsReported) {
  // A ".shape" name for a file that opens but cannot be read.
  TempDir dir;
  const std::string link = dir.path() + "/broken.shape";
  std::error_code ec;
  // On Linux this file opens, but a read from its start fails because nothing is mapped at address
  // 0.
  std::filesystem::create_symlink("/proc/self/mem", link, ec);
  if (ec) GTEST_SKIP() << "no symbolic link here";
  CAnsiLineSource probe;
  // The line source is tried on its own first, so that a system where the read behaves differently
  // skips the test and does not fail it.
  if (probe.openFile(CString(link.c_str())) != CAnsiLineSource::OpenResult::ReadFailed)
    GTEST_SKIP() << "/proc/self/mem reads here";
  MessageBoxRecorder boxes;
  CDigitalShapeqv shape;
  CString path(link.c_str());
  EXPECT_EQ(shape.findReadHeadshape(path), 0);
  EXPECT_EQ(boxes.last().toUtf8(), "Reading trigger error!");
  EXPECT_TRUE(shape.points.empty());
}

// The comment line holds a NASION key with two numbers, which would make the read fail if comments
// were parsed. Tabs, double blanks and trailing blanks around the values, and the absent closing
// brace, are deliberate input too.
const std::string kInfo =
    "MRI_info\n{\n// comment NASION: 1 1\nVERSION:\t2.7\nFILENAME:  /data/mri/head.mri  \n"
    "NASION:\t10.5 0 0\nLEFT_EAR: 1 2 3\nRIGHT_EAR: -1 -2 -3.5\nMM_PER_VOXEL_SAGITTAL: 0.9375\n"
    "MM_PER_VOXEL_CORONAL: 0.9375\nMM_PER_VOXEL_AXIAL: 1.5\nCOORDINATES:  HEAD \n";

TEST(DigitalShapeReader, InformationFileFields) {
  // Three forms of the same content must read alike: without the closing brace, with it, and with
  // CR LF line ends.
  for (const std::string& text : {kInfo, kInfo + "}\n", [] {
         std::string crlf;
         for (char c : kInfo) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return crlf;
       }()}) {
    CDigitalShapeqv shape;
    ASSERT_EQ(readInfo(shape, text), 1);
    // The version is held as a whole number, so 2.7 reads as 2.
    EXPECT_EQ(shape.version, 2);
    EXPECT_EQ(shape.fileName.toUtf8(), "/data/mri/head.mri");
    EXPECT_EQ(shape.coordinateSystem.toUtf8(), "HEAD");
    // Landmarks keep the numbers of the file, unlike the points of a ".shape" file, which are
    // multiplied by 10. Index 0 is the nasion, 1 the left ear and 2 the right ear.
    EXPECT_DOUBLE_EQ(shape.landmarks.fidPt[0].posXYZ[0], 10.5);
    EXPECT_DOUBLE_EQ(shape.landmarks.fidPt[1].posXYZ[2], 3.0);
    EXPECT_DOUBLE_EQ(shape.landmarks.fidPt[2].posXYZ[2], -3.5);
    EXPECT_DOUBLE_EQ(shape.voxelSize[0], 0.9375);
    EXPECT_DOUBLE_EQ(shape.voxelSize[2], 1.5);
    EXPECT_EQ(shape.hasFidPoints(), 0) << "positions only: the points are not marked set";
  }
}

TEST(DigitalShapeReader, InformationFileStopsAndFails) {
  struct Case {
    const char* what;
    std::string text;
    int result;
    double nasionX;
  };
  // Fields read before a failure stay: the bad voxel size gives result 0, yet the nasion x remains
  // 3. The nasion with two numbers stores nothing, not even its 4.
  const std::vector<Case> cases = {
      {"the closing brace ends reading", "{\nNASION: 1 0 0\n}\nNASION: 2 0 0\n", 1, 1.0},
      {"a nasion with two numbers", "NASION: 4 0\n", 0, 0.0},
      {"a voxel size without a number", "NASION: 3 0 0\nMM_PER_VOXEL_AXIAL: x\n", 0, 3.0},
      {"a version that is no number is ignored", "VERSION: none\nNASION: 5 0 0\n", 1, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDigitalShapeqv shape;
    // A known start value, so that an x of 0 after the read means that no nasion was stored.
    shape.landmarks.fidPt[0].setFidPtPosition(0, 0, 0);
    EXPECT_EQ(readInfo(shape, c.text), c.result);
    EXPECT_DOUBLE_EQ(shape.landmarks.fidPt[0].posXYZ[0], c.nasionX);
  }
}

}  // namespace
