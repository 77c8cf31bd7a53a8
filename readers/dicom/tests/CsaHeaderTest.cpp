// The Siemens CSA reader on small made-up "SV10" blocks: its tags, the slice order from the
// acquisition times, and blocks cut or with hostile sizes.
#include "readers/dicom/CsaHeader.h"
#include "readers/dicom/tests/DicomParseFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace parse_fixture;

namespace {

// std::to_string writes six decimals, so a time of 3 goes into the block as "3.000000".
std::vector<std::string> texts(const std::vector<float>& times) {
  std::vector<std::string> out;
  for (float t : times) out.push_back(std::to_string(t));
  return out;
}

int read(const Bytes& block, CsaHeaderInfo& csa, DicomVolumeTable* table) {
  return readCsaImageHeader(block.data(), static_cast<int>(block.size()), csa, table);
}

}  // namespace

// The position in the list is the slice and the value its time. {2, 0, 3, 1} therefore means slice
// 2 first, then 4, 1 and 3, which is order 5, while {1, 3, 0, 2} runs 3, 1, 4, 2 and is order 6.
TEST(CsaHeader, SliceOrderFromAcquisitionTimes) {
  const struct {
    std::vector<float> times;
    int order;
  } cases[] = {
      {{0, 3, 1, 4, 2}, 3},  // slices 1, 3, 5, 2, 4
      {{2, 0, 3, 1}, 5},
      {{1, 3, 0, 2}, 6},
      {{0, 1, 2, 3}, 1},
      {{3, 2, 1, 0}, 2},
      {{2, 4, 1, 3, 0}, 4},
      {{0, 0, 1, 1}, 0},  // two slices at a time
      {{5, 5, 5, 5}, 0},
  };
  // One table serves all cases on purpose: the first case fills five rows and the second only
  // four, so row 4 must be reset to -1 by the reader and not keep the older time.
  auto table = std::make_unique<DicomVolumeTable>();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.times));
    CsaHeaderInfo csa;
    // No case expects -7, so the cases with order 0 show that the reader wrote the 0 itself.
    csa.sliceOrder = -7;
    ASSERT_EQ(read(csaBlock({csaTag("MosaicRefAcqTimes", texts(c.times))}), csa, table.get()), 0);
    EXPECT_EQ(csa.sliceOrder, c.order);
    for (size_t k = 0; k < c.times.size(); ++k) EXPECT_FLOAT_EQ(table->rows[k].sliceTime, c.times[k]);
    EXPECT_EQ(table->rows[c.times.size()].sliceTime, -1);
    // A row far behind the slices has to be reset too, not just the one that follows them.
    EXPECT_EQ(table->rows[3999].sliceTime, -1);
  }
  // Trailing items without data do not count as slices; fewer than 4 items are ignored.
  CsaHeaderInfo csa;
  read(csaBlock({csaTag("MosaicRefAcqTimes", {"0", "1", "2", "3", "", ""})}), csa, table.get());
  EXPECT_EQ(csa.sliceOrder, 1);
  EXPECT_EQ(table->rows[4].sliceTime, -1);
  // A marker value: after a block with three times it must still be there, which shows that the
  // table was not cleared either.
  table->rows[0].sliceTime = 42;
  CsaHeaderInfo few;
  read(csaBlock({csaTag("MosaicRefAcqTimes", {"2", "1", "0"})}), few, table.get());
  EXPECT_EQ(table->rows[0].sliceTime, 42);
}

