// The Fastrak serial link on the COM port layer.
#include "pdi/PdiSerial.h"

#include "pdi/PdiChannel.h"

#include "comm/Comm.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace pdi {
namespace {

constexpr size_t kMaxPending = 1 << 20;  // a tracker that floods the line is cut off here

// A COM port as a byte channel.
class SerialChannel : public Channel {
 public:
  explicit SerialChannel(HANDLE h) : m_h(h) {}
  ~SerialChannel() override { CloseHandle(m_h); }
  bool write(const std::string& s) override {
    DWORD written = 0;
    return WriteFile(m_h, s.data(), DWORD(s.size()), &written, nullptr) && written == s.size();
  }
  bool readSome(std::vector<uint8_t>& into, size_t max, DWORD timeoutMs) override {
    // What is there, else wait up to the time-out for the first byte.
    COMMTIMEOUTS t{MAXDWORD, MAXDWORD, timeoutMs > 0 ? timeoutMs : 1, 0, 0};
    SetCommTimeouts(m_h, &t);
    uint8_t buf[512];
    DWORD got = 0;
    if (!ReadFile(m_h, buf, DWORD(std::min(max, sizeof buf)), &got, nullptr)) return false;
    into.insert(into.end(), buf, buf + got);
    return true;
  }
  void purge() override { PurgeComm(m_h, PURGE_RXCLEAR); }

 private:
  HANDLE m_h;
};

// The Fastrak on a byte channel: the same commands and records on its RS-232 port and on its
// USB bulk endpoints (where reads come in whole packets, so a read may bring more than asked).
class FastrakLink : public TrackerLink {
 public:
  FastrakLink(std::unique_ptr<Channel> channel, ePiCommType comm) : m_channel(std::move(channel)), m_comm(comm) {}
  ~FastrakLink() override {
    if (m_channel) write("c");
  }
  // Gives the channel back, left as it is (the probe found no Fastrak).
  std::unique_ptr<Channel> release() { return std::move(m_channel); }

  ePiTrackerType trackerType() const override { return PI_TRK_FASTRAK; }
  ePiCommType commType() const override { return m_comm; }
  CString description() const override {
    return CString(m_comm == PI_CNX_USB ? "Fastrak (USB)" : "Fastrak (serial)");
  }

  // Answers the status command with its record ("2", station, "S", ...).
  bool probe() {
    std::string status;
    return init() && command("S", status) && status.size() >= 3 && status[0] == '2' && status[2] == 'S';
  }

  // Continuous output off, binary records, centimetres.
  bool init() { return write("c") && write("f") && write("u"); }

  bool setDataList(const CPDImdat& list) override {
    std::vector<int> fl = fastrakListFor(list);
    if (fl.empty()) return false;
    for (int station = 1; station <= 4; ++station) {
      std::string cmd = "O" + std::to_string(station);
      for (int f : fl) cmd += "," + std::to_string(f);
      cmd += "\r";
      if (!write(cmd)) return false;
    }
    m_list = list;
    m_fastrakList = fl;
    return true;
  }

  bool stationMap(DWORD& map) override {
    // "l1\r" answers "21l" with one '0'/'1' per station 1 ... 4.
    std::string line;
    if (!command("l1\r", line) || line.size() < 7 || line[0] != '2' || line[2] != 'l') return false;
    map = 0;
    for (int s = 0; s < 4; ++s)
      if (line[size_t(3 + s)] == '1') map |= DWORD(1) << s;
    m_stations = __builtin_popcount(map);
    return true;
  }

  bool setStationMap(DWORD map) override {
    for (int s = 1; s <= 4; ++s) {
      const std::string cmd = "l" + std::to_string(s) + "," + ((map >> (s - 1)) & 1 ? "1" : "0") + "\r";
      if (!write(cmd)) return false;
    }
    m_stations = __builtin_popcount(map & 0xF);
    return true;
  }

  bool setMetric(bool centimetres) override { return write(centimetres ? "u" : "U"); }
  bool metric(bool& centimetres) override {
    centimetres = true;
    return true;
  }
  void setLibertyForm(bool on) override { m_liberty = on; }

  // Settings go out as "<letter><station>,v1,...<CR>" (system settings without a station);
  // reading them back is not done on this line.
  bool setValues(char command, int station, const std::vector<float>& v) override {
    char number[32];
    auto line = [&](int s) {
      std::string cmd(1, command);
      if (s > 0) cmd += std::to_string(s);
      for (size_t i = 0; i < v.size(); ++i) {
        // The C form of the number whatever the process locale is.
        const auto end = std::to_chars(number, number + sizeof number - 1, double(v[i]), std::chars_format::fixed, 4).ptr;
        *end = 0;
        if (s > 0 || i > 0) cmd += ",";
        cmd += number;
      }
      return cmd + "\r";
    };
    if (station < 0) {
      for (int s = 1; s <= 4; ++s)
        if (!write(line(s))) return false;
      return true;
    }
    return write(line(station));
  }
  bool setLabel(const std::string& label) override { return write("X" + label + "\r"); }
  bool resetConfig() override { return write("\x17"); }  // ^W: factory defaults
  bool saveConfig() override { return write("\x0B"); }   // ^K: save the configuration
  int frameRate() override { return 120; }

  bool textCommand(const std::string& cmd, std::string& response) override {
    return command(cmd, response);
  }

