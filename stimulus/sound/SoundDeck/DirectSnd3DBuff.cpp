// The 3D buffer: loading a mono sound with its 3D interface, the parameter records, the
// information text, static and moving play with the motion thread.
#include "stimulus/sound/SoundDeck/DirectSnd3DBuff.h"

#include "stimulus/sound/SoundDeck/DlgDS3Dparameterqv.h"
#include "stimulus/sound/SoundDeck/DlgDirectSnd3DbuffInfoqv.h"

#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"

#include <algorithm>
#include <cmath>

namespace {

template <class T>
void releaseInterface(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

float length(const D3DVECTOR& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

D3DVECTOR moved(const D3DVECTOR& position, const D3DVECTOR& velocity, DWORD ms) {
  const float t = static_cast<float>(ms);
  return {position.x + t * velocity.x / 1000.0f, position.y + t * velocity.y / 1000.0f,
          position.z + t * velocity.z / 1000.0f};
}

}  // namespace

// CDirectSnd3DBuff ---------------------------------------------------------------------

CDirectSnd3DBuff::CDirectSnd3DBuff() { resetDSBDesc3DBuff(); }

CDirectSnd3DBuff::~CDirectSnd3DBuff() { releaseDirectSnd3DBuff(); }

int CDirectSnd3DBuff::resetDSBDesc3DBuff() { return resetBufferDesc(DSBCAPS_CTRL3D); }

int CDirectSnd3DBuff::releaseDirectSnd3DBuff() {
  // A running motion writes to this interface: it ends first.
  endMotion();
  releaseInterface(m_pDS3DBuffer);
  return 1;
}

int CDirectSnd3DBuff::stopAudioStimDS3D() {
  // The motion ends with the sound: no position is written after a stop.
  endMotion();
  return stopAudioStim();
}

float CDirectSnd3DBuff::getDuration() const {
  std::lock_guard lock(m_motionMutex);
  return m_fDuration;
}

DS3DBUFFER CDirectSnd3DBuff::getCurrent3DBufferParam() const {
  std::lock_guard lock(m_motionMutex);
  return m_ds3dBuffer;
}

DS3DLISTENER CDirectSnd3DBuff::getCurrentListenerParam() const {
  std::lock_guard lock(m_motionMutex);
  return m_ds3dListener;
}

int CDirectSnd3DBuff::setSndData2DS3Dbuff2(CSoundBankx* sound, CDirectSndDeviceqv* device) {
  // The buffers are about to change: a running motion must not write into them any more.
  endMotion();
  if (device == m_pDSndDevice) {
    releaseDirectSnd3DBuff();
    releaseDirectSnd2DBuff();
  }
  m_pDSndDevice = device;
  if (!device) {
    AfxMessageBox("No sound devide for playing!");
    return 0;
  }
  if (!sound || !sound->hasAudioWaveData()) {
    AfxMessageBox("No sound data to play");
    return 0;
  }
  m_pSoundBank = sound;
  // 3D sound is mono: a stereo sound is converted in the caller's object.
  if (sound->getAudioWaveDataWfx().nChannels == 2) {
    m_sndConvert.setSoundBank(sound);
    m_sndConvert.sndDataChannel2to1();
  }
  m_wfx = sound->getAudioWaveDataWfx();
  const DWORD size = sound->getDataSize();
  const char* data = sound->getDataPointer();
  if (size == 0 || !data) {
    AfxMessageBox("No sound data as stimuli");
    return 0;
  }
  const DWORD clamped = clampBufferBytes(size);
  const DWORD align = std::max<DWORD>(m_wfx.nBlockAlign, 1);
  const DWORD bytes = clamped - clamped % align;
  m_dsbd.dwSize = sizeof(DSBUFFERDESC);
  m_dsbd.dwFlags = DSBCAPS_CTRL3D;
  m_dsbd.dwBufferBytes = bytes;
  m_dsbd.dwReserved = 0;
  m_dsbd.lpwfxFormat = &m_wfx;
  m_dsbd.guid3DAlgorithm = DS3DALG_DEFAULT;
  // Buffers of another device held before are let go here rather than leaked.
  releaseDirectSnd3DBuff();
  releaseDirectSnd2DBuff();
  if (!device->getDirectSnd3DBuffer(m_dsbd, m_pDSBuffer8, m_pDS3DBuffer)) {
    AfxMessageBox("Create Direct sound buffer 3D error");
    return 0;
  }
  if (!copySndData2DSndBuf2nd(data, std::min(bytes, size))) return 0;
  if (!device->getDirectSnd3DListener(false) && !device->getDirectSnd3DListener(true)) {
    AfxMessageBox("Create Direct sound 3D listener error");
    return 0;
  }
  {
    std::lock_guard lock(m_motionMutex);
    m_fDuration = m_wfx.nAvgBytesPerSec ? static_cast<float>(bytes) / static_cast<float>(m_wfx.nAvgBytesPerSec) : 0.0f;
  }
  if (m_ds3dBufferSet.dwSize == 0) getDS3DBuffPara();
  return 1;
}

int CDirectSnd3DBuff::getDS3DBuffPara() {
  if (!m_pDS3DBuffer || m_wfx.nAvgBytesPerSec == 0) return 0;
  DS3DBUFFER b{};
  b.dwSize = sizeof(DS3DBUFFER);
  m_hr = m_pDS3DBuffer->GetAllParameters(&b);
  if (SUCCEEDED(m_hr)) m_ds3dBufferSet = b;
  IDirectSound3DListener* listener = m_pDSndDevice ? m_pDSndDevice->getDirectSnd3DListener(false) : nullptr;
  if (listener) {
    DS3DLISTENER l{};
    l.dwSize = sizeof(DS3DLISTENER);
    m_hr = listener->GetAllParameters(&l);
    if (SUCCEEDED(m_hr)) m_ds3dListenerSet = l;
  }
  return 1;
}

CString CDirectSnd3DBuff::buildDirectSnd3DInfo() {
  if (!m_pDS3DBuffer) return CString();
  DS3DBUFFER b{};
  b.dwSize = sizeof(DS3DBUFFER);
  m_hr = m_pDS3DBuffer->GetAllParameters(&b);
  CString text("\n***Direct sound 3D buffer Parameters***\n");
  CString line;
  line.Format("Position:: x: %f y:%f z:%f \n", b.vPosition.x, b.vPosition.y, b.vPosition.z);
  text += line;
  line.Format("Velocity::x:%f y:%f z:%f \n", b.vVelocity.x, b.vVelocity.y, b.vVelocity.z);
  text += line;
  line.Format("dwInsideConeAngle: %d \n", static_cast<int>(b.dwInsideConeAngle));
  text += line;
  line.Format("dwOutsideConeAngle%d \n", static_cast<int>(b.dwOutsideConeAngle));
  text += line;
  line.Format("Minimum distance: %f Maximum distance: %f \n", b.flMinDistance, b.flMaxDistance);
  text += line;
  line.Format("Cone orientation:: x:%f  y:%f  z:%f \n", b.vConeOrientation.x, b.vConeOrientation.y,
              b.vConeOrientation.z);
  text += line;
  line.Format("Cone outside volume:%d \n", static_cast<int>(b.lConeOutsideVolume));
  text += line;
  if (b.dwMode == DS3DMODE_NORMAL) text += "Direct sound 3D processing mode : NORMAL \n";
  else if (b.dwMode == DS3DMODE_HEADRELATIVE) text += "Direct sound 3D processing mode : HEADRELATIVE \n";
  else if (b.dwMode == DS3DMODE_DISABLE) text += "Direct sound 3D processing mode : DISABLE \n";
  IDirectSound3DListener* listener = m_pDSndDevice ? m_pDSndDevice->getDirectSnd3DListener(false) : nullptr;
  if (listener) {
    DS3DLISTENER l{};
    l.dwSize = sizeof(DS3DLISTENER);
    m_hr = listener->GetAllParameters(&l);
    text += "\n***Direct sound 3D listener parameters***\n";
    line.Format("Position:: x: %f y:%f z:%f \n", l.vPosition.x, l.vPosition.y, l.vPosition.z);
    text += line;
    line.Format("Velocity::x:%f y:%f z:%f \n", l.vVelocity.x, l.vVelocity.y, l.vVelocity.z);
    text += line;
    line.Format("Front orientation: x:%f y:%f z:%f \n", l.vOrientFront.x, l.vOrientFront.y, l.vOrientFront.z);
    text += line;
    line.Format("Top orientation: x:%f y:%f z:%f \n", l.vOrientTop.x, l.vOrientTop.y, l.vOrientTop.z);
    text += line;
    line.Format("Distance factor:%f \n", l.flDistanceFactor);
    text += line;
    line.Format("Doppler factor:%f \n", l.flDopplerFactor);
    text += line;
    line.Format("Rolloff factor:%f \n", l.flRolloffFactor);
    text += line;
  }
  return text;
}

int CDirectSnd3DBuff::showDirectSnd3DInfo() {
  if (!m_pDS3DBuffer) return 0;
  CDlgDirectSnd3DbuffInfoqv dlg;
  dlg.m_info = buildDirectSnd3DInfo();
  const bool hasListener = m_pDSndDevice && m_pDSndDevice->getDirectSnd3DListener(false);
  return dlg.DoModal() == IDOK && hasListener ? 1 : 0;
}

// CDirectSnd3DBuff2Motion -------------------------------------------------------------

CDirectSnd3DBuff2Motion::~CDirectSnd3DBuff2Motion() { CDirectSnd3DBuff2Motion::endMotion(); }

void CDirectSnd3DBuff2Motion::endMotion() {
  {
    std::lock_guard lock(m_motionMutex);
    m_stopMotion = true;
  }
  m_motionCv.notify_all();
  if (m_motionThread.joinable()) m_motionThread.join();
  std::lock_guard lock(m_motionMutex);
  m_stopMotion = false;
  m_motionRunning = false;
}

int CDirectSnd3DBuff2Motion::isMovingSound() {
  return length(m_ds3dListenerSet.vVelocity) + length(m_ds3dBufferSet.vVelocity) > 1e-6f ? 1 : 0;
}

float CDirectSnd3DBuff2Motion::getElapsedMotionMs() const {
  std::lock_guard lock(m_motionMutex);
  return m_fElapsed;
}

int64_t CDirectSnd3DBuff2Motion::getLastMotionStepMs() const {
  std::lock_guard lock(m_motionMutex);
  return m_lastStepMs;
}

bool CDirectSnd3DBuff2Motion::isMotionRunning() const {
  std::lock_guard lock(m_motionMutex);
  return m_motionRunning;
}

int CDirectSnd3DBuff2Motion::sendAudStim3DSndStatic() {
  endMotion();
  stopAudioStim();
  m_moving = false;
  IDirectSound3DListener* listener = m_pDSndDevice ? m_pDSndDevice->getDirectSnd3DListener(false) : nullptr;
  if (!m_pDSBuffer8 || !m_pDS3DBuffer || !listener) return 0;
  m_hr = m_pDS3DBuffer->SetAllParameters(&m_ds3dBufferSet, DS3D_DEFERRED);
  if (FAILED(m_hr)) {
    AfxMessageBox("Direct sound buffer 3D set all parameters error");
    return 0;
  }
  m_hr = listener->SetAllParameters(&m_ds3dListenerSet, DS3D_DEFERRED);
  if (FAILED(m_hr)) {
    AfxMessageBox("Direct sound 3D listener set all parameters error");
    return 0;
  }
  m_hr = listener->CommitDeferredSettings();
  if (FAILED(m_hr)) {
    AfxMessageBox("Commit Direct sound 3D listener set all parameters error");
    return 0;
  }
  if (!playFromStart(0)) return 0;
  m_moving = true;
  return 1;
}

int CDirectSnd3DBuff2Motion::sendAudioStimMovingSnd() {
  if (!sendAudStim3DSndStatic()) return 0;
  {
    std::lock_guard lock(m_motionMutex);
    m_ds3dBuffer = m_ds3dBufferSet;
    m_ds3dListener = m_ds3dListenerSet;
    // The thread moves from these copies, so the set records stay the caller's to edit.
    m_motionBufferStart = m_ds3dBufferSet.vPosition;
    m_motionListenerStart = m_ds3dListenerSet.vPosition;
    m_pMotionListener = m_pDSndDevice->getDirectSnd3DListener(false);
    m_dwStartTime = timeGetTime();
    m_fElapsed = 0.0f;
    m_fDuration = m_wfx.nAvgBytesPerSec
                      ? static_cast<float>(static_cast<double>(m_dsbd.dwBufferBytes) * 1000.0 / m_wfx.nAvgBytesPerSec)
                      : 0.0f;
    m_lastStepMs = -1;
    m_stopMotion = false;
    m_motionRunning = true;
  }
  m_motionThread = std::thread([this] { motionLoop(); });
  m_moving = true;
  return 1;
}

void CDirectSnd3DBuff2Motion::motionLoop() {
  afx::Clock& clock = afx::clock();
  for (;;) {
    // The next step is due one step time after this one began, whenever this one ends.
    const uint64_t stepUs = clock.nowUs();
    if (!moveDS3DSnd()) break;
    std::unique_lock lock(m_motionMutex);
    clock.waitUntil(lock, m_motionCv, stepUs + kMotionStepUs, [this] { return m_stopMotion; });
    if (m_stopMotion) break;
  }
  std::lock_guard lock(m_motionMutex);
  m_motionRunning = false;
}

int CDirectSnd3DBuff2Motion::moveDS3DSnd() {
  if (!m_pDS3DBuffer || !m_pDSndDevice) return 0;
  const char* failure = nullptr;
  {
    // The writes happen under the lock that endMotion takes: once it returns, none follows.
    std::lock_guard lock(m_motionMutex);
    if (m_stopMotion) return 0;
    const DWORD now = timeGetTime();
    const DWORD t = now - m_dwStartTime;
    m_fElapsed = static_cast<float>(t);
    if (static_cast<float>(t) > m_fDuration || !m_moving) return 0;
    m_ds3dBuffer.vPosition = moved(m_motionBufferStart, m_ds3dBuffer.vVelocity, t);
    m_ds3dListener.vPosition = moved(m_motionListenerStart, m_ds3dListener.vVelocity, t);
    IDirectSound3DListener* listener = m_pMotionListener;
    // Results stay local: the caller's thread owns the object's last result.
    if (FAILED(m_pDS3DBuffer->SetAllParameters(&m_ds3dBuffer, DS3D_DEFERRED))) {
      failure = "Direct sound buffer 3D set all parameters error";
    } else if (!listener || FAILED(listener->SetAllParameters(&m_ds3dListener, DS3D_DEFERRED)) ||
               FAILED(listener->CommitDeferredSettings())) {
      failure = "Direct sound listener 3D set all parameters error";
    } else {
      m_lastStepMs = static_cast<int64_t>(now);
    }
  }
  if (failure) {
    AfxMessageBox(failure);
    return 0;
  }
  return 1;
}

// CDirectSnd3DBuffqv ------------------------------------------------------------------

CDirectSnd3DBuffqv::CDirectSnd3DBuffqv() { m_dwStartTime = 0; }

CDirectSnd3DBuffqv::~CDirectSnd3DBuffqv() { endMotion(); }

void CDirectSnd3DBuffqv::applySetParameters() {
  {
    std::lock_guard lock(m_motionMutex);
    m_ds3dBuffer = m_ds3dBufferSet;
    m_ds3dListener = m_ds3dListenerSet;
  }
  if (m_pDSndDevice) m_pDSndDevice->getListenerParam() = m_ds3dListenerSet;
}

int CDirectSnd3DBuffqv::setDirectSnd3Dparameters() {
  if (!m_pDS3DBuffer || m_wfx.nAvgBytesPerSec == 0) return 0;
  CDlgDS3Dparameterqv dlg;
  dlg.m_pDirectSnd3DBuff = this;
  dlg.m_pDSndDevice = m_pDSndDevice;
  if (dlg.DoModal() != IDOK) return 0;
  applySetParameters();
  return 1;
}

int CDirectSnd3DBuffqv::release3DBuffers() {
  endMotion();
  releaseDirectSnd3DBuff();
  releaseDirectSnd2DBuff();
  return 0;
}

int CDirectSnd3DBuffqv::releaseRelatedBuffers(CDirectSndDeviceqv* device) {
  if (device && device == m_pDSndDevice) release3DBuffers();
  return 0;
}
