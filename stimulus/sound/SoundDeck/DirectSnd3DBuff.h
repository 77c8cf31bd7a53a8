// CDirectSnd3DBuffqv and its layers: a mono sound placed in space by the 3D buffer and the
// device's listener, optionally moving at constant velocities while it plays (a motion thread
// that follows the clock), position notifications, plain and looping play, a two-second
// streaming player for files too large for memory, volume and frequency, and the archive of
// the 3D settings.
#pragma once

#include "stimulus/sound/SoundDeck/DirectSnd2DBuff.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class CArchive;
class CSndDataReadqvStream;

class CDirectSnd3DBuff : public CDirectSnd2DBuffqv {
 public:
  CDirectSnd3DBuff();
  ~CDirectSnd3DBuff() override;

  int setSndData2DS3Dbuff2(CSoundBankx* sound, CDirectSndDeviceqv* device);
  int setNewD3DSnd(CSoundBankx* sound, CDirectSndDeviceqv* device) { return setSndData2DS3Dbuff2(sound, device); }
  int getDS3DBuffPara();
  int releaseDirectSnd3DBuff();
  int showDirectSnd3DInfo();
  int stopAudioStimDS3D();
  int resetDSBDesc3DBuff();
  // The text that showDirectSnd3DInfo shows; empty without a 3D buffer.
  CString buildDirectSnd3DInfo();

  // The records the user chose or the archive restored; the parameter dialog edits them.
  DS3DBUFFER& getSet3DBufferParam() { return m_ds3dBufferSet; }
  DS3DLISTENER& getSetListenerParam() { return m_ds3dListenerSet; }
  // What the last play or motion step wrote to the 3D buffer and the listener.
  DS3DBUFFER getCurrent3DBufferParam() const;
  DS3DLISTENER getCurrentListenerParam() const;
  IDirectSound3DBuffer* get3DBuffer() const { return m_pDS3DBuffer; }
  float getDuration() const;

 protected:
  // Ends a running motion (no parameter is written after this returns). Defined by the
  // motion layer; the base has no motion.
  virtual void endMotion() {}

  // Guards what a motion thread shares with the caller: the current records, the times.
  mutable std::mutex m_motionMutex;
  DS3DBUFFER m_ds3dBuffer{};
  DS3DBUFFER m_ds3dBufferSet{};
  IDirectSound3DBuffer* m_pDS3DBuffer = nullptr;
  DS3DLISTENER m_ds3dListener{};
  DS3DLISTENER m_ds3dListenerSet{};
};

class CDirectSnd3DBuff2Motion : public CDirectSnd3DBuff {
 public:
  CDirectSnd3DBuff2Motion() = default;
  ~CDirectSnd3DBuff2Motion() override;

  int sendAudStim3DSndStatic();
  int sendAudioStimMovingSnd();
  // One motion step: 1 while the motion goes on, 0 when it ends.
  int moveDS3DSnd();
  // 1 when the sound or the listener has a velocity (of any direction).
  int isMovingSound();
  int isMoving() const { return m_moving.load() ? 1 : 0; }
  // Milliseconds since the motion started at its last step.
  float getElapsedMotionMs() const;
  // Clock time of the motion step whose positions were last written (-1: none yet).
  int64_t getLastMotionStepMs() const;
  bool isMotionRunning() const;

  // Time between motion steps.
  static constexpr uint64_t kMotionStepUs = 3000;

 protected:
  void endMotion() override;
  void motionLoop();

  std::thread m_motionThread;
  DWORD m_dwStartTime = 0;
  std::atomic<bool> m_moving{false};
  bool m_stopMotion = false;
  bool m_motionRunning = false;
  int64_t m_lastStepMs = -1;
  D3DVECTOR m_motionBufferStart{};
  D3DVECTOR m_motionListenerStart{};
  IDirectSound3DListener* m_pMotionListener = nullptr;  // the device's, not owned
  std::condition_variable m_motionCv;
};

