// The sphere-model MEG dipole fit against MNE-Python: lead fields of the real CTF array against
// make_forward_solution, and fits of a simulated dipole against mne.fit_dipole with and
// without noise; then the failures the fit reports.
#include "outside/meg_dipole_fit/MegDipoleFit.h"

#include "outside/meg_dipole_fit/tests/CtfGoldenChannels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace fit {
#include "outside/meg_dipole_fit/tests/data/MegDipoleFitGoldens.inc"
}

namespace {

// Exercises a CMegDipoleFit engine that is first given channels and a sphere centre, then asked
// for lead fields, moments at a fixed place or whole fits. The fixture prepares such an engine for
// its tests and fitAll runs a channels x samples array through it, while the lead-field test and
// the end of the failure test make engines of their own. Lengths are in metres, so a tolerance of
// 0.2e-3 is 0.2 mm. The reference moments and the MNE positions hold three numbers per sample, but
// kFitTruePos is one place shared by the samples.
double distance(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

double norm(const double* a) {
  const double z[3] = {0, 0, 0};
  return distance(a, z);
}

struct MegFitSamples : ::testing::Test {
  void SetUp() override {
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test fits
    // with an engine lacking channels.
    ASSERT_EQ(engine.setChannels(ctfGoldenChannels()), 1);
    engine.setSphereCentre(fit::kFitCentre);
  }
  // Our fits of every sample of a channels x samples array.
  std::vector<MegFitResult> fitAll(const double* data) {
    std::vector<MegFitResult> out;
    CString message;
    // ASSERT_EQ needs a function returning void, so a failed fit is only recorded and out is still
    // returned; callers check its size before indexing.
    EXPECT_EQ(engine.fitSamples(data, fit::kFitSamples, out, message), 1) << message.toUtf8();
    return out;
  }
  CMegDipoleFit engine;
};

}  // namespace

TEST(MegDipoleFitMne, LeadFieldColumnsMatchMakeForwardSolution) {
  CMegDipoleFit engine;
  ASSERT_EQ(engine.setChannels(ctfGoldenChannels()), 1);
  ASSERT_EQ(engine.channelCount(), fwd::kSensors);
  const double centre[3] = {fwd::kOriginMm[0] * 1e-3, fwd::kOriginMm[1] * 1e-3, fwd::kOriginMm[2] * 1e-3};
  engine.setSphereCentre(centre);
  std::vector<double> L(3 * fwd::kSensors);
  double worst = 0.0;
  for (int s = 0; s < fwd::kSources; ++s) {
    const double pos[3] = {fwd::kSourceMm[3 * s] * 1e-3, fwd::kSourceMm[3 * s + 1] * 1e-3, fwd::kSourceMm[3 * s + 2] * 1e-3};
    ASSERT_EQ(engine.leadField(pos, L.data()), 1);
    for (int k = 0; k < 3; ++k) {
      // One relative error per source and moment component, summed over the channels: sqrt(sum of
      // squared differences / sum of squared references). Keeping the largest stops one bad column
      // from hiding among good ones.
      double diff = 0.0, ref = 0.0;
      for (int c = 0; c < fwd::kSensors; ++c) {
        // The reference has a row of 3 * kSources values per channel, while L holds a single
        // source with three values per channel. Channel 1, source 2, component 0 is thus at 3 *
        // kSources + 6 here and at 3 in L.
        const double m = fwd::kLeadFieldOrder2[3 * fwd::kSources * c + 3 * s + k];
        diff += (L[3 * c + k] - m) * (L[3 * c + k] - m);
        ref += m * m;
      }
      worst = std::max(worst, std::sqrt(diff / ref));
    }
  }
  EXPECT_LT(worst, 1e-10);
}

TEST_F(MegFitSamples, NoiseFreeFitsAgreeWithFitDipole) {
  const std::vector<MegFitResult> ours = fitAll(fit::kCleanData);
  ASSERT_EQ(static_cast<int>(ours.size()), fit::kFitSamples);
  double worstPos = 0.0, worstTrue = 0.0, worstMoment = 0.0, leastGof = 1.0;
  for (int s = 0; s < fit::kFitSamples; ++s) {
    const MegFitResult& r = ours[s];
    worstPos = std::max(worstPos, distance(r.pos, fit::kCleanMnePos + 3 * s));
    worstTrue = std::max(worstTrue, distance(r.pos, fit::kFitTruePos));
    // The length of the vector difference over the reference length, so an error in direction
    // counts as well as one in strength.
    worstMoment = std::max(worstMoment, distance(r.moment, fit::kCleanMneMoment + 3 * s) / norm(fit::kCleanMneMoment + 3 * s));
    leastGof = std::min(leastGof, r.gof);
    EXPECT_LT(distance(r.pos, fit::kCleanMnePos + 3 * s), 0.2e-3) << "sample " << s;
    EXPECT_LT(distance(r.pos, fit::kFitTruePos), 0.2e-3) << "sample " << s;
    EXPECT_LT(distance(r.moment, fit::kCleanMneMoment + 3 * s) / norm(fit::kCleanMneMoment + 3 * s), 5e-3) << "sample " << s;
    EXPECT_LT(distance(r.moment, fit::kFitTrueMoment + 3 * s) / norm(fit::kFitTrueMoment + 3 * s), 5e-3) << "sample " << s;
    EXPECT_GE(r.gof, 0.999) << "sample " << s;
    // One-sided: a better fit than MNE's passes, a worse one only within 1e-6.
    EXPECT_GE(r.gof, fit::kCleanMneGof[s] - 1e-6) << "sample " << s;
  }
  std::printf("noise-free: |ours - fit_dipole| at most %.4f mm (ours from the true place %.4f mm), moment %.2g relative, "
              "GOF at least %.6f\n", worstPos * 1e3, worstTrue * 1e3, worstMoment, leastGof);
}

TEST_F(MegFitSamples, NoisyFitsStayNearFitDipole) {
  const std::vector<MegFitResult> ours = fitAll(fit::kNoisyData);
  ASSERT_EQ(static_cast<int>(ours.size()), fit::kFitSamples);
  std::vector<double> gaps;
  for (int s = 0; s < fit::kFitSamples; ++s) {
    gaps.push_back(distance(ours[s].pos, fit::kNoisyMnePos + 3 * s));
    // Both minimise the same residual: ours is never clearly the worse fit.
    EXPECT_GE(ours[s].gof, fit::kNoisyMneGof[s] - 1e-4) << "sample " << s;
  }
  // The median and the largest gap below are read by position, so the order matters. For an even
  // count the upper middle is taken: of 20 gaps, gaps[10] is the eleventh smallest.
  std::sort(gaps.begin(), gaps.end());
  EXPECT_LE(gaps[gaps.size() / 2], 1e-3);
  EXPECT_LE(gaps.back(), 3e-3);
  std::printf("with noise: |ours - fit_dipole| median %.4f mm, largest %.4f mm\n", gaps[gaps.size() / 2] * 1e3,
              gaps.back() * 1e3);
}

// At the true position the linear step alone recovers the tangential moment exactly, and a
// radial moment adds nothing to the field.
TEST_F(MegFitSamples, LinearMomentIsTheTangentialLeastSquaresSolution) {
  std::vector<double> L(3 * fit::kFitChannels), b(fit::kFitChannels);
  ASSERT_EQ(engine.leadField(fit::kFitTruePos, L.data()), 1);
  double radial[3];
  for (int k = 0; k < 3; ++k) radial[k] = fit::kFitTruePos[k] - fit::kFitCentre[k];
  const double* q = fit::kFitTrueMoment;
  for (int c = 0; c < fit::kFitChannels; ++c) {
    b[c] = 0.0;
    // The field comes from q plus a radial part, yet the fit must return q alone. This holds only
    // because q, the first sample's true moment, is itself tangential.
    for (int k = 0; k < 3; ++k) b[c] += L[3 * c + k] * (q[k] + 1e-6 * radial[k]);
  }
  MegFitResult r;
  ASSERT_EQ(engine.fitMoment(fit::kFitTruePos, b.data(), r), 1);
  EXPECT_LT(distance(r.moment, q) / norm(q), 1e-9);
  EXPECT_NEAR(r.gof, 1.0, 1e-12);
  // No tangential lead field at the centre.
  EXPECT_EQ(engine.fitMoment(fit::kFitCentre, b.data(), r), 0);
}

TEST_F(MegFitSamples, FailuresComeBackWithTheirMessage) {
  std::vector<double> zeros(fit::kFitChannels, 0.0), nans(fit::kFitChannels, std::nan(""));
  struct Case {
    const char* name;
    const double* data;
    int cap;
    const char* message;
  } cases[] = {
      {"zero data", zeros.data(), 4000, "The data to fit are zero or not finite."},
      {"not finite", nans.data(), 4000, "The data to fit are zero or not finite."},
      {"cap reached", fit::kCleanData, 10, "The dipole search did not converge within 10 evaluations."},
  };
  for (const Case& c : cases) {
    // The last case leaves the cap at 10, and the fitSamples call after the loop relies on that to
    // fail.
    engine.maxEvaluations = c.cap;
    std::vector<double> b(fit::kFitChannels);
    // kCleanData is channels x samples, so its sample 0 is found by stepping kFitSamples per
    // channel; the zero and NaN arrays hold just one value per channel.
    for (int ch = 0; ch < fit::kFitChannels; ++ch) b[ch] = c.data == fit::kCleanData ? c.data[ch * fit::kFitSamples] : c.data[ch];
    MegFitResult r;
    CString message;
    EXPECT_EQ(engine.fitSample(b.data(), r, message), 0) << c.name;
    EXPECT_EQ(message.toUtf8(), c.message) << c.name;
  }
  // The cap names the sample that failed when a range is fitted.
  std::vector<MegFitResult> out;
  CString message;
  EXPECT_EQ(engine.fitSamples(fit::kCleanData, fit::kFitSamples, out, message), 0);
  EXPECT_EQ(message.toUtf8(), "Sample 0: The dipole search did not converge within 10 evaluations.");

  CMegDipoleFit empty;
  MegFitResult r;
  // The data are zero too, so the message also shows that missing channels are reported ahead of
  // unusable data.
  EXPECT_EQ(empty.fitSample(zeros.data(), r, message), 0);
  EXPECT_EQ(message.toUtf8(), "No MEG channels to fit.");
  std::vector<std::vector<MegFitCoil>> bad = ctfGoldenChannels();
  // Only the second coil of the fourth channel loses its direction, yet the whole set is refused
  // and none of the valid channels is kept.
  bad[3][1].normal[0] = bad[3][1].normal[1] = bad[3][1].normal[2] = 0.0;
  EXPECT_EQ(empty.setChannels(bad), 0);
  EXPECT_EQ(empty.channelCount(), 0);
}
