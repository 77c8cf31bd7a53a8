// The play layers of the 3D stimulus buffer: notifications and buffer status, plain and
// looping play, the two-second streaming player, frequency and volume, and the archive.
#include "stimulus/sound/SoundDeck/DirectSnd3DBuff.h"

#include "stimulus/sound/SoundDeck/WaveFormatArchive.h"
#include "stimulus/sound/sound_data_read_write/SndDataRead.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <cstring>

// CDirectSnd3DBuff5Notify --------------------------------------------------------------

CDirectSnd3DBuff5Notify::CDirectSnd3DBuff5Notify() { std::memset(m_dsbPosNotify, 0, sizeof(m_dsbPosNotify)); }

// Drops the notify interface first, then closes the events it was given. The base destructors run
// afterwards.
CDirectSnd3DBuff5Notify::~CDirectSnd3DBuff5Notify() {
  releaseNotify();
  closeNotifyEvents();
}

int CDirectSnd3DBuff5Notify::releaseNotify() {
  if (m_pDSNotify) m_pDSNotify->Release();
  m_pDSNotify = nullptr;
  return 1;
}

// Nulls each slot after closing it, so a second call, such as the destructor after initNotifyEvt,
// cannot close a handle twice.
void CDirectSnd3DBuff5Notify::closeNotifyEvents() {
  for (DSBPOSITIONNOTIFY& n : m_dsbPosNotify) {
    if (n.hEventNotify) dsound::CloseHandle(n.hEventNotify);
    n.hEventNotify = nullptr;
  }
}

// Must run before initStopEvt or initNotifyEvt, which both return 0 while m_pDSNotify is null. The
// old interface is released first, so calling this again after the buffer was remade neither leaks
// a reference nor keeps one to the previous buffer. DirectSound hands out this interface only for
// a buffer made with DSBCAPS_CTRLPOSITIONNOTIFY.
int CDirectSnd3DBuff5Notify::quaryNotify() {
  releaseNotify();
  if (!m_pDSBuffer8) return 0;
  m_hr = m_pDSBuffer8->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&m_pDSNotify));
  if (m_hr == S_OK) return 1;
  m_pDSNotify = nullptr;
  return 0;
}

// Registers a single event that fires when the buffer stops. It uses slot 0 of the same array as
// initNotifyEvt, and SetNotificationPositions replaces the whole earlier set, so the later of the
// two calls decides which notifications are active. The buffer has to be stopped, as DirectSound
// refuses new positions during play.
int CDirectSnd3DBuff5Notify::initStopEvt() {
  if (!m_pDSNotify) return 0;
  if (m_dsbPosNotify[0].hEventNotify) dsound::CloseHandle(m_dsbPosNotify[0].hEventNotify);
  m_dsbPosNotify[0].dwOffset = DSBPN_OFFSETSTOP;
  m_dsbPosNotify[0].hEventNotify = dsound::CreateEvent(TRUE, FALSE);
  m_hr = m_pDSNotify->SetNotificationPositions(1, m_dsbPosNotify);
  return m_hr == S_OK ? 1 : 0;
}

// Slot 0 reports the stop, and the slots after it report every 6 * step bytes. With bufferBytes
// 88200 and step 1000, count is 14, the offsets run from 6000 to 84000, and 15 entries are
// registered.
int CDirectSnd3DBuff5Notify::initNotifyEvt(DWORD bufferBytes, DWORD step, WAVEFORMATEX wfx) {
  (void)wfx;
  if (!m_pDSNotify || step == 0) return 0;
  closeNotifyEvents();
  m_dsbPosNotify[0].dwOffset = DSBPN_OFFSETSTOP;
  m_dsbPosNotify[0].hEventNotify = dsound::CreateEvent(FALSE, FALSE);
  DWORD count = bufferBytes / (6 * step);
  // Slot 0 is taken, so at most 29 positions fit. With 88200 bytes and step 100 the count of 147
  // is cut to 29, and the last position is at 17400, leaving the rest of the buffer without
  // notifications.
  if (count >= kNotifications) count = kNotifications - 1;
  // The stop notification and one position every six steps that lies inside the buffer.
  DWORD made = 1;
  for (DWORD i = 1; i <= count; ++i) {
    const uint64_t offset = uint64_t(6) * step * i;
    // Reached when the buffer is an exact multiple of the spacing: 12000 bytes with step 1000
    // gives count 2, but offset 12000 is already past the last byte, so only 6000 is kept.
    if (offset >= bufferBytes) break;
    HANDLE e = dsound::CreateEvent(TRUE, FALSE);
    // When an event cannot be made, the positions prepared so far are still registered, because
    // made counts only completed entries.
    if (!e) break;
    m_dsbPosNotify[i].dwOffset = static_cast<DWORD>(offset);
    m_dsbPosNotify[i].hEventNotify = e;
    made = i + 1;
  }
  m_hr = m_pDSNotify->SetNotificationPositions(made, m_dsbPosNotify);
  return m_hr == S_OK ? 1 : 0;
}

