/*
 * Checks a statistics result record with four optional series and three options, through its
 * defaults, lookup, copies and archive form. A helper fills a record with known values and another
 * confirms them, which shows that copies are independent and that refused loads change nothing.
 * One hand-built byte sequence is both the input of the load test and the expected output of the
 * store test. The last test cuts the bytes off inside a series to pin down what remains after a
 * failed read.
 */
#include "analysis/wave_result/WaveAnalyzDataxStatistics.h"

#include "analysis/wave_result/tests/WaveResultBytes.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using wrbytes::Bytes;

namespace {

std::vector<double> values(const double* p, long long n) { return p ? std::vector<double>(p, p + n) : std::vector<double>(); }

// Makes a heap array that is handed to a record as one of its series. Its length must equal the
// record's sampleCount, because the array itself carries no length.
double* series(std::initializer_list<double> v) {
  auto* p = new double[v.size()];
  std::copy(v.begin(), v.end(), p);
  return p;
}

void fillOld(CWaveAnalyzDataxStatisticsqv& r) {
  // The pointers below are assigned directly, so series already held are released first.
  r.clean();
  r.name = "Old";
  r.value1 = 95.0;
  r.option1 = 81;
  r.option2 = 82;
  r.option3 = 83;
  r.sampleCount = 2;
  r.series0 = series({100, 101});
  r.series1 = series({200, 201});
  r.series2 = series({300, 301});
  r.series3 = series({400, 401});
}

void expectOld(const CWaveAnalyzDataxStatisticsqv& r) {
  EXPECT_EQ(r.name, "Old");
  EXPECT_EQ(r.value1, 95.0);
  EXPECT_EQ(r.option1, 81);
  EXPECT_EQ(r.option3, 83);
  // Stops here on a wrong count, before two samples are read from the arrays.
  ASSERT_EQ(r.sampleCount, 2);
  EXPECT_EQ(values(r.series0, 2), (std::vector<double>{100, 101}));
  EXPECT_EQ(values(r.series3, 2), (std::vector<double>{400, 401}));
}

// One sample; series0 and series2 present.
Bytes body() {
  // The header is followed by three 64-bit options and a 64-bit sample count, then four presence
  // marks. A mark of 0 has no doubles after it, so the mark of series1 comes straight after 4.25.
  return wrbytes::header(u"Stat", 0.5, 21, 22, 23, 24, 25.5, 26.5, 27)
      .i64(31).i64(32).i64(33).i64(1)
      .i32(1).f64(4.25)
      .i32(0)
      .i32(1).f64(-4.25)
      .i32(0);
}

Bytes currentFixture() { return Bytes().str(u"WAVEANALYZDATASTATISTIC").i32(20190609).append(body()); }

}  // namespace

TEST(WaveAnalyzDataxStatistics, Defaults) {
  CWaveAnalyzDataxStatisticsqv r;
  EXPECT_EQ(r.name, "Wave analysis");
  EXPECT_EQ(r.index2, -1);
  EXPECT_EQ(r.option1, 0);
  EXPECT_EQ(r.option2, 0);
  // Unlike the other two options, this one starts at 1.
  EXPECT_EQ(r.option3, 1);
  EXPECT_EQ(r.sampleCount, 0);
  for (double* s : {r.series0, r.series1, r.series2, r.series3}) EXPECT_EQ(s, nullptr);
}

TEST(WaveAnalyzDataxStatistics, SeriesSelectionAndBounds) {
  CWaveAnalyzDataxStatisticsqv r;
  fillOld(r);
  // Numbers 0 to 3 select their own series; 4 and -2 lie outside and fall back to series0. For
  // series 1, sample 1 is 201.
  struct Case {
    int series;
    double* expected;
  } cases[] = {{0, r.series0}, {1, r.series1}, {2, r.series2}, {3, r.series3}, {4, r.series0}, {-2, r.series0}};
  for (const Case& c : cases) {
    double* v = nullptr;
    long long n = 0;
    EXPECT_EQ(r.getWad(c.series, v, n), 1);
    EXPECT_EQ(v, c.expected) << c.series;
    EXPECT_EQ(n, 2);
    EXPECT_EQ(r.getSelectV(c.series, 1), c.expected[1]);
  }
  // Two samples make 0 and 1 the valid positions, so -1 and 2 test both edges.
  EXPECT_EQ(r.getSelectV(2, -1), 0.0);
  EXPECT_EQ(r.getSelectV(2, 2), 0.0);
  EXPECT_EQ(r.clean(), 1);
  EXPECT_EQ(r.series3, nullptr);
  // Position 0 was valid before the clean, so this checks the empty record and not the bounds.
  EXPECT_EQ(r.getSelectV(2, 0), 0.0);
}

