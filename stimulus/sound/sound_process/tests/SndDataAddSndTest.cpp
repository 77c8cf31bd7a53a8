// Mixing into a sound: repeated and offset sounds with the factor, saturating sums, frames kept
// together in stereo, zero-mean noise, tones, every refusal with its text, and the dialogs.
#include "stimulus/sound/sound_process/SndDataAddSnd.h"
#include "stimulus/sound/sound_process/DlgAddSnd.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;

namespace {

// The block size must be set before the byte rate, which is derived from it: 2 channels of 16 bits
// give 4 bytes per frame and 176400 bytes per second at 44100 Hz.
WAVEFORMATEX pcm(WORD ch, WORD bits, DWORD rate = 44100) {
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.nChannels = ch;
  w.nSamplesPerSec = rate;
  w.nBlockAlign = static_cast<WORD>(ch * bits / 8);
  w.nAvgBytesPerSec = rate * w.nBlockAlign;
  w.wBitsPerSample = bits;
  return w;
}

void set16(CSoundBankx& s, const std::vector<int16_t>& v, WAVEFORMATEX wfx) {
  // The buffer is handed to the sound and not freed here. The extra byte keeps the request above
  // zero, since malloc(0) may return null and an empty sound would then look like one without a
  // buffer.
  char* p = static_cast<char*>(std::malloc(v.size() * 2 + 1));
  // data() of an empty vector may be null, which memcpy must not be given even for zero bytes.
  if (!v.empty()) std::memcpy(p, v.data(), v.size() * 2);
  s.setNewSndData(p, static_cast<uint32_t>(v.size() * 2), wfx);
}

// Takes the bytes as they are, whatever wfx says, so the noise test can also use it for raw 24-bit
// data.
void set8(CSoundBankx& s, const std::vector<unsigned char>& v, WAVEFORMATEX wfx) {
  char* p = static_cast<char*>(std::malloc(v.size() + 1));
  if (!v.empty()) std::memcpy(p, v.data(), v.size());
  s.setNewSndData(p, static_cast<uint32_t>(v.size()), wfx);
}

std::vector<int16_t> words(const CSoundBankx& s) {
  // Returns a copy, so a result can be kept and compared after the sound has been refilled. An odd
  // last byte is dropped.
  std::vector<int16_t> v(s.getDataSize() / 2);
  if (!v.empty()) std::memcpy(v.data(), s.getDataPointer(), v.size() * 2);
  return v;
}

// The caller must keep start + (n - 1) x step within 16 bits, as the cast does not limit it.
// ramp(300, -151, 1) runs from -151 to 148.
std::vector<int16_t> ramp(size_t n, int start, int step) {
  std::vector<int16_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<int16_t>(start + static_cast<int>(i) * step);
  return v;
}

// A step that types the factor (nullptr keeps the shown one) and presses OK.
DialogScript::Step factorStep(const char* factor) {
  // The step keeps the pointer, not a copy of the text, so factor must live until the dialog has
  // run. String literals do.
  return [factor](CDialog& d) {
    if (factor) testsupport::typeInto(d, IDC_EDIT_ADD_SND_FACTOR, factor);
    testsupport::clickButton(d, IDOK);
  };
}

class AddSnd : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so sounds, mixer and recorded messages start
  // afresh. The recorder lives as long as the test, so its count covers all calls since the last
  // clear().
  CSoundBankx target, added;
  CSndDataAddSndqv mixer;
  MessageBoxRecorder boxes;
};

}  // namespace

