// The set renderer: only the points that are set are drawn, each at its place in its colour, the
// engine given once; and the "FID3DRENDERX" + "FIDPT33D" header: its bytes, the refusals where
// they go wrong, every truncation and systematic damage.
#include "render3d/common_3d_render_d3d/FaceFiducialD3D.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "core/geometry/Fiducial.h"
#include "render3d/common_3d_render_d3d/tests/FiducialScene.h"
#include "render3d/common_3d_render_d3d/tests/HeaderChecks.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using fidtest::point;

namespace {

class FaceFiducial : public fidtest::FiducialScene {};

TEST_P(FaceFiducial, OnlyThePointsThatAreSetAreDrawn) {
  // Nasion and inion set; the other four, placed elsewhere, are not.
  CFiducialqv set;
  set.fidPt[CFiducial::kNasion] = point(1, -14, 6, 0, 10, 1, 0, 0);
  set.fidPt[CFiducial::kInion] = point(2, 14, -6, 0, 8, 0, 1, 0);
  const int others[][2] = {{-14, -6}, {14, 6}, {0, 0}, {0, 14}};
  const int index[] = {CFiducial::kLeft, CFiducial::kRight, CFiducial::kTop, CFiducial::kBottom};
  for (int k = 0; k < 4; ++k) {
    set.fidPt[index[k]] = point(1, others[k][0], others[k][1], 0, 10, 0, 0, 1);
    set.fidPt[index[k]].isSet = 0;
  }

  CFaceFiducialD3Dqv r;
  EXPECT_EQ(r.rendFiducial(&set, nullptr), 0);  // no engine yet
  EXPECT_EQ(r.rendFiducial(nullptr, engine.get()), 0);
  EXPECT_FALSE(r.m_pM3Dqv);
  ASSERT_EQ(r.rendFiducial(&set, engine.get()), 1);
  readBack();
  expectMarker(-14, 6, 4, kRed);
  expectMarker(14, -6, 3, kGreen);
  for (const auto& o : others) EXPECT_FALSE(drawn(o[0], o[1])) << o[0] << ", " << o[1];
  // A sphere 10 across and a cube of edge 8, nothing else.
  EXPECT_GT(drawnCount(), 60 + 56);
  EXPECT_LT(drawnCount(), 90 + 72);

  // Later frames reuse the stored engine.
  beginFrame();
  ASSERT_EQ(r.rendFiducial(&set, nullptr), 1);
  readBack();
  expectMarker(-14, 6, 4, kRed);
  EXPECT_EQ(r.m_pM3Dqv, engine.get());
}

INSTANTIATE_TEST_SUITE_P(Profiles, FaceFiducial,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

// --- the archive header

// Written out byte by byte: "FID3DRENDERX" and "FIDPT33D" in MFC's Unicode string form, each
// followed by 20100626 (0x0132B612) little-endian.
const std::vector<BYTE> kHeader = {
    0xFF, 0xFE, 0xFF, 12,   'F', 0, 'I', 0, 'D', 0, '3', 0, 'D', 0, 'R', 0, 'E', 0, 'N', 0, 'D', 0, 'E', 0,
    'R',  0,    'X',  0,    0x12, 0xB6, 0x32, 0x01, 0xFF, 0xFE, 0xFF, 8, 'F', 0, 'I', 0, 'D', 0, 'P', 0, 'T', 0,
    '3',  0,    '3',  0,    'D', 0, 0x12, 0xB6, 0x32, 0x01,
};

int loadSet(CArchive& ar) {
  CFaceFiducialD3Dqv r;
  return r.serialize(ar);
}

int load(const std::vector<BYTE>& bytes) { return testsupport::loadWith(bytes, loadSet); }

testsupport::Bytes header(const char* setTag, int setVersion, const char* pointTag, int pointVersion) {
  testsupport::Bytes b;
  b.str(setTag).i32(setVersion).str(pointTag).i32(pointVersion);
  return b;
}

TEST(CFaceFiducialD3D9File, StoresBothHeadersAndReadsThemBack) {
  ASSERT_EQ(kHeader.size(), 56u);
  CFaceFiducialD3Dqv r;
  int result = 0;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return r.serialize(ar); }, &result), kHeader);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(header("FID3DRENDERX", 20100626, "FIDPT33D", 20100626).b, kHeader);

  fidtest::expectLoaded(kHeader, loadSet);
}

// Loading stops at the first field that does not match, with one message.
TEST(CFaceFiducialD3D9File, StopsAtTheFirstWrongField) {
  struct Case {
    const char* name;
    testsupport::Bytes bytes;
    ULONGLONG left;
  };
  const Case cases[] = {
      {"set tag", header("FID3DRENDER", 20100626, "FIDPT33D", 20100626), 4 + 20 + 4},
      {"set tag in lower case", header("fid3drenderx", 20100626, "FIDPT33D", 20100626), 4 + 20 + 4},
      {"point tag first", header("FIDPT33D", 20100626, "FID3DRENDERX", 20100626), 4 + 28 + 4},
      {"set version", header("FID3DRENDERX", 20130329, "FIDPT33D", 20100626), 4 + 20},
      {"point tag", header("FID3DRENDERX", 20100626, "FIDPT3D", 20100626), 4},
      {"point version", header("FID3DRENDERX", 20100626, "FIDPT33D", -20100626), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fidtest::expectRefused(c.bytes.b, c.left, loadSet);
  }
}

// A cut header throws the archive's exception, before any message, at every length.
TEST(CFaceFiducialD3D9File, EveryTruncationThrowsTheArchivesException) {
  for (size_t n = 0; n < kHeader.size(); ++n) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder messages;
    const std::vector<BYTE> cut(kHeader.begin(), kHeader.begin() + n);
    EXPECT_THROW(load(cut), CArchiveException);
    EXPECT_EQ(messages.count(), 0u);
  }
}

// Damaged copies load only when unchanged, throw nothing but the archive's exception and ask for
// no more memory than the header could hold.
TEST(CFaceFiducialD3D9File, DamagedHeadersAreRefusedCleanly) {
  testsupport::MessageBoxRecorder messages;
  const testsupport::SystematicMutants mutants(kHeader);
  for (size_t i = 0; i < mutants.size(); ++i) {
    const testsupport::Mutant m = mutants[i];
    SCOPED_TRACE(m.what);
    testsupport::LargestAllocation largest;
    int result = -1;
    try {
      result = load(m.bytes);
    } catch (const CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, m.bytes == kHeader ? 1 : 0);
    EXPECT_LT(largest.bytes(), size_t{1} << 20);
  }
}

}  // namespace
