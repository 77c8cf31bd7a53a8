// The fixation mark: its three placements drawn on a memory DC, the "FIXPOINTQV" archive
// (hand-built bytes of both versions, round trip, refusals, every truncation) and its dialog.
#include "stimulus/visual/visual_stimulus/FixPoint.h"

#include "stimulus/visual/visual_stimulus/DlgFixPointSetup.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/WndClass.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

namespace {

// Checks the fixation mark by its pixels, its bytes and its dialog. Drawing tests paint on a black
// memory bitmap and search it for the mark's yellow. Archive tests build records by hand from a
// shared seven-field body, so that the stored layout is compared with something other than the
// code that writes it. Dialog tests queue their scripts first and then call setupFixPoint, which
// returns 1 after OK and 0 after Cancel.
struct Picture {
  Picture(int w, int h) : w(w), h(h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    // The bitmap must be selected before the fill, because a new memory DC has only a one-pixel
    // surface to draw on.
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
  }
  // The bounding box of the pixels of colour c, empty when none.
  CRect boxOf(COLORREF c) const {
    // Starts inside out, so the first matching pixel sets all four edges.
    CRect box(w, h, -1, -1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (dc.GetPixel(x, y) == c) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          // Right and bottom are exclusive, as usual for CRect: a single pixel at 30,40 gives the
          // box 30,40,31,41.
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    // Without a match left is still w and right still -1; that becomes the all-zero rectangle,
    // which tests can compare with CRect().
    return box.left > box.right ? CRect() : box;
  }
  int w, h;
  CDC dc;
  CBitmap bitmap;
};

constexpr COLORREF kYellow = RGB(255, 255, 0);

// Writes the seven fields that both archive versions share. Callers put the tag and version in
// front and, for the newer version, the placement behind. Height comes before width in the record,
// and so in the parameters.
Bytes fixBody7(int enabled, COLORREF colour, int h, int w, int x, int y, int shape) {
  Bytes b;
  b.i32(enabled).u32(colour).i32(h).i32(w).i32(x).i32(y).i32(shape);
  return b;
}

}  // namespace

TEST(FixPoint, DefaultsAreAYellowCircleOfTenAtTheScreenCentre) {
  CFixPointqv fix;
  EXPECT_EQ(fix.m_bEnabled, 1);
  // A COLORREF keeps red in its lowest byte, so full red plus full green reads 0x0000FFFF.
  EXPECT_EQ(fix.m_crColor, 0x0000FFFFu);
  EXPECT_EQ(fix.m_nWidth, 10);
  EXPECT_EQ(fix.m_nHeight, 10);
  EXPECT_EQ(fix.m_nShape, 1);
  EXPECT_EQ(fix.m_nPlacement, CFixPoint::kScreenCenter);
}

// Ellipses fill the interior of their rectangle (the outline is the current pen: black here);
// rectangles fill exactly their rectangle.
TEST(FixPoint, PlacementsAndShapes) {
  struct Case {
    const char* name;
    int placement, shape, x, y;
    CRect box;  // where the mark's colour lies
    bool ellipse;
  };
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // Top left corner of a mark of the default size 10: 955,535 on a 1920 x 1080 screen.
  const int sl = (sw - 10) / 2, st = (sh - 10) / 2;
  // The image-centre boxes follow from the 100 x 80 passed to drawFixPoint: (100 - 10) / 2 = 45
  // and (80 - 10) / 2 = 35.
  const Case cases[] = {
      {"user rectangle", 0, 0, 30, 40, CRect(30, 40, 40, 50), false},
      {"user circle", 0, 1, 30, 40, CRect(30, 40, 40, 50), true},
      {"image centre rectangle", 2, 0, 0, 0, CRect(45, 35, 55, 45), false},
      {"image centre circle", 2, 1, 0, 0, CRect(45, 35, 55, 45), true},
      // The screen centre always draws an ellipse.
      {"screen centre, shape 0", 1, 0, 0, 0, CRect(sl, st, sl + 10, st + 10), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At least as large as the screen, or the screen-centre mark would fall outside the bitmap,
    // and never smaller than the 100 x 80 image.
    Picture p(std::max(sw, 100), std::max(sh, 80));
    CFixPointqv fix;
    fix.m_nPlacement = c.placement;
    fix.m_nShape = c.shape;
    fix.m_nX = c.x;
    fix.m_nY = c.y;
    EXPECT_EQ(fix.drawFixPoint(&p.dc, 100, 80), 0);
    const CRect box = p.boxOf(kYellow);
    if (c.ellipse) {
      // Inside the rectangle, the outline one pixel in, and the corners untouched.
      EXPECT_GE(box.left, c.box.left);
      EXPECT_LE(box.right, c.box.right);
      EXPECT_GE(box.top, c.box.top);
      EXPECT_LE(box.bottom, c.box.bottom);
      // The middle pixel proves the ellipse is filled, and the corner pixel below proves it is not
      // a rectangle.
      EXPECT_EQ(p.dc.GetPixel(c.box.left + 5, c.box.top + 5), kYellow);
      EXPECT_NE(p.dc.GetPixel(c.box.left, c.box.top), kYellow);
    } else {
      EXPECT_EQ(box, c.box);
    }
  }
}

TEST(FixPoint, UnknownPlacementDrawsNothingAndImageCentreClipsANarrowImage) {
  Picture p(40, 40);
  CFixPointqv fix;
  // Outside the known placements 0, 1 and 2. This runs first, while the bitmap is still all black.
  fix.m_nPlacement = 7;
  fix.drawFixPoint(&p.dc, 40, 40);
  EXPECT_EQ(p.boxOf(kYellow), CRect());
  fix.m_nPlacement = CFixPoint::kImageCenter;
  fix.m_nShape = 0;
  fix.m_nWidth = 20;
  // The mark is 20 wide on an image 6 wide, so it spans (6 - 20) / 2 = -7 to 13 and loses its part
  // left of 0. Vertically (40 - 10) / 2 = 15 gives 15 to 25.
  EXPECT_EQ(fix.drawFixPointImageCenter(&p.dc, 6, 40), 1);  // left edge -7
  EXPECT_EQ(p.boxOf(kYellow), CRect(0, 15, 13, 25));
}

TEST(FixPointArchive, StoresVersion20070216ByteForByte) {
  CFixPointqv fix;
  fix.m_crColor = RGB(1, 2, 3);
  // A negative coordinate checks that the sign survives storing.
  fix.m_nX = -4;
  fix.m_nPlacement = 2;
  Bytes want;
  want.str("FIXPOINTQV").i32(20070216).append(fixBody7(1, RGB(1, 2, 3), 10, 10, -4, 0, 1)).i32(2);
  int result = 0;
  EXPECT_EQ(storeWith([&](CArchive& ar) { return fix.serialize(ar); }, &result), want.b);
  EXPECT_EQ(result, 1);
}

TEST(FixPointArchive, ReadsBothVersionsAndKeepsThePlacementOfTheOldOne) {
  struct Case {
    int version;
    bool withPlacement;
    int placementAfter;
  };
  // The newer record carries placement 0, which differs from the default 1 and so must have been
  // read. The older record has no such field, and the default stays.
  for (const Case& c : {Case{20070216, true, 0}, Case{20040322, false, 1}}) {
    Bytes b;
    b.str("FIXPOINTQV").i32(c.version).append(fixBody7(0, RGB(9, 8, 7), 4, 6, 11, 12, 0));
    if (c.withPlacement) b.i32(0);
    CFixPointqv fix;
    // Starts nonzero, so the 0 expected below must come from the load: the record was consumed to
    // its last byte.
    ULONGLONG left = 99;
    EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return fix.serialize(ar); }, &left), 1) << c.version;
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(fix.m_bEnabled, 0);
    EXPECT_EQ(fix.m_crColor, RGB(9, 8, 7));
    // Height 4 and width 6 differ, which pins the order of the two fields.
    EXPECT_EQ(fix.m_nHeight, 4);
    EXPECT_EQ(fix.m_nWidth, 6);
    EXPECT_EQ(fix.m_nX, 11);
    EXPECT_EQ(fix.m_nY, 12);
    EXPECT_EQ(fix.m_nShape, 0);
    EXPECT_EQ(fix.m_nPlacement, c.placementAfter) << c.version;
  }
}

