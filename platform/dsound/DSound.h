// The sound device layer in DirectSound's shapes: devices, primary and secondary buffers, 3D
// buffers and the listener, notifications, capture and full duplex, mixed by our own mixer and
// played through a back end (ALSA, or the memory back end of tests; DSoundBackend.h).
#pragma once

#include "afx/HResult.h"
#include "afx/Types.h"
#include "afx/WaveFormat.h"

#include <cstdint>
#include <functional>

typedef WAVEFORMATEX* LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

#ifndef SORAVEX_GUID_DEFINED
#define SORAVEX_GUID_DEFINED
// A device or interface GUID, laid out as Windows keeps it (16 bytes).
struct DSGUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
#endif
// The Windows name; the layer's own struct name keeps it apart from other GUID types.
typedef DSGUID GUID;
typedef DSGUID* LPGUID;
typedef const DSGUID* LPCGUID;
bool operator==(const DSGUID& a, const DSGUID& b);
inline bool operator!=(const DSGUID& a, const DSGUID& b) { return !(a == b); }

struct HWND__;
typedef HWND__* HWND;
typedef void* HANDLE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;

// Interface ids for QueryInterface.
extern const DSGUID IID_IUnknown;
extern const DSGUID IID_IDirectSound8;
extern const DSGUID IID_IDirectSoundBuffer;
extern const DSGUID IID_IDirectSoundBuffer8;
extern const DSGUID IID_IDirectSound3DBuffer;
extern const DSGUID IID_IDirectSound3DListener;
extern const DSGUID IID_IDirectSoundNotify;
extern const DSGUID IID_IDirectSoundCapture8;
extern const DSGUID IID_IDirectSoundCaptureBuffer;
extern const DSGUID IID_IDirectSoundCaptureBuffer8;
extern const DSGUID IID_IDirectSoundFullDuplex;
// The null GUID: the default device, and the default 3D algorithm.
extern const DSGUID GUID_NULL;
extern const DSGUID DS3DALG_DEFAULT;

// Result codes.
inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DS_NO_VIRTUALIZATION = 0x0878000A;
inline constexpr HRESULT DSERR_ALLOCATED = static_cast<HRESULT>(0x8878000Au);
inline constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
inline constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
inline constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
inline constexpr HRESULT DSERR_GENERIC = E_FAIL;
inline constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046u);
inline constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
inline constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
inline constexpr HRESULT DSERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);  // E_NOTIMPL
inline constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
inline constexpr HRESULT DSERR_ALREADYINITIALIZED = static_cast<HRESULT>(0x88780082u);
inline constexpr HRESULT DSERR_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);
inline constexpr HRESULT DSERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x887800A0u);
inline constexpr HRESULT DSERR_UNINITIALIZED = static_cast<HRESULT>(0x887800AAu);
inline constexpr HRESULT DSERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);  // E_NOINTERFACE
inline constexpr HRESULT DSERR_BUFFERTOOSMALL = static_cast<HRESULT>(0x887800B4u);

// Cooperative levels.
enum : DWORD { DSSCL_NORMAL = 1, DSSCL_PRIORITY = 2, DSSCL_EXCLUSIVE = 3, DSSCL_WRITEPRIMARY = 4 };

// Speaker configurations (low byte) and stereo geometries (bits 16 to 23).
enum : DWORD {
  DSSPEAKER_DIRECTOUT = 0,
  DSSPEAKER_HEADPHONE = 1,
  DSSPEAKER_MONO = 2,
  DSSPEAKER_QUAD = 3,
  DSSPEAKER_STEREO = 4,
  DSSPEAKER_SURROUND = 5,
  DSSPEAKER_5POINT1 = 6,
  DSSPEAKER_7POINT1 = 7,
  DSSPEAKER_GEOMETRY_MIN = 5,
  DSSPEAKER_GEOMETRY_NARROW = 10,
  DSSPEAKER_GEOMETRY_WIDE = 20,
  DSSPEAKER_GEOMETRY_MAX = 180,
};
constexpr DWORD DSSPEAKER_COMBINED(DWORD config, DWORD geometry) { return (config & 0xFF) | ((geometry & 0xFF) << 16); }
constexpr DWORD DSSPEAKER_CONFIG(DWORD a) { return a & 0xFF; }
constexpr DWORD DSSPEAKER_GEOMETRY(DWORD a) { return (a >> 16) & 0xFF; }

