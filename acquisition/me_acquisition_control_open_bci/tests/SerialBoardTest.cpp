// The serial boards against a board behind its dongle on a pty: session steps, commands, and
// Cyton and Cyton-with-Daisy rows in the ring buffer exact, with the lost packets counted.
#include "acquisition/me_acquisition_control_open_bci/DataBuffer.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvSerialOBqv.h"
#include "acquisition/me_acquisition_control_open_bci/Streamer.h"
#include "acquisition/me_acquisition_control_open_bci/MeSerial.h"
#include "acquisition/me_acquisition_control_open_bci/StreamerFile.h"

#include "acquisition/openbci_board_core/OpenBciProtocol.h"
#include "acquisition/openbci_board_core/testing/DonglePeer.h"
#include "afx/Clock.h"
#include "comm/testing/PtyPeer.h"

#include "BoardRows.h"

#include <gtest/gtest.h>

#include <memory>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using openbci::testing::DonglePeer;

namespace {

BrainFlowInputParams paramsFor(const comm::testing::PtyPeer& pty) {
  BrainFlowInputParams p;
  p.serial_port = afx::utf16ToUtf8(pty.comName());
  return p;
}

struct Rows {
  std::vector<double> stamps;
  std::vector<double> values;
  int width = 0;
  // Rows lie one after another in values, so row i starts at i * width. The pointer holds only
  // until values is resized or destroyed.
  const double* row(size_t i) const { return values.data() + i * size_t(width); }
  size_t count() const { return stamps.size(); }
};

Rows takeRows(CMeBoardqvStream& board, size_t most) {
  Rows r;
  r.width = board.m_nRowWidth;
  // Both vectors are sized for the most rows that may come, because get_data() writes straight
  // into them, and are then cut to the number it returned.
  r.stamps.resize(most);
  r.values.resize(most * size_t(r.width));
  const size_t n = board.m_pDataBuffer->get_data(most, r.stamps.data(), r.values.data());
  r.stamps.resize(n);
  r.values.resize(n * size_t(r.width));
  return r;
}

// The accelerometer reading that the board's decoder holds after `packet`: the last packet up
// to it that arrived with a non-zero X word; with the Daisy module an odd packet's reading is
// averaged with the one held before it.
double heldAccel(uint64_t packet, int a, const std::set<uint64_t>& dropped, bool daisy = false) {
  double held = 0.0;
  // Replayed from packet 0 on each call, because an averaged reading depends on what was held
  // before it. With the Daisy, a held 0.2 and an odd packet's 0.4 give 0.3, which the next even
  // packet replaces outright. The X word alone decides whether a packet counts, also for Y and Z.
  for (uint64_t j = 0; j <= packet; ++j) {
    if (dropped.count(j) || DonglePeer::auxWord(j, 0) == 0) continue;
    const double g = DonglePeer::auxWord(j, a) * openbci::kAccelGPerCount;
    held = daisy && j % 2 == 1 ? (held + g) / 2 : g;
  }
  return held;
}

uint8_t auxByte(uint64_t packet, int k) {
  // Two bytes to a word, high byte first: k = 3 gives the low byte of word 1.
  const uint16_t w = uint16_t(DonglePeer::auxWord(packet, k / 2));
  return k % 2 == 0 ? uint8_t(w >> 8) : uint8_t(w);
}

}  // namespace

