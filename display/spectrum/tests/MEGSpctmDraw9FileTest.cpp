// The drawer settings archive: the bytes of a fresh drawer, a round trip of every stored item,
// truncations, a wrong tag, an unknown version and records whose fields could not be drawn.
#include "display/spectrum/MEGSpctmDraw9File.h"

#include "afx/Exception.h"
#include "display/spectrum/MEGSpctmDrawqv.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using testsupport::Bytes;

namespace {

// The stored items in record order, set to what a fresh drawer holds.
struct Record {
  // These defaults have to follow what a newly constructed drawer holds. Two tests lean on a plain
  // Record(): the fresh archive is compared with it byte by byte, and a refused load must leave
  // the drawer equal to it.
  int32_t reservedB = 1, reservedC = 4;
  uint32_t bkColor = 0xFFFFFF, textBkColor = 0xFFFFFF, textColor = 0;
  int32_t visibleChnlCount = 0, hitChnlRow = 0, colorCount = 765;
  bool showTimeScaleBar = true;
  int64_t timeTickStep = 20, timeTickMajor = 100;
  double windowMax = 1.0, windowMin = -1.0;
  int64_t selectLineX = 1, reservedA = 1, columnGap = 6, marginBottom = 20, marginLeft = 40, marginTop = 20;
  int64_t beginTimeIdx = 0, beginFreqIdx = 0;
  int32_t viewMode = 0;
  double peakMin = -2.0, peakMax = 2.0;
  bool relayout = true, reservedD = true;
  int64_t reservedE = 0, reservedF = 0, reservedG = 0, reservedH = 0;
  bool showSelection = true, showAxisLabels = false, showTitle = true;
  double zoom = 1.0;
  int64_t originX = 0, originY = 0, firstTimeIdx = 0, firstFreqIdx = 0, relayoutWave = 0, waveBaseY = 0;
  int32_t columnCount = 3, reservedI = 30, showBaseLines = 1, showChnlNames = 1, rowsPerColumn = 3, columnWidth = 3,
          rowHeight = 3;

  // The order and width of these appends are the file format. Items are written one by one, so
  // padding in the struct never reaches the bytes: 16 four-byte items, 20 of i64, 5 of f64 and 6
  // one-byte flags give 64 + 160 + 40 + 6 = 270.
  Bytes bytes() const {
    Bytes b;
    b.i32(reservedB).i32(reservedC).u32(bkColor).u32(textBkColor).u32(textColor).i32(visibleChnlCount);
    b.i32(hitChnlRow).i32(colorCount).boolean(showTimeScaleBar).i64(timeTickStep).i64(timeTickMajor);
    b.f64(windowMax).f64(windowMin).i64(selectLineX).i64(reservedA).i64(columnGap).i64(marginBottom);
    b.i64(marginLeft).i64(marginTop).i64(beginTimeIdx).i64(beginFreqIdx).i32(viewMode).f64(peakMin).f64(peakMax);
    b.boolean(relayout).boolean(reservedD).i64(reservedE).i64(reservedF).i64(reservedG).i64(reservedH);
    b.boolean(showSelection).boolean(showAxisLabels).boolean(showTitle).f64(zoom).i64(originX).i64(originY);
    b.i64(firstTimeIdx).i64(firstFreqIdx).i64(relayoutWave).i64(waveBaseY).i32(columnCount).i32(reservedI);
    b.i32(showBaseLines).i32(showChnlNames).i32(rowsPerColumn).i32(columnWidth).i32(rowHeight);
    return b;
  }
  // The whole archive: tag, version, record.
  Bytes archive(int32_t version = 20080120, const char16_t* tag = u"MEGSPCTMDRAW") const {
    // The two parameters let a test forge the header alone, while the record behind it stays one
    // that would load.
    Bytes b;
    b.str(tag).i32(version).append(bytes());
    return b;
  }
};

// The drawer's stored items as a record, to compare drawers item by item.
Record recordOf(const CMEGSpctmDrawqv& d) {
  // An item left out here would keep Record's default on both sides of a comparison, and its loss
  // in a round trip would go unnoticed. A new stored item therefore belongs in the fields, in
  // bytes() and in this list.
  Record r;
  r.reservedB = d.m_reservedB, r.reservedC = d.m_reservedC, r.bkColor = d.m_bkColor;
  r.textBkColor = d.m_textBkColor, r.textColor = d.m_textColor, r.visibleChnlCount = d.m_visibleChnlCount;
  r.hitChnlRow = d.m_hitChnlRow, r.colorCount = d.m_colorCount, r.showTimeScaleBar = d.m_showTimeScaleBar;
  r.timeTickStep = d.m_timeTickStep, r.timeTickMajor = d.m_timeTickMajor, r.windowMax = d.m_windowMax;
  r.windowMin = d.m_windowMin, r.selectLineX = d.m_selectLineX, r.reservedA = d.m_reservedA;
  r.columnGap = d.m_columnGap, r.marginBottom = d.m_marginBottom, r.marginLeft = d.m_marginLeft;
  r.marginTop = d.m_marginTop, r.beginTimeIdx = d.m_beginTimeIdx, r.beginFreqIdx = d.m_beginFreqIdx;
  r.viewMode = d.m_viewMode, r.peakMin = d.m_peakMin, r.peakMax = d.m_peakMax, r.relayout = d.m_relayout;
  r.reservedD = d.m_reservedD, r.reservedE = d.m_reservedE, r.reservedF = d.m_reservedF;
  r.reservedG = d.m_reservedG, r.reservedH = d.m_reservedH, r.showSelection = d.m_showSelection;
  r.showAxisLabels = d.m_showAxisLabels, r.showTitle = d.m_showTitle, r.zoom = d.m_zoom, r.originX = d.m_originX;
  r.originY = d.m_originY, r.firstTimeIdx = d.m_firstTimeIdx, r.firstFreqIdx = d.m_firstFreqIdx;
  r.relayoutWave = d.m_relayoutWave, r.waveBaseY = d.m_waveBaseY, r.columnCount = d.m_columnCount;
  r.reservedI = d.m_reservedI, r.showBaseLines = d.m_showBaseLines, r.showChnlNames = d.m_showChnlNames;
  r.rowsPerColumn = d.m_rowsPerColumn, r.columnWidth = d.m_columnWidth, r.rowHeight = d.m_rowHeight;
  return r;
}

// serializeqv serves both directions, and the archive it is given decides which. The result starts
// at 0, so it has to be set to 1 by the call for the check to pass.
std::vector<BYTE> store(CMEGSpctmDrawqv& d) {
  int result = 0;
  std::vector<BYTE> b = testsupport::storeWith([&](CArchive& ar) { return d.serializeqv(ar); }, &result);
  EXPECT_EQ(result, 1);
  return b;
}

// Gives back 1 for a record taken over and 0 for a refused one; an exception from a short archive
// passes through to the caller. The drawer comes from outside so that its state can be examined
// after either.
int load(CMEGSpctmDrawqv& d, const std::vector<BYTE>& bytes) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return d.serializeqv(ar); });
}

