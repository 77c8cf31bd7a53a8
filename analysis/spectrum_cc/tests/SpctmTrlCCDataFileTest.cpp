// The archive "SPCTM_CXC_TRIALQV" of trial cross-channel spectra: today's bytes, the older
// layouts, round trips and damaged archives.
#include "analysis/spectrum_cc/SpctmTrlCCData.h"

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"

#include "analysis/spectrum_cc/tests/CxcFixtures.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using cxctest::fill;
using cxctest::sameBits;
using cxctest::sameBuffer;
using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// A summary without grids: tag and version, then nothing but zeros. The dataset archive holds
// three of them in a row, one for each entry of sumCCSpctmData.
Bytes emptySummary() {
  Bytes b;
  b.str("SUMCCSPCTMDATA").i32(20130514).i64(0).i64(0);
  for (int k = 0; k < 6; ++k) b.i32(0);
  b.i32(0).i64(0);
  for (int k = 0; k < 9; ++k) b.f64(0.0);
  return std::move(b.i64(0).i64(0).i64(0));
}

// Items 1 to 12 of a new dataset's settings.
Bytes newHead() { return std::move(Bytes().i32(0).i32(1).i32(0).i32(1).i64(0).i64(0).i64(0).i64(0).i64(0).i64(0).i64(0).i64(1)); }

// Items 15 to 39 of a new dataset's settings.
Bytes newAxesAndFlags() {
  // These 25 values are the same in today's layout and in the older ones that carry settings.
  // Items 13 and 14 are written separately where they exist.
  Bytes b;
  b.f64(0).f64(0).i32(0).f64(1).f64(1).f64(1).f64(1).i64(0).i32(0).i32(0).i32(0);
  b.i64(0).i64(0).i64(0).i64(0).i64(0).i32(1).i32(0).i32(1).i64(0).i32(1).i32(0);
  return std::move(b.str("CxC Data").boolean(true).i32(0));
}

Bytes emptyVector() { return std::move(Bytes().str("MMATRIX1DX").i32(20120222).i64(0).i64(0).i64(0).u16(1).i64(0).i32(0).i64(0).i32(0)); }

void expectSame(const CSpctmTrlCCDataqv& a, const CSpctmTrlCCDataqv& b) {
  EXPECT_EQ(a.srcSpctmSelect, b.srcSpctmSelect);
  EXPECT_EQ(a.cxcOperatorType, b.cxcOperatorType);
  EXPECT_EQ(a.timeAuxPt, b.timeAuxPt);
  EXPECT_TRUE(sameBits(a.latencyEndMs, b.latencyEndMs));
  EXPECT_TRUE(sameBits(a.freqRatio, b.freqRatio));
  EXPECT_EQ(a.auxValue, b.auxValue);
  EXPECT_EQ(a.spctmInfoB, b.spctmInfoB);
  EXPECT_EQ(a.selFreqEnd, b.selFreqEnd);
  EXPECT_EQ(a.spctmTrialCount, b.spctmTrialCount);
  EXPECT_EQ(a.measureText, b.measureText);
  EXPECT_TRUE(sameBits(a.causalityDelay, b.causalityDelay));
  EXPECT_EQ(a.measureParamC, b.measureParamC);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.showFlag, b.showFlag);
  EXPECT_EQ(a.hasDataI, b.hasDataI);
  // ASSERT and not EXPECT, because the loop below indexes both vectors up to the size of the
  // first. A failure leaves only this helper, not the calling test.
  ASSERT_EQ(a.freqMeans.getSize(), b.freqMeans.getSize());
  for (INT64 k = 0; k < a.freqMeans.getSize(); ++k) EXPECT_TRUE(sameBits(a.freqMeans[k], b.freqMeans[k]));
  EXPECT_EQ(a.actSnsCount, b.actSnsCount);
  EXPECT_EQ(a.cxcSnsCount, b.cxcSnsCount);
  EXPECT_EQ(a.actSns, b.actSns);
  EXPECT_EQ(a.cxcSns, b.cxcSns);
  ASSERT_EQ(a.spctmCC == nullptr, b.spctmCC == nullptr);
  // The pointer test in the loop condition covers two datasets without records: both tables are
  // null, so no row is visited.
  for (INT64 r = 0; a.spctmCC && r < a.actSnsCount; ++r) {
    ASSERT_EQ(a.spctmCC[r] == nullptr, b.spctmCC[r] == nullptr) << r;
    // A row may be missing on both sides, which the line above has just checked; its records must
    // not be touched then.
    if (!a.spctmCC[r]) continue;
    for (INT64 c = 0; c < a.cxcSnsCount; ++c) {
      const CSpctmChnChnDataqv &x = a.spctmCC[r][c], &y = b.spctmCC[r][c];
      EXPECT_EQ(x.secondChannel, y.secondChannel);
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(sameBuffer(x.buffer(k), y.buffer(k), x.timePt, x.freqPt));
    }
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(a.sumCCSpctmData[k].valid, b.sumCCSpctmData[k].valid);
    EXPECT_TRUE(sameBuffer(a.sumCCSpctmData[k].gridRms, b.sumCCSpctmData[k].gridRms, a.sumCCSpctmData[k].timePt,
                           a.sumCCSpctmData[k].freqPt));
  }
}

}  // namespace

