// The digitiser branch of the second port family: NDI port parameters (CSerialPortqv7ReadNDI),
// Polhemus readings (CSerialPortqv7ReadOLPolhemus), the digitiser port settings file
// (CSerialPortqv9File) and the complete class with its set-up dialog (CSerialPortqvx).
#pragma once

#include "SerialPortqv3Read.h"

#include <functional>
#include <string>

class CArchive;
class CLxyzRxyz;
class CPhRxxFloatSet;

class CSerialPortqv7ReadNDI : public CSerialPortqv6ReadOL {
 public:
  CSerialPortqv7ReadNDI();
  ~CSerialPortqv7ReadNDI() override;

  // The NDI defaults; an open port is closed first, so its handle is not lost.
  int initNdiParamDefault();
  // Line format 0 ... 11 into the stored block (see applyNdiFormat); another index shows
  // "Invalid COM Port Settings. Please change your settings." and leaves the block.
  int setNdiFormat(int index);
  // Opens COM<index + 1> (index 0 ... 8; another index keeps the current name) and applies
  // rate, format, handshaking and the stored time-outs; queues 3000/200; purged.
  int openSerialPort4NDI(int index, DWORD baud, int format, bool handshake, DWORD breakMs);
  // The same on the open port without opening, queue sizes or purge.
  int setPort4NDI(DWORD baud, int format, bool handshake, DWORD breakMs);

 protected:
  int applyNdiLine(DWORD baud, int format, bool handshake);
};

class CSerialPortqv7ReadOLPolhemus : public CSerialPortqv7ReadNDI {
 public:
  // Bytes of one reading that must have come before it is parsed.
  static constexpr int kMinReadingBytes = 48;
  static constexpr DWORD kReadingBytes = 100;

  int initializePolhemus();
  int initReadOLPh();
  int setTimeOutForPHt(DWORD ms);
  int initReadOLB();
  // Up to `count` bytes of one reading into `text` (one character per byte): the byte count, 0
  // when refused (reading, closed, a stop pending) or stopped, -1 when a failed read could be
  // neither cleared nor purged.
  int readPolhemusData2Rx(CString& text, DWORD& received, DWORD count);
  // -1 passed on from the read; 0 for fewer than 48 bytes or a reading that does not parse.
  int readPohemusTrackerPosition(CLxyzRxyz& point, CPhRxxFloatSet& stations);

 protected:
  // Exactly 48 bytes into `text` (16 ms wait slices until they came or a stop): the count, 0
  // when refused or stopped.
  int readSPolRx48(CString& text);
  // The bytes queued at the port, at most `max`, into `buffer`: the count, 0 when refused.
  int readSerialPortA(BYTE* buffer, DWORD max);
  // Waits for received characters while the port is open; a failed wait closes the port (0).
  // Ends with 1 when a stop is requested.
  int readSP_PhLoop();

 private:
  // One read of `n` bytes on the read block with the read pattern of this layer (open check,
  // busy flag, 16 ms slices, clear and purge after a failure, read event closed at the end);
  // the bytes are in m_readBuff.
  int readBlockOf(DWORD n);
  // Takes one reading ("01" line through the end of the following "02" line) off the front of
  // m_pending into `text`; false when none is complete yet.
  bool takePendingReading(CString& text);

  // Bytes read after the last complete reading, used first by the next read (bounded).
  std::string m_pending;
};

class CSerialPortqv9File : public CSerialPortqv7ReadOLPolhemus {
 public:
  // Tag "SERIALPORTPARAM", version 20050808 and the record; loading a wrong tag or version shows
  // "SerialPortqv9File error!" and gives 0, a truncated record gives 0; either leaves the object
  // as it was. Nothing is applied to the device.
  int serialize(CArchive& ar);
  // The settings file: 0 silently when it is missing or cannot be read.
  int openDigiTrackSetting();
  // Written beside the target and renamed over it; 0 when that fails.
  int saveDigiTrackSetting();
  // "<folder>/DigiTrackSerialportqvP.ini"; the folder is the program's settings folder unless
  // one was set (tests).
  static CString digiTrackSettingPath();
  static void setDigiTrackSettingFolder(const CString& folder);

 protected:
  void serialize20050808(CArchive& ar);
};

class CSerialPortqvx : public CSerialPortqv9File {
 public:
  CSerialPortqvx();
  ~CSerialPortqvx() override;

  int showSerialPortSetDlg();
  int initDigiTracker();

  // The set-up dialog comes from the dialog layer, which installs it; without it nothing is
  // shown and the opener gives 0. Returns the dialog's end code.
  using SetupDialogOpener = std::function<INT_PTR(CSerialPortqvx& port)>;
  static void setSetupDialogOpener(SetupDialogOpener opener);

  DWORD m_unused = 0;
};
