// What the tracker readers and the connection consoles share: discovery of the connected
// tracker, the output data list, and the question before a new sensor or shape collection.
#pragma once

#include "afx/String.h"

#include <functional>
#include <mutex>

class CDigitDataqv;
class CLxyzRxyz;
class CPhRxxFloatSet;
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

// Files a digitised point by the dataset's stage: a fiducial, a sensor or a shape point (each
// list moving the stage on when it is full) or a track point (the track list going round after
// its last slot). The point as stored, or null when the stage takes none (the two fiducial
// marks only step the stage on) or the list did not take it.
const CLxyzRxyz* phStoreNewPoint(CDigitDataqv& ds, CLxyzRxyz& point, CPhRxxFloatSet& raw);

// x, y and z of a point into out[0..2] (nothing when out is null).
void phCopyPoint(const CLxyzRxyz& point, float* out);

// Before a new sensor (or shape) collection of a reader: the stage rests while the question of
// phAskListForNewDigit is asked under `dataMutex`; when the collection goes on, `clear` runs and
// the stage becomes the collection's. The question's result, or 1.
int phStartPointList(CDigitDataqv& ds, bool sensors, std::mutex& dataMutex, const std::function<void()>& clear);

// Forgets the recorded fiducials (the current one, the list and the names) under `dataMutex`
// and the dataset's own lock.
void phForgetFiducials(CDigitDataqv& ds, std::mutex& dataMutex);
