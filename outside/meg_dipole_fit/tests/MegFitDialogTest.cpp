// The MEG dipole fit on a real dataset: the CTF test recording's channels as the fit takes
// them, the scan dialogs fitting a dipole written into its samples, the lead-field dialog, the
// band pass of the frequency scan and the facade that owns them.
#include "outside/meg_dipole_fit/DlgMegFit.h"

#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/meg_dipole_fit/MEGFwdInvDataqv.h"
#include "outside/meg_dipole_fit/MegFimaFaceqv.h"
#include "outside/meg_dipole_fit/MegFitDataset.h"
#include "outside/meg_dipole_fit/tests/FitRecording.h"
#include "readers/ctf/MEGReaderFace.h"
#include "source/dipole/DipoleFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace fwd {
#include "source/meg_forward_leadfield/tests/data/MegForwardGoldens.inc"
}
namespace fit {
#include "outside/meg_dipole_fit/tests/data/MegDipoleFitGoldens.inc"
}
namespace rec {
#include "source/meg_forward_leadfield/tests/data/MegForwardRecordingGoldens.inc"
}
namespace band {
#include "outside/meg_dipole_fit/tests/data/MegBandPassGoldens.inc"
}

namespace {

CMEGDataqv* current = nullptr;
CMEGDataqv* currentData(CPtrArray**) { return current; }

struct MegFitRecording : ::testing::Test {
  void SetUp() override {
    SORAVEX_REQUIRE_TESTDATA(folder);
    dataset = fitrec::readAverage(folder, dir, doc);
    ASSERT_NE(dataset, nullptr);
    current = dataset.get();
  }
  void TearDown() override { current = nullptr; }

  // The golden dipole's field as the fit models it, from the trigger on (sample start) in the
  // good measuring channels, every other sample of them cleared; the package's sphere.
  void writeField() {
    start = static_cast<int>(dataset->getPreTrigPts());
    const double centre[3] = {package.sphere[0] * 1e-3, package.sphere[1] * 1e-3, package.sphere[2] * 1e-3};
    ASSERT_EQ(fitrec::writeModelField(dataset.get(), centre, fit::kFitTruePos, fit::kFitTrueMoment, fit::kFitSamples,
                                      start),
              kGoodChannels);
  }

  // The average's 151 gradiometers less the seven of its BadChannels file.
  static constexpr int kGoodChannels = 144;

  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  std::unique_ptr<CMEGDataqv> dataset;
  // What the dialogs work on: the fit package and the set they add to.
  CMEGFwdInvDataqv package;
  CDipoleFaceqv seed;
  int start = 0;  // the first sample writeField wrote
};

}  // namespace

