// The capture layers: the reference-counted shared capture device, capture buffers and their
// notifications, one-shot and memory recording, and the capture stream to a ring and a file.
#include "stimulus/sound/SoundDeck/DSndCapture.h"

#include "stimulus/sound/sound_data_read_write/SndWaveWriteStream.h"

#include "afx/MessageBox.h"

#include <malloc.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <new>

namespace {

// Guards the shared device pointer and its holder count.
std::mutex& deviceMutex() {
  static std::mutex m;
  return m;
}
int g_deviceHolders = 0;

DWORD wholeBlocks(uint64_t bytes, DWORD align) {
  if (align == 0) return 0;
  const uint64_t whole = bytes - bytes % align;
  return whole > 0xFFFFFFFFull ? 0xFFFFFFFFu - 0xFFFFFFFFu % align : DWORD(whole);
}

}  // namespace

IDirectSoundCapture8* CDSndCaptureqv::m_lpDSndCpt = nullptr;

// ---------------------------------------------------------------------------------------------
// CDSndCaptureqv

CDSndCaptureqv::CDSndCaptureqv() = default;

CDSndCaptureqv::~CDSndCaptureqv() { _freeDSndCpt(); }

void CDSndCaptureqv::holdDeviceLocked() {
  if (m_holdsDevice) return;
  m_holdsDevice = true;
  ++g_deviceHolders;
}

int CDSndCaptureqv::createDSndCaptureObject(GUID* device) {
  std::lock_guard lock(deviceMutex());
  const int others = g_deviceHolders - (m_holdsDevice ? 1 : 0);
  if (m_lpDSndCpt && others > 0) {
    holdDeviceLocked();
    m_hr = S_OK;
    return 1;
  }
  if (m_lpDSndCpt) m_lpDSndCpt->Release();
  m_lpDSndCpt = nullptr;
  m_hr = DirectSoundCaptureCreate8(device, &m_lpDSndCpt, nullptr);
  if (m_hr != S_OK) {
    if (m_lpDSndCpt) m_lpDSndCpt->Release();
    m_lpDSndCpt = nullptr;
    if (m_holdsDevice) {
      m_holdsDevice = false;
      --g_deviceHolders;
    }
    return 0;
  }
  holdDeviceLocked();
  return 1;
}

int CDSndCaptureqv::_freeDSndCpt() {
  std::lock_guard lock(deviceMutex());
  if (!m_holdsDevice) return 1;
  m_holdsDevice = false;
  if (--g_deviceHolders == 0 && m_lpDSndCpt) {
    m_lpDSndCpt->Release();
    m_lpDSndCpt = nullptr;
  }
  return 1;
}

IDirectSoundCapture8* CDSndCaptureqv::getSharedCaptureDevice() {
  std::lock_guard lock(deviceMutex());
  return m_lpDSndCpt;
}

int CDSndCaptureqv::getSharedCaptureHolders() {
  std::lock_guard lock(deviceMutex());
  return g_deviceHolders;
}

DSCCAPS CDSndCaptureqv::getDSndCptCap() {
  bool ready = false;
  {
    std::lock_guard lock(deviceMutex());
    ready = m_lpDSndCpt != nullptr;
  }
  if (!ready && !createDSndCaptureObject(nullptr)) {
    AfxMessageBox("Sound capturer has not been initialized!");
    return m_dsccaps;
  }
  std::lock_guard lock(deviceMutex());
  if (!m_lpDSndCpt) return m_dsccaps;
  DSCCAPS caps{};
  caps.dwSize = sizeof(DSCCAPS);
  m_hr = m_lpDSndCpt->GetCaps(&caps);
  if (m_hr == S_OK) m_dsccaps = caps;
  return m_dsccaps;
}

