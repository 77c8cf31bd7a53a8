// Tests of the 3D scene colour scales: packed and double forms agree, and the 1/256 scaling.
#include "core/colour/M3DIndex2Color.h"

#include "core/colour/tests/ColourCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using colourcheck::isColorref;

namespace {

// Checks the four 512-entry colour scales of the 3D scene in both forms, packed colour references
// and RGBA doubles. One scale object is built for the whole suite and read through a const
// reference, first at chosen entries and then entry by entry to show that the two forms agree. The
// assignment test writes to its objects and so makes its own.
class M3DIndex2ColorTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { s_scales = std::make_unique<CM3DIndex2Colorqv>(); }
  static void TearDownTestSuite() { s_scales.reset(); }
  static std::unique_ptr<CM3DIndex2Colorqv> s_scales;
};
std::unique_ptr<CM3DIndex2Colorqv> M3DIndex2ColorTest::s_scales;

void expectRgba(const double* v, double r, double g, double b) {
  EXPECT_DOUBLE_EQ(v[0], r);
  EXPECT_DOUBLE_EQ(v[1], g);
  EXPECT_DOUBLE_EQ(v[2], b);
  EXPECT_DOUBLE_EQ(v[3], 1.0);
}

}  // namespace

TEST_F(M3DIndex2ColorTest, PositiveAndNegativeDoubles) {
  const CM3DIndex2Colorqv& s = *s_scales;
  expectRgba(s.rgbaNpPositive[0], 0, 0, 0);
  // Below 256 the first channel is the index over 256, so the ramp ends just under full; 1.0
  // appears from entry 256 on.
  expectRgba(s.rgbaNpPositive[255], 255.0 / 256, 0, 0);  // not 1.0
  expectRgba(s.rgbaNpPositive[256], 1.0, 2.0 / 256, 0);
  // The second channel grows by two per entry, 2 * (i - 255): entry 256 gives 2 and entry 300
  // gives 90.
  expectRgba(s.rgbaNpPositive[300], 1.0, 90.0 / 256, 0);
  expectRgba(s.rgbaNpPositive[400], 1.0, 1.0, 240.0 / 256);
  expectRgba(s.rgbaNpNegative[300], 0, 90.0 / 256, 1.0);
  expectRgba(s.rgbaNpNegative[400], 240.0 / 256, 1.0, 1.0);
  // From 381 the last channel to fill is 2 * (i - 280), so 407 gives 254 and 408 would give 256.
  // It is held at 255 from there on, and its double stays at 255/256 while the full channels are
  // 1.0.
  for (int i = 408; i < 512; ++i) {
    SCOPED_TRACE(i);
    expectRgba(s.rgbaNpPositive[i], 1.0, 1.0, 255.0 / 256);
    expectRgba(s.rgbaNpNegative[i], 255.0 / 256, 1.0, 1.0);
  }
}

TEST_F(M3DIndex2ColorTest, PackedScales) {
  const CM3DIndex2Colorqv& s = *s_scales;
  EXPECT_TRUE(isColorref(s.colorNpPositive[380], 255, 250, 0));
  EXPECT_TRUE(isColorref(s.colorNpPositive[381], 255, 255, 202));
  EXPECT_TRUE(isColorref(s.colorNpNegative[381], 202, 255, 255));
  EXPECT_TRUE(isColorref(s.colorNpNegative[511], 255, 255, 255));
  EXPECT_TRUE(isColorref(s.colorRedYellow[0], 0, 0, 0));
  EXPECT_TRUE(isColorref(s.colorRedYellow[255], 255, 0, 0));
  EXPECT_TRUE(isColorref(s.colorRedYellow[256], 255, 1, 0));
  EXPECT_TRUE(isColorref(s.colorRedYellow[510], 255, 255, 0));
  // This ramp climbs by one, i - 255: 510 gives 255, and 511 would give 256 and is held at 255.
  // The doubles still tell the two entries apart, as 255/256 and 1.0.
  EXPECT_TRUE(isColorref(s.colorRedYellow[511], 255, 255, 0));
  EXPECT_TRUE(isColorref(s.colorBlueCyan[100], 0, 0, 100));
  EXPECT_TRUE(isColorref(s.colorBlueCyan[300], 0, 45, 255));
  EXPECT_TRUE(isColorref(s.colorBlueCyan[511], 0, 255, 255));
  expectRgba(s.rgbaRedYellow[100], 100.0 / 256, 0, 0);
  expectRgba(s.rgbaRedYellow[510], 1.0, 255.0 / 256, 0);
  expectRgba(s.rgbaRedYellow[511], 1.0, 1.0, 0);
  expectRgba(s.rgbaBlueCyan[300], 0, 45.0 / 256, 1.0);
  expectRgba(s.rgbaBlueCyan[511], 0, 1.0, 1.0);
  // The constructor's values; the assignment test relies on them to see which side a value came
  // from.
  EXPECT_EQ(s.intValueA, 0);
  EXPECT_EQ(s.intValueB, 1);
}

// Every double channel is the packed channel over 256, or 1.0 where the packed channel is 255.
TEST_F(M3DIndex2ColorTest, DoublesAgreeWithPackedColours) {
  const CM3DIndex2Colorqv& s = *s_scales;
  struct Pair {
    const char* name;
    const double (*rgba)[4];
    const DWORD* packed;
  };
  const Pair pairs[] = {{"positive", s.rgbaNpPositive, s.colorNpPositive},
                        {"negative", s.rgbaNpNegative, s.colorNpNegative},
                        {"redYellow", s.rgbaRedYellow, s.colorRedYellow},
                        {"blueCyan", s.rgbaBlueCyan, s.colorBlueCyan}};
  for (const Pair& p : pairs) {
    for (int i = 0; i < CM3DIndex2Colorqv::kLength; ++i) {
      for (int ch = 0; ch < 3; ++ch) {
        // A colour reference keeps red in the lowest byte, so shifts of 0, 8 and 16 give the
        // channels in the order of the double array.
        const int packed = static_cast<int>((p.packed[i] >> (8 * ch)) & 0xFF);
        const double v = p.rgba[i][ch];
        // Dividing by 256 is exact in binary, so plain equality will do. A packed 255 may stand
        // for either 255/256 or 1.0.
        const bool ok = v == packed / 256.0 || (v == 1.0 && packed == 255);
        ASSERT_TRUE(ok) << p.name << " entry " << i << " channel " << ch << ": " << v << " vs " << packed;
      }
      ASSERT_EQ(p.rgba[i][3], 1.0);
      ASSERT_EQ(p.packed[i] >> 24, 0u);
    }
  }
}

TEST_F(M3DIndex2ColorTest, AssignmentCopiesEverything) {
  auto target = std::make_unique<CM3DIndex2Colorqv>();
  // Marks on both sides: the target's 7 and -1.0 must be overwritten, and the source's 9 must
  // arrive.
  target->intValueA = 7;
  target->rgbaBlueCyan[3][2] = -1.0;
  auto source = std::make_unique<CM3DIndex2Colorqv>();
  source->intValueB = 9;
  *target = *source;
  EXPECT_EQ(target->intValueA, 0);
  EXPECT_EQ(target->intValueB, 9);
  EXPECT_DOUBLE_EQ(target->rgbaBlueCyan[3][2], 3.0 / 256);
}
