// The serial digitiser reader of the NDI acquisition dialog: tracker kinds, port steps, a ring
// of new points and their dispatch into the current dataset by its acquisition stage (chain
// CDigitTrackADC -> ... -> CDigitTrackADCqv).
#pragma once

#include "afx/String.h"
#include "core/geometry/LxyzRxyz.h"

#include <atomic>
#include <mutex>
#include <vector>

class CDigitDataqv;
class CDigitData9File;
class CDigTrkCommandHandlqv;
class CSerialPortqvx;
class CWnd;

// Tracker kinds: the index of the dialog's tracker list.
enum eDigitTrackKind {
  DIGIT_TRACK_FASTRAK_1999 = 0,  // serial port, Polhemus reader
  DIGIT_TRACK_FASTRAK_2020 = 1,  // points pushed by message only
  DIGIT_TRACK_FASTSCAN = 2,      // nothing
  DIGIT_TRACK_ND_ACCEDO = 3,     // optical trackers: no protocol client here
  DIGIT_TRACK_ND_AURORA = 4,
  DIGIT_TRACK_ND_POLARIS = 5,
};

// The list texts of the kinds 0 ... 5.
extern const char* const kDigitTrackKindNames[6];

class CDigitTrackADC {
 public:
  CDigitTrackADC();
  virtual ~CDigitTrackADC();
  CDigitTrackADC(const CDigitTrackADC&) = delete;
  CDigitTrackADC& operator=(const CDigitTrackADC&) = delete;

  int checkInit();
  int checkInitCom4Polhemus(int renew);
  int checkInitCom4ND(int renew);
  int cleanPortND();
  int cleanPortPohemus();
  int clean();
  int setRecordDataset(CDigitData9File* ds);

  CDigitDataqv* dataset() const { return m_pDigitData.load(); }
  CDigTrkCommandHandlqv* commandHandler() const { return m_pCommandHandl; }
  CSerialPortqvx* serialPort() const { return m_pSerialPort; }
  int trackerKind() const { return m_nTrackerKind.load(); }
  void setTrackerKind(int kind) { m_nTrackerKind = kind; }

  CString m_strPortName = CString("COM1");

 protected:
  static bool isNdiKind(int kind) { return kind >= DIGIT_TRACK_ND_ACCEDO && kind <= DIGIT_TRACK_ND_POLARIS; }
  // "Wrong Digital Tracking system?!" and `result`.
  static int wrongKind(int result);
  // The optical trackers have no protocol client: "<kind> is not available!" and 0.
  static int notAvailable(int kind);
  // Sets the dataset's stage when one is set.
  void setStage(int stage);

  // Port objects are created, used and deleted under this lock; the reading thread holds it
  // while it reads, so a step that needs the device first interrupts a read in progress.
  class DeviceAccess {
   public:
    explicit DeviceAccess(CDigitTrackADC& reader);
    ~DeviceAccess();
    DeviceAccess(const DeviceAccess&) = delete;
    DeviceAccess& operator=(const DeviceAccess&) = delete;

   private:
    CDigitTrackADC& m_reader;
    bool m_interrupted = false;
  };
  std::mutex m_deviceMutex;
  std::atomic<int> m_readersInside{0};

  // Set by the dialog's thread, read by the reading thread.
  std::atomic<CDigitDataqv*> m_pDigitData{nullptr};
  CDigTrkCommandHandlqv* m_pCommandHandl = nullptr;
  CSerialPortqvx* m_pSerialPort = nullptr;
  std::atomic<int> m_nTrackerKind{DIGIT_TRACK_FASTRAK_2020};

 private:
  int checkInitLocked();
  void cleanPortNDLocked();
  void cleanPortPohemusLocked();
  friend class CDigitTrackADC1PortCtl;
};

class CDigitTrackADC1PortCtl : public CDigitTrackADC {
 public:
  int _01SerialPortCloseClean();
  int _02SerialPortOpenInit();
  int _03SerialPortSetting();
  int _04serialPortStopReading();
  int _06SerialPortReadyForRead();
  int _07isReady4digit();
  int _08SerialPortCloseCleanReset();
  int _09serialPortStartReading(int unused);

  // The acquisition dialog while it runs in stylus-drive mode; not read by the reader.
  CWnd* m_pMsgWnd = nullptr;

 protected:
  int openInitLocked();
};

class CDigitTrackADC2Transform : public CDigitTrackADC1PortCtl {};
class CDigitTrackADC3Process : public CDigitTrackADC2Transform {};

class CDigitTrackADC6Record : public CDigitTrackADC3Process {
 public:
  static constexpr int kRingSize = 1000;

  CDigitTrackADC6Record();
  int _01initDigitBuff();
  // On the reading thread: one reading by kind into the ring. 1 a new point, 0 none, -1 the
  // read failed (or was interrupted), -2 nothing can be read for this kind.
  int readNewPt(CString& text);
  // Takes ownership of both (each deleted on every path).
  int sendNewPt(CLxyzRxyz* point, CPhRxxFloatSet* raw);
  // The next ring entry into the dataset by its stage; `out` (x, y, z) the point stored.
  int processNewPt(float* out);

  int xCheckSensorData4NewDigit();
  int xCheckShapeData4NewDigit();
  int xCheckFiducialData4NewDigit();
  int xCheckTrackData4NewDigit();

  // The dataset's current fiducial index, read under the dataset lock (−1 without dataset).
  int currentFiducialIndex();
  int writeIndex() const;
  int readIndex() const;

 protected:
  struct RingEntry {
    CPhRxxFloatSet raw;
    CLxyzRxyz point;
    CString text;
    BYTE isNew = 0;
  };
  // The next entry after the write index takes the point; under m_ringMutex.
  void pushLocked(const CLxyzRxyz& point, const CPhRxxFloatSet& raw);
  void initBuffLocked();
  void invalidateViewer();
  int checkPointList(bool sensors);

  std::vector<RingEntry> m_ring;
  int m_nWriteIndex = -1;
  int m_nReadIndex = -1;
  mutable std::mutex m_ringMutex;
  // Dataset lists are changed by the consumer of points and by the stage commands.
  std::mutex m_datasetMutex;
};

class CDigitTrackADC9File : public CDigitTrackADC6Record {};

class CDigitTrackADCqv : public CDigitTrackADC9File {
 public:
  int setupDigitracker();
};
