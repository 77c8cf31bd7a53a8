// CQuSpinDriver: the data of the QuSpin QZFM magnetometer driver (one record per sensor found,
// one sensor per FTDI converter), its sensor look-ups and completion checks, and the parser that
// turns the sensors' status text into their records.
#pragma once

#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/common_hardware_measure/AcqDriver.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FtdiDeviceList.h"
#include "afx/String.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CAcqChnlGeomqv;
class CFaceFtdiCdmqv;
class CMeAcqDataqv;
class CMeAcqTrialqv;
class CQuSpinDeviceqv;
class CUsbComBscqv;

// Size of a sensor's receive buffer, shared by discovery, status and stream reads.
inline constexpr uint32_t kQzfmRxBufSize = 330000;
// Bounds of the histories kept per sensor: the on/off states keep 100, the rest 101.
inline constexpr std::size_t kQzfmStateHistory = 100;
inline constexpr std::size_t kQzfmValueHistory = 101;
// Longest response text kept per sensor (m_sResponse).
inline constexpr int kQzfmResponseCap = 1024;
// Longest unconsumed status text kept per sensor: beyond it whole lines (else the oldest bytes)
// are dropped from the front, so that text no item ever completes cannot grow without end.
inline constexpr int kQzfmRxTextCap = 1024;

// The USB descriptor of a sensor's converter: discovery opens and writes only converters with
// this vendor and a description starting with this text (other FTDI devices, such as EEG
// board dongles, are never written).
struct QZFM_USB_DESCRIPTOR {
  uint16_t vendorId = 0x0403;
  const char* descriptionPrefix = "QZFM";
};
// True when the converter's record carries the sensors' descriptor.
bool isQzfmConverter(const CUsbComBscqv& port, const QZFM_USB_DESCRIPTOR& descriptor = QZFM_USB_DESCRIPTOR{});

// The start-up flags of one sensor and its gathered response text.
struct QZFM_STATUS_FLAGS {
  int32_t m_nPrintOff = 0;
  int32_t m_nStarted = 0;
  int32_t m_nDsp = 0;
  int32_t m_nInit = 0;
  int32_t m_nBanner = 0;
  int32_t m_nHeaterOn = 0;
  int32_t m_nLocked = 0;
  int32_t m_nHeating = 0;
  CStringA m_sUnused;  // no operation sets it
  int32_t m_nFzStarting = 0;
  int32_t m_nFzActive = 0;
  int32_t m_nAllAxes = 0;
  int32_t m_nAxisMode = -1;  // -1 not yet reported, 0 Y and Z, 1 Z alone, 2 Y alone
  int32_t m_nSensitive = 0;  // 9 once the sensitive axis was reported
  CStringA m_sResponse;      // at most kQzfmResponseCap characters
};

// One sensor found by discovery; owned by the driver's sensor list.
//
// Threads: the status reader parses into the record with m_mtxStatus held; whoever reads or
// shortens the status fields and histories on another thread (the setup dialog's refresh) holds
// it too. The receive buffer and its positions belong to the one reader of the port at a time
// (discovery, the status reader or the stream reader).
struct QZFM4DTParamV1 {
  QZFM4DTParamV1() = default;
  QZFM4DTParamV1(const QZFM4DTParamV1&) = delete;
  QZFM4DTParamV1& operator=(const QZFM4DTParamV1&) = delete;

  int32_t m_nFirst = 1;  // not read
  CString m_sDescription;
  std::vector<CStringA> m_vRtMsg;
  CStringA m_sRemainder;
  std::vector<QZFM_STATUS_FLAGS> m_vCmdRsp;
  QZFM_STATUS_FLAGS m_status;
  std::vector<uint8_t> m_vLaserOn, m_vTempLock, m_vLaserLock, m_vFieldZero, m_vSlave;
  // Latest state: -1 not yet reported, 0 off (m_nSlave: master), 1 on (slave).
  int32_t m_nLaserOn = -1, m_nTempLock = -1, m_nLaserLock = -1, m_nFieldZero = -1, m_nSlave = -1;
  std::vector<double> m_vTempError, m_vTempCtlVtg, m_vInitStart, m_vBz, m_vBy, m_vB0;
  double m_dTempError = 0, m_dTempCtlVtg = 0, m_dInitStart = 0, m_dBz = 0, m_dBy = 0, m_dB0 = 0;
  std::vector<double> m_vStream;
  double m_dStream = 0;
  int32_t m_nStreamSeen = 0;
  CString m_sCmdReply;  // text the status reader received while a setup command ran
  int32_t m_nSpare = -1;
  int32_t m_nPortIndex = 0;
  CUsbComBscqv* m_pPort = nullptr;  // owned by the FTDI facade; m_holdPort keeps it alive
  unsigned char m_bufRx[kQzfmRxBufSize] = {};
  CStringA m_sRxText;
  CStringA m_sRxChunk;
  uint32_t m_nRxConsumed = 0;
  uint32_t m_nRxWritePos = 0;
  uint32_t m_nSpareU = 0;
  uint32_t m_nStreamWritePos = 0;
  uint32_t m_nStreamParsePos = 0;
  uint64_t m_nSamplesRead = 0;
  CAcqChnlGeomqv* m_pSnsGeom = nullptr;
  int32_t m_nListItem = -1;

