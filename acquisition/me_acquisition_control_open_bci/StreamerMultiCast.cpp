// CStreamerMultiCast: one datagram per row through the multicast sender.
#include "StreamerMultiCast.h"

#include "MeMultiCast.h"

#include <algorithm>
#include <bit>
#include <cstring>

CStreamerMultiCast::CStreamerMultiCast(const char* groupAddress, int port) : m_szGroup{}, m_nPort(port) {
  if (groupAddress != nullptr) {
    std::strncpy(m_szGroup, groupAddress, sizeof m_szGroup - 1);
    m_szGroup[sizeof m_szGroup - 1] = 0;
  }
}

CStreamerMultiCast::~CStreamerMultiCast() {
  if (m_pServer != nullptr) {
    m_pServer->close();
    delete m_pServer;
  }
}

int CStreamerMultiCast::init_streamer() {
  if (m_pServer != nullptr) {
    m_pServer->close();
    delete m_pServer;
    m_pServer = nullptr;
  }
  // The sender keeps at most 79 characters of the group.
  char group[80] = {};
  std::memcpy(group, m_szGroup, std::min(std::strlen(m_szGroup), sizeof group - 1));
  m_pServer = new CMeMultiCastServer(group, m_nPort);
  m_pServer->m_nTtl = m_nTtl;
  return m_pServer->init() == 0 ? 0 : 17;
}

void CStreamerMultiCast::stream_data(double* row, int count, double timestamp) {
  if (m_pServer == nullptr || count < 0 || (row == nullptr && count > 0)) return;
  // Doubles go out in the machine's order, which is little-endian on the computers this runs on.
  static_assert(std::endian::native == std::endian::little);
  m_datagram.resize(static_cast<size_t>(count) + 1);
  if (count > 0) std::memcpy(m_datagram.data(), row, static_cast<size_t>(count) * sizeof(double));
  m_datagram[static_cast<size_t>(count)] = timestamp;
  m_pServer->send(m_datagram.data(), static_cast<int>(m_datagram.size() * sizeof(double)));
}