TEST(FixPointArchive, RefusesForeignRecordsAndSurvivesEveryTruncation) {
  testsupport::MessageBoxRecorder boxes;
  const Bytes body = fixBody7(0, 5, 4, 6, 11, 12, 0);
  // One record differs in the last letter of the tag, the other is one above the known version;
  // their bodies are valid.
  for (const Bytes& b : {Bytes().str("FIXPOINTQW").i32(20070216).append(body),
                         Bytes().str("FIXPOINTQV").i32(20070217).append(body)}) {
    boxes.clear();
    CFixPointqv fix;
    EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return fix.serialize(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString("CFixPointqv:: wrong file format!"));
    // The refused body holds width 6, so 10 shows that nothing of it was taken over.
    EXPECT_EQ(fix.m_nWidth, 10);
  }
  CFixPointqv source;
  source.m_nWidth = 33;
  // Neither value is a default, so a partial load would show in the checks below.
  source.m_nPlacement = 0;
  const std::vector<BYTE> full = storeWith([&](CArchive& ar) { return source.serialize(ar); });
  // Covers every length from empty to one byte short of the full record.
  for (size_t n = 0; n < full.size(); ++n) {
    CFixPointqv fix;
    EXPECT_EQ(loadWith(Bytes(full).cut(n).b, [&](CArchive& ar) { return fix.serialize(ar); }), 0) << n;
    // The width is complete in the longer cuts and must still be 10. A load therefore may not
    // change the object before the whole record has been read.
    EXPECT_EQ(fix.m_nWidth, 10) << n;
    EXPECT_EQ(fix.m_nPlacement, 1) << n;
  }
  // The uncut record loads, so the failures above are due to the cuts alone.
  CFixPointqv back;
  ASSERT_EQ(loadWith(full, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.m_nWidth, 33);
  EXPECT_EQ(back.m_nPlacement, 0);
}

TEST(DlgFixPointSetup, OpensCentredAndRecentresOnSizeChanges) {
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  CFixPointqv fix;
  fix.m_nShape = 0;
  testsupport::DialogScript script;
  script.then([&](CDialog& dlg) {
    EXPECT_EQ(testsupport::textOf(dlg, IDC_EDIT_FIXPOINT_X), CString::Formatted("%d", (sw - 10) / 2));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_EDIT_FIXPOINT_Y), CString::Formatted("%d", (sh - 10) / 2));
    EXPECT_EQ(testsupport::checkOf(dlg, IDC_RADIO_FIXPOINT_RECT), BST_CHECKED);
    EXPECT_EQ(testsupport::checkOf(dlg, IDC_RADIO_FIXPOINT_SCREEN_CENTER), BST_CHECKED);
    testsupport::typeInto(dlg, IDC_EDIT_FIXPOINT_WIDTH, CString("30"));
    // The new width moves X at once: on a screen 1920 wide it goes from 955 to 945.
    EXPECT_EQ(testsupport::textOf(dlg, IDC_EDIT_FIXPOINT_X), CString::Formatted("%d", (sw - 30) / 2));
    testsupport::clickButton(dlg, IDC_RADIO_FIXPOINT_CIRCLE);
    testsupport::clickButton(dlg, IDOK);
  });
  EXPECT_EQ(fix.setupFixPoint(), 1);
  EXPECT_EQ(script.captions().at(0), CString("Fixing point setup dialog"));
  EXPECT_EQ(fix.m_nWidth, 30);
  EXPECT_EQ(fix.m_nShape, 1);
  // OK stores the computed centre in the mark's own coordinates.
  EXPECT_EQ(fix.m_nX, (sw - 30) / 2);
}

