#include "pdi/PDI.h"

#include "pdi/PdiExport.h"
#include "pdi/PdiLink.h"
#include "pdi/SimTracker.h"
#include "pdi/testing/FastrakPtyPeer.h"
#include "pdi/testing/LibertyPtyPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

HWND fakeWindow() { return reinterpret_cast<HWND>(static_cast<intptr_t>(0x1234)); }

// Records what the devices post, in order, with a copy of each frame's bytes.
class PostRecorder {
 public:
  struct Message {
    UINT id;
    WPARAM w;
    LPARAM l;
    std::vector<BYTE> frame;
  };
  PostRecorder() {
    pdi::setMessagePoster([this](HWND, UINT id, WPARAM w, LPARAM l) {
      std::lock_guard lock(m_mutex);
      Message msg{id, w, l, {}};
      if (id == WM_PI_RAWDATA_READY) {
        const BYTE* p = reinterpret_cast<const BYTE*>(l);
        msg.frame.assign(p, p + w);
      }
      m_messages.push_back(std::move(msg));
      return TRUE;
    });
  }
  ~PostRecorder() { pdi::setMessagePoster(nullptr); }
  std::vector<Message> messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
  }
  int count(UINT id) const {
    int n = 0;
    for (const auto& m : messages()) n += m.id == id;
    return n;
  }
  bool waitFor(UINT id, int n, int ms = 3000) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (count(id) < n) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<Message> m_messages;
};

float readFloat(const BYTE* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}

std::shared_ptr<pdi::SimTracker> twoStationTracker(ePiTrackerType type = PI_TRK_LIBERTY) {
  auto t = std::make_shared<pdi::SimTracker>(type);
  const float p1[3] = {10.5f, -3.0f, 7.25f}, e1[3] = {1, 2, 3};
  const float p2[3] = {0.5f, 1.0f, -2.0f}, e2[3] = {0, 0, 0};
  t->setStation(1, p1, e1);
  t->setStation(2, p2, e2);
  return t;
}

CPDImdat readerList() {
  CPDImdat list;
  list.Empty();
  for (int i : {9, 8, 2, 4, 1}) list.Append(i);
  return list;
}

}  // namespace

// The simulated Liberty is found on USB, takes the data list, reports its station map and
// reads one frame per active station in Liberty form.
TEST(PdiDevice, SimulatedTrackerConnectsAndReadsOneFrame) {
  pdi::ScopedSimTracker sim(twoStationTracker());
  CPDIdev dev;
  CPDIser serial(PI_BAUD_115200, PI_PARITY_NONE, TRUE);
  dev.SetSerialIF(&serial);
  EXPECT_FALSE(dev.CnxReady());
  EXPECT_EQ(dev.DiscoverCnx(FALSE), PI_CNX_USB);
  EXPECT_TRUE(dev.CnxReady());
  EXPECT_EQ(dev.TrackerType(), PI_TRK_LIBERTY);
  EXPECT_EQ(dev.GetLastResultStr(), CString("No error"));
  ASSERT_TRUE(dev.SetSDataList(-1, readerList()));
  EXPECT_EQ(sim.tracker().dataList(), readerList());
  DWORD map = 0;
  ASSERT_TRUE(dev.GetStationMap(map));
  EXPECT_EQ(map, 0x3u);
  std::vector<BYTE> buffer(4096);
  ASSERT_TRUE(dev.SetPnoBuffer(buffer.data(), DWORD(buffer.size())));
  BYTE* frame = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(dev.ReadSinglePnoBuf(frame, size));
  EXPECT_EQ(frame, buffer.data());
  ASSERT_EQ(size, 84u);
  EXPECT_EQ(frame[2], 1);
  EXPECT_EQ(frame[42 + 2], 2);
  EXPECT_EQ(frame[6] | (frame[7] << 8), 34);
  EXPECT_EQ(readFloat(frame + 16), 10.5f);
  EXPECT_EQ(readFloat(frame + 42 + 16 + 8), -2.0f);
  BYTE* last = nullptr;
  DWORD lastSize = 0;
  ASSERT_TRUE(dev.LastPnoPtr(last, lastSize));
  EXPECT_EQ(last, frame);
  EXPECT_TRUE(dev.Disconnect());
  EXPECT_FALSE(dev.CnxReady());
  EXPECT_FALSE(dev.ReadSinglePnoBuf(frame, size));
  EXPECT_EQ(dev.GetLastResult(), PI_LINK_ERR_NOT_CONNECTED);
}

