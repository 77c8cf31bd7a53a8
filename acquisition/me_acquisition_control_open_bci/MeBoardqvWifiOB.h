// CMeBoardqvWifiOB ... CMeBoardqvWifiOBqvCytonDaisy: the EEG board behind the Wi-Fi shield. The
// shield is found by SSDP (or its web page), told over HTTP/JSON where to stream, and then opens
// a TCP connection to our stream server and sends the board's packets over it.
#pragma once

#include "acquisition/openbci_board_core/BrainFlowInputParams.h"
#include "acquisition/openbci_board_core/MeBoard.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class CMeAcqDataqv;
class CMeAcqTrialqv;
class CMeHttpqv;
class CMeSocketServerTcpqv;
enum class MeStreamState : int;

// Result codes of the session operations.
enum WIFI_BOARD_RESULT : int {
  wifiBoardOk = 0,
  wifiBoardStreamRunning = 8,
  wifiBoardBadBufferSize = 9,
  wifiBoardNoStream = 11,
  wifiBoardExchangeFailed = 17,
};

class CMeBoardqvWifiOB : public CMeBoardqv {
 public:
  static constexpr int kLocalIpSize = 80;
  static constexpr int kMaxBufferSize = 21600000;
  static constexpr int kSessionLogMax = 1 << 16;

  CMeBoardqvWifiOB();
  CMeBoardqvWifiOB(int channelCount, BrainFlowInputParams params, DEVICE_LINK_TYPE link);
  ~CMeBoardqvWifiOB() override;

  virtual int start_stream(int bufferSize, char* streamerParams);
  // 1 when prepared, 0 otherwise (the reasons go to the error log).
  virtual int prepare_session();
  virtual int start_streamAcq();
  virtual int stop_stream();
  virtual int stop_streamAcq();
  virtual int release_session();
  // One board command through the shield's "/command": 0, or 17 without a 2xx reply.
  virtual int send_configS(std::string command);

  // 1 when send_configS of the rate's command returned 0.
  int setSampleRate2Board();
  // Tells the shield where to stream: 1 (first body answered), 2 (second body answered) or 0.
  int postConfig(char* localIp);
  // Fixes the shield address and writes our address towards it into `localIp` (80 bytes): 0
  // when found, 1 when the computer's default address was used.
  int checkGetLocaIpAdrs(char* localIp);
  // SSDP discovery, then the HTTP probe; 1 when the SSDP socket could be used.
  int find_wifi_shield();
  // The second search form sent to address:port (1900 when port is -1), one reply read; 1 when
  // the socket could be made.
  int link_wifi_shield(const char* address, int port);
  int checkCorrectHttpTimeOut();
  int cleanSocket2Wifi();
  int cleanHttp();

  // Copies of the flags, safe from any thread.
  bool isFound() const { return m_bFound.load() != 0; }
  bool isSessionPrepared() const { return m_bPrepared.load() != 0; }
  bool isStreaming() const { return m_bStreaming.load() != 0; }
  // A copy of what the last preparation wrote to the error log (each entry ended by "\n"), cut
  // at kSessionLogMax code units.
  CString sessionLog() const;

  CMeSocketServerTcpqv* m_pSockServer = nullptr;  // owned
  CMeHttpqv* m_pHttp = nullptr;                   // owned
  std::atomic<uint8_t> m_bFound{0};
  std::atomic<uint8_t> m_bPrepared{0};
  std::atomic<uint8_t> m_bStreaming{0};
  int m_nHttpTimeOut = 60;
  int m_nConnectPollMs = 300;
  std::string m_strShieldIp;
  std::string m_strShieldPort;
  int m_nShieldPort = 80;
  int m_nIpProtocol = 2;
  std::string m_strFoundIp;
  int m_bUseDefaultIp = 1;

  // Settings. The shield's own address on its network and its web server's port; the address
  // that network gives the first computer; the SSDP group address and port; the port on which
  // we accept the shield's stream (0: one the system picks, sent to the shield in "/tcp").
  std::string m_strShieldDefaultIp = "192.168.4.1";
  int m_nShieldDefaultPort = 80;
  std::string m_strComputerDefaultIp = "192.168.4.2";
  std::string m_strSsdpGroupIp = "239.255.255.250";
  int m_nSsdpPort = 1900;
  int m_nStreamListenPort = 0;
  // How many connect polls preparation waits for the shield's stream connection.
  int m_nConnectPolls = 10;
  // Receive and send time-out of the discovery socket.
  int m_nSsdpTimeoutMs = 5000;

  // The last reply of link_wifi_shield (at most 250 bytes).
  std::string m_strLinkReply;
  // The body of the shield's reply to the last send_configS (the board's answer to the
  // command); empty when the shield did not take it.
  std::string m_strCommandReply;

 protected:
  // The preparation steps: 0 or 17.
  int prepare_session_PRO();
  // The stream listen port actually bound (after preparation), else the setting.
  int streamPort() const;

 private:
  int find_wifi_shield_SSDP_udp();
  int find_wifi_shield_HTTP_tcp();
  // GET `path` from the shield: 1 for a 2xx reply, 0 otherwise; the record is freed.
  int getShield(const char* path);
  // POSTs `body` to `path` at the shield: 1 for a 2xx reply.
  int postShield(const char* path, const std::string& body);
  // Sends `text` followed by "\n" to the error log; nothing for an empty text.
  void logLine(const CString& text);

  mutable std::mutex m_logMutex;
  CString m_strSessionLog;

  friend class CMeBoardqvWifiOBTestAccess;
};

class CMeBoardqvWifiOBqv : public CMeBoardqvWifiOB {
 public:
  CMeBoardqvWifiOBqv();
  CMeBoardqvWifiOBqv(int channelCount, BrainFlowInputParams params, DEVICE_LINK_TYPE link);
  ~CMeBoardqvWifiOBqv() override;

  // 1 when the stream server holds the shield's accepted connection.
  int isPrepared();
  // Whole packets reassembled from the stream (33-byte records, the 35-byte delimited form
  // resynchronised to them): the byte count, a multiple of 33. 0 for a null buffer or a size
  // of 0 or less, and when the shield closed the connection; -1 without a stream connection,
  // for a size below one packet, on an error, a time-out or a stop. streamState() then tells
  // which.
  int recvData(void* buffer, int size);
  int shutdownSend();
  // How the stream connection stands (idle without a stream server).
  MeStreamState streamState() const;
  int acgSns2chnl(CMeAcqDataqv* data, int trials, int64_t samples, int record);

  // Gives accelerometer channels their range -2000.0 .. 1996.1 and the unit "mm/s^2".
  static int initAccelChnl4Trl(CMeAcqTrialqv* trial);
};

class CMeBoardqvWifiOBqvCyton : public CMeBoardqvWifiOBqv {
 public:
  CMeBoardqvWifiOBqvCyton();
  explicit CMeBoardqvWifiOBqvCyton(BrainFlowInputParams params);
  ~CMeBoardqvWifiOBqvCyton() override;
  int initDefault();
};

class CMeBoardqvWifiOBqvCytonDaisy : public CMeBoardqvWifiOBqv {
 public:
  CMeBoardqvWifiOBqvCytonDaisy();
  explicit CMeBoardqvWifiOBqvCytonDaisy(BrainFlowInputParams params);
  ~CMeBoardqvWifiOBqvCytonDaisy() override;
  int initDefault();
};
