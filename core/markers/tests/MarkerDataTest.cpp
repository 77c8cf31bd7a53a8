// Marker class data: defaults, lookups, adding and deleting points, backup, range updates,
// shift statistics, reports, deep copy and match-value searches.
#include "core/markers/MarkerData.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a point on the heap for a class's list, with the remaining fields at their defaults. Once
// added, it belongs to that class, and the tests never delete it.
MarkTrigClass* point(int trial, __int64 begin, double time = 0, __int64 end = 0) {
  auto* p = new MarkTrigClass;
  p->trial = trial;
  p->ptBegin = begin;
  p->ptEnd = end;
  p->timeBegin = time;
  return p;
}

void addPoints(CPtrArray& list, const std::vector<__int64>& begins) {
  for (__int64 b : begins) list.Add(point(0, b));
}

// Reads a list as its begin samples, in order. A null entry shows as -999, a value no test uses as
// a sample, so an unexpected null fails the comparison and does not crash it.
std::vector<__int64> begins(const CPtrArray& list) {
  std::vector<__int64> out;
  for (void* v : list) out.push_back(v ? static_cast<MarkTrigClass*>(v)->ptBegin : -999);
  return out;
}

}  // namespace

// The two classes share most defaults but differ in name and colour: "Non" and 0 for the base file
// class, "Mark1" and 0xFF00FF for CMarkerDataqv.
TEST(CMarkerData, ConstructionAndResetGiveTheDefaults) {
  CMarkerData09File base;
  EXPECT_EQ(base.m_strName, CString("Non"));
  EXPECT_EQ(base.m_nColour, 0);
  CMarkerDataqv m;
  EXPECT_EQ(m.m_strName, CString("Mark1"));
  EXPECT_EQ(m.m_nColour, 0xFF00FF);
  // The casts give both pointers one type, which the braced list needs for the loop variable.
  for (const CMarkerData* d : {static_cast<const CMarkerData*>(&base), static_cast<const CMarkerData*>(&m)}) {
    EXPECT_EQ(d->m_strComments, CString("Non"));
    EXPECT_TRUE(d->m_strOthers.IsEmpty());
    EXPECT_EQ(d->m_strExtraText1, CString("Non"));
    EXPECT_EQ(d->m_strSourceName, CString("Non"));
    EXPECT_EQ(d->m_strDiseaseNames, CString("Non"));
    EXPECT_EQ(d->m_nAiModelID, -1);
    EXPECT_EQ(d->m_dAiThreshold, 0.5);
    EXPECT_EQ(d->m_nCurrentPt, 0);
    EXPECT_EQ(d->getTotalTrgMrkPts(), 0);
  }
  // reset: the description goes back, points, comments, sub-type and rate stay.
  m.m_strName = "x";
  m.m_nTrigValue = 5;
  m.m_nColour = 7;
  m.m_nAiModelID = 3;
  m.m_dAiThreshold = 0.1;
  m.m_nPostRangeWidth = 9;
  m.m_strThreshold = "t";
  m.m_strComments = "keep";
  m.m_nSubType = 4;
  m.m_dSampleRate = 1000;
  m.m_arrMarkPts.Add(point(1, 2));
  EXPECT_EQ(m.reset(), 1);
  // Reset goes to "Non" and colour 0, not back to the "Mark1" and 0xFF00FF that this class was
  // constructed with.
  EXPECT_EQ(m.m_strName, CString("Non"));
  EXPECT_EQ(m.m_nTrigValue, 0);
  EXPECT_EQ(m.m_nColour, 0);
  EXPECT_EQ(m.m_nAiModelID, -1);
  EXPECT_EQ(m.m_dAiThreshold, 0.5);
  EXPECT_EQ(m.m_nPostRangeWidth, 0);
  EXPECT_EQ(m.m_strThreshold, CString("Non"));
  EXPECT_EQ(m.m_strComments, CString("keep"));
  EXPECT_EQ(m.m_nSubType, 4);
  EXPECT_EQ(m.m_dSampleRate, 1000);
  EXPECT_EQ(m.getTotalTrgMrkPts(), 1);
}

