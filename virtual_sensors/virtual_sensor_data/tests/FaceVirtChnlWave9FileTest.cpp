/*
 * Checks how a set of channel waves is written to and read from its versioned archive record, byte
 * for byte. Small builders put the expected bytes together by hand and fillAsFixture makes the
 * matching set in memory, so a store is compared with bytes and a load with values. An Items
 * record says which parts a version holds: body writes them and expectItems checks them, after
 * prefill has given the set other values so that kept fields show. Further tests feed cut, damaged
 * or refused records and a failed allocation, then check the result, the messages and the channels
 * left behind.
 */
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "testsupport/AllocFailure.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/tests/SetFixtureFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using testsupport::Bytes;

namespace {

// The set's own refusal text. When a nested channel or marker list fails, it comes second, after
// the message of that nested reader.
constexpr const char* kWrongFormat = "Wrong Face of virtual-sensor-wave file format!!?";
// Shown alone when the tag does not match; a matching tag with an unknown version gives
// kWrongFormat instead.
constexpr const char* kWrongTag = "The opened file is not MEG dataset file or corrupted!";

// ---- Hand-built pieces of the archive ----

// A channel wave "VIRTCHNLDATA" 20190730 as a freshly made channel with a name and samples
// writes it: section 1, no sensor record, both sample arrays, the default pen, no montage, no
// results, no bins, a zero measure record.
Bytes channelBytes(const char* name, std::initializer_list<double> values) {
  // The count stands ahead of both sample arrays as 64 bits, so it is widened once here; three
  // values write n = 3 twice.
  const auto n = static_cast<int64_t>(values.size());
  Bytes b;
  b.str("VIRTCHNLDATA").i32(20190730);
  b.i32(0).f64(0).i32(1).i32(0).i32(1).i64(0).f64(0).f64(0).f64(0).i64(0).i64(0).str(name).str("");
  b.i32(0);
  // Both arrays carry the same values, and expectItems relies on that when it finds 8.25 in
  // backupSamples of "B".
  b.i64(n).i32(1).f64s(values).i64(n).i64(0).i32(1).f64s(values);
  b.u32(0).u32(0).i32(1).i32(0);
  b.i32(0);
  b.i32(0).i32(0).i32(0);
  b.i32(0);
  b.i32(0).i32(0);
  // The slot flag of the next channel follows these doubles directly, so one too few would shift
  // everything read after this channel.
  for (int i = 0; i < 14; ++i) b.f64(0);
  return b;
}

// An empty marker list "MEGLISTMKS" 20170702 (no current class) with its own description and
// scan method.
Bytes markerBytes(const char* description, int scanMethod) {
  // Only the description and the scan method vary, because those are the two marker fields that
  // fillAsFixture sets; the other values must match a list left at its defaults.
  return Bytes()
      .str("MEGLISTMKS")
      .i32(20170702)
      .str(description)
      .i32(scanMethod)
      .i32(1)
      .f64(1.0)
      .str("ScnTrig")
      .i32(-1)
      .i32(0)
      .f64(0.5)
      .i32(1);
}

// A measure record whose every field derives from seed, in the stored order.
Bytes waveParamBytes(int seed) {
  Bytes b;
  b.i32(seed).i32(seed + 1);
  // Steps of 0.125 are exact in binary, so a loaded field can be compared with EXPECT_EQ instead
  // of a tolerance. Seed 50 gives 50.125 up to 50.625.
  for (int i = 0; i < 5; ++i) b.f64(seed + 0.125 * (i + 1));
  // The triples are interleaved by k rather than stored one after another: seed 50 gives 51, 52,
  // -53, then 52, 52.5, -54, then 53, 53, -55.
  for (int k = 0; k < 3; ++k) b.f64(seed + 1.0 + k).f64(seed + 2.0 + k * 0.5).f64(-seed - 3.0 - k);
  return b;
}

// In-memory twin of waveParamBytes. The two must use the same formulas for each field, or the
// store and load tests disagree although the serializer is unchanged.
WAVE_PARAMX waveParam(int seed) {
  WAVE_PARAMX r;
  r.count = seed;
  r.reserved = seed + 1;
  r.kurtosis = seed + 0.125;
  r.skewness = seed + 0.25;
  r.variance = seed + 0.375;
  r.standardDeviation = seed + 0.5;
  r.rms = seed + 0.625;
  for (int k = 0; k < 3; ++k) {
    r.reservedTriple[k] = seed + 1.0 + k;
    r.valueTriple[k] = seed + 2.0 + k * 0.5;
    r.absTriple[k] = -seed - 3.0 - k;
  }
  return r;
}

// Compares exactly and goes on after a mismatch. The printed seed tells which record failed: 203
// is group 3 of the maximum array.
void expectWaveParam(const WAVE_PARAMX& r, int seed) {
  const WAVE_PARAMX e = waveParam(seed);
  EXPECT_EQ(r.count, e.count) << seed;
  EXPECT_EQ(r.reserved, e.reserved) << seed;
  EXPECT_EQ(r.kurtosis, e.kurtosis) << seed;
  EXPECT_EQ(r.skewness, e.skewness) << seed;
  EXPECT_EQ(r.variance, e.variance) << seed;
  EXPECT_EQ(r.standardDeviation, e.standardDeviation) << seed;
  EXPECT_EQ(r.rms, e.rms) << seed;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(r.reservedTriple[k], e.reservedTriple[k]) << seed;
    EXPECT_EQ(r.valueTriple[k], e.valueTriple[k]) << seed;
    EXPECT_EQ(r.absTriple[k], e.absTriple[k]) << seed;
  }
}

