// Read and write set objects on a pty peer and on two ports joined by a relay.
#include "acquisition/ports/serial_port/SerialPortReadWriteSetqv.h"

#include "acquisition/ports/serial_port/DlgSerialPortPorts.h"
#include "SerialPortqvTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace serialtest;
using comm::testing::PtyPeer;
using comm::testing::PtyRelay;

namespace {

// Opens the set's port on one end of a pseudo-terminal whose other end the test drives as the
// device.
class SetOnPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer.ok());
    set.port().setDigitiserType(0);
    ASSERT_EQ(set.port().openComORW(comName(7)), 1);
    // All zeros means that the port applies no timeouts of its own: a read stays pending until its
    // bytes arrive. The tests of waiting, limits and stops depend on this.
    COMMTIMEOUTS t{0, 0, 0, 0, 0};
    ASSERT_EQ(set.port().setSPComTimeOuts(&t), 1);
  }
  // Declared before the set, so the set is destroyed first and closes its port while the peer
  // still exists.
  PtyPeer peer{7};
  CSerialPortReadWriteSetqv1Trig set;
};

}  // namespace

TEST_F(SetOnPeer, TheWriterSendsCommandsAndWholeTexts) {
  EXPECT_EQ(set.sendTrigger(CString("T12")), 1);
  EXPECT_EQ(peer.receive(3), "T12");
  // Sending every byte value shows that none is dropped or translated on the way, control
  // characters included.
  EXPECT_EQ(set.writer().write2serialPort(textOf(allBytes())), 1);
  EXPECT_EQ(peer.receive(256), allBytes());
  EXPECT_EQ(set.writer().sendCommand2SP(CString()), 0);  // nothing sent is no success
  EXPECT_EQ(set.flushSPbuff(), 1);
}

// The trigger tests send the text the given number of times (ten for 0); the logged one writes
// "TriggerTest.txt" in the working folder with the date and, per send, the time and the text.
TEST_F(SetOnPeer, TriggerTestsSendRepeatedlyAndLogTheirSends) {
  namespace fs = std::filesystem;
  comm::testing::TempSettings folder;
  const fs::path before = fs::current_path();
  fs::current_path(folder.folder());
  // Restores the working folder on every way out of the test. Being declared after the temporary
  // folder, it runs before that one is destroyed.
  struct Back {
    fs::path p;
    ~Back() { fs::current_path(p); }
  } back{before};
  MessageRecorder messages;

  // The short form sends the text ten times and shows no message.
  EXPECT_EQ(set.testTrigger(CString("A")), 1);
  EXPECT_EQ(peer.receive(10), std::string(10, 'A'));
  EXPECT_TRUE(messages.texts().empty());

  // A count of 0 stands for ten, so the two characters of B7 make 20 bytes. With the last argument
  // 0 the log gets its date heading but no line per send.
  EXPECT_EQ(set.testTrigger(CString("B7"), 0, 0), 1);
  EXPECT_EQ(peer.receive(20), "B7B7B7B7B7B7B7B7B7B7");
  EXPECT_EQ(messages.last(), "Test trigger :10  error:0");
  std::ifstream plain(folder.folder() + "/TriggerTest.txt");
  std::stringstream plainText;
  plainText << plain.rdbuf();
  EXPECT_TRUE(std::regex_match(plainText.str(), std::regex(R"(\n\*\*\*Visual and Auditory Stimuli\*\*\*\n Date:[^\n]*\n)")))
      << plainText.str();

  // With the last argument 1 each send adds its time and text to the log.
  EXPECT_EQ(set.testTrigger(CString("C"), 3, 1), 1);
  EXPECT_EQ(peer.receive(3), "CCC");
  EXPECT_EQ(messages.last(), "Test trigger :3  error:0");
  std::ifstream logged(folder.folder() + "/TriggerTest.txt");
  std::stringstream loggedText;
  loggedText << logged.rdbuf();
  // The pattern must match the whole file, so it also shows that this log replaced the one of the
  // previous call instead of adding to it.
  EXPECT_TRUE(std::regex_match(loggedText.str(), std::regex(R"(\n\*\*\*[^\n]*\n Date:[^\n]*\n(\n[0-9]+\nC){3})")))
      << loggedText.str();
}

