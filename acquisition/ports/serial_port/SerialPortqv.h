// The second serial-port family's base: one COM port opened for overlapped I/O with the record
// every layer shares (settings, flags, counts, texts, OVERLAPPED blocks, byte stores), the
// query layer and the settings layer.
#pragma once

#include "afx/Object.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "comm/Comm.h"

#include <atomic>
#include <mutex>
#include <vector>

// An empty companion class of the family.
class CSerialPortDefineBasic {
 public:
  CSerialPortDefineBasic() {}
  ~CSerialPortDefineBasic() {}
};

// The receive store: a ring of 90000 bytes. Readers book room and put what they received;
// consumers take it out again, so the store never runs full while someone drains it. Not
// thread-safe by itself: one reader and one consumer use it under the record's lock.
class CSPReadDataSet : public CObject {
 public:
  static constexpr DWORD kCapacity = 90000;
  CSPReadDataSet();
  ~CSPReadDataSet() override = default;

  // 1 when `n` more bytes fit (n plus the fill count below the capacity), else message
  // "Read data set buff exhausted\n" and 0.
  int bookBuff(DWORD n);
  // Appends `n` bytes; 0 (nothing stored) when they do not fit.
  int putData(const BYTE* data, DWORD n);
  // Where the next received byte goes (the fill position) while the store is not full, else
  // message "Serial port read in buffer has full\n" and null. The room there runs to the
  // ring's end or to its oldest byte, whichever comes first (getRoomAtDataPt).
  BYTE* getDataPt();
  DWORD getRoomAtDataPt() const;
  // Moves up to `max` of the oldest bytes to `out`; the count moved.
  DWORD takeData(BYTE* out, DWORD max);
  DWORD getFillCount() const { return m_fill; }
  DWORD getCapacity() const { return m_capacity; }
  void clearData() { m_head = m_fill = 0; }

 private:
  std::vector<BYTE> m_buff;
  DWORD m_capacity = kCapacity;
  DWORD m_head = 0;
  DWORD m_fill = 0;
};

// The send store of the data-set writers: 999999 bytes, sent from its start.
class CSPWriteDataSet : public CObject {
 public:
  static constexpr DWORD kCapacity = 999999;
  CSPWriteDataSet();
  ~CSPWriteDataSet() override = default;
  BYTE* getData() { return m_buff.data(); }
  DWORD getCapacity() const { return m_capacity; }
  // Copies up to the capacity; the bytes stored.
  DWORD setData(const BYTE* data, DWORD n);

 private:
  std::vector<BYTE> m_buff;
  DWORD m_capacity = kCapacity;
};

class CSerialPortqv : public CObject {
 public:
  static constexpr int kPortNames = 9;
  static constexpr int kCharBuffSize = 3000;

  CSerialPortqv();
  ~CSerialPortqv() override;
  CSerialPortqv(const CSerialPortqv&) = delete;
  CSerialPortqv& operator=(const CSerialPortqv&) = delete;

  int initSerialPort();
  int openComORW(const CString& name);
  int openComDefORW();
  int openSelectCom(int index);
  int closeComDefORW();
  int closeComRead();
  int purgeComDefORW();
  int purgeComRead();
  int clearReadErr();
  DWORD getReadInQueSize();
  int serialBreak();
  int serialFlush();
  int setSerialPortHandle(HANDLE handle);
  BOOL isSerialPortOpening() const { return m_hCom.load() != INVALID_HANDLE_VALUE; }
  // The open port's handle for the objects that act on this port (read and write sets).
  HANDLE getComHandleForSet() const { return m_hCom.load(); }
  CString getLastError() const;

  // Texts the worker threads fill and the dialogs drain (each under the record's text lock).
  CString getReceivedText() const;
  CString takeReceivedText();
  void clearReceivedText();
  CString getEventText() const;
  CString takeEventText();
  CString getStatusText() const;
  void setStatusText(const CString& text);
  void setTextToWrite(const CString& text);
  CString getTextToWrite() const;

  // Ends a stoppable read from any thread; the request stays set until its owner resets it
  // (resetStopReading, or the next openComORW).
  int stopCurrentReading();
  void resetStopReading() { m_readStopRequest = 0; }
  BOOL isStopRequested() const { return m_readStopRequest.load() != 0; }

  int getDigitiserType() const { return m_digiTrackType; }
  void setDigitiserType(int type) { m_digiTrackType = type; }
  DWORD getBreakDuration() const { return m_breakDuration; }
  void setBreakDuration(DWORD ms) { m_breakDuration = ms; }
  CSPReadDataSet& getReadDataSet() { return m_readDataSet; }
  // Moves up to `max` received bytes out of the read data set (under the record's lock).
  DWORD takeReadData(BYTE* out, DWORD max);

