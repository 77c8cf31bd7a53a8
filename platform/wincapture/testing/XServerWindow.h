// For the capture tests: a private Xvfb that DISPLAY names while it runs, and a shown top-level
// window of a given title, size and colour on it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace wincapture::testing {

class PrivateXServer {
 public:
  // Starts Xvfb (from PATH) on a free display and points DISPLAY at it; running() tells whether
  // that worked. The previous DISPLAY comes back with the destructor.
  PrivateXServer();
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;
  bool running() const { return m_pid > 0 && !m_display.empty(); }
  const std::string& display() const { return m_display; }

 private:
  pid_t m_pid = -1;
  std::string m_display;
  std::optional<std::string> m_previous;
};

class TitledWindow {
 public:
  // A window of width x height at (x, y), filled with 0x00RRGGBB, titled through WM_NAME (and
  // _NET_WM_NAME when utf8Title), shown and exposed before the constructor returns; shown()
  // tells whether that worked. With a band height, a child window of that height across its top
  // shows bandRgb.
  TitledWindow(const std::string& title, int x, int y, int width, int height, uint32_t rgb, bool utf8Title = false,
               int bandHeight = 0, uint32_t bandRgb = 0);
  ~TitledWindow();
  TitledWindow(const TitledWindow&) = delete;
  TitledWindow& operator=(const TitledWindow&) = delete;
  bool shown() const { return m_shown; }

 private:
  xcb_connection_t* m_c = nullptr;
  uint32_t m_window = 0;
  bool m_shown = false;
};

}  // namespace wincapture::testing
