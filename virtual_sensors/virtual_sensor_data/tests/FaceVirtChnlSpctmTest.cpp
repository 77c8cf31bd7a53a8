/*
 * Drives a set of spectra held in memory and checks what its lookups, selection, measurements,
 * summaries and fills return, down to the exact bytes of an empty record. Tables are written as
 * rows of time points and columns of frequency bands, and a kind number picks the real (0),
 * imaginary (1) or derived (2) table. The calls within a test share the set's state: the current
 * index, the stored selection, the cached frequency range and the three summaries. Their order
 * therefore matters, since an index of -1 means the current spectrum, a bound of -1 means the
 * stored one, and summary tables hold values only after a summary has been computed.
 */
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/tests/SpectrumTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using testsupport::Bytes;

// An empty set stores its whole record: no entries, three summaries without tables, the
// selection, the frequency range and the name.
TEST(FaceVirtChnlSpctm, AnEmptySetStoresItsWholeRecord) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlSpctmqv face;
  int result = 0;
  const std::vector<BYTE> bytes =
      testsupport::storeWith([&](CArchive& ar) { return face.serializeSpctmC(ar); }, &result);
  EXPECT_EQ(result, 1);
  // The expected record is spelled out field by field instead of being read back through the set,
  // so a change of order or width that load and store share still shows here.
  Bytes expected;
  // With no entries the current index is stored as -1, not 0, followed by the three settings.
  expected.str("VIRTSPCTMCHNLQV").i32(20120228).i64(0).i64(-1).i32(0).i32(0).i32(0);
  // One block for each kind. The six zeros that end a block stand where a computed summary would
  // have its tables.
  for (int k = 0; k < 3; ++k) {
    expected.str("SUMVIRTSPCTM").i32(20130113).i32(0).i64(0).f64s({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int block = 0; block < 6; ++block) expected.i32(0);
  }
  // The name is not empty in a fresh set: the default text is part of the record.
  expected.i64(0).i64(0).i64(0).i64(0).f64(0).f64(0).i32(0).str("Virtual Channels");
  EXPECT_EQ(bytes, expected.b);
  EXPECT_EQ(boxes.count(), 0u);
}

