// Tests of the dataset's virtual-sensor layer: the two lists made on first use, and the
// latency queries of virtual-channel spectra with their refusals and the repair of the timing.
#include "dataset/megdata/MEGData5VirtualSns.h"

#include "dataset/trial/MDTrialqv.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <gtest/gtest.h>

TEST(MEGData5VirtualSnsLists, MadeOnlyWhenAskedAndKeptApart) {
  CMEGData5VirtualSns data;
  EXPECT_EQ(data.getVirtSnsPOXlist4Wave(0), nullptr);
  EXPECT_EQ(data.getVirtSnsPOXlist4Spctm(0), nullptr);
  EXPECT_EQ(data.getVirtSnsPOXlist4Wave(0), nullptr);  // asking did not make it

  CVirtSnsPOXlistqv* waves = data.getVirtSnsPOXlist4Wave(1);
  ASSERT_NE(waves, nullptr);
  EXPECT_EQ(waves->GetSize(), 0);
  EXPECT_EQ(data.getVirtSnsPOXlist4Wave(1), waves);
  EXPECT_EQ(data.getVirtSnsPOXlist4Wave(0), waves);
  // The spectrum list is another list, still absent.
  EXPECT_EQ(data.getVirtSnsPOXlist4Spctm(0), nullptr);
  CVirtSnsPOXlistqv* spectra = data.getVirtSnsPOXlist4Spctm(1);
  ASSERT_NE(spectra, nullptr);
  EXPECT_NE(spectra, waves);
  EXPECT_EQ(data.getVirtSnsPOXlist4Spctm(0), spectra);
}

TEST(MEGData5VirtualSnsLatency, RefusedWithoutAVirtualSpectrumSet) {
  CMEGData5VirtualSns none;
  double from = 5, to = 5;
  EXPECT_EQ(none.getLatencyMs4VirtSpctmTimePt(3), -1);
  EXPECT_EQ(none.getVirtSpctmSelectTime2LatencyMsec(from, to), 0);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 0);

  CMEGData5VirtualSns data;
  ASSERT_EQ(data.initMEGData(1, 2, 8), 1);
  data.getMEGRecordInfoqv()->sampleRate = 0;
  data.getMEGRecordInfoqv()->preTrigPts = -4;
  from = to = 5;
  // A trial without virtual spectra: nothing is asked of the timing.
  EXPECT_EQ(data.getLatencyMs4VirtSpctmTimePt(3), -1);
  EXPECT_EQ(data.getVirtSpctmSelectTime2LatencyMsec(from, to), 0);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 0);
  EXPECT_EQ(data.getMEGRecordInfoqv()->sampleRate, 0);

  // With a spectrum set the zero rate and the negative pre-trigger count are put right in the
  // record; the set holds no spectrum, so there is no latency and no selection.
  ASSERT_NE(data.getMDTrial(0)->getFaceVirtChnlSpctmqv(1), nullptr);
  EXPECT_EQ(data.getLatencyMs4VirtSpctmTimePt(3), -1);
  EXPECT_EQ(data.getMEGRecordInfoqv()->sampleRate, 1e-15);
  EXPECT_EQ(data.getMEGRecordInfoqv()->preTrigPts, 0);
  EXPECT_EQ(data.getVirtSpctmSelectTime2LatencyMsec(from, to), 0);
}
