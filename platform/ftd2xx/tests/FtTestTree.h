// A fake device tree with FTDI converters whose tty nodes lead to pty slaves, and a fake chip
// opener, for the converter tests.
#pragma once

#include "devenum/DeviceEnum.h"
#include "devenum/testing/FakeSysfs.h"
#include "ftd2xx/FtdiChip.h"
#include "ftd2xx/Ftd2xx.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Records the chip calls; answers with the values a test sets.
class FakeChipOpener : public ftd2xx::FtdiChipOpener {
 public:
  struct Log {
    std::vector<ftd2xx::ChipAddress> opened;
    std::vector<std::pair<int, int>> bitModes;  // (mask, mode)
  };
  bool reachable = true;
  int result = 0;  // what every call answers
  DWORD chipId = 0x8E3C61D2;
  UCHAR pins = 0xA5;
  ftd2xx::ChipType type = ftd2xx::ChipType::R;
  std::shared_ptr<Log> log = std::make_shared<Log>();

  std::unique_ptr<ftd2xx::FtdiChip> open(const ftd2xx::ChipAddress& address) override;
};

class FtTree : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An FTDI converter on its own pty; returns the index of the pty pair.
  int addConverter(devenum::testing::FakeUsbSerial device);
  int master(int index) const { return m_masters[index]; }
  // Writes to the converter's far end, reads from it (waiting up to `ms`).
  void peerWrite(int index, const std::string& bytes);
  std::string peerRead(int index, std::size_t count, int ms = 1000);

  testsupport::TempDir m_dir;
  std::unique_ptr<devenum::testing::FakeSysfs> m_tree;
  std::shared_ptr<FakeChipOpener> m_chip;
  std::vector<int> m_masters;
};

// The baud rate of a pty pair, read on either end.
unsigned ptySpeed(int fd);

devenum::testing::FakeUsbSerial converter(const std::string& tty, const std::string& chain, const std::string& serial);