int CDSndCaptureqv::isDSCsupport2c4kh16b() {
  const DSCCAPS caps = getDSndCptCap();
  return caps.dwChannels == 2 && (caps.dwFormats & WAVE_FORMAT_4S16) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// CDSndCaptureqv1Buff

CDSndCaptureqv1Buff::CDSndCaptureqv1Buff() = default;

CDSndCaptureqv1Buff::~CDSndCaptureqv1Buff() { _freeDSndCptBuff(); }

int CDSndCaptureqv1Buff::getDefaultWFX(WAVEFORMATEX* out) {
  const DSCCAPS caps = getDSndCptCap();
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.cbSize = 0;
  w.nChannels = WORD(std::clamp<DWORD>(caps.dwChannels, 1, 2));
  w.wBitsPerSample = 16;
  if (caps.dwFormats & WAVE_FORMAT_4S16) {
    w.nSamplesPerSec = 44100;
  } else if (caps.dwFormats & WAVE_FORMAT_2S16) {
    w.nSamplesPerSec = 22050;
  } else if (caps.dwFormats & WAVE_FORMAT_1S16) {
    w.nSamplesPerSec = 11025;
  } else if (caps.dwFormats & WAVE_FORMAT_1M08) {
    w.nSamplesPerSec = 11025;
    w.nChannels = 1;
    w.wBitsPerSample = 8;
  } else {
    return 0;
  }
  w.nBlockAlign = WORD(w.nChannels * w.wBitsPerSample / 8);
  w.nAvgBytesPerSec = w.nSamplesPerSec * w.nBlockAlign;
  m_wfxCapture = w;
  if (out) *out = w;
  return 1;
}

int CDSndCaptureqv1Buff::createDSndCptBuff(WAVEFORMATEX wfx, DWORD bytes, DWORD flags) {
  m_wfxCapture = wfx;
  std::memset(&m_dscbd, 0, sizeof(m_dscbd));
  m_dscbd.dwSize = sizeof(DSCBUFFERDESC);
  m_dscbd.dwFlags = flags;
  m_dscbd.dwBufferBytes = bytes;
  m_dscbd.lpwfxFormat = &m_wfxCapture;
  _freeDSndCptBuff();
  {
    std::lock_guard lock(deviceMutex());
    IDirectSoundCapture8* device = m_lpDSndCpt;
    if (!device) {
      m_hr = DSERR_UNINITIALIZED;
    } else {
      holdDeviceLocked();
      IDirectSoundCaptureBuffer* buffer = nullptr;
      m_hr = device->CreateCaptureBuffer(&m_dscbd, &buffer, nullptr);
      if (m_hr == S_OK) {
        m_hr = buffer->QueryInterface(IID_IDirectSoundCaptureBuffer8, reinterpret_cast<void**>(&m_pDSCB8));
        buffer->Release();
      }
    }
  }
  if (m_hr != S_OK) {
    if (m_pDSCB8) m_pDSCB8->Release();
    m_pDSCB8 = nullptr;
    m_dscbd.dwBufferBytes = 0;
    return 0;
  }
  return 1;
}

int CDSndCaptureqv1Buff::createDSndCptBuffDefault(DWORD bytes) {
  WAVEFORMATEX w{};
  if (!getDefaultWFX(&w)) return 0;
  return createDSndCptBuff(w, bytes, 0);
}

int CDSndCaptureqv1Buff::getCurrentWfx(WAVEFORMATEX* out) {
  if (!out) return 1;
  if (!m_pDSCB8) {
    *out = m_wfxCapture;
    return 1;
  }
  m_hr = m_pDSCB8->GetFormat(out, sizeof(WAVEFORMATEX), nullptr);
  return 1;
}

int CDSndCaptureqv1Buff::getDSBCposition(DWORD* capture, DWORD* read) {
  if (!m_pDSCB8) return 0;
  m_hr = m_pDSCB8->GetCurrentPosition(capture, read);
  return m_hr == S_OK ? 1 : 0;
}

int CDSndCaptureqv1Buff::getDSBcaps(DSCBCAPS* caps) {
  if (!m_pDSCB8 || !caps) return 0;
  caps->dwSize = sizeof(DSCBCAPS);
  m_hr = m_pDSCB8->GetCaps(caps);
  return m_hr == S_OK ? 1 : 0;
}

DWORD CDSndCaptureqv1Buff::getDSCBuffSize() {
  DSCBCAPS caps{};
  if (!getDSBcaps(&caps)) return 0;
  m_dscbcaps = caps;
  return caps.dwBufferBytes;
}

int CDSndCaptureqv1Buff::status(DWORD bit) {
  if (!m_pDSCB8) return 0;
  DWORD s = 0;
  m_hr = m_pDSCB8->GetStatus(&s);
  return m_hr == S_OK && (s & bit) ? 1 : 0;
}

int CDSndCaptureqv1Buff::isDSCBcapturing() { return status(DSCBSTATUS_CAPTURING); }

int CDSndCaptureqv1Buff::isDSCBlooping() { return status(DSCBSTATUS_LOOPING); }

int CDSndCaptureqv1Buff::_freeDSndCptBuff() {
  if (m_pDSCB8) m_pDSCB8->Release();
  m_pDSCB8 = nullptr;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CDSndCaptureqv2BuffNotify

CDSndCaptureqv2BuffNotify::CDSndCaptureqv2BuffNotify() = default;

CDSndCaptureqv2BuffNotify::~CDSndCaptureqv2BuffNotify() { _freeNotify(); }

int CDSndCaptureqv2BuffNotify::initNotify() {
  if (m_pDSNotify) m_pDSNotify->Release();
  m_pDSNotify = nullptr;
  m_hr = m_pDSCB8 ? m_pDSCB8->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&m_pDSNotify))
                  : DSERR_UNINITIALIZED;
  if (m_hr == S_OK) {
    getCurrentWfx(&m_wfxCapture);
    return 1;
  }
  m_pDSNotify = nullptr;
  AfxMessageBox("Query Direct Sound notify error");
  return 0;
}

