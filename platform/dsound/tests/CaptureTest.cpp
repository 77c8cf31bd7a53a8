// Capture on the memory back end (injected source, cursors, notifications, one-shot and looping
// capture, full duplex), and both back ends of ALSA against file PCMs of a test's own
// ~/.asoundrc.
#include "dsound/DSound.h"

#include "dsound/DSoundBackend.h"
#include "platform/testsupport/TestSupport.h"

#include "afx/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

// Runs capture, full duplex and playback through the public interfaces, with the back end chosen
// by setBackend. The memory back end tests that depend on time move a virtual clock and call
// waitCaughtUp before looking at results, so their cursors and events are exact. The ALSA tests
// run in real time against files and poll until a buffer stops. The back end is global, so it is
// set before an object is created and cleared at the end, by the test itself or by the fixture.
WAVEFORMATEX pcm16(WORD channels, DWORD rate) {
  return WAVEFORMATEX{WAVE_FORMAT_PCM, channels, rate, rate * channels * 2u, WORD(channels * 2), 16, 0};
}

// The caller owns the returned buffer. The check is an EXPECT because a gtest ASSERT cannot be
// used in a function that returns a value.
IDirectSoundCaptureBuffer* makeCapture(IDirectSoundCapture8* cap, WAVEFORMATEX& w, DWORD bytes) {
  DSCBUFFERDESC d{};
  d.dwSize = sizeof(d);
  d.dwBufferBytes = bytes;
  d.lpwfxFormat = &w;
  IDirectSoundCaptureBuffer* b = nullptr;
  EXPECT_EQ(cap->CreateCaptureBuffer(&d, &b, nullptr), DS_OK);
  return b;
}

TEST(DSoundCapture, MemoryCaptureFillsTheBufferFromTheSourceAndNotifies) {
  afx::VirtualClock clock;
  // Declared after the clock, so it is destroyed before the clock it was given.
  afx::ScopedClock scoped(clock);
  auto backend = std::make_shared<dsound::MemoryBackend>();
  dsound::setBackend(backend);
  // The counter runs on across calls of the source, so byte i of the captured stream is i modulo
  // 256, whatever the block sizes are.
  uint8_t next = 0;
  backend->setCaptureSource([&](BYTE* data, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; ++i) data[i] = next++;
  });
  IDirectSoundCapture8* cap = nullptr;
  ASSERT_EQ(DirectSoundCaptureCreate8(nullptr, &cap, nullptr), DS_OK);
  WAVEFORMATEX w = pcm16(1, 22050);
  const uint32_t P = dsound::kPeriodFrames;
  const DWORD size = 3 * P * 2;
  IDirectSoundCaptureBuffer* b = makeCapture(cap, w, size);
  IDirectSoundNotify* n = nullptr;
  ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&n)), S_OK);
  // The first two offsets lie on either side of the first period's end. Manual-reset events stay
  // set once signalled, so they can be read later without timing concerns.
  DSBPOSITIONNOTIFY notes[] = {{P * 2 - 1, dsound::CreateEvent(TRUE, FALSE)},
                               {P * 2, dsound::CreateEvent(TRUE, FALSE)},
                               {DSBPN_OFFSETSTOP, dsound::CreateEvent(TRUE, FALSE)}};
  ASSERT_EQ(n->SetNotificationPositions(3, notes), DS_OK);
  const uint64_t t0 = clock.nowUs();
  ASSERT_EQ(b->Start(0), DS_OK);
  DWORD status = 0, c = 0, r = 0;
  b->GetStatus(&status);
  EXPECT_EQ(status, DWORD(DSCBSTATUS_CAPTURING));
  // Period k is complete at t0 + (k + 1) periods.
  clock.setUs(t0 + (uint64_t(P) * 1'000'000u + 22049) / 22050);
  ASSERT_TRUE(backend->waitCaughtUp());
  b->GetCurrentPosition(&c, &r);
  EXPECT_EQ(c, P * 2);
  EXPECT_EQ(r, P * 2);
  EXPECT_TRUE(dsound::IsEventSet(notes[0].hEventNotify));
  // The cursor stands at this offset, but the byte there has not been captured yet, so its event
  // must still be clear.
  EXPECT_FALSE(dsound::IsEventSet(notes[1].hEventNotify));
  // 100 ms is 2205 frames at this rate, more than the two periods still to be captured.
  clock.advanceMs(100);
  ASSERT_TRUE(backend->waitCaughtUp());
  b->GetStatus(&status);
  EXPECT_EQ(status, 0u);  // one pass, then it stops by itself
  EXPECT_TRUE(dsound::IsEventSet(notes[1].hEventNotify));
  EXPECT_TRUE(dsound::IsEventSet(notes[2].hEventNotify));
  void* p1 = nullptr;
  DWORD n1 = 0;
  ASSERT_EQ(b->Lock(0, size, &p1, &n1, nullptr, nullptr, 0), DS_OK);
  // Any lost, repeated or shifted byte would break the match with the source's running counter.
  for (DWORD i = 0; i < n1; ++i) ASSERT_EQ(static_cast<BYTE*>(p1)[i], BYTE(i)) << i;
  b->Unlock(p1, n1, nullptr, 0);
  // Looping wraps the capture cursor; Stop ends it.
  ASSERT_EQ(b->Start(DSCBSTART_LOOPING), DS_OK);
  // With periods of 128 frames the buffer holds 384, so the 882 frames of 40 ms pass its end
  // twice.
  clock.advanceMs(40);
  ASSERT_TRUE(backend->waitCaughtUp());
  b->GetStatus(&status);
  EXPECT_EQ(status, DWORD(DSCBSTATUS_CAPTURING | DSCBSTATUS_LOOPING));
  ASSERT_EQ(b->Stop(), DS_OK);
  // The buffer and the capture object still exist here, so it is Stop that must have closed the
  // stream, not a Release.
  EXPECT_EQ(backend->openStreams(), 0);
  n->Release();
  b->Release();
  cap->Release();
  // The events are closed only after the buffer that may signal them has been released.
  for (auto& x : notes) dsound::CloseHandle(x.hEventNotify);
  dsound::setBackend(nullptr);
}

