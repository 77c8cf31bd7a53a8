// Display window, grey table kinds, permanent value changes and the text overlays.
#include "display/bio_render/BioAnaDataRnd2D01Pmt.h"

#include "display/bio_render/DlgBioImgInfoSet.h"
#include "display/bio_render/tests/BioRenderFixture.h"

#include <gtest/gtest.h>

#include "testsupport/TestSupport.h"

#include <algorithm>
#include <bit>

using namespace biotest;

namespace {

// An image whose words hold only the values 100 and 1380.
std::unique_ptr<CBioAnaDataqv> twoValues() {
  // Each word keeps its value in the low 24 bits and a mark in the top byte. Column 2 carries mark
  // 0x30 over 1380, so a range scan that failed to strip the mark would report a far larger
  // maximum than the tests expect.
  return makeImage(4, 3, 2, [](int x, int, int) { return x == 2 ? 0x30000000u | 1380u : 100u; });
}

// The bounding box of the pixels that differ from the background inside a region.
CRect inkBox(Canvas& c, CRect region, COLORREF background) {
  // The box starts inside out, so the first differing pixel sets all four edges. When nothing
  // differs it stays inverted, which `inside` rejects; callers use that to prove an area empty.
  CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
  for (int y = region.top; y < region.bottom; ++y)
    for (int x = region.left; x < region.right; ++x)
      if (c.dc.GetPixel(x, y) != background) {
        // Right and bottom are exclusive, hence the + 1 on the next line: a single pixel at (5, 7)
        // gives the box 5, 7, 6, 8.
        box.left = std::min<int>(box.left, x), box.top = std::min<int>(box.top, y);
        box.right = std::max<int>(box.right, x + 1), box.bottom = std::max<int>(box.bottom, y + 1);
      }
  return box;
}

bool inside(const CRect& inner, const CRect& outer) {
  // Touching edges count as inside. The last condition turns down a box without width, so a true
  // result also proves that something was drawn.
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom && inner.left < inner.right;
}

}  // namespace

TEST(BioAnaDataRnd2DPmt, DataRangeAndFocus) {
  auto image = twoValues();
  auto r = makeRenderer(image.get());
  ASSERT_EQ(r->checkDataRange(), 1);
  EXPECT_EQ(image->dataMin, 100);
  EXPECT_EQ(image->dataMax, 1380);
  EXPECT_EQ(image->displayMin, 106);  // truncate(1280 / 256 + 101)
  EXPECT_EQ(image->displayMax, 1379);
  // These values differ from the defaults, so the checks below can only pass if the call really
  // resets both.
  image->level = 7, image->gain = 9;
  ASSERT_EQ(r->setDefaultDisplayPmt(), 1);
  EXPECT_EQ(image->level, -30);
  EXPECT_DOUBLE_EQ(image->gain, 3.0);
  EXPECT_EQ(r->lowCutFlag, 1);
  EXPECT_EQ(r->showFocusScale, 0);
  // The renderer only borrows the image, which the test's own pointer still holds. Without one,
  // each of these operations has to report 0 instead of reading through the null pointer.
  r->bioImage = nullptr;
  EXPECT_EQ(r->checkDataRange(), 0);
  EXPECT_EQ(r->autoFocusView(), 0);
  EXPECT_EQ(r->setDefaultDisplayPmt(), 0);
  EXPECT_EQ(r->increaseDisplayPointer(1), 0);
}

