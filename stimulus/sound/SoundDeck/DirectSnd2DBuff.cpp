// The whole-sound secondary buffer: loading with size clamping, copying through Lock, pan,
// play once or looping, stop.
#include "stimulus/sound/SoundDeck/DirectSnd2DBuff.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cstring>

CDirectSnd2DBuff::CDirectSnd2DBuff() { resetDSBDesc2DBuff(); }

CDirectSnd2DBuff::~CDirectSnd2DBuff() { releaseDirectSnd2DBuff(); }

int CDirectSnd2DBuff::resetDSBDesc2DBuff() { return resetBufferDesc(DSBCAPS_CTRLPAN); }

int CDirectSnd2DBuff::resetBufferDesc(DWORD flags) {
  std::memset(&m_dsbd, 0, sizeof(m_dsbd));
  m_dsbd.dwSize = sizeof(DSBUFFERDESC);
  m_dsbd.dwFlags = flags;
  m_dsbd.lpwfxFormat = &m_wfx;
  m_dsbd.guid3DAlgorithm = DS3DALG_DEFAULT;
  return 1;
}

int CDirectSnd2DBuff::releaseDirectSnd2DBuff() {
  if (m_pDSBuffer8) m_pDSBuffer8->Release();
  m_pDSBuffer8 = nullptr;
  return 1;
}

DWORD CDirectSnd2DBuff::clampBufferBytes(DWORD bytes) {
  if (bytes < DSBSIZE_MIN) {
    AfxMessageBox("The set play buffer is too small");
    return DSBSIZE_MIN;
  }
  if (bytes > DSBSIZE_MAX) {
    AfxMessageBox("The pass play buffer is too large");
    return DSBSIZE_MAX;
  }
  return bytes;
}

DWORD CDirectSnd2DBuff::createDSndBuff2ndStd() {
  if (!m_pDSndDevice) return 0;
  releaseDirectSnd2DBuff();
  m_dsbd.lpwfxFormat = &m_wfx;
  if (!m_pDSndDevice->getDSndBuff2Std(m_dsbd, m_pDSBuffer8)) return 0;
  return m_dsbd.dwBufferBytes;
}

bool CDirectSnd2DBuff::soundDataOf(CSoundBankx* sound, DWORD& size, const char*& data) {
  if (!sound || !sound->hasAudioWaveData()) {
    AfxMessageBox("No sound data for play");
    return false;
  }
  size = sound->getDataSize();
  data = sound->getDataPointer();
  if (size == 0 || !data) {
    AfxMessageBox("No sound data as stimuli");
    return false;
  }
  return true;
}

int CDirectSnd2DBuff::setSndData2DSndBuf2ndStd(CSoundBankx* sound, CDirectSndDeviceqv* device) {
  if (device == m_pDSndDevice) releaseDirectSnd2DBuff();
  m_pDSndDevice = device;
  if (!device) {
    AfxMessageBox("Set direct sound object as Null in creating sound buffer");
    return 0;
  }
  DWORD size = 0;
  const char* data = nullptr;
  if (!soundDataOf(sound, size, data)) return 0;
  const DWORD bytes = clampBufferBytes(size);
  m_wfx = sound->getAudioWaveDataWfx();
  m_dsbd.dwSize = sizeof(DSBUFFERDESC);
  m_dsbd.dwBufferBytes = bytes;
  m_dsbd.lpwfxFormat = &m_wfx;
  m_dsbd.dwFlags = DSBCAPS_CTRLPAN;
  if (!createDSndBuff2ndStd()) return 0;
  if (!copySndData2DSndBuf2nd(data, std::min(bytes, size))) {
    AfxMessageBox("Copy data error!");
    return 0;
  }
  return 1;
}

int CDirectSnd2DBuff::copySndData2DSndBuf2nd(const char* data, DWORD bytes) {
  if (!m_pDSBuffer8 || !data) return 0;
  try {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    m_hr = m_pDSBuffer8->Lock(0, bytes, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER);
    if (m_hr == DSERR_BUFFERLOST) {
      m_pDSBuffer8->Restore();
      m_hr = m_pDSBuffer8->Lock(0, bytes, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER);
    }
    if (FAILED(m_hr)) return 0;
    // Bytes the sound does not fill (the 4-byte minimum buffer of a shorter sound) are
    // silence, 128 for 8-bit sound.
    const BYTE silence = m_wfx.wBitsPerSample == 8 ? 0x80 : 0x00;
    auto copyRegion = [&](void* dst, DWORD n, DWORD from) {
      if (!dst || n == 0) return;
      const DWORD have = from < bytes ? std::min(n, bytes - from) : 0;
      if (have) std::memcpy(dst, data + from, have);
      if (have < n) std::memset(static_cast<BYTE*>(dst) + have, silence, n - have);
    };
    copyRegion(p1, n1, 0);
    copyRegion(p2, n2, n1);
    m_hr = m_pDSBuffer8->Unlock(p1, n1, p2, n2);
    return SUCCEEDED(m_hr) ? 1 : 0;
  } catch (...) {
    AfxMessageBox("CDirectSndDeviceqv::copyWaveSndData2DSndBuffer error");
    return 0;
  }
}

int CDirectSnd2DBuff::panCenter() {
  if (!m_pDSBuffer8) return 0;
  if (m_dsbd.dwFlags & DSBCAPS_CTRL3D) {
    AfxMessageBox("This is 3D sound, pan cannot be set!");
    return 0;
  }
  m_hr = m_pDSBuffer8->SetPan(DSBPAN_CENTER);
  return SUCCEEDED(m_hr) ? 1 : 0;
}

int CDirectSnd2DBuff::panMuteLeft() {
  if (!m_pDSBuffer8) return 0;
  m_hr = m_pDSBuffer8->SetPan(DSBPAN_RIGHT);
  return SUCCEEDED(m_hr) ? 1 : 0;
}

int CDirectSnd2DBuff::panMuteRight() {
  if (!m_pDSBuffer8) return 0;
  m_hr = m_pDSBuffer8->SetPan(DSBPAN_LEFT);
  return SUCCEEDED(m_hr) ? 1 : 0;
}

int CDirectSnd2DBuff::playFromStart(DWORD flags) {
  if (!m_pDSBuffer8) return 0;
  m_pDSBuffer8->SetCurrentPosition(0);
  m_hr = m_pDSBuffer8->Play(0, 0, flags);
  if (m_hr == DSERR_BUFFERLOST) {
    if (FAILED(m_pDSBuffer8->Restore())) return 0;
    m_hr = m_pDSBuffer8->Play(0, 0, flags);
  }
  return SUCCEEDED(m_hr) ? 1 : 0;
}

int CDirectSnd2DBuff::sendAudioStim() { return playFromStart(0); }

int CDirectSnd2DBuff::sendAudioStimLoop() { return playFromStart(DSBPLAY_LOOPING); }

int CDirectSnd2DBuff::stopAudioStim() {
  if (!m_pDSBuffer8) return 0;
  m_hr = m_pDSBuffer8->Stop();
  return SUCCEEDED(m_hr) ? 1 : 0;
}
