/*
 * Checks the brain label list and its .bpl storage through return values, list contents, the
 * current index and the message boxes shown. bplFixture and labelBody write the expected layout
 * field by field, loadBpt and storeBpt pass bytes through an in-memory archive, and the last tests
 * go through scripted file dialogs and a temporary folder. Several load tests first put a label
 * into the object, because a load may keep the list, replace it or leave it partly filled,
 * depending on where the content fails. The selection pointers are static, so the test that sets
 * them also resets them.
 */
#include "core/geometry/BrainRegion.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = testsupport::Bytes;

// Expected for a wrong tag, an unknown version and a record that cannot be allocated; an archive
// that ends early throws instead and shows no message.
const char kFormatError[] = "Brain Area label File format error";

// One label record body: id, [region], area, the four (double, int) pairs, label.
void labelBody(Bytes& b, bool withRegion, int id, int region, int area, double base, const char16_t* text) {
  // The values derive from id and base, so a swapped or skipped field shows up: id 7 with base
  // 10.0 gives the doubles 10.1 to 10.4 and the integers 71 to 74.
  b.i32(id);
  if (withRegion) b.i32(region);
  b.i32(area);
  // The integers sit between the doubles: x, extraValue[0], y, extraValue[1] and so on, with range
  // as the fourth double. Two separate blocks would not load.
  b.f64(base + 0.1).i32(id * 10 + 1).f64(base + 0.2).i32(id * 10 + 2).f64(base + 0.3).i32(id * 10 + 3);
  b.f64(base + 0.4).i32(id * 10 + 4);
  b.str(text);
}

// A file with current index 2 and slots: label 7, empty, label 9.
Bytes bplFixture(int version, const char16_t* tag = u"BrainPointLabel") {
  // The region field belongs to version 20190917 alone; with another number, such as 20190912,
  // area follows id directly.
  const bool withRegion = version == 20190917;
  Bytes b;
  // The header is tag, version, current index and slot count; the count of 3 includes the empty
  // slot.
  b.str(tag).i32(version).i64(2).i64(3);
  // A 32-bit flag opens each slot. After a 0 there is no body, so the next slot's flag follows at
  // once.
  b.i32(1);
  labelBody(b, withRegion, 7, 3, 8, 10.0, u"Hg");
  b.i32(0);
  b.i32(1);
  labelBody(b, withRegion, 9, 12, 1105, 20.0, u"Th");
  return b;
}

// Fields without a parameter, such as area and pointId, keep their defaults. The list holds the
// pointer itself, so a test can compare the returned pointer with what getBrainPtLabel gives back.
ME_BRAIN_POINT_LABEL* addLabel(CBrainRegion& r, int region, double x, double y, double z, double range,
                               const char* text = "old") {
  auto* l = new ME_BRAIN_POINT_LABEL;
  l->region = region;
  l->x = x, l->y = y, l->z = z, l->range = range;
  l->label = text;
  r.pointLabels.Add(l);
  return l;
}

// An exception from serializeBpt passes through to the caller, which the tests with a cut file
// rely on.
int loadBpt(CBrainRegion09File& r, const std::vector<BYTE>& bytes) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  return r.serializeBpt(ar);
}

std::vector<BYTE> storeBpt(CBrainRegion09File& r) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    EXPECT_EQ(r.serializeBpt(ar), 1);
    // The archive buffers its writes, so the memory file has the complete bytes only after Close;
    // the inner block also ends the archive before the file's buffer is detached.
    ar.Close();
  }
  return f.Detach();
}

// Casts the stored pointer without a check: an empty slot gives null, and i has to lie inside the
// list.
ME_BRAIN_POINT_LABEL* at(CBrainRegion& r, int i) { return static_cast<ME_BRAIN_POINT_LABEL*>(r.pointLabels[i]); }

// An object that already holds one label, to show what a load keeps or replaces.
void holdOneLabel(CBrainRegion& r) {
  addLabel(r, 5, 1, 1, 1, 1, "mine");
  r.currentIndex = 0;
}

