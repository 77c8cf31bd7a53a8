// Format conversions of the sound object: exact sample tables from NumPy, saturation at the
// extremes, the low-pass before rate reduction (no alias of a tone above the new Nyquist
// frequency), doubling that holds the last frame, and the refusals with their messages.
#include "stimulus/sound/sound_process/SndDataConvert.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/SoundConvertFixtures.inc"

using testsupport::MessageBoxRecorder;

namespace {

// Value-initialising the struct leaves cbSize at 0, which expectFormat checks later. The two
// derived fields follow the PCM rules: 16-bit stereo at 44100 gives a block of 2 * 16 / 8 = 4
// bytes and 44100 * 4 = 176400 bytes per second.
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

// Hands the sound a malloc buffer that this helper does not free. At least one byte is requested,
// so an empty sound does not depend on what malloc(0) returns, and memcpy is skipped because
// data() of an empty vector may be null.
void setBytes(CSoundBankx& s, const std::vector<unsigned char>& b, WAVEFORMATEX wfx) {
  char* p = static_cast<char*>(std::malloc(b.size() ? b.size() : 1));
  if (!b.empty()) std::memcpy(p, b.data(), b.size());
  s.setNewSndData(p, static_cast<uint32_t>(b.size()), wfx);
}

void set16(CSoundBankx& s, const std::vector<int16_t>& v, WAVEFORMATEX wfx) {
  std::vector<unsigned char> b(v.size() * 2);
  if (!v.empty()) std::memcpy(b.data(), v.data(), b.size());
  setBytes(s, b, wfx);
}

// Returns a copy, so the result stays valid after a later conversion replaces the sound's buffer.
// A null data pointer reads as an empty sound.
std::vector<unsigned char> bytes(const CSoundBankx& s) {
  const char* p = s.getDataPointer();
  return p ? std::vector<unsigned char>(p, p + s.getDataSize()) : std::vector<unsigned char>();
}

// The division drops a trailing odd byte. The samples go through memcpy because the sound exposes
// a char pointer, which need not be aligned for int16_t.
std::vector<int16_t> words(const CSoundBankx& s) {
  std::vector<int16_t> v(s.getDataSize() / 2);
  if (!v.empty()) std::memcpy(v.data(), s.getDataPointer(), v.size() * 2);
  return v;
}

// Recomputes block size and byte rate from the arguments, so a conversion that updates the rate or
// sample size but leaves a derived field stale fails here.
void expectFormat(const CSoundBankx& s, WORD ch, DWORD rate, WORD bits) {
  const WAVEFORMATEX w = s.getAudioWaveDataWfx();
  EXPECT_EQ(w.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(w.nChannels, ch);
  EXPECT_EQ(w.nSamplesPerSec, rate);
  EXPECT_EQ(w.wBitsPerSample, bits);
  EXPECT_EQ(w.nBlockAlign, ch * bits / 8);
  EXPECT_EQ(w.nAvgBytesPerSec, rate * (ch * bits / 8));
  EXPECT_EQ(w.cbSize, 0);
}

// Amplitude of the component at hz, by a DFT over the whole signal, ignoring the edges.
double amplitude(const std::vector<int16_t>& x, double rate, double hz) {
  // A tenth is left out at each end, where the filter works partly on held edge frames. For 1103
  // samples that skips 110 on either side and sums the 883 between them.
  const size_t skip = x.size() / 10;
  double re = 0, im = 0;
  const double pi = std::acos(-1.0);
  for (size_t n = skip; n + skip < x.size(); ++n) {
    re += x[n] * std::cos(2 * pi * hz * n / rate);
    im += x[n] * std::sin(2 * pi * hz * n / rate);
  }
  // A sine of amplitude A correlates to about A * N / 2 over N samples, so the factor 2 / N gives
  // A back. Taking the hypotenuse of both sums makes the result independent of the tone's phase.
  return 2 * std::hypot(re, im) / static_cast<double>(x.size() - 2 * skip);
}

// The converter is bound to the sound once, so tests can reload the same object with setBytes or
// set16 and go on converting. The sound is declared before the converter and therefore outlives it
// on destruction.
class Convert : public ::testing::Test {
 protected:
  void SetUp() override { conv.setSoundBank(&sound); }
  CSoundBankx sound;
  CSndDataConvertqv conv;
  MessageBoxRecorder boxes;
};

}  // namespace

TEST_F(Convert, EightToSixteenMapsEveryByteAndBackExactly) {
  std::vector<unsigned char> all(256);
  for (int b = 0; b < 256; ++b) all[b] = static_cast<unsigned char>(b);
  setBytes(sound, all, pcm(1, 22050, 8));
  ASSERT_EQ(conv.sndDataBitSample8To16(1), 1);
  expectFormat(sound, 1, 22050, 16);
  EXPECT_EQ(words(sound), std::vector<int16_t>(std::begin(kByteTo16), std::end(kByteTo16)));
  // The way back starts from the 16-bit result above, so the comparison with the input proves that
  // no byte value is lost in the round trip.
  ASSERT_EQ(conv.sndDataBitSample16To8(), 1);
  expectFormat(sound, 1, 22050, 8);
  EXPECT_EQ(bytes(sound), all);
  EXPECT_EQ(boxes.count(), 0u);
}

// Rounded to the nearest step of 256, 32767 lies 128 steps above zero, and 128 + 128 = 256 would
// wrap to 0 in a byte. The expected result is 255.
TEST_F(Convert, SixteenToEightSaturatesInsteadOfWrapping) {
  const std::vector<int16_t> in(std::begin(kWordSamples), std::end(kWordSamples));
  set16(sound, in, pcm(2, 11025, 16));
  ASSERT_EQ(conv.sndDataBitSample16To8(), 1);
  expectFormat(sound, 2, 11025, 8);
  EXPECT_EQ(bytes(sound), std::vector<unsigned char>(std::begin(kWordTo8), std::end(kWordTo8)));
  EXPECT_EQ(bytes(sound).front(), 0);    // -32768
  EXPECT_EQ(bytes(sound).back(), 255);   // 32767
}

// The expected mono values are those of halving each channel with truncation toward zero and then
// adding: -3 and 4 give -1 + 2 = 1, and 32767 twice gives 16383 + 16383 = 32766. Averaging the
// full sum would give 32767 there, so the order of the steps is part of what is fixed.
TEST_F(Convert, ChannelsSplitAndJoin) {
  set16(sound, {-3, 4, -32768, -32768, 32767, 32767}, pcm(2, 44100, 16));
  ASSERT_EQ(conv.sndDataChannel2to1(), 1);
  expectFormat(sound, 1, 44100, 16);
  EXPECT_EQ(words(sound), (std::vector<int16_t>{1, -32768, 32766}));
  ASSERT_EQ(conv.sndDataChannel1to2(1), 1);
  expectFormat(sound, 2, 44100, 16);
  EXPECT_EQ(words(sound), (std::vector<int16_t>{1, 1, -32768, -32768, 32766, 32766}));

  // The 8-bit case halves the unsigned bytes the same way: 0 and 255 give 0 + 127 = 127, and 255
  // twice gives 254.
  setBytes(sound, {128, 128, 0, 255, 255, 255}, pcm(2, 8000, 8));
  ASSERT_EQ(conv.sndDataChannel2to1(), 1);
  expectFormat(sound, 1, 8000, 8);
  EXPECT_EQ(bytes(sound), (std::vector<unsigned char>{128, 127, 254}));
  ASSERT_EQ(conv.sndDataChannel1to2(0), 1);
  EXPECT_EQ(bytes(sound), (std::vector<unsigned char>{128, 128, 127, 127, 254, 254}));
}

TEST_F(Convert, SwapExchangesLeftAndRightInPlace) {
  set16(sound, {1, 2, -32768, 32767}, pcm(2, 22050, 16));
  // The address is taken before the swap, to show that the operation rewrites the existing buffer
  // and does not install a new one.
  const char* before = sound.getDataPointer();
  ASSERT_EQ(conv.sndDataChannelR2L(), 1);
  EXPECT_EQ(sound.getDataPointer(), before);
  EXPECT_EQ(words(sound), (std::vector<int16_t>{2, 1, 32767, -32768}));
  setBytes(sound, {0, 255, 128, 7, 9}, pcm(2, 22050, 8));  // a trailing odd byte stays
  ASSERT_EQ(conv.sndDataChannelR2L(), 1);
  EXPECT_EQ(bytes(sound), (std::vector<unsigned char>{255, 0, 7, 128, 9}));
}

// Each inserted frame lies between its neighbours, computed per channel by halving both and
// adding. The last frame has no successor and is repeated, so 100, 200 becomes 100, 150, 200, 200.
// In stereo, the left samples -3 and 5 give -1 + 2 = 1.
TEST_F(Convert, DoublingInterpolatesAndHoldsTheLastFrame) {
  set16(sound, {100, 200}, pcm(1, 22050, 16));
  ASSERT_EQ(conv.sndDataSampleRateTo44100(1), 1);
  expectFormat(sound, 1, 44100, 16);
  EXPECT_EQ(words(sound), (std::vector<int16_t>{100, 150, 200, 200}));

  set16(sound, {-3, 10, 5, 20}, pcm(2, 11025, 16));
  ASSERT_EQ(conv.sndDataSampleRateTo22050(), 1);
  expectFormat(sound, 2, 22050, 16);
  EXPECT_EQ(words(sound), (std::vector<int16_t>{-3, 10, 1, 15, 5, 20, 5, 20}));

  // The first pass gives 0, 127, 255, 255. The second puts 63 + 127 = 190 between 127 and 255, and
  // 127 + 127 = 254 between the two 255s, so the truncation of both passes shows in the table.
  setBytes(sound, {0, 255}, pcm(1, 11025, 8));
  ASSERT_EQ(conv.sndDataSampleRateTo44100(0), 1);  // twice: 11025 -> 22050 -> 44100
  expectFormat(sound, 1, 44100, 8);
  EXPECT_EQ(bytes(sound), (std::vector<unsigned char>{0, 63, 127, 190, 255, 254, 255, 255}));

  setBytes(sound, {10, 200, 30, 40}, pcm(2, 22050, 8));
  ASSERT_EQ(conv.sndDataSampleRateTo44100(0), 1);
  EXPECT_EQ(bytes(sound), (std::vector<unsigned char>{10, 200, 20, 120, 30, 40, 30, 40}));
}

// Keeping one frame in four lowers the Nyquist frequency to 5512.5 Hz. Unfiltered, the 8000 Hz
// tone would fold to 11025 - 8000 = 3025 Hz, so that is where its remains are measured, while the
// 1000 Hz tone must stay within 1 % of 20000.
TEST_F(Convert, ReductionRemovesToneAboveNewNyquistAndKeepsToneBelow) {
  struct Case {
    const int16_t* tone;
    double inHz;
    double outHz;  // where the tone (or its alias) would appear after reduction
    bool kept;
  };
  const Case cases[] = {{kTone1k, 1000, 1000, true}, {kTone8k, 8000, 3025, false}};
  for (const Case& c : cases) {
    // The table pointer carries no length, so 4410 must match the size of the tone fixtures: 0.1 s
    // at 44100 Hz.
    set16(sound, std::vector<int16_t>(c.tone, c.tone + 4410), pcm(1, 44100, 16));
    ASSERT_EQ(conv.sndDataSampleRateTo11025(), 1);
    expectFormat(sound, 1, 11025, 16);
    const std::vector<int16_t> out = words(sound);
    ASSERT_EQ(out.size(), 1103u);  // ceil(4410 / 4)
    const double a = amplitude(out, 11025, c.outHz);
    if (c.kept)
      EXPECT_NEAR(a, 20000, 200) << c.inHz;
    else
      EXPECT_LT(a, 20000 * 1e-3) << c.inHz;  // at least 60 dB down
  }
}

TEST_F(Convert, ReductionKeepsFrameCountLevelAndChannels) {
  // Constant levels pass the unity-gain low-pass unchanged, also next to the ends; the
  // result has ceil(F / N) frames.
  std::vector<int16_t> st;
  // Ten frames reduced by four keep frames 0, 4 and 8, hence three frames out. The left level sits
  // on the 16-bit minimum, so a rounding step past it would have to be limited and not wrap.
  for (int i = 0; i < 10; ++i) st.insert(st.end(), {-32768, 1234});
  set16(sound, st, pcm(2, 44100, 16));
  ASSERT_EQ(conv.sndDataSampleRateTo11025(), 1);
  expectFormat(sound, 2, 11025, 16);
  EXPECT_EQ(words(sound), (std::vector<int16_t>{-32768, 1234, -32768, 1234, -32768, 1234}));

  setBytes(sound, std::vector<unsigned char>(7, 200), pcm(1, 44100, 8));
  ASSERT_EQ(conv.sndDataSampleRateTo22050(), 1);
  expectFormat(sound, 1, 22050, 8);
  EXPECT_EQ(bytes(sound), std::vector<unsigned char>(4, 200));

  // An empty sound is not refused: the call succeeds and the format still takes the new rate.
  setBytes(sound, {}, pcm(1, 22050, 16));
  ASSERT_EQ(conv.sndDataSampleRateTo11025(), 1);
  expectFormat(sound, 1, 11025, 16);
  EXPECT_EQ(sound.getDataSize(), 0u);
}

// The length is given in bytes of the target format. Three 8-bit samples become 6 bytes, and three
// zero words fill up to 12. Channels and rate are not converted: the target format is stored as
// passed, down to its cbSize, while the mono samples keep their order.
TEST_F(Convert, PadConvertsToSixteenBitsThenAppendsSilence) {
  setBytes(sound, {0, 128, 255}, pcm(1, 22050, 8));
  WAVEFORMATEX target = pcm(2, 44100, 16);
  target.cbSize = 7;
  ASSERT_EQ(conv.padSndData(12, target), 1);
  EXPECT_EQ(words(sound), (std::vector<int16_t>{-32768, 0, 32512, 0, 0, 0}));
  const WAVEFORMATEX w = sound.getAudioWaveDataWfx();
  EXPECT_EQ(w.nChannels, 2);
  EXPECT_EQ(w.nSamplesPerSec, 44100u);
  EXPECT_EQ(w.cbSize, 7);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Convert, RefusalsShowTheirMessageAndChangeNothing) {
  struct Case {
    WAVEFORMATEX format;
    // Lambdas without captures convert to plain function pointers, which lets one table hold calls
    // with different arguments.
    int (*op)(CSndDataConvertqv&);
    const char* message;  // nullptr: refused silently
  };
  // The flag argument decides only whether asking for a format the sound already has is reported
  // (1) or refused silently (0). An unsupported format is reported even with 0. Padding is refused
  // when 7 bytes do not fill whole 2-byte blocks, when 4 bytes are fewer than the 6 present, and
  // when the target is not 16-bit.
  const Case cases[] = {
      {pcm(1, 22050, 16), [](CSndDataConvertqv& c) { return c.sndDataBitSample8To16(1); },
       "Current  file is 16 bits sound data!"},
      {pcm(1, 22050, 16), [](CSndDataConvertqv& c) { return c.sndDataBitSample8To16(0); }, nullptr},
      {pcm(1, 22050, 24), [](CSndDataConvertqv& c) { return c.sndDataBitSample8To16(0); },
       "This program can only convert 8 bits to 16 bits!"},
      {pcm(1, 22050, 8), [](CSndDataConvertqv& c) { return c.sndDataBitSample16To8(); },
       "Current  file is not 16 bits per sample data!"},
      {pcm(2, 22050, 8), [](CSndDataConvertqv& c) { return c.sndDataChannel1to2(1); },
       "Current  file is two channels audio wave!"},
      {pcm(2, 22050, 8), [](CSndDataConvertqv& c) { return c.sndDataChannel1to2(0); }, nullptr},
      {pcm(1, 22050, 24), [](CSndDataConvertqv& c) { return c.sndDataChannel1to2(1); },
       "Unknown sound file format"},
      {pcm(1, 22050, 16), [](CSndDataConvertqv& c) { return c.sndDataChannel2to1(); },
       "Current  file is one channel audio wave!"},
      {pcm(2, 22050, 24), [](CSndDataConvertqv& c) { return c.sndDataChannel2to1(); },
       "Unknown sound file format"},
      {pcm(1, 22050, 16), [](CSndDataConvertqv& c) { return c.sndDataChannelR2L(); },
       "Only two channel sound data can be exchange"},
      {pcm(2, 22050, 24), [](CSndDataConvertqv& c) { return c.sndDataChannelR2L(); },
       "Unsupport sound data format"},
      {pcm(1, 11025, 16), [](CSndDataConvertqv& c) { return c.sndDataSampleRateTo11025(); },
       "Sample per second of current  file is 11025!"},
      {pcm(1, 8000, 16), [](CSndDataConvertqv& c) { return c.sndDataSampleRateTo11025(); },
       "Unsupported sound file format"},
      {pcm(1, 22050, 16), [](CSndDataConvertqv& c) { return c.sndDataSampleRateTo22050(); },
       "This sound data sample rate is 22050"},
      {pcm(1, 48000, 16), [](CSndDataConvertqv& c) { return c.sndDataSampleRateTo22050(); },
       "Unsupported sound file format"},
      {pcm(1, 44100, 16), [](CSndDataConvertqv& c) { return c.sndDataSampleRateTo44100(1); },
       "This sound data sample rate is 44100"},
      {pcm(1, 44100, 16), [](CSndDataConvertqv& c) { return c.sndDataSampleRateTo44100(0); }, nullptr},
      {pcm(1, 8000, 16), [](CSndDataConvertqv& c) { return c.sndDataSampleRateTo44100(0); },
       "Unsupported sound file format"},
      {pcm(1, 22050, 16), [](CSndDataConvertqv& c) { return c.padSndData(7, pcm(1, 22050, 16)); },
       "Pad sound data parameters error: fix"},
      {pcm(1, 22050, 16), [](CSndDataConvertqv& c) {
         WAVEFORMATEX w = pcm(1, 22050, 16);
         // No length is a multiple of a zero block, and taking a remainder by it would divide by
         // zero, so this must be refused like a length that does not fit.
         w.nBlockAlign = 0;
         return c.padSndData(8, w);
       },
       "Pad sound data parameters error: fix"},
      {pcm(1, 22050, 16), [](CSndDataConvertqv& c) { return c.padSndData(4, pcm(1, 22050, 16)); },
       "Pad sound data parameters error"},
      {pcm(1, 22050, 16), [](CSndDataConvertqv& c) { return c.padSndData(12, pcm(1, 22050, 8)); },
       "Pad sound data parameters error"},
  };
  // Six bytes are a whole number of frames in every format listed, whose blocks are 1, 2, 3 or 6
  // bytes, so a refusal cannot come from a partial frame.
  const std::vector<unsigned char> data{1, 2, 3, 4, 5, 6};
  for (const Case& c : cases) {
    setBytes(sound, data, c.format);
    boxes.clear();
    EXPECT_EQ(c.op(conv), 0) << (c.message ? c.message : "silent");
    EXPECT_EQ(bytes(sound), data);
    const WAVEFORMATEX now = sound.getAudioWaveDataWfx();
    // Comparing the whole struct also catches a change in the derived fields or cbSize.
    EXPECT_EQ(std::memcmp(&c.format, &now, sizeof(WAVEFORMATEX)), 0);
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u) << c.message;
      EXPECT_EQ(std::string(boxes.last().toUtf8()), c.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
}

// Reduction of stereo noise, long enough for every blocked path (the wide registers where the
// processor has them): each kept frame is its taps summed one after another in their order,
// rounded, bit for bit, with the edge frames held.
TEST_F(Convert, ReducedNoiseIsEachFramesTapsSummedInOrder) {
  // Builds the reference filter, a sinc under a Blackman window, with 129 taps for factor 2 and
  // 257 for factor 4. The cutoff is 85 % of the new Nyquist frequency, in cycles per input sample:
  // 0.10625 for factor 4, about 4686 Hz at 44100.
  const auto taps = [](int factor) {
    const int half = 32 * factor;
    const double fc = 0.85 * 0.5 / factor, pi = std::acos(-1.0);
    std::vector<double> h(2 * half + 1);
    double sum = 0;
    for (int n = -half; n <= half; ++n) {
      const double x = 2 * pi * fc * n;
      // The centre tap is the limit of sin(x) / x, which would otherwise be 0 / 0.
      const double sinc = n == 0 ? 1.0 : std::sin(x) / (pi * n) / (2 * fc);
      const double t = static_cast<double>(n + half) / (2 * half);
      h[n + half] = sinc * (0.42 - 0.5 * std::cos(2 * pi * t) + 0.08 * std::cos(4 * pi * t));
      sum += h[n + half];
    }
    // Dividing by the sum makes the taps add up to 1, so a constant level keeps its value.
    for (double& v : h) v /= sum;
    return h;
  };
  // 9001 is one more than a multiple of four, so both factors must round the frame count up, to
  // 4501 and 2251, and the last kept frame is the last input frame, 9000, with half the taps past
  // the end.
  constexpr size_t kFrames = 9001;
  std::vector<int16_t> noise(2 * kFrames);
  uint32_t x = 77;
  for (int16_t& v : noise) {
    // The unsigned arithmetic wraps by definition, so the noise is the same on every run. The
    // upper 16 bits are used because the low bits of such a generator repeat after short periods.
    x = x * 1664525u + 1013904223u;
    v = static_cast<int16_t>(x >> 16);
  }
  for (int factor : {2, 4}) {
    SCOPED_TRACE(factor);
    set16(sound, noise, pcm(2, 44100, 16));
    ASSERT_EQ(factor == 2 ? conv.sndDataSampleRateTo22050() : conv.sndDataSampleRateTo11025(), 1);
    const std::vector<int16_t> out = words(sound);
    const size_t kept = (kFrames + factor - 1) / factor;
    ASSERT_EQ(out.size(), 2 * kept);
    const std::vector<double> h = taps(factor);
    const size_t half = h.size() / 2;
    for (size_t k = 0; k < kept; ++k)
      for (size_t c = 0; c < 2; ++c) {
        double acc = 0;
        for (size_t n = 0; n < h.size(); ++n) {
          const size_t j = k * factor + n;
          // The index stays shifted by half until it is compared, because an unsigned j - half
          // would wrap below zero. With half = 64 and k = 0, taps 0 to 64 read frame 0 and tap 65
          // reads frame 1; past the end the index is capped at the last frame.
          const size_t f = j < half ? 0 : std::min(j - half, kFrames - 1);
          // Floating-point addition depends on its order, so the sum must run from the first tap
          // to the last. Another order could move a value near a half to the neighbouring integer.
          acc += h[n] * noise[2 * f + c];
        }
        // Negative taps let the filter overshoot full-scale noise, so the rounded sum is limited
        // before it is compared.
        const int want = std::clamp(static_cast<int>(std::lround(acc)), -32768, 32767);
        ASSERT_EQ(out[2 * k + c], want) << "frame " << k << " channel " << c;
      }
  }
}
