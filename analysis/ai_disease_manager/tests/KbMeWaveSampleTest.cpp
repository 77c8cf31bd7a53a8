// The knowledge item base and the wave sample: samples, rate changes, Pearson parameters against
// NumPy, and the "KBMEBASE" and "KBMECHNL" archive bytes.
#include "analysis/ai_disease_manager/KbMeWaveSample.h"

#include "core/settings/FilterDcLtSetting.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

// Exercises one wave sample through its life: filled from a stretch of a wave, resampled,
// correlated, given filter settings, stored and loaded. Small helpers copy the working and raw
// buffers into vectors, so the tests can compare whole series exactly. Resampling rewrites the
// working series while the raw one stays, which is what lets repeated rate changes start afresh.
// The archive tests build the expected bytes by hand, then feed intact or damaged streams back
// into a sample filled beforehand, so a load that fails halfway would show as a changed sample.
std::vector<double> working(const CKbMeWaveSampleqv& s) {
  // The pointer decides whether there is data, not the count: a sample can hold dataCount 3 with a
  // null buffer.
  return s.data ? std::vector<double>(s.data, s.data + s.dataCount) : std::vector<double>();
}
std::vector<double> raw(const CKbMeWaveSampleqv& s) {
  return s.rawData ? std::vector<double>(s.rawData, s.rawData + s.rawCount) : std::vector<double>();
}

// The end index is inclusive, hence size minus one, and the wave must not be empty. The last two
// arguments end up as chnlType 1 and chnlIndex 3, which the hand-built archive bytes rely on. A
// failed ASSERT here leaves this helper but not the calling test.
void take(CKbMeWaveSampleqv& s, const std::vector<double>& wave, double rate) {
  ASSERT_EQ(s.setdOneWave(wave.data(), 0, static_cast<INT64>(wave.size()) - 1, rate, nullptr, 1, CString("MEG"),
                          CString("MLC11"), 1, 3),
            1);
}

