// Tests of the acquisition filter settings: presets, stage counts, bank ownership and copies,
// and the "FILTERDCSETACQQV" record.
#include "core/settings/FilterDcLtSetAcq.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

using Bytes = testsupport::Bytes;

// Expected for a wrong tag; an unknown version under the right tag gives the second text instead.
const char* const kTagError = "There is an error in opening filter settings!";
const char* const kAcqError = "There is an error in opening filter settings for ACQ!";
// Comes to 40 bytes: a 4-byte length, 16 characters of two bytes each, and the 4-byte version. The
// byte offsets patched in the tests below count from here.
const size_t kHead = 4 + 2 * 16 + 4;  // "FILTERDCSETACQQV" and the version

// Every member a value of its own; banks are left alone.
void setDistinct(CFilterDcLtSetAcqqv& s, int seed) {
  // The added offsets stay below 100, so objects made from seeds 100, 500 and 1000 share no value
  // and a member that was not copied or loaded shows up. Halves are exact in binary, which lets
  // the comparisons use plain equality.
  const double d = seed + 0.5;
  s.filterAlgorithm = seed + 1;
  s.filterOrder = seed + 2;
  s.spareParam = seed + 3;
  s.highPassOn = seed + 4;
  s.highPassHz = d + 5;
  s.lowPassOn = seed + 6;
  s.lowPassHz = d + 7;
  // Three runs of six offsets, 10 to 15, 20 to 25 and 30 to 35, so a swapped index or a swapped
  // edge is noticed too.
  for (int k = 0; k < 6; ++k) {
    s.notchOn[k] = seed + 10 + k;
    s.notchLowHz[k] = d + 20 + k;
    s.notchHighHz[k] = d + 30 + k;
  }
  s.powerNoiseOn = seed + 40;
  s.powerLineHz = d + 41;
  s.powerLineWidthHz = d + 42;
  s.powerLineChoice = seed + 43;
  s.powerHarmonics = seed + 44;
  s.bandPassFaOn = seed + 45;
  s.bandPassFaLowHz = d + 46;
  s.bandPassFaHighHz = d + 47;
  s.bandPassBOn = seed + 48;
  s.bandPassBLowHz = d + 49;
  s.bandPassBHighHz = d + 50;
  s.peakOn = seed + 51;
  s.allPassOn = seed + 52;
  s.peakAllPassHz = d + 53;
  s.lowShelfOn = seed + 54;
  s.lowShelfHz = d + 55;
  s.highShelfOn = seed + 56;
  s.highShelfHz = d + 57;
  s.biquadQ = d + 58;
  s.biquadGain = d + 59;
  s.biquadSlope = d + 60;
  // Above 4294967295, so a count cut to 32 bits anywhere on its way would no longer match.
  s.hpMovAvgSize = 5000000000LL + seed + 61;
  s.lpMovAvgSize = 6000000000LL + seed + 62;
  s.dcOffsetOn = seed + 63;
  s.trendOffOn = seed + 64;
  s.dcOffsetMode = seed + 65;
  s.rangeStartSample = 7000000000LL + seed + 66;
  s.rangeEndSample = 8000000000LL + seed + 67;
  s.sampleRateHz = d + 68;
  s.acquiredSamples = 9000000000LL + seed + 69;
  s.spareFlag = seed + 70;
  s.spareCount = 10000000000LL + seed + 71;
}

// Covers the members both record versions carry. The moving-average sizes and the biquad group
// have their own helpers because one version lacks the former and neither holds the latter.
void expectArchivedSame(const CFilterDcLtSetAcqqv& a, const CFilterDcLtSetAcqqv& b) {
// The macro adds the member's name to a failure. For the notch arrays it prints the text
// "notchOn[k]", not the value of k.
#define SAME(m) EXPECT_EQ(a.m, b.m) << #m
  SAME(filterAlgorithm); SAME(filterOrder); SAME(spareParam); SAME(highPassOn); SAME(highPassHz);
  SAME(lowPassOn); SAME(lowPassHz);
  for (int k = 0; k < 6; ++k) {
    SAME(notchOn[k]); SAME(notchLowHz[k]); SAME(notchHighHz[k]);
  }
  SAME(powerNoiseOn); SAME(powerLineHz); SAME(powerLineWidthHz); SAME(powerLineChoice);
  SAME(powerHarmonics); SAME(dcOffsetOn); SAME(trendOffOn); SAME(dcOffsetMode);
  SAME(rangeStartSample); SAME(rangeEndSample); SAME(sampleRateHz); SAME(acquiredSamples);
  SAME(spareFlag); SAME(spareCount);
#undef SAME
}

