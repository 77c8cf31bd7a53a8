// CSndDataConvertqv: converts one sound object between 8 and 16 bits, one and two channels and
// the rates 11025, 22050 and 44100 Hz, swaps its channels and pads it with silence. Every
// conversion builds a new sample block and hands it to the sound's setNewSndData.
#pragma once

#include "afx/Object.h"
#include "afx/Types.h"
#include "stimulus/sound/SoundBank/SoundBank.h"

class CSndDataConvertqv : public CObject {
 public:
  CSndDataConvertqv() = default;
  ~CSndDataConvertqv() override = default;

  int setSoundBank(CSoundBankx* sound) {
    m_pSoundBank = sound;
    return 1;
  }

  int sndDataBitSample8To16(int report);
  int sndDataBitSample16To8();
  int sndDataChannel1to2(int report);
  int sndDataChannel2to1();
  int sndDataChannelR2L();
  int sndDataSampleRateTo11025();
  int sndDataSampleRateTo22050();
  int sndDataSampleRateTo44100(int report);
  int padSndData(DWORD size, WAVEFORMATEX wfx);

 protected:
  int sndDataSampleRateDecrease(int factor);
  int sndDataSampleRateIncrease(WAVEFORMATEX wfx, int factor);
  int monoToStereo16();
  int monoToStereo8();
  int stereoToMono16();
  int stereoToMono8();
  int sndDataChannelR2L16();
  int sndDataChannelR2L8();
  int sndDataSampleRateIncrease1c16b();
  int sndDataSampleRateIncrease1c8b();
  int sndDataSampleRateIncrease2c16b();
  int sndDataSampleRateIncrease2c8b();

 private:
  int increaseRate(int channels, int bits);
  CSoundBankx* m_pSoundBank = nullptr;
};
