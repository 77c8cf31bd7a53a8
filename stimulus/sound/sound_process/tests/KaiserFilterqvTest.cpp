// The Kaiser FIR: order and beta, the window against np.kaiser, the coefficients and their stop
// band against the SciPy design, filtering against scipy.signal.lfilter (delay taken out), and
// the sound formats, 8-bit samples unsigned about 128.
#include "stimulus/sound/sound_process/KaiserFilterqv.h"

#include "SndAnalysisTestSupport.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "data/SoundSpectrumFixtures.inc"

using sndtest::pcm;
using testsupport::MessageBoxRecorder;

namespace {

void setUp(CKaiserFilterqvx& f, const KaiserCase& c) {
  f.setRate(c.rate);
  f.setPassLow(c.low);
  f.setPassHigh(c.high);
  f.setAttenuation(c.attenuation);
  f.setTransition(c.transition);
  f.setFilterType(c.type);
  f.estimateOrder();
  f.design();
}

}  // namespace

TEST(KaiserFilterqv, DefaultsAtEightKilohertz) {
  CKaiserFilterqvx f;
  f.setRate(8000);
  EXPECT_EQ(f.estimateOrder(), 58);
  EXPECT_NEAR(f.getBeta(), 0.1102 * (60 - 8.7), 1e-5);  // 5.653
  ASSERT_EQ(f.design(), 1);
  const float* c = f.getCoefficients();
  for (int i = 0; i <= 29; ++i) EXPECT_EQ(c[29 - i], c[29 + i]) << i;
  EXPECT_NEAR(c[29], 1250.0 / 4000, 1e-7);  // (1000 + 250) / nyquist

  f.setAttenuation(30);
  f.estimateOrder();
  EXPECT_NEAR(f.getBeta(), 0.5842 * std::pow(9.0, 0.4) + 0.07886 * 9, 1e-5);
  f.setAttenuation(21);
  f.estimateOrder();
  EXPECT_EQ(f.getBeta(), 0.0f);
  // Attenuation is held to 21..120 dB: below 7.95 dB the order estimate would turn negative.
  f.setAttenuation(5);
  EXPECT_EQ(f.getAttenuation(), 21.0f);
  f.setAttenuation(300);
  EXPECT_EQ(f.getAttenuation(), 120.0f);
}

TEST(KaiserFilterqv, BesselAndWindowEqualNumpyKaiser) {
  // I0 converges in double also for the large beta of 120 dB (12.27).
  for (const KaiserCase& c : kKaiserCases) {
    SCOPED_TRACE(c.attenuation);
    const int half = c.order / 2;
    const double i0 = CKaiserFilterqv::besselI0d(c.beta);
    for (int i = -half; i <= half; ++i) {
      const double r = static_cast<double>(i) / half;
      const double w = CKaiserFilterqv::besselI0d(c.beta * std::sqrt(1 - r * r)) / i0;
      EXPECT_NEAR(w, c.window[i + half], 1e-6) << i;
    }
  }
  EXPECT_NEAR(CKaiserFilterqv::besselI0(0), 1.0f, 0);
  EXPECT_NEAR(CKaiserFilterqv::besselI0d(12.26526), 24430.40185694905, 1e-8);  // scipy.special.i0
}

TEST(KaiserFilterqv, DesignsEqualTheScipyReferenceAndReachTheirStopBand) {
  for (const KaiserCase& c : kKaiserCases) {
    SCOPED_TRACE(::testing::Message() << c.rate << " Hz type " << c.type << " " << c.attenuation << " dB");
    CKaiserFilterqvx f;
    setUp(f, c);
    ASSERT_EQ(f.getOrder(), c.order);
    EXPECT_NEAR(f.getBeta(), c.beta, 1e-5);
    const float* h = f.getCoefficients();
    for (int i = 0; i <= c.order; ++i) EXPECT_NEAR(h[i], c.coef[i], 2e-7) << i;
    EXPECT_GE(f.stopBandAttenuation(), c.attenuation - 1.02);
    EXPECT_GE(c.stopDb, c.attenuation - 1.02);
  }
}

