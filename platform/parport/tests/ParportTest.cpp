// Parallel-port layer: discovery from a fake /proc + /dev tree, path resolution, opening only
// detected ports, the ppdev port's refusals, raw I/O gates, the fake register model and device
// files written with a deadline.
#include "parport/Parport.h"

#include "parport/DeviceFile.h"
#include "parport/PortFile.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "afx/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace parport;
using parport::testing::FakeParportBus;
using parport::testing::FakeParportTree;
using parport::testing::FifoPrinter;

namespace {

// Two ports as a PC with an on-board port and a PCIe card shows them, one printer node.
struct ParportFixture : ::testing::Test {
  // Members are destroyed in reverse order: the bus goes first, then the tree gives up the
  // discovery roots and deletes its folder.
  FakeParportTree tree;
  FakeParportBus bus;
  void SetUp() override {
    // Index 0 becomes LPT1 with both address blocks; index 1 becomes LPT2, which has no high block
    // and fewer modes.
    tree.addPort(0, 0x378, 0x778, "PCSPP,TRISTATE,COMPAT,EPP,ECP,DMA");
    tree.addPort(1, 0xD010, 0, "PCSPP,TRISTATE");
    // The tree only makes a port discoverable. The fake opener refuses it until its register model
    // exists, so both models are made here.
    bus.registers(0);
    bus.registers(1);
  }
};

}  // namespace

// Checks that the LPT number is the index plus one, that both addresses survive the decimal text,
// and that the type follows the mode words: ECP gives 3, TRISTATE alone beside PCSPP gives 1.
TEST_F(ParportFixture, DetectsPortsWithAddressesModesAndTypes) {
  const std::vector<PortInfo> ports = detectPorts();
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_EQ(ports[0].lpt, 1);
  EXPECT_EQ(ports[0].devPath, tree.devRoot() + "/parport0");
  EXPECT_EQ(ports[0].baseAddress, 0x378);
  EXPECT_EQ(ports[0].highAddress, 0x778);
  EXPECT_EQ(ports[0].modes, kModePcspp | kModeTristate | kModeCompat | kModeEpp | kModeEcp | kModeDma);
  EXPECT_EQ(ports[0].type, 3);
  EXPECT_EQ(ports[1].lpt, 2);
  EXPECT_EQ(ports[1].baseAddress, 0xD010);
  EXPECT_EQ(ports[1].highAddress, 0);
  EXPECT_EQ(ports[1].type, 1);
}

TEST_F(ParportFixture, SkipsDamagedEntriesAndPortsWithoutNode) {
  struct Case {
    const char* baseAddr;
  } cases[] = {{""}, {"garbage\n"}, {"0\t0\n"}, {"70000\t0\n"}, {"-5\n"}, {"0x\n"}};
  for (const Case& c : cases) {
    tree.setBaseAddrText(1, c.baseAddr);
    const auto ports = detectPorts();
    // Port 0 must still be listed each time: a damaged entry drops only itself and does not end
    // the scan.
    ASSERT_EQ(ports.size(), 1u) << "base-addr \"" << c.baseAddr << "\"";
    EXPECT_EQ(ports[0].index, 0);
  }
  // Hex with a 0x prefix and a space as separator are accepted too, so port 1 comes back without
  // any other change to its folder.
  tree.setBaseAddrText(1, "0xbc00 0\n");
  EXPECT_EQ(detectPorts().size(), 2u);
  // The third port has valid proc entries but no device node, so the count stays at 2.
  tree.addPort(2, 0x3BC, 0, "PCSPP", /*withNode=*/false);
  EXPECT_EQ(detectPorts().size(), 2u);
}

// Without PCSPP the type is -1. With it the strongest mode decides: ECP before EPP before
// TRISTATE. Words are compared whole, with blanks around them ignored, so "PCSPPX" counts as
// nothing.
TEST(ParportModes, TypeFromModeWords) {
  struct Case {
    const char* text;
    int type;
  } cases[] = {{"", -1}, {"COMPAT", -1}, {"PCSPP", 0}, {"PCSPP,TRISTATE", 1}, {"PCSPP,EPP", 2},
               {"PCSPP,TRISTATE,EPP,ECP", 3}, {" PCSPP , ECP ", 3}, {"PCSPPX,EPPY", -1}};
  for (const Case& c : cases) EXPECT_EQ(typeFromModes(parseModes(c.text)), c.type) << c.text;
}

