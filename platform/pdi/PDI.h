// The magnetic tracker's library layer: the device classes (generic, Fastrak, G4), the output
// data list, the serial settings, the built-in-test error records, result codes and texts, and
// the window messages that a device posts while P&O output runs. The trackers themselves are
// reached through links (PdiLink.h): a Fastrak on a serial port, USB trackers, the simulated
// tracker.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <memory>
#include <vector>

struct HWND__;
typedef HWND__* HWND;

// Window messages posted to the window given to StartContPno / StartStylusPno.
inline constexpr UINT WM_PI_DATA_STOPPED = 0x856;
inline constexpr UINT WM_PI_DATA_STARTED = 0x857;
inline constexpr UINT WM_PI_RAWDATA_READY = 0x858;    // wParam: frame size, lParam: frame address
inline constexpr UINT WM_PI_RAWDATA_ERROR = 0x859;    // wParam: result code, lParam: device error
inline constexpr UINT WM_PI_RAWDATA_WARNING = 0x85A;  // wParam: result code, lParam: device error

// Result codes. Bits 16-31 name the family: 0x2001 data errors, 0x2002 data warnings,
// 0x2004 link errors, 0x2008 discovery.
enum ePiErrCode : uint32_t {
  PI_NOERROR = 0,
  PI_DATA_ERR_READ = 0x20010001,         // a frame could not be read
  PI_DATA_ERR_MALFORMED = 0x20010002,    // a frame from the tracker was damaged
  PI_DATA_WARN_FRAME_DROPPED = 0x20020008,
  PI_DATA_WARN_BUFFER_WRAP = 0x20020009,
  PI_LINK_ERR_NOT_CONNECTED = 0x20040001,
  PI_LINK_ERR_WRITE = 0x20040002,
  PI_LINK_ERR_TIMEOUT = 0x20040003,
  PI_LINK_ERR_LOST = 0x20040004,
  PI_CNX_ERR_NONE_FOUND = 0x20080001,
  PI_CNX_ERR_PORT = 0x20080002,
  PI_CNX_ERR_USB_NO_READER = 0x20080003,
  PI_CNX_ERR_USE_FASTRAK = 0x20080005,   // a Fastrak answered: use the Fastrak device
  PI_CNX_ERR_USE_G4 = 0x20080006,        // a G4 answered: use the G4 device
  PI_CNX_ERR_G4_CALFILE = 0x20080007,    // the G4 device needs its source calibration file
  PI_CNX_ERR_G4_UNSUPPORTED = 0x20080008,
  PI_CMD_ERR_NOT_SUPPORTED = 0x20100001,
  PI_CMD_ERR_BAD_ARGUMENT = 0x20100002,
  PI_CMD_ERR_NO_BUFFER = 0x20100003,
  PI_CMD_ERR_BUSY = 0x20100004,
  PI_CMD_ERR_NO_DATA = 0x20100005,
  PI_CMD_ERR_EXPORT = 0x20100006,
};

// Tracker types; the index of the tracker name tables.
enum ePiTrackerType {
  PI_TRK_LIBERTY = 0,
  PI_TRK_PATRIOT,
  PI_TRK_LATUS,
  PI_TRK_MINUTEMAN,
  PI_TRK_PALATUS,
  PI_TRK_SCOUT,
  PI_TRK_G4,
  PI_TRK_FASTRAK,
  PI_TRK_FT3,
  PI_TRK_UNKNOWN,
};

// Connection kinds that DiscoverCnx returns (negative: none).
enum ePiCommType { PI_CNX_NONE = -1, PI_CNX_USB = 0, PI_CNX_SERIAL = 1 };