// A Fastrak or a G4 found by the generic device names the device class that drives it; the G4
// device asks for its calibration file and then refuses, as its protocol is not public.
TEST(PdiDevice, DiscoveryHandsOnFastrakAndRefusesG4) {
  {
    pdi::ScopedSimTracker sim(twoStationTracker(PI_TRK_FASTRAK));
    CPDIdev generic;
    EXPECT_EQ(generic.DiscoverCnx(), PI_CNX_NONE);
    EXPECT_EQ(uint32_t(generic.GetLastResult()), 0x20080005u);
    CPDIfastrak fastrak;
    fastrak.EmulateLibertyPno(TRUE);
    EXPECT_EQ(fastrak.DiscoverCnx(), PI_CNX_USB);
    EXPECT_EQ(fastrak.TrackerType(), PI_TRK_FASTRAK);
  }
  {
    pdi::ScopedSimTracker sim(twoStationTracker(PI_TRK_G4));
    CPDIdev generic;
    EXPECT_EQ(generic.DiscoverCnx(), PI_CNX_NONE);
    EXPECT_EQ(uint32_t(generic.GetLastResult()), 0x20080006u);
    CPDIg4 g4;
    EXPECT_EQ(g4.DiscoverCnx(), PI_CNX_NONE);
    EXPECT_EQ(g4.GetLastResult(), PI_CNX_ERR_G4_CALFILE);
    EXPECT_TRUE(g4.SetSrcCalFilePath(CString("/tmp/source.g4c")));
    EXPECT_EQ(g4.DiscoverCnx(), PI_CNX_NONE);
    EXPECT_EQ(g4.GetLastResultStr(),
              CString("G4 protocol is not available on this system: the G4 cannot be connected"));
    EXPECT_FALSE(g4.CnxReady());
  }
}

