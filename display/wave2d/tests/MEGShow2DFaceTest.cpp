// Tests of the waveform display facade: forwarded view state, name bar sizing, and its settings
// archive around the drawer's, old layout with the spectral section included.
#include "display/wave2d/MEGShow2DFace.h"

#include "afx/Archive.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

using drawtest::Canvas;
using drawtest::SmallData;
using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

namespace {

TEST(MEGShow2DFace, ViewStateThroughTheFacade) {
  SmallData a(1, 2, 1000);
  CMEGShow2DFaceqv face;
  CMEGDrawqv* d = face.getMegDrawqv();
  // The facade has no trial whose length it could use, so it returns 0.
  EXPECT_EQ(face.setShowDrawBgnPt2End(), 0);  // nothing bound yet
  d->dataSets = &a.list;
  EXPECT_EQ(face.setShowDrawBgnPt2End(), 1);
  // The end means the last sample, 1000 - 1 = 999, not the start of the last page.
  EXPECT_EQ(d->beginSample, 999);
  EXPECT_EQ(face.setShowDrawBgnPt2Begin(), 1);
  EXPECT_EQ(d->beginSample, 0);
  EXPECT_EQ(face.addDrawBeginSampleIDXTime(40), 40);

  d->totalShownChannels = 7;
  d->currentShownChannel = 3;
  // The arguments are the current channel and then the total, and -1 leaves a value as it is. The
  // call returns 0 in both uses, so 0 is no sign of failure here.
  EXPECT_EQ(face.setCurrentTotalChannel(-1, -1), 0);
  EXPECT_EQ(d->totalShownChannels, 7);
  EXPECT_EQ(d->currentShownChannel, 3);
  EXPECT_EQ(face.setCurrentTotalChannel(1, 9), 0);
  EXPECT_EQ(d->totalShownChannels, 9);
  EXPECT_EQ(d->currentShownChannel, 1);

  EXPECT_EQ(face.setBaseLineY(120), 120);
  EXPECT_EQ(face.addBaseLineY(-20), 100);
  // The request passes through the column limit of the drawer, so 12 is stored as 7.
  EXPECT_EQ(face.setDisplayColum(12), 7);

  unsigned long first = 0;
  float scale = 0;
  int columns = 0;
  d->timeScale = 0.5;
  // The display mode is the return value; first sample, scale and column count come back through
  // the references. The scale is narrowed to float, which holds 0.5 exactly.
  EXPECT_EQ(face.getDisplayXpam(first, scale, columns), 1u);
  EXPECT_EQ(first, 40u);
  EXPECT_EQ(scale, 0.5f);
  EXPECT_EQ(columns, 7);
  EXPECT_EQ(face.setDisplayMode(0), 1);
  EXPECT_EQ(face.getDisplayXpam(first, scale, columns), 0u);
  // In mode 0 a single column is reported, although 7 were set above.
  EXPECT_EQ(columns, 1);
}

TEST(MEGShow2DFace, NameBarFromTheWidestShownName) {
  SmallData a(1, 3, 10);
  a.trial()->setChannelName("A", 0, false);
  a.trial()->setChannelName("MMMMMMMMMM", 1, false);
  a.trial()->setChannelName("BB", 2, false);
  CMEGShow2DFaceqv face;
  CMEGDrawqv* d = face.getMegDrawqv();
  d->dataSets = &a.list;
  Canvas c(10, 10);
  // The expected extents are measured with the drawer's font selected; another font in the context
  // would give other widths.
  c.dc.SelectObject(&d->font);
  const CSize wide = c.dc.GetTextExtent(CString("MMMMMMMMMM"));
  const CSize narrow = c.dc.GetTextExtent(CString("BB"));
  EXPECT_EQ(face.setChannelNameOffSet(&c.dc, CRect(0, 0, 400, 300)), 1);
  // The bar is the widest name plus 3 pixels, while height and nameExtent are the plain text
  // extent.
  EXPECT_EQ(d->nameBarWidth, wide.cx + 3);
  EXPECT_EQ(d->nameBarHeight, wide.cy);
  EXPECT_EQ(d->nameExtent.cx, wide.cx);

  // A hidden channel is not measured.
  a.data->setShowChnl4Alltrials(1, 0);
  // With the long name hidden the bar must shrink again to fit BB, so the width is worked out anew
  // on each call and not just widened.
  EXPECT_EQ(face.setChannelNameOffSet(&c.dc, CRect(0, 0, 400, 300)), 1);
  EXPECT_EQ(d->nameBarWidth, narrow.cx + 3);
  EXPECT_EQ(face.setChannelNameOffSet(nullptr, CRect(0, 0, 400, 300)), 0);
}

// The bytes a drawer writes by itself. The grid step of 33 differs from the default 20, so a test
// can tell whether the drawer's part was read.
Bytes drawerArchive() {
  CMEGDrawqv d;
  d.gridStep = 33;
  return Bytes(storeWith([&](CArchive& ar) { return d.serializeqv(ar); }));
}

TEST(MEGShow2DFace, ArchiveWrapsTheDrawerArchive) {
  CMEGShow2DFaceqv face;
  face.getMegDrawqv()->gridStep = 33;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return face.serialize(ar); });
  // The facade's archive is its tag, a format number and then the drawer's bytes unchanged;
  // nothing follows them.
  const Bytes expected = Bytes().str("MEGSHOWCONFIG").i32(20110609).append(drawerArchive());
  EXPECT_EQ(bytes, expected.b);

  CMEGShow2DFaceqv back;
  // Starts at a value other than 0, so that the check below cannot pass unless the load has set
  // it.
  ULONGLONG left = 99;
  EXPECT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.getMegDrawqv()->gridStep, 33);
}

