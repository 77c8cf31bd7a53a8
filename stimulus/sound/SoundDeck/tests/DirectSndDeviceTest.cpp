// Tests of the sound device and the 2D stimulus buffer on the memory back end: device choice by
// GUID, primary format rules, capabilities, speakers, the "DSNDQVSTIM" archive (kept bytes,
// round trip, every truncation), and loading, panning and playing a stimulus buffer.
#include "stimulus/sound/SoundDeck/DirectSndDevice.h"

#include "stimulus/sound/SoundDeck/DirectSnd2DBuff.h"

#include "dsound/DSoundBackend.h"
#include "platform/testsupport/ArchiveBytes.h"
#include "platform/testsupport/TestSupport.h"

#include "afx/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using testsupport::Bytes;
using testsupport::MessageBoxRecorder;

// No real window is behind this handle. The tests only pass it to the device and compare it with
// what getSndDeviceHwnd() gives back.
HWND window() { return reinterpret_cast<HWND>(uintptr_t(1)); }

// Derives the two dependent fields so that a test cannot get them wrong: pcm(2, 44100, 16) has
// block align 2 * 16 / 8 = 4 and 44100 * 4 = 176400 bytes a second. cbSize stays 0 from the empty
// initialiser, which the format checks depend on.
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

// Runs each test against a memory back end with one sound card and a clock that moves only when a
// test sets it, so the mixed output can be checked sample by sample.
class SoundDeckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dsound::MemoryBackend::Options o;
    // One output gives an enumeration of two entries: the primary driver and this card.
    o.outputs = {{"card", "Card A", "mod-a"}};
    m_backend = std::make_shared<dsound::MemoryBackend>(o);
    dsound::setBackend(m_backend);
    // Times in mixThrough() count from this moment, not from zero on the virtual clock.
    m_t0 = m_clock.nowUs();
  }
  // The back end is set for the whole program, so it is taken out here to keep it from reaching
  // the next test.
  void TearDown() override { dsound::setBackend(nullptr); }
  // Moves the clock to k periods after the start and waits for the mixer to reach that time. An
  // ASSERT in a helper leaves only the helper, so the calling test goes on after a failure here.
  void mixThrough(uint64_t k) {
    // Multiplying before dividing, in 64 bits, loses less than one microsecond. If a period had
    // 441 frames, k = 2 would give 2 * 441 * 1000000 / 44100 = 20000 microseconds.
    m_clock.setUs(m_t0 + k * uint64_t(dsound::kPeriodFrames) * 1'000'000u / 44100u);
    ASSERT_TRUE(m_backend->waitCaughtUp());
  }
  // Hands the sound bank a malloc block of its own. The helper does not free the block after the
  // hand-over, and the caller's vector stays independent of it.
  static void setSound(CSoundBankx& s, const std::vector<BYTE>& bytes, WAVEFORMATEX wfx) {
    char* block = static_cast<char*>(std::malloc(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    ASSERT_EQ(s.setNewSndData(block, uint32_t(bytes.size()), wfx), 1);
  }

  // The clock must be declared before the scoped clock that refers to it. Members are destroyed in
  // reverse order, so the back end goes first, then the scope, then the clock.
  afx::VirtualClock m_clock;
  afx::ScopedClock m_scoped{m_clock};
  std::shared_ptr<dsound::MemoryBackend> m_backend;
  uint64_t m_t0 = 0;
};

TEST_F(SoundDeckTest, EnumerationPutsThePrimaryDriverFirstAsTheDefault) {
  CEnumerateDirectSndDevice e;
  // The caller owns the returned list, hence the unique_ptr.
  std::unique_ptr<CDSndDeviceInfoqv> info(e.getDSndDeviceInfo());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->m_deviceNumber, 2);
  EXPECT_EQ(info->m_defaultIndex, 0);
  EXPECT_EQ(info->m_description[0], CString("Primary Sound Driver"));
  EXPECT_EQ(info->m_guid[0], GUID_NULL);
  EXPECT_EQ(info->m_description[1], CString("Card A"));
  EXPECT_EQ(info->m_module[1], CString("mod-a"));
  // Index 2 is one past the two listed entries, and its description is a single space, not an
  // empty string.
  EXPECT_EQ(info->m_description[2], CString(" "));
  EXPECT_EQ(e.getDSndDeviceNumber(), 2);
  EXPECT_EQ(e.getDSndDeviceCaptureNumber(), 2);

  CDirectSndDeviceqv dev;
  ASSERT_EQ(dev.createDSndObject(&info->m_guid[1]), 1);
  EXPECT_TRUE(dev.getDirectSnd());
  GUID unknown = info->m_guid[1];
  // Flipping one bit gives a GUID that no listed device has. The failed creation must also drop
  // the object opened just before, so getDirectSnd() turns null and does not keep Card A open.
  unknown.Data1 ^= 0x10;
  EXPECT_EQ(dev.createDSndObject(&unknown), 0);
  EXPECT_EQ(dev.getDirectSnd(), nullptr);
  EXPECT_EQ(dev.traceHR(), 0);
}

