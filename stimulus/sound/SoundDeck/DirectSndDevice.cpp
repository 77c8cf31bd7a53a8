// The sound device chain: device object, capabilities, cooperative level, primary buffer and
// format, buffer making, listener, speakers, primary play, stimulus set-up and the
// "DSNDQVSTIM" archive.
#include "stimulus/sound/SoundDeck/DirectSndDevice.h"
#include "stimulus/sound/SoundDeck/WaveFormatArchive.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/MessageBox.h"
#include "stimulus/sound/sound_process/SndGenerateWave.h"

#include <cerrno>
#include <cstring>

namespace {

const CString kDeviceTag("DSNDQVSTIM");
constexpr int32_t kDeviceVersion = 20030309;

// Takes null and leaves the pointer null, so releasing the same member repeatedly, as the close
// methods and destructors do, has no effect after the first time.
template <class T>
void release(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace

int CDirectSndBasicqv::isSoundFormatSame(WAVEFORMATEX a, WAVEFORMATEX b) { return sndgen::sameFormat(a, b) ? 1 : 0; }

// Accepts plain PCM (tag 1, no extra bytes) in mono or stereo, with blocks of 1 to 4 bytes, at
// 11025 to 44100 Hz. 16-bit stereo at 44100 Hz has 4-byte blocks and passes; the same format at
// 48000 Hz does not.
int CDirectSndBasicqv::isSupportWfx(WAVEFORMATEX w) {
  return w.wFormatTag == 1 && w.cbSize == 0 && (w.nChannels == 1 || w.nChannels == 2) && w.nBlockAlign >= 1 &&
                 w.nBlockAlign <= 4 && w.nSamplesPerSec >= 11025 && w.nSamplesPerSec <= 44100
             ? 1
             : 0;
}

// Device list ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CDSndDeviceInfoqv, CObject)

CDSndDeviceInfoqv::CDSndDeviceInfoqv() { resetDeviceInfo(); }

void CDSndDeviceInfoqv::resetDeviceInfo() {
  for (int i = 0; i < kMaxDevices; ++i) {
    std::memset(&m_guid[i], 0, sizeof(GUID));
    m_description[i] = " ";
    m_module[i] = " ";
  }
  m_deviceNumber = 0;
  // -1 means that no default device was listed; storeDevice sets the real index.
  m_defaultIndex = -1;
}

namespace {

// Stores one device; devices past the 90 entries of the list are not kept.
BOOL storeDevice(LPGUID guid, LPCSTR description, LPCSTR module, LPVOID context) {
  auto* info = static_cast<CDSndDeviceInfoqv*>(context);
  const int i = info->m_deviceNumber;
  // Returning FALSE also ends the enumeration, so DirectSound does not call again for the
  // remaining devices.
  if (i >= CDSndDeviceInfoqv::kMaxDevices) return FALSE;
  if (guid) {
    info->m_guid[i] = *guid;
  } else {
    // DirectSound lists the primary driver with a null GUID. Its entry stays zeroed and its place
    // is kept in m_defaultIndex.
    std::memset(&info->m_guid[i], 0, sizeof(GUID));
    info->m_defaultIndex = i;
  }
  info->m_description[i] = CString(description ? description : "");
  info->m_module[i] = CString(module ? module : "");
  ++info->m_deviceNumber;
  return TRUE;
}

// Returns a new list that the caller must delete, or null both when the enumeration fails and when
// it finds no device. *hr separates these two cases.
CDSndDeviceInfoqv* enumerateInto(bool capture, HRESULT* hr) {
  auto* info = new CDSndDeviceInfoqv;
  info->resetDeviceInfo();
  *hr = capture ? DirectSoundCaptureEnumerateA(storeDevice, info) : DirectSoundEnumerateA(storeDevice, info);
  if (FAILED(*hr) || info->m_deviceNumber < 1) {
    delete info;
    return nullptr;
  }
  return info;
}

}  // namespace

// The list belongs to the caller, unlike the one from
// CDirectSndDevice::enumerateDirectSndDeviceInfo.
CDSndDeviceInfoqv* CEnumerateDirectSndDevice::getDSndDeviceInfo() {
  HRESULT hr;
  return enumerateInto(false, &hr);
}

// Gives 0 both for no device and for a failed enumeration; the capture counterpart below returns
// -1 for a failure.
int CEnumerateDirectSndDevice::getDSndDeviceNumber() {
  HRESULT hr;
  CDSndDeviceInfoqv* info = enumerateInto(false, &hr);
  const int n = info ? info->m_deviceNumber : 0;
  delete info;
  return n;
}

CDSndDeviceInfoqv* CEnumerateDirectSndDevice::getDSndDeviceCaptureInfo() {
  HRESULT hr;
  return enumerateInto(true, &hr);
}

int CEnumerateDirectSndDevice::getDSndDeviceCaptureNumber() {
  HRESULT hr;
  CDSndDeviceInfoqv* info = enumerateInto(true, &hr);
  // info is null in both remaining cases, so hr decides between -1 for a failed enumeration and 0
  // for a successful one without devices.
  const int n = info ? info->m_deviceNumber : (FAILED(hr) ? -1 : 0);
  delete info;
  return n;
}

// Device object --------------------------------------------------------------------------

CDirectSndDevice::CDirectSndDevice() = default;

CDirectSndDevice::~CDirectSndDevice() {
  delete m_pDeviceInfo;
  release(m_pDirectSnd);
}

void CDirectSndDevice::releaseDirectSnd() { release(m_pDirectSnd); }

// A null device selects the system's default playback device. The previous object is released
// first, so after a failure the class holds no device at all and the other methods see a null
// m_pDirectSnd.
int CDirectSndDevice::createDSndObject(GUID* device) {
  releaseDirectSnd();
  m_hr = DirectSoundCreate8(device, &m_pDirectSnd, nullptr);
  if (FAILED(m_hr)) {
    releaseDirectSnd();
    return 0;
  }
  return 1;
}

// Needs a list from enumerateDirectSndDeviceInfo, since index refers to its entries. The current
// device is released before the index is checked, so a bad index also leaves the object without a
// device.
int CDirectSndDevice::createSelectedDevice(int index) {
  releaseDirectSnd();
  if (!m_pDeviceInfo || index < 0 || index >= m_pDeviceInfo->m_deviceNumber ||
      index >= CDSndDeviceInfoqv::kMaxDevices) {
    AfxMessageBox("Create Direct sound Object err");
    return 0;
  }
  // The primary driver has no GUID of its own in the list, so it is opened with null, which
  // DirectSound takes as the default device. It is recognised by its description, ignoring case,
  // not by m_defaultIndex.
  GUID* guid = m_pDeviceInfo->m_description[index].CompareNoCase(CString("Primary Sound Driver")) == 0
                   ? nullptr
                   : &m_pDeviceInfo->m_guid[index];
  m_hr = DirectSoundCreate8(guid, &m_pDirectSnd, nullptr);
  if (FAILED(m_hr)) {
    releaseDirectSnd();
    AfxMessageBox("Create Direct sound Object err");
    return 0;
  }
  return 1;
}

// The returned list stays owned by this object and is deleted by the next call or by the
// destructor, so callers must neither delete it nor keep the pointer across another enumeration.
CDSndDeviceInfoqv* CDirectSndDevice::enumerateDirectSndDeviceInfo() {
  delete m_pDeviceInfo;
  m_pDeviceInfo = enumerateInto(false, &m_hr);
  if (!m_pDeviceInfo) AfxMessageBox("Enumerating audio devices error");
  return m_pDeviceInfo;
}

// Called by each capability getter, so the answers follow the device's present state, such as free
// hardware memory. Without a device only m_hr changes and m_dsCaps keeps its earlier contents,
// which may come from an archive.
void CDirectSndDevice::refreshCaps() {
  if (!m_pDirectSnd) {
    m_hr = DSERR_UNINITIALIZED;
    return;
  }
  // DirectSound checks dwSize and rejects the call if it is not set.
  m_dsCaps.dwSize = sizeof(DSCAPS);
  m_hr = m_pDirectSnd->GetCaps(&m_dsCaps);
}

DSCAPS CDirectSndDevice::getDSCAPS() {
  // The record is returned whatever the outcome; m_hr tells whether it is fresh.
  refreshCaps();
  return m_dsCaps;
}

int CDirectSndDevice::get2ndChannels() {
  refreshCaps();
  if (!traceHR()) return 0;
  // Stereo is tested first, so a device that reports both stereo and mono support gives 2.
  if (m_dsCaps.dwFlags & DSCAPS_SECONDARYSTEREO) return 2;
  if (m_dsCaps.dwFlags & DSCAPS_SECONDARYMONO) return 1;
  return 0;
}

int CDirectSndDevice::get2ndSampleBits() {
  refreshCaps();
  if (!traceHR()) return 0;
  if (m_dsCaps.dwFlags & DSCAPS_SECONDARY8BIT) return 8;
  if (m_dsCaps.dwFlags & DSCAPS_SECONDARY16BIT) return 16;
  return 0;
}

// The two outputs are written only on success, so the caller's values survive a failure.
int CDirectSndDevice::getDSnd2ndBufSmpRat(DWORD& minRate, DWORD& maxRate) {
  refreshCaps();
  if (!traceHR()) return 0;
  minRate = m_dsCaps.dwMinSecondarySampleRate;
  maxRate = m_dsCaps.dwMaxSecondarySampleRate;
  return 1;
}

DWORD CDirectSndDevice::getTotalHwMemBytes() {
  refreshCaps();
  return m_dsCaps.dwTotalHwMemBytes;
}

DWORD CDirectSndDevice::getFreeHwMemBytes() {
  refreshCaps();
  return m_dsCaps.dwFreeHwMemBytes;
}

DWORD CDirectSndDevice::getMaxHwMixingStaticBuffers() {
  refreshCaps();
  return m_dsCaps.dwMaxHwMixingStaticBuffers;
}

// m_coopLevel is the level the other layers go by: primaryWfxChangeable and compactDSmem test it
// instead of asking DirectSound. It therefore has to change together with the real level.
int CDirectSndDevice::setDSndCooperatLevelStd(HWND wnd, DWORD level) {
  if (!m_pDirectSnd) return 0;
  m_hr = m_pDirectSnd->SetCooperativeLevel(wnd, level);
  if (FAILED(m_hr)) {
    AfxMessageBox("Set direct sound cooperative level error");
    // After a refusal the lowest level is recorded, so later calls do not count on rights that
    // were not granted.
    m_coopLevel = DSSCL_NORMAL;
    return 0;
  }
  m_coopLevel = level;
  m_hWnd = wnd;
  return 1;
}

// Primary buffer -------------------------------------------------------------------------

CDirectSndDevice1BufferPrimary::CDirectSndDevice1BufferPrimary() {
  initDSndPrimaryWfx();
  m_dsbdPrimary.dwSize = sizeof(DSBUFFERDESC);
  m_dsbdPrimary.dwFlags = DSBCAPS_PRIMARYBUFFER;
}

CDirectSndDevice1BufferPrimary::~CDirectSndDevice1BufferPrimary() { release(m_pDSBPrimary); }

void CDirectSndDevice1BufferPrimary::initDSndPrimaryWfx() {
  m_wfxPrimary = sndgen::pcmFormat(2, 22050, 16);  // 4-byte blocks, 88,200 bytes a second
}

int CDirectSndDevice1BufferPrimary::createDSndBuff1Primary() {
  release(m_pDSBPrimary);
  // A primary buffer must be described with zero size and no format pointer, because DirectSound
  // owns its memory. Clearing the whole record ensures this whatever it held before.
  std::memset(&m_dsbdPrimary, 0, sizeof(m_dsbdPrimary));
  m_dsbdPrimary.dwSize = sizeof(DSBUFFERDESC);
  m_dsbdPrimary.dwFlags = DSBCAPS_PRIMARYBUFFER;
  m_hr = m_pDirectSnd ? m_pDirectSnd->CreateSoundBuffer(&m_dsbdPrimary, &m_pDSBPrimary, nullptr) : DSERR_UNINITIALIZED;
  if (!m_pDSBPrimary) {
    AfxMessageBox(CString::Formatted(CString("Create direct sound primary buffer error:%d \n"), errno));
    return 0;
  }
  if (FAILED(m_hr)) {
    release(m_pDSBPrimary);
    return 0;
  }
  return 1;
}

// Refreshes m_wfxPrimary along with *out, so the cached format follows what the buffer reports.
// *out is cleared first and stays zero when there is no primary buffer.
int CDirectSndDevice1BufferPrimary::getDSndBuffer1PrimaryWfx(WAVEFORMATEX* out) {
  if (!out) return 0;
  std::memset(out, 0, sizeof(WAVEFORMATEX));
  if (!m_pDSBPrimary) {
    AfxMessageBox("Primary direct sound buffer is not initialized");
    return 0;
  }
  DWORD size = 0;
  m_hr = m_pDSBPrimary->GetFormat(nullptr, 0, &size);
  // The first call only asks for the size. A driver may report an extended format longer than
  // WAVEFORMATEX, and without the cut the second call would write past *out.
  if (size > sizeof(WAVEFORMATEX)) size = sizeof(WAVEFORMATEX);
  m_hr = m_pDSBPrimary->GetFormat(out, size, nullptr);
  m_wfxPrimary = *out;
  return 1;
}

bool CDirectSndDevice1BufferPrimary::primaryWfxChangeable() const {
  if (!m_pDirectSnd) {
    AfxMessageBox("Direct sound is not initialized");
    return false;
  }
  if (!m_pDSBPrimary) {
    AfxMessageBox("Primary sound buffer is not initialized");
    return false;
  }
  // The DSSCL constants rise from normal through priority and exclusive to write-primary, so this
  // comparison lets the last three through.
  if (m_coopLevel <= DSSCL_NORMAL) {
    AfxMessageBox("To change primary sound buffer formate, direct sound cooperative level at least priority");
    return false;
  }
  return true;
}

// The guarded way in: applyPrimaryWfx uses m_pDSBPrimary without testing it and relies on the
// checks made here.
int CDirectSndDevice1BufferPrimary::setDSndPrimaryWfx(WAVEFORMATEX wfx) {
  if (!primaryWfxChangeable()) return 0;
  return applyPrimaryWfx(wfx);
}

int CDirectSndDevice1BufferPrimary::applyPrimaryWfx(WAVEFORMATEX wfx) {
  WAVEFORMATEX current{};
  getDSndBuffer1PrimaryWfx(&current);
  // Setting the same format again is skipped and counts as success, which spares the output an
  // interruption.
  if (isSoundFormatSame(current, wfx)) return 1;
  if (!isSupportWfx(wfx)) AfxMessageBox("Sound data format is out of control range");
  DWORD status = 0;
  m_hr = m_pDSBPrimary->GetStatus(&status);
  if (FAILED(m_hr)) return 0;
  if ((status == DSBSTATUS_PLAYING || status == DSBSTATUS_LOOPING) && m_coopLevel == DSSCL_WRITEPRIMARY) {
    m_hr = m_pDSBPrimary->Stop();
    if (FAILED(m_hr)) return 0;
  }
  m_hr = m_pDSBPrimary->SetFormat(&wfx);
  if (FAILED(m_hr)) return 0;
  // Cached only after DirectSound has accepted the format, so a failed change leaves the previous
  // one recorded.
  m_wfxPrimary = wfx;
  return 1;
}

int CDirectSndDevice1BufferPrimary::_closeDirectSndBufferPrimary() {
  release(m_pDSBPrimary);
  return 1;
}

// Buffer making --------------------------------------------------------------------------

int CDirectSndDevice2Buffer2D::getDSndBuff2Std(DSBUFFERDESC desc, IDirectSoundBuffer8*& out) {
  // Cleared before anything can fail, so on a return of 0 the caller always holds null and has
  // nothing to release.
  out = nullptr;
  if (!m_pDirectSnd) {
    m_hr = DSERR_UNINITIALIZED;
    return 0;
  }
  // CreateSoundBuffer yields only the older interface, so the buffer is made through it and then
  // asked for IDirectSoundBuffer8.
  IDirectSoundBuffer* buffer = nullptr;
  m_hr = m_pDirectSnd->CreateSoundBuffer(&desc, &buffer, nullptr);
  if (FAILED(m_hr) || !buffer) return 0;
  m_hr = buffer->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&out));
  // The query added a reference of its own, so this one is dropped whether or not it succeeded.
  // After a failure that frees the buffer; after a success out alone keeps it alive.
  buffer->Release();
  if (FAILED(m_hr)) {
    AfxMessageBox("Query Interface error!");
    release(out);
    return 0;
  }
  return 1;
}