// Device capability flags (DSCAPS::dwFlags).
enum : DWORD {
  DSCAPS_PRIMARYMONO = 0x1,
  DSCAPS_PRIMARYSTEREO = 0x2,
  DSCAPS_PRIMARY8BIT = 0x4,
  DSCAPS_PRIMARY16BIT = 0x8,
  DSCAPS_CONTINUOUSRATE = 0x10,
  DSCAPS_EMULDRIVER = 0x20,
  DSCAPS_CERTIFIED = 0x40,
  DSCAPS_SECONDARYMONO = 0x100,
  DSCAPS_SECONDARYSTEREO = 0x200,
  DSCAPS_SECONDARY8BIT = 0x400,
  DSCAPS_SECONDARY16BIT = 0x800,
};

// Buffer flags (DSBUFFERDESC::dwFlags, DSBCAPS::dwFlags).
enum : DWORD {
  DSBCAPS_PRIMARYBUFFER = 0x1,
  DSBCAPS_STATIC = 0x2,
  DSBCAPS_LOCHARDWARE = 0x4,
  DSBCAPS_LOCSOFTWARE = 0x8,
  DSBCAPS_CTRL3D = 0x10,
  DSBCAPS_CTRLFREQUENCY = 0x20,
  DSBCAPS_CTRLPAN = 0x40,
  DSBCAPS_CTRLVOLUME = 0x80,
  DSBCAPS_CTRLPOSITIONNOTIFY = 0x100,
  DSBCAPS_CTRLFX = 0x200,
  DSBCAPS_STICKYFOCUS = 0x4000,
  DSBCAPS_GLOBALFOCUS = 0x8000,
  DSBCAPS_GETCURRENTPOSITION2 = 0x10000,
  DSBCAPS_MUTE3DATMAXDISTANCE = 0x20000,
  DSBCAPS_LOCDEFER = 0x40000,
};

// Play, lock and status flags.
enum : DWORD {
  DSBPLAY_LOOPING = 0x1,
  DSBLOCK_FROMWRITECURSOR = 0x1,
  DSBLOCK_ENTIREBUFFER = 0x2,
  DSBSTATUS_PLAYING = 0x1,
  DSBSTATUS_BUFFERLOST = 0x2,
  DSBSTATUS_LOOPING = 0x4,
  DSBSTATUS_LOCHARDWARE = 0x8,
  DSBSTATUS_LOCSOFTWARE = 0x10,
  DSBSTATUS_TERMINATED = 0x20,
};
inline constexpr DWORD DSBPN_OFFSETSTOP = 0xFFFFFFFFu;

// Limits.
inline constexpr LONG DSBVOLUME_MIN = -10000;
inline constexpr LONG DSBVOLUME_MAX = 0;
inline constexpr LONG DSBPAN_LEFT = -10000;
inline constexpr LONG DSBPAN_CENTER = 0;
inline constexpr LONG DSBPAN_RIGHT = 10000;
inline constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
inline constexpr DWORD DSBFREQUENCY_MIN = 100;
inline constexpr DWORD DSBFREQUENCY_MAX = 200000;
inline constexpr DWORD DSBSIZE_MIN = 4;
inline constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;
inline constexpr DWORD DSBNOTIFICATIONS_MAX = 100000;

// 3D settings: when they take effect, processing modes, defaults.
enum : DWORD { DS3D_IMMEDIATE = 0, DS3D_DEFERRED = 1 };
enum : DWORD { DS3DMODE_NORMAL = 0, DS3DMODE_HEADRELATIVE = 1, DS3DMODE_DISABLE = 2 };
inline constexpr float DS3D_DEFAULTDISTANCEFACTOR = 1.0f;
inline constexpr float DS3D_MINDISTANCEFACTOR = 1.175494351e-38f;
inline constexpr float DS3D_MAXDISTANCEFACTOR = 3.402823466e+38f;
inline constexpr float DS3D_DEFAULTROLLOFFFACTOR = 1.0f;
inline constexpr float DS3D_MINROLLOFFFACTOR = 0.0f;
inline constexpr float DS3D_MAXROLLOFFFACTOR = 10.0f;
inline constexpr float DS3D_DEFAULTDOPPLERFACTOR = 1.0f;
inline constexpr float DS3D_MINDOPPLERFACTOR = 0.0f;
inline constexpr float DS3D_MAXDOPPLERFACTOR = 10.0f;
inline constexpr float DS3D_DEFAULTMINDISTANCE = 1.0f;
inline constexpr float DS3D_DEFAULTMAXDISTANCE = 1000000000.0f;
inline constexpr DWORD DS3D_MINCONEANGLE = 0;
inline constexpr DWORD DS3D_MAXCONEANGLE = 360;
inline constexpr DWORD DS3D_DEFAULTCONEANGLE = 360;
inline constexpr LONG DS3D_DEFAULTCONEOUTSIDEVOLUME = 0;
// Speed of sound for the Doppler shift, metres per second.
inline constexpr float DS3D_SPEEDOFSOUND = 343.3f;

