// The SAM file reader against the files and values of scripts/make_sam_fixtures.py: version
// detection, header texts, value order, short files, refused grids and damaged files.
#include "readers/ctf_sam/SAMreader.h"

#include "readers/ctf_sam/tests/SamExpected.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using samtest::dataPath;
using samtest::Expected;
using samtest::expected;
using samtest::kExpected;

TEST(SAMreaderTest, ReadsEveryFixtureInTheSourceImageOrder) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.file);
    // Yes is the standing answer, so a fixture with missing values is read on instead of being
    // refused at the question.
    testsupport::MessageBoxRecorder boxes(IDYES);
    CSAMreaderqv reader;
    ASSERT_EQ(reader.openCtfSamFile(CString(dataPath(e.file)), CString(e.file)), 1);
    EXPECT_EQ(reader.fileVersion, e.version);
    EXPECT_EQ(reader.countX, e.nx);
    EXPECT_EQ(reader.countY, e.ny);
    EXPECT_EQ(reader.countZ, e.nz);
    EXPECT_EQ(reader.valueMax, e.valueMax);
    EXPECT_EQ(reader.valueMin, e.valueMin);
    EXPECT_EQ(reader.fileName, CString(e.file));
    ASSERT_NE(reader.samValues, nullptr);
    // Checked before the loop so that the comparison covers the whole grid. The cast on the first
    // factor makes the product a size_t one.
    ASSERT_EQ(e.values.size(), static_cast<size_t>(e.nx) * e.ny * e.nz);
    // Exact equality is intended: the samples are only reordered and byte-swapped, never scaled,
    // unlike the nine version-2 header values.
    for (size_t i = 0; i < e.values.size(); ++i) ASSERT_EQ(reader.samValues[i], e.values[i]) << "index " << i;
  }
}

