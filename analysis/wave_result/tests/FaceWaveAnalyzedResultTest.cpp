/*
 * Checks the state kept by a face wave analysis result, four zoom values and a selection range,
 * both in memory and as archive bytes. One fixture ties the two directions together: it is loaded
 * into a record prefilled with other values, and a record built through the setters must store to
 * the same bytes. fillOld and expectOld work as a pair, so that a refused load can be shown to
 * leave the record alone.
 */
#include "analysis/wave_result/FaceWaveAnalyzedResult.h"

#include "analysis/wave_result/tests/WaveResultBytes.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using wrbytes::Bytes;

namespace {

// Four zooms as f64, then selection start and end as i64: 4 * 8 + 2 * 8 = 48 bytes.
Bytes body() { return Bytes().f64(1.5).f64(2.5).f64(3.5).f64(4.5).i64(10).i64(20); }

void fillOld(CFaceWaveAnalyzedResultqv& f) {
  for (int k = 0; k < 4; ++k) f.setZoom(k, 90.0 + k);
  f.setSelect(91, 92);
}

void expectOld(const CFaceWaveAnalyzedResultqv& f) {
  for (int k = 0; k < 4; ++k) EXPECT_EQ(f.getZoom(k), 90.0 + k);
  EXPECT_EQ(f.selectStart, 91);
  EXPECT_EQ(f.selectEnd, 92);
}

}  // namespace

TEST(FaceWaveAnalyzedResult, ZoomPerKind) {
  CFaceWaveAnalyzedResultqv f;
  for (int k = 0; k < 4; ++k) EXPECT_EQ(f.getZoom(k), 1.0);
  EXPECT_EQ(f.setZoom(2, 3.5), 0);
  EXPECT_EQ(f.getZoom(2), 3.5);
  EXPECT_EQ(f.getZoom(1), 1.0);
  // Kinds outside 0 to 3 store nothing and read as 0.0, so the neighbours 3 and 0 must still hold
  // 1.0.
  EXPECT_EQ(f.setZoom(4, 2.0), 0);
  EXPECT_EQ(f.setZoom(-1, 2.0), 0);
  EXPECT_EQ(f.getZoom(4), 0.0);
  EXPECT_EQ(f.getZoom(-1), 0.0);
  EXPECT_EQ(f.getZoom(3), 1.0);
  EXPECT_EQ(f.getZoom(0), 1.0);
}

TEST(FaceWaveAnalyzedResult, SelectionIsStoredInOrderAndRepairedOnRead) {
  // The pair ends up in ascending order with negatives raised to 0, so (4, -1) gives 0, 4.
  struct Case {
    long long a, b, start, end;
  } cases[] = {{7, 3, 3, 7}, {-5, 2, 0, 2}, {4, -1, 0, 4}, {6, 6, 6, 6}};
  for (const Case& c : cases) {
    CFaceWaveAnalyzedResultqv f;
    EXPECT_EQ(f.setSelect(c.a, c.b), 1);
    EXPECT_EQ(f.selectStart, c.start) << c.a << "," << c.b;
    EXPECT_EQ(f.selectEnd, c.end);
  }

  CFaceWaveAnalyzedResultqv f;
  EXPECT_EQ(f.selectStart, -1);
  EXPECT_EQ(f.selectEnd, -1);
  long long s = 9, e = 9;
  // The unset pair -1, -1 is repaired to 0, 0, also in the fields themselves. The returned length
  // counts both ends: 0 - 0 + 1 = 1.
  EXPECT_EQ(f.getSelect(s, e), 1);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(f.selectStart, 0);
  EXPECT_EQ(f.selectEnd, 0);

  // Writing the fields directly bypasses the ordering in setSelect. An end below the start is
  // raised to the start, so 8, 5 reads as 8, 8.
  f.selectStart = 8;
  f.selectEnd = 5;
  EXPECT_EQ(f.getSelect(s, e), 1);
  EXPECT_EQ(s, 8);
  EXPECT_EQ(e, 8);
  f.setSelect(3, 12);
  // 12 - 3 + 1 = 10.
  EXPECT_EQ(f.getSelect(s, e), 10);
  EXPECT_EQ(s, 3);
  EXPECT_EQ(e, 12);
}

TEST(FaceWaveAnalyzedResult, CurrentVersionBothWays) {
  const Bytes fixture = Bytes().str(u"FACEWAVEANALYSISRESULTS").i32(20190609).append(body());
  testsupport::MessageBoxRecorder boxes;
  CFaceWaveAnalyzedResultqv f;
  fillOld(f);
  ULONGLONG left = 1;
  ASSERT_EQ(wrbytes::load(f, fixture.b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(f.getZoom(0), 1.5);
  EXPECT_EQ(f.getZoom(1), 2.5);
  EXPECT_EQ(f.getZoom(2), 3.5);
  EXPECT_EQ(f.getZoom(3), 4.5);
  EXPECT_EQ(f.selectStart, 10);
  EXPECT_EQ(f.selectEnd, 20);

  CFaceWaveAnalyzedResultqv built;
  for (int k = 0; k < 4; ++k) built.setZoom(k, 1.5 + k);
  // Given in reverse; the fixture needs it stored as 10, 20.
  built.setSelect(20, 10);
  int result = 0;
  EXPECT_EQ(wrbytes::store(built, &result), fixture.b);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(body().b.size(), 48u);

  CFaceWaveAnalyzedResultqv copy(built);
  EXPECT_EQ(wrbytes::store(copy), fixture.b);
}

TEST(FaceWaveAnalyzedResult, RefusesOtherVersionsAndTags) {
  struct Case {
    std::u16string tag;
    int version;
    const char* message;
  } cases[] = {
      {u"FACEWAVEANALYSISRESULTS", 20190608, " Face of wave-analysis file format error!"},
      {u"FACEWAVEANALYSISRESULTS", 20190610, " Face of wave-analysis file format error!"},
      {u"TRIALWAVEANALYSISRESULTS", 20190609, nullptr},
  };
  for (const Case& k : cases) {
    testsupport::MessageBoxRecorder boxes;
    CFaceWaveAnalyzedResultqv f;
    fillOld(f);
    EXPECT_EQ(wrbytes::load(f, Bytes().str(k.tag).i32(k.version).append(body()).b), 0);
    if (k.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), k.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
    expectOld(f);
  }
  CFaceWaveAnalyzedResultqv f;
  // 40 bytes hold the zooms and the selection start, so reading the missing end throws instead of
  // returning 0.
  EXPECT_THROW(wrbytes::load(f, Bytes().str(u"FACEWAVEANALYSISRESULTS").i32(20190609).append(body().cut(40)).b),
               CArchiveException);
}