TEST(BioAnaDataRnd2DPmt, WindowOperationsClamp) {
  auto image = twoValues();
  auto r = makeRenderer(image.get());
  // The limits found in the voxels are replaced by 0 and 1000, giving the clamping cases below
  // round bounds.
  image->dataMin = 0, image->dataMax = 1000;
  // Each case starts from the window 100 to 200, with centre 150 and width 100. An odd change is
  // split unevenly: +5 moves the low edge by 2 and the high edge by 3. Moving by +850 gives 950 to
  // 1050, cut to 1000, so the window narrows at the border instead of sliding back. A centre of
  // 5000 is first held at 1000, with the same result. A negative width collapses to the centre,
  // and swapped limits collapse onto the smaller value.
  struct Case {
    const char* name;
    std::function<int(CBioAnaDataRnd2D01Pmt&)> op;
    INT64 low, high;
  } cases[] = {
      {"range +5", [](auto& p) { return p.increaseDisplayRange(5); }, 98, 203},
      {"range -5", [](auto& p) { return p.increaseDisplayRange(-5); }, 102, 197},
      {"pointer +850", [](auto& p) { return p.increaseDisplayPointer(850); }, 950, 1000},
      {"pointer -150", [](auto& p) { return p.increaseDisplayPointer(-150); }, 0, 50},
      {"centre 500", [](auto& p) { return p.setNewDisplayPointer(500); }, 450, 550},
      {"centre 5000", [](auto& p) { return p.setNewDisplayPointer(5000); }, 950, 1000},
      {"range -7", [](auto& p) { return p.setNewDisplayRange(-7); }, 150, 150},
      {"range huge", [](auto& p) { return p.setNewDisplayRange(33554432); }, 0, 1000},
      {"range 31", [](auto& p) { return p.setNewDisplayRange(31); }, 135, 166},
      {"limits swapped", [](auto& p) { return p.setShowGrayLimits(700, 20); }, 20, 20},
      {"limits wide", [](auto& p) { return p.setShowGrayLimits(-50, 5000); }, 0, 1000},
  };
  for (const Case& c : cases) {
    // The window is put back before each case, so the cases don't build on one another and can be
    // reordered, except that the check after the loop relies on the last one.
    image->displayMin = 100, image->displayMax = 200;
    EXPECT_EQ(c.op(*r), 1) << c.name;
    EXPECT_EQ(image->displayMin, c.low) << c.name;
    EXPECT_EQ(image->displayMax, c.high) << c.name;
  }
  int lo, hi;
  // Reads back what the last case of the loop left in the image.
  EXPECT_EQ(r->getShowGrayLimits(lo, hi), 1);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1000);
}

TEST(BioAnaDataRnd2DPmt, BrightnessContrastAndTableKinds) {
  auto image = twoValues();
  auto r = makeRenderer(image.get());
  image->level = 0;
  // The level is held within -2047 to 2047: 0 + 5000 stops at the top, and 2047 - 9000 stops at
  // the bottom.
  EXPECT_EQ(r->increaseDisplayBrightness(5000), 1);
  EXPECT_EQ(image->level, 2047);
  EXPECT_EQ(r->increaseDisplayBrightness(-9000), 1);
  EXPECT_EQ(image->level, -2047);
  // The expected gains are whole numbers from 1 to 400. A fraction is dropped before the step is
  // added: 7.5 - 2 gives 5, and 0.5 + 1 gives 1 rather than 1.5. 400 + 1 stays at 400, and 0.25 -
  // 10 is raised to 1.
  for (auto [from, step, to] : {std::tuple{3.0, 1, 4.0}, {0.5, 1, 1.0}, {400.0, 1, 400.0}, {0.25, -10, 1.0},
                                {7.5, -2, 5.0}}) {
    image->gain = from;
    EXPECT_EQ(r->increaseContrast2D_unit(step), 1);
    EXPECT_DOUBLE_EQ(image->gain, to) << from << " " << step;
  }
  // Choosing a table kind also resets level and gain. Kind 2 gets the neutral pair 0 and 1.0, the
  // other four get -30 and 3.0, and the low cut is switched on again for all five.
  for (auto [kind, level, gain] : {std::tuple{0u, -30, 3.0}, {1u, -30, 3.0}, {2u, 0, 1.0}, {3u, -30, 3.0},
                                   {4u, -30, 3.0}}) {
    image->level = 5, image->gain = 5;
    r->lowCutFlag = 0;
    EXPECT_EQ(r->setShowFocusScale(kind), 1);
    EXPECT_EQ(image->level, level);
    EXPECT_DOUBLE_EQ(image->gain, gain);
    EXPECT_EQ(r->lowCutFlag, 1);
    EXPECT_EQ(r->getShowFocusScale(), kind);
  }
  image->level = 5;
  EXPECT_EQ(r->setShowFocusScale(6), 1);  // other kinds change nothing
  // Kind 4 is left over from the last pass of the loop, so the unknown kind 6 was not stored even
  // though the call returned 1.
  EXPECT_EQ(r->getShowFocusScale(), 4u);
  EXPECT_EQ(image->level, 5);
  float h = 0, v = 0;
  // Three different spacings reveal a mixed-up axis: the sagittal plane runs along z horizontally
  // (3) and along y vertically (2).
  image->spaceX = 0.5, image->spaceY = 2, image->spaceZ = 3;
  r->currentViewPlane = kPlaneSagittal;
  EXPECT_EQ(r->getViewPlaneSpace(h, v), 1);
  EXPECT_FLOAT_EQ(h, 3);
  EXPECT_FLOAT_EQ(v, 2);
  r->currentViewPlane = 3;
  EXPECT_EQ(r->getViewPlaneSpace(h, v), 0);
  EXPECT_EQ(r->set3PlaneZoom(2.5f), 1);
  EXPECT_DOUBLE_EQ(r->zoomAxial, 2.5);
}