  // The monitor and helper threads' output (also used by the objects acting on a port).
  void appendReceivedText(const CString& text);
  void appendEventText(const CString& text);
  DWORD getReceivedEvents() const { return m_receivedEvts.load(); }
  void setReceivedEvents(DWORD events) { m_receivedEvts = events; }

 protected:
  void setLastErr(const CString& text);
  // Empties the event text when it is longer than `maxLen` characters.
  void limitEventText(int maxLen);
  // Shows `text` in a message box and keeps it as the last error text.
  void showErr(const CString& text);

  // The record (shared by every layer).
  std::atomic<HANDLE> m_hCom{INVALID_HANDLE_VALUE};
  DCB m_dcb{};
  COMSTAT m_comStat{};
  COMMPROP m_commProp{};
  COMMTIMEOUTS m_commTimeOuts{};
  DWORD m_hardwareHandshaking = 0;
  std::atomic<DWORD> m_readBusy{0};
  std::atomic<DWORD> m_readStopRequest{0};
  std::atomic<DWORD> m_writeBusy{0};
  std::atomic<DWORD> m_writeDone{0};
  int m_digiTrackType = 0;
  DWORD m_evtWaitSlice = 100;
  std::atomic<DWORD> m_evtWaitBusy{0};
  std::atomic<DWORD> m_evtMonitorRunning{0};
  DWORD m_evtMask = 0x1FF;
  std::atomic<DWORD> m_receivedEvts{0};
  DWORD m_commErrors = 0;
  DWORD m_modemStat = 0;
  DWORD m_inQueueSize = 2048;
  std::atomic<DWORD> m_bytesRead{0};
  std::atomic<DWORD> m_bytesToRead{0};
  DWORD m_readWaitSlice = 100;
  DWORD m_outQueueSize = 2048;
  std::atomic<DWORD> m_bytesWritten{0};
  std::atomic<DWORD> m_bytesToWrite{0};
  DWORD m_writeWaitSlice = 100;
  DWORD m_breakDuration = 100;
  char16_t m_charBuff[kCharBuffSize] = {};
  DWORD m_charReadIndex = 0;
  DWORD m_charsLeft = 0;
  CString m_portNames[kPortNames];
  CString m_currentPortName;
  OVERLAPPED m_olEvtWait{};
  OVERLAPPED m_olWrite{};
  OVERLAPPED m_olRead{};
  CSPReadDataSet m_readDataSet;
  // Guards the texts below and the read data set between worker threads and the caller.
  mutable std::mutex m_textMutex;

 private:
  CString m_statusText;
  CString m_lastErr;
  CString m_evtText;
  CString m_receivedText;
  CString m_textToWrite;
};

class CSerialPortqv1Info : public CSerialPortqv {
 public:
  CString getComPortName() const { return m_currentPortName; }
  CString getSelectPortName(int index) const;
  int getCurrentSPNameID() const;
  int getComStat(COMSTAT* out, DWORD* errors);
  int getComTimeOut(COMMTIMEOUTS* out);
  int getCommProperties(COMMPROP* out);
  int getDCB(DCB* out);
  int getEvtMask(DWORD* out);
  int getModemStat(DWORD* out);
  int getErrorStatus();
  int getSPbuff(DWORD& inQueue, DWORD& outQueue);
  int getCurrentAllSpInfo();
  int traceComErr();
  int traceComStat();
  int traceComEvtMask();
  int traceDCB();
  int traceModemStat();
  int traceComEvtWait() { return 1; }
  int traceCurrentAllSPInfo();

  // The stored settings (read by the dialogs).
  const DCB& storedDCB() const { return m_dcb; }
  const COMMTIMEOUTS& storedTimeOuts() const { return m_commTimeOuts; }
  DWORD storedEvtMask() const { return m_evtMask; }
  DWORD storedInQueueSize() const { return m_inQueueSize; }
  DWORD storedOutQueueSize() const { return m_outQueueSize; }
  DWORD getHardwareHandshaking() const { return m_hardwareHandshaking; }
};

class CSerialPortqv2Set : public CSerialPortqv1Info {
 public:
  int setComParmDefault();
  int setDCB(DCB* dcb);
  int setSPBuff(DWORD inQueue, DWORD outQueue);
  int setSPComTimeOuts(COMMTIMEOUTS* t);
  int setSPEvtMask(DWORD mask);
  int setEvtMaskDefault();
  int setHardwareHandshaking(bool on);
};

// The communications-properties dialog that getCommProperties shows without an output; the
// dialog library installs it (the default shows nothing and answers IDCANCEL).
using SerialPropertiesDialogOpener = INT_PTR (*)(const COMMPROP& props);
void setSerialPropertiesDialogOpener(SerialPropertiesDialogOpener opener);
