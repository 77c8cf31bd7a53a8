// Tests of the trace display's settings block against the byte fixtures of
// scripts/make_trace_display_settings_fixtures.py: the layout written and read, and the refusals
// of a wrong tag or version, a block that ends early and a damaged field, which all leave the
// display as it was.
#include "acquisition/me_acquisition_data_show/AcqDraw09File.h"

#include "afx/Archive.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/GoldenBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstring>

using testsupport::loadWith;
using testsupport::storeWith;

namespace {

#include "acquisition/me_acquisition_data_show/tests/data/TraceSettingsFixtures.inc"

// Where the body starts: the 26-byte tag and the 4-byte version.
constexpr size_t kBody = 30;

std::vector<BYTE> stored(CAcqDrawqv& d) {
  return storeWith([&](CArchive& ar) { return d.serializeqv(ar); });
}

int load(CAcqDrawqv& d, const std::vector<BYTE>& bytes) {
  return loadWith(bytes, [&](CArchive& ar) { return d.serializeqv(ar); });
}

void putI32(std::vector<BYTE>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }
void putI64(std::vector<BYTE>& b, size_t at, int64_t v) { std::memcpy(b.data() + at, &v, 8); }
void putF64(std::vector<BYTE>& b, size_t at, double v) { std::memcpy(b.data() + at, &v, 8); }

// The values of the "distinct" fixture, set member by member.
void giveDistinctValues(CAcqDrawqv& d) {
  d.spareInt1 = 11;
  d.displayMode = 2;
  d.spareInt2 = 12;
  CPen* pens[] = {&d.penCurrentChnl, &d.penGoodChnl, &d.penBadChnl, &d.penBaseLine,
                  &d.penGridMinor,   &d.penGridMajor, &d.penSpare,  &d.penAxis};
  for (int i = 0; i < 8; ++i) {
    const LOGPEN lp{static_cast<UINT>(i % 3), POINT{i + 1, 100 + i}, RGB(i, 10 + i, 20 + i)};
    pens[i]->CreatePenIndirect(&lp);
  }
  d.backgroundColor = RGB(1, 2, 3);
  d.textBkColor = RGB(4, 5, 6);
  d.textColor = RGB(7, 8, 9);
  LOGFONT lf;
  lf.lfHeight = -17;
  lf.lfWidth = 3;
  lf.lfEscapement = 900;
  lf.lfOrientation = 450;
  lf.lfWeight = 700;
  const BYTE eight[] = {1, 1, 0, 134, 3, 2, 4, 49};
  std::memcpy(&lf.lfItalic, eight, 8);
  const std::u16string face = u"Courier New";
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  const std::u16string rest = u"rest";
  std::copy(rest.begin(), rest.end(), lf.lfFaceName + 12);
  lf.lfFaceName[31] = u'Z';
  d.font.CreateFontIndirect(&lf);
  d.monitChannelCount = 130;
  d.selectedChannelOrder = 7;
  d.viewRect = CRect(1, 2, 801, 602);
  d.mainRect = CRect(5, 6, 700, 500);
  d.firstFitPending = 0;
  d.gridLinesX = d.gridLinesY = 1;
  d.gridStep = 25;
  d.gridMajorStep = 125;
  d.showBaseLine = d.showChannelName = d.showDataValues = d.showTrialInfo = d.showMarkLines = 0;
  d.drawBeginSampleIDX = 1234567890123;
  d.drawEndSampleIDX = 1234567890999;
  d.selectStartX = -34;
  d.selectEndX = 35;
  d.columnGap = 36;
  d.bottomMargin = 37;
  d.nameBarWidth = 38;
  d.topMargin = 39;
  d.baseLineY = -40;
  d.pixelsPerSample = 0.1;
  d.nameTextSize = CSize(41, 42);
  d.timeAxisRect = CRect(43, 44, 45, 46);
  d.displayColumn = 5;
  d.spareInt3 = 51;
  d.channelsPerColumn = 52;
  d.columnWidth = 254;
  d.rowHeight = 14;
  d.dataValueSize.cx = 55;
  d.overlayType = 1;
  d.spareInt4 = 57;
  const LOGPEN scale{PS_DASH, POINT{3, 7}, RGB(60, 61, 62)};
  d.penScaleBar.CreatePenIndirect(&scale);
  d.showScaleNote = 0;
  d.scaleBarWidth = 33;
  d.scaleBarHeight = 34;
  d.showPeak = 0;
}

}  // namespace

