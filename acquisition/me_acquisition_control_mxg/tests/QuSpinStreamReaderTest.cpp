// The QuSpin stream reader against QZFM peers on virtual time: record parsing and values,
// sensors at 200 and 201 Hz in a three-trial recording read back by both trial readers, records
// split, damaged and spread over a compacted buffer, and the start checks.
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver06Record.h"

#include "QuSpinDriverRig.h"
#include "QuSpinTrialReaders.h"

#include "acquisition/me_acquisition_control_mxg/QuSpinDevice.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using qzfmtest::QuSpinDriverRig;
using qzfmtest::QuSpinPeer;

TEST(QuSpinStreamRecord, ParsesTenBytesAndScalesByBothGains) {
  const struct {
    const char* bytes;
    int ok;
    uint32_t n;
  } records[] = {
      {"!8388708\r\n", 1, 8388708}, {"!0000000\r\n", 1, 0},  {"!9999999\r\n", 1, 9999999},
      {"!83887x8\r\n", 0, 0},       {"#8388708\r\n", 0, 0},  {"!8388708\n\r", 0, 0},
      {"!8388708\r\r", 0, 0},       {"! 388708\r\n", 0, 0},  {"!-388708\r\n", 0, 0},
  };
  for (const auto& r : records) {
    SCOPED_TRACE(r.bytes);
    uint32_t n = 0;
    EXPECT_EQ(parseQzfmStreamRecord(reinterpret_cast<const unsigned char*>(r.bytes), n), r.ok);
    if (r.ok) {
      EXPECT_EQ(n, r.n);
    }
  }
  const struct {
    uint32_t n;
    double outGain, channelGain, value;
  } values[] = {{8388708, 1.0, 1.0, 1.0},    {8388708, 0.33, 1.0, 0.33}, {8388708, 3.0, 2.0, 6.0},
                {8388608, 3.0, 1.0, 0.0},    {8388508, 1.0, 1.0, -1.0},  {0, 1.0, 1.0, -83886.08}};
  for (const auto& v : values) EXPECT_NEAR(qzfmStreamValue(v.n, v.outGain, v.channelGain), v.value, 1e-9) << v.n;
}

class QuSpinStream : public QuSpinDriverRig {
 protected:
  // The value of sensor record k: N = 8388608 + k, so with gain 1.0 a sample is k / 100.
  static uint32_t recordN(uint64_t k) { return 8388608 + static_cast<uint32_t>(k % 1000000); }
  static int64_t recordIndex(double value) { return std::llround(value * 100.0); }
};