void expectHoldsOneLabel(CBrainRegion& r) {
  // Guards the access to label 0 below; when the size is wrong it ends this helper, while the
  // calling test goes on.
  ASSERT_EQ(r.pointLabels.GetSize(), 1);
  EXPECT_EQ(at(r, 0)->label, "mine");
  EXPECT_EQ(r.currentIndex, 0);
}

}  // namespace

// The -1 defaults matter to the load tests: a field that the file does not carry can be recognised
// by it.
TEST(CBrainRegion, NewLabelAndListDefaults) {
  ME_BRAIN_POINT_LABEL l;
  EXPECT_EQ(l.listRow, -1);
  EXPECT_EQ(l.pointId, -1);
  EXPECT_EQ(l.region, -1);
  EXPECT_EQ(l.area, -1);
  EXPECT_EQ(l.range, 0.0);
  EXPECT_EQ(l.extraValue[3], 0);
  EXPECT_EQ(l.label, "Unknown Brain Area");
  CBrainRegion r;
  EXPECT_EQ(r.currentIndex, -1);
  EXPECT_EQ(r.getBrainPtLabel(-1), nullptr);
}

TEST(CBrainRegion, GetClampsTheIndexIntoTheList) {
  CBrainRegion r;
  auto* a = addLabel(r, 1, 0, 0, 0, 1);
  addLabel(r, 1, 0, 0, 0, 1);
  auto* c = addLabel(r, 1, 0, 0, 0, 1);
  // The current index may lie past the list: asking for the current label with -1 then clamps 5 to
  // 2, the last of the three.
  r.currentIndex = 5;
  EXPECT_EQ(r.getBrainPtLabel(-1), c);
  // -7 does not stand for the current label as -1 does; it clamps to 0, and 99 clamps to 2.
  EXPECT_EQ(r.getBrainPtLabel(-7), a);
  EXPECT_EQ(r.getBrainPtLabel(99), c);
  // With no current label the request resolves to index -1, which clamps to the first label.
  r.currentIndex = -1;
  EXPECT_EQ(r.getBrainPtLabel(-1), a);
  EXPECT_EQ(r.cleanAll(), 1);
  // In an empty list there is no index to clamp to, so the result is null.
  EXPECT_EQ(r.getBrainPtLabel(-1), nullptr);
  EXPECT_EQ(r.currentIndex, -1);
}

TEST(CBrainRegion, DeleteKeepsTheCurrentIndexInsideTheList) {
  CBrainRegion r;
  // x records the starting position, which later tells which label is left.
  for (int i = 0; i < 3; ++i) addLabel(r, 1, i, 0, 0, 1);
  r.currentIndex = 2;
  // The result is the number of labels left, here 2 of 3, and the current index moves back from 2
  // to 1.
  EXPECT_EQ(r.deleteBrainPtLabel(-1), 2);  // the current, last label
  EXPECT_EQ(r.currentIndex, 1);
  // A refused index returns 0 as well, just like the removal of the last label, so the size is
  // checked to tell the two apart.
  EXPECT_EQ(r.deleteBrainPtLabel(2), 0);   // beyond the end: nothing happens
  EXPECT_EQ(r.deleteBrainPtLabel(-2), 0);
  EXPECT_EQ(r.pointLabels.GetSize(), 2);
  // Starting without a current label, the removal of index 0 makes the first remaining label
  // current, the one created with x = 1.
  r.currentIndex = -1;
  EXPECT_EQ(r.deleteBrainPtLabel(0), 1);
  EXPECT_EQ(r.currentIndex, 0);
  EXPECT_EQ(at(r, 0)->x, 1.0);
  // Here -1 resolves to index 0; the list becomes empty and the current index returns to -1.
  EXPECT_EQ(r.deleteBrainPtLabel(-1), 0);
  EXPECT_EQ(r.pointLabels.GetSize(), 0);
  EXPECT_EQ(r.currentIndex, -1);
}