  bool readFrame(std::vector<uint8_t>& out, ePiErrCode& error) override {
    out.clear();
    if (m_stations <= 0) {
      DWORD map = 0;
      if (!stationMap(map) || m_stations <= 0) {
        error = PI_LINK_ERR_TIMEOUT;
        return false;
      }
    }
    m_channel->purge();
    m_pending.clear();
    if (!write("P")) {
      error = PI_LINK_ERR_WRITE;
      return false;
    }
    const size_t want = recordSize() * size_t(m_stations);
    std::vector<uint8_t> bytes;
    if (!readBytes(bytes, want, 1000)) {
      error = PI_LINK_ERR_TIMEOUT;
      return false;
    }
    // A packet may bring bytes after the record set; they belong to no request and are dropped.
    return convert(bytes.data(), want, out, error) == want;
  }

  bool startOutput(bool stylus) override {
    m_pending.clear();
    if (m_stations <= 0) {
      DWORD map = 0;
      stationMap(map);
    }
    return stylus ? true : write("C");
  }
  bool stopOutput() override {
    const bool ok = write("c");
    m_channel->purge();
    m_pending.clear();
    return ok;
  }

  bool nextFrame(std::vector<uint8_t>& out, int timeoutMs, ePiErrCode& error) override {
    out.clear();
    const size_t block = recordSize() * size_t(m_stations > 0 ? m_stations : 1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_pending.size() < block) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        error = PI_LINK_ERR_TIMEOUT;
        return false;
      }
      if (!readSome(m_pending, block - m_pending.size(), DWORD(left.count()))) {
        error = PI_LINK_ERR_LOST;
        return false;
      }
      if (m_pending.size() > kMaxPending) m_pending.clear();
    }
    const size_t used = convert(m_pending.data(), block, out, error);
    if (used != block) {
      // Lost step: drop what is there and start again with the next bytes.
      m_pending.clear();
      m_channel->purge();
      return false;
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(block));
    return true;
  }

 private:
  size_t recordSize() const {
    size_t n = 3;
    for (int f : m_fastrakList) n += size_t(fastrakItemSize(f));
    return n;
  }

  size_t convert(const uint8_t* data, size_t size, std::vector<uint8_t>& out, ePiErrCode& error) {
    if (!m_liberty) {
      out.assign(data, data + size);
      return size;
    }
    bool damaged = false;
    const size_t used = fastrakToLiberty(data, size, m_fastrakList, m_list, out, damaged);
    if (damaged) error = PI_DATA_ERR_MALFORMED;
    return used;
  }

  bool write(const std::string& s) { return m_channel->write(s); }
  bool readSome(std::vector<uint8_t>& into, size_t max, DWORD timeoutMs) {
    return m_channel->readSome(into, max, timeoutMs);
  }

  bool readBytes(std::vector<uint8_t>& into, size_t n, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (into.size() < n) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readSome(into, n - into.size(), DWORD(left.count()))) return false;
    }
    return true;
  }

  // A command whose answer is one line ending in LF (what follows the LF in the same packet is
  // dropped).
  bool command(const std::string& cmd, std::string& line) {
    line.clear();
    m_channel->purge();
    if (!write(cmd)) return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    std::vector<uint8_t> bytes;
    for (;;) {
      const auto lf = std::find(bytes.begin(), bytes.end(), uint8_t('\n'));
      if (lf != bytes.end()) {
        line.assign(bytes.begin(), lf + 1);
        return true;
      }
      if (bytes.size() > 4096) return false;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readSome(bytes, 1, DWORD(left.count()))) return false;
    }
  }

  std::unique_ptr<Channel> m_channel;
  ePiCommType m_comm;
  CPDImdat m_list;
  std::vector<int> m_fastrakList{2, 4, 1};
  std::vector<uint8_t> m_pending;
  int m_stations = 0;
  bool m_liberty = true;
};


}  // namespace

std::unique_ptr<TrackerLink> openFastrakOn(std::unique_ptr<Channel>& channel, ePiCommType comm) {
  if (!channel) return nullptr;
  auto link = std::make_unique<FastrakLink>(std::move(channel), comm);
  if (link->probe()) return link;
  channel = link->release();
  return nullptr;
}

std::unique_ptr<TrackerLink> makeFastrakLink(std::unique_ptr<Channel> channel, ePiCommType comm) {
  auto link = std::make_unique<FastrakLink>(std::move(channel), comm);
  if (!link->init()) return nullptr;
  return link;
}

std::unique_ptr<TrackerLink> openSerialTracker(const CPDIser& serial, bool fastrak, ePiErrCode& why) {
  why = PI_CNX_ERR_PORT;
  const DWORD bps = CPDIser::bitsPerSecond(serial.baudRate());
  if (bps == 0 || serial.port() < 1 || serial.port() > 255) return nullptr;
  const std::string name = "COM" + std::to_string(serial.port());
  HANDLE h = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  GetCommState(h, &dcb);
  dcb.BaudRate = bps;
  dcb.ByteSize = 8;
  dcb.Parity = serial.parity() == PI_PARITY_ODD ? ODDPARITY : serial.parity() == PI_PARITY_EVEN ? EVENPARITY : NOPARITY;
  dcb.fParity = dcb.Parity != NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = 1;
  if (!SetCommState(h, &dcb)) {
    CloseHandle(h);
    return nullptr;
  }
  why = PI_CNX_ERR_NONE_FOUND;
  std::unique_ptr<Channel> channel = std::make_unique<SerialChannel>(h);
  if (auto found = openFastrakOn(channel, PI_CNX_SERIAL)) {
    if (fastrak) {
      why = PI_NOERROR;
      return found;
    }
    why = PI_CNX_ERR_USE_FASTRAK;
    return nullptr;
  }
  // A Liberty or Patriot answers 'P' with a binary frame once binary output is set.
  const ePiTrackerType type = probeLibertyFamily(*channel);
  if (type == PI_TRK_UNKNOWN || fastrak) return nullptr;
  auto link = makeLibertyLink(std::move(channel), type, PI_CNX_SERIAL);
  why = PI_NOERROR;
  return link;
}

}  // namespace pdi
