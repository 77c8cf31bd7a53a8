// The trace display's link implemented on the acquired data set.
#include "acquisition/me_acquisition_data_show/AcqDrawDataSet.h"

#include <gtest/gtest.h>

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data_show/AcqDraw09File.h"
#include "acquisition/me_acquisition_data_show/tests/TraceFixture.h"
#include "testsupport/TestSupport.h"

#include <vector>

namespace {

// Two trials of three named MEG channels with samples 1, 2, 3 and the flags sized to them.
void prepare(CMeAcqDataqv& d) {
  d.trials = new CMeAcqTrialqv*[2]();
  d.trialCount = 2;
  d.currentTrial = 0;
  const double samples[3] = {1, 2, 3};
  for (int i = 0; i < 2; ++i) {
    d.trials[i] = new CMeAcqTrialqv;
    d.trials[i]->allocateChannels(3);
    for (int c = 0; c < 3; ++c) {
      d.trials[i]->channels[c]->channelType = 100;
      d.trials[i]->channels[c]->showName.Format("M%d", c);
      d.trials[i]->channels[c]->addData(3, samples);
    }
  }
  d.trialPaths.Add("a.trla");
  d.trialPaths.Add("b.trla");
  d.checkInitChnlParam(nullptr);
}

}  // namespace

TEST(AcqDrawDataSet, LinkReachesTheDataSetTrialsAndFlags) {
  CMeAcqDataqv d;
  prepare(d);
  CAcqDrawDataSetLink& link = acqDrawDataSetLink();
  CMeAcqTrialqv* t = link.getTrialRecord(&d, -1, 0);
  ASSERT_EQ(t, d.trials[0]);
  EXPECT_EQ(link.getTotalSample(&d), 3);
  EXPECT_EQ(link.hasChannelArray(t), 1);
  EXPECT_EQ(link.getTotalChannel(t), 3);
  EXPECT_EQ(link.hasChannel(t, 2), 1);
  EXPECT_EQ(link.hasChannel(t, 3), 0);
  EXPECT_EQ(link.hasChannel(t, -1), 0);
  EXPECT_EQ(link.showName(t, 1), CString("M1"));
  EXPECT_EQ(link.showName(t, 9), CString());
  EXPECT_EQ(link.setCurntChnlIndx(t, 2), 1);
  EXPECT_EQ(t->currentChannel, 2);
  EXPECT_EQ(link.setCurntChnlIndx(t, 3), 0);

  EXPECT_EQ(link.isShowChnl4Alltrials(&d, 1), 1);
  EXPECT_EQ(link.setShowChnl4Alltrials(&d, 1, 0), 1);
  EXPECT_EQ(link.isShowChnl4Alltrials(&d, 1), 0);
  EXPECT_EQ(link.getChnlShow_PhycVirt(&d, 1), 0);
  EXPECT_EQ(link.getChnlShow_PhycVirt(&d, 0), 1);
  EXPECT_EQ(link.getChnlShow_PhycVirt(&d, 3), 0);
  EXPECT_EQ(link.setShowChnl4Alltrials(&d, 3, 1), 0);
  d.goodChnl[2] = 0;
  EXPECT_EQ(link.isGoodChnl4Alltrials(&d, 2), 0);
  EXPECT_EQ(link.isGoodChnl4Alltrials(&d, 0), 1);
  EXPECT_EQ(link.isGoodChnl4Alltrials(&d, -1), 0);
  EXPECT_EQ(link.getSelectDataValueUnitMonit(&d, 0, 0, 2, 1), CString("3fT"));

  // During a run the display never makes the data set load: an empty slot stays empty.
  delete d.trials[1];
  d.trials[1] = nullptr;
  d.currentTrial = 1;
  d.acqStatus = kAcqRecording;
  EXPECT_EQ(link.getTrialRecord(&d, -1, 0), nullptr);
  EXPECT_EQ(d.currentTrial, 1);
  EXPECT_EQ(link.getTrialRecord(nullptr, -1, 0), nullptr);
  EXPECT_EQ(link.getTotalSample(nullptr), 0);
}

TEST(AcqDrawDataSet, InstalledLinkServesTheDisplay) {
  CMeAcqDataqv d;
  prepare(d);
  setAcqDrawDataLink(&acqDrawDataSetLink());
  EXPECT_EQ(acqDrawDataLink().getTrialRecord(&d, 1, 1), d.trials[1]);
  setAcqDrawDataLink(nullptr);
  EXPECT_EQ(acqDrawDataLink().getTrialRecord(&d, 1, 1), nullptr);
}

namespace {

// A recording driven as a driver's reader does it: the samples of the trial being filled, the
// counter published after them, the switch to the next trial after a full one.
struct Recording {
  static constexpr INT64 kPerTrial = 400;
  // Channel 0: 20 + g % 40 (never 0, so a trace read from a zeroed trial shows); channel 1: -50.
  static double value(int c, INT64 g) { return c == 0 ? 20.0 + static_cast<double>(g % 40) : -50.0; }