// The chosen entry of the device list: the primary driver by its name (any case) opens the
// default device; other entries open their GUID; an entry outside the list opens nothing.
class ChoosingDevice : public CDirectSndDeviceqv {
 public:
  using CDirectSndDevice::createSelectedDevice;
};

TEST_F(SoundDeckTest, DeviceChoiceOpensThePrimaryDriverByNameAndOthersByGuid) {
  MessageBoxRecorder boxes;
  ChoosingDevice dev;
  ASSERT_TRUE(dev.enumerateDirectSndDeviceInfo());
  CDSndDeviceInfoqv* info = dev.getDeviceInfo();
  ASSERT_EQ(info->m_deviceNumber, 2);
  ASSERT_EQ(dev.createSelectedDevice(1), 1);
  EXPECT_TRUE(dev.getDirectSnd());
  // A stale GUID under the primary driver's name still opens the default device.
  info->m_description[1] = "PRIMARY sound driver";
  info->m_guid[1].Data1 ^= 0x55;
  ASSERT_EQ(dev.createSelectedDevice(1), 1);
  // Entry 1 is opened by its GUID again once its name is no longer the primary driver's. The GUID
  // still has the bits flipped above, so the value ignored a moment ago now makes the call fail.
  info->m_description[1] = "Card A";
  EXPECT_EQ(dev.createSelectedDevice(1), 0);
  EXPECT_EQ(boxes.last(), CString("Create Direct sound Object err"));
  EXPECT_EQ(dev.getDirectSnd(), nullptr);
  boxes.clear();
  // With two entries the valid indexes are 0 and 1. One past the end and a negative index are both
  // refused, with one message each, which makes the count of 2.
  EXPECT_EQ(dev.createSelectedDevice(2), 0);
  EXPECT_EQ(dev.createSelectedDevice(-1), 0);
  EXPECT_EQ(boxes.count(), 2u);
  // This back end lists no outputs. The fixture still holds the first one in m_backend.
  dsound::setBackend(std::make_shared<dsound::MemoryBackend>(dsound::MemoryBackend::Options{{}, {}, true}));
  CDirectSndDeviceqv none;
  boxes.clear();
  EXPECT_TRUE(none.enumerateDirectSndDeviceInfo());  // the primary driver is always listed
}

