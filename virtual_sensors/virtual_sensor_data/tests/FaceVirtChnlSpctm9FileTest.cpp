// The spectrum set's record "VIRTSPCTMCHNLQV" against the byte fixtures of
// scripts/make_virtual_spectrum_fixtures.py, nested round trips, summaries read at the spectra's
// size and computed again, the time axes the trial gives back, and damaged copies.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/GoldenBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/tests/SpectrumTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
#include "virtual_sensors/virtual_sensor_data/tests/data/spectrum/SpectrumFixtures.inc"
}  // namespace

using spctmtest::Rows;
using spctmtest::valuesOf;
using testsupport::keptBytes;
using Blob = std::vector<BYTE>;

namespace {

constexpr const char* kAxisNotStored =
    "The time axis of the virtual spectra is not stored: when the file is opened again their time points are no "
    "longer tied to trial samples, so their latencies cannot be shown.";

int load(CFaceVirtChnlSpctmqv& set, const Blob& bytes, const std::vector<VirtSpctmTimeAxis>& axes = {},
         ULONGLONG* remaining = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return set.serializeSpctmC(ar, axes); }, remaining);
}

Blob store(CFaceVirtChnlSpctmqv& set, const std::vector<VirtSpctmTimeAxis>& axes = {}) {
  int result = 0;
  Blob b = testsupport::storeWith([&](CArchive& ar) { return set.serializeSpctmC(ar, axes); }, &result);
  EXPECT_EQ(result, 1);
  return b;
}

void addSpectrum(CFaceVirtChnlSpctmqv& set, const Rows& re, const char* name) {
  auto s = spctmtest::spectrumOf(re);
  s->setNameRawShow(name);
  set.addVirtChnlSpctm(std::move(s));
}

// What a trial's spectrum layer offers the set's archive.
struct FakeTrialSpectrum {
  INT64 m_timePt, m_freqPt, m_winBegin, m_winEnd, m_beginOffset, m_timeStep;
};
struct FakeTrial {
  const FakeTrialSpectrum* getSpctmTrial(bool create, int kind) const {
    EXPECT_FALSE(create);
    return kind == 0 ? active : kind == 2 ? results : nullptr;
  }
  const FakeTrialSpectrum* active = nullptr;
  const FakeTrialSpectrum* results = nullptr;
};

}  // namespace