CDirectSndDevice2Buffer3D::CDirectSndDevice2Buffer3D() = default;

CDirectSndDevice2Buffer3D::~CDirectSndDevice2Buffer3D() { release(m_pDSListener); }

int CDirectSndDevice2Buffer3D::getDirectSnd3DBuffer(DSBUFFERDESC desc, IDirectSoundBuffer8*& buf,
                                                    IDirectSound3DBuffer*& buf3d) {
  // The caller gets both interfaces or neither. Each carries its own reference, so both have to be
  // released after use.
  buf3d = nullptr;
  if (!getDSndBuff2Std(desc, buf)) return 0;
  // Succeeds only when desc.dwFlags contained DSBCAPS_CTRL3D; the flag cannot be added to an
  // existing buffer.
  m_hr = buf->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&buf3d));
  if (FAILED(m_hr)) {
    release(buf3d);
    release(buf);
    return 0;
  }
  return 1;
}

// The listener is an interface of a primary buffer made with DSBCAPS_CTRL3D, so a new primary
// buffer is created for it. m_pDSBPrimary is null afterwards, and code that needs a plain primary
// buffer has to create one again, as playDSnd1PrimaryBuf does.
IDirectSound3DListener* CDirectSndDevice2Buffer3D::initializeDSndListener() {
  release(m_pDSBPrimary);
  _closeDirectSndListener();
  if (!m_pDirectSnd) return nullptr;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(DSBUFFERDESC);
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
  IDirectSoundBuffer* primary = nullptr;
  m_hr = m_pDirectSnd->CreateSoundBuffer(&desc, &primary, nullptr);
  if (SUCCEEDED(m_hr) && primary) {
    IDirectSound3DListener* listener = nullptr;
    m_hr = primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener));
    if (SUCCEEDED(m_hr)) {
      // The old listener is given up only once its replacement has been obtained.
      release(m_pDSListener);
      m_pDSListener = listener;
    }
  }
  // The listener holds its own reference to the buffer object, so the local one can go.
  if (primary) primary->Release();
  return m_pDSListener;
}