// The number of boxes must equal the number of texts, so the empty list of v2.svl demands that
// nothing is shown. The line break inside the expected texts belongs to the image kind text.
TEST(SAMreaderTest, VersionOneShowsTheHeaderBoxVersionTwoDoesNot) {
  struct Case {
    const char* file;
    std::vector<const char*> texts;
  };
  const Case cases[] = {
      {"v1.svl", {"v1.svl seems Source Imaging static image \nThe unit seems SAM z-deviate"}},
      {"all_negative.svl",
       {"all_negative.svl seems Source Imaging coefficients for target list \nThe unit seems SAM source (or noise) "
        "strength A-m"}},
      {"v2.svl", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::MessageBoxRecorder boxes;
    CSAMreaderqv reader;
    ASSERT_EQ(reader.openCtfSamFile(CString(dataPath(c.file)), CString(c.file)), 1);
    ASSERT_EQ(boxes.count(), c.texts.size());
    for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(boxes.texts()[i], CString(c.texts[i]));
  }
}

// The codes come straight from a file, so values on both sides of the known range need a text. For
// units the upper edge lies between 9, which is known, and 10, which is not.
TEST(SAMreaderTest, KindAndUnitTextsCoverUnknownCodes) {
  EXPECT_EQ(CSAMreader::imageKindText(1), CString("Source Imaging coefficients for regular target array \n"));
  EXPECT_EQ(CSAMreader::imageKindText(3), CString("Unknow SAM type"));
  EXPECT_EQ(CSAMreader::imageKindText(-1), CString("Unknow SAM type"));
  EXPECT_EQ(CSAMreader::unitKindText(0), CString("SAM coefficients A-m/T"));
  EXPECT_EQ(CSAMreader::unitKindText(9), CString("SAM normalized (signal-to-noise ratio)"));
  EXPECT_EQ(CSAMreader::unitKindText(10), CString("SAM Unit Type Unknown"));
  EXPECT_EQ(CSAMreader::unitKindText(-3), CString("SAM Unit Type Unknown"));
}

TEST(SAMreaderTest, VersionTwoHeaderValuesAreScaledAndTextsKept) {
  testsupport::MessageBoxRecorder boxes;
  CSAMreaderqv reader;
  ASSERT_EQ(reader.openCtfSamFile(CString(dataPath("v2.svl")), CString("v2.svl")), 1);
  EXPECT_EQ(reader.samHeader.version, 2);
  EXPECT_EQ(reader.samHeader.imageKind, 1);
  EXPECT_EQ(reader.samHeader.unitKind, 9);
  // The results 1.0 and 9.0 correspond to stored values of 0.001 and 0.009. Neither is exact in
  // binary, hence the comparison with a tolerance of a few units in the last place.
  EXPECT_DOUBLE_EQ(reader.samHeader.values2[0], 1.0);
  EXPECT_DOUBLE_EQ(reader.samHeader.values2[8], 9.0);
  EXPECT_EQ(reader.samHeader.integers2[8], 9);
  EXPECT_EQ(std::string(reader.samHeader.text3), "version 2 text");
  CString text;
  // The full field length is passed; the zero bytes that pad it are dropped, which leaves just the
  // text.
  CSAMreader::unix2Win4Char(reader.samHeader.text2, 256, text);
  EXPECT_EQ(text, CString("second text"));
  EXPECT_DOUBLE_EQ(reader.samHeader.xStart, -0.02);
  EXPECT_DOUBLE_EQ(reader.samHeader.step, 0.01);
}

// The version-2 conversion on header bytes as the file holds them: numbers big-endian at their
// offsets after the identity, the nine version-2 values scaled by 1000, the texts copied.
TEST(SAMreaderTest, VersionTwoHeaderBytesConvertToTheMachineOrder) {
  // Fields that are not set below stay 0.
  unsigned char bytes[768] = {};
  // Reversing the bytes gives big-endian order on a little-endian machine, which this helper takes
  // for granted.
  auto putDouble = [&](size_t at, double v) {
    unsigned char raw[8];
    std::memcpy(raw, &v, 8);
    for (int k = 0; k < 8; ++k) bytes[at + k] = raw[7 - k];
  };
  auto putInt = [&](size_t at, int32_t v) {
    // The shifts are 24, 16, 8 and 0, so the value 2 becomes the bytes 0, 0, 0, 2 on any machine.
    // The unsigned cast keeps the shift of a negative value well defined.
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<unsigned char>(static_cast<uint32_t>(v) >> (24 - 8 * k));
  };
  // File offsets less the 8 identity bytes.
  putInt(0, 2);
  // xStart follows the version (4 bytes), the first text (256) and three integers (12): 4 + 256 +
  // 12 = 272 = 280 - 8.
  putDouble(280 - 8, -0.5);
  putDouble(328 - 8, 0.25);
  putInt(660 - 8, 2);
  putInt(664 - 8, 7);
  putDouble(672 - 8, 0.003);
  // The ninth value sits 8 * 8 = 64 bytes after the first, so this checks the far end of the array
  // and a negative number.
  putDouble(672 + 64 - 8, -0.004);
  // The text starts right after the nine doubles: 672 + 72 = 744.
  std::memcpy(bytes + 744 - 8, "third", 5);
  SAM_HDR_v2 h;
  CSAMreader02version2::Unix2Win4SAMHeaderV2(bytes, h);
  EXPECT_EQ(h.version, 2);
  // -0.5 and 0.25 are exact in binary and are not scaled, so plain equality holds; the scaled
  // values below need the tolerant comparison.
  EXPECT_EQ(h.xStart, -0.5);
  EXPECT_EQ(h.step, 0.25);
  EXPECT_EQ(h.imageKind, 2);
  EXPECT_EQ(h.unitKind, 7);
  EXPECT_DOUBLE_EQ(h.values2[0], 3.0);
  EXPECT_DOUBLE_EQ(h.values2[8], -4.0);
  EXPECT_EQ(std::string(h.text3, 5), "third");
}

TEST(SAMreaderTest, VersionDetection) {
  struct Case {
    const char* file;
    int version;
  };
  // The short file is a version-2 file whose length comes nearer to version 1.
  const Case cases[] = {{"v1.svl", 1}, {"v2.svl", 2}, {"v2_short.svl", 2}, {"all_negative.svl", 1},
                        {"bad_identity.svl", 0}, {"step0.svl", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::MessageBoxRecorder boxes;
    CSAMreaderqv reader;
    // For the short file, 210 values take 1680 bytes, so the full lengths would be 672 + 1680 =
    // 2352 and 776 + 1680 = 2456. It has 776 + 880 = 1656 bytes, 696 from the first and 800 from
    // the second, yet 2 is expected: length alone must not decide.
    EXPECT_EQ(reader.findFileVersion_stupidMethod(CString(dataPath(c.file))), c.version);
    EXPECT_EQ(reader.fileVersion, c.version);
  }
}

TEST(SAMreaderTest, ShortFileAsksAndNoImportsNothing) {
  struct Case {
    int answer;
    int result;
  };
  for (const Case c : {Case{IDNO, 0}, Case{IDYES, 1}}) {
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(IDOK);
    // The order matters: the first answer closes the report on the sizes, the second replies to
    // the question whether to continue.
    boxes.answer(c.answer);
    CSAMreaderqv reader;
    ASSERT_EQ(reader.openCtfSamFile(CString(dataPath("v2_short.svl")), CString("v2_short.svl")), c.result);
    ASSERT_EQ(boxes.count(), 2u);
    // The sizes count value bytes without the header: 1680 is 210 doubles, 880 is 110, and 800 is
    // what is missing. 110 is more than half of 210, so the reader asks instead of refusing.
    EXPECT_EQ(boxes.texts()[0], CString("Assuming file size:1680, read file size:880 (800), \n Is the file corrupted??"));
    EXPECT_EQ(boxes.texts()[1], CString("Do you would like to continue?"));
    // The low four bits hold the button set; the mask removes icon and other flags.
    EXPECT_EQ(boxes.types()[1] & 0xF, static_cast<UINT>(MB_YESNO));
    if (c.result == 0) {
      // After No the reader must look unused: no array, and no counts that describe one.
      EXPECT_EQ(reader.samValues, nullptr);
      EXPECT_EQ(reader.countX, 0);
    } else {
      const Expected& e = expected("v2_short.svl");
      // Missing values must be 0. They are not one block at the end of the array: the file runs X
      // slowest and the array X fastest, so the lost tail is spread over it.
      for (size_t i = 0; i < e.values.size(); ++i) ASSERT_EQ(reader.samValues[i], e.values[i]) << "index " << i;
    }
  }
}

TEST(SAMreaderTest, WrongIdentityIsRefused) {
  testsupport::MessageBoxRecorder boxes;
  CSAMreaderqv reader;
  EXPECT_EQ(reader.openCtfSamFile(CString(dataPath("bad_identity.svl")), CString("bad_identity.svl")), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("It seems this is not right CTF SAM format file"));
  EXPECT_EQ(reader.samValues, nullptr);
}

TEST(SAMreaderTest, MissingFileIsRefused) {
  testsupport::MessageBoxRecorder boxes;
  CSAMreaderqv reader;
  EXPECT_EQ(reader.openCtfSamFile(CString(dataPath("none.svl")), CString("none.svl")), 0);
  EXPECT_EQ(boxes.last(), CString("File could not be opened "));
}

TEST(SAMreaderTest, AxisPoints) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    double start, end, step;
    int64_t points;
  };
  // The end test allows 1e-8. In the second case the fourth position, 0.03, is above 0.0299999 +
  // 0.00000001, so three remain. A start above the end is a valid empty axis, 0, and not the error
  // value -1.
  const Case cases[] = {
      {0, 0.02, 0.01, 3},        // the tolerance admits the end
      {0, 0.0299999, 0.01, 3},   // not past it
      {-0.01, 0.02, 0.01, 4},    {0, 0, 0.01, 1},   {0.03, 0.01, 0.01, 0},
      {0, 1, 0, -1},             {0, 1, -0.01, -1}, {nan, 1, 0.01, -1},
      {0, inf, 0.01, -1},        {0, 1, nan, -1},   {0, 1, inf, -1},
      {0, 1, 1e-12, -1},         // more points than a grid axis can have
      {1e17, 1e17 + 64, 1, -1},  // a step that cannot move the position
  };
  // In the last case neighbouring doubles near 1e17 are 16 apart, so adding 1 rounds back to the
  // same number. Repeated addition would never reach the end, and the limit on points is what
  // stops it.
  for (const Case& c : cases)
    EXPECT_EQ(ctfsam::axisPoints(c.start, c.end, c.step), c.points) << c.start << " " << c.end << " " << c.step;
}

