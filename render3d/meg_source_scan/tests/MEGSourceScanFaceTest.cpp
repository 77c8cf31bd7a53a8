// The source-scan workspace facade's record: its bytes without renderer and window, both
// versions, and the blocks it cannot read yet.
#include "render3d/meg_source_scan/MEGSourceScanFace.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

TEST(MEGSourceScanFace, RecordOfAWorkspaceNeverOpened) {
  CMEGSourceScanFaceqv face;
  const Bytes record = Bytes().str("MEGSSCF").i32(20130328).i32(0).i32(0);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return face.serialize(ar); }), record.b);
  ULONGLONG left = 1;
  EXPECT_EQ(loadWith(record.b, [&](CArchive& ar) { return face.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(face.renderer, nullptr);
  // The old version holds the renderer flag only.
  const Bytes old = Bytes().str("MEGSSCF").i32(20101003).i32(0).i32(77);
  EXPECT_EQ(loadWith(old.b, [&](CArchive& ar) { return face.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 4u);
  EXPECT_EQ(face.showDlgSrcScan(nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(face.updateDlgSrcScan(nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(face.setMEGVolumetricLocalizeFaceqv(nullptr), 0);
}

TEST(MEGSourceScanFace, Refusals) {
  const Bytes cases[] = {
      Bytes().str("MEGSSCFX").i32(20130328),
      Bytes().str("MEGSSCF").i32(20130327),
      Bytes().str("MEGSSCF").i32(20130328).i32(1).str("ANARENDDATA").i32(20160909),
      Bytes().str("MEGSSCF").i32(20101003).i32(1).str("ANARENDDATA").i32(20160909),
      Bytes().str("MEGSSCF").i32(20130328).i32(0).i32(1).i32(1).str("DlgPelmira").i32(20130327),
  };
  for (const Bytes& b : cases) {
    MessageBoxRecorder boxes;
    CMEGSourceScanFaceqv face;
    EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return face.serialize(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString("CMEGSourceScanFace9File File format error"));
    // Nothing half read stays behind to be stored later.
    EXPECT_EQ(face.renderer, nullptr);
    EXPECT_EQ(storeWith([&](CArchive& ar) { return face.serialize(ar); }),
              Bytes().str("MEGSSCF").i32(20130328).i32(0).i32(0).b);
  }
}

}  // namespace