// Capture flags.
enum : DWORD {
  DSCBSTART_LOOPING = 0x1,
  DSCBSTATUS_CAPTURING = 0x1,
  DSCBSTATUS_LOOPING = 0x2,
  DSCBLOCK_ENTIREBUFFER = 0x1,
  DSCBCAPS_WAVEMAPPED = 0x80000000u,
  DSCCAPS_EMULDRIVER = 0x20,
  DSCCAPS_CERTIFIED = 0x40,
  DSCCAPS_MULTIPLECAPTURE = 0x1,
};

struct D3DVECTOR {
  float x;
  float y;
  float z;
};
typedef D3DVECTOR* LPD3DVECTOR;
typedef D3DVECTOR D3DVALUE3;

// Device capabilities (96 bytes). The mixer reports its own rates and channel counts; the
// hardware fields are what the device was told to report (zero on a software device).
struct DSCAPS {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwMinSecondarySampleRate;
  DWORD dwMaxSecondarySampleRate;
  DWORD dwPrimaryBuffers;
  DWORD dwMaxHwMixingAllBuffers;
  DWORD dwMaxHwMixingStaticBuffers;
  DWORD dwMaxHwMixingStreamingBuffers;
  DWORD dwFreeHwMixingAllBuffers;
  DWORD dwFreeHwMixingStaticBuffers;
  DWORD dwFreeHwMixingStreamingBuffers;
  DWORD dwMaxHw3DAllBuffers;
  DWORD dwMaxHw3DStaticBuffers;
  DWORD dwMaxHw3DStreamingBuffers;
  DWORD dwFreeHw3DAllBuffers;
  DWORD dwFreeHw3DStaticBuffers;
  DWORD dwFreeHw3DStreamingBuffers;
  DWORD dwTotalHwMemBytes;
  DWORD dwFreeHwMemBytes;
  DWORD dwMaxContigFreeHwMemBytes;
  DWORD dwUnlockTransferRateHwBuffers;
  DWORD dwPlayCpuOverheadSwBuffers;
  DWORD dwReserved1;
  DWORD dwReserved2;
};
static_assert(sizeof(DSCAPS) == 96, "DSCAPS is 96 bytes");
typedef DSCAPS* LPDSCAPS;

struct DSBCAPS {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwUnlockTransferRate;
  DWORD dwPlayCpuOverhead;
};
typedef DSBCAPS* LPDSBCAPS;

struct DSBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  LPWAVEFORMATEX lpwfxFormat;
  DSGUID guid3DAlgorithm;
};
static_assert(sizeof(DSBUFFERDESC) == 40, "DSBUFFERDESC is 40 bytes");
typedef DSBUFFERDESC* LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

struct DS3DBUFFER {
  DWORD dwSize;
  D3DVECTOR vPosition;
  D3DVECTOR vVelocity;
  DWORD dwInsideConeAngle;
  DWORD dwOutsideConeAngle;
  D3DVECTOR vConeOrientation;
  LONG lConeOutsideVolume;
  float flMinDistance;
  float flMaxDistance;
  DWORD dwMode;
};
static_assert(sizeof(DS3DBUFFER) == 64, "DS3DBUFFER is 64 bytes");
typedef DS3DBUFFER* LPDS3DBUFFER;
typedef const DS3DBUFFER* LPCDS3DBUFFER;

