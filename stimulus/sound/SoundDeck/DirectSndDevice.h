// CDirectSndDeviceqv: the one output sound device of a host, layer by layer (device object and
// capabilities, primary buffer, 2D and 3D buffer making with the listener, speakers, playing
// the primary buffer, stimulus set-up, archive), with the device list of an enumeration and
// the small base class that every sound object of this library shares.
#pragma once

#include "dsound/DSound.h"

#include "afx/Object.h"
#include "afx/String.h"
#include "afx/Types.h"

class CArchive;

// The last result of the sound calls of an object, and the format checks everyone uses.
class CDirectSndBasicqv : public CObject {
 public:
  CDirectSndBasicqv() = default;
  ~CDirectSndBasicqv() override = default;

  // 1 only when the last result is exactly S_OK (other success codes count as failure).
  int traceHR() const { return m_hr == S_OK ? 1 : 0; }
  HRESULT getLastResult() const { return m_hr; }
  // 1 when all seven fields are equal.
  static int isSoundFormatSame(WAVEFORMATEX a, WAVEFORMATEX b);
  // 1 only for plain PCM of 1 or 2 channels, block align 1 to 4, 11025 to 44100 Hz.
  static int isSupportWfx(WAVEFORMATEX w);

 protected:
  HRESULT m_hr = S_OK;
};

// The devices found by one enumeration (90 entries).
class CDSndDeviceInfoqv : public CObject {
  DECLARE_DYNCREATE(CDSndDeviceInfoqv)

 public:
  static constexpr int kMaxDevices = 90;
  CDSndDeviceInfoqv();
  ~CDSndDeviceInfoqv() override = default;
  void resetDeviceInfo();

  GUID m_guid[kMaxDevices];
  CString m_description[kMaxDevices];
  CString m_module[kMaxDevices];
  int m_deviceNumber = 0;
  int m_defaultIndex = -1;
};

class CEnumerateDirectSndDevice : public CObject {
 public:
  // A new list (the caller owns it), or null when the enumeration failed or found nothing.
  CDSndDeviceInfoqv* getDSndDeviceInfo();
  int getDSndDeviceNumber();
  CDSndDeviceInfoqv* getDSndDeviceCaptureInfo();
  // -1 when the enumeration fails.
  int getDSndDeviceCaptureNumber();
};

class CDirectSndDevice : public CDirectSndBasicqv {
 public:
  CDirectSndDevice();
  ~CDirectSndDevice() override;
  CDirectSndDevice(const CDirectSndDevice&) = delete;
  CDirectSndDevice& operator=(const CDirectSndDevice&) = delete;

  int createDSndObject(GUID* device);
  CDSndDeviceInfoqv* enumerateDirectSndDeviceInfo();
  // The interactive device choice through the device information dialog.
  int selectSoundCards();
  DSCAPS getDSCAPS();
  // Refreshes the capabilities and shows them in the capabilities dialog.
  int getDSCAPSPro();
  int get2ndChannels();
  int get2ndSampleBits();
  int getDSnd2ndBufSmpRat(DWORD& minRate, DWORD& maxRate);
  DWORD getTotalHwMemBytes();
  DWORD getFreeHwMemBytes();
  DWORD getMaxHwMixingStaticBuffers();
  DWORD getFreeHwMixingStaticBufferSize() const { return m_dsCaps.dwFreeHwMixingStaticBuffers; }
  IDirectSound8* getDirectSnd() const { return m_pDirectSnd; }
  HWND getSndDeviceHwnd() const { return m_hWnd; }
  DWORD getCooperativeLevel() const { return m_coopLevel; }
  CDSndDeviceInfoqv* getDeviceInfo() const { return m_pDeviceInfo; }
  int setDSndCooperatLevelStd(HWND wnd, DWORD level);
  // The cooperative-level dialog preset to priority; OK sets the chosen level for `wnd`.
  int setDsndCoopLevelPro(HWND wnd);

  int addReference() { return ++m_refNum; }
  int removeReference() { return --m_refNum; }
  int getReferenceNumber() const { return m_refNum; }

 protected:
  // Refreshes the capability record; the result stays in m_hr.
  void refreshCaps();
  // The device choice once an entry of the device list is chosen: "Primary Sound Driver" (any
  // case) is the default device, any other entry its GUID; an index outside the list, or a
  // device that cannot be made, shows "Create Direct sound Object err" and gives 0.
  int createSelectedDevice(int index);
  void releaseDirectSnd();

  HWND m_hWnd = nullptr;
  int m_refNum = 0;
  DSCAPS m_dsCaps{};
  DWORD m_coopLevel = DSSCL_NORMAL;
  IDirectSound8* m_pDirectSnd = nullptr;
  CDSndDeviceInfoqv* m_pDeviceInfo = nullptr;
};

class CDirectSndDevice1BufferPrimary : public CDirectSndDevice {
 public:
  CDirectSndDevice1BufferPrimary();
  ~CDirectSndDevice1BufferPrimary() override;

