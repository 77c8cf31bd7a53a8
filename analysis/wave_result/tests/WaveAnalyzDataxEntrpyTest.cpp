/*
 * Checks the entropy record: its parameters, its two optional sample series, and its archive form.
 * Both series share one sampleCount, and the record owns their arrays, so the tests cover deep
 * copies, cleaning and replacement by a load. A refused tag or version keeps the old content,
 * whereas a count that is found to be too large comes after the header has been read and leaves
 * the record changed. The fixture serves both directions, as load input and as expected store
 * output.
 */
#include "analysis/wave_result/WaveAnalyzDataxEntrpy.h"

#include "analysis/wave_result/tests/WaveResultBytes.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using wrbytes::Bytes;

namespace {

// A null series gives an empty vector, so a comparison with expected samples fails instead of
// reading through null.
std::vector<double> values(const double* p, long long n) { return p ? std::vector<double>(p, p + n) : std::vector<double>(); }

// Allocated with new[] because the record takes over the array and frees it.
double* series(std::initializer_list<double> v) {
  auto* p = new double[v.size()];
  std::copy(v.begin(), v.end(), p);
  return p;
}

void fillOld(CWaveAnalyzDataxEntrpyqv& r) {
  // Frees the present series first; overwriting the pointers below would leak them.
  r.cleanData();
  r.name = "Old";
  r.index2 = 91;
  r.flag = 97;
  r.disperseR = 0.9;
  r.standardDeviation = 9.0;
  r.option = 99;
  r.sampleCount = 3;
  // Both arrays must have exactly sampleCount elements, since one count serves the two.
  r.series0 = series({100, 101, 102});
  r.series1 = series({200, 201, 202});
}

void expectOld(const CWaveAnalyzDataxEntrpyqv& r) {
  EXPECT_EQ(r.name, "Old");
  EXPECT_EQ(r.index2, 91);
  EXPECT_EQ(r.disperseR, 0.9);
  EXPECT_EQ(r.standardDeviation, 9.0);
  EXPECT_EQ(r.option, 99);
  // Fatal, because the comparisons below read three samples from each array.
  ASSERT_EQ(r.sampleCount, 3);
  EXPECT_EQ(values(r.series0, 3), (std::vector<double>{100, 101, 102}));
  EXPECT_EQ(values(r.series1, 3), (std::vector<double>{200, 201, 202}));
}

// Standard deviation 1.5 stands before dispersion ratio 0.25; series0 absent, series1 present.
Bytes body() {
  // After the header come the two parameters, option 12 and length 2, then a presence flag for
  // each series. A flag of 0 is followed directly by the next flag, and a flag of 1 by the
  // samples.
  return wrbytes::header(u"Ent", 2.5, 3, 4, 5, 6, 7.5, 8.5, 9)
      .f64(1.5).f64(0.25).i64(12).i64(2)
      .i32(0)
      .i32(1).f64(-1.0).f64(-2.0);
}

Bytes currentFixture() { return Bytes().str(u"WAVEANALYSISDATAENTOPY").i32(20190609).append(body()); }

}  // namespace

TEST(WaveAnalyzDataxEntrpy, Defaults) {
  CWaveAnalyzDataxEntrpyqv r;
  EXPECT_EQ(r.name, "Wave analysis");
  EXPECT_EQ(r.index1, -1);
  // The defaults 0.2 and 1.0 differ, which lets a round trip reveal an exchange of the two
  // parameters.
  EXPECT_EQ(r.disperseR, 0.2);
  EXPECT_EQ(r.standardDeviation, 1.0);
  EXPECT_EQ(r.option, 0);
  EXPECT_EQ(r.sampleCount, 0);
  EXPECT_EQ(r.series0, nullptr);
  EXPECT_EQ(r.series1, nullptr);
}

TEST(WaveAnalyzDataxEntrpy, SeriesSelectionAndBounds) {
  CWaveAnalyzDataxEntrpyqv r;
  fillOld(r);
  struct Case {
    int series;
    // Only 1 selects series1; other numbers, negative ones included, fall back to series0.
    double* expected;
  } cases[] = {{0, r.series0}, {1, r.series1}, {2, r.series0}, {3, r.series0}, {7, r.series0}, {-1, r.series0}};
  for (const Case& c : cases) {
    double* v = nullptr;
    long long n = 0;
    EXPECT_EQ(r.getWad(c.series, v, n), 1);
    // The pointer is the record's own array and not a copy, so cleanData or a load makes it
    // invalid.
    EXPECT_EQ(v, c.expected) << c.series;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(r.getSelectV(c.series, 1), c.expected[1]) << c.series;
  }
  // Valid indexes run from 0 to sampleCount - 1. With three samples, -1 and 3 both give 0.0.
  EXPECT_EQ(r.getSelectV(1, -1), 0.0);
  EXPECT_EQ(r.getSelectV(1, 3), 0.0);
  EXPECT_EQ(r.cleanData(), 1);
  EXPECT_EQ(r.series1, nullptr);
  EXPECT_EQ(r.sampleCount, 0);
}

TEST(WaveAnalyzDataxEntrpy, CopiesOwnTheirSeries) {
  auto source = std::make_unique<CWaveAnalyzDataxEntrpyqv>();
  fillOld(*source);
  CWaveAnalyzDataxEntrpyqv copied(*source);
  CWaveAnalyzDataxEntrpyqv assigned;
  assigned = *source;
  EXPECT_NE(copied.series0, source->series0);
  EXPECT_NE(assigned.series1, source->series1);
  // From here on the copies can pass only if they hold arrays of their own.
  source.reset();
  expectOld(copied);
  expectOld(assigned);
  CWaveAnalyzDataxEntrpyqv& same = assigned;
  // Freeing the target's series before copying would destroy the source too.
  assigned = same;
  expectOld(assigned);
}

