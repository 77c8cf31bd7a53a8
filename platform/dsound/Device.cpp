// The output device, its primary buffer with the 3D listener, and the secondary buffers with
// their 3D and notification interfaces; device enumeration and creation.
#include "dsound/DSound.h"

#include "dsound/BufferRegions.h"
#include "dsound/CountedObject.h"

#include "dsound/DSound3D.h"
#include "dsound/DSoundBackend.h"
#include "dsound/MixerCore.h"

#include "afx/Clock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

namespace dsound::detail {
namespace {

// What GetCaps reports for the output device. Mono and stereo at 8 and 16 bits are offered for
// primary and secondary buffers alike, and DSCAPS_EMULDRIVER marks the device as one mixed in
// software, which matches CreateSoundBuffer refusing DSBCAPS_LOCHARDWARE.
constexpr DWORD kCapsFlags = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY8BIT | DSCAPS_PRIMARY16BIT |
                             DSCAPS_CONTINUOUSRATE | DSCAPS_EMULDRIVER | DSCAPS_SECONDARYMONO |
                             DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT;

// Screens coordinates before they are stored. A NaN or infinity that got into the 3D parameters
// would spread through the distance, pan and Doppler arithmetic of the mix, so the setters and
// both valid() functions reject it at the door.
bool finite3(float x, float y, float z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

// A secondary buffer: the buffer itself, its 3D interface (with DSBCAPS_CTRL3D) and its
// notification interface (with DSBCAPS_CTRLPOSITIONNOTIFY), one object with one count.
class SoundBuffer final : public CountedObject<IDirectSoundBuffer8, IDirectSound3DBuffer, IDirectSoundNotify> {
 public:
  // Expects a description that CreateSoundBuffer has already checked: a PCM format is present and
  // the buffer holds at least one whole frame. The voice is filled in completely before add()
  // hands its address to the core, because from then on the mixer may read it.
  SoundBuffer(std::shared_ptr<DeviceCore> core, const DSBUFFERDESC& desc) : m_core(std::move(core)) {
    m_v.wfx = *desc.lpwfxFormat;
    m_v.wfx.cbSize = 0;
    m_v.flags = desc.dwFlags;
    // A new buffer holds silence (128 for 8-bit sound), never uninitialised memory.
    m_v.data.assign(desc.dwBufferBytes, m_v.wfx.wBitsPerSample == 8 ? BYTE(0x80) : BYTE(0));
    // Counts whole frames and drops a partial one at the end: 4098 bytes of 16-bit stereo (4 bytes
    // a frame) make 1024 frames.
    m_v.frames = desc.dwBufferBytes / m_v.wfx.nBlockAlign;
    m_v.frequency = m_v.wfx.nSamplesPerSec;
    // The parameters in use and the deferred copy start out equal, so a commit before any 3D
    // setter has run changes nothing.
    m_v.params3d = default3DBuffer();
    m_v.deferred3d = m_v.params3d;
    m_core->add(&m_v);
  }
  // The core holds a plain pointer to m_v, so the voice must be taken out before the members are
  // destroyed.
  ~SoundBuffer() override { m_core->remove(&m_v); }

  // Waits until the mixer has mixed the first sample of the latest Play call and gives the clock
  // time of that sample. Returns false if the buffer was never played, stops before being mixed,
  // the deadline passes or cancel returns true. The deadline is on the afx clock, so under a
  // virtual clock the wait follows virtual time.
  bool waitFirstSample(uint64_t deadlineUs, uint64_t* clockUs, const std::function<bool()>& cancel) {
    afx::Clock& clock = afx::clock();
    std::unique_lock lock(m_core->mutex);
    // Fixes which Play is waited for. After a third Play call want is 3, and a mixedPlayCount of 2
    // left over from the run before does not satisfy the wait. Later Play calls do not move the
    // target.
    const uint64_t want = m_v.playCount;
    if (want == 0) return false;
    for (;;) {
      // Tested before the playing flag, so a short sound that was mixed and has already ended
      // still counts as a success.
      if (m_v.mixedPlayCount >= want) {
        if (clockUs) *clockUs = m_v.firstSampleUs;
        return true;
      }
      if (!m_v.playing) return false;
      // Runs with the core's mutex held, so cancel should be quick and must not call methods of
      // this device that take the same mutex.
      if (cancel && cancel()) return false;
      const uint64_t now = clock.nowUs();
      if (now >= deadlineUs) return false;
      // Sleeps at most 1000 microseconds of clock time per round, because nothing signals the
      // condition variable when cancel's answer changes. The loop then tests every condition
      // afresh, whatever ended the wait.
      clock.waitUntil(lock, m_core->firstSampleCv, std::min(deadlineUs, now + 1000),
                      [&] { return m_v.mixedPlayCount >= want || !m_v.playing; });
    }
  }

  // Each interface is a separate base class with its own address, hence the cast per entry.
  // IUnknown and both buffer ids give the same pointer, which keeps the object's COM identity
  // stable. The 3D and notification interfaces are offered only if the creation flags asked for
  // them, so their methods need not test those flags again.
  HRESULT QueryInterface(const DSGUID& iid, void** out) override {
    return answerQuery(out, {
                        {iid == IID_IUnknown || iid == IID_IDirectSoundBuffer || iid == IID_IDirectSoundBuffer8, static_cast<IDirectSoundBuffer8*>(this)},
                        {iid == IID_IDirectSound3DBuffer && (m_v.flags & DSBCAPS_CTRL3D), static_cast<IDirectSound3DBuffer*>(this)},
                        {iid == IID_IDirectSoundNotify && (m_v.flags & DSBCAPS_CTRLPOSITIONNOTIFY), static_cast<IDirectSoundNotify*>(this)}});
  }

  // IDirectSoundBuffer
  HRESULT GetCaps(LPDSBCAPS caps) override {
    if (!caps || caps->dwSize != sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
    // Whatever location was asked for, the answer is software. The deferred flag is hidden here
    // but stays in m_v.flags, where GetStatus needs it.
    caps->dwFlags = (m_v.flags & ~(DSBCAPS_LOCHARDWARE | DSBCAPS_LOCDEFER)) | DSBCAPS_LOCSOFTWARE;
    caps->dwBufferBytes = DWORD(m_v.data.size());
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
  }
  // Both cursors are read under one lock, so they belong to the same moment. The position is fixed
  // point with the frame in the upper 32 bits and the fraction below: frame 100 of a 16-bit stereo
  // buffer reads as byte 400. While stopped the write cursor equals the play cursor.
  HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) override {
    std::lock_guard lock(m_core->mutex);
    const DWORD ba = m_v.wfx.nBlockAlign;
    const DWORD p = DWORD(m_v.position >> 32) * ba;
    if (play) *play = p;
    if (write) *write = m_v.playing ? (p + aheadBytesLocked()) % DWORD(m_v.data.size()) : p;
    return DS_OK;
  }
  HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override {
    return copyFormat(m_v.wfx, format, size, written);
  }
  HRESULT GetVolume(LPLONG volume) override {
    if (!volume) return DSERR_INVALIDPARAM;
    // The control flags are fixed at creation, so they can be tested before the mutex is taken.
    // The same pattern holds for pan and frequency.
    if (!(m_v.flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard lock(m_core->mutex);
    *volume = m_v.volume;
    return DS_OK;
  }
  HRESULT GetPan(LPLONG pan) override {
    if (!pan) return DSERR_INVALIDPARAM;
    if (!(m_v.flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard lock(m_core->mutex);
    *pan = m_v.pan;
    return DS_OK;
  }
  HRESULT GetFrequency(LPDWORD frequency) override {
    if (!frequency) return DSERR_INVALIDPARAM;
    if (!(m_v.flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard lock(m_core->mutex);
    *frequency = m_v.frequency;
    return DS_OK;
  }
  HRESULT GetStatus(LPDWORD status) override {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    // DSBSTATUS_LOCSOFTWARE is reported only for buffers made with DSBCAPS_LOCDEFER.
    *status = (m_v.flags & DSBCAPS_LOCDEFER) ? DWORD(DSBSTATUS_LOCSOFTWARE) : 0u;
    // Looping is reported only together with playing. The looping flag itself survives a Stop, so
    // it must not be read alone.
    if (m_v.playing) *status |= DSBSTATUS_PLAYING | (m_v.looping ? DWORD(DSBSTATUS_LOOPING) : 0u);
    return DS_OK;
  }
  // Objects come out of CreateSoundBuffer ready for use, so a second initialisation is refused.
  HRESULT Initialize(IDirectSound8*, LPCDSBUFFERDESC) override { return DSERR_ALREADYINITIALIZED; }
  HRESULT Lock(DWORD offset, DWORD bytes, void** ptr1, LPDWORD bytes1, void** ptr2, LPDWORD bytes2,
               DWORD flags) override {
    // Replaces the caller's offset with the present write cursor. GetCurrentPosition takes the
    // mutex itself, so this must not be called with it held. The mutex is free again by the time
    // the regions are worked out.
    if (ptr1 && bytes1 && (flags & DSBLOCK_FROMWRITECURSOR)) GetCurrentPosition(nullptr, &offset);
    // The whole buffer, from its start, whatever the offset says.
    return lockRegions(m_v.data, offset, bytes, (flags & DSBLOCK_ENTIREBUFFER) != 0, ptr1, bytes1, ptr2, bytes2);
  }
  // Starts the buffer from its present position, since nothing here rewinds it. On a buffer that
  // is already playing it updates the looping mode and counts one more Play, which waitFirstSample
  // uses as its target.
  HRESULT Play(DWORD, DWORD, DWORD flags) override {
    bool started = false;
    {
      std::lock_guard lock(m_core->mutex);
      m_v.looping = (flags & DSBPLAY_LOOPING) != 0;
      ++m_v.playCount;
      if (!m_v.playing) {
        m_v.playing = true;
        started = true;
      }
    }
    // Reported once per change from stopped to playing, so that each +1 has a matching -1 in Stop.
    // Two Play calls followed by one Stop give +1 and -1. The call is made after the mutex has
    // been released.
    if (started) m_core->playingChanged(+1);
    return DS_OK;
  }
  // Rounds down to a whole frame: with 4-byte frames, byte 10 becomes frame 2 and reads back as
  // byte 8. An offset equal to the buffer size, or inside a trailing partial frame, wraps to the
  // start.
  HRESULT SetCurrentPosition(DWORD position) override {
    if (position > m_v.data.size()) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    uint64_t frame = position / m_v.wfx.nBlockAlign;
    if (frame >= m_v.frames) frame = 0;
    // The shift also clears the fractional part left by resampling, so playback resumes exactly on
    // the frame.
    m_v.position = frame << 32;
    return DS_OK;
  }
  // The format of a secondary buffer is fixed at creation; the frame count, block size and silence
  // value were all derived from it.
  HRESULT SetFormat(LPCWAVEFORMATEX) override { return DSERR_INVALIDCALL; }
  HRESULT SetVolume(LONG volume) override {
    if (!(m_v.flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    m_v.volume = volume;
    return DS_OK;
  }
  HRESULT SetPan(LONG pan) override {
    if (!(m_v.flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    m_v.pan = pan;
    return DS_OK;
  }
  HRESULT SetFrequency(DWORD frequency) override {
    if (!(m_v.flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    // DSBFREQUENCY_ORIGINAL is 0 and so lies below the permitted range. It must be turned into the
    // format's own rate before the range test, or it would be refused.
    if (frequency == DSBFREQUENCY_ORIGINAL) frequency = m_v.wfx.nSamplesPerSec;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    m_v.frequency = frequency;
    return DS_OK;
  }
  // Leaves the position alone, so a later Play continues from there.
  HRESULT Stop() override {
    bool stopped = false;
    {
      std::lock_guard lock(m_core->mutex);
      if (m_v.playing) {
        m_v.playing = false;
        stopped = true;
        // Signals the stop notifications under the mutex and only when the buffer really was
        // playing; a second Stop signals nothing.
        fireStop(m_v.notifications);
      }
    }
    if (stopped) m_core->playingChanged(-1);
    return DS_OK;
  }
  HRESULT Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2) override {
    return checkUnlock(m_v.data, ptr1, bytes1, ptr2, bytes2);
  }
  // The sound data lives in ordinary memory and cannot be lost, so there is nothing to bring back.
  HRESULT Restore() override { return DS_OK; }

  // IDirectSound3DBuffer
  HRESULT GetAllParameters(LPDS3DBUFFER p) override {
    // The caller must fill in dwSize first; a structure of another size is refused rather than
    // overwritten. The values returned are those in use, so a deferred change does not show until
    // it is committed.
    if (!p || p->dwSize != sizeof(DS3DBUFFER)) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    *p = m_v.params3d;
    return DS_OK;
  }
  // Either pointer may be null when the caller wants just one of the angles.
  HRESULT GetConeAngles(LPDWORD inside, LPDWORD outside) override {
    std::lock_guard lock(m_core->mutex);
    if (inside) *inside = m_v.params3d.dwInsideConeAngle;
    if (outside) *outside = m_v.params3d.dwOutsideConeAngle;
    return DS_OK;
  }
  HRESULT GetConeOrientation(D3DVECTOR* o) override { return get3(o, &DS3DBUFFER::vConeOrientation); }
  HRESULT GetConeOutsideVolume(LPLONG v) override {
    if (!v) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    *v = m_v.params3d.lConeOutsideVolume;
    return DS_OK;
  }
  HRESULT GetMaxDistance(float* d) override {
    if (!d) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    *d = m_v.params3d.flMaxDistance;
    return DS_OK;
  }
  HRESULT GetMinDistance(float* d) override {
    if (!d) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    *d = m_v.params3d.flMinDistance;
    return DS_OK;
  }
  HRESULT GetMode(LPDWORD mode) override {
    if (!mode) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    *mode = m_v.params3d.dwMode;
    return DS_OK;
  }
  HRESULT GetPosition(D3DVECTOR* p) override { return get3(p, &DS3DBUFFER::vPosition); }
  HRESULT GetVelocity(D3DVECTOR* v) override { return get3(v, &DS3DBUFFER::vVelocity); }
  // Validates the whole structure before touching anything, so one bad field leaves all parameters
  // as they were. An immediate call also replaces the deferred copy, and with it any changes still
  // waiting for a commit.
  HRESULT SetAllParameters(LPCDS3DBUFFER p, DWORD apply) override {
    if (!p || p->dwSize != sizeof(DS3DBUFFER) || !valid(*p)) return DSERR_INVALIDPARAM;
    return set([&](DS3DBUFFER& b) { b = *p; }, apply);
  }
  HRESULT SetConeAngles(DWORD inside, DWORD outside, DWORD apply) override {
    if (inside > DS3D_MAXCONEANGLE || outside > DS3D_MAXCONEANGLE) return DSERR_INVALIDPARAM;
    return set([&](DS3DBUFFER& b) { b.dwInsideConeAngle = inside; b.dwOutsideConeAngle = outside; }, apply);
  }
  HRESULT SetConeOrientation(float x, float y, float z, DWORD apply) override {
    if (!finite3(x, y, z)) return DSERR_INVALIDPARAM;
    return set([&](DS3DBUFFER& b) { b.vConeOrientation = {x, y, z}; }, apply);
  }
  HRESULT SetConeOutsideVolume(LONG v, DWORD apply) override {
    if (v < DSBVOLUME_MIN || v > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    return set([&](DS3DBUFFER& b) { b.lConeOutsideVolume = v; }, apply);
  }
  HRESULT SetMaxDistance(float d, DWORD apply) override {
    // Written as a negated comparison so that NaN, for which every comparison is false, is
    // rejected along with zero and negative values. Infinity passes that test and needs the second
    // one.
    if (!(d > 0.0f) || !std::isfinite(d)) return DSERR_INVALIDPARAM;
    return set([&](DS3DBUFFER& b) { b.flMaxDistance = d; }, apply);
  }
  HRESULT SetMinDistance(float d, DWORD apply) override {
    if (!(d > 0.0f) || !std::isfinite(d)) return DSERR_INVALIDPARAM;
    return set([&](DS3DBUFFER& b) { b.flMinDistance = d; }, apply);
  }
  HRESULT SetMode(DWORD mode, DWORD apply) override {
    if (mode > DS3DMODE_DISABLE) return DSERR_INVALIDPARAM;
    return set([&](DS3DBUFFER& b) { b.dwMode = mode; }, apply);
  }
  HRESULT SetPosition(float x, float y, float z, DWORD apply) override {
    if (!finite3(x, y, z)) return DSERR_INVALIDPARAM;
    return set([&](DS3DBUFFER& b) { b.vPosition = {x, y, z}; }, apply);
  }
  HRESULT SetVelocity(float x, float y, float z, DWORD apply) override {
    if (!finite3(x, y, z)) return DSERR_INVALIDPARAM;
    return set([&](DS3DBUFFER& b) { b.vVelocity = {x, y, z}; }, apply);
  }

  // IDirectSoundNotify
  HRESULT SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) override {
    if (count > DSBNOTIFICATIONS_MAX || (count > 0 && !positions)) return DSERR_INVALIDPARAM;
    const DWORD size = DWORD(m_v.data.size());
    // Every entry is checked before the list is changed, so a bad offset leaves the old
    // notifications in force. The stop marker is exempt from the range test because it is not a
    // position in the buffer.
    for (DWORD i = 0; i < count; ++i)
      if (positions[i].dwOffset != DSBPN_OFFSETSTOP && positions[i].dwOffset >= size) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    // The list is frozen while the buffer plays. The test shares a lock with the assignment, so a
    // Play from another thread cannot slip in between them.
    if (m_v.playing) return DSERR_INVALIDCALL;
    m_v.notifications.assign(positions, positions + count);
    return DS_OK;
  }

 private:
  // How far ahead of the play cursor the mixer has already read: one period at this buffer's rate.
  DWORD aheadBytesLocked() const {
    const uint64_t rate = m_core->formatLocked().rate;
    // Rounds up to whole frames. At an output rate of 44100 a buffer at 22050 Hz is read 64 frames
    // ahead, and one at 48000 Hz 140 frames (139.3 rounded up), which is 280 bytes in 16-bit mono.
    // The caller must hold the core's mutex, since both rates can change.
    const uint64_t frames = (uint64_t(kPeriodFrames) * m_v.frequency + rate - 1) / rate;
    return DWORD((frames * m_v.wfx.nBlockAlign) % std::max<size_t>(m_v.data.size(), 1));
  }
  // The same limits as the single setters, gathered for SetAllParameters. A limit changed in one
  // place must be changed in the other. NaN distances fail the comparisons with zero.
  static bool valid(const DS3DBUFFER& b) {
    return finite3(b.vPosition.x, b.vPosition.y, b.vPosition.z) && finite3(b.vVelocity.x, b.vVelocity.y, b.vVelocity.z) &&
           finite3(b.vConeOrientation.x, b.vConeOrientation.y, b.vConeOrientation.z) &&
           b.dwInsideConeAngle <= DS3D_MAXCONEANGLE && b.dwOutsideConeAngle <= DS3D_MAXCONEANGLE &&
           b.lConeOutsideVolume >= DSBVOLUME_MIN && b.lConeOutsideVolume <= DSBVOLUME_MAX && b.flMinDistance > 0.0f &&
           b.flMaxDistance > 0.0f && std::isfinite(b.flMinDistance) && std::isfinite(b.flMaxDistance) &&
           b.dwMode <= DS3DMODE_DISABLE;
  }
  // Shared by the vector getters; the member pointer picks the field of the parameters in use.
  HRESULT get3(D3DVECTOR* out, D3DVECTOR DS3DBUFFER::*field) {
    if (!out) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    *out = m_v.params3d.*field;
    return DS_OK;
  }
  // An immediate setting changes the parameters in use and the deferred copy; a deferred one
  // only the copy, which CommitDeferredSettings puts in use.
  template <class F>
  HRESULT set(F change, DWORD apply) {
    if (apply != DS3D_IMMEDIATE && apply != DS3D_DEFERRED) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    // The deferred copy takes every change, immediate ones too, so that a later commit does not
    // undo them. Example: a deferred position followed by an immediate velocity leaves the
    // velocity in both copies and the position waiting in the deferred one.
    change(m_v.deferred3d);
    if (apply == DS3D_IMMEDIATE) change(m_v.params3d);
    m_v.params3d.dwSize = m_v.deferred3d.dwSize = sizeof(DS3DBUFFER);
    return DS_OK;
  }

  // Shared ownership keeps the core and its mutex alive for as long as a buffer exists, even after
  // the DirectSound object has been released.
  std::shared_ptr<DeviceCore> m_core;
  // The mixer knows this voice by its address, so it must stay in place for the life of the
  // object. Its changing fields are guarded by the core's mutex.
  Voice m_v;
};

// The primary buffer: the output format, master volume and pan, and (made with
// DSBCAPS_CTRL3D) the device's 3D listener.
class PrimaryBuffer final : public CountedObject<IDirectSoundBuffer8, IDirectSound3DListener> {
 public:
  // m_format is taken from m_core, not from the parameter, which has already been moved from. This
  // relies on m_core being declared before m_format, as members are initialised in order of
  // declaration.
  PrimaryBuffer(std::shared_ptr<DeviceCore> core, DWORD flags)
      : m_core(std::move(core)), m_flags(flags), m_format(&m_core->primaryFormat) {}
  // Gives back the +1 of an earlier Play, so that a buffer released while playing does not leave
  // the core counting it.
  ~PrimaryBuffer() override {
    if (m_playing) m_core->playingChanged(-1);
  }

  // The listener is reached through the primary buffer and only if it was made with
  // DSBCAPS_CTRL3D.
  HRESULT QueryInterface(const DSGUID& iid, void** out) override {
    return answerQuery(out, {
                        {iid == IID_IUnknown || iid == IID_IDirectSoundBuffer || iid == IID_IDirectSoundBuffer8, static_cast<IDirectSoundBuffer8*>(this)},
                        {iid == IID_IDirectSound3DListener && (m_flags & DSBCAPS_CTRL3D), static_cast<IDirectSound3DListener*>(this)}});
  }

  HRESULT GetCaps(LPDSBCAPS caps) override {
    if (!caps || caps->dwSize != sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
    caps->dwFlags = m_flags | DSBCAPS_LOCSOFTWARE;
    caps->dwBufferBytes = bufferBytes();
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
  }
  // Presents the endless output as a ring of four periods. With 4-byte frames the ring has 2048
  // bytes: after 600 rendered frames the play cursor is 2400 % 2048 = 352 and the write cursor,
  // one period of 512 bytes further on, is 864.
  HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) override {
    std::lock_guard lock(m_core->mutex);
    const DWORD size = bufferBytes();
    const DWORD p = DWORD((m_core->renderedFrames * m_format->nBlockAlign) % size);
    if (play) *play = p;
    if (write) *write = (p + kPeriodFrames * m_format->nBlockAlign) % size;
    return DS_OK;
  }
  HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override {
    std::lock_guard lock(m_core->mutex);
    return copyFormat(*m_format, format, size, written);
  }
  HRESULT GetVolume(LPLONG v) override {
    if (!v) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    *v = m_core->masterVolume;
    return DS_OK;
  }
  HRESULT GetPan(LPLONG p) override {
    if (!p) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    *p = m_core->masterPan;
    return DS_OK;
  }
  HRESULT GetFrequency(LPDWORD f) override {
    if (!f) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    *f = m_format->nSamplesPerSec;
    return DS_OK;
  }
  HRESULT GetStatus(LPDWORD status) override {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    *status = (m_playing ? DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING) : 0u);
    return DS_OK;
  }
  HRESULT Initialize(IDirectSound8*, LPCDSBUFFERDESC) override { return DSERR_ALREADYINITIALIZED; }
  // Writing the mix itself is not offered: the mixer owns the output.
  HRESULT Lock(DWORD, DWORD, void** p1, LPDWORD, void** p2, LPDWORD, DWORD) override {
    if (p1) *p1 = nullptr;
    if (p2) *p2 = nullptr;
    // A caller below the write-primary level is told about the level first; one that has the level
    // learns that the access is not supported.
    return levelLocked() < DSSCL_WRITEPRIMARY ? DSERR_PRIOLEVELNEEDED : DSERR_UNSUPPORTED;
  }
  // The primary buffer always plays looping while started: the device runs even in silence.
  HRESULT Play(DWORD, DWORD, DWORD) override {
    bool started = false;
    {
      std::lock_guard lock(m_core->mutex);
      // Acts once per start, like the secondary buffer: repeated calls leave started false and do
      // not raise the core's count again.
      if (!m_playing) started = m_playing = true;
    }
    if (started) m_core->playingChanged(+1);
    return DS_OK;
  }
  HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
  // Changes the format of the running output. It needs at least the priority level, and the level
  // is tested before the format itself.
  HRESULT SetFormat(LPCWAVEFORMATEX format) override {
    if (!format) return DSERR_INVALIDPARAM;
    if (levelLocked() < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
    if (!isValidPcm(*format)) return DSERR_BADFORMAT;
    // Only rate and channels go to the stream, because output to the back end is 16-bit whatever
    // sample size the caller names.
    StreamFormat f;
    f.rate = format->nSamplesPerSec;
    f.channels = format->nChannels;
    // The new format is recorded only after the core has accepted it, so GetFormat keeps its old
    // answer if the device refuses. The call is made without the mutex, which is taken afterwards
    // for the copy.
    if (!m_core->setOutputFormat(f)) return DSERR_NODRIVER;
    std::lock_guard lock(m_core->mutex);
    *m_format = *format;
    m_format->cbSize = 0;
    return DS_OK;
  }
  HRESULT SetVolume(LONG v) override {
    if (v < DSBVOLUME_MIN || v > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    // Volume, pan, format and listener live in the core, so several primary buffers of one device
    // share them. The playing state and the creation flags belong to each object.
    m_core->masterVolume = v;
    return DS_OK;
  }
  HRESULT SetPan(LONG p) override {
    if (p < DSBPAN_LEFT || p > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    m_core->masterPan = p;
    return DS_OK;
  }
  HRESULT SetFrequency(DWORD) override { return DSERR_CONTROLUNAVAIL; }
  HRESULT Stop() override {
    bool stopped = false;
    {
      std::lock_guard lock(m_core->mutex);
      if (m_playing) {
        m_playing = false;
        stopped = true;
      }
    }
    if (stopped) m_core->playingChanged(-1);
    return DS_OK;
  }
  HRESULT Unlock(void*, DWORD, void*, DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT Restore() override { return DS_OK; }

  // IDirectSound3DListener
  HRESULT GetAllParameters(LPDS3DLISTENER p) override {
    if (!p || p->dwSize != sizeof(DS3DLISTENER)) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    *p = m_core->listener;
    return DS_OK;
  }
  HRESULT GetDistanceFactor(float* f) override { return getf(f, &DS3DLISTENER::flDistanceFactor); }
  HRESULT GetDopplerFactor(float* f) override { return getf(f, &DS3DLISTENER::flDopplerFactor); }
  HRESULT GetOrientation(D3DVECTOR* front, D3DVECTOR* top) override {
    if (!front || !top) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    *front = m_core->listener.vOrientFront;
    *top = m_core->listener.vOrientTop;
    return DS_OK;
  }
  HRESULT GetPosition(D3DVECTOR* p) override { return getv(p, &DS3DLISTENER::vPosition); }
  HRESULT GetRolloffFactor(float* f) override { return getf(f, &DS3DLISTENER::flRolloffFactor); }
  HRESULT GetVelocity(D3DVECTOR* v) override { return getv(v, &DS3DLISTENER::vVelocity); }
  HRESULT SetAllParameters(LPCDS3DLISTENER p, DWORD apply) override {
    if (!p || p->dwSize != sizeof(DS3DLISTENER) || !valid(*p)) return DSERR_INVALIDPARAM;
    return set([&](DS3DLISTENER& l) { l = *p; }, apply);
  }
  HRESULT SetDistanceFactor(float f, DWORD apply) override {
    // NaN fails the comparison and infinity the second test. The Doppler and rolloff setters need
    // no such second test, as their upper bound already excludes infinity.
    if (!(f >= DS3D_MINDISTANCEFACTOR) || !std::isfinite(f)) return DSERR_INVALIDPARAM;
    return set([&](DS3DLISTENER& l) { l.flDistanceFactor = f; }, apply);
  }
  HRESULT SetDopplerFactor(float f, DWORD apply) override {
    if (!(f >= DS3D_MINDOPPLERFACTOR && f <= DS3D_MAXDOPPLERFACTOR)) return DSERR_INVALIDPARAM;
    return set([&](DS3DLISTENER& l) { l.flDopplerFactor = f; }, apply);
  }
  HRESULT SetOrientation(float xf, float yf, float zf, float xt, float yt, float zt, DWORD apply) override {
    if (!finite3(xf, yf, zf) || !finite3(xt, yt, zt)) return DSERR_INVALIDPARAM;
    // Front and top are replaced together under one lock, so the mixer does not see a new front
    // with an old top.
    return set([&](DS3DLISTENER& l) { l.vOrientFront = {xf, yf, zf}; l.vOrientTop = {xt, yt, zt}; }, apply);
  }
  HRESULT SetPosition(float x, float y, float z, DWORD apply) override {
    if (!finite3(x, y, z)) return DSERR_INVALIDPARAM;
    return set([&](DS3DLISTENER& l) { l.vPosition = {x, y, z}; }, apply);
  }
  HRESULT SetRolloffFactor(float f, DWORD apply) override {
    if (!(f >= DS3D_MINROLLOFFFACTOR && f <= DS3D_MAXROLLOFFFACTOR)) return DSERR_INVALIDPARAM;
    return set([&](DS3DLISTENER& l) { l.flRolloffFactor = f; }, apply);
  }
  HRESULT SetVelocity(float x, float y, float z, DWORD apply) override {
    if (!finite3(x, y, z)) return DSERR_INVALIDPARAM;
    return set([&](DS3DLISTENER& l) { l.vVelocity = {x, y, z}; }, apply);
  }
  // Puts all waiting 3D settings in use under a single lock, so that changes to several objects
  // are heard from the same mix onwards.
  HRESULT CommitDeferredSettings() override {
    std::lock_guard lock(m_core->mutex);
    m_core->commitDeferredLocked();
    return DS_OK;
  }

 private:
  // The lower bound of 1 keeps the size above zero, as GetCurrentPosition divides by it.
  DWORD bufferBytes() const { return 4 * kPeriodFrames * std::max<DWORD>(m_format->nBlockAlign, 1); }
  // Takes the mutex itself, despite the suffix that elsewhere marks functions whose caller already
  // holds it. Do not call it under the lock.
  DWORD levelLocked() {
    std::lock_guard lock(m_core->mutex);
    return m_core->level;
  }
  static bool valid(const DS3DLISTENER& l) {
    return finite3(l.vPosition.x, l.vPosition.y, l.vPosition.z) && finite3(l.vVelocity.x, l.vVelocity.y, l.vVelocity.z) &&
           finite3(l.vOrientFront.x, l.vOrientFront.y, l.vOrientFront.z) &&
           finite3(l.vOrientTop.x, l.vOrientTop.y, l.vOrientTop.z) && l.flDistanceFactor >= DS3D_MINDISTANCEFACTOR &&
           std::isfinite(l.flDistanceFactor) && l.flRolloffFactor >= DS3D_MINROLLOFFFACTOR &&
           l.flRolloffFactor <= DS3D_MAXROLLOFFFACTOR && l.flDopplerFactor >= DS3D_MINDOPPLERFACTOR &&
           l.flDopplerFactor <= DS3D_MAXDOPPLERFACTOR;
  }
  HRESULT getf(float* out, float DS3DLISTENER::*field) {
    if (!out) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    *out = m_core->listener.*field;
    return DS_OK;
  }
  HRESULT getv(D3DVECTOR* out, D3DVECTOR DS3DLISTENER::*field) {
    if (!out) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    *out = m_core->listener.*field;
    return DS_OK;
  }
  template <class F>
  HRESULT set(F change, DWORD apply) {
    if (apply != DS3D_IMMEDIATE && apply != DS3D_DEFERRED) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    change(m_core->deferredListener);
    if (apply == DS3D_IMMEDIATE) change(m_core->listener);
    m_core->listener.dwSize = m_core->deferredListener.dwSize = sizeof(DS3DLISTENER);
    return DS_OK;
  }

  std::shared_ptr<DeviceCore> m_core;
  DWORD m_flags;
  WAVEFORMATEX* m_format;  // the core's primary format, under the core's mutex
  bool m_playing = false;
};

}  // namespace

// The output device object.
class DirectSound final : public CountedObject<IDirectSound8> {
 public:
  // Expects a core that has been started. Fills the primary format from the stream actually
  // opened: 44100 Hz stereo gives 4 bytes a frame and 176400 bytes a second. outputFormat() is
  // called before the mutex is taken; formatLocked() is the one used under it.
  explicit DirectSound(std::shared_ptr<DeviceCore> core) : m_core(std::move(core)) {
    const StreamFormat f = m_core->outputFormat();
    std::lock_guard lock(m_core->mutex);
    WAVEFORMATEX& p = m_core->primaryFormat;
    p.wFormatTag = WAVE_FORMAT_PCM;
    p.nChannels = f.channels;
    p.nSamplesPerSec = f.rate;
    p.wBitsPerSample = 16;
    p.nBlockAlign = WORD(f.channels * 2);
    p.nAvgBytesPerSec = f.rate * p.nBlockAlign;
    p.cbSize = 0;
  }
  // Shuts the core down explicitly, since buffers the program still holds share ownership of it
  // and would otherwise keep it going.
  ~DirectSound() override { m_core->shutdown(); }

  HRESULT QueryInterface(const DSGUID& iid, void** out) override {
    return answerQuery(out, {
                        {iid == IID_IUnknown || iid == IID_IDirectSound8, static_cast<IDirectSound8*>(this)}});
  }

  // Checks the description in full before building anything, and clears *out first so that every
  // later failure leaves a null pointer. The SoundBuffer constructor relies on these checks and
  // makes none of its own.
  HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* out, LPUNKNOWN outer) override {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (outer) return DSERR_NOAGGREGATION;
    if (!desc || desc->dwSize != sizeof(DSBUFFERDESC)) return DSERR_INVALIDPARAM;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
      // The primary buffer takes its size and format from the device, so the caller may give
      // neither; the format is changed later through SetFormat.
      if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
      if (desc->dwFlags & (DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLFX)) return DSERR_INVALIDPARAM;
      *out = new PrimaryBuffer(m_core, desc->dwFlags);
      return DS_OK;
    }
    if (!desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    if (!isValidPcm(*desc->lpwfxFormat)) return DSERR_BADFORMAT;
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    // Guarantees at least one whole frame, so the voice's frame count is not zero.
    if (desc->dwBufferBytes < desc->lpwfxFormat->nBlockAlign) return DSERR_INVALIDPARAM;
    if (desc->dwFlags & DSBCAPS_CTRL3D) {
      // The 3D model places a single channel between left and right, so the source must be mono,
      // and a separate pan control would compete with it.
      if (desc->lpwfxFormat->nChannels != 1 || (desc->dwFlags & DSBCAPS_CTRLPAN)) return DSERR_INVALIDPARAM;
    }
    // Asking for both locations contradicts itself and is an invalid argument, while asking for
    // hardware alone is a valid request that cannot be met. The order of the tests keeps the two
    // errors apart.
    if ((desc->dwFlags & DSBCAPS_LOCHARDWARE) && (desc->dwFlags & DSBCAPS_LOCSOFTWARE)) return DSERR_INVALIDPARAM;
    // A software mixer has no hardware buffers.
    if (desc->dwFlags & DSBCAPS_LOCHARDWARE) return DSERR_UNSUPPORTED;
    if (desc->dwFlags & DSBCAPS_CTRLFX) return DSERR_UNSUPPORTED;
    *out = new SoundBuffer(m_core, *desc);
    return DS_OK;
  }
  HRESULT GetCaps(LPDSCAPS caps) override {
    if (!caps || caps->dwSize != sizeof(DSCAPS)) return DSERR_INVALIDPARAM;
    // Clears every field, so the hardware buffer and memory counts read as zero. This wipes dwSize
    // too, which is why it is set again.
    std::memset(caps, 0, sizeof(DSCAPS));
    caps->dwSize = sizeof(DSCAPS);
    caps->dwFlags = kCapsFlags;
    caps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
    caps->dwMaxSecondarySampleRate = DSBFREQUENCY_MAX;
    caps->dwPrimaryBuffers = 1;
    return DS_OK;
  }
  HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER, LPDIRECTSOUNDBUFFER* duplicate) override {
    if (duplicate) *duplicate = nullptr;
    return DSERR_UNSUPPORTED;
  }
  HRESULT SetCooperativeLevel(HWND wnd, DWORD level) override {
    // The levels are ordered numbers from normal to write-primary, which lets other methods test
    // for a minimum with a plain comparison.
    if (!wnd || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    m_core->level = level;
    return DS_OK;
  }
  HRESULT Compact() override {
    std::lock_guard lock(m_core->mutex);
    return m_core->level >= DSSCL_PRIORITY ? DS_OK : DSERR_PRIOLEVELNEEDED;
  }
  HRESULT GetSpeakerConfig(LPDWORD config) override {
    if (!config) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    *config = m_speakers;
    return DS_OK;
  }
  HRESULT SetSpeakerConfig(DWORD config) override {
    // The speaker layout sits in the lowest byte and the geometry in the third; the mask refuses
    // bits in the other two. Stereo with wide geometry, 0x00140004, passes. The setting is stored
    // for GetSpeakerConfig and does not affect the mix.
    if (DSSPEAKER_CONFIG(config) > DSSPEAKER_7POINT1 || (config & 0xFF00FF00u)) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_core->mutex);
    m_speakers = config;
    return DS_OK;
  }
  HRESULT Initialize(LPCGUID) override { return DSERR_ALREADYINITIALIZED; }
  HRESULT VerifyCertification(LPDWORD certified) override {
    if (!certified) return DSERR_INVALIDPARAM;
    *certified = 0;  // DS_UNCERTIFIED
    return DS_OK;
  }

 private:
  std::shared_ptr<DeviceCore> m_core;
  DWORD m_speakers = DSSPEAKER_COMBINED(DSSPEAKER_STEREO, DSSPEAKER_GEOMETRY_WIDE);
};

// Turns a device GUID into a back-end id. A null pointer or GUID_NULL means the default device.
// Otherwise the GUIDs are derived afresh from the present device list and compared, so a device
// that has gone is not found; id is then left unchanged.
bool resolveDevice(Backend& backend, LPCGUID guid, bool capture, std::string& id) {
  if (!guid || *guid == GUID_NULL) {
    id = capture ? backend.defaultCaptureId() : backend.defaultOutputId();
    return true;
  }
  for (const DeviceEntry& e : capture ? backend.captureDevices() : backend.outputDevices())
    if (guidForDevice(capture ? "capture" : "output", e.id) == *guid) {
      id = e.id;
      return true;
    }
  return false;
}

// Reports the default device first, with a null GUID, then the devices of the back end. A callback
// that returns false ends the enumeration early, which still counts as success.
HRESULT enumerate(bool capture, LPDSENUMCALLBACKA callback, LPVOID context) {
  if (!callback) return DSERR_INVALIDPARAM;
  std::shared_ptr<Backend> backend = currentBackend();
  const char* primary = capture ? "Primary Sound Capture Driver" : "Primary Sound Driver";
  if (!callback(nullptr, primary, "", context)) return DS_OK;
  for (const DeviceEntry& e : capture ? backend->captureDevices() : backend->outputDevices()) {
    // Must use the same direction word and id as resolveDevice, or the GUID handed out here would
    // not open the device. The GUID and both strings last only for the duration of the callback,
    // so a caller that wants them later has to copy them.
    DSGUID g = guidForDevice(capture ? "capture" : "output", e.id);
    if (!callback(&g, e.description.c_str(), e.module.c_str(), context)) break;
  }
  return DS_OK;
}

// Opens the device before the DirectSound object is made, because its constructor reads the format
// of the open stream. If the start fails, the core is released on return and *out stays null.
HRESULT createOutput(LPCGUID device, LPDIRECTSOUND8* out) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  std::shared_ptr<Backend> backend = currentBackend();
  std::string id;
  if (!resolveDevice(*backend, device, false, id)) return DSERR_NODRIVER;
  auto core = std::make_shared<DeviceCore>(backend, id);
  if (!core->start()) return DSERR_NODRIVER;
  *out = new DirectSound(core);
  return DS_OK;
}

}  // namespace dsound::detail

HRESULT DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context) {
  return dsound::detail::enumerate(false, callback, context);
}

HRESULT DirectSoundCaptureEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context) {
  return dsound::detail::enumerate(true, callback, context);
}

HRESULT DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* out, LPUNKNOWN outer) {
  if (outer) {
    if (out) *out = nullptr;
    return DSERR_NOAGGREGATION;
  }
  return dsound::detail::createOutput(device, out);
}

namespace dsound {

// Accepts any buffer pointer: the cast gives null for a null pointer or a primary buffer, and the
// result is then false at once, without waiting.
bool WaitFirstSample(IDirectSoundBuffer* buffer, uint64_t deadlineUs, uint64_t* clockUs,
                     const std::function<bool()>& cancel) {
  auto* sound = dynamic_cast<detail::SoundBuffer*>(buffer);
  return sound && sound->waitFirstSample(deadlineUs, clockUs, cancel);
}

}  // namespace dsound