struct DS3DLISTENER {
  DWORD dwSize;
  D3DVECTOR vPosition;
  D3DVECTOR vVelocity;
  D3DVECTOR vOrientFront;
  D3DVECTOR vOrientTop;
  float flDistanceFactor;
  float flRolloffFactor;
  float flDopplerFactor;
};
static_assert(sizeof(DS3DLISTENER) == 64, "DS3DLISTENER is 64 bytes");
typedef DS3DLISTENER* LPDS3DLISTENER;
typedef const DS3DLISTENER* LPCDS3DLISTENER;

// A position notification: the event is set when the mix passes the offset (DSBPN_OFFSETSTOP:
// when the buffer stops). The event is a handle of dsound::CreateEvent below.
struct DSBPOSITIONNOTIFY {
  DWORD dwOffset;
  HANDLE hEventNotify;
};
typedef DSBPOSITIONNOTIFY* LPDSBPOSITIONNOTIFY;
typedef const DSBPOSITIONNOTIFY* LPCDSBPOSITIONNOTIFY;

struct DSCCAPS {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwFormats;
  DWORD dwChannels;
};
typedef DSCCAPS* LPDSCCAPS;

struct DSCBCAPS {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
};
typedef DSCBCAPS* LPDSCBCAPS;

struct DSCEFFECTDESC;
struct DSCBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  LPWAVEFORMATEX lpwfxFormat;
  DWORD dwFXCount;
  DSCEFFECTDESC* lpDSCFXDesc;
};
static_assert(sizeof(DSCBUFFERDESC) == 40, "DSCBUFFERDESC is 40 bytes");
typedef DSCBUFFERDESC* LPDSCBUFFERDESC;
typedef const DSCBUFFERDESC* LPCDSCBUFFERDESC;

// Reference-counted interfaces, as COM has them. The last Release frees the object. The base has
// a name of its own, apart from the Direct3D layer's IUnknown.
class IDirectSoundUnknown {
 public:
  virtual HRESULT QueryInterface(const DSGUID& iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IDirectSoundUnknown() = default;
};
typedef IDirectSoundUnknown* LPUNKNOWN;

class IDirectSoundBuffer : public IDirectSoundUnknown {
 public:
  virtual HRESULT GetCaps(LPDSBCAPS caps) = 0;
  // The play cursor (next byte the mixer reads) and the write cursor (the first byte it is
  // safe to write: one mixer period ahead while playing).
  virtual HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) = 0;
  virtual HRESULT GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD sizeWritten) = 0;
  virtual HRESULT GetVolume(LPLONG volume) = 0;
  virtual HRESULT GetPan(LPLONG pan) = 0;
  virtual HRESULT GetFrequency(LPDWORD frequency) = 0;
  virtual HRESULT GetStatus(LPDWORD status) = 0;
  virtual HRESULT Initialize(class IDirectSound8* device, LPCDSBUFFERDESC desc) = 0;
  // Two regions when the range wraps past the end of the buffer (the second may be null).
  virtual HRESULT Lock(DWORD offset, DWORD bytes, void** ptr1, LPDWORD bytes1, void** ptr2, LPDWORD bytes2,
                       DWORD flags) = 0;
  virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
  virtual HRESULT SetCurrentPosition(DWORD position) = 0;
  virtual HRESULT SetFormat(LPCWAVEFORMATEX format) = 0;
  virtual HRESULT SetVolume(LONG volume) = 0;
  virtual HRESULT SetPan(LONG pan) = 0;
  virtual HRESULT SetFrequency(DWORD frequency) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2) = 0;
  virtual HRESULT Restore() = 0;
};
class IDirectSoundBuffer8 : public IDirectSoundBuffer {};
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;
typedef IDirectSoundBuffer8* LPDIRECTSOUNDBUFFER8;