class CDirectSnd3DBuff5Notify : public CDirectSnd3DBuff2Motion {
 public:
  static constexpr int kNotifications = 30;
  CDirectSnd3DBuff5Notify();
  ~CDirectSnd3DBuff5Notify() override;

  int quaryNotify();
  int initStopEvt();
  int initNotifyEvt(DWORD bufferBytes, DWORD step, WAVEFORMATEX wfx);
  int isDSndBufferPlaying();
  int isDSndBufferLost();
  int isDSndBufferLooping();
  const DSBPOSITIONNOTIFY& getNotification(int i) const { return m_dsbPosNotify[i]; }
  IDirectSoundNotify* getNotify() const { return m_pDSNotify; }

 protected:
  int releaseNotify();
  int hasStatus(DWORD bit);
  // Closes the events of the 30 notifications.
  void closeNotifyEvents();

  DSBPOSITIONNOTIFY m_dsbPosNotify[kNotifications]{};
  IDirectSoundNotify* m_pDSNotify = nullptr;
};

class CDirectSnd3DBuff6Play : public CDirectSnd3DBuff5Notify {
 public:
  int initDSndPlayStd(HWND wnd);
  int playDSnd2ndBuf();
  int playDSnd2ndBufLoop();
  int stopDSnd2ndBuf();

 protected:
  int playChecked(DWORD flags);
};

class CDirectSnd3DBuff7PlayStream : public CDirectSnd3DBuff6Play {
 public:
  static constexpr int kNoStop = 0xFFFF;
  CDirectSnd3DBuff7PlayStream();
  ~CDirectSnd3DBuff7PlayStream() override;

  int initPlayStream(HWND wnd, WAVEFORMATEX wfx);
  int playDSnd2ndBufLargeFileStream();
  int stopDSnd2ndBufLargeFileStream();
  // Waits for the next half-buffer notification and refills; 1 while the stream goes on.
  int waitStreamEvt();
  int getStopIndex() const;
  // The device the stream buffer is made on (a player that loads no stimulus sound; not owned).
  void setDSndDevice(CDirectSndDeviceqv* device) { m_pDSndDevice = device; }

  // The reader of the file being played (opened by the caller with initStream2Read; not owned).
  CSndDataReadqvStream* m_pSndStream = nullptr;

 protected:
  int streamData2Buffer(DWORD index);
  int initNotifyEvtStreamPlay();
  int stopStreamLocked();
  void closeStreamEvents();

  // Guards the stream buffer and its state between the waiting thread and the caller's.
  mutable std::recursive_mutex m_streamMutex;
  int m_stopIndex = kNoStop;
  DSBPOSITIONNOTIFY m_streamNotify[2]{};
  HANDLE m_streamEvent[2]{};

 private:
  int create2DSndBuffStreamPlay(DWORD bytes, WAVEFORMATEX wfx);
};

class CDirectSnd3DBuff8PlayControl : public CDirectSnd3DBuff7PlayStream {
 public:
  DWORD getFrequency();
  LONG getVolume();
  int getPlayPosition(DWORD* play, DWORD* write);
  int setFrequency(DWORD hz);
  int setVolume(LONG volume);
};

class CDirectSnd3DBuff9File : public CDirectSnd3DBuff8PlayControl {
 public:
  int serialize(CArchive& ar);
};

class CDirectSnd3DBuffqv : public CDirectSnd3DBuff9File {
 public:
  CDirectSnd3DBuffqv();
  ~CDirectSnd3DBuffqv() override;

  int sendAudioStimDS3D() { return sendAudioStimMovingSnd(); }
  int setDirectSnd3Dparameters();
  // Copies the set records into the current ones and into the device's listener record.
  void applySetParameters();
  int release3DBuffers();
  int releaseRelatedBuffers(CDirectSndDeviceqv* device);
};
