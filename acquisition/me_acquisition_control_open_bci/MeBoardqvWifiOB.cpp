// The Wi-Fi shield board: discovery, the HTTP/JSON conversation and the stream session.
#include "MeBoardqvWifiOB.h"

#include "MeHttp.h"
#include "MeSocket.h"
#include "MeSocketServerTcpqv.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "core/tables/AcquisitionLists.h"

#include <json/json.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kSsdpReplyMax = 250;
constexpr int kLatencyUs = 10000;

bool isReply2xx(const httpSRdataRsp* rsp) {
  return rsp && rsp->nRecvState == 8 && rsp->nStatusCode >= 200 && rsp->nStatusCode < 300;
}

std::string jsonCppText(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  return Json::writeString(builder, value);
}

}  // namespace

CMeBoardqvWifiOB::CMeBoardqvWifiOB() : m_pHttp(new CMeHttpqv) {
  m_strShieldIp = m_strShieldDefaultIp;
  m_strShieldPort = "80";
  m_dSampleRate = 1000.0;
}

CMeBoardqvWifiOB::CMeBoardqvWifiOB(int channelCount, BrainFlowInputParams, DEVICE_LINK_TYPE)
    : m_pHttp(new CMeHttpqv) {
  m_nHttpTimeOut = 10;
  m_nChannelCount = channelCount;
  m_dSampleRate = 1000.0;
}

CMeBoardqvWifiOB::~CMeBoardqvWifiOB() {
  release_session();
  cleanSocket2Wifi();
  cleanHttp();
  m_pOwner = nullptr;
}

int CMeBoardqvWifiOB::checkCorrectHttpTimeOut() {
  m_nHttpTimeOut = std::clamp(m_nHttpTimeOut, 3000, 30000);
  return 1;
}

int CMeBoardqvWifiOB::cleanSocket2Wifi() {
  delete m_pSockServer;
  m_pSockServer = nullptr;
  return 1;
}

int CMeBoardqvWifiOB::cleanHttp() {
  delete m_pHttp;
  m_pHttp = nullptr;
  return 1;
}

void CMeBoardqvWifiOB::logLine(const CString& text) {
  if (text.IsEmpty()) return;
  CString line = text + CString("\n");
  {
    std::lock_guard<std::mutex> lock(m_logMutex);
    const int room = kSessionLogMax - m_strSessionLog.GetLength();
    if (room > 0) m_strSessionLog += line.Left(room);
  }
  logError(line, std::string());
}

CString CMeBoardqvWifiOB::sessionLog() const {
  std::lock_guard<std::mutex> lock(m_logMutex);
  return m_strSessionLog;
}

int CMeBoardqvWifiOB::getShield(const char* path) {
  if (!m_pHttp) return 0;
  httpSRdataRsp* rsp = m_pHttp->getMeCmdRsp(m_strShieldIp, m_nShieldPort, path);
  const int ok = isReply2xx(rsp) ? 1 : 0;
  if (rsp) {
    rsp->reset();
    delete rsp;
  }
  return ok;
}

int CMeBoardqvWifiOB::postShield(const char* path, const std::string& body) {
  if (!m_pHttp) return 0;
  return isReply2xx(m_pHttp->http_post(m_strShieldIp, m_strShieldPort, path, body)) ? 1 : 0;
}

int CMeBoardqvWifiOB::send_configS(std::string command) {
  m_strCommandReply.clear();
  if (!m_pHttp) return wifiBoardExchangeFailed;
  // The command travels as a JSON text, which carries no raw byte above 0x7F (the writer would
  // put U+FFFD in its place): such a command is refused rather than sent changed.
  for (unsigned char c : command)
    if (c >= 0x80) {
      logLine(CString("Command byte above 0x7F cannot be sent through the shield"));
      return wifiBoardExchangeFailed;
    }
  Json::Value body(Json::objectValue);
  body["command"] = command;
  const httpSRdataRsp* rsp = m_pHttp->http_post(m_strShieldIp, m_strShieldPort, "/command", jsonCppText(body));
  if (!isReply2xx(rsp)) return wifiBoardExchangeFailed;
  m_strCommandReply = rsp->strBody;
  return wifiBoardOk;
}

int CMeBoardqvWifiOB::setSampleRate2Board() {
  m_nSampleRateIndex = std::clamp(m_nSampleRateIndex, 0, g_wifiBoardSampleRateCount - 1);
  // The data are stamped with the rate the board is told to run at.
  m_dSampleRate = g_wifiBoardSampleRates[m_nSampleRateIndex].rateHz;
  return send_configS(std::string(g_wifiBoardSampleRates[m_nSampleRateIndex].command.GetString())) == wifiBoardOk ? 1 : 0;
}