TEST_F(ParportFixture, ResolvesOnlyDetectedPortsAndPrinterNodes) {
  // Only lp0 is created, which makes "/dev/usb/lp1" below a well-formed name for a printer that is
  // not there.
  tree.addPrinterFifo(0);
  struct Case {
    std::string path;
    PathTarget::Kind kind;
    int index;
  } cases[] = {
      {"\\\\.\\LPT1", PathTarget::Port, 0},
      {"lpt2:", PathTarget::Port, 1},
      {"LPT2", PathTarget::Port, 1},
      {"/dev/parport1", PathTarget::Port, 1},
      {tree.devRoot() + "/parport0", PathTarget::Port, 0},
      {"/dev/usb/lp0", PathTarget::Printer, 0},
      {tree.printerPath(0), PathTarget::Printer, 0},
      {"\\\\.\\LPT3", PathTarget::None, -1},
      {"/dev/usb/lp1", PathTarget::None, -1},
      {"/dev/parport0/../../etc/passwd", PathTarget::None, -1},
      {"/etc/passwd", PathTarget::None, -1},
      {"0x378", PathTarget::None, -1},
      {"", PathTarget::None, -1},
  };
  // The "/dev/..." spellings must resolve although the nodes lie under the temporary folder. A
  // path that merely begins with a port's name and a bare address both resolve to nothing.
  for (const Case& c : cases) {
    const PathTarget t = resolvePath(c.path);
    EXPECT_EQ(t.kind, c.kind) << c.path;
    // The port and printer members are compared only for their own kind; for None the index in the
    // table is just a filler.
    if (c.kind == PathTarget::Port) {
      EXPECT_EQ(t.port.index, c.index) << c.path;
    }
    if (c.kind == PathTarget::Printer) {
      EXPECT_EQ(t.printer.index, c.index) << c.path;
    }
  }
}

// Looking for ports must not disturb a device that is connected. Even an unclaimed open has to
// leave the access log empty and the claim count at 0.
TEST_F(ParportFixture, DetectionAndResolutionTouchNoRegister) {
  (void)detectPorts();
  (void)detectPrinters();
  (void)resolvePath("\\\\.\\LPT1");
  PortInfo info;
  ASSERT_TRUE(findPortByAddress(0x378, info));
  ASSERT_TRUE(openPortUnclaimed(info) != nullptr);
  EXPECT_TRUE(bus.registers(0).log().empty());
  EXPECT_EQ(bus.claimedCount(), 0);
}

TEST_F(ParportFixture, OpensDetectedPortsOnlyAndClaimsThemExclusively) {
  std::string error;
  // 0x3BC belongs to no detected port, so the opener must not be reached, which the openCount() of
  // 0 below confirms. The message has to name the address.
  EXPECT_EQ(openPortAt(0x3BC, &error), nullptr);
  EXPECT_NE(error.find("0x3BC"), std::string::npos) << error;
  EXPECT_EQ(openPort(3, &error), nullptr);
  EXPECT_EQ(bus.openCount(), 0);

  // Opening by address and by LPT number lead to the same port: 0xD010 is index 1, hence LPT2.
  std::unique_ptr<Port> a = openPortAt(0xD010, &error);
  ASSERT_NE(a, nullptr) << error;
  EXPECT_TRUE(a->isClaimed());
  EXPECT_EQ(a->info().lpt, 2);
  // A second user of the same port is refused while the first holds it.
  EXPECT_EQ(openPort(2, &error), nullptr);
  // Destroying the port gives up its claim, so the next open of LPT2 succeeds.
  a.reset();
  EXPECT_EQ(bus.claimedCount(), 0);
  EXPECT_NE(openPort(2), nullptr);

  // setBusy() takes the kernel index, openPort() the LPT number: index 0 is LPT1.
  bus.setBusy(0, true);
  EXPECT_EQ(openPort(1, &error), nullptr);
  EXPECT_NE(error.find("busy"), std::string::npos) << error;
}

