// Capture devices and capture buffers with their cursors and notifications, and full duplex.
#include "dsound/DSound.h"

#include "dsound/BufferRegions.h"
#include "dsound/CountedObject.h"

#include "dsound/DSoundBackend.h"
#include "dsound/MixerCore.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

namespace dsound::detail {
namespace {

// Records from a back-end device into a ring of bytes that the application reads through Lock, and
// can pair such a capture device with a playback device. A device object resolves its id once and
// shares it, with the back end, with the buffers it creates, so a buffer can outlive its device.
// Start opens an input stream whose thread pushes data into deliver, which moves the cursor, fires
// notifications and ends a one-shot capture when the ring is full. One mutex guards cursor, state
// and notifications, another the stream pointer; the stream is closed with neither held, because
// closing waits for a thread that may be inside deliver.
struct CaptureCore {
  std::shared_ptr<Backend> backend;
  std::string id;
};

// The captured bytes land in a ring the size of the buffer; the stream is opened at Start and
// closed at Stop, so nothing is read from the device while the buffer does not capture.
class CaptureBuffer final : public CountedObject<IDirectSoundCaptureBuffer8, IDirectSoundNotify>, public CaptureSink {
 public:
  CaptureBuffer(std::shared_ptr<CaptureCore> core, const DSCBUFFERDESC& desc) : m_core(std::move(core)) {
    m_wfx = *desc.lpwfxFormat;
    // Only the fixed WAVEFORMATEX part is copied, so the count of extra bytes behind it is cleared
    // to match.
    m_wfx.cbSize = 0;
    m_flags = desc.dwFlags;
    // The ring starts as silence, which is 0x80 for unsigned 8-bit samples and 0 for signed 16-bit
    // ones.
    m_data.assign(desc.dwBufferBytes, m_wfx.wBitsPerSample == 8 ? BYTE(0x80) : BYTE(0));
  }
  // The thread calls deliver on this object, so it has to be joined before any member is
  // destroyed.
  ~CaptureBuffer() override { closeStream(); }

  HRESULT QueryInterface(const DSGUID& iid, void** out) override {
    return answerQuery(out, {
                        {iid == IID_IUnknown || iid == IID_IDirectSoundCaptureBuffer || iid == IID_IDirectSoundCaptureBuffer8, static_cast<IDirectSoundCaptureBuffer8*>(this)},
                        {iid == IID_IDirectSoundNotify, static_cast<IDirectSoundNotify*>(this)}});
  }

  HRESULT GetCaps(LPDSCBCAPS caps) override {
    if (!caps || caps->dwSize != sizeof(DSCBCAPS)) return DSERR_INVALIDPARAM;
    caps->dwFlags = m_flags;
    caps->dwBufferBytes = DWORD(m_data.size());
    caps->dwReserved = 0;
    return DS_OK;
  }
  HRESULT GetCurrentPosition(LPDWORD capture, LPDWORD read) override {
    std::lock_guard lock(m_mutex);
    // Both cursors are the same value: deliver advances m_pos under this mutex after its copy, so
    // the bytes up to it are complete.
    if (capture) *capture = m_pos;
    if (read) *read = m_pos;
    return DS_OK;
  }
  HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override {
    return copyFormat(m_wfx, format, size, written);
  }
  HRESULT GetStatus(LPDWORD status) override {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_mutex);
    *status = m_capturing ? DSCBSTATUS_CAPTURING | (m_looping ? DWORD(DSCBSTATUS_LOOPING) : 0u) : 0;
    return DS_OK;
  }
  HRESULT Initialize(IDirectSoundCapture8*, LPCDSCBUFFERDESC) override { return DSERR_ALREADYINITIALIZED; }
  HRESULT Lock(DWORD offset, DWORD bytes, void** ptr1, LPDWORD bytes1, void** ptr2, LPDWORD bytes2,
               DWORD flags) override {
    // The ring keeps its size from construction on, so the pointers given out stay valid for as
    // long as the buffer lives.
    return lockRegions(m_data, offset, bytes, (flags & DSCBLOCK_ENTIREBUFFER) != 0, ptr1, bytes1, ptr2, bytes2);
  }
  HRESULT Start(DWORD flags) override {
    {
      std::lock_guard lock(m_mutex);
      // Start on a running capture changes just the looping mode; cursor and stream carry on.
      m_looping = (flags & DSCBSTART_LOOPING) != 0;
      if (m_capturing) return DS_OK;
    }
    // A one-shot capture that filled its ring has cleared m_capturing but still holds its stream,
    // so the old thread is joined before a new stream opens.
    closeStream();
    {
      std::lock_guard lock(m_mutex);
      // Set before the stream opens, because the capture thread may deliver before openInput
      // returns, and deliver answers false, which ends the stream's loop, while this flag is
      // clear.
      m_capturing = true;
    }
    StreamFormat f;
    f.rate = m_wfx.nSamplesPerSec;
    f.channels = m_wfx.nChannels;
    f.bits = m_wfx.wBitsPerSample;
    // Opened with no mutex held, since the new thread can enter deliver and take m_mutex straight
    // away. The cursor is not reset, so recording resumes at m_pos.
    auto stream = m_core->backend->openInput(m_core->id, f, kPeriodFrames, *this);
    std::lock_guard s(m_streamMutex);
    if (!stream) {
      std::lock_guard lock(m_mutex);
      m_capturing = false;
      return DSERR_NODRIVER;
    }
    m_stream = std::move(stream);
    return DS_OK;
  }
  HRESULT Stop() override {
    {
      std::lock_guard lock(m_mutex);
      // The test keeps the stop notification from firing twice: when a one-shot capture has ended
      // by itself, deliver has already fired it.
      if (m_capturing) {
        m_capturing = false;
        fireStop(m_notes);
      }
    }
    // Must stay outside the block above: joining with m_mutex held would deadlock with a thread
    // waiting for it in deliver.
    closeStream();
    return DS_OK;
  }
  HRESULT Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2) override {
    return checkUnlock(m_data, ptr1, bytes1, ptr2, bytes2);
  }