// The lookups treat an index outside the list differently: getMarkPt moves it to the nearest end,
// getTrgMrkTrial answers -1. For both, -1 as an index stands for the current point.
TEST(CMarkerData, LookupsByIndexTrialAndListIdentifier) {
  CMarkerDataqv m;
  EXPECT_EQ(m.getMarkPt(0), nullptr);
  EXPECT_EQ(m.getTrgMrkTrial(-1), -1);
  m.m_arrMarkPts.Add(point(0, 10));
  EXPECT_EQ(m.getMarkPt4Trl(0), m.pointAt(0));
  // The second argument counts from 0 within the trial and not within the whole list, so position
  // 1 of a trial with a single point finds nothing.
  EXPECT_EQ(m.getMarkPt4TrlMid(0, 0), m.pointAt(0));
  EXPECT_EQ(m.getMarkPt4TrlMid(0, 1), nullptr);
  EXPECT_EQ(m.getMarkPt4Trl(-1), nullptr);
  m.m_arrMarkPts.Add(point(4, 20));
  m.m_arrMarkPts.Add(nullptr);
  m.m_arrMarkPts.Add(point(4, 30));
  // The null at index 2 keeps its place, so this point has index 3.
  m.pointAt(3)->listId = 7;
  EXPECT_EQ(m.getMarkPt(99), m.pointAt(3));
  // Only -1 means the current point; a lower index is clamped to the first one.
  EXPECT_EQ(m.getMarkPt(-5), m.pointAt(0));
  m.m_nCurrentPt = 1;
  EXPECT_EQ(m.getMarkPt(-1), m.pointAt(1));
  EXPECT_EQ(m.getTrgMrkTrial(-1), 4);
  EXPECT_EQ(m.getTrgMrkTrial(99), -1);
  EXPECT_EQ(m.getTrgMrkTrial(2), -1);  // the null entry
  // Null entries belong to no trial: the points at 1 and 3 count, the gap between them does not.
  EXPECT_EQ(m.getTotalTrgMrkPts4Trial(4), 2);
  EXPECT_EQ(m.getTotalTrgMrkPts4Trial(-4), 0);
  EXPECT_EQ(m.findTrial(4), 1);
  // A trial that is not found gives 0, the same number as a hit on the first entry.
  EXPECT_EQ(m.findTrial(5), 0);
  EXPECT_EQ(m.getMarkPt4TrlMid(4, 1), m.pointAt(3));
  EXPECT_EQ(m.findMarkPt4PtListID(7), m.pointAt(3));
  // The first match wins, since points keep identifier 0 until one is assigned.
  EXPECT_EQ(m.findMarkPt4PtListID(0), m.pointAt(0));
  EXPECT_EQ(m.findMarkPt4PtListID(-1), nullptr);
  // The current point beyond the list: getMarkPt clamps, getTrgMrkTrial refuses.
  m.m_nCurrentPt = 10;
  EXPECT_EQ(m.getMarkPt(-1), m.pointAt(3));
  EXPECT_EQ(m.getTrgMrkTrial(-1), -1);
}

