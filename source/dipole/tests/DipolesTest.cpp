/*
 * Tests a single dipole apart from its set: defaults, colour, orientation, position helpers, raw
 * backups, copying and drawing on slices. Fields are written directly and a method is then called
 * on them, so derived values such as colourRGB are seen to change through that call. The drawing
 * tests paint one square on a black memory picture and read pixels back to find its place, size
 * and colour.
 */
#include "source/dipole/Dipoles.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using testsupport::Bytes;

namespace {

// Top-left pixel that is not black in a picture of w x h, or (-1, -1).
CPoint firstPainted(CDC& dc, int w, int h) {
  // Rows are searched from the top and each row from the left, so for one upright square the first
  // hit is its top-left corner.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((dc.GetPixel(x, y) & 0xFFFFFF) != 0) return CPoint(x, y);
  return CPoint(-1, -1);
}

// A black square canvas in memory. The bitmap is selected before the fill, because the fill goes
// to whatever bitmap the device context holds, and it is kept as a member so that it lives as long
// as the drawing does.
struct Picture {
  explicit Picture(int size) : size(size) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, size, size);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, size, size, RGB(0, 0, 0));
  }
  CPoint painted() { return firstPainted(dc, size, size); }
  int size;
  CDC dc;
  CBitmap bitmap;
};

}  // namespace

TEST(Dipoles, DefaultsAreThoseOfANewFitResult) {
  CDipolesqv d;
  EXPECT_EQ(d.number, 0);
  EXPECT_EQ(d.listItemId, -1);
  // A COLORREF holds blue, green and red from high byte to low, so this is full red with full
  // green: yellow.
  EXPECT_EQ(d.colour, 0x0000FFFFu);
  EXPECT_EQ(d.label, "Non");
  EXPECT_DOUBLE_EQ(d.fitError, 0.2);
  EXPECT_DOUBLE_EQ(d.position[0], 100.0);
  EXPECT_DOUBLE_EQ(d.orientation[2], 1.0);
  EXPECT_EQ(d.dimensions[0], 128);
  // Radius 0 marks that no raw backup has been taken yet.
  EXPECT_EQ(d.rawPosition.radius, 0.0);
  EXPECT_EQ(d.rawOrientation.radius, 0.0);
}

// A full byte is full intensity: white must come out as 1.0, not 255/256.
TEST(Dipoles, ColourFractionsAreBytesOver255) {
  // The last case gives exact fifths: 51 / 255 = 0.2, 102 / 255 = 0.4 and 204 / 255 = 0.8.
  struct Case {
    COLORREF colour;
    float r, g, b;
  } cases[] = {
      {0x00FFFFFF, 1.0f, 1.0f, 1.0f},
      {0x00000000, 0.0f, 0.0f, 0.0f},
      {RGB(255, 0, 0), 1.0f, 0.0f, 0.0f},
      {RGB(51, 102, 204), 0.2f, 0.4f, 0.8f},
  };
  for (const Case& c : cases) {
    CDipolesqv d;
    d.colour = c.colour;
    // Assigning colour leaves the fractions in colourRGB as they were; this call brings them into
    // line.
    d.updateColourRGB();
    EXPECT_FLOAT_EQ(d.colourRGB[0], c.r);
    EXPECT_FLOAT_EQ(d.colourRGB[1], c.g);
    EXPECT_FLOAT_EQ(d.colourRGB[2], c.b);
  }
}

TEST(Dipoles, SetColorTakesTheChosenColourAndIgnoresCancel) {
  testsupport::ColorDialogScript colours;
  colours.choose(RGB(0, 255, 0));
  colours.cancel();
  CDipolesqv d;
  EXPECT_EQ(d.setColor(), 1);
  EXPECT_EQ(d.colour, RGB(0, 255, 0));
  EXPECT_FLOAT_EQ(d.colourRGB[0], 0.0f);
  EXPECT_FLOAT_EQ(d.colourRGB[1], 1.0f);
  // Cancelling also returns 1, so the result does not tell whether a colour was chosen.
  EXPECT_EQ(d.setColor(), 1);
  EXPECT_EQ(d.colour, RGB(0, 255, 0));
}