TEST(CBrainRegion, PointInRegionIsStrictlyInsideTheRange) {
  CBrainRegion r;
  r.pointLabels.Add(nullptr);  // null slots are skipped
  addLabel(r, 4, 0, 0, 0, 5);
  addLabel(r, 6, 100, 0, 0, 50);
  // (3, 4, 0) is exactly 5 away from the first label, equal to its range, while (3, 3.9, 0) is
  // about 4.92 away and so inside.
  const double onEdge[3] = {3, 4, 0};
  const double inside[3] = {3, 3.9, 0};
  EXPECT_EQ(r.pointInBrainRegion(4, onEdge), 0);
  EXPECT_EQ(r.pointInBrainRegion(4, inside), 1);
  EXPECT_EQ(r.pointInBrainRegion(6, inside), 0);  // near the first label, but it is another region
  EXPECT_EQ(r.pointInBrainRegion(4, nullptr), 0);
  addLabel(r, 7, 0, 0, 0, 0);
  const double centre[3] = {0, 0, 0};
  EXPECT_EQ(r.pointInBrainRegion(7, centre), 0);  // range 0 holds no point
}

TEST(CBrainRegion, RegionAndAreaNames) {
  CBrainRegion r;
  struct Region {
    int region;
    const char* name;
  } regions[] = {{0, "Brain Region"},    {1, "Left Frontal"},   {4, "Right Temporal"}, {9, "Left Insula"},
                 {10, "Right Insula"},   {13, "Midbrain"},      {14, "Brain Region"},  {-1, "Brain Region"},
                 {1000000, "Brain Region"}};
  // The cases cover both sides of the bounds: 13 still has a name of its own, while 14, 0 and -1
  // give the general one.
  for (const Region& c : regions) EXPECT_EQ(r.getLabel4BrainRegion(c.region), c.name) << c.region;

  EXPECT_EQ(r.getLabel4BrainArea(0), "* .*.*.*.*");
  EXPECT_EQ(r.getLabel4BrainArea(1), "Left Cerebellum.Posterior Lobe.Inferior Semi - Lunar Lobule.Gray Matter.*");
  EXPECT_EQ(r.getLabel4BrainArea(8),
            "Left Cerebrum.Temporal Lobe.Inferior Temporal Gyrus.Gray Matter.Brodmann area 20\t");
  // The highest code with a label; the next one, 1106, already gives the unknown text below.
  EXPECT_EQ(r.getLabel4BrainArea(1105),
            "Right Cerebrum.Parietal Lobe.Paracentral Lobule.Gray Matter.Brodmann area 4\t");
  // Area codes from a file that lie outside the atlas list are not looked up.
  for (int area : {-1, 1106, 2000000000}) EXPECT_EQ(r.getLabel4BrainArea(area), "Unknown Brain Area") << area;
}