TEST(CsaHeader, ReadsItsTags) {
  const Bytes block = csaBlock({
      csaTag("EchoLinePosition", {"64"}),
      csaTag("NumberOfImagesInMosaic", {"35.6"}),
      csaTag("B_value", {"-5"}),
      csaTag("DiffusionGradientDirection", {"0.5", "-0.25"}),  // 2 items: ignored
      csaTag("SliceNormalVector", {"0.1", "0.2", "0.97"}),
      csaTag("BandwidthPerPixelPhaseEncode", {"21.5"}),
      csaTag("ProtocolSliceNumber", {"2.6"}),
      csaTag("PhaseEncodingDirectionPositive", {"1"}),
      csaTag("ImageHistory", {"ChannelMixing:ND=true", "CC:ComplexAdd"}),
  });
  CsaHeaderInfo csa;
  auto table = std::make_unique<DicomVolumeTable>();
  ASSERT_EQ(read(block, csa, table.get()), 0);
  // "35.6" gives 36 and, below, "2.6" gives 3: counts written as decimals are rounded, not
  // truncated.
  EXPECT_EQ(csa.mosaicSlices, 36);
  EXPECT_EQ(csa.dtiV[0], 0.0f);  // a negative b-value stores 0
  // The negative b-value still counts as one entry, although its stored value is 0.
  EXPECT_EQ(csa.numDti, 1);
  // The direction had two items, so its components stay 0 even though the first item was a valid
  // number.
  EXPECT_EQ(csa.dtiV[1], 0.0f);
  EXPECT_EQ(csa.dtiV[2], 0.0f);
  // Element 0 is not part of the normal; its x, y and z are at 1 to 3.
  EXPECT_FLOAT_EQ(csa.sliceNormV[1], 0.1f);
  EXPECT_FLOAT_EQ(csa.sliceNormV[3], 0.97f);
  EXPECT_FLOAT_EQ(csa.bandwidthPerPixelPhaseEncode, 21.5f);
  EXPECT_EQ(csa.protocolSliceNumber1, 3);
  EXPECT_EQ(csa.phaseEncodingDirectionPositive, 1);
  EXPECT_TRUE(csa.isPhaseMap);

  // Starts from a fresh CsaHeaderInfo, so nothing from the block above can satisfy these checks.
  // The b-value lands in dtiV[0] and the gradient direction follows from dtiV[1].
  CsaHeaderInfo dwi;
  read(csaBlock({csaTag("B_value", {"1000"}), csaTag("DiffusionGradientDirection", {"0.6", "0.8", "0"})}), dwi,
       table.get());
  EXPECT_EQ(dwi.dtiV[0], 1000.0f);
  EXPECT_FLOAT_EQ(dwi.dtiV[1], 0.6f);
  EXPECT_FLOAT_EQ(dwi.dtiV[2], 0.8f);
}

TEST(CsaHeader, RefusedBlocksLeaveTheValuesUnchanged) {
  Bytes good = csaBlock({csaTag("NumberOfImagesInMosaic", {"12"})});
  Bytes notSv10 = good;
  notSv10[0] = 'X';
  Bytes noMarker = good;
  noMarker[12] = 'N';
  const Bytes shortBlock(good.begin(), good.begin() + 35);
  for (const Bytes* b : std::vector<const Bytes*>{&notSv10, &noMarker, &shortBlock}) {
    CsaHeaderInfo csa;
    // Differs from the 12 in the block, so a 5 afterwards proves that the tag was not stored
    // before the refusal.
    csa.mosaicSlices = 5;
    // Passing a null table also covers callers that want no per-slice rows.
    EXPECT_EQ(read(*b, csa, nullptr), 1);
    EXPECT_EQ(csa.mosaicSlices, 5);
  }
}

// Cut at every byte, and every 32-bit word set to a hostile size: no read past the block
// (checked under the sanitizers), and values read before the damage are kept.
TEST(CsaHeader, SurvivesCutsAndHostileSizes) {
  const Bytes block = csaBlock({csaTag("NumberOfImagesInMosaic", {"12"}), csaTag("B_value", {"700"}),
                                csaTag("MosaicRefAcqTimes", texts({0, 2, 1, 3, 5, 4})),
                                csaTag("SliceNormalVector", {"0", "0", "1"})});
  auto table = std::make_unique<DicomVolumeTable>();
  for (size_t n = 0; n <= block.size(); ++n) {
    // A copy of exactly n bytes, so that the sanitizer sees any read past it.
    std::unique_ptr<unsigned char[]> cut(new unsigned char[n ? n : 1]);
    std::copy(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n), cut.get());
    CsaHeaderInfo csa;
    readCsaImageHeader(cut.get(), static_cast<int>(n), csa, table.get());
    // Shorter cuts only have to return without a bad read. At full length the first and the last
    // tag are both checked, so the reader must have walked the whole block.
    if (n == block.size()) {
      EXPECT_EQ(csa.mosaicSlices, 12);
      EXPECT_EQ(csa.sliceNormV[3], 1.0f);
    }
  }
  // Starts behind the first 8 bytes, which keeps the "SV10" signature intact, so the reader is not
  // turned away at once by it.
  for (size_t at = 8; at + 4 <= block.size(); at += 4) {
    // Read as signed 32-bit numbers, the last two are the largest positive value and -1.
    for (uint32_t value : {0u, 1u, 3u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      Bytes mutated = block;
      // Least significant byte first: 0x7FFFFFFF is stored as FF FF FF 7F.
      for (int k = 0; k < 4; ++k) mutated[at + k] = static_cast<unsigned char>(value >> (8 * k));
      // Allocated at the exact size, as a vector's spare capacity could hide a read past the end.
      std::unique_ptr<unsigned char[]> exact(new unsigned char[mutated.size()]);
      std::copy(mutated.begin(), mutated.end(), exact.get());
      CsaHeaderInfo csa;
      readCsaImageHeader(exact.get(), static_cast<int>(mutated.size()), csa, table.get());
    }
  }
}
