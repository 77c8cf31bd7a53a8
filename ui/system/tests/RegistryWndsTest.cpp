// Converter latency and port restart on a fake device tree laid out as the kernel lays it out.
#include "ui/system/RegistryWnds.h"

#include "afx/Clock.h"
#include "afx/SystemDevices.h"
#include "afxui/Wnd.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::string read(const fs::path& file) {
  std::ifstream in(file);
  std::string s;
  std::getline(in, s);
  return s;
}

class FakeDeviceTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root = tmp.path();
    afx::sys::setSystemRoot(root.string());
    CRegistryWnds::restartSettleMs = 0;
    addPort("ttyUSB0", "FT232R USB UART", "16", true);
    addPort("ttyUSB1", "FT232R USB UART", "1", true);
    addPort("ttyUSB12", "FT2232H", "1", true);
    addPort("ttyACM0", "", "", false);
    write(sys() / "class/tty/tty1/dev", "4:1");  // a virtual terminal: no device behind it
    write(sys() / "bus/usb-serial/drivers/ftdi_sio/module", "");
  }
  void TearDown() override {
    afx::sys::setSystemRoot("/");
    CRegistryWnds::restartSettleMs = 7000;
  }

  fs::path sys() const { return root / "sys"; }
  fs::path device(const std::string& port) const { return sys() / "devices/usb1" / port / "1-1:1.0" / port; }

  // A USB device with its product name, the port below it with its driver's bind files, and
  // the links of the tty class (and of the FTDI driver) to the port.
  void addPort(const std::string& port, const std::string& product, const std::string& latency, bool ftdi) {
    const fs::path d = device(port);
    if (!product.empty()) write(d.parent_path().parent_path() / "product", product);
    write(d / "driver/bind", "");
    write(d / "driver/unbind", "");
    if (!latency.empty()) write(d / "latency_timer", latency + "\n");
    fs::create_directories(sys() / "class/tty" / port);
    fs::create_directory_symlink(d, sys() / "class/tty" / port / "device");
    if (ftdi) {
      fs::create_directories(sys() / "bus/usb-serial/drivers/ftdi_sio");
      fs::create_directory_symlink(d, sys() / "bus/usb-serial/drivers/ftdi_sio" / port);
    }
  }
  bool restarted(const std::string& port) const {
    return read(device(port) / "driver/unbind") == port && read(device(port) / "driver/bind") == port;
  }

  testsupport::TempDir tmp;
  fs::path root;
};

}  // namespace

TEST_F(FakeDeviceTree, PortsAreListedWithFriendlyNames) {
  std::vector<afx::sys::SerialPort> ports;
  int error = -1;
  ASSERT_TRUE(afx::sys::listSerialPorts(ports, error));
  EXPECT_EQ(error, 0);
  ASSERT_EQ(ports.size(), 4u);
  EXPECT_EQ(ports[0].friendlyName, "ttyACM0");
  EXPECT_EQ(ports[1].friendlyName, "FT232R USB UART (ttyUSB0)");
  EXPECT_EQ(ports[3].friendlyName, "FT2232H (ttyUSB12)");

  std::vector<std::string> ftdi;
  ASSERT_TRUE(afx::sys::listFtdiDevices(ftdi));
  EXPECT_EQ(ftdi, (std::vector<std::string>{"ttyUSB0", "ttyUSB1", "ttyUSB12"}));
  DWORD ms = 0;
  ASSERT_TRUE(afx::sys::readFtdiLatency("ttyUSB0", ms));
  EXPECT_EQ(ms, 16u);
  EXPECT_FALSE(afx::sys::readFtdiLatency("../../../ttyUSB0", ms));
}