TEST(Dipoles, NormaliseOrientation) {
  CDipolesqv d;
  d.setDipoleOrientation(3, 0, 4);
  // The vector (3, 0, 4) has length 5, giving 0.6 and 0.8. The result is 0 here and for the zero
  // vector alike.
  EXPECT_EQ(d.normalizeOrientation1(), 0);
  EXPECT_NEAR(d.orientation[0], 0.6, 1e-7);
  EXPECT_NEAR(d.orientation[1], 0.0, 1e-7);
  EXPECT_NEAR(d.orientation[2], 0.8, 1e-7);
  // A zero vector has no direction. It must stay zero, since dividing by its length would give
  // values that are not numbers.
  d.setDipoleOrientation(0, 0, 0);
  EXPECT_EQ(d.normalizeOrientation1(), 0);
  EXPECT_EQ(d.orientation[0], 0.0);
  EXPECT_EQ(d.orientation[2], 0.0);
}

TEST(Dipoles, LocationHelpers) {
  CDipolesqv d;
  d.position[0] = -200, d.position[1] = 5, d.position[2] = 3;
  EXPECT_FLOAT_EQ(d.getMaxDipoleRange(), 5.0f);  // signed, not the absolute largest
  // Scales the position in place by the given factor, so (-200, 5, 3) becomes (-2000, 50, 30),
  // which the subtraction below brings to zero.
  d.positionCM2MM(10);
  EXPECT_DOUBLE_EQ(d.position[0], -2000);
  d.minusDipoleLocational(-2000, 50, 30);
  EXPECT_DOUBLE_EQ(d.position[0], 0);
  EXPECT_DOUBLE_EQ(d.position[1], 0);
  EXPECT_DOUBLE_EQ(d.position[2], 0);
}

TEST(Dipoles, BackupKeepsTheFirstPositionAndOrientation) {
  CDipolesqv d;
  d.position[0] = 1, d.orientation[0] = 0.5;
  d.backUpLocationRotationRaw();
  d.position[0] = 9, d.orientation[0] = 0.9;
  // The first backup set the radius to 1, and that mark makes this second call keep the old
  // values.
  d.backUpLocationRotationRaw();
  EXPECT_EQ(d.rawPosition.centreX, 1);
  EXPECT_EQ(d.rawPosition.radius, 1.0);
  EXPECT_EQ(d.rawOrientation.centreX, 0.5);
  EXPECT_EQ(d.rawOrientation.radius, 1.0);
}

TEST(Dipoles, AssignmentCopiesFitFieldsButKeepsSelectionAndBackups) {
  CDipolesqv a, b;
  a.position[1] = 7, a.label = "A", a.latency = 12, a.colour = 5, a.number = 3, a.fitError = 4;
  a.selected = true, a.spareInt = 9, a.dimensions[0] = 7, a.importValues[0] = 2;
  b.rawPosition.radius = 1.0, b.rawPosition.centreX = 42;
  // Assignment copies part of the dipole: selection, spareInt, dimensions, importValues and the
  // target's own raw backup stay. Exchanging it for copy construction, which takes all of these,
  // would change what callers get.
  b = a;
  EXPECT_EQ(b.position[1], 7);
  EXPECT_EQ(b.label, "A");
  EXPECT_EQ(b.latency, 12);
  EXPECT_EQ(b.colour, 5u);
  EXPECT_EQ(b.number, 3);
  EXPECT_EQ(b.fitError, 4);
  EXPECT_FALSE(b.selected);
  EXPECT_EQ(b.spareInt, 1);
  EXPECT_EQ(b.dimensions[0], 128);
  EXPECT_EQ(b.importValues[0], 0.0f);
  EXPECT_EQ(b.rawPosition.centreX, 42);
  // Copy construction is a whole copy.
  const CDipolesqv c(a);
  EXPECT_TRUE(c.selected);
  EXPECT_EQ(c.spareInt, 9);
}