// Gives 0 both when the bit is clear and when the status cannot be read; m_hr tells the two apart
// if there is a buffer. Without a buffer m_hr keeps its earlier value.
int CDirectSnd3DBuff5Notify::hasStatus(DWORD bit) {
  if (!m_pDSBuffer8) return 0;
  DWORD status = 0;
  m_hr = m_pDSBuffer8->GetStatus(&status);
  return m_hr == S_OK && (status & bit) ? 1 : 0;
}

int CDirectSnd3DBuff5Notify::isDSndBufferPlaying() { return hasStatus(DSBSTATUS_PLAYING); }
int CDirectSnd3DBuff5Notify::isDSndBufferLost() { return hasStatus(DSBSTATUS_BUFFERLOST); }
int CDirectSnd3DBuff5Notify::isDSndBufferLooping() { return hasStatus(DSBSTATUS_LOOPING); }

// CDirectSnd3DBuff6Play ----------------------------------------------------------------

int CDirectSnd3DBuff6Play::initDSndPlayStd(HWND wnd) {
  if (!m_pDSndDevice) {
    AfxMessageBox("Please setup DirectSound Device first!");
    return 0;
  }
  // DSSCL_NORMAL leaves the primary buffer's format alone, since the device's primaryWfxChangeable
  // refuses a change at this level.
  return m_pDSndDevice->setDSndCooperatLevelStd(wnd, DSSCL_NORMAL);
}

// Shared by one-shot and looping play, which differ only in the flags passed to Play.
int CDirectSnd3DBuff6Play::playChecked(DWORD flags) {
  if (!m_pDSBuffer8) {
    AfxMessageBox("Please make the second direct sound buffer initialized");
    return 0;
  }
  // A stopped buffer keeps its cursor, so without this a second play would go on from where the
  // last one ended.
  m_pDSBuffer8->SetCurrentPosition(0);
  m_hr = m_pDSBuffer8->Play(0, 0, flags);
  // DirectSound can take a buffer's memory away, after which Play fails until Restore has been
  // called. One retry is made.
  if (m_hr == DSERR_BUFFERLOST) {
    m_pDSBuffer8->Restore();
    m_hr = m_pDSBuffer8->Play(0, 0, flags);
    if (FAILED(m_hr)) return 0;
  }
  return 1;
}

int CDirectSnd3DBuff6Play::playDSnd2ndBuf() { return playChecked(0); }

int CDirectSnd3DBuff6Play::playDSnd2ndBufLoop() { return playChecked(DSBPLAY_LOOPING); }

int CDirectSnd3DBuff6Play::stopDSnd2ndBuf() {
  if (!m_pDSBuffer8) {
    AfxMessageBox("Stop null direct buffer");
    return 0;
  }
  m_hr = m_pDSBuffer8->Stop();
  return SUCCEEDED(m_hr) ? 1 : 0;
}

// CDirectSnd3DBuff7PlayStream ----------------------------------------------------------

CDirectSnd3DBuff7PlayStream::CDirectSnd3DBuff7PlayStream() {
  std::memset(m_streamNotify, 0, sizeof(m_streamNotify));
}

