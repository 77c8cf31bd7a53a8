// The virtual spectrum drawer's defaults, colour-table choice, data binding and its archive:
// bytes against a fixture built from the layout, the old version, the refusals and every cut.
#include "display/virtual_spectrum/VirtSpctmDraw.h"

#include "afx/Archive.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// A fresh drawer's body, transcribed from the defaults and the layout.
Bytes freshBody() {
  // The calls below follow the record's field order and widths, so moving or resizing one shifts
  // every byte after it. DefaultsPensAndFont compares the whole record with this body, and the
  // refusal cases need it complete.
  Bytes b;
  b.i32(1).i32(4);                              // reservedB, reservedC
  b.u32(0xFFFFFF).u32(0xFFFFFF).u32(0);         // colours
  b.i32(0).i32(0).i32(765);                     // visible channels, selected row, colour count
  b.boolean(false);                             // drawTimeGrid
  b.i64(20).i64(100);                           // grid
  b.f64(1.0).f64(-1.0);                         // showMax, showMin
  // Eight 64-bit values lie between showMin and viewMode; changeStored sets eight fields at the
  // same place.
  for (INT64 v : {1, 1, 6, 20, 40, 20, 0, 0}) b.i64(v);
  b.i32(0);                                     // viewMode
  b.f64(-2.0).f64(2.0);                         // dataMin, dataMax
  b.boolean(true).boolean(true);                // refitPending, reservedD
  for (int i = 0; i < 4; ++i) b.i64(0);         // reservedE
  b.boolean(true).boolean(false).boolean(true); // showSelect, showInfo, showTitle
  b.f64(1.0);                                   // zoom
  for (int i = 0; i < 6; ++i) b.i64(0);         // origin, first point and band, resized, drag
  for (int v : {3, 30, 1, 1, 3, 3, 3}) b.i32(v); // column fields
  return b;
}

// The tag and version come first, then the body. With an empty body the result is just the header,
// which OldVersionReadsTheSameBody uses to measure how much to strip.
Bytes record(INT32 version, const Bytes& body) {
  Bytes b;
  b.str("VIRTSPCTMDRAW").i32(version).append(body);
  return b;
}

// Every stored field set to a value unlike its default.
void changeStored(CVirtSpctmDrawqv& d) {
  // A field left at its default here could be skipped by the reader without a test noticing, so a
  // newly stored field needs a line too. The values must also survive loading unrepaired: a zoom
  // below 1, or a columnCount or gridStep of 0 or less, would come back changed and break the byte
  // comparisons.
  d.reservedB = 7, d.reservedC = 8;
  d.backColor = RGB(1, 2, 3), d.textBackColor = RGB(4, 5, 6), d.textColor = RGB(7, 8, 9);
  d.visibleChannelCount = 11, d.selectedRow = 2, d.colorCount = 512;
  d.drawTimeGrid = true;
  d.gridStep = 25, d.gridMajorSpan = 125;
  d.showMax = 3.5, d.showMin = -0.25;
  d.selectLineX = 33, d.reservedA = 44, d.columnGap = 9, d.bottomMargin = 21, d.nameWidth = 50, d.topMargin = 22;
  d.linkedBeginSample = 17, d.linkedBeginBand = 3;
  d.viewMode = 2;
  d.dataMin = -7.5, d.dataMax = 9.25;
  d.refitPending = false, d.reservedD = false;
  d.reservedE[0] = 1, d.reservedE[1] = -2, d.reservedE[2] = 3, d.reservedE[3] = -4;
  d.showSelect = false, d.showInfo = true, d.showTitle = false;
  d.zoom = 2.5;
  d.originX = 5, d.originY = 6, d.firstTimePoint = 7, d.firstBand = 8, d.resized = 1, d.verticalDrag = -9;
  d.columnCount = 4, d.reservedF = 31, d.drawBaseLine = 0, d.drawChannelName = 0, d.rowsPerColumn = 5;
  d.columnWidth = 120, d.rowHeight = 40;
}

