// Tests of the offline filter settings: pass-band width, copies and the "FILTERDCSETQV" record.
#include "core/settings/FilterDcLtSetting.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = testsupport::Bytes;

// One text serves both refusals of this record, the wrong tag and the unknown version.
const char* const kOpenError = "There is an error in opening filter settings!";
// 30 bytes: a 4-byte length and 13 two-byte characters. With the 4-byte version after it, the body
// starts at byte 34.
const size_t kTagBytes = 4 + 2 * 13;  // "FILTERDCSETQV"

// Every member a value of its own, none equal to a default.
CFilterDcLtSettingqv distinct(int seed) {
  CFilterDcLtSettingqv s;
  // Quarters are exact in binary, so plain equality works. Offsets end at 83, which keeps objects
  // from seeds 100 and 500 apart in each member.
  const double d = seed + 0.25;
  s.filterAlgorithm = seed + 1;
  s.lowPassOn = seed + 2;
  s.highPassOn = seed + 3;
  s.bandPassOn = seed + 4;
  s.notchOn = seed + 5;
  s.powerNoiseOn = seed + 6;
  s.lowPassHz = d + 7;
  s.highPassHz = d + 8;
  s.bandPassLowHz = d + 9;
  s.bandPassHighHz = d + 10;
  s.notchLowHz = d + 11;
  s.notchHighHz = d + 12;
  s.powerLineHz = d + 13;
  s.powerLineWidthHz = d + 14;
  s.powerLineChoice = seed + 15;
  s.powerHarmonics = seed + 16;
  s.filterOrder = seed + 17;
  s.spareParam = seed + 18;
  s.transitionHz = d + 19;
  s.passWeight = d + 20;
  s.stopWeight = d + 21;
  s.remezDensity = seed + 22;
  s.passRippleDb = d + 23;
  s.stopAttenuationDb = d + 24;
  s.passGain = d + 25;
  s.stopGain = d + 26;
  for (int j = 0; j < CFilterDcLtSettingqv::kBandDesigns; ++j) {
    // The offsets run 30 to 34, 40 to 44, 50 to 54 and 60 to 64, so a mix-up between designs or
    // between the fields of one design is visible. Seed 100 gives bandDesign[4].order 134.
    s.bandDesign[j] = {seed + 30 + j, d + 40 + j, d + 50 + j, d + 60 + j};
  }
  s.movAvgRepeat = seed + 70;
  s.dcOffsetBefore = seed + 71;
  s.dcOffsetAfter = seed + 72;
  s.trendOffBefore = seed + 73;
  s.trendOffAfter = seed + 74;
  s.offsetBaseRange = seed + 75;
  // Too large for 32 bits, so a narrowed read or write of the current record would be caught.
  // Tests of the oldest body replace both range values with smaller ones.
  s.rangeStartSample = 5000000000LL + seed + 76;
  s.rangeEndSample = 6000000000LL + seed + 77;
  s.filterVirtualChannels = seed + 78;
  s.offsetVirtualChannels = seed + 79;
  s.loadRawData = seed + 80;
  s.sampleRateHz = d + 81;
  s.totalSamples = 7000000000LL + seed + 82;
  s.spareCount = 8000000000LL + seed + 83;
  return s;
}

