// The renderer settings archive: byte fixtures of every layout (made by
// scripts/renderer_settings_fixtures.py), the writer against those bytes, round trips, and
// every truncation and count mutation, after which the renderer must be as it was.
#include "display/slice_renderer/AtmDta2DRnd.h"

#include "display/slice_renderer/tests/RendererFixture.h"
#include "display/slice_renderer/tests/data/RendererSettingsFixtures.inc"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

template <size_t N>
std::vector<BYTE> bytes(const unsigned char (&a)[N]) {
  return std::vector<BYTE>(a, a + N);
}

struct Fixture {
  const char* name;
  std::vector<BYTE> data;
  std::vector<FixtureField> fields;
  bool older;
};

template <size_t N, size_t M>
Fixture fixture(const char* name, const unsigned char (&a)[N], const FixtureField (&f)[M], bool older) {
  std::vector<FixtureField> fields;
  for (const FixtureField& x : f)
    if (x.width) fields.push_back(x);
  return {name, bytes(a), fields, older};
}

std::vector<Fixture> allFixtures() {
  return {fixture("20160909", kV20160909, kV20160909Fields, false),
          fixture("20160909 written", kV20160909Written, kV20160909WrittenFields, false),
          fixture("20110216", kV20110216, kV20110216Fields, false),
          fixture("20060627", kV20060627, kV20060627Fields, false),
          fixture("20020216", kV20020216, kV20020216Fields, true),
          fixture("2001010", kV2001010, kV2001010Fields, true),
          fixture("20030722", kV20030722, kV20030722Fields, true),
          fixture("20030816", kV20030816, kV20030816Fields, true),
          fixture("20040116", kV20040116, kV20040116Fields, true),
          fixture("20040116 without layout", kV20040116NoInfo, kV20040116NoInfoFields, true),
          fixture("20050516", kV20050516, kV20050516Fields, true)};
}

std::string face(const LOGFONT& f) { return CString(f.lfFaceName).toUtf8(); }

// A renderer on a small volume, with values unlike every fixture's.
struct Subject {
  Subject() : volume(rendtest::makeVolume(4, 3, 2, [](int, int, int) { return WORD(100); })) {
    r.attachAnaData(volume.get());
    volume->brightness2D = -7, volume->contrast2D = 0.25;
    volume->grayMin = 1, volume->grayMax = 4094, volume->showMin2D = 2, volume->showMax2D = 4000;
    r.centreAnchored = 5;
    for (INT32& s : r.displaySwitches) s = 9;
    r.zoomCoronal = 0.125;
    r.coronalNotes[2] = std::make_unique<CDavaredarNoteFaceqv>();
    r.axialNotes[1] = std::make_unique<CDavaredarNoteFaceqv>();
  }
  int load(const std::vector<BYTE>& b, ULONGLONG* left = nullptr) {
    return loadWith(b, [&](CArchive& ar) { return r.serializeAtmDta2DRndqvx(ar); }, left);
  }
  std::vector<BYTE> store() {
    return storeWith([&](CArchive& ar) { return r.serializeAtmDta2DRndqvx(ar); });
  }
  // Everything a read may change: the archived members, the text font, the plane and the
  // volume's 2D values.
  std::vector<BYTE> snapshot() {
    Bytes b(store());
    b.raw(&r.textFont->logFont(), sizeof(LOGFONT));
    b.raw(&r.orientationFont.logFont(), sizeof(LOGFONT));
    b.i32(r.getCurrentViewPlane());
    b.i64(volume->brightness2D).f64(volume->contrast2D).i64(volume->grayMin).i64(volume->grayMax);
    b.i64(volume->showMin2D).i64(volume->showMax2D);
    return b.b;
  }
  std::unique_ptr<CAnaDataqv> volume;
  CAtmDta2DRndqv r;
};

int totalOf(const CAtmDta2DRnd02Notes::NoteMap& m, WORD slice) {
  auto it = m.find(slice);
  return it == m.end() || !it->second ? -1 : it->second->noteCount();
}

// A note list of `total` line notes, the i-th from (i, 1) to (i + 1, 2) with the text "note i"
// and a solid pen of width i + 1 in RGB(i, 0, 0), as the fixture script writes them.
std::unique_ptr<CDavaredarNoteFaceqv> notesOf(int total) {
  auto list = std::make_unique<CDavaredarNoteFaceqv>();
  for (int i = 0; i < total; ++i) {
    auto* note = new CDavaredarNoteItemqv;
    note->m_nNoteType = 200;
    note->m_strNote = CString::Formatted("note %d", i);
    note->add2Pts(CPoint(i, 1), CPoint(i + 1, 2));
    delete note->m_pPen;
    note->m_pPen = new CPen(PS_SOLID, i + 1, RGB(i, 0, 0));
    list->m_arNoteItems.Add(note);
  }
  return list;
}

