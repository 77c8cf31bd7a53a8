// Base chain of the parallel-port trigger drivers (CTrigParalPort <- CTrigParalPort01Settings <-
// CTrigParalPort02Basic), the port settings record CParallelPortSettingsqv, and the shared
// settings body every driver archive carries.
#pragma once

#include "afx/Archive.h"
#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class CDialog;
namespace parport {
class PortFile;
}

// One known parallel port: type, ECP mode, base address, name and device path.
class CParallelPortSettingsqv {
 public:
  CParallelPortSettingsqv();
  ~CParallelPortSettingsqv();
  CParallelPortSettingsqv(const CParallelPortSettingsqv& o);
  CParallelPortSettingsqv& operator=(const CParallelPortSettingsqv& o);

  // Block "PARAL_PORT_SETTINGS" (version 20141114). Loading a wrong tag or version shows
  // "CParallelPortSettingsqv:: wrong file format!"; a failed or cut load gives 0 and leaves the
  // record unchanged.
  int serialize(CArchive& ar);

  int m_nType;  // -1 not found, 0 SPP, 1 PS/2, 2 EPP, 3 ECP
  int m_nEcpMode;  // ECP mode code, -1 when not an ECP port
  WORD m_wBaseAddress;
  CString m_sName;
  CString m_sPath;
};

// ECP mode code from the mode field (bits 7-5) of an extended control register value.
int ecpModeFromEcr(BYTE ecr);

// Stand-in for the OVERLAPPED record the archives carry (written and read, used by nothing).
struct ParPortOverlapped {
  ULONGLONG Internal = 0;
  ULONGLONG InternalHigh = 0;
  DWORD Offset = 0;
  DWORD OffsetHigh = 0;
};

class CTrigParalPort {
 public:
  // Device-file access and flags as the archives store them.
  static constexpr DWORD kGenericRead = 0x80000000u;
  static constexpr DWORD kGenericWrite = 0x40000000u;
  static constexpr DWORD kFileFlagOverlapped = 0x40000000u;
  static constexpr DWORD kFileAttributeNormal = 0x80u;
  // Message the debug channel posts to the open setup dialog.
  static constexpr UINT kDebugMessage = 0x8000 + 9;  // WM_APP + 9

  CTrigParalPort();
  // Virtual, so that an owner holding a driver through its base deletes it whole.
  virtual ~CTrigParalPort();
  CTrigParalPort(const CTrigParalPort&) = delete;
  CTrigParalPort& operator=(const CTrigParalPort&) = delete;

  virtual int isPortOpen() = 0;
  virtual int isDriverLoaded() = 0;

  int resetPortNameAddress();
  int cleanParPortStd();
  WORD getParallelPortAddress() const { return m_wPortAddress; }
  WORD setParallelPortAddress(WORD a);
  CString getParallelPortName();
  WORD getPortAddrs4id(int id) const;
  CString getPortName4id(int id) const;
  CString getPortPath4id(int id) const;
  DWORD setParallelPort4id(int id);
  int setNewPPort(int id, WORD address, CString path);
  int getCurrentPPNameID();
  int getPortCount() const { return static_cast<int>(m_portSets.size()); }
  // Record `id` of the table (null when out of range or a missing slot).
  const CParallelPortSettingsqv* getPortSet(int id) const;
  WORD setTrigSize(WORD n);
  int checkTrigRange(int& v, int force);
  int setTrigValue2PinMode(int m);
  int getTrigValue2PinMode() const { return m_nTrigValue2PinMode; }
  int hasTPDcontrol() const;

  static int setDlg4Debug(CDialog* d);
  static CString getDebugInfo();
  // The oldest debug line posted to the dialog and not yet taken (one per kDebugMessage, in
  // order); empty when none. The dialog's handler calls it for each message it receives.
  static CString takeDebugInfo();
  // Sets the debug text and posts a copy to the open setup dialog (nothing when none is set;
  // with visibleOnly, only while its window is visible). Never waits for the dialog's thread.
  static void postDebugLine(const CString& text, bool visibleOnly = false);
  // Whether postDebugLine would post a line now: callers skip building the text when not, so
  // that a trigger sent with no setup dialog open formats nothing.
  static bool debugLineWanted(bool visibleOnly = false);

