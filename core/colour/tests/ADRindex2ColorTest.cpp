// Tests of the index-to-colour tables: spot entries from the rules, packings, bounds and copies.
#include "core/colour/ADRindex2Color.h"

#include "core/colour/tests/ColourCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

using colourcheck::isColorref;
using colourcheck::isPixel;
using colourcheck::isRgbquad;
using colourcheck::Spot;

namespace {

// Checks the index-to-colour tables against values written out by hand, entry by entry, and then
// the lookups that clamp their indices, the byte order of the packings and the independence of
// copies. The fixture builds one set of tables for the whole suite, and the tests that use it only
// read from it. Tests that write to tables, or need no shared set, build their own objects under
// other suite names, because GoogleTest does not let TEST and TEST_F share a suite name. Expected
// colours go through the helpers in colourcheck, which report the channels of a mismatch.
class ADRindex2ColorTest : public testing::Test {
 protected:
  // Runs once before the first test of the suite, so a test that changed these tables would affect
  // the ones after it.
  static void SetUpTestSuite() { s_maps = std::make_unique<CADRindex2Colorqv>(); }
  // Frees the tables at the end of the suite and not at program exit, when static objects are
  // destroyed.
  static void TearDownTestSuite() { s_maps.reset(); }
  static std::unique_ptr<CADRindex2Colorqv> s_maps;

  // Each entry pairs a pointer with a length, because an array stored as a pointer no longer
  // carries its size.
  template <class T>
  using Tables = std::map<std::string, std::pair<const T*, int>>;

  // Maps the names used in the spot list to the tables. The pointers refer into m, so m has to
  // outlive the returned map. The six rows of band126 are listed as separate tables of 126
  // entries.
  static Tables<DWORD> colorrefTables(const CADRindex2Colorqv& m) {
    return {{"hot768", {m.hot768, 768}},           {"cold768", {m.cold768, 768}},
            {"hot256", {m.hot256, 256}},           {"cold256", {m.cold256, 256}},
            {"red256", {m.red256, 256}},           {"blue256", {m.blue256, 256}},
            {"green256", {m.green256, 256}},       {"blueGreen256", {m.blueGreen256, 256}},
            {"blueRed256", {m.blueRed256, 256}},   {"contourGray256", {m.contourGray256, 256}},
            {"contour512", {m.contour512, 512}},   {"contour768", {m.contour768, 768}},
            {"contour1024", {m.contour1024, 1024}}, {"band0", {m.band126[0], 126}},
            {"band1", {m.band126[1], 126}},        {"band2", {m.band126[2], 126}},
            {"band3", {m.band126[3], 126}},        {"band4", {m.band126[4], 126}},
            {"band5", {m.band126[5], 126}}};
  }
};
// A static data member that is not inline needs this one definition outside the class; it stays
// null until SetUpTestSuite runs.
std::unique_ptr<CADRindex2Colorqv> ADRindex2ColorTest::s_maps;

}  // namespace

