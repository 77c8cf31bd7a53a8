// Combining the used trials of a dataset end to end into one trial of a new dataset.
#include "analysis/data_process/DlgCombineTrials.h"

#include "afxui/Document.h"
#include "analysis/data_process/tests/ProcessFixtures.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace proctest;
using D = CDlgCombineTrials;
using testsupport::clickButton;
using testsupport::MessageBoxRecorder;

std::string u8(const CString& s) { return s.toUtf8(); }

struct Documents {
  static inline CDocument* document = nullptr;
  static inline std::vector<std::unique_ptr<CMEGDataqv>> received;
  static CDocument* make() { return document; }
  // Takes ownership of each raw pointer through a unique_ptr, then empties the caller's array so
  // that it keeps no pointers to datasets now owned here.
  static int take(CPtrArray* datasets, CDocument*) {
    for (INT_PTR i = 0; i < datasets->GetSize(); ++i) received.emplace_back(static_cast<CMEGDataqv*>(datasets->GetAt(i)));
    datasets->RemoveAll();
    return 0;
  }
};

class Combine : public ::testing::Test {
 protected:
  // Each test calls this first, since it supplies the source data and sets the hooks that
  // combineToOneTrial() runs with.
  void open(std::unique_ptr<CMEGDataqv> data) {
    source = std::move(data);
    source->setSessionName("src");
    doc.SetPathName(dir.file("Combined.msi"));
    Documents::document = &doc;
    Documents::received.clear();
    list.addNewData(source.get());
    list.setCurrentSession(0);
    ASSERT_TRUE(dlg.Create(D::IDD));
    dlg.datasetList = &list;
    dlg.newDocument = &Documents::make;
    dlg.handOver = &Documents::take;
    dlg.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    // The list holds a raw pointer to the dataset that source owns, so it is emptied before the
    // fixture's members are destroyed.
    list.m_arrDataset.RemoveAll();
    Documents::received.clear();
  }
  testsupport::TempDir dir;
  CDocument doc;
  std::unique_ptr<CMEGDataqv> source;
  CArrayMEDataSetqv list;
  D dlg;
};

TEST_F(Combine, UsedTrialsEndToEnd) {
  // Each value encodes its origin: trial 2, channel 1, sample 5 gives 20000 + 100 + 5 = 20105.
  open(makeDataset(4, {kMeg, kEeg}, 1000, 1000, 120, [](int t, int c, INT64 i) { return 10000.0 * t + 100.0 * c + i; }));
  source->getMDTrial(1)->setTrialGood(false);
  CTrialIdentity id = source->getMDTrial(3)->getTrialIdentity();
  id.virtualTrial = 1;
  source->getMDTrial(3)->setTrialIdentity(id);
  ASSERT_EQ(dlg.combineToOneTrial(), 1);
  ASSERT_EQ(Documents::received.size(), 1u);
  CMEGDataqv& made = *Documents::received[0];
  CMDTrialqv* joined = made.getCurrentTrialPt();
  ASSERT_NE(joined, nullptr);
  const CMDChannelqv* ch = joined->getChannel(1);
  ASSERT_EQ(ch->getTotalSample(), 2000) << "trials 0 and 2: the bad and the virtual one are left out";
  EXPECT_EQ(ch->getDataWave()[5], 105);
  // Trial 0 fills samples 0 to 999, so index 1005 is sample 5 of trial 2, which follows directly
  // with no gap for trial 1.
  EXPECT_EQ(ch->getDataWave()[1005], 20105);
  EXPECT_EQ(ch->getBkData()[1005], 20105);
  const CMEGRecordInfoqvProqv& info = *made.getMEGRecordInfoqv();
  EXPECT_EQ(info.samplesPerTrial, 2000);
  EXPECT_EQ(info.trials, 1);
  // The pre-trigger count stays at the 120 of one source trial, although the sample count doubles.
  EXPECT_EQ(info.preTrigPts, 120);
  EXPECT_EQ(u8(joined->getTrigMark().sourceName), "All Triggers");
  EXPECT_EQ(source->getProcessing(), 0);
}

TEST_F(Combine, ChannelCountsThatDifferAreAskedAbout) {
  open(makeDataset(2, {kMeg, kMeg, kMeg}, 10, 1000, 0, [](int t, int c, INT64) { return 1.0 + t + 10 * c; }));
  // Trial 0 with two channels only.
  CMDTrialqv* first = source->getMDTrial(0);
  ASSERT_EQ(first->allocateChannels(2), 1);
  for (int c = 0; c < 2; ++c) {
    first->getChannel(c)->setChannelType(static_cast<int>(kMeg));
    first->getChannel(c)->initData(10, false);
    // Same values as the generator gives for trial 0: 1 in channel 0 and 11 in channel 1.
    for (int i = 0; i < 10; ++i) first->getChannel(c)->getDataWave()[i] = 1.0 + 10 * c;
  }
  MessageBoxRecorder boxes;
  // Declining comes first, so the second call also shows that a refusal leaves the source and
  // dialog usable.
  boxes.answer(IDNO);
  EXPECT_EQ(dlg.combineToOneTrial(), 0);
  EXPECT_EQ(u8(boxes.last()), "Channel numbers in trials are not same, continue?!");
  EXPECT_TRUE(Documents::received.empty());
  boxes.answer(IDYES);
  ASSERT_EQ(dlg.combineToOneTrial(), 1);
  ASSERT_EQ(Documents::received.size(), 1u);
  CMDTrialqv* joined = Documents::received[0]->getCurrentTrialPt();
  // The larger channel count wins, even though the first trial has only two.
  ASSERT_EQ(joined->getTotalChannel(), 3);
  const double* third = joined->getChannel(2)->getDataWave();
  EXPECT_EQ(third[3], 0) << "the two-channel trial leaves the third channel at 0";
  // Index 13 is sample 3 of trial 1: 1 + 1 + 10 * 2 = 22.
  EXPECT_EQ(third[13], 22);
}

TEST_F(Combine, OneUsedTrialIsRefused) {
  open(makeDataset(2, {kMeg}, 10, 1000, 0, [](int, int, INT64) { return 1.0; }));
  // Leaves one good trial out of two, too few to join.
  source->getMDTrial(1)->setTrialGood(false);
  MessageBoxRecorder boxes;
  EXPECT_EQ(dlg.combineToOneTrial(), 0);
  EXPECT_EQ(u8(boxes.last()), "Only one trial is available for combining!");
  EXPECT_TRUE(Documents::received.empty());
}

}  // namespace
