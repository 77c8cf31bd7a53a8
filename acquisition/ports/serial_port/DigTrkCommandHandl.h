// The digitiser command handler: one object through which the digitiser acquisition drives a
// Polhemus or NDI tracker over a COM port, dispatching on the digitiser type of its port; the
// NDI command set is a placeholder beside the CRC-16 of its protocol and its reply-field
// conversions.
#pragma once

#include "afx/Object.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class CLxyzRxyz;
class CPhRxxFloatSet;
class CSerialPortqvx;
class CDlgDigitrackSettings;

// CRC-16/ARC (polynomial 0x8005 reflected, 0xA001; initial value 0).
WORD crc16ArcUpdate(WORD crc, BYTE byte);
WORD crc16Arc(const BYTE* data, size_t length);

// Conversions of NDI reply fields.
// The bit pattern a field holds until it parses.
inline constexpr uint32_t kNdiInvalidFloatBits = 0xEEEEEEEEu;
// A signed decimal field of `length` characters ("+" or "-", then digits, at most 9 characters)
// divided by `divisor`. `out` holds the invalid marker unless the field parses; false when it
// does not.
bool ndiSignedFieldToFloat(const char* field, int length, float divisor, float& out);
// `length` hexadecimal digits (either case) as an unsigned number; 0 for any other character.
uint32_t ndiHexToUnsigned(const char* text, int length);
// Little-endian values at `data`.
uint8_t ndiUnpackU8(const BYTE* data);
uint16_t ndiUnpackU16(const BYTE* data);
uint32_t ndiUnpackU32(const BYTE* data);
float ndiUnpackFloat(const BYTE* data);

// State of the handler.
class CDigTrkCommandHandl : public CObject {
 public:
  CDigTrkCommandHandl();
  ~CDigTrkCommandHandl() override;
  CDigTrkCommandHandl(const CDigTrkCommandHandl&) = delete;
  CDigTrkCommandHandl& operator=(const CDigTrkCommandHandl&) = delete;

  // NDI system information (read by the settings window after getSystemInfo).
  int m_systemType = 0;
  char m_versionText[1052] = {};
  // Port counts of system types 3 and 5.
  int m_activePorts = 0;
  int m_wirelessPorts = 0;
  int m_activeWirelessPorts = 0;
  int m_tipDetectionPorts = 0;
  // Port counts of the other system types.
  int m_otherActivePorts = 0;
  int m_otherWirelessPorts = 0;
  int m_otherActiveWirelessPorts = 0;

  // Owned; null until first needed.
  CSerialPortqvx* m_serialPort = nullptr;
  // One mark per port index 0 ... 9.
  BYTE m_portOpen[10] = {};
  int m_currentPortIndex = -1;
  BYTE m_option = 0;
  // "TX Mode (ASCII return for allocated port handles)" (0) or BX mode (1).
  int m_txMode = 0;
  int m_tracking = 0;
  int m_reportOutOfVolume = 0;
  int m_startCounter = 0;
  int m_systemInitialised = 0;
  int m_portsActivated = 0;

  // How long a close waits for a reader to leave (ms).
  static constexpr DWORD kReaderLeaveLimitMs = 2000;

 protected:
  // Requests the stop of a read in progress on the port and waits for its thread to leave the
  // read; true when no reader is inside. Every close and reopen of the port goes through it.
  bool stopAndJoinReader();
  // Marks a reader inside a read of the port while it lives.
  class ReaderInside {
   public:
    explicit ReaderInside(CDigTrkCommandHandl& h);
    ~ReaderInside();
    ReaderInside(const ReaderInside&) = delete;
    ReaderInside& operator=(const ReaderInside&) = delete;

   private:
    CDigTrkCommandHandl& m_h;
  };

 private:
  std::mutex m_readerMutex;
  std::condition_variable m_readerLeft;
  int m_readersInside = 0;
};

// The NDI command set.
class CDigTrkCommandHandl1NDI : public CDigTrkCommandHandl {
 public:
  // Port index 0 ... 9 (COM1 ... COM10) at 9600 8N1 without handshaking.
  int openComPort(int index);
  int closeComPorts();
  // Baud index 0 ... 5 (9600 ... 115200) or a rate; data bits index 0 (8) or 1 (7); parity 0
  // none, 1 odd, 2 even; stop bits 0 one, 1 two.
  int setCompCommParms(int baudIndex, int dataBits, int parity, int stopBits, int hardware);
  // Over `length` 16-bit characters, each contributing its low byte.
  WORD calcCRCByLen(const char16_t* data, int length);
  int initCrcTable();
  WORD systemGetCRC(const char* data, int length);
  WORD calcCrc16(WORD crc, BYTE byte);

