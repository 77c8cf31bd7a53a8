// The trigger client over a TCP connection to the stimulus computer.
#include "outside/wifi_net_for_computer_connect/AcqWinsockClient.h"

CAcqWinsockClientqv::CAcqWinsockClientqv() : m_sServerAddress("127.0.0.1") {}
CAcqWinsockClientqv::~CAcqWinsockClientqv() = default;
int CAcqWinsockClientqv::showDlgAcqClient(CWnd*) { return 0; }
int CAcqWinsockClientqv::receiveTrigIntegerV(int&) { return 0; }
void CAcqWinsockClientqv::wake() {}
int CAcqWinsockClientqv::disconnect() { return 1; }
bool CAcqWinsockClientqv::isConnected() const { return m_bConnected.load(); }
int CAcqWinsockClientqv::setServer(const CString& address, int port) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_sServerAddress = address;
  m_nServerPort = port;
  return 1;
}
CString CAcqWinsockClientqv::getServerAddress() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_sServerAddress;
}
int CAcqWinsockClientqv::getServerPort() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_nServerPort;
}
void CAcqWinsockClientqv::setReceiveTimeoutMs(int ms) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_nTimeoutMs = ms;
}
int CAcqWinsockClientqv::getReceiveTimeoutMs() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_nTimeoutMs;
}
int CAcqWinsockClientqv::manageSettings(int) { return 1; }
int CAcqWinsockClientqv::connectWithin(uint64_t) { return 0; }
bool CAcqWinsockClientqv::waitWake(uint64_t) { return false; }
void CAcqWinsockClientqv::drainWake() {}
