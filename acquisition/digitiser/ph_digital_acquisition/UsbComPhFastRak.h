// The USB tracker reader: one Polhemus tracker through the tracker library layer (connection,
// output data list, single reads, continuous, stylus and timed capture output, TCP export),
// every step logged; the frames go to the P&O parser and from there into the dataset.
#pragma once

#include "acquisition/digitiser/ph_digital_acquisition/PhLog.h"
#include "acquisition/digitiser/ph_digital_acquisition/PhSession.h"
#include "acquisition/digitiser/ph_digital_acquisition/PnoParse.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "pdi/PDI.h"

#include <cstdint>
#include <memory>
#include <mutex>

class CDigitDataqv;
class CEdit;
class CWnd;
class CDialog;

class CUsbComPhFastRak {
 public:
  static constexpr DWORD kBufferSize = 9979200;  // 330 s x 240 frames/s x 3 stations x 42 bytes
  static constexpr int kMaxCaptureSeconds = 300;
  static constexpr UINT_PTR kCaptureTimer = 180;

  CUsbComPhFastRak();
  virtual ~CUsbComPhFastRak();
  CUsbComPhFastRak(const CUsbComPhFastRak&) = delete;
  CUsbComPhFastRak& operator=(const CUsbComPhFastRak&) = delete;

  // The library's current reader (the newest one constructed; null after it is destroyed).
  static CUsbComPhFastRak* current();

  void AddMsg(const CString& text);
  void AddResultMsg(const char* what);
  void AddResultMsg(const CString& what);
  PhLogTo logTo();
  PhDevices devices() { return {m_pDev, m_pdiDev, m_pdiFastrak, m_pdiG4, m_pdiSer}; }
  void addMsgCbGui();
  int updateData(int save);
  int errorMsg(const char* what);

  const char16_t* m_pTrackerNames[10];
  int m_nConnected = 0;
  int m_nStylusOn = 0;
  int m_nContOn = 0;
  int m_nCaptureOn = 0;
  int m_nTcpExportOn = 0;
  int m_nSocketDataList = 0;
  int m_nStylusStation = 1;
  CPDIdev* m_pDev;
  CPDIdev m_pdiDev;
  CPDIg4 m_pdiG4;
  CPDIfastrak m_pdiFastrak;
  CPDImdat m_pdiMDat;
  CPDImdat m_pdiMDat2;
  CPDIser m_pdiSer;
  int m_nFrameSize = 0;
  int m_nTrackerType = PI_TRK_UNKNOWN;
  int m_nBytes = 0;
  DWORD m_dwStationMap = 0;
  CString m_strFrameCount;
  int m_nFramesRxd = 0;
  int m_nFramesDropped = 0;
  CString m_strElapsed = CString("00:00");
  int m_nCaptureSeconds = 180;
  UINT_PTR m_uIDTimer = 0;
  UINT m_uTimerPeriodMs = 0;  // the period the capture timer was set with
  long long m_tStart = 0, m_tStop = 0;
  CPhLog m_log;
  BYTE* m_pPnoBuf;  // kBufferSize bytes, given to all three devices
  const BYTE* m_pFirstCaptured = nullptr;
  DWORD m_dwFirstCapturedSize = 0;
  const BYTE* m_pLastParsed = nullptr;
  CString m_strDevice = CString("No device");
  CString m_strConnection = CString("No connection");
  CWnd* m_pDlgWnd = nullptr;
  CEdit* m_pLogCtrl = nullptr;
  // Frames parsed, stop request, dataset and show-managers flag live in the parser's reader.
  CPhParseReader m_parse;

  int framesParsed() const { return m_parse.framesParsed.load(); }
  // Hands a block to the parser (single: one read).
  int parseFrames(const BYTE* frames, DWORD size, int single);

 protected:
  // Serialises the device between the dialog's thread and a worker that reads points.
  std::recursive_mutex m_devMutex;

 private:
  std::unique_ptr<BYTE[]> m_buffer;
};

class CUsbComPhFastRak02DataRecord : public CUsbComPhFastRak {
 public:
  CUsbComPhFastRak02DataRecord();
  int setRecordDataset(CDigitDataqv* ds);
  int _01initDigitBuff();
  int xCheckSensorData4NewDigit();
  int xCheckShapeData4NewDigit();
  int xCheckFiducialData4NewDigit();
  int xCheckTrackData4NewDigit();

 private:
  int checkList(int which);
  void clearAndInvalidate();
};

class CUsbComPhFastRak06PortCtl : public CUsbComPhFastRak02DataRecord {
 public:
  CUsbComPhFastRak06PortCtl();
  void Connect();
  void Disconnect();
  void SetupDataList();
  void SetupDevice();
  void UpdateStationMap();
  void ToggleCont();
  void StartCont();
  void StopCont();
  void ToggleStyPno();
  void StartStyPno();
  void StopStyPno();
  void ClearStyMode();
  void ToggleCapture();
  void StartCapture(int seconds);
  void StopCapture();
  void StartCaptureTimer();
  void StopCaptureTimer();
  LRESULT onRawDataReady(WPARAM size, LPARAM frame);
  LRESULT onDataStarted();
  LRESULT onDataStopped();
  LRESULT onDataError(WPARAM code, LPARAM deviceError);
  LRESULT onDataWarning(WPARAM code, LPARAM deviceError);
  int readOnePnoBuf();
  int readLastPnoBuf();
  int stopAll();
  void startSockExport();
  void stopSockExport();
  int resetTracker();

 protected:
  HWND window() const;
};

class CUsbComPhFastRakqv : public CUsbComPhFastRak06PortCtl {
 public:
  CUsbComPhFastRakqv();
  int set4ClickRead();
  int set4StylusSend(CDialog* dlg);
  int set4ContinueReceive(CDialog* dlg);
  int onOneRead();
  int OnToggleContinuousRead();
  int onToggleStylusSend();
  int onToggleCapture();
  int onGetLastData();
};
