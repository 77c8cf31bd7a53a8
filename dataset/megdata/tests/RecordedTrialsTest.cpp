// Trials made from a recording's own bytes: the samples where the runs say, in the stored type,
// after the model's channels and before the reader's finish; and the fingerprint that tells a
// changed trial from one that is as it was made.
#include "dataset/megdata/RecordedTrials.h"

#include "afx/File.h"

#include "testsupport/TestSupport.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<CRecordedTrials> twoChannelRecording() {
  auto recording = std::make_unique<CRecordedTrials>();
  CMDTrialqv model;
  EXPECT_TRUE(model.allocateChannels(2));
  model.getChannel(0)->setChannelName("A", false);
  model.getChannel(1)->setChannelName("B", false);
  EXPECT_TRUE(recording->setModel(model));
  return recording;
}

void appendBigEndian(std::vector<unsigned char>& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(u >> shift));
}

void appendFloat(std::vector<unsigned char>& out, float v) {
  unsigned char b[4];
  std::memcpy(b, &v, 4);
  out.insert(out.end(), b, b + 4);
}

std::vector<double> samplesOf(const CMDTrialqv& trial, int channel) {
  const CMDChannelqv* c = trial.getChannel(channel);
  return c ? std::vector<double>(c->getDataWave(), c->getDataWave() + c->getTotalSample()) : std::vector<double>();
}

}  // namespace

TEST(RecordedTrials, ChannelBlocksOfAMappedFileBecomeTheTrialsSamples) {
  testsupport::TempDir dir;
  // An 8-byte header, then two trials of two channels of three big-endian int32 samples each,
  // channel after channel.
  std::vector<unsigned char> file(8, 'H');
  const int32_t values[2][2][3] = {{{1, -2, 3}, {40000, -5, 6}}, {{-70000, 8, 9}, {10, 11, -12}}};
  for (const auto& trial : values)
    for (const auto& channel : trial)
      for (int32_t v : channel) appendBigEndian(file, v);
  std::ofstream(dir.path() + "/r.meg4", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  const auto bytes = CSampleBytes::mapFile(dir.file("r.meg4"));
  ASSERT_TRUE(bytes && bytes->mapped());

  auto recording = twoChannelRecording();
  // The reader's finish runs on every trial made with samples.
  recording->setFinish([](CMDTrialqv& trial) {
    trial.getChannel(1)->getDataWave()[0] += 0.5;
    return true;
  });
  for (int t = 0; t < 2; ++t) {
    CRecordedTrial trial{bytes, CSampleType::int32BE, 2, {{8 + static_cast<size_t>(t) * 24, 3, 12, 4}}};
    ASSERT_TRUE(recording->setTrial(t, trial));
  }
  CTrialIdentity identity;
  identity.name = "ImportTrial1";
  identity.index = 1;
  const std::unique_ptr<CMDTrialqv> made = recording->make(1, identity);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->getTrialName(), CString("ImportTrial1"));
  EXPECT_EQ(made->getChannelName(1), CString("B"));
  EXPECT_EQ(samplesOf(*made, 0), (std::vector<double>{-70000, 8, 9}));
  EXPECT_EQ(samplesOf(*made, 1), (std::vector<double>{10.5, 11, -12}));
  // The raw backup holds the values as read.
  EXPECT_EQ(made->getChannel(1)->getBkData()[0], 10.0);
}

