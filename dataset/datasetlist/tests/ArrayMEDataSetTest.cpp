// Tests of the document's dataset list and its archive "ARRAYMEGDATASETQV".
#include "dataset/datasetlist/ArrayMEDataSet.h"

#include "afx/Archive.h"
#include "afxui/Document.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

// The same text is expected for a wrong tag and for a wrong version, so a test cannot tell the two
// apart by the message.
const char* const kNotList = "The opened file is not array for MEG dataset file or corrupted!";

// The dataset is made on the heap because the list it is added to owns it and deletes it.
CMEGDataqv* named(const char* name) {
  auto* d = new CMEGDataqv();
  d->setSessionName(name);
  return d;
}

// A list of datasets named A, B, C, ...
void fill(CArrayMEDataSetqv& list, int count) {
  // count must not exceed five, the number of names here. Each call starts again at "A", whatever
  // the list already holds.
  const char* names[] = {"A", "B", "C", "D", "E"};
  for (int i = 0; i < count; ++i) list.addNewData(named(names[i]));
}

CString nameAt(const CArrayMEDataSet& list, int index) {
  const CMEGDataqv* d = list.getSessionData(index);
  return d ? d->getSessionName() : CString("<none>");
}

std::vector<CString> names(const CArrayMEDataSet& list) {
  std::vector<CString> out;
  // The array is read directly, without clamping, so null entries show up as "<null>" and the
  // result has one name per entry.
  for (void* p : list.m_arrDataset)
    out.push_back(p ? static_cast<CMEGDataqv*>(p)->getSessionName() : CString("<null>"));
  return out;
}

// The dataset archive of a dataset named `name`, from the dataset's own writer.
std::vector<BYTE> datasetBytes(const char* name) {
  CMEGDataqv d;
  d.setSessionName(name);
  // Taking the bytes from the dataset's own writer keeps the list fixtures independent of the
  // dataset's layout.
  return storeWith([&](CArchive& ar) { return d.serializeqv(ar); });
}

// Tag and version open the archive. The tests append the rest: the current index, the entry count,
// then for each entry a flag, 1 followed by the dataset's bytes or 0 for a null entry.
Bytes header() { return Bytes().str("ARRAYMEGDATASETQV").i32(20160909); }

int load(CArrayMEDataSetqv& list, const Bytes& bytes, CDocument* doc = nullptr, ULONGLONG* left = nullptr) {
  // The optional left receives the number of bytes not consumed; 0 shows that the reader stopped
  // exactly at the end of the fixture.
  return loadWith(bytes.b, [&](CArchive& ar) { return list.serialize(ar, doc); }, left);
}
std::vector<BYTE> store(CArrayMEDataSetqv& list, CDocument* doc = nullptr, int* result = nullptr) {
  return storeWith([&](CArchive& ar) { return list.serialize(ar, doc); }, result);
}

// ---- The list -------------------------------------------------------------------------------

TEST(CArrayMEDataSet, ANewListIsEmpty) {
  CArrayMEDataSetqv list;
  EXPECT_EQ(list.getTotalDataset(), 0);
  EXPECT_EQ(list.getCurrentID(), 0);
  EXPECT_EQ(list.getSessionData(-1), nullptr);
  EXPECT_EQ(list.getSessionData(0), nullptr);
  // With nothing to select, the call reports 0 and the index keeps its initial 0 instead of taking
  // the 3.
  EXPECT_EQ(list.setCurrentSession(3), 0);
  EXPECT_EQ(list.getCurrentID(), 0);
  EXPECT_EQ(list._deleteSessionData(0), 0);
  EXPECT_EQ(list.m_pDlgReSampling, nullptr);
}

TEST(CArrayMEDataSet, IndicesAreClampedIntoTheList) {
  CArrayMEDataSetqv list;
  fill(list, 3);
  ASSERT_EQ(list.setCurrentSession(1), 1);
  struct Case {
    int index;
    const char* name;
  } gets[] = {{-1, "B"}, {0, "A"}, {2, "C"}, {7, "C"}, {-4, "A"}};
  // Only -1 stands for the current dataset; other negative values clamp to the first entry. With
  // three entries, 7 becomes 2 and gives "C", while -4 becomes 0 and gives "A".
  for (const Case& c : gets) EXPECT_EQ(nameAt(list, c.index), CString(c.name)) << c.index;
  struct SetCase {
    int index;
    int stored;
  } sets[] = {{-2, 0}, {9, 2}, {1, 1}, {-1, 0}};
  // For the setter -1 has no special meaning. The last case starts from current index 1 and must
  // end at 0, which shows that -1 is clamped and not read as "keep the current one".
  for (const SetCase& c : sets) {
    EXPECT_EQ(list.setCurrentSession(c.index), 1);
    EXPECT_EQ(list.getCurrentID(), c.stored) << c.index;
  }
}

