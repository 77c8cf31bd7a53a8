#include "source/scan_pipelines/eeg_basic_process_amplitude_cxc/EEGAmpCxcSrcPrcs.h"

#include "dataset/channel/MDChannelqv.h"
#include "platform/testsupport/TestSupport.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcForward.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/AmpCxcFixture.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using ampcxctest::LeadFields;

namespace {

int prepare(CEEGAmpCxcSrcPrcsqv& p, const LeadFields& L) {
  p.autoConfirm = 1;
  p.ampMatch.m_bPickSns = 0;  // every picked electrode scored
  if (!p.setVoxelLeadFields(L.voxels, L.sensors, L.components, L.lf.data(), L.channel.data())) return 0;
  return p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() && p.checkPatternMatchParam() && p.checkSelectBE4ScanStor(1) &&
         p._07aInitSrcSnsLfAmpGrd4MomBcm() && p._60bInitWavMtx4MomBcmp();
}

}  // namespace

// Noise-free sources on MNE's EEG gain, recorded against a reference electrode that carries a
// large offset: the twin's average reference removes it, each scan kind peaks on the source with
// a perfect fit, and the running covariances give the 3 x 3 source covariance.
TEST(EEGAmpCxcSrcPrcs, NoiseFreeSourcesWithTheAverageReference) {
  const LeadFields L = ampcxctest::eegGain();
  ASSERT_TRUE(L.error.empty()) << L.error;
  ASSERT_EQ(L.components, 3);
  const int64_t T = 20, W = 6;
  struct Case {
    const char* name;
    int scan, cxc;
  };
  const Case cases[] = {{"amplitude", 0, 0}, {"sums", 1, 1}, {"products", 1, 2}, {"covariances", 1, 3}};
  for (const int64_t source : {int64_t{40}, int64_t{211}}) {
    const std::vector<double> m = ampcxctest::coupledMoments(T, 3, 1e-8, static_cast<int>(source));
    auto trial = ampcxctest::makeTrial(L, {source}, {m}, T, 1e-3);
    ASSERT_NE(trial, nullptr);
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << k.name << " source " << source);
      CEEGAmpCxcSrcPrcsqv p;
      p.normVoxLfRms = 0;
      p.scanMode = k.scan;
      p.cxcMode = k.cxc;
      p.ampTotalSensors = 24;
      p.slotTotalSensors[0] = 12;
      p.cxcWindow = W;
      p.windows[0].end = T - 1;
      ASSERT_EQ(prepare(p, L), 1);
      ASSERT_EQ(p.prepareTrial(trial.get()), 1);
      int64_t peak = -1;
      double top = -1.0;
      for (int64_t v = 0; v < L.voxels; ++v) {
        if (!p.selectTrlData2AmpCxc(trial.get(), 0, v)) continue;
        double sum = 0.0;
        for (int64_t j = 0; j < p.validRows(); ++j) {
          double values[32] = {};
          int64_t count = 32;
          if (p._08bGetMom_LfPickSnsBcm(0, v, j) && p._08cBmeaCmp2SI(v, 0, j, j, count, values) >= 6) sum += values[5];
        }
        if (sum > top) {
          top = sum;
          peak = v;
        }
      }
      EXPECT_EQ(peak, source);
      ASSERT_EQ(p.selectTrlData2AmpCxc(trial.get(), 0, source), 1);
      EXPECT_NEAR(top, 100.0 * p.validRows(), 1e-6 * p.validRows());
      if (k.cxc != 3 || k.scan != 1) continue;
      ASSERT_EQ(p.validRows(), T - W + 1);
      for (int64_t j = 0; j < p.validRows(); ++j) {
        ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(0, source, j), 1);
        // The population covariance of the moments over the window, upper triangle.
        double mean[3] = {};
        for (int64_t t = j; t < j + W; ++t)
          for (int q = 0; q < 3; ++q) mean[q] += m[t * 3 + q] / W;
        std::vector<double> want;
        for (int a = 0; a < 3; ++a)
          for (int b = a; b < 3; ++b) {
            double s = 0.0;
            for (int64_t t = j; t < j + W; ++t) s += (m[t * 3 + a] - mean[a]) * (m[t * 3 + b] - mean[b]);
            want.push_back(s / W);
          }
        const std::vector<double>& got = p.lastMoments(1);
        ASSERT_EQ(got.size(), 6u);
        for (int q = 0; q < 6; ++q) EXPECT_NEAR(got[q], want[q], 1e-9 * 1e-16) << j << " " << q;
      }
    }
  }
}