TEST_F(SoundDeckTest, FormatChecks) {
  EXPECT_EQ(CDirectSndBasicqv::isSupportWfx(pcm(2, 44100, 16)), 1);
  EXPECT_EQ(CDirectSndBasicqv::isSupportWfx(pcm(1, 11025, 8)), 1);
  // Every derived field is consistent here (block align 3 * 8 / 8 = 3), so the channel count
  // itself has to be the reason for the refusal.
  WAVEFORMATEX three = pcm(3, 22050, 8);  // block align 3 but 3 channels
  EXPECT_EQ(CDirectSndBasicqv::isSupportWfx(three), 0);
  // These two differ from the accepted stereo format only in their rate, so they show that the
  // rate alone is enough for a refusal.
  EXPECT_EQ(CDirectSndBasicqv::isSupportWfx(pcm(2, 8000, 16)), 0);
  EXPECT_EQ(CDirectSndBasicqv::isSupportWfx(pcm(2, 48000, 16)), 0);
  WAVEFORMATEX extra = pcm(2, 44100, 16);
  // A non-zero cbSize is enough both to make the format unsupported and to make it differ from an
  // otherwise equal one.
  extra.cbSize = 2;
  EXPECT_EQ(CDirectSndBasicqv::isSupportWfx(extra), 0);
  EXPECT_EQ(CDirectSndBasicqv::isSoundFormatSame(pcm(2, 44100, 16), pcm(2, 44100, 16)), 1);
  EXPECT_EQ(CDirectSndBasicqv::isSoundFormatSame(pcm(2, 44100, 16), extra), 0);
}

// Setting the format needs a device, then a primary buffer, then at least the priority level. The
// test meets one condition at a time, and the message of each refusal shows which condition was
// missing.
TEST_F(SoundDeckTest, PrimaryFormatNeedsPriorityAndAcceptsOutOfRangeFormatsWithAMessage) {
  MessageBoxRecorder boxes;
  CDirectSndDeviceqv dev;
  EXPECT_EQ(dev.setDSndPrimaryWfx(pcm(2, 22050, 16)), 0);
  EXPECT_EQ(boxes.last(), CString("Direct sound is not initialized"));
  ASSERT_EQ(dev.createDSndObject(nullptr), 1);
  EXPECT_EQ(dev.setDSndPrimaryWfx(pcm(2, 22050, 16)), 0);
  EXPECT_EQ(boxes.last(), CString("Primary sound buffer is not initialized"));
  ASSERT_EQ(dev.createDSndBuff1Primary(), 1);
  // Level 1 refuses even the format already in use.
  WAVEFORMATEX now{};
  // Reading the current format first means that the refusal below cannot come from the format,
  // only from the level.
  ASSERT_EQ(dev.getDSndBuffer1PrimaryWfx(&now), 1);
  EXPECT_EQ(dev.setDSndPrimaryWfx(now), 0);
  EXPECT_EQ(boxes.last(),
            CString("To change primary sound buffer formate, direct sound cooperative level at least priority"));
  ASSERT_EQ(dev.setDSndCooperatLevelStd(window(), DSSCL_PRIORITY), 1);
  EXPECT_EQ(dev.getCooperativeLevel(), DSSCL_PRIORITY);
  boxes.clear();
  // isSupportWfx() refuses 48000, yet here the message is only a warning: the call returns 1, and
  // the new rate reaches both the back end and the device's own record.
  ASSERT_EQ(dev.setDSndPrimaryWfx(pcm(2, 48000, 16)), 1);
  EXPECT_EQ(boxes.last(), CString("Sound data format is out of control range"));
  EXPECT_EQ(m_backend->outputFormat().rate, 48000u);
  EXPECT_EQ(dev.getPrimaryWfx().nSamplesPerSec, 48000u);
  // A failed level falls back to normal.
  EXPECT_EQ(dev.setDSndCooperatLevelStd(window(), 9), 0);
  EXPECT_EQ(boxes.last(), CString("Set direct sound cooperative level error"));
  EXPECT_EQ(dev.getCooperativeLevel(), DSSCL_NORMAL);
}

