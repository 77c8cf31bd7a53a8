/*
 * Keeps up to two board objects, one for each hardware type, and picks between them by the type in
 * the attached user configuration, read afresh on each call. createBoard makes a board on demand,
 * while getDevice(0) only looks one up, so commands and channel records are unavailable until a
 * board has been made. Commands pass through sendCommand, which keeps the reply for other threads
 * to read. Teardown joins the reader threads before it deletes the boards.
 */
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"

#include <json/json.h>

#include <cerrno>
#include <cstring>

CFaceBoardShim::CFaceBoardShim() { m_sDriverName = CString("WiFi"); }

CFaceBoardShim::CFaceBoardShim(int hardwareType) : CFaceBoardShim() {
  if (m_pConfigUser) m_pConfigUser->m_nHardwareType = hardwareType;
  // Takes the type from the argument because no configuration may be attached yet. In that case
  // configuredType gives -1 and getDevice finds nothing, although the board exists.
  createBoard(hardwareType);
}

CFaceBoardShim::~CFaceBoardShim() { clean(); }

CMeBoardqvWifiOBqv* CFaceBoardShim::createBoard(int type) {
  CMeBoardqvWifiOBqv* board = nullptr;
  if (type == kTypeCyton) {
    if (!m_pBoardCyton) m_pBoardCyton = new CMeBoardqvWifiOBqvCyton();
    board = m_pBoardCyton;
  } else if (type == kTypeDaisy) {
    if (!m_pBoardDaisy) m_pBoardDaisy = new CMeBoardqvWifiOBqvCytonDaisy();
    board = m_pBoardDaisy;
  } else {
    return nullptr;
  }
  // Set on every call, so an existing board also gets its owner and link type renewed.
  board->m_pOwner = this;
  board->m_nLinkType = type;
  return board;
}

CMeBoardqvWifiOBqv* CFaceBoardShim::getDevice(int create) {
  const int type = configuredType();
  if (create) return createBoard(type);
  if (type == kTypeCyton) return m_pBoardCyton;
  if (type == kTypeDaisy) return m_pBoardDaisy;
  return nullptr;
}

void CFaceBoardShim::stopJoinReaders() {
  // A reader must never outlive the boards it reads: ask it to stop and wait for it.
  m_nAcqStop = 1;
  // Joining a thread that never started or was already joined throws, hence the joinable test. For
  // the same reason neither reader may call this itself: a thread cannot join itself.
  if (m_thrMonit.joinable()) m_thrMonit.join();
  if (m_thrRecord.joinable()) m_thrRecord.join();
}

int CFaceBoardShim::cleanDevice() {
  stopJoinReaders();
  // Invalidates every record pointer that getChnlParam has handed out.
  m_chnlParams.clear();
  delete m_pBoardCyton;
  // Nulling the pointers makes a repeated cleanup harmless and lets createBoard make a new board
  // later.
  m_pBoardCyton = nullptr;
  delete m_pBoardDaisy;
  m_pBoardDaisy = nullptr;
  return 1;
}

int CFaceBoardShim::clean() {
  cleanDevice();
  m_nSnsBusy = 0;
  return 1;
}

int CFaceBoardShim::setDriverDevice2BoardId(CHdwrConfigqv* config) {
  if (!config) return 0;
  const int type = config->m_nHardwareType;
  if (type != kTypeCyton && type != kTypeDaisy) return 0;
  CMeBoardqvWifiOBqv* board = getDevice(0);
  if (!board) return 0;
  board->m_nLinkType = type;
  return 1;
}

double CFaceBoardShim::get_sampling_rate(int hardwareType) {
  if (hardwareType == kTypeCyton && m_pBoardCyton) return m_pBoardCyton->getSampleRate();
  if (hardwareType == kTypeDaisy && m_pBoardDaisy) return m_pBoardDaisy->getSampleRate();
  // Also reached when the type is valid but its board has not been made, so 1000.0 does not prove
  // that a board exists.
  return 1000.0;
}

int CFaceBoardShim::config_board(std::string command) {
  CMeBoardqvWifiOBqv* board = getDevice(0);
  // Without a board nothing was sent: that is the failed exchange, never the shield's 0.
  if (!board || (board->m_nLinkType != kTypeCyton && board->m_nLinkType != kTypeDaisy))
    return wifiBoardExchangeFailed;
  return sendCommand(board, command);
}

int CFaceBoardShim::sendCommand(CMeBoardqvWifiOBqv* board, const std::string& command) {
  if (!board) return wifiBoardExchangeFailed;
  const int result = board->send_configS(command);
  // The board's answer is what the electrode list shows as read out.
  m_sLastResponse.set(CStringA(board->m_strCommandReply.c_str()));
  return result;
}

int CFaceBoardShim::setParams2string(BrainFlowInputParams params) {
  Json::Value v(Json::objectValue);
  v["serial_port"] = params.serial_port;
  v["ip_protocol"] = params.ip_protocol;
  v["ip_port"] = params.ip_port;
  v["ip_address"] = params.ip_address;
  v["mac_address"] = params.mac_address;
  v["other_info"] = params.other_info;
  v["timeout"] = params.timeout;
  v["serial_number"] = params.serial_number;
  m_sParams = Json::writeString(Json::StreamWriterBuilder(), v);
  return 1;
}

OPENBCIPARAMV1* CFaceBoardShim::getChnlParam(int index) {
  CMeBoardqvWifiOBqv* board = getDevice(0);
  return board ? channelParamOf(board->m_pChnlGeom, index, m_chnlParams) : nullptr;
}

int CFaceBoardShim::storeChnlParam(int index) { return storeChannelParamOf(m_chnlParams, index); }

int CFaceBoardShim::traceWifiError() {
  // Copied first, because building the text may itself change errno.
  const int error = errno;
  m_sLastWifiError = CString(std::strerror(error));
  return 1;
}

int CFaceBoardShim::configuredType() const { return m_pConfigUser ? m_pConfigUser->m_nHardwareType : -1; }
int32_t& CFaceBoardShim::foundFlag(CHdwrConfigqv& config) { return config.m_nReserved2; }
int32_t& CFaceBoardShim::connectedFlag(CHdwrConfigqv& config) { return config.m_nReserved3; }
int32_t& CFaceBoardShim::portWord(CHdwrConfigqv& config) { return config.m_nReserved0; }
