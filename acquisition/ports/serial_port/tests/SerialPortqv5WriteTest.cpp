// Data-set writers and synchronous readers of the second port family, on pty peers and a relay.
#include "acquisition/ports/serial_port/SerialPortqv5Write.h"
#include "acquisition/ports/serial_port/SerialPortqv6ReadSyn.h"

#include "SerialPortqvTestUtil.h"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>

using namespace serialtest;
using comm::testing::PtyPeer;
using comm::testing::PtyRelay;

namespace {

// The bytes step by 131 modulo 256 from 7: 7, 138, 13 and so on. Since 131 is odd, any 256 bytes
// in a row hold each value once, so control characters and zero are covered too.
std::string pattern(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 131 + 7) & 0xFF));
  return s;
}

template <class Port>
DWORD putData(Port& port, const std::string& bytes) {
  return port.setWriteData(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
}

// One call takes at most kCapacity bytes and trims the string to the count returned, so it gives
// an empty string when nothing is stored and can be polled in a loop.
std::string takeAll(CSerialPortqv& port) {
  std::string s(CSPReadDataSet::kCapacity, '\0');
  s.resize(port.takeReadData(reinterpret_cast<BYTE*>(s.data()), static_cast<DWORD>(s.size())));
  return s;
}

}  // namespace

TEST(SerialPortqv5Write, OverlappedDataSetWritesSendTheStoredBytes) {
  PtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  CSerialPortqv5Write1OL port;
  EXPECT_EQ(port.isComOpen(), 0);
  ASSERT_EQ(port.openComOL(comName(7)), 1);
  EXPECT_EQ(port.isComOpen(), 1);
  EXPECT_NE(port.getComHandle(), INVALID_HANDLE_VALUE);
  const std::string data = allBytes() + pattern(3000);
  EXPECT_EQ(putData(port, data), data.size());
  ASSERT_EQ(port.writeDataSetOL(), 1);
  EXPECT_EQ(port.getBytesWritten(), data.size());
  EXPECT_EQ(peer.receive(data.size()), data);
  // The data set was not refilled, so this passes only if the first write left its 3256 bytes in
  // place.
  ASSERT_EQ(port.writeDataSetOLWait(), 1);
  EXPECT_EQ(peer.receive(data.size()), data);
  // The text is really sent, not just reported; the write data set still holds the data.
  EXPECT_EQ(port.sendString2Port(CString("go")), 1);
  EXPECT_EQ(peer.receive(2), "go");
  ASSERT_EQ(port.writeDataSetOLWait(), 1);
  EXPECT_EQ(peer.receive(data.size()), data);
  EXPECT_EQ(port.purgeComWrite(), 1);
  EXPECT_EQ(port.closeComWrite(), 1);
  // Closing again still reports 1, while purging needs an open port and gives 0 after the close.
  EXPECT_EQ(port.closeComWrite(), 1);
  EXPECT_EQ(port.purgeComWrite(), 0);
}

TEST(SerialPortqv5Write, OpeningFailuresAreReported) {
  comm::testing::TempSettings settings;
  MessageRecorder boxes;
  CSerialPortqv5Write1OL ol;
  EXPECT_EQ(ol.openComOL(CString("COM42")), 0);
  EXPECT_EQ(boxes.last(), "Open COM42 err: code:2 \n");
  // The default port is COM2, as the message shows; no peer is set up for it here.
  EXPECT_EQ(ol.openDefaultCom(), 0);
  EXPECT_EQ(boxes.last(), "Open COM2 err: code:2 \n");
  CSerialPortqv5Write1Syn syn;
  EXPECT_EQ(syn.writeDataSetSyn(), 0);  // COM2 does not open
  EXPECT_EQ(syn.openComSynW(CString("COM42")), 0);
}

TEST(SerialPortqv5Write, SynchronousWriterOpensCom2WhenClosed) {
  PtyPeer peer(2);
  ASSERT_TRUE(peer.ok());
  CSerialPortqv5Write1Syn port;
  // The temporary string is gone after this statement, so the writes below depend on the port
  // keeping its own copy of the bytes.
  putData(port, "sync-data");
  ASSERT_EQ(port.writeDataSetSyn(), 1);
  EXPECT_EQ(port.getComPortName(), CString("COM2"));
  EXPECT_EQ(peer.receive(9), "sync-data");
  EXPECT_EQ(port.writeDataSetSyn2(), 1);
  EXPECT_EQ(peer.receive(9), "sync-data");
}

