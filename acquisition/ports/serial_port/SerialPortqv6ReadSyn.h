// The synchronous reader branch of the second serial-port family: a port opened without
// overlapped I/O, read on a worker thread into the read data set (CSerialPortqv6ReadSyn), and
// fixed-size record reads for the Polhemus tracker (CSerialPortqv6ReadSyn1Ph).
#pragma once

#include "SerialPortqv3Read.h"
#include "afx/ThreadPriority.h"

#include <atomic>
#include <thread>

class CSerialPortqv6ReadSyn : public CSerialPortqv5PortEvents {
 public:
  CSerialPortqv6ReadSyn() = default;
  // Stops the reader thread (stop flag, cancel of its blocked wait), joins it, then closes.
  ~CSerialPortqv6ReadSyn() override;

  int catchSPDataLoopSyn();
  // Stops, wakes and joins the reader thread; 1.
  int stopSP();
  BOOL isReaderRunning() const { return m_readerThread.joinable(); }
  // The priority the reader thread runs at: above normal where the system lets it be raised.
  int readerPriority() const { return m_readerPriority.load(); }

 protected:
  int openComSyn(const CString& name);
  int startSP(const CString& name = CString("COM2"));
  int waitComCharSyn();
  int readSPsyn();
  int readSPsynA(BYTE* buffer, DWORD& received, DWORD max);

  std::thread m_readerThread;
  std::atomic<bool> m_readerStop{false};
  std::atomic<bool> m_readerDone{true};
  std::atomic<int> m_readerPriority{THREAD_PRIORITY_NORMAL};
  // Reads `size` bytes synchronously into the read buffer; the count read, 0 on failure.
  DWORD readQueuedSyn(DWORD size, bool& failed);

 private:
  bool m_waitFailed = false;  // the last event wait failed or cannot be made
};

class CSerialPortqv6ReadSyn1Ph : public CSerialPortqv6ReadSyn {
 public:
  static constexpr DWORD kRecordBytes = 48;
  int initReadSP(const CString& name = CString("COM2"));
  int setTimeOuts2ReceivedChars();
  int setTimeOutForPHs();
  int readSPsynRhR1(CString& text, DWORD& received);
  // Public for the tests of the reader thread: starts it on `name`.
  int startReader(const CString& name) { return startSP(name); }

 private:
  int readSPsynRhR2(CString& text, DWORD& received);
  int readRecord(CString& text, DWORD& received, DWORD size);
};