// Continuous output posts started, frames (into the P&O buffer, wrapping at its end) and
// stopped; the frame count of the host follows; stylus output sends a frame per press.
TEST(PdiDevice, ContinuousAndStylusOutputPostMessages) {
  PostRecorder posts;
  pdi::ScopedSimTracker sim(twoStationTracker());
  sim.tracker().setPeriodMs(1);
  CPDIdev dev;
  ASSERT_EQ(dev.DiscoverCnx(), PI_CNX_USB);
  ASSERT_TRUE(dev.SetSDataList(-1, readerList()));
  std::vector<BYTE> buffer(84 * 3 + 10);  // room for three blocks: the fourth starts again at 0
  ASSERT_TRUE(dev.SetPnoBuffer(buffer.data(), DWORD(buffer.size())));
  ASSERT_TRUE(dev.StartContPno(fakeWindow()));
  EXPECT_FALSE(dev.StartStylusPno(fakeWindow()));
  EXPECT_EQ(dev.GetLastResult(), PI_CMD_ERR_BUSY);
  ASSERT_TRUE(posts.waitFor(WM_PI_RAWDATA_READY, 5));
  ASSERT_TRUE(dev.StopContPno());
  ASSERT_TRUE(posts.waitFor(WM_PI_DATA_STOPPED, 1));
  const auto msgs = posts.messages();
  ASSERT_GE(msgs.size(), 7u);
  EXPECT_EQ(msgs.front().id, WM_PI_DATA_STARTED);
  EXPECT_EQ(msgs.back().id, WM_PI_DATA_STOPPED);
  int frames = 0;
  for (const auto& m : msgs) {
    if (m.id != WM_PI_RAWDATA_READY) continue;
    EXPECT_EQ(m.w, 84u);
    const BYTE* at = reinterpret_cast<const BYTE*>(m.l);
    EXPECT_EQ(at, buffer.data() + 84 * (frames % 3));
    // The frame count item (first item) counts up by one per frame.
    uint32_t fc;
    std::memcpy(&fc, m.frame.data() + 8, 4);
    EXPECT_EQ(fc, uint32_t(frames + 1));
    ++frames;
  }
  DWORD host = 0;
  dev.LastHostFrameCount(host);
  EXPECT_EQ(host, DWORD(frames));

  PostRecorder stylusPosts;
  ASSERT_TRUE(dev.SetSStylusMode(1, PI_STYMODE_POINT));
  EXPECT_EQ(sim.tracker().stylusMode(1), PI_STYMODE_POINT);
  ASSERT_TRUE(dev.StartStylusPno(fakeWindow()));
  ASSERT_TRUE(stylusPosts.waitFor(WM_PI_DATA_STARTED, 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(stylusPosts.count(WM_PI_RAWDATA_READY), 0);
  sim.tracker().pressStylus();
  sim.tracker().pressStylus();
  ASSERT_TRUE(stylusPosts.waitFor(WM_PI_RAWDATA_READY, 2));
  ASSERT_TRUE(dev.StopStylusPno());
  EXPECT_EQ(stylusPosts.count(WM_PI_RAWDATA_READY), 2);
  EXPECT_EQ(stylusPosts.count(WM_PI_DATA_STOPPED), 1);
}

// A link that breaks during output posts an error and the stopped message; the device
// refuses a P&O buffer change while output runs.
TEST(PdiDevice, LostLinkEndsOutput) {
  PostRecorder posts;
  pdi::ScopedSimTracker sim(twoStationTracker());
  CPDIdev dev;
  ASSERT_EQ(dev.DiscoverCnx(), PI_CNX_USB);
  ASSERT_TRUE(dev.StartContPno(fakeWindow()));
  BYTE b[10];
  EXPECT_FALSE(dev.SetPnoBuffer(b, 10));
  sim.tracker().setBroken(true);
  ASSERT_TRUE(posts.waitFor(WM_PI_DATA_STOPPED, 1));
  bool error = false;
  for (const auto& m : posts.messages())
    if (m.id == WM_PI_RAWDATA_ERROR) error = m.w == PI_LINK_ERR_LOST;
  EXPECT_TRUE(error);
  EXPECT_TRUE(dev.StopContPno());
}

// Fastrak records on a serial line: discovery probes with 'S', the Fastrak device connects,
// the output list becomes the Fastrak's items, and 'P' records come back in Liberty form.
TEST(PdiDevice, FastrakOnSerialPortReadsLibertyFrames) {
  pdi::testing::FastrakPtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  peer.setStation(1, {12.0f, -4.5f, 3.0f}, {90.0f, 0.0f, -45.0f});
  peer.setStation(2, {2.0f, 0.5f, -1.0f}, {0, 0, 0});
  CPDIser serial(PI_BAUD_115200, PI_PARITY_NONE, TRUE);
  serial.SetPDISerialPort(7);
  CPDIdev generic;
  generic.SetSerialIF(&serial);
  EXPECT_EQ(generic.DiscoverCnx(), PI_CNX_NONE);
  EXPECT_EQ(uint32_t(generic.GetLastResult()), 0x20080005u);

  CPDIfastrak fastrak;
  fastrak.EmulateLibertyPno(TRUE);
  fastrak.SetSerialIF(&serial);
  ASSERT_EQ(fastrak.DiscoverCnx(), PI_CNX_SERIAL) << fastrak.GetLastResultStr().toUtf8();
  EXPECT_EQ(fastrak.TrackerType(), PI_TRK_FASTRAK);
  CPDImdat list;  // the default: position, Euler angles, line end
  ASSERT_TRUE(fastrak.SetSDataList(-1, list));
  EXPECT_EQ(peer.outputList(), (std::vector<int>{2, 4, 1}));
  DWORD map = 0;
  ASSERT_TRUE(fastrak.GetStationMap(map));
  EXPECT_EQ(map, 0x3u);
  BYTE* frame = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(fastrak.ReadSinglePnoBuf(frame, size)) << fastrak.GetLastResultStr().toUtf8();
  ASSERT_EQ(size, 2u * 34u);
  EXPECT_EQ(frame[0], 'L');
  EXPECT_EQ(frame[2], 1);
  EXPECT_EQ(readFloat(frame + 8), 12.0f);
  EXPECT_EQ(readFloat(frame + 20 + 8), -45.0f);
  EXPECT_EQ(frame[32], '\r');
  EXPECT_EQ(frame[34 + 2], 2);
  EXPECT_EQ(readFloat(frame + 34 + 16), -1.0f);
  const auto cmds = peer.commands();
  EXPECT_NE(std::find(cmds.begin(), cmds.end(), "f"), cmds.end());
  EXPECT_NE(std::find(cmds.begin(), cmds.end(), "u"), cmds.end());

  PostRecorder posts;
  ASSERT_TRUE(fastrak.StartContPno(fakeWindow()));
  ASSERT_TRUE(posts.waitFor(WM_PI_RAWDATA_READY, 3));
  ASSERT_TRUE(fastrak.StopContPno());
  for (const auto& m : posts.messages())
    if (m.id == WM_PI_RAWDATA_READY) {
      ASSERT_EQ(m.w, 68u);
      EXPECT_EQ(readFloat(m.frame.data() + 8 + 4), -4.5f);
    }
  EXPECT_TRUE(fastrak.Disconnect());
}

// Frames go to a TCP client and to a UDP listener while export runs.
TEST(PdiDevice, ExportsSendEveryBlock) {
  pdi::Exporter ex;
  ASSERT_TRUE(ex.startTcp("127.0.0.1", 0));
  EXPECT_FALSE(ex.startTcp("127.0.0.1", 0));
  const int client = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(ex.tcpPort());
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);

  const int udp = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in u{};
  u.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &u.sin_addr);
  ASSERT_EQ(bind(udp, reinterpret_cast<sockaddr*>(&u), sizeof u), 0);
  socklen_t n = sizeof u;
  getsockname(udp, reinterpret_cast<sockaddr*>(&u), &n);
  ASSERT_TRUE(ex.startUdp("127.0.0.1", ntohs(u.sin_port)));
  EXPECT_FALSE(ex.startUdp("not-an-address", 5123));

  const uint8_t block[5] = {1, 2, 3, 4, 5};
  ex.send(block, 5);
  char got[16] = {};
  pollfd f{client, POLLIN, 0};
  ASSERT_EQ(poll(&f, 1, 2000), 1);
  EXPECT_EQ(recv(client, got, sizeof got, 0), 5);
  EXPECT_EQ(std::memcmp(got, block, 5), 0);
  pollfd g{udp, POLLIN, 0};
  ASSERT_EQ(poll(&g, 1, 2000), 1);
  EXPECT_EQ(recv(udp, got, sizeof got, 0), 5);
  EXPECT_TRUE(ex.stop(pdi::Exporter::tcp));
  EXPECT_FALSE(ex.stop(pdi::Exporter::tcp));
  EXPECT_TRUE(ex.stop(pdi::Exporter::udp));
  close(client);
  close(udp);
  EXPECT_EQ(pdi::Exporter::pipePath("//./pipe/PDIPnOPipe").substr(
                pdi::Exporter::pipePath("//./pipe/PDIPnOPipe").size() - 11),
            "/PDIPnOPipe");
  EXPECT_EQ(pdi::Exporter::pipePath("\\\\.\\pipe\\..\\..\\etc").find(".."), std::string::npos);
}

