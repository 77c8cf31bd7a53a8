/*
 * Checks the coefficient manager: taking over sets, look-up by name and type, copying, and its
 * archive record. Tests of replacement or refusal first fill a manager with two known sets and
 * distinctive header values, run one operation, and then look for a full replacement or no change
 * at all. Running out of memory is produced by swapping the manager's s_newSet hook for the length
 * of a scope. The record tests compare hand-built bytes with a manager filled to match, so reading
 * and writing are checked separately before the round trip covers every slot.
 */
#include "dataset/coefficients/CoefficientManager.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "dataset/coefficients/tests/CoefficientBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using coeftest::Bytes;
using coeftest::setRecord;

namespace {

constexpr uint32_t kG0AR = 0x47304152;
constexpr uint32_t kG1BR = 0x47314252;
constexpr uint32_t kG2AR = 0x47324152;
constexpr uint32_t kG3OI = 0x47334F49;

// Allocates with plain new, not through s_newSet, so a FailingAllocation in force does not affect
// it. The caller must hand the result to a manager, which then deletes it.
CCoefficientDataqv* makeSet(const char* name, unsigned int type, int number = 1, double first = 1.0) {
  auto* s = new CCoefficientDataqv;
  s->m_sensorName = name;
  s->m_coefType = type;
  s->m_nCoef = number;
  s->m_refName[0] = "BG1";
  s->m_coef[0] = first;
  return s;
}

// The set stays owned by the manager, so the pointer is good only until the sets are cleaned or
// replaced. The index must lie within the array.
CCoefficientDataqv* setAt(CCoefficientManager& m, INT_PTR i) {
  return static_cast<CCoefficientDataqv*>(m.getCoefficientsData()->GetAt(i));
}

// A null entry appears as "(null)", so one that is wrongly kept or dropped changes the list.
std::vector<std::string> names(CCoefficientManager& m) {
  std::vector<std::string> out;
  for (void* p : *m.getCoefficientsData()) {
    out.push_back(p ? static_cast<CCoefficientDataqv*>(p)->m_sensorName.toUtf8() : "(null)");
  }
  return out;
}

// A manager that already holds two sets and header values of its own.
void fillHeld(CCoefficientManagerqv& m) {
  m.cleanData();
  m.m_sets.Add(makeSet("HELD0", kG3OI, 2, 90.0));
  m.m_sets.Add(makeSet("HELD1", kG3OI, 4, 91.0));
  // Set after cleanData, which zeroes both header values. 77 does not match the two sets, so a
  // header recomputed from the array would give 2 and be noticed.
  m.m_nSets = 77;
  m.m_currentIndex = 66;
}

void expectHeld(CCoefficientManagerqv& m) {
  EXPECT_EQ(names(m), (std::vector<std::string>{"HELD0", "HELD1"}));
  EXPECT_EQ(m.m_nSets, 77);
  EXPECT_EQ(m.m_currentIndex, 66);
  ASSERT_EQ(m.m_sets.GetSize(), 2);
  EXPECT_EQ(setAt(m, 1)->m_coef[0], 91.0);
}

// Allocation of sets fails after `allow` successes while alive.
class FailingAllocation {
 public:
  explicit FailingAllocation(int allow) : m_previous(CCoefficientManager::s_newSet) {
    s_allow = allow;
    // The hook is a plain function pointer, so the lambda can capture nothing and the counter has
    // to be static. With allow 1, the first call sees 1 and makes a set; the second sees 0 and
    // returns null.
    CCoefficientManager::s_newSet = [] { return s_allow-- > 0 ? new CCoefficientDataqv : nullptr; };
  }
  ~FailingAllocation() { CCoefficientManager::s_newSet = m_previous; }
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;

 private:
  // Shared by all instances: constructing a second one while the first is alive restarts the count
  // for both, so do not nest them.
  static inline int s_allow = 0;
  CCoefficientDataqv* (*m_previous)();
};

}  // namespace