// One archive item by its number in the record's table (1 to 41); items 34 and 35 in the
// oldest body's unsigned 32-bit form when narrowRange is set.
void item(Bytes& out, const CFilterDcLtSettingqv& s, int n, bool narrowRange = false) {
  // One numbered writer lets the tests build any version's body from a list of numbers, without
  // calling the code under test.
  switch (n) {
    case 1: out.i32(s.filterAlgorithm); break;
    case 2: out.i32(s.lowPassOn); break;
    case 3: out.i32(s.highPassOn); break;
    case 4: out.i32(s.bandPassOn); break;
    case 5: out.i32(s.notchOn); break;
    case 6: out.i32(s.powerNoiseOn); break;
    case 7: out.f64(s.lowPassHz); break;
    case 8: out.f64(s.highPassHz); break;
    case 9: out.f64(s.bandPassLowHz); break;
    case 10: out.f64(s.bandPassHighHz); break;
    case 11: out.f64(s.notchLowHz); break;
    case 12: out.f64(s.notchHighHz); break;
    case 13: out.f64(s.powerLineHz); break;
    case 14: out.f64(s.powerLineWidthHz); break;
    case 15: out.i32(s.powerLineChoice); break;
    case 16: out.i32(s.powerHarmonics); break;
    case 17: out.i32(s.filterOrder); break;
    case 18: out.i32(s.spareParam); break;
    case 19: out.i32(s.movAvgRepeat); break;
    case 20: out.f64(s.transitionHz); break;
    case 21: out.f64(s.passWeight); break;
    case 22: out.f64(s.stopWeight); break;
    // All five designs count as one item of 5 * 28 = 140 bytes, so a body has either all of them
    // or none.
    case 23:
      for (const auto& d : s.bandDesign) out.i32(d.order).f64(d.transitionHz).f64(d.passWeight).f64(d.stopWeight);
      break;
    case 24: out.i32(s.remezDensity); break;
    case 25: out.f64(s.passRippleDb); break;
    case 26: out.f64(s.stopAttenuationDb); break;
    case 27: out.f64(s.passGain); break;
    case 28: out.f64(s.stopGain); break;
    case 29: out.i32(s.dcOffsetBefore); break;
    case 30: out.i32(s.dcOffsetAfter); break;
    case 31: out.i32(s.trendOffBefore); break;
    case 32: out.i32(s.trendOffAfter); break;
    case 33: out.i32(s.offsetBaseRange); break;
    case 34:
      // The cast keeps the low 32 bits, so a caller asking for the narrow form must supply values
      // up to 4294967295.
      if (narrowRange) out.u32(static_cast<uint32_t>(s.rangeStartSample)); else out.i64(s.rangeStartSample);
      break;
    case 35:
      if (narrowRange) out.u32(static_cast<uint32_t>(s.rangeEndSample)); else out.i64(s.rangeEndSample);
      break;
    case 36: out.i32(s.filterVirtualChannels); break;
    case 37: out.i32(s.offsetVirtualChannels); break;
    case 38: out.i32(s.loadRawData); break;
    case 39: out.f64(s.sampleRateHz); break;
    case 40: out.i64(s.totalSamples); break;
    case 41: out.i64(s.spareCount); break;
    // A wrong number fails the test here; silently writing nothing would shift all later items.
    default: ADD_FAILURE() << "no item " << n;
  }
}

// Both ends are included.
std::vector<int> itemRange(int first, int last) {
  std::vector<int> v;
  for (int n = first; n <= last; ++n) v.push_back(n);
  return v;
}

// Items of the two older bodies: 1 to 15, 17, 19, 20 to 22, 29 to 41.
std::vector<int> oldItems() {
  // Leaves out 16, 18 and 23 to 28: the harmonics count, the spare parameter, the five designs and
  // the Remez group. The other 33 items add up to 196 bytes with a 64-bit range.
  std::vector<int> v = itemRange(1, 15);
  for (int n : {17, 19, 20, 21, 22}) v.push_back(n);
  for (int n : itemRange(29, 41)) v.push_back(n);
  return v;
}

std::vector<BYTE> record(int version, const CFilterDcLtSettingqv& s, const std::vector<int>& items,
                         bool narrowRange = false) {
  // The version number and the item list are independent, so the caller has to pass a list and a
  // range width that fit the version.
  Bytes out;
  out.str("FILTERDCSETQV").i32(version);
  for (int n : items) item(out, s, n, narrowRange);
  return out.b;
}

std::vector<BYTE> store(CFilterDcLtSettingqv& s) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    EXPECT_EQ(s.serializeqv(ar), 1);
    // Must come before the bytes are taken from the file, because the archive may still hold some
    // in its buffer.
    ar.Close();
  }
  return f.Detach();
}

// Hands back serializeqv's result as it is; an archive that ends early throws through this helper.
int load(CFilterDcLtSettingqv& s, const std::vector<BYTE>& bytes) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  return s.serializeqv(ar);
}