TEST_F(ADRindex2ColorTest, ColourReferenceTablesFollowTheirRules) {
  // The spots sit mostly on both sides of a segment boundary, where an off-by-one shows first. For
  // hot768, k = 192 gives v = 257 and green 257 - 255 = 2, while k = 448 gives v = 513 and blue
  // 513 - 512 = 1. In contour512, index 300 has green 300 - 255 = 45. The ends of band1 fit red
  // falling as 126 - k while green and blue rise as k, giving (1, 125, 125) at 125.
  const Spot spots[] = {
      // hot and cold 768: v = k + 65, segments end at v = 256 and 512.
      {"hot768", 0, 65, 0, 0},       {"hot768", 191, 255, 0, 0},    {"hot768", 192, 255, 2, 0},
      {"hot768", 447, 255, 255, 0},  {"hot768", 448, 255, 255, 1},  {"hot768", 767, 255, 255, 255},
      {"cold768", 0, 0, 0, 65},      {"cold768", 191, 0, 0, 255},   {"cold768", 192, 0, 2, 255},
      {"cold768", 448, 255, 1, 255}, {"cold768", 767, 255, 255, 255},
      // The green jump of hot256/cold256 between 190 and 191.
      {"hot256", 0, 65, 0, 0},       {"hot256", 190, 255, 0, 0},    {"hot256", 191, 255, 131, 0},
      {"hot256", 255, 255, 195, 0},  {"cold256", 190, 0, 0, 255},   {"cold256", 191, 0, 131, 255},
      {"cold256", 255, 0, 195, 255},
      {"red256", 128, 128, 0, 0},    {"blue256", 255, 0, 0, 255},   {"green256", 7, 0, 7, 0},
      {"blueGreen256", 0, 0, 0, 255}, {"blueGreen256", 100, 0, 100, 155}, {"blueGreen256", 255, 0, 255, 0},
      {"blueRed256", 0, 0, 0, 255},  {"blueRed256", 255, 255, 0, 0}, {"contourGray256", 77, 77, 77, 77},
      // Contour tables: segment ends, and the last entry of a segment held at 255.
      {"contour512", 0, 0, 0, 255},   {"contour512", 254, 254, 0, 1},  {"contour512", 255, 255, 0, 0},
      {"contour512", 300, 255, 45, 0}, {"contour512", 511, 255, 255, 0},
      {"contour768", 0, 0, 0, 255},   {"contour768", 254, 0, 254, 255}, {"contour768", 255, 0, 255, 0},
      {"contour768", 511, 255, 255, 0}, {"contour768", 512, 255, 0, 0}, {"contour768", 767, 255, 0, 255},
      {"contour1024", 0, 0, 0, 0},    {"contour1024", 254, 0, 0, 254}, {"contour1024", 255, 0, 0, 255},
      {"contour1024", 511, 0, 255, 255}, {"contour1024", 512, 0, 255, 0}, {"contour1024", 767, 255, 255, 0},
      {"contour1024", 768, 255, 0, 0}, {"contour1024", 1023, 255, 0, 255},
      // Band tables.
      {"band0", 0, 126, 0, 0},   {"band0", 125, 251, 0, 0},  {"band1", 0, 126, 0, 0},
      {"band1", 125, 1, 125, 125}, {"band2", 60, 0, 186, 0}, {"band3", 0, 0, 126, 0},
      {"band3", 125, 125, 1, 125}, {"band4", 0, 0, 0, 126},  {"band4", 125, 0, 0, 251},
      {"band5", 0, 0, 0, 126},   {"band5", 125, 125, 125, 1},
  };
  const auto tables = colorrefTables(*s_maps);
  for (const Spot& s : spots) {
    // Adds the table name and index to a failure message, as the assertions below are the same
    // lines for each spot.
    SCOPED_TRACE(std::string(s.table) + "[" + std::to_string(s.index) + "]");
    // at() throws for a name that is not in the map, so a misspelt table fails the test instead of
    // yielding an empty entry.
    const auto& [table, size] = tables.at(s.table);
    // ASSERT ends the test before the read below could pass the end of the table; the EXPECT after
    // it lets the remaining spots run on.
    ASSERT_LT(s.index, size);
    EXPECT_TRUE(isColorref(table[s.index], s.r, s.g, s.b));
  }
}