TEST(SerialPortqv5Write, OneEventThreadInTheProcess) {
  PtyPeer p7(7), p8(8);
  ASSERT_TRUE(p7.ok() && p8.ok());
  // On the heap, so that it can be destroyed in mid-test while the second port lives on.
  auto* first = new CSerialPortqv5Write1OL;
  CSerialPortqv5Write1OL second;
  ASSERT_EQ(first->openComOL(comName(7)), 1);
  ASSERT_EQ(second.openComOL(comName(8)), 1);
  EXPECT_EQ(first->startComEvtThread(), 1);
  // Holds only if nothing earlier in the same process has started the event thread, because the
  // start works once per process.
  EXPECT_TRUE(first->isEventThreadRunning());
  // The result is 1 although no thread starts for this port; only isEventThreadRunning tells the
  // two cases apart.
  EXPECT_EQ(second.startComEvtThread(), 1);
  EXPECT_FALSE(second.isEventThreadRunning());
  // The thread waits on its event, it does not re-issue waits in a loop.
  const std::clock_t cpu0 = std::clock();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // std::clock counts the CPU time of the whole process: a thread spinning through the 300 ms
  // sleep would use about 300 ms, twice this bound.
  EXPECT_LT(1000.0 * double(std::clock() - cpu0) / CLOCKS_PER_SEC, 150.0);
  // Writes go on while it waits (its own block, not the writer's).
  putData(*first, "abc");
  EXPECT_EQ(first->writeDataSetOL(), 1);
  EXPECT_EQ(p7.receive(3), "abc");
  const auto t0 = Clk::now();
  delete first;  // stop, wake, join, then close
  EXPECT_LT(msSince(t0), 200.0);
  // Once started in the process, no later call starts one, also after the first has ended.
  EXPECT_EQ(second.startComEvtThread(), 1);
  EXPECT_FALSE(second.isEventThreadRunning());
  EXPECT_EQ(second.closeComWrite(), 1);
}

TEST(SerialPortqv6ReadSyn, RecordReadsNeedAWholeRecordQueued) {
  PtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  CSerialPortqv6ReadSyn1Ph port;
  ASSERT_EQ(port.initReadSP(comName(7)), 1);
  struct Case {
    size_t queued;
    int result;
    size_t read;
  } cases[] = {{46, 0, 0}, {47, 0, 0}, {48, 1, 48}, {100, 1, 48}};
  for (const Case& c : cases) {
    // A refused read leaves its bytes queued, so without this the 46 of the first case would add
    // to the 47 of the second and the exact count awaited below would never come.
    port.purgeComRead();
    const std::string sent = pattern(c.queued);
    ASSERT_TRUE(peer.send(sent));
    ASSERT_TRUE(eventually([&] { return port.getReadInQueSize() == c.queued; })) << c.queued;
    CString text;
    // Starts at a value no case expects, so a refused read must itself set the count to 0.
    DWORD received = 99;
    const auto t0 = Clk::now();
    EXPECT_EQ(port.readSPsynRhR1(text, received), c.result) << c.queued;
    EXPECT_LT(msSince(t0), 500.0) << "a record read must not wait for missing bytes";
    EXPECT_EQ(received, c.read) << c.queued;
    EXPECT_EQ(bytesOf(text), sent.substr(0, c.read)) << c.queued;
    EXPECT_EQ(port.getReadInQueSize(), c.queued - c.read) << c.queued;
  }
  EXPECT_EQ(port.setTimeOutForPHs(), 1);
  EXPECT_EQ(port.setTimeOuts2ReceivedChars(), 1);
}

