// The pick, material and vertex-normal records: their bytes, round trips and refusals.
#include "outside/common_analysis_data/AnalysisRecords.h"

#include "testsupport/ArchiveBytes.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

namespace {

TEST(AnalysisRecords, PickBytesAndRoundTrip) {
  C3DPickqv pick;
  pick.sliceX = 128;
  pick.sliceY = 127;
  pick.sliceZ = 80;
  pick.sizeX = 256;
  pick.sizeY = 255;
  pick.sizeZ = 160;
  pick.spaceX = 0.9;
  pick.spaceY = 1.0;
  pick.spaceZ = 1.2;
  const Bytes expected =
      Bytes().str("3DPICKQV").i32(20240601).i32(128).i32(127).i32(80).i32(256).i32(255).i32(160).f64s({0.9, 1.0, 1.2});
  EXPECT_EQ(storeWith([&](CArchive& ar) { return pick.serialize(ar); }), expected.b);

  C3DPickqv back;
  ULONGLONG left = 99;
  EXPECT_EQ(loadWith(expected.b, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.sliceY, 127);
  EXPECT_EQ(back.sizeZ, 160);
  EXPECT_EQ(back.spaceX, 0.9);
}

TEST(AnalysisRecords, PickCutShortStaysAsItWas) {
  C3DPickqv pick;
  pick.sizeX = 7;
  const Bytes full = Bytes().str("3DPICKQV").i32(20240601).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).f64s({1, 2, 3});
  EXPECT_THROW(loadWith(full.cut(full.b.size() - 4).b, [&](CArchive& ar) { return pick.serialize(ar); }),
               CArchiveException);
  EXPECT_EQ(pick.sizeX, 7);
}

TEST(AnalysisRecords, MaterialAndNormalsBytes) {
  CAMaterialqv material;
  material.transparency = 1;
  EXPECT_EQ(storeWith([&](CArchive& ar) { return material.serialize(ar); }),
            Bytes().str("AMATERIAL").i32(20240601).i32(1).b);
  CRawVtxNmls normals;
  EXPECT_EQ(storeWith([&](CArchive& ar) { return normals.serialize(ar); }), Bytes().str("RAWVTXNMLS").i32(20240601).b);

  CAMaterialqv back;
  EXPECT_EQ(loadWith(Bytes().str("AMATERIAL").i32(20240601).i32(1).b, [&](CArchive& ar) { return back.serialize(ar); }),
            1);
  EXPECT_EQ(back.transparency, 1);
}

TEST(AnalysisRecords, RefusesOtherTagsAndVersions) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"pick tag", Bytes().str("3DPICKQX").i32(20240601)},
      {"pick version", Bytes().str("3DPICKQV").i32(20240602)},
      {"material tag", Bytes().str("AMATERIAL ").i32(20240601)},
      {"normals version", Bytes().str("RAWVTXNMLS").i32(1)},
  };
  for (const Case& c : cases) {
    C3DPickqv pick;
    CAMaterialqv material;
    CRawVtxNmls normals;
    const int r = loadWith(c.bytes.b, [&](CArchive& ar) {
      const std::string w = c.what;
      if (w.rfind("pick", 0) == 0) return pick.serialize(ar);
      if (w.rfind("material", 0) == 0) return material.serialize(ar);
      return normals.serialize(ar);
    });
    EXPECT_EQ(r, 0) << c.what;
  }
}

}  // namespace
