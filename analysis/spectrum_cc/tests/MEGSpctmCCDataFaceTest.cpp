// The spectral cross-channel facade: class slots, summaries, windowed values, normalisation,
// the active-control operation and the archive "SPCTM_CXC_FACEQV".
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"

#include "analysis/spectrum_cc/tests/CxcFixtures.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using cxctest::fill;
using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {
// The header has two checks with separate messages, which lets the load tests see whether the tag
// or the version stopped the read.
constexpr const char* kTagMessage = "The opened file is not trial data or corrupted!";
constexpr const char* kVersionMessage = "Wrong spectral data face format!!?";
}  // namespace

TEST(MEGSpctmCCDataFace, SlotsCreateNameAndDelete) {
  CMEGSpctmCCDataFaceqv face;
  EXPECT_EQ(face.currentClass, 0);
  EXPECT_EQ(face.name, CString("Unknown"));
  // Class -1 stands for the current class. With false nothing is created, so an empty slot gives a
  // null pointer.
  EXPECT_EQ(face.getCCSpctmTrlData4Class(false, -1), nullptr);
  CSpctmTrlCCDataqv* active = face.getCCSpctmTrlData4Class(true, -1);
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->name, CString("Active CxC"));
  CSpctmTrlCCDataqv* result = face.getCCSpctmTrlData4Class(true, 2);
  EXPECT_EQ(result->name, CString("Act-Ctl CxC"));
  // Creating a dataset in another slot does not make that slot current.
  EXPECT_EQ(face.currentClass, 0);
  EXPECT_EQ(face.getTotalSpctmDataSets(), 2);
  EXPECT_EQ(face.getCCSpctmTrlData4Class(true, 3), nullptr);

  // Once accepted, the dataset belongs to the facade, which is why the test never deletes it. Slot
  // 3 does not exist, so the first call leaves ownership here and the pointer can be offered
  // again.
  auto* mine = new CSpctmTrlCCDataqv;
  EXPECT_EQ(face.addSpctmDataSet(mine, 3), 0);  // not taken
  EXPECT_EQ(face.addSpctmDataSet(mine, 1), 1);
  EXPECT_EQ(face.addSpctmDataSet(mine, 1), 1);  // the dataset the slot holds stays alive
  EXPECT_EQ(face.trialData[1]->name, CString("CxC Data"));

  ASSERT_EQ(face.deleteSpctmTrlData(0), 1);
  // Deleting the current class moves on to a slot that is still filled. The next call passes -1
  // and therefore deletes class 1.
  EXPECT_EQ(face.currentClass, 1);
  ASSERT_EQ(face.deleteSpctmTrlData(-1), 1);
  ASSERT_EQ(face.deleteSpctmTrlData(2), 1);
  EXPECT_EQ(face.currentClass, -1);
  // With -1 as current class, -1 no longer leads to any slot, so even a request to create returns
  // null.
  EXPECT_EQ(face.getCCSpctmTrlData4Class(true, -1), nullptr);
  EXPECT_EQ(face.getTrlCohDataAny(), nullptr);
  EXPECT_EQ(face.currentClass, -1);
  EXPECT_EQ(face.deleteSpctmTrlData(5), 0);

  face.getCCSpctmTrlData4Class(true, 2);
  EXPECT_EQ(face.getTotalSpctmDataSets(), 1);
  EXPECT_EQ(face.getTrlCohDataAny(), face.trialData[2]);
  // The current class went from -1 to 2, the only filled slot, so the facade is usable again
  // without choosing a class by hand.
  EXPECT_EQ(face.currentClass, 2);
  face.reserved = 4;
  ASSERT_EQ(face.cleanSpctmCCTrls(), 1);
  // Cleaning puts the current class back to 0, as in a new facade, whereas deleting the last
  // dataset leaves -1.
  EXPECT_EQ(face.currentClass, 0);
  EXPECT_EQ(face.reserved, 0);
  EXPECT_EQ(face.autoFindSetSpctmClass(), -1);
}

