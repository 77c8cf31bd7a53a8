#include "source/volume_source_coherence_for_waveforms/VolumCoherenScan4WaveAmpCxc.h"

#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/tests/LendableTrials.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/AmpCxcFixture.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volume_source_coherence_for_waveforms/tests/WaveCohFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using ampcxctest::LeadFields;
using wavecohtest::fillForward;
using wavecohtest::networksOf;
using wavecohtest::sliceOf;


namespace {

// An engine on its own pipeline over the CTF sphere lead fields, with two coupled sources; one
// voxel per node (the grid is one voxel deep), every pair but a node with itself compared.
struct Scan {
  LeadFields L = ampcxctest::ctfTangential();
  CMDataForwardqv fwd;
  CVolumCoherenScan4WaveAmpCxcqv engine;
  CMEGAmpCxcSrcPrcsqv* pipe = new CMEGAmpCxcSrcPrcsqv;  // owned by the engine
  std::unique_ptr<CMDTrialqv> trial;

  explicit Scan(int64_t samples) {
    engine.setSettings(pipe);
    if (!L.error.empty()) return;
    fillForward(fwd, L);
    trial = ampcxctest::makeTrial(L, {int64_t{9}, int64_t{25}},
                                  {ampcxctest::coupledMoments(samples, L.components, 2e-8, 1),
                                   ampcxctest::coupledMoments(samples, L.components, 1e-8, 4)},
                                  samples);
    pipe->autoConfirm = 1;
    pipe->ampMatch.m_bPickSns = 0;  // every picked sensor scored
    // The fixture's lead fields as they are.
    engine.leadFields = [](CMEGAmpCxcSrcPrcsqv& q) { return q.takeForwardLeadFields(); };
    pipe->fwdData = &fwd;
    pipe->mdTrial = trial.get();
    pipe->ampTotalSensors = 20;
    pipe->windows[0].begin = 0;
    pipe->windows[0].end = samples - 1;
    engine.threads = 2;
    engine.dilutStep = 1;
    engine.miniDist = 0;
    engine.ntwkWnd = 6;
    engine.gcDelay = 1;
  }
  std::vector<CVolumSourcImagqv*> sources() const {
    std::vector<CVolumSourcImagqv*> out;
    CFaceVolumSourceImageqv* face = trial->getVolumeSrcFaceqv(false);
    for (int i = 0; face != nullptr && i < face->getTotalSamFiles(); ++i) out.push_back(face->samFiles[i]);
    return out;
  }
  std::vector<CVolumSourcCoherencImagqv*> networks() const { return networksOf(trial.get()); }
};

}  // namespace

// Real time on the current trial: the trial gets its source image and one network of
// nt - W - D + 1 slices, which is the network of that source image's data point ntwkVxlID;
// with allVxlItems, 13 networks numbered by their data point.
TEST(WaveCoherenceScan, RealTimeScanHandsTheTrialItsImageAndNetworks) {
  for (int all = 0; all < 2; ++all) {
    SCOPED_TRACE(all);
    Scan s(30);
    ASSERT_TRUE(s.L.error.empty()) << s.L.error;
    s.engine.allVxlItems = all;
    s.engine.adjust3DCoord = 0;
    int handOvers = 0;
    s.engine.handOver = [&](const std::function<int()>& give) {
      ++handOvers;
      return give();
    };
    ASSERT_EQ(s.engine.gridSrcScan(), 1);
    EXPECT_EQ(handOvers, 1);
    const auto sources = s.sources();
    const auto nets = s.networks();
    ASSERT_EQ(sources.size(), 1u);
    ASSERT_EQ(nets.size(), all ? 13u : 1u);
    EXPECT_EQ(sources[0]->getTimeSliceTotal(), 30);
    EXPECT_EQ(sources[0]->notes, CString("Crl Gof Gov Qx \n"));
    for (size_t i = 0; i < nets.size(); ++i) {
      const int64_t point = all ? static_cast<int64_t>(i) : 1;
      ASSERT_EQ(nets[i]->getTimeSliceTotal(), 30 - 6 - 1 + 1);
      ASSERT_EQ(nets[i]->getSizeWHD(), 40);
      CVolumCoherenScan4WaveAmpCxcqv check;
      check.dilutStep = 1;
      check.miniDist = 0;
      check.ntwkWnd = 6;
      check.gcDelay = 1;
      std::unique_ptr<CVolumSourcCoherencImagqv> want(check.getVolumSourcCoherenc4SrcImag(sources[0], point, 0));
      ASSERT_TRUE(want && check.srcImg2SrcCohImgSelectVP(sources[0], want.get(), point));
      for (int64_t t = 0; t < want->getTimeSliceTotal(); ++t) ASSERT_EQ(sliceOf(nets[i], t), sliceOf(want.get(), t)) << t;
    }
    // The sources are coupled: their nodes correlate in the network.
    EXPECT_GT(std::fabs(nets[0]->netTimVxlData[0][9][25]), 0.5);
  }
}

