/*
 * Checks how a spectrum makes, fills, backs up, combines and releases its tables. New results
 * enter the real and imaginary tables, either added to what is there or replacing it, and the
 * derived table is then computed from those two as magnitude, phase or signed magnitude, with
 * derivedCode telling which. The backup has its own tables and sizes and changes only through the
 * storing calls, by new data of another size or by its own clean-up. The tests also cover the
 * copied sensor parameters, reading a single band and summing two spectra, including what remains
 * after a refusal.
 */
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"

#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"
#include "virtual_sensors/virtual_sensor_data/tests/SpectrumTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using spctmtest::Rows;
using spctmtest::spectrumOf;
using spctmtest::Table;
using spctmtest::valuesOf;

TEST(VirtChnlSpctmTables, SizesBelowOneAndFailedAllocationsGiveNoTable) {
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(CVirtChnlSpctm::newBufferF2d(0, 5, true), nullptr);
  EXPECT_EQ(CVirtChnlSpctm::newBufferF2d(3, -1, true), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
  // freeBufferF2d takes the handle by reference and sets it to null after releasing, so it needs a
  // named variable. A null handle gives 0 and is otherwise harmless.
  SpctmTable none = nullptr;
  EXPECT_EQ(CVirtChnlSpctm::freeBufferF2d(2, 2, none), 0);

  // The handle array, then the second row: each failure shows the message and leaks nothing.
  for (int skip : {0, 2}) {
    SCOPED_TRACE(skip);
    // Clears the message of the previous round, so that the count of 1 below belongs to this
    // failure.
    boxes.clear();
    allocfail::FailNothrowAllocation fail(skip);
    EXPECT_EQ(CVirtChnlSpctm::newBufferF2d(3, 4, true), nullptr);
    EXPECT_TRUE(fail.happened());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Has enough memory?"));
  }
  SpctmTable t = CVirtChnlSpctm::newBufferF2d(2, 3, true);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(valuesOf(t, 2, 3), (Rows{{0, 0, 0}, {0, 0, 0}}));
  // Takes the same sizes the table was made with, as the handle array itself does not record its
  // number of rows.
  EXPECT_EQ(CVirtChnlSpctm::freeBufferF2d(2, 3, t), 1);
  EXPECT_EQ(t, nullptr);
}

TEST(VirtChnlSpctmTables, InitSpaceMakesTheAskedTables) {
  CVirtChnlSpctmqv s;
  // The last two arguments ask for the imaginary and the derived table. has3Data stays 0 because
  // the derived one was not requested.
  ASSERT_EQ(s.initSpctmSpace(2, 3, true, 1, 0), 1);
  EXPECT_NE(s.realTable, nullptr);
  EXPECT_NE(s.imaginaryTable, nullptr);
  EXPECT_EQ(s.derivedTable, nullptr);
  EXPECT_EQ(s.has3Data(), 0);
  INT64 rows = 0, cols = 0;
  EXPECT_EQ(s.getSpctmDataPtr(1, &rows, &cols), s.imaginaryTable);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(cols, 3);
  // Kind 3 does not exist and gives null. The size pointers may be null when the caller does not
  // need them.
  EXPECT_EQ(s.getSpctmDataPtr(3, nullptr, nullptr), nullptr);
  // A refused size still clears what was there: the earlier tables are gone and the size is back
  // to 0, so the two always agree.
  EXPECT_EQ(s.initSpctmSpace(0, 3, true, 1, 1), 0);
  EXPECT_EQ(s.realTable, nullptr);
  EXPECT_EQ(s.timePoints, 0);
}

// Accumulating adds the inputs; replacing keeps the second alone; a new size starts over and
// drops the backup; the derived table never survives new data.
TEST(VirtChnlSpctmTables, ComplexResultsAccumulateOrReplace) {
  CVirtChnlSpctmqv s;
  Table re1({{1, 2}, {3, 4}}), im1({{-1, 0}, {0.5, 1}});
  Table re2({{10, 20}, {30, 40}}), im2({{1, 1}, {1, 1}});
  // The last argument asks for a backup of the result. The next call passes 0, which is why the
  // backup checked below still holds the first input and not the sum.
  ASSERT_EQ(s.addSpctmData2ChannelCWTri(re1.t, im1.t, 2, 2, 0, 0, 1), 1);
  ASSERT_EQ(s.computeMagnitude(), 2);
  // With the replace argument at 0 the inputs add up: 1 + 10 = 11 in the real table and -1 + 1 = 0
  // in the imaginary one. The magnitude made just before no longer fits the new values, so it is
  // dropped.
  ASSERT_EQ(s.addSpctmData2ChannelCWTri(re2.t, im2.t, 2, 2, 0, 0, 0), 1);
  EXPECT_EQ(valuesOf(s, 0), (Rows{{11, 22}, {33, 44}}));
  EXPECT_EQ(valuesOf(s, 1), (Rows{{0, 1}, {1.5, 2}}));
  EXPECT_EQ(s.derivedTable, nullptr);
  EXPECT_EQ(s.derivedCode, 0);  // the code stays as it was
  EXPECT_EQ(valuesOf(s.backupRealTable, 2, 2), (Rows{{1, 2}, {3, 4}}));

  ASSERT_EQ(s.addSpctmData2ChannelCWTri(re2.t, im2.t, 2, 2, 0, 1, 0), 1);
  EXPECT_EQ(valuesOf(s, 0), (Rows{{10, 20}, {30, 40}}));

  Table re3({{5, 6, 7}}), im3({{0, 0, 0}});
  ASSERT_EQ(s.addSpctmData2ChannelCWTri(re3.t, im3.t, 1, 3, 0, 0, 0), 1);
  EXPECT_EQ(valuesOf(s, 0), (Rows{{5, 6, 7}}));
  EXPECT_EQ(s.backupRealTable, nullptr);

  // A complex result needs both parts and a size of at least one. After these two refusals the
  // earlier result is gone, so a caller cannot count on it surviving a failed add.
  EXPECT_EQ(s.addSpctmData2ChannelCWTri(re3.t, nullptr, 1, 3, 0, 0, 0), 0);
  EXPECT_EQ(s.addSpctmData2ChannelCWTri(re3.t, im3.t, 0, 3, 0, 0, 0), 0);
  EXPECT_EQ(s.realTable, nullptr);
}

TEST(VirtChnlSpctmTables, ARealResultDropsTheOtherTables) {
  auto s = spectrumOf({{1, -2}, {3, 0}}, {{1, 1}, {1, 1}});
  ASSERT_EQ(s->computeMagnitude(), 2);
  ASSERT_EQ(s->has3Data(), 1);
  Table re({{1, 1}, {1, 1}});
  // The real values add up, for example -2 + 1 = -1, while the imaginary and derived tables
  // describe the previous complex result and are released.
  ASSERT_EQ(s->addSpctmData2ChannelCWTr(re.t, 2, 2, 0, 0, 0), 1);
  EXPECT_EQ(s->imaginaryTable, nullptr);
  EXPECT_EQ(s->derivedTable, nullptr);
  EXPECT_EQ(s->has3Data(), 0);
  EXPECT_EQ(valuesOf(*s, 0), (Rows{{2, -1}, {4, 1}}));
}

TEST(VirtChnlSpctmTables, BackupAndRestore) {
  auto s = spectrumOf({{1, 2}, {3, 4}}, {{5, 6}, {7, 8}});
  // Never backed up: nothing to restore, nothing changes.
  EXPECT_EQ(s->reloadRawSpctmDataRIX(), 0);
  EXPECT_EQ(valuesOf(*s, 0), (Rows{{1, 2}, {3, 4}}));

  // Taken before the scaling below, so the backup and the working tables differ by a factor of 10
  // and the restore can be seen.
  ASSERT_EQ(s->storeData2Backupfile(), 1);
  s->scaleSpctm(10, 0);
  s->scaleSpctm(10, 1);
  ASSERT_EQ(s->computeMagnitude(), 2);
  // Same size: only the derived table goes into the backup.
  ASSERT_EQ(s->storeSpctmResult(), 1);
  EXPECT_EQ(valuesOf(s->backupRealTable, 2, 2), (Rows{{1, 2}, {3, 4}}));
  EXPECT_NE(s->backupDerivedTable, nullptr);
  ASSERT_EQ(s->reloadRawSpctmDataRIX(), 1);
  EXPECT_EQ(valuesOf(*s, 0), (Rows{{1, 2}, {3, 4}}));
  EXPECT_EQ(valuesOf(*s, 1), (Rows{{5, 6}, {7, 8}}));
  // The derived table still belongs to the scaled values: sqrt(10² + 50²) is about 50.99, while
  // the restored 1 and 5 would give about 5.10.
  EXPECT_NEAR(s->derivedTable[0][0], std::sqrt(100.0 + 2500.0), 1e-12);

  // Backup sizes without backup tables restore nothing and keep the working data.
  s->_cleanBkSpctmData();
  // The sizes outlive the tables here, so a restore has to test the tables themselves and not just
  // the sizes.
  EXPECT_EQ(s->backupTimePoints, 2);
  EXPECT_EQ(s->reloadRawSpctmDataRIX(), 0);
  EXPECT_EQ(valuesOf(*s, 0), (Rows{{1, 2}, {3, 4}}));

  CVirtChnlSpctmqv empty;
  EXPECT_EQ(empty.storeData2Backupfile(), 0);
  EXPECT_EQ(empty.storeSpctmResult(), 0);
}

TEST(VirtChnlSpctmDerived, MagnitudePhaseAndSign) {
  const double pi = std::numbers::pi;
  // result is 2 when both parts went into the derived table and 1 when only the real part did. The
  // first cell combines -3 and 4 into a magnitude of 5.
  struct Case {
    const char* what;
    bool imaginary;
    int result;
    Rows magnitude, phase;
  } cases[] = {
      {"complex", true, 2, {{5, 1}, {std::sqrt(2.0), 0}}, {{std::atan2(4.0, -3.0), std::atan2(-1.0, 0.0)}, {pi / 4, 0}}},
      // A real part alone: its absolute value, and the phase of a real number (0 or pi).
      {"real only", false, 1, {{3, 0}, {1, 0}}, {{pi, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = c.imaginary ? spectrumOf({{-3, 0}, {1, 0}}, {{4, -1}, {1, 0}}) : spectrumOf({{-3, 0}, {1, 0}});
    EXPECT_EQ(s->computeMagnitude(), c.result);
    EXPECT_EQ(s->derivedCode, 0);
    // Copied out before computePhase, which writes its results over the same derived table.
    const Rows m = valuesOf(*s, 2);
    for (int t = 0; t < 2; ++t)
      for (int f = 0; f < 2; ++f) EXPECT_DOUBLE_EQ(m[t][f], c.magnitude[t][f]);
    EXPECT_EQ(s->computePhase(), c.result);
    EXPECT_EQ(s->derivedCode, 1);
    const Rows p = valuesOf(*s, 2);
    for (int t = 0; t < 2; ++t)
      for (int f = 0; f < 2; ++f) EXPECT_DOUBLE_EQ(p[t][f], c.phase[t][f]);
  }
  CVirtChnlSpctmqv empty;
  EXPECT_EQ(empty.computeMagnitude(), 0);
  EXPECT_EQ(empty.computePhase(), 0);

  auto s = spectrumOf({{-3, 0}, {2, 1}}, {{4, 1}, {-1, 0}});
  // An argument of 1 takes the sign from the real part and 0 takes it from the imaginary part,
  // recorded as codes 2 and 3. The real -3 turns the magnitude 5 into -5.
  ASSERT_EQ(s->setPolarity2Magnitude(1), 1);  // the magnitude is made first
  EXPECT_EQ(s->derivedCode, 2);
  const Rows byReal = valuesOf(*s, 2);
  EXPECT_DOUBLE_EQ(byReal[0][0], -5);
  EXPECT_TRUE(std::isnan(byReal[0][1]));  // a zero real part
  EXPECT_DOUBLE_EQ(byReal[1][0], std::sqrt(5.0));
  // The magnitude is made again so that the second signing starts from unsigned values, without
  // the signs and the NaN of the first.
  ASSERT_EQ(s->computeMagnitude(), 2);
  ASSERT_EQ(s->setPolarity2Magnitude(0), 1);
  EXPECT_EQ(s->derivedCode, 3);
  // The imaginary part of this cell is -1, so its magnitude is negated, whereas signing by the
  // real part, 2, had left it positive.
  EXPECT_DOUBLE_EQ(s->derivedTable[1][0], -std::sqrt(5.0));

  // Signing by a missing imaginary part fails and leaves the derived values and code.
  auto r = spectrumOf({{2, -1}});
  ASSERT_EQ(r->computeMagnitude(), 1);
  EXPECT_EQ(r->setPolarity2Magnitude(0), 0);
  EXPECT_EQ(r->derivedCode, 0);
  EXPECT_EQ(valuesOf(*r, 2), (Rows{{2, 1}}));
}

TEST(VirtChnlSpctmParameters, RecordNamesAndBands) {
  CVirtChnlSpctmqv s;
  EXPECT_EQ(s.setVirtSnsParamqv(nullptr), 0);
  CVirtSnsParamqv first, second;
  first.name = "first";
  second.name = "second";
  ASSERT_EQ(s.setVirtSnsParamqv(&first), 1);
  // Parameters already held are not replaced. The caller has to clean them first, as happens a few
  // lines below.
  EXPECT_EQ(s.setVirtSnsParamqv(&second), 0);
  ASSERT_NE(s.param, nullptr);
  // The spectrum keeps a copy of its own, so the caller's object may change or end without
  // affecting it.
  EXPECT_NE(s.param, &first);
  EXPECT_EQ(s.param->name, CString("first"));
  s.cleanVirtSnsParam();
  EXPECT_EQ(s.setVirtSnsParamqv(&second), 1);
  EXPECT_EQ(s.param->name, CString("second"));

  EXPECT_EQ(s.setNameRawShow("VS 7"), 1);
  EXPECT_EQ(s.rawName, CString("VS 7"));
  EXPECT_EQ(s.displayName, CString("VS 7"));

  auto b = spectrumOf({{1, 2, 3}, {4, 5, 6}});
  // Room for three values although the spectrum has 2 time points, so asking for 3 must be refused
  // for the spectrum's sake, not for lack of space.
  double out[3] = {-1, -1, -1};
  // A count of 0 is valid and so is the last band, 2. A count above the time points, a band
  // outside 0..2, an absent table and an unknown kind are refused.
  struct Case {
    int kind;
    INT64 band, count;
    int result;
  } cases[] = {
      {0, 1, 2, 1}, {0, 2, 0, 1}, {0, 0, 3, 0}, {0, 3, 1, 0}, {0, -1, 1, 0}, {1, 0, 1, 0}, {3, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " band " << c.band << " count " << c.count);
    EXPECT_EQ(b->getOneFreqBandData(c.kind, out, c.band, c.count), c.result);
  }
  ASSERT_EQ(b->getOneFreqBandData(0, out, 1, 2), 1);
  // One value for each time point of band 1, taken down the rows: 2 from the first and 5 from the
  // second.
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 5);
  EXPECT_EQ(b->getNumTimePts(), 2);
  EXPECT_EQ(b->getNumFreqBands(), 3);
}

TEST(VirtChnlSpctmCombine, SumsTablesOfTheSameSize) {
  auto a = spectrumOf({{1, 2}, {3, 4}});
  auto b = spectrumOf({{10, 20}, {30, 40}}, {{1, 1}, {1, 1}});
  EXPECT_EQ(a->addSpctmChnlqv(nullptr, true), 0);
  // Without create the missing imaginary table fails after the real sum.
  EXPECT_EQ(a->addSpctmChnlqv(b.get(), false), 0);
  // The real sum stays although the call returned 0, so a failed call may have changed the target.
  // Calling again adds the real values a second time: 11 + 10 = 21.
  EXPECT_EQ(valuesOf(*a, 0), (Rows{{11, 22}, {33, 44}}));
  EXPECT_EQ(a->addSpctmChnlqv(b.get(), true), 1);
  EXPECT_EQ(valuesOf(*a, 0), (Rows{{21, 42}, {63, 84}}));
  // The new imaginary table starts from zeros, so after the sum it equals that of b.
  EXPECT_EQ(valuesOf(*a, 1), (Rows{{1, 1}, {1, 1}}));

  auto other = spectrumOf({{1, 2, 3}});
  // 1 x 3 does not fit 2 x 2, and this is found before anything is added.
  EXPECT_EQ(a->addSpctmChnlqv(other.get(), true), 0);
  EXPECT_EQ(valuesOf(*a, 0), (Rows{{21, 42}, {63, 84}}));

  // A spectrum holding an imaginary table but no real one may not take another size: the
  // imaginary table would then be read past its rows.
  CVirtChnlSpctmqv c;
  ASSERT_EQ(c.initSpctmSpace(1, 1, true, 1, 0), 1);
  // Releases the real table behind the object's back: the imaginary table and the size of 1 x 1
  // remain.
  CVirtChnlSpctm::freeBufferF2d(1, 1, c.realTable);
  EXPECT_EQ(c.addSpctmChnlqv(b.get(), true), 0);
  EXPECT_EQ(c.timePoints, 1);
  EXPECT_EQ(c.realTable, nullptr);

  CVirtChnlSpctmqv d;
  // A spectrum without tables takes over the size of the other one and ends up with its values.
  EXPECT_EQ(d.addSpctmChnlqv(b.get(), true), 1);
  EXPECT_EQ(valuesOf(d, 0), (Rows{{10, 20}, {30, 40}}));

  CVirtChnlSpctmqv p;
  b->derivedCode = 3;
  b->processed = 1;
  b->reservedCode = 9;
  // Copies the scalar settings and the size but no tables. Afterwards timePoints is 2 while
  // realTable is null, so the size alone does not prove that there is data.
  ASSERT_EQ(p.setParameters(b.get()), 1);
  EXPECT_EQ(p.derivedCode, 3);
  EXPECT_EQ(p.processed, 1);
  EXPECT_EQ(p.reservedCode, 9);
  EXPECT_EQ(p.timePoints, 2);
  EXPECT_EQ(p.realTable, nullptr);
  EXPECT_EQ(p.setParameters(nullptr), 0);
}
