// The interactive set-up of the sound device and of a whole-sound buffer: each step shows its
// settings dialog and applies what the user chose.
#include "stimulus/sound/SoundDeck/DirectSnd2DBuff.h"
#include "stimulus/sound/SoundDeck/DirectSndDevice.h"

#include "stimulus/sound/SoundDeck/DlgDSndCaps.h"
#include "stimulus/sound/SoundDeck/DlgDSndCooperativeLevel.h"
#include "stimulus/sound/SoundDeck/DlgDSndCreate2ndBuffer.h"
#include "stimulus/sound/SoundDeck/DlgDSndInitInfo.h"
#include "stimulus/sound/SoundDeck/DlgDSndPrimaryWfx.h"
#include "stimulus/sound/SoundDeck/DlgSndPlayCtlqv.h"
#include "stimulus/sound/SoundDeck/DlgSpeakerConfig.h"

#include "afx/MessageBox.h"

#include <algorithm>

// Device --------------------------------------------------------------------------------

int CDirectSndDevice::selectSoundCards() {
  releaseDirectSnd();
  if (!enumerateDirectSndDeviceInfo()) return 0;
  CDlgDSndInitInfo dlg;
  dlg.m_pDeviceInfo = m_pDeviceInfo;
  if (dlg.DoModal() != IDOK) {
    delete m_pDeviceInfo;
    m_pDeviceInfo = nullptr;
    return 0;
  }
  return createSelectedDevice(dlg.m_nDeviceIndex);
}

int CDirectSndDevice::getDSCAPSPro() {
  refreshCaps();
  if (FAILED(m_hr)) {
    AfxMessageBox("Get sound device capability  error");
    return 0;
  }
  CDlgDSndCaps dlg;
  dlg.m_dsCaps = m_dsCaps;
  dlg.DoModal();
  return 1;
}

int CDirectSndDevice::setDsndCoopLevelPro(HWND wnd) {
  if (!m_pDirectSnd) return 0;
  m_coopLevel = DSSCL_PRIORITY;
  CDlgDSndCooperativeLevel dlg;
  dlg.m_dwCoopLevel = m_coopLevel;
  if (dlg.DoModal() != IDOK) return 0;
  return setDSndCooperatLevelStd(wnd, dlg.m_dwCoopLevel);
}

int CDirectSndDevice1BufferPrimary::setDSndPrimaryWfxPro() {
  if (!primaryWfxChangeable()) return 0;
  CDlgDSndPrimaryWfx dlg;
  dlg.m_wfx = m_wfxPrimary;
  if (dlg.DoModal() != IDOK) return 0;
  return applyPrimaryWfx(dlg.m_wfx);
}

int CDirectSndDevice3Speak::setSpeakerPro() {
  if (!m_pDirectSnd) return 0;
  DWORD config = 0;
  m_hr = m_pDirectSnd->GetSpeakerConfig(&config);
  if (FAILED(m_hr)) return 0;
  CDlgSpeakerConfig dlg;
  dlg.m_dwSpeakerConfig = config;
  if (dlg.DoModal() != IDOK) return 0;
  m_hr = m_pDirectSnd->SetSpeakerConfig(dlg.m_dwSpeakerConfig);
  if (FAILED(m_hr)) return 0;
  m_speakerConfig = dlg.m_dwSpeakerConfig;
  return 1;
}

int CDirectSndDevice6Play::setUpHardwarePlayer(HWND wnd) {
  if (!selectSoundCards()) return 0;
  getDSCAPSPro();
  if (!setDsndCoopLevelPro(wnd)) return 0;
  if (m_coopLevel > DSSCL_NORMAL) {
    if (!createDSndBuff1Primary()) AfxMessageBox("Create direct sound primary buffer failed \n");
    if (!setDSndPrimaryWfxPro()) AfxMessageBox("Set direct sound primary sound formate failed \n");
  }
  if (m_coopLevel > DSSCL_PRIORITY) compactDSmem();
  return setSpeakerPro();
}

int CDirectSndDeviceqv::setCooperativeLevel(HWND wnd, void* player) {
  CDlgDSndCooperativeLevel dlg;
  dlg.m_dwCoopLevel = m_coopLevel;
  dlg.m_pDSndDevice = this;
  dlg.m_pPlayer = player;
  if (dlg.DoModal() != IDOK) return 0;
  m_coopLevel = dlg.m_dwCoopLevel;
  m_hWnd = wnd;
  return 1;
}

// Whole-sound buffer ------------------------------------------------------------------------

DWORD CDirectSnd2DBuff::createDSndBuff2ndPro(DWORD bytes, WAVEFORMATEX wfx) {
  if (!m_pDSndDevice) return 0;
  CDlgDSndCreate2ndBuffer dlg;
  dlg.m_wfx = wfx;
  dlg.m_dwBufferBytes = bytes;
  if (dlg.DoModal() != IDOK) return 0;
  // The user's format, flags and size (the sound's size when none was given), in whole blocks.
  m_wfx = dlg.m_wfx;
  const DWORD align = std::max<DWORD>(m_wfx.nBlockAlign, 1);
  DWORD size = clampBufferBytes(dlg.m_dwBufferBytes ? dlg.m_dwBufferBytes : bytes);
  size = std::max<DWORD>(size - size % align, align);
  m_dsbd.dwSize = sizeof(DSBUFFERDESC);
  m_dsbd.dwFlags = dlg.m_dwFlags;
  m_dsbd.dwBufferBytes = size;
  m_dsbd.lpwfxFormat = &m_wfx;
  return createDSndBuff2ndStd();
}

int CDirectSnd2DBuff::setSndData2DSndBuf2ndPro(CSoundBankx* sound, CDirectSndDeviceqv* device) {
  if (!device) {
    AfxMessageBox("Set direct sound object as Null in creating sound buffer");
    return 0;
  }
  if (!device->getDirectSnd()) {
    AfxMessageBox("Get direct sound object error");
    m_pDSndDevice = nullptr;
    return 0;
  }
  m_pDSndDevice = device;
  DWORD size = 0;
  const char* data = nullptr;
  if (!soundDataOf(sound, size, data)) return 0;
  m_pSoundBank = sound;
  const DWORD made = createDSndBuff2ndPro(size, sound->getAudioWaveDataWfx());
  if (!made) return 0;
  if (!copySndData2DSndBuf2nd(data, std::min(made, size))) {
    AfxMessageBox("Copy data error!");
    return 0;
  }
  return static_cast<int>(made);
}

int CDirectSnd2DBuffqv::setSndPlayCtl() {
  if (!m_pDSBuffer8) return 0;
  CDlgSndPlayCtlqv dlg;
  dlg.m_pDSBuffer8 = m_pDSBuffer8;
  dlg.DoModal();
  return 1;
}