TEST(Dipoles, DisplayPositionIsThePositionWithoutOffsetOrRotation) {
  CDipolesqv d;
  d.position[0] = 1, d.position[1] = 2, d.position[2] = 3;
  CSphereqv offset, rotation;
  offset.zeroSphere();
  rotation.zeroSphere();
  double x, y, z;
  d.getDipoleXYZ(&offset, &rotation, x, y, z);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, 3);
  offset.centreX = 10;
  rotation.centreZ = 90;  // a quarter turn about z: x goes to y
  // Rotation holds angles in degrees in its centre fields and is applied before the offset: (1, 2,
  // 3) turns into (-2, 1, 3), then x becomes 8. The other order would give (-2, 11, 3).
  d.getDipoleXYZ(&offset, &rotation, x, y, z);
  EXPECT_NEAR(x, 10 - 2, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
  EXPECT_NEAR(z, 3, 1e-12);
  EXPECT_EQ(d.drawDipole(nullptr, nullptr, 1), 1);
  d.shown = 0;
  // The last argument decides whether the shown flag is heeded: with 1 a hidden dipole gives 0,
  // with 0 it still gives 1.
  EXPECT_EQ(d.drawDipole(nullptr, nullptr, 1), 0);
  EXPECT_EQ(d.drawDipole(nullptr, nullptr, 0), 1);
}

// Volume 128 voxels of 1 mm each way, half extent 64 mm.
TEST(Dipoles, SliceDrawingPlacesTheSquare) {
  // Horizontal pixels are (64 + x) * zoom, or z in place of x for the sagittal view. Vertical
  // pixels are (64 - z) * zoom for axial and (64 - y) * zoom for the others. At zoom 2, x = 60
  // gives 124 * 2 = 248. In each row that paints, the coordinate across the slice is 0.
  struct Case {
    const char* view;
    double x, y, z;
    int zoom;
    int displayKind;
    CPoint expected;
  } cases[] = {
      {"axial", 0, 0, 10, 1, 1, CPoint(64, 54)},
      {"coronal", 0, 20, 0, 1, 1, CPoint(64, 44)},
      {"sagittal", 0, -20, 30, 1, 1, CPoint(94, 84)},
      {"axial outside the volume lands on its edge", 500, 0, -500, 1, 1, CPoint(128, 128)},
      // At zoom 2 the view is 256 pixels wide: a dipole near the edge is not pulled in to 128.
      {"axial zoom 2", 60, 0, 0, 2, 1, CPoint(248, 128)},
      {"axial display kind 2", 0, 0, 10, 1, 2, CPoint(-1, -1)},
      {"axial off the slice", 0, 5, 10, 1, 1, CPoint(-1, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    // Wide enough for the 256 pixels of the view at zoom 2, with a margin for the square.
    Picture picture(270);
    CDipolesqv d;
    d.position[0] = c.x, d.position[1] = c.y, d.position[2] = c.z;
    d.displayKind = c.displayKind;
    const std::string view = c.view;
    int result = 0;
    // Matches the start of the name, so the axial cases with longer descriptions come here.
    // Coronal needs the exact name, and anything else is drawn as sagittal.
    if (view.rfind("axial", 0) == 0)
      result = d.drawDipoleAxial(&picture.dc, -1, 1, c.zoom, 64, 1, 64, 1);
    else if (view == "coronal")
      result = d.drawDipoleCoronal(&picture.dc, -1, 1, c.zoom, 64, 1, 64, 1);
    else
      result = d.drawDipoleSagittal(&picture.dc, -1, 1, c.zoom, 64, 1, 64, 1);
    // The result is 1 even where no pixel is expected, so the picture has to be checked as well.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(picture.painted(), c.expected);
  }
}

TEST(Dipoles, SquareHasTheDipoleSizeAndColour) {
  Picture picture(140);
  CDipolesqv d;
  d.position[0] = 0, d.position[1] = 0, d.position[2] = 0;
  // The size is cut to whole pixels: 4.7 paints 4, from 64 to 67, and rounding up would also paint
  // 68. The square extends right and down from the dipole's pixel and is not centred on it.
  d.size = 4.7;
  d.colour = RGB(10, 200, 30);
  d.drawDipoleAxial(&picture.dc, -1, 1, 1, 64, 1, 64, 1);
  EXPECT_EQ(picture.dc.GetPixel(64, 64) & 0xFFFFFF, RGB(10, 200, 30));
  EXPECT_EQ(picture.dc.GetPixel(67, 67) & 0xFFFFFF, RGB(10, 200, 30));
  EXPECT_EQ(picture.dc.GetPixel(68, 64) & 0xFFFFFF, 0u);
  EXPECT_EQ(picture.dc.GetPixel(64, 68) & 0xFFFFFF, 0u);
}