TEST(CArrayMEDataSet, AddingKeepsTheCurrentIndex) {
  CArrayMEDataSetqv list;
  fill(list, 3);
  list.setCurrentSession(1);
  // A null dataset is ignored, so the returned count is still 3.
  EXPECT_EQ(list.addNewData(nullptr), 3);
  EXPECT_EQ(list.addNewData(named("D")), 4);
  EXPECT_EQ(list.getCurrentID(), 1);
  EXPECT_EQ(names(list), (std::vector<CString>{"A", "B", "C", "D"}));
}

TEST(CArrayMEDataSet, CleaningLeavesNoCurrentDatasetUntilOneIsSet) {
  CArrayMEDataSetqv list;
  fill(list, 2);
  EXPECT_EQ(list.cleanData(), 1);
  EXPECT_EQ(list.getTotalDataset(), 0);
  EXPECT_EQ(list.getCurrentID(), -1);
  fill(list, 2);
  // Adding does not move the index, so it is still -1 after the refill. Deletion is refused on a
  // negative current index even though entry 0 exists.
  EXPECT_EQ(list._deleteSessionData(0), 0);
  EXPECT_EQ(list.getTotalDataset(), 2);
  // Readers clamp the index all the same.
  EXPECT_EQ(nameAt(list, -1), CString("A"));
  // Setting an index ends the state left by cleanData, and the same deletion now succeeds.
  list.setCurrentSession(0);
  EXPECT_EQ(list._deleteSessionData(0), 1);
  EXPECT_EQ(names(list), (std::vector<CString>{"B"}));
}

TEST(CArrayMEDataSet, DeletingKeepsTheCurrentDatasetWhereItRemains) {
  struct Case {
    int count;
    int current;
    int index;
    int result;
    std::vector<CString> left;
    int newCurrent;
  } cases[] = {
      {3, 2, -1, 1, {"A", "B"}, 1},       // the current last one: the one before becomes current
      {3, 0, 1, 1, {"A", "C"}, 0},        // above the current one
      {3, 2, 0, 1, {"B", "C"}, 1},        // below the current last one: pulled back onto C
      {3, 1, 0, 1, {"B", "C"}, 1},        // below: the index stays, so C becomes current
      {3, 1, 1, 1, {"A", "C"}, 1},        // the current one in the middle: the next becomes current
      {1, 0, 0, 1, {}, -1},               // the last dataset
      {3, 1, 3, 0, {"A", "B", "C"}, 1},   // outside the list
      {3, 1, -2, 0, {"A", "B", "C"}, 1},  // negative
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "current " << c.current << " index " << c.index);
    CArrayMEDataSetqv list;
    fill(list, c.count);
    // The index must be set after the list is filled: on an empty list setCurrentSession stores
    // nothing.
    list.setCurrentSession(c.current);
    EXPECT_EQ(list._deleteSessionData(c.index), c.result);
    EXPECT_EQ(names(list), c.left);
    // Removing the only dataset must leave -1, the same state that cleanData leaves.
    EXPECT_EQ(list.getCurrentID(), c.newCurrent);
  }
}

TEST(CArrayMEDataSet, ADatasetBeingProcessedIsNotClosed) {
  CArrayMEDataSetqv list;
  fill(list, 2);
  list.setCurrentSession(1);
  // The processing mark blocks deletion through -1 as well, which here resolves to entry 1. Once
  // the mark is cleared, the identical call removes the dataset.
  list.getSessionData(1)->setProcessing(1);
  EXPECT_EQ(list._deleteSessionData(-1), 0);
  EXPECT_EQ(names(list), (std::vector<CString>{"A", "B"}));
  list.getSessionData(1)->setProcessing(0);
  EXPECT_EQ(list._deleteSessionData(-1), 1);
  EXPECT_EQ(names(list), (std::vector<CString>{"A"}));
}

// ---- The archive ----------------------------------------------------------------------------

