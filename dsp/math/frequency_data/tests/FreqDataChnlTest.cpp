/*
 * Exercises a channel's spectrum in memory and as an archive record. The helpers build one small
 * object, the same object as hand-written bytes, and an already filled object to load or assign
 * over. The first group of tests covers the arithmetic, array sizing, part selection, backup,
 * latency and copying. The archive group compares loading and storing with the hand-written bytes,
 * then feeds in wrong headers, damaged bodies and oversized counts. Most comparisons go through
 * expectSameFields, which also tells an absent array from an empty one.
 */
#include "dsp/math/frequency_data/FreqDataChnl.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Tag (marker, length, 14 UTF-16 units) and version.
constexpr size_t kHeaderBytes = 4 + 28 + 4;

using Bytes = testsupport::Bytes;

// A null array gives an empty vector, whatever n is, so absent arrays can be compared without
// reading through the pointer.
std::vector<double> values(const double* p, INT64 n) {
  if (!p) return {};
  return std::vector<double>(p, p + n);
}

// Fills arrays of n points with values that differ per array and per point.
void fill(CFreqDataChnl& d, INT64 n, double base) {
  // ASSERT_EQ returns from this helper alone, so the calling test goes on after a failure here.
  // With base 1 and n = 3 the arrays become 1..3, 11..13, 21..23 and 31..33.
  ASSERT_EQ(d.checkInit(n), 1);
  for (INT64 i = 0; i < n; ++i) {
    d.m_real[i] = base + i;
    d.m_imag[i] = base + 10 + i;
    d.m_magnitude[i] = base + 20 + i;
    d.m_angle[i] = base + 30 + i;
  }
}

// Compares two objects field by field, with exact equality for the doubles. Each array is read
// with its own object's count, so a count that does not match its array would make this read out
// of bounds.
void expectSameFields(const CFreqDataChnl& a, const CFreqDataChnl& b) {
  EXPECT_EQ(a.m_name, b.m_name);
  EXPECT_EQ(a.m_nFreq, b.m_nFreq);
  EXPECT_EQ(values(a.m_real, a.m_nFreq), values(b.m_real, b.m_nFreq));
  EXPECT_EQ(values(a.m_imag, a.m_nFreq), values(b.m_imag, b.m_nFreq));
  EXPECT_EQ(values(a.m_magnitude, a.m_nFreq), values(b.m_magnitude, b.m_nFreq));
  EXPECT_EQ(values(a.m_angle, a.m_nFreq), values(b.m_angle, b.m_nFreq));
  EXPECT_EQ(a.m_nBk, b.m_nBk);
  EXPECT_EQ(values(a.m_bkReal, a.m_nBk), values(b.m_bkReal, b.m_nBk));
  EXPECT_EQ(values(a.m_bkImag, a.m_nBk), values(b.m_bkImag, b.m_nBk));
  EXPECT_EQ(values(a.m_bkMagnitude, a.m_nBk), values(b.m_bkMagnitude, b.m_nBk));
  EXPECT_EQ(values(a.m_bkAngle, a.m_nBk), values(b.m_bkAngle, b.m_nBk));
  // values() turns both a null pointer and a zero-length array into an empty vector, so the
  // presence of each array is compared separately.
  for (const auto& [pa, pb] : {std::pair{a.m_real, b.m_real}, {a.m_imag, b.m_imag}, {a.m_magnitude, b.m_magnitude},
                               {a.m_angle, b.m_angle}, {a.m_bkReal, b.m_bkReal}, {a.m_bkImag, b.m_bkImag},
                               {a.m_bkMagnitude, b.m_bkMagnitude}, {a.m_bkAngle, b.m_bkAngle}})
    EXPECT_EQ(pa == nullptr, pb == nullptr);
  EXPECT_EQ(a.m_freqMax, b.m_freqMax);
  EXPECT_EQ(a.m_freqStep, b.m_freqStep);
  EXPECT_EQ(a.m_freqMin, b.m_freqMin);
  EXPECT_EQ(a.m_text, b.m_text);
  EXPECT_EQ(a.m_defaultPart, b.m_defaultPart);
  EXPECT_EQ(a.m_kind, b.m_kind);
  EXPECT_EQ(a.m_label, b.m_label);
  EXPECT_EQ(a.m_sampleRate, b.m_sampleRate);
  EXPECT_EQ(a.m_preTrigPts, b.m_preTrigPts);
  EXPECT_EQ(a.m_halfPts, b.m_halfPts);
  EXPECT_EQ(a.m_fftPts, b.m_fftPts);
  EXPECT_EQ(a.m_firstSample, b.m_firstSample);
  EXPECT_EQ(a.m_lastSample, b.m_lastSample);
}