// Every area code names its label of the Talairach Daemon list, in the list's numbering: a tab
// follows a label whose last level (cell type or Brodmann area) is defined.
TEST(CBrainRegion, EveryAtlasAreaHasItsLabel) {
  CBrainRegion r;
  struct Area {
    int area;
    const char* text;
  } areas[] = {
      {2, "Right Cerebellum.Posterior Lobe.Inferior Semi-Lunar Lobule.Gray Matter.*"},
      {7, "*.*.Inferior Temporal Gyrus.*.*"},
      {13, "Right Cerebrum.Temporal Lobe.Inferior Temporal Gyrus.Gray Matter.Brodmann area 20\t"},
      {500, "Right Cerebrum.Sub-lobar.*.Gray Matter.Lateral Geniculum Body\t"},
      {700, "Right Cerebrum.Occipital Lobe.Middle Temporal Gyrus.Gray Matter.Brodmann area 19\t"},
      {1000, "Right Cerebrum.Parietal Lobe.Sub-Gyral.Gray Matter.Brodmann area 40\t"},
      {1103, "Inter-Hemispheric.*.Postcentral Gyrus.*.*"},
      {1104, "Left Cerebrum.Parietal Lobe.Paracentral Lobule.Gray Matter.Brodmann area 4\t"},
  };
  for (const Area& a : areas) EXPECT_EQ(r.getLabel4BrainArea(a.area), a.text) << a.area;

  // insert reports false for a text that is already there, so two codes with the same label fail.
  std::set<std::string> seen;
  int withTab = 0;
  for (int area = 0; area < CBrainRegion::kAreaCount; ++area) {
    const std::string text = r.getLabel4BrainArea(area).toUtf8();
    SCOPED_TRACE(area);
    // Ends the test on an empty text, because back() below needs at least one character.
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(seen.insert(text).second) << "a second area with " << text;
    const bool tab = text.back() == '\t';
    const std::string label = tab ? text.substr(0, text.size() - 1) : text;
    // Four dots separate the five levels, so a dot inside a level's name would fail here.
    EXPECT_EQ(std::count(label.begin(), label.end(), '.'), 4) << label;
    // Takes the text after the last dot. "Brodmann area 20" must come with a tab and "*" without
    // one.
    EXPECT_EQ(tab, label.substr(label.rfind('.') + 1) != "*") << label;
    withTab += tab;
  }
  // The check per label would accept one that lost both its tab and its last level; the total
  // catches that.
  EXPECT_EQ(withTab, 595);
}

TEST(CBrainRegion, SelectionPointersAreShared) {
  double x = 1, y = 2, z = 3;
  EXPECT_EQ(CBrainRegion::setMsiSelectXyzPtr(&x, &y, &z), 1);
  // Compares addresses, not values: the class keeps the caller's pointers, so the variables have
  // to outlive their use.
  EXPECT_EQ(CBrainRegion::m_dMsiSlt[1], &y);
  CBrainRegionqv q;
  EXPECT_EQ(q.pointManagerDialog, nullptr);
  double a = 0, b = 0, c = 0;
  // Called on one object, yet it replaces the pointers for the whole class, as the next two checks
  // show.
  q.showDlgBrainAreaPointManager(nullptr, &a, &b, &c);
  EXPECT_EQ(CBrainRegion::m_dMsiSlt[0], &a);
  EXPECT_EQ(CBrainRegion::m_dMsiSlt[2], &c);
  // The static array outlives this test, so it is emptied before a, b and c go out of scope.
  CBrainRegion::setMsiSelectXyzPtr(nullptr, nullptr, nullptr);
  CBrainRegion02Prcs p;
  EXPECT_EQ(p.getPointBrainRegion(1, 2, 3), 0);
}

TEST(CBrainRegion09File, CurrentVersionLoadsTheHandBuiltFile) {
  CBrainRegion09File r;
  holdOneLabel(r);
  ASSERT_EQ(loadBpt(r, bplFixture(20190917).b), 1);
  // The stored index is taken as it stands. It counted the empty slot, so it now lies one past the
  // two labels at 0 and 1.
  EXPECT_EQ(r.currentIndex, 2);
  ASSERT_EQ(r.pointLabels.GetSize(), 2);  // the empty slot is dropped, the old label is gone
  const ME_BRAIN_POINT_LABEL* a = at(r, 0);
  EXPECT_EQ(a->pointId, 7);
  EXPECT_EQ(a->region, 3);
  EXPECT_EQ(a->area, 8);
  EXPECT_EQ(a->x, 10.1);
  EXPECT_EQ(a->y, 10.2);
  EXPECT_EQ(a->z, 10.3);
  EXPECT_EQ(a->range, 10.4);
  EXPECT_EQ(a->extraValue[0], 71);
  EXPECT_EQ(a->extraValue[3], 74);
  // The file has no list row, so the constructor's value remains.
  EXPECT_EQ(a->listRow, -1);
  EXPECT_EQ(a->label, "Hg");
  EXPECT_EQ(at(r, 1)->region, 12);
  EXPECT_EQ(at(r, 1)->area, 1105);
  EXPECT_EQ(at(r, 1)->label, "Th");
}

