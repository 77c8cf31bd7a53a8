// The record form "MMATRIX1DX" of vectors: its bytes, reading the records of channel-pair
// series, and damaged records.
#include "outside/matrix/Matrix1DFile.h"

#include "outside/matrix/Matrix1D.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// Pins down the archive record of CMMatrix1Dqv by comparing stored bytes with hand-built ones and
// by loading good and damaged records from memory. After the tag and version from head() come
// three 64-bit fields and a 16-bit code, then two blocks, values and backup, each a 64-bit count,
// a 32-bit flag and the doubles. The tests go through serialize, or through mmatrix1dx::read where
// the fields and the backup themselves are examined.
Bytes head() { return std::move(Bytes().str("MMATRIX1DX").i32(20120222)); }

}  // namespace

TEST(Matrix1DFile, StoresTheRecordFormWithoutChannelsOrBackup) {
  CMMatrix1Dqv v(2);
  v[0] = 1.5;
  v[1] = -0.25;
  int result = 0;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return v.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  // The flag is 1 before the two values and 0 for the empty backup block, which is still written.
  const Bytes expected = head().i64(0).i64(0).i64(0).u16(1).i64(2).i32(1).f64s({1.5, -0.25}).i64(0).i32(0);
  EXPECT_EQ(bytes, expected.b);

  CMMatrix1Dqv back;
  back.checkInitData(7, true);  // replaced by what is read
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  ASSERT_EQ(back.getSize(), 2);
  // Comparing bytes demands the exact bit patterns, with no tolerance.
  EXPECT_EQ(std::memcmp(back.getData(), v.getData(), 2 * sizeof(double)), 0);

  CMMatrix1Dqv empty;
  const std::vector<BYTE> none = storeWith([&](CArchive& ar) { return empty.serialize(ar); });
  EXPECT_EQ(none, head().i64(0).i64(0).i64(0).u16(1).i64(0).i32(0).i64(0).i32(0).b);
  // back still holds two values here, so this also shows that an empty record clears the target.
  ASSERT_EQ(loadWith(none, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.getSize(), 0);
  EXPECT_EQ(back.getData(), nullptr);
}

TEST(Matrix1DFile, ReadsAChannelPairRecordAndSkipsItsBackupInStep) {
  const Bytes record =
      head().i64(3).i64(7).i64(9).u16(4).i64(3).i32(1).f64s({1, 2, 3}).i64(2).i32(1).f64s({8, 9});
  Bytes stream = record;
  // If serialize left the two backup doubles unread, the next extraction would return their bytes
  // and not this marker.
  stream.i32(0x5EA7);  // what the enclosing archive holds next
  CMMatrix1Dqv v;
  int after = 0;
  ASSERT_EQ(loadWith(stream.b, [&](CArchive& ar) {
              const int r = v.serialize(ar);
              ar >> after;
              return r;
            }),
            1);
  EXPECT_EQ(after, 0x5EA7);
  ASSERT_EQ(v.getSize(), 3);
  EXPECT_EQ(v[2], 3.0);

  mmatrix1dx::Read r;
  ASSERT_EQ(loadWith(record.b, [&](CArchive& ar) { return mmatrix1dx::read(ar, r, true); }), 1);
  EXPECT_EQ(r.fields.current, 3);
  EXPECT_EQ(r.fields.rowChannel, 7);
  EXPECT_EQ(r.fields.colChannel, 9);
  EXPECT_EQ(r.fields.combineCode, 4);
  ASSERT_EQ(r.backupCount, 2);
  EXPECT_EQ(r.backup[1], 9.0);
  // The arrays filled in by read belong to the caller, who frees them with delete[].
  delete[] r.values;
  delete[] r.backup;
}

TEST(Matrix1DFile, RefusesWrongRecordsWithTheirMessages) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  // The count case announces 2^60 values, or 2^63 bytes, with a single double behind it. The
  // backup case announces five values and holds none.
  const Case cases[] = {
      {"tag", Bytes().str("MMATRIX1D").i32(20120222), "Unknown MMatrix1D file!"},
      {"version", Bytes().str("MMATRIX1DX").i32(20120228), "MMatrix1D format error!"},
      // A count far beyond the data is refused before anything is allocated.
      {"count", head().i64(0).i64(0).i64(0).u16(1).i64(1LL << 60).i32(1).f64(1), "Read Cxc data error!?"},
      {"backup", head().i64(0).i64(0).i64(0).u16(1).i64(0).i32(0).i64(5).i32(1), "Read back up data error!?"},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    // Starting with four entries makes the size check below prove that a refused record also
    // empties the vector.
    CMMatrix1Dqv v(4);
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return v.serialize(ar); }), 0) << c.what;
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.what;
    EXPECT_EQ(v.getSize(), 0) << c.what;
  }
}

TEST(Matrix1DFile, ABackupCutShortKeepsWhatIsThere) {
  // The backup announces four values but only two follow; the read succeeds and reports the two.
  const Bytes record = head().i64(0).i64(1).i64(2).u16(1).i64(1).i32(1).f64(5).i64(4).i32(1).f64s({6, 7});
  mmatrix1dx::Read r;
  ASSERT_EQ(loadWith(record.b, [&](CArchive& ar) { return mmatrix1dx::read(ar, r, true); }), 1);
  EXPECT_EQ(r.backupCount, 2);
  EXPECT_EQ(r.backup[0], 6.0);
  delete[] r.values;
  delete[] r.backup;
}

TEST(Matrix1DFile, EveryTruncationEndsCleanly) {
  CMMatrix1Dqv v(3);
  v[0] = 1;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return v.serialize(ar); });
  MessageBoxRecorder boxes;
  // The cuts run from no bytes to all but the last one. The final ones fall inside the backup's
  // count and flag, and these must fail too, unlike missing backup values.
  for (size_t n = 0; n < bytes.size(); ++n) {
    const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
    CMMatrix1Dqv w;
    int result = -1;
    // A short archive may end in a 0 result or in a CArchiveException, and both count as a
    // refusal. An exception of another type would escape and fail the test.
    try {
      result = loadWith(cut, [&](CArchive& ar) { return w.serialize(ar); });
    } catch (const CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0) << n;
    EXPECT_LE(w.getSize(), 3) << n;
  }
}