void CDSndCaptureqv2BuffNotify::closeNotifyEvents() {
  for (auto& n : m_dsbpn)
    if (n.hEventNotify) dsound::CloseHandle(n.hEventNotify);
  m_dsbpn.clear();
  m_notifyCount = 0;
}

int CDSndCaptureqv2BuffNotify::initDSBNevt() {
  if (!m_pDSNotify) return 0;
  closeNotifyEvents();
  m_dsbpn.push_back({DSBPN_OFFSETSTOP, dsound::CreateEvent(TRUE, FALSE)});
  m_hr = m_pDSNotify->SetNotificationPositions(1, m_dsbpn.data());
  if (m_hr != S_OK) {
    closeNotifyEvents();
    return 0;
  }
  m_notifyCount = 1;
  return 1;
}

int CDSndCaptureqv2BuffNotify::initDSBNoteEvt(DWORD total, DWORD step, WAVEFORMATEX wfx) {
  if (!m_pDSNotify || total == 0) return 0;
  closeNotifyEvents();
  const DWORD align = wfx.nBlockAlign ? wfx.nBlockAlign : 1;
  m_dsbpn.push_back({DSBPN_OFFSETSTOP, dsound::CreateEvent(TRUE, FALSE)});
  DWORD last = 0;
  for (DWORD k = 1; k <= 6 && int(m_dsbpn.size()) < kMaxNotify; ++k) {
    const DWORD end = wholeBlocks(uint64_t(step) * k / 6, align);
    if (end == 0 || end <= last) continue;
    m_dsbpn.push_back({end - 1, dsound::CreateEvent(TRUE, FALSE)});
    last = end;
  }
  m_hr = m_pDSNotify->SetNotificationPositions(DWORD(m_dsbpn.size()), m_dsbpn.data());
  if (m_hr != S_OK) {
    closeNotifyEvents();
    return 0;
  }
  m_notifyCount = int(m_dsbpn.size());
  return 1;
}

