// Tests of the mixer on the memory back end with the virtual clock: bit-exact unity mixing,
// pan, saturation, looping, cursors and status, Lock regions, notifications at exact periods,
// resampling, enumeration and device creation.
#include "dsound/DSound.h"

#include "dsound/DSoundBackend.h"

#include "afx/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <random>
#include <vector>

namespace {

// Plays buffers into a memory back end and compares the recorded output, cursors and events with
// exact expected values. The fixture opens a device under a virtual clock; a test fills a buffer,
// calls Play, moves time with mixThrough and reads samples back with out. Since period 0 is mixed
// when the device opens, a buffer played afterwards is heard from frame P on. Period numbers and
// times count from the opening of the device, so within a test they may only grow. Device
// enumeration and the event functions are tested without the fixture.
constexpr uint32_t kRate = 44100;
constexpr uint32_t P = dsound::kPeriodFrames;

// Block align and byte rate are derived from the other fields: stereo 16-bit at 44100 Hz gives 4
// and 176400. Tests that need an inconsistent format overwrite a field afterwards.
WAVEFORMATEX pcm(WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.nChannels = channels;
  w.nSamplesPerSec = rate;
  w.wBitsPerSample = bits;
  w.nBlockAlign = WORD(channels * bits / 8);
  w.nAvgBytesPerSec = rate * w.nBlockAlign;
  return w;
}

// Any non-null value will do, since no real window is involved.
HWND window() { return reinterpret_cast<HWND>(uintptr_t(1)); }

// A device on a fresh memory back end, with time under the test's control. Period 0 is mixed
// when the device opens; sound started after that begins with period 1 (frame 128).
class MixerTest : public ::testing::Test {
 protected:
  // The start time is read before the device opens, because period times are counted from it.
  // Waiting for period 0 here ensures that no test can slip a Play into it.
  void SetUp() override {
    m_backend = std::make_shared<dsound::MemoryBackend>();
    dsound::setBackend(m_backend);
    m_t0 = m_clock.nowUs();
    ASSERT_EQ(DirectSoundCreate8(nullptr, &m_ds, nullptr), DS_OK);
    ASSERT_TRUE(m_backend->waitCaughtUp());
    ASSERT_EQ(m_backend->renderedPeriods(), 1u);
  }
  // A test that releases the device itself must set the pointer to null. The stream count is read
  // after the release, so a stream that outlived the device would show up.
  void TearDown() override {
    if (m_ds) m_ds->Release();
    EXPECT_EQ(m_backend->openStreams(), 0);
    dsound::setBackend(nullptr);
  }
  // Moves the clock to the time of output period `k` and waits until it is mixed.
  void mixThrough(uint64_t k) {
    // Each time is computed from the start instead of adding up rounded steps, so rounding errors
    // do not pile up. With P = 128, period 1 is at 2902 us and period 3 at 8707 us, not at 3 *
    // 2902 = 8706.
    m_clock.setUs(m_t0 + k * uint64_t(P) * 1'000'000u / kRate);
    ASSERT_TRUE(m_backend->waitCaughtUp());
    // Period 0 falls on the start time itself, so reaching period k means k + 1 periods. A failed
    // ASSERT leaves only this helper; the test goes on.
    ASSERT_EQ(m_backend->renderedPeriods(), k + 1);
  }
  // The format is copied because the description takes a non-const pointer. Releasing the first
  // interface leaves the queried one holding the buffer, and the caller must release it.
  IDirectSoundBuffer8* makeBuffer(const WAVEFORMATEX& wfx, DWORD bytes, DWORD flags) {
    WAVEFORMATEX f = wfx;
    DSBUFFERDESC d{};
    d.dwSize = sizeof(d);
    d.dwFlags = flags;
    d.dwBufferBytes = bytes;
    d.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(m_ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
    IDirectSoundBuffer8* b8 = nullptr;
    if (b) {
      EXPECT_EQ(b->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&b8)), S_OK);
      b->Release();
    }
    return b8;
  }
  // Suits only sizes up to that of the buffer. A lock that starts at 0 does not wrap, so the whole
  // range must come back as the first region.
  static void fill(IDirectSoundBuffer8* b, const void* data, DWORD bytes) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    ASSERT_EQ(b->Lock(0, bytes, &p1, &n1, &p2, &n2, 0), DS_OK);
    ASSERT_EQ(n1, bytes);
    std::memcpy(p1, data, bytes);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
  }
  // Output samples (interleaved stereo) of frames [from, from + count).
  std::vector<int16_t> out(size_t from, size_t count) const {
    const std::vector<int16_t> all = m_backend->output();
    return std::vector<int16_t>(all.begin() + from * 2, all.begin() + (from + count) * 2);
  }

  // The clock is declared first so that it outlives the scope object and the back end below it.
  afx::VirtualClock m_clock;
  afx::ScopedClock m_scoped{m_clock};
  std::shared_ptr<dsound::MemoryBackend> m_backend;
  uint64_t m_t0 = 0;
  IDirectSound8* m_ds = nullptr;
};