CDirectSnd3DBuff7PlayStream::~CDirectSnd3DBuff7PlayStream() {
  {
    std::lock_guard lock(m_streamMutex);
    // create2DSndBuffStreamPlay sets this flag, so a buffer described without it skips the stream
    // shutdown and is left to the base destructors.
    if (m_dsbd.dwFlags & DSBCAPS_CTRLPOSITIONNOTIFY) stopStreamLocked();
  }
  closeStreamEvents();
}

// Clears the copies in m_streamNotify as well, so no closed handle stays behind in the records.
// waitStreamEvt returns 0 once the events are null.
void CDirectSnd3DBuff7PlayStream::closeStreamEvents() {
  for (HANDLE& e : m_streamEvent) {
    if (e) dsound::CloseHandle(e);
    e = nullptr;
  }
  m_streamNotify[0].hEventNotify = m_streamNotify[1].hEventNotify = nullptr;
}

int CDirectSnd3DBuff7PlayStream::getStopIndex() const {
  std::lock_guard lock(m_streamMutex);
  return m_stopIndex;
}

int CDirectSnd3DBuff7PlayStream::initPlayStream(HWND wnd, WAVEFORMATEX wfx) {
  // The mutex is recursive because the lock is held through the whole set-up, and
  // streamData2Buffer, called at the end, takes it again.
  std::lock_guard lock(m_streamMutex);
  if (!m_pDSndDevice) return 0;
  if (!isSupportWfx(wfx)) {
    AfxMessageBox("Unsupported sound wave format");
    return 0;
  }
  stopStreamLocked();
  // Has to come before the first fill: a file shorter than half the buffer already sets
  // m_stopIndex there, and a later reset would lose its end.
  m_stopIndex = kNoStop;
  if (!m_pDSndDevice->setDSndCooperatLevelStd(wnd, DSSCL_NORMAL)) return 0;
  m_pDSndDevice->setDSndPrimaryWfx(wfx);
  // Two seconds of sound, so each half lasts one second, the time the reader has for a refill. At
  // 22050 Hz, 16-bit mono this asks for 2 * 44100 = 88200 bytes.
  if (!create2DSndBuffStreamPlay(2 * wfx.nAvgBytesPerSec, wfx)) return 0;
  if (!initNotifyEvtStreamPlay()) return 0;
  // Index 1 fills the first half, so there is sound at offset 0 before play starts. The second
  // half is filled when event 0 fires as the cursor sets off.
  streamData2Buffer(1);
  return 1;
}

int CDirectSnd3DBuff7PlayStream::create2DSndBuffStreamPlay(DWORD bytes, WAVEFORMATEX wfx) {
  // The 3D interface belongs to the 2D buffer, so it is given up before the buffer itself.
  releaseDirectSnd3DBuff();
  releaseDirectSnd2DBuff();
  m_wfx = wfx;
  m_dsbd.dwSize = sizeof(DSBUFFERDESC);
  m_dsbd.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLPOSITIONNOTIFY;
  m_dsbd.dwBufferBytes = clampBufferBytes(bytes);
  m_dsbd.dwReserved = 0;
  // Points at the member, not at the parameter wfx, because m_dsbd outlives this call.
  m_dsbd.lpwfxFormat = &m_wfx;
  // DirectSound requires the default algorithm for a buffer without DSBCAPS_CTRL3D, and the flags
  // above do not ask for 3D.
  m_dsbd.guid3DAlgorithm = DS3DALG_DEFAULT;
  return createDSndBuff2ndStd() ? 1 : 0;
}

int CDirectSnd3DBuff7PlayStream::initNotifyEvtStreamPlay() {
  closeStreamEvents();
  m_streamEvent[0] = dsound::CreateEvent(FALSE, FALSE);
  m_streamEvent[1] = dsound::CreateEvent(FALSE, FALSE);
  // The offsets serve twice: as notification positions and as the bounds of the halves that
  // streamData2Buffer locks. For 88200 bytes they are 0 and 44100.
  m_streamNotify[0].dwOffset = 0;
  m_streamNotify[0].hEventNotify = m_streamEvent[0];
  m_streamNotify[1].dwOffset = m_dsbd.dwBufferBytes / 2;
  m_streamNotify[1].hEventNotify = m_streamEvent[1];
  if (!quaryNotify()) return 0;
  m_hr = m_pDSNotify->SetNotificationPositions(2, m_streamNotify);
  if (m_hr != S_OK) {
    releaseNotify();
    return 0;
  }
  return 1;
}