int CDSndCaptureqv2BuffNotify::isStopNotified() {
  if (m_dsbpn.empty()) return 0;
  return dsound::WaitForSingleObject(m_dsbpn[0].hEventNotify, 0) == dsound::WAIT_OBJECT_0 ? 1 : 0;
}

int CDSndCaptureqv2BuffNotify::_freeNotify() {
  if (m_pDSNotify) m_pDSNotify->Release();
  m_pDSNotify = nullptr;
  closeNotifyEvents();
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CDSndCaptureqv3Record

CDSndCaptureqv3Record::CDSndCaptureqv3Record() { getDefaultWFX(&m_wfxCapture); }

CDSndCaptureqv3Record::~CDSndCaptureqv3Record() {
  if (m_bRecording.load()) recordStop();
}

int CDSndCaptureqv3Record::initDataSizeDefaultWFXNonCircle(DWORD bytes) {
  if (bytes == 0) {
    AfxMessageBox("Error in pass buffer size");
    return 0;
  }
  return prepareOneShot(nullptr, bytes, 0);
}

int CDSndCaptureqv3Record::initDataSizeWfxNonCircle(WAVEFORMATEX wfx, DWORD bytes) {
  if (wfx.nBlockAlign == 0 || bytes < wfx.nBlockAlign) {
    AfxMessageBox("Error in pass buffer size");
    return 0;
  }
  return prepareOneShot(&wfx, bytes, 0);
}

int CDSndCaptureqv3Record::initRecordTimeDefaultWFXNonCircle(DWORD seconds) {
  if (seconds == 0) {
    AfxMessageBox("Error in passing record time");
    return 0;
  }
  return prepareOneShot(nullptr, 0, seconds);
}

int CDSndCaptureqv3Record::initRecordTimeWfxNonCircle(WAVEFORMATEX wfx, DWORD seconds) {
  if (seconds == 0) {
    AfxMessageBox("Error in passing record time");
    return 0;
  }
  return prepareOneShot(&wfx, 0, seconds);
}

int CDSndCaptureqv3Record::openCaptureDevice() {
  if (!createDSndCaptureObject(nullptr)) {
    AfxMessageBox("setup record object error");
    return 0;
  }
  if (!isDSCsupport2c4kh16b()) {
    AfxMessageBox("This system does not supoort 2c4kh16b");
    return 0;
  }
  return 1;
}

int CDSndCaptureqv3Record::prepareOneShot(const WAVEFORMATEX* wfx, DWORD bytes, DWORD seconds) {
  // A new preparation replaces the buffer, and with it any recording on it.
  if (m_pDSCB8) m_pDSCB8->Stop();
  m_bRecording = 0;
  m_bLoopingStart = false;
  m_bPassDone = false;
  if (!openCaptureDevice()) return 0;
  if (!wfx) {
    WAVEFORMATEX w{};
    if (!getDefaultWFX(&w)) {
      AfxMessageBox("Make capture buffer error");
      return 0;
    }
    const uint64_t size = seconds ? uint64_t(seconds) * w.nAvgBytesPerSec : bytes;
    if (size == 0) {
      AfxMessageBox("Error in pass buffer size");
      return 0;
    }
    if (!createDSndCptBuff(w, DWORD(std::min<uint64_t>(size, 0xFFFFFFFFull)), 0)) {
      AfxMessageBox("Make capture buffer error");
      return 0;
    }
  } else {
    const uint64_t size = seconds ? uint64_t(seconds) * wfx->nAvgBytesPerSec : bytes;
    if (wfx->nBlockAlign == 0 || size < wfx->nBlockAlign) {
      AfxMessageBox("Error in pass buffer size");
      return 0;
    }
    if (!createDSndCptBuff(*wfx, wholeBlocks(size, wfx->nBlockAlign), DSCBCAPS_WAVEMAPPED)) {
      AfxMessageBox("make DSnd catpure error");
      return 0;
    }
  }
  if (!initNotify()) {
    AfxMessageBox("InitNotify error");
    return 0;
  }
  if (!initDSBNevt()) {
    AfxMessageBox("Init stop event error");
    return 0;
  }
  m_dwReadPos = 0;
  return 1;
}

int CDSndCaptureqv3Record::recordStart() {
  if (!m_pDSCB8) return 0;
  m_bPassDone = false;
  m_hr = m_pDSCB8->Start(m_bLoopingStart ? DWORD(DSCBSTART_LOOPING) : 0u);
  if (m_hr != S_OK) return 0;
  m_bRecording = 1;
  return 1;
}

int CDSndCaptureqv3Record::recordStop() {
  if (!m_pDSCB8) return 0;
  m_hr = m_pDSCB8->Stop();
  const int ok = m_hr == S_OK ? 1 : 0;
  _freeNotify();
  _freeDSndCptBuff();
  _freeDSndCpt();
  m_bRecording = 0;
  return ok;
}

DWORD CDSndCaptureqv3Record::readableBytes(bool& pass) {
  pass = false;
  DWORD capture = 0, read = 0;
  if (!getDSBCposition(&capture, &read)) return 0;
  const DWORD size = getDSCBuffSize();
  if (size == 0 || m_dwReadPos >= size) return 0;
  DWORD n = 0;
  if (!m_bLoopingStart && !isDSCBcapturing()) {
    // A buffer that does not loop has made its one pass: everything up to its end is there.
    n = size - m_dwReadPos;
    pass = true;
  } else {
    n = read >= m_dwReadPos ? read - m_dwReadPos : size - m_dwReadPos + read;
  }
  return n - n % blockAlign();
}

bool CDSndCaptureqv3Record::lockAtReadPos(DWORD amount, LockedParts& parts) {
  m_hr = m_pDSCB8->Lock(m_dwReadPos, amount, &parts.p1, &parts.n1, &parts.p2, &parts.n2, 0);
  return m_hr == S_OK;
}

DWORD CDSndCaptureqv3Record::takeLocked(const LockedParts& parts, char* to) {
  DWORD copied = 0;
  if (parts.p1 && parts.n1) {
    std::memcpy(to, parts.p1, parts.n1);
    copied += parts.n1;
  }
  if (parts.p2 && parts.n2) {
    std::memcpy(to + copied, parts.p2, parts.n2);
    copied += parts.n2;
  }
  m_pDSCB8->Unlock(parts.p1, parts.n1, parts.p2, parts.n2);
  const DWORD size = getDSCBuffSize();
  m_dwReadPos = size ? DWORD((uint64_t(m_dwReadPos) + copied) % size) : 0;
  return copied;
}

int CDSndCaptureqv3Record::copyUnCircleBufferData(char*& out, DWORD* bytes) {
  out = nullptr;
  if (bytes) *bytes = 0;
  if (!m_pDSCB8 || !m_bRecording.load() || m_bPassDone) return 0;
  bool pass = false;
  const DWORD amount = readableBytes(pass);
  if (amount == 0) {
    if (pass) {
      m_bPassDone = true;
      return 0;
    }
    AfxMessageBox("No data for copying");
    return 0;
  }
  LockedParts parts;
  if (!lockAtReadPos(amount, parts)) {
    AfxMessageBox("Copy DirectSound Data error");
    return 0;
  }
  char* array = new (std::nothrow) char[amount];
  if (!array) {
    m_pDSCB8->Unlock(parts.p1, parts.n1, parts.p2, parts.n2);
    AfxMessageBox("Copy DirectSound Data error");
    return 0;
  }
  const DWORD copied = takeLocked(parts, array);
  if (pass) m_bPassDone = true;
  out = array;
  if (bytes) *bytes = copied;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// CDSndCaptureqv4RecordPro

CDSndCaptureqv4RecordPro::~CDSndCaptureqv4RecordPro() = default;

int CDSndCaptureqv4RecordPro::_resetRecordPro() {
  m_pMemory = nullptr;
  m_pWrite = nullptr;
  m_dwUsable = 0;
  m_dwCopied = 0;
  m_dwReadPos = 0;
  m_nSeenNotify = 0;
  m_notifyCount = 0;
  m_dwReported = 0;
  return 1;
}

int CDSndCaptureqv4RecordPro::initDataSizeWfxCirclePro(WAVEFORMATEX wfx, DWORD bytes, char* memory) {
  return initDataSizeWfxCirclePro(wfx, bytes, memory, memory ? malloc_usable_size(memory) : 0);
}

int CDSndCaptureqv4RecordPro::initDataSizeWfxCirclePro(WAVEFORMATEX wfx, DWORD bytes, char* memory,
                                                       size_t memoryBytes) {
  if (m_pDSCB8) m_pDSCB8->Stop();
  m_bRecording = 0;
  _resetRecordPro();
  if (wfx.wFormatTag != WAVE_FORMAT_PCM) {
    AfxMessageBox("Record wave format not supported");
    return 0;
  }
  if (bytes < wfx.nBlockAlign) {
    AfxMessageBox("Error in pass buffer size");
    return 0;
  }
  const DWORD usable = wholeBlocks(bytes, wfx.nBlockAlign);
  if (!memory || memoryBytes < usable) {
    AfxMessageBox("Passed data buffer error");
    return 0;
  }
  if (!openCaptureDevice()) return 0;
  const DWORD bufferBytes = wholeBlocks(uint64_t(6) * wfx.nAvgBytesPerSec, wfx.nBlockAlign);
  if (!createDSndCptBuff(wfx, bufferBytes, DSCBCAPS_WAVEMAPPED)) {
    AfxMessageBox("make DSnd catpure error");
    return 0;
  }
  if (!initNotify()) {
    AfxMessageBox("InitNotify error");
    return 0;
  }
  if (!initDSBNoteEvt(usable, bufferBytes, wfx)) {
    AfxMessageBox("Init stop event error");
    return 0;
  }
  m_pMemory = memory;
  m_pWrite = memory;
  m_dwUsable = usable;
  m_bLoopingStart = true;
  return 1;
}

int CDSndCaptureqv4RecordPro::storeRecordData() {
  if (!isDSCBcapturing() || !m_bRecording.load() || !m_pMemory) return 0;
  int seen = 0;
  for (size_t i = 1; i < m_dsbpn.size(); ++i) {
    if (dsound::WaitForSingleObject(m_dsbpn[i].hEventNotify, 0) == dsound::WAIT_OBJECT_0) {
      // Reset, so that the next pass of the looping buffer announces itself again.
      dsound::ResetEvent(m_dsbpn[i].hEventNotify);
      ++seen;
    }
  }
  m_nSeenNotify += seen;
  if (seen == 0) return 0;
  return copydata2Buffer();
}

int CDSndCaptureqv4RecordPro::copydata2Buffer() {
  bool pass = false;
  DWORD amount = std::min(readableBytes(pass), m_dwUsable - m_dwCopied);
  amount -= amount % blockAlign();
  if (amount == 0) return 0;
  LockedParts parts;
  if (!lockAtReadPos(amount, parts)) return 0;
  const DWORD copied = takeLocked(parts, m_pWrite);
  m_pWrite += copied;
  m_dwCopied += copied;
  // The caller's memory is full: nothing more can be kept.
  if (m_dwCopied >= m_dwUsable) m_pDSCB8->Stop();
  return 1;
}

DWORD CDSndCaptureqv4RecordPro::getNewRecordDataSize() {
  storeRecordData();
  const DWORD n = m_dwCopied - m_dwReported;
  m_dwReported = m_dwCopied;
  return n;
}

// ---------------------------------------------------------------------------------------------
// CDSndCaptureqvStream

CDSndCaptureqvStream::CDSndCaptureqvStream() = default;

CDSndCaptureqvStream::~CDSndCaptureqvStream() {
  if (m_bRecording.load()) {
    // The writer belongs to the caller and may be gone: only the capture is stopped.
    m_pWaveWriteStream = nullptr;
    recordStop();
    m_bRecording = 0;
  }
  closeStreamEvents();
}

void CDSndCaptureqvStream::closeStreamEvents() {
  for (HANDLE& h : m_hStreamEvent) {
    if (h) dsound::CloseHandle(h);
    h = nullptr;
  }
}

int CDSndCaptureqvStream::initCapture2stream(WAVEFORMATEX wfx, DWORD bytes) {
  if (m_pDSCB8) m_pDSCB8->Stop();
  m_bRecording = 0;
  m_wfxCapture = wfx;
  if (!createDSndCaptureObject(nullptr)) return 0;
  if (wfx.nBlockAlign == 0) return 0;
  const DWORD half = wholeBlocks(bytes / 2, wfx.nBlockAlign);
  if (!createDSndCptBuff(wfx, 2 * half, 0)) return 0;
  m_dwFileBytes = 0;
  m_dwLastReadPos = 0;
  m_bFileStopped = false;
  return 1;
}

int CDSndCaptureqvStream::startCaptureStream() {
  if (!m_pDSCB8) return 0;
  m_dwLastReadPos = 0;
  m_hr = m_pDSCB8->Start(DSCBSTART_LOOPING);
  if (m_hr != S_OK) return 0;
  m_bRecording = 1;
  return 1;
}

bool CDSndCaptureqvStream::writeStream(const void* data, DWORD bytes) {
  if (!m_pWaveWriteStream || bytes == 0) return true;
  const DWORD room = wholeBlocks(kMaxStreamFileBytes - std::min(m_dwFileBytes, kMaxStreamFileBytes), blockAlign());
  const DWORD n = std::min(bytes, room);
  unsigned written = 0;
  const int ok = n ? m_pWaveWriteStream->Write(n, static_cast<BYTE*>(const_cast<void*>(data)), &written) : 1;
  m_dwFileBytes += written;
  if (!ok || written != n || n < bytes) {
    m_bFileStopped = true;
    return false;
  }
  return true;
}

DWORD CDSndCaptureqvStream::newStreamBytes(DWORD& size) {
  DWORD capture = 0, read = 0;
  if (m_pDSCB8->GetCurrentPosition(&capture, &read) != S_OK) return 0;
  size = getDSCBuffSize();
  if (size == 0 || m_dwLastReadPos >= size) return 0;
  return read >= m_dwLastReadPos ? read - m_dwLastReadPos : size - m_dwLastReadPos + read;
}

int CDSndCaptureqvStream::getRecordNewStreamData(void* ring, DWORD ringBytes, int& writePos, bool toFile) {
  // The write position is an int: a ring past its range could not be addressed.
  if (!m_bRecording.load() || !m_pDSCB8 || !ring || ringBytes == 0 || ringBytes > DWORD(INT_MAX)) return 0;
  DWORD size = 0;
  const DWORD n = newStreamBytes(size);
  if (n == 0) return 0;
  void* p[2] = {nullptr, nullptr};
  DWORD len[2] = {0, 0};
  if (m_pDSCB8->Lock(m_dwLastReadPos, n, &p[0], &len[0], &p[1], &len[1], 0) != S_OK) return 0;
  if (writePos < 0 || DWORD(writePos) >= ringBytes) writePos = 0;
  BYTE* dst = static_cast<BYTE*>(ring);
  for (int r = 0; r < 2; ++r) {
    const BYTE* src = static_cast<const BYTE*>(p[r]);
    DWORD left = src ? len[r] : 0;
    // Wraps as often as needed: a ring smaller than the region keeps its newest bytes.
    while (left > 0) {
      const DWORD k = std::min(left, ringBytes - DWORD(writePos));
      std::memcpy(dst + writePos, src, k);
      src += k;
      left -= k;
      writePos = DWORD(writePos) + k == ringBytes ? 0 : writePos + int(k);
    }
    if (toFile && src && !writeStream(p[r], len[r])) {
      m_pDSCB8->Unlock(p[0], len[0], p[1], len[1]);
      return 0;
    }
  }
  m_pDSCB8->Unlock(p[0], len[0], p[1], len[1]);
  m_dwLastReadPos = DWORD(((uint64_t(m_dwLastReadPos) + len[0]) % size + len[1]) % size);
  return 1;
}

int CDSndCaptureqvStream::stopCaptureStream() {
  // The capture stops first, so that the cursor rests; the bytes since the last write go to
  // the file before the buffer is released and the file closed.
  if (m_pDSCB8) m_pDSCB8->Stop();
  if (m_bRecording.load()) streamData2File(0);
  m_bRecording = 0;
  for (HANDLE h : m_hStreamEvent)
    if (h) dsound::SetEvent(h);
  recordStop();
  if (m_pWaveWriteStream) m_pWaveWriteStream->Close(m_dwFileBytes);
  return 1;
}

int CDSndCaptureqvStream::initNotifyEvtStreamRecord() {
  if (!initNotify()) return 0;
  closeStreamEvents();
  for (HANDLE& h : m_hStreamEvent) {
    h = dsound::CreateEvent(TRUE, FALSE);
    if (!h) {
      closeStreamEvents();
      AfxMessageBox("Init stream record event error");
      return 0;
    }
  }
  const DWORD bps = m_wfxCapture.nAvgBytesPerSec;
  m_streamNotify[0] = {bps / 2 > 0 ? bps / 2 - 1 : 0, m_hStreamEvent[0]};
  m_streamNotify[1] = {bps > 0 ? bps - 1 : 0, m_hStreamEvent[1]};
  m_streamNotify[2] = {DSBPN_OFFSETSTOP, m_hStreamEvent[2]};
  m_hr = m_pDSNotify->SetNotificationPositions(3, m_streamNotify);
  if (m_hr != S_OK) {
    m_pDSNotify->Release();
    m_pDSNotify = nullptr;
    return 0;
  }
  return 1;
}

int CDSndCaptureqvStream::waitRecordStreamEvt() {
  if (!m_bRecording.load() || !m_hStreamEvent[0] || m_bFileStopped.load()) return 0;
  const DWORD r = dsound::WaitForMultipleObjects(3, m_hStreamEvent, FALSE, dsound::WAIT_INFINITE);
  if (r >= dsound::WAIT_OBJECT_0 + 3) return 0;
  // Manual-reset events: reset, or the next wait would return at once.
  dsound::ResetEvent(m_hStreamEvent[r - dsound::WAIT_OBJECT_0]);
  return streamData2File(0);
}

int CDSndCaptureqvStream::wakeRecordStreamEvt() {
  if (m_hStreamEvent[2]) dsound::SetEvent(m_hStreamEvent[2]);
  return 1;
}

int CDSndCaptureqvStream::streamData2File(DWORD) {
  if (!m_bRecording.load() || !m_pWaveWriteStream || !m_pDSCB8 || m_bFileStopped.load()) return 0;
  DWORD size = 0;
  const DWORD n = newStreamBytes(size);
  if (n == 0) return 0;
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  if (m_pDSCB8->Lock(m_dwLastReadPos, n, &p1, &n1, &p2, &n2, 0) != S_OK) return 0;
  const bool ok = (!p1 || writeStream(p1, n1)) && (!p2 || writeStream(p2, n2));
  m_pDSCB8->Unlock(p1, n1, p2, n2);
  if (!ok) return 0;
  m_dwLastReadPos = DWORD((uint64_t(m_dwLastReadPos) + n1 + n2) % size);
  return 1;
}
