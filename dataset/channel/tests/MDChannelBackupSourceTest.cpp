// A channel whose raw backup is made from a source only when something needs it: every operation
// sees, writes and stores what it would with the backup held from the start, bit for bit.
#include "dataset/channel/MDChannelqv.h"

#include "dataset/channel/tests/ChannelBytes.h"

#include "core/sensors/magnetic/MEGSensor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// More values than one piece of a backup read in pieces, and not a multiple of it.
constexpr INT64 kCount = 10007;

// Values whose products round, so that a factor applied out of order or twice shows.
class CountingSource : public CChannelBackupSource {
 public:
  static double value(int channel, INT64 i) { return (static_cast<double>(i) * 0.37 - 3.0) / 7.0 + channel * 1e-3; }
  bool fill(int channel, INT64 first, INT64 n, double* out) const override {
    ++calls;
    for (INT64 i = 0; i < n; ++i) out[i] = failing ? 0.0 : value(channel, first + i);
    return !failing;
  }
  mutable std::atomic<int> calls{0};
  // A source that cannot give its values any more, as a recording changed on disk.
  std::atomic<bool> failing{false};
};

std::vector<double> sourceValues(int channel) {
  std::vector<double> v(static_cast<size_t>(kCount));
  for (INT64 i = 0; i < kCount; ++i) v[static_cast<size_t>(i)] = CountingSource::value(channel, i);
  return v;
}

// A MEG channel of a negative gain holding the source's values of channel 1: its backup held
// (`fromSource` false) or to be made from the source.
void makeChannel(CMDChannelqv& c, bool fromSource, const std::shared_ptr<const CountingSource>& source) {
  ASSERT_EQ(c.initSensorInfo(CMEGSensor::hwSquid, 100, 0, 0, -2.0, 1.0, 1.0, 0.0), 1);
  std::vector<double> values = sourceValues(1);
  if (!fromSource) {
    ASSERT_EQ(c.addData(kCount, values.data()), kCount);
    return;
  }
  double* samples = new double[static_cast<size_t>(kCount)];
  std::memcpy(samples, values.data(), sizeof(double) * static_cast<size_t>(kCount));
  ASSERT_EQ(c.setSizeData(kCount, samples, source, 1), kCount);
}

std::vector<unsigned char> bytesOf(const double* v, INT64 n) {
  if (!v || n <= 0) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(v);
  return {p, p + n * static_cast<INT64>(sizeof(double))};
}

// The backup's bytes as read without making it.
std::vector<unsigned char> backupBytes(const CMDChannelqv& c) {
  std::vector<double> v(static_cast<size_t>(c.getBkDataSample()));
  EXPECT_EQ(c.copyBkData(0, c.getBkDataSample(), v.data()), c.getBkDataSample());
  return bytesOf(v.data(), static_cast<INT64>(v.size()));
}

}  // namespace