TEST(KbMeWaveSample, NewItemsNameTheirKind) {
  CKbMeWaveSampleqv s;
  EXPECT_EQ(s.kbType, 0);
  EXPECT_EQ(s.getDiseaseChnlTypeName(), CString("Waveform"));
  CKbMeBaseqv base;
  // Kinds 0 to 2 have names; the values just outside that range, -1 and 3, must fall back to
  // "Unknown".
  const std::pair<int, const char*> kinds[] = {{0, "Waveform"}, {1, "Statistic"}, {2, "Criteria"},
                                               {-1, "Unknown"}, {3, "Unknown"}};
  for (auto [kind, name] : kinds) {
    base.kbType = kind;
    EXPECT_EQ(base.getDiseaseChnlTypeName(), CString(name)) << kind;
  }
  testsupport::MessageBoxRecorder boxes;
  // The base's own dialog method reports through a message box and returns 0, so the recorder has
  // to exist before the call.
  EXPECT_EQ(base.showDlgSetup1WD(nullptr, CString(), nullptr, nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("Virtual function called!?"));
}

TEST(KbMeWaveSample, TakesTheInclusiveStretchOrNothing) {
  const std::vector<double> wave = {1, 2, 3, 4, 5, 6};
  CKbMeWaveSampleqv s;
  // Start and end are both 2, so the inclusive stretch is one sample long: wave[2], which is 3.
  ASSERT_EQ(s.setdOneWave(wave.data(), 2, 2, 500.0, nullptr, 1, CString("EEG"), CString("Cz"), 2, 7), 1);
  EXPECT_EQ(working(s), std::vector<double>{3});
  EXPECT_EQ(raw(s), std::vector<double>{3});
  EXPECT_EQ(s.sampleRate, 500.0);
  EXPECT_EQ(s.rawSampleRate, 500.0);
  EXPECT_EQ(s.chnlName, CString("Cz"));
  EXPECT_EQ(s.chnlTypeName, CString("EEG"));
  EXPECT_EQ(s.chnlType, 2);
  EXPECT_EQ(s.chnlIndex, 7);
  // An end before the start gives 3 - 4 + 1 = 0 samples. The call is refused before it touches the
  // stretch and the rate taken earlier.
  EXPECT_EQ(s.setdOneWave(wave.data(), 4, 3, 100.0, nullptr, 1, CString("x"), CString("y"), 1, 1), 0);
  EXPECT_EQ(working(s), std::vector<double>{3});
  EXPECT_EQ(s.sampleRate, 500.0);
  ASSERT_EQ(s.setdOneWave(wave.data(), 1, 4, 250.0, nullptr, 1, CString("EEG"), CString("Cz"), 2, 7), 1);
  EXPECT_EQ(working(s), (std::vector<double>{2, 3, 4, 5}));
  double ms = -1;
  INT64 n = -1;
  // Four samples at 250 Hz last 4 * 1000 / 250 = 16 ms. Both outputs start at -1 so that a call
  // which leaves them unset is noticed.
  EXPECT_EQ(s.getScanTimeWnd(ms, n), 1);
  EXPECT_EQ(ms, 16.0);
  EXPECT_EQ(n, 4);
  // Time point 5 lies past the four samples and is still converted, 5 * 1000 / 250 = 20 ms, so the
  // result is not clamped to the stretch.
  EXPECT_EQ(s.getLatencyMs4TimePt(5), 20.0);
  EXPECT_EQ(s.getPeakAb(), 5.0);
}

TEST(KbMeWaveSample, RateChangesStartFromTheRawSamples) {
  const std::vector<double> wave = {0, 2, 4, 8, 6, 1};
  {
    SCOPED_TRACE("own rate: bit for bit");
    CKbMeWaveSampleqv s;
    take(s, wave, 100.0);
    // Comparing the address as well as the values shows that asking for the current rate leaves
    // the buffer in place.
    const double* before = s.data;
    EXPECT_EQ(s.matchSamplingRate(100.0), 1);
    EXPECT_EQ(s.data, before);
    EXPECT_EQ(working(s), wave);
  }
  {
    SCOPED_TRACE("up by 2: raw at even, midpoints at odd, the last repeated");
    CKbMeWaveSampleqv s;
    take(s, wave, 100.0);
    ASSERT_EQ(s.matchSamplingRate(200.0), 1);
    // Index 9 is the midpoint of raw 6 and 1, so 3.5. The last odd index has no right neighbour
    // and repeats the final 1.
    EXPECT_EQ(working(s), (std::vector<double>{0, 1, 2, 3, 4, 6, 8, 7, 6, 3.5, 1, 1}));
    EXPECT_EQ(s.sampleRate, 200.0);
    EXPECT_EQ(raw(s), wave);
    EXPECT_EQ(s.rawSampleRate, 100.0);
  }
  {
    SCOPED_TRACE("down by 2: means of the pairs");
    CKbMeWaveSampleqv s;
    take(s, wave, 100.0);
    ASSERT_EQ(s.matchSamplingRate(50.0), 1);
    // The pairs are (0, 2), (4, 8) and (6, 1), with means 1, 6 and 3.5.
    EXPECT_EQ(working(s), (std::vector<double>{1, 6, 3.5}));
  }
  {
    SCOPED_TRACE("two changes in a row equal one from the raw rate");
    std::vector<double> longer(1000);
    // A sine on a slow slope gives samples that differ from their neighbours, so detail lost in
    // resampling shows in the comparison.
    for (size_t i = 0; i < longer.size(); ++i) longer[i] = std::sin(0.037 * static_cast<double>(i)) * 3.0 + 0.001 * i;
    CKbMeWaveSampleqv twice, once;
    take(twice, longer, 1000.0);
    take(once, longer, 1000.0);
    // Going down to 600 Hz first discards detail. If the next change started from those 600 values
    // instead of the raw 1000, the exact comparison below would fail.
    ASSERT_EQ(twice.matchSamplingRate(600.0), 1);
    EXPECT_EQ(twice.dataCount, 600);
    ASSERT_EQ(twice.matchSamplingRate(2000.0), 1);
    ASSERT_EQ(once.matchSamplingRate(2000.0), 1);
    EXPECT_EQ(working(twice), working(once));
  }
}

TEST(KbMeWaveSample, RateChangeBelowThreeSamplesKeepsTheSample) {
  testsupport::MessageBoxRecorder boxes;
  const std::vector<double> wave = {1, 2, 3, 4};
  CKbMeWaveSampleqv s;
  take(s, wave, 100.0);
  // Four samples at 100 Hz become two at 50 Hz, below the minimum of three, so the sample keeps
  // its series and its rate.
  EXPECT_EQ(s.matchSamplingRate(50.0), 0);
  EXPECT_EQ(boxes.last(), CString("At least 3 samples are necessary for AI Waveform!"));
  EXPECT_EQ(working(s), wave);
  EXPECT_EQ(s.sampleRate, 100.0);
  EXPECT_EQ(s.matchSamplingRate(0.0), 0);
  EXPECT_EQ(s.matchSamplingRate(-5.0), 0);
  EXPECT_EQ(working(s), wave);
}

TEST(KbMeWaveSample, RawBackupAndRestore) {
  const std::vector<double> wave = {1, 2, 3, 4, 5, 6};
  CKbMeWaveSampleqv s;
  take(s, wave, 100.0);
  // Position 11 is beyond the six raw samples. Once the raw series is back, the position must read
  // 5, the last valid index.
  s.samplePos = 11;
  ASSERT_EQ(s.matchSamplingRate(50.0), 1);
  ASSERT_EQ(s.reverseRawData(), 1);
  EXPECT_EQ(working(s), wave);
  EXPECT_EQ(s.samplePos, 5);
  ASSERT_EQ(s.matchSamplingRate(200.0), 1);
  // This makes the working series the new raw one: six samples doubled to 12 at 200 Hz. The
  // earlier 100 Hz series can't be restored from this sample afterwards.
  ASSERT_EQ(s.backup2RawData(), 1);
  EXPECT_EQ(s.rawCount, 12);
  EXPECT_EQ(s.rawSampleRate, 200.0);
  CKbMeWaveSampleqv empty;
  EXPECT_EQ(empty.backup2RawData(), 0);
  EXPECT_EQ(empty.reverseRawData(), 0);
}

// The two series become two samples at 1000 Hz, and r is the coefficient their parameters must
// yield to within 1e-12.
struct PearsonCase {
  std::vector<double> x, y;
  double r;
};
const std::vector<PearsonCase> kPearsonGolden =
#include "data/PearsonGolden.inc"
    ;

TEST(KbMeWaveSample, PearsonParametersAgreeWithNumpyCorrcoef) {
  for (size_t k = 0; k < kPearsonGolden.size(); ++k) {
    const PearsonCase& c = kPearsonGolden[k];
    CKbMeWaveSampleqv a, b;
    take(a, c.x, 1000.0);
    take(b, c.y, 1000.0);
    // The analysis takes the parameters over; the sample makes new ones on the next call.
    std::unique_ptr<CChnlAiParamqv> pa(a.getPearsonParam(1));
    // The unique_ptr owns the parameters from here on. Clearing the member keeps the sample from
    // handing out the same object again.
    a.pearson = nullptr;
    std::unique_ptr<CChnlAiParamqv> pb(b.getPearsonParam(1));
    b.pearson = nullptr;
    ASSERT_TRUE(pa && pb) << k;
    EXPECT_EQ(pa->count, static_cast<INT64>(c.x.size()));
    EXPECT_NEAR(CChnlAiParamqv::pearson(*pa, *pb), c.r, 1e-12) << k;
    // Argument 0 asks for the object without computing it, so a new one arrives with count 0. It
    // stays attached to the sample, which is why no unique_ptr takes it.
    CChnlAiParamqv* again = a.getPearsonParam(0);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, pa.get());
    EXPECT_EQ(again->count, 0);
  }
}

