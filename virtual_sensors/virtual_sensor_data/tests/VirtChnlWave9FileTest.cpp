/*
 * Checks that a virtual channel wave goes to and from its archive form byte for byte, and that its
 * text export has the right form. Small builders lay out the bytes section by section, while
 * fill() sets up a wave with the same values, so a store is compared with the builders and a load
 * with the fields. prefill() puts in other values first, which shows what a load replaces and what
 * it leaves alone. A value changed in a builder has to change in fill() and the expect helpers
 * too.
 */
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"

#include "afx/File.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"
#include "virtual_sensors/virtual_sensor_data/tests/WaveFixtureFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::Bytes;

namespace {

constexpr const char* kWrongFormat = "Wrong Virtual sensor wave file format!!?";

// Appends the four raw bytes of a float and hands the builder back, so calls nest: in f32(f32(b,
// 5.5f), 6.5f) the inner call runs first and 5.5 comes before 6.5.
Bytes& f32(Bytes& b, float v) { return b.raw(&v, 4); }

// Location and direction alternate, one pair per index: 0.01 and 0.4 are location[0] and
// direction[0], 0.04 and 0.7 belong to index 3. The record opens with a tag and version of its
// own, separate from those of the wave around it.
Bytes paramRecord() {
  return Bytes()
      .str("VIRTCHNLDATASET")
      .i32(20180717)
      .str("P1")
      .str("L1")
      .i32(4)
      .i32(0)
      .f64s({0.01, 0.4, 0.02, 0.5, 0.03, 0.6, 0.04, 0.7})
      .i32(3)
      .i32(21)
      .i32(22)
      .i32(1)
      .i64(901)
      .i64(902)
      .i32(6);
}

// The form a result takes when getWaveAnalyzeResult(1, n) has just created it: tag, version and
// four zeros.
Bytes emptyResult() { return Bytes().str("CHANNELWAVEANALYSISRESULTS").i32(20190609).i32(0).i32(0).i32(0).i32(0); }

// The order is that of the first thirteen assignments in fill(). 0x700000007 needs more than 32
// bits, so a field cut to 32 bits would come back as 7. The zeros for shown and good differ from a
// new wave's 1.
Bytes section1(const char* name = "VS1") {
  return Bytes()
      .i32(3)
      .f64(1.25)
      .i32(0)
      .i32(5)
      .i32(0)
      .i64(0x700000007LL)
      .f64(2.5)
      .f64(0.5)
      .f64(40)
      .i64(-100)
      .i64(17)
      .str(name)
      .str("raw1");
}

// Raw samples first: count 3, a flag that an array follows, the values. Then the working samples:
// count 2, currentSample 1, flag, values. As the counts differ, swapped arrays can't pass.
Bytes section3() { return Bytes().i64(3).i32(1).f64s({1, 2, 3}).i64(2).i64(1).i32(1).f64s({-1, -2}); }

// The pen takes sixteen bytes, the last eight being both parts of the width point. The montage
// follows behind a presence flag, and its own flag is a single byte.
Bytes sections4and5() { return Bytes().u32(0x00112233).u32(2).i32(3).i32(0).i32(1).u8(1).i32(4).i32(2).u32(9).u32(10); }

Bytes sections6to8() {
  Bytes b;
  b.i32(1).append(emptyResult()).i32(0).i32(1).append(emptyResult());
  // The fast-draw record follows its presence flag. Maxima and minima then carry one flag each, so
  // a file can hold one array without the other.
  b.i32(1).i64(200).f64(0.1).i32(0).f64(0.1).i64(10).i64(2);
  b.i32(1);
  f32(f32(b, 5.5f), 6.5f);
  b.i32(1);
  f32(f32(b, -5.5f), -6.5f);
  // This section has no presence flag. After two ints and five statistics the triples are
  // interleaved by index: 10, -20, 30 are element 0 of reservedTriple, valueTriple and absTriple,
  // and 11, 21, 31 are element 1.
  b.i32(12).i32(-3).f64s({1.5, 2.5, 3.5, 4.5, 5.5, 10, -20, 30, 11, 21, 31, 12, 22, 32});
  return b;
}

Bytes currentFixture() {
  return Bytes()
      .str("VIRTCHNLDATA")
      .i32(20190730)
      .append(section1())
      .i32(1)
      .append(paramRecord())
      .append(section3())
      .append(sections4and5())
      .append(sections6to8());
}

// The wave the current fixture describes.
void fill(CVirtChnlWaveqv& w) {
  w.listRow = 3;
  w.auxRealA = 1.25;
  w.shown = 0;
  w.auxFlag = 5;
  w.good = 0;
  w.auxWord = 0x700000007LL;
  w.auxRealB = 2.5;
  w.filterParam1 = 0.5;
  w.filterParam2 = 40;
  w.sampleOffset = -100;
  w.sampleOffset2 = 17;
  w.showName = CString("VS1");
  w.rawName = CString("raw1");
  CVirtSnsParamqv p;
  p.name = CString("P1");
  p.label = CString("L1");
  p.auxCode = 4;
  p.visible = 0;
  const double loc[4] = {0.01, 0.02, 0.03, 0.04}, dir[4] = {0.4, 0.5, 0.6, 0.7};
  for (int i = 0; i < 4; ++i) {
    p.location[i] = loc[i];
    p.direction[i] = dir[i];
  }
  p.kind = 3;
  p.linkIndexA = 21;
  p.linkIndexB = 22;
  p.surroundIndex = 1;
  p.linkID = 901;
  p.uniqueID = 902;
  p.auxValue = 6;
  w.setVirtSnsParamqv(&p);
  const double raw[3] = {1, 2, 3};
  // addData sets currentSample back to 0, so the fixture's position is assigned further down, once
  // the arrays are in place.
  w.addData(3, raw);
  const double work[2] = {-1, -2};
  w.setSizeData(2, new double[2]{work[0], work[1]});
  w.backupData();
  // The calls above leave both arrays equally long, but the fixture has three raw samples beside
  // two working ones, so the raw array is swapped by hand. The count drops to 0 before the old
  // array is released and rises to 3 after the new one is set, so it doesn't claim samples that
  // aren't there.
  w.backupCount = 0;
  delete[] w.backupSamples;
  w.backupSamples = new double[3]{1, 2, 3};
  w.backupCount = 3;
  w.currentSample = 1;
  LOGPEN lp;
  lp.lopnColor = 0x00112233;
  lp.lopnStyle = 2;
  lp.lopnWidth = POINT{3, 0};
  w.pen.CreatePenIndirect(&lp);
  w.montage = new ChnlMontage;
  w.montage->flag = true;
  w.montage->code = 4;
  w.montage->indices.Add(9);
  w.montage->indices.Add(10);
  // A first argument of 1 creates the result in the given slot. Slot 1 stays null, which gives the
  // presence flags 1, 0, 1 in the fixture.
  w.getWaveAnalyzeResult(1, 0);
  w.getWaveAnalyzeResult(1, 2);
  SHOW_SHRINK_DATAF* r = w.getShowShrinkData(1);
  r->sourceCount = 200;
  r->ratio = 0.1;
  r->dirty = 0;
  r->ratioUsed = 0.1;
  r->binSize = 10;
  r->binCount = 2;
  r->binMax = new float[2]{5.5f, 6.5f};
  r->binMin = new float[2]{-5.5f, -6.5f};
  WAVE_PARAMX& m = w.waveParam;
  m.count = 12;
  m.reserved = -3;
  m.kurtosis = 1.5;
  m.skewness = 2.5;
  m.variance = 3.5;
  m.standardDeviation = 4.5;
  m.rms = 5.5;
  const double rt[3] = {10, 11, 12}, vt[3] = {-20, 21, 22}, at[3] = {30, 31, 32};
  for (int i = 0; i < 3; ++i) {
    m.reservedTriple[i] = rt[i];
    m.valueTriple[i] = vt[i];
    m.absTriple[i] = at[i];
  }
}

// A wave holding other values in every section, so that sections a version lacks show.
void prefill(CVirtChnlWaveqv& w) {
  w.showName = CString("before");
  w.listRow = 99;
  const double v[4] = {7, 7, 7, 7};
  w.addData(4, v);
  LOGPEN lp;
  lp.lopnColor = 0x00ABCDEF;
  lp.lopnStyle = 1;
  lp.lopnWidth = POINT{7, 0};
  w.pen.CreatePenIndirect(&lp);
  w.montage = new ChnlMontage;
  w.montage->code = 77;
  // Slot 1 is the one the current fixture leaves empty, so loading that fixture must clear this
  // result, while loading an older version must keep it.
  w.getWaveAnalyzeResult(1, 1);
  w.getShowShrinkData(1)->binSize = 33;
  w.waveParam.count = 55;
  w.waveParam.reservedTriple[1] = 8;
}

// Section 1 as section1() and the script's newest file write it, apart from the names.
void expectChannelInfo(const CVirtChnlWaveqv& w, const char* showName, const char* rawName) {
  EXPECT_EQ(w.listRow, 3);
  EXPECT_EQ(w.auxRealA, 1.25);
  EXPECT_EQ(w.shown, 0);
  EXPECT_EQ(w.auxFlag, 5);
  EXPECT_EQ(w.good, 0);
  EXPECT_EQ(w.auxWord, 0x700000007LL);
  EXPECT_EQ(w.auxRealB, 2.5);
  EXPECT_EQ(w.filterParam1, 0.5);
  EXPECT_EQ(w.filterParam2, 40);
  EXPECT_EQ(w.sampleOffset, -100);
  EXPECT_EQ(w.sampleOffset2, 17);
  EXPECT_EQ(w.showName, CString(showName));
  EXPECT_EQ(w.rawName, CString(rawName));
}

// A failed ASSERT returns from this helper alone and the calling test runs on, so a caller that
// follows other pointers of the wave needs its own checks.
void expectLoadedSections1to3(const CVirtChnlWaveqv& w) {
  expectChannelInfo(w, "VS1", "raw1");
  ASSERT_NE(w.sensorParam, nullptr);
  EXPECT_EQ(w.sensorParam->name, CString("P1"));
  EXPECT_EQ(w.sensorParam->label, CString("L1"));
  EXPECT_EQ(w.sensorParam->direction[3], 0.7);
  EXPECT_EQ(w.sensorParam->uniqueID, 902);
  ASSERT_EQ(w.backupCount, 3);
  EXPECT_EQ(w.backupSamples[2], 3);
  ASSERT_EQ(w.totalSamples, 2);
  EXPECT_EQ(w.samples[1], -2);
  EXPECT_EQ(w.currentSample, 1);
}

LOGPEN penOf(const CVirtChnlWaveqv& w) {
  LOGPEN lp;
  w.pen.GetLogPen(&lp);
  return lp;
}

// Returns the result of serializeqv, 1 for a wave read and 0 for refused input. The tests start
// left at 1, so a 0 afterwards shows that it was set and that no bytes remained.
int load(CVirtChnlWaveqv& w, const Bytes& b, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(b.b, [&](CArchive& ar) { return w.serializeqv(ar); }, left);
}

// Widens each character to two bytes, low byte first, which is right for ASCII text. The export
// also writes its string's terminator, hence the two closing zero bytes: "S\n" becomes 53 00 0A 00
// 00 00.
std::vector<BYTE> utf16Line(const std::string& text) {
  std::vector<BYTE> out;
  for (char c : text) {
    out.push_back(static_cast<BYTE>(c));
    out.push_back(0);
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

}  // namespace

TEST(VirtChnlWave9File, StoreMatchesFixture) {
  CVirtChnlWaveqv w;
  fill(w);
  int result = 0;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return w.serializeqv(ar); }, &result), currentFixture().b);
  EXPECT_EQ(result, 1);
}