int CMeBoardqvWifiOB::streamPort() const {
  return m_pSockServer && m_pSockServer->m_nPort > 0 ? m_pSockServer->m_nPort : m_nStreamListenPort;
}

int CMeBoardqvWifiOB::postConfig(char* localIp) {
  if (!m_pHttp || !localIp) return 0;
  // The shield connects back to the address we reach it from and to the port we listen on.
  const std::string ip(localIp);
  const int port = streamPort();
  const nlohmann::json first = {
      {"delimiter", false}, {"ip", ip}, {"latency", kLatencyUs}, {"output", "raw"}, {"port", std::to_string(port)}};
  const std::string firstText = first.dump();
  if (postShield("/tcp", firstText)) return 1;

  const int socketError = errno;
  CString code;
  code.Format(" \n PostWait error:%d \n", socketError);
  // One entry: the text, the body and the code, a line end after the code only.
  logLine(CString("PostWait config error") + CString(firstText.c_str()) + code);

  Json::Value second(Json::objectValue);
  second["delimiter"] = true;
  second["ip"] = ip;
  second["latency"] = kLatencyUs;
  second["output"] = "raw";
  second["port"] = port;
  return postShield("/tcp", jsonCppText(second)) ? 2 : 0;
}

int CMeBoardqvWifiOB::checkGetLocaIpAdrs(char* localIp) {
  if (m_bUseDefaultIp) {
    m_strShieldIp = m_strShieldDefaultIp;
  } else if (m_strShieldIp.empty()) {
    find_wifi_shield_SSDP_udp();
    if (m_bFound.load()) m_strShieldIp = m_strFoundIp;
  }
  m_nShieldPort = m_nShieldDefaultPort;
  m_strShieldPort = std::to_string(m_nShieldPort);
  checkCorrectHttpTimeOut();
  if (m_nIpProtocol == 1) m_nIpProtocol = 2;

  std::vector<char> shield(m_strShieldIp.begin(), m_strShieldIp.end());
  shield.push_back('\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (CMeSocketClient::get_local_ip_addr(shield.data(), m_nShieldPort, localIp) == 0) return 0;
    std::memset(localIp, 0, kLocalIpSize);
  }
  std::snprintf(localIp, kLocalIpSize, "%s", m_strComputerDefaultIp.c_str());
  return 1;
}

int CMeBoardqvWifiOB::prepare_session() {
  if (m_bPrepared.load()) {
    if (AfxMessageBox(CString("Session was prepared, prepare again? \n"), MB_YESNO) != IDYES) return 0;
  }
  m_bPrepared = 0;
  {
    std::lock_guard<std::mutex> lock(m_logMutex);
    m_strSessionLog.Empty();
  }
  const int result = prepare_session_PRO();
  if (result != 0) {
    logLine(m_sText0);
    m_sText0.Empty();
    CString failed;
    failed.Format("Prepare session failed: %d", result);
    logLine(failed);
  } else {
    m_bPrepared = 1;
  }
  if (m_pHttp) {
    logLine(m_pHttp->m_strLog);
    m_pHttp->m_strLog.Empty();
  }
  return m_bPrepared.load();
}

int CMeBoardqvWifiOB::prepare_session_PRO() {
  if (!m_pHttp) return wifiBoardExchangeFailed;
  char localIp[kLocalIpSize] = {};
  checkGetLocaIpAdrs(localIp);

  // A server kept from an earlier session starts over with fresh sockets.
  if (!m_pSockServer) {
    m_pSockServer = new CMeSocketServerTcpqv(localIp, m_nStreamListenPort, true);
  } else {
    m_pSockServer->closeListenClientSocks();
    m_pSockServer->setLocalIpPortRcv(localIp, m_nStreamListenPort, true);
  }
  // Only the shield's own connection is taken.
  m_pSockServer->m_strShieldIp = m_strShieldIp;
  m_pSockServer->m_strShieldDefaultIp = m_strShieldDefaultIp;
  m_pSockServer->m_nShieldHttpPort = m_nShieldDefaultPort;
  if (m_pSockServer->bindListen2Socket() != 0) {
    m_sText0 = CString("Stream port could not be opened");
    return wifiBoardExchangeFailed;
  }
  if (m_pSockServer->acceptClientThread() != 0) {
    m_sText0 = CString("Stream port could not be opened");
    return wifiBoardExchangeFailed;
  }

  getShield("/board");
  setSampleRate2Board();
  send_configS("d");
  send_configS(m_nLinkType == boardLinkWifiDaisy ? "C" : "c");
  postConfig(localIp);

  for (int poll = 0; poll < m_nConnectPolls; ++poll) {
    if (m_pSockServer->m_bConnected.load(std::memory_order_acquire)) break;
    afx::clock().sleepForMs(static_cast<uint64_t>(std::max(m_nConnectPollMs, 0)));
  }
  // A shield that never connected back cannot stream: the session is not prepared.
  if (!m_pSockServer->m_bConnected.load(std::memory_order_acquire)) {
    m_sText0 = CString("Wifi shield did not connect back");
    return wifiBoardExchangeFailed;
  }
  return wifiBoardOk;
}