// A copy of v2.svl with one big-endian double of the header replaced.
std::vector<unsigned char> withDouble(size_t offset, double v) {
  std::vector<unsigned char> bytes = testsupport::readFileBytes(dataPath("v2.svl"));
  uint64_t u;
  std::memcpy(&u, &v, 8);
  // Shifting from the top byte down writes big-endian order whatever the machine: 0.25 gives 3F D0
  // and six zero bytes. The offset counts from the start of the file, identity included, and must
  // leave room for eight bytes.
  for (int i = 0; i < 8; ++i) bytes[offset + i] = static_cast<unsigned char>(u >> (56 - 8 * i));
  return bytes;
}

TEST(SAMreaderTest, UnusableGridsAreRefusedBeforeAllocating) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    const char* what;
    size_t offset;
    double value;
    const char* message;
  };
  const char* unusable =
      "The grid of the SAM file a.svl cannot be used: its start, end and step must be finite numbers and the step "
      "above 0, with at most 1048576 points along an axis.";
  // Offsets 280 and 288 are the X start and end, 296 the Y start, 320 the Z end and 328 the step.
  // A step of 1e-5 keeps each axis within its limit but the product passes 2^27. In the last case
  // 210 is less than half of 900, so the file is refused without a question.
  const Case cases[] = {
      {"step 0", 328, 0.0, unusable},
      {"negative step", 328, -0.01, unusable},
      {"step NaN", 328, nan, unusable},
      {"X end infinite", 288, inf, unusable},
      {"Y start NaN", 296, nan, unusable},
      {"tiny step", 328, 1e-9, unusable},
      {"huge grid", 328, 1e-5, "values are more than this version can read."},
      {"X start above end", 280, 1.0, ""},  // no version is found, and nothing is said
      {"values far beyond the file", 320, 0.3,
       "The SAM file a.svl holds 210 of the 900 values of its grid: it cannot be read."},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<unsigned char> bytes = withDouble(c.offset, c.value);
    testsupport::writeFileBytes(dir.path() + "/a.svl", bytes);
    // Yes to everything, so a refusal cannot come from the user's answer.
    testsupport::MessageBoxRecorder boxes(IDYES);
    // Created after the file has been written, so the test's own buffers do not count towards the
    // largest allocation.
    testsupport::LargestAllocation largest;
    CSAMreaderqv reader;
    EXPECT_EQ(reader.openCtfSamFile(dir.file("a.svl"), CString("a.svl")), 0);
    EXPECT_LT(largest.bytes(), 64u * 1024);
    EXPECT_EQ(reader.samValues, nullptr);
    // The counts of an accumulated grid are the reader's; the huge grid is checked by its ending.
    const CString last = boxes.last(), message(c.message);
    // An empty message demands silence, a text that begins with "The " must match whole, and any
    // other is compared as an ending.
    if (*c.message == '\0')
      EXPECT_EQ(boxes.count(), 0u) << last.toUtf8();
    else if (std::strncmp(c.message, "The ", 4) == 0)
      EXPECT_EQ(last, message);
    else
      EXPECT_EQ(last.Right(message.GetLength()), message) << last.toUtf8();
  }
}

