// A fake device tree under the system root and an alias table of its own for the discovery
// tests, and a watch that records every open of the device nodes below some folders.
#pragma once

#include "afx/SystemDevices.h"
#include "comm/ComAlias.h"
#include "comm/testing/PtyPeer.h"
#include "devenum/testing/FakeSysfs.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace serial_port_testing {

inline devenum::testing::FakeUsbSerial usbSerial(const std::string& tty, const std::string& chain,
                                                 const std::string& serial, uint16_t product = 0x6001) {
  devenum::testing::FakeUsbSerial d;
  d.tty = tty;
  d.portChain = chain;
  d.serial = serial;
  d.productId = product;
  return d;
}

// The tree is the system root while the fixture lives; the alias table starts empty.
class DiscoveryTest : public ::testing::Test {
 protected:
  DiscoveryTest() : tree(dir.path()) { afx::sys::setSystemRoot(dir.path()); }
  ~DiscoveryTest() override { afx::sys::setSystemRoot("/"); }

  testsupport::TempDir dir;
  comm::testing::TempSettings settings;
  devenum::testing::FakeSysfs tree;
};

// Records the opens of files in the watched folders (inotify IN_OPEN).
class OpenWatch {
 public:
  OpenWatch() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~OpenWatch() {
    if (m_fd >= 0) close(m_fd);
  }
  bool watch(const std::string& path) { return m_fd >= 0 && inotify_add_watch(m_fd, path.c_str(), IN_OPEN) >= 0; }
  // The number of files (not folders: listing a folder opens it) opened since the last call.
  int opens() {
    alignas(inotify_event) char buffer[4096];
    int count = 0;
    for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;) {
      for (char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if (!(event->mask & IN_ISDIR)) ++count;
        p += sizeof(inotify_event) + event->len;
      }
    }
    return count;
  }

 private:
  int m_fd;
};

}  // namespace serial_port_testing