TEST(MEGSpctmCCDataFace, ScalingReloadAndPreparation) {
  CMEGSpctmCCDataFaceqv face;
  CSpctmTrlCCDataqv* a = face.checkInitSpctmCxCData4Class(0, 2, 2, 1, 1, true, 1, 0, nullptr, nullptr);
  ASSERT_NE(a, nullptr);
  CSpctmTrlCCDataqv* c = face.checkInitSpctmCxCData4Class(1, 2, 2, 1, 1, true, 0, 0, nullptr, nullptr);
  ASSERT_NE(c, nullptr);
  // A zero row count is refused, but only after the slot's dataset has been created, so a null
  // result does not mean the slot is still empty.
  EXPECT_EQ(face.checkInitSpctmCxCData4Class(2, 0, 2, 1, 1, true, 0, 0, nullptr, nullptr), nullptr);
  EXPECT_NE(face.trialData[2], nullptr);  // made, but not sized
  a->spctmCC[1][1].spctmR[0][0] = 2.0;
  c->spctmCC[1][1].spctmR[0][0] = 3.0;
  // Set to 1 so that reading -1 as "current class" would leave the active dataset at 2.0 and be
  // noticed.
  face.currentClass = 1;
  ASSERT_EQ(face.scaleSpctmAllClassDataType(-1, 10.0), 1);  // all classes, not the current one
  EXPECT_EQ(a->spctmCC[1][1].spctmR[0][0], 20.0);
  EXPECT_EQ(c->spctmCC[1][1].spctmR[0][0], 30.0);
  face.scaleSpctmAllClassDataType(0, 0.5);
  // Scaling class 0 alone must not reach the control, which stays at 30.
  EXPECT_EQ(c->spctmCC[1][1].spctmR[0][0], 30.0);
  EXPECT_EQ(face.reloadSpctmDataAll(), 3);
  ASSERT_EQ(face.cleanSpctmCCData(), 1);
  EXPECT_EQ(a->spctmCC, nullptr);
  // Only the records were released. The dataset objects stay in their slots, so pointers to them
  // remain valid.
  EXPECT_EQ(face.trialData[0], a);
}