TEST(WaveAnalyzDataxStatistics, CopiesOwnTheirSeries) {
  auto source = std::make_unique<CWaveAnalyzDataxStatisticsqv>();
  fillOld(*source);
  CWaveAnalyzDataxStatisticsqv copied(*source);
  CWaveAnalyzDataxStatisticsqv assigned;
  // The target already owns series of the same length, and one sample is altered. The later check
  // for 300 proves that assignment overwrites existing data and does not keep it because the sizes
  // agree.
  fillOld(assigned);
  assigned.series2[0] = -7.0;
  assigned = *source;
  EXPECT_NE(copied.series2, source->series2);
  // From here the copies must stand on their own arrays, since those of the source are gone.
  source.reset();
  expectOld(copied);
  expectOld(assigned);
  EXPECT_EQ(assigned.series2[0], 300);
  // Assigning a record to itself must not release the series it is about to copy.
  CWaveAnalyzDataxStatisticsqv& same = copied;
  copied = same;
  expectOld(copied);
}

TEST(WaveAnalyzDataxStatistics, LoadsTheCurrentVersion) {
  testsupport::MessageBoxRecorder boxes;
  CWaveAnalyzDataxStatisticsqv r;
  // The record starts with four series of two samples. The absent marks in the bytes must
  // therefore turn series1 and series3 back to null, not leave the old arrays.
  fillOld(r);
  ULONGLONG left = 1;
  ASSERT_EQ(wrbytes::load(r, currentFixture().b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(r.name, "Stat");
  EXPECT_EQ(r.factor, 0.5);
  EXPECT_EQ(r.index1, 21);
  EXPECT_EQ(r.index2, 22);
  EXPECT_EQ(r.count1, 23);
  EXPECT_EQ(r.count2, 24);
  EXPECT_EQ(r.value1, 25.5);
  EXPECT_EQ(r.value2, 26.5);
  EXPECT_EQ(r.flag, 27);
  EXPECT_EQ(r.option1, 31);
  EXPECT_EQ(r.option2, 32);
  EXPECT_EQ(r.option3, 33);
  ASSERT_EQ(r.sampleCount, 1);
  EXPECT_EQ(values(r.series0, 1), (std::vector<double>{4.25}));
  EXPECT_EQ(r.series1, nullptr);
  EXPECT_EQ(values(r.series2, 1), (std::vector<double>{-4.25}));
  EXPECT_EQ(r.series3, nullptr);
}

TEST(WaveAnalyzDataxStatistics, StoresTheCurrentVersion) {
  CWaveAnalyzDataxStatisticsqv r;
  r.name = "Stat";
  r.factor = 0.5;
  r.index1 = 21;
  r.index2 = 22;
  r.count1 = 23;
  r.count2 = 24;
  r.value1 = 25.5;
  r.value2 = 26.5;
  r.flag = 27;
  r.option1 = 31;
  r.option2 = 32;
  r.option3 = 33;
  // One sample matches the one-element arrays below. series1 and series3 stay null and must be
  // written as a bare 0 mark.
  r.sampleCount = 1;
  r.series0 = series({4.25});
  r.series2 = series({-4.25});
  int result = 0;
  EXPECT_EQ(wrbytes::store(r, &result), currentFixture().b);
  EXPECT_EQ(result, 1);
}

TEST(WaveAnalyzDataxStatistics, RefusesOtherVersionsAndTags) {
  // Versions below and above the accepted one are both refused with a message. The last tag is the
  // right one plus a letter, so the match must cover the whole tag and not just its beginning.
  struct Case {
    std::u16string tag;
    int version;
    const char* message;
  } cases[] = {
      {u"WAVEANALYZDATASTATISTIC", 20190608, "Statistic file format error!"},
      {u"WAVEANALYZDATASTATISTIC", 20200101, "Statistic file format error!"},
      {u"WAVEANALYZDATASTATISTICS", 20190609, nullptr},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CWaveAnalyzDataxStatisticsqv r;
    fillOld(r);
    EXPECT_EQ(wrbytes::load(r, Bytes().str(c.tag).i32(c.version).append(body()).b), 0);
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), c.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
    // A refusal must come before anything is changed in the record, so the old values are still
    // there.
    expectOld(r);
  }
}

TEST(WaveAnalyzDataxStatistics, ASeriesCutShortIsAReadFailure) {
  testsupport::MessageBoxRecorder boxes;
  CWaveAnalyzDataxStatisticsqv r;
  // The bytes announce four samples. series0 is complete, but series1 has only one of its four
  // doubles before the data ends.
  Bytes b = Bytes().str(u"WAVEANALYZDATASTATISTIC").i32(20190609)
                .append(wrbytes::header(u"S", 1.0, 0, 0, 0, 0, 0.0, 0.0, 0))
                .i64(0).i64(0).i64(1).i64(4)
                .i32(1).f64(1.0).f64(2.0).f64(3.0).f64(4.0)
                .i32(1).f64(5.0);
  EXPECT_EQ(wrbytes::load(r, b.b), 0);
  EXPECT_EQ(boxes.last(), "Reading Statistic data error!");
  // A length the file cannot back is dropped with every series read so far.
  EXPECT_EQ(r.sampleCount, 0);
  // series0 was read in full, yet it goes too, so a failed load does not leave a record with some
  // of its series.
  EXPECT_EQ(r.series0, nullptr);
  EXPECT_EQ(r.series1, nullptr);
  EXPECT_EQ(r.option3, 1);
}
