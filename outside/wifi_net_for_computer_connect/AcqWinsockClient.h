// CAcqWinsockClientqv: the network trigger client of the acquisition: it connects to the
// stimulus computer and receives trigger codes, one little-endian int32 per trigger over TCP.
#pragma once

#include "afx/String.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class CWnd;

class CAcqWinsockClientqv {
 public:
  // Profile section and keys of the client's settings.
  static constexpr const char* kSection = "ACQ_WINSOCK_CLIENT";
  static constexpr const char* kKeyAddress = "SERVER_ADDRESS";
  static constexpr const char* kKeyPort = "SERVER_PORT";
  static constexpr const char* kKeyTimeout = "RECEIVE_TIMEOUT_MS";

  // Loads the settings from the profile (defaults: 127.0.0.1, port 5110, 200 ms).
  CAcqWinsockClientqv();
  ~CAcqWinsockClientqv();
  CAcqWinsockClientqv(const CAcqWinsockClientqv&) = delete;
  CAcqWinsockClientqv& operator=(const CAcqWinsockClientqv&) = delete;

  // The settings dialog (server address, port, receive time-out); on OK the values are kept
  // and stored in the profile and the connection is dropped, so that the next receive uses
  // them. Returns IDOK or IDCANCEL.
  int showDlgAcqClient(CWnd* parent);

  // Waits up to the receive time-out (on afx::clock()) for the next trigger code; connects
  // first when not connected. Returns 1 with `code` set when a code came, 0 after the time-out,
  // on a failed connection (the wait is then spent before returning, so callers never spin),
  // when the peer closed the connection, or when wake() was called. A code split over several
  // segments is assembled across calls.
  int receiveTrigIntegerV(int& code);
  // Releases a receive in progress (from any thread); the next receive waits again.
  void wake();

  // Drops the connection; a partly received code is discarded. Returns 1.
  int disconnect();
  bool isConnected() const;

  int setServer(const CString& address, int port);
  CString getServerAddress() const;
  int getServerPort() const;
  void setReceiveTimeoutMs(int ms);
  int getReceiveTimeoutMs() const;
  // Stores (save not 0) or loads the settings in the profile section; returns 1.
  int manageSettings(int save);

 private:
  int connectWithin(uint64_t deadlineUs);
  // Waits for the wake signal or the deadline; true when woken.
  bool waitWake(uint64_t deadlineUs);
  void drainWake();

  mutable std::mutex m_settingsLock;
  CString m_sServerAddress;
  int m_nServerPort = 5110;
  int m_nTimeoutMs = 200;

  int m_socket = -1;  // used by the receiving thread only
  int m_wakeFd = -1;  // eventfd: wake() writes, the receive polls it
  std::atomic<bool> m_bConnected{false};
  std::atomic<bool> m_bDropRequested{false};
  unsigned char m_partial[4] = {0, 0, 0, 0};
  int m_nPartial = 0;
};
