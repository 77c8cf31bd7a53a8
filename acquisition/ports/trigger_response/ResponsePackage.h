// The response package: one subject response, expected or received (keyboard, mouse, sound and
// the other devices), what the paradigm item does when it comes, the microphone ring buffer of the
// sound monitor and the "RESPONSEPACKAGEQV" archive (CResponsePackage ... CResponsePackageqv),
// and the empty CProcessResponsePkg chain.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afx/WaveFormat.h"

#include <memory>

class CArchive;


// Response devices (field "response device").
enum ResponsePackageDevice : int {
  kRespDeviceNone = 0,
  kRespDeviceKeyboard = 1,
  kRespDeviceMouse = 20,
  kRespDeviceParallel = 30,
  kRespDeviceSerial = 40,
  kRespDeviceUsb = 50,
  kRespDeviceSound = 60,
  kRespDeviceVideo = 70,
  kRespDeviceNetPipe = 80,
};

// Keyboard response modes.
enum ResponsePackageKeyboardMode : int {
  kRespKeyAny = 0,
  kRespKeySpecific = 1,
  kRespKeyEntireString = 2,
  kRespKeyInString = 3,
};

// Mouse buttons.
enum ResponsePackageMouseButton : int {
  kRespMouseLeft = 10,
  kRespMouseMiddle = 20,
  kRespMouseRight = 30,
};

// The whole record; the layers above add operations only. The fields are public: the stimulus
// modules, the setup dialogs and the sequencer's capture thread use them directly.
class CResponsePackage {
 public:
  static constexpr int kDefaultSndBufferLength = 11205;  // the constructor's value
  static constexpr int kSndMonitorRate = 11025;          // one second of 8-bit mono sound
  static constexpr BYTE kSndSilence = 127;

  CResponsePackage();
  // Copies every field. The copy gets its own copy of the sample buffer and shares the result
  // stimulus with the original (released once, by the last package holding it); the result
  // trigger is copied as a pointer (it belongs to the stimulus module).
  CResponsePackage(const CResponsePackage& other);
  CResponsePackage& operator=(const CResponsePackage& other);
  ~CResponsePackage();

  // "Keyboard", "Mouse", "Parallel", "Serial", "USB", "Sound", "Video" or "Unknown".
  CString getResponseDevice() const;
  int getResponseDeviceID() const { return m_nResponseDevice; }
  int getListItemId() const { return m_nListItemId; }
  int setListItemId(int id);

  // The sample ring: its bytes and its size as allocated (0 and null before initSoundMonitor).
  // The capture side wraps at getSndRingSize(), whatever the buffer length field says.
  BYTE* getSndBuffer() const { return m_pSndBuffer.get(); }
  int getSndRingSize() const { return m_nSndRingSize; }

  int m_nResponseDevice = kRespDeviceNone;
  int m_nResponseTime = 0;  // timeGetTime() of the last recorded response
  int m_nResponseCount = 0;
  int m_nListItemId = 0;

  int m_nKeyStrokeCount = 0;
  int m_nKeyCode = 49;  // "1"
  int m_nKeyboardExtra = 0;
  CString m_strKeyStrokes{"KeyStrokes"};
  int m_nKeyboardResponseMode = kRespKeyAny;

  int m_nMouseActionId = 0;
  int m_nMouseButtonId = kRespMouseMiddle;
  int m_nLeftButtonCount = 0;
  CPoint m_ptLeftButton{0, 0};
  int m_nLeftButtonTime = 0;
  int m_nRightButtonCount = 0;
  CPoint m_ptRightButton{0, 0};
  int m_nRightButtonTime = 0;

  int m_nSndResponseCount = 0;
  float m_fSndGain = 1.0f;
  short m_nSndThreshold = 16;
  int m_nSndBufferLength = kDefaultSndBufferLength;
  WAVEFORMATEX m_wfxCapture{};  // the monitor's format (PCM, mono, 11025 Hz, 8 bits)
  int m_nSndMonitorStarted = 0;
  int m_nSndWriteIndex = 0;  // after the newest captured sample
  int m_nSndReadIndex = 0;   // first sample not yet examined
  int m_nSndLastDetectTime = 0;
  int m_nSndHoldTime = 1000;

