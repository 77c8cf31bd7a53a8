// Tests of the entropy analysis (records only) and of the wave-analysis facade.
#include "analysis/wave_result/analyze/MEGAnalyzWavexEntropy.h"

#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/WaveAnalyzDataxEntrpy.h"
#include "analysis/wave_result/analyze/FaceMegAnalyzWave.h"
#include "analysis/wave_result/analyze/tests/WaveFixtures.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"

#include <gtest/gtest.h>

namespace {

using namespace wavefix;

// Runs the entropy analysis over a small dataset and checks that it leaves a record on the shown
// channels without computing values, then opens both analysis dialogs through the facade. The
// first test prepares a hidden channel and a channel with an older record before the run, so the
// loop afterwards can tell created, kept and skipped records apart. The second needs no dataset
// and compares pointers and return values.
TEST(WaveEntropy, RecordsOnTheShownGoodChannelsAndAnHonestStatus) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes{IDOK};
  CArrayMEDataSetqv list;
  auto* data = new CMEGDataqv;
  makeDataset(*data, dir, 2);
  list.addNewData(data);
  list.setCurrentSession(0);
  // Channel 1 is hidden; channel 2 already holds an entropy record with values.
  data->setShowChnl4Alltrials(1, 0);
  CMDTrialqv* t = data->getCurrentTrialPt();
  // Argument 1 is used where the record must exist, as the result is dereferenced at once; the
  // check after the run passes 0 and allows for null.
  CWaveAnalyzDataxEntrpyqv* kept = t->getChannel(2)->getWaveAnalyzeResultA(1)->getEntropyAnalyData(1);
  kept->disperseR = 0.35;
  CMEGAnalyzWavexEntropyqv a;
  a.dataSetList = &list;
  a.channelType = 2;  // EEG only: the entropy set-up does not apply the type
  a.entropyTransform.setMethod(1);
  a.activeStart = 0;
  a.activeEnd = 99;
  ASSERT_EQ(a.cmpWaveCC4MEG(), 1);
  EXPECT_EQ(a.trialsDone, 1);
  EXPECT_EQ(a.name, CString("Sample Entropy 1"));
  EXPECT_EQ(a.status, CString("T0 has been set up with Sample Entropy 1  successfully! (entropy records only: no "
                              "entropy values were computed)"));
  t = data->getCurrentTrialPt();
  for (int i = 0; i < t->getTotalChannel(); ++i) {
    SCOPED_TRACE(i);
    CChnlWaveAnalyzedResultqv* slot = t->getChannel(i)->getWaveAnalyzeResultA(0);
    CWaveAnalyzDataxEntrpyqv* r = slot ? slot->getEntropyAnalyData(0) : nullptr;
    EXPECT_EQ(r != nullptr, i != 1);
    if (!r) continue;
    // Channel 2 keeps its earlier 0.35, so the run must not replace an existing record; the other
    // records hold 0.2.
    EXPECT_EQ(r->disperseR, i == 2 ? 0.35 : 0.2);
    EXPECT_EQ(r->standardDeviation, 1.0);
    EXPECT_EQ(r->sampleCount, 0);
  }
  EXPECT_EQ(a.channelsDone, t->getTotalChannel() - 1);
}

TEST(FaceMegAnalyzWave, ShowEntriesHandOverListAndFilterAndShowTheDialogWithoutData) {
  testsupport::MessageBoxRecorder boxes{IDOK};
  CFaceMegAnalyzWaveqv face;
  CArrayMEDataSetqv list;  // no dataset: the dialogs still open
  // The pointer serves only as an address to compare and must not be dereferenced, since it really
  // points at the list.
  auto* filter = reinterpret_cast<CMEGFilterqv*>(&list);  // only passed on, never used here
  EXPECT_EQ(face.showDlgWaStatist(&list, filter, nullptr), 1);
  EXPECT_EQ(face.statistic.dataSetList, &list);
  EXPECT_EQ(face.statistic.filter, filter);
  EXPECT_EQ(face.showDlgWaEntropy(&list, filter, nullptr), 1);
  EXPECT_EQ(face.entropy.dataSetList, &list);
  EXPECT_EQ(face.entropy.filter, filter);
  ASSERT_NE(face.statisticDialog, nullptr);
  ASSERT_NE(face.entropyDialog, nullptr);
  EXPECT_EQ(boxes.texts().front(), "No data for time-frequency analysis!?");
}

}  // namespace
