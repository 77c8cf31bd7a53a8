// The order of the routes through real devices: a network pipe with the acquisition's client,
// two parallel ports on fake registers, a serial trigger on a pty and a USB trigger device on
// the fake USB bus. The parallel pulses' hold and the USB write's deadline wait on the clock;
// a clock whose waits stop at a gate lets the test look at every output while the send is held
// between two routes.
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"

#include "TriggerResponseFaceTestUtil.h"
#include "acquisition/ports/parallel_port_trig/ParallelPortTrigFace.h"
#include "acquisition/ports/serial_port/SerialPortqv5trigger.h"
#include "acquisition/ports/usb_port_trig/MeUsbPort.h"
#include "acquisition/ports/usb_port_trig/UsbPortTrigFace.h"
#include "afx/Clock.h"
#include "comm/testing/PtyPeer.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "testsupport/TestSupport.h"
#include "usb/testing/FakeUsbTransport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>

using facetest::CleanApp;
using facetest::NetPeer;
using facetest::package;
using parport::Register;

namespace {

// The process clock, except that sleeps wait at a gate until the test opens it once per sleep.
class GateClock final : public afx::Clock {
 public:
  uint64_t nowUs() const override { return afx::processClock().nowUs(); }
  void sleepUntilUs(uint64_t) override {
    std::unique_lock<std::mutex> lock(m_lock);
    const int ticket = m_arrived++;
    m_cv.notify_all();
    m_cv.wait(lock, [&] { return m_opened > ticket; });
  }
  void preciseSleepUntilUs(uint64_t deadlineUs) override { sleepUntilUs(deadlineUs); }
  bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    return afx::processClock().waitUntil(lock, cv, deadlineUs, ready);
  }
  int64_t pollBudgetUs(uint64_t deadlineUs) const override { return afx::processClock().pollBudgetUs(deadlineUs); }

  // Waits (real time) until `n` sleeps in all have reached the gate.
  bool waitArrived(int n) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_cv.wait_for(lock, std::chrono::seconds(5), [&] { return m_arrived >= n; });
  }
  int arrived() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_arrived;
  }
  void openOnce() {
    std::lock_guard<std::mutex> lock(m_lock);
    ++m_opened;
    m_cv.notify_all();
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_cv;
  int m_arrived = 0;
  int m_opened = 0;
};

std::vector<int> dataWrites(parport::testing::FakeRegisters& r) {
  std::vector<int> v;
  for (const auto& a : r.accesses(Register::Data, true)) v.push_back(a.value);
  return v;
}

class TriggerResponseFaceRouteOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.ok());
    tree.addPort(0, 0x378, 0, "PCSPP,TRISTATE,COMPAT");
    tree.addPort(1, 0x278, 0, "PCSPP,TRISTATE,COMPAT");
    lpt1 = &ports.registers(0);
    lpt2 = &ports.registers(1);
    usbBus.addDevice(usb::testing::makeTriggerDevice("1-2", 0x04d8, 0xf2bf));

    face.setNetPipeSlot(0, std::make_unique<CStimWinsockServerqv>());
    net = std::make_unique<NetPeer>(*face.getNetPipe(0));
    ASSERT_TRUE(net->ok());
    // PP1 the way the facade connects it, PP2 selected on the second port, then connected.
    ASSERT_EQ(face.initPPTrig(), 0x378);
    auto pp2 = std::make_unique<CParallelPortTrigFaceqv>();
    pp2->selectParalPortMode(-1);
    ASSERT_EQ(pp2->setParallelPort(1), 0x278u);
    ASSERT_EQ(pp2->initPPTrig(), 1);
    face.setParallelPortSlot(1, std::move(pp2));
    auto sp = std::make_unique<CSerialPortqv6trigx>();
    ASSERT_EQ(sp->openComORW(CString("COM7")), 1);
    sp->setTrigMethod(CSerialPortqv6trigx::kMethodNumber);
    face.setSerialPortSlot(0, std::move(sp));
    auto usbPort = std::make_unique<CUsbPortTrigFaceqv>();
    ASSERT_EQ(usbPort->checkInitUsbClass(), 1);
    usbPort->m_pPortList->addPort(u"1-2", nullptr);
    ASSERT_EQ(usbPort->getUsbPortPath(), CString("1-2"));
    usbPort->initUsbTrig();
    ASSERT_GT(usbPort->isPortOpen(), 0);
    face.setUsbPortSlot(0, std::move(usbPort));
    lpt1->clearLog();
    lpt2->clearLog();
    usbBus.clearTransfers();
  }

  // Everything the devices have put out so far.
  struct Outputs {
    size_t net;
    std::vector<int> lpt1, lpt2;
    std::string serial;
    size_t usb;
  };
  // What the devices have put out so far. The network code and the serial bytes cross a thread
  // or a pty: up to `netCodes` codes and `serialBytes` bytes are waited for (while the send is
  // held at the gate nothing more can come, so a wait for more than went out only costs time).
  Outputs outputs(size_t netCodes, size_t serialBytes) {
    net->waitCodes(netCodes, 2000);
    if (m_serial.size() < serialBytes) m_serial += pty.receive(serialBytes - m_serial.size(), 2000);
    m_serial += pty.receive(16, 10);
    return {net->codes().size(), dataWrites(*lpt1), dataWrites(*lpt2), m_serial, usbBus.transfers().size()};
  }

  CleanApp app;
  testsupport::MessageBoxRecorder boxes;
  comm::testing::PtyPeer pty{7};
  parport::testing::FakeParportTree tree;
  parport::testing::FakeParportBus ports;
  parport::testing::FakeRegisters* lpt1 = nullptr;
  parport::testing::FakeRegisters* lpt2 = nullptr;
  usb::testing::FakeUsbTransport usbBus;
  usb::ScopedOpener useUsb{usbBus};
  GateClock clock;
  afx::ScopedClock useClock{clock};
  CTriggerResponseFaceqv face;
  std::unique_ptr<NetPeer> net;
  std::string m_serial;
};