TEST(CCoefficientManager, AddTakesOverTheBlockInOrderAndResetsTheHeader) {
  CCoefficientManagerqv m;
  fillHeld(m);
  auto* block = new CCoefficientDataqv[3];
  block[0].m_sensorName = "MLC11";
  block[1].m_sensorName = "MLC12";
  block[2].m_sensorName = "MLC13";
  block[2].m_nCoef = 2;
  block[2].m_refName[1] = "G12";
  block[2].m_coef[1] = -0.5;
  EXPECT_EQ(m.addCoefficientsData(3, block), 1);  // the manager releases the block
  EXPECT_EQ(names(m), (std::vector<std::string>{"MLC11", "MLC12", "MLC13"}));
  EXPECT_EQ(m.m_nSets, 3);
  EXPECT_EQ(m.m_currentIndex, 0);
  // The block has been released by now, so these values come from the manager's own copies.
  EXPECT_EQ(setAt(m, 2)->m_refName[1], CString("G12"));
  EXPECT_EQ(setAt(m, 2)->m_coef[1], -0.5);

  // A null block brings no sets whatever the count says: the three held sets are dropped, m_nSets
  // becomes 0 rather than 5, and the call still succeeds.
  m.m_currentIndex = 4;
  EXPECT_EQ(m.addCoefficientsData(5, nullptr), 1);
  EXPECT_EQ(m.m_sets.GetSize(), 0);
  EXPECT_EQ(m.m_nSets, 0);
  EXPECT_EQ(m.m_currentIndex, 0);
}

TEST(CCoefficientManager, AddThatRunsOutOfMemoryReportsFailureAndKeepsTheSets) {
  CCoefficientManagerqv m;
  fillHeld(m);
  // The first copy succeeds and the second fails, so a copy already made must be discarded without
  // touching the held sets.
  FailingAllocation failing(1);
  EXPECT_EQ(m.addCoefficientsData(2, new CCoefficientDataqv[2]), 0);
  expectHeld(m);
}

TEST(CCoefficientManager, CleanDeletesEverySetAndZeroesTheHeader) {
  CCoefficientManagerqv m;
  fillHeld(m);
  m.m_sets.Add(nullptr);
  EXPECT_EQ(m.cleanData(), 1);
  EXPECT_EQ(m.m_sets.GetSize(), 0);
  EXPECT_EQ(m.m_nSets, 0);
  EXPECT_EQ(m.m_currentIndex, 0);
}

TEST(CCoefficientManager, LookUpPrefersTheExactNameThenASuffixedNameThenAnyContainingName) {
  CCoefficientManagerqv m;
  m.m_sets.Add(makeSet("MLC111-1609", kG1BR));  // 0: contains MLC11, but is another sensor
  m.m_sets.Add(nullptr);                        // 1
  m.m_sets.Add(makeSet("MLC11-1609", kG1BR));   // 2
  m.m_sets.Add(makeSet("MLC11-1609", kG2AR));   // 3
  m.m_sets.Add(makeSet("MLC11", kG2AR));        // 4
  m.m_sets.Add(makeSet("MLC11-1609", 0));       // 5
  m.m_sets.Add(makeSet("XMRC21", kG1BR));       // 6
  m.m_sets.Add(makeSet("MRC21-2001", kG0AR));   // 7
  m.m_sets.Add(makeSet("YMRC21", kG1BR));       // 8
  struct Case {
    const char* name;
    int order;
    bool real;
    bool adaptive;
    int expected;  // index into the array, -1 for none
  };
  // Only sets of the wanted type compete by name. For "MLC11" at order 1, sets 0 and 2 have type
  // G1BR, and 2 wins because a separator follows the name there, while in 0 another digit does.
  // "MRC21" at order 1 gives 6, because the suffixed name, set 7, has type G0AR.
  const Case cases[] = {
      {"MLC11", 1, true, false, 2},       // the suffixed name beats the earlier containing one
      {"MLC11-1609", 1, true, false, 2},  // exact
      {"MLC11", 2, true, true, 4},        // exact beats the earlier suffixed name
      {"MLC1", 1, true, false, 0},        // only containing names: the first in the array
      {"RC21", 1, true, false, 6},        // two sets contain it: the first
      {"MRC21", 1, true, false, 6},
      {"MRC21", 0, true, true, 7},
      {"MLC11", 0, true, false, 5},  // order 0 without adaptive balancing is type 0
      {"MLC11", 7, true, true, 5},   // so is an order that does not exist
      {"MLC11", 3, false, false, -1},
      {"MZC01", 1, true, false, -1},
      {"", 1, true, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " order " << c.order << " real " << c.real << " adaptive "
                                    << c.adaptive);
    CCoefficientDataqv* found = m.getSensorCoefRecord(c.name, c.order, c.real, c.adaptive);
    // Compares addresses: the result must be the array's own set, not a copy. The null at index 1
    // counts in the expected indices.
    EXPECT_EQ(found, c.expected < 0 ? nullptr : setAt(m, c.expected));
  }
}