// Covers the whole object, including members that some versions do not carry, so a test must state
// in its expected object which ones should stay as they were.
void expectSame(const CFilterDcLtSettingqv& a, const CFilterDcLtSettingqv& b) {
#define SAME(m) EXPECT_EQ(a.m, b.m) << #m
  SAME(filterAlgorithm); SAME(lowPassOn); SAME(highPassOn); SAME(bandPassOn); SAME(notchOn);
  SAME(powerNoiseOn); SAME(lowPassHz); SAME(highPassHz); SAME(bandPassLowHz); SAME(bandPassHighHz);
  SAME(notchLowHz); SAME(notchHighHz); SAME(powerLineHz); SAME(powerLineWidthHz);
  SAME(powerLineChoice); SAME(powerHarmonics); SAME(filterOrder); SAME(spareParam);
  SAME(transitionHz); SAME(passWeight); SAME(stopWeight); SAME(remezDensity); SAME(passRippleDb);
  SAME(stopAttenuationDb); SAME(passGain); SAME(stopGain); SAME(movAvgRepeat);
  SAME(dcOffsetBefore); SAME(dcOffsetAfter); SAME(trendOffBefore); SAME(trendOffAfter);
  SAME(offsetBaseRange); SAME(rangeStartSample); SAME(rangeEndSample);
  SAME(filterVirtualChannels); SAME(offsetVirtualChannels); SAME(loadRawData);
  SAME(sampleRateHz); SAME(totalSamples); SAME(spareCount);
  // The designs are compared field by field, as the struct has no equality operator. A failure
  // prints "bandDesign[j]" without the index.
  for (int j = 0; j < CFilterDcLtSettingqv::kBandDesigns; ++j) {
    SAME(bandDesign[j].order); SAME(bandDesign[j].transitionHz);
    SAME(bandDesign[j].passWeight); SAME(bandDesign[j].stopWeight);
  }
#undef SAME
}

}  // namespace

TEST(CFilterDcLtSettingqv, PassBandWidth) {
  struct Case {
    int lowOn, highOn;
    double low, high, rate;
    double want;
  };
  // The second and third rows differ just in the sample rate: 0 - 4 = -4 against 1000 - 4 = 996.
  // The fourth shows that the sample rate plays no part once the low-pass is on.
  const Case cases[] = {
      {1, 1, 30.0, 4.0, 0.0, 26.0},       // the defaults
      {0, 1, 30.0, 4.0, 0.0, -4.0},       // sample rate not yet set
      {0, 1, 30.0, 4.0, 1000.0, 996.0},   // high-pass only: up to the sample rate
      {1, 0, 30.0, 4.0, 1000.0, 30.0},
      {0, 0, 30.0, 4.0, 1000.0, 0.0},
  };
  for (const Case& c : cases) {
    CFilterDcLtSettingqv s;
    s.lowPassOn = c.lowOn;
    s.highPassOn = c.highOn;
    s.lowPassHz = c.low;
    s.highPassHz = c.high;
    s.sampleRateHz = c.rate;
    s.bandPassOn = s.notchOn = s.powerNoiseOn = 1;  // never part of the width
    EXPECT_DOUBLE_EQ(s.getFilterBandWideHz(), c.want) << c.lowOn << c.highOn << " rate " << c.rate;
  }
  // An untouched object gives the same width as the first row, which ties that row to the real
  // defaults.
  EXPECT_DOUBLE_EQ(CFilterDcLtSettingqv().getFilterBandWideHz(), 26.0);
}

// The defaults, checked through a hand-built record of the default values.
TEST(CFilterDcLtSettingqv, StoresTheDefaultsAs380ByteBody) {
  // Written with literal values, so a changed default or a moved member breaks the comparison.
  Bytes body;
  body.i32(1).i32(1).i32(1).i32(0).i32(0).i32(0);                    // algorithm and switches
  body.f64(30.0).f64(4.0).f64(2.5).f64(100.0).f64(55.0).f64(65.0);    // edges
  body.f64(60.0).f64(5.0);                                            // power line
  body.i32(0).i32(3).i32(12).i32(42).i32(1);                          // choice .. movAvgRepeat
  body.f64(10.0).f64(1.0).f64(80.0);                                  // main design
  // The last weight is 1.0 for each design, unlike the 80.0 of the main design just above.
  for (int j = 0; j < 5; ++j) body.i32(12).f64(10.0).f64(1.0).f64(1.0);
  body.i32(16).f64(1.0).f64(40.0).f64(1.0).f64(0.0);                  // Remez
  body.i32(0).i32(1).i32(0).i32(0).i32(1).i64(0).i64(1);              // offset and trend
  body.i32(0).i32(0).i32(1).f64(0.0).i64(0).i64(0);
  // 24 for the switches, 48 for the edges, 16 for the power line, 20 for the five ints, 24 for the
  // main design, 140 for the designs, then three groups of 36.
  ASSERT_EQ(body.b.size(), 380u);

  Bytes want;
  want.str("FILTERDCSETQV").i32(20110116);
  want.b.insert(want.b.end(), body.b.begin(), body.b.end());
  CFilterDcLtSettingqv s;
  EXPECT_EQ(store(s), want.b);
}

