// Tests of the 3D stimulus buffer on the memory back end and the virtual clock: loading (mono
// conversion, whole blocks), static play through deferred settings, the 3D gains of the mix
// against the sound layer's NumPy reference, the motion (positions at exact clock times, its
// end, no write after a stop), the streaming player against a WAV file, play controls, the
// "DIRECTSND3DQVX" archive and the two 3D dialogs.
#include "stimulus/sound/SoundDeck/DirectSnd3DBuff.h"

#include "stimulus/sound/SoundDeck/DlgDS3Dparameterqv.h"
#include "stimulus/sound/SoundDeck/DlgDirectSnd3DbuffInfoqv.h"
#include "stimulus/sound/sound_data_read_write/SndDataRead.h"

#include "dsound/DSound3D.h"
#include "dsound/DSoundBackend.h"
#include "platform/testsupport/ArchiveBytes.h"
#include "platform/testsupport/TestSupport.h"

#include "afx/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using testsupport::Bytes;
using testsupport::MessageBoxRecorder;

// The handle only has to be non-null. No window exists behind the value 1, so it can be passed on
// to the cooperative level but not used in real window calls.
HWND window() { return reinterpret_cast<HWND>(uintptr_t(1)); }

// The last two fields are derived: 2 channels of 16 bits give a block of 2 * 16 / 8 = 4 bytes, and
// at 44100 Hz 176400 bytes per second. The tests' duration and buffer size figures rest on them.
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

