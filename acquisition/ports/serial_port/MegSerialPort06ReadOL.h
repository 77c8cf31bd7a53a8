// Overlapped reads and writes of the first serial-port family: one block per direction,
// created on first use; an operation still in flight is waited for or cancelled before its
// block is used again or released.
#pragma once

#include "acquisition/ports/serial_port/MegSerialPort03ReadSync.h"

#include <mutex>
#include <vector>

class CMegSerialPort06ReadOL : public CMegSerialPort04WritSync {
 public:
  CMegSerialPort06ReadOL();
  ~CMegSerialPort06ReadOL() override;

  // Longest wait of the waits that were unbounded (ms).
  static constexpr DWORD kLongestWaitMs = 10000;

  int checkInitReadOlpEventHandle();
  int closeReadOlpEventHandle();
  int closeDeleteReadOlp();

  CString readOL2string();
  // Reads what is queued, then saves the whole received text (UTF-16LE, no byte-order mark) to
  // a file the user picks.
  int readOL2File();
  int readOlpEeg(BYTE* data, UINT& len, UINT n);
  int readOlpEegWait(BYTE* data, DWORD& len, DWORD capacity, DWORD timeout);
  CStringA readOlpWaitAll2StrA(DWORD timeout);
  int getCharsOL(char16_t* buf, DWORD n, DWORD& got);
  int readPurgeOlp();
  int readPurgeCleanOlp();
  int waitEvtCharReadOlp();
  int stopOLReading();

  int getReadOLInfo(DWORD& n);
  int getReadOLInfo2End(DWORD& n);
  int waitReadGetResultOL2End();
  int waitReadOL2EndR(DWORD& n);
  int waitReadOLTime();
  int waitReadOLTimedR(DWORD ms, DWORD& n);
  int waitReadOlp2Stop(DWORD ms, DWORD& n);
  DWORD waitReadOlpCheck2StopError(DWORD ms);
  // With a read in flight: waits for it (in read-wait-time slices, at most the longest wait);
  // 1 when it completed with bytes (their count in bytes read), else 0.
  int checkReadOLLoop();
  // Diagnostic: reads the port in 61-byte overlapped pieces with an event of its own, polling
  // every 500 ms and printing each step to the standard output, until the count read reaches
  // the port's queued byte count with no read pending (or the longest wait has passed, when a
  // pending read is cancelled); the count read, 0 on a closed port.
  int testReadEndOlp();

 protected:
  // True when no read of this port is in flight; false after "The port is reading, please
  // stop first!" (a read still pending on the block keeps it busy until it completes).
  bool readIdle();
  // The read block's pending read completed meanwhile: busy cleared, its count kept.
  void collectFinishedRead();
  // Creates the block when missing and gives it a reset event (the read or the write texts on
  // failure, stored and shown).
  int initBlockEvent(OVERLAPPED*& block, bool read);
  // The read block's result without waiting: 1 done (count in `n`, busy cleared), 2 still
  // pending, 0 failed (line errors cleared, busy cleared).
  int takeReadResult(DWORD& n);
  // Ends a read still in flight on the read block (cancel, then its result); busy cleared.
  void cancelPendingRead();
  // Starts an overlapped read of `n` bytes into the own buffer: 1 done (count in `got`),
  // 2 pending, 0 failed.
  int startRead(DWORD n, DWORD& got);
  // Buffer of the read in flight: the block's read fills it until it completes, so a caller's
  // buffer is never written after its call returned. A read completed by a later wait leaves
  // its bytes here (olReadData).
  std::vector<BYTE> m_olReadBuf;
  // The read block is used by the owner's thread and by the event monitor.
  std::recursive_mutex m_readLock;

 public:
  const std::vector<BYTE>& olReadData() const { return m_olReadBuf; }
};

class CMegSerialPort07WritOL : public CMegSerialPort06ReadOL {
 public:
  CMegSerialPort07WritOL() = default;
  ~CMegSerialPort07WritOL() override;

  int checkInitWriteOlpEventHandle();
  int closeWriteOlpEventHandle();
  int closeDeleteWriteOlp();

  DWORD writeOlpCmdC(const char* data, DWORD n, DWORD wait);
  int writeOlpCmdUc1(BYTE b, DWORD wait);
  DWORD writeOlpCmdUca(BYTE* data, UINT n, DWORD wait);
  int writeOlpTchs(char16_t* buf, DWORD n);
  int writeOlpTch(char16_t c);
  int writeOLString2Port();
  int writeOLFile();

  int waitWriteOL2End();
  int waitWriteOL2EndStop(DWORD ms);
  int waitWriteOL2time(DWORD ms, DWORD& n);

 protected:
  // A write pending on the block from an earlier call is waited for (up to the write time-out)
  // and cancelled when it has not ended; false when the block cannot be used.
  bool writeBlockFree();
  // No write of the set-up dialog in flight and the port open for overlapped I/O; false after
  // the message saying which is missing.
  bool writerReady();
  DWORD writeOnBlock(const void* data, DWORD n, DWORD wait, bool alwaysLook);
  // The bytes of the write in flight (kept until it completes).
  std::vector<BYTE> m_olWriteBuf;
};