  HRESULT SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) override {
    if (count > DSBNOTIFICATIONS_MAX || (count > 0 && !positions)) return DSERR_INVALIDPARAM;
    // All offsets are checked before anything changes, so a refused call leaves the earlier
    // notifications in place. The stop marker is exempt from the range check, as it is not a
    // position.
    for (DWORD i = 0; i < count; ++i)
      if (positions[i].dwOffset != DSBPN_OFFSETSTOP && positions[i].dwOffset >= m_data.size())
        return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_mutex);
    if (m_capturing) return DSERR_INVALIDCALL;
    // A count of zero clears the list, and positions may then be null.
    m_notes.assign(positions, positions + count);
    return DS_OK;
  }

  // Capture thread: copies into the ring at the capture cursor and fires the notifications
  // of the bytes filled.
  bool deliver(const BYTE* data, uint32_t bytes) override {
    std::lock_guard lock(m_mutex);
    // Refuses data that arrives after Stop has cleared the flag but before the thread is joined.
    if (!m_capturing) return false;
    const DWORD size = DWORD(m_data.size());
    while (bytes > 0) {
      // Copies up to the ring's end at most, so a wrap takes two passes. With a ring of 1000
      // bytes, the cursor at 900 and 200 bytes arriving, the first pass fills 900 to 1000 and the
      // second 0 to 100.
      const DWORD n = std::min<DWORD>(bytes, size - m_pos);
      std::memcpy(m_data.data() + m_pos, data, n);
      // The end of the range is passed unwrapped, so it can equal the ring size but not exceed it.
      fireRange(m_notes, m_pos, uint64_t(m_pos) + n, false);
      m_pos += n;
      data += n;
      bytes -= n;
      if (m_pos == size) {
        m_pos = 0;
        // Without looping a full ring ends the capture: the bytes left over are discarded and
        // false tells the stream to stop. The stream cannot be closed here, as this is the very
        // thread that closing would join.
        if (!m_looping) {
          m_capturing = false;
          fireStop(m_notes);
          return false;
        }
      }
    }
    return true;
  }

 private:
  void closeStream() {
    std::unique_ptr<InputStream> stream;
    {
      std::lock_guard s(m_streamMutex);
      // The pointer is taken out under the lock and destroyed after it. A second call finds it
      // null and does nothing, so Start, Stop and the destructor can all call this freely.
      stream = std::move(m_stream);
    }
    stream.reset();  // joins the capture thread
  }

  std::shared_ptr<CaptureCore> m_core;
  WAVEFORMATEX m_wfx{};
  DWORD m_flags = 0;
  std::vector<BYTE> m_data;
  std::mutex m_mutex;  // cursor, state, notifications
  DWORD m_pos = 0;
  bool m_capturing = false;
  bool m_looping = false;
  std::vector<DSBPOSITIONNOTIFY> m_notes;
  std::mutex m_streamMutex;
  std::unique_ptr<InputStream> m_stream;
};

class DirectSoundCapture final : public CountedObject<IDirectSoundCapture8> {
 public:
  explicit DirectSoundCapture(std::shared_ptr<CaptureCore> core) : m_core(std::move(core)) {}

