// The generators through their dialogs: default texts and lists, tones and ramps against NumPy
// references, the decaying and shaped tones, zero-mean noise that never repeats, what OK without
// samples and Cancel leave, typed formats that are refused, and the live size display.
#include "stimulus/sound/sound_process/SndGenerate.h"
#include "stimulus/sound/sound_process/DlgGenerateSineDecaySnd.h"
#include "stimulus/sound/sound_process/DlgGenerateSnd.h"
#include "stimulus/sound/sound_process/SndGenerateWave.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/SoundGeneratorFixtures.inc"

using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;

namespace {

// Opens the protected shaped-tone operations to the tests.
class Generator : public CSndGenerateqvx {
 public:
  using CSndGenerateqvx::generateSineSndDataDecay;
  using CSndGenerateqvx::generateSineSndDataIncreasDecrease;
};

// Reads the sound as 16-bit samples, so it does not suit the 8-bit noise, which is read by bytes.
// An odd last byte would be dropped, and an empty sound skips the copy.
std::vector<int16_t> words(const CSoundBankx& s) {
  std::vector<int16_t> v(s.getDataSize() / 2);
  if (!v.empty()) std::memcpy(v.data(), s.getDataPointer(), v.size() * 2);
  return v;
}

// The array length is deduced from the fixture, so a reference can change its size without a count
// to keep in step.
template <size_t N>
std::vector<int16_t> V(const int16_t (&a)[N]) {
  return std::vector<int16_t>(a, a + N);
}

// Largest difference between two sample runs of the same length.
int maxDiff(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  // EXPECT reports a length mismatch but does not stop, hence the loop below runs to the shorter
  // length and cannot read past either end.
  EXPECT_EQ(a.size(), b.size());
  int d = 0;
  // The subtraction is done in int, so even 32767 against -32767 gives 65534 without overflow.
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) d = std::max(d, std::abs(a[i] - b[i]));
  return d;
}

// Picks entries that the lists offer. Tests that need a format outside the lists type into the
// combo boxes instead.
void format(CDialog& d, const char* channels, const char* rate, const char* bits = "16") {
  testsupport::chooseItem(d, IDC_COMBO_GEN_CHANNEL, CString(channels));
  testsupport::chooseItem(d, IDC_COMBO_GEN_RATE, CString(rate));
  testsupport::chooseItem(d, IDC_COMBO_GEN_BITS, CString(bits));
}

// Checks the derived fields as well: 2 channels of 16 bits at 44100 Hz need a block of 4 bytes and
// 176400 bytes per second.
void expectFormat(const CSoundBankx& s, WORD ch, DWORD rate, WORD bits) {
  const WAVEFORMATEX w = s.getAudioWaveDataWfx();
  EXPECT_EQ(w.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(w.nChannels, ch);
  EXPECT_EQ(w.nSamplesPerSec, rate);
  EXPECT_EQ(w.wBitsPerSample, bits);
  EXPECT_EQ(w.nBlockAlign, ch * bits / 8);
  EXPECT_EQ(w.nAvgBytesPerSec, rate * ch * bits / 8);
  EXPECT_EQ(w.cbSize, 0);
}

// These are compared as whole vectors, so the order of the list entries counts as well as their
// texts.
const std::vector<CString> kChannels{CString("1"), CString("2")};
const std::vector<CString> kRates{CString("11025"), CString("22050"), CString("44100")};

// Each test gets a new sound, generator and message recorder, so nothing carries over between
// tests; within one test the loops reuse them.
class Generate : public ::testing::Test {
 protected:
  CSoundBankx sound;
  Generator gen;
  MessageBoxRecorder boxes;
};

}  // namespace