TEST(WaveCoherenceScan, AdjustedNetworksMoveOneNodeStep) {
  Scan s(20);
  ASSERT_TRUE(s.L.error.empty()) << s.L.error;
  ASSERT_EQ(s.engine.gridSrcScan(), 1);
  ASSERT_EQ(s.networks().size(), 1u);
  const CVolumSourcCoherencImagqv* net = s.networks()[0];
  const CVolumSourcImagqv* src = s.sources()[0];
  double x, y, z, sx, sy, sz;
  net->getSAMstartPoint(x, y, z);
  src->getSAMstartPoint(sx, sy, sz);
  EXPECT_DOUBLE_EQ(x, sx + 5.0 + 10.0);  // half a node, then one node step
  EXPECT_DOUBLE_EQ(y, sy + 5.0 + 10.0);
  EXPECT_DOUBLE_EQ(net->samOriginal.centreX - src->originSphere.centreX, 10.0);
}

// Accumulation: each segment's network comes from that segment's own scan. Three segments onto
// two slices: slice 0 is the mean of the networks of segments 0 and 2, slice 1 that of segment
// 1, each as a real-time scan of that segment alone gives it; a partial fourth segment is not
// scanned, and the pipeline's window is restored.
TEST(WaveCoherenceScan, AccumulationComputesEachSegmentFromItsOwnImage) {
  const int64_t seg = 7;
  auto segmentNetwork = [&](int64_t begin) {
    Scan s(40);
    s.pipe->windows[0].begin = begin;
    s.pipe->windows[0].end = begin + seg - 1;
    EXPECT_EQ(s.engine.gridSrcScan(), 1);
    EXPECT_EQ(s.networks().size(), 1u);
    return s.networks().empty() ? std::vector<double>() : sliceOf(s.networks()[0], 0);
  };
  Scan s(40);
  ASSERT_TRUE(s.L.error.empty()) << s.L.error;
  s.pipe->storeMode = CMEGAmpCxcSrcPrcs::kAccumulation;
  s.pipe->windows[0].end = 3 * seg + 2;  // three whole segments and a partial one
  s.engine.acumSlices = 2;
  ASSERT_EQ(s.engine.gridSrcScan(), 1);
  EXPECT_EQ(s.engine.segmentCount, 3);
  EXPECT_EQ(s.engine.sliceCounts, (std::vector<double>{2.0, 1.0}));
  EXPECT_EQ(s.pipe->windows[0].begin, 0);
  EXPECT_EQ(s.pipe->windows[0].end, 3 * seg + 2);
  ASSERT_EQ(s.networks().size(), 1u);
  const CVolumSourcCoherencImagqv* net = s.networks()[0];
  ASSERT_EQ(net->getTimeSliceTotal(), 2);
  const std::vector<double> n0 = segmentNetwork(0), n1 = segmentNetwork(seg), n2 = segmentNetwork(2 * seg);
  const std::vector<double> got0 = sliceOf(net, 0), got1 = sliceOf(net, 1);
  ASSERT_EQ(got0.size(), n0.size());
  double worst = 0;
  for (size_t i = 0; i < n0.size(); ++i) {
    worst = std::max(worst, std::fabs(got0[i] - (n0[i] + n2[i]) / 2));
    worst = std::max(worst, std::fabs(got1[i] - n1[i]));
  }
  EXPECT_LE(worst, 1e-12);
  EXPECT_NE(n0, n2) << "the segments differ, so a sum over segments would show";
  ASSERT_EQ(s.sources().size(), 1u);
  EXPECT_EQ(s.sources()[0]->getTimeSliceTotal(), seg);
}

