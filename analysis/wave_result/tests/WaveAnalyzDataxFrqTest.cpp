/*
 * Checks the frequency record, which owns four parallel series (real, imag, amplitude, phase)
 * under one sampleCount. checkInit sizes them together, addRealImag fills them from real and
 * imaginary input, and getWad and getSelectV read them back. Archive tests share one fixture for
 * both directions and then vary its tag, version, count and length. The remaining tests refuse
 * single allocations to show what each operation leaves behind: most keep the old record or empty
 * it, but a load keeps the series it had already read.
 */
#include "analysis/wave_result/WaveAnalyzDataxFrq.h"

#include "testsupport/AllocFailure.h"
#include "analysis/wave_result/tests/WaveResultBytes.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using wrbytes::Bytes;

namespace {

// A null series gives an empty vector, which keeps comparisons of absent series away from null
// reads.
std::vector<double> values(const double* p, long long n) { return p ? std::vector<double>(p, p + n) : std::vector<double>(); }

// A record with three samples in every series and header values unlike the fixture's.
void fillOld(CWaveAnalyzDataxFrqqv& r) {
  r.name = "Old";
  r.factor = 90.0;
  r.index1 = 91;
  r.index2 = 92;
  r.count1 = 93;
  r.count2 = 94;
  r.value1 = 95.0;
  r.value2 = 96.0;
  r.flag = 97;
  r.frqValue1 = 98.0;
  r.frqValue2 = 99.0;
  // Allocates the four series at once. ASSERT leaves only this helper on failure, before the loop
  // could write through null pointers.
  ASSERT_EQ(r.checkInit(3), 1);
  for (int i = 0; i < 3; ++i) {
    // Each series has its own hundred, so a swapped pair or a shifted index shows up in the value
    // itself.
    r.real[i] = 100 + i;
    r.imag[i] = 200 + i;
    r.amplitude[i] = 300 + i;
    r.phase[i] = 400 + i;
  }
}

void expectOld(const CWaveAnalyzDataxFrqqv& r) {
  EXPECT_EQ(r.name, "Old");
  EXPECT_EQ(r.factor, 90.0);
  EXPECT_EQ(r.flag, 97);
  EXPECT_EQ(r.frqValue2, 99.0);
  // Fatal, because the comparisons below read three elements.
  ASSERT_EQ(r.sampleCount, 3);
  EXPECT_EQ(values(r.real, 3), (std::vector<double>{100, 101, 102}));
  EXPECT_EQ(values(r.phase, 3), (std::vector<double>{400, 401, 402}));
}

// Two samples; real, imag and phase present, amplitude absent.
Bytes body() {
  // The two kind parameters and the length follow the header. The absent amplitude tests that its
  // flag of 0 takes up no sample bytes and that phase is still found at the right place.
  return wrbytes::header(u"Alpha", 2.5, 3, 4, 5, 6, 7.5, 8.5, 9)
      .f64(10.25).f64(11.5).i64(2)
      .i32(1).f64(1.0).f64(2.0)
      .i32(1).f64(3.0).f64(4.0)
      .i32(0)
      .i32(1).f64(5.0).f64(6.0);
}

Bytes currentFixture() { return Bytes().str(u"WAVEANALYZDATAFREQUNCY").i32(20190609).append(body()); }

}  // namespace

TEST(WaveAnalyzDataxFrq, DefaultsAndReset) {
  CWaveAnalyzDataxFrqqv r;
  EXPECT_EQ(r.name, "Wave analysis");
  EXPECT_EQ(r.factor, 1.0);
  EXPECT_EQ(r.index1, -1);
  EXPECT_EQ(r.index2, -1);
  EXPECT_EQ(r.count1, 0);
  EXPECT_EQ(r.count2, 0);
  EXPECT_EQ(r.value1, 0.0);
  EXPECT_EQ(r.value2, 0.0);
  EXPECT_EQ(r.flag, 0);
  EXPECT_EQ(r.frqValue1, 0.0);
  EXPECT_EQ(r.frqValue2, 0.0);
  EXPECT_EQ(r.sampleCount, 0);
  EXPECT_EQ(r.real, nullptr);
  EXPECT_EQ(r.imag, nullptr);
  EXPECT_EQ(r.amplitude, nullptr);
  EXPECT_EQ(r.phase, nullptr);

  fillOld(r);
  EXPECT_EQ(r.reset(), 1);
  // The name becomes empty here; it does not return to the constructor's "Wave analysis".
  EXPECT_EQ(r.name, "");
  EXPECT_EQ(r.factor, 1.0);
  EXPECT_EQ(r.index1, -1);
  EXPECT_EQ(r.index2, -1);
  EXPECT_EQ(r.count1, 0);
  EXPECT_EQ(r.count2, 0);
  EXPECT_EQ(r.flag, 0);
  // value1, value2, the kind parameters and the series are not part of the reset.
  EXPECT_EQ(r.value1, 95.0);
  EXPECT_EQ(r.value2, 96.0);
  EXPECT_EQ(r.frqValue1, 98.0);
  EXPECT_EQ(values(r.real, r.sampleCount), (std::vector<double>{100, 101, 102}));
}

