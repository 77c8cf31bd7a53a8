// CDSndCaptureqv ... CDSndCaptureqvx: recording from the default capture device, layer by
// layer: the shared capture device, the capture buffer, its notifications, one-shot recording
// into new arrays, recording into the caller's memory, and the looping capture stream that
// feeds a caller's ring and, optionally, a WAV stream writer.
#pragma once

#include "stimulus/sound/SoundDeck/DirectSndDevice.h"

#include "afx/Types.h"

#include <atomic>
#include <vector>

class CSndWaveWriteStreamqv;

// The WAVE_FORMAT_... bits of DSCCAPS::dwFormats that the recording code asks for.
inline constexpr DWORD WAVE_FORMAT_1M08 = 0x00000001u;
inline constexpr DWORD WAVE_FORMAT_1S16 = 0x00000008u;
inline constexpr DWORD WAVE_FORMAT_2S16 = 0x00000080u;
inline constexpr DWORD WAVE_FORMAT_4S16 = 0x00000800u;

// The capture device object, shared by every capture object of the process. Each object that
// uses it holds one reference; the device is released when the last holder lets it go, so one
// object's stop never takes it away from another that still records.
class CDSndCaptureqv : public CDirectSndBasicqv {
 public:
  CDSndCaptureqv();
  ~CDSndCaptureqv() override;
  CDSndCaptureqv(const CDSndCaptureqv&) = delete;
  CDSndCaptureqv& operator=(const CDSndCaptureqv&) = delete;

  // Makes the shared device anew (null: the default device) unless another object still holds
  // it, in which case this object joins it; 1 when the result is exactly 0.
  int createDSndCaptureObject(GUID* device);
  // Lets go of this object's hold; the last holder releases the device. 1.
  int _freeDSndCpt();
  // The device's capability record (size field 16), made for the default device when none
  // exists; unchanged, with "Sound capturer has not been initialized!", when that fails.
  DSCCAPS getDSndCptCap();
  // 1 when the device reports 2 channels and 44.1 kHz stereo 16-bit capture.
  int isDSCsupport2c4kh16b();

  // The shared device (null when none exists) and the number of objects holding it.
  static IDirectSoundCapture8* getSharedCaptureDevice();
  static int getSharedCaptureHolders();

 protected:
  // Under the device lock: counts this object as a holder once.
  void holdDeviceLocked();

  DSCCAPS m_dsccaps{};
  bool m_holdsDevice = false;
  // Read and changed only under the device lock of the .cpp.
  static IDirectSoundCapture8* m_lpDSndCpt;
};

class CDSndCaptureqv1Buff : public CDSndCaptureqv {
 public:
  CDSndCaptureqv1Buff();
  ~CDSndCaptureqv1Buff() override;

  // The default capture format from the device's capabilities (44.1, 22.05 or 11.025 kHz
  // 16-bit, or 11.025 kHz mono 8-bit); kept and copied to `out` when given. 0 when the device
  // offers none of them.
  int getDefaultWFX(WAVEFORMATEX* out);
  int createDSndCptBuff(WAVEFORMATEX wfx, DWORD bytes, DWORD flags);
  int createDSndCptBuffDefault(DWORD bytes);
  int getCurrentWfx(WAVEFORMATEX* out);
  int getDSBCposition(DWORD* capture, DWORD* read);
  int getDSBcaps(DSCBCAPS* caps);
  DWORD getDSCBuffSize();
  int isDSCBcapturing();
  int isDSCBlooping();
  int _freeDSndCptBuff();

  WAVEFORMATEX getCaptureWfx() const { return m_wfxCapture; }
  IDirectSoundCaptureBuffer8* getCaptureBuffer() const { return m_pDSCB8; }

 protected:
  int status(DWORD bit);

  WAVEFORMATEX m_wfxCapture{};
  DSCBUFFERDESC m_dscbd{};
  DSCBCAPS m_dscbcaps{};
  IDirectSoundCaptureBuffer8* m_pDSCB8 = nullptr;
};

class CDSndCaptureqv2BuffNotify : public CDSndCaptureqv1Buff {
 public:
  static constexpr int kMaxNotify = 30000;

  CDSndCaptureqv2BuffNotify();
  ~CDSndCaptureqv2BuffNotify() override;

  int initNotify();
  // The stop notification only (entry 0).
  int initDSBNevt();
  // The stop notification and one at the end of each sixth of the capture buffer (`step`
  // bytes, whole blocks of `wfx`), so that a looping recording is told every sixth of a pass.
  int initDSBNoteEvt(DWORD total, DWORD step, WAVEFORMATEX wfx);
  int isStopNotified();
  int _freeNotify();
  int getNotifyCount() const { return m_notifyCount; }

 protected:
  void closeNotifyEvents();

  int m_notifyCount = 0;
  std::vector<DSBPOSITIONNOTIFY> m_dsbpn;  // entry 0 is the stop notification
  IDirectSoundNotify* m_pDSNotify = nullptr;
};

// One-shot recording: a capture buffer that does not loop, handed over piece by piece.
class CDSndCaptureqv3Record : public CDSndCaptureqv2BuffNotify {
 public:
  CDSndCaptureqv3Record();
  ~CDSndCaptureqv3Record() override;

