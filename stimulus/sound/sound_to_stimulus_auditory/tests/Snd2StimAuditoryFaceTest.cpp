// The auditory stimulus's sound: the objects it creates, play time, conversion to the playback
// format and to mono, files, the clipboard's sound, deep copies and the "SNDSTIMPARMQV" archive
// against hand-built bytes, with every truncation and systematic damage of them.
#include "stimulus/sound/sound_to_stimulus_auditory/Snd2StimAuditoryFace.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "stimulus/sound/sound_data_read_write/SndDataFaceWriteRead.h"
#include "stimulus/sound/sound_editor/SndDataClip.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using testsupport::Bytes;
using testsupport::MessageBoxRecorder;

namespace {

// Block alignment and byte rate are derived from the three arguments, so a format built here
// agrees with itself: 2 channels, 44100 samples and 16 bits give a block of 4 bytes and 176400
// bytes per second. cbSize stays 0 from the empty braces.
WAVEFORMATEX pcm(WORD ch, DWORD rate, WORD bits) {
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.nChannels = ch;
  w.nSamplesPerSec = rate;
  w.nBlockAlign = static_cast<WORD>(ch * bits / 8);
  w.nAvgBytesPerSec = rate * w.nBlockAlign;
  w.wBitsPerSample = bits;
  return w;
}

// The format goes in before the bytes. A failed ASSERT returns from this helper alone, so the
// calling test carries on after it. The const_cast only satisfies the parameter type: callers pass
// the constant kSamples too, so the bytes must not be written through this pointer.
void setBytes(CSoundBankx& s, const std::vector<BYTE>& bytes, WAVEFORMATEX wfx) {
  s.setWaveFormatex(wfx);
  ASSERT_EQ(s.setWaveData(reinterpret_cast<char*>(const_cast<BYTE*>(bytes.data())),
                          static_cast<uint32_t>(bytes.size()), 1),
            1);
}

// Null gives an empty vector whatever the size says, so a missing sound compares as no bytes.
std::vector<BYTE> bytesOf(const char* p, DWORD size) {
  return p ? std::vector<BYTE>(p, p + size) : std::vector<BYTE>();
}

// Reads the bytes as 16-bit values through memcpy, which needs no alignment of the sample buffer.
// An odd last byte is dropped by the division. The empty case skips the copy because getSndData()
// is null then.
std::vector<int16_t> samples16(const CSnd2StimAuditoryFaceqv& f) {
  std::vector<int16_t> v(f.getSndDataSize() / 2);
  if (!v.empty()) std::memcpy(v.data(), f.getSndData(), v.size() * 2);
  return v;
}

// Beginning with -1, which is neither of serialize's answers 0 and 1, makes a callback that never
// ran show up as a failure. EXPECT is used since an ASSERT cannot return from a function that has
// a value to give back.
std::vector<BYTE> store(CSnd2StimAuditoryFaceqv& f, int expected = 1) {
  int result = -1;
  auto bytes = testsupport::storeWith([&](CArchive& ar) { return f.serialize(ar); }, &result);
  EXPECT_EQ(result, expected);
  return bytes;
}

// The result is handed back unchecked, because the refusal tests want 0 here and the golden test
// wants 1.
int load(CSnd2StimAuditoryFaceqv& f, const std::vector<BYTE>& bytes) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return f.serialize(ar); });
}

// Appends the four bytes of the float as they lie in memory, with no conversion to text or
// integer.
Bytes& f32(Bytes& b, float v) { return b.raw(&v, 4); }

// The "SOUNDBANKX" record of a sound with these samples and the view settings of a new sound.
Bytes soundBankRecord(const WAVEFORMATEX& w, const std::vector<BYTE>& samples) {
  // The record is built by hand and not with the class's own writer, so a change in the stored
  // layout cannot slip through on both sides at once. The format's members are written one by one
  // in an order that is not the order of the WAVEFORMATEX structure; copying the structure whole
  // would give other bytes.
  Bytes b;
  b.str("SOUNDBANKX").i32(20060202);
  b.u16(w.cbSize).u32(w.nAvgBytesPerSec).u16(w.nBlockAlign).u16(w.nChannels).u32(w.nSamplesPerSec);
  b.u16(w.wBitsPerSample).u16(w.wFormatTag);
  // The length is in bytes, not in samples or frames: kSamples writes 8 here.
  b.u32(static_cast<uint32_t>(samples.size())).u32(1).append(samples);
  b.i32(128).i32(256).i32(128).i32(256);
  b.u32(1).u32(0x0000FF).u32(0).i32(1).i32(0);  // left pen: solid, width 1
  b.u32(1).u32(0xFF0000).u32(0).i32(1).i32(0);  // right pen
  b.i32(40).i32(40);
  f32(b, 0.001f);
  f32(b, 0.1f);
  b.i32(0).u32(0x0000FF);
  return b;
}