// Real-time wait for something another thread does.
bool eventually(const std::function<bool()>& done, int timeoutMs = 5000) {
  // The deadline runs on the steady clock because the virtual clock stands still until a test sets
  // it, so a timeout measured on that one would not expire.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    // The condition is tested before the deadline, so a result that is already there counts even
    // if the thread woke late.
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// Reaches the protected buffer, to hand it one made with the controls the loading paths do
// not ask for.
class Deck3D : public CDirectSnd3DBuffqv {
 public:
  // Whatever buffer the object holds is released first. The pointer is then taken without an
  // AddRef, so the caller's reference passes to the object and the caller must not release it.
  void adopt(IDirectSoundBuffer8* b) {
    releaseDirectSnd2DBuff();
    m_pDSBuffer8 = b;
  }
  DWORD bufferBytes() const { return m_dsbd.dwBufferBytes; }
  using CDirectSnd3DBuff7PlayStream::streamData2Buffer;
};

// Each test gets its own clock, back end and device. Time moves only when a test sets the clock,
// so both the mixer and the motion can be checked at exact moments.
class Deck3DTest : public ::testing::Test {
 protected:
  // The back end has to be in place before the device is created on it. The time is noted just
  // before that, as the origin from which output periods are counted, and the wait lets the mixer
  // settle before a test reads its output.
  void SetUp() override {
    m_backend = std::make_shared<dsound::MemoryBackend>();
    dsound::setBackend(m_backend);
    m_t0 = m_clock.nowUs();
    ASSERT_EQ(m_dev.createDSndObject(nullptr), 1);
    ASSERT_TRUE(m_backend->waitCaughtUp());
  }
  void TearDown() override { dsound::setBackend(nullptr); }
  // The clock at the end of output period k after the device opened.
  uint64_t periodUs(uint64_t k) const { return m_t0 + k * uint64_t(dsound::kPeriodFrames) * 1'000'000u / 44100u; }
  // The clock is never set back: for a period that has already passed it keeps its time and the
  // call only waits for the mixer. That makes mixThrough(0) a plain wait.
  void mixThrough(uint64_t k) {
    m_clock.setUs(std::max(m_clock.nowUs(), periodUs(k)));
    ASSERT_TRUE(m_backend->waitCaughtUp());
  }
  uint64_t periodsNow() const { return m_backend->renderedPeriods(); }
  // The block comes from malloc and is handed to the sound object; nothing here frees it. The
  // function returns void because the ASSERT macros need that, and a failed one leaves only this
  // helper, not the calling test.
  static void setSound(CSoundBankx& s, const std::vector<BYTE>& bytes, WAVEFORMATEX wfx) {
    char* block = static_cast<char*>(std::malloc(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    ASSERT_EQ(s.setNewSndData(block, uint32_t(bytes.size()), wfx), 1);
  }
  // A mono 16-bit sound of one level.
  static std::vector<BYTE> level16(size_t frames, int16_t v) {
    std::vector<BYTE> b(frames * 2);
    for (size_t i = 0; i < frames; ++i) std::memcpy(&b[2 * i], &v, 2);
    return b;
  }

  // The order of declaration matters: members are destroyed in reverse, so the device goes first,
  // then the back end reference, then the scoped clock, and last the clock that it refers to.
  afx::VirtualClock m_clock;
  afx::ScopedClock m_scoped{m_clock};
  std::shared_ptr<dsound::MemoryBackend> m_backend;
  uint64_t m_t0 = 0;
  CDirectSndDeviceqv m_dev;
};

TEST_F(Deck3DTest, LoadingMakesAMonoBufferOfWholeBlocksAndReadsTheParameters) {
  MessageBoxRecorder boxes;
  CDirectSnd3DBuffqv buf;
  CSoundBankx sound;
  // The bank is empty in this call as well as in the next, so the message shows that the device is
  // checked before the sound data.
  EXPECT_EQ(buf.setSndData2DS3Dbuff2(&sound, nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("No sound devide for playing!"));
  EXPECT_EQ(buf.setSndData2DS3Dbuff2(&sound, &m_dev), 0);
  EXPECT_EQ(boxes.last(), CString("No sound data to play"));
  EXPECT_EQ(buf.getDS3DBuffPara(), 0);
  EXPECT_EQ(buf.showDirectSnd3DInfo(), 0);

  // 1001 bytes of 16-bit mono: a 1000-byte buffer.
  setSound(sound, std::vector<BYTE>(1001, 0x11), pcm(1, 22050, 16));
  ASSERT_EQ(buf.setSndData2DS3Dbuff2(&sound, &m_dev), 1);
  DSBCAPS caps{};
  caps.dwSize = sizeof(caps);
  ASSERT_EQ(buf.getSecondaryBuffer()->GetCaps(&caps), DS_OK);
  // Of 1001 bytes, 500 whole 2-byte blocks fit; the odd last byte is left out so that the buffer
  // does not end inside a sample.
  EXPECT_EQ(caps.dwBufferBytes, 1000u);
  EXPECT_EQ(caps.dwFlags & DSBCAPS_CTRL3D, DSBCAPS_CTRL3D);
  EXPECT_TRUE(buf.get3DBuffer());
  EXPECT_TRUE(m_dev.getDirectSnd3DListener(false));
  // After loading, the duration is in seconds: 22050 Hz * 2 bytes are 44100 bytes per second, so
  // 1000 bytes last about 0.0227 s.
  EXPECT_FLOAT_EQ(buf.getDuration(), 1000.0f / 44100.0f);
  // The set records come from the new buffer and the listener.
  EXPECT_EQ(buf.getSet3DBufferParam().dwSize, sizeof(DS3DBUFFER));
  EXPECT_EQ(buf.getSet3DBufferParam().flMinDistance, DS3D_DEFAULTMINDISTANCE);
  EXPECT_EQ(buf.getSet3DBufferParam().dwInsideConeAngle, DS3D_DEFAULTCONEANGLE);
  EXPECT_EQ(buf.getSetListenerParam().flRolloffFactor, DS3D_DEFAULTROLLOFFFACTOR);

  // A stereo sound becomes mono in the caller's object before the buffer is made.
  CDirectSnd3DBuffqv stereo;
  CSoundBankx s2;
  std::vector<BYTE> lr;
  // Two stereo frames, (1000, 3000) and (-200, -400), are written low byte first as PCM data
  // requires.
  for (int16_t v : {1000, 3000, -200, -400}) lr.insert(lr.end(), {BYTE(v & 0xFF), BYTE((v >> 8) & 0xFF)});
  setSound(s2, lr, pcm(2, 44100, 16));
  ASSERT_EQ(stereo.setSndData2DS3Dbuff2(&s2, &m_dev), 1);
  // The conversion changes the caller's bank itself: its 8 bytes of stereo are 4 bytes of mono
  // afterwards. A caller that still needs the stereo data must keep its own copy.
  EXPECT_EQ(s2.getAudioWaveDataWfx().nChannels, 1);
  EXPECT_EQ(s2.getDataSize(), 4u);
  EXPECT_EQ(stereo.getBufferWfx().nChannels, 1);
  void* p = nullptr;
  DWORD n = 0;
  // With DSBLOCK_ENTIREBUFFER the byte count argument is ignored, so 0 is fine here and n receives
  // the full size.
  ASSERT_EQ(stereo.getSecondaryBuffer()->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  ASSERT_EQ(n, 4u);
  int16_t mono[2];
  std::memcpy(mono, p, 4);
  stereo.getSecondaryBuffer()->Unlock(p, n, nullptr, 0);
  // Each mono sample is the mean of its frame: (1000 + 3000) / 2 = 2000 and (-200 - 400) / 2 =
  // -300.
  EXPECT_EQ(mono[0], 2000);
  EXPECT_EQ(mono[1], -300);
}

// A sound shorter than the 4-byte minimum buffer: the rest of the buffer is silence.
TEST_F(Deck3DTest, TheMinimumBufferOfAShortSoundIsPaddedWithSilence) {
  MessageBoxRecorder boxes;
  // Silence depends on the sample width. 8-bit PCM is unsigned with its middle at 0x80, so one
  // byte of sound is followed by three bytes of 0x80, while 16-bit PCM is signed and is padded
  // with zeros.
  struct Case {
    WORD bits;
    std::vector<BYTE> sound, buffer;
  } cases[] = {{8, {0x10}, {0x10, 0x80, 0x80, 0x80}}, {16, {0x34, 0x12}, {0x34, 0x12, 0x00, 0x00}}};
  for (const Case& c : cases) {
    CDirectSnd3DBuffqv buf;
    CSoundBankx sound;
    setSound(sound, c.sound, pcm(1, 22050, c.bits));
    boxes.clear();
    ASSERT_EQ(buf.setSndData2DS3Dbuff2(&sound, &m_dev), 1);
    // The message is only a warning: the load has returned 1 and the padded buffer can be used.
    EXPECT_EQ(boxes.last(), CString("The set play buffer is too small"));
    void* p = nullptr;
    DWORD n = 0;
    ASSERT_EQ(buf.getSecondaryBuffer()->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(std::vector<BYTE>(static_cast<BYTE*>(p), static_cast<BYTE*>(p) + n), c.buffer) << c.bits;
    buf.getSecondaryBuffer()->Unlock(p, n, nullptr, 0);
  }
}

TEST_F(Deck3DTest, AMovingSoundIsAnyVelocityOfTheSoundOrTheListener) {
  // The fourth case gives the sound and the listener opposite velocities, whose sum would be zero,
  // so the two must be judged separately. The last case shows that a tiny component such as 1e-8
  // counts as standing still.
  struct Case {
    D3DVECTOR buffer, listener;
    int moving;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 0},
      {{1, -1, 0}, {0, 0, 0}, 1},  // opposite components do not cancel
      {{0, 0, 0}, {0, 0, -2}, 1},
      {{1, 0, 0}, {-1, 0, 0}, 1},
      {{1e-8f, 0, 0}, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    // Neither a device nor a sound is needed, because the answer depends on the two set records
    // alone.
    CDirectSnd3DBuffqv buf;
    buf.getSet3DBufferParam().vVelocity = c.buffer;
    buf.getSetListenerParam().vVelocity = c.listener;
    EXPECT_EQ(buf.isMovingSound(), c.moving) << c.buffer.x << " " << c.buffer.y << " " << c.listener.z;
  }
}

TEST_F(Deck3DTest, StaticPlayWritesTheSetRecordsAndCommitsThem) {
  MessageBoxRecorder boxes;
  CDirectSnd3DBuffqv buf;
  // Without a buffer the play returns 0 quietly; unlike the refusals further down, it shows no
  // message.
  EXPECT_EQ(buf.sendAudStim3DSndStatic(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  CSoundBankx sound;
  setSound(sound, level16(4410, 1000), pcm(1, 44100, 16));
  ASSERT_EQ(buf.setSndData2DS3Dbuff2(&sound, &m_dev), 1);
  buf.getSet3DBufferParam().vPosition = {1, 2, 3};
  buf.getSet3DBufferParam().flMaxDistance = 50;
  buf.getSetListenerParam().flDopplerFactor = 2;
  ASSERT_EQ(buf.sendAudStim3DSndStatic(), 1);
  // A static play also sets isMoving to 1, so that value does not tell whether positions are being
  // updated. isMotionRunning does, and it stays false here.
  EXPECT_EQ(buf.isMoving(), 1);
  EXPECT_FALSE(buf.isMotionRunning());
  DS3DBUFFER b{};
  // DirectSound reads dwSize to recognise the structure, so it must be filled in before
  // GetAllParameters is called.
  b.dwSize = sizeof(b);
  ASSERT_EQ(buf.get3DBuffer()->GetAllParameters(&b), DS_OK);
  // Comparing raw bytes works because the record consists of 4-byte fields with no padding between
  // them; dwSize is compared too.
  EXPECT_EQ(std::memcmp(&b, &buf.getSet3DBufferParam(), sizeof(b)), 0);
  DS3DLISTENER l{};
  l.dwSize = sizeof(l);
  ASSERT_EQ(m_dev.getDirectSnd3DListener(false)->GetAllParameters(&l), DS_OK);
  EXPECT_EQ(l.flDopplerFactor, 2.0f);
  DWORD status = 0;
  buf.getSecondaryBuffer()->GetStatus(&status);
  EXPECT_EQ(status & DSBSTATUS_PLAYING, DSBSTATUS_PLAYING);

  // A record the buffer refuses: the message, nothing played.
  buf.getSet3DBufferParam().flMinDistance = 0;
  EXPECT_EQ(buf.sendAudStim3DSndStatic(), 0);
  EXPECT_EQ(boxes.last(), CString("Direct sound buffer 3D set all parameters error"));
  // The refused play also clears the state that the successful play before it had set.
  EXPECT_EQ(buf.isMoving(), 0);
  buf.getSet3DBufferParam().flMinDistance = 1;
  // The minimum distance is valid again at this point, so only the listener record can fail:
  // DirectSound allows a rolloff factor from 0 to 10, and 11 is outside.
  buf.getSetListenerParam().flRolloffFactor = 11;
  EXPECT_EQ(buf.sendAudStim3DSndStatic(), 0);
  EXPECT_EQ(boxes.last(), CString("Direct sound 3D listener set all parameters error"));
}

// One row of the reference table: the two records to set, whether the mute flag is needed, the
// expected level of each side in decibels, and the row's text for failure messages.
struct GainCase {
  DS3DBUFFER b{};
  DS3DLISTENER l{};
  bool mute = false;
  double leftDb = 0, rightDb = 0;
  std::string line;
};

// Rows with another count of values are skipped without an error, and a file that cannot be opened
// gives an empty list. The caller must therefore check the number of cases, or a bad file would
// pass with nothing tested.
std::vector<GainCase> readGainCases() {
  static const char kPath[] = SOUNDDECK_DSOUND_DATA "/dsound_3d_gains.txt";
  std::ifstream in(kPath);
  std::vector<GainCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    std::vector<double> v;
    double x;
    while (s >> x) v.push_back(x);
    if (v.size() != 34) continue;
    GainCase c;
    size_t i = 0;
    // Takes the next three values and moves the shared index on. The assignments below must stay
    // in column order, since moving one would shift every value read after it.
    auto vec = [&] {
      D3DVECTOR r{float(v[i]), float(v[i + 1]), float(v[i + 2])};
      i += 3;
      return r;
    };
    // The table does not hold the structure sizes. They are set here because the test copies these
    // records whole over the buffer's own, dwSize included.
    c.b.dwSize = sizeof(DS3DBUFFER);
    c.b.vPosition = vec();
    c.b.vVelocity = vec();
    c.b.dwInsideConeAngle = DWORD(v[i++]);
    c.b.dwOutsideConeAngle = DWORD(v[i++]);
    c.b.vConeOrientation = vec();
    c.b.lConeOutsideVolume = LONG(v[i++]);
    c.b.flMinDistance = float(v[i++]);
    c.b.flMaxDistance = float(v[i++]);
    c.b.dwMode = DWORD(v[i++]);
    c.l.dwSize = sizeof(DS3DLISTENER);
    c.l.vPosition = vec();
    c.l.vVelocity = vec();
    c.l.vOrientFront = vec();
    c.l.vOrientTop = vec();
    c.l.flDistanceFactor = float(v[i++]);
    c.l.flRolloffFactor = float(v[i++]);
    c.l.flDopplerFactor = float(v[i++]);
    c.mute = v[i++] != 0;
    c.leftDb = v[i++];
    c.rightDb = v[i++];
    c.line = line;
    cases.push_back(c);
  }
  return cases;
}

// The stimulus buffer's static play puts its records into the mix: the output levels of a
// constant sound are the reference gains (the mute-at-maximum-distance cases need a flag the
// stimulus buffer does not ask for).
TEST_F(Deck3DTest, StaticPlayGivesTheReferenceGainsInTheMix) {
  const std::vector<GainCase> cases = readGainCases();
  // Stops at once if the table was not found or some rows were dropped.
  ASSERT_EQ(cases.size(), 20u);
  CDirectSnd3DBuffqv buf;
  CSoundBankx sound;
  // With a constant level it does not matter which part of the sound is being mixed: each output
  // sample is the level times the gain.
  const int16_t level = 20000;
  setSound(sound, level16(44100, level), pcm(1, 44100, 16));
  ASSERT_EQ(buf.setSndData2DS3Dbuff2(&sound, &m_dev), 1);
  int checked = 0;
  uint64_t k = periodsNow();
  for (const GainCase& c : cases) {
    if (c.mute) continue;
    SCOPED_TRACE(c.line);
    buf.getSet3DBufferParam() = c.b;
    buf.getSetListenerParam() = c.l;
    ASSERT_EQ(buf.sendAudStim3DSndStatic(), 1);
    // Two periods are mixed for each case and only the last stereo frame is judged, so output from
    // before the new settings does not count.
    k += 2;
    mixThrough(k);
    const std::vector<int16_t> out = m_backend->output();
    ASSERT_GE(out.size(), 2u);
    const double left = out[out.size() - 2], right = out[out.size() - 1];
    // Anything below -200 dB stands for silence. Otherwise -20 dB, for example, gives 20000 * 0.1
    // = 2000, and the tolerance of 0.1 dB, a factor of about 1.0116, allows 23.2 either way. Below
    // a level of about 86 the allowance of one step is the larger.
    auto expected = [&](double db) { return db < -200 ? 0.0 : level * std::pow(10.0, db / 20.0); };
    // 0.1 dB, or one step of the 16-bit output for quiet sides.
    EXPECT_NEAR(left, expected(c.leftDb), std::max(1.0, expected(c.leftDb) * 0.0116));
    EXPECT_NEAR(right, expected(c.rightDb), std::max(1.0, expected(c.rightDb) * 0.0116));
    ++checked;
  }
  // Guards against a table in which most rows carry the mute flag, where the loop would pass after
  // checking little.
  EXPECT_GE(checked, 17);
}

// A 10-second sound moving at constant velocities: the positions written at exact clock
// times, the end of the motion at 10,000 ms.
TEST_F(Deck3DTest, MotionWritesThePositionsOfTheClockAndEndsWithTheSound) {
  CDirectSnd3DBuffqv buf;
  CSoundBankx sound;
  // 110250 bytes of 8-bit mono at 11025 Hz last exactly 10 s. The value 0x80 is silence, as only
  // the positions matter here.
  setSound(sound, std::vector<BYTE>(110250, 0x80), pcm(1, 11025, 8));
  ASSERT_EQ(buf.setSndData2DS3Dbuff2(&sound, &m_dev), 1);
  buf.getSet3DBufferParam().vPosition = {0, 0, 1};
  buf.getSet3DBufferParam().vVelocity = {2, 0, -1};
  buf.getSetListenerParam().vPosition = {0, 1, 0};
  buf.getSetListenerParam().vVelocity = {0, 0, 0.5f};
  const uint64_t startMs = m_clock.nowMs();
  ASSERT_EQ(buf.sendAudioStimDS3D(), 1);
  // Once the moving play has started, the duration reads in milliseconds, whereas the loading test
  // reads it in seconds. Code that uses getDuration must know which of the two came last.
  EXPECT_FLOAT_EQ(buf.getDuration(), 10000.0f);
  IDirectSound3DListener* listener = m_dev.getDirectSnd3DListener(false);
  for (uint64_t t : {0, 1000, 2500, 7001, 10000}) {
    SCOPED_TRACE(t);
    // startMs is cut to whole milliseconds, so for t = 0 the product can lie slightly before the
    // present time; the maximum keeps the clock from going back.
    m_clock.setUs(std::max(m_clock.nowUs(), (startMs + t) * 1000));
    // The motion is written by another thread. Once its last step carries this exact time, the
    // positions for it are in the buffer and can be read.
    ASSERT_TRUE(eventually([&] { return buf.getLastMotionStepMs() == int64_t(startMs + t); }));
    DS3DBUFFER b{};
    b.dwSize = sizeof(b);
    ASSERT_EQ(buf.get3DBuffer()->GetAllParameters(&b), DS_OK);
    // Position is start plus velocity times elapsed seconds. At 2500 ms the sound is at x = 2 *
    // 2.5 = 5 and z = 1 - 2.5 = -1.5, and the listener at z = 0.5 * 2.5 = 1.25.
    const float s = float(t) / 1000.0f;
    EXPECT_FLOAT_EQ(b.vPosition.x, 2 * s);
    EXPECT_FLOAT_EQ(b.vPosition.y, 0);
    EXPECT_FLOAT_EQ(b.vPosition.z, 1 - s);
    D3DVECTOR lp{};
    listener->GetPosition(&lp);
    EXPECT_FLOAT_EQ(lp.y, 1);
    EXPECT_FLOAT_EQ(lp.z, 0.5f * s);
    EXPECT_FLOAT_EQ(buf.getElapsedMotionMs(), float(t));
    // This holds for t = 10000 too: a step exactly at the duration is still written, and only a
    // later one ends the motion.
    EXPECT_TRUE(buf.isMotionRunning());
  }
  // The next step, one step time later, is past the end of the sound.
  m_clock.setUs((startMs + 10000) * 1000 + CDirectSnd3DBuff2Motion::kMotionStepUs);
  ASSERT_TRUE(eventually([&] { return !buf.isMotionRunning(); }));
  // The step that finds the end writes no position, so the time of the last written step stays at
  // 10,000 ms.
  EXPECT_EQ(buf.getLastMotionStepMs(), int64_t(startMs + 10000));
  // The elapsed time does include that final step, so it ends one step time beyond the duration.
  EXPECT_FLOAT_EQ(buf.getElapsedMotionMs(), 10000.0f + CDirectSnd3DBuff2Motion::kMotionStepUs / 1000);
  // The set records stay as the user left them; the current ones hold the last positions.
  EXPECT_EQ(buf.getSet3DBufferParam().vPosition.x, 0.0f);
  // After 10 s at 2 units per second the last position written was x = 20.
  EXPECT_FLOAT_EQ(buf.getCurrent3DBufferParam().vPosition.x, 20.0f);
}

TEST_F(Deck3DTest, StopEndsTheMotionAndNothingIsWrittenAfterIt) {
  CDirectSnd3DBuffqv buf;
  CSoundBankx sound;
  setSound(sound, std::vector<BYTE>(110250, 0x80), pcm(1, 11025, 8));
  ASSERT_EQ(buf.setSndData2DS3Dbuff2(&sound, &m_dev), 1);
  buf.getSet3DBufferParam().vVelocity = {1, 0, 0};
  const uint64_t startMs = m_clock.nowMs();
  ASSERT_EQ(buf.sendAudioStimDS3D(), 1);
  m_clock.setUs((startMs + 3000) * 1000);
  ASSERT_TRUE(eventually([&] { return buf.getLastMotionStepMs() == int64_t(startMs + 3000); }));
  ASSERT_EQ(buf.stopAudioStimDS3D(), 1);
  EXPECT_FALSE(buf.isMotionRunning());
  EXPECT_EQ(buf.isDSndBufferPlaying(), 0);
  m_clock.setUs((startMs + 5000) * 1000);
  // Does not move the clock, which was already set 2 s past the stop; it waits until the mixer has
  // caught up before the positions are read.
  mixThrough(0);
  DS3DBUFFER b{};
  b.dwSize = sizeof(b);
  ASSERT_EQ(buf.get3DBuffer()->GetAllParameters(&b), DS_OK);
  // The sound moved at 1 unit per second for 3 s before the stop, so x stays at 3 although the
  // clock has gone on to 5 s.
  EXPECT_FLOAT_EQ(b.vPosition.x, 3.0f);
  EXPECT_EQ(buf.getLastMotionStepMs(), int64_t(startMs + 3000));
  // A new moving play starts the motion again from the set position.
  ASSERT_EQ(buf.sendAudioStimDS3D(), 1);
  // The clock was not moved after the restart, so this is the step at zero elapsed time, and x is
  // back at the set position instead of going on from 3.
  ASSERT_TRUE(eventually([&] { return buf.getLastMotionStepMs() == int64_t(startMs + 5000); }));
  ASSERT_EQ(buf.get3DBuffer()->GetAllParameters(&b), DS_OK);
  EXPECT_FLOAT_EQ(b.vPosition.x, 0.0f);
  // Releasing the buffers (or destroying the object) ends the motion first.
  EXPECT_EQ(buf.release3DBuffers(), 0);
  EXPECT_FALSE(buf.isMotionRunning());
  EXPECT_EQ(buf.get3DBuffer(), nullptr);
}

// The streaming player plays a WAV file of 2.5 s through its 2 s buffer: the played samples
// are the file's, then silence, and the stream stops at the notification after the half that
// held the end.
TEST_F(Deck3DTest, StreamingPlaysTheFileSamplesThroughTwoHalves) {
  MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  const WAVEFORMATEX wfx = pcm(2, 44100, 16);
  // 2.5 s at 44100 Hz: more than the 88200 frames of the buffer, so the play can succeed only if
  // halves are refilled while it runs.
  const uint32_t frames = 110250;
  std::vector<int16_t> samples(frames * 2);
  // A fixed seed gives the same noise on every run. With noise, a half that is repeated, swapped
  // or shifted cannot match the file by chance, as it could with a steady tone.
  uint32_t x = 12345;
  for (int16_t& s : samples) {
    x = x * 1103515245u + 12345u;
    s = int16_t(x >> 16);
  }
  Bytes wav;
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the format chunk and
  // 8 of the data chunk header make the 36 added to the data.
  wav.raw("RIFF", 4).u32(36 + dataBytes).raw("WAVE", 4).raw("fmt ", 4).u32(16);
  wav.u16(wfx.wFormatTag).u16(wfx.nChannels).u32(wfx.nSamplesPerSec).u32(wfx.nAvgBytesPerSec);
  wav.u16(wfx.nBlockAlign).u16(wfx.wBitsPerSample).raw("data", 4).u32(dataBytes).raw(samples.data(), dataBytes);
  testsupport::writeFileBytes(dir.path() + "/long.wav", wav.b);
  CSndDataReadqvStream reader;
  DWORD size = 0;
  WAVEFORMATEX fileWfx{};
  ASSERT_EQ(reader.initStream2Read(dir.file("long.wav"), &size, &fileWfx), 1);
  ASSERT_EQ(size, dataBytes);

  Deck3D player;
  EXPECT_EQ(player.initPlayStream(window(), fileWfx), 0);  // no device yet
  player.setDSndDevice(&m_dev);
  // The reader has to be set before initPlayStream, which already fills the first half from it.
  // The player does not own it here: it is a local declared earlier and so outlives the player.
  player.m_pSndStream = &reader;
  EXPECT_EQ(player.initPlayStream(window(), pcm(2, 48000, 16)), 0);
  EXPECT_EQ(boxes.last(), CString("Unsupported sound wave format"));
  ASSERT_EQ(player.initPlayStream(window(), fileWfx), 1);
  // Two seconds of sound, 2 * 176400 = 352800 bytes, which makes each half one second long.
  EXPECT_EQ(player.bufferBytes(), 2 * wfx.nAvgBytesPerSec);
  EXPECT_EQ(m_dev.getCooperativeLevel(), DWORD(DSSCL_NORMAL));

  // Both values are written by the waiting thread and read by the test thread, hence the atomics.
  std::atomic<int> refills{0};
  std::atomic<bool> done{false};
  std::thread waiter([&] {
    while (player.waitStreamEvt() == 1) ++refills;
    done = true;
  });
  // The clock stands still from here until mixThrough, so no period is mixed between these two
  // readings and the start, and the play's first sample lands exactly at baseSamples.
  const uint64_t base = periodsNow();
  const size_t baseSamples = m_backend->output().size();
  ASSERT_EQ(player.playDSnd2ndBufLargeFileStream(), 1);
  // Notification 0 at frames 0, 88200; notification 1 at 44100, 132300.
  const uint32_t P = dsound::kPeriodFrames;
  // Each pass takes the play past one notification, at 0, 44100, 88200 and 132300 frames. The
  // frame count is rounded up to whole periods and one more is added, so the period holding the
  // notification is surely mixed. The file ends at frame 110250, inside the third second, so the
  // fourth notification stops the stream.
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    mixThrough(base + (44100u * k + P - 1) / P + 1);
    // The refill must be done before the clock moves again, or the mixer would play old data from
    // that half. The last pass has no refill to wait for, since the wait ends the loop there.
    if (k < 3) {
      ASSERT_TRUE(eventually([&] { return refills.load() >= k + 1; }));
    }
  }
  ASSERT_TRUE(eventually([&] { return done.load(); }));
  waiter.join();
  EXPECT_EQ(refills.load(), 3);
  // At the end of the file the stream shuts itself down: the stop index is reset and the buffer
  // released without a call to the stop method.
  EXPECT_EQ(player.getStopIndex(), CDirectSnd3DBuff7PlayStream::kNoStop);
  EXPECT_EQ(player.getSecondaryBuffer(), nullptr);
  const std::vector<int16_t> out = m_backend->output();
  ASSERT_GE(out.size(), baseSamples + 2 * 132300u);
  // The match is exact, so neither a gain nor a rate conversion may touch a 44100 Hz, 16-bit
  // stereo stream on its way to the output.
  EXPECT_TRUE(std::equal(samples.begin(), samples.end(), out.begin() + baseSamples));
  EXPECT_TRUE(std::all_of(out.begin() + baseSamples + samples.size(), out.begin() + baseSamples + 2 * 132300u,
                          [](int16_t v) { return v == 0; }));
  // The reader's file was closed at its end.
  DWORD n = 4;
  char tmp[4];
  EXPECT_EQ(reader.readNewData(tmp, &n), 0);
}

TEST_F(Deck3DTest, StreamStopWakesTheWaitingThread) {
  MessageBoxRecorder boxes;
  CSndDataReadqvStream reader;  // no file: every refill is silence
  Deck3D player;
  player.setDSndDevice(&m_dev);
  player.m_pSndStream = &reader;
  ASSERT_EQ(player.initPlayStream(window(), pcm(1, 22050, 16)), 1);
  EXPECT_EQ(player.getStopIndex(), 1);  // the first half already held the end
  std::atomic<bool> done{false};
  std::thread waiter([&] {
    while (player.waitStreamEvt() == 1) {
    }
    done = true;
  });
  // No play was started and the clock stands still, so no notification from the buffer can end the
  // wait; only this call can. The thread may not have reached its wait yet, and it must end in
  // that case too.
  EXPECT_EQ(player.stopDSnd2ndBufLargeFileStream(), 1);
  ASSERT_TRUE(eventually([&] { return done.load(); }));
  waiter.join();
}

TEST_F(Deck3DTest, PlayControlsClampAndPlainPlayNeedsABuffer) {
  MessageBoxRecorder boxes;
  Deck3D buf;
  EXPECT_EQ(buf.initDSndPlayStd(window()), 0);
  EXPECT_EQ(boxes.last(), CString("Please setup DirectSound Device first!"));
  EXPECT_EQ(buf.playDSnd2ndBuf(), 0);
  EXPECT_EQ(boxes.last(), CString("Please make the second direct sound buffer initialized"));
  EXPECT_EQ(buf.playDSnd2ndBufLoop(), 0);
  EXPECT_EQ(buf.stopDSnd2ndBuf(), 0);
  EXPECT_EQ(boxes.last(), CString("Stop null direct buffer"));
  EXPECT_EQ(buf.getFrequency(), 0u);

  WAVEFORMATEX w = pcm(1, 22050, 16);
  DSBUFFERDESC d{};
  d.dwSize = sizeof(d);
  // DirectSound accepts frequency and volume changes only on a buffer created with these flags,
  // which is why the test makes its own buffer.
  d.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLVOLUME;
  d.dwBufferBytes = 4410;
  d.lpwfxFormat = &w;
  IDirectSoundBuffer8* b = nullptr;
  ASSERT_EQ(m_dev.getDSndBuff2Std(d, b), 1);
  // From here on the buffer belongs to the object, so b is not released by the test.
  buf.adopt(b);
  // Values outside the DirectSound range of 100 to 200000 Hz are moved to the nearer limit and the
  // call still returns 1, so a caller who needs the real value must read it back.
  struct Case {
    DWORD hz;
    DWORD set;
  } freq[] = {{50, 100}, {300000, 200000}, {11025, 11025}};
  for (const Case& c : freq) {
    EXPECT_EQ(buf.setFrequency(c.hz), 1);
    EXPECT_EQ(buf.getFrequency(), c.set);
  }
  // Volume is in hundredths of a decibel from -10000 to 0, so -600 means -6 dB. A positive value
  // becomes 0 because DirectSound cannot amplify.
  struct VCase {
    LONG v;
    LONG set;
  } vol[] = {{500, 0}, {-20000, -10000}, {-600, -600}};
  for (const VCase& c : vol) {
    EXPECT_EQ(buf.setVolume(c.v), 1);
    EXPECT_EQ(buf.getVolume(), c.set);
  }
  ASSERT_EQ(buf.playDSnd2ndBufLoop(), 1);
  EXPECT_EQ(buf.isDSndBufferPlaying(), 1);
  EXPECT_EQ(buf.isDSndBufferLooping(), 1);
  EXPECT_EQ(buf.isDSndBufferLost(), 0);
  // Starting from 1 makes the 0 read below prove that the call wrote the position. It is 0 because
  // the clock has not moved since the play began.
  DWORD play = 1, write = 0;
  EXPECT_EQ(buf.getPlayPosition(&play, &write), 1);
  EXPECT_EQ(play, 0u);
  EXPECT_EQ(buf.stopDSnd2ndBuf(), 1);
  EXPECT_EQ(buf.isDSndBufferPlaying(), 0);
  // A buffer without notification control gives no notification interface.
  EXPECT_EQ(buf.quaryNotify(), 0);
  EXPECT_EQ(buf.initStopEvt(), 0);
}

TEST_F(Deck3DTest, NotificationsAtEverySixthStepAndTheStopEvent) {
  MessageBoxRecorder boxes;
  Deck3D buf;
  CSndDataReadqvStream reader;
  buf.setDSndDevice(&m_dev);
  buf.m_pSndStream = &reader;
  // The stream setup serves only to get a buffer that supports notifications; its sound is not
  // looked at.
  ASSERT_EQ(buf.initPlayStream(window(), pcm(1, 11025, 8)), 1);  // a buffer with notifications
  ASSERT_EQ(buf.quaryNotify(), 1);
  const DWORD bytes = buf.bufferBytes();  // 22050
  // Entry 0 is kept for the stop, and entry i lies at i * 6 * 1000 bytes: 6000, 12000 and 18000. A
  // fourth would be at 24000, past the 22050 bytes of the buffer, so its event stays null.
  ASSERT_EQ(buf.initNotifyEvt(bytes, 1000, pcm(1, 11025, 8)), 1);
  EXPECT_EQ(buf.getNotification(0).dwOffset, DSBPN_OFFSETSTOP);
  EXPECT_EQ(buf.getNotification(1).dwOffset, 6000u);
  EXPECT_EQ(buf.getNotification(3).dwOffset, 18000u);
  EXPECT_EQ(buf.getNotification(4).hEventNotify, nullptr);
  // A step of zero is refused, as it would place every notification at the same offset.
  EXPECT_EQ(buf.initNotifyEvt(bytes, 0, pcm(1, 11025, 8)), 0);
  ASSERT_EQ(buf.initStopEvt(), 1);
  HANDLE stop = buf.getNotification(0).hEventNotify;
  ASSERT_EQ(buf.playDSnd2ndBuf(), 1);
  // The event must still be clear while the sound plays, so that the check after the stop shows
  // that it was the stop that set it.
  EXPECT_FALSE(dsound::IsEventSet(stop));
  ASSERT_EQ(buf.stopDSnd2ndBuf(), 1);
  EXPECT_TRUE(dsound::IsEventSet(stop));
}

// The 3D archive: tag, version, the two times, buffer bytes, the format in declaration order,
// the listener and the buffer records of 16 values each.
Bytes& f32(Bytes& b, float v) { return b.raw(&v, 4); }

// The bytes are written out by hand, not stored by the class, so that a change of the format shows
// up even when loading and storing change together.
Bytes archiveBytes() {
  Bytes b;
  b.str("DIRECTSND3DQVX").i32(20040320);
  f32(b, 2.5f);
  f32(b, 125.0f);
  b.u32(55124);
  b.u16(1).u16(1).u32(22050).u32(44100).u16(2).u16(16).u16(0);
  b.u32(64);  // listener
  // In order: position, velocity, front and top vectors, then the distance, rolloff and Doppler
  // factors. With the size field before them these 15 values fill 64 bytes. The differing values
  // reveal fields read in the wrong order.
  for (float v : {0.5f, 1.0f, -2.0f, 0.0f, 0.0f, 0.25f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.5f, 2.0f}) f32(b, v);
  b.u32(64);  // buffer
  for (float v : {3.0f, 0.0f, 4.0f, 1.0f, -1.0f, 0.0f}) f32(b, v);
  b.u32(90).u32(180);
  for (float v : {0.0f, 0.0f, -1.0f}) f32(b, v);
  b.i32(-2000);
  f32(b, 1.0f);
  f32(b, 100.0f);
  b.u32(1);
  return b;
}

TEST_F(Deck3DTest, ArchiveLoadsKeptBytesAndStoresThemBack) {
  CDirectSnd3DBuffqv buf;
  const std::vector<BYTE> kept = archiveBytes().b;
  ASSERT_EQ(testsupport::loadWith(kept, [&](CArchive& ar) { return buf.serialize(ar); }), 1);
  EXPECT_EQ(buf.getDuration(), 2.5f);
  EXPECT_EQ(buf.getBufferDesc().dwBufferBytes, 55124u);
  EXPECT_EQ(buf.getBufferWfx().nSamplesPerSec, 22050u);
  EXPECT_EQ(buf.getBufferWfx().nBlockAlign, 2);
  const DS3DLISTENER& l = buf.getSetListenerParam();
  EXPECT_EQ(l.vPosition.z, -2.0f);
  EXPECT_EQ(l.vVelocity.z, 0.25f);
  EXPECT_EQ(l.vOrientFront.z, 1.0f);
  EXPECT_EQ(l.vOrientTop.y, 1.0f);
  EXPECT_EQ(l.flDistanceFactor, 1.0f);
  EXPECT_EQ(l.flRolloffFactor, 1.5f);
  EXPECT_EQ(l.flDopplerFactor, 2.0f);
  const DS3DBUFFER& b = buf.getSet3DBufferParam();
  EXPECT_EQ(b.vPosition.z, 4.0f);
  EXPECT_EQ(b.vVelocity.y, -1.0f);
  EXPECT_EQ(b.dwInsideConeAngle, 90u);
  EXPECT_EQ(b.dwOutsideConeAngle, 180u);
  EXPECT_EQ(b.vConeOrientation.z, -1.0f);
  EXPECT_EQ(b.lConeOutsideVolume, -2000);
  EXPECT_EQ(b.flMaxDistance, 100.0f);
  EXPECT_EQ(b.dwMode, 1u);
  // The current records follow; DirectSound is not touched.
  const DS3DBUFFER current = buf.getCurrent3DBufferParam();
  EXPECT_EQ(std::memcmp(&current, &b, sizeof(b)), 0);
  EXPECT_EQ(buf.get3DBuffer(), nullptr);
  // Storing gives back every byte, including fields that are not checked one by one above.
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return buf.serialize(ar); }), kept);
}

TEST_F(Deck3DTest, ArchiveRefusesOtherTagsVersionsAndEveryTruncation) {
  MessageBoxRecorder boxes;
  const std::vector<BYTE> kept = archiveBytes().b;
  CDirectSnd3DBuffqv fresh;
  // What an untouched object stores serves as a snapshot of its state. A failed load must leave
  // the object storing the same bytes, so no partly read values may stay in it.
  const std::vector<BYTE> before = testsupport::storeWith([&](CArchive& ar) { return fresh.serialize(ar); });
  // A string is stored as a 4-byte length and two bytes for each of the 14 characters, 32 bytes in
  // all. The altered archives replace this head and keep the rest.
  const size_t tagBytes = 4 + 2 * 14;
  Bytes otherVersion;
  otherVersion.str("DIRECTSND3DQVX").i32(20040321).append(std::vector<BYTE>(kept.begin() + tagBytes + 4, kept.end()));
  Bytes otherTag;
  otherTag.str("DIRECTSND3DQVY").append(std::vector<BYTE>(kept.begin() + tagBytes, kept.end()));
  for (const Bytes* b : {&otherVersion, &otherTag}) {
    CDirectSnd3DBuffqv buf;
    boxes.clear();
    EXPECT_EQ(testsupport::loadWith(b->b, [&](CArchive& ar) { return buf.serialize(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString("CDirectSnd3DBuffqv: bad format!"));
    EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return buf.serialize(ar); }), before);
  }
  // Cuts the archive at each length from 0 up to one byte short, so the end falls inside every
  // field once. The full size is 32 + 4 + 8 + 4 + 18 + 64 + 64 = 194 bytes.
  for (size_t n = 0; n < kept.size(); ++n) {
    CDirectSnd3DBuffqv buf;
    boxes.clear();
    const std::vector<BYTE> cut(kept.begin(), kept.begin() + n);
    EXPECT_EQ(testsupport::loadWith(cut, [&](CArchive& ar) { return buf.serialize(ar); }), 0) << n;
    EXPECT_EQ(boxes.last(), CString("CDirectSnd3DBuffqv: bad format!")) << n;
    EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return buf.serialize(ar); }), before) << n;
  }
}