// Output items of a P&O frame (Liberty form).
enum ePDIoutputItem {
  PDI_ODATA_SPACE = 0,
  PDI_ODATA_CRLF = 1,        // 2 characters
  PDI_ODATA_POS = 2,         // 3 float32
  PDI_ODATA_POS_EP = 3,
  PDI_ODATA_ORI = 4,         // 3 float32 Euler angles
  PDI_ODATA_ORI_EP = 5,
  PDI_ODATA_DIRCOS = 6,      // 9 float32, three rows
  PDI_ODATA_QTRN = 7,        // 4 float32
  PDI_ODATA_TIMESTAMP = 8,   // uint32
  PDI_ODATA_FRAMECOUNT = 9,  // uint32
  PDI_ODATA_STYLUS = 10,     // uint32
  PDI_ODATA_DISTLEV = 11,
  PDI_ODATA_EXTSYNC = 12,
  PDI_ODATA_GPIO = 13,
  PDI_ODATA_FRAMETS = 14,    // uint32
  PDI_ODATA_LAST = 15,
};

enum ePiStylusMode { PI_STYMODE_MOUSE = 0, PI_STYMODE_POINT = 1, PI_STYMODE_LINE = 2, PI_STYMODE_TOGGLE = 3 };

// Bytes of one item's payload in a Liberty-form frame (0 for items without payload).
int pdiItemSize(int item);

// The list of output items of every station frame. Default construction gives the list the
// trackers start with: position, Euler angles, line end.
class CPDImdat {
 public:
  CPDImdat();
  void Empty() { m_items.clear(); }
  // Adds an item; items outside 0 ... 14 and lists of 32 items are refused (FALSE).
  BOOL Append(int item);
  int NumItems() const { return static_cast<int>(m_items.size()); }
  int ItemAt(int index) const { return index >= 0 && index < NumItems() ? m_items[size_t(index)] : -1; }
  const std::vector<int>& items() const { return m_items; }
  // Bytes of a station frame: the 8-byte header and every item's payload.
  int frameSize() const;
  friend bool operator==(const CPDImdat&, const CPDImdat&) = default;

 private:
  std::vector<int> m_items;
};

// Baud-rate enumerators of CPDIser.
enum ePiBaudRate { PI_BAUD_1200 = 0, PI_BAUD_2400, PI_BAUD_4800, PI_BAUD_9600, PI_BAUD_19200, PI_BAUD_38400,
                   PI_BAUD_57600, PI_BAUD_115200 };
enum ePiParity { PI_PARITY_NONE = 0, PI_PARITY_ODD, PI_PARITY_EVEN };

// Serial settings that discovery uses: port number (COMn through the COM alias table), baud
// rate and parity enumerators, and whether serial discovery is on.
class CPDIser {
 public:
  CPDIser(int baudRate = PI_BAUD_115200, int parity = PI_PARITY_NONE, BOOL enabled = TRUE)
      : m_baud(baudRate), m_parity(parity), m_enabled(enabled) {}
  void SetPDISerialPort(int port) { m_port = port; }
  void SetBaudRate(int baudRate) { m_baud = baudRate; }
  void SetParity(int parity) { m_parity = parity; }
  int port() const { return m_port; }
  int baudRate() const { return m_baud; }
  int parity() const { return m_parity; }
  BOOL enabled() const { return m_enabled; }
  // Bits per second of a baud-rate enumerator; 0 for an unknown one.
  static DWORD bitsPerSecond(int baudRate);

 private:
  int m_port = 1;
  int m_baud;
  int m_parity;
  BOOL m_enabled;
};

// Built-in-test errors (a bit set; 0 = clear).
class CPDIbiterr {
 public:
  CPDIbiterr() = default;
  explicit CPDIbiterr(DWORD bits) : m_bits(bits) {}
  BOOL IsClear() const { return m_bits == 0; }
  // Writes the errors as text ("No BIT errors" when clear) into at most `size` characters,
  // the terminating zero included.
  void Parse(char16_t* out, int size) const;
  CString text() const;
  DWORD bits() const { return m_bits; }
  void setBits(DWORD bits) { m_bits = bits; }

 private:
  DWORD m_bits = 0;
};
class CPDIbiterrFT : public CPDIbiterr {
 public:
  using CPDIbiterr::CPDIbiterr;
};

// A position or attitude filter: sensitivity, low and high values, maximum transition rate.
struct CPDIfilter {
  float m_fSensitivity = 0.0f;
  float m_fLowValue = 0.0f;
  float m_fHighValue = 0.0f;
  float m_fMaxTransRate = 0.0f;
};