// With create true each call builds a new listener and releases the one held before, so pointers
// from earlier calls must not be used any more. No reference is added for the caller, who must not
// release the result.
IDirectSound3DListener* CDirectSndDevice2Buffer3D::getDirectSnd3DListener(bool create) {
  return create ? initializeDSndListener() : m_pDSListener;
}

int CDirectSndDevice2Buffer3D::getDS3DListenerPara() {
  if (!m_pDSListener) {
    AfxMessageBox("Please initialize Direct3DSndListener first!");
    return 0;
  }
  // Set before every read, since DirectSound checks it and the failure path below clears the whole
  // record, dwSize included.
  m_ds3dListener.dwSize = sizeof(DS3DLISTENER);
  m_hr = m_pDSListener->GetAllParameters(&m_ds3dListener);
  if (FAILED(m_hr)) {
    std::memset(&m_ds3dListener, 0, sizeof(m_ds3dListener));
    return 0;
  }
  return 1;
}

// DS3D_DEFERRED only queues the values. Nothing is heard until commitDS3DListenerDeferredSettings
// runs, which lets several changes take effect together instead of causing a recalculation each
// time.
int CDirectSndDevice2Buffer3D::setCommitDS3DListenerParam() {
  m_hr = m_pDSListener ? m_pDSListener->SetAllParameters(&m_ds3dListener, DS3D_DEFERRED) : DSERR_UNINITIALIZED;
  if (FAILED(m_hr)) {
    AfxMessageBox("Direct sound 3D listener set all parameters error");
    return 0;
  }
  return 1;
}