TEST_F(SoundDeckTest, CapabilitiesAndSpeakers) {
  CDirectSndDeviceqv dev;
  EXPECT_EQ(dev.get2ndChannels(), 0);
  // Before a device exists, queries and speaker settings return 0 and do not fail in any other
  // way.
  EXPECT_EQ(dev.setHeadPhone(), 0);
  ASSERT_EQ(dev.createDSndObject(nullptr), 1);
  EXPECT_EQ(dev.get2ndChannels(), 2);
  EXPECT_EQ(dev.get2ndSampleBits(), 8);  // both supported: 8 is tested first
  DWORD lo = 0, hi = 0;
  ASSERT_EQ(dev.getDSnd2ndBufSmpRat(lo, hi), 1);
  EXPECT_EQ(lo, 100u);
  EXPECT_EQ(hi, 200000u);
  EXPECT_EQ(dev.getTotalHwMemBytes(), 0u);
  // The low word is the speaker type and the high word the angle between the speakers: type 4 is
  // stereo and 0x14 is 20 degrees, which isStereoWide() recognises.
  EXPECT_EQ(dev.getSpeakerConfig(), 0x00140004u);
  EXPECT_EQ(dev.isStereoWide(), 1);
  EXPECT_EQ(dev.isHeadPhone(), 0);
  // Pairs each setter with its query and the value it must store. Stereo wide is left out because
  // the check above covers it as the starting state.
  struct Case {
    int (CDirectSndDevice3Speak::*set)();
    int (CDirectSndDevice3Speak::*is)();
    DWORD value;
  } cases[] = {
      {&CDirectSndDevice3Speak::setHeadPhone, &CDirectSndDevice3Speak::isHeadPhone, 1},
      {&CDirectSndDevice3Speak::setMonoSpeaker, &CDirectSndDevice3Speak::isMonoSpeaker, 2},
      {&CDirectSndDevice3Speak::setQuadPhone, &CDirectSndDevice3Speak::isQuadPhone, 3},
      {&CDirectSndDevice3Speak::setSurroundPhone, &CDirectSndDevice3Speak::isSurroundPhone, 5},
      {&CDirectSndDevice3Speak::setStereoMin, &CDirectSndDevice3Speak::isStereoMin, 0x00050004},
      {&CDirectSndDevice3Speak::setStereoNarrow, &CDirectSndDevice3Speak::isStereoNarrow, 0x000A0004},
      {&CDirectSndDevice3Speak::setStereMax, &CDirectSndDevice3Speak::isStereMax, 0x00B40004},
  };
  for (const Case& c : cases) {
    // The inner parentheses are required, because a call binds tighter than the .* operator.
    EXPECT_EQ((dev.*c.set)(), 1) << c.value;
    EXPECT_EQ((dev.*c.is)(), 1) << c.value;
    EXPECT_EQ(dev.getStoredSpeakerConfig(), c.value);
  }
}

TEST_F(SoundDeckTest, StimulusInitialisationAndRelease) {
  CDirectSndDeviceqv dev;
  WAVEFORMATEX wfx = pcm(2, 44100, 16);
  // One call opens the device, sets the level and format, and also selects headphones, although no
  // speaker setting is passed in.
  ASSERT_EQ(dev.initDSndStimX(window(), &wfx, DSSCL_PRIORITY), 1);
  EXPECT_EQ(dev.getStoredSpeakerConfig(), DWORD(DSSPEAKER_HEADPHONE));
  EXPECT_EQ(dev.getSndDeviceHwnd(), window());
  CDirectSndDeviceqv other;
  // The release acts only when it is given the device's own address. It returns 0 in both cases,
  // so the test has to look at getDirectSnd() to tell whether anything was released.
  EXPECT_EQ(dev.releaseDSndqv(&other), 0);
  EXPECT_TRUE(dev.getDirectSnd());
  EXPECT_EQ(dev.releaseDSndqv(&dev), 0);
  EXPECT_EQ(dev.getDirectSnd(), nullptr);
  EXPECT_EQ(dev.getPrimaryBuffer(), nullptr);
  EXPECT_EQ(m_backend->openStreams(), 0);
}