namespace pdi {
class TrackerLink;
}

// A tracker device. Every call records its result (GetLastResult, GetLastResultStr). While P&O
// output runs, a reader thread writes frames into the buffer given by SetPnoBuffer and posts
// WM_PI_* messages to the window that started it. Calls may come from the window's thread and
// from one worker; the device serialises them.
class CPDIdev {
 public:
  CPDIdev();
  virtual ~CPDIdev();
  CPDIdev(const CPDIdev&) = delete;
  CPDIdev& operator=(const CPDIdev&) = delete;

  void Trace(BOOL on, int level);
  void Log(BOOL on);
  void LogASCII(BOOL on);

  void SetSerialIF(const CPDIser* serial);
  // Looks for a tracker: the simulated or test links first, then USB, then the serial port of
  // the serial settings. PI_CNX_USB, PI_CNX_SERIAL, or PI_CNX_NONE with the reason as last result
  // (PI_CNX_ERR_USE_FASTRAK / PI_CNX_ERR_USE_G4 when another device class must connect it).
  virtual ePiCommType DiscoverCnx(BOOL all = FALSE);
  virtual BOOL Disconnect();
  BOOL CnxReady() const;
  ePiTrackerType TrackerType() const;

  ePiErrCode GetLastResult() const;
  CString GetLastResultStr() const;
  static CString ResultStr(DWORD code, DWORD deviceError);

  virtual BOOL SetSDataList(int station, const CPDImdat& list);
  virtual BOOL GetSDataList(int station, CPDImdat& list);
  BOOL GetBITErrs(CPDIbiterr& errors);
  BOOL ClearBITErrs();
  virtual BOOL GetStationMap(DWORD& map);
  virtual BOOL SetStationMap(DWORD map);
  BOOL GetDetectedStationMap(DWORD& map);
  BOOL EnableStation(int station, BOOL on);
  int StationCount();
  int MaxSensors();
  BOOL SetSStylusMode(int station, int mode);
  BOOL GetSStylusMode(int station, int& mode);
  virtual BOOL ResetTracker();
  virtual BOOL GetMetric(BOOL& centimetres);
  virtual BOOL SetMetric(BOOL centimetres);
  BOOL WhoAmI(CString& text);
  // A text command to the tracker; its answer (at most `size` − 1 characters) in `response`.
  BOOL TxtCmd(const CString& command, int& size, CString& response);

  // The P&O buffer: frames of continuous output are written one after another and the
  // writing starts again at the buffer's beginning when a frame no longer fits.
  BOOL SetPnoBuffer(BYTE* buffer, DWORD size);
  BOOL ResetHostFrameCount();
  BOOL ResetFrameCount();
  BOOL ResetTimeStamp();
  // One read of every active station into the P&O buffer (or an internal one when none is set).
  BOOL ReadSinglePnoBuf(BYTE*& frame, DWORD& size);
  BOOL LastPnoPtr(BYTE*& frame, DWORD& size);
  BOOL LastHostFrameCount(DWORD& count);
  BOOL StartContPno(HWND window);
  BOOL StopContPno();
  BOOL StartStylusPno(HWND window);
  BOOL StopStylusPno();

  // Frame export: TCP on a listening socket, UDP to one address, the pipe as a Unix socket.
  BOOL StartTCPExport(const char* address, USHORT port);
  BOOL CancelTCPExport();
  BOOL StartUDPExport(const char* address, USHORT port);
  BOOL CancelUDPExport();
  BOOL StartPipeExport(const CString& path);
  BOOL CancelPipeExport();

  // For tests and the simulated session: the link in use (null when not connected).
  pdi::TrackerLink* link() const;

  struct Impl;

 protected:
  // What discovery does for this device class once a link answered.
  enum class Kind { generic, fastrak, g4 };
  explicit CPDIdev(Kind kind);
  void setResult(ePiErrCode code);
  std::unique_ptr<Impl> m;
};