// Only the converter the text names gets the latency and restarts; a text that is part of other
// names ("ttyUSB1" of ttyUSB12, "ttyUSB") names none of them.
TEST_F(FakeDeviceTree, OnlyTheNamedConverterGetsTheLatencyAndRestarts) {
  const char* all[] = {"ttyUSB0", "ttyUSB1", "ttyUSB12"};
  struct Case {
    const char* text;
    const char* named;  // nullptr: none
  } cases[] = {
      {"ttyUSB1", "ttyUSB1"},
      {"/dev/ttyUSB12", "ttyUSB12"},
      {"FT232R USB UART (ttyUSB0)", "ttyUSB0"},
      {"ttyUSB", nullptr},
      {"USB1", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (const char* port : all) {
      write(device(port) / "latency_timer", "16\n");
      write(device(port) / "driver/bind", "");
      write(device(port) / "driver/unbind", "");
    }
    CRegistryWndsqv registry;
    EXPECT_EQ(registry.set_ftdi_latency_in_registryx(2, c.text), 0);
    for (const char* port : all) {
      const bool named = c.named && std::string(port) == c.named;
      EXPECT_EQ(read(device(port) / "latency_timer"), named ? "2" : "16") << port;
      EXPECT_EQ(restarted(port), named) << port;
    }
    EXPECT_FALSE(restarted("ttyACM0"));
  }
  // The restart alone matches the same way.
  CRegistryWndsqv registry;
  EXPECT_EQ(registry.restart_usb_devicex("ttyACM0"), 0);
  EXPECT_TRUE(restarted("ttyACM0"));
  EXPECT_FALSE(restarted("ttyUSB0"));
}

// The restarted port settles on the clock in use: the call returns only at the end of the
// settling time, and on the user-interface thread the windows' messages run meanwhile.
TEST_F(FakeDeviceTree, TheSettlingWaitKeepsTheWindowsRunning) {
  afx::VirtualClock clock;
  afx::ScopedClock inUse(clock);
  CRegistryWnds::restartSettleMs = 7000;

  // Off the user-interface thread: a plain wait.
  std::atomic<int> result{-1};
  std::thread worker([&] { result = CRegistryWndsqv().restart_usb_device("ttyUSB0"); });
  ASSERT_TRUE(clock.waitForSleepers(1));
  EXPECT_TRUE(restarted("ttyUSB0"));
  clock.advanceMs(6999);
  ASSERT_TRUE(clock.waitForSleepers(1));
  EXPECT_EQ(result.load(), -1);
  clock.advanceMs(1);
  worker.join();
  EXPECT_EQ(result.load(), 0);

  // On it: a message posted while the ports settle is handled before the call returns.
  struct Target : CWnd {
    std::atomic<uint64_t> handledAtUs{0};
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_APP + 1) handledAtUs = afx::clock().nowUs();
      return CWnd::WindowProc(message, wParam, lParam);
    }
  } target;
  ASSERT_TRUE(target.CreateEx(0, nullptr, u"target", WS_POPUP, 0, 0, 50, 50, nullptr, 0));
  const uint64_t second = clock.nowUs();
  std::thread poster([&] {
    clock.waitForSleepers(1);
    ::PostMessage(target.GetSafeHwnd(), WM_APP + 1, 0, 0);
    // One slice on: the wait takes its events, the message among them. Then the time runs out.
    clock.advanceMs(20);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (target.handledAtUs.load() == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    clock.advanceMs(7000);
  });
  EXPECT_EQ(CRegistryWndsqv().restart_usb_device("ttyUSB1"), 0);
  poster.join();
  EXPECT_GE(clock.nowUs() - second, 7000u * 1000);
  EXPECT_EQ(target.handledAtUs.load(), second + 20u * 1000) << "handled in the wait's second slice";
  target.DestroyWindow();
}

TEST_F(FakeDeviceTree, UnchangedLatenciesRestartNothingAndDoNotWait) {
  CRegistryWnds::restartSettleMs = 7000;
  CRegistryWndsqv registry;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(registry.set_ftdi_latency_in_registry(1, std::string("ttyUSB1")), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(read(device("ttyUSB1") / "latency_timer"), "1");
  EXPECT_FALSE(restarted("ttyUSB1"));
}

TEST_F(FakeDeviceTree, AFailedRestartGivesItsErrorAndUnreadableConvertersAreSkipped) {
  fs::remove(device("ttyUSB12") / "driver/bind");
  fs::remove(device("ttyUSB1") / "latency_timer");
  CRegistryWndsqv registry;
  EXPECT_EQ(registry.set_ftdi_latency_in_registryx(8, "ttyUSB12"), ENOENT);
  EXPECT_EQ(read(device("ttyUSB12") / "latency_timer"), "8");
  // The named converter's latency cannot be read: its error, not a success.
  EXPECT_EQ(registry.set_ftdi_latency_in_registryx(8, "ttyUSB1"), ENOENT);
  EXPECT_FALSE(fs::exists(device("ttyUSB1") / "latency_timer")) << "never created";
  EXPECT_FALSE(restarted("ttyUSB1"));
}

TEST_F(FakeDeviceTree, WithoutTheConverterDriverNothingHappens) {
  fs::remove_all(sys() / "bus/usb-serial/drivers/ftdi_sio");
  CRegistryWndsqv registry;
  EXPECT_EQ(registry.set_ftdi_latency_in_registryx(2, "ttyUSB0"), 0);
  EXPECT_FALSE(restarted("ttyUSB0"));
  fs::remove_all(sys() / "class/tty");
  EXPECT_EQ(registry.restart_usb_devicex("ttyUSB0"), ENOENT);
}