// A time is sample * 1000 / rate - offset, in ms. Sample 1000 at 500 Hz with offset 100 gives 2000
// - 100 = 1900, and the end sample 1500 gives 2900. The result of the call is the index of the new
// point, which also becomes the current one.
TEST(CMarkerData, AddingPointsComputesTimesFromTheRate) {
  testsupport::MessageBoxRecorder boxes;
  CMarkerDataqv m;
  EXPECT_EQ(m.addClassifyTrial(2, 5, 1000, 1500, 500.0, 100.0), 0);
  const MarkTrigClass* p = m.pointAt(0);
  EXPECT_EQ(p->trial, 2);
  EXPECT_EQ(p->channel, 5);
  EXPECT_EQ(p->timeBegin, 1900.0);
  EXPECT_EQ(p->timeEnd, 2900.0);
  EXPECT_EQ(p->ptBegin, 1000);
  EXPECT_EQ(p->ptEnd, 1500);
  EXPECT_EQ(m.m_dSampleRate, 500.0);
  // Rate 0 takes the stored one.
  EXPECT_EQ(m.addClassifyTrial(3, 1, 250, 300, 0, 0), 1);
  // With the stored 500 Hz, sample 250 lies at 250 * 1000 / 500 = 500 ms.
  EXPECT_EQ(m.pointAt(1)->timeBegin, 500.0);
  EXPECT_EQ(m.m_nCurrentPt, 1);
  // Setting the first rate on an empty class is no change worth a message, and neither is a rate
  // of 0.
  EXPECT_EQ(boxes.count(), 0u);
  // A new rate with more than one point is reported.
  EXPECT_EQ(m.addClassifyTrial(3, 1, 250, 300, 250.0, 0), 2);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Sampling rate has been changed 500.000000->250.000000"));
  // The new point is already timed with the new rate: 250 * 1000 / 250 = 1000 ms.
  EXPECT_EQ(m.pointAt(2)->timeBegin, 1000.0);
  // No rate at all: 1.0, so the times are the samples times 1000 minus the offset.
  CMarkerDataqv none;
  none.addClassifyTrial(0, 0, 7, 9, 0, 2.5);
  EXPECT_EQ(none.pointAt(0)->timeBegin, 6997.5);
  EXPECT_EQ(none.pointAt(0)->timeEnd, 8997.5);
  // The fallback rate of 1.0 is used for this calculation only and is not stored, so a later call
  // can still supply the first real rate.
  EXPECT_EQ(none.m_dSampleRate, 0.0);
}

// The result is the current point after the deletion, -1 once the list is empty. Index -1 deletes
// the current point, and an index past the end deletes the last one. The backup loses the entry at
// the same index only if both lists had the same length before.
TEST(CMarkerData, DeletingOnePointFixesTheCurrentPointAndTheBackup) {
  struct Case {
    std::vector<__int64> points, backup;
    // In the first case the current point 2 is itself deleted from three points, so it is pulled
    // back to 1, the new last index.
    __int64 current, index;
    std::vector<__int64> leftPoints, leftBackup;
    __int64 result;
  } cases[] = {
      {{1, 2, 3}, {}, 2, -1, {1, 2}, {}, 1},
      {{1}, {}, 0, 0, {}, {}, -1},
      {{1, 2, 3}, {}, 1, 0, {2, 3}, {}, 1},          // current after the deleted one keeps its number
      {{1, 2, 3}, {}, 0, 99, {1, 2}, {}, 0},         // clamped to the last
      {{1, 2, 3}, {7, 8, 9}, 1, 1, {1, 3}, {7, 9}, 1},
      {{1, 2, 3}, {7, 8}, 1, 1, {1, 3}, {7, 8}, 1},  // a backup of another size stays
  };
  for (const Case& c : cases) {
    CMarkerDataqv m;
    addPoints(m.m_arrMarkPts, c.points);
    addPoints(m.m_arrBkMarkPts, c.backup);
    m.m_nCurrentPt = c.current;
    EXPECT_EQ(m.deleteMarker(c.index), c.result) << c.index;
    EXPECT_EQ(begins(m.m_arrMarkPts), c.leftPoints);
    EXPECT_EQ(begins(m.m_arrBkMarkPts), c.leftBackup);
  }
  CMarkerDataqv empty;
  // With nothing to delete, the current point stays at 0 and does not become -1.
  EXPECT_EQ(empty.deleteMarker(-1), 0);
  EXPECT_EQ(empty.m_nCurrentPt, 0);
}