// The tag and the version are checked apart from each other. The first case has the right tag with
// another version, the second the right version behind another tag, and each gives its own
// message.
TEST(FaceVirtChnlSpctm, LoadingChecksTagAndVersion) {
  constexpr const char* kVersionMessage = "There is error in opening virtual channel spectral data!!!?";
  struct Case {
    const char* tag;
    int version;
    const char* message;
  } cases[] = {
      {"VIRTSPCTMCHNLQV", 20090726, kVersionMessage},
      {"SPCTMCHNLQV", 20120228, "This is error in opening channel spectral data!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.version);
    testsupport::MessageBoxRecorder boxes;
    CFaceVirtChnlSpctmqv face;
    // The bytes end right after the version, so a load that went on after a mismatch would run off
    // the end of the archive instead of returning 0 with a single message.
    const Bytes b = Bytes().str(c.tag).i32(c.version);
    EXPECT_EQ(testsupport::loadWith(b.b, [&](CArchive& ar) { return face.serializeSpctmC(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
  }
}

namespace {
// Gives a spectrum that has sizes and a time axis but no values, which is enough for index,
// selection and time point tests. Tests that read values use spctmtest::spectrumOf instead.
std::unique_ptr<CVirtChnlSpctmqv> spectrumOf(INT64 times, INT64 bands, INT64 first) {
  auto s = std::make_unique<CVirtChnlSpctmqv>();
  s->timePoints = times;
  s->frequencyBands = bands;
  s->firstSample = first;
  s->timeStep = 2;
  s->kernelBorder = 3;
  return s;
}
}  // namespace

TEST(FaceVirtChnlSpctm, EmptySetRefusesEverything) {
  CFaceVirtChnlSpctmqv set;
  // The nines make sure that the zeros checked below are written by getSelect and are not left
  // over.
  INT64 t0 = 9, t1 = 9, f0 = 9, f1 = 9;
  EXPECT_EQ(set.getVirtChnlSpctm(-1), nullptr);
  EXPECT_EQ(set.getVirtChnlSpctm(0), nullptr);
  EXPECT_EQ(set.setCurrent(3), -1);
  EXPECT_EQ(set.getSelect(t0, t1, f0, f1), 0);
  EXPECT_EQ(t0 + t1 + f0 + f1, 0);
  EXPECT_EQ(set.setSelect(1, 2, 1, 2), 0);
  EXPECT_EQ(set.getSpctmTimePt(4), -1);
  // A null spectrum is refused with -1 and leaves the count alone; a successful add returns the
  // index of the new entry.
  EXPECT_EQ(set.addVirtChnlSpctm(nullptr), -1);
  EXPECT_EQ(set.getTotalVirtChnlSpctm(), 0);
}

TEST(FaceVirtChnlSpctm, IndexesClampAndTheSelectionFitsTheCurrentSpectrum) {
  CFaceVirtChnlSpctmqv set;
  ASSERT_EQ(set.addVirtChnlSpctm(spectrumOf(10, 4, 100)), 0);
  ASSERT_EQ(set.addVirtChnlSpctm(spectrumOf(6, 3, 200)), 1);
  // No current spectrum yet: -1 clamps to the first.
  EXPECT_EQ(set.getVirtChnlSpctm(-1), set.getVirtChnlSpctm(0));
  EXPECT_EQ(set.setCurrent(-1), 0) << "the kept index is clamped too";
  // An index past the end goes to the last entry, and the -1 that follows keeps that choice
  // instead of going back to the first.
  EXPECT_EQ(set.setCurrent(7), 1);
  EXPECT_EQ(set.setCurrent(-1), 1);
  EXPECT_EQ(set.getVirtChnlSpctm(-1), set.getVirtChnlSpctm(5));
  // A time point is index x step + border + first sample of the current spectrum, here 8 + 3 + 200
  // = 211.
  EXPECT_EQ(set.getSpctmTimePt(4), 4 * 2 + 3 + 200);

  INT64 t0, t1, f0, f1;
  ASSERT_EQ(set.setSelect(2, 40, -3, 9), 1);  // into 6 x 3
  // The return value is the number of selected time points: 2 to 5 gives 4, and after the end
  // moves to 3 it gives 2. The bands do not count in it.
  EXPECT_EQ(set.getSelect(t0, t1, f0, f1), 4);
  EXPECT_EQ(t0, 2);
  EXPECT_EQ(t1, 5);
  EXPECT_EQ(f0, 0);
  EXPECT_EQ(f1, 2);
  ASSERT_EQ(set.setSelect(-1, 3, -1, -1), 1);  // -1 keeps the stored bound
  EXPECT_EQ(set.getSelect(t0, t1, f0, f1), 2);
  EXPECT_EQ(t0, 2);
  EXPECT_EQ(t1, 3);

  // Cleaning drops all entries, after which a time point is again refused with -1, as in a set
  // that never had a spectrum.
  EXPECT_EQ(set.cleanVirtSpctm(), 1);
  EXPECT_EQ(set.getTotalVirtChnlSpctm(), 0);
  EXPECT_EQ(set.getSpctmTimePt(0), -1);
}

namespace {

using spctmtest::Rows;
using spctmtest::valuesOf;

// A set of spectra made from real tables (an imaginary one where given), named by index.
struct SetOf {
  // The list of imaginary tables may be shorter than the real one or hold empty entries; those
  // spectra get an empty imaginary table. Names are S0, S1 and so on in order of adding.
  explicit SetOf(const std::vector<Rows>& reals, const std::vector<Rows>& imags = {}) {
    for (size_t i = 0; i < reals.size(); ++i) {
      auto s = spctmtest::spectrumOf(reals[i], i < imags.size() ? imags[i] : Rows{});
      s->setNameRawShow(CString("S") + CString(std::to_string(i).c_str()));
      set.addVirtChnlSpctm(std::move(s));
    }
  }
  // The lookup clamps its index, so a wrong index here gives another spectrum instead of failing.
  // The set must not be empty, as the result is dereferenced.
  CVirtChnlSpctmqv& at(INT64 i) { return *set.getVirtChnlSpctm(i); }
  CFaceVirtChnlSpctmqv set;
};

}  // namespace

TEST(FaceVirtChnlSpctmSet, SizesNamesAndDeletion) {
  // Sizes are 1 x 3, 4 x 1 and 2 x 2, so the largest time count and the largest band count come
  // from different spectra.
  SetOf s({{{1, 2, 3}}, {{1}, {2}, {3}, {4}}, {{1, 2}, {3, 4}}});
  EXPECT_EQ(s.set.getMaxSample(), 4);
  EXPECT_EQ(s.set.getMaxFreqBand(), 3);
  EXPECT_EQ(s.set.getMinSample(), 1);
  EXPECT_EQ(s.set.getMinFreqBands(), 1);

  // The longest name, wherever it stands (names of 7, 4 and 3 characters).
  s.at(0).displayName = "Longest";
  s.at(1).displayName = "Four";
  s.at(2).displayName = "Thr";
  EXPECT_EQ(s.set.getLongestChannelName(), CString("Longest"));
  s.at(0).displayName = "ab";
  // "Four" and "abcd" are equally long; the earlier entry wins a tie.
  s.at(2).displayName = "abcd";
  EXPECT_EQ(s.set.getLongestChannelName(), CString("Four"));
  // Names of three characters or fewer never beat "Non".
  s.at(0).displayName = "ab";
  s.at(1).displayName = "xyz";
  s.at(2).displayName = "";
  EXPECT_EQ(s.set.getLongestChannelName(), CString("Non"));
  CFaceVirtChnlSpctmqv empty;
  EXPECT_EQ(empty.getLongestChannelName(), CString("Non"));
  EXPECT_EQ(empty.getMaxSample(), 0);
  EXPECT_EQ(empty.getMinFreqBands(), 0);

  // Each kind has one summary object that stays in place between calls, and a kind past 2 gives
  // null.
  EXPECT_EQ(s.set.getSumChnlSpctmData(0), s.set.getSumChnlSpctmData(0));
  EXPECT_NE(s.set.getSumChnlSpctmData(1), s.set.getSumChnlSpctmData(2));
  EXPECT_EQ(s.set.getSumChnlSpctmData(3), nullptr);

  // Deleting the last entry while it is current leaves the new last one current.
  s.set.setCurrent(2);
  // Deletion does not clamp as the lookups do: an index past the end is refused and removes
  // nothing.
  EXPECT_EQ(s.set.deleteVirtChnlSpctm(5), 0);
  EXPECT_EQ(s.set.deleteVirtChnlSpctm(2), 1);
  EXPECT_EQ(s.set.getCurrentIndex(), 1);
  // Current is 1 with two entries left. Removing the first leaves one entry, so current must drop
  // to 0, and to -1 once the set is empty.
  EXPECT_EQ(s.set.deleteVirtChnlSpctm(0), 1);
  EXPECT_EQ(s.set.getCurrentIndex(), 0);
  EXPECT_EQ(s.set.deleteVirtChnlSpctm(0), 1);
  EXPECT_EQ(s.set.getCurrentIndex(), -1);
}

TEST(FaceVirtChnlSpctmSet, SelectionEdgeCases) {
  SetOf s({Rows(100, std::vector<double>(40, 1.0))});
  INT64 t0, t1, f0, f1;
  ASSERT_EQ(s.set.setSelect(2, 9999, 0, 9999), 1);
  s.set.getSelect(t0, t1, f0, f1);
  EXPECT_EQ((std::vector<INT64>{t0, t1, f0, f1}), (std::vector<INT64>{2, 99, 0, 39}));
  // Bands given in reverse, 7 to 3, are not swapped: the start is pulled down to the end, leaving
  // 3 to 3. The times keep their stored 2 to 99.
  ASSERT_EQ(s.set.setSelect(-1, -1, 7, 3), 1);
  s.set.getSelect(t0, t1, f0, f1);
  EXPECT_EQ((std::vector<INT64>{t0, t1, f0, f1}), (std::vector<INT64>{2, 99, 3, 3}));
}

// Measurements read the selected block of each spectrum within its own size, and the stored
// selection stays as it was.
TEST(FaceVirtChnlSpctmSet, MeasurementsKeepTheSelection) {
  // The second spectrum is only 2 x 2, so the selection of 1 to 2 in both directions shrinks to
  // its single cell 20 while it is measured.
  SetOf s({{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{-1, 10}, {0, 20}}});
  s.set.setCurrent(0);
  ASSERT_EQ(s.set.setSelect(1, 2, 1, 2), 1);
  double lo, mean, hi, rms;
  ASSERT_EQ(s.set.getMeasurementResults(lo, mean, hi, rms, 0, true), 1);
  // 5, 6, 8, 9 from the first; 20 from the second (its last time point and band).
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 20);
  EXPECT_DOUBLE_EQ(mean, 48.0 / 5);
  EXPECT_DOUBLE_EQ(rms, std::sqrt((25 + 36 + 64 + 81 + 400) / 5.0));
  INT64 t0, t1, f0, f1;
  s.set.getSelect(t0, t1, f0, f1);
  EXPECT_EQ((std::vector<INT64>{t0, t1, f0, f1}), (std::vector<INT64>{1, 2, 1, 2}));

  // With the last argument true a hidden spectrum is left out, so the maximum falls from 20 to 9;
  // with false it counts again.
  s.at(1).shown = 0;
  ASSERT_EQ(s.set.getMeasurementResults(lo, mean, hi, rms, 0, true), 1);
  EXPECT_EQ(hi, 9);
  ASSERT_EQ(s.set.getMeasurementResults(lo, mean, hi, rms, 0, false), 1);
  EXPECT_EQ(hi, 20);
  // No value to measure: a failure, not NaN.
  EXPECT_EQ(s.set.getMeasurementResults(lo, mean, hi, rms, 1, false), 0);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(rms, 0);
  CFaceVirtChnlSpctmqv empty;
  EXPECT_EQ(empty.getMeasurementResults(lo, mean, hi, rms, 0, false), 0);
}

TEST(FaceVirtChnlSpctmSet, FrequencyAxes) {
  SetOf s({{{1, 2, 3, 4}}, {{1}}});
  CVirtChnlSpctmqv& a = s.at(0);
  a.firstFrequency = 2;
  a.lastFrequency = 5;
  a.frequencyStep = 0.5;
  a.frequencyRatio = 1.5;
  s.set.setCurrent(0);
  struct Case {
    int logScale;
    INT64 band;
    double hz;
  } cases[] = {
      {0, 0, 2.0}, {0, 3, 3.5}, {0, 9, 3.5}, {0, -1, -1.0},
      // A geometric axis: first x ratio^band, limited to the last frequency.
      {1, 0, 2.0}, {1, 1, 3.0}, {1, 2, 4.5}, {1, 3, 5.0},
  };
  // Band 9 is read as the last band, 2 + 3 x 0.5 = 3.5, while a negative band gives -1. On the
  // geometric axis band 3 would be 2 x 1.5^3 = 6.75 and is held at 5.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "log " << c.logScale << " band " << c.band);
    a.logScale = c.logScale;
    EXPECT_DOUBLE_EQ(s.set.getSpctmFreq4FreqIndex(c.band), c.hz);
  }

  // Selected bands in Hz: a range gives both ends, one band its upper edge as well.
  a.logScale = 0;
  a.firstFrequency = 1;
  a.lastFrequency = 10;
  double f0 = 0, f1 = 0;
  // Bands now lie at 1 + 0.5 x band, so 1 to 3 is 1.5 to 2.5 Hz. The return value tells a range
  // (2) from a single band (1).
  ASSERT_EQ(s.set.setSelect(0, 0, 1, 3), 1);
  EXPECT_EQ(s.set.getSpctmSelectFreqHz(f0, f1), 2);
  EXPECT_EQ(f0, 1.5);
  EXPECT_EQ(f1, 2.5);
  ASSERT_EQ(s.set.setSelect(0, 0, 3, 3), 1);
  EXPECT_EQ(s.set.getSpctmSelectFreqHz(f0, f1), 1);
  EXPECT_EQ(f0, 2.5);
  EXPECT_EQ(f1, 2.5);  // the last band's edge is the band itself
  ASSERT_EQ(s.set.setSelect(0, 0, 2, 2), 1);
  EXPECT_EQ(s.set.getSpctmSelectFreqHz(f0, f1), 1);
  EXPECT_EQ(f0, 2.0);
  EXPECT_EQ(f1, 2.5);

  // The range over all spectra is cached once computed.
  s.at(1).firstFrequency = 0.5;
  s.at(1).lastFrequency = 4;
  double lo = 0, hi = 0;
  // A last argument of 0 gives the current spectrum's own range, 1 the range over all: the lower
  // start 0.5 comes from the second spectrum, the higher end 10 from the first.
  ASSERT_EQ(s.set.getFreqRangeHz(lo, hi, 0), 1);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 10);
  ASSERT_EQ(s.set.getFreqRangeHz(lo, hi, 1), 1);
  EXPECT_EQ(lo, 0.5);
  EXPECT_EQ(hi, 10);
  // A spectrum's frequencies can change after the range was cached; the cached 0.5 is still
  // returned.
  s.at(1).firstFrequency = 0.1;
  ASSERT_EQ(s.set.getFreqRangeHz(lo, hi, 1), 1);
  EXPECT_EQ(lo, 0.5);
}

TEST(FaceVirtChnlSpctmSet, SummaryOverTheSpectrumsThatEnter) {
  SetOf s({{{1, 5}, {0, 0}}, {{3, -1}, {2, 2}}});
  CSumVirtSpctm* sum = s.set.cmpVirtSpctmSum(true, true, 0);
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->spectrumCount, 2);
  EXPECT_EQ(sum->computed, 1);
  EXPECT_EQ(valuesOf(sum->minTable, 2, 2), (Rows{{1, -1}, {0, 0}}));
  EXPECT_EQ(valuesOf(sum->meanTable, 2, 2), (Rows{{2, 2}, {1, 1}}));
  EXPECT_EQ(valuesOf(sum->maxTable, 2, 2), (Rows{{3, 5}, {2, 2}}));
  EXPECT_EQ(sum->globalMinimum, -1);
  EXPECT_EQ(sum->globalMaximum, 5);
  // Each spectrum's own mean is 6 / 4 = 1.5.
  EXPECT_DOUBLE_EQ(sum->globalMean, (1.5 + 1.5) / 2);

  s.at(1).shown = 0;
  sum = s.set.cmpVirtSpctmSum(true, true, 0);
  EXPECT_EQ(sum->spectrumCount, 1);
  // With a single spectrum entering, minimum, mean and maximum are all that spectrum's values.
  for (SpctmTable t : {sum->minTable, sum->meanTable, sum->maxTable}) EXPECT_EQ(valuesOf(t, 2, 2), (Rows{{1, 5}, {0, 0}}));
  s.at(0).included = 0;
  // Spectrum 1 is hidden and spectrum 0 is not included, so one flag alone lets exactly one
  // spectrum in; with both off, both enter.
  EXPECT_EQ(s.set.cmpVirtSpctmSum(true, false, 0)->spectrumCount, 1);
  EXPECT_EQ(s.set.cmpVirtSpctmSum(false, false, 0)->spectrumCount, 2);

  // A kind beyond the tables marks the real summary computed with nothing in it.
  sum = s.set.cmpVirtSpctmSum(true, true, 7);
  EXPECT_EQ(sum, s.set.getSumChnlSpctmData(0));
  EXPECT_EQ(sum->computed, 1);
  EXPECT_EQ(sum->spectrumCount, 0);
  EXPECT_EQ(sum->globalMaximum, 0);
  CFaceVirtChnlSpctmqv empty;
  EXPECT_EQ(empty.cmpVirtSpctmSum(true, true, 0), nullptr);
}

// Spectra of different sizes: every cell is seeded by, and averaged over, the spectra that cover
// it; cells no spectrum covers are zero.
TEST(FaceVirtChnlSpctmSet, SummaryCellsCountTheirOwnSpectra) {
  SetOf s({{{4}}, {{-2, 6}, {8, 10}}});
  CSumVirtSpctm* sum = s.set.cmpVirtSpctmSum(true, true, 0);
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(valuesOf(sum->minTable, 2, 2), (Rows{{-2, 6}, {8, 10}}));
  // The first cell averages 4 and -2 to 1. The cell beside it is covered by the second spectrum
  // alone and stays 6, not 6 / 2 = 3.
  EXPECT_EQ(valuesOf(sum->meanTable, 2, 2), (Rows{{1, 6}, {8, 10}}));
  EXPECT_EQ(valuesOf(sum->maxTable, 2, 2), (Rows{{4, 6}, {8, 10}}));
  // Negative values everywhere: no cell keeps a seed of zero.
  SetOf n({{{-4}}, {{-2, -6}, {-8, -10}}});
  sum = n.set.cmpVirtSpctmSum(true, true, 0);
  EXPECT_EQ(valuesOf(sum->maxTable, 2, 2), (Rows{{-2, -6}, {-8, -10}}));
  EXPECT_EQ(sum->globalMaximum, -2);
}

TEST(FaceVirtChnlSpctmSet, RangeOverAllSpectraCountsThoseWithData) {
  // The second spectrum holds no imaginary table: it does not enter the imaginary range.
  SetOf s({{{1, 2}}, {{0, 0}}, {{5, 9}}}, {{{2, 4}}, {}, {{-6, 0}}});
  double lo = 0, hi = 0, mean = 0;
  // The result is the number of spectra that entered, and the mean is the average of their own
  // means, 3 and -3.
  EXPECT_EQ(s.set.getSpctmRangeAllChann(&lo, &hi, &mean, 1, 1), 2);
  EXPECT_EQ(lo, -6);
  EXPECT_EQ(hi, 4);
  EXPECT_DOUBLE_EQ(mean, (3.0 + -3.0) / 2);
  // Recomputing also leaves its results behind, in each spectrum's cached values and in the
  // summary of that kind.
  EXPECT_EQ(s.at(2).cachedMinimum, -6);
  CSumVirtSpctm* sum = s.set.getSumChnlSpctmData(1);
  EXPECT_EQ(sum->globalMaximum, 4);
  EXPECT_EQ(sum->computed, 1);
  // Without recompute the summary's values come back.
  sum->globalMean = 0.125;
  // The 0.125 put into the summary could not come from the tables, so getting it back shows that
  // nothing was recomputed. The return value is then 1, not a count.
  EXPECT_EQ(s.set.getSpctmRangeAllChann(&lo, &hi, &mean, 0, 1), 1);
  EXPECT_EQ(mean, 0.125);
  EXPECT_EQ(s.set.getSpctmRangeAllChann(nullptr, &hi, &mean, 1, 0), 0);
  lo = 5;
  EXPECT_EQ(s.set.getSpctmRangeAllChann(&lo, nullptr, &mean, 1, 0), 0);
  EXPECT_EQ(lo, -1.0) << "the minimum is set before the missing maximum refuses";
  // The outputs are preset in order, minimum to -1 and maximum to 1, before the missing mean
  // refuses, so a failed call still changes the caller's values.
  EXPECT_EQ(s.set.getSpctmRangeAllChann(&lo, &hi, nullptr, 1, 3), 0);
  EXPECT_EQ(lo, -1.0);
  EXPECT_EQ(hi, 1.0);
}

TEST(FaceVirtChnlSpctmSet, BlockValuesAndFills) {
  SetOf s({{{1, 2}, {3, 4}}, {{10, 20}, {30, 40}}});
  s.set.setCurrent(1);
  ASSERT_EQ(s.set.setSelect(0, 1, 1, 1), 1);
  double sum = 0;
  INT64 count = 0;
  // Source 0 reads a spectrum, here the current one over the stored selection: 20 + 40 = 60. It
  // returns the number of values, while the summary sources below return 1 and give the number in
  // count.
  EXPECT_EQ(s.set.getSelectSpctmValueX(0, -1, -1, -1, -1, -1, sum, count, 0), 2);
  EXPECT_EQ(sum, 60);
  // Explicit bounds replace the selection for this call: time point 0, bands 0 to 1 of the first
  // spectrum, 1 + 2 = 3.
  EXPECT_EQ(s.set.getSelectSpctmValueX(0, 0, 0, 0, 0, 1, sum, count, 0), 2);
  EXPECT_EQ(sum, 3);
  s.set.cmpVirtSpctmSum(true, true, 0);
  struct Case {
    // Sources 1, 2 and 3 are the mean, minimum and maximum tables. Band 1 of the mean table is 11
    // and 22, which gives 33.
    int source;
    double sum;
  } cases[] = {{1, 33}, {2, 6}, {3, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(s.set.getSelectSpctmValueX(c.source, 0, -1, -1, -1, -1, sum, count, 0), 1);
    EXPECT_EQ(sum, c.sum);
    EXPECT_EQ(count, 2);
  }
  EXPECT_EQ(s.set.getSelectSpctmValueX(4, 0, -1, -1, -1, -1, sum, count, 0), 0);
  // Only the real summary was computed, so the imaginary one has nothing to read and the call
  // fails.
  EXPECT_EQ(s.set.getSelectSpctmValueX(1, 0, -1, -1, -1, -1, sum, count, 1), 0);

  // Fills the selected times of band 0 in the current spectrum only, as the flag is false; the
  // first spectrum stays as it was.
  ASSERT_EQ(s.set.cusSptctmSelect(-1, -1, 0, 0, 7, false, 0), 1);
  EXPECT_EQ(valuesOf(s.at(0), 0), (Rows{{1, 2}, {3, 4}}));
  EXPECT_EQ(valuesOf(s.at(1), 0), (Rows{{7, 20}, {7, 40}}));
  // The bands come from the stored selection, still band 1, so the fill before did not change it.
  // With the flag true both spectra are written.
  ASSERT_EQ(s.set.cusSptctmSelect(0, 0, -1, -1, -2, true, 0), 1);
  EXPECT_EQ(valuesOf(s.at(0), 0), (Rows{{1, -2}, {3, 4}}));
  EXPECT_EQ(valuesOf(s.at(1), 0), (Rows{{7, -2}, {7, 40}}));
  CFaceVirtChnlSpctmqv empty;
  // With no spectra there is nothing to fill, and that counts as success.
  EXPECT_EQ(empty.cusSptctmSelect(0, 0, 0, 0, 1, true, 0), 1);
}

TEST(FaceVirtChnlSpctmDraw, SpectrumChoiceTablesAndRanges) {
  SetOf s({{{1, 2}}, {{3, 4}}, {{-5, 6}, {7, -8}}});
  s.at(2).computeMagnitude();
  s.set.setCurrent(0);
  // Looks for a spectrum that has a table of the wanted kind and makes it current. Only the third
  // has a derived table, so current moves from 0 to 2.
  EXPECT_EQ(s.set.findSpctmChnl4Show(2), 1);
  EXPECT_EQ(s.set.getCurrentIndex(), 2);
  // The current spectrum is kept when it already has the table, even though earlier ones have it
  // too; when none has it, the call fails and current stays.
  EXPECT_EQ(s.set.findSpctmChnl4Show(0), 1);
  EXPECT_EQ(s.set.getCurrentIndex(), 2);
  EXPECT_EQ(s.set.findSpctmChnl4Show(1), 0);
  EXPECT_EQ(s.set.getCurrentIndex(), 2);

  // This lookup does not clamp: index 5 gives null, and only -1 stands for the current spectrum.
  EXPECT_EQ(s.set.getChnlSpctmData(5, true, 0), nullptr);
  EXPECT_EQ(s.set.getChnlSpctmData(-1, true, 2), s.at(2).derivedTable);
  s.at(1).shown = 0;
  EXPECT_EQ(s.set.getChnlSpctmData(1, true, 0), nullptr);
  EXPECT_EQ(s.set.getChnlSpctmData(1, false, 0), s.at(1).realTable);

  double lo = 9, hi = 9, mean = 9;
  EXPECT_EQ(s.set.getSpctmRange4OneChnlShow(0, -1, &lo, &hi, &mean, true, 0), 1);
  EXPECT_EQ(lo, -8);
  EXPECT_EQ(hi, 7);
  // The same four values by size are 5, 6, 7 and 8, so the minimum is no longer the -8 of the
  // signed range.
  EXPECT_EQ(s.set.getSpctmRange4OneChnlShowAbs(0, -1, &lo, &hi, &mean, true, 0), 1);
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 8);
  EXPECT_DOUBLE_EQ(mean, 6.5);
  // The second argument is a spectrum index, and 3 is past the last one.
  EXPECT_EQ(s.set.getSpctmRange4OneChnlShow(0, 3, &lo, &hi, &mean, true, 0), 0);
  EXPECT_EQ(s.set.getSpctmRange4OneChnlShow(0, 0, nullptr, nullptr, &mean, true, 0), 0);

  // Shown again, so that its 3 enters the first cell of the maximum table.
  s.at(1).shown = 1;
  s.set.cmpVirtSpctmSum(true, true, 0);
  // The maximum table is {{3, 6}, {7, -8}}: its first band counts at every time point.
  EXPECT_EQ(s.set.getSpctmRange4OneChnlShow(3, 0, &lo, &hi, &mean, false, 0), 1);
  EXPECT_EQ(lo, -8);
  EXPECT_EQ(hi, 7);
  EXPECT_DOUBLE_EQ(mean, (4.5 + -0.5) / 2);
  // The minimum table is {{-5, 2}, {7, -8}}. Its second row is covered by the third spectrum
  // alone, so both ends match those of the maximum table.
  EXPECT_EQ(s.set.getSpctmRange4OneChnlShow(2, 0, &lo, &hi, &mean, false, 0), 1);
  EXPECT_EQ(lo, -8);
  EXPECT_EQ(hi, 7);
  EXPECT_EQ(s.set.getSpctmRange4OneChnlShow(4, 0, &lo, &hi, &mean, false, 0), 0);
  // Never filled further tables: zeros and success.
  EXPECT_EQ(s.set.getSpctmRange4OneChnlShowAbs(5, 0, &lo, &hi, &mean, false, 0), 1);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(s.set.getSpctmRange4OneChnlShowAbs(7, 0, &lo, &hi, &mean, false, 0), 0);
  // A summary never computed: zeros and success.
  EXPECT_EQ(s.set.getSpctmRange4OneChnlShow(1, 0, &lo, &hi, &mean, false, 2), 1);
  EXPECT_EQ(hi, 0);

  CFaceVirtChnlSpctmqv empty;
  EXPECT_EQ(empty.getSpctmRange4OneChnlShow(0, -1, &lo, &hi, &mean, true, 0), 0);
  EXPECT_EQ(empty.findSpctmChnl4Show(0), 0);
}
