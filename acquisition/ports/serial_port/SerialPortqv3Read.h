// Overlapped reading, writing and the port-event monitor of the second serial-port family:
// CSerialPortqv3Read, CSerialPortqv4Write, CSerialPortqv5PortEvents (a monitor thread) and
// CSerialPortqv6ReadOL (timed reads that another thread can stop).
#pragma once

#include "SerialPortqv.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class CSerialPortqv3Read : public CSerialPortqv2Set {
 public:
  static constexpr DWORD kGetCharsWaitMs = 1000;
  CSerialPortqv3Read();
  ~CSerialPortqv3Read() override;

  int readEventHandleOpen();
  int readEventHandleClose();
  // Waits in slices of `ms` for the read on the read block; ends with 0 on a stop request, a
  // closed port or after `limitMs` (INFINITE: no limit besides those). A read that did not
  // complete is cancelled before it returns, so the block and buffer are free again.
  int readWait2end(DWORD ms, DWORD limitMs = INFINITE);
  // Reads what is queued into the received text (the monitor's thread does so on each event);
  // refused with "The port is reading, please stop first!" while another read holds the block.
  int readPort2string();
  int readPort2File();
  int getChars(char16_t* buffer, int max);
  int charsAvailable();
  int getChar();

 protected:
  // Cancels the read in flight on the read block and waits for it to end.
  void cancelPendingRead();
  // Waits on `ev` in slices of `sliceMs` until it is signalled (WAIT_OBJECT_0), or the port
  // closed, a stop was requested (when `honourStop`) or `limitMs` passed (WAIT_TIMEOUT).
  DWORD waitEventSliced(HANDLE ev, DWORD sliceMs, DWORD limitMs, bool honourStop) const;
  // Resets the block's event, or gives the block a new one (the texts of a failure are shown
  // and kept).
  int openBlockEvent(OVERLAPPED& ov, const char* resetErr, const char* createErr);
  // Shows `busyText` while `busy` is set, or "Please open port first" on a closed port; true
  // when the operation is refused.
  bool refusedWhileBusyOrClosed(const std::atomic<DWORD>& busy, const char* busyText);
  // Ends the block's operation and closes its event.
  int closeBlockEvent(OVERLAPPED& ov);
  // waitEventSliced on the block's event, then its result without waiting: WAIT_OBJECT_0 with
  // the count, WAIT_FAILED when the operation failed, WAIT_TIMEOUT when it did not end.
  DWORD waitBlock(OVERLAPPED& ov, DWORD ms, DWORD limitMs, bool honourStop, DWORD& n);
  // The read's own buffer (the block may complete into it after the caller returned).
  std::vector<BYTE> m_readBuff;
  // The read block (m_olRead with m_readBuff) serves one read at a time: the monitor thread's
  // reads and the owner's timed reads each claim it in one step (the busy flag 0 -> 1) before
  // they touch it, and give it back when they are done. True when this call claimed it.
  bool claimReadBlock();
  // readWait2end without the busy flag: for a read whose caller holds the claim.
  int waitClaimedRead(DWORD ms, DWORD limitMs);
  // readPort2string's read of what is queued, with the claim held.
  int readQueuedClaimed();
};

class CSerialPortqv4Write : public CSerialPortqv3Read {
 public:
  CSerialPortqv4Write();
  ~CSerialPortqv4Write() override;

  int writeString2Port();
  int writeFile();
  int putChars(const char16_t* buffer, int count);
  int putChar(char16_t c);

 protected:
  int writeEventHandleOpen();
  int writeEventHandleClose();
  int writeWait2end(DWORD ms, DWORD limitMs = INFINITE);
  // How long `bytes` may take on the line at the stored baud rate, with slack (ms).
  DWORD writeLimitMs(DWORD bytes) const;
  void cancelPendingWrite();
  std::vector<BYTE> m_writeBuff;
};

class CSerialPortqv5PortEvents : public CSerialPortqv4Write {
 public:
  CSerialPortqv5PortEvents();
  // Stops the monitor, wakes it, joins it; then the base closes the port.
  ~CSerialPortqv5PortEvents() override;

  int monitPortEvtBegin();
  // Switches the monitor off and wakes its wait; the thread leaves within one wait slice.
  int monitPortEvtEnd();
  // Waits for the monitor thread to have left (after monitPortEvtEnd); 1 when it has.
  int monitPortEvtJoin();
  BOOL isMonitorRunning() const { return m_evtMonitorRunning.load() != 0; }
  int checkPortEvt();

 protected:
  int waitCommEvtX(DWORD* events);
  int waitCommEvtHandleSignal(DWORD ms);
  // Switches the monitor off, wakes and joins it (idempotent). A derived destructor that tears
  // down state the monitor uses (the read block, texts) calls it first.
  void stopMonitorThread();

 private:
  void monitorLoop();
  // Sleeps one event slice unless the monitor is switched off first.
  void idleSlice();
  std::thread m_monitor;
  std::mutex m_monitorMutex;
  std::condition_variable m_monitorCv;
  DWORD m_evtWaitResult = 0;
};

class CSerialPortqv6ReadOL : public CSerialPortqv5PortEvents {
 public:
  CSerialPortqv6ReadOL();
  ~CSerialPortqv6ReadOL() override;

  int readSerialPortDefault();
  int waitReadOLTimedR();
  int getReadOLTimedR();
  int getReadOLInfo();
  int getReadOLInfo2End();
  int getReadOL2EndR();
  int waitReadOL2EndR(DWORD limitMs = INFINITE);
  // Waits on the read block, which it claims like a read: 0 at once while a read holds it.
  int waitComCharOL(DWORD limitMs = INFINITE);

 protected:
  // Waits in slices of `ms` for the read on the read block; 1 with the count, or 0 (cleared
  // error, purged receive side, count 0) on a stop request, a closed port or a failed read.
  int waitReadOLTimedR(DWORD ms, DWORD& count);
  int checkReadLoop();

 private:
  // Ends the current timed read: cancels it, clears the error, purges the receive side.
  void endStoppedRead();
  // The result of the read in flight: when it completed (or, with `clearedCounts`, when its
  // error could be cleared) the count is kept, the block released and the result true.
  bool finishRead(bool clearedCounts);
  DWORD m_rxWaitEvents = 0;
};
