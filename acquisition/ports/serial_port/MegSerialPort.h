// The first serial-port family: one COM port with its settings, buffers and texts. The record
// and the three lowest layers (defaults, profile, close, purges, breaks, error texts; the
// creation helpers; the open operations).
#pragma once

#include "acquisition/ports/serial_port/SerialSharedText.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "comm/Comm.h"

#include <atomic>
#include <functional>
#include <thread>

// Profile section and entry that name the port of the next object.
inline constexpr const char* kSerialPortProfileSection = "SERIAL_PORT_SET";
inline constexpr const char* kSerialPortProfileEntry = "PORT_PARAM";

class CMegSerialPort {
 public:
  CMegSerialPort();
  // Copies would share the port, its blocks and its threads: refused.
  CMegSerialPort(const CMegSerialPort&) = delete;
  CMegSerialPort& operator=(const CMegSerialPort&) = delete;
  ~CMegSerialPort();

  // --- the record ---
  DWORD m_dwDesiredAccess = GENERIC_READ | GENERIC_WRITE;
  int m_nIoMode = 0;  // 0 none, 1 read, 2 write, 3 both
  DWORD m_dwFlagsAttributes = FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL;
  int m_nSynchMode = 0;  // 1 synchronous, 2 overlapped
  DWORD m_dwPurgeDefault = PURGE_RXCLEAR | PURGE_TXCLEAR;
  DWORD m_dwPurgeLast = 0;
  int m_nSynchronous = 0;  // 1 opened for synchronous I/O
  HANDLE m_hCom = INVALID_HANDLE_VALUE;
  CString m_strPortName;
  DCB m_dcb{};
  COMMPROP m_commProp{};
  COMSTAT m_comStat{};
  COMMTIMEOUTS m_timeOuts{};
  DWORD m_dwParityCode = 0;
  std::atomic<DWORD> m_bReadBusy{0};
  std::atomic<DWORD> m_bReadStop{0};
  std::atomic<DWORD> m_bWriteBusy{0};
  std::atomic<DWORD> m_bWriteDone{0};
  DWORD m_dwEvtWaitTime = 100;
  std::atomic<DWORD> m_bEvtWaitPending{0};
  std::atomic<DWORD> m_bEvtMonitRunning{0};
  DWORD m_dwEvtMask = 0x1FF;
  std::atomic<DWORD> m_dwEvtReceived{0};
  DWORD m_dwCommErrors = 0;
  DWORD m_dwModemStatus = 0;
  BYTE m_rxBuf[4096]{};
  DWORD m_dwInQueSize = 8192;
  DWORD m_dwBytesRead = 0;
  DWORD m_dwBytesToRead = 0;
  DWORD m_dwOutQueSize = 1024;
  DWORD m_dwBytesWritten = 0;
  DWORD m_dwBytesToWrite = 0;
  DWORD m_dwReadWaitTime = 1000;
  DWORD m_dwWriteWaitTime = 100;
  // How long serialBreak holds the break (ms); the set-up dialog and the settings file set it.
  DWORD m_dwResetWaitTime = 10;
  CSerialSharedText m_strLogPending;  // drained by the set-up dialog
  CSerialSharedText m_strReceived;    // appended by the readers and the monitor
  CString m_strOutgoing;              // typed text the overlapped writer sends
  OVERLAPPED* m_pOlEvent = nullptr;
  OVERLAPPED* m_pOlWrite = nullptr;
  OVERLAPPED* m_pOlRead = nullptr;
  CString m_strLink;           // shown under "LinkDevice" by the port list
  DWORD m_dwSettingWord0 = 0;
  DWORD m_dwSettingWord = 2;   // kept in the settings file
  CString m_strProperties;     // the property report
  CSerialSharedText m_strLastError;
  DWORD m_dwListWord0 = 0;
  DWORD m_dwListRow = 0;       // the port list's row of this port
  // Message boxes a worker thread of this port did not show (the owner shows them).
  CSerialPostedMessages m_postedMessages;

