/*
 * Checks the Morlet wavelets from single function values up to whole kernel tables, and the combo
 * boxes that choose a sub-type. A derived class opens the wavelet functions to the tests, and a
 * helper takes an object through the order the kernels need: fields, default scales, parameter
 * check, _initKernel, _computeKernel. _initKernel binds the wavelet functions and a name by
 * m_morletSubType; _computeKernel then fills m_knlReal and m_knlImag, one row per frequency from
 * the centre tap outwards. Only that half is stored, so sums over a full kernel count the taps
 * beside the centre twice.
 */
#include "dsp/transforms/CwtData01CMorlet.h"

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "dsp/transforms/tests/CwtGoldens.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

// Exposes the wavelet functions.
class Morlet : public CCwtData01CMorlet03Set {
 public:
  using CCwtData01CMorlet01Func::_00fMorletReal;
  using CCwtData01CMorlet01Func::_01fMorletImag;
  using CCwtData01CMorlet01Func::_01fMorletReal;
  using CCwtData01CMorlet01Func::_02fMorletReal;
  using CCwtData01CMorlet01Func::_03fMorletImag;
  using CCwtData01CMorlet01Func::_03fMorletReal;
  using CCwtData01CMorlet01Func::_3P01fMorletReal;
  using CCwtData01CMorlet01Func::_3P02MorletImag;
  using CCwtData01CMorlet01Func::_3P02MorletReal;
  using CCwtData01CMorlet01Func::_3P03MorletImag;
  using CCwtData01CMorlet01Func::_3P03MorletReal;
};

// A checked set-up with its kernels; sub-type and flags are set before the checks.
void prepare(Morlet& m, double rate, double low, double high, INT64 bands, int power, int subType, int centre,
             int normalise, double sigma = 6) {
  m.m_morletSubType = subType;
  m.m_knlShiftDcenter = centre;
  m.m_knlNormalize = normalise;
  m.m_sigma = sigma;
  // A failed ASSERT leaves only this helper, not the test that called it, so the caller still runs
  // on with a half-prepared object.
  ASSERT_EQ(m.defaultFreqScal4DataSzSrFb(1000, rate, bands), 1);
  ASSERT_EQ(m.checkKernelParam(rate, low, high, bands, power, 0, false), 1);
  ASSERT_EQ(m._initKernel(), 1);
  ASSERT_EQ(m._computeKernel(), 1);
}

TEST(MorletFunctions, ValuesAtTheCentre) {
  Morlet m;
  // At the centre the Gaussian and the cosine are both 1, which leaves 1 less the correction
  // exp(-sigma^2 / 2), here exp(-36 / 2).
  EXPECT_DOUBLE_EQ(m._00fMorletReal(10, 0, 6, 1000), 1 - std::exp(-18.0));
  struct Case {
    double f, s, r;
  } const cases[] = {{10, 6, 1000}, {3.5, 1.5, 250}, {400, 12, 44100}};
  for (const Case& c : cases) {
    EXPECT_EQ(m._3P02MorletReal(c.f, 0, c.s, c.r), 1.0);
    EXPECT_EQ(m._3P02MorletImag(c.f, 0, c.s, c.r), 0.0);
    // This pair has its zero in the real part and its peak in the imaginary part, the reverse of
    // 3P02. It is therefore no even real and odd imaginary pair, and sub-type 6 gets the standard
    // functions instead.
    EXPECT_EQ(m._3P03MorletReal(c.f, 0, c.s, c.r), 0.0);
    EXPECT_EQ(m._3P03MorletImag(c.f, 0, c.s, c.r), 0.398942);
    EXPECT_EQ(m._3P01fMorletReal(c.f, 7, c.s, c.r), m._3P02MorletReal(c.f, 7, c.s, c.r));
    // The 3P Gaussian divides by sigma, not sigma squared.
    const double x = 7 * c.f / c.r;
    // x is the time in cycles: tap 7 of 10 Hz at 1000 Hz is 0.07.
    EXPECT_DOUBLE_EQ(m._3P02MorletReal(c.f, 7, c.s, c.r), std::exp(-0.5 * x * x / c.s) * std::cos(2 * M_PI * x));
  }
  // Tap 10 is 0.01 s, a tenth of a cycle at 10 Hz. The expected value takes the correction
  // exp(-18) off the sine.
  EXPECT_DOUBLE_EQ(m._01fMorletImag(10, 10, 6, 1000),
                   std::exp(-0.5 * std::pow(10 / 6.0 * 0.1589 * 0.01, 2)) *
                       (std::sin(0.1589 * 0.1) - std::exp(-18.0)));
  // Tap 5 of 20 Hz is again 0.1 cycles. The 8 is 2 * sigma^2, so this Gaussian has a standard
  // deviation of sigma whole cycles.
  EXPECT_DOUBLE_EQ(m._02fMorletReal(20, 5, 2, 1000),
                   std::exp(-0.01 / 8) * std::cos(2 * M_PI * 0.1) / (2 * 2.506628275));
}