TEST_F(AddSnd, ShorterSoundRepeatsOverTheTargetDividedByTheFactor) {
  struct Case {
    const char* name;
    const char* factor;
    int divisor;
  };
  // A factor of 0 must not reach the division, so it is taken as 1 and adds the sound at full
  // level.
  const Case cases[] = {{"default factor 2", nullptr, 2}, {"factor 0 counts as 1", "0", 1}, {"factor 3", "3", 3}};
  const std::vector<int16_t> t = ramp(1000, -500, 1);
  const std::vector<int16_t> a = ramp(300, -151, 1);  // odd negatives: the division truncates toward 0
  for (const Case& c : cases) {
    // Both sounds are refilled per case, because addSnd changes the target in place and a second
    // case would otherwise add to the first result.
    set16(target, t, pcm(1, 16));
    set16(added, a, pcm(1, 16));
    DialogScript script;
    script.then([&](CDialog& d) {
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ADD_SND_FACTOR), CString("2")) << c.name;
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ADD_SND_BITS), CString("16")) << c.name;
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ADD_SND_CHANNEL), CString("1")) << c.name;
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ADD_SND_RATE), CString("44100")) << c.name;
      factorStep(c.factor)(d);
    });
    // The dialog opens inside this call and blocks it, so the step that answers has to be queued
    // beforehand.
    ASSERT_EQ(mixer.addSnd(&target, &added), 1) << c.name;
    const std::vector<int16_t> out = words(target);
    ASSERT_EQ(out.size(), 1000u);
    // The added sound starts again every 300 samples. With factor 2, sample 0 becomes -500 + (-151
    // / 2) = -500 - 75 = -575; a right shift in place of the division would give -76.
    for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(out[i], t[i] + a[i % 300] / c.divisor) << c.name << " sample " << i;
    EXPECT_EQ(script.captions(), std::vector<CString>{CString("Add sound data level")});
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(AddSnd, SumsSaturateInsteadOfWrapping) {
  set16(target, {32000, -32000, 100, 32767}, pcm(1, 16));
  set16(added, {3000, -3000, -200, 32767}, pcm(1, 16));
  DialogScript script;
  script.then(factorStep("1"));
  ASSERT_EQ(mixer.addSnd(&target, &added), 1);
  // 32000 + 3000 = 35000 is held at 32767. Without the limit 32767 + 32767 would wrap to -2, a
  // loud click in place of a peak.
  EXPECT_EQ(words(target), (std::vector<int16_t>{32767, -32768, -100, 32767}));
}