int CMeBoardqvWifiOB::start_stream(int bufferSize, char*) {
  if (!m_pHttp) return wifiBoardExchangeFailed;
  if (m_bStreaming.load()) return wifiBoardStreamRunning;
  if (bufferSize < 1 || bufferSize > kMaxBufferSize) return wifiBoardBadBufferSize;
  return start_streamAcq();
}

int CMeBoardqvWifiOB::start_streamAcq() {
  if (!m_pHttp) return wifiBoardExchangeFailed;
  if (m_bStreaming.load()) return wifiBoardStreamRunning;
  if (!getShield("/stream/start")) return wifiBoardExchangeFailed;
  m_bStreaming = 1;
  return wifiBoardOk;
}

int CMeBoardqvWifiOB::stop_stream() {
  if (!m_bStreaming.load()) return wifiBoardNoStream;
  m_bStreaming = 0;
  if (!m_pHttp) return wifiBoardExchangeFailed;
  return getShield("/stream/stop") ? wifiBoardOk : wifiBoardExchangeFailed;
}

int CMeBoardqvWifiOB::stop_streamAcq() { return stop_stream(); }

int CMeBoardqvWifiOB::release_session() {
  if (m_bPrepared.load()) {
    if (m_bStreaming.load()) stop_stream();
    m_bPrepared = 0;
  }
  if (m_pSockServer) {
    m_pSockServer->closeListenClientSocks();
    cleanSocket2Wifi();
  }
  return 0;
}

int CMeBoardqvWifiOB::find_wifi_shield() {
  const int ssdp = find_wifi_shield_SSDP_udp();
  find_wifi_shield_HTTP_tcp();
  return ssdp;
}

int CMeBoardqvWifiOB::find_wifi_shield_SSDP_udp() {
  m_strFoundIp = m_strShieldDefaultIp;
  m_nShieldPort = m_nShieldDefaultPort;
  m_bFound = 0;
  CMeSocketClientUdp udp(m_strSsdpGroupIp.c_str(), m_nSsdpPort);
  udp.m_nUdpTimeoutMs = m_nSsdpTimeoutMs;
  if (udp.makeSocket() != 0) {
    udp.close();
    return 0;
  }
  const std::string search = "M-SEARCH * HTTP/1.1\r\nHOST: " + m_strSsdpGroupIp + ":" + std::to_string(m_nSsdpPort) +
                             "\r\nMAN: \"ssdp:discover\"\r\nMX: 3\r\nST: urn:schemas-upnp-org:device:Basic:1\r\n\r\n";
  if (udp.send2devc(search.data(), static_cast<int>(search.size())) == static_cast<int>(search.size())) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      unsigned char reply[kSsdpReplyMax + 1] = {};
      std::string address = m_strFoundIp;
      int port = m_nShieldPort;
      if (udp.recv4devc(reply, kSsdpReplyMax) > 0 && checkWifiShieldInfo(reply, address, port)) {
        m_strFoundIp = address;
        m_nShieldPort = port;
        m_bFound = 1;
        break;
      }
      afx::clock().sleepForMs(100);
    }
  }
  udp.close();
  return 1;
}

int CMeBoardqvWifiOB::find_wifi_shield_HTTP_tcp() {
  if (!m_pSockServer) m_pSockServer = new CMeSocketServerTcpqv();
  m_pSockServer->m_strShieldDefaultIp = m_strShieldDefaultIp;
  m_pSockServer->m_nShieldHttpPort = m_nShieldDefaultPort;
  return m_pSockServer->findWifiShieldHttp();
}

int CMeBoardqvWifiOB::link_wifi_shield(const char* address, int port) {
  m_strLinkReply.clear();
  if (!address) return 0;
  CMeSocketClientUdp udp(address, port == -1 ? 1900 : port);
  udp.m_nUdpTimeoutMs = m_nSsdpTimeoutMs;
  if (udp.makeSocket() != 0) {
    udp.close();
    return 0;
  }
  const std::string search = "M-SEARCH * HTTP/1.1\r\nHost: " + m_strSsdpGroupIp + ":" + std::to_string(m_nSsdpPort) +
                             "\r\nMAN: ssdp:discover\r\nST: urn:schemas-upnp-org:device:Basic:1\r\nMX: 3\r\n\r\n\r\n";
  if (udp.send2devc(search.data(), static_cast<int>(search.size())) == static_cast<int>(search.size())) {
    char reply[kSsdpReplyMax + 1] = {};
    const int n = udp.recv4devc(reply, kSsdpReplyMax);
    if (n > 0) m_strLinkReply.assign(reply, static_cast<size_t>(n));
  }
  udp.close();
  return 1;
}