TEST(RendererSettingsArchive, CurrentFixtureGivesEveryMember) {
  MessageBoxRecorder boxes;
  Subject s;
  ULONGLONG left = 1;
  ASSERT_EQ(s.load(bytes(kV20160909), &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  CAtmDta2DRndqv& r = s.r;
  EXPECT_EQ(r.focusShown, 1);
  EXPECT_EQ(r.focusScale, 2u);
  EXPECT_EQ(r.autoZoom, 0);
  EXPECT_EQ(r.autoCentre, 0u);
  EXPECT_EQ(r.reservedSettingA, 7);
  EXPECT_EQ(r.reservedSettingB, -8);
  EXPECT_EQ(r.notesShown, 0u);
  EXPECT_EQ(r.highQualityScaling, 0u);
  EXPECT_EQ(r.dashDotPen1.logPen().lopnColor, 0x00112233u);
  EXPECT_EQ(r.dashDotPen1.logPen().lopnWidth.x, 3);
  EXPECT_EQ(r.dashDotPen1.logPen().lopnStyle, 2u);
  EXPECT_EQ(r.dashDotPen2.logPen().lopnColor, 0x00445566u);
  EXPECT_EQ(r.dashDotPen2.logPen().lopnStyle, 4u);
  EXPECT_EQ(r.voxelShift, 12);
  EXPECT_EQ(r.voxelGain, 1.5);
  EXPECT_EQ(r.overlayZoom, 2.25f);
  EXPECT_EQ(r.zoomCoronal, 1.25);
  EXPECT_EQ(r.zoomSagittal, 2.5);
  EXPECT_EQ(r.zoomAxial, 3.75);
  EXPECT_EQ(r.showSubjectInfo, 1u);
  EXPECT_EQ(r.textColour, 0x00ABCDEFu);
  EXPECT_EQ(r.orientationColour, 0x000000FFu);
  EXPECT_FALSE(r.showOrientation);
  EXPECT_EQ(r.textPointSize, 120u);
  // The text font is made again from the LOGFONT read.
  for (const LOGFONT* f : {static_cast<const LOGFONT*>(&r.textLogFont), &r.textFont->logFont()}) {
    EXPECT_EQ(f->lfHeight, -16);
    EXPECT_EQ(f->lfWeight, 700);
    EXPECT_EQ(f->lfItalic, 1);
    EXPECT_EQ(f->lfCharSet, 1);
    EXPECT_EQ(face(*f), "Times New Roman");
  }
  EXPECT_EQ(r.orientationFont.logFont().lfHeight, -20);
  EXPECT_EQ(face(r.orientationFont.logFont()), "Courier New");
  EXPECT_FALSE(r.showTrackPointer);
  EXPECT_TRUE(r.showFiducialPts);
  EXPECT_FALSE(r.showSensorPts);
  EXPECT_TRUE(r.showShapePts);
  EXPECT_FALSE(r.showDigitOverlay);
  EXPECT_EQ(r.showColorCodeMarks, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.imgLeft[i], 11 + i);
    EXPECT_EQ(r.imgTop[i], 21 + i);
    EXPECT_EQ(r.imgRight[i], 31 + i);
    EXPECT_EQ(r.imgBottom[i], 41 + i);
  }
  // The entry stored as present 0 is skipped; the maps hold only what was read.
  EXPECT_EQ(r.sagittalNotes.size(), 1u);
  EXPECT_EQ(totalOf(r.sagittalNotes, 5), 3);
  EXPECT_TRUE(r.coronalNotes.empty());
  EXPECT_EQ(r.axialNotes.size(), 2u);
  EXPECT_EQ(totalOf(r.axialNotes, 7), 1);
  EXPECT_EQ(totalOf(r.axialNotes, 9), 2);
  EXPECT_EQ(r.centreAnchored, 1);
  const INT32 switches[6] = {1, 0, 0, 1, 1, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.displaySwitches[i], switches[i]) << i;
  // The current layout leaves the volume alone.
  EXPECT_EQ(s.volume->brightness2D, -7);
  EXPECT_EQ(s.volume->showMax2D, 4000);
}

TEST(RendererSettingsArchive, RecordHoldsTheBlocksOfLayersNotOnTheRenderer) {
  CAtmDta2DRndSettings rec;
  ASSERT_EQ(loadWith(bytes(kV20160909), [&](CArchive& ar) { return rec.serialize(ar); }), 1);
  EXPECT_EQ(rec.polygon.vertices.size(), 3u);
  // The renderer takes the polygon over.
  Subject s;
  ASSERT_EQ(s.load(bytes(kV20160909)), 1);
  ASSERT_EQ(s.r.polygon.vertices.size(), 3u);
  EXPECT_EQ(s.r.polygon.vertices[0].x, 1);
  EXPECT_EQ(s.r.polygon.vertices[2].y, 60);
  EXPECT_EQ(rec.polygon.vertices[1].x, 30);
  EXPECT_EQ(rec.polygon.vertices[2].y, 60);
  EXPECT_EQ(rec.showSrcImg2D, 1);
  EXPECT_EQ(rec.srcImgFactor, 0.75);
  EXPECT_TRUE(rec.showAllMegSensors);
  EXPECT_FALSE(rec.showVirtualOnly);
  EXPECT_EQ(rec.mergeWithMri, 1);
  EXPECT_EQ(rec.lowerColourGrey, 100);
  EXPECT_EQ(rec.upperColourGrey, 3000);
  // The source-image settings reach the renderer.
  EXPECT_EQ(s.r.getShowSam2D(), 1);
  EXPECT_FALSE(s.r.inColouringWindow(99));
  EXPECT_TRUE(s.r.inColouringWindow(100));
  EXPECT_TRUE(s.r.inColouringWindow(3000));
  EXPECT_FALSE(s.r.inColouringWindow(3001));
  // So do the sensor switches.
  EXPECT_TRUE(s.r.showAllMEGSensors);
  EXPECT_FALSE(s.r.showVirtChnlOnly);
  // And the full-screen grid: switches, the three grid rectangles and layouts, the border.
  EXPECT_EQ(s.r.fullScreenOn, 101);
  EXPECT_EQ(s.r.fullScreenActive, 102);
  EXPECT_EQ(s.r.gridRect[0].originY, 103);
  EXPECT_EQ(s.r.gridRect[0].endX, 106);
  EXPECT_EQ(s.r.gridRect[1].originY, 107);
  EXPECT_EQ(s.r.gridRect[2].endX, 114);
  // The layouts' columns and rows are bounded by the volume's axes (axial 3, coronal 2,
  // sagittal 4 slices) as a layout set on it is.
  EXPECT_EQ(s.r.gridLayout[0].start, 115);
  EXPECT_EQ(s.r.gridLayout[0].columns, 2);
  EXPECT_EQ(s.r.gridLayout[0].rows, 2);
  EXPECT_EQ(s.r.gridLayout[2].start, 118);
  EXPECT_EQ(s.r.gridLayout[2].columns, 3);
  EXPECT_EQ(s.r.gridLayout[1].start, 121);
  EXPECT_EQ(s.r.gridLayout[1].rows, 1);
  EXPECT_EQ(s.r.imageBorder, 124);
  const RendFullScreen& f = rec.fullScreen;
  const INT32 grid[] = {f.fullScreen, f.fullScreenActive, f.axialGrid[0], f.axialGrid[1], f.axialGrid[2],
                        f.axialGrid[3], f.coronalGrid[0], f.coronalGrid[1], f.coronalGrid[2], f.coronalGrid[3],
                        f.sagittalGrid[0], f.sagittalGrid[1], f.sagittalGrid[2], f.sagittalGrid[3], f.axialStart,
                        f.axialColumns, f.axialRows, f.sagittalStart, f.sagittalColumns, f.sagittalRows,
                        f.coronalStart, f.coronalColumns, f.coronalRows, f.imageBorder};
  for (int i = 0; i < 24; ++i) EXPECT_EQ(grid[i], 101 + i) << i;
}

// The full-screen grid's columns and rows as a damaged or foreign file may give them: with a
// volume they are bounded as a layout set on it is; without one they are kept, and the grid drawn
// once a volume comes makes cells for its slices only (no allocation of the layout's count, no
// pass over it).
TEST(RendererSettingsArchive, TheFullScreenGridIsBoundedByTheVolume) {
  struct Case {
    INT32 columns, rows;
    INT32 withVolume[2];  // sagittal plane, 4 slices
  };
  const Case cases[] = {
      {0x7FFFFFFF, 0x7FFFFFFF, {3, 3}},
      {1073741824, 1073741825, {3, 3}},
      {0, -5, {1, 1}},
      {2, 3, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    CAtmDta2DRndSettings rec;
    ASSERT_EQ(loadWith(bytes(kV20160909), [&](CArchive& ar) { return rec.serialize(ar); }), 1);
    rec.fullScreen.sagittalColumns = c.columns;
    rec.fullScreen.sagittalRows = c.rows;
    rec.fullScreen.sagittalStart = 0;
    const std::vector<BYTE> file = storeWith([&](CArchive& ar) { return rec.serialize(ar); });

    Subject with;
    ASSERT_EQ(with.load(file), 1);
    EXPECT_EQ(with.r.gridLayout[2].columns, c.withVolume[0]);
    EXPECT_EQ(with.r.gridLayout[2].rows, c.withVolume[1]);

    MessageBoxRecorder boxes;
    Subject without;
    without.r.attachAnaData(nullptr);
    ASSERT_EQ(without.load(file), 1);
    EXPECT_EQ(without.r.gridLayout[2].columns, c.columns);
    EXPECT_EQ(without.r.gridLayout[2].rows, c.rows);
    without.r.attachAnaData(without.volume.get());
    const INT64 cells = static_cast<INT64>(std::max(c.columns, 0)) * std::max(c.rows, 0);
    EXPECT_EQ(without.r.prepare2DisplayFS(kPlaneSagittal), 1);
    EXPECT_EQ(without.r.cellsOf(kPlaneSagittal).size(), static_cast<size_t>(std::min<INT64>(cells, 4)));
    rendtest::Canvas canvas(40, 40);
    without.r.overlayZoom = 1;
    without.r.gridRect[2] = {};
    EXPECT_GE(without.r.display2FS(canvas.dc.GetSafeHdc(), CRect(0, 0, 40, 40), kPlaneSagittal), 0);
    EXPECT_GE(without.r.pt2slice(CPoint(1000, 1000), 0, 0, kPlaneSagittal), 0);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

TEST(RendererSettingsArchive, RecordWritesTheFixtureBytes) {
  // Read and written again, the record gives the bytes of the layout; the entry without a note
  // is dropped on reading, so both fixtures come back as the one without it.
  for (const auto& in : {bytes(kV20160909), bytes(kV20160909Written)}) {
    CAtmDta2DRndSettings rec;
    ASSERT_EQ(loadWith(in, [&](CArchive& ar) { return rec.serialize(ar); }), 1);
    EXPECT_EQ(storeWith([&](CArchive& ar) { return rec.serialize(ar); }), bytes(kV20160909Written));
  }
}

TEST(RendererSettingsArchive, RendererRoundTrip) {
  Subject a;
  ASSERT_EQ(a.load(bytes(kV20160909)), 1);
  // A note slot without a note is written as present 0 and skipped on reading.
  a.r.coronalNotes[4] = nullptr;
  a.r.coronalNotes[6] = notesOf(8);
  const std::vector<BYTE> written = a.store();
  // The body writer alone gives the body of the whole archive.
  const std::vector<BYTE> body = storeWith([&](CArchive& ar) { return a.r.serialize20160909(ar); });
  EXPECT_EQ(std::vector<BYTE>(written.begin() + 30, written.end()), body);
  Subject b;
  ASSERT_EQ(b.load(written), 1);
  a.r.coronalNotes.erase(4);
  EXPECT_EQ(b.snapshot(), a.snapshot());
  EXPECT_EQ(b.r.coronalNotes.size(), 1u);
  EXPECT_EQ(totalOf(b.r.coronalNotes, 6), 8);
  Subject c;
  EXPECT_EQ(loadWith(body, [&](CArchive& ar) { return c.r.serialize20160909(ar); }), 1);
  EXPECT_EQ(c.snapshot(), a.snapshot());
}

TEST(RendererSettingsArchive, ShorterCurrentVersionsKeepWhatTheyDoNotHold) {
  struct Case {
    std::vector<BYTE> data;
    INT32 centre;
    INT32 firstSwitch;
  };
  const Case cases[] = {{bytes(kV20160909), 1, 1}, {bytes(kV20110216), 1, 9}, {bytes(kV20060627), 5, 9}};
  for (const Case& c : cases) {
    Subject s;
    ULONGLONG left = 1;
    ASSERT_EQ(s.load(c.data, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(s.r.centreAnchored, c.centre);
    EXPECT_EQ(s.r.displaySwitches[0], c.firstSwitch);
    EXPECT_EQ(s.r.zoomAxial, 3.75);
  }
}

TEST(RendererSettingsArchive, TagAndVersion) {
  const std::vector<BYTE> current = bytes(kV20160909);
  const std::vector<BYTE> body(current.begin() + 30, current.end());
  // The tag is compared without regard to case.
  {
    MessageBoxRecorder boxes;
    Subject s;
    EXPECT_EQ(s.load(Bytes().str("anaRendData").i32(20160909).append(body).b), 1);
    EXPECT_EQ(s.r.centreAnchored, 1);
  }
  {
    MessageBoxRecorder boxes;
    Subject s;
    const auto before = s.snapshot();
    EXPECT_EQ(s.load(Bytes().str("ANARENDDAT").i32(20160909).append(body).b), 0);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("ANARENDDATA file format error!")});
    EXPECT_EQ(s.snapshot(), before);
  }
  // Unknown versions, the seven-digit number's eight-digit look-alike among them: 0, no message.
  for (INT32 v : {20021010, 0, -1, 20160910, 20110215, 2001011}) {
    MessageBoxRecorder boxes;
    Subject s;
    const auto before = s.snapshot();
    EXPECT_EQ(s.load(Bytes().str("ANARENDDATA").i32(v).append(body).b), 0) << v;
    EXPECT_EQ(boxes.count(), 0u) << v;
    EXPECT_EQ(s.snapshot(), before) << v;
  }
}

TEST(RendererSettingsArchive, OrientationFontRecordWithoutFont) {
  Subject a;
  ASSERT_EQ(a.load(bytes(kV20160909)), 1);
  CAtmDta2DRndSettings rec = a.r.captureSettings(true);
  rec.orientationFont.present = false;
  const auto b = storeWith([&](CArchive& ar) { return rec.serialize(ar); });
  Subject s;
  const LOGFONT before = s.r.orientationFont.logFont();
  ASSERT_EQ(s.load(b), 1);
  EXPECT_EQ(std::memcmp(&s.r.orientationFont.logFont(), &before, sizeof(LOGFONT)), 0);
  // The rest of the archive is read as usual.
  EXPECT_EQ(s.r.displaySwitches[5], 3);
  EXPECT_EQ(totalOf(s.r.axialNotes, 9), 2);
  // A renderer whose orientation font has no LOGFONT to give writes the record without one.
  a.r.orientationFont.DeleteObject();
  CAtmDta2DRndSettings back;
  ASSERT_EQ(loadWith(a.store(), [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_FALSE(back.orientationFont.present);
  EXPECT_EQ(back.displaySwitches[5], 3);
}

TEST(RendererSettingsArchive, LaterNoteUnderTheSameSliceReplacesTheEarlier) {
  CAtmDta2DRndSettings rec;
  for (int total : {1, 2}) {
    RendNoteEntry e;
    e.slice = 5;
    e.note = notesOf(total);
    rec.sagittalNotes.push_back(std::move(e));
  }
  const auto b = storeWith([&](CArchive& ar) { return rec.serialize(ar); });
  Subject s;
  ASSERT_EQ(s.load(b), 1);
  EXPECT_EQ(s.r.sagittalNotes.size(), 1u);
  EXPECT_EQ(totalOf(s.r.sagittalNotes, 5), 2);
}

TEST(RendererSettingsArchive, OlderLayoutsRestoreTheVolumeAndKeepTheRest) {
  const LOGFONT untouched = Subject().r.textLogFont;
  {
    Subject s;
    ASSERT_EQ(s.load(bytes(kV20020216)), 1);
    EXPECT_EQ(s.volume->brightness2D, 25);
    EXPECT_EQ(s.volume->contrast2D, 2.5);
    EXPECT_EQ(s.volume->grayMax, 4000);
    EXPECT_EQ(s.volume->grayMin, 10);
    EXPECT_EQ(s.volume->showMax2D, 3500);
    EXPECT_EQ(s.volume->showMin2D, 100);
    EXPECT_EQ(s.r.focusShown, 1);
    EXPECT_EQ(s.r.getCurrentViewPlane(), kPlaneSagittal);
    EXPECT_EQ(s.r.focusScale, 3u);
    EXPECT_EQ(s.r.autoZoom, 0);
    EXPECT_EQ(s.r.autoCentre, 0u);
    EXPECT_EQ(s.r.zoomCoronal, 0.125);
    EXPECT_EQ(std::memcmp(&s.r.textLogFont, &untouched, sizeof(LOGFONT)), 0);
    EXPECT_EQ(totalOf(s.r.coronalNotes, 2), 0);
  }
  {
    // The plane is stored twice (10, then 12): the second one is kept.
    Subject s;
    ASSERT_EQ(s.load(bytes(kV2001010)), 1);
    EXPECT_EQ(s.r.getCurrentViewPlane(), kPlaneAxial);
    EXPECT_EQ(s.volume->grayMax, 3900);
    EXPECT_EQ(s.volume->grayMin, 20);
    EXPECT_EQ(s.volume->showMax2D, 3000);
    EXPECT_EQ(s.volume->showMin2D, 200);
    EXPECT_EQ(s.volume->contrast2D, 1.75);
    EXPECT_EQ(s.volume->brightness2D, -40);
    EXPECT_EQ(s.r.focusScale, 1u);
    EXPECT_EQ(s.r.reservedSettingA, 5);
    EXPECT_EQ(s.r.showSubjectInfo, 1u);
    EXPECT_EQ(s.r.reservedSettingB, 6);
    EXPECT_EQ(s.r.zoomCoronal, 2.0);
    EXPECT_EQ(s.r.overlayZoom, 1.5f);
    EXPECT_EQ(s.r.textColour, 0x123456u);
    EXPECT_EQ(s.r.textPointSize, 100u);
    EXPECT_EQ(s.r.textFont->logFont().lfHeight, -12);
    EXPECT_EQ(face(s.r.textFont->logFont()), "Arial");
  }
  {
    Subject s;
    ASSERT_EQ(s.load(bytes(kV20030722)), 1);
    EXPECT_EQ(s.volume->contrast2D, 1.25);
    EXPECT_EQ(s.volume->grayMax, 4094);  // not in this layout
    EXPECT_EQ(s.volume->brightness2D, -7);
    EXPECT_EQ(s.r.getCurrentViewPlane(), kPlaneSagittal);
    EXPECT_EQ(s.r.focusScale, 2u);
    EXPECT_EQ(s.r.reservedSettingA, 3);
    EXPECT_EQ(s.r.reservedSettingB, 4);
    EXPECT_EQ(s.r.textColour, 0x00FF00u);
    EXPECT_EQ(s.r.textPointSize, 110u);
    EXPECT_EQ(s.r.textFont->logFont().lfItalic, 1);
    EXPECT_EQ(s.r.zoomCoronal, 1.5);
    EXPECT_EQ(s.r.imgLeft[planeSlot(kPlaneCoronal)], 17);
    EXPECT_EQ(s.r.imgTop[planeSlot(kPlaneCoronal)], 19);
    EXPECT_EQ(s.r.imgLeft[planeSlot(kPlaneAxial)], 0);
    EXPECT_EQ(s.r.overlayZoom, 0.5f);
    EXPECT_EQ(totalOf(s.r.coronalNotes, 2), 0);  // no notes in this layout
  }
}

TEST(RendererSettingsArchive, OlderLayoutsWithNotesAndLayout) {
  {
    // Coronal first in this layout.
    Subject s;
    ASSERT_EQ(s.load(bytes(kV20030816)), 1);
    EXPECT_EQ(s.r.coronalNotes.size(), 1u);
    EXPECT_EQ(totalOf(s.r.coronalNotes, 3), 4);
    EXPECT_EQ(s.r.sagittalNotes.size(), 1u);
    EXPECT_EQ(totalOf(s.r.sagittalNotes, 8), 5);
    EXPECT_TRUE(s.r.axialNotes.empty());
  }
  struct List {
    std::vector<UINT> codes;
    std::vector<CString> texts;
  };
  const List lists[5] = {{{1, 2}, {CString("Name"), CString("Date")}},
                         {{3}, {CString("Size")}},
                         {{}, {}},
                         {{4, 5}, {CString("Slice"), CString("Zoom")}},
                         {{6}, {CString("Patient 病人")}}};
  for (const auto& data : {bytes(kV20040116), bytes(kV20050516)}) {
    Subject s;
    ASSERT_EQ(s.load(data), 1);
    EXPECT_FALSE(s.r.showOrientation);
    EXPECT_EQ(s.r.orientationColour, 0x0000FF00u);
    EXPECT_EQ(s.r.orientationFont.logFont().lfHeight, -18);
    EXPECT_EQ(s.r.orientationFont.logFont().lfWeight, 700);
    EXPECT_EQ(totalOf(s.r.sagittalNotes, 8), 5);
    CAtmDta2DRndSettings rec;
    ASSERT_EQ(loadWith(data, [&](CArchive& ar) { return rec.serialize(ar); }), 1);
    ASSERT_TRUE(rec.infoLayoutRead);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(rec.infoLayout.lists[i].codes, lists[i].codes) << i;
      EXPECT_EQ(rec.infoLayout.lists[i].texts, lists[i].texts) << i;
    }
    // The renderer's layout, made on the way, holds the lists in their places.
    ASSERT_NE(s.r.infoControl, nullptr);
    const CDlgImgInfoShowCntrl& layout = *s.r.infoControl;
    const CListbImgParm* const places[5] = {&layout.middleList, &layout.bottomRightList, &layout.topRightList,
                                            &layout.bottomLeftList, &layout.topLeftList};
    for (int i = 0; i < 5; ++i) {
      ASSERT_EQ(places[i]->texts.GetSize(), static_cast<INT_PTR>(lists[i].texts.size())) << i;
      for (size_t k = 0; k < lists[i].texts.size(); ++k) {
        EXPECT_EQ(places[i]->texts[static_cast<INT_PTR>(k)], lists[i].texts[k]) << i;
        EXPECT_EQ(places[i]->codes[static_cast<INT_PTR>(k)], lists[i].codes[k]) << i;
      }
    }
    // The block writer gives the fixture's layout bytes.
    const auto block = storeWith([&](CArchive& ar) { CAtmDta2DRndSettings::writeInfoLayout(rec.infoLayout, ar); });
    EXPECT_NE(std::search(data.begin(), data.end(), block.begin(), block.end()), data.end());
  }
  {
    Subject s;
    ASSERT_EQ(s.load(bytes(kV20050516)), 1);
    EXPECT_EQ(s.r.voxelShift, -5);
    EXPECT_EQ(s.r.voxelGain, 0.5);
  }
  {
    // Without the layout the orientation font record follows at once; it holds no font here.
    Subject s;
    const LOGFONT before = s.r.orientationFont.logFont();
    ASSERT_EQ(s.load(bytes(kV20040116NoInfo)), 1);
    EXPECT_EQ(std::memcmp(&s.r.orientationFont.logFont(), &before, sizeof(LOGFONT)), 0);
    EXPECT_EQ(s.r.orientationColour, 0x0000FF00u);
    EXPECT_EQ(totalOf(s.r.coronalNotes, 3), 4);
  }
}

TEST(RendererSettingsArchive, DivisorsFromADamagedFileKeepTheCurrentValues) {
  // Zooms and the voxel gain divide; a zero, negative or non-finite one is not taken over, the
  // rest of the file is.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double bad : {0.0, -2.0, nan, inf}) {
    CAtmDta2DRndSettings rec;
    ASSERT_EQ(loadWith(bytes(kV20160909), [&](CArchive& ar) { return rec.serialize(ar); }), 1);
    rec.zoomCoronal = rec.zoomSagittal = rec.zoomAxial = bad;
    rec.overlayZoom = static_cast<float>(bad);
    if (bad != -2.0) rec.voxelGain = bad;
    Subject s;
    const double gain = s.r.voxelGain;
    ASSERT_EQ(s.load(storeWith([&](CArchive& ar) { return rec.serialize(ar); })), 1) << bad;
    EXPECT_EQ(s.r.zoomCoronal, 0.125) << bad;
    EXPECT_EQ(s.r.zoomSagittal, 1.0) << bad;
    EXPECT_EQ(s.r.zoomAxial, 1.0) << bad;
    EXPECT_EQ(s.r.overlayZoom, 1.0f) << bad;
    EXPECT_EQ(s.r.voxelGain, bad == -2.0 ? 1.5 : gain) << bad;
    EXPECT_EQ(s.r.displaySwitches[5], 3) << bad;
  }
  // A stored plane code that is no plane keeps the current plane.
  std::vector<BYTE> b = bytes(kV20020216);
  const INT32 plane = 13;
  std::memcpy(&b[30 + 8 + 8 + 4 + 4 * 8], &plane, 4);
  Subject s;
  s.r.setCurrentViewPlane(kPlaneAxial);
  ASSERT_EQ(s.load(b), 1);
  EXPECT_EQ(s.r.getCurrentViewPlane(), kPlaneAxial);
  EXPECT_EQ(s.r.focusScale, 3u);
}

TEST(RendererSettingsArchive, OlderLayoutsNeedAVolume) {
  for (const Fixture& f : allFixtures()) {
    if (!f.older) continue;
    MessageBoxRecorder boxes;
    Subject s;
    s.r.attachAnaData(nullptr);
    const auto before = s.store();
    EXPECT_EQ(s.load(f.data), 0) << f.name;
    EXPECT_EQ(s.store(), before) << f.name;
  }
}

// Replaces the first run of `what` at or after `from` by `with` (same length).
std::vector<BYTE> patched(std::vector<BYTE> b, const std::vector<BYTE>& what, const std::vector<BYTE>& with,
                          size_t from = 0) {
  auto it = std::search(b.begin() + static_cast<std::ptrdiff_t>(from), b.end(), what.begin(), what.end());
  EXPECT_NE(it, b.end());
  if (it != b.end()) std::copy(with.begin(), with.end(), it);
  return b;
}

TEST(RendererSettingsArchive, DamagedSubRecordsAreRefusedWithTheirMessage) {
  const auto utf16 = [](const char* s) { return Bytes().str(s).b; };
  const std::vector<BYTE> layoutTag = Bytes().i32(20040116).b;
  const std::vector<BYTE> badTag = Bytes().i32(20040117).b;
  struct Case {
    const char* name;
    std::vector<BYTE> data;
    const char* message;
  };
  const Case cases[] = {
      {"note tag", patched(bytes(kV20160909), utf16("MINOTEDATA"), utf16("MINOTEDATX")),
       "MINOTEDATA file format error!"},
      // The note list refuses another version of its record without a message of its own.
      {"note version", patched(bytes(kV20160909), Bytes().i32(20030816).b, Bytes().i32(20030817).b), nullptr},
      {"polygon tag", patched(bytes(kV20160909), utf16("POLYGONQV"), utf16("POLYGONQX")),
       "ANARENDDATA file format error!"},
      {"layout tag", patched(bytes(kV20040116), layoutTag, badTag, 30), "DlgImgInfoShowCntrl file error!"},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    Subject s;
    const auto before = s.snapshot();
    EXPECT_EQ(s.load(c.data), 0) << c.name;
    if (c.message) EXPECT_EQ(boxes.last(), CString(c.message)) << c.name;
    else EXPECT_EQ(boxes.count(), 0u) << c.name;
    EXPECT_EQ(s.snapshot(), before) << c.name;
  }
}

// A list of the layout with another tag says so and keeps its items; the next lists are read.
TEST(RendererSettingsArchive, ALayoutListWithAnotherTagIsSkipped) {
  const auto list = [](INT32 code, const char* text) {
    return Bytes().i32(20040116).i32(1).i32(code).i32(1).str(text);
  };
  Bytes b;
  b.i32(20040116).i32(20040117);
  for (INT32 k = 1; k < 5; ++k) b.append(list(k, "t"));
  RendInfoLayout layout;
  layout.lists[0].codes = {77};
  layout.lists[1].codes = {78};
  MessageBoxRecorder boxes;
  ULONGLONG left = 1;
  EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return CAtmDta2DRndSettings::readInfoLayout(layout, ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Wrong CListbImagParm format!")});
  EXPECT_EQ(layout.lists[0].codes, std::vector<UINT>{77});
  for (UINT k = 1; k < 5; ++k) {
    EXPECT_EQ(layout.lists[k].codes, std::vector<UINT>{k});
    ASSERT_EQ(layout.lists[k].texts.size(), 1u);
    EXPECT_EQ(layout.lists[k].texts[0], CString("t"));
  }
}

// A file cut short lets the archive's end-of-file reach the caller (a nested record that refuses
// its own cut says so instead); what was read before the cut stays in the renderer.
TEST(RendererSettingsArchive, EveryTruncationThrowsToTheCaller) {
  for (const Fixture& f : allFixtures()) {
    for (size_t n = 0; n < f.data.size(); ++n) {
      MessageBoxRecorder boxes;
      Subject s;
      // Also a cut inside a nested record (polygon, note list, note) ends the archive.
      EXPECT_THROW(s.load(std::vector<BYTE>(f.data.begin(), f.data.begin() + n)), CArchiveException)
          << f.name << " at " << n;
      EXPECT_EQ(boxes.count(), 0u) << f.name << " at " << n;
    }
  }
  // Cut inside the last display switch of the current layout: the block before it is in.
  const std::vector<BYTE> full = bytes(kV20160909);
  Subject whole;
  ASSERT_EQ(whole.load(full), 1);
  MessageBoxRecorder boxes;
  Subject s;
  EXPECT_THROW(s.load(std::vector<BYTE>(full.begin(), full.end() - 1)), CArchiveException);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(s.r.centreAnchored, whole.r.centreAnchored);
  EXPECT_NE(s.r.centreAnchored, 5);
  EXPECT_EQ(s.r.zoomAxial, whole.r.zoomAxial);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.r.displaySwitches[i], whole.r.displaySwitches[i]) << i;
  EXPECT_EQ(s.r.displaySwitches[5], 9);
}

TEST(RendererSettingsArchive, TrailingBytesStayUnread) {
  for (const Fixture& f : allFixtures()) {
    Subject s;
    ULONGLONG left = 0;
    EXPECT_EQ(s.load(Bytes(f.data).i32(0x7FFFFFFF).i32(-1).b, &left), 1) << f.name;
    EXPECT_EQ(left, 8u) << f.name;
  }
}

TEST(RendererSettingsArchive, EveryCountAndLengthMutation) {
  for (const Fixture& f : allFixtures()) {
    ASSERT_FALSE(f.fields.empty()) << f.name;
    for (const FixtureField& field : f.fields) {
      std::vector<uint32_t> values;
      if (field.width == 4) {
        int32_t original = 0;
        std::memcpy(&original, &f.data[field.offset], 4);
        values = {0u, 1u, 3u, static_cast<uint32_t>(original + 1), static_cast<uint32_t>(original - 1),
                  0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
      } else {
        values = {0u, 1u, 0x7Fu, 0xFEu, 0xFFu};
      }
      for (uint32_t v : values) {
        std::vector<BYTE> data = f.data;
        std::memcpy(&data[field.offset], &v, static_cast<size_t>(field.width));
        MessageBoxRecorder boxes;
        Subject s;
        const auto before = s.snapshot();
        int result = -1;
        try {
          result = s.load(data);
        } catch (const CArchiveException&) {
          continue;  // a count that runs past the data ends the archive
        }
        if (data == f.data) continue;
        ASSERT_TRUE(result == 0 || result == 1) << f.name;
        // A read that fails changes nothing.
        if (result == 0) {
          ASSERT_EQ(s.snapshot(), before) << f.name << " offset " << field.offset << " value " << v;
          ASSERT_GE(boxes.count(), 1u) << f.name << " offset " << field.offset << " value " << v;
        }
      }
    }
  }
}

}  // namespace