// The pairs are little-endian, so 0xF0 0xFF is 0xFFF0, which is -16. With 2 channels of 16 bits
// the eight bytes make two frames of 4 bytes.
const std::vector<BYTE> kSamples = {0x10, 0x00, 0xF0, 0xFF, 0x00, 0x80, 0xFF, 0x7F};  // 16, -16, -32768, 32767

// The number after the version tells whether a sound record follows: 1 here, 0 for an item without
// a sound, and another value such as 2 is refused.
Bytes facadeArchive(const Bytes& sound) { return Bytes().str("SNDSTIMPARMQV").i32(20140908).i32(1).append(sound); }

}  // namespace

TEST(Snd2StimAuditoryFace, ObjectsAndAccessors) {
  CSnd2StimAuditoryFaceqv f;
  // Asking with 0 must not create anything, so a fresh object still answers null.
  EXPECT_EQ(f.getSoundBank(0), nullptr);
  EXPECT_EQ(f.getSndData(), nullptr);
  EXPECT_EQ(f.getSndDataSize(), 0u);
  EXPECT_EQ(f.getWfx().nChannels, 0);
  EXPECT_EQ(f.getPlayTime(), 0.0f);
  EXPECT_EQ(f.resetDSndRecord(), 0);
  EXPECT_EQ(f.setSoundBank(nullptr), 0);
  CSoundBankx* made = f.getSoundBank(1);
  ASSERT_NE(made, nullptr);
  // The second request finds the sound made by the first and returns the same pointer, not a new
  // one.
  EXPECT_EQ(f.getSoundBank(1), made);
  EXPECT_EQ(f.getWfx().nChannels, 0);  // no samples: all zero

  CSoundBankx source;
  // 88200 bytes at 176400 bytes per second last exactly 0.5 seconds, a value a float holds without
  // rounding, so the play time can be compared with EXPECT_EQ.
  std::vector<BYTE> bytes(88200, 7);
  setBytes(source, bytes, pcm(2, 44100, 16));
  ASSERT_EQ(f.setSoundBank(&source), 1);
  EXPECT_NE(f.getSndData(), source.getDataPointer());  // a copy
  EXPECT_EQ(bytesOf(f.getSndData(), f.getSndDataSize()), bytes);
  EXPECT_EQ(f.getWfx().nAvgBytesPerSec, 176400u);
  EXPECT_EQ(f.getPlayTime(), 0.5f);
  // The same call gave 0 above, when there was no sound object. Now it succeeds and the samples
  // are gone, which also brings the play time back to 0.
  EXPECT_EQ(f.resetDSndRecord(), 1);
  EXPECT_EQ(f.getSndData(), nullptr);
  EXPECT_EQ(f.getPlayTime(), 0.0f);
  EXPECT_EQ(f.cleanClass(), 1);
  // Cleaning removes the sound object itself, not just its samples; checkInitClass then makes a
  // new one.
  EXPECT_EQ(f.getSoundBank(0), nullptr);
  EXPECT_EQ(f.checkInitClass(), 1);
  EXPECT_NE(f.getSoundBank(0), nullptr);
}