TEST(WaveAnalyzDataxEntrpy, LoadsTheCurrentVersion) {
  testsupport::MessageBoxRecorder boxes;
  CWaveAnalyzDataxEntrpyqv r;
  fillOld(r);
  ULONGLONG left = 1;
  ASSERT_EQ(wrbytes::load(r, currentFixture().b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(r.name, "Ent");
  EXPECT_EQ(r.factor, 2.5);
  EXPECT_EQ(r.index1, 3);
  EXPECT_EQ(r.index2, 4);
  EXPECT_EQ(r.count1, 5);
  EXPECT_EQ(r.count2, 6);
  EXPECT_EQ(r.value1, 7.5);
  EXPECT_EQ(r.value2, 8.5);
  EXPECT_EQ(r.flag, 9);
  EXPECT_EQ(r.standardDeviation, 1.5);
  EXPECT_EQ(r.disperseR, 0.25);
  EXPECT_EQ(r.option, 12);
  EXPECT_EQ(r.sampleCount, 2);
  // An absent series must clear the one from fillOld, even though the other series is loaded.
  EXPECT_EQ(r.series0, nullptr);
  EXPECT_EQ(values(r.series1, 2), (std::vector<double>{-1.0, -2.0}));
}

TEST(WaveAnalyzDataxEntrpy, StoresTheCurrentVersion) {
  CWaveAnalyzDataxEntrpyqv r;
  r.name = "Ent";
  r.factor = 2.5;
  r.index1 = 3;
  r.index2 = 4;
  r.count1 = 5;
  r.count2 = 6;
  r.value1 = 7.5;
  r.value2 = 8.5;
  r.flag = 9;
  r.standardDeviation = 1.5;
  r.disperseR = 0.25;
  r.option = 12;
  r.sampleCount = 2;
  // series0 stays null, so the store must write flag 0 for it although sampleCount is 2.
  r.series1 = series({-1.0, -2.0});
  int result = 0;
  EXPECT_EQ(wrbytes::store(r, &result), currentFixture().b);
  EXPECT_EQ(result, 1);
}

TEST(WaveAnalyzDataxEntrpy, DefaultParametersComeBackUnswapped) {
  CWaveAnalyzDataxEntrpyqv r;
  auto bytes = wrbytes::store(r);
  CWaveAnalyzDataxEntrpyqv back;
  // Prefilled with 0.9 and 9.0, so the values checked below must come from the bytes.
  fillOld(back);
  ASSERT_EQ(wrbytes::load(back, bytes), 1);
  EXPECT_EQ(back.disperseR, 0.2);
  EXPECT_EQ(back.standardDeviation, 1.0);
  EXPECT_EQ(back.series0, nullptr);
  EXPECT_EQ(back.sampleCount, 0);
}

// A negative length is read like 0: every presence flag is read, no series follows, and the
// record takes the length as stored.
TEST(WaveAnalyzDataxEntrpy, ANegativeLengthReadsEveryFlagAndNoSeries) {
  // Length -4 with both flags set to 1 and no sample data behind them.
  const Bytes bytes = Bytes().str(u"WAVEANALYSISDATAENTOPY").i32(20190609)
                          .append(wrbytes::header(u"", 1.0, 0, 0, 0, 0, 0.0, 0.0, 0))
                          .f64(1.0).f64(0.2).i64(0).i64(-4).i32(1).i32(1);
  testsupport::MessageBoxRecorder boxes;
  CWaveAnalyzDataxEntrpyqv r;
  fillOld(r);
  EXPECT_EQ(wrbytes::load(r, bytes.b), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(r.series0, nullptr);
  EXPECT_EQ(r.series1, nullptr);
  EXPECT_EQ(r.sampleCount, -4);
  // The null series has to be caught here, as the stored length is not a usable bound.
  EXPECT_EQ(r.getSelectV(0, 0), 0.0);
}

TEST(WaveAnalyzDataxEntrpy, RefusesOtherVersionsTagsAndOversizedCounts) {
  // The last case claims 1 << 50 samples but supplies one double. It differs from the others in
  // that its tag, version and header are valid.
  struct Case {
    Bytes bytes;
    const char* message;
    // True where the refusal comes before any field is replaced.
    bool keepsOld;
  } cases[] = {
      {Bytes().str(u"WAVEANALYSISDATAENTOPY").i32(20190608).append(body()), " entropy file format error!", true},
      {Bytes().str(u"WAVEANALYSISDATAENTOPY").i32(-1).append(body()), " entropy file format error!", true},
      {Bytes().str(u"WAVEANALYZDATAFREQUNCY").i32(20190609).append(body()), nullptr, true},
      {Bytes().str(u"WAVEANALYSISDATAENTOPY").i32(20190609)
           .append(wrbytes::header(u"", 1.0, 0, 0, 0, 0, 0.0, 0.0, 0))
           .f64(1.0).f64(0.2).i64(0).i64(1LL << 50).i32(1).f64(3.0),
       "Reading entropy data error!", false},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CWaveAnalyzDataxEntrpyqv r;
    fillOld(r);
    EXPECT_EQ(wrbytes::load(r, c.bytes.b), 0);
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), c.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
    if (c.keepsOld) {
      expectOld(r);
    } else {
      EXPECT_EQ(r.series0, nullptr);
      // The exact count after this failure is left open; only a negative one is ruled out.
      EXPECT_GE(r.sampleCount, 0);
    }
  }
}