TEST(BioAnaDataRnd2DPmt, VisibleIndexRanges) {
  // Bright words at x 1..3, y 2, z 0..1 of a 5 x 4 x 3 image.
  auto image = makeImage(5, 4, 3, [](int x, int y, int z) { return x >= 1 && x <= 3 && y == 2 && z <= 1 ? 0xFF000500u : 10u; });
  auto r = makeRenderer(image.get());
  image->displayMin = 100;
  // No valid index is -1, so an output the call failed to write would show up.
  int lo = -1, hi = -1;
  ASSERT_EQ(r->getVisibleIndexX(&lo, &hi), 1);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 3);
  ASSERT_EQ(r->getVisibleIndexY(&lo, &hi), 1);
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 2);
  ASSERT_EQ(r->getVisibleIndexZ(&lo, &hi), 1);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1);
  // The bright words hold 0x500, that is 1280, under the mark byte 0xFF. Compared as whole words
  // they would still exceed 5000, so this also checks that the mark is left out of the comparison.
  image->displayMin = 5000;  // nothing above the window
  ASSERT_EQ(r->getVisibleIndexY(&lo, &hi), 1);
  // A low index above the high one is the empty result. The return value is still 1, so a caller
  // has to compare the two indices to learn that nothing was visible.
  EXPECT_EQ(lo, 4);
  EXPECT_EQ(hi, 0);
  ASSERT_EQ(r->getVisibleIndexX(&lo, &hi), 1);
  EXPECT_EQ(lo, 4);
  r->bioImage = nullptr;
  EXPECT_EQ(r->getVisibleIndexZ(&lo, &hi), 0);
}