TEST(MorletFunctions, StandardMorletIsProportionalToMne) {
  Morlet m;
  for (size_t c = 0; c < goldens::kMorletGoldenCount; ++c) {
    const goldens::MorletGolden& g = goldens::kMorletGoldens[c];
    SCOPED_TRACE(testing::Message() << g.freq << " Hz at " << g.sampleRate << ", sigma " << g.sigma);
    // The two wavelets may differ by one constant factor. It is taken from the centre tap, so tap
    // 0 agrees by construction and the later taps test the shape.
    const double scale = m._03fMorletReal(g.freq, 0, g.sigma, g.sampleRate) / g.w[0];
    EXPECT_GT(scale, 0);
    for (int k = 0; k < g.taps; ++k) {
      const double re = m._03fMorletReal(g.freq, k, g.sigma, g.sampleRate) / scale;
      const double im = m._03fMorletImag(g.freq, k, g.sigma, g.sampleRate) / scale;
      // The tolerance is relative to the centre tap, because outer taps and zero crossings are too
      // small for a relative error of their own.
      EXPECT_NEAR(re, g.w[2 * k], 1e-12 * g.w[0]) << k;
      EXPECT_NEAR(im, g.w[2 * k + 1], 1e-12 * g.w[0]) << k;
    }
  }
}

TEST(MorletKernels, SubTypesBindTheirFunctionsAndNames) {
  testsupport::MessageBoxRecorder boxes;
  Morlet m;
  // A new object already selects sub-type 3, but its name stays the general one until _initKernel
  // binds the functions.
  EXPECT_EQ(m.m_morletSubType, 3);
  EXPECT_EQ(m.m_name, CString("Morlet CWT"));
  ASSERT_EQ(m._initKernel(), 1);
  EXPECT_EQ(m.m_name, CString("Morlet Standard 2P03"));

  const char* names[] = {"Morlet Standard 1P01", "Morlet Standard 2P01", "Morlet Standard 2P02",
                         "Morlet Standard 2P03", "Morlet standard 3P 01", "Morlet standard 3P 02",
                         "Morlet standard 3P 03"};
  // The standard Morlet stands in for sub-types whose functions are no even real and odd
  // imaginary pair of one width.
  const Morlet::MorletFn real[] = {&Morlet::_03fMorletReal, &Morlet::_03fMorletReal, &Morlet::_02fMorletReal,
                                   &Morlet::_03fMorletReal, &Morlet::_3P01fMorletReal, &Morlet::_3P02MorletReal,
                                   &Morlet::_03fMorletReal};
  // One object goes through all the sub-types, so a binding left over from the sub-type before
  // would show.
  for (int s = 0; s < 7; ++s) {
    m.m_morletSubType = s;
    ASSERT_EQ(m._initKernel(), 1);
    EXPECT_EQ(m.m_name, CString(names[s])) << s;
    EXPECT_EQ(m.m_fnMorletReal, real[s]) << s;
  }
  EXPECT_EQ(boxes.count(), 0u);
  // The values just outside 0 to 6 are refused with a message. The name and function bound last,
  // those of sub-type 6, must stay in place.
  for (int bad : {7, -1}) {
    m.m_morletSubType = bad;
    EXPECT_EQ(m._initKernel(), 0);
    EXPECT_EQ(boxes.last(), CString("Select CWT Morlet 2P alogirthms error!"));
    EXPECT_EQ(m.m_name, CString(names[6]));
    EXPECT_EQ(m.m_fnMorletReal, real[6]);
  }
}

