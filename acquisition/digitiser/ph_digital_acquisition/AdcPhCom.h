// The serial tracker reader: it owns a connection console that reads one tracker frame at a
// time, keeps the points it reads in a 1,000-entry ring, and stores them into the current
// dataset by its acquisition stage (chain CAdcPhCom ... CAdcPhCom9File -> CAdcPhComqv).
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "core/geometry/LxyzRxyz.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class CDialog;
class CDigitDataqv;
class CDigitData9File;

// What the reader uses of its connection console (the basic connection dialog).
class CPhConnectionCtl {
 public:
  virtual ~CPhConnectionCtl() = default;
  // Creates the console window; false when that failed.
  virtual bool create() = 0;
  virtual void setOwner(CDialog* owner) = 0;
  virtual void show() = 0;
  virtual bool isShown() const { return false; }
  virtual void hide() {}
  virtual void connectDevice() = 0;
  virtual void disconnectDevice() = 0;
  virtual void stopCapture() = 0;
  virtual void stopContinuousPno() = 0;
  virtual void stopTcpExport() = 0;
  virtual void startStylusPno() = 0;
  virtual void stopStylusPno() = 0;
  // One frame as a point (stylus − reference) with its station pair and text; the point's
  // valid flag tells whether a pair of stations was read.
  virtual int readPoint(CLxyzRxyz& point, CPhRxxFloatSet& pair, CString& text) = 0;
};

class CAdcPhCom {
 public:
  using ConnectionFactory = std::function<std::unique_ptr<CPhConnectionCtl>()>;
  // How readers make their connection console: the basic connection dialog unless another
  // factory is set (tests set their own; an empty one goes back to the dialog).
  static void setConnectionFactory(ConnectionFactory factory);

  CAdcPhCom();
  virtual ~CAdcPhCom();
  CAdcPhCom(const CAdcPhCom&) = delete;
  CAdcPhCom& operator=(const CAdcPhCom&) = delete;

  int checkInit(CDialog* parent);
  int clean();
  int setRecordDataset(CDigitData9File* ds);
  CDigitDataqv* dataset() const { return m_pDataset.load(); }
  CPhConnectionCtl* connection() const { return m_pConnect.get(); }
  // Hands an existing console to the reader, which then owns it (the professional dialog
  // passes the console it opened).
  void adoptConnection(std::unique_ptr<CPhConnectionCtl> connection);

  CString m_strPortName = CString("COM1");
  int m_nPortSel = 0;
  CDialog* m_pParentDlg = nullptr;

  // Runs `call` on the console under the device lock; false without a console.
  bool withConnection(const std::function<void(CPhConnectionCtl&)>& call);

 protected:
  bool askResetStage(int stageOnYes);

  std::atomic<CDigitDataqv*> m_pDataset{nullptr};
  // Guards the console: the reading thread and the window's thread both use the device.
  mutable std::recursive_mutex m_devMutex;
  std::unique_ptr<CPhConnectionCtl> m_pConnect;
};

class CAdcPhCom1PortCtl : public CAdcPhCom {
 public:
  int _01SerialPortCloseClean();
  int _08SerialPortCloseCleanReset() { return _01SerialPortCloseClean(); }
  int _02SerialPortOpenInit();
  int _03SerialPortSetting();
  int _04serialPortStopReading();
  int _06SerialPortReadyForRead();
  int _07isReady4digit();
  int _09serialPortStartReading(int);

 protected:
  void stopAllOutput(CPhConnectionCtl& c);
};

class CAdcPhCom2Transform : public CAdcPhCom1PortCtl {};
class CAdcPhCom3Process : public CAdcPhCom2Transform {};

class CAdcPhCom6Record : public CAdcPhCom3Process {
 public:
  static constexpr int kRingSize = 1000;

  struct RingEntry {
    CPhRxxFloatSet raw;
    CLxyzRxyz point;
    CString text;
    std::atomic<BYTE> newPoint{0};
  };

  CAdcPhCom6Record();
  ~CAdcPhCom6Record() override;

  int _01initDigitBuff();
  // Producer side (one thread at a time): 1 = a point went into the ring.
  int readNewPt(CString& text);
  int sendNewPt(CLxyzRxyz* point, CPhRxxFloatSet* raw);
  // Consumer side (one thread at a time): 1 = a point was stored and `out` holds x, y, z.
  int processNewPt(float* out);

  int xCheckSensorData4NewDigit();
  int xCheckShapeData4NewDigit();
  int xCheckFiducialData4NewDigit();
  int xCheckTrackData4NewDigit();

  int writeIndex() const { return m_nWriteIdx.load(); }
  int readIndex() const { return m_nReadIdx.load(); }
  const RingEntry& entry(int index) const { return (*m_ring)[size_t(index)]; }
  // Points refused because the ring was full of unread points.
  int droppedPoints() const { return m_nDropped.load(); }

 private:
  int storeEntry(const CLxyzRxyz& point, const CPhRxxFloatSet& raw, const CString& text);
  int checkList(bool sensors);
  void invalidateViewer();

  std::unique_ptr<std::array<RingEntry, kRingSize>> m_ring;
  std::atomic<int> m_nWriteIdx{-1};
  std::atomic<int> m_nReadIdx{-1};
  std::atomic<int> m_nDropped{0};
  // Serialises dataset changes between the consumer and the window's checks.
  std::mutex m_dataMutex;
  // Held by the producer while it stores, so that clearing the ring never meets a write.
  std::mutex m_producerMutex;
};

class CAdcPhCom9File : public CAdcPhCom6Record {};

class CAdcPhComqv : public CAdcPhCom9File {
 public:
  int setupDigitracker() { return checkInit(m_pParentDlg); }
};
