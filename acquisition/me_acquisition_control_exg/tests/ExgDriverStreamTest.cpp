// The dongle driver's stream readers against the board peer on a pty, on the real clock: the
// samples and lost packets of unpaced streams in 1-byte writes with garbage and gaps, a stop
// while a packet is half read, the 16-channel halves, monitoring that wraps and a recording of
// three trials read back by both trial readers.
#include "DongleTestRig.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpenqv.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/openbci_board_core/OpenBciParamV1.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "acquisition/openbci_board_core/testing/DonglePeer.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"
#include "testsupport/TestSupport.h"
#include "ui/RichInfo.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <array>
#include <thread>

namespace exgstreamtest {
// The data-set model's reader of an acquired trial (ExgDriverStreamReaders.cpp): channel c's
// first `n` samples, empty when the file cannot be read or has other channels.
std::vector<std::vector<double>> readWithDataSetModel(const CString& path, int channels);
// The trials the data-set model finds in a .mega; -1 when it cannot read it.
int dataSetModelTrials(const CString& megaPath);
}  // namespace exgstreamtest

namespace {

using Peer = openbci::testing::DonglePeer;
using Clock = std::chrono::steady_clock;

constexpr double kUv = 0.022351744455307063;

// What the reader must have written for packet-stream sample s of a Cyton with footer C0 or C1:
// a sample whose packet was lost repeats the sample before it.
struct CytonModel {
  explicit CytonModel(const std::set<uint64_t>& lost, uint8_t footer) : drops(lost), footer(footer) {}
  // Values of trial channels 0..13 for samples 0..count-1.
  std::vector<std::array<double, 14>> build(uint64_t count) const {
    std::vector<std::array<double, 14>> out;
    std::array<double, 14> v{};
    double held[3] = {};
    for (uint64_t s = 0; s < count; ++s) {
      if (!drops.count(s)) {
        for (int c = 0; c < 8; ++c) v[size_t(c)] = Peer::sampleCount(s, c) * kUv;
        if (footer == 0xC0 && Peer::auxWord(s, 0) != 0)
          for (int a = 0; a < 3; ++a) held[a] = Peer::auxWord(s, a) * 0.002 / 16;
        for (int a = 0; a < 3; ++a) {
          v[size_t(8 + a)] = footer == 0xC0 ? held[a] : 0.0;
          v[size_t(11 + a)] = footer == 0xC1 ? double(Peer::auxWord(s, a)) : 0.0;
        }
      }
      out.push_back(v);
    }
    return out;
  }
  std::set<uint64_t> drops;
  uint8_t footer;
};

class ExgStream : public DongleRig {
 protected:
  void SetUp() override {
    DongleRig::SetUp();
    // Real time: the peer streams on its own thread as fast as the pty takes the bytes.
    m_useClock.reset();
  }
  void TearDown() override {
    if (m_driver) {
      m_driver->AcqStop();
      m_driver->joinAcqThread();
    }
    m_driver.reset();
    m_peer.reset();
    m_port.reset();
    DongleRig::TearDown();
  }

  // A dongle on a pty served by the peer, its port opened and a driver holding it with a
  // device record of `type`.
  void start(Peer::Options options, unsigned type) {
    devenum::testing::FakeUsbSerial dongle = converter("ttyUSB0", "1", "DQ00PEER");
    dongle.productId = 0x6015;
    m_index = addConverter(dongle);
    m_aliases["ttyUSB0"] = 3;
    m_peer = std::make_unique<Peer>(master(m_index), options);
    m_face = std::make_unique<CFaceFtdiCdmqv>();
    ASSERT_GE(m_face->findOpenAllDvcPortAllInfo(1), 1);
    m_port = m_face->holdUsbCom(0);
    ASSERT_TRUE(m_port && m_port->openIdxSnDsLc());
    m_port->config4OpenBci();
    m_port->setConfig();
    m_driver = std::make_unique<CExgDriverBciOpenqv>();
    m_driver->checkInitConfigUserDetect(1, 1);
    m_driver->m_pConfigUser->m_nHardwareType = int(type);
    CExgDeviceBci* device = m_driver->CreateDevice(type);
    ASSERT_TRUE(device);
    device->selectChnGeom2Link(int(type));
    device->m_bEnabled = 1;
    m_driver->m_pPort = m_port.get();
    m_driver->m_holdPort = m_port;
    if (type == CExgDriver::kTypeDaisy) {
      m_port->writeCmdUc1Wait(UCHAR(openbci::kCmdUse16Channels), 1);
      ASSERT_TRUE(m_peer->waitWritten("C"));
    }
  }