CMeBoardqvWifiOBqv::CMeBoardqvWifiOBqv() = default;

CMeBoardqvWifiOBqv::CMeBoardqvWifiOBqv(int channelCount, BrainFlowInputParams params, DEVICE_LINK_TYPE link)
    : CMeBoardqvWifiOB(channelCount, std::move(params), link) {}

CMeBoardqvWifiOBqv::~CMeBoardqvWifiOBqv() = default;

int CMeBoardqvWifiOBqv::isPrepared() {
  return m_pSockServer && m_pSockServer->m_sockClient.load() != INVALID_SOCKET && m_pSockServer->m_bConnected.load()
             ? 1
             : 0;
}

int CMeBoardqvWifiOBqv::recvData(void* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  if (!m_pSockServer || m_pSockServer->m_sockClient.load() == INVALID_SOCKET) return -1;
  constexpr int kPacket = static_cast<int>(openbci::kPacketSize);
  if (size < kPacket) return -1;
  // The server is asked one packet at a time, so that packets it holds are handed out before
  // the end of the stream is reported; a call that completed none reads on.
  auto* out = static_cast<uint8_t*>(buffer);
  int got = 0;
  for (;;) {
    const int n = m_pSockServer->recv_old(out, kPacket);
    if (n > 0) {
      got = n;
      break;
    }
    if (n < 0) return m_pSockServer->streamState() == MeStreamState::closedByPeer ? 0 : -1;
  }
  // Then whatever whole packets are already held, without another wait.
  while (got + kPacket <= size && m_pSockServer->m_queue.size() >= openbci::kPacketSize) {
    const int n = m_pSockServer->recv_old(out + got, kPacket);
    if (n <= 0) break;
    got += n;
  }
  return got;
}

int CMeBoardqvWifiOBqv::shutdownSend() { return m_pSockServer ? m_pSockServer->shutDownSend() : 1; }

MeStreamState CMeBoardqvWifiOBqv::streamState() const {
  return m_pSockServer ? m_pSockServer->streamState() : MeStreamState::idle;
}

int CMeBoardqvWifiOBqv::initAccelChnl4Trl(CMeAcqTrialqv* trial) { return CHardWareInfo::initAccelRange4Trl(trial); }

int CMeBoardqvWifiOBqv::acgSns2chnl(CMeAcqDataqv* data, int trials, int64_t samples, int record) {
  return initDataForSensors(data, trials, samples, record, false, &CMeBoardqvWifiOBqv::initAccelChnl4Trl);
}

// Each complete class carries its own link type, so that preparation chooses the board's
// channel mode ("c" 8 channels, "C" 16) for the board really fitted.
CMeBoardqvWifiOBqvCyton::CMeBoardqvWifiOBqvCyton() {
  m_nLinkType = boardLinkWifiCyton;
  initDefault();
}

CMeBoardqvWifiOBqvCyton::CMeBoardqvWifiOBqvCyton(BrainFlowInputParams params)
    : CMeBoardqvWifiOBqv(22, std::move(params), boardLinkWifiCyton) {
  m_nLinkType = boardLinkWifiCyton;
  initDefault();
}

CMeBoardqvWifiOBqvCyton::~CMeBoardqvWifiOBqvCyton() = default;

int CMeBoardqvWifiOBqvCyton::initDefault() {
  m_strShieldIp = m_strShieldDefaultIp;
  m_nIpProtocol = 2;
  m_sSystemName = CString("CytonWifi");
  return 1;
}

CMeBoardqvWifiOBqvCytonDaisy::CMeBoardqvWifiOBqvCytonDaisy() {
  m_nLinkType = boardLinkWifiDaisy;
  initDefault();
}

CMeBoardqvWifiOBqvCytonDaisy::CMeBoardqvWifiOBqvCytonDaisy(BrainFlowInputParams params)
    : CMeBoardqvWifiOBqv(30, std::move(params), boardLinkWifiDaisy) {
  m_nLinkType = boardLinkWifiDaisy;
  initDefault();
}

CMeBoardqvWifiOBqvCytonDaisy::~CMeBoardqvWifiOBqvCytonDaisy() = default;

int CMeBoardqvWifiOBqvCytonDaisy::initDefault() {
  m_strShieldIp = m_strShieldDefaultIp;
  m_nIpProtocol = 2;
  m_sSystemName = CString("CytonDaisyWifi");
  return 1;
}