TEST(MEGSpctmCCDataFace, SummariesDivideByWhatWentIntoEachCell) {
  CMEGSpctmCCDataFaceqv face;
  CSpctmTrlCCDataqv* d = face.getCCSpctmTrlData4Class(true, 0);
  // Two records per row; values 2 and -4, then 6 and 1, at every point.
  fill(*d, 2, 2, 1, 2, false, false, [](INT64 r, INT64 c, INT64, INT64, int) {
    const double v[2][2] = {{2, -4}, {6, 1}};
    return v[r][c];
  });
  // A null dataset means the facade's own current one. All four records count, so the mean is (2 -
  // 4 + 6 + 1) / 4 = 1.25.
  CSumCCSpctmDataqv* s = face.cmpSumCCSpctmData(nullptr, 0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->valid, 1);
  EXPECT_EQ(s->recordCount, 4);
  EXPECT_EQ(s->gridMin[0][1], -4.0);
  EXPECT_EQ(s->gridMax[0][1], 6.0);
  EXPECT_EQ(s->gridMean[0][0], 5.0 / 4);
  EXPECT_EQ(s->gridPos[0][0], 3.0);    // (2 + 6 + 1) / 3 values above 0
  EXPECT_EQ(s->gridNeg[0][0], -4.0);   // one value at or below 0
  EXPECT_EQ(s->gridRms[0][0], std::sqrt((4.0 + 16 + 36 + 1) / 4));
  EXPECT_EQ(s->allRms, std::sqrt((4.0 + 16 + 36 + 1) / 4));
  EXPECT_EQ(s->allPos, 3.0);
  EXPECT_EQ(s->allMean, 5.0 / 4);

  // One record: the RMS is its absolute value, not its square.
  d->actSns = 7;
  // The current row was set to 7, past the last one, so it is pulled back to 1 and the summary
  // covers only the values 6 and 1, with mean 3.5.
  s = face.cmpSumCCSpctmData4ActSns(nullptr, 0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(d->actSns, 1);
  EXPECT_EQ(s->recordCount, 2);
  EXPECT_EQ(s->gridMean[0][0], 3.5);
  EXPECT_EQ(s->gridRms[0][1], std::sqrt(37.0 / 2));
  CSpctmTrlCCDataqv single;
  fill(single, 1, 1, 1, 1, false, false, [](INT64, INT64, INT64, INT64, int) { return -3.0; });
  s = face.cmpSumCCSpctmData(&single, 0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->gridRms[0][0], 3.0);
  EXPECT_EQ(s->allRms, 3.0);
  // No value lies above 0 here, so the positive mean is given as 0 and not as a division by a zero
  // count.
  EXPECT_EQ(s->gridPos[0][0], 0.0);
  EXPECT_EQ(s->gridNeg[0][0], -3.0);

  // A record without the imaginary grid gives no imaginary summary at all.
  CSpctmTrlCCDataqv partial;
  fill(partial, 1, 2, 1, 1, true, false);
  // Sizing the second record again without an imaginary grid leaves only the first record with
  // one.
  ASSERT_EQ(partial.spctmCC[0][1].checkInitpctmSpace(1, 1, false, 0, 0), 1);
  EXPECT_EQ(face.cmpSumCCSpctmData(&partial, 0, 1), nullptr);
  EXPECT_EQ(face.cmpSumCCSpctmData(&partial, 3, 0), nullptr);
  EXPECT_EQ(face.cmpSumCCSpctmAllClassType4ActSns(), 1);
  EXPECT_EQ(face.cmpSumCCSpctmAllClassType(), 1);
}

TEST(MEGSpctmCCDataFace, RecordsOfTwoSizesAreSummedOverTheLargest) {
  MessageBoxRecorder boxes;
  CMEGSpctmCCDataFaceqv face;
  CSpctmTrlCCDataqv* d = face.getCCSpctmTrlData4Class(true, 0);
  fill(*d, 1, 2, 1, 1, false, false, [](INT64, INT64 c, INT64, INT64, int) { return c == 0 ? 4.0 : 8.0; });
  // The record grows to two time points while its neighbour keeps one, so the summary has to take
  // its size from the records. Its values are written again after the resize.
  ASSERT_EQ(d->spctmCC[0][1].checkInitpctmSpace(2, 1, true, 0, 0), 1);
  d->spctmCC[0][1].spctmR[0][0] = 8.0;
  d->spctmCC[0][1].spctmR[1][0] = -2.0;
  CSumCCSpctmDataqv* s = face.cmpSumCCSpctmData(nullptr, 0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(boxes.last(), CString("Spectral time range (1 2) frequency range (1 1)"));
  EXPECT_EQ(s->timePt, 2);
  // Both records reach the first cell, (4 + 8) / 2; only one reaches the second, so that sum is
  // divided by 1.
  EXPECT_EQ(s->gridMean[0][0], 6.0);
  // The cell only the longer record reaches is its value, not a mix with an initial 0.
  EXPECT_EQ(s->gridMean[1][0], -2.0);
  EXPECT_EQ(s->gridMin[1][0], -2.0);
  EXPECT_EQ(s->gridMax[1][0], -2.0);
}

TEST(MEGSpctmCCDataFace, WindowedValuesAndTimePoints) {
  CMEGSpctmCCDataFaceqv face;
  CSpctmTrlCCDataqv* d = face.getCCSpctmTrlData4Class(true, 0);
  fill(*d, 2, 2, 3, 3, false, false);
  d->trialSpctmTimeStep = 4;
  d->timeEdgePt = 10;
  d->timeDataBegin = 100;
  // Data begin 100 plus edge 10 plus two steps of 4.
  EXPECT_EQ(face.getSpctmTimePt(2, 0), 118);
  EXPECT_EQ(face.getSpctmTimePt(2, -1), -1);
  EXPECT_EQ(face.getSpctmTimePt(2, 1), -1);

  double value = -1;
  INT64 count = -1;
  d->actSns = 1;
  d->cxcSns = 0;
  // Mode 0 reads the current record (1, 0) and returns the number of cells used: t = 0 and 1 at f
  // = 2.
  EXPECT_EQ(face.getSelectSpctmCCDValueX(0, 0, 0, 1, 2, 2, value, count, 0, 0), 2);
  EXPECT_EQ(value, 1002.0 + 1012.0);  // the sum over the window
  // The other modes read the summary grids, so these have to be computed before the calls below.
  ASSERT_NE(face.cmpSumCCSpctmData(nullptr, 0, 0), nullptr);
  d->selTimeBegin = 1;
  d->selTimeEnd = 2;
  d->selFreqBegin = d->selFreqEnd = 0;
  EXPECT_EQ(face.getSelectSpctmCCDValueX(1, 0, -1, -1, -1, -1, value, count, 0, 0), 2);
  // Bounds of -1 take the stored selection, t = 1..2 at f = 0. Over the four records 0, 100, 1000
  // and 1100 average to 550, which plus 10 t gives 560 and 570.
  EXPECT_EQ(value, (560.0 + 570.0) / 2);  // the mean grid averaged over the selection
  // A begin after the end is an empty window: the count is 0 and the value is reset, not left from
  // the call before.
  EXPECT_EQ(face.getSelectSpctmCCDValueX(1, 0, 2, 1, 0, 0, value, count, 0, 0), 0);
  EXPECT_EQ(value, 0.0);
  // The end bounds 99 are cut to the last index, leaving 3 x 3 cells.
  EXPECT_EQ(face.getSelectSpctmCCDValueX(3, 0, 0, 99, 0, 99, value, count, 0, 0), 9);  // kept inside the grid
  EXPECT_EQ(face.getSelectSpctmCCDValueX(4, 0, 0, 0, 0, 0, value, count, 0, 0), 0);
}

TEST(MEGSpctmCCDataFace, RootMeanSquareNormalisation) {
  MessageBoxRecorder boxes;
  CMEGSpctmCCDataFaceqv face;
  CSpctmTrlCCDataqv* d = face.getCCSpctmTrlData4Class(true, 1);
  fill(*d, 1, 2, 1, 2, true, true, [](INT64, INT64, INT64, INT64, int kind) { return kind == 0 ? 0.0 : 2.0; });
  EXPECT_EQ(face.normSpctmCCData_rootMeanSquare(1), 0);
  EXPECT_EQ(boxes.last(), CString("Trial Sns-Sns-time-frequency Matrix: is smaller than zero!?"));
  // The imaginary grid had usable values but was left alone: a real grid of zeros refuses the
  // whole call before anything is divided.
  EXPECT_EQ(d->spctmCC[0][0].spctmI[0][0], 2.0);

  fill(*d, 1, 2, 1, 2, true, true, [](INT64, INT64 c, INT64, INT64 f, int kind) {
    return kind == 2 ? 9.0 : (c == 0 ? 3.0 : 1.0) * (f == 0 ? 1.0 : -1.0) * (kind == 1 ? 2.0 : 1.0);
  });
  face.currentClass = 1;
  ASSERT_EQ(face.normSpctmCCData_rootMeanSquare(-1), 1);
  // Each kind has its own divisor taken over the records. Real values of size 3 and 1 give sqrt((9
  // + 1) / 2) = sqrt(5); imaginary 6 and 2 give sqrt((36 + 4) / 2) = sqrt(20).
  EXPECT_DOUBLE_EQ(d->spctmCC[0][0].spctmR[0][1], -3.0 / std::sqrt(5.0));
  EXPECT_DOUBLE_EQ(d->spctmCC[0][1].spctmI[0][0], 2.0 / std::sqrt(20.0));
  EXPECT_EQ(d->spctmCC[0][1].spctmX[0][0], 9.0);
}

TEST(MEGSpctmCCDataFace, ActiveControlOperation) {
  MessageBoxRecorder boxes;
  CMEGSpctmCCDataFaceqv face;
  EXPECT_EQ(face.doAct_Ctl_operation(), 0);
  EXPECT_EQ(boxes.last(), CString("This operation requires  both Active and Control datasets!"));
  CSpctmTrlCCDataqv* a = face.getCCSpctmTrlData4Class(true, 0);
  CSpctmTrlCCDataqv* c = face.getCCSpctmTrlData4Class(true, 1);
  fill(*a, 2, 2, 2, 2, true, false);
  fill(*c, 2, 3, 3, 2, true, false);
  EXPECT_EQ(face.doAct_Ctl_operation(), 0);
  EXPECT_EQ(boxes.last(), CString("This operation requires Active and Control datasets have the same sensor and frequency numbers"));

  // The three time slices hold 2, 4 and 6, so zipping them gives 4. Column 1 at f = 1 is zero
  // throughout, to reach the division by zero.
  fill(*c, 2, 2, 3, 2, true, false, [](INT64, INT64 col, INT64 t, INT64 f, int) { return col == 1 && f == 1 ? 0.0 : 2.0 * (t + 1); });
  boxes.answer(IDNO);
  EXPECT_EQ(face.doAct_Ctl_operation(), 0);
  EXPECT_EQ(boxes.last(), CString("This operation requires Control dataset has 1 time-slice"));
  // Answering No leaves the control with its three slices and creates no result dataset.
  EXPECT_EQ(c->trialSpctmTimePt, 3);
  EXPECT_EQ(face.trialData[2], nullptr);

  face.operatorAC = 3;
  boxes.answer(IDYES);
  ASSERT_EQ(face.doAct_Ctl_operation(), 1);
  // Answering Yes reduces the control dataset itself, not a copy, so its time course is gone
  // afterwards.
  EXPECT_EQ(c->trialSpctmTimePt, 1);
  CSpctmTrlCCDataqv* x = face.trialData[2];
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->name, CString("CxC Data"));
  EXPECT_EQ(x->spctmCC[1][0].spctmR[1][1], (1000.0 + 10 + 1) / 4.0);  // control mean 4
  // A zero divisor gives 0, so no infinity gets into the result.
  EXPECT_EQ(x->spctmCC[1][1].spctmI[1][1], 0.0);                       // divided by a control 0
  face.operatorAC = 0;
  // The control already has one slice, so no question is needed. The result is written into the
  // dataset slot 2 already holds, which is why x can still be read.
  ASSERT_EQ(face.doAct_Ctl_operation(), 1);
  EXPECT_EQ(x->spctmCC[0][1].spctmR[1][0], 110.0 - 4.0);
}

TEST(MEGSpctmCCDataFaceFile, EmptyFacadeBytesAndRoundTrip) {
  CMEGSpctmCCDataFaceqv face;
  face.reserved = 3;
  face.currentClass = 2;
  face.name = "Face";
  int result = 0;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return face.serializeSpctmFace(ar); }, &result);
  EXPECT_EQ(result, 1);
  // Pins the byte layout: tag, version, reserved value, current class, name, then one flag per
  // slot saying whether a dataset follows. Changing this order would make stored files unreadable.
  EXPECT_EQ(bytes, Bytes().str("SPCTM_CXC_FACEQV").i32(20110729).i32(3).i32(2).str("Face").i32(0).i32(0).i32(0).b);

  CMEGSpctmCCDataFaceqv withResult;
  fill(*withResult.getCCSpctmTrlData4Class(true, 2), 2, 2, 1, 3, true, true);
  // Class 1 is empty, yet the number is stored and read back as it is; loading does not correct it
  // to a filled slot.
  withResult.currentClass = 1;
  withResult.operatorAC = 2;
  const std::vector<BYTE> stored = storeWith([&](CArchive& ar) { return withResult.serializeSpctmFace(ar); });
  CMEGSpctmCCDataFaceqv back;
  back.getCCSpctmTrlData4Class(true, 0);  // deleted by the read
  back.operatorAC = 3;
  ASSERT_EQ(loadWith(stored, [&](CArchive& ar) { return back.serializeSpctmFace(ar); }), 1);
  EXPECT_EQ(back.trialData[0], nullptr);
  EXPECT_EQ(back.trialData[1], nullptr);
  ASSERT_NE(back.trialData[2], nullptr);
  EXPECT_EQ(back.trialData[2]->spctmCC[1][1].spctmX[0][2], withResult.trialData[2]->spctmCC[1][1].spctmX[0][2]);
  EXPECT_EQ(back.currentClass, 1);
  EXPECT_EQ(back.operatorAC, 3);  // not stored
  // Storing the loaded facade gives the same bytes again, which covers every stored field without
  // comparing them one by one.
  EXPECT_EQ(storeWith([&](CArchive& ar) { return back.serializeSpctmFace(ar); }), stored);
}

