// What the tracker readers and the connection consoles share: discovery of the connected
// tracker, the output data list, and the question before a new sensor or shape collection.
#pragma once

#include "afx/String.h"

#include <functional>

class CDigitDataqv;
class CPDIdev;
class CPDIfastrak;
class CPDIg4;
class CPDImdat;
class CPDIser;
class CWnd;

// Discovers the connection from the generic device on: a tracker that asks for the Fastrak or
// the G4 device makes that one current (`deviceName` "FasTrak" or "G4 Device"; the G4 asks for
// its "*.g4c" source calibration file, over `parent`, and cancelling ends the discovery) and
// tries again. `logDiscover` follows every DiscoverCnx. The last DiscoverCnx result.
int phDiscoverCnx(CPDIdev*& current, CPDIdev& generic, CPDIfastrak& fastrak, CPDIg4& g4, CPDIser& serial,
                  CString& deviceName, CWnd* parent, const std::function<void()>& logDiscover);

// The output data list of a tracker type and its station frame size: the Fastrak's own list,
// or frame count, time stamp (not the G4), position, Euler angles and line end (not the G4) after
// the 8-byte header. Each log line goes to `log`.
void phSetupDataList(int trackerType, CPDImdat& list, int& frameSize, const std::function<void(const CString&)>& log);

// Before a new sensor (or shape) collection: with recorded points, asks whether to delete them;
// Yes empties the list. Results: kPhListEmptied, kPhListFull (after "The maximum sensor points
// is %d!,it is full!") or kPhListGoOn (the caller starts the collection).
inline constexpr int kPhListFull = 0;
inline constexpr int kPhListEmptied = 1;
inline constexpr int kPhListGoOn = 2;
int phAskListForNewDigit(CDigitDataqv& ds, bool sensors);

// Disconnects the generic device when it reports a connection ("Disconnect result: %s"),
// otherwise logs "Already disconnected". The connection state afterwards.
int phDisconnect(CPDIdev& generic, const std::function<void(const CString&)>& log);

// Redraws the dataset's viewer window without erasing, when it is on screen.
void phInvalidateViewer(CDigitDataqv* ds);