// The fit takes the good gradiometers (the recording's bad channels and the user's marks left
// out) with MNE's geometry of them, and at the recorded third-order gradient each with its
// references' coils after its own two.
TEST_F(MegFitRecording, ChannelsAreTheGoodGradiometersWithTheirReferences) {
  MegFitChannels channels;
  CString message;
  ASSERT_EQ(megFitChannels(dataset.get(), CString(), channels, message), 1) << message.toUtf8();
  ASSERT_EQ(static_cast<int>(channels.coils.size()), kGoodChannels);
  EXPECT_EQ(channels.gradientOrder, 3);
  EXPECT_EQ(megFitChannelNote(channels), CString("144 channels, gradient order 3"));
  CMDTrialqv* trial = dataset->getTrialqv(-1);
  double worstNear = 0.0, worstFar = 0.0, worstNormal = 0.0, worstRadius = 0.0;
  for (size_t c = 0; c < channels.coils.size(); ++c) {
    const std::string name = trial->getChannelName(channels.index[c]).toUtf8();
    for (const char* bad : {"MRT11", "MRT12", "MRT21", "MRT22", "MRT23", "MRT31", "MRT32"}) EXPECT_NE(name, bad);
    int s = 0;
    while (s < fwd::kSensors && std::string(fwd::kSensorNames[s]).substr(0, name.size() + 1) != name + "-") ++s;
    ASSERT_LT(s, fwd::kSensors) << name;
    // Its own two coils, then the references' (one or two coils each).
    ASSERT_GT(channels.coils[c].size(), 2u + 10u) << name;
    for (int k = 0; k < 2; ++k) {
      const double* v = fwd::kCoilData + 16 * s + 8 * k;
      const MegFitCoil& coil = channels.coils[c][k];
      double& worstPos = k == 0 ? worstNear : worstFar;
      for (int m = 0; m < 3; ++m) {
        worstPos = std::max(worstPos, std::fabs(coil.pos[m] - v[m] * 1e-3));
        worstNormal = std::max(worstNormal, std::fabs(coil.normal[m] * coil.weight - v[3 + m] * v[6]));
      }
      worstRadius = std::max(worstRadius, std::fabs(coil.radius - v[7] * 1e-3));
    }
  }
  EXPECT_LT(worstNear, 1e-6);  // metres
  EXPECT_LT(worstFar, 2e-5);   // the file's 50.013 mm baseline against MNE's 50 mm
  EXPECT_LT(worstNormal, 1e-5);
  EXPECT_LT(worstRadius, 1e-12);

  // A channel the user marks bad leaves the fit as well.
  dataset->setGoodChnl4Alltrials(channels.index[0], 0);
  MegFitChannels fewer;
  ASSERT_EQ(megFitChannels(dataset.get(), CString(), fewer, message), 1);
  EXPECT_EQ(static_cast<int>(fewer.coils.size()), kGoodChannels - 1);
  EXPECT_EQ(fewer.index[0], channels.index[1]);
  // Without the gradient the channels carry their own coils alone.
  ASSERT_EQ(dataset->setGradient2Non(), 1);
  MegFitChannels plain;
  ASSERT_EQ(megFitChannels(dataset.get(), CString(), plain, message), 1);
  EXPECT_EQ(plain.gradientOrder, 0);
  for (const std::vector<MegFitCoil>& coils : plain.coils) EXPECT_EQ(coils.size(), 2u);

  // Name prefixes choose a part of the array; none matching is an error.
  struct Case {
    const char* filter;
    bool some;
  } cases[] = {{"ML", true}, {"ML, MR", true}, {"XX", false}};
  size_t left = 0;
  for (const Case& c : cases) {
    MegFitChannels part;
    EXPECT_EQ(megFitChannels(dataset.get(), CString(c.filter), part, message), c.some ? 1 : 0) << c.filter;
    if (std::string(c.filter) == "ML") left = part.coils.size();
    if (std::string(c.filter) == "ML, MR") {
      EXPECT_GT(part.coils.size(), left);
    }
  }
  EXPECT_GT(left, 0u);
  EXPECT_LT(left, static_cast<size_t>(kGoodChannels));
  EXPECT_EQ(message, CString("The dataset has no good MEG channels to fit."));
}

TEST_F(MegFitRecording, TimeScanAddsTheFittedDipolesToTheSeedSet) {
  writeField();
  CDlgMegFitTime dlg(&package, &seed);
  dlg.getter = &currentData;
  EXPECT_EQ(dlg.m_cy, 40.0);  // the package's default sphere
  dlg.m_first = start;
  dlg.m_last = start + fit::kFitSamples - 1;
  ASSERT_EQ(dlg.runFit(), fit::kFitSamples) << dlg.m_result.toUtf8();
  ASSERT_EQ(seed.getTotalDipoles(), static_cast<unsigned>(fit::kFitSamples));
  const double rate = dataset->getSampleRate(), pre = dataset->getPreTrigMsc();
  for (int s = 0; s < fit::kFitSamples; ++s) {
    const CDipolesqv* d = seed.getDipole(s);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(d->position[k], fit::kFitTruePos[k] * 1e3, 0.2) << s;
    const double* q = fit::kFitTrueMoment + 3 * s;
    EXPECT_NEAR(d->moment, std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]) * 1e9, 0.5) << s;  // nAm
    EXPECT_LT(d->fitError, 1e-3) << s;
    EXPECT_NEAR(d->latency, 1000.0 * (start + s) / rate - pre, 1e-9) << s;
  }
  EXPECT_EQ(package.lastSample, start + fit::kFitSamples - 1);
  EXPECT_NE(dlg.m_result.Find(CString("20 dipoles fitted on 144 channels, gradient order 3, best GOF 100.0%.")), -1) << dlg.m_result.toUtf8();

  // What a fit refuses, with its reason; nothing is added.
  struct Case {
    int first, last;
    double radius;
    bool dataset;
    const char* reason;
  } cases[] = {
      {0, 5, 90.0, false, "No dataset to fit."},
      {0, 5, 0.0, true, "The sphere radius must be positive."},
      {-1, 5, 90.0, true, "The samples -1 to 5 are outside the trial"},
      {10, 5, 90.0, true, "The samples 10 to 5 are outside the trial"},
  };
  for (const Case& c : cases) {
    current = c.dataset ? dataset.get() : nullptr;
    dlg.m_first = c.first, dlg.m_last = c.last, dlg.m_radius = c.radius;
    EXPECT_EQ(dlg.runFit(), 0) << c.reason;
    EXPECT_EQ(dlg.m_result.Find(CString(c.reason)), 0) << dlg.m_result.toUtf8();
  }
  EXPECT_EQ(seed.getTotalDipoles(), static_cast<unsigned>(fit::kFitSamples));
}

