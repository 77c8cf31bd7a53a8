// CDirectSnd2DBuff: one secondary buffer that holds a whole sound, made and filled when the
// stimulus is prepared, so that starting it is only a rewind and a play.
#pragma once

#include "stimulus/sound/SoundDeck/DirectSndDevice.h"

#include "stimulus/sound/SoundBank/SoundBank.h"
#include "stimulus/sound/sound_process/SndDataConvert.h"

class CDirectSnd2DBuff : public CDirectSndBasicqv {
 public:
  CDirectSnd2DBuff();
  ~CDirectSnd2DBuff() override;
  CDirectSnd2DBuff(const CDirectSnd2DBuff&) = delete;
  CDirectSnd2DBuff& operator=(const CDirectSnd2DBuff&) = delete;

  int setSndData2DSndBuf2ndStd(CSoundBankx* sound, CDirectSndDeviceqv* device);
  // Loading through the buffer configuration dialog: the buffer is made from the user's
  // choices (flags, format, size) and holds the sound's bytes.
  int setSndData2DSndBuf2ndPro(CSoundBankx* sound, CDirectSndDeviceqv* device);
  // The dialog preset with `wfx` and `bytes`; the bytes of the buffer made, 0 after a cancel.
  DWORD createDSndBuff2ndPro(DWORD bytes, WAVEFORMATEX wfx);
  int panCenter();
  // Right channel only (+10000) and left channel only (-10000).
  int panMuteLeft();
  int panMuteRight();
  int sendAudioStim();
  int sendAudioStimLoop();
  int stopAudioStim();
  int releaseDirectSnd2DBuff();
  int resetDSBDesc2DBuff();

  IDirectSoundBuffer8* getSecondaryBuffer() const { return m_pDSBuffer8; }
  CDirectSndDeviceqv* getDevice() const { return m_pDSndDevice; }
  const DSBUFFERDESC& getBufferDesc() const { return m_dsbd; }
  WAVEFORMATEX getBufferWfx() const { return m_wfx; }

 protected:
  int copySndData2DSndBuf2nd(const char* data, DWORD bytes);
  DWORD createDSndBuff2ndStd();
  // Clamps a sound's size to the buffer limits, with the two informational messages.
  static DWORD clampBufferBytes(DWORD bytes);
  // The buffer description cleared, for this buffer's format, with `flags`.
  int resetBufferDesc(DWORD flags);
  // The sound's wave data and its size; false, after the message, when it has none to play.
  static bool soundDataOf(CSoundBankx* sound, DWORD& size, const char*& data);
  // Rewinds and plays with `flags`, restoring a lost buffer once.
  int playFromStart(DWORD flags);

  float m_fDuration = 0.0f;
  float m_fElapsed = 0.0f;
  CSndDataConvertqv m_sndConvert;
  CSoundBankx* m_pSoundBank = nullptr;
  WAVEFORMATEX m_wfx{};
  DSBUFFERDESC m_dsbd{};
  IDirectSoundBuffer8* m_pDSBuffer8 = nullptr;
  CDirectSndDeviceqv* m_pDSndDevice = nullptr;
};

class CDirectSnd2DBuffqv : public CDirectSnd2DBuff {
 public:
  // The play controller dialog on the buffer; 0 without a buffer.
  int setSndPlayCtl();
  // The basic record/play dialog; a new sound (the caller owns it) holding what was recorded
  // when the dialog was left with OK after a recording, else null.
  CSoundBankx* showSoundDeckerBasic();
};