TEST_F(TriggerResponseFaceRouteOrder, NetworkThenParallelThenSerialThenUsbEachSeenBetweenItsNeighbours) {
  CTriggerPackageqv pkg = package({{kTrigRouteUSB1, 0x0104}, {kTrigRouteSP1, 0x33}, {kTrigRoutePP2, 22},
                                   {kTrigRoutePP1, 11}, {kTrigRouteNT1, 7}});
  // The USB write waits for its deadline: the send stops there once more, after the serial one.
  usbBus.setTransferMode("1-2", usb::testing::TransferMode::timeout);
  auto send = std::async(std::launch::async, [&] { return face.sendTrigger(&pkg); });

  ASSERT_TRUE(clock.waitArrived(1));  // PP1 holds its value
  Outputs o = outputs(1, 0);
  EXPECT_EQ(o.net, 1u);
  EXPECT_EQ(o.lpt1, (std::vector<int>{0, 11}));
  EXPECT_TRUE(o.lpt2.empty());
  EXPECT_EQ(o.serial, "");
  EXPECT_EQ(o.usb, 0u);
  clock.openOnce();

  ASSERT_TRUE(clock.waitArrived(2));  // PP2 holds its value, PP1 is back at 0
  o = outputs(1, 0);
  EXPECT_EQ(o.net, 1u);
  EXPECT_EQ(o.lpt1, (std::vector<int>{0, 11, 0}));
  EXPECT_EQ(o.lpt2, (std::vector<int>{0, 22}));
  EXPECT_EQ(o.serial, "");
  EXPECT_EQ(o.usb, 0u);
  clock.openOnce();

  ASSERT_TRUE(clock.waitArrived(3));  // the USB write waits for its deadline
  o = outputs(1, 1);
  EXPECT_EQ(o.lpt2, (std::vector<int>{0, 22, 0}));
  EXPECT_EQ(o.serial, "\x33");
  clock.openOnce();

  // Four routes went out; the USB write that timed out is not counted.
  EXPECT_EQ(send.get(), 4);
  EXPECT_EQ(clock.arrived(), 3);
  EXPECT_EQ(net->waitCodes(1), std::vector<int>{7});

  // With the device accepting again, all five go out, USB last with its four bytes.
  usbBus.setTransferMode("1-2", usb::testing::TransferMode::accept);
  pkg.m_routeValue[kTrigRouteNT1] = 8;
  send = std::async(std::launch::async, [&] { return face.sendTrigger(&pkg); });
  ASSERT_TRUE(clock.waitArrived(4));
  clock.openOnce();
  ASSERT_TRUE(clock.waitArrived(5));
  clock.openOnce();
  EXPECT_EQ(send.get(), 5);
  o = outputs(2, 2);
  EXPECT_EQ(o.serial, "\x33\x33");
  const auto transfers = usbBus.transfers();
  ASSERT_EQ(transfers.size(), 1u);
  EXPECT_EQ(transfers[0].bytes, (std::vector<uint8_t>{0x04, 0x01, 0x00, 0x00}));
  EXPECT_EQ(net->waitCodes(2), (std::vector<int>{7, 8}));
}

TEST_F(TriggerResponseFaceRouteOrder, ARouteWithAnEmptySlotIsSkippedAndTheSendsMadeAreCounted) {
  // PP1 and PP3 enabled, only PP1 filled here (PP2 is filled but not enabled).
  CTriggerPackageqv pkg = package({{kTrigRoutePP1, 5}, {kTrigRoutePP3, 6}});
  auto send = std::async(std::launch::async, [&] { return face.sendTrigger(&pkg); });
  ASSERT_TRUE(clock.waitArrived(1));
  clock.openOnce();
  EXPECT_EQ(send.get(), 1);
  EXPECT_EQ(clock.arrived(), 1);
  EXPECT_EQ(dataWrites(*lpt1), (std::vector<int>{0, 5, 0}));
  EXPECT_TRUE(dataWrites(*lpt2).empty());
  EXPECT_EQ(face.getTriggerPackageInfo(&pkg), CString("PP1->5;PP3-?6;"));
}

}  // namespace