TEST_F(ADRindex2ColorTest, PixelTablesFollowTheirRules) {
  // Viewed through the base class, so the names below are looked up in CADRindex2Color.
  const CADRindex2Color& m = *s_maps;
  // Alpha is a field of its own because baseGray expects 0 there while the other tables expect
  // 255.
  struct PixelSpot {
    const char* table;
    const DWORD* data;
    int size, index, r, g, b, a;
  };
  // For baseStep10 the expected values are (10i mod 256, 125 + 10i, 255 - 10i), the last two
  // clamped. Index 13 gives (130, 255, 125); index 26 gives 260, which wraps to 4, with green held
  // at 255 and blue at 0.
  const PixelSpot spots[] = {
      {"baseRamp0", m.baseRamp[0], 256, 0, 0, 0, 0, 255},     {"baseRamp0", m.baseRamp[0], 256, 255, 255, 255, 255, 255},
      {"baseRamp1", m.baseRamp[1], 256, 200, 200, 0, 0, 255}, {"baseRamp2", m.baseRamp[2], 256, 200, 0, 0, 200, 255},
      {"baseRamp3", m.baseRamp[3], 256, 200, 0, 200, 0, 255}, {"baseRamp4", m.baseRamp[4], 256, 255, 255, 255, 0, 255},
      {"baseRamp14", m.baseRamp[14], 256, 9, 9, 9, 9, 255},
      // The first channel of baseStep10 wraps, the others are clamped.
      {"baseStep10", m.baseStep10, 256, 0, 0, 125, 255, 255},   {"baseStep10", m.baseStep10, 256, 12, 120, 245, 135, 255},
      {"baseStep10", m.baseStep10, 256, 13, 130, 255, 125, 255}, {"baseStep10", m.baseStep10, 256, 26, 4, 255, 0, 255},
      {"baseStep10", m.baseStep10, 256, 255, 246, 255, 0, 255},
      // baseGray has bits 24-31 zero.
      {"baseGray", m.baseGray, 256, 0, 0, 0, 0, 0},           {"baseGray", m.baseGray, 256, 255, 255, 255, 255, 0},
      {"base512", m.base512, 512, 254, 254, 0, 0, 255},       {"base512", m.base512, 512, 255, 255, 0, 0, 255},
      {"base512", m.base512, 512, 511, 255, 255, 0, 255},
      {"base768", m.base768, 768, 255, 255, 0, 0, 255},       {"base768", m.base768, 768, 511, 255, 255, 0, 255},
      {"base768", m.base768, 768, 512, 255, 255, 0, 255},     {"base768", m.base768, 768, 767, 255, 255, 255, 255},
      {"base1024", m.base1024, 1024, 0, 0, 0, 0, 255},        {"base1024", m.base1024, 1024, 254, 0, 254, 0, 255},
      {"base1024", m.base1024, 1024, 511, 0, 255, 255, 255},  {"base1024", m.base1024, 1024, 512, 255, 0, 0, 255},
      {"base1024", m.base1024, 1024, 767, 255, 255, 0, 255},  {"base1024", m.base1024, 1024, 1023, 255, 255, 255, 255},
  };
  for (const PixelSpot& s : spots) {
    SCOPED_TRACE(std::string(s.table) + "[" + std::to_string(s.index) + "]");
    ASSERT_LT(s.index, s.size);
    EXPECT_TRUE(isPixel(s.data[s.index], s.r, s.g, s.b, s.a));
  }
}

TEST_F(ADRindex2ColorTest, BitmapTablesFollowTheirRules) {
  const CADRindex2ColorRGBQ4Bitmap& m = *s_maps;
  // There is no field for the reserved byte, as each of these tables is expected to hold 255 in
  // it.
  struct QuadSpot {
    const char* table;
    const RGBQUAD* data;
    int size, index, r, g, b;
  };
  // These values cannot be taken over from the pixel list above, since tables with like names
  // follow other rules. rgbqStep10 has red and blue exchanged against baseStep10, (255, 125, 0) at
  // index 0 instead of (0, 125, 255). rgbqRamp4 has green at half the index rounded down, 101
  // giving 50 and 255 giving 127, where baseRamp4 reaches 255. rgbq512 ends in (255, 0, 255),
  // base512 in (255, 255, 0).
  const QuadSpot spots[] = {
      {"rgbqRamp0", m.rgbqRamp[0], 256, 128, 128, 128, 128}, {"rgbqRamp1", m.rgbqRamp[1], 256, 3, 3, 0, 0},
      {"rgbqRamp2", m.rgbqRamp[2], 256, 3, 0, 0, 3},         {"rgbqRamp3", m.rgbqRamp[3], 256, 3, 0, 3, 0},
      {"rgbqRamp4", m.rgbqRamp[4], 256, 101, 101, 50, 0},    {"rgbqRamp4", m.rgbqRamp[4], 256, 255, 255, 127, 0},
      {"rgbqStep10", m.rgbqStep10, 256, 0, 255, 125, 0},     {"rgbqStep10", m.rgbqStep10, 256, 13, 125, 255, 130},
      {"rgbqStep10", m.rgbqStep10, 256, 26, 0, 255, 4},      {"rgbqGray", m.rgbqGray, 256, 9, 9, 9, 9},
      {"rgbq512", m.rgbq512, 512, 254, 254, 0, 0},           {"rgbq512", m.rgbq512, 512, 255, 255, 0, 0},
      {"rgbq512", m.rgbq512, 512, 511, 255, 0, 255},
      {"rgbq768", m.rgbq768, 768, 0, 0, 0, 0},               {"rgbq768", m.rgbq768, 768, 254, 0, 0, 254},
      {"rgbq768", m.rgbq768, 768, 255, 255, 0, 0},           {"rgbq768", m.rgbq768, 768, 511, 255, 0, 255},
      {"rgbq768", m.rgbq768, 768, 512, 255, 0, 255},         {"rgbq768", m.rgbq768, 768, 767, 255, 255, 255},
      {"rgbq1024", m.rgbq1024, 1024, 254, 0, 0, 254},        {"rgbq1024", m.rgbq1024, 1024, 255, 0, 0, 255},
      {"rgbq1024", m.rgbq1024, 1024, 511, 0, 255, 255},      {"rgbq1024", m.rgbq1024, 1024, 512, 255, 0, 0},
      {"rgbq1024", m.rgbq1024, 1024, 767, 255, 0, 255},      {"rgbq1024", m.rgbq1024, 1024, 768, 255, 255, 0},
      {"rgbq1024", m.rgbq1024, 1024, 1023, 255, 255, 255},
  };
  for (const QuadSpot& s : spots) {
    SCOPED_TRACE(std::string(s.table) + "[" + std::to_string(s.index) + "]");
    ASSERT_LT(s.index, s.size);
    EXPECT_TRUE(isRgbquad(s.data[s.index], s.r, s.g, s.b, 255));
  }
}