TEST_F(AddSnd, MergeAtAnOffsetInFrames) {
  // Mono: offset 900 on 1000 samples with 300 added changes only 900..999.
  const std::vector<int16_t> t = ramp(1000, 0, 1);
  set16(target, t, pcm(1, 16));
  set16(added, std::vector<int16_t>(300, 10), pcm(1, 16));
  DialogScript script;
  script.then(factorStep("1"));
  ASSERT_EQ(mixer.mergeSnd(&target, 900, &added), 1);
  std::vector<int16_t> want = t;
  // Unlike addSnd, the merge does not repeat the sound. The first 100 added samples fit and the
  // other 200 are dropped.
  for (size_t i = 900; i < 1000; ++i) want[i] += 10;
  EXPECT_EQ(words(target), want);

  // Stereo with an odd offset: left stays left, right stays right.
  set16(target, std::vector<int16_t>(8, 0), pcm(2, 16));
  set16(added, {100, -7, 200, -9}, pcm(2, 16));
  script.then(factorStep("1"));
  // The offset counts frames, so 1 skips two samples and the left value 100 lands at index 2.
  // Taken as samples, it would put left data into the right channel. The last frame stays 0
  // because the two added frames are used up.
  ASSERT_EQ(mixer.mergeSnd(&target, 1, &added), 1);
  EXPECT_EQ(words(target), (std::vector<int16_t>{0, 0, 100, -7, 200, -9, 0, 0}));

  // At or past the end nothing changes, and the last frames take what fits.
  for (DWORD offset : {4u, 1000u}) {
    // Eight stereo samples are 4 frames, so offset 4 is the first one past the end and 1000 lies
    // far beyond it.
    set16(target, std::vector<int16_t>(8, 1), pcm(2, 16));
    script.then(factorStep("1"));
    // Nothing is added, yet the dialog still runs and the result is 1, so a return of 1 does not
    // mean that samples changed.
    ASSERT_EQ(mixer.mergeSnd(&target, offset, &added), 1);
    EXPECT_EQ(words(target), std::vector<int16_t>(8, 1)) << offset;
  }
  set16(target, std::vector<int16_t>(8, 1), pcm(2, 16));
  script.then(factorStep("1"));
  ASSERT_EQ(mixer.mergeSnd(&target, 3, &added), 1);
  // One frame of room is left: 1 + 100 = 101 and 1 - 7 = -6, while the second added frame (200,
  // -9) is dropped.
  EXPECT_EQ(words(target), (std::vector<int16_t>{1, 1, 1, 1, 1, 1, 101, -6}));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(AddSnd, RefusalsAndCancelLeaveTheTargetAlone) {
  // One row per way to end without a change. make fills both sounds, merge picks mergeSnd over
  // addSnd, and nullAdded passes a null pointer in place of the filled sound.
  struct Case {
    const char* name;
    std::function<void(CSoundBankx&, CSoundBankx&)> make;
    bool merge;
    bool nullAdded;
    const char* message;  // nullptr: the dialog opens and is cancelled
    int cancelId;  // 0: the Esc key
  };
  const auto both16 = [](CSoundBankx& t, CSoundBankx& a) {
    set16(t, {1, 2, 3, 4}, pcm(1, 16));
    set16(a, {5, 6}, pcm(1, 16));
  };
  const Case cases[] = {
      {"no added sound", both16, false, true, "No sound for add noise", 0},
      {"no added sound (merge)", both16, true, true, "No sound for add noise", 0},
      {"empty added sound",
       [](CSoundBankx& t, CSoundBankx& a) {
         set16(t, {1, 2, 3, 4}, pcm(1, 16));
         set16(a, {}, pcm(1, 16));
       },
       false, false, "No sound for add noise", 0},
      {"8-bit target",
       [](CSoundBankx& t, CSoundBankx& a) {
         set8(t, {1, 2, 3, 4}, pcm(1, 8));
         set8(a, {5, 6}, pcm(1, 8));
       },
       false, false, "This programm only support 16 bits sound", 0},
      {"8-bit target (merge)",
       [](CSoundBankx& t, CSoundBankx& a) {
         set8(t, {1, 2, 3, 4}, pcm(1, 8));
         set8(a, {5, 6}, pcm(1, 8));
       },
       true, false, "This programm only support 16 bits sound", 0},
      {"other rate",
       [](CSoundBankx& t, CSoundBankx& a) {
         set16(t, {1, 2, 3, 4}, pcm(1, 16));
         set16(a, {5, 6}, pcm(1, 16, 22050));
       },
       true, false, "Different sound data file format can't be add together", 0},
      {"Cancel button", both16, false, false, nullptr, static_cast<int>(IDC_BUTTON_ADD_SND_CANCEL)},
      {"Esc", both16, true, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    c.make(target, added);
    // Compares raw bytes rather than 16-bit words, so the same check also serves the 8-bit rows.
    const std::vector<unsigned char> before(target.getDataPointer(), target.getDataPointer() + target.getDataSize());
    boxes.clear();
    DialogScript script;
    // Refused rows get no step, because the check has to come before the dialog; runs() being 0
    // below proves that it was never opened.
    if (!c.message)
      script.then([&c](CDialog& d) {
        if (c.cancelId)
          testsupport::clickButton(d, c.cancelId);
        else
          testsupport::pressKey(d, 0, VK_ESCAPE);
      });
    CSoundBankx* a = c.nullAdded ? nullptr : &added;
    EXPECT_EQ(c.merge ? mixer.mergeSnd(&target, 0, a) : mixer.addSnd(&target, a), 0) << c.name;
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u) << c.name;
      EXPECT_EQ(boxes.last(), CString(c.message)) << c.name;
      EXPECT_EQ(script.runs(), 0) << c.name;
    } else {
      EXPECT_EQ(boxes.count(), 0u) << c.name;
      EXPECT_EQ(script.runs(), 1) << c.name;
      // An expectation failing inside a step would not show whether the step ran through; this
      // makes sure that none was left half done.
      EXPECT_EQ(script.unfinished(), 0) << c.name;
    }
    EXPECT_EQ(std::vector<unsigned char>(target.getDataPointer(), target.getDataPointer() + target.getDataSize()), before)
        << c.name;
  }
  // A null target is refused as well, and must be tested before its format is read.
  EXPECT_EQ(mixer.addSnd(nullptr, &added), 0);
  EXPECT_EQ(mixer.mergeSnd(nullptr, 0, &added), 0);
}

