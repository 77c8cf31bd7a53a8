// The MSI 3D viewer facade's record: its bytes without a window and what a reader refuses.
#include "render3d/msi_3d_viewer/MSI3DViewFace.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

TEST(MSI3DViewFace, RecordWithoutWindow) {
  CMSI3DViewFaceqv face;
  const Bytes record = Bytes().str("MSI3DVIEWFACE").i32(20130327).i32(0);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return face.serialize(ar); }), record.b);
  ULONGLONG left = 1;
  EXPECT_EQ(loadWith(record.b, [&](CArchive& ar) { return face.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(face.showDlgMSI3DView(nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(face.setSegmentTools(nullptr), 0);
}

TEST(MSI3DViewFace, Refusals) {
  struct Case {
    const char* what;
    Bytes bytes;
    size_t messages;
  };
  const Case cases[] = {
      {"tag", Bytes().str("MSI3DVIEWFACE ").i32(20130327), 1},
      {"version", Bytes().str("MSI3DVIEWFACE").i32(20130328), 0},
      {"window block", Bytes().str("MSI3DVIEWFACE").i32(20130327).i32(1).str("DlgMSI3DVIEW").i32(20130327), 0},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    CMSI3DViewFaceqv face;
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return face.serialize(ar); }), 0) << c.what;
    EXPECT_EQ(boxes.count(), c.messages) << c.what;
    if (c.messages) {
      EXPECT_EQ(boxes.last(), CString("MSI3DView File format error"));
    }
  }
}

}  // namespace