TEST(WaveAnalyzDataxFrq, CheckInitKeepsValuesOnlyForTheSameLength) {
  CWaveAnalyzDataxFrqqv r;
  fillOld(r);
  // The same length must keep the arrays themselves, so pointers taken earlier stay valid. A
  // different length gives no such promise.
  double* before = r.real;
  EXPECT_EQ(r.checkInit(3), 1);
  EXPECT_EQ(r.real, before);
  EXPECT_EQ(values(r.imag, 3), (std::vector<double>{200, 201, 202}));

  EXPECT_EQ(r.checkInit(5), 1);
  EXPECT_EQ(r.sampleCount, 5);
  // A new length must leave all four series allocated, since callers write to them straight after
  // checkInit.
  for (double* s : {r.real, r.imag, r.amplitude, r.phase}) EXPECT_NE(s, nullptr);

  // Lengths no archive can hold, and negative ones, fail and leave the record empty.
  for (long long n : {-1LL, wad::kSampleLimit, 1LL << 62}) {
    // Filled again for each length, so that the empty state can only come from the failed call.
    fillOld(r);
    EXPECT_EQ(r.checkInit(n), 0) << n;
    EXPECT_EQ(r.sampleCount, 0);
    EXPECT_EQ(r.real, nullptr);
    EXPECT_EQ(r.phase, nullptr);
  }
  // Zero is a valid length: the call succeeds, but the series stay null.
  EXPECT_EQ(r.checkInit(0), 1);
  EXPECT_EQ(r.real, nullptr);

  // Cleaning a record that is already empty succeeds too.
  EXPECT_EQ(r.cleanData(), 1);
  EXPECT_EQ(r.sampleCount, 0);
}

TEST(WaveAnalyzDataxFrq, AddRealImagDerivesAmplitudeAndPhase) {
  CWaveAnalyzDataxFrqqv r;
  // The points (3, 4), (0, -2) and (-1, 0) cover a general angle, the negative imaginary axis and
  // the negative real axis.
  const double re[] = {3.0, 0.0, -1.0};
  const double im[] = {4.0, -2.0, 0.0};
  ASSERT_EQ(r.addRealImag(re, im, 3, 7, 8), 1);
  EXPECT_EQ(r.sampleCount, 3);
  EXPECT_EQ(values(r.real, 3), (std::vector<double>{3.0, 0.0, -1.0}));
  EXPECT_EQ(values(r.imag, 3), (std::vector<double>{4.0, -2.0, 0.0}));
  // Amplitude is the length of the point: sqrt(3 * 3 + 4 * 4) = 5, then 2 and 1.
  EXPECT_EQ(values(r.amplitude, 3), (std::vector<double>{5.0, 2.0, 1.0}));
  EXPECT_DOUBLE_EQ(r.phase[0], std::atan2(4.0, 3.0));
  // A plain imag / real would divide by zero here; atan2(-2, 0) gives -pi/2.
  EXPECT_DOUBLE_EQ(r.phase[1], -M_PI / 2);
  // The quadrant matters: atan2(0, -1) is pi, while the arctangent of the quotient would be 0.
  EXPECT_DOUBLE_EQ(r.phase[2], M_PI);
}

TEST(WaveAnalyzDataxFrq, AddRealImagRefusesBadInputAndKeepsTheSeries) {
  // One element is enough, because the call must refuse the bad lengths before it reads any input.
  const double re[] = {1.0};
  struct Case {
    const double* real;
    const double* imag;
    long long n;
  } cases[] = {{nullptr, re, 1}, {re, nullptr, 1}, {re, re, 0}, {re, re, -3}, {re, re, wad::kSampleLimit}};
  for (const Case& c : cases) {
    CWaveAnalyzDataxFrqqv r;
    fillOld(r);
    EXPECT_EQ(r.addRealImag(c.real, c.imag, c.n, 0, 0), 0) << c.n;
    // Unlike checkInit, which empties the record on a bad length, a refused addRealImag leaves the
    // old samples.
    expectOld(r);
  }
}

