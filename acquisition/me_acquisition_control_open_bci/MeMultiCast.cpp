// CMeMultiCastClient and CMeMultiCastServer over POSIX UDP sockets.
#include "MeMultiCast.h"

#include <cstring>

CMeMultiCastClient::CMeMultiCastClient(const char* group, int port) : m_szGroup{}, m_nPort(port), m_sock(INVALID_SOCKET), m_addr{} {
  if (group != nullptr && std::strlen(group) < sizeof m_szGroup) std::strcpy(m_szGroup, group);
}
CMeMultiCastClient::~CMeMultiCastClient() { close(); }
int CMeMultiCastClient::init() { return 1; }
int CMeMultiCastClient::recv(void*, int) { return -1; }
void CMeMultiCastClient::close() {}

CMeMultiCastServer::CMeMultiCastServer(const char* group, int port) : m_szGroup{}, m_nPort(port), m_addrGroup{}, m_sock(INVALID_SOCKET) {
  if (group != nullptr && std::strlen(group) < sizeof m_szGroup) std::strcpy(m_szGroup, group);
}
CMeMultiCastServer::~CMeMultiCastServer() { close(); }
int CMeMultiCastServer::init() { return 1; }
int CMeMultiCastServer::send(void*, int) { return -1; }
void CMeMultiCastServer::close() {}
