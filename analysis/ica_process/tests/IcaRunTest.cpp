// The ICA controllers, dialogs and facades on a small dataset: the channel choice, stored
// entries and their names, the trained unmixing, the projection at its window, and runs started
// from the dialogs on their worker.
#include "analysis/ica_process/FaceIcaProcess.h"

#include "analysis/coherence_process/tests/WaveFixtures.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/ica_process/DlgIcaSettings.h"
#include "analysis/ica_process/MeIca.h"
#include "analysis/ica_process_bin/DlgIcaBinSettings.h"
#include "analysis/ica_process_bin/FaceIcaBin.h"
#include "analysis/ica_process_bin/IcaInfomax.h"
#include "analysis/ica_process_bin/MeIcaBin.h"
#include "analysis/ica_process_bin/tests/IcaFixtures.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "core/markers/MarkerManager.h"
#include "core/markers/MarkerData.h"
#include "outside/me_ica_data/FaceIca.h"
#include "outside/me_ica_data/TrialIcaData.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

using namespace testsupport;

namespace {

constexpr int kSources = 4;
constexpr INT64 kSamples = 3000;
const icafixture::Mixture& mixture() {
  static const icafixture::Mixture m = icafixture::laplace(31, kSources, kSamples);
  return m;
}

// One trial in memory: four mixed Laplace channels (MEG), then a flat trigger channel, then a
// fifth MEG channel that is hidden.
struct Fixture {
  Fixture() {
    data = new CMEGDataqv;
    wavetest::makeMemoryDataset(*data, kSources + 2, kSamples, [](int, int c, INT64 t) {
      if (c < kSources) return mixture().channels[c * kSamples + t];
      return c == kSources ? 5.0 : std::sin(0.01 * t);
    });
    CMDTrialqv* t = trial();
    for (int c = 0; c < kSources + 2; ++c) t->getChannel(c)->setChannelType(c == kSources ? 600 : 100);
    data->setShowChnl4Alltrials(kSources + 1, 0);
    list.addNewData(data);
    data->setSelect(500, 2499);
  }
  CMDTrialqv* trial() { return data->getTrialqv(0); }
  CFaceIcaqv* face() { return static_cast<CFaceIcaqv*>(trial()->getFaceIca(1)); }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
};

// The worst |r| of the stored components against the true sources over the window.
double worstAgainstSources(CTrialIcaDataqv* entry, INT64 first) {
  std::vector<double> ours, truth;
  const INT64 N = entry->getTotalSample();
  for (int c = 0; c < kSources; ++c) {
    ours.insert(ours.end(), entry->getDataWave(c), entry->getDataWave(c) + N);
    truth.insert(truth.end(), mixture().sources.begin() + c * kSamples + first,
                 mixture().sources.begin() + c * kSamples + first + N);
  }
  return icafixture::worstMatch(ours, truth, kSources, N);
}

TEST(IcaControllers, EveryAlgorithmStoresAnEntryOfTheMeasurementChannels) {
  // Infomax (plain and extended), FastICA from either dialog, and SOBI behind the other names.
  struct Case {
    const char* what;
    bool bin;
    int algorithm;
    int extended;
    const char* name;
  } cases[] = {
      {"Infomax", true, 0, 0, "ICA"},     {"extended Infomax", true, 0, 1, "ICA"}, {"Fast ICA (Pro)", true, 1, 0, "ICA"},
      {"Fast ICA (Std)", false, 0, 0, "ICA"}, {"Info ICA", false, 1, 0, "ICA SOBI"}, {"Neur ICA", false, 2, 0, "ICA SOBI"},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    Fixture f;
    std::unique_ptr<CMeIcaRun> run;
    if (c.bin) {
      auto* bin = new CMeIcaBinqv;
      bin->extended = c.extended;
      bin->channelCount = kSources;
      run.reset(bin);
    } else {
      auto* std = new CMeIcaqv;
      std->trainedData = 0;
      run.reset(std);
    }
    run->datasetList = &f.list;
    ASSERT_EQ(run->refreshSelection(), 1);
    run->settings.algorithmIndex = c.algorithm;
    std::vector<CString> status;
    run->status = [&](const CString& s) { status.push_back(s); };
    EXPECT_EQ(run->countIcaChannels(f.trial()), kSources) << c.what;
    CTrialIdentity stale = f.trial()->getTrialIdentity();
    stale.index = 7;
    f.trial()->setTrialIdentity(stale);
    ASSERT_EQ(run->computeAllTrials(), 1) << c.what;
    EXPECT_EQ(f.trial()->getTrialIdentity().index, 0) << "the computed trial knows its place";
    EXPECT_EQ(status.back(), CString("All ICA have been computed successfully")) << c.what;
    if (c.bin)
      for (const char* before : {"ICA in progress...", "FastICA in progress..."})
        EXPECT_EQ(std::count(status.begin(), status.end(), CString(before)), 0) << c.what << ": nothing before the run";
    EXPECT_EQ(boxes.count(), 0u) << c.what;
    ASSERT_EQ(f.face()->getTotalIca(), 1) << c.what;
    CTrialIcaDataqv* entry = f.face()->getIcaData(0);
    EXPECT_EQ(entry->name, CString(c.name)) << c.what;
    EXPECT_EQ(entry->getTotalSample(), 2000) << c.what;
    EXPECT_EQ(entry->sampleOffset, 500) << c.what;
    const CIcaParamqv* params = entry->getIcaParamqv();
    ASSERT_NE(params, nullptr);
    ASSERT_EQ(params->channelIndices.GetSize(), kSources) << c.what;
    for (int i = 0; i < kSources; ++i) EXPECT_EQ(static_cast<int>(params->channelIndices.GetAt(i)), i) << c.what;
    // White sources have no lag structure for SOBI to use; its separation is tested on AR sources.
    if (c.algorithm == 0 || c.bin) EXPECT_GE(worstAgainstSources(entry, 500), 0.99) << c.what;
  }
}

// Results that cannot be kept in the entry fail the trial without "ICA failed!?", which is the
// separation's own failure.
TEST(IcaControllers, AnEntryThatCannotTakeTheResultsFailsWithoutASeparationMessage) {
  for (const int algorithm : {0, 1}) {
    SCOPED_TRACE(algorithm);
    MessageBoxRecorder boxes;
    Fixture f;
    CMeIcaqv run;
    run.datasetList = &f.list;
    ASSERT_EQ(run.refreshSelection(), 1);
    run.trainedData = 0;
    run.settings.algorithmIndex = algorithm;
    int result = -1;
    {
      ThrowingAllocation noComponents(sizeof(CChnlIcaData) * kSources);
      result = run.computeAllTrials();
      EXPECT_TRUE(noComponents.happened());
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(run.statusText, CString("Computing ICA failed!?"));
    EXPECT_EQ(boxes.count(), 0u) << (boxes.count() ? boxes.last().toUtf8() : std::string());
    EXPECT_EQ(f.face()->getTotalIca(), 0);
  }
}

TEST(IcaControllers, FailuresStoreNothingAndSaySo) {
  MessageBoxRecorder boxes;
  Fixture f;
  // A copied channel makes the channels dependent: refused with a message, nothing stored.
  CMDChannelqv* copy = f.trial()->getChannel(3);
  std::copy_n(f.trial()->getChannel(0)->getDataWave(), kSamples, copy->getDataWave());
  CMeIcaqv run;
  run.datasetList = &f.list;
  run.refreshSelection();
  run.trainedData = 0;
  EXPECT_EQ(run.computeAllTrials(), 0);
  EXPECT_EQ(run.statusText, CString("Computing ICA failed!?"));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.last().Find(CString("linearly dependent")), -1);
  EXPECT_EQ(f.face()->getTotalIca(), 0);

  // Too few samples for the channels, and a window beyond the trial (Infomax fails silently).
  boxes.clear();
  run.settings.first = 10;
  run.settings.last = 12;
  EXPECT_EQ(run.computeAllTrials(), 0);
  EXPECT_EQ(boxes.last(), CString("Number of samples (3) must be larger than number ofchannels(4)"));
  CMeIcaBinqv bin;
  bin.datasetList = &f.list;
  bin.refreshSelection();
  bin.channelCount = kSources;
  bin.settings.last = kSamples;
  boxes.clear();
  EXPECT_EQ(bin.computeAllTrials(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(f.face()->getTotalIca(), 0);
}

// Infomax counts a trial's samples in an int; FastICA counts them in 64 bits, so a longer span
// is refused for Infomax only.
TEST(IcaControllers, OnlyInfomaxRefusesASpanPastAnIntsCount) {
  const INT64 longest = std::numeric_limits<int>::max();
  EXPECT_TRUE(CMeIcaBinqv::spanFits(0, longest));
  EXPECT_FALSE(CMeIcaBinqv::spanFits(0, longest + 1));
  EXPECT_TRUE(CMeIcaBinqv::spanFits(1, longest + 1));
}

TEST(IcaControllers, StopDuringATrialStoresNothingAndSaysSo) {
  // The engines poll Stop at every step: a trial stopped in its training is not stored.
  for (int algorithm : {0, 1}) {
    MessageBoxRecorder boxes;
    Fixture f;
    std::atomic<int> stop{1};
    CMeIcaBinqv run;
    run.datasetList = &f.list;
    run.refreshSelection();
    run.channelCount = kSources;
    run.settings.algorithmIndex = algorithm;
    run.stop = &stop;
    EXPECT_EQ(run.computeAllTrials(), 0) << algorithm;
    EXPECT_TRUE(run.stoppedInTrial) << algorithm;
    EXPECT_EQ(run.statusText, CString("ICA stopped; the trials computed before were kept.")) << algorithm;
    EXPECT_EQ(f.face()->getTotalIca(), 0) << algorithm;
    EXPECT_EQ(boxes.count(), 0u) << algorithm;
  }
}

TEST(IcaControllers, TheFilterWorksOnACopyOfTheTrial) {
  MessageBoxRecorder boxes;
  Fixture f;
  std::vector<std::vector<double>> before;
  for (int c = 0; c < kSources + 2; ++c)
    before.emplace_back(f.trial()->getChannel(c)->getDataWave(), f.trial()->getChannel(c)->getDataWave() + kSamples);
  CMEGFilterqv filter;
  filter.settings.sampleRateHz = f.data->getSampleRate();
  filter.settings.totalSamples = f.data->getTotalSample();
  filter.dataset = f.data;
  ASSERT_EQ(filter.setCheckButterworthFilterCoeff(), 1);
  ASSERT_EQ(filter.computeCoefButterworth(), 1);
  CMeIcaBinqv run;
  run.datasetList = &f.list;
  run.filter = &filter;
  run.refreshSelection();
  run.channelCount = kSources;
  run.settings.filter = 1;
  // Both runs seeded alike, whichever second of the clock they start in.
  run.infomax()->calendarSeconds = [] { return std::time_t(1700000000); };
  // Twice: a second run must see the same samples as the first.
  ASSERT_EQ(run.computeAllTrials(), 1);
  ASSERT_EQ(run.computeAllTrials(), 1);
  for (int c = 0; c < kSources + 2; ++c)
    for (INT64 s = 0; s < kSamples; s += 101) EXPECT_EQ(f.trial()->getChannel(c)->getDataWave()[s], before[c][s]) << c;
  ASSERT_EQ(f.face()->getTotalIca(), 2);
  // Both filtered runs saw the same samples; an unfiltered run sees others (the filter did act).
  EXPECT_EQ(f.face()->getIcaData(0)->getDataWave(0)[100], f.face()->getIcaData(1)->getDataWave(0)[100]);
  run.settings.filter = 0;
  ASSERT_EQ(run.computeAllTrials(), 1);
  EXPECT_NE(f.face()->getIcaData(2)->getDataWave(0)[100], f.face()->getIcaData(1)->getDataWave(0)[100]);
  // The filtered entries record the band.
  double low = 0, high = 0;
  filter.getFilterRange(low, high);
  EXPECT_EQ(f.face()->getIcaData(1)->filterHigh, high);
  EXPECT_EQ(f.face()->getIcaData(1)->filterLow, low);
}

TEST(IcaFacade, TrainedUnmixingAndProjection) {
  MessageBoxRecorder boxes;
  Fixture f;
  CMeIcaqv run;
  run.datasetList = &f.list;
  run.refreshSelection();
  run.settings.icaName = CString("Std");
  run.settings.algorithmIndex = 1;
  // With the trained-data flag the run also stores the components of the trained unmixing.
  ASSERT_EQ(run.computeAllTrials(), 1);
  ASSERT_EQ(f.face()->getTotalIca(), 2);
  CTrialIcaDataqv* sobi = f.face()->getIcaData(0);
  CTrialIcaDataqv* trained = f.face()->getIcaData(1);
  EXPECT_EQ(trained->name, CString("Std SOBIWunmix"));
  for (int c = 0; c < kSources; ++c)
    for (INT64 s = 0; s < 2000; s += 97)
      EXPECT_NEAR(trained->getDataWave(c)[s], sobi->getDataWave(c)[s] + [&] {
        // The trained rows meet the channels with their means; the run's rows without.
        double mean = 0;
        for (int j = 0; j < kSources; ++j) {
          double m = 0;
          for (INT64 t = 500; t <= 2499; ++t) m += f.trial()->getChannel(j)->getDataWave()[t];
          mean += sobi->getIcaParamqv()->unmixing[c][j] * m / 2000.0;
        }
        return mean;
      }(), 1e-9);

  // No unmixing in the chosen entry: nothing happens.
  f.face()->setCurrentIca(0);
  CTrialIcaDataqv* bare = new CTrialIcaDataqv;
  f.face()->appendIcaData(bare);
  f.face()->setCurrentIca(2);
  EXPECT_EQ(CFaceIcaProcess::computeIcaSrc4IcaParam_CurrentTrial(f.trial(), 500, 2499), 0);
  // A stored channel that the trial no longer has: nothing happens either.
  f.face()->setCurrentIca(0);
  CIcaParamqv* params = sobi->getIcaParamqv(0);
  params->channelIndices.SetAt(2, 40);
  EXPECT_EQ(CFaceIcaProcess::computeIcaSrc4IcaParam_CurrentTrial(f.trial(), 500, 2499), 0);
  params->channelIndices.SetAt(2, 2);
  EXPECT_EQ(f.face()->getTotalIca(), 3);

  // The projection of component 1 lies at the window's samples of the full trial; the
  // channels outside the decomposition and the samples outside the window are zero.
  sobi->currentComponent = 1;
  CMDTrialqv made;
  made.copyTrialInfo(f.trial());
  ASSERT_EQ(CFaceIcaProcess::trialIcaSrcSns(f.trial(), &made), 1);
  ASSERT_EQ(made.getTotalChannel(), kSources + 2);
  for (int c = 0; c < kSources + 2; ++c) {
    const double* out = made.getChannel(c)->getDataWave();
    ASSERT_EQ(made.getChannel(c)->getTotalSample(), kSamples);
    EXPECT_EQ(out[499], 0.0);
    EXPECT_EQ(out[2500], 0.0);
    for (INT64 s = 500; s <= 2499; s += 250) {
      const double expected = c < kSources ? sobi->getIcaParamqv()->mixing[c][1] * sobi->getDataWave(1)[s - 500] : 0.0;
      EXPECT_DOUBLE_EQ(out[s], expected) << c << " " << s;
    }
  }
}

TEST(IcaDialogs, WindowChecksAndTheProChannelRule) {
  MessageBoxRecorder boxes;
  Fixture f;
  CFaceIcaBinqv pro;
  ASSERT_EQ(pro.computIcaBin(&f.list, nullptr), 1);
  CDlgIcaBinSettings& dlg = *pro.getDialog();
  EXPECT_EQ(afxui::iconResourceId(dlg.GetIcon(TRUE)), 24001u);
  // "Check Select" puts a last point at or beyond the data on the last sample.
  typeInto(dlg, CDlgIcaSettingsBase::IDC_LAST, CString("9000"));
  clickButton(dlg, CDlgIcaSettingsBase::IDC_CHECK_SELECT);
  EXPECT_EQ(textOf(dlg, CDlgIcaSettingsBase::IDC_LAST), CString("2999"));
  INT64 first = 0, last = 0;
  f.data->getSelect(first, last);
  EXPECT_EQ(last, 2999);
  // "Select All" changes the dialog's window only.
  f.data->setSelect(500, 2499);
  clickButton(dlg, CDlgIcaSettingsBase::IDC_SELECT_ALL);
  EXPECT_EQ(textOf(dlg, CDlgIcaSettingsBase::IDC_FIRST), CString("0"));
  EXPECT_EQ(textOf(dlg, CDlgIcaSettingsBase::IDC_COUNT), CString("3000"));
  f.data->getSelect(first, last);
  EXPECT_EQ(first, 500);
  EXPECT_EQ(last, 2499);

  // An ICA number other than the channel count: Infomax says that it assumes them equal and
  // refuses the settings; "Fast ICA" skips that rule. Settings that pass are stored, and a
  // dataset of one trial always stores trial mode 0.
  struct Case {
    int algorithm;
    const char* icaNumber;
    bool refused;
  } cases[] = {{0, "3", true}, {0, "4", false}, {1, "3", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "algorithm " << c.algorithm << ", ICA number " << c.icaNumber);
    boxes.clear();
    CIcaRunSettings& stored = pro.getController()->settings;
    stored.trialMode = 1;
    stored.icaNumber = -1;
    stored.algorithmIndex = -1;
    chooseItem(dlg, CDlgIcaSettingsBase::IDC_ALGORITHM, c.algorithm);
    typeInto(dlg, CDlgIcaSettingsBase::IDC_ICA_NUMBER, CString(c.icaNumber));
    EXPECT_EQ(dlg.storeToSettings(), c.refused ? 0 : 1);
    EXPECT_EQ(boxes.texts(), c.refused ? std::vector<CString>{CString("ICA Informax assumes ICs == channels")}
                                       : std::vector<CString>{});
    EXPECT_EQ(stored.icaNumber, c.refused ? -1 : std::atoi(c.icaNumber));
    EXPECT_EQ(stored.algorithmIndex, c.refused ? -1 : c.algorithm);
    EXPECT_EQ(stored.trialMode, c.refused ? 1 : 0);
  }
  // Start with refused settings runs nothing.
  chooseItem(dlg, CDlgIcaSettingsBase::IDC_ALGORITHM, 0);
  typeInto(dlg, CDlgIcaSettingsBase::IDC_ICA_NUMBER, CString("3"));
  boxes.clear();
  clickButton(dlg, CDlgIcaSettingsBase::IDC_START);
  EXPECT_FALSE(dlg.isRunning());
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("ICA Informax assumes ICs == channels"),
                                                 CString("Please check the parameters and try again!")}));
  EXPECT_EQ(f.face()->getTotalIca(), 0);
}