TEST(BioAnaDataRnd2DPmt, PermanentShiftAndZoom) {
  // The three words cover a small value (16) with a mark, a value 15 below the 24-bit maximum
  // without one, and a middle value (100) with another mark.
  auto image = makeImage(3, 1, 1, [](int x, int, int) { return x == 0 ? 0x20000010u : x == 1 ? 0xFFFFF0u : 0x10000064u; });
  auto r = makeRenderer(image.get());
  // The coronal pixels have to exist before the shift; otherwise the null check further down would
  // pass without proving that the shift discards them.
  ASSERT_EQ(r->prepare2DisplayCoronal(-1), 1);
  Messages messages;
  // Each question takes its answer from this list. After a No the call returns 0 and the voxels
  // stay untouched.
  messages.answers = {IDNO};
  EXPECT_EQ(r->imageVoxelShift(50), 0);
  EXPECT_EQ(image->get3DPtData()[0], 0x20000010u);
  messages.answers = {IDYES};
  EXPECT_EQ(r->imageVoxelShift(50), 1);
  EXPECT_EQ(image->get3DPtData()[0], 0x20000010u + 50);  // mark byte kept
  // 0xFFFFF0 + 50 would carry into the mark byte, so the value stops at the largest 24-bit number.
  EXPECT_EQ(image->get3DPtData()[1], 0xFFFFFFu);          // saturated
  EXPECT_EQ(r->voxelShift, 50);
  EXPECT_EQ(r->coronalPixels, nullptr);  // the plane showed the old values
  ASSERT_EQ(messages.texts.size(), 2u);
  EXPECT_EQ(messages.texts[1], CString("Do you like to permanently shift?"));
  EXPECT_EQ(r->imageVoxelShift(50), 0);  // the same shift again: not even asked
  EXPECT_EQ(r->imageVoxelShift(0), 0);
  EXPECT_EQ(messages.texts.size(), 2u);
  messages.answers = {IDYES};
  // The shift is counted from the original values, so going from 50 to -100 applies -150. The
  // first word holds 16 + 50 = 66 and is held at 0 instead of borrowing from its mark; the third
  // comes out at exactly 0.
  EXPECT_EQ(r->imageVoxelShift(-100), 1);  // relative to the last shift: -150
  EXPECT_EQ(image->get3DPtData()[0], 0x20000000u);
  EXPECT_EQ(image->get3DPtData()[2], 0x10000000u | (100 + 50 - 150));

  messages.answers = {IDYES};
  // The shifts left this value at 0, which no factor can change, so it is set to 16 again. A zoom
  // of 2.5 then gives 40, or 0x28.
  image->get3DPtData()[0] = 0x20000010u;
  EXPECT_EQ(r->imageVoxelZoom(2.5), 1);
  EXPECT_EQ(image->get3DPtData()[0], 0x20000028u);
  EXPECT_EQ(messages.texts.back(), CString("Do you like to permanently zoom?"));
  messages.answers = {IDYES};
  // The factor is relative to the last zoom as well: 5.0 after 2.5 multiplies by 2, taking 40 to
  // 80, or 0x50.
  EXPECT_EQ(r->imageVoxelZoom(5.0), 1);  // relative: twice the last
  EXPECT_EQ(image->get3DPtData()[0], 0x20000050u);
  // Repeating the last factor is turned down, and so is a factor of 0, which would wipe out every
  // value.
  EXPECT_EQ(r->imageVoxelZoom(5.0), 0);
  EXPECT_EQ(r->imageVoxelZoom(0), 0);
}

TEST(BioAnaDataRnd2DPmt, FillFullRange) {
  // With a single value everywhere, minimum and maximum coincide and there is no range to stretch.
  // The call reports this and gives up before asking anything.
  auto flat = makeImage(2, 2, 1, [](int, int, int) { return 77u; });
  auto r = makeRenderer(flat.get());
  Messages messages;
  EXPECT_EQ(r->imageVoxelFillFull(), 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], CString("Data range error!"));
  auto image = makeImage(2, 1, 1, [](int x, int, int) { return x ? 0x100u : 0u; });
  r->bioImage = image.get();
  messages.answers = {IDYES};
  EXPECT_EQ(r->imageVoxelFillFull(), 1);
  // The range 0 to 0x100 is spread over the full 24 bits, so its top value lands on 0xFFFFFF.
  EXPECT_EQ(image->get3DPtData()[1], 0xFFFFFFu);
}

TEST(BioAnaDataRnd2DPmt, Toggles) {
  CBioAnaDataRnd2D01Pmt r;
  // Orientation and spin start switched on, and their toggles return the new state.
  EXPECT_EQ(r.toggleShowImgOrnt(), 0);
  EXPECT_EQ(r.toggleShowImgOrnt(), 1);
  EXPECT_EQ(r.toggleShowImgSpin(), 0);
  // This toggle returns 1 in both directions, so the state has to be read from `showSubjectInfo`.
  // The setter below stores a number such as 3 unchanged rather than reducing it to 0 or 1.
  EXPECT_EQ(r.toggleShowSubjectInfo(), 1);
  EXPECT_EQ(r.showSubjectInfo, 1);
  EXPECT_EQ(r.toggleShowSubjectInfo(), 1);
  EXPECT_EQ(r.showSubjectInfo, 0);
  EXPECT_EQ(r.setShowSubjectInfo(3), 1);
  EXPECT_EQ(r.showSubjectInfo, 3);
}