  // Monitoring with one trial of `samples`, started through the contract.
  void monitor(int64_t samples) {
    m_data.getMEGRecordInfoqv()->samplesPerTrial = samples;
    m_data.getMEGRecordInfoqv()->trials = 1;
    ASSERT_EQ(m_driver->_09CheckInitTrlChn(&m_data, 0), 1);
    ASSERT_EQ(m_driver->AcqMonit(&m_data, nullptr), 1);
  }

  static Peer::Options unpaced(uint64_t packets) {
    Peer::Options o;
    o.paced = false;
    o.maxPackets = packets;
    return o;
  }
  // A stream monitored in one trial of `samples` until `written` samples are in, then stopped.
  void monitorUntil(const Peer::Options& o, unsigned type, int64_t samples, uint64_t written) {
    start(o, type);
    monitor(samples);
    ASSERT_TRUE(waitSamples(written));
    EXPECT_EQ(m_driver->AcqStop(), 1);
    ASSERT_TRUE(waitReaderEnd());
  }
  // A stream monitored in a trial of 1000 samples until `written` samples are in.
  void monitorRunning(uint64_t packets, uint64_t written) {
    start(unpaced(packets), CExgDriver::kTypeCyton);
    monitor(1000);
    ASSERT_TRUE(waitSamples(written));
  }

  // Waits (real time) until the reader has written `samples`.
  bool waitSamples(uint64_t samples, int seconds = 20) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (m_driver->streamCounts().samples < samples && Clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return m_driver->streamCounts().samples >= samples;
  }
  bool waitReaderEnd(int seconds = 20) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (m_driver->isStreaming() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !m_driver->isStreaming() && m_driver->joinAcqThread() == 1;
  }

  CMeAcqTrialqv* trial() { return m_data.getTrialRecord(-1, 1); }
  double at(int channel, int64_t sample) { return trial()->channels[channel]->dataWave[sample]; }
  double backupAt(int channel, int64_t sample) { return trial()->channels[channel]->bkData[sample]; }