int CDirectSnd3DBuff7PlayStream::playDSnd2ndBufLargeFileStream() {
  std::lock_guard lock(m_streamMutex);
  if (!m_pDSBuffer8) return 0;
  // Looping turns the two halves into a ring; the end of the file is handled by m_stopIndex, not
  // by the buffer running out.
  m_hr = m_pDSBuffer8->Play(0, 0, DSBPLAY_LOOPING);
  if (m_hr == DSERR_BUFFERLOST) {
    m_pDSBuffer8->Restore();
    m_hr = m_pDSBuffer8->Play(0, 0, DSBPLAY_LOOPING);
  }
  return 1;
}

// The caller must hold m_streamMutex. m_stopIndex is left as it is; streamData2Buffer and
// initPlayStream reset it themselves.
int CDirectSnd3DBuff7PlayStream::stopStreamLocked() {
  if (m_pDSBuffer8) m_pDSBuffer8->Stop();
  releaseDirectSnd2DBuff();
  releaseNotify();
  // A thread waiting for the next refill wakes and finds the stream gone.
  for (HANDLE e : m_streamEvent)
    if (e) dsound::SetEvent(e);
  return 1;
}

int CDirectSnd3DBuff7PlayStream::stopDSnd2ndBufLargeFileStream() {
  std::lock_guard lock(m_streamMutex);
  return stopStreamLocked();
}

// Meant to be called in a loop until it returns 0. It blocks without a time limit, so
// stopDSnd2ndBufLargeFileStream from another thread is what ends a wait when no notification
// comes.
int CDirectSnd3DBuff7PlayStream::waitStreamEvt() {
  HANDLE events[2];
  {
    // Only the handles are copied under the lock. Holding it during the wait would block the stop
    // call that has to set the events.
    std::lock_guard lock(m_streamMutex);
    if (!m_streamEvent[0] || !m_streamEvent[1]) return 0;
    events[0] = m_streamEvent[0];
    events[1] = m_streamEvent[1];
  }
  const DWORD r = dsound::WaitForMultipleObjects(2, events, FALSE, dsound::WAIT_INFINITE);
  if (r == dsound::WAIT_OBJECT_0 || r == dsound::WAIT_OBJECT_0 + 1) return streamData2Buffer(r - dsound::WAIT_OBJECT_0);
  return 0;
}