TEST_F(SoundDeckTest, ListenerIsMadeOnAThreeDPrimaryBufferAndCommitsDeferredSettings) {
  MessageBoxRecorder boxes;
  CDirectSndDeviceqv dev;
  EXPECT_EQ(dev.getDS3DListenerPara(), 0);
  EXPECT_EQ(boxes.last(), CString("Please initialize Direct3DSndListener first!"));
  ASSERT_EQ(dev.createDSndObject(nullptr), 1);
  // Passing true makes the listener, and the calls with false below fetch the one made here. The
  // device's getPrimaryBuffer() stays null throughout.
  ASSERT_TRUE(dev.getDirectSnd3DListener(true));
  EXPECT_EQ(dev.getPrimaryBuffer(), nullptr);
  ASSERT_EQ(dev.getDS3DListenerPara(), 1);
  EXPECT_EQ(dev.getListenerParam().flRolloffFactor, 1.0f);
  dev.getListenerParam().flRolloffFactor = 2.0f;
  // The changed value takes two steps to arrive: this call hands 2.0 over as a deferred setting,
  // so the listener still reports 1.0 until the commit below.
  ASSERT_EQ(dev.setCommitDS3DListenerParam(), 1);
  float r = 0;
  dev.getDirectSnd3DListener(false)->GetRolloffFactor(&r);
  EXPECT_EQ(r, 1.0f);  // deferred
  ASSERT_EQ(dev.commitDS3DListenerDeferredSettings(), 1);
  dev.getDirectSnd3DListener(false)->GetRolloffFactor(&r);
  EXPECT_EQ(r, 2.0f);
}

// The device archive: tag, version, the two formats in field-name order, seventeen values.
Bytes deviceBytes() {
  Bytes b;
  b.str("DSNDQVSTIM").i32(20030309);
  // Field-name order means cbSize, nAvgBytesPerSec, nBlockAlign, nChannels, nSamplesPerSec,
  // wBitsPerSample and wFormatTag, which is not the order in the structure. Each format takes 18
  // bytes.
  b.u16(0).u32(176400).u16(4).u16(2).u32(44100).u16(16).u16(1);  // primary format
  b.u16(0).u32(0).u16(0).u16(0).u32(0).u16(0).u16(0);            // second format
  // The first ten of the seventeen values. Apart from the first, each one equals its position, so
  // a value read into the wrong field shows up: the free static buffer size is the seventh and
  // must read 7.
  b.u32(0xF1F).u32(2).u32(3).u32(4).u32(5).u32(6).u32(7).u32(8).u32(9).u32(10);
  b.u32(2);                                          // cooperative level
  b.u32(0).u32(0).u32(0).u32(0).u32(0);              // values 1, 4, 3, 5, 2
  b.u32(0x00140004);                                 // speakers
  return b;
}

TEST_F(SoundDeckTest, ArchiveLoadsKeptBytesAndStoresThemBack) {
  CDirectSndDeviceqv dev;
  const std::vector<BYTE> kept = deviceBytes().b;
  ASSERT_EQ(testsupport::loadWith(kept, [&](CArchive& ar) { return dev.serialize(ar); }), 1);
  EXPECT_EQ(dev.getPrimaryWfx().nSamplesPerSec, 44100u);
  EXPECT_EQ(dev.getPrimaryWfx().nBlockAlign, 4);
  EXPECT_EQ(dev.getCooperativeLevel(), 2u);
  EXPECT_EQ(dev.getStoredSpeakerConfig(), 0x00140004u);
  EXPECT_EQ(dev.getFreeHwMixingStaticBufferSize(), 7u);
  EXPECT_EQ(dev.getDirectSnd(), nullptr);  // loading does not touch the device
  // The same serialize() works in both directions. Comparing whole byte vectors also covers the
  // fields that the checks above do not read.
  const std::vector<BYTE> stored = testsupport::storeWith([&](CArchive& ar) { return dev.serialize(ar); });
  EXPECT_EQ(stored, kept);
}

