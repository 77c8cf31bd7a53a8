// The waveform coherence package: class slots, preparation, matching, the active-control
// operation, sums, viewers and the archive "SNSCOHFACE".
#include "analysis/channel_coherence/SnsCohFace.h"

#include "analysis/channel_coherence/tests/CohFixtures.h"
#include "outside/matrix/Matrix2D.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include "afxui/Wnd.h"

#include <gtest/gtest.h>

#include <utility>

using testsupport::Bytes;

TEST(SnsCohFace, StartsWithoutDataOrCurrentKind) {
  testsupport::MessageBoxRecorder boxes;
  CSnsCohFaceqv face;
  EXPECT_EQ(face.currentKind, -1);
  EXPECT_EQ(face.getCoherenceData(-1), nullptr);
  // With no current kind, -1 cannot be resolved, and the user is told exactly once.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), "This is no data!");
}

TEST(SnsCohFace, AskingForAKindMakesItCurrent) {
  testsupport::MessageBoxRecorder boxes;
  CSnsCohFaceqv face;
  auto* active = new CSnsCohDataqv;
  auto* result = new CSnsCohDataqv;
  // The datasets are handed to the face; the test does not free them.
  face.cohData[0] = active;
  face.cohData[2] = result;

  EXPECT_EQ(face.getCoherenceData(2), result);
  // The lookup has a side effect: naming a kind makes it current, and a later -1 refers to it.
  // Code that only wants to look at another kind must restore currentKind afterwards.
  EXPECT_EQ(face.currentKind, 2);
  EXPECT_EQ(face.getCoherenceData(-1), result);
  // An empty kind still becomes current; -1 then gives null without a message.
  EXPECT_EQ(face.getCoherenceData(1), nullptr);
  EXPECT_EQ(face.currentKind, 1);
  EXPECT_EQ(face.getCoherenceData(-1), nullptr);
  EXPECT_EQ(face.getCoherenceData(0), active);
  // Numbers outside 0 to 2 give null and leave the current kind at 0, unlike an empty slot inside
  // the range.
  for (int other : {3, -2, 100}) {
    EXPECT_EQ(face.getCoherenceData(other), nullptr);
    EXPECT_EQ(face.currentKind, 0);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

// A current kind outside 0 to 2 gives null for -1.
TEST(SnsCohFace, CurrentKindOutsideTheKindsGivesNull) {
  CSnsCohFaceqv face;
  // Slot 0 is filled so that the null comes from the range check and not from an empty face.
  face.cohData[0] = new CSnsCohDataqv;
  face.currentKind = 3;
  EXPECT_EQ(face.getCoherenceData(-1), nullptr);
}

TEST(SnsCohFace, PositionsAndSlots) {
  testsupport::MessageBoxRecorder boxes;
  CSnsCohFaceqv face;
  EXPECT_EQ(face.getTotalCohDataset(), 0);
  EXPECT_EQ(face.getCohDatasetListID(5), -1);
  // On an empty face the two setters leave different marks: this one falls back to kind 0, while
  // setCurntCohDataSetID returns -1 and stores -1.
  EXPECT_EQ(face.setCurrentCohDataset(2), 0);
  EXPECT_EQ(face.currentKind, 0);
  EXPECT_EQ(face.setCurntCohDataSetID(2), -1);
  EXPECT_EQ(face.currentKind, -1);
  face.cohData[1] = new CSnsCohDataqv;
  EXPECT_EQ(face.setCurrentCohDataset(1), 1);
  EXPECT_EQ(face.currentKind, 0);  // the position is clamped to the one dataset and used as a class
  // Kind 0 is current but empty, so the search moves on to the control slot and makes it current.
  EXPECT_EQ(face.getTrlCohDataAny(), face.cohData[1]);
  EXPECT_EQ(face.currentKind, 1);
  face.cohData[1]->listRow = 4;
  // The lookup goes by listRow, not by slot: the control dataset in slot 1 answers to 4.
  EXPECT_EQ(face.actCohDataset2ListID(4), face.cohData[1]);
  EXPECT_EQ(face.actCohDataset2ListID(3), nullptr);
  // Neither refused class may move the current one away from 1, because setCohData with -1 below
  // depends on it.
  EXPECT_EQ(face.setTrlCxcClass(2), 0);
  EXPECT_EQ(face.setTrlCxcClass(5), 0);
  EXPECT_EQ(boxes.last(), CString("The set class is wrong!?"));
  EXPECT_EQ(face.setCohData(nullptr, 4), 0);
  EXPECT_EQ(face.setCohData(nullptr, -1), 1);  // the current class: empties the control slot
  EXPECT_EQ(face.cohData[1], nullptr);
  EXPECT_EQ(face.hasCohData4show(), 0);
}

TEST(SnsCohFace, PreparingClassesForAComputation) {
  testsupport::MessageBoxRecorder boxes;
  CSnsCohFaceqv face;
  // A single channel has no partner to pair with, so the call is refused and the slot stays empty.
  EXPECT_EQ(face.checkInitSnsCoh4Class(1, 100, 0, true), nullptr);
  EXPECT_EQ(face.cohData[0], nullptr);
  EXPECT_EQ(face.checkInitSnsCoh4Class(64, 100, -1, true), nullptr);
  EXPECT_EQ(boxes.last(), CString("Wrong wave selection class!"));
  CSnsCohDataqv* active = face.checkInitSnsCoh4Class(4, 10, 0, true);
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->name, CString("Active CxC"));
  EXPECT_EQ(active->rowTotal, 4);
  // Preparing a class also makes it current.
  EXPECT_EQ(face.currentKind, 0);

  // Stands for the result of an earlier run. Preparing the package must drop it, or it would be
  // shown beside data it was not computed from.
  face.cohData[2] = new CSnsCohDataqv;
  ASSERT_EQ(face.checkInitSnsCohPkg(4, 10, 0, 0, true), 1);
  EXPECT_EQ(face.cohData[2], nullptr);
  // The third argument is the slice count of the control dataset: 0 above made none, 5 creates one
  // with five slices.
  ASSERT_EQ(face.checkInitSnsCohPkg(4, 10, 5, 0, true), 1);
  ASSERT_NE(face.cohData[1], nullptr);
  EXPECT_EQ(face.cohData[1]->name, CString("Control CxC"));
  EXPECT_EQ(face.cohData[1]->timeTotal, 5);
  EXPECT_EQ(face.getCohTimSlcMax(), 0);
  // Class 1 has slices 0 to 4, so an end of 4 passes and 5 does not.
  EXPECT_EQ(face.checkSelect4Class(0, 4, 1), 1);
  EXPECT_EQ(face.checkSelect4Class(0, 5, 1), 0);
  EXPECT_EQ(face.checkSelect4Class(0, 0, -1), 0);
  EXPECT_EQ(boxes.last(), CString("Wrong wave selection class!"));
}

TEST(SnsCohFace, MatchingTheActiveAndControlSelections) {
  testsupport::MessageBoxRecorder boxes;
  CSnsCohFaceqv face;
  INT64 af = 10, al = 20, cf = 5, cl = 8;
  // The four ends are passed by reference; the call adjusts the control range to the width of the
  // active one.
  EXPECT_EQ(face.matchAtiveControl(af, al, cf, cl), 0);
  EXPECT_EQ(boxes.last(), CString("There is no Active or Control data!?"));
  face.checkInitSnsCohPkg(2, 100, 100, 0, true);
  ASSERT_EQ(face.matchAtiveControl(af, al, cf, cl), 1);
  // The active range 10 to 20 has 11 points. The control centre is (5 + 8) / 2 = 6, and five
  // points to each side give 1 to 11.
  EXPECT_EQ(cf, 1);
  EXPECT_EQ(cl, 11);
  af = 0, al = 6, cf = 0, cl = 2;
  ASSERT_EQ(face.matchAtiveControl(af, al, cf, cl), 1);
  // Seven points around centre 1 would begin at -2, so the range is shifted to start at 0 and
  // keeps its full width: 0 to 6.
  EXPECT_EQ(cf, 0);
  EXPECT_EQ(cl, 6);
  af = al = cf = cl = 3;
  boxes.clear();
  // Single points on both sides already match, which must pass without a message.
  EXPECT_EQ(face.matchAtiveControl(af, al, cf, cl), 1);
  EXPECT_EQ(boxes.count(), 0u);
  // An active range whose end lies before its start is refused.
  af = 4, al = 3, cf = 3, cl = 3;
  EXPECT_EQ(face.matchAtiveControl(af, al, cf, cl), 0);
  EXPECT_EQ(boxes.last(), CString("The selected data range is wrong!"));
  // An active range up to 300 cannot fit into 100 control slices. The control ends are changed
  // even though the call fails: they come back as 0 and 99, so a caller that needs the old range
  // must keep a copy.
  af = 0, al = 300, cf = 50, cl = 50;
  EXPECT_EQ(face.matchAtiveControl(af, al, cf, cl), 0);
  EXPECT_EQ(boxes.last(), CString("Can't match the active and control selections!"));
  EXPECT_EQ(cf, 0);
  EXPECT_EQ(cl, 99);
}

TEST(SnsCohFace, ActiveControlOperation) {
  testsupport::MessageBoxRecorder boxes;
  CSnsCohFaceqv face;
  EXPECT_EQ(face.doAct_Ctl_operation(), 0);
  EXPECT_EQ(boxes.last(), CString("This operation requires  both Active and Control datasets!"));
  face.checkInitSnsCohPkg(2, 3, 5, 0, true);
  // Only cell 0,1 gets values, leaving cell 1,0 with a zero control for the division further down.
  face.cohData[0]->matrices[0][1].data[2] = 12.0;
  for (int t = 0; t < 5; ++t) face.cohData[1]->matrices[0][1].data[t] = t + 1.0;  // mean 3
  // Answering No refuses the averaging: the operation stops and the control dataset keeps its five
  // slices.
  boxes.answer(IDNO);
  EXPECT_EQ(face.doAct_Ctl_operation(), 0);
  EXPECT_EQ(boxes.last(), CString("This operation requires Control dataset has 1 slice"));
  EXPECT_EQ(face.cohData[1]->timeTotal, 5);
  face.operation = 3;
  boxes.answer(IDYES);
  ASSERT_EQ(face.doAct_Ctl_operation(), 1);
  // Answering Yes averages the control dataset itself, not a copy, so its five slices are gone
  // afterwards.
  EXPECT_EQ(face.cohData[1]->timeTotal, 1);
  ASSERT_NE(face.cohData[2], nullptr);
  EXPECT_EQ(face.cohData[2]->name, CString("CxcTrial"));
  // Operation 3 divides each active slice by the single control slice: 12 / 3 = 4.
  EXPECT_EQ(face.cohData[2]->matrices[0][1].data[2], 4.0);
  EXPECT_EQ(face.cohData[2]->matrices[1][0].data[0], 0.0);  // a control of 0 gives 0
  face.operation = 7;
  ASSERT_EQ(face.doAct_Ctl_operation(), 1);
  // With operation 7 the call still returns 1, and the 4 from the previous run is overwritten with
  // 0.
  EXPECT_EQ(face.cohData[2]->matrices[0][1].data[2], 0.0);

  CSnsCohFaceqv other;
  other.checkInitSnsCohPkg(3, 3, 0, 0, true);
  other.cohData[1] = new CSnsCohDataqv;
  // Two rows as in the active dataset but three columns, and one slice, so the size check is
  // reached without the averaging question.
  other.cohData[1]->checkInitSnsCohData(2, 3, 1, true);
  // Swapping, not assigning, leaves each dataset with exactly one face holding it.
  std::swap(face.cohData[1], other.cohData[1]);
  EXPECT_EQ(face.doAct_Ctl_operation(), 0);
  EXPECT_EQ(boxes.last(), CString("This operation requires Active and Control datasets have the same size"));
}

TEST(SnsCohFace, SumsNamesMatricesAndViewers) {
  CSnsCohFaceqv a, b;
  a.checkInitSnsCohPkg(2, 2, 2, 0, true);
  b.checkInitSnsCohPkg(2, 2, 0, 0, true);
  b.cohData[1] = new CSnsCohDataqv;
  b.cohData[1]->checkInitSnsCohData(2, 2, 2, true);
  b.cohData[1]->matrices[1][1].data[1] = 5.0;
  // Removing the active dataset leaves the control class as the one both faces hold. The slot must
  // be set to null as well, or the face would keep a pointer to freed memory.
  delete b.cohData[0];
  b.cohData[0] = nullptr;
  ASSERT_EQ(a.sumFace(b), 1);  // only the control datasets, the one class both hold
  EXPECT_EQ(a.cohData[1]->matrices[1][1].data[1], 5.0);
  ASSERT_EQ(a.sumPkg(*b.cohData[1], 1), 1);
  EXPECT_EQ(a.cohData[1]->matrices[1][1].data[1], 10.0);
  // Face a holds no dataset of class 2 to add to.
  EXPECT_EQ(a.sumPkg(*b.cohData[1], 2), 0);

  EXPECT_EQ(a.getCxcDataName4Class(2), CString("Mix Act-Ctl"));
  // Asking for a name makes that class current too, just as getCoherenceData does.
  EXPECT_EQ(a.currentKind, 2);
  EXPECT_EQ(a.getCxcDataName4Class(7), CString("Unknown"));
  EXPECT_EQ(a.getSnsCohMtx4class(2), nullptr);
  // The array of matrices, one per slice, belongs to the caller and needs delete[].
  CMMatrix2Dqv* mats = a.getSnsCohMtx4class(1);
  ASSERT_NE(mats, nullptr);
  EXPECT_EQ(mats[1].getDataPP()[1][1], 10.0);
  delete[] mats;

  CWnd one, two;
  EXPECT_EQ(a.viewerAdd(&one), 1);
  // A window already listed is not added a second time.
  EXPECT_EQ(a.viewerAdd(&one), 0);
  EXPECT_EQ(a.viewerRemove(&two, false), -1);
  EXPECT_EQ(a.viewerInvalidate(true, &two, false), 1);  // listed by now
  EXPECT_EQ(a.viewerInvalidate(true, nullptr, true), 2);  // windows without a handle are skipped
  // The results fit a count of the windows still listed: 1 after this one leaves, 0 after the call
  // that clears the list.
  EXPECT_EQ(a.viewerRemove(&one, false), 1);
  EXPECT_EQ(a.viewerRemove(nullptr, true), 0);
}

TEST(SnsCohFaceFile, PackageBytesAndRoundTrip) {
  CSnsCohFaceqv face;
  face.currentKind = 2;
  face.reserved = 7;
  face.packageName = "Pkg";
  face.packageShown = true;
  // The layout without datasets: tag, version, current kind, three presence flags, the reserved
  // number, package name, remark and the shown flag. The remark of a new face is "Unknown".
  const std::vector<BYTE> empty = testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); });
  EXPECT_EQ(empty, Bytes().str("SNSCOHFACE").i32(20121016).i32(2).i32(0).i32(0).i32(0).i32(7).str("Pkg").str("Unknown")
                       .boolean(true).b);

  face.checkInitSnsCohPkg(3, 4, 0, 2, true);
  face.cohData[2]->matrices[2][1].data[1] = -2.5;
  face.operation = 2;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); });
  CSnsCohFaceqv back;
  back.cohData[1] = new CSnsCohDataqv;  // deleted by the read
  back.operation = 1;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.cohData[1], nullptr);
  ASSERT_NE(back.cohData[2], nullptr);
  EXPECT_TRUE(cohtest::sameValues(*back.cohData[2], *face.cohData[2]));
  EXPECT_EQ(back.cohData[2]->name, CString("Act-Ctl CxC"));
  EXPECT_EQ(back.operation, 1);  // not stored
  // Storing the loaded face again and comparing the bytes also catches a stored field that the
  // checks above do not name.
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return back.serialize(ar); }), bytes);
}