  Recording() {
    std::vector<CAcqChnlGeomqv> geoms(2);
    CDadodavozArray<CAcqChnlGeomqv*> list;
    for (auto& g : geoms) {
      g.m_nGeomType = CMeAcgChannel::kGeomAnalog;
      list.Add(&g);
    }
    d.recordMode = 1;
    d.recordInfo.sampleRate = 1000;
    d.recordInfo.samplesPerTrial = kPerTrial;
    d.recordInfo.trials = 3;
    ok = d.acqInitDataTrlChnlGeom4Record(CString(dir.path().c_str()), "rec", 3, kPerTrial, &list, nullptr) == 1;
    trial = ok ? d.checkInitTrls4Acq(1, 0, 0) : nullptr;
    d.reset4Acq();
    d.acqStatus.store(kAcqRecording);
    for (double* z : {&d.zoomMEGSensor, &d.zoomMEGRef, &d.zoomEEGSensor, &d.zoomEEGRef, &d.zoomTrig,
                      &d.zoomAccelerometer, &d.zoomKind420, &d.zoomOthers})
      *z = 1.0;
  }
  ~Recording() {
    d.acqStatus.store(kAcqRecordEnded);
    d.saveAllTrials();
  }
  // Writes samples up to global sample g1 and publishes them; the switch after a full trial is
  // left to switchTrial.
  void acquire(INT64 g1) {
    for (; g < g1; ++g) {
      for (int c = 0; c < trial->channelCount; ++c) trial->channels[c]->addData1(g % kPerTrial, value(c, g));
      if ((g + 1) % kPerTrial == 0) {
        ++g;
        d.publishAcqSamples(g);
        return;
      }
    }
    d.publishAcqSamples(g);
  }
  void switchTrial() { trial = d.switchTrl4Record(static_cast<int>(g / kPerTrial), 0); }

  testsupport::TempDir dir;
  CMeAcqDataqv d;
  bool ok = false;
  CMeAcqTrialqv* trial = nullptr;
  INT64 g = 0;
};

// The overlay (0) and the columns (1, one column).
struct RecordingDisplay : ::testing::TestWithParam<int> {
  void SetUp() override {
    setAcqDrawDataLink(&acqDrawDataSetLink());
    setAcqDrawTraceLink(&acqDrawDataSetLink());
    ASSERT_TRUE(rec.ok);
    ASSERT_NE(rec.trial, nullptr);
    view.displayMode = GetParam();
    view.displayColumn = 1;
    view.showOverlayLabel = view.showOverlayStats = view.showTrialInfo = view.showScaleNote = 0;
    view.showDataValues = 0;
  }
  void TearDown() override {
    setAcqDrawDataLink(nullptr);
    setAcqDrawTraceLink(nullptr);
  }
  // The host's paint: the data set's current trial, as the timer finds it.
  int paint() { return view.acqDrawTime(&canvas.dc, CRect(0, 0, 800, 600), rec.d.getTrialRecord(-1, 1), &rec.d); }
  // Where sample 0 of the page and channel 0's base line are: x 1 and the common base line 300
  // of the overlay; the column's trace area right of the measured name bar and the first row.
  int x0() const { return GetParam() == 0 ? 1 : static_cast<int>(view.nameBarWidth); }
  int base() const { return GetParam() == 0 ? 300 : static_cast<int>(view.topMargin + view.rowHeight); }
  // Sample k of the page drawn at x0 + k, value v above the base line.
  bool drawn(INT64 k, double v) const {
    return canvas.near(x0() + static_cast<int>(k), base() - static_cast<int>(v), tracefixture::kCurrent);
  }

  Recording rec;
  CAcqDrawqv view;
  tracefixture::Canvas canvas;
};

}  // namespace

TEST_P(RecordingDisplay, WrappedPassDrawsThePreviousTrialsTailThenTheNewTrial) {
  rec.acquire(350);
  ASSERT_EQ(paint(), 1);
  for (INT64 k = 0; k < 349; ++k) ASSERT_TRUE(drawn(k, Recording::value(0, k))) << k;
  // The trial is filled and the next one started before the next paint.
  rec.acquire(400);
  rec.switchTrial();
  ASSERT_NE(rec.trial, nullptr);
  ASSERT_EQ(rec.d.getCurrentTrialIndx(), 1);
  rec.acquire(430);
  ASSERT_EQ(paint(), 1);
  // The tail of trial 0 comes from trial 0 (the new trial holds zeros there).
  for (INT64 k = 350; k < 399; ++k) EXPECT_TRUE(drawn(k, Recording::value(0, k))) << k;
  EXPECT_EQ(canvas.count(tracefixture::kCurrent, x0() + 350, base() - 1, x0() + 400, base() + 2), 0);
  // The next paint starts the new trial at sample 0 where the old one ended.
  ASSERT_EQ(paint(), 1);
  for (INT64 k = 0; k < 29; ++k) EXPECT_TRUE(drawn(399 + k, Recording::value(0, 400 + k))) << k;
  EXPECT_EQ(view.nextDrawSampleIDX, 29);
}

