// The processing facade: filters, envelope and the spectrum windows of the sound library.
#include "stimulus/sound/sound_process/SndDataProcessqv.h"

#include "afx/MessageBox.h"
#include "stimulus/sound/sound_process/DlgKaiserFilter.h"
#include "stimulus/sound/sound_process/DlgSndDataEnvelopeqv.h"
#include "stimulus/sound/sound_process/DlgSndDataFFT.h"
#include "stimulus/sound/sound_process/DlgSndDataFFTspectrum.h"
#include "stimulus/sound/sound_process/FFTreverseFilterqv.h"
#include "stimulus/sound/sound_process/KaiserFilterqv.h"

CDlgSndDataFFT* CSndDataProcessqv::m_pDlgSndDataFFT = nullptr;
CDlgSndDataFFTspectrum* CSndDataProcessqv::m_pDlgSndDataFFTspectrum = nullptr;

// The dialog works on the local filter through a pointer, and the filter then runs with whatever
// state the dialog left in it. The filter is declared first so that it outlives the dialog.
// Cancelling leaves before filterSound is called.
int CSndDataProcessqv::filterKaiser(CSoundBankx* sound) {
  if (!sound || !sound->getDataPointer() || sound->getDataSize() == 0) {
    AfxMessageBox("No data for filtering");
    return 0;
  }
  CKaiserFilterqvx filter;
  CDlgKaiserFilter dlg;
  dlg.m_pFilter = &filter;
  dlg.m_wfx = sound->getAudioWaveDataWfx();
  if (dlg.DoModal() != IDOK) return 0;
  filter.filterSound(sound);
  return 1;
}

int CSndDataProcessqv::filterFFTreverse(CSoundBankx* sound) {
  CFFTreverseFilterqv filter;
  return filter.filter(sound);
}

int CSndDataProcessqv::showFFTfrequency(CSoundBankx* sound) {
  if (m_pDlgSndDataFFT) {
    // The window may already be gone while its C++ object remains: a null handle skips
    // DestroyWindow, and the object is deleted either way.
    if (m_pDlgSndDataFFT->GetSafeHwnd()) m_pDlgSndDataFFT->DestroyWindow();
    delete m_pDlgSndDataFFT;
  }
  // The dialog is modeless, so it must live on the heap and outlast this call; the static pointer
  // keeps it until the next call replaces it.
  m_pDlgSndDataFFT = new CDlgSndDataFFT;
  m_pDlgSndDataFFT->Create(CDlgSndDataFFT::IDD, nullptr);
  m_pDlgSndDataFFT->setSound(sound);
  return m_pDlgSndDataFFT->ShowWindow(SW_SHOW);
}

int CSndDataProcessqv::showFFTspectrum(CSoundBankx* sound) {
  if (m_pDlgSndDataFFTspectrum) {
    if (m_pDlgSndDataFFTspectrum->GetSafeHwnd()) m_pDlgSndDataFFTspectrum->DestroyWindow();
    delete m_pDlgSndDataFFTspectrum;
    m_pDlgSndDataFFTspectrum = nullptr;
  }
  m_pDlgSndDataFFTspectrum = new CDlgSndDataFFTspectrum;
  m_pDlgSndDataFFTspectrum->Create(CDlgSndDataFFTspectrum::IDD, nullptr);
  m_pDlgSndDataFFTspectrum->setSound(sound);
  m_pDlgSndDataFFTspectrum->ShowWindow(SW_SHOW);
  return 1;
}

int CSndDataProcessqvx::doSndEnvelope(CSoundBankx* sound) {
  CDlgSndDataEnvelopeqv dlg;
  // A sound given here becomes the current one, so a later call with null works on it again.
  if (sound) m_pSound = sound;
  if (!m_pSound) AfxMessageBox("No data for envelope processing");
  dlg.setSound(m_pSound);
  return dlg.DoModal() == IDOK ? 1 : 0;
}