// A Liberty or Patriot on a serial line is driven by the generic device: binary output, the
// output list for all stations, 'P' frames as they come, continuous output re-synchronised
// past junk on the line. The Fastrak device does not take it.
TEST(PdiDevice, LibertyAndPatriotOnSerialPort) {
  for (bool patriot : {false, true}) {
    SCOPED_TRACE(patriot ? "Patriot" : "Liberty");
    pdi::testing::LibertyPtyPeer peer(8, patriot);
    ASSERT_TRUE(peer.ok());
    pdi::StationValues a, b;
    a.station = 1;
    a.position[0] = 4.0f;
    b.station = 2;
    b.position[0] = 1.5f;
    peer.setStation(a);
    peer.setStation(b);
    CPDIser serial(PI_BAUD_115200, PI_PARITY_NONE, TRUE);
    serial.SetPDISerialPort(8);
    CPDIfastrak fastrak;
    fastrak.SetSerialIF(&serial);
    EXPECT_EQ(fastrak.DiscoverCnx(), PI_CNX_NONE);

    CPDIdev dev;
    dev.SetSerialIF(&serial);
    ASSERT_EQ(dev.DiscoverCnx(), PI_CNX_SERIAL) << dev.GetLastResultStr().toUtf8();
    EXPECT_EQ(dev.TrackerType(), patriot ? PI_TRK_PATRIOT : PI_TRK_LIBERTY);
    ASSERT_TRUE(dev.SetSDataList(-1, readerList()));
    DWORD map = 0;
    ASSERT_TRUE(dev.GetStationMap(map));
    EXPECT_EQ(map, 0x3u);
    BYTE* frame = nullptr;
    DWORD size = 0;
    ASSERT_TRUE(dev.ReadSinglePnoBuf(frame, size));
    ASSERT_EQ(size, 84u);
    EXPECT_EQ(frame[0], patriot ? 'P' : 'L');
    EXPECT_EQ(readFloat(frame + 16), 4.0f);
    EXPECT_EQ(readFloat(frame + 42 + 16), 1.5f);
    const auto cmds = peer.commands();
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), "F1\r"), cmds.end());
    EXPECT_EQ(peer.outputList(), readerList());  // the peer has answered with frames of it

    PostRecorder posts;
    peer.setNoise(true);
    ASSERT_TRUE(dev.StartContPno(fakeWindow()));
    ASSERT_TRUE(posts.waitFor(WM_PI_RAWDATA_READY, 4));
    ASSERT_TRUE(dev.StopContPno());
    for (const auto& m : posts.messages())
      if (m.id == WM_PI_RAWDATA_READY) {
        ASSERT_EQ(m.w, 84u);
        EXPECT_EQ(m.frame[2], 1);
        EXPECT_EQ(m.frame[42 + 2], 2);
      }
  }
}