// Applies the deferred settings of the listener and of the 3D buffers on the same device in one
// step, so positions changed together are also heard together.
int CDirectSndDevice2Buffer3D::commitDS3DListenerDeferredSettings() {
  m_hr = m_pDSListener ? m_pDSListener->CommitDeferredSettings() : DSERR_UNINITIALIZED;
  if (FAILED(m_hr)) {
    AfxMessageBox("CommitDeferredSettings error!");
    return 0;
  }
  return 1;
}

// Releases the primary buffer. m_pDSListener is kept until initializeDSndListener replaces it or
// the destructor runs.
int CDirectSndDevice2Buffer3D::_closeDirectSndListener() {
  release(m_pDSBPrimary);
  return 1;
}

// Speakers -------------------------------------------------------------------------------

DWORD CDirectSndDevice3Speak::getSpeakerConfig() {
  if (!m_pDirectSnd) return 0;
  DWORD config = 0;
  m_hr = m_pDirectSnd->GetSpeakerConfig(&config);
  if (FAILED(m_hr)) return 0;
  m_speakerConfig = config;
  return config;
}

// DSSPEAKER_CONFIG strips the geometry bits, so only the kind of speaker is compared. The 0 of a
// failed query equals none of the kinds tested below.
int CDirectSndDevice3Speak::isConfig(DWORD config) { return DSSPEAKER_CONFIG(getSpeakerConfig()) == config ? 1 : 0; }

