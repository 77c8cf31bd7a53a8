/*
 * Checks how a set manages its list: adding, deleting, closing gaps, moving the current dipole and
 * reaching single dipoles by index. A set is an array of pointers with a slot count and a current
 * index, and a slot within the count may be null. Most tests start from setOf, whose numbers
 * identify the dipoles after slots have moved, and then compare numbers, total and current index.
 * The full-set test fills the array to its capacity to reach the refusal that every way of adding
 * must give.
 */
#include "source/dipole/DipoleFace.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A set of n dipoles numbered 1..n, whose latency is 10 x their number.
std::unique_ptr<CDipoleFaceqv> setOf(int n) {
  auto s = std::make_unique<CDipoleFaceqv>();
  for (int i = 0; i < n; ++i) {
    s->addDipoleF(static_cast<float>(i), 0, 0);
    s->dipoles[i]->number = i + 1;
    s->dipoles[i]->latency = 10.0 * (i + 1);
  }
  return s;
}

// An empty slot is listed as 0, which cannot be confused with a dipole because setOf numbers from
// 1.
std::vector<int> numbers(const CDipoleFace& s) {
  std::vector<int> out;
  for (int i = 0; i < s.totalDipoles; ++i) out.push_back(s.dipoles[i] ? s.dipoles[i]->number : 0);
  return out;
}

}  // namespace

TEST(DipoleFace, NewSetIsEmptyWithItsDefaults) {
  CDipoleFaceqv s;
  EXPECT_EQ(s.getTotalDipoles(), 0u);
  // An index of 0 does not mean that a dipole exists; only the null pointer on the next check
  // tells that the set is empty.
  EXPECT_EQ(s.getCurrentDipoleID(), 0);
  EXPECT_EQ(s.getCurrentDipole(), nullptr);
  EXPECT_EQ(s.fileInfo, "non");
  EXPECT_EQ(s.listTitle, "Dipole Manager");
  EXPECT_EQ(s.mergeRadius, 15.0f);
  EXPECT_EQ(s.volumeDimensions[0], 128);
  EXPECT_EQ(s.voxelSpacing[2], 3.0);
  EXPECT_EQ(s.show2DOverlap, 1);
  EXPECT_EQ(s.headSphere.radius, 0.0);
}

TEST(DipoleFace, AddingAppendsAndMakesCurrent) {
  CDipoleFaceqv s;
  // Despite its name, this sets the position that addDipole gives to a new dipole.
  s.setAllDipoleRange(1, 2, 3);
  // Adding returns the new total, and 0 means refused. The current index is one less than the
  // total returned.
  EXPECT_EQ(s.addDipole(), 1);
  EXPECT_EQ(s.dipoles[0]->position[2], 3.0);
  EXPECT_EQ(s.addDipoleF(4, 5, 6), 2);
  EXPECT_EQ(s.getCurrentDipoleID(), 1);
  EXPECT_EQ(s.getCurrentDipole()->position[0], 4.0);
  // The moment vector is split into length and direction: sqrt(0 + 9 + 16) = 5, and (0, 3, 4) / 5
  // = (0, 0.6, 0.8).
  const double pos[3] = {7, 8, 9}, moment[3] = {0, 3, 4};
  EXPECT_EQ(s.addDipolePME(pos, moment, 0.7), 3);
  const CDipolesqv* d = s.getCurrentDipole();
  EXPECT_EQ(d->moment, 5.0);
  EXPECT_DOUBLE_EQ(d->orientation[1], 0.6);
  EXPECT_DOUBLE_EQ(d->orientation[2], 0.8);
  EXPECT_EQ(d->fitError, 0.7);
  EXPECT_EQ(s.addDipolePME(nullptr, moment, 0), 0);
  EXPECT_EQ(s.addDipolex(nullptr), 0);
  // A zero moment has no direction: the orientation stays finite.
  const double zero[3] = {0, 0, 0};
  EXPECT_EQ(s.addDipolePME(pos, zero, 0), 4);
  EXPECT_TRUE(std::isfinite(s.getCurrentDipole()->orientation[0]));
  // A copy takes the fit fields, not the source's selection.
  CDipolesqv source;
  source.label = "S";
  source.selected = true;
  EXPECT_EQ(s.addDipolex(&source), 5);
  EXPECT_EQ(s.getCurrentDipole()->label, "S");
  EXPECT_FALSE(s.getCurrentDipole()->selected);
  EXPECT_NE(s.getCurrentDipole(), &source);
}

