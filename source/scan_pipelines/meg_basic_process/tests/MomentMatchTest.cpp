// The matcher set-up and its questions, the values of one sample, the work matrices, settings
// copies between pipelines and the memory check.
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include "platform/testsupport/TestSupport.h"
#include "source/pattern_match/source_sensor_pattern_match/DlgPatternMatchSettings.h"
#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

TEST(MomentMatch, KeySensorQuestionBeforeTheScanAndCorrectionOnTheWorker) {
  for (const auto& [autoConfirm, answer, result, boxes] :
       {std::tuple{0, int{IDNO}, 0, 1u}, std::tuple{0, int{IDYES}, 1, 1u}, std::tuple{1, 0, 1, 0u}}) {
    SCOPED_TRACE(autoConfirm * 10 + (answer == IDYES));
    scantest::Eeg58Scan s;
    s.build();
    ASSERT_EQ(s.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    s.pipe.autoConfirm = autoConfirm;
    s.pipe.ampMatch.m_bPickSns = 1;
    s.pipe.timInvData->m_nKeySns = 58;
    testsupport::MessageBoxRecorder recorder;
    if (answer) recorder.answer(answer);
    // After a Yes on the user-interface thread the matcher's settings dialog shows the counts.
    testsupport::DialogScript script;
    const bool dialog = autoConfirm == 0 && answer == IDYES;
    if (dialog)
      script.then([](CDialog& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(CDlgPatternMatchSettings::IDC_SENSORS), CString("58"));
        EXPECT_EQ(dlg.GetDlgItemText(CDlgPatternMatchSettings::IDC_KEY_COUNT), CString("57"));
        testsupport::clickButton(dlg, IDOK);
      });
    EXPECT_EQ(s.pipe.checkPatternMatchParam(), result);
    EXPECT_EQ(script.runs(), dialog ? 1 : 0);
    ASSERT_EQ(recorder.count(), boxes);
    if (boxes) {
      EXPECT_EQ(recorder.last(),
                CString("Key Sensors should  be smaller than inverse sensor (58 <58), Correct and continue?!"));
    }
    if (result) {
      EXPECT_EQ(s.pipe.timInvData->m_nKeySns, 57);
    }
  }
}

