#include "outside/me_ica_data/FaceIca.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;

// With no record yet the archive neither writes nor reads, so an enclosing archive that ignores
// its result stays at the same position; it fails quietly.
TEST(FaceIca, ArchiveLeavesThePositionWhereItWas) {
  testsupport::MessageBoxRecorder boxes;
  CFaceIcaqv face;
  int result = 1;
  const std::vector<BYTE> stored = testsupport::storeWith([&](CArchive& ar) {
    ar << 5;
    const int r = face.serialize(ar);
    ar << 6;
    return r;
  }, &result);
  EXPECT_EQ(stored, Bytes().i32(5).i32(6).b);
  EXPECT_EQ(result, 0);

  ULONGLONG left = 0;
  EXPECT_EQ(testsupport::loadWith(Bytes().i32(7).b, [&](CArchive& ar) { return face.serialize(ar); }, &left), 0);
  EXPECT_EQ(left, 4u);
  EXPECT_EQ(boxes.count(), 0u);
}
