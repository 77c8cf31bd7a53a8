// CSndDataProcessqv, CSndDataProcessqvx: the library's entry points for front ends. They open the
// Kaiser and FFT band filters, the envelope dialog and the two spectrum windows on a sound. At
// most one spectrum window of each kind exists in the program; each call replaces it.
#pragma once

#include "stimulus/sound/SoundBank/SoundBank.h"

class CDlgSndDataFFT;
class CDlgSndDataFFTspectrum;

class CSndDataProcessqv {
 public:
  CSndDataProcessqv() = default;
  CSndDataProcessqv(const CSndDataProcessqv&) = default;
  CSndDataProcessqv& operator=(const CSndDataProcessqv&) = default;
  virtual ~CSndDataProcessqv() = default;

  int setSndData(CSoundBankx* sound) {
    m_pSound = sound;
    return 1;
  }
  // 1 when the filter dialog was confirmed (and the sound filtered), else 0.
  int filterKaiser(CSoundBankx* sound);
  int filterFFTreverse(CSoundBankx* sound);
  // Opens the spectrum window on the sound; the result of showing it (0: it was hidden before).
  int showFFTfrequency(CSoundBankx* sound);
  int showFFTspectrum(CSoundBankx* sound);

  // The open windows, shared by every instance (user-interface thread only).
  static CDlgSndDataFFT* m_pDlgSndDataFFT;
  static CDlgSndDataFFTspectrum* m_pDlgSndDataFFTspectrum;

 protected:
  CSoundBankx* m_pSound = nullptr;  // not owned
};

class CSndDataProcessqvx : public CSndDataProcessqv {
 public:
  ~CSndDataProcessqvx() override = default;
  // The envelope dialog on the sound (null: the current one); 1 when closed with OK.
  int doSndEnvelope(CSoundBankx* sound);
};