TEST(ChannelBackupSource, EveryOperationGivesWhatAHeldBackupGives) {
  struct Case {
    const char* name;
    std::function<int(CMDChannelqv&)> operation;
    bool heldAfter;  // whether the backup from the source is held after the operation
  };
  const std::vector<double> other = sourceValues(2);
  const Case cases[] = {
      {"nothing", [](CMDChannelqv&) { return 1; }, false},
      {"samples written through their pointer and scaled without the backup",
       [](CMDChannelqv& c) {
         for (INT64 i = 0; i < c.getTotalSample(); i += 3) c.getDataWave()[i] += 0.1;
         return c.scaleWaveData(3.3, 0);
       },
       false},
      {"scaled with the backup twice", [](CMDChannelqv& c) { return c.scaleWaveData(1 / 3.0, 1) + c.scaleWaveData(0.1, 1); },
       false},
      {"the sensor's gain applied", [](CMDChannelqv& c) { return c.applyMEGSnsrGainDir2Data(false); }, false},
      {"scaled with the backup six times",
       [](CMDChannelqv& c) {
         int r = 0;
         for (double f : {1 / 3.0, 0.1, 7.3, 1 / 9.0, 1e-15, 3.7e13}) r += c.scaleWaveData(f, 1);
         return r;
       },
       true},
      {"the raw data become the samples again",
       [](CMDChannelqv& c) {
         c.scaleWaveData(0.7, 0);
         return c.reverseRawData();
       },
       false},
      {"re-sized to the backup for a montage", [](CMDChannelqv& c) { return static_cast<int>(c.checkInitData4MontageIr()); },
       false},
      {"the samples become the raw data",
       [](CMDChannelqv& c) {
         c.getDataWave()[5] = 42;
         return c.backup2RawData();
       },
       true},
      {"the mean taken from both", [](CMDChannelqv& c) { return c.stimTrgChnl_Dc(1); }, true},
      {"one value set in both", [](CMDChannelqv& c) { return static_cast<int>(c.addData1(4097, 9.5)); }, true},
      {"made again without zeroing", [](CMDChannelqv& c) { return c.initData(kCount, false); }, true},
      {"chopped to a selection", [](CMDChannelqv& c) { return c.chopSize4Select(5000, 2, 100, 9000); }, true},
      {"filled again", [&other](CMDChannelqv& c) { return static_cast<int>(c.addData(kCount, other.data())); }, true},
      {"written through the backup's pointer",
       [](CMDChannelqv& c) {
         c.getBkData()[4096] = -1;
         return 1;
       },
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto source = std::make_shared<const CountingSource>();
    CMDChannelqv held, lazy;
    makeChannel(held, false, source);
    makeChannel(lazy, true, source);
    EXPECT_FALSE(lazy.isBkDataHeld());
    EXPECT_TRUE(lazy.hasBkData());
    EXPECT_EQ(k.operation(lazy), k.operation(held));
    EXPECT_EQ(lazy.isBkDataHeld(), k.heldAfter);
    ASSERT_EQ(lazy.getTotalSample(), held.getTotalSample());
    EXPECT_EQ(bytesOf(lazy.getDataWave(), lazy.getTotalSample()), bytesOf(held.getDataWave(), held.getTotalSample()));
    ASSERT_EQ(lazy.getBkDataSample(), held.getBkDataSample());
    EXPECT_EQ(backupBytes(lazy), backupBytes(held));
    // The channel's record, the backup written in pieces from the source, and it stays so.
    const bool wasHeld = lazy.isBkDataHeld();
    EXPECT_EQ(channeltest::storeChannel(lazy), channeltest::storeChannel(held));
    EXPECT_EQ(lazy.isBkDataHeld(), wasHeld);
    // Made, the backup is the one read without making it.
    EXPECT_EQ(bytesOf(lazy.getBkData(), lazy.getBkDataSample()), backupBytes(held));
  }
}

TEST(ChannelBackupSource, ReadersOnSeveralThreadsGetOneBackupMadeOnce) {
  auto source = std::make_shared<const CountingSource>();
  CMDChannelqv c;
  makeChannel(c, true, source);
  ASSERT_TRUE(c.scaleWaveData(0.1, 1));
  source->calls = 0;
  std::vector<const double*> seen(8, nullptr);
  std::vector<std::thread> readers;
  for (size_t t = 0; t < seen.size(); ++t) readers.emplace_back([&c, &seen, t] { seen[t] = c.getBkData(); });
  for (std::thread& r : readers) r.join();
  EXPECT_EQ(source->calls, 1);
  for (const double* p : seen) EXPECT_EQ(p, seen[0]);
  ASSERT_NE(seen[0], nullptr);
  const std::vector<double> raw = sourceValues(1);
  for (INT64 i : {INT64(0), INT64(4096), kCount - 1}) EXPECT_EQ(seen[0][i], raw[static_cast<size_t>(i)] * 0.1);
}

TEST(ChannelBackupSource, ABackupReadInPartsOrDroppedComesFromTheSourceOrNowhere) {
  auto source = std::make_shared<const CountingSource>();
  CMDChannelqv c;
  makeChannel(c, true, source);
  const std::vector<double> raw = sourceValues(1);
  double part[3] = {0, 0, 0};
  // A range reaching past the end is cut at the end; one outside gives nothing.
  EXPECT_EQ(c.copyBkData(kCount - 2, 3, part), 2);
  EXPECT_EQ(part[0], raw[static_cast<size_t>(kCount - 2)]);
  EXPECT_EQ(part[1], raw[static_cast<size_t>(kCount - 1)]);
  EXPECT_EQ(c.copyBkData(kCount, 1, part), 0);
  EXPECT_EQ(c.copyBkData(-1, 1, part), 0);
  EXPECT_FALSE(c.isBkDataHeld());
  // Cleaning the time data forgets the source as well.
  c._cleanTimeDataC(true);
  EXPECT_FALSE(c.hasBkData());
  EXPECT_EQ(c.getBkData(), nullptr);
  EXPECT_EQ(c.getBkDataSample(), 0);
  EXPECT_EQ(c.reverseRawData(), 0);
}

// A source that stops giving values (its recording changed on disk) fails every use of the
// backup: nothing is made of zeros, the samples stay as they were, and no record is stored.
TEST(ChannelBackupSource, ASourceThatFailsFailsTheBackupAndKeepsTheSamples) {
  auto source = std::make_shared<CountingSource>();
  CMDChannelqv c;
  makeChannel(c, true, source);
  ASSERT_TRUE(c.scaleWaveData(0.5, 0));
  const std::vector<unsigned char> samples = bytesOf(c.getDataWave(), c.getTotalSample());
  source->failing = true;

  double part[4] = {1, 1, 1, 1};
  EXPECT_EQ(c.copyBkData(0, 4, part), 0);
  EXPECT_EQ(c.reverseRawData(), 0);
  EXPECT_EQ(bytesOf(c.getDataWave(), c.getTotalSample()), samples);
  EXPECT_EQ(c.getBkData(), nullptr);
  EXPECT_FALSE(c.isBkDataHeld());
  int stored = -1;
  channeltest::storeChannel(c, false, &stored);
  EXPECT_EQ(stored, 0);

  // Once the source gives values again the backup is made from them.
  source->failing = false;
  ASSERT_NE(c.getBkData(), nullptr);
  EXPECT_EQ(c.getBkData()[7], CountingSource::value(1, 7));
}
