// The records "SPCTMCHNLQV" and "SUMVIRTSPCTM" against byte fixtures written with Python struct
// (scripts/make_virtual_spectrum_fixtures.py), bit-exact round trips nested in an archive, and
// damaged copies.
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"

#include "testsupport/AllocFailure.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/GoldenBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/SumVirtSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"
#include "virtual_sensors/virtual_sensor_data/tests/SpectrumTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace {
#include "virtual_sensors/virtual_sensor_data/tests/data/spectrum/SpectrumFixtures.inc"
}  // namespace

using spctmtest::Rows;
using spctmtest::valuesOf;
using testsupport::keptBytes;
using Blob = std::vector<BYTE>;

namespace {

// Written right after the nested record and read back in the round-trip test. It comes out equal
// only when loading consumed exactly the bytes that storing produced.
constexpr int kSentinel = 0x5EED1234;

// Returns the serializer's own code, 1 for a loaded record and 0 for a refused one. A record that
// ends too early may instead leave through a CArchiveException, which the caller must catch.
// Callers set remaining to 9 beforehand, so a later 0 shows that the count was written and that no
// byte was left over.
int loadSpectrum(CVirtChnlSpctmqv& s, const Blob& bytes, ULONGLONG* remaining = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return s.serializeSpctmCqv(ar); }, remaining);
}

// The same serializer loads or stores depending on the archive, so s cannot be const. The check on
// the result is not fatal: after a failed store the bytes written so far are still returned and
// the comparison in the caller fails as well.
Blob storeSpectrum(CVirtChnlSpctmqv& s) {
  int result = 0;
  Blob b = testsupport::storeWith([&](CArchive& ar) { return s.serializeSpctmCqv(ar); }, &result);
  EXPECT_EQ(result, 1);
  return b;
}

// Each value's bits, so that -0.0 and NaN payloads count.
std::vector<uint64_t> bitsOf(SpctmTable table, INT64 rows, INT64 cols) {
  std::vector<uint64_t> out;
  // An absent table gives an empty list, so two absent tables compare equal while an absent one
  // differs from any table with at least one cell.
  if (!table) return out;
  for (INT64 t = 0; t < rows; ++t)
    for (INT64 f = 0; f < cols; ++f) out.push_back(std::bit_cast<uint64_t>(table[t][f]));
  return out;
}

// A damaged record either loads or fails cleanly (0 or the archive's own exception), allocating
// no more than a megabyte in one block.
void expectCleanOutcome(const std::vector<unsigned char>& bytes, const std::function<int(CArchive&)>& read,
                        const std::string& what) {
  // Has to exist before the load starts, so that the blocks requested during the load are the ones
  // it measures.
  testsupport::LargestAllocation largest;
  try {
    const int result = testsupport::loadWith(Blob(bytes.begin(), bytes.end()), read);
    // Both codes are accepted because a changed byte may land in a plain value, such as a cached
    // double, and leave a record that is still readable. An exception of another type is not
    // caught here and fails the test.
    EXPECT_TRUE(result == 0 || result == 1) << what;
  } catch (const CArchiveException&) {
  }
  // The limit is 1 << 20 = 1048576 bytes. It is checked after an exception too, since a huge
  // request made just before the failure would otherwise go unnoticed.
  EXPECT_LE(largest.bytes(), size_t(1) << 20) << what;
}

}  // namespace