// The input may be the record's own series, also when the length changes.
TEST(WaveAnalyzDataxFrq, AddRealImagFromItsOwnSeries) {
  CWaveAnalyzDataxFrqqv r;
  fillOld(r);
  // Real and imaginary parts are passed crosswise and the length drops from 3 to 2. The old arrays
  // must therefore stay alive, and unchanged, until both inputs have been read.
  ASSERT_EQ(r.addRealImag(r.imag, r.real, 2, 0, 0), 1);
  EXPECT_EQ(r.sampleCount, 2);
  EXPECT_EQ(values(r.real, 2), (std::vector<double>{200, 201}));
  EXPECT_EQ(values(r.imag, 2), (std::vector<double>{100, 101}));
}

TEST(WaveAnalyzDataxFrq, SeriesSelectionAndBounds) {
  CWaveAnalyzDataxFrqqv r;
  fillOld(r);
  struct Case {
    int series;
    // Only 0, 1 and 3 select another series; 2 and the numbers out of range give amplitude.
    double* expected;
  } cases[] = {{0, r.real}, {1, r.imag}, {2, r.amplitude}, {3, r.phase}, {4, r.amplitude}, {-1, r.amplitude}};
  for (const Case& c : cases) {
    double* v = nullptr;
    // Starts at -9 so that the count must have been written by getWad.
    long long n = -9;
    EXPECT_EQ(r.getWad(c.series, v, n), 1);
    EXPECT_EQ(v, c.expected) << c.series;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(r.getSelectV(c.series, 2), c.expected[2]) << c.series;
  }
  // With three samples the valid indexes are 0 to 2; -1 and 3 give 0.0 instead of reading outside
  // the array.
  EXPECT_EQ(r.getSelectV(0, -1), 0.0);
  EXPECT_EQ(r.getSelectV(0, 3), 0.0);

  CWaveAnalyzDataxFrqqv empty;
  // Starts as a valid pointer, so null afterwards proves that getWad overwrote it.
  double* v = r.real;
  long long n = -9;
  // An empty record still returns 1; callers have to look at the pointer or the count to see that
  // there is nothing to read.
  EXPECT_EQ(empty.getWad(1, v, n), 1);
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(empty.getSelectV(1, 0), 0.0);
}

TEST(WaveAnalyzDataxFrq, CopiesOwnTheirSeries) {
  auto source = std::make_unique<CWaveAnalyzDataxFrqqv>();
  fillOld(*source);
  CWaveAnalyzDataxFrqqv copied(*source);
  CWaveAnalyzDataxFrqqv assigned;
  // Starts with seven samples, so the assignment must replace both the arrays and the count.
  ASSERT_EQ(assigned.checkInit(7), 1);
  assigned = *source;
  for (CWaveAnalyzDataxFrqqv* c : {&copied, &assigned}) {
    EXPECT_NE(c->real, source->real);
    EXPECT_NE(c->phase, source->phase);
  }
  source->real[0] = -1.0;
  source.reset();  // the copies must not depend on the source's arrays
  expectOld(copied);
  expectOld(assigned);

  CWaveAnalyzDataxFrqqv& same = copied;
  // The record is both source and target, so its arrays may not be released before they are
  // copied.
  copied = same;
  expectOld(copied);
}

