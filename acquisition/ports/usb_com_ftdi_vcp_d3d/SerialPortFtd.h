// The converter reached through the bridge-chip library's Win32-style calls (create, read,
// write, comm state, time-outs, masks and events on a library handle), as a serial port.
#pragma once

#include "afx/String.h"
#include "ftd2xx/FtW32.h"
#include "ftd2xx/Ftd2xx.h"

class CSerialPortFtd {
 public:
  CSerialPortFtd() = default;
  // A copy is closed: one handle has one owner.
  CSerialPortFtd(const CSerialPortFtd& other);
  CSerialPortFtd& operator=(const CSerialPortFtd& other);
  virtual ~CSerialPortFtd();

  int openRW(const CString& serialNumber, const CString& description, int overlapped, int unused);
  int openFtCom(int read, int write, int overlapped);
  int close();
  int isOpen() const;

  // The latest error word and status block seen by clearFtComError and by traceComStatusError
  // (two slots), shared by every port object.
  struct ComErrorSlot {
    DWORD errors = 0;
    FTCOMSTAT status{};
  };
  static ComErrorSlot latestClearError();
  static ComErrorSlot latestTraceError();

  // How long the event waits of writFtCom and waitComEvt last at most.
  static constexpr DWORD kEventWaitMs = 500;

 protected:
  // Creates by serial number, then by description; 1 when a handle is held.
  int createBySerialThenDescription(int overlapped);
  bool overlappedAccess() const { return (m_dwFlags & 0x40000000u) != 0; }

 public:
  DWORD m_dwDeviceIndex = 0;
  CString m_strSerialNumber;
  CString m_strDescription;
  FT_HANDLE m_hFtCom = nullptr;
  DWORD m_dwAccess = 0;
  DWORD m_dwFlags = 0;
  DWORD m_dwSpare = 0;
  FTDCB m_ftDcb{};
  FTTIMEOUTS m_ftTimeouts{};
  FTCOMSTAT m_ftComStat{};
  DWORD m_dwErrors = 0;

 protected:
  static void storeSlot(ComErrorSlot& slot, DWORD errors, const FTCOMSTAT& status);
};

class CSerialPortFtd2InfSet : public CSerialPortFtd {
 public:
  ~CSerialPortFtd2InfSet() override = default;

  int setComBreak();
  int clearComBreak();
  int purgeFtCom(DWORD flags);
  int purgeFtComCleanAbort();
  int clearFtComError();
  int traceComStatusError();
  DWORD getModemStat();
  int clearDtr2SetRTS();
  FTDCB getFtDcb();
  int setFtDcb(FTDCB dcb);
  FTTIMEOUTS getFtTimeOut();
  // Sets the fixed time-outs (read total 100 ms, write total 200 ms, the rest 0) whatever
  // block is passed.
  int setFtTimeOut(FTTIMEOUTS timeouts);
  DWORD getComMask();
  int setComMask(DWORD mask);
};

class CSerialPortFtd6ReadWrite : public CSerialPortFtd2InfSet {
 public:
  ~CSerialPortFtd6ReadWrite() override = default;

  // Waits for a comm event, at most kEventWaitMs; returns 0.
  int waitComEvt();
  DWORD readFtCom(void* buffer, DWORD count, DWORD& bytesRead);
  // Writes, then exercises the line (modem status, RTS, state, time-outs, break, mask and
  // two event waits, each bounded); returns 0.
  int writFtCom(const void* buffer, DWORD count, DWORD& bytesWritten);
  int writeCmdUc1(UCHAR command);
  int writeWaitCmdUc1(UCHAR command, DWORD waitMs);
  DWORD readSyn(void* buffer, DWORD& position, DWORD capacity);
  DWORD readSynWait(void* buffer, DWORD& position, DWORD capacity, DWORD stepMs, DWORD timeoutMs);
  DWORD readWait(void* buffer, DWORD& position, DWORD capacity, DWORD stepMs, DWORD timeoutMs) {
    return readSynWait(buffer, position, capacity, stepMs, timeoutMs);
  }

 protected:
  // A transfer or event wait on the handle: overlapped when the handle was created so,
  // collecting a pending result within kEventWaitMs (the operation is cancelled after it).
  BOOL eventWait(DWORD& mask, bool overlapped);
};

class CSerialPortFtdqv : public CSerialPortFtd6ReadWrite {
 public:
  ~CSerialPortFtdqv() override = default;

  virtual int config4Qzfm();
  virtual int setConfig();
};