TEST(MorletKernels, BrokenSubTypesGiveTheStandardKernel) {
  Morlet standard;
  prepare(standard, 1000, 10, 100, 5, 0, 3, 1, 1);
  // These sub-types keep their own names but bind the standard functions, so their kernels must
  // match bit for bit, with centring and normalising switched on as well.
  for (int s : {0, 1, 6}) {
    SCOPED_TRACE(s);
    Morlet m;
    prepare(m, 1000, 10, 100, 5, 0, s, 1, 1);
    // The loops below index both objects by one half size, so a difference has to end the test
    // here.
    ASSERT_EQ(m.m_knlHalfSz, standard.m_knlHalfSz);
    for (INT64 f = 0; f < 5; ++f)
      for (INT64 k = 0; k < m.m_knlHalfSz; ++k) {
        EXPECT_EQ(m.m_knlReal[f][k], standard.m_knlReal[f][k]);
        EXPECT_EQ(m.m_knlImag[f][k], standard.m_knlImag[f][k]);
      }
  }
}

TEST(MorletKernels, EveryBandHasItsOwnKernelToFiveStandardDeviationsOfItsSubType) {
  struct Case {
    int subType;
    // Dividing by the frequency gives the width of a band. Sub-type 3 has 954.9 samples at 1 Hz
    // and 95.49 at 10 Hz; five of those are 477.5, which makes 478 taps. The 3P widths use sqrt(6)
    // because their Gaussian divides by sigma.
    double sd;  // of the Gaussian at 1 Hz, 1 kHz, sigma 6, in samples
  } const cases[] = {
      {3, 6 * 1000 / (2 * M_PI)}, {2, 6 * 1000.0}, {4, std::sqrt(6.0) * 1000}, {5, std::sqrt(6.0) * 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subType);
    Morlet m;
    prepare(m, 1000, 10, 100, 4, 0, c.subType, 0, 0);
    EXPECT_EQ(m.m_knlHalfSz % 2, 1);
    ASSERT_EQ(m.m_knlTaps.size(), 4u);
    for (INT64 f = 0; f < 4; ++f) {
      // Four linear bands from 10 to 100 Hz lie 30 Hz apart.
      const double freq = 10 + 30 * f, sd = c.sd / freq;
      const INT64 taps = m.m_knlTaps[f];
      SCOPED_TRACE(testing::Message() << freq << " Hz, " << taps << " taps");
      // The last tap lies inside five standard deviations, the first one left out at or beyond.
      EXPECT_LT(static_cast<double>(taps - 1), 5 * sd);
      EXPECT_GE(static_cast<double>(taps), 5 * sd);
      // The rows share one length, m_knlHalfSz, while m_knlTaps holds the used part of each; the
      // rest must be zero.
      EXPECT_LE(taps, m.m_knlHalfSz);
      const double edge = std::hypot(m.m_knlReal[f][taps - 1], m.m_knlImag[f][taps - 1]);
      // The magnitude of the complex tap is its Gaussian envelope, and at five standard deviations
      // that has fallen to exp(-25 / 2) of the centre. This needs the raw kernel, without
      // centring.
      EXPECT_GE(edge / m.m_knlReal[f][0], std::exp(-12.5));
      for (INT64 k = taps; k < m.m_knlHalfSz; ++k) {
        EXPECT_EQ(m.m_knlReal[f][k], 0.0);
        EXPECT_EQ(m.m_knlImag[f][k], 0.0);
      }
    }
  }
}

