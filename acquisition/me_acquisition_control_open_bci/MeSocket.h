// The Wi-Fi board's small socket layer over POSIX sockets: the base with its option values and
// start-up count, the TCP and UDP clients, and the message-call self test.
#pragma once

#include "afx/Socket.h"
#include "afx/String.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>

// WinSock's linger record: two unsigned 16-bit words.
struct MeLinger {
  uint16_t l_onoff = 1;
  uint16_t l_linger = 1;
};

// The overlapped block of the message self test: its event is an eventfd (-1 when none).
struct WSAOVERLAPPED {
  uint64_t Internal = 0;
  uint64_t InternalHigh = 0;
  int hEvent = -1;
};

namespace mesock {
// Waits until `fd` is readable (or the peer closed) or `timeoutMs` has passed on the process's
// clock (afx::clock()); `stopFd` (an eventfd, -1 for none) ends the wait early. Returns 1 when
// readable, 0 on time-out, -1 when stopped or on error.
int waitReadable(int fd, int timeoutMs, int stopFd = -1);
// A non-negative result of a receive or send, or -1 with errno kept.
inline int transferResult(ssize_t n) { return n < 0 ? -1 : static_cast<int>(n); }
// The dotted text of an IPv4 address into `out` (at least 16 bytes); false when it does not convert.
bool dottedText(const in_addr& a, char* out, size_t outSize);
// Parses a dotted IPv4 text into a network-order address; false for any other text.
bool parseDotted(const char* text, in_addr& out);
// Connects, waiting at most timeoutMs on the process clock; false on failure or time-out.
bool connectWithin(SOCKET fd, const sockaddr* addr, socklen_t len, int timeoutMs);
// Shuts both sides (which wakes a thread waiting on the socket), closes it and marks it invalid.
void closeSocket(SOCKET& s);
// SO_RCVTIMEO and SO_SNDTIMEO in milliseconds, each result to the option-check hook.
void setTimeouts(SOCKET s, int ms);
// Process-wide count of start-ups made and not yet cleaned up (the balance the layer keeps).
int startupsOutstanding();
// One start-up and one clean-up of the socket library for a client that keeps its own count
// (the HTTP client); a clean-up with none outstanding changes nothing, as the library refuses it.
void noteStartup();
void noteCleanup();
}  // namespace mesock

class CMeSocket {
 public:
  CMeSocket();
  ~CMeSocket();
  CMeSocket(const CMeSocket&) = delete;
  CMeSocket& operator=(const CMeSocket&) = delete;

  int checkStartUpWsa();
  int checkCleanUpWsa();

  static int checkSetSockOptCode(int code, CStringW optionName);
  static int getSockInfo(SOCKET& sock, CStringA label);
  static int tracesockAdr(sockaddr* addr, CStringA label);
  // 4 with the first IPv4 entry, 6 with the first IPv6 entry, 1 with neither, 0 on failure. The
  // outputs point to a copy of the address kept for the process, one per distinct address.
  static int findIpAdrs4NodeName(const char* host, sockaddr_in*& addr4, sockaddr_in6*& addr6);
  static int getHost4adress(CStringA name);
  static int getServiByName(CStringA host);
  static int getServiByPort(CStringA host);

  addrinfo m_hints{};
  int32_t m_nTimeoutMs = 3000;
  int32_t m_nNoDelay = 1;
  int32_t m_nRecvBufSize = 262144;
  MeLinger m_linger;
  int32_t m_nWsaStartups = 0;
};

class CMeSocketClient : public CMeSocket {
 public:
  CMeSocketClient();
  ~CMeSocketClient();

  // 0 success; 1 no start-up; 2 no socket; 3 connect or local-name query failed; 4 the address
  // text is not dotted IPv4 or the local address does not convert. `out` holds at least 16 bytes.
  static int get_local_ip_addr(char* ip, int port, char* out);
  // Newly allocated (new) local address towards ip:port, the caller deletes it; null on failure.
  sockaddr_in* getIpAdrsLocal(char* ip, int port);
  sockaddr_in* getIpAdrsLocal(sockaddr_in& peer);
  int adrs2IpStrPort(sockaddr_in& addr, char*& text, int& port);
  int setPort2Adrs(sockaddr* addr, unsigned short port);
  int shutdownSend();
  int isReady4Stream();

  char m_szIp[32] = {};
  int32_t m_nPort = 0;
  sockaddr_in m_addrPeer{};
  char m_szHostIp[32] = {};
  int32_t m_nHostPort = 0;
  sockaddr_in m_addrHost{};
  SOCKET m_sock = INVALID_SOCKET;

 protected:
  // Copies a peer text that fits the 32-byte field (else leaves it empty) and the port.
  void setPeer(const char* address, int port);
  // Builds m_addrPeer from m_szIp and m_nPort; false when the text does not parse.
  bool buildPeerAddress();
};

class CMeSocketClientMsg : public CMeSocketClient {
 public:
  CMeSocketClientMsg();
  ~CMeSocketClientMsg();

  int InitOverlap(WSAOVERLAPPED* ov);
  int sockaddrToString(sockaddr* addr, unsigned long len, char* text, unsigned long textLen);
  int traceSockAddr(sockaddr* addr, unsigned long len);
  // Loop-back self tests of the message calls on m_nSelfTestPort (0: a port the system picks).
  int wsaSendMsg();
  int wsaRecvMsg();
  int wsaSendRecvMsg() { return wsaRecvMsg(); }

  // The UDP port of the self test.
  int m_nSelfTestPort = 14640;
  // Byte counts of the last self test: the first receive and the echoed one.
  int m_nLastRecvBytes = -1;
  int m_nLastEchoBytes = -1;
  // The local address the first datagram of the last self test arrived at (IP_PKTINFO).
  char m_szLastLocalIp[16] = {};

 private:
  int selfTest(bool echo);
};

class CMeSocketClientTcp : public CMeSocketClient {
 public:
  CMeSocketClientTcp();
  CMeSocketClientTcp(const char* address, int port);
  ~CMeSocketClientTcp();

  int makeSocketConnect2Devc();
  int send2devc(const char* data, int len);
  // Waits up to m_nTimeoutMs on the process clock: the count, 0 when the peer closed, -1 on
  // error, time-out or stop (another thread's shutdownSend/close).
  int recv(void* buf, int len);
  void close();
  char* get_ip_addr() { return m_szIp; }
  int get_port() { return m_nPort; }

 private:
  bool m_bConnectStartup = false;  // the start-up of makeSocketConnect2Devc is still owed a clean-up
};

class CMeSocketClientUdp : public CMeSocketClient {
 public:
  CMeSocketClientUdp();
  CMeSocketClientUdp(const char* address, int port);
  ~CMeSocketClientUdp();

  int makeSocket();
  int bind2Host();
  int send2devc(const char* data, int len);
  // One datagram within the 5000 ms time-out; the sender becomes the peer.
  int recv4devc(void* buf, int len);
  void close();
  char* get_ip_addr() { return m_szIp; }
  int get_port() { return m_nPort; }

  // Receive and send time-out of the UDP client.
  int m_nUdpTimeoutMs = 5000;

 protected:
  int makeSocketBind2Host();

 private:
  bool m_bSocketStartup = false;
};
