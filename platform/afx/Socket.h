// Stream sockets in place of WinSock: the few socket steps the mail clients take, over POSIX
// sockets, with WinSock's error numbers kept per thread (WSAGetLastError).
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <cstdint>
#include <string>

typedef int SOCKET;
inline constexpr SOCKET INVALID_SOCKET = -1;
inline constexpr int SOCKET_ERROR = -1;

// WinSock and Win32 error numbers the mail clients report.
inline constexpr int ERROR_BAD_COMMAND = 22;
inline constexpr int WSAEINTR = 10004;
inline constexpr int WSAEBADF = 10009;
inline constexpr int WSAEACCES = 10013;
inline constexpr int WSAEINVAL = 10022;
inline constexpr int WSAEMFILE = 10024;
inline constexpr int WSAEWOULDBLOCK = 10035;
inline constexpr int WSAENOTSOCK = 10038;
inline constexpr int WSAEMSGSIZE = 10040;
inline constexpr int WSAEPROTONOSUPPORT = 10043;
inline constexpr int WSAEADDRINUSE = 10048;
inline constexpr int WSAENETDOWN = 10050;
inline constexpr int WSAENETUNREACH = 10051;
inline constexpr int WSAECONNABORTED = 10053;
inline constexpr int WSAECONNRESET = 10054;
inline constexpr int WSAENOTCONN = 10057;
inline constexpr int WSAETIMEDOUT = 10060;
inline constexpr int WSAECONNREFUSED = 10061;
inline constexpr int WSAEHOSTUNREACH = 10065;

// The calling thread's last socket error.
int WSAGetLastError();
void WSASetLastError(int error);

namespace afx::net {
// An IPv4 stream socket; INVALID_SOCKET (and the last error) on failure.
SOCKET openStream();
// A dotted address, or else the first IPv4 address of the name; false when neither works.
bool resolveIPv4(const std::string& host, uint32_t& addressInNetworkOrder);
bool connectTo(SOCKET s, uint32_t addressInNetworkOrder, int port);
// Without waiting: 1 when data (or the end of the stream) can be read, 0 when not, -1 on error.
int pollReadable(SOCKET s);
// Bytes received, 0 when the peer closed the stream, -1 on error.
int receive(SOCKET s, char* buffer, int length);
// Sends every byte; false on error.
bool sendAll(SOCKET s, const char* data, size_t length);
void closeSocket(SOCKET s);
// This machine's host name, at most maxLength - 1 bytes; empty when it cannot be read.
std::string localHostName(size_t maxLength = 100);
// Milliseconds of a monotonic clock and a plain sleep, for the clients' waits.
ULONGLONG tickCount();
void sleepMs(unsigned milliseconds);
}  // namespace afx::net

// MFC's blocking stream socket, as far as the mail exchange uses it.
class CSocket {
 public:
  CSocket() = default;
  ~CSocket();
  CSocket(const CSocket&) = delete;
  CSocket& operator=(const CSocket&) = delete;

  // A stream socket bound to the local port (0: any); FALSE on failure.
  BOOL Create(UINT port = 0);
  // Connects to the host (name or dotted address); FALSE on failure.
  BOOL Connect(const CString& host, UINT port);
  // Bytes sent or received, SOCKET_ERROR on failure (0 from Receive: the peer closed).
  int Send(const void* data, int length);
  int Receive(void* buffer, int length);
  void Close();
  SOCKET handle() const { return m_socket; }

 private:
  SOCKET m_socket = INVALID_SOCKET;
};