// Seeds of the measure records: all channels, then the four group arrays.
constexpr int kAllSeed = 50;
// Groups add 0 to 8 to these bases, so the ranges 100 to 108, 200 to 208 and so on do not overlap,
// and arrays read in the wrong order show up.
constexpr int kMinSeed = 100;
constexpr int kMaxSeed = 200;
constexpr int kMeanSeed = 300;
constexpr int kPooledSeed = 400;

// Gives each element its own value, because k stays below 10: array 5, k 3 is 53.5, while array 3,
// k 5 would be 35.5.
double auxValue(int array, int k) { return array * 10 + k + 0.5; }

// Which items of the body a version holds.
struct Items {
  // The members follow the order in the body, not the order in which versions gained them: these
  // three doubles come before the selection, yet the 20180601 record lacks them.
  bool valuesRate;    // setValueA, setValueB, sampleRate
  bool weight;        // montageWeight
  // A shorter count means a prefix of the same list: 3 keeps montageState, montageVisibleOnly and
  // montageExcludeAverage, and the other five are absent.
  int montageInts;    // 0, 3 or 8 montage settings
  bool paramsAuxTime; // waveParamAll, auxArrays, sortKey, startTime, reserved
  bool markers;
  int groupArrays;    // 0; 3 without the minimum groups; 4
};

// The item list that goes with version 20190827, the one the set writes. A new version needs its
// own list here, and the present one moves to the older cases.
constexpr Items kCurrentItems{true, true, 8, true, true, 4};

