// The 3D model against the NumPy reference (scripts/make_dsound_3d_fixtures.py), and the mixer
// applying it to a 3D buffer with deferred settings.
#include "dsound/DSound3D.h"

#include "dsound/DSoundBackend.h"

#include "afx/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Feeds the 3D gain model rows of reference numbers, then checks that the mixer's output carries
// that model's gains. readCases turns each data row into buffer and listener settings plus
// expected decibels and pitch ratio, and the first test compares them with compute3DGains. The
// second test drives a device under a virtual clock, one period at a time, so which output frame
// holds which settings is predictable. Its steps depend on order: deferred values are set, a
// period is mixed without them, and only then are they committed.
struct Case {
  DS3DBUFFER b;
  DS3DLISTENER l;
  bool mute;
  double leftDb, rightDb, ratio;
  std::string line;
};

// The columns are positional: buffer settings, listener settings, the mute flag, then the three
// expected results. A file that cannot be opened yields an empty vector, which the caller's count
// check catches.
std::vector<Case> readCases() {
  static const char kPath[] = DSOUND_TEST_DATA "/dsound_3d_gains.txt";
  std::ifstream in(kPath);
  std::vector<Case> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    std::vector<double> v;
    double x;
    while (s >> x) v.push_back(x);
    // 34 is the sum of the columns read below (15 buffer, 15 listener, mute and three results); a
    // new field must change both.
    if (v.size() != 34) continue;
    Case c{};
    size_t i = 0;
    // Takes three columns and advances the shared index, so calls to it can alternate with the
    // v[i++] reads as long as both follow column order.
    auto vec = [&] {
      D3DVECTOR r{float(v[i]), float(v[i + 1]), float(v[i + 2])};
      i += 3;
      return r;
    };
    c.b.dwSize = sizeof(DS3DBUFFER);
    c.b.vPosition = vec();
    c.b.vVelocity = vec();
    c.b.dwInsideConeAngle = DWORD(v[i++]);
    c.b.dwOutsideConeAngle = DWORD(v[i++]);
    c.b.vConeOrientation = vec();
    c.b.lConeOutsideVolume = LONG(v[i++]);
    c.b.flMinDistance = float(v[i++]);
    c.b.flMaxDistance = float(v[i++]);
    c.b.dwMode = DWORD(v[i++]);
    c.l.dwSize = sizeof(DS3DLISTENER);
    c.l.vPosition = vec();
    c.l.vVelocity = vec();
    c.l.vOrientFront = vec();
    c.l.vOrientTop = vec();
    c.l.flDistanceFactor = float(v[i++]);
    c.l.flRolloffFactor = float(v[i++]);
    c.l.flDopplerFactor = float(v[i++]);
    c.mute = v[i++] != 0;
    c.leftDb = v[i++];
    c.rightDb = v[i++];
    c.ratio = v[i++];
    c.line = line;
    cases.push_back(c);
  }
  return cases;
}

// Silence maps to a finite -1000, because the logarithm of zero is minus infinity and could not be
// compared with a tolerance. A silent channel thus matches only a reference value near -1000.
double toDb(float g) { return g > 0 ? 20.0 * std::log10(double(g)) : -1000.0; }

TEST(Sound3D, GainsAndDopplerMatchTheNumPyReference) {
  const std::vector<Case> cases = readCases();
  // Rows with a wrong column count are dropped quietly by readCases; this count makes such a loss
  // fail the test.
  ASSERT_EQ(cases.size(), 20u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const dsound::Gains3D g = dsound::compute3DGains(c.b, c.l, c.mute);
    EXPECT_NEAR(toDb(g.left), c.leftDb, 0.1);
    EXPECT_NEAR(toDb(g.right), c.rightDb, 0.1);
    // The tolerance is relative: an expected ratio of 2 allows an error of 0.0002.
    EXPECT_NEAR(g.frequencyRatio, c.ratio, 1e-4 * c.ratio);
  }
}