// A run over the trials of a marker needs a virtual trial to hold its result: a dataset of
// recorded trials only is refused with the message, and nothing starts.
TEST(IcaDialogs, MarkerTrialsNeedAVirtualTrial) {
  MessageBoxRecorder boxes;
  CArrayMEDataSetqv list;
  auto* data = new CMEGDataqv;
  ASSERT_EQ(data->initMEGData(2, kSources, 0), 1);
  for (int t = 0; t < 2; ++t)
    for (int c = 0; c < kSources; ++c) {
      std::vector<double> v(mixture().channels.begin() + c * kSamples,
                            mixture().channels.begin() + (c + 1) * kSamples);
      data->getMDTrial(t)->getChannel(c)->addData(kSamples, v.data());
      data->getMDTrial(t)->getChannel(c)->setChannelType(100);
    }
  data->getMEGRecordInfoqv()->samplesPerTrial = kSamples;
  data->getMEGRecordInfoqv()->sampleRate = 1000.0;
  ASSERT_EQ(data->checkInitChnlParam(data->getTrialqv(0)), 1);
  for (int c = 0; c < kSources; ++c) {
    data->setGoodChnl4Alltrials(c, 1);
    data->setShowChnl4Alltrials(c, 1);
  }
  CStringArray paths;
  paths.Add(CString("/data/run.0.trla"));
  paths.Add(CString("/data/run.1.trla"));
  ASSERT_EQ(data->setTrialFilePaths(paths), 1);
  list.addNewData(data);
  data->setSelect(500, 2499);
  int recorded = 0, virtualTrials = -1;
  ASSERT_EQ(data->getTrialRecordVirtual(recorded, virtualTrials, 0), 2);
  ASSERT_EQ(virtualTrials, 0);

  CFaceIcaProcessqv std;
  ASSERT_EQ(std.computIca(&list, nullptr), 1);
  CDlgIcaSettings& dlg = *std.getDialog();
  boxes.clear();
  std.getController()->settings.trialMode = 2;
  EXPECT_EQ(dlg.storeToSettings(), 0);
  EXPECT_EQ(boxes.last(),
            CString("Please making at least one virtual trial by averaging data for multiple-trial ICA analyses!"));
  // The trials one by one need none.
  boxes.clear();
  std.getController()->settings.trialMode = 1;
  EXPECT_EQ(dlg.storeToSettings(), 1);
  EXPECT_EQ(boxes.count(), 0u);
}