// Pick counts above E - 1 take E - 1 electrodes; a count of 0 fails without a message.
TEST(EEGAmpCxcSrcPrcs, PickCountsFollowTheReferencedRank) {
  const int64_t E = 32;
  std::vector<double> lf;
  std::vector<int64_t> ch;
  for (int64_t j = 0; j < E; ++j) {
    for (int k = 0; k < 3; ++k) lf.push_back(std::sin(1.0 + j * 0.7 + k));
    ch.push_back(j);
  }
  CEEGAmpCxcSrcPrcsqv p;
  p.autoConfirm = 1;
  p.ampTotalSensors = 40;
  ASSERT_EQ(p.setVoxelLeadFields(1, E, 3, lf.data(), ch.data()), 1);
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  EXPECT_EQ(p.shared()->amp[0].picks.size(), 31u);
  // Inverse data made by the slot set-up pick E - 1; a total of 0 (kept in existing inverse
  // data) fails silently.
  CEEGAmpCxcSrcPrcsqv r;
  r.autoConfirm = 1;
  r.ampTotalSensors = 0;
  ASSERT_EQ(r.setVoxelLeadFields(1, E, 3, lf.data(), ch.data()), 1);
  ASSERT_EQ(r.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  EXPECT_EQ(r.getInvTime(false)->m_nTotalSns, E - 1);
  CEEGAmpCxcSrcPrcsqv q;
  q.autoConfirm = 1;
  q.ampTotalSensors = 0;
  ASSERT_NE(q.getInvTime(true), nullptr);
  ASSERT_EQ(q.setVoxelLeadFields(1, E, 3, lf.data(), ch.data()), 1);
  EXPECT_EQ(q.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 0);
  EXPECT_EQ(q.lastMessage, CString(""));
  // A CxC slot keeps its total: more electrodes than there are is out of range.
  CEEGAmpCxcSrcPrcsqv c;
  c.autoConfirm = 1;
  c.scanMode = CMEGAmpCxcSrcPrcs::kCxc;
  c.slotTotalSensors[0] = c.slotNormalSensors[0] = E + 5;
  ASSERT_NE(c.getInvTime(true), nullptr);
  ASSERT_EQ(c.setVoxelLeadFields(1, E, 3, lf.data(), ch.data()), 1);
  EXPECT_EQ(c.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 0);
  EXPECT_EQ(c.slotTotalSensors[0], E + 5);
  EXPECT_EQ(c.lastMessage, CString("Number of sensor-beam is out of range?!"));
  // The referenced lead fields sum to 0 over the electrodes.
  for (int k = 0; k < 3; ++k) {
    double s = 0.0;
    for (int64_t j = 0; j < E; ++j) s += q.shared()->lf[j * 3 + k];
    EXPECT_NEAR(s, 0.0, 1e-12);
  }
}

TEST(EEGAmpCxcSrcPrcs, LeadFieldsFromEegForwardData) {
  CMeDataForwardqv fwd;
  ASSERT_EQ(fwd.initVoxSnsLfx(1, 2, 3), 1);
  for (int64_t j = 0; j < 2; ++j) {
    fwd.getVoxSnsLfx()[0].snsLf[j].chnlID = j;
    for (int64_t k = 0; k < 3; ++k) fwd.getVoxSnsLfx()[0].snsLf[j].lf[k] = j == 0 ? 1.0 + k : 3.0;
  }
  CEEGAmpCxcSrcPrcsqv p;
  p.normVoxLfRms = 0;
  EXPECT_EQ(p.takeForwardLeadFields(), 0);
  p.fwdData = &fwd;
  ASSERT_EQ(p.takeForwardLeadFields(), 1);
  // Electrode 0 (1, 2, 3) and electrode 1 (3, 3, 3) about their mean (2, 2.5, 3).
  const std::vector<double> want = {-1.0, -0.5, 0.0, 1.0, 0.5, 0.0};
  EXPECT_EQ(p.shared()->lf, want);
}

// Refused forward starts make nothing: no dataset for the grid, no virtual-sensor positions.
TEST(EEGAmpCxcSrcPrcs, ForwardStartsWithoutDatasetOrPositionsAreRefused) {
  CEEGAmpCxcSrcPrcsqv p;
  p.autoConfirm = 1;
  EXPECT_EQ(p.posGridDewar2VxlSnsLfd(), 0);
  EXPECT_EQ(p.fwdData, nullptr);
  EXPECT_EQ(p.posVirtDewar2VxlSnsLfd(), 0);
  EXPECT_EQ(p.lastMessage, CString("Virtual sensor position has not been defined!?"));
  EXPECT_EQ(p.fwdData, nullptr);
  EXPECT_EQ(p._16fwdVoxSnsLfd2Svd(), 0);
  ASSERT_EQ(p.resetSamSettings(), 1);
  const CVolumSourcImagqv* box = p.getSamSettings(false);
  EXPECT_EQ(box->dimX * 10000 + box->dimY * 100 + box->dimZ, 271734) << "27 x 17 x 34";
}

// The EEG inverse data's count is read back before picking and then lowered to E - 1.
TEST(EEGAmpCxcSrcPrcs, InverseDataCountsAreReadBackAndLowered) {
  testsupport::MessageBoxRecorder boxes;
  const int64_t V = 2, E = 6, C = 3;
  std::vector<double> lf(static_cast<size_t>(V * E * C));
  for (size_t i = 0; i < lf.size(); ++i) lf[i] = std::cos(0.9 * static_cast<double>(i) + 0.2);
  std::vector<int64_t> channel(E);
  for (int64_t j = 0; j < E; ++j) channel[static_cast<size_t>(j)] = j;
  CEEGAmpCxcSrcPrcsqv p;
  p.autoConfirm = 1;
  p.ampTotalSensors = 2;
  ASSERT_EQ(p.setVoxelLeadFields(V, E, C, lf.data(), channel.data()), 1);
  ASSERT_EQ(p.showDlgInverseSettings(), 1);
  ASSERT_NE(p.fwdData, nullptr);
  CEDataTimeInverseqv* inv = p.getInvTime(false);
  ASSERT_NE(inv, nullptr);
  EXPECT_EQ(inv->m_nTotalSns, 2);
  inv->m_nTotalSns = 40;
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  EXPECT_EQ(p.ampTotalSensors, E - 1);
  EXPECT_EQ(p.shared()->amp[0].picks.size(), static_cast<size_t>(E - 1));
}

// Without lead fields the slot set-up counts 18 electrodes: amplitude inverse data it makes pick
// 17, and a CxC slot it makes copies the amplitude data's counts instead of its own defaults.
TEST(EEGAmpCxcSrcPrcs, TheSlotSetUpMakesWhatTheCodesNeedFromTheElectrodes) {
  CEEGAmpCxcSrcPrcsqv p;
  p.scanMode = CMEGAmpCxcSrcPrcs::kMixed;
  ASSERT_EQ(p.checkInitDataInvAmpCxc(), 1);
  p.scanMode = CMEGAmpCxcSrcPrcs::kAmplitude;
  CEDataTimeInverseqv* amp = p.getInvTime(false);
  ASSERT_NE(amp, nullptr);
  EXPECT_EQ(amp->m_nTotalSns, 17);
  EXPECT_EQ(amp->m_nNormalSns, 17);
  EXPECT_EQ(amp->m_nVectorSns, 0);
  p.scanMode = CMEGAmpCxcSrcPrcs::kCxc;
  CEDataTimeInverseqv* slot = p.getInvTime(false);
  ASSERT_NE(slot, nullptr);
  EXPECT_NE(slot, amp);
  EXPECT_EQ(slot->m_nTotalSns * 100 + slot->m_nNormalSns, 1717) << "slot 0 copies the amplitude counts";
  // Existing inverse data keep their counts.
  amp->m_nTotalSns = 9;
  ASSERT_EQ(p.checkInitDataInvAmpCxc(), 1);
  EXPECT_EQ(amp->m_nTotalSns, 9);
}

namespace {
struct EegSlotView : CEEGAmpCxcSrcPrcsqv {
  bool slot(int k) const { return m_inverse->slot[k] != nullptr; }
};
}  // namespace

// An amplitude set-up makes slot 0 and leaves the slot a mixed set-up made; a CxC set-up, which
// uses slot 0 only, lets it go.
TEST(EEGAmpCxcSrcPrcs, AnAmplitudeSetUpLeavesTheOtherSlots) {
  EegSlotView p;
  const struct {
    int scan;
    bool slot1;
  } steps[] = {{CMEGAmpCxcSrcPrcs::kMixed, true}, {CMEGAmpCxcSrcPrcs::kAmplitude, true}, {CMEGAmpCxcSrcPrcs::kCxc, false}};
  for (const auto& c : steps) {
    p.scanMode = c.scan;
    ASSERT_EQ(p.checkInitDataInvAmpCxc(), 1) << c.scan;
    EXPECT_TRUE(p.slot(0)) << c.scan;
    EXPECT_EQ(p.slot(1), c.slot1) << c.scan;
    EXPECT_FALSE(p.slot(2)) << c.scan;
  }
}

// The matcher set-up with the key-sensor switch: a key count not below the entries asks "Disable
// Pick Sensor match?!" (after lowering the key count to the total); Yes in amplitude mode goes
// on, in CxC mode starts, in mixed mode ends this start; No keeps the switch and ends it; key
// counts below the entries match on the key entries.
TEST(EEGAmpCxcSrcPrcs, DisablePickSensorMatchAnswers) {
  struct Case {
    const char* name;
    int scan;
    bool yes;
    int answer;
    bool switchAfter;
  };
  const Case cases[] = {{"amplitude, Yes", 0, true, 1, false}, {"amplitude, No", 0, false, 0, true},
                        {"CxC, Yes", 1, true, 1, false},       {"CxC, No", 1, false, 0, true},
                        {"mixed, Yes", 2, true, 0, false},     {"mixed, No", 2, false, 0, true}};
  const LeadFields L = ampcxctest::eegGain();
  ASSERT_TRUE(L.error.empty()) << L.error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes(c.yes ? IDYES : IDNO);
    CEEGAmpCxcSrcPrcsqv p;
    ASSERT_EQ(p.setVoxelLeadFields(L.voxels, L.sensors, L.components, L.lf.data(), L.channel.data()), 1);
    p.scanMode = c.scan;
    p.cxcMode = 1;
    p.ampTotalSensors = 8;
    p.slotTotalSensors[0] = 3;  // 9 pairs
    p.ampKeySensors = 40;        // lowered to the 8 picked electrodes
    p.slotKeySensors[0] = 9;
    CSrcSnsAmpMatchqv& m = c.scan == 1 ? p.cxcMatch : p.ampMatch;
    m.m_bPickSns = 1;
    EXPECT_EQ(p.checkPatternMatchParam(), c.answer);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Disable Pick Sensor match?!")});
    EXPECT_EQ(m.m_bPickSns != 0, c.switchAfter);
    if (c.scan == 0) EXPECT_EQ(p.ampKeySensors, 8);
    // Yes in amplitude mode goes on to the electrode beam pick's buffers: all 8 electrodes picked.
    if (c.scan == 0 && c.yes) {
      EXPECT_EQ(p.beamPick->forwardSensors(), L.sensors);
      EXPECT_EQ(p.beamPick->pickCount(), 8);
    }
  }
  // Fewer key entries than entries: no question, the key buffers are made.
  testsupport::MessageBoxRecorder boxes;
  CEEGAmpCxcSrcPrcsqv p;
  ASSERT_EQ(p.setVoxelLeadFields(L.voxels, L.sensors, L.components, L.lf.data(), L.channel.data()), 1);
  p.scanMode = CMEGAmpCxcSrcPrcs::kAmplitude;
  p.ampTotalSensors = 8;
  p.ampKeySensors = 5;
  p.ampMatch.m_bPickSns = 1;
  EXPECT_EQ(p.checkPatternMatchParam(), 1);
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(p.ampMatch.m_nKeySns, 5);
  EXPECT_EQ(p.ampMatch.m_nSns, 8);
  EXPECT_EQ(p.beamPick->pickCount(), 5) << "the key electrodes of largest potential are picked";
}