TEST(VirtChnlSpctmArchive, TheFullFixtureGivesEveryFieldAndStoresTheSameBytes) {
  testsupport::MessageBoxRecorder boxes;
  const Blob bytes = keptBytes(kSpctmChnlFull);
  CVirtChnlSpctmqv s;
  // These two fields are set to values of their own before the load, so the checks further down
  // can tell a field left alone from one that was overwritten. A fresh spectrum, for instance, has
  // shown at 1.
  s.shown = 0;
  s.transformType = 4;
  ULONGLONG remaining = 9;
  ASSERT_EQ(loadSpectrum(s, bytes, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(s.derivedCode, 0);
  EXPECT_EQ(s.processed, 1);
  EXPECT_EQ(s.cachedMaximum, 9.5);
  EXPECT_EQ(s.cachedMinimum, -4.5);
  EXPECT_EQ(s.cachedMean, 0.75);
  EXPECT_EQ(s.timePoints, 2);
  EXPECT_EQ(s.frequencyBands, 3);
  EXPECT_EQ(valuesOf(s, 0), (Rows{{1.5, -2.0, 3.25}, {0.5, 4.0, -1.25}}));
  EXPECT_EQ(valuesOf(s, 1), (Rows{{0.25, 0.5, -0.75}, {1.0, -1.5, 2.0}}));
  // The derived table is read, not recomputed: the first cell is 2.0, while the magnitude of 1.5
  // and 0.25 would be about 1.52.
  EXPECT_EQ(valuesOf(s, 2), (Rows{{2.0, 2.5, 3.5}, {1.25, 4.5, 2.75}}));
  EXPECT_EQ(s.backupTimePoints, 2);
  EXPECT_EQ(s.backupFrequencyBands, 3);
  // The backup has its own size fields and tables. Here it holds only the real part, so its other
  // two pointers must stay null instead of pointing at empty tables.
  EXPECT_EQ(valuesOf(s.backupRealTable, 2, 3), valuesOf(s, 0));
  EXPECT_EQ(s.backupImaginaryTable, nullptr);
  EXPECT_EQ(s.backupDerivedTable, nullptr);
  // Fatal on purpose, because the following lines dereference the pointer.
  ASSERT_NE(s.param, nullptr);
  EXPECT_EQ(s.param->name, CString("VS1"));
  EXPECT_EQ(s.param->label, CString("label"));
  EXPECT_EQ(s.param->location[1], -0.02);
  EXPECT_EQ(s.param->direction[2], 0.8);
  EXPECT_EQ(s.param->kind, 2);
  EXPECT_EQ(s.param->uniqueID, 1002);
  EXPECT_EQ(s.firstFrequency, 2.0);
  EXPECT_EQ(s.lastFrequency, 40.0);
  EXPECT_EQ(s.logScale, 1);
  EXPECT_EQ(s.frequencyStep, 0.5);
  EXPECT_EQ(s.frequencyRatio, 1.5);
  EXPECT_EQ(s.rawName, CString("raw A"));
  EXPECT_EQ(s.displayName, CString(u"Quelle \u00e4\u03b1"));
  // Not in the record: what the object had stays.
  EXPECT_EQ(s.shown, 0);
  EXPECT_EQ(s.transformType, 4);
  // Equal bytes also show that shown and transformType, changed above, leave no trace in what is
  // stored.
  EXPECT_EQ(storeSpectrum(s), bytes);

  // A fresh spectrum read from it is shown and included whatever the writer's were.
  CVirtChnlSpctmqv fresh;
  ASSERT_EQ(loadSpectrum(fresh, bytes), 1);
  EXPECT_EQ(fresh.shown, 1);
  EXPECT_EQ(fresh.included, 1);
  EXPECT_TRUE(boxes.texts().empty());
}

// A real table with a row stored as absent and a derived table without an imaginary one: the
// absent row is held as zeros (so every later operation can index it) and stored as present.
TEST(VirtChnlSpctmArchive, AbsentRowsBecomeZeroRows) {
  testsupport::MessageBoxRecorder boxes;
  CVirtChnlSpctmqv s;
  ASSERT_EQ(loadSpectrum(s, keptBytes(kSpctmChnlSparse)), 1);
  EXPECT_EQ(valuesOf(s, 0), (Rows{{1, 2}, {0, 0}, {5, -6}}));
  EXPECT_EQ(s.imaginaryTable, nullptr);
  EXPECT_EQ(valuesOf(s, 2), (Rows{{1, 2}, {0, 0}, {5, 6}}));
  EXPECT_EQ(s.param, nullptr);
  EXPECT_EQ(s.displayName, CString("sparse"));
  // Fills row 1 of the real table with 7, which works only if the absent row now has memory of its
  // own.
  EXPECT_EQ(s.cutSpctmTimeBlock(1, 1, 7, 0), 1);
  EXPECT_EQ(s.realTable[1][1], 7);
  // Puts the zeros back so that the bytes stored next depend on the load alone. They are compared
  // with a second fixture, since the row that was flagged absent is now written out as a row of
  // zeros.
  s.realTable[1][0] = s.realTable[1][1] = 0;
  EXPECT_EQ(storeSpectrum(s), keptBytes(kSpctmChnlSparseStored));
  EXPECT_TRUE(boxes.texts().empty());
}

// A small damaged record whose row flags all say absent would ask for rows x cols zeros: the
// zero rows are bounded by what the record holds, so it is refused instead.
TEST(VirtChnlSpctmArchive, AbsentRowsCannotAskForMoreThanTheRecordHolds) {
  // Taken at its word, the table would need 4000 x 20000 x 8 = 640,000,000 bytes, while the record
  // holds 4000 four-byte flags and 160,000 bytes of padding.
  constexpr INT64 rows = 4000, cols = 20000;
  const Blob bytes = testsupport::storeWith([&](CArchive& ar) {
    ar << CString("SPCTMCHNLQV") << CVirtChnlSpctm09File::kVersion;
    // The fields ahead of the tables: two ints, three doubles, then the size as two 64-bit
    // integers. Their widths matter, because the reader takes them in the same order.
    ar << -1 << 0 << 0.0 << 0.0 << 0.0 << rows << cols;
    ar << 1;  // the real table is present, every one of its rows absent
    for (INT64 t = 0; t < rows; ++t) ar << 0;
    // Exactly one row of 20000 doubles. A check of a single row against the bytes left would pass,
    // so the refusal has to come from the total over all rows.
    const std::vector<BYTE> padding(static_cast<size_t>(cols) * sizeof(double));
    ar.Write(padding.data(), padding.size());
    return 1;
  });
  testsupport::MessageBoxRecorder boxes;
  CVirtChnlSpctmqv s;
  EXPECT_EQ(loadSpectrum(s, bytes), 0);
  EXPECT_EQ(boxes.last(), CString("There is error in opening virtual channel spectral data!!!?"));
  // A refused record leaves the spectrum empty, with neither a table nor a size that later
  // operations could index by.
  EXPECT_EQ(s.realTable, nullptr);
  EXPECT_EQ(s.timePoints, 0);
}

// Memory running out while a table is read fails the read with the record's message and leaves
// no table half made.
TEST(VirtChnlSpctmArchive, MemoryRunningOutFailsTheRead) {
  // skip is the number of nothrow allocations let through before one fails. The fixture has 2
  // rows, so the real table takes 1 handle array + 2 rows = 3 allocations, and skip 3 hits the
  // first one for the imaginary table.
  const struct {
    int skip;
    const char* message;
  } cases[] = {
      {0, "Has enough memory?"},  // the real table's row handles
      {1, "Not enough memory!"},  // its first row
      {3, "Not enough memory!"},  // the imaginary table's row handles
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skip);
    testsupport::MessageBoxRecorder boxes;
    CVirtChnlSpctmqv s;
    int result = -1;
    {
      // Limited to this inner block so that the checks and strings below run with normal
      // allocation. happened() then guards against a count so high that nothing failed and the
      // test proved nothing.
      allocfail::FailNothrowAllocation fail(c.skip);
      result = loadSpectrum(s, keptBytes(kSpctmChnlFull));
      EXPECT_TRUE(fail.happened());
    }
    EXPECT_EQ(result, 0);
    // Exactly one message: the callers of the failed step must not report it again. The check is
    // fatal because the next line reads the last message.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    // In the skip 3 case the real table was already complete, yet it has to go too, together with
    // the size.
    EXPECT_EQ(s.realTable, nullptr);
    EXPECT_EQ(s.imaginaryTable, nullptr);
    EXPECT_EQ(s.timePoints, 0);
  }
}

TEST(VirtChnlSpctmArchive, WrongTagsAndVersionsAreRefused) {
  // A foreign tag has a message of its own, while an unaccepted version gives the general one, so
  // the text tells which check refused the record.
  const struct {
    const char* what;
    Blob bytes;
    const char* message;
  } cases[] = {
      {"version 20190609", keptBytes(kSpctmChnlV20190609), "There is error in opening virtual channel spectral data!!!?"},
      {"the set's tag", testsupport::Bytes().str("VIRTSPCTMCHNLQV").i32(20090726).b,
       "This is error in opening channel spectral data!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CVirtChnlSpctmqv s;
    EXPECT_EQ(loadSpectrum(s, c.bytes), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
  }
}

// Every field of the record, NaN payloads and negative zeros included, comes back bit for bit
// from inside an enclosing archive, which reads on after it.
TEST(VirtChnlSpctmArchive, RoundTripNestedInAnArchive) {
  // A NaN is unequal even to itself, so it is built from bits here and compared as bits below. An
  // ordinary comparison could not show whether the payload survived.
  const double nan = std::bit_cast<double>(uint64_t{0x7FF8DEADBEEF0001});
  const struct {
    const char* what;
    bool imaginary, derived, backup, param;
  } cases[] = {
      {"everything", true, true, true, true},
      {"real only", false, false, false, false},
      {"derived without imaginary, backup", false, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // 1e-310 lies below the smallest normal double, about 2.2e-308, so it would be lost if loading
    // or storing flushed such values to zero.
    auto s = c.imaginary ? spctmtest::spectrumOf({{-0.0, nan, 1e-310}, {3, 4, 5}}, {{1, 2, 3}, {-4, 5, 6}})
                         : spctmtest::spectrumOf({{-0.0, nan, 1e-310}, {3, 4, 5}});
    // The magnitude is made before the backup is taken, so the backup is taken while a derived
    // table exists.
    if (c.derived) s->computeMagnitude();
    if (c.backup) s->storeData2Backupfile();
    if (c.param) {
      CVirtSnsParamqv p;
      p.name = "P";
      p.location[0] = 0.125;
      // p ends with this block, so the spectrum has to keep a copy of its own for the record
      // stored later.
      s->setVirtSnsParamqv(&p);
    }
    // Set after the calls above because they write some of these fields themselves:
    // computeMagnitude, for one, sets derivedCode to 0.
    s->derivedCode = 3;
    s->processed = 1;
    s->cachedMaximum = nan;
    s->cachedMinimum = -0.0;
    s->cachedMean = 2.5;
    s->firstFrequency = 1;
    s->lastFrequency = 99.5;
    s->logScale = 7;
    s->frequencyStep = 0.25;
    s->frequencyRatio = 1.125;
    s->rawName = "raw";
    s->displayName = CString(u"\u8111\u7535");

    int result = 0;
    const Blob bytes = testsupport::storeWith(
        [&](CArchive& ar) {
          // One int before the record and one after it stand for an enclosing archive, so the
          // record starts at an offset other than zero and is not the last thing read.
          ar << 11;
          result = s->serializeSpctmCqv(ar);
          ar << kSentinel;
        },
        nullptr);
    ASSERT_EQ(result, 1);
    CVirtChnlSpctmqv back;
    int sentinel = 0, before = 0;
    ULONGLONG remaining = 9;
    const int loaded = testsupport::loadWith(
        bytes,
        [&](CArchive& ar) {
          ar >> before;
          const int r = back.serializeSpctmCqv(ar);
          // Had the record been read one byte short or one byte too far, this int would be put
          // together from the wrong bytes.
          ar >> sentinel;
          return r;
        },
        &remaining);
    ASSERT_EQ(loaded, 1);
    EXPECT_EQ(before, 11);
    EXPECT_EQ(sentinel, kSentinel);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(back.derivedCode, 3);
    EXPECT_EQ(back.processed, 1);
    EXPECT_EQ(std::bit_cast<uint64_t>(back.cachedMaximum), std::bit_cast<uint64_t>(nan));
    // -0.0 == 0.0 is true, so only the sign bit shows that the minus came back.
    EXPECT_TRUE(std::signbit(back.cachedMinimum));
    EXPECT_EQ(back.cachedMean, 2.5);
    // The kinds are 0 for the real, 1 for the imaginary and 2 for the derived table. One the case
    // did not make must be absent on both sides, which the empty lists from bitsOf cover.
    for (int kind = 0; kind < 3; ++kind) {
      EXPECT_EQ(bitsOf(back.getSpctmDataPtr(kind, nullptr, nullptr), back.timePoints, back.frequencyBands),
                bitsOf(s->getSpctmDataPtr(kind, nullptr, nullptr), s->timePoints, s->frequencyBands))
          << "kind " << kind;
    }
    EXPECT_EQ(back.backupTimePoints, s->backupTimePoints);
    EXPECT_EQ(bitsOf(back.backupRealTable, back.backupTimePoints, back.backupFrequencyBands),
              bitsOf(s->backupRealTable, s->backupTimePoints, s->backupFrequencyBands));
    // Only the presence is compared here. Whatever the record holds of the contents is covered by
    // the comparison of the stored bytes at the end of the loop.
    EXPECT_EQ(back.backupDerivedTable != nullptr, s->backupDerivedTable != nullptr);
    ASSERT_EQ(back.param != nullptr, c.param);
    if (c.param) {
      EXPECT_EQ(back.param->name, CString("P"));
      EXPECT_EQ(back.param->location[0], 0.125);
    }
    EXPECT_EQ(back.firstFrequency, 1);
    EXPECT_EQ(back.lastFrequency, 99.5);
    EXPECT_EQ(back.logScale, 7);
    EXPECT_EQ(back.frequencyStep, 0.25);
    EXPECT_EQ(back.frequencyRatio, 1.125);
    EXPECT_EQ(back.rawName, CString("raw"));
    EXPECT_EQ(back.displayName, s->displayName);
    EXPECT_EQ(storeSpectrum(back), storeSpectrum(*s));
  }
}

TEST(VirtChnlSpctmArchive, DamagedRecordsFailCleanly) {
  testsupport::MessageBoxRecorder boxes;
  // Builds a new spectrum on each call, so nothing left by one damaged record can influence the
  // next.
  const auto read = [](CArchive& ar) {
    CVirtChnlSpctmqv s;
    return s.serializeSpctmCqv(ar);
  };
  for (const Blob& good : {keptBytes(kSpctmChnlFull), keptBytes(kSpctmChnlSparse)}) {
    const std::vector<unsigned char> original(good.begin(), good.end());
    // Every truncation fails: nothing of a cut record is taken for whole.
    for (size_t n = 0; n < original.size(); ++n) {
      CVirtChnlSpctmqv s;
      int result = -1;
      try {
        result = loadSpectrum(s, Blob(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
      } catch (const CArchiveException&) {
        // A cut can end in a returned 0 or in the archive's exception on running out of bytes, and
        // both count as failure. The starting value of -1 could not pass for either.
        result = 0;
      }
      EXPECT_EQ(result, 0) << "cut to " << n;
    }
    const testsupport::SystematicMutants systematic(original);
    for (size_t i = 0; i < systematic.size(); ++i) {
      const testsupport::Mutant m = systematic[i];
      // Unlike a truncation, a mutant may load, so the looser check applies here.
      expectCleanOutcome(m.bytes, read, m.what);
    }
  }
}

TEST(SumVirtSpctm, SizingAndCleaning) {
  CSumVirtSpctmqv sum;
  EXPECT_EQ(sum.checkInit(0, 5), 0);
  EXPECT_EQ(sum.minTable, nullptr);
  EXPECT_EQ(sum.timePoints, 0);
  ASSERT_EQ(sum.checkInit(2, 3), 1);
  // The six slots cover the min, mean and max tables and the further ones, and checkInit makes all
  // of them, filled with zeros.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(valuesOf(*sum.tableSlot(i), 2, 3), (Rows{{0, 0, 0}, {0, 0, 0}}));
  // The 4 is a marker. Asking for the same size again keeps the tables and the 4 survives, whereas
  // a new size makes new zeroed tables and the marker is gone.
  sum.meanTable[1][2] = 4;
  ASSERT_EQ(sum.checkInit(2, 3), 1);
  EXPECT_EQ(sum.meanTable[1][2], 4);
  ASSERT_EQ(sum.checkInit(3, 3), 1);
  EXPECT_EQ(sum.meanTable[1][2], 0);

  sum.computed = 1;
  sum.spectrumCount = 4;
  sum.globalMaximum = 2;
  sum.furtherValues[5] = 6;
  sum.trailingValues[1] = 7;
  sum.trailingCodes[0] = 8;
  sum.lastTrailingValue = 9;
  EXPECT_EQ(sum.clean(), 1);
  EXPECT_EQ(sum.computed, 0);
  EXPECT_EQ(sum.spectrumCount, 0);
  EXPECT_EQ(sum.globalMaximum, 0);
  EXPECT_EQ(sum.trailingValues[1], 0);
  EXPECT_EQ(sum.trailingCodes[0], 0);
  EXPECT_EQ(sum.lastTrailingValue, 0);
  // clean resets the other numbers set above and drops the tables, but furtherValues keeps what it
  // had.
  EXPECT_EQ(sum.furtherValues[5], 6);
  EXPECT_EQ(sum.maxTable, nullptr);
}

TEST(SumVirtSpctmArchive, Version20130113IsReadAtTheGivenSize) {
  testsupport::MessageBoxRecorder boxes;
  const Blob bytes = keptBytes(kSumV20130113);
  CSumVirtSpctmqv sum;
  // This version does not hold its table size, so the caller passes the 2 time points and 3 bands
  // of the spectra the summary belongs to.
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return sum.serializeqv(ar, 2, 3); }), 1);
  EXPECT_EQ(sum.computed, 1);
  EXPECT_EQ(sum.spectrumCount, 2);
  EXPECT_EQ(sum.globalMinimum, -3);
  EXPECT_EQ(sum.globalMean, 0.5);
  EXPECT_EQ(sum.globalMaximum, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sum.furtherValues[i], i + 1);
  EXPECT_EQ(sum.trailingValues[2], 0.125);
  EXPECT_EQ(sum.trailingValues[1], 0.25);
  EXPECT_EQ(sum.trailingValues[0], 0.375);
  EXPECT_EQ(sum.timePoints, 2);
  EXPECT_EQ(sum.frequencyBands, 3);
  EXPECT_EQ(valuesOf(sum.minTable, 2, 3), (Rows{{-0.5, -2.0, 1.25}, {0.5, -3.0, -1.25}}));
  EXPECT_EQ(valuesOf(sum.meanTable, 2, 3), (Rows{{0.5, 2.0, 2.25}, {1.5, 0.5, -0.25}}));
  EXPECT_EQ(valuesOf(sum.maxTable, 2, 3), (Rows{{1.5, 6.0, 3.25}, {2.5, 4.0, 0.75}}));
  EXPECT_EQ(valuesOf(sum.furtherTables[0], 2, 3), (Rows{{7, 8, 9}, {10, 11, 12}}));
  // A slot whose table is absent from the record stays null, unlike after checkInit, which fills
  // every slot.
  EXPECT_EQ(sum.furtherTables[1], nullptr);
  int result = 0;
  // Storing works without a size because the object already knows its own. Only reading depends on
  // the arguments.
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return sum.serializeqv(ar); }, &result), bytes);
  EXPECT_EQ(result, 1);

  // Without a size the table blocks cannot be read: a clear refusal, nothing half read.
  CSumVirtSpctmqv unsized;
  EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return unsized.serializeqv(ar); }), 0);
  // The recorder has been running since the start of the test, so a count of 1 also shows that the
  // load and the store above raised no message.
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(unsized.minTable, nullptr);
  EXPECT_EQ(unsized.timePoints, 0);
  // A summary of another size than the reader's is stored without tables, so it reads back.
  const Blob other = testsupport::storeWith([&](CArchive& ar) { return sum.serializeqv(ar, 5, 3); });
  CSumVirtSpctmqv back;
  ASSERT_EQ(testsupport::loadWith(other, [&](CArchive& ar) { return back.serializeqv(ar, 5, 3); }), 1);
  EXPECT_EQ(back.minTable, nullptr);
  EXPECT_EQ(back.globalMaximum, 6);
}