// The body of the fixture: current 1, slots (channel "A", empty, channel "B"), then the items.
Bytes body(const Items& it) {
  Bytes b;
  // The slot count includes empty slots, so it is 3 for two channels. Each slot then starts with a
  // flag, and only flag 1 is followed by a channel record.
  b.i64(1).i64(3);
  b.i32(1).append(channelBytes("A", {1.5, -2.5, 3.5}));
  b.i32(0);
  b.i32(1).append(channelBytes("B", {7.25, 8.25}));
  if (it.valuesRate) b.f64(81.5).f64(4.5).f64(512.0);
  b.i64(12).i64(34).f64(0.25).str("Set α");
  if (it.weight) b.f64(0.75);
  // The values must agree with the stored array in expectItems and with the assignments in
  // fillAsFixture, all in this order.
  const int montage[8] = {11, 0, 2, 1, 5, 1, 9, 2};
  for (int i = 0; i < it.montageInts; ++i) b.i32(montage[i]);
  if (it.paramsAuxTime) {
    b.append(waveParamBytes(kAllSeed));
    for (int k = 0; k < 4; ++k) {
      // The six arrays are written across, one element of each per step: 0.5, 10.5, 20.5, 30.5,
      // 40.5, 50.5, then 1.5, 11.5 and so on. Swapping the two loops would give other bytes of the
      // same length.
      for (int a = 0; a < 6; ++a) b.f64(auxValue(a, k));
    }
    b.i32(3).f64(-0.2).i32(0);
  }
  if (it.markers) {
    // The scan methods run from 2 to 5, so each of the four lists differs in both its text and its
    // number.
    for (int k = 0; k < 4; ++k) b.append(markerBytes(k == 0 ? "mk0" : k == 1 ? "mk1" : k == 2 ? "mk2" : "mk3", k + 2));
  }
  // The minimum groups come ahead of the other three arrays, so a version with three arrays starts
  // straight at the maximum groups.
  if (it.groupArrays == 4) {
    for (int g = 0; g < 9; ++g) b.append(waveParamBytes(kMinSeed + g));
  }
  if (it.groupArrays >= 3) {
    for (int g = 0; g < 9; ++g) b.append(waveParamBytes(kMaxSeed + g));
    for (int g = 0; g < 9; ++g) b.append(waveParamBytes(kMeanSeed + g));
    for (int g = 0; g < 9; ++g) b.append(waveParamBytes(kPooledSeed + g));
    b.i32(0).str("group table\n").str("note");
  }
  return b;
}

// Version and items are passed separately, which lets a test pair a refused version number with an
// otherwise complete body.
Bytes archive(int version, const Items& it) { return Bytes().str("VIRTCHNLWAVEQV").i32(version).append(body(it)); }

// Returns a raw pointer that the callers hand straight to Add; no test here deletes a channel
// itself.
CVirtChnlWaveqv* channel(const char* name, std::vector<double> values) {
  auto* w = new CVirtChnlWaveqv;
  w->showName = name;
  w->addData(static_cast<INT64>(values.size()), values.data());
  return w;
}

// The set the current fixture describes.
void fillAsFixture(CFaceVirtChnlWaveqv& set) {
  set.Add(channel("A", {1.5, -2.5, 3.5}));
  // The null entry makes the store write a bare 0 flag. It also puts "B" at index 2 here, while it
  // is at index 1 after a load.
  set.Add(nullptr);
  set.Add(channel("B", {7.25, 8.25}));
  set.current = 1;
  set.setValueA = 81.5;
  set.setValueB = 4.5;
  set.sampleRate = 512.0;
  set.selectStart = 12;
  set.selectEnd = 34;
  set.amplitudeScale = 0.25;
  set.setName = CString("Set α");
  set.montageWeight = 0.75;
  set.montageState = 11;
  set.montageVisibleOnly = 0;
  set.montageExcludeAverage = 2;
  set.montagePrimaryOnly = 1;
  set.currentEffectPasses = 5;
  set.keepAverageChannel = 1;
  set.montageSpare = 9;
  set.focalPeak = 2;
  set.waveParamAll = waveParam(kAllSeed);
  for (int a = 0; a < 6; ++a) {
    // The loops may run array by array here, because only the stored order is interleaved.
    for (int k = 0; k < 4; ++k) set.auxArrays[a][k] = auxValue(a, k);
  }
  set.sortKey = 3;
  set.startTime = -0.2;
  const char* descriptions[4] = {"mk0", "mk1", "mk2", "mk3"};
  for (int k = 0; k < 4; ++k) {
    set.markerManagers[k].m_strDescription = descriptions[k];
    set.markerManagers[k].m_trigScanParam.nScanMethod = k + 2;
  }
  for (int g = 0; g < 9; ++g) {
    set.grpMinParam[g] = waveParam(kMinSeed + g);
    set.grpMaxParam[g] = waveParam(kMaxSeed + g);
    set.grpMeanParam[g] = waveParam(kMeanSeed + g);
    set.grpPooledParam[g] = waveParam(kPooledSeed + g);
  }
  // Set by hand because a new set starts with 1, and the fixture holds 0.
  set.grpTwoColumn = 0;
  set.grpText = CString("group table\n");
  set.grpNote = CString("note");
}