TEST(KaiserFilterqv, BandPassHasUnitGainInItsBand) {
  CKaiserFilterqvx f;
  const KaiserCase& c = kKaiserCases[1];  // 1000..2000 Hz at 8000 Hz
  setUp(f, c);
  const int half = f.getOrder() / 2;
  const double w = M_PI * 1500 / 4000;
  double sum = f.getCoefficients()[half];
  for (int i = 1; i <= half; ++i) sum += 2 * f.getCoefficients()[half + i] * std::cos(i * w);
  EXPECT_NEAR(sum, 1.0, 0.02);
}

TEST(KaiserFilterqv, FilterEqualsLfilterWithTheDelayTakenOut) {
  std::vector<float> in(std::begin(kFirIn), std::end(kFirIn));
  for (const KaiserCase& c : kKaiserCases) {
    SCOPED_TRACE(c.order);
    CKaiserFilterqvx f;
    setUp(f, c);
    float* y = f.filterFloat(in.data(), static_cast<int>(in.size()));
    ASSERT_NE(y, nullptr);
    for (size_t n = 0; n < in.size(); ++n) EXPECT_NEAR(y[n], c.firOut[n], 1e-5 * 32768) << n;
    std::free(y);
  }
}

TEST(KaiserFilterqv, ConstantReachesItsSteadyValueWithoutDelay) {
  CKaiserFilterqvx f;
  f.setRate(8000);
  f.estimateOrder();
  f.design();
  double sum = 0;
  for (int i = 0; i <= 58; ++i) sum += f.getCoefficients()[i];
  std::vector<float> in(400, 1000.0f);
  float* y = f.filterFloat(in.data(), 400);
  // From sample M/2 on every tap sees the constant until M/2 before the end.
  EXPECT_LT(y[0], 0.75 * 1000 * sum);
  for (int n = 29; n < 400 - 29; ++n) EXPECT_NEAR(y[n], 1000 * sum, 0.01) << n;
  std::free(y);
}

TEST(KaiserFilterqv, SoundFormats) {
  MessageBoxRecorder boxes;
  CSoundBankx empty;
  CKaiserFilterqvx f;
  f.setRate(8000);
  f.estimateOrder();
  f.design();
  EXPECT_EQ(f.filterSound(&empty), 0);
  EXPECT_EQ(boxes.last(), CString("No data for filtering"));

  // 8-bit: silence 128 stays 128, a constant offset passes the low pass (gain ~1) and is
  // written back unsigned; the loudest value is limited to 255.
  std::vector<unsigned char> b8(300, 128);
  for (size_t i = 100; i < 300; ++i) b8[i] = 228;
  CSoundBankx s8;
  sndtest::setSamples(s8, b8.data(), b8.size(), pcm(1, 8, 8000));
  EXPECT_EQ(f.filterSound(&s8), 1);
  const auto out8 = sndtest::bytes(s8);
  EXPECT_EQ(out8[10], 128);
  EXPECT_NEAR(out8[250], 228, 1);
  // The step is centred on its sample: the taps up to the centre see it, (1 + h[M/2]) / 2 of
  // the full gain, with h[M/2] = 0.3125.
  EXPECT_NEAR(out8[100], 128 + 100 * (1 + 0.3125) / 2, 1);
  std::vector<unsigned char> loud(200, 255);
  sndtest::setSamples(s8, loud.data(), loud.size(), pcm(1, 8, 8000));
  f.filterSound(&s8);
  EXPECT_GE(sndtest::bytes(s8)[100], 254);

  // 16-bit stereo: the channels stay apart and in place.
  std::vector<int16_t> st(2 * 400, 0);
  for (int i = 0; i < 400; ++i) st[2 * i] = 20000;
  CSoundBankx s16;
  sndtest::setSamples(s16, st.data(), st.size() * 2, pcm(2, 16, 8000));
  f.filterSound(&s16);
  const auto w = sndtest::words(s16);
  EXPECT_NEAR(w[2 * 200], 20000, 30);
  EXPECT_EQ(w[2 * 200 + 1], 0);

  // 24-bit sounds are left as they are.
  std::vector<unsigned char> b24(300, 7);
  CSoundBankx s24;
  WAVEFORMATEX f24 = pcm(1, 24, 8000);
  sndtest::setSamples(s24, b24.data(), b24.size(), f24);
  EXPECT_EQ(f.filterSound(&s24), 1);
  EXPECT_EQ(sndtest::bytes(s24), b24);
}