TEST(VirtChnlWave9File, LoadFixtureFillsEverySection) {
  CVirtChnlWaveqv w;
  prefill(w);
  ULONGLONG left = 1;
  ASSERT_EQ(load(w, currentFixture(), &left), 1);
  EXPECT_EQ(left, 0u);
  expectLoadedSections1to3(w);
  EXPECT_EQ(penOf(w).lopnColor, 0x00112233u);
  EXPECT_EQ(penOf(w).lopnStyle, 2u);
  EXPECT_EQ(penOf(w).lopnWidth.x, 3);
  ASSERT_NE(w.montage, nullptr);
  EXPECT_TRUE(w.montage->flag);
  EXPECT_EQ(w.montage->code, 4);
  ASSERT_EQ(w.montage->indices.GetSize(), 2);
  EXPECT_EQ(w.montage->indices[1], 10u);
  EXPECT_NE(w.analyzResult[0], nullptr);
  EXPECT_EQ(w.analyzResult[1], nullptr);
  EXPECT_NE(w.analyzResult[2], nullptr);
  const SHOW_SHRINK_DATAF* r = w.getShowShrinkData(0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sourceCount, 200);
  EXPECT_EQ(r->binSize, 10);
  EXPECT_EQ(r->binCount, 2);
  EXPECT_EQ(r->binMax[1], 6.5f);
  EXPECT_EQ(r->binMin[0], -5.5f);
  // The source pointer is not part of the file. The loaded bins therefore belong to no working
  // array, and isReady4FastBufDraw(0.1) gives 0 although dirty is 0 and the ratio matches.
  EXPECT_EQ(r->source, nullptr);
  EXPECT_EQ(w.isReady4FastBufDraw(0.1), 0);
  EXPECT_EQ(w.waveParam.count, 12);
  EXPECT_EQ(w.waveParam.reservedTriple[1], 11);
  EXPECT_EQ(w.waveParam.absTriple[2], 32);

  // And back again, byte for byte.
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return w.serializeqv(ar); }), currentFixture().b);
}