TEST_F(ParportFixture, RegistersKeepTheHardwareInversionsAndLogEveryAccess) {
  std::unique_ptr<Port> p = openPort(1);
  ASSERT_NE(p, nullptr);
  parport::testing::FakeRegisters& regs = bus.registers(0);
  // The pins 0x7F leave BUSY low, and 0x7F ^ 0x80 makes the register read 0xFF.
  regs.setStatusPins(0x7F);
  uint8_t v = 0;
  ASSERT_EQ(p->readStatus(v), 1);
  EXPECT_EQ(v, 0xFF);  // BUSY low on the pin reads as bit 7 set
  // Writing 0 puts 0x00 ^ 0x0B = 0x0B on the pins, while reading the register back gives the plain
  // 0 that was written.
  ASSERT_EQ(p->writeControl(0x00), 1);
  EXPECT_EQ(regs.controlPins(), 0x0B);  // strobe, autofeed and select-in are inverted
  ASSERT_EQ(p->readControl(v), 1);
  EXPECT_EQ(v, 0x00);
  ASSERT_EQ(p->writeData(0xA5), 1);
  EXPECT_EQ(regs.dataPins(), 0xA5);
  // The direction must change first: only while the lines are inputs does the level set by
  // setDataPins() show up, instead of the 0xA5 written before.
  ASSERT_EQ(p->setDataDir(true), 1);
  regs.setDataPins(0x3C);
  ASSERT_EQ(p->readData(v), 1);
  EXPECT_EQ(v, 0x3C);
  uint32_t modes = 0;
  ASSERT_EQ(p->getModes(modes), 1);

  const auto log = regs.log();
  // Seven calls on the port give seven entries in call order. The test's own pin changes in
  // between leave no trace in the log.
  const Register expected[] = {Register::Status, Register::Control, Register::Control, Register::Data,
                               Register::DataDir, Register::Data, Register::Modes};
  ASSERT_EQ(log.size(), std::size(expected));
  for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i].reg, expected[i]) << i;
  EXPECT_TRUE(log[3].write);
  EXPECT_EQ(log[3].value, 0xA5);

  // From here on accesses fail as if the port had been pulled out; the port reports 0 and keeps a
  // message.
  regs.setFailing(true);
  EXPECT_EQ(p->writeData(1), 0);
  EXPECT_FALSE(p->lastError().empty());
}

TEST_F(ParportFixture, PpdevRefusesNodesThatAreNoParallelPort) {
  // The fake tree's nodes are plain files: the ppdev port opens them, but the claim's ioctl
  // fails and nothing is handed out.
  setOpener(ppdevOpener());
  std::string error;
  EXPECT_EQ(openPort(1, &error), nullptr);
  EXPECT_NE(error.find("PPEXCL"), std::string::npos) << error;
  PortInfo info;
  ASSERT_TRUE(findPortByLpt(1, info));
  // Opening without a claim works on a plain file, because no ioctl is needed until the port is
  // claimed.
  std::unique_ptr<Port> p = openPortUnclaimed(info, &error);
  ASSERT_NE(p, nullptr) << error;
  EXPECT_EQ(p->writeData(5), 0);  // unclaimed ports take no register access
}

// The gates are tested in the order they answer: opt-in first, then root, then the address. Each
// refusal is recognised by a word in its message.
TEST_F(ParportFixture, RawPortIoNeedsOptInRootAndADetectedAddress) {
  setRootCheck([] { return false; });
  setRawPortIoOptIn(false);
  std::string error;
  uint8_t v = 0;
  EXPECT_EQ(rawOutb(0x378, 1, &error), 0);
  EXPECT_NE(error.find("opt-in"), std::string::npos) << error;
  setRawPortIoOptIn(true);
  EXPECT_EQ(rawInb(0x378, v, &error), 0);
  EXPECT_NE(error.find("root"), std::string::npos) << error;
  // The root check is replaced, so the address rules can be tested by an ordinary user.
  setRootCheck([] { return true; });
  struct Case {
    uint16_t address;
    bool allowed;
  } cases[] = {{0x378, true}, {0x37A, true}, {0x37F, true}, {0x380, false}, {0x77A, true}, {0x77B, false},
               {0xD012, true}, {0x3BC, false}, {0x61, true}, {0x42, true}, {0x80, false}, {0, false}};
  for (const Case& c : cases) EXPECT_EQ(rawPortIoRefusal(c.address).empty(), c.allowed) << std::hex << c.address;
  // With opt-in and root both granted, only the address can refuse this write, so it must be one
  // that no detected port covers.
  EXPECT_EQ(rawOutb(0x3BC, 1, &error), 0);
  EXPECT_NE(error.find("0x3BC"), std::string::npos) << error;
  // Both settings are global to the process, so they are put back for the tests that follow.
  setRawPortIoOptIn(false);
  setRootCheck(nullptr);
}

