// The dongle driver's stream reader against the board peer at ten times its nominal rate
// (2,500 packets per second), beside a raw read loop of the same peer on a pty, in the same run.
// Goals: zero loss; the reader's CPU below 5% of one core.
//
// Figures, each over the same number of packets:
// - reader: the peer behind the fake FTDI tree, the driver monitoring through its port; the
//   process's CPU (peer, port and reader threads) while the packets arrive;
// - raw: the same peer on its own pty, read by poll() and read() on the slave and cut into
//   packets by the protocol's scanner; the process's CPU and the loop thread's own.
// The reader's share is the difference of the two process figures plus the raw loop's own.
// The peer paces on the process clock, which this bench runs ten times faster than real time
// (the reader's waits are thereby ten times shorter: its figure is, if anything, too high).
//
// Usage: dongle_peer_bench [packets, default 10000]
#include "FtTestTree.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpenqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "acquisition/openbci_board_core/testing/DonglePeer.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FaceFtdiCdm.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"
#include "afx/Clock.h"
#include "afx/ProfileSettings.h"
#include "afxui/WinApp.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using Peer = openbci::testing::DonglePeer;
using Steady = std::chrono::steady_clock;

constexpr uint64_t kSpeedUp = 10;

// Time ten times faster than the steady clock.
class FastClock final : public afx::Clock {
 public:
  uint64_t nowUs() const override { return kSpeedUp * realUs(); }
  void sleepUntilUs(uint64_t deadlineUs) override {
    const uint64_t now = nowUs();
    if (deadlineUs > now) std::this_thread::sleep_for(std::chrono::microseconds((deadlineUs - now) / kSpeedUp));
  }
  void preciseSleepUntilUs(uint64_t deadlineUs) override { sleepUntilUs(deadlineUs); }
  bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    if (deadlineUs == UINT64_MAX) {
      cv.wait(lock, ready);
      return true;
    }
    const uint64_t now = nowUs();
    const uint64_t left = deadlineUs > now ? (deadlineUs - now) / kSpeedUp : 0;
    return cv.wait_for(lock, std::chrono::microseconds(left), ready);
  }
  int64_t pollBudgetUs(uint64_t deadlineUs) const override {
    if (deadlineUs == UINT64_MAX) return -1;
    const uint64_t now = nowUs();
    return deadlineUs > now ? int64_t((deadlineUs - now) / kSpeedUp) : 0;
  }

 private:
  static uint64_t realUs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(Steady::now().time_since_epoch()).count());
  }
};

double cpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The fake FTDI tree outside a test run.
class BenchTree : public FtTree {
 public:
  void TestBody() override {}
  void up() { SetUp(); }
  void down() { TearDown(); }
  int add(const std::string& tty, const std::string& serial) {
    devenum::testing::FakeUsbSerial d = converter(tty, "1", serial);
    d.productId = 0x6015;
    return addConverter(d);
  }
  int masterFd(int index) const { return master(index); }
  const testsupport::TempDir& dir() const { return m_dir; }
};

struct Figures {
  uint64_t packets = 0;
  uint64_t lost = 0;
  double seconds = 0;
  double processCpu = 0;
  double loopCpu = 0;
};

Peer::Options peerOptions(uint64_t packets) {
  Peer::Options o;
  o.paced = true;
  o.maxPackets = packets;
  return o;
}

