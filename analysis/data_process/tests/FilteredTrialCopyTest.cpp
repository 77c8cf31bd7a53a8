// Filtered copies of a trial: the copy reads as the trial (channels, raw backup, identity, mark,
// goodness) and is filtered as filterOffsetMEGTrl filters the trial in place, while the trial and
// the filter's own trial stay as they were; a filter that cannot run gives no copy.
#include "analysis/data_process/FilteredTrialCopy.h"

#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/data_process/tests/ProcessFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using proctest::kEeg;
using proctest::kMeg;
using proctest::kTrig;

double mixed(int t, int c, INT64 i) {
  return 40.0 * (c + 1) + 3.0 * t + proctest::sine(2.0, 3, 1000, i, c) + proctest::sine(1.0, 150, 1000, i);
}

std::vector<double> allSamples(const CMDTrialqv& trial) {
  std::vector<double> out;
  for (int c = 0; c < trial.getTotalChannel(); ++c) {
    const CMDChannelqv* ch = trial.getChannel(c);
    out.insert(out.end(), ch->getDataWave(), ch->getDataWave() + ch->getTotalSample());
  }
  return out;
}

}  // namespace

TEST(FilteredTrialCopy, IsTheTrialFilteredInPlaceAndLeavesTheTrial) {
  auto data = proctest::makeDataset(2, {kMeg, kEeg, kTrig}, 600, 1000, 100, mixed);
  CMDTrialqv* trial = data->getMDTrial(1);
  CTrialIdentity id = trial->getTrialIdentity();
  id.name = CString("T1");
  id.filePath = CString("/somewhere/T1.trl");
  id.index = 1;
  trial->setTrialIdentity(id);
  CTrialTrigMark mark;
  mark.sourceName = CString("Stim");
  mark.value1 = 7;
  trial->setTrigMark(mark);
  trial->setTrialGood(false);
  CMEGFilterqv f;
  f.settings.sampleRateHz = 1000;
  f.settings.totalSamples = 600;
  f.dataset = data.get();
  ASSERT_EQ(f.setCheckButterworthFilterCoeff(), 1);
  ASSERT_EQ(f.computeCoefButterworth(), 1);
  CMDTrialqv* before = data->getMDTrial(0);
  f.trial = before;
  const std::vector<double> recorded = allSamples(*trial);

  std::unique_ptr<CMDTrialqv> copy = dataprocess::filteredTrialCopy(f, *trial);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(allSamples(*trial), recorded) << "the trial keeps its samples";
  EXPECT_EQ(f.trial, before) << "the filter points at its own trial again";
  EXPECT_EQ(copy->getTrialName(), CString("T1"));
  EXPECT_EQ(copy->getTrialIdentity().index, 1);
  EXPECT_TRUE(copy->getTrialPath().IsEmpty()) << "no file to be saved over";
  EXPECT_EQ(copy->getTrigMark().sourceName, CString("Stim"));
  EXPECT_EQ(copy->getTrigMark().value1, 7);
  EXPECT_EQ(copy->isGoodTrial(), 0);
  ASSERT_EQ(copy->getTotalChannel(), 3);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(copy->getChannel(c)->getChannelType(), trial->getChannel(c)->getChannelType());
    ASSERT_EQ(copy->getChannel(c)->getBkDataSample(), trial->getChannel(c)->getBkDataSample());
    EXPECT_EQ(copy->getChannel(c)->getBkData()[5], trial->getChannel(c)->getBkData()[5]);
  }
  // The same filter run on the trial in place gives the copy's samples bit for bit.
  ASSERT_EQ(f.filterOffsetMEGTrl(trial, -1, nullptr, nullptr, nullptr), 1);
  EXPECT_NE(allSamples(*trial), recorded);
  EXPECT_EQ(allSamples(*copy), allSamples(*trial));
}

TEST(FilteredTrialCopy, AFilterThatCannotRunGivesNoCopy) {
  auto data = proctest::makeDataset(1, {kMeg, kEeg}, 500, 1000, 100, mixed);
  CMEGFilterqv f;
  f.settings.sampleRateHz = 1000;
  f.settings.totalSamples = 500;
  f.settings.filterAlgorithm = 2;  // no such method
  testsupport::MessageBoxRecorder boxes;
  CMDTrialqv* trial = data->getMDTrial(0);
  const std::vector<double> recorded = allSamples(*trial);
  EXPECT_EQ(dataprocess::filteredTrialCopy(f, *trial), nullptr);
  EXPECT_EQ(allSamples(*trial), recorded);
  CMDTrialqv empty;
  EXPECT_EQ(dataprocess::copyTrialData(empty), nullptr);
}