TEST(SpctmDrawArchive, AFreshDrawerStoresItsTagVersionAndRecord) {
  CMEGSpctmDrawqv d;
  const std::vector<BYTE> bytes = store(d);
  // FF FE FF announces a UTF-16 string in a CArchive and 0C its 12 characters, which take 24
  // bytes. The last four bytes are the version, low byte first: 0x013265F8 is 20080120.
  const std::vector<BYTE> head = {0xFF, 0xFE, 0xFF, 0x0C, 'M', 0, 'E', 0, 'G', 0, 'S', 0, 'P', 0, 'C', 0, 'T', 0,
                                  'M', 0, 'D', 0, 'R', 0, 'A', 0, 'W', 0, 0xF8, 0x65, 0x32, 0x01};
  // The header is 4 + 24 + 4 = 32 bytes and the record 270. A wrong size stops the test here,
  // before the iterator range below could run past the end.
  ASSERT_EQ(bytes.size(), 302u);
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 32), head);
  EXPECT_EQ(Record().bytes().b.size(), 270u);
  EXPECT_EQ(bytes, Record().archive().b);
}

TEST(SpctmDrawArchive, EveryItemComesBack) {
  CMEGSpctmDrawqv d;
  // The values all differ from a fresh drawer's, so an item that is not restored shows up as a
  // difference. They must also stay drawable, with finite numbers and positive zoom, step and
  // counts, or the load would refuse them.
  d.m_reservedB = 7, d.m_reservedC = 8, d.m_bkColor = RGB(1, 2, 3), d.m_textBkColor = RGB(4, 5, 6);
  d.m_textColor = RGB(7, 8, 9), d.m_visibleChnlCount = 11, d.m_hitChnlRow = 2, d.m_colorCount = 512;
  d.m_showTimeScaleBar = false, d.m_timeTickStep = 25, d.m_timeTickMajor = 125, d.m_windowMax = 3.5;
  d.m_windowMin = -0.25, d.m_selectLineX = 44, d.m_reservedA = 9, d.m_columnGap = 8, d.m_marginBottom = 21;
  d.m_marginLeft = 42, d.m_marginTop = 23, d.m_beginTimeIdx = 12, d.m_beginFreqIdx = 3, d.m_viewMode = 3;
  d.m_peakMin = -9.5, d.m_peakMax = 8.25, d.m_relayout = false, d.m_reservedD = false;
  // Both halves of this number are filled, so an item cut to 32 bits would not come back equal.
  d.m_reservedE = 0x0102030405060708LL, d.m_reservedF = -1, d.m_reservedG = 5, d.m_reservedH = 6;
  d.m_showSelection = false, d.m_showAxisLabels = true, d.m_showTitle = false, d.m_zoom = 2.5;
  d.m_originX = 46, d.m_originY = -27, d.m_firstTimeIdx = 5, d.m_firstFreqIdx = 6, d.m_relayoutWave = 1;
  d.m_waveBaseY = 300, d.m_columnCount = 4, d.m_reservedI = 31, d.m_showBaseLines = 0, d.m_showChnlNames = 0;
  d.m_rowsPerColumn = 9, d.m_columnWidth = 120, d.m_rowHeight = 17;
  // Not stored: they keep what the loading drawer has.
  d.m_stdMax = 5, d.m_groupMode = 3, d.m_polarity = 0;
  const std::vector<BYTE> bytes = store(d);
  CMEGSpctmDrawqv back;
  ASSERT_EQ(load(back, bytes), 1);
  // Comparing the bytes covers all stored items at once and compares the doubles bit for bit.
  EXPECT_EQ(recordOf(back).bytes().b, recordOf(d).bytes().b);
  EXPECT_EQ(back.m_stdMax, 1.0);
  EXPECT_EQ(back.m_groupMode, 0);
  EXPECT_EQ(back.m_polarity, 1);
}

