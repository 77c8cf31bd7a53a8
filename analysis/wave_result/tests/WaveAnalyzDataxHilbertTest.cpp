/*
 * Checks a Hilbert result record through its buffers, series lookup, copies and archive form. Most
 * tests first put the record into one known state with a helper, and a matching helper later
 * proves whether that state survived a copy, a self-assignment or a refused load. The archive
 * tests build their input value by value, so the expected layout is spelled out here and does not
 * depend on the code being tested. The same bytes serve for loading and for storing, which ties
 * both directions to one layout.
 */
#include "analysis/wave_result/WaveAnalyzDataxHilbert.h"

#include "analysis/wave_result/tests/WaveResultBytes.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using wrbytes::Bytes;

namespace {

// A null series becomes an empty vector, so a missing array shows up as a failed comparison and is
// not read.
std::vector<double> values(const double* p, long long n) { return p ? std::vector<double>(p, p + n) : std::vector<double>(); }

void fillOld(CWaveAnalyzDataxHilbertqv& r) {
  r.name = "Old";
  r.count1 = 93;
  r.value2 = 96.0;
  // The series start out null, so the buffers must be made before the loop writes into them. Three
  // samples give 100 to 102 and 200 to 202, ranges that cannot be confused.
  ASSERT_EQ(r.checkInitBuf(3), 1);
  for (int i = 0; i < 3; ++i) {
    r.series0[i] = 100 + i;
    r.series1[i] = 200 + i;
  }
}

void expectOld(const CWaveAnalyzDataxHilbertqv& r) {
  EXPECT_EQ(r.name, "Old");
  EXPECT_EQ(r.count1, 93);
  EXPECT_EQ(r.value2, 96.0);
  // The assertion leaves this helper when the count is wrong, which keeps the reads of three
  // samples below within the arrays.
  ASSERT_EQ(r.sampleCount, 3);
  EXPECT_EQ(values(r.series0, 3), (std::vector<double>{100, 101, 102}));
  EXPECT_EQ(values(r.series1, 3), (std::vector<double>{200, 201, 202}));
}

Bytes body() {
  // After the header come a 64-bit sample count and, for both series, a 32-bit presence mark
  // followed by that many doubles.
  return wrbytes::header(u"Hil", -2.5, 13, 14, 15, 16, 17.5, 18.5, 19)
      .i64(3)
      .i32(1).f64(0.5).f64(1.5).f64(2.5)
      .i32(1).f64(-0.5).f64(-1.5).f64(-2.5);
}

Bytes currentFixture() { return Bytes().str(u"WAVEANALYZDATAFHILBERT").i32(20190609).append(body()); }

}  // namespace

TEST(WaveAnalyzDataxHilbert, DefaultsAndBuffers) {
  CWaveAnalyzDataxHilbertqv r;
  EXPECT_EQ(r.name, "Wave analysis");
  EXPECT_EQ(r.factor, 1.0);
  EXPECT_EQ(r.sampleCount, 0);
  EXPECT_EQ(r.series0, nullptr);
  EXPECT_EQ(r.series1, nullptr);

  fillOld(r);
  // Asking for the size already held must keep the samples, which expectOld then confirms; a size
  // of 4 is only checked for its new count and a present array.
  EXPECT_EQ(r.checkInitBuf(3), 1);
  expectOld(r);
  EXPECT_EQ(r.checkInitBuf(4), 1);
  EXPECT_EQ(r.sampleCount, 4);
  EXPECT_NE(r.series1, nullptr);
  EXPECT_EQ(r.checkInitBuf(-2), 0);
  EXPECT_EQ(r.sampleCount, 0);
  EXPECT_EQ(r.series0, nullptr);
  fillOld(r);
  EXPECT_EQ(r.clean(), 1);
  EXPECT_EQ(r.series0, nullptr);
  EXPECT_EQ(r.sampleCount, 0);
}