// Choosing a marker proposes the trial to hold the result: none of the (missing) virtual trials
// is made from its trigger, so the user is asked to search all trials; a recorded trial made from
// it is then found, and without the search the last trial is proposed. The current trial stays.
TEST(IcaDialogs, ChoosingAMarkerProposesTheResultTrial) {
  struct Case {
    const char* what;
    int answer;
    int target;
  } cases[] = {{"searched: the trial made from the trigger", IDYES, 1}, {"not searched: the last trial", IDNO, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageBoxRecorder boxes;
    CArrayMEDataSetqv list;
    auto* data = new CMEGDataqv;
    ASSERT_EQ(data->initMEGData(3, kSources, 0), 1);
    for (int t = 0; t < 3; ++t) {
      for (int ch = 0; ch < kSources; ++ch) {
        std::vector<double> v(mixture().channels.begin() + ch * kSamples,
                              mixture().channels.begin() + (ch + 1) * kSamples);
        data->getMDTrial(t)->getChannel(ch)->addData(kSamples, v.data());
        data->getMDTrial(t)->getChannel(ch)->setChannelType(100);
      }
      CTrialTrigMark mark = data->getMDTrial(t)->getTrigMark();
      mark.sourceName = t == 1 ? "Tone" : "Click";
      data->getMDTrial(t)->setTrigMark(mark);
    }
    data->getMEGRecordInfoqv()->samplesPerTrial = kSamples;
    data->getMEGRecordInfoqv()->sampleRate = 1000.0;
    ASSERT_EQ(data->checkInitChnlParam(data->getTrialqv(0)), 1);
    for (int ch = 0; ch < kSources; ++ch) {
      data->setGoodChnl4Alltrials(ch, 1);
      data->setShowChnl4Alltrials(ch, 1);
    }
    auto* cls = new CMarkerDataqv;
    cls->m_strSourceName = "Tone";
    cls->addClassifyTrial(0, 0, 200, 210, 1000.0, 0.0);
    cls->addClassifyTrial(2, 0, 300, 310, 1000.0, 0.0);
    data->getTrigManager()->addMarker(cls);
    CStringArray paths;
    for (int t = 0; t < 3; ++t) paths.Add(CString(("/data/run." + std::to_string(t) + ".trla").c_str()));
    ASSERT_EQ(data->setTrialFilePaths(paths), 1);
    list.addNewData(data);
    data->setCurrentTrialIndx(0);
    data->setSelect(500, 2499);

    CFaceIcaProcessqv std;
    ASSERT_EQ(std.computIca(&list, nullptr), 1);
    CDlgIcaSettings& dlg = *std.getDialog();
    boxes.clear();
    boxes.answer(c.answer);
    chooseItem(dlg, CDlgIcaSettingsBase::IDC_TRIAL_KIND, 2);
    EXPECT_EQ(boxes.texts(),
              std::vector<CString>{CString("Would you like to search all trials for a trial with same trigger for storing result?")});
    EXPECT_EQ(std.getController()->settings.trialMode, 2);
    EXPECT_EQ(dlg.m_nSelectedTrials, 2);
    EXPECT_EQ(dlg.m_nMultiTrial, 1);
    EXPECT_EQ(dlg.m_nTargetTrial, c.target);
    EXPECT_EQ(data->getCurrentTrialIndx(), 0);
  }
}

// Showing the dialog again fills the result-trial list after the trial kinds and proposes the
// current trial as the target, whatever the trial kind proposed.
// Without a dataset the dialog still shows the controller's settings and its trial kinds,
// says there is no data, and keeps its result list.
TEST(IcaDialogs, LoadingWithoutDataStillShowsTheControllersSettings) {
  MessageBoxRecorder boxes;
  Fixture f;
  CFaceIcaBinqv pro;
  ASSERT_EQ(pro.computIcaBin(&f.list, nullptr), 1);
  CDlgIcaBinSettings& dlg = *pro.getDialog();
  auto* target = static_cast<CComboBox*>(dlg.GetDlgItem(CDlgIcaSettingsBase::IDC_TARGET_TRIAL));
  ASSERT_NE(target, nullptr);
  const int results = target->GetCount();
  CIcaRunSettings& s = pro.getController()->settings;
  s.first = 123;
  s.last = 456;
  s.count = 334;
  s.icaNumber = 3;
  f.list.m_arrDataset.RemoveAll();
  boxes.clear();
  EXPECT_EQ(dlg.loadFromSettings(), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("No data for storing!?")});
  EXPECT_EQ(textOf(dlg, CDlgIcaSettingsBase::IDC_FIRST), CString("123"));
  EXPECT_EQ(textOf(dlg, CDlgIcaSettingsBase::IDC_LAST), CString("456"));
  EXPECT_EQ(textOf(dlg, CDlgIcaSettingsBase::IDC_COUNT), CString("334"));
  EXPECT_EQ(textOf(dlg, CDlgIcaSettingsBase::IDC_ICA_NUMBER), CString("3"));
  auto* kinds = static_cast<CComboBox*>(dlg.GetDlgItem(CDlgIcaSettingsBase::IDC_TRIAL_KIND));
  ASSERT_NE(kinds, nullptr);
  EXPECT_EQ(kinds->GetCount(), 2) << "\"Current Trial\" and \"All Trials\" without trigger markers";
  EXPECT_EQ(target->GetCount(), results);
  f.list.addNewData(f.data);
}