TEST(SerialPortReadWriteSetqv, TriggerTestsOnAClosedPortFail) {
  namespace fs = std::filesystem;
  comm::testing::TempSettings folder;
  const fs::path before = fs::current_path();
  fs::current_path(folder.folder());
  MessageRecorder messages;
  CSerialPortReadWriteSetqv1Trig set;
  // The failed write says so with its code (ERROR_INVALID_HANDLE), then the test says it failed.
  EXPECT_EQ(set.testTrigger(CString("A")), 0);
  EXPECT_EQ(messages.texts(), (std::vector<std::string>{"Serial port write file err:6\n", "Error in open serial port"}));
  messages.clear();
  EXPECT_EQ(set.testTrigger(CString("A"), 5, 1), 0);  // only the write's message, no log saved
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Serial port write file err:6\n"});
  messages.clear();
  EXPECT_EQ(set.writer().write2serialPort(CString("A")), 0);
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"Serial port write file err:6\n"});
  // Neither failed test may leave a log behind, not even one with only the heading.
  EXPECT_FALSE(fs::exists(folder.folder() + "/TriggerTest.txt"));
  fs::current_path(before);
}

TEST_F(SetOnPeer, TheReaderTakesWhatIsQueuedOrWaitsForIt) {
  CString text;
  DWORD received = 0;
  EXPECT_EQ(set.reader().readSerialPortOLall(text, received), 0);  // nothing queued
  ASSERT_TRUE(peer.send(allBytes()));
  // The bytes arrive in their own time, and a read of what is queued could otherwise return only
  // part of them.
  ASSERT_TRUE(eventually([&] { return set.port().getReadInQueSize() == 256; }));
  // On the reader this call returns success, and the count is fetched with getQueuedBytes; on the
  // port the method of the same name returns the count itself.
  ASSERT_EQ(set.reader().getReadInQueSize(), 1);
  EXPECT_EQ(set.reader().getQueuedBytes(), 256);
  ASSERT_EQ(set.reader().readSerialPortOLall(text, received), 1);
  EXPECT_EQ(received, 256u);
  EXPECT_EQ(bytesOf(text), allBytes());
  // A read of more than is there waits for the peer.
  std::thread sender([&] {
    // The delay lets the read start with nothing queued, so it has to wait for these five bytes.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    peer.send("late!");
  });
  ASSERT_EQ(set.reader().readSerialPortOL(text, received, 5, 20), 1);
  sender.join();
  EXPECT_EQ(bytesOf(text), "late!");
}

TEST_F(SetOnPeer, AReadThatNeverCompletesEndsAtItsLimitOrAStop) {
  CString text;
  // Starts at 9 so that the reset to 0 by the failed read can be seen.
  DWORD received = 9;
  auto t0 = Clk::now();
  // Four bytes are asked for and none are sent, so the last argument, a limit of 150 ms, has to
  // end the read.
  EXPECT_EQ(set.reader().readSerialPortOL(text, received, 4, 20, 150), 0);
  // The lower bound leaves 10 ms for timer tolerance; the upper one only rules out a read that
  // hangs.
  EXPECT_GE(msSince(t0), 140.0);
  EXPECT_LT(msSince(t0), 1500.0);
  EXPECT_EQ(received, 0u);
  EXPECT_FALSE(set.reader().isReading());
  // The failed read closed the port.
  EXPECT_FALSE(set.port().isSerialPortOpening());

  // The read above closed the port, so it is opened again and its timeouts are set once more.
  ASSERT_EQ(set.port().openComORW(comName(7)), 1);
  COMMTIMEOUTS t{0, 0, 0, 0, 0};
  set.port().setSPComTimeOuts(&t);
  std::atomic<int> result{-1};
  std::thread reader([&] {
    CString s;
    DWORD n = 0;
    // With a limit of 10 seconds, an end within half a second can come only from the stop.
    result = set.reader().readSerialPortOL(s, n, 4, 20, 10000);
  });
  // Gives the thread time to enter its read before the stop is sent.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  t0 = Clk::now();
  set.port().stopCurrentReading();
  reader.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_LT(msSince(t0), 500.0);
}

TEST_F(SetOnPeer, TheWriteEventThreadEndsAtTheFirstEvent) {
  ASSERT_EQ(set.writer().startWaitOWriteEvt(), 1);
  ASSERT_TRUE(peer.send("x"));
  ASSERT_TRUE(eventually([&] { return set.port().getReceivedEvents() != 0; }));
  DWORD mask = 0;
  ASSERT_EQ(set.port().getEvtMask(&mask), 1);
  EXPECT_EQ(mask, 0x1FFu);
  const auto t0 = Clk::now();
  // The received event has already ended the thread, so stopping has nothing to wait for and must
  // return quickly.
  EXPECT_EQ(set.writer().stopWaitOWriteEvt(), 1);
  EXPECT_LT(msSince(t0), 200.0);
}