// Filler in the field order of the old spectral section. It adds up to 16 integers of 4 bytes, 25
// doubles of 8 and 6 one-byte booleans: 64 + 200 + 6 = 270. The values do not matter, but the
// sizes and their sum do.
Bytes spectralBlock() {
  Bytes b;
  for (int i = 0; i < 8; ++i) b.i32(i);
  b.boolean(true);
  for (int i = 0; i < 12; ++i) b.f64(i);
  b.i32(1);
  b.f64(1).f64(2);
  b.boolean(false).boolean(true);
  for (int i = 0; i < 4; ++i) b.f64(i);
  b.boolean(true).boolean(true).boolean(false);
  for (int i = 0; i < 7; ++i) b.f64(i);
  for (int i = 0; i < 7; ++i) b.i32(i);
  return b;
}

// The old layout has an extra integer before the drawer's bytes, and a tagged spectral section
// after them that must be read past to its exact end.
TEST(MEGShow2DFace, OldDocumentSkipsTheSpectralSection) {
  EXPECT_EQ(spectralBlock().b.size(), 270u);
  // The host's next field follows the section.
  const Bytes old = Bytes()
                        .str("MEGSHOWCONFIG")
                        .i32(20080120)
                        .i32(0)
                        .append(drawerArchive())
                        .str("MEGSPCTMDRAW")
                        .i32(20080120)
                        .append(spectralBlock())
                        .i32(777);
  CMEGShow2DFaceqv face;
  INT32 next = 0;
  EXPECT_EQ(loadWith(old.b,
                     [&](CArchive& ar) {
                       // The next field is read from the same archive right after the facade. It
                       // comes out as 777 only if exactly the section was consumed; one byte more
                       // or less would shift it.
                       const int r = face.serialize(ar);
                       ar >> next;
                       return r;
                     }),
            1);
  EXPECT_EQ(next, 777);
  EXPECT_EQ(face.getMegDrawqv()->gridStep, 33);
}

