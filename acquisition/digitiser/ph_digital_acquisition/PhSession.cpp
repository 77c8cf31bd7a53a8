// The connection steps shared by the USB tracker reader and the basic connection console.
#include "acquisition/digitiser/ph_digital_acquisition/PhSession.h"

#include "acquisition/digitiser/ph_digital_acquisition/PhLog.h"
#include "acquisition/digitiser/ph_digital_acquisition/PhTracker.h"
#include "pdi/PDI.h"

#include <cstring>
#include <ctime>

namespace {

// Carries a tracker through its session: preparing the device objects, connecting, configuring the
// data list, choosing the stylus mode, resetting for a capture, and reporting frames and totals.
// The functions keep no state of their own; the caller holds the list, frame size, station map,
// first frame and times and passes them in by reference. Configuration needs a connected device,
// and the capture span needs the first frame from phCaptureFrame and the stop state from
// phReadStopState. Outcomes go out through the caller's log callbacks.
const char16_t* const kTrackerNames[10] = {u"PI_TRK_LIBERTY", u"PI_TRK_PATRIOT", u"PI_TRK_LATUS",  u"PI_TRK_MINUTEMAN",
                                           u"PI_TRK_PALATUS", u"PI_TRK_SCOUT",   u"PI_TRK_G4",     u"PI_TRK_FASTRAK",
                                           u"PI_TRK_FT3",     u"PI_TRK_UNKNOWN"};

uint32_t wordAt(const BYTE* frame, int offset) {
  // Copying the bytes avoids an unaligned read, since a frame can start at any address.
  uint32_t v;
  std::memcpy(&v, frame + offset, 4);
  return v;
}

}  // namespace

void phPrepareDevices(const PhDevices& devices, BYTE* buffer, DWORD size) {
  // These three objects share the caller's one buffer, so whichever becomes current writes its
  // frames to the same place.
  devices.generic.SetPnoBuffer(buffer, size);
  devices.g4.SetPnoBuffer(buffer, size);
  devices.fastrak.SetPnoBuffer(buffer, size);
  devices.generic.Trace(1, 0);
  devices.fastrak.EmulateLibertyPno(1);
  devices.fastrak.Trace(1, 9);
  devices.fastrak.Log(1);
  devices.serial.SetPDISerialPort(1);
  devices.serial.SetBaudRate(7);
}

// The last name also covers types outside the table: -1 and 12 both give "PI_TRK_UNKNOWN".
CString phTrackerName(int type) { return CString(kTrackerNames[type >= 0 && type < 10 ? type : 9]); }

long long phNowSeconds() { return static_cast<long long>(std::time(nullptr)); }

// The text comes from the device's last result, so build the line before the next call on that
// device replaces it.
CString phResultLine(const CString& what, CPDIdev& dev) {
  CString line;
  line.Format("%s result: %s\r\n", what, dev.GetLastResultStr());
  return line;
}

// Returns 1 when the device was connected before, 2 for a connection made here and 0 on failure,
// so the caller can tell a new connection from an old one.
int phConnect(const PhDevices& devices, CString& deviceName, CString& connection, CWnd* parent, const PhLogTo& log) {
  connection = "None";
  deviceName = "None";
  if (devices.current->CnxReady()) {
    log.msg(CString("Already connected\r\n"));
    return 1;
  }
  const int result = phDiscoverCnx(devices.current, devices.generic, devices.fastrak, devices.g4, devices.serial,
                                   deviceName, parent, [&log] { log.result(CString("DiscoverCnx")); });
  // Bound only after discovery, so that it refers to whatever devices.current is by then.
  CPDIdev& dev = *devices.current;
  log.msg(phConnectionLine(result, dev.GetLastResultStr(), phTrackerName(dev.TrackerType()), connection));
  return dev.CnxReady() ? 2 : 0;
}

void phConfigure(CPDIdev& dev, int& trackerType, CPDImdat& list, int& frameSize, DWORD& stationMap,
                 const PhLogTo& log) {
  // The type has to be known first because the data list and the frame size are built from it.
  trackerType = dev.TrackerType();
  phSetupDataList(trackerType, list, frameSize, log.msg);
  const BOOL set = dev.SetSDataList(-1, list);
  log.result(CString("SetSDataList"));
  if (!set) {
    // After a refusal the list is refilled with what station 1 reports instead of keeping the
    // rejected request.
    dev.GetSDataList(1, list);
    log.result(CString("GetSDataList"));
  }
  CPDIbiterr bit;
  dev.GetBITErrs(bit);
  log.result(CString("GetBITErrs"));
  char16_t text[200];
  bit.Parse(text, 200);
  CString line;
  line.Format("BIT Errors: %s\r\n", CString(text));
  log.msg(line);
  // The errors are written to the log above before they are cleared, as clearing removes them from
  // the device.
  if (!bit.IsClear()) {
    dev.ClearBITErrs();
    log.result(CString("ClearBITErrs"));
  }
  phReadStationMap(dev, stationMap, log);
}

