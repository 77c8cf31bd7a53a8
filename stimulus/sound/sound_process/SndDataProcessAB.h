// CSndDataProcessAB: changes the sample values of one sound object in place: doubles or halves
// the amplitude, shifts the DC level, inverts the magnitudes and reverses the polarity. The
// length and the format of the sound never change.
#pragma once

#include "stimulus/sound/SoundBank/SoundBank.h"

class CSndDataProcessAB {
 public:
  CSndDataProcessAB() = default;
  CSndDataProcessAB(const CSndDataProcessAB&) = default;
  CSndDataProcessAB& operator=(const CSndDataProcessAB&) = default;
  virtual ~CSndDataProcessAB() = default;

  int setSoundBank(CSoundBankx* sound) {
    m_pSoundBank = sound;
    return 1;
  }

  int sndDataAmplitudeDouble();
  int sndDataAmplitudeHalf();
  int sndDataDCup(short amount);
  int sndDataDCdown(short amount);
  int sndDataDCedit();
  int sndDataInverse();
  int sndDataReverse();

 private:
  int sndDataAmplitudeDouble16b();
  int sndDataAmplitudeDouble8b();
  int sndDataAmplitudeHalf16();
  int sndDataAmplitudeHalf8();
  int sndDataDCup16(short amount);
  int sndDataDCup8(short amount);
  int sndDataDCdown16(short amount);
  int sndDataDCdown8(short amount);
  int sndDataInverse16();
  int sndDataInverse8();
  int sndDataReverse16();
  int sndDataReverse8();

  // Runs the 16- or 8-bit worker for the sound's sample size with the given arguments, else
  // refuses with a message.
  template <typename F16, typename F8, typename... Args>
  int dispatch(F16 f16, F8 f8, Args... args);

  CSoundBankx* m_pSoundBank = nullptr;
};