TEST(CFilterDcLtSettingqv, CurrentRecordBothWays) {
  const CFilterDcLtSettingqv values = distinct(100);
  const std::vector<BYTE> fixture = record(20110116, values, itemRange(1, 41));
  ASSERT_EQ(fixture.size(), kTagBytes + 4 + 380);

  // Starts from other values, so a member the loader skipped would keep a seed-500 value and be
  // reported.
  CFilterDcLtSettingqv loaded = distinct(500);
  EXPECT_EQ(load(loaded, fixture), 1);
  expectSame(loaded, values);

  // A copy, because storing needs a non-const object.
  CFilterDcLtSettingqv toStore = values;
  EXPECT_EQ(store(toStore), fixture);
}

// Older bodies change only what they carry; everything else keeps the value it had.
TEST(CFilterDcLtSettingqv, OlderVersionsKeepWhatTheyLack) {
  struct Case {
    int version;
    bool narrowRange;
    size_t bodyBytes;
  };
  // The bodies differ by 8 bytes: two range values of 8 bytes each in the first, of 4 bytes each
  // in the second.
  const Case cases[] = {{20091007, false, 196}, {20090728, true, 188}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const CFilterDcLtSettingqv before = distinct(500);
    CFilterDcLtSettingqv values = distinct(100);
    // Both values lie above 2147483647, so a signed 32-bit read would turn them negative, yet
    // below 4294967296, so nothing is lost in the narrow form.
    values.rangeStartSample = 3000000001LL;  // fits the oldest body's unsigned word
    values.rangeEndSample = 4000000002LL;
    const std::vector<BYTE> fixture = record(c.version, values, oldItems(), c.narrowRange);
    ASSERT_EQ(fixture.size(), kTagBytes + 4 + c.bodyBytes);

    CFilterDcLtSettingqv s = before;
    EXPECT_EQ(load(s, fixture), 1);
    // Starts as what the file holds, then takes back from the earlier state the members these
    // bodies lack. A member added to the current record alone needs a line here as well.
    CFilterDcLtSettingqv want = values;
    want.powerHarmonics = before.powerHarmonics;
    want.spareParam = before.spareParam;
    for (int j = 0; j < CFilterDcLtSettingqv::kBandDesigns; ++j) want.bandDesign[j] = before.bandDesign[j];
    want.remezDensity = before.remezDensity;
    want.passRippleDb = before.passRippleDb;
    want.stopAttenuationDb = before.stopAttenuationDb;
    want.passGain = before.passGain;
    want.stopGain = before.stopGain;
    expectSame(s, want);
  }
}

TEST(CFilterDcLtSettingqv, OlderVersionIntoFreshObjectKeepsDefaults) {
  CFilterDcLtSettingqv s;
  // The seed-100 values of the missing items are not written, so the checks below can pass only if
  // the constructor's values were left in place.
  EXPECT_EQ(load(s, record(20091007, distinct(100), oldItems())), 1);
  EXPECT_EQ(s.powerHarmonics, 3);
  EXPECT_EQ(s.spareParam, 42);
  for (const auto& d : s.bandDesign) {
    EXPECT_EQ(d.order, 12);
    EXPECT_EQ(d.transitionHz, 10.0);
    EXPECT_EQ(d.passWeight, 1.0);
    EXPECT_EQ(d.stopWeight, 1.0);
  }
  EXPECT_EQ(s.remezDensity, 16);
  EXPECT_EQ(s.passRippleDb, 1.0);
  EXPECT_EQ(s.stopAttenuationDb, 40.0);
  EXPECT_EQ(s.passGain, 1.0);
  EXPECT_EQ(s.stopGain, 0.0);
  // 100 + 17, taken from the record and not the default 12.
  EXPECT_EQ(s.filterOrder, 117);  // and what the body carries is taken
}