void expectMovAvgSame(const CFilterDcLtSetAcqqv& a, const CFilterDcLtSetAcqqv& b) {
  EXPECT_EQ(a.hpMovAvgSize, b.hpMovAvgSize);
  EXPECT_EQ(a.lpMovAvgSize, b.lpMovAvgSize);
}

void expectBiquadSame(const CFilterDcLtSetAcqqv& a, const CFilterDcLtSetAcqqv& b) {
#define SAME(m) EXPECT_EQ(a.m, b.m) << #m
  SAME(bandPassFaOn); SAME(bandPassFaLowHz); SAME(bandPassFaHighHz); SAME(bandPassBOn);
  SAME(bandPassBLowHz); SAME(bandPassBHighHz); SAME(peakOn); SAME(allPassOn); SAME(peakAllPassHz);
  SAME(lowShelfOn); SAME(lowShelfHz); SAME(highShelfOn); SAME(highShelfHz); SAME(biquadQ);
  SAME(biquadGain); SAME(biquadSlope);
#undef SAME
}

// The count and the two arrays are chosen separately, so a record can claim five coefficients and
// have no array. The caller owns the result; the tests either hold it in a unique_ptr or add it to
// a bank list, not both.
FilterSpec* makeSpec(int seed, int count, bool withA, bool withB) {
  auto* f = new FilterSpec;
  f->specKind = seed + 1;
  f->specIndexA = seed + 2;
  f->specIndexB = seed + 3;
  f->specValue1 = seed + 4.5;
  f->specValue2 = seed + 5.5;
  f->specValue3 = seed + 6.5;
  f->specValue4 = seed + 7.5;
  f->specParam = seed + 8;
  f->coefCount = count;
  if (withA) {
    f->coefA = new double[count];
    // The two arrays start 100.5 apart so that they cannot be mistaken for each other. With seed
    // 20, coefA[1] is 20 + 100.25 + 1 = 121.25.
    for (int i = 0; i < count; ++i) f->coefA[i] = seed + 100.25 + i;
  }
  if (withB) {
    f->coefB = new double[count];
    for (int i = 0; i < count; ++i) f->coefB[i] = seed + 200.75 + i;
  }
  return f;
}

// A failed ASSERT leaves this helper but not the test that called it.
void expectSpecSame(const FilterSpec* a, const FilterSpec* b) {
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->specKind, b->specKind);
  EXPECT_EQ(a->specIndexA, b->specIndexA);
  EXPECT_EQ(a->specIndexB, b->specIndexB);
  EXPECT_EQ(a->specValue1, b->specValue1);
  EXPECT_EQ(a->specValue2, b->specValue2);
  EXPECT_EQ(a->specValue3, b->specValue3);
  EXPECT_EQ(a->specValue4, b->specValue4);
  EXPECT_EQ(a->specParam, b->specParam);
  // Counts and the presence of each array must agree before the loop, which would otherwise read
  // past the shorter array or through a null pointer.
  ASSERT_EQ(a->coefCount, b->coefCount);
  ASSERT_EQ(a->coefA == nullptr, b->coefA == nullptr);
  ASSERT_EQ(a->coefB == nullptr, b->coefB == nullptr);
  for (int i = 0; i < a->coefCount; ++i) {
    if (a->coefA) {
      EXPECT_EQ(a->coefA[i], b->coefA[i]);
    }
    if (a->coefB) {
      EXPECT_EQ(a->coefB[i], b->coefB[i]);
    }
  }
}

// The list holds untyped pointers. An empty entry comes back as null, so callers must expect that.
FilterSpec* bank(const CFilterDcLtSetAcqqv& s, int i) { return static_cast<FilterSpec*>(s.fltBanks[i]); }