TEST_F(Generate, DialogsShowTheirTitlesListsAndDefaults) {
  struct Case {
    std::function<int(Generator&, CSoundBankx&)> run;
    const char* caption;
    // 0 stands for a dialog without a wave list, as for the noise, and skips the checks on it.
    int waveList;
    std::vector<CString> waves;
    std::vector<CString> bits;
    std::vector<std::pair<int, const char*>> edits;
  };
  // The last two cases capture these by reference as output arguments, so they have to live as
  // long as the table.
  double a = 0, b = 0, c = 0;
  // In the shaped dialogs IDC_EDIT_GEN_ESTIMATE_SIZE shows frames and IDC_EDIT_GEN_DATA_SAMPLE
  // shows bytes, whatever the names suggest. 60000 ms at 44100 Hz are 2646000 frames, and at 4
  // bytes each 10584000 bytes. The time step is one frame in seconds, 1 / 44100. The default
  // lengths add up to the total: 2500 + 1250 + 21250 = 25000 ms.
  const Case cases[] = {
      {[](Generator& g, CSoundBankx& s) { return g.generateSineSndData(&s); },
       "Generating sine wave form sound data", IDC_COMBO_GEN_WAVE_TYPE, {CString("Sine"), CString("Cosine")},
       {CString("16")}, {{IDC_EDIT_GEN_FREQUENCY, "500"}, {IDC_EDIT_GEN_AMPLITUDE, "32767"}, {IDC_EDIT_GEN_TIME, "200"}}},
      {[](Generator& g, CSoundBankx& s) { return g.generateNoiseSndData(&s); }, "Generating white noise", 0, {},
       {CString("16"), CString("8")}, {{IDC_EDIT_GEN_TIME, "200"}}},
      {[](Generator& g, CSoundBankx& s) { return g.generateSquareSndData(&s); }, "Generating squre form sound data",
       IDC_COMBO_GEN_SQUARE_WAVE_TYPE, {CString("Square"), CString("Triangle"), CString("Sawtooth")}, {CString("16")},
       {{IDC_EDIT_GEN_SQUARE_FREQUENCY, "100"}, {IDC_EDIT_GEN_SQUARE_AMPLITUDE, "32767"}, {IDC_EDIT_GEN_SQUARE_TIME, "200"}}},
      {[&](Generator& g, CSoundBankx& s) { return g.generateSineSndDataDecay(&s, a); },
       "Generate a decaying sine waveform", IDC_COMBO_GEN_WAVE_TYPE, {CString("Sine"), CString("Cosine")},
       {CString("16")},
       {{IDC_EDIT_GEN_FREQUENCY, "20"},
        {IDC_EDIT_GEN_AMPLITUDE, "32767"},
        {IDC_EDIT_GEN_TIME, "60000"},
        {IDC_EDIT_GEN_TIME_STEP, "2.26757e-05"},
        {IDC_EDIT_GEN_DECAY_COEFFICIENT, "0.4"},
        {IDC_EDIT_GEN_ESTIMATE_SIZE, "2646000"},
        {IDC_EDIT_GEN_DATA_SAMPLE, "10584000"}}},
      {[&](Generator& g, CSoundBankx& s) { return g.generateSineSndDataIncrsPlateauDecrs(&s, a, b, c); },
       "Generate a increasing-max-decreaseing sine waveform", IDC_COMBO_GEN_WAVE_TYPE,
       {CString("Sine"), CString("Cosine")}, {CString("16")},
       {{IDC_EDIT_GEN_AMPLITUDE, "32767"},
        {IDC_EDIT_GEN_FREQUENCY, "20"},
        {IDC_EDIT_GEN_TIME, "25000"},
        {IDC_EDIT_GEN_INCREASING_TIME, "2500"},
        {IDC_EDIT_GEN_PLATEAU_TIME, "1250"},
        {IDC_EDIT_GEN_DECREASING_TIME, "21250"},
        {IDC_EDIT_GEN_TIME_STEP, "2.26757e-05"},
        {IDC_EDIT_GEN_DECAY_COEFFICIENT, "0.4"},
        {IDC_EDIT_GEN_ESTIMATE_SIZE, "1102500"},
        {IDC_EDIT_GEN_DATA_SAMPLE, "4410000"}}},
  };
  for (const Case& k : cases) {
    DialogScript script;
    script.then([&k](CDialog& d) {
      EXPECT_EQ(testsupport::itemsOf(d, IDC_COMBO_GEN_CHANNEL), kChannels) << k.caption;
      EXPECT_EQ(testsupport::itemsOf(d, IDC_COMBO_GEN_RATE), kRates) << k.caption;
      EXPECT_EQ(testsupport::itemsOf(d, IDC_COMBO_GEN_BITS), k.bits) << k.caption;
      EXPECT_EQ(testsupport::textOf(d, IDC_COMBO_GEN_CHANNEL), CString("2")) << k.caption;
      EXPECT_EQ(testsupport::textOf(d, IDC_COMBO_GEN_RATE), CString("44100")) << k.caption;
      EXPECT_EQ(testsupport::textOf(d, IDC_COMBO_GEN_BITS), CString("16")) << k.caption;
      if (k.waveList) {
        EXPECT_EQ(testsupport::itemsOf(d, k.waveList), k.waves) << k.caption;
        EXPECT_EQ(testsupport::textOf(d, k.waveList), k.waves[0]) << k.caption;
      }
      for (const auto& [id, text] : k.edits) EXPECT_EQ(testsupport::textOf(d, id), CString(text)) << k.caption << " " << id;
      // Cancel ends the dialog with result 0, so the long defaults, up to 10 MB, need not be
      // generated to look at the texts.
      testsupport::clickButton(d, IDCANCEL);
    });
    EXPECT_EQ(k.run(gen, sound), 0) << k.caption;
    // Comparing the whole list also shows that each run opened exactly one dialog.
    EXPECT_EQ(script.captions(), std::vector<CString>{CString(k.caption)});
  }
}

