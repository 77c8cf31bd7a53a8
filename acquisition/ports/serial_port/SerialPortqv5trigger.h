// The serial trigger branch of the second port family: a trigger code sent as one byte, as
// decimal text or as a DTR/RTS pulse of a set width (CSerialPortqv5trigger), its settings record
// in an archive (CSerialPortqv6TrigFile) and the choice of method with the diagnosis dialog and
// a self-test (CSerialPortqv6trigx).
#pragma once

#include "SerialPortqv3Read.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class CArchive;

class CSerialPortqv5trigger : public CSerialPortqv5PortEvents {
 public:
  static constexpr DWORD kDefaultPulseWidthMs = 5;
  static constexpr DWORD kMaxPulseWidthMs = 1000;

  CSerialPortqv5trigger();
  ~CSerialPortqv5trigger() override;

  // One byte, the low eight bits of `value`; refused (0) while a byte trigger is pending.
  int writeTriggerNumber(int value);
  // One byte per character (its low eight bits), no terminator.
  int sendString2SP(const CString& text);
  // 0: the text "0"; 1: a DTR pulse; 2: an RTS pulse (line low, high for the pulse width, low);
  // other values: their decimal text. 1 only when every line call or the write succeeded.
  int sendPulse2SP(int value);
  int waitTrig2SendEnd();
  int setTrigSendTime(DWORD ms);
  DWORD getTrigSendTime() const { return m_trigSendTime; }
  CString getLastDDQVInfo() const { return getLastError(); }
  // How long a DTR/RTS pulse holds the line high (1 ... 1000 ms; other values are refused).
  int setPulseWidth(DWORD ms);
  DWORD getPulseWidth() const { return m_pulseWidthMs; }
  int openTrigSerialPortStd();
  int initTrigSerialStdSend();
  int initTrigSerialStdReceive();
  int initTriggeringDBC();
  int sendByte2SPPin(int value);
  int testTrig2Pin();

  DWORD m_triggerValue = 1;
  WORD m_portAddress = 0x3F8;
  DWORD m_trigSendTime = 10;
  std::atomic<DWORD> m_trigBusy{0};

 protected:
  int initTrigEvt();
  // Ends the write in flight on the write block: clears the line error, purges and cancels the
  // transmit side and waits for the block to be free again.
  void abortTriggerWrite();
  // Writes `bytes` on the write block; `sendTimeMs` as the send time when it is pending.
  int writeTriggerBytes(const std::string& bytes, DWORD sendTimeMs);
  // Closes the write event; 0 (with its text) when that fails.
  int closeTrigEvt();
  // A line pulse: `low` (only on success) `high`, hold, `low`.
  int pulseLine(DWORD low, DWORD high);

  DWORD m_pulseWidthMs = kDefaultPulseWidthMs;
  // The bytes of the write in flight (the block completes from them after the call returned).
  std::vector<BYTE> m_trigBuff;
};

class CSerialPortqv6TrigFile : public CSerialPortqv5trigger {
 public:
  // Tag "SERIALPORTPARAM", version 20140821 and the record. Loading a wrong tag or version
  // shows "CSerialPortqv6TrigFile error!" and gives 0; a truncated record gives 0 with the
  // object unchanged. Loading applies nothing to the device.
  int serializeTrig(CArchive& ar);

 protected:
  void serializeTrig20140821(CArchive& ar);
};

class CSerialPortqv6trigx : public CSerialPortqv6TrigFile {
 public:
  // Triggering methods (captions of the diagnosis dialog).
  enum : int { kMethodPin = 0, kMethodPulse = 1, kMethodSerialData = 2, kMethodNumber = 3 };

  CSerialPortqv6trigx();
  ~CSerialPortqv6trigx() override;

  int sendTrig2SPP(int value);
  int showSpTrigDiag();
  int openTrigSerialPortPro();
  int testTrig2Pin();
  static constexpr DWORD kDefaultReadTriggerMs = 1000;
  // The 4-byte little-endian integer the other system sends (assembled from the bytes that came
  // within `timeoutMs`; 0 or less means 1000 ms): -1 closed or when the read cannot start, 0
  // while another read runs or when nothing arrived.
  int readTriggerNumber(int timeoutMs);
  int getTriggerNumber(int ignored);
  int getTriggerNumberX(int ignored);
  // `count` pulses (sendPulse2SP) of first, first + step, ...; `afterSend` (may be empty) runs
  // after each send, then the series waits on the afx clock until `intervalMs` have passed since
  // that send. A failed send does not end the series. The number of pulses sent.
  int sendPulseSeries(int first, int step, int count, DWORD intervalMs,
                      const std::function<void(int index, int value)>& afterSend);

  int getTrigMethod() const { return m_trigMethod; }
  void setTrigMethod(int method) { m_trigMethod = method; }

  // The dialogs come from the dialog layer, which installs these; without them the openers show
  // nothing and give 0. The diagnosis opener edits address, trigger value and method in place
  // and returns the dialog's end code.
  struct DialogHooks {
    std::function<INT_PTR(CSerialPortqv6trigx& port, WORD& address, DWORD& trigger, int& method)> triggerDiagnosis;
    std::function<INT_PTR(CSerialPortqv6trigx& port)> portSetup;
  };
  static void setDialogHooks(DialogHooks hooks);

  int m_trigMethod = kMethodSerialData;

 protected:
  // Reads up to `n` bytes on the read block into the read buffer, waiting in `sliceMs` slices
  // up to `limitMs`; the bytes that came (a failed read clears the error and purges the receive
  // side), -1 when the read cannot start.
  int readOnReadBlock(DWORD n, DWORD sliceMs, DWORD limitMs);
  std::vector<BYTE> m_trigReadBuff;
};