TEST(DSoundCapture, CapabilitiesAreTheBackEndsOwn) {
  dsound::MemoryBackend::Options o;
  o.captureFormats = 0x1;  // 11.025 kHz mono 8-bit only
  o.captureChannels = 1;
  dsound::setBackend(std::make_shared<dsound::MemoryBackend>(o));
  IDirectSoundCapture8* cap = nullptr;
  ASSERT_EQ(DirectSoundCaptureCreate8(nullptr, &cap, nullptr), DS_OK);
  DSCCAPS caps{sizeof(DSCCAPS), 0, 0, 0};
  ASSERT_EQ(cap->GetCaps(&caps), DS_OK);
  EXPECT_EQ(caps.dwFormats, 0x1u);
  EXPECT_EQ(caps.dwChannels, 1u);
  cap->Release();
  // The first capture object is released before the swap, so none made on the old back end is
  // left. The second one must report the default options: twelve format bits and two channels.
  dsound::setBackend(std::make_shared<dsound::MemoryBackend>());
  ASSERT_EQ(DirectSoundCaptureCreate8(nullptr, &cap, nullptr), DS_OK);
  ASSERT_EQ(cap->GetCaps(&caps), DS_OK);
  EXPECT_EQ(caps.dwFormats, 0xFFFu);
  EXPECT_EQ(caps.dwChannels, 2u);
  cap->Release();
  dsound::setBackend(nullptr);
}

TEST(DSoundCapture, FullDuplexMakesBothBuffers) {
  afx::VirtualClock clock;
  afx::ScopedClock scoped(clock);
  auto backend = std::make_shared<dsound::MemoryBackend>();
  dsound::setBackend(backend);
  WAVEFORMATEX w = pcm16(2, 44100);
  DSCBUFFERDESC cd{sizeof(DSCBUFFERDESC), 0, 4000, 0, &w, 0, nullptr};
  DSBUFFERDESC rd{};
  rd.dwSize = sizeof(rd);
  rd.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPAN;
  rd.dwBufferBytes = 4000;
  rd.lpwfxFormat = &w;
  IDirectSoundFullDuplex* fd = nullptr;
  IDirectSoundCaptureBuffer8* cb = nullptr;
  IDirectSoundBuffer8* pb = nullptr;
  // The window handle only has to be non-null; no window is created.
  ASSERT_EQ(DirectSoundFullDuplexCreate(nullptr, nullptr, &cd, &rd, reinterpret_cast<HWND>(1), DSSCL_NORMAL, &fd, &cb,
                                        &pb, nullptr),
            DS_OK);
  DSCBCAPS caps{sizeof(DSCBCAPS), 0, 0, 0};
  ASSERT_EQ(cb->GetCaps(&caps), DS_OK);
  EXPECT_EQ(caps.dwBufferBytes, 4000u);
  // Pan works only on a buffer made with DSBCAPS_CTRLPAN, so success shows that the flags in the
  // description reached the playback buffer.
  ASSERT_EQ(pb->SetPan(-10000), DS_OK);
  rd.dwFlags = DSBCAPS_CTRL3D;  // stereo 3D is refused, and nothing is left behind
  IDirectSoundFullDuplex* fd2 = nullptr;
  IDirectSoundCaptureBuffer8* cb2 = nullptr;
  IDirectSoundBuffer8* pb2 = nullptr;
  EXPECT_EQ(DirectSoundFullDuplexCreate(nullptr, nullptr, &cd, &rd, reinterpret_cast<HWND>(1), DSSCL_NORMAL, &fd2,
                                        &cb2, &pb2, nullptr),
            DSERR_INVALIDPARAM);
  EXPECT_EQ(fd2, nullptr);
  pb->Release();
  cb->Release();
  fd->Release();
  // Also covers the refused second creation, which must not have left a stream open.
  EXPECT_EQ(backend->openStreams(), 0);
  dsound::setBackend(nullptr);
}