// An object with two data points (magnitude absent) and one backup point (backup imaginary and
// angle absent), every value distinct.
CFreqDataChnlqv fixtureObject() {
  // m_defaultPart and m_kind are left at their defaults because the archive record does not hold
  // them. The absent arrays stay null, which gives the record both kinds of presence flag.
  CFreqDataChnlqv d;
  d.m_name = "MLC11";
  d.m_nFreq = 2;
  d.m_real = new double[2]{1.5, -2.5};
  d.m_imag = new double[2]{3.25, 4.75};
  d.m_angle = new double[2]{0.125, -0.375};
  d.m_nBk = 1;
  d.m_bkReal = new double[1]{7.5};
  d.m_bkMagnitude = new double[1]{9.0};
  d.m_freqMax = 300;
  d.m_freqStep = 0.5;
  d.m_freqMin = 0.25;
  d.m_text = "note";
  d.m_label = "lbl";
  d.m_sampleRate = 600;
  d.m_preTrigPts = 11;
  d.m_halfPts = 12;
  d.m_fftPts = 24;
  d.m_firstSample = 13;
  d.m_lastSample = 37;
  return d;
}

// The record of fixtureObject() written out by hand, so loading and storing are each checked
// against fixed bytes and not just against each other. Each block is a 64-bit count followed by
// four arrays, and each array is a 32-bit flag followed by its values if the flag is 1. The three
// zero flags stand for the magnitude, the backup imaginary part and the backup angle.
std::vector<BYTE> fixtureBytes() {
  return Bytes()
      .str("FREQUNCYDATAQV").i32(20210115)
      .str("MLC11").i64(2)
      .i32(1).f64(1.5).f64(-2.5)
      .i32(1).f64(3.25).f64(4.75)
      .i32(0)
      .i32(1).f64(0.125).f64(-0.375)
      .i64(1)
      .i32(1).f64(7.5)
      .i32(0)
      .i32(1).f64(9.0)
      .i32(0)
      .f64(300).f64(0.5).f64(0.25)
      .str("note").str("lbl")
      .f64(600).i64(11).i64(12).i64(24).i64(13).i64(37)
      .b;
}

// Stores d into memory and returns the bytes. The return value of serialize goes to result when
// the caller asks for it, so a refused store can be examined together with the bytes it had
// already written.
std::vector<BYTE> store(CFreqDataChnl09File& d, int* result = nullptr) {
  CMemFile f;
  CArchive ar(&f, CArchive::store);
  const int r = d.serialize(ar);
  if (result) *result = r;
  // Closing flushes the archive's buffer into the memory file; reading the data before that could
  // miss the end of the record.
  ar.Close();
  return f.GetData();
}

// Returns what serialize returns and lets its exceptions through, so a test can tell a refused
// header (0) from a damaged body (CArchiveException).
int load(CFreqDataChnl09File& d, const std::vector<BYTE>& bytes) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  return d.serialize(ar);
}

// A loaded-into object that already holds arrays of another size and other scalars.
CFreqDataChnlqv occupied() {
  // The scalars differ from both the defaults and fixtureObject(), and the arrays hold 5 points
  // instead of 2 and 1. A field that a load or an assignment skips therefore shows up as a
  // difference.
  CFreqDataChnlqv d;
  fill(d, 5, 100);
  // Gives the backup set 5 points as well, so stale backup arrays would be noticed too.
  d.backupData();
  d.m_name = "old";
  d.m_freqMax = -1;
  d.m_freqStep = -2;
  d.m_freqMin = -3;
  d.m_text = "old text";
  d.m_label = "old label";
  d.m_defaultPart = 3;
  d.m_kind = 2;
  d.m_sampleRate = 2000;
  d.m_preTrigPts = 501;
  d.m_halfPts = 502;
  d.m_fftPts = 503;
  d.m_firstSample = 504;
  d.m_lastSample = 505;
  return d;
}

}  // namespace

// Some defaults are easy to get wrong: the text is a single space and not empty, the sample rate
// is 1.0 and not 0, and the default part is 2. NewObjectStoresEmptyBlocksAndDefaults expects the
// same values in the record.
TEST(CFreqDataChnl, NewObjectDefaults) {
  const CFreqDataChnlqv d;
  EXPECT_EQ(d.m_name, "Freq");
  EXPECT_EQ(d.m_nFreq, 0);
  EXPECT_EQ(d.m_nBk, 0);
  for (const double* p : {d.m_real, d.m_imag, d.m_magnitude, d.m_angle, d.m_bkReal, d.m_bkImag, d.m_bkMagnitude,
                          d.m_bkAngle})
    EXPECT_EQ(p, nullptr);
  EXPECT_EQ(d.m_freqMax, 0);
  EXPECT_EQ(d.m_freqStep, 0);
  EXPECT_EQ(d.m_freqMin, 0);
  EXPECT_EQ(d.m_text, " ");
  EXPECT_EQ(d.m_defaultPart, 2);
  EXPECT_EQ(d.m_kind, 0);
  EXPECT_EQ(d.m_label, "None");
  EXPECT_EQ(d.m_sampleRate, 1.0);
  EXPECT_EQ(d.m_preTrigPts, 0);
  EXPECT_EQ(d.m_halfPts, 0);
  EXPECT_EQ(d.m_fftPts, 0);
  EXPECT_EQ(d.m_firstSample, 0);
  EXPECT_EQ(d.m_lastSample, 0);
}