  // --- defaults, close, purges, breaks ---
  int initSerialPort();
  int closeCom(int showError);
  int abortRead();
  int abortWrite();
  int clearBufRead();
  int clearBufWrite();
  int clearBuf();
  int purgeRead();
  int purgeWrite();
  int purgeAll();
  int purgeComDefORW();
  int flushSend();
  int flushSyn();
  int suspend();
  int resume();
  int serialBreak();
  int clearReadErr();
  DWORD getReadInQueSize();
  int accessFlag2ioMode();
  int attributeFlag2synchMode();
  // Releases the blocks named by nonzero arguments, first ending an operation still in flight
  // on them; their events are closed with them.
  int cleanOverlpEvtReadWrite(int event, int write, int read);

  // --- error texts ---
  CString GetErrorMessage(DWORD code);
  CString getLastErrorAsString(int unused = 0);
  CString getLastError();
  int getErrorMsg(const char16_t* what, int show);
  CString getErrorMsg4OpenPort(DWORD code, int useLast);

  // Shows a message box, or posts it to m_postedMessages when called on a worker thread of
  // this port (no window may be opened from there). A caption titles the box (empty: the
  // program's name); a posted message shows without it.
  void showMessage(const CString& text, const CString& caption = CString());

 protected:
  // Ends a pending operation on `block` (cancel, then its result) and frees the block and its
  // event; the pointer becomes null.
  void releaseBlock(OVERLAPPED*& block);
  // Purge with `flags`; on failure "Purge serial port read err:%d \n" shown when `show`.
  int purgeWith(DWORD flags, bool show);
  // Closes the port after its worker threads have stopped; the handle becomes
  // INVALID_HANDLE_VALUE.
  void dropHandle();
  // The worker thread of this port (the event monitor), whose messages are posted.
  std::atomic<std::thread::id> m_workerThread{};
  // Stops the worker threads that use the handle (set by the monitor layer while it lives);
  // called before the handle is closed.
  std::function<void()> m_stopWorkers;
};

class CMegSerialPort00New : public CMegSerialPort {
 public:
  CMegSerialPort00New() = default;
  virtual ~CMegSerialPort00New() = default;
  int buildCommDcb(int baud);
  int findOpenPorts(int open);
  // Gives the bridge chip under this port (and only it) the latency in ms: 0 when it holds it,
  // else ERROR_FILE_NOT_FOUND for a port without a device or the errno of the write (EINVAL for
  // a chip without a latency timer, EACCES without the right to set it).
  int setFtdiLatency2Registry(int latency);
  int transmitCommChar(char c);
};

class CMegSerialPort00open : public CMegSerialPort00New {
 public:
  CMegSerialPort00open() = default;
  ~CMegSerialPort00open() override = default;
  bool isOpen() const { return m_hCom != INVALID_HANDLE_VALUE && m_hCom != nullptr; }
  bool isOpenOlp() const;
  bool isOpenSyn() const;
  int openRW(CString name, int sync, int quiet);
  int openOlpRW(CString name, int unused = 0);
  int openSynRW(CString name, int quiet);
  int openSync();
  int openOlp();
  int open4settings();
  int breadDownCom();

 protected:
  // Closes a port still open before an open; false (after "Can't close opening port") when
  // that fails.
  bool closeBeforeOpen(bool showCloseError);
  HANDLE createPort(const CString& name, DWORD flags);
  // An open succeeded: the handle, read/write access, the flags used and the mode (1
  // synchronous, 2 overlapped). Returns 1.
  int setOpened(HANDLE h, DWORD flags, int synchMode);
  // An open failed: `text` shown when `show`, the handle closed. Returns 0.
  int openFailed(const CString& text, bool show);
  // "Open %s err: code:%d \n" with the name and the last error.
  CString openCodeText(const CString& name);
};
