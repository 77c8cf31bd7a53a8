// Tests of the dataset's virtual-sensor layer: the two lists made on first use, and the
// latency queries of virtual-channel spectra with their refusals and the repair of the timing.
#include "dataset/megdata/MEGData5VirtualSns.h"

#include "dataset/trial/MDTrialqv.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <memory>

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

// Time point t of the current spectrum is trial sample t x step + border + first sample; its
// latency counts from the trigger.
TEST(MEGData5VirtualSnsLatency, FromTheCurrentSpectrumsTimeAxis) {
  CMEGData5VirtualSns data;
  ASSERT_EQ(data.initMEGData(1, 2, 400), 1);
  data.getMEGRecordInfoqv()->sampleRate = 1000;
  data.getMEGRecordInfoqv()->preTrigPts = 100;
  CFaceVirtChnlSpctmqv* set = data.getMDTrial(0)->getFaceVirtChnlSpctmqv(1);
  ASSERT_NE(set, nullptr);
  auto spectrum = std::make_unique<CVirtChnlSpctmqv>();
  spectrum->timePoints = 20;
  spectrum->frequencyBands = 5;
  spectrum->timeStep = 4;
  spectrum->kernelBorder = 10;
  spectrum->firstSample = 50;
  ASSERT_EQ(set->addVirtChnlSpctm(std::move(spectrum)), 0);
  set->setCurrent(0);

  EXPECT_DOUBLE_EQ(data.getLatencyMs4VirtSpctmTimePt(3), -28.0);   // sample 72
  EXPECT_DOUBLE_EQ(data.getLatencyMs4VirtSpctmTimePt(10), 0.0);    // sample 100, the trigger

  struct Case {
    INT64 t0, t1;
    int result;
    double from, to;
  } cases[] = {
      {2, 2, 1, -32.0, -28.0},  // one point spans to the next
      {1, 5, 2, -36.0, -20.0},
      {7, 3, 1, -28.0, -24.0},  // reversed: both bounds become the last, one point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t0 << ".." << c.t1);
    ASSERT_EQ(set->setSelect(c.t0, c.t1, 0, 4), 1);
    double from = 7, to = 7;
    EXPECT_EQ(data.getVirtSpctmSelectTime2LatencyMsec(from, to), c.result);
    EXPECT_DOUBLE_EQ(from, c.from);
    EXPECT_DOUBLE_EQ(to, c.to);
  }

  // A zero rate is put right in the record before the division.
  data.getMEGRecordInfoqv()->sampleRate = 0;
  data.getMEGRecordInfoqv()->preTrigPts = 0;
  EXPECT_DOUBLE_EQ(data.getLatencyMs4VirtSpctmTimePt(0), 60.0 / 1e-15 * 1000.0);
  EXPECT_EQ(data.getMEGRecordInfoqv()->sampleRate, 1e-15);
}