  // Placeholders of the command set: no NDI command is sent.
  int addCRToCommand();
  int buildCommand();
  int initializeAllPorts();
  int initializeHandle();
  int loadVirtualSROM();
  int nEnableOnePorts();
  // Reading operations: nothing is read, so they report failure.
  int checkResponse();
  int getBXTransforms();
  int getPortInformation();
  int getResponse();
  int getSystemInfo();
  int getTXTransforms();
  int beepSystem();
  int disablePort();
  int enableAllPorts();
  int errorMessage();
  int freePortHandles();
  int getBinaryResponse();
  int hardWareReset();
  int initializeSystem();
  int loadTTCFG();
  int logToFile();
  int sendMessage();
  int setFiringRate();
  int setSystemComParms();
  int startTracking();
  int stopTracking();
  int systemCheckCRC();
  int verifyResponse();
  int activateAllPorts();
};

// NDI system steps.
class CDigTrkCommandHandl1NDI01 : public CDigTrkCommandHandl1NDI {
 public:
  int initializeNDISystem();
  int activeNDIPorts();
  // No NDI reading exists: 0, the point untouched.
  int readNDI2Rx(CLxyzRxyz& point, CPhRxxFloatSet& stations);
  int resetNDIsystem();
};

// Polhemus steps.
class CDigTrkCommandHandl2Polhemus : public CDigTrkCommandHandl1NDI01 {
 public:
  // One reading of up to 100 bytes: -1 on a read error, 0 for fewer than 48 bytes, a stop or a
  // reading that does not parse, 1 with the point and stations filled.
  int readPohemusTrackerPosition(CLxyzRxyz& point, CPhRxxFloatSet& stations);
  int _b01interpretPolhemusData(const CString& text, CLxyzRxyz& point, CPhRxxFloatSet& stations);
  // 0 with a message when the text holds a D, E or F outside the station markers.
  int checkPolhemusRawASIIData(const CString& text);
  // Stops, wakes and waits for a blocked reader before closing (0 without closing when the
  // reader does not leave within the limit).
  int resetPolhemusSystem();
};

// Dispatch on the port's digitiser type (0 Polhemus, 3 to 5 NDI); owns the port and the
// settings window.
class CDigTrkCommandHandlqv : public CDigTrkCommandHandl2Polhemus {
 public:
  CDigTrkCommandHandlqv();
  ~CDigTrkCommandHandlqv() override;

  int initDigiTracker();
  int setupDigiTracker();
  int setupSerialPort();
  int digiTrackStart();
  int digiTrackStop();
  int isReady4Read();
  // Blocks until a reading arrives or digiTrackStop / portCloseClean from another thread.
  int readDigiTrackData(CLxyzRxyz& point, CPhRxxFloatSet& stations);
  int resetDigitTrackSystem();
  // Stops a blocked reader, wakes it, waits for it to leave and only then closes the port; 0
  // without closing when the reader does not leave within the close limit.
  int portCloseClean();
  CSerialPortqvx* getSerialPortqvx() { return m_serialPort; }
  CDlgDigitrackSettings* getSettingsWindow() { return m_settingsWindow; }

  // The settings window comes from the dialog layer, which installs these: `show` creates the
  // window into `window` when it is null (leaving it null when creation fails), attaches the
  // handler, shows it and loads the handler's settings into it; `destroy` deletes it. Without
  // them no window is made.
  struct SettingsWindowHooks {
    std::function<void(CDigTrkCommandHandlqv& handler, CDlgDigitrackSettings*& window)> show;
    std::function<void(CDlgDigitrackSettings* window)> destroy;
  };
  static void setSettingsWindowHooks(SettingsWindowHooks hooks);

 private:
  int setSerialPortqvx(CSerialPortqvx* port);
  // Creates the port object when there is none; `loadSettings` also loads the saved settings.
  CSerialPortqvx* ensurePort(bool loadSettings);
  int wrongSystem(int result);

  CDlgDigitrackSettings* m_settingsWindow = nullptr;
};