// Both parts of one reading must match: stereo as the kind and the given angle as the geometry. A
// stereo set-up with some other angle gives 0 in all four stereo tests.
int CDirectSndDevice3Speak::isStereo(DWORD geometry) {
  const DWORD c = getSpeakerConfig();
  return DSSPEAKER_CONFIG(c) == DSSPEAKER_STEREO && DSSPEAKER_GEOMETRY(c) == geometry ? 1 : 0;
}

int CDirectSndDevice3Speak::isHeadPhone() { return isConfig(DSSPEAKER_HEADPHONE); }
int CDirectSndDevice3Speak::isMonoSpeaker() { return isConfig(DSSPEAKER_MONO); }
int CDirectSndDevice3Speak::isQuadPhone() { return isConfig(DSSPEAKER_QUAD); }
int CDirectSndDevice3Speak::isSurroundPhone() { return isConfig(DSSPEAKER_SURROUND); }
int CDirectSndDevice3Speak::isStereoMin() { return isStereo(DSSPEAKER_GEOMETRY_MIN); }
int CDirectSndDevice3Speak::isStereoNarrow() { return isStereo(DSSPEAKER_GEOMETRY_NARROW); }
int CDirectSndDevice3Speak::isStereoWide() { return isStereo(DSSPEAKER_GEOMETRY_WIDE); }
int CDirectSndDevice3Speak::isStereMax() { return isStereo(DSSPEAKER_GEOMETRY_MAX); }