struct PDI3vec {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Filter presets of SetPresetFilters.
enum ePiFilterPreset { PI_FILTER_NONE = 0, PI_FILTER_LIGHT, PI_FILTER_MEDIUM, PI_FILTER_HEAVY };

// The Fastrak: output in Liberty form when EmulateLibertyPno(1) was called, else its own
// binary records; the console's configuration calls. Station −1 = all stations.
class CPDIfastrak : public CPDIdev {
 public:
  CPDIfastrak();
  void EmulateLibertyPno(BOOL on);
  BOOL GetBITErr(CPDIbiterrFT& errors) { return GetBITErrs(errors); }
  BOOL ClearBITErr() { return ClearBITErrs(); }

  BOOL GetCfgLabel(CString& label);
  BOOL SetCfgLabel(const CString& label);
  BOOL ResetCfg();
  BOOL SaveStartupCfg();
  BOOL GetFrameRate(LONGLONG& rate);
  BOOL GetSyncMode(int& mode);
  BOOL SetSyncMode(int mode);
  BOOL SetPresetFilters(int preset);
  BOOL GetAttFilter(CPDIfilter& f) { return filter('v', f); }
  BOOL SetAttFilter(const CPDIfilter& f) { return setFilter('v', f); }
  BOOL GetPosFilter(CPDIfilter& f) { return filter('x', f); }
  BOOL SetPosFilter(const CPDIfilter& f) { return setFilter('x', f); }
  BOOL GetSIncrement(int station, float& increment);
  BOOL SetSIncrement(int station, float increment);
  BOOL GetSBoresight(int station, PDI3vec& angles) { return vec('G', station, angles); }
  BOOL SetSBoresight(int station, const PDI3vec& angles) { return setVec('G', station, angles); }
  BOOL SetSBAngles(int station, const PDI3vec& angles) { return setVec('G', station, angles); }
  BOOL ClearSBoresight(int station) { return control('b', station); }
  BOOL BoresightSta(int station) { return control('B', station); }
  BOOL GetSHemisphere(int station, PDI3vec& h) { return vec('H', station, h); }
  BOOL SetSHemisphere(int station, const PDI3vec& h) { return setVec('H', station, h); }
  // Hemisphere tracking is the hemisphere (0, 0, 0).
  BOOL GetSHemiTrack(int station, BOOL& on);
  BOOL SetSHemiTrack(int station) { return setVec('H', station, PDI3vec{}); }
  BOOL GetSSourceFrame(int station, PDI3vec& angles) { return vec('r', station, angles); }
  BOOL SetSSourceFrame(int station, const PDI3vec& angles) { return setVec('r', station, angles); }
  BOOL GetSAlignment(int station, PDI3vec& origin, PDI3vec& xPoint, PDI3vec& yPoint);
  BOOL SetSAlignment(int station, const PDI3vec& origin, const PDI3vec& xPoint, const PDI3vec& yPoint);
  BOOL ResetSAlignment(int station) { return control('R', station); }
  BOOL GetSTipOffset(int station, PDI3vec& offset) { return vec('N', station, offset); }
  BOOL SetSTipOffset(int station, const PDI3vec& offset) { return setVec('N', station, offset); }
  BOOL TxtCmdW(const CString& command, int& size, CString& response) { return TxtCmd(command, size, response); }

 private:
  BOOL filter(char command, CPDIfilter& f);
  BOOL setFilter(char command, const CPDIfilter& f);
  BOOL vec(char command, int station, PDI3vec& v);
  BOOL setVec(char command, int station, const PDI3vec& v);
  BOOL control(char command, int station);
  BOOL setValues(char command, int station, const std::vector<float>& values);
  BOOL values(char command, int station, std::vector<float>& out, size_t count);
};

// The G4: its protocol is not public, so a G4 is recognised but never connected: discovery
// asks for the source calibration file and then refuses.
class CPDIg4 : public CPDIdev {
 public:
  CPDIg4();
  BOOL SetSrcCalFilePath(const CString& path);
  ePiCommType DiscoverCnx(BOOL all = FALSE) override;
};
