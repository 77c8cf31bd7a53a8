// The socket layer's servers: the base with listening and client sockets, the TCP server that
// accepts the shield's stream connection on a worker thread and reassembles its packets, and
// the UDP server.
#pragma once

#include "acquisition/me_acquisition_control_open_bci/MeSocket.h"
#include "acquisition/openbci_board_core/OpenBciProtocol.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class CMeSocketServer : public CMeSocket {
 public:
  CMeSocketServer();
  ~CMeSocketServer();

  int setsockaddr2Server(sockaddr& addr);
  int setupSockAcceptClient();
  int shutDownSend();
  int shutDownRecv();
  int isReady4Stream();
  int closeAllsocket();

  char m_szIp[80] = {};
  int32_t m_nPort = 0;
  sockaddr_in m_addrServer{};
  SOCKET m_sockListen = INVALID_SOCKET;
  std::atomic<SOCKET> m_sockClient{INVALID_SOCKET};
  sockaddr_in m_addrClient{};
  // Set by the accept worker (release) once the client's options are set; the hand-over point.
  std::atomic<bool> m_bConnected{false};
  SOCKET m_sockFind = INVALID_SOCKET;
  addrinfo m_aiFound{};
  int32_t m_nBacklog = 1;
};

// How the stream connection stands, for the reader and whoever reports its end.
enum class MeStreamState : int {
  idle = 0,        // no client yet
  connected = 1,   // the shield's connection is accepted
  closedByPeer = 2,
  failed = 3,      // a socket error, or no client socket to read
  timedOut = 4,    // nothing arrived within the receive time-out
  stopped = 5,     // closed on this side
};

class CMeSocketServerTcp : public CMeSocketServer {
 public:
  CMeSocketServerTcp();
  ~CMeSocketServerTcp();

  // 0 success (m_nPort then holds the bound port, also when 0 asked for one the system picks);
  // 1 the user kept the old listening socket; 2 no socket; 3 bind or listen failed; 4 m_szIp
  // is not a dotted IPv4 text.
  int bindListen2Socket(int unused = 0);
  int bindListenAcceptSocket(int protocol);
  // Starts the accept worker; 0, or -1 when the thread could not start.
  int acceptClientThread();
  int recv4AcceptCliient(void* buf, int len);
  // The reassembling receive. Without m_bWholeBlock: the bytes in arrival order, as many as
  // this call received. With it: whole stream packets (0xA0, 31 bytes, footer 0xC0..0xC6),
  // resynchronised on header and footer, with garbage and the CR LF delimiter of 35-byte
  // records dropped; returns 33 * (len / 33) bytes once that many are held, 0 until then,
  // -1 when len < 33. -1 on an error, time-out, stop or peer close (streamState() says which).
  int recv_old(void* buf, int len);
  // The last read of the connection filled the whole piece it asked for: more bytes may be
  // waiting in the socket.
  bool lastReadFilled() const { return m_bLastReadFilled; }
  // Waits up to `us` microseconds (bounded by the clock's poll budget) unless the connection
  // is closed on this side meanwhile; false when it was.
  bool pauseUnlessClosed(int64_t us);
  void closeListenClientSocks();
  int connectClientWorker();

  MeStreamState streamState() const { return static_cast<MeStreamState>(m_nStreamState.load()); }
  // A copy of the text that tells how the stream ended (empty while it runs).
  CStringA streamMessage() const;
  // Counts of the reassembly: bytes dropped between packets, false headers.
  uint64_t skippedBytes() const { return m_scanner.skippedBytes(); }
  uint64_t falseHeaders() const { return m_scanner.falseHeaders(); }
  // Peers that connected and were refused (not the shield's address, or a second peer).
  int refusedPeers() const { return m_nRefusedPeers.load(); }
  // The accept worker is waiting for the shield's connection (not yet accepted, deadline not passed).
  bool acceptWaiting() const { return m_bAcceptWaiting.load(); }

  std::string m_strFoundIp;
  int32_t m_bShieldFound = 0;
  CStringW m_strInfo;
  std::deque<uint8_t> m_queue;
  bool m_bWholeBlock = false;
  std::thread m_thrAccept;

  // Settings: the shield's own address and its web server's port (the probes' target); the
  // only peer address whose stream connection is accepted (empty: none is); how long the
  // blocking accept (bindListenAcceptSocket) waits for a client (the worker waits until closed).
  std::string m_strShieldDefaultIp = "192.168.4.1";
  int m_nShieldHttpPort = 80;
  std::string m_strShieldIp;
  int m_nAcceptTimeoutMs = 30000;

 protected:
  // One clean-up owed for a start-up of bindListenAcceptSocket, connectClientWorker or a probe.
  bool m_bOpStartup = false;
  void closeFindSocket();
  // Resolves the shield's default address (dotted text, no name service) at its web port and
  // connects to the first entry that answers at that address, copying the entry into `found`
  // when given. INVALID_SOCKET when nothing answered; `resolved` false when the text did not
  // resolve.
  SOCKET connectShieldDefault(bool& resolved, addrinfo* found);
  sockaddr_in m_addrShieldFound{};  // the address connectShieldDefault connected to

 private:
  void acceptClientWorker();
  int setClientOptions(SOCKET s);
  void setStreamEnd(MeStreamState state, const char* text);
  void stopWorker();

  int m_stopFd = -1;  // eventfd that ends the accept worker's and the readers' waits
  std::atomic<int> m_nStreamState{0};
  std::atomic<int> m_nRefusedPeers{0};
  std::atomic<bool> m_bAcceptWaiting{false};
  mutable std::mutex m_msgMutex;
  CStringA m_strStreamMsg;
  openbci::PacketScanner m_scanner;
  bool m_bPeerClosed = false;
  bool m_bLastReadFilled = false;
};

class CMeSocketServerUdp : public CMeSocketServer {
 public:
  explicit CMeSocketServerUdp(int port);
  ~CMeSocketServerUdp();

  int makeSocketBind2Hostserv();
  int recvFromClient(char* buf, int len);
  void close();

  int m_nUdpTimeoutMs = 3000;

 private:
  bool m_bBindStartup = false;
};
