// The log edit of the tracker readers and consoles: lines appended at the end, and the first
// half of the lines deleted when the running character count reaches its limit.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"

class CDialog;
class CEdit;
class CWnd;

struct CPhLog {
  int count = 0;
  int limit = 8192;
  // Appends `text`. With `needVisible` nothing happens unless the log is visible, and the text
  // is written only while `dialog` is visible. False when nothing was written.
  // `counted` (when not negative) is the length added to the count instead of the text's.
  bool add(CEdit* log, CWnd* dialog, const CString& text, bool needVisible, int counted = -1);
  // Empties the log edit and the count.
  void clear(CEdit& log);
  // The log edit's text ("" before it has a window).
  static CString textOf(const CEdit& log);
};

// The log's height when it keeps its top and is fitted to the window (screen rectangles of the
// window, its client area and the log): client bottom − (log top − window top) + half of
// (window height − client height), at least 0.
int phLogFitHeight(const CRect& window, const CRect& clientScreen, const CRect& logScreen);
// Fits the log to its window that way, its width the client width − 25, keeping its position.
void phFitLog(CWnd& window, CEdit& log);

// The icon of the connection consoles (big and small).
inline constexpr unsigned kPhConsoleIcon = 1100;

// What the consoles' OnInitDialog does first: icon 1100 as the big and the small icon, and the
// stock fixed-pitch ANSI font for the log, so that the columns of the frame dumps line up.
void phInitConsole(CDialog& dialog, CEdit& log);

// The log line of a discovery result (USB, serial, or the link's failure) with the tracker's
// name; `connection` becomes "USB", "Serial" or, on failure, the line itself.
CString phConnectionLine(int result, const CString& resultText, const CString& trackerName, CString& connection);

// "%M:%S" of a span of seconds (minutes beyond 59 keep counting, as strftime's would wrap).
CString phMinSec(long long seconds);