TEST(ADRindex2ColorPacking, ColourReferenceHasRedLowAndPixelHasBlueLow) {
  CADRindex2Colorqv m;
  // Whole words are written as literals here, so this check does not rest on the shift helpers
  // that the spot tests use. Full red must be the low byte of a colour reference.
  EXPECT_EQ(m.red256[255], 0x000000FFu);
  EXPECT_EQ(m.blue256[255], 0x00FF0000u);
  EXPECT_EQ(m.green256[255], 0x0000FF00u);
  // The same red lies in bits 16-23 of a pixel, so the two kinds of table cannot be mixed without
  // exchanging red and blue.
  EXPECT_EQ(m.baseRamp[1][255], 0xFFFF0000u);  // red pixel, alpha 255
  EXPECT_EQ(m.baseRamp[2][255], 0xFF0000FFu);  // blue pixel
  // Read once by field name and once as raw memory, which ties the order of the RGBQUAD members to
  // the 32-bit pixel layout.
  const RGBQUAD red = m.rgbqRamp[1][255];
  EXPECT_EQ(red.rgbRed, 255);
  EXPECT_EQ(red.rgbBlue, 0);
  EXPECT_EQ(colourcheck::bitsOf(red), 0xFFFF0000u);
  EXPECT_EQ(colourcheck::bitsOf(m.rgbqRamp[2][255]), 0xFF0000FFu);
}

TEST(ADRindex2ColorPacking, SetColorRgbqKeepsLowBitsAndReserved255) {
  EXPECT_TRUE(isRgbquad(CADRindex2ColorRGBQ4Bitmap::setColorRgbq(10, 20, 30), 10, 20, 30, 255));
  // Arguments outside a byte are masked, not clamped: 0x1FF keeps 0xFF, -1 has all low bits set
  // and gives 255, and 256 gives 0.
  EXPECT_TRUE(isRgbquad(CADRindex2ColorRGBQ4Bitmap::setColorRgbq(0x1FF, -1, 256), 255, 255, 0, 255));
}