TEST(WaveAnalyzDataxFrq, LoadsTheCurrentVersion) {
  testsupport::MessageBoxRecorder boxes;
  CWaveAnalyzDataxFrqqv r;
  // Prefilled, so each value checked below must have come from the fixture.
  fillOld(r);
  ULONGLONG left = 1;
  ASSERT_EQ(wrbytes::load(r, currentFixture().b, &left), 1);
  // Nothing left over means that the absent amplitude was skipped without losing the position.
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(r.name, "Alpha");
  EXPECT_EQ(r.factor, 2.5);
  EXPECT_EQ(r.index1, 3);
  EXPECT_EQ(r.index2, 4);
  EXPECT_EQ(r.count1, 5);
  EXPECT_EQ(r.count2, 6);
  EXPECT_EQ(r.value1, 7.5);
  EXPECT_EQ(r.value2, 8.5);
  EXPECT_EQ(r.flag, 9);
  EXPECT_EQ(r.frqValue1, 10.25);
  EXPECT_EQ(r.frqValue2, 11.5);
  EXPECT_EQ(r.sampleCount, 2);
  EXPECT_EQ(values(r.real, 2), (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(values(r.imag, 2), (std::vector<double>{3.0, 4.0}));
  // The old amplitude had three samples; keeping it would leave a series that does not match the
  // new length 2.
  EXPECT_EQ(r.amplitude, nullptr);
  EXPECT_EQ(values(r.phase, 2), (std::vector<double>{5.0, 6.0}));
}

TEST(WaveAnalyzDataxFrq, StoresTheCurrentVersion) {
  CWaveAnalyzDataxFrqqv r;
  r.name = "Alpha";
  r.factor = 2.5;
  r.index1 = 3;
  r.index2 = 4;
  r.count1 = 5;
  r.count2 = 6;
  r.value1 = 7.5;
  r.value2 = 8.5;
  r.flag = 9;
  r.frqValue1 = 10.25;
  r.frqValue2 = 11.5;
  ASSERT_EQ(r.checkInit(2), 1);
  // checkInit allocates all four series, so amplitude is freed by hand to match the fixture. It
  // must be set to null as well: the store would otherwise read a freed array and the destructor
  // would free it again.
  delete[] r.amplitude;
  r.amplitude = nullptr;
  r.real[0] = 1.0, r.real[1] = 2.0;
  r.imag[0] = 3.0, r.imag[1] = 4.0;
  r.phase[0] = 5.0, r.phase[1] = 6.0;
  int result = 0;
  EXPECT_EQ(wrbytes::store(r, &result), currentFixture().b);
  EXPECT_EQ(result, 1);
}

TEST(WaveAnalyzDataxFrq, SeriesWithoutSamplesAreStoredAsAbsent) {
  CWaveAnalyzDataxFrqqv r;
  // A record on which checkInit was never called has length 0 and null series, and writes four
  // flags of 0.
  auto bytes = wrbytes::store(r);
  Bytes expected = Bytes()
                       .str(u"WAVEANALYZDATAFREQUNCY")
                       .i32(20190609)
                       .append(wrbytes::header(u"Wave analysis", 1.0, -1, -1, 0, 0, 0.0, 0.0, 0))
                       .f64(0.0).f64(0.0).i64(0)
                       .i32(0).i32(0).i32(0).i32(0);
  EXPECT_EQ(bytes, expected.b);

  CWaveAnalyzDataxFrqqv back;
  // Loading an empty record has to clear the three samples held here.
  fillOld(back);
  ASSERT_EQ(wrbytes::load(back, bytes), 1);
  EXPECT_EQ(back.sampleCount, 0);
  EXPECT_EQ(back.real, nullptr);
  EXPECT_EQ(back.phase, nullptr);
}

// The record reads one version; other versions and other tags leave what it holds.
TEST(WaveAnalyzDataxFrq, RefusesOtherVersionsAndTags) {
  // The cases lie just below and just above the accepted version, then 0, a sibling record's tag
  // and an empty tag.
  struct Case {
    std::u16string tag;
    int version;
    const char* message;
  } cases[] = {
      {u"WAVEANALYZDATAFREQUNCY", 20190608, "Frequency file format error!"},
      {u"WAVEANALYZDATAFREQUNCY", 20190610, "Frequency file format error!"},
      {u"WAVEANALYZDATAFREQUNCY", 0, "Frequency file format error!"},
      {u"WAVEANALYZDATAFHILBERT", 20190609, nullptr},
      {u"", 20190609, nullptr},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CWaveAnalyzDataxFrqqv r;
    fillOld(r);
    EXPECT_EQ(wrbytes::load(r, Bytes().str(c.tag).i32(c.version).append(body()).b), 0);
    // A wrong version brings one message box. A foreign tag brings none, so the caller learns of
    // it only from the return value.
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), c.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
    expectOld(r);
  }
}

// A series count that the rest of the file cannot hold is refused before any allocation.
TEST(WaveAnalyzDataxFrq, RefusesSeriesCountsTheFileCannotHold) {
  // The flag is followed by 16 bytes. Even 3 samples would need 3 * 8 = 24, so the smallest case
  // misses by a single value.
  for (long long count : {3LL, 1LL << 40, wad::kSampleLimit}) {
    testsupport::MessageBoxRecorder boxes;
    CWaveAnalyzDataxFrqqv r;
    Bytes b = Bytes()
                  .str(u"WAVEANALYZDATAFREQUNCY")
                  .i32(20190609)
                  .append(wrbytes::header(u"A", 1.0, 0, 0, 0, 0, 0.0, 0.0, 0))
                  .f64(0.0).f64(0.0).i64(count)
                  .i32(1).f64(1.0).f64(2.0);
    EXPECT_EQ(wrbytes::load(r, b.b), 0) << count;
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), "Reading frequency data error!");
    // The refusal also resets the count, so no length remains without a series behind it.
    EXPECT_EQ(r.real, nullptr);
    EXPECT_EQ(r.sampleCount, 0);
  }
}