  int m_nPinTableReady;
  BYTE m_byCarried1;  // stored in the archives only
  int m_nDriverLoaded;
  BYTE m_bPortOpen;
  CString m_sStatus;
  BYTE m_bTrigSent;
  BYTE m_bTrigReset;
  int m_nTpdMode;   // 0 "Wait", 1 "Count"
  DWORD m_nTpdTime;  // pulse width in ms for "Wait"
  int m_nTpdCount;
  int m_nTrigValue2PinMode;  // 0 value ("Raw"), 1 pin ("Pin")
  DWORD m_dwCarried;  // stored in the archives only
  std::vector<std::unique_ptr<CParallelPortSettingsqv>> m_portSets;  // owned; a slot may be null
  int m_nCurPort;
  WORD m_wPortAddress;
  WORD m_wByteAddress;
  CString m_sPortPath;
  BYTE m_byTrigSize;
  BYTE m_byCarried2;  // stored in the archives only
  int m_nPin;
  DWORD m_dwPinTrig[8];
  WORD m_wPinTrig[8];
  int m_nTestTrig;
  WORD m_wLastTrig;
  int m_nTrigRangeLimit;
  int m_nByteAccess;
  int m_n64BitDll;
  CString m_sPortList;
  std::unique_ptr<parport::PortFile> m_hPortFile;  // open device of the current path, or none
  DWORD m_dwFileFlags;
  DWORD m_dwFileAccess;
  ParPortOverlapped m_ovPortFile;

  static CArray<CParallelPortSettingsqv, const CParallelPortSettingsqv&> s_foundPortSets;
  static CDialog* s_pDlgParPortSet;
  static CString s_sParPortDegubInfo;
};

class CTrigParalPort01Settings : public CTrigParalPort {
 public:
  CTrigParalPort01Settings();
  ~CTrigParalPort01Settings();

  // Opens the device of m_sPortPath: a detected parallel port (ppdev) or a detected printer
  // node; any other path is refused. Failure: "Couldn't open handle to parallel port", 0.
  int openParPortFile();
  int closeParPortFile();
  int setParPortOverlapped(int on);
  int isParPortOverlapped() const;
  int setParPortRead(int on);
  int isParPortRead() const;
  // Listing of the machine's ports (detected parports and printer nodes).
  CString getSpoolerPorts();
  // One line per LPT1..LPT8: whether its detected device can be opened and claimed.
  CString probeLptPorts();

  // Pulse through `write` (one data-byte write, 1/0): 0 when leadZero, v, then with trailZero
  // a hold of holdUs from the write of v (absolute deadline on afx::clock()) and 0. m_bTrigSent
  // follows each write; returns the last write's result (0 at the first failing write, which
  // ends the pulse).
  int writePulse(DWORD v, bool leadZero, bool trailZero, uint64_t holdUs, const std::function<int(DWORD)>& write);
  // Hold time of a pulse from the pulse settings: m_nTpdTime ms in mode "Wait", else 0.
  uint64_t pulseHoldUs() const;
  // Trigger train on the absolute schedule t0 + k*ms: v < 0 becomes 0, count at least 1; with
  // step v grows by stepSize after each send (clamped with checkTrigRange first when `clamp`);
  // the dialog, when given, refreshes its controls after each send. Returns 1.
  int runTrain(int& v, int count, bool step, int stepSize, int ms, CDialog* dialog, bool clamp,
               const std::function<int(int)>& send);

 protected:
  // Driver settings body after a driver's tag and version (versions 20141127, 20150122,
  // 20150329), and the legacy read-only forms. Loading reads settings only: nothing opens a
  // port or loads a driver; a cut or bad body gives 0 and leaves the object unchanged.
  int serializeBody(CArchive& ar, DWORD version);
  int loadLegacyL1(CArchive& ar);
  int loadLegacyL2(CArchive& ar);
  // Shared archive frame: tag, version (written: `writeVersion`), body; `versions` readable,
  // legacy versions mapped to their form; a wrong tag or version shows `refusal`, result 0.
  struct ArchiveForm {
    const char* tag;
    DWORD writeVersion;
    std::vector<DWORD> bodyVersions;
    DWORD legacyL1 = 0;
    DWORD legacyL2 = 0;
    const char* refusal;
  };
  int serializeDriver(CArchive& ar, const ArchiveForm& form);
};

class CTrigParalPort02Basic : public CTrigParalPort01Settings {
 public:
  CTrigParalPort02Basic();
  ~CTrigParalPort02Basic();

  int initParportPinTrig();
  DWORD nPin2dwTrig(int pin) const;
  int dwTrig2nPin(DWORD v) const;
  int decimal2Binary(DWORD v, char* out) const;
  int decimal2hex(DWORD v, char* out) const;
  static BOOL RunningOnNT();
  static BOOL bIsWindowsXPorLater();
  int getWindowVersion() const { return 1; }
};
