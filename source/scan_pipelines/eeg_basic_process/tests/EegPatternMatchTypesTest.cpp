// Every match type of the EEG pipeline on MNE's lead fields: noise-free, the map peaks on the
// simulated source with a perfect fit, whatever common reference the recording carries.
#include "source/scan_pipelines/eeg_basic_process/tests/EegScanFixture.h"

#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

TEST(EegPatternMatchTypes, NoiseFreeSourceGivesThePeakWithAPerfectFitUnderAnyReference) {
  const std::function<double(int64_t)> shifted = [](int64_t t) { return 2e-3 * static_cast<double>(t + 1); };
  for (int type : {0, 1, 2, 3, 4}) {
    for (int keys : {0, 20}) {
      for (bool offset : {false, true}) {
        SCOPED_TRACE(testing::Message() << "type " << type << " keys " << keys << " offset " << offset);
        eegscan::Eeg58Scan s;
        s.build("clean_fields", nullptr, offset ? shifted : nullptr);
        s.pipe.matchType = type;
        s.pipe.ampMatch.m_bPickSns = keys > 0 ? 1 : 0;
        if (keys > 0) s.pipe.timInvData->m_nKeySns = keys;
        s.setUp();
        const std::vector<double> gof = s.gofAt(1);
        ASSERT_EQ(static_cast<int64_t>(gof.size()), s.nVox);
        const int64_t source = static_cast<int64_t>(s.eeg.number("source"));
        int64_t peak = 0;
        for (int64_t v = 1; v < s.nVox; ++v)
          if (gof[static_cast<size_t>(v)] > gof[static_cast<size_t>(peak)]) peak = v;
        EXPECT_EQ(peak, source);
        EXPECT_NEAR(gof[static_cast<size_t>(source)], 100.0, 1e-8);
      }
    }
  }
}

TEST(EegPatternMatchTypes, CrossChannelMatchesScanEveryPairType) {
  // The cross-channel pick matcher compares the pair values of the amplitude matcher's pair
  // type: each of 1 to 9 is prepared without a message and gives every voxel its values.
  for (int type : {0, 4}) {
    for (int pairType = 1; pairType <= 9; ++pairType) {
      SCOPED_TRACE(testing::Message() << "type " << type << " pair type " << pairType);
      eegscan::Eeg58Scan s;
      s.build();
      s.pipe.autoConfirm = 0;
      s.pipe.matchType = type;
      s.pipe.ampMatch.m_nPairType = pairType;
      testsupport::MessageBoxRecorder recorder;
      s.setUp();
      EXPECT_EQ(recorder.count(), 0);
      EXPECT_EQ(static_cast<int64_t>(s.gofAt(1).size()), s.nVox);
    }
  }
}
