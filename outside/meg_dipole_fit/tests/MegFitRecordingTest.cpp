// The MEG dipole fit on the recorded field of the shared CTF average against MNE-Python, through
// the program's chain (the CTF reader, the fit channels and samples the time scan takes, its
// sphere at (0, 40, 0) mm): the fit's lead fields against make_forward_solution with and without
// the recorded gradient, the fits of samples 80 to 110 against mne.fit_dipole, and a dipole MNE
// simulated into the recording's own noise.
#include "outside/meg_dipole_fit/DlgMegFit.h"

#include "outside/meg_dipole_fit/MEGFwdInvDataqv.h"
#include "outside/meg_dipole_fit/MegDipoleFit.h"
#include "outside/meg_dipole_fit/MegFitDataset.h"
#include "outside/meg_dipole_fit/tests/FitRecording.h"
#include "source/dipole/DipoleFace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace rec {
#include "source/meg_forward_leadfield/tests/data/MegForwardRecordingGoldens.inc"
}
namespace mne {
#include "outside/meg_dipole_fit/tests/data/MegFitRecordingGoldens.inc"
}

namespace {

CMEGDataqv* current = nullptr;
CMEGDataqv* currentData(CPtrArray**) { return current; }

double distance(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }
double norm(const double* a) { return std::hypot(a[0], a[1], a[2]); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// MNE's row of a channel of ours; -1 without one.
int mneRow(const std::string& name, const char* const* names, int count) {
  for (int m = 0; m < count; ++m)
    if (std::string(names[m]).substr(0, name.size() + 1) == name + "-") return m;
  return -1;
}

struct FitRecording : ::testing::Test {
  void SetUp() override {
    SORAVEX_REQUIRE_TESTDATA(folder);
    dataset = fitrec::readAverage(folder, dir, doc);
    ASSERT_NE(dataset, nullptr);
    current = dataset.get();
  }
  void TearDown() override { current = nullptr; }

  // The largest and median deviation per channel of the fit's lead fields from MNE's.
  void compareLeadFields(const double* reference, double& worst, double& mid) {
    MegFitChannels channels;
    CString message;
    ASSERT_EQ(megFitChannels(dataset.get(), CString(), channels, message), 1) << message.toUtf8();
    CMegDipoleFit engine;
    engine.setSphereCentre(rec::kRecordingSphereM);
    ASSERT_EQ(engine.setChannels(channels.coils), 1);
    std::vector<std::vector<double>> ours(rec::kCtfSources, std::vector<double>(3 * channels.coils.size()));
    for (int s = 0; s < rec::kCtfSources; ++s) ASSERT_EQ(engine.leadField(rec::kCtfSourceM + 3 * s, ours[s].data()), 1);
    std::vector<double> rows;
    CMDTrialqv* trial = dataset->getTrialqv(-1);
    for (size_t c = 0; c < channels.index.size(); ++c) {
      const std::string name = trial->getChannelName(channels.index[c]).toUtf8();
      const int m = mneRow(name, rec::kCtfNames, rec::kCtfChannels);
      ASSERT_GE(m, 0) << name;
      double diff = 0.0, ref = 0.0;
      for (int s = 0; s < rec::kCtfSources; ++s)
        for (int k = 0; k < 3; ++k) {
          const double v = reference[3 * rec::kCtfSources * m + 3 * s + k];
          diff += (ours[s][3 * c + k] - v) * (ours[s][3 * c + k] - v);
          ref += v * v;
        }
      rows.push_back(std::sqrt(diff / ref));
    }
    worst = *std::max_element(rows.begin(), rows.end());
    mid = median(rows);
  }

  // The time scan of samples kRecFirst to kRecLast with the package's default sphere, or with
  // its radius opened to radius (mm).
  CDipoleFaceqv& timeScan(double radius = 0.0) {
    seed.cleanDipoles();
    CDlgMegFitTime dlg(&package, &seed);
    dlg.getter = &currentData;
    EXPECT_EQ(dlg.m_cy, mne::kRecSphereM[1] * 1e3);
    if (radius > 0.0) dlg.m_radius = radius;
    dlg.m_first = mne::kRecFirst;
    dlg.m_last = mne::kRecLast;
    EXPECT_EQ(dlg.runFit(), mne::kRecSamples) << dlg.m_result.toUtf8();
    result = dlg.m_result;
    return seed;
  }

  static void dipole(const CDipolesqv& d, double pos[3], double moment[3]) {
    double o[3];
    d.getDipoleLocationD(pos[0], pos[1], pos[2]);
    d.getDipoleOrientation(o[0], o[1], o[2]);
    for (int k = 0; k < 3; ++k) pos[k] *= 1e-3, moment[k] = o[k] * d.getDipoleMoment() * 1e-9;
  }

  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  std::unique_ptr<CMEGDataqv> dataset;
  CMEGFwdInvDataqv package;
  CDipoleFaceqv seed;
  CString result;
};

}  // namespace

TEST_F(FitRecording, LeadFieldsMatchMakeForwardSolutionWithAndWithoutTheGradient) {
  double worst = 0.0, mid = 0.0;
  compareLeadFields(rec::kCtfLeadFieldGrade3, worst, mid);
  EXPECT_LT(worst, 0.01);
  std::printf("fit, gradient order 3: lead fields of MNE's within %.4f (median), %.4f (largest) per channel\n", mid,
              worst);
  ASSERT_EQ(dataset->setGradient2Non(), 1);
  compareLeadFields(rec::kCtfLeadFieldGrade0, worst, mid);
  EXPECT_LT(worst, 0.01);
  std::printf("fit, no gradient: lead fields of MNE's within %.4f (median), %.4f (largest) per channel\n", mid, worst);
}

// Where MNE's dipole explains more than 60% of the field: the median position within 2 mm of
// MNE's, each moment within 10%, each goodness of fit within 0.05. The search reaches the best
// optimum: at every sample whose dipole of MNE's lies inside the search sphere (90 mm) the
// goodness of fit is no more than 0.01 below MNE's, and with the sphere opened so that the
// sensors bound the search, as they bound MNE's, at every sample.
TEST_F(FitRecording, RecordedSamplesFitAsFitDipoleFitsThem) {
  CDipoleFaceqv& fits = timeScan();
  ASSERT_EQ(fits.getTotalDipoles(), static_cast<unsigned>(mne::kRecSamples));
  EXPECT_NE(result.Find(CString("on 144 channels, gradient order 3")), -1) << result.toUtf8();
  std::vector<double> distances, moments, gofs;
  double worstBelow = -1.0;
  int inside = 0;
  for (int s = 0; s < mne::kRecSamples; ++s) {
    SCOPED_TRACE(mne::kRecFirst + s);
    double pos[3], q[3];
    dipole(*fits.getDipole(s), pos, q);
    const double gof = 1.0 - fits.getDipole(s)->fitError;
    const double mneGof = mne::kRecMneGof[s];
    if (distance(mne::kRecMnePos + 3 * s, mne::kRecSphereM) < package.sphere[3] * 1e-3) {
      ++inside;
      worstBelow = std::max(worstBelow, mneGof - gof);
      EXPECT_GE(gof, mneGof - 0.01);
    }
    if (mneGof <= 0.6) continue;
    distances.push_back(distance(pos, mne::kRecMnePos + 3 * s) * 1e3);
    moments.push_back(distance(q, mne::kRecMneMoment + 3 * s) / norm(mne::kRecMneMoment + 3 * s));
    gofs.push_back(std::fabs(gof - mneGof));
    EXPECT_LT(moments.back(), 0.10);
    EXPECT_LT(gofs.back(), 0.05);
  }
  ASSERT_GT(distances.size(), 5u);
  EXPECT_LT(median(distances), 2.0);
  std::printf("recorded samples, %zu of %d with MNE's GOF above 0.6: position %.2f mm (median), %.2f mm (largest) "
              "from MNE's; moment %.3f (median), %.3f (largest) of MNE's; GOF %.4f (median), %.4f (largest) from "
              "MNE's; at most %.4f below MNE's at the %d samples whose dipole of MNE's lies in the sphere\n",
              distances.size(), mne::kRecSamples, median(distances), *std::max_element(distances.begin(), distances.end()),
              median(moments), *std::max_element(moments.begin(), moments.end()), median(gofs),
              *std::max_element(gofs.begin(), gofs.end()), worstBelow, inside);

  CDipoleFaceqv& open = timeScan(150.0);
  ASSERT_EQ(open.getTotalDipoles(), static_cast<unsigned>(mne::kRecSamples));
  worstBelow = -1.0;
  for (int s = 0; s < mne::kRecSamples; ++s) {
    const double gof = 1.0 - open.getDipole(s)->fitError;
    worstBelow = std::max(worstBelow, mne::kRecMneGof[s] - gof);
    EXPECT_GE(gof, mne::kRecMneGof[s] - 0.01) << mne::kRecFirst + s;
  }
  std::printf("search bounded by the sensors: GOF at most %.4f below MNE's over all %d samples\n", worstBelow,
              mne::kRecSamples);
}

// MNE's field of a known dipole added to the trial's first samples (the recording's own noise)
// and placed at samples 80 to 110: the fit finds the dipole within 2 mm (median), as MNE does.
TEST_F(FitRecording, ADipoleSimulatedIntoTheRecordingsNoiseIsFound) {
  CMDTrialqv* trial = dataset->getTrialqv(-1);
  for (int c = 0; c < mne::kSimChannels; ++c) {
    const std::string name = std::string(mne::kSimNames[c]).substr(0, std::string(mne::kSimNames[c]).find('-'));
    CMDChannelqv* ch = nullptr;
    for (int j = 0; j < trial->getTotalChannel() && !ch; ++j)
      if (trial->getChannelName(j).toUtf8() == name) ch = trial->getChannel(j);
    ASSERT_NE(ch, nullptr) << name;
    double* wave = ch->getDataWave();
    for (int s = 0; s < mne::kRecSamples; ++s)
      wave[mne::kRecFirst + s] =
          wave[mne::kSimNoiseFirst + s] + mne::kSimField[c * mne::kRecSamples + s] / 1e-15 / ch->getUnitFactor();
  }
  CDipoleFaceqv& fits = timeScan();
  std::vector<double> truth, toMne, momentError;
  for (int s = 0; s < mne::kRecSamples; ++s) {
    double pos[3], q[3];
    dipole(*fits.getDipole(s), pos, q);
    truth.push_back(distance(pos, mne::kSimTruePos) * 1e3);
    toMne.push_back(distance(pos, mne::kSimMnePos + 3 * s) * 1e3);
    momentError.push_back(distance(q, mne::kSimTrueMoment + 3 * s) / norm(mne::kSimTrueMoment + 3 * s));
  }
  std::vector<double> mneTruth;
  for (int s = 0; s < mne::kRecSamples; ++s) mneTruth.push_back(distance(mne::kSimMnePos + 3 * s, mne::kSimTruePos) * 1e3);
  EXPECT_LT(median(truth), 2.0);
  EXPECT_LT(median(toMne), 2.0);
  std::printf("simulated dipole: ours %.2f mm (median), %.2f mm (largest) from it, MNE's %.2f mm (median), %.2f mm "
              "(largest); ours %.2f mm (median) from MNE's; moment %.3f (median) from the simulated one\n",
              median(truth), *std::max_element(truth.begin(), truth.end()), median(mneTruth),
              *std::max_element(mneTruth.begin(), mneTruth.end()), median(toMne), median(momentError));
}