class IDirectSound3DBuffer : public IDirectSoundUnknown {
 public:
  virtual HRESULT GetAllParameters(LPDS3DBUFFER params) = 0;
  virtual HRESULT GetConeAngles(LPDWORD inside, LPDWORD outside) = 0;
  virtual HRESULT GetConeOrientation(D3DVECTOR* orientation) = 0;
  virtual HRESULT GetConeOutsideVolume(LPLONG volume) = 0;
  virtual HRESULT GetMaxDistance(float* distance) = 0;
  virtual HRESULT GetMinDistance(float* distance) = 0;
  virtual HRESULT GetMode(LPDWORD mode) = 0;
  virtual HRESULT GetPosition(D3DVECTOR* position) = 0;
  virtual HRESULT GetVelocity(D3DVECTOR* velocity) = 0;
  virtual HRESULT SetAllParameters(LPCDS3DBUFFER params, DWORD apply) = 0;
  virtual HRESULT SetConeAngles(DWORD inside, DWORD outside, DWORD apply) = 0;
  virtual HRESULT SetConeOrientation(float x, float y, float z, DWORD apply) = 0;
  virtual HRESULT SetConeOutsideVolume(LONG volume, DWORD apply) = 0;
  virtual HRESULT SetMaxDistance(float distance, DWORD apply) = 0;
  virtual HRESULT SetMinDistance(float distance, DWORD apply) = 0;
  virtual HRESULT SetMode(DWORD mode, DWORD apply) = 0;
  virtual HRESULT SetPosition(float x, float y, float z, DWORD apply) = 0;
  virtual HRESULT SetVelocity(float x, float y, float z, DWORD apply) = 0;
};
typedef IDirectSound3DBuffer* LPDIRECTSOUND3DBUFFER;

class IDirectSound3DListener : public IDirectSoundUnknown {
 public:
  virtual HRESULT GetAllParameters(LPDS3DLISTENER params) = 0;
  virtual HRESULT GetDistanceFactor(float* factor) = 0;
  virtual HRESULT GetDopplerFactor(float* factor) = 0;
  virtual HRESULT GetOrientation(D3DVECTOR* front, D3DVECTOR* top) = 0;
  virtual HRESULT GetPosition(D3DVECTOR* position) = 0;
  virtual HRESULT GetRolloffFactor(float* factor) = 0;
  virtual HRESULT GetVelocity(D3DVECTOR* velocity) = 0;
  virtual HRESULT SetAllParameters(LPCDS3DLISTENER params, DWORD apply) = 0;
  virtual HRESULT SetDistanceFactor(float factor, DWORD apply) = 0;
  virtual HRESULT SetDopplerFactor(float factor, DWORD apply) = 0;
  virtual HRESULT SetOrientation(float xFront, float yFront, float zFront, float xTop, float yTop, float zTop,
                                 DWORD apply) = 0;
  virtual HRESULT SetPosition(float x, float y, float z, DWORD apply) = 0;
  virtual HRESULT SetRolloffFactor(float factor, DWORD apply) = 0;
  virtual HRESULT SetVelocity(float x, float y, float z, DWORD apply) = 0;
  // Applies every deferred setting of the listener and of the device's 3D buffers at once.
  virtual HRESULT CommitDeferredSettings() = 0;
};
typedef IDirectSound3DListener* LPDIRECTSOUND3DLISTENER;

class IDirectSoundNotify : public IDirectSoundUnknown {
 public:
  // Replaces the notifications; only while the buffer is stopped (DSERR_INVALIDCALL otherwise).
  virtual HRESULT SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) = 0;
};
typedef IDirectSoundNotify* LPDIRECTSOUNDNOTIFY;

class IDirectSound8 : public IDirectSoundUnknown {
 public:
  virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, LPUNKNOWN outer) = 0;
  virtual HRESULT GetCaps(LPDSCAPS caps) = 0;
  virtual HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) = 0;
  virtual HRESULT SetCooperativeLevel(HWND wnd, DWORD level) = 0;
  virtual HRESULT Compact() = 0;
  virtual HRESULT GetSpeakerConfig(LPDWORD config) = 0;
  virtual HRESULT SetSpeakerConfig(DWORD config) = 0;
  virtual HRESULT Initialize(LPCGUID device) = 0;
  virtual HRESULT VerifyCertification(LPDWORD certified) = 0;
};
typedef IDirectSound8* LPDIRECTSOUND8;