TEST(FaceVirtChnlSpctmArchive, TheFixtureGivesEveryFieldAndEmptyEntriesAreDropped) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlSpctmqv set;
  ULONGLONG remaining = 9;
  ASSERT_EQ(load(set, keptBytes(kSetWithGap), {}, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  ASSERT_EQ(set.getTotalVirtChnlSpctm(), 2);
  // The stored current index stays although an entry was dropped; it is clamped on use.
  EXPECT_EQ(set.getCurrentIndex(), 2);
  EXPECT_EQ(set.getVirtChnlSpctm(-1), set.getVirtChnlSpctm(1));
  const CVirtChnlSpctmqv& a = *set.getVirtChnlSpctm(0);
  const CVirtChnlSpctmqv& b = *set.getVirtChnlSpctm(1);
  EXPECT_EQ(a.displayName, CString("A"));
  EXPECT_EQ(valuesOf(a, 2), (Rows{{2.0, 2.5, 3.5}, {1.25, 4.5, 2.75}}));
  EXPECT_EQ(b.displayName, CString("B"));
  EXPECT_EQ(valuesOf(b, 0), (Rows{{-0.5, 6.0, 1.25}, {2.5, -3.0, 0.75}}));
  EXPECT_EQ(b.derivedCode, -1);
  EXPECT_EQ((std::vector<int>{set.settings[0], set.settings[1], set.settings[2]}), (std::vector<int>{7, 8, 9}));

  const CSumVirtSpctm& real = *set.getSumChnlSpctmData(0);
  EXPECT_EQ(real.computed, 1);
  EXPECT_EQ(real.spectrumCount, 2);
  EXPECT_EQ(valuesOf(real.minTable, 2, 3), (Rows{{-0.5, -2.0, 1.25}, {0.5, -3.0, -1.25}}));
  EXPECT_EQ(valuesOf(real.meanTable, 2, 3), (Rows{{0.5, 2.0, 2.25}, {1.5, 0.5, -0.25}}));
  EXPECT_EQ(valuesOf(real.maxTable, 2, 3), (Rows{{1.5, 6.0, 3.25}, {2.5, 4.0, 0.75}}));
  EXPECT_EQ(real.globalMinimum, -3.0);
  EXPECT_EQ(real.globalMaximum, 6.0);
  EXPECT_DOUBLE_EQ(real.globalMean, (1.0 + 7.0 / 6.0) / 2);
  EXPECT_EQ(valuesOf(real.furtherTables[0], 2, 3), (Rows{{7, 8, 9}, {10, 11, 12}}));
  EXPECT_EQ(real.furtherValues[3], 4.0);
  EXPECT_EQ(real.trailingValues[2], 0.125);
  EXPECT_EQ(real.trailingValues[0], 0.375);
  const CSumVirtSpctm& imaginary = *set.getSumChnlSpctmData(1);
  EXPECT_EQ(imaginary.computed, 0);
  EXPECT_EQ(imaginary.minTable, nullptr);
  EXPECT_EQ(imaginary.furtherValues[0], 1.0);
  EXPECT_EQ(set.getSumChnlSpctmData(2)->computed, 0);

  INT64 t0, t1, f0, f1;
  set.getSelect(t0, t1, f0, f1);
  EXPECT_EQ((std::vector<INT64>{t0, t1, f0, f1}), (std::vector<INT64>{0, 1, 1, 2}));
  double lo = 0, hi = 0;
  // The cached range comes back as stored, not from the spectra's own axes.
  ASSERT_EQ(set.getFreqRangeHz(lo, hi, 1), 1);
  EXPECT_EQ(lo, 1.0);
  EXPECT_EQ(hi, 3.0);
  EXPECT_EQ(set.name, CString("Trial 3 spectra"));
  EXPECT_TRUE(boxes.texts().empty());

  // Stored again it holds the two spectra only.
  EXPECT_EQ(store(set), keptBytes(kSetWhole));
  CFaceVirtChnlSpctmqv whole;
  ASSERT_EQ(load(whole, keptBytes(kSetWhole)), 1);
  EXPECT_EQ(store(whole), keptBytes(kSetWhole));
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(FaceVirtChnlSpctmArchive, RoundTripNestedInAnArchive) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlSpctmqv set;
  addSpectrum(set, {{1, 2}, {3, 4}, {5, 6}}, "one");
  addSpectrum(set, {{-1, 0.5}, {2, 2}, {0, -7}}, "two");
  set.getVirtChnlSpctm(1)->computeMagnitude();
  set.setCurrent(1);
  set.setSelect(1, 2, 0, 1);
  set.cmpVirtSpctmSum(true, true, 0);
  set.cmpVirtSpctmSum(true, true, 2);
  set.settings[1] = -4;
  set.name = CString(u"\u53f3\u8111");
  double lo, hi;
  set.getFreqRangeHz(lo, hi, 1);
  const Blob inner = store(set);
  const Blob bytes = testsupport::storeWith([&](CArchive& ar) {
    ar << INT64(77);
    set.serializeSpctmC(ar);
    ar << 0x5EED;
  });
  CFaceVirtChnlSpctmqv back;
  INT64 before = 0;
  int sentinel = 0;
  ULONGLONG remaining = 9;
  ASSERT_EQ(testsupport::loadWith(
                bytes,
                [&](CArchive& ar) {
                  ar >> before;
                  const int r = back.serializeSpctmC(ar);
                  ar >> sentinel;
                  return r;
                },
                &remaining),
            1);
  EXPECT_EQ(before, 77);
  EXPECT_EQ(sentinel, 0x5EED);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(back.getTotalVirtChnlSpctm(), 2);
  EXPECT_EQ(back.getCurrentIndex(), 1);
  EXPECT_EQ(back.name, set.name);
  EXPECT_EQ(valuesOf(back.getSumChnlSpctmData(2)->maxTable, 3, 2),
            valuesOf(set.getSumChnlSpctmData(2)->maxTable, 3, 2));
  EXPECT_EQ(store(back), inner);
  EXPECT_TRUE(boxes.texts().empty());
}

// A summary computed before the spectra changed cannot be read at their new size: it is stored
// without tables, and every computed summary is computed again from the spectra read.
TEST(FaceVirtChnlSpctmArchive, StaleSummariesAreComputedAgainOnLoad) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlSpctmqv set;
  addSpectrum(set, {{1, 2, 3}, {4, 5, 6}}, "small");
  addSpectrum(set, {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}}, "large");
  ASSERT_NE(set.cmpVirtSpctmSum(true, true, 0), nullptr);
  ASSERT_EQ(set.getSumChnlSpctmData(0)->timePoints, 3);
  set.deleteVirtChnlSpctm(1);
  CFaceVirtChnlSpctmqv back;
  ASSERT_EQ(load(back, store(set)), 1);
  const CSumVirtSpctm& real = *back.getSumChnlSpctmData(0);
  EXPECT_EQ(real.computed, 1);
  EXPECT_EQ(real.spectrumCount, 1);
  EXPECT_EQ(real.timePoints, 2);
  EXPECT_EQ(valuesOf(real.maxTable, 2, 3), (Rows{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(real.globalMaximum, 6);

  // Same size, other values: the summary read is replaced by the one the spectra give.
  ASSERT_NE(set.cmpVirtSpctmSum(true, true, 0), nullptr);
  set.getVirtChnlSpctm(0)->scaleSpctm(2, 0);
  CFaceVirtChnlSpctmqv again;
  ASSERT_EQ(load(again, store(set)), 1);
  EXPECT_EQ(valuesOf(again.getSumChnlSpctmData(0)->meanTable, 2, 3), (Rows{{2, 4, 6}, {8, 10, 12}}));
  EXPECT_TRUE(boxes.texts().empty());
}

// The record holds no time axis. On load each spectrum takes that of the first trial spectrum
// with its counts; a store that would lose an axis says so.
TEST(FaceVirtChnlSpctmArchive, TimeAxesComeBackFromTheTrial) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlSpctmqv set;
  addSpectrum(set, {{1, 2}, {3, 4}, {5, 6}}, "3x2");
  addSpectrum(set, {{1}, {2}}, "2x1");
  CVirtChnlSpctmqv& a = *set.getVirtChnlSpctm(0);
  a.firstSample = 100;
  a.lastSample = 400;
  a.kernelBorder = 12;
  a.timeStep = 4;

  const FakeTrialSpectrum active{3, 2, 100, 400, 12, 4}, results{3, 2, 7, 7, 7, 7};
  FakeTrial trial;
  trial.results = &results;
  trial.active = &active;
  const std::vector<VirtSpctmTimeAxis> axes = virtSpctmTimeAxesOf(trial);
  ASSERT_EQ(axes.size(), 2u);
  EXPECT_EQ(axes[0].firstSample, 100);
  EXPECT_EQ(axes[1].kernelBorder, 7);

  const Blob bytes = store(set, axes);
  EXPECT_TRUE(boxes.texts().empty());
  CFaceVirtChnlSpctmqv back;
  ASSERT_EQ(load(back, bytes, axes), 1);
  const CVirtChnlSpctmqv& b0 = *back.getVirtChnlSpctm(0);
  EXPECT_EQ((std::vector<INT64>{b0.firstSample, b0.lastSample, b0.kernelBorder, b0.timeStep}),
            (std::vector<INT64>{100, 400, 12, 4}));
  back.setCurrent(0);
  EXPECT_EQ(back.getSpctmTimePt(2), 2 * 4 + 12 + 100);
  // No trial spectrum of 2 x 1: the constructor's axis, which is what it had.
  EXPECT_EQ(back.getVirtChnlSpctm(1)->timeStep, 0);

  // Without the trial's axes, or with an axis of its own that no trial spectrum describes, the
  // save tells the user; the record itself is the same.
  const struct {
    const char* what;
    std::vector<VirtSpctmTimeAxis> axes;
  } cases[] = {{"no trial spectra", {}}, {"other axis", {{3, 2, 100, 400, 12, 5}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    EXPECT_EQ(store(set, c.axes), bytes);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(kAxisNotStored));
  }
}

TEST(FaceVirtChnlSpctmArchive, DamagedRecordsFailCleanly) {
  testsupport::MessageBoxRecorder boxes;
  const Blob good = keptBytes(kSetWithGap);
  for (size_t n = 0; n < good.size(); ++n) {
    CFaceVirtChnlSpctmqv set;
    int result = -1;
    try {
      result = load(set, Blob(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
    } catch (const CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0) << "cut to " << n;
  }
  const testsupport::SystematicMutants systematic(std::vector<unsigned char>(good.begin(), good.end()));
  for (size_t i = 0; i < systematic.size(); ++i) {
    const testsupport::Mutant m = systematic[i];
    testsupport::LargestAllocation largest;
    try {
      CFaceVirtChnlSpctmqv set;
      const int result = load(set, Blob(m.bytes.begin(), m.bytes.end()));
      EXPECT_TRUE(result == 0 || result == 1) << m.what;
    } catch (const CArchiveException&) {
    }
    EXPECT_LE(largest.bytes(), size_t(1) << 20) << m.what;
  }
}