void phReadStationMap(CPDIdev& dev, DWORD& stationMap, const PhLogTo& log) {
  dev.GetStationMap(stationMap);
  log.result(CString("GetStationMap"));
  CString line;
  line.Format("ActiveStationMap: %#x\r\n", unsigned(stationMap));
  log.msg(line);
}

bool phStationActive(DWORD stationMap, int station) {
  // Station n is bit n - 1, so station 3 tests 0x4. The range check comes first because a shift by
  // a negative count or by 32 and more is undefined.
  return station >= 1 && station <= 32 && (stationMap & (1u << (station - 1)));
}

CString phInactiveStationText(int station) {
  CString t;
  t.Format("Stylus Station %d is not an active Station.", station);
  return t;
}

void phClearStylusMode(CPDIdev& dev, const PhLogTo& log) {
  dev.SetSStylusMode(-1, PI_STYMODE_MOUSE);
  log.result(CString("SetSStylusMode -1 PI_STYMODE_MOUSE"));
}

void phSetStylusPoint(CPDIdev& dev, int station, const PhLogTo& log) {
  // Puts the stations back to mouse mode first, so that a station chosen earlier does not stay in
  // point mode beside the new one.
  phClearStylusMode(dev, log);
  dev.SetSStylusMode(station, PI_STYMODE_POINT);
  CString what;
  what.Format("SetStylusMode %d PI_STYMODE_POINT", station);
  log.result(what);
}

bool phStopOutput(CPDIdev& dev, bool stylus, long long& stopTime, const PhLogTo& log) {
  // Taken before the device call, so the time the device needs to stop does not lengthen the
  // measured span.
  stopTime = phNowSeconds();
  const bool stopped = stylus ? dev.StopStylusPno() : dev.StopContPno();
  log.result(CString(stylus ? "StopStylusPno" : "StopContPno"));
  return stopped;
}

// Run this before output starts: it sets the buffer anew and resets both frame counts and the time
// stamp, so earlier output does not carry over into the capture's figures.
void phResetForCapture(CPDIdev& dev, BYTE* buffer, DWORD size, const PhLogTo& log) {
  dev.SetPnoBuffer(buffer, size);
  dev.ResetHostFrameCount();
  dev.ResetFrameCount();
  log.result(CString("ResetFrameCount"));
  dev.ResetTimeStamp();
  log.result(CString("ResetTimeStamp"));
}

CString phBufferShortText(int seconds, const char* bufferName, DWORD bufferSize, int maxSeconds) {
  CString t;
  // The sensor count, frame size and rate are constants of this text. The caller's maxSeconds has
  // to be worked out from the same three numbers for the message to agree with itself.
  t.Format(
      "!!!! NOT ENOUGH BUFFER TO RECORD %d seconds:\r\n\t%s[BUFFER_SIZE=%d] holds at most %d seconds, %d sensors, "
      "framesize %d bytes at %d frames per second\r\n",
      seconds, CString(bufferName), int(bufferSize), maxSeconds, 3, 42, 240);
  return t;
}

CString phCaptureTimerLine(int seconds, UINT_PTR timer) {
  CString line;
  line.Format("CDlgPolhemusConnectBsc::StartCaptureTimer %d seconds: m_uIDTimer = 0x%x\r\n", seconds,
              unsigned(timer));
  return line;
}

bool phStartTcpExport(CPDIdev& dev, CString& line) {
  const char* address = "0.0.0.0";
  const USHORT port = 7234;
  const bool started = dev.StartTCPExport(address, port);
  line.Format(started ? "StartTCPExport( %s, %hd ) SUCCESS\r\n" : "StartTCPExport( %s, %hd ) FAIL\r\n", address, port);
  return started;
}

bool phCancelTcpExport(CPDIdev& dev, CString& line) {
  const bool cancelled = dev.CancelTCPExport();
  line = cancelled ? "CancelTCPExport() SUCCESS\r\n" : "CancelTCPExport() FAIL\r\n";
  return cancelled;
}