// Values that differ from the fixture and from the defaults, so kept fields are visible.
void prefill(CFaceVirtChnlWaveqv& set) {
  // One channel of four samples, unlike both fixture channels, so a load that failed to clear the
  // list would show in the count and the names.
  set.Add(channel("old", {9, 9, 9, 9}));
  set.current = 0;
  set.setValueA = -1;
  set.setValueB = -2;
  set.sampleRate = -3;
  set.selectStart = -4;
  set.selectEnd = -5;
  set.amplitudeScale = -6;
  set.setName = CString("previous");
  set.montageWeight = -7;
  set.montageState = -8;
  set.montageVisibleOnly = -9;
  set.montageExcludeAverage = -10;
  set.montagePrimaryOnly = -11;
  set.currentEffectPasses = -12;
  set.keepAverageChannel = -13;
  set.montageSpare = -14;
  set.focalPeak = -15;
  set.waveParamAll = waveParam(-50);
  for (auto& array : set.auxArrays) {
    for (double& v : array) v = -99;
  }
  set.sortKey = -16;
  set.startTime = -17;
  // Only the description is changed, so for versions without markers expectItems has nothing to
  // compare the scan method with.
  for (int k = 0; k < 4; ++k) set.markerManagers[k].m_strDescription = "kept";
  for (int g = 0; g < 9; ++g) {
    // Negative seeds cannot meet those of the fixture, which are all positive.
    set.grpMinParam[g] = waveParam(-100 - g);
    set.grpMaxParam[g] = waveParam(-200 - g);
    set.grpMeanParam[g] = waveParam(-300 - g);
    set.grpPooledParam[g] = waveParam(-400 - g);
  }
  set.grpTwoColumn = -18;
  set.grpText = CString("old table");
  set.grpNote = CString("old note");
}

// Checks the fields of the items a version holds against the fixture and the others against
// the prefilled values.
void expectItems(const CFaceVirtChnlWaveqv& set, const Items& it) {
  // ASSERT leaves only this helper, not the calling test. It is needed because channelAt(1) is
  // dereferenced below.
  ASSERT_EQ(set.getTotalSns(), 2);  // the empty slot is not recreated
  // The index is read back as stored. It pointed at the empty slot in the fixture and now points
  // at "B", since the slots behind the gap moved up.
  EXPECT_EQ(set.current, 1);
  EXPECT_EQ(set.channelAt(0)->showName, CString("A"));
  ASSERT_EQ(set.channelAt(0)->totalSamples, 3);
  EXPECT_EQ(set.channelAt(0)->samples[1], -2.5);
  EXPECT_EQ(set.channelAt(1)->showName, CString("B"));
  ASSERT_EQ(set.channelAt(1)->totalSamples, 2);
  EXPECT_EQ(set.channelAt(1)->backupSamples[1], 8.25);

  EXPECT_EQ(set.setValueA, it.valuesRate ? 81.5 : -1);
  EXPECT_EQ(set.setValueB, it.valuesRate ? 4.5 : -2);
  EXPECT_EQ(set.sampleRate, it.valuesRate ? 512.0 : -3);
  EXPECT_EQ(set.selectStart, 12);
  EXPECT_EQ(set.selectEnd, 34);
  EXPECT_EQ(set.amplitudeScale, 0.25);
  EXPECT_EQ(set.setName, CString("Set α"));
  EXPECT_EQ(set.montageWeight, it.weight ? 0.75 : -7);
  const int stored[8] = {11, 0, 2, 1, 5, 1, 9, 2};
  const int kept[8] = {-8, -9, -10, -11, -12, -13, -14, -15};
  // Listed in stored order, so that index i means the same setting in all three arrays.
  const int actual[8] = {set.montageState,        set.montageVisibleOnly, set.montageExcludeAverage,
                         set.montagePrimaryOnly,  set.currentEffectPasses, set.keepAverageChannel,
                         set.montageSpare,        set.focalPeak};
  // With montageInts 3, indexes 0 to 2 must hold 11, 0, 2 and indexes 3 to 7 keep -11 to -15.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(actual[i], i < it.montageInts ? stored[i] : kept[i]) << "montage " << i;

  expectWaveParam(set.waveParamAll, it.paramsAuxTime ? kAllSeed : -50);
  for (int a = 0; a < 6; ++a) {
    for (int k = 0; k < 4; ++k) EXPECT_EQ(set.auxArrays[a][k], it.paramsAuxTime ? auxValue(a, k) : -99) << a << k;
  }
  EXPECT_EQ(set.sortKey, it.paramsAuxTime ? 3 : -16);
  EXPECT_EQ(set.startTime, it.paramsAuxTime ? -0.2 : -17);

  const char* descriptions[4] = {"mk0", "mk1", "mk2", "mk3"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(set.markerManagers[k].m_strDescription, CString(it.markers ? descriptions[k] : "kept")) << k;
    if (it.markers) {
      EXPECT_EQ(set.markerManagers[k].m_trigScanParam.nScanMethod, k + 2) << k;
    }
  }

  for (int g = 0; g < 9; ++g) {
    // The minimum groups need all four arrays, the other three only three; with a count of 3,
    // group 2 keeps seed -102 here but reads 202 for the maximum.
    expectWaveParam(set.grpMinParam[g], it.groupArrays == 4 ? kMinSeed + g : -100 - g);
    expectWaveParam(set.grpMaxParam[g], it.groupArrays >= 3 ? kMaxSeed + g : -200 - g);
    expectWaveParam(set.grpMeanParam[g], it.groupArrays >= 3 ? kMeanSeed + g : -300 - g);
    expectWaveParam(set.grpPooledParam[g], it.groupArrays >= 3 ? kPooledSeed + g : -400 - g);
  }
  EXPECT_EQ(set.grpTwoColumn, it.groupArrays ? 0 : -18);
  EXPECT_EQ(set.grpText, CString(it.groupArrays ? "group table\n" : "old table"));
  EXPECT_EQ(set.grpNote, CString(it.groupArrays ? "note" : "old note"));
}

