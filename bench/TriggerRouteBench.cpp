// A trigger through the trigger/response facade against a direct ppdev-style write on the same
// fake parallel port, side by side in one run, and a package over every route.
//
// The pulse holds wait on a clock that reads the process clock but returns from its waits at
// once, so that the figures are the software path to the fake write, not the 2 ms hold.
//
// Figures, in microseconds (p50 / p99 over the iterations):
// - "direct": the same pulse (data 0, value, hold, 0) written by hand through parport::Port on
//   a third port of the same fake model (the facade's ports are claimed exclusively): the
//   time of the whole sequence.
// - "facade PP1": sendTrigger with only PP1 enabled, the whole call; ratio facade / direct of
//   the p50s and of the p99s (goal: within 1.2x). The parallel facade's own sendTrig on the
//   same port shows which share of that is the route walk.
// - "all routes": NT1 (loopback server with the acquisition's client), PP1, PP2, SP1 (pty) and
//   USB1 (fake bus): the whole call, the latency to PP1's, PP2's and USB1's write, and the skew
//   between them (PP2 - PP1, USB1 - PP1).
//
// Usage: trigger_route_bench [iterations, default 20000]
#include "acquisition/ports/parallel_port_trig/ParallelPortTrigFace.h"
#include "acquisition/ports/serial_port/SerialPortqv5trigger.h"
#include "acquisition/ports/trigger_response/TriggerPackage.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "acquisition/ports/usb_port_trig/MeUsbPort.h"
#include "acquisition/ports/usb_port_trig/UsbPortTrigFace.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afxui/WinApp.h"
#include "comm/testing/PtyPeer.h"
#include "outside/wifi_net_for_computer_connect/AcqWinsockClient.h"
#include "outside/wifi_net_for_computer_connect/StimWinsockServer.h"
#include "parport/Parport.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "usb/testing/FakeUsbTransport.h"

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The process clock's time; waits return at once.
class NoHoldClock final : public afx::Clock {
 public:
  uint64_t nowUs() const override { return afx::processClock().nowUs(); }
  void sleepUntilUs(uint64_t) override {}
  void preciseSleepUntilUs(uint64_t) override {}
  bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    return afx::processClock().waitUntil(lock, cv, deadlineUs, ready);
  }
  int64_t pollBudgetUs(uint64_t deadlineUs) const override { return afx::processClock().pollBudgetUs(deadlineUs); }
};

struct Figures {
  double p50 = 0, p99 = 0;
};

Figures figuresOf(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  auto at = [&](double q) { return v[static_cast<size_t>(q * double(v.size() - 1) + 0.5)]; };
  return {at(0.50), at(0.99)};
}

// The time of the first data write of `value` in the register log, or 0.
uint64_t valueWriteUs(parport::testing::FakeRegisters& r, uint8_t value) {
  for (const auto& a : r.accesses(parport::Register::Data, true))
    if (a.value == value) return a.tUs;
  return 0;
}

double microsecondsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

void print(const char* what, const Figures& f) { std::printf("%-34s p50 %8.2f   p99 %8.2f\n", what, f.p50, f.p99); }

}  // namespace