TEST(SpctmTrlCCDataFile, NewDatasetBytes) {
  CSpctmTrlCCDataqv d;
  int result = 0;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return d.serializeTrlSpctmQv(ar); }, &result);
  EXPECT_EQ(result, 1);
  Bytes expected;
  // Items 13 and 14 are the two doubles between the head and the axes. The older layouts tested
  // below go from the head straight to the axes.
  expected.str("SPCTM_CXC_TRIALQV").i32(20130524).append(newHead()).f64(0).f64(0).append(newAxesAndFlags());
  expected.str("None").i32(0).i32(0).f64(0).i32(0).append(emptyVector());
  expected.i32(0).i32(0).i32(0).append(emptySummary()).append(emptySummary()).append(emptySummary());
  // The two sensor counts, the current row and column, and an array flag of 0. With that flag at 0
  // no rows follow, so the archive ends here.
  expected.i64(0).i64(0).i64(0).i64(0).i32(0);
  EXPECT_EQ(bytes, expected.b);

  CSpctmTrlCCDataqv back;
  // The target already holds records, so the null table expected after loading proves that old
  // data is dropped and not merged.
  fill(back, 2, 2, 1, 1, false, false);
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serializeTrlSpctmQv(ar); }), 1);
  EXPECT_EQ(back.spctmCC, nullptr);
  expectSame(back, d);
}

TEST(SpctmTrlCCDataFile, FullDatasetRoundTripsBitExact) {
  CSpctmTrlCCDataqv d;
  fill(d, 3, 2, 2, 3, true, true);
  // The members get values that differ from a new dataset's and mostly from each other, so one
  // that is skipped or swapped in the archive shows up in expectSame.
  d.srcSpctmSelect = 4;
  d.cxcOperatorType = 12;
  d.timeAuxPt = -6;
  d.latencyEndMs = 123.456;
  // One third has no exact binary form, so a detour through text or a shorter float type would
  // change its bits.
  d.freqRatio = 1.0 / 3.0;
  d.auxValue = -77;
  d.spctmInfoB = 9;
  d.selFreqEnd = 2;
  d.spctmTrialCount = 41;
  d.measureText = "Two sensor Rho index\nCausality delay:3";
  d.causalityDelay = 3.0;
  d.measureParamC = -2;
  // Includes a byte above 0x7F, which has to come back unchanged.
  d.name = "Aktiv \xE4";
  d.showFlag = false;
  d.hasDataI = 1;
  d.actSns = 2;
  d.cxcSns = 1;
  ASSERT_NE(d.freqMeans.checkInitData(3, true), nullptr);
  d.freqMeans[2] = -0.5;
  ASSERT_EQ(d.sumCCSpctmData[2].checkInit(2, 3), 1);
  d.sumCCSpctmData[2].valid = 1;
  // The last cell of a 2 x 3 grid. As the counts differ, a reader that swaps rows and columns
  // cannot put it back in place.
  d.sumCCSpctmData[2].gridRms[1][2] = 6.5;
  delete[] d.spctmCC[1];
  // Setting the pointer to null also keeps the row, which was just deleted, from being released a
  // second time with the dataset.
  d.spctmCC[1] = nullptr;  // a missing row is written as such
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return d.serializeTrlSpctmQv(ar); });
  CSpctmTrlCCDataqv back;
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serializeTrlSpctmQv(ar); }), 1);
  expectSame(back, d);
  // Storing the loaded dataset again must give the same bytes, which also covers archived members
  // that expectSame does not compare.
  EXPECT_EQ(storeWith([&](CArchive& ar) { return back.serializeTrlSpctmQv(ar); }), bytes);
}