TEST_F(AddSnd, NoiseIsZeroMeanAndSaturates) {
  // Level 1 adds nothing.
  set16(target, std::vector<int16_t>(1000, 7), pcm(1, 16));
  DialogScript script;
  script.then([](CDialog& d) {
    // The fields show the format of the target sound; the level starts at 100.
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ADD_NOISE_LEVEL), CString("100"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ADD_NOISE_CHANNEL), CString("1"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ADD_NOISE_RATE), CString("44100"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ADD_NOISE_BITS), CString("16"));
    testsupport::typeInto(d, IDC_EDIT_ADD_NOISE_LEVEL, "1");
    testsupport::clickButton(d, IDOK);
  });
  ASSERT_EQ(mixer.addNoise(&target), 1);
  EXPECT_EQ(words(target), std::vector<int16_t>(1000, 7));
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Add sound data")});

  // Level 101 on silence: offsets -50..50 about zero, both signs, mean near 0.
  const size_t n = 200000;
  // 200000 samples, as stereo 100000 frames. The large number makes the range and mean checks
  // below dependable although the noise is random.
  set16(target, std::vector<int16_t>(n, 0), pcm(2, 16));
  script.then([](CDialog& d) {
    testsupport::typeInto(d, IDC_EDIT_ADD_NOISE_LEVEL, "101");
    testsupport::clickButton(d, IDOK);
  });
  ASSERT_EQ(mixer.addNoise(&target), 1);
  const std::vector<int16_t> first = words(target);
  double sum = 0;
  int lo = 0, hi = 0;
  for (int16_t v : first) {
    sum += v;
    lo = std::min<int>(lo, v);
    hi = std::max<int>(hi, v);
  }
  // Level 101 allows 101 offsets. Over 200000 samples each is due about 1980 times, so both ends
  // turn up in practice and can be tested for equality.
  EXPECT_EQ(lo, -50);
  EXPECT_EQ(hi, 50);
  // The spread of 101 even steps is about 29.2, and 29.2 / sqrt(200000) = 0.065. The bound of 0.5
  // is more than seven times that, so chance does not fail the test, but a noise of 0..100 with
  // mean 50 would.
  EXPECT_LT(std::fabs(sum / n), 0.5);  // the standard error is 0.07

  // Noise right after is another draw of the same generator, not a repeat.
  set16(target, std::vector<int16_t>(n, 0), pcm(2, 16));
  script.then([](CDialog& d) {
    testsupport::typeInto(d, IDC_EDIT_ADD_NOISE_LEVEL, "101");
    testsupport::clickButton(d, IDOK);
  });
  ASSERT_EQ(mixer.addNoise(&target), 1);
  // Seeding the generator anew for each call would risk the same noise twice, and two such layers
  // would add up to a louder copy instead of independent noise.
  EXPECT_NE(words(target), first);

  // Full-scale samples stay at the limits.
  set16(target, std::vector<int16_t>(1000, 32767), pcm(1, 16));
  script.then([](CDialog& d) {
    testsupport::typeInto(d, IDC_EDIT_ADD_NOISE_LEVEL, "30000");
    testsupport::clickButton(d, IDOK);
  });
  ASSERT_EQ(mixer.addNoise(&target), 1);
  // Level 30000 reaches at most 15000 below the start, so 17767 is the lowest valid result. A
  // wrapped sum such as 32767 + 1 would be -32768 and fail here.
  for (int16_t v : words(target)) ASSERT_GE(v, 32767 - 15000);

  // 8-bit bytes about 128, limited to 0..255.
  set8(target, std::vector<unsigned char>(n, 128), pcm(1, 8));
  script.then([](CDialog& d) {
    testsupport::typeInto(d, IDC_EDIT_ADD_NOISE_LEVEL, "11");
    testsupport::clickButton(d, IDOK);
  });
  ASSERT_EQ(mixer.addNoise(&target), 1);
  const auto* b = reinterpret_cast<const unsigned char*>(target.getDataPointer());
  sum = 0;
  for (size_t i = 0; i < n; ++i) {
    // Level 11 gives offsets from -5 to 5, hence 123..133 around the silence value 128. Signed
    // treatment of the bytes would break this range.
    ASSERT_GE(b[i], 123);
    ASSERT_LE(b[i], 133);
    sum += b[i] - 128;
  }
  EXPECT_LT(std::fabs(sum / n), 0.1);
  set8(target, {250, 5}, pcm(1, 8));
  script.then([](CDialog& d) {
    testsupport::typeInto(d, IDC_EDIT_ADD_NOISE_LEVEL, "100000");
    testsupport::clickButton(d, IDOK);
  });
  ASSERT_EQ(mixer.addNoise(&target), 1);
  // The level is far beyond the 8-bit range and the result is random, so just the size is checked:
  // the sound keeps its two bytes.
  EXPECT_EQ(target.getDataSize(), 2u);

  // Other sizes: unchanged, still 1; no sound: the message.
  const std::vector<unsigned char> raw{1, 2, 3, 4, 5, 6};
  set8(target, raw, pcm(1, 24));
  // The sample size is not checked before the dialog, so a step has to answer it even though
  // 24-bit data stays as it is.
  script.then([](CDialog& d) { testsupport::clickButton(d, IDOK); });
  ASSERT_EQ(mixer.addNoise(&target), 1);
  EXPECT_EQ(std::vector<unsigned char>(target.getDataPointer(), target.getDataPointer() + 6), raw);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(mixer.addNoise(nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("No sound for add noise"));
  // A sound without samples is a sound: the dialog, and nothing to add the noise to.
  CSoundBankx empty;
  // Set from inside the dialog step. The return value and the unchanged sound could not tell
  // whether the dialog was opened at all.
  bool asked = false;
  script.then([&](CDialog& d) {
    asked = true;
    testsupport::clickButton(d, IDOK);
  });
  // Removes the message of the null sound above, so that the count below belongs to this call.
  boxes.clear();
  // For noise a null pointer counts as no sound, an empty sound does not. addSnd differs: there an
  // empty added sound is refused with the message.
  EXPECT_EQ(mixer.addNoise(&empty), 1);
  EXPECT_TRUE(asked);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(AddSnd, NoiseDialogChecksTheChannelRangeAndCancels) {
  WAVEFORMATEX w = pcm(1, 16);
  // Changed after pcm() has set the block size, so just the channel count shown in the dialog is
  // out of range.
  w.nChannels = 4;
  set16(target, {1, 2, 3, 4}, w);
  DialogScript script;
  script.then([this](CDialog& d) {
    // One step makes both clicks, because the refused OK leaves the same dialog open. this is
    // captured to reach the recorder of the fixture.
    testsupport::clickButton(d, IDOK);  // the data exchange refuses 4 channels, the dialog stays
    EXPECT_EQ(boxes.last(), CString("Please enter an integer between 0 and 3."));
    testsupport::clickButton(d, IDC_BUTTON_ADD_SND_CANCEL);
  });
  EXPECT_EQ(mixer.addNoise(&target), 0);
  // Shows that the step got past the refused OK to its last click, so the 0 above comes from
  // Cancel.
  EXPECT_EQ(script.unfinished(), 0);
  EXPECT_EQ(words(target), (std::vector<int16_t>{1, 2, 3, 4}));
}

TEST_F(AddSnd, ToneIsAddedToEveryChannelOfAFrame) {
  struct Case {
    const char* name;
    std::function<void(CDialog&)> choose;
    // The list position of the wave: 0 sine, 1 cosine, 2 square. Triangle is not in the list, yet
    // typing it adds nothing, whereas other unknown text such as Noise leaves the earlier choice
    // in force.
    int type;  // -1: nothing is added
    int level;
    int frequency;
  };
  const Case cases[] = {
      {"square 300 Hz", [](CDialog& d) { testsupport::chooseItem(d, IDC_COMBO_ADD_WAVE_TYPE, 2); }, 2, 100, 300},
      {"defaults: sine", [](CDialog&) {}, 0, 100, 300},
      {"typed lower-case cosine", [](CDialog& d) { testsupport::typeInto(d, IDC_COMBO_ADD_WAVE_TYPE, "cosine"); }, 1,
       1000, 440},
      {"unknown text keeps the chosen type",
       [](CDialog& d) {
         testsupport::chooseItem(d, IDC_COMBO_ADD_WAVE_TYPE, 1);
         testsupport::typeInto(d, IDC_COMBO_ADD_WAVE_TYPE, "Noise");
       },
       1, 100, 300},
      {"typed triangle adds nothing", [](CDialog& d) { testsupport::typeInto(d, IDC_COMBO_ADD_WAVE_TYPE, "Triangle"); },
       -1, 100, 300},
  };
  for (const Case& c : cases) {
    const std::vector<int16_t> start = ramp(400, -200, 1);
    set16(target, start, pcm(2, 16));
    DialogScript script;
    // Capturing c by reference is fine here, since the step runs inside addWaveSnd within the same
    // pass of the loop.
    script.then([&c](CDialog& d) {
      EXPECT_EQ(testsupport::itemsOf(d, IDC_COMBO_ADD_WAVE_TYPE),
                (std::vector<CString>{CString("Sine"), CString("Cosine"), CString("Square")}));
      EXPECT_EQ(testsupport::textOf(d, IDC_COMBO_ADD_WAVE_TYPE), CString("Sine"));
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ADD_WAVE_FREQUENCY), CString("300"));
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ADD_WAVE_LEVEL), CString("100"));
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ADD_WAVE_CHANNEL), CString("2"));
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ADD_WAVE_RATE), CString("44100"));
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ADD_WAVE_BITS), CString("16"));
      c.choose(d);
      // Level and frequency are typed only where they differ from the shown defaults, so the other
      // rows also test that the defaults are used untouched.
      if (c.level != 100) testsupport::typeInto(d, IDC_EDIT_ADD_WAVE_LEVEL, std::to_string(c.level).c_str());
      if (c.frequency != 300) testsupport::typeInto(d, IDC_EDIT_ADD_WAVE_FREQUENCY, std::to_string(c.frequency).c_str());
      testsupport::clickButton(d, IDOK);
    });
    ASSERT_EQ(mixer.addWaveSnd(&target), 1) << c.name;
    EXPECT_EQ(script.captions(), std::vector<CString>{CString("Add sound")});
    const std::vector<int16_t> out = words(target);
    // The phase step per frame in radians. Since the results below are cut to integers, even a
    // tiny change of this constant could move a sample by 1.
    const double w = c.frequency * 6.283185307168 / 44100;
    for (size_t k = 0; k < 200; ++k) {
      int add = 0;
      // The cast cuts toward zero, for negative half waves too: -99.7 becomes -99, not -100.
      if (c.type == 0) add = static_cast<int>(std::sin(k * w) * c.level);
      if (c.type == 1) add = static_cast<int>(std::cos(k * w) * c.level);
      // Integer division numbers the half periods, and even ones are up. At 300 Hz, frame 73 gives
      // 43800 / 44100 = 0 and frame 74 gives 44400 / 44100 = 1.
      if (c.type == 2) add = (k * 2 * c.frequency / 44100) % 2 == 0 ? c.level : -c.level;
      ASSERT_EQ(out[2 * k], start[2 * k] + add) << c.name << " frame " << k;
      // Both channels get the same value because the phase moves on per frame. Moving it per
      // sample would double the pitch in stereo and set the channels apart.
      ASSERT_EQ(out[2 * k + 1], start[2 * k + 1] + add) << c.name << " frame " << k;
    }
    if (c.type == 2) {  // frames 0..73 up, 74 down
      EXPECT_EQ(out[2 * 73] - start[2 * 73], 100);
      EXPECT_EQ(out[2 * 74] - start[2 * 74], -100);
    }
  }
}