// A window shorter than one segment scans nothing; the zero network is still handed over.
TEST(WaveCoherenceScan, AccumulationShorterThanOneSegment) {
  Scan s(20);
  ASSERT_TRUE(s.L.error.empty()) << s.L.error;
  s.pipe->storeMode = CMEGAmpCxcSrcPrcs::kAccumulation;
  s.pipe->windows[0].end = 4;
  ASSERT_EQ(s.engine.gridSrcScan(), 1);
  EXPECT_EQ(s.engine.segmentCount, 0);
  ASSERT_EQ(s.networks().size(), 1u);
  for (double v : sliceOf(s.networks()[0], 0)) ASSERT_EQ(v, 0.0);
}

// A stop request: the trial receives nothing of the window being scanned.
TEST(WaveCoherenceScan, StoppedScanHandsNothingOver) {
  Scan s(20);
  ASSERT_TRUE(s.L.error.empty()) << s.L.error;
  s.engine.stopFlag = 1;
  s.engine.gridSrcScan();
  EXPECT_TRUE(s.sources().empty());
  EXPECT_TRUE(s.networks().empty());
}

// Failures: no pipeline, a data point outside the voxel values (memory message, nothing
// handed over), an unknown trial choice.
TEST(WaveCoherenceScan, Failures) {
  testsupport::MessageBoxRecorder boxes;
  CVolumCoherenScan4WaveAmpCxcqv none;
  EXPECT_EQ(none.gridSrcScan(), 0);
  EXPECT_EQ(boxes.last(), CString("Initializing scan error!"));
  {
    Scan s(20);
    ASSERT_TRUE(s.L.error.empty()) << s.L.error;
    s.engine.ntwkVxlID = 99;
    boxes.clear();
    EXPECT_EQ(s.engine.gridSrcScan(), 1);  // the dataset scan goes on; the trial does not count
    EXPECT_EQ(boxes.last(), CString("Is memory enough for creating new Source Connection Imaging!?"));
    EXPECT_TRUE(s.networks().empty());
    EXPECT_TRUE(s.sources().empty());
  }
}

// All trials and a marker class (marks on trial 2 twice): each good trial scanned once, the
// dataset's processing mark cleared afterwards, the dataset's current trial not moved.
// The first-trial check hands over the trial the choice scans first, not only the current one.
TEST(WaveCoherenceScan, FirstTrialCheckFindsTheFirstTrialOfTheChoice) {
  CVolumCoherenScan4WaveAmpCxcqv engine;
  EXPECT_EQ(engine.getCheck1stTrl4InitFwdInvData(), 0) << "no pipeline";
  auto* pipe = new CMEGAmpCxcSrcPrcsqv;
  engine.setSettings(pipe);
  EXPECT_EQ(engine.getCheck1stTrl4InitFwdInvData(), 0) << "no data";
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(3, 4, 10), 1);
  ASSERT_EQ(data.setCurrentTrialIndx(2), 1);
  pipe->megData = &data;
  pipe->trialSelectMode = 1;
  ASSERT_EQ(engine.getCheck1stTrl4InitFwdInvData(), 1);
  EXPECT_EQ(pipe->mdTrial, data.getMDTrial(0)) << "every trial in order starts at the first";
  EXPECT_EQ(pipe->trialSelectMode, 1);
  pipe->trialSelectMode = 0;
  ASSERT_EQ(engine.getCheck1stTrl4InitFwdInvData(), 1);
  EXPECT_EQ(pipe->mdTrial, data.getMDTrial(2)) << "the current trial";

  CMEGDataqv one;
  ASSERT_EQ(one.initMEGData(1, 4, 10), 1);
  pipe->megData = &one;
  pipe->mdTrial = nullptr;
  pipe->trialSelectMode = 2;
  ASSERT_EQ(engine.getCheck1stTrl4InitFwdInvData(), 1);
  EXPECT_EQ(pipe->trialSelectMode, 0) << "a single trial is scanned as the current one";
  EXPECT_EQ(pipe->mdTrial, one.getMDTrial(0));
}