// The fixed seed makes runs repeatable. The range includes both 16-bit limits, so an error of
// rounding or scaling at the extremes would show as well.
std::vector<int16_t> noise(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> d(-32768, 32767);
  std::vector<int16_t> v(n);
  for (auto& s : v) s = int16_t(d(rng));
  return v;
}

TEST_F(MixerTest, CentredBufferAtTheOutputRateIsCopiedBitExactThenSilence) {
  const size_t frames = 1000;
  const std::vector<int16_t> in = noise(frames * 2, 1);
  IDirectSoundBuffer8* b = makeBuffer(pcm(2, kRate, 16), DWORD(frames * 4), DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME);
  fill(b, in.data(), DWORD(frames * 4));
  ASSERT_EQ(b->SetPan(0), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  // Thirteen periods are now recorded. With P = 128 that is 1664 frames: 128 silent ones from
  // before Play, 1000 from the buffer and 536 silent ones after it.
  mixThrough(12);
  EXPECT_EQ(out(0, P), std::vector<int16_t>(P * 2, 0));
  EXPECT_EQ(out(P, frames), in);
  EXPECT_EQ(out(P + frames, 13 * P - P - frames), std::vector<int16_t>((13 * P - P - frames) * 2, 0));
  // Starts from a value that GetStatus must overwrite.
  DWORD status = 99;
  ASSERT_EQ(b->GetStatus(&status), DS_OK);
  EXPECT_EQ(status & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING), 0u);
  b->Release();
}

TEST_F(MixerTest, FullPanSilencesTheOtherSideAndKeepsThisOneExact) {
  struct Case {
    LONG pan;
    bool leftSilent;
  } cases[] = {{DSBPAN_RIGHT, true}, {DSBPAN_LEFT, false}};
  const size_t frames = 256;
  const std::vector<int16_t> in = noise(frames * 2, 2);
  // mixThrough takes absolute period numbers, so the count carries over between the cases: the
  // first uses periods 1 and 2, the second 3 and 4.
  uint64_t period = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pan);
    IDirectSoundBuffer8* b = makeBuffer(pcm(2, kRate, 16), DWORD(frames * 4), DSBCAPS_CTRLPAN);
    fill(b, in.data(), DWORD(frames * 4));
    ASSERT_EQ(b->SetPan(c.pan), DS_OK);
    // Drops the earlier periods from the recording, so index 0 below is the buffer's first frame.
    // The period count is not reset.
    m_backend->clearOutput();
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    period += 2;
    mixThrough(period);
    const std::vector<int16_t> o = m_backend->output();
    ASSERT_EQ(o.size(), 2 * P * 2);
    for (size_t f = 0; f < frames; ++f) {
      EXPECT_EQ(o[2 * f + (c.leftSilent ? 0 : 1)], 0) << f;
      // The side panned towards must keep its samples unchanged, not merely close to the input.
      EXPECT_EQ(o[2 * f + (c.leftSilent ? 1 : 0)], in[2 * f + (c.leftSilent ? 1 : 0)]) << f;
    }
    b->Release();
  }
}

TEST_F(MixerTest, SumsSaturateAtTheSixteenBitLimits) {
  std::vector<int16_t> hi(P * 2, 30000), lo(P * 2, -30000);
  IDirectSoundBuffer8* a = makeBuffer(pcm(2, kRate, 16), P * 4, 0);
  IDirectSoundBuffer8* b = makeBuffer(pcm(2, kRate, 16), P * 4, 0);
  IDirectSoundBuffer8* c = makeBuffer(pcm(2, kRate, 16), P * 4, 0);
  IDirectSoundBuffer8* d = makeBuffer(pcm(2, kRate, 16), P * 4, 0);
  fill(a, hi.data(), P * 4);
  fill(b, hi.data(), P * 4);
  fill(c, lo.data(), P * 4);
  fill(d, lo.data(), P * 4);
  a->Play(0, 0, 0);
  b->Play(0, 0, 0);
  // The first pair is exactly one period long and has ended before the second pair starts. Played
  // together, 30000 and -30000 would cancel out instead of reaching the limits.
  mixThrough(1);
  c->Play(0, 0, 0);
  d->Play(0, 0, 0);
  mixThrough(2);
  // The sums are 60000 and -60000. Without saturation they would wrap round in 16 bits and change
  // sign.
  EXPECT_EQ(out(P, P), std::vector<int16_t>(P * 2, 32767));
  EXPECT_EQ(out(2 * P, P), std::vector<int16_t>(P * 2, -32768));
  for (auto* x : {a, b, c, d}) x->Release();
}

