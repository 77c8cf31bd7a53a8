// Third layer of the converter record: reads of what has arrived, stepped waits with deadlines,
// command bytes with one retry, buffer writes and text command exchanges.
#pragma once

#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc2InfSet.h"

#include <string>

class CUsbComBsc6ReadWrite : public CUsbComBsc2InfSet {
 public:
  CUsbComBsc6ReadWrite() = default;
  CUsbComBsc6ReadWrite(const CUsbComBsc6ReadWrite&) = default;
  CUsbComBsc6ReadWrite& operator=(const CUsbComBsc6ReadWrite&) = default;
  ~CUsbComBsc6ReadWrite() override = default;

  // 0 no device, nothing waiting or read failed; 4 both queue queries failed; 1 all
  // requested bytes read; 2 fewer.
  int readExist(void* buffer, DWORD bufferSize, DWORD& bytesRead);
  DWORD readC(char* buffer, DWORD bufferSize);
  DWORD readx(void* buffer, DWORD bufferSize);
  DWORD reads(void* buffer, DWORD count);
  DWORD readSyn(void* buffer, DWORD& position, DWORD capacity);
  // Sleeps the remainder of time-out / step first, then whole steps (at least one) until a
  // read brings bytes or the time-out is reached.
  DWORD readSynWait(void* buffer, DWORD& position, DWORD capacity, DWORD stepMs, DWORD timeoutMs);
  CStringA readSynAll2StrA();
  CStringA readSynWaitAll2StrA(DWORD stepMs, DWORD timeoutMs);
  int stopCleanRestart4ReadP(DWORD retries);
  int stopCleanRestart4ReadS();
  int writeCmdUc1(UCHAR command);
  int writeCmdUc1Wait(UCHAR command, DWORD waitMs);
  // 1 when the write call succeeded (even with fewer bytes out); a failure is kept as the
  // last error text, never shown from here (drivers call this on their threads).
  int write(const void* buffer, DWORD count, DWORD& written);
  DWORD writeSynWaitCmdB(const unsigned char* buffer, DWORD count, DWORD waitMs);
  DWORD writeSynWaitCmdC(const char* buffer, DWORD count, DWORD waitMs);
  int sendCmdGetRsps(const CStringA& command, CStringA& response, DWORD waitMs);
  int sendCmdGetRspst(const std::string& command, std::string& response, DWORD waitMs);

 protected:
  // What is queued, at most bufferSize bytes; the count from the full status (else the queue
  // count) or from the queue count alone.
  DWORD readQueued(void* buffer, DWORD bufferSize, bool fullStatus);
  // The byte-by-byte response read of the command exchanges; its length.
  int readResponse(std::string& response);
  int writeCommand(const char* bytes, DWORD count);
};