Figures runReader(BenchTree& tree, uint64_t packets) {
  Figures f;
  const int index = tree.add("ttyUSB0", "DQBENCH0");
  Peer peer(tree.masterFd(index), peerOptions(packets));
  CFaceFtdiCdmqv face;
  if (face.findOpenAllDvcPortAllInfo(1) < 1) return f;
  UsbComRecord port = face.holdUsbCom(0);
  if (!port || !port->openIdxSnDsLc()) return f;
  port->config4OpenBci();
  port->setConfig();
  CExgDriverBciOpenqv driver;
  driver.checkInitConfigUserDetect(1, 1);
  driver.m_pConfigUser->m_nHardwareType = 2;
  CExgDeviceBci* device = driver.CreateDevice(2);
  device->selectChnGeom2Link(2);
  device->m_bEnabled = 1;
  driver.m_pPort = port.get();
  driver.m_holdPort = port;
  CMeAcqDataqv data;
  data.getMEGRecordInfoqv()->samplesPerTrial = 2500;
  data.getMEGRecordInfoqv()->trials = 1;
  if (driver._09CheckInitTrlChn(&data, 0) != 1) return f;

  const double cpu0 = cpuSeconds(RUSAGE_SELF);
  const auto t0 = Steady::now();
  if (driver.AcqMonit(&data, nullptr) != 1) return f;
  const auto end = t0 + std::chrono::seconds(10 + packets / 1000);
  while (driver.streamCounts().samples < packets && Steady::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  f.seconds = std::chrono::duration<double>(Steady::now() - t0).count();
  f.processCpu = cpuSeconds(RUSAGE_SELF) - cpu0;
  driver.AcqStop();
  driver.joinAcqThread();
  const CExgDriverBciOpen06Record::StreamCounts counts = driver.streamCounts();
  f.packets = counts.packets;
  // Packets not read are lost as well as those missing by their numbers.
  f.lost = counts.lostPackets + (packets - std::min(packets, counts.packets + counts.lostPackets));
  return f;
}

Figures runRaw(BenchTree& tree, uint64_t packets) {
  Figures f;
  const int index = tree.add("ttyUSB1", "DQBENCH1");
  const int slave = open(ptsname(tree.masterFd(index)), O_RDWR | O_NOCTTY);
  if (slave < 0) return f;
  termios t{};
  tcgetattr(slave, &t);
  cfmakeraw(&t);
  tcsetattr(slave, TCSANOW, &t);
  Peer peer(tree.masterFd(index), peerOptions(packets));
  const double cpu0 = cpuSeconds(RUSAGE_SELF);
  const auto t0 = Steady::now();
  std::thread loop([&] {
    const double own0 = cpuSeconds(RUSAGE_THREAD);
    openbci::PacketScanner scanner;
    openbci::PairingState pairing;
    openbci::Sample sample;
    const char start = openbci::kCmdStartStream;
    if (write(slave, &start, 1) != 1) return;
    uint8_t buffer[4096];
    const auto end = t0 + std::chrono::seconds(10 + packets / 1000);
    while (scanner.packets() < packets && Steady::now() < end) {
      pollfd p{slave, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      const ssize_t n = read(slave, buffer, sizeof buffer);
      if (n > 0) scanner.feed(buffer, size_t(n), [&](const uint8_t* packet) { openbci::decodePacket(packet, pairing, sample); });
    }
    f.loopCpu = cpuSeconds(RUSAGE_THREAD) - own0;
    f.packets = pairing.packets;
    f.lost = pairing.lostPackets + (packets - std::min(packets, pairing.packets + pairing.lostPackets));
  });
  loop.join();
  f.seconds = std::chrono::duration<double>(Steady::now() - t0).count();
  f.processCpu = cpuSeconds(RUSAGE_SELF) - cpu0;
  const char stop = openbci::kCmdStopStream;
  (void)!write(slave, &stop, 1);
  close(slave);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t packets = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000;
  BenchTree tree;
  tree.up();
  afx::profile::setFile(tree.dir().path() + "/profile.ini");
  CWinApp app(u"DonglePeerBench");
  FastClock fast;
  afx::ScopedClock useFast(fast);

  const Figures reader = runReader(tree, packets);
  const Figures raw = runRaw(tree, packets);
  const double readerShare = reader.processCpu - raw.processCpu + raw.loopCpu;
  auto pct = [](double cpu, double seconds) { return seconds > 0 ? 100.0 * cpu / seconds : 0.0; };
  std::printf("dongle peer at %llu packets/s, %llu packets\n", (unsigned long long)(250 * kSpeedUp),
              (unsigned long long)packets);
  std::printf("reader:   %llu packets, %llu lost, %.2f s, process CPU %.2f%%\n", (unsigned long long)reader.packets,
              (unsigned long long)reader.lost, reader.seconds, pct(reader.processCpu, reader.seconds));
  std::printf("raw loop: %llu packets, %llu lost, %.2f s, process CPU %.2f%%, loop thread %.2f%%\n",
              (unsigned long long)raw.packets, (unsigned long long)raw.lost, raw.seconds, pct(raw.processCpu, raw.seconds),
              pct(raw.loopCpu, raw.seconds));
  std::printf("reader's share %.2f%% of one core (goal < 5%%), %.1fx the raw loop's own\n",
              pct(readerShare, reader.seconds), raw.loopCpu > 0 ? readerShare / raw.loopCpu : 0.0);
  const bool ok = reader.lost == 0 && raw.lost == 0 && reader.packets == packets;
  std::printf("%s\n", ok ? "zero loss" : "LOSS");
  afx::profile::setFile("");
  tree.down();
  return ok ? 0 : 1;
}
