// The averaging step: the mean grey on the cube against NumPy, the new item it makes and every
// refusal, which leaves the item list and the volume list as they were.
#include "anatomy/analysis_data_function_analyze/FunctionAverage.h"

#include "anatomy/analysis_data_function_analyze/tests/FmriTestItems.h"

#include "platform/testsupport/AllocFailure.h"
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

using fmritest::makeList;
using fmritest::makeVolume;

// The source volumes are built once and shared by all cases, and each case borrows raw pointers to
// them by index. A run that wrote into an input would therefore spoil later cases too, which the
// last check looks for on volume 0.
TEST(FunctionAverage, MeanGreyOnTheCubeMatchesNumPy) {
  std::vector<std::unique_ptr<CAnaDataqv>> volumes;
  for (size_t i = 0; i < fmrigoldens::kVolumes.size(); ++i) volumes.push_back(makeVolume(static_cast<int>(i)));
  for (const fmrigoldens::Case& c : fmrigoldens::kCases) {
    std::vector<const CAnaDataqv*> inputs;
    for (int i : c.inputs) inputs.push_back(volumes[static_cast<size_t>(i)].get());
    std::unique_ptr<CAnaDataqv> mean;
    int used = 0;
    // A fatal check, because the lines below dereference the mean.
    ASSERT_EQ(fmri::averageGreyOnCube(inputs, mean, &used), fmri::AverageStatus::Done);
    ASSERT_TRUE(mean);
    EXPECT_EQ(used, static_cast<int>(c.inputs.size()));
    EXPECT_EQ(mean->dimX, c.edge);
    EXPECT_EQ(mean->dimY, c.edge);
    EXPECT_EQ(mean->dimZ, c.edge);
    // Words are compared exactly, with no tolerance, so a change in how the mean is rounded to a
    // word fails here.
    EXPECT_EQ(fmritest::wordsOf(*mean), c.mean) << "case starting with volume " << c.inputs.front();
    // The cube keeps the first volume's spacing.
    const fmrigoldens::Volume& first = fmrigoldens::kVolumes[static_cast<size_t>(c.inputs.front())];
    EXPECT_EQ(mean->spaceX, first.sx);
    EXPECT_EQ(mean->spaceZ, first.sz);
  }
  // The inputs are left as they were.
  EXPECT_EQ(fmritest::wordsOf(*volumes[0]), fmrigoldens::kVolumes[0].words);
}

TEST(FunctionAverage, VolumesWithoutVoxelsAreLeftOut) {
  auto full = makeVolume(0);
  CAnaDataqv empty;
  std::unique_ptr<CAnaDataqv> mean;
  int used = 0;
  // A null pointer and a volume without voxels are both skipped. With nothing left the status is
  // NoVolume, no cube is made and the count is 0.
  EXPECT_EQ(fmri::averageGreyOnCube({nullptr, &empty}, mean, &used), fmri::AverageStatus::NoVolume);
  EXPECT_FALSE(mean);
  EXPECT_EQ(used, 0);
  // The usable volume stands between the two unusable ones, so skipping has to work before and
  // after it. Only 1 of the 3 entries counts, and the divisor must follow that count for the mean
  // to match.
  ASSERT_EQ(fmri::averageGreyOnCube({&empty, full.get(), nullptr}, mean, &used), fmri::AverageStatus::Done);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(fmritest::wordsOf(*mean), fmrigoldens::kCases[0].mean);
}

TEST(FunctionAverage, NewItemHoldsTheMeanHandedToTheOwner) {
  testsupport::MessageBoxRecorder boxes;
  auto owner = makeList({0, 1});
  // Entry 1 is neither the first volume nor one of the means added later, so the check at the end
  // can tell a kept choice from a reset or moved one.
  owner->setCurrentVolumeItem(1);
  fmritest::Items items;
  // The pointers are taken before the first run. The second run thus averages the same two
  // volumes, although the list has grown to three by then.
  const std::vector<const CAnaDataqv*> inputs{owner->getAnaData(0), owner->getAnaData(1)};
  C3DSurfaceMakerqv* first = fmri::averageIntoNewItem(inputs, owner.get(), &items.array);
  C3DSurfaceMakerqv* second = fmri::averageIntoNewItem(inputs, owner.get(), &items.array);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Each run makes its own item and its own volume.
  EXPECT_NE(first, second);
  ASSERT_EQ(items.array.GetSize(), 2);
  EXPECT_EQ(items.at(0), first);
  EXPECT_EQ(items.at(1), second);
  ASSERT_NE(first->get3DPtBqv(), nullptr);
  CAnaDataqv* mean = first->get3DPtBqv()->m_pAnaData;
  ASSERT_NE(mean, nullptr);
  EXPECT_NE(mean, second->get3DPtBqv()->m_pAnaData);
  // The new item points at its volume directly and carries no list, which is why its entries come
  // down to that single mean.
  EXPECT_EQ(first->get3DPtBqv()->m_pFaceAna, nullptr);
  EXPECT_EQ(mean->name, CString("Average_2_runA"));
  EXPECT_EQ(fmritest::wordsOf(*mean), fmrigoldens::kCases[1].mean);
  // The owner holds both means and still shows the volume its user had chosen.
  EXPECT_EQ(owner->getTotalVolumeItem(), 4);
  // The two inputs keep indices 0 and 1, so the first run's mean lands at 2 and the second run's
  // at 3.
  EXPECT_EQ(owner->getAnaData(2), mean);
  EXPECT_EQ(owner->getCurrentAnaDataID(), 1);
  // The entries of the new item are its mean alone.
  EXPECT_EQ(fmri::volumesOfItem(first), std::vector<CAnaDataqv*>{mean});
}