// Both limits belong to the range: 100 and 200 go along with 150, and 50 and 250 stay. The backup
// is filtered in the same way only when it is as long as the point list.
TEST(CMarkerData, DeletingARangeWithAndWithoutAnEqualBackup) {
  const std::vector<__int64> five{50, 100, 150, 200, 250};
  struct Case {
    std::vector<__int64> backup, leftBackup;
  } cases[] = {{five, {50, 250}}, {{50, 100, 150, 200}, {50, 100, 150, 200}}, {{}, {}}};
  for (const Case& c : cases) {
    CMarkerDataqv m;
    addPoints(m.m_arrMarkPts, five);
    addPoints(m.m_arrBkMarkPts, c.backup);
    // The current point is the last of five. With two points left it is pulled back to 1, which is
    // also the result.
    m.m_nCurrentPt = 4;
    EXPECT_EQ(m.deleteMarker4TrgPtRng(100, 200), 1);
    EXPECT_EQ(begins(m.m_arrMarkPts), (std::vector<__int64>{50, 250}));
    EXPECT_EQ(begins(m.m_arrBkMarkPts), c.leftBackup);
  }
  CMarkerDataqv all;
  addPoints(all.m_arrMarkPts, five);
  EXPECT_EQ(all.deleteMarker4TrgPtRng(0, 1000), -1);
  // A return of 0 means that no point was removed, and the -1 from the previous call stays in
  // place.
  EXPECT_EQ(all.deleteMarker4TrgPtRng(0, 1000), 0);  // nothing left: unchanged
  EXPECT_EQ(all.m_nCurrentPt, -1);
}