TEST(MorletKernels, FrequencyRowsFollowTheStepsAndStopAtTheTop) {
  // Raw standard kernels: row i's centre tap is 1 / (sqrt(pi) w) with w = sigma / (2 pi f).
  auto centreFreq = [](const Morlet& m, INT64 row) {
    // Solves the centre value for f. It holds only for standard kernels that are neither centred
    // nor normalised.
    return m.m_knlReal[row][0] * std::sqrt(M_PI) * m.m_sigma / (2 * M_PI);
  };
  Morlet m;
  prepare(m, 1000, 1, 100, 3, 1, 3, 0, 0);
  // Three power steps from 1 to 100 Hz have two intervals, so the ratio is sqrt(100) = 10.
  EXPECT_NEAR(m.m_freqStepRatio, 10, 1e-13);
  EXPECT_EQ(m.m_spctmFreqPts, 3);
  EXPECT_NEAR(centreFreq(m, 0), 1, 1e-12);
  EXPECT_NEAR(centreFreq(m, 1), 10, 1e-11);
  EXPECT_NEAR(centreFreq(m, 2), 100, 1e-10);
  // _computeKernel uses the stored ratio as it is. Row 1 becomes 20 Hz, and row 2 would be 400 Hz
  // but is held at the upper limit of 100.
  m.m_freqStepRatio = 20;
  ASSERT_EQ(m._computeKernel(), 1);
  EXPECT_NEAR(centreFreq(m, 1), 20, 1e-11);
  EXPECT_NEAR(centreFreq(m, 2), 100, 1e-10);

  Morlet linear;
  prepare(linear, 1000, 10, 40, 4, 0, 3, 0, 0);
  EXPECT_NEAR(centreFreq(linear, 1), 20, 1e-11);
  EXPECT_NEAR(centreFreq(linear, 3), 40, 1e-11);
  // Row 2 is 10 + 2 * 10 = 30 Hz.
  for (INT64 k = 1; k < linear.m_knlTaps[2]; ++k)
    EXPECT_DOUBLE_EQ(linear.m_knlImag[2][k], linear._03fMorletImag(30, static_cast<double>(k), 6, 1000));

  Morlet none;
  // A sampling rate alone is not enough: without the checks and _initKernel before it,
  // _computeKernel returns 0.
  none.m_sampleRate = 1000;
  EXPECT_EQ(none._computeKernel(), 0);
}

TEST(MorletKernels, ZeroMeanKernelTakesTheCorrectionTermOffItsRealPart) {
  // One cycle: the correction exp(-1/2) leaves a visible mean in the plain cosine part.
  Morlet plain, zero;
  prepare(plain, 1000, 10, 50, 5, 0, 3, 0, 0, 1);
  prepare(zero, 1000, 10, 50, 5, 0, 3, 1, 0, 1);
  ASSERT_EQ(plain.m_knlHalfSz, zero.m_knlHalfSz);
  for (INT64 f = 0; f < 5; ++f) {
    SCOPED_TRACE(f);
    double sumPlain = plain.m_knlReal[f][0], sumZero = zero.m_knlReal[f][0], gain = plain.m_knlReal[f][0];
    for (INT64 k = 0; k < zero.m_knlTaps[f]; ++k) {
      // The real part less exp(-sigma^2 / 2) times the Gaussian; the imaginary part as it was.
      const double envelope = std::hypot(plain.m_knlReal[f][k], plain.m_knlImag[f][k]);
      // The plain parts are the Gaussian times cosine and sine, so their hypot gives the Gaussian
      // back.
      EXPECT_NEAR(zero.m_knlReal[f][k], plain.m_knlReal[f][k] - std::exp(-0.5) * envelope, 1e-15 * gain);
      EXPECT_EQ(zero.m_knlImag[f][k], plain.m_knlImag[f][k]);
      // The centre tap is already in the sums; each other tap stands for itself and its mirror
      // image.
      if (k > 0) {
        sumPlain += 2 * plain.m_knlReal[f][k];
        sumZero += 2 * zero.m_knlReal[f][k];
        gain += 2 * envelope;
      }
    }
    // The plain kernel passes a constant at 0.6 of its gain; the zero-mean one at the few
    // parts in a million that the cut at five standard deviations leaves.
    EXPECT_GT(sumPlain / gain, 0.5);
    EXPECT_LT(std::fabs(sumZero) / gain, 1e-5);
    EXPECT_EQ(zero.m_knlMeanReal[f], 0.0);
    EXPECT_EQ(zero.m_knlImag[f][0], 0.0);
  }
  // Normalised: divided by its own sum of squares, the full kernel's sum of squares is its
  // reciprocal.
  Morlet normalised;
  prepare(normalised, 1000, 40, 200, 5, 0, 3, 1, 1, 1);
  for (INT64 f = 0; f < 5; ++f) {
    double squares = normalised.m_knlReal[f][0] * normalised.m_knlReal[f][0];
    for (INT64 k = 1; k < normalised.m_knlHalfSz; ++k)
      squares += 2 * normalised.m_knlReal[f][k] * normalised.m_knlReal[f][k];
    // With E the sum of squares before the division, the stored kernel has E / E^2 = 1 / E. If E
    // were 4, the squares would add up to 0.25.
    EXPECT_NEAR(squares * normalised.m_knlEnergyReal[f], 1, 1e-12) << f;
  }
}