TEST_F(MegFitRecording, FrequencyScanFitsTheBandPassedSamples) {
  writeField();
  CDlgMegFitFrequency dlg(&package, &seed);
  dlg.getter = &currentData;
  dlg.m_first = start;
  dlg.m_last = start + 4;
  // A band from 0 Hz to Nyquist keeps every sample as it is: the time scan's dipoles.
  dlg.m_bandLow = 0.0;
  dlg.m_bandHigh = dataset->getSampleRate() / 2;
  ASSERT_EQ(dlg.runFit(), 5) << dlg.m_result.toUtf8();
  for (int s = 0; s < 5; ++s)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(seed.getDipole(s)->position[k], fit::kFitTruePos[k] * 1e3, 0.2);
  EXPECT_EQ(package.bandHigh, dlg.m_bandHigh);
  dlg.m_bandLow = 30.0;
  dlg.m_bandHigh = 10.0;
  EXPECT_EQ(dlg.runFit(), 0);
  EXPECT_EQ(dlg.m_result, CString("The band needs 0 <= low < high."));
}

TEST(MegFitBandPass, KeepsTheBandAndClearsTheRest) {
  const double rate = 600.0;
  std::vector<double> wave(1200);
  auto tone = [&](double f, int i) { return std::sin(2 * std::numbers::pi * f * i / rate); };
  for (int i = 0; i < 1200; ++i) wave[i] = 3.0 + tone(10.0, i) + 0.5 * tone(100.0, i);
  std::vector<double> band = wave;
  ASSERT_EQ(megFitBandPass(band, rate, 5.0, 40.0), 1);
  // The amplitudes of the tones and the offset in what is left: the 10 Hz tone alone.
  auto amplitude = [&](double f) {
    double p = 0.0;
    for (int i = 0; i < 1200; ++i) p += band[i] * (f > 0.0 ? tone(f, i) : 0.5);
    return 2.0 * p / 1200.0;
  };
  EXPECT_NEAR(amplitude(10.0), 1.0, 0.01);
  EXPECT_NEAR(amplitude(100.0), 0.0, 0.01);
  EXPECT_NEAR(amplitude(0.0), 0.0, 0.01);
  std::vector<double> same = wave;
  ASSERT_EQ(megFitBandPass(same, rate, 0.0, rate / 2), 1);
  for (int i = 0; i < 1200; ++i) ASSERT_NEAR(same[i], wave[i], 1e-12);
  struct Bad {
    double rate, low, high;
  } bad[] = {{0.0, 1.0, 2.0}, {600.0, 5.0, 5.0}, {600.0, -1.0, 5.0}};
  for (const Bad& b : bad) EXPECT_EQ(megFitBandPass(same, b.rate, b.low, b.high), 0) << b.low << " " << b.high;
}