class IDirectSoundCaptureBuffer : public IDirectSoundUnknown {
 public:
  virtual HRESULT GetCaps(LPDSCBCAPS caps) = 0;
  // The capture cursor (where the device writes next) and the read cursor (data before it is
  // complete and safe to read).
  virtual HRESULT GetCurrentPosition(LPDWORD capture, LPDWORD read) = 0;
  virtual HRESULT GetFormat(LPWAVEFORMATEX format, DWORD sizeAllocated, LPDWORD sizeWritten) = 0;
  virtual HRESULT GetStatus(LPDWORD status) = 0;
  virtual HRESULT Initialize(class IDirectSoundCapture8* device, LPCDSCBUFFERDESC desc) = 0;
  virtual HRESULT Lock(DWORD offset, DWORD bytes, void** ptr1, LPDWORD bytes1, void** ptr2, LPDWORD bytes2,
                       DWORD flags) = 0;
  virtual HRESULT Start(DWORD flags) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2) = 0;
};
class IDirectSoundCaptureBuffer8 : public IDirectSoundCaptureBuffer {};
typedef IDirectSoundCaptureBuffer* LPDIRECTSOUNDCAPTUREBUFFER;
typedef IDirectSoundCaptureBuffer8* LPDIRECTSOUNDCAPTUREBUFFER8;

class IDirectSoundCapture8 : public IDirectSoundUnknown {
 public:
  virtual HRESULT CreateCaptureBuffer(LPCDSCBUFFERDESC desc, LPDIRECTSOUNDCAPTUREBUFFER* buffer,
                                      LPUNKNOWN outer) = 0;
  virtual HRESULT GetCaps(LPDSCCAPS caps) = 0;
  virtual HRESULT Initialize(LPCGUID device) = 0;
};
typedef IDirectSoundCapture8* LPDIRECTSOUNDCAPTURE8;

// Full duplex: a capture device and an output device made together, each with one buffer.
class IDirectSoundFullDuplex : public IDirectSoundUnknown {};
typedef IDirectSoundFullDuplex* LPDIRECTSOUNDFULLDUPLEX;

typedef BOOL (*LPDSENUMCALLBACKA)(LPGUID guid, LPCSTR description, LPCSTR module, LPVOID context);

// Output devices: "Primary Sound Driver" first (null GUID: the default device), then one
// entry per output device of the back end; the callback returns FALSE to stop.
HRESULT DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context);
HRESULT DirectSoundCaptureEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context);
// A null GUID (or GUID_NULL) is the default device; an unknown GUID gives DSERR_NODRIVER.
HRESULT DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* out, LPUNKNOWN outer);
HRESULT DirectSoundCaptureCreate8(LPCGUID device, LPDIRECTSOUNDCAPTURE8* out, LPUNKNOWN outer);
HRESULT DirectSoundFullDuplexCreate(LPCGUID captureDevice, LPCGUID renderDevice, LPCDSCBUFFERDESC captureDesc,
                                    LPCDSBUFFERDESC renderDesc, HWND wnd, DWORD level,
                                    LPDIRECTSOUNDFULLDUPLEX* fullDuplex, LPDIRECTSOUNDCAPTUREBUFFER8* captureBuffer,
                                    LPDIRECTSOUNDBUFFER8* renderBuffer, LPUNKNOWN outer);

// Events for position notifications, in the Win32 shapes (the layer's own handles; they do
// not mix with other handle tables). Waits follow the afx clock, so timeouts pass with a
// virtual clock in tests.
namespace dsound {
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_INFINITE = 0xFFFFFFFFu;

HANDLE CreateEvent(BOOL manualReset, BOOL initialState);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL CloseHandle(HANDLE event);
// Signalled now, without waiting or resetting (tests and diagnostics).
bool IsEventSet(HANDLE event);
DWORD WaitForSingleObject(HANDLE event, DWORD timeoutMs);
// WAIT_OBJECT_0 + i for the first signalled event (all of them with waitAll), WAIT_TIMEOUT or
// WAIT_FAILED; an automatic-reset event is reset by the wait that returns it.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* events, BOOL waitAll, DWORD timeoutMs);

// The onset report of a secondary buffer: waits on the afx clock until the mixer has handed the
// first period that holds the buffer's latest Play to the output stream, and gives the clock
// time (microseconds) of that period in *clockUs. False when the deadline passes first, when
// `cancel` (asked at least every millisecond) says stop, when the buffer stopped before it was
// mixed, or for a buffer that is not a secondary buffer of this layer.
bool WaitFirstSample(IDirectSoundBuffer* buffer, uint64_t deadlineUs, uint64_t* clockUs,
                     const std::function<bool()>& cancel = {});
}  // namespace dsound
