// Test helpers shared by the reader and console tests: a visible host dialog with a log edit
// that hands the tracker messages to a reader, and a simulated two-station tracker.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "pdi/SimTracker.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace trackertest {

inline constexpr int kHostLogId = 1106;

// A visible modeless dialog with a multi-line log edit (id 1106). `onMessage` sees every
// message first; it returns true for those it took.
class HostDialog : public CDialog {
 public:
  HostDialog();
  ~HostDialog() override;
  CEdit log;
  std::function<bool(UINT, WPARAM, LPARAM)> onMessage;
  CString logText();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Stylus (station 1) at (10.5, −3, 7.25) with angles (1, 2, 3); reference (station 2) at
// (0.5, 1, −2).
std::shared_ptr<pdi::SimTracker> twoStationTracker(ePiTrackerType type = PI_TRK_LIBERTY);

// Bytes read from a connected TCP or Unix stream socket until `want` bytes or the time-out.
std::vector<unsigned char> readStream(int fd, size_t want, int timeoutMs = 3000);
int connectTcp(unsigned short port);
int connectUnix(const std::string& path);
int bindUdp(unsigned short port);

// Whether the window's font gives narrow and wide letters the same width.
bool showsFixedPitch(CWnd& window);

}  // namespace trackertest
