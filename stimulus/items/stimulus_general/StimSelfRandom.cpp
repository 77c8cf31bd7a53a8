// The self-random times of an item, their archive and the run's random generator.
#include "stimulus/items/stimulus_general/StimSelfRandom.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "afx/String.h"

#include <mutex>
#include <random>

namespace {

// One lock covers both the generator and the seeded flag, so a draw on one thread cannot fall
// between another thread's seeding and its setting of the flag.
std::mutex g_randomLock;
std::mt19937 g_random;
bool g_seeded = false;

// The width is cut to whole milliseconds before the draw: 200 to 600 gives next(400), so 200 to
// 599, and 100 to 333.5 gives next(233), so 100 to 332. Equal bounds such as 150 and 150 skip the
// generator and return 150.
float drawBetween(float minimum, float maximum) {
  const int range = static_cast<int>(maximum - minimum);
  if (range <= 0) return (minimum + maximum) * 0.5f;
  return static_cast<float>(CStimRunRandom::next(range)) + minimum;
}

}  // namespace

void CStimRunRandom::seedRun(unsigned int seed) {
  std::lock_guard<std::mutex> lock(g_randomLock);
  g_random.seed(seed);
  g_seeded = true;
}

int CStimRunRandom::next(int range) {
  if (range < 1) return 0;
  std::lock_guard<std::mutex> lock(g_randomLock);
  // Checked with the lock held, so two threads making the first draw cannot both seed.
  if (!g_seeded) {
    g_random.seed(timeGetTime());
    g_seeded = true;
  }
  return std::uniform_int_distribution<int>(0, range - 1)(g_random);
}

float CStimSelfRandom::getRandomStimTime() const { return drawBetween(m_fStimTimeMin, m_fStimTimeMax); }

float CStimSelfRandom::getRandomStimIntvl() const { return drawBetween(m_fIntvlMin, m_fIntvlMax); }

int CStimSelfRandom9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Tag and version go first because loading checks both before it reads a setting; the eight
    // values must keep the order in which they are read below.
    ar << CString(kTag) << kVersion20140908;
    ar << m_fStimTimeMin << m_fStimTimeMax << m_bApplyStimTime << m_bOverthrowStimTime;
    ar << m_fIntvlMin << m_fIntvlMax << m_bApplyIntvl << m_bOverthrowIntvl;
    return 1;
  }
  // An archive that ends early raises its exception to the caller, the settings unchanged.
  CStimSelfRandom loaded;
  CString tag;
  int version = 0;
  ar >> tag;
  if (tag != CString(kTag)) {
    AfxMessageBox(CString("CStimSelfRandom9File:: wrong file format!"));
    return 0;
  }
  ar >> version;
  if (version != kVersion20140908) {
    AfxMessageBox(CString("CStimSelfRandom9File:: wrong file format!"));
    return 0;
  }
  ar >> loaded.m_fStimTimeMin >> loaded.m_fStimTimeMax >> loaded.m_bApplyStimTime >> loaded.m_bOverthrowStimTime;
  ar >> loaded.m_fIntvlMin >> loaded.m_fIntvlMax >> loaded.m_bApplyIntvl >> loaded.m_bOverthrowIntvl;
  static_cast<CStimSelfRandom&>(*this) = loaded;
  return 1;
}