// A mono 3D buffer of a constant level, placed by deferred settings: nothing changes until the
// commit, then the output carries the model's gains.
TEST(Sound3D, MixerAppliesCommittedParametersToAThreeDBuffer) {
  afx::VirtualClock clock;
  afx::ScopedClock scoped(clock);
  auto backend = std::make_shared<dsound::MemoryBackend>();
  dsound::setBackend(backend);
  const uint64_t t0 = clock.nowUs();
  const uint32_t P = dsound::kPeriodFrames;
  IDirectSound8* ds = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
  ASSERT_TRUE(backend->waitCaughtUp());
  DSBUFFERDESC pd{};
  pd.dwSize = sizeof(pd);
  pd.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
  IDirectSoundBuffer* primary = nullptr;
  ASSERT_EQ(ds->CreateSoundBuffer(&pd, &primary, nullptr), DS_OK);
  IDirectSound3DListener* listener = nullptr;
  ASSERT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener)), S_OK);
  primary->Release();  // the listener keeps working without the buffer it came from

  WAVEFORMATEX w{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
  DSBUFFERDESC d{};
  d.dwSize = sizeof(d);
  d.dwFlags = DSBCAPS_CTRL3D;
  // Eight periods of 2-byte mono frames, more than the test plays.
  d.dwBufferBytes = P * 2 * 8;
  d.lpwfxFormat = &w;
  IDirectSoundBuffer* b = nullptr;
  ASSERT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
  IDirectSound3DBuffer* b3 = nullptr;
  ASSERT_EQ(b->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&b3)), S_OK);
  void* p = nullptr;
  DWORD n = 0;
  ASSERT_EQ(b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  // With every sample equal, neither the play position nor resampling affects the expected output.
  std::vector<int16_t> level(n / 2, 20000);
  std::memcpy(p, level.data(), n);
  b->Unlock(p, n, nullptr, 0);

  ASSERT_EQ(b3->SetPosition(3, 0, 4, DS3D_DEFERRED), DS_OK);  // 5 m, right of front
  ASSERT_EQ(listener->SetRolloffFactor(2.0f, DS3D_DEFERRED), DS_OK);
  D3DVECTOR pos{};
  b3->GetPosition(&pos);
  EXPECT_EQ(pos.x, 0.0f);
  // The valid modes end at 2 and the Doppler factor at 10, so both calls must be refused.
  EXPECT_EQ(b3->SetMode(7, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
  EXPECT_EQ(listener->SetDopplerFactor(12.0f, DS3D_IMMEDIATE), DSERR_INVALIDPARAM);
  b->Play(0, 0, DSBPLAY_LOOPING);
  // Each target time is computed from t0 rather than from the previous step, so the truncation to
  // whole microseconds does not add up over periods.
  auto mixThrough = [&](uint64_t k) {
    clock.setUs(t0 + k * uint64_t(P) * 1'000'000u / 44100u);
    ASSERT_TRUE(backend->waitCaughtUp());
  };
  mixThrough(1);
  // The output is interleaved stereo, so index 2 * P is the left sample of frame P. The centred
  // source gives 20000 * 0.7071, rounded to 14142.
  std::vector<int16_t> out = backend->output();
  // Default position: at the listener, centred, no attenuation.
  EXPECT_EQ(out[2 * P], int16_t(std::lrint(20000 * std::sqrt(0.5))));
  ASSERT_EQ(listener->CommitDeferredSettings(), DS_OK);
  mixThrough(2);
  out = backend->output();
  DS3DBUFFER bp{};
  bp.dwSize = sizeof(bp);
  ASSERT_EQ(b3->GetAllParameters(&bp), DS_OK);
  DS3DLISTENER lp{};
  lp.dwSize = sizeof(lp);
  ASSERT_EQ(listener->GetAllParameters(&lp), DS_OK);
  EXPECT_EQ(lp.flRolloffFactor, 2.0f);
  // The model is fed the parameters read back after the commit, so the samples are compared with
  // the state the buffer and listener report.
  const dsound::Gains3D g = dsound::compute3DGains(bp, lp, false);
  const double gain = 1.0 / 25.0;  // (1 / 5) ^ 2
  // The source's sideways share is 3 / 5 = 0.6, leaving (1 - 0.6) / 2 = 0.2 of the power on the
  // left: 0.04 * 0.447 = 0.0179, about -34.9 dB.
  EXPECT_NEAR(toDb(g.left), 20 * std::log10(gain * std::sqrt(0.2)), 0.1);
  // Rounding to a whole sample costs up to 0.5; the rest of the 0.6 is slack for float error.
  EXPECT_NEAR(double(out[2 * 2 * P]), 20000.0 * g.left, 0.6);
  EXPECT_NEAR(double(out[2 * 2 * P + 1]), 20000.0 * g.right, 0.6);
  b3->Release();
  b->Release();
  listener->Release();
  ds->Release();
  dsound::setBackend(nullptr);
}

}  // namespace