TEST(BioAnaDataRnd2DPmt, OrientationLettersByBoundingBox) {
  // The two drawing paths agree on plane 10 only. Between them plane 11 swaps left and right, and
  // plane 12 swaps top and bottom.
  struct Case {
    int plane;
    bool direct3D;
    const char *right, *left, *top, *bottom;
  } cases[] = {
      {10, true, "L", "R", "H", "F"}, {11, true, "P", "A", "H", "F"}, {12, true, "L", "R", "P", "A"},
      {10, false, "L", "R", "H", "F"}, {11, false, "A", "P", "H", "F"}, {12, false, "L", "R", "A", "P"},
  };
  // The plane is offset from the canvas corner and smaller than the canvas, so a letter placed
  // without the offset falls outside its cell.
  const CRect plane(20, 10, 220, 170);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plane);
    CBioAnaDataRnd2D01Pmt r;
    r.orientationTextColor = RGB(255, 255, 0);
    Canvas canvas(240, 190, RGB(0, 0, 0));
    const COLORREF before = canvas.dc.GetTextColor();
    const int result = c.direct3D ? r.drawImgOrientationDirect3D(canvas.dc.GetSafeHdc(), plane.left, plane.top,
                                                                 plane.Width(), plane.Height(), false, c.plane)
                                  : r.drawImgOrientationOpenGL(canvas.dc.GetSafeHdc(), plane.left, plane.top,
                                                               plane.Width(), plane.Height(), false, c.plane);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(canvas.dc.GetTextColor(), before);
    // Each letter inside its own text cell, and nothing else drawn.
    CFont* old = canvas.dc.SelectObject(&r.orientationFont);
    // Measures with whichever font is selected at the moment of the call, so it may only be used
    // while the orientation font is selected.
    const auto cell = [&](const char* s, int x, int y) {
      const CSize e = canvas.dc.GetTextExtent(CString(s));
      return CRect(x, y, x + e.cx, y + e.cy);
    };
    const CSize er = canvas.dc.GetTextExtent(CString(c.right)), el = canvas.dc.GetTextExtent(CString(c.left));
    const CSize et = canvas.dc.GetTextExtent(CString(c.top));
    // Centres a letter by its own extent: in a plane 160 high starting at 10, a letter 16 high
    // begins at (160 - 16) * 0.5 + 10 = 82. The bottom letter shares the x position computed from
    // the top one.
    const int midY = static_cast<int>((plane.Height() - el.cy) * 0.5 + plane.top);
    const int midX = static_cast<int>((plane.Width() - et.cx) * 0.5 + plane.left);
    const CRect cells[] = {cell(c.left, plane.left, midY), cell(c.right, plane.right - er.cx, midY),
                           cell(c.top, midX, plane.top), cell(c.bottom, midX, plane.bottom - et.cy)};
    canvas.dc.SelectObject(old);
    for (const CRect& k : cells) {
      const CRect ink = inkBox(canvas, k, RGB(0, 0, 0));
      EXPECT_TRUE(inside(ink, k)) << ink.left << "," << ink.top << " " << ink.right << "," << ink.bottom;
    }
    EXPECT_GT(rendtest::countColour(canvas, 240, 190, RGB(255, 255, 0)), 0);  // in the chosen colour
    // The same letters written one by one in their cells give the same picture.
    Canvas reference(240, 190, RGB(0, 0, 0));
    CFont* keep = reference.dc.SelectObject(&r.orientationFont);
    reference.dc.SetTextColor(RGB(255, 255, 0));
    reference.dc.SetBkColor(RGB(0, 0, 0));
    // The order has to match `cells`: left, right, top, bottom.
    const char* letters[] = {c.left, c.right, c.top, c.bottom};
    for (int n = 0; n < 4; ++n) reference.dc.TextOut(cells[n].left, cells[n].top, CString(letters[n]));
    reference.dc.SelectObject(keep);
    // Differences are counted and checked once, so a mismatch gives one failure instead of one for
    // each pixel.
    int differ = 0;
    for (int y = 0; y < 190; ++y)
      for (int x = 0; x < 240; ++x) differ += canvas.dc.GetPixel(x, y) != reference.dc.GetPixel(x, y);
    EXPECT_EQ(differ, 0);
    const CRect middle(plane.left + 30, plane.top + 30, plane.right - 30, plane.bottom - 30);
    // An inverted box is expected here, meaning that no letter reaches the middle of the plane.
    EXPECT_FALSE(inside(inkBox(canvas, middle, RGB(0, 0, 0)), middle));
  }
  CBioAnaDataRnd2D01Pmt r;
  r.showOrientation = false;
  Canvas canvas(40, 40, RGB(0, 0, 0));
  EXPECT_EQ(r.drawImgOrientationDirect3D(canvas.dc.GetSafeHdc(), 0, 0, 40, 40, false, 10), 0);
  // All 40 x 40 = 1600 pixels keep the background colour, so nothing was drawn while the overlay
  // was off.
  EXPECT_EQ(rendtest::countColour(canvas, 40, 40, RGB(0, 0, 0)), 1600);
}