TEST(CBrainRegion09File, StoreWritesTheCurrentVersionWithEmptySlots) {
  CBrainRegion09File r;
  ASSERT_EQ(loadBpt(r, bplFixture(20190917).b), 1);
  // Puts back the empty slot that the load dropped; the store then writes count 3 and a 0 flag in
  // the middle, byte for byte like the fixture.
  r.pointLabels.InsertAt(1, nullptr);
  EXPECT_EQ(storeBpt(r), bplFixture(20190917).b);
}

TEST(CBrainRegion09File, OlderVersionsLoadIntoAListThatHeldOthers) {
  struct Case {
    int version;
    int firstRegion, secondRegion;
  } cases[] = {{20190912, -1, -1}, {20190917, 3, 12}};
  for (const Case& c : cases) {
    CBrainRegion09File r;
    holdOneLabel(r);
    ASSERT_EQ(loadBpt(r, bplFixture(c.version).b), 1) << c.version;
    ASSERT_EQ(r.pointLabels.GetSize(), 2);
    // Version 20190912 has no region field, so its labels keep the default -1.
    EXPECT_EQ(at(r, 0)->region, c.firstRegion) << c.version;
    EXPECT_EQ(at(r, 1)->region, c.secondRegion) << c.version;
    EXPECT_EQ(at(r, 0)->area, 8) << c.version;
    // 93 comes from id 9 (9 * 10 + 3); finding it in the second record shows that reading stayed
    // in step through the first.
    EXPECT_EQ(at(r, 1)->extraValue[2], 93) << c.version;
    EXPECT_EQ(at(r, 1)->label, "Th") << c.version;
    // Saving always writes the current version.
    std::vector<BYTE> again = storeBpt(r);
    // The version follows the tag, which takes 34 bytes: a 4-byte string prefix and 15 characters
    // of 2 bytes each.
    EXPECT_EQ(std::vector<BYTE>(again.begin() + 34, again.begin() + 38), Bytes().i32(20190917).b);
  }
}

TEST(CBrainRegion09File, RejectedContentLeavesTheLabelsAsTheyWere) {
  // Differs from the real tag just in the case of its last letter, so the comparison has to be
  // case sensitive.
  Bytes wrongTag = bplFixture(20190917, u"BrainPointLabeL");
  // Lies between the two versions that load, so a test for a range of versions would wrongly
  // accept it.
  Bytes wrongVersion = bplFixture(20190916);
  for (const Bytes* b : {&wrongTag, &wrongVersion}) {
    testsupport::MessageBoxRecorder boxes;
    CBrainRegion09File r;
    holdOneLabel(r);
    EXPECT_EQ(loadBpt(r, b->b), 0);
    expectHoldsOneLabel(r);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), kFormatError);
  }
}