TEST(IcaDialogs, ShowingAgainProposesTheCurrentTrial) {
  MessageBoxRecorder boxes;
  CArrayMEDataSetqv list;
  auto* data = new CMEGDataqv;
  ASSERT_EQ(data->initMEGData(3, kSources, 0), 1);
  for (int t = 0; t < 3; ++t)
    for (int ch = 0; ch < kSources; ++ch) {
      std::vector<double> v(mixture().channels.begin() + ch * kSamples, mixture().channels.begin() + (ch + 1) * kSamples);
      data->getMDTrial(t)->getChannel(ch)->addData(kSamples, v.data());
      data->getMDTrial(t)->getChannel(ch)->setChannelType(100);
    }
  data->getMEGRecordInfoqv()->samplesPerTrial = kSamples;
  data->getMEGRecordInfoqv()->sampleRate = 1000.0;
  ASSERT_EQ(data->checkInitChnlParam(data->getTrialqv(0)), 1);
  CStringArray paths;
  for (int t = 0; t < 3; ++t) paths.Add(CString(("/data/run." + std::to_string(t) + ".trla").c_str()));
  ASSERT_EQ(data->setTrialFilePaths(paths), 1);
  list.addNewData(data);
  data->setCurrentTrialIndx(0);
  data->setSelect(500, 2499);
  CFaceIcaProcessqv std;
  ASSERT_EQ(std.computIca(&list, nullptr), 1);
  CDlgIcaSettings& dlg = *std.getDialog();
  chooseItem(dlg, CDlgIcaSettingsBase::IDC_TRIAL_KIND, 1);
  ASSERT_EQ(dlg.m_nTargetTrial, 2);
  ASSERT_EQ(std.computIca(&list, nullptr), 1);
  EXPECT_EQ(dlg.m_nTrialKind, 1);
  EXPECT_EQ(dlg.m_nTargetTrial, 0);
  auto* target = static_cast<CComboBox*>(dlg.GetDlgItem(CDlgIcaSettingsBase::IDC_TARGET_TRIAL));
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetCurSel(), 0);
}