TEST(DipoleFace, FullSetRefusesTheNextDipole) {
  testsupport::MessageBoxRecorder boxes;
  auto s = std::make_unique<CDipoleFaceqv>();
  for (int i = 0; i < CDipoleFace::kMaxDipoles; ++i) ASSERT_EQ(s->addDipole(), i + 1);
  EXPECT_EQ(boxes.count(), 0u);
  const double pos[3] = {0, 0, 0};
  CDipolesqv source;
  for (int which = 0; which < 4; ++which) {
    // Cleared for each way of adding, so the message found afterwards must come from that call.
    boxes.clear();
    const int r = which == 0 ? s->addDipole() : which == 1 ? s->addDipoleF(1, 1, 1)
                : which == 2 ? s->addDipolePME(pos, pos, 0) : s->addDipolex(&source);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(boxes.last(), "No more dipole space");
    EXPECT_EQ(s->getTotalDipoles(), 30000u);
  }
}

// The current index is a slot number and does not follow its dipole. Deleting the first of three
// with index 1 current leaves 1, which now holds number 3 instead of number 2. It is lowered only
// when it would lie past the end, as when 2 becomes 1.
TEST(DipoleFace, DeletingKeepsOrderAndCurrent) {
  struct Case {
    const char* name;
    int current;
    int index;  // -2: deleteCurrentDipole
    int closeGap;
    std::vector<int> numbers;
    int total;
    int currentAfter;
  } cases[] = {
      {"delete the current last", 2, -2, 1, {1, 2}, 2, 1},
      {"delete the first with the last current", 2, 0, 1, {2, 3}, 2, 1},
      {"delete the first with the second current", 1, 0, 1, {2, 3}, 2, 1},
      {"an index past the end is clamped, and a gap stays", 0, 5, 0, {1, 2, 0}, 3, 0},
      {"a negative index is clamped", 0, -7, 1, {2, 3}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = setOf(3);
    s->currentDipole = c.current;
    if (c.index == -2)
      s->deleteCurrentDipole();
    else
      s->deleteDipole(c.index, c.closeGap);
    EXPECT_EQ(numbers(*s), c.numbers);
    EXPECT_EQ(s->totalDipoles, c.total);
    EXPECT_EQ(s->currentDipole, c.currentAfter);
    // Slots past the total must be null, so no pointer to a deleted or moved dipole stays behind.
    for (int i = s->totalDipoles; i < 3; ++i) EXPECT_EQ(s->dipoles[i], nullptr);
  }
  CDipoleFaceqv empty;
  // Deleting from an empty set counts as success.
  EXPECT_EQ(empty.deleteCurrentDipole(), 1);
  EXPECT_EQ(empty.deleteDipole(0, 1), 1);
}

TEST(DipoleFace, GapsAreClosedByReorderAndResort) {
  auto s = setOf(4);
  s->deleteDipole(1, 0);
  s->deleteDipole(3, 0);
  // Slots 0 and 2 hold numbers 1 and 3 and the total is still 4. Closing the gaps leaves two
  // slots, so the current index 3 has to drop to 1.
  s->currentDipole = 3;
  s->reSortDipoles();
  EXPECT_EQ(numbers(*s), (std::vector<int>{1, 3}));
  EXPECT_EQ(s->currentDipole, 1);
  EXPECT_EQ(s->dipoles[2], nullptr);
  EXPECT_EQ(s->dipoles[3], nullptr);
  // Reordering renumbers the dipoles from 1, unlike the re-sort above. The latency of 30 shows
  // that the second one is still the former number 3.
  s->reOrderDipoles();
  EXPECT_EQ(numbers(*s), (std::vector<int>{1, 2}));
  EXPECT_EQ(s->dipoles[1]->latency, 30.0);

  CDipoleFaceqv empty;
  empty.reOrderDipoles();
  // An empty set can have a current index of -1 or 0, depending on the last operation, so neither
  // value alone may be taken as a sign of an empty list.
  EXPECT_EQ(empty.currentDipole, -1);
  empty.reSortDipoles();
  EXPECT_EQ(empty.currentDipole, 0);
  empty.addDipole();
  empty.cleanDipoles();
  EXPECT_EQ(empty.totalDipoles, 0);
  EXPECT_EQ(empty.currentDipole, -1);
  EXPECT_EQ(empty.dipoles[0], nullptr);
}

TEST(DipoleFace, CurrentDipoleNavigation) {
  testsupport::MessageBoxRecorder boxes;
  auto s = setOf(3);
  EXPECT_EQ(s->setCurrentDipole(-5), 1);
  EXPECT_EQ(s->currentDipole, 0);
  // Stepping wraps at both ends and moves the current dipole: back from slot 0 gives slot 2, and
  // the next step forward returns to slot 0.
  EXPECT_EQ(s->getPreviousDipole(), s->dipoles[2]);
  EXPECT_EQ(s->getNextDipole(), s->dipoles[0]);
  EXPECT_EQ(s->setCurrentDipole(1000), 1);
  EXPECT_EQ(s->currentDipole, 2);
  EXPECT_EQ(s->getNextDipole(), s->dipoles[0]);
  EXPECT_EQ(boxes.count(), 0u);

  CDipoleFaceqv empty;
  EXPECT_EQ(empty.setCurrentDipole(0), 0);
  EXPECT_EQ(empty.getNextDipole(), nullptr);
  EXPECT_EQ(empty.getPreviousDipole(), nullptr);
  // Each of the three calls on the empty set shows its own message, while clamping an index in a
  // filled set shows none.
  ASSERT_EQ(boxes.count(), 3u);
  for (const CString& t : boxes.texts()) EXPECT_EQ(t, "No dipole available");
}

TEST(DipoleFace, PerDipoleAccess) {
  auto s = setOf(3);
  s->currentDipole = 1;
  // Index -1 stands for the current dipole, here slot 1. An index past the end gives null and is
  // not clamped as deleteDipole does.
  EXPECT_EQ(s->getDipole(-1), s->dipoles[1]);
  EXPECT_EQ(s->getDipole(3), nullptr);
  double x = 9, y = 9, z = 9;
  EXPECT_EQ(s->getDipoleLocation(7, x, y, z), 0);
  // A failed read overwrites the outputs with 0, so the caller's earlier 9 does not survive.
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(s->setDipoleLocation(2, 1.5f, 2.5f, 3.5f), 1);
  EXPECT_EQ(s->getDipoleLocation(2, x, y, z), 1);
  EXPECT_EQ(z, 3.5);
  EXPECT_EQ(s->setDipoleOrientation(-1, 0, 1, 0), 1);
  float fx, fy, fz;
  EXPECT_EQ(s->getDipoleOrientation(1, fx, fy, fz), 1);
  EXPECT_EQ(fy, 1.0f);
  // setOf never sets this length; 30 is what a new dipole starts with.
  EXPECT_EQ(s->getDipoleOrientationLength(0), 30.0);
  EXPECT_EQ(s->getDipoleOrientationLength(9), 0.0);
  s->setDipoleName(0, CString("N"));
  EXPECT_EQ(s->dipoles[0]->label, "N");
  // White has 255 in each channel, and the stored colour is scaled to the range 0 to 1.
  s->setDipoleColor(0, 0x00FFFFFF);
  EXPECT_EQ(s->dipoles[0]->colourRGB[1], 1.0f);
  // Returns 1 even though there is no slot 9, so the result does not tell whether a colour was
  // set. setDipoleSelection below does return 0 for a missing slot.
  EXPECT_EQ(s->setDipoleColor(9, 0), 1);
  s->setDipoleListItemID(2, 4);
  EXPECT_EQ(s->getDipoleListItemID(2), 4);
  EXPECT_EQ(s->getDipoleListItemID(5), -1);
  EXPECT_EQ(s->setDipoleSelection(3, true), 0);
  EXPECT_EQ(s->setDipoleSelection(2, true), 1);
  EXPECT_TRUE(s->dipoles[2]->selected);
  s->currentDipole = -1;
  // Slot 2 still holds 4, but with no current dipole the lookup gives -1 for any valid slot as
  // well.
  EXPECT_EQ(s->getDipoleListItemID(2), -1);
}

TEST(DipoleFace, WholeSetRangeAndBackups) {
  CDipoleFaceqv s;
  EXPECT_EQ(s.getMaxDipoleRange(), 0.0f);
  s.addDipoleF(10, -250, 3);
  s.addDipoleF(40, 5, 90);
  // The range is the largest absolute coordinate of all dipoles, so -250 counts as 250.
  EXPECT_EQ(s.getMaxDipoleRange(), 250.0f);
  s.deleteDipole(0, 0);  // a gap is skipped
  EXPECT_EQ(s.getMaxDipoleRange(), 90.0f);
  s.backupLocationRotationRaw();
  // The backup copies the position into the raw sphere's centre, and its radius reads 1
  // afterwards, where a new dipole has 0.
  EXPECT_EQ(s.dipoles[1]->rawPosition.radius, 1.0);
  EXPECT_EQ(s.dipoles[1]->rawPosition.centreZ, 90.0);
}