TEST(CFreqDataChnl, SetRealImagFormsMagnitudeAndAngle) {
  CFreqDataChnl d;
  double re[] = {3, -1, 0};
  double im[] = {4, 0, -2};
  // The points are 3+4i, -1 and -2i. Their magnitudes are 5, 1 and 2, and their angles are
  // atan2(4, 3), pi and -pi/2, which covers an ordinary point and two on the axes.
  ASSERT_EQ(d.setRealImag(re, im, 3, 7, 9), 1);
  EXPECT_EQ(d.m_nFreq, 3);
  EXPECT_EQ(values(d.m_real, 3), (std::vector<double>{3, -1, 0}));
  EXPECT_EQ(values(d.m_imag, 3), (std::vector<double>{4, 0, -2}));
  EXPECT_EQ(values(d.m_magnitude, 3), (std::vector<double>{5, 1, 2}));
  EXPECT_DOUBLE_EQ(d.m_angle[0], std::atan2(4.0, 3.0));
  EXPECT_DOUBLE_EQ(d.m_angle[1], M_PI);
  EXPECT_DOUBLE_EQ(d.m_angle[2], -M_PI / 2);
}

TEST(CFreqDataChnl, SetAndAddRefuseMissingInputOrCount) {
  double v[] = {1};
  // Both methods have the same signature, so one loop over member pointers checks the same
  // refusals for each.
  for (auto op : {&CFreqDataChnl::setRealImag, &CFreqDataChnl::addRealImag}) {
    CFreqDataChnl d;
    EXPECT_EQ((d.*op)(nullptr, v, 1, 0, 0), 0);
    EXPECT_EQ((d.*op)(v, nullptr, 1, 0, 0), 0);
    EXPECT_EQ((d.*op)(v, v, 0, 0, 0), 0);
    EXPECT_EQ((d.*op)(v, v, -3, 0, 0), 0);
    // A refused call must not size anything: the fresh object still has no points and no arrays.
    EXPECT_EQ(d.m_nFreq, 0);
    EXPECT_EQ(d.m_real, nullptr);
  }
}

TEST(CFreqDataChnl, AddRealImagAccumulatesUntilTheCountChanges) {
  CFreqDataChnl d;
  double re[] = {3, 0};
  double im[] = {4, 1};
  // The first call meets an object without arrays, so it has to create them as zeros before
  // adding.
  ASSERT_EQ(d.addRealImag(re, im, 2, 0, 0), 1);
  ASSERT_EQ(d.addRealImag(re, im, 2, 0, 0), 1);
  // Two additions of 3+4i give 6+8i with magnitude 10, and two of 0+1i give 0+2i with magnitude 2.
  // Here the summed magnitudes would be the same; the next test uses points whose phases cannot
  // simply be added.
  EXPECT_EQ(values(d.m_real, 2), (std::vector<double>{6, 0}));
  EXPECT_EQ(values(d.m_imag, 2), (std::vector<double>{8, 2}));
  EXPECT_EQ(values(d.m_magnitude, 2), (std::vector<double>{10, 2}));
  // The angle is the phase of the summed complex values.
  EXPECT_DOUBLE_EQ(d.m_angle[0], std::atan2(4.0, 3.0));
  EXPECT_DOUBLE_EQ(d.m_angle[1], M_PI / 2);

  // One point: the old two-point sums are gone, the sum starts from zero.
  double re1[] = {-1};
  double im1[] = {0};
  // A count of 1 after 2 resizes the arrays. If the old sums were kept, the first real value would
  // be 6 - 1 = 5 instead of -1.
  ASSERT_EQ(d.addRealImag(re1, im1, 1, 0, 0), 1);
  EXPECT_EQ(d.m_nFreq, 1);
  EXPECT_EQ(d.m_real[0], -1);
  EXPECT_EQ(d.m_imag[0], 0);
  EXPECT_EQ(d.m_magnitude[0], 1);
  EXPECT_DOUBLE_EQ(d.m_angle[0], M_PI);
}

