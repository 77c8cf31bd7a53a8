// CStimSelfRandom ... CStimSelfRandomqv: an item's own random stimulus and interval times, with
// the "STIM_SELF_RANDOM" archive, and the run's random generator that draws them.
#pragma once

#include "afx/Types.h"

class CArchive;

// The generator of a paradigm run: one sequence for the whole process, seeded once per run
// (seedRun) rather than before every draw, so that draws within one second differ. Without a
// seed it seeds itself from timeGetTime() at its first draw. Safe to call from any thread.
class CStimRunRandom {
 public:
  static void seedRun(unsigned int seed);
  // A whole number uniformly from 0 to range - 1 (0 for a range below 1).
  static int next(int range);
};

// Eight 32-bit values in their archive order; copyable by value, no virtual operations.
class CStimSelfRandom {
 public:
  CStimSelfRandom() = default;

  // A random stimulus time from the minimum to below the maximum, in whole milliseconds; the
  // mean of the two when the range (truncated) is 0 or negative.
  float getRandomStimTime() const;
  float getRandomStimIntvl() const;

  float m_fStimTimeMin = 200.0f;
  float m_fStimTimeMax = 600.0f;
  int m_bApplyStimTime = 0;
  int m_bOverthrowStimTime = 1;
  float m_fIntvlMin = 100.0f;
  float m_fIntvlMax = 300.0f;
  int m_bApplyIntvl = 0;
  int m_bOverthrowIntvl = 1;
};

class CStimSelfRandom9File : public CStimSelfRandom {
 public:
  static constexpr const char* kTag = "STIM_SELF_RANDOM";
  static constexpr int kVersion20140908 = 20140908;
  // Stores or loads the record. 1; 0 for a wrong tag or version (with its message) or a
  // truncated record, which leave the values unchanged.
  int serialize(CArchive& ar);
};

class CStimSelfRandomqv : public CStimSelfRandom9File {};