TEST(TraceSettingsBlock, DefaultsAreWrittenAsTheLayoutGivesThem) {
  CAcqDrawqv d;
  const std::vector<BYTE> bytes = stored(d);
  EXPECT_EQ(bytes.size(), 534u);
  EXPECT_EQ(bytes, testsupport::keptBytes(kDefaultBlock));
}

TEST(TraceSettingsBlock, EveryStoredFieldIsWrittenInItsPlace) {
  CAcqDrawqv d;
  giveDistinctValues(d);
  EXPECT_EQ(stored(d), testsupport::keptBytes(kDistinctBlock));
}

// Loading restores every stored member exactly: the scale bit for bit, the whole face name with
// what follows its terminator, the second width word of the pens; what the block does not hold
// (the height of the value texts, the drawing state) keeps its value.
TEST(TraceSettingsBlock, LoadingRestoresEveryStoredMemberExactly) {
  CAcqDrawqv d;
  d.dataValueSize.cy = 77;
  d.fullRedraw = 0;
  d.recordDrawMode = 1;
  d.nextDrawSampleIDX = 99;
  testsupport::MessageBoxRecorder boxes;
  const std::vector<BYTE> fixture = testsupport::keptBytes(kDistinctBlock);
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(fixture, [&](CArchive& ar) { return d.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);

  EXPECT_EQ(stored(d), fixture);
  const double scale = 0.1;
  EXPECT_EQ(std::memcmp(&d.pixelsPerSample, &scale, 8), 0);
  EXPECT_EQ(d.drawEndSampleIDX, 1234567890999);
  EXPECT_EQ(d.penSpare.logPen().lopnWidth.y, 106);
  EXPECT_EQ(d.penScaleBar.logPen().lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(d.font.logFont().lfFaceName[12], u'r');
  EXPECT_EQ(d.font.logFont().lfFaceName[31], u'Z');
  EXPECT_EQ(d.dataValueSize, CSize(55, 77));
  EXPECT_EQ(d.fullRedraw, 0);
  EXPECT_EQ(d.recordDrawMode, 1);
  EXPECT_EQ(d.nextDrawSampleIDX, 99);
}

// Without a font record the body goes on with the channel count right after the presence word,
// and the display keeps its font.
TEST(TraceSettingsBlock, ABlockWithoutAFontKeepsTheFont) {
  CAcqDrawqv d;
  const LOGFONT before = d.font.logFont();
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(testsupport::keptBytes(kNoFontBlock), [&](CArchive& ar) { return d.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(std::memcmp(&d.font.logFont(), &before, sizeof before), 0);
  EXPECT_EQ(d.monitChannelCount, 130);
  EXPECT_EQ(d.showPeak, 0);
  EXPECT_EQ(d.scaleBarHeight, 34);

  // The record functions alone: no font stores a zero word and reads back as "none".
  CFont none;
  struct Probe : CAcqDrawqv {
    using CAcqDraw09File::_02serializeFont;
  } probe;
  int result = -1;
  const std::vector<BYTE> word = storeWith([&](CArchive& ar) { return probe._02serializeFont(ar, none); }, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(word, std::vector<BYTE>(4, 0));
  EXPECT_EQ(loadWith(word, [&](CArchive& ar) { return probe._02serializeFont(ar, probe.font); }), 0);
  EXPECT_EQ(std::memcmp(&probe.font.logFont(), &before, sizeof before), 0);
}

TEST(TraceSettingsBlock, AWrongTagOrVersionIsRefusedWithItsMessage) {
  const std::vector<BYTE> good = testsupport::keptBytes(kDistinctBlock);
  std::vector<BYTE> wrongTag = good;
  wrongTag[4 + 2 * 10] = 'X';  // the last character of the tag
  std::vector<BYTE> nextDay = good, older = good;
  putI32(nextDay, 26, 20170620);
  putI32(older, 26, 20130330);
  const struct {
    const char* what;
    std::vector<BYTE> bytes;
    const char* message;
  } cases[] = {{"tag", wrongTag, "MEG draw file is corrupted!"},
               {"next day", nextDay, "Wrong draw wave file format!!?"},
               {"older version", older, "Wrong draw wave file format!!?"}};
  for (const auto& c : cases) {
    CAcqDrawqv d;
    const std::vector<BYTE> before = stored(d);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(load(d, c.bytes), 0) << c.what;
    ASSERT_EQ(boxes.count(), 1u) << c.what;
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.what;
    EXPECT_EQ(stored(d), before) << c.what;
  }
}

// A block cut anywhere throws the archive's end-of-file error, and the display keeps every
// setting it had (also those the block holds before the cut).
TEST(TraceSettingsBlock, ABlockCutAnywhereLeavesTheDisplayAsItWas) {
  for (const std::vector<BYTE>& good : {testsupport::keptBytes(kDistinctBlock), testsupport::keptBytes(kNoFontBlock)}) {
    for (size_t n = 0; n < good.size(); ++n) {
      CAcqDrawqv d;
      d.dataValueSize.cy = 9;
      const std::vector<BYTE> before = stored(d);
      const std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
      EXPECT_THROW(load(d, cut), CArchiveException) << "cut at " << n;
      EXPECT_EQ(stored(d), before) << "cut at " << n;
      EXPECT_EQ(d.dataValueSize.cy, 9);
    }
  }
}

// Fields whose values no display can draw with are damage: the block is refused as corrupted.
TEST(TraceSettingsBlock, ADamagedFieldIsRefusedWithTheDisplayUnchanged) {
  const std::vector<BYTE> good = testsupport::keptBytes(kDistinctBlock);
  const size_t pens = kBody + 12, font = kBody + 152, faceName = font + 32;
  const struct {
    const char* what;
    size_t at;
    int64_t value;
    int width;  // 4, 8, or 0 for a double
  } cases[] = {
      {"pen style beyond the inside frame", pens + 4, 7, 4},
      {"negative pen width", pens + 16 + 8, -1, 4},
      {"face name without an end", faceName + 2 * 11, 'x', 0},
      {"font height beyond any screen", font + 4, 1 << 24, 4},
      {"view rectangle beyond any window", kBody + 256 + 8, 1 << 30, 4},
      {"grid step 0", kBody + 300, 0, 8},
      {"negative grid step", kBody + 300, -20, 8},
      {"negative first sample", kBody + 336, -1, 8},
      {"column gap beyond any window", kBody + 368, int64_t(1) << 40, 8},
      {"name bar width negative", kBody + 384, -3, 8},
      {"base line far away", kBody + 400, INT64_MIN, 8},
      {"scale 0", kBody + 408, 0, -1},
      {"negative scale", kBody + 408, -1, -1},
      {"scale not a number", kBody + 408, 1, -2},
      {"scale infinite", kBody + 408, 1, -3},
      {"no column", kBody + 440, 0, 4},
      {"eight columns", kBody + 440, 8, 4},
      {"negative row height", kBody + 456, -14, 4},
      {"scale pen style", kBody + 472 + 4, 0x7FFFFFFF, 4},
  };
  for (const auto& c : cases) {
    std::vector<BYTE> bytes = good;
    if (c.width == 4) putI32(bytes, c.at, static_cast<int32_t>(c.value));
    if (c.width == 8) putI64(bytes, c.at, c.value);
    if (c.width == -1) putF64(bytes, c.at, static_cast<double>(c.value));
    if (c.width == -2) putF64(bytes, c.at, std::nan(""));
    if (c.width == -3) putF64(bytes, c.at, HUGE_VAL);
    if (c.width == 0) {  // every unit after the name filled: no terminator left
      for (size_t u = 11; u < 32; ++u) bytes[faceName + 2 * u] = static_cast<BYTE>(c.value), bytes[faceName + 2 * u + 1] = 0;
    }
    CAcqDrawqv d;
    const std::vector<BYTE> before = stored(d);
    testsupport::MessageBoxRecorder boxes;
    ULONGLONG left = 1;
    EXPECT_EQ(loadWith(bytes, [&](CArchive& ar) { return d.serializeqv(ar); }, &left), 0) << c.what;
    EXPECT_EQ(left, 0u) << c.what << ": the block is read to its end";
    EXPECT_EQ(boxes.last(), CString("MEG draw file is corrupted!")) << c.what;
    EXPECT_EQ(stored(d), before) << c.what;
  }
}

// Values a display can still draw with are read on: a wide pen, a weight past the heaviest, a mode
// or overlay outside its list, a monitored count the data will count again.
TEST(TraceSettingsBlock, ReadableValuesOutsideTheirListsAreTaken) {
  const std::vector<BYTE> good = testsupport::keptBytes(kDistinctBlock);
  const size_t pens = kBody + 12, font = kBody + 152;
  const struct {
    const char* what;
    size_t at;
    int32_t value;
    std::function<int32_t(const CAcqDrawqv&)> read;
  } cases[] = {
      {"display mode 3", kBody + 4, 3, [](const CAcqDrawqv& d) { return d.displayMode; }},
      {"display mode -1", kBody + 4, -1, [](const CAcqDrawqv& d) { return d.displayMode; }},
      {"overlay type 3", kBody + 464, 3, [](const CAcqDrawqv& d) { return d.overlayType; }},
      {"channel count beyond 1000", kBody + 248, 1001, [](const CAcqDrawqv& d) { return d.monitChannelCount; }},
      {"pen width 256", pens + 16 + 8, 256,
       [](const CAcqDrawqv& d) { return static_cast<int32_t>(d.penGoodChnl.logPen().lopnWidth.x); }},
      {"font weight 1200", font + 4 + 16, 1200, [](const CAcqDrawqv& d) {
         LOGFONT lf{};
         d.font.GetLogFont(&lf);
         return static_cast<int32_t>(lf.lfWeight);
       }},
  };
  for (const auto& c : cases) {
    std::vector<BYTE> bytes = good;
    putI32(bytes, c.at, c.value);
    CAcqDrawqv d;
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(loadWith(bytes, [&](CArchive& ar) { return d.serializeqv(ar); }), 1) << c.what;
    EXPECT_EQ(boxes.count(), 0u) << c.what;
    EXPECT_EQ(c.read(d), c.value) << c.what;
  }
}

// Every systematic damage of the block is either taken whole or refused with the display as it
// was; nothing escapes but the archive's end-of-file error.
TEST(TraceSettingsBlock, DamageAnywhereIsTakenWholeOrRefused) {
  const testsupport::SystematicMutants mutants(testsupport::keptBytes(kDistinctBlock));
  testsupport::MessageBoxRecorder boxes;
  for (size_t i = 0; i < mutants.size(); ++i) {
    const testsupport::Mutant m = mutants[i];
    CAcqDrawqv d;
    const std::vector<BYTE> before = stored(d);
    int result = -1;
    try {
      result = load(d, m.bytes);
    } catch (const CArchiveException&) {
      result = -2;
    }
    if (result == 1) {
      // Taken: what was loaded is what a store writes again, field for field.
      CAcqDrawqv again;
      ASSERT_EQ(load(again, stored(d)), 1) << m.what;
      EXPECT_EQ(stored(again), stored(d)) << m.what;
      EXPECT_GE(d.displayColumn, 1) << m.what;
      EXPECT_LE(d.displayColumn, 7) << m.what;
      EXPECT_GT(d.gridStep, 0) << m.what;
    } else {
      EXPECT_EQ(stored(d), before) << m.what;
    }
  }
}