  int m_index = -1;
  std::unique_ptr<Peer> m_peer;
  UsbComRecord m_port;
  std::unique_ptr<CExgDriverBciOpenqv> m_driver;
  CMeAcqDataqv m_data;
};

TEST_F(ExgStream, OneByteWritesWithGarbageAndGapsGiveExactSamplesAndAnExactLostCount) {
  constexpr uint64_t kPackets = 10000;
  Peer::Options o = unpaced(kPackets);
  o.writePiece = 1;
  o.garbageEvery = 7;
  o.garbageBytes = 11;
  std::mt19937 random(47);
  while (o.dropPackets.size() < kPackets / 100) o.dropPackets.insert(1 + random() % (kPackets - 2));
  // The status box, shown, takes the texts that the reader posts.
  ASSERT_EQ(CAcqDriver02Prcs::setInfoStatus(CString("Status: ")), 1);
  monitorUntil(o, CExgDriver::kTypeCyton, int64_t(kPackets), kPackets);

  const CExgDriverBciOpen06Record::StreamCounts counts = m_driver->streamCounts();
  EXPECT_EQ(counts.samples, kPackets);
  EXPECT_EQ(counts.lostPackets, o.dropPackets.size());
  EXPECT_EQ(counts.packets, kPackets - o.dropPackets.size());
  EXPECT_EQ(m_data.acqStatus.load(), kAcqMonitEnded);
  // Every sample in its place in time, in both arrays; a lost one repeats the one before.
  const auto want = CytonModel(o.dropPackets, 0xC0).build(kPackets);
  long long bad = 0;
  for (uint64_t s = 0; s < kPackets; ++s)
    for (int c = 0; c < 14; ++c) {
      bad += at(c, int64_t(s)) != want[s][size_t(c)];
      bad += backupAt(c, int64_t(s)) != want[s][size_t(c)];
    }
  EXPECT_EQ(bad, 0);
  // The loss was reported, and the stream was started and stopped.
  const CString report = "100 of 10000 packets lost";
  EXPECT_TRUE(testsupport::pumpUntil([&] { return CAcqDriver::m_reDrvStat.getInfo().Find(report) >= 0; }));
  EXPECT_TRUE(m_peer->waitWritten("b"));
  EXPECT_TRUE(m_peer->waitWritten("s", 2000));
  EXPECT_FALSE(m_peer->streaming());
}

TEST_F(ExgStream, FootersDecideTheAuxiliaryChannels) {
  struct Case {
    uint8_t footer;
  };
  for (const Case& k : {Case{0xC0}, Case{0xC1}, Case{0xC2}, Case{0xC6}}) {
    SCOPED_TRACE(int(k.footer));
    Peer::Options o = unpaced(300);
    o.footer = k.footer;
    monitorUntil(o, CExgDriver::kTypeCyton, 300, 300);
    const auto want = CytonModel({}, k.footer).build(300);
    for (uint64_t s = 0; s < 300; ++s)
      for (int c = 0; c < 14; ++c) ASSERT_EQ(at(c, int64_t(s)), want[s][size_t(c)]) << s << " " << c;
    TearDown();
    SetUp();
  }
}

TEST_F(ExgStream, EachChannelIsScaledByTheGainOfItsSettingsRecord) {
  start(unpaced(50), CExgDriver::kTypeCyton);
  const int gains[8] = {1, 2, 4, 6, 8, 12, 24, 24};
  for (int c = 0; c < 8; ++c) {
    OPENBCIPARAMV1* param = m_driver->getChnlParam(c);
    ASSERT_TRUE(param);
    param->m_nGain = gains[c];
    ASSERT_EQ(m_driver->storeChnlParam(c), 1);
  }
  monitor(50);
  ASSERT_TRUE(waitSamples(50));
  m_driver->AcqStop();
  ASSERT_TRUE(waitReaderEnd());
  for (int c = 0; c < 8; ++c)
    for (int64_t s = 0; s < 50; ++s)
      ASSERT_DOUBLE_EQ(at(c, s), Peer::sampleCount(uint64_t(s), c) * (4.5e6 / gains[c] / 8388607.0)) << c << " " << s;
}

TEST_F(ExgStream, SixteenChannelSamplesPairAnEvenWithTheFollowingOddPacket) {
  // Analog words: the two halves' mean; accelerometer: the mean of the held and the new reading.
  for (const uint8_t footer : {uint8_t(0xC1), uint8_t(0xC0)}) {
    SCOPED_TRACE(int(footer));
    Peer::Options o = unpaced(400);  // 200 samples
    o.daisy = true;
    o.footer = footer;
    monitorUntil(o, CExgDriver::kTypeDaisy, 200, 200);
    double held[3] = {};
    for (uint64_t s = 0; s < 200; ++s) {
      for (int c = 0; c < 16; ++c) ASSERT_EQ(at(c, int64_t(s)), Peer::sampleCount(s, c) * kUv) << s << " " << c;
      const uint64_t even = 2 * s, odd = even + 1;
      for (int a = 0; a < 3; ++a) {
        if (footer == 0xC1) {
          EXPECT_EQ(at(16 + a, int64_t(s)), 0.0);
          EXPECT_EQ(at(19 + a, int64_t(s)), (Peer::auxWord(even, a) + Peer::auxWord(odd, a)) / 2.0);
        }
      }
      if (footer == 0xC0) {
        if (Peer::auxWord(even, 0) != 0)
          for (int a = 0; a < 3; ++a) held[a] = Peer::auxWord(even, a) * 0.002 / 16;
        if (Peer::auxWord(odd, 0) != 0)
          for (int a = 0; a < 3; ++a) held[a] = (held[a] + Peer::auxWord(odd, a) * 0.002 / 16) / 2;
        for (int a = 0; a < 3; ++a) {
          ASSERT_EQ(at(16 + a, int64_t(s)), held[a]) << s;
          ASSERT_EQ(at(19 + a, int64_t(s)), 0.0);
        }
      }
    }
    EXPECT_EQ(m_driver->streamCounts().lostPackets, 0u);
    TearDown();
    SetUp();
  }
}

TEST_F(ExgStream, AStopWhileAPacketIsHalfReadEndsTheReaderAtOnceWithoutPollingHard) {
  monitorRunning(20, 20);
  // The board falls silent in the middle of a packet.
  const uint8_t half[12] = {0xA0, 20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ASSERT_EQ(::write(master(m_index), half, sizeof half), ssize_t(sizeof half));
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  const auto idleStart = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  getrusage(RUSAGE_SELF, &after);
  const double idle = std::chrono::duration<double>(Clock::now() - idleStart).count();
  auto cpu = [](const rusage& u) {
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
  };
  // Waiting for the rest of the packet does not spin (a busy poll takes a whole core).
  EXPECT_LT(cpu(after) - cpu(before), 0.5 * idle);
  EXPECT_TRUE(m_driver->isStreaming());

  const auto stopAt = Clock::now();
  EXPECT_EQ(m_driver->AcqStop(), 1);
  ASSERT_TRUE(waitReaderEnd(5));
  const double stopMs = std::chrono::duration<double, std::milli>(Clock::now() - stopAt).count();
  EXPECT_LT(stopMs, 100.0);
  EXPECT_EQ(m_driver->streamCounts().samples, 20u);
  EXPECT_EQ(m_driver->m_nAcqStep.load(), 20);
  EXPECT_EQ(m_data.acqStatus.load(), kAcqMonitEnded);
}

TEST_F(ExgStream, MonitoringWrapsOverTheOneTrial) {
  monitorUntil(unpaced(2500), CExgDriver::kTypeCyton, 1000, 2500);
  const AcqPosition p = m_data.getAcqPosition();
  EXPECT_EQ(p.total, 2500);
  EXPECT_EQ(p.switchCount, 2);
  EXPECT_EQ(p.samples, 500);
  // Samples 2000..2499 over 0..499, 1000..1999's second half still behind them.
  for (int64_t j = 0; j < 1000; ++j) {
    const uint64_t s = j < 500 ? uint64_t(2000 + j) : uint64_t(1000 + j);
    ASSERT_EQ(at(0, j), Peer::sampleCount(s, 0) * kUv) << j;
  }
}

TEST_F(ExgStream, ThreeTrialsAreRecordedSavedAndReadBackByBothReaders) {
  testsupport::TempDir dir;
  // The rest of the stream fits in the pty once the reader has stopped reading.
  Peer::Options o = unpaced(1550);
  o.writePiece = 5;
  start(o, CExgDriver::kTypeCyton);
  constexpr int64_t kPerTrial = 500;
  m_data.recordFolder = CString(dir.path().c_str());
  m_data.dataSetName = "dongle";
  m_data.getMEGRecordInfoqv()->samplesPerTrial = kPerTrial;
  m_data.getMEGRecordInfoqv()->trials = 3;
  ASSERT_EQ(m_driver->_09CheckInitTrlChn(&m_data, 1), 1);
  ASSERT_EQ(m_driver->AcqRecord(&m_data, nullptr), 1);
  // The reader stops by itself once the last trial is full.
  ASSERT_TRUE(waitReaderEnd());
  EXPECT_EQ(m_data.acqStatus.load(), kAcqSaved);
  EXPECT_EQ(m_driver->m_nAcqStep.load(), 22);
  EXPECT_EQ(m_driver->streamCounts().samples, uint64_t(3 * kPerTrial));
  EXPECT_TRUE(m_peer->waitWritten("s", 2000));

  ASSERT_EQ(m_data.getTotalTrial(), 3);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const CString path = m_data.trialPaths.GetAt(k);
    EXPECT_TRUE(path.Right(5) == CString(".trla"));
    CMeAcqTrialqv ours;
    ASSERT_TRUE(ours.openTrialAcq(path, CString()));
    ASSERT_GE(ours.getTotalChannel(), 14);
    const auto theirs = exgstreamtest::readWithDataSetModel(path, ours.getTotalChannel());
    ASSERT_EQ(theirs.size(), size_t(ours.getTotalChannel()));
    for (int c = 0; c < 8; ++c)
      for (int64_t j = 0; j < kPerTrial; ++j) {
        const double want = Peer::sampleCount(uint64_t(k * kPerTrial + j), c) * kUv;
        ASSERT_EQ(ours.channels[c]->dataWave[j], want) << c << " " << j;
        ASSERT_EQ(ours.channels[c]->bkData[j], want);
        ASSERT_EQ(theirs[size_t(c)][size_t(j)], want);
      }
  }
  const CString mega = dir.file("dongle.mega");
  EXPECT_TRUE(std::filesystem::exists(mega.toUtf8()));
  EXPECT_EQ(exgstreamtest::dataSetModelTrials(mega), 3);
}

}  // namespace