CDocument* theDocument() {
  static TempDir dir;
  static CDocument doc;
  doc.SetPathName(dir.file("Projected.msi"));
  return &doc;
}
CPtrArray* handed = nullptr;
int takeDatasets(CPtrArray* datasets, CDocument*) {
  for (INT_PTR i = 0; i < datasets->GetSize(); ++i) handed->Add(datasets->GetAt(i));
  return 1;
}

TEST(IcaDialogs, StartRunsOnTheWorkerAndStopEndsIt) {
  MessageBoxRecorder boxes;
  Fixture f;
  CFaceIcaProcessqv std;
  ASSERT_EQ(std.computIca(&f.list, nullptr), 1);
  CDlgIcaSettings& dlg = *std.getDialog();
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(afxui::iconResourceId(dlg.GetIcon(TRUE)), 24001u);
  EXPECT_EQ(textOf(dlg, CDlgIcaSettingsBase::IDC_FIRST), CString("500"));
  EXPECT_EQ(textOf(dlg, CDlgIcaSettingsBase::IDC_CHANNEL_NUMBER), CString("4"));
  EXPECT_EQ(itemsOf(dlg, CDlgIcaSettingsBase::IDC_ALGORITHM),
            (std::vector<CString>{CString("Fast ICA"), CString("Info ICA"), CString("Neur ICA")}));
  // A second call only shows the same dialog again.
  ASSERT_EQ(std.computIca(&f.list, nullptr), 1);
  EXPECT_EQ(std.getDialog(), &dlg);

  // A window as long as the channel count is refused.
  typeInto(dlg, CDlgIcaSettingsBase::IDC_LAST, CString("503"));
  boxes.clear();
  clickButton(dlg, CDlgIcaSettingsBase::IDC_START);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts().at(0), CString("Selected sample size must be larger than number of channels (4)"));
  EXPECT_EQ(boxes.texts().at(1), CString("Please check the parameters and try again!"));
  EXPECT_FALSE(dlg.isRunning());

  typeInto(dlg, CDlgIcaSettingsBase::IDC_LAST, CString("2499"));
  typeInto(dlg, CDlgIcaSettingsBase::IDC_ICA_NAME, CString("Run"));
  clickButton(dlg, CDlgIcaSettingsBase::IDC_START);
  ASSERT_TRUE(pumpUntil([&] { return !dlg.isRunning(); }, 20000));
  pumpUntil([] { return false; }, 50);
  CString title;
  dlg.GetWindowText(title);
  EXPECT_EQ(title, CString("Completed ICA analysis successfully!"));
  EXPECT_EQ(f.face()->getIcaData(0)->name, CString("Run SOBI"));

  // The projection of the current component becomes a new dataset handed to the document.
  CPtrArray got;
  handed = &got;
  EXPECT_EQ(std.icaSrc2Sns(&f.list, &theDocument, &takeDatasets), 1);
  ASSERT_EQ(got.GetSize(), 1);
  auto* made = static_cast<CMEGDataqv*>(got.GetAt(0));
  EXPECT_EQ(made->getSessionName(), CString("ICA Project"));
  EXPECT_EQ(f.data->getProcessing(), 0);
  delete made;

  // ICA Pro: Stop during a long Infomax ends the run without an entry for that trial.
  CFaceIcaBinqv pro;
  ASSERT_EQ(pro.computIcaBin(&f.list, nullptr), 1);
  CDlgIcaBinSettings& bin = *pro.getDialog();
  EXPECT_EQ(itemsOf(bin, CDlgIcaSettingsBase::IDC_ALGORITHM),
            (std::vector<CString>{CString("Infomax ICA"), CString("Fast ICA")}));
  const INT64 before = f.face()->getTotalIca();
  clickButton(bin, CDlgIcaSettingsBase::IDC_START);
  // The dataset is being processed for the run (its trial is filtered in place): nothing else
  // may start on it, and it is free again at the end.
  EXPECT_TRUE(f.data->getProcessing() == 1 || !bin.isRunning());
  clickButton(bin, CDlgIcaSettingsBase::IDC_STOP);
  ASSERT_TRUE(pumpUntil([&] { return !bin.isRunning(); }, 20000));
  EXPECT_EQ(f.data->getProcessing(), 0);
  pumpUntil([] { return false; }, 50);
  bin.GetWindowText(title);
  EXPECT_TRUE(title == CString("ICA stopped; the trials computed before were kept.") ||
              title == CString("Completed ICA analysis successfully!"))
      << title.toUtf8();
  EXPECT_LE(f.face()->getTotalIca(), before + 1);
}

