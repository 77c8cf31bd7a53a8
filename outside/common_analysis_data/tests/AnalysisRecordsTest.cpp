// The pick, material and vertex-normal records: their bytes, round trips and refusals.
#include "outside/common_analysis_data/AnalysisRecords.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "testsupport/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

namespace {

// The expected bytes are spelled out by hand instead of taken from a first store, so a field that
// changes place or width in both directions of serialize still fails here. A round trip alone
// would not notice it.
TEST(AnalysisRecords, PickBytesAndRoundTrip) {
  C3DPickqv pick;
  // The nine stored values all differ from one another, so two fields swapped in the record change
  // the bytes.
  pick.sliceX = 128;
  pick.sliceY = 127;
  pick.sliceZ = 80;
  pick.sizeX = 256;
  pick.sizeY = 255;
  pick.sizeZ = 160;
  pick.spaceX = 0.9;
  pick.spaceY = 1.0;
  pick.spaceZ = 1.2;
  pick.sideLR = pick.sideUD = pick.sideFB = 1;  // the dialog's sides are not part of the record
  const Bytes expected =
      Bytes().str("3DPICKQV").i32(20240601).i32(128).i32(127).i32(80).i32(256).i32(255).i32(160).f64s({0.9, 1.0, 1.2});
  EXPECT_EQ(storeWith([&](CArchive& ar) { return pick.serialize(ar); }), expected.b);

  C3DPickqv back;
  // Starts away from 0, so the 0 checked after the load must have been written by the call.
  ULONGLONG left = 99;
  EXPECT_EQ(loadWith(expected.b, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.sliceY, 127);
  EXPECT_EQ(back.sizeZ, 160);
  EXPECT_EQ(back.spaceX, 0.9);
}

// The sides chosen in the pick dialog are members of their own: a copy carries them, and
// moving the slices leaves them as they were.
TEST(AnalysisRecords, PickSidesAreTheirOwnMembers) {
  C3DPickqv pick;
  EXPECT_EQ(pick.sideLR, 0);
  EXPECT_EQ(pick.sideUD, 0);
  EXPECT_EQ(pick.sideFB, 0);
  pick.sideLR = 1, pick.sideUD = 0, pick.sideFB = 1;
  pick.sliceX = 40, pick.sliceY = 41, pick.sliceZ = 42;
  const C3DPickqv copy(pick);
  C3DPickqv assigned;
  assigned = pick;
  // The cast gives both pointers the type const C3DPickqv*; the braced list cannot deduce one
  // element type from a const and a non-const pointer.
  for (const C3DPickqv* p : {&copy, static_cast<const C3DPickqv*>(&assigned)}) {
    EXPECT_EQ(p->sideLR, 1);
    EXPECT_EQ(p->sideUD, 0);
    EXPECT_EQ(p->sideFB, 1);
    EXPECT_EQ(p->sliceZ, 42);
  }
}

// Pins the index formula (x * sizeY + y) * sizeZ + z with three different extents: voxel (1, 2, 3)
// is word (1 * 3 + 2) * 4 + 3 = 23 and voxel (1, 0, 2) is word 14. A wrong stride would read
// another word.
TEST(AnalysisRecords, PickedGreyIsTwelveBitsOfAVoxelInsideTheSizes) {
  // A 2 x 3 x 4 block whose words are 0x1200 + index: the mark bits must not reach the grey.
  std::vector<WORD> words(24);
  // Only the low twelve bits count as grey: word 23 is 0x1217 and must come back as 0x217.
  for (size_t i = 0; i < words.size(); ++i) words[i] = WORD(0x1200 + i);
  C3DPickqv pick;
  pick.sizeX = 2;
  pick.sizeY = 3;
  pick.sizeZ = 4;
  // The refused cases step over one axis at a time. (0, 3, 0) would give word 12, still inside the
  // 24-word block, so checking the final index alone is not enough; each coordinate has to be held
  // against its own size.
  const struct {
    INT32 x, y, z;
    int found;
    WORD grey;
  } cases[] = {
      {0, 0, 0, 1, 0x200}, {1, 2, 3, 1, 0x200 + 23}, {1, 0, 2, 1, 0x200 + 14}, {2, 0, 0, 0, 7},
      {0, 3, 0, 0, 7},     {0, 0, 4, 0, 7},          {-1, 0, 0, 0, 7},         {0, 0, -1, 0, 7},
  };
  for (const auto& c : cases) {
    // The voxel is chosen through the slice indices; the members x, y and z of the pick stay 0
    // throughout.
    pick.sliceX = c.x;
    pick.sliceY = c.y;
    pick.sliceZ = c.z;
    // No voxel of the block holds grey 7 (they run from 0x200 to 0x217), so a 7 afterwards shows
    // that a refused call did not write.
    WORD grey = 7;
    EXPECT_EQ(pick.getPickedGrey(words.data(), grey), c.found) << c.x << "," << c.y << "," << c.z;
    EXPECT_EQ(grey, c.grey) << c.x << "," << c.y << "," << c.z;
  }
  WORD grey = 7;
  // Voxel (0, 0, 0) is valid for these sizes, which leaves the null block as the only reason for
  // the 0.
  pick.sliceX = pick.sliceY = pick.sliceZ = 0;
  EXPECT_EQ(pick.getPickedGrey(nullptr, grey), 0);
}

TEST(AnalysisRecords, PickCutShortStaysAsItWas) {
  C3DPickqv pick;
  pick.sizeX = 7;
  const Bytes full = Bytes().str("3DPICKQV").i32(20240601).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).f64s({1, 2, 3});
  // Only the second half of the last double is missing, so the record's sizeX of 4 was readable
  // before the archive ran out. Loading must therefore collect the whole record before it changes
  // the pick.
  EXPECT_THROW(loadWith(full.cut(full.b.size() - 4).b, [&](CArchive& ar) { return pick.serialize(ar); }),
               CArchiveException);
  EXPECT_EQ(pick.sizeX, 7);
}

// A material and normal settings whose every field differs from its default, with their bytes.
CAMaterialqv someMaterial() {
  CAMaterialqv m;
  m.tissue = 3;
  m.transparency = 1;
  m.colorMaterial = 0;
  m.pointSmooth = 1;
  m.shininess = 20.5;
  m.pointSize = 2.0;
  m.faceMode = 0x0404;
  m.colorMaterialMode = 0x1201;
  const double colours[5][4] = {
      {1.0, 0.1, 0.2, 0.3}, {0.9, 0.4, 0.5, 0.6}, {0.8, 0.7, 0.75, 0.8}, {0.7, 0.05, 0.06, 0.07}, {0.6, 0.0, 0.01, 0.02}};
  // The pointers stand in the order of the rows above and of the colours in the record; all three
  // must change together, or the stored bytes no longer match materialBytes.
  double* fields[5] = {m.currentColor, m.ambientColor, m.diffuseColor, m.specularColor, m.emissionColor};
  for (int c = 0; c < 5; ++c) std::copy(colours[c], colours[c] + 4, fields[c]);
  return m;
}
// After the version comes the blending switch (1), then the tissue (3). With the switch first, the
// record starts like that of version 20240601, which holds the switch alone. The body is 200
// bytes: four int32, two doubles, two int32 and twenty doubles.
const Bytes materialBytes = Bytes()
                                .str("AMATERIAL")
                                .i32(20261230)
                                .i32(1)
                                .i32(3)
                                .i32(0)
                                .i32(1)
                                .f64s({20.5, 2.0})
                                .i32(0x0404)
                                .i32(0x1201)
                                .f64s({1.0, 0.1, 0.2, 0.3, 0.9, 0.4, 0.5, 0.6, 0.8, 0.7, 0.75, 0.8, 0.7, 0.05, 0.06,
                                       0.07, 0.6, 0.0, 0.01, 0.02});

CRawVtxNmls someNormals() {
  CRawVtxNmls n;
  n.normalScale = 0.25;
  n.normalThreshold = 300;
  n.rawNormal[0] = -1.0;
  n.rawNormal[1] = 0.5;
  n.rawNormal[2] = 2.0;
  n.autoFit = true;
  n.divideByVoxelSize = 1;
  n.clampSwitch = 1;
  n.normalise = 1;
  n.markRule = 0;
  n.substituteGrey = 77;
  return n;
}
// The body is 57 bytes: 8 for the scale, 4 for the threshold, 24 for the normal, 1 for the autofit
// bool and 20 for the five int32 that follow it. Writing the bool as an int32 would shift
// everything behind it.
const Bytes normalBytes =
    Bytes().str("RAWVTXNMLS").i32(20261230).f64(0.25).i32(300).f64s({-1.0, 0.5, 2.0}).boolean(true).i32(1).i32(1).i32(
        1).i32(0).i32(77);

// Compares the stored fields one by one, exactly, since loading does no arithmetic on them. The
// owner window is left out because it is not in the record. A field added to the record needs a
// line here, or the tests that rely on this helper will not see it get lost.
void expectSameMaterial(const CAMaterial& a, const CAMaterial& b) {
  EXPECT_EQ(a.tissue, b.tissue);
  EXPECT_EQ(a.transparency, b.transparency);
  EXPECT_EQ(a.colorMaterial, b.colorMaterial);
  EXPECT_EQ(a.pointSmooth, b.pointSmooth);
  EXPECT_EQ(a.shininess, b.shininess);
  EXPECT_EQ(a.pointSize, b.pointSize);
  EXPECT_EQ(a.faceMode, b.faceMode);
  EXPECT_EQ(a.colorMaterialMode, b.colorMaterialMode);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a.currentColor[i], b.currentColor[i]);
    EXPECT_EQ(a.ambientColor[i], b.ambientColor[i]);
    EXPECT_EQ(a.diffuseColor[i], b.diffuseColor[i]);
    EXPECT_EQ(a.specularColor[i], b.specularColor[i]);
    EXPECT_EQ(a.emissionColor[i], b.emissionColor[i]);
  }
}