// Match type 0 prepares the amplitude matcher's key-sensor buffers whether or not key sensors
// are used, so a key count the matcher refuses refuses type 0; type 1 asks for them only with
// key sensors on.
TEST(MomentMatch, TypeZeroPreparesTheKeySensorBuffersAlways) {
  for (const auto& [type, result] : {std::pair{0, 0}, std::pair{1, 1}}) {
    SCOPED_TRACE(type);
    scantest::Eeg58Scan s;
    s.build();
    ASSERT_EQ(s.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    s.pipe.autoConfirm = 1;
    s.pipe.matchType = type;
    s.pipe.ampMatch.m_bPickSns = 0;
    s.pipe.timInvData->m_nKeySns = 59;  // more than the 58 sensors: no question without key sensors
    testsupport::MessageBoxRecorder recorder;
    EXPECT_EQ(s.pipe.checkPatternMatchParam(), result);
    if (result == 0) {
      EXPECT_EQ(recorder.last(), CString("The numbers of sensors for Pattern Match are incorrect!?"));
    }
  }
}

TEST(MomentMatch, CrossChannelMatchesTakeEveryPairType) {
  // The cross-channel pick matcher builds the pair values of every pair type; a pair type
  // outside 0 to 9 has no pairs and a match type outside 0 to 4 no matcher.
  for (int type : {0, 4}) {
    for (int pairType = 0; pairType <= 9; ++pairType) {
      scantest::Eeg58Scan s;
      s.build();
      s.pipe.matchType = type;
      s.pipe.ampMatch.m_nPairType = pairType;
      s.pipe.timInvData->m_nKeySns = 20;  // type 0 prepares the key buffers: fewer keys than the 58 sensors
      testsupport::MessageBoxRecorder recorder;
      s.setUp();
      EXPECT_EQ(recorder.count(), 0) << type << " " << pairType;
      ASSERT_EQ(s.pipe._61aGetTimSnsMtx4SrcTrlSlc(7, s.pipe.mdTrial, 0), 1);
      ASSERT_EQ(s.pipe._62GetMom4LfdTimData(7, 0, 1), 1);
      std::vector<double> out(21, -1.0);
      int64_t count = 21;
      EXPECT_GT(s.pipe._81GetMatchCgcMn4BmeaBcmp(7, 0, 1, 1, count, out.data()), 3) << type << " " << pairType;
    }
  }
  struct {
    int type;
    int pairType;
    const char* message;
  } cases[] = {{0, 10, nullptr}, {4, -1, nullptr}, {5, 0, "Pattern Match parameter error!"}};
  for (const auto& c : cases) {
    scantest::Eeg58Scan s;
    s.build();
    s.pipe.autoConfirm = 0;
    ASSERT_EQ(s.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    s.pipe.matchType = c.type;
    s.pipe.ampMatch.m_nPairType = c.pairType;
    s.pipe.timInvData->m_nKeySns = 20;
    testsupport::MessageBoxRecorder recorder;
    EXPECT_EQ(s.pipe.checkPatternMatchParam(), 0);
    if (c.message) {
      EXPECT_EQ(recorder.last(), CString(c.message));
    }
  }
}

TEST(MomentMatch, ValuesOfOneSample) {
  scantest::Eeg58Scan s;
  s.build();
  s.setUp();
  ASSERT_EQ(s.pipe._61aGetTimSnsMtx4SrcTrlSlc(7, s.pipe.mdTrial, 0), 1);
  ASSERT_EQ(s.pipe._62GetMom4LfdTimData(7, 0, 1), 1);
  std::vector<double> out(21, -1.0);
  int64_t count = 21;
  EXPECT_EQ(s.pipe._81GetMatchCgcMn4BmeaBcmp(7, 0, 1, 1, count, out.data()), 7);
  EXPECT_EQ(count, 7) << "six statistics and the moment's magnitude";
  EXPECT_EQ(out[7], -1.0);
  int components = 0;
  double* moments = nullptr;
  ASSERT_EQ(s.pipe.getSrcMomTimC(0, 1, components, moments), 1);
  EXPECT_EQ(components, 3);
  EXPECT_EQ(moments, s.pipe.momMtx[0].getDataPPr(1));
  EXPECT_EQ(s.pipe.getSrcMomTimC(1, 0, components, moments), 0);
  EXPECT_EQ(components, 0);

  count = 6;  // room for the statistics only
  EXPECT_EQ(s.pipe._81GetMatchCgcMn4BmeaBcmp(7, 0, 1, 1, count, out.data()), 6);
  // Raw moments need three more values: with room for two none is written.
  s.pipe.momDirPrcs.m_nMomImgType = CSrcMomentDirPrcs::kRawMoment;
  out.assign(21, -1.0);
  count = 8;
  EXPECT_EQ(s.pipe._81GetMatchCgcMn4BmeaBcmp(7, 0, 1, 1, count, out.data()), 6);
  EXPECT_EQ(out[6], -1.0);
  count = 9;
  EXPECT_EQ(s.pipe._81GetMatchCgcMn4BmeaBcmp(7, 0, 1, 1, count, out.data()), 9);
  s.pipe.momDirPrcs.m_nMomImgType = CSrcMomentDirPrcs::kMagnitude;
  count = 21;
  EXPECT_EQ(s.pipe._81GetMatchCgcMn4BmeaBcmp(7, 0, 1, 3, count, out.data()), 0) << "no row 3";
  s.pipe.matchType = 5;
  EXPECT_EQ(s.pipe._81GetMatchCgcMn4BmeaBcmp(7, 0, 1, 1, count, out.data()), 0);
}

TEST(MomentMatch, WorkMatricesPerScanMode) {
  scantest::Eeg58Scan s;
  s.build();
  ASSERT_EQ(s.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  s.pipe.windowOn[1] = 1;
  s.pipe.windowStart[1] = 0;
  s.pipe.windowEnd[1] = 1;
  ASSERT_EQ(s.pipe._60bInitWavMtx4MomBcmp(), 1);
  EXPECT_EQ(s.pipe.dataMtx[1].m_nRows, 2);
  EXPECT_EQ(s.pipe.momMtx[0].m_nCols, 3);
  EXPECT_EQ(s.pipe.auxMtx[0].m_nCols, 58);
  s.pipe.scanMode = CMEGVolumLocal::kScanAccumulation;
  s.pipe.sliceCount[0] = 2;
  ASSERT_EQ(s.pipe._60bInitWavMtx4MomBcmp(), 1);
  EXPECT_EQ(s.pipe.dataMtx[0].m_nRows, 2);
  EXPECT_EQ(s.pipe.windowOn[0] * 100 + s.pipe.windowOn[1] * 10 + s.pipe.windowOn[2], 100);
  s.pipe.scanMode = 9;
  EXPECT_EQ(s.pipe._60bInitWavMtx4MomBcmp(), 0);
}

// A pipeline owns its inverse data and settings image: a copy would delete them twice.
static_assert(!std::is_copy_constructible_v<CMEGVolumLocalqvTimeqv>);
static_assert(!std::is_copy_assignable_v<CMEGVolumLocalqvTimeqv>);

TEST(MomentMatch, SettingsCopiesShareNothingTheyWouldDelete) {
  scantest::Eeg58Scan s;
  s.build();
  ASSERT_EQ(s.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  std::atomic<int32_t> stop{0};
  s.pipe.stopFlag = &stop;
  s.pipe.windowEnd[0] = 9;
  {
    CMEGVolumLocalqvTimeqv copy;
    ASSERT_EQ(copy.setSettings(&s.pipe), 1);
    EXPECT_NE(copy.samSettings, s.pipe.samSettings) << "an own settings image";
    EXPECT_EQ(copy.samSettings->dimX, s.pipe.samSettings->dimX);
    EXPECT_EQ(copy.timInvData, s.pipe.timInvData);
    EXPECT_EQ(copy.windowSize[0], 10);
    EXPECT_EQ(copy.windowCount, 1);
    stop = 1;
    EXPECT_TRUE(copy.isStopped());
  }  // the copy's end deletes neither the inverse data nor the original's settings image
  EXPECT_EQ(s.pipe.timInvData->getNumVxl(), s.nVox);
  EXPECT_EQ(s.pipe.samSettings->dimX, 26);
  EXPECT_EQ(s.pipe.setSettings(nullptr), 0);
  testsupport::MessageBoxRecorder recorder;
  s.pipe.autoConfirm = 0;
  EXPECT_EQ(s.pipe.cbfshowDlgSrcModeling(), 0);
  EXPECT_EQ(recorder.last(), CString("Dialog for source modeling has not been initialized?!"));
  s.pipe.srcModelingCallback = [](intptr_t, CMEGVolumLocalqvTimeqv*) { return 7; };
  EXPECT_EQ(s.pipe.cbfshowDlgSrcModeling(), 7);
}

TEST(MomentMatch, AllocationsBeyondTheAvailableMemoryAreRefused) {
  CMEGVolumLocalqvTimeqv p;
  testsupport::MessageBoxRecorder recorder;
  EXPECT_EQ(p.checkMemory(1e6, "x"), 1);
  EXPECT_EQ(p.checkMemory(std::numeric_limits<double>::max(), "the source image"), 0);
  ASSERT_EQ(recorder.count(), 1u);
  EXPECT_EQ(recorder.last().Left(41), CString("Not enough memory for the source image: 1"));
  // A scan image of an absurd size is refused with the message, not attempted.
  CMDataForwardqv fwd;
  scantest::makeForward(fwd, 4, 3, 3, [](int64_t, int64_t, int64_t) { return 1.0; });
  p.setFwd(&fwd);
  p.checkSamSettings();
  recorder.clear();
  EXPECT_EQ(p._91getSam4Default(int64_t{1} << 40, 1000), nullptr);
  ASSERT_EQ(recorder.count(), 1u);
  EXPECT_EQ(recorder.last().Left(21), CString("Not enough memory for"));
}
