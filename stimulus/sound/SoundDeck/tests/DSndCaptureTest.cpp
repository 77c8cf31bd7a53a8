// Tests of the capture layers: one-shot, memory and stream recording return exactly the bytes
// the memory back end's source gave (and the infile of an ALSA file PCM), the preparation
// checks and their messages, the shared device outliving one object's stop, the stream
// recorder's last bytes reaching the WAV file, and stops during capture.
#include "stimulus/sound/SoundDeck/DSndCapture.h"

#include "stimulus/sound/SoundDeck/tests/CaptureTestSupport.h"
#include "stimulus/sound/sound_data_read_write/SndWaveWriteStream.h"

#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using capturetest::AlsaCaptureTest;
using capturetest::CaptureTest;
using capturetest::pattern;
using capturetest::pcm;
using capturetest::wavData;
using testsupport::MessageBoxRecorder;

TEST_F(CaptureTest, OneShotHandsOverTheInjectedBytesPieceByPieceAndTheRestAfterItsPass) {
  MessageBoxRecorder boxes;
  CDSndCaptureqvx cap;
  ASSERT_EQ(cap.initDataSizeDefaultWFXNonCircle(10000), 1);
  EXPECT_EQ(cap.getDSCBuffSize(), 10000u);
  EXPECT_EQ(cap.getCaptureWfx().nSamplesPerSec, 44100u);
  EXPECT_EQ(cap.getCaptureWfx().nChannels, 2);
  EXPECT_EQ(cap.getNotifyCount(), 1);
  ASSERT_EQ(cap.recordStart(), 1);
  std::vector<BYTE> got;
  auto take = [&] {
    char* out = nullptr;
    DWORD n = 0;
    const int r = cap.copyUnCircleBufferData(out, &n);
    if (r) got.insert(got.end(), out, out + n);
    delete[] out;
    return r;
  };
  EXPECT_EQ(take(), 0);  // nothing yet
  EXPECT_EQ(boxes.last(), CString("No data for copying"));
  advanceMs(20);
  EXPECT_EQ(take(), 1);
  EXPECT_EQ(got.size() % 512, 0u);  // whole periods of 128 frames so far
  EXPECT_GT(got.size(), 0u);
  advanceMs(200);  // the buffer (56.7 ms) has filled and stopped by itself
  EXPECT_EQ(cap.isDSCBcapturing(), 0);
  EXPECT_EQ(cap.isStopNotified(), 1);
  EXPECT_EQ(take(), 1);
  boxes.clear();
  EXPECT_EQ(take(), 0);  // everything handed over
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(got, pattern(0, 10000));
  EXPECT_EQ(cap.recordStop(), 1);
  EXPECT_EQ(cap.getCaptureBuffer(), nullptr);
}