  int initDataSizeDefaultWFXNonCircle(DWORD bytes);
  int initDataSizeWfxNonCircle(WAVEFORMATEX wfx, DWORD bytes);
  int initRecordTimeDefaultWFXNonCircle(DWORD seconds);
  int initRecordTimeWfxNonCircle(WAVEFORMATEX wfx, DWORD seconds);
  int recordStart();
  // Stops, then releases the notifications, the buffer and this object's hold on the device.
  int recordStop();
  // The whole blocks captured since the last call, in a new array (delete[] by the caller).
  // After a buffer that does not loop has filled, the bytes not yet handed over still are.
  int copyUnCircleBufferData(char*& out, DWORD* bytes);
  int isRecording() const { return m_bRecording.load(); }

 protected:
  // Steps 2 to 6 of a preparation; `wfx` null for the default format, `seconds` 0 for `bytes`.
  int prepareOneShot(const WAVEFORMATEX* wfx, DWORD bytes, DWORD seconds);
  // The default capture device, which must take 2 channels at 44.1 kHz and 16 bits; 0 with the
  // message when it cannot be had or does not.
  int openCaptureDevice();
  // Whole blocks readable at the read position, and whether they end the buffer's one pass.
  DWORD readableBytes(bool& pass);
  DWORD blockAlign() const { return m_wfxCapture.nBlockAlign ? m_wfxCapture.nBlockAlign : 1; }
  // The one or two parts of the capture buffer a lock gives.
  struct LockedParts {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
  };
  // Locks `amount` bytes at the read position; false (m_hr says why) when the buffer refuses.
  bool lockAtReadPos(DWORD amount, LockedParts& parts);
  // Copies the locked parts to `to`, unlocks them and moves the read position past them
  // (round the buffer); the bytes copied.
  DWORD takeLocked(const LockedParts& parts, char* to);

  DWORD m_dwReadPos = 0;
  std::atomic<int> m_bRecording{0};
  bool m_bLoopingStart = false;
  bool m_bPassDone = false;
};

// Recording into the caller's memory through a looping six-second capture buffer.
class CDSndCaptureqv4RecordPro : public CDSndCaptureqv3Record {
 public:
  ~CDSndCaptureqv4RecordPro() override;

  // `memory` is a C-heap block (malloc) of at least `bytes`, owned by the caller.
  int initDataSizeWfxCirclePro(WAVEFORMATEX wfx, DWORD bytes, char* memory);
  // The same with the memory's size given.
  int initDataSizeWfxCirclePro(WAVEFORMATEX wfx, DWORD bytes, char* memory, size_t memoryBytes);
  // Stores what the notifications announced; the bytes stored since the previous call.
  DWORD getNewRecordDataSize();
  DWORD getRecordDataSize() const { return m_dwCopied; }
  int getSeenNotifyCount() const { return m_nSeenNotify; }

 private:
  int storeRecordData();
  int copydata2Buffer();
  int _resetRecordPro();

  char* m_pMemory = nullptr;
  char* m_pWrite = nullptr;
  DWORD m_dwUsable = 0;
  DWORD m_dwCopied = 0;
  int m_nSeenNotify = 0;
  DWORD m_dwReported = 0;
};

// The looping capture stream of the microphone monitors and the stream recorder.
class CDSndCaptureqvStream : public CDSndCaptureqv4RecordPro {
 public:
  // The most data bytes a stream file takes: the RIFF sizes are 32 bits.
  static constexpr DWORD kMaxStreamFileBytes = 0xFFFFFFFFu - 4096u;

  CDSndCaptureqvStream();
  ~CDSndCaptureqvStream() override;

  int initCapture2stream(WAVEFORMATEX wfx, DWORD bytes);
  int startCaptureStream();
  // Copies the bytes captured since the last call into the ring at writePos (wrapping), and to
  // the writer when toFile; 0 when there is nothing new or a call failed.
  int getRecordNewStreamData(void* ring, DWORD ringBytes, int& writePos, bool toFile);
  // Stops capturing, writes the bytes since the last write, releases the buffer and closes the
  // writer with the number of bytes written; 1.
  int stopCaptureStream();
  // Notifications at half a second and one second into the buffer, and at the stop.
  int initNotifyEvtStreamRecord();
  // Waits for a notification and writes what it announced; 0 when not recording or the file
  // can take no more.
  int waitRecordStreamEvt();
  // Wakes a waitRecordStreamEvt (its caller's run flag was cleared); 1.
  int wakeRecordStreamEvt();

  void setWaveWriteStream(CSndWaveWriteStreamqv* writer) { m_pWaveWriteStream = writer; }
  CSndWaveWriteStreamqv* getWaveWriteStream() const { return m_pWaveWriteStream; }
  DWORD getStreamFileBytes() const { return m_dwFileBytes; }
  // True once the file reached kMaxStreamFileBytes or a write failed: the recording should end.
  bool isStreamFileStopped() const { return m_bFileStopped.load(); }

 protected:
  int streamData2File(DWORD unused);
  // Writes to the writer up to the file limit; false when not everything was written.
  bool writeStream(const void* data, DWORD bytes);
  void closeStreamEvents();
  // The bytes from the last read position to the read cursor, with the buffer's size; 0 when
  // the cursor cannot be had or the buffer is empty or behind the last read position.
  DWORD newStreamBytes(DWORD& size);

  DWORD m_dwFileBytes = 0;
  DWORD m_dwLastReadPos = 0;
  DSBPOSITIONNOTIFY m_streamNotify[3]{};
  HANDLE m_hStreamEvent[3]{};
  CSndWaveWriteStreamqv* m_pWaveWriteStream = nullptr;
  std::atomic<bool> m_bFileStopped{false};
};

class CDSndCaptureqvx : public CDSndCaptureqv4RecordPro {};