// Returns the result of serializeqv; an archive exception passes through to the caller. When left
// is given, it receives the number of unread bytes.
int load(CFaceVirtChnlWaveqv& set, const Bytes& b, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(b.b, [&](CArchive& ar) { return set.serializeqv(ar); }, left);
}

}  // namespace

TEST(FaceVirtChnlWave9File, StoreMatchesFixture) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlWaveqv set;
  fillAsFixture(set);
  // Starts at 0, so the 1 expected below must come from the store itself.
  int result = 0;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return set.serializeqv(ar); }, &result),
            archive(20190827, kCurrentItems).b);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(FaceVirtChnlWave9File, LoadFixtureReplacesEveryField) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlWaveqv set;
  prefill(set);
  // Starts at 1, so a 0 afterwards shows that the load really reported a fully read record.
  ULONGLONG left = 1;
  ASSERT_EQ(load(set, archive(20190827, kCurrentItems), &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  expectItems(set, kCurrentItems);
}

// Every older version read into a set that holds other values: the fields it lacks keep them.
TEST(FaceVirtChnlWave9File, OlderVersionsKeepTheFieldsTheyLack) {
  // Items only grow from one version to the next: montage settings go 0, 3, 8 and group arrays 0,
  // 3, with 4 reached by the current version. An item read for the wrong version would shift the
  // rest and leave bytes over or run out of them.
  struct Case {
    int version;
    Items items;
  } cases[] = {
      {20120207, {false, false, 0, false, false, 0}}, {20180601, {false, false, 3, false, false, 0}},
      {20180724, {false, true, 8, false, false, 0}},  {20190609, {true, true, 8, false, true, 0}},
      {20190730, {true, true, 8, true, true, 0}},     {20190803, {true, true, 8, true, true, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    testsupport::MessageBoxRecorder boxes;
    CFaceVirtChnlWaveqv set;
    prefill(set);
    ULONGLONG left = 1;
    ASSERT_EQ(load(set, archive(c.version, c.items), &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    expectItems(set, c.items);
  }
}

TEST(FaceVirtChnlWave9File, RoundTripWithMarkerClasses) {
  CFaceVirtChnlWaveqv set;
  fillAsFixture(set);
  // Only the third list gets a class, so the reader must also find the start of the fourth list
  // behind a list of another length.
  set.markerManagers[2].newMegMarkerqv(CString("Spike"), 0x0000FF);
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return set.serializeqv(ar); });

  CFaceVirtChnlWaveqv loaded;
  prefill(loaded);
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return loaded.serializeqv(ar); }), 1);
  ASSERT_EQ(loaded.markerManagers[2].getTotalMarkqv(), 1);
  EXPECT_EQ(loaded.markerManagers[2].getMarker(0, false)->getName(), CString("Spike"));
  EXPECT_EQ(loaded.markerManagers[2].getMarker(0, false)->m_nColour, 0x0000FF);
  // Both sets lose the class and get the same current mark before their bytes are compared, so
  // that the marker lists are in equal states.
  loaded.markerManagers[2].cleanMarks();
  loaded.markerManagers[2].m_nCurrentMark = 0;
  set.markerManagers[2].cleanMarks();
  set.markerManagers[2].m_nCurrentMark = 0;
  // Apart from the empty slot, which is gone, the loaded set writes the same bytes again.
  set.checkVirtChnl();
  // Without dropping the empty slot from the original first, its bytes would hold slot count 3 and
  // a 0 flag, against a count of 2 in the loaded set.
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return loaded.serializeqv(ar); }),
            testsupport::storeWith([&](CArchive& ar) { return set.serializeqv(ar); }));
}