// m_speakerConfig is written only after DirectSound accepts the value, so the archive does not
// store a refused setting.
int CDirectSndDevice3Speak::setConfig(DWORD config) {
  m_hr = m_pDirectSnd ? m_pDirectSnd->SetSpeakerConfig(config) : DSERR_UNINITIALIZED;
  if (!traceHR()) return 0;
  m_speakerConfig = config;
  return 1;
}

// Does the same work as setConfig but shows a message on failure; it is the last step of both
// stimulus set-ups and gives them their result.
int CDirectSndDevice3Speak::setHeadPhone() {
  if (!m_pDirectSnd) return 0;
  m_hr = m_pDirectSnd->SetSpeakerConfig(DSSPEAKER_HEADPHONE);
  if (FAILED(m_hr)) {
    AfxMessageBox("Set speaker configuration error");
    return 0;
  }
  m_speakerConfig = DSSPEAKER_HEADPHONE;
  return 1;
}

int CDirectSndDevice3Speak::setMonoSpeaker() { return setConfig(DSSPEAKER_MONO); }
int CDirectSndDevice3Speak::setQuadPhone() { return setConfig(DSSPEAKER_QUAD); }
int CDirectSndDevice3Speak::setSurroundPhone() { return setConfig(DSSPEAKER_SURROUND); }
int CDirectSndDevice3Speak::setStereoMin() { return setConfig(0x00050004); }
int CDirectSndDevice3Speak::setStereoNarrow() { return setConfig(0x000A0004); }
int CDirectSndDevice3Speak::setStereoWide() { return setConfig(0x00140004); }
int CDirectSndDevice3Speak::setStereMax() { return setConfig(0x00B40004); }