TEST(MEGShow2DFace, ArchiveRefusals) {
  struct Case {
    Bytes bytes;
    const char* message;
    bool drawerRead;
  };
  // The first two cases fail on the facade's own tag or format number, before the drawer is
  // reached. The last two fail on those of the spectral section, when the drawer has already been
  // read.
  const Case cases[] = {
      {Bytes().str("MEGSHOWCONFIX").i32(20110609).append(drawerArchive()), "MEG configuration file is corrupted!", false},
      {Bytes().str("MEGSHOWCONFIG").i32(20110610).append(drawerArchive()), "Wrong MEG Show 2D face file format!!?", false},
      {Bytes().str("MEGSHOWCONFIG").i32(20080120).i32(0).append(drawerArchive()).str("MEGSPCTMDRAX").i32(20080120),
       "MEG spectral draw file is corrupted!", true},
      {Bytes().str("MEGSHOWCONFIG").i32(20080120).i32(0).append(drawerArchive()).str("MEGSPCTMDRAW").i32(20080121),
       "Wrong spectral draw wave file format!!?", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    testsupport::MessageBoxRecorder boxes;
    CMEGShow2DFaceqv face;
    EXPECT_EQ(loadWith(k.bytes.b, [&](CArchive& ar) { return face.serialize(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(k.message));
    // A refused load is not rolled back: the drawer keeps the 33 it read in the late failures and
    // the default 20 in the early ones.
    EXPECT_EQ(face.getMegDrawqv()->gridStep, k.drawerRead ? 33 : 20);
  }
}

}  // namespace

namespace {

TEST(MEGShow2DFace, DamagedArchivesAreRefusedOrReadAndDrawnSafely) {
  // Every damaged copy of a document's facade archive either fails with the archive's
  // exception or a message, or is read; what is read must draw in all three passes.
  CMEGShow2DFaceqv written;
  CMEGDrawqv* w = written.getMegDrawqv();
  // A dense grid, a small scale and two columns make the undamaged settings already demanding to
  // draw.
  w->gridX = w->gridY = 1;
  w->timeScale = 0.05;
  w->displayColumns = 2;
  const std::vector<BYTE> original = storeWith([&](CArchive& ar) { return written.serialize(ar); });
  SmallData a(1, 3, 200, [](int, int c, INT64 k) { return static_cast<double>((k * (c + 3)) % 17); });
  testsupport::MessageBoxRecorder boxes;
  int read = 0;
  for (const testsupport::Mutant& m : testsupport::makeMutants(original, 300, 20240613, 600)) {
    SCOPED_TRACE(m.what);
    CMEGShow2DFaceqv face;
    int result = 0;
    // Only the archive's own exception counts as a refusal. Any other one leaves the test body and
    // fails the test.
    try {
      result = loadWith(m.bytes, [&](CArchive& ar) { return face.serialize(ar); });
    } catch (const CArchiveException&) {
      result = -1;
    }
    // Refused copies, with 0 or -1, are not drawn.
    if (result != 1) continue;
    ++read;
    Canvas c(200, 120);
    const CRect rect(0, 0, 200, 120);
    face.draw(&c.dc, rect, &a.list);
    face.drawMain(&c.dc, rect, &a.list);
    face.drawSelect(&c.dc, rect, &a.list);
    EXPECT_GE(face.getDisplayColum(), 1);
    EXPECT_LE(face.getDisplayColum(), 7);
  }
  // Guards against an empty success: if nearly all copies were refused, the drawing above would
  // hardly have been tried.
  EXPECT_GT(read, 10);
}

TEST(MEGShow2DFace, SettingsFromAnArchiveAreHeldWhereTheDrawingCanUseThem) {
  // Values no dialog would set, as a damaged or foreign document may hold them: the drawer
  // reads them, keeps the column count and overlay type in range, and draws in every mode.
  struct Case {
    const char* name;
    std::function<void(CMEGDrawqv&)> set;
  };
  // The fields are set directly, past the clamping setters, because an archive can hold any value.
  // Several exceed 32 bits, such as 1 << 40, and at a scale of 1e-300 one pixel would span more
  // samples than an INT64 can count.
  const Case cases[] = {
      {"a million columns", [](CMEGDrawqv& d) { d.displayColumns = 1000000; }},
      {"no column", [](CMEGDrawqv& d) { d.displayColumns = -5; }},
      {"overlay type 9", [](CMEGDrawqv& d) { d.overlayType = 9; d.displayMode = 0; }},
      {"tiny time scale", [](CMEGDrawqv& d) { d.timeScale = 1e-300; }},
      {"huge time scale", [](CMEGDrawqv& d) { d.timeScale = 1e300; }},
      {"time scale not a number", [](CMEGDrawqv& d) { d.timeScale = std::nan(""); }},
      {"negative time scale", [](CMEGDrawqv& d) { d.timeScale = -2; d.displayMode = 0; }},
      {"one-pixel grid", [](CMEGDrawqv& d) { d.gridX = d.gridY = 1; d.gridStep = 1; d.gridMajor = -1; }},
      {"far name bar", [](CMEGDrawqv& d) { d.nameBarWidth = 1LL << 40; d.nameBarHeight = -(1LL << 40); }},
      {"far baseline", [](CMEGDrawqv& d) { d.baseLineY = 1LL << 50; d.displayMode = 0; }},
      {"far first sample", [](CMEGDrawqv& d) { d.beginSample = 1LL << 62; }},
      {"display mode 7", [](CMEGDrawqv& d) { d.displayMode = 7; }},
  };
  SmallData a(1, 3, 200, [](int, int c, INT64 k) { return static_cast<double>((k * (c + 3)) % 17); });
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CMEGShow2DFaceqv written;
    k.set(*written.getMegDrawqv());
    // Set after the case's own change, so that it is 0 in every archive written here.
    written.getMegDrawqv()->autoColumns = 0;
    const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return written.serialize(ar); });
    testsupport::MessageBoxRecorder boxes;
    CMEGShow2DFaceqv face;
    // These documents are accepted, not refused; the limits checked next must have been applied by
    // the end of the load.
    ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return face.serialize(ar); }), 1);
    EXPECT_GE(face.getDisplayColum(), 1);
    EXPECT_LE(face.getDisplayColum(), 7);
    EXPECT_GE(face.getMegDrawqv()->getOverlayType(), 0);
    EXPECT_LE(face.getMegDrawqv()->getOverlayType(), 2);
    // Pixel positions are limited in both directions, hence the absolute value: the name bar case
    // has 1 << 40 as its width and the negative of it as its height.
    EXPECT_LE(std::llabs(face.getMegDrawqv()->nameBarWidth), CMEGDraw::kFarPixels);
    EXPECT_LE(std::llabs(face.getMegDrawqv()->nameBarHeight), CMEGDraw::kFarPixels);
    EXPECT_LE(std::llabs(face.getMegDrawqv()->baseLineY), CMEGDraw::kFarPixels);
    // The three known modes and then the one that was loaded. The list is built once before the
    // first pass, so the assignment in the body does not change its last entry.
    for (unsigned mode : {0u, 1u, 2u, face.getDisplayMode()}) {
      face.getMegDrawqv()->displayMode = mode;
      Canvas c(200, 120);
      const CRect rect(0, 0, 200, 120);
      face.draw(&c.dc, rect, &a.list);
      face.drawMain(&c.dc, rect, &a.list);
      face.drawSelect(&c.dc, rect, &a.list);
      // The function needs an int to write to. The temporary lives until the end of this
      // statement, and its value is discarded.
      face.getSampleID4Mouse(&c.dc, CPoint(100, 60), rect, *std::make_unique<int>(0));
      face.getMegDrawqv()->isSelectLine(100, rect);
      // Paging comes last in the pass, and since the facade is shared by the loop, any move it
      // makes carries over into the next mode's drawing.
      face.getMegDrawqv()->setDrawNextPage(1);
    }
  }
}

}  // namespace