TEST(KbMeWaveSample, ConstantOrSingleSeriesCannotBeCorrelated) {
  CChnlAiParamqv p;
  const double constant[] = {2.5, 2.5, 2.5, 2.5};
  // Equal values have no spread, and a correlation would divide by that zero. The call returns 0
  // but still leaves the mean it found.
  EXPECT_EQ(p.set4PearsonCorrelation(constant, 4), 0);
  EXPECT_EQ(p.sd, 0.0);
  EXPECT_EQ(p.mean, 2.5);
  // A refused series still fits the arrays to its count: the old count and centred values go.
  EXPECT_EQ(p.set4PearsonCorrelation(constant, 1), 0);
  EXPECT_EQ(p.count, 1);
  EXPECT_EQ(p.mean, 0.0);
  const double ramp[] = {1, 2, 3, 4};
  // A successful ramp first fills the object, so the refused null series after it has old results
  // to replace: count becomes 3 and sd 0.
  ASSERT_EQ(p.set4PearsonCorrelation(ramp, 4), 1);
  EXPECT_EQ(p.set4PearsonCorrelation(nullptr, 3), 0);
  EXPECT_EQ(p.count, 3);
  EXPECT_EQ(p.sd, 0.0);
  EXPECT_EQ(p.set4PearsonCorrelation(nullptr, 4), 0);
  CKbMeWaveSampleqv s;
  take(s, {1.0, 1.0, 1.0}, 100.0);
  // The getter returns null for a series without spread although the member is set, so the
  // member's presence does not tell that usable parameters exist.
  EXPECT_EQ(s.getPearsonParam(1), nullptr);
  EXPECT_NE(s.pearson, nullptr);  // stays attached
}