TEST(BioAnaDataRnd2DPmt, SliceHint) {
  auto image = makeImage(3, 4, 5, [](int, int, int) { return 0u; });
  image->planeZ = 4;
  auto r = makeRenderer(image.get());
  Canvas canvas(400, 60, RGB(0, 0, 0));
  ASSERT_EQ(r->drawImgSpinInfo(canvas.dc.GetSafeHdc(), 10, 20, kPlaneCoronal), 1);
  CFont* old = canvas.dc.SelectObject(&r->orientationFont);
  const CSize e = canvas.dc.GetTextExtent(CString("Slice:4  Up->Back; Down->Frontal"));
  canvas.dc.SelectObject(old);
  const CRect ink = inkBox(canvas, CRect(0, 0, 400, 60), RGB(0, 0, 0));
  EXPECT_TRUE(inside(ink, CRect(10, 20, 10 + e.cx, 20 + e.cy)));
  EXPECT_GT(ink.Width(), e.cx / 2);  // the whole text, not a letter
  // Each plane's hint is its own text: the same text written alone gives the same picture.
  image->planeX = 2, image->planeY = 3;
  // The indices 2, 3 and 4 show which one each hint reads: coronal takes planeZ, sagittal planeX
  // and axial planeY. An unknown plane such as 13 still counts as drawn and returns 1, with its
  // own text.
  const std::pair<int, const char*> hints[] = {{kPlaneCoronal, "Slice:4  Up->Back; Down->Frontal"},
                                               {kPlaneSagittal, "Slice:2 Up->Left; Down->Right"},
                                               {kPlaneAxial, "Slice:3 Up->Top; Down->Bottom"},
                                               {13, "Wrong plane"}};
  for (auto [plane, text] : hints) {
    Canvas drawn(400, 60, RGB(0, 0, 0)), alone(400, 60, RGB(0, 0, 0));
    ASSERT_EQ(r->drawImgSpinInfo(drawn.dc.GetSafeHdc(), 10, 20, plane), 1);
    CFont* keep = alone.dc.SelectObject(&r->orientationFont);
    alone.dc.SetTextColor(RGB(255, 255, 255));
    alone.dc.SetBkColor(RGB(0, 0, 0));
    alone.dc.TextOut(10, 20, CString(text));
    alone.dc.SelectObject(keep);
    int differ = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 400; ++x) differ += drawn.dc.GetPixel(x, y) != alone.dc.GetPixel(x, y);
    EXPECT_EQ(differ, 0) << text;
  }
  r->showSpinInfo = false;
  EXPECT_EQ(r->drawImgSpinInfo(canvas.dc.GetSafeHdc(), 10, 20, kPlaneCoronal), 0);
}

