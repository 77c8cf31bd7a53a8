// The Liberty-family link on a byte channel.
#include "pdi/PdiChannel.h"

#include <algorithm>
#include <thread>

namespace pdi {

// The target `n` is the total size of `into`, so bytes already there count and a full buffer
// succeeds even after the deadline. On failure the bytes read so far stay in `into`, which lets a
// later call carry on from them. Less than a millisecond left counts as expired.
bool Channel::readTo(std::vector<uint8_t>& into, size_t n, std::chrono::steady_clock::time_point until) {
  while (into.size() < n) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !readSome(into, n - into.size(), DWORD(left.count()))) return false;
  }
  return true;
}

namespace {

// Splits the byte stream into frames whose length follows from `m_list`. `readFrame` asks for one
// set and learns from it which stations answer; `nextFrame` uses that count to group continuous
// output into sets.
class LibertyLink : public TrackerLink {
 public:
  LibertyLink(std::unique_ptr<Channel> channel, ePiTrackerType type, ePiCommType comm)
      : m_channel(std::move(channel)), m_type(type), m_comm(comm) {}
  ~LibertyLink() override { m_channel->write("P"); }
  ePiTrackerType trackerType() const override { return m_type; }
  ePiCommType commType() const override { return m_comm; }
  CString description() const override {
    CString s(m_type == PI_TRK_PATRIOT ? "Patriot" : "Liberty");
    s += CString(m_comm == PI_CNX_USB ? " (USB)" : " (serial)");
    return s;
  }

  bool setDataList(const CPDImdat& list) override {
    // For position, Euler angles and line end this builds "O*,2,4,1" and a carriage return.
    std::string cmd = "O*";
    for (int item : list.items()) cmd += "," + std::to_string(item);
    cmd += "\r";
    if (!m_channel->write(cmd)) return false;
    // Stored only once the command is written, because `nextOne` takes the expected frame size
    // from this list.
    m_list = list;
    return true;
  }
  bool stationMap(DWORD& map) override {
    std::vector<uint8_t> frames;
    ePiErrCode error;
    if (!readFrame(frames, error)) return false;
    map = m_map;
    return true;
  }
  bool setMetric(bool centimetres) override { return m_channel->write(centimetres ? "U1\r" : "U0\r"); }
  bool readFrame(std::vector<uint8_t>& out, ePiErrCode& error) override {
    out.clear();
    m_channel->purge();
    m_pending.clear();
    if (!m_channel->write("P")) {
      error = PI_LINK_ERR_WRITE;
      return false;
    }
    // Frames of every active station, back to back; the set ends when the line goes quiet.
    DWORD map = 0;
    // The first frame may take a second; each later one gets 60 ms from the previous, so a
    // successful read always ends with that quiet wait.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    for (;;) {
      if (!nextOne(out, until, error)) {
        if (out.empty()) return false;
        break;
      }
      // Byte 2 of the newest frame is the station number, counted from 1: station 3 sets bit 2.
      // The mask keeps the shift within 32 bits.
      map |= DWORD(1) << ((out[out.size() - size_t(m_list.frameSize()) + 2] - 1) & 31);
      until = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
    }
    m_map = map;
    m_stations = __builtin_popcount(map);
    return true;
  }
  bool startOutput(bool stylus) override {
    m_pending.clear();
    // Must run before "C" is sent, since counting the stations purges the channel and sends its
    // own "P".
    if (m_stations <= 0) {
      DWORD map = 0;
      stationMap(map);
    }
    return stylus ? true : m_channel->write("C\r");
  }
  bool stopOutput() override {
    const bool ok = m_channel->write("P");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the single frame 'P' answers
    m_channel->purge();
    m_pending.clear();
    return ok;
  }
  bool nextFrame(std::vector<uint8_t>& out, int timeoutMs, ePiErrCode& error) override {
    out.clear();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // With no station counted yet, a set is taken to be one frame.
    const int want = m_stations > 0 ? m_stations : 1;
    for (int k = 0; k < want; ++k)
      if (!nextOne(out, until, error)) {
        // A partial set stays pending for the next call.
        if (error == PI_LINK_ERR_TIMEOUT && !out.empty()) {
          // Goes in front of any bytes of the next frame already pending, so stream order is kept.
          // With two stations and one frame received, the next call parses that frame again and
          // then waits for the second.
          m_pending.insert(m_pending.begin(), out.begin(), out.end());
          out.clear();
        }
        return false;
      }
    return true;
  }

 private:
  // One frame appended to `out`; bytes before a frame start and frames of another size are
  // dropped (the stream is re-synchronised at the next header).
  bool nextOne(std::vector<uint8_t>& out, std::chrono::steady_clock::time_point until, ePiErrCode& error) {
    const size_t frame = size_t(m_list.frameSize());
    for (;;) {
      if (!m_channel->readTo(m_pending, 8, until)) {
        error = PI_LINK_ERR_TIMEOUT;
        return false;
      }
      const bool header = (m_pending[0] == 'L' && m_pending[1] == 'Y') || (m_pending[0] == 'P' && m_pending[1] == 'A');
      // Payload size, low byte first: 26 and 0 give 26, which with the 8-byte header matches a
      // 34-byte frame.
      const size_t stated = size_t(m_pending[6]) | (size_t(m_pending[7]) << 8);
      if (!header || stated + 8 != frame) {
        // Dropping a single byte, not the whole header, finds a real header that begins inside the
        // rejected bytes.
        m_pending.erase(m_pending.begin());
        error = PI_DATA_ERR_MALFORMED;
        continue;
      }
      if (!m_channel->readTo(m_pending, frame, until)) {
        error = PI_LINK_ERR_TIMEOUT;
        return false;
      }
      out.insert(out.end(), m_pending.begin(), m_pending.begin() + long(frame));
      m_pending.erase(m_pending.begin(), m_pending.begin() + long(frame));
      return true;
    }
  }

  std::unique_ptr<Channel> m_channel;
  ePiTrackerType m_type;
  ePiCommType m_comm;
  CPDImdat m_list;
  // Bytes received but not yet handed out; an incomplete frame waits here across `nextFrame`
  // calls.
  std::vector<uint8_t> m_pending;
  DWORD m_map = 0;
  int m_stations = 0;
};
}  // namespace

ePiTrackerType probeLibertyFamily(Channel& channel) {
  channel.purge();
  std::vector<uint8_t> answer;
  if (!channel.write("F1\r") || !channel.write("P") ||
      !channel.readTo(answer, 2, std::chrono::steady_clock::now() + std::chrono::milliseconds(500)))
    return PI_TRK_UNKNOWN;
  const ePiTrackerType type = answer[0] == 'L' && answer[1] == 'Y'   ? PI_TRK_LIBERTY
                              : answer[0] == 'P' && answer[1] == 'A' ? PI_TRK_PATRIOT
                                                                     : PI_TRK_UNKNOWN;
  // Otherwise the tail of this answer could be read as the start of the link's first frame.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the rest of the answer
  channel.purge();
  return type;
}

// Takes ownership of the channel and requests centimetres before the caller gets the link.
std::unique_ptr<TrackerLink> makeLibertyLink(std::unique_ptr<Channel> channel, ePiTrackerType type, ePiCommType comm) {
  auto link = std::make_unique<LibertyLink>(std::move(channel), type, comm);
  link->setMetric(true);
  return link;
}

}  // namespace pdi