// Every cut and every field mutation of both versions is read whole or refused; nothing the
// reader allocates is larger than twice the file's values.
TEST(SAMreaderTest, SurvivesEveryTruncationAndMutation) {
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/m.svl";
  for (const char* file : {"v1.svl", "v2.svl"}) {
    const std::vector<unsigned char> original = testsupport::readFileBytes(dataPath(file));
    testsupport::SystematicMutants mutants(original);
    int read = 0;
    for (size_t i = 0; i < mutants.size(); ++i) {
      const testsupport::Mutant m = mutants[i];
      testsupport::writeMutantFile(path, m.bytes);
      // With Yes, files cut by less than half of their values go on into the reading code instead
      // of stopping at the question.
      testsupport::MessageBoxRecorder boxes(IDYES);
      testsupport::LargestAllocation largest;
      CSAMreaderqv reader;
      const int result = reader.openCtfSamFile(CString(path), CString("m.svl"));
      // The reader refuses a file holding less than half of its grid's values, so the array is at
      // most twice the file's size. The extra 4096 leaves room for small buffers when the file is
      // cut to almost nothing.
      ASSERT_LE(largest.bytes(), 2 * m.bytes.size() + 4096) << file << ": " << m.what;
      if (result == 1) {
        ++read;
        ASSERT_NE(reader.samValues, nullptr) << m.what;
        // Success implies a grid that is not empty. The cast comes first so that damaged but
        // accepted counts are multiplied in 64 bits.
        ASSERT_GT(static_cast<int64_t>(reader.countX) * reader.countY * reader.countZ, 0) << m.what;
        // Both extremes start from 0, so the maximum is never negative and the minimum never
        // positive, even when the samples all share one sign.
        ASSERT_GE(reader.valueMax, 0) << m.what;
        ASSERT_LE(reader.valueMin, 0) << m.what;
      } else {
        ASSERT_EQ(reader.samValues, nullptr) << m.what;
      }
    }
    // Guards against a reader that passes by refusing every mutant: some damage, such as a changed
    // text byte, must still be readable.
    EXPECT_GT(read, 0) << file;
  }
}

}  // namespace
