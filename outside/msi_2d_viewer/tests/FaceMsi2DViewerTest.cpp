// The slice viewer facade's settings record: its bytes and what a reader refuses.
#include "outside/msi_2d_viewer/FaceMsi2DViewer.h"

#include "testsupport/ArchiveBytes.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

namespace {

TEST(FaceMsi2DViewer, RecordBytesAndRefusals) {
  CFaceMsi2DViewerqv face;
  const Bytes record = Bytes().str("FACEMSI2DVIEWER").i32(20240601).i32(3).i32(0).i32(0).i32(0);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return face.serialize(ar); }), record.b);
  ULONGLONG left = 1;
  EXPECT_EQ(loadWith(Bytes(record).append(Bytes().i32(42)).b, [&](CArchive& ar) { return face.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 4u);  // the reader stops right after its record

  const Bytes refused[] = {
      Bytes().str("FACEMSI2DVIEWEX").i32(20240601),
      Bytes().str("FACEMSI2DVIEWER").i32(20240602),
      Bytes().str("FACEMSI2DVIEWER").i32(20240601).i32(4),
      Bytes().str("FACEMSI2DVIEWER").i32(20240601).i32(3).i32(0).i32(1),  // no view record follows
  };
  for (const Bytes& b : refused) EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return face.serialize(ar); }), 0);
}

}  // namespace