int CDirectSnd3DBuff7PlayStream::streamData2Buffer(DWORD index) {
  std::lock_guard lock(m_streamMutex);
  if (index > 1 || !m_pDSBuffer8) return 0;
  // The event that accompanied the last fill has come round again, so the half holding the end of
  // the file has been played. If event 0 wrote the end into the second half, event 1 marks that
  // half starting and the next event 0 marks it finished.
  if (static_cast<int>(index) == m_stopIndex) {
    stopStreamLocked();
    m_stopIndex = kNoStop;
    return 0;
  }
  // The last data is still playing, so nothing more is read or written, but the waiting loop must
  // go on until the stop index returns.
  if (m_stopIndex != kNoStop) return 1;
  // Event 0 (cursor at the start) refills the second half, event 1 (cursor in the middle)
  // the first half.
  const DWORD size = m_dsbd.dwBufferBytes;
  const DWORD from = m_streamNotify[index == 0 ? 1 : 0].dwOffset;
  const DWORD to = m_streamNotify[index].dwOffset;
  // The half may end at the wrap. With 88200 bytes, index 1 gives 0 to 44100, and index 0 gives
  // from 44100 and to 0, hence 88200 - 44100 + 0 = 44100.
  const DWORD bytes = to > from ? to - from : size - from + to;
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  m_hr = m_pDSBuffer8->Lock(from, bytes, &p1, &n1, &p2, &n2, 0);
  if (FAILED(m_hr) || !p1) return 0;
  DWORD got = n1;
  if (!m_pSndStream || !m_pSndStream->readNewData(static_cast<char*>(p1), &got)) got = 0;
  // Keeps the byte count reported by the reader within the locked region, since it is used below
  // as an offset and in n1 - got.
  got = std::min(got, n1);
  if (got < n1) {
    if (m_pSndStream) m_pSndStream->closeSndFileMmio();
    // 8-bit PCM is unsigned with its midpoint at 0x80, while 16-bit PCM is signed and silent at 0.
    // The wrong value would be heard as a click at the end.
    const BYTE silence = m_wfx.wBitsPerSample == 8 ? 0x80 : 0x00;
    std::memset(static_cast<BYTE*>(p1) + got, silence, n1 - got);
    if (p2 && n2) std::memset(p2, silence, n2);
    // A short read marks the end of the file. Remembering the current index lets this half play
    // out in full before the stream is stopped.
    m_stopIndex = static_cast<int>(index);
  }
  m_pDSBuffer8->Unlock(p1, n1, p2, n2);
  return 1;
}

// CDirectSnd3DBuff8PlayControl ---------------------------------------------------------

DWORD CDirectSnd3DBuff8PlayControl::getFrequency() {
  if (!m_pDSBuffer8) return 0;
  DWORD hz = 0;
  m_hr = m_pDSBuffer8->GetFrequency(&hz);
  return m_hr == S_OK ? hz : 0;
}

// DirectSound volumes are attenuations in hundredths of a decibel, with 0 as full volume, so a
// returned 0 may mean full volume or a failed call.
LONG CDirectSnd3DBuff8PlayControl::getVolume() {
  if (!m_pDSBuffer8) return 0;
  LONG v = 0;
  m_hr = m_pDSBuffer8->GetVolume(&v);
  return m_hr == S_OK ? v : 0;
}

int CDirectSnd3DBuff8PlayControl::getPlayPosition(DWORD* play, DWORD* write) {
  if (!m_pDSBuffer8) return 0;
  m_hr = m_pDSBuffer8->GetCurrentPosition(play, write);
  return m_hr == S_OK ? 1 : 0;
}

int CDirectSnd3DBuff8PlayControl::setFrequency(DWORD hz) {
  if (!m_pDSBuffer8) return 0;
  // Out-of-range rates are moved to the nearest limit instead of being refused. A 0, which
  // DirectSound itself takes as the original rate, becomes DSBFREQUENCY_MIN here.
  m_hr = m_pDSBuffer8->SetFrequency(std::clamp<DWORD>(hz, DSBFREQUENCY_MIN, DSBFREQUENCY_MAX));
  return m_hr == S_OK ? 1 : 0;
}

int CDirectSnd3DBuff8PlayControl::setVolume(LONG volume) {
  if (!m_pDSBuffer8) return 0;
  // DSBVOLUME_MAX is 0, so a positive value such as 500 is set as 0, full volume.
  m_hr = m_pDSBuffer8->SetVolume(std::clamp<LONG>(volume, DSBVOLUME_MIN, DSBVOLUME_MAX));
  return m_hr == S_OK ? 1 : 0;
}

// CDirectSnd3DBuff9File ----------------------------------------------------------------

namespace {

const char* const k3DTag = "DIRECTSND3DQVX";
constexpr int32_t k3DVersion = 20040320;

void storeVector(CArchive& ar, const D3DVECTOR& v) { ar << v.x << v.y << v.z; }
void loadVector(CArchive& ar, D3DVECTOR& v) { ar >> v.x >> v.y >> v.z; }

}  // namespace