// Both tags are read; a wrong tag or version leaves the facade's datasets as they were.
TEST(MEGSpctmCCDataFaceFile, LoadingChecksTagAndVersion) {
  // A null message marks a header that must load; the others must fail with the given text. The
  // lower-case tag shows that the comparison is case-sensitive.
  struct Case {
    const char* tag;
    int version;
    const char* message;
  } cases[] = {
      {"SPCTMFACEQV", 20110729, nullptr},
      {"SPCTM_CXC_FACEQV", 20110730, kVersionMessage},
      {"SPCTM_CXC_TRIALQV", 20110729, kTagMessage},
      {"spctm_cxc_faceqv", 20110729, kTagMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    MessageBoxRecorder boxes;
    CMEGSpctmCCDataFaceqv face;
    // A dataset already in the facade tells the two outcomes apart: a successful read removes it,
    // a refused one has to leave the same object in place.
    CSpctmTrlCCDataqv* kept = face.getCCSpctmTrlData4Class(true, 1);
    const Bytes b = std::move(Bytes().str(c.tag).i32(c.version).i32(0).i32(-1).str("Old").i32(0).i32(0).i32(0));
    const int result = loadWith(b.b, [&](CArchive& ar) { return face.serializeSpctmFace(ar); });
    if (!c.message) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(face.trialData[1], nullptr);
      EXPECT_EQ(face.currentClass, -1);
      EXPECT_EQ(face.name, CString("Old"));
      continue;
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(face.trialData[1], kept);
  }
}

TEST(MEGSpctmCCDataFaceFile, AFailedDatasetStopsTheRead) {
  MessageBoxRecorder boxes;
  Bytes b;
  // The flag announces a dataset for slot 0, whose tag is right but whose version is wrong. The
  // last 1 stands where a careless reader would take it as the flag of slot 1.
  b.str("SPCTM_CXC_FACEQV").i32(20110729).i32(0).i32(0).str("F").i32(1).str("SPCTM_CXC_TRIALQV").i32(1).i32(1);
  CMEGSpctmCCDataFaceqv face;
  EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return face.serializeSpctmFace(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("Wrong trial spectral file format!!?"));
  EXPECT_EQ(face.trialData[1], nullptr);  // the next flag was not read as one
}