TEST(KbMeWaveSample, FilterSettingsAreCopiedOrMerelyPointedAt) {
  CFilterDcLtSettingqv filter;
  filter.lowPassHz = 33.0;
  CKbMeWaveSampleqv s;
  EXPECT_EQ(s.setFilterParam(nullptr, 1), 0);
  // The second argument chooses ownership: 1 stores a copy of the settings, 0 stores the caller's
  // pointer, which must then outlive its use by the sample.
  EXPECT_EQ(s.setFilterParam(&filter, 1), 1);
  ASSERT_NE(s.filterSetting, nullptr);
  EXPECT_NE(s.filterSetting, &filter);
  EXPECT_EQ(s.filterSetting->lowPassHz, 33.0);
  EXPECT_EQ(s.initFilterHpLp(true, true, 1.0, 2.0), 0);
  EXPECT_EQ(s.filterSetting->lowPassHz, 33.0);  // settings exist: unchanged
  s.setFilterParam(&filter, 0);
  EXPECT_EQ(s.filterSetting, &filter);  // not owned: destroying s must leave it alone
  // This detaches the borrowed settings. Without it, initFilterHpLp would find settings in place
  // and leave them unchanged.
  s.cleanFiltdcx();
  // The return value is 0 here too, so it does not tell whether settings were created. The 70 Hz
  // cutoff is kept although its switch is off.
  EXPECT_EQ(s.initFilterHpLp(true, false, 0.5, 70.0), 0);
  ASSERT_NE(s.filterSetting, nullptr);
  EXPECT_EQ(s.filterSetting->highPassOn, 1);
  EXPECT_EQ(s.filterSetting->highPassHz, 0.5);
  EXPECT_EQ(s.filterSetting->lowPassOn, 0);
  EXPECT_EQ(s.filterSetting->lowPassHz, 70.0);
}

// Items are deleted by their owner through the base.
TEST(KbMeWaveSample, DeletionThroughTheBaseFreesTheSample) {
  CKbMeBaseqv* item = new CKbMeWaveSampleqv;
  // The sample gets buffers so that the delete through the base pointer has something to release.
  // Nothing is asserted: a wrong destructor would show as a crash or in a memory checker.
  static_cast<CKbMeWaveSampleqv*>(item)->initData(16, true);
  delete item;
}

// Uses the filter's own serializer, so these tests fix where the filter block sits in the archive
// and not its inner layout.
Bytes filterBytes(CFilterDcLtSettingqv& f) { return Bytes(storeWith([&](CArchive& ar) { return f.serializeqv(ar); })); }

// The part shared by the item kinds, written by hand. The parameters r1 to r3 stand for reserved1
// to reserved3; reserved0 has no place in the archive. A flag of 0 or 1 tells the reader whether a
// filter block follows.
Bytes baseBytes(const char* typeName, const char* name, int type, int index, int r1, int r2, int r3,
                CFilterDcLtSettingqv* filter) {
  Bytes b;
  b.str("KBMEBASE").i32(20170714).str(typeName).str(name).i32(type).i32(index).i32(r1).i32(r2).i32(r3);
  b.i32(filter ? 1 : 0);
  if (filter) b.append(filterBytes(*filter));
  return b;
}