TEST(WaveCoherenceScan, AllTrialsAndMarkerClassTrials) {
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    const LeadFields L = ampcxctest::ctfTangential();
    ASSERT_TRUE(L.error.empty()) << L.error;
    CMDataForwardqv fwd;
    fillForward(fwd, L);
    const int64_t T = 20;
    CMEGDataqv data;
    ASSERT_EQ(data.initMEGData(3, static_cast<int>(L.sensors), T), 1);
    lendtest::makeLendable(data, -1);
    wavecohtest::fillTrials(
        data, L, T, [](int i) { return std::vector<int64_t>{4 + 10 * i}; }, [](int i) { return std::vector<int>{i}; });
    data.getMDTrial(1)->setTrialGood(false);
    const int current = data.getCurrentTrialIndx();
    CVolumCoherenScan4WaveAmpCxcqv engine;
    auto* pipe = new CMEGAmpCxcSrcPrcsqv;
    engine.setSettings(pipe);
    pipe->autoConfirm = 1;
    pipe->ampMatch.m_bPickSns = 0;  // every picked sensor scored
    // The fixture's lead fields as they are.
    engine.leadFields = [](CMEGAmpCxcSrcPrcsqv& q) { return q.takeForwardLeadFields(); };
    pipe->fwdData = &fwd;
    pipe->megData = &data;
    pipe->trialSelectMode = mode;
    pipe->ampTotalSensors = 20;
    pipe->windows[0].end = T - 1;
    CMarkerData marks;
    marks.addClassifyTrial(2, 0, 5, 5, 1000.0, 0.0);
    marks.addClassifyTrial(2, 0, 5, 5, 1000.0, 0.0);
    pipe->markerData = &marks;
    engine.dilutStep = 1;
    engine.ntwkWnd = 5;
    engine.threads = 2;
    ASSERT_EQ(engine.gridSrcScan(), 1);
    EXPECT_EQ(engine.scannedTrials, mode == 1 ? 2 : 1);
    for (int i = 0; i < 3; ++i) {
      CFaceVolumSourceCoherenceImageqv* face = data.getMDTrial(i)->getFaceVolumSourceCoherenceImageqv(0);
      const int want = (mode == 1 && i != 1) || (mode == 2 && i == 2) ? 1 : 0;
      EXPECT_EQ(face != nullptr ? face->getTotalSamFiles() : 0, want) << i;
      if (want == 1) {
        // Named after the trial scanned, not the dataset's current one.
        CString tail;
        tail.Format("_trial_%d_SrcID0", i);
        EXPECT_EQ(face->getSam3Dqv(0)->getSamName().Right(tail.GetLength()), tail) << i;
      }
    }
    EXPECT_EQ(data.getCurrentTrialIndx(), current);
    EXPECT_EQ(data.getProcessing(), 0);
  }
}

