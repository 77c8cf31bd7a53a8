// Marker managers: current index, adding and finding classes, per-trial texts, backup, deep
// copy and the list archive "MEGLISTMKS" in its three layouts.
#include "core/markers/MarkerManager.h"

#include "core/markers/tests/MarkerFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Returns a heap object that the caller must hand to a manager or delete. Fields other than name
// and trigger value keep their constructed values.
CMarkerDataqv* named(const char* name, __int64 value) {
  auto* m = new CMarkerDataqv;
  m->m_strName = name;
  m->m_nTrigValue = value;
  return m;
}

// The end lies 5 samples and 0.5 time units after the begin: begin 100 at 12.5 ends at 105 and
// 13.0, the figures expected in the Pro trial text. The new point is put into the class's own mark
// list.
void addPoint(CMarkerDataqv* m, int trial, __int64 begin, double time) {
  auto* p = new MarkTrigClass;
  p->trial = trial;
  p->ptBegin = begin;
  p->ptEnd = begin + 5;
  p->timeBegin = time;
  p->timeEnd = time + 0.5;
  m->m_arrMarkPts.Add(p);
}

// Three classes a, b, c with values 1, 2, 3; current index 1.
void threeClasses(CMarkerManagerqv& mgr) {
  // Adding classes does not select one, so the helper sets the current index itself at the end.
  mgr.addMarker(named("a", 1));
  mgr.addMarker(named("b", 2));
  mgr.addMarker(named("c", 3));
  mgr.m_nCurrentMark = 1;
}

}  // namespace

TEST(CMarkerManager, ConstructionGivesTheScanDefaults) {
  CMarkerManagerqv mgr;
  EXPECT_EQ(mgr.m_nCurrentMark, -1);
  EXPECT_EQ(mgr.m_trigScanParam.nScanMethod, 1);
  EXPECT_EQ(mgr.m_trigScanParam.nPulsePoint, 1);
  EXPECT_EQ(mgr.m_trigScanParam.dThreshold, 1.0);
  EXPECT_EQ(mgr.m_trigScanParam.strBaseName, CString("ScnTrig"));
  EXPECT_EQ(mgr.m_dExtraValue, 0.5);
  EXPECT_EQ(mgr.m_nExtraSetting, 1);
  EXPECT_TRUE(mgr.m_strDescription.IsEmpty());
  EXPECT_EQ(mgr.m_pDlgTrigManager, nullptr);
  // The base class answers 0 for the current index, whereas a new manager of the derived class
  // starts at -1.
  CMarkerManager09File base;
  EXPECT_EQ(base.getCurrentMark(), 0);
}

TEST(CMarkerManager, CurrentIndexOnAnEmptyManager) {
  CMarkerManagerqv mgr;
  // With no classes every lookup gives null, even the rounding one, as there is no index to round
  // to. Setting the current index returns 0 and leaves it at -1.
  EXPECT_EQ(mgr.getMarker(-1, true), nullptr);
  EXPECT_EQ(mgr.getMarkerRoundIndx(5, false), nullptr);
  EXPECT_EQ(mgr.setCurrentMark(3), 0);
  EXPECT_EQ(mgr.deleteMegMarkerqv(-1), 0);
  EXPECT_EQ(mgr.getCurrentMark(), -1);
  // Classes added with addMarker leave the current index at -1.
  mgr.addMarker(named("a", 1));
  // Index -1 asks for the current class. As the current index is itself -1, getMarker finds
  // nothing, while getMarkerRoundIndx moves -1 up to the first class.
  EXPECT_EQ(mgr.getMarker(-1, false), nullptr);
  EXPECT_EQ(mgr.getMarkerRoundIndx(-1, false), mgr.markerAt(0));
  EXPECT_EQ(mgr.addMarker(nullptr), -1);
}