TEST(BioAnaDataRnd2DPmt, ConfiguredInformationText) {
  auto image = makeImage(3, 4, 5, [](int, int, int) { return 0u; }, 0.5, 0.25, 2.0);
  image->texts7[0] = CString("Doe^Jane");
  image->texts7[2] = CString("F");
  image->texts28[23] = CString("TR 2000");
  // This field is an integer that carries the bit pattern of a double. An ordinary conversion
  // would store 61, which read back as a double is practically 0. The thickness on the next line
  // is stored the same way.
  image->value7 = std::bit_cast<INT64>(61.5);
  image->values13[0] = std::bit_cast<INT64>(1.25);
  auto r = makeRenderer(image.get());
  Canvas canvas(300, 200, RGB(0, 0, 0));
  EXPECT_EQ(r->drawTextInfoX(canvas.dc.GetSafeHdc(), 0, 0, 300, 200), 0);  // off: no layout made
  EXPECT_EQ(r->infoLayoutDlg, nullptr);
  r->setShowSubjectInfo(1);
  ASSERT_EQ(r->drawTextInfoX(canvas.dc.GetSafeHdc(), 20, 10, 260, 180), 1);
  ASSERT_NE(r->infoLayoutDlg, nullptr);
  const CDlgBioImgInfoSet& layout = *r->infoLayoutDlg;
  // Entries of `texts7` that were not set above produce no item, so the weight follows directly
  // after the two texts.
  ASSERT_EQ(layout.listTopLeft.itemTexts.GetSize(), 3);
  EXPECT_EQ(layout.listTopLeft.itemTexts[0], CString("Doe^Jane"));
  EXPECT_EQ(layout.listTopLeft.itemTexts[1], CString("F"));
  EXPECT_EQ(layout.listTopLeft.itemTexts[2], CString("Weight:61.500"));
  ASSERT_EQ(layout.listBottomLeft.itemTexts.GetSize(), 3);
  EXPECT_EQ(layout.listBottomLeft.itemTexts[0], CString("W:3 H:4 D:5"));
  EXPECT_EQ(layout.listBottomLeft.itemTexts[1], CString("Thickness:1.250"));
  EXPECT_EQ(layout.listBottomLeft.itemTexts[2], CString("Space:0.500\\0.250\\2.000"));
  ASSERT_EQ(layout.listBottomRight.itemTexts.GetSize(), 1);
  EXPECT_EQ(layout.listBottomRight.itemTexts[0], CString("TR 2000"));
  EXPECT_EQ(layout.listTopRight.itemTexts.GetSize(), 0);

  // Top-left texts downwards from the top; bottom-left upwards from two lines above the bottom;
  // bottom-right right-aligned.
  CFont* old = canvas.dc.SelectObject(r->infoFont);
  // The positions below are multiples of this line height, so it has to be measured with the same
  // font the overlay uses.
  const int h = canvas.dc.GetTextExtent(CString("Doe^Jane")).cy;
  const CSize tr = canvas.dc.GetTextExtent(CString("TR 2000"));
  canvas.dc.SelectObject(old);
  const CRect topLeft = inkBox(canvas, CRect(0, 0, 150, 10 + 3 * h), RGB(0, 0, 0));
  EXPECT_TRUE(inside(topLeft, CRect(20, 10, 150, 10 + 3 * h)));
  EXPECT_LT(topLeft.top, 10 + h);
  const CRect bottomLeft = inkBox(canvas, CRect(0, 100, 150, 200), RGB(0, 0, 0));
  // The text area ends at 10 + 180 = 190. Three lines drawn upwards, the lowest starting two line
  // heights above that edge, fill 190 - 4h to 190 - h.
  EXPECT_TRUE(inside(bottomLeft, CRect(20, 190 - 4 * h, 150, 190 - h)));
  const CRect bottomRight = inkBox(canvas, CRect(220, 100, 300, 200), RGB(0, 0, 0));
  // The right edge of the area is 20 + 260 = 280, and the text starts its own width to the left of
  // it.
  EXPECT_TRUE(inside(bottomRight, CRect(280 - tr.cx, 190 - 2 * h, 280, 190 - h)))
      << bottomRight.left << "," << bottomRight.top << " " << bottomRight.right << "," << bottomRight.bottom << " h " << h << " w " << tr.cx;
  // Allows a few pixels for the blank margin of the last glyph while still ruling out left-aligned
  // text.
  EXPECT_GT(bottomRight.right, 280 - 4);
  // Later drawings use the lists as they are.
  image->texts7[0] = CString("Other");
  ASSERT_EQ(r->drawTextInfoX(canvas.dc.GetSafeHdc(), 20, 10, 260, 180), 1);
  // The lists were filled by the first drawing and are not refreshed by later ones, so a changed
  // image text does not appear by drawing again.
  EXPECT_EQ(r->infoLayoutDlg->listTopLeft.itemTexts[0], CString("Doe^Jane"));
}

