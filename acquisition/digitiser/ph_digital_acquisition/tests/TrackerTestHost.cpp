// Test helpers shared by the reader and console tests.
#include "TrackerTestHost.h"

#include "afxui/DC.h"
#include "afxui/DialogTemplate.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace trackertest {
namespace {
constexpr UINT kHostId = 29571;
// Registered during static initialisation, so that Create(kHostId) finds the template. A
// HostDialog made by another global's constructor could come too early.
const afxui::DialogTemplateRegistration registerHost({
    .id = kHostId,
    .caption = "Tracker host",
    .cx = 300,
    .cy = 200,
    .style = WS_POPUP | WS_CAPTION | WS_VISIBLE,
    .controls = {{kHostLogId, afxui::Control::Edit, "", 5, 5, 290, 190,
                  ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL}}});
}  // namespace

HostDialog::HostDialog() : CDialog(kHostId) {
  Create(kHostId);
  // The edit exists only once Create has built the dialog, so it is attached afterwards.
  log.SubclassDlgItem(kHostLogId, this);
}

// Destroys the window while log, onMessage and the WindowProc override still exist, since closing
// sends messages too.
HostDialog::~HostDialog() { DestroyWindow(); }

CString HostDialog::logText() {
  CString t;
  log.GetWindowText(t);
  return t;
}

LRESULT HostDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Create already sends messages before a test has set onMessage, hence the test for an empty
  // function. A message that is taken returns 0 and does not reach CDialog.
  if (onMessage && onMessage(message, wParam, lParam)) return 0;
  return CDialog::WindowProc(message, wParam, lParam);
}

std::shared_ptr<pdi::SimTracker> twoStationTracker(ePiTrackerType type) {
  auto t = std::make_shared<pdi::SimTracker>(type);
  const float p1[3] = {10.5f, -3.0f, 7.25f}, e1[3] = {1, 2, 3};
  const float p2[3] = {0.5f, 1.0f, -2.0f}, e2[3] = {0, 0, 0};
  // Stylus minus reference is (10, −4, 9.25), the point the reader tests expect.
  t->setStation(1, p1, e1);
  t->setStation(2, p2, e2);
  return t;
}

std::vector<unsigned char> readStream(int fd, size_t want, int timeoutMs) {
  std::vector<unsigned char> out;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (out.size() < want && std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    // Waits in steps of 50 ms so that the deadline is looked at again while the line is silent.
    if (poll(&p, 1, 50) <= 0) continue;
    unsigned char buf[4096];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    // The peer closed or the read failed: what has arrived so far is returned, so callers must
    // check the size.
    if (n <= 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  return out;
}

// Returns a connected loopback socket that the caller must close, or -1 with nothing left open.
int connectTcp(unsigned short port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int connectUnix(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // Copies one byte less than the field holds, so the zero from the initialiser still ends a path
  // that fills it.
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int bindUdp(unsigned short port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool showsFixedPitch(CWnd& window) {
  CFont* font = window.GetFont();
  if (!font) return false;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(font);
  const CSize narrow = dc.GetTextExtent(CString("iiiiiiiiii")), wide = dc.GetTextExtent(CString("WWWWWWWWWW"));
  // A width of 0 means nothing was measured, and two zeros must not pass as equal.
  return narrow.cx > 0 && narrow.cx == wide.cx;
}

}  // namespace trackertest
