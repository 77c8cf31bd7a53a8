/*
 * Builds the surroundings the converter tests run in: a device tree in a temporary directory, one
 * pty pair for each converter added, and a chip opener that records calls. The library opens the
 * slave end through the tree's device node, while the test plays the far end on the master. SetUp
 * installs the opener and the device root as global hooks, and TearDown takes them out again.
 * Converters are known by the order in which they were added, starting at 0.
 */
#include "FtTestTree.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

class FakeChip : public ftd2xx::FtdiChip {
 public:
  // Keeps a reference and not a copy, so a test that changes the opener's result or values also
  // changes chips already open. The opener must outlive them.
  explicit FakeChip(const FakeChipOpener& opener) : m_opener(opener) {}
  ftd2xx::ChipType type() const override { return m_opener.type; }
  int readChipId(DWORD& chipId) override {
    if (m_opener.result == 0) chipId = m_opener.chipId;
    return m_opener.result;
  }
  int setBitMode(UCHAR mask, UCHAR mode) override {
    m_opener.log->bitModes.emplace_back(mask, mode);
    return m_opener.result;
  }
  int readPins(UCHAR& pins) override {
    if (m_opener.result == 0) pins = m_opener.pins;
    return m_opener.result;
  }
  int readEepromWord(int wordOffset, WORD& value) override {
    // The value carries its own offset, so word 3 reads as 0x4003 and a wrong offset shows.
    if (m_opener.result == 0) value = static_cast<WORD>(0x4000 + wordOffset);
    return m_opener.result;
  }

 private:
  const FakeChipOpener& m_opener;
};

}  // namespace

std::unique_ptr<ftd2xx::FtdiChip> FakeChipOpener::open(const ftd2xx::ChipAddress& address) {
  // Recorded before the check, so refused attempts are in the log as well.
  log->opened.push_back(address);
  if (!reachable) return nullptr;
  return std::make_unique<FakeChip>(*this);
}

void FtTree::SetUp() {
  m_tree = std::make_unique<devenum::testing::FakeSysfs>(m_dir.path());
  m_chip = std::make_shared<FakeChipOpener>();
  ftd2xx::setChipOpener(m_chip);
  ftd2xx::setDeviceRoot(m_dir.path().c_str());
}

void FtTree::TearDown() {
  ftd2xx::setDeviceRoot(nullptr);
  ftd2xx::setChipOpener(nullptr);
  devenum::setComAliasLookup(nullptr);
  for (int fd : m_masters) close(fd);
}

int FtTree::addConverter(devenum::testing::FakeUsbSerial device) {
  int masterFd = -1, slaveFd = -1;
  char name[128];
  EXPECT_EQ(openpty(&masterFd, &slaveFd, name, nullptr, nullptr), 0);
  termios t{};
  tcgetattr(masterFd, &t);
  // Raw mode stops the pair from echoing or translating bytes, which would spoil the comparisons.
  cfmakeraw(&t);
  tcsetattr(masterFd, TCSANOW, &t);
  // Lets peerRead come back when no bytes are there instead of blocking past its deadline.
  fcntl(masterFd, F_SETFL, fcntl(masterFd, F_GETFL) | O_NONBLOCK);
  close(slaveFd);  // the master keeps the pair alive
  m_tree->addUsbSerial(device);
  m_tree->addDevNode(device.tty, name);
  m_masters.push_back(masterFd);
  return static_cast<int>(m_masters.size()) - 1;
}

void FtTree::peerWrite(int index, const std::string& bytes) {
  ASSERT_EQ(write(m_masters[index], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::string FtTree::peerRead(int index, std::size_t count, int ms) {
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (out.size() < count && std::chrono::steady_clock::now() < deadline) {
    pollfd p{m_masters[index], POLLIN, 0};
    // Short slices bring the loop back to its deadline; fewer bytes than asked for are returned
    // once it passes.
    poll(&p, 1, 10);
    char buffer[512];
    const ssize_t n = read(m_masters[index], buffer, std::min(sizeof buffer, count - out.size()));
    if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

devenum::testing::FakeUsbSerial converter(const std::string& tty, const std::string& chain, const std::string& serial) {
  devenum::testing::FakeUsbSerial d;
  d.tty = tty;
  d.portChain = chain;
  d.serial = serial;
  return d;
}