TEST(CMarkerManager, GettingAndSettingTheCurrentClass) {
  CMarkerManagerqv mgr;
  threeClasses(mgr);
  // An index past the end gives null and, although the second argument is true, leaves the current
  // index at 1.
  EXPECT_EQ(mgr.getMarker(7, true), nullptr);
  EXPECT_EQ(mgr.getCurrentMark(), 1);
  EXPECT_EQ(mgr.getMarker(-1, false), mgr.markerAt(1));
  // The rounding lookup turns 7 into the last index, 2. The true argument then makes that class
  // current, while the false in the call before left the index alone.
  EXPECT_EQ(mgr.getMarkerRoundIndx(7, true), mgr.markerAt(2));
  EXPECT_EQ(mgr.getCurrentMark(), 2);
  EXPECT_EQ(mgr.getMarker(0, true), mgr.markerAt(0));
  EXPECT_EQ(mgr.getCurrentMark(), 0);
  // The result is 1 as soon as there are classes, not the index that was set. An index of 9 ends
  // up as 2, the last class.
  EXPECT_EQ(mgr.setCurrentMark(-1), 1);
  EXPECT_EQ(mgr.getCurrentMark(), 0);
  EXPECT_EQ(mgr.setCurrentMark(9), 1);
  EXPECT_EQ(mgr.getCurrentMark(), 2);
}

TEST(CMarkerManager, DeletingAClassFreesItAndFixesTheCurrentIndex) {
  CMarkerManagerqv mgr;
  threeClasses(mgr);
  mgr.m_nCurrentMark = 2;
  // Index -1 deletes the current class, here c at index 2. The three deletions return 1, 0 and -1,
  // in each case the last index of the list that remains.
  EXPECT_EQ(mgr.deleteMegMarkerqv(-1), 1);
  EXPECT_EQ(mgr.getTotalMarkqv(), 2);
  EXPECT_EQ(mgr.markerAt(1)->m_strName, CString("b"));
  EXPECT_EQ(mgr.deleteMegMarkerqv(0), 0);
  EXPECT_EQ(mgr.markerAt(0)->m_strName, CString("b"));
  // Only b is left, and an index of 5 still removes it instead of being refused.
  EXPECT_EQ(mgr.deleteMegMarkerqv(5), -1);
  EXPECT_EQ(mgr.getTotalMarkqv(), 0);
}