TEST_F(Deck3DTest, InformationDialogShowsTheBufferAndListenerParameters) {
  MessageBoxRecorder boxes;
  CDirectSnd3DBuffqv buf;
  CSoundBankx sound;
  setSound(sound, level16(100, 0), pcm(1, 22050, 16));
  ASSERT_EQ(buf.setSndData2DS3Dbuff2(&sound, &m_dev), 1);
  buf.getSet3DBufferParam().vPosition = {1.5f, 0, -2};
  buf.getSet3DBufferParam().dwMode = DS3DMODE_HEADRELATIVE;
  // The changes above were made to the set records only; the play commits them to DirectSound
  // before the text is built.
  ASSERT_EQ(buf.sendAudStim3DSndStatic(), 1);
  const CString text = buf.buildDirectSnd3DInfo();
  // The text is compared character by character, uneven spaces and missing colons included, so any
  // change to the wording of the report has to be made here as well.
  const CString expected(
      "\n***Direct sound 3D buffer Parameters***\n"
      "Position:: x: 1.500000 y:0.000000 z:-2.000000 \n"
      "Velocity::x:0.000000 y:0.000000 z:0.000000 \n"
      "dwInsideConeAngle: 360 \n"
      "dwOutsideConeAngle360 \n"
      "Minimum distance: 1.000000 Maximum distance: 1000000000.000000 \n"
      "Cone orientation:: x:0.000000  y:0.000000  z:1.000000 \n"
      "Cone outside volume:0 \n"
      "Direct sound 3D processing mode : HEADRELATIVE \n"
      "\n***Direct sound 3D listener parameters***\n"
      "Position:: x: 0.000000 y:0.000000 z:0.000000 \n"
      "Velocity::x:0.000000 y:0.000000 z:0.000000 \n"
      "Front orientation: x:0.000000 y:0.000000 z:1.000000 \n"
      "Top orientation: x:0.000000 y:1.000000 z:0.000000 \n"
      "Distance factor:1.000000 \n"
      "Doppler factor:1.000000 \n"
      "Rolloff factor:1.000000 \n");
  EXPECT_EQ(text, expected);
  testsupport::DialogScript script;
  CString shown;
  // The script answers one dialog per step in the order they open: the first call is closed with
  // OK and returns 1, the second with Cancel and returns 0.
  script.then([&](CDialog& dlg) {
    shown = testsupport::textOf(dlg, IDC_RICHEDIT_DSND_3D_INFO);
    testsupport::clickButton(dlg, IDOK);
  });
  script.then([&](CDialog& dlg) { testsupport::clickButton(dlg, IDCANCEL); });
  EXPECT_EQ(buf.showDirectSnd3DInfo(), 1);
  EXPECT_EQ(buf.showDirectSnd3DInfo(), 0);
  EXPECT_EQ(script.captions()[0], CString("Direct sound 3D buffer information"));
  // The edit control gives its text back with CR LF line ends, while the built text has plain line
  // feeds, so they are made equal before the comparison.
  shown.Replace(CString(u"\r\n"), CString(u"\n"));
  EXPECT_EQ(shown, expected);
}