TEST(FunctionAverage, RefusalsShowTheirMessageAndChangeNothing) {
  testsupport::MessageBoxRecorder boxes;
  auto owner = makeList({0, 2});
  fmritest::Items items;
  const std::vector<const CAnaDataqv*> inputs{owner->getAnaData(0), owner->getAnaData(1)};
  struct Case {
    // Zero-based position of the allocation that is made to fail, counted from the start of the
    // call. Adding, removing or reordering allocations in the averaging step shifts these numbers,
    // and the table has to follow.
    int failingAllocation;  // -1: none
    CFaceAnaDataqv* list;
    const char* message;
  } cases[] = {
      {0, owner.get(), "Not enough memory?!"},  // the sums
      {1, owner.get(), "Not enough memory?!"},  // the cube
      {3, owner.get(), "Initializing CSam3Dqv error!"},
      {5, owner.get(), "Initializing CCtfSamFaceqv error!"},  // after the point set's renderer
      {-1, nullptr, "No volume list to hold the average!"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    std::unique_ptr<allocfail::FailNothrowAllocation> fail;
    // Armed just before the call, so that allocations of the test's own setup are not counted.
    if (c.failingAllocation >= 0) fail = std::make_unique<allocfail::FailNothrowAllocation>(c.failingAllocation);
    EXPECT_EQ(fmri::averageIntoNewItem(inputs, c.list, &items.array), nullptr) << c.message;
    if (fail) {
      // Proves that the planned failure was reached; a position past the last allocation would
      // leave this false.
      EXPECT_TRUE(fail->happened()) << c.message;
    }
    // Disarmed before the checks, whose own allocations must not fail.
    fail.reset();
    ASSERT_EQ(boxes.count(), 1u) << c.message;
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(items.array.GetSize(), 0);
    // The same owner serves every row, so a volume left behind by one refusal would also upset the
    // counts of the rows after it.
    EXPECT_EQ(owner->getTotalVolumeItem(), 2);
  }
  boxes.clear();
  EXPECT_EQ(fmri::averageIntoNewItem({nullptr}, owner.get(), &items.array), nullptr);
  EXPECT_EQ(boxes.last(), CString("The selected entries hold no volume to average!"));

  // A full list keeps its volumes: the mean is not put over one of them.
  auto full = std::make_unique<CFaceAnaDataqv>();
  // Empty volumes are enough here, since only the number of entries matters. The inputs still come
  // from the other list and can be averaged, which leaves the full list as the reason for the
  // refusal.
  for (int i = 0; i < CFaceAnaData::kMaxItems; ++i) full->addAnaData(-1, new CAnaDataqv);
  boxes.clear();
  EXPECT_EQ(fmri::averageIntoNewItem(inputs, full.get(), &items.array), nullptr);
  EXPECT_EQ(boxes.last(), CString("The volume list is full!"));
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(full->getTotalVolumeItem(), CFaceAnaData::kMaxItems);
  EXPECT_EQ(items.array.GetSize(), 0);
}

TEST(FunctionAverage, ItemsShowTheirListOrTheirOwnVolume) {
  auto list = makeList({0, 1, 2});
  list->setCurrentVolumeItem(2);
  // Declared after the list, so the item is destroyed first and never outlives the list it points
  // to.
  std::unique_ptr<C3DSurfaceMakerqv> withList(fmritest::makeItem(list.get()));
  EXPECT_EQ(fmri::volumesOfItem(withList.get()).size(), 3u);
  EXPECT_EQ(fmri::currentVolumeOfItem(withList.get()), list->getAnaData(2));
  EXPECT_EQ(fmri::volumeListOfItem(withList.get()), list.get());

  auto own = makeVolume(1);
  C3DSurfaceMakerqv alone;
  EXPECT_TRUE(fmri::volumesOfItem(&alone).empty());  // no point set yet
  EXPECT_EQ(fmri::currentVolumeOfItem(&alone), nullptr);
  // Set directly in the point set, with no list involved: the item then reports one volume, but a
  // null volume list. The volume stays owned by the pointer above, which outlives the item.
  alone.initSurfaceMake()->m_pAnaData = own.get();
  EXPECT_EQ(fmri::volumesOfItem(&alone), std::vector<CAnaDataqv*>{own.get()});
  EXPECT_EQ(fmri::currentVolumeOfItem(&alone), own.get());
  EXPECT_EQ(fmri::volumeListOfItem(&alone), nullptr);
  EXPECT_TRUE(fmri::volumesOfItem(nullptr).empty());
}