// The counterpart for the normal settings; it also has to grow with the record.
void expectSameNormals(const CRawVtxNmls& a, const CRawVtxNmls& b) {
  EXPECT_EQ(a.normalScale, b.normalScale);
  EXPECT_EQ(a.normalThreshold, b.normalThreshold);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.rawNormal[i], b.rawNormal[i]);
  EXPECT_EQ(a.autoFit, b.autoFit);
  EXPECT_EQ(a.divideByVoxelSize, b.divideByVoxelSize);
  EXPECT_EQ(a.clampSwitch, b.clampSwitch);
  EXPECT_EQ(a.normalise, b.normalise);
  EXPECT_EQ(a.markRule, b.markRule);
  EXPECT_EQ(a.substituteGrey, b.substituteGrey);
}

TEST(AnalysisRecords, MaterialAndNormalsBytesAndRoundTrip) {
  CAMaterialqv material = someMaterial();
  EXPECT_EQ(storeWith([&](CArchive& ar) { return material.serialize(ar); }), materialBytes.b);
  CAMaterialqv backMaterial;
  ULONGLONG left = 99;
  // Loads the hand-written bytes and not the output of the store above, so each direction is
  // judged separately.
  EXPECT_EQ(loadWith(materialBytes.b, [&](CArchive& ar) { return backMaterial.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  expectSameMaterial(backMaterial, material);

  CRawVtxNmls normals = someNormals();
  EXPECT_EQ(storeWith([&](CArchive& ar) { return normals.serialize(ar); }), normalBytes.b);
  CRawVtxNmls backNormals;
  EXPECT_EQ(loadWith(normalBytes.b, [&](CArchive& ar) { return backNormals.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  expectSameNormals(backNormals, normals);
  // By now the settings hold the changed values of someNormals, so a field that setDefault forgot
  // would show in the next comparison.
  EXPECT_EQ(backNormals.setDefault(), 1);
  expectSameNormals(backNormals, CRawVtxNmls());
}

TEST(AnalysisRecords, MaterialAndNormalsReadTheEarlierVersion) {
  CAMaterialqv material = someMaterial();
  // Cleared so that only the 1 in the short record can make the material equal to someMaterial()
  // again.
  material.transparency = 0;
  EXPECT_EQ(loadWith(Bytes().str("AMATERIAL").i32(20240601).i32(1).b,
                     [&](CArchive& ar) { return material.serialize(ar); }),
            1);
  CAMaterialqv expected = someMaterial();
  expectSameMaterial(material, expected);  // the switch came from the record, the rest stayed

  // A record of this version is just tag and version. Loading it must succeed and leave the
  // present settings alone, not put them back to their defaults.
  CRawVtxNmls normals = someNormals();
  ULONGLONG left = 99;
  EXPECT_EQ(loadWith(Bytes().str("RAWVTXNMLS").i32(20240601).b, [&](CArchive& ar) { return normals.serialize(ar); },
                     &left),
            1);
  EXPECT_EQ(left, 0u);
  expectSameNormals(normals, someNormals());
}

TEST(AnalysisRecords, MaterialAndNormalsCutShortStayAsTheyWere) {
  // Every cut inside the bodies throws and changes nothing of what was there before.
  const size_t materialHead = Bytes().str("AMATERIAL").i32(0).b.size();
  for (size_t n = materialHead; n < materialBytes.b.size(); ++n) {
    // A fresh object for every cut, so what one failed load might leave behind cannot hide in the
    // next.
    CAMaterialqv kept;
    EXPECT_THROW(loadWith(materialBytes.cut(n).b, [&](CArchive& ar) { return kept.serialize(ar); }), CArchiveException)
        << n;
    expectSameMaterial(kept, CAMaterialqv());
  }
  const size_t normalHead = Bytes().str("RAWVTXNMLS").i32(0).b.size();
  for (size_t n = normalHead; n < normalBytes.b.size(); ++n) {
    CRawVtxNmls kept;
    EXPECT_THROW(loadWith(normalBytes.cut(n).b, [&](CArchive& ar) { return kept.serialize(ar); }), CArchiveException)
        << n;
    expectSameNormals(kept, CRawVtxNmls());
  }
}

TEST(AnalysisRecords, RefusesOtherTagsAndVersions) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // Versions one above a known one and a tag with just a trailing space more must be refused. Most
  // cases have no body, so the 0 has to be returned before any field is read; reading on would run
  // off the end of the archive.
  const Case cases[] = {
      {"pick tag", Bytes().str("3DPICKQX").i32(20240601)},
      {"pick version", Bytes().str("3DPICKQV").i32(20240602)},
      {"material tag", Bytes().str("AMATERIAL ").i32(20240601)},
      {"material version", Bytes().str("AMATERIAL").i32(20261231).i32(1)},
      {"normals version", Bytes().str("RAWVTXNMLS").i32(1)},
      {"normals tag", Bytes().str("RAWVTXNMLZ").i32(20261230)},
  };
  for (const Case& c : cases) {
    C3DPickqv pick;
    CAMaterialqv material;
    CRawVtxNmls normals;
    const int r = loadWith(c.bytes.b, [&](CArchive& ar) {
      const std::string w = c.what;
      // rfind with position 0 is a starts-with test. The first word of the label picks the record
      // type, and any other label goes to the normal settings, so a new case must be labelled
      // accordingly.
      if (w.rfind("pick", 0) == 0) return pick.serialize(ar);
      if (w.rfind("material", 0) == 0) return material.serialize(ar);
      return normals.serialize(ar);
    });
    EXPECT_EQ(r, 0) << c.what;
  }
}

}  // namespace

namespace {

// A right triangle with its corner at (2, 1). The slanted edge is 5u + 7v = 52: (5, 3) gives 46
// and lies inside, (8, 4) gives 68 and lies outside.
CPolyGonqv triangle() {
  CPolyGonqv p;
  p.vertices = {{2, 1}, {9, 1}, {2, 6}};
  return p;
}

TEST(AnalysisRecords, PolygonInsideTestAndOutline) {
  const CPolyGonqv p = triangle();
  struct Case {
    int u, v, in;
  } cases[] = {
      {3, 2, 1}, {2, 1, 1},  {9, 1, 1}, {5, 1, 1},  // inside, vertices, on an edge
      {2, 4, 1}, {1, 1, 0},  {10, 1, 0}, {8, 4, 0},  // left edge; outside
      {5, 3, 1}, {2, 7, 0},  {5, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(p.isInPolygon01(c.u, c.v), c.in) << c.u << "," << c.v;
  EXPECT_EQ(CPolyGonqv().isInPolygon01(0, 0), 0);

  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bitmap;
  // Large enough for the vertices up to (9, 6). It has to be selected before anything is drawn,
  // since a new memory device context starts with a one-pixel monochrome bitmap.
  ASSERT_TRUE(bitmap.CreateBitmap(12, 8, 1, 32, nullptr));
  dc.SelectObject(&bitmap);
  // A bitmap created without initial bits has undefined contents, so the white background must be
  // painted before pixels are compared.
  dc.FillSolidRect(0, 0, 12, 8, RGB(255, 255, 255));
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  dc.SelectObject(&pen);
  EXPECT_EQ(p.drawPolygon(&dc), 1);
  EXPECT_EQ(dc.GetPixel(5, 1), RGB(255, 0, 0));  // top edge
  EXPECT_EQ(dc.GetPixel(2, 4), RGB(255, 0, 0));  // the closing edge back to the first vertex
  // (4, 3) lies inside the triangle and stays white: only the outline is drawn, with no filling.
  EXPECT_EQ(dc.GetPixel(4, 3), RGB(255, 255, 255));
  EXPECT_EQ(p.drawPolygon(nullptr), 0);
}

TEST(AnalysisRecords, PolygonBytesRoundTripAndRefusals) {
  const CPolyGonqv p = triangle();
  const Bytes expected = Bytes().str("POLYGONQV").i32(20240601).i32(3).i32(2).i32(1).i32(9).i32(1).i32(2).i32(6);
  // serialize is not const because loading writes to the polygon. The cast is valid only while
  // storing leaves it unchanged, since p itself is a const object.
  EXPECT_EQ(storeWith([&](CArchive& ar) { return const_cast<CPolyGonqv&>(p).serialize(ar); }), expected.b);
  CPolyGonqv back;
  ASSERT_EQ(loadWith(expected.b, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  ASSERT_EQ(back.vertices.size(), 3u);
  EXPECT_EQ(back.vertices[2].y, 6);

  const Bytes bad[] = {
      Bytes().str("POLYGONQX").i32(20240601).i32(0),
      Bytes().str("POLYGONQV").i32(20240602).i32(0),
      Bytes().str("POLYGONQV").i32(20240601).i32(-1),
  };
  for (const Bytes& b : bad) {
    CPolyGonqv kept = triangle();
    EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return kept.serialize(ar); }), 0);
    EXPECT_EQ(kept.vertices.size(), 3u);
  }
  // More points said than stored end the archive, as reading them would; nothing is kept.
  const Bytes cut[] = {
      Bytes().str("POLYGONQV").i32(20240601).i32(0x7FFFFFFF).i32(1).i32(1),  // far more than stored
      Bytes().str("POLYGONQV").i32(20240601).i32(2).i32(1).i32(1).i32(1),    // one word short
  };
  for (const Bytes& b : cut) {
    CPolyGonqv kept = triangle();
    // A count the archive cannot fill throws, whereas a negative one returns 0. The exception type
    // matters: 0x7FFFFFFF vertices of 8 bytes are about 16 GB, and a failed allocation of that
    // size would raise something else and fail the test.
    EXPECT_THROW(loadWith(b.b, [&](CArchive& ar) { return kept.serialize(ar); }), CArchiveException);
    EXPECT_EQ(kept.vertices.size(), 3u);
  }
}

TEST(AnalysisRecords, PixelBlockSizesAndCopies) {
  CMBitmapx m;
  EXPECT_EQ(m.checkInit(0, 5), 0);
  EXPECT_EQ(m.checkInit(3, 2), 1);
  DWORD* first = m.pixels;
  EXPECT_EQ(m.checkInit(3, 2), 1);
  EXPECT_EQ(m.pixels, first);  // the same size keeps the block
  const DWORD src[6] = {1, 2, 3, 4, 5, 6};
  // 2 x 3 has as many pixels as the 3 x 2 block before it, so width and height must follow the new
  // shape even though the pixel count stays the same.
  ASSERT_NE(m.setColor(src, 2, 3), 0);
  EXPECT_EQ(m.width, 2);
  EXPECT_EQ(m.height, 3);
  EXPECT_EQ(std::vector<DWORD>(m.pixels, m.pixels + 6), std::vector<DWORD>(src, src + 6));
  EXPECT_EQ(m.setColor(nullptr, 2, 3), 0);
}

}  // namespace

namespace {

TEST(AnalysisRecords, PolygonWorkingCopyTurnsCanvasPixelsIntoVoxels) {
  CPolyGonqv polygon;
  // Without drawn vertices there is no working copy, and the two steps that change one must report
  // 0 as well.
  EXPECT_EQ(polygon.initWorkPolygon(), 0);
  EXPECT_EQ(polygon.shiftZoom(0, 0, 2), 0);
  EXPECT_EQ(polygon.reverseY(10), 0);
  // A triangle drawn at zoom 3 on an image whose origin is (10, 20), one vertex left of it.
  for (CPoint p : {CPoint(10, 20), CPoint(22, 20), CPoint(8, 32)}) EXPECT_EQ(polygon.addPt2PolygonFill(p), 1);
  EXPECT_EQ(polygon.closePolygon(), 1);
  ASSERT_EQ(polygon.initWorkPolygon(), 1);
  // A refused zoom must not touch the working copy. Had the origin already been subtracted here,
  // the next call would subtract it twice and the columns below would be wrong.
  EXPECT_EQ(polygon.shiftZoom(10, 20, 0), 0);
  // (22, 20) becomes ((22 - 10) / 3, 0) = (4, 0), and (8, 32) becomes (-2 / 3, 12 / 3) = (-1, 4).
  ASSERT_EQ(polygon.shiftZoom(10, 20, 3), 1);
  ASSERT_EQ(polygon.work.size(), 3u);
  EXPECT_EQ(polygon.work[0].x, 0);
  EXPECT_EQ(polygon.work[1].x, 4);
  // C++ integer division truncates towards zero and would give 0 for -2 / 3, so negative offsets
  // need their own rounding.
  EXPECT_EQ(polygon.work[2].x, -1);  // rounded down, so it stays left of the image
  EXPECT_EQ(polygon.work[2].y, 4);
  // The drawn vertices stay as drawn; the inside test asks the working copy.
  EXPECT_EQ(polygon.vertices[1].x, 22);
  // The two points tell the vertex sets apart: (1, 1) is inside the shifted triangle but outside
  // the drawn one, and (10, 21) the other way round.
  EXPECT_EQ(polygon.isInPolygon01(1, 1), 1);
  EXPECT_EQ(polygon.isInPolygon01(10, 21), 0);
  // Rows 0 to n map onto n to 0: with n = 9, row 0 becomes 9 and row 4 becomes 5.
  ASSERT_EQ(polygon.reverseY(9), 1);
  EXPECT_EQ(polygon.work[0].y, 9);
  EXPECT_EQ(polygon.work[2].y, 5);
  EXPECT_EQ(polygon.resetPolygon(), 1);
  EXPECT_TRUE(polygon.vertices.empty());
  EXPECT_EQ(polygon.isInPolygon01(1, 1), 0);
  polygon.addPt2PolygonFill(CPoint(0, 0));
  polygon.addPt2PolygonFill(CPoint(1, 1));
  EXPECT_EQ(polygon.closePolygon(), 0);
}

TEST(AnalysisRecords, PointBagKeepsTheOrderOfItsCalls) {
  C3DPtBagIqv bag;
  bag.addPt(7, 0x1234);
  bag.addPt(2, 0);
  // Voxel 7 comes a second time and gets its own entry. Code that puts the words back has to go
  // from the last entry to the first, so that voxel 7 ends with 0x1234, its word before the first
  // change.
  bag.addPt(7, 0x0FFF);
  ASSERT_EQ(bag.entries.size(), 3u);
  EXPECT_EQ(bag.entries[0].voxelIndex, 7);
  EXPECT_EQ(bag.entries[0].oldWord, 0x1234);
  EXPECT_EQ(bag.entries[2].oldWord, 0x0FFF);
  bag.emptyBag();
  EXPECT_TRUE(bag.entries.empty());
}

TEST(AnalysisRecords, PickRangeFollowsThePicks) {
  C3DPickqv pick;
  // The first pick sets both ends of the range. Merely widening from the initial 0 would leave the
  // minimum at 0.
  pick.newPick(500);
  EXPECT_EQ(pick.value, 500);
  EXPECT_EQ(pick.minimum, 500);
  EXPECT_EQ(pick.maximum, 500);
  pick.newPick(80);
  pick.newPick(900);
  EXPECT_EQ(pick.value, 900);
  EXPECT_EQ(pick.minimum, 80);
  EXPECT_EQ(pick.maximum, 900);
  C3DPickqv copy(pick);
  EXPECT_EQ(copy.minimum, 80);
  pick.resetPick();
  EXPECT_EQ(pick.value + pick.minimum + pick.maximum, 0);
  // The same start applies after a reset: the minimum must be 300, neither the 0 left by the reset
  // nor the earlier 80.
  pick.newPick(300);
  EXPECT_EQ(pick.minimum, 300);
  // Five steps from colour 0 take the cycle past its end, from 3 back to 0 and on to 1.
  for (int expected : {1, 2, 3, 0, 1}) {
    pick.setPickedColor();
    EXPECT_EQ(pick.planeColor, expected);
  }
}

}  // namespace