TEST_F(CaptureTest, PreparationsCheckSizesTimesAndTheDevice) {
  MessageBoxRecorder boxes;
  CDSndCaptureqvx cap;
  const WAVEFORMATEX w = pcm(2, 44100, 16);
  struct Case {
    const char* name;
    std::function<int()> prepare;
    const char* message;  // null: prepared
    DWORD bytes;
  } cases[] = {
      {"1001 bytes of 4-byte blocks", [&] { return cap.initDataSizeWfxNonCircle(w, 1001); }, nullptr, 1000},
      {"3 bytes", [&] { return cap.initDataSizeWfxNonCircle(w, 3); }, "Error in pass buffer size", 0},
      {"default, 0 bytes", [&] { return cap.initDataSizeDefaultWFXNonCircle(0); }, "Error in pass buffer size", 0},
      {"default, 0 s", [&] { return cap.initRecordTimeDefaultWFXNonCircle(0); }, "Error in passing record time", 0},
      {"2 s of 22.05 kHz mono", [&] { return cap.initRecordTimeWfxNonCircle(pcm(1, 22050, 16), 2); }, nullptr, 88200},
      {"0 s explicit", [&] { return cap.initRecordTimeWfxNonCircle(w, 0); }, "Error in passing record time", 0},
      {"too large", [&] { return cap.initDataSizeWfxNonCircle(w, 0x7FFFFFFC); }, "make DSnd catpure error", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    EXPECT_EQ(c.prepare(), c.message ? 0 : 1);
    if (c.message) {
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
      EXPECT_EQ(cap.getDSCBuffSize(), c.bytes);
    }
  }
}

TEST(CaptureDevice, ADeviceWithoutFortyFourKiloHertzStereoRefusesEveryOneShotButNotTheStream) {
  afx::VirtualClock clock;
  afx::ScopedClock scoped(clock);
  dsound::MemoryBackend::Options o;
  o.captureFormats = WAVE_FORMAT_1M08 | WAVE_FORMAT_2S16;
  o.captureChannels = 1;
  dsound::setBackend(std::make_shared<dsound::MemoryBackend>(o));
  MessageBoxRecorder boxes;
  {
    CDSndCaptureqvx cap;
    WAVEFORMATEX def{};
    ASSERT_EQ(cap.getDefaultWFX(&def), 1);
    EXPECT_EQ(def.nSamplesPerSec, 22050u);
    EXPECT_EQ(def.nChannels, 1);
    EXPECT_EQ(def.nBlockAlign, 2);
    EXPECT_EQ(def.nAvgBytesPerSec, 44100u);
    const WAVEFORMATEX mono8 = pcm(1, 11025, 8);
    EXPECT_EQ(cap.initDataSizeWfxNonCircle(mono8, 1000), 0);
    EXPECT_EQ(cap.initDataSizeDefaultWFXNonCircle(1000), 0);
    EXPECT_EQ(cap.initRecordTimeWfxNonCircle(mono8, 1), 0);
    EXPECT_EQ(cap.initRecordTimeDefaultWFXNonCircle(1), 0);
    ASSERT_EQ(boxes.count(), 4u);
    for (const CString& t : boxes.texts()) EXPECT_EQ(t, CString("This system does not supoort 2c4kh16b"));
    char* memory = static_cast<char*>(std::malloc(4000));
    EXPECT_EQ(cap.initDataSizeWfxCirclePro(mono8, 4000, memory), 0);
    EXPECT_EQ(boxes.last(), CString("This system does not supoort 2c4kh16b"));
    std::free(memory);
    boxes.clear();
    CDSndCaptureqvStream stream;
    EXPECT_EQ(stream.initCapture2stream(mono8, 2 * mono8.nAvgBytesPerSec), 1);
    EXPECT_EQ(stream.getDSCBuffSize(), 22050u);
    EXPECT_EQ(boxes.count(), 0u);
  }
  dsound::setBackend(nullptr);
}

TEST_F(CaptureTest, OneObjectsStopLeavesTheSharedDeviceToTheOthers) {
  CDSndCaptureqvx oneShot;
  CDSndCaptureqvStream stream;
  ASSERT_EQ(oneShot.initDataSizeDefaultWFXNonCircle(44100 * 4), 1);
  ASSERT_EQ(stream.initCapture2stream(pcm(2, 44100, 16), 2 * 176400), 1);
  IDirectSoundCapture8* device = CDSndCaptureqv::getSharedCaptureDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(oneShot.recordStart(), 1);
  ASSERT_EQ(stream.startCaptureStream(), 1);
  advanceMs(50);
  EXPECT_EQ(stream.stopCaptureStream(), 1);
  // The device stays for the recording that still runs, and a new preparation joins it.
  EXPECT_EQ(CDSndCaptureqv::getSharedCaptureDevice(), device);
  EXPECT_EQ(oneShot.isDSCBcapturing(), 1);
  CDSndCaptureqvx third;
  ASSERT_EQ(third.initDataSizeDefaultWFXNonCircle(4000), 1);
  EXPECT_EQ(CDSndCaptureqv::getSharedCaptureDevice(), device);
  ASSERT_EQ(third.recordStop(), 1);
  advanceMs(50);
  char* out = nullptr;
  DWORD n = 0;
  ASSERT_EQ(oneShot.copyUnCircleBufferData(out, &n), 1);
  EXPECT_GT(n, 0u);
  delete[] out;
  ASSERT_EQ(oneShot.recordStop(), 1);
  // The stream object and `third` still exist but hold nothing since their stops.
  EXPECT_EQ(CDSndCaptureqv::getSharedCaptureHolders(), 0);
  EXPECT_EQ(CDSndCaptureqv::getSharedCaptureDevice(), nullptr);
}

TEST_F(CaptureTest, AStopDuringCaptureEndsTheRecordingAndReleasesEverything) {
  MessageBoxRecorder boxes;
  CDSndCaptureqvx cap;
  EXPECT_EQ(cap.recordStop(), 0);  // nothing prepared
  ASSERT_EQ(cap.initDataSizeDefaultWFXNonCircle(176400), 1);
  ASSERT_EQ(cap.recordStart(), 1);
  advanceMs(30);
  EXPECT_EQ(m_backend->openStreams(), 1);
  EXPECT_EQ(cap.recordStop(), 1);
  EXPECT_EQ(m_backend->openStreams(), 0);
  EXPECT_EQ(cap.isRecording(), 0);
  char* out = reinterpret_cast<char*>(1);
  DWORD n = 7;
  EXPECT_EQ(cap.copyUnCircleBufferData(out, &n), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(CDSndCaptureqv::getSharedCaptureDevice(), nullptr);
  EXPECT_EQ(cap.recordStart(), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(CaptureTest, MemoryRecordingFillsTheCallersMemoryUpToItsUsableSize) {
  MessageBoxRecorder boxes;
  CDSndCaptureqvx cap;
  const WAVEFORMATEX w = pcm(2, 44100, 16);
  char* memory = static_cast<char*>(std::malloc(400003));
  EXPECT_EQ(cap.initDataSizeWfxCirclePro(pcm(2, 44100, 16), 3, memory), 0);
  EXPECT_EQ(boxes.last(), CString("Error in pass buffer size"));
  WAVEFORMATEX other = w;
  other.wFormatTag = 3;
  EXPECT_EQ(cap.initDataSizeWfxCirclePro(other, 400000, memory), 0);
  EXPECT_EQ(boxes.last(), CString("Record wave format not supported"));
  EXPECT_EQ(cap.initDataSizeWfxCirclePro(w, 800000, memory), 0);
  EXPECT_EQ(boxes.last(), CString("Passed data buffer error"));
  boxes.clear();
  // Any PCM rate is taken, 48 kHz and 8 kHz too.
  for (const WAVEFORMATEX& any : {pcm(2, 48000, 16), pcm(1, 8000, 16)}) {
    EXPECT_EQ(cap.initDataSizeWfxCirclePro(any, 400000, memory), 1) << any.nSamplesPerSec << " " << any.nChannels;
    EXPECT_EQ(boxes.count(), 0u);
  }
  ASSERT_EQ(cap.initDataSizeWfxCirclePro(w, 400003, memory), 1);
  EXPECT_EQ(cap.getDSCBuffSize(), 6u * 176400u);
  EXPECT_EQ(cap.getNotifyCount(), 7);
  ASSERT_EQ(cap.recordStart(), 1);
  EXPECT_EQ(cap.isDSCBlooping(), 1);
  DWORD total = 0;
  for (int step = 0; step < 12; ++step) {
    advanceMs(500);
    total += cap.getNewRecordDataSize();
  }
  EXPECT_EQ(total, 400000u);
  EXPECT_EQ(cap.getRecordDataSize(), 400000u);
  EXPECT_GE(cap.getSeenNotifyCount(), 2);
  EXPECT_EQ(std::vector<BYTE>(memory, memory + 400000), pattern(0, 400000));
  EXPECT_EQ(boxes.count(), 0u);
  cap.recordStop();
  std::free(memory);
}

// The capture stream as the microphone monitors poll it: the ring gets every byte in order.
TEST_F(CaptureTest, StreamRingGetsEveryCapturedByteInOrder) {
  CDSndCaptureqvStream stream;
  const WAVEFORMATEX w = pcm(2, 44100, 16);
  ASSERT_EQ(stream.initCapture2stream(w, 40000), 1);
  EXPECT_EQ(stream.getDSCBuffSize(), 40000u);
  std::vector<BYTE> ring(40000, 0xEE);
  int writePos = 40000;  // at the end: starts at 0
  EXPECT_EQ(stream.getRecordNewStreamData(ring.data(), DWORD(ring.size()), writePos, false), 0);  // not recording
  ASSERT_EQ(stream.startCaptureStream(), 1);
  std::vector<BYTE> got;
  int prev = 0;
  for (int step = 0; step < 40; ++step) {
    advanceMs(step % 3 == 0 ? 170 : 60);  // up to most of the 227 ms buffer at once
    if (stream.getRecordNewStreamData(ring.data(), DWORD(ring.size()), writePos, false)) {
      for (int i = prev; i != writePos; i = (i + 1) % int(ring.size())) got.push_back(ring[size_t(i)]);
      prev = writePos;
    }
  }
  EXPECT_GT(got.size(), 300000u);
  EXPECT_EQ(got, pattern(0, got.size()));
  // A ring smaller than what is new keeps the newest bytes and stays inside itself.
  std::vector<BYTE> small(1000);
  int pos = 999;
  advanceMs(100);
  const size_t before = got.size();
  ASSERT_EQ(stream.getRecordNewStreamData(small.data(), DWORD(small.size()), pos, false), 1);
  const size_t now = size_t(m_backend->capturedPeriods()) * 512;
  ASSERT_GT(now - before, 1000u);
  std::vector<BYTE> newest;
  for (int i = 0; i < 1000; ++i) newest.push_back(small[size_t((pos + i) % 1000)]);
  EXPECT_EQ(newest, pattern(now - 1000, 1000));
  EXPECT_EQ(stream.stopCaptureStream(), 1);
  EXPECT_EQ(stream.getRecordNewStreamData(ring.data(), DWORD(ring.size()), writePos, false), 0);
}

// The stream recorder: a worker waits on the notifications and writes to the file; the bytes
// captured after the last notification reach the file when the stream stops.
TEST_F(CaptureTest, StreamRecorderWritesEveryCapturedByteToTheWavFile) {
  testsupport::TempDir dir;
  const WAVEFORMATEX w = pcm(2, 44100, 16);
  CSndWaveWriteStreamqv writer;
  WAVEFORMATEX f = w;
  ASSERT_EQ(writer.Open(dir.file("rec.wav"), &f), 0);
  CDSndCaptureqvStream stream;
  stream.setWaveWriteStream(&writer);
  EXPECT_EQ(stream.waitRecordStreamEvt(), 0);  // not recording: no wait
  ASSERT_EQ(stream.initCapture2stream(w, 2 * w.nAvgBytesPerSec), 1);
  ASSERT_EQ(stream.initNotifyEvtStreamRecord(), 1);
  ASSERT_EQ(stream.startCaptureStream(), 1);
  std::atomic<bool> run{true};
  std::atomic<int> writes{0};
  std::thread worker([&] {
    while (run.load())
      if (stream.waitRecordStreamEvt()) ++writes;
    stream.stopCaptureStream();
  });
  // 3.3 s: notifications at 0.5, 1, 2.5 and 3 s. The clock waits for the worker after each
  // one, as real time would, so that the looping buffer is not lapped before it writes.
  const double notes[] = {0.51, 1.01, 2.51, 3.01};
  for (int i = 1; i <= 33; ++i) {
    advanceMs(100);
    const int due = int(std::count_if(std::begin(notes), std::end(notes), [&](double t) { return t <= i / 10.0; }));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return writes.load() >= due; }, 5000)) << i;
  }
  run = false;
  stream.wakeRecordStreamEvt();
  worker.join();
  EXPECT_EQ(writes.load(), 5);  // the four notifications and the wake
  const size_t captured = size_t(m_backend->capturedPeriods()) * 512;
  EXPECT_GT(captured, 3u * 176400u);
  EXPECT_EQ(stream.getStreamFileBytes(), captured);
  const std::vector<unsigned char> file = testsupport::readFileBytes(dir.path() + "/rec.wav");
  EXPECT_EQ(wavData(file), pattern(0, captured));
}

// Ten minutes of 44.1 kHz stereo sound recorded to a file lose nothing: every notification's
// write keeps up with the looping two-second buffer.
TEST_F(CaptureTest, TenMinutesOfStreamRecordingAreLossless) {
  testsupport::TempDir dir;
  const WAVEFORMATEX w = pcm(2, 44100, 16);
  CSndWaveWriteStreamqv writer;
  WAVEFORMATEX f = w;
  ASSERT_EQ(writer.Open(dir.file("long.wav"), &f), 0);
  CDSndCaptureqvStream stream;
  stream.setWaveWriteStream(&writer);
  ASSERT_EQ(stream.initCapture2stream(w, 2 * w.nAvgBytesPerSec), 1);
  ASSERT_EQ(stream.initNotifyEvtStreamRecord(), 1);
  ASSERT_EQ(stream.startCaptureStream(), 1);
  std::atomic<bool> run{true};
  std::atomic<int> writes{0};
  std::thread worker([&] {
    while (run.load())
      if (stream.waitRecordStreamEvt()) ++writes;
    stream.stopCaptureStream();
  });
  // Notifications at 0.5 s and 1 s of every two-second pass; the clock waits for each write.
  for (int ms = 250; ms <= 600000; ms += 250) {
    advanceMs(250);
    const int due = (ms / 2000) * 2 + (ms % 2000 >= 510 ? 1 : 0) + (ms % 2000 >= 1010 ? 1 : 0);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return writes.load() >= due; }, 5000)) << ms;
  }
  run = false;
  stream.wakeRecordStreamEvt();
  worker.join();
  EXPECT_EQ(writes.load(), 601);  // two a pass, and the wake's
  const size_t captured = size_t(m_backend->capturedPeriods()) * 512;
  EXPECT_GT(captured, 600u * 176400u - 512u);
  EXPECT_EQ(stream.getStreamFileBytes(), captured);
  const std::vector<unsigned char> file = testsupport::readFileBytes(dir.path() + "/long.wav");
  const std::vector<BYTE> data = wavData(file);
  ASSERT_EQ(data.size(), captured);
  EXPECT_TRUE(data == pattern(0, captured));
}