// The list is cleared before the slots are read; a file that ends early raises the archive's
// exception and the list holds the labels read before that point. Counts and flags are read as
// stored: a count past the file reads on to its end, a negative one reads no slot, a flag other
// than 0 starts a label.
TEST(CBrainRegion09File, AFileEndingEarlyThrowsWithTheLabelsReadBefore) {
  std::vector<BYTE> cut = bplFixture(20190917).b;
  // The text "Th" takes the last 4 bytes. With 3 of them gone the second record fails in its last
  // field, and the label is not added.
  cut.resize(cut.size() - 3);
  Bytes hugeCount;
  // A count of 2 to the 60th cannot be reserved up front; the slots have to be read one by one
  // until the data ends.
  hugeCount.str(u"BrainPointLabel").i32(20190917).i64(0).i64(int64_t(1) << 60).i32(1);
  labelBody(hugeCount, true, 4, 2, 6, 1.0, u"Fz");
  // The second slot is empty, and the flag of the third meets the end of the data, which throws.
  hugeCount.i32(0);
  Bytes badFlag;
  badFlag.str(u"BrainPointLabel").i32(20190917).i64(0).i64(2).i32(0).i32(2);
  labelBody(badFlag, true, 5, 1, 2, 3.0, u"Cz");
  Bytes negativeCount;
  // No slot is read, yet the load succeeds and the label held before is gone.
  negativeCount.str(u"BrainPointLabel").i32(20190917).i64(1).i64(-1);
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    bool throws;
    std::vector<std::string> labels;
  } cases[] = {
      {"cut in the second label", cut, true, {"Hg"}},
      {"count past the file", hugeCount.b, true, {"Fz"}},
      {"flag 2 starts a label", badFlag.b, false, {"Cz"}},
      {"negative count", negativeCount.b, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CBrainRegion09File r;
    holdOneLabel(r);
    if (c.throws)
      EXPECT_THROW(loadBpt(r, c.bytes), CArchiveException);
    else
      EXPECT_EQ(loadBpt(r, c.bytes), 1);
    std::vector<std::string> labels;
    for (INT_PTR i = 0; i < r.pointLabels.GetSize(); ++i) labels.push_back(at(r, static_cast<int>(i))->label.toUtf8());
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

// A record that cannot be created: the message, 0, and the list holds what was read before.
TEST(CBrainRegion09File, MemoryRunningOutKeepsTheLabelsReadBefore) {
  testsupport::MessageBoxRecorder boxes;
  CBrainRegion09File r;
  holdOneLabel(r);
  // Neither of the load's results, so a call that gave none would show.
  int result = -1;
  {
    // Fails an allocation of the record's size. The held label was created before this, and the
    // block ends before the checks that follow.
    testsupport::ThrowingAllocation fail(sizeof(ME_BRAIN_POINT_LABEL));
    result = loadBpt(r, bplFixture(20190917).b);
    ASSERT_TRUE(fail.happened());
  }
  EXPECT_EQ(result, 0);
  // The held label was cleared before the first record was attempted, and the current index 2 had
  // already been taken from the header.
  EXPECT_EQ(r.pointLabels.GetSize(), 0);
  EXPECT_EQ(r.currentIndex, 2);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), kFormatError);
}

TEST(CBrainRegion09File, AllEmptySlotsKeepTheStoredCurrentIndex) {
  Bytes b;
  // Current index 4, count 3, then three 0 flags; the index is past the slots and still kept.
  b.str(u"BrainPointLabel").i32(20190917).i64(4).i64(3).i32(0).i32(0).i32(0);
  CBrainRegion09File r;
  holdOneLabel(r);
  ASSERT_EQ(loadBpt(r, b.b), 1);
  EXPECT_EQ(r.pointLabels.GetSize(), 0);
  EXPECT_EQ(r.currentIndex, 4);
}

TEST(CBrainRegion09File, SaveAndOpenThroughTheFileDialogs) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript dialogs;
  testsupport::MessageBoxRecorder boxes;
  CBrainRegion09File src;
  ASSERT_EQ(loadBpt(src, bplFixture(20190917).b), 1);

  // A name without an extension is saved with .bpl added, as the read of labels.bpl below shows.
  dialogs.choose(dir.file("labels"));
  ASSERT_EQ(src.saveBrainPointLabel(), 1);
  const FileDialogRequest& save = dialogs.requests().back();
  EXPECT_FALSE(save.open);
  EXPECT_EQ(save.fileName, "BrainAreaLabel.bpl");
  EXPECT_EQ(save.filter, "Brain Area Label(*.bpl)|*.bpl|All Files(*.*)|*.*||");
  // Filter indices start at 1, so this selects the .bpl pair of the filter string.
  EXPECT_EQ(save.filterIndex, 1);
  EXPECT_TRUE(save.flags & OFN_OVERWRITEPROMPT);
  std::vector<BYTE> written = testsupport::readFileBytes(dir.path() + "/labels.bpl");
  // The stored list has no empty slot: current 2, two labels.
  CBrainRegion09File check;
  ASSERT_EQ(loadBpt(check, written), 1);
  EXPECT_EQ(storeBpt(check), written);

  // This name has an extension already, so nothing is added to it.
  dialogs.choose(dir.file("labels.bpl.old"));
  ASSERT_EQ(src.saveBrainPointLabel(), 1);
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/labels.bpl.old"), written);

  CBrainRegion09File dst;
  holdOneLabel(dst);
  dialogs.choose(dir.file("labels.bpl"));
  ASSERT_EQ(dst.openBrainPointLabel(), 1);
  const FileDialogRequest& open = dialogs.requests().back();
  EXPECT_TRUE(open.open);
  EXPECT_EQ(open.filter, "Brain Area Label(*.bpl)|*.bpl|All Files(*.*)|*.*||");
  EXPECT_EQ(open.filterIndex, 1);
  EXPECT_TRUE(open.flags & OFN_FILEMUSTEXIST);
  EXPECT_TRUE(open.flags & OFN_PATHMUSTEXIST);
  ASSERT_EQ(dst.pointLabels.GetSize(), 2);
  EXPECT_EQ(at(dst, 1)->label, "Th");
  EXPECT_EQ(boxes.count(), 0u);
}