TEST(FaceVirtChnlWave9File, EmptySetWritesNoSlots) {
  CFaceVirtChnlWaveqv empty;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return empty.serializeqv(ar); });
  // Current -1, no slots, then the defaults of setValueA, setValueB and sampleRate. With a count
  // of 0 no slot flag follows.
  const Bytes head = Bytes().str("VIRTCHNLWAVEQV").i32(20190827).i64(-1).i64(0).f64(80.0).f64(3.0).f64(1.0);
  ASSERT_GT(bytes.size(), head.b.size());
  // Only this opening part is compared; the size check before it keeps the end iterator inside the
  // data.
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head.b.size())), head.b);

  CFaceVirtChnlWaveqv loaded;
  prefill(loaded);
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return loaded.serializeqv(ar); }), 1);
  EXPECT_EQ(loaded.getTotalSns(), 0);
  EXPECT_EQ(loaded.current, -1);
  // The name was "previous" before the load, so the default name stored by the empty set must have
  // replaced it.
  EXPECT_EQ(loaded.setName, CString("Virtual Channels"));
}

// Refused records leave the set as it was; records that fail later keep what was read so far.
TEST(FaceVirtChnlWave9File, LoadFailures) {
  // Stops just before the slot count, and each case that uses it copies it and adds its own count.
  const Bytes slotsHead = Bytes().str("VIRTCHNLWAVEQV").i32(20190827).i64(0);
  struct Case {
    const char* name;
    Bytes bytes;
    // In the order shown: a nested reader reports first, then the set adds its format message.
    std::vector<const char*> messages;
    // A refused slot count gives 0, not -1, because the old channel is already gone when the count
    // is rejected. The damaged second channel gives 1, as "A" was read in full before it.
    int channelsAfter;  // -1: untouched (the prefilled channel)
  } cases[] = {
      {"tag", Bytes().str("VIRTCHNLWAVEQ").i32(20190827).append(body(kCurrentItems)), {kWrongTag}, -1},
      {"package tag", Bytes().str("PACKAGEVIRTCHNLWAVEQV").i32(20190827), {kWrongTag}, -1},
      {"later version", Bytes().str("VIRTCHNLWAVEQV").i32(20190828).append(body(kCurrentItems)), {kWrongFormat}, -1},
      {"unknown version", Bytes().str("VIRTCHNLWAVEQV").i32(20190601), {kWrongFormat}, -1},
      {"slot count beyond the data", Bytes(slotsHead.b).i64(1LL << 40).i32(0), {kWrongFormat}, 0},
      {"negative slot count", Bytes(slotsHead.b).i64(-2).i32(0), {kWrongFormat}, 0},
      {"damaged channel",
       Bytes(slotsHead.b).i64(3).i32(1).append(channelBytes("A", {1})).i32(1).str("VIRTCHNLDATASET").i32(1),
       {"The opened file is not channel file or corrupted!", kWrongFormat},
       1},
      {"damaged marker list",
       Bytes().str("VIRTCHNLWAVEQV").i32(20190609).append(
           Bytes(body({true, true, 8, false, false, 0}).b).append(markerBytes("mk0", 1)).str("MEGLISTMK")),
       {"It is not Mark/class/trigger file or corrupted!", kWrongFormat},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CFaceVirtChnlWaveqv set;
    prefill(set);
    // Only compared, and only where the record was refused; in the other cases the prefilled
    // channel has left the set. Finding the same pointer shows that the channel was not rebuilt.
    CVirtChnlWaveqv* old = set.channelAt(0);
    EXPECT_EQ(load(set, c.bytes), 0);
    ASSERT_EQ(boxes.count(), c.messages.size());
    for (size_t i = 0; i < c.messages.size(); ++i) EXPECT_EQ(boxes.texts()[i], CString(c.messages[i]));
    if (c.channelsAfter < 0) {
      ASSERT_EQ(set.getTotalSns(), 1);
      EXPECT_EQ(set.channelAt(0), old);
      EXPECT_EQ(set.setName, CString("previous"));
    } else {
      EXPECT_EQ(set.getTotalSns(), c.channelsAfter);
    }
  }
}

// Data cut anywhere raises the archive's end of file, which reaches the caller.
TEST(FaceVirtChnlWave9File, TruncatedDataFails) {
  const Bytes full = archive(20190827, kCurrentItems);
  // Measured from a built header rather than written as a number; the version value does not
  // matter, since only its width counts.
  const size_t headerEnd = Bytes().str("VIRTCHNLWAVEQV").i32(0).b.size();
  // Stops short of the full size, because the whole record would load and return 1.
  for (size_t n = 0; n < full.b.size(); ++n) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder boxes;
    CFaceVirtChnlWaveqv set;
    // Inside a nested record whose count overruns the bytes left, the record is refused.
    bool threw = false;
    int result = 1;
    try {
      // A cut has two allowed outcomes: the exception passes through without a message, or a
      // nested reader notices the shortage and the load returns 0 with the format message last.
      result = load(set, full.cut(n));
    } catch (const CArchiveException&) {
      threw = true;
    }
    if (threw) {
      EXPECT_EQ(boxes.count(), 0u);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(boxes.last(), CString(kWrongFormat));
    }
    // The header has no count that could be checked against the bytes left, so here the exception
    // is the only valid outcome.
    if (n < headerEnd) EXPECT_TRUE(threw) << "a cut in the tag or version";
  }
}