TEST(VirtChnlWave9File, EmptyWaveWritesZeroFlagsAndLoadsNulls) {
  CVirtChnlWaveqv w;
  // shown, good and the pen width are 1 in a new wave. The six zeros after that width are the
  // other part of the width point, the montage flag, three result flags and the fast-draw flag.
  // The closing section is written in full even when empty.
  const Bytes expected = Bytes()
                             .str("VIRTCHNLDATA")
                             .i32(20190730)
                             .i32(0)
                             .f64(0)
                             .i32(1)
                             .i32(0)
                             .i32(1)
                             .i64(0)
                             .f64s({0, 0, 0})
                             .i64(0)
                             .i64(0)
                             .str("")
                             .str("")
                             .i32(0)
                             .i64(0)
                             .i32(0)
                             .i64(0)
                             .i64(0)
                             .i32(0)
                             .u32(0)
                             .u32(0)
                             .i32(1)
                             .i32(0)
                             .i32(0)
                             .i32(0)
                             .i32(0)
                             .i32(0)
                             .i32(0)
                             .append(Bytes().i32(0).i32(0).f64s({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return w.serializeqv(ar); }), expected.b);

  CVirtChnlWaveqv loaded;
  // Gives the wave a sensor, samples, a montage, results and bins, so the nulls below show that a
  // zero flag drops what was there.
  fill(loaded);
  ASSERT_EQ(load(loaded, expected), 1);
  EXPECT_EQ(loaded.sensorParam, nullptr);
  EXPECT_EQ(loaded.samples, nullptr);
  EXPECT_EQ(loaded.backupSamples, nullptr);
  EXPECT_EQ(loaded.totalSamples, 0);
  EXPECT_EQ(loaded.montage, nullptr);
  for (auto* r : loaded.analyzResult) EXPECT_EQ(r, nullptr);
  EXPECT_EQ(loaded.showShrink, nullptr);
  EXPECT_EQ(loaded.waveParam.count, 0);
}