// Data that ends inside a value throws; data that ends inside a series block is refused
// by the count check with the read-failure message.
TEST(WaveAnalyzDataxFrq, DataCutShort) {
  const Bytes full = currentFixture();
  struct Case {
    // The fixture ends with the phase block: a 4-byte flag and two doubles, 20 bytes in all.
    // Keeping size - 20 cuts the flag itself, which throws. Keeping size - 1 or size - 16 leaves
    // the flag readable but only 15 or 0 of the 16 sample bytes.
    size_t keep;
    bool throws;
  } cases[] = {{40, true}, {full.b.size() - 20, true}, {full.b.size() - 1, false}, {full.b.size() - 16, false}};
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CWaveAnalyzDataxFrqqv r;
    if (c.throws) {
      EXPECT_THROW(wrbytes::load(r, full.cut(c.keep).b), CArchiveException) << c.keep;
    } else {
      EXPECT_EQ(wrbytes::load(r, full.cut(c.keep).b), 0) << c.keep;
      EXPECT_EQ(boxes.last(), "Reading frequency data error!");
      EXPECT_EQ(r.sampleCount, 0);
      // real and imag had been read completely by then; the refusal releases them too.
      EXPECT_EQ(r.imag, nullptr);
      EXPECT_EQ(r.phase, nullptr);
    }
  }
}

// Every operation that allocates reports a lack of memory with 0 and leaves no half-made
// series behind.
TEST(WaveAnalyzDataxFrq, RunningOutOfMemory) {
  {
    CWaveAnalyzDataxFrqqv r;
    // The argument counts the allocations that succeed before one fails. Two series already exist
    // at that point and have to be released again.
    allocfail::FailNothrowAllocation refuse(2);  // the third series
    EXPECT_EQ(r.checkInit(4), 0);
    EXPECT_TRUE(refuse.happened());
    EXPECT_EQ(r.sampleCount, 0);
    EXPECT_EQ(r.real, nullptr);
    EXPECT_EQ(r.imag, nullptr);
  }
  {
    CWaveAnalyzDataxFrqqv r;
    fillOld(r);
    const double re[] = {1.0, 2.0};
    // Set up after fillOld, so the allocations made there are not counted.
    allocfail::FailNothrowAllocation refuse(1);
    EXPECT_EQ(r.addRealImag(re, re, 2, 0, 0), 0);
    EXPECT_TRUE(refuse.happened());
    // This holds only if the new arrays are all obtained before the old ones are given up.
    expectOld(r);
  }
  {
    CWaveAnalyzDataxFrqqv source;
    fillOld(source);
    CWaveAnalyzDataxFrqqv target;
    target.name = "Target";
    ASSERT_EQ(target.checkInit(1), 1);
    target.real[0] = 5.0;
    // Three of the four copies succeed and must be dropped without a trace in the target.
    allocfail::FailNothrowAllocation refuse(3);  // the last series of the copy
    EXPECT_EQ(target.copyFrom(source), 0);
    EXPECT_TRUE(refuse.happened());
    // Header fields may be copied only once the series are complete; otherwise the target would
    // carry the source's name over its own samples.
    EXPECT_EQ(target.name, "Target");
    ASSERT_EQ(target.sampleCount, 1);
    EXPECT_EQ(target.real[0], 5.0);
  }
  {
    CWaveAnalyzDataxFrqqv source;
    fillOld(source);
    allocfail::FailNothrowAllocation refuse(0);
    CWaveAnalyzDataxFrqqv copied(source);
    // A constructor has no return value to report the failure. The copy takes the header but has
    // count 0 and no series, so callers can notice the loss only by comparing sampleCount with the
    // source.
    EXPECT_EQ(copied.name, "Old");
    EXPECT_EQ(copied.sampleCount, 0);
    EXPECT_EQ(copied.real, nullptr);
  }
  {
    testsupport::MessageBoxRecorder boxes;
    CWaveAnalyzDataxFrqqv r;
    allocfail::FailNothrowAllocation refuse(1);  // the imaginary part
    EXPECT_EQ(wrbytes::load(r, currentFixture().b), 0);
    // The failed allocation reports itself first, then the load adds its general message, hence
    // two boxes in this order.
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.texts()[0], "Has enough memory?");
    EXPECT_EQ(boxes.texts()[1], "Reading frequency data error!");
    // The series read before the failure stays in the record, unlike after a refused count, which
    // empties it. A caller that gets 0 must not take the record as either complete or empty.
    EXPECT_EQ(values(r.real, 2), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(r.imag, nullptr);
  }
}