// The stop itself writes what was captured since the last write before it releases the buffer,
// so a recording never ends as a WAV header without its last bytes.
TEST_F(CaptureTest, StreamStopWritesTheBytesSinceTheLastWriteBeforeReleasingTheBuffer) {
  testsupport::TempDir dir;
  const WAVEFORMATEX w = pcm(2, 44100, 16);
  CSndWaveWriteStreamqv writer;
  WAVEFORMATEX f = w;
  ASSERT_EQ(writer.Open(dir.file("stop.wav"), &f), 0);
  CDSndCaptureqvStream stream;
  stream.setWaveWriteStream(&writer);
  ASSERT_EQ(stream.initCapture2stream(w, 2 * w.nAvgBytesPerSec), 1);
  ASSERT_EQ(stream.initNotifyEvtStreamRecord(), 1);
  ASSERT_EQ(stream.startCaptureStream(), 1);
  advanceMs(1300);
  const size_t captured = size_t(m_backend->capturedPeriods()) * 512;
  EXPECT_EQ(stream.stopCaptureStream(), 1);
  EXPECT_EQ(stream.getCaptureBuffer(), nullptr);
  EXPECT_EQ(stream.getStreamFileBytes(), captured);
  const std::vector<unsigned char> file = testsupport::readFileBytes(dir.path() + "/stop.wav");
  EXPECT_EQ(wavData(file), pattern(0, captured));
  EXPECT_EQ(stream.waitRecordStreamEvt(), 0);  // stopped: no wait
}

