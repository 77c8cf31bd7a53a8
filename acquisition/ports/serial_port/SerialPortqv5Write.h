// The data-set writers of the second serial-port family: CSerialPortqv5Write with its
// overlapped (CSerialPortqv5Write1OL) and synchronous (CSerialPortqv5Write1Syn) leaves.
#pragma once

#include "SerialPortqv3Read.h"

#include <thread>

class CSerialPortqv5Write : public CSerialPortqv4Write {
 public:
  CSerialPortqv5Write();
  // Stops, wakes and joins the event thread before the port closes.
  ~CSerialPortqv5Write() override;

  HANDLE getComHandle() const { return m_hCom.load(); }
  int isComOpen() const { return m_hCom.load() != INVALID_HANDLE_VALUE ? 1 : 0; }
  int purgeComWrite();
  int closeComWrite();
  CSPWriteDataSet& getWriteDataSet() { return m_writeDataSet; }
  // Puts `n` bytes into the write data set and makes them the bytes to write.
  DWORD setWriteData(const BYTE* data, DWORD n);
  DWORD getBytesWritten() const { return m_bytesWrittenDs; }
  DWORD getWriteResult() const { return m_writeResult; }

 protected:
  void stopEventThread();
  CSPWriteDataSet m_writeDataSet;
  OVERLAPPED m_olWriteDs{};
  DWORD m_bytesWrittenDs = 0;
  DWORD m_bytesToWriteDs = 0;
  DWORD m_writeResult = 0;
  std::thread m_evtThread;
  std::atomic<bool> m_evtStop{false};
  OVERLAPPED m_olEvtDs{};
  DWORD m_evtReceived = 0;
};

class CSerialPortqv5Write1OL : public CSerialPortqv5Write {
 public:
  int initWriteOLEvt();
  int openComOL(const CString& name);
  int openDefaultCom();
  int writeDataSetOL();
  int writeDataSetOLWait();
  int sendString2Port(const CString& text);
  // Starts the event thread unless one runs in the process already; 1.
  int startComEvtThread();
  BOOL isEventThreadRunning() const { return m_evtThread.joinable(); }

 private:
  int writeDataSet(bool waitResult);
  int eventLoop();
};

class CSerialPortqv5Write1Syn : public CSerialPortqv5Write {
 public:
  int openComSynW(const CString& name);
  int writeDataSetSyn();
  int writeDataSetSyn2();
};