// One bank entry as item 11 of the record lists it.
Bytes specBytes(const FilterSpec* f) {
  // An empty entry is a single int32 0. A present one takes 64 bytes, with its leading 1 and the
  // two array flags, plus 8 for each stored coefficient: two arrays of two give 64 + 32 = 96.
  Bytes o;
  if (!f) return o.i32(0);
  o.i32(1).i32(f->specKind).i32(f->specIndexA).i32(f->specIndexB);
  o.f64(f->specValue1).f64(f->specValue2).f64(f->specValue3).f64(f->specValue4);
  o.i32(f->specParam).i32(f->coefCount);
  // Each array has a flag of its own. A count of 5 with no arrays therefore writes the 5 and then
  // two zeros, and the count survives without data.
  for (const double* a : {f->coefA, f->coefB}) {
    if (f->coefCount >= 1 && a) {
      o.i32(1);
      for (int i = 0; i < f->coefCount; ++i) o.f64(a[i]);
    } else {
      o.i32(0);
    }
  }
  return o;
}

// The record of s, written by hand from the record's item list, with the bank entries given.
std::vector<BYTE> record(int version, const CFilterDcLtSetAcqqv& s, const std::vector<const FilterSpec*>& banks) {
  // Independent of the storing code, so an order mistake there cannot cancel itself out. The
  // version number also decides whether the moving-average sizes are present.
  Bytes o;
  o.str("FILTERDCSETACQQV").i32(version);
  // spareParam precedes filterOrder, and the low-pass pair precedes the high-pass pair.
  o.i32(s.filterAlgorithm).i32(s.spareParam).i32(s.filterOrder);
  o.i32(s.lowPassOn).f64(s.lowPassHz).i32(s.highPassOn).f64(s.highPassHz);
  for (int k = 0; k < 6; ++k) o.i32(s.notchOn[k]).f64(s.notchLowHz[k]).f64(s.notchHighHz[k]);
  o.i32(s.powerNoiseOn).f64(s.powerLineHz).f64(s.powerLineWidthHz).i32(s.powerLineChoice).i32(s.powerHarmonics);
  // Empty entries are counted too, since each one still occupies four bytes in the list.
  o.i32(static_cast<int32_t>(banks.size()));
  for (const FilterSpec* f : banks) o.append(specBytes(f));
  // Two 64-bit sizes, low-pass first. They are the whole difference between the 244-byte and the
  // 260-byte fixed body.
  if (version == 20220601) o.i64(s.lpMovAvgSize).i64(s.hpMovAvgSize);
  o.i32(s.dcOffsetOn).i32(s.trendOffOn).i32(s.dcOffsetMode);
  o.i64(s.rangeStartSample).i64(s.rangeEndSample);
  o.f64(s.sampleRateHz).i64(s.acquiredSamples);
  o.i32(s.spareFlag).i64(s.spareCount);
  return o.b;
}

// Takes a non-const object because the same serializeqv also loads.
std::vector<BYTE> store(CFilterDcLtSetAcqqv& s) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    EXPECT_EQ(s.serializeqv(ar), 1);
    // Closing writes out what the archive still buffers, so it has to come before the file's bytes
    // are detached.
    ar.Close();
  }
  return f.Detach();
}

// Returns the result unchanged and lets archive exceptions through, because some tests expect a 0
// and others a throw.
int load(CFilterDcLtSetAcqqv& s, const std::vector<BYTE>& bytes) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  return s.serializeqv(ar);
}

}  // namespace

