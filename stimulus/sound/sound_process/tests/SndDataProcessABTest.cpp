// Amplitude and DC processing in place: 16-bit tables with the limits, 8-bit samples taken about
// their zero line 128 (both against NumPy), the refusal of other sample sizes, and the DC dialog.
#include "stimulus/sound/sound_process/SndDataProcessAB.h"
#include "stimulus/sound/sound_process/DlgAmplitudeEdit.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/SoundConvertFixtures.inc"

using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;

namespace {

// The rate is fixed at 22050 for these tests; only channels and sample size vary. Mono 24-bit, for
// instance, gets a block of 3 bytes.
WAVEFORMATEX pcm(WORD ch, WORD bits) {
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.nChannels = ch;
  w.nSamplesPerSec = 22050;
  w.nBlockAlign = static_cast<WORD>(ch * bits / 8);
  w.nAvgBytesPerSec = 22050 * w.nBlockAlign;
  w.wBitsPerSample = bits;
  return w;
}

// The size counts bytes, so callers with 16-bit data pass twice the number of samples. As the
// buffer is at least one byte long, an empty sound still receives an allocated block.
void setRaw(CSoundBankx& s, const void* data, size_t size, WAVEFORMATEX wfx) {
  char* p = static_cast<char*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(p, data, size);
  s.setNewSndData(p, static_cast<uint32_t>(size), wfx);
}

// A trailing odd byte is left out of the result, so a sound of one byte reads as no samples; tests
// that care about it use bytes instead.
std::vector<int16_t> words(const CSoundBankx& s) {
  std::vector<int16_t> v(s.getDataSize() / 2);
  if (!v.empty()) std::memcpy(v.data(), s.getDataPointer(), v.size() * 2);
  return v;
}

std::vector<unsigned char> bytes(const CSoundBankx& s) {
  const char* p = s.getDataPointer();
  return p ? std::vector<unsigned char>(p, p + s.getDataSize()) : std::vector<unsigned char>();
}

// Taking the array by reference keeps its length in the type, so the whole table is copied and a
// result of the wrong length fails the comparison too.
template <size_t N>
std::vector<int16_t> V16(const int16_t (&a)[N]) {
  return std::vector<int16_t>(a, a + N);
}
template <size_t N>
std::vector<unsigned char> V8(const unsigned char (&a)[N]) {
  return std::vector<unsigned char>(a, a + N);
}

using Op = int (*)(CSndDataProcessAB&);
// These wrappers give operations with and without an amount the one signature that the tables
// need.
int dbl(CSndDataProcessAB& p) { return p.sndDataAmplitudeDouble(); }
int half(CSndDataProcessAB& p) { return p.sndDataAmplitudeHalf(); }
int up300(CSndDataProcessAB& p) { return p.sndDataDCup(300); }
int down300(CSndDataProcessAB& p) { return p.sndDataDCdown(300); }
// The 8-bit tests use 20 because an offset of 300 is wider than the whole byte range from 0 to
// 255.
int up20(CSndDataProcessAB& p) { return p.sndDataDCup(20); }
int down20(CSndDataProcessAB& p) { return p.sndDataDCdown(20); }
int inv(CSndDataProcessAB& p) { return p.sndDataInverse(); }
int rev(CSndDataProcessAB& p) { return p.sndDataReverse(); }

// The processor works on the sound bound in SetUp, so a test only has to reload that sound to
// start a new case.
class Process : public ::testing::Test {
 protected:
  void SetUp() override { proc.setSoundBank(&sound); }
  CSoundBankx sound;
  CSndDataProcessAB proc;
  MessageBoxRecorder boxes;
};

}  // namespace

