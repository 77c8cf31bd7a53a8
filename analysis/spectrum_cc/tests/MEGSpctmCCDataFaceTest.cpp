#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;

namespace {
constexpr const char* kTagMessage = "The opened file is not trial data or corrupted!";
constexpr const char* kVersionMessage = "Wrong spectral data face format!!?";
}  // namespace

TEST(MEGSpctmCCDataFace, StoringWritesNothingAndFails) {
  testsupport::MessageBoxRecorder boxes;
  CMEGSpctmCCDataFaceqv face;
  int result = 1;
  EXPECT_TRUE(testsupport::storeWith([&](CArchive& ar) { return face.serializeSpctmFace(ar); }, &result).empty());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// Both tags are recognised; no version has a body reader yet, so every load fails after the
// version with the version message, and a wrong tag fails before the version is read.
TEST(MEGSpctmCCDataFace, LoadingChecksTagAndVersion) {
  struct Case {
    const char* tag;
    int version;
    const char* message;
    ULONGLONG left;
  } cases[] = {
      {"SPCTM_CXC_FACEQV", 20110729, kVersionMessage, 4},
      {"SPCTMFACEQV", 20110729, kVersionMessage, 4},
      {"SPCTM_CXC_FACEQV", 20110730, kVersionMessage, 4},
      {"SPCTM_CXC_TRIALQV", 20110729, kTagMessage, 8},
      {"spctm_cxc_faceqv", 20110729, kTagMessage, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    testsupport::MessageBoxRecorder boxes;
    CMEGSpctmCCDataFaceqv face;
    ULONGLONG left = 0;
    const Bytes b = Bytes().str(c.tag).i32(c.version).i32(77);
    EXPECT_EQ(testsupport::loadWith(b.b, [&](CArchive& ar) { return face.serializeSpctmFace(ar); }, &left), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
    EXPECT_EQ(left, c.left);
  }
}