// A channel wave that cannot be made stops the reader with the one format message; the channel
// read before it stays.
TEST(FaceVirtChnlWave9File, ChannelThatCannotBeMadeFailsTheLoad) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlWaveqv set;
  const Bytes b = Bytes()
                      .str("VIRTCHNLWAVEQV")
                      .i32(20120207)
                      .i64(0)
                      .i64(2)
                      .i32(1)
                      .append(channelBytes("A", {1}))
                      .i32(1)
                      .append(channelBytes("B", {2}));
  // The first channel takes three allocations: itself and its two sample arrays.
  allocfail::FailNothrowAllocation fail(3);
  // The limit of 3 lets the first channel through, so the fourth allocation, the one for channel
  // "B" itself, is the one that fails.
  EXPECT_EQ(load(set, b), 0);
  EXPECT_TRUE(fail.happened());
  // Index 0 is dereferenced next, so the test must stop here if the first channel was lost.
  ASSERT_EQ(set.getTotalSns(), 1);
  EXPECT_EQ(set.channelAt(0)->showName, CString("A"));
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(kWrongFormat)});
}

// ---- The kept byte fixtures of scripts/make_virtual_set_fixtures.py ----

namespace {

std::vector<BYTE> setFixture(const std::string& name) { return setfixtures::read(name); }

struct VersionItems {
  int version;
  Items items;
};

// Same older versions as in the test above, plus the current one. A version added here also needs
// a wave_set file with its number in the name.
constexpr VersionItems kVersions[] = {
    {20120207, {false, false, 0, false, false, 0}}, {20180601, {false, false, 3, false, false, 0}},
    {20180724, {false, true, 8, false, false, 0}},  {20190609, {true, true, 8, false, true, 0}},
    {20190730, {true, true, 8, true, true, 0}},     {20190803, {true, true, 8, true, true, 3}},
    {20190827, kCurrentItems},
};

}  // namespace