TEST(IcaFacade, TheManagerProjectsTheKeptComponentsIntoANewDataset) {
  MessageBoxRecorder boxes;
  Fixture f;
  CMeIcaqv run;
  run.datasetList = &f.list;
  run.refreshSelection();
  run.trainedData = 0;
  run.settings.algorithmIndex = 0;
  ASSERT_EQ(run.computeAllTrials(), 1);
  CTrialIcaDataqv* entry = f.face()->getIcaData(0);
  EXPECT_EQ(entry->algorithm, CString("FastICA"));
  const CMMatrix2Dqv& A = entry->getIcaParamqv()->mixing;
  std::vector<double> means(kSources, 0.0);
  for (int c = 0; c < kSources; ++c) {
    for (INT64 s = 500; s <= 2499; ++s) means[c] += f.trial()->getChannel(c)->getDataWave()[s];
    means[c] /= 2000.0;
  }

  // Every component kept: the window's channels come back (less their means); components 1
  // and 3 left out: the sum of the other two. Outside the window and the decomposition: zero.
  struct Case {
    const char* what;
    std::vector<int> removed;
  } cases[] = {{"all kept", {}}, {"1 and 3 removed", {1, 3}}};
  for (const Case& c : cases) {
    for (CChnlIcaData& k : entry->components) k.removeFlag = 0;
    for (int k : c.removed) entry->components[k].removeFlag = 1;
    CMDTrialqv made;
    made.copyTrialInfo(f.trial());
    ASSERT_EQ(CFaceIcaProcess::trialIcaKeptSns(f.trial(), &made, entry), 1) << c.what;
    for (int ch = 0; ch < kSources + 2; ++ch) {
      const double* out = made.getChannel(ch)->getDataWave();
      EXPECT_EQ(out[499], 0.0) << c.what;
      EXPECT_EQ(out[2500], 0.0) << c.what;
      for (INT64 s = 500; s <= 2499; s += 131) {
        double expected = 0;
        if (ch < kSources && c.removed.empty()) {
          expected = f.trial()->getChannel(ch)->getDataWave()[s] - means[ch];
        } else if (ch < kSources) {
          for (int k : {0, 2}) expected += A[ch][k] * entry->getDataWave(k)[s - 500];
        }
        EXPECT_NEAR(out[s], expected, 1e-9 * (1 + std::fabs(expected))) << c.what << " " << ch << " " << s;
      }
    }
  }
  for (CChnlIcaData& k : entry->components) k.removeFlag = 1;
  CMDTrialqv none;
  none.copyTrialInfo(f.trial());
  EXPECT_EQ(CFaceIcaProcess::trialIcaKeptSns(f.trial(), &none, entry), 0);
  entry->components[2].removeFlag = 0;

  // Through the manager's action: a new dataset, the source untouched and free again.
  const double sample = f.trial()->getChannel(0)->getDataWave()[700];
  CPtrArray got;
  handed = &got;
  {
    CFaceIcaProcessqv facade;
    facade.bindIcaManager(f.face(), &f.list, &theDocument, &takeDatasets);
    CIcaManagerHost& host = f.face()->managerHost;
    ASSERT_TRUE(host.isBusy && host.projectEntry);
    EXPECT_FALSE(host.isBusy());
    f.data->setProcessing(1);
    EXPECT_TRUE(host.isBusy());
    f.data->setProcessing(0);
    ASSERT_EQ(host.projectEntry(*f.face(), 0), 1);
    ASSERT_EQ(got.GetSize(), 1);
    auto* made = static_cast<CMEGDataqv*>(got.GetAt(0));
    EXPECT_EQ(made->getSessionName(), CString("ICA Project"));
    const double* out = made->getTrialqv(0)->getChannel(1)->getDataWave();
    EXPECT_NEAR(out[700], A[1][2] * entry->getDataWave(2)[200], 1e-12);
    EXPECT_EQ(f.trial()->getChannel(0)->getDataWave()[700], sample);
    EXPECT_EQ(f.data->getProcessing(), 0);
    delete made;
    EXPECT_EQ(boxes.count(), 0u);

    // Data of no current trial of the list are refused with a reason.
    CFaceIcaqv lone;
    lone.appendIcaData(new CTrialIcaDataqv(*entry));
    facade.bindIcaManager(&lone, &f.list, &theDocument, &takeDatasets);
    EXPECT_EQ(lone.managerHost.projectEntry(lone, 0), -1);
    EXPECT_EQ(boxes.last(),
              CString("The trial of these ICA data is not the current trial of a dataset: please make it current first."));
  }
  // Once the facade (with its document) is gone the action does nothing.
  EXPECT_EQ(f.face()->managerHost.projectEntry(*f.face(), 0), -1);
  EXPECT_EQ(boxes.last(), CString("The document of these ICA data is closed."));
  EXPECT_FALSE(f.face()->managerHost.isBusy());
  EXPECT_EQ(got.GetSize(), 1);
}

}  // namespace