// All trials with the multi-source and the network sums: trials 0 and 1 are scanned, the
// storing trial 2 receives the summed source image and the network sum, the mean of the two
// trials' networks, and goes back to its dataset; nothing stays in the engine.
TEST(WaveCoherenceScan, MultiTrialSumsGoToTheStoringTrial) {
  const LeadFields L = ampcxctest::ctfTangential();
  ASSERT_TRUE(L.error.empty()) << L.error;
  CMDataForwardqv fwd;
  fillForward(fwd, L);
  const int64_t T = 20;
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(3, static_cast<int>(L.sensors), T), 1);
  wavecohtest::fillTrials(
      data, L, T, [](int i) { return std::vector<int64_t>{4 + 10 * i, 30}; },
      [](int i) { return std::vector<int>{i, 7}; });
  lendtest::makeLendable(data, 2);
  CMDTrialqv* storing = data.getMDTrial(2);
  CVolumCoherenScan4WaveAmpCxcqv engine;
  auto* pipe = new CMEGAmpCxcSrcPrcsqv;
  engine.setSettings(pipe);
  pipe->autoConfirm = 1;
  pipe->ampMatch.m_bPickSns = 0;  // every picked sensor scored
  // The fixture's lead fields as they are.
  engine.leadFields = [](CMEGAmpCxcSrcPrcsqv& q) { return q.takeForwardLeadFields(); };
  pipe->fwdData = &fwd;
  pipe->megData = &data;
  pipe->mdTrial = data.getMDTrial(0);
  pipe->ampTotalSensors = 20;
  pipe->windows[0].end = T - 1;
  pipe->trialSelectMode = 1;
  pipe->recordedTrialsOnly = 0;
  pipe->multiTrialResults = 1;
  pipe->resultTrialIndex = 2;
  engine.multiCohSum = 1;
  engine.dilutStep = 1;
  engine.ntwkWnd = 5;
  engine.threads = 2;
  ASSERT_EQ(engine.gridSrcScan(), 1);
  EXPECT_EQ(engine.scannedTrials, 2);
  lendtest::expectHandedBack(data, 2, storing, pipe->resultTrial, 1);
  auto netsOf = [&](int t) { return networksOf(data.getMDTrial(t)); };
  ASSERT_EQ(netsOf(0).size(), 1u);
  ASSERT_EQ(netsOf(1).size(), 1u);
  ASSERT_EQ(netsOf(2).size(), 1u);
  const CVolumSourcCoherencImagqv* sum = netsOf(2)[0];
  ASSERT_EQ(sum->getTimeSliceTotal(), netsOf(0)[0]->getTimeSliceTotal());
  for (int64_t t = 0; t < sum->getTimeSliceTotal(); ++t)
    ASSERT_NO_FATAL_FAILURE(lendtest::expectMeanOf(sliceOf(sum, t), {sliceOf(netsOf(0)[0], t), sliceOf(netsOf(1)[0], t)}));
  for (int i = 0; i < CVolumCoherenScan4WaveAmpCxc::kSums; ++i) {
    EXPECT_EQ(engine.cohSumAct[i], nullptr);
    EXPECT_EQ(engine.cohSumCtl[i], nullptr);
  }
}

// With the control window the storing trial also gets the mean of the difference networks:
// each trial's active network less the mean over the slices of its control network.
TEST(WaveCoherenceScan, MultiTrialSumsOfActiveMinusControlNetworks) {
  const LeadFields L = ampcxctest::ctfTangential();
  ASSERT_TRUE(L.error.empty()) << L.error;
  CMDataForwardqv fwd;
  fillForward(fwd, L);
  const int64_t T = 40;
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(3, static_cast<int>(L.sensors), T), 1);
  wavecohtest::fillTrials(
      data, L, T, [](int i) { return std::vector<int64_t>{4 + 10 * i, 30}; },
      [](int i) { return std::vector<int>{i, 7}; });
  lendtest::makeLendable(data, 2);
  CMDTrialqv* storing = data.getMDTrial(2);
  CVolumCoherenScan4WaveAmpCxcqv engine;
  auto* pipe = new CMEGAmpCxcSrcPrcsqv;
  engine.setSettings(pipe);
  pipe->autoConfirm = 1;
  pipe->ampMatch.m_bPickSns = 0;  // every picked sensor scored
  // The fixture's lead fields as they are.
  engine.leadFields = [](CMEGAmpCxcSrcPrcsqv& q) { return q.takeForwardLeadFields(); };
  pipe->fwdData = &fwd;
  pipe->megData = &data;
  pipe->mdTrial = data.getMDTrial(0);
  pipe->ampTotalSensors = 20;
  pipe->windows[0].begin = 0;
  pipe->windows[0].end = 19;
  pipe->windows[1].active = 1;
  pipe->windows[1].begin = 20;
  pipe->windows[1].end = 39;
  pipe->trialSelectMode = 1;
  pipe->recordedTrialsOnly = 0;
  pipe->multiTrialResults = 1;
  pipe->resultTrialIndex = 2;
  engine.multiCohSum = 1;
  engine.dilutStep = 1;
  engine.ntwkWnd = 5;
  engine.threads = 2;
  ASSERT_EQ(engine.gridSrcScan(), 1);
  auto netsOf = [&](int t) { return networksOf(data.getMDTrial(t)); };
  // Each scanned trial: the active and the control network; the storing trial: their two means
  // and the mean difference.
  ASSERT_EQ(netsOf(0).size(), 2u);
  ASSERT_EQ(netsOf(1).size(), 2u);
  ASSERT_EQ(netsOf(2).size(), 3u);
  const CVolumSourcCoherencImagqv* difference = netsOf(2)[2];
  auto minusBaseline = [&](int trial, int64_t t) {
    const CVolumSourcCoherencImagqv* active = netsOf(trial)[0];
    const CVolumSourcCoherencImagqv* control = netsOf(trial)[1];
    std::vector<double> out = sliceOf(active, t), mean(out.size(), 0.0);
    for (int64_t k = 0; k < control->getTimeSliceTotal(); ++k) {
      const std::vector<double> c = sliceOf(control, k);
      for (size_t i = 0; i < c.size(); ++i) mean[i] += c[i] / double(control->getTimeSliceTotal());
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] -= mean[i];
    return out;
  };
  ASSERT_EQ(difference->getTimeSliceTotal(), netsOf(0)[0]->getTimeSliceTotal());
  double largest = 0;
  for (int64_t t = 0; t < difference->getTimeSliceTotal(); ++t) {
    ASSERT_NO_FATAL_FAILURE(lendtest::expectMeanOf(sliceOf(difference, t), {minusBaseline(0, t), minusBaseline(1, t)}));
    for (double v : sliceOf(difference, t)) largest = std::max(largest, std::fabs(v));
  }
  EXPECT_GT(largest, 1e-3);
  for (int i = 0; i < CVolumCoherenScan4WaveAmpCxc::kSums; ++i) EXPECT_EQ(engine.cohSumSub[i], nullptr);
}