// The store and load branches must list the same fields in the same order, as the archive holds no
// field names. A change of layout needs a new k3DVersion, because loading accepts only an exact
// match.
int CDirectSnd3DBuff9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    float duration, elapsed;
    {
      // The times are shared with the motion thread, so they are copied under the lock, which is
      // released before the slower archive writes.
      std::lock_guard lock(m_motionMutex);
      duration = m_fDuration;
      elapsed = m_fElapsed;
    }
    ar << CString(k3DTag) << k3DVersion << duration << elapsed << static_cast<uint32_t>(m_dsbd.dwBufferBytes);
    // The device archive uses Order::kDevice instead; both branches here have to stay with
    // kDeclared.
    wave_format_archive::store(ar, m_wfx, wave_format_archive::Order::kDeclared);
    const DS3DLISTENER& l = m_ds3dListenerSet;
    ar << static_cast<uint32_t>(l.dwSize);
    storeVector(ar, l.vPosition);
    storeVector(ar, l.vVelocity);
    storeVector(ar, l.vOrientFront);
    storeVector(ar, l.vOrientTop);
    ar << l.flDistanceFactor << l.flRolloffFactor << l.flDopplerFactor;
    const DS3DBUFFER& b = m_ds3dBufferSet;
    ar << static_cast<uint32_t>(b.dwSize);
    storeVector(ar, b.vPosition);
    storeVector(ar, b.vVelocity);
    ar << static_cast<uint32_t>(b.dwInsideConeAngle) << static_cast<uint32_t>(b.dwOutsideConeAngle);
    storeVector(ar, b.vConeOrientation);
    ar << static_cast<int32_t>(b.lConeOutsideVolume) << b.flMinDistance << b.flMaxDistance
       << static_cast<uint32_t>(b.dwMode);
    return 1;
  }
  // Read into temporaries: a damaged archive leaves the object as it was.
  try {
    CString tag;
    ar >> tag;
    int32_t version = 0;
    // The version is read only after the tag matches, so nothing beyond the tag is taken from a
    // foreign archive.
    if (tag == CString(k3DTag)) ar >> version;
    if (tag != CString(k3DTag) || version != k3DVersion) {
      AfxMessageBox("CDirectSnd3DBuffqv: bad format!");
      return 0;
    }
    float duration = 0, elapsed = 0;
    uint32_t bytes = 0;
    ar >> duration >> elapsed >> bytes;
    WAVEFORMATEX w{};
    wave_format_archive::load(ar, w, wave_format_archive::Order::kDeclared);
    DS3DLISTENER l{};
    uint32_t size = 0;
    ar >> size;
    l.dwSize = size;
    loadVector(ar, l.vPosition);
    loadVector(ar, l.vVelocity);
    loadVector(ar, l.vOrientFront);
    loadVector(ar, l.vOrientTop);
    ar >> l.flDistanceFactor >> l.flRolloffFactor >> l.flDopplerFactor;
    DS3DBUFFER b{};
    uint32_t inside = 0, outside = 0, mode = 0;
    int32_t outsideVolume = 0;
    ar >> size;
    b.dwSize = size;
    loadVector(ar, b.vPosition);
    loadVector(ar, b.vVelocity);
    ar >> inside >> outside;
    loadVector(ar, b.vConeOrientation);
    ar >> outsideVolume >> b.flMinDistance >> b.flMaxDistance >> mode;
    b.dwInsideConeAngle = inside;
    b.dwOutsideConeAngle = outside;
    b.lConeOutsideVolume = outsideVolume;
    b.dwMode = mode;
    // Every read that can throw is done by now. The lock covers only the assignments, so a motion
    // step sees either the old records or the new ones.
    std::lock_guard lock(m_motionMutex);
    m_fDuration = duration;
    m_fElapsed = elapsed;
    // Only the description changes; no buffer is made or resized by loading.
    m_dsbd.dwBufferBytes = bytes;
    m_wfx = w;
    m_ds3dListenerSet = l;
    m_ds3dBufferSet = b;
    // The current records follow the set ones, so the getters of the current parameters show the
    // loaded values before any play.
    m_ds3dListener = l;
    m_ds3dBuffer = b;
    return 1;
  } catch (const CArchiveException&) {
    AfxMessageBox("CDirectSnd3DBuffqv: bad format!");
    return 0;
  }
}