TEST_F(SoundDeckTest, ArchiveRefusesOtherTagsVersionsAndEveryTruncation) {
  MessageBoxRecorder boxes;
  const std::vector<BYTE> kept = deviceBytes().b;
  CDirectSndDeviceqv fresh;
  // What an untouched device stores. The truncation loop compares against it to prove that a
  // failed load changed nothing.
  const std::vector<BYTE> before = testsupport::storeWith([&](CArchive& ar) { return fresh.serialize(ar); });
  Bytes otherVersion;
  otherVersion.str("DSNDQVSTIM").i32(20030310).append(std::vector<BYTE>(kept.begin() + 27, kept.end()));
  Bytes otherTag;
  otherTag.str("DSNDQVSTIX").append(std::vector<BYTE>(kept.begin() + 23, kept.end()));
  for (const Bytes* b : {&otherVersion, &otherTag}) {
    CDirectSndDeviceqv dev;
    boxes.clear();
    EXPECT_EQ(testsupport::loadWith(b->b, [&](CArchive& ar) { return dev.serialize(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString("CDirectSndDeviceqv:: wrong file format!"));
  }
  // Cuts the archive at every length from 0 up to one byte short of complete. The full length is
  // left out because it loads.
  for (size_t n = 0; n < kept.size(); ++n) {
    CDirectSndDeviceqv dev;
    boxes.clear();
    const std::vector<BYTE> cut(kept.begin(), kept.begin() + n);
    EXPECT_EQ(testsupport::loadWith(cut, [&](CArchive& ar) { return dev.serialize(ar); }), 0) << n;
    EXPECT_EQ(boxes.last(), CString("CDirectSndDeviceqv:: wrong file format!")) << n;
    // Even when only the last byte is missing and nearly all values could be read, the device must
    // still store its initial state. A load therefore takes effect completely or not at all.
    EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return dev.serialize(ar); }), before) << n;
  }
}

TEST_F(SoundDeckTest, AShortSoundIsLoadedIntoAFourByteBufferPaddedWithSilence) {
  MessageBoxRecorder boxes;
  CDirectSndDeviceqv dev;
  ASSERT_EQ(dev.createDSndObject(nullptr), 1);
  struct Case {
    WORD bits;
    BYTE silence;
  } cases[] = {{8, 0x80}, {16, 0x00}};
  for (const Case& c : cases) {
    CSoundBankx sound;
    setSound(sound, {0x11, 0x22}, pcm(1, 44100, c.bits));
    CDirectSnd2DBuffqv buf;
    boxes.clear();
    // DirectSound buffers have at least 4 bytes, so the 2 bytes of sound are enlarged with a
    // message, and the call still succeeds.
    ASSERT_EQ(buf.setSndData2DSndBuf2ndStd(&sound, &dev), 1);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("The set play buffer is too small")});
    EXPECT_EQ(buf.getBufferDesc().dwBufferBytes, 4u);
    EXPECT_EQ(buf.getBufferDesc().dwFlags, DWORD(DSBCAPS_CTRLPAN));
    void* p1 = nullptr;
    DWORD n1 = 0;
    // The lock starts at 0 and covers the whole buffer, so it cannot wrap round, and no second
    // pointer is needed.
    ASSERT_EQ(buf.getSecondaryBuffer()->Lock(0, 4, &p1, &n1, nullptr, nullptr, 0), DS_OK);
    const BYTE* p = static_cast<const BYTE*>(p1);
    EXPECT_EQ(std::vector<BYTE>(p, p + 4), (std::vector<BYTE>{0x11, 0x22, c.silence, c.silence}));
    buf.getSecondaryBuffer()->Unlock(p1, n1, nullptr, 0);
  }
}