// Primary play ---------------------------------------------------------------------------

int CDirectSndDevice6Play::compactDSmem() {
  // Runs only at exactly DSSCL_EXCLUSIVE. At the other levels it returns 0 without calling
  // DirectSound, and m_hr stays as it was.
  if (m_coopLevel != DSSCL_EXCLUSIVE || !m_pDirectSnd) return 0;
  m_hr = m_pDirectSnd->Compact();
  return SUCCEEDED(m_hr) ? 1 : 0;
}

int CDirectSndDevice6Play::playDSnd1PrimaryBuf() {
  // The primary buffer may be absent because it was never made or because initializeDSndListener
  // released it, so it is created on demand.
  if (!m_pDSBPrimary && !createDSndBuff1Primary()) return 0;
  m_pDSBPrimary->SetCurrentPosition(0);
  m_hr = m_pDSBPrimary->Play(0, 0, 0);
  if (m_hr == DSERR_BUFFERLOST) {
    m_pDSBPrimary->Restore();
    m_hr = m_pDSBPrimary->Play(0, 0, 0);
    if (FAILED(m_hr)) return 0;
  }
  return 1;
}

int CDirectSndDevice6Play::stopDSnd1PrimaryBuf() {
  if (!m_pDSBPrimary) return 0;
  m_hr = m_pDSBPrimary->Stop();
  return SUCCEEDED(m_hr) ? 1 : 0;
}

// Stimulus set-up ------------------------------------------------------------------------

int CDirectSndDevice8Stim::initDSndStimX(HWND wnd, WAVEFORMATEX* wfx, DWORD level) {
  // The order matters: the level and the buffer need the device object, and the format can be
  // changed only once the level is above normal. With a format and DSSCL_NORMAL the set-up
  // therefore ends with 0 at setDSndPrimaryWfx.
  if (!createDSndObject(nullptr)) return 0;
  if (wnd && !setDSndCooperatLevelStd(wnd, level)) return 0;
  if (wfx) {
    // The format is set on the primary buffer, which is made first when there is none.
    if (!m_pDSBPrimary) createDSndBuff1Primary();
    if (!setDSndPrimaryWfx(*wfx)) return 0;
  }
  // Compacting is an extra whose result is not used. DSSCL_WRITEPRIMARY passes this test too, but
  // compactDSmem acts only at the exclusive level.
  if (level > DSSCL_PRIORITY) compactDSmem();
  return setHeadPhone();
}

int CDirectSndDevice8Stim::initDSndStim(HWND wnd, WAVEFORMATEX* wfx) {
  if (!createDSndObject(nullptr)) return 0;
  // Unlike initDSndStimX, this set-up goes on when the level or the format is refused; the result
  // tells only whether the headphone setting succeeded. After a refusal m_coopLevel is
  // DSSCL_NORMAL, so the format change and compacting are turned down by their own checks.
  setDSndCooperatLevelStd(wnd, DSSCL_EXCLUSIVE);
  if (wfx) {
    if (!m_pDSBPrimary) createDSndBuff1Primary();
    setDSndPrimaryWfx(*wfx);
  }
  compactDSmem();
  return setHeadPhone();
}

// Archive --------------------------------------------------------------------------------

namespace {

// Writing and reading go through this pair so that both use Order::kDevice; the 3D buffer archive
// uses another order.
void storeWfx(CArchive& ar, const WAVEFORMATEX& w) {
  wave_format_archive::store(ar, w, wave_format_archive::Order::kDevice);
}

void loadWfx(CArchive& ar, WAVEFORMATEX& w) { wave_format_archive::load(ar, w, wave_format_archive::Order::kDevice); }

}  // namespace