// A sample with a filter, 3 raw samples at 200 Hz and 6 working ones at 400 Hz.
void fillDistinct(CKbMeWaveSampleqv& s, CFilterDcLtSettingqv& filter) {
  take(s, {1.5, -2.0, 4.25}, 200.0);
  s.matchSamplingRate(400.0);
  s.chnlTypeName = CString("SEEG");
  s.chnlName = CString("LA1");
  s.chnlType = 4;
  s.chnlIndex = 9;
  // The four numbers differ, so swapped fields or a wrongly stored reserved0 would change the
  // bytes.
  s.reserved0 = 5;
  s.reserved1 = 6;
  s.reserved2 = 7;
  s.reserved3 = 8;
  s.samplePos = 2;
  s.setFilterParam(&filter, 1);
}

Bytes distinctBytes(CFilterDcLtSettingqv& filter) {
  Bytes b;
  b.str("KBMECHNL").i32(20170609).append(baseBytes("SEEG", "LA1", 4, 9, 6, 7, 8, &filter));
  b.i64(3).i32(1).f64s({1.5, -2.0, 4.25}).f64(200.0);
  // Count, position, presence flag, values, rate. The odd entries are midpoints: (1.5 - 2) / 2 =
  // -0.25 and (-2 + 4.25) / 2 = 1.125, with 4.25 repeated at the end.
  b.i64(6).i64(2).i32(1).f64s({1.5, -0.25, -2.0, 1.125, 4.25, 4.25}).f64(400.0);
  return b;
}

TEST(KbMeWaveSample, ArchiveBytesAreTheDocumentedLayoutBothWays) {
  CFilterDcLtSettingqv filter;
  filter.highPassOn = 1;
  filter.highPassHz = 80.0;
  CKbMeWaveSampleqv s;
  fillDistinct(s, filter);
  int result = 0;
  const auto bytes = storeWith([&](CArchive& ar) { return s.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bytes, distinctBytes(filter).b);

  CKbMeWaveSampleqv back;
  // Starts at 1 so that the check for 0 proves the load reported its remaining bytes and consumed
  // the whole stream.
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.kbType, 0);
  EXPECT_EQ(back.chnlTypeName, CString("SEEG"));
  EXPECT_EQ(back.chnlName, CString("LA1"));
  EXPECT_EQ(back.chnlType, 4);
  EXPECT_EQ(back.chnlIndex, 9);
  EXPECT_EQ(back.reserved0, 0);  // not stored
  EXPECT_EQ(back.reserved3, 8);
  EXPECT_EQ(raw(back), raw(s));
  EXPECT_EQ(working(back), working(s));
  EXPECT_EQ(back.rawSampleRate, 200.0);
  EXPECT_EQ(back.sampleRate, 400.0);
  EXPECT_EQ(back.samplePos, 2);
  ASSERT_NE(back.filterSetting, nullptr);
  EXPECT_EQ(back.filterSetting->highPassHz, 80.0);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return back.serialize(ar); }), bytes);
}

TEST(KbMeWaveSample, SampleWithoutWorkingDataStoresFlagZero) {
  CKbMeWaveSampleqv s;
  take(s, {1.0, 2.0, 3.0}, 10.0);
  // Removes the working buffer by hand to reach a state with a count but no data. The archive then
  // holds count 3, position 0, flag 0 and the rate, with no values between.
  delete[] s.data;
  s.data = nullptr;  // dataCount stays 3
  Bytes expected;
  expected.str("KBMECHNL").i32(20170609).append(baseBytes("MEG", "MLC11", 1, 3, 0, 0, 0, nullptr));
  expected.i64(3).i32(1).f64s({1, 2, 3}).f64(10.0).i64(3).i64(0).i32(0).f64(10.0);
  const auto bytes = storeWith([&](CArchive& ar) { return s.serialize(ar); });
  EXPECT_EQ(bytes, expected.b);
  CKbMeWaveSampleqv back;
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.data, nullptr);
  EXPECT_EQ(back.dataCount, 3);
  EXPECT_EQ(back.filterSetting, nullptr);
}

TEST(KbMeWaveSample, BaseArchiveAloneRoundTrips) {
  CKbMeWaveSampleqv s;
  s.chnlTypeName = CString("ECoG");
  s.chnlName = CString("G12");
  s.chnlType = 3;
  s.chnlIndex = 12;
  s.reserved2 = -4;
  // The base part is stored without the "KBMECHNL" header, and the negative reserved2 shows that
  // the sign survives.
  const auto bytes = storeWith([&](CArchive& ar) { return s.serializeBase(ar); });
  EXPECT_EQ(bytes, baseBytes("ECoG", "G12", 3, 12, 0, -4, 0, nullptr).b);
  CKbMeWaveSampleqv back;
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serializeBase(ar); }), 1);
  EXPECT_EQ(back.chnlName, CString("G12"));
  EXPECT_EQ(back.chnlType, 3);
  EXPECT_EQ(back.reserved2, -4);
}