TEST(BioAnaDataRnd2DPmt, FixedInformationLayout) {
  auto image = makeImage(3, 4, 5, [](int, int, int) { return 0u; });
  auto r = makeRenderer(image.get());
  Canvas canvas(300, 200, RGB(0, 0, 0));
  // A null device context is turned down before any drawing, as is a missing image at the end of
  // the test.
  EXPECT_EQ(r->drawTextInfo(nullptr, 0, 0, 300, 200, false, 10), 0);
  ASSERT_EQ(r->drawTextInfo(canvas.dc.GetSafeHdc(), 0, 0, 300, 200, false, 10), 1);
  // The bottom-left lines (zoom, size, slice, ...) and the red orientation letters.
  EXPECT_TRUE(inside(inkBox(canvas, CRect(0, 100, 150, 200), RGB(0, 0, 0)), CRect(0, 100, 150, 200)));
  EXPECT_GT(rendtest::countColour(canvas, 300, 200, RGB(255, 0, 0)), 0);
  r->bioImage = nullptr;
  EXPECT_EQ(r->drawTextInfo(canvas.dc.GetSafeHdc(), 0, 0, 300, 200, false, 10), 0);
}

TEST(BioAnaDataRnd2DPmt, FontSetupTakesTheChoiceOnlyOnOk) {
  CBioAnaDataRnd2D01Pmt r;
  LOGFONT times = r.infoLogFont;
  times.lfHeight = -16;
  const char16_t face[] = u"Times New Roman";
  // The whole name is cleared first because only the 15 letters are copied, without their
  // terminator; the zeros left behind end the string.
  std::fill(std::begin(times.lfFaceName), std::end(times.lfFaceName), u'\0');
  std::copy(face, face + 15, times.lfFaceName);
  // The scripted answers are used in order, one for each dialog opened: the information font
  // first, then two attempts at the orientation font.
  testsupport::FontDialogScript script;
  script.choose(times, RGB(0, 0, 255));
  script.cancel();
  script.choose(times, RGB(0, 255, 0));
  CFont* before = r.infoFont;
  ASSERT_TRUE(r.setupTextFont());
  // The dialog opens with the font and colour in use, here Arial in white, so the user starts from
  // the present choice.
  EXPECT_EQ(CString(script.initialFonts()[0].lfFaceName), CString("Arial"));
  EXPECT_EQ(script.initialColors()[0], 0xFFFFFFu);
  EXPECT_EQ(r.infoTextColor, RGB(0, 0, 255));
  // The size is in tenths of a point: 16 pixels at 96 dots per inch are 12 points, stored as 120.
  EXPECT_EQ(r.infoFontSize, 120);
  EXPECT_EQ(CString(r.infoLogFont.lfFaceName), CString("Times New Roman"));
  EXPECT_NE(r.infoFont, before);
  LOGFONT made{};
  r.infoFont->GetLogFont(&made);
  EXPECT_EQ(made.lfHeight, -16);
  // Cancelled: the orientation font and colour stay.
  EXPECT_FALSE(r.setupTextImgOrntFont());
  EXPECT_EQ(r.orientationTextColor, 0xFFFFFFu);
  ASSERT_TRUE(r.setupTextImgOrntFont());
  EXPECT_EQ(r.orientationTextColor, RGB(0, 255, 0));
  r.orientationFont.GetLogFont(&made);
  EXPECT_EQ(CString(made.lfFaceName), CString("Times New Roman"));
}