// Backing up an empty list is refused silently with 0, whereas reloading without a backup also
// tells the user.
TEST(CMarkerData, BackupAndReload) {
  testsupport::MessageBoxRecorder boxes;
  CMarkerDataqv m;
  EXPECT_EQ(m.setMarkPts2Bk(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(m.reloadBkMarkPts(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("No backup Trig/Mark/segment data to reload"));
  addPoints(m.m_arrMarkPts, {4, 5});
  m.m_arrMarkPts.Add(nullptr);
  m.pointAt(0)->label = "lab";
  EXPECT_EQ(m.setMarkPts2Bk(), 1);
  // The null entry is not carried over, so the backup is one shorter than the list it came from.
  EXPECT_EQ(begins(m.m_arrBkMarkPts), (std::vector<__int64>{4, 5}));
  // The backup holds copies. If it shared the pointers, the edit to 55 below would change it too,
  // and both lists would free the same point.
  EXPECT_NE(m.m_arrBkMarkPts[0], m.m_arrMarkPts[0]);
  // The list has three entries and the backup two, so this deletion leaves the backup untouched.
  m.deleteMarker(0);
  m.pointAt(0)->ptBegin = 55;
  m.m_nCurrentPt = 9;
  EXPECT_EQ(m.reloadBkMarkPts(), 1);
  EXPECT_EQ(begins(m.m_arrMarkPts), (std::vector<__int64>{4, 5}));
  EXPECT_EQ(m.pointAt(0)->label, CString("lab"));
  // Reloading replaces the points but not the current index, so it can lie beyond the list: here 9
  // with only two points.
  EXPECT_EQ(m.m_nCurrentPt, 9);
  EXPECT_EQ(m.cleanMarkedPts(), 1);
  EXPECT_EQ(m.getTotalTrgMrkPts() + m.m_arrBkMarkPts.GetSize(), 0);
}

// setCurrentTrig clamps at both ends and has no special meaning for -1, which simply becomes the
// first point. On an empty list it returns 0 and sets the current point to -1.
TEST(CMarkerData, CurrentPointAndEndIndexCorrection) {
  CMarkerDataqv m;
  EXPECT_EQ(m.setCurrentTrig(3), 0);
  EXPECT_EQ(m.m_nCurrentPt, -1);
  EXPECT_EQ(m.correctIndexE(), 0);
  m.m_arrMarkPts.Add(point(0, 10, 0, 5));
  m.m_arrMarkPts.Add(point(0, 10, 0, 10));
  EXPECT_EQ(m.setCurrentTrig(3), 1);
  EXPECT_EQ(m.m_nCurrentPt, 1);
  EXPECT_EQ(m.setCurrentTrig(-1), 1);
  EXPECT_EQ(m.m_nCurrentPt, 0);
  EXPECT_EQ(m.correctIndexE(), 1);
  // Only an end before its begin is corrected, to begin + 1: 5 before 10 becomes 11. The second
  // point, whose end equals its begin, is left alone.
  EXPECT_EQ(m.pointAt(0)->ptEnd, 11);
  EXPECT_EQ(m.pointAt(1)->ptEnd, 10);
}

// These calls test a value and also adjust the stored range when it fits, so asking twice need not
// give the same answer. A refused value leaves the range as it was.
TEST(CMarkerData, TriggerValueAndRangeUpdates) {
  CMarkerDataqv m;
  m.m_nTrigValue = 10;
  EXPECT_FALSE(m.isSameTrigValue(13, 2));
  EXPECT_EQ(m.m_nValueTolerance, 0);
  EXPECT_TRUE(m.isSameTrigValue(8, 2));
  // A match also rewrites the stored tolerance, here from 0 to 4; the mismatch before it had no
  // such effect.
  EXPECT_EQ(m.m_nValueTolerance, 4);
  // One-sided: below by more than the tolerance fails, any value above passes.
  m.m_nPreRangeCentre = 100;
  m.m_nPreRangeDeviation = 5;
  EXPECT_EQ(m.updatePrePtRange(0, 5), 0);
  EXPECT_EQ(m.m_nPreRangeDeviation, 5);
  EXPECT_EQ(m.updatePrePtRange(90, 1000), 1);
  // Sample 90 lies 10 below the centre 100, further than the stored 5, so the deviation grows to
  // 10. Sample 97 lies only 3 below and does not shrink it again.
  EXPECT_EQ(m.m_nPreRangeDeviation, 10);
  EXPECT_EQ(m.updatePrePtRange(97, 6), 1);
  EXPECT_EQ(m.m_nPreRangeDeviation, 10);
  // Post range: centre 100, width 21 (half 10) spans 90..110.
  struct Case {
    int point;
    __int64 centre, width;
  } cases[] = {{95, 100, 20}, {130, 110, 40}, {60, 95, 70}, {-11, 59, 141}};
  m.m_nPostRangeCentre = 100;
  m.m_nPostRangeWidth = 21;
  // The cases build on each other, because each starts from the range the last one left. 95 lies
  // within 90..110, so the width is just recomputed as 20. 130 extends the range to 90..130,
  // centre 110, and 60 extends it to 60..130, centre 95. With -11 it is -11..130, width 141, and
  // the centre 59.5 is cut to 59.
  for (const Case& c : cases) {
    EXPECT_EQ(m.updatePostPtRange(c.point, 10), 1);
    EXPECT_EQ(m.m_nPostRangeCentre, c.centre) << c.point;
    EXPECT_EQ(m.m_nPostRangeWidth, c.width) << c.point;
  }
  // With a limit of 0 the distant sample is refused and the centre keeps its last value.
  EXPECT_EQ(m.updatePostPtRange(1000, 0), 0);
  EXPECT_EQ(m.m_nPostRangeCentre, 59);
}

TEST(CMarkerData, ShiftStatisticsSkipNullEntries) {
  CMarkerDataqv m;
  // Starting from 9 shows that the outputs are set to 0 for an empty list and not left as they
  // were.
  __int64 lo = 9, hi = 9, mean = 9;
  double tlo = 9, thi = 9, tmean = 9;
  EXPECT_EQ(m.getTrgPtsShft2Syn(lo, hi, mean), 0);
  EXPECT_EQ(lo + hi + mean, 0);
  EXPECT_EQ(m.getTrgPtsShft2SynTims(tlo, thi, tmean), 0);
  EXPECT_EQ(tlo + thi + tmean, 0);
  EXPECT_EQ(m.getMeanTrgShft2Syn(), 0);
  m.m_arrMarkPts.Add(point(0, 2, -1.5));
  m.m_arrMarkPts.Add(nullptr);
  m.m_arrMarkPts.Add(point(0, 1, 3.0));
  m.m_arrMarkPts.Add(point(0, 4, 0.0));
  // The return value is 0 with points as well as without, so only the reference arguments tell the
  // two apart.
  EXPECT_EQ(m.getTrgPtsShft2Syn(lo, hi, mean), 0);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 4);
  EXPECT_EQ(mean, 2);  // 7 / 3 truncated
  m.getTrgPtsShft2SynTims(tlo, thi, tmean);
  EXPECT_EQ(tlo, -1.5);
  EXPECT_EQ(thi, 3.0);
  // The null is left out of the divisor too: (-1.5 + 3.0 + 0.0) / 3 = 0.5.
  EXPECT_DOUBLE_EQ(tmean, 0.5);
  EXPECT_EQ(m.getMeanTrgShft2Syn(), 2);
  // Truncation toward zero for negative means.
  CMarkerDataqv neg;
  addPoints(neg.m_arrMarkPts, {-1, -2, -4});
  neg.getTrgPtsShft2Syn(lo, hi, mean);
  // -7 / 3 is cut to -2; rounding down would give -3.
  EXPECT_EQ(mean, -2);
  EXPECT_EQ(neg.getMeanTrgShft2Syn(), -2);
}

// Both reports fill the same six outputs: smallest, largest and mean begin time, then the same
// three for the begin sample. They differ in text only. An empty list gives "None" and zeros.
TEST(CMarkerData, ReportsAreTheExactTexts) {
  CMarkerDataqv m;
  double a = 1, b = 1, c = 1;
  __int64 d = 1, e = 1, f = 1;
  EXPECT_EQ(m.getTrgPtsShiftTimeInfoPro(a, b, c, d, e, f), CString("None"));
  EXPECT_EQ(a + b + c, 0);
  EXPECT_EQ(d + e + f, 0);
  EXPECT_EQ(m.getTrgPtsShiftTimeInfoStd(a, b, c, d, e, f), CString("None"));
  m.m_strName = "Stim";
  m.m_strComments = "cm";
  m.m_strOthers = "ot";
  m.m_nTrialCount = 12;
  m.m_nMainClass = 3;
  m.m_nSubType = 4;
  m.m_nTrigValue = 65;
  m.m_strThreshold = "0.5";
  auto* p = point(1, 300, 12.5, 310);
  p->channel = 7;
  p->timeEnd = 13.25;
  p->preValue = 65;
  m.m_arrMarkPts.Add(p);
  m.m_arrMarkPts.Add(nullptr);
  m.m_arrMarkPts.Add(point(2, -20, -0.5, -10));
  // The full report has value and threshold in its heading and channel, end and preValue in each
  // row. The null entry gets no row, and the second point shows an end time of 0.000000 because
  // none was set.
  EXPECT_EQ(m.getTrgPtsShiftTimeInfoPro(a, b, c, d, e, f),
            CString("Name:Stim comments:cm Others:ot \n"
                    "Trl:12 MainClass:3,SubType:4 Value:65 Threshold:0.5 \n"
                    "Trial ID    Time to Synch Trigger (ms) Points to Sync Trigger\n"
                    "Trl:1 Chnl:7 Time2SpBC:12.500000 Time2SpE:13.250000 Pt2SpBC:300,Pt2SpE:310 VpreSp:65 \n"
                    "Trl:2 Chnl:0 Time2SpBC:-0.500000 Time2SpE:0.000000 Pt2SpBC:-20,Pt2SpE:-10 VpreSp:0 \n"));
  EXPECT_EQ(a, -0.5);
  EXPECT_EQ(b, 12.5);
  // Only the two real points count: (12.5 - 0.5) / 2 = 6.0 ms, and (300 - 20) / 2 = 140 samples.
  EXPECT_EQ(c, 6.0);
  EXPECT_EQ(d, -20);
  EXPECT_EQ(e, 300);
  EXPECT_EQ(f, 140);
  // The short report keeps trial, begin time and begin sample, padded into columns, so the number
  // of spaces matters here.
  EXPECT_EQ(m.getTrgPtsShiftTimeInfoStd(a, b, c, d, e, f),
            CString("Name:Stim comments:cm Others:ot \n"
                    "Trl:12 MainClass:3,SubType:4 \n"
                    "Trial ID    Time to Synch Trigger (ms) Points to Sync Trigger\n"
                    " 1    12.500000   300 \n"
                    " 2    -0.500000   -20 \n"));
  EXPECT_EQ(f, 140);
}

// The deep copy carries the description and both lists; the other text, the AI fields and the
// sort key stay the target's own.
TEST(CMarkerData, DeepCopyCarriesTheDescriptionAndBothLists) {
  // The source fields get values of their own and the target is filled beforehand, so both a
  // mixed-up field and a wrongly copied one would show.
  CMarkerDataqv src;
  src.m_nMainClass = 1;
  src.m_nSubType = 2;
  src.m_nTrigValue = 3;
  src.m_nSourceValue = 4;
  src.m_nValueTolerance = 5;
  src.m_nTrialCount = 6;
  src.m_strName = "n";
  src.m_strComments = "c";
  src.m_strOthers = "o";
  src.m_nColour = 7;
  src.m_strExtraText1 = "e1";
  src.m_strExtraText2 = "e2";
  src.m_strThreshold = "t";
  src.m_strSourceName = "s";
  src.m_bEditable = true;
  src.m_bCreated = true;
  src.m_nAuxIndex = 8;
  src.m_dSampleRate = 9.5;
  src.m_nAiModelID = 10;
  src.m_strDiseaseNames = "dn";
  src.m_strDiseaseInfo = "di";
  src.m_dAiThreshold = 0.75;
  src.m_nPreRangeCentre = 11;
  src.m_nPreRangeDeviation = 12;
  src.m_nPostRangeCentre = 13;
  src.m_nPostRangeWidth = 14;
  src.m_nCurrentPt = 1;
  for (int i = 0; i < 4; ++i) src.m_nExtraValue[i] = 20 + i;
  src.m_nSortKey = 2;
  addPoints(src.m_arrMarkPts, {100, 200});
  src.m_arrMarkPts.Add(nullptr);
  src.pointAt(1)->label = "second";
  addPoints(src.m_arrBkMarkPts, {300});

  CMarkerDataqv copy;
  // Three points that the assignment has to replace; merely appending would leave five or more.
  addPoints(copy.m_arrMarkPts, {1, 2, 3});
  copy.m_nSortKey = 5;
  copy.m_strOthers = "own";
  copy.m_nAiModelID = 4;
  copy.m_strDiseaseNames = "own names";
  copy.m_strDiseaseInfo = "own info";
  copy.m_dAiThreshold = 0.25;
  copy = src;
  EXPECT_EQ(copy.m_nMainClass, 1);
  EXPECT_EQ(copy.m_nSubType, 2);
  EXPECT_EQ(copy.m_nTrigValue, 3);
  EXPECT_EQ(copy.m_nSourceValue, 4);
  EXPECT_EQ(copy.m_nValueTolerance, 5);
  EXPECT_EQ(copy.m_nTrialCount, 6);
  EXPECT_EQ(copy.m_strName, CString("n"));
  EXPECT_EQ(copy.m_strComments, CString("c"));
  EXPECT_EQ(copy.m_strOthers, CString("own"));
  EXPECT_EQ(copy.m_nColour, 7);
  EXPECT_EQ(copy.m_strExtraText1, CString("e1"));
  EXPECT_EQ(copy.m_strExtraText2, CString("e2"));
  EXPECT_EQ(copy.m_strThreshold, CString("t"));
  EXPECT_EQ(copy.m_strSourceName, CString("s"));
  EXPECT_TRUE(copy.m_bEditable);
  EXPECT_TRUE(copy.m_bCreated);
  EXPECT_EQ(copy.m_nAuxIndex, 8);
  EXPECT_EQ(copy.m_dSampleRate, 9.5);
  EXPECT_EQ(copy.m_nAiModelID, 4);
  EXPECT_EQ(copy.m_strDiseaseNames, CString("own names"));
  EXPECT_EQ(copy.m_strDiseaseInfo, CString("own info"));
  EXPECT_EQ(copy.m_dAiThreshold, 0.25);
  EXPECT_EQ(copy.m_nPreRangeCentre, 11);
  EXPECT_EQ(copy.m_nPreRangeDeviation, 12);
  EXPECT_EQ(copy.m_nPostRangeCentre, 13);
  EXPECT_EQ(copy.m_nPostRangeWidth, 14);
  EXPECT_EQ(copy.m_nCurrentPt, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(copy.m_nExtraValue[i], 20 + i);
  EXPECT_EQ(copy.m_nSortKey, 5);  // the sort key stays the copy's own
  // The source's third entry is null and is dropped, so the copy has two points.
  EXPECT_EQ(begins(copy.m_arrMarkPts), (std::vector<__int64>{100, 200}));
  EXPECT_EQ(copy.pointAt(1)->label, CString("second"));
  // Copies and not shared pointers, since both classes free their own points.
  EXPECT_NE(copy.pointAt(0), src.pointAt(0));
  EXPECT_EQ(begins(copy.m_arrBkMarkPts), (std::vector<__int64>{300}));
  // Assigning a class to itself keeps its points.
  CMarkerDataqv& same = copy;
  // Assignment replaces the target's points. When source and target are one object, clearing the
  // list first would destroy the very points to be copied.
  copy = same;
  EXPECT_EQ(begins(copy.m_arrMarkPts), (std::vector<__int64>{100, 200}));
}

// Both searches start at the second point. getAiPatternMatchRange returns the length of the list,
// counting the first point and null entries, so a result above 0 does not mean that a range was
// found.
TEST(CMarkerData, MatchValueRangeAndTheSmallestMarkSkipTheFirstPoint) {
  CMarkerDataqv m;
  double lo = 5, hi = 5;
  EXPECT_EQ(m.getAiPatternMatchRange(0, lo, hi), 0);
  EXPECT_EQ(lo + hi, 0);
  EXPECT_EQ(m.findSmallMk(0, 5.0), nullptr);
  // Match values 0..3 per point.
  const double values[3][4] = {{1.0, -7.0, 50, 9}, {4.0, 2.0, 60, -3}, {2.0, 3.0, 40, 8}};
  for (const auto& v : values) {
    auto* p = new MarkTrigClass;
    for (int i = 0; i < 4; ++i) p->matchValue[i] = v[i];
    m.m_arrMarkPts.Add(p);
    if (m.m_arrMarkPts.GetSize() == 1) {
      // One point: nothing is considered, the range stays 0 and the count is 1.
      EXPECT_EQ(m.getAiPatternMatchRange(0, lo, hi), 1);
      EXPECT_EQ(lo, 0);
      EXPECT_EQ(hi, 0);
    }
  }
  m.m_arrMarkPts.Add(nullptr);
  // The range runs from the second point on; for kind 3 the first point considered gives only
  // its value 0 (so -3 of the second point is left out), every later one values 3 and 0.
  struct Case {
    int kind;
    double lo, hi;
  } cases[] = {{0, 2.0, 4.0}, {1, 2.0, 3.0}, {2, 40, 60}, {3, 2.0, 8.0}, {9, 2.0, 4.0}};
  for (const Case& c : cases) {
    // Four is three points plus the null. For kind 3 the values considered are 4.0 from the second
    // point, then 8 and 2.0 from the third, which gives 2.0..8.0. Kind 9 is not a known kind and
    // gives the same range as kind 0.
    EXPECT_EQ(m.getAiPatternMatchRange(c.kind, lo, hi), 4) << c.kind;
    EXPECT_EQ(lo, c.lo) << c.kind;
    EXPECT_EQ(hi, c.hi) << c.kind;
  }
  // The smallest value below the limit from the second point on: the first point (values 0 of
  // 1.0, 4.0, 2.0) is never a candidate.
  EXPECT_EQ(m.findSmallMk(0, 5.0), m.pointAt(2));
  // The limit itself is excluded: the smallest candidate is 2.0, which is not below 2.0.
  EXPECT_EQ(m.findSmallMk(0, 2.0), nullptr);
  // The first point's -7.0 would be below the limit, but the first point is skipped.
  EXPECT_EQ(m.findSmallMk(1, 0.0), nullptr);
  EXPECT_EQ(m.findSmallMk(1, 2.5), m.pointAt(1));
  // Here the second point's -3 does count, unlike in the range for kind 3 above.
  EXPECT_EQ(m.findSmallMk(3, 100), m.pointAt(1));
  // Equal values: the earlier point.
  m.pointAt(2)->matchValue[0] = 4.0;
  EXPECT_EQ(m.findSmallMk(0, 5.0), m.pointAt(1));
}