  int m_bShowResultStim = 0;
  int m_bChangeStimTime = 0;
  double m_dNewStimTime = 0.0;
  int m_bChangeStimIntvl = 0;
  double m_dNewStimIntvl = 0.0;
  int m_bSendResultTrig = 0;

 protected:
  // Copies every field of the record (the string included) but not the sample buffer, the
  // result stimulus or the result trigger.
  void copyRecordFields(const CResponsePackage& other);
  // Replaces the sample ring by `size` bytes of silence (none when the allocation fails).
  void allocSndBuffer(int size);
  // With a ring, an index outside 0 ... ring size (one a file brought, or one left from before
  // the ring) becomes 0, so that the capture side, which writes from the write index on, stays
  // inside the ring too.
  void fitSndIndicesToRing();
  // Makes `stim` (a block from std::malloc, or null) the result stimulus of this package.
  void holdResultStim(void* stim);
  // Drops this package's hold on the result stimulus without releasing the block.
  void forgetResultStim();
  void* resultStim() const;

  std::unique_ptr<BYTE[]> m_pSndBuffer;
  int m_nSndRingSize = 0;
  struct ResultStimHolder;
  std::shared_ptr<ResultStimHolder> m_pResultStim;
  void* m_pResultTrig = nullptr;  // a trigger package of the stimulus module, not owned
};

class CResponsePackage1Keyboard : public CResponsePackage {
 public:
  CString getKeyStrokeValue() const { return m_strKeyStrokes; }
  int getKeyboardResponseMode() const { return m_nKeyboardResponseMode; }
  // Records one key: time, device keyboard, key code, the character appended; 1.
  int recordKeystroke(UINT ch);
  // Key code, extra and count 0, keystrokes emptied; 0.
  int resetResponseKeyboardPkg();
};

class CResponsePackage2Mouse : public CResponsePackage1Keyboard {
 public:
  int getMouseActionID() const { return m_nMouseActionId; }
  int getMouseButtonID() const { return m_nMouseButtonId; }
  int setMouseActionID(int id);
  int setMouseButtonID(int id);
  // "Left Button", "Middle Button", "Right Button" or "Non".
  CString getMouseResponseValue() const;
  int recordLeftMouseDown(CPoint point);
  int recordRightMouseDown(CPoint point);

 private:
  // A press of `button` at the point, now: its count, time and place, and the response's.
  int recordMouseDown(CPoint point, int button, int& count, int& time, CPoint& at);
};

class CResponsePackage3ParallelPortNetPipe : public CResponsePackage2Mouse {
 public:
  CString getParallelPortValue() const;
  CString getNetPipeValue() const;
};

class CResponsePackage4SerialPort : public CResponsePackage3ParallelPortNetPipe {
 public:
  CString getSerialPortValue() const;
};

class CResponsePackage4UsbPort : public CResponsePackage4SerialPort {
 public:
  CString getUsbPortValue() const;
};

// The sound monitor on the sample ring; the capture thread fills the ring and moves the write
// and read indices. The checks take an index outside 0 ... ring size - 1 as 0 (the ring's end is
// its start) and touch only the allocated ring, so no index from a file or a thread can make
// them read or write past it.
class CResponsePackage6Sound : public CResponsePackage4UsbPort {
 public:
  static constexpr short kMaxSndThreshold = 126;

  short getSndThreshold() const { return m_nSndThreshold; }
  // Clamped to 0 ... 126; gives the stored value.
  short setSndThreshold(short t);
  // "Threshold%d".
  CString getSoundResponseValue() const;
  // The capture format, a new one-second ring of silence, response time now, device sound; 1.
  int initSoundMonitor();
  // 0 when already started; else started, indices 0, then initSoundMonitor().
  int startSndMonitor();
  // On the receiving package: 1 when there are new samples and the hold time has passed;
  // new samples within the hold time are discarded (0).
  int hasValideNewSndData();
  // On the receiving package, with the window of `expected`: 1 when a new sample leaves the
  // quiet window (the ring is then consumed and `expected` counts the response).
  int findMatchTriggers(CResponsePackage6Sound* expected);

