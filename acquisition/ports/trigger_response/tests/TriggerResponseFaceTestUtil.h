// Shared pieces of the trigger/response facade tests: the application object with a clean
// "TRIGGER_PORT" section, packages by route, and the acquisition client on a thread of its own
// receiving what a network pipe sends.
#pragma once

#include "acquisition/ports/trigger_response/TriggerPackage.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "afxui/WinApp.h"
#include "outside/wifi_net_for_computer_connect/AcqWinsockClient.h"
#include "outside/wifi_net_for_computer_connect/StimWinsockServer.h"

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace facetest {

inline const char16_t* const kProfileKeys[12] = {
    u"TRIGGER_NET_PIPE1", u"TRIGGER_NET_PIPE2", u"TRIGGER_NET_PIPE3", u"TRIGGER_PORT_PP1",
    u"TRIGGER_PORT_PP2",  u"TRIGGER_PORT_PP3",  u"TRIGGER_PORT_SP1",  u"TRIGGER_PORT_SP2",
    u"TRIGGER_PORT_SP3",  u"TRIGGER_PORT_USB1", u"TRIGGER_PORT_USB2", u"TRIGGER_PORT_USB3"};

// The application object of a test, its "TRIGGER_PORT" keys all 0 at the start.
struct CleanApp {
  CleanApp() {
    for (const char16_t* key : kProfileKeys) app.WriteProfileInt(u"TRIGGER_PORT", key, 0);
  }
  int key(const char16_t* name) { return static_cast<int>(app.GetProfileInt(u"TRIGGER_PORT", name, -1)); }
  CWinApp app{u"TriggerResponseFaceTest"};
};

// A sending package with exactly these routes enabled, each with its value.
inline CTriggerPackageqv package(std::initializer_list<std::pair<int, int>> routes) {
  CTriggerPackageqv pkg;
  pkg.resetTriggerPackage();
  pkg.m_sendTrig = 1;
  for (const auto& [route, value] : routes) {
    pkg.m_routeEnable[route] = 1;
    pkg.m_routeValue[route] = value;
  }
  return pkg;
}

// Waits (real time) until `done` holds or the time is up; its last answer.
template <class F>
bool waitFor(F done, int timeoutMs = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A server listening on a free loopback port with the acquisition's client connected to it;
// the codes the client received, in order.
class NetPeer {
 public:
  explicit NetPeer(CStimWinsockServerqv& server) {
    server.setServer(CString("127.0.0.1"), 0);
    m_ok = server.openNetPipe() == 1;
    if (!m_ok) return;
    m_client.setServer(CString("127.0.0.1"), server.getListenPort());
    m_client.setReceiveTimeoutMs(20);
    m_thread = std::thread([this] {
      int code = 0;
      while (!m_stop.load())
        if (m_client.receiveTrigIntegerV(code)) {
          std::lock_guard<std::mutex> lock(m_lock);
          m_codes.push_back(code);
        }
    });
    m_ok = waitFor([&] { return server.isClientConnected(); });
  }
  ~NetPeer() {
    m_stop.store(true);
    m_client.wake();
    if (m_thread.joinable()) m_thread.join();
  }
  bool ok() const { return m_ok; }
  std::vector<int> codes() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_codes;
  }
  // Waits until n codes came; the codes then.
  std::vector<int> waitCodes(size_t n, int timeoutMs = 5000) const {
    waitFor([&] { return codes().size() >= n; }, timeoutMs);
    return codes();
  }

 private:
  CAcqWinsockClientqv m_client;
  bool m_ok = false;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_lock;
  std::vector<int> m_codes;
  std::thread m_thread;
};

}  // namespace facetest