TEST(SerialBoard, SessionStepsAndCommands) {
  comm::testing::PtyPeer pty;
  ASSERT_TRUE(pty.ok());
  DonglePeer peer(pty.master(), {});
  CMeBoardqvSerialOBqvCyton board(paramsFor(pty));
  EXPECT_EQ(board.m_strBoardName, "Cyton");
  EXPECT_EQ(board.m_nLinkType, 2);
  EXPECT_EQ(board.m_nRowWidth, 22);

  char settings[] = "x1060110X";
  EXPECT_EQ(board.config_board(settings), 7) << "not prepared";
  EXPECT_EQ(board.start_stream(100, nullptr), 7);
  ASSERT_EQ(board.prepare_session(), 0);
  EXPECT_EQ(board.prepare_session(), 0) << "already prepared";
  EXPECT_TRUE(peer.waitWritten("v"));

  // Drops the "v" of the session start, so that the comparison below sees only what config_board()
  // sent.
  peer.clearWritten();
  char start[] = "b", stop[] = "stop";
  EXPECT_EQ(board.config_board(start), 13);
  EXPECT_EQ(board.config_board(stop), 13);
  EXPECT_EQ(board.config_board(nullptr), 13);
  EXPECT_EQ(board.config_board(settings), 0);
  // Bytes arrive in order, so once this text is in, a "b" or "s" let through earlier would already
  // stand before it.
  ASSERT_TRUE(peer.waitWritten("x1060110X"));
  EXPECT_EQ(peer.written(), "x1060110X") << "'b' and 's' never reach the board through config_board";

  for (int size : {0, -1, 21600001}) EXPECT_EQ(board.start_stream(size, nullptr), 9) << size;
  EXPECT_EQ(board.stop_stream(), 11);
  // The smallest size allowed; it makes the buffer overwrite its row with each new one.
  ASSERT_EQ(board.start_stream(1, nullptr), 0);
  EXPECT_TRUE(peer.waitWritten("b"));
  EXPECT_EQ(board.start_stream(100, nullptr), 8);
  // Three rows stored and one left in the buffer: rowsStored() goes on counting rows that have
  // since been overwritten.
  ASSERT_TRUE(waitRows(board, 3));
  double stamp = 0, row[22];
  // A buffer of one row holds one row, the newest.
  EXPECT_EQ(board.m_pDataBuffer->get_data_count(), 1u);
  EXPECT_EQ(board.m_pDataBuffer->get_current_data(1, &stamp, row), 1u);
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The wide margin only has to tell wall-clock time from a count that starts at zero.
  EXPECT_NEAR(stamp, now, 60.0) << "rows carry the wall-clock time";
  EXPECT_EQ(board.stop_stream(), 0);
  EXPECT_TRUE(peer.waitWritten("s"));
  EXPECT_FALSE(board.m_bStreaming.load());
  // A size outside the limits is refused before anything is deleted: the rows of the last
  // stream and an attached streamer stay.
  CDataBuffer* const rows = board.m_pDataBuffer.get();
  ASSERT_EQ(board.attachStreamer(std::make_unique<CStreamerStub>()), 0);
  // The bare pointers are kept for comparison only: equal addresses show that the objects were not
  // replaced.
  CStreamer* const streamer = board.m_pStreamer.get();
  for (int size : {0, 21600001}) {
    EXPECT_EQ(board.start_stream(size, nullptr), 9) << size;
    EXPECT_EQ(board.m_pDataBuffer.get(), rows) << size;
    EXPECT_EQ(board.m_pStreamer.get(), streamer) << size;
  }
  EXPECT_EQ(board.m_pDataBuffer->get_data_count(), 1u);
  EXPECT_EQ(board.release_session(), 0);
  EXPECT_EQ(board.m_pSerial, nullptr);
  // After the release the board answers as it did before it was prepared.
  EXPECT_EQ(board.config_board(settings), 7);
}

TEST(SerialBoard, PrepareFailures) {
  BrainFlowInputParams none;
  CMeBoardqvSerialOBqvCyton noPort(none);
  EXPECT_EQ(noPort.prepare_session(), 13);

  BrainFlowInputParams missing;
  missing.serial_port = "/dev/does-not-exist-soravex";
  CMeBoardqvSerialOBqvCyton absent(missing);
  // 2 is a port that cannot be opened, as against 13 for no port given at all.
  EXPECT_EQ(absent.prepare_session(), 2);

  // A board that is off never answers "$$$".
  comm::testing::PtyPeer pty;
  ASSERT_TRUE(pty.ok());
  DonglePeer::Options off;
  off.dongleChannel = 3;  // the board listens on 7: the dongle answers its failure text
  DonglePeer peer(pty.master(), off);
  CMeBoardqvSerialOBqvCyton board(paramsFor(pty));
  EXPECT_EQ(board.prepare_session(), 7) << "the failure text ends in \"$$$\" too";
}

