// Sample rows between processes over IPv4 UDP multicast: a sender to a group and a receiver
// that joins it.
#pragma once

#include "afx/Socket.h"

#include <cstdint>
#include <netinet/in.h>

class CMeMultiCastClient {
 public:
  CMeMultiCastClient(const char* group, int port);
  ~CMeMultiCastClient();
  CMeMultiCastClient(const CMeMultiCastClient&) = delete;
  CMeMultiCastClient& operator=(const CMeMultiCastClient&) = delete;

  // 0 success; 1 no network start-up; 2 no socket; 3 bind failed; 4 the group is not a dotted
  // IPv4 address; 5 joining failed. An open socket is closed first.
  int init();
  // One datagram of at most `len` bytes: its length, or -1 (error or nothing within the
  // receive time-out). A datagram longer than `len` gives -1.
  int recv(void* buf, int len);
  void close();

  char m_szGroup[32];
  int32_t m_nPort;
  SOCKET m_sock;
  sockaddr_in m_addr;
  int m_nRecvTimeOutMs = 5000;  // on the clock in use
};

class CMeMultiCastServer {
 public:
  CMeMultiCastServer(const char* group, int port);
  ~CMeMultiCastServer();
  CMeMultiCastServer(const CMeMultiCastServer&) = delete;
  CMeMultiCastServer& operator=(const CMeMultiCastServer&) = delete;

  // 0 success; 1 no network start-up; 4 the group does not parse; 2 no socket. Outgoing
  // datagrams get the time-to-live m_nTtl (0 by default: they stay on this computer).
  int init();
  // One datagram of `len` bytes to the group: the count sent or -1.
  int send(void* data, int len);
  void close();

  char m_szGroup[80];
  int32_t m_nPort;
  sockaddr_in m_addrGroup;
  SOCKET m_sock;
  int m_nTtl = 0;
};