// Each version's fixture, written independently of this code, loads whole into a set that held
// other values: the fields the version holds come from the file, the others stay.
TEST(FaceVirtChnlWave9File, KeptFixturesLoadEveryVersion) {
  for (const VersionItems& v : kVersions) {
    SCOPED_TRACE(v.version);
    const std::vector<BYTE> bytes = setFixture("wave_set_" + std::to_string(v.version) + ".bin");
    ASSERT_FALSE(bytes.empty());
    // Ties the kept file to the hand-built bytes, so a later load failure cannot come from a
    // difference between the two.
    EXPECT_EQ(bytes, archive(v.version, v.items).b);
    testsupport::MessageBoxRecorder boxes;
    CFaceVirtChnlWaveqv set;
    prefill(set);
    ULONGLONG left = 1;
    ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return set.serializeqv(ar); }, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    expectItems(set, v.items);
  }
}

TEST(FaceVirtChnlWave9File, StoreGivesTheKeptFixture) {
  CFaceVirtChnlWaveqv set;
  fillAsFixture(set);
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return set.serializeqv(ar); }),
            setFixture("wave_set_20190827.bin"));
}

// Inside a larger archive the set reads exactly its own bytes: what follows it is still there,
// and a loaded set writes itself again bit for bit.
TEST(FaceVirtChnlWave9File, NestedRoundTripKeepsTheSentinel) {
  // Any value other than the initial 0 of after would do; it must differ so that a value that was
  // not read is noticed.
  constexpr int kSentinel = 0x5EC0DE42;
  CFaceVirtChnlWaveqv first;
  ASSERT_EQ(testsupport::loadWith(setFixture("wave_set_20190827.bin"), [&](CArchive& ar) { return first.serializeqv(ar); }),
            1);
  first.selectStart = -9;  // values an archive may hold, whatever they mean
  // Negative zero equals 0.0 in a comparison, so the check after the load uses signbit.
  first.startTime = -0.0;
  // Too small for a float, so passing through a narrower type would turn it into 0.
  first.auxArrays[5][3] = 1e-300;
  // Writes 7, the set, then the sentinel. The same lambda serves both stores, so their bytes can
  // differ only through the set.
  auto storeNested = [&](CFaceVirtChnlWaveqv& set) {
    return testsupport::storeWith([&](CArchive& ar) {
      ar << 7;
      const int ok = set.serializeqv(ar);
      ar << kSentinel;
      return ok;
    });
  };
  const std::vector<BYTE> once = storeNested(first);
  CFaceVirtChnlWaveqv second;
  int before = 0, after = 0;
  ULONGLONG left = 1;
  ASSERT_EQ(testsupport::loadWith(
                once,
                [&](CArchive& ar) {
                  ar >> before;
                  const int ok = second.serializeqv(ar);
                  // If the set read even one byte too many or too few, this integer would start at
                  // the wrong place and differ from kSentinel, or the data would run out.
                  ar >> after;
                  return ok;
                },
                &left),
            1);
  EXPECT_EQ(before, 7);
  EXPECT_EQ(after, kSentinel);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(second.selectStart, -9);
  EXPECT_TRUE(std::signbit(second.startTime));
  EXPECT_EQ(second.auxArrays[5][3], 1e-300);
  // Compares bytes instead of fields, which also covers values that the checks above leave out.
  EXPECT_EQ(storeNested(second), once);
}

// Every cut and every count, flag or size overwritten with boundary values is read cleanly.
TEST(FaceVirtChnlWave9File, DamagedFixtureIsReadCleanly) {
  setfixtures::expectDamageReadCleanly<CFaceVirtChnlWaveqv>(setFixture("wave_set_20190827.bin"));
}