// The console's configuration calls on a (simulated) Fastrak: what a Set call stores its Get
// call reads back, per station or for all; presets set both filters; bad stations are refused.
TEST(PdiDevice, FastrakConfigurationCalls) {
  pdi::ScopedSimTracker sim(twoStationTracker(PI_TRK_FASTRAK));
  CPDIfastrak dev;
  ASSERT_EQ(dev.DiscoverCnx(TRUE), PI_CNX_USB);
  ASSERT_TRUE(dev.SetSIncrement(-1, 0.25f));
  ASSERT_TRUE(dev.SetSIncrement(2, 1.5f));
  float inc = 0;
  ASSERT_TRUE(dev.GetSIncrement(1, inc));
  EXPECT_EQ(inc, 0.25f);
  ASSERT_TRUE(dev.GetSIncrement(2, inc));
  EXPECT_EQ(inc, 1.5f);
  EXPECT_FALSE(dev.GetSIncrement(5, inc));
  EXPECT_EQ(dev.GetLastResult(), PI_CMD_ERR_BAD_ARGUMENT);

  PDI3vec o{1, 2, 3}, x{4, 5, 6}, y{7, 8, 9}, a, b, c;
  ASSERT_TRUE(dev.SetSAlignment(1, o, x, y));
  ASSERT_TRUE(dev.GetSAlignment(1, a, b, c));
  EXPECT_EQ(c.z, 9.0f);
  ASSERT_TRUE(dev.ResetSAlignment(1));
  ASSERT_TRUE(dev.GetSAlignment(1, a, b, c));
  EXPECT_EQ(b.x, 200.0f);

  BOOL track = TRUE;
  ASSERT_TRUE(dev.GetSHemiTrack(1, track));
  EXPECT_FALSE(track);
  ASSERT_TRUE(dev.SetSHemiTrack(1));
  ASSERT_TRUE(dev.GetSHemiTrack(1, track));
  EXPECT_TRUE(track);

  ASSERT_TRUE(dev.SetPresetFilters(PI_FILTER_HEAVY));
  CPDIfilter att, pos;
  ASSERT_TRUE(dev.GetAttFilter(att));
  ASSERT_TRUE(dev.GetPosFilter(pos));
  EXPECT_EQ(att.m_fLowValue, 0.05f);
  EXPECT_EQ(pos.m_fSensitivity, 1.0f);
  EXPECT_FALSE(dev.SetPresetFilters(7));

  ASSERT_TRUE(dev.SetCfgLabel(CString("Lab\r\nA")));
  CString label;
  ASSERT_TRUE(dev.GetCfgLabel(label));
  EXPECT_EQ(label, CString("Lab  A"));
  ASSERT_TRUE(dev.SetSyncMode(2));
  int mode = -1;
  ASSERT_TRUE(dev.GetSyncMode(mode));
  EXPECT_EQ(mode, 2);
  EXPECT_FALSE(dev.SetSyncMode(3));
  ASSERT_TRUE(dev.ResetCfg());
  ASSERT_TRUE(dev.GetSyncMode(mode));
  EXPECT_EQ(mode, 0);
  LONGLONG rate = 0;
  ASSERT_TRUE(dev.GetFrameRate(rate));
  EXPECT_GT(rate, 0);
}