TEST_F(Process, SixteenBitResultsAreLimited) {
  const std::vector<int16_t> in(std::begin(kProcess16In), std::end(kProcess16In));
  struct Case {
    const char* name;
    Op op;
    std::vector<int16_t> out;
  };
  const Case cases[] = {
      {"double", dbl, V16(kProcess16Double)},
      {"half", half, V16(kProcess16Half)},
      {"up", up300, V16(kProcess16Up300)},
      {"down", down300, V16(kProcess16Down300)},
      {"inverse", inv, V16(kProcess16Inverse)},
      {"reverse", rev, V16(kProcess16Reverse)},
  };
  for (const Case& c : cases) {
    // The operations overwrite the samples, so each case needs a fresh copy of the input;
    // otherwise it would work on the result of the one before.
    setRaw(sound, in.data(), in.size() * 2, pcm(2, 16));
    EXPECT_EQ(c.op(proc), 1) << c.name;
    EXPECT_EQ(words(sound), c.out) << c.name;
    EXPECT_EQ(sound.getAudioWaveDataWfx().nChannels, 2) << c.name;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

// Doubling the raw byte 138 would give 276, while doubling its distance from 128 gives 128 + 20 =
// 148. The tables fix the second reading.
TEST_F(Process, EightBitSamplesWorkAboutTheZeroLine) {
  // Bytes are unsigned with 128 as zero: silence stays silence under every operation.
  const std::vector<unsigned char> in(std::begin(kProcess8In), std::end(kProcess8In));
  struct Case {
    const char* name;
    Op op;
    std::vector<unsigned char> out;
  };
  const Case cases[] = {
      {"double", dbl, V8(kProcess8Double)},
      {"half", half, V8(kProcess8Half)},
      {"up", up20, V8(kProcess8Up20)},
      {"down", down20, V8(kProcess8Down20)},
      {"inverse", inv, V8(kProcess8Inverse)},
      {"reverse", rev, V8(kProcess8Reverse)},
  };
  for (const Case& c : cases) {
    setRaw(sound, in.data(), in.size(), pcm(1, 8));
    EXPECT_EQ(c.op(proc), 1) << c.name;
    EXPECT_EQ(bytes(sound), c.out) << c.name;
  }
}

TEST_F(Process, OtherSampleSizesAreRefusedTinySoundsLeftAlone) {
  const Op ops[] = {dbl, half, up20, down20, inv, rev};
  const unsigned char data[] = {1, 2, 3, 4, 5, 6};
  for (Op op : ops) {
    setRaw(sound, data, 6, pcm(1, 24));
    // The recorder is emptied in each round, so the single box counted below belongs to this
    // operation.
    boxes.clear();
    EXPECT_EQ(op(proc), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(std::string(boxes.last().toUtf8()), "Unsupported sound data format");
    EXPECT_EQ(bytes(sound), std::vector<unsigned char>(data, data + 6));

    // One byte holds 1 / 2 = 0 whole samples. That counts as success with nothing to do, unlike
    // the refused sample size above, and the stray byte must survive.
    setRaw(sound, data, 1, pcm(1, 16));  // less than one 16-bit sample
    EXPECT_EQ(op(proc), 1);
    EXPECT_EQ(bytes(sound), std::vector<unsigned char>{1});
    setRaw(sound, data, 0, pcm(1, 8));
    EXPECT_EQ(op(proc), 1);
    EXPECT_EQ(sound.getDataSize(), 0u);
  }
}

// Before a target sound is set every operation fails without touching anything, and the DC
// edit asks nothing.
TEST(ProcessWithoutSound, EveryOperationFailsQuietly) {
  MessageBoxRecorder boxes;
  // No step is scripted, and the run count of 0 below shows that the DC edit gives up before it
  // opens its dialog.
  DialogScript dialogs;
  CSndDataProcessAB proc;
  const Op ops[] = {dbl, half, up300, down300, inv, rev};
  for (Op op : ops) EXPECT_EQ(op(proc), 0);
  EXPECT_EQ(proc.sndDataDCedit(), 0);
  EXPECT_EQ(dialogs.runs(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  // A copy made before the sound was set has none either.
  CSoundBankx sound;
  const int16_t one[] = {100};
  setRaw(sound, one, 2, pcm(1, 16));
  // The copy takes over the unset state of this moment, and binding the original afterwards does
  // not reach it. The final 200 confirms that only one of the two calls doubled the 100; both
  // together would have made 400.
  CSndDataProcessAB copy(proc);
  proc.setSoundBank(&sound);
  EXPECT_EQ(copy.sndDataAmplitudeDouble(), 0);
  EXPECT_EQ(proc.sndDataAmplitudeDouble(), 1);
  EXPECT_EQ(words(sound), std::vector<int16_t>{200});
}

TEST_F(Process, DcDialogRaisesLowersOrCancels) {
  struct Case {
    const char* name;
    // The two boxes exclude each other: while one is checked the other is disabled. Lowering
    // therefore needs the increase box cleared first and the decrease box checked after it.
    bool uncheckIncrease;
    bool checkDecrease;
    const char* amount;  // nullptr keeps the default 10
    bool ok;
    int result;
    std::vector<int16_t> out;
  };
  // The amount is added to or taken from every sample: lowering by 25 turns 100, -100 into 75,
  // -125. With neither box checked the 5 is still added, giving 105, -95. Cancel returns 0 and
  // drops the typed 40.
  const Case cases[] = {
      {"defaults", false, false, nullptr, true, 1, {110, -90}},
      {"lower 25", true, true, "25", true, 1, {75, -125}},
      {"neither checked keeps raise", true, false, "5", true, 1, {105, -95}},
      {"cancel", false, false, "40", false, 0, {100, -100}},
  };
  for (const Case& c : cases) {
    const std::vector<int16_t> in{100, -100};
    setRaw(sound, in.data(), 4, pcm(1, 16));
    DialogScript script;
    // The step must be registered before sndDataDCedit is called, since it runs while that call
    // has the dialog open. Capturing the case by reference is sound because the call ends within
    // the same loop round.
    script.then([&c](CDialog& d) {
      // The starting state is checked before any click, because the clicks below rely on it:
      // increase checked, decrease disabled, amount 10.
      EXPECT_EQ(testsupport::checkOf(d, IDC_CHECK_AMPLITUDE_INCREASE), BST_CHECKED) << c.name;
      EXPECT_FALSE(d.GetDlgItem(IDC_CHECK_AMPLITUDE_DECREASE)->IsWindowEnabled()) << c.name;
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_AMPLITUDE_AMOUNT), CString("10")) << c.name;
      if (c.uncheckIncrease) {
        testsupport::clickButton(d, IDC_CHECK_AMPLITUDE_INCREASE);
        EXPECT_TRUE(d.GetDlgItem(IDC_CHECK_AMPLITUDE_DECREASE)->IsWindowEnabled()) << c.name;
      }
      if (c.checkDecrease) {
        testsupport::clickButton(d, IDC_CHECK_AMPLITUDE_DECREASE);
        EXPECT_FALSE(d.GetDlgItem(IDC_CHECK_AMPLITUDE_INCREASE)->IsWindowEnabled()) << c.name;
      }
      if (c.amount) testsupport::typeInto(d, IDC_EDIT_AMPLITUDE_AMOUNT, c.amount);
      // Either button closes the dialog and lets sndDataDCedit return; without this click it would
      // stay open.
      testsupport::clickButton(d, c.ok ? IDOK : IDCANCEL);
    });
    EXPECT_EQ(proc.sndDataDCedit(), c.result) << c.name;
    EXPECT_EQ(words(sound), c.out) << c.name;
    // Exactly one dialog must have run, and the assertion also guards the index in the next line.
    ASSERT_EQ(script.captions().size(), 1u);
    EXPECT_EQ(script.captions()[0], CString("Amplitude edit"));
  }
}