enum : int { IDD_CWT_TYPES = 9851, IDC_TYPE = 301, IDC_SUBTYPE = 302 };

// Being at namespace scope, this object is constructed before the test body runs, so the template
// is there when Create asks for it.
const afxui::DialogTemplateRegistration registerTypes({
    .id = IDD_CWT_TYPES,
    .caption = "Wavelet",
    .cx = 200,
    .cy = 60,
    .style = WS_POPUP | WS_CAPTION,
    .controls = {
        {IDC_TYPE, afxui::Control::DropDownList, "", 7, 7, 90, 80, WS_VSCROLL},
        {IDC_SUBTYPE, afxui::Control::DropDownList, "", 100, 7, 90, 80, WS_VSCROLL},
    }});

TEST(MorletTypeBoxes, FillAndReadTheTypeAndSubType) {
  CDialogEx dlg(IDD_CWT_TYPES);
  ASSERT_TRUE(dlg.Create(IDD_CWT_TYPES));
  auto* type = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_TYPE));
  auto* sub = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_SUBTYPE));
  ASSERT_NE(type, nullptr);
  ASSERT_NE(sub, nullptr);
  Morlet m;
  EXPECT_EQ(m.getSubType(sub), -1);  // an empty box has no selection
  EXPECT_EQ(m.m_morletSubType, 3);

  ASSERT_EQ(m.setType(type), 1);
  EXPECT_EQ(type->GetCount(), 1);
  CString text;
  type->GetLBText(0, text);
  EXPECT_EQ(text, CString("Morlet"));
  EXPECT_EQ(m.getType(type), 0);

  // setSubType selects the entry of the current m_morletSubType, so the field is set before the
  // box is filled.
  m.m_morletSubType = 5;
  ASSERT_EQ(m.setSubType(0, sub), 1);
  ASSERT_EQ(sub->GetCount(), 7);
  const char* labels[] = {"STD1P01", "STD2P01", "STD2P02", "STD2P03", "STD3P01", "STD3P02", "STD3P03"};
  for (int i = 0; i < 7; ++i) {
    sub->GetLBText(i, text);
    EXPECT_EQ(text, CString(labels[i]));
  }
  EXPECT_EQ(sub->GetCurSel(), 5);
  sub->SetCurSel(2);
  EXPECT_EQ(m.getSubType(sub), 2);
  EXPECT_EQ(m.m_morletSubType, 2);
  // With no selection getSubType returns -1 and does not store it; the sub-type read before stays
  // valid for _initKernel.
  sub->SetCurSel(-1);
  EXPECT_EQ(m.getSubType(sub), -1);
  EXPECT_EQ(m.m_morletSubType, 2);
  ASSERT_EQ(m.setSubType(0, sub), 1);  // refilling does not add twice
  EXPECT_EQ(sub->GetCount(), 7);

  // For a null box the setters report 0 and the getters -1, since 0 is a valid entry index.
  EXPECT_EQ(m.setType(nullptr), 0);
  EXPECT_EQ(m.setSubType(0, nullptr), 0);
  EXPECT_EQ(m.getType(nullptr), -1);
  EXPECT_EQ(m.getSubType(nullptr), -1);
  dlg.DestroyWindow();
}

}  // namespace