// Sensors at 200 and 201 Hz: every record the reader took is written or counted as dropped,
// the faster sensor's surplus never reaches the trials out of order, and the recording ends by
// itself with trial files and a data-set file that both readers open.
TEST_F(QuSpinStream, SensorsAtTwoHundredAndTwoHundredOneHzRecordEveryRecordOrCountIt) {
  ASSERT_TRUE(discover(2)) << m_boxes.last().toUtf8();
  m_sensors[0]->setRate(200.0);
  m_sensors[1]->setRate(201.0);
  for (auto& s : m_sensors) s->setSampleValue(recordN);
  constexpr int kTrials = 3;
  constexpr int64_t kPerTrial = 1000;
  ASSERT_TRUE(prepareDataset(kTrials, kPerTrial, true));
  EXPECT_DOUBLE_EQ(m_data.recordInfo.sampleRate, 200.0);
  m_drv->m_dOutGain = 1.0;
  constexpr uint64_t kLead = 8;
  m_drv->m_nFifoCapacity.store(kLead);
  m_drv->m_nLogReadSpeed.store(1);
  ASSERT_EQ(m_drv->AcqStart(&m_data, nullptr), 1);
  ASSERT_TRUE(waitAcquisitionEnd());

  EXPECT_EQ(m_data.acqStatus.load(), kAcqSaved);
  EXPECT_EQ(m_data.getWrittenTrialCount(), kTrials);
  EXPECT_EQ(m_data.getAcqPosition().total, kTrials * kPerTrial);
  EXPECT_EQ(m_drv->m_nReadState.load(), 2);
  const std::vector<QZFM_STREAM_COUNTS> counts = m_drv->getStreamCounts();
  ASSERT_EQ(counts.size(), 2u);
  for (const QZFM_STREAM_COUNTS& c : counts) {
    EXPECT_EQ(c.received, c.stored + c.dropped);
    EXPECT_EQ(c.stored, static_cast<uint64_t>(kTrials * kPerTrial));
    EXPECT_EQ(c.skipped, 0u);
  }
  // 15 s at one record per second more: the faster sensor's surplus was received and went to
  // its drop count; the slower one lost at most what passing read bursts left ahead.
  EXPECT_GE(counts[1].received, counts[0].received + 10);
  EXPECT_LT(counts[0].dropped, counts[1].dropped);
  // The faster sensor's lead went into the log: "Read stream:" lo "->" hi, a blank, a newline.
  const std::string log = m_drv->m_logConfig.m_strLogText.toUtf8();
  const std::size_t line = log.find("Read stream:");
  ASSERT_NE(line, std::string::npos);
  unsigned long long lo = 0, hi = 0;
  ASSERT_EQ(std::sscanf(log.c_str() + line, "Read stream:%llu->%llu", &lo, &hi), 2);
  EXPECT_GT(hi, lo + 1);
  EXPECT_NE(log.find(" \n", line), std::string::npos);
  EXPECT_EQ(m_drv->m_arrSnsParam[0]->m_nSamplesRead, static_cast<uint64_t>(kTrials * kPerTrial));

  // Read back: each sensor's records in order; the gaps in the faster one's are its drops.
  std::vector<std::vector<int64_t>> seen(2);
  for (int t = 0; t < kTrials; ++t) {
    const CString path = m_data.trialPaths.GetAt(t);
    CMeAcqTrialqv trial;
    ASSERT_TRUE(trial.openTrialAcq(path, CString())) << t;
    ASSERT_GE(trial.getTotalChannel(), 2);
    for (int k = 0; k < 2; ++k) {
      const CMeAcgChannelqv* ch = trial.channels[k];
      ASSERT_EQ(ch->totalSample, kPerTrial);
      EXPECT_EQ(ch->currentSample, kPerTrial);
      for (int64_t j = 0; j < kPerTrial; ++j) seen[static_cast<size_t>(k)].push_back(recordIndex(ch->dataWave[j]));
    }
    EXPECT_EQ(qzfmtest::dataSetReaderSamples(path, 0), std::vector<double>(trial.channels[0]->dataWave,
                                                                            trial.channels[0]->dataWave + kPerTrial));
  }
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const std::vector<int64_t>& v = seen[static_cast<size_t>(k)];
    uint64_t gaps = 0;
    for (size_t j = 1; j < v.size(); ++j) {
      ASSERT_GT(v[j], v[j - 1]) << j;
      gaps += static_cast<uint64_t>(v[j] - v[j - 1] - 1);
    }
    // Records before the first stored one were dropped too (the slower sensor had none yet).
    gaps += static_cast<uint64_t>(v.front());
    // The rest of the drops were still queued when the last trial was full: the lead and what
    // arrived while the reader wound down, which on a loaded machine can take up to a second
    // of records (201 at the faster rate).
    EXPECT_LE(gaps, counts[static_cast<size_t>(k)].dropped);
    EXPECT_GE(gaps + kLead + 201, counts[static_cast<size_t>(k)].dropped);
  }
  CMeAcqDataqv back;
  ASSERT_EQ(back.openDataSetFile(m_data.dataSetFilePath), 1);
  EXPECT_EQ(back.getTotalTrial(), kTrials);
  EXPECT_EQ(qzfmtest::dataSetModelTrialCount(m_data.dataSetFilePath), kTrials);
  // The streams were started and stopped.
  for (auto& s : m_sensors) {
    const std::string got = s->received();
    EXPECT_NE(got.find('7'), std::string::npos);
    EXPECT_EQ(got.back(), '8');
  }
}