TEST(CFilterDcLtSetAcqqv, StandardAndBasicPresets) {
  CFilterDcLtSetAcqqv s;
  EXPECT_EQ(s.getDesinFlt(), 3);  // low-pass, high-pass, one power-line harmonic
  // 80 Hz low-pass minus 4 Hz high-pass.
  EXPECT_DOUBLE_EQ(s.getFilterBandWideHz(), 76.0);
  const double low[] = {55, 110, 165, 220, 275, 330};
  const double high[] = {65, 130, 195, 260, 325, 390};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(s.notchOn[k], 0);
    EXPECT_EQ(s.notchLowHz[k], low[k]);
    EXPECT_EQ(s.notchHighHz[k], high[k]);
  }

  // The high-pass edge drops to 1 Hz, so the width is 80 - 1 = 79. Three harmonics are set but
  // power-line removal is off, which leaves two stages.
  EXPECT_EQ(s.initFilterBsc(), 1);
  EXPECT_EQ(s.getDesinFlt(), 2);
  EXPECT_DOUBLE_EQ(s.getFilterBandWideHz(), 79.0);
  EXPECT_EQ(s.highPassHz, 1.0);
  EXPECT_EQ(s.powerNoiseOn, 0);
  EXPECT_EQ(s.powerHarmonics, 3);

  // Both presets set every member but the banks; check they reach the unarchived ones too.
  setDistinct(s, 1000);
  s.fltBanks.Add(makeSpec(1, 2, true, true));
  EXPECT_EQ(s.initFilterStd(), 1);
  CFilterDcLtSetAcqqv fresh;
  expectArchivedSame(s, fresh);
  expectBiquadSame(s, fresh);
  expectMovAvgSame(s, fresh);
  EXPECT_EQ(fresh.biquadGain, 0.709);
  EXPECT_EQ(s.hpMovAvgSize, 512);
  EXPECT_EQ(s.lpMovAvgSize, 4);
  // The bank added before the preset call is still listed: presets change parameters and do not
  // empty the list.
  EXPECT_EQ(s.getTotalFltBanks(), 1);
  s.initFilterBsc();
  EXPECT_EQ(s.getTotalFltBanks(), 1);
}