TEST(CFilterDcLtSettingqv, OldestRangeWordsAreUnsigned) {
  CFilterDcLtSettingqv values = distinct(100);
  // The largest 32-bit word, the value most clearly changed by sign extension: it would come back
  // as -1.
  values.rangeStartSample = 0xFFFFFFFFLL;
  values.rangeEndSample = 0xFFFFFFFFLL;
  CFilterDcLtSettingqv s;
  EXPECT_EQ(load(s, record(20090728, values, oldItems(), true)), 1);
  EXPECT_EQ(s.rangeStartSample, 4294967295LL);
  EXPECT_EQ(s.rangeEndSample, 4294967295LL);
}

TEST(CFilterDcLtSettingqv, WrongTagOrVersionIsRejectedUnchanged) {
  const CFilterDcLtSettingqv values = distinct(100);
  std::vector<BYTE> lowerCaseTag = record(20110116, values, itemRange(1, 41));
  // Byte 4 is the low byte of the first character, right after the length. Changing its case alone
  // must be enough for a refusal.
  lowerCaseTag[4] = 'f';  // "fILTERDCSETQV"
  Bytes unknownVersion;
  // One above the current version, with a complete current body behind it, so the number alone is
  // the reason for the refusal.
  unknownVersion.str("FILTERDCSETQV").i32(20110117);
  for (int n : itemRange(1, 41)) item(unknownVersion, values, n);
  Bytes otherTag;
  // The version is a known one, so this record is turned away by its tag.
  otherTag.str("FILTERDCSETACQQV").i32(20110116);

  for (const auto& bytes : {lowerCaseTag, unknownVersion.b, otherTag.b}) {
    // A new recorder for each record, so the count of 1 means one message per refused load.
    testsupport::MessageBoxRecorder boxes;
    const CFilterDcLtSettingqv before = distinct(500);
    CFilterDcLtSettingqv s = before;
    EXPECT_EQ(load(s, bytes), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(kOpenError));
    EXPECT_EQ(boxes.types()[0] & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    // Refusal comes before the first member is read, so even the switches at the start of the body
    // are unchanged.
    expectSame(s, before);
  }
}

TEST(CFilterDcLtSettingqv, TruncatedBodyThrowsAndKeepsWhatWasRead) {
  std::vector<BYTE> bytes = record(20110116, distinct(100), itemRange(1, 41));
  // Six 4-byte switches make 24 bytes, so the cut falls exactly between powerNoiseOn and
  // lowPassHz.
  bytes.resize(kTagBytes + 4 + 24);  // ends after the six switches
  CFilterDcLtSettingqv s = distinct(500);
  EXPECT_THROW(load(s, bytes), CArchiveException);
  // The last complete item has the new value, 100 + 6. The first missing one keeps the old 500.25
  // + 7 = 507.25: a failed load does not roll back.
  EXPECT_EQ(s.powerNoiseOn, 106);
  EXPECT_EQ(s.lowPassHz, 507.25);
}

TEST(CFilterDcLtSettingqv, AssignmentCopiesEveryMember) {
  const CFilterDcLtSettingqv source = distinct(100);
  CFilterDcLtSettingqv target = distinct(500);
  target = source;
  expectSame(target, source);
  // Changing the target must not reach the source, whose value stays 100 + 30 + 4 = 134. The
  // changed 1 then serves as a mark that self-assignment must keep.
  target.bandDesign[4].order = 1;
  EXPECT_EQ(source.bandDesign[4].order, 134);

  // The reference makes this a real self-assignment without spelling target = target, which some
  // compilers warn about.
  CFilterDcLtSettingqv& self = target;
  target = self;
  EXPECT_EQ(target.bandDesign[4].order, 1);
  EXPECT_EQ(target.spareCount, source.spareCount);
}
