// Line presets for EEG boards, and device I/O that takes the synchronous or the overlapped
// path from how the port was opened.
#pragma once

#include "acquisition/ports/serial_port/MegSerialPort07Xevent.h"

class CMegSerialPort08Eeg : public CMegSerialPort07Xevent {
 public:
  CMegSerialPort08Eeg() = default;
  ~CMegSerialPort08Eeg() override = default;
  int setupCom4Eeg(DWORD baud);
  int setupCom4OpenBci();
};

class CMegSerialPort09Meg : public CMegSerialPort08Eeg {
 public:
  CMegSerialPort09Meg() = default;
  ~CMegSerialPort09Meg() override = default;

  int readEegWait(BYTE* data, DWORD& len, DWORD capacity, DWORD step, DWORD total);
  CStringA readWaitAll2StrA(DWORD step, DWORD total);
  DWORD writeCmdC(const char* data, DWORD n, DWORD wait);
  int writeCmdUc1(BYTE b, DWORD wait);
  DWORD writeCmdUca(BYTE* data, UINT n, DWORD wait);
  int writeFile();
  int writeString2Port();
  DWORD getNumBytes4read();
  DWORD getNumBytes4readWait(DWORD step, DWORD total);
  int wait4Read(DWORD ms);
  DWORD wait4Write(DWORD ms);
  int unGetChar(char c);
};