  int createDSndBuff1Primary();
  int getDSndBuffer1PrimaryWfx(WAVEFORMATEX* out);
  void initDSndPrimaryWfx();
  int setDSndPrimaryWfx(WAVEFORMATEX wfx);
  // The same checks, then the format chosen in the primary-format dialog.
  int setDSndPrimaryWfxPro();
  int _closeDirectSndBufferPrimary();
  WAVEFORMATEX getPrimaryWfx() const { return m_wfxPrimary; }
  IDirectSoundBuffer* getPrimaryBuffer() const { return m_pDSBPrimary; }

 protected:
  // The three checks before the primary format may change (the message of the first failing).
  bool primaryWfxChangeable() const;
  // Steps 2 to 5 of setting the primary format, after the three checks.
  int applyPrimaryWfx(WAVEFORMATEX wfx);

  WAVEFORMATEX m_wfxPrimary{};
  DSBUFFERDESC m_dsbdPrimary{};
  IDirectSoundBuffer* m_pDSBPrimary = nullptr;
};

class CDirectSndDevice2Buffer2D : public CDirectSndDevice1BufferPrimary {
 public:
  int getDSndBuff2Std(DSBUFFERDESC desc, IDirectSoundBuffer8*& out);
};

class CDirectSndDevice2Buffer3D : public CDirectSndDevice2Buffer2D {
 public:
  CDirectSndDevice2Buffer3D();
  // The device keeps its listener for its lifetime and releases it here.
  ~CDirectSndDevice2Buffer3D() override;

  int getDirectSnd3DBuffer(DSBUFFERDESC desc, IDirectSoundBuffer8*& buf, IDirectSound3DBuffer*& buf3d);
  IDirectSound3DListener* initializeDSndListener();
  IDirectSound3DListener* getDirectSnd3DListener(bool create);
  int getDS3DListenerPara();
  int setCommitDS3DListenerParam();
  int commitDS3DListenerDeferredSettings();
  // Releases the primary buffer (not the listener).
  int _closeDirectSndListener();
  DS3DLISTENER& getListenerParam() { return m_ds3dListener; }

 protected:
  IDirectSound3DListener* m_pDSListener = nullptr;
  DS3DLISTENER m_ds3dListener{};
};

class CDirectSndDevice3Speak : public CDirectSndDevice2Buffer3D {
 public:
  DWORD getSpeakerConfig();
  int isHeadPhone();
  int isMonoSpeaker();
  int isQuadPhone();
  int isSurroundPhone();
  int isStereoMin();
  int isStereoNarrow();
  int isStereoWide();
  int isStereMax();
  int setHeadPhone();
  int setMonoSpeaker();
  int setQuadPhone();
  int setSurroundPhone();
  int setStereoMin();
  int setStereoNarrow();
  int setStereoWide();
  int setStereMax();
  // The configuration chosen in the speaker dialog; 1 only when it was set.
  int setSpeakerPro();
  DWORD getStoredSpeakerConfig() const { return m_speakerConfig; }

 protected:
  int isConfig(DWORD config);
  int isStereo(DWORD geometry);
  int setConfig(DWORD config);

  DWORD m_speakerConfig = 0x00140004;
};

class CDirectSndDevice4PlayControl : public CDirectSndDevice3Speak {};
class CDirectSndDevice5Notify : public CDirectSndDevice4PlayControl {};

class CDirectSndDevice6Play : public CDirectSndDevice5Notify {
 public:
  int compactDSmem();
  int playDSnd1PrimaryBuf();
  int stopDSnd1PrimaryBuf();
  // The interactive set-up: device, capabilities, cooperative level, primary buffer and
  // format, memory, speakers.
  int setUpHardwarePlayer(HWND wnd);
};

class CDirectSndDevice7PlayStream : public CDirectSndDevice6Play {};

class CDirectSndDevice8Stim : public CDirectSndDevice7PlayStream {
 public:
  int initDSndStimX(HWND wnd, WAVEFORMATEX* wfx, DWORD level);

 private:
  int initDSndStim(HWND wnd, WAVEFORMATEX* wfx);
};

class CDirectSndDevice9File : public CDirectSndDevice8Stim {
 public:
  int serialize(CArchive& ar);

 protected:
  // Carried by the archive only.
  DWORD m_fileValue1 = 0;
  WAVEFORMATEX m_wfxFile{};
  DWORD m_fileValue2 = 0;
  DWORD m_fileValue3 = 0;
  DWORD m_fileValue4 = 0;
  DWORD m_fileValue5 = 0;
};

class CDirectSndDeviceqv : public CDirectSndDevice9File {
 public:
  CDirectSndDeviceqv() = default;
  ~CDirectSndDeviceqv() override;
  // Releases the primary buffer and the device object when `device` is this object; 0.
  int releaseDSndqv(CDirectSndDeviceqv* device);
  // The cooperative-level dialog on this device (Apply sets a level at once; Play is enabled
  // with a player); OK records the chosen level and `wnd` without calling DirectSound.
  int setCooperativeLevel(HWND wnd, void* player);
};