// The stored fields of two drawers agree when their records agree byte for byte.
std::vector<BYTE> bytesOf(CVirtSpctmDrawqv& d) {
  // Fields outside the record cannot show up in this comparison, which is why
  // RoundTripKeepsUnstoredFields checks those one by one.
  return storeWith([&](CArchive& ar) { return d.serializeqv(ar); });
}

}  // namespace

// The stored defaults are checked in one go through the record; the pens, the font and the four
// switches at the end are checked directly.
TEST(VirtSpctmDraw, DefaultsPensAndFont) {
  CVirtSpctmDrawqv d;
  EXPECT_EQ(bytesOf(d), record(20120218, freshBody()).b);
  struct PenCase {
    CPen* pen;
    int style;
    COLORREF colour;
  };
  const PenCase pens[] = {
      {&d.penRed, PS_SOLID, RGB(255, 0, 0)},        {&d.penText, PS_SOLID, RGB(0, 0, 0)},
      {&d.penBaseLine, PS_SOLID, RGB(255, 125, 44)}, {&d.penGridMinor, PS_DOT, RGB(80, 116, 248)},
      {&d.penGridMajor, PS_SOLID, RGB(40, 116, 248)}, {&d.penSpare, PS_SOLID, RGB(255, 0, 0)},
      {&d.penScale, PS_SOLID, RGB(255, 20, 20)},
  };
  for (const PenCase& p : pens) {
    LOGPEN lp;
    // The assertion must stop the test on failure, because lp is uninitialised until GetLogPen
    // fills it.
    ASSERT_TRUE(p.pen->GetLogPen(&lp));
    EXPECT_EQ(lp.lopnColor, p.colour);
    EXPECT_EQ(static_cast<int>(lp.lopnStyle), p.style);
    // LOGPEN keeps the width in a POINT of which only x is used.
    EXPECT_EQ(lp.lopnWidth.x, 1);
  }
  LOGFONT f;
  ASSERT_TRUE(d.font.GetLogFont(&f));
  EXPECT_EQ(f.lfHeight, 12);
  EXPECT_EQ(std::u16string(f.lfFaceName), u"Arial");
  // These four are not part of the record, so the byte comparison above says nothing about them.
  EXPECT_EQ(d.verticalStdBar, 1);
  EXPECT_EQ(d.polarityView, 1);
  EXPECT_EQ(d.horizontalBar, 1);
  EXPECT_EQ(d.showSource, 0);
}

TEST(VirtSpctmDraw, ColourCountChoosesTables) {
  CVirtSpctmDrawqv d;
  // The expected pointers must come from this drawer's own colour map, since the checks below
  // compare table addresses and not their contents.
  const CADRindex2Colorqv& m = d.colorMap;
  struct Case {
    int count;
    const DWORD *single, *negative, *positive;
    int length, pairLength;
  };
  // The single table and the negative/positive pair have separate lengths: a count of 512 gives
  // 512 single entries but 256 in each half of the pair. The default 765 is not 768; like 0 it
  // gets the same tables as 1024.
  const Case cases[] = {
      {765, m.contour1024, m.cold768, m.hot768, 1024, 768}, {256, m.contourGray256, m.blue256, m.red256, 256, 256},
      {512, m.contour512, m.blueGreen256, m.blueRed256, 512, 256}, {768, m.contour768, m.cold256, m.hot256, 768, 256},
      {1024, m.contour1024, m.cold768, m.hot768, 1024, 768},  {0, m.contour1024, m.cold768, m.hot768, 1024, 768},
  };
  for (const Case& c : cases) {
    d.colorCount = c.count;
    const VirtSpctmTables t = d.tables();
    EXPECT_EQ(t.single, c.single) << c.count;
    EXPECT_EQ(t.negative, c.negative) << c.count;
    EXPECT_EQ(t.positive, c.positive) << c.count;
    EXPECT_EQ(t.length, c.length) << c.count;
    EXPECT_EQ(t.pairLength, c.pairLength) << c.count;
  }
  // The tables are those the colour map's formulas give: gray (i, i, i), black to blue and red,
  // the cold and heat ramps from k = i + 65.
  EXPECT_EQ(m.contourGray256[77], RGB(77, 77, 77));
  EXPECT_EQ(m.blue256[77], RGB(0, 0, 77));
  EXPECT_EQ(m.red256[77], RGB(77, 0, 0));
  // At i = 0, k is 65, giving red 65. In the cold ramp below, i = 300 gives k = 365: blue is full
  // at 255 and the remaining 110 goes to green.
  EXPECT_EQ(m.hot768[0], RGB(65, 0, 0));
  EXPECT_EQ(m.cold768[300], RGB(0, 110, 255));
  EXPECT_EQ(m.contour1024[600], RGB(88, 255, 0));
  // An index outside the table is clamped to its ends: 768 is one past the last entry and reads
  // 767, and -3 reads 0.
  EXPECT_EQ(CVirtSpctmDraw::entry(m.hot768, 768, 768), m.hot768[767]);
  EXPECT_EQ(CVirtSpctmDraw::entry(m.hot768, 768, -3), m.hot768[0]);
}