// One sensor with bytes sent by hand: a damaged record is skipped byte by byte, a record split
// across two writes is read once whole, and after more than 33,000 records the buffer is
// compacted with an incomplete record surviving the move.
TEST_F(QuSpinStream, DamagedSplitAndCompactedRecordsAreReadInOrder) {
  ASSERT_TRUE(discover(1));
  QuSpinPeer& peer = *m_sensors[0];
  peer.setRate(0.0);
  constexpr int64_t kPerTrial = 40000;
  ASSERT_TRUE(prepareDataset(1, kPerTrial, false));
  m_drv->m_dOutGain = 1.0;
  ASSERT_EQ(m_drv->AcqMonit(&m_data, nullptr), 1);
  const auto stored = [this] {
    const auto c = m_drv->getStreamCounts();
    return c.empty() ? uint64_t{0} : c[0].stored;
  };
  const auto waitStored = [&](uint64_t n) {
    return testsupport::pumpUntil([&] { return stored() >= n; }, 20000);
  };
  ASSERT_TRUE(testsupport::pumpUntil([&] { return peer.streaming(); }, 5000));

  auto record = [](uint64_t k) {
    char r[16];
    std::snprintf(r, sizeof r, "!%07u\r\n", recordN(k));
    return std::string(r);
  };
  // 0 and 1, a damaged record (7 bytes skipped up to the next "!"... of record 2), then 2.
  peer.send(record(0) + record(1) + "!83x8708\r\n" + record(2));
  ASSERT_TRUE(waitStored(3));
  // Record 3 in two halves.
  const std::string r3 = record(3);
  peer.send(r3.substr(0, 4));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(stored(), 3u);
  peer.send(r3.substr(4));
  ASSERT_TRUE(waitStored(4));
  // 33,500 records, then half of one more: the buffer is compacted on the way.
  std::string bulk;
  for (uint64_t k = 4; k < 33504; ++k) bulk += record(k);
  const std::string last = record(33504);
  peer.send(bulk + last.substr(0, 6));
  ASSERT_TRUE(waitStored(33504));
  peer.send(last.substr(6));
  ASSERT_TRUE(waitStored(33505));
  m_drv->AcqStop();
  ASSERT_TRUE(waitAcquisitionEnd());

  EXPECT_EQ(m_data.acqStatus.load(), kAcqMonitEnded);
  const QZFM_STREAM_COUNTS c = m_drv->getStreamCounts()[0];
  EXPECT_EQ(c.received, 33505u);
  EXPECT_EQ(c.stored, 33505u);
  EXPECT_EQ(c.dropped, 0u);
  EXPECT_EQ(c.skipped, 10u) << "the damaged record's ten bytes, one at a time";
  const CMeAcgChannelqv* ch = m_data.trials[0]->channels[0];
  for (int64_t j = 0; j < 33505; ++j) ASSERT_EQ(recordIndex(ch->dataWave[j]), j) << j;
  EXPECT_LT(m_drv->m_arrSnsParam[0]->m_nStreamWritePos, 300000u) << "the buffer was compacted";
}

// The start refuses without open sensor ports, with a trial smaller than the sensor count and
// (monitoring) without found hardware; nothing starts.
// A second sensor whose port cannot be prepared ends the reader at once with 0; the stream
// already started on the first sensor is not stopped, and the data set claims no run.
TEST_F(QuSpinStream, APortThatCannotBePreparedEndsTheReaderAndLeavesStartedStreams) {
  ASSERT_TRUE(discover(2)) << m_boxes.last().toUtf8();
  ASSERT_TRUE(prepareDataset(1, 100, false));
  m_drv->m_arrSnsParam[1]->m_pPort->closeDvc();
  m_drv->m_pAcqData = &m_data;
  m_drv->m_pTrial = m_data.checkInitTrls4Acq(m_data.recordMode, 0, 0);
  ASSERT_NE(m_drv->m_pTrial, nullptr);
  const std::size_t before = m_sensors[0]->received().size();
  EXPECT_EQ(m_drv->s0ReadStream2MeDataset(), 0);
  ASSERT_TRUE(m_sensors[0]->waitReceived(before + 1));
  EXPECT_FALSE(m_sensors[0]->waitReceived(before + 2, 500)) << "a stop went to the started sensor";
  const std::string got = m_sensors[0]->received();
  EXPECT_EQ(got.substr(before), "7");
  EXPECT_TRUE(m_sensors[0]->streaming());
  EXPECT_NE(m_data.acqStatus.load(), kAcqMonitoring);
}

TEST_F(QuSpinStream, StartChecksRefuseWithTheirMessages) {
  CMeAcqDataqv data;
  EXPECT_EQ(m_drv->AcqStart(&data, nullptr), 0);
  EXPECT_EQ(m_boxes.last(), CString("No Serial port is opend?!"));
  EXPECT_EQ(m_drv->AcqMonit(&data, nullptr), 0) << "no device record";

  ASSERT_TRUE(discover(2));
  // A monitoring trial built from the first sensor's geometry alone.
  CDadodavozArray<CAcqChnlGeomqv*> one;
  one.Add(m_drv->m_pDevice->m_arrQuspinGeom[0]);
  m_data.recordInfo.samplesPerTrial = 100;
  ASSERT_EQ(m_data.acqInitDataTrlChnlGeom4Monit(1, 100, &one, nullptr), 1);
  m_boxes.clear();
  EXPECT_EQ(m_drv->AcqMonit(&m_data, nullptr), 0);
  EXPECT_EQ(m_boxes.last(), CString("Channels in trial should more than QZFM?!"));
  EXPECT_EQ(m_drv->m_pThreadStream.load(), nullptr);
  for (auto& s : m_sensors) EXPECT_FALSE(s->streaming());
  one.Clear(false);

  CQuSpinDeviceqv empty;
  m_boxes.clear();
  EXPECT_EQ(empty.acgSns2chnl(&m_data, -1, -1, 0), 0);
  EXPECT_EQ(m_boxes.last(), CString("Initialize hardware sensors first!?"));
}

}  // namespace
