// A mail server on localhost for the client tests: a thread that accepts one connection, sends
// its greeting and scripted replies, and keeps every byte the client sent.
#pragma once

#include <string>
#include <thread>
#include <vector>

namespace mailtest {

struct Step {
  std::string until;  // read up to and including this terminator ("\r\n" or "\r\n.\r\n")
  std::string reply;  // then send this (nothing when empty)
};

class FakeMailServer {
 public:
  // The greeting is sent as soon as the client connects (nothing when empty); after the
  // script the server reads until the client closes, or hangs up at once with hangUp.
  FakeMailServer(std::string greeting, std::vector<Step> script, bool hangUp = false);
  ~FakeMailServer();
  FakeMailServer(const FakeMailServer&) = delete;
  FakeMailServer& operator=(const FakeMailServer&) = delete;

  int port() const { return m_port; }
  // Waits for the session to end and gives what the client sent.
  std::string received();
  bool accepted() const { return m_accepted; }

  // A port on localhost where nothing listens.
  static int closedPort();

 private:
  void run();

  std::string m_greeting;
  std::vector<Step> m_script;
  bool m_hangUp = false;
  int m_listen = -1;
  int m_port = 0;
  bool m_accepted = false;
  std::string m_received;
  std::thread m_thread;
};

}  // namespace mailtest