TEST(SnsCohFaceFile, OldPackageSectionAndRefusals) {
  Bytes old;
  // The old layout has two extra integers, here 9 and 9, before the reserved number 3, and no
  // remark after the name.
  old.str("SNSCOHFACE").i32(20080721).i32(0).i32(0).i32(0).i32(0).i32(9).i32(9).i32(3).str("Old").boolean(true);
  // Two 64-bit numbers close the old record. The marker behind them is read by the test itself: if
  // serialize took too few or too many bytes, after would hold something else.
  old.i64(0).i64(0).i32(0x5EA7);
  CSnsCohFaceqv face;
  face.remark = "kept";
  int after = 0;
  ASSERT_EQ(testsupport::loadWith(old.b, [&](CArchive& ar) {
              const int ok = face.serialize(ar);
              ar >> after;
              return ok;
            }),
            1);
  EXPECT_EQ(after, 0x5EA7);
  EXPECT_EQ(face.reserved, 3);
  EXPECT_EQ(face.packageName, CString("Old"));
  // Since the old form stores no remark, the one already in the face must survive.
  EXPECT_EQ(face.remark, CString("kept"));

  struct Case {
    const char* tag;
    int version;
    const char* message;
  } cases[] = {
      {"SNSCOHFACE", 20130101, "Coherence data format error!"},
      {"SNSCOHFACE", 20121017, "Coherence data format error!"},
      {"MEGCOHPTS", 20121016, "Unknown Coherence file!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.version);
    testsupport::MessageBoxRecorder boxes;
    CSnsCohFaceqv f;
    auto* kept = new CSnsCohDataqv;
    f.cohData[1] = kept;
    // The bytes end after the version, so the refusal has to come from tag and version alone,
    // before the face gives up its datasets. A version just one above the current one is refused
    // as well.
    EXPECT_EQ(testsupport::loadWith(Bytes().str(c.tag).i32(c.version).b, [&](CArchive& ar) { return f.serialize(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(f.cohData[1], kept);
  }

  // A dataset that fails stops the read: the next presence flag is not taken from its bytes.
  testsupport::MessageBoxRecorder boxes;
  Bytes broken;
  // The first presence flag announces an active dataset whose version is unusable. The last 1
  // would look like the flag of the next class if reading went on.
  broken.str("SNSCOHFACE").i32(20121016).i32(0).i32(1).str("MEGCOHPTS").i32(1).i32(1);
  EXPECT_EQ(testsupport::loadWith(broken.b, [&](CArchive& ar) { return face.serialize(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("Wrong CxC data format!"));
  // The dataset that failed to load must not remain in its slot half read.
  EXPECT_EQ(face.cohData[0], nullptr);
  EXPECT_EQ(face.cohData[1], nullptr);
}