TEST(SerialBoard, StatusCheckFailsAfterSixEmptyReads) {
  afx::VirtualClock clock;
  afx::ScopedClock scoped(clock);
  comm::testing::PtyPeer pty;
  ASSERT_TRUE(pty.ok());
  CMeBoardqvSerialOBqvCyton board(paramsFor(pty));
  // The port is built and opened by hand so that status_check() can be run without the rest of
  // prepare_session().
  board.m_pSerial = std::make_unique<CMeSerial>(CStringW(board.m_params.serial_port));
  ASSERT_EQ(board.open_port(), 0);
  EXPECT_EQ(board.open_port(), 1) << "already open";
  ASSERT_EQ(board.m_pSerial->set_serial_port_settings(1000), 0);
  // Two of the three closing "$" signs: the check has something to read but never sees the end of
  // an answer.
  ASSERT_TRUE(pty.send("$$"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));

  std::atomic<bool> done{false};
  // Moves the clock on by 10 ms about every half millisecond, so the seconds of waiting pass
  // quickly. No fatal assertion may stand between here and the join: leaving the test with the
  // thread still running would end the process.
  std::thread time([&] {
    while (!done) {
      clock.advanceMs(10);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  const uint64_t start = clock.nowUs();
  EXPECT_EQ(board.status_check(), 7);
  const uint64_t elapsedMs = (clock.nowUs() - start) / 1000;
  done = true;
  time.join();
  // Each empty one-byte read waits 1000 ms + 100 ms; six of them end the check, long before
  // the 500 reads it may make (the bound above leaves room for a loaded machine, on which the
  // clock runs on while the reader waits to be scheduled).
  EXPECT_GE(elapsedMs, 6u * 1100u);
  EXPECT_LT(elapsedMs, 20u * 1100u);
}

TEST(SerialBoard, CytonRowsExactWithGapsCounted) {
  comm::testing::PtyPeer pty;
  ASSERT_TRUE(pty.ok());
  DonglePeer::Options opt;
  opt.paced = false;
  opt.maxPackets = 2000;
  opt.writePiece = 7;
  opt.garbageEvery = 50;
  // A single loss, two in a row, and packet 1023, which carries number 255, so that its gap lies
  // across the wrap from 254 to 0.
  opt.dropPackets = {5, 300, 301, 1023};
  DonglePeer peer(pty.master(), opt);
  CMeBoardqvSerialOBqvCyton board(paramsFor(pty));
  ASSERT_EQ(board.prepare_session(), 0);
  // Room for more than the 1,996 rows expected, so none is overwritten before it is compared.
  ASSERT_EQ(board.start_stream(5000, nullptr), 0);
  const uint64_t expected = opt.maxPackets - opt.dropPackets.size();
  ASSERT_TRUE(waitRows(board, expected)) << board.rowsStored();
  // waitRows() returns as soon as enough rows are there; the pause lets any surplus row arrive and
  // fail the exact count below.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(board.stop_stream(), 0);
  EXPECT_EQ(board.rowsStored(), expected);
  EXPECT_EQ(board.lostPackets(), opt.dropPackets.size());
  EXPECT_GT(board.skippedBytes(), 0u) << "the garbage was stepped over";

  const Rows rows = takeRows(board, 5000);
  ASSERT_EQ(rows.count(), expected);
  uint64_t packet = 0;
  for (size_t i = 0; i < rows.count(); ++i, ++packet) {
    while (opt.dropPackets.count(packet)) ++packet;
    // A row holds the packet number, eight channels from 1, the accelerometer from 9, the footer
    // at 12, six raw auxiliary bytes from 13 and three analog values from 19, which makes 22.
    const double* r = rows.row(i);
    SCOPED_TRACE("packet " + std::to_string(packet));
    ASSERT_EQ(r[0], double(packet % 256));
    for (int c = 0; c < 8; ++c)
      ASSERT_EQ(r[1 + c], DonglePeer::sampleCount(packet, c) * openbci::kMicroVoltsPerCountGain24);
    for (int a = 0; a < 3; ++a) ASSERT_EQ(r[9 + a], heldAccel(packet, a, opt.dropPackets));
    // 192 is 0xC0, the footer of a packet with accelerometer data; the analog columns therefore
    // stay 0.
    ASSERT_EQ(r[12], 192.0);
    for (int k = 0; k < 6; ++k) ASSERT_EQ(r[13 + k], double(auxByte(packet, k)));
    for (int a = 0; a < 3; ++a) ASSERT_EQ(r[19 + a], 0.0);
  }
}

TEST(SerialBoard, CytonAnalogRows) {
  comm::testing::PtyPeer pty;
  ASSERT_TRUE(pty.ok());
  DonglePeer::Options opt;
  opt.paced = false;
  opt.maxPackets = 20;
  // 0xC1, or 193 in the row, marks the auxiliary words as analog values: they go unscaled into
  // columns 19 to 21.
  opt.footer = 0xC1;
  DonglePeer peer(pty.master(), opt);
  CMeBoardqvSerialOBqvCyton board(paramsFor(pty));
  ASSERT_EQ(board.prepare_session(), 0);
  // A streamer attached before the start is deleted by it: no row reaches it.
  char dir[] = "/tmp/soravex-serial-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/rows.csv";
  board.m_pStreamer = std::make_unique<CStreamerFile>(path.c_str(), "w");
  ASSERT_EQ(board.start_stream(100, nullptr), 0);
  EXPECT_EQ(board.m_pStreamer, nullptr);
  ASSERT_TRUE(waitRows(board, 20));
  EXPECT_EQ(board.stop_stream(), 0);
  const Rows rows = takeRows(board, 100);
  ASSERT_EQ(rows.count(), 20u);
  std::ifstream in(path);
  std::string line;
  EXPECT_FALSE(std::getline(in, line)) << line;
  // The file has to go first, because rmdir() removes only an empty directory.
  std::remove(path.c_str());
  ::rmdir(dir);
  for (uint64_t p = 0; p < 20; ++p) {
    const double* r = rows.row(p);
    EXPECT_EQ(r[12], 193.0);
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(r[9 + a], 0.0) << "no accelerometer with an analog footer";
      EXPECT_EQ(r[19 + a], double(DonglePeer::auxWord(p, a)));
    }
  }
}

TEST(SerialBoard, DaisyRowsPairEvenThenOddWithGapsCounted) {
  comm::testing::PtyPeer pty;
  ASSERT_TRUE(pty.ok());
  DonglePeer::Options opt;
  opt.daisy = true;
  opt.paced = false;
  opt.maxPackets = 1200;
  opt.writePiece = 5;
  // Packet 101 is the second (odd) half of sample 50, 600 the first (even) half of 300: both
  // samples are lost, the others are whole.
  opt.dropPackets = {101, 600};
  DonglePeer peer(pty.master(), opt);
  CMeBoardqvSerialOBqvCytonDaisy board(paramsFor(pty));
  EXPECT_EQ(board.m_strBoardName, "CytonDaisy");
  EXPECT_EQ(board.m_nLinkType, 3);
  // The scale is stored as a float, so the expected value is rounded the same way before the exact
  // comparison.
  EXPECT_EQ(board.m_fEegScale, static_cast<float>(4.5 / 8388607.0 / 24.0 * 1e6));
  EXPECT_EQ(board.m_fAccelScale, 0.000125f);
  ASSERT_EQ(board.prepare_session(), 0);
  ASSERT_EQ(board.start_stream(1000, nullptr), 0);
  // 1,200 packets make 600 samples; the two broken ones leave 598.
  const uint64_t expected = opt.maxPackets / 2 - 2;
  ASSERT_TRUE(waitRows(board, expected)) << board.rowsStored();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(board.stop_stream(), 0);
  EXPECT_EQ(board.rowsStored(), expected);
  EXPECT_EQ(board.lostPackets(), 2u);

  const Rows rows = takeRows(board, 1000);
  ASSERT_EQ(rows.count(), expected);
  // The board's own rounded scale, widened to double: the rows can be compared exactly only with
  // the same factor.
  const double scale = board.m_fEegScale;
  uint64_t sample = 0;
  for (size_t i = 0; i < rows.count(); ++i, ++sample) {
    // A single step is enough because the two lost samples are not neighbours. Row 50 is thus
    // sample 51, made of packets 102 and 103.
    if (sample == 50 || sample == 300) ++sample;
    const uint64_t even = 2 * sample, odd = even + 1;
    const double* r = rows.row(i);
    SCOPED_TRACE("sample " + std::to_string(sample));
    // The row carries the number of the odd packet, the one that completes the sample.
    ASSERT_EQ(r[0], double(odd % 256));
    for (int c = 0; c < 16; ++c) ASSERT_EQ(r[1 + c], DonglePeer::sampleCount(sample, c) * scale);
    // The surviving half of a lost sample still counts here: packet 100 sets the held reading and
    // packet 601 is averaged into it, although neither gives a row.
    for (int a = 0; a < 3; ++a) ASSERT_EQ(r[17 + a], heldAccel(odd, a, opt.dropPackets, true));
    ASSERT_EQ(r[20], 192.0);
    // Each auxiliary byte is the mean of the two halves; dividing by 2.0 keeps the .5 of an odd
    // sum.
    for (int k = 0; k < 6; ++k) ASSERT_EQ(r[21 + k], (auxByte(even, k) + auxByte(odd, k)) / 2.0);
  }
}

TEST(SerialBoard, GanglionRefusesToStream) {
  CMeBoardqvSerialOBqvGanglion board;
  EXPECT_EQ(board.m_strBoardName, "Ganglion");
  // The refusal comes before any check of the session, which was never prepared here.
  EXPECT_EQ(board.start_stream(100, nullptr), 14);
}

TEST(SerialBoard, ReaderIdlesAndStopsWhenTheLineIsGone) {
  comm::testing::PtyPeer pty;
  ASSERT_TRUE(pty.ok());
  // A board played by hand that answers the one "v" of the session start and nothing more.
  std::thread board_side([&] {
    if (pty.receive(1) == "v") pty.send("OpenBCI V3 8-16 channel\n$$$");
  });
  CMeBoardqvSerialOBqvCyton board(paramsFor(pty));
  ASSERT_EQ(board.prepare_session(), 0);
  // Joined before the main thread reads from the same pty, so that the two never compete for its
  // bytes.
  board_side.join();
  ASSERT_EQ(board.start_stream(100, nullptr), 0);
  // Taking the "b" off the line first proves that the stream had started before the hang-up.
  EXPECT_EQ(pty.receive(1), "b");
  pty.hangUp();
  // Reads now fail at once; the reader must wait between them, not spin.
  timespec cpu0{}, cpu1{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
  const double cpuMs = (cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
  // The clock counts the CPU time of the whole process. A reader that spins would use about 500 ms
  // in this half second; one that waits between failed reads stays far below half of that.
  EXPECT_LT(cpuMs, 250.0);
  const auto t0 = std::chrono::steady_clock::now();
  board.stop_stream();  // "s" cannot be written any more; the stop itself must not hang
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
  EXPECT_FALSE(board.m_bStreaming.load());
  EXPECT_EQ(board.rowsStored(), 0u);
}