TEST_F(ADRindex2ColorTest, NamedColours) {
  const CADRindex2Color& m = *s_maps;
  struct Named {
    int index;
    const char* name;
    int r, g, b;
  };
  // Spot indices pin the order of the table as well as its colours, so an entry inserted or moved
  // shifts the later ones and fails here. Note that "Green" at 1 is (0, 255, 0) while "colGreen"
  // at 51 is (0, 128, 0).
  const Named named[] = {
      {0, "Red", 255, 0, 0},
      {1, "Green", 0, 255, 0},
      {2, "Blue", 0, 0, 255},
      {3, "colAquamarine", 127, 255, 212},
      // The six names with their own values.
      {7, "colBlack", 25, 25, 25},
      {8, "colBlanchedAlmond", 255, 255, 205},
      {9, "colBlue", 25, 25, 255},
      {50, "colGray", 127, 127, 127},
      {96, "colNavyblue", 159, 175, 223},
      {140, "colYellowGreen", 139, 205, 50},
      // Web keywords, matched without regard to case; green is the web's (0, 128, 0).
      {19, "colCrimson", 220, 20, 60},
      {51, "colGreen", 0, 128, 0},
      {61, "colLawngreen", 124, 252, 0},
      {68, "colLightGrey", 211, 211, 211},
      {80, "colMaroon", 128, 0, 0},
      {113, "colPurple", 128, 0, 128},
      {123, "colSilver", 192, 192, 192},
      {124, "colSkyBlue", 135, 206, 235},
      {139, "colYellow", 255, 255, 0},
      {141, "colAliceBlue", 240, 248, 255},
      {143, "colAqua", 0, 255, 255},
  };
  for (const Named& n : named) {
    SCOPED_TRACE(n.name);
    // Name and colour are held in separate arrays, and this checks that the same index fits both.
    EXPECT_EQ(m.commonColorName[n.index], CString(n.name));
    EXPECT_TRUE(isColorref(static_cast<DWORD>(m.getCommonColor(n.index)), n.r, n.g, n.b));
    // The accessor and direct access to the array must agree for an index inside the table.
    EXPECT_EQ(m.getCommonColor(n.index), m.commonColor[n.index]);
  }
  // The three pairs that share a value.
  auto indexOf = [&](const char* name) {
    // Searches in index order and returns the first match, so the pairs below are compared by name
    // and do not depend on where they stand.
    for (int k = 0; k < CADRindex2Color::kCommonColorCount; ++k)
      if (m.commonColorName[k] == CString(name)) return k;
    return -1;
  };
  EXPECT_EQ(m.commonColor[indexOf("Green")], m.commonColor[indexOf("colLime")]);
  EXPECT_EQ(m.commonColor[indexOf("colCyan")], m.commonColor[indexOf("colAqua")]);
  EXPECT_EQ(m.commonColor[indexOf("colFuchsia")], m.commonColor[indexOf("colMagenta")]);
  // Ties the search to a position already checked above, which shows that it returns the table
  // index.
  EXPECT_EQ(indexOf("colNavyblue"), 96);
}

TEST_F(ADRindex2ColorTest, CommonColorOutsideTheTableIsBlack) {
  // Covers just below the table, just past its last index 143, and values far off on both sides.
  for (int index : {-1, -1000, 144, 145, 1 << 30}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(s_maps->getCommonColor(index), 0u);
  }
  // The last valid index still returns its own colour, which puts the limit exactly between 143
  // and 144.
  EXPECT_TRUE(isColorref(static_cast<DWORD>(s_maps->getCommonColor(143)), 0, 255, 255));
}

TEST_F(ADRindex2ColorTest, ContourTableChosenByColourCountAndClampedAtTheEnds) {
  const CADRindex2Colorqv& m = *s_maps;
  struct Case {
    int numColors;
    const DWORD* table;
    int size;
  };
  // Only 256, 512 and 768 select a table of their own. Any other count listed here, be it 0, 300
  // or 2048, falls to the 1024 table, so the size may differ from the count asked for.
  const Case cases[] = {{256, m.contourGray256, 256}, {512, m.contour512, 512}, {768, m.contour768, 768},
                        {1024, m.contour1024, 1024},  {300, m.contour1024, 1024}, {2048, m.contour1024, 1024},
                        {0, m.contour1024, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numColors);
    // Compares addresses: the function hands out the table inside the object, not a copy, so the
    // pointer is valid only as long as the object is.
    EXPECT_EQ(m.getContourTable(c.numColors), c.table);
    // The size must belong to the table returned above, since a caller has to bound its index by
    // this and not by numColors.
    EXPECT_EQ(m.getContourTableSize(c.numColors), c.size);
    EXPECT_EQ(m.getContourColor(c.numColors, 0), c.table[0]);
    EXPECT_EQ(m.getContourColor(c.numColors, c.size - 1), c.table[c.size - 1]);
    // A display of 2048 colours scaling to index 2047 gets the last entry, not memory past it.
    EXPECT_EQ(m.getContourColor(c.numColors, c.size), c.table[c.size - 1]);
    // The offset puts the index past the end of the chosen table in each case, even for a count of
    // 0, where it is 5000 against 1024 entries.
    EXPECT_EQ(m.getContourColor(c.numColors, c.numColors + 5000), c.table[c.size - 1]);
    EXPECT_EQ(m.getContourColor(c.numColors, -1), c.table[0]);
  }
}