// SciPy's band pass of the same construction (mirror, zeros to a power of two, bins cleared)
// on seeded series of odd, even and power-of-two lengths, with and without the mean.
TEST(MegFitBandPass, AgreesWithScipy) {
  for (const band::BandPassCase& c : band::kBandPassCases) {
    SCOPED_TRACE(testing::Message() << c.samples << " samples, " << c.low << "-" << c.high << " Hz");
    std::vector<double> wave(c.input, c.input + c.samples);
    double peak = 0.0;
    for (double v : wave) peak = std::max(peak, std::fabs(v));
    ASSERT_EQ(megFitBandPass(wave, c.rate, c.low, c.high), 1);
    for (int i = 0; i < c.samples; ++i) EXPECT_NEAR(wave[i], c.want[i], 1e-12 * peak) << i;
  }
}

// The table of the lead-field dialog: per good channel the fit's lead field in fT/nAm, which is
// MNE's compensated one of the recording.
TEST_F(MegFitRecording, LeadFieldDialogListsEachChannelsLeadField) {
  const double* centre = rec::kRecordingSphereM;
  package.setSphereXYZR(centre[0] * 1e3, centre[1] * 1e3, centre[2] * 1e3, 90.0);
  CDlgMegFitLeadfield dlg(&package);
  EXPECT_EQ(dlg.computeLeadfield(), 0);
  EXPECT_EQ(dlg.m_table, CString("No dataset or trial to fit."));
  dlg.dataset = dataset.get();
  dlg.m_px = rec::kCtfSourceM[0] * 1e3, dlg.m_py = rec::kCtfSourceM[1] * 1e3, dlg.m_pz = rec::kCtfSourceM[2] * 1e3;
  ASSERT_EQ(dlg.computeLeadfield(), 1) << dlg.m_table.toUtf8();
  const std::string table = dlg.m_table.toUtf8();
  const std::string head = "Channel   x   y   z (fT/nAm)\r\n";
  ASSERT_EQ(table.substr(0, head.size()), head);
  // The first channel, MLC11 ("-606" in MNE's names), at the first source.
  char name[32] = {};
  double v[3] = {0, 0, 0};
  ASSERT_EQ(std::sscanf(table.c_str() + head.size(), "%31s %lf %lf %lf", name, &v[0], &v[1], &v[2]), 4);
  EXPECT_EQ(std::string(name), "MLC11");
  EXPECT_EQ(std::string(rec::kCtfNames[0]), "MLC11-606");
  const double* m = rec::kCtfLeadFieldGrade3;  // channel 0, source 0
  const double size = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]) * 1e6;
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], m[k] * 1e6, 0.01 * size + 1e-4) << k;  // T/(A m) to fT/nAm
  int rows = 0;
  for (char ch : table) rows += ch == '\n';
  EXPECT_EQ(rows, 1 + kGoodChannels);
  dlg.m_px = centre[0] * 1e3, dlg.m_py = centre[1] * 1e3, dlg.m_pz = centre[2] * 1e3;
  EXPECT_EQ(dlg.computeLeadfield(), 0);
}

TEST_F(MegFitRecording, FacadeSharesOnePackageAndSeedAndOpensItsDialogs) {
  CMegFimaFaceqv facade;
  EXPECT_EQ(facade.getDipoleFaceqvSeed(false), nullptr);
  EXPECT_EQ(facade.getMagFwdInvsPkgqv(false), nullptr);
  CDipoleFaceqv* seed = facade.getDipoleFaceqvSeed(true);
  ASSERT_NE(seed, nullptr);
  EXPECT_EQ(facade.getDipoleFaceqvSeed(true), seed);
  CMEGFwdInvDataqv* package = facade.getMagFwdInvsPkgqv(true);
  double x, y, z, r;
  ASSERT_EQ(package->getSphereXYZR(x, y, z, r), 1);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 40.0);
  EXPECT_EQ(z, 0.0);
  EXPECT_EQ(r, 90.0);
  EXPECT_EQ(facade.showFIMAtimeDlg(nullptr), 0);
  EXPECT_EQ(facade.showFIMAfrequencyDlg(nullptr), 0);
  EXPECT_EQ(facade.showDipoleLeadfieldDlg(nullptr, true), 0);
  EXPECT_EQ(facade.showFIMAtimeDlg(&currentData), 1);
  EXPECT_EQ(facade.showFIMAtimeDlg(&currentData), 1);  // the same window again
  EXPECT_EQ(facade.showFIMAfrequencyDlg(&currentData), 1);
  EXPECT_EQ(facade.showDipoleLeadfieldDlg(dataset.get(), true), 1);
  EXPECT_EQ(boxes.count(), 0u);
}