TEST(Snd2StimAuditoryFace, ToTheDefaultPlaybackFormat) {
  MessageBoxRecorder boxes;
  CSnd2StimAuditoryFaceqv f;
  EXPECT_EQ(f._toDefaultWfx2c16b4k(), 0);  // no samples
  // 8-bit mono at 22050 Hz: channels, then bits, then rate. The rate step interpolates the
  // 16-bit samples (an 8-bit interpolation would give 3840 for the midpoint).
  CSoundBankx source;
  // 8-bit PCM is unsigned with silence at 128, so these two samples stand for 10 and 21 above
  // silence.
  setBytes(source, {128 + 10, 128 + 21}, pcm(1, 22050, 8));
  f.setSoundBank(&source);
  EXPECT_EQ(f._toDefaultWfx2c16b4k(), 1);
  const WAVEFORMATEX w = f.getWfx();
  EXPECT_EQ(w.nChannels, 2);
  EXPECT_EQ(w.wBitsPerSample, 16);
  EXPECT_EQ(w.nSamplesPerSec, 44100u);
  EXPECT_EQ(w.nBlockAlign, 4);
  EXPECT_EQ(w.nAvgBytesPerSec, 176400u);
  // Widening to 16 bits gives 10 * 256 = 2560 and 21 * 256 = 5376. Doubling the rate puts their
  // midpoint, (2560 + 5376) / 2 = 3968, between them and repeats the last value, which has no
  // successor. Each value appears twice, once per channel.
  EXPECT_EQ(samples16(f), (std::vector<int16_t>{2560, 2560, 3968, 3968, 5376, 5376, 5376, 5376}));
  // Already in the playback format: nothing changes and nothing is said.
  const std::vector<int16_t> before = samples16(f);
  EXPECT_EQ(f._toDefaultWfx2c16b4k(), 1);
  EXPECT_EQ(samples16(f), before);
  // The recorder has been there since the start, so the refusal without samples was silent as
  // well.
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(Snd2StimAuditoryFace, StereoToMono) {
  MessageBoxRecorder boxes;
  CSnd2StimAuditoryFaceqv f;
  EXPECT_EQ(f.changeStereo2Mono(), 0);  // no sound object
  f.getSoundBank(1);
  // A missing sound object is a failure, but an existing one without samples counts as done, since
  // there is nothing to mix.
  EXPECT_EQ(f.changeStereo2Mono(), 1);  // no samples
  CSoundBankx mono;
  setBytes(mono, {1, 2, 3, 4}, pcm(1, 8000, 8));
  f.setSoundBank(&mono);
  EXPECT_EQ(f.changeStereo2Mono(), 1);
  EXPECT_EQ(bytesOf(f.getSndData(), f.getSndDataSize()), (std::vector<BYTE>{1, 2, 3, 4}));
  CSoundBankx stereo;
  // Two frames of 4 bytes: 0x10 with 0x30, then 0x20 with 0x40. One 16-bit value per frame leaves
  // 4 bytes.
  setBytes(stereo, {0x10, 0, 0x30, 0, 0x20, 0, 0x40, 0}, pcm(2, 8000, 16));
  f.setSoundBank(&stereo);
  EXPECT_EQ(f.changeStereo2Mono(), 1);
  EXPECT_EQ(f.getWfx().nChannels, 1);
  EXPECT_EQ(f.getSndDataSize(), 4u);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(Snd2StimAuditoryFace, InformationDialog) {
  MessageBoxRecorder boxes;
  CSnd2StimAuditoryFaceqv f;
  EXPECT_EQ(f.showDataInfo(), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("No sound data!?")});
  // An empty sound object is enough for the dialog to open; samples are not required.
  f.getSoundBank(1);
  testsupport::DialogScript script;
  // The answer is queued before the call, because showDataInfo does not return until the dialog is
  // closed.
  script.then([](CDialog& d) { testsupport::clickButton(d, IDOK); });
  EXPECT_EQ(f.showDataInfo(), 1);
  EXPECT_EQ(script.runs(), 1);
}

TEST(Snd2StimAuditoryFace, FilesAndTheClipboardSound) {
  MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  CSoundBankx source;
  setBytes(source, kSamples, pcm(2, 22050, 16));
  CSndDataClipqvx clip;
  CSnd2StimAuditoryFaceqv f;
  // Two refusals with different causes: no clip object at all, and a clip object into which
  // nothing has been copied yet.
  EXPECT_EQ(f.saveClipData(nullptr, dir.file("none.wav")), 0);
  EXPECT_EQ(f.saveClipData(&clip, dir.file("none.wav")), 0);  // no clip
  ASSERT_EQ(clip.copyBlockSndData(&source, 0, 2), 1);
  ASSERT_EQ(f.saveClipData(&clip, dir.file("clip.wav")), 1);

  ASSERT_EQ(f.openSndFile(dir.file("clip.wav")), 1);
  EXPECT_EQ(bytesOf(f.getSndData(), f.getSndDataSize()), kSamples);
  EXPECT_EQ(f.getWfx().nChannels, 2);
  EXPECT_EQ(f.getWfx().nSamplesPerSec, 22050u);
  EXPECT_EQ(boxes.count(), 0u);

  // A name that is neither WAV nor AIFF, and a file that is not there: the sound stays.
  testsupport::writeFileBytes(dir.path() + "/clip.txt", testsupport::readFileBytes(dir.path() + "/clip.wav"));
  // clip.txt holds the bytes of a good WAV file, so its name alone causes the refusal.
  for (const char* name : {"clip.txt", "missing.wav"}) {
    SCOPED_TRACE(name);
    // Without this the second round could pass on the message left by the first.
    boxes.clear();
    EXPECT_EQ(f.openSndFile(dir.file(name)), 0);
    EXPECT_EQ(boxes.last(), CString("No data in file or format error"));
    EXPECT_EQ(bytesOf(f.getSndData(), f.getSndDataSize()), kSamples);
  }
}

TEST(Snd2StimAuditoryFace, CopiesAreDeep) {
  CSoundBankx source;
  setBytes(source, {1, 2, 3}, pcm(1, 8000, 8));
  CSnd2StimAuditoryFaceqv a;
  a.setSoundBank(&source);
  CSnd2StimAuditoryFaceqv b(a);
  ASSERT_NE(b.getSoundBank(0), nullptr);
  EXPECT_NE(b.getSoundBank(0), a.getSoundBank(0));
  // The write goes straight into a's buffer. b was copied before it and must keep 1, 2, 3, while c
  // is assigned after it and must see the 9.
  a.getSndData()[0] = 9;
  EXPECT_EQ(bytesOf(b.getSndData(), b.getSndDataSize()), (std::vector<BYTE>{1, 2, 3}));
  CSnd2StimAuditoryFaceqv c;
  c = a;
  EXPECT_EQ(bytesOf(c.getSndData(), c.getSndDataSize()), (std::vector<BYTE>{9, 2, 3}));
  // Self-assignment must not free the sound before copying from it.
  c = c;
  EXPECT_EQ(bytesOf(c.getSndData(), c.getSndDataSize()), (std::vector<BYTE>{9, 2, 3}));
  CSnd2StimAuditoryFaceqv empty;
  c = empty;  // a source without a sound: the copy has none either
  EXPECT_EQ(c.getSoundBank(0), nullptr);
}

TEST(Snd2StimAuditoryFaceArchive, GoldenBytes) {
  MessageBoxRecorder boxes;
  CSnd2StimAuditoryFaceqv none;
  const std::vector<BYTE> noSound = Bytes().str("SNDSTIMPARMQV").i32(20140908).i32(0).b;
  // A 4-byte string prefix, 13 characters of 2 bytes each, the version and the flag: 38 bytes.
  ASSERT_EQ(noSound.size(), 4u + 26 + 4 + 4);
  // FF FE FF is the mark CArchive puts before a Unicode string, followed by the length in
  // characters.
  EXPECT_EQ((std::vector<BYTE>(noSound.begin(), noSound.begin() + 4)), (std::vector<BYTE>{0xFF, 0xFE, 0xFF, 13}));
  EXPECT_EQ(store(none), noSound);

  CSoundBankx source;
  setBytes(source, kSamples, pcm(2, 22050, 16));
  CSnd2StimAuditoryFaceqv f;
  f.setSoundBank(&source);
  const std::vector<BYTE> golden = facadeArchive(soundBankRecord(pcm(2, 22050, 16), kSamples)).b;
  EXPECT_EQ(store(f), golden);

  CSnd2StimAuditoryFaceqv loaded;
  ASSERT_EQ(load(loaded, golden), 1);
  EXPECT_EQ(bytesOf(loaded.getSndData(), loaded.getSndDataSize()), kSamples);
  EXPECT_EQ(loaded.getSoundBank(0)->isWaveFormatexSame(pcm(2, 22050, 16)), 1);
  EXPECT_EQ(loaded.changeStereo2Mono(), 1);  // the helper objects exist again
  EXPECT_EQ(loaded.getWfx().nChannels, 1);
  // The object now holds a mono sound; loading over it has to replace format and samples entirely
  // for the bytes to match again.
  ASSERT_EQ(load(loaded, golden), 1);
  EXPECT_EQ(store(loaded), golden);

  // An archive without a sound leaves none.
  ASSERT_EQ(load(loaded, noSound), 1);
  EXPECT_EQ(loaded.getSoundBank(0), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(Snd2StimAuditoryFaceArchive, RefusedArchivesLeaveTheSound) {
  const WAVEFORMATEX good = pcm(2, 22050, 16);
  // Only these three members vary; the rates stay those of the good format. For 3 channels and for
  // 24 bits the alignment of 6 is the right one, so those cases are refused for the channel count
  // or the sample width and not for the alignment. In the last case one 16-bit channel needs 2
  // bytes, not 4.
  auto withFormat = [&](WORD channels, WORD bits, WORD align) {
    WAVEFORMATEX w = good;
    w.nChannels = channels;
    w.wBitsPerSample = bits;
    w.nBlockAlign = align;
    return facadeArchive(soundBankRecord(w, kSamples)).b;
  };
  struct Case {
    const char* name;
    std::vector<BYTE> archive;
    const char* message;
  } cases[] = {
      {"other tag", Bytes().str("SNDSTIMPARMQX").i32(20140908).i32(0).b, "CSnd2StimAuditoryFace09File: bad format!"},
      {"other version", Bytes().str("SNDSTIMPARMQV").i32(20140909).i32(0).b,
       "CSnd2StimAuditoryFace09File: bad format!"},
      {"flag 2", Bytes().str("SNDSTIMPARMQV").i32(20140908).i32(2).b, "CSnd2StimAuditoryFace09File: bad format!"},
      {"empty", {}, "CSnd2StimAuditoryFace09File: bad format!"},
      {"0 channels", withFormat(0, 16, 4), "CSoundBankx: bad format!"},
      {"3 channels", withFormat(3, 16, 6), "CSoundBankx: bad format!"},
      {"24 bits", withFormat(2, 24, 6), "CSoundBankx: bad format!"},
      {"align 0", withFormat(2, 16, 0), "CSoundBankx: bad format!"},
      {"align beside the frame", withFormat(1, 16, 4), "CSoundBankx: bad format!"},
  };
  CSoundBankx source;
  setBytes(source, {1, 2, 3, 4}, pcm(1, 8000, 8));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A recorder for each case, so the comparison below also proves that exactly one message was
    // shown. Its text tells which class refused: this one for tag, version and flag, CSoundBankx
    // for the format.
    MessageBoxRecorder boxes;
    CSnd2StimAuditoryFaceqv f;
    f.setSoundBank(&source);
    // The stored bytes serve as a picture of the object's state. The sound held differs from the
    // archive's in format and length, so a half-done load would show.
    const std::vector<BYTE> before = store(f);
    EXPECT_EQ(load(f, c.archive), 0);
    EXPECT_EQ(store(f), before);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.message)});
  }
}