TEST(DlgFixPointSetup, CancelChangesNothingAndColourComesFromTheChooser) {
  CFixPointqv fix;
  testsupport::ColorDialogScript colours;
  colours.choose(RGB(10, 20, 30));
  testsupport::DialogScript script;
  // Two steps for two setupFixPoint calls, used in order: the first cancels, the second accepts.
  script
      .then([&](CDialog& dlg) {
        testsupport::typeInto(dlg, IDC_EDIT_FIXPOINT_HEIGHT, CString("44"));
        testsupport::clickButton(dlg, IDCANCEL);
      })
      .then([&](CDialog& dlg) {
        testsupport::clickButton(dlg, IDC_BUTTON_FIXPOINT_COLOR);
        // Leaves the centred placement before X is typed, so that the 7 is kept as the position.
        testsupport::clickButton(dlg, IDC_RADIO_FIXPOINT_USER_DEFINE);
        testsupport::typeInto(dlg, IDC_EDIT_FIXPOINT_X, CString("7"));
        testsupport::clickButton(dlg, IDOK);
      });
  EXPECT_EQ(fix.setupFixPoint(), 0);
  EXPECT_EQ(fix.m_nHeight, 10);
  EXPECT_EQ(fix.setupFixPoint(), 1);
  // The chooser opens on the mark's current colour, still the default yellow after the cancelled
  // first run.
  EXPECT_EQ(colours.initialColors().at(0), 0x0000FFFFu);
  EXPECT_EQ(fix.m_crColor, RGB(10, 20, 30));
  EXPECT_EQ(fix.m_nPlacement, CFixPoint::kUserDefined);
  EXPECT_EQ(fix.m_nX, 7);
}