TEST(SumVirtSpctmArchive, Version20120207CarriesItsOwnSize) {
  testsupport::MessageBoxRecorder boxes;
  CSumVirtSpctmqv sum;
  // Set beforehand, so the 0 checked after the load must have been put there by the load.
  sum.computed = 1;
  ULONGLONG remaining = 9;
  ASSERT_EQ(testsupport::loadWith(keptBytes(kSumV20120207), [&](CArchive& ar) { return sum.serializeqv(ar); },
                                  &remaining),
            1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(sum.computed, 0);
  EXPECT_EQ(sum.globalMinimum, -1);
  EXPECT_EQ(sum.globalMean, 0.5);
  EXPECT_EQ(sum.globalMaximum, 2);
  EXPECT_EQ(sum.timePoints, 2);
  EXPECT_EQ(sum.frequencyBands, 2);
  EXPECT_EQ(valuesOf(sum.minTable, 2, 2), (Rows{{-1, 0}, {0.25, 1}}));
  EXPECT_EQ(sum.meanTable, nullptr);
  EXPECT_EQ(valuesOf(sum.maxTable, 2, 2), (Rows{{2, 1.5}, {0, 0}}));
  EXPECT_EQ(sum.trailingValues[2], 30);
  EXPECT_EQ(sum.trailingValues[1], 20);
  EXPECT_EQ(sum.trailingValues[0], 10);
  // A value with eight different bytes exposes a read that is cut to 32 bits or has its halves
  // swapped, and the -2 after it checks the sign.
  EXPECT_EQ(sum.trailingCodes[0], 0x1122334455667788);
  EXPECT_EQ(sum.trailingCodes[1], -2);
  EXPECT_EQ(sum.lastTrailingValue, 99);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(SumVirtSpctmArchive, WrongTagsAndVersionsAreRefused) {
  const struct {
    Blob bytes;
    const char* message;
  } cases[] = {
      {keptBytes(kSumV20120228), "Wrong file format!!?"},
      {testsupport::Bytes().str("SUMVIRTSPCTMX").i32(20130113).b, "The opened file is not MEG dataset file or corrupted!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    testsupport::MessageBoxRecorder boxes;
    CSumVirtSpctmqv sum;
    // A valid size is passed, so the refusal cannot be blamed on a size left out.
    EXPECT_EQ(testsupport::loadWith(c.bytes, [&](CArchive& ar) { return sum.serializeqv(ar, 2, 3); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
  }
}

TEST(SumVirtSpctmArchive, NeverComputedStoresNoTablesAndDamageFailsCleanly) {
  CSumVirtSpctmqv sum;
  const Blob empty = testsupport::storeWith([&](CArchive& ar) { return sum.serializeqv(ar); });
  // The layout of a summary without tables: an int, a 64-bit count, twelve doubles (3 global + 6
  // further + 3 trailing) and six table flags, one for each slot.
  const Blob expected = testsupport::Bytes()
                            .str("SUMVIRTSPCTM")
                            .i32(20130113)
                            .i32(0)
                            .i64(0)
                            .f64s({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
                            .i32(0).i32(0).i32(0).i32(0).i32(0).i32(0)
                            .b;
  EXPECT_EQ(empty, expected);

  testsupport::MessageBoxRecorder boxes;
  const std::pair<const char*, Blob> records[] = {{"20130113", keptBytes(kSumV20130113)},
                                                  {"20120207", keptBytes(kSumV20120207)}};
  for (const auto& [which, good] : records) {
    const auto read = [](CArchive& ar) {
      CSumVirtSpctmqv s;
      // The size 2 x 3 is passed for both records. It fits the first, while the second brings its
      // own 2 x 2.
      return s.serializeqv(ar, 2, 3);
    };
    const testsupport::SystematicMutants systematic(std::vector<unsigned char>(good.begin(), good.end()));
    for (size_t i = 0; i < systematic.size(); ++i) {
      const testsupport::Mutant m = systematic[i];
      expectCleanOutcome(m.bytes, read, std::string(which) + " " + m.what);
    }
  }
}