TEST_F(ADRindex2ColorTest, RampLookupIsClampedInBothIndices) {
  const CADRindex2Colorqv& m = *s_maps;
  // An entry index past 255 is held at the last entry of the same ramp and does not run on into
  // the next one.
  EXPECT_EQ(m.baseRamp.at(4, 300), m.baseRamp[4][255]);
  EXPECT_EQ(m.baseRamp.at(4, -3), m.baseRamp[4][0]);
  // Ramp 15 is held at 14, the last ramp, while the entry index 7 is kept: the two indices are
  // clamped independently.
  EXPECT_EQ(m.baseRamp.at(15, 7), m.baseRamp[14][7]);
  EXPECT_EQ(m.baseRamp.at(-1, 7), m.baseRamp[0][7]);
  // With both indices too large the result is the last entry of the last ramp, which is white.
  EXPECT_TRUE(isRgbquad(m.rgbqRamp.at(99, 999), 255, 255, 255, 255));
  // RGBQUAD has no equality operator, so the entries are compared as 32-bit words.
  EXPECT_EQ(colourcheck::bitsOf(m.rgbqRamp.at(4, 256)), colourcheck::bitsOf(m.rgbqRamp[4][255]));
}

TEST(ADRindex2ColorCopies, CopyOwnsItsTablesAndOutlivesNothing) {
  CADRindex2Colorqv source;
  {
    // The copy lives only in this inner block, so it is destroyed while the source is still in
    // use; the checks after the block would suffer if both shared storage.
    auto copy = std::make_unique<CADRindex2Colorqv>(source);
    // Different addresses show that the ramps were duplicated; the equal values further down show
    // that their contents came along.
    EXPECT_NE(copy->baseRamp[0], source.baseRamp[0]);
    EXPECT_NE(copy->rgbqRamp[0], source.rgbqRamp[0]);
    EXPECT_EQ(copy->baseRamp[4][255], source.baseRamp[4][255]);
    EXPECT_EQ(copy->commonColorName[96], source.commonColorName[96]);
    EXPECT_EQ(copy->contour1024[700], source.contour1024[700]);
    copy->baseRamp[4][255] = 0x12345678;  // a change to the copy stays in the copy
  }
  // Still the original yellow, after the copy was both overwritten at this entry and destroyed.
  EXPECT_TRUE(isPixel(source.baseRamp[4][255], 255, 255, 0));
  EXPECT_TRUE(isRgbquad(source.rgbqRamp[4][255], 255, 127, 0));

  auto target = std::make_unique<CADRindex2Colorqv>();
  // Marks an entry with a colour the red ramp does not hold, so the check for (10, 0, 0) below can
  // pass only if the assignment replaced it.
  target->rgbqRamp[1][10] = CADRindex2ColorRGBQ4Bitmap::setColorRgbq(1, 2, 3);
  *target = source;
  // Assignment must copy the contents into the target's own storage and not take over the source's
  // pointer.
  EXPECT_NE(target->rgbqRamp[1], source.rgbqRamp[1]);
  EXPECT_TRUE(isRgbquad(target->rgbqRamp[1][10], 10, 0, 0));
  // Destroys the assigned object first, so the reads that follow show that the source kept its
  // ramps.
  target.reset();
  EXPECT_TRUE(isRgbquad(source.rgbqRamp[1][10], 10, 0, 0));
  EXPECT_EQ(source.baseRamp[3][17], colourcheck::pixelOf(0, 17, 0, 255));
}