  HRESULT QueryInterface(const DSGUID& iid, void** out) override {
    return answerQuery(out, {
                        {iid == IID_IUnknown || iid == IID_IDirectSoundCapture8, static_cast<IDirectSoundCapture8*>(this)}});
  }
  HRESULT CreateCaptureBuffer(LPCDSCBUFFERDESC desc, LPDIRECTSOUNDCAPTUREBUFFER* out, LPUNKNOWN outer) override {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (outer) return DSERR_NOAGGREGATION;
    if (!desc || desc->dwSize != sizeof(DSCBUFFERDESC) || !desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    if (!isValidPcm(*desc->lpwfxFormat)) return DSERR_BADFORMAT;
    // The ring has to hold at least one frame: for 16-bit stereo, with a block of 4 bytes, a size
    // of 3 is refused.
    if (desc->dwBufferBytes < desc->lpwfxFormat->nBlockAlign || desc->dwBufferBytes > DSBSIZE_MAX)
      return DSERR_INVALIDPARAM;
    if (desc->dwFXCount != 0) return DSERR_UNSUPPORTED;
    *out = new CaptureBuffer(m_core, *desc);
    return DS_OK;
  }
  HRESULT GetCaps(LPDSCCAPS caps) override {
    if (!caps || caps->dwSize != sizeof(DSCCAPS)) return DSERR_INVALIDPARAM;
    caps->dwFlags = DSCCAPS_EMULDRIVER;
    caps->dwFormats = m_core->backend->captureFormats(m_core->id);
    caps->dwChannels = m_core->backend->captureChannels(m_core->id);
    return DS_OK;
  }
  HRESULT Initialize(LPCGUID) override { return DSERR_ALREADYINITIALIZED; }

 private:
  std::shared_ptr<CaptureCore> m_core;
};

// Takes over the caller's references to both devices without adding its own, and gives them back
// in the destructor.
class FullDuplex final : public CountedObject<IDirectSoundFullDuplex> {
 public:
  FullDuplex(IDirectSoundCapture8* capture, IDirectSound8* render) : m_capture(capture), m_render(render) {}
  ~FullDuplex() override {
    m_capture->Release();
    m_render->Release();
  }
  HRESULT QueryInterface(const DSGUID& iid, void** out) override {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDirectSoundFullDuplex) {
      *out = static_cast<IDirectSoundFullDuplex*>(this);
    } else if (iid == IID_IDirectSound8) {
      // The device answers for itself and counts the new reference on its own object, so this
      // branch returns before the AddRef below.
      return m_render->QueryInterface(iid, out);
    } else if (iid == IID_IDirectSoundCapture8) {
      return m_capture->QueryInterface(iid, out);
    } else {
      return DSERR_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }

 private:
  IDirectSoundCapture8* m_capture;
  IDirectSound8* m_render;
};

}  // namespace

HRESULT createCapture(LPCGUID device, LPDIRECTSOUNDCAPTURE8* out) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  auto core = std::make_shared<CaptureCore>();
  core->backend = currentBackend();
  // Fills in the shared id; on failure the core is freed on return and the caller's pointer stays
  // null.
  if (!resolveDevice(*core->backend, device, true, core->id)) return DSERR_NODRIVER;
  *out = new DirectSoundCapture(core);
  return DS_OK;
}

}  // namespace dsound::detail

HRESULT DirectSoundCaptureCreate8(LPCGUID device, LPDIRECTSOUNDCAPTURE8* out, LPUNKNOWN outer) {
  if (outer) {
    if (out) *out = nullptr;
    return DSERR_NOAGGREGATION;
  }
  return dsound::detail::createCapture(device, out);
}

HRESULT DirectSoundFullDuplexCreate(LPCGUID captureDevice, LPCGUID renderDevice, LPCDSCBUFFERDESC captureDesc,
                                    LPCDSBUFFERDESC renderDesc, HWND wnd, DWORD level,
                                    LPDIRECTSOUNDFULLDUPLEX* fullDuplex, LPDIRECTSOUNDCAPTUREBUFFER8* captureBuffer,
                                    LPDIRECTSOUNDBUFFER8* renderBuffer, LPUNKNOWN outer) {
  // The outputs are cleared before any check, so each one supplied is null on every failure path.
  if (fullDuplex) *fullDuplex = nullptr;
  if (captureBuffer) *captureBuffer = nullptr;
  if (renderBuffer) *renderBuffer = nullptr;
  if (!fullDuplex || !captureBuffer || !renderBuffer || !captureDesc || !renderDesc) return DSERR_INVALIDPARAM;
  if (outer) return DSERR_NOAGGREGATION;
  IDirectSoundCapture8* capture = nullptr;
  HRESULT hr = DirectSoundCaptureCreate8(captureDevice, &capture, nullptr);
  if (FAILED(hr)) return hr;
  IDirectSound8* render = nullptr;
  hr = DirectSoundCreate8(renderDevice, &render, nullptr);
  if (FAILED(hr)) {
    capture->Release();
    return hr;
  }
  // The create calls return base interfaces; the casts further down to the "8" interfaces rely on
  // the concrete buffers deriving from those, as CaptureBuffer does.
  IDirectSoundCaptureBuffer* cb = nullptr;
  IDirectSoundBuffer* rb = nullptr;
  hr = render->SetCooperativeLevel(wnd, level);
  // Each step runs only if the one before succeeded, so hr keeps the first failure.
  if (SUCCEEDED(hr)) hr = capture->CreateCaptureBuffer(captureDesc, &cb, nullptr);
  if (SUCCEEDED(hr)) hr = render->CreateSoundBuffer(renderDesc, &rb, nullptr);
  if (FAILED(hr)) {
    // The sound buffer is made last, so a failure leaves at most the capture buffer and the two
    // devices to release.
    if (cb) cb->Release();
    capture->Release();
    render->Release();
    return hr;
  }
  *captureBuffer = static_cast<IDirectSoundCaptureBuffer8*>(cb);
  *renderBuffer = static_cast<IDirectSoundBuffer8*>(rb);
  *fullDuplex = new dsound::detail::FullDuplex(capture, render);
  return DS_OK;
}