TEST_F(MixerTest, VolumeIsHundredthsOfADecibel) {
  std::vector<int16_t> in(P * 2, 20000);
  IDirectSoundBuffer8* b = makeBuffer(pcm(2, kRate, 16), P * 4, DSBCAPS_CTRLVOLUME);
  fill(b, in.data(), P * 4);
  ASSERT_EQ(b->SetVolume(-600), DS_OK);  // -6 dB
  LONG v = 0;
  ASSERT_EQ(b->GetVolume(&v), DS_OK);
  EXPECT_EQ(v, -600);
  // Volume can only attenuate, so a positive value is refused. The output checked below shows that
  // the refused call left -600 in force.
  EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
  b->Play(0, 0, 0);
  mixThrough(1);
  // 20000 * 10^-0.3 is about 10023.7, which rounds to 10024.
  EXPECT_EQ(out(P, 1)[0], int16_t(std::lrint(20000 * std::pow(10.0, -0.3))));
  b->Release();
}

TEST_F(MixerTest, ControlsThatWereNotAskedForAreUnavailable) {
  // With no control flags, each control call and each optional interface asked for below must be
  // refused.
  IDirectSoundBuffer8* b = makeBuffer(pcm(1, kRate, 16), 400, 0);
  LONG v;
  DWORD f;
  EXPECT_EQ(b->SetPan(0), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(b->GetVolume(&v), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(b->SetFrequency(22050), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(b->GetFrequency(&f), DSERR_CONTROLUNAVAIL);
  void* n = nullptr;
  EXPECT_EQ(b->QueryInterface(IID_IDirectSoundNotify, &n), DSERR_NOINTERFACE);
  EXPECT_EQ(b->QueryInterface(IID_IDirectSound3DBuffer, &n), DSERR_NOINTERFACE);
  b->Release();
}

TEST_F(MixerTest, LoopingWrapsAndStopKeepsTheCursor) {
  const size_t frames = 100;  // shorter than a period: the loop wraps inside it
  std::vector<int16_t> in(frames * 2);
  // The ramp gives each frame its own values, so a wrong frame after a wrap cannot go unnoticed.
  for (size_t i = 0; i < in.size(); ++i) in[i] = int16_t(i);
  IDirectSoundBuffer8* b = makeBuffer(pcm(2, kRate, 16), DWORD(frames * 4), 0);
  fill(b, in.data(), DWORD(frames * 4));
  ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  DWORD status = 0;
  b->GetStatus(&status);
  EXPECT_EQ(status & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  mixThrough(3);
  const std::vector<int16_t> o = out(P, 3 * P);
  for (size_t f = 0; f < 3 * P; ++f) ASSERT_EQ(o[2 * f], in[2 * (f % frames)]) << f;
  DWORD play = 0, write = 0;
  ASSERT_EQ(b->GetCurrentPosition(&play, &write), DS_OK);
  // With P = 128, 384 frames have been mixed. 384 % 100 is frame 84, so the play cursor is at byte
  // 336.
  EXPECT_EQ(play, DWORD((3 * P) % frames * 4));
  // The write cursor leads by one period: 336 + 512 = 848, which wraps to 48 in a buffer of 400
  // bytes.
  EXPECT_EQ(write, DWORD((play + P * 4) % (frames * 4)));
  ASSERT_EQ(b->Stop(), DS_OK);
  b->GetStatus(&status);
  EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
  DWORD after = 0;
  b->GetCurrentPosition(&after, &write);
  EXPECT_EQ(after, play);
  // Once stopped, there is no period being mixed ahead, and the two cursors coincide.
  EXPECT_EQ(write, play);
  ASSERT_EQ(b->SetCurrentPosition(8), DS_OK);
  b->GetCurrentPosition(&after, nullptr);
  EXPECT_EQ(after, 8u);
  EXPECT_EQ(b->SetCurrentPosition(DWORD(frames * 4 + 1)), DSERR_INVALIDPARAM);
  b->Release();
}

TEST_F(MixerTest, LockSplitsARangeThatWrapsIntoTwoRegions) {
  IDirectSoundBuffer8* b = makeBuffer(pcm(2, kRate, 16), 400, 0);
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  // 200 bytes from offset 300 of 400 give 100 bytes up to the end and 100 more from the start.
  ASSERT_EQ(b->Lock(300, 200, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 100u);
  EXPECT_EQ(n2, 100u);
  // The distance between the pointers shows that both regions lie in the same storage and that the
  // second one starts at its beginning.
  EXPECT_EQ(static_cast<BYTE*>(p1) - static_cast<BYTE*>(p2), 300);
  ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
  // With this flag the offset 123 and the size 0 are ignored.
  ASSERT_EQ(b->Lock(123, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(n1, 400u);
  EXPECT_EQ(p2, nullptr);
  EXPECT_EQ(n2, 0u);
  // An offset equal to the buffer size is already outside, and a size may not exceed the whole
  // buffer.
  EXPECT_EQ(b->Lock(400, 4, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(b->Lock(0, 401, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  b->Release();
}

TEST_F(MixerTest, NewBuffersHoldSilence) {
  for (WORD bits : {WORD(8), WORD(16)}) {
    IDirectSoundBuffer8* b = makeBuffer(pcm(1, kRate, bits), 4, 0);
    void* p1 = nullptr;
    DWORD n1 = 0;
    ASSERT_EQ(b->Lock(0, 4, &p1, &n1, nullptr, nullptr, 0), DS_OK);
    const BYTE* p = static_cast<const BYTE*>(p1);
    // 8-bit PCM is unsigned with its midpoint at 0x80, while 16-bit PCM is signed, so silence is a
    // different byte in each.
    for (DWORD i = 0; i < n1; ++i) EXPECT_EQ(p[i], bits == 8 ? 0x80 : 0) << bits;
    b->Unlock(p1, n1, nullptr, 0);
    b->Release();
  }
}

TEST_F(MixerTest, NotificationsFireInThePeriodThatPassesTheirOffset) {
  const DWORD frames = 5 * P;
  IDirectSoundBuffer8* b = makeBuffer(pcm(2, kRate, 16), frames * 4, DSBCAPS_CTRLPOSITIONNOTIFY);
  IDirectSoundNotify* n = nullptr;
  ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&n)), S_OK);
  // Offsets: start of the buffer, last byte of the first period, first byte of the second,
  // inside the fourth, and the stop notification.
  const DWORD offsets[] = {0, P * 4 - 1, P * 4, 3 * P * 4 + 10, DSBPN_OFFSETSTOP};
  std::vector<DSBPOSITIONNOTIFY> notes;
  for (DWORD o : offsets) notes.push_back({o, dsound::CreateEvent(TRUE, FALSE)});
  ASSERT_EQ(n->SetNotificationPositions(DWORD(notes.size()), notes.data()), DS_OK);
  // The first offset past the end is refused. The refused call must also leave the earlier
  // positions in place, because the checks below depend on them.
  const DSBPOSITIONNOTIFY outside{frames * 4, notes[0].hEventNotify};
  EXPECT_EQ(n->SetNotificationPositions(1, &outside), DSERR_INVALIDPARAM);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  // Positions can be set only while the buffer is stopped.
  EXPECT_EQ(n->SetNotificationPositions(DWORD(notes.size()), notes.data()), DSERR_INVALIDCALL);
  auto set = [&] {
    std::vector<bool> s;
    for (auto& x : notes) s.push_back(dsound::IsEventSet(x.hEventNotify));
    return s;
  };
  // Play alone signals nothing, not even offset 0; that event waits until the first period is
  // mixed.
  EXPECT_EQ(set(), (std::vector<bool>{false, false, false, false, false}));
  mixThrough(1);  // buffer period 0
  // With P = 128 this period covers bytes 0 to 511, so offsets 0 and 511 have passed and 512 has
  // not.
  EXPECT_EQ(set(), (std::vector<bool>{true, true, false, false, false}));
  mixThrough(3);  // buffer periods 1, 2
  // Three buffer periods end at byte 1536, just short of the fourth offset, 1546.
  EXPECT_EQ(set(), (std::vector<bool>{true, true, true, false, false}));
  mixThrough(4);
  EXPECT_EQ(set(), (std::vector<bool>{true, true, true, true, false}));
  mixThrough(5);  // the last period ends the buffer
  // Reaching the end without looping counts as a stop, so the stop event is set without a call to
  // Stop.
  EXPECT_EQ(set(), (std::vector<bool>{true, true, true, true, true}));
  EXPECT_EQ(dsound::WaitForSingleObject(notes[4].hEventNotify, 0), dsound::WAIT_OBJECT_0);
  n->Release();
  b->Release();
  for (auto& x : notes) EXPECT_TRUE(dsound::CloseHandle(x.hEventNotify));
}

TEST_F(MixerTest, StopSetsTheStopNotification) {
  IDirectSoundBuffer8* b = makeBuffer(pcm(2, kRate, 16), P * 40, DSBCAPS_CTRLPOSITIONNOTIFY);
  IDirectSoundNotify* n = nullptr;
  ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&n)), S_OK);
  DSBPOSITIONNOTIFY stop{DSBPN_OFFSETSTOP, dsound::CreateEvent(FALSE, FALSE)};
  ASSERT_EQ(n->SetNotificationPositions(1, &stop), DS_OK);
  // The buffer lasts ten periods and loops, so it cannot end by itself within the two mixed here.
  // Only the explicit Stop can set the event.
  b->Play(0, 0, DSBPLAY_LOOPING);
  mixThrough(2);
  EXPECT_FALSE(dsound::IsEventSet(stop.hEventNotify));
  b->Stop();
  EXPECT_EQ(dsound::WaitForSingleObject(stop.hEventNotify, 0), dsound::WAIT_OBJECT_0);
  // The event resets itself when a wait succeeds, so a second success would mean that it had been
  // signalled twice.
  EXPECT_EQ(dsound::WaitForSingleObject(stop.hEventNotify, 0), dsound::WAIT_TIMEOUT);  // automatic reset
  n->Release();
  b->Release();
  dsound::CloseHandle(stop.hEventNotify);
}

TEST_F(MixerTest, HalfTheOutputRateIsResampledByInterpolation) {
  // A ramp at 22050 Hz played at 44100 Hz: every other output frame is an input sample, the
  // frames between are the midpoints.
  const size_t frames = 64;
  std::vector<int16_t> in(frames);
  for (size_t i = 0; i < frames; ++i) in[i] = int16_t(100 * i);
  // 64 input frames at half the output rate fill 128 output frames.
  IDirectSoundBuffer8* b = makeBuffer(pcm(1, 22050, 16), DWORD(frames * 2), DSBCAPS_CTRLFREQUENCY);
  fill(b, in.data(), DWORD(frames * 2));
  b->Play(0, 0, 0);
  mixThrough(1);
  const std::vector<int16_t> o = out(P, P);
  // Output is stereo, so input frame i lands at index 4 * i and the midpoint after it at 4 * i +
  // 2. For i = 3 these are 300 and 350. The last frame is left out because it has no successor to
  // interpolate with.
  for (size_t i = 0; i + 1 < frames; ++i) {
    EXPECT_EQ(o[4 * i], in[i]) << i;
    EXPECT_EQ(o[4 * i + 1], in[i]) << i;
    EXPECT_EQ(o[4 * i + 2], in[i] + 50) << i;
  }
  DWORD f = 0;
  ASSERT_EQ(b->GetFrequency(&f), DS_OK);
  EXPECT_EQ(f, 22050u);
  // One below the lowest rate that the device reports in its capabilities.
  EXPECT_EQ(b->SetFrequency(99), DSERR_INVALIDPARAM);
  ASSERT_EQ(b->SetFrequency(kRate), DS_OK);
  // This value restores the rate of the buffer's own format, undoing the change made just before.
  ASSERT_EQ(b->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
  b->GetFrequency(&f);
  EXPECT_EQ(f, 22050u);
  b->Release();
}

TEST_F(MixerTest, EightBitMonoIsCentredAndScaled) {
  const BYTE in[4] = {0x80, 0xFF, 0x00, 0x81};
  IDirectSoundBuffer8* b = makeBuffer(pcm(1, kRate, 8), 4, 0);
  fill(b, in, 4);
  b->Play(0, 0, 0);
  mixThrough(1);
  // Each sample becomes (s - 128) * 256 on both sides: 0xFF gives 127 * 256 = 32512 and 0x00 gives
  // -32768.
  EXPECT_EQ(out(P, 4), (std::vector<int16_t>{0, 0, 32512, 32512, -32768, -32768, 256, 256}));
  b->Release();
}

TEST_F(MixerTest, BufferDescriptionsAreChecked) {
  WAVEFORMATEX f = pcm(2, kRate, 16);
  DSBUFFERDESC d{};
  d.dwSize = sizeof(d);
  d.dwBufferBytes = 400;
  d.lpwfxFormat = &f;
  IDirectSoundBuffer* b = nullptr;
  struct Case {
    const char* what;
    DWORD flags;
    DWORD bytes;
    WORD channels;
    WORD align;
    HRESULT expected;
  } cases[] = {
      {"3D needs mono", DSBCAPS_CTRL3D, 400, 2, 4, DSERR_INVALIDPARAM},
      {"3D and pan", DSBCAPS_CTRL3D | DSBCAPS_CTRLPAN, 400, 1, 2, DSERR_INVALIDPARAM},
      {"too small", 0, 3, 1, 2, DSERR_INVALIDPARAM},
      {"too large", 0, DSBSIZE_MAX + 1, 1, 2, DSERR_INVALIDPARAM},
      {"three channels", 0, 400, 3, 6, DSERR_BADFORMAT},
      {"wrong block align", 0, 400, 2, 5, DSERR_BADFORMAT},
      {"hardware", DSBCAPS_LOCHARDWARE, 400, 2, 4, DSERR_UNSUPPORTED},
  };
  for (const Case& c : cases) {
    f = pcm(c.channels, kRate, 16);
    // Overwrites the derived value. The rows pass the correct one except for the block align case,
    // where 5 stands in place of 4.
    f.nBlockAlign = c.align;
    d.dwFlags = c.flags;
    d.dwBufferBytes = c.bytes;
    EXPECT_EQ(m_ds->CreateSoundBuffer(&d, &b, nullptr), c.expected) << c.what;
    // A refused creation must not leave a pointer behind.
    EXPECT_EQ(b, nullptr) << c.what;
  }
  // The description still holds the hardware case, which gave DSERR_UNSUPPORTED. The different
  // result shows that the structure size is checked before the flags.
  d.dwSize = 36;
  EXPECT_EQ(m_ds->CreateSoundBuffer(&d, &b, nullptr), DSERR_INVALIDPARAM);
}

TEST_F(MixerTest, PrimaryBufferFormatNeedsPriorityAndRestartsTheMixerAtTheNewRate) {
  DSBUFFERDESC d{};
  d.dwSize = sizeof(d);
  d.dwFlags = DSBCAPS_PRIMARYBUFFER;
  IDirectSoundBuffer* primary = nullptr;
  ASSERT_EQ(m_ds->CreateSoundBuffer(&d, &primary, nullptr), DS_OK);
  WAVEFORMATEX w{};
  DWORD written = 0;
  ASSERT_EQ(primary->GetFormat(&w, sizeof(w), &written), DS_OK);
  EXPECT_EQ(w.nSamplesPerSec, kRate);
  EXPECT_EQ(w.nChannels, 2);
  const WAVEFORMATEX want = pcm(1, 22050, 16);
  // No cooperative level has been set yet, so both calls that need priority are refused. The same
  // calls succeed further down, once the level is set.
  EXPECT_EQ(primary->SetFormat(&want), DSERR_PRIOLEVELNEEDED);
  EXPECT_EQ(m_ds->Compact(), DSERR_PRIOLEVELNEEDED);
  ASSERT_EQ(m_ds->SetCooperativeLevel(window(), DSSCL_PRIORITY), DS_OK);
  EXPECT_EQ(m_ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DSERR_INVALIDPARAM);
  EXPECT_EQ(m_ds->SetCooperativeLevel(window(), 5), DSERR_INVALIDPARAM);
  WAVEFORMATEX bad = pcm(2, 22050, 24);
  EXPECT_EQ(primary->SetFormat(&bad), DSERR_BADFORMAT);
  ASSERT_EQ(primary->SetFormat(&want), DS_OK);
  EXPECT_EQ(m_ds->Compact(), DS_OK);
  ASSERT_EQ(primary->GetFormat(&w, sizeof(w), &written), DS_OK);
  EXPECT_EQ(std::memcmp(&w, &want, sizeof(w)), 0);
  // The format must reach the back end's stream, not just be stored. mixThrough computes its times
  // at kRate, so it no longer fits once the rate has changed.
  EXPECT_EQ(m_backend->outputFormat().rate, 22050u);
  EXPECT_EQ(m_backend->outputFormat().channels, 1);
  DWORD status = 0;
  primary->Play(0, 0, DSBPLAY_LOOPING);
  primary->GetStatus(&status);
  EXPECT_TRUE(status & DSBSTATUS_PLAYING);
  primary->Stop();
  void* listener = nullptr;
  // The primary buffer was made without DSBCAPS_CTRL3D, so it has no listener to offer.
  EXPECT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, &listener), DSERR_NOINTERFACE);
  primary->Release();
}

TEST_F(MixerTest, CapabilitiesSpeakersAndReleaseJoinTheMixer) {
  DSCAPS caps{};
  // The size field is still zero, and the call is refused until it is filled in.
  EXPECT_EQ(m_ds->GetCaps(&caps), DSERR_INVALIDPARAM);
  caps.dwSize = sizeof(caps);
  ASSERT_EQ(m_ds->GetCaps(&caps), DS_OK);
  EXPECT_TRUE(caps.dwFlags & DSCAPS_SECONDARYSTEREO);
  EXPECT_TRUE(caps.dwFlags & DSCAPS_SECONDARY8BIT);
  EXPECT_TRUE(caps.dwFlags & DSCAPS_SECONDARY16BIT);
  EXPECT_EQ(caps.dwMinSecondarySampleRate, 100u);
  EXPECT_EQ(caps.dwMaxSecondarySampleRate, 200000u);
  EXPECT_EQ(caps.dwTotalHwMemBytes, 0u);
  DWORD sp = 0;
  ASSERT_EQ(m_ds->GetSpeakerConfig(&sp), DS_OK);
  EXPECT_EQ(sp, 0x00140004u);
  ASSERT_EQ(m_ds->SetSpeakerConfig(DSSPEAKER_HEADPHONE), DS_OK);
  m_ds->GetSpeakerConfig(&sp);
  EXPECT_EQ(sp, 1u);
  EXPECT_EQ(m_backend->openStreams(), 1);
  m_ds->Release();
  // Keeps TearDown from releasing the device a second time.
  m_ds = nullptr;
  EXPECT_EQ(m_backend->openStreams(), 0);
}

// Copies the strings and the GUID, so the results do not depend on the callback's pointers
// afterwards. A null GUID marks the default device and is stored as a flag plus GUID_NULL. The
// context must point to exactly this vector type.
BOOL collect(LPGUID guid, LPCSTR desc, LPCSTR module, LPVOID ctx) {
  auto* v = static_cast<std::vector<std::tuple<bool, std::string, std::string, DSGUID>>*>(ctx);
  v->push_back({guid == nullptr, desc, module, guid ? *guid : GUID_NULL});
  return TRUE;
}

TEST(DSoundDevices, EnumerationListsThePrimaryDriverFirstAndGuidsOpenTheirDevice) {
  dsound::MemoryBackend::Options o;
  o.outputs = {{"a", "Card A", "mod-a"}, {"b", "Card B", "mod-b"}};
  auto backend = std::make_shared<dsound::MemoryBackend>(o);
  dsound::setBackend(backend);
  std::vector<std::tuple<bool, std::string, std::string, DSGUID>> found;
  ASSERT_EQ(DirectSoundEnumerateA(collect, &found), DS_OK);
  // The two cards are preceded by an entry for the default device, which has no GUID of its own.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_TRUE(std::get<0>(found[0]));
  EXPECT_EQ(std::get<1>(found[0]), "Primary Sound Driver");
  EXPECT_EQ(std::get<1>(found[1]), "Card A");
  EXPECT_EQ(std::get<2>(found[2]), "mod-b");
  EXPECT_NE(std::get<3>(found[1]), std::get<3>(found[2]));
  std::vector<std::tuple<bool, std::string, std::string, DSGUID>> again;
  DirectSoundEnumerateA(collect, &again);
  EXPECT_EQ(std::get<3>(again[1]), std::get<3>(found[1]));  // stable

  IDirectSound8* ds = nullptr;
  const DSGUID g = std::get<3>(found[2]);
  ASSERT_EQ(DirectSoundCreate8(&g, &ds, nullptr), DS_OK);
  ds->Release();
  DSGUID unknown = g;
  // Flipping one bit gives a GUID that matches neither card.
  unknown.Data1 ^= 1;
  EXPECT_EQ(DirectSoundCreate8(&unknown, &ds, nullptr), DSERR_NODRIVER);
  // The variable still held the released device before the failed call, so null here shows that
  // failure clears it.
  EXPECT_EQ(ds, nullptr);
  backend->setFailOpen(true);
  EXPECT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DSERR_NODRIVER);
  std::vector<std::tuple<bool, std::string, std::string, DSGUID>> capture;
  DirectSoundCaptureEnumerateA(collect, &capture);
  ASSERT_EQ(capture.size(), 2u);
  EXPECT_EQ(std::get<1>(capture[0]), "Primary Sound Capture Driver");
  dsound::setBackend(nullptr);
}

TEST(DSoundEvents, WaitForMultipleObjectsReturnsTheFirstSignalledAndTimesOutOnTheClock) {
  afx::VirtualClock clock;
  afx::ScopedClock scoped(clock);
  // The first event resets itself after a successful wait; the second stays set until ResetEvent.
  HANDLE e[2] = {dsound::CreateEvent(FALSE, FALSE), dsound::CreateEvent(TRUE, FALSE)};
  dsound::SetEvent(e[1]);
  EXPECT_EQ(dsound::WaitForMultipleObjects(2, e, FALSE, 0), dsound::WAIT_OBJECT_0 + 1);
  EXPECT_EQ(dsound::WaitForMultipleObjects(2, e, FALSE, 0), dsound::WAIT_OBJECT_0 + 1);  // manual
  // Waiting for all must fail, because the first event has never been set.
  EXPECT_EQ(dsound::WaitForMultipleObjects(2, e, TRUE, 0), dsound::WAIT_TIMEOUT);
  dsound::ResetEvent(e[1]);
  std::thread waiter([&] { EXPECT_EQ(dsound::WaitForMultipleObjects(2, e, FALSE, 100), dsound::WAIT_TIMEOUT); });
  // The clock may move only once the waiter sleeps. If it moved earlier, the waiter would count
  // its 100 ms from the later time and never wake.
  ASSERT_TRUE(clock.waitForSleepers(1));
  clock.advanceMs(100);
  waiter.join();
  std::thread setter([&] {
    // Holds the signal back until the main thread is asleep, so that SetEvent has to wake a wait
    // in progress.
    ASSERT_TRUE(clock.waitForSleepers(1));
    dsound::SetEvent(e[0]);
  });
  EXPECT_EQ(dsound::WaitForSingleObject(e[0], dsound::WAIT_INFINITE), dsound::WAIT_OBJECT_0);
  setter.join();
  // The successful wait has consumed the signal.
  EXPECT_FALSE(dsound::IsEventSet(e[0]));
  for (HANDLE h : e) EXPECT_TRUE(dsound::CloseHandle(h));
  EXPECT_EQ(dsound::WaitForSingleObject(e[0], 0), dsound::WAIT_FAILED);
}

}  // namespace

// The onset report: the clock time of the period that first mixed the latest Play, which is
// also the time the output tap sees the first non-silent samples; a Play while playing counts
// anew; a stopped, never-mixed or foreign buffer reports nothing.
TEST_F(MixerTest, FirstSampleReportGivesThePeriodThatMixedTheLatestPlay) {
  // Zero means that no sound has been seen yet; the tap keeps only the first time.
  uint64_t firstTapUs = 0;
  m_backend->setOutputTap([&](const int16_t* s, uint32_t frames, uint64_t us) {
    for (uint32_t i = 0; i < frames * 2; ++i)
      if (s[i] != 0 && firstTapUs == 0) firstTapUs = us;
  });
  // Constant non-zero samples make the buffer's very first frame visible to the tap.
  const std::vector<int16_t> in(2000 * 2, 1000);
  IDirectSoundBuffer8* b = makeBuffer(pcm(2, kRate, 16), DWORD(in.size() * 2), DSBCAPS_CTRLPAN);
  fill(b, in.data(), DWORD(in.size() * 2));
  const uint64_t period1 = m_t0 + uint64_t(P) * 1'000'000u / kRate;
  m_clock.setUs(m_t0 + 1000);  // between periods 0 and 1
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  // The wait blocks until the clock moves, so it runs on its own thread while the test moves the
  // time. A result of 0 stands for a failed wait.
  auto waiting = std::async(std::launch::async, [&] {
    uint64_t us = 0;
    return dsound::WaitFirstSample(b, m_clock.nowUs() + 50'000, &us) ? us : 0;
  });
  // Both must be asleep before the clock moves, or one of them could miss the step.
  ASSERT_TRUE(m_clock.waitForSleepers(2));  // the mixer and the waiter
  mixThrough(1);
  // This limit is in real time, because the virtual clock now stands still.
  ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(waiting.get(), period1);
  EXPECT_EQ(firstTapUs, period1);

  // Rewound and played again while playing: the report waits for the next period.
  ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  uint64_t us = 0;
  // The earlier Play has been reported already, but the new one has not been mixed, so the old
  // time must not be returned.
  EXPECT_FALSE(dsound::WaitFirstSample(b, m_clock.nowUs(), &us));  // deadline already there
  mixThrough(2);
  EXPECT_TRUE(dsound::WaitFirstSample(b, m_clock.nowUs(), &us));
  EXPECT_EQ(us, m_t0 + 2 * uint64_t(P) * 1'000'000u / kRate);

  // Stopped before the mixer reached it, cancelled, or not a buffer of this layer.
  ASSERT_EQ(b->Stop(), DS_OK);
  ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
  // The clock does not move here, so a wait for the deadline would not end. The callback has to
  // cut it short.
  EXPECT_FALSE(dsound::WaitFirstSample(b, m_clock.nowUs() + 50'000, &us, [] { return true; }));
  ASSERT_EQ(b->Stop(), DS_OK);
  // The latest Play was stopped before any period mixed it. The clock stands still here too, so
  // the call must return without waiting.
  EXPECT_FALSE(dsound::WaitFirstSample(b, m_clock.nowUs() + 50'000, &us));
  EXPECT_FALSE(dsound::WaitFirstSample(nullptr, m_clock.nowUs() + 50'000, &us));
  b->Release();
}