TEST_P(RecordingDisplay, PaintBetweenAFullTrialAndTheSwitchWaitsForTheNewTrial) {
  rec.acquire(300);
  ASSERT_EQ(paint(), 1);
  // The reader has counted the full trial but not switched yet: the counter says trial 1,
  // sample 0, the current trial is still 0, which holds the filling before trial 1.
  rec.acquire(400);
  ASSERT_EQ(rec.d.getCurrentTrialIndx(), 0);
  ASSERT_EQ(acqDrawDataSetLink().getAcqSampleCount(&rec.d), 0);
  ASSERT_EQ(acqDrawDataSetLink().getTrialSwitchCount(&rec.d), 1);
  EXPECT_EQ(acqDrawDataSetLink().getTrialPrev2Record(&rec.d, 0), rec.d.trials[0]);
  // No sample of the new filling yet: the paint draws nothing and keeps its place.
  EXPECT_EQ(paint(), 1);
  EXPECT_EQ(view.nextDrawSampleIDX, 299);
  EXPECT_EQ(canvas.count(tracefixture::kCurrent, x0() + 300, 0, 800, 600), 0);
  rec.switchTrial();
  rec.acquire(420);
  ASSERT_EQ(paint(), 1);
  for (INT64 k = 300; k < 399; ++k) EXPECT_TRUE(drawn(k, Recording::value(0, k))) << k;
  ASSERT_EQ(paint(), 1);
  for (INT64 k = 0; k < 19; ++k) EXPECT_TRUE(drawn(399 + k, Recording::value(0, 400 + k))) << k;
}

INSTANTIATE_TEST_SUITE_P(Layouts, RecordingDisplay, ::testing::Values(0, 1));

TEST(AcqDrawDataSet, TraceLinkReadsTheDataSet) {
  CMeAcqDataqv d;
  prepare(d);
  CAcqDrawDataSetLink& link = acqDrawDataSetLink();
  d.recordInfo.sampleRate = 1000;
  d.recordInfo.preTrigPts = 200;
  d.zoomMEGSensor = 0.25;
  d.invertHighlight = 1;
  d.markLineKind = 2;
  d.setSelect(1, 2);
  d.setSessionName("S1");
  EXPECT_EQ(link.getTotalChnlMonit(&d, false), 3);
  EXPECT_EQ(link.getShowZoomChnlMonit(&d, 0), 0.25);
  EXPECT_EQ(link.getMonitTrlChnlDataWave(&d, 1, true), d.trials[0]->channels[1]->dataWave);
  d.showChnl[1] = 0;
  EXPECT_EQ(link.getMonitTrlChnlDataWave(&d, 1, true), nullptr);
  EXPECT_EQ(link.getMonitTrlChnlDataWave(&d, 1, false), d.trials[0]->channels[1]->dataWave);
  EXPECT_EQ(link.getTotalChnlMonit(&d, true), 2);
  EXPECT_EQ(link.getChnlNameMonit(&d, 2, true), CString("M2"));
  EXPECT_EQ(link.getChnlNameMonit(&d, 1, true), CString());
  EXPECT_EQ(link.getSessionName(&d), CString("S1"));
  EXPECT_EQ(link.getPts4LatencyMs(&d, 50), 250);
  EXPECT_EQ(link.getLatency4ptSecond(&d, 1200), 1.0);
  INT64 a = 0, b = 0;
  EXPECT_EQ(link.getSelect(&d, a, b), 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(link.setSelect(&d, 0, 2), 1);
  link.getSelect(&d, a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(link.getMarkLineKind(&d), 2);
  EXPECT_EQ(link.getInvertHighlight(&d), 1);
  EXPECT_EQ(link.getZoomMEGSensor(&d), 0.25);
  EXPECT_EQ(link.getSegmentMarkCount(&d), 0);
  // Monitoring: the filling before the current one is the one trial itself.
  d.recordMode = 0;
  EXPECT_EQ(link.getTrialPrev2Record(&d, 0), d.trials[0]);
  d.recordMode = 1;
  EXPECT_EQ(link.getTrialPrev2Record(&d, 0), nullptr);  // recording trial 0: none before it
  d.currentTrial = 1;
  EXPECT_EQ(link.getAcqSampleCount(&d), 0);
  EXPECT_EQ(link.getTrialPrev2Record(&d, 0), nullptr);  // the counter says trial 0 still
  d.recordInfo.samplesPerTrial = 3;
  d.publishAcqSamples(4);
  EXPECT_EQ(link.getAcqSampleCount(&d), 1);
  EXPECT_EQ(link.getTrialSwitchCount(&d), 1);
  EXPECT_EQ(link.getTrialPrev2Record(&d, 0), d.trials[0]);
  // Without a data set every answer is neutral.
  EXPECT_EQ(link.getAcqSampleCount(nullptr), 0);
  EXPECT_EQ(link.getTrialPrev2Record(nullptr, 0), nullptr);
  EXPECT_EQ(link.getMonitTrlChnlDataWave(nullptr, 0, true), nullptr);
  EXPECT_EQ(link.getSelect(nullptr, a, b), 0);
}