TEST(CMarkerManager, AddingClassesForTriggersAndNames) {
  // Catches message boxes raised by the calls below; the last check of the test demands that there
  // were none.
  testsupport::MessageBoxRecorder boxes;
  CMarkerManagerqv mgr;
  EXPECT_EQ(mgr.newMegMarkerqv("first", 0x00FF00), 0);
  EXPECT_EQ(mgr.markerAt(0)->m_strName, CString("first"));
  EXPECT_EQ(mgr.markerAt(0)->m_nColour, 0x00FF00);
  auto* own = named("x", 4);
  // The manager stores the passed object itself, not a copy, and replaces its name "x" by the
  // given one. The result is the index of the class, which also becomes current.
  EXPECT_EQ(mgr.newMegMarkerqv("given", 0x0000FF, own), 1);
  EXPECT_EQ(mgr.markerAt(1), own);
  EXPECT_EQ(own->m_strName, CString("given"));
  EXPECT_EQ(mgr.getCurrentMark(), 1);

  // The third argument becomes the centre of the pre range, and the post range centre is the
  // distance to the fourth: 5000 - 1200 = 3800. Both range widths are 0, and the name is
  // generated.
  EXPECT_EQ(mgr.addTrigger(65, 1, 1200, 5000), 2);
  const CMarkerDataqv* t = mgr.markerAt(2);
  EXPECT_EQ(t->m_nTrigValue, 65);
  EXPECT_EQ(t->m_nValueTolerance, 1);
  EXPECT_EQ(t->m_nPreRangeCentre, 1200);
  EXPECT_EQ(t->m_nPreRangeDeviation, 0);
  EXPECT_EQ(t->m_nPostRangeCentre, 3800);
  EXPECT_EQ(t->m_nPostRangeWidth, 0);
  EXPECT_EQ(t->m_strName, CString("Mark1"));
  EXPECT_EQ(mgr.getCurrentMark(), 2);

  // The value 7 is stored both as trigger and as source value, and the comment joins it with the
  // source name.
  EXPECT_EQ(mgr.addTrigger2(4, 7, "Left", true), 3);
  const CMarkerDataqv* k = mgr.markerAt(3);
  EXPECT_EQ(k->m_nMainClass, 4);
  EXPECT_EQ(k->m_nTrigValue, 7);
  EXPECT_TRUE(k->m_bCreated);
  EXPECT_EQ(k->m_nSourceValue, 7);
  EXPECT_EQ(k->m_strSourceName, CString("Left"));
  EXPECT_EQ(k->m_strComments, CString("7->Left"));
  // With false as the last argument the passed name "Right" is not used: source name and comment
  // both become "Non".
  EXPECT_EQ(mgr.addTrigger2(4, 8, "Right", false), 4);
  EXPECT_EQ(mgr.markerAt(4)->m_strSourceName, CString("Non"));
  EXPECT_EQ(mgr.markerAt(4)->m_strComments, CString("Non"));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(CMarkerManager, CopyingATriggerTypeMergesOrAppends) {
  CMarkerManagerqv mgr;
  auto* first = named("a", 5);
  first->m_nPreRangeCentre = 100;
  first->m_nPreRangeDeviation = 3;
  first->m_nValueTolerance = 2;
  mgr.addMarker(first);
  // The source lives on the stack, so the manager must copy from it and may not keep the pointer.
  CMarkerDataqv src;
  src.m_nTrigValue = 5;
  src.m_nPreRangeCentre = 90;
  src.m_strOthers = "more";
  addPoint(&src, 1, 10, 1.0);
  // The trigger value 5 is already held, so the class is merged and none is added. The deviation
  // becomes the distance of the two centres, 100 - 90 = 10, in place of 3, and the tolerance drops
  // from 2 to 0.
  EXPECT_EQ(mgr.copyNewTrigType(&src, true), 0);
  EXPECT_EQ(mgr.getTotalMarkqv(), 1);
  EXPECT_EQ(first->m_nValueTolerance, 0);
  EXPECT_EQ(first->m_nPreRangeDeviation, 10);
  // With false the class is appended even though its value is already there. The result is then
  // the new number of classes, and the new class at index 1 becomes current.
  EXPECT_EQ(mgr.copyNewTrigType(&src, false), 2);
  EXPECT_EQ(mgr.getCurrentMark(), 1);
  EXPECT_EQ(mgr.markerAt(1)->m_strOthers, CString());  // a class's own: not copied
  EXPECT_EQ(mgr.markerAt(1)->getTotalTrgMrkPts(), 1);
  // The copy has points of its own, so the two classes can be destroyed independently.
  EXPECT_NE(mgr.markerAt(1)->pointAt(0), src.pointAt(0));
  // No held class has the value 6, so even the merging mode appends and returns the new count, 3.
  src.m_nTrigValue = 6;
  EXPECT_EQ(mgr.copyNewTrigType(&src, true), 3);
  // A null class is refused in both modes.
  EXPECT_EQ(mgr.copyNewTrigType(nullptr, true), 3);
  EXPECT_EQ(mgr.copyNewTrigType(nullptr, false), 3);
}

TEST(CMarkerManager, FindingClassesBySourceValueAndName) {
  CMarkerManagerqv mgr;
  // The result tells the caller who owns the object: 2 means the manager has kept it, 1 means its
  // point went to a held class and the caller still owns it, 0 means there was no class.
  EXPECT_EQ(mgr.addFindMatchMarker(nullptr), 0);
  auto* seed = named("a", 7);
  seed->m_strSourceName = "Stim";
  addPoint(seed, 0, 1, 0);
  EXPECT_EQ(mgr.addFindMatchMarker(seed), 2);
  EXPECT_EQ(mgr.getCurrentMark(), -1);
  // A match moves one point per call, the last one. Of the points for trials 1 and 2, the one for
  // trial 2 goes to the held class and the other stays here.
  CMarkerDataqv more;
  more.m_strSourceName = "Stim";
  addPoint(&more, 1, 2, 0);
  addPoint(&more, 2, 3, 0);
  EXPECT_EQ(mgr.addFindMatchMarker(&more), 1);
  EXPECT_EQ(seed->getTotalTrgMrkPts(), 2);
  EXPECT_EQ(seed->pointAt(1)->trial, 2);
  EXPECT_EQ(more.getTotalTrgMrkPts(), 1);
  CMarkerDataqv empty;
  empty.m_strSourceName = "Stim";
  EXPECT_EQ(mgr.addFindMatchMarker(&empty), 1);  // nothing to move, nothing breaks
  EXPECT_EQ(seed->getTotalTrgMrkPts(), 2);

  CMarkerManagerqv f;
  f.addMarker(named("seven", 7));
  f.addMarker(named("nine", 9));
  // With a last argument of 0 either criterion is enough: "seven" matches by name although its
  // value is 7, and value 9 matches although no class is called "x".
  EXPECT_EQ(f.findMatchMarkerVlmNam(5, "seven", 0, 0), f.markerAt(0));
  EXPECT_EQ(f.findMatchMarkerVlmNam(9, "x", 0, 0), f.markerAt(1));
  // With a last argument of 1 value and name must both fit. No class has 5 together with "seven",
  // so the result is null.
  EXPECT_EQ(f.findMatchMarkerVlmNam(5, "seven", 0, 1), nullptr);
  // Names are compared with regard to case.
  EXPECT_EQ(f.findMatchMarkerVlmNam(5, "SEVEN", 0, 0), nullptr);
  // The third argument of 1 creates the class when the search fails. It is appended with the value
  // and name searched for, and the current index does not move.
  CMarkerDataqv* made = f.findMatchMarkerVlmNam(5, "seven", 1, 1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(f.getTotalMarkqv(), 3);
  EXPECT_EQ(f.markerAt(2), made);
  EXPECT_EQ(made->m_nTrigValue, 5);
  EXPECT_EQ(made->m_strName, CString("seven"));
  EXPECT_EQ(f.getCurrentMark(), -1);
  EXPECT_EQ(f.findMatchMarkerDataV(9), f.markerAt(1));
  EXPECT_EQ(f.findMatchMarkerDataV(4), nullptr);
  EXPECT_EQ(f.findMatchMarkerData(made), f.markerAt(2));
  EXPECT_EQ(f.findMatchMarkerData(nullptr), nullptr);
}

TEST(CMarkerManager, ManyClassesMergeByMatchKeyInOnePass) {
  CMarkerManagerqv mgr;
  auto* held = named("held", 1);
  held->m_strSourceName = "A";
  addPoint(held, 0, 10, 0);
  mgr.addMarker(held);
  // Uses the key as name and as source name, the field that decides a match, and gives the class
  // one point whose trial tells later where it came from.
  auto keyed = [](const char* key, int trial) {
    auto* m = named(key, 0);
    m->m_strSourceName = key;
    addPoint(m, trial, trial, 0);
    return m;
  };
  // "A" joins the held class, the second "B" joins the first, "C" and "B" are appended.
  std::vector<CMarkerDataqv*> list = {keyed("B", 1), keyed("A", 2), nullptr, keyed("C", 3), keyed("B", 4)};
  // The pointers are taken now because the call empties the list. Only the first "B" and "C" end
  // up in the manager, so only these two may be used afterwards.
  CMarkerDataqv* b = list[0];
  CMarkerDataqv* c = list[3];
  // The result counts the appended classes, not the four that were passed. The null entry is
  // skipped.
  EXPECT_EQ(mgr.addFindMatchMarkers(list), 2);
  EXPECT_TRUE(list.empty());
  ASSERT_EQ(mgr.getTotalMarkqv(), 3);
  EXPECT_EQ(mgr.markerAt(0), held);
  EXPECT_EQ(mgr.markerAt(1), b);
  EXPECT_EQ(mgr.markerAt(2), c);
  ASSERT_EQ(held->getTotalTrgMrkPts(), 2);
  // Trial 2 came with the second entry, "A". In the same way the point of trial 4 below came with
  // the second "B".
  EXPECT_EQ(held->pointAt(1)->trial, 2);
  ASSERT_EQ(b->getTotalTrgMrkPts(), 2);
  EXPECT_EQ(b->pointAt(1)->trial, 4);
  EXPECT_EQ(c->getTotalTrgMrkPts(), 1);

  // The same result as one addFindMatchMarker a class, for classes of one point each.
  CMarkerManagerqv one;
  // The single call moves just one point, so classes of one point are what make the two ways
  // comparable. Expected are B with two points, A with two and C with one.
  for (const char* key : {"B", "A", "B", "A", "C"}) {
    CMarkerDataqv* m = keyed(key, 0);
    // After a merge the emptied object still belongs to the caller and must be deleted here.
    if (one.addFindMatchMarker(m) == 1) delete m;
  }
  CMarkerManagerqv many;
  std::vector<CMarkerDataqv*> all;
  // The objects are built anew because the first manager has kept or emptied the earlier ones.
  for (const char* key : {"B", "A", "B", "A", "C"}) all.push_back(keyed(key, 0));
  many.addFindMatchMarkers(all);
  ASSERT_EQ(many.getTotalMarkqv(), one.getTotalMarkqv());
  for (int i = 0; i < one.getTotalMarkqv(); ++i) {
    EXPECT_EQ(many.markerAt(i)->m_strSourceName, one.markerAt(i)->m_strSourceName);
    EXPECT_EQ(many.markerAt(i)->getTotalTrgMrkPts(), one.markerAt(i)->getTotalTrgMrkPts());
  }
}

TEST(CMarkerManager, TrialTextsAreTheExactLines) {
  CMarkerManagerqv mgr;
  // Starts at 9 to show that the call overwrites the count, even with no classes.
  __int64 count = 9;
  EXPECT_EQ(mgr.getTrialAllTrigInfoStd(3, count), CString("3  \n"));
  EXPECT_EQ(count, 0);
  auto* a = named("Tone", 1);
  addPoint(a, 3, 100, 12.5);
  addPoint(a, 4, 200, 20.0);
  addPoint(a, 3, 150, 17.25);
  auto* b = named("Click", 2);
  addPoint(b, 4, 50, 5.0);
  mgr.addMarker(a);
  mgr.addMarker(named("Empty", 3));
  mgr.addMarker(b);
  // After its points a class gets two numbers: how many points it has in the trial, here 2, and a
  // running number among the classes printed. The spacing differs between the first and later
  // points and is part of the expected text.
  EXPECT_EQ(mgr.getTrialAllTrigInfoStd(3, count), CString("3  Tone  12.500000   100  17.250000  150   2   1  \n"));
  EXPECT_EQ(count, 1);
  // "Click" is the third class but prints as number 2, because "Empty" has no point in trial 4 and
  // is left out. The count gives the classes printed, not the points.
  EXPECT_EQ(mgr.getTrialAllTrigInfoStd(4, count), CString("4  Tone  20.000000   200   1   Click  5.000000   50   1   2  \n"));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(mgr.getTrialAllTrigInfoStd(8, count), CString("8  \n"));
  EXPECT_EQ(count, 0);
  // This form gives every class a repeat entry, so the two without points in trial 3 appear as
  // "*Repeat:0". The count here is the number of points, 2, where the other form returned 1.
  EXPECT_EQ(mgr.getTrialAllTrigInfoPro(3, count),
            CString("Trial 3  Time2SpBC:12.500000 Time2SpE:13.000000 Pt2SpBC:100 Pt2SpE:105    "
                    "Time2SpBC:17.250000 Time2SpE:17.750000 Pt2SpBC:150 Pt2SpE:155   *Repeat:2  *Repeat:0  *Repeat:0  "
                    "*TotalMark:2  \n"));
  EXPECT_EQ(count, 2);
  // Both "Tone" and "Click" have points in trial 4, and the first class in list order wins.
  EXPECT_EQ(mgr.getTrialTrigID(4), 0);
  EXPECT_EQ(mgr.getTrialTrigID(9), -1);
  EXPECT_EQ(mgr.getTrialTriggerName(4), CString("Tone"));
  // A trial without points gives this fixed text instead of an empty name.
  EXPECT_EQ(mgr.getTrialTriggerName(9), CString("Trigger?"));
}

TEST(CMarkerManager, BackupOfAllClasses) {
  testsupport::MessageBoxRecorder boxes;
  CMarkerManagerqv mgr;
  auto* a = named("a", 1);
  addPoint(a, 0, 1, 0);
  mgr.addMarker(a);
  mgr.addMarker(named("b", 2));
  // Counts both classes, although b has no points to back up.
  EXPECT_EQ(mgr.setAllBackup(), 2);
  EXPECT_EQ(a->m_arrBkMarkPts.GetSize(), 1);
  // Changes only the live point. The backup holds its own copy, so reloading brings back the begin
  // sample 1.
  a->pointAt(0)->ptBegin = 99;
  EXPECT_EQ(mgr.reloadAllBackup(), 2);
  EXPECT_EQ(a->pointAt(0)->ptBegin, 1);
  ASSERT_EQ(boxes.count(), 1u);  // the class without backup says so
  EXPECT_EQ(boxes.last(), CString("No backup Trig/Mark/segment data to reload"));
}

TEST(CMarkerManager, AssignmentCopiesClassesDeeply) {
  CMarkerManagerqv src;
  threeClasses(src);
  // The source now has four slots, one of them null. The copy is expected to hold three, with b
  // moved up to index 1.
  src.m_arrMarkers.InsertAt(1, nullptr);
  addPoint(src.markerAt(0), 2, 3, 4);
  src.m_strDescription = "desc";
  src.m_trigScanParam.strBaseName = "base";
  src.m_trigScanParam.dThreshold = 3.5;
  src.m_dExtraValue = 0.25;
  src.m_nExtraSetting = 6;
  CMarkerManagerqv copy;
  // The target already holds a class, which the assignment has to drop: the count afterwards is 3,
  // not 4.
  copy.addMarker(named("gone", 9));
  copy = src;
  ASSERT_EQ(copy.getTotalMarkqv(), 3);
  EXPECT_EQ(copy.markerAt(1)->m_strName, CString("b"));
  EXPECT_NE(copy.markerAt(0), src.markerAt(0));
  EXPECT_EQ(copy.markerAt(0)->pointAt(0)->trial, 2);
  EXPECT_EQ(copy.m_strDescription, CString("desc"));
  EXPECT_EQ(copy.m_trigScanParam.strBaseName, CString("base"));
  EXPECT_EQ(copy.m_trigScanParam.dThreshold, 3.5);
  EXPECT_EQ(copy.getCurrentMark(), 1);
  EXPECT_EQ(copy.m_dExtraValue, 0.25);
  EXPECT_EQ(copy.m_nExtraSetting, 6);
  EXPECT_EQ(copy.m_pDlgTrigManager, nullptr);
  // Assigning a manager to itself must not clear the classes before copying them, or the count
  // below would be 0.
  CMarkerManagerqv& same = copy;
  copy = same;
  EXPECT_EQ(copy.getTotalMarkqv(), 3);
}

// The list archive.

namespace {

fixtures::ClassValues classA() {
  // Only name and trigger value differ from the defaults, and from those of classB, so a loaded
  // class can be told by 41 or 42.
  fixtures::ClassValues v;
  v.name = "A";
  v.trig = 41;
  return v;
}

fixtures::ClassValues classB() {
  fixtures::ClassValues v;
  v.name = "B";
  v.trig = 42;
  return v;
}

// Slots: class A, an empty slot, class B.
std::vector<BYTE> listBody(int version) {
  // Builds a list body from the thresholds of the three layouts. The class records inside are in
  // the 20191030 form whatever the list version, as each record carries its own version.
  fixtures::Bytes f;
  if (version >= 20140516) f.str("desc").i32(3).i32(2).f64(2.5).str("BN");
  // The current index 1 comes first, then the number of slots, 3, which includes the empty one.
  f.i32(1).i32(3);
  f.i32(1).append(fixtures::classRecord(20191030, classA()));
  f.i32(0);
  f.i32(1).append(fixtures::classRecord(20191030, classB()));
  // The two extra settings stand behind the last class, so a reader reaches them only if it has
  // consumed each class record exactly.
  if (version >= 20170702) f.f64(0.75).i32(4);
  return f.b;
}

std::vector<BYTE> listRecord(int version) {
  fixtures::Bytes f;
  f.str("MEGLISTMKS").i32(version).append(listBody(version));
  return f.b;
}

// A manager whose every list field differs from the fixture.
void fillOld(CMarkerManagerqv& mgr) {
  // Fields an older layout does not store must keep these values after loading, while the class
  // "old" must be gone.
  mgr.m_strDescription = "old";
  mgr.m_trigScanParam.nScanMethod = 7;
  mgr.m_trigScanParam.nPulsePoint = 8;
  mgr.m_trigScanParam.dThreshold = 9.5;
  mgr.m_trigScanParam.strBaseName = "oldBase";
  mgr.m_nCurrentMark = 0;
  mgr.m_dExtraValue = 0.125;
  mgr.m_nExtraSetting = 9;
  mgr.addMarker(named("old", 1));
}

// Returns the result of the load, 1 on success and 0 for a refused record. Archive exceptions pass
// through to the caller.
int load(CMarkerManagerqv& mgr, const std::vector<BYTE>& bytes) {
  return fixtures::loadFrom(bytes, [&](CArchive& ar) { return mgr.serializeMLM(ar); });
}

}  // namespace

TEST(MarkerListArchive, CurrentLayoutIsWrittenByteForByte) {
  CMarkerManagerqv mgr;
  mgr.m_strDescription = "desc";
  mgr.m_trigScanParam = {3, 2, 2.5, CString("BN")};
  mgr.m_dExtraValue = 0.75;
  mgr.m_nExtraSetting = 4;
  // The classes come from fixture records through their own reader, so this test also depends on
  // that reader being right.
  for (const auto& bytes : {fixtures::classRecord(20191030, classA()), fixtures::classRecord(20191030, classB())}) {
    auto* cls = new CMarkerDataqv;
    ASSERT_EQ(fixtures::loadFrom(bytes, [&](CArchive& ar) { return cls->serializeqv(ar); }), 1);
    // Loading drops empty slots, so the null has to be put back at index 1 for the point count to
    // be written as 3 again.
    cls->m_arrMarkPts.InsertAt(1, nullptr);  // the empty slot of the fixture
    mgr.addMarker(cls);
  }
  // The same holds for the list: without this slot the record would announce two classes instead
  // of three.
  mgr.m_arrMarkers.InsertAt(1, nullptr);
  mgr.m_nCurrentMark = 1;
  const auto bytes = fixtures::storeWith([&](CArchive& ar) { EXPECT_EQ(mgr.serializeMLM(ar), 1); });
  EXPECT_EQ(bytes, listRecord(20170702));
}

TEST(MarkerListArchive, EveryLayoutLoadsIntoAFilledManager) {
  // One version below both thresholds, one that has only the scan fields and one that has the
  // extra settings too.
  for (int version : {20060616, 20140516, 20170702}) {
    SCOPED_TRACE(version);
    testsupport::MessageBoxRecorder boxes;
    CMarkerManagerqv mgr;
    fillOld(mgr);
    ASSERT_EQ(load(mgr, listRecord(version)), 1);
    EXPECT_EQ(boxes.count(), 0u);
    // The empty slot adds nothing.
    ASSERT_EQ(mgr.getTotalMarkqv(), 2);
    EXPECT_EQ(mgr.markerAt(0)->m_strName, CString("A"));
    EXPECT_EQ(mgr.markerAt(0)->m_nTrigValue, 41);
    EXPECT_EQ(mgr.markerAt(0)->getTotalTrgMrkPts(), 2);
    EXPECT_EQ(mgr.markerAt(1)->m_strName, CString("B"));
    // The index is kept as stored. In the file slot 1 was the empty one; after that slot is
    // dropped, 1 means class B.
    EXPECT_EQ(mgr.getCurrentMark(), 1);
    // These follow the thresholds in listBody. Where a flag is false, the expected value is the
    // one set by fillOld.
    const bool scan = version >= 20140516, extra = version >= 20170702;
    EXPECT_EQ(mgr.m_strDescription, CString(scan ? "desc" : "old"));
    EXPECT_EQ(mgr.m_trigScanParam.nScanMethod, scan ? 3 : 7);
    EXPECT_EQ(mgr.m_trigScanParam.nPulsePoint, scan ? 2 : 8);
    EXPECT_EQ(mgr.m_trigScanParam.dThreshold, scan ? 2.5 : 9.5);
    EXPECT_EQ(mgr.m_trigScanParam.strBaseName, CString(scan ? "BN" : "oldBase"));
    EXPECT_EQ(mgr.m_dExtraValue, extra ? 0.75 : 0.125);
    EXPECT_EQ(mgr.m_nExtraSetting, extra ? 4 : 9);
  }
}

TEST(MarkerListArchive, WrongTagVersionOrNestedRecordIsReported) {
  struct Case {
    std::vector<BYTE> bytes;
    std::vector<CString> messages;
    int classesLeft;
  };
  fixtures::Bytes badTag, badVersion, badNested;
  // The tag lacks its last letter while everything after it is valid, so the tag alone must cause
  // the refusal.
  badTag.str("MEGLISTMK").i32(20170702).append(listBody(20170702));
  // The version is one above the newest known, with a body that would otherwise load.
  badVersion.str("MEGLISTMKS").i32(20170703).append(listBody(20170702));
  // The second class record has a wrong tag: the list stops there and keeps the first class.
  badNested.str("MEGLISTMKS").i32(20060616).i32(0).i32(2);
  badNested.i32(1).append(fixtures::classRecord(20191030, classA()));
  badNested.i32(1).str("MDTRIGMARX").i32(20191030).append(fixtures::classBody(20191030, classB()));
  // A bad nested record gives two messages, first that of the class reader and then that of the
  // list. In the first two cases the class left over is the one from fillOld.
  const Case cases[] = {
      {badTag.b, {"It is not Mark/class/trigger file or corrupted!"}, 1},
      {badVersion.b, {"Wrong Mark/class/trigger  file format!!?"}, 1},
      {badNested.b,
       {"The opened file is not trigger or marker file or corrupted!", "Wrong Mark/class/trigger  file format!!?"},
       1},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CMarkerManagerqv mgr;
    fillOld(mgr);
    EXPECT_EQ(load(mgr, c.bytes), 0);
    EXPECT_EQ(boxes.texts(), c.messages);
    ASSERT_EQ(mgr.getTotalMarkqv(), c.classesLeft);
  }
}

TEST(MarkerListArchive, TruncatedListsThrowAndOversizedCountsAreRefused) {
  const auto full = listRecord(20170702);
  // Tries every length from 0 up to one byte short of the full record, so a cut inside any field
  // or between two fields has to throw.
  for (size_t cut = 0; cut < full.size(); ++cut) {
    std::vector<BYTE> part(full.begin(), full.begin() + static_cast<long>(cut));
    // A new manager for each cut, since a failed load may leave some classes behind.
    CMarkerManagerqv mgr;
    EXPECT_THROW(load(mgr, part), CArchiveException) << cut;
  }
  fixtures::Bytes huge;
  // Announces 0x7FFFFFFF slots but supplies only two empty ones. The load must end in an exception
  // with no class added.
  huge.str("MEGLISTMKS").i32(20060616).i32(0).i32(0x7FFFFFFF).i32(0).i32(0);
  CMarkerManagerqv mgr;
  EXPECT_THROW(load(mgr, huge.b), CArchiveException);
  EXPECT_EQ(mgr.getTotalMarkqv(), 0);
}
