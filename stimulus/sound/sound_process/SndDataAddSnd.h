// CSndDataAddSndqv: mixes into a sound object in place: random noise, a second sound (repeated
// over the first, or placed at an offset) or a sine, cosine or square tone. Each operation asks
// for its parameters in a small dialog first; the length and the format never change, and every
// sum is limited to the sample range.
#pragma once

#include "afx/Object.h"
#include "afx/Types.h"
#include "stimulus/sound/SoundBank/SoundBank.h"

class CSndDataAddSndqv : public CObject {
 public:
  CSndDataAddSndqv() = default;
  ~CSndDataAddSndqv() override = default;

  // Zero-mean noise of the dialog's level on every 8- or 16-bit sample.
  int addNoise(CSoundBankx* sound);
  // The added sound, divided by the dialog's factor, over the whole target, repeated from its
  // start when it is shorter.
  int addSnd(CSoundBankx* target, CSoundBankx* added);
  // The added sound, divided by the factor, from frame `offset` of the target on (the offset
  // counts frames, so a stereo sound's channels stay in place).
  int mergeSnd(CSoundBankx* target, DWORD offset, CSoundBankx* added);
  // A sine, cosine or square tone of the dialog's frequency and level on every frame.
  int addWaveSnd(CSoundBankx* sound);

 protected:
  int isSameWfx(WAVEFORMATEX a, WAVEFORMATEX b);

 private:
  // The checks shared by addSnd and mergeSnd after the sounds exist; the dialog's factor (0
  // counts as 1) or 0 on refusal or Cancel.
  int askFactor(CSoundBankx* target, CSoundBankx* added);
};
