// Tests of the line reading and pattern matching under the MCG and OPM text readers.
#include "readers/mcg/McgLineReader.h"

#include "afx/File.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The return value follows scanf: the number of conversions made, 0 when the text does not fit,
// and -1 when it runs out before the first conversion, as with three blanks. An integer too large
// for an int, here 99999999999, counts as no conversion.
TEST(McgScan, MatchesLikeScanfAndCountsTheConversions) {
  struct Case {
    const char* text;
    const char* pattern;
    int count;
    std::vector<double> values;
  };
  const Case cases[] = {
      // Blanks in the pattern match any run of white space, also none.
      {"Position=2,  Channel=7 NSamples=5\tFSampling=1000.5Hz CalibrCoef_pT=0.25",
       "Position=%d,     Channel=%d     NSamples=%d     FSampling=%fHz     CalibrCoef_pT=%f", 5,
       {2, 7, 5, 1000.5, 0.25}},
      {"Position=1,Channel=3NSamples=-4FSampling=2e3HzCalibrCoef_pT=+1.5",
       "Position=%d,     Channel=%d     NSamples=%d     FSampling=%fHz     CalibrCoef_pT=%f", 5, {1, 3, -4, 2000, 1.5}},
      // A literal that differs ends the match after what was converted.
      {"Position=1; Channel=3", "Position=%d,     Channel=%d", 1, {1}},
      {"Channels\t16", "Channels\t%d", 1, {16}},
      {"Channels:16", "Channels\t%d", 0, {}},
      // A lone % at the end of the pattern ends it.
      {"0.005\t-1.25", "%f\t%f%", 2, {0.005f, -1.25}},
      {"0.005", "%f\t%f%", 1, {0.005f}},
      {"12abc", "%d", 1, {12}},
      {"abc", "%d", 0, {}},
      {"99999999999", "%d", 0, {}},
      {"   ", "%d", -1, {}},
      {"1.5\t2.5 3.5", "%f\t%f %f", 3, {1.5, 2.5, 3.5}},
  };
  for (const Case& c : cases) {
    double out[8] = {};
    // The output holds eight values, more than the longest pattern converts. Just the converted
    // ones are compared afterwards.
    EXPECT_EQ(mcgScan(c.text, c.pattern, out, 8), c.count) << c.text;
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_DOUBLE_EQ(out[i], c.values[i]) << c.text << " value " << i;
  }
}

TEST(McgScan, FloatsKeepSinglePrecision) {
  double v = 0;
  ASSERT_EQ(mcgScan("0.1", "%f", &v, 1), 1);
  // Compared exactly on purpose: 0.1f widened to double is about 0.1000000015, so a value parsed
  // in double precision would fail here.
  EXPECT_EQ(v, static_cast<double>(0.1f));
}

TEST(McgLineReader, SplitsAtCrOrLfSkipsEmptyLinesAndCutsLongOnes) {
  testsupport::TempDir dir;
  const std::string longLine(3000, 'x');
  {
    // Binary mode keeps the CR and LF bytes as written, and the inner scope closes the stream so
    // that the whole text is on disk before CFile opens it.
    std::ofstream out(dir.path() + "/t.txt", std::ios::binary);
    out << "a\r\nb\n\n\rc\r" << longLine << "\nlast";
  }
  CFile file;
  ASSERT_TRUE(file.Open(dir.file("t.txt"), CFile::modeRead));
  CMcgLineReader lines(file);
  std::vector<std::string> got;
  std::string line;
  while (lines.next(line)) got.push_back(line);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0], "a");
  EXPECT_EQ(got[1], "b");
  EXPECT_EQ(got[2], "c");
  // A line is cut after 2047 characters and its rest comes as the next line: 3000 gives 2047 and
  // then 953.
  EXPECT_EQ(got[3], std::string(2047, 'x'));
  EXPECT_EQ(got[4], std::string(3000 - 2047, 'x'));
  EXPECT_EQ(got[5], "last");
  EXPECT_EQ(lines.remaining(), 0u);
}

TEST(McgFileTitle, TakesTheNameBetweenTheLastSeparatorAndItsLastPoint) {
  EXPECT_EQ(mcgFileTitle("C:\\data.v2\\run.1.asc"), CString("run.1"));
  // The only point stands in the folder's name, so the title must be cut at the separator first.
  EXPECT_EQ(mcgFileTitle("/data.v2/run"), CString("run"));
  EXPECT_EQ(mcgFileTitle("/d/sensor_AB.txt"), CString("sensor_AB"));
}

}  // namespace