TEST(CCoefficientManager, AssignmentCopiesEveryNonNullSetAndSurvivesSelfAssignment) {
  CCoefficientManagerqv source;
  source.m_sets.Add(makeSet("MLC11", kG1BR, 1, 0.25));
  source.m_sets.Add(nullptr);
  source.m_sets.Add(makeSet("MLC12", kG2AR, 1, 0.75));
  // Counts the null entry too. Assignment must carry this value over as it is, although the target
  // ends up with two sets.
  source.m_nSets = 3;
  source.m_currentIndex = 9;

  CCoefficientManagerqv target;
  fillHeld(target);
  target = source;
  EXPECT_EQ(names(target), (std::vector<std::string>{"MLC11", "MLC12"}));
  EXPECT_EQ(target.m_nSets, 3);
  EXPECT_EQ(target.m_currentIndex, 9);
  EXPECT_NE(setAt(target, 0), setAt(source, 0));
  EXPECT_EQ(setAt(target, 1)->m_coef[0], 0.75);
  setAt(source, 0)->m_coef[0] = 5;
  EXPECT_EQ(setAt(target, 0)->m_coef[0], 0.25);

  // For self-assignment the copies must be made before the held sets are deleted, or they would be
  // taken from freed memory.
  CCoefficientManagerqv& alias = target;
  target = alias;
  EXPECT_EQ(names(target), (std::vector<std::string>{"MLC11", "MLC12"}));
  EXPECT_EQ(setAt(target, 1)->m_coef[0], 0.75);

  const CCoefficientManagerqv constructed(source);
  EXPECT_EQ(names(const_cast<CCoefficientManagerqv&>(constructed)), (std::vector<std::string>{"MLC11", "MLC12"}));
  EXPECT_EQ(constructed.m_currentIndex, 9);
}

TEST(CCoefficientManager, AssignmentThatRunsOutOfMemoryKeepsTheTarget) {
  CCoefficientManagerqv source;
  source.m_sets.Add(makeSet("MLC11", kG1BR));
  source.m_sets.Add(makeSet("MLC12", kG1BR));
  CCoefficientManagerqv target;
  fillHeld(target);
  testsupport::MessageBoxRecorder boxes;
  {
    // The first copy succeeds and the second fails. The inner scope puts normal allocation back
    // before the checks.
    FailingAllocation failing(1);
    target = source;
  }
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Is memory enough?!")});
  expectHeld(target);
}

