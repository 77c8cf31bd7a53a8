// The steps of a tracker connection that the USB tracker reader and the basic connection
// console both take: connecting and configuring, the station map, the stylus, output stops,
// capture resets, TCP export, the received frames and the end of an output. Each step logs
// through the owner's message and result lines; the owner holds its device lock around them.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <functional>

class CPDIdev;
class CPDIfastrak;
class CPDIg4;
class CPDImdat;
class CPDIser;
class CWnd;

// Where a step's lines go: `msg` takes a whole line, `result` the name of a call whose result
// line ("<name> result: <last result>") follows.
struct PhLogTo {
  std::function<void(const CString&)> msg;
  std::function<void(const CString&)> result;
};

// The devices of a connection: the current one and the three it is chosen from.
struct PhDevices {
  CPDIdev*& current;
  CPDIdev& generic;
  CPDIfastrak& fastrak;
  CPDIg4& g4;
  CPDIser& serial;
};

// The devices' settings of a new connection: tracing, the Fastrak's Liberty-style frames and
// log, serial port 1 at rate 7, and `buffer` as the P&O buffer of all three.
void phPrepareDevices(const PhDevices& devices, BYTE* buffer, DWORD size);

// The tracker library's name of a tracker type ("PI_TRK_UNKNOWN" out of range).
CString phTrackerName(int type);

// The clock of the elapsed times, in seconds.
long long phNowSeconds();

// "<what> result: <the device's last result>\r\n".
CString phResultLine(const CString& what, CPDIdev& dev);

// Connects: "None" as device and connection names, then either "Already connected" (1) or a
// discovery and its connection line: 2 when it connected (the caller configures then), else 0.
int phConnect(const PhDevices& devices, CString& deviceName, CString& connection, CWnd* parent, const PhLogTo& log);

// Configures a connected tracker: its type and output data list, set (or read back when the
// tracker refuses it), its BIT errors shown and cleared, and the station map read.
void phConfigure(CPDIdev& dev, int& trackerType, CPDImdat& list, int& frameSize, DWORD& stationMap,
                 const PhLogTo& log);

// Reads the active station map and logs it.
void phReadStationMap(CPDIdev& dev, DWORD& stationMap, const PhLogTo& log);

// Whether `station` (1 to 32) is active in the map, and the text of the box when it is not.
bool phStationActive(DWORD stationMap, int station);
CString phInactiveStationText(int station);

// All stations back to mouse mode (the stylus off).
void phClearStylusMode(CPDIdev& dev, const PhLogTo& log);
// All stations to mouse mode, then `station` to point mode.
void phSetStylusPoint(CPDIdev& dev, int station, const PhLogTo& log);

// Stops continuous (or, with `stylus`, stylus) output, noting the stop time; whether it stopped.
bool phStopOutput(CPDIdev& dev, bool stylus, long long& stopTime, const PhLogTo& log);

// Before a timed capture: the buffer given to the device and its frame counts and time stamp reset.
void phResetForCapture(CPDIdev& dev, BYTE* buffer, DWORD size, const PhLogTo& log);

// The box line of a capture longer than the buffer holds.
CString phBufferShortText(int seconds, const char* bufferName, DWORD bufferSize, int maxSeconds);
// The log line of a started capture timer.
CString phCaptureTimerLine(int seconds, UINT_PTR timer);

// TCP export on 0.0.0.0:7234 started or cancelled; whether it was, with the log line.
bool phStartTcpExport(CPDIdev& dev, CString& line);
bool phCancelTcpExport(CPDIdev& dev, CString& line);
// The socket data list: the default list set while exporting, the tracker's own list after.
void phDefaultSockList(CPDIdev& dev, CPDImdat& list, const PhLogTo& log);
void phRestoreSockList(CPDIdev& dev, int trackerType, CPDImdat& list, int& frameSize, const PhLogTo& log);

// A frame received during a capture: the first one kept (and shown through `show`), every tenth
// counted with the elapsed time. True when the count was updated.
bool phCaptureFrame(const BYTE* frame, DWORD bytes, int framesRxd, const BYTE*& first, DWORD& firstSize,
                    long long startTime, CString& framesText, CString& elapsedText, const PhLogTo& log,
                    const std::function<void(const BYTE*, DWORD)>& show);
// A frame received outside a capture: the buffer's wrap logged; whether the frame is shown (in
// continuous output without the stylus, every third).
bool phShowLiveFrame(const BYTE* frame, const BYTE* buffer, int framesRxd, bool contOn, bool stylusOn,
                     const PhLogTo& log);

// What the device tells at the end of an output.
struct PhStopState {
  bool haveCount = false;
  DWORD hostCount = 0;
  bool haveLast = false;
  BYTE* last = nullptr;
  DWORD lastSize = 0;
};
// The end-of-output line (`what`: the message's name).
CString phStoppedLine(const char* what, long long elapsed, int frames, int bytes, int dropped, int displayed);
// The host frame count and the last frame, read from the device.
PhStopState phReadStopState(CPDIdev& dev, const PhLogTo& log);

// The span of a capture whose first and last frames lie inside the buffer in capture order
// (frame count and milliseconds logged for the trackers that stamp them): true with `bytes` the
// span's length; false, `bytes` untouched, otherwise.
bool phCaptureSpan(const BYTE* first, DWORD firstSize, const PhStopState& stop, const BYTE* buffer, DWORD bufferSize,
                   int trackerType, DWORD& bytes, const PhLogTo& log);

// "<what> received: <result text of code and device error>\r\n".
CString phReceivedLine(const char* what, DWORD code, DWORD deviceError);