TEST_F(Generate, DefaultSineAndCosineStartAtZeroAndAtTheAmplitude) {
  for (const char* wave : {"Sine", "Cosine"}) {
    DialogScript script;
    script.then([wave](CDialog& d) {
      testsupport::chooseItem(d, IDC_COMBO_GEN_WAVE_TYPE, CString(wave));
      testsupport::clickButton(d, IDOK);
    });
    // ASSERT rather than EXPECT: s[0] below would read outside an empty vector if nothing had been
    // generated.
    ASSERT_EQ(gen.generateSineSndData(&sound), 1);
    EXPECT_EQ(sound.getDataSize(), 35280u);  // 200 ms, stereo, 16 bits: 8820 frames
    expectFormat(sound, 2, 44100, 16);
    const std::vector<int16_t> s = words(sound);
    EXPECT_EQ(s[0], std::string(wave) == "Sine" ? 0 : 32767);
    // Stereo samples are interleaved, so k and k + 1 are the two channels of one frame and must be
    // equal.
    for (size_t k = 0; k < s.size(); k += 2) ASSERT_EQ(s[k], s[k + 1]) << wave << " frame " << k / 2;
  }
}

TEST_F(Generate, WaveformsMatchNumPy) {
  struct Case {
    const char* name;
    bool square;  // the square-wave dialog, else the sine one
    const char* wave;
    const char* rate;
    const char* frequency;
    const char* amplitude;
    std::vector<int16_t> want;
    // The sines may differ by 1 from the reference, which leaves room for rounding; the square,
    // triangle and sawtooth shapes must match exactly.
    int tolerance;
  };
  const Case cases[] = {
      {"sine", false, "Sine", "44100", "500", "32767", V(kGenSine), 1},
      {"cosine", false, "Cosine", "44100", "500", "32767", V(kGenCosine), 1},
      {"square", true, "Square", "44100", "100", "32767", V(kGenSquare), 0},
      {"triangle", true, "Triangle", "22050", "333", "12000", V(kGenTriangle), 0},
      {"sawtooth", true, "Sawtooth", "44100", "100", "32767", V(kGenSawtooth), 0},
  };
  for (const Case& c : cases) {
    DialogScript script;
    script.then([&c](CDialog& d) {
      // One channel makes the samples line up one to one with the reference arrays.
      format(d, "1", c.rate);
      // The sine and square dialogs have separate control ids for the same settings, so each step
      // picks its id by c.square.
      testsupport::chooseItem(d, c.square ? IDC_COMBO_GEN_SQUARE_WAVE_TYPE : IDC_COMBO_GEN_WAVE_TYPE, CString(c.wave));
      testsupport::typeInto(d, c.square ? IDC_EDIT_GEN_SQUARE_FREQUENCY : IDC_EDIT_GEN_FREQUENCY, c.frequency);
      testsupport::typeInto(d, c.square ? IDC_EDIT_GEN_SQUARE_AMPLITUDE : IDC_EDIT_GEN_AMPLITUDE, c.amplitude);
      testsupport::typeInto(d, c.square ? IDC_EDIT_GEN_SQUARE_TIME : IDC_EDIT_GEN_TIME, "50");
      testsupport::clickButton(d, IDOK);
    });
    ASSERT_EQ(c.square ? gen.generateSquareSndData(&sound) : gen.generateSineSndData(&sound), 1) << c.name;
    expectFormat(sound, 1, std::stoul(c.rate), 16);
    EXPECT_LE(maxDiff(words(sound), c.want), c.tolerance) << c.name;
  }
  // The square's half periods at 100 Hz and 44100 Hz: frames 0..220 up, 221 down.
  EXPECT_EQ(kGenSquare[220], 32767);
  // Half a period is 44100 / 200 = 220.5 frames, which puts frame 221 in the second half. These
  // lines read the reference arrays, but the loop above matched the generator to them with
  // tolerance 0, so they describe its output too.
  EXPECT_EQ(kGenSquare[221], -32767);
  // The sawtooth passes 32767 halfway and stays limited there; the triangle restarts at 0.
  EXPECT_EQ(kGenSawtooth[0], 0);
  // A period is 441 frames, so frame 300 lies in the limited half and frame 441 opens the next
  // period at 0.
  EXPECT_EQ(kGenSawtooth[300], 32767);
  EXPECT_EQ(kGenSawtooth[441], 0);
  EXPECT_EQ(kGenTriangle[0], 0);
}