TEST(ArrayMEDataSetArchive, AnEmptyListBothWays) {
  // The recorder captures message boxes, so a test can check both their text and that none
  // appeared.
  testsupport::MessageBoxRecorder boxes;
  const Bytes fixture = header().i32(-1).i32(0);
  CArrayMEDataSetqv list;
  list.cleanData();
  int result = 0;
  EXPECT_EQ(store(list, nullptr, &result), fixture.b);
  EXPECT_EQ(result, 1);

  CArrayMEDataSetqv loaded;
  // left starts at 1 so that the 0 expected below must come from the load itself.
  ULONGLONG left = 1;
  EXPECT_EQ(load(loaded, fixture, nullptr, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(loaded.getTotalDataset(), 0);
  // The stored -1 replaces the 0 that a new list starts with.
  EXPECT_EQ(loaded.getCurrentID(), -1);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(ArrayMEDataSetArchive, NullEntriesAreStoredAsAbsentAndAddNothing) {
  testsupport::MessageBoxRecorder boxes;
  // Index 3, count 3, then one 0 flag for each null entry.
  const Bytes fixture = header().i32(3).i32(3).i32(0).i32(0).i32(0);
  CArrayMEDataSetqv list;
  // The entries go straight into the array because addNewData drops null.
  for (int i = 0; i < 3; ++i) list.m_arrDataset.Add(nullptr);
  // The index is written directly because setCurrentSession would clamp 3 to 2. The archive must
  // carry the value as it stands.
  list.m_nCurrentID = 3;
  EXPECT_EQ(store(list), fixture.b);

  CArrayMEDataSetqv loaded;
  EXPECT_EQ(load(loaded, fixture), 1);
  // The stored count is 3, but a 0 flag adds no entry on loading, so the list stays empty while
  // the index is still taken as 3.
  EXPECT_EQ(loaded.getTotalDataset(), 0);
  EXPECT_EQ(loaded.getCurrentID(), 3);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(ArrayMEDataSetArchive, StoredDatasetsFollowThoseOfTheListWithTheStoredIndex) {
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  const Bytes fixture = header().i32(5).i32(3).i32(1).append(datasetBytes("X")).i32(0).i32(1).append(datasetBytes("Y"));
  CArrayMEDataSetqv list;
  fill(list, 2);
  ULONGLONG left = 1;
  ASSERT_EQ(load(list, fixture, &doc, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(names(list), (std::vector<CString>{"A", "B", "X", "Y"}));
  // The stored index is neither shifted by the two datasets already present nor clamped. It stays
  // 5 in a list of four, and only the read through nameAt brings it down to 3, which is "Y".
  EXPECT_EQ(list.getCurrentID(), 5);
  EXPECT_EQ(nameAt(list, -1), CString("Y"));
  // Entries 2 and 3 are the loaded ones. They must be bound to the document passed to the load,
  // with their processing mark off.
  for (int i = 2; i < 4; ++i) {
    EXPECT_EQ(list.getSessionData(i)->getDatasetFiles().document, &doc);
    EXPECT_EQ(list.getSessionData(i)->getProcessing(), 0);
  }

  // Storing writes the same layout, with each dataset bound to the document.
  CArrayMEDataSetqv out;
  out.addNewData(named("X"));
  // The null entry counts towards the stored 3 and yields the 0 flag between the two datasets.
  out.m_arrDataset.Add(nullptr);
  out.addNewData(named("Y"));
  out.m_nCurrentID = 5;
  int result = 0;
  EXPECT_EQ(store(out, &doc, &result), fixture.b);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(out.getSessionData(0)->getDatasetFiles().document, &doc);
  EXPECT_EQ(out.getSessionData(0)->getProcessing(), 0);
}

TEST(ArrayMEDataSetArchive, WrongTagOrVersionLeavesTheListUnchanged) {
  // Each case departs from a valid header in one place, the last letter of the tag or the last
  // digit of the version, so each check is exercised alone.
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"other tag", Bytes().str("ARRAYMEGDATASETQX").i32(20160909).i32(0).i32(0)},
      {"other version", Bytes().str("ARRAYMEGDATASETQV").i32(20160908).i32(0).i32(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CArrayMEDataSetqv list;
    fill(list, 2);
    list.setCurrentSession(1);
    EXPECT_EQ(load(list, c.bytes), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(kNotList));
    EXPECT_EQ(names(list), (std::vector<CString>{"A", "B"}));
    // Both fixtures carry index 0 after the header, so a current index still at 1 shows that a
    // rejected header stops the load before the index is taken.
    EXPECT_EQ(list.getCurrentID(), 1);
  }
}

// The count is read as stored: a negative one reads no entry, one past the data reads on to the
// archive's end, which raises its exception with the datasets read before in the list.
TEST(ArrayMEDataSetArchive, TheCountIsReadAsStored) {
  {
    testsupport::MessageBoxRecorder boxes;
    CArrayMEDataSetqv list;
    fill(list, 2);
    list.setCurrentSession(1);
    // A negative count is a successful load of nothing, yet the stored index 3 still replaces the
    // current 1.
    EXPECT_EQ(load(list, header().i32(3).i32(-1)), 1);
    EXPECT_EQ(names(list), (std::vector<CString>{"A", "B"}));
    EXPECT_EQ(list.getCurrentID(), 3);
    EXPECT_EQ(boxes.count(), 0u);
  }
  CArrayMEDataSetqv list;
  fill(list, 1);
  // The count claims 268435456 entries but the data holds two, "X" and an absent one. Reading the
  // third flag meets the end of the archive and throws, and "X" has joined the list by then.
  EXPECT_THROW(load(list, header().i32(0).i32(1 << 28).i32(1).append(datasetBytes("X")).i32(0)), CArchiveException);
  EXPECT_EQ(names(list), (std::vector<CString>{"A", "X"}));
}

// A dataset whose own reader fails ends the load there; the datasets read before it stay.
TEST(ArrayMEDataSetArchive, ADatasetThatCannotBeReadEndsTheLoadAfterThoseReadBefore) {
  // The second dataset's record has a damaged tag.
  std::vector<BYTE> damaged = datasetBytes("Y");
  // Flipping one bit spoils the tag without changing the record's length.
  damaged[4] ^= 0x01;
  const Bytes fixture = header().i32(0).i32(3).i32(1).append(datasetBytes("X")).i32(1).append(damaged).i32(1).append(
      datasetBytes("Z"));
  testsupport::MessageBoxRecorder boxes;
  CArrayMEDataSetqv list;
  fill(list, 2);
  list.setCurrentSession(1);
  EXPECT_EQ(load(list, fixture), 0);
  // The one box comes from the dataset's reader; the list adds none of its own.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("The opened file is not MEG dataset file or corrupted!"));
  // "Z" is intact but is never reached, because the load stops at the damaged second record.
  EXPECT_EQ(names(list), (std::vector<CString>{"A", "B", "X"}));
  // The index was 1 before the load. The stored 0 is in place although the load failed, so it is
  // taken before the datasets are read.
  EXPECT_EQ(list.getCurrentID(), 0);
}

TEST(ArrayMEDataSetArchive, ACutOffListThrowsWithTheDatasetsReadBefore) {
  const Bytes fixture = header().i32(0).i32(2).i32(1).append(datasetBytes("X")).i32(1).append(datasetBytes("Y"));
  testsupport::MessageBoxRecorder boxes;
  CArrayMEDataSetqv list;
  fill(list, 1);
  // The cut removes the last three bytes of "Y", so its flag is read and its record begins but
  // cannot be completed. "Y" must not appear in the list.
  EXPECT_THROW(load(list, fixture.cut(fixture.b.size() - 3)), CArchiveException);
  EXPECT_EQ(names(list), (std::vector<CString>{"A", "X"}));
}

// "Not enough memory!" for a dataset that cannot be made; the datasets read before it stay.
TEST(ArrayMEDataSetArchive, ADatasetThatCannotBeMadeStopsTheLoadAfterThoseReadBefore) {
  const Bytes fixture = header().i32(0).i32(2).i32(1).append(datasetBytes("X")).i32(1).append(datasetBytes("Y"));
  // skip is the number of allocations let through before one fails: 0 fails the dataset for "X", 1
  // lets "X" through and fails "Y".
  for (int skip : {0, 1}) {
    SCOPED_TRACE(skip);
    testsupport::MessageBoxRecorder boxes;
    CArrayMEDataSetqv list;
    fill(list, 1);
    int result = -1;
    {
      // The inner scope confines the failure to the load, so the checks that follow can allocate
      // normally.
      allocfail::FailNothrowAllocation fail(skip);
      result = load(list, fixture);
      // Without this check the test could pass without the failure ever being triggered.
      EXPECT_TRUE(fail.happened());
    }
    EXPECT_EQ(result, 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Not enough memory!"));
    EXPECT_EQ(names(list), skip == 0 ? (std::vector<CString>{"A"}) : (std::vector<CString>{"A", "X"}));
  }
}

TEST(ArrayMEDataSetArchive, AFailedDatasetSaveFailsTheListButKeepsItsLayout) {
  testsupport::MessageBoxRecorder boxes;
  CArrayMEDataSetqv list;
  fill(list, 2);
  // Dataset A holds a loaded trial without a path: its trial cannot be written.
  CMEGDataqv* a = list.getSessionData(0);
  a->setTrialSlots(1, true);
  a->setCurrentTrialIndx(0);
  a->setLoadedTrial(0, new CMDTrialqv());
  // The bytes that the failing dataset writes by itself are what the list archive must contain for
  // it.
  const std::vector<BYTE> aBytes = storeWith([&](CArchive& ar) { return a->serializeqv(ar); });
  // This discards what the separate save above reported, so the count below covers the list's save
  // alone.
  boxes.clear();
  list.setCurrentSession(1);
  int result = -1;
  const std::vector<BYTE> bytes = store(list, nullptr, &result);
  EXPECT_EQ(result, 0);
  // "B" still follows with its flag and full record, so a failure in one dataset neither ends the
  // loop nor shifts the layout.
  EXPECT_EQ(bytes, header().i32(1).i32(2).i32(1).append(aBytes).i32(1).append(datasetBytes("B")).b);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("File path and trial error!"));
}

}  // namespace