namespace {

// Header 3 and 5, three entries of which the middle one is null.
Bytes managerFixture() {
  // After the tag and version come m_nSets, m_currentIndex and the number of entries, so the two
  // 3s are separate fields. Each entry starts with a flag: 1 is followed by a set record, 0 stands
  // for a null and has nothing after it.
  Bytes b;
  b.str("SENSORCOEFFICIENTQV").i32(20080104).i32(3).i32(5).i32(3);
  b.i32(1).append(setRecord("MLC11-1609", kG1BR, 2, {{0, "BG1", 0.5}, {1, "G11", -2.5}}));
  b.i32(0);
  b.i32(1).append(setRecord("MRC21-1609", kG2AR, 1, {{0, "P12", 4.0}, {49, "Q23", 8.0}}));
  return b;
}

// Must match managerFixture value for value, because the writing test compares whole byte strings.
// makeSet puts BG1 in slot 0, which suits the first set; the second replaces it with P12.
void fillLikeFixture(CCoefficientManagerqv& m) {
  CCoefficientDataqv* a = makeSet("MLC11-1609", kG1BR, 2, 0.5);
  a->m_refName[1] = "G11";
  a->m_coef[1] = -2.5;
  CCoefficientDataqv* b = makeSet("MRC21-1609", kG2AR, 1, 4.0);
  b->m_refName[0] = "P12";
  b->m_refName[49] = "Q23";
  b->m_coef[49] = 8.0;
  m.m_sets.Add(a);
  m.m_sets.Add(nullptr);
  m.m_sets.Add(b);
  m.m_nSets = 3;
  m.m_currentIndex = 5;
}

int load(CCoefficientManagerqv& m, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return coeftest::loadWith(bytes, [&](CArchive& ar) { return m.serialize(ar); }, remaining);
}

}  // namespace