TEST_F(Generate, SquareWaveHandsOnWholeFramesOnly) {
  // 44100 bytes per second x 0.011 s = 485.1 bytes: 121 frames and a quarter.
  DialogScript script;
  script.then([](CDialog& d) {
    format(d, "2", "11025");
    testsupport::typeInto(d, IDC_EDIT_GEN_SQUARE_TIME, "11");
    testsupport::clickButton(d, IDOK);
  });
  ASSERT_EQ(gen.generateSquareSndData(&sound), 1);
  // 121 whole frames of 4 bytes are 484; the remaining 1.1 bytes of the requested time are
  // dropped, so the sound never ends inside a frame.
  EXPECT_EQ(sound.getDataSize(), 484u);
  const std::vector<int16_t> s = words(sound);
  // Half periods of 55.125 frames: frame 55 up, 56 down, 120 (the last) up again; both channels.
  EXPECT_EQ(s[2 * 55], 32767);
  // The odd index is the second channel of frame 56, where the line before it looked at the first
  // channel of frame 55.
  EXPECT_EQ(s[2 * 56 + 1], -32767);
  EXPECT_EQ(s.back(), 32767);
}

TEST_F(Generate, DecayingAndShapedTonesMatchNumPy) {
  // Starts at a value that is not typed anywhere, so the check for 20 proves that the generator
  // wrote the argument.
  double decay = -1;
  DialogScript script;
  script.then([](CDialog& d) {
    // The format comes first because choosing another rate rewrites the decay coefficient, as the
    // last test shows; typed before it, the 20 could be lost.
    format(d, "1", "44100");
    testsupport::typeInto(d, IDC_EDIT_GEN_FREQUENCY, "440");
    testsupport::typeInto(d, IDC_EDIT_GEN_TIME, "50");
    testsupport::typeInto(d, IDC_EDIT_GEN_DECAY_COEFFICIENT, "20");
    // The display follows the typing before OK: 50 ms at 44100 Hz are 2205 frames, or 4410 bytes
    // in mono.
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_GEN_DATA_SAMPLE), CString("4410"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_GEN_ESTIMATE_SIZE), CString("2205"));
    testsupport::clickButton(d, IDOK);
  });
  ASSERT_EQ(gen.generateSineSndDataDecay(&sound, decay), 1);
  EXPECT_EQ(decay, 20.0);
  expectFormat(sound, 1, 44100, 16);
  EXPECT_LE(maxDiff(words(sound), V(kGenDecay)), 1);

  double rise = -1, plateau = -1, fall = -1;
  // The same script object takes a further handler for the next dialog once the first has been
  // used.
  script.then([](CDialog& d) {
    format(d, "1", "22050");
    testsupport::typeInto(d, IDC_EDIT_GEN_AMPLITUDE, "30000");
    testsupport::typeInto(d, IDC_EDIT_GEN_FREQUENCY, "300");
    // The total must be typed before the rise. Typing the rise sets the fall to what is left of
    // the total, 100 - 20 = 80, whereas typing the total leaves rise and fall alone.
    testsupport::typeInto(d, IDC_EDIT_GEN_TIME, "100");
    testsupport::typeInto(d, IDC_EDIT_GEN_INCREASING_TIME, "20");
    testsupport::typeInto(d, IDC_EDIT_GEN_PLATEAU_TIME, "10");
    testsupport::clickButton(d, IDOK);
  });
  ASSERT_EQ(gen.generateSineSndDataIncrsPlateauDecrs(&sound, rise, plateau, fall), 1);
  EXPECT_EQ(rise, 20.0);
  EXPECT_EQ(plateau, 10.0);
  EXPECT_EQ(fall, 80.0);  // total less the rise
  EXPECT_LE(maxDiff(words(sound), V(kGenShaped)), 1);

  // The defaults: 110250 rising, 55125 plateau and 937125 falling frames.
  const sndgen::ShapePhases p = sndgen::shapePhases(1102500, 44100, 2500, 1250);
  // 2.5 s and 1.25 s at 44100 Hz give 110250 and 55125 frames; the fall takes the rest, 1102500 -
  // 110250 - 55125 = 937125.
  EXPECT_EQ(p.rise, 110250);
  EXPECT_EQ(p.plateau, 55125);
  EXPECT_EQ(p.fall, 937125);
  // Extremes for a sound of 10 frames: no rise at all and a plateau far beyond what an integer can
  // hold. Each phase must still come out with at least one frame, and the fall must not go
  // negative.
  const sndgen::ShapePhases tiny = sndgen::shapePhases(10, 44100, 0, 1e300);
  EXPECT_EQ(tiny.rise, 1);
  EXPECT_GE(tiny.plateau, 1);
  EXPECT_EQ(tiny.fall, 1);

  rise = fall = -1;
  // Just the total is typed, so rise and fall keep their defaults of 2500 and 21250 ms. Both are
  // far longer than the 10 ms sound, and the generator must still fill it and hand the lengths
  // back unchanged.
  script.then([](CDialog& d) {
    testsupport::typeInto(d, IDC_EDIT_GEN_TIME, "10");
    testsupport::clickButton(d, IDOK);
  });
  ASSERT_EQ(gen.generateSineSndDataIncreasDecrease(&sound, rise, fall), 1);
  EXPECT_EQ(rise, 2500.0);
  EXPECT_EQ(fall, 21250.0);
  // 441 frames of 4 bytes make 1764.
  EXPECT_EQ(sound.getDataSize(), 1764u);  // 10 ms stereo at 44100 Hz
}