// "Global Channel Normalization": a trial seven times as strong gives the same source image
// when it is on (its sensors are scanned at unit root mean square), and moments seven times as
// large when it is off; the trial's samples are not changed either way.
TEST(WaveCoherenceScan, GlobalChannelNormalizationScansTrialsAtOneStrength) {
  auto scanned = [](double scale, int norm, std::vector<double>& values, double& firstSample) {
    Scan s(24);
    ASSERT_TRUE(s.L.error.empty()) << s.L.error;
    for (int c = 0; c < s.trial->getTotalChannel(); ++c) {
      double* x = s.trial->getChannel(c)->getDataWave();
      for (int64_t t = 0; t < s.trial->getChannel(c)->getTotalSample(); ++t) x[t] *= scale;
    }
    const double before = s.trial->getChannel(0)->getDataWave()[5];
    s.pipe->channelNorm = norm;
    ASSERT_EQ(s.engine.gridSrcScan(), 1);
    firstSample = s.trial->getChannel(0)->getDataWave()[5];
    EXPECT_EQ(firstSample, before);
    const auto sources = s.sources();
    ASSERT_EQ(sources.size(), 1u);
    const CVolumSourcImagqv* image = sources[0];
    const int64_t n = image->getSizeWHD() * image->getDataPts4Voxel() * image->getTimeSliceTotal();
    values.assign(image->getTimeVoxelPt(), image->getTimeVoxelPt() + n);
  };
  std::vector<double> unit, strong, unitRaw, strongRaw;
  double sample = 0;
  ASSERT_NO_FATAL_FAILURE(scanned(1.0, 1, unit, sample));
  ASSERT_NO_FATAL_FAILURE(scanned(7.0, 1, strong, sample));
  ASSERT_NO_FATAL_FAILURE(scanned(1.0, 0, unitRaw, sample));
  ASSERT_NO_FATAL_FAILURE(scanned(7.0, 0, strongRaw, sample));
  ASSERT_EQ(unit.size(), strong.size());
  double largest = 0;
  size_t differing = 0;
  for (size_t i = 0; i < unit.size(); ++i) {
    largest = std::max(largest, std::fabs(unit[i]));
    ASSERT_NEAR(strong[i], unit[i], 1e-9 * std::fabs(unit[i]) + 1e-30) << i;
    differing += unitRaw[i] != 0 && std::fabs(strongRaw[i] / unitRaw[i] - 1) > 1e-6;
  }
  EXPECT_GT(largest, 0);
  EXPECT_GT(differing, 0u);  // without it, the moments follow the trial's strength
}