// A stream file that reaches the largest size a WAV file holds takes what still fits, in whole
// blocks, and the recording ends with the file closed.
class NearlyFullStream : public CDSndCaptureqvStream {
 public:
  void setFileBytes(DWORD n) { m_dwFileBytes = n; }
};

TEST_F(CaptureTest, AStreamFileAtItsSizeLimitTakesWhatFitsAndStops) {
  testsupport::TempDir dir;
  const WAVEFORMATEX w = pcm(2, 44100, 16);
  CSndWaveWriteStreamqv writer;
  WAVEFORMATEX f = w;
  ASSERT_EQ(writer.Open(dir.file("full.wav"), &f), 0);
  NearlyFullStream stream;
  stream.setWaveWriteStream(&writer);
  ASSERT_EQ(stream.initCapture2stream(w, 2 * w.nAvgBytesPerSec), 1);
  ASSERT_EQ(stream.initNotifyEvtStreamRecord(), 1);
  stream.setFileBytes(CDSndCaptureqvStream::kMaxStreamFileBytes - 1002);  // room for 250 frames
  ASSERT_EQ(stream.startCaptureStream(), 1);
  advanceMs(600);
  EXPECT_EQ(stream.waitRecordStreamEvt(), 0);  // the half-second notification: the file is full
  EXPECT_TRUE(stream.isStreamFileStopped());
  EXPECT_EQ(stream.waitRecordStreamEvt(), 0);
  stream.stopCaptureStream();
  const std::vector<unsigned char> file = testsupport::readFileBytes(dir.path() + "/full.wav");
  EXPECT_EQ(wavData(file), pattern(0, 1000));
}