// On the serial line a Set call goes out as the Fastrak's command text; without Liberty
// emulation records come as the Fastrak writes them.
TEST(PdiDevice, FastrakSerialSettingsAndNativeRecords) {
  pdi::testing::FastrakPtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  peer.setStation(1, {1.0f, 2.0f, 3.0f}, {0, 0, 0});
  CPDIser serial(PI_BAUD_115200, PI_PARITY_NONE, TRUE);
  serial.SetPDISerialPort(7);
  CPDIfastrak dev;
  dev.SetSerialIF(&serial);
  ASSERT_EQ(dev.DiscoverCnx(), PI_CNX_SERIAL);
  ASSERT_TRUE(dev.SetSIncrement(2, 2.5f));
  ASSERT_TRUE(dev.SetSTipOffset(-1, PDI3vec{0.5f, 0, -1}));
  dev.EmulateLibertyPno(FALSE);
  BYTE* frame = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(dev.ReadSinglePnoBuf(frame, size));
  ASSERT_EQ(size, 29u);  // '0', station, error, position, Euler angles, CR LF
  EXPECT_EQ(frame[0], '0');
  EXPECT_EQ(frame[1], '1');
  EXPECT_EQ(readFloat(frame + 3 + 8), 3.0f);
  const auto cmds = peer.commands();
  // The peer reads only some commands whole; the bytes of the others arrive in order.
  std::string all;
  for (const auto& c : cmds) all += c;
  EXPECT_NE(all.find("I2,2.5000\r"), std::string::npos);
  EXPECT_NE(all.find("N4,0.5000,0.0000,-1.0000\r"), std::string::npos);
  PDI3vec v;
  EXPECT_FALSE(dev.GetSTipOffset(1, v));
  EXPECT_EQ(dev.GetLastResult(), PI_CMD_ERR_NOT_SUPPORTED);
}