TEST(VirtSpctmDraw, RoundTripKeepsUnstoredFields) {
  CVirtSpctmDrawqv d;
  changeStored(d);
  const std::vector<BYTE> bytes = bytesOf(d);
  CVirtSpctmDrawqv back;
  // Each value differs from what a new drawer holds, so a load that reset these fields would be
  // seen.
  back.showSource = 2, back.polarityView = 0, back.selectLow = 0.5, back.selectHigh = 4.0;
  back.verticalStdBar = 0, back.horizontalBar = 0;
  // Starting at 99 means the 0 expected below must have been written by loadWith; it shows that
  // the reader consumed the whole record.
  ULONGLONG left = 99;
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(bytesOf(back), bytes);
  EXPECT_EQ(back.showSource, 2);
  EXPECT_EQ(back.polarityView, 0);
  EXPECT_EQ(back.selectLow, 0.5);
  EXPECT_EQ(back.selectHigh, 4.0);
  EXPECT_EQ(back.verticalStdBar, 0);
  EXPECT_EQ(back.horizontalBar, 0);
}

TEST(VirtSpctmDraw, OldVersionReadsTheSameBody) {
  CVirtSpctmDrawqv source;
  changeStored(source);
  std::vector<BYTE> body = bytesOf(source);
  // A record with an empty body is exactly as long as the tag and version, so erasing that many
  // bytes leaves the body alone.
  body.erase(body.begin(), body.begin() + static_cast<long>(record(20120218, Bytes()).b.size()));
  CVirtSpctmDrawqv d;
  ULONGLONG left = 99;
  ASSERT_EQ(loadWith(record(20080120, Bytes(body)).b, [&](CArchive& ar) { return d.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  // Both drawers are stored again under the current version, so the older number used for loading
  // does not enter the comparison.
  EXPECT_EQ(bytesOf(d), bytesOf(source));
}

TEST(VirtSpctmDraw, RefusalsLeaveSettingsAndSayWhy) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  // Each row has a single thing wrong. The first has a valid version and body behind a tag one
  // letter too long; the second has the right tag and a full body behind a version one above the
  // current one.
  const Case cases[] = {
      {"tag", Bytes().str("VIRTSPCTMDRAWX").i32(20120218).append(freshBody()), "MEG spectral draw file is corrupted!"},
      {"version", record(20120219, freshBody()), "Wrong spectral draw  wave file format!!?"},
  };
  for (const Case& c : cases) {
    // A new recorder for each case starts the count at zero, so the single box expected below
    // belongs to this load.
    MessageBoxRecorder boxes;
    CVirtSpctmDrawqv d;
    changeStored(d);
    const std::vector<BYTE> before = bytesOf(d);
    // An unknown version is a failure, not a success that read nothing.
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return d.serializeqv(ar); }), 0) << c.what;
    ASSERT_EQ(boxes.count(), 1u) << c.what;
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.what;
    EXPECT_EQ(bytesOf(d), before) << c.what;
  }
}