TEST_F(ParportFixture, PrinterNodeWritesArriveAndAStalledDeviceEndsAtTheDeadline) {
  const std::string path = tree.addPrinterFifo(0);
  // The reader has to exist before the open below, since a FIFO without a reader refuses a
  // non-blocking writer.
  FifoPrinter printer(path);
  PortFile f;
  ASSERT_EQ(f.open("/dev/usb/lp0", false), 1) << f.lastError();
  EXPECT_TRUE(f.isPrinter());
  // The zero bytes show that data is passed on as binary and does not end at a NUL.
  for (uint8_t b : {0, 5, 0}) ASSERT_EQ(f.writeByte(b, 100'000), 1);
  ASSERT_TRUE(printer.waitForBytes(3));
  EXPECT_EQ(printer.bytes(), (std::vector<uint8_t>{0, 5, 0}));

  printer.pause();
  DeviceFile d;
  ASSERT_EQ(d.open(path, false), 1) << d.lastError();
  // 4 MiB is far more than a pipe holds by default, so the write is certain to stall while the
  // printer is paused.
  std::vector<uint8_t> big(4 << 20, 0x55);
  const auto start = std::chrono::steady_clock::now();
  const long n = d.write(big.data(), big.size(), 50'000);
  const auto took = std::chrono::steady_clock::now() - start;
  // A write cut off by its deadline returns the count it managed, not an error, and leaves the
  // reason in lastError().
  EXPECT_GE(n, 0);
  EXPECT_LT(n, static_cast<long>(big.size()));
  // The deadline is 50 ms; the bound is a little lower to leave room for timer differences.
  EXPECT_GE(took, std::chrono::milliseconds(45));
  EXPECT_LT(took, std::chrono::seconds(2));
  EXPECT_NE(d.lastError().find("deadline"), std::string::npos) << d.lastError();
}

TEST_F(ParportFixture, DeviceFileRefusals) {
  // A FIFO nobody reads (a printer that is not there) fails at once instead of blocking.
  const std::string fifo = tree.addPrinterFifo(1);
  DeviceFile d;
  EXPECT_EQ(d.open(fifo, false), 0);
  EXPECT_FALSE(d.lastError().empty());
  EXPECT_EQ(d.write("x", 1, 1000), -1);
  std::string error;
  EXPECT_EQ(writeFileWithDeadline(tree.root() + "/missing", "x", 1, 1000, &error), -1);
  EXPECT_FALSE(error.empty());
  // Typed paths that name nothing detected never reach open().
  PortFile f;
  EXPECT_EQ(f.open(tree.root() + "/missing", false), 0);
  EXPECT_NE(f.lastError().find("no detected"), std::string::npos) << f.lastError();
  EXPECT_EQ(f.writeByte(1, 1000), 0);
}

TEST_F(ParportFixture, WriteDeadlineRunsOnTheInjectedClock) {
  // On a virtual clock the stalled write ends when the test's time passes the deadline, not
  // before, however long that takes in real time.
  const std::string path = tree.addPrinterFifo(0);
  FifoPrinter printer(path);
  printer.pause();
  afx::VirtualClock vc;
  afx::ScopedClock scoped(vc);
  DeviceFile d;
  ASSERT_EQ(d.open(path, false), 1);
  std::vector<uint8_t> big(4 << 20, 0);
  // -2 stands for "not returned yet": write() gives -1 on failure and a count from 0 up otherwise.
  std::atomic<long> written{-2};
  std::thread t([&] { written = d.write(big.data(), big.size(), 1'000'000); });
  // Gives the thread real time to fill the pipe and fix its deadline. If the clock moved before
  // that, the deadline would lie later than the advances below reach and join() would hang.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(written.load(), -2);
  // 999 ms of the 1 s have now passed, so the write must still be waiting; the last millisecond
  // below ends it.
  vc.advanceUs(999'000);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(written.load(), -2);
  vc.advanceUs(1'000);
  t.join();
  EXPECT_GE(written.load(), 0);
  EXPECT_LT(written.load(), static_cast<long>(big.size()));
}