// The time scan driven through its controls: the typed range and sphere reach the fit, the
// result shows in the dialog and the settings stay in the package for the next opening.
TEST_F(MegFitRecording, FitButtonFitsWhatTheControlsHold) {
  writeField();
  CDlgMegFitTime dlg(&package, &seed);
  dlg.getter = &currentData;
  ASSERT_TRUE(dlg.Create(CDlgMegFitTime::IDD, nullptr));
  EXPECT_EQ(testsupport::textOf(dlg, CDlgMegFitTime::IDC_CY), CString("40"));
  testsupport::typeInto(dlg, CDlgMegFitTime::IDC_FIRST, CString(std::to_string(start + 2).c_str()));
  testsupport::typeInto(dlg, CDlgMegFitTime::IDC_LAST, CString(std::to_string(start + 4).c_str()));
  testsupport::typeInto(dlg, CDlgMegFitTime::IDC_RADIUS, "85");
  testsupport::clickButton(dlg, CDlgMegFitTime::IDC_FIT);
  EXPECT_EQ(seed.getTotalDipoles(), 3u);
  EXPECT_NE(testsupport::textOf(dlg, CDlgMegFitTime::IDC_RESULT).Find(CString("3 dipoles fitted on 144 channels, gradient order 3")), -1);
  EXPECT_EQ(package.firstSample, start + 2);
  EXPECT_EQ(package.sphere[3], 85.0);
  CDlgMegFitTime again(&package, &seed);
  EXPECT_EQ(again.m_last, start + 4);
  EXPECT_EQ(boxes.count(), 0u);
  dlg.DestroyWindow();
}

// A recorded offset of each channel (here one per channel, on every sample) is taken off by
// the baseline before the trigger: the fit sees the field alone.
TEST_F(MegFitRecording, ChannelOffsetsAreTakenOffByTheBaseline) {
  writeField();
  CMDTrialqv* trial = dataset->getTrialqv(-1);
  MegFitChannels channels;
  CString message;
  ASSERT_EQ(megFitChannels(dataset.get(), CString(), channels, message), 1);
  for (size_t c = 0; c < channels.index.size(); ++c) {
    CMDChannelqv* ch = trial->getChannel(channels.index[c]);
    for (INT64 s = 0; s < ch->getTotalSample(); ++s) ch->getDataWave()[s] += 1e5 * (1.0 + 0.01 * c) / ch->getUnitFactor();
  }
  CDlgMegFitTime dlg(&package, &seed);
  dlg.getter = &currentData;
  dlg.m_first = start;
  dlg.m_last = start + 2;
  ASSERT_EQ(dlg.runFit(), 3) << dlg.m_result.toUtf8();
  for (int s = 0; s < 3; ++s)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(seed.getDipole(s)->position[k], fit::kFitTruePos[k] * 1e3, 0.2) << s;
}

// The recording's own average: every sample of a stretch after the stimulus fits inside the
// search region below the sensors, with a goodness of fit between 0 and 1.
TEST_F(MegFitRecording, RecordedSamplesFitInsideTheSphere) {
  CDlgMegFitTime dlg(&package, &seed);
  dlg.getter = &currentData;
  const int trigger = static_cast<int>(dataset->getPreTrigMsc() * dataset->getSampleRate() / 1000.0 + 0.5);
  dlg.m_first = trigger + 25;
  dlg.m_last = trigger + 45;
  ASSERT_EQ(dlg.runFit(), 21) << dlg.m_result.toUtf8();
  for (unsigned i = 0; i < seed.getTotalDipoles(); ++i) {
    const CDipolesqv* d = seed.getDipole(static_cast<int>(i));
    const double r[3] = {d->position[0] - dlg.m_cx, d->position[1] - dlg.m_cy, d->position[2] - dlg.m_cz};
    EXPECT_LT(std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]), dlg.m_radius) << i;
    EXPECT_GE(d->fitError, 0.0) << i;
    EXPECT_LE(d->fitError, 1.0) << i;
  }
}
