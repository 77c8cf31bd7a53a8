/*
 * Checks the stored form of the settings record against golden bytes, in both directions, and its
 * refusal of damaged input. It then sends the record through a channel geometry's parameter block
 * and back. The golden arrays come from the included fixture, and distinctRecord() must stay in
 * step with one of them.
 */
#include "acquisition/openbci_board_core/OpenBciParamV1.h"

#include "acquisition/channel_geometry/AcqChnlGeom.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/BoardParamFixture.inc"

namespace {

// Changing a value here changes the stored bytes, so kParamDistinct must change with it. The notes
// include characters outside ASCII to exercise the text encoding.
OPENBCIPARAMV1 distinctRecord() {
  OPENBCIPARAMV1 p;
  p.m_nWord = -7;
  p.m_nPowerDown = 1;
  p.m_nGain = 12;
  p.m_nInputType = 5;
  p.m_sInputType = CString("ADSI Test Signals");
  p.m_nBias = 0;
  p.m_nSrb2 = 0;
  p.m_nSrb1 = 1;
  p.m_dLatency = 0.125;
  p.m_nImpedanceCheck = 1;
  p.m_nTestP = 1;
  p.m_nTestN = 0;
  p.m_sNotes = CString(u"Cz \u00e9\u4e2d");
  p.m_nListRow = 3;
  return p;
}

}  // namespace

TEST(BoardParam, StoredFormMatchesTheGoldenBytes) {
  const struct {
    const char* name;
    OPENBCIPARAMV1 record;
    std::vector<uint8_t> golden;
  } cases[] = {
      {"default", OPENBCIPARAMV1(), {std::begin(kParamDefault), std::end(kParamDefault)}},
      {"distinct", distinctRecord(), {std::begin(kParamDistinct), std::end(kParamDistinct)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.record.toBytes(), c.golden) << c.name;
    OPENBCIPARAMV1 back;
    // Makes the target differ from the default record, so that the default case passes only if the
    // load really restores gain 24.
    back.m_nGain = 1;
    ASSERT_TRUE(back.fromBytes(c.golden.data(), c.golden.size())) << c.name;
    EXPECT_TRUE(back == c.record) << c.name;
  }
  // The gain is kept as a value: the default is the board's gain 24.
  EXPECT_EQ(OPENBCIPARAMV1().m_nGain, 24);
}

TEST(BoardParam, EveryShortenedOrLengthenedFormIsRefused) {
  const std::vector<uint8_t> golden(std::begin(kParamDistinct), std::end(kParamDistinct));
  // Tries each proper prefix, from zero bytes up to one byte short.
  for (size_t n = 0; n < golden.size(); ++n) {
    OPENBCIPARAMV1 p = OPENBCIPARAMV1();
    EXPECT_FALSE(p.fromBytes(golden.data(), n)) << n;
    EXPECT_TRUE(p == OPENBCIPARAMV1()) << "a refused form leaves the record as it was, at " << n;
  }
  std::vector<uint8_t> longer = golden;
  longer.push_back(0);
  OPENBCIPARAMV1 p;
  EXPECT_FALSE(p.fromBytes(longer.data(), longer.size()));
  // A text count that runs past the end (here the input-type name's, at byte 16).
  std::vector<uint8_t> huge = golden;
  // Read as a little-endian 32-bit number, these bytes give 2147483647, a count that could
  // overflow a bounds check which adds it to an offset.
  huge[16] = 0xFF;
  huge[17] = 0xFF;
  huge[18] = 0xFF;
  huge[19] = 0x7F;
  EXPECT_FALSE(p.fromBytes(huge.data(), huge.size()));
  EXPECT_FALSE(p.fromBytes(nullptr, 10));
}

TEST(BoardParam, TravelsAsTheGeometrysParameterBlock) {
  CAcqChnlGeomqv geom;
  OPENBCIPARAMV1 none;
  // A geometry that was given no block yields no record.
  EXPECT_FALSE(none.readFrom(geom));
  const OPENBCIPARAMV1 record = distinctRecord();
  ASSERT_TRUE(record.writeTo(geom));
  EXPECT_EQ(geom.m_nLink, 2);
  EXPECT_EQ(geom.m_nBlockSize, static_cast<int32_t>(sizeof kParamDistinct));
  OPENBCIPARAMV1 back;
  ASSERT_TRUE(back.readFrom(geom));
  EXPECT_TRUE(back == record);
  EXPECT_EQ(back.m_pGeom, &geom) << "the record knows the geometry it was read from";
  // Rewriting replaces the block; freeing leaves none.
  ASSERT_TRUE(OPENBCIPARAMV1().writeTo(geom));
  ASSERT_TRUE(back.readFrom(geom));
  EXPECT_TRUE(back == OPENBCIPARAMV1());
  OPENBCIPARAMV1::freeBlock(geom);
  EXPECT_EQ(geom.m_pBlock, nullptr);
  EXPECT_EQ(geom.m_nBlockSize, 0);
  EXPECT_FALSE(back.readFrom(geom));
}
