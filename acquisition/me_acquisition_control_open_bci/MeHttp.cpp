// CMeHttp and CMeHttpqv over POSIX sockets.
#include "MeHttp.h"

int httpSRdataRsp::reset() {
  nLinkState = nSendState = nRecvState = nStatusCode = 0;
  strReason.clear();
  nBodyLength = 0;
  strBody.clear();
  sock = INVALID_SOCKET;
  nConnectPending = nBytesSent = 0;
  strRequest.clear();
  strRequestBody.clear();
  nRequestBodyLength = 0;
  strContentType.clear();
  nRecvLength = 0;
  strRecv.clear();
  return 1;
}

CMeHttp::~CMeHttp() = default;
int CMeHttp::checkStartUpWsa() { return ++m_nWsaStartCount; }
int CMeHttp::checkCleanUpWsa() { --m_nWsaStartCount; return 1; }
httpSRdataRsp* CMeHttp::http_get(std::string, std::string, std::string) { return nullptr; }
httpSRdataRsp* CMeHttp::http_post(std::string, std::string, std::string, std::string) { return nullptr; }
httpSRdataRsp* CMeHttp::http_postx(std::string, std::string, std::string, std::string) { return nullptr; }
void CMeHttp::http_release(httpSRdataRsp*) {}
int CMeHttp::traceAddInfo(addrinfo* info) { return info == nullptr ? 0 : 1; }
int CMeHttp::parseRecvData2Rspn(std::string&, httpSRdataRsp*) { return 0; }
SOCKET CMeHttp::http_internal_connect(std::string, std::string) { return INVALID_SOCKET; }
int CMeHttp::httpCheckConct(httpSRdataRsp*) { return 0; }
httpSRdataRsp* CMeHttp::http_processSend(httpSRdataRsp* rsp) { return rsp; }
httpSRdataRsp* CMeHttp::http_processRecv(httpSRdataRsp* rsp) { return rsp; }
bool CMeHttp::receiveReply(SOCKET, std::string&, int) { return false; }
int64_t CMeHttp::sendWithAttempts(SOCKET, const std::string&) { return 0; }
MeUrl CMeHttp::parseUrl(const std::string&) { return {}; }
httpSRdataRsp* CMeHttpqv::getMeCmdRsp(std::string, int, std::string) { return nullptr; }
httpSRdataRsp* CMeHttpqv::getMeCmdRsp1(std::string, int, std::string) { return nullptr; }