TEST_F(Generate, WhiteNoiseIsZeroMeanOverTheFullRangeAndNeverRepeats) {
  std::vector<int16_t> first;
  for (int run = 0; run < 2; ++run) {
    DialogScript script;
    script.then([](CDialog& d) {
      // Two seconds in stereo give 176400 samples, enough for tight statistical bounds.
      testsupport::typeInto(d, IDC_EDIT_GEN_TIME, "2000");
      testsupport::clickButton(d, IDOK);
    });
    ASSERT_EQ(gen.generateNoiseSndData(&sound), 1);
    expectFormat(sound, 2, 44100, 16);
    const std::vector<int16_t> s = words(sound);
    ASSERT_EQ(s.size(), 176400u);
    // For the bound on the mean: values spread evenly over -32767 to 32767 have a standard
    // deviation of 32767 / sqrt(3), about 18918. The root of 176400 is 420, so the mean may lie up
    // to about 225 from zero.
    double sum = 0;
    int lo = 0, hi = 0, small = 0;
    for (int16_t v : s) {
      sum += v;
      lo = std::min<int>(lo, v);
      hi = std::max<int>(hi, v);
      // Counts values in the inner quarter of the range. About 44100 are expected and more than
      // 35280 required, so noise that merely jumped between the extremes would fail although its
      // mean and limits were right.
      small += std::abs(v) < 8192;
    }
    // Five standard errors: a fresh noise each run, so a tighter bound fails now and then by chance.
    EXPECT_LT(std::fabs(sum / s.size()), 5 * 18918.0 / std::sqrt(s.size()));
    // About one value in a thousand lies beyond 32700 on each side, some 180 per run, so missing
    // both ends is not a matter of chance.
    EXPECT_LT(lo, -32700);
    EXPECT_GT(hi, 32700);
    EXPECT_GT(small, static_cast<int>(s.size() / 5));  // a quarter of uniform values lie near zero
    if (run == 0) first = s;
    else EXPECT_NE(s, first);  // the second noise of the same second is a new one
  }
  DialogScript script;
  script.then([](CDialog& d) {
    format(d, "1", "11025", "8");
    testsupport::clickButton(d, IDOK);
  });
  ASSERT_EQ(gen.generateNoiseSndData(&sound), 1);
  expectFormat(sound, 1, 11025, 8);
  // The default 200 ms at 11025 Hz give 2205 frames of one byte.
  ASSERT_EQ(sound.getDataSize(), 2205u);
  const auto* b = reinterpret_cast<const unsigned char*>(sound.getDataPointer());
  double sum = 0;
  for (uint32_t i = 0; i < 2205; ++i) {
    // 8-bit PCM is unsigned with its middle at 128. Leaving out 0 makes the range 1 to 255, with
    // 127 steps on either side.
    ASSERT_GE(b[i], 1);
    sum += b[i] - 128.0;
  }
  // Even values from 1 to 255 have a standard deviation of about 73.6, and the root of 2205 is
  // about 47, so the mean may be off by about 4.7.
  EXPECT_LT(std::fabs(sum / 2205), 3 * 73.6 / std::sqrt(2205.0));
}