void phDefaultSockList(CPDIdev& dev, CPDImdat& list, const PhLogTo& log) {
  // An empty list stands for the device's default. phRestoreSockList later rebuilds the tracker's
  // own list and the frame size that belongs to it.
  list = CPDImdat();
  dev.SetSDataList(-1, list);
  log.result(CString("SetSDataList to default"));
}

void phRestoreSockList(CPDIdev& dev, int trackerType, CPDImdat& list, int& frameSize, const PhLogTo& log) {
  phSetupDataList(trackerType, list, frameSize, log.msg);
  dev.SetSDataList(-1, list);
  log.result(CString("SetSDataList"));
}

bool phCaptureFrame(const BYTE* frame, DWORD bytes, int framesRxd, const BYTE*& first, DWORD& firstSize,
                    long long startTime, CString& framesText, CString& elapsedText, const PhLogTo& log,
                    const std::function<void(const BYTE*, DWORD)>& show) {
  // A null first marks the start of a capture, so the caller must null it before each one. Only
  // the pointer is kept, not the bytes; phCaptureSpan measures from it later, so the buffer must
  // still hold them.
  if (!first) {
    first = frame;
    firstSize = bytes;
    log.msg(CString("First Captured Frame:\r\n"));
    show(frame, bytes);
    return false;
  }
  // The texts change on every tenth frame only, and true tells the caller to show them: 20
  // reports, 21 does not.
  if (framesRxd % 10 != 0) return false;
  framesText.Format("%d", framesRxd);
  elapsedText = phMinSec(phNowSeconds() - startTime);
  log.msg(CString("Capture") + elapsedText + "\n");
  return true;
}

bool phShowLiveFrame(const BYTE* frame, const BYTE* buffer, int framesRxd, bool contOn, bool stylusOn,
                     const PhLogTo& log) {
  // The very first frame also lies at the buffer start, so a wrap is reported only from the second
  // frame on.
  if (frame == buffer && framesRxd >= 2) {
    CString line;
    line.Format("Wrapping at frame %d\r\n", framesRxd);
    log.msg(line);
  }
  // Continuous output without the stylus shows every third frame (3, 6, 9); in the other modes
  // each frame is shown.
  return !(contOn && !stylusOn) || framesRxd % 3 == 0;
}

CString phStoppedLine(const char* what, long long elapsed, int frames, int bytes, int dropped, int displayed) {
  CString line;
  line.Format("%s: time elapsed %s,  %d frames collected, %d bytes, %d frames dropped, %d frames displayed\r\n",
              CString(what), phMinSec(elapsed), frames, bytes, dropped, displayed);
  return line;
}

PhStopState phReadStopState(CPDIdev& dev, const PhLogTo& log) {
  PhStopState stop;
  stop.haveCount = dev.LastHostFrameCount(stop.hostCount);
  if (!stop.haveCount) log.result(CString("LastHostFrameCount"));
  stop.haveLast = dev.LastPnoPtr(stop.last, stop.lastSize);
  return stop;
}

bool phCaptureSpan(const BYTE* first, DWORD firstSize, const PhStopState& stop, const BYTE* buffer, DWORD bufferSize,
                   int trackerType, DWORD& bytes, const PhLogTo& log) {
  const BYTE* last = stop.last;
  // A last frame below the first means the buffer wrapped, and the capture is no longer one block.
  // Both frames need 16 bytes because the words read below sit at offsets 8 and 12.
  if (!first || !stop.haveLast || last < first || last + stop.lastSize > buffer + bufferSize || firstSize < 16 ||
      stop.lastSize < 16)
    return false;
  // The subtraction is unsigned, so a counter that wraps in between still works: from 0xFFFFFFFE
  // to 3 is 5.
  const int frames = int(wordAt(last, 8) - wordAt(first, 8));
  const int ms = int(wordAt(last, 12) - wordAt(first, 12));
  // The pointer difference ends at the start of the last frame, so its size is added: offsets 0
  // and 840 with 42 bytes give 882.
  bytes = DWORD(last - first) + stop.lastSize;
  // Only the log line depends on the tracker type; bytes is set and true returned for the others
  // too.
  if (trackerType == 0 || trackerType == 1 || trackerType == 2 || trackerType == 4) {
    CString t;
    t.Format("\r\nCapture : % 05d|  % 10d mSec / %d Sec , Byte Count = %d, HostFrameCount %d", frames, ms, ms / 1000,
             int(bytes), int(stop.hostCount));
    log.msg(t);
  }
  return true;
}

CString phReceivedLine(const char* what, DWORD code, DWORD deviceError) {
  CString line;
  line.Format("%s received: %s\r\n", CString(what), CPDIdev::ResultStr(code, deviceError));
  return line;
}