TEST(CFreqDataChnl, AddedAnglesAreThePhaseOfTheSumNotTheSumOfPhases) {
  // Two values just above and below the negative real axis: phases near +pi and -pi, whose
  // arithmetic sum would be 0. Their sum lies on the negative axis, phase pi.
  CFreqDataChnl d;
  // The imaginary parts 1e-9 and -1e-9 cancel to +0, so atan2(+0, -2) is +pi; a negative zero
  // would give -pi. At the second point the phases pi/4 and 3pi/4 would add up to pi, while the
  // sum 0+2i has phase pi/2.
  double re1[] = {-1, 1}, im1[] = {1e-9, 1};
  double re2[] = {-1, -1}, im2[] = {-1e-9, 1};
  ASSERT_EQ(d.addRealImag(re1, im1, 2, 0, 0), 1);
  ASSERT_EQ(d.addRealImag(re2, im2, 2, 0, 0), 1);
  EXPECT_DOUBLE_EQ(d.m_angle[0], M_PI);
  EXPECT_DOUBLE_EQ(d.m_angle[1], M_PI / 2);  // (1, 1) + (-1, 1) = (0, 2)
  EXPECT_DOUBLE_EQ(d.m_magnitude[0], 2.0);
}

TEST(CFreqDataChnl, CheckInitKeepsValuesOfAnUnchangedSize) {
  CFreqDataChnl d;
  fill(d, 3, 1);
  // The address is kept to show that an unchanged size reuses the array and does not just refill a
  // new one.
  double* real = d.m_real;
  ASSERT_EQ(d.checkInit(3), 1);
  EXPECT_EQ(d.m_real, real);
  EXPECT_EQ(values(d.m_angle, 3), (std::vector<double>{31, 32, 33}));

  // A missing array of an unchanged size is added with zeros.
  delete[] d.m_imag;
  // The pointer must be nulled after the delete, since null is what marks an array as missing.
  d.m_imag = nullptr;
  ASSERT_EQ(d.checkInit(3), 1);
  EXPECT_EQ(values(d.m_imag, 3), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(values(d.m_real, 3), (std::vector<double>{1, 2, 3}));

  // Shrinking does not keep the first two old values: any new size starts from zeros.
  ASSERT_EQ(d.checkInit(2), 1);
  EXPECT_EQ(d.m_nFreq, 2);
  EXPECT_EQ(values(d.m_real, 2), (std::vector<double>{0, 0}));
  EXPECT_EQ(values(d.m_magnitude, 2), (std::vector<double>{0, 0}));
}

// The counts cover zero, a negative value, 2^45 points (2^48 bytes of doubles) and a count whose
// byte size does not fit in 64 bits. -1 is not among them because checkInitBk gives it a meaning
// of its own.
TEST(CFreqDataChnl, InitWithoutPointsOrMemoryFailsAndLeavesNoArrays) {
  struct Case {
    INT64 n;
  } cases[] = {{0}, {-4}, {INT64{1} << 45}, {INT64_MAX}};
  for (const Case& c : cases) {
    CFreqDataChnl d;
    // Both array sets start out filled, so the null checks show that a failed call releases the
    // old arrays and does not merely skip allocating new ones.
    fill(d, 3, 1);
    d.backupData();
    EXPECT_EQ(d.checkInit(c.n), 0) << c.n;
    EXPECT_EQ(d.m_nFreq, 0) << c.n;
    for (const double* p : {d.m_real, d.m_imag, d.m_magnitude, d.m_angle}) EXPECT_EQ(p, nullptr) << c.n;
    EXPECT_EQ(d.checkInitBk(c.n), 0) << c.n;
    EXPECT_EQ(d.m_nBk, 0) << c.n;
    for (const double* p : {d.m_bkReal, d.m_bkImag, d.m_bkMagnitude, d.m_bkAngle}) EXPECT_EQ(p, nullptr) << c.n;
  }
}

TEST(CFreqDataChnl, CheckInitBkMinusOneMeansTheDataCount) {
  CFreqDataChnl d;
  fill(d, 4, 1);
  // With 4 data points, -1 sizes the backup to 4 zeros. It allocates without copying the data,
  // which is the work of backupData.
  ASSERT_EQ(d.checkInitBk(-1), 1);
  EXPECT_EQ(d.m_nBk, 4);
  EXPECT_EQ(values(d.m_bkAngle, 4), (std::vector<double>{0, 0, 0, 0}));
  CFreqDataChnl empty;
  // With no data points -1 stands for a count of 0, which fails like any other count without
  // points.
  EXPECT_EQ(empty.checkInitBk(-1), 0);
  EXPECT_EQ(empty.m_bkReal, nullptr);
}

TEST(CFreqDataChnl, GetFreqDataChoosesThePartsArray) {
  CFreqDataChnl fresh;
  // Both outputs start with values other than null and 0, so the test can see that the call
  // overwrites them. An object without data still returns 1, so callers have to look at the
  // pointer or the count.
  double* data = &fresh.m_freqMax;
  INT64 n = 99;
  EXPECT_EQ(fresh.getFreqData(-1, data, n), 1);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(n, 0);

  CFreqDataChnl d;
  fill(d, 2, 1);
  // Parts 0 to 3 name the real, imaginary, magnitude and angle arrays. Part -1 takes
  // m_defaultPart, so a default of 0 gives the real part and 3 the angle, while the out-of-range
  // default 7 falls back to the magnitude.
  struct Case {
    int part;
    int defaultPart;
    const double* want;
  } cases[] = {{0, 2, d.m_real},      {1, 2, d.m_imag},      {2, 2, d.m_magnitude}, {3, 2, d.m_angle},
               {4, 2, d.m_magnitude}, {-2, 2, d.m_magnitude}, {-1, 2, d.m_magnitude}, {-1, 0, d.m_real},
               {-1, 3, d.m_angle},    {-1, 7, d.m_magnitude}};
  for (const Case& c : cases) {
    d.m_defaultPart = c.defaultPart;
    EXPECT_EQ(d.getFreqData(c.part, data, n), 1);
    EXPECT_EQ(data, c.want) << c.part << " " << c.defaultPart;
    EXPECT_EQ(n, 2);
  }
}

TEST(CFreqDataChnl, GetSelectVReadsInsideTheDataOnly) {
  CFreqDataChnl d;
  fill(d, 3, 1);
  // Part 1 now has a count of 3 but no array, so the in-range index 1 must still give 0.
  delete[] d.m_imag;
  d.m_imag = nullptr;
  // fill with base 1 makes the magnitudes 21..23 and the angles 31..33, so part 2 at index 1 reads
  // 22. Part 5 reads the magnitude here, as -1 does. Index 3 is one past the end and gives 0, as
  // do -1 and the extreme values.
  struct Case {
    int part;
    INT64 index;
    double want;
  } cases[] = {{0, 0, 1},  {0, 2, 3},  {1, 1, 0},  {2, 1, 22}, {3, 2, 33}, {-1, 0, 21},
               {5, 0, 21}, {0, 3, 0},  {0, -1, 0}, {2, 3, 0},  {3, INT64_MAX, 0}, {3, INT64_MIN, 0}};
  for (const Case& c : cases) EXPECT_EQ(d.getSelectV(c.part, c.index), c.want) << c.part << " " << c.index;
  EXPECT_EQ(CFreqDataChnl().getSelectV(2, 0), 0);
}

TEST(CFreqDataChnl, ReloadBackupUndoesLaterChanges) {
  CFreqDataChnl d;
  // With no data there is nothing to back up, and with no backup there is nothing to reload; both
  // calls report 0.
  EXPECT_EQ(d.backupData(), 0);
  EXPECT_EQ(d.reloadBackup(), 0);
  double re[] = {3, 6};
  double im[] = {4, 8};
  d.setRealImag(re, im, 2, 0, 0);
  ASSERT_EQ(d.backupData(), 1);
  EXPECT_EQ(d.m_nBk, 2);
  EXPECT_EQ(values(d.m_bkMagnitude, 2), (std::vector<double>{5, 10}));

  double re2[] = {1, 2, 3};
  double im2[] = {0, 0, 0};
  // The data now has 3 points and the backup 2, so the reload has to change the size as well as
  // the values.
  d.setRealImag(re2, im2, 3, 0, 0);
  ASSERT_EQ(d.reloadBackup(), 1);
  EXPECT_EQ(d.m_nFreq, 2);
  EXPECT_EQ(values(d.m_real, 2), (std::vector<double>{3, 6}));
  EXPECT_EQ(values(d.m_imag, 2), (std::vector<double>{4, 8}));
  EXPECT_EQ(values(d.m_magnitude, 2), (std::vector<double>{5, 10}));
  EXPECT_DOUBLE_EQ(d.m_angle[1], std::atan2(8.0, 6.0));
  // The backup survives the reload.
  EXPECT_EQ(values(d.m_bkReal, 2), (std::vector<double>{3, 6}));
}

TEST(CFreqDataChnl, CleanReleasesOneArraySet) {
  CFreqDataChnl d;
  fill(d, 2, 1);
  d.backupData();
  // The two sets are released separately: after the data is gone the backup still holds the
  // imaginary values 11 and 12.
  EXPECT_EQ(d.cleanFreqData(), 1);
  EXPECT_EQ(d.m_nFreq, 0);
  EXPECT_EQ(d.m_real, nullptr);
  EXPECT_EQ(d.m_angle, nullptr);
  EXPECT_EQ(values(d.m_bkImag, d.m_nBk), (std::vector<double>{11, 12}));
  EXPECT_EQ(d.cleanBkFreqData(), 1);
  EXPECT_EQ(d.m_nBk, 0);
  EXPECT_EQ(d.m_bkImag, nullptr);
}

// The latency is (t - pre-trigger points) * 1000 / rate, so (600 - 200) * 1000 / 1000 = 400 ms,
// and time point 0 lies at -200 ms. A rate of 0 or below is replaced by 1e-15, which gives 1 *
// 1000 / 1e-15 = 1e18, and a negative pre-trigger count becomes 0.
TEST(CFreqDataChnl, LatencyRepairsRateAndPreTrigger) {
  struct Case {
    double rate;
    INT64 preTrig;
    INT64 t;
    double wantMs;
    double storedRate;
    INT64 storedPreTrig;
  } cases[] = {
      {1000, 200, 600, 400, 1000, 200},
      {1000, 200, 0, -200, 1000, 200},
      {250, 0, 5, 20, 250, 0},
      {1000, -50, 600, 600, 1000, 0},
      {0, 0, 1, 1e18, 1e-15, 0},
      {-5, 0, 1, 1e18, 1e-15, 0},
  };
  for (const Case& c : cases) {
    CFreqDataChnl02Prcs d;
    d.m_sampleRate = c.rate;
    d.m_preTrigPts = c.preTrig;
    EXPECT_DOUBLE_EQ(d.getLatencyMs4TimePt(c.t), c.wantMs) << c.rate << " " << c.preTrig << " " << c.t;
    // The repaired values are written back into the object, so asking for a latency can change its
    // rate and pre-trigger count.
    EXPECT_EQ(d.m_sampleRate, c.storedRate);
    EXPECT_EQ(d.m_preTrigPts, c.storedPreTrig);
  }
}

TEST(CFreqDataChnl, CopiesAreIndependentAtEveryLayer) {
  const CFreqDataChnlqv src = fixtureObject();

  // This copy and the next one keep just a base part of the complete object; the fields compared
  // below have to survive that as well.
  CFreqDataChnl constructed(src);
  CFreqDataChnl02Prcs assigned;
  // The targets of assignment already hold arrays of other sizes, so assignment has to replace
  // them and not just fill empty pointers.
  fill(assigned, 7, 50);
  assigned = src;
  CFreqDataChnlqv complete = occupied();
  complete = src;
  CFreqDataChnlqv completeCopy(src);
  for (const CFreqDataChnl* copy : {static_cast<const CFreqDataChnl*>(&constructed),
                                    static_cast<const CFreqDataChnl*>(&assigned),
                                    static_cast<const CFreqDataChnl*>(&complete),
                                    static_cast<const CFreqDataChnl*>(&completeCopy)}) {
    expectSameFields(*copy, src);
    EXPECT_NE(copy->m_real, src.m_real);
    EXPECT_NE(copy->m_bkMagnitude, src.m_bkMagnitude);
    // The copy is const, but that does not extend to the values its pointers refer to, so they can
    // be changed. If an array were shared, the source would show 1000.
    copy->m_real[0] = 1000;
    copy->m_bkReal[0] = 1000;
    EXPECT_EQ(src.m_real[0], 1.5);
    EXPECT_EQ(src.m_bkReal[0], 7.5);
  }
}

TEST(CFreqDataChnl, SelfAssignmentKeepsEverything) {
  CFreqDataChnlqv complete = fixtureObject();
  CFreqDataChnl base = fixtureObject();
  CFreqDataChnlqv& completeAlias = complete;
  CFreqDataChnl& baseAlias = base;
  // Assigning through a reference to the same object must not release the arrays before they are
  // read. The base class is tried separately from the complete class.
  complete = completeAlias;
  base = baseAlias;
  expectSameFields(complete, fixtureObject());
  expectSameFields(base, fixtureObject());
}

TEST(CFreqDataChnl, CompleteAssignmentStopsWhenMemoryRunsOut) {
  testsupport::MessageBoxRecorder boxes;
  // A source claiming more points than any allocation can hold; its small array is never
  // read because the copy fails first.
  CFreqDataChnlqv src = fixtureObject();
  double* small = src.m_imag;
  // 2^45 points would need 2^48 bytes for each array.
  src.m_nFreq = INT64{1} << 45;
  CFreqDataChnlqv target = occupied();
  target = src;
  // A single message is expected, although several arrays were to be copied: the assignment ends
  // at the first failure.
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Has enough memory?")});
  EXPECT_EQ(target.m_name, "MLC11");
  // The name and count are assigned before the arrays, so they already hold the source's values
  // while the pointers are null. After such a failure the count does not prove that data exists.
  EXPECT_EQ(target.m_nFreq, INT64{1} << 45);
  EXPECT_EQ(target.m_real, nullptr);
  EXPECT_EQ(target.m_imag, nullptr);
  EXPECT_EQ(target.m_bkReal, nullptr);
  // The scalars after the arrays were not reached.
  EXPECT_EQ(target.m_label, "old label");
  EXPECT_EQ(target.m_lastSample, 505);
  // The count is put back to match the two-element arrays before src goes away.
  src.m_nFreq = 2;
  EXPECT_EQ(src.m_imag, small);
}

// Archive record

TEST(CFreqDataChnlArchive, LoadsTheHandBuiltRecord) {
  testsupport::MessageBoxRecorder boxes;
  // Loading over a filled object shows that the old arrays are replaced, and that a zero flag
  // leaves a null pointer and not the former 5 values.
  CFreqDataChnlqv d = occupied();
  ASSERT_EQ(load(d, fixtureBytes()), 1);
  CFreqDataChnlqv want = fixtureObject();
  want.m_defaultPart = 3;  // not stored: they keep the loaded-into object's values
  want.m_kind = 2;
  expectSameFields(d, want);
  EXPECT_EQ(d.m_magnitude, nullptr);
  EXPECT_EQ(d.m_bkImag, nullptr);
  EXPECT_EQ(d.m_bkAngle, nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(CFreqDataChnlArchive, StoresTheHandBuiltRecord) {
  CFreqDataChnlqv d = fixtureObject();
  // These differ from the values in fixtureObject(), yet the same bytes are expected, which shows
  // that neither field is written.
  d.m_defaultPart = 0;
  d.m_kind = 1;
  int result = 0;
  EXPECT_EQ(store(d, &result), fixtureBytes());
  EXPECT_EQ(result, 1);
}

TEST(CFreqDataChnlArchive, NewObjectStoresEmptyBlocksAndDefaults) {
  // An empty set is a count of 0 followed by four zero flags, so the layout stays the same without
  // data.
  const std::vector<BYTE> want = Bytes()
                                     .str("FREQUNCYDATAQV").i32(20210115)
                                     .str("Freq").i64(0).i32(0).i32(0).i32(0).i32(0)
                                     .i64(0).i32(0).i32(0).i32(0).i32(0)
                                     .f64(0).f64(0).f64(0).str(" ").str("None")
                                     .f64(1.0).i64(0).i64(0).i64(0).i64(0).i64(0)
                                     .b;
  CFreqDataChnlqv d;
  EXPECT_EQ(store(d), want);

  // Arrays that exist with a count of 0 are stored as absent too.
  CFreqDataChnlqv zero;
  fill(zero, 3, 1);
  zero.backupData();
  // The arrays stay allocated and only the counts are cleared, so the flag has to depend on the
  // count as well as on the pointer.
  zero.m_nFreq = 0;
  zero.m_nBk = 0;
  EXPECT_EQ(store(zero), want);
}

TEST(CFreqDataChnlArchive, RoundTripGivesBackEveryArray) {
  CFreqDataChnlqv src = fixtureObject();
  // The fixture lacks a magnitude array; going from 2 to 3 points creates the full set, so this
  // trip covers the arrays that the hand-written record leaves out.
  fill(src, 3, 40);  // count changes: all four data arrays new
  src.m_real[2] = -0.0;
  // 1e-300 would become 0 in single precision, so it shows that doubles are stored at full width.
  src.m_angle[1] = 1e-300;
  // The count changes from 1 to 2, which leaves all four backup arrays present and zero, apart
  // from the angle set next.
  src.checkInitBk(2);
  src.m_bkAngle[1] = -7;
  src.m_name = "名字";
  const std::vector<BYTE> bytes = store(src);
  CFreqDataChnlqv back = occupied();
  // The record leaves out these two fields, so they are matched by hand to let expectSameFields
  // compare the rest.
  back.m_defaultPart = src.m_defaultPart;
  back.m_kind = src.m_kind;
  ASSERT_EQ(load(back, bytes), 1);
  expectSameFields(back, src);
  // -0.0 compares equal to 0.0, so the earlier comparison would not notice a lost sign.
  EXPECT_TRUE(std::signbit(back.m_real[2]));
}

// The tag has to match letter for letter: the usual spelling with a second E is refused, and so is
// a different last letter. Tag and version errors have separate messages, and both return 0
// without throwing.
TEST(CFreqDataChnlArchive, RejectsAnotherTagOrVersionAndKeepsTheObject) {
  struct Case {
    const char* tag;
    int version;
    const char* message;
  } cases[] = {
      {"FREQUENCYDATAQV", 20210115, "This is error in opening channel spectral data!"},
      {"FREQUNCYDATAQW", 20210115, "This is error in opening channel spectral data!"},
      {"FREQUNCYDATAQV", 20210116, "Frequency data fileformat error !!!?"},
      {"FREQUNCYDATAQV", 0, "Frequency data fileformat error !!!?"},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    std::vector<BYTE> bytes = Bytes().str(c.tag).i32(c.version).b;
    const std::vector<BYTE> body = fixtureBytes();
    // A valid body follows each header, so the header is the one reason for the refusal.
    bytes.insert(bytes.end(), body.begin() + kHeaderBytes, body.end());
    CFreqDataChnlqv d = occupied();
    EXPECT_EQ(load(d, bytes), 0) << c.tag << " " << c.version;
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.message)}) << c.tag << " " << c.version;
    // Nothing may be changed before the header is accepted, so the object still equals a fresh
    // occupied().
    expectSameFields(d, occupied());
  }
}