TEST_F(Generate, OkWithoutSamplesEmptiesTheSoundCancelKeepsIt) {
  struct Case {
    const char* name;
    std::function<int(Generator&, CSoundBankx&)> run;
    std::function<void(CDialog&)> edit;
  };
  // None of these is a default of the dialogs, so the check on b after the loop shows a value that
  // was really written.
  double a = 7, b = 8, c = 9;
  // Each edit leads to a sound without samples by another way: zero frequency and time, a wave
  // name that is not in the list, zero time alone, or a negative time.
  const Case cases[] = {
      {"sine, frequency and time 0", [](Generator& g, CSoundBankx& s) { return g.generateSineSndData(&s); },
       [](CDialog& d) {
         testsupport::typeInto(d, IDC_EDIT_GEN_FREQUENCY, "0");
         testsupport::typeInto(d, IDC_EDIT_GEN_TIME, "0");
       }},
      {"sine, unknown wave", [](Generator& g, CSoundBankx& s) { return g.generateSineSndData(&s); },
       [](CDialog& d) { testsupport::typeInto(d, IDC_COMBO_GEN_WAVE_TYPE, "Chirp"); }},
      {"noise, time 0", [](Generator& g, CSoundBankx& s) { return g.generateNoiseSndData(&s); },
       [](CDialog& d) { testsupport::typeInto(d, IDC_EDIT_GEN_TIME, "0"); }},
      {"square, time 0", [](Generator& g, CSoundBankx& s) { return g.generateSquareSndData(&s); },
       [](CDialog& d) { testsupport::typeInto(d, IDC_EDIT_GEN_SQUARE_TIME, "0"); }},
      {"decay, both 0", [&](Generator& g, CSoundBankx& s) { return g.generateSineSndDataDecay(&s, a); },
       [](CDialog& d) {
         // A negative time has to behave like 0 and not turn into a huge unsigned size.
         testsupport::typeInto(d, IDC_EDIT_GEN_FREQUENCY, "0");
         testsupport::typeInto(d, IDC_EDIT_GEN_TIME, "-5");
       }},
      {"shaped, both 0", [&](Generator& g, CSoundBankx& s) { return g.generateSineSndDataIncrsPlateauDecrs(&s, a, b, c); },
       [](CDialog& d) {
         testsupport::typeInto(d, IDC_EDIT_GEN_FREQUENCY, "0");
         testsupport::typeInto(d, IDC_EDIT_GEN_TIME, "0");
       }},
  };
  for (const Case& k : cases) {
    // Each case starts from a fresh 4-byte sound at 22050 Hz. The dialogs default to 44100 Hz, so
    // both size and rate would betray a Cancel that touched the sound.
    char* old = static_cast<char*>(std::malloc(4));
    std::memset(old, 1, 4);
    sound.setNewSndData(old, 4, sndgen::pcmFormat(1, 22050, 16));
    DialogScript script;
    script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
    EXPECT_EQ(k.run(gen, sound), 0) << k.name;
    EXPECT_EQ(sound.getDataSize(), 4u) << k.name;
    EXPECT_EQ(sound.getAudioWaveDataWfx().nSamplesPerSec, 22050u) << k.name;

    script.then([&k](CDialog& d) {
      k.edit(d);
      testsupport::clickButton(d, IDOK);
    });
    // The result 1 means that OK was accepted, not that there are samples; a caller has to ask the
    // sound itself.
    EXPECT_EQ(k.run(gen, sound), 1) << k.name;
    EXPECT_EQ(sound.getDataSize(), 0u) << k.name;
    EXPECT_EQ(sound.hasAudioWaveData(), 0) << k.name;
    EXPECT_EQ(script.unfinished(), 0) << k.name;
  }
  EXPECT_EQ(b, 1250.0);  // the shaped tone's OK hands back its lengths even without samples
  // Emptying the sound is silent: no message box in any of the cases, neither on Cancel nor on OK.
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Generate, TypedFormatsThatNoGeneratorMakesAreRefused) {
  struct Case {
    const char* name;
    int list;
    const char* text;
  };
  // The 8-bit entry is refused by the sine dialog although the noise dialog offers that size, so
  // the set of valid formats depends on the generator.
  const Case cases[] = {
      {"3 channels", IDC_COMBO_GEN_CHANNEL, "3"},
      {"48000 Hz", IDC_COMBO_GEN_RATE, "48000"},
      {"8 bits", IDC_COMBO_GEN_BITS, "8"},
      {"no number", IDC_COMBO_GEN_RATE, "fast"},
  };
  for (const Case& c : cases) {
    DialogScript script;
    script.then([&](CDialog& d) {
      testsupport::typeInto(d, c.list, c.text);
      // Cleared right before OK, so the list compared below holds just the messages that this
      // click raised.
      boxes.clear();
      testsupport::clickButton(d, IDOK);
      EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Unsupported sound data format")}) << c.name;
      // A refused OK must keep the dialog open for correction, which is why Cancel is needed to
      // end it and the generator returns 0.
      EXPECT_EQ(static_cast<CDialog&>(d).GetDlgItem(IDOK)->IsWindowVisible(), TRUE) << c.name;
      testsupport::clickButton(d, IDCANCEL);
    });
    EXPECT_EQ(gen.generateSineSndData(&sound), 0) << c.name;
    EXPECT_EQ(script.unfinished(), 0) << c.name;
  }
  // White noise takes 8 bits typed, too.
  DialogScript script;
  // The typed size is taken here without being chosen from the list; channels and rate keep their
  // defaults of 2 and 44100.
  script.then([](CDialog& d) {
    testsupport::typeInto(d, IDC_COMBO_GEN_BITS, "8");
    testsupport::typeInto(d, IDC_EDIT_GEN_TIME, "10");
    testsupport::clickButton(d, IDOK);
  });
  ASSERT_EQ(gen.generateNoiseSndData(&sound), 1);
  expectFormat(sound, 2, 44100, 8);
}

