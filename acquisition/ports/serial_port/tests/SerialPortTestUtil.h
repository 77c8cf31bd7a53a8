// Shared set-up of the serial-port tests: a settings folder of their own, a pty peer on COM7,
// a recorder of the message boxes and a clock whose sleeps jump to their deadline.
#pragma once

#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afx/String.h"
#include "comm/ComAlias.h"
#include "comm/testing/FakeLine.h"
#include "comm/testing/PtyPeer.h"
#include "testsupport/JumpClock.h"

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

using testsupport::JumpClock;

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
