// Shared set-up of the serial-port tests: a settings folder of their own, a pty peer on COM7,
// a recorder of the message boxes and a clock whose sleeps jump to their deadline.
#pragma once

#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afx/String.h"
#include "comm/ComAlias.h"
#include "comm/testing/FakeLine.h"
#include "comm/testing/PtyPeer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace serial_port_testing {

class MessageRecorder {
 public:
  MessageRecorder()
      : m_old(AfxSetMessageBoxHandler([this](const CString& text, UINT) {
          texts.push_back(text.toUtf8());
          return IDOK;
        })) {}
  ~MessageRecorder() { AfxSetMessageBoxHandler(m_old); }
  std::vector<std::string> texts;

 private:
  AfxMessageBoxHandler m_old;
};

// Time that passes only by sleeping: each sleep moves the time to its deadline at once, so that
// a schedule of sleeps can be read off exactly.
class JumpClock final : public afx::Clock {
 public:
  uint64_t nowUs() const override { return m_now; }
  void sleepUntilUs(uint64_t deadlineUs) override {
    if (deadlineUs > m_now) m_now = deadlineUs;
  }
  void preciseSleepUntilUs(uint64_t deadlineUs) override { sleepUntilUs(deadlineUs); }
  bool waitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    if (ready()) return true;
    sleepUntilUs(deadlineUs);
    return ready();
  }
  int64_t pollBudgetUs(uint64_t) const override { return 1000; }

 private:
  uint64_t m_now = 1'000'000;
};

// A pty peer on COM7 with the settings in a folder of their own.
class PeerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(peer.ok()); }
  comm::testing::TempSettings settings;
  comm::testing::PtyPeer peer{7};
  MessageRecorder boxes;
};

// A fake line under COM<number>, with the settings in a folder of their own.
struct FakeLineCom {
  explicit FakeLineCom(int number)
      : path("/dev/fake-line-" + std::to_string(number)), install(path, line) {
    EXPECT_TRUE(comm::setComAlias(number, path));
  }
  comm::testing::TempSettings settings;
  std::shared_ptr<comm::testing::FakeLineState> line = std::make_shared<comm::testing::FakeLineState>();
  std::string path;
  comm::testing::FakeLineInstall install;
};

// Waits (real time, up to `ms`) until `done()` holds.
template <class F>
bool eventually(F done, int ms = 3000) {
  for (int i = 0; i < ms / 2; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

}  // namespace serial_port_testing
