// Read and write set objects: a port of the second family bundled with a separate overlapped
// reader and writer acting on it, shortcuts to the port's dialogs and a trigger sender.
#pragma once

#include "SerialPortqv3Read.h"

#include <thread>

class CSerialPortReadqv : public CObject {
 public:
  CSerialPortReadqv() = default;
  ~CSerialPortReadqv() override = default;
  void setPort(CSerialPortqv5PortEvents* port) { m_port = port; }
  int getReadInQueSize();
  int getQueuedBytes() const { return m_inQueue; }

 protected:
  CSerialPortqv5PortEvents* m_port = nullptr;
  int m_inQueue = 0;
};

class CSerialPortReadqv1OverLap : public CSerialPortReadqv {
 public:
  static constexpr DWORD kReadAllSliceMs = 9600;
  CSerialPortReadqv1OverLap();
  // Cancels a read still in flight and closes the event.
  ~CSerialPortReadqv1OverLap() override;

  int initReadOLevt();
  // Reads up to `count` bytes into `text` (one character per byte), waiting in slices of `ms`
  // (at most `limitMs` in all).
  int readSerialPortOL(CString& text, DWORD& received, DWORD count, DWORD ms, DWORD limitMs = 10000);
  int readSerialPortOLall(CString& text, DWORD& received);
  int waitReadOLTimedR(DWORD ms, DWORD& received, DWORD limitMs = 10000);
  BOOL isReading() const { return m_reading.load() != 0; }

 private:
  void closeEvt();
  std::atomic<int> m_reading{0};
  HANDLE m_lastHandle = INVALID_HANDLE_VALUE;  // the port the block was last used on
  OVERLAPPED m_ol{};
  std::vector<BYTE> m_buff;
};

class CSerialPortWriteqv : public CObject {
 public:
  CSerialPortWriteqv() = default;
  ~CSerialPortWriteqv() override;
  void setPort(CSerialPortqv5PortEvents* port) { m_port = port; }

 protected:
  void closeEvt();
  CSerialPortqv5PortEvents* m_port = nullptr;
  HANDLE m_lastHandle = INVALID_HANDLE_VALUE;  // the port the block was last used on
  OVERLAPPED m_ol{};
};

class CSerialPortWriteqv1OL : public CSerialPortWriteqv {
 public:
  ~CSerialPortWriteqv1OL() override;
  int sendCommand2SP(const CString& text);
  int write2serialPort(const CString& text);
  int waitWriteR2End(DWORD limitMs = 10000);
  int flushSPbuff();
  // Starts the write-event thread (event mask 0x1FF first); stopWaitOWriteEvt or destruction
  // stops, wakes and joins it.
  int startWaitOWriteEvt();
  int stopWaitOWriteEvt();
  int waitOWriteEvt();
  DWORD getWriteResult() const { return m_writeResult; }

 protected:
  int initOWriteEvt();

 private:
  int writeBytes(const CString& text);
  DWORD m_bytesWritten = 0;
  DWORD m_writeResult = 0;
  std::vector<BYTE> m_buff;
  std::thread m_evtThread;
  std::atomic<bool> m_evtStop{false};
  OVERLAPPED m_olEvt{};
  DWORD m_evtReceived = 0;
};

class CSerialPortReadWriteSetqv : public CObject {
 public:
  CSerialPortReadWriteSetqv();
  ~CSerialPortReadWriteSetqv() override;

  int openCom() { return m_port.openComDefORW(); }
  int flushSPbuff() { return m_writer.flushSPbuff(); }
  int showSPcomstatInfoDlg();
  int showSPdcbSetDlg();
  int showSPevtmaskDlg();
  int showSPevtwaitDlg();
  int showSPtimeSetDlg();

  CSerialPortqv5PortEvents& port() { return m_port; }
  CSerialPortReadqv1OverLap& reader() { return m_reader; }
  CSerialPortWriteqv1OL& writer() { return m_writer; }

 protected:
  // Declared first, destroyed last: the port goes first, so the reader and writer see it close.
  CSerialPortWriteqv1OL m_writer;
  CSerialPortReadqv1OverLap m_reader;
  CSerialPortqv5PortEvents m_port;
};

class CSerialPortReadWriteSetqv1Trig : public CSerialPortReadWriteSetqv {
 public:
  int sendTrigger(const CString& text);
  // Sends the text ten times, flushing after each; the first failed send shows "Error in open
  // serial port" and gives 0.
  int testTrigger(const CString& text);
  // Sends the text `count` times (10 when `count` <= 0), flushing after each, into a dated log
  // "TriggerTest.txt" (with the send times and texts when `log` is non-zero), saves the log and
  // reports the count. A failed send ends at once with 0, without saving or a message.
  int testTrigger(const CString& text, int count, int log);
};

// The diagnostic dialogs the set's shortcuts open (modal on the set's port); the dialog library
// installs them. Without one the shortcut gives 0.
enum class SerialPortSetDialog { ComState, DcbSetup, EvtMask, EvtWaitLog, TimeoutSet };
using SerialPortSetDialogOpener = INT_PTR (*)(SerialPortSetDialog which, CSerialPortqv5PortEvents& port);
void setSerialPortSetDialogOpener(SerialPortSetDialogOpener opener);