namespace {

TEST_F(ExgStream, TheDriverGoesWhileTheReaderRunsWithoutHangingOrTouchingItsRemains) {
  monitorRunning(100, 100);
  ASSERT_TRUE(m_driver->isStreaming());
  const auto before = Clock::now();
  m_driver.reset();
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - before).count(), 2.0);
  EXPECT_TRUE(m_peer->waitWritten("s", 2000));
}

TEST_F(ExgStream, ASecondStartWhileTheReaderRunsIsRefused) {
  monitorRunning(50, 50);
  EXPECT_EQ(m_driver->AcqMonit(&m_data, nullptr), 0);
  EXPECT_EQ(m_driver->_09CheckInitTrlChn(&m_data, 0), 0) << "the trials stay while they are written";
  m_driver->AcqStop();
  ASSERT_TRUE(waitReaderEnd());
}

}  // namespace

namespace {

TEST_F(ExgStream, StartingHidesTheSetupDialog) {
  start(unpaced(10), CExgDriver::kTypeCyton);
  ASSERT_EQ(m_driver->showDlgOpenBciSetting(nullptr, m_face.get(), nullptr), 1);
  ASSERT_TRUE(m_driver->m_pDlgSetup->IsWindowVisible());
  monitor(1000);
  EXPECT_FALSE(m_driver->m_pDlgSetup->IsWindowVisible());
  ASSERT_TRUE(waitSamples(10));
}

}  // namespace