TEST(CCoefficientManager, RecordReadsHandBuiltBytesLeavingNullEntriesOut) {
  testsupport::MessageBoxRecorder boxes;
  CCoefficientManagerqv m;
  fillHeld(m);
  ULONGLONG remaining = 1;
  ASSERT_EQ(load(m, managerFixture().b, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(names(m), (std::vector<std::string>{"MLC11-1609", "MRC21-1609"}));
  EXPECT_EQ(m.m_nSets, 3);  // still counts the null entry
  EXPECT_EQ(m.m_currentIndex, 5);
  CCoefficientDataqv* a = setAt(m, 0);
  EXPECT_EQ(a->m_coefType, kG1BR);
  EXPECT_EQ(a->m_nCoef, 2);
  EXPECT_EQ(a->m_refName[1], CString("G11"));
  EXPECT_EQ(a->m_coef[1], -2.5);
  // Index 1 is the third entry of the record, since the null between the two sets was left out.
  CCoefficientDataqv* b = setAt(m, 1);
  EXPECT_EQ(b->m_coefType, kG2AR);
  EXPECT_EQ(b->m_refName[0], CString("P12"));
  EXPECT_EQ(b->m_refName[49], CString("Q23"));
  EXPECT_EQ(b->m_coef[49], 8.0);
  // Order 2, real and adaptive, is G2AR, and "MRC21-1609" matches "MRC21" by its suffix.
  EXPECT_EQ(m.getSensorCoefRecord("MRC21", 2, true, true), b);
}

TEST(CCoefficientManager, RecordWritesTheHandBuiltBytes) {
  CCoefficientManagerqv m;
  fillLikeFixture(m);
  int result = 0;
  const std::vector<BYTE> bytes = coeftest::storeWith([&](CArchive& ar) { return m.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  // Writing keeps the null as a 0 flag and counts it among the entries, while reading drops it, so
  // this record read and written again would not give the same bytes.
  EXPECT_EQ(bytes, managerFixture().b);
}

TEST(CCoefficientManager, RefusedRecordsKeepTheHeldSets) {
  struct Case {
    const char* what;
    Bytes bytes;
    int result;
    std::vector<CString> messages;
    int allowSets;  // allocations that succeed, -1 for all
  };
  const Bytes entries = Bytes().i32(1).append(setRecord("MLC11", kG1BR, 1, {{0, "BG1", 3.5}}));
  auto header = [](const char* tag, int version, int count) {
    return Bytes().str(tag).i32(version).i32(1).i32(0).i32(count);
  };
  const CString notDataset("The opened file is not Dataset information file or corrupted!");
  const CString wrongSet("Wrong coefficient file format!!?");
  // Both bad counts must be refused with a message: an archive exception from reading past the end
  // would fail the test. In the cases with a bad second set or no memory for it, the first set has
  // already been read and must be dropped. When a set refuses its record, only the set's own
  // message appears; the manager adds none.
  const Case cases[] = {
      {"another tag", header("SENSORCOEFFICIENTQW", 20080104, 1).append(entries), 0, {notDataset}, -1},
      {"an older version", header("SENSORCOEFFICIENTQV", 20080103, 1).append(entries), 0,
       {CString("Wrong file format!!?")}, -1},
      {"a newer version", header("SENSORCOEFFICIENTQV", 20190101, 1).append(entries), 0,
       {CString("Wrong file format!!?")}, -1},
      {"a negative count", header("SENSORCOEFFICIENTQV", 20080104, -1).append(entries), 0, {notDataset}, -1},
      {"a count the file cannot hold", header("SENSORCOEFFICIENTQV", 20080104, 1000000).append(entries), 0,
       {notDataset}, -1},
      {"a set with another tag",
       header("SENSORCOEFFICIENTQV", 20080104, 2).append(entries).i32(1).str("DATASETINFX").i32(20080104), 0,
       {wrongSet}, -1},
      {"a set with 60 coefficients",
       header("SENSORCOEFFICIENTQV", 20080104, 1).i32(1).append(setRecord("MLC11", kG1BR, 60, {})), 0,
       {wrongSet}, -1},
      {"no memory for the second set", header("SENSORCOEFFICIENTQV", 20080104, 2).append(entries).append(entries),
       0, {CString("Is memory enough?!")}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CCoefficientManagerqv m;
    fillHeld(m);
    int result = -1;
    if (c.allowSets >= 0) {
      FailingAllocation failing(c.allowSets);
      result = load(m, c.bytes.b);
    } else {
      result = load(m, c.bytes.b);
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(boxes.texts(), c.messages);
    expectHeld(m);
  }
}

TEST(CCoefficientManager, RecordCutShortThrowsAndKeepsTheHeldSets) {
  std::vector<BYTE> bytes = managerFixture().b;
  // The first set and the null entry have been read in full by then, yet nothing of them may show
  // in the manager.
  bytes.resize(bytes.size() - 20);  // inside the last set's slots
  CCoefficientManagerqv m;
  fillHeld(m);
  EXPECT_THROW(load(m, bytes), CArchiveException);
  expectHeld(m);
}

TEST(CCoefficientManager, RoundTripKeepsEverySlotOfEverySet) {
  CCoefficientManagerqv written;
  written.m_nSets = 2;
  written.m_currentIndex = 0;
  for (int k = 0; k < 2; ++k) {
    CCoefficientDataqv* s = makeSet(k ? "MRF44" : "MLT11", k ? kG3OI : kG1BR, 50);
    for (int i = 0; i < CCoefficientData::kSlotCount; ++i) {
      s->m_refName[i].Format("R%d_%d", k, i);
      // Each value names its place: slot 3 holds 3.125 in the first set and 103.125 in the second,
      // so exchanged slots or sets are caught.
      s->m_coef[i] = k * 100 + i + 0.125;
    }
    written.m_sets.Add(s);
  }
  const std::vector<BYTE> bytes = coeftest::storeWith([&](CArchive& ar) { return written.serialize(ar); });
  CCoefficientManagerqv read;
  ASSERT_EQ(load(read, bytes), 1);
  ASSERT_EQ(read.m_sets.GetSize(), 2);
  for (int k = 0; k < 2; ++k) {
    const CCoefficientDataqv* a = setAt(written, k);
    const CCoefficientDataqv* b = setAt(read, k);
    EXPECT_EQ(b->m_sensorName, a->m_sensorName);
    EXPECT_EQ(b->m_coefType, a->m_coefType);
    for (int i = 0; i < CCoefficientData::kSlotCount; ++i) {
      EXPECT_EQ(b->m_refName[i], a->m_refName[i]);
      EXPECT_EQ(b->m_coef[i], a->m_coef[i]);
    }
  }
}