TEST(SpctmTrlCCDataFile, OlderLayoutsReadInStep) {
  // One record of 1 x 1 with a real value, in the record form.
  Bytes record;
  record.str("SPCTMCHNLQV").i32(20130517).f64s({0, 0, 0}).i64(0).i64(0).i64(1).i64(1).i32(1).i32(1).f64(2.5);
  record.i32(0).i32(0).i64(0).i64(0).i32(0).i32(0).i32(0).boolean(true).i32(0);
  Bytes summaries;
  // The three flags say which parts have data: the real one is 1, so hasDataR is expected as 1
  // below. The summaries follow without grids.
  summaries.i32(1).i32(0).i32(0).append(emptySummary()).append(emptySummary()).append(emptySummary());
  Bytes oldRecords;  // square: R, current row, current column, array flag, rows
  oldRecords.i64(1).i64(0).i64(0).i32(1).i32(1).append(record);
  Bytes newRecords;
  // The newer form has two counts, so rows and columns can differ; the older one has a single
  // count for both.
  newRecords.i64(1).i64(1).i64(0).i64(0).i32(1).i32(1).append(record);

  struct Case {
    const char* what;
    Bytes bytes;
    const char* measure;
  };
  // The first layout has settings but no measure text. The second has another tag and puts the
  // text and two numbers before the settings. The third has no settings and carries the block of
  // flags and summaries twice.
  const Case cases[] = {
      {"20090726", std::move(Bytes().str("SPCTM_CXC_TRIALQV").i32(20090726).append(newHead()).append(newAxesAndFlags())
                                 .append(summaries).append(oldRecords)),
       "kept"},
      {"20130513", std::move(Bytes().str("SPCTMTRIALQV").i32(20130513).str("Measured").i32(5).i32(6).append(newHead())
                                 .append(newAxesAndFlags()).append(summaries).append(oldRecords)),
       "Measured"},
      {"20130514", std::move(Bytes().str("SPCTM_CXC_TRIALQV").i32(20130514).append(summaries).append(summaries)
                                 .append(newRecords)),
       "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes stream = c.bytes;
    // A marker behind the archive: it reads back correctly only if the loader took exactly the
    // bytes of that layout.
    stream.i32(0x5EA7);
    CSpctmTrlCCDataqv d;
    // Shows whether the loader touches the text: layouts without one must leave "kept", while
    // 20130513 replaces it with "Measured".
    d.measureText = "kept";
    int after = 0;
    ASSERT_EQ(loadWith(stream.b, [&](CArchive& ar) {
                const int ok = d.serializeTrlSpctmQv(ar);
                ar >> after;
                return ok;
              }),
              1);
    EXPECT_EQ(after, 0x5EA7);
    EXPECT_EQ(d.measureText, CString(c.measure));
    EXPECT_EQ(d.cxcSnsCount, 1);
    EXPECT_EQ(d.hasDataR, 1);
    ASSERT_NE(d.spctmCC, nullptr);
    EXPECT_EQ(d.spctmCC[0][0].spctmR[0][0], 2.5);
    EXPECT_EQ(d.trialSpctmTimePt, 1);  // taken from the records
    // Written again in today's form.
    const std::vector<BYTE> again = storeWith([&](CArchive& ar) { return d.serializeTrlSpctmQv(ar); });
    const Bytes head = std::move(Bytes().str("SPCTM_CXC_TRIALQV").i32(20130524));
    // Guards the comparison below, which copies as many bytes as the head has from the start of
    // the new archive.
    ASSERT_GT(again.size(), head.b.size());
    // Tag and version alone are compared. They change for all three inputs, and for 20130513 the
    // tag itself is replaced by today's.
    EXPECT_EQ(std::vector<BYTE>(again.begin(), again.begin() + static_cast<long>(head.b.size())), head.b);
  }
}

TEST(SpctmTrlCCDataFile, RefusedAndDamagedArchives) {
  MessageBoxRecorder boxes;
  CSpctmTrlCCDataqv d;
  EXPECT_EQ(loadWith(Bytes().str("SPCTM_CXC_TRIAL").i32(20130524).b, [&](CArchive& ar) { return d.serializeTrlSpctmQv(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("The opened file is not SPCTM_CXC_TRIALQV data or corrupted!"));
  EXPECT_EQ(loadWith(Bytes().str("SPCTM_CXC_TRIALQV").i32(20130525).b, [&](CArchive& ar) { return d.serializeTrlSpctmQv(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("Wrong trial spectral file format!!?"));

  // Records of two sizes cannot be walked with one pair of counts: refused.
  CSpctmTrlCCDataqv mixed;
  fill(mixed, 1, 2, 2, 2, false, false);
  // Makes the second record 3 x 2 next to a 2 x 2 one. Storing accepts the mixture, so it is the
  // loader that has to notice it.
  ASSERT_EQ(mixed.spctmCC[0][1].checkInitpctmSpace(3, 2, true, 0, 0), 1);
  const std::vector<BYTE> mixedBytes = storeWith([&](CArchive& ar) { return mixed.serializeTrlSpctmQv(ar); });
  EXPECT_EQ(loadWith(mixedBytes, [&](CArchive& ar) { return d.serializeTrlSpctmQv(ar); }), 0);
  EXPECT_EQ(d.spctmCC, nullptr);

  // A row count far beyond the data is refused before the row table is made.
  Bytes rows;
  rows.str("SPCTM_CXC_TRIALQV").i32(20130514).i32(0).i32(0).i32(0).append(emptySummary()).append(emptySummary())
      .append(emptySummary());
  rows.i32(0).i32(0).i32(0).append(emptySummary()).append(emptySummary()).append(emptySummary());
  // Both counts are 2^40, and the flags announce a table with a first row. The row pointers alone
  // would take 8 * 2^40 bytes.
  rows.i64(1LL << 40).i64(1LL << 40).i64(0).i64(0).i32(1).i32(1);
  EXPECT_EQ(loadWith(rows.b, [&](CArchive& ar) { return d.serializeTrlSpctmQv(ar); }), 0);
  EXPECT_EQ(d.spctmCC, nullptr);

  CSpctmTrlCCDataqv full;
  fill(full, 2, 2, 2, 2, true, false);
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return full.serializeTrlSpctmQv(ar); });
  // Cuts the archive after each possible number of bytes. The dataset is kept small because the
  // whole load runs once per length.
  for (size_t n = 0; n < bytes.size(); ++n) {
    CSpctmTrlCCDataqv w;
    int result = -1;
    try {
      result = loadWith(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(n)),
                        [&](CArchive& ar) { return w.serializeTrlSpctmQv(ar); });
    } catch (const CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0) << n;
  }
  for (const testsupport::Mutant& m : testsupport::makeMutants(bytes, 300, 23, bytes.size())) {
    CSpctmTrlCCDataqv w;
    try {
      loadWith(m.bytes, [&](CArchive& ar) { return w.serializeTrlSpctmQv(ar); });
    } catch (const CArchiveException&) {
    }
    // Nothing was made beyond what the data can describe: the row table, and rows of records.
    if (!w.spctmCC) continue;
    // A row costs at least its 4-byte flag in the archive, so the data cannot describe more rows
    // than its size divided by 4.
    EXPECT_LE(static_cast<size_t>(w.actSnsCount), bytes.size() / 4) << m.what;
    for (INT64 r = 0; r < w.actSnsCount; ++r) {
      if (w.spctmCC[r]) {
        // Even a record without buffers takes more than 100 bytes: 4 for the version and 96 for
        // the empty body, plus tag and trailer. A row of records longer than size / 100 therefore
        // cannot come from the data.
        EXPECT_LE(static_cast<size_t>(w.cxcSnsCount), bytes.size() / 100) << m.what;
      }
    }
  }
}

// Each archive form is on the file, not only in the archive's buffer, when its store returns:
// a crash right after a store keeps what was stored.
TEST(SpctmTrlCCDataFile, EveryStoreFlushesItsArchive) {
  CSpctmTrlCCDataqv data;
  ASSERT_EQ(data.checkInitSpctmCCData(2, 2, 3, 2, true, 1, 0, nullptr, nullptr), 1);
  data.setSpctmTimePtFreqPt(3, 2, 1);
  CMEGSpctmCCDataFaceqv face;
  ASSERT_NE(face.getCCSpctmTrlData4Class(true, 1), nullptr);
  const struct Case {
    const char* form;
    // std::function lets four lambdas of different types share one table. They capture data and
    // face by reference, so both must outlive the loop.
    std::function<int(CArchive&)> store;
  } cases[] = {
      {"SPCTMCHNLQV", [&](CArchive& ar) { return data.spctmCC[0][1].serializeSpctmCqv(ar); }},
      {"SUMCCSPCTMDATA", [&](CArchive& ar) { return data.sumCCSpctmData[0].serializeSumCCD(ar); }},
      {"SPCTM_CXC_TRIALQV", [&](CArchive& ar) { return data.serializeTrlSpctmQv(ar); }},
      {"SPCTM_CXC_FACEQV", [&](CArchive& ar) { return face.serializeSpctmFace(ar); }},
  };
  for (const Case& c : cases) {
    const testsupport::FlushedStore s = testsupport::storeFlushed(c.store);
    ASSERT_EQ(s.result, 1) << c.form;
    // Without this check a store that writes nothing would pass the comparison below as 0 == 0.
    EXPECT_GT(s.written, 0u) << c.form;
    // Compares the bytes on the file at the moment the store returns with all that was written;
    // anything still held in the archive's buffer makes the first number smaller.
    EXPECT_EQ(s.onFileAtReturn, s.written) << c.form;
  }
}