// The open counts as done once the file is read: its rejection has its own message. A file that
// ends early raises the archive's exception to the open's caller, with the labels read before.
TEST(CBrainRegion09File, OpenOfARejectedFileReturnsOneAndACutOneThrows) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript dialogs;
  testsupport::MessageBoxRecorder boxes;
  testsupport::writeFileBytes(dir.path() + "/tag.bpl", bplFixture(20190917, u"FIDS3D").b);
  testsupport::writeFileBytes(dir.path() + "/version.bpl", bplFixture(20200101).b);
  std::vector<BYTE> cut = bplFixture(20190917).b;
  // Removes the 4 bytes of the last text and one byte of its prefix, so the string fails before
  // its characters are reached.
  cut.resize(cut.size() - 5);
  testsupport::writeFileBytes(dir.path() + "/cut.bpl", cut);
  for (const char* name : {"tag.bpl", "version.bpl"}) {
    // Starts the count again, so that the one message below belongs to this file.
    boxes.clear();
    CBrainRegion09File r;
    holdOneLabel(r);
    dialogs.choose(dir.file(name));
    // The 0 from reading the content is not passed on, so a caller cannot tell from the result
    // whether labels were loaded.
    EXPECT_EQ(r.openBrainPointLabel(), 1) << name;
    expectHoldsOneLabel(r);
    ASSERT_EQ(boxes.count(), 1u) << name;
    EXPECT_EQ(boxes.last(), kFormatError);
  }
  boxes.clear();
  CBrainRegion09File r;
  holdOneLabel(r);
  dialogs.choose(dir.file("cut.bpl"));
  EXPECT_THROW(r.openBrainPointLabel(), CArchiveException);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(r.pointLabels.GetSize(), 1);
  EXPECT_EQ(at(r, 0)->label, "Hg");
}

TEST(CBrainRegion09File, CancelledOrUnreadableFilesGiveZeroWithoutMessage) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript dialogs;
  testsupport::MessageBoxRecorder boxes;
  CBrainRegion09File r;
  // The same label has to survive the four failed calls below, which are checked together at the
  // end.
  holdOneLabel(r);
  dialogs.cancel();
  EXPECT_EQ(r.openBrainPointLabel(), 0);
  // The dialog succeeds but the file cannot be opened; the list must not be cleared before that is
  // known.
  dialogs.choose(dir.file("missing.bpl"));
  EXPECT_EQ(r.openBrainPointLabel(), 0);
  dialogs.cancel();
  EXPECT_EQ(r.saveBrainPointLabel(), 0);
  dialogs.choose(dir.file("no-such-folder/x.bpl"));
  EXPECT_EQ(r.saveBrainPointLabel(), 0);
  expectHoldsOneLabel(r);
  EXPECT_EQ(boxes.count(), 0u);
}