TEST_F(Deck3DTest, ParameterDialogEditsTheSetRecordsTestsAndValidatesDoppler) {
  MessageBoxRecorder boxes;
  CDirectSnd3DBuffqv buf;
  EXPECT_EQ(buf.setDirectSnd3Dparameters(), 0);
  CSoundBankx sound;
  setSound(sound, level16(22050, 1000), pcm(1, 22050, 16));
  ASSERT_EQ(buf.setSndData2DS3Dbuff2(&sound, &m_dev), 1);
  // A mode other than the default is stored first, to show that the combo box does not start from
  // the record.
  buf.getSet3DBufferParam().dwMode = DS3DMODE_DISABLE;
  buf.getSet3DBufferParam().vPosition.x = 0.5f;
  testsupport::DialogScript script;
  script.then([&](CDialog& dlg) {
    using testsupport::textOf;
    using testsupport::typeInto;
    EXPECT_EQ(textOf(dlg, IDC_EDIT_DS3D_POS_X), CString("0.5"));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_DS3D_MIN_DISTANCE), CString("1"));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_DS3D_CONE_INSIDE), CString("360"));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_DS3D_TOP_Y), CString("1"));
    EXPECT_EQ(textOf(dlg, IDC_COMBO_DS3D_MODE), CString("Normal"));  // whatever the stored mode
    typeInto(dlg, IDC_EDIT_DS3D_POS_Z, "4");
    typeInto(dlg, IDC_EDIT_DS3D_VEL_X, "2");
    typeInto(dlg, IDC_EDIT_DS3D_LISTENER_VEL_Z, "-1");
    typeInto(dlg, IDC_EDIT_DS3D_CONE_VOLUME, "-500");
    testsupport::chooseItem(dlg, IDC_COMBO_DS3D_MODE, CString("Head relative"));
    // The test play uses what the fields hold now, before OK. The velocities just typed are not
    // zero, so it starts the motion and not a static play.
    testsupport::clickButton(dlg, IDC_BUTTON_DS3D_TEST);
    EXPECT_TRUE(buf.isMotionRunning());
    testsupport::clickButton(dlg, IDC_BUTTON_DS3D_STOP);
    EXPECT_FALSE(buf.isMotionRunning());
    // DirectSound limits the Doppler factor to 0 through 10. With 12 in the field, OK must show
    // the message and keep the dialog open, so that the other entries are not lost.
    typeInto(dlg, IDC_EDIT_DS3D_DOPPLER_FACTOR, "12");
    testsupport::clickButton(dlg, IDOK);
    EXPECT_EQ(static_cast<CDialog&>(dlg).modalResult(), -1);  // still open
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_NE(boxes.last().Find(u"between 0 and 10"), -1) << boxes.last().toUtf8();
    typeInto(dlg, IDC_EDIT_DS3D_DOPPLER_FACTOR, "3");
    testsupport::clickButton(dlg, IDOK);
  });
  script.then([&](CDialog& dlg) { testsupport::clickButton(dlg, IDCANCEL); });
  ASSERT_EQ(buf.setDirectSnd3Dparameters(), 1);
  EXPECT_EQ(script.captions()[0], CString("Direct sound 3D buffer information"));
  const DS3DBUFFER& b = buf.getSet3DBufferParam();
  // This field was not edited in the dialog, so the value set before must come through the text
  // "0.5" unchanged.
  EXPECT_EQ(b.vPosition.x, 0.5f);
  EXPECT_EQ(b.vPosition.z, 4.0f);
  EXPECT_EQ(b.vVelocity.x, 2.0f);
  EXPECT_EQ(b.lConeOutsideVolume, -500);
  EXPECT_EQ(b.dwMode, DWORD(DS3DMODE_HEADRELATIVE));
  EXPECT_EQ(buf.getSetListenerParam().vVelocity.z, -1.0f);
  EXPECT_EQ(buf.getSetListenerParam().flDopplerFactor, 3.0f);
  // OK copies the records into the current ones and the device's listener record.
  EXPECT_EQ(buf.getCurrent3DBufferParam().vPosition.z, 4.0f);
  EXPECT_EQ(m_dev.getListenerParam().flDopplerFactor, 3.0f);
  // Cancel leaves the records to what the fields held before.
  EXPECT_EQ(buf.setDirectSnd3Dparameters(), 0);
}

}  // namespace