// Damage after a good header throws and shows no message, unlike a wrong header. Even a record
// that lacks just its last byte must leave the object as it was, so no field read before the
// failure may remain in it.
TEST(CFreqDataChnlArchive, DamagedRecordThrowsAndKeepsTheObject) {
  const std::vector<BYTE> full = fixtureBytes();
  // The name takes 4 + 5 * 2 = 14 bytes and the count 8, so this offset is 36 + 14 + 8 = 58. The
  // first case keeps the 4-byte flag and 12 bytes more, which is one whole double and half of the
  // next.
  const size_t afterFirstCount = kHeaderBytes + 14 + 8;  // "MLC11", n
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  } cases[] = {
      {"cut in the real values", std::vector<BYTE>(full.begin(), full.begin() + afterFirstCount + 4 + 12)},
      {"cut before the last sample", std::vector<BYTE>(full.begin(), full.end() - 1)},
      {"count beyond the data",
       Bytes().str("FREQUNCYDATAQV").i32(20210115).str("X").i64(1000000000).i32(1).f64(1).f64(2).b},
      {"count beyond the record's limit",
       Bytes().str("FREQUNCYDATAQV").i32(20210115).str("X").i64(536870912).i32(1).f64(1).b},
      {"negative count with values",
       Bytes().str("FREQUNCYDATAQV").i32(20210115).str("X").i64(-2).i32(1).f64(1).f64(2).b},
      {"negative backup count with values",
       Bytes().str("FREQUNCYDATAQV").i32(20210115).str("X").i64(0).i32(0).i32(0).i32(0).i32(0).i64(-1).i32(1).f64(1).b},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CFreqDataChnlqv d = occupied();
    EXPECT_THROW(load(d, c.bytes), CArchiveException) << c.what;
    expectSameFields(d, occupied());
    EXPECT_EQ(boxes.count(), 0u) << c.what;
  }
}

