// The board controller on the Wi-Fi shield against the loopback shield: monitor and record runs
// through the driver contract, samples exact under segmentation and both stream forms, lost
// packets counted and held, the ends of a run (stop, peer close, silence, trials filled) with
// their states, and a new session after a close.
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShimqv.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"
#include "acquisition/me_acquisition_control_open_bci/MeHttp.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "afxui/WinApp.h"

#include "ShieldDriverRig.h"
#include "ShieldPeer.h"

#include <gtest/gtest.h>
#include <testsupport/TestSupport.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace exgstreamtest {
// The result is indexed by channel first and then by sample. The recording test expects it to hold
// as many rows as the channel count it passed in.
std::vector<std::vector<double>> readWithDataSetModel(const CString& path, int channels);
int dataSetModelTrials(const CString& megaPath);
}  // namespace exgstreamtest

using namespace shieldtest;

namespace {

using Clock = std::chrono::steady_clock;
using Values = std::array<double, 22>;  // 16 EEG, X, Y, Z, three analog (8 EEG first for a Cyton)

// What the reader must write for the peer's packets 0..count-1 when every `lostEvery`-th packet
// never arrives (gap or refused footer): each lost packet repeats the sample before it.
std::vector<Values> expectedSamples(int64_t count, bool daisy, int lostEvery = 0) {
  // Precondition: lostEvery is 0 or at least 2, because the first packet has no earlier sample to
  // repeat. With 13, the first lost packet is i = 12, since (12 + 1) % 13 == 0, and it repeats
  // sample 11. The repeat stands for one packet, so it fits the Cyton, where a packet is a whole
  // sample.
  const double uv = openbci::kMicroVoltsPerCountGain24;
  std::vector<Values> out;
  // Held outside the loop because a packet without a reading repeats the last one. Before the
  // first reading the value is 0.
  double held[3] = {};
  // Lives across iterations because a 16-channel sample is put together from two packets.
  Values pending{};
  for (int64_t i = 0; i < count; ++i) {
    if (lostEvery > 0 && (i + 1) % lostEvery == 0) {
      out.push_back(out.back());
      continue;
    }
    uint8_t p[33];
    // The packet is rebuilt from its index alone, so expected values need nothing captured from
    // the peer.
    streamPacket(static_cast<uint64_t>(i), p);
    // A reading is held; with the Daisy module the odd half's reading is averaged with it.
    if (openbci::int16At(p + 26) != 0)
      for (int a = 0; a < 3; ++a) {
        // The three axis words sit at bytes 26, 28 and 30. The test above looks at the first word
        // alone: a zero there means the packet carries no reading, and the held values stay.
        const double g = openbci::int16At(p + 26 + 2 * a) * openbci::kAccelGPerCount;
        // An even packet's reading replaces the held one, and the odd packet's is then averaged
        // in. Readings of 0.2 and 0.4 in one pair give 0.3 for the sample.
        held[a] = daisy && i % 2 == 1 ? (held[a] + g) / 2 : g;
      }
    // Zeroed, so the three analog places after the accelerometer stay 0 in the expected sample.
    Values v{};
    const int eeg = daisy ? 16 : 8;
    // A 16-channel sample: the even packet carries channels 9..16, the odd one 1..8.
    const int first = daisy && (i % 2 == 0) ? 8 : 0;
    // Channel c takes three bytes from 2 + 3 * c, so eight channels fill bytes 2 to 25. For the
    // Daisy, packet 0 fills places 8 to 15 and packet 1 places 0 to 7; the sample is stored after
    // the second half, so 16000 packets give 8000 samples.
    for (int c = 0; c < 8; ++c) (daisy ? pending : v)[first + c] = openbci::int24At(p + 2 + 3 * c) * uv;
    if (daisy) {
      if (i % 2 == 0) continue;
      v = pending;
    }
    // The axes follow the EEG channels directly: places 8 to 10 for a Cyton, 16 to 18 with the
    // Daisy module.
    for (int a = 0; a < 3; ++a) v[eeg + a] = held[a];
    out.push_back(v);
  }
  return out;
}

// Polls every 2 ms up to a deadline on the steady clock, which changes of the system time do not
// move.
bool waitFor(const std::function<bool()>& ready, int seconds = 30) {
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  while (!ready() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Asked once more after the deadline, so a condition met during the last pause still counts.
  return ready();
}

// Owns one run's partners: the application object, the loopback peer, the driver and the data set
// the driver writes to. A test sets up the peer first, then makes the driver, starts a run, waits
// for the reader to end and only after that looks at the samples.
class ShieldDriver : public ::testing::Test {
 protected:
  void SetUp() override { m_app = std::make_unique<CWinApp>(u"Test"); }
  void TearDown() override {
    // The driver was handed a pointer to m_data, and m_data, declared last, would be destroyed
    // before it. Releasing the driver here ends it while its data set, its peer and the
    // application object still exist.
    m_driver.reset();
    m_app.reset();
  }

  // A controller of hardware type 4 or 5 whose board talks to the loopback peer.
  void makeDriver(int type) {
    m_driver = makeLoopbackDriver(type, m_peer.httpPort());
    ASSERT_TRUE(m_driver);
    // The Daisy module adds eight EEG channels, hence 28 instead of 20. A failed ASSERT leaves
    // this helper but not the test that called it.
    ASSERT_EQ(m_driver->_03makeAcgSns(), type == CFaceBoardShim::kTypeCyton ? 20 : 28);
  }
  CMeBoardqvWifiOBqv* board() { return m_driver->getDevice(0); }

  // Trial length and count must be set before _09CheckInitTrlChn, which prepares the trials from
  // them. Its second argument is false for monitoring and true for recording.
  void monitor(int64_t samples) {
    m_data.getMEGRecordInfoqv()->samplesPerTrial = samples;
    m_data.getMEGRecordInfoqv()->trials = 1;
    ASSERT_EQ(m_driver->_09CheckInitTrlChn(&m_data, false), 1);
    ASSERT_EQ(m_driver->AcqMonit(&m_data, nullptr), 1);
  }
  bool waitSamples(uint64_t n) {
    // Compared with >= because the reader can store several samples between two polls.
    return waitFor([&] { return m_driver->streamCounts().samples >= n; });
  }
  bool waitReaderEnd() {
    // The join is tried only after the reader has reported its end; joining a reader that hangs
    // would block the test instead of failing it.
    return waitFor([&] { return !m_driver->isReading(); }) && m_driver->joinAcqThreads() == 1;
  }
  void stopAndJoin() {
    // The stop is a request. States, counts and samples are final only after the reader has ended
    // and been joined.
    EXPECT_EQ(m_driver->AcqStop(), 1);
    ASSERT_TRUE(waitReaderEnd());
  }

  CMeAcqTrialqv* trial() { return m_data.getTrialRecord(-1, 1); }
  // The first `count` samples of the current trial equal `want`, channel by channel; the
  // channels after the analog ones are never written.
  void expectTrial(const std::vector<Values>& want, int eeg) {
    // Call this after the reader was joined: dataWave is read here without a lock.
    CMeAcqTrialqv* t = trial();
    ASSERT_TRUE(t);
    ASSERT_GE(t->getTotalChannel(), eeg + 6);
    // Exact equality of doubles is intended. expectedSamples does its arithmetic with the same
    // constants, so a rounding difference means that the scaling changed.
    for (int c = 0; c < eeg + 6; ++c)
      for (size_t j = 0; j < want.size(); ++j)
        ASSERT_EQ(t->channels[c]->dataWave[j], want[j][size_t(c)]) << "channel " << c << " sample " << j;
    for (int c = eeg + 6; c < t->getTotalChannel(); ++c)
      for (size_t j = 0; j < want.size(); ++j)
        if (!t->channels[c]->isTriggerChannel()) {
          ASSERT_EQ(t->channels[c]->dataWave[j], 0.0) << c << " " << j;
        }
  }

  std::unique_ptr<CWinApp> m_app;
  ShieldPeer m_peer;
  std::unique_ptr<CFaceBoardShimqv> m_driver;
  CMeAcqDataqv m_data;
};

// One run of the parameterised test: what the peer sends, how it disturbs the stream and what the
// reader must make of it. lostEvery has to agree with the faults, because expected samples and the
// lost count are computed from it.
struct StreamCase {
  const char* name;
  int type;
  double rateHz;
  int64_t packets;
  StreamFaults faults;
  bool secondBody;  // the shield refuses the first /tcp body and streams 35-byte records
  int lostEvery;    // every n-th packet does not arrive whole
  // The default applies to the cases that leave out this last value; the two cases about the rest
  // give their own.
  int readPaceUs = 1000;  // the reader's rest once the connection is drained
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class ShieldDriverStream : public ShieldDriver, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(ShieldDriverStream, EverySampleArrivesExactlyInItsPlace) {
  const StreamCase& c = GetParam();
  m_peer.setRateHz(c.rateHz);
  m_peer.setPacketLimit(c.packets);
  m_peer.setFaults(c.faults);
  // The first /tcp request is answered with 500, so the driver has to try again with its second
  // body.
  if (c.secondBody) m_peer.setTcpReplyStatus({500});
  makeDriver(c.type);
  // The pace belongs to the driver, so it can be set only after makeDriver, and it must be in
  // place before the reader starts.
  m_driver->m_nReadPaceUs = c.readPaceUs;
  const bool daisy = c.type == CFaceBoardShim::kTypeDaisy;
  const std::vector<Values> want = expectedSamples(c.packets, daisy, c.lostEvery);
  // The 100 spare samples keep the trial from filling. A full trial would be written again from
  // its start, and sample 0 would no longer be at index 0.
  monitor(int64_t(want.size()) + 100);
  EXPECT_EQ(m_driver->m_nAcqStep.load(), 19);
  // The samples are awaited before the stop; an earlier stop could cut off packets still on their
  // way.
  ASSERT_TRUE(waitSamples(want.size())) << m_driver->streamCounts().samples << " of " << want.size();
  // Once the peer has sent everything, a surplus sample shows up in the exact count below.
  ASSERT_TRUE(m_peer.waitStreamEnd(10000));
  stopAndJoin();
  EXPECT_EQ(m_driver->streamCounts().samples, want.size());
  // For 5000 packets and 13 this is 384, the last lost one being packet number 4992. Packets
  // follow it, which a gap needs in order to be noticed at all.
  const uint64_t lost = c.lostEvery > 0 ? uint64_t(c.packets / c.lostEvery) : 0;
  EXPECT_EQ(m_driver->streamCounts().lostPackets, lost);
  EXPECT_EQ(m_driver->readEnd(), CFaceBoardShim06Record::kEndStopped);
  EXPECT_EQ(m_data.acqStatus.load(), kAcqMonitEnded);
  EXPECT_EQ(m_driver->m_nAcqStep.load(), 20);
  expectTrial(want, daisy ? 16 : 8);
}

// In gapsHeld the 13 stands both in the faults and in lostEvery. The case names become test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shield, ShieldDriverStream,
    ::testing::Values(
        StreamCase{"cyton1000HzSegmentedCrLf", 4, 1000.0, 3000, {1, 200, 0, 0, 0, true, -1, 11}, false, 0},
        StreamCase{"cyton8000HzSegmentedCrLf", 4, 8000.0, 24000, {1, 200, 0, 0, 0, true, -1, 12}, false, 0},
        StreamCase{"daisy8000HzSegmentedCrLf", 5, 8000.0, 16000, {1, 200, 0, 0, 0, true, -1, 13}, false, 0},
        StreamCase{"delimitedSecondBody", 4, 0.0, 5000, {1, 60, 0, 0, 0, false, -1, 14}, true, 0},
        StreamCase{"gapsHeld", 4, 0.0, 5000, {1, 100, 0, 13, 0, false, -1, 15}, false, 13},
        // Garbage never holds a header byte; a spoilt packet's own bytes can look like a packet
        // now and then, so spoilt footers are left to the socket layer's tests.
        StreamCase{"garbageCrLf", 4, 0.0, 5000, {1, 100, 0, 0, 5, true, -1, 16}, false, 0},
        // Without the rest, and with a rest long enough for the socket's buffer to fill and
        // the peer to wait on it.
        StreamCase{"cyton8000HzNoRest", 4, 8000.0, 8000, {1, 200, 0, 0, 0, true, -1, 17}, false, 0, 0},
        StreamCase{"fastPeerLongRest", 4, 0.0, 20000, {1, 200, 0, 0, 0, true, -1, 18}, false, 0, 20000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShieldDriver, PeerCloseEndsTheRunWithItsStateAndANewSessionWorks) {
  StreamFaults f;
  // The close comes long before the limit of 100000 packets and before the trial of 1000 samples
  // is full, so neither of those can end the run.
  f.closeAfter = 300;
  m_peer.setFaults(f);
  m_peer.setPacketLimit(100000);
  makeDriver(CFaceBoardShim::kTypeCyton);
  monitor(1000);
  // The reader ends by itself, without a stop.
  ASSERT_TRUE(waitReaderEnd());
  EXPECT_EQ(m_driver->readEnd(), CFaceBoardShim06Record::kEndPeerClosed);
  EXPECT_EQ(m_driver->readEndMessage(), CString("The shield closed the stream connection."));
  EXPECT_EQ(m_driver->streamCounts().samples, 300u);
  EXPECT_EQ(m_data.acqStatus.load(), kAcqMonitEnded);
  EXPECT_EQ(m_driver->m_nAcqStep.load(), 20);
  expectTrial(expectedSamples(300, false), 8);

  // After the release the next monitor call has to open its own session, since nothing in the test
  // prepares one.
  EXPECT_EQ(m_driver->release_session(), 0);
  EXPECT_FALSE(m_driver->is_prepared());
  // A negative value switches the close off for the second session.
  f.closeAfter = -1;
  m_peer.setFaults(f);
  m_peer.setPacketLimit(500);
  monitor(1000);
  ASSERT_TRUE(waitSamples(500));
  stopAndJoin();
  EXPECT_EQ(m_driver->readEnd(), CFaceBoardShim06Record::kEndStopped);
  // One stream connection for each of the two sessions.
  EXPECT_EQ(m_peer.connections(), 2);
  // The second session starts again at packet 0 and at the first place of the trial, so nothing of
  // the 300 earlier samples may shift it.
  expectTrial(expectedSamples(500, false), 8);
}

TEST_F(ShieldDriver, OnlyTheCytonReaderNotesTheSocketError) {
  for (const int type : {CFaceBoardShim::kTypeCyton, CFaceBoardShim::kTypeDaisy}) {
    SCOPED_TRACE(type);
    StreamFaults f;
    f.closeAfter = 40;
    m_peer.setFaults(f);
    m_peer.setPacketLimit(1000);
    makeDriver(type);
    // Emptied first, so that any text found later comes from this run.
    m_driver->m_sLastWifiError.Empty();
    monitor(1000);
    ASSERT_TRUE(waitReaderEnd());
    EXPECT_EQ(m_driver->readEnd(), CFaceBoardShim06Record::kEndPeerClosed);
    // Both types end with the same state, but the Daisy reader leaves the error text empty. The
    // test pins this difference.
    EXPECT_EQ(m_driver->m_sLastWifiError.IsEmpty(), type == CFaceBoardShim::kTypeDaisy);
    // The old driver must be gone before the next one is made for the same peer and data set.
    m_driver.reset();
  }
}

TEST_F(ShieldDriver, ASilentShieldEndsTheRunAfterTheNoDataTime) {
  // The stream connection is made but no packet is sent over it.
  m_peer.setPacketLimit(0);
  makeDriver(CFaceBoardShim::kTypeCyton);
  m_driver->m_nNoDataTimeoutMs = 300;
  const auto start = Clock::now();
  monitor(100);
  ASSERT_TRUE(waitReaderEnd());
  // Only a lower bound: the measured time also holds the connection's set-up, which depends on the
  // machine.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_EQ(m_driver->readEnd(), CFaceBoardShim06Record::kEndNoData);
  // The message quotes the configured time, not the time that really passed.
  EXPECT_EQ(m_driver->readEndMessage(), CString("No stream data came from the Wi-Fi shield for 300 ms."));
  EXPECT_EQ(m_data.acqStatus.load(), kAcqMonitEnded);
}

// At namespace scope so that the hook, a lambda without captures, can count its calls.
int g_hidden = 0;

TEST_F(ShieldDriver, AStopEndsARunningStreamWithinASliceAndStopsTheShield) {
  m_peer.setRateHz(1000.0);
  m_peer.setPacketLimit(1000000);
  makeDriver(CFaceBoardShim::kTypeCyton);
  // A shown shield dialog is hidden by the start.
  static char shield;
  // The pointer only has to be non-null. Both hooks ignore it, so the char behind it is never used
  // as a dialog.
  m_driver->m_pDlgShield = reinterpret_cast<CDlgSetupOpenBciWifiShield*>(&shield);
  // Starts from default hooks; the two that the start needs are replaced below.
  m_driver->m_dialogOps = FaceBoardShimDialogOps();
  m_driver->m_dialogOps.isShieldVisible = [](CDlgSetupOpenBciWifiShield*) { return true; };
  m_driver->m_dialogOps.hideShield = [](CDlgSetupOpenBciWifiShield*) { ++g_hidden; };
  g_hidden = 0;
  monitor(500);
  EXPECT_EQ(g_hidden, 1);
  ASSERT_TRUE(waitSamples(1200));  // the one trial has been overwritten
  // With 500 samples per trial, 1200 samples fill it twice, at 500 and at 1000, which gives at
  // least two switches.
  EXPECT_GE(m_data.getAcqPosition().switchCount, 2);
  const auto asked = Clock::now();
  stopAndJoin();
  EXPECT_LT(Clock::now() - asked, std::chrono::seconds(2));
  EXPECT_EQ(m_driver->readEnd(), CFaceBoardShim06Record::kEndStopped);
  EXPECT_TRUE(m_driver->readEndMessage().IsEmpty());
  EXPECT_FALSE(board()->isStreaming());
  const std::vector<std::string> lines = m_peer.requestLines();
  ASSERT_FALSE(lines.empty());
  // rfind with position 0 tests for a prefix. The stop has to be the last request the shield
  // received.
  EXPECT_EQ(lines.back().rfind("GET /stream/stop", 0), 0u) << lines.back();
}

TEST_F(ShieldDriver, ThreeTrialsAreRecordedSavedAndReadBackByBothReaders) {
  testsupport::TempDir dir;
  constexpr int64_t kPerTrial = 400;
  // The 200 packets beyond the three trials show that the reader ends because the trials are full,
  // not because the stream ran dry: the count must be 1200, not 1400.
  m_peer.setPacketLimit(3 * kPerTrial + 200);
  StreamFaults f;
  f.minSegment = 1;
  f.maxSegment = 90;
  f.crlf = true;
  m_peer.setFaults(f);
  makeDriver(CFaceBoardShim::kTypeCyton);
  m_data.recordFolder = CString(dir.path().c_str());
  m_data.dataSetName = "shield";
  m_data.getMEGRecordInfoqv()->samplesPerTrial = kPerTrial;
  m_data.getMEGRecordInfoqv()->trials = 3;
  ASSERT_EQ(m_driver->_09CheckInitTrlChn(&m_data, true), 1);
  m_data.recordMode = 1;  // the host's choice: the readers record by the data set's flag
  ASSERT_EQ(m_driver->AcqRecord(&m_data, nullptr), 1);
  // The reader stops by itself once the last trial is full.
  ASSERT_TRUE(waitReaderEnd());
  EXPECT_EQ(m_driver->readEnd(), CFaceBoardShim06Record::kEndTrialsDone);
  // A finished recording ends as saved with step 22, where a monitor run ends with step 20.
  EXPECT_EQ(m_data.acqStatus.load(), kAcqSaved);
  EXPECT_EQ(m_driver->m_nAcqStep.load(), 22);
  EXPECT_EQ(m_driver->streamCounts().samples, uint64_t(3 * kPerTrial));

  const std::vector<Values> want = expectedSamples(3 * kPerTrial, false);
  ASSERT_EQ(m_data.getTotalTrial(), 3);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const CString path = m_data.trialPaths.GetAt(k);
    EXPECT_TRUE(path.Right(5) == CString(".trla"));
    CMeAcqTrialqv ours;
    ASSERT_TRUE(ours.openTrialAcq(path, CString()));
    // 14 channels carry data for a Cyton: eight EEG, three accelerometer axes and three analog
    // ones.
    ASSERT_GE(ours.getTotalChannel(), 14);
    const auto theirs = exgstreamtest::readWithDataSetModel(path, ours.getTotalChannel());
    ASSERT_EQ(theirs.size(), size_t(ours.getTotalChannel()));
    for (int c = 0; c < 14; ++c)
      for (int64_t j = 0; j < kPerTrial; ++j) {
        // Trials follow each other without a gap: sample 5 of trial 2 is sample 2 * 400 + 5 = 805
        // of the stream.
        const double v = want[size_t(k * kPerTrial + j)][size_t(c)];
        ASSERT_EQ(ours.channels[c]->dataWave[j], v) << c << " " << j;
        ASSERT_EQ(theirs[size_t(c)][size_t(j)], v) << c << " " << j;
      }
  }
  const CString mega = dir.file("shield.mega");
  EXPECT_TRUE(std::filesystem::exists(mega.toUtf8()));
  EXPECT_EQ(exgstreamtest::dataSetModelTrials(mega), 3);
}

TEST_F(ShieldDriver, ARecordingWhoseShieldClosesIsSavedAsFarAsItGot) {
  testsupport::TempDir dir;
  StreamFaults f;
  // 500 samples fill the first trial of 400 and put 100 into the second. The recording must still
  // end as saved, with its .mega file written.
  f.closeAfter = 500;
  m_peer.setFaults(f);
  m_peer.setPacketLimit(10000);
  makeDriver(CFaceBoardShim::kTypeCyton);
  m_data.recordFolder = CString(dir.path().c_str());
  m_data.dataSetName = "closed";
  m_data.getMEGRecordInfoqv()->samplesPerTrial = 400;
  m_data.getMEGRecordInfoqv()->trials = 3;
  ASSERT_EQ(m_driver->_09CheckInitTrlChn(&m_data, true), 1);
  m_data.recordMode = 1;  // the host's choice: the readers record by the data set's flag
  ASSERT_EQ(m_driver->AcqRecord(&m_data, nullptr), 1);
  ASSERT_TRUE(waitReaderEnd());
  EXPECT_EQ(m_driver->readEnd(), CFaceBoardShim06Record::kEndPeerClosed);
  EXPECT_EQ(m_driver->streamCounts().samples, 500u);
  EXPECT_EQ(m_data.acqStatus.load(), kAcqSaved);
  EXPECT_TRUE(std::filesystem::exists(dir.file("closed.mega").toUtf8()));
}

TEST_F(ShieldDriver, AShieldThatNeverConnectsIsNotStarted) {
  m_peer.setConnectOnTcp(false);
  makeDriver(CFaceBoardShim::kTypeCyton);
  // Few polls, so the failing start does not wait for the usual number.
  board()->m_nConnectPolls = 5;
  m_data.getMEGRecordInfoqv()->samplesPerTrial = 100;
  m_data.getMEGRecordInfoqv()->trials = 1;
  ASSERT_EQ(m_driver->_09CheckInitTrlChn(&m_data, false), 1);
  // monitor() is not used here because it demands a start that succeeds. After a failed start
  // neither a reader nor a prepared session may remain.
  EXPECT_EQ(m_driver->AcqMonit(&m_data, nullptr), 0);
  EXPECT_FALSE(m_driver->isReading());
  EXPECT_FALSE(m_driver->is_prepared());
}

TEST_F(ShieldDriver, SessionPreparationStoresTheShieldAndSetsTheStates) {
  makeDriver(CFaceBoardShim::kTypeDaisy);
  ASSERT_EQ(m_driver->_02prepare2connectWifishield(nullptr, &m_data), 1);
  EXPECT_STREQ(m_driver->m_pConfigUser->m_szDeviceId, "127.0.0.1");
  EXPECT_EQ(CFaceBoardShim::portWord(*m_driver->m_pConfigUser), m_peer.httpPort());
  EXPECT_EQ(CFaceBoardShim::foundFlag(*m_driver->m_pConfigDetect), 1);
  EXPECT_EQ(CFaceBoardShim::connectedFlag(*m_driver->m_pConfigDetect), 1);
  // Detection leaves the same step 5 when it finds a shield, and the busy flag must be back at 0.
  EXPECT_EQ(m_driver->m_nAcqStep.load(), 5);
  EXPECT_EQ(m_driver->m_nLinkState.load(), 2);
  EXPECT_EQ(m_driver->m_nBusy.load(), 0);
  EXPECT_TRUE(m_driver->is_prepared());
  EXPECT_TRUE(board()->isFound());
  EXPECT_EQ(m_driver->release_session(), 0);
  EXPECT_FALSE(m_driver->is_prepared());
}

TEST_F(ShieldDriver, ReadingSensorStatusBlocksAStartWithTheRightQuestion) {
  makeDriver(CFaceBoardShim::kTypeCyton);
  // With a session prepared, the refusals below come from the sensor-status reading and not from a
  // missing connection.
  ASSERT_EQ(m_driver->prepare_session(), 1);
  m_data.getMEGRecordInfoqv()->samplesPerTrial = 100;
  m_data.getMEGRecordInfoqv()->trials = 1;
  ASSERT_EQ(m_driver->_09CheckInitTrlChn(&m_data, false), 1);
  // These two values imitate a running sensor-status reading; no such reading takes place.
  m_driver->m_nLinkState.store(3);
  m_driver->m_nSnsBusy.store(1);
  // Takes the place of real message boxes, answering Yes to each and keeping texts and types.
  testsupport::MessageBoxRecorder boxes(IDYES);
  EXPECT_EQ(m_driver->AcqMonit(&m_data, nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("Please stop reading sensor-status!"));
  EXPECT_EQ(m_driver->m_nSnsStop.load(), 1);
  // Cleared, so the check after AcqRecord shows that recording asks for the stop itself.
  // Monitoring gives a plain notice, recording a yes/no question, and both refuse the start.
  m_driver->m_nSnsStop.store(0);
  EXPECT_EQ(m_driver->AcqRecord(&m_data, nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("Reading sensor-status in progress, Stop it?"));
  EXPECT_EQ(boxes.types().back() & MB_YESNO, UINT(MB_YESNO));
  EXPECT_EQ(m_driver->m_nSnsStop.load(), 1);
  EXPECT_FALSE(m_driver->isReading());
}

}  // namespace

namespace {

TEST_F(ShieldDriver, EachChannelIsScaledByTheGainOfItsSettingsRecord) {
  m_peer.setPacketLimit(300);
  makeDriver(CFaceBoardShim::kTypeCyton);
  OPENBCIPARAMV1* param = m_driver->getChnlParam(2);
  ASSERT_TRUE(param);
  param->m_nGain = 8;
  // getChnlParam hands out a record to edit; the change counts for the run once storeChnlParam has
  // put it back, so this comes before the start.
  ASSERT_EQ(m_driver->storeChnlParam(2), 1);
  monitor(400);
  ASSERT_TRUE(waitSamples(300));
  stopAndJoin();
  std::vector<Values> want = expectedSamples(300, false);
  for (size_t j = 0; j < want.size(); ++j) {
    uint8_t p[33];
    streamPacket(j, p);
    // Only channel 2 (bytes 8 to 10) is scaled anew; the others keep the gain of 24. Packet j is
    // sample j here because a Cyton packet is one sample and none is lost.
    want[j][2] = openbci::int24At(p + 2 + 3 * 2) * openbci::microVoltsPerCount(8);
  }
  expectTrial(want, 8);
}

TEST_F(ShieldDriver, AStopWhileTheShieldIsSilentIsSeenWithinASlice) {
  m_peer.setPacketLimit(0);
  makeDriver(CFaceBoardShim::kTypeCyton);
  monitor(100);
  // Gives the reader time to be inside its wait for data, so the stop has to interrupt that wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(m_driver->isReading());
  const auto asked = Clock::now();
  stopAndJoin();
  // One slice of the connection's wait (50 ms), well within this bound on a loaded machine.
  EXPECT_LT(Clock::now() - asked, std::chrono::milliseconds(1500));
  EXPECT_EQ(m_driver->readEnd(), CFaceBoardShim06Record::kEndStopped);
  EXPECT_EQ(m_data.acqStatus.load(), kAcqMonitEnded);
}

}  // namespace