int CDirectSndDevice9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kDeviceTag << kDeviceVersion;
    storeWfx(ar, m_wfxPrimary);
    storeWfx(ar, m_wfxFile);
    // The position in this table is the file layout, and the load branch assigns v[0] to v[16] by
    // the same positions. The m_fileValue members are deliberately listed out of numerical order:
    // v[12] is m_fileValue4 and v[15] is m_fileValue2. Moving or adding an entry means changing
    // both branches and kDeviceVersion.
    const DWORD values[17] = {m_dsCaps.dwFlags,
                              m_dsCaps.dwFreeHw3DAllBuffers,
                              m_dsCaps.dwFreeHw3DStaticBuffers,
                              m_dsCaps.dwFreeHw3DStreamingBuffers,
                              m_dsCaps.dwFreeHwMemBytes,
                              m_dsCaps.dwFreeHwMixingAllBuffers,
                              m_dsCaps.dwFreeHwMixingStaticBuffers,
                              m_dsCaps.dwFreeHwMixingStreamingBuffers,
                              m_dsCaps.dwMaxContigFreeHwMemBytes,
                              m_dsCaps.dwMaxHw3DAllBuffers,
                              m_coopLevel,
                              m_fileValue1,
                              m_fileValue4,
                              m_fileValue3,
                              m_fileValue5,
                              m_fileValue2,
                              m_speakerConfig};
    for (DWORD v : values) ar << static_cast<uint32_t>(v);
    return 1;
  }
  // Everything is read into temporaries first: a damaged archive leaves the object as it was.
  try {
    CString tag;
    ar >> tag;
    int32_t version = 0;
    // With a foreign tag the version stays 0 and fails the test below, without reading further
    // into data of unknown layout.
    if (tag == kDeviceTag) ar >> version;
    if (tag != kDeviceTag || version != kDeviceVersion) {
      AfxMessageBox("CDirectSndDeviceqv:: wrong file format!");
      return 0;
    }
    WAVEFORMATEX primary{}, second{};
    loadWfx(ar, primary);
    loadWfx(ar, second);
    uint32_t v[17];
    for (uint32_t& x : v) ar >> x;
    // From here on nothing reads the archive, so no exception can leave the members half replaced.
    m_wfxPrimary = primary;
    m_wfxFile = second;
    m_dsCaps.dwFlags = v[0];
    m_dsCaps.dwFreeHw3DAllBuffers = v[1];
    m_dsCaps.dwFreeHw3DStaticBuffers = v[2];
    m_dsCaps.dwFreeHw3DStreamingBuffers = v[3];
    m_dsCaps.dwFreeHwMemBytes = v[4];
    m_dsCaps.dwFreeHwMixingAllBuffers = v[5];
    m_dsCaps.dwFreeHwMixingStaticBuffers = v[6];
    m_dsCaps.dwFreeHwMixingStreamingBuffers = v[7];
    m_dsCaps.dwMaxContigFreeHwMemBytes = v[8];
    m_dsCaps.dwMaxHw3DAllBuffers = v[9];
    // The level and, below, the speaker configuration are only recorded. Neither is sent to
    // DirectSound, so setDSndCooperatLevelStd and the speaker setters are still needed to apply
    // them.
    m_coopLevel = v[10];
    m_fileValue1 = v[11];
    m_fileValue4 = v[12];
    m_fileValue3 = v[13];
    m_fileValue5 = v[14];
    m_fileValue2 = v[15];
    m_speakerConfig = v[16];
    return 1;
  } catch (const CArchiveException&) {
    AfxMessageBox("CDirectSndDeviceqv:: wrong file format!");
    return 0;
  }
}

// The complete device --------------------------------------------------------------------

CDirectSndDeviceqv::~CDirectSndDeviceqv() { releaseDSndqv(this); }

// Acts only when given the object itself, as the destructor does, and returns 0 in either case, so
// the result says nothing about success.
int CDirectSndDeviceqv::releaseDSndqv(CDirectSndDeviceqv* device) {
  if (device != this) return 0;
  // The primary buffer was made by the device object, so it is released before that object. Both
  // pointers become null, which leaves the base destructors nothing to release twice.
  _closeDirectSndBufferPrimary();
  releaseDirectSnd();
  return 0;
}