TEST(SerialPortqv6ReadSyn, TheReaderThreadFillsTheDataSetAndStopsQuickly) {
  PtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  CSerialPortqv6ReadSyn1Ph port;
  ASSERT_EQ(port.startReader(comName(7)), 1);
  ASSERT_TRUE(port.isReaderRunning());
  // The reader asks for above-normal priority; whether it gets it is the system's to say, as a
  // probe thread making the same request shows.
  int expected = THREAD_PRIORITY_NORMAL;
  // The probe has a thread of its own so that the test thread keeps its priority, and it is joined
  // before expected is read.
  std::thread([&] {
    if (afx::setCurrentThreadPriority(THREAD_PRIORITY_ABOVE_NORMAL)) expected = THREAD_PRIORITY_ABOVE_NORMAL;
  }).join();
  ASSERT_TRUE(eventually([&] { return port.readerPriority() == expected; }));
  std::string sent, got;
  // More than the store holds passes, as the consumer drains it.
  for (int round = 0; round < 30; ++round) {
    // Lengths run from 4000 to 4029, 120435 bytes in all, so the chunk borders shift against the
    // pattern from round to round.
    const std::string chunk = pattern(4000 + round);
    ASSERT_TRUE(peer.send(chunk));
    sent += chunk;
    got += takeAll(port);
  }
  // The last bytes may still be on their way when the rounds end. Each poll also drains the store
  // into got, and >= ends the wait on surplus bytes too, which the comparison then shows.
  ASSERT_TRUE(eventually([&] {
    got += takeAll(port);
    return got.size() >= sent.size();
  }));
  EXPECT_EQ(got, sent);
  EXPECT_GT(sent.size(), size_t(CSPReadDataSet::kCapacity));
  // Blocked in its wait: stopped, woken, joined.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto t0 = Clk::now();
  EXPECT_EQ(port.stopSP(), 1);
  EXPECT_LT(msSince(t0), 200.0);
  EXPECT_FALSE(port.isReaderRunning());
}

TEST(SerialPortqv6ReadSyn, DataSetWriterAndReaderOnTwoPorts) {
  PtyRelay relay(7, 8);
  ASSERT_TRUE(relay.ok());
  CSerialPortqv6ReadSyn1Ph reader;
  ASSERT_EQ(reader.startReader(comName(8)), 1);
  CSerialPortqv5Write1OL writer;
  ASSERT_EQ(writer.openComOL(comName(7)), 1);
  const std::string data = pattern(20000);
  putData(writer, data);
  ASSERT_EQ(writer.writeDataSetOL(), 1);
  std::string got;
  ASSERT_TRUE(eventually([&] {
    got += takeAll(reader);
    return got.size() >= data.size();
  }));
  EXPECT_EQ(got, data);
  // What was read is written back the other way.
  CSerialPortqv5Write1OL echo;
  // The ports swap roles: COM8 passes from reader to echo and COM7 from writer to back. Each old
  // owner lets go before the new one opens, and the reader thread is stopped before its port is
  // closed.
  reader.stopSP();
  reader.closeComDefORW();
  ASSERT_EQ(echo.openComOL(comName(8)), 1);
  CSerialPortqv6ReadSyn1Ph back;
  writer.closeComWrite();
  // The reader runs before echo writes, so it can drain the 20000 bytes as they arrive.
  ASSERT_EQ(back.startReader(comName(7)), 1);
  putData(echo, got);
  ASSERT_EQ(echo.writeDataSetOL(), 1);
  std::string returned;
  ASSERT_TRUE(eventually([&] {
    returned += takeAll(back);
    return returned.size() >= data.size();
  }));
  EXPECT_EQ(returned, data);
}

TEST(SerialPortqv6ReadSyn, DestroyedWhileTheReaderWaits) {
  PtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  auto* port = new CSerialPortqv6ReadSyn1Ph;
  ASSERT_EQ(port->startReader(comName(7)), 1);
  // Gives the reader time to block in its wait, the state in which destruction has to wake it.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto t0 = Clk::now();
  delete port;
  EXPECT_LT(msSince(t0), 200.0);
  CSerialPortqv1Info again;
  // Opening COM7 again shows that the destructor released the port as well as ending the thread.
  EXPECT_EQ(again.openComORW(comName(7)), 1);
}

TEST(SerialPortqv6ReadSyn, AReaderOnAPortThatDidNotOpenStartsNoThread) {
  comm::testing::TempSettings settings;
  MessageRecorder boxes;
  CSerialPortqv6ReadSyn1Ph port;
  EXPECT_EQ(port.startReader(CString("COM42")), 0);
  EXPECT_FALSE(port.isReaderRunning());
  // The opening step alone reports the same failure, without the thread start around it.
  EXPECT_EQ(port.initReadSP(CString("COM42")), 0);
}
