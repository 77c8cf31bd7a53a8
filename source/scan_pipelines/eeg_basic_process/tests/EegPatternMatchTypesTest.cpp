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

TEST(EegPatternMatchTypes, CrossChannelPairTypesWithoutValuesAreRefused) {
  for (int type : {0, 4}) {
    eegscan::Eeg58Scan s;
    s.build();
    s.pipe.autoConfirm = 0;
    s.pipe.matchType = type;
    s.pipe.ampMatch.m_nPairType = 2;
    ASSERT_EQ(s.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
    testsupport::MessageBoxRecorder recorder;
    EXPECT_EQ(s.pipe.checkPatternMatchParam(), 0);
    EXPECT_EQ(recorder.last(), CString("Cross-channel pair type 2 is not available."));
  }
}