TEST(SpctmDrawArchive, ShortArchivesThrowAndLeaveTheDrawerAsItWas) {
  const Bytes full = Record().archive();
  // The cuts fall at nothing at all, inside the string's prefix, after the tag, one byte short of
  // the version, after the header, inside the record and one byte before its end.
  for (size_t n : {size_t(0), size_t(3), size_t(28), size_t(31), size_t(32), size_t(200), size_t(301)}) {
    SCOPED_TRACE(n);
    CMEGSpctmDrawqv d;
    // Zoom and colour count differ from the record's 1.0 and 765. The colour count ends at byte
    // 64, so the cuts at 200 and 301 come after it was available: values may reach the drawer only
    // once the whole record has been read.
    d.m_zoom = 4;
    d.m_colorCount = 256;
    EXPECT_THROW(load(d, full.cut(n).b), CArchiveException);
    EXPECT_EQ(d.m_zoom, 4);
    EXPECT_EQ(d.m_colorCount, 256);
  }
}

TEST(SpctmDrawArchive, AWrongTagOrAnUnknownVersionIsRefused) {
  testsupport::MessageBoxRecorder boxes;
  Record changed;
  changed.zoom = 3;
  CMEGSpctmDrawqv d;
  // One differing last letter is enough, and so is lower case below: the tag must match exactly.
  EXPECT_EQ(load(d, changed.archive(20080120, u"MEGSPCTMDRAx").b), 0);
  EXPECT_EQ(boxes.last(), CString("MEG spectral draw file is corrupted!"));
  EXPECT_EQ(load(d, changed.archive(20080120, u"megspctmdraw").b), 0);
  EXPECT_EQ(load(d, changed.archive(20250101).b), 0);
  EXPECT_EQ(boxes.last(), CString("Wrong spectral draw  wave file format!!?"));
  // Two wrong tags and one unknown version, with one message box for each refusal.
  EXPECT_EQ(boxes.count(), 3u);
  EXPECT_EQ(d.m_zoom, 1.0);
  // The same record loads behind a correct header, so the refusals above came from the header and
  // not from the zoom of 3.
  EXPECT_EQ(load(d, changed.archive().b), 1);
  EXPECT_EQ(d.m_zoom, 3.0);
}

TEST(SpctmDrawArchive, RecordsThatCannotBeDrawnAreRefusedWhole) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    // Spoils a single item of an otherwise drawable record, so the refusal can be put down to that
    // item.
    std::function<void(Record&)> damage;
  };
  // NaN has its own cases because a test such as zoom <= 0 is false for it. 1 << 40 fits the
  // 64-bit item but not a 32-bit pixel coordinate.
  const Case cases[] = {
      {"no rows per column", [](Record& r) { r.rowsPerColumn = 0; }},
      {"no columns", [](Record& r) { r.columnCount = 0; }},
      {"negative columns", [](Record& r) { r.columnCount = -2; }},
      {"zoom NaN", [=](Record& r) { r.zoom = nan; }},
      {"zoom 0", [](Record& r) { r.zoom = 0; }},
      {"zoom negative", [](Record& r) { r.zoom = -1; }},
      {"no tick step", [](Record& r) { r.timeTickStep = 0; }},
      {"infinite window", [=](Record& r) { r.windowMax = inf; }},
      {"NaN peak", [=](Record& r) { r.peakMin = nan; }},
      {"negative row height", [](Record& r) { r.rowHeight = -5; }},
      {"huge margin", [](Record& r) { r.marginLeft = INT64_C(1) << 40; }},
      {"huge origin", [](Record& r) { r.originX = INT64_C(1) << 40; }},
      {"huge begin", [](Record& r) { r.beginTimeIdx = INT64_MIN; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new recorder for each case keeps the message of the previous case from satisfying the
    // check.
    testsupport::MessageBoxRecorder boxes;
    Record r;
    r.colorCount = 512;  // to see that nothing was taken over
    c.damage(r);
    CMEGSpctmDrawqv d;
    EXPECT_EQ(load(d, r.archive().b), 0);
    EXPECT_EQ(boxes.last(), CString("MEG spectral draw file is corrupted!"));
    EXPECT_EQ(recordOf(d).bytes().b, Record().bytes().b);
  }
}

}  // namespace
