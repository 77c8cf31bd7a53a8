// The EEG pipeline's own rules over the MEG ones: beam counts limited to the electrodes there
// are without a question, no electrode chosen twice, key sensors below the electrode count,
// and the window check that offers accumulation and refuses the sequence mode.
#include "source/scan_pipelines/eeg_basic_process/tests/EegScanFixture.h"

#include "afx/MessageBox.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

// The normal count C is cut to the S electrodes, then D to what is left for M components: with S
// 21, M 3 and C 10, (21 - 10) / 3 gives 3, so 19 of 21 are used. With no electrodes or no
// components the call fails and both counts come back as 0.
TEST(EegScanSettings, BeamCountsOfTypesTwoAndFiveFitTheElectrodes) {
  struct Case {
    int64_t s, m, c, d;
    int ok;
    int64_t cUsed, dUsed;
  };
  for (const Case& k : {Case{21, 3, 10, 5, 1, 10, 3}, Case{19, 3, 30, 2, 1, 19, 0}, Case{58, 3, 10, 5, 1, 10, 5},
                        Case{58, 3, 50, 5, 1, 50, 2}, Case{0, 3, 10, 5, 0, 0, 0}, Case{21, 0, 10, 5, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "S " << k.s << " M " << k.m << " C " << k.c << " D " << k.d);
    // Starting at -1 shows that the zeros of the failing cases were written by the call.
    int64_t c = -1, d = -1;
    EXPECT_EQ(CEEGVolumLocal02Inv::beamCounts(k.s, k.m, k.c, k.d, c, d), k.ok);
    EXPECT_EQ(c, k.cUsed);
    EXPECT_EQ(d, k.dUsed);
  }
}

TEST(EegScanSettings, SelectionLimitsCountsWithoutAskingAndTakesEachElectrodeOnce) {
  struct Case {
    int mode;
    int32_t total, normal, vector;
    int64_t perVoxel;
    int32_t totalAfter;
  };
  // Type 0 takes all 58 electrodes and leaves the total alone; types 1, 3 and 4 cut the total to
  // 58. Types 2 and 5 use C + 3 * D: 10 + 3 * 5 = 25, and for C 50 D falls to 2, giving 56. With C
  // 70 all 58 go to the normal part. The C and D settings themselves keep the user's values.
  for (const Case& k : {Case{0, 90, 90, 0, 58, 90}, Case{1, 90, 90, 0, 58, 58}, Case{3, 90, 90, 0, 58, 58},
                        Case{4, 90, 90, 0, 58, 58}, Case{1, 20, 90, 0, 20, 20}, Case{2, 90, 10, 5, 25, 90},
                        Case{5, 90, 50, 5, 56, 90}, Case{2, 90, 70, 5, 58, 90}}) {
    SCOPED_TRACE(testing::Message() << "type " << k.mode << " total " << k.total << " C " << k.normal << " D "
                                    << k.vector);
    // With autoConfirm off a question would reach this recorder, which answers No, and be counted.
    testsupport::MessageBoxRecorder boxes(IDNO);
    eegscan::Eeg58Scan s;
    s.build();
    s.pipe.autoConfirm = 0;
    CEDataTimeInverseqv& inv = *s.pipe.timInvData;
    inv.m_nBeamMode = k.mode;
    inv.m_nTotalSns = k.total;
    inv.m_nNormalSns = k.normal;
    inv.m_nVectorSns = k.vector;
    inv.m_nActLf = 1;
    ASSERT_EQ(s.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    EXPECT_EQ(boxes.count(), 0u) << "no question";
    EXPECT_EQ(inv.getNumSns(), k.perVoxel);
    EXPECT_EQ(inv.m_nTotalSns, k.totalAfter);
    EXPECT_EQ(inv.m_nNormalSns, k.normal);
    EXPECT_EQ(inv.m_nVectorSns, k.vector);
    EXPECT_EQ(inv.m_nBeamMode, k.mode == 5 ? 2 : k.mode) << "type 5 is kept as type 2";
    // The first voxel, one in between and the last of the 292.
    for (int64_t v : {0, 100, 291}) {
      const CFISrcElectrodeLf* r = inv.getVxlSnsLf4VxlID(v);
      ASSERT_EQ(r->numSns, k.perVoxel);
      // A set drops repeated channels, so its size matches the count only if all of them differ.
      std::set<int64_t> channels;
      for (int64_t j = 0; j < r->numSns; ++j) channels.insert(r->snsLf[j].chnlID);
      EXPECT_EQ(static_cast<int64_t>(channels.size()), k.perVoxel) << "an electrode chosen twice at voxel " << v;
    }
  }
}

TEST(EegScanSettings, PatternMatchLimitsKeySensorsAndRefusesUnknownTypes) {
  struct Case {
    int matchType;
    int result;
    const char* message;
  };
  for (const Case& k : {Case{1, 1, nullptr}, Case{3, 1, nullptr}, Case{4, 1, nullptr},
                        Case{5, 0, "Pattern Match parameter error!"}}) {
    SCOPED_TRACE(k.matchType);
    testsupport::MessageBoxRecorder boxes(IDNO);
    eegscan::Eeg58Scan s;
    s.build();
    s.pipe.autoConfirm = 0;
    // The selection is made with 32 electrodes, and the settings are raised afterwards. The check
    // must go by the electrodes the records hold: the total returns to 32 and the key sensors drop
    // to 32 - 1 = 31.
    s.pipe.timInvData->m_nBeamMode = 1;
    s.pipe.timInvData->m_nTotalSns = 32;
    ASSERT_EQ(s.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    s.pipe.timInvData->m_nTotalSns = 90;
    s.pipe.timInvData->m_nKeySns = 60;
    s.pipe.ampMatch.m_bPickSns = 1;
    s.pipe.matchType = k.matchType;
    EXPECT_EQ(s.pipe.checkPatternMatchParam(), k.result);
    // The limits are applied even when the match type is refused, so these values hold for type 5
    // as well.
    EXPECT_EQ(s.pipe.timInvData->m_nTotalSns, 32);
    EXPECT_EQ(s.pipe.timInvData->m_nKeySns, 31);
    EXPECT_EQ(s.pipe.ampMatch.m_nKeySns, 31);
    if (k.message != nullptr) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), k.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
}

TEST(EegScanSettings, WindowCheckOffersAccumulationAndRefusesTheSequenceMode) {
  struct Case {
    int64_t mode, end;
    int autoConfirm, answer;
    int result;
    int64_t modeAfter, slices;
    size_t questions;
  };
  // 15000 samples are too many for mode 0: with autoConfirm the scan changes to mode 1 unasked,
  // otherwise the answer decides. Kept in mode 0, the slice count becomes the window's length,
  // 15000 or 1000; in mode 1 it stays at the 1200 set below. Mode 2 is refused and nothing is
  // changed.
  for (const Case& k : {Case{0, 14999, 1, IDNO, 1, 1, 1200, 0}, Case{0, 14999, 0, IDNO, 1, 0, 15000, 1},
                        Case{0, 14999, 0, IDYES, 1, 1, 1200, 1}, Case{0, 999, 0, IDNO, 1, 0, 1000, 0},
                        Case{1, 14999, 0, IDNO, 1, 1, 1200, 0}, Case{2, 999, 1, IDNO, 0, 2, 1200, 0}}) {
    SCOPED_TRACE(testing::Message() << "mode " << k.mode << " end " << k.end << " auto " << k.autoConfirm);
    testsupport::MessageBoxRecorder boxes(k.answer);
    CEEGVolumLocalqvTimeqv pipe;
    pipe.scanMode = k.mode;
    pipe.windowStart[0] = 0;
    pipe.windowEnd[0] = k.end;
    pipe.sliceCount[0] = 1200;
    EXPECT_EQ(pipe.checkdata4srcscan(k.autoConfirm), k.result);
    EXPECT_EQ(pipe.scanMode, k.modeAfter);
    EXPECT_EQ(pipe.sliceCount[0], k.slices);
    EXPECT_EQ(boxes.count(), k.questions);
    if (k.questions) {
      EXPECT_EQ(boxes.last(), "The data size (12000) is too big for real-time source scan, use accumulation instead?");
    }
  }
  testsupport::MessageBoxRecorder boxes;
  CEEGVolumLocalqvTimeqv pipe;
  // The window ends before it starts. Besides refusing it, the check switches the window off.
  pipe.windowStart[0] = 5;
  pipe.windowEnd[0] = 4;
  EXPECT_EQ(pipe.checkdata4srcscan(0), 0);
  EXPECT_EQ(boxes.last(), "Too few selections for source scan!");
  EXPECT_EQ(pipe.windowOn[0], 0);
}

TEST(EegScanSettings, SequenceModeCopiedInIsRefusedBySetUp) {
  eegscan::Eeg58Scan s;
  s.build();
  ASSERT_EQ(s.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  CEEGVolumLocalqvTimeqv other;
  other.windowStart[0] = 0;
  other.windowEnd[0] = 2;
  other.scanMode = CEEGVolumLocal::kScanSequence;
  other.matchType = 1;
  // Kept to show that setSettings() hands over the pointer itself and makes no second set of
  // inverse data.
  CEDataTimeInverseqv* shared = s.pipe.timInvData;
  ASSERT_EQ(other.setSettings(&s.pipe), 1);
  EXPECT_EQ(other.timInvData, shared);
  // The copy is declared after the fixture and so destroyed before it. Were it marked as owner, it
  // would delete data that the fixture's pipeline still holds.
  EXPECT_FALSE(other.ownsTimInvData) << "the inverse data are shared, not owned by the copy";
  // Set again after the copy, so that the refusals below do not depend on which mode setSettings()
  // left behind.
  other.scanMode = CEEGVolumLocal::kScanSequence;
  EXPECT_EQ(other._60bInitWavMtx4MomBcmp(), 0);
  EXPECT_EQ(other.checkdata4srcscan(1), 0);
  other.scanMode = CEEGVolumLocal::kScanAccumulation;
  EXPECT_EQ(other._60bInitWavMtx4MomBcmp(), 1);
  // In accumulation the matrix has one row per accumulated slice, not one per sample of the
  // window.
  EXPECT_EQ(other.dataMtx[0].m_nRows, other.accumSliceCount);
}

TEST(EegScanSettings, WindowRangesOfATrialAndTheControlWindow) {
  testsupport::MessageBoxRecorder boxes;
  eegscan::Eeg58Scan s;
  s.build();  // a trial of 3 samples
  ASSERT_EQ(s.pipe.updateMEGData(), 1);
  struct Case {
    int64_t start0, end0, start1, end1;
    int type, result;
    int64_t first0, last0, first1, last1, length;
    const char* message;
  };
  // Type 0 reports the active window, type 1 the control window. Type 2 joins both, so it gives
  // the total length, 3 + 1 = 4, but no single range. Type 3 is refused, as is an end at sample 3,
  // past the last sample 2, both without a message; a start after the end gives one.
  for (const Case& c : {Case{0, 2, 1, 1, 0, 1, 0, 2, -1, -1, 3, nullptr}, Case{0, 2, 1, 1, 1, 1, -1, -1, 1, 1, 1, nullptr},
                        Case{0, 2, 1, 1, 2, 1, -1, -1, -1, -1, 4, nullptr},
                        Case{0, 3, 1, 1, 0, 0, -1, -1, -1, -1, -1, nullptr},
                        Case{2, 1, 1, 1, 0, 0, -1, -1, -1, -1, -1, " data sample has not been initialized correctly!"},
                        Case{0, 2, 1, 1, 3, 0, -1, -1, -1, -1, -1, nullptr}}) {
    SCOPED_TRACE(testing::Message() << c.start0 << ".." << c.end0 << " type " << c.type);
    boxes.clear();
    s.pipe.autoConfirm = 0;
    s.pipe.windowStart[0] = c.start0;
    s.pipe.windowEnd[0] = c.end0;
    s.pipe.windowStart[1] = c.start1;
    s.pipe.windowEnd[1] = c.end1;
    // Left without values on purpose of the checks below: the call has to write all five, with -1
    // for what does not apply, also when it fails.
    int64_t f0, l0, f1, l1, n;
    EXPECT_EQ(s.pipe.getTrlSelectID2DataBES(s.pipe.mdTrial, c.type, f0, l0, f1, l1, n), c.result);
    EXPECT_EQ(f0, c.first0);
    EXPECT_EQ(l0, c.last0);
    EXPECT_EQ(f1, c.first1);
    EXPECT_EQ(l1, c.last1);
    EXPECT_EQ(n, c.length);
    if (c.message != nullptr) {
      EXPECT_EQ(boxes.last(), c.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
  boxes.clear();
  EXPECT_EQ(s.pipe.setControlWindow(10, 10), 0);
  EXPECT_EQ(boxes.last(), "The control time window is too narrow!");
  boxes.clear();
  // The return value does not tell success from refusal. That the window was taken shows in its
  // size, 11 - 10 + 1 = 2, and in the absence of a message.
  EXPECT_EQ(s.pipe.setControlWindow(10, 11), 0) << "0 in every case, as in the MEG pipeline";
  EXPECT_EQ(s.pipe.windowSize[1], 2);
  EXPECT_EQ(boxes.count(), 0u);
}

// The search for the first recorded trial opens the trials it looks at, each becoming the trial
// held: when every trial is virtual it finds none and holds the last one, now current.
TEST(EegScanSettings, ASearchThatFindsNoRecordedTrialHoldsTheLastItLookedAt) {
  // Declared before the dataset, so the folder with the trial files outlives the object that uses
  // them.
  testsupport::TempDir folder;
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(3, 2, 4), 1);
  CStringArray paths;
  for (int i = 0; i < 3; ++i) paths.Add(folder.file("trial" + std::to_string(i) + ".trl"));
  ASSERT_EQ(data.setTrialFilePaths(paths), 1);
  for (int i = 0; i < 3; ++i) {
    CMDTrialqv* trial = data.getTrialqv(i);
    ASSERT_NE(trial, nullptr);
    CTrialIdentity id = trial->getTrialIdentity();
    id.index = i;
    // The identity is handed out, changed and set back, for all three trials, so that the search
    // has no recorded trial to find.
    id.virtualTrial = 1;
    trial->setTrialIdentity(id);
  }
  // The loop above left trial 2 current. Going back to trial 1 makes sure that trial 2 is held
  // afterwards because the search went there.
  ASSERT_NE(data.getTrialqv(1), nullptr);
  CEEGVolumLocalqvTimeqv pipe;
  pipe.setMEGDataqv(&data);
  pipe.trialSelectMode = 1;
  EXPECT_EQ(pipe.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(heldtrial::isCurrentTrial(data, pipe.mdTrial, 2));
  // With the restriction lifted, virtual trials count too and the search stops at the first one.
  pipe.recordedTrialsOnly = 0;
  ASSERT_EQ(pipe.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 1);
  EXPECT_TRUE(heldtrial::isCurrentTrial(data, pipe.mdTrial, 0)) << "the first trial, now current";
}