TEST_F(Generate, ShapedDialogsFollowTheFormatAndTheLengths) {
  double a = 0, b = 0, c = 0;
  DialogScript script;
  script.then([](CDialog& d) {
    // Choosing a rate replaces the default coefficient 0.4 by 1000 / 22050, and the sizes follow:
    // 60 s are 1323000 frames, or 5292000 bytes in stereo. One channel then halves the bytes.
    testsupport::chooseItem(d, IDC_COMBO_GEN_RATE, CString("22050"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_GEN_DECAY_COEFFICIENT), CString("0.0453514739229025"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_GEN_DATA_SAMPLE), CString("5292000"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_GEN_ESTIMATE_SIZE), CString("1323000"));
    testsupport::chooseItem(d, IDC_COMBO_GEN_CHANNEL, CString("1"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_GEN_DATA_SAMPLE), CString("2646000"));
    testsupport::typeInto(d, IDC_EDIT_GEN_TIME, "1000.53");  // 44123.373 bytes, cut to whole frames
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_GEN_DATA_SAMPLE), CString("44122"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_GEN_ESTIMATE_SIZE), CString("22061"));
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(gen.generateSineSndDataDecay(&sound, a), 0);
  // Cancel leaves the output argument as the caller set it.
  EXPECT_EQ(a, 0.0);

  script.then([](CDialog& d) {
    // In this dialog the coefficient becomes 1 / 11025, without the factor of 1000 seen in the
    // decay dialog.
    testsupport::chooseItem(d, IDC_COMBO_GEN_RATE, CString("11025"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_GEN_DECAY_COEFFICIENT), CString("9.0702947845805e-05"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_GEN_DATA_SAMPLE), CString("1102500"));
    // Rise and fall complete each other to the total of 25000, in both directions: a rise of 3000
    // gives a fall of 22000, and a fall of 20000 gives a rise of 5000.
    testsupport::typeInto(d, IDC_EDIT_GEN_INCREASING_TIME, "3000");
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_GEN_DECREASING_TIME), CString("22000"));
    testsupport::typeInto(d, IDC_EDIT_GEN_DECREASING_TIME, "20000");
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_GEN_INCREASING_TIME), CString("5000"));
    // A new total updates the sizes but not the two lengths, which now add up to more than the
    // sound; OK accepts that and returns them as they stand.
    testsupport::typeInto(d, IDC_EDIT_GEN_TIME, "10000");
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_GEN_DATA_SAMPLE), CString("441000"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_GEN_ESTIMATE_SIZE), CString("110250"));
    testsupport::clickButton(d, IDOK);
  });
  ASSERT_EQ(gen.generateSineSndDataIncrsPlateauDecrs(&sound, a, b, c), 1);
  EXPECT_EQ(a, 5000.0);
  EXPECT_EQ(b, 1250.0);
  EXPECT_EQ(c, 20000.0);
  // The length of the sound follows the total, 110250 frames of 4 bytes, and not the sum of the
  // phases.
  EXPECT_EQ(sound.getDataSize(), 441000u);
  expectFormat(sound, 2, 11025, 16);
}