TEST(CFreqDataChnlArchive, RefusesToStoreArraysTooLongForTheRecord) {
  testsupport::MessageBoxRecorder boxes;
  // The count alone decides: the small arrays are never read.
  for (bool backup : {false, true}) {
    CFreqDataChnlqv d = fixtureObject();
    INT64& count = backup ? d.m_nBk : d.m_nFreq;
    const INT64 saved = count;
    // This many doubles take 536870912 * 8 = 2^32 bytes. The reference changes the data count in
    // one pass and the backup count in the other, so both limits are tested.
    count = 536870912;
    // Starts at 1 so that the 0 expected below must come from the store.
    int result = 1;
    const std::vector<BYTE> bytes = store(d, &result);
    EXPECT_EQ(result, 0);
    // The tag and version are already written when the refusal comes, but nothing of the body is;
    // a caller that gets 0 is left with those bytes in its archive.
    EXPECT_EQ(bytes, Bytes().str("FREQUNCYDATAQV").i32(20210115).b) << backup;
    // Puts back the count that belongs to the small arrays before d is destroyed.
    count = saved;
  }
  EXPECT_EQ(boxes.texts(),
            (std::vector<CString>{CString("Channel spectral file error !!!?"), CString("Channel spectral file error !!!?")}));
}

// The body can be serialized without its header, which is the part serialize checks first.
// Dropping the first 36 bytes of the full record gives the input, and storing the loaded object
// must give the same bytes back.
TEST(CFreqDataChnlArchive, BodyAloneReadsAndWritesFieldsAfterTheVersion) {
  const std::vector<BYTE> full = fixtureBytes();
  const std::vector<BYTE> body(full.begin() + kHeaderBytes, full.end());
  CFreqDataChnlqv d = occupied();
  {
    CMemFile f(body);
    CArchive ar(&f, CArchive::load);
    ASSERT_EQ(d.serializeFreqData20210115(ar), 1);
  }
  CFreqDataChnlqv want = fixtureObject();
  want.m_defaultPart = 3;
  want.m_kind = 2;
  expectSameFields(d, want);
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    ASSERT_EQ(d.serializeFreqData20210115(ar), 1);
    // The memory file is read after this block, so the archive has to be flushed into it first.
    ar.Close();
  }
  EXPECT_EQ(f.GetData(), body);
}