// A loaded sample that a refused load must leave as it was.
void expectUntouched(const CKbMeWaveSampleqv& s) {
  // The caller must have filled the sample with 7, 8, 9 at 50 Hz through take, which also sets the
  // name. The archives under test carry "LA1", so a name copied too early would be seen.
  EXPECT_EQ(working(s), (std::vector<double>{7, 8, 9}));
  EXPECT_EQ(s.chnlName, CString("MLC11"));
  EXPECT_EQ(s.sampleRate, 50.0);
}

TEST(KbMeWaveSample, WrongTagsAndVersionsAreRefusedWithTheirMessages) {
  CFilterDcLtSettingqv filter;
  struct Case {
    Bytes bytes;
    const char* message;
  };
  // The first two cases break the outer header, the last two the base header behind a good outer
  // one. The two headers have separate versions: 20170609 is right for the outer one and refused
  // for the base.
  const Case cases[] = {
      {Bytes().str("KBMECHNX").i32(20170609), "The opened file is not channel file or corrupted!"},
      {Bytes().str("KBMECHNL").i32(20170610), "Wrong KbMeChnl file format!!?"},
      {Bytes().str("KBMECHNL").i32(20170609).str("KBMEBASX").i32(20170714),
       "The opened file is not channel file or corrupted!"},
      {Bytes().str("KBMECHNL").i32(20170609).str("KBMEBASE").i32(20170609), "Wrong KbMeChnl file format!!?"},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CKbMeWaveSampleqv s;
    take(s, {7, 8, 9}, 50.0);
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return s.serialize(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
    expectUntouched(s);
  }
}

TEST(KbMeWaveSample, EveryTruncationIsRefusedAndLeavesTheSampleAsItWas) {
  testsupport::MessageBoxRecorder boxes;
  CFilterDcLtSettingqv filter;
  const Bytes full = distinctBytes(filter);
  // The loop stops one byte short of the full stream, because the full stream is valid and would
  // load.
  for (size_t n = 0; n < full.b.size(); ++n) {
    CKbMeWaveSampleqv s;
    take(s, {7, 8, 9}, 50.0);
    EXPECT_EQ(loadWith(full.cut(n).b, [&](CArchive& ar) { return s.serialize(ar); }), 0) << n;
    expectUntouched(s);
  }
}

TEST(KbMeWaveSample, ImpossibleSampleCountsAreRefused) {
  CFilterDcLtSettingqv filter;
  const Bytes full = distinctBytes(filter);
  // The offset comes from building the bytes that precede the raw count. The version is written as
  // 0 because the length is what matters here.
  const size_t rawCountAt =
      Bytes().str("KBMECHNL").i32(0).append(baseBytes("SEEG", "LA1", 4, 9, 6, 7, 8, &filter)).b.size();
  // Skips the raw count (8), its flag (4), three doubles (24) and the raw rate (8), 44 bytes in
  // total.
  const size_t dataCountAt = rawCountAt + 8 + 4 + 3 * 8 + 8;
  for (size_t at : {rawCountAt, dataCountAt}) {
    for (int64_t bad : {int64_t(-1), int64_t(7), int64_t(1) << 40, std::numeric_limits<int64_t>::max()}) {
      testsupport::MessageBoxRecorder boxes;
      Bytes b = full;
      std::memcpy(b.b.data() + at, &bad, sizeof bad);
      CKbMeWaveSampleqv s;
      take(s, {7, 8, 9}, 50.0);
      EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return s.serialize(ar); }), 0) << at << " " << bad;
      // Seven is a believable count, so it passes the range check and fails later. For the working
      // series, seven doubles swallow the six values and the rate, 56 bytes, and nothing is left
      // to read as the rate.
      EXPECT_EQ(boxes.last(), CString(bad == 7 ? "The opened file is not channel file or corrupted!"
                                               : "Read back up data error!?"))
          << at << " " << bad;
      expectUntouched(s);
    }
  }
}

}  // namespace