TEST_F(SetOnPeer, APendingEventWaitIsWaitedForWithoutSpinning) {
  // Only received characters count as events here, so nothing but the byte sent below can end the
  // wait.
  ASSERT_EQ(set.port().setSPEvtMask(EV_RXCHAR), 1);
  std::atomic<int> result{-1};
  std::thread waiter([&] { result = set.writer().waitOWriteEvt(); });
  // clock measures the processor time of the whole process, so the waiting thread is included and
  // time spent asleep is not.
  const std::clock_t cpu0 = std::clock();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // A wait re-issued at once would burn a core for the whole 300 ms.
  EXPECT_LT(1000.0 * double(std::clock() - cpu0) / CLOCKS_PER_SEC, 150.0);
  // Still -1, so the wait has not returned while nothing was received.
  EXPECT_EQ(result.load(), -1);
  ASSERT_TRUE(peer.send("x"));
  waiter.join();
  EXPECT_EQ(result.load(), 1);
  EXPECT_EQ(set.port().getReceivedEvents(), DWORD(EV_RXCHAR));
}

TEST(SerialPortReadWriteSetqv, DestroyedWhileItsThreadWaits) {
  PtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  // Created with new so that the test chooses the moment of destruction and can time it.
  auto* set = new CSerialPortReadWriteSetqv;
  ASSERT_EQ(set->port().openComORW(comName(7)), 1);
  ASSERT_EQ(set->writer().startWaitOWriteEvt(), 1);
  // A second thread, now on the port itself, so the destructor has to end two waits and not just
  // one.
  ASSERT_EQ(set->port().monitPortEvtBegin(), 1);
  // Lets both threads reach their waits; deleting earlier might only test threads that have not
  // begun.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto t0 = Clk::now();
  delete set;
  EXPECT_LT(msSince(t0), 200.0);
}

TEST(SerialPortReadWriteSetqv, TwoSetsTalkThroughTheRelay) {
  PtyRelay relay(7, 8);
  ASSERT_TRUE(relay.ok());
  CSerialPortReadWriteSetqv a, b;
  ASSERT_EQ(a.port().openComORW(comName(7)), 1);
  ASSERT_EQ(b.port().openComORW(comName(8)), 1);
  std::string payload;
  // As 31 is odd, any 256 bytes in a row hold every value once, so lost or swapped bytes change
  // the text. For example, i = 9 gives 279, which is kept as 23.
  for (int i = 0; i < 3000; ++i) payload.push_back(static_cast<char>((i * 31) & 0xFF));
  ASSERT_EQ(a.writer().write2serialPort(textOf(payload)), 1);
  std::string got;
  ASSERT_TRUE(eventually([&] {
    CString text;
    DWORD n = 0;
    // The data comes in pieces, and a call that finds nothing queued returns 0, so the pieces are
    // joined until the length is reached.
    if (b.reader().readSerialPortOLall(text, n)) got += bytesOf(text);
    return got.size() >= payload.size();
  }));
  EXPECT_EQ(got, payload);
}

TEST(SerialPortReadWriteSetqv, DialogShortcutsGoThroughTheInstalledOpener) {
  comm::testing::TempSettings settings;
  CSerialPortReadWriteSetqv set;
  setSerialPortSetDialogOpener(nullptr);
  EXPECT_EQ(set.showSPdcbSetDlg(), 0);  // none installed
  // Static because the opener below captures nothing and can reach only static data; it is cleared
  // next in case the test runs more than once in a process.
  static std::vector<SerialPortSetDialog> shown;
  shown.clear();
  setSerialPortSetDialogOpener([](SerialPortSetDialog which, CSerialPortqv5PortEvents&) -> INT_PTR {
    shown.push_back(which);
    // Cancelling one dialog shows that the shortcuts turn IDOK into 1 and IDCANCEL into 0.
    return which == SerialPortSetDialog::EvtMask ? IDCANCEL : IDOK;
  });
  EXPECT_EQ(set.showSPcomstatInfoDlg(), 1);
  EXPECT_EQ(set.showSPdcbSetDlg(), 1);
  EXPECT_EQ(set.showSPevtmaskDlg(), 0);
  EXPECT_EQ(set.showSPevtwaitDlg(), 1);
  EXPECT_EQ(set.showSPtimeSetDlg(), 1);
  const std::vector<SerialPortSetDialog> expected = {SerialPortSetDialog::ComState, SerialPortSetDialog::DcbSetup,
                                                     SerialPortSetDialog::EvtMask, SerialPortSetDialog::EvtWaitLog,
                                                     SerialPortSetDialog::TimeoutSet};
  EXPECT_EQ(shown, expected);
  // The opener is shared by the whole program, so the regular dialogs are installed again for
  // whatever runs next.
  installSerialPortDialogs();
}