// ALSA file PCMs: the capture returns the infile's bytes.
TEST_F(AlsaCaptureTest, OneShotReturnsTheInfileBytes) {
  std::vector<unsigned char> in(6000 * 4);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<unsigned char>(i * 13 + 5);
  writeInfile(in);
  {
    CDSndCaptureqvx cap;
    ASSERT_EQ(cap.initDataSizeWfxNonCircle(pcm(2, 44100, 16), DWORD(in.size())), 1);
    ASSERT_EQ(cap.recordStart(), 1);
    ASSERT_TRUE(waitFor([&] { return cap.isDSCBcapturing() == 0; }));
    char* out = nullptr;
    DWORD n = 0;
    ASSERT_EQ(cap.copyUnCircleBufferData(out, &n), 1);
    EXPECT_EQ(std::vector<unsigned char>(out, out + n), in);
    delete[] out;
    cap.recordStop();
  }
}

// ALSA's null device under the file PCM delivers as fast as it is read, so the looping stream
// gets a buffer that it cannot lap before the first polls have taken the infile's bytes.
TEST_F(AlsaCaptureTest, StreamRingAndFileBeginWithTheInfileBytes) {
  std::vector<unsigned char> in(6000 * 4);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<unsigned char>(i * 29 + 1);
  writeInfile(in);
  testsupport::TempDir dir;
  WAVEFORMATEX w = pcm(2, 44100, 16);
  CSndWaveWriteStreamqv writer;
  ASSERT_EQ(writer.Open(dir.file("alsa.wav"), &w), 0);
  CDSndCaptureqvStream stream;
  stream.setWaveWriteStream(&writer);
  ASSERT_EQ(stream.initCapture2stream(w, 16u << 20), 1);
  std::vector<BYTE> ring(16u << 20);
  int writePos = 0;
  ASSERT_EQ(stream.startCaptureStream(), 1);
  std::vector<BYTE> got;
  int prev = 0;
  ASSERT_TRUE(waitFor([&] {
    if (stream.getRecordNewStreamData(ring.data(), DWORD(ring.size()), writePos, true)) {
      for (int i = prev; i != writePos; i = (i + 1) % int(ring.size())) got.push_back(ring[size_t(i)]);
      prev = writePos;
    }
    return got.size() >= in.size();
  }));
  stream.stopCaptureStream();
  ASSERT_GE(got.size(), in.size());
  EXPECT_EQ(std::vector<BYTE>(got.begin(), got.begin() + long(in.size())), in);
  const std::vector<unsigned char> data = wavData(testsupport::readFileBytes(dir.path() + "/alsa.wav"));
  ASSERT_GE(data.size(), got.size());
  EXPECT_EQ(std::vector<unsigned char>(data.begin(), data.begin() + long(in.size())), in);
}

}  // namespace