TEST_F(AddSnd, ToneSaturatesAndIsRefusedFor8Bits) {
  set16(target, {32000, 32000, -32000}, pcm(1, 16));
  DialogScript script;
  script.then([](CDialog& d) {
    testsupport::chooseItem(d, IDC_COMBO_ADD_WAVE_TYPE, 2);
    testsupport::typeInto(d, IDC_EDIT_ADD_WAVE_LEVEL, "50000");
    testsupport::clickButton(d, IDOK);
  });
  ASSERT_EQ(mixer.addWaveSnd(&target), 1);
  // The level itself is limited first: 50000 becomes 32767, and -32000 + 32767 = 767. Limiting
  // just the sum would give -32000 + 50000 = 18000.
  EXPECT_EQ(words(target), (std::vector<int16_t>{32767, 32767, 767}));

  set16(target, {5}, pcm(1, 16));
  script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
  EXPECT_EQ(mixer.addWaveSnd(&target), 0);
  EXPECT_EQ(words(target), std::vector<int16_t>{5});

  set8(target, {1, 2}, pcm(1, 8));
  // No step is queued, since the 8-bit refusal comes before the dialog.
  EXPECT_EQ(mixer.addWaveSnd(&target), 0);
  EXPECT_EQ(boxes.last(), CString("This programm only support 16 bits sound"));
  // A sound without samples is judged by its format like any other.
  CSoundBankx empty;
  // Gives the sound a format but no samples. The format check must not depend on there being data,
  // or this call would get as far as the dialog.
  empty.setWaveFormatex(pcm(1, 8));
  EXPECT_EQ(mixer.addWaveSnd(&empty), 0);
  EXPECT_EQ(boxes.last(), CString("This programm only support 16 bits sound"));
  // A null sound has no format to judge, so it is tested first and has its own message.
  EXPECT_EQ(mixer.addWaveSnd(nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("No sound for add noise"));
}