  // The port record held for as long as the sensor is listed, so that a later search of the
  // FTDI facade cannot free it under the readers.
  UsbComRecord m_holdPort;
  mutable std::mutex m_mtxStatus;
};

class CQuSpinDriver : public CAcqDriverqv {
 public:
  CQuSpinDriver();
  // Closes all ports, deletes the FTDI facade, the device record and the sensor records.
  ~CQuSpinDriver() override;
  CQuSpinDriver(const CQuSpinDriver&) = delete;
  CQuSpinDriver& operator=(const CQuSpinDriver&) = delete;

  CQuSpinDeviceqv* getDevice(int create);
  int cleanDevice();
  CFaceFtdiCdmqv* getFaceFtdiCdm(int create);
  int cleanClosePort();
  int getMagsnsTotal() const;
  // -1: the selected sensor; a valid index becomes the selected one; null outside the list.
  QZFM4DTParamV1* getMagsnsParam(int index);
  CUsbComBscqv* getCom4Sns(int index);
  int isQzfmAutoStartComplete();
  int isQzfmFieldZeroComplete();
  int isQzfmCalibrateComplete();
  // Consumes what it understands of `text` into the sensor's record; 0 when `text` is empty on
  // entry, else 1. Call it with the record's m_mtxStatus held when another thread may read it.
  static int parseString2SnsStatus(CStringA& text, QZFM4DTParamV1* sns);

  // Empties the sensor list, deleting the records (no reader may still use them).
  void cleanSnsParam();
  // Sleeps `ms` on the process clock, returning early (true) once `flag` is set.
  bool sleepUnlessStopped(const std::atomic<int32_t>& flag, uint64_t ms);
  // Sets a stop request and wakes the sleeps waiting on it.
  void requestStop(std::atomic<int32_t>& flag);

  CQuSpinDeviceqv* m_pDevice = nullptr;                 // owned
  CDadodavozArray<QZFM4DTParamV1*> m_arrSnsParam;       // owned records, in port order
  int32_t m_nCurSns = 0;
  double m_dNominalRate = 200.0;
  double m_dOutGain = 0.33;
  CFaceFtdiCdmqv* m_pFaceFtdi = nullptr;                // owned
  CMeAcqDataqv* m_pAcqData = nullptr;                   // not owned
  CMeAcqTrialqv* m_pTrial = nullptr;                    // not owned
  int64_t m_nReserved = 0;
  // Shared between the user-interface thread and the readers.
  std::atomic<int32_t> m_nReadState{0};   // 0 none/closed, 1 discovery, 2 found, 3 status reader, 4 stream
  std::atomic<int32_t> m_nHwStage{-1};
  std::atomic<int32_t> m_nStopStatus{0};
  std::atomic<int32_t> m_nStopAcq{0};
  std::atomic<int32_t> m_nPauseMs{0};
  // Non-null while the thread runs (it clears it as it ends); the thread objects themselves are
  // kept in m_threadStatus and m_threadStream and joined before a new start and on destruction.
  std::atomic<std::thread*> m_pThreadStatus{nullptr};
  std::atomic<std::thread*> m_pThreadStream{nullptr};
  std::atomic<int32_t> m_nLogReadSpeed{0};

  std::unique_ptr<std::thread> m_threadStatus;
  std::unique_ptr<std::thread> m_threadStream;

 protected:
  // Joins a thread object whose thread has ended or been asked to end.
  static void joinThread(std::unique_ptr<std::thread>& thread);

  std::mutex m_mtxWake;
  std::condition_variable m_cvWake;
};