// ALSA with `type file` PCMs over `null`, defined in a ~/.asoundrc of the test's own home.
class AlsaFileTest : public ::testing::Test {
 protected:
  // The order matters: the configuration is written, HOME points to it, ALSA reloads it, and only
  // then is the back end made that names its PCMs.
  void SetUp() override {
    const char* home = std::getenv("HOME");
    m_oldHome = home ? home : "";
    m_out = m_dir.path() + "/out.raw";
    m_in = m_dir.path() + "/in.raw";
    std::ofstream rc(m_dir.path() + "/.asoundrc");
    // The null slave needs no sound card. The first PCM copies what is played into a file; the
    // second takes its input from a file and discards its own copy.
    rc << "pcm.soravex_out { type file slave { pcm \"null\" } file \"" << m_out << "\" format \"raw\" }\n"
       << "pcm.soravex_in { type file slave { pcm \"null\" } file \"/dev/null\" infile \"" << m_in
       << "\" format \"raw\" }\n";
    // Closing flushes the text to disk before ALSA reads it.
    rc.close();
    setenv("HOME", m_dir.path().c_str(), 1);
    dsound::reloadAlsaConfig();
    dsound::AlsaOptions o;
    o.playbackPcm = "soravex_out";
    o.capturePcm = "soravex_in";
    o.enumerateHints = false;
    dsound::setBackend(dsound::makeAlsaBackend(o));
  }
  // The back end goes first, while its PCM definitions are still loaded. HOME is then put back
  // before the reload, so later tests do not see this configuration.
  void TearDown() override {
    dsound::setBackend(nullptr);
    setenv("HOME", m_oldHome.c_str(), 1);
    dsound::reloadAlsaConfig();
  }
  // Gives up after 500 sleeps of 10 ms, about five seconds, so a stream that never ends fails the
  // test instead of hanging it.
  static bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  testsupport::TempDir m_dir;
  std::string m_oldHome, m_out, m_in;
};

TEST_F(AlsaFileTest, PlaybackWritesTheBufferBytesThenSilence) {
  IDirectSound8* ds = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
  WAVEFORMATEX w = pcm16(2, 44100);
  DSBUFFERDESC d{};
  d.dwSize = sizeof(d);
  d.dwBufferBytes = 1000 * 4;
  d.lpwfxFormat = &w;
  IDirectSoundBuffer* b = nullptr;
  ASSERT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
  std::vector<BYTE> in(d.dwBufferBytes);
  // Since 7 is odd, the pattern repeats only every 256 bytes, which makes a shifted or swapped
  // sample visible.
  for (size_t i = 0; i < in.size(); ++i) in[i] = BYTE(i * 7 + 3);
  void* p = nullptr;
  DWORD n = 0;
  ASSERT_EQ(b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  std::memcpy(p, in.data(), n);
  b->Unlock(p, n, nullptr, 0);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  ASSERT_TRUE(waitFor([&] {
    DWORD s = 0;
    b->GetStatus(&s);
    return (s & DSBSTATUS_PLAYING) == 0;
  }));
  b->Release();
  ds->Release();  // joins the mixer and closes the PCM
  const std::vector<unsigned char> out = testsupport::readFileBytes(m_out);
  ASSERT_GE(out.size(), in.size());
  // The buffer must start at the very first byte of the file, with no silent period before it.
  EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + in.size()), in);
  for (size_t i = in.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
  // Output is written in whole periods, so the last one is padded with silence when the buffer
  // ends inside it.
  EXPECT_EQ(out.size() % (dsound::kPeriodFrames * 4), 0u);
}

TEST_F(AlsaFileTest, CaptureReturnsTheInputFileBytes) {
  std::vector<unsigned char> in(2000 * 4);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<unsigned char>(i * 13 + 5);
  // The input has to exist before Start opens the capture stream that reads it.
  testsupport::writeFileBytes(m_in, in);
  IDirectSoundCapture8* cap = nullptr;
  ASSERT_EQ(DirectSoundCaptureCreate8(nullptr, &cap, nullptr), DS_OK);
  WAVEFORMATEX w = pcm16(2, 44100);
  IDirectSoundCaptureBuffer* b = makeCapture(cap, w, DWORD(in.size()));
  ASSERT_EQ(b->Start(0), DS_OK);
  // Capture without looping ends by itself once the buffer is full, and the status then drops to
  // zero.
  ASSERT_TRUE(waitFor([&] {
    DWORD s = 0;
    b->GetStatus(&s);
    return s == 0;
  }));
  void* p = nullptr;
  DWORD n = 0;
  ASSERT_EQ(b->Lock(0, 0, &p, &n, nullptr, nullptr, DSCBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(std::vector<unsigned char>(static_cast<BYTE*>(p), static_cast<BYTE*>(p) + n), in);
  b->Unlock(p, n, nullptr, 0);
  b->Release();
  cap->Release();
}

// Replaces the back end that SetUp installed; TearDown clears this one in the same way.
TEST_F(AlsaFileTest, AMissingPcmIsNoDriver) {
  dsound::AlsaOptions o;
  o.playbackPcm = "soravex_no_such_pcm";
  o.enumerateHints = false;
  dsound::setBackend(dsound::makeAlsaBackend(o));
  IDirectSound8* ds = nullptr;
  EXPECT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(ds, nullptr);
}

}  // namespace