TEST(Snd2StimAuditoryFaceArchive, TruncatedAtEveryByteLeavesTheSound) {
  const std::vector<BYTE> golden = facadeArchive(soundBankRecord(pcm(2, 22050, 16), kSamples)).b;
  MessageBoxRecorder boxes;
  CSoundBankx source;
  setBytes(source, {1, 2, 3, 4}, pcm(1, 8000, 8));
  CSnd2StimAuditoryFaceqv f;
  f.setSoundBank(&source);
  const std::vector<BYTE> before = store(f);
  // The full length is left out, as that archive loads. One object serves for every length, hence
  // the ASSERT below: once the sound has changed, the later comparisons would mean nothing.
  for (size_t n = 0; n < golden.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(load(f, Bytes(golden).cut(n).b), 0);
    ASSERT_EQ(store(f), before);
  }
}

// Every systematic damage of the archive either loads a sound the sound classes can handle or
// is refused with the object unchanged, with no allocation beyond what the archive could hold.
TEST(Snd2StimAuditoryFaceArchive, DamagedArchives) {
  const std::vector<BYTE> golden = facadeArchive(soundBankRecord(pcm(2, 22050, 16), kSamples)).b;
  MessageBoxRecorder boxes;
  CSoundBankx source;
  setBytes(source, {1, 2, 3, 4}, pcm(1, 8000, 8));
  const testsupport::SystematicMutants mutants(golden);
  testsupport::LargestAllocation largest;
  for (size_t i = 0; i < mutants.size(); ++i) {
    const testsupport::Mutant m = mutants[i];
    SCOPED_TRACE(m.what);
    // A new object for each mutant, since a damaged archive that still loads replaces the sound.
    CSnd2StimAuditoryFaceqv f;
    f.setSoundBank(&source);
    const std::vector<BYTE> before = store(f);
    if (load(f, m.bytes)) {
      const CSoundBankx* s = f.getSoundBank(0);
      // A mutant may also load without a sound, for example when its flag has become 0, so null is
      // accepted here.
      if (s && s->hasAudioWaveData()) {
        ASSERT_TRUE(isSupportedSoundFormat(s->getAudioWaveDataWfx()));
      }
    } else {
      ASSERT_EQ(store(f), before);
    }
  }
  // The stored length is a 32-bit number and a damaged one can claim nearly 4 GB. The limit holds
  // only if the length is checked against the archive before the buffer is made.
  EXPECT_LE(largest.bytes(), 64u * 1024);  // the archive's own buffer
}