TEST(CFilterDcLtSetAcqqv, StageCount) {
  struct Case {
    int lowOn, highOn, notches, powerOn, harmonics, want;
  };
  // The second case adds 1 + 1 + 6 notches + 3 harmonics = 11. The fourth has four harmonics but
  // power-line removal off, so it counts 1 + 2 = 3; the last has it on with no harmonics and
  // counts just the low-pass.
  const Case cases[] = {
      {1, 1, 0, 1, 1, 3}, {1, 1, 6, 1, 3, 11}, {0, 0, 0, 0, 5, 0},
      {0, 1, 2, 0, 4, 3}, {1, 0, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    CFilterDcLtSetAcqqv s;
    s.lowPassOn = c.lowOn;
    s.highPassOn = c.highOn;
    // Fills from the last notch downwards, so a count that stopped at the first switched-off notch
    // would fail.
    for (int k = 0; k < c.notches; ++k) s.notchOn[5 - k] = 1;
    s.powerNoiseOn = c.powerOn;
    s.powerHarmonics = c.harmonics;
    s.bandPassFaOn = s.bandPassBOn = s.peakOn = s.allPassOn = s.lowShelfOn = s.highShelfOn = 1;  // not counted
    EXPECT_EQ(s.getDesinFlt(), c.want) << c.lowOn << c.highOn << c.notches << c.powerOn << c.harmonics;
  }
}

TEST(CFilterDcLtSetAcqqv, PassBandWidth) {
  CFilterDcLtSetAcqqv s;
  s.sampleRateHz = 1000.0;
  s.lowPassOn = 0;
  // With the high-pass alone the band reaches up to the sample rate: 1000 - 4 = 996. Switching
  // that off as well gives 0, not the full rate.
  EXPECT_DOUBLE_EQ(s.getFilterBandWideHz(), 996.0);
  s.highPassOn = 0;
  EXPECT_DOUBLE_EQ(s.getFilterBandWideHz(), 0.0);
  s.lowPassOn = 1;
  EXPECT_DOUBLE_EQ(s.getFilterBandWideHz(), 80.0);
}

TEST(CFilterDcLtSetAcqqv, CleanFilterSpecCountsEmptyEntries) {
  CFilterDcLtSetAcqqv s;
  s.fltBanks.Add(makeSpec(1, 3, true, true));
  s.fltBanks.Add(nullptr);
  s.fltBanks.Add(makeSpec(2, 0, false, false));
  EXPECT_EQ(s.getTotalFltBanks(), 3);
  // The result is the number of entries removed, with the null one and the one without
  // coefficients included. The second call shows that an already empty list is accepted and gives
  // 0.
  EXPECT_EQ(s.cleanFilterSpec(), 3);
  EXPECT_EQ(s.getTotalFltBanks(), 0);
  EXPECT_EQ(s.cleanFilterSpec(), 0);
}

// Assignment copies every member but the bank list: the target keeps its own records (none
// stays none) and the source keeps its.
TEST(CFilterDcLtSetAcqqv, AssignmentLeavesTheBankListsAlone) {
  CFilterDcLtSetAcqqv source;
  setDistinct(source, 100);
  source.fltBanks.Add(makeSpec(10, 3, true, true));
  source.fltBanks.Add(nullptr);
  source.fltBanks.Add(makeSpec(20, 2, false, true));
  // Kept so that the end of the test can check the pointer itself: an equal-looking replacement
  // would not pass.
  FilterSpec* const sourceFirst = bank(source, 0);

  CFilterDcLtSetAcqqv empty;
  empty = source;
  expectArchivedSame(empty, source);
  expectBiquadSame(empty, source);
  expectMovAvgSame(empty, source);
  EXPECT_EQ(empty.getTotalFltBanks(), 0);

  CFilterDcLtSetAcqqv target;
  setDistinct(target, 500);
  FilterSpec* const own = makeSpec(90, 1, true, false);
  target.fltBanks.Add(own);
  target = source;
  expectArchivedSame(target, source);
  // From seed 100: 100.5 + 7.
  EXPECT_EQ(target.lowPassHz, 107.5);
  ASSERT_EQ(target.getTotalFltBanks(), 1);
  // Same pointer and same contents, so the target's record was neither replaced nor overwritten by
  // the assignment.
  EXPECT_EQ(bank(target, 0), own);
  EXPECT_EQ(own->specKind, 91);
  ASSERT_EQ(source.getTotalFltBanks(), 3);
  EXPECT_EQ(bank(source, 0), sourceFirst);
}

TEST(CFilterDcLtSetAcqqv, SelfAssignmentKeepsEverything) {
  CFilterDcLtSetAcqqv s;
  setDistinct(s, 100);
  FilterSpec* first = makeSpec(10, 3, true, true);
  s.fltBanks.Add(first);
  s.fltBanks.Add(makeSpec(20, 2, true, false));
  // A deep copy taken before the assignment. Comparing the record with itself afterwards would
  // prove nothing.
  std::unique_ptr<FilterSpec> expected(new FilterSpec(*first));

  // Going through a reference avoids the self-assignment warning some compilers give for a plain s
  // = s.
  CFilterDcLtSetAcqqv& alias = s;
  s = alias;
  ASSERT_EQ(s.getTotalFltBanks(), 2);
  EXPECT_EQ(bank(s, 0), first);
  expectSpecSame(bank(s, 0), expected.get());
  EXPECT_EQ(bank(s, 1)->coefA[1], 121.25);
  EXPECT_EQ(s.lowPassHz, 107.5);
}

TEST(FilterSpec, CopiesAreDeepAndSelfAssignmentIsHarmless) {
  std::unique_ptr<FilterSpec> a(makeSpec(10, 3, true, false));
  FilterSpec copy(*a);
  expectSpecSame(&copy, a.get());
  // Equal values at different addresses: the copy has an array of its own. An absent array stays
  // absent and is not turned into an empty one.
  EXPECT_NE(copy.coefA, a->coefA);
  EXPECT_EQ(copy.coefB, nullptr);

  std::unique_ptr<FilterSpec> b(makeSpec(40, 2, false, true));
  // The target holds three values in coefA and none in coefB, the source the reverse with two.
  // Assignment therefore has to drop one array, create the other and change the count.
  copy = *b;
  expectSpecSame(&copy, b.get());
  EXPECT_NE(copy.coefB, b->coefB);
  // Destroys the source first, so the next read succeeds only if the copy owns its data: 40 +
  // 200.75 + 1 = 241.75.
  b.reset();
  EXPECT_EQ(copy.coefB[1], 241.75);

  FilterSpec& alias = copy;
  copy = alias;
  EXPECT_EQ(copy.coefCount, 2);
  EXPECT_EQ(copy.coefB[0], 240.75);

  FilterSpec fresh;
  EXPECT_EQ(fresh.specIndexA, -1);
  EXPECT_EQ(fresh.specIndexB, -1);
  // A negative count is refused with 0 and leaves the array pointer null. The later call with 4
  // succeeds on the same object, and its last coefB value reads as zero.
  EXPECT_EQ(fresh.allocCoefs(-1), 0);
  EXPECT_EQ(fresh.coefA, nullptr);
  EXPECT_EQ(fresh.allocCoefs(4), 1);
  EXPECT_EQ(fresh.coefCount, 4);
  EXPECT_EQ(fresh.coefB[3], 0.0);
}

TEST(CFilterDcLtSetAcqqv, EmptyListStoresA260ByteBody) {
  CFilterDcLtSetAcqqv s;
  // Built from literal numbers, not from the object's members, so it pins the default values as
  // well as the layout.
  Bytes want;
  want.str("FILTERDCSETACQQV").i32(20220601);
  want.i32(1).i32(42).i32(4).i32(1).f64(80.0).i32(1).f64(4.0);
  for (int k = 1; k <= 6; ++k) want.i32(0).f64(55.0 * k).f64(65.0 * k);
  want.i32(1).f64(60.0).f64(5.0).i32(0).i32(1);
  want.i32(0);  // no banks
  want.i64(4).i64(512);
  want.i32(1).i32(0).i32(1).i64(0).i64(1).f64(0.0).i64(0).i32(1).i64(0);
  // The 260 bytes are 36 for the leading parameters, 6 * 20 for the notches, 28 for the power
  // line, 4 for the bank count, 16 for the moving averages and 56 for the rest.
  ASSERT_EQ(want.b.size(), kHead + 260);
  EXPECT_EQ(store(s), want.b);
}

TEST(CFilterDcLtSetAcqqv, CurrentRecordBothWays) {
  CFilterDcLtSetAcqqv values;
  setDistinct(values, 100);
  std::unique_ptr<FilterSpec> both(makeSpec(10, 2, true, true));
  std::unique_ptr<FilterSpec> noArrays(makeSpec(20, 0, false, false));
  std::unique_ptr<FilterSpec> onlyB(makeSpec(30, 3, false, true));
  const std::vector<BYTE> fixture = record(20220601, values, {both.get(), noArrays.get(), onlyB.get()});
  // The three banks take 96, 64 and 88 bytes: two arrays of two, no arrays, and one array of
  // three.
  ASSERT_EQ(fixture.size(), kHead + 260 + (64 + 2 * 16) + 64 + (64 + 24));

  CFilterDcLtSetAcqqv s;
  setDistinct(s, 500);
  // Loading must replace this earlier bank, not append to it; the count of exactly 3 below depends
  // on that.
  s.fltBanks.Add(makeSpec(90, 1, true, true));
  EXPECT_EQ(load(s, fixture), 1);
  expectArchivedSame(s, values);
  expectMovAvgSame(s, values);
  // A second object from the same seed stands for the state before loading, since the loaded
  // object has been changed by then.
  CFilterDcLtSetAcqqv before;
  setDistinct(before, 500);
  expectBiquadSame(s, before);  // not in the record
  ASSERT_EQ(s.getTotalFltBanks(), 3);
  expectSpecSame(bank(s, 0), both.get());
  expectSpecSame(bank(s, 1), noArrays.get());
  expectSpecSame(bank(s, 2), onlyB.get());

  // Storing what was just loaded gives the same bytes, so nothing archived is lost or reordered on
  // the round trip.
  EXPECT_EQ(store(s), fixture);
}

TEST(CFilterDcLtSetAcqqv, EmptyEntriesAndCountsWithoutArrays) {
  CFilterDcLtSetAcqqv values;
  setDistinct(values, 100);
  std::unique_ptr<FilterSpec> counted(makeSpec(10, 5, false, false));  // a count, no arrays
  std::unique_ptr<FilterSpec> last(makeSpec(20, 1, true, true));
  const std::vector<BYTE> fixture = record(20220601, values, {nullptr, counted.get(), nullptr, last.get()});

  CFilterDcLtSetAcqqv s;
  EXPECT_EQ(load(s, fixture), 1);
  // Four entries go in and two come back, so positions shift: the record's second entry becomes
  // bank 0 and its fourth becomes bank 1.
  ASSERT_EQ(s.getTotalFltBanks(), 2);  // empty entries do not come back
  expectSpecSame(bank(s, 0), counted.get());
  expectSpecSame(bank(s, 1), last.get());

  // Stored again, each empty entry is one int32 0.
  CFilterDcLtSetAcqqv holes;
  holes.fltBanks.Add(nullptr);
  holes.fltBanks.Add(nullptr);
  EXPECT_EQ(store(holes), record(20220601, CFilterDcLtSetAcqqv(), {nullptr, nullptr}));
  // Two empty entries add 2 * 4 = 8 bytes to the body of an empty list.
  EXPECT_EQ(store(holes).size(), kHead + 260 + 8);
}

// Older bodies: what they lack keeps its previous value; the biquad members are never read.
TEST(CFilterDcLtSetAcqqv, VersionsKeepWhatTheyLack) {
  struct Case {
    int version;
    size_t fixedBody;
    bool hasMovAvg;
  };
  // The older body is 16 bytes shorter, the size of the two moving-average counts.
  const Case cases[] = {{20200409, 244, false}, {20220601, 260, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CFilterDcLtSetAcqqv values;
    setDistinct(values, 100);
    std::unique_ptr<FilterSpec> spec(makeSpec(10, 2, true, false));
    const std::vector<BYTE> fixture = record(c.version, values, {spec.get()});
    // One bank with two coefficients in a single array: 64 + 2 * 8.
    ASSERT_EQ(fixture.size(), kHead + c.fixedBody + 64 + 16);

    CFilterDcLtSetAcqqv before;
    setDistinct(before, 500);
    CFilterDcLtSetAcqqv s;
    setDistinct(s, 500);
    s.fltBanks.Add(makeSpec(90, 1, true, true));
    s.fltBanks.Add(makeSpec(91, 1, true, true));
    EXPECT_EQ(load(s, fixture), 1);
    expectArchivedSame(s, values);
    expectBiquadSame(s, before);
    // The older version must leave the seed-500 sizes in place; the newer one must overwrite them.
    expectMovAvgSame(s, c.hasMovAvg ? values : before);
    ASSERT_EQ(s.getTotalFltBanks(), 1);
    expectSpecSame(bank(s, 0), spec.get());
  }
}

TEST(CFilterDcLtSetAcqqv, WrongTagOrVersionIsRejectedUnchanged) {
  CFilterDcLtSetAcqqv values;
  std::vector<BYTE> lowerCase = record(20220601, values, {});
  // The version takes the last four header bytes and each character two, so this is the low byte
  // of the tag's final letter.
  lowerCase[kHead - 6] = 'v';  // "FILTERDCSETACQQv"
  Bytes offlineTag;
  offlineTag.str("FILTERDCSETQV").i32(20110116);
  std::vector<BYTE> unknownVersion = record(20220601, values, {});
  unknownVersion[kHead - 4] = 0x02;  // 20220602

  struct Case {
    std::vector<BYTE> bytes;
    const char* message;
  };
  // The tag is examined first, so the offline record is refused for its tag and its version number
  // is not looked at.
  const Case cases[] = {{lowerCase, kTagError}, {offlineTag.b, kTagError}, {unknownVersion, kAcqError}};
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CFilterDcLtSetAcqqv s;
    setDistinct(s, 500);
    s.fltBanks.Add(makeSpec(90, 1, true, true));
    CFilterDcLtSetAcqqv before;
    setDistinct(before, 500);
    EXPECT_EQ(load(s, c.bytes), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    // The mask leaves just the button set, so an icon flag would not make the check fail.
    EXPECT_EQ(boxes.types()[0] & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    expectArchivedSame(s, before);
    expectMovAvgSame(s, before);
    // The earlier bank is still there: a refused header must be detected before the old list is
    // emptied.
    EXPECT_EQ(s.getTotalFltBanks(), 1);
  }
}

// Counts from the file are checked against the bytes left before anything is allocated. A
// count past the data is the archive ending inside the body: the end-of-file exception reaches
// the caller. A negative count is a list or array that cannot be made: result 0. Neither shows
// a message; the members and the records read before the bad count stay.
TEST(CFilterDcLtSetAcqqv, DamagedCountsFailWithoutAllocating) {
  CFilterDcLtSetAcqqv values;
  setDistinct(values, 100);
  std::unique_ptr<FilterSpec> good(makeSpec(10, 2, true, true));
  std::unique_ptr<FilterSpec> bad(makeSpec(20, 2, true, true));
  // The parameters ahead of the bank count take 36 + 120 + 28 = 184 bytes.
  const size_t bankCountAt = kHead + 184;
  // Skips the bank count and the whole first bank, then the second bank's flag, three ints, four
  // doubles and specParam. That lands on the second bank's coefCount, 336 bytes into the body.
  const size_t badCountAt = bankCountAt + 4 + specBytes(good.get()).b.size() + 4 + 4 * 3 + 8 * 4 + 4;

  // Builds a new record for each case, so one damaged count does not carry over into the next. The
  // copy by memcpy needs no alignment at the target offset.
  auto withInt = [&](size_t at, int32_t v) {
    std::vector<BYTE> bytes = record(20220601, values, {good.get(), bad.get()});
    std::memcpy(bytes.data() + at, &v, 4);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    bool throws;
    int banksLeft;
  };
  // The last column is what remains listed. A bad bank count leaves nothing; a bad coefficient
  // count in the second bank leaves the first, which was complete by then. The count 0x10000000
  // would ask for 2 GiB per array.
  const Case cases[] = {
      {"negative bank count", withInt(bankCountAt, -1), false, 0},
      {"bank count past the end", withInt(bankCountAt, std::numeric_limits<int32_t>::max()), true, 0},
      {"coefficient count past the end", withInt(badCountAt, 0x10000000), true, 1},
      {"negative coefficient count", withInt(badCountAt, -2), false, 1},
  };
  // The offsets hit what they should: the intact record loads.
  {
    CFilterDcLtSetAcqqv s;
    ASSERT_EQ(load(s, record(20220601, values, {good.get(), bad.get()})), 1);
    ASSERT_EQ(s.getTotalFltBanks(), 2);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CFilterDcLtSetAcqqv s;
    // This earlier bank is gone in all four cases, even with a negative count: the old list is
    // emptied before the new one is built.
    s.fltBanks.Add(makeSpec(90, 1, true, true));
    if (c.throws) {
      // A plain throw check could not look at the cause, which has to be the end of the file and
      // not another archive error.
      try {
        load(s, c.bytes);
        ADD_FAILURE() << "no exception";
      } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
      }
    } else {
      EXPECT_EQ(load(s, c.bytes), 0);
    }
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(s.lowPassHz, values.lowPassHz);  // read before the banks
    ASSERT_EQ(s.getTotalFltBanks(), c.banksLeft);
    if (c.banksLeft) expectSpecSame(bank(s, 0), good.get());
  }
}

TEST(CFilterDcLtSetAcqqv, TruncatedRecordThrows) {
  CFilterDcLtSetAcqqv values;
  setDistinct(values, 100);
  std::unique_ptr<FilterSpec> spec(makeSpec(10, 4, true, true));
  std::vector<BYTE> bytes = record(20220601, values, {spec.get()});
  // spareCount is the last item and 8 bytes long, so all items before it are intact, and spareFlag
  // is the last one that can be read.
  bytes.resize(bytes.size() - 8);  // ends inside spareCount
  CFilterDcLtSetAcqqv s;
  EXPECT_THROW(load(s, bytes), CArchiveException);
  EXPECT_EQ(s.getTotalFltBanks(), 1);  // what was read before stays
  EXPECT_EQ(s.spareFlag, values.spareFlag);
}