TEST(WaveAnalyzDataxHilbert, SeriesSelectionAndBounds) {
  CWaveAnalyzDataxHilbertqv r;
  fillOld(r);
  // Only 1 selects series1; the other numbers tried, 2, 3 and 9 included, fall back to series0.
  struct Case {
    int series;
    double* expected;
  } cases[] = {{0, r.series0}, {1, r.series1}, {2, r.series0}, {3, r.series0}, {9, r.series0}};
  for (const Case& c : cases) {
    double* v = nullptr;
    long long n = 0;
    EXPECT_EQ(r.getWad(c.series, v, n), 1);
    EXPECT_EQ(v, c.expected) << c.series;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(r.getSelectV(c.series, 0), c.expected[0]);
  }
  // With three samples the valid positions are 0 to 2. The stored values start at 200, so 0.0 can
  // only be the out-of-range answer.
  EXPECT_EQ(r.getSelectV(1, -1), 0.0);
  EXPECT_EQ(r.getSelectV(1, 3), 0.0);
}

TEST(WaveAnalyzDataxHilbert, CopiesOwnTheirSeries) {
  auto source = std::make_unique<CWaveAnalyzDataxHilbertqv>();
  fillOld(*source);
  CWaveAnalyzDataxHilbertqv copied(*source);
  CWaveAnalyzDataxHilbertqv assigned;
  assigned = *source;
  EXPECT_NE(copied.series0, source->series0);
  // The source is destroyed before the copies are read, so a copy that merely shared its arrays
  // would be caught here.
  source.reset();
  expectOld(copied);
  expectOld(assigned);
  CWaveAnalyzDataxHilbertqv& same = copied;
  copied = same;
  expectOld(copied);
}

TEST(WaveAnalyzDataxHilbert, CurrentVersionBothWays) {
  testsupport::MessageBoxRecorder boxes;
  CWaveAnalyzDataxHilbertqv r;
  // Loading over a filled record shows that old values and the old series are replaced by those in
  // the bytes.
  fillOld(r);
  ULONGLONG left = 1;
  ASSERT_EQ(wrbytes::load(r, currentFixture().b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(r.name, "Hil");
  EXPECT_EQ(r.factor, -2.5);
  EXPECT_EQ(r.index1, 13);
  EXPECT_EQ(r.index2, 14);
  EXPECT_EQ(r.count1, 15);
  EXPECT_EQ(r.count2, 16);
  EXPECT_EQ(r.value1, 17.5);
  EXPECT_EQ(r.value2, 18.5);
  EXPECT_EQ(r.flag, 19);
  ASSERT_EQ(r.sampleCount, 3);
  EXPECT_EQ(values(r.series0, 3), (std::vector<double>{0.5, 1.5, 2.5}));
  EXPECT_EQ(values(r.series1, 3), (std::vector<double>{-0.5, -1.5, -2.5}));

  // The loaded record written again gives the same bytes.
  int result = 0;
  EXPECT_EQ(wrbytes::store(r, &result), currentFixture().b);
  EXPECT_EQ(result, 1);
}

TEST(WaveAnalyzDataxHilbert, RefusesOtherVersionsAndTags) {
  struct Case {
    std::u16string tag;
    int version;
    const char* message;
  } cases[] = {
      {u"WAVEANALYZDATAFHILBERT", 20190608, "Hilbert file format error!"},
      {u"WAVEANALYZDATAFHILBERT", 1, "Hilbert file format error!"},
      {u"WAVEANALYZDATASTATISTIC", 20190609, nullptr},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CWaveAnalyzDataxHilbertqv r;
    fillOld(r);
    // Tag and version vary while the body stays valid, so a refusal can only come from those two.
    // A wrong version shows a message, a foreign tag is refused silently, and both leave the old
    // record untouched.
    EXPECT_EQ(wrbytes::load(r, Bytes().str(c.tag).i32(c.version).append(body()).b), 0);
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), c.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
    expectOld(r);
  }
}

// A record too long for the archive's 32-bit block size is not written at all.
TEST(WaveAnalyzDataxHilbert, RecordsTooLongForAnArchiveAreNotStored) {
  CWaveAnalyzDataxHilbertqv r;
  // The count claims the limit while series0 points at one double, so the store has to refuse from
  // the length alone, before reading samples.
  r.sampleCount = wad::kSampleLimit;
  double one = 1.0;
  r.series0 = &one;
  int result = 1;
  EXPECT_TRUE(wrbytes::store(r, &result).empty());
  EXPECT_EQ(result, 0);
  // Without a series the same count is stored, since absent series add no samples. It also stops
  // the record pointing at the local variable before it is destroyed.
  r.series0 = nullptr;
  EXPECT_FALSE(wrbytes::store(r, &result).empty());
  EXPECT_EQ(result, 1);
}