TEST(RecordedTrials, InterleavedRunsInTypesOfEveryWidthAreReadInTimeOrder) {
  struct Case {
    const char* name;
    CSampleType type;
    std::vector<unsigned char> bytes;  // two channels interleaved, samples 1, 2 | -3, 4
    double scale;
  };
  auto floats = [] {
    std::vector<unsigned char> b;
    for (float v : {1.0f, -3.0f, 2.0f, 4.0f}) appendFloat(b, v);
    return b;
  };
  auto doublesBigEndian = [] {
    std::vector<unsigned char> b;
    for (double v : {1.0, -3.0, 2.0, 4.0}) {
      unsigned char d[8];
      std::memcpy(d, &v, 8);
      b.insert(b.end(), std::rbegin(d), std::rend(d));
    }
    return b;
  };
  const Case cases[] = {
      {"int16 little-endian", CSampleType::int16LE, {1, 0, 0xFD, 0xFF, 2, 0, 4, 0}, 1.0},
      {"int16 big-endian", CSampleType::int16BE, {0, 1, 0xFF, 0xFD, 0, 2, 0, 4}, 1.0},
      {"int24 little-endian", CSampleType::int24LE, {1, 0, 0, 0xFD, 0xFF, 0xFF, 2, 0, 0, 4, 0, 0}, 1.0},
      {"float32 with a scale", CSampleType::float32LE, floats(), 0.5},
      {"float64 big-endian", CSampleType::float64BE, doublesBigEndian(), 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t width = sampleWidth(c.type);
    auto recording = twoChannelRecording();
    recording->setScales({c.scale, c.scale});
    // Two runs of one sample each: the buffers of a file that stores samples in records.
    CRecordedTrial trial{CSampleBytes::hold(c.bytes), c.type, 2,
                         {{0, 1, static_cast<INT64>(width), static_cast<INT64>(2 * width)},
                          {2 * width, 1, static_cast<INT64>(width), static_cast<INT64>(2 * width)}}};
    ASSERT_TRUE(recording->setTrial(0, trial));
    const auto made = recording->make(0, CTrialIdentity());
    ASSERT_TRUE(made);
    EXPECT_EQ(samplesOf(*made, 0), (std::vector<double>{1 * c.scale, 2 * c.scale}));
    EXPECT_EQ(samplesOf(*made, 1), (std::vector<double>{-3 * c.scale, 4 * c.scale}));
  }
}

// Long interleaved runs are converted a stretch of samples at a time: every channel keeps its
// own samples in time order across stretch and run borders, beside a run of channel blocks and a
// run that repeats one stored value (steps of 0).
TEST(RecordedTrials, LongInterleavedRunsKeepEveryChannelsSamplesInOrder) {
  constexpr int kChannels = 5;
  const auto stored = [](int c, INT64 s) { return static_cast<int16_t>((c * 7919 + s * 31) % 65536 - 32768); };
  for (INT64 length : {INT64{1}, INT64{127}, INT64{128}, INT64{129}, INT64{300}}) {
    SCOPED_TRACE(length);
    std::vector<unsigned char> bytes = {0, 0, 0x12, 0x34};  // a zero, then 0x1234
    const auto put = [&bytes](int16_t v) {
      bytes.push_back(static_cast<unsigned char>(static_cast<uint16_t>(v) >> 8));
      bytes.push_back(static_cast<unsigned char>(v));
    };
    const size_t interleaved = bytes.size();
    for (INT64 s = 0; s < length; ++s)
      for (int c = 0; c < kChannels; ++c) put(stored(c, s));
    const size_t blocks = bytes.size();
    for (int c = 0; c < kChannels; ++c)
      for (INT64 s = 0; s < 3; ++s) put(stored(c, length + s));
    CMDTrialqv model;
    ASSERT_TRUE(model.allocateChannels(kChannels));
    auto recording = std::make_unique<CRecordedTrials>();
    ASSERT_TRUE(recording->setModel(model));
    const std::vector<double> scales = {1.0, 0.1, -3.0, 1e-15, 7.0};
    recording->setScales(scales);
    CRecordedTrial trial{CSampleBytes::hold(bytes), CSampleType::int16BE, kChannels,
                         {{interleaved, length, 2, 2 * kChannels}, {blocks, 3, 6, 2}, {2, 2, 0, 0}, {0, 1, 0, 0}}};
    ASSERT_TRUE(recording->setTrial(0, trial));
    const auto made = recording->make(0, CTrialIdentity());
    ASSERT_TRUE(made);
    for (int c = 0; c < kChannels; ++c) {
      std::vector<double> want;
      for (INT64 s = 0; s < length + 3; ++s) want.push_back(stored(c, s) * scales[static_cast<size_t>(c)]);
      want.push_back(0x1234 * scales[static_cast<size_t>(c)]);
      want.push_back(0x1234 * scales[static_cast<size_t>(c)]);
      want.push_back(0.0 * scales[static_cast<size_t>(c)]);
      EXPECT_EQ(samplesOf(*made, c), want) << "channel " << c;
    }
  }
}

// The backups of a trial of interleaved runs read channel after channel in whole (as a save or
// a fingerprint reads them), piece by piece, in another order, or broken off half way: every
// read gives the channel's own values, bit for bit those the trial was made with.
TEST(RecordedTrials, BackupsReadChannelAfterChannelGiveEachChannelsOwnValues) {
  constexpr int kChannels = 70;
  constexpr INT64 kLength = 9000;
  const auto stored = [](int c, INT64 s) { return static_cast<float>(std::sin(0.001 * double(s) * (c + 1)) * (c + 1)); };
  std::vector<unsigned char> bytes;
  for (INT64 s = 0; s < kLength; ++s)
    for (int c = 0; c < kChannels; ++c) appendFloat(bytes, stored(c, s));
  const size_t second = bytes.size();
  for (INT64 s = 0; s < 100; ++s)
    for (int c = 0; c < kChannels; ++c) appendFloat(bytes, stored(c, kLength + s));
  CMDTrialqv model;
  ASSERT_TRUE(model.allocateChannels(kChannels));
  auto recording = std::make_unique<CRecordedTrials>();
  ASSERT_TRUE(recording->setModel(model));
  std::vector<double> scales;
  for (int c = 0; c < kChannels; ++c) scales.push_back(1e-13 * (c + 1));
  recording->setScales(scales);
  CRecordedTrial trial{CSampleBytes::hold(bytes), CSampleType::float32LE, kChannels,
                       {{0, kLength, 4, 4 * kChannels}, {second, 100, 4, 4 * kChannels}}};
  ASSERT_TRUE(recording->setTrial(0, trial));
  const auto made = recording->make(0, CTrialIdentity());
  ASSERT_TRUE(made);
  const INT64 total = kLength + 100;
  std::vector<std::vector<double>> want(kChannels);
  for (int c = 0; c < kChannels; ++c) {
    want[static_cast<size_t>(c)] = samplesOf(*made, c);
    ASSERT_EQ(static_cast<INT64>(want[static_cast<size_t>(c)].size()), total);
  }
  const auto whole = [&](int c) {
    std::vector<double> got;
    EXPECT_TRUE(made->getChannel(c)->forBkDataPieces([&](const double* v, INT64 n) { got.insert(got.end(), v, v + n); }));
    return got;
  };
  // Channel after channel, twice over.
  for (int pass = 0; pass < 2; ++pass)
    for (int c = 0; c < kChannels; ++c) ASSERT_EQ(whole(c), want[static_cast<size_t>(c)]) << "pass " << pass << " channel " << c;
  // Backwards, and a sweep broken off half way through a channel, then taken up elsewhere.
  for (int c = kChannels - 1; c >= 0; --c) ASSERT_EQ(whole(c), want[static_cast<size_t>(c)]) << "channel " << c;
  for (int c = 0; c < 5; ++c) ASSERT_EQ(whole(c), want[static_cast<size_t>(c)]);
  std::vector<double> half(static_cast<size_t>(total / 2));
  ASSERT_EQ(made->getChannel(5)->copyBkData(0, total / 2, half.data()), total / 2);
  EXPECT_TRUE(std::equal(half.begin(), half.end(), want[5].begin()));
  for (int c : {40, 41, 6, 7, 69}) ASSERT_EQ(whole(c), want[static_cast<size_t>(c)]) << "channel " << c;
  // Stretches in the middle of cached channels.
  for (int c = 8; c < 12; ++c) ASSERT_EQ(whole(c), want[static_cast<size_t>(c)]);
  std::vector<double> part(333);
  ASSERT_EQ(made->getChannel(12)->copyBkData(0, total, std::vector<double>(static_cast<size_t>(total)).data()), total);
  ASSERT_EQ(made->getChannel(13)->copyBkData(4000, 333, part.data()), 333);
  EXPECT_TRUE(std::equal(part.begin(), part.end(), want[13].begin() + 4000));
  // Each backup as it was made, held: a second trial made from the same bytes stores the same.
  const auto held = recording->make(0, CTrialIdentity());
  ASSERT_TRUE(held);
  for (int c = 0; c < kChannels; ++c) ASSERT_NE(held->getChannel(c)->getBkData(), nullptr);
  EXPECT_EQ(trialFingerprint(*made), trialFingerprint(*held));
}

TEST(RecordedTrials, RunsOutsideTheirBytesAreRefusedAndATrialWithoutSamplesIsTheModel) {
  auto recording = twoChannelRecording();
  const auto bytes = CSampleBytes::hold(std::vector<unsigned char>(24, 0));
  const CSampleRun tooLong{0, 4, 12, 4};   // the last sample of channel 1 ends at byte 32
  const CSampleRun pastEnd{20, 1, 0, 4};   // ends at byte 24: fits
  const CSampleRun negative{0, 2, -4, 4};  // a step backwards
  EXPECT_FALSE(recording->setTrial(0, {bytes, CSampleType::int32LE, 2, {tooLong}}));
  EXPECT_FALSE(recording->setTrial(0, {bytes, CSampleType::int32LE, 2, {negative}}));
  EXPECT_FALSE(recording->setTrial(0, {nullptr, CSampleType::int32LE, 2, {}}));
  EXPECT_TRUE(recording->setTrial(1, {bytes, CSampleType::int32LE, 1, {pastEnd}}));
  EXPECT_EQ(recording->trial(0), nullptr);
  // No samples known: the model's channels, empty, without the finish (which would scale a unit
  // that a reader filling the trial in memory scales again with its samples).
  recording->setFinish([](CMDTrialqv& trial) {
    trial.getChannel(0)->setUnit(2.0, "femtotesla");
    return true;
  });
  const auto model = recording->make(0, CTrialIdentity());
  ASSERT_TRUE(model);
  EXPECT_EQ(model->getTotalChannel(), 2);
  EXPECT_EQ(model->getChannel(0)->getTotalSample(), 0);
  EXPECT_EQ(model->getChannel(0)->infoValue1, 0.0);
  EXPECT_EQ(recording->make(1, CTrialIdentity())->getChannel(0)->infoValue1, 2.0);
  EXPECT_EQ(CRecordedTrials().make(0, CTrialIdentity()), nullptr);  // no model
}

TEST(RecordedTrials, TheFingerprintChangesWithAnyStoredValueAndOnlyThen) {
  auto recording = twoChannelRecording();
  std::vector<unsigned char> raw;
  for (int32_t v : {1, 2, 3, 4}) appendBigEndian(raw, v);
  ASSERT_TRUE(recording->setTrial(0, {CSampleBytes::hold(raw), CSampleType::int32BE, 2, {{0, 2, 8, 4}}}));
  const auto a = recording->make(0, CTrialIdentity());
  const auto b = recording->make(0, CTrialIdentity());
  ASSERT_TRUE(a && b);
  const unsigned long long pristine = trialFingerprint(*a);
  EXPECT_NE(pristine, 0u);
  EXPECT_EQ(trialFingerprint(*b), pristine);
  b->getChannel(1)->getDataWave()[1] = 4.000000001;
  EXPECT_NE(trialFingerprint(*b), pristine);
  b->getChannel(1)->getDataWave()[1] = 4.0;
  EXPECT_EQ(trialFingerprint(*b), pristine);
  b->setChannelName("C", 0, false);
  EXPECT_NE(trialFingerprint(*b), pristine);
}

TEST(RecordedTrials, AMadeTrialSavedInABatchReadsBackAsItWasMade) {
  testsupport::TempDir dir;
  auto recording = twoChannelRecording();
  std::vector<unsigned char> raw;
  for (int32_t v : {5, -6, 7, 8}) appendBigEndian(raw, v);
  ASSERT_TRUE(recording->setTrial(0, {CSampleBytes::hold(raw), CSampleType::int32BE, 2, {{0, 2, 8, 4}}}));
  const auto made = recording->make(0, CTrialIdentity());
  ASSERT_TRUE(made);
  // Made in memory and handed to the batch, or (a trial above the limit) written straight into
  // its temporary file: the same bytes, and neither in place before the commit.
  const double limit = CMDTrialqv::heldFileLimit();
  std::vector<std::string> files;
  for (const double at : {limit, 0.0}) {
    SCOPED_TRACE(at);
    CMDTrialqv::setHeldFileLimit(at);
    const CString path = dir.file("t.trl");  // the file stores its own path
    {
      CSaveBatch batch;
      ASSERT_EQ(made->saveTrialDataWith(path, batch), 1);
      EXPECT_EQ(made->getTrialPath(), path);
      // Not before the batch is committed (the second save finds the first one's file).
      EXPECT_EQ(CFile::Exists(path), !files.empty());
      ASSERT_TRUE(batch.Commit());
    }
    CMDTrialqv read;
    CString found = path;
    ASSERT_EQ(read.openTrialData(found, nullptr, CString()), 1);
    EXPECT_EQ(trialFingerprint(read), trialFingerprint(*made));
    EXPECT_EQ(samplesOf(read, 1), (std::vector<double>{7, 8}));
    std::ifstream in(afx::nativePath(path), std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  CMDTrialqv::setHeldFileLimit(limit);
  EXPECT_EQ(files[0], files[1]);
  // A batch left without its commit leaves no file of the direct kind either.
  CMDTrialqv::setHeldFileLimit(0.0);
  {
    CSaveBatch batch;
    ASSERT_EQ(made->saveTrialDataWith(dir.file("dropped.trl"), batch), 1);
  }
  CMDTrialqv::setHeldFileLimit(limit);
  EXPECT_FALSE(CFile::Exists(dir.file("dropped.trl")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

namespace {

// Two channels of float32 samples stored channel after channel in two runs of unequal length
// (as a recording split into buffers), the second channel at a scale that rounds; `finish` is the
// reader's (none when empty).
constexpr INT64 kFirstRun = 6001, kSecondRun = 4006;

std::unique_ptr<CRecordedTrials> floatRecording(const CRecordedTrials::Finish& finish) {
  static const std::shared_ptr<const CSampleBytes> bytes = [] {
    std::vector<unsigned char> b;
    for (int run = 0; run < 2; ++run)
      for (int c = 0; c < 2; ++c)
        for (INT64 s = 0; s < (run == 0 ? kFirstRun : kSecondRun); ++s)
          appendFloat(b, static_cast<float>((s * 7 + c * 13 + run) % 1001) / 3.0f - 150.0f);
    return CSampleBytes::hold(std::move(b));
  }();
  auto recording = twoChannelRecording();
  recording->setScales({1.0, 1e-3 / 3.0});
  if (finish) recording->setFinish(finish);
  const INT64 w = 4;
  CRecordedTrial trial{bytes, CSampleType::float32LE, 2,
                       {{0, kFirstRun, kFirstRun * w, w}, {static_cast<size_t>(2 * kFirstRun * w), kSecondRun, kSecondRun * w, w}}};
  EXPECT_TRUE(recording->setTrial(0, trial));
  return recording;
}

// The reader's finish of the recording: the backup scaled with the samples, and one sample
// changed alone.
bool scaleAndMark(CMDTrialqv& trial) {
  trial.scaleWaveData(2.0 / 3.0, 1, 0);
  trial.getChannel(1)->getDataWave()[7] += 0.5;
  return true;
}

std::vector<unsigned char> bytesOf(const double* v, INT64 n) {
  if (!v || n <= 0) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(v);
  return {p, p + n * static_cast<INT64>(sizeof(double))};
}

std::vector<unsigned char> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The kilobytes of the mapping that starts at `at` that this process holds in memory (its Rss
// line in /proc/self/smaps); -1 when the mapping is not found.
long residentKilobytes(const void* at) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  char start[32];
  std::snprintf(start, sizeof(start), "%lx-", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(at)));
  while (std::getline(smaps, line)) {
    if (line.rfind(start, 0) == 0) {
      inside = true;
    } else if (inside && line.rfind("Rss:", 0) == 0) {
      return std::stol(line.substr(4));
    }
  }
  return -1;
}

}  // namespace

TEST(RecordedTrials, AMadeTrialHoldsNoBackupAndMakesTheOneACopyOfItsSamplesWas) {
  // What the backup was before: a copy of the samples as read, then finished with them.
  const auto plain = floatRecording(nullptr)->make(0, CTrialIdentity());
  ASSERT_TRUE(plain);
  CMDTrialqv copied;
  ASSERT_TRUE(copied.allocateChannels(2));
  for (int c = 0; c < 2; ++c) {
    const CMDChannelqv* from = plain->getChannel(c);
    ASSERT_EQ(copied.getChannel(c)->addData(from->getTotalSample(), from->getDataWave()), kFirstRun + kSecondRun);
  }
  ASSERT_TRUE(scaleAndMark(copied));

  const auto made = floatRecording(scaleAndMark)->make(0, CTrialIdentity());
  ASSERT_TRUE(made);
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    CMDChannelqv* channel = made->getChannel(c);
    const CMDChannelqv* old = copied.getChannel(c);
    EXPECT_FALSE(channel->isBkDataHeld());
    ASSERT_EQ(channel->getTotalSample(), old->getTotalSample());
    EXPECT_EQ(bytesOf(channel->getDataWave(), channel->getTotalSample()), bytesOf(old->getDataWave(), old->getTotalSample()));
    ASSERT_EQ(channel->getBkDataSample(), old->getBkDataSample());
    EXPECT_EQ(bytesOf(channel->getBkData(), channel->getBkDataSample()), bytesOf(old->getBkData(), old->getBkDataSample()));
  }
  EXPECT_NE(made->getChannel(1)->getDataWave()[7], made->getChannel(1)->getBkData()[7]);
}

TEST(RecordedTrials, AProcessedTrialKeepsTheRawValuesInItsBackup) {
  const auto pristine = floatRecording(scaleAndMark)->make(0, CTrialIdentity());
  const auto made = floatRecording(scaleAndMark)->make(0, CTrialIdentity());
  ASSERT_TRUE(pristine && made);
  CMDChannelqv* channel = made->getChannel(1);
  const INT64 n = channel->getTotalSample();
  const std::vector<unsigned char> raw = bytesOf(pristine->getChannel(1)->getBkData(), n);
  // Processing that does not touch the backup: scaled alone, then written through the pointer.
  ASSERT_TRUE(made->scaleWaveData(10.0, 0, 0));
  for (INT64 i = 0; i < n; ++i) channel->getDataWave()[i] = -channel->getDataWave()[i];
  EXPECT_EQ(bytesOf(channel->getBkData(), n), raw);
  ASSERT_EQ(channel->reverseRawData(), 1);
  EXPECT_EQ(bytesOf(channel->getDataWave(), n), raw);
  EXPECT_NE(trialFingerprint(*made), trialFingerprint(*pristine));
}

TEST(RecordedTrials, AMadeTrialStoresTheSameBytesWhetherItsBackupIsHeldOrNot) {
  testsupport::TempDir dir;
  const auto unheld = floatRecording(scaleAndMark)->make(0, CTrialIdentity());
  const auto held = floatRecording(scaleAndMark)->make(0, CTrialIdentity());
  ASSERT_TRUE(unheld && held);
  for (int c = 0; c < 2; ++c) ASSERT_NE(held->getChannel(c)->getBkData(), nullptr);
  const unsigned long long print = trialFingerprint(*held);
  EXPECT_EQ(trialFingerprint(*unheld), print);
  const std::unique_ptr<CMDTrialqv> copy = copyOfTrial(*unheld);
  ASSERT_TRUE(copy);
  EXPECT_EQ(trialFingerprint(*copy), print);
  // Saved to the same path (which the file stores), one after the other.
  auto save = [&dir](CMDTrialqv& trial) {
    CSaveBatch batch;
    EXPECT_EQ(trial.saveTrialDataWith(dir.file("t.trl"), batch), 1);
    EXPECT_TRUE(batch.Commit());
    return fileBytes(dir.path() + "/t.trl");
  };
  const std::vector<unsigned char> written = save(*held);
  EXPECT_GT(written.size(), static_cast<size_t>(4 * (kFirstRun + kSecondRun) * 8));
  EXPECT_EQ(save(*unheld), written);
  // Writing and fingerprinting read the backup from the recording without keeping it.
  for (int c = 0; c < 2; ++c) EXPECT_FALSE(unheld->getChannel(c)->isBkDataHeld());
}

// A trial's pages are read once and go back to the file cache afterwards, also where its runs
// take every n-th sample of each channel: the whole extent of the channels read, not the first
// channel's only.
TEST(RecordedTrials, TheMappedPagesOfAMadeTrialAreGivenBack) {
  testsupport::TempDir dir;
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // Two channels of 64 pages each, big-endian int32.
  const size_t perChannel = 64 * page / 4;
  std::vector<unsigned char> file;
  for (size_t i = 0; i < 2 * perChannel; ++i) appendBigEndian(file, static_cast<int32_t>(i % 1000));
  std::ofstream(dir.path() + "/r.meg4", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  struct Case {
    const char* name;
    INT64 step;  // samples
  };
  for (const Case& c : {Case{"every sample", 1}, Case{"every 5th sample", 5}}) {
    SCOPED_TRACE(c.name);
    const auto bytes = CSampleBytes::mapFile(dir.file("r.meg4"));
    ASSERT_TRUE(bytes && bytes->mapped());
    auto recording = twoChannelRecording();
    const INT64 samples = static_cast<INT64>(perChannel) / c.step;
    ASSERT_TRUE(recording->setTrial(
        0, {bytes, CSampleType::int32BE, 2, {{0, samples, static_cast<INT64>(perChannel) * 4, c.step * 4}}}));
    const auto made = recording->make(0, CTrialIdentity());
    ASSERT_TRUE(made);
    EXPECT_EQ(samplesOf(*made, 1)[1], static_cast<double>((perChannel + static_cast<size_t>(c.step)) % 1000));
    // At most what the system maps around the last pages read (16 pages at most on Linux); a
    // channel left in memory is 64.
    const long resident = residentKilobytes(bytes->data());
    EXPECT_GE(resident, 0);
    EXPECT_LT(resident, static_cast<long>(32 * page / 1024));
  }
}

// Every stored type gives the value it holds, read from channel blocks (samples next to each
// other): values that tell signed from unsigned, one width from another and one byte order from
// the other.
TEST(RecordedTrials, EveryStoredTypeGivesTheValueItHolds) {
  const auto stored = [](auto v, bool bigEndian) {
    unsigned char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    return bigEndian ? std::vector<unsigned char>(std::rbegin(b), std::rend(b))
                     : std::vector<unsigned char>(std::begin(b), std::end(b));
  };
  struct Case {
    const char* name;
    CSampleType type;
    std::vector<unsigned char> first, second;  // two stored values
    double firstValue, secondValue;
  };
  const Case cases[] = {
      {"int16 little-endian", CSampleType::int16LE, stored(int16_t{-32768}, false), stored(int16_t{258}, false),
       -32768, 258},
      {"int16 big-endian", CSampleType::int16BE, stored(int16_t{-32768}, true), stored(int16_t{258}, true), -32768,
       258},
      {"uint16 little-endian", CSampleType::uint16LE, stored(uint16_t{65535}, false), stored(uint16_t{258}, false),
       65535, 258},
      {"int24 little-endian", CSampleType::int24LE, {0x00, 0x00, 0x80}, {0xFF, 0xFF, 0x7F}, -8388608, 8388607},
      {"int32 little-endian", CSampleType::int32LE, stored(int32_t{-70000}, false),
       stored(int32_t{0x01020304}, false), -70000, 0x01020304},
      {"int32 big-endian", CSampleType::int32BE, stored(int32_t{-70000}, true), stored(int32_t{0x01020304}, true),
       -70000, 0x01020304},
      {"float32 little-endian", CSampleType::float32LE, stored(-1.5f, false), stored(3.0e38f, false), -1.5,
       static_cast<double>(3.0e38f)},
      {"float32 big-endian", CSampleType::float32BE, stored(-1.5f, true), stored(3.0e38f, true), -1.5,
       static_cast<double>(3.0e38f)},
      {"float64 little-endian", CSampleType::float64LE, stored(-2.5, false), stored(1e300, false), -2.5, 1e300},
      {"float64 big-endian", CSampleType::float64BE, stored(-2.5, true), stored(1e300, true), -2.5, 1e300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t width = sampleWidth(c.type);
    ASSERT_EQ(c.first.size(), width);
    // Channel 0 holds first, second; channel 1 second, first.
    std::vector<unsigned char> bytes = c.first;
    for (const auto* value : {&c.second, &c.second, &c.first}) bytes.insert(bytes.end(), value->begin(), value->end());
    auto recording = twoChannelRecording();
    ASSERT_TRUE(recording->setTrial(
        0, {CSampleBytes::hold(bytes), c.type, 2, {{0, 2, static_cast<INT64>(2 * width), static_cast<INT64>(width)}}}));
    const auto made = recording->make(0, CTrialIdentity());
    ASSERT_TRUE(made);
    EXPECT_EQ(samplesOf(*made, 0), (std::vector<double>{c.firstValue, c.secondValue}));
    EXPECT_EQ(samplesOf(*made, 1), (std::vector<double>{c.secondValue, c.firstValue}));
  }
}

namespace {

// A mapped two-channel recording of `pages` pages per channel (big-endian int32 channel blocks),
// its file's time set in the past so that any later write changes it.
struct MappedRecording {
  explicit MappedRecording(size_t pages) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    perChannel = static_cast<INT64>(pages * page / 4);
    std::vector<unsigned char> file;
    for (INT64 i = 0; i < 2 * perChannel; ++i) appendBigEndian(file, static_cast<int32_t>(i % 997));
    path = dir.path() + "/r.meg4";
    testsupport::writeFileBytes(path, file);
    const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
    bytes = CSampleBytes::mapFile(dir.file("r.meg4"));
    EXPECT_TRUE(bytes && bytes->mapped());
    recording = twoChannelRecording();
    EXPECT_TRUE(recording->setTrial(0, {bytes, CSampleType::int32BE, 2, {{0, perChannel, perChannel * 4, 4}}}));
  }
  testsupport::TempDir dir;
  std::string path;
  INT64 perChannel = 0;
  std::shared_ptr<const CSampleBytes> bytes;
  std::unique_ptr<CRecordedTrials> recording;
};

}  // namespace

// Another program truncates or rewrites a recording while it is open: the next read of its mapped
// samples is refused with a message (once), never a bus error or changed samples, and a trial made
// before keeps the samples it has but not a backup it would make from the file.
TEST(RecordedTrials, AMappedFileChangedByAnotherProgramIsRefusedWithAMessage) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> change;
  };
  const Case cases[] = {
      {"truncated to half", [](const std::string& path) { std::filesystem::resize_file(path, 4096); }},
      {"truncated to nothing", [](const std::string& path) { std::filesystem::resize_file(path, 0); }},
      {"longer", [](const std::string& path) { std::ofstream(path, std::ios::binary | std::ios::app) << "more"; }},
      {"rewritten in place, same size",
       [](const std::string& path) {
         std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(100);
         f << "XXXX";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MappedRecording r(8);
    const auto before = r.recording->make(0, CTrialIdentity());
    ASSERT_TRUE(before);
    const std::vector<double> samples = samplesOf(*before, 1);
    EXPECT_FALSE(before->getChannel(1)->isBkDataHeld());

    c.change(r.path);
    testsupport::MessageBoxRecorder messages;
    EXPECT_EQ(r.recording->make(0, CTrialIdentity()), nullptr);
    EXPECT_TRUE(r.bytes->changed());
    EXPECT_EQ(before->getChannel(1)->getBkData(), nullptr);
    EXPECT_EQ(trialFingerprint(*before), 0u);
    EXPECT_EQ(samplesOf(*before, 1), samples);
    ASSERT_EQ(messages.count(), 1u) << messages.last().toUtf8();
    EXPECT_EQ(messages.last(), r.dir.file("r.meg4") +
                                   " has changed since it was opened: its samples are not read. Close the "
                                   "recording and open it again.");
  }
}

// A page that goes while it is being read (the file truncated under a read in progress) ends that
// read, not the program; one read outside a guarded read still ends it as the signal always did.
TEST(RecordedTrials, ABusErrorInAMappedReadEndsTheReadOnly) {
  MappedRecording r(8);
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  testsupport::MessageBoxRecorder messages;
  volatile int reached = 0;
  EXPECT_FALSE(r.bytes->read([&] {
    std::filesystem::resize_file(r.path, page);
    reached = r.bytes->data()[0];
    reached = r.bytes->data()[3 * page];  // past the end now
    reached = -1;
  }));
  EXPECT_NE(reached, -1);
  EXPECT_EQ(messages.count(), 1u);
  EXPECT_EQ(r.recording->make(0, CTrialIdentity()), nullptr);
  EXPECT_EQ(messages.count(), 1u);  // said once

  // Ended by the signal (or by a sanitizer's report of it, which exits).
  const auto ended = [](int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
  };
  EXPECT_EXIT(
      {
        MappedRecording other(4);
        std::filesystem::resize_file(other.path, 0);
        reached = other.bytes->data()[2 * page];
        std::exit(0);
      },
      ended, "");
}

// A file saved by renaming a new one over the name leaves the mapped file as it was: its samples
// are still read, as they were.
TEST(RecordedTrials, AFileReplacedUnderItsNameKeepsTheMappedSamples) {
  MappedRecording r(2);
  const auto before = r.recording->make(0, CTrialIdentity());
  ASSERT_TRUE(before);
  testsupport::writeFileBytes(r.path + ".new", std::vector<unsigned char>(16, 0xEE));
  std::filesystem::rename(r.path + ".new", r.path);
  testsupport::MessageBoxRecorder messages;
  const auto after = r.recording->make(0, CTrialIdentity());
  ASSERT_TRUE(after);
  EXPECT_EQ(samplesOf(*after, 1), samplesOf(*before, 1));
  EXPECT_EQ(messages.count(), 0u);
}