int main(int argc, char** argv) {
  const int iterations = argc > 1 ? std::max(100, std::atoi(argv[1])) : 20000;
  AfxSetMessageBoxHandler([](const CString& text, UINT) {
    std::fprintf(stderr, "message: %s\n", text.toUtf8().c_str());
    return IDOK;
  });
  NoHoldClock clock;
  afx::ScopedClock useClock(clock);

  parport::testing::FakeParportTree tree;
  tree.addPort(0, 0x378, 0, "PCSPP,TRISTATE");
  tree.addPort(1, 0x278, 0, "PCSPP,TRISTATE");
  tree.addPort(2, 0x3BC, 0, "PCSPP,TRISTATE");  // the direct writes' own port on the same model
  parport::testing::FakeParportBus bus;
  parport::testing::FakeRegisters& lpt1 = bus.registers(0);
  parport::testing::FakeRegisters& lpt2 = bus.registers(1);
  parport::testing::FakeRegisters& lpt3 = bus.registers(2);
  usb::testing::FakeUsbTransport usbBus;
  usbBus.addDevice(usb::testing::makeTriggerDevice("1-2", 0x04d8, 0xf2bf));
  usb::ScopedOpener useUsb(usbBus);
  comm::testing::PtyPeer pty(7);
  if (!pty.ok()) {
    std::fprintf(stderr, "no pty\n");
    return 1;
  }
  // The pty's and the socket's buffers are drained as a peer would.
  std::atomic<bool> stop{false};
  struct Joined {
    std::atomic<bool>& stop;
    std::thread thread;
    ~Joined() {
      stop.store(true);
      if (thread.joinable()) thread.join();
    }
  } drainPty{stop, std::thread([&] {
               char buffer[4096];
               while (!stop.load()) {
                 pollfd p{pty.master(), POLLIN, 0};
                 if (::poll(&p, 1, 10) > 0 && ::read(pty.master(), buffer, sizeof buffer) <= 0) break;
               }
             })};

  CWinApp app(u"TriggerRouteBench");
  std::vector<double> directLat, facadeLat, parallelLat, allCall, allPP1, allPP2, allUsb, skewPP2, skewUsb;
  {
    CTriggerResponseFaceqv face;
    face.cleanTrigPackage();
    // PP1 as the facade connects it; PP2 on the second port.
    if (face.initPPTrig() != 0x378) {
      std::fprintf(stderr, "the first fake port could not be claimed\n");
      return 1;
    }
    auto pp2 = std::make_unique<CParallelPortTrigFaceqv>();
    pp2->selectParalPortMode(-1);
    pp2->setParallelPort(1);
    if (pp2->initPPTrig() != 1) {
      std::fprintf(stderr, "the second fake port could not be claimed\n");
      return 1;
    }
    face.setParallelPortSlot(1, std::move(pp2));
    auto sp = std::make_unique<CSerialPortqv6trigx>();
    if (sp->openComORW(CString("COM7")) != 1) {
      std::fprintf(stderr, "the pty could not be opened as COM7\n");
      return 1;
    }
    sp->setTrigMethod(CSerialPortqv6trigx::kMethodNumber);
    face.setSerialPortSlot(0, std::move(sp));
    auto usbPort = std::make_unique<CUsbPortTrigFaceqv>();
    usbPort->checkInitUsbClass();
    usbPort->m_pPortList->addPort(u"1-2", nullptr);
    usbPort->initUsbTrig();
    if (!usbPort->isPortOpen()) {
      std::fprintf(stderr, "the fake USB device could not be opened\n");
      return 1;
    }
    face.setUsbPortSlot(0, std::move(usbPort));
    face.setNetPipeSlot(0, std::make_unique<CStimWinsockServerqv>());
    CStimWinsockServerqv& server = *face.getNetPipe(0);
    server.setServer(CString("127.0.0.1"), 0);
    server.openNetPipe();
    std::unique_ptr<parport::Port> direct = parport::openPortAt(0x3BC);
    if (!direct) {
      std::fprintf(stderr, "the direct port could not be opened\n");
      return 1;
    }

    CAcqWinsockClientqv client;
    client.setServer(CString("127.0.0.1"), server.getListenPort());
    client.setReceiveTimeoutMs(20);
    std::atomic<long> received{0};
    std::thread receive([&] {
      int code = 0;
      while (!stop.load())
        if (client.receiveTrigIntegerV(code)) ++received;
    });
    for (int i = 0; i < 500 && !server.isClientConnected(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));

    CTriggerPackageqv pp1Only;
    pp1Only.resetTriggerPackage();
    pp1Only.m_sendTrig = 1;
    pp1Only.m_routeEnable[kTrigRoutePP1] = 1;
    CTriggerPackageqv all = pp1Only;
    for (int route : {kTrigRouteNT1, kTrigRoutePP2, kTrigRouteSP1, kTrigRouteUSB1}) all.m_routeEnable[route] = 1;

    int allSent = 0;
    for (int i = 0; i < iterations; ++i) {
      const uint8_t v = static_cast<uint8_t>(1 + i % 250);
      // Direct, facade and all routes interleaved, so that the machine's state is shared.
      lpt3.clearLog();
      auto s0 = std::chrono::steady_clock::now();
      direct->writeData(0);
      direct->writeData(v);
      clock.preciseSleepUntilUs(clock.nowUs() + 2000);
      direct->writeData(0);
      directLat.push_back(microsecondsSince(s0));

      lpt1.clearLog();
      pp1Only.m_routeValue[kTrigRoutePP1] = v;
      s0 = std::chrono::steady_clock::now();
      face.sendTrigger(&pp1Only);
      facadeLat.push_back(microsecondsSince(s0));

      // The parallel facade alone, for the share of the trigger/response facade in the above.
      lpt1.clearLog();
      s0 = std::chrono::steady_clock::now();
      face.getParallelPort(0)->sendTrig(v);
      parallelLat.push_back(microsecondsSince(s0));

      uint64_t t0 = 0;

      lpt1.clearLog();
      lpt2.clearLog();
      usbBus.clearTransfers();
      for (int route : {kTrigRouteNT1, kTrigRoutePP1, kTrigRoutePP2, kTrigRouteSP1, kTrigRouteUSB1})
        all.m_routeValue[route] = v;
      t0 = clock.nowUs();
      allSent = face.sendTrigger(&all);
      const uint64_t t1 = clock.nowUs();
      const uint64_t pp1 = valueWriteUs(lpt1, v), pp2 = valueWriteUs(lpt2, v);
      const auto transfers = usbBus.transfers();
      const uint64_t usbAt = transfers.empty() ? 0 : transfers[0].timeUs;
      allCall.push_back(double(t1 - t0));
      allPP1.push_back(double(pp1 - t0));
      allPP2.push_back(double(pp2 - t0));
      allUsb.push_back(double(usbAt - t0));
      skewPP2.push_back(double(pp2) - double(pp1));
      skewUsb.push_back(double(usbAt) - double(pp1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop.store(true);
    client.wake();
    receive.join();

    std::printf("trigger routes, %d iterations (microseconds)\n", iterations);
    const Figures d = figuresOf(directLat), f = figuresOf(facadeLat);
    print("direct pulse, whole sequence", d);
    print("facade PP1 pulse, whole call", f);
    print("parallel facade alone, same pulse", figuresOf(parallelLat));
    const Figures p = figuresOf(parallelLat);
    auto ratio = [](const char* what, const Figures& a, const Figures& b) {
      std::printf("%-34s p50 %8.2fx  p99 %8.2fx   (goal within 1.20x)\n", what, b.p50 > 0 ? a.p50 / b.p50 : 0.0,
                  b.p99 > 0 ? a.p99 / b.p99 : 0.0);
    };
    ratio("ratio facade / direct", f, d);
    ratio("ratio facade / parallel facade", f, p);
    print("all routes, whole call", figuresOf(allCall));
    print("all routes, to PP1's write", figuresOf(allPP1));
    print("all routes, to PP2's write", figuresOf(allPP2));
    print("all routes, to USB1's write", figuresOf(allUsb));
    print("skew PP2 - PP1", figuresOf(skewPP2));
    print("skew USB1 - PP1", figuresOf(skewUsb));
    std::printf("routes sent in the last call: %d of 5; network codes received: %ld of %d\n", allSent, received.load(),
                iterations);
  }
  return 0;
}