 protected:
  // Read index = write index and the ring back to silence.
  void discardSndData();
};

class CResponsePackage6Video : public CResponsePackage6Sound {
 public:
  CString getVideoResponseValue() const;
};

class CResponsePackage7ResponseValue : public CResponsePackage6Video {
 public:
  // The response value text of the package's device ("None" for an unknown device).
  CString getResponseValue() const;
};

class CResponsePackage8SelectResults : public CResponsePackage7ResponseValue {
 public:
  // Takes over `s` (a block from std::malloc) as the result stimulus; 1 when set, else 0.
  int setResponseSelectedStim(void* s);
  int setResponseSelectedTrig(void* t);
  // Flag 0; a held result is forgotten, not released (1), else 0.
  int removeResponseSelectStim();
  int removeResponseSelectTrig();
  void* getResultStim() const { return resultStim(); }
  void* getResultTrig() const { return m_pResultTrig; }
  int getTotalResults() const;
  CString getInfoShowResultStim() const;
  CString getInfoSendResultTrig() const;
  CString getInfoChangeStimTime() const;
  CString getInfoChangeStimIntvl() const;
};

// The "RESPONSEPACKAGEQV" archive: stores version 20140912, reads 20060316, 20070403 and 20140912.
class CResponsePackage9File : public CResponsePackage8SelectResults {
 public:
  static constexpr const char* kArchiveTag = "RESPONSEPACKAGEQV";
  static constexpr int kVersion20060316 = 20060316;
  static constexpr int kVersion20070403 = 20070403;
  static constexpr int kVersion20140912 = 20140912;
  // Largest buffer length a file may name; the ring itself is never sized from a file.
  static constexpr int kMaxSndBufferLength = 1 << 24;

  // 1 on success. Loading gives 0 for a wrong tag or version (with a message), for a damaged
  // or truncated archive, and for a record whose sound fields cannot be right (a negative
  // threshold or hold time, a buffer length outside 0 ... kMaxSndBufferLength, indices outside
  // 0 ... buffer length); the package is then unchanged.
  int serialize(CArchive& ar);

  // The version bodies and the sections, each storing or loading straight into the package.
  int serialize20060316(CArchive& ar);
  int serialize20070403(CArchive& ar);
  int serialize20140912(CArchive& ar);
  int _b00serializeBasic(CArchive& ar);
  int _b01serializeKeyboard(CArchive& ar);
  int _b02serializeMouse(CArchive& ar);
  int _b06serializeSound(CArchive& ar);
  int _b09serializeResponseResults(CArchive& ar);

 private:
  void exchangeWaveFormat(CArchive& ar);
  bool soundFieldsValid(bool withIndices) const;
};

class CResponsePackageqv : public CResponsePackage9File {
 public:
  CResponsePackageqv() = default;
  ~CResponsePackageqv() = default;
  CResponsePackageqv(const CResponsePackageqv&) = default;
  CResponsePackageqv& operator=(const CResponsePackageqv&) = default;

  // Keyboard: keys recorded; mouse: by button (left: presses recorded; middle, right and 0:
  // never; any other id: always); other devices 0.
  int hasResponseInput() const;
  // Clears the received response (device, time, counts, keys, buttons); keyboard mode, action
  // id, the sound fields and the results stay. 1.
  int resetResponsePkg();
};

// An empty chain that the library exports beside the response package.
class CProcessResponsePkg {
 public:
  CProcessResponsePkg() = default;
  ~CProcessResponsePkg() = default;
};

class CProcessResponsePkg9File : public CProcessResponsePkg {
 public:
  CProcessResponsePkg9File() = default;
  ~CProcessResponsePkg9File() = default;
};

class CProcessResponsePkgqv : public CProcessResponsePkg9File {
 public:
  CProcessResponsePkgqv() = default;
  ~CProcessResponsePkgqv() = default;
};