TEST_F(SoundDeckTest, LoadingFailuresSayWhy) {
  MessageBoxRecorder boxes;
  CDirectSndDeviceqv dev;
  ASSERT_EQ(dev.createDSndObject(nullptr), 1);
  CDirectSnd2DBuffqv buf;
  CSoundBankx empty;
  // Both arguments are unusable here. The message names the device, which shows that the device is
  // checked before the sound.
  EXPECT_EQ(buf.setSndData2DSndBuf2ndStd(&empty, nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("Set direct sound object as Null in creating sound buffer"));
  EXPECT_EQ(buf.getDevice(), nullptr);
  EXPECT_EQ(buf.setSndData2DSndBuf2ndStd(&empty, &dev), 0);
  EXPECT_EQ(boxes.last(), CString("No sound data for play"));
  EXPECT_EQ(buf.setSndData2DSndBuf2ndStd(nullptr, &dev), 0);
  EXPECT_EQ(boxes.last(), CString("No sound data for play"));
  // Without a buffer the playing and panning calls return 0 silently. Clearing the earlier
  // messages lets the count below prove that.
  boxes.clear();
  EXPECT_EQ(buf.sendAudioStim(), 0);
  EXPECT_EQ(buf.sendAudioStimLoop(), 0);
  EXPECT_EQ(buf.stopAudioStim(), 0);
  EXPECT_EQ(buf.panCenter(), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SoundDeckTest, StimulusPlaysOnceOrLoopsWithItsPanAndReloadReplacesTheBuffer) {
  CDirectSndDeviceqv dev;
  ASSERT_EQ(dev.createDSndObject(nullptr), 1);
  // Lets the back end settle before the sound starts, so that the sound begins exactly at the
  // second period of the output.
  ASSERT_TRUE(m_backend->waitCaughtUp());
  const uint32_t P = dsound::kPeriodFrames;
  // One period of 16-bit stereo, at 4 bytes a frame.
  std::vector<BYTE> bytes(P * 4);
  for (size_t i = 0; i < bytes.size(); i += 2) {
    // Each sample holds 1000 plus its byte offset, so left and right can be told apart: frame 0 is
    // 1000 and 1002, frame 1 is 1004 and 1006.
    const int16_t v = int16_t(1000 + i);
    std::memcpy(&bytes[i], &v, 2);
  }
  CSoundBankx sound;
  setSound(sound, bytes, pcm(2, 44100, 16));
  CDirectSnd2DBuffqv buf;
  ASSERT_EQ(buf.setSndData2DSndBuf2ndStd(&sound, &dev), 1);
  IDirectSoundBuffer8* first = buf.getSecondaryBuffer();
  ASSERT_EQ(buf.panMuteLeft(), 1);
  ASSERT_EQ(buf.sendAudioStim(), 1);
  mixThrough(2);
  std::vector<int16_t> out = m_backend->output();
  // Periods 0, 1 and 2 must be there, with two samples a frame: silence, the sound, and the
  // silence after it.
  ASSERT_GE(out.size(), size_t(3 * P * 2));
  for (uint32_t f = 0; f < P; ++f) {
    int16_t right;
    // The right sample lies 2 bytes into its 4-byte frame: for f = 3 that is byte 14 with the
    // value 1014. The muted left side must be exactly 0.
    std::memcpy(&right, &bytes[4 * f + 2], 2);
    ASSERT_EQ(out[2 * (P + f)], 0) << f;
    ASSERT_EQ(out[2 * (P + f) + 1], right) << f;
  }
  EXPECT_EQ(out[2 * 2 * P + 1], 0);  // played once
  ASSERT_EQ(buf.panCenter(), 1);
  ASSERT_EQ(buf.sendAudioStimLoop(), 1);
  // The sound is one period long, so it would have ended by now if it were not looping.
  mixThrough(5);
  DWORD status = 0;
  buf.getSecondaryBuffer()->GetStatus(&status);
  EXPECT_EQ(status, DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
  ASSERT_EQ(buf.stopAudioStim(), 1);
  buf.getSecondaryBuffer()->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  // Reloading with the same device lets go of the first buffer.
  ASSERT_EQ(first, buf.getSecondaryBuffer());
  // The count of 2 is the stimulus buffer's reference plus this one. The extra reference keeps the
  // old buffer alive through the reload, and the Release() below returns 0 only if the reload gave
  // up its own.
  EXPECT_EQ(first->AddRef(), 2u);
  ASSERT_EQ(buf.setSndData2DSndBuf2ndStd(&sound, &dev), 1);
  EXPECT_TRUE(buf.getSecondaryBuffer());
  EXPECT_EQ(first->Release(), 0u);
}

}  // namespace