// Version 20120209 ends after section 3 and 20180718 after section 5. What a version lacks must
// stay as it was: the first keeps prefill's pen colour 0x00ABCDEF and montage code 77, the second
// replaces them with 0x00112233 and 4. Both keep bin size 33.
TEST(VirtChnlWave9File, OlderVersionsKeepLaterSections) {
  struct Case {
    int version;
    Bytes body;
    bool penAndMontage;
  } cases[] = {
      {20120209, Bytes().append(section1()).i32(1).append(paramRecord()).append(section3()), false},
      {20180718,
       Bytes().append(section1()).i32(1).append(paramRecord()).append(section3()).append(sections4and5()), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    testsupport::MessageBoxRecorder boxes;
    CVirtChnlWaveqv w;
    prefill(w);
    ULONGLONG left = 1;
    ASSERT_EQ(load(w, Bytes().str("VIRTCHNLDATA").i32(c.version).append(c.body), &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    expectLoadedSections1to3(w);
    EXPECT_EQ(penOf(w).lopnColor, c.penAndMontage ? 0x00112233u : 0x00ABCDEFu);
    EXPECT_EQ(penOf(w).lopnWidth.x, c.penAndMontage ? 3 : 7);
    ASSERT_NE(w.montage, nullptr);
    EXPECT_EQ(w.montage->code, c.penAndMontage ? 4 : 77);
    EXPECT_NE(w.analyzResult[1], nullptr);
    ASSERT_NE(w.showShrink, nullptr);
    EXPECT_EQ(w.showShrink->binSize, 33);
    EXPECT_EQ(w.waveParam.count, 55);
    EXPECT_EQ(w.waveParam.reservedTriple[1], 8);
  }
}

TEST(VirtChnlWave9File, LoadFailures) {
  const Bytes head = Bytes().str("VIRTCHNLDATA").i32(20190730);
  // append changes the builder it is called on, so each case works on a copy of the shared prefix.
  // This one ends with sensor flag 0, which makes the raw sample count the next field.
  const Bytes upToSamples = Bytes(head.b).append(section1()).i32(0);
  // The wrong tag begins with the right one, so comparing just the leading characters would let it
  // pass. The huge counts stand before a few bytes of data: 1LL << 60 doubles would take 2^63
  // bytes, one more than INT64 can hold. For the samples the expected message is the read error
  // and not the memory one, so the count has to be refused before an allocation is tried. The
  // montage case fails without a message.
  struct Case {
    const char* what;
    Bytes bytes;
    std::vector<const char*> messages;
  } cases[] = {
      {"tag", Bytes().str("VIRTCHNLDATASET").i32(20190730), {"The opened file is not channel file or corrupted!"}},
      {"version", Bytes().str("VIRTCHNLDATA").i32(20190731), {kWrongFormat}},
      {"raw count beyond the data", Bytes(upToSamples.b).i64(1LL << 60).i32(1).f64(1),
       {"Read back up data error!?", kWrongFormat}},
      {"negative sample count", Bytes(upToSamples.b).i64(0).i32(0).i64(-4).i64(0).i32(1).f64(1),
       {"Read back up data error!?", kWrongFormat}},
      {"old version, bad sensor record",
       Bytes().str("VIRTCHNLDATA").i32(20120209).append(section1()).i32(1).str("VIRTCHNLDATASET").i32(7),
       {"VirtSns Parameter, Wrong file format!!?"}},
      {"old version, montage count beyond the data",
       Bytes().str("VIRTCHNLDATA").i32(20180718).append(section1()).i32(0).append(section3())
           .u32(0).u32(0).i32(1).i32(0).i32(1).u8(0).i32(0).i32(1 << 30).u32(1),
       {}},
      {"bin count beyond the data",
       Bytes(upToSamples.b).append(section3()).append(sections4and5()).i32(0).i32(0).i32(0)
           .i32(1).i64(0).f64(0).i32(1).f64(0).i64(10).i64(1LL << 40).i32(1).f64(0),
       {"Read ShowShrink data error!?", kWrongFormat}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CVirtChnlWaveqv w;
    EXPECT_EQ(load(w, c.bytes), 0);
    ASSERT_EQ(boxes.count(), c.messages.size());
    for (size_t i = 0; i < c.messages.size(); ++i) EXPECT_EQ(boxes.texts()[i], CString(c.messages[i]));
  }
}

TEST(VirtChnlWave9File, FailingResultFailsTheLoad) {
  testsupport::MessageBoxRecorder boxes;
  const Bytes b = Bytes()
                      .str("VIRTCHNLDATA")
                      .i32(20190730)
                      .append(section1())
                      .i32(0)
                      .append(section3())
                      .append(sections4and5())
                      .i32(1)
                      .str("NOTARESULT")
                      .i32(20190609)
                      .append(Bytes().i32(0).i32(0).i32(0).i32(0));
  CVirtChnlWaveqv w;
  EXPECT_EQ(load(w, b), 0);
  // The result may show messages of its own first, so the test fixes the last one, which is the
  // wave's.
  ASSERT_GE(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString(kWrongFormat));
  EXPECT_EQ(w.showName, CString("VS1"));  // what was read before the failure stays
}

TEST(VirtChnlWave9File, SampleAllocationFailure) {
  testsupport::MessageBoxRecorder boxes;
  const Bytes b = Bytes().str("VIRTCHNLDATA").i32(20120209).append(section1()).i32(0).append(section3());
  CVirtChnlWaveqv w;
  int result = 1;
  {
    // File and archive are built before the failing allocator is switched on, so their own
    // allocations aren't hit. The bytes hold no sensor, which leaves the sample arrays of section
    // 3 to fail. The block ends the failure before the checks run.
    CMemFile f(b.b);
    CArchive ar(&f, CArchive::load);
    allocfail::FailNothrowAllocation fail;
    result = w.serializeqv(ar);
  }
  EXPECT_EQ(result, 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Not enough memory!"));
}

TEST(VirtChnlWave9File, TruncatedPenThrows) {
  // The pen breaks off after twelve of its sixteen bytes. Input that ends early leaves serializeqv
  // as a CArchiveException and not as result 0, so a caller has to handle both.
  const Bytes b = Bytes()
                      .str("VIRTCHNLDATA")
                      .i32(20180718)
                      .append(section1())
                      .i32(0)
                      .append(section3())
                      .u32(0)
                      .u32(0)
                      .i32(1);
  CVirtChnlWaveqv w;
  EXPECT_THROW(load(w, b), CArchiveException);
}

TEST(VirtChnlWave9File, ExportLine) {
  CVirtChnlWaveqv w;
  w.setNameRawShow(CString("VS1"));
  std::vector<double> v(10);
  for (int i = 0; i < 10; ++i) v[static_cast<size_t>(i)] = i + 0.5;
  w.addData(10, v.data());
  // Both ends are inclusive and cut to the existing samples: -2..3 gives indices 0 to 3, and 8..20
  // gives 8 and 9. A reversed range writes no values but still succeeds. With useRange 0 the range
  // is ignored. The number after "Samples:" is the wave's total, not the count of values written.
  struct Case {
    int useRange;
    INT64 from, to;
    const char* values;
  } cases[] = {
      {1, -2, 3, "0.5 1.5 2.5 3.5 "},
      {1, 8, 20, "8.5 9.5 "},
      {1, 5, 4, ""},
      {0, 5, 4, "0.5 1.5 2.5 3.5 4.5 5.5 6.5 7.5 8.5 9.5 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.useRange << " " << c.from << ".." << c.to);
    CMemFile f;
    EXPECT_EQ(w.exportVsData2TxtFile(f, c.from, c.to, c.useRange), 1);
    EXPECT_EQ(f.Detach(), utf16Line(std::string(" VS1 Samples: 10 ") + c.values + "\n"));
  }

  CVirtSnsParamqv p;
  // With a sensor set, the first three location entries are printed ahead of the values.
  p.location[0] = 0.01;
  p.location[1] = -0.02;
  p.location[2] = 0.125;
  w.setVirtSnsParamqv(&p);
  CMemFile f;
  w.exportVsData2TxtFile(f, 0, 0, 1);
  EXPECT_EQ(f.Detach(), utf16Line(" VS1 Samples: 10 Vs Location ( 0.01 -0.02 0.125 ) 0.5 \n"));
}

// Source amplitudes in A·m keep their digits instead of printing as 0.000000.
TEST(VirtChnlWave9File, ExportKeepsSmallAmplitudes) {
  CVirtChnlWaveqv w;
  w.setNameRawShow(CString("S"));
  // Precision counts significant digits: 1.23456789012e-12 comes out as 1.23456789e-12, and 0.1 +
  // 0.2, slightly above 0.3 as a double, as 0.3. Negative zero keeps its sign.
  const double v[4] = {1.23456789012e-12, -4.5e-9, 0.1 + 0.2, -0.0};
  w.addData(4, v);
  CMemFile f;
  ASSERT_EQ(w.exportVsData2TxtFile(f, 0, 0, 0), 1);
  EXPECT_EQ(f.Detach(), utf16Line(" S Samples: 4 1.23456789e-12 -4.5e-09 0.3 -0 \n"));
}

TEST(VirtChnlWave9File, ExportToAFileThatRefusesFails) {
  CVirtChnlWaveqv w;
  const double v[2] = {1, 2};
  w.addData(2, v);
  // A CFile that was not opened can't take the write. The export reports this as 0; an exception
  // leaving it would fail the test.
  CFile closed;
  EXPECT_EQ(w.exportVsData2TxtFile(closed, 0, 0, 0), 0);
}

// The newest version of the script's file: every section read, samples bit for bit (a NaN with
// a payload, a negative zero, a subnormal), and written back byte for byte.
TEST(VirtChnlWave9File, FixtureFileOfTheNewestVersion) {
  using wavefixtures::bits;
  const auto bytes = wavefixtures::bytesOf("wave_20190730.bin");
  CVirtChnlWaveqv w;
  prefill(w);
  ULONGLONG left = 1;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return w.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  expectChannelInfo(w, "VS-右 1", "raw 1");
  ASSERT_NE(w.sensorParam, nullptr);
  EXPECT_EQ(w.sensorParam->name, CString("VS-左前 7"));
  EXPECT_EQ(w.sensorParam->uniqueID, 0x7FFFFFFF00000001LL);
  ASSERT_EQ(w.backupCount, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w.backupSamples[i], i + 1.0);
  ASSERT_EQ(w.totalSamples, 4);
  // Compared as bit patterns, because a NaN is unequal to itself and -0.0 equals 0.0 as doubles.
  // In order: a NaN with payload 0x123, negative zero, the smallest subnormal, and a plain small
  // value.
  const uint64_t work[4] = {0x7FF8000000000123ULL, 0x8000000000000000ULL, 1, bits(3.25e-12)};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bits(w.samples[i]), work[i]) << i;
  EXPECT_EQ(w.currentSample, 2);
  EXPECT_EQ(penOf(w).lopnColor, 0x00336699u);
  EXPECT_EQ(penOf(w).lopnStyle, 2u);
  EXPECT_EQ(penOf(w).lopnWidth.x, 3);
  ASSERT_NE(w.montage, nullptr);
  EXPECT_TRUE(w.montage->flag);
  EXPECT_EQ(w.montage->code, 5);
  ASSERT_EQ(w.montage->indices.GetSize(), 3);
  EXPECT_EQ(w.montage->indices[1], 7u);
  EXPECT_EQ(w.montage->indices[2], 0xFFFFFFFFu);
  EXPECT_NE(w.analyzResult[0], nullptr);
  EXPECT_EQ(w.analyzResult[1], nullptr);
  EXPECT_NE(w.analyzResult[2], nullptr);
  ASSERT_NE(w.showShrink, nullptr);
  EXPECT_EQ(w.showShrink->sourceCount, 1000);
  EXPECT_EQ(w.showShrink->ratio, 0.1);
  EXPECT_EQ(w.showShrink->dirty, 0);
  EXPECT_EQ(w.showShrink->binSize, 10);
  EXPECT_EQ(w.showShrink->binCount, 3);
  ASSERT_NE(w.showShrink->binMax, nullptr);
  EXPECT_EQ(w.showShrink->binMax[1], 2.5f);
  EXPECT_EQ(bits(w.showShrink->binMax[2]), 0x80000000u);
  EXPECT_EQ(w.showShrink->binMin, nullptr);
  EXPECT_EQ(w.isReady4FastBufDraw(0.1), 0);
  EXPECT_EQ(w.waveParam.count, 250);
  EXPECT_EQ(w.waveParam.reservedTriple[2], 9.5);
  EXPECT_EQ(w.waveParam.absTriple[1], 1.5e-9);
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return w.serializeqv(ar); }), bytes);
}

// Older versions read their sections into a fresh wave; the store writes the newest version,
// with the sections the file lacked at a fresh wave's values.
TEST(VirtChnlWave9File, FixtureFilesOfOlderVersions) {
  struct Case {
    const char* file;
    const char* stored;
    const char* name;
    bool hasSensor;
    // The first file has currentSample 7 beside three samples: the load keeps the number as it
    // stands and doesn't bring it into range.
    INT64 backupCount, totalSamples, currentSample;
    double lastSample;
    COLORREF colour;
    int width;
    bool hasMontage;
  } cases[] = {
      {"wave_20180718.bin", "wave_20180718_stored.bin", "Mid", false, 0, 3, 7, 0.5e-9, 0x000000FF, 2, true},
      {"wave_20120209.bin", "wave_20120209_stored.bin", "Old", true, 2, 2, 0, -6.5, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::MessageBoxRecorder boxes;
    // Left without prefill, because the stored file must hold a new wave's values in the sections
    // the input lacks.
    CVirtChnlWaveqv w;
    ULONGLONG left = 1;
    ASSERT_EQ(testsupport::loadWith(wavefixtures::bytesOf(c.file), [&](CArchive& ar) { return w.serializeqv(ar); },
                                    &left),
              1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(w.showName, CString(c.name));
    ASSERT_EQ(w.sensorParam != nullptr, c.hasSensor);
    if (c.hasSensor) {
      EXPECT_EQ(w.sensorParam->name, CString("Old"));
      EXPECT_EQ(w.sensorParam->kind, 0);
      EXPECT_EQ(w.sensorParam->linkIndexA, -1);
    }
    EXPECT_EQ(w.backupCount, c.backupCount);
    EXPECT_EQ(w.backupSamples != nullptr, c.backupCount > 0);
    ASSERT_EQ(w.totalSamples, c.totalSamples);
    EXPECT_EQ(w.samples[c.totalSamples - 1], c.lastSample);
    EXPECT_EQ(w.currentSample, c.currentSample);
    EXPECT_EQ(penOf(w).lopnColor, c.colour);
    EXPECT_EQ(penOf(w).lopnWidth.x, c.width);
    ASSERT_EQ(w.montage != nullptr, c.hasMontage);
    if (c.hasMontage) {
      EXPECT_FALSE(w.montage->flag);
      EXPECT_EQ(w.montage->code, -4);
      EXPECT_EQ(w.montage->indices.GetSize(), 0);
    }
    EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return w.serializeqv(ar); }),
              wavefixtures::bytesOf(c.stored));
  }
}

// A result whose series are too long to be written fails the wave's store, which says so.
TEST(VirtChnlWave9File, StoreWithAFailingSectionSaysSo) {
  CVirtChnlWaveqv w;
  fill(w);
  CWaveAnalyzDataxStatisticsqv* statistics = w.getWaveAnalyzeResult(1, 1)->getStatisticAnalyData(1);
  ASSERT_NE(statistics, nullptr);
  // The array has one element while sampleCount claims the limit, so the store has to refuse by
  // the count, before it reads the series.
  statistics->series0 = new double[1]{0};
  statistics->sampleCount = wad::kSampleLimit;
  testsupport::MessageBoxRecorder boxes;
  int result = 1;
  testsupport::storeWith([&](CArchive& ar) { return w.serializeqv(ar); }, &result);
  EXPECT_EQ(result, 0);
  ASSERT_GE(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString(kWrongFormat));
}
