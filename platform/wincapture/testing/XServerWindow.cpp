/*
 * Gives tests an X server of their own and windows with known contents on it. The server object
 * forks Xvfb, learns the display number through a pipe and puts it into DISPLAY, which the window
 * object and the capture code read when they connect. It therefore has to be constructed before
 * the windows and to outlive them. Neither constructor throws on a failed start; the caller has to
 * ask whether it worked.
 */
#include "wincapture/testing/XServerWindow.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

namespace wincapture::testing {

namespace {

std::string findOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace

PrivateXServer::PrivateXServer() {
  const std::string xvfb = findOnPath("Xvfb");
  if (xvfb.empty()) return;
  int fds[2];
  if (::pipe(fds) != 0) return;
  m_pid = ::fork();
  if (m_pid == 0) {
    ::close(fds[0]);
    // The server's notes on the displays it found taken stay out of the test's output.
    if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) ::dup2(quiet, 2);
    // The write end of the pipe stays open across exec, so its number can be passed on for the
    // server to report its display.
    const std::string fd = std::to_string(fds[1]);
    ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  if (m_pid < 0) {
    ::close(fds[0]);
    return;
  }
  pollfd pfd{fds[0], POLLIN, 0};
  std::string number;
  // Each byte is waited for up to 10 seconds. "99" and a newline give ":99"; if exec fails, the
  // pipe closes and the number stays empty.
  for (char c = 0; ::poll(&pfd, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n';) number += c;
  ::close(fds[0]);
  if (number.empty()) return;
  if (const char* old = std::getenv("DISPLAY")) m_previous = old;
  m_display = ":" + number;
  ::setenv("DISPLAY", m_display.c_str(), 1);
}

PrivateXServer::~PrivateXServer() {
  if (!m_display.empty()) {
    if (m_previous)
      ::setenv("DISPLAY", m_previous->c_str(), 1);
    else
      ::unsetenv("DISPLAY");
  }
  // The guard matters: kill with a pid of -1 would signal every process it may reach. The wait
  // then reaps the child.
  if (m_pid > 0) {
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
  }
}

TitledWindow::TitledWindow(const std::string& title, int x, int y, int width, int height, uint32_t rgb,
                           bool utf8Title, int bandHeight, uint32_t bandRgb) {
  m_c = xcb_connect(nullptr, nullptr);
  if (!m_c || xcb_connection_has_error(m_c)) return;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
  m_window = xcb_generate_id(m_c);
  const uint32_t values[] = {rgb, XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, int16_t(x), int16_t(y), uint16_t(width),
                    uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      uint32_t(title.size()), title.data());
  if (utf8Title) {
    auto atom = [this](const char* name) {
      // The 0 creates a missing atom, so the capture's lookup of existing atoms finds it
      // afterwards.
      xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, std::strlen(name), name), nullptr);
      const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
      std::free(r);
      return a;
    };
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                        uint32_t(title.size()), title.data());
  }
  // One finished exposure is awaited for each mapped window: two with a band, otherwise one.
  int exposures = 1;
  if (bandHeight > 0) {
    const uint32_t band = xcb_generate_id(m_c);
    const uint32_t bandValues[] = {bandRgb, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, band, m_window, 0, 0, uint16_t(width), uint16_t(bandHeight), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      bandValues);
    xcb_map_window(m_c, band);
    exposures = 2;
  }
  xcb_map_window(m_c, m_window);
  xcb_flush(m_c);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (exposures > 0 && std::chrono::steady_clock::now() < until) {
    if (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
      // The mask drops the bit that marks events sent by other clients. A count of 0 is the last
      // of a run of expose events, so a window exposed in several pieces is counted once.
      if ((e->response_type & 0x7F) == XCB_EXPOSE && reinterpret_cast<xcb_expose_event_t*>(e)->count == 0)
        --exposures;
      std::free(e);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Stays false when the 10 seconds ran out first.
  m_shown = exposures == 0;
}

TitledWindow::~TitledWindow() {
  if (!m_c) return;
  if (m_window) xcb_destroy_window(m_c, m_window);
  xcb_flush(m_c);
  xcb_disconnect(m_c);
}

}  // namespace wincapture::testing