// Even the longest cut, short by just the last byte, must leave the drawer as it was. The reader
// therefore may not let any value take effect before the whole record has been read.
TEST(VirtSpctmDraw, EveryCutThrowsAndKeepsSettings) {
  CVirtSpctmDrawqv source;
  // The source holds defaults while the target holds changed values, so a field applied from a
  // partial read would differ from the bytes taken before.
  const Bytes full(bytesOf(source));
  for (size_t n = 0; n < full.b.size(); ++n) {
    MessageBoxRecorder boxes;
    CVirtSpctmDrawqv d;
    changeStored(d);
    const std::vector<BYTE> before = bytesOf(d);
    bool threw = false;
    try {
      loadWith(full.cut(n).b, [&](CArchive& ar) { return d.serializeqv(ar); });
    } catch (const CArchiveException&) {
      threw = true;
    }
    EXPECT_TRUE(threw) << "cut at " << n;
    EXPECT_EQ(bytesOf(d), before) << "cut at " << n;
  }
}

// On load a zoom below 1 or not a number becomes 1, a columnCount of 0 or less becomes 1, and a
// gridStep of 0 or less becomes 20. Each field is judged alone: in the third row only zoom
// changes. NaN makes every ordered comparison false, so a plain "less than 1" test would let it
// through.
TEST(VirtSpctmDraw, DamagedDivisorsAreRepaired) {
  struct Case {
    double zoom;
    INT32 columns;
    INT64 gridStep;
    double zoomAfter;
    INT32 columnsAfter;
    INT64 gridAfter;
  };
  const Case cases[] = {
      {0.0, 0, 0, 1.0, 1, 20},
      {std::nan(""), -3, -5, 1.0, 1, 20},
      {0.5, 2, 1, 1.0, 2, 1},
      {3.0, 5, 40, 3.0, 5, 40},
  };
  for (const Case& c : cases) {
    CVirtSpctmDrawqv source;
    source.zoom = c.zoom, source.columnCount = c.columns, source.gridStep = c.gridStep;
    const std::vector<BYTE> bytes = bytesOf(source);
    CVirtSpctmDrawqv d;
    ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return d.serializeqv(ar); }), 1);
    EXPECT_EQ(d.zoom, c.zoomAfter);
    // The repaired count is 1, not the default of 3, so the repair is more than keeping what the
    // new drawer had.
    EXPECT_EQ(d.columnCount, c.columnsAfter);
    EXPECT_EQ(d.gridStep, c.gridAfter);
  }
}

TEST(VirtSpctmDraw, DataRefreshFindsTheCurrentSpectrumSet) {
  CVirtSpctmDrawqv d;
  EXPECT_EQ(d.setDrawMEGData(nullptr), 0);
  CArrayMEDataSetqv list;
  EXPECT_EQ(d.setDrawMEGData(&list), 0);  // no dataset
  auto* data = new CMEGDataqv;
  ASSERT_EQ(data->initMEGData(2, 1, 4), 1);
  list.addNewData(data);
  list.setCurrentSession(0);
  // A trial without a spectrum set fails and is not given one.
  EXPECT_EQ(d.setDrawMEGData(&list), 0);
  // The failed call still leaves the dataset and trial bound; only the spectrum set is lacking.
  EXPECT_EQ(d.dataSet, data);
  EXPECT_EQ(d.trial, data->getTrialqv(-1));
  EXPECT_EQ(d.trial->getFaceVirtChnlSpctmqv(0), nullptr);
  // Asked with 0, the trial only looks and returns null; asked with 1, it makes the set.
  CFaceVirtChnlSpctmqv* set = d.trial->getFaceVirtChnlSpctmqv(1);
  ASSERT_NE(set, nullptr);
  // The refresh works from the dataset already bound, so no list has to be passed again.
  EXPECT_EQ(d.updateMEGData(), 1);
  EXPECT_EQ(d.spectrumSet, set);
  // Without a list the dataset found before stays and is refreshed from.
  d.trial = nullptr, d.spectrumSet = nullptr;
  // The same null argument returned 0 at the start of the test, when no dataset was bound. The
  // trial and set were cleared just above, so the pointers checked below must come from this call.
  EXPECT_EQ(d.setDrawMEGData(nullptr), 1);
  EXPECT_EQ(d.dataSetList, nullptr);
  EXPECT_EQ(d.dataSet, data);
  EXPECT_EQ(d.trial, data->getTrialqv(-1));
  EXPECT_EQ(d.spectrumSet, set);
}
