// CSndGenerateqv and CSndGenerateqvx: the sound generators. Each operation runs its generator
// dialog; on OK the sound object takes the dialog's samples and format (no samples when the
// dialog generated none) and the operation returns 1; on Cancel the sound stays as it was and
// the operation returns 0.
#pragma once

#include "stimulus/sound/SoundBank/SoundBank.h"

class CSndGenerateqv {
 public:
  CSndGenerateqv() = default;
  CSndGenerateqv(const CSndGenerateqv&) = default;
  CSndGenerateqv& operator=(const CSndGenerateqv&) = default;
  virtual ~CSndGenerateqv() = default;

  int generateSineSndData(CSoundBankx* sound);
  int generateNoiseSndData(CSoundBankx* sound);
  int generateSquareSndData(CSoundBankx* sound);
};

class CSndGenerateqvx : public CSndGenerateqv {
 public:
  // Rise, plateau and fall; on OK the three lengths (ms) come back through the references.
  int generateSineSndDataIncrsPlateauDecrs(CSoundBankx* sound, double& increasingTime, double& plateauTime,
                                           double& decreasingTime);

 protected:
  // On OK the decay coefficient comes back through the reference.
  int generateSineSndDataDecay(CSoundBankx* sound, double& decayCoefficient);
  int generateSineSndDataIncreasDecrease(CSoundBankx* sound, double& increasingTime, double& decreasingTime);
};
