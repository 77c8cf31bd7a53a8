// The Fastrak link on a USB-like channel: reads come in whole 64-byte packets that may end in
// the middle of a record or carry bytes past the answer asked for. No Fastrak is attached here;
// the channel plays one.
#include "pdi/PdiChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

float readFloat(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}

void putFloat(std::string& out, float f) { out.append(reinterpret_cast<const char*>(&f), 4); }

// A Fastrak behind bulk endpoints: two stations, binary records of position, Euler angles and
// line end. Record set n has the stylus at x = n and the reference at x = n + 0.5.
class PacketFastrak : public pdi::Channel {
 public:
  bool write(const std::string& bytes) override {
    commands.push_back(bytes);
    if (!answers) return true;
    switch (bytes[0]) {
      case 'S': m_tx += "21S  3  0  0  Fastrak USB\r\n" + afterAnswer; break;
      case 'l': m_tx += "21l1100\r\n" + afterAnswer; break;
      case 'P': m_tx += recordSet() + afterAnswer; break;
      case 'C': m_continuous = true; break;
      case 'c': m_continuous = false; break;
      default: break;
    }
    return true;
  }
  bool readSome(std::vector<uint8_t>& into, size_t max, DWORD) override {
    (void)max;  // a bulk read takes a whole packet whatever was asked
    while (m_continuous && m_tx.size() < 2 * packet) m_tx += recordSet();
    if (m_tx.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return true;
    }
    const size_t n = std::min(packet, m_tx.size());
    into.insert(into.end(), m_tx.begin(), m_tx.begin() + long(n));
    m_tx.erase(0, n);
    return true;
  }
  void purge() override { m_tx.clear(); }

  std::string recordSet() {
    std::string out;
    const int n = m_sets++;
    for (int station = 1; station <= 2; ++station) {
      out.push_back(n == damagedSet ? 'x' : '0');
      out.push_back(char('0' + station));
      out.push_back(' ');
      putFloat(out, float(n) + (station == 2 ? 0.5f : 0.0f));
      putFloat(out, -4.5f);
      putFloat(out, 3.0f);
      putFloat(out, 90.0f);
      putFloat(out, 0.0f);
      putFloat(out, float(station));
      out += "\r\n";
    }
    return out;
  }

  size_t packet = 64;  // bytes of a bulk packet
  std::vector<std::string> commands;
  std::string afterAnswer;  // bytes the device sends after an answer, in the same packet
  bool answers = true;
  int damagedSet = -1;

 private:
  std::string m_tx;
  bool m_continuous = false;
  int m_sets = 0;
};

constexpr size_t kFrame = 34;  // Liberty-form station frame: header, position, angles, line end

}  // namespace

// The probe: binary output, centimetres, then the status record; a device that does not answer
// is no Fastrak and the channel comes back for the next probe.
TEST(PdiFastrakUsb, ProbeFindsTheFastrakAndGivesOtherChannelsBack) {
  auto fake = std::make_unique<PacketFastrak>();
  PacketFastrak* device = fake.get();
  device->afterAnswer = "junk";
  std::unique_ptr<pdi::Channel> channel = std::move(fake);
  auto link = pdi::openFastrakOn(channel, PI_CNX_USB);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(channel, nullptr);
  EXPECT_EQ(link->trackerType(), PI_TRK_FASTRAK);
  EXPECT_EQ(link->commType(), PI_CNX_USB);
  EXPECT_EQ(link->description(), CString("Fastrak (USB)"));
  EXPECT_EQ(device->commands, (std::vector<std::string>{"c", "f", "u", "S"}));

  auto silent = std::make_unique<PacketFastrak>();
  silent->answers = false;
  PacketFastrak* quiet = silent.get();
  std::unique_ptr<pdi::Channel> other = std::move(silent);
  EXPECT_EQ(pdi::openFastrakOn(other, PI_CNX_USB), nullptr);
  EXPECT_EQ(other.get(), quiet);
}

// One read: the station map from 'l1', the output list, then a 'P' record set (58 bytes) that
// arrives in two 40-byte packets, the second carrying bytes past the set.
TEST(PdiFastrakUsb, SingleReadAcrossPacketsBecomesLibertyFrames) {
  auto fake = std::make_unique<PacketFastrak>();
  PacketFastrak* device = fake.get();
  device->afterAnswer = "\x01\x02\x03";
  device->packet = 40;
  auto link = pdi::makeFastrakLink(std::move(fake), PI_CNX_USB);
  ASSERT_NE(link, nullptr);
  ASSERT_TRUE(link->setDataList(CPDImdat()));
  EXPECT_NE(std::find(device->commands.begin(), device->commands.end(), "O1,2,4,1\r"), device->commands.end());
  DWORD map = 0;
  ASSERT_TRUE(link->stationMap(map));
  EXPECT_EQ(map, 0x3u);
  for (int read = 0; read < 3; ++read) {
    std::vector<uint8_t> out;
    ePiErrCode error = PI_NOERROR;
    ASSERT_TRUE(link->readFrame(out, error)) << read;
    ASSERT_EQ(out.size(), 2 * kFrame);
    EXPECT_EQ(out[0], 'L');
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(readFloat(out.data() + 8), float(read));
    EXPECT_EQ(readFloat(out.data() + 12), -4.5f);
    EXPECT_EQ(readFloat(out.data() + 28), 1.0f);
    EXPECT_EQ(out[32], '\r');
    EXPECT_EQ(out[kFrame + 2], 2);
    EXPECT_EQ(readFloat(out.data() + kFrame + 8), float(read) + 0.5f);
  }
}

// Continuous output: packets end inside records and hold parts of two sets; every set comes out
// once, in order. A damaged set is refused and the link takes up the stream again after it.
TEST(PdiFastrakUsb, ContinuousRecordsSplitOverPacketsComeOutInOrder) {
  auto fake = std::make_unique<PacketFastrak>();
  PacketFastrak* device = fake.get();
  device->damagedSet = 40;
  auto link = pdi::makeFastrakLink(std::move(fake), PI_CNX_USB);
  ASSERT_NE(link, nullptr);
  ASSERT_TRUE(link->setDataList(CPDImdat()));
  DWORD map = 0;
  ASSERT_TRUE(link->stationMap(map));
  ASSERT_TRUE(link->startOutput(false));
  EXPECT_EQ(device->commands.back(), "C");
  float last = -1;
  int refused = 0, blocks = 0;
  while (blocks < 60) {
    std::vector<uint8_t> out;
    ePiErrCode error = PI_NOERROR;
    if (!link->nextFrame(out, 200, error)) {
      EXPECT_EQ(error, PI_DATA_ERR_MALFORMED);
      ASSERT_LT(++refused, 3);
      continue;
    }
    ASSERT_EQ(out.size(), 2 * kFrame);
    const float x = readFloat(out.data() + 8);
    EXPECT_EQ(readFloat(out.data() + kFrame + 8), x + 0.5f);
    EXPECT_GT(x, last);
    if (x < 40) EXPECT_EQ(x, last + 1) << "no set lost before the damaged one";
    EXPECT_NE(x, 40.0f);
    last = x;
    ++blocks;
  }
  EXPECT_EQ(refused, 1);
  ASSERT_TRUE(link->stopOutput());
  EXPECT_EQ(device->commands.back(), "c");
}