// The amplitude measures come from the electrode beam of the computed potential: the moment of
// the voxel's strongest referenced lead fields, its potential at every electrode, the electrodes
// of largest potential, and their recorded samples (against a reference electrode with a large
// offset) and potentials each referenced to the picks' own mean, scored by "Add_sub2D" pairs.
TEST(EEGAmpCxcSrcPrcs, AmplitudeMeasuresComeFromTheElectrodeBeam) {
  const LeadFields L = ampcxctest::eegGain();
  ASSERT_TRUE(L.error.empty()) << L.error;
  const int64_t T = 5, voxel = 41, K = 12, E = L.sensors, C = L.components;
  auto trial = ampcxctest::makeTrial(L, {40, 150}, {ampcxctest::coupledMoments(T, C, 1e-8, 40),
                                                   ampcxctest::coupledMoments(T, C, 7e-9, 5)}, T, 1e-3);
  ASSERT_NE(trial, nullptr);
  CEEGAmpCxcSrcPrcsqv p;
  p.normVoxLfRms = 0;
  ASSERT_NE(p.getInvTime(true), nullptr);
  p.getInvTime(true)->m_nTotalSns = K;  // the amplitude inverse data's pick count
  p.windows[0].end = T - 1;
  ASSERT_EQ(prepare(p, L), 1);
  ASSERT_EQ(p.ampTotalSensors, K);
  ASSERT_EQ(p.prepareTrial(trial.get()), 1);
  ASSERT_EQ(p.selectTrlData2AmpCxc(trial.get(), 0, voxel), 1);
  // The referenced lead fields of the voxel.
  std::vector<double> lf(static_cast<size_t>(E * C));
  for (int64_t k = 0; k < C; ++k) {
    double mean = 0.0;
    for (int64_t j = 0; j < E; ++j) mean += L.at(voxel, j)[k] / E;
    for (int64_t j = 0; j < E; ++j) lf[j * C + k] = L.at(voxel, j)[k] - mean;
  }
  auto centred = [](std::vector<double> v) {
    double mean = 0.0;
    for (double x : v) mean += x / v.size();
    for (double& x : v) x -= mean;
    return v;
  };
  auto addSub = [](const std::vector<double>& x) {
    std::vector<double> out;
    for (size_t i = 0; i < x.size(); ++i)
      for (size_t j = 0; j < x.size(); ++j) out.push_back(i < j ? x[i] - x[j] : x[i] + x[j]);
    return out;
  };
  auto fit = [](const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(x.size());
    double mx = 0, my = 0, sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < x.size(); ++i) mx += x[i] / n, my += y[i] / n;
    for (size_t i = 0; i < x.size(); ++i) {
      sxy += (x[i] - mx) * (y[i] - my);
      sxx += (x[i] - mx) * (x[i] - mx);
      syy += (y[i] - my) * (y[i] - my);
    }
    return std::max(0.0, 100.0 * (2.0 * sxy / std::sqrt(sxx * syy) - 1.0));
  };
  for (int64_t row = 0; row < T; ++row) {
    ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(0, voxel, row), 1);
    const std::vector<double>& m = p.lastMoments(0);
    std::vector<double> field(static_cast<size_t>(E));
    for (int64_t j = 0; j < E; ++j)
      for (int64_t k = 0; k < C; ++k) field[j] += lf[j * C + k] * m[k];
    double values[32] = {};
    int64_t count = 32;
    ASSERT_GE(p._08cBmeaCmp2SI(voxel, 0, row, row, count, values), 6);
    const std::vector<int64_t>& beam = p.beamPick->picks();
    ASSERT_EQ(static_cast<int64_t>(beam.size()), K);
    // The beam holds the K electrodes of largest potential.
    std::vector<double> mags;
    for (double f : field) mags.push_back(std::fabs(f));
    std::vector<double> sorted = mags;
    std::sort(sorted.rbegin(), sorted.rend());
    std::vector<double> x, y;
    for (const int64_t j : beam) {
      EXPECT_GE(mags[j], sorted[K - 1]);
      x.push_back(trial->getChannel(static_cast<int>(j))->getDataWave()[row]);
      y.push_back(field[j]);
    }
    EXPECT_NEAR(values[5], fit(addSub(centred(x)), addSub(centred(y))), 1e-9);
  }
}
