// Synchronous reads, writes and the command/response exchange of the first serial-port family
// (ports opened without overlapped I/O).
#pragma once

#include "acquisition/ports/serial_port/MegSerialPort01Info.h"

#include <functional>
#include <string>

// The stepped wait of the readers: one try at once, then tries after total % step, then every
// step until `total` ms have passed (at least one step). Sleeps on the afx clock. Returns the
// last result of `attempt` (above 0 ends the wait).
int serialStepWait(DWORD step, DWORD total, const std::function<int()>& attempt);

class CMegSerialPort03ReadSync : public CMegSerialPort02Set {
 public:
  CMegSerialPort03ReadSync();
  ~CMegSerialPort03ReadSync() override = default;

  int readSyn(void* buf, DWORD n, DWORD& got, int quiet);
  int readSynChar(char* buf, DWORD n, DWORD& got, int quiet);
  int readSyn1Char(char& c, int quiet);
  int readSynEeg1Char(BYTE& c, int quiet);
  int readSynEeg(BYTE* data, DWORD& len, UINT capacity);
  int readSynEegWait(BYTE* data, DWORD& len, DWORD capacity, DWORD step, DWORD total);
  CStringA readSynAll2StrA();
  CString readSynAll2StrW();
  CStringA readSynWaitAll2StrA(DWORD step, DWORD total);
  DWORD reads(void* buf, DWORD n);
  int testSynReadEnd();
  int readMaskEvtSyn(char* data, DWORD capacity, DWORD chunk);
  int readSynEvRxc(char* data, DWORD capacity, DWORD chunk) { return readMaskEvtSyn(data, capacity, chunk); }
  int cancelReadSyn();
};

class CMegSerialPort04WritSync : public CMegSerialPort03ReadSync {
 public:
  CMegSerialPort04WritSync();
  ~CMegSerialPort04WritSync() override = default;

  // Writes of 0 bytes tolerated in a row before writeSynData gives up.
  static constexpr int kZeroWriteRetries = 3;

  DWORD writeSynCmdC(const char* data, DWORD n);
  int writeSynCmdUc1(BYTE b);
  int writeSynCmdUca(BYTE* data, UINT n);
  DWORD writeSynWaitCmdC(const char* data, DWORD n, DWORD wait);
  int writeSynWaitCmdUc1(BYTE b, DWORD wait);
  int writeSynWaitCmdUca(BYTE* data, UINT n, DWORD wait);
  int writeSynStd(void* buf, DWORD n, DWORD& written, int quiet);
  DWORD writeSynData(char* data, DWORD total, DWORD chunk);
  int writeSynPro(void* data, DWORD total, DWORD chunk, DWORD& count, int quiet);
  int sendCmdGetRspst(std::string cmd, std::string& response, DWORD wait);
  int canceldWriteSyn();
};
